// TCADCanvas: the drawing's side of block references.
#include "canvas/CanvasInserts.h"

#include "canvas/CADCanvas.h"
#include "core/TextUtils.h"
#include "entities/CADInsert.h"

TCADBlock* velmo::FindBlockDefinition(TCADCanvas& Canvas, std::string_view Name) {
  if (TCADBlock* block = Canvas.FindBlock(Name)) return block;
  return Canvas.HostCanvas && Canvas.HostCanvas != &Canvas ? Canvas.HostCanvas->FindBlock(Name) : nullptr;
}

void velmo::RefreshInserts(TCADCanvas& Canvas, std::string_view BlockName) {
  auto refresh = [](TDrawObject* E, std::string_view Name) {
    auto* insert = dynamic_cast<TCADInsert*>(E);
    if (!insert || (!Name.empty() && !velmo::SameTextAscii(insert->BlockName, Name))) return false;
    insert->InvalidateBlockGeometry();
    return true;
  };
  bool nestedChanged = false;
  for (TCADBlock* block : Canvas.BlockList)
    for (int i = 0; i < block->ObjectCount(); ++i) nestedChanged |= refresh(block->Entities.Get(i), BlockName);
  const TDrawObjectList& inserts = Canvas.GetInserts();
  for (int i = 0; i < inserts.Count(); ++i)
    refresh(inserts.Get(i), nestedChanged ? std::string_view{} : BlockName);
  Canvas.InvalidateSpatialIndex();
  Canvas.InvalidateExtents();
}

void velmo::InstallCanvasBlockLookup() {
  if (InsertBlockLookupHook) return;
  InsertBlockLookupHook = [](IEntityOwner* Owner, std::string_view Name) -> TCADBlock* {
    auto* canvas = dynamic_cast<TCADCanvas*>(Owner);
    return canvas ? FindBlockDefinition(*canvas, Name) : nullptr;
  };
}

bool TCADCanvas::IsInsertWithAttributes(const TDrawObject* Entity) const {
  const auto* insert = dynamic_cast<const TCADInsert*>(Entity);
  return insert && insert->Attributes.Count() > 0;
}
