#include "commands/utility/LayerUndo.h"

#include <algorithm>
#include <utility>

#include "canvas/CADCanvas.h"
#include "core/ScopeExit.h"
#include "entities/CADDrawingVars.h"
#include "entities/DrawObject.h"
#include "entities/Layer.h"

namespace velmo {
int LayerPrevSuppress = 0;
}  // namespace velmo

namespace {

TLayer* FindLayerByName(TCADCanvas* Canvas, const std::string& Name) {
  return Canvas != nullptr && !Name.empty() ? Canvas->DrawingVars->FindLayer(Name) : nullptr;
}

std::string CurrentLayerName(const TCADCanvas* Canvas) {
  const TLayer* current = Canvas != nullptr ? Canvas->GetCurrentLayer() : nullptr;
  return current != nullptr ? current->Name : std::string();
}

// The canvas deletes a layer that is empty and not current (a layer the
// command created).
void DeleteIfUnused(TCADCanvas* Canvas, TLayer* Layer) {
  if (Layer == nullptr || Layer == Canvas->GetCurrentLayer() || Layer->Members.Count() > 0) return;
  Canvas->DeleteLayer(Layer);
}

void Touch(TCADCanvas* Canvas) {
  Canvas->Modified();
  Canvas->Invalidate();
}

}  // namespace

// ===========================================================================
// Snapshots
// ===========================================================================

void TakeLayerSnapshot(TLayerSnapshot& Snapshot, const TLayer& Layer) {
  Snapshot.Existed = true;
  Snapshot.Name = Layer.Name;
  Snapshot.CustomLinetype = Layer.CustomLinetype;
  Snapshot.PlotStyle = Layer.PlotStyle;
  Snapshot.Description = Layer.Description;
  Snapshot.Color = Layer.Color;
  Snapshot.Linetype = Layer.LineType;
  Snapshot.LineWeight = Layer.Lineweight;
  Snapshot.Transparency = Layer.Transparency;
  Snapshot.Visible = Layer.Visible;
  Snapshot.Frozen = Layer.Frozen;
  Snapshot.Locked = Layer.Locked;
  Snapshot.Printable = Layer.Printable;
  Snapshot.NewVpFrozen = Layer.NewVpFrozen;
}

void RestoreLayerSnapshot(TLayer& Layer, const TLayerSnapshot& Snapshot) {
  if (Layer.Name != Snapshot.Name) Layer.SetName(Snapshot.Name);
  Layer.CustomLinetype = Snapshot.CustomLinetype;
  Layer.PlotStyle = Snapshot.PlotStyle;
  Layer.Description = Snapshot.Description;
  Layer.Color = Snapshot.Color;
  Layer.LineType = Snapshot.Linetype;
  Layer.Lineweight = Snapshot.LineWeight;
  Layer.SetTransparency(Snapshot.Transparency);
  Layer.SetOn(Snapshot.Visible);
  Layer.SetFrozen(Snapshot.Frozen);
  Layer.SetLocked(Snapshot.Locked);
  Layer.Printable = Snapshot.Printable;
  Layer.NewVpFrozen = Snapshot.NewVpFrozen;
}

bool SameLayerSnapshot(const TLayerSnapshot& A, const TLayerSnapshot& B) {
  return A.Name == B.Name && A.CustomLinetype == B.CustomLinetype && A.PlotStyle == B.PlotStyle &&
         A.Description == B.Description && A.Color == B.Color && A.Linetype == B.Linetype &&
         A.LineWeight == B.LineWeight && A.Transparency == B.Transparency && A.Visible == B.Visible &&
         A.Frozen == B.Frozen && A.Locked == B.Locked && A.Printable == B.Printable &&
         A.NewVpFrozen == B.NewVpFrozen;
}

// ===========================================================================
// Layer history
// ===========================================================================

bool TLayerPrevState::Pop(TLayerPrevEntry& Entry) {
  Entry = TLayerPrevEntry{};
  if (Entries.empty()) return false;
  Entry = std::move(Entries.back());
  Entries.pop_back();
  return true;
}

TLayerPrevState* FindLayerPrevState(TCADCanvas* Canvas, bool CreateIfMissing) {
  if (Canvas == nullptr) return nullptr;
  if (auto* state = Canvas->FindComponent<TLayerPrevState>()) return state;
  if (!CreateIfMissing) return nullptr;
  auto state = std::make_unique<TLayerPrevState>();
  TLayerPrevState* result = state.get();
  Canvas->Components.push_back(std::move(state));
  return result;
}

void PushLayerPrevEntry(TCADCanvas* Canvas, const TLayerPrevEntry& Entry) {
  if (velmo::LayerPrevSuppress > 0) return;
  if (Entry.LayerNames.empty() && !Entry.CurrentChanged) return;
  TLayerPrevState* state = FindLayerPrevState(Canvas, true);
  if (state != nullptr && !state->TrackingOff) state->Push(Entry);
}

// ===========================================================================
// TLayerStateUndo
// ===========================================================================

