// TCADPolyline: spline fit (the vertices as the frame of a uniform B-spline)
// and curve fit (every segment replaced by a biarc along estimated tangents).
#include <cmath>
#include <limits>
#include <numbers>

#include "entities/CADPolyline.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kTwoPi = 2.0 * std::numbers::pi;
// Squared chord lengths below this count as no chord.
constexpr double kTinySquared = 1e-24;

std::size_t Sz(int N) { return N > 0 ? static_cast<std::size_t>(N) : 0; }

TPoint3D Lerp(const TPoint3D& A, const TPoint3D& B, double T) {
  return TPoint3D{(1.0 - T) * A.X + T * B.X, (1.0 - T) * A.Y + T * B.Y, (1.0 - T) * A.Z + T * B.Z};
}

// x brought into [-pi, pi).
double WrapAngle(double X) { return X - kTwoPi * std::floor((X + std::numbers::pi) / kTwoPi); }

struct TChord {
  double X = 0.0;
  double Y = 0.0;
  double L = 0.0;  // squared length
};

}  // namespace

int SplineFitDegree(int Count, int SplineType) {
  const int d = SplineType == 5 ? 2 : 3;
  return Count - 1 < d ? Count - 1 : d;
}

void EvaluateUniformBSpline(TPoint3DArray& Pts, const TPoint3DArray& Ctrl, bool Closed, int SplineType,
                            int Steps) {
  Pts.clear();
  const int n = static_cast<int>(Ctrl.size());
  if (n < 2) return;
  if (Steps < 1) Steps = 1;
  const int d = SplineFitDegree(n, SplineType);
  if (d <= 1) {
    Pts = Ctrl;
    return;
  }
  TPoint3DArray ctrl;
  std::vector<double> knots;
  int spans;
  if (Closed) {
    ctrl.reserve(Sz(n + d));
    for (int k = 0; k < n + d; ++k) ctrl.push_back(Ctrl[Sz(k % n)]);
    knots.resize(Sz(n + 2 * d + 1));
    for (std::size_t k = 0; k < knots.size(); ++k) knots[k] = static_cast<double>(k);
    spans = n;
  } else {
    ctrl = Ctrl;
    knots.resize(Sz(n + d + 1));
    for (int k = 0; k < n + d + 1; ++k)
      knots[Sz(k)] = k <= d ? 0.0 : (k < n ? static_cast<double>(k - d) : static_cast<double>(n - d));
    spans = n - d;
  }
  const int last = static_cast<int>(ctrl.size()) - 1;
  const int count = spans * Steps + 1;
  Pts.reserve(Sz(count));
  TPoint3D work[4];
  int s = d;
  for (int j = 0; j < count; ++j) {
    const double u = knots[Sz(d)] + static_cast<double>(j) / Steps;
    while (s < last && knots[Sz(s + 1)] <= u) ++s;
    // de Boor's algorithm on the d + 1 control points of span s.
    for (int r = 0; r <= d; ++r) work[r] = ctrl[Sz(s - d + r)];
    for (int k = 1; k <= d; ++k) {
      for (int r = d; r >= k; --r) {
        const int i = s - d + r;
        const double den = knots[Sz(i + d - k + 1)] - knots[Sz(i)];
        const double alpha = den == 0.0 ? 0.0 : (u - knots[Sz(i)]) / den;
        work[r] = Lerp(work[r - 1], work[r], alpha);
      }
    }
    Pts.push_back(work[d]);
  }
}

int SplineStepsFromCounts(int FitCount, int CtrlCount, bool Closed, int SplineType, int Default) {
  const int d = SplineFitDegree(CtrlCount, SplineType);
  if (d <= 1) return Default;
  const int spans = Closed ? CtrlCount : CtrlCount - d;
  if (spans <= 0) return Default;
  const int intervals = Closed ? FitCount : FitCount - 1;
  if (intervals > 0 && intervals % spans == 0) return intervals / spans;
  return Default;
}

