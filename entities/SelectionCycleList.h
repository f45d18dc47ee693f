// The selection-cycling list's model side: where a popup opens beside a
// screen point inside the work area (also used by the quick-properties
// palette) and the one-line label of an entity in the list. The window
// itself is ui/SelectionCyclePopup.
#pragma once

#include <cstdint>
#include <string>

#include "core/CADDraftingVars.h"
#include "core/Geometry.h"
#include "render/CADRenderContext.h"

class TDrawObject;

// Where the list opens, from the drafting settings' selection-cycling
// fields.
struct TCursorPopupPlacement {
  bool Static = false;                    // reopen where the list last closed
  TCursorQuadrant Quadrant = cqTopRight;  // which side of the anchor
  std::int32_t Distance = 0;              // pixels between anchor and popup (negative counts as 0)
  bool TitleBar = true;                   // keep the movable title bar
};

// The top-left corner of a Width x Height popup beside Anchor in the
// placement's quadrant, at its distance, then pushed back inside Bounds
// (right, bottom, left, top in that order, so a popup larger than the
// bounds keeps its top-left corner inside).
TPoint PlaceCursorPopup(const TPoint& Anchor, int Width, int Height, const TCursorPopupPlacement& Placement,
                        const TRect& Bounds);

// The entity's display name, ": " and its own name when it has one, and
// "  [" layer name "]" when it is on a named layer.
void EntityListLabel(std::string& S, const TDrawObject* Entity);
