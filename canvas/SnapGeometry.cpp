#include "canvas/SnapGeometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "entities/CADArc.h"
#include "entities/CADCircle.h"
#include "entities/CADEllipse.h"
#include "entities/CADPolyline.h"
#include "entities/CADSpline.h"
#include "entities/DrawObject.h"

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

double Dist2D(const TPoint3D& A, const TPoint3D& B) { return std::hypot(A.X - B.X, A.Y - B.Y); }
double Dist2DSq(const TPoint3D& A, const TPoint3D& B) {
  return (A.X - B.X) * (A.X - B.X) + (A.Y - B.Y) * (A.Y - B.Y);
}

// Sign as the solver reads it: strictly positive or not.
bool Positive(double V) { return V > 0.0; }

}  // namespace

// ===========================================================================
// 2-D helpers
// ===========================================================================

void NearestPointOnSegment2D(TPoint3D& Q, const TPoint3D& P, const TPoint3D& A, const TPoint3D& B) {
  const double dx = B.X - A.X, dy = B.Y - A.Y;
  const double len2 = dx * dx + dy * dy;
  if (len2 < 1e-12) {
    Q = A;
    return;
  }
  const double t = std::clamp(((P.X - A.X) * dx + (P.Y - A.Y) * dy) / len2, 0.0, 1.0);
  Q = TPoint3D{A.X + t * dx, A.Y + t * dy, 0.0};
}

bool IntersectSegments2D(const TPoint3D& A1, const TPoint3D& A2, const TPoint3D& B1, const TPoint3D& B2,
                         TPoint3D& P) {
  const double rx = A2.X - A1.X, ry = A2.Y - A1.Y;
  const double sx = B2.X - B1.X, sy = B2.Y - B1.Y;
  const double denom = rx * sy - ry * sx;
  if (std::fabs(denom) < 1e-10) return false;
  const double qx = B1.X - A1.X, qy = B1.Y - A1.Y;
  const double t = (qx * sy - qy * sx) / denom;
  const double u = (qx * ry - qy * rx) / denom;
  if (t < 0.0 || t > 1.0 || u < 0.0 || u > 1.0) return false;
  P = TPoint3D{A1.X + t * rx, A1.Y + t * ry, 0.0};
  return true;
}

void IntersectSegmentCircle2D(const TPoint3D& P0, const TPoint3D& P1, const TPoint3D& Center,
                              std::array<TPoint3D, 2>& Points, int& Count, double Radius) {
  Count = 0;
  const double dx = P1.X - P0.X, dy = P1.Y - P0.Y;
  const double a = dx * dx + dy * dy;
  if (a < 1e-10) return;
  const double fx = P0.X - Center.X, fy = P0.Y - Center.Y;
  const double b = 2.0 * (fx * dx + fy * dy);
  const double c = fx * fx + fy * fy - Radius * Radius;
  const double disc = b * b - 4.0 * a * c;
  if (disc < 0.0) return;
  const double root = std::sqrt(disc);
  const double t1 = (-b - root) / (2.0 * a), t2 = (-b + root) / (2.0 * a);
  double first = 0.0;
  for (double t : {t1, t2}) {
    if (t < 0.0 || t > 1.0) continue;
    if (Count == 1 && std::fabs(t - first) < 1e-10) continue;
    if (Count == 0) first = t;
    Points[static_cast<std::size_t>(Count++)] = TPoint3D{P0.X + t * dx, P0.Y + t * dy, 0.0};
  }
}

void IntersectCircles2D(const TPoint3D& C1, const TPoint3D& C2, std::array<TPoint3D, 2>& Points, int& Count,
                        double R1, double R2) {
  Count = 0;
  const double dx = C2.X - C1.X, dy = C2.Y - C1.Y;
  const double d = std::hypot(dx, dy);
  if (d < 1e-12) return;
  if (d > R1 + R2 + 1e-12 || d < std::fabs(R1 - R2) - 1e-12) return;
  const double a = (R1 * R1 - R2 * R2 + d * d) / (2.0 * d);
  const double h = std::sqrt(std::max(0.0, R1 * R1 - a * a));
  const double mx = C1.X + a * dx / d, my = C1.Y + a * dy / d;
  Points[0] = TPoint3D{mx - h * dy / d, my + h * dx / d, 0.0};
  Count = 1;
  if (h > 1e-12) Points[static_cast<std::size_t>(Count++)] = TPoint3D{mx + h * dy / d, my - h * dx / d, 0.0};
}

