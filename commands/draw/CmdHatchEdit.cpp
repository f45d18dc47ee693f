#include "commands/draw/CmdHatchEdit.h"

#include <algorithm>
#include <cmath>

#include "canvas/CADCanvas.h"
#include "commands/draw/CmdHatch.h"
#include "commands/draw/DrawCommands.h"
#include "commands/draw/HatchDialogModel.h"
#include "commands/utility/CmdProps.h"
#include "core/NumberText.h"
#include "core/TextUtils.h"
#include "entities/CADDrawingVars.h"
#include "entities/CADHatch.h"
#include "entities/Layer.h"
#include "render/ResourceManager.h"

using velmo::Format;

namespace {

constexpr const char* kGradientNames =
    "LINear/CYLinder/INVCYLinder/SPHerical/INVSPHerical/HEMIspherical/INVHEMIspherical/CURved/INVCURved";
constexpr const char* kDrawOrderNames[] = {"do Not assign", "send to Back", "bring to Front", "send beHind boundary",
                                           "bring in front of bounDary"};
constexpr std::int32_t kByLayer = 0x1000000;

std::string DrawOrderList() {
  std::string s;
  for (const char* name : kDrawOrderNames) s += (s.empty() ? "" : "/") + std::string(name);
  return s;
}

bool HasGradient(const TCADHatch* H) { return H != nullptr && !H->GradientName.empty(); }

bool IsSolid(const TCADHatch* H) {
  return H != nullptr && velmo::SameTextAscii(H->Extra().FillPatternName, "SOLID");
}

std::int32_t MeasurementOf(TCADCanvas* Canvas) { return Canvas != nullptr ? Canvas->GetMeasurement() : -1; }

}  // namespace

// ===========================================================================
// Start and end
// ===========================================================================

TCmdLineHatchEditCmd::~TCmdLineHatchEditCmd() {
  if (AddUndo && AddedCount > 0) velmo::CommitHatchEditUndo(Canvas(), std::move(AddUndo), nullptr, "HATCHEDIT");
}

bool TCmdLineHatchEditCmd::UseDialog() { return false; }

bool THatchEditCmd::UseDialog() {
  const TCADCanvas* canvas = Canvas();
  return canvas != nullptr && canvas->GetHost() != nullptr;
}

void TCmdLineHatchEditCmd::Execute(const std::string& /*Args*/) {
  Hatches.clear();
  Gradient = velmo::ProcessSettings().CurrentGradient;
  Hatches = velmo::SelectedHatches(Canvas());
  if (Hatches.empty())
    Ask(0);
  else
    StartEditing();
}

void TCmdLineHatchEditCmd::StartEditing() {
  if (UseDialog())
    EditInDialog();
  else
    Ask(1);
}

void TCmdLineHatchEditCmd::Done() {
  Graph.reset();
  if (TCADCanvas* canvas = Canvas()) canvas->Invalidate();
  Finish();
}

void TCmdLineHatchEditCmd::Cancel() {
  if (AddUndo) {
    AddUndo->Undo();
    AddUndo.reset();
    if (TCADCanvas* canvas = Canvas()) velmo::RefreshAfterHatchEdit(canvas);
  }
  Message("*Cancel*", clCmdError);
  Done();
}

void TCmdLineHatchEditCmd::Reprompt(const std::string& Msg) {
  Message(Msg, clCmdError);
  Ask(Step);
}

std::unique_ptr<velmo::THatchEditUndo> TCmdLineHatchEditCmd::NewUndo(bool FirstOnly) {
  std::vector<TCADHatch*> hatches = Hatches;
  if (FirstOnly && !hatches.empty()) hatches.resize(1);
  return std::make_unique<velmo::THatchEditUndo>(Canvas(), hatches);
}

void TCmdLineHatchEditCmd::Commit(std::unique_ptr<velmo::THatchEditUndo> Undo) {
  velmo::CommitHatchEditUndo(Canvas(), std::move(Undo), nullptr, "HATCHEDIT");
}

// ===========================================================================
// Prompts
// ===========================================================================

std::string TCmdLineHatchEditCmd::OptionList() const {
  const bool anyAssociative =
      std::any_of(Hatches.begin(), Hatches.end(), [](const TCADHatch* H) { return H->Associative; });
  const bool single = Hatches.size() == 1;
  std::string s;
  if (anyAssociative) s += "Disassociate/";
  s += "Style/Properties/DRaw order/";
  if (single) s += "ADd boundaries/Remove boundaries/recreate Boundary/";
  if (single && !Hatches[0]->Associative) s += "ASsociate/";
  if (single) s += "separate Hatches/";
  return s + "Origin/ANnotative/hatch COlor/LAyer/Transparency";
}

