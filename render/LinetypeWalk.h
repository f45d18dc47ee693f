// Drawing lines, arcs and polylines in screen space with a linetype from the
// drawing's linetype table, including its shape and text elements (complex
// linetypes).
//
// A TPatternWalker holds a linetype's elements and walks them along the
// geometry: it strokes the dashes, leaves the gaps, puts single pixels for
// dots and, where a shape or text element completes, draws an SHX shape of
// the shape registry or a text turned to the line's direction. Its place in
// the pattern carries over from one segment to the next, so a polyline shows
// one continuous pattern. Linetypes without shape or text elements go to the
// plain dash drawing of render/GeometryStyle.h.
//
// A walk is bounded: a pattern shorter than half a pixel draws solid, the
// part of a segment outside the context's clip rectangle (grown by the size
// of the pattern's shapes and texts) is skipped by moving the pattern phase
// arithmetically, and one walker draws at most velmo::MaxPatternWalkSteps
// elements. All coordinates are screen pixels with y downwards; geometry
// angles are radians, element rotations degrees.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "core/Geometry.h"
#include "render/CADRenderContext.h"
#include "render/Linetype.h"

class TCADTextStyleLibrary;
class TSHXFont;

using TPatternElementArray = std::vector<TPatternElement>;

struct TWalkGeometry {
  std::int32_t Kind = 0;  // 0 line, 1 arc, 2 polyline
  double X1 = 0.0, Y1 = 0.0, X2 = 0.0, Y2 = 0.0;                       // line
  double CX = 0.0, CY = 0.0, Radius = 0.0, A1 = 0.0, A2 = 0.0;         // arc (radians)
  std::span<const TPoint> Points;                                     // polyline
};

class TPatternWalker {
 public:
  TPatternWalker(const TPatternElementArray& AElements, const TCADTextStyleLibrary* ATextStyles, double AScale);

  TPatternElementArray Elements;
  double Scale = 1.0;          // pixels per pattern unit
  double PatternLength = 0.0;  // sum of |Length| times Scale
  std::int32_t ElementIndex = 0;  // elements completed (modulo the element count)
  double Remaining = -1.0;        // pixels left of the current element; -1 not started
  const TCADTextStyleLibrary* TextStyles = nullptr;
  // Elements drawn so far by this walker (bounded by MaxPatternWalkSteps).
  std::int64_t Steps = 0;

  void Walk(TCADRenderContext& RC, const TWalkGeometry& Geometry);
  void WalkLine(TCADRenderContext& RC, double X1, double Y1, double X2, double Y2);
  void WalkArc(TCADRenderContext& RC, double CX, double CY, double Radius, double A1, double A2);
  void DrawElement(TCADRenderContext& RC, const TPatternElement& Element, double X, double Y, double Direction);
  void DrawShapeElement(TCADRenderContext& RC, const TPatternElement& Element, double X, double Y,
                        double Direction);
  void DrawTextElement(TCADRenderContext& RC, const TPatternElement& Element, double X, double Y, double Direction);
  // Moves the pattern phase on by Distance pixels without drawing.
  void Advance(double Distance);

 private:
  const TPatternElement& Current() const;
  void CompleteElement();
  double Margin() const;
  void WalkLinePart(TCADRenderContext& RC, double X1, double Y1, double D, double From, double To);
};

// The element's offset point: along the line by XOffset and "up" across it
// by YOffset (both times WalkerScale) on a y-down screen.
void ElementOffsetPoint(const TPatternElement& Element, double& PX, double& PY, double X, double Y,
                        double Direction, double WalkerScale);
