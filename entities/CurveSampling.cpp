#include "entities/CurveSampling.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "entities/CADArc.h"
#include "entities/CADCircle.h"
#include "entities/CADEllipse.h"
#include "entities/CADLine.h"
#include "entities/CADPolyline.h"
#include "entities/CADSpline.h"

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

bool IsArcBulge(double Bulge) { return std::fabs(Bulge) >= GeomEpsilon; }

}  // namespace

void AddCurveSeg(TCurveSegs& Segs, const TPoint3D& Start, const TPoint3D& End, double Bulge) {
  TCurveSeg s{Start, End, Bulge, 0.0};
  if (IsArcBulge(Bulge))
    s.Length = std::fabs(BulgeRadius(Start, End, Bulge)) * 4.0 * std::atan(std::fabs(Bulge));
  else
    s.Length = Distance3D(Start, End);
  Segs.push_back(s);
}

double ArcSweepThroughPoints(const TPoint3D& P1, const TPoint3D& P2, const TPoint3D& P3, const TPoint3D& Centre,
                             bool& CounterClockwise) {
  const double a1 = std::atan2(P1.Y - Centre.Y, P1.X - Centre.X);
  const double a2 = std::atan2(P2.Y - Centre.Y, P2.X - Centre.X);
  const double a3 = std::atan2(P3.Y - Centre.Y, P3.X - Centre.X);
  double d = a3 - a1, e = a2 - a1;
  while (d < 0.0) d += kTwoPi;
  while (e < 0.0) e += kTwoPi;
  CounterClockwise = e <= d;
  return CounterClockwise ? d : kTwoPi - d;
}

double ArcBulge(const TDrawObject* Arc) {
  const auto* arc = dynamic_cast<const TCADArc*>(Arc);
  if (arc == nullptr || arc->PointCount() < 3) return 0.0;
  bool ccw = true;
  const double sweep = ArcSweepThroughPoints(arc->Points[0], arc->Points[1], arc->Points[2], arc->GetCenter(), ccw);
  const double b = std::tan(sweep / 4.0);
  return ccw ? b : -b;
}

bool GetCurveSegs(const TDrawObject* Entity, TCurveSegs& Segs) {
  Segs.clear();
  if (Entity == nullptr) return false;
  if (const auto* line = dynamic_cast<const TCADLine*>(Entity)) {
    if (line->PointCount() >= 2) AddCurveSeg(Segs, line->Points[0], line->Points[1], 0.0);
  } else if (const auto* circle = dynamic_cast<const TCADCircle*>(Entity)) {
    const TPoint3D c = circle->GetCenter();
    const double r = circle->Radius;
    const TPoint3D right{c.X + r, c.Y, c.Z}, left{c.X - r, c.Y, c.Z};
    AddCurveSeg(Segs, right, left, 1.0);
    AddCurveSeg(Segs, left, right, 1.0);
  } else if (const auto* arc = dynamic_cast<const TCADArc*>(Entity)) {
    if (arc->PointCount() >= 3) AddCurveSeg(Segs, arc->Points[0], arc->Points[2], ArcBulge(arc));
  } else if (const auto* polyline = dynamic_cast<const TCADPolyline*>(Entity);
             polyline != nullptr && !polyline->SplineFlag && !polyline->CurveFit) {
    const int n = polyline->PointCount();
    const auto bulge = [&](int I) {
      return static_cast<std::size_t>(I) < polyline->Bulges.size() ? polyline->Bulges[static_cast<std::size_t>(I)]
                                                                   : 0.0;
    };
    for (int i = 0; i + 1 < n; ++i)
      AddCurveSeg(Segs, polyline->Points[static_cast<std::size_t>(i)], polyline->Points[static_cast<std::size_t>(i) + 1],
                  bulge(i));
    if (polyline->Closed && n > 2)
      AddCurveSeg(Segs, polyline->Points[static_cast<std::size_t>(n) - 1], polyline->Points[0], bulge(n - 1));
  } else {
    TPoint3DArray t;
    const_cast<TDrawObject*>(Entity)->GetTessellation(t);
    for (std::size_t i = 0; i + 1 < t.size(); ++i) AddCurveSeg(Segs, t[i], t[i + 1], 0.0);
  }
  return !Segs.empty();
}

