#include "commands/view/CmdViewOrient.h"

#include <cmath>
#include <numbers>

#include "canvas/CADCanvas.h"
#include "commands/view/ViewAngles.h"
#include "core/NumberText.h"
#include "core/ProcessSettings.h"
#include "core/TextUtils.h"

namespace velmo {

std::function<void(TCADCanvas* Canvas, int Page)> UcsIconDialogProc;
std::function<void(const std::vector<TDrawObject*>& Entities, TCADCanvas* Canvas)> ObjectViewerProc;

}  // namespace velmo

namespace {

constexpr TColor kOrange = 24768;
constexpr double kRadToDeg = 180.0 / std::numbers::pi;
constexpr const char* kInvalidOption = "Invalid option keyword.";

std::string Trimmed(const std::string& Text) { return velmo::Trim(Text); }

}  // namespace

// ===========================================================================
// UCSICON
// ===========================================================================

void TUcsIconCmd::OptionPrompt() {
  InputMode = imText;
  const TCADCanvas* canvas = Canvas();
  const std::string state = (canvas == nullptr || canvas->UCSIconVisible) ? "ON" : "OFF";
  SetPrompt(AllGiven ? "Enter an option [ON/OFF/Noorigin/ORigin/Selectable/Properties] <" + state + ">:"
                     : "Enter an option [ON/OFF/All/Noorigin/ORigin/Selectable/Properties] <" + state + ">:");
}

void TUcsIconCmd::SelectablePrompt() {
  InputMode = imText;
  SelectableAsked = true;
  SetPrompt(!velmo::ProcessSettings().UcsSelectMode ? "Allow selection of UCS icon [Yes/No] <No>:"
                                                        : "Allow selection of UCS icon [Yes/No] <Yes>:");
}

void TUcsIconCmd::Execute(const std::string& Args) {
  AllGiven = false;
  SelectableAsked = false;
  if (!Trimmed(Args).empty()) {
    TextInput(Args);
    return;
  }
  OptionPrompt();
}

void TUcsIconCmd::TextInput(const std::string& Text) {
  const std::string answer = Trimmed(Text);
  TCADCanvas* canvas = Canvas();
  if (SelectableAsked) {
    if (!answer.empty()) {
      std::string match;
      MatchOption(match, answer, "Yes/No");
      if (match.empty()) {
        SelectablePrompt();
        return;
      }
      velmo::ProcessSettings().UcsSelectMode = match == "Yes";
    }
    if (canvas != nullptr) canvas->Invalidate();
    Finish();
    return;
  }
  if (answer.empty()) {
    Finish();
    return;
  }
  std::string match;
  MatchOption(match, answer, "ON/OFF/All/Noorigin/ORigin/Selectable/Properties");
  if (match == "ON" || match == "OFF") {
    if (canvas != nullptr) {
      canvas->SetUCSIconVisible(match == "ON");
      canvas->Invalidate();
    }
    Finish();
  } else if (match == "All" && !AllGiven) {
    AllGiven = true;
    OptionPrompt();
  } else if (match == "Noorigin" || match == "ORigin") {
    if (canvas != nullptr) {
      canvas->SetUCSIconAtOrigin(match == "ORigin");
      canvas->Invalidate();
    }
    Finish();
  } else if (match == "Selectable") {
    SelectablePrompt();
  } else if (match == "Properties") {
    if (velmo::UcsIconDialogProc)
      velmo::UcsIconDialogProc(canvas, 0);
    else
      Message("The UCS Icon dialog is not available.", kOrange);
    if (canvas != nullptr) canvas->Invalidate();
    Finish();
  } else {
    Message(kInvalidOption, clCmdError);
    OptionPrompt();
  }
}

// ===========================================================================
// 3DORBIT and OBJVIEW
// ===========================================================================

void TOrbitCmd::Execute(const std::string& /*Args*/) {
  if (TCADCanvas* canvas = Canvas()) {
    canvas->CurrentTool = dtOrbit;
    canvas->Invalidate();
  }
  FinishKeepPrompt();
}

void TObjViewCmd::Execute(const std::string& /*Args*/) {
  TCADCanvas* canvas = Canvas();
  if (canvas == nullptr || canvas->GetSelection().Count() == 0) {
    SetPrompt("Select objects to view, then run OBJVIEW.");
    FinishKeepPrompt();
    return;
  }
  if (velmo::ObjectViewerProc) {
    std::vector<TDrawObject*> entities(canvas->GetSelection().Items().begin(), canvas->GetSelection().Items().end());
    velmo::ObjectViewerProc(entities, canvas);
  } else {
    Message("3D Object Viewer not available (viewer unit not linked).", clCmdError);
  }
  FinishKeepPrompt();
}

