#include "render/CADRenderContext.h"

#include <cmath>

#include "core/NumberText.h"
#include "core/ProcessSettings.h"
#include "core/ScopeExit.h"

std::function<std::int32_t(TCanvas*)> CanvasTextAscentHook;

namespace {

std::int32_t RoundToInt(double v) { return static_cast<std::int32_t>(velmo::RoundHalfEven(v)); }

}  // namespace

void TCADRenderContext::PolygonZ(std::span<const TProjectedPoint> Points, std::int32_t Count) {
  const std::size_t n = Count <= 0 ? 0 : std::min<std::size_t>(static_cast<std::size_t>(Count), Points.size());
  std::vector<TPoint> flat(n);
  for (std::size_t i = 0; i < n; ++i) flat[i] = TPoint{Points[i].X, Points[i].Y};
  Polygon(flat);
}

void TCADRenderContext::PolylineZ(std::span<const TProjectedPoint> Points, std::int32_t Count) {
  const std::size_t n = Count <= 0 ? 0 : std::min<std::size_t>(static_cast<std::size_t>(Count), Points.size());
  std::vector<TPoint> flat(n);
  for (std::size_t i = 0; i < n; ++i) flat[i] = TPoint{Points[i].X, Points[i].Y};
  Polyline(flat);
}

void TCADRenderContext::LineSegmentF(double X1, double Y1, double X2, double Y2) {
  MoveTo(RoundToInt(X1), RoundToInt(Y1));
  LineTo(RoundToInt(X2), RoundToInt(Y2));
}

void TCADRenderContext::TextOutTransformed(std::string_view Text, const TAffineMatrix2D& M) {
  double x0 = 0, y0 = 0;
  ApplyAffine2D(M, 0, 0, x0, y0);
  TFont* font = GetFont();
  const std::int32_t saved = font ? font->Orientation : 0;
  if (font) font->Orientation = RoundToInt(AffineAngle2D(M) * 10.0);
  velmo::TScopeExit restore([font, saved] {
    if (font) font->Orientation = saved;
  });
  TextOut(RoundToInt(x0), RoundToInt(y0), Text);
}

std::int32_t TCADRenderContext::TextAscent() {
  TCanvas* c = GetCanvas();
  if (c && CanvasTextAscentHook) return CanvasTextAscent(c);
  return RoundToInt(0.79 * TextHeight("Mg"));
}

void TCADRenderContext::DrawGraphic(const TRect&, const TRawImage*, std::uint8_t) {}

void TCADRenderContext::DrawRasterImage(const TRect&, const TRawImage*, const TRect&, std::uint8_t) {}

std::int32_t CanvasTextAscent(TCanvas* C) {
  if (!C || !CanvasTextAscentHook) return 0;
  return CanvasTextAscentHook(C);
}

void RecordLineTo(TCADRenderContext& RC, std::int32_t X, std::int32_t Y) {
  if (RC.PickRecorder) RC.PickRecorder->AddSegment(RC.PenPos.X, RC.PenPos.Y, X, Y);
  RC.PenPos = TPoint{X, Y};
}

void RecordPolyline(TCADRenderContext& RC, std::span<const TPoint> Points) {
  if (!RC.PickRecorder) return;
  for (std::size_t i = 1; i < Points.size(); ++i)
    RC.PickRecorder->AddSegment(Points[i - 1].X, Points[i - 1].Y, Points[i].X, Points[i].Y);
}

void RecordRectangle(TCADRenderContext& RC, std::int32_t X1, std::int32_t Y1, std::int32_t X2, std::int32_t Y2) {
  if (!RC.PickRecorder) return;
  RC.PickRecorder->AddSegment(X1, Y1, X2, Y1);
  RC.PickRecorder->AddSegment(X2, Y1, X2, Y2);
  RC.PickRecorder->AddSegment(X2, Y2, X1, Y2);
  RC.PickRecorder->AddSegment(X1, Y2, X1, Y1);
}

void RecordTextOut(TCADRenderContext& RC, std::int32_t X, std::int32_t Y, std::string_view Text) {
  if (!RC.PickRecorder || Text.empty()) return;
  const TFont* font = RC.GetFont();
  RC.PickRecorder->AddTextBox(X, Y, RC.TextWidth(Text), RC.TextHeight(Text), font ? font->Orientation : 0);
}

void DrawFieldBackground(TCADRenderContext& RC, std::span<const TPoint> Points) {
  if (!velmo::ProcessSettings().FieldDisplayEnabled || RC.Frame.Plotting || RenderingToPDF || Points.size() < 3)
    return;
  TPen* pen = RC.GetPen();
  TBrush* brush = RC.GetBrush();
  if (!pen || !brush) return;
  // Put back in reverse order: the brush's style and colour, then the pen's colour.
  velmo::TRestoreValue keepPenColor(pen->Color, 0x808080);
  velmo::TRestoreValue keepBrushColor(brush->Color, 0x808080);
  velmo::TRestoreValue keepBrushStyle(brush->Style, TBrushStyle::bsSolid);
  RC.Polygon(Points);
}

TAffineMatrix2D MakeRotationTranslation2D(double Degrees, double TX, double TY) {
  const double a = Degrees * M_PI / 180.0;
  const double c = std::cos(a), s = std::sin(a);
  return TAffineMatrix2D{c, s, -s, c, TX, TY};
}

void ApplyAffine2D(const TAffineMatrix2D& M, double X, double Y, double& OX, double& OY) {
  OX = M.A * X + M.B * Y + M.E;
  OY = M.C * X + M.D * Y + M.F;
}

double AffineAngle2D(const TAffineMatrix2D& M) { return std::atan2(-M.C, M.A) * 180.0 / M_PI; }