void TCmdLineHatchEditCmd::Ask(std::int32_t AStep) {
  Step = AStep;
  const TCADHatch* first = First();
  TCADCanvas* canvas = Canvas();
  auto text = [this](const std::string& Msg) {
    InputMode = imText;
    SetPrompt(Msg);
  };
  auto freeText = [this](const std::string& Msg) {
    InputMode = imText;
    SetPrompt(Msg);
    FreeTextPrompt = true;
  };
  auto select = [this](const std::string& Msg) {
    InputMode = imSelection;
    SetPrompt(Msg);
  };
  switch (Step) {
    case 0:
      select("Select hatch object:");
      break;
    case 1:
      text("Enter hatch option [" + OptionList() + "] <Properties>:");
      break;
    case 2: {
      const std::int32_t mode = first != nullptr ? first->IslandMode : 0;
      text(std::string("Enter hatching style [Ignore/Outer/Normal] <") +
           (mode == 1 ? "Outer" : mode == 2 ? "Ignore" : "Normal") + ">:");
      break;
    }
    case 3:
      text("Enter a pattern name or [?/Solid/User defined/Gradient] <" +
           (HasGradient(first)  ? std::string("GRADIENT")
            : first != nullptr ? first->Extra().FillPatternName
                               : "") +
           ">:");
      break;
    case 4:
      text("Specify a scale for the pattern <" + FormatLength(Scale) + ">:");
      break;
    case 5:
      text("Specify an angle for the pattern <" + velmo::FormatDecimal12(Angle) + ">:");
      break;
    case 6:
      text("Specify angle for crosshatch lines <" + velmo::FormatDecimal12(Angle) + ">:");
      break;
    case 7:
      text("Specify spacing between the lines <" + FormatLength(Spacing) + ">:");
      break;
    case 8:
      text("Double hatch area? [Yes/No] <" + velmo::YesNoText(DoubleHatch) + ">:");
      break;
    case 9:
      text(std::string("Enter a gradient name [") + kGradientNames + "] <" + Gradient.Name + ">:");
      break;
    case 10:
      text(Gradient.SingleColor ? "Use one or two colors? [One/Two] <One>:"
                                : "Use one or two colors? [One/Two] <Two>:");
      break;
    case 11:
      text("Enter first gradient color or [Truecolor] <" + velmo::HatchColorText(Gradient.Color1) + ">:");
      break;
    case 12:
      text("Enter second gradient color or [Truecolor] <" + velmo::HatchColorText(Gradient.Color2) + ">:");
      break;
    case 13:
      text("Specify tint from 0 (dark) to 1 (light) <" + velmo::FormatDecimal12(Gradient.Tint) + ">:");
      break;
    case 14:
      text("Specify gradient angle <" + velmo::FormatDecimal12(Gradient.Angle) + ">:");
      break;
    case 15:
      text("Centered gradient? [Yes/No] <" + velmo::YesNoText(Gradient.Centered) + ">:");
      break;
    case 16: {
      const std::int32_t order = canvas != nullptr ? std::clamp(canvas->DrawingVars->HPDrawOrder, 0, 4) : 0;
      text("Enter draw order [" + DrawOrderList() + "] <" + kDrawOrderNames[order] + ">:");
      break;
    }
    case 17:
      SetPointPrompt("Pick internal point or [Select objects]:", false);
      break;
    case 18:
    case 19:
    case 23:
      if (canvas != nullptr) canvas->ClearSelection();
      select("Select objects:");
      break;
    case 20:
      text("Enter type of boundary object [Region/Polyline] <Polyline>:");
      break;
    case 21:
      text("Associate hatch with new boundary? [Yes/No] <N>:");
      break;
    case 22:
      SetPointPrompt("Specify internal point or [Select objects]:", false);
      break;
    case 24:
      text("Enter hatch origin option [Use current origin/Set new origin/Default to boundary extents] "
           "<Use current origin>:");
      break;
    case 25:
      SetPointPrompt("Specify origin point:", false);
      break;
    case 26:
      text("Choose new origin [Bottom left/bottom Right/top rIght/top Left/Center] <bottom Left>:");
      break;
    case 27:
      text("Store this as default origin? [Yes/No] <N>:");
      break;
    case 28:
      text("Enter new hatch color or [Truecolor/COlorbook/Use current] <Use current>:");
      break;
    case 29:
      text("Enter new background color or [Truecolor/COlorbook/None] <None>:");
      break;
    case 30:
      text("Red, Green, Blue:");
      break;
    case 31:
      freeText("Enter a layer name or [Use current] <Use current>:");
      break;
    case 32:
      text("Enter transparency value (0-90) or [Use current] <Use current>:");
      break;
    case 33:
      text(std::string("Create annotative hatch? [Yes/No] <") + (first != nullptr && first->HasAnnoReps() ? "Y" : "N") +
           ">:");
      break;
    case 34:
      freeText("Enter Color Book name:");
      break;
    case 35:
      freeText("Enter color name:");
      break;
    default:
      break;
  }
}

