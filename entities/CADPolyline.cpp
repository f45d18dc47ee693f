// TCADPolyline: data, vertex lists, widths and bulges, geometry, clone,
// transforms and the snapshot fields.
#include "entities/CADPolyline.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <utility>

#include "core/Stream.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kPi = std::numbers::pi;

std::size_t Sz(int N) { return N > 0 ? static_cast<std::size_t>(N) : 0; }

// Grows V to at least N entries of Fill.
void GrowTo(std::vector<double>& V, int N, double Fill) {
  if (V.size() < Sz(N)) V.resize(Sz(N), Fill);
}

TMatrix TranslationOf(const TPoint3D& V) { return MatrixTranslation(V); }

TMatrix AboutBase(const TPoint3D& Base, const TMatrix& Linear) {
  const TMatrix toOrigin = MatrixTranslation(TPoint3D{-Base.X, -Base.Y, -Base.Z});
  return MatrixMultiply(MatrixTranslation(Base), MatrixMultiply(Linear, toOrigin));
}

std::int64_t BytesLeft(TStream& S) {
  const std::int64_t left = S.Size() - S.Position();
  return left > 0 ? left : 0;
}

// A count of doubles followed by that many doubles; a count larger than the
// bytes left is a damaged snapshot.
std::int32_t ReadCount(TStream& S, std::int64_t BytesPerEntry) {
  const std::int32_t count = S.ReadInt32();
  if (count <= 0) return 0;
  if (static_cast<std::int64_t>(count) * BytesPerEntry > BytesLeft(S)) throw EReadError();
  return count;
}

std::vector<double> ReadDoubles(TStream& S, std::int32_t Count) {
  std::vector<double> v(Sz(Count));
  for (double& d : v) d = S.ReadDouble();
  return v;
}

}  // namespace

TCADPolyline::TCADPolyline(IEntityOwner* AOwner) : TDrawObject(AOwner) {}

// --- Vertex lists ----------------------------------------------------------------------

void TCADPolyline::AddVertex(const TPoint3D& P) {
  AddPoint(P);
  const std::size_t n = Points.size();
  Bulges.resize(n, 0.0);
  StartWidths.resize(n, 0.0);
  EndWidths.resize(n, 0.0);
  Bulges.back() = 0.0;
  StartWidths.back() = 0.0;
  EndWidths.back() = 0.0;
  if (!Tangents.empty()) {
    Tangents.resize(n, kNaN);
    Tangents.back() = kNaN;
  }
}

void TCADPolyline::SetVertices(const TPoint3DArray& Pts) {
  Points = Pts;
  Bulges.assign(Pts.size(), 0.0);
  StartWidths.assign(Pts.size(), 0.0);
  EndWidths.assign(Pts.size(), 0.0);
  Tangents.clear();
  CurveFit = false;
  UpdateBounds();
}

void TCADPolyline::InsertVertexAfter(int Index, const TPoint3D& P) {
  const int n = PointCount();
  if (n == 0) {
    AddVertex(P);
  } else {
    if (Index < 0 || Index >= n) Index = n - 1;
    // The arrays are made whole for the present vertices before they grow.
    EnsureBulges();
    EnsureWidths();
    Points.insert(Points.begin() + Index + 1, P);
    Bulges.insert(Bulges.begin() + Index, 0.0);
    StartWidths.insert(StartWidths.begin() + Index + 1, 0.0);
    EndWidths.insert(EndWidths.begin() + Index + 1, 0.0);
    if (!Tangents.empty()) {
      const std::size_t at = std::min(Tangents.size(), Sz(Index + 1));
      Tangents.insert(Tangents.begin() + static_cast<std::ptrdiff_t>(at), kNaN);
    }
  }
  CurveFit = false;
  UpdateBounds();
}