TLayerStateUndo::TLayerStateUndo(TCADCanvas* ACanvas, std::string ADescription)
    : Canvas(ACanvas), DescriptionText(std::move(ADescription)) {}

int TLayerStateUndo::IndexOf(const TLayer* Layer) const {
  const auto it = std::find(Layers.begin(), Layers.end(), Layer);
  return it == Layers.end() ? -1 : static_cast<int>(it - Layers.begin());
}

void TLayerStateUndo::Register(TLayer* Layer, bool Existed) {
  if (Layer == nullptr || IndexOf(Layer) >= 0) return;
  TLayerSnapshot snapshot;
  TakeLayerSnapshot(snapshot, *Layer);
  snapshot.Existed = Existed;
  Layers.push_back(Layer);
  Before.push_back(std::move(snapshot));
}

void TLayerStateUndo::AddLayer(TLayer* Layer) { Register(Layer, true); }

void TLayerStateUndo::AddNewLayer(TLayer* Layer) { Register(Layer, false); }

void TLayerStateUndo::CaptureCurrentLayer() {
  if (CurrentCaptured) return;
  PreviousCurrent = CurrentLayerName(Canvas);
  CurrentCaptured = true;
}

void TLayerStateUndo::ForgetLayer(TLayer* Layer) {
  const int i = IndexOf(Layer);
  if (i < 0) return;
  const TLayerSnapshot before = Before[static_cast<std::size_t>(i)];
  if (before.Existed) RestoreLayerSnapshot(*Layer, before);
  Before.erase(Before.begin() + i);
  Layers.erase(Layers.begin() + i);
  if (!before.Existed) DeleteIfUnused(Canvas, Layer);
  Touch(Canvas);
}

bool TLayerStateUndo::TakeAfter() {
  bool changed = false;
  After.assign(Before.size(), TLayerSnapshot{});
  for (std::size_t i = 0; i < Layers.size(); ++i) {
    TakeLayerSnapshot(After[i], *Layers[i]);
    if (!Before[i].Existed || !SameLayerSnapshot(Before[i], After[i])) changed = true;
  }
  Layers.clear();
  if (CurrentCaptured) {
    NewCurrent = CurrentLayerName(Canvas);
    if (NewCurrent != PreviousCurrent) changed = true;
  }
  return changed;
}

bool TLayerStateUndo::Commit(std::unique_ptr<TLayerStateUndo> Record) {
  if (!Record || !Record->TakeAfter()) return false;
  TCADCanvas* canvas = Record->Canvas;
  Record->RecordPrevious();
  canvas->UndoManager->AddExecuted(std::move(Record));
  Touch(canvas);
  return true;
}

void TLayerStateUndo::RecordPrevious() {
  TLayerPrevEntry entry;
  for (std::size_t i = 0; i < Before.size() && i < After.size(); ++i) {
    if (!Before[i].Existed || SameLayerSnapshot(Before[i], After[i])) continue;
    entry.LayerNames.push_back(After[i].Name);
    entry.Snapshots.push_back(Before[i]);
  }
  entry.CurrentChanged = CurrentCaptured && NewCurrent != PreviousCurrent;
  entry.PreviousCurrent = PreviousCurrent;
  PushLayerPrevEntry(Canvas, entry);
}

void TLayerStateUndo::Execute() {
  for (std::size_t i = 0; i < Before.size() && i < After.size(); ++i) {
    TLayer* layer = nullptr;
    if (Before[i].Existed) {
      layer = FindLayerByName(Canvas, Before[i].Name);
      if (layer == nullptr) continue;
    } else {
      layer = FindLayerByName(Canvas, After[i].Name);
      if (layer == nullptr) layer = Canvas->GetOrCreateLayer(After[i].Name);
    }
    RestoreLayerSnapshot(*layer, After[i]);
  }
  if (CurrentCaptured)
    if (TLayer* layer = FindLayerByName(Canvas, NewCurrent)) Canvas->SetCurrentLayer(layer);
  Touch(Canvas);
}

void TLayerStateUndo::Undo() {
  const std::size_t n = std::min(Before.size(), After.size());
  for (std::size_t i = n; i-- > 0;) {
    if (!Before[i].Existed) continue;
    if (TLayer* layer = FindLayerByName(Canvas, After[i].Name)) RestoreLayerSnapshot(*layer, Before[i]);
  }
  if (CurrentCaptured)
    if (TLayer* layer = FindLayerByName(Canvas, PreviousCurrent)) Canvas->SetCurrentLayer(layer);
  for (std::size_t i = n; i-- > 0;) {
    if (Before[i].Existed) continue;
    DeleteIfUnused(Canvas, FindLayerByName(Canvas, After[i].Name));
  }
  Touch(Canvas);
}

// ===========================================================================
// TLayerVisibilityCommand
// ===========================================================================

TLayerVisibilityCommand::TLayerVisibilityCommand(TCADCanvas* ACanvas, std::string ADescription)
    : Canvas(ACanvas),
      DescriptionText(std::move(ADescription)),
      Capacity(static_cast<std::size_t>(ACanvas->GetLayers().Count())) {}

