#include "entities/CADShape.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/DXFStream.h"
#include "core/NumberText.h"
#include "core/Stream.h"
#include "entities/DXFEntityTables.h"
#include "entities/DrawObjectClasses.h"
#include "render/SHXParser.h"

TCADShape::TCADShape(IEntityOwner* AOwner, const TPoint3D& InsertionPoint) : TDrawObject(AOwner) {
  AddPoint(InsertionPoint);
}

TPoint3D TCADShape::GetInsertPoint() const { return Points.empty() ? TPoint3D{} : Points[0]; }

void TCADShape::SetInsertPoint(const TPoint3D& P) {
  if (Points.empty())
    AddPoint(P);
  else
    Points[0] = P;
  UpdateBounds();
}

const TSHXShape* TCADShape::FindShape() const {
  if (!ShapeRegistry) return nullptr;
  if (!ShapeName.empty())
    if (const TSHXShape* s = ShapeRegistry->FindShape(ShapeName, ShapeFile)) return s;
  if (const TSHXShape* s = ShapeRegistry->FindShapeNumber(ShapeIndex, ShapeFile)) return s;
  if (ShapeFile.empty()) return ShapeRegistry->FindShapeNumber(ShapeIndex, "ltypeshp.shx");
  return nullptr;
}

void TCADShape::Draw(TCADRenderContext& RC, const TViewportParams& View) {
  if (TPen* pen = RC.GetPen()) {
    pen->Style = TPenStyle::psSolid;
    pen->Width = 1;
    pen->Color = GetEffectiveColor(RC.Frame);
  }
  const TSHXShape* shape = FindShape();
  if (!shape || shape->Vertices.size() < 2) {
    DrawShapePlaceholder(RC, View);
    return;
  }
  const TPoint3D ins = GetInsertPoint();
  const double rho = Rotation * std::numbers::pi / 180.0;
  const double c = std::cos(rho), s = std::sin(rho);
  double minX = shape->Vertices[0].X, maxX = minX, minY = shape->Vertices[0].Y, maxY = minY;
  for (const TSHXVertex& v : shape->Vertices) {
    minX = std::min(minX, v.X), maxX = std::max(maxX, v.X);
    minY = std::min(minY, v.Y), maxY = std::max(maxY, v.Y);
  }
  double h = maxY - minY;
  if (h < 1e-9) h = maxX - minX;
  if (h < 1e-9) h = 1.0;
  double k = Size / h;
  if (k < 1e-12) k = 1.0;
  const double w = WidthFactor <= 0 ? 1.0 : WidthFactor;
  const double o = std::tan(Oblique * std::numbers::pi / 180.0);
  bool first = true;
  for (const TSHXVertex& v : shape->Vertices) {
    const double lx = v.X * k * w + v.Y * k * o;
    const double ly = v.Y * k;
    const TPoint p = WorldToScreen(TPoint3D{ins.X + lx * c - ly * s, ins.Y + lx * s + ly * c, ins.Z}, View);
    if (first || !v.PenDown)
      RC.MoveTo(p.X, p.Y);
    else
      RC.LineTo(p.X, p.Y);
    first = false;
  }
}

void TCADShape::DrawShapePlaceholder(TCADRenderContext& RC, const TViewportParams& View) {
  const TPoint3D ins = GetInsertPoint();
  double r = Size * 0.5;
  if (r < 1e-9) r = 0.5;
  const double rho = Rotation * std::numbers::pi / 180.0;
  const double c = std::cos(rho), s = std::sin(rho);
  const double corners[4][2] = {{r, 0}, {0, r}, {-r, 0}, {0, -r}};
  TPointArray pts;
  for (const auto& corner : corners) {
    const double x = corner[0] * WidthFactor;
    const double y = corner[1];
    pts.push_back(WorldToScreen(TPoint3D{ins.X + x * c - y * s, ins.Y + x * s + y * c, ins.Z}, View));
  }
  if (TBrush* brush = RC.GetBrush()) brush->Style = TBrushStyle::bsClear;
  RC.Polygon(pts);
  RC.MoveTo(pts[0].X, pts[0].Y);
  RC.LineTo(pts[2].X, pts[2].Y);
  RC.MoveTo(pts[1].X, pts[1].Y);
  RC.LineTo(pts[3].X, pts[3].Y);
}

bool TCADShape::DoHitTestInside(const TPoint&) { return false; }

std::unique_ptr<TDrawObject> TCADShape::Clone() {
  auto copy = std::make_unique<TCADShape>(Owner, GetInsertPoint());
  copy->Size = Size;
  copy->Rotation = Rotation;
  copy->WidthFactor = WidthFactor;
  copy->Oblique = Oblique;
  copy->ShapeIndex = ShapeIndex;
  copy->ShapeName = ShapeName;
  copy->ShapeFile = ShapeFile;
  CopyAttributes(*copy);
  copy->UpdateBounds();
  return copy;
}

void TCADShape::GetTypeName(std::string& S) const { S = "SHAPE"; }

void TCADShape::WriteDXF(TDXFWriter& W) {
  velmo::WriteDxfEntityHeader(*this, W, "SHAPE");
  W.WriteString(100, "AcDbShape");
  const TPoint3D p = GetInsertPoint();
  W.WriteReal(10, p.X);
  W.WriteReal(20, p.Y);
  W.WriteReal(30, p.Z);
  W.WriteReal(40, Size);
  W.WriteString(2, ShapeName.empty() ? velmo::IntToStr(ShapeIndex) : ShapeName);
  W.WriteReal(50, Rotation);
  if (std::abs(WidthFactor - 1.0) > 1e-9) W.WriteReal(41, WidthFactor);
  if (std::abs(Oblique) > 1e-9) W.WriteReal(51, Oblique);
}

void TCADShape::UpdateBounds() {
  TDrawObject::UpdateBounds();
  if (Points.empty()) return;
  const TPoint3D p = Points[0];
  const double e = Size < 1e-9 ? 1.0 : Size;
  BoxIncludePoint(Bounds, TPoint3D{p.X - e, p.Y - e, p.Z});
  BoxIncludePoint(Bounds, TPoint3D{p.X + e, p.Y + e, p.Z});
}

void TCADShape::SaveToStream(TStream& S) {
  TDrawObject::SaveToStream(S);
  S.WriteDouble(Size);
  S.WriteDouble(Rotation);
}

void TCADShape::LoadFromStream(TStream& S) {
  TDrawObject::LoadFromStream(S);
  Size = S.ReadDouble();
  Rotation = S.ReadDouble();
  UpdateBounds();
}

void TCADShape::TransformPoints(TPointMapProc Map, void* Ctx, double ScaleFactor, double ARotation) {
  Size *= ScaleFactor;
  Rotation += ARotation * 180.0 / std::numbers::pi;
  TDrawObject::TransformPoints(Map, Ctx, ScaleFactor, ARotation);
}

void RegisterShapeEntityClass() { RegisterDrawObjectClass("Shape", &CreateDrawObjectOf<TCADShape>); }
