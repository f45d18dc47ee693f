// TCADCanvas: small drawings in client pixels laid over the finished frame:
// the dragged selection window and lasso, the area a command's object prompt
// collects, the zoom-window and dashed rubber rectangles, the drawing
// operations of overlay handlers (tinted box, text, line) and the cross-hair.
#include <algorithm>
#include <cmath>
#include <vector>

#include "canvas/CADCanvas.h"
#include "core/NumberText.h"

namespace velmo {

bool ClipSegmentToRect(double& X1, double& Y1, double& X2, double& Y2, double Left, double Top, double Right,
                       double Bottom) {
  const double dx = X2 - X1, dy = Y2 - Y1;
  double t0 = 0.0, t1 = 1.0;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {X1 - Left, Right - X1, Y1 - Top, Bottom - Y1};
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0.0) {
      if (q[i] < 0.0) return false;
      continue;
    }
    const double u = q[i] / p[i];
    if (p[i] < 0.0) {
      if (u > t1) return false;
      t0 = std::max(t0, u);
    } else {
      if (u < t0) return false;
      t1 = std::min(t1, u);
    }
  }
  const double x0 = X1 + t0 * dx, y0 = Y1 + t0 * dy;
  X2 = X1 + t1 * dx;
  Y2 = Y1 + t1 * dy;
  X1 = x0;
  Y1 = y0;
  return true;
}

}  // namespace velmo

namespace {

// The rectangle spanned by A and B as four corners; false when it is under
// 2 pixels in both directions.
bool RectCorners(const TPoint& A, const TPoint& B, TPoint (&Corners)[4]) {
  const int l = std::min(A.X, B.X), r = std::max(A.X, B.X);
  const int t = std::min(A.Y, B.Y), b = std::max(A.Y, B.Y);
  if (r - l < 2 && b - t < 2) return false;
  Corners[0] = {l, t};
  Corners[1] = {r, t};
  Corners[2] = {r, b};
  Corners[3] = {l, b};
  return true;
}

TFont OverlayFont(std::string_view Name, int Height, TColor Color) {
  TFont f;
  f.Name = std::string(Name);
  f.Height = Height;
  f.Color = Color;
  return f;
}

}  // namespace

void TCADCanvas::DrawSelectionPolygonGL(std::span<const TPoint> Points, std::int32_t Count, std::int32_t Mode) {
  TCanvasPaintDevice* device = FPaintDevice;
  const std::size_t n = Count <= 0 ? 0 : std::min(static_cast<std::size_t>(Count), Points.size());
  if (device == nullptr || n < 2) return;
  const auto pts = Points.first(n);
  const std::uint8_t alpha = SelectionAreaAlpha();
  if ((Mode == 0 || Mode == 1) && alpha != 0)
    device->FillPolygon(pts, Mode == 0 ? TOverlayColor{0, 0, 128, alpha} : TOverlayColor{0, 128, 0, alpha});
  if (Mode == 0)
    device->StrokePolyline(pts, true, {0, 0, 200, 255}, 1.0f, velmo::StippleNone);
  else if (Mode == 1)
    device->StrokePolyline(pts, true, {0, 200, 0, 255}, 1.0f, velmo::StippleDot);
  else
    device->StrokePolyline(pts, false, {200, 120, 0, 255}, 1.0f, velmo::StippleDot);
}

void TCADCanvas::DrawLassoOverlay() { DrawSelectionPolygonGL(LassoPoints, LassoCount, LassoCrossing); }

void TCADCanvas::DrawCommandWindowOverlay() {
  const auto& p = SelectionWindowPoints;
  if (SelectionWindowIsRect && p.size() == 2) {
    const TPoint rect[4] = {{p[0].X, p[0].Y}, {p[1].X, p[0].Y}, {p[1].X, p[1].Y}, {p[0].X, p[1].Y}};
    DrawSelectionPolygonGL(rect, 4, SelectionWindowMode);
  } else {
    DrawSelectionPolygonGL(p, static_cast<std::int32_t>(p.size()), SelectionWindowMode);
  }
}

