#include "entities/CADLine.h"

#include "core/DXFStream.h"
#include "entities/DXFEntityTables.h"
#include "entities/Layer.h"
#include "render/GeometryStyle.h"
#include "render/LinetypeWalk.h"

TCADLine::TCADLine(IEntityOwner* AOwner) : TDrawObject(AOwner) {}

TCADLine::TCADLine(IEntityOwner* AOwner, const TPoint3D& StartPoint, const TPoint3D& EndPoint)
    : TDrawObject(AOwner) {
  AddPoint(StartPoint);
  AddPoint(EndPoint);
}

double TCADLine::GetLength() const {
  if (PointCount() < 2) return 0.0;
  return Distance3D(Points[0], Points[1]);
}

TPoint3D TCADLine::GetStartPoint() const { return GetPoint(0); }

TPoint3D TCADLine::GetEndPoint() const { return PointCount() < 2 ? TPoint3D{} : Points[1]; }

void TCADLine::Draw(TCADRenderContext& RC, const TViewportParams& View) {
  if (PointCount() < 2) return;
  float d0 = 0.0f, d1 = 0.0f;
  const TPoint p0 = WorldToScreenDepth(Points[0], View, d0);
  const TPoint p1 = WorldToScreenDepth(Points[1], View, d1);
  RC.Depth = static_cast<float>((static_cast<double>(d0) + static_cast<double>(d1)) * 0.5);
  const double scale = GetEffectiveLinetypeScale(View);
  const TLinetypeEntry* entry = ResolveLinetypeEntry(View.Linetypes);
  if (entry && entry->HasComplexElements())
    DrawComplexLinetypeSegment(RC, p0.X, p0.Y, p1.X, p1.Y, entry, scale, View.TextStyles);
  else
    DrawPatternedLine(RC, p0.X, p0.Y, p1.X, p1.Y, scale, GetDashPattern(View.Linetypes));
  RC.Depth = 0.0f;
}

bool TCADLine::GetExtrusionProfile(TPoint3D& Normal, TPoint3DArray& Pts) {
  Normal = TPoint3D{0.0, 0.0, 1.0};
  Pts = Points;
  return true;
}

std::unique_ptr<TDrawObject> TCADLine::Clone() {
  auto copy = PointCount() >= 2 ? std::make_unique<TCADLine>(Owner, Points[0], Points[1])
                                : std::make_unique<TCADLine>(Owner);
  CopyAttributes(*copy);
  return copy;
}

void TCADLine::GetTypeName(std::string& S) const { S = "Line"; }

void TCADLine::WriteDXF(TDXFWriter& W) {
  velmo::WriteDxfEntityHeader(*this, W, "LINE");
  W.WriteString(100, "AcDbLine");
  if (Extra().Thickness != 0.0) W.WriteReal(39, Extra().Thickness);
  // A line read without its vertices writes the origin for the missing ones.
  const TPoint3D a = GetPoint(0);
  const TPoint3D b = GetPoint(1);
  W.WriteReal(10, a.X);
  W.WriteReal(20, a.Y);
  W.WriteReal(30, a.Z);
  W.WriteReal(11, b.X);
  W.WriteReal(21, b.Y);
  W.WriteReal(31, b.Z);
}
