#include "entities/CADSolid.h"

#include <algorithm>
#include <cmath>

#include "core/DXFStream.h"
#include "core/ScopeExit.h"
#include "entities/DXFEntityTables.h"

namespace {

double TriangleArea(const TPoint3D& A, const TPoint3D& B, const TPoint3D& C) {
  return VectorLength(CrossProduct(PointSub(B, A), PointSub(C, A))) / 2.0;
}

}  // namespace

TCADSolid::TCADSolid(IEntityOwner* AOwner) : TDrawObject(AOwner) {}

std::unique_ptr<TCADSolid> TCADSolid::CreateFrom3Points(IEntityOwner* AOwner, const TPoint3D& P1,
                                                        const TPoint3D& P2, const TPoint3D& P3) {
  auto s = std::make_unique<TCADSolid>(AOwner);
  s->AddPoint(P1);
  s->AddPoint(P2);
  s->AddPoint(P3);
  return s;
}

std::unique_ptr<TCADSolid> TCADSolid::CreateFrom4Points(IEntityOwner* AOwner, const TPoint3D& P1,
                                                        const TPoint3D& P2, const TPoint3D& P3,
                                                        const TPoint3D& P4) {
  auto s = CreateFrom3Points(AOwner, P1, P2, P3);
  s->AddPoint(P4);
  return s;
}

double TCADSolid::Area() const {
  if (PointCount() < 3) return 0.0;
  if (!IsQuad()) return TriangleArea(Points[0], Points[1], Points[2]);
  return TriangleArea(Points[0], Points[1], Points[3]) + TriangleArea(Points[0], Points[3], Points[2]);
}

void TCADSolid::Draw(TCADRenderContext& RC, const TViewportParams& View) {
  const int n = std::min(PointCount(), 4);
  if (n < 3) return;
  TPoint s[4];
  double mean = 0.0;
  for (int i = 0; i < n; ++i) {
    float d = 0.0f;
    s[i] = WorldToScreenDepth(Points[static_cast<std::size_t>(i)], View, d);
    mean += d;
  }
  TPointArray polygon{s[0], s[1]};
  if (n == 4) {
    polygon.push_back(s[3]);
    polygon.push_back(s[2]);
  } else {
    polygon.push_back(s[2]);
  }
  TPen* pen = RC.GetPen();
  TBrush* brush = RC.GetBrush();
  const TPenStyle penStyle = pen ? pen->Style : TPenStyle::psSolid;
  const TBrush savedBrush = *brush;
  velmo::TScopeExit restore([&] {
    if (pen) pen->Style = penStyle;
    *brush = savedBrush;
    RC.Depth = 0.0f;
  });
  if (pen) pen->Style = TPenStyle::psSolid;
  brush->Style = TBrushStyle::bsSolid;
  if (pen) brush->Color = pen->Color;
  RC.Depth = static_cast<float>(mean / n);
  RC.Polygon(polygon);
}

bool TCADSolid::GetExtrusionProfile(TPoint3D& Normal, TPoint3DArray& Pts) {
  Normal = TPoint3D{0.0, 0.0, 1.0};
  Pts = Points;
  return true;
}

std::unique_ptr<TDrawObject> TCADSolid::Clone() {
  std::unique_ptr<TCADSolid> copy;
  if (IsQuad())
    copy = CreateFrom4Points(Owner, Points[0], Points[1], Points[2], Points[3]);
  else if (PointCount() == 3)
    copy = CreateFrom3Points(Owner, Points[0], Points[1], Points[2]);
  else {
    copy = std::make_unique<TCADSolid>(Owner);
    for (const TPoint3D& p : Points) copy->AddPoint(p);
  }
  CopyAttributes(*copy);
  return copy;
}

void TCADSolid::GetTypeName(std::string& S) const { S = "Solid"; }

void TCADSolid::WriteDXF(TDXFWriter& W) {
  if (PointCount() < 3) return;
  velmo::WriteDxfEntityHeader(*this, W, "SOLID");
  W.WriteString(100, "AcDbTrace");
  for (int i = 0; i < 4; ++i) {
    const TPoint3D& p = Points[static_cast<std::size_t>(std::min(i, IsQuad() ? 3 : 2))];
    W.WriteReal(10 + i, p.X);
    W.WriteReal(20 + i, p.Y);
    W.WriteReal(30 + i, p.Z);
  }
  if (std::fabs(Extra().Thickness) > 1e-12) W.WriteReal(39, Extra().Thickness);
}

void TCADSolid::GetGripPoints(TPoint3DArray& Pts) {
  Pts.assign(Points.begin(), Points.begin() + std::min(PointCount(), 4));
}

void TCADSolid::MoveGrip(int Index, const TPoint3D& P) {
  if (Index < 0 || Index >= PointCount()) return;
  Points[static_cast<std::size_t>(Index)] = P;
  UpdateBounds();
  NotifyReactors();
}

void TCADSolid::GetTessellation(TPoint3DArray& Pts) {
  Pts.clear();
  const int n = std::min(PointCount(), 4);
  if (n < 3) return;
  if (n == 4)
    Pts = {Points[0], Points[1], Points[3], Points[2], Points[0]};
  else
    Pts = {Points[0], Points[1], Points[2], Points[0]};
}
