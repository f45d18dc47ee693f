// MATCHPROP (the copy of chosen properties from one entity to others, with
// its program-wide settings) and SETBYLAYER (colour, linetype and lineweight
// back to ByLayer, optionally inside the block definitions in use).
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "canvas/CADCanvas.h"
#include "commands/framework/CADCommand.h"
#include "commands/sysvars/CADSystemVars.h"
#include "commands/utility/CmdProps.h"
#include "core/NumberText.h"
#include "core/TextUtils.h"
#include "entities/CADBlock.h"
#include "entities/CADHatch.h"
#include "entities/CADPolyline.h"
#include "entities/DrawObject.h"
#include "entities/Layer.h"
#include "render/HatchPatterns.h"

using velmo::Format;
using velmo::Trim;

namespace {

constexpr std::int32_t kByLayerColor = 0x1000000;
constexpr std::int32_t kByBlockColor = 0x2000000;
constexpr int kPickAperture = 10;
// Nested block definitions deeper than this are left alone.
constexpr int kMaxBlockDepth = 64;

const TMatchPropSettingInfo kMatchInfo[kMatchPropSettingCount] = {
    {"Color", "Color", true},
    {"Layer", "Layer", true},
    {"Ltype", "Linetype", true},
    {"Ltscale", "Linetype Scale", true},
    {"Lineweight", "Lineweight", true},
    {"Transparency", "Transparency", false},
    {"Thickness", "Thickness", false},
    {"PlotStyle", "PlotStyle", false},
    {"Dim", "Dimension", true},
    {"Text", "Text", true},
    {"Hatch", "Hatch", true},
    {"Polyline", "Polyline", true},
    {"Viewport", "Viewport", false},
    {"Table", "Table", true},
    {"Material", "Material", false},
    {"Multileader", "Multileader", true},
    {"Center object", "Center object", false},
};

bool Has(std::int32_t Settings, TMatchPropSetting Member) { return (Settings & (1 << Member)) != 0; }

std::string Matched(const std::string& Answer, const std::string& Options) {
  std::string match;
  TCADCommand::MatchOption(match, Answer, Options);
  return match;
}

}  // namespace

// ===========================================================================
// MATCHPROP
// ===========================================================================

const TMatchPropSettingInfo& MatchPropSettingInfo(int Member) {
  return kMatchInfo[std::clamp(Member, 0, kMatchPropSettingCount - 1)];
}

std::int32_t& MatchPropSettings() {
  static std::int32_t settings = kMatchPropEnabled;
  return settings;
}

std::function<bool(std::int32_t& Settings)> ShowMatchPropSettingsProc;

bool ShowMatchPropSettings(std::int32_t& Settings) {
  if (!ShowMatchPropSettingsProc) return false;
  std::int32_t value = Settings;
  if (!ShowMatchPropSettingsProc(value)) return false;
  Settings = value;
  return true;
}

void MatchSettingsText(std::string& Text) {
  Text = "Current active settings: ";
  for (int i = 0; i < kMatchPropSettingCount; ++i)
    if ((MatchPropSettings() & (1 << i)) != 0) Text += std::string(" ") + kMatchInfo[i].ShortName;
}

