#include "commands/settings/CmdDrawingSettings.h"

#include <cmath>

#include "canvas/CADCanvas.h"
#include "commands/settings/CmdSetVar.h"
#include "commands/sysvars/CADSystemVars.h"
#include "commands/utility/CmdProps.h"
#include "core/NumberText.h"
#include "core/TextUtils.h"
#include "entities/CADDrawingVars.h"
#include "render/GeometryStyle.h"

namespace velmo {

std::string FormatFixed4(double Value) { return FormatFloat("0.0000", Value); }

}  // namespace velmo

namespace {

constexpr TColor kOrange = 24768;
constexpr const char* kInvalidOption = "Invalid option keyword.";
constexpr std::int32_t kStandardLineweights[24] = {0,  5,  9,  13, 15, 18,  20,  25,  30,  35,  40,  50,
                                                   53, 60, 70, 80, 90, 100, 106, 120, 140, 158, 200, 211};

std::string Trimmed(const std::string& Text) { return velmo::Trim(Text); }

}  // namespace

// ===========================================================================
// LTSCALE
// ===========================================================================

void TLtScaleCmd::Ask() {
  InputMode = imText;
  const TCADCanvas* canvas = Canvas();
  SetPrompt("Enter new linetype scale factor <" +
            velmo::FormatFixed4(canvas != nullptr ? canvas->DrawingVars->LtScale : 1.0) + ">:");
}

void TLtScaleCmd::Execute(const std::string& Args) {
  if (!Trimmed(Args).empty()) {
    TextInput(Args);
    return;
  }
  Ask();
}

void TLtScaleCmd::TextInput(const std::string& Text) {
  const std::string answer = Trimmed(Text);
  if (answer.empty()) {
    Finish();
    return;
  }
  double value = 0.0;
  if (!TryParseNumber(answer, value) || !(value > 0.0) || !std::isfinite(value)) {
    Message("Value must be positive and nonzero.", clCmdError);
    Ask();
    return;
  }
  TCADCanvas* canvas = Canvas();
  if (canvas != nullptr) {
    if (value != canvas->DrawingVars->LtScale) {
      canvas->DrawingVars->SetLtScale(value);
      canvas->Modified();
    }
    canvas->RegenOrQueue();
    Message(canvas->DrawingVars->RegenMode != 0 ? "Regenerating model." : "Regen queued.", clCmdDefaultColor);
  }
  Finish();
}

// ===========================================================================
// COLOR and -COLOR
// ===========================================================================

void TColorCmd::Ask() {
  InputMode = imText;
  const TCADCanvas* canvas = Canvas();
  if (TrueColorEntry)
    SetPrompt("Red,Green,Blue:");
  else if (ColorBookStep == 1)
    SetPrompt("Enter Color Book name:");
  else if (ColorBookStep == 2)
    SetPrompt("Enter color name:");
  else
    SetPrompt("Enter default object color [Truecolor/COlorbook] <" +
              ColorToText(canvas != nullptr ? canvas->DrawingVars->CurrentColor : 0x1000000) + ">:");
  // Book and colour names may hold blanks.
  FreeTextPrompt = ColorBookStep != 0;
}

void TColorCmd::Execute(const std::string& Args) {
  if (!Trimmed(Args).empty()) {
    TextInput(Args);
    return;
  }
  Ask();
}

void TColorCmd::TakeColor(const std::string& Text) {
  std::int32_t color = 0;
  if (ParseColorSpec(Text, color)) {
    if (TCADCanvas* canvas = Canvas()) canvas->DrawingVars->SetCurrentColor(color);
    Finish();
    return;
  }
  std::string msg;
  ParseColorBookColor(msg, Text,
                      "A color is BYLAYER, a name (red, yellow, green, cyan, blue, magenta, white), a number from 1 "
                      "to 255, or red,green,blue.");
  Message(msg, clCmdError);
  Ask();
}