// ===========================================================================
// Answers
// ===========================================================================

void TCmdLineHatchEditCmd::TextInput(const std::string& Text) {
  const std::string t = velmo::Trim(Text);
  TCADCanvas* canvas = Canvas();
  auto match = [&t](const std::string& Options) {
    std::string m;
    MatchOption(m, t, Options);
    return m;
  };
  switch (Step) {
    case 0:
      if (!t.empty()) {
        Reprompt("Select a hatch object.");
        return;
      }
      Hatches = velmo::SelectedHatches(canvas);
      if (Hatches.empty())
        Done();
      else
        StartEditing();
      return;

    case 1: {
      const std::string option = t.empty() ? std::string("Properties") : match(OptionList());
      if (option.empty()) {
        Reprompt("Invalid option keyword.");
        return;
      }
      OptionChosen(option);
      return;
    }

    case 2: {
      if (t.empty()) {
        Done();
        return;
      }
      const std::string m = match("Ignore/Outer/Normal");
      if (m.empty()) {
        Reprompt("Invalid option keyword.");
        return;
      }
      const std::int32_t value = m == "Ignore" ? 2 : m == "Outer" ? 1 : 0;
      auto undo = NewUndo();
      for (TCADHatch* h : Hatches) {
        h->IslandMode = value;
        h->Style = value;
        ++h->ModCount;
      }
      Commit(std::move(undo));
      Done();
      return;
    }

    case 3:
      PatternAnswer(t);
      return;

    case 4:
    case 7: {
      if (!t.empty()) {
        double v = 0.0;
        if (!TryParseNumber(t, v) || !(v > 0.0) || !std::isfinite(v)) {
          Reprompt("Requires a positive number.");
          return;
        }
        (Step == 4 ? Scale : Spacing) = v;
      }
      Ask(Step == 4 ? 5 : 8);
      return;
    }

    case 5:
    case 6: {
      if (!t.empty()) {
        double v = 0.0;
        if (!TryParseNumber(t, v) || !std::isfinite(v)) {
          Reprompt("Requires a number.");
          return;
        }
        Angle = v;
      }
      if (Step == 6) {
        Ask(7);
        return;
      }
      auto undo = NewUndo();
      for (TCADHatch* h : Hatches)
        if (!velmo::SetPredefinedPattern(*h, PatternName, MeasurementOf(canvas), Scale, Angle))
          Message(Format("No pattern file defines %s.", {PatternName}), velmo::clHatchNotice);
      Commit(std::move(undo));
      Done();
      return;
    }

    case 8: {
      if (!t.empty()) {
        const std::string m = match("Yes/No");
        if (m.empty()) {
          Reprompt("Invalid option keyword.");
          return;
        }
        DoubleHatch = m == "Yes";
      }
      auto undo = NewUndo();
      for (TCADHatch* h : Hatches) velmo::MakeUserDefinedPattern(*h, DoubleHatch, Angle, Spacing);
      Commit(std::move(undo));
      Done();
      return;
    }

    case 9: {
      if (!t.empty()) {
        const std::string m = match(kGradientNames);
        if (m.empty()) {
          Reprompt("Invalid option keyword.");
          return;
        }
        Gradient.Name = velmo::AsciiUpper(m);
      }
      Ask(10);
      return;
    }

    case 10: {
      if (!t.empty()) {
        const std::string m = match("One/Two");
        if (m.empty()) {
          Reprompt("Invalid option keyword.");
          return;
        }
        Gradient.SingleColor = m == "One";
      }
      Ask(11);
      return;
    }

    case 11:
    case 12:
      ColorAnswer(Step, t);
      return;

    case 13:
    case 14: {
      if (!t.empty()) {
        double v = 0.0;
        if (!TryParseNumber(t, v) || !std::isfinite(v) || (Step == 13 && (v < 0.0 || v > 1.0))) {
          Reprompt("Invalid value.");
          return;
        }
        (Step == 13 ? Gradient.Tint : Gradient.Angle) = v;
      }
      Ask(Step == 13 ? 14 : 15);
      return;
    }

    case 15: {
      if (!t.empty()) {
        const std::string m = match("Yes/No");
        if (m.empty()) {
          Reprompt("Invalid option keyword.");
          return;
        }
        Gradient.Centered = m == "Yes";
      }
      velmo::ProcessSettings().CurrentGradient = Gradient;
      auto undo = NewUndo();
      for (TCADHatch* h : Hatches) velmo::MakeGradientFill(*h, Gradient);
      Commit(std::move(undo));
      Done();
      return;
    }

    case 16: {
      std::int32_t kind = canvas != nullptr ? std::clamp(canvas->DrawingVars->HPDrawOrder, 0, 4) : 0;
      if (!t.empty()) {
        const std::string m = match(DrawOrderList());
        if (m.empty()) {
          Reprompt("Invalid option keyword.");
          return;
        }
        kind = static_cast<std::int32_t>(std::find(std::begin(kDrawOrderNames), std::end(kDrawOrderNames), m) -
                                         std::begin(kDrawOrderNames));
      }
      ApplyDrawOrder(kind);
      Done();
      return;
    }

    case 17:
    case 22: {
      if (t.empty()) {
        if (Step == 17)
          FinishAddBoundaries();
        else
          Done();
        return;
      }
      if (match("Select objects").empty()) {
        Reprompt("Invalid option keyword.");
        return;
      }
      Ask(Step == 17 ? 18 : 23);
      return;
    }

    case 18: {
      if (!t.empty()) {
        Ask(18);
        return;
      }
      const std::vector<TDrawObject*> objects = velmo::SelectedObjects(canvas);
      AddedCount += velmo::AddObjectsAsLoops(*First(), objects);
      if (canvas != nullptr) {
        canvas->ClearSelection();
        canvas->Invalidate();
      }
      Ask(17);
      return;
    }

    case 19: {
      if (!t.empty()) {
        Ask(19);
        return;
      }
      const std::vector<TDrawObject*> objects = velmo::SelectedObjects(canvas);
      if (canvas != nullptr) canvas->ClearSelection();
      auto undo = NewUndo(true);
      bool hitOuter = false;
      const int removed = velmo::RemoveLoopsOfObjects(*First(), objects, hitOuter);
      if (hitOuter) Message("The outermost boundary cannot be removed.", velmo::clHatchNotice);
      if (removed == 0)
        Message("No boundaries removed.", velmo::clHatchNotice);
      else
        Commit(std::move(undo));
      Done();
      return;
    }

    case 20: {
      const std::string m = t.empty() ? std::string("Polyline") : match("Region/Polyline");
      if (m.empty()) {
        Reprompt("Invalid option keyword.");
        return;
      }
      BoundaryAsRegion = m == "Region";
      Ask(21);
      return;
    }

    case 21: {
      const std::string m = t.empty() ? std::string("No") : match("Yes/No");
      if (m.empty()) {
        Reprompt("Invalid option keyword.");
        return;
      }
      auto undo = NewUndo(true);
      const bool ownGroup = canvas != nullptr && !canvas->UndoGroupOpen();
      const TCommand* before = velmo::NewestUndoRecord(canvas);
      if (ownGroup) canvas->BeginUndoGroup("HATCHEDIT");
      const int added = velmo::RecreateHatchBoundary(canvas, First(), m == "Yes", BoundaryAsRegion);
      if (ownGroup) canvas->EndUndoGroup();
      const TCommand* group = velmo::NewestUndoRecord(canvas);
      if (added > 0)
        velmo::CommitHatchEditUndo(canvas, std::move(undo), ownGroup && group != before ? group : nullptr,
                                   "HATCHEDIT");
      else
        Message("The hatch has no boundary to recreate.", velmo::clHatchNotice);
      Done();
      return;
    }

    case 23: {
      if (!t.empty()) {
        Ask(23);
        return;
      }
      const std::vector<TDrawObject*> objects = velmo::SelectedObjects(canvas);
      if (canvas != nullptr) canvas->ClearSelection();
      auto undo = NewUndo(true);
      if (velmo::SetHatchBoundaryFromObjects(*First(), objects)) {
        First()->Associative = true;
        Commit(std::move(undo));
      } else {
        Message("No closed objects selected.", velmo::clHatchNotice);
      }
      Done();
      return;
    }

    case 24: {
      const std::string m =
          t.empty() ? std::string("Use current origin")
                    : match("Use current origin/Set new origin/Default to boundary extents");
      if (m.empty()) {
        Reprompt("Invalid option keyword.");
        return;
      }
      if (m == "Set new origin") {
        Ask(25);
      } else if (m == "Default to boundary extents") {
        Ask(26);
      } else {
        const TCADDrawingVars* vars = canvas != nullptr ? canvas->DrawingVars.get() : nullptr;
        OriginKind = vars != nullptr ? std::clamp(vars->HPOriginMode, 0, 5) : 0;
        OriginPoint = vars != nullptr ? TPoint3D{vars->HPOriginX, vars->HPOriginY, 0.0} : TPoint3D{};
        ApplyOrigin();
        Done();
      }
      return;
    }

    case 25:
      if (!t.empty()) {
        Reprompt("Requires a point.");
        return;
      }
      Done();
      return;

    case 26: {
      static const char* const kinds[] = {"Bottom left", "bottom Right", "top rIght", "top Left", "Center"};
      const std::string m =
          t.empty() ? std::string("Bottom left") : match("Bottom left/bottom Right/top rIght/top Left/Center");
      if (m.empty()) {
        Reprompt("Invalid option keyword.");
        return;
      }
      OriginKind = static_cast<std::int32_t>(std::find(std::begin(kinds), std::end(kinds), m) - std::begin(kinds)) + 1;
      Ask(27);
      return;
    }

    case 27: {
      const std::string m = t.empty() ? std::string("No") : match("Yes/No");
      if (m.empty()) {
        Reprompt("Invalid option keyword.");
        return;
      }
      if (m == "Yes" && canvas != nullptr) {
        TCADDrawingVars& vars = *canvas->DrawingVars;
        vars.HPOriginMode = OriginKind;
        if (OriginKind == 0) {
          vars.HPOriginX = OriginPoint.X;
          vars.HPOriginY = OriginPoint.Y;
        }
        canvas->Modified();
      }
      ApplyOrigin();
      Done();
      return;
    }

    case 28:
    case 29:
    case 30:
    case 34:
    case 35:
      ColorAnswer(Step, t);
      return;

    case 31: {
      TLayer* layer = nullptr;
      if (!t.empty() && t != "." && canvas != nullptr) layer = canvas->FindLayer(t);
      if (layer == nullptr && canvas != nullptr && (t.empty() || t == "." || !match("Use current").empty()))
        layer = canvas->GetCurrentLayer();
      if (layer == nullptr) {
        Reprompt(Format("Layer \"%s\" not found.", {t}));
        return;
      }
      auto undo = NewUndo();
      for (TCADHatch* h : Hatches) h->SetLayer(layer);
      Commit(std::move(undo));
      Done();
      return;
    }

    case 32: {
      const bool useCurrent = t.empty() || t == "." || !match("Use current").empty();
      double v = 0.0;
      if (!useCurrent && (!TryParseNumber(t, v) || !(v >= 0.0 && v <= 90.0))) {
        Reprompt("Requires a value from 0 to 90.");
        return;
      }
      auto undo = NewUndo();
      for (TCADHatch* h : Hatches) {
        if (useCurrent) {
          h->SetExtra(&TDrawObject::TExtra::FillTranspByLayer, true);
        } else {
          h->SetFillTransparency(static_cast<std::uint8_t>(velmo::RoundHalfEven((100.0 - v) * 255.0 / 100.0)));
        }
        ++h->ModCount;
      }
      Commit(std::move(undo));
      Done();
      return;
    }

    case 33: {
      std::string m;
      if (t.empty()) {
        m = First()->HasAnnoReps() ? "Yes" : "No";
      } else {
        m = match("Yes/No");
        if (m.empty()) {
          Reprompt("Invalid option keyword.");
          return;
        }
      }
      auto undo = NewUndo();
      bool changed = false;
      for (TCADHatch* h : Hatches) changed = velmo::SetEntityAnnotative(canvas, h, m == "Yes") || changed;
      if (changed) Commit(std::move(undo));
      Done();
      return;
    }

    default:
      return;
  }
}