// ===========================================================================
// VPOINT
// ===========================================================================

void TVPointCmd::Execute(const std::string& Args) {
  if (!Trimmed(Args).empty()) {
    TextInput(Args);
    return;
  }
  InputMode = imText;
  SetPrompt("Enter view [TOP/FRONT/BACK/RIGHT/LEFT/SW/SE/NW/NE]:");
}

void TVPointCmd::TextInput(const std::string& Text) {
  struct TPreset {
    const char* Name;
    double A;
    double E;
  };
  static constexpr TPreset kPresets[] = {{"TOP", 0, 90},    {"FRONT", 0, 0},  {"RIGHT", 90, 0},
                                         {"BACK", 180, 0},  {"LEFT", 270, 0}, {"SW", 225, 30},
                                         {"SE", 315, 30},   {"NW", 135, 30},  {"NE", 45, 30}};
  const std::string answer = velmo::AsciiUpper(Trimmed(Text));
  TCADCanvas* canvas = Canvas();
  bool found = false;
  for (const TPreset& p : kPresets) {
    if (answer != p.Name) continue;
    velmo::SetViewAngles(canvas, p.A, p.E);
    found = true;
    break;
  }
  if (!found) Message("Invalid view. Use TOP/FRONT/BACK/RIGHT/LEFT/SW/SE/NW/NE.", clCmdError);
  velmo::ApplyOrthographicUcsByName(canvas, answer);
  Finish();
}

// ===========================================================================
// -VPOINT
// ===========================================================================

void TDashVPointCmd::CurrentAngles(double& XY, double& FromXY) const {
  const TPoint3D d = velmo::CurrentViewDirection(Canvas());
  const double l = std::hypot(d.X, d.Y);
  if (l <= 1e-12) {
    XY = 270.0;
  } else {
    XY = std::atan2(d.Y, d.X) * kRadToDeg;
    if (XY < 0.0) XY += 360.0;
  }
  FromXY = std::atan2(d.Z, l) * kRadToDeg;
}

void TDashVPointCmd::StepPrompt() {
  InputMode = imText;
  double xy = 0.0, fromXY = 0.0;
  CurrentAngles(xy, fromXY);
  switch (Step) {
    case 0:
      SetPrompt("Specify a view point or [Rotate] <display compass and tripod>:");
      break;
    case 1:
      SetPrompt("Enter angle in XY plane from X axis <" + velmo::FormatFloat("0", xy) + ">:");
      break;
    default:
      SetPrompt("Enter angle from XY plane <" + velmo::FormatFloat("0", fromXY) + ">:");
      break;
  }
}

void TDashVPointCmd::Execute(const std::string& Args) {
  const TPoint3D d = velmo::CurrentViewDirection(Canvas());
  Message("Current view direction: VIEWDIR=" + velmo::FormatFloat("0.0000", d.X) + "," +
              velmo::FormatFloat("0.0000", d.Y) + "," + velmo::FormatFloat("0.0000", d.Z),
          clCmdDefaultColor);
  Step = 0;
  if (!Trimmed(Args).empty()) {
    TextInput(Args);
    return;
  }
  StepPrompt();
}

void TDashVPointCmd::Apply(double A, double E) {
  E = std::clamp(E, -90.0, 90.0);
  if (E > 89.999999999) {
    velmo::SetViewAngles(Canvas(), 0.0, 90.0);
  } else {
    const double a = A + 90.0;
    velmo::SetViewAngles(Canvas(), a - 360.0 * std::floor(a / 360.0), E);
  }
  Message("Regenerating model.", clCmdDefaultColor);
  Finish();
}