double CurveLength(const TDrawObject* Entity) {
  TCurveSegs segs;
  if (!GetCurveSegs(Entity, segs)) return 0.0;
  double total = 0.0;
  for (const TCurveSeg& s : segs) total += s.Length;
  return total;
}

bool CurvePointAtLength(const TDrawObject* Entity, TPoint3D& Point, TPoint3D& Direction, double Distance) {
  Point = TPoint3D{};
  Direction = TPoint3D{};
  TCurveSegs segs;
  if (!GetCurveSegs(Entity, segs)) return false;
  double total = 0.0;
  for (const TCurveSeg& s : segs) total += s.Length;
  if (!(total >= GeomEpsilon)) return false;
  if (!(Distance >= 0.0)) Distance = 0.0;
  if (Distance > total) Distance = total;
  double acc = 0.0;
  std::size_t k = 0;
  for (; k + 1 < segs.size(); ++k) {
    if (Distance <= acc + segs[k].Length) break;
    acc += segs[k].Length;
  }
  const TCurveSeg& s = segs[k];
  const double d = std::clamp(Distance - acc, 0.0, s.Length);
  if (IsArcBulge(s.Bulge)) {
    TPoint3D centre;
    double radius = 0.0, a0 = 0.0, a1 = 0.0;
    BulgeToArc(s.Start, s.End, s.Bulge, centre, radius, a0, a1);
    const double r = std::fabs(radius);
    if (r >= GeomEpsilon) {
      const double a = s.Bulge > 0.0 ? a0 + d / r : a0 - d / r;
      Point = TPoint3D{centre.X + r * std::cos(a), centre.Y + r * std::sin(a), centre.Z};
      Direction = s.Bulge > 0.0 ? TPoint3D{-std::sin(a), std::cos(a), 0.0} : TPoint3D{std::sin(a), -std::cos(a), 0.0};
    } else {
      Point = s.Start;
    }
    return true;
  }
  const double t = s.Length < GeomEpsilon ? 0.0 : d / s.Length;
  Point = PointAdd(s.Start, VectorScale(PointSub(s.End, s.Start), t));
  Direction = VectorNormalize(PointSub(s.End, s.Start));
  return true;
}

bool ProjectOnCurve(const TDrawObject* Entity, const TPoint3D& P, double& Distance) {
  Distance = 0.0;
  TCurveSegs segs;
  if (!GetCurveSegs(Entity, segs)) return false;
  double best = std::numeric_limits<double>::infinity();
  bool found = false;
  double acc = 0.0;
  const auto consider = [&](const TPoint3D& A, const TPoint3D& B, double From, double Length) {
    double t = 0.0;
    const TPoint3D q = ClosestPointOnSegment2D(P, A, B, t);
    const double dist = Distance2D(q, P);
    if (dist < best) {
      best = dist;
      Distance = From + t * Length;
      found = true;
    }
  };
  for (const TCurveSeg& s : segs) {
    if (IsArcBulge(s.Bulge)) {
      TPoint3DArray chords;
      TessellateBulgeSegment(chords, s.Start, s.End, 0, s.Bulge);
      const std::size_t m = chords.size() >= 2 ? chords.size() - 1 : 0;
      for (std::size_t k = 0; k < m; ++k) {
        const double step = s.Length / static_cast<double>(m);
        consider(chords[k], chords[k + 1], acc + static_cast<double>(k) * step, step);
      }
    } else {
      consider(s.Start, s.End, acc, s.Length);
    }
    acc += s.Length;
  }
  return found;
}

bool IsClosedCurve(const TDrawObject* Entity) {
  if (Entity == nullptr) return false;
  if (dynamic_cast<const TCADCircle*>(Entity)) return true;
  // An elliptical arc has two ends like any open curve.
  if (const auto* e = dynamic_cast<const TCADEllipse*>(Entity)) return e->IsFull();
  if (const auto* p = dynamic_cast<const TCADPolyline*>(Entity)) return p->Closed;
  if (const auto* s = dynamic_cast<const TCADSpline*>(Entity)) return s->Closed;
  return false;
}
