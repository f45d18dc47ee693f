#include "commands/query/CmdMeasureGeom.h"

#include <cmath>
#include <numbers>

#include "canvas/CADCanvas.h"
#include "canvas/CanvasAccess.h"
#include "commands/query/CmdQuery.h"
#include "core/CivilDatabase.h"
#include "core/NumberText.h"
#include "core/ProcessSettings.h"
#include "core/TextUtils.h"
#include "entities/CADArc.h"
#include "entities/CADCircle.h"
#include "entities/CADLine.h"

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kTwoPi = 2.0 * std::numbers::pi;
constexpr TColor clNormal = 0;
constexpr TColor clQuick = 42495;  // orange

constexpr const char* kMainOptions = "Distance/Radius/Angle/ARea/Volume/Quick/Mode/eXit";
constexpr const char* kPathOptions = "Arc/Length/Undo/Total";
constexpr const char* kArcOptions = "Angle/CEnter/CLose/Direction/Line/Radius/Second pt/Undo";

struct TMeasurePhantomHook {
  TMeasureGeomCmd* Owner;
  void operator()(TCADCanvas* /*Sender*/, TCADRenderContext& RC, const TViewportParams& View) const {
    Owner->PaintQuickOverlay(RC, View);
  }
};

velmo::TQueryDefaults& Defaults() { return velmo::ProcessSettings().QueryDefaults; }

double Chord2D(const TPoint3D& A, const TPoint3D& B) { return std::hypot(B.X - A.X, B.Y - A.Y); }

// The bulge of the arc from S to E leaving S in direction T; False when
// there is none (a zero chord, or the end straight behind the start).
bool TangentArcBulge(const TPoint3D& S, const TPoint3D& E, double T, double& Bulge) {
  if (Chord2D(S, E) <= 1e-12) return false;
  double d = std::atan2(E.Y - S.Y, E.X - S.X) - T;
  d -= std::nearbyint(d / kTwoPi) * kTwoPi;
  if (std::fabs(d) >= kPi - 1e-9) return false;
  Bulge = std::tan(d / 2.0);
  return true;
}

bool IsNumberText(const std::string& Text, double& V) { return TryParseNumber(Text, V); }

}  // namespace

// ===========================================================================
// Life cycle
// ===========================================================================

TMeasureGeomCmd::~TMeasureGeomCmd() { StopQuickMode(); }

void TMeasureGeomCmd::Execute(const std::string& /*Args*/) {
  HasResult = false;
  AddSubMode = 0;
  RunningTotal = 0.0;
  PointCount = 0;
  ArcMode = false;
  SetState(Defaults().MeasureQuickDefault ? 15 : 0);
}

void TMeasureGeomCmd::Cancel() {
  StopQuickMode();
  Message("*Cancel*", clCmdError);
  Finish();
}

bool TMeasureGeomCmd::IsOwnKeyword(const std::string& Text) {
  const std::string options = StateOptions();
  if (options.empty()) return false;
  std::string option;
  MatchOption(option, Text, options);
  return !option.empty();
}

// ===========================================================================
// Prompts
// ===========================================================================

std::string TMeasureGeomCmd::ModePrefix() const {
  if (AddSubMode == 1) return "(ADD mode) ";
  if (AddSubMode == 2) return "(SUBTRACT mode) ";
  return "";
}

std::string TMeasureGeomCmd::AreaOptions() const {
  const std::string w = VolumeMode ? "volume" : "area";
  if (AddSubMode == 1) return "Object/Subtract " + w + "/eXit";
  if (AddSubMode == 2) return "Object/Add " + w + "/eXit";
  return "Object/Add " + w + "/Subtract " + w + "/eXit";
}

std::string TMeasureGeomCmd::StateOptions() const {
  switch (State) {
    case 0:
    case 15: return kMainOptions;
    case 2: return "Multiple points";
    case 3:
    case 12: return ArcMode ? kArcOptions : kPathOptions;
    case 11: return AreaOptions();
    case 16: return "Quick/Last";
    default: return "";
  }
}

bool TMeasureGeomCmd::WaitsForPick() const { return State == 4 || State == 5 || State == 7 || State == 13; }

void TMeasureGeomCmd::SetState(std::int32_t S) {
  State = S;
  if (S != 15) StopQuickMode();
  if (S == 3 || S == 12) {
    PathState = S;
    ArcStep = 0;
  }
  ShowPrompt();
}

