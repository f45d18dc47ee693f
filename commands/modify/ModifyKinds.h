// What the modify commands do differently for each kind of entity, one row
// per kind.
//
// MIRROR reflects every vertex of any entity through TransformPoints; a
// kind whose own data hangs on the direction of its geometry (bulges,
// tangents, rotations, text flags) turns it in AfterMirror, and a kind that
// cannot hold its mirror image becomes another kind first (MirrorAs: a
// rectangle about a slanted line becomes a polyline). OFFSET builds
// the parallel copy and measures the through distance per kind. PEDIT turns
// lines, arcs and circles into polylines and joins curves onto polylines
// through their vertex chains. NCOPY searches the kinds whose Explode yields
// the pieces nested in them (block references). EXPLODE asks a kind for its
// pieces when they are not its own Explode's (dimensions).
//
// A new kind joins by one row in ModifyKinds() (ModifyKinds.cpp), or from
// its own module with RegisterModifyKind. Rows are tested in order and the
// first whose class accepts the entity answers, so a subclass's row goes
// before its parent's. A function left empty means the command has nothing
// of its own for that kind.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "canvas/CADCanvasPick.h"
#include "core/Geometry.h"
#include "entities/DrawObject.h"

class TCADCanvas;
class TCADPolyline;

namespace velmo {

// One vertex of a curve as a polyline chain: the point and the bulge and
// widths of the segment that starts there.
struct TChainVertex {
  TPoint3D P;
  double Bulge = 0.0;
  double StartWidth = 0.0;
  double EndWidth = 0.0;
};

struct TModifyKind {
  const char* Name = "";  // for diagnostics
  TEntityClass Class;
  // MIRROR: after every vertex was reflected about a line at LineAngle
  // degrees. MirrorText is MIRRTEXT.
  std::function<void(TDrawObject& Entity, double LineAngle, bool MirrorText)> AfterMirror;
  // MIRROR: the entity as another kind, before it is reflected about a line
  // at LineAngle degrees, when its own kind cannot hold the image; nullptr
  // when it can. Attributes are set by the caller.
  std::function<std::unique_ptr<TDrawObject>(TDrawObject& Entity, double LineAngle)> MirrorAs;
  // ROTATE: the entity as another kind, before it is turned by Angle
  // radians, when its own kind cannot hold the turned shape (a rectangle
  // turned by other than a multiple of 90 degrees); nullptr when it can.
  // Attributes are set by the caller.
  std::function<std::unique_ptr<TDrawObject>(TDrawObject& Entity, double Angle)> RotateAs;
  // OFFSET: the copy of Source at distance D (> 0) on the side of P, not in
  // a drawing, nullptr when the kind cannot give one there. Its attributes
  // are set by the caller.
  std::function<std::unique_ptr<TDrawObject>(TDrawObject& Source, const TPoint3D& P, double D)> Offset;
  // OFFSET Through: the plan distance from P to the entity (0 on it).
  std::function<double(TDrawObject& Source, const TPoint3D& P)> ThroughDistance;
  // OFFSET: the message for a copy that cannot be made ("" for the general
  // "Cannot offset this entity type (...)." message).
  std::string OffsetRefusal;
  // PEDIT: a new polyline with the same geometry (attributes set by the
  // caller); nullptr when the entity cannot be turned into one.
  std::function<std::unique_ptr<TCADPolyline>(TDrawObject& Entity)> ToPolyline;
  // PEDIT Join onto a lightweight polyline: the entity as an open chain of
  // vertices, first to last; the last vertex's segment values are unused.
  // False when it cannot be joined.
  std::function<bool(TDrawObject& Entity, std::vector<TChainVertex>& Chain)> JoinChain;
  // PEDIT Join onto a 3-D polyline: the same, without bulges or widths.
  std::function<bool(TDrawObject& Entity, std::vector<TChainVertex>& Chain)> Join3DChain;
  // NCOPY: the entity holds nested pieces that its Explode gives.
  bool NestedContainer = false;
  // NCOPY: a nested piece of this kind is hit by its outline only, not by
  // its grips (the centre of a circle or an arc is no place on it).
  bool PickByOutlineOnly = false;
  // EXPLODE and XPLODE: the pieces when they are not the entity's own
  // Explode (dimensions break up through their own piece builder).
  std::function<void(TDrawObject& Entity, TDrawObjectArray& Parts)> ExplodePieces;
};

// The rows in test order.
const std::vector<TModifyKind>& ModifyKinds();
// Adds a row before the built-in rows (a subclass's row must precede its
// parent's). For kinds that live in modules above this one.
void RegisterModifyKind(TModifyKind Kind);
// Takes a row added by RegisterModifyKind out again (tests); by Name.
void UnregisterModifyKind(const std::string& Name);
// The first row that accepts the entity, nullptr when none.
const TModifyKind* FindModifyKind(const TDrawObject* Entity);
// The row's RotateAs for Entity with Entity's attributes, not in a drawing;
// nullptr when Entity's own kind can be turned by Angle radians.
std::unique_ptr<TDrawObject> RotateAsOtherKind(TDrawObject& Entity, double Angle);
// The classes of the rows that have an Offset (OFFSET's pick filter), or
// PEDIT's picks: lightweight and 3-D polylines and the rows that have a
// ToPolyline.
TEntityClassArray OffsetClasses();
TEntityClassArray PeditPickClasses();

}  // namespace velmo
