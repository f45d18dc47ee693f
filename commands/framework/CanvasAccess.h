// The drawing's unit conventions as the command framework and the system
// variables read them: LUNITS, LUPREC, AUNITS, AUPREC, ANGBASE, ANGDIR and
// the length formatting of the canvas.
//
// The drawing variables gain these fields one by one; each read here takes
// the field as soon as the drawing variables have it and otherwise the
// drawing default (LUNITS 2, LUPREC 4, AUNITS 0, AUPREC 0, ANGBASE 0,
// ANGDIR 0). DrawingUnitsWaiting lists the ones still on their default.
#pragma once

#include <string>
#include <vector>

#include "core/Geometry.h"

class TCADCanvas;

namespace velmo {

// nullptr canvas: the defaults.
int DrawingLUnits(const TCADCanvas* Canvas);
int DrawingLUprec(const TCADCanvas* Canvas);
int DrawingAUnits(const TCADCanvas* Canvas);
int DrawingAUprec(const TCADCanvas* Canvas);
double DrawingAngBase(const TCADCanvas* Canvas);  // degrees
int DrawingAngDir(const TCADCanvas* Canvas);
int DrawingUnitMode(const TCADCanvas* Canvas);

// A length in the drawing's LUNITS and LUPREC (the canvas's FormatLength
// when it has one).
std::string CanvasFormatLength(const TCADCanvas* Canvas, double Value);

// The point in the current UCS (the canvas's WorldToUcs; the world point
// while the canvas has no UCS).
TPoint3D CanvasWorldToUcs(const TCADCanvas* Canvas, const TPoint3D& P);
// The angle of the current UCS X axis in the world XY plane, radians (0
// while the canvas has no UCS).
double CanvasUcsXAngle(const TCADCanvas* Canvas);

// The drawing-variable fields above that the drawing variables do not have
// yet (their reads give the default).
std::vector<std::string> DrawingUnitsWaiting();

}  // namespace velmo