void TCADPolyline::DeleteVertex(int Index) {
  const int n = PointCount();
  if (n < 3 || Index < 0 || Index >= n) return;
  EnsureWidths();
  Points.erase(Points.begin() + Index);
  auto eraseAt = [Index](std::vector<double>& V) {
    if (V.empty()) return;
    const std::size_t at = std::min(V.size() - 1, Sz(Index));
    V.erase(V.begin() + static_cast<std::ptrdiff_t>(at));
  };
  eraseAt(Bulges);
  eraseAt(StartWidths);
  eraseAt(EndWidths);
  if (Sz(Index) < Tangents.size()) Tangents.erase(Tangents.begin() + Index);
  CurveFit = false;
  EnsureBulges();
  UpdateBounds();
}

void TCADPolyline::Reverse() {
  const int n = PointCount();
  if (n < 2) return;
  std::reverse(Points.begin(), Points.end());
  EnsureBulges();
  std::reverse(Bulges.begin(), Bulges.begin() + (n - 1));
  for (double& b : Bulges) b = -b;
  EnsureWidths();
  std::reverse(StartWidths.begin(), StartWidths.begin() + (n - 1));
  std::reverse(EndWidths.begin(), EndWidths.begin() + (n - 1));
  for (std::size_t i = 0; i < StartWidths.size() && i < EndWidths.size(); ++i)
    std::swap(StartWidths[i], EndWidths[i]);
  UpdateBounds();
  if (Tangents.size() == Sz(n)) {
    std::reverse(Tangents.begin(), Tangents.end());
    for (double& t : Tangents)
      if (!std::isnan(t)) t += kPi;
  }
}

void TCADPolyline::OpenBetween(int FromIndex, int ToIndex) {
  const int n = PointCount();
  if (n <= 2 || FromIndex < 0 || FromIndex > ToIndex || ToIndex >= n) return;
  EnsureBulges();
  EnsureWidths();
  EnsureTangents();
  const int m = FromIndex == ToIndex ? n + 1 : n + FromIndex - ToIndex + 1;
  TPoint3DArray pts(Sz(m));
  std::vector<double> bulges(Sz(m)), starts(Sz(m)), ends(Sz(m)), tangents(Sz(m));
  for (int k = 0; k < m; ++k) {
    const std::size_t src = Sz((ToIndex + k) % n);
    const std::size_t dst = Sz(k);
    pts[dst] = Points[src];
    bulges[dst] = Bulges[src];
    starts[dst] = StartWidths[src];
    ends[dst] = EndWidths[src];
    tangents[dst] = Tangents[src];
  }
  bulges.back() = 0.0;
  Points = std::move(pts);
  Bulges = std::move(bulges);
  StartWidths = std::move(starts);
  EndWidths = std::move(ends);
  Tangents = std::move(tangents);
  Closed = false;
  CurveFit = false;
  UpdateBounds();
}

void TCADPolyline::SetElevation(double Z) {
  if (Z == Elevation) return;
  Elevation = Z;
  for (TPoint3D& p : Points) p.Z = Z;
}

void TCADPolyline::SetNormal(const TPoint3D& N) {
  Normal = VectorLength(N) < GeomEpsilon ? TPoint3D{0.0, 0.0, 1.0} : VectorNormalize(N);
  UpdateBounds();
}

// --- Widths, bulges and tangents ------------------------------------------------------------

void TCADPolyline::EnsureBulges() { GrowTo(Bulges, PointCount(), 0.0); }

void TCADPolyline::EnsureWidths() {
  GrowTo(StartWidths, PointCount(), 0.0);
  // The two width arrays always have the same length.
  StartWidths.resize(std::max(StartWidths.size(), EndWidths.size()), 0.0);
  EndWidths.resize(StartWidths.size(), 0.0);
}

void TCADPolyline::EnsureTangents() { GrowTo(Tangents, PointCount(), kNaN); }

void TCADPolyline::SetSegmentWidths(int Index, double StartWidth, double EndWidth) {
  EnsureWidths();
  if (Index < 0 || Sz(Index) >= StartWidths.size()) return;
  StartWidths[Sz(Index)] = StartWidth;
  EndWidths[Sz(Index)] = EndWidth;
}

double TCADPolyline::GetStartWidth(int Index) {
  EnsureWidths();
  return Index >= 0 && Sz(Index) < StartWidths.size() ? StartWidths[Sz(Index)] : 0.0;
}

