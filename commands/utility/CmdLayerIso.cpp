// LAYON, LAYISO, LAYISOCUR, LAYUNISO; LAYOFF, LAYFRZ, LAYTHW, LAYLCK and
// LAYULK.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "canvas/CADCanvas.h"
#include "commands/utility/CmdLayerTools.h"
#include "commands/utility/LayerOps.h"
#include "commands/utility/LayerUndo.h"
#include "core/NumberText.h"
#include "core/ProcessSettings.h"
#include "core/ScopeExit.h"
#include "entities/DrawObject.h"
#include "entities/Layer.h"

using velmo::Format;
using velmo::ProcessSettings;
using velmo::Trim;

namespace {

constexpr int kPickAperture = 10;

std::string Matched(const std::string& Answer, const std::string& Options) {
  std::string match;
  TCADCommand::MatchOption(match, Answer, Options);
  return match;
}

}  // namespace

namespace velmo {

TLayer* PickLayerAt(TCADCanvas* Canvas, int X, int Y) {
  if (Canvas == nullptr) return nullptr;
  TDrawObject* e = Canvas->PickObjectAt(TPoint{X, Y}, kPickAperture);
  return e != nullptr ? e->Layer : nullptr;
}

std::vector<TLayer*> LayersOfSelection(const TCADCanvas* Canvas) {
  std::vector<TLayer*> layers;
  if (Canvas == nullptr) return layers;
  for (const TDrawObject* e : Canvas->GetSelection())
    if (e->Layer != nullptr && std::find(layers.begin(), layers.end(), e->Layer) == layers.end())
      layers.push_back(e->Layer);
  return layers;
}

}  // namespace velmo

// ===========================================================================
// Isolation
// ===========================================================================

TLayIsoState* FindLayIsoState(TCADCanvas* Canvas, bool CreateIfMissing) {
  if (Canvas == nullptr) return nullptr;
  if (auto* state = Canvas->FindComponent<TLayIsoState>()) return state;
  if (!CreateIfMissing) return nullptr;
  auto state = std::make_unique<TLayIsoState>();
  TLayIsoState* result = state.get();
  Canvas->Components.push_back(std::move(state));
  return result;
}

void GetLayIsoSettings(bool& LockAndFade, int& FadeValue, bool& VpFreeze) {
  const velmo::TLayerToolSettings& s = ProcessSettings().LayerTools;
  LockAndFade = s.LayIsoLockAndFade;
  FadeValue = s.LayIsoFadeValue;
  VpFreeze = s.LayIsoVpFreeze;
}

void SetLayIsoSettings(bool LockAndFade, int FadeValue, bool VpFreeze) {
  velmo::TLayerToolSettings& s = ProcessSettings().LayerTools;
  s.LayIsoLockAndFade = LockAndFade;
  s.LayIsoFadeValue = std::clamp(FadeValue, 0, 90);
  s.LayIsoVpFreeze = VpFreeze;
}

void TLayOnCmd::Execute(const std::string&) {
  TurnAllLayersOn(Canvas());
  Message("All layers have been turned on.", clLayerDefault);
  Finish();
}

void TLayIsoCmd::ShowSetting() {
  const velmo::TLayerToolSettings& s = ProcessSettings().LayerTools;
  if (s.LayIsoLockAndFade)
    Message(Format("Current setting: Lock layers, Fade=%d", {s.LayIsoFadeValue}), clLayerDefault);
  else if (s.LayIsoVpFreeze)
    Message("Current setting: Hide layers, Viewports=Vpfreeze", clLayerDefault);
  else
    Message("Current setting: Hide layers, Viewports=Off", clLayerDefault);
}

void TLayIsoCmd::MainPrompt() {
  State = 0;
  InputMode = imSelection;
  SetPrompt("Select objects on the layer(s) to be isolated or [Settings]:");
}

void TLayIsoCmd::SettingsPrompt() {
  State = 1;
  InputMode = imText;
  SetPrompt(ProcessSettings().LayerTools.LayIsoLockAndFade
                ? "Enter setting for layers not isolated [Off/Lock and fade] <Lock and fade>:"
                : "Enter setting for layers not isolated [Off/Lock and fade] <Off>:");
}