void CopyMatchedProperties(TDrawObject* Source, TDrawObject* Target, std::int32_t S) {
  if (Source == nullptr || Target == nullptr || Source == Target) return;
  if (Has(S, mpColor)) Target->Color = Source->Color;
  if (Has(S, mpLayer) && Source->Layer != nullptr) Target->SetLayer(Source->Layer);
  if (Has(S, mpLinetype)) {
    Target->LineType = Source->LineType;
    Target->SetExtra(&TDrawObject::TExtra::CustomLinetype, Source->Extra().CustomLinetype);
  }
  if (Has(S, mpLinetypeScale)) Target->SetLinetypeScale(Source->LinetypeScale);
  if (Has(S, mpLineweight)) Target->Lineweight = Source->Lineweight;
  // Text, dimension, multileader and table styles join with those entity
  // kinds; the members stay in the settings word meanwhile.
  if (Has(S, mpPolyline)) {
    auto* src = dynamic_cast<TCADPolyline*>(Source);
    auto* dst = dynamic_cast<TCADPolyline*>(Target);
    if (src != nullptr && dst != nullptr) {
      double w = 0.0;
      if (src->HasConstantWidth(w)) dst->SetConstantWidth(w);
      dst->LinetypeGeneration = src->LinetypeGeneration;
    }
  }
  if (Has(S, mpHatch) && Source->Extra().FillVisible && Target->Extra().FillVisible) {
    const TDrawObject::TExtra& from = Source->Extra();
    TDrawObject::TExtra& to = Target->EditExtra();
    to.FillPatternName = from.FillPatternName;
    to.FillAngle = from.FillAngle;
    to.FillScale = from.FillScale;
    to.FillColor = from.FillColor;
    to.FillBgColor = from.FillBgColor;
    Target->SetFillTransparency(from.FillAlpha);
    Target->EditExtra().FillTranspByLayer = from.FillTranspByLayer;
    auto* src = dynamic_cast<TCADHatch*>(Source);
    auto* dst = dynamic_cast<TCADHatch*>(Target);
    if (src != nullptr && dst != nullptr) {
      dst->HatchDouble = src->HatchDouble;
      dst->PatternType = src->PatternType;
      dst->SetPatternDef(THatchPatternDef::Clone(src->PatternDef.get()));
      dst->GradientName = src->GradientName;
      dst->GradientAngle = src->GradientAngle;
      dst->GradientShift = src->GradientShift;
      dst->GradientSingleColor = src->GradientSingleColor;
      dst->GradientTint = src->GradientTint;
      dst->GradientColor2 = src->GradientColor2;
    } else if (dst != nullptr) {
      dst->ResolvePatternForDrawing();
    }
  }
  Target->SyncFromPoints();
}

void TMatchPropCmd::Execute(const std::string&) {
  MatchCount = 0;
  UndoGroup = std::make_unique<TCompositeCommand>("MATCHPROP");
  TCADCanvas* canvas = Canvas();
  if (canvas->GetSelection().Count() == 1) {
    TDrawObject* e = canvas->GetSelection()[0];
    canvas->ClearSelection();
    SourceChosen(e);
    return;
  }
  canvas->ClearSelection();
  Source = nullptr;
  SetPrompt("Select source object:");
}

void TMatchPropCmd::SourceChosen(TDrawObject* Entity) {
  Source = Entity;
  std::string text;
  MatchSettingsText(text);
  Message(text, clPropsBlack);
  DestinationPrompt();
}

void TMatchPropCmd::DestinationPrompt() { SetPrompt("Select destination object(s) or [Settings]:"); }

void TMatchPropCmd::MouseClick(const TPoint3D&, velmo::TMouseButton Button, velmo::TShiftState, int X, int Y) {
  if (Button == velmo::mbRight) {
    End();
    return;
  }
  if (Button != velmo::mbLeft) return;
  TCADCanvas* canvas = Canvas();
  TDrawObject* picked = canvas->PickObjectAt(TPoint{X, Y}, kPickAperture);
  if (Source == nullptr) {
    if (picked != nullptr)
      SourceChosen(picked);
    else
      SetPrompt("Select source object:");
    return;
  }
  if (picked != nullptr && picked != Source) {
    std::unique_ptr<TObjectPropsCommand> record = CreateObjectPropsCommand(canvas, picked);
    CopyMatchedProperties(Source, picked, MatchPropSettings());
    picked->UpdateBounds();
    CommitObjectPropsCommand(record.get());
    UndoGroup->Add(std::move(record));
    ++MatchCount;
    canvas->InvalidateSpatialIndex();
    canvas->InvalidateBatchCache();
    canvas->Modified();
    canvas->Refresh();
  }
  DestinationPrompt();
}

