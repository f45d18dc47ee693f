// Deferred perpendicular and tangent snaps.
//
// A perpendicular foot or a tangent point depends on where the line comes
// from. When the user snaps perpendicular or tangent before any base point
// exists (the first point of a line), the canvas records which curve was
// picked and where (TDeferredSnap) instead of a point. The true first point
// is solved once the next point is known (ResolveDeferredSnap), or, when the
// next point is itself a deferred snap, both ends of a line perpendicular or
// tangent to both curves are solved together (ResolveDeferredPair).
//
// The record is a plain value: it holds the picked segment or arc, never the
// entity, so it stays valid whatever happens to the drawing meanwhile. The
// routines keep no state. Everything is judged in the XY plane; Z comes from
// the arc centre or is interpolated along the segment.
#pragma once

#include "core/Geometry.h"
#include "core/OsnapTypes.h"
#include "entities/DrawObject.h"

struct TDeferredSnap {
  TOsnapType Kind = ostNone;  // ostPerpendicular or ostTangent; ostNone: empty
  bool IsArc = false;         // a circle, an arc or a bulged polyline segment
  TPoint3D P0;                // the picked segment's ends (straight curves)
  TPoint3D P1;
  TPoint3D Center;            // the arc
  double Radius = 0.0;
  double Start = 0.0;
  double Sweep = 0.0;
  TPoint3D PickPoint;         // where the curve was picked
};

// The curve nearest Cursor within Tolerance (drawing units) among lines,
// construction lines (their infinite line, rays too), circles, arcs and the
// segments of polylines that are not curve-fitted;
// NearPoint is the point of that curve nearest the cursor (where the marker
// shows). An arc is recorded as a tangent snap when Types holds ostTangent,
// else perpendicular; a segment only as a perpendicular snap.
bool FindDeferredSnap(const TPoint3D& Cursor, TOsnapTypes Types, const TDrawObjectList* Candidates,
                      const TDrawObject* ExcludeObject, TDeferredSnap& Rec, TPoint3D& NearPoint, double Tolerance);

// The point on the recorded curve at which a line from From is perpendicular
// (or tangent) to it. P starts as From.
bool ResolveDeferredSnap(const TDeferredSnap& Rec, const TPoint3D& From, TPoint3D& P);

// Both ends of a line whose end on curve 1 satisfies Rec1's kind and whose
// end on curve 2 satisfies Rec2's. P1 and P2 start as the pick points.
bool ResolveDeferredPair(const TDeferredSnap& Rec1, const TDeferredSnap& Rec2, TPoint3D& P1, TPoint3D& P2);

// Supporting routines.
TPoint3D DeferredFootOnSegment(const TDeferredSnap& Rec, const TPoint3D& Q);
TPoint3D DeferredSegmentDirection(const TDeferredSnap& Rec);
bool DeferredArcPointAlong(const TDeferredSnap& Rec, const TPoint3D& Dir, TPoint3D& P);
bool DeferredTangentPoint(const TDeferredSnap& Rec, const TPoint3D& From, TPoint3D& P);
bool CommonTangentOfArcs(const TDeferredSnap& Rec1, const TDeferredSnap& Rec2, TPoint3D& P1, TPoint3D& P2);