void TLayIsoCmd::ViewportPrompt() {
  State = 2;
  InputMode = imText;
  SetPrompt(ProcessSettings().LayerTools.LayIsoVpFreeze ? "In paper space viewport use [Vpfreeze/Off] <Vpfreeze>:"
                                                        : "In paper space viewport use [Vpfreeze/Off] <Off>:");
}

void TLayIsoCmd::FadePrompt() {
  State = 3;
  InputMode = imText;
  SetPrompt(Format("Enter fade value (0-90) <%d>:", {ProcessSettings().LayerTools.LayIsoFadeValue}));
}

void TLayIsoCmd::Execute(const std::string&) {
  ShowSetting();
  if (Canvas() != nullptr && Canvas()->GetSelection().Count() > 0)
    Isolate();
  else
    MainPrompt();
}

void TLayIsoCmd::TextInput(const std::string& Text) {
  const std::string t = Trim(Text);
  velmo::TLayerToolSettings& s = ProcessSettings().LayerTools;
  switch (State) {
    case 0:
      if (t.empty()) {
        if (Canvas() != nullptr && Canvas()->GetSelection().Count() > 0)
          Isolate();
        else
          Finish();
      } else if (Matched(t, "Settings") == "Settings") {
        SettingsPrompt();
      } else {
        MainPrompt();
      }
      return;
    case 1: {
      const std::string m = t.empty() ? (s.LayIsoLockAndFade ? "Lock and fade" : "Off") : Matched(t, "Off/Lock and fade");
      if (m == "Off") {
        s.LayIsoLockAndFade = false;
        ViewportPrompt();
      } else if (m == "Lock and fade") {
        s.LayIsoLockAndFade = true;
        FadePrompt();
      } else {
        Message("Invalid option keyword.", clLayerRed);
        SettingsPrompt();
      }
      return;
    }
    case 2: {
      if (!t.empty()) {
        const std::string m = Matched(t, "Vpfreeze/Off");
        if (m.empty()) {
          Message("Invalid option keyword.", clLayerRed);
          ViewportPrompt();
          return;
        }
        s.LayIsoVpFreeze = m == "Vpfreeze";
      }
      ShowSetting();
      MainPrompt();
      return;
    }
    default: {
      if (!t.empty()) {
        int value = 0;
        if (!velmo::TryStrToInt(t, value) || value < 0 || value > 90) {
          Message("Requires an integer between 0 and 90.", clLayerRed);
          FadePrompt();
          return;
        }
        s.LayIsoFadeValue = value;
      }
      ShowSetting();
      MainPrompt();
      return;
    }
  }
}

void TLayIsoCmd::Isolate() {
  TCADCanvas* canvas = Canvas();
  const std::vector<TLayer*> keep = velmo::LayersOfSelection(canvas);
  if (keep.empty()) {
    Finish();
    return;
  }
  const bool lockAndFade = ProcessSettings().LayerTools.LayIsoLockAndFade;
  TLayIsoState* state = FindLayIsoState(canvas, true);
  const auto& layers = canvas->GetLayers();
  const std::size_t n = static_cast<std::size_t>(layers.Count());
  state->Active = true;
  state->LayerNames.assign(n, std::string());
  state->OnBefore.assign(n, false);
  state->LockedBefore.assign(n, false);
  state->OnAfter.assign(n, false);
  state->LockedAfter.assign(n, false);
  auto undo = std::make_unique<TLayerStateUndo>(canvas, "LAYISO");
  for (std::size_t i = 0; i < n; ++i) {
    TLayer* layer = layers[static_cast<int>(i)];
    undo->AddLayer(layer);
    state->LayerNames[i] = layer->Name;
    state->OnBefore[i] = layer->Visible;
    state->LockedBefore[i] = layer->Locked;
    if (std::find(keep.begin(), keep.end(), layer) != keep.end()) {
      layer->SetOn(true);
      layer->SetLocked(false);
    } else if (lockAndFade) {
      layer->SetLocked(true);
    } else {
      layer->SetOn(false);
    }
    state->OnAfter[i] = layer->Visible;
    state->LockedAfter[i] = layer->Locked;
  }
  TLayerStateUndo::Commit(std::move(undo));
  canvas->ClearSelection();
  if (keep.size() == 1)
    Message(Format("Layer \"%s\" has been isolated.", {keep.front()->Name}), clLayerDefault);
  else
    Message(Format("%d layers have been isolated.", {static_cast<int>(keep.size())}), clLayerDefault);
  Finish();
}