void TangentPoints2D(const TPoint3D& From, const TPoint3D& Center, std::array<TPoint3D, 2>& Points, int& Count,
                     double Radius) {
  Count = 0;
  const double d = Dist2D(From, Center);
  if (Radius <= 1e-12 || d < Radius - 1e-12) return;
  const double base = std::atan2(From.Y - Center.Y, From.X - Center.X);
  if (std::fabs(d - Radius) <= 1e-12) {
    Points[0] = TPoint3D{Center.X + Radius * std::cos(base), Center.Y + Radius * std::sin(base), 0.0};
    Count = 1;
    return;
  }
  const double alpha = std::acos(std::clamp(Radius / d, -1.0, 1.0));
  for (double s : {1.0, -1.0})
    Points[static_cast<std::size_t>(Count++)] =
        TPoint3D{Center.X + Radius * std::cos(base + s * alpha), Center.Y + Radius * std::sin(base + s * alpha), 0.0};
}

// ===========================================================================
// Arcs of entities
// ===========================================================================

bool AngleWithinSweep(double Angle, double Start, double Sweep) {
  if (Sweep >= kTwoPi - 1e-12) return true;
  double d = Angle - Start;
  d -= std::floor(d / kTwoPi) * kTwoPi;
  return d <= Sweep + 1e-9 || d >= kTwoPi - 1e-9;
}

bool ArcEntityGeometry(const TCADArc* Arc, TPoint3D& Center, double& Radius, double& Start, double& Sweep) {
  Center = TPoint3D{};
  Radius = Start = Sweep = 0.0;
  if (Arc == nullptr || Arc->PointCount() < 3) return false;
  const TPoint3D v0 = Arc->GetPoint(0), v1 = Arc->GetPoint(1), v2 = Arc->GetPoint(2);
  if (std::fabs((v2.Y - v0.Y) * (v1.X - v0.X) - (v2.X - v0.X) * (v1.Y - v0.Y)) < 1e-12) return false;
  const TPoint3D c = Arc->GetCenter();
  const double r = Arc->GetRadius();
  if (r < 1e-12) return false;
  const double a0 = std::atan2(v0.Y - c.Y, v0.X - c.X);
  const double a1 = std::atan2(v1.Y - c.Y, v1.X - c.X);
  const double a2 = std::atan2(v2.Y - c.Y, v2.X - c.X);
  double sweep = a2 - a0;
  sweep -= std::floor(sweep / kTwoPi) * kTwoPi;
  double d1 = a1 - a0;
  d1 -= std::floor(d1 / kTwoPi) * kTwoPi;
  double start = a0;
  if (d1 > sweep) {
    start = a2;
    sweep = kTwoPi - sweep;
  }
  Center = c;
  Radius = r;
  Start = start;
  Sweep = sweep;
  return sweep > 1e-12;
}

bool IsCurveFittedPolyline(const TDrawObject* Entity) {
  const auto* pl = dynamic_cast<const TCADPolyline*>(Entity);
  return pl != nullptr && pl->SplineFlag;
}

bool ObjectSegmentGeometry(TCADPolyline* Polyline, int Index, TPoint3D& Center, double& Radius, double& Start,
                           double& Sweep) {
  Center = TPoint3D{};
  Radius = Start = Sweep = 0.0;
  if (Polyline == nullptr) return false;
  const int n = Polyline->PointCount();
  if (n < 2 || Index < 0 || Index >= n || Polyline->SplineFlag) return false;
  const double bulge = Polyline->GetBulge(Index);
  if (std::fabs(bulge) < 1e-12) return false;
  TPoint3D c;
  double r = 0.0, a1 = 0.0, a2 = 0.0;
  BulgeToArc(Polyline->GetPoint(Index), Polyline->GetPoint((Index + 1) % n), bulge, c, r, a1, a2);
  if (std::fabs(r) < 1e-12) return false;
  if (bulge <= 0.0) std::swap(a1, a2);
  Center = c;
  Radius = std::fabs(r);
  Start = a1;
  Sweep = a2 - a1;
  return Sweep > 1e-12;
}

bool CircleOrArcGeometry(const TDrawObject* Entity, TPoint3D& Center, double& Radius, double& Start,
                         double& Sweep) {
  Center = TPoint3D{};
  Radius = Start = Sweep = 0.0;
  if (const auto* circle = dynamic_cast<const TCADCircle*>(Entity)) {
    Center = circle->GetCenter();
    Radius = circle->Radius;
    Sweep = kTwoPi;
    return Radius > 1e-12;
  }
  if (const auto* arc = dynamic_cast<const TCADArc*>(Entity)) return ArcEntityGeometry(arc, Center, Radius, Start, Sweep);
  return false;
}