double TCADPolyline::GetEndWidth(int Index) {
  EnsureWidths();
  return Index >= 0 && Sz(Index) < EndWidths.size() ? EndWidths[Sz(Index)] : 0.0;
}

void TCADPolyline::SetConstantWidth(double W) {
  EnsureWidths();
  std::fill(StartWidths.begin(), StartWidths.end(), W);
  std::fill(EndWidths.begin(), EndWidths.end(), W);
}

bool TCADPolyline::HasWidths() const {
  for (std::size_t i = 0; i < StartWidths.size(); ++i) {
    if (std::fabs(StartWidths[i]) > GeomEpsilon) return true;
    if (i < EndWidths.size() && std::fabs(EndWidths[i]) > GeomEpsilon) return true;
  }
  return false;
}

bool TCADPolyline::HasConstantWidth(double& W) const {
  W = 0.0;
  if (StartWidths.empty()) return true;
  const double w = StartWidths[0];
  for (std::size_t i = 0; i < StartWidths.size(); ++i) {
    if (std::fabs(StartWidths[i] - w) > GeomEpsilon) return false;
    if (i < EndWidths.size() && std::fabs(EndWidths[i] - w) > GeomEpsilon) return false;
  }
  W = w;
  return true;
}

void TCADPolyline::SetBulge(int Index, double B) {
  EnsureBulges();
  if (Index >= 0 && Sz(Index) < Bulges.size()) Bulges[Sz(Index)] = B;
}

double TCADPolyline::GetBulge(int Index) {
  EnsureBulges();
  return Index >= 0 && Sz(Index) < Bulges.size() ? Bulges[Sz(Index)] : 0.0;
}

bool TCADPolyline::HasBulges() const {
  return std::any_of(Bulges.begin(), Bulges.end(), [](double b) { return std::fabs(b) > GeomEpsilon; });
}

bool TCADPolyline::HasTangent(int Index) const {
  return Index >= 0 && Sz(Index) < Tangents.size() && !std::isnan(Tangents[Sz(Index)]);
}

double TCADPolyline::GetTangent(int Index) const { return HasTangent(Index) ? Tangents[Sz(Index)] : kNaN; }

void TCADPolyline::SetTangent(int Index, double Angle) {
  if (Index < 0 || Index >= PointCount()) return;
  EnsureTangents();
  Tangents[Sz(Index)] = Angle;
}

void TCADPolyline::MirrorTangents(double AxisAngle) {
  for (double& t : Tangents)
    if (!std::isnan(t)) t = 2.0 * AxisAngle - t;
}

bool TCADPolyline::IsClosedLoop() {
  if (!Closed) return false;
  const int n = PointCount();
  return n >= 3 || (n == 2 && std::fabs(GetBulge(1)) >= GeomEpsilon);
}

// --- Geometry ------------------------------------------------------------------------------------

void TCADPolyline::GetTessellation(TPoint3DArray& Pts) {
  Pts.clear();
  if (SplineFlag) {
    ComputeSplinePoints(Pts);
    return;
  }
  const int n = PointCount();
  if (n < 2) return;
  const bool plan = IsWorldZNormal(Normal);
  TPoint3DArray work = Points;
  if (!plan)
    for (TPoint3D& p : work) p = WCSToOCS(p, Normal);
  EnsureBulges();
  TPoint3DArray seg;
  auto append = [&](const TPoint3D& A, const TPoint3D& B, double Bulge, bool First) {
    TessellateBulgeSegment(seg, A, B, 0, Bulge);
    Pts.insert(Pts.end(), seg.begin() + (First ? 0 : 1), seg.end());
  };
  for (int i = 0; i + 1 < n; ++i) append(work[Sz(i)], work[Sz(i + 1)], Bulges[Sz(i)], i == 0);
  if (Closed) append(work[Sz(n - 1)], work[0], Bulges[Sz(n - 1)], false);
  if (!plan)
    for (TPoint3D& p : Pts) p = OCSToWCS(p, Normal);
}

