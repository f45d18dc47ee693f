#include "entities/CADSpline.h"

#include <algorithm>
#include <cmath>

#include "core/DXFStream.h"
#include "core/Stream.h"
#include "entities/CADHatch.h"
#include "entities/CADPolyline.h"
#include "entities/DXFEntityTables.h"
#include "entities/LinetypeStroke.h"
#include "render/GeometryStyle.h"

namespace {

// The span neighbours A, B, C, D of span K of the interpolated form.
void SpanNeighbours(const TPoint3DArray& P, bool Closed, int K, TPoint3D& A, TPoint3D& B, TPoint3D& C,
                    TPoint3D& D) {
  const int n = static_cast<int>(P.size());
  const auto at = [&](int I) { return P[static_cast<std::size_t>(I)]; };
  if (Closed) {
    A = at(((K - 1) % n + n) % n);
    B = at(K % n);
    C = at((K + 1) % n);
    D = at((K + 2) % n);
    return;
  }
  B = at(K);
  C = at(K + 1);
  A = K > 0 ? at(K - 1) : PointSub(VectorScale(at(0), 2.0), at(1));
  D = K + 2 < n ? at(K + 2) : PointSub(VectorScale(at(n - 1), 2.0), at(n - 2));
}

TPoint3D CatmullRom(const TPoint3D& A, const TPoint3D& B, const TPoint3D& C, const TPoint3D& D, double T) {
  const double t2 = T * T, t3 = t2 * T;
  const double wa = -0.5 * t3 + t2 - 0.5 * T;
  const double wb = 1.5 * t3 - 2.5 * t2 + 1.0;
  const double wc = -1.5 * t3 + 2.0 * t2 + 0.5 * T;
  const double wd = 0.5 * t3 - 0.5 * t2;
  return TPoint3D{A.X * wa + B.X * wb + C.X * wc + D.X * wd, A.Y * wa + B.Y * wb + C.Y * wc + D.Y * wd,
                  A.Z * wa + B.Z * wb + C.Z * wc + D.Z * wd};
}

int Spans(int N, bool Closed) { return Closed ? N : N - 1; }

// Below the bytes left, or the read fails before it allocates.
std::int32_t ReadBoundedCount(TStream& S, std::int64_t ItemBytes) {
  const std::int32_t n = S.ReadInt32();
  if (n <= 0) return 0;
  const std::int64_t left = S.Size() - S.Position();
  if (static_cast<std::int64_t>(n) * ItemBytes > left) throw EReadError();
  return n;
}

}  // namespace

namespace velmo {

TPoint3D EvaluateNurbs(std::int32_t Degree, const std::vector<double>& U, const TPoint3DArray& P,
                       const std::vector<double>& W, double u) {
  const int p = Degree;
  const int n = static_cast<int>(P.size());
  const auto knot = [&](int I) { return U[static_cast<std::size_t>(I)]; };
  int k;
  if (u >= knot(n)) {
    k = n - 1;
  } else if (u <= knot(p)) {
    k = p;
  } else {
    int low = p, high = n;
    int mid = (low + high) / 2;
    // The bound on the steps keeps a knot vector that is not sorted from
    // running forever.
    for (int guard = 0; (u < knot(mid) || u >= knot(mid + 1)) && guard < 64; ++guard) {
      if (u < knot(mid))
        high = mid;
      else
        low = mid;
      mid = (low + high) / 2;
      if (high - low <= 1) {
        mid = low;
        break;
      }
    }
    k = mid;
  }
  std::vector<TSplineHPoint> d(static_cast<std::size_t>(p) + 1);
  for (int j = 0; j <= p; ++j) {
    const int i = k - p + j;
    if (i >= 0 && i < n) {
      const double w = static_cast<std::size_t>(i) < W.size() ? W[static_cast<std::size_t>(i)] : 1.0;
      const TPoint3D& q = P[static_cast<std::size_t>(i)];
      d[static_cast<std::size_t>(j)] = {q.X * w, q.Y * w, q.Z * w, w};
    } else {
      d[static_cast<std::size_t>(j)] = {0.0, 0.0, 0.0, 0.0};
    }
  }
  for (int r = 1; r <= p; ++r)
    for (int j = p; j >= r; --j) {
      const double lo = knot(j + k - p);
      const double den = knot(j + k - r + 1) - lo;
      const double alpha = std::fabs(den) < 1e-12 ? 0.0 : (u - lo) / den;
      TSplineHPoint& a = d[static_cast<std::size_t>(j)];
      const TSplineHPoint& b = d[static_cast<std::size_t>(j) - 1];
      for (int c = 0; c < 4; ++c) a[static_cast<std::size_t>(c)] = alpha * a[static_cast<std::size_t>(c)] +
                                                                    (1.0 - alpha) * b[static_cast<std::size_t>(c)];
    }
  const TSplineHPoint& r = d[static_cast<std::size_t>(p)];
  if (std::fabs(r[3]) < 1e-12) return TPoint3D{r[0], r[1], r[2]};
  return TPoint3D{r[0] / r[3], r[1] / r[3], r[2] / r[3]};
}

}  // namespace velmo

