#include "entities/CADArc.h"

#include <cmath>
#include <numbers>

#include "core/DXFStream.h"
#include "core/Stream.h"
#include "entities/DXFEntityTables.h"
#include "entities/Layer.h"
#include "render/GeometryStyle.h"
#include "render/LinetypeWalk.h"

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kTwoPi = 2.0 * std::numbers::pi;

// The centre of the circle through three points in their X and Y, with the
// mean Z; the origin for collinear points.
TPoint3D CircleCentre3(const TPoint3D& P1, const TPoint3D& P2, const TPoint3D& P3) {
  const double x1 = P1.X, y1 = P1.Y, x2 = P2.X, y2 = P2.Y, x3 = P3.X, y3 = P3.Y;
  const double d = 2.0 * ((y2 - y3) * x1 + (y3 - y1) * x2 + (y1 - y2) * x3);
  if (std::fabs(d) < GeomEpsilon) return TPoint3D{};
  const double s1 = x1 * x1 + y1 * y1, s2 = x2 * x2 + y2 * y2, s3 = x3 * x3 + y3 * y3;
  return TPoint3D{((y2 - y3) * s1 + (y3 - y1) * s2 + (y1 - y2) * s3) / d,
                  ((x3 - x2) * s1 + (x1 - x3) * s2 + (x2 - x1) * s3) / d, (P1.Z + P2.Z + P3.Z) / 3.0};
}

// atan2 brought into (-pi, pi].
double AngleAbout(const TPoint3D& P, const TPoint3D& C) {
  const double a = std::atan2(P.Y - C.Y, P.X - C.X);
  return a <= -kPi ? a + kTwoPi : a;
}

double RaiseBelowZero(double V) {
  while (V < 0.0) V += kTwoPi;
  return V;
}

// Everything the operations derive from the vertices, computed in one go.
struct TArcGeometry {
  bool Valid = false;
  TPoint3D OCSCentre;
  TPoint3D Centre;  // world
  double Radius = 0.0;
  double S = 0.0, M = 0.0, E = 0.0;  // OCS angles of vertex 0, 1, 2
  bool Clockwise = false;            // b < a of the sweep rule
};

TArcGeometry ArcGeometry(const TCADArc& A) {
  TArcGeometry g;
  if (A.PointCount() < 3) return g;
  g.Valid = true;
  const TPoint3D o0 = A.GetOCSVertex(0), o1 = A.GetOCSVertex(1), o2 = A.GetOCSVertex(2);
  g.OCSCentre = CircleCentre3(o0, o1, o2);
  g.Centre = IsWorldZNormal(A.Normal) ? CircleCentre3(A.Points[0], A.Points[1], A.Points[2])
                                      : OCSToWCS(g.OCSCentre, A.Normal);
  g.Radius = Distance3D(g.Centre, A.Points[0]);
  g.S = AngleAbout(o0, g.OCSCentre);
  g.M = AngleAbout(o1, g.OCSCentre);
  g.E = AngleAbout(o2, g.OCSCentre);
  const double a = RaiseBelowZero(g.M - g.S);
  const double b = RaiseBelowZero(g.E - g.S);
  g.Clockwise = b < a;
  return g;
}

// Start and end after the sweep rule, and the sweep in (0, 2 pi].
void SweptAngles(const TArcGeometry& G, double& S, double& E, double& Sweep) {
  S = G.S;
  E = G.E;
  if (G.Clockwise) std::swap(S, E);
  Sweep = E - S;
  while (Sweep <= 0.0) Sweep += kTwoPi;
}

// The world point at OCS angle T on the arc's circle.
TPoint3D PointAtAngle(const TCADArc& A, const TArcGeometry& G, double T) {
  const TPoint3D ocs{G.OCSCentre.X + G.Radius * std::cos(T), G.OCSCentre.Y + G.Radius * std::sin(T),
                     G.OCSCentre.Z};
  if (IsWorldZNormal(A.Normal)) return TPoint3D{G.Centre.X + G.Radius * std::cos(T),
                                                G.Centre.Y + G.Radius * std::sin(T), G.Centre.Z};
  return OCSToWCS(ocs, A.Normal);
}

}  // namespace

// --- Helpers ----------------------------------------------------------------------------