void TCADPolyline::UpdateBounds() {
  if (!HasBulges()) {
    TDrawObject::UpdateBounds();
    return;
  }
  ++ModCount;
  BoxReset(Bounds);
  TPoint3DArray pts;
  GetTessellation(pts);
  for (const TPoint3D& p : pts) BoxIncludePoint(Bounds, p);
}

double TCADPolyline::GetLength() {
  const int n = PointCount();
  if (n < 2) return 0.0;
  if (SplineFlag) {
    TPoint3DArray pts;
    ComputeSplinePoints(pts);
    double sum = 0.0;
    for (std::size_t i = 1; i < pts.size(); ++i) sum += Distance2D(pts[i - 1], pts[i]);
    return sum;
  }
  EnsureBulges();
  auto segment = [this](const TPoint3D& A, const TPoint3D& B, double Bulge) {
    if (std::fabs(Bulge) < GeomEpsilon) return Distance3D(A, B);
    TPoint3D centre;
    double radius, a1, a2;
    BulgeToArc(A, B, Bulge, centre, radius, a1, a2);
    return std::fabs(radius) * 4.0 * std::atan(std::fabs(Bulge));
  };
  double sum = 0.0;
  for (int i = 0; i + 1 < n; ++i) sum += segment(Points[Sz(i)], Points[Sz(i + 1)], Bulges[Sz(i)]);
  if (IsClosedLoop()) sum += segment(Points[Sz(n - 1)], Points[0], Bulges[Sz(n - 1)]);
  return sum;
}

double TCADPolyline::GetArea() {
  const int n = PointCount();
  if (n < 2) return 0.0;
  auto cross = [](const TPoint3D& A, const TPoint3D& B, const TPoint3D& O) {
    return (A.X - O.X) * (B.Y - O.Y) - (A.Y - O.Y) * (B.X - O.X);
  };
  if (SplineFlag) {
    TPoint3DArray pts;
    ComputeSplinePoints(pts);
    const std::size_t m = pts.size();
    if (m <= 2) return 0.0;
    double s = 0.0;
    for (std::size_t i = 0; i < m; ++i) s += cross(pts[i], pts[(i + 1) % m], pts[0]);
    return std::fabs(s) / 2.0;
  }
  EnsureBulges();
  const TPoint3D& p0 = Points[0];
  double s = 0.0;
  for (int i = 0; i < n; ++i) {
    const TPoint3D& a = Points[Sz(i)];
    const TPoint3D& b = Points[Sz((i + 1) % n)];
    s += cross(a, b, p0) / 2.0;
    if (i == n - 1 && !Closed) break;
    const double bulge = Bulges[Sz(i)];
    if (std::fabs(bulge) >= GeomEpsilon) {
      // The circular segment between the chord and the arc.
      const double c = Distance2D(a, b);
      const double theta = 4.0 * std::atan(bulge);
      const double r = (bulge * bulge + 1.0) * c / (4.0 * std::fabs(bulge));
      s += r * r / 2.0 * (theta - std::sin(theta));
    }
  }
  return std::fabs(s);
}

// --- Virtual operations ---------------------------------------------------------------------------

bool TCADPolyline::GetExtrusionProfile(TPoint3D& N, TPoint3DArray& Pts) {
  N = Normal;
  Pts = Points;
  return true;
}

void TCADPolyline::DrawOverlay(TCADRenderContext&, const TViewportParams&) {}

bool TCADPolyline::DoHitTestInside(const TPoint&) { return false; }

std::unique_ptr<TDrawObject> TCADPolyline::Clone() {
  auto copy = std::make_unique<TCADPolyline>(Owner);
  CopyAttributes(*copy);
  copy->Closed = Closed;
  copy->SplineFlag = SplineFlag;
  copy->SplineSteps = SplineSteps;
  copy->SplineType = SplineType;
  copy->ShowPoints = ShowPoints;
  copy->Elevation = Elevation;
  copy->Normal = Normal;
  for (const TPoint3D& p : Points) copy->AddVertex(p);
  copy->Bulges = Bulges;
  copy->StartWidths = StartWidths;
  copy->EndWidths = EndWidths;
  copy->CurveFit = CurveFit;
  copy->Heavy = Heavy;
  copy->Tangents = Tangents;
  // LinetypeGeneration is not carried over: the copy starts with it off.
  copy->UpdateBounds();
  return copy;
}

