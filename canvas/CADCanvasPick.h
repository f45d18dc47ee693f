// Picking by pointing and selecting by area: the types and free routines.
//
// One pick at one screen position builds a TPickProbe and judges every
// candidate entity with it (TCADCanvas::GetPickVerdict), so that what the
// rollover highlights, what a click selects and what the pick diagnostics
// report always agree. Area selections (window, crossing, polygon, fence,
// lasso) test entities with the rectangle and polygon predicates of the
// canvas and the geometry routines below.
//
// The canvas operations live in CADCanvasPick.cpp (probe, verdicts,
// diagnostics, screen-square queries), CADCanvasPickCycle.cpp (candidate
// collection, the pick operations, the pick filter, rollover and selection
// cycling) and CADCanvasAreaSelect.cpp (window, crossing, polygon and fence
// tests, previews, lasso end, selection by polygon, group members).
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "core/Geometry.h"
#include "entities/DrawObject.h"

// How one pick at one screen position judges an entity. The ordinal values
// are part of the diagnostics.
enum TPickVerdict : std::int32_t {
  pvLinework,      // visible linework (or a text box, a framed area, a grip) under the pick box
  pvArea,          // inside the entity's closed outline, no linework under the pick box
  pvExtentArea,    // inside the entity's pick boundary, no linework under the pick box
  pvLayerOff,      // layer off or frozen
  pvLayerLocked,   // layer locked, and locked layers are not allowed for this probe
  pvHidden,        // hidden by isolate/hide objects
  pvNotVisible,    // the entity hides itself (its own display switch is off)
  pvAnnoHidden,    // no annotative representation at the current scale
  pvBBoxRejected,  // the pointer lies outside the bounding box grown by the aperture
  pvNotHit         // none of the above hit
};

// One pick at one position, evaluated against many entities. Created by
// TCADCanvas::CreatePickProbe with a copy of the view; every projection of
// the probe uses that copy.
class TPickProbe {
 public:
  TPoint ScreenPt;               // the pointer, client pixels
  std::int32_t Aperture = 0;     // half size of the pick box, pixels
  std::int32_t ApertureSq = 0;   // Aperture squared
  TViewportParams View;          // the view the canvas draws in
  TBoundingBox WorldBox;         // the pick box in drawing coordinates
  bool Hit = false;              // a visited segment came within the aperture
  double BestDistSq = -1.0;      // smallest squared pixel distance seen; -1 when none yet

  // Hit := false, BestDistSq := -1.
  void ResetHit();
  // The segment visitor: A and B (drawing units) projected with View; the
  // squared integer pixel distance of ScreenPt to A'B' updates BestDistSq,
  // and a distance within the aperture sets Hit and answers true.
  bool VisitSegment(const TPoint3D& A, const TPoint3D& B);
  // VisitSegment as the visitor callback of TDrawObject::CustomPick, with
  // the probe as its context.
  static bool Visitor(void* Ctx, const TPoint3D& A, const TPoint3D& B);
};

// An entity class of a class list: tells whether an entity is an instance
// of the class (subclasses count). EntityClassOf<TCADLine>() names one.
struct TEntityClass {
  bool (*IsInstance)(const TDrawObject* Entity) = nullptr;
};
template <class T>
constexpr TEntityClass EntityClassOf() {
  return TEntityClass{[](const TDrawObject* E) { return dynamic_cast<const T*>(E) != nullptr; }};
}
using TEntityClassArray = std::vector<TEntityClass>;
// A command's further test of a picked entity.
using TPickFilterFunc = std::function<bool(TDrawObject* Entity)>;

// True for texts, multiline texts, tables, block references, dimensions and
// surface labels: a click anywhere inside their closed frame picks them.
bool IsFramedPickClass(const TDrawObject* Entity);

// The candidate order of picks: -1 when B's handle is numerically smaller
// than A's (A, the newer, comes first), 1 when A's is smaller, 0 when equal.
// Handles are read as hexadecimal; one that is empty, not hexadecimal or
// beyond 64 bits reads as 0, so no handle text makes the comparison fail.
int CompareHandlesDescending(const TDrawObject* A, const TDrawObject* B);

// The X and Y extremes of the points; Z from -1e30 to 1e30. No points give
// the empty box.
void PointsBounds2D(TBoundingBox& Box, const TPoint3DArray& Points);

// The end points of each segment lie strictly on opposite sides of the
// other segment's line (X and Y); collinear and touching cases are no
// crossing.
bool SegmentsCrossProperly(const TPoint3D& A1, const TPoint3D& A2, const TPoint3D& B1, const TPoint3D& B2);

// Even-odd test of P against the closed polygon (the last point joins the
// first), X and Y only, with a horizontal ray towards +X.
bool PointInWorldPolygon(const TPoint3D& P, const TPoint3DArray& Polygon);

namespace velmo {

// The squared distance of P to the segment AB rounded to the nearest integer
// (ties to even); a segment of squared length below 1e-4 counts as A, the
// projection parameter is clamped to 0..1. 64 bits, so that far-away
// saturated screen positions do not overflow.
std::int64_t PointSegmentDistSqr(const TPoint& P, const TPoint& A, const TPoint& B);

// The numeric value of a handle read as hexadecimal, 0 when it cannot be
// read (see CompareHandlesDescending).
std::uint64_t PickHandleValue(std::string_view Handle);

// Positions of entities in the drawing's entity list, for ordering a few
// candidates in draw order without walking a large list. A position is
// always checked against the list before it is given out, so a stale table
// never gives a wrong answer. Common edits are repaired where they happen:
// an entity found a little before or after its recorded position (an
// entity removed or moved in front of it) and an entity appended at the end
// are found by a short search and recorded again; anything else asks for a
// rebuild.
class TDrawOrderIndex {
 public:
  // How far the short searches look.
  static constexpr std::size_t SearchRadius = 64;
  // The position of E in Items, or -1 when the short searches do not find
  // it (the caller then rebuilds).
  std::int64_t Locate(const std::vector<TDrawObject*>& Items, const TDrawObject* E);
  // Every entity of Items with its position.
  void Rebuild(const std::vector<TDrawObject*>& Items);
  // Frees the table.
  void Clear();
  std::size_t Capacity() const { return Keys.size(); }

 private:
  std::vector<const TDrawObject*> Keys;  // open addressing, linear probing; nullptr empty
  std::vector<std::uint32_t> Values;
  std::size_t Mask = 0;
  std::size_t Used = 0;
  // The slot holding E, or the empty slot where it would go.
  std::size_t Slot(const TDrawObject* E) const;
};

}  // namespace velmo
