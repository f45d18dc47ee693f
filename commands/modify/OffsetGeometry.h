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

// A construction line parallel to the source, on P's side; a ray stays a
// ray. The new base keeps the base's Z.
std::unique_ptr<TDrawObject> OffsetXLine(TDrawObject& Source, const TPoint3D& P, double D);
// The rectangle grown by D (P outside or on the border) or shrunk by D (P
// strictly inside); nullptr when shrinking leaves no rectangle.
std::unique_ptr<TDrawObject> OffsetRectangle(TDrawObject& Source, const TPoint3D& P, double D);
// The whole ellipse (an elliptical arc's too) offset outward (P outside the
// ellipse or on it) or inward, as a closed interpolated spline through 72
// points of the exact offset curve at the centre's Z. Inward by the
// smallest radius of curvature (b^2 / a) or more the offset curve would fold
// over itself: nullptr.
std::unique_ptr<TDrawObject> OffsetEllipse(TDrawObject& Source, const TPoint3D& P, double D);
// Each defining point moved by D along the normal of the chord between its
// neighbours, to P's side of the first defining segment; the copy keeps the
// closed flag, the tension and a NURBS record, and each point its Z.
std::unique_ptr<TDrawObject> OffsetSpline(TDrawObject& Source, const TPoint3D& P, double D);

// Plan distances from P to the curve (0 on it).
double LineThroughDistance(TDrawObject& Source, const TPoint3D& P);
double CircleThroughDistance(TDrawObject& Source, const TPoint3D& P);
double ArcThroughDistance(TDrawObject& Source, const TPoint3D& P);
double PolylineThroughDistance(TDrawObject& Source, const TPoint3D& P);
// The infinite line (a ray's too: its copy runs through P's line).
double XLineThroughDistance(TDrawObject& Source, const TPoint3D& P);
// Outside the box of the corners: the distance at which the grown box
// passes through P; inside: the distance to the nearest side.
double RectangleThroughDistance(TDrawObject& Source, const TPoint3D& P);
// The whole ellipse, exactly.
double EllipseThroughDistance(TDrawObject& Source, const TPoint3D& P);
// The spline's tessellated curve.
double SplineThroughDistance(TDrawObject& Source, const TPoint3D& P);

// The plan distance from P to the arc of a bulged segment A-B (to the chord
// for a bulge of magnitude below 1e-10).
double DistanceToBulgedSegment(const TPoint3D& P, const TPoint3D& A, const TPoint3D& B, double Bulge);

}  // namespace velmo