namespace velmo {

bool ArcSweep(const TCADArc& Arc, double& Start, double& End, double& Sweep) {
  const TArcGeometry g = ArcGeometry(Arc);
  if (!g.Valid) {
    Start = End = Sweep = 0.0;
    return false;
  }
  SweptAngles(g, Start, End, Sweep);
  return g.Clockwise;
}

double ArcBulge(const TCADArc& Arc) {
  double s = 0.0, e = 0.0, sweep = 0.0;
  const TArcGeometry g = ArcGeometry(Arc);
  if (!g.Valid) return 0.0;
  SweptAngles(g, s, e, sweep);
  const double b = std::tan(sweep / 4.0);
  return g.Clockwise ? -b : b;
}

bool SetArcFromBulge(TCADArc& Arc, const TPoint3D& P1, const TPoint3D& P2, double Bulge, const TPoint3D& Normal) {
  if (!(std::fabs(Bulge) > GeomEpsilon)) return false;
  const TPoint3D a = WCSToOCS(P1, Normal), b = WCSToOCS(P2, Normal);
  const double dx = b.X - a.X, dy = b.Y - a.Y;
  const double c = std::sqrt(dx * dx + dy * dy);
  if (!(c >= GeomEpsilon)) return false;
  const double k = Bulge * c / 2.0;
  const TPoint3D mid{(a.X + b.X) / 2.0 + k * dy / c, (a.Y + b.Y) / 2.0 - k * dx / c, (a.Z + b.Z) / 2.0};
  Arc.ClearPoints();
  Arc.SetNormal(Normal);
  Arc.AddPoint(P1);
  Arc.AddPoint(OCSToWCS(mid, Arc.Normal));
  Arc.AddPoint(P2);
  Arc.UpdateBounds();
  Arc.NotifyReactors();
  return true;
}

TPoint3D TransformNormal(const TMatrix& M, const TPoint3D& N) {
  const double len = VectorLength(N);
  if (!(len >= GeomEpsilon)) return N;
  const double(&m)[4][4] = M.M;
  // The cofactor matrix is det * inverse transpose; its sign is put right
  // below, its scale removed by normalising.
  const double c00 = m[1][1] * m[2][2] - m[1][2] * m[2][1];
  const double c01 = m[1][2] * m[2][0] - m[1][0] * m[2][2];
  const double c02 = m[1][0] * m[2][1] - m[1][1] * m[2][0];
  const double c10 = m[0][2] * m[2][1] - m[0][1] * m[2][2];
  const double c11 = m[0][0] * m[2][2] - m[0][2] * m[2][0];
  const double c12 = m[0][1] * m[2][0] - m[0][0] * m[2][1];
  const double c20 = m[0][1] * m[1][2] - m[0][2] * m[1][1];
  const double c21 = m[0][2] * m[1][0] - m[0][0] * m[1][2];
  const double c22 = m[0][0] * m[1][1] - m[0][1] * m[1][0];
  const double det = m[0][0] * c00 + m[0][1] * c01 + m[0][2] * c02;
  if (!(std::fabs(det) >= GeomEpsilon)) return N;
  TPoint3D r{c00 * N.X + c01 * N.Y + c02 * N.Z, c10 * N.X + c11 * N.Y + c12 * N.Z,
             c20 * N.X + c21 * N.Y + c22 * N.Z};
  if (det < 0.0) r = VectorScale(r, -1.0);
  r = VectorNormalize(r);
  if (VectorLength(r) < 0.5) return N;
  return VectorScale(r, len);
}

void WriteDxfNormal(TDXFWriter& W, const TPoint3D& N) {
  if (IsWorldZNormal(N)) return;
  const TPoint3D n = VectorNormalize(N);
  if (VectorLength(n) < 0.5) return;  // no direction: the default +Z
  W.WriteReal(210, n.X);
  W.WriteReal(220, n.Y);
  W.WriteReal(230, n.Z);
}

TPoint3D RotateNormalZ(const TPoint3D& N, double Angle) {
  if (Angle == 0.0) return N;
  const double c = std::cos(Angle), s = std::sin(Angle);
  return TPoint3D{N.X * c - N.Y * s, N.X * s + N.Y * c, N.Z};
}

}  // namespace velmo

// --- TCADArc ------------------------------------------------------------------------------

TCADArc::TCADArc(IEntityOwner* AOwner) : TDrawObject(AOwner) {}