void TMeasureGeomCmd::ShowPrompt() {
  const std::string prefix = ModePrefix();
  auto text = [this](const std::string& Msg) {
    InputMode = imText;
    SetPrompt(Msg);
  };
  auto point = [this](const std::string& Msg, bool DD) { SetPointPrompt(Msg, DD); };
  auto pick = [this](const std::string& Msg) {
    InputMode = imSelection;
    SetPrompt(Msg);
  };
  if ((State == 3 || State == 12) && ArcMode) {
    point(prefix + "Specify endpoint of arc or [" + kArcOptions + "]:", true);
    return;
  }
  switch (State) {
    case 0:
      text(std::string("Enter an option [") + kMainOptions + "] <" +
           (HasResult ? std::string("eXit") : Defaults().LastMeasureOption) + ">:");
      break;
    case 1: point("Specify first point:", false); break;
    case 2: point("Specify second point or [Multiple points]:", true); break;
    case 3: point("Specify next point or [Arc/Length/Undo/Total] <Total>:", true); break;
    case 4: pick("Select arc or circle:"); break;
    case 5: pick("Select arc, circle, line, or <Specify vertex>:"); break;
    case 6: point("Specify angle endpoint:", false); break;
    case 7: pick("Select second line:"); break;
    case 8: point("Specify angle vertex:", false); break;
    case 9: point("Specify first angle endpoint:", false); break;
    case 10: point("Specify second angle endpoint:", false); break;
    case 11:
      if (AddSubMode == 0)
        point("Specify first corner point or [" + AreaOptions() + "] <Object>:", false);
      else
        point(prefix + "Specify first corner point or [" + AreaOptions() + "]:", false);
      break;
    case 12:
      if (PointCount < 2)
        point(prefix + "Specify next point or [Arc/Length/Undo]:", true);
      else
        point(prefix + "Specify next point or [Arc/Length/Undo/Total] <Total>:", true);
      break;
    case 13: pick(prefix + "Select objects:"); break;
    case 14: text("Specify height:"); break;
    case 15:
      point(std::string("Move cursor or [") + kMainOptions + "] <eXit>:", false);
      InstallOverlay();
      break;
    case 16:
      text(Defaults().MeasureQuickDefault ? "Enter the default measure mode [Quick/Last] <Quick>:"
                                          : "Enter the default measure mode [Quick/Last] <Last>:");
      break;
    case 17: text("Specify included angle:"); break;
    case 18: point("Specify center point of arc:", false); break;
    case 19: point("Specify the tangent direction for the start point of arc:", false); break;
    case 20: text("Specify radius of arc:"); break;
    case 21: point("Specify second point on arc:", false); break;
    case 22: point("Specify endpoint of arc:", false); break;
    case 23: text("Specify length of line:"); break;
    default: break;
  }
}

void TMeasureGeomCmd::SelectOption(const std::string& Option) {
  if (Option == "eXit") {
    Finish();
    return;
  }
  if (Option == "Quick") {
    SetState(15);
    return;
  }
  if (Option == "Mode") {
    SetState(16);
    return;
  }
  Defaults().LastMeasureOption = Option;
  PointCount = 0;
  if (Option == "Distance") {
    SetState(1);
  } else if (Option == "Radius") {
    SetState(4);
  } else if (Option == "Angle") {
    SetState(5);
  } else if (Option == "ARea" || Option == "Volume") {
    VolumeMode = Option == "Volume";
    AddSubMode = 0;
    RunningTotal = 0.0;
    SetState(11);
  }
}

// ===========================================================================
// Paths
// ===========================================================================

void TMeasureGeomCmd::AddPathPoint(const TPoint3D& P, double Bulge) {
  if (PointCount >= static_cast<std::int32_t>(Points.size())) {
    Points.resize(static_cast<std::size_t>(PointCount) + 16);
    Bulges.resize(static_cast<std::size_t>(PointCount) + 16);
  }
  Points[static_cast<std::size_t>(PointCount)] = P;
  Bulges[static_cast<std::size_t>(PointCount)] = Bulge;
  ++PointCount;
}

double TMeasureGeomCmd::EndTangent() const {
  if (PointCount < 2) return 0.0;
  const TPoint3D& a = Points[static_cast<std::size_t>(PointCount - 2)];
  const TPoint3D& b = Points[static_cast<std::size_t>(PointCount - 1)];
  return std::atan2(b.Y - a.Y, b.X - a.X) + 2.0 * std::atan(Bulges[static_cast<std::size_t>(PointCount - 1)]);
}

