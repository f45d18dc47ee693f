// TCADPolyline: drawing. Spline-fit polylines draw their sampled curve; plan
// polylines (normal +Z) draw in screen space with screen arcs, widths and
// vertex markers; polylines in any other plane draw their tessellation.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/NumberText.h"
#include "entities/CADPolyline.h"
#include "entities/Layer.h"
#include "render/GeometryStyle.h"
#include "render/LinetypeWalk.h"

namespace {

std::size_t Sz(int N) { return N > 0 ? static_cast<std::size_t>(N) : 0; }

float MeanDepth(const std::vector<float>& Depths) {
  if (Depths.empty()) return 0.0f;
  double sum = 0.0;
  for (float d : Depths) sum += static_cast<double>(d);
  return static_cast<float>(sum / static_cast<double>(Depths.size()));
}

float MeanDepth(float A, float B) { return static_cast<float>((static_cast<double>(A) + B) * 0.5); }

// A filled quadrilateral of four world points. Its depth is the mean of the
// corners' projected depths, so that it takes its place in the depth buffer
// of a three-dimensional view like every other primitive (0 in plan views).
void DrawQuad(TCADRenderContext& RC, const TViewportParams& View, const TPoint3D (&Corners)[4]) {
  TPoint screen[4];
  double depth = 0.0;
  for (int i = 0; i < 4; ++i) {
    float d = 0.0f;
    screen[i] = WorldToScreenDepth(Corners[i], View, d);
    depth += static_cast<double>(d);
  }
  RC.Depth = static_cast<float>(depth / 4.0);
  RC.Polygon(screen);
}

}  // namespace

void TCADPolyline::Draw(TCADRenderContext& RC, const TViewportParams& View) {
  const int n = PointCount();

  // Path 3: a plane other than the world's; the tessellation follows the
  // arcs in the polyline's OCS. No widths, no markers.
  if (!SplineFlag && !IsWorldZNormal(Normal)) {
    const TDashPattern pattern = GetDashPattern(View.Linetypes);
    const double scale = GetEffectiveLinetypeScale(View);
    const TLinetypeEntry* entry = ResolveLinetypeEntry(View.Linetypes);
    TPoint3DArray pts;
    GetTessellation(pts);
    DrawStyledWorldPolyline(RC, View, pts, false, entry, scale, pattern);
    return;
  }

  TPointArray screen(Sz(n));
  std::vector<float> depths(Sz(n), 0.0f);
  for (int i = 0; i < n; ++i) screen[Sz(i)] = WorldToScreenDepth(Points[Sz(i)], View, depths[Sz(i)]);

  // Path 1: spline fit. No complex linetype and no widths.
  if (SplineFlag) {
    if (n > 1) {
      RC.Depth = MeanDepth(depths);
      TPoint3DArray spline;
      ComputeSplinePoints(spline);
      TPointArray curve(spline.size());
      for (std::size_t i = 0; i < spline.size(); ++i) {
        float d = 0.0f;
        curve[i] = WorldToScreenDepth(spline[i], View, d);
      }
      DrawDashedPolyline(RC, curve, GetDashPattern(View.Linetypes), GetEffectiveLinetypeScale(View));
      RC.Depth = 0.0f;
    }
    if (ShowPoints) {
      DrawVertexMarkers(RC, View);
      RC.Depth = 0.0f;
    }
    return;
  }

  // Path 2: plan polylines.
  if (n < 2) return;
  EnsureBulges();
  if (HasWidths()) DrawWidths(RC, View);
  const double scale = GetEffectiveLinetypeScale(View);
  const TLinetypeEntry* entry = ResolveLinetypeEntry(View.Linetypes);
  const bool complex = entry && entry->HasComplexElements();
  const TDashPattern pattern = GetDashPattern(View.Linetypes);
  const bool loop = IsClosedLoop();

  bool continuous = LinetypeGeneration && !complex;
  for (int i = 0; continuous && i < n; ++i) {
    const bool drawn = i + 1 < n || loop;
    if (drawn && std::fabs(Bulges[Sz(i)]) >= GeomEpsilon) continuous = false;
  }

  if (continuous) {
    TPointArray line = screen;
    if (loop) line.push_back(screen.front());
    RC.Depth = MeanDepth(depths);
    DrawDashedPolyline(RC, line, pattern, scale);
  } else {
    auto segment = [&](int I, int J) {
      const TPoint3D& a = Points[Sz(I)];
      const TPoint3D& b = Points[Sz(J)];
      RC.Depth = MeanDepth(depths[Sz(I)], depths[Sz(J)]);
      const double bulge = GetBulge(I);
      if (std::fabs(bulge) >= GeomEpsilon && View.Is3D) {
        TPoint3DArray arc;
        TessellateBulgeSegment(arc, a, b, 0, bulge);
        DrawStyledWorldPolyline(RC, View, arc, false, entry, scale, pattern);
      } else if (std::fabs(bulge) >= GeomEpsilon) {
        TPoint3D centre;
        double r, a1, a2;
        BulgeToArc(a, b, bulge, centre, r, a1, a2);
        const TPoint c = WorldToScreen(centre, View);
        const double radius = (View.ScaleX + View.ScaleY) / 2.0 * std::fabs(r);
        // Screen angles: the world angles turned with the view's twist. The
        // arc routines sweep counter-clockwise, so a clockwise arc (negative
        // bulge) runs from its end angle to its start angle.
        a1 += View.Twist;
        a2 += View.Twist;
        if (bulge < 0.0) std::swap(a1, a2);
        if (complex)
          DrawComplexLinetypeArc(RC, c.X, c.Y, entry, View.TextStyles, radius, a1, a2, scale);
        else
          DrawPatternedArc(RC, c.X, c.Y, pattern, radius, a1, a2, scale);
      } else {
        const TPoint& p = screen[Sz(I)];
        const TPoint& q = screen[Sz(J)];
        if (complex)
          DrawComplexLinetypeSegment(RC, p.X, p.Y, q.X, q.Y, entry, scale, View.TextStyles);
        else
          DrawPatternedLine(RC, p.X, p.Y, q.X, q.Y, scale, pattern);
      }
    };
    for (int i = 0; i + 1 < n; ++i) segment(i, i + 1);
    if (loop) segment(n - 1, 0);
  }
  if (ShowPoints) DrawVertexMarkers(RC, View);
  RC.Depth = 0.0f;
}

