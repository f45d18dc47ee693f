#include "render/HatchFill.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;

// A non-horizontal polygon edge from its lower end I to its upper end J.
struct TScanEdge {
  double Lo, Hi;
  double XI, YI, XJ, YJ;
};

// Crossings of horizontal lines with a polygon, for lines taken from the
// bottom up. An edge counts on a line y when Lo <= y < Hi: horizontal edges
// never count, an edge counts at its lower end and not at its upper one, so a
// vertex on a line is counted once where the boundary passes through it.
// Crossings are taken in pairs (even-odd); a pair of equal crossings encloses
// nothing (a vertex touching the line, a join edge run both ways) and gives
// no segment.
// Edges are sorted by their lower end and kept in an active list, so a line
// costs only the edges that span it.
class TScanLines {
 public:
  explicit TScanLines(std::span<const TPoint2D> Pts) {
    const std::size_t n = Pts.size();
    edges_.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
      const TPoint2D& a = Pts[i];
      const TPoint2D& b = Pts[(i + 1) % n];
      if (a.Y == b.Y) continue;
      // Stored from the lower end up, so that an edge run once each way (the
      // joins between a boundary and its islands) gives two equal crossings.
      if (a.Y < b.Y)
        edges_.push_back(TScanEdge{a.Y, b.Y, a.X, a.Y, b.X, b.Y});
      else
        edges_.push_back(TScanEdge{b.Y, a.Y, b.X, b.Y, a.X, a.Y});
    }
    std::sort(edges_.begin(), edges_.end(), [](const TScanEdge& l, const TScanEdge& r) { return l.Lo < r.Lo; });
  }

  // The crossings of the line y, ascending. y must not decrease from one call
  // to the next.
  void Crossings(double Y, std::vector<double>& Xs) {
    Xs.clear();
    while (next_ < edges_.size() && edges_[next_].Lo <= Y) active_.push_back(edges_[next_++]);
    for (std::size_t k = 0; k < active_.size();) {
      const TScanEdge& e = active_[k];
      if (e.Hi <= Y) {
        active_[k] = active_.back();
        active_.pop_back();
        continue;
      }
      Xs.push_back(e.XI + (e.XJ - e.XI) * (Y - e.YI) / (e.YJ - e.YI));
      ++k;
    }
    std::sort(Xs.begin(), Xs.end());
  }

 private:
  std::vector<TScanEdge> edges_;
  std::vector<TScanEdge> active_;
  std::size_t next_ = 0;
};

bool AllFinite(std::span<const TPoint2D> Pts) {
  for (const TPoint2D& p : Pts)
    if (!std::isfinite(p.X) || !std::isfinite(p.Y)) return false;
  return true;
}

void YRange(std::span<const TPoint2D> Pts, double& YMin, double& YMax) {
  YMin = Pts[0].Y;
  YMax = Pts[0].Y;
  for (const TPoint2D& p : Pts) {
    YMin = std::min(YMin, p.Y);
    YMax = std::max(YMax, p.Y);
  }
}

bool SolidScan(std::span<const TPoint2D> Polygon, THatchSegmentArray& Segments, double Step,
               std::size_t MaxSegments) {
  Segments.clear();
  if (Polygon.size() < 3 || !AllFinite(Polygon)) return false;
  if (!(Step >= 1e-9)) Step = 1e-9;
  double yMin, yMax;
  YRange(Polygon, yMin, yMax);
  if ((yMax - yMin) / Step > 2000.0) Step = (yMax - yMin) / 2000.0;
  Segments.reserve(256);
  TScanLines scan(Polygon);
  std::vector<double> xs;
  // The line count is at most 2001; y is computed from the counter so that
  // it always advances.
  for (double k = 0.0;; k += 1.0) {
    const double y = yMin + k * Step;
    if (!(y <= yMax) || Segments.size() >= MaxSegments) break;
    scan.Crossings(y, xs);
    for (std::size_t i = 0; i + 1 < xs.size(); i += 2)
      if (xs[i] < xs[i + 1]) Segments.push_back(THatchSegment{xs[i], y, xs[i + 1], y});
  }
  return !Segments.empty();
}

