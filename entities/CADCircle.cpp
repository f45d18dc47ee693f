#include "entities/CADCircle.h"

#include <cmath>
#include <numbers>

#include "core/DXFStream.h"
#include "core/Stream.h"
#include "entities/CADArc.h"
#include "entities/CADHatch.h"
#include "entities/DXFEntityTables.h"
#include "entities/Layer.h"
#include "render/GeometryStyle.h"
#include "render/LinetypeWalk.h"

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// The linear part of M applied to a vector.
TPoint3D MapVector(const TMatrix& M, const TPoint3D& V) {
  return TPoint3D{M.M[0][0] * V.X + M.M[0][1] * V.Y + M.M[0][2] * V.Z,
                  M.M[1][0] * V.X + M.M[1][1] * V.Y + M.M[1][2] * V.Z,
                  M.M[2][0] * V.X + M.M[2][1] * V.Y + M.M[2][2] * V.Z};
}

}  // namespace

TCADCircle::TCADCircle(IEntityOwner* AOwner, const TPoint3D& Center, double ARadius) : TDrawObject(AOwner) {
  AddPoint(Center);
  Radius = ARadius;
  UpdateBounds();
}

double TCADCircle::GetCircumference() const { return 2.0 * std::numbers::pi * Radius; }

double TCADCircle::GetArea() const { return std::numbers::pi * Radius * Radius; }

TPoint3D TCADCircle::GetCenter() const { return GetPoint(0); }

void TCADCircle::SetCenter(const TPoint3D& P) {
  if (Points.empty())
    AddPoint(P);
  else
    Points[0] = P;
}

void TCADCircle::SetNormal(const TPoint3D& N) {
  Normal = N;
  UpdateBounds();
}

void TCADCircle::GetTessellation(TPoint3DArray& Pts) {
  Pts.clear();
  if (Points.empty()) return;
  TessellateArc(Pts, Points[0], true, Normal, 0, Radius, 0.0, kTwoPi - 1e-9);
}

void TCADCircle::DrawTessellated(TCADRenderContext& RC, const TViewportParams& View) {
  TPoint3DArray pts;
  GetTessellation(pts);
  DrawStyledWorldPolyline(RC, View, pts, true, ResolveLinetypeEntry(View.Linetypes),
                          GetEffectiveLinetypeScale(View), GetDashPattern(View.Linetypes));
}

void TCADCircle::Draw(TCADRenderContext& RC, const TViewportParams& View) {
  if (Points.empty()) return;
  RC.GetBrush()->Style = TBrushStyle::bsClear;
  if (View.Is3D || !IsWorldZNormal(Normal)) {
    DrawTessellated(RC, View);
    return;
  }
  const TPoint c = WorldToScreen(Points[0], View);
  const double radius = (View.ScaleX + View.ScaleY) * Radius * 0.5;
  const double scale = GetEffectiveLinetypeScale(View);
  const TLinetypeEntry* entry = ResolveLinetypeEntry(View.Linetypes);
  if (entry && entry->HasComplexElements())
    DrawComplexLinetypeArc(RC, c.X, c.Y, entry, View.TextStyles, radius, 0.0, kTwoPi, scale);
  else
    DrawPatternedCircle(RC, c.X, c.Y, GetDashPattern(View.Linetypes), radius, scale);
}

bool TCADCircle::GetExtrusionProfile(TPoint3D& N, TPoint3DArray& Pts) {
  N = Normal;
  Pts.clear();
  if (Points.empty()) return true;
  const TPoint3D o = WCSToOCS(Points[0], Normal);
  const double r = Radius;
  for (const TPoint3D& q : {TPoint3D{o.X + r, o.Y, o.Z}, TPoint3D{o.X, o.Y + r, o.Z}, TPoint3D{o.X - r, o.Y, o.Z},
                            TPoint3D{o.X, o.Y - r, o.Z}})
    Pts.push_back(OCSToWCS(q, Normal));
  return true;
}

void TCADCircle::DrawOverlay(TCADRenderContext&, const TViewportParams&) {}

std::unique_ptr<TDrawObject> TCADCircle::Clone() {
  auto copy =
      Points.empty() ? std::make_unique<TCADCircle>(Owner) : std::make_unique<TCADCircle>(Owner, Points[0], Radius);
  copy->Radius = Radius;
  copy->Normal = Normal;
  copy->UpdateBounds();
  CopyAttributes(*copy);
  return copy;
}