double TMeasureGeomCmd::PathLength() const {
  double total = 0.0;
  for (std::int32_t i = 1; i < PointCount; ++i) {
    const TPoint3D& a = Points[static_cast<std::size_t>(i - 1)];
    const TPoint3D& b = Points[static_cast<std::size_t>(i)];
    const double bulge = Bulges[static_cast<std::size_t>(i)];
    if (std::fabs(bulge) < 1e-12)
      total += Distance3D(a, b);
    else
      total += Chord2D(a, b) * (bulge * bulge + 1.0) * std::atan(std::fabs(bulge)) / std::fabs(bulge);
  }
  return total;
}

void TMeasureGeomCmd::ArcEndpointInput(const TPoint3D& P) {
  const TPoint3D last = Points[static_cast<std::size_t>(PointCount - 1)];
  TPoint3D end = P;
  double bulge = 0.0;
  bool valid = false;
  const double c = Chord2D(last, P);
  switch (ArcStep) {
    case 0: valid = TangentArcBulge(last, P, EndTangent(), bulge); break;
    case 1:
      valid = c > 1e-12;
      bulge = std::tan(ArcValue / 4.0);
      break;
    case 2: {
      const TPoint3D& ctr = ArcRefPoint;
      const double r1 = Chord2D(ctr, last), r2 = Chord2D(ctr, P);
      if (r1 > 1e-12 && r2 > 1e-12) {
        end = TPoint3D{ctr.X + (P.X - ctr.X) * r1 / r2, ctr.Y + (P.Y - ctr.Y) * r1 / r2, last.Z};
        double sweep = std::atan2(end.Y - ctr.Y, end.X - ctr.X) - std::atan2(last.Y - ctr.Y, last.X - ctr.X);
        sweep -= std::floor(sweep / kTwoPi) * kTwoPi;
        valid = sweep > 1e-9 && sweep < kTwoPi - 1e-9;
        bulge = std::tan(sweep / 4.0);
      }
      break;
    }
    case 3: valid = TangentArcBulge(last, P, ArcValue, bulge); break;
    case 4: {
      const double r = ArcValue;
      valid = c > 1e-12 && c <= 2.0 * r * 1.000000000001;
      if (valid) bulge = std::tan(std::asin(std::min(c / (2.0 * r), 1.0)) / 2.0);
      break;
    }
    case 5: {
      const TPoint3D& m = ArcRefPoint;
      const double cross = (m.X - last.X) * (P.Y - last.Y) - (m.Y - last.Y) * (P.X - last.X);
      valid = std::fabs(cross) > 1e-12 * std::max(c * c, 1.0);
      if (valid) {
        const double alpha = VectorAngle(last.X - m.X, last.Y - m.Y, P.X - m.X, P.Y - m.Y);
        bulge = std::tan((kPi - alpha) / 2.0);
        if (cross < 0.0) bulge = -bulge;
      }
      break;
    }
    default: break;
  }
  ArcStep = 0;
  if (valid) {
    AddPathPoint(end, bulge);
    if (PathState == 3) Message("Distance = " + FormatLength(PathLength()), clNormal);
  } else {
    Message("Invalid arc: specify another endpoint.", clCmdError);
  }
  SetState(PathState);
}

void TMeasureGeomCmd::FinishPath() {
  if (PathState == 3) {
    Message("Distance = " + FormatLength(PathLength()), clNormal);
    PointCount = 0;
    ArcMode = false;
    HasResult = true;
    SetState(0);
    return;
  }
  ComputePathArea();
}

void TMeasureGeomCmd::ComputePathArea() {
  const std::int32_t n = PointCount;
  double perimeter = 0.0, arcArea = 0.0, fan = 0.0;
  for (std::int32_t i = 0; i < n; ++i) {
    const TPoint3D& a = Points[static_cast<std::size_t>(i)];
    const TPoint3D& b = Points[static_cast<std::size_t>((i + 1) % n)];
    const double bulge = i + 1 < n ? Bulges[static_cast<std::size_t>(i + 1)] : ClosingBulge;
    const double chord = Chord2D(a, b);
    if (std::fabs(bulge) < 1e-12) {
      perimeter += chord;
    } else {
      const double r = chord * (bulge * bulge + 1.0) / (4.0 * std::fabs(bulge));
      const double theta = 4.0 * std::atan(std::fabs(bulge));
      perimeter += r * theta;
      arcArea += (bulge > 0.0 ? 1.0 : -1.0) * r * r * (theta - std::sin(theta)) / 2.0;
    }
  }
  if (n > 2) {
    const TPoint3D& p0 = Points[0];
    for (std::int32_t i = 1; i + 1 < n; ++i) {
      const TPoint3D& a = Points[static_cast<std::size_t>(i)];
      const TPoint3D& b = Points[static_cast<std::size_t>(i + 1)];
      fan += (a.X - p0.X) * (b.Y - p0.Y) - (a.Y - p0.Y) * (b.X - p0.X);
    }
  }
  const double area = std::fabs(fan / 2.0 + arcArea);
  PointCount = 0;
  ClosingBulge = 0.0;
  ArcMode = false;
  ReportArea(true, area, perimeter);
}

