// The object-snap search: given the cursor, the entities near it and the snap
// kinds switched on, the one snap point the cursor locks onto
// (FindObjectSnap), the 3-D snaps of faces and spline knots
// (CollectFaceSplineSnapPoints), the crossing of a tracking ray with the
// entities near the cursor (PolarRaySnap), and the ordered list of every
// candidate for Tab cycling (CollectSnapCandidates).
//
// The search runs on every pointer move on the GUI thread, so it is built to
// stop early: the candidate list is cut to the entities whose boxes reach the
// cursor before any geometry is computed; the passes run from the cheapest
// (ends, centres, nodes) to the costliest (intersections, perpendicular,
// tangent) and stop at the first pass that finds something; intersections
// are looked for only among at most 2000 entities and only on tessellation
// segments within 1.5 apertures of the cursor.
//
// Everything is judged in the drawing's XY plane. Candidates hold entity
// pointers only during one call; results are plain values.
#pragma once

#include <cstdint>
#include <vector>

#include "core/Geometry.h"
#include "core/OsnapTypes.h"
#include "entities/DrawObject.h"

// Above this many candidate entities the intersection pass is skipped: it is
// quadratic in their number.
inline constexpr int MaxIntersectionCandidates = 2000;

// The snap the cursor locks onto. Candidates (not owned) is filtered in
// place: entities on hidden layers, hidden by isolation or whose boxes miss
// the cursor by more than ApertureWorld are deleted, and Drawing (the entity
// under construction) is appended when IncludeDrawing. ExcludeObject and
// ExcludeVertex name the entity and vertex being dragged: that vertex offers
// nothing and the entity offers none of its whole-entity snaps.
TOsnapResult FindObjectSnap(const TPoint& CursorScreen, const TViewportParams& View, const TPoint3D& CursorWorld,
                            TOsnapTypes Types, TDrawObjectList* Candidates, double ApertureWorld, double ApertureSq,
                            TDrawObject* ExcludeObject, int ExcludeVertex, TDrawObject* Drawing, bool IncludeDrawing,
                            bool HasBasePoint, const TPoint3D& BasePoint);

// The 3-D snaps (Mask3D: 2 face vertex, 4 face edge midpoint, 8 face
// centre, 16 spline knot) within the aperture, judged by pixels.
TOsnapResult CollectFaceSplineSnapPoints(const TPoint& CursorScreen, const TViewportParams& View, int Mask3D,
                                         TDrawObjectList* Candidates, TDrawObject* ExcludeObject, double ApertureSq);

// Where the ray from Origin at AngleDeg crosses an entity near the cursor's
// projection on the ray, within Tolerance of the cursor; the crossing nearest
// the cursor. SnapPoint starts as Cursor.
bool PolarRaySnap(const TPoint3D& Origin, const TPoint3D& Cursor, TDrawObjectList* Candidates,
                  TDrawObject* ExcludeObject, TPoint3D& SnapPoint, double AngleDeg, double Tolerance);

// The area centroid of the vertex polygon (bulges ignored, closing edge
// included), Z of vertex 0; false below 3 vertices or for |2A| < 1e-12.
bool PolygonCentroid(const TPoint3DArray& Vertices, TPoint3D& Centroid);
// Vertices - 1, or vertices for a closed loop; never below 0.
int PolylineSegmentCount(TDrawObject* Polyline);

// The search for one snap type on a set of entities (FindObjectSnap with
// that type alone); the list is copied, not filtered.
TOsnapResult EvaluateObjectSnap(const TPoint& CursorScreen, const TViewportParams& View, const TPoint3D& CursorWorld,
                                TOsnapType Type, const std::vector<TDrawObject*>& Entities, double ApertureWorld,
                                double ApertureSq, TDrawObject* ExcludeObject, int ExcludeVertex,
                                TDrawObject* Drawing, bool IncludeDrawing, bool HasBasePoint,
                                const TPoint3D& BasePoint);

// The snap kinds' order in the Tab cycle list: 1 endpoint, node, insertion,
// geometric centre; 2 midpoint, quadrant; 3 intersections; 4 perpendicular;
// 5 tangent; 6 nearest; 7 centre; 8 every other kind (never listed).
int SnapTypePriority(TOsnapType Kind);

// Every snap of every enabled kind near the cursor, one per kind and entity
// (intersections once for all entities together), without results within
// one pixel of an earlier one, sorted stably by priority and then by the
// squared screen distance from the cursor. Empty without a candidate list.
std::vector<TOsnapResult> CollectSnapCandidates(const TPoint& CursorScreen, const TViewportParams& View,
                                                const TPoint3D& CursorWorld, TOsnapTypes Types,
                                                const TDrawObjectList* Candidates, double ApertureWorld,
                                                double ApertureSq, TDrawObject* ExcludeObject, int ExcludeVertex,
                                                TDrawObject* Drawing, bool IncludeDrawing, bool HasBasePoint,
                                                const TPoint3D& BasePoint);