void EstimateFitTangents(const TPoint3DArray& Pts, bool Closed, std::vector<double>& Tangents) {
  const int n = static_cast<int>(Pts.size());
  const int segs = Closed ? n : n - 1;
  if (segs <= 0) return;
  std::vector<TChord> chords(Sz(segs));
  for (int k = 0; k < segs; ++k) {
    const TPoint3D& a = Pts[Sz(k)];
    const TPoint3D& b = Pts[Sz((k + 1) % n)];
    TChord& c = chords[Sz(k)];
    c.X = b.X - a.X;
    c.Y = b.Y - a.Y;
    c.L = c.X * c.X + c.Y * c.Y;
  }
  auto chord = [&](int k) -> const TChord& { return chords[Sz(((k % segs) + segs) % segs)]; };
  // The absolute sine of the angle between two chords.
  auto sine = [&](int A, int B) {
    const TChord& ca = chord(A);
    const TChord& cb = chord(B);
    if (ca.L < kTinySquared || cb.L < kTinySquared) return 0.0;
    return std::fabs(ca.X * cb.Y - ca.Y * cb.X) / std::sqrt(ca.L * cb.L);
  };
  for (int i = 0; i < n && Sz(i) < Tangents.size(); ++i) {
    double w1 = 1.0, w2 = 1.0;
    TChord p, q;
    if (Closed) {
      p = chord(i - 1);
      q = chord(i);
      w1 = sine(i, i + 1);
      w2 = sine(i - 2, i - 1);
    } else if (i > 0 && i < n - 1) {
      p = chord(i - 1);
      q = chord(i);
      if (i + 1 < segs) w1 = sine(i, i + 1);
      if (i > 1) w2 = sine(i - 2, i - 1);
    } else {
      // An end: the neighbouring chord mirrored about the end chord stands in
      // for the chord that is missing beyond the end.
      if (i == 0) {
        q = chord(0);
        p = segs > 1 ? chord(1) : chord(0);
      } else {
        q = chord(segs - 1);
        p = segs > 1 ? chord(segs - 2) : chord(segs - 1);
      }
      if (q.L > kTinySquared) {
        const double f = 2.0 * (p.X * q.X + p.Y * q.Y) / q.L;
        p.X = f * q.X - p.X;
        p.Y = f * q.Y - p.Y;
        p.L = p.X * p.X + p.Y * p.Y;
      }
    }
    if (w1 + w2 < GeomEpsilon) w1 = w2 = 1.0;
    double tx = 0.0, ty = 0.0;
    if (p.L > kTinySquared) {
      tx += w1 * p.X / p.L;
      ty += w1 * p.Y / p.L;
    }
    if (q.L > kTinySquared) {
      tx += w2 * q.X / q.L;
      ty += w2 * q.Y / q.L;
    }
    if (std::fabs(tx) < 1e-300 && std::fabs(ty) < 1e-300) {
      tx = q.X;
      ty = q.Y;
    }
    Tangents[Sz(i)] = std::atan2(ty, tx);
  }
}

bool BiarcBetween(const TPoint3D& A, const TPoint3D& B, double TangentA, double TangentB, TPoint3D& Junction,
                  double& Bulge1, double& Bulge2) {
  Junction = TPoint3D{(A.X + B.X) / 2.0, (A.Y + B.Y) / 2.0, A.Z};
  Bulge1 = 0.0;
  Bulge2 = 0.0;
  const double dx = B.X - A.X, dy = B.Y - A.Y;
  if (dx * dx + dy * dy < kTinySquared) return false;
  const double phi = std::atan2(dy, dx);
  const double alpha = WrapAngle(TangentA - phi);
  const double beta = WrapAngle(TangentB - phi);
  // The tangent direction at the junction, relative to the chord.
  double m = 0.0;
  if (alpha * beta > 0.0) {
    m = 2.0 * std::atan(std::sqrt(std::tan(alpha / 2.0) * std::tan(beta / 2.0)));
    if (alpha > 0.0) m = -m;
  }
  const double g1 = (alpha + m) / 2.0;
  const double g2 = (m + beta) / 2.0;
  const double s = std::sin(g2 - g1);
  double t, u;
  if (std::fabs(s) < GeomEpsilon) {
    t = 0.5;
    u = std::tan(g1) / 2.0;
  } else {
    const double v = std::sin(g2) / s;
    t = v * std::cos(g1);
    u = v * std::sin(g1);
  }
  // (t, u): along and to the left of the chord, in chord lengths.
  Junction = TPoint3D{A.X + t * dx - u * dy, A.Y + t * dy + u * dx, A.Z};
  Bulge1 = std::tan((m - alpha) / 4.0);
  Bulge2 = std::tan((beta - m) / 4.0);
  return std::fabs(Bulge1) > GeomEpsilon || std::fabs(Bulge2) > GeomEpsilon;
}