// ===========================================================================
// Reports
// ===========================================================================

void TMeasureGeomCmd::ReportArea(bool Closed, double Area, double Perimeter) {
  if (VolumeMode) {
    AreaForVolume = Area;
    SetState(14);
    return;
  }
  Message(velmo::Format(Closed ? "Area = %s, Perimeter = %s" : "Area = %s, Length = %s",
                        {FormatLength(Area), FormatLength(Perimeter)}),
          clNormal);
  if (AddSubMode == 1 || AddSubMode == 2) {
    RunningTotal += AddSubMode == 1 ? Area : -Area;
    Message("Total area = " + FormatLength(RunningTotal), clNormal);
    SetState(11);
    return;
  }
  HasResult = true;
  SetState(0);
}

void TMeasureGeomCmd::ReportVolume(double Volume) {
  Message("Volume = " + FormatLength(Volume), clNormal);
  if (AddSubMode == 1 || AddSubMode == 2) {
    RunningTotal += AddSubMode == 1 ? Volume : -Volume;
    Message("Total volume = " + FormatLength(RunningTotal), clNormal);
    SetState(11);
    return;
  }
  HasResult = true;
  SetState(0);
}

void TMeasureGeomCmd::ReportDistance(const TPoint3D& P1, const TPoint3D& P2) {
  TCADCanvas* canvas = Canvas();
  TPoint3D d = PointSub(P2, P1);
  if (canvas != nullptr) canvas->WorldToUcsVector(PointSub(P2, P1), d);
  const double d2 = std::hypot(d.X, d.Y);
  const double d3 = std::sqrt(d2 * d2 + d.Z * d.Z);
  Message(velmo::Format("Distance = %s,  Angle in XY Plane = %s,  Angle from XY Plane = %s",
                        {FormatLength(d3), FormatDirection(canvas, std::atan2(d.Y, d.X)),
                         AngleToTextPlain(velmo::DrawingAUnits(canvas), velmo::DrawingAUprec(canvas),
                                          std::atan2(d.Z, d2))}),
          clNormal);
  Message(velmo::Format("Delta X = %s,  Delta Y = %s,  Delta Z = %s",
                        {FormatLength(d.X), FormatLength(d.Y), FormatLength(d.Z)}),
          clNormal);
  if (std::fabs(d.Z) > 1e-10) Message("2D distance = " + FormatLength(d2), clNormal);
  PointCount = 0;
  HasResult = true;
  SetState(0);
}

void TMeasureGeomCmd::ReportAngle(double Angle) {
  Message("Angle = " + FormatIncludedAngle(Canvas(), Angle), clNormal);
  HasResult = true;
  SetState(0);
}

// ===========================================================================
// Picks
// ===========================================================================

