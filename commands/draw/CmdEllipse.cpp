#include "commands/draw/CmdEllipse.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "canvas/CADCanvas.h"
#include "canvas/CanvasAccess.h"
#include "commands/draw/DrawCommands.h"
#include "core/CivilDatabase.h"
#include "entities/CADEllipse.h"

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kTwoPi = 2.0 * std::numbers::pi;

double Wrap2Pi(double A) { return A - std::floor(A / kTwoPi) * kTwoPi; }

}  // namespace

void TEllipseCmd::Execute(const std::string& /*Args*/) {
  StartRubberBand(dtPolyline);
  SetState(0);
}

std::string TEllipseCmd::StateOptions() const {
  switch (State) {
    case 0:
      return ArcMode ? "Center" : "Arc/Center";
    case 4:
      return "Rotation";
    case 6:
      return "Parameter";
    case 7:
      return "Angle";
    case 8:
      return "Parameter/Included angle";
    case 9:
      return "Angle/Included angle";
    default:
      return {};
  }
}

void TEllipseCmd::SetState(std::int32_t S) {
  State = S;
  const auto withOptions = [this](const std::string& Base) { return Base + " or [" + StateOptions() + "]:"; };
  switch (S) {
    case 0:
      Ask(withOptions(ArcMode ? "Specify axis endpoint of elliptical arc" : "Specify axis endpoint of ellipse"),
          TAsk::Point);
      break;
    case 1:
      Ask(ArcMode ? "Specify center of elliptical arc:" : "Specify center of ellipse:", TAsk::Point);
      break;
    case 2:
      Ask("Specify other endpoint of axis:", TAsk::PointDirectDistance);
      break;
    case 3:
      Ask("Specify endpoint of axis:", TAsk::PointDirectDistance);
      break;
    case 4:
      Ask(withOptions("Specify distance to other axis"), TAsk::PointOrNumber);
      break;
    case 5:
      Ask("Specify rotation around major axis:", TAsk::PointOrNumber);
      break;
    case 6:
      Ask(withOptions("Specify start angle"), TAsk::PointOrNumber);
      break;
    case 7:
      Ask(withOptions("Specify start parameter"), TAsk::PointOrNumber);
      break;
    case 8:
      Ask(withOptions("Specify end angle"), TAsk::PointOrNumber);
      break;
    case 9:
      Ask(withOptions("Specify end parameter"), TAsk::PointOrNumber);
      break;
    default: {
      int units = velmo::DrawingAUnits(Canvas());
      if (units == 4) units = 0;  // surveyor's units show the angle as decimal degrees
      const std::string half = FormatAngle(units, velmo::DrawingAUprec(Canvas()), 0, kPi, 0.0);
      Ask("Specify included angle for arc <" + half + ">:", TAsk::PointOrNumber);
      break;
    }
  }
}

void TEllipseCmd::Mark(const TPoint3D& P) { velmo::ShowCommandAnchor(*this, &P); }

double TEllipseCmd::ParamOfAngle(double Theta) const {
  return std::atan2(FirstRadius * std::sin(Theta), SecondRadius * std::cos(Theta));
}

double TEllipseCmd::EndOfPoint(const TPoint3D& P) const {
  const double theta = Angle2D(Center, P) - AxisAngle;
  const bool asParam = State == 9 || (State == 10 && ParamMode);
  return asParam ? theta : ParamOfAngle(theta);
}

void TEllipseCmd::PointGiven(const TPoint3D& P, bool /*Typed*/, velmo::TShiftState /*Shift*/, int /*X*/, int /*Y*/) {
  switch (State) {
    case 0:
      FirstAxisEnd = P;
      Mark(P);
      SetState(2);
      return;
    case 1:
      Center = P;
      Mark(P);
      SetState(3);
      return;
    case 2: {
      const double d = Distance2D(FirstAxisEnd, P);
      if (d < 1e-9) {
        Reprompt("Invalid point.");
        return;
      }
      Center = TPoint3D{(FirstAxisEnd.X + P.X) / 2.0, (FirstAxisEnd.Y + P.Y) / 2.0, FirstAxisEnd.Z};
      FirstRadius = d / 2.0;
      AxisAngle = Angle2D(Center, FirstAxisEnd);
      Mark(Center);
      SetState(4);
      return;
    }
    case 3: {
      const double d = Distance2D(Center, P);
      if (d < 1e-9) {
        Reprompt("Invalid point.");
        return;
      }
      FirstRadius = d;
      AxisAngle = Angle2D(Center, P);
      SetState(4);
      return;
    }
    case 4:
      SetSecondRadius(Distance2D(Center, P));
      return;
    default:
      break;
  }
  if (Distance2D(Center, P) < 1e-9) {
    Reprompt("Invalid point.");
    return;
  }
  if (State == 5)
    RotationInput(Angle2D(Center, P));
  else if (State == 10)
    CreateArc(StartParam, EndOfPoint(P));
  else
    AngleInput(Angle2D(Center, P) - AxisAngle);
}

