// The layout of the readouts the main window draws over a drawing view: the
// station and elevation tracker boxes and the hover tip. Pure arithmetic in
// client pixels, so the rules can be checked without a window.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/Geometry.h"
#include "render/CADRenderContext.h"

class TCADCanvas;

namespace velmo {

// The hover tip for the cursor at drawing point P, screen position (X, Y):
// the text the last entity (in list order) offers within five pixels of P;
// empty when none.
std::string FindHoverText(TCADCanvas& Canvas, const TPoint3D& P, int X, int Y);

// At most 8 readout lines; from 9 hits on, a last line "+N more..." with
// the hits not shown.
std::vector<std::string> TrackerReadoutLines(const std::vector<std::string>& Hits);

// A readout box of BoxWidth x (Lines x 16 + 8) at Probe + (16, 16); left of
// the probe (Probe.X - BoxWidth - 16) when it would pass the right edge,
// above it (Probe.Y - Lines x 16 - 24) when it would pass the bottom; never
// at a negative position. W and H: the view's client size.
TRect TrackerReadoutBox(const TPoint& Probe, int BoxWidth, int Lines, int W, int H);

// The hover tip of Text: 8 pixels per byte plus 12 wide, 24 high, at
// Hover + (16, 16); flipped left (Hover.X - L x 8 - 28) or up (Hover.Y -
// 40) near the right and bottom edges; never negative.
TRect HoverTipBox(const TPoint& Hover, std::string_view Text, int W, int H);

}  // namespace velmo