void TCmdLineHatchEditCmd::OptionChosen(const std::string& Option) {
  TCADCanvas* canvas = Canvas();
  if (Option == "Disassociate") {
    auto undo = NewUndo();
    for (TCADHatch* h : Hatches) {
      h->Associative = false;
      h->BoundaryHandles.clear();
    }
    Commit(std::move(undo));
    Done();
  } else if (Option == "Style") {
    Ask(2);
  } else if (Option == "Properties") {
    Ask(3);
  } else if (Option == "DRaw order") {
    Ask(16);
  } else if (Option == "Remove boundaries") {
    Ask(19);
  } else if (Option == "recreate Boundary") {
    Ask(20);
  } else if (Option == "ASsociate") {
    Ask(22);
  } else if (Option == "Origin") {
    Ask(24);
  } else if (Option == "ANnotative") {
    Ask(33);
  } else if (Option == "LAyer") {
    Ask(31);
  } else if (Option == "Transparency") {
    Ask(32);
  } else if (Option == "ADd boundaries") {
    AddedCount = 0;
    AddUndo = NewUndo(true);
    Ask(17);
  } else if (Option == "separate Hatches") {
    const bool ownGroup = canvas != nullptr && !canvas->UndoGroupOpen();
    if (ownGroup) canvas->BeginUndoGroup("HATCHEDIT");
    const int made = velmo::SeparateHatchAreas(canvas, First());
    if (ownGroup) canvas->EndUndoGroup();
    if (made > 0) {
      Message(Format("%d hatch objects created.", {made}), velmo::clHatchNote);
      velmo::RefreshAfterHatchEdit(canvas);
    } else {
      Message("The hatch has only one area.", velmo::clHatchNotice);
    }
    Hatches.clear();  // the hatch left the drawing with the separation
    Done();
  } else if (Option == "hatch COlor") {
    if (std::any_of(Hatches.begin(), Hatches.end(), [](const TCADHatch* H) { return !HasGradient(H); })) {
      Ask(28);
    } else {
      Message("Use the Properties option to change the colors of a gradient.", velmo::clHatchNotice);
      Done();
    }
  }
}

