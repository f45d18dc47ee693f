// TCADCanvas: the grid under the entities (lines, dashed lines, dots or
// crosses in the plane of the snap frame, with adaptive spacing, limits and
// coordinate labels) and the map background.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "canvas/CADCanvas.h"
#include "core/NumberText.h"
#include "entities/CADDrawingVars.h"
#include "entities/Ucs.h"

namespace {

constexpr double kMaxGridLines = 200000.0;
// Dots, crosses and labels are drawn per intersection; a plane seen nearly
// edge-on could ask for far more than a screen can show.
constexpr double kMaxGridMarks = 4e6;
constexpr TOverlayColor kMinorGrey{64, 64, 64, 255};
constexpr TOverlayColor kMajorGrey{192, 192, 192, 255};
constexpr TColor kLabelColor = 0xC0C0C0;

// The first multiple of Step not below Min.
double FirstMultiple(double Min, double Step) { return std::ceil(Min / Step) * Step; }

// F(k * Step) for every multiple of Step from Min to Max (computed from k,
// so that no error accumulates along the way).
template <class Fn>
void ForEachMultiple(double Min, double Max, double Step, Fn&& F) {
  for (double k = std::ceil(Min / Step); k * Step <= Max; k += 1.0) F(k * Step);
}

// Minimum and maximum x and y of world points expressed in Frame.
void BoundsInFrame(const TUcsFrame& Frame, const TPoint3D* Points, int Count, double& MinX, double& MaxX,
                   double& MinY, double& MaxY) {
  MinX = MinY = 1e300;
  MaxX = MaxY = -1e300;
  for (int i = 0; i < Count; ++i) {
    TPoint3D q;
    ::WorldToUcs(q, Frame, Points[i]);
    MinX = std::min(MinX, q.X);
    MaxX = std::max(MaxX, q.X);
    MinY = std::min(MinY, q.Y);
    MaxY = std::max(MaxY, q.Y);
  }
}

}  // namespace

void UcsBoundsOfPoints(const TUcsFrame& Frame, const TPoint3D* Points, int Count, double& MinX, double& MaxX,
                       double& MinY, double& MaxY) {
  BoundsInFrame(Frame, Points, Count, MinX, MaxX, MinY, MaxY);
}

bool TCADCanvas::IsMajorGridLine(double Value, double Spacing) const {
  if (GridMajor <= 1) return true;
  const std::int64_t k = velmo::RoundHalfEven(Value / Spacing);
  return k % GridMajor == 0;
}

void TCADCanvas::ComputeGridPlan(TGridLayout& Plan, const TViewportParams& View) const {
  TUcsFrame frame;
  GetSnapFrame(frame);
  TDraftingSettings s;
  DrawingVars->GetDraftingSettings(s);
  double minX = View.MinX, maxX = View.MaxX, minY = View.MinY, maxY = View.MaxY;
  double limMinX = DrawingVars->LimMin.X, limMinY = DrawingVars->LimMin.Y;
  double limMaxX = DrawingVars->LimMax.X, limMaxY = DrawingVars->LimMax.Y;
  if (!IsWorldUcsFrame(frame) || ViewTwist != 0.0) {
    const int w = ClientWidth(), h = ClientHeight();
    const TPoint corners[4] = {{0, 0}, {w, 0}, {w, h}, {0, h}};
    TPoint3D world[4];
    for (int i = 0; i < 4; ++i) ScreenToUcsPlane(world[i], corners[i]);
    BoundsInFrame(frame, world, 4, minX, maxX, minY, maxY);
    if (limMaxX > limMinX && limMaxY > limMinY) {
      const TPoint3D lim[4] = {
          {limMinX, limMinY, 0.0}, {limMaxX, limMinY, 0.0}, {limMaxX, limMaxY, 0.0}, {limMinX, limMaxY, 0.0}};
      BoundsInFrame(frame, lim, 4, limMinX, limMaxX, limMinY, limMaxY);
    }
  }
  ComputeGridLayout(Plan, GridMajor, s.gridDisplay, GridSize, s.gridUnitY, std::fabs(View.ScaleX), minX,
                           maxX, minY, maxY, limMinX, limMinY, limMaxX, limMaxY);
}