void TMatchPropCmd::TextInput(const std::string& Text) {
  const std::string t = Trim(Text);
  if (t.empty()) {
    End();
    return;
  }
  if (Source == nullptr) {
    Message("Click the source object.", clPropsRed);
    SetPrompt("Select source object:");
    return;
  }
  if (IsKeywordAbbrev(t, "Settings", 1)) {
    if (!ShowMatchPropSettingsProc) {
      Message("The Property Settings dialog is not available.", clCmdNoDialog);
    } else if (ShowMatchPropSettings(MatchPropSettings())) {
      std::string text;
      MatchSettingsText(text);
      Message(text, clPropsBlack);
    }
  } else {
    Message("Invalid option keyword.", clPropsRed);
  }
  DestinationPrompt();
}

void TMatchPropCmd::End() {
  if (UndoGroup && MatchCount > 0) Canvas()->UndoManager->AddExecuted(std::move(UndoGroup));
  UndoGroup.reset();
  Finish();
}

void TMatchPropCmd::Cancel() {
  Message("*Cancel*", clPropsRed);
  End();
}

// ===========================================================================
// SETBYLAYER
// ===========================================================================

std::int32_t TSetByLayerCmd::GetSetByLayerMode() const {
  if (Context == nullptr || Context->SystemVars == nullptr) return 255;
  return static_cast<std::int32_t>(std::nearbyint(Context->SystemVars->GetValue("SETBYLAYERMODE")));
}

std::string TSetByLayerCmd::SetByLayerSettingsText(std::int32_t Mode) {
  std::string text = "Current active settings:";
  if ((Mode & 1) != 0) text += " Color";
  if ((Mode & 2) != 0) text += " Linetype";
  if ((Mode & 4) != 0) text += " Lineweight";
  if ((Mode & 8) != 0) text += " Material";
  if ((Mode & 16) != 0) text += " Plotstyle";
  if ((Mode & 128) != 0) text += " Transparency";
  return text;
}

void TSetByLayerCmd::Execute(const std::string&) {
  Message(SetByLayerSettingsText(GetSetByLayerMode()), clPropsDefault);
  if (Canvas()->GetSelection().Count() > 0)
    AskYesNo(2);
  else
    PromptSelect();
}

void TSetByLayerCmd::PromptSelect() {
  Step = 0;
  InputMode = imSelection;
  SetPrompt("Select objects or [Settings]:");
}

void TSetByLayerCmd::AskYesNo(std::int32_t S) {
  Step = S;
  InputMode = imText;
  const std::int32_t mode = GetSetByLayerMode();
  const bool yes = (mode & (S == 2 ? 32 : 64)) != 0;
  SetPrompt(std::string(S == 2 ? "Change ByBlock to ByLayer? [Yes/No] <" : "Include blocks? [Yes/No] <") +
            (yes ? "Yes" : "No") + ">:");
}

bool TSetByLayerCmd::ApplyToEntity(TDrawObject* E) {
  const std::string& custom = E->Extra().CustomLinetype;
  const bool colorByBlock = E->Color == kByBlockColor;
  const bool isLtByLayer = (E->LineType == ltByLayer && custom.empty()) || velmo::SameTextAscii(custom, "BYLAYER");
  const bool ltByBlock = velmo::SameTextAscii(custom, "BYBLOCK");
  const bool color = (Mode & 1) != 0 && E->Color != kByLayerColor && !(colorByBlock && !ByBlockToo);
  const bool linetype = (Mode & 2) != 0 && !isLtByLayer && !(ltByBlock && !ByBlockToo);
  const bool lineweight = (Mode & 4) != 0 && E->Lineweight != -1 && !(E->Lineweight == -2 && !ByBlockToo);
  if (!color && !linetype && !lineweight) return false;
  Canvas()->RecordObjectState(E);
  if (color) E->Color = kByLayerColor;
  if (linetype) {
    E->LineType = ltByLayer;
    E->SetExtra(&TDrawObject::TExtra::CustomLinetype, std::string());
  }
  if (lineweight) E->Lineweight = -1;
  return true;
}