void TCmdLineHatchEditCmd::PatternAnswer(const std::string& T) {
  TCADCanvas* canvas = Canvas();
  const TCADHatch* first = First();
  THatchPatternRegistry* registry = ResourceManager != nullptr ? ResourceManager->HatchRegistry.get() : nullptr;
  if (T == "?") {
    if (registry != nullptr)
      for (const std::string& name : registry->GetPatternNames(MeasurementOf(canvas)))
        Message("  " + name, velmo::clHatchNote);
    Ask(3);
    return;
  }
  std::string choice;
  if (T.empty()) {
    if (HasGradient(first))
      choice = "Gradient";
    else if (first->PatternType == 0)
      choice = "User defined";
    else if (IsSolid(first))
      choice = "Solid";
    PatternName = first->Extra().FillPatternName;
  } else {
    MatchOption(choice, T, "Solid/User defined/Gradient");
    if (choice.empty()) {
      if (!velmo::SameTextAscii(T, first->Extra().FillPatternName) &&
          (registry == nullptr || registry->FindForMeasurement(T, MeasurementOf(canvas)) == nullptr)) {
        Reprompt(Format("Unknown pattern name: %s.", {T}));
        return;
      }
      PatternName = velmo::AsciiUpper(T);
    }
  }
  if (choice == "Solid") {
    auto undo = NewUndo();
    for (TCADHatch* h : Hatches) velmo::MakeSolidFill(*h);
    Commit(std::move(undo));
    Done();
  } else if (choice == "User defined") {
    Angle = first->Extra().FillAngle;
    Spacing = first->PatternType != 0 ? 1.0 : first->Extra().FillScale;
    DoubleHatch = first->HatchDouble;
    Ask(6);
  } else if (choice == "Gradient") {
    if (HasGradient(first))
      velmo::GradientSettingsOfHatch(Gradient, *first);
    else
      Gradient = velmo::ProcessSettings().CurrentGradient;
    Ask(9);
  } else {
    Scale = first->Extra().FillScale;
    Angle = first->Extra().FillAngle;
    Ask(4);
  }
}

