// A lightweight polyline read as a path of straight and arc segments in the
// plane of its normal, for REVCLOUD's Modify option: the path's segment
// count, the path parameter nearest a point (segment index plus the fraction
// along that segment), a point at a parameter, and the copy of a parameter
// range into another polyline with partial bulges and interpolated widths.
// A spline- or curve-fitted polyline has no such path (segment count 0).
// The ranges of a closed polyline may run once more around past its end.
#pragma once

#include "core/Geometry.h"

class TCADPolyline;

namespace velmo {

// n - 1 segments open, n closed; 0 without a path (fitted, or fewer than two
// vertices, or none).
int PolylinePathSegmentCount(const TCADPolyline* Polyline);
// The parameter of the path point nearest P (in the plane), and that point;
// -1 with Nearest = P when there is no path. Of equally near points the
// first along the path wins.
double PolylineParamAt(const TCADPolyline* Polyline, const TPoint3D& P, TPoint3D& Nearest);
// The point of segment I at its local parameter T (vertex I at T <= 0, the
// segment's end at T >= 1; along the arc of a bulged segment, on the chord
// otherwise).
TPoint3D PolylineSegmentPoint(const TCADPolyline& Polyline, int I, double T);
// Dest gets the piece of Source from parameter From to To (vertices, partial
// bulges, widths when Source has any), open. False, Dest unchanged, when
// Source or Dest is missing or the same, To - From <= 1e-9, From < -1e-9,
// To lies beyond the path's end (past one more turn of a closed polyline),
// or there is no path.
bool CopyPolylinePiece(const TCADPolyline* Source, TCADPolyline* Dest, double From, double To);

}  // namespace velmo
