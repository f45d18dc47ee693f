// TCADCanvas: the drawing's side of block references: finding the definition
// a reference shows, refreshing the references of a changed definition, and
// telling the double-click handler which references carry attributes.
#include "canvas/CADCanvas.h"
#include "core/TextUtils.h"
#include "entities/CADInsert.h"

TCADBlock* TCADCanvas::FindBlockDefinition(std::string_view Name) {
  if (TCADBlock* block = FindBlock(Name)) return block;
  return HostCanvas && HostCanvas != this ? HostCanvas->FindBlock(Name) : nullptr;
}

void TCADCanvas::RefreshInserts(std::string_view BlockName) {
  auto refresh = [](TDrawObject* E, std::string_view Name) {
    auto* insert = dynamic_cast<TCADInsert*>(E);
    if (!insert || (!Name.empty() && !velmo::SameTextAscii(insert->BlockName, Name))) return false;
    insert->InvalidateBlockGeometry();
    return true;
  };
  // References nested in definitions first: the drawing's references measure
  // their blocks by the bounds these keep, so when one of them changed every
  // reference of the drawing is refreshed.
  bool nestedChanged = false;
  for (TCADBlock* block : BlockList)
    for (int i = 0; i < block->ObjectCount(); ++i) nestedChanged |= refresh(block->Entities.Get(i), BlockName);
  const TDrawObjectList& inserts = GetInserts();
  for (int i = 0; i < inserts.Count(); ++i)
    refresh(inserts.Get(i), nestedChanged ? std::string_view{} : BlockName);
  InvalidateSpatialIndex();
  InvalidateExtents();
}

bool TCADCanvas::IsInsertWithAttributes(const TDrawObject* Entity) const {
  const auto* insert = dynamic_cast<const TCADInsert*>(Entity);
  return insert && insert->Attributes.Count() > 0;
}
