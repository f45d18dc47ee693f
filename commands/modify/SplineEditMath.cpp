#include "commands/modify/SplineEditMath.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "entities/CADArc.h"
#include "entities/CADLine.h"
#include "entities/CADPolyline.h"
#include "entities/CADSpline.h"

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

int LastIndex(const TSplCurve& C) { return static_cast<int>(C.Points.size()) - 1; }

TSplHPt Add(const TSplHPt& A, const TSplHPt& B) { return {A[0] + B[0], A[1] + B[1], A[2] + B[2], A[3] + B[3]}; }

int SpanIndex(const TSplCurve& C, double U) {
  int k = LastIndex(C);
  while (k > C.Degree && C.Knots[static_cast<std::size_t>(k)] > U) --k;
  return k;
}

bool CurveValid(const TSplCurve& C) {
  return C.Degree > 0 && !C.Points.empty() &&
         C.Knots.size() == C.Points.size() + static_cast<std::size_t>(C.Degree) + 1;
}

}  // namespace

TSplHPt SplHomogeneous(const TPoint3D& Point, double W) { return {Point.X * W, Point.Y * W, Point.Z * W, W}; }

TPoint3D SplProject(const TSplHPt& P) {
  if (std::fabs(P[3]) < 1e-15) return TPoint3D{P[0], P[1], P[2]};
  return TPoint3D{P[0] / P[3], P[1] / P[3], P[2] / P[3]};
}

TSplHPt SplLerp(const TSplHPt& A, const TSplHPt& B, double T) {
  return {A[0] + (B[0] - A[0]) * T, A[1] + (B[1] - A[1]) * T, A[2] + (B[2] - A[2]) * T, A[3] + (B[3] - A[3]) * T};
}

TSplHPt SplScale(const TSplHPt& A, double S) { return {A[0] * S, A[1] * S, A[2] * S, A[3] * S}; }

bool KnotsEqual(double A, double B) { return std::fabs(A - B) <= 1e-10 * std::max(1.0, std::fabs(A) + std::fabs(B)); }

int KnotMultiplicity(const TSplCurve& Curve, double U) {
  return static_cast<int>(
      std::count_if(Curve.Knots.begin(), Curve.Knots.end(), [U](double K) { return KnotsEqual(K, U); }));
}

TSplReals BezierKnotVector(int N, int P) {
  TSplReals k;
  k.reserve(static_cast<std::size_t>(P * (N + 1) + 2));
  for (int i = 0; i <= P; ++i) k.push_back(0.0);
  for (int v = 1; v <= N - 1; ++v)
    for (int i = 0; i < P; ++i) k.push_back(v);
  for (int i = 0; i <= P; ++i) k.push_back(N);
  return k;
}

double AngleSweep(double A, double B) {
  double d = B - A;
  while (d < 0.0) d += kTwoPi;
  while (d >= kTwoPi) d -= kTwoPi;
  return d;
}

void InsertKnot(TSplCurve& Curve, double U) {
  if (!CurveValid(Curve)) return;
  const int p = Curve.Degree, n = LastIndex(Curve);
  const int k = SpanIndex(Curve, U);
  TSplHPts q(static_cast<std::size_t>(n + 2));
  for (int i = 0; i <= n + 1; ++i) {
    const auto si = static_cast<std::size_t>(i);
    if (i <= k - p) {
      q[si] = Curve.Points[si];
    } else if (i > k) {
      q[si] = Curve.Points[si - 1];
    } else {
      const double d = Curve.Knots[si + static_cast<std::size_t>(p)] - Curve.Knots[si];
      const double alpha = d <= 1e-15 ? 0.0 : (U - Curve.Knots[si]) / d;
      q[si] = SplLerp(Curve.Points[si - 1], Curve.Points[si], alpha);
    }
  }
  Curve.Points = std::move(q);
  Curve.Knots.insert(Curve.Knots.begin() + k + 1, U);
}