void TCADPolyline::GetTypeName(std::string& S) const { S = Closed ? "Polygon" : "Polyline"; }

// --- Transforms ----------------------------------------------------------------------------------
//
// The vertices are moved by the base operations. The fields that describe
// the plane and the segments follow them here: the elevation is carried as
// the plane's point on the normal through the origin; the normal turns with
// the plane and keeps the side it faced, and when the map reverses the sense
// in which arcs turn about it the bulges change sign (a mirror); widths are
// scaled by the map's scale within the plane.

void TCADPolyline::MapPlaneFields(const TMatrix& M, bool MapTangents) {
  const TPoint3D n = VectorLength(Normal) < GeomEpsilon ? TPoint3D{0.0, 0.0, 1.0} : VectorNormalize(Normal);
  const TPoint3D a{M.M[0][0], M.M[1][0], M.M[2][0]};
  const TPoint3D b{M.M[0][1], M.M[1][1], M.M[2][1]};
  const TPoint3D c{M.M[0][2], M.M[1][2], M.M[2][2]};
  // The image of an oriented unit area of the plane: its direction is the
  // normal about which the mapped arcs keep their sense, its length the
  // scale of areas within the plane.
  const TPoint3D o = PointAdd(PointAdd(VectorScale(CrossProduct(b, c), n.X), VectorScale(CrossProduct(c, a), n.Y)),
                              VectorScale(CrossProduct(a, b), n.Z));
  const double area = VectorLength(o);
  TPoint3D newNormal = Normal;
  if (area >= GeomEpsilon) {
    TPoint3D m = VectorScale(o, 1.0 / area);
    if (DotProduct(m, n) < 0.0) {
      m = VectorScale(m, -1.0);
      for (double& bulge : Bulges) bulge = -bulge;
    }
    if (Distance3D(m, n) > GeomEpsilon || Normal != n) newNormal = m;
    const double widthFactor = std::sqrt(area);
    if (std::fabs(widthFactor - 1.0) > GeomEpsilon) {
      for (double& w : StartWidths) w *= widthFactor;
      for (double& w : EndWidths) w *= widthFactor;
    }
  }
  const TPoint3D planePoint = TransformPoint(M, OCSToWCS(TPoint3D{0.0, 0.0, Elevation}, n));
  Elevation = WCSToOCS(planePoint, newNormal).Z;
  Normal = newNormal;
  if (MapTangents) {
    for (double& t : Tangents) {
      if (std::isnan(t)) continue;
      const TPoint3D d{std::cos(t), std::sin(t), 0.0};
      const TPoint3D e{a.X * d.X + b.X * d.Y, a.Y * d.X + b.Y * d.Y, 0.0};
      if (std::hypot(e.X, e.Y) > GeomEpsilon) t = std::atan2(e.Y, e.X);
    }
  }
}

void TCADPolyline::Move(const TPoint3D& Delta) {
  MapPlaneFields(TranslationOf(Delta), false);
  TDrawObject::Move(Delta);
}

void TCADPolyline::Rotate(const TPoint3D& Base, double Angle) {
  MapPlaneFields(AboutBase(Base, MatrixRotationZ(Angle)), false);
  for (double& t : Tangents)
    if (!std::isnan(t)) t += Angle;
  TDrawObject::Rotate(Base, Angle);
}

void TCADPolyline::Scale(const TPoint3D& Base, double Factor) {
  MapPlaneFields(AboutBase(Base, MatrixScaling(Factor)), false);
  if (Factor < 0.0)
    for (double& t : Tangents)
      if (!std::isnan(t)) t += kPi;
  TDrawObject::Scale(Base, Factor);
}

void TCADPolyline::Transform(const TMatrix& M) {
  MapPlaneFields(M, true);
  TDrawObject::Transform(M);
}