TCADSpline::TCADSpline(IEntityOwner* AOwner) : TDrawObject(AOwner) {}

void TCADSpline::SetNurbs(std::int32_t ADegree, const std::vector<double>& AKnots,
                          const std::vector<double>& AWeights) {
  IsNurbs = true;
  Degree = ADegree <= 0 ? 1 : ADegree;
  Knots = AKnots;
  Weights = AWeights;
  Dirty = true;
}

double TCADSpline::GetKnot(int Index) const {
  return Index >= 0 && Index < KnotCount() ? Knots[static_cast<std::size_t>(Index)] : 0.0;
}

double TCADSpline::GetWeight(int Index) const {
  return Index >= 0 && Index < WeightCount() ? Weights[static_cast<std::size_t>(Index)] : 1.0;
}

bool TCADSpline::IsRational() const {
  return std::any_of(Weights.begin(), Weights.end(), [](double W) { return std::fabs(W - 1.0) > 1e-9; });
}

bool TCADSpline::IsValidNurbs() const {
  const int n = PointCount();
  return IsNurbs && Degree > 0 && Degree < n && KnotCount() == n + Degree + 1;
}

void TCADSpline::AddPoint(const TPoint3D& P) {
  TDrawObject::AddPoint(P);
  Dirty = true;
}

void TCADSpline::SetClosed(bool Value) {
  if (Closed == Value) return;
  Closed = Value;
  Dirty = true;
}

void TCADSpline::SetTension(double Value) {
  if (Tension == Value) return;
  Tension = Value;
  Dirty = true;
}

void TCADSpline::SetSteps(std::int32_t Value) {
  if (Steps == Value) return;
  Steps = Value;
  Dirty = true;
}

int TCADSpline::ExpectedCacheCount() const {
  const int n = PointCount();
  const int steps = std::max(1, Steps);
  if (n < 2) return 0;
  if (IsValidNurbs()) {
    const double u0 = Knots[static_cast<std::size_t>(Degree)], u1 = Knots[static_cast<std::size_t>(n)];
    if (!(u1 > u0)) return 0;
    return std::max(2, (n - Degree) * steps + 1);
  }
  if (n == 2) return 2;
  return steps * Spans(n, Closed) + 1;
}

void TCADSpline::Tessellate(TPoint3DArray& Out) const {
  Out.clear();
  const int n = PointCount();
  const int steps = std::max(1, Steps);
  if (n < 2) return;
  if (IsValidNurbs()) {
    const double u0 = Knots[static_cast<std::size_t>(Degree)], u1 = Knots[static_cast<std::size_t>(n)];
    if (!(u1 > u0)) return;
    const int count = std::max(2, (n - Degree) * steps + 1);
    Out.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
      const double u = std::min(u1, u0 + i * (u1 - u0) / (count - 1));
      Out.push_back(velmo::EvaluateNurbs(Degree, Knots, Points, Weights, u));
    }
    return;
  }
  if (n == 2) {
    Out = Points;
    return;
  }
  const int m = Spans(n, Closed);
  Out.reserve(static_cast<std::size_t>(m) * static_cast<std::size_t>(steps) + 1);
  for (int k = 0; k < m; ++k) {
    TPoint3D a, b, c, d;
    SpanNeighbours(Points, Closed, k, a, b, c, d);
    for (int i = 0; i < steps; ++i) Out.push_back(CatmullRom(a, b, c, d, static_cast<double>(i) / steps));
  }
  Out.push_back(Closed ? Points[0] : Points[static_cast<std::size_t>(n) - 1]);
}