void ClampCurve(TSplCurve& Curve) {
  if (!CurveValid(Curve)) return;
  const int p = Curve.Degree;
  const double a = Curve.Knots[static_cast<std::size_t>(p)];
  const double b = Curve.Knots[static_cast<std::size_t>(LastIndex(Curve) + 1)];
  if (KnotMultiplicity(Curve, a) > p && KnotMultiplicity(Curve, b) > p) return;
  for (int guard = 0; KnotMultiplicity(Curve, a) < p && guard <= p; ++guard) InsertKnot(Curve, a);
  for (int guard = 0; KnotMultiplicity(Curve, b) < p && guard <= p; ++guard) InsertKnot(Curve, b);
  const int count = static_cast<int>(Curve.Knots.size());
  int s = -1;
  for (int i = 0; i < count; ++i)
    if (KnotsEqual(Curve.Knots[static_cast<std::size_t>(i)], a)) s = i;
  int e = -1;
  for (int i = s + 1; i < count; ++i)
    if (KnotsEqual(Curve.Knots[static_cast<std::size_t>(i)], b)) {
      e = i;
      break;
    }
  if (s < p || e < 0) return;
  TSplReals knots(static_cast<std::size_t>(p + 1), a);
  knots.insert(knots.end(), Curve.Knots.begin() + s + 1, Curve.Knots.begin() + e);
  knots.insert(knots.end(), static_cast<std::size_t>(p + 1), b);
  const int first = s - p, number = e - s + p;
  if (first < 0 || first + number > static_cast<int>(Curve.Points.size())) return;
  Curve.Points = TSplHPts(Curve.Points.begin() + first, Curve.Points.begin() + first + number);
  Curve.Knots = std::move(knots);
}

void DecomposeToBezier(TSplCurve& Curve) {
  ClampCurve(Curve);
  if (!CurveValid(Curve)) return;
  const int p = Curve.Degree, k = static_cast<int>(Curve.Knots.size());
  std::vector<double> values;
  for (int i = p + 1; i <= k - p - 2; ++i) {
    const double v = Curve.Knots[static_cast<std::size_t>(i)];
    if (values.empty() || !KnotsEqual(values.back(), v)) values.push_back(v);
  }
  for (double v : values)
    for (int guard = 0; KnotMultiplicity(Curve, v) < p && guard <= p; ++guard) InsertKnot(Curve, v);
}

TSplHPts ElevateBezier(const TSplHPts& Points) {
  const int m = static_cast<int>(Points.size()) - 1;
  if (m < 0) return {};
  TSplHPts q(static_cast<std::size_t>(m + 2));
  q.front() = Points.front();
  q.back() = Points.back();
  for (int i = 1; i <= m; ++i) {
    const double a = static_cast<double>(i) / (m + 1);
    q[static_cast<std::size_t>(i)] = Add(SplScale(Points[static_cast<std::size_t>(i - 1)], a),
                                         SplScale(Points[static_cast<std::size_t>(i)], 1.0 - a));
  }
  return q;
}

void ElevateDegree(TSplCurve& Curve, int NewDegree) {
  DecomposeToBezier(Curve);
  if (!CurveValid(Curve)) return;
  const int p = Curve.Degree;
  const int segments = LastIndex(Curve) / p;
  if (p < NewDegree) {
    TSplHPts out(static_cast<std::size_t>(segments * NewDegree + 1));
    for (int i = 0; i < segments; ++i) {
      TSplHPts seg(Curve.Points.begin() + i * p, Curve.Points.begin() + i * p + p + 1);
      while (static_cast<int>(seg.size()) < NewDegree + 1) seg = ElevateBezier(seg);
      for (int j = 0; j <= NewDegree; ++j)
        out[static_cast<std::size_t>(i * NewDegree + j)] = seg[static_cast<std::size_t>(j)];
    }
    Curve.Points = std::move(out);
    Curve.Degree = NewDegree;
  }
  Curve.Knots = BezierKnotVector(segments, Curve.Degree);
}