void TLayIsoCmd::Cancel() {
  Message("*Cancel*", clLayerRed);
  Finish();
}

void TLayUnisoCmd::Execute(const std::string&) {
  TCADCanvas* canvas = Canvas();
  TLayIsoState* state = FindLayIsoState(canvas, false);
  if (state == nullptr || !state->Active) {
    Message("LAYISO not used, no layers restored.", clLayerDefault);
    Finish();
    return;
  }
  auto undo = std::make_unique<TLayerStateUndo>(canvas, "LAYUNISO");
  for (std::size_t i = 0; i < state->LayerNames.size(); ++i) {
    TLayer* layer = canvas->FindLayer(state->LayerNames[i]);
    if (layer == nullptr) continue;
    // A flag the user changed after LAYISO stays as the user left it.
    if (layer->Visible == state->OnAfter[i] && state->OnBefore[i] != state->OnAfter[i]) {
      undo->AddLayer(layer);
      layer->SetOn(state->OnBefore[i]);
    }
    if (layer->Locked == state->LockedAfter[i] && state->LockedBefore[i] != state->LockedAfter[i]) {
      undo->AddLayer(layer);
      layer->SetLocked(state->LockedBefore[i]);
    }
  }
  TLayerStateUndo::Commit(std::move(undo));
  state->Active = false;
  state->LayerNames.clear();
  state->OnBefore.clear();
  state->LockedBefore.clear();
  state->OnAfter.clear();
  state->LockedAfter.clear();
  Message("Layers isolated by LAYISO command have been restored.", clLayerDefault);
  Finish();
}

void TLayIsoCurCmd::Execute(const std::string&) {
  TCADCanvas* canvas = Canvas();
  TLayer* current = canvas != nullptr ? canvas->GetCurrentLayer() : nullptr;
  if (current == nullptr) {
    Message("LAYISOCUR: there is no current layer.", clLayerRed);
    Finish();
    return;
  }
  const TLayerRefList keep{current};
  const int changed = ShowOnlyLayers(canvas, &keep, "Layers off but current");
  if (changed > 0)
    Message(Format("LAYISOCUR: every layer off except \"%s\" (%d changed).", {current->Name, changed}),
            clLayerGreen);
  else
    Message(Format("LAYISOCUR: only layer \"%s\" was on already.", {current->Name}), clLayerBlack);
  Finish();
}

// ===========================================================================
// LAYOFF and LAYFRZ
// ===========================================================================

namespace {

const char* const kNestingNames[] = {"Block", "Entity", "None"};

std::int32_t& ViewportSetting(bool Freeze) {
  velmo::TLayerToolSettings& s = ProcessSettings().LayerTools;
  return Freeze ? s.LayFrzViewport : s.LayOffViewport;
}

std::int32_t& NestingSetting(bool Freeze) {
  velmo::TLayerToolSettings& s = ProcessSettings().LayerTools;
  return Freeze ? s.LayFrzNesting : s.LayOffNesting;
}

std::string ViewportName(bool Freeze) {
  if (ViewportSetting(Freeze) == 0) return "Vpfreeze";
  return Freeze ? "Freeze" : "Off";
}

std::string NestingName(bool Freeze) { return kNestingNames[std::clamp(NestingSetting(Freeze), 0, 2)]; }

}  // namespace

void TLayOffCmd::Execute(const std::string&) {
  Undo = std::make_unique<TLayerStateUndo>(Canvas(), IsFreeze() ? "LAYFRZ" : "LAYOFF");
  Message(Format("Current settings: Viewports=%s, Block nesting level=%s",
                 {ViewportName(IsFreeze()), NestingName(IsFreeze())}),
          clLayerDefault);
  MainPrompt();
}

