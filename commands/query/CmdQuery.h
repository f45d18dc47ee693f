// The inquiry commands (HELP, LIST, DBLIST, ID, PICKINFO, DIST, ANGLE, AREA,
// STATUS, TIME, MEASUREGEOM, MASSPROP, CAL and QUICKCALC) and the small
// routines they share: the two angle formatters bound to a drawing's angular
// settings, the on/off word, the angle between two vectors, the crossing of
// two lines, and the area and perimeter of one closed entity. The routines
// hold no state.
//
// Inquiry commands only report: they change nothing in the drawing and file
// no undo record. What they remember for the program run (MEASUREGEOM's last
// option, TIME's elapsed timer) lives in ProcessSettings().QueryDefaults.
//
// Files: CmdQuery.cpp (these routines, registration, HELP), CmdQueryList.cpp
// (LIST, DBLIST), CmdQueryPoints.cpp (ID, PICKINFO, DIST, ANGLE),
// CmdQueryArea.cpp (AREA), CmdQueryStatus.cpp (STATUS, TIME),
// CmdMeasureGeom.cpp, CmdMassProp.cpp, CmdCal.cpp; the per-kind rows in
// QueryKinds.cpp, the geometry of the quick measurement in QuickMeasure.cpp
// and of mass properties in MassProperties.cpp.
#pragma once

#include <functional>
#include <string>

#include "commands/framework/CADCommand.h"
#include "core/Geometry.h"

class TCADCanvas;
class TCADCommandRegistry;
class TDrawObject;

// Enters the inquiry commands into the registry, in the program's order.
void RegisterQueryCommands(TCADCommandRegistry& Registry);

// The start values of the measuring commands: MEASUREGEOM's remembered
// option "Distance" and its quick mode off, and TIME's editing clock and
// elapsed timer started now and running. Called once at program start.
void ResetQueryDefaults();

// A direction (radians) in the drawing's angle convention: AUNITS, AUPREC,
// ANGDIR, UNITMODE, measured from ANGBASE (except bearings).
std::string FormatDirection(const TCADCanvas* Canvas, double Angle);
// An angle that is a size (radians): AUNITS and AUPREC without base or
// direction, bearings shown as degrees/minutes/seconds, and "°" after
// decimal degrees.
std::string FormatIncludedAngle(const TCADCanvas* Canvas, double Angle);
// "on" or "off".
std::string OnOffText(bool Value);
// The unsigned angle between vectors A and B, in [0, pi].
double VectorAngle(double AX, double AY, double BX, double BY);
// The crossing of the infinite line A1-B1 with the infinite line A2-B2 in X
// and Y, with A1's Z. False (X = A1) when they are parallel within a
// tolerance relative to both lengths.
bool IntersectLines2D(const TPoint3D& A1, const TPoint3D& B1, const TPoint3D& A2, const TPoint3D& B2, TPoint3D& X);
// Area, perimeter and closed flag of an entity that encloses an area (the
// kinds' rows of QueryKinds.h say which); False, all zero and Closed true,
// for any other.
bool GetEntityAreaPerimeter(TDrawObject* Entity, double& Area, double& Perimeter, bool& Closed);

namespace velmo {

// The local date and time as days since 1899-12-30 (fraction: time of day),
// the clock of TIME. Unset: the system clock. Tests set a clock of their own.
using TQueryClock = std::function<double()>;
TQueryClock& QueryClockHook();
double QueryNow();

}  // namespace velmo
