// Drawing screen segments in a linetype from the drawing's linetype table,
// including its shape and text elements.
#pragma once

#include <cstdint>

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