// ===========================================================================
// Colours
// ===========================================================================

void TCmdLineHatchEditCmd::ColorAnswer(std::int32_t AStep, const std::string& T) {
  TCADCanvas* canvas = Canvas();
  std::string m;
  std::int32_t colour = kByLayer;
  switch (AStep) {
    case 11:
    case 12:
      MatchOption(m, T, "Truecolor");
      if (!m.empty()) {
        ColorReturnStep = AStep;
        Ask(30);
        return;
      }
      colour = AStep == 11 ? Gradient.Color1 : Gradient.Color2;
      if (!T.empty() && !ParseColorSpec(T, colour)) {
        Reprompt("Invalid color.");
        return;
      }
      ColorChosen(AStep, colour);
      return;
    case 28:
    case 29: {
      const std::string options = AStep == 28 ? "Truecolor/COlorbook/Use current" : "Truecolor/COlorbook/None";
      const std::string fallback = AStep == 28 ? "Use current" : "None";
      m = T.empty() || T == "." ? fallback : std::string();
      if (m.empty()) MatchOption(m, T, options);
      if (m == "Truecolor") {
        ColorReturnStep = AStep;
        Ask(30);
        return;
      }
      if (m == "COlorbook") {
        std::string msg;
        if (!CheckColorBook("", msg)) {
          Reprompt(msg);
          return;
        }
        ColorReturnStep = AStep;
        Ask(34);
        return;
      }
      if (m == "Use current") {
        colour = canvas != nullptr ? canvas->DrawingVars->CurrentColor : kByLayer;
      } else if (m == "None") {
        colour = -1;
      } else if (!ParseColorSpec(T, colour)) {
        std::string msg;
        ParseColorBookColor(msg, T, "Invalid color.");
        Reprompt(msg);
        return;
      }
      if (AStep == 29)
        ApplyHatchColor(true, colour);
      else
        ColorChosen(28, colour);
      return;
    }
    case 30:
      if (T.find(',') == std::string::npos || !ParseColorSpec(T, colour)) {
        Reprompt("Requires three values from 0 to 255, separated by commas.");
        return;
      }
      if (ColorReturnStep == 29)
        ApplyHatchColor(true, colour);
      else
        ColorChosen(ColorReturnStep, colour);
      return;
    case 34: {
      if (T.empty()) {
        Ask(ColorReturnStep);
        return;
      }
      std::string msg;
      if (!CheckColorBook(T, msg)) {
        Reprompt(msg);
        return;
      }
      ColorBookName = T;
      Ask(35);
      return;
    }
    case 35: {
      if (T.empty()) {
        Ask(ColorReturnStep);
        return;
      }
      std::string msg;
      if (!ColorFromColorBook(ColorBookName, T, colour, msg)) {
        Reprompt(msg);
        return;
      }
      if (ColorReturnStep == 29)
        ApplyHatchColor(true, colour);
      else
        ColorChosen(ColorReturnStep, colour);
      return;
    }
    default:
      return;
  }
}

