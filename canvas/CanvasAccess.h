// The drawing's unit conventions as the command framework and the system
// variables read them: LUNITS, LUPREC, AUNITS, AUPREC, ANGBASE, ANGDIR,
// UNITMODE, the canvas's length formatting and its UCS. Without a canvas the
// drawing defaults hold (LUNITS 2, LUPREC 4, the others 0, the world UCS).
#pragma once

#include <string>

#include "core/Geometry.h"

class TCADCanvas;

namespace velmo {

int DrawingLUnits(const TCADCanvas* Canvas);
int DrawingLUprec(const TCADCanvas* Canvas);
int DrawingAUnits(const TCADCanvas* Canvas);
int DrawingAUprec(const TCADCanvas* Canvas);
double DrawingAngBase(const TCADCanvas* Canvas);  // degrees
int DrawingAngDir(const TCADCanvas* Canvas);
int DrawingUnitMode(const TCADCanvas* Canvas);

// A length in the drawing's LUNITS and LUPREC.
std::string CanvasFormatLength(const TCADCanvas* Canvas, double Value);
// The point in the canvas's current UCS.
TPoint3D CanvasWorldToUcs(const TCADCanvas* Canvas, const TPoint3D& P);
// The angle of the active UCS's X axis in the world XY plane, radians.
double CanvasUcsXAngle(const TCADCanvas* Canvas);

}  // namespace velmo