void TCADPolyline::DrawVertexMarkers(TCADRenderContext& RC, const TViewportParams& View) {
  const std::int32_t size = PointMarkerPixelSize(View, 3, View.PointSize);
  const TColor colour = GetEffectiveColor(RC.Frame);
  for (const TPoint3D& p : Points) {
    float depth = 0.0f;
    const TPoint s = WorldToScreenDepth(p, View, depth);
    RC.Depth = depth;
    DrawPointMarker(RC, s.X, s.Y, View.PointStyle, size, colour);
  }
}

void TCADPolyline::DrawWidths(TCADRenderContext& RC, const TViewportParams& View) {
  const int n = PointCount();
  if (n < 2) return;
  EnsureWidths();
  TPen* pen = RC.GetPen();
  TBrush* brush = RC.GetBrush();
  const TPenStyle penStyle = pen ? pen->Style : TPenStyle::psSolid;
  const TBrush savedBrush = brush ? *brush : TBrush{};
  if (pen) pen->Style = TPenStyle::psSolid;
  if (brush) {
    brush->Style = TBrushStyle::bsSolid;
    brush->Color = pen ? pen->Color : GetEffectiveColor(RC.Frame);
  }
  auto restore = [&] {
    if (pen) pen->Style = penStyle;
    if (brush) {
      brush->Style = savedBrush.Style;
      brush->Color = savedBrush.Color;
    }
  };
  try {
    for (int i = 0; i + 1 < n; ++i)
      DrawWideSegment(RC, View, Points[Sz(i)], Points[Sz(i + 1)], GetStartWidth(i), GetEndWidth(i), GetBulge(i));
    if (IsClosedLoop())
      DrawWideSegment(RC, View, Points[Sz(n - 1)], Points[0], GetStartWidth(n - 1), GetEndWidth(n - 1),
                      GetBulge(n - 1));
  } catch (...) {
    restore();
    RC.Depth = 0.0f;
    throw;
  }
  restore();
  RC.Depth = 0.0f;
}

void TCADPolyline::DrawWideSegment(TCADRenderContext& RC, const TViewportParams& View, const TPoint3D& A,
                                   const TPoint3D& B, double W0, double W1, double Bulge) {
  if (std::fabs(W0) < GeomEpsilon && std::fabs(W1) < GeomEpsilon) return;
  if (std::fabs(Bulge) >= GeomEpsilon) {
    TPoint3D c;
    double r, a1, a2;
    BulgeToArc(A, B, Bulge, c, r, a1, a2);
    r = std::fabs(r);
    if (r < GeomEpsilon) return;
    const double theta = 4.0 * std::atan(Bulge);
    // 2.5 degrees per piece, at least 4 and at most 180 pieces.
    const int pieces = static_cast<int>(
        std::clamp<std::int64_t>(velmo::RoundHalfEven(std::fabs(theta) / (std::numbers::pi / 72.0)), 4, 180));
    const double ux0 = (A.X - c.X) / r, uy0 = (A.Y - c.Y) / r;
    auto corner = [&c](double Ux, double Uy, double Radius, double Z) {
      return TPoint3D{c.X + Radius * Ux, c.Y + Radius * Uy, Z};
    };
    double ux = ux0, uy = uy0, zu = A.Z, wu = W0;
    for (int k = 1; k <= pieces; ++k) {
      const double phi = k * theta / pieces;
      const double vx = ux0 * std::cos(phi) - uy0 * std::sin(phi);
      const double vy = ux0 * std::sin(phi) + uy0 * std::cos(phi);
      const double t = static_cast<double>(k) / pieces;
      const double zv = A.Z + (B.Z - A.Z) * t;
      const double wv = W0 + (W1 - W0) * t;
      const TPoint3D quad[4] = {corner(ux, uy, r + wu / 2.0, zu), corner(vx, vy, r + wv / 2.0, zv),
                                corner(vx, vy, std::max(0.0, r - wv / 2.0), zv),
                                corner(ux, uy, std::max(0.0, r - wu / 2.0), zu)};
      DrawQuad(RC, View, quad);
      ux = vx;
      uy = vy;
      zu = zv;
      wu = wv;
    }
    return;
  }
  const double dx = B.X - A.X, dy = B.Y - A.Y;
  const double len = std::sqrt(dx * dx + dy * dy);
  if (len < GeomEpsilon) return;
  const double mx = -dy / len, my = dx / len;  // the left normal
  const TPoint3D quad[4] = {TPoint3D{A.X + mx * W0 / 2.0, A.Y + my * W0 / 2.0, A.Z},
                            TPoint3D{B.X + mx * W1 / 2.0, B.Y + my * W1 / 2.0, B.Z},
                            TPoint3D{B.X - mx * W1 / 2.0, B.Y - my * W1 / 2.0, B.Z},
                            TPoint3D{A.X - mx * W0 / 2.0, A.Y - my * W0 / 2.0, A.Z}};
  DrawQuad(RC, View, quad);
}
