#include "commands/settings/CmdSettings.h"

#include <array>
#include <vector>

#include "canvas/CADCanvas.h"
#include "commands/framework/CADCommandRegistry.h"
#include "core/CADDraftingVars.h"
#include "core/NumberText.h"
#include "core/TextUtils.h"
#include "entities/CADDrawingVars.h"

namespace velmo {

std::function<bool(TCADCanvas* Canvas, TCADSystemVars* SysVars, int Page)> ShowDraftingSettingsHook;

namespace {

constexpr const char* kInvalidOption = "Invalid option keyword.";

TDraftingSettings Settings(const TCADCanvas* Canvas) {
  TDraftingSettings s;
  if (Canvas != nullptr) Canvas->DrawingVars->GetDraftingSettings(s);
  return s;
}

void Store(TCADCanvas* Canvas, const TDraftingSettings& S) {
  if (Canvas == nullptr) return;
  Canvas->DrawingVars->SetDraftingSettings(S);
  Canvas->Invalidate();
}

std::string Trimmed(const std::string& Text) { return Trim(Text); }

}  // namespace

void SetSnapSpacing(TCADCommand& Command, double X, double Y) {
  TDraftingSettings s = Settings(Command.Canvas());
  s.snapUnitX = X;
  s.snapUnitY = Y;
  Store(Command.Canvas(), s);
}

void SetSnapStyleAndType(TCADCommand& Command, std::int32_t Style, std::int32_t SnapType) {
  TDraftingSettings s = Settings(Command.Canvas());
  if (Style >= 0) s.snapStyl = Style;
  if (SnapType >= 0) s.snapType = SnapType;
  Store(Command.Canvas(), s);
}

void SetIsoDrafting(TCADCanvas* Canvas, std::int32_t Style, std::int32_t Plane) {
  TDraftingSettings s = Settings(Canvas);
  if (Style >= 0) s.snapStyl = Style;
  if (Plane >= 0) s.snapIsoPair = Plane;
  Store(Canvas, s);
}

std::int32_t CurrentIsoPlane(const TCADCanvas* Canvas) {
  const std::int32_t p = Settings(Canvas).snapIsoPair;
  return p >= 0 && p <= 2 ? p : 0;
}

}  // namespace velmo

using velmo::Trimmed;

// ===========================================================================
// ORTHO
// ===========================================================================

void TOrthoCmd::Ask() {
  InputMode = imText;
  const TCADCanvas* canvas = Canvas();
  SetPrompt(canvas != nullptr && canvas->OrthoMode ? "Enter mode [ON/OFF] <ON>:" : "Enter mode [ON/OFF] <OFF>:");
}

void TOrthoCmd::Execute(const std::string& Args) {
  if (!Trimmed(Args).empty()) {
    TextInput(Args);
    return;
  }
  Ask();
}

void TOrthoCmd::TextInput(const std::string& Text) {
  if (Trimmed(Text).empty()) {
    Finish();
    return;
  }
  std::string option;
  MatchOption(option, Text, "ON/OFF");
  if (option.empty()) {
    Message(velmo::kInvalidOption, clCmdError);
    Ask();
    return;
  }
  if (TCADCanvas* canvas = Canvas()) canvas->SetOrthoMode(option == "ON");
  Finish();
}

// ===========================================================================
// SNAP
// ===========================================================================