void TMeasureGeomCmd::PickObjectInput(const TPoint3D& P, int X, int Y) {
  TCADCanvas* canvas = Canvas();
  auto pick = [&](const TEntityClassArray& Classes) -> TDrawObject* {
    return canvas != nullptr ? canvas->PickObjectAt(TPoint{X, Y}, canvas->PickTolerance(), Classes) : nullptr;
  };
  switch (State) {
    case 4: {
      TDrawObject* e = pick({EntityClassOf<TCADCircle>(), EntityClassOf<TCADArc>()});
      double r = 0.0;
      if (auto* circle = dynamic_cast<TCADCircle*>(e)) {
        r = circle->Radius;
      } else if (auto* arc = dynamic_cast<TCADArc*>(e)) {
        r = arc->GetRadius();
      } else {
        Message("Object selected is not a circle or arc.", clCmdError);
        SetState(4);
        return;
      }
      Message("Radius = " + FormatLength(r), clNormal);
      Message("Diameter = " + FormatLength(2.0 * r), clNormal);
      HasResult = true;
      SetState(0);
      return;
    }
    case 5: {
      TDrawObject* e = pick({EntityClassOf<TCADArc>(), EntityClassOf<TCADCircle>(), EntityClassOf<TCADLine>()});
      if (auto* arc = dynamic_cast<TCADArc*>(e); arc != nullptr && arc->PointCount() > 2) {
        double start = 0.0, end = 0.0, sweep = 0.0;
        velmo::ArcSweep(*arc, start, end, sweep);
        ReportAngle(sweep);
      } else if (auto* circle = dynamic_cast<TCADCircle*>(e)) {
        AngleVertex = circle->GetCenter();
        AngleEnd1 = P;
        SetState(6);
      } else if (auto* line = dynamic_cast<TCADLine*>(e)) {
        FirstLineStart = line->GetPoint(0);
        FirstLineEnd = line->GetPoint(1);
        AngleEnd1 = P;
        SetState(7);
      } else {
        Message("Object selected is not an arc, circle or line.", clCmdError);
        SetState(5);
      }
      return;
    }
    case 7: {
      auto* line = dynamic_cast<TCADLine*>(pick({EntityClassOf<TCADLine>()}));
      if (line == nullptr) {
        Message("Object selected is not a line.", clCmdError);
        SetState(7);
        return;
      }
      TPoint3D x{};
      double angle = 0.0;
      if (IntersectLines2D(FirstLineStart, FirstLineEnd, line->GetPoint(0), line->GetPoint(1), x))
        angle = VectorAngle(AngleEnd1.X - x.X, AngleEnd1.Y - x.Y, P.X - x.X, P.Y - x.Y);
      ReportAngle(angle);
      return;
    }
    case 13: {
      TDrawObject* e = pick({});
      double area = 0.0, perimeter = 0.0;
      bool closed = true;
      if (e != nullptr) {
        if (GetEntityAreaPerimeter(e, area, perimeter, closed)) {
          ReportArea(closed, area, perimeter);
          return;
        }
        Message("Selected object does not have an area.", clCmdError);
      }
      SetState(13);
      return;
    }
    default: break;
  }
}

// ===========================================================================
// Input
// ===========================================================================

void TMeasureGeomCmd::PointInput(const TPoint3D& P, bool /*Typed*/, velmo::TShiftState /*Shift*/, int X, int Y) {
  switch (State) {
    case 1:
      PointCount = 0;
      ArcMode = false;
      AddPathPoint(P, 0.0);
      SetState(2);
      return;
    case 2: ReportDistance(Points[0], P); return;
    case 3:
      if (ArcMode) {
        ArcEndpointInput(P);
      } else {
        AddPathPoint(P, 0.0);
        Message("Distance = " + FormatLength(PathLength()), clNormal);
        SetState(3);
      }
      return;
    case 6:
    case 10:
      ReportAngle(VectorAngle(AngleEnd1.X - AngleVertex.X, AngleEnd1.Y - AngleVertex.Y, P.X - AngleVertex.X,
                              P.Y - AngleVertex.Y));
      return;
    case 8:
      AngleVertex = P;
      SetState(9);
      return;
    case 9:
      AngleEnd1 = P;
      SetState(10);
      return;
    case 11:
      PointCount = 0;
      ArcMode = false;
      ClosingBulge = 0.0;
      AddPathPoint(P, 0.0);
      SetState(12);
      return;
    case 12:
      if (ArcMode) {
        ArcEndpointInput(P);
      } else {
        AddPathPoint(P, 0.0);
        SetState(12);
      }
      return;
    case 15: QuickMeasureAt(P, true); return;
    case 18:
    case 21:
      ArcRefPoint = P;
      ArcStep = State == 18 ? 2 : 5;
      SetState(22);
      return;
    case 19: {
      const TPoint3D& last = Points[static_cast<std::size_t>(PointCount - 1)];
      ArcValue = std::atan2(P.Y - last.Y, P.X - last.X);
      ArcStep = 3;
      SetState(22);
      return;
    }
    case 22: ArcEndpointInput(P); return;
    default: PickObjectInput(P, X, Y); return;
  }
}

void TMeasureGeomCmd::MouseClick(const TPoint3D& P, velmo::TMouseButton Button, velmo::TShiftState /*Shift*/, int X,
                                 int Y) {
  TCADCanvas* canvas = Canvas();
  if (Button == velmo::mbRight) {
    if (canvas != nullptr) canvas->SuppressContextMenu();
    TextInput("");
    return;
  }
  if (Button == velmo::mbLeft && WaitsForPick()) {
    if (canvas != nullptr) canvas->SuppressContextMenu();
    PickObjectInput(P, X, Y);
  }
}

