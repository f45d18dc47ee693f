#include "entities/CADXLine.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/DXFStream.h"
#include "core/Stream.h"
#include "entities/DXFEntityTables.h"
#include "entities/LinetypeStroke.h"

TCADXLine::TCADXLine(IEntityOwner* AOwner) : TDrawObject(AOwner) { InExtents = false; }

TCADXLine::TCADXLine(IEntityOwner* AOwner, const TPoint3D& BasePoint, const TPoint3D& DirectionPoint)
    : TDrawObject(AOwner) {
  InExtents = false;
  AddPoint(BasePoint);
  AddPoint(DirectionPoint);
}

TPoint3D TCADXLine::GetBasePoint() const { return GetPoint(0); }

void TCADXLine::SetBasePoint(const TPoint3D& P) {
  if (PointCount() < 2) return;
  const TPoint3D d = PointSub(P, Points[0]);
  Points[0] = P;
  Points[1] = PointAdd(Points[1], d);
  UpdateBounds();
}

double TCADXLine::GetDirectionX() const {
  if (PointCount() < 2) return 1.0;
  const double d = Distance3D(Points[0], Points[1]);
  return d < 1e-12 ? 1.0 : (Points[1].X - Points[0].X) / d;
}

double TCADXLine::GetDirectionY() const {
  if (PointCount() < 2) return 0.0;
  const double d = Distance3D(Points[0], Points[1]);
  return d < 1e-12 ? 0.0 : (Points[1].Y - Points[0].Y) / d;
}

double TCADXLine::GetAngle() const {
  return std::atan2(GetDirectionY(), GetDirectionX()) * 180.0 / std::numbers::pi;
}

void TCADXLine::SetAngle(double Degrees) {
  if (PointCount() < 2) return;
  const double r = Degrees * std::numbers::pi / 180.0;
  Points[1] = TPoint3D{Points[0].X + std::cos(r), Points[0].Y + std::sin(r), Points[0].Z};
  UpdateBounds();
}

bool TCADXLine::GetVisibleSegment(const TViewportParams& View, TPoint3D& P1, TPoint3D& P2) const {
  if (PointCount() < 2) return false;
  const TPoint3D b = Points[0];
  const double dx = GetDirectionX(), dy = GetDirectionY();
  const double l = 2.0 * (View.MaxX - View.MinX) + 2.0 * (View.MaxY - View.MinY) + 1.0;
  double t0 = IsRay ? 0.0 : -l, t1 = l;
  const auto clip = [&](double D, double B, double Min, double Max) {
    if (std::fabs(D) > 1e-12) {
      double ta = (Min - B) / D, tb = (Max - B) / D;
      if (ta > tb) std::swap(ta, tb);
      t0 = std::max(t0, ta);
      t1 = std::min(t1, tb);
      return t0 < t1;
    }
    return !(B < Min || B > Max);
  };
  if (!clip(dx, b.X, View.MinX, View.MaxX)) return false;
  if (!clip(dy, b.Y, View.MinY, View.MaxY)) return false;
  if (!(t0 < t1)) return false;
  P1 = TPoint3D{b.X + t0 * dx, b.Y + t0 * dy, b.Z};
  P2 = TPoint3D{b.X + t1 * dx, b.Y + t1 * dy, b.Z};
  return true;
}

void TCADXLine::Draw(TCADRenderContext& RC, const TViewportParams& View) {
  TPoint3D p1, p2;
  if (!GetVisibleSegment(View, p1, p2)) return;
  const TPoint s1 = WorldToScreen(p1, View);
  const TPoint s2 = WorldToScreen(p2, View);
  RC.GetBrush()->Style = TBrushStyle::bsClear;
  velmo::StrokeScreenSegment(*this, RC, View, s1, s2);
  const TPoint b = WorldToScreen(Points[0], View);
  if (TPen* pen = RC.GetPen()) pen->Style = TPenStyle::psSolid;
  RC.MoveTo(b.X - 4, b.Y);
  RC.LineTo(b.X + 4, b.Y);
  RC.MoveTo(b.X, b.Y - 4);
  RC.LineTo(b.X, b.Y + 4);
}

std::unique_ptr<TDrawObject> TCADXLine::Clone() {
  auto copy = PointCount() >= 2 ? std::make_unique<TCADXLine>(Owner, Points[0], Points[1])
                                : std::make_unique<TCADXLine>(Owner);
  if (PointCount() == 1) copy->AddPoint(Points[0]);
  CopyAttributes(*copy);
  copy->IsRay = IsRay;
  copy->InExtents = false;
  return copy;
}

void TCADXLine::GetTypeName(std::string& S) const { S = IsRay ? "Ray" : "XLine"; }

void TCADXLine::WriteDXF(TDXFWriter& W) {
  if (PointCount() < 2) return;
  velmo::WriteDxfEntityHeader(*this, W, IsRay ? "RAY" : "XLINE");
  W.WriteString(100, IsRay ? "AcDbRay" : "AcDbXline");
  W.WriteReal(10, Points[0].X);
  W.WriteReal(20, Points[0].Y);
  W.WriteReal(30, Points[0].Z);
  W.WriteReal(11, GetDirectionX());
  W.WriteReal(21, GetDirectionY());
  W.WriteReal(31, 0.0);
}

void TCADXLine::GetGripPoints(TPoint3DArray& Pts) {
  if (PointCount() < 2)
    Pts.assign(2, TPoint3D{});
  else
    Pts.assign(Points.begin(), Points.begin() + 2);
}

void TCADXLine::MoveGrip(int Index, const TPoint3D& P) {
  bool changed = false;
  if (Index == 0 && PointCount() >= 2) {
    SetBasePoint(P);
    changed = true;
  } else if (Index == 1 && PointCount() >= 2) {
    Points[1] = P;
    changed = true;
  }
  UpdateBounds();
  if (changed) NotifyReactors();
}

void TCADXLine::GetTessellation(TPoint3DArray& Pts) {
  Pts.clear();
  if (PointCount() >= 2) Pts.assign(Points.begin(), Points.begin() + 2);
}

void TCADXLine::SaveToStream(TStream& S) {
  TDrawObject::SaveToStream(S);
  S.WriteBoolean(IsRay);
}

void TCADXLine::LoadFromStream(TStream& S) {
  TDrawObject::LoadFromStream(S);
  IsRay = S.ReadBoolean();
  UpdateBounds();
}