void TSnapCmd::Ask(std::int32_t Step) {
  SnapStep = Step;
  InputMode = imText;
  const TDraftingSettings s = velmo::Settings(Canvas());
  const std::string x = FormatLength(s.snapUnitX), y = FormatLength(s.snapUnitY);
  switch (Step) {
    case 0:
      SetPrompt("Specify snap spacing or [ON/OFF/Aspect/Legacy/Style/Type] <" + x + ">:");
      break;
    case 1:
      SetPrompt("Specify horizontal spacing <" + x + ">:");
      break;
    case 2:
      SetPrompt("Specify vertical spacing <" + y + ">:");
      break;
    case 3:
      SetPrompt(s.snapStyl == 1 ? "Enter snap grid style [Standard/Isometric] <I>:"
                                : "Enter snap grid style [Standard/Isometric] <S>:");
      break;
    case 4:
      SetPrompt("Specify snap spacing or [Aspect] <" + x + ">:");
      break;
    case 5:
      SetPrompt("Specify vertical spacing <" + y + ">:");
      break;
    default:
      SetPrompt(s.snapType == 1 ? "Enter snap type [Polar/Grid] <Polar>:" : "Enter snap type [Polar/Grid] <Grid>:");
      break;
  }
}

void TSnapCmd::Execute(const std::string& Args) {
  SnapStep = 0;
  if (Trimmed(Args).empty()) {
    Ask(0);
    return;
  }
  std::vector<std::string> tokens;
  ParseCommandTokens(tokens, Args);
  Ask(0);
  for (const std::string& token : tokens) {
    if (Finished) break;
    Answer(token);
  }
}

void TSnapCmd::TextInput(const std::string& Text) { Answer(Text); }

void TSnapCmd::Answer(const std::string& Text) {
  const std::string t = Trimmed(Text);
  double number = 0.0;
  const bool isNumber = !t.empty() && TryParseNumber(t, number);
  if (isNumber && number <= 0.0) {
    Message("Value must be positive and nonzero.", clCmdError);
    Ask(SnapStep);
    return;
  }
  const TDraftingSettings s = velmo::Settings(Canvas());
  TCADCanvas* canvas = Canvas();
  std::string option;
  switch (SnapStep) {
    case 0:
      if (t.empty()) {
        Finish();
      } else if (isNumber) {
        velmo::SetSnapSpacing(*this, number, number);
        if (canvas != nullptr) canvas->SetSnapMode(true);
        Finish();
      } else {
        MatchOption(option, t, "ON/OFF/Aspect/Legacy/Style/Type");
        if (option == "ON" || option == "OFF") {
          if (canvas != nullptr) canvas->SetSnapMode(option == "ON");
          Finish();
        } else if (option == "Aspect") {
          Ask(1);
        } else if (option == "Style") {
          Ask(3);
        } else if (option == "Type") {
          Ask(6);
        } else if (option == "Legacy") {
          Message("SNAP Legacy is not available in Velmo: the cursor snaps only while a point is asked for.",
                  clCmdNoDialog);
          Ask(0);
        } else {
          Message(velmo::kInvalidOption, clCmdError);
          Ask(0);
        }
      }
      return;
    case 1:
      if (!t.empty() && !isNumber) {
        Message("Requires a positive spacing.", clCmdError);
        Ask(1);
        return;
      }
      PendingSpacingX = t.empty() ? s.snapUnitX : number;
      Ask(2);
      return;
    case 2:
      if (!t.empty() && !isNumber) {
        Message("Requires a positive spacing.", clCmdError);
        Ask(2);
        return;
      }
      velmo::SetSnapSpacing(*this, PendingSpacingX, t.empty() ? s.snapUnitY : number);
      Finish();
      return;
    case 3:
      if (t.empty()) {
        option = s.snapStyl == 1 ? "Isometric" : "Standard";
      } else {
        MatchOption(option, t, "Standard/Isometric");
      }
      if (option.empty()) {
        Message(velmo::kInvalidOption, clCmdError);
        Ask(3);
        return;
      }
      velmo::SetSnapStyleAndType(*this, option == "Isometric" ? 1 : 0, -1);
      Ask(option == "Isometric" ? 5 : 4);
      return;
    case 4:
      if (t.empty()) {
        Finish();
      } else if (isNumber) {
        velmo::SetSnapSpacing(*this, number, number);
        Finish();
      } else {
        MatchOption(option, t, "Aspect");
        if (option == "Aspect") {
          Ask(1);
        } else {
          Message(velmo::kInvalidOption, clCmdError);
          Ask(4);
        }
      }
      return;
    case 5:
      if (t.empty()) {
        Finish();
      } else if (isNumber) {
        velmo::SetSnapSpacing(*this, number, number);
        Finish();
      } else {
        Message("Requires a positive spacing.", clCmdError);
        Ask(5);
      }
      return;
    default:
      if (t.empty()) {
        Finish();
        return;
      }
      MatchOption(option, t, "Polar/Grid");
      if (option.empty()) {
        Message(velmo::kInvalidOption, clCmdError);
        Ask(6);
        return;
      }
      velmo::SetSnapStyleAndType(*this, -1, option == "Polar" ? 1 : 0);
      Finish();
      return;
  }
}