TPoint3D CirclePointAtAngle(const TPoint3D& Center, double Radius, double Angle) {
  return TPoint3D{Center.X + Radius * std::cos(Angle), Center.Y + Radius * std::sin(Angle), Center.Z};
}

double DistanceToArc(const TPoint3D& P, const TPoint3D& Center, double Radius, double Start, double Sweep) {
  if (AngleWithinSweep(std::atan2(P.Y - Center.Y, P.X - Center.X), Start, Sweep))
    return std::fabs(Dist2D(P, Center) - Radius);
  return std::min(Dist2D(P, CirclePointAtAngle(Center, Radius, Start)),
                  Dist2D(P, CirclePointAtAngle(Center, Radius, Start + Sweep)));
}

double DistanceToSegment(const TPoint3D& P, const TPoint3D& A, const TPoint3D& B, double& T) {
  const double dx = B.X - A.X, dy = B.Y - A.Y;
  const double len2 = dx * dx + dy * dy;
  if (len2 < 1e-24) {
    T = 0.0;
    return Dist2D(P, A);
  }
  T = ((P.X - A.X) * dx + (P.Y - A.Y) * dy) / len2;
  const double c = std::clamp(T, 0.0, 1.0);
  return std::hypot(P.X - (A.X + c * dx), P.Y - (A.Y + c * dy));
}

// ===========================================================================
// Curve sampling
// ===========================================================================

bool InitCurveSampler(const TDrawObject* Entity, TCurveSampler& Sampler) {
  Sampler = TCurveSampler{};
  if (const auto* ellipse = dynamic_cast<const TCADEllipse*>(Entity)) {
    if (ellipse->PointCount() < 1 || ellipse->RadiusX < 1e-12 || ellipse->RadiusY < 1e-12) return false;
    InitEllipseSampler(Sampler, ellipse->GetCenter(), ellipse->RadiusX, ellipse->RadiusY, ellipse->Rotation,
                       ellipse->StartParam, ellipse->StartParam + ellipse->GetSweep());
    return true;
  }
  if (const auto* spline = dynamic_cast<const TCADSpline*>(Entity)) {
    Sampler.Kind = 1;
    Sampler.Spline = spline;
    if (spline->PointCount() < 2) return false;
    spline->GetParamRange(Sampler.T0, Sampler.T1);
    // The tessellation is the spline's lazily filled cache: reading it fills
    // the cache, it does not change the curve.
    const_cast<TCADSpline*>(spline)->GetTessellation(Sampler.Samples);
    Sampler.PointAt = [spline](double T) { return spline->PointAt(T); };
    Sampler.SampleParam = [spline](int Index) { return spline->TessellationParam(Index); };
    return Sampler.T1 > Sampler.T0;
  }
  return false;
}

void InitEllipseSampler(TCurveSampler& Sampler, const TPoint3D& Center, double RadiusX, double RadiusY,
                        double RotationDeg, double T0, double T1) {
  Sampler = TCurveSampler{};
  Sampler.Kind = 0;
  Sampler.Center = Center;
  Sampler.RadiusX = RadiusX;
  Sampler.RadiusY = RadiusY;
  const double rot = RotationDeg * std::numbers::pi / 180.0;
  Sampler.CosRot = std::cos(rot);
  Sampler.SinRot = std::sin(rot);
  Sampler.T0 = T0;
  Sampler.T1 = T1;
}

void CurvePointAndTangent(const TCurveSampler& Sampler, TPoint3D& Point, TPoint3D& Tangent, double T) {
  if (Sampler.Kind == 0) {
    const double c = std::cos(T), s = std::sin(T);
    const double rx = Sampler.RadiusX, ry = Sampler.RadiusY, cr = Sampler.CosRot, sr = Sampler.SinRot;
    Point = TPoint3D{Sampler.Center.X + rx * c * cr - ry * s * sr, Sampler.Center.Y + rx * c * sr + ry * s * cr,
                     Sampler.Center.Z};
    Tangent = TPoint3D{-rx * s * cr - ry * c * sr, -rx * s * sr + ry * c * cr, 0.0};
    return;
  }
  if (!Sampler.PointAt) {
    Point = Tangent = TPoint3D{};
    return;
  }
  Point = Sampler.PointAt(T);
  const double h = (Sampler.T1 - Sampler.T0) * 1e-6;
  const double ta = std::max(T - h, Sampler.T0), tb = std::min(T + h, Sampler.T1);
  if (tb - ta <= 0.0) {
    Tangent = TPoint3D{};
    return;
  }
  const TPoint3D a = Sampler.PointAt(ta), b = Sampler.PointAt(tb);
  Tangent = TPoint3D{(b.X - a.X) / (tb - ta), (b.Y - a.Y) / (tb - ta), 0.0};
}

