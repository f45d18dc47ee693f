#include "entities/CADWipeout.h"

#include "core/DXFStream.h"
#include "core/ScopeExit.h"
#include "entities/DXFEntityTables.h"
#include "entities/Layer.h"

TCADWipeout::TCADWipeout(IEntityOwner* AOwner) : TDrawObject(AOwner) {}

TColor TCADWipeout::FillColor(const TViewportParams& View) {
  const TColor c = View.BackgroundColor;
  return (c == 0x1FFFFFFF || c == 0x20000000) ? 0xFFFFFF : c;
}

void TCADWipeout::Draw(TCADRenderContext& RC, const TViewportParams& View) {
  const std::size_t n = Points.size();
  if (n < 3) return;
  TPointArray screen(n);
  float depth = 0.0f;
  for (std::size_t i = 0; i < n; ++i) {
    float d = 0.0f;
    screen[i] = WorldToScreenDepth(Points[i], View, d);
    depth += d;
  }
  depth /= static_cast<float>(n);
  const TColor fill = FillColor(View);
  const TColor frame = View.WipeoutFrame ? GetEffectiveColor(RC.Frame) : fill;
  if (!RC.IsSuspended()) RC.Flush();
  TPen* pen = RC.GetPen();
  TBrush* brush = RC.GetBrush();
  const TPen savedPen = pen ? *pen : TPen{};
  const TBrush savedBrush = *brush;
  velmo::TScopeExit restore([&] {
    if (pen) {
      pen->Style = savedPen.Style;
      pen->Color = savedPen.Color;
    }
    brush->Style = savedBrush.Style;
    brush->Color = savedBrush.Color;
    RC.Depth = 0.0f;
  });
  if (pen) {
    pen->Style = TPenStyle::psSolid;
    pen->Color = frame;
  }
  brush->Style = TBrushStyle::bsSolid;
  brush->Color = fill;
  RC.Depth = depth;
  RC.Polygon(screen);
}

std::unique_ptr<TDrawObject> TCADWipeout::Clone() {
  auto copy = std::make_unique<TCADWipeout>(Owner);
  CopyAttributes(*copy);
  for (const TPoint3D& p : Points) copy->AddPoint(p);
  return copy;
}

void TCADWipeout::GetTypeName(std::string& S) const { S = "Wipeout"; }

void TCADWipeout::WriteDXF(TDXFWriter& W) {
  if (Points.size() < 3) return;
  velmo::WriteDxfEntityHeader(*this, W, "WIPEOUT");
  W.WriteString(100, "AcDbWipeout");
  W.WriteInt(90, 0);
  const auto point = [&](int Code, double X, double Y, double Z) {
    W.WriteReal(Code, X);
    W.WriteReal(Code + 10, Y);
    W.WriteReal(Code + 20, Z);
  };
  point(10, 0.0, 0.0, 0.0);
  point(11, 1.0, 0.0, 0.0);
  point(12, 0.0, 1.0, 0.0);
  TBoundingBox box;
  BoxReset(box);
  for (const TPoint3D& p : Points) BoxIncludePoint(box, p);
  W.WriteReal(13, box.MaxX - box.MinX);
  W.WriteReal(23, box.MaxY - box.MinY);
  W.WriteInt(70, 7);
  W.WriteInt(280, 1);
  W.WriteInt(281, 50);
  W.WriteInt(282, 50);
  W.WriteInt(283, 0);
  W.WriteInt(71, 2);
  W.WriteInt(91, static_cast<std::int32_t>(Points.size()));
  for (const TPoint3D& p : Points) {
    W.WriteReal(14, p.X);
    W.WriteReal(24, p.Y);
  }
}

void TCADWipeout::MoveGrip(int Index, const TPoint3D& P) {
  if (Index < 0 || Index >= PointCount()) return;
  Points[static_cast<std::size_t>(Index)] = P;
  UpdateBounds();
  NotifyReactors();
}

void TCADWipeout::GetTessellation(TPoint3DArray& Pts) {
  Pts.clear();
  if (Points.size() < 3) return;
  Pts = Points;
  Pts.push_back(Points.front());
}
