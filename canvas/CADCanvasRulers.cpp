// TCADCanvas: the rulers along the left and bottom edges (bands, ticks and
// labels in the drawing's linear units) and the object-snap label.
#include <algorithm>
#include <cmath>
#include <string>

#include "canvas/CADCanvas.h"
#include "core/CivilDatabase.h"
#include "core/NumberText.h"
#include "entities/CADDrawingVars.h"
#include "entities/Ucs.h"

double RulerStep(int TargetPixels, double Scale) {
  if (Scale <= 0.0) return 1.0;
  const double raw = TargetPixels / Scale;
  const double base = std::pow(10.0, std::floor(std::log10(raw)));
  const double r = raw / base;
  double step = 10.0 * base;
  if (r <= 1.0)
    step = base;
  else if (r <= 2.0)
    step = 2.0 * base;
  else if (r <= 5.0)
    step = 5.0 * base;
  if (!(step > 0.0)) step = 1.0;
  return step;
}

namespace {

constexpr int kMajorTickPixels = 60;
constexpr double kMaxTicks = 200000.0;

const char* const kSnapNames[] = {"",
                                  "Endpoint",
                                  "Midpoint",
                                  "Center",
                                  "Node",
                                  "Quadrant",
                                  "Intersection",
                                  "Nearest",
                                  "Perpendicular",
                                  "Tangent",
                                  "Insertion",
                                  "Geometric Center",
                                  "Apparent Intersection",
                                  "Extension",
                                  "Parallel",
                                  "Vertex",
                                  "Midpoint on edge",
                                  "Center of face",
                                  "Knot"};

std::int32_t RoundToPixel(double V) {
  const std::int64_t r = velmo::RoundHalfEven(V);
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(r, -(1LL << 30), 1LL << 30));
}

// The ticks of one ruler over [Lo, Hi] may be drawn: finite numbers, a
// positive step that changes both ends, and not too many minor steps.
bool TicksDrawable(double Lo, double Hi, double Major, double Minor) {
  return std::isfinite(Major) && Major > 0.0 && RangeStepsWithin(Lo, Hi, Minor, kMaxTicks);
}

// F(k * Step) for every multiple of Step from Lo to Hi.
template <class Fn>
void ForEachStep(double Lo, double Hi, double Step, Fn&& F) {
  for (double k = std::ceil(Lo / Step); k * Step <= Hi; k += 1.0) F(k * Step);
}

}  // namespace

std::string SnapTypeName(TOsnapType Kind) {
  const auto i = static_cast<std::size_t>(Kind);
  return i < std::size(kSnapNames) ? kSnapNames[i] : "";
}

bool TCADCanvas::RulersWanted() const {
  if (!RulerVisible || ViewTwist != 0.0 || F3DMode) return false;
  TUcsFrame f;
  GetUcsFrame(f);
  return IsWorldUcsFrame(f);
}

void TCADCanvas::RulerLabel(std::string& Text, double Value) const {
  const int units = DrawingVars->LUnits;
  if (units == 1 || units == 3 || units == 4 || units == 5) {
    Text = FormatDistance(units, DrawingVars->LUprec, Value);
    return;
  }
  Text = std::fabs(Value) < 1e-9 ? std::string("0") : velmo::FloatToStrGeneral(Value, 10);
}