double PerpTangentResidual(const TCurveSampler& Sampler, const TPoint3D& Base, bool TangentMode, TPoint3D& Point,
                           double T) {
  TPoint3D tangent;
  CurvePointAndTangent(Sampler, Point, tangent, T);
  const double dx = Point.X - Base.X, dy = Point.Y - Base.Y;
  return TangentMode ? dx * tangent.Y - dy * tangent.X : dx * tangent.X + dy * tangent.Y;
}

double LineCrossResidual(const TCurveSampler& Sampler, const TPoint3D& LinePoint, const TPoint3D& LineDir,
                         TPoint3D& Point, double T) {
  if (Sampler.Kind == 1 && Sampler.PointAt) {
    Point = Sampler.PointAt(T);
  } else {
    TPoint3D tangent;
    CurvePointAndTangent(Sampler, Point, tangent, T);
  }
  return (Point.X - LinePoint.X) * LineDir.Y - (Point.Y - LinePoint.Y) * LineDir.X;
}

double SolveCurveRoot(const TCurveSampler& Sampler, const TPoint3D& Base, bool TangentMode, bool LineMode,
                      const TPoint3D& LineDir, double A, double B, double FA, double FB) {
  const double tolerance = (std::fabs(Sampler.T0) + std::fabs(Sampler.T1 - Sampler.T0) + 1.0) * 1e-14;
  int side = 0;
  double x = A;
  for (int iteration = 0; iteration < 100; ++iteration) {
    if (std::fabs(FB - FA) < 1e-300)
      x = (A + B) / 2.0;
    else
      x = (A * FB - B * FA) / (FB - FA);
    if (x <= std::min(A, B) || x >= std::max(A, B)) x = (A + B) / 2.0;
    TPoint3D p;
    const double fx = LineMode ? LineCrossResidual(Sampler, Base, LineDir, p, x)
                               : PerpTangentResidual(Sampler, Base, TangentMode, p, x);
    if (fx == 0.0 || std::fabs(B - A) < tolerance) break;
    if (Positive(fx) != Positive(FB)) {
      A = x;
      FA = fx;
      if (side == 1) FB /= 2.0;
      side = 1;
    } else {
      B = x;
      FB = fx;
      if (side == -1) FA /= 2.0;
      side = -1;
    }
  }
  return x;
}

double SolveCurveRootDefault(const TCurveSampler& Sampler, const TPoint3D& Base, bool TangentMode, double A,
                             double B, double FA, double FB) {
  return SolveCurveRoot(Sampler, Base, TangentMode, false, TPoint3D{}, A, B, FA, FB);
}

// ===========================================================================
// Brackets on a spline's samples
// ===========================================================================

namespace {

// Walks the sample residuals R (samples 0..n), refines every bracket on the
// true curve with Eval (the residual at a parameter) and Solve (the root of
// a bracket), and hands each root's parameter to Accept.
template <class TEval, class TSolve, class TAccept>
void WalkSplineBrackets(const TCurveSampler& Sampler, const std::vector<double>& R, TEval&& Eval, TSolve&& Solve,
                        TAccept&& Accept) {
  const int n = static_cast<int>(R.size()) - 1;
  for (int i = 1; i <= n; ++i) {
    const double r0 = R[static_cast<std::size_t>(i - 1)], r1 = R[static_cast<std::size_t>(i)];
    if (!(r0 == 0.0 || (r1 != 0.0 && Positive(r0) != Positive(r1)))) continue;
    int lo = i - 1, hi = i;
    double tlo = Sampler.SampleParam(lo), thi = Sampler.SampleParam(hi);
    double flo = Eval(tlo), fhi = Eval(thi);
    if (flo != 0.0 && fhi != 0.0 && Positive(flo) == Positive(fhi)) {
      if (lo > 0) --lo;
      if (hi < n) ++hi;
      tlo = Sampler.SampleParam(lo);
      thi = Sampler.SampleParam(hi);
      flo = Eval(tlo);
      fhi = Eval(thi);
    }
    if (flo == 0.0)
      Accept(tlo);
    else if (fhi == 0.0)
      Accept(thi);
    else if (Positive(flo) != Positive(fhi))
      Accept(Solve(tlo, thi, flo, fhi));
  }
}

}  // namespace