void TCADCanvas::DrawMapBackground() {
  // The map background layer composes its tiles into one picture that is
  // drawn here over the whole control (with its opacity and attribution);
  // until the map layer exists there is nothing to draw.
  if (GetMapLayer() == nullptr) return;
}

void TCADCanvas::DrawGrid() {
  TCanvasPaintDevice* device = FPaintDevice;
  if (device == nullptr) return;
  TViewportParams view;
  GetViewportParams(view);
  TUcsFrame frame;
  GetSnapFrame(frame);
  TGridLayout plan;
  ComputeGridPlan(plan, view);
  if (!plan.Valid) return;
  const int major = std::max(GridMajor, 1);
  const double p = std::fabs(view.ScaleX) * std::min(plan.SpacingX, plan.SpacingY);
  if (p < 3.0 && major * p < 3.0) return;
  if (!RangeStepsWithin(plan.MinX, plan.MaxX, plan.SpacingX, kMaxGridLines) ||
      !RangeStepsWithin(plan.MinY, plan.MaxY, plan.SpacingY, kMaxGridLines))
    return;

  TDraftingSettings s;
  DrawingVars->GetDraftingSettings(s);
  TGridStyle style = EffectiveGridStyle();
  if (std::fabs(s.snapAng) > 1e-12 && (style == gsLines || style == gsDashed)) style = gsDots;

  const auto screenOf = [&](double X, double Y) {
    TPoint3D w;
    ::UcsToWorld(w, frame, TPoint3D{X, Y, 0.0});
    return ::WorldToScreen(w, view);
  };
  const double majorX = major * plan.SpacingX, majorY = major * plan.SpacingY;

  if (style == gsLines || style == gsDashed) {
    const std::uint16_t stipple = style == gsDashed ? velmo::StippleDash : velmo::StippleNone;
    std::vector<TPoint> ends;
    if (p >= 4.0) {
      ForEachMultiple(plan.MinX, plan.MaxX, plan.SpacingX, [&](double x) {
        if (IsMajorGridLine(x, plan.SpacingX)) return;
        ends.push_back(screenOf(x, plan.MinY));
        ends.push_back(screenOf(x, plan.MaxY));
      });
      ForEachMultiple(plan.MinY, plan.MaxY, plan.SpacingY, [&](double y) {
        if (IsMajorGridLine(y, plan.SpacingY)) return;
        ends.push_back(screenOf(plan.MinX, y));
        ends.push_back(screenOf(plan.MaxX, y));
      });
      if (!ends.empty()) device->StrokeSegments(ends, kMinorGrey, 1.0f, stipple);
      ends.clear();
    }
    ForEachMultiple(plan.MinX, plan.MaxX, majorX, [&](double x) {
      ends.push_back(screenOf(x, plan.MinY));
      ends.push_back(screenOf(x, plan.MaxY));
    });
    ForEachMultiple(plan.MinY, plan.MaxY, majorY, [&](double y) {
      ends.push_back(screenOf(plan.MinX, y));
      ends.push_back(screenOf(plan.MaxX, y));
    });
    if (!ends.empty()) device->StrokeSegments(ends, kMajorGrey, 2.0f, stipple);
    return;
  }

  // Dots and crosses sit on the intersections: every one when the minor
  // lines are 4 pixels apart or more, else only the major ones.
  const bool all = p >= 4.0;
  const double stepX = all ? plan.SpacingX : majorX, stepY = all ? plan.SpacingY : majorY;
  const double nx = std::floor((plan.MaxX - FirstMultiple(plan.MinX, stepX)) / stepX) + 1.0;
  const double ny = std::floor((plan.MaxY - FirstMultiple(plan.MinY, stepY)) / stepY) + 1.0;
  if (!(nx * ny <= kMaxGridMarks)) return;
  std::vector<TPoint> minor, majorPts;
  ForEachMultiple(plan.MinX, plan.MaxX, stepX, [&](double x) {
    const bool majorColumn = IsMajorGridLine(x, plan.SpacingX);
    ForEachMultiple(plan.MinY, plan.MaxY, stepY, [&](double y) {
      const bool isMajor = !all || (majorColumn && IsMajorGridLine(y, plan.SpacingY));
      (isMajor ? majorPts : minor).push_back(screenOf(x, y));
    });
  });
  if (style == gsDots) {
    const float size = p > 30.0 ? 3.0f : 2.0f;
    if (!minor.empty()) device->DrawDots(minor, size, kMinorGrey);
    if (!majorPts.empty()) device->DrawDots(majorPts, size + 2.0f, kMajorGrey);
    return;
  }
  const int c = p > 30.0 ? 4 : 3;
  const auto crosses = [c](const std::vector<TPoint>& Points) {
    std::vector<TPoint> ends;
    ends.reserve(Points.size() * 4);
    for (const TPoint& q : Points) {
      ends.push_back({q.X - c, q.Y});
      ends.push_back({q.X + c + 1, q.Y});
      ends.push_back({q.X, q.Y - c});
      ends.push_back({q.X, q.Y + c + 1});
    }
    return ends;
  };
  if (!minor.empty()) device->StrokeSegments(crosses(minor), kMinorGrey, 1.0f, velmo::StippleNone);
  if (!majorPts.empty()) device->StrokeSegments(crosses(majorPts), kMajorGrey, 1.0f, velmo::StippleNone);
}