void TCmdLineHatchEditCmd::ColorChosen(std::int32_t AStep, std::int32_t Color) {
  switch (AStep) {
    case 11:
      Gradient.Color1 = Color;
      Ask(Gradient.SingleColor ? 13 : 12);
      return;
    case 12:
      Gradient.Color2 = Color;
      Ask(14);
      return;
    case 28: {
      HatchColorValue = Color;
      const bool patterned = std::any_of(Hatches.begin(), Hatches.end(),
                                         [](const TCADHatch* H) { return !HasGradient(H) && !IsSolid(H); });
      if (patterned)
        Ask(29);
      else
        ApplyHatchColor(false, -1);
      return;
    }
    default:
      return;
  }
}

void TCmdLineHatchEditCmd::ApplyHatchColor(bool SetBackground, std::int32_t Background) {
  auto undo = NewUndo();
  for (TCADHatch* h : Hatches) {
    if (HasGradient(h)) continue;
    h->EditExtra().FillColor = HatchColorValue;
    if (SetBackground && !IsSolid(h)) h->EditExtra().FillBgColor = Background;
    ++h->ModCount;
  }
  Commit(std::move(undo));
  Done();
}

// ===========================================================================
// Draw order and origin
// ===========================================================================

void TCmdLineHatchEditCmd::ApplyDrawOrder(std::int32_t Kind) {
  TCADCanvas* canvas = Canvas();
  if (Kind == 0 || canvas == nullptr) return;
  auto record = std::make_unique<velmo::TDrawOrderUndo>(canvas);
  if (Kind == 1) {
    for (auto it = Hatches.rbegin(); it != Hatches.rend(); ++it) canvas->SendToBack(*it);
  } else if (Kind == 2) {
    for (TCADHatch* h : Hatches) canvas->BringToFront(h);
  } else {
    int without = 0;
    for (TCADHatch* h : Hatches) {
      TDrawObject* target = nullptr;
      int targetIndex = -1;
      for (const std::string& handle : h->BoundaryHandles) {
        TDrawObject* e = canvas->FindObjectByHandle(handle);
        const int index = e != nullptr ? canvas->Objects().IndexOf(e) : -1;
        if (index < 0) continue;
        if (target == nullptr || (Kind == 3 ? index < targetIndex : index > targetIndex)) {
          target = e;
          targetIndex = index;
        }
      }
      if (target == nullptr) {
        ++without;
      } else if (Kind == 3) {
        canvas->MoveBelow(h, target);
      } else {
        canvas->MoveAbove(h, target);
      }
    }
    if (without > 0)
      Message(Format("%d hatch object(s) have no boundary objects; draw order unchanged.", {without}),
              velmo::clHatchNotice);
  }
  record->CaptureAfter();
  if (record->Changed()) canvas->UndoManager->AddExecuted(std::move(record));
  canvas->Invalidate();
}

void TCmdLineHatchEditCmd::ApplyOrigin() {
  auto undo = NewUndo();
  int moved = 0;
  for (TCADHatch* h : Hatches) {
    TPoint3D p = OriginPoint;
    if (OriginKind >= 1 && OriginKind <= 5) velmo::OriginPointOfKind(p, *h, OriginKind);
    if (velmo::SetOriginAtPoint(*h, p)) ++moved;
  }
  if (moved == 0)
    Message("A solid fill or gradient has no pattern origin.", velmo::clHatchNotice);
  else
    Commit(std::move(undo));
}

// ===========================================================================
// Points
// ===========================================================================

void TCmdLineHatchEditCmd::MouseClick(const TPoint3D& P, velmo::TMouseButton Button, velmo::TShiftState, int X,
                                      int Y) {
  if (Button == velmo::mbRight) {
    if (InputMode != imSelection) {
      velmo::CommandSuppressContextMenu(*this);
      TextInput("");
    }
    return;
  }
  if (Button != velmo::mbLeft) return;
  switch (Step) {
    case 0: {
      velmo::CommandSuppressContextMenu(*this);
      TCADHatch* hatch = velmo::PickHatchAt(Canvas(), *this, X, Y);
      if (hatch == nullptr) {
        Message("No hatch object found.", clCmdError);
        Ask(0);
        return;
      }
      Hatches = {hatch};
      StartEditing();
      return;
    }
    case 17:
      AddAreaAtPoint(P);
      return;
    case 22:
      AssociateAtPoint(P);
      return;
    case 25:
      OriginPoint = P;
      OriginKind = 0;
      Ask(27);
      return;
    default:
      return;
  }
}