void IntersectLineWithSampler(const TCurveSampler& Sampler, const TPoint3D& P0, const TPoint3D& P1,
                              TPoint3DArray& Points, int& Count) {
  Count = 0;
  const TPoint3D dir{P1.X - P0.X, P1.Y - P0.Y, 0.0};
  if (dir.X * dir.X + dir.Y * dir.Y < 1e-24) return;
  auto append = [&](const TPoint3D& P) {
    Points.push_back(P);
    ++Count;
  };
  if (Sampler.Kind == 1) {
    if (!Sampler.PointAt || !Sampler.SampleParam) return;
    const TPoint3DArray& s = Sampler.Samples;
    if (s.size() < 2) return;
    std::vector<double> r(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) r[i] = (s[i].X - P0.X) * dir.Y - (s[i].Y - P0.Y) * dir.X;
    TPoint3D p;
    WalkSplineBrackets(
        Sampler, r, [&](double T) { return LineCrossResidual(Sampler, P0, dir, p, T); },
        [&](double A, double B, double FA, double FB) {
          return SolveCurveRoot(Sampler, P0, false, true, dir, A, B, FA, FB);
        },
        [&](double T) {
          LineCrossResidual(Sampler, P0, dir, p, T);
          append(p);
        });
    return;
  }
  if (Sampler.RadiusX < 1e-12 || Sampler.RadiusY < 1e-12) return;
  auto toUnit = [&](const TPoint3D& P) {
    const double dx = P.X - Sampler.Center.X, dy = P.Y - Sampler.Center.Y;
    return TPoint3D{(dx * Sampler.CosRot + dy * Sampler.SinRot) / Sampler.RadiusX,
                    (dy * Sampler.CosRot - dx * Sampler.SinRot) / Sampler.RadiusY, 0.0};
  };
  std::array<TPoint3D, 2> hits{};
  int n = 0;
  IntersectSegmentCircle2D(toUnit(P0), toUnit(P1), TPoint3D{}, hits, n, 1.0);
  for (int i = 0; i < n; ++i) {
    const double t = std::atan2(hits[static_cast<std::size_t>(i)].Y, hits[static_cast<std::size_t>(i)].X);
    if (!AngleWithinSweep(t, Sampler.T0, Sampler.T1 - Sampler.T0)) continue;
    TPoint3D p, tangent;
    CurvePointAndTangent(Sampler, p, tangent, t);
    append(p);
  }
}

void IntersectLineWithCurve(const TDrawObject* Entity, const TPoint3D& P0, const TPoint3D& P1, TPoint3DArray& Points,
                            int& Count) {
  Count = 0;
  TCurveSampler sampler;
  if (!InitCurveSampler(Entity, sampler)) return;
  IntersectLineWithSampler(sampler, P0, P1, Points, Count);
}