void TEllipseCmd::SetSecondRadius(double R) {
  if (R < 1e-9) {
    Reprompt("Value must be positive and nonzero.");
    return;
  }
  SecondRadius = R;
  if (ArcMode)
    SetState(6);
  else
    CreateEllipse(0.0, 0.0);
}

void TEllipseCmd::RotationInput(double Alpha) {
  const double c = std::fabs(std::cos(Alpha));
  if (c < 0.0104718) {
    Reprompt("*Invalid*");
    return;
  }
  SetSecondRadius(FirstRadius * c);
}

void TEllipseCmd::AngleInput(double X) {
  switch (State) {
    case 6:
      ParamMode = false;
      StartValue = X;
      StartParam = ParamOfAngle(X);
      SetState(8);
      return;
    case 7:
      ParamMode = true;
      StartValue = X;
      StartParam = X;
      SetState(9);
      return;
    case 8:
      CreateArc(StartParam, ParamOfAngle(X));
      return;
    case 9:
      CreateArc(StartParam, X);
      return;
    default: {
      const double e = ParamMode ? StartParam + X : ParamOfAngle(StartValue + X);
      if (X < 0.0)
        CreateArc(e, StartParam);
      else
        CreateArc(StartParam, e);
      return;
    }
  }
}

void TEllipseCmd::CreateArc(double A, double B) {
  double s = Wrap2Pi(B - A);
  s = std::min(s, kTwoPi - s);
  if (s < 1e-9) {
    Reprompt("*Invalid*");
    return;
  }
  CreateEllipse(A, B);
}

std::unique_ptr<TCADEllipse> TEllipseCmd::BuildEllipse(double RY, double A, double B) const {
  auto ellipse = std::make_unique<TCADEllipse>(Canvas(), Center, FirstRadius, RY, AxisAngle * 180.0 / kPi);
  ellipse->SetArcAngles(A, B);
  return ellipse;
}

void TEllipseCmd::CreateEllipse(double A, double B) {
  std::unique_ptr<TCADEllipse> ellipse =
      ArcMode ? BuildEllipse(SecondRadius, Wrap2Pi(A), Wrap2Pi(B)) : BuildEllipse(SecondRadius, 0.0, 0.0);
  AddNewEntity(Canvas(), std::move(ellipse));
  EndCommand();
}

TDrawObject* TEllipseCmd::PreviewAt(const TPoint3D& Cursor) {
  double ry = 0.0;
  if (State == 4)
    ry = Distance2D(Center, Cursor);
  else if (State == 5)
    ry = std::fabs(std::cos(Angle2D(Center, Cursor))) * FirstRadius;
  else if (State >= 6 && State <= 10)
    ry = SecondRadius;
  else
    return nullptr;
  if (ry < 1e-9) return nullptr;
  if (State <= 7) return ShowPreview(BuildEllipse(ry, 0.0, 0.0));
  return ShowPreview(BuildEllipse(ry, Wrap2Pi(StartParam), Wrap2Pi(EndOfPoint(Cursor))));
}

bool TEllipseCmd::ParseAngleText(const std::string& Text, double& Angle) const {
  return velmo::ParsePlainAngle(Canvas(), Text, Angle);
}

void TEllipseCmd::KeywordInput(const std::string& Option) {
  if (Option == "Arc") {
    ArcMode = true;
    SetState(0);
  } else if (Option == "Center") {
    SetState(1);
  } else if (Option == "Rotation") {
    SetState(5);
  } else if (Option == "Parameter") {
    SetState(State == 6 ? 7 : 9);
  } else if (Option == "Angle") {
    SetState(State == 7 ? 6 : 8);
  } else if (Option == "Included angle") {
    SetState(10);
  }
}

void TEllipseCmd::ValueInput(const std::string& Text) {
  double v = 0.0;
  switch (State) {
    case 0:
    case 1:
      Reprompt("Point or option keyword required.");
      return;
    case 2:
    case 3:
      Reprompt("Invalid point.");
      return;
    case 4:
      if (TryParseNumber(Text, v))
        SetSecondRadius(v);
      else
        Reprompt("Requires numeric distance or second point, or option keyword.");
      return;
    case 5:
      if (ParseAngleText(Text, v))
        RotationInput(v);
      else
        Reprompt("Requires valid numeric angle or point.");
      return;
    default:
      if (ParseAngleText(Text, v))
        AngleInput(v);
      else
        Reprompt("Requires valid numeric angle, second point, or option keyword.");
      return;
  }
}

void TEllipseCmd::EnterInput() {
  if (State == 10)
    AngleInput(kPi);
  else
    EndCommand();
}

void TEllipseCmd::Ending() { velmo::ShowCommandAnchor(*this, nullptr); }