TPoint3D EvaluateCurve(const TSplCurve& Curve, double U) {
  if (!CurveValid(Curve)) return TPoint3D{};
  const int p = Curve.Degree;
  const int k = SpanIndex(Curve, U);
  TSplHPts d(static_cast<std::size_t>(p + 1));
  for (int j = 0; j <= p; ++j) {
    const int idx = std::clamp(j + k - p, 0, LastIndex(Curve));
    d[static_cast<std::size_t>(j)] = Curve.Points[static_cast<std::size_t>(idx)];
  }
  const auto knot = [&](int I) {
    return Curve.Knots[static_cast<std::size_t>(std::clamp(I, 0, static_cast<int>(Curve.Knots.size()) - 1))];
  };
  for (int r = 1; r <= p; ++r)
    for (int j = p; j >= r; --j) {
      const double lo = knot(j + k - p), diff = knot(j + 1 + k - r) - lo;
      const double alpha = diff <= 1e-15 ? 0.0 : (U - lo) / diff;
      d[static_cast<std::size_t>(j)] =
          SplLerp(d[static_cast<std::size_t>(j - 1)], d[static_cast<std::size_t>(j)], alpha);
    }
  return SplProject(d[static_cast<std::size_t>(p)]);
}

double ClosestParameter(const TSplCurve& Curve, const TPoint3D& Point) {
  if (!CurveValid(Curve)) return 0.0;
  const int n = LastIndex(Curve);
  const double a = Curve.Knots[static_cast<std::size_t>(Curve.Degree)],
               b = Curve.Knots[static_cast<std::size_t>(n + 1)];
  const int steps = (n + 1) * 64;
  const auto dist = [&](double U) {
    const TPoint3D q = EvaluateCurve(Curve, U);
    return std::hypot(q.X - Point.X, q.Y - Point.Y);
  };
  double best = a, bestD = std::numeric_limits<double>::infinity();
  for (int i = 0; i <= steps; ++i) {
    const double u = a + i * (b - a) / steps;
    const double d = dist(u);
    if (d < bestD) {
      bestD = d;
      best = u;
    }
  }
  const double h = (b - a) / steps;
  double lo = std::max(a, best - h), hi = std::min(b, best + h);
  for (int round = 0; round < 40; ++round) {
    const double m1 = lo + (hi - lo) / 3.0, m2 = hi - (hi - lo) / 3.0;
    if (dist(m2) > dist(m1))
      hi = m2;
    else
      lo = m1;
  }
  return (lo + hi) / 2.0;
}

void ReverseCurve(TSplCurve& Curve) {
  std::reverse(Curve.Points.begin(), Curve.Points.end());
  if (Curve.Knots.empty()) return;
  const std::size_t last = Curve.Knots.size() - 1;
  TSplReals k(Curve.Knots.size());
  for (std::size_t i = 0; i <= last; ++i) k[i] = Curve.Knots[0] + Curve.Knots[last] - Curve.Knots[last - i];
  Curve.Knots = std::move(k);
}

bool JoinCurves(TSplCurve& A, const TSplCurve& B) {
  if (A.Points.empty() || B.Points.empty()) return false;
  const TPoint3D a0 = SplProject(A.Points.front()), a1 = SplProject(A.Points.back());
  const TPoint3D b0 = SplProject(B.Points.front()), b1 = SplProject(B.Points.back());
  TSplCurve b = B;
  bool append = true;
  if (Distance3D(a1, b0) < 0.01) {
  } else if (Distance3D(a1, b1) < 0.01) {
    ReverseCurve(b);
  } else if (Distance3D(a0, b1) < 0.01) {
    append = false;
  } else if (Distance3D(a0, b0) < 0.01) {
    ReverseCurve(b);
    append = false;
  } else {
    return false;
  }
  if (append) {
    const double r = A.Points.back()[3] / b.Points.front()[3];
    for (std::size_t i = 1; i < b.Points.size(); ++i) A.Points.push_back(SplScale(b.Points[i], r));
  } else {
    const double r = A.Points.front()[3] / b.Points.back()[3];
    TSplHPts pts;
    for (std::size_t i = 0; i + 1 < b.Points.size(); ++i) pts.push_back(SplScale(b.Points[i], r));
    A.Points.insert(A.Points.begin(), pts.begin(), pts.end());
  }
  return true;
}

