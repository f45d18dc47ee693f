#include "commands/draw/CmdCurveCalculator.h"

#include <cmath>
#include <numbers>

#include "commands/draw/CivilGeometry.h"
#include "commands/draw/CivilReportFormat.h"
#include "commands/draw/DrawSupport.h"
#include "entities/CADArc.h"
#include "entities/CurveSampling.h"

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kDeg = 180.0 / std::numbers::pi;

}  // namespace

std::string TCurveCalculatorCmd::AngleFormat() const { return CivilAngleFormatOf(Canvas()); }

std::string TCurveCalculatorCmd::UnitName() const { return CivilAngleUnitName(AngleFormat()); }

void TCurveCalculatorCmd::Execute(const std::string& /*Args*/) { SetState(0); }

std::string TCurveCalculatorCmd::GetOptions() const {
  switch (State) {
    case 0:
      return "Radius/Delta/Select arc";
    case 1:
      return "Arc degree/Chord degree";
    case 3:
      return "Tangent/Chord/Delta/Length/External/Mid-ordinate";
    case 6:
      return "Tangent/External/Degree/Chord/Length/Mid-ordinate/Radius";
    case 8:
      return "Arc/Chord";
    default:
      return {};
  }
}

void TCurveCalculatorCmd::SetState(std::int32_t S) {
  State = S;
  switch (S) {
    case 0:
      Ask("Enter fixed property [Radius/Delta/Select arc] <Radius>:", TAsk::Text);
      break;
    case 1:
      Ask("Specify radius or [Arc degree/Chord degree]:", TAsk::Text);
      break;
    case 2:
      Ask(std::string(ChordDegree ? "Specify degree of curve, chord definition ("
                                  : "Specify degree of curve, arc definition (") +
              UnitName() + "):",
          TAsk::Text);
      break;
    case 3:
      Ask("Select entry [Tangent/Chord/Delta/Length/External/Mid-ordinate] <Delta>:", TAsk::Text);
      break;
    case 4:
      Ask(CurveEntryPrompt(RadiusEntryKind, UnitName()), TAsk::Text);
      break;
    case 5:
      Ask("Specify delta angle (" + UnitName() + "):", TAsk::Text);
      break;
    case 6:
      Ask("Select entry [Tangent/External/Degree/Chord/Length/Mid-ordinate/Radius] <Radius>:", TAsk::Text);
      break;
    case 7:
      Ask(TwoTangentEntryPrompt(DeltaEntryKind), TAsk::Text);
      break;
    case 8:
      Ask(ChordDegree ? "Enter degree of curve (Chord), or [Arc]:" : "Enter degree of curve (Arc), or [Chord]:",
          TAsk::Text);
      break;
    default:
      Ask("Select arc:", TAsk::Point);
      break;
  }
}

void TCurveCalculatorCmd::EnterInput() {
  switch (State) {
    case 0:
      KeywordInput("Radius");
      return;
    case 3:
      KeywordInput("Delta");
      return;
    case 6:
      KeywordInput("Radius");
      return;
    default:
      EndCommand();
      return;
  }
}

void TCurveCalculatorCmd::KeywordInput(const std::string& Option) {
  switch (State) {
    case 0:
      SetState(Option == "Radius" ? 1 : Option == "Delta" ? 5 : 9);
      return;
    case 1:
      ChordDegree = Option == "Chord degree";
      SetState(2);
      return;
    case 3:
      CurveEntryKind(Option, RadiusEntryKind);
      SetState(4);
      return;
    case 6:
      if (Option == "Degree") {
        ChordDegree = false;
        SetState(8);
        return;
      }
      TwoTangentEntryKind(Option, DeltaEntryKind);
      SetState(7);
      return;
    case 8:
      ChordDegree = Option == "Chord";
      SetState(8);
      return;
    default:
      return;
  }
}