// Lays one line family over the polygon, appending to Segments. Budget is the
// work left for the whole fill; it is charged per line, per crossing and per
// dash step.
void HatchLineFamily(std::span<const TPoint2D> Polygon, const THatchPatternLine& Family, double Scale,
                     double AngleDeg, double OffsetX, double OffsetY, std::size_t MaxSegments,
                     THatchSegmentArray& Segments, std::int64_t& Budget) {
  const double a = (Family.Angle + AngleDeg) * kPi / 180.0;
  const double c = std::cos(a), s = std::sin(a);
  const double spacing = std::max(std::fabs(Family.DeltaY * Scale), 1e-6);
  const double shift = Family.DeltaX * Scale;
  const double ox = Family.OriginX * Scale + OffsetX;
  const double oy = Family.OriginY * Scale + OffsetY;
  double dashTotal = 0.0;
  for (double d : Family.Dashes) dashTotal += std::fabs(d) * Scale;
  if (!std::isfinite(c) || !std::isfinite(s) || !std::isfinite(spacing) || !std::isfinite(shift) ||
      !std::isfinite(ox) || !std::isfinite(oy) || !std::isfinite(dashTotal))
    return;  // a family that cannot be placed draws nothing

  // Turn the polygon by -a about its vertex mean C: the family's lines become
  // horizontal.
  const std::size_t n = Polygon.size();
  double cx = 0.0, cy = 0.0;
  for (const TPoint2D& p : Polygon) {
    cx += p.X;
    cy += p.Y;
  }
  cx /= static_cast<double>(n);
  cy /= static_cast<double>(n);
  std::vector<TPoint2D> turned(n);
  for (std::size_t i = 0; i < n; ++i) {
    const double dx = Polygon[i].X - cx, dy = Polygon[i].Y - cy;
    turned[i] = TPoint2D{dx * c + dy * s + cx, -dx * s + dy * c + cy};
  }
  if (!AllFinite(turned)) return;
  Budget -= static_cast<std::int64_t>(n);

  // The base point turned the same way, so that the lines pass through it in
  // drawing coordinates whatever the polygon: adjacent fills of one pattern
  // line up, and editing a boundary does not move the lines.
  const double odx = ox - cx, ody = oy - cy;
  const double obx = odx * c + ody * s + cx;
  const double oby = -odx * s + ody * c + cy;

  double yMin, yMax;
  YRange(turned, yMin, yMax);
  // Line m of the family lies at oby + m * spacing; the first one at or below
  // the polygon is m = m0.
  const double m0 = std::floor((yMin - oby) / spacing);
  const double y0 = m0 * spacing + oby;
  const bool dashed = !Family.Dashes.empty() && dashTotal > 1e-9;
  const std::size_t dashCount = Family.Dashes.size();

  auto emit = [&](double x1, double x2, double y) {
    const double ty = y - cy;
    const double tx1 = x1 - cx, tx2 = x2 - cx;
    Segments.push_back(THatchSegment{tx1 * c - ty * s + cx, ty * c + tx1 * s + cy, tx2 * c - ty * s + cx,
                                     ty * c + tx2 * s + cy});
  };

  TScanLines scan(turned);
  std::vector<double> xs;
  for (double k = 0.0;; k += 1.0) {
    const double y = y0 + k * spacing;
    if (!(y <= yMax) || Segments.size() >= MaxSegments || Budget <= 0) break;
    --Budget;
    if (y < yMin) continue;
    scan.Crossings(y, xs);
    Budget -= static_cast<std::int64_t>(xs.size());
    for (std::size_t i = 0; i + 1 < xs.size(); i += 2) {
      const double x1 = xs[i], x2 = xs[i + 1];
      if (!(x1 < x2)) continue;
      if (!dashed) {
        emit(x1, x2, y);
        continue;
      }
      // The dash pattern of line m starts at the base point shifted m times
      // along the line.
      const double start = (m0 + k) * shift + obx;
      double p = std::floor((x1 - start) / dashTotal) * dashTotal + start;
      std::size_t d = 0;
      while (p < x2 && Segments.size() < MaxSegments && Budget > 0) {
        --Budget;
        const double dash = Family.Dashes[d];
        const double len = std::max(std::fabs(dash) * Scale, 1e-12);
        const double e = p + len;
        if (!(e > p)) break;  // below the precision of the coordinates here
        if (e > x1 && dash >= 0.0) {
          const double from = std::max(p, x1);
          emit(from, dash == 0.0 ? from : std::min(e, x2), y);
        }
        p = e;
        d = (d + 1) % dashCount;
      }
    }
  }
}

double LoopYMin(std::span<const TPoint3D> Loop) {
  double v = Loop[0].Y;
  for (const TPoint3D& p : Loop) v = std::min(v, p.Y);
  return v;
}

double LoopYMax(std::span<const TPoint3D> Loop) {
  double v = Loop[0].Y;
  for (const TPoint3D& p : Loop) v = std::max(v, p.Y);
  return v;
}

}  // namespace

