// TCADSpline: cutting a piece out of a spline. Whatever its form, the source
// is first described exactly as a NURBS, the piece is then extracted by
// raising the knots at its ends to full multiplicity, and on a closed spline
// whose interval runs past the end two pieces are joined.
#include <algorithm>
#include <cmath>

#include "entities/CADSpline.h"

namespace {

constexpr double kKnotTol = 1e-10;

int CountNear(const std::vector<double>& Knots, double U) {
  return static_cast<int>(
      std::count_if(Knots.begin(), Knots.end(), [U](double K) { return std::fabs(K - U) <= kKnotTol; }));
}

}  // namespace

TSplineHPoint TCADSpline::MakeHomogeneous(const TPoint3D& P, double W) { return {P.X * W, P.Y * W, P.Z * W, W}; }

void TCADSpline::InsertKnot(TSplineNurbs& N, double U) {
  const int p = N.Degree;
  const int n = static_cast<int>(N.Points.size());
  const int knots = static_cast<int>(N.Knots.size());
  if (p < 1 || n < 1 || knots != n + p + 1) return;
  int k = p;
  for (int i = p; i <= knots - p - 2; ++i)
    if (N.Knots[static_cast<std::size_t>(i)] <= U + kKnotTol) k = i;
  std::vector<TSplineHPoint> q(static_cast<std::size_t>(n) + 1);
  for (int i = 0; i <= n; ++i) {
    const std::size_t si = static_cast<std::size_t>(i);
    if (i <= k - p) {
      q[si] = N.Points[si];
    } else if (i > k) {
      q[si] = N.Points[si - 1];
    } else {
      const double lo = N.Knots[si];
      const double den = N.Knots[si + static_cast<std::size_t>(p)] - lo;
      const double alpha = std::fabs(den) < 1e-14 ? 0.0 : (U - lo) / den;
      for (std::size_t c = 0; c < 4; ++c) q[si][c] = (1.0 - alpha) * N.Points[si - 1][c] + alpha * N.Points[si][c];
    }
  }
  N.Points = std::move(q);
  N.Knots.insert(N.Knots.begin() + k + 1, U);
}

void TCADSpline::RaiseMultiplicity(TSplineNurbs& N, double U) {
  for (int guard = 0; guard <= N.Degree && CountNear(N.Knots, U) < N.Degree; ++guard) {
    const std::size_t before = N.Knots.size();
    InsertKnot(N, U);
    if (N.Knots.size() == before) return;
  }
}

void TCADSpline::ExtractNurbs(TSplineNurbs& R, const TSplineNurbs& N, double A, double B) {
  const int p = N.Degree;
  R = TSplineNurbs{};
  R.Degree = p;
  TSplineNurbs raised = N;
  RaiseMultiplicity(raised, A);
  RaiseMultiplicity(raised, B);
  const int count = static_cast<int>(raised.Knots.size());
  int ia = -1, ib = -1;
  for (int i = 0; i < count; ++i) {
    const double k = raised.Knots[static_cast<std::size_t>(i)];
    if (std::fabs(k - A) <= kKnotTol) ia = i;
    if (ib < 0 && std::fabs(k - B) <= kKnotTol) ib = i;
  }
  if (ia < 0 || ib < 0 || ia < p || ia >= ib || static_cast<int>(raised.Points.size()) < ib) return;
  R.Points.assign(raised.Points.begin() + (ia - p), raised.Points.begin() + ib);
  R.Knots.assign(static_cast<std::size_t>(p) + 1, A);
  R.Knots.insert(R.Knots.end(), raised.Knots.begin() + ia + 1, raised.Knots.begin() + ib);
  R.Knots.insert(R.Knots.end(), static_cast<std::size_t>(p) + 1, B);
}

void TCADSpline::JoinNurbs(TSplineNurbs& R, const TSplineNurbs& X, const TSplineNurbs& Y) {
  R = TSplineNurbs{};
  R.Degree = X.Degree;
  const int p = X.Degree;
  const std::size_t nx = X.Points.size();
  if (X.Points.empty() || Y.Points.empty() || X.Knots.size() != nx + static_cast<std::size_t>(p) + 1 ||
      Y.Knots.size() < static_cast<std::size_t>(p) + 1 || Y.Degree != p)
    return;
  R.Points = X.Points;
  R.Points.insert(R.Points.end(), Y.Points.begin() + 1, Y.Points.end());
  R.Knots.assign(X.Knots.begin(), X.Knots.end() - 1);
  const double d = X.Knots[static_cast<std::size_t>(p) + nx] - Y.Knots[0];
  for (std::size_t i = static_cast<std::size_t>(p) + 1; i < Y.Knots.size(); ++i) R.Knots.push_back(Y.Knots[i] + d);
}