void TMeasureGeomCmd::MouseMove(const TPoint3D& P, velmo::TShiftState /*Shift*/) {
  if (State != 15) return;
  QuickCursor = P;
  QuickActive = true;
  if (TCADCanvas* canvas = Canvas()) canvas->Invalidate();
}

void TMeasureGeomCmd::PathTextInput(const std::string& Option, const std::string& Text) {
  const bool empty = velmo::Trim(Text).empty();
  if (Option == "Total" || (empty && State == 3) || (empty && State == 12 && PointCount >= 2)) {
    FinishPath();
    return;
  }
  if (Option == "CLose") {
    double bulge = 0.0;
    if (PointCount < 2 ||
        !TangentArcBulge(Points[static_cast<std::size_t>(PointCount - 1)], Points[0], EndTangent(), bulge)) {
      Message("The path cannot be closed with an arc here.", clCmdError);
      SetState(State);
      return;
    }
    if (State == 3) {
      AddPathPoint(Points[0], bulge);
      FinishPath();
    } else {
      ClosingBulge = bulge;
      ComputePathArea();
    }
    return;
  }
  if (Option == "Line") {
    ArcMode = false;
  } else if (Option == "Arc") {
    ArcMode = true;
  } else if (Option == "Angle") {
    SetState(17);
    return;
  } else if (Option == "CEnter") {
    SetState(18);
    return;
  } else if (Option == "Direction") {
    SetState(19);
    return;
  } else if (Option == "Radius") {
    SetState(20);
    return;
  } else if (Option == "Second pt") {
    SetState(21);
    return;
  } else if (Option == "Length") {
    SetState(23);
    return;
  } else if (Option == "Undo") {
    if (PointCount > 1) {
      --PointCount;
      if (State == 3) Message("Distance = " + FormatLength(PathLength()), clNormal);
    }
  } else if (!empty) {
    Message("Point or option keyword required.", clCmdError);
  }
  SetState(State);
}

void TMeasureGeomCmd::ArcValueInput(const std::string& Text) {
  double v = 0.0;
  const bool number = IsNumberText(Text, v);
  switch (State) {
    case 17:
      if (number && std::fabs(v) > 1e-9 && std::fabs(v) < 360.0) {
        ArcStep = 1;
        ArcValue = v * kPi / 180.0;
        SetState(22);
      } else {
        Message("Requires valid numeric angle.", clCmdError);
        SetState(17);
      }
      return;
    case 20:
      if (number && v > 0.0) {
        ArcStep = 4;
        ArcValue = v;
        SetState(22);
      } else {
        Message("Value must be positive and nonzero.", clCmdError);
        SetState(20);
      }
      return;
    default:  // 23
      if (!number) {
        Message("Requires numeric distance.", clCmdError);
        SetState(23);
        return;
      }
      {
        const TPoint3D last = Points[static_cast<std::size_t>(PointCount - 1)];
        const double t = EndTangent();
        AddPathPoint(TPoint3D{last.X + v * std::cos(t), last.Y + v * std::sin(t), last.Z}, 0.0);
        if (PathState == 3) Message("Distance = " + FormatLength(PathLength()), clNormal);
        SetState(PathState);
      }
      return;
  }
}