void TColorCmd::TextInput(const std::string& Text) {
  const std::string answer = Trimmed(Text);
  if (answer.empty()) {
    if (TrueColorEntry || ColorBookStep != 0) {
      TrueColorEntry = false;
      ColorBookStep = 0;
      Ask();
      return;
    }
    Finish();
    return;
  }
  std::string msg;
  if (ColorBookStep == 1) {
    if (CheckColorBook(answer, msg)) {
      ColorBookName = answer;
      ColorBookStep = 2;
    } else {
      Message(msg, clCmdError);
    }
    Ask();
    return;
  }
  if (ColorBookStep == 2) {
    std::int32_t color = 0;
    if (ColorFromColorBook(ColorBookName, answer, color, msg)) {
      if (TCADCanvas* canvas = Canvas()) canvas->DrawingVars->SetCurrentColor(color);
      Finish();
      return;
    }
    Message(msg, clCmdError);
    Ask();
    return;
  }
  if (TrueColorEntry) {
    TakeColor(answer);
    return;
  }
  std::string match;
  MatchOption(match, answer, "Truecolor/COlorbook");
  if (match == "Truecolor") {
    TrueColorEntry = true;
    Ask();
    return;
  }
  if (match == "COlorbook") {
    if (CheckColorBook("", msg))
      ColorBookStep = 1;
    else
      Message(msg, kOrange);
    Ask();
    return;
  }
  if (velmo::SameTextAscii(answer, "BYBLOCK")) {
    Message("Velmo objects have no ByBlock color.", kOrange);
    Ask();
    return;
  }
  TakeColor(answer);
}

// ===========================================================================
// LWEIGHT and -LWEIGHT
// ===========================================================================

void TLWeightCmd::Ask() {
  InputMode = imText;
  SetPrompt("Enter default lineweight for new objects or [?]:");
}

void TLWeightCmd::Execute(const std::string& Args) {
  const TCADCanvas* canvas = Canvas();
  Message("Current lineweight: " + LineweightToStr(canvas != nullptr ? canvas->DrawingVars->CurrentLineWidth : -1),
          clCmdDefaultColor);
  if (!Trimmed(Args).empty()) {
    TextInput(Args);
    return;
  }
  Ask();
}

void TLWeightCmd::TextInput(const std::string& Text) {
  const std::string answer = Trimmed(Text);
  if (answer.empty()) {
    Finish();
    return;
  }
  if (answer == "?") {
    Message("ByLayer  ByBlock  Default", clCmdDefaultColor);
    std::string line;
    for (std::int32_t lw : kStandardLineweights) line += (line.empty() ? "" : "  ") + LineweightToStr(lw);
    Message(line, clCmdDefaultColor);
    Ask();
    return;
  }
  std::int32_t lw = 0;
  if (!StrToLineweight(answer, lw)) {
    Message("A lineweight is ByLayer, ByBlock, Default or a value in millimetres from 0 to 2.11.", clCmdError);
    Ask();
    return;
  }
  if (TCADCanvas* canvas = Canvas()) canvas->DrawingVars->SetCurrentLineWidth(lw);
  Finish();
}

// ===========================================================================
// PTYPE
// ===========================================================================

void TPTypeCmd::Ask() {
  InputMode = imText;
  std::string prompt;
  SysVarPrompt(prompt, *Context->SystemVars, PointVarStep == 0 ? "PDMODE" : "PDSIZE");
  SetPrompt(prompt);
}

void TPTypeCmd::Execute(const std::string& /*Args*/) {
  if (Context == nullptr || Context->SystemVars == nullptr) {
    Message("PTYPE is not available here.", clCmdError);
    Finish();
    return;
  }
  const TCADSystemVars& vars = *Context->SystemVars;
  Message(velmo::Format("Current point modes:  PDMODE=%s  PDSIZE=%s",
                        {vars.FormatValue(vars.FindVar("PDMODE")), vars.FormatValue(vars.FindVar("PDSIZE"))}),
          clCmdDefaultColor);
  PointVarStep = 0;
  Ask();
}

void TPTypeCmd::TextInput(const std::string& Text) {
  const std::string answer = Trimmed(Text);
  if (!answer.empty()) {
    std::string msg;
    if (!Context->SystemVars->SetFromText(PointVarStep == 0 ? "PDMODE" : "PDSIZE", answer, msg)) {
      Message(msg, clCmdError);
      Ask();
      return;
    }
  }
  if (PointVarStep == 0) {
    PointVarStep = 1;
    Ask();
    return;
  }
  if (TCADCanvas* canvas = Canvas()) canvas->Invalidate();
  Finish();
}

// ===========================================================================
// FILL, QTEXT and REGENAUTO
// ===========================================================================

void TSysVarSwitchCmd::Ask() {
  InputMode = imText;
  SetPrompt(Context->SystemVars->GetValue(VariableName()) != 0 ? "Enter mode [ON/OFF] <ON>:"
                                                                : "Enter mode [ON/OFF] <OFF>:");
}

void TSysVarSwitchCmd::Execute(const std::string& Args) {
  if (Context == nullptr || Context->SystemVars == nullptr ||
      (NeedsCanvas() && Context->SystemVars->Canvas == nullptr)) {
    Message(std::string(CommandName()) + " is not available here.", clCmdError);
    Finish();
    return;
  }
  if (!Trimmed(Args).empty()) {
    TextInput(Args);
    return;
  }
  Ask();
}