void TCADArc::SetNormal(const TPoint3D& N) {
  Normal = VectorLength(N) < GeomEpsilon ? TPoint3D{0.0, 0.0, 1.0} : VectorNormalize(N);
  UpdateBounds();
}

TPoint3D TCADArc::GetOCSVertex(int Index) const { return WCSToOCS(GetPoint(Index), Normal); }

TPoint3D TCADArc::GetOCSCenter() const { return ArcGeometry(*this).OCSCentre; }

TPoint3D TCADArc::GetCenter() const { return ArcGeometry(*this).Centre; }

double TCADArc::GetRadius() const { return ArcGeometry(*this).Radius; }

double TCADArc::GetStartAngle() const { return ArcGeometry(*this).S; }

double TCADArc::GetEndAngle() const { return ArcGeometry(*this).E; }

double TCADArc::GetLength() const {
  const TArcGeometry g = ArcGeometry(*this);
  if (!g.Valid) return 0.0;
  double s, e, sweep;
  SweptAngles(g, s, e, sweep);
  return g.Radius * sweep;
}

double TCADArc::GetSectorArea() const {
  const TArcGeometry g = ArcGeometry(*this);
  if (!g.Valid) return 0.0;
  double s, e, sweep;
  SweptAngles(g, s, e, sweep);
  return g.Radius * (g.Radius * 0.5) * sweep;
}

void TCADArc::GetTessellation(TPoint3DArray& Pts) {
  Pts.clear();
  const TArcGeometry g = ArcGeometry(*this);
  if (!g.Valid) return;
  TessellateArc(Pts, g.Centre, !g.Clockwise, Normal, 0, g.Radius, g.S, g.E);
}

void TCADArc::DrawTessellated(TCADRenderContext& RC, const TViewportParams& View) {
  TPoint3DArray pts;
  GetTessellation(pts);
  DrawStyledWorldPolyline(RC, View, pts, false, ResolveLinetypeEntry(View.Linetypes),
                          GetEffectiveLinetypeScale(View), GetDashPattern(View.Linetypes));
}

void TCADArc::Draw(TCADRenderContext& RC, const TViewportParams& View) {
  if (PointCount() < 3) return;
  if (View.Is3D || !IsWorldZNormal(Normal)) {
    DrawTessellated(RC, View);
    return;
  }
  const TArcGeometry g = ArcGeometry(*this);
  double s, e, sweep;
  SweptAngles(g, s, e, sweep);
  const TPoint c = WorldToScreen(g.Centre, View);
  const double radius = (View.ScaleX + View.ScaleY) * g.Radius * 0.5;
  // A twisted view turns every world angle by the twist on screen.
  s += View.Twist;
  e = s + sweep;
  const double scale = GetEffectiveLinetypeScale(View);
  const TLinetypeEntry* entry = ResolveLinetypeEntry(View.Linetypes);
  if (entry && entry->HasComplexElements())
    DrawComplexLinetypeArc(RC, c.X, c.Y, entry, View.TextStyles, radius, s, e, scale);
  else
    DrawPatternedArc(RC, c.X, c.Y, GetDashPattern(View.Linetypes), radius, s, e, scale);
}

bool TCADArc::GetExtrusionProfile(TPoint3D& N, TPoint3DArray& Pts) {
  N = Normal;
  Pts.clear();
  if (PointCount() >= 2) {
    Pts.push_back(Points.front());
    Pts.push_back(Points.back());
  }
  return true;
}

std::unique_ptr<TDrawObject> TCADArc::Clone() {
  auto copy = std::make_unique<TCADArc>(Owner);
  CopyAttributes(*copy);
  copy->Normal = Normal;
  copy->Points = Points;
  copy->Bounds = Bounds;
  return copy;
}

void TCADArc::Rotate(const TPoint3D& Base, double Angle) {
  Normal = velmo::RotateNormalZ(Normal, Angle);
  TDrawObject::Rotate(Base, Angle);
}

void TCADArc::Transform(const TMatrix& M) {
  Normal = VectorNormalize(velmo::TransformNormal(M, Normal));
  if (VectorLength(Normal) < GeomEpsilon) Normal = TPoint3D{0.0, 0.0, 1.0};
  TDrawObject::Transform(M);
}

void TCADArc::GetTypeName(std::string& S) const { S = "Arc"; }

