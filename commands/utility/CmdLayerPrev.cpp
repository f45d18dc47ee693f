// LAYERP and LAYERPMODE: stepping back through the drawing's layer history.
#include <memory>
#include <string>

#include "canvas/CADCanvas.h"
#include "commands/utility/CmdLayerTools.h"
#include "commands/utility/LayerUndo.h"
#include "core/NumberText.h"
#include "core/ScopeExit.h"
#include "entities/Layer.h"

void TLayerPCmd::Execute(const std::string&) {
  TCADCanvas* canvas = Canvas();
  TLayerPrevState* state = FindLayerPrevState(canvas, false);
  if (state != nullptr && state->TrackingOff) {
    Message("LAYERP is not available: LAYERPMODE is off.", clLayerOrange);
    Finish();
    return;
  }
  TLayerPrevEntry entry;
  if (state == nullptr || !state->Pop(entry)) {
    Message("*No previous layer states*", clLayerOrange);
    Finish();
    return;
  }
  TLayer* target = canvas->GetCurrentLayer();
  if (entry.CurrentChanged)
    if (TLayer* previous = canvas->FindLayer(entry.PreviousCurrent)) target = previous;
  auto undo = std::make_unique<TLayerStateUndo>(canvas, "LAYERP");
  for (std::size_t i = 0; i < entry.LayerNames.size() && i < entry.Snapshots.size(); ++i) {
    TLayer* layer = canvas->FindLayer(entry.LayerNames[i]);
    if (layer == nullptr) continue;
    undo->AddLayer(layer);
    TLayerSnapshot snapshot = entry.Snapshots[i];
    // A rename is not stepped back; the layer about to be current is never
    // frozen.
    snapshot.Name = layer->Name;
    if (snapshot.Frozen && layer == target) snapshot.Frozen = false;
    RestoreLayerSnapshot(*layer, snapshot);
  }
  if (target != nullptr && target != canvas->GetCurrentLayer() && !target->Frozen) {
    undo->CaptureCurrentLayer();
    canvas->SetCurrentLayer(target);
  }
  canvas->ClearSelection();
  {
    // LAYERP's own step goes onto the undo list but not into the history it
    // is walking.
    ++velmo::LayerPrevSuppress;
    velmo::TScopeExit lower([] { --velmo::LayerPrevSuppress; });
    TLayerStateUndo::Commit(std::move(undo));
  }
  Message("Restored previous layer states.", clLayerDefault);
  Finish();
}

void TLayerPModeCmd::Execute(const std::string&) {
  const TLayerPrevState* state = FindLayerPrevState(Canvas(), false);
  const bool off = state != nullptr && state->TrackingOff;
  InputMode = imText;
  SetPrompt(velmo::Format("Enter LAYERP mode [ON/OFF] <%s>:", {off ? "OFF" : "ON"}));
}

void TLayerPModeCmd::TextInput(const std::string& Text) {
  const std::string t = velmo::Trim(Text);
  if (t.empty()) {
    Finish();
    return;
  }
  std::string match;
  MatchOption(match, t, "ON/OFF");
  if (match.empty()) {
    Message("Invalid option keyword.", clLayerRed);
    SetPrompt(Prompt);
    return;
  }
  TLayerPrevState* state = FindLayerPrevState(Canvas(), true);
  if (state != nullptr) {
    state->TrackingOff = match == "OFF";
    if (state->TrackingOff) state->Clear();
  }
  Finish();
}

void TLayerPModeCmd::Cancel() {
  Message("*Cancel*", clLayerRed);
  Finish();
}