// --- Methods ------------------------------------------------------------------------------------

void TCADPolyline::ComputeSplinePoints(TPoint3DArray& Pts) {
  EvaluateUniformBSpline(Pts, Points, Closed && PointCount() > 2, SplineType, SplineSteps);
}

void TCADPolyline::GetFitPoints(TPoint3DArray& Pts) {
  Pts.clear();
  ComputeSplinePoints(Pts);
  if (Closed && PointCount() > 2 && Pts.size() >= 2) Pts.pop_back();
}

void TCADPolyline::ApplyCurveFit() {
  if (CurveFit) Decurve();
  const int n = PointCount();
  if (n <= 1) return;
  EnsureBulges();
  EnsureWidths();
  EnsureTangents();
  const TPoint3DArray verts = Points;
  const std::vector<double> starts = StartWidths;
  const std::vector<double> ends = EndWidths;
  const std::vector<double> stored = Tangents;
  const bool loop = Closed && n > 2;
  std::vector<double> tangents(Sz(n), 0.0);
  EstimateFitTangents(verts, loop, tangents);
  for (std::size_t i = 0; i < tangents.size(); ++i)
    if (!std::isnan(stored[i])) tangents[i] = stored[i];
  const int segs = loop ? n : n - 1;
  struct TBiarc {
    TPoint3D Junction;
    double Bulge1 = 0.0;
    double Bulge2 = 0.0;
  };
  std::vector<TBiarc> arcs(Sz(segs));
  bool anyCurved = false;
  for (int i = 0; i < segs; ++i) {
    TBiarc& a = arcs[Sz(i)];
    const int j = (i + 1) % n;
    if (BiarcBetween(verts[Sz(i)], verts[Sz(j)], tangents[Sz(i)], tangents[Sz(j)], a.Junction, a.Bulge1,
                     a.Bulge2))
      anyCurved = true;
  }
  if (!anyCurved) {
    std::fill(Bulges.begin(), Bulges.end(), 0.0);
    SplineFlag = false;
    UpdateBounds();
    return;
  }
  TPoint3DArray pts;
  std::vector<double> bulges, newStarts, newEnds, newTangents;
  const std::size_t total = Sz(n + segs);
  pts.reserve(total);
  bulges.reserve(total);
  newStarts.reserve(total);
  newEnds.reserve(total);
  newTangents.reserve(total);
  for (int i = 0; i < n; ++i) {
    const std::size_t k = Sz(i);
    pts.push_back(verts[k]);
    newTangents.push_back(stored[k]);
    if (i < segs) {
      const TBiarc& a = arcs[k];
      const double wm = (starts[k] + ends[k]) / 2.0;
      bulges.push_back(a.Bulge1);
      newStarts.push_back(starts[k]);
      newEnds.push_back(wm);
      pts.push_back(a.Junction);
      bulges.push_back(a.Bulge2);
      newStarts.push_back(wm);
      newEnds.push_back(ends[k]);
      newTangents.push_back(kNaN);
    } else {
      bulges.push_back(0.0);
      newStarts.push_back(starts[k]);
      newEnds.push_back(ends[k]);
    }
  }
  Points = std::move(pts);
  Bulges = std::move(bulges);
  StartWidths = std::move(newStarts);
  EndWidths = std::move(newEnds);
  Tangents = std::move(newTangents);
  SplineFlag = false;
  CurveFit = true;
  UpdateBounds();
}

void TCADPolyline::Decurve() {
  if (CurveFit) {
    EnsureWidths();
    EnsureTangents();
    const std::size_t n = Points.size();
    TPoint3DArray pts;
    std::vector<double> starts, ends, tangents;
    for (std::size_t i = 0; i < n; i += 2) {
      pts.push_back(Points[i]);
      tangents.push_back(Tangents[i]);
      starts.push_back(StartWidths[i]);
      ends.push_back(i + 1 < n ? EndWidths[i + 1] : EndWidths[i]);
    }
    Points = std::move(pts);
    StartWidths = std::move(starts);
    EndWidths = std::move(ends);
    Tangents = std::move(tangents);
    CurveFit = false;
  }
  Bulges.clear();
  EnsureBulges();
  SplineFlag = false;
  UpdateBounds();
}