void TSysVarSwitchCmd::TextInput(const std::string& Text) {
  const std::string answer = Trimmed(Text);
  if (answer.empty()) {
    Finish();
    return;
  }
  std::string match;
  MatchOption(match, answer, "ON/OFF");
  if (match.empty()) {
    Message(kInvalidOption, clCmdError);
    Ask();
    return;
  }
  Context->SystemVars->SetValue(VariableName(), match == "ON" ? 1 : 0);
  if (RepaintAfterChange()) Context->SystemVars->Repaint();
  Finish();
}

// ===========================================================================
// DRAGMODE
// ===========================================================================

void TDragModeCmd::Ask() {
  static constexpr const char* kNames[] = {"OFF", "ON", "Auto"};
  const long value = std::lround(Context->SystemVars->GetValue("DRAGMODE"));
  InputMode = imText;
  SetPrompt(std::string("Enter new value [ON/OFF/Auto] <") + kNames[value >= 0 && value <= 2 ? value : 2] + ">:");
}

void TDragModeCmd::Execute(const std::string& Args) {
  if (Context == nullptr || Context->SystemVars == nullptr) {
    Message("DRAGMODE is not available here.", clCmdError);
    Finish();
    return;
  }
  if (!Trimmed(Args).empty()) {
    TextInput(Args);
    return;
  }
  Ask();
}

void TDragModeCmd::TextInput(const std::string& Text) {
  const std::string answer = Trimmed(Text);
  if (answer.empty()) {
    Finish();
    return;
  }
  std::string match;
  MatchOption(match, answer, "ON/OFF/Auto");
  if (match.empty()) {
    Message(kInvalidOption, clCmdError);
    Ask();
    return;
  }
  Context->SystemVars->SetValue("DRAGMODE", match == "OFF" ? 0 : match == "ON" ? 1 : 2);
  Finish();
}

// ===========================================================================
// ELEV
// ===========================================================================

bool TElevCmd::AcceptsTokenStream() { return true; }

void TElevCmd::Ask() {
  InputMode = imText;
  const TCADCanvas* canvas = Canvas();
  if (!ThicknessStep)
    SetPrompt("Specify new default elevation <" + FormatLength(canvas != nullptr ? canvas->DrawingVars->Elevation : 0) +
              ">:");
  else
    SetPrompt("Specify new default thickness <" + FormatLength(canvas != nullptr ? canvas->DrawingVars->Thickness : 0) +
              ">:");
}

void TElevCmd::Execute(const std::string& /*Args*/) {
  ThicknessStep = false;
  Ask();
}

void TElevCmd::TextInput(const std::string& Text) {
  const std::string answer = Trimmed(Text);
  if (!answer.empty()) {
    double value = 0.0;
    if (!TryParseNumber(answer, value) || !std::isfinite(value)) {
      Message("Requires numeric distance or two points.", clCmdError);
      Ask();
      return;
    }
    if (TCADCanvas* canvas = Canvas()) {
      (ThicknessStep ? canvas->DrawingVars->Thickness : canvas->DrawingVars->Elevation) = value;
      canvas->Modified();
    }
  }
  if (ThicknessStep) {
    Finish();
    return;
  }
  ThicknessStep = true;
  Ask();
}

// ===========================================================================
// BASE
// ===========================================================================

bool TBaseCmd::AcceptsTokenStream() { return true; }

void TBaseCmd::Ask() {
  const TCADCanvas* canvas = Canvas();
  const TPoint3D p = canvas != nullptr ? canvas->DrawingVars->InsBase : TPoint3D{};
  InputMode = imPoint;
  SetPointPrompt("Enter base point <" + FormatLength(p.X) + "," + FormatLength(p.Y) + "," + FormatLength(p.Z) + ">:",
                 false);
}

void TBaseCmd::Execute(const std::string& /*Args*/) { Ask(); }

void TBaseCmd::PointInput(const TPoint3D& P, bool /*Typed*/, velmo::TShiftState /*Shift*/, int /*X*/, int /*Y*/) {
  if (TCADCanvas* canvas = Canvas()) {
    canvas->DrawingVars->InsBase = P;
    canvas->Modified();
  }
  Finish();
}

void TBaseCmd::TextInput(const std::string& Text) {
  if (Trimmed(Text).empty()) {
    Finish();
    return;
  }
  Message("Invalid point.", clCmdError);
  Ask();
}
