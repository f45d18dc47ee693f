#include "commands/draw/CivilGeometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "canvas/CADCanvas.h"
#include "commands/draw/CivilReportFormat.h"
#include "core/TextUtils.h"
#include "entities/CADArc.h"
#include "entities/CADLine.h"
#include "entities/CurveSampling.h"

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kTwoPi = 2.0 * std::numbers::pi;

double Dot2(const TPoint3D& A, const TPoint3D& B) { return A.X * B.X + A.Y * B.Y; }

bool SameWord(std::string_view A, std::string_view B) { return velmo::AsciiUpper(A) == velmo::AsciiUpper(B); }

}  // namespace

std::unique_ptr<TCADArc> NewCurrentArc(TCADCanvas* Canvas, const TPoint3D& StartPoint, const TPoint3D& MidPoint,
                                       const TPoint3D& EndPoint) {
  auto arc = std::make_unique<TCADArc>(Canvas);
  arc->AddPoint(StartPoint);
  arc->AddPoint(MidPoint);
  arc->AddPoint(EndPoint);
  arc->UpdateBounds();
  ApplyCurrentProperties(Canvas, arc.get());
  return arc;
}

TPoint3D ArcTangentAt(const TPoint3D& Centre, const TPoint3D& P, bool CounterClockwise) {
  const double dx = P.X - Centre.X, dy = P.Y - Centre.Y;
  const double l = std::hypot(dx, dy);
  if (l < 1e-12) return TPoint3D{};
  return CounterClockwise ? TPoint3D{-dy / l, dx / l, 0.0} : TPoint3D{dy / l, -dx / l, 0.0};
}

bool EndOfObject(const TDrawObject* Entity, const TPoint3D& PickPoint, TPoint3D& EndPoint, TPoint3D& Direction,
                 bool& EndTurnsRight) {
  EndTurnsRight = false;
  EndPoint = TPoint3D{};
  Direction = TPoint3D{};
  if (const auto* line = dynamic_cast<const TCADLine*>(Entity)) {
    if (line->PointCount() < 2) return false;
    const TPoint3D a = line->GetPoint(0), b = line->GetPoint(1);
    const double l = Distance2D(a, b);
    if (l < 1e-12) return false;
    const bool atStart = Distance2D(PickPoint, a) < Distance2D(PickPoint, b);
    EndPoint = atStart ? a : b;
    const TPoint3D& other = atStart ? b : a;
    Direction = TPoint3D{(EndPoint.X - other.X) / l, (EndPoint.Y - other.Y) / l, 0.0};
  } else if (const auto* arc = dynamic_cast<const TCADArc*>(Entity)) {
    if (arc->PointCount() < 3) return false;
    const TPoint3D c = arc->GetCenter();
    bool ccw = true;
    const double sweep = ArcSweepThroughPoints(arc->GetPoint(0), arc->GetPoint(1), arc->GetPoint(2), c, ccw);
    if (sweep < 1e-12) return false;
    if (Distance2D(PickPoint, arc->GetPoint(0)) >= Distance2D(PickPoint, arc->GetPoint(2))) {
      EndPoint = arc->GetPoint(2);
      Direction = ArcTangentAt(c, EndPoint, ccw);
      EndTurnsRight = !ccw;
    } else {
      EndPoint = arc->GetPoint(0);
      Direction = ArcTangentAt(c, EndPoint, !ccw);
      EndTurnsRight = ccw;
    }
  } else {
    return false;
  }
  return std::hypot(Direction.X, Direction.Y) > 0.5;
}

bool PointOnObject(const TDrawObject* Entity, const TPoint3D& PickPoint, TPoint3D& Point, TPoint3D& Tangent) {
  if (const auto* line = dynamic_cast<const TCADLine*>(Entity)) {
    if (line->PointCount() < 2) return false;
    const TPoint3D a = line->GetPoint(0), b = line->GetPoint(1);
    const double l = Distance2D(a, b);
    if (l < 1e-12) return false;
    Tangent = TPoint3D{(b.X - a.X) / l, (b.Y - a.Y) / l, 0.0};
    const double t = ((PickPoint.X - a.X) * Tangent.X + (PickPoint.Y - a.Y) * Tangent.Y) / l;
    Point = TPoint3D{a.X + t * (b.X - a.X), a.Y + t * (b.Y - a.Y), a.Z + t * (b.Z - a.Z)};
    return true;
  }
  if (const auto* arc = dynamic_cast<const TCADArc*>(Entity)) {
    if (arc->PointCount() < 3) return false;
    const TPoint3D c = arc->GetCenter();
    const double r = arc->GetRadius();
    const double d = Distance2D(PickPoint, c);
    if (d < 1e-12 || r < 1e-12) return false;
    Point = TPoint3D{c.X + (PickPoint.X - c.X) * r / d, c.Y + (PickPoint.Y - c.Y) * r / d, arc->GetPoint(0).Z};
    bool ccw = true;
    ArcSweepThroughPoints(arc->GetPoint(0), arc->GetPoint(1), arc->GetPoint(2), c, ccw);
    Tangent = ArcTangentAt(c, Point, ccw);
    return true;
  }
  return false;
}