void TCADSpline::EnsureTessellation() {
  if (!Dirty && static_cast<int>(Cache.size()) == ExpectedCacheCount()) return;
  Tessellate(Cache);
  Dirty = false;
}

void TCADSpline::GetParamRange(double& T0, double& T1) const {
  const int n = PointCount();
  T0 = 0.0;
  T1 = 0.0;
  if (IsValidNurbs()) {
    T0 = Knots[static_cast<std::size_t>(Degree)];
    T1 = Knots[static_cast<std::size_t>(n)];
  } else if (n == 2) {
    T1 = 1.0;
  } else if (n >= 3) {
    T1 = Spans(n, Closed);
  }
}

TPoint3D TCADSpline::PointAt(double T) const {
  const int n = PointCount();
  if (n == 0) return TPoint3D{};
  double t0 = 0.0, t1 = 0.0;
  GetParamRange(t0, t1);
  if (!(T >= t0)) T = t0;  // NaN takes the start too
  if (T > t1) T = t1;
  if (IsValidNurbs()) return velmo::EvaluateNurbs(Degree, Knots, Points, Weights, T);
  if (n == 1) return Points[0];
  if (n == 2) return PointAdd(Points[0], VectorScale(PointSub(Points[1], Points[0]), T));
  const int m = Spans(n, Closed);
  const int k = std::clamp(static_cast<int>(T), 0, m - 1);
  TPoint3D a, b, c, d;
  SpanNeighbours(Points, Closed, k, a, b, c, d);
  return CatmullRom(a, b, c, d, T - k);
}

double TCADSpline::TessellationParam(int Index) const {
  const int n = PointCount();
  if (IsValidNurbs()) {
    const int count = std::max(2, (n - Degree) * std::max(1, Steps) + 1);
    const double u0 = Knots[static_cast<std::size_t>(Degree)], u1 = Knots[static_cast<std::size_t>(n)];
    return u0 + Index * (u1 - u0) / (count - 1);
  }
  if (n >= 3) return static_cast<double>(Index) / std::max(1, Steps);
  return Index;
}

double TCADSpline::GetLength() {
  EnsureTessellation();
  double len = 0.0;
  for (std::size_t i = 1; i < Cache.size(); ++i) len += Distance2D(Cache[i - 1], Cache[i]);
  return len;
}

double TCADSpline::GetArea() {
  EnsureTessellation();
  if (Cache.size() < 2) return 0.0;
  double sum = 0.0;
  for (std::size_t i = 0; i + 1 < Cache.size(); ++i) sum += Cache[i].X * Cache[i + 1].Y - Cache[i + 1].X * Cache[i].Y;
  return std::fabs(sum) / 2.0;
}

void TCADSpline::Draw(TCADRenderContext& RC, const TViewportParams& View) {
  EnsureTessellation();
  if (Cache.size() > 1) {
    TPointArray screen;
    screen.reserve(Cache.size());
    for (const TPoint3D& p : Cache) screen.push_back(WorldToScreen(p, View));
    velmo::StrokeScreenPolyline(*this, RC, View, screen);
  }
  if (!ShowPoints) return;
  const std::int32_t size = PointMarkerPixelSize(View, 3, View.PointSize);
  const TColor colour = GetEffectiveColor(RC.Frame);
  for (const TPoint3D& p : Points) {
    const TPoint s = WorldToScreen(p, View);
    DrawPointMarker(RC, s.X, s.Y, View.PointStyle, size, colour);
  }
}

void TCADSpline::DrawOverlay(TCADRenderContext&, const TViewportParams&) {}

std::unique_ptr<TDrawObject> TCADSpline::Clone() {
  auto copy = std::make_unique<TCADSpline>(Owner);
  CopyAttributes(*copy);
  copy->Closed = Closed;
  copy->Tension = Tension;
  copy->Steps = Steps;
  copy->ShowPoints = ShowPoints;
  copy->IsNurbs = IsNurbs;
  copy->Degree = Degree;
  copy->Knots = Knots;
  copy->Weights = Weights;
  for (const TPoint3D& p : Points) copy->AddPoint(p);
  copy->UpdateBounds();
  return copy;
}