namespace {

// Walks the brackets of the perpendicular (or, in TangentMode, the tangent)
// residual from Base along the curve: a spline on its samples with their
// chords as tangents, an ellipse on 144 samples per turn; every root found
// goes to Accept as a parameter. Extent is the curve's size (the largest
// |x - x0| + |y - y0| of a spline's samples, the larger semi-axis of an
// ellipse). False when the curve cannot be walked.
template <class TAccept>
bool WalkFeet(const TCurveSampler& Sampler, const TPoint3D& Base, bool TangentMode, double& Extent,
              TAccept&& Accept) {
  Extent = 0.0;
  auto eval = [&](double T) {
    TPoint3D p;
    return PerpTangentResidual(Sampler, Base, TangentMode, p, T);
  };
  auto solve = [&](double A, double B, double FA, double FB) {
    return SolveCurveRootDefault(Sampler, Base, TangentMode, A, B, FA, FB);
  };
  if (Sampler.Kind == 1) {
    if (!Sampler.PointAt || !Sampler.SampleParam) return false;
    const TPoint3DArray& s = Sampler.Samples;
    if (s.size() < 2) return false;
    const int n = static_cast<int>(s.size()) - 1;
    for (const TPoint3D& p : s) Extent = std::max(Extent, std::fabs(p.X - s[0].X) + std::fabs(p.Y - s[0].Y));
    if (Extent < 1e-12) return false;
    std::vector<double> r(s.size());
    for (int i = 0; i <= n; ++i) {
      const TPoint3D& a = s[static_cast<std::size_t>(std::max(i - 1, 0))];
      const TPoint3D& b = s[static_cast<std::size_t>(std::min(i + 1, n))];
      const double tx = b.X - a.X, ty = b.Y - a.Y;
      const double dx = s[static_cast<std::size_t>(i)].X - Base.X, dy = s[static_cast<std::size_t>(i)].Y - Base.Y;
      r[static_cast<std::size_t>(i)] = TangentMode ? dx * ty - dy * tx : dx * tx + dy * ty;
    }
    WalkSplineBrackets(Sampler, r, eval, solve, Accept);
    return true;
  }
  Extent = std::max(Sampler.RadiusX, Sampler.RadiusY);
  if (Extent < 1e-12) return false;
  const double span = Sampler.T1 - Sampler.T0;
  const int n = std::max(8, static_cast<int>(std::nearbyint(span * 144.0 / (2.0 * std::numbers::pi))));
  std::vector<double> t(static_cast<std::size_t>(n) + 1), r(static_cast<std::size_t>(n) + 1);
  for (int k = 0; k <= n; ++k) {
    t[static_cast<std::size_t>(k)] = Sampler.T0 + k * span / n;
    r[static_cast<std::size_t>(k)] = eval(t[static_cast<std::size_t>(k)]);
  }
  for (int k = 1; k <= n; ++k) {
    const double r0 = r[static_cast<std::size_t>(k - 1)], r1 = r[static_cast<std::size_t>(k)];
    if (r0 == 0.0)
      Accept(t[static_cast<std::size_t>(k - 1)]);
    else if (r1 != 0.0 && Positive(r0) != Positive(r1))
      Accept(solve(t[static_cast<std::size_t>(k - 1)], t[static_cast<std::size_t>(k)], r0, r1));
  }
  if (r[static_cast<std::size_t>(n)] == 0.0) Accept(t[static_cast<std::size_t>(n)]);
  return true;
}

}  // namespace

bool PerpTangentOnSampler(const TCurveSampler& Sampler, const TPoint3D& Base, const TPoint3D& Cursor,
                          bool TangentMode, TPoint3D& Point) {
  Point = Cursor;
  if (Sampler.Kind == 0) {
    const double extent = std::max(Sampler.RadiusX, Sampler.RadiusY);
    if (extent < 1e-12) return false;
    if (std::fabs(Sampler.RadiusX - Sampler.RadiusY) < extent * 1e-12 &&
        Dist2D(Base, Sampler.Center) < extent * 1e-12)
      return false;
  }
  double best = 1e300, extent = 0.0;
  bool found = false;
  WalkFeet(Sampler, Base, TangentMode, extent, [&](double T) {
    TPoint3D p;
    PerpTangentResidual(Sampler, Base, TangentMode, p, T);
    // The base point itself is no answer.
    if (Dist2D(p, Base) <= 1e-9 * extent) return;
    const double d = Dist2DSq(p, Cursor);
    if (d < best) {
      best = d;
      Point = p;
      found = true;
    }
  });
  return found;
}

bool NearestOnSampler(const TCurveSampler& Sampler, const TPoint3D& Cursor, TPoint3D& Point) {
  Point = Cursor;
  double best = 1e300, extent = 0.0;
  bool found = false;
  auto consider = [&](const TPoint3D& P) {
    const double d = Dist2DSq(P, Cursor);
    if (d < best) {
      best = d;
      Point = P;
      found = true;
    }
  };
  if (!WalkFeet(Sampler, Cursor, false, extent, [&](double T) {
        TPoint3D p;
        PerpTangentResidual(Sampler, Cursor, false, p, T);
        consider(p);
      }))
    return false;
  // The ends (the seam of a closed curve): the nearest point of an open
  // curve may be one of them, where no foot lies.
  TPoint3D p, tangent;
  CurvePointAndTangent(Sampler, p, tangent, Sampler.T0);
  consider(p);
  CurvePointAndTangent(Sampler, p, tangent, Sampler.T1);
  consider(p);
  return found;
}

bool PerpTangentOnCurve(const TDrawObject* Entity, const TPoint3D& Base, const TPoint3D& Cursor, bool TangentMode,
                        TPoint3D& Point) {
  Point = Cursor;
  TCurveSampler sampler;
  if (!InitCurveSampler(Entity, sampler)) return false;
  return PerpTangentOnSampler(sampler, Base, Cursor, TangentMode, Point);
}