// ===========================================================================
// GRIDTEXT, GRID, GRIDMAJOR
// ===========================================================================

void TGridTextCmd::Execute(const std::string& /*Args*/) {
  if (TCADCanvas* canvas = Canvas()) {
    canvas->SetGridText(!canvas->GridText);
    canvas->Invalidate();
    Message(canvas->GridText ? "Grid text ON" : "Grid text OFF", canvas->GridText ? clCmdSuccess : 0);
  }
  Finish();
}

bool TGridCmd::Switch(const std::string& Word) {
  const std::string w = velmo::AsciiUpper(Trimmed(Word));
  if (w != "ON" && w != "OFF") return false;
  if (TCADCanvas* canvas = Canvas()) {
    canvas->SetGridVisible(w == "ON");
    canvas->Invalidate();
  }
  Message(w == "ON" ? "Grid ON" : "Grid OFF", w == "ON" ? clCmdSuccess : 0);
  Finish();
  return true;
}

void TGridCmd::Ask() {
  InputMode = imText;
  const TCADCanvas* canvas = Canvas();
  SetPrompt("Grid spacing or ON/OFF <" + FormatLength(canvas != nullptr ? canvas->GridSize : 10.0) + ">:");
}

void TGridCmd::Execute(const std::string& Args) {
  if (Switch(Args)) return;
  if (!Trimmed(Args).empty()) {
    TextInput(Args);
    return;
  }
  Ask();
}

void TGridCmd::TextInput(const std::string& Text) {
  if (Switch(Text)) return;
  double spacing = 0.0;
  if (!velmo::TryStrToFloat(Trimmed(Text), spacing) || !(spacing > 0.0)) {
    Message("Invalid input. Enter a positive number, ON, or OFF.", clCmdError);
    Ask();
    return;
  }
  if (TCADCanvas* canvas = Canvas()) {
    canvas->SetGridSize(spacing);
    canvas->SetGridVisible(true);
    canvas->Invalidate();
    Message("Grid spacing set to " + FormatLength(canvas->GridSize), clCmdSuccess);
  }
  Finish();
}

void TGridMajorCmd::Execute(const std::string& /*Args*/) {
  InputMode = imText;
  const TCADCanvas* canvas = Canvas();
  SetPrompt(velmo::Format("Enter major grid line interval <%d>:", {canvas != nullptr ? canvas->GridMajor : 5}));
}

void TGridMajorCmd::TextInput(const std::string& Text) {
  int value = 0;
  if (velmo::TryStrToInt(Trimmed(Text), value) && value > 0) {
    if (TCADCanvas* canvas = Canvas()) {
      canvas->SetGridMajor(value);
      canvas->Invalidate();
    }
    Message(velmo::Format("Grid major set to %d", {value}), clCmdSuccess);
  } else {
    Message("Invalid. Enter a positive integer.", clCmdError);
  }
  Finish();
}

// ===========================================================================
// ISOPLANE, ISODRAFT
// ===========================================================================

void TIsoPlaneCmd::Ask() {
  InputMode = imText;
  SetPrompt("Enter isometric plane setting [Left/Top/Right] <" +
            IsoPlaneName((velmo::CurrentIsoPlane(Canvas()) + 1) % 3) + ">:");
}