void TCADCanvas::DrawGridLabels() {
  TCanvasPaintDevice* device = FPaintDevice;
  if (device == nullptr || !GridVisible || !GridText) return;
  TViewportParams view;
  GetViewportParams(view);
  TGridLayout plan;
  ComputeGridPlan(plan, view);
  if (!plan.Valid) return;
  const double p = std::fabs(view.ScaleX) * std::min(plan.SpacingX, plan.SpacingY);
  if (p < 4.0) return;
  const int major = std::max(GridMajor, 1);
  const double majorX = major * plan.SpacingX, majorY = major * plan.SpacingY;
  if (!RangeStepsWithin(plan.MinX, plan.MaxX, majorX, kMaxGridLines) ||
      !RangeStepsWithin(plan.MinY, plan.MaxY, majorY, kMaxGridLines))
    return;
  const double nx = std::floor((plan.MaxX - FirstMultiple(plan.MinX, majorX)) / majorX) + 1.0;
  const double ny = std::floor((plan.MaxY - FirstMultiple(plan.MinY, majorY)) / majorY) + 1.0;
  if (!(nx * ny <= kMaxGridMarks)) return;

  TUcsFrame frame;
  GetSnapFrame(frame);
  TCADRenderContext& rc = device->FrameRC();
  TFont& font = *rc.GetFont();
  TBrush& brush = *rc.GetBrush();
  const TFont savedFont = font;
  const TBrush savedBrush = brush;
  font.Name = "Sans";
  font.Size = 9;
  font.Height = -12;  // 9 points at 96 pixels per inch
  font.Style = 0;
  font.Color = kLabelColor;
  brush.Style = TBrushStyle::bsClear;
  const double degrees = (UcsFrameXAngle(frame) + ViewTwist) * 180.0 / std::numbers::pi;
  const auto orientation = static_cast<std::int32_t>(velmo::RoundHalfEven(10.0 * degrees));
  ForEachMultiple(plan.MinX, plan.MaxX, majorX, [&](double x) {
    const std::string xText = velmo::FormatFloat("0.##", x);
    ForEachMultiple(plan.MinY, plan.MaxY, majorY, [&](double y) {
      TPoint3D w;
      ::UcsToWorld(w, frame, TPoint3D{x, y, 0.0});
      const TPoint sp = ::WorldToScreen(w, view);
      font.Orientation = orientation;
      rc.TextOut(sp.X + 3, sp.Y + 2, xText);
      font.Orientation = orientation + 900;
      rc.TextOut(sp.X + 3, sp.Y - 2, velmo::FormatFloat("0.##", y));
    });
  });
  font = savedFont;
  brush = savedBrush;
}