void CloseCurve(TSplCurve& Curve) {
  ClampCurve(Curve);
  if (!CurveValid(Curve) || Curve.Points.size() < 2) return;
  const int p = Curve.Degree, n = LastIndex(Curve);
  const TPoint3D p0 = SplProject(Curve.Points[0]), p1 = SplProject(Curve.Points[1]);
  const TPoint3D pn1 = SplProject(Curve.Points[static_cast<std::size_t>(n - 1)]),
                 pn = SplProject(Curve.Points[static_cast<std::size_t>(n)]);
  const TSplHPt e = SplHomogeneous({2 * pn.X - pn1.X, 2 * pn.Y - pn1.Y, 2 * pn.Z - pn1.Z}, 1.0);
  const TSplHPt s = SplHomogeneous({2 * p0.X - p1.X, 2 * p0.Y - p1.Y, 2 * p0.Z - p1.Z}, 1.0);
  for (int i = 1; i <= p - 1; ++i) {
    const double t = p == 2 ? 0.5 : static_cast<double>(i - 1) / (p - 2);
    Curve.Points.push_back(SplLerp(e, s, t));
  }
  Curve.Points.push_back(SplHomogeneous(p0, 1.0));
  const double last = Curve.Knots.back();
  const double delta = (last - Curve.Knots.front()) / (n < p ? 1.0 : static_cast<double>(n - p + 1));
  Curve.Knots.pop_back();
  Curve.Knots.insert(Curve.Knots.end(), static_cast<std::size_t>(p + 1), last + delta);
}

bool OpenCurve(TSplCurve& Curve) {
  ClampCurve(Curve);
  if (!CurveValid(Curve)) return false;
  const int p = Curve.Degree;
  int k = static_cast<int>(Curve.Knots.size()) - 1;
  const double last = Curve.Knots.back();
  while (k > 0 && KnotsEqual(Curve.Knots[static_cast<std::size_t>(k)], last)) --k;
  if (k <= p) return false;
  const double v = Curve.Knots[static_cast<std::size_t>(k)];
  for (int guard = 0; KnotMultiplicity(Curve, v) < p && guard <= p; ++guard) InsertKnot(Curve, v);
  int i = 0;
  while (i < static_cast<int>(Curve.Knots.size()) && !KnotsEqual(Curve.Knots[static_cast<std::size_t>(i)], v)) ++i;
  if (i > static_cast<int>(Curve.Points.size())) return false;
  Curve.Points.resize(static_cast<std::size_t>(i));
  Curve.Knots.resize(static_cast<std::size_t>(i));
  Curve.Knots.insert(Curve.Knots.end(), static_cast<std::size_t>(p + 1), v);
  return true;
}

bool DeleteControlPoint(TSplCurve& Curve, int Index) {
  ClampCurve(Curve);
  if (!CurveValid(Curve)) return false;
  const int p = Curve.Degree;
  if (static_cast<int>(Curve.Points.size()) <= p + 1 || Index < 0 || Index >= static_cast<int>(Curve.Points.size()))
    return false;
  Curve.Points.erase(Curve.Points.begin() + Index);
  const int k = static_cast<int>(Curve.Knots.size());
  const int knot = std::min(k - p - 2, std::max(p + 1, (p + 1) / 2 + Index));
  Curve.Knots.erase(Curve.Knots.begin() + knot);
  return true;
}