void TDashVPointCmd::TextInput(const std::string& Text) {
  const std::string answer = Trimmed(Text);
  double xy = 0.0, fromXY = 0.0;
  CurrentAngles(xy, fromXY);
  if (Step == 0) {
    if (answer.empty()) {
      Message("VELMO has no compass and axis tripod; type a view point x,y,z or R.", kOrange);
      StepPrompt();
      return;
    }
    std::string match;
    MatchOption(match, answer, "Rotate");
    if (match == "Rotate") {
      Step = 1;
      StepPrompt();
      return;
    }
    std::vector<std::string> parts;
    std::string part;
    for (char c : answer) {
      if (c == ',') {
        parts.push_back(part);
        part.clear();
      } else {
        part += c;
      }
    }
    parts.push_back(part);
    double v[3] = {0.0, 0.0, 0.0};
    bool ok = parts.size() == 2 || parts.size() == 3;
    for (std::size_t i = 0; ok && i < parts.size(); ++i) ok = TryParseNumber(parts[i], v[i]);
    if (!ok) {
      Message("Point or option keyword required.", clCmdError);
      StepPrompt();
      return;
    }
    const double l = std::hypot(v[0], v[1]);
    if (l < 1e-12 && std::abs(v[2]) < 1e-12) {
      Message("Invalid view point: 0,0,0 gives no direction.", clCmdError);
      StepPrompt();
      return;
    }
    const double a = l < 1e-12 ? 270.0 : std::atan2(v[1], v[0]) * kRadToDeg;
    Apply(a, std::atan2(v[2], l) * kRadToDeg);
    return;
  }
  double value = Step == 1 ? xy : fromXY;
  if (!answer.empty() && !TryParseNumber(answer, value)) {
    Message("Requires valid numeric angle or second point.", clCmdError);
    StepPrompt();
    return;
  }
  if (Step == 1) {
    XYAngle = value;
    Step = 2;
    StepPrompt();
    return;
  }
  Apply(XYAngle, value);
}

// ===========================================================================
// VIEWTWIST
// ===========================================================================

std::string TViewTwistCmd::CurrentDefault() const {
  const TCADCanvas* canvas = Canvas();
  return velmo::FormatFloat("0.##", canvas != nullptr ? canvas->ViewTwist * kRadToDeg : 0.0);
}

bool TViewTwistCmd::TryApply(const std::string& Text) {
  double degrees = 0.0;
  if (!velmo::TryStrToFloat(Trimmed(Text), degrees) || !std::isfinite(degrees)) return false;
  if (TCADCanvas* canvas = Canvas()) {
    canvas->SetViewTwist(degrees * std::numbers::pi / 180.0);
    canvas->Invalidate();
  }
  Finish();
  return true;
}

void TViewTwistCmd::Execute(const std::string& Args) {
  InputMode = imText;
  if (Trimmed(Args).empty()) {
    SetPrompt("Enter twist angle in degrees <" + CurrentDefault() + ">:");
    return;
  }
  if (!TryApply(Args)) SetPrompt("Invalid angle. Enter twist angle in degrees <" + CurrentDefault() + ">:");
}

void TViewTwistCmd::TextInput(const std::string& Text) {
  if (Trimmed(Text).empty()) {
    Finish();
    return;
  }
  if (!TryApply(Text)) SetPrompt("Invalid angle. Enter twist angle in degrees:");
}

// ===========================================================================
// ALIGNVIEW
// ===========================================================================

void TAlignViewCmd::Execute(const std::string& /*Args*/) {
  HasFirst = false;
  InputMode = imPoint;
  SetPointPrompt("First point:", false);
}

void TAlignViewCmd::MouseClick(const TPoint3D& P, velmo::TMouseButton Button, velmo::TShiftState /*Shift*/,
                               int /*X*/, int /*Y*/) {
  if (Button != velmo::mbLeft) return;
  if (!HasFirst) {
    FirstPoint = P;
    HasFirst = true;
    SetPointPrompt("Second point:", false);
    return;
  }
  if (TCADCanvas* canvas = Canvas()) {
    canvas->SetViewTwist(-std::atan2(P.Y - FirstPoint.Y, P.X - FirstPoint.X));
    canvas->Invalidate();
  }
  Finish();
}

// ===========================================================================
// ZOOMOBJECT
// ===========================================================================

void TZoomObjectCmd::Execute(const std::string& /*Args*/) {
  InputMode = imPoint;
  SetPointPrompt("Select object:", false);
}

void TZoomObjectCmd::MouseClick(const TPoint3D& /*P*/, velmo::TMouseButton Button, velmo::TShiftState /*Shift*/,
                                int X, int Y) {
  if (Button != velmo::mbLeft) return;
  TCADCanvas* canvas = Canvas();
  TDrawObject* hit = canvas != nullptr ? canvas->PickObjectAt(TPoint{X, Y}, 10) : nullptr;
  if (hit == nullptr) {
    SetPointPrompt("No object at point. Select object:", false);
    return;
  }
  canvas->ZoomToObject(hit);
  Finish();
}
