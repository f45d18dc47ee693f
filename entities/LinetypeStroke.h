// The linetype stroke that the simple entities share: a screen polyline or a
// single screen segment drawn in the entity's effective linetype at its
// effective linetype scale. A linetype with shape or text elements is walked
// along the line (its shapes and texts resolved through the view's text
// styles); any other is drawn as its dash pattern.
#pragma once

#include <span>

#include "entities/DrawObject.h"

namespace velmo {

// The screen polyline Points (at least two, else nothing).
void StrokeScreenPolyline(TDrawObject& Entity, TCADRenderContext& RC, const TViewportParams& View,
                          std::span<const TPoint> Points);
// One screen segment from A to B.
void StrokeScreenSegment(TDrawObject& Entity, TCADRenderContext& RC, const TViewportParams& View, const TPoint& A,
                         const TPoint& B);

// The part of the entity's attributes that a piece of an exploded entity
// takes: layer, colour, built-in and named linetype, lineweight, linetype
// scale and thickness.
void CopyExplodeAttributes(const TDrawObject& Source, TDrawObject& Part);

}  // namespace velmo