void FitPointsToCurve(TSplCurve& Curve, const TPoint3DArray& FitPoints, bool Closed, bool FlatEnds) {
  Curve = TSplCurve{};
  const int n = static_cast<int>(FitPoints.size());
  if (n < 2) return;
  Curve.Degree = 3;
  const auto third = [](const TPoint3D& A, const TPoint3D& B, double T) {
    return TPoint3D{A.X + (B.X - A.X) * T, A.Y + (B.Y - A.Y) * T, A.Z + (B.Z - A.Z) * T};
  };
  if (n == 2) {
    const TPoint3D f0 = FitPoints[0], f1 = FitPoints[1];
    for (double t : {0.0, 1.0 / 3.0, 2.0 / 3.0, 1.0}) Curve.Points.push_back(SplHomogeneous(third(f0, f1, t), 1.0));
    Curve.Knots = BezierKnotVector(1, 3);
    return;
  }
  const int m = Closed ? n : n - 1;
  TPoint3D before{2 * FitPoints[0].X - FitPoints[1].X, 2 * FitPoints[0].Y - FitPoints[1].Y,
                  2 * FitPoints[0].Z - FitPoints[1].Z};
  const TPoint3D& fl = FitPoints[static_cast<std::size_t>(n - 1)];
  const TPoint3D& fl1 = FitPoints[static_cast<std::size_t>(n - 2)];
  TPoint3D after{2 * fl.X - fl1.X, 2 * fl.Y - fl1.Y, 2 * fl.Z - fl1.Z};
  if (FlatEnds) before.Z = after.Z = 0.0;
  const auto at = [&](int I) -> TPoint3D {
    if (Closed) return FitPoints[static_cast<std::size_t>(((I % n) + n) % n)];
    if (I < 0) return before;
    if (I >= n) return after;
    return FitPoints[static_cast<std::size_t>(I)];
  };
  Curve.Points.resize(static_cast<std::size_t>(3 * m + 1));
  for (int i = 0; i < m; ++i) {
    const TPoint3D prev = at(i - 1), cur = at(i), next = at(i + 1), next2 = at(i + 2);
    Curve.Points[static_cast<std::size_t>(3 * i)] = SplHomogeneous(cur, 1.0);
    Curve.Points[static_cast<std::size_t>(3 * i + 1)] = SplHomogeneous(
        {cur.X + (next.X - prev.X) / 6, cur.Y + (next.Y - prev.Y) / 6, cur.Z + (next.Z - prev.Z) / 6}, 1.0);
    Curve.Points[static_cast<std::size_t>(3 * i + 2)] = SplHomogeneous(
        {next.X - (next2.X - cur.X) / 6, next.Y - (next2.Y - cur.Y) / 6, next.Z - (next2.Z - cur.Z) / 6}, 1.0);
  }
  Curve.Points[static_cast<std::size_t>(3 * m)] = SplHomogeneous(Closed ? FitPoints[0] : fl, 1.0);
  Curve.Knots = BezierKnotVector(m, 3);
}

void ArcToCurve(TSplCurve& Curve, const TPoint3D& Centre, double Radius, double StartAngle, double Sweep, double Z) {
  Curve = TSplCurve{};
  const int m = std::max(1, static_cast<int>(std::ceil(std::fabs(Sweep) / (std::numbers::pi / 2) - 1e-9)));
  const double delta = Sweep / m, h = delta / 2.0;
  Curve.Degree = 2;
  Curve.Points.resize(static_cast<std::size_t>(2 * m + 1));
  const auto on = [&](double A, double R) {
    return TPoint3D{Centre.X + R * std::cos(A), Centre.Y + R * std::sin(A), Z};
  };
  for (int i = 0; i < m; ++i) {
    const double a = StartAngle + i * delta;
    Curve.Points[static_cast<std::size_t>(2 * i)] = SplHomogeneous(on(a, Radius), 1.0);
    Curve.Points[static_cast<std::size_t>(2 * i + 1)] = SplHomogeneous(on(a + h, Radius / std::cos(h)), std::cos(h));
  }
  Curve.Points[static_cast<std::size_t>(2 * m)] = SplHomogeneous(on(StartAngle + Sweep, Radius), 1.0);
  Curve.Knots = BezierKnotVector(m, 2);
}

bool PolylineToCurve(TCADPolyline& Polyline, TSplCurve& Curve) {
  Curve = TSplCurve{};
  const int n = Polyline.PointCount();
  if (n < 2) return false;
  if (Polyline.SplineFlag) {
    FitPointsToCurve(Curve, Polyline.Points, Polyline.Closed, false);
    return Curve.Degree > 0;
  }
  Curve.Degree = 2;
  Curve.Points.push_back(SplHomogeneous(Polyline.GetPoint(0), 1.0));
  for (int i = 0; i + 1 < n; ++i) {
    const TPoint3D a = Polyline.GetPoint(i), b = Polyline.GetPoint(i + 1);
    const double c = std::hypot(b.X - a.X, b.Y - a.Y);
    if (c < 1e-12) continue;
    const double g = Polyline.GetBulge(i);
    if (std::fabs(g) < 1e-12) {
      Curve.Points.push_back(SplHomogeneous({(a.X + b.X) / 2, (a.Y + b.Y) / 2, (a.Z + b.Z) / 2}, 1.0));
      Curve.Points.push_back(SplHomogeneous(b, 1.0));
      continue;
    }
    const double theta = 4.0 * std::atan(g);
    const double r = c / (2.0 * std::fabs(std::sin(theta / 2.0)));
    const double s = (1.0 - g * g) * c / (4.0 * g);
    const TPoint3D centre{(a.X + b.X) / 2 - (b.Y - a.Y) / c * s, (a.Y + b.Y) / 2 + (b.X - a.X) / c * s, a.Z};
    TSplCurve arc;
    ArcToCurve(arc, centre, r, std::atan2(a.Y - centre.Y, a.X - centre.X), theta, a.Z);
    Curve.Points.insert(Curve.Points.end(), arc.Points.begin() + 1, arc.Points.end());
  }
  if (Curve.Points.size() <= 2) {
    Curve = TSplCurve{};
    return false;
  }
  Curve.Knots = BezierKnotVector((static_cast<int>(Curve.Points.size()) - 1) / 2, 2);
  return true;
}