void TCADCanvas::DrawRulerMarks(TCADRenderContext& RC) {
  const int W = ClientWidth(), H = ClientHeight(), S = RulerSize;
  TFont& font = *RC.GetFont();
  TBrush& brush = *RC.GetBrush();
  TPen* pen = RC.GetPen();
  const TFont savedFont = font;
  const TBrush savedBrush = brush;
  const TPen savedPen = pen ? *pen : TPen{};

  font.Size = 7;
  font.Height = 0;
  font.Style = 0;
  const int textHeight = RC.TextHeight("0");

  brush.Style = TBrushStyle::bsSolid;
  brush.Color = RulerColor;
  RC.FillRect(TRect{0, 0, S, H});
  RC.FillRect(TRect{S, H - S, W, H});
  RC.FillRect(TRect{0, H - S, S, H});

  if (pen) {
    pen->Style = TPenStyle::psSolid;
    pen->Width = 1;
    pen->Color = 0x808080;
    pen->Mode = TPenMode::pmCopy;
  }
  RC.MoveTo(S, 0);
  RC.LineTo(S, H);
  RC.MoveTo(0, H - S);
  RC.LineTo(W, H - S);

  if (pen) pen->Color = RulerTextColor;
  font.Color = RulerTextColor;
  brush.Style = TBrushStyle::bsClear;
  std::string label;

  // Horizontal ruler along the bottom.
  const double xMin = FView.MinX, xMax = FView.MaxX;
  const double majorX = RulerStep(kMajorTickPixels, FView.ScaleX), minorX = majorX / 5.0;
  if (TicksDrawable(xMin, xMax, majorX, minorX)) {
    const auto sxOf = [&](double X) { return S + RoundToPixel((X - xMin) * FView.ScaleX); };
    ForEachStep(xMin, xMax, minorX, [&](double X) {
      const int sx = sxOf(X);
      if (sx < S || sx >= W) return;
      RC.MoveTo(sx, H - S);
      RC.LineTo(sx, H - S + 3);
    });
    font.Orientation = 0;
    ForEachStep(xMin, xMax, majorX, [&](double X) {
      const int sx = sxOf(X);
      if (sx < S || sx >= W) return;
      RC.MoveTo(sx, H - S);
      RC.LineTo(sx, H - S + 8);
      RulerLabel(label, X);
      const int tw = RC.TextWidth(label);
      if (sx - tw / 2 >= S && sx + tw / 2 < W) RC.TextOut(sx - tw / 2, H - S + 10, label);
    });
  }

  // Vertical ruler along the left edge.
  const double yMin = FView.MinY, yMax = FView.MaxY;
  const double majorY = RulerStep(kMajorTickPixels, FView.ScaleY), minorY = majorY / 5.0;
  if (TicksDrawable(yMin, yMax, majorY, minorY)) {
    const auto syOf = [&](double Y) { return RoundToPixel((yMax - Y) * FView.ScaleY); };
    ForEachStep(yMin, yMax, minorY, [&](double Y) {
      const int sy = syOf(Y);
      if (sy < 0 || sy >= H - S) return;
      RC.MoveTo(S - 3, sy);
      RC.LineTo(S, sy);
    });
    font.Orientation = 900;
    ForEachStep(yMin, yMax, majorY, [&](double Y) {
      const int sy = syOf(Y);
      if (sy < 0 || sy >= H - S) return;
      RC.MoveTo(S - 8, sy);
      RC.LineTo(S, sy);
      RulerLabel(label, Y);
      const int tw = RC.TextWidth(label);
      if (sy + tw / 2 < H - S && sy >= tw / 2) RC.TextOut(S - textHeight - 10, sy + tw / 2, label);
    });
  }

  font = savedFont;
  brush = savedBrush;
  if (pen) *pen = savedPen;
}

void TCADCanvas::PaintRulers() {
  TCanvasPaintDevice* device = FPaintDevice;
  if (device == nullptr) return;
  if (TCADRenderContext* rc = device->BeginRulerBuffer(ClientWidth(), ClientHeight(), BackgroundColor)) {
    DrawRulerMarks(*rc);
    device->PresentRulerBuffer(RulerSize, RulerOpacity);
    return;
  }
  TCADRenderContext& rc = device->FrameRC();
  const std::uint8_t savedOpacity = rc.FillOpacity;
  rc.FillOpacity = RulerOpacity;
  DrawRulerMarks(rc);
  rc.Flush();
  rc.FillOpacity = savedOpacity;
}

void TCADCanvas::PaintSnapLabel() {
  TCanvasPaintDevice* device = FPaintDevice;
  if (device == nullptr || !CurrentSnap.Found) return;
  DrawSnapMarker(CurrentSnap, SnapColor, 8);
  device->FrameRC().Flush();
  std::string name = SnapTypeName(CurrentSnap.Kind);
  if (name.empty()) return;
  if (DeferredPending) name = "Deferred " + name;
  const int x = CurrentSnap.ScreenPoint.X + 12, y = CurrentSnap.ScreenPoint.Y + 10;
  if (!device->HasOverlayFont()) return;
  TFont font;
  font.Name = "Sans";
  font.Height = -11;
  font.Color = SnapColor;
  int w = 0, h = 0;
  device->MeasureOverlayText(name, font, w, h);
  const TPoint box[4] = {{x - 2, y - 2}, {x + w + 2, y - 2}, {x + w + 2, y + h + 2}, {x - 2, y + h + 2}};
  device->FillPolygon(box, {32, 32, 32, 255});
  device->DrawOverlayText(x, y, name, font);
}
