#include "entities/CADRectangle.h"

#include <cmath>

#include "core/DXFStream.h"
#include "entities/CADHatch.h"
#include "entities/CADLine.h"
#include "entities/DXFEntityTables.h"
#include "entities/LinetypeStroke.h"

TCADRectangle::TCADRectangle(IEntityOwner* AOwner) : TDrawObject(AOwner) {}

TCADRectangle::TCADRectangle(IEntityOwner* AOwner, const TPoint3D& Corner1, const TPoint3D& Corner2)
    : TDrawObject(AOwner) {
  AddPoint(Corner1);
  AddPoint(Corner2);
}

double TCADRectangle::GetWidth() const { return PointCount() < 2 ? 0.0 : std::fabs(Points[1].X - Points[0].X); }

double TCADRectangle::GetHeight() const { return PointCount() < 2 ? 0.0 : std::fabs(Points[1].Y - Points[0].Y); }

double TCADRectangle::GetArea() const { return GetWidth() * GetHeight(); }

double TCADRectangle::GetPerimeter() const { return 2.0 * (GetWidth() + GetHeight()); }

TPoint3D TCADRectangle::GetCenter() const {
  if (PointCount() < 2) return TPoint3D{};
  return VectorScale(PointAdd(Points[0], Points[1]), 0.5);
}

TPoint3DArray TCADRectangle::GetCorners() const {
  if (PointCount() < 2) return {};
  const TPoint3D& a = Points[0];
  const TPoint3D& b = Points[1];
  return {a, {b.X, a.Y, a.Z}, b, {a.X, b.Y, b.Z}};
}

void TCADRectangle::Draw(TCADRenderContext& RC, const TViewportParams& View) {
  if (PointCount() < 2) return;
  const TPoint3DArray c = GetCorners();
  TPoint s[4];
  for (int i = 0; i < 4; ++i) s[i] = WorldToScreen(c[static_cast<std::size_t>(i)], View);
  RC.GetBrush()->Style = TBrushStyle::bsClear;
  for (int i = 0; i < 4; ++i) velmo::StrokeScreenSegment(*this, RC, View, s[i], s[(i + 1) % 4]);
}

std::unique_ptr<TDrawObject> TCADRectangle::Clone() {
  auto copy = PointCount() >= 2 ? std::make_unique<TCADRectangle>(Owner, Points[0], Points[1])
                                : std::make_unique<TCADRectangle>(Owner);
  if (PointCount() == 1) copy->AddPoint(Points[0]);
  CopyAttributes(*copy);
  return copy;
}

void TCADRectangle::GetTypeName(std::string& S) const { S = "Rectangle"; }

void TCADRectangle::WriteDXF(TDXFWriter& W) {
  if (PointCount() < 2) return;
  velmo::WriteDxfEntityHeader(*this, W, "LWPOLYLINE");
  W.WriteString(100, "AcDbLWPolyline");
  W.WriteInt(90, 4);
  W.WriteInt(70, 1);
  W.WriteReal(43, 0.0);
  W.WriteReal(38, Points[0].Z);
  for (const TPoint3D& c : GetCorners()) {
    W.WriteReal(10, c.X);
    W.WriteReal(20, c.Y);
  }
  if (velmo::FillWritesDXFHatch(*this)) {
    TDrawObject::WriteXData(W);
    WriteFillAsDXFHatch(W, *this);
  }
}

void TCADRectangle::WriteXData(TDXFWriter& W) {
  if (PointCount() >= 2 && velmo::FillWritesDXFHatch(*this)) return;
  TDrawObject::WriteXData(W);
}

void TCADRectangle::GetGripPoints(TPoint3DArray& Pts) {
  Pts = GetCorners();
  if (!Pts.empty()) Pts.push_back(GetCenter());
}

void TCADRectangle::MoveGrip(int Index, const TPoint3D& P) {
  if (PointCount() < 2) return;
  TPoint3D& a = Points[0];
  TPoint3D& b = Points[1];
  bool changed = true;
  switch (Index) {
    case 0: a.X = P.X; a.Y = P.Y; break;
    case 1: b.X = P.X; a.Y = P.Y; break;
    case 2: b.X = P.X; b.Y = P.Y; break;
    case 3: a.X = P.X; b.Y = P.Y; break;
    case 4: {
      const TPoint3D c = GetCenter();
      const double dx = P.X - c.X, dy = P.Y - c.Y;
      a.X += dx;
      a.Y += dy;
      b.X += dx;
      b.Y += dy;
      break;
    }
    default: changed = false;
  }
  UpdateBounds();
  if (changed) NotifyReactors();
}

void TCADRectangle::GetTessellation(TPoint3DArray& Pts) {
  Pts = GetCorners();
  if (!Pts.empty()) Pts.push_back(Pts.front());
}

void TCADRectangle::Explode(TDrawObjectArray& Parts) {
  Parts.clear();
  const TPoint3DArray c = GetCorners();
  if (c.empty()) return;
  for (std::size_t i = 0; i < 4; ++i) {
    auto line = std::make_unique<TCADLine>(Owner, c[i], c[(i + 1) % 4]);
    velmo::CopyExplodeAttributes(*this, *line);
    line->UpdateBounds();
    Parts.push_back(std::move(line));
  }
}