namespace velmo {

std::int64_t HatchWorkBudget(std::int32_t MaxSegments) {
  return 16 * static_cast<std::int64_t>(std::max(MaxSegments, 0)) + (std::int64_t{1} << 20);
}

}  // namespace velmo

bool HatchPolygonSegments(std::span<const TPoint2D> Polygon, const THatchPatternDef& Def,
                          THatchSegmentArray& Segments, double Scale, double AngleDeg) {
  return HatchPolygonSegmentsAt(Polygon, Def, Segments, Scale, AngleDeg, 0.0, 0.0);
}

bool HatchPolygonSegmentsAt(std::span<const TPoint2D> Polygon, const THatchPatternDef& Def,
                            THatchSegmentArray& Segments, double Scale, double AngleDeg, double OffsetX,
                            double OffsetY) {
  Segments.clear();
  return HatchPolygonSegmentsLimited(Polygon, Def, velmo::HatchSegmentLimit, Segments, Scale, AngleDeg, OffsetX,
                                     OffsetY);
}

bool HatchPolygonSegmentsLimited(std::span<const TPoint2D> Polygon, const THatchPatternDef& Def,
                                 std::int32_t MaxSegments, THatchSegmentArray& Segments, double Scale,
                                 double AngleDeg, double OffsetX, double OffsetY) {
  Segments.clear();
  if (Polygon.size() < 3 || !AllFinite(Polygon)) return false;
  if (!(Scale >= 1e-9)) Scale = 1e-9;
  const std::size_t limit = static_cast<std::size_t>(std::max(MaxSegments, 0));
  const std::size_t families =
      std::min(static_cast<std::size_t>(std::max(Def.LineCount, 0)), Def.Lines.size());
  if (families == 0) return SolidScan(Polygon, Segments, 0.001, limit);

  Segments.reserve(256);
  std::int64_t budget = velmo::HatchWorkBudget(MaxSegments);
  for (std::size_t f = 0; f < families; ++f) {
    if (Segments.size() >= limit || budget <= 0) break;
    HatchLineFamily(Polygon, Def.Lines[f], Scale, AngleDeg, OffsetX, OffsetY, limit, Segments, budget);
  }
  return !Segments.empty();
}

bool SolidScanSegments(std::span<const TPoint2D> Polygon, THatchSegmentArray& Segments, double Step) {
  // At most about 2000 lines; the segment limit only guards polygons with an
  // enormous number of crossings per line.
  return SolidScan(Polygon, Segments, Step, velmo::HatchSegmentLimit);
}

bool PointInLoop(std::span<const TPoint3D> Loop, double X, double Y) {
  const std::size_t n = Loop.size();
  if (n < 3) return false;
  bool inside = false;
  std::size_t j = n - 1;
  for (std::size_t i = 0; i < n; j = i++) {
    const double xi = Loop[i].X, yi = Loop[i].Y, xj = Loop[j].X, yj = Loop[j].Y;
    if ((Y < yi) != (Y < yj)) {
      const double x = (Y - yi) * (xj - xi) / (yj - yi) + xi;
      if (X < x) inside = !inside;
    }
  }
  return inside;
}

bool HatchLoopsSegments(std::span<const TPoint3D> Outer, std::span<const TPoint3DArray> Islands, int Style,
                        const THatchPatternDef& Def, THatchSegmentArray& Segments, double Scale, double AngleDeg) {
  Segments.clear();
  if (Outer.size() <= 2) return false;

  std::vector<std::span<const TPoint3D>> loops;
  loops.reserve(Islands.size() + 1);
  loops.push_back(Outer);
  for (const TPoint3DArray& island : Islands)
    if (island.size() > 2) loops.push_back(island);

  // A loop's y range decides most containment tests without walking it: a
  // point below or on the top of every vertex crosses no edge.
  std::vector<double> yLo(loops.size()), yHi(loops.size());
  for (std::size_t i = 0; i < loops.size(); ++i) {
    yLo[i] = LoopYMin(loops[i]);
    yHi[i] = LoopYMax(loops[i]);
  }
  std::size_t total = 0;
  std::vector<bool> takes(loops.size());
  for (std::size_t i = 0; i < loops.size(); ++i) {
    const double x = loops[i][0].X, y = loops[i][0].Y;
    int depth = 0;
    for (std::size_t k = 0; k < loops.size(); ++k) {
      if (k == i || y < yLo[k] || y >= yHi[k]) continue;
      if (PointInLoop(loops[k], x, y)) ++depth;
    }
    takes[i] = Style == 1 ? depth < 2 : Style == 2 ? depth == 0 : true;
    if (takes[i]) total += loops[i].size() + 3;
  }

  // Join the loops through the outer loop's first point; each joining edge
  // is run once each way and cancels under the even-odd rule.
  const TPoint2D anchor{Outer[0].X, Outer[0].Y};
  TPoint2DArray joined;
  joined.reserve(total);
  for (std::size_t i = 0; i < loops.size(); ++i) {
    if (!takes[i]) continue;
    if (!joined.empty()) joined.push_back(anchor);
    for (const TPoint3D& p : loops[i]) joined.push_back(TPoint2D{p.X, p.Y});
    joined.push_back(TPoint2D{loops[i][0].X, loops[i][0].Y});
    if (i != 0) joined.push_back(anchor);
  }
  return HatchPolygonSegments(joined, Def, Segments, Scale, AngleDeg);
}