void TCADCanvas::DrawSelectionRectOverlay() {
  TCanvasPaintDevice* device = FPaintDevice;
  TPoint c[4];
  if (device == nullptr || !RectCorners(MouseDownPos, LastMousePos, c)) return;
  const std::uint8_t alpha = SelectionAreaAlpha();
  if (alpha != 0)
    device->FillPolygon(c, WindowCrossing ? TOverlayColor{0, 128, 0, alpha} : TOverlayColor{0, 0, 128, alpha});
  if (WindowCrossing)
    device->StrokePolyline(c, true, {0, 200, 0, 255}, 1.0f, velmo::StippleDot);
  else
    device->StrokePolyline(c, true, {0, 0, 200, 255}, 1.0f, velmo::StippleNone);
}

void TCADCanvas::DrawSelectionBox(const TPoint& P1, const TPoint& P2, std::uint8_t R, std::uint8_t G,
                                  std::uint8_t B, bool Dashed, std::uint8_t Alpha) {
  TCanvasPaintDevice* device = FPaintDevice;
  TPoint c[4];
  if (device == nullptr || !RectCorners(P1, P2, c)) return;
  device->FillPolygon(c, {R, G, B, Alpha});
  device->StrokePolyline(c, true, {R, G, B, 255}, 1.0f, Dashed ? velmo::StippleDot : velmo::StippleNone);
}

void TCADCanvas::GLDrawText(std::int32_t X, std::int32_t Y, std::string_view Text, TColor Color) {
  TCanvasPaintDevice* device = FPaintDevice;
  if (device == nullptr || !device->HasOverlayFont()) return;
  device->DrawOverlayText(X, Y, Text, OverlayFont("Sans", -11, Color));
}

void TCADCanvas::DrawRubberLine(const TPoint& P1, const TPoint& P2, std::uint8_t R, std::uint8_t G,
                                std::uint8_t B, bool Dotted) {
  TCanvasPaintDevice* device = FPaintDevice;
  if (device == nullptr || P1 == P2) return;
  const TPoint ends[2] = {P1, P2};
  device->StrokeSegments(ends, {R, G, B, 255}, 1.0f, Dotted ? velmo::StippleDash : velmo::StippleNone);
}

void TCADCanvas::ShowZoomWindowRect(const TPoint& Anchor) {
  ZoomWindowFirst = Anchor;
  ZoomRectShown = true;
  Invalidate();
}

void TCADCanvas::HideZoomWindowRect() {
  ZoomRectShown = false;
  Invalidate();
}

void TCADCanvas::DrawZoomWindowRect() {
  TCanvasPaintDevice* device = FPaintDevice;
  TPoint c[4];
  if (device == nullptr || !RectCorners(ZoomWindowFirst, LastMousePos, c)) return;
  device->FillPolygon(c, {0, 200, 0, 50});
  device->StrokePolyline(c, true, {0, 255, 0, 255}, 2.0f, velmo::StippleNone);
}

void TCADCanvas::ShowRubberRect(const TPoint& Anchor) {
  RubberRectAnchor = Anchor;
  RubberRectShown = true;
  Invalidate();
}

void TCADCanvas::HideRubberRect() {
  RubberRectShown = false;
  Invalidate();
}

void TCADCanvas::DrawRubberRect() {
  TCanvasPaintDevice* device = FPaintDevice;
  TPoint c[4];
  if (device == nullptr || !RectCorners(RubberRectAnchor, LastMousePos, c)) return;
  device->StrokePolyline(c, true, {0, 200, 255, 255}, 1.0f, velmo::StippleDash);
}

