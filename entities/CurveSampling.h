// Curve sampling: any curve entity seen as a list of straight and circular
// segments, and the questions asked along it: its length, the point and
// direction at a distance from its start, and the distance along it of the
// curve point nearest to a given point (in X and Y). Path arrays place their
// items with these; dividing, measuring and walking along curves use them
// too. Nothing is cached: every call rebuilds the segment list.
#pragma once

#include <vector>

#include "core/Geometry.h"

class TDrawObject;

// One segment: Bulge 0 for a straight one, otherwise tan(included angle /
// 4), positive counter-clockwise; Length is set when the segment is added.
struct TCurveSeg {
  TPoint3D Start;
  TPoint3D End;
  double Bulge = 0.0;
  double Length = 0.0;
};
using TCurveSegs = std::vector<TCurveSeg>;

// The segments of a curve entity (Segs emptied first); true when there is
// at least one. Lines, circles (two half circles from the rightmost point,
// counter-clockwise), arcs, polylines that are not fitted (with the closing
// segment of a closed one) by their own segments; every other entity by the
// straight pieces of its tessellation.
bool GetCurveSegs(const TDrawObject* Entity, TCurveSegs& Segs);
// Appends a segment and computes its length (the 3-D chord for a straight
// one, the arc length for a bulged one).
void AddCurveSeg(TCurveSegs& Segs, const TPoint3D& Start, const TPoint3D& End, double Bulge);
// The sum of the segment lengths; 0 without segments.
double CurveLength(const TDrawObject* Entity);
// The point at Distance from the start (clamped into the curve) and the unit
// direction of travel there; false without segments or for a curve shorter
// than 1e-12 (Point and Direction are then the zero vector).
bool CurvePointAtLength(const TDrawObject* Entity, TPoint3D& Point, TPoint3D& Direction, double Distance);
// The distance along the curve of its point nearest to P in X and Y (arcs
// through their chords, one per 0.02 units of arc length); false without
// segments. Of equally near points the first along the curve wins.
bool ProjectOnCurve(const TDrawObject* Entity, const TPoint3D& P, double& Distance);
// Circles and full ellipses; polylines and splines by their closed flag; false
// for every other entity and for none.
bool IsClosedCurve(const TDrawObject* Entity);
// The magnitude of the sweep of the arc about Centre that starts at P1,
// passes P2 and ends at P3 (angles in X and Y); CounterClockwise tells its
// direction.
double ArcSweepThroughPoints(const TPoint3D& P1, const TPoint3D& P2, const TPoint3D& P3, const TPoint3D& Centre,
                             bool& CounterClockwise);
// The bulge of an arc entity (start, a point on it, end): tan(sweep / 4),
// negative for a clockwise arc; 0 for none or fewer than three vertices.
double ArcBulge(const TDrawObject* Arc);