bool TSetByLayerCmd::ProcessBlock(const std::string& Name, int Depth) {
  if (Depth > kMaxBlockDepth) return false;
  TCADBlock* block = Canvas()->FindBlock(Name);
  if (block == nullptr || block->IsXref()) return false;
  for (const std::string& v : Visited)
    if (velmo::SameTextAscii(v, block->Name)) return false;
  Visited.push_back(block->Name);
  bool changed = false;
  for (TDrawObject* e : block->Entities) {
    if (ApplyToEntity(e)) changed = true;
    std::string inner;
    if (velmo::BlockReferenceNameProc && velmo::BlockReferenceNameProc(*e, inner) && ProcessBlock(inner, Depth + 1))
      changed = true;
  }
  return changed;
}

void TSetByLayerCmd::ApplySetByLayer(bool IncludeBlocks) {
  TCADCanvas* canvas = Canvas();
  Mode = GetSetByLayerMode();
  int count = 0;
  const std::vector<TDrawObject*> list(canvas->GetSelection().Items().begin(), canvas->GetSelection().Items().end());
  Visited.clear();
  canvas->BeginUndoGroup("SETBYLAYER");
  for (TDrawObject* e : list) {
    bool changed = ApplyToEntity(e);
    std::string block;
    if (IncludeBlocks && velmo::BlockReferenceNameProc && velmo::BlockReferenceNameProc(*e, block) &&
        ProcessBlock(block, 0))
      changed = true;
    if (changed) ++count;
  }
  canvas->EndUndoGroup();
  if (!Visited.empty()) {
    for (TDrawObject* e : canvas->Objects()) {
      std::string block;
      if (velmo::BlockReferenceNameProc(*e, block)) e->Move(TPoint3D{});
    }
  }
  canvas->ClearSelection();
  canvas->Refresh();
  Message(count == 1 ? std::string("1 object modified.") : Format("%d objects modified.", {count}), clPropsDefault);
  Finish();
}

void TSetByLayerCmd::TextInput(const std::string& Text) {
  const std::string t = Trim(Text);
  switch (Step) {
    case 0:
      if (t.empty()) {
        if (Canvas()->GetSelection().Count() > 0)
          AskYesNo(2);
        else
          Finish();
        return;
      }
      if (Matched(t, "Settings") == "Settings") {
        if (Context->SystemVars == nullptr) {
          Message("SETBYLAYER settings are not available here.", clPropsRed);
          PromptSelect();
          return;
        }
        Step = 1;
        InputMode = imText;
        const TSysVarDef* def = Context->SystemVars->FindVar("SETBYLAYERMODE");
        SetPrompt(Format("Enter new value for %s <%s>:", {"SETBYLAYERMODE", Context->SystemVars->FormatValue(def)}));
        return;
      }
      PromptSelect();
      return;
    case 1: {
      if (!t.empty()) {
        std::string msg;
        if (!Context->SystemVars->SetFromText("SETBYLAYERMODE", t, msg)) {
          Message(msg, clPropsRed);
          const TSysVarDef* def = Context->SystemVars->FindVar("SETBYLAYERMODE");
          SetPrompt(
              Format("Enter new value for %s <%s>:", {"SETBYLAYERMODE", Context->SystemVars->FormatValue(def)}));
          return;
        }
      }
      Message(SetByLayerSettingsText(GetSetByLayerMode()), clPropsDefault);
      PromptSelect();
      return;
    }
    case 2:
    case 3: {
      bool yes = (GetSetByLayerMode() & (Step == 2 ? 32 : 64)) != 0;
      if (!t.empty()) {
        const std::string m = Matched(t, "Yes/No");
        if (m.empty()) {
          Message("Invalid option keyword.", clPropsRed);
          AskYesNo(Step);
          return;
        }
        yes = m == "Yes";
      }
      if (Step == 2) {
        ByBlockToo = yes;
        AskYesNo(3);
      } else {
        ApplySetByLayer(yes);
      }
      return;
    }
    default:
      return;
  }
}

void TSetByLayerCmd::Cancel() {
  Message("*Cancel*", clPropsRed);
  Finish();
}
