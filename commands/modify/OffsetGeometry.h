// The parallel copies OFFSET makes of each kind, and the through distances
// of each kind. All sides are decided in plan (X, Y); each copy keeps the Z
// of the vertices it was made from. D is the offset distance (> 0); the side
// is that of the point P. A copy that the distance would turn inside out (a
// circle, an arc or an arc segment of a polyline whose radius would reach 0)
// is refused: nullptr, never a replacement shape.
#pragma once

#include <memory>

#include "core/Geometry.h"
#include "entities/DrawObject.h"

namespace velmo {

std::unique_ptr<TDrawObject> OffsetLine(TDrawObject& Source, const TPoint3D& P, double D);
std::unique_ptr<TDrawObject> OffsetCircle(TDrawObject& Source, const TPoint3D& P, double D);
std::unique_ptr<TDrawObject> OffsetArc(TDrawObject& Source, const TPoint3D& P, double D);
// A lightweight polyline with straight and arc segments. Straight corners
// meet where the offset lines cross; an arc meets its neighbour where the
// offset curves meet (tangent joints where they touch). A closed copy
// carries a last vertex equal to its first.
std::unique_ptr<TDrawObject> OffsetPolyline(TDrawObject& Source, const TPoint3D& P, double D);

// Plan distances from P to the curve (0 on it).
double LineThroughDistance(TDrawObject& Source, const TPoint3D& P);
double CircleThroughDistance(TDrawObject& Source, const TPoint3D& P);
double ArcThroughDistance(TDrawObject& Source, const TPoint3D& P);
double PolylineThroughDistance(TDrawObject& Source, const TPoint3D& P);

// The plan distance from P to the arc of a bulged segment A-B (to the chord
// for a bulge of magnitude below 1e-10).
double DistanceToBulgedSegment(const TPoint3D& P, const TPoint3D& A, const TPoint3D& B, double Bulge);

}  // namespace velmo
