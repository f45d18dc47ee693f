// Drawing screen segments in a linetype from the drawing's linetype table,
// including its shape and text elements.
#pragma once

#include <cstdint>
#include <span>

#include "core/Geometry.h"
#include "render/CADRenderContext.h"

class TLinetypeEntry;
class TCADTextStyleLibrary;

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
// each segment afresh; an entry with dashes only draws DrawDashedPolyline
// with its dashes at Scale (the phase carried across the vertices); without
// an entry, the built-in solid pattern at scale 1.
void DrawComplexLinetype(TCADRenderContext& RC, std::span<const TPoint> Points, const TLinetypeEntry* Entry,
                         const TCADTextStyleLibrary* TextStyles, double Scale);

// World points projected with WorldToScreen (the first point again at the
// end when Closed) and drawn with a clear brush: through DrawComplexLinetype
// (the view's text styles) when Entry has shape or text elements, otherwise
// with DrawDashedPolyline, Pattern and Scale. Nothing for fewer than two
// points.
void DrawStyledWorldPolyline(TCADRenderContext& RC, const TViewportParams& View, const TPoint3DArray& Points,
                             bool Closed, const TLinetypeEntry* Entry, double Scale, const TDashPattern& Pattern);