void TLayOffCmd::MainPrompt() {
  State = 0;
  InputMode = imSelection;
  SetPrompt(IsFreeze() ? "Select an object on a layer to be frozen or [Settings/Undo]:"
                       : "Select an object on the layer to be turned off or [Settings/Undo]:");
}

void TLayOffCmd::SettingTypePrompt() {
  State = 2;
  InputMode = imText;
  SetPrompt("Enter setting type for [Viewports/Block selection]:");
}

void TLayOffCmd::ViewportPrompt() {
  State = 3;
  InputMode = imText;
  SetPrompt(Format("In paper space viewport use [%s] <%s>:",
                   {IsFreeze() ? "Freeze/Vpfreeze" : "Vpfreeze/Off", ViewportName(IsFreeze())}));
}

void TLayOffCmd::NestingPrompt() {
  State = 4;
  InputMode = imText;
  SetPrompt(Format("Enter Block Selection nesting level [Block/Entity/None] <%s>:", {NestingName(IsFreeze())}));
}

void TLayOffCmd::ChangeLayer(TLayer* Layer) {
  TCADCanvas* canvas = Canvas();
  Undo->AddLayer(Layer);
  if (IsFreeze())
    Layer->SetFrozen(true);
  else
    Layer->SetOn(false);
  Changed.push_back(Layer);
  canvas->ClearSelection();
  canvas->Modified();
  canvas->Invalidate();
  Message(Format(IsFreeze() ? "Layer \"%s\" has been frozen." : "Layer \"%s\" has been turned off.", {Layer->Name}),
          clLayerDefault);
}

void TLayOffCmd::MouseClick(const TPoint3D&, velmo::TMouseButton Button, velmo::TShiftState, int X, int Y) {
  if (State != 0) return;
  if (Button == velmo::mbRight) {
    End();
    return;
  }
  if (Button != velmo::mbLeft) return;
  TLayer* layer = velmo::PickLayerAt(Canvas(), X, Y);
  if (layer == nullptr) {
    MainPrompt();
    return;
  }
  if (layer == Canvas()->GetCurrentLayer()) {
    if (IsFreeze()) {
      Message(Format("Cannot freeze layer \"%s\". It is the CURRENT layer.", {layer->Name}), clLayerRed);
      MainPrompt();
    } else {
      Pending = layer;
      State = 1;
      InputMode = imText;
      SetPrompt(Format("Layer \"%s\" is the current layer, do you want to turn it off? [Yes/No] <No>:",
                       {layer->Name}));
    }
    return;
  }
  ChangeLayer(layer);
  MainPrompt();
}

void TLayOffCmd::TextInput(const std::string& Text) {
  const std::string t = Trim(Text);
  const bool freeze = IsFreeze();
  switch (State) {
    case 0: {
      if (t.empty()) {
        End();
        return;
      }
      const std::string m = Matched(t, "Settings/Undo");
      if (m == "Settings") {
        SettingTypePrompt();
        return;
      }
      if (m == "Undo") {
        if (Changed.empty()) {
          Message("Nothing to undo.", clLayerDefault);
        } else {
          TLayer* layer = Changed.back();
          Changed.pop_back();
          Undo->ForgetLayer(layer);
          Message(Format(freeze ? "Layer \"%s\" has been thawed." : "Layer \"%s\" has been turned on.", {layer->Name}),
                  clLayerDefault);
        }
      }
      MainPrompt();
      return;
    }
    case 1:
      if (Matched(t, "Yes/No") == "Yes" && Pending != nullptr) ChangeLayer(Pending);
      Pending = nullptr;
      MainPrompt();
      return;
    case 2: {
      if (t.empty()) {
        MainPrompt();
        return;
      }
      const std::string m = Matched(t, "Viewports/Block selection");
      if (m == "Viewports") {
        ViewportPrompt();
      } else if (m == "Block selection") {
        NestingPrompt();
      } else {
        Message("Invalid option keyword.", clLayerRed);
        SettingTypePrompt();
      }
      return;
    }
    case 3: {
      if (t.empty()) {
        SettingTypePrompt();
        return;
      }
      const std::string m = Matched(t, freeze ? "Freeze/Vpfreeze" : "Vpfreeze/Off");
      if (m.empty()) {
        Message("Invalid option keyword.", clLayerRed);
        ViewportPrompt();
        return;
      }
      ViewportSetting(freeze) = m == "Vpfreeze" ? 0 : 1;
      SettingTypePrompt();
      return;
    }
    default: {
      if (t.empty()) {
        SettingTypePrompt();
        return;
      }
      const std::string m = Matched(t, "Block/Entity/None");
      if (m.empty()) {
        Message("Invalid option keyword.", clLayerRed);
        NestingPrompt();
        return;
      }
      NestingSetting(freeze) = m == "Block" ? 0 : m == "Entity" ? 1 : 2;
      SettingTypePrompt();
      return;
    }
  }
}