void TCADPolyline::TransformPoints(TPointMapProc Map, void* Ctx, double ScaleFactor, double Rotation) {
  // A point mapping says nothing about planes: the elevation follows vertex 0
  // along the normal, and the widths take the map's scale.
  if (Map && !Points.empty()) {
    const double before = WCSToOCS(Points[0], Normal).Z;
    const double after = WCSToOCS(Map(Ctx, Points[0]), Normal).Z;
    Elevation += after - before;
  }
  const double f = std::fabs(ScaleFactor);
  if (std::isfinite(f) && f > GeomEpsilon && std::fabs(f - 1.0) > GeomEpsilon) {
    for (double& w : StartWidths) w *= f;
    for (double& w : EndWidths) w *= f;
  }
  for (double& t : Tangents)
    if (!std::isnan(t)) t += Rotation;
  TDrawObject::TransformPoints(Map, Ctx, ScaleFactor, Rotation);
}

// --- Snapshot --------------------------------------------------------------------------------------

void TCADPolyline::SaveToStream(TStream& S) {
  TDrawObject::SaveToStream(S);
  auto writeDoubles = [&S](const std::vector<double>& V) {
    for (double d : V) S.WriteDouble(d);
  };
  S.WriteBoolean(Closed);
  S.WriteBoolean(SplineFlag);
  S.WriteInt32(SplineSteps);
  S.WriteDouble(Elevation);
  S.WriteInt32(static_cast<std::int32_t>(Bulges.size()));
  writeDoubles(Bulges);
  // Both width arrays are written with the length of StartWidths.
  std::vector<double> ends = EndWidths;
  ends.resize(StartWidths.size(), 0.0);
  S.WriteInt32(static_cast<std::int32_t>(StartWidths.size()));
  writeDoubles(StartWidths);
  writeDoubles(ends);
  S.WriteBoolean(CurveFit);
  S.WriteInt32(static_cast<std::int32_t>(Tangents.size()));
  writeDoubles(Tangents);
  S.WriteInt32(SplineType);
  S.WriteBoolean(Heavy);
  S.WriteDouble(Normal.X);
  S.WriteDouble(Normal.Y);
  S.WriteDouble(Normal.Z);
  // Display switches of the polyline; without them undo would lose them.
  S.WriteBoolean(ShowPoints);
  S.WriteBoolean(LinetypeGeneration);
}

void TCADPolyline::LoadFromStream(TStream& S) {
  TDrawObject::LoadFromStream(S);
  // Read whole before anything is replaced: a damaged tail raises
  // EReadError and leaves the polyline's own fields as they were.
  const bool closed = S.ReadBoolean();
  const bool splineFlag = S.ReadBoolean();
  const std::int32_t splineSteps = S.ReadInt32();
  const double elevation = S.ReadDouble();
  std::vector<double> bulges = ReadDoubles(S, ReadCount(S, 8));
  const std::int32_t nw = ReadCount(S, 16);
  std::vector<double> starts = ReadDoubles(S, nw);
  std::vector<double> ends = ReadDoubles(S, nw);
  const bool curveFit = S.ReadBoolean();
  std::vector<double> tangents = ReadDoubles(S, ReadCount(S, 8));
  const std::int32_t splineType = S.ReadInt32();
  const bool heavy = S.ReadBoolean();
  TPoint3D normal;
  normal.X = S.ReadDouble();
  normal.Y = S.ReadDouble();
  normal.Z = S.ReadDouble();
  const bool showPoints = S.ReadBoolean();
  const bool linetypeGeneration = S.ReadBoolean();
  Closed = closed;
  SplineFlag = splineFlag;
  SplineSteps = splineSteps;
  Elevation = elevation;
  Bulges = std::move(bulges);
  StartWidths = std::move(starts);
  EndWidths = std::move(ends);
  CurveFit = curveFit;
  Tangents = std::move(tangents);
  SplineType = splineType;
  Heavy = heavy;
  Normal = normal;
  ShowPoints = showPoints;
  LinetypeGeneration = linetypeGeneration;
  UpdateBounds();
}
