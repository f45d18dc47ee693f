// Hatch fill: a closed boundary and a hatch pattern into straight line
// segments in drawing coordinates, and those segments onto a render context.
//
// Polygons are closed implicitly (the last vertex joins the first) and filled
// by the even-odd rule, so a boundary with islands joined into one polygon
// (HatchLoopsSegments) leaves the islands empty. Each line family of the
// pattern is laid over the polygon as parallel lines through the family's
// base point; a pattern without families (SOLID) becomes dense horizontal
// scan lines. Every routine here is a pure function of its arguments except
// DrawHatchSegments; none raises, and degenerate input gives False and no
// segments.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "core/Geometry.h"
#include "render/CADRenderContext.h"
#include "render/HatchPatterns.h"

using TPoint2DArray = std::vector<TPoint2D>;

// One fill segment in drawing coordinates; a dot has equal ends.
struct THatchSegment {
  double X1 = 0.0;
  double Y1 = 0.0;
  double X2 = 0.0;
  double Y2 = 0.0;
  friend constexpr bool operator==(const THatchSegment&, const THatchSegment&) = default;
};
using THatchSegmentArray = std::vector<THatchSegment>;

// HatchPolygonSegmentsAt with the offset (0, 0).
bool HatchPolygonSegments(std::span<const TPoint2D> Polygon, const THatchPatternDef& Def,
                          THatchSegmentArray& Segments, double Scale, double AngleDeg);

// HatchPolygonSegmentsLimited with the limit velmo::HatchSegmentLimit.
bool HatchPolygonSegmentsAt(std::span<const TPoint2D> Polygon, const THatchPatternDef& Def,
                            THatchSegmentArray& Segments, double Scale, double AngleDeg, double OffsetX,
                            double OffsetY);

// The segments that fill Polygon with Def at Scale (below 1e-9 counts as
// 1e-9) and AngleDeg (added to every family's angle), the families' base
// points scaled and moved by (OffsetX, OffsetY). Each family runs while fewer
// than MaxSegments segments exist; within a family the limit is tested before
// each line and before each dash, so a line of continuous segments is
// finished. A pattern without families gives SolidScanSegments with the step
// 0.001. True when at least one segment results; False for fewer than 3
// vertices or a vertex that is not finite.
bool HatchPolygonSegmentsLimited(std::span<const TPoint2D> Polygon, const THatchPatternDef& Def,
                                 std::int32_t MaxSegments, THatchSegmentArray& Segments, double Scale,
                                 double AngleDeg, double OffsetX, double OffsetY);

// Horizontal scan lines from the lowest vertex up, Step apart (at least 1e-9,
// and at most 2000 lines over the polygon's height), one segment per pair of
// crossings. True when any segment results.
bool SolidScanSegments(std::span<const TPoint2D> Polygon, THatchSegmentArray& Segments, double Step);

// The fill of an outer loop with islands (only X and Y are used). Islands of
// fewer than 3 points are ignored. A loop's depth is the number of other loops
// containing its first point; Style 1 (outermost) fills with the loops of
// depth 0 and 1, Style 2 (ignore) with those of depth 0 only, any other Style
// (0 normal, -1 for a boundary without islands) with all of them. The loops
// taking part are joined into one polygon through the outer loop's first
// point and filled by HatchPolygonSegments. False for an outer loop of 2
// points or fewer.
bool HatchLoopsSegments(std::span<const TPoint3D> Outer, std::span<const TPoint3DArray> Islands, int Style,
                        const THatchPatternDef& Def, THatchSegmentArray& Segments, double Scale, double AngleDeg);

// Whether (X, Y) lies inside the loop by the even-odd rule; False for fewer
// than 3 points.
bool PointInLoop(std::span<const TPoint3D> Loop, double X, double Y);

// Draws the segments in Color with a pen of width 1 (the pen's colour and
// width are restored afterwards). In a plain two-dimensional view (not 3-D,
// no twist, a valid window) segments wholly outside the view window are
// skipped, and so are segments whose ends land on one pixel; a dot (a segment
// with equal ends) is drawn as one pixel wherever it lies in the window.
void DrawHatchSegments(TCADRenderContext& RC, std::span<const THatchSegment> Segments, const TViewportParams& View,
                       TColor Color);

// A closed outline with bulges (Bulges[i] belongs to the edge from vertex i to
// the next; missing entries are 0) as plain points: a straight edge gives its
// start vertex, an arc edge SegmentsPerArc points from its start vertex
// (included) towards the next vertex (excluded), evenly spaced in angle.
TPoint2DArray DensifyBulgePolygon(std::span<const TPoint2D> Points, std::span<const double> Bulges,
                                  int SegmentsPerArc);

// The same, for the entities' outline expansion.
void ExpandBulgedPolygon(TPoint2DArray& Result, std::span<const TPoint2D> Points, std::span<const double> Bulges,
                         int Segments);

namespace velmo {

// At most this many segments per call of HatchPolygonSegments.
inline constexpr std::int32_t HatchSegmentLimit = 1000000;
// Points per arc edge are clamped to 1..MaxBulgeArcPoints.
inline constexpr int MaxBulgeArcPoints = 4096;

// The work a single fill may do, in scan lines, crossings and dash steps,
// for a given segment limit. A fill that runs out stops as at the segment
// limit. It only bites on patterns that produce few segments for much work
// (long runs of gaps, dashes below the precision of the coordinates, a line
// spacing far finer than the polygon).
std::int64_t HatchWorkBudget(std::int32_t MaxSegments);

}  // namespace velmo
