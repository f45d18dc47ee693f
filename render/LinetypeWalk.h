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
