// The view direction of a canvas as the view commands set it: azimuth and
// elevation of the 3-D camera, the plan view, and the orthographic UCS that
// follows an orthographic view when UCSORTHO is on.
#pragma once

#include <cstdint>
#include <string_view>

#include "core/Geometry.h"

class TCADCanvas;

namespace velmo {

// The camera looks along -(sin A cos E, -cos A cos E, sin E) (A, E in
// degrees; E clamped to -90..90). A = 0 with E = 90 is the plan view: the
// canvas leaves its 3-D view. Repaints.
void SetViewAngles(TCADCanvas* Canvas, double A, double E);
// Leaves the 3-D view (the camera looks straight down again).
void ResetToPlanView(TCADCanvas* Canvas);
// The direction from the target toward the eye: (0, 0, 1) in the plan view.
TPoint3D CurrentViewDirection(const TCADCanvas* Canvas);
// Orthographic UCS Kind 1 Top .. 6 Right made current (one undo step) when
// UCSORTHO is on and it differs from the current UCS.
void ApplyOrthographicUcs(TCADCanvas* Canvas, std::int32_t Kind);
// The same for "TOP", "BOTTOM", "FRONT", "BACK", "LEFT" and "RIGHT" (any
// case); other names are ignored.
void ApplyOrthographicUcsByName(TCADCanvas* Canvas, std::string_view Name);

}  // namespace velmo