void TCADCanvas::DrawCrossHair() {
  TCanvasPaintDevice* device = FPaintDevice;
  if (device == nullptr || State == cstPanning) return;
  TPoint pos = LastMousePos;
  if (SnapMode || TrackingUsed ||
      (OrthoMode && State == cstDrawing && ToolObject != nullptr && ToolObject->PointCount() >= 1))
    pos = WorldToScreen(CursorPoint);
  const int width = ClientWidth(), height = ClientHeight();
  const int left = (RulerVisible && !F3DMode) ? RulerSize : 0;
  const int x = pos.X, y = pos.Y;
  if (x < left || x > width - 1 || y < 0 || y > height - 1) return;
  const int p = PickSize, n = CrossSize;
  constexpr TOverlayColor white{255, 255, 255, 255};

  std::vector<TPoint> arms;
  if (F3DMode) {
    if (!WaitingForSelection) {
      // Axis arms: the UCS X and Y axes and the world Z axis seen through
      // the camera, the far half in 35 % of the colour.
      const auto& m = Camera.ViewMatrix.M;
      TUcsFrame ucs;
      GetUcsFrame(ucs);
      const TPoint3D axes[3] = {ucs.XAxis, ucs.YAxis, {0.0, 0.0, 1.0}};
      const double colours[3][3] = {{1.0, 0.2, 0.2}, {0.2, 0.8, 0.2}, {0.3, 0.5, 1.0}};
      for (int a = 0; a < 3; ++a) {
        const TPoint3D& v = axes[a];
        const double vx = n * (v.X * m[0][0] + v.Y * m[0][1] + v.Z * m[0][2]);
        const double vy = -n * (v.X * m[1][0] + v.Y * m[1][1] + v.Z * m[1][2]);
        const double len = std::hypot(vx, vy);
        if (len < 0.5) continue;
        const auto round = [](double V) { return static_cast<std::int32_t>(velmo::RoundHalfEven(V)); };
        const double k = (p + 1) / len;
        const TPoint nearHalf[2] = {{round(x + k * vx), round(y + k * vy)}, {round(x + vx), round(y + vy)}};
        const TPoint farHalf[2] = {{round(x - k * vx), round(y - k * vy)}, {round(x - vx), round(y - vy)}};
        const auto byte = [](double V) { return static_cast<std::uint8_t>(velmo::RoundHalfEven(V * 255.0)); };
        const TOverlayColor c{byte(colours[a][0]), byte(colours[a][1]), byte(colours[a][2]), 255};
        const TOverlayColor dim{byte(colours[a][0] * 0.35), byte(colours[a][1] * 0.35),
                                byte(colours[a][2] * 0.35), 255};
        device->StrokeSegments(nearHalf, c, 1.0f, velmo::StippleNone);
        device->StrokeSegments(farHalf, dim, 1.0f, velmo::StippleNone);
      }
    }
  } else if (!WaitingForSelection) {
    double xdx = 1.0, xdy = 0.0, ydx = 0.0, ydy = -1.0;
    if (GetCrosshairAxes(xdx, xdy, ydx, ydy)) {
      // A turned UCS: four arms from the pick box to n pixels, kept inside
      // the drawing area.
      const double dirs[4][2] = {{xdx, xdy}, {-xdx, -xdy}, {ydx, ydy}, {-ydx, -ydy}};
      for (const auto& d : dirs) {
        const double big = std::max(std::fabs(d[0]), std::fabs(d[1]));
        if (big < 1e-12) continue;
        const double from = p / big;
        double x1 = x + d[0] * from, y1 = y + d[1] * from, x2 = x + d[0] * n, y2 = y + d[1] * n;
        if (!velmo::ClipSegmentToRect(x1, y1, x2, y2, left, 0.0, width - 1, height - 1)) continue;
        arms.push_back({static_cast<std::int32_t>(velmo::RoundHalfEven(x1)),
                        static_cast<std::int32_t>(velmo::RoundHalfEven(y1))});
        arms.push_back({static_cast<std::int32_t>(velmo::RoundHalfEven(x2)),
                        static_cast<std::int32_t>(velmo::RoundHalfEven(y2))});
      }
    } else {
      arms = {{std::max(x - n, left), y},  {x - p, y}, {x + p, y}, {std::min(x + n, width - 1), y},
              {x, std::max(y - n, 0)},     {x, y - p}, {x, y + p}, {x, std::min(y + n, height - 1)}};
    }
    device->StrokeSegments(arms, white, 1.0f, velmo::StippleNone, true);
  }
  const TPoint box[4] = {{x - p, y - p}, {x + p, y - p}, {x + p, y + p}, {x - p, y + p}};
  device->StrokePolyline(box, true, white, 1.0f, velmo::StippleNone, !F3DMode);
  // The selection-cycling badge: two small squares beside the pick box while
  // several entities lie under the pointer.
  if (GetSelectionCycling() != 0 && HoverCount > 1 && State == cstNone) {
    constexpr TOverlayColor amber{255, 209, 38, 255};  // (1.0, 0.82, 0.15)
    const TPoint back[4] = {{x + p + 3, y - p - 11}, {x + p + 11, y - p - 11}, {x + p + 11, y - p - 3},
                            {x + p + 3, y - p - 3}};
    const TPoint front[4] = {{x + p + 6, y - p - 8}, {x + p + 14, y - p - 8}, {x + p + 14, y - p},
                             {x + p + 6, y - p}};
    device->StrokePolyline(back, true, amber, 1.5f, velmo::StippleNone);
    device->StrokePolyline(front, true, amber, 1.5f, velmo::StippleNone);
  }
}