void TCADCircle::Rotate(const TPoint3D& Base, double Angle) {
  Normal = velmo::RotateNormalZ(Normal, Angle);
  TDrawObject::Rotate(Base, Angle);
}

void TCADCircle::Scale(const TPoint3D& Base, double Factor) {
  TDrawObject::Scale(Base, Factor);
  Radius *= std::fabs(Factor);
  UpdateBounds();
}

void TCADCircle::Transform(const TMatrix& M) {
  TPoint3D ax, ay, az;
  ArbitraryAxis(Normal, ax, ay, az);
  const double area = VectorLength(CrossProduct(MapVector(M, ax), MapVector(M, ay)));
  if (std::isfinite(area)) Radius *= std::sqrt(area);
  Normal = velmo::TransformNormal(M, Normal);
  TDrawObject::Transform(M);
}

void TCADCircle::GetTypeName(std::string& S) const { S = "Circle"; }

void TCADCircle::WriteDXF(TDXFWriter& W) {
  if (Points.empty()) return;
  velmo::WriteDxfEntityHeader(*this, W, "CIRCLE");
  W.WriteString(100, "AcDbCircle");
  if (Extra().Thickness != 0.0) W.WriteReal(39, Extra().Thickness);
  const TPoint3D c = WCSToOCS(Points[0], Normal);
  W.WriteReal(10, c.X);
  W.WriteReal(20, c.Y);
  W.WriteReal(30, c.Z);
  W.WriteReal(40, Radius);
  velmo::WriteDxfNormal(W, Normal);
  // The circle's XData must stand before the HATCH that follows it, or a
  // reader gives it to the HATCH.
  if (velmo::FillWritesDXFHatch(*this)) {
    TDrawObject::WriteXData(W);
    WriteFillAsDXFHatch(W, *this);
  }
}

void TCADCircle::WriteXData(TDXFWriter& W) {
  if (!Points.empty() && velmo::FillWritesDXFHatch(*this)) return;
  TDrawObject::WriteXData(W);
}

void TCADCircle::GetGripPoints(TPoint3DArray& Pts) {
  Pts.clear();
  if (Points.empty()) return;
  TPoint3D n;
  TPoint3DArray quadrants;
  GetExtrusionProfile(n, quadrants);
  Pts.push_back(Points[0]);
  Pts.insert(Pts.end(), quadrants.begin(), quadrants.end());
}

void TCADCircle::MoveGrip(int Index, const TPoint3D& P) {
  bool changed = true;
  if (Index == 0)
    SetCenter(P);
  else if (Index >= 1 && Index <= 4 && !Points.empty())
    Radius = Distance3D(Points[0], P);
  else
    changed = false;
  UpdateBounds();
  if (changed) NotifyReactors();
}

void TCADCircle::UpdateBounds() {
  // Keys the fill cache like the base operation does.
  ++ModCount;
  BoxReset(Bounds);
  if (Points.empty()) return;
  const TPoint3D& c = Points[0];
  const double r = std::fabs(Radius);
  if (IsWorldZNormal(Normal)) {
    Bounds = TBoundingBox{c.X - r, c.Y - r, c.Z, c.X + r, c.Y + r, c.Z};
    return;
  }
  TPoint3D ax, ay, az;
  ArbitraryAxis(Normal, ax, ay, az);
  const double ex = r * std::sqrt(ax.X * ax.X + ay.X * ay.X);
  const double ey = r * std::sqrt(ax.Y * ax.Y + ay.Y * ay.Y);
  const double ez = r * std::sqrt(ax.Z * ax.Z + ay.Z * ay.Z);
  Bounds = TBoundingBox{c.X - ex, c.Y - ey, c.Z - ez, c.X + ex, c.Y + ey, c.Z + ez};
}

void TCADCircle::SaveToStream(TStream& S) {
  TDrawObject::SaveToStream(S);
  S.WriteDouble(Radius);
  S.WriteDouble(Normal.X);
  S.WriteDouble(Normal.Y);
  S.WriteDouble(Normal.Z);
}

void TCADCircle::TransformPoints(TPointMapProc Map, void* Ctx, double ScaleFactor, double Rotation) {
  Radius *= std::fabs(ScaleFactor);
  TDrawObject::TransformPoints(Map, Ctx, ScaleFactor, Rotation);
}

void TCADCircle::LoadFromStream(TStream& S) {
  TDrawObject::LoadFromStream(S);
  Radius = S.ReadDouble();
  Normal.X = S.ReadDouble();
  Normal.Y = S.ReadDouble();
  Normal.Z = S.ReadDouble();
  UpdateBounds();
}