void TMeasureGeomCmd::TextInput(const std::string& Text) {
  const bool empty = velmo::Trim(Text).empty();
  std::string option;
  const std::string options = StateOptions();
  if (!options.empty()) MatchOption(option, Text, options);
  switch (State) {
    case 0:
      if (empty) {
        if (HasResult)
          Finish();
        else
          SelectOption(Defaults().LastMeasureOption);
      } else if (!option.empty()) {
        SelectOption(option);
      } else {
        Message("Invalid option keyword.", clCmdError);
        SetState(0);
      }
      return;
    case 15:
      if (empty) {
        StopQuickMode();
        Finish();
      } else if (!option.empty()) {
        SelectOption(option);
      } else {
        Message("Point or option keyword required.", clCmdError);
        SetState(15);
      }
      return;
    case 16:
      if (!empty && option.empty()) {
        Message("Invalid option keyword.", clCmdError);
        SetState(16);
        return;
      }
      if (!option.empty()) Defaults().MeasureQuickDefault = option == "Quick";
      SetState(0);
      return;
    case 2:
      if (option == "Multiple points") {
        SetState(3);
      } else if (empty) {
        PointCount = 0;
        SetState(0);
      } else {
        Message("Point or option keyword required.", clCmdError);
        SetState(2);
      }
      return;
    case 3:
    case 12: PathTextInput(option, Text); return;
    case 11:
      if (option == "Object" || (empty && AddSubMode == 0)) {
        SetState(13);
      } else if (option == "eXit" || empty) {
        AddSubMode = 0;
        HasResult = true;
        SetState(0);
      } else if (option.rfind("Add", 0) == 0 || option.rfind("Subtract", 0) == 0) {
        if (AddSubMode == 0) RunningTotal = 0.0;
        AddSubMode = option.rfind("Add", 0) == 0 ? 1 : 2;
        SetState(11);
      } else {
        Message("Point or option keyword required.", clCmdError);
        SetState(11);
      }
      return;
    case 13: {
      TCADCanvas* canvas = Canvas();
      if (empty && canvas != nullptr && canvas->GetSelection().Count() > 0) {
        const std::vector<TDrawObject*> items = canvas->GetSelection().Items();
        canvas->ClearSelection();
        for (TDrawObject* e : items) {
          double area = 0.0, perimeter = 0.0;
          bool closed = true;
          if (GetEntityAreaPerimeter(e, area, perimeter, closed)) {
            ReportArea(closed, area, perimeter);
            return;
          }
        }
        Message("Selected object does not have an area.", clCmdError);
      }
      SetState(11);
      return;
    }
    case 14: {
      double h = 0.0;
      if (IsNumberText(Text, h)) {
        ReportVolume(std::fabs(h) * AreaForVolume);
      } else {
        Message("Requires numeric distance or second point.", clCmdError);
        SetState(14);
      }
      return;
    }
    case 17:
    case 20:
    case 23:
      if (empty) {
        SetState(PathState);
        return;
      }
      ArcValueInput(Text);
      return;
    case 18:
    case 19:
    case 21:
    case 22:
      if (empty) {
        SetState(PathState);
      } else {
        Message("Invalid point.", clCmdError);
        SetState(State);
      }
      return;
    case 5:
      SetState(empty ? 8 : 5);
      return;
    case 4:
    case 7:
      SetState(empty ? 0 : State);
      return;
    default:  // 1, 6, 8, 9, 10
      if (empty) {
        PointCount = 0;
        SetState(0);
      } else {
        Message("Invalid point.", clCmdError);
        SetState(State);
      }
      return;
  }
}

// ===========================================================================
// Quick mode
// ===========================================================================

void TMeasureGeomCmd::InstallOverlay() {
  TCADCanvas* canvas = Canvas();
  if (canvas == nullptr || OverlayHooked) return;
  canvas->OnDrawPhantom = TMeasurePhantomHook{this};
  OverlayHooked = true;
}

void TMeasureGeomCmd::StopQuickMode() {
  QuickGraph.reset();
  QuickGraphTried = false;
  QuickActive = false;
  if (!OverlayHooked) return;
  OverlayHooked = false;
  TCADCanvas* canvas = Canvas();
  if (canvas == nullptr) return;
  const auto* hook = canvas->OnDrawPhantom.target<TMeasurePhantomHook>();
  if (hook != nullptr && hook->Owner == this) {
    canvas->OnDrawPhantom = nullptr;
    canvas->Invalidate();
  }
}

void TMeasureGeomCmd::QuickFrame(double& Angle, double& Range) const {
  Angle = 0.0;
  Range = 0.0;
  const TCADCanvas* canvas = Canvas();
  if (canvas == nullptr) return;
  TPoint3D x{};
  canvas->WorldToUcsVector(TPoint3D{1.0, 0.0, 0.0}, x);
  Angle = -std::atan2(x.Y, x.X);
  const int w = canvas->ClientWidth(), h = canvas->ClientHeight();
  if (w <= 0 || h <= 0) return;
  const TPoint3D a = canvas->ScreenToWorld(TPoint{0, h});
  const TPoint3D b = canvas->ScreenToWorld(TPoint{w, 0});
  Range = std::hypot(b.X - a.X, b.Y - a.Y);
}