void TLayerVisibilityCommand::AddChange(TLayer* Layer, bool On) {
  if (Layer == nullptr || Layer->Visible == On || LayerNames.size() >= Capacity) return;
  LayerNames.push_back(Layer->Name);
  OnBefore.push_back(Layer->Visible);
  OnAfter.push_back(On);
  Layer->SetOn(On);
}

void TLayerVisibilityCommand::Apply(const std::vector<bool>& Flags) {
  for (std::size_t i = 0; i < LayerNames.size(); ++i)
    if (TLayer* layer = FindLayerByName(Canvas, LayerNames[i])) layer->SetOn(Flags[i]);
}

void TLayerVisibilityCommand::Execute() { Apply(OnAfter); }

void TLayerVisibilityCommand::Undo() { Apply(OnBefore); }

void TLayerVisibilityCommand::RecordPrevious() {
  TLayerPrevEntry entry;
  for (std::size_t i = 0; i < LayerNames.size(); ++i) {
    TLayer* layer = FindLayerByName(Canvas, LayerNames[i]);
    if (layer == nullptr) continue;
    TLayerSnapshot snapshot;
    TakeLayerSnapshot(snapshot, *layer);
    snapshot.Visible = OnBefore[i];
    entry.LayerNames.push_back(LayerNames[i]);
    entry.Snapshots.push_back(std::move(snapshot));
  }
  PushLayerPrevEntry(Canvas, entry);
}

// ===========================================================================
// TLayerRemoveCommand and TLayerMergeCommand
// ===========================================================================

TLayerRemoveCommand::TLayerRemoveCommand(TCADCanvas* ACanvas, const TLayer& Layer)
    : Canvas(ACanvas),
      LayerName(Layer.Name),
      CustomLinetype(Layer.CustomLinetype),
      LayerCopy(Layer.Clone()),
      Unreconciled(Layer.Unreconciled) {}

void TLayerRemoveCommand::Execute() {
  Objects.clear();
  TLayer* layer = FindLayerByName(Canvas, LayerName);
  TLayer* zero = FindLayerByName(Canvas, "0");
  if (layer == nullptr || zero == nullptr || zero == layer) return;
  LayerIndex = Canvas->GetLayers().IndexOf(layer);
  // The member list holds every entity on the layer wherever it is (model
  // space, blocks, layouts, records of the undo lists): none keeps a pointer
  // to the freed layer.
  Objects = layer->Members.Items();
  for (TDrawObject* e : Objects) e->SetLayer(zero);
  Canvas->DeleteLayer(layer);
}

void TLayerRemoveCommand::Undo() {
  TLayer* layer = FindLayerByName(Canvas, LayerName);
  if (layer == nullptr) {
    std::unique_ptr<TLayer> copy = LayerCopy->Clone();
    copy->SetName(LayerName);
    copy->CustomLinetype = CustomLinetype;
    copy->Unreconciled = Unreconciled;
    auto& layers = Canvas->GetLayers();
    layer = copy.release();
    if (LayerIndex < 0 || LayerIndex > layers.Count())
      layers.Add(layer);
    else
      layers.Insert(LayerIndex, layer);
  }
  for (TDrawObject* e : Objects) e->SetLayer(layer);
}

TLayerMergeCommand::TLayerMergeCommand(TCADCanvas* ACanvas, const TLayer& Source, const TLayer& Target)
    : Canvas(ACanvas),
      SourceName(Source.Name),
      TargetName(Target.Name),
      Remove(std::make_unique<TLayerRemoveCommand>(ACanvas, Source)) {}

void TLayerMergeCommand::Execute() {
  TLayer* source = FindLayerByName(Canvas, SourceName);
  TLayer* target = FindLayerByName(Canvas, TargetName);
  if (source == nullptr || target == nullptr || source == target) return;
  Objects = source->Members.Items();
  for (TDrawObject* e : Objects) e->SetLayer(target);
  Remove->Execute();
}

void TLayerMergeCommand::Undo() {
  Remove->Undo();
  if (TLayer* source = FindLayerByName(Canvas, SourceName))
    for (TDrawObject* e : Objects) e->SetLayer(source);
}

namespace {

bool ForgetIn(std::vector<TDrawObject*>& Objects, const std::function<bool(const TDrawObject*)>& Match) {
  return std::erase_if(Objects, [&](const TDrawObject* e) { return e != nullptr && Match(e); }) > 0;
}

}  // namespace

bool TLayerRemoveCommand::ForgetEntities(const std::function<bool(const TDrawObject*)>& Match, bool& Removed) {
  Removed = ForgetIn(Objects, Match);
  return false;
}

bool TLayerMergeCommand::ForgetEntities(const std::function<bool(const TDrawObject*)>& Match, bool& Removed) {
  bool inRemove = false;
  Remove->ForgetEntities(Match, inRemove);
  Removed = ForgetIn(Objects, Match) || inRemove;
  return false;
}