void TCADSpline::GetTypeName(std::string& S) const { S = Closed ? "Closed Spline" : "Spline"; }

void TCADSpline::WriteDXF(TDXFWriter& W) {
  const int n = PointCount();
  if (n < 2) return;
  velmo::WriteDxfEntityHeader(*this, W, "SPLINE");
  W.WriteString(100, "AcDbSpline");
  const bool rational = IsNurbs && IsRational();
  W.WriteInt(70, 8 + (Closed ? 1 : 0) + (rational ? 4 : 0));
  W.WriteInt(71, IsNurbs ? Degree : 3);
  W.WriteInt(72, IsNurbs ? KnotCount() : 0);
  W.WriteInt(73, IsNurbs ? n : 0);
  W.WriteInt(74, IsNurbs ? 0 : n);
  W.WriteReal(42, 1e-7);
  W.WriteReal(43, 1e-7);
  if (IsNurbs) {
    for (const double k : Knots) W.WriteReal(40, k);
    if (rational)
      for (int i = 0; i < n; ++i) W.WriteReal(41, GetWeight(i));
    for (const TPoint3D& p : Points) {
      W.WriteReal(10, p.X);
      W.WriteReal(20, p.Y);
      W.WriteReal(30, p.Z);
    }
  } else {
    W.WriteReal(44, 1e-10);
    for (const TPoint3D& p : Points) {
      W.WriteReal(11, p.X);
      W.WriteReal(21, p.Y);
      W.WriteReal(31, p.Z);
    }
  }
  if (velmo::FillWritesDXFHatch(*this)) {
    TDrawObject::WriteXData(W);
    WriteFillAsDXFHatch(W, *this);
  }
}

void TCADSpline::WriteXData(TDXFWriter& W) {
  if (PointCount() >= 2 && velmo::FillWritesDXFHatch(*this)) return;
  TDrawObject::WriteXData(W);
}

void TCADSpline::GetTessellation(TPoint3DArray& Pts) {
  EnsureTessellation();
  Pts = Cache;
}

void TCADSpline::Explode(TDrawObjectArray& Parts) {
  Parts.clear();
  EnsureTessellation();
  if (Cache.size() <= 1) return;
  auto polyline = std::make_unique<TCADPolyline>(Owner);
  std::size_t count = Cache.size();
  // The closed polyline's own closing segment stands for the repeated
  // first point.
  if (Closed && count > 2 && Cache.back() == Cache.front()) --count;
  for (std::size_t i = 0; i < count; ++i) polyline->AddVertex(Cache[i]);
  polyline->Closed = Closed;
  velmo::CopyExplodeAttributes(*this, *polyline);
  polyline->UpdateBounds();
  Parts.push_back(std::move(polyline));
}

void TCADSpline::UpdateBounds() {
  ++ModCount;
  Dirty = true;
  EnsureTessellation();
  BoxReset(Bounds);
  for (const TPoint3D& p : Cache) BoxIncludePoint(Bounds, p);
  for (const TPoint3D& p : Points) BoxIncludePoint(Bounds, p);
}

void TCADSpline::SaveToStream(TStream& S) {
  TDrawObject::SaveToStream(S);
  S.WriteBoolean(Closed);
  S.WriteDouble(Tension);
  S.WriteInt32(Steps);
  S.WriteBoolean(IsNurbs);
  S.WriteInt32(Degree);
  S.WriteInt32(KnotCount());
  for (const double k : Knots) S.WriteDouble(k);
  S.WriteInt32(WeightCount());
  for (const double w : Weights) S.WriteDouble(w);
}

void TCADSpline::LoadFromStream(TStream& S) {
  TDrawObject::LoadFromStream(S);
  Closed = S.ReadBoolean();
  Tension = S.ReadDouble();
  Steps = S.ReadInt32();
  IsNurbs = S.ReadBoolean();
  Degree = S.ReadInt32();
  Knots.assign(static_cast<std::size_t>(ReadBoundedCount(S, 8)), 0.0);
  for (double& k : Knots) k = S.ReadDouble();
  Weights.assign(static_cast<std::size_t>(ReadBoundedCount(S, 8)), 0.0);
  for (double& w : Weights) w = S.ReadDouble();
  UpdateBounds();
}