bool TCADSpline::ToSplineNurbs(TSplineNurbs& N) const {
  N = TSplineNurbs{};
  const int n = PointCount();
  if (n < 2) return false;
  if (IsValidNurbs()) {
    N.Degree = Degree;
    N.Knots = Knots;
    for (int i = 0; i < n; ++i) N.Points.push_back(MakeHomogeneous(Points[static_cast<std::size_t>(i)], GetWeight(i)));
    return true;
  }
  if (n == 2) {
    N.Degree = 1;
    N.Knots = {0.0, 0.0, 1.0, 1.0};
    N.Points = {MakeHomogeneous(Points[0], 1.0), MakeHomogeneous(Points[1], 1.0)};
    return true;
  }
  // The Catmull-Rom span from B to C is the cubic Bezier curve B,
  // B + (C - A) / 6, C - (D - B) / 6, C.
  const int m = Closed ? n : n - 1;
  N.Degree = 3;
  const auto at = [&](int I) { return Points[static_cast<std::size_t>(I)]; };
  for (int k = 0; k < m; ++k) {
    TPoint3D a, b, c, d;
    if (Closed) {
      a = at(((k - 1) % n + n) % n);
      b = at(k % n);
      c = at((k + 1) % n);
      d = at((k + 2) % n);
    } else {
      b = at(k);
      c = at(k + 1);
      a = k > 0 ? at(k - 1) : PointSub(VectorScale(at(0), 2.0), at(1));
      d = k + 2 < n ? at(k + 2) : PointSub(VectorScale(at(n - 1), 2.0), at(n - 2));
    }
    if (k == 0) N.Points.push_back(MakeHomogeneous(b, 1.0));
    N.Points.push_back(MakeHomogeneous(PointAdd(b, VectorScale(PointSub(c, a), 1.0 / 6.0)), 1.0));
    N.Points.push_back(MakeHomogeneous(PointSub(c, VectorScale(PointSub(d, b), 1.0 / 6.0)), 1.0));
    N.Points.push_back(MakeHomogeneous(c, 1.0));
  }
  N.Knots.assign(4, 0.0);
  for (int i = 1; i < m; ++i) N.Knots.insert(N.Knots.end(), 3, static_cast<double>(i));
  N.Knots.insert(N.Knots.end(), 4, static_cast<double>(m));
  return true;
}

std::unique_ptr<TCADSpline> TCADSpline::SubSpline(double T0, double T1) const {
  if (PointCount() < 2) return nullptr;
  double s = 0.0, e = 0.0;
  GetParamRange(s, e);
  if (!(e > s) || !(T1 - T0 > 1e-10)) return nullptr;
  T0 = std::max(T0, s);
  if (!Closed) T1 = std::min(T1, e);
  if (T1 > e + (e - s)) return nullptr;
  TSplineNurbs source;
  if (!ToSplineNurbs(source)) return nullptr;
  TSplineNurbs piece;
  if (T1 > e + 1e-10) {
    if (e - T0 <= 1e-10) {
      ExtractNurbs(piece, source, s, T1 - (e - s));
    } else {
      TSplineNurbs head, tail;
      ExtractNurbs(head, source, T0, e);
      ExtractNurbs(tail, source, s, T1 - (e - s));
      JoinNurbs(piece, head, tail);
    }
  } else {
    ExtractNurbs(piece, source, T0, std::min(T1, e));
  }
  if (piece.Points.size() <= 1) return nullptr;

  auto result = std::make_unique<TCADSpline>(Owner);
  CopyAttributes(*result);
  result->Tension = Tension;
  result->Steps = Steps;
  result->ShowPoints = ShowPoints;
  std::vector<double> weights;
  bool rational = false;
  for (const TSplineHPoint& h : piece.Points) {
    const double w = std::fabs(h[3]) < 1e-14 ? 1.0 : h[3];
    weights.push_back(w);
    if (std::fabs(w - 1.0) > 1e-12) rational = true;
    result->AddPoint(TPoint3D{h[0] / w, h[1] / w, h[2] / w});
  }
  if (!rational) weights.clear();
  result->SetNurbs(piece.Degree, piece.Knots, weights);
  result->UpdateBounds();
  return result;
}