void TCurveCalculatorCmd::ValueInput(const std::string& Text) {
  double v = 0.0;
  switch (State) {
    case 0:
    case 3:
    case 6:
      Reprompt("Invalid option keyword.");
      return;
    case 1:
      if (TryParseNumber(Text, v) && v > 0.0) {
        FixedRadius = v;
        SetState(3);
      } else {
        Reprompt("Requires a positive radius or option keyword.");
      }
      return;
    case 2:
      if (ParseCivilAngle(AngleFormat(), Text, v) && v > 0.0 && DegreeToRadius(ChordDegree, v) > 0.0) {
        FixedRadius = DegreeToRadius(ChordDegree, v);
        SetState(3);
      } else {
        Reprompt("Requires a degree of curve (" + UnitName() + ").");
      }
      return;
    case 4: {
      const bool ok = RadiusEntryKind == 2 ? ParseCivilAngle(AngleFormat(), Text, v) : TryParseNumber(Text, v);
      double delta = 0.0;
      if (ok && v > 0.0 && DeltaFromEntry(RadiusEntryKind, v, FixedRadius, delta))
        Report(FixedRadius, delta);
      else
        Reprompt("The value does not fit a curve of this radius.");
      return;
    }
    case 5:
      if (ParseCivilAngle(AngleFormat(), Text, v) && v > 0.0 && v < 360.0) {
        FixedDelta = v * kPi / 180.0;
        SetState(6);
      } else {
        Reprompt("Requires a delta angle (" + UnitName() + ") between 0 and 360.");
      }
      return;
    case 7: {
      double r = 0.0;
      if (TryParseNumber(Text, v) && v > 0.0)
        r = DeltaEntryKind == 0 ? v : RadiusFromEntry(DeltaEntryKind, v, FixedDelta);
      if (r > 1e-12)
        Report(r, FixedDelta);
      else
        Reprompt("The value does not make a curve of this delta.");
      return;
    }
    case 8:
      if (ParseCivilAngle(AngleFormat(), Text, v) && v > 0.0 && DegreeToRadius(ChordDegree, v) > 0.0)
        Report(DegreeToRadius(ChordDegree, v), FixedDelta);
      else
        Reprompt("Requires a degree of curve (" + UnitName() + ").");
      return;
    default:
      Reprompt("Requires an arc.");
      return;
  }
}

void TCurveCalculatorCmd::PointGiven(const TPoint3D& /*P*/, bool /*Typed*/, velmo::TShiftState /*Shift*/, int X,
                                     int Y) {
  if (State != 9) return;
  const auto* arc = dynamic_cast<const TCADArc*>(velmo::PickCommandObject(*this, X, Y, [](const TDrawObject* E) {
    const auto* a = dynamic_cast<const TCADArc*>(E);
    return a != nullptr && a->PointCount() >= 3;
  }));
  if (arc == nullptr) {
    Reprompt("No arc found at that point.");
    return;
  }
  bool ccw = true;
  const double sweep =
      ArcSweepThroughPoints(arc->GetPoint(0), arc->GetPoint(1), arc->GetPoint(2), arc->GetCenter(), ccw);
  Report(arc->GetRadius(), sweep);
}

void TCurveCalculatorCmd::Report(double R, double Delta) {
  const double half = Delta / 2.0;
  const bool finite = std::fabs(std::cos(half)) > 1e-12;
  Message("Radius: " + FormatLength(R), 0);
  Message("Delta angle: " + FormatDms(Delta * kDeg), 0);
  Message("Degree of curve (arc): " + FormatDms(18000.0 / (kPi * R)), 0);
  if (R >= 50.0) Message("Degree of curve (chord): " + FormatDms(2.0 * std::asin(50.0 / R) * kDeg), 0);
  if (finite) Message("Tangent: " + FormatLength(R * std::tan(half)), 0);
  Message("Length: " + FormatLength(R * Delta), 0);
  Message("Chord: " + FormatLength(2.0 * R * std::sin(half)), 0);
  if (finite) Message("External: " + FormatLength(R * (1.0 / std::cos(half) - 1.0)), 0);
  Message("Mid-ordinate: " + FormatLength(R * (1.0 - std::cos(half))), 0);
  EndCommand();
}