void DrawHatchSegments(TCADRenderContext& RC, std::span<const THatchSegment> Segments, const TViewportParams& View,
                       TColor Color) {
  if (Segments.empty()) return;
  const bool cull =
      !View.Is3D && std::fabs(View.Twist) < 1e-12 && View.MaxX > View.MinX && View.MaxY > View.MinY;
  TPen* pen = RC.GetPen();
  TColor savedColor = 0;
  std::int32_t savedWidth = 1;
  if (pen != nullptr) {
    savedColor = pen->Color;
    savedWidth = pen->Width;
    pen->Color = Color;
    pen->Width = 1;
  }
  for (const THatchSegment& seg : Segments) {
    if (cull && (std::max(seg.X1, seg.X2) < View.MinX || std::min(seg.X1, seg.X2) > View.MaxX ||
                 std::max(seg.Y1, seg.Y2) < View.MinY || std::min(seg.Y1, seg.Y2) > View.MaxY))
      continue;
    const TPoint p1 = WorldToScreen(TPoint3D{seg.X1, seg.Y1, 0.0}, View);
    if (seg.X1 == seg.X2 && seg.Y1 == seg.Y2) {
      // A dot of the pattern: one pixel, not a zero-length stroke.
      RC.SetPixel(p1.X, p1.Y, Color);
      continue;
    }
    const TPoint p2 = WorldToScreen(TPoint3D{seg.X2, seg.Y2, 0.0}, View);
    if (cull && p1 == p2) continue;
    RC.MoveTo(p1.X, p1.Y);
    RC.LineTo(p2.X, p2.Y);
  }
  if (pen != nullptr) {
    pen->Color = savedColor;
    pen->Width = savedWidth;
  }
}

TPoint2DArray DensifyBulgePolygon(std::span<const TPoint2D> Points, std::span<const double> Bulges,
                                  int SegmentsPerArc) {
  const std::size_t n = Points.size();
  const int m = std::clamp(SegmentsPerArc, 1, velmo::MaxBulgeArcPoints);
  TPoint2DArray out;
  out.reserve(n);
  for (std::size_t i = 0; i < n; ++i) {
    const TPoint2D& pi = Points[i];
    const TPoint2D& pj = Points[(i + 1) % n];
    const double b = i < Bulges.size() ? Bulges[i] : 0.0;
    const double dx = pj.X - pi.X, dy = pj.Y - pi.Y;
    const double chord = std::hypot(dx, dy);
    if (!(std::fabs(b) > 1e-10) || !std::isfinite(b) || !(chord >= 1e-12) || !std::isfinite(chord)) {
      out.push_back(pi);
      continue;
    }
    const double theta = 4.0 * std::atan(std::fabs(b));
    const double r = chord / (2.0 * std::sin(theta / 2.0));
    const double h = r * std::cos(theta / 2.0);
    // Left of the direction i -> j for b > 0, right for b < 0; h < 0 (a
    // major arc) puts the centre across the chord.
    const double side = b > 0.0 ? h : -h;
    const double ccx = (pi.X + pj.X) / 2.0 - dy / chord * side;
    const double ccy = (pi.Y + pj.Y) / 2.0 + dx / chord * side;
    const double a0 = std::atan2(pi.Y - ccy, pi.X - ccx);
    const double step = (b > 0.0 ? theta : -theta) / m;
    const double radius = std::fabs(r);
    out.push_back(pi);
    for (int k = 1; k < m; ++k) {
      const double ang = a0 + k * step;
      out.push_back(TPoint2D{ccx + radius * std::cos(ang), ccy + radius * std::sin(ang)});
    }
  }
  return out;
}

void ExpandBulgedPolygon(TPoint2DArray& Result, std::span<const TPoint2D> Points, std::span<const double> Bulges,
                         int Segments) {
  Result = DensifyBulgePolygon(Points, Bulges, Segments);
}
