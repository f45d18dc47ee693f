// TCADCanvas: layers, block definitions and the default tables of a drawing.
#include <string>
#include <vector>

#include "canvas/CADCanvas.h"
#include "core/Colors.h"
#include "entities/CADDimStyle.h"
#include "entities/CADDrawingVars.h"
#include "entities/Layer.h"

namespace {

bool SameName(std::string_view A, std::string_view B) {
  const velmo::NameLessIgnoreCase less;
  return !less(A, B) && !less(B, A);
}

}  // namespace

// ===========================================================================
// Layers
// ===========================================================================

void TCADCanvas::DeleteLayer(TLayer* Layer) {
  auto& layers = DrawingVars->Layers;
  // The last layer is never deleted; a layer of another drawing is not ours
  // to free.
  if (Layer == nullptr || layers.Count() <= 1) return;
  const int index = layers.IndexOf(Layer);
  if (index < 0) return;
  TLayer* replacement = layers[0] == Layer ? layers[1] : layers[0];
  // Moving an entity changes the member list: walk a copy.
  const std::vector<TDrawObject*> members = Layer->Members.Items();
  for (TDrawObject* e : members) e->SetLayer(replacement);
  if (DrawingVars->CurrentLayer == Layer) DrawingVars->SetCurrentLayer(replacement);
  layers.Delete(index);
}

TLayer* TCADCanvas::GetDimLayer() {
  const std::string& name = DrawingVars->DimLayer;
  if (name.empty()) return DrawingVars->CurrentLayer;
  for (TLayer* l : DrawingVars->Layers)
    if (SameName(l->Name, name)) return l;
  return DrawingVars->CurrentLayer;
}

void TCADCanvas::EnsureDefpointsLayer() {
  if (FindLayer("Defpoints") != nullptr) return;
  TLayer* layer = GetOrCreateLayer("Defpoints");
  layer->Color = static_cast<std::int32_t>(ACIToRGB(7));
  layer->Printable = false;
}

// ===========================================================================
// Block definitions
// ===========================================================================

void TCADCanvas::RebuildBlockIndex() {
  if (!BlockIndexStale) return;
  BlockIndex.clear();
  for (TCADBlock* b : BlockList)
    if (!b->Name.empty()) BlockIndex.emplace(b->Name, b);  // the first of equal names stays
  BlockIndexStale = false;
}

TCADBlock* TCADCanvas::AddBlock(std::string_view Name, const TPoint3D& BasePoint) {
  auto* block = new TCADBlock(Name, BasePoint);
  BlockList.Add(block);
  // A stale index is rebuilt from the list before its next use anyway.
  if (!BlockIndexStale && !block->Name.empty()) BlockIndex.emplace(block->Name, block);
  return block;
}

TCADBlock* TCADCanvas::FindBlock(std::string_view Name) {
  if (Name.empty()) return nullptr;
  RebuildBlockIndex();
  const auto it = BlockIndex.find(Name);
  return it == BlockIndex.end() ? nullptr : it->second;
}

void TCADCanvas::RenameBlockEntry(TCADBlock* Block, std::string_view NewName) {
  if (Block == nullptr) return;
  Block->Name = std::string(NewName);
  BlockIndexStale = true;
}

void TCADCanvas::DeleteBlock(std::string_view Name) {
  for (int i = BlockList.Count() - 1; i >= 0; --i) {
    TCADBlock* block = BlockList[i];
    if (!SameName(block->Name, Name)) continue;
    // The index forgets the name only when it is this block's: it keeps the
    // first block of a name, which must stay findable when a later namesake
    // is deleted.
    const auto it = BlockIndex.find(block->Name);
    if (it != BlockIndex.end() && it->second == block) BlockIndex.erase(it);
    BlockList.Delete(i);
    return;
  }
}

void TCADCanvas::ClearBlocks() {
  BlockIndex.clear();
  BlockList.Clear();
  BlockIndexStale = false;
}

// ===========================================================================
// Default tables
// ===========================================================================

namespace velmo {

// Every linetype name the drawing refers to, each once (ASCII
// case-insensitive, in the order first met), without empty names and
// "Continuous": the layers' linetypes, then the entities' of model space and
// of every block definition.
std::vector<std::string> CollectReferencedLinetypes(TCADCanvas& Canvas) {
  std::vector<std::string> names;
  std::map<std::string, bool, NameLessIgnoreCase> seen;
  const auto note = [&](std::string_view Name) {
    if (Name.empty() || SameName(Name, "Continuous")) return;
    if (seen.emplace(std::string(Name), true).second) names.emplace_back(Name);
  };
  const auto noteKind = [&](const std::string& Custom, TLineType Kind) {
    note(!Custom.empty() ? std::string_view(Custom) : BuiltinLinetypeName(Kind));
  };
  for (TLayer* l : Canvas.GetLayers()) noteKind(l->CustomLinetype, l->LineType);
  for (TDrawObject* e : Canvas.Objects()) noteKind(e->Extra().CustomLinetype, e->LineType);
  for (TCADBlock* b : Canvas.BlockList)
    for (TDrawObject* e : b->Entities) noteKind(e->Extra().CustomLinetype, e->LineType);
  // The entities of the layouts' paper canvases join here with the layouts.
  if (const TCADDimStyleLibrary* dims = Canvas.GetDimStyleLibrary())
    for (const TCADDimStyle* d : dims->Items) {
      note(d->DimLineType);
      note(d->ExtLine1Type);
      note(d->ExtLine2Type);
    }
  // The multileader, multiline, alignment, surface and tunnel section line
  // styles join the walk with their libraries.
  return names;
}

}  // namespace velmo

void TCADCanvas::EnsureReferencedLinetypes() {
  for (const std::string& name : velmo::CollectReferencedLinetypes(*this)) DrawingVars->EnsureLinetypeLoaded(name);
}