void TCADArc::WriteDXF(TDXFWriter& W) {
  if (PointCount() < 3) return;
  const TArcGeometry g = ArcGeometry(*this);
  double s, e, sweep;
  SweptAngles(g, s, e, sweep);
  velmo::WriteDxfEntityHeader(*this, W, "ARC");
  W.WriteString(100, "AcDbCircle");
  if (Extra().Thickness != 0.0) W.WriteReal(39, Extra().Thickness);
  W.WriteReal(10, g.OCSCentre.X);
  W.WriteReal(20, g.OCSCentre.Y);
  W.WriteReal(30, g.OCSCentre.Z);
  W.WriteReal(40, g.Radius);
  velmo::WriteDxfNormal(W, Normal);
  W.WriteString(100, "AcDbArc");
  W.WriteReal(50, s * 180.0 / kPi);
  W.WriteReal(51, e * 180.0 / kPi);
}

void TCADArc::GetGripPoints(TPoint3DArray& Pts) {
  Pts.clear();
  const TArcGeometry g = ArcGeometry(*this);
  if (!g.Valid) return;
  double s, e, sweep;
  SweptAngles(g, s, e, sweep);
  Pts.push_back(g.Centre);
  // Grips 1 and 3 stand on vertex 0 and vertex 2, which they move, whichever
  // way the arc runs; grip 2 halves the sweep.
  if (IsWorldZNormal(Normal)) {
    Pts.push_back(PointAtAngle(*this, g, g.S));
    Pts.push_back(PointAtAngle(*this, g, s + sweep / 2.0));
    Pts.push_back(PointAtAngle(*this, g, g.E));
  } else {
    Pts.push_back(Points[0]);
    Pts.push_back(PointAtAngle(*this, g, s + sweep / 2.0));
    Pts.push_back(Points[2]);
  }
}

void TCADArc::MoveGrip(int Index, const TPoint3D& P) {
  bool changed = false;
  if (Index == 0 && !Points.empty()) {
    const TPoint3D delta = PointSub(P, GetCenter());
    for (TPoint3D& v : Points) v = PointAdd(v, delta);
    changed = true;
  } else if (Index >= 1 && Index <= 3 && Index - 1 < PointCount()) {
    Points[static_cast<std::size_t>(Index - 1)] = P;
    changed = true;
  }
  UpdateBounds();
  if (changed) NotifyReactors();
}

void TCADArc::UpdateBounds() {
  TDrawObject::UpdateBounds();
  const TArcGeometry g = ArcGeometry(*this);
  if (!g.Valid || !(g.Radius > 0.0) || !std::isfinite(g.Radius)) return;
  double s, e, sweep;
  SweptAngles(g, s, e, sweep);
  // A coordinate of the arc, r (cos t * Ax_k + sin t * Ay_k) in world axis k,
  // is extreme at t = atan2(Ay_k, Ax_k) and opposite; those inside the sweep
  // widen the box.
  TPoint3D ax{1.0, 0.0, 0.0}, ay{0.0, 1.0, 0.0}, az;
  if (!IsWorldZNormal(Normal)) ArbitraryAxis(Normal, ax, ay, az);
  const double axk[3] = {ax.X, ax.Y, ax.Z}, ayk[3] = {ay.X, ay.Y, ay.Z};
  for (int k = 0; k < 3; ++k) {
    if (std::fabs(axk[k]) < GeomEpsilon && std::fabs(ayk[k]) < GeomEpsilon) continue;
    const double t0 = std::atan2(ayk[k], axk[k]);
    for (double t : {t0, t0 + kPi}) {
      double d = std::fmod(t - s, kTwoPi);
      if (d < 0.0) d += kTwoPi;
      if (d <= sweep) BoxIncludePoint(Bounds, PointAtAngle(*this, g, t));
    }
  }
}

void TCADArc::SaveToStream(TStream& S) {
  TDrawObject::SaveToStream(S);
  S.WriteDouble(Normal.X);
  S.WriteDouble(Normal.Y);
  S.WriteDouble(Normal.Z);
}

void TCADArc::LoadFromStream(TStream& S) {
  TDrawObject::LoadFromStream(S);
  Normal.X = S.ReadDouble();
  Normal.Y = S.ReadDouble();
  Normal.Z = S.ReadDouble();
  UpdateBounds();
}