void TMeasureGeomCmd::QuickMeasureAt(const TPoint3D& P, bool Snapped) {
  TCADCanvas* canvas = Canvas();
  if (canvas == nullptr) return;
  if (Snapped) {
    double angle = 0.0, range = 0.0;
    QuickFrame(angle, range);
    TQuickMeasure r;
    if (velmo::QuickMeasureInDrawing(canvas, P, r, angle, range)) {
      if (r.HasSpanAlong) Message("Distance along X = " + FormatLength(r.SpanAlong), clNormal);
      if (r.HasSpanAcross) Message("Distance along Y = " + FormatLength(r.SpanAcross), clNormal);
      for (const TQuickAngle& a : r.Angles) Message("Angle = " + FormatIncludedAngle(canvas, a.Angle), clNormal);
    }
  }
  if (!QuickGraph && !QuickGraphTried) {
    QuickGraphTried = true;
    if (const velmo::TQueryBoundaryFactory& factory = velmo::QueryBoundaryFactory())
      QuickGraph = factory(canvas->Objects(), velmo::TQueryBoundaryOptions{});
  }
  if (!QuickGraph) {
    Message(velmo::BoundaryUnavailableMessage, clCmdError);
    SetState(15);
    return;
  }
  std::vector<TPoint3DArray> loops;
  if (QuickGraph->FindLoops(P, loops) && !loops.empty() && loops[0].size() > 2) {
    double area = 0.0, perimeter = 0.0;
    for (std::size_t i = 0; i < loops.size(); ++i) {
      const TPoint3DArray& loop = loops[i];
      if (i > 0 && loop.size() <= 2) continue;
      double s = 0.0;
      for (std::size_t k = 0; k < loop.size(); ++k) {
        const TPoint3D& a = loop[k];
        const TPoint3D& b = loop[(k + 1) % loop.size()];
        s += a.X * b.Y - b.X * a.Y;
        perimeter += Chord2D(a, b);
      }
      area += (i == 0 ? 1.0 : -1.0) * std::fabs(s) / 2.0;
    }
    Message(velmo::Format("Area = %s, Perimeter = %s", {FormatLength(area), FormatLength(perimeter)}), clNormal);
    HasResult = true;
  } else {
    Message("No closed area around this point.", clNormal);
  }
  SetState(15);
}

void TMeasureGeomCmd::PaintQuickOverlay(TCADRenderContext& RC, const TViewportParams& View) {
  if (State != 15 || !QuickActive) return;
  TCADCanvas* canvas = Canvas();
  if (canvas == nullptr) return;
  double angle = 0.0, range = 0.0;
  QuickFrame(angle, range);
  TQuickMeasure r;
  if (!velmo::QuickMeasureInDrawing(canvas, QuickCursor, r, angle, range)) return;
  if (TPen* pen = RC.GetPen()) {
    pen->Color = clQuick;
    pen->Style = TPenStyle::psSolid;
    pen->Width = 1;
  }
  if (TBrush* brush = RC.GetBrush()) brush->Style = TBrushStyle::bsClear;
  if (TFont* font = RC.GetFont()) font->Color = clQuick;
  auto span = [&](const TQuickHit& A, const TQuickHit& B, double Length) {
    const TPoint a = WorldToScreen(A.HitPoint, View);
    const TPoint b = WorldToScreen(B.HitPoint, View);
    RC.MoveTo(a.X, a.Y);
    RC.LineTo(b.X, b.Y);
    const std::string text = FormatLength(Length);
    const int w = RC.TextWidth(text), h = RC.TextHeight(text);
    const int mx = (a.X + b.X) / 2, my = (a.Y + b.Y) / 2;
    RC.TextOut(mx + 6 - w / 2, my - 3 - h, text);
  };
  if (r.HasSpanAlong) span(r.Hits[0], r.Hits[2], r.SpanAlong);
  if (r.HasSpanAcross) span(r.Hits[1], r.Hits[3], r.SpanAcross);
  const TPoint cursor = WorldToScreen(QuickCursor, View);
  for (const TQuickAngle& a : r.Angles) {
    const std::string text = FormatIncludedAngle(canvas, a.Angle);
    TPoint c = WorldToScreen(TPoint3D{a.X, a.Y, a.Z}, View);
    c.X += cursor.X > c.X ? 12 : cursor.X < c.X ? -12 : 0;
    c.Y += cursor.Y > c.Y ? 12 : cursor.Y < c.Y ? -12 : 0;
    const int w = RC.TextWidth(text), h = RC.TextHeight(text);
    RC.TextOut(c.X - w / 2, c.Y - h / 2, text);
  }
}