bool TCmdLineHatchEditCmd::FindArea(const TPoint3D& P, TBoundaryResult& R) {
  if (!Graph) Graph = velmo::CreateViewBoundaryGraph(Canvas());
  Graph->FindBoundary(R, P, static_cast<TIslandMode>(First()->IslandMode));
  return R.Found;
}

void TCmdLineHatchEditCmd::AddAreaAtPoint(const TPoint3D& P) {
  TBoundaryResult r;
  if (FindArea(P, r)) {
    if (velmo::AddAreaToHatch(*First(), r.Outer, r.Islands) == 1)
      Message("This area is already in the hatch.", velmo::clHatchNotice);
    else
      ++AddedCount;
  } else {
    Message("No closed boundary found around this point.", clCmdError);
  }
  if (TCADCanvas* canvas = Canvas()) canvas->Invalidate();
  Ask(17);
}

void TCmdLineHatchEditCmd::AssociateAtPoint(const TPoint3D& P) {
  TBoundaryResult r;
  if (!FindArea(P, r)) {
    Message("No closed boundary found around this point.", clCmdError);
    Ask(22);
    return;
  }
  auto undo = NewUndo(true);
  velmo::SetHatchBoundaryFromArea(*First(), r);
  Commit(std::move(undo));
  Done();
}

void TCmdLineHatchEditCmd::FinishAddBoundaries() {
  if (AddUndo) {
    if (AddedCount > 0) Commit(std::move(AddUndo));
    AddUndo.reset();
  }
  Done();
}

// ===========================================================================
// The dialog
// ===========================================================================

void TCmdLineHatchEditCmd::EditInDialog() {
  TCADCanvas* canvas = Canvas();
  const auto& run = velmo::HatchDialogHooks().RunHatchDialog;
  if (!run) {
    Message("HATCHEDIT: dialog not available", velmo::clHatchNotice);
    Done();
    return;
  }
  TCADHatch* first = First();
  velmo::TLastHatchSettings& remembered = velmo::ProcessSettings().LastHatchSettings;
  const velmo::TLastHatchSettings saved = remembered;
  velmo::TLastHatchSettings shown = saved;
  shown.PatternName = first->Extra().FillPatternName;
  shown.Scale = first->Extra().FillScale;
  shown.Angle = first->Extra().FillAngle;
  shown.Color = first->Extra().FillColor;
  shown.IslandMode = first->IslandMode;
  shown.Associative = first->Associative;
  shown.PatternType = first->PatternType;
  shown.Annotative = first->HasAnnoReps();
  shown.DrawOrder = 2;
  const bool annotativeBefore = shown.Annotative;
  remembered = shown;
  velmo::TLastHatchSettings chosen;
  std::int32_t action = velmo::hdaNone;
  try {
    velmo::THatchDialogModel dialog(MeasurementOf(canvas));
    run(dialog);
    action = dialog.Action;
    if (action == velmo::hdaApply || action == velmo::hdaOK) dialog.GetSettings(chosen);
  } catch (...) {
    remembered = saved;
    throw;
  }
  remembered = saved;
  if (action == velmo::hdaApply || action == velmo::hdaOK) {
    auto undo = NewUndo();
    for (TCADHatch* h : Hatches) {
      if (!HasGradient(h) || !velmo::SameTextAscii(chosen.PatternName, "SOLID")) {
        if (velmo::SameTextAscii(chosen.PatternName, "SOLID"))
          velmo::MakeSolidFill(*h);
        else if (!chosen.PatternName.empty())
          velmo::SetPredefinedPattern(*h, chosen.PatternName, MeasurementOf(canvas), chosen.Scale, chosen.Angle);
        h->EditExtra().FillColor = chosen.Color;
      }
      h->IslandMode = chosen.IslandMode;
      h->Style = chosen.IslandMode;
      h->Associative = chosen.Associative;
      if (chosen.Annotative != annotativeBefore) velmo::SetEntityAnnotative(canvas, h, chosen.Annotative);
      ++h->ModCount;
    }
    undo->CaptureAfter();
    auto order = std::make_unique<velmo::TDrawOrderUndo>(canvas);
    if (chosen.DrawOrder == 0) {
      for (auto it = Hatches.rbegin(); it != Hatches.rend(); ++it) canvas->SendToBack(*it);
    } else if (chosen.DrawOrder == 1) {
      for (TCADHatch* h : Hatches) canvas->BringToFront(h);
    }
    order->CaptureAfter();
    auto group = std::make_unique<TCompositeCommand>("HATCHEDIT");
    group->Add(std::move(undo));
    if (order->Changed()) group->Add(std::move(order));
    canvas->UndoManager->AddExecuted(std::move(group));
    velmo::RefreshAfterHatchEdit(canvas);
  } else if (action != velmo::hdaNone) {
    Message("To change the boundary use -HATCHEDIT ADd boundaries / Remove boundaries.", velmo::clHatchNotice);
  }
  Done();
}