void CurveFromTangent(const TPoint3D& P, const TPoint3D& U, bool TurnRight, double R, double Delta,
                      TPoint3D& MidPoint, TPoint3D& EndPoint, TPoint3D& EndDirection) {
  const double s = TurnRight ? -1.0 : 1.0;
  const TPoint3D c{P.X - s * R * U.Y, P.Y + s * R * U.X, P.Z};
  const double a0 = std::atan2(P.Y - c.Y, P.X - c.X);
  MidPoint = TPoint3D{c.X + R * std::cos(a0 + s * Delta / 2.0), c.Y + R * std::sin(a0 + s * Delta / 2.0), P.Z};
  EndPoint = TPoint3D{c.X + R * std::cos(a0 + s * Delta), c.Y + R * std::sin(a0 + s * Delta), P.Z};
  const double turn = s * Delta;
  EndDirection = TPoint3D{U.X * std::cos(turn) - U.Y * std::sin(turn), U.X * std::sin(turn) + U.Y * std::cos(turn),
                          0.0};
}

// ===========================================================================
// Curve entries
// ===========================================================================

bool CurveEntryKind(std::string_view Keyword, int& Kind) {
  static const char* const kNames[] = {"Tangent", "Chord", "Delta", "Length", "External", "Mid-ordinate"};
  for (int i = 0; i < 6; ++i)
    if (SameWord(Keyword, kNames[i])) {
      Kind = i;
      return true;
    }
  return false;
}

std::string CurveEntryPrompt(int Kind, const std::string& AngleUnitName) {
  switch (Kind) {
    case 0:
      return "Specify tangent length:";
    case 1:
      return "Specify chord length:";
    case 2:
      return "Specify delta angle (" + AngleUnitName + "):";
    case 4:
      return "Specify external distance:";
    case 5:
      return "Specify mid-ordinate distance:";
    default:
      return "Specify curve length:";
  }
}

bool DeltaFromEntry(int Kind, double V, double R, double& Delta) {
  Delta = 0.0;
  if (R < 1e-12 || V <= 0.0) return false;
  switch (Kind) {
    case 0:
      Delta = 2.0 * std::atan(V / R);
      break;
    case 1:
      if (V > 2.0 * R) return false;
      Delta = 2.0 * std::asin(V / (2.0 * R));
      break;
    case 2:
      Delta = V * kPi / 180.0;
      break;
    case 3:
      Delta = V / R;
      break;
    case 4:
      Delta = 2.0 * std::acos(R / (R + V));
      break;
    case 5:
      if (V > 2.0 * R) return false;
      Delta = 2.0 * std::acos(1.0 - V / R);
      break;
    default:
      return false;
  }
  return Delta > 1e-12 && Delta < kTwoPi - 1e-12;
}

double DegreeToRadius(bool ChordDefinition, double D) {
  const double x = std::fabs(D) * kPi / 180.0;
  if (x < 1e-12) return 0.0;
  if (!ChordDefinition) return 100.0 / x;
  const double s = std::sin(x / 2.0);
  return s <= 1e-12 ? 0.0 : 50.0 / s;
}

// ===========================================================================
// Curves between two tangents
// ===========================================================================

bool TwoTangentEntryKind(std::string_view Keyword, int& Kind) {
  static const char* const kNames[] = {"Radius", "Tangent", "External", "Degree", "Chord", "Length", "Mid-ordinate"};
  for (int i = 0; i < 7; ++i)
    if (SameWord(Keyword, kNames[i])) {
      Kind = i;
      return true;
    }
  return false;
}