void TLayOffCmd::End() {
  TLayerStateUndo::Commit(std::move(Undo));
  Finish();
}

void TLayOffCmd::Cancel() { End(); }

// ===========================================================================
// LAYTHW, LAYLCK, LAYULK
// ===========================================================================

void TLayThwCmd::Execute(const std::string&) {
  TCADCanvas* canvas = Canvas();
  if (canvas == nullptr) {
    Finish();
    return;
  }
  auto undo = std::make_unique<TLayerStateUndo>(canvas, "LAYTHW");
  for (TLayer* layer : canvas->GetLayers()) {
    if (!layer->Frozen) continue;
    undo->AddLayer(layer);
    layer->SetFrozen(false);
  }
  TLayerStateUndo::Commit(std::move(undo));
  Message("All layers have been thawed.", clLayerDefault);
  canvas->RegenOrQueue();
  if (canvas->IsRegenQueued()) Message("Regen queued.", clLayerDefault);
  Finish();
}

void TLayLckCmd::ShowPrompt() {
  InputMode = imSelection;
  SetPrompt(IsLock() ? "Select an object on the layer to be locked:" : "Select an object on the layer to be unlocked:");
}

void TLayLckCmd::Execute(const std::string&) { ShowPrompt(); }

void TLayLckCmd::TextInput(const std::string& Text) {
  if (Trim(Text).empty())
    Finish();
  else
    ShowPrompt();
}

void TLayLckCmd::MouseClick(const TPoint3D&, velmo::TMouseButton Button, velmo::TShiftState, int X, int Y) {
  if (Button != velmo::mbLeft) return;
  TCADCanvas* canvas = Canvas();
  if (canvas == nullptr) return;
  TLayer* layer = nullptr;
  {
    // Objects on locked layers cannot be picked: LAYULK unlocks them for the
    // pick and locks them again whatever happens.
    std::vector<TLayer*> unlocked;
    if (!IsLock())
      for (TLayer* l : canvas->GetLayers())
        if (l->Locked) {
          l->SetLocked(false);
          unlocked.push_back(l);
        }
    velmo::TScopeExit relock([&unlocked] {
      for (TLayer* l : unlocked) l->SetLocked(true);
    });
    layer = velmo::PickLayerAt(canvas, X, Y);
  }
  if (layer == nullptr) {
    ShowPrompt();
    return;
  }
  if (layer->Locked == IsLock()) {
    Message(Format(IsLock() ? "Layer \"%s\" is already locked." : "Layer \"%s\" is not locked.", {layer->Name}),
            clLayerDefault);
    ShowPrompt();
    return;
  }
  auto undo = std::make_unique<TLayerStateUndo>(canvas, IsLock() ? "LAYLCK" : "LAYULK");
  undo->AddLayer(layer);
  layer->SetLocked(IsLock());
  TLayerStateUndo::Commit(std::move(undo));
  Message(Format(IsLock() ? "Layer \"%s\" has been locked." : "Layer \"%s\" has been unlocked.", {layer->Name}),
          clLayerDefault);
  Finish();
}

void TLayLckCmd::Cancel() {
  Message("*Cancel*", clLayerRed);
  Finish();
}