bool SplineToCurve(const TCADSpline& Spline, TSplCurve& Curve) {
  Curve = TSplCurve{};
  const int n = Spline.PointCount();
  if (Spline.IsNurbs) {
    if (Spline.Degree <= 0 || Spline.Degree >= n || Spline.KnotCount() != n + Spline.Degree + 1) return false;
    Curve.Degree = Spline.Degree;
    Curve.Knots = Spline.Knots;
    for (int i = 0; i < n; ++i) Curve.Points.push_back(SplHomogeneous(Spline.GetPoint(i), Spline.GetWeight(i)));
    return true;
  }
  FitPointsToCurve(Curve, Spline.Points, Spline.Closed, true);
  return Curve.Degree > 0;
}

bool EntityToCurve(TDrawObject* Entity, TSplCurve& Curve) {
  Curve = TSplCurve{};
  if (auto* sp = dynamic_cast<TCADSpline*>(Entity)) return !IsSplineClosed(*sp) && SplineToCurve(*sp, Curve);
  if (auto* line = dynamic_cast<TCADLine*>(Entity)) {
    if (line->PointCount() < 2 || Distance3D(line->GetPoint(0), line->GetPoint(1)) <= 1e-12) return false;
    Curve.Degree = 1;
    Curve.Points = {SplHomogeneous(line->GetPoint(0), 1.0), SplHomogeneous(line->GetPoint(1), 1.0)};
    Curve.Knots = {0, 0, 1, 1};
    return true;
  }
  if (auto* arc = dynamic_cast<TCADArc*>(Entity)) {
    if (arc->PointCount() < 3) return false;
    const TPoint3D c = arc->GetCenter();
    const auto angle = [&](int I) {
      const TPoint3D p = arc->GetPoint(I);
      return std::atan2(p.Y - c.Y, p.X - c.X);
    };
    const double a0 = angle(0);
    double sweep = AngleSweep(a0, angle(2));
    if (AngleSweep(a0, angle(1)) > sweep) sweep -= kTwoPi;
    if (std::fabs(sweep) <= 1e-12) return false;
    ArcToCurve(Curve, c, arc->GetRadius(), a0, sweep, arc->GetPoint(0).Z);
    return true;
  }
  if (auto* pl = dynamic_cast<TCADPolyline*>(Entity)) return !pl->Closed && PolylineToCurve(*pl, Curve);
  return false;
}

void StoreCurveInSpline(TCADSpline& Spline, const TSplCurve& Curve) {
  Spline.ClearPoints();
  std::vector<double> weights;
  weights.reserve(Curve.Points.size());
  for (const TSplHPt& p : Curve.Points) {
    Spline.AddPoint(SplProject(p));
    weights.push_back(p[3]);
  }
  Spline.SetNurbs(Curve.Degree, Curve.Knots, weights);
  Spline.UpdateBounds();
}

bool IsSplineClosed(TCADSpline& Spline) {
  if (Spline.Closed) return true;
  if (!Spline.IsNurbs) return false;
  TPoint3DArray tess;
  Spline.GetTessellation(tess);
  if (tess.size() < 3) return false;
  const TPoint3D& a = tess.front();
  return Distance3D(a, tess.back()) < (std::fabs(a.X) + std::fabs(a.Y) + 1.0) * 1e-9;
}