std::string TwoTangentEntryPrompt(int Kind) {
  switch (Kind) {
    case 1:
      return "Specify tangent length:";
    case 2:
      return "Specify external distance:";
    case 4:
      return "Specify chord length:";
    case 5:
      return "Specify curve length:";
    case 6:
      return "Specify mid-ordinate distance:";
    default:
      return "Specify radius:";
  }
}

double RadiusFromEntry(int Kind, double V, double Delta) {
  const double h = Delta / 2.0;
  if (V <= 0.0 || h < 1e-12 || h > kPi / 2.0 - 1e-12) return 0.0;
  switch (Kind) {
    case 0:
      return V;
    case 1:
      return V / std::tan(h);
    case 2:
      return V / (1.0 / std::cos(h) - 1.0);
    case 4:
      return V / (2.0 * std::sin(h));
    case 5:
      return V / Delta;
    case 6:
      return V / (1.0 - std::cos(h));
    default:
      return 0.0;
  }
}

bool TangentIntersection(const TCADLine& Line1, const TCADLine& Line2, const TPoint3D& Pick1,
                         const TPoint3D& Pick2, TPoint3D& PI, TPoint3D& Direction1, TPoint3D& Direction2) {
  if (Line1.PointCount() < 2 || Line2.PointCount() < 2) return false;
  const TPoint3D a1 = Line1.GetPoint(0), b1 = Line1.GetPoint(1);
  const TPoint3D a2 = Line2.GetPoint(0), b2 = Line2.GetPoint(1);
  const double l1 = Distance2D(a1, b1), l2 = Distance2D(a2, b2);
  if (l1 <= 1e-12 || l2 <= 1e-12) return false;
  double t = 0.0, u = 0.0;
  if (!LineIntersection2D(a1, b1, a2, b2, PI, t, u)) return false;
  PI.Z = a1.Z;
  Direction1 = TPoint3D{(b1.X - a1.X) / l1, (b1.Y - a1.Y) / l1, 0.0};
  Direction2 = TPoint3D{(b2.X - a2.X) / l2, (b2.Y - a2.Y) / l2, 0.0};
  const TPoint3D v1{Pick1.X - PI.X, Pick1.Y - PI.Y, 0.0}, v2{Pick2.X - PI.X, Pick2.Y - PI.Y, 0.0};
  if (Dot2(v1, Direction1) < 0.0) Direction1 = TPoint3D{-Direction1.X, -Direction1.Y, 0.0};
  if (Dot2(v2, Direction2) < 0.0) Direction2 = TPoint3D{-Direction2.X, -Direction2.Y, 0.0};
  return true;
}

double FarthestAlongTangent(const TCADLine& Line, const TPoint3D& PI, const TPoint3D& D) {
  const TPoint3D a = Line.GetPoint(0), b = Line.GetPoint(1);
  const double da = (a.X - PI.X) * D.X + (a.Y - PI.Y) * D.Y;
  const double db = (b.X - PI.X) * D.X + (b.Y - PI.Y) * D.Y;
  return std::max(da, db);
}

void MoveNearEndTo(TCADLine& Line, const TPoint3D& PI, const TPoint3D& D, const TPoint3D& Q) {
  const TPoint3D a = Line.GetPoint(0), b = Line.GetPoint(1);
  const double da = (a.X - PI.X) * D.X + (a.Y - PI.Y) * D.Y;
  const double db = (b.X - PI.X) * D.X + (b.Y - PI.Y) * D.Y;
  const int index = db < da ? 1 : 0;
  const TPoint3D old = index == 0 ? a : b;
  Line.SetPoint(index, TPoint3D{Q.X, Q.Y, old.Z});
}

void CurveBetweenTangents(const TPoint3D& PI, const TPoint3D& D1, const TPoint3D& D2, double R, double PIAngle,
                          TPoint3D& TC, TPoint3D& MidPoint, TPoint3D& CT) {
  const double t = R / std::tan(PIAngle / 2.0);
  TC = TPoint3D{PI.X + D1.X * t, PI.Y + D1.Y * t, PI.Z};
  CT = TPoint3D{PI.X + D2.X * t, PI.Y + D2.Y * t, PI.Z};
  double bx = D1.X + D2.X, by = D1.Y + D2.Y;
  const double bl = std::hypot(bx, by);
  if (bl > 0.0) {
    bx /= bl;
    by /= bl;
  }
  const double e = R / std::sin(PIAngle / 2.0) - R;
  MidPoint = TPoint3D{PI.X + bx * e, PI.Y + by * e, PI.Z};
}