// StyleHeight * element Scale * WalkerScale when StyleHeight > 0, else
// element Scale * WalkerScale.
double ElementSize(const TPatternElement& Element, double WalkerScale, double StyleHeight);
// A in (-180, 180].
double NormalizeDegrees(double A);
// -Rotation in radians when absolute, else Direction - Rotation in radians.
double ElementRotationRadians(const TPatternElement& Element, double Direction);
// Where and how a text element of TextWidth pixels is drawn; upright texts
// that would read upside down are turned half round about their box.
void ElementPlacement(const TPatternElement& Element, double& PX, double& PY, double& AngleDeg, double& Size,
                      double X, double Y, double Direction, double WalkerScale, double StyleHeight,
                      double TextWidth);
// Single-line SHX text through MoveTo and LineTo: baseline start (X, Y),
// Height and AngleDeg (counter-clockwise on screen).
void DrawSHXText(TCADRenderContext& RC, const TSHXFont* Font, std::string_view Text, double X, double Y,
                 double Height, double AngleDeg, double WidthFactor, double ObliqueDeg);

// One screen segment from (X1, Y1) to (X2, Y2) in the linetype Entry at Scale
// (pixels per pattern unit). Without an entry: a plain solid line. An entry
// with dashes only: DrawPatternedLine with its dash pattern. An entry with
// shape or text elements walks its pattern along the segment, the shapes and
// texts resolved through TextStyles.
void DrawComplexLinetypeSegment(TCADRenderContext& RC, std::int32_t X1, std::int32_t Y1, std::int32_t X2,
                                std::int32_t Y2, const TLinetypeEntry* Entry, double Scale,
                                const TCADTextStyleLibrary* TextStyles);

// --- Arcs -----------------------------------------------------------------------

// A screen arc about (CX, CY) of Radius pixels, counter-clockwise on screen
// from StartAngle to EndAngle (radians, as DrawPatternedArc takes them), in
// the linetype Entry at Scale. Without an entry: DrawPatternedArc with the
// solid pattern at scale 1. An entry with dashes only: DrawPatternedArc with
// its dash pattern at Scale. An entry with shape or text elements walks its
// pattern along the arc, the shapes and texts resolved through TextStyles.
void DrawComplexLinetypeArc(TCADRenderContext& RC, std::int32_t CX, std::int32_t CY, const TLinetypeEntry* Entry,
                            const TCADTextStyleLibrary* TextStyles, double Radius, double StartAngle,
                            double EndAngle, double Scale);

// --- Polylines -------------------------------------------------------------------

// A screen polyline in the linetype Entry at Scale; nothing for fewer than
// two points. An entry with shape or text elements walks its pattern along
// the segments in turn, the pattern running on across the corners; an entry with dashes only draws DrawDashedPolyline
// with its dashes at Scale (the phase carried across the vertices); without
// an entry, the built-in solid pattern at scale 1.
void DrawComplexLinetype(TCADRenderContext& RC, std::span<const TPoint> Points, const TLinetypeEntry* Entry,
                         const TCADTextStyleLibrary* TextStyles, double Scale);

// World points projected with WorldToScreen (the first point again at the
// end when Closed) and drawn with a clear brush: through DrawComplexLinetype
// (the view's text styles) when Entry has shape or text elements, otherwise
// with DrawDashedPolyline, Dashes and Scale. Nothing for fewer than two
// points.
void DrawComplexLinetypeWorld(TCADRenderContext& RC, const TViewportParams& View, const TPoint3DArray& Points,
                              bool Closed, const TLinetypeEntry* Entry, double Scale, const TDashPattern& Dashes);
// The same under the name the entity code uses.
inline void DrawStyledWorldPolyline(TCADRenderContext& RC, const TViewportParams& View, const TPoint3DArray& Points,
                                    bool Closed, const TLinetypeEntry* Entry, double Scale,
                                    const TDashPattern& Pattern) {
  DrawComplexLinetypeWorld(RC, View, Points, Closed, Entry, Scale, Pattern);
}

namespace velmo {
// Elements one walker draws at most; beyond, the rest of its geometry is
// left undrawn (a pattern of billions of tiny elements cannot stall a
// frame).
inline constexpr std::int64_t MaxPatternWalkSteps = 4'000'000;
}  // namespace velmo