void TIsoPlaneCmd::Execute(const std::string& Args) {
  Message("Current isometric plane is: " + IsoPlaneName(velmo::CurrentIsoPlane(Canvas())), clCmdDefaultColor);
  if (!Trimmed(Args).empty()) {
    TextInput(Args);
    return;
  }
  Ask();
}

void TIsoPlaneCmd::TextInput(const std::string& Text) {
  std::int32_t plane = (velmo::CurrentIsoPlane(Canvas()) + 1) % 3;
  if (!Trimmed(Text).empty()) {
    std::string option;
    MatchOption(option, Text, "Left/Top/Right");
    if (option.empty()) {
      Message(velmo::kInvalidOption, clCmdError);
      Ask();
      return;
    }
    plane = option == "Left" ? 0 : option == "Top" ? 1 : 2;
  }
  velmo::SetIsoDrafting(Canvas(), -1, plane);
  Message("Current isometric plane is: " + IsoPlaneName(plane), clCmdDefaultColor);
  Finish();
}

void TIsoDraftCmd::Ask() {
  InputMode = imText;
  const TCADCanvas* canvas = Canvas();
  const std::string current = velmo::Settings(canvas).snapStyl == 1
                                  ? "isoplane" + IsoPlaneName(velmo::CurrentIsoPlane(canvas))
                                  : std::string("Orthographic");
  SetPrompt("Enter isometric drafting option [Orthographic/isoplaneLeft/isoplaneTop/isoplaneRight] <" + current +
            ">:");
}

void TIsoDraftCmd::Execute(const std::string& Args) {
  if (!Trimmed(Args).empty()) {
    TextInput(Args);
    return;
  }
  Ask();
}

void TIsoDraftCmd::TextInput(const std::string& Text) {
  if (Trimmed(Text).empty()) {
    Finish();
    return;
  }
  std::string option;
  MatchOption(option, Text, "Orthographic/isoplaneLeft/isoplaneTop/isoplaneRight");
  if (option.empty()) {
    MatchOption(option, Text, "Left/Top/Right");
    if (!option.empty()) option = "isoplane" + option;
  }
  if (option == "Orthographic") {
    velmo::SetIsoDrafting(Canvas(), 0, -1);
  } else if (option == "isoplaneLeft" || option == "isoplaneTop" || option == "isoplaneRight") {
    velmo::SetIsoDrafting(Canvas(), 1, option == "isoplaneLeft" ? 0 : option == "isoplaneTop" ? 1 : 2);
  } else {
    Message(velmo::kInvalidOption, clCmdError);
    Ask();
    return;
  }
  Finish();
}

// ===========================================================================
// DSETTINGS, OSNAP, -OSNAP, APERTURE, GRIPSIZE
// ===========================================================================

void TDSettingsCmd::Execute(const std::string& /*Args*/) {
  if (velmo::ShowDraftingSettingsHook)
    velmo::ShowDraftingSettingsHook(Canvas(), Context != nullptr ? Context->SystemVars : nullptr, InitialTab());
  else
    Message("The Drafting Settings dialog is not available here.", clCmdNoDialog);
  Finish();
}

namespace {

struct TOsnapModeRow {
  const char* Option;
  const char* Short;
};

// By OSMODE bit 0..13.
constexpr std::array<TOsnapModeRow, 14> kOsnapModes = {{{"ENDpoint", "End"},
                                                        {"MIDpoint", "Mid"},
                                                        {"CENter", "Cen"},
                                                        {"NODe", "Nod"},
                                                        {"QUAdrant", "Qua"},
                                                        {"INTersection", "Int"},
                                                        {"INSertion", "Ins"},
                                                        {"PERpendicular", "Per"},
                                                        {"TANgent", "Tan"},
                                                        {"NEArest", "Nea"},
                                                        {"GCEnter", "Gce"},
                                                        {"APParent", "App"},
                                                        {"EXTension", "Ext"},
                                                        {"PARallel", "Par"}}};

}  // namespace

