// Two-dimensional polygon geometry on point arrays: point in polygon, areas,
// clipping to a rectangle, the overlap of two polygons and the weighted
// winding decomposition that serves union, difference and intersection.
//
// Every routine reads X and Y only; Z is ignored on input and 0 on output. A
// polygon is closed implicitly: its last point joins its first, and the first
// point is not repeated. No routine raises for geometric input: degenerate
// input gives empty lists and zero areas.
//
// The operations differ in algorithm and tolerance, and callers pick the one
// that fits:
//  - ClipPolygonToRect: Sutherland-Hodgman against an axis-aligned rectangle.
//  - PolygonOverlap: a Greiner-Hormann walk over the proper crossings of two
//    polygons (crossings within half a percent of an edge's ends are not
//    counted), with the area of the overlap and the pieces that belong to one
//    polygon only. Without a proper crossing the overlap is found by the
//    winding decomposition instead, so touching and disjoint polygons are
//    told apart from nested ones.
//  - ResolveWindingFaces: the planar decomposition of any number of loops
//    with integer weights into the faces (counter-clockwise) and holes
//    (clockwise) of the region where the weighted winding sum is positive.
//    Weights (1, 1) give the union, (1, -1) the difference; an enclosing loop
//    of weight -1 added to (1, 1) gives the intersection.
#pragma once

#include <span>

#include "core/Geometry.h"

// Winding-number test: the point is inside when the winding number of the
// polygon about it is not 0 (so both lobes of a figure eight count; a point
// exactly on an edge may go either way). An empty polygon gives false.
bool PointInPolygon2D(const TPoint3DArray& Poly, double X, double Y);

// The shoelace area, positive counter-clockwise; 0 for fewer than three
// points (PolygonArea2D) or its absolute value.
double PolygonSignedArea2D(const TPoint3DArray& Poly);
double PolygonArea2D(const TPoint3DArray& Poly);

// Poly clipped to MinX..MaxX x MinY..MaxY, points on the border counting as
// inside. Empty when Poly has fewer than three points or fewer than three
// remain.
void ClipPolygonToRect(TPoint3DArray& Result, const TPoint3DArray& Poly, double MinX, double MaxX, double MinY,
                       double MaxY);

// The area of the overlap of A and B; AOnly and BOnly receive the pieces
// that belong to A alone and to B alone (pieces thinner than an area of 1e-4
// are left out, their area still counts in the overlap). With proper
// crossings a piece runs along A from one crossing to the next and back
// along B. Without one: disjoint (or merely touching) polygons give 0 with A
// in AOnly and B in BOnly; a polygon lying inside the other gives its area,
// and the other's piece is the outer outline with the inner one cut out
// through a slit (its area is the difference of the two); a partial overlap along shared edges gives the faces of
// the two differences.
double PolygonOverlap(const TPoint3DArray& A, const TPoint3DArray& B, TPoint3DArrayArray& AOnly,
                      TPoint3DArrayArray& BOnly);

// The faces and holes of the region where the sum of the weights of the
// loops whose winding number about a point is not 0 is positive. Loops of
// fewer than three points take no part. Tolerances scale with the diagonal
// of the box of all loop points. Weights beyond the loops read as 0.
void ResolveWindingFaces(const TPoint3DArrayArray& Loops, std::span<const int> Weights, TPoint3DArrayArray& Faces,
                         TPoint3DArrayArray& Holes);

// ResolveWindingFaces of (A, B) with weights (1, 1): the outer boundaries of
// A + B (counter-clockwise) and its holes (clockwise).
void PolygonUnion(const TPoint3DArray& A, const TPoint3DArray& B, TPoint3DArrayArray& Faces,
                  TPoint3DArrayArray& Holes);