void TDashOsnapCmd::Execute(const std::string& /*Args*/) {
  const TCADCanvas* canvas = Canvas();
  const std::int32_t mask = canvas != nullptr ? OsnapTypesToOSMODE(canvas->OsnapTypes, canvas->OsnapEnabled) : 0;
  std::string list;
  if ((mask & velmo::OsnapOffBit) == 0)
    for (std::size_t bit = 0; bit < kOsnapModes.size(); ++bit)
      if ((mask & (1 << bit)) != 0) list += (list.empty() ? "" : ",") + std::string(kOsnapModes[bit].Short);
  Message("Current osnap modes: " + (list.empty() ? std::string("None") : list), 0);
  InputMode = imText;
  SetPrompt("Enter list of object snap modes:");
}

void TDashOsnapCmd::TextInput(const std::string& Text) {
  if (Trimmed(Text).empty()) {
    Finish();
    return;
  }
  std::int32_t mask = 0;
  std::string piece;
  std::vector<std::string> pieces;
  for (char c : Text + ",") {
    if (c == ',' || c == ' ' || c == '\t') {
      if (!piece.empty()) pieces.push_back(piece);
      piece.clear();
    } else {
      piece += c;
    }
  }
  for (const std::string& p : pieces) {
    std::string option;
    MatchOption(option, p, "NONe");
    if (!option.empty() || velmo::SameTextAscii(p, "OFF")) {
      mask = 0;
      continue;
    }
    bool matched = false;
    for (std::size_t bit = 0; bit < kOsnapModes.size() && !matched; ++bit) {
      MatchOption(option, p, kOsnapModes[bit].Option);
      if (!option.empty()) {
        mask |= 1 << bit;
        matched = true;
      }
    }
    if (!matched) {
      Message("Invalid object snap modifier \"" + p + "\".", clCmdError);
      SetPrompt("Enter list of object snap modes:");
      return;
    }
  }
  TOsnapTypes types;
  bool on = true;
  OSMODEToOsnapTypes(mask, types, on);
  if (TCADCanvas* canvas = Canvas()) {
    canvas->OsnapTypes = types;
    canvas->OsnapEnabled = on;
    canvas->Invalidate();
  }
  Finish();
}

void TApertureCmd::Ask() {
  InputMode = imText;
  const TCADCanvas* canvas = Canvas();
  SetPrompt(velmo::Format("Object snap target height (1-50 pixels) <%d>:", {canvas != nullptr ? canvas->OsnapAperture : 15}));
}

void TApertureCmd::Execute(const std::string& Args) {
  if (!Trimmed(Args).empty()) {
    TextInput(Args);
    return;
  }
  Ask();
}

void TApertureCmd::TextInput(const std::string& Text) {
  const std::string t = Trimmed(Text);
  if (t.empty()) {
    Finish();
    return;
  }
  int value = 0;
  if (!velmo::TryStrToInt(t, value) || value < 1 || value > 50) {
    Message("Value must be between 1 and 50.", clCmdError);
    Ask();
    return;
  }
  if (TCADCanvas* canvas = Canvas()) canvas->OsnapAperture = value;
  Finish();
}

void TGripSizeCmd::Execute(const std::string& /*Args*/) {
  InputMode = imText;
  const TCADCanvas* canvas = Canvas();
  SetPrompt(velmo::Format("Enter grip size (1-20) <%d>:", {canvas != nullptr ? canvas->GripSize : 5}));
}

void TGripSizeCmd::TextInput(const std::string& Text) {
  int value = 0;
  if (velmo::TryStrToInt(Trimmed(Text), value) && value >= 1 && value <= 20) {
    if (TCADCanvas* canvas = Canvas()) {
      canvas->GripSize = value;
      canvas->Invalidate();
    }
    Message(velmo::Format("Grip size set to %d", {value}), clCmdSuccess);
  } else {
    Message("Invalid. Enter 1-20.", clCmdError);
  }
  Finish();
}
