// The quick measurement: from a cursor point, four rays along a measuring
// direction and at 90, 180 and 270 degrees from it find the nearest crossing
// with the visible curves of a drawing, the spans between opposite hits, and
// the corners where the straight curves hit by two neighbouring rays meet,
// with the angle between them. Only X and Y take part.
//
// It runs on every cursor move of MEASUREGEOM's quick mode. The plain form
// walks the entity list, rejecting an entity by its stored bounding box
// (quadrant test) before tessellating it. The drawing form asks the
// drawing's spatial index for the entities whose boxes meet the four ray
// segments when the range is limited, so its cost follows what lies along
// the rays, not the drawing's size; the answer is the same, except that of
// two hits at exactly the same distance on one ray the one kept may come
// from another entity.
#pragma once

#include <vector>

#include "core/Geometry.h"
#include "entities/DrawObject.h"

class TCADCanvas;

struct TQuickHit {
  bool Found = false;
  TPoint3D HitPoint{};  // on the crossed segment, Z interpolated
  TPoint3D SegStart{};
  TPoint3D SegEnd{};
  double Distance = 0.0;  // from the measuring point along the ray, > 0
  bool Straight = false;  // the crossed curve is made of straight pieces
};

struct TQuickAngle {
  double X = 0.0;
  double Y = 0.0;
  double Z = 0.0;
  double Angle = 0.0;  // radians, 0 to pi
};

struct TQuickMeasure {
  // 0 along the measuring direction, 1 at +90 degrees, 2 at 180, 3 at 270.
  TQuickHit Hits[4];
  bool HasSpanAlong = false;   // hits 0 and 2 found
  bool HasSpanAcross = false;  // hits 1 and 3 found
  double SpanAlong = 0.0;
  double SpanAcross = 0.0;
  std::vector<TQuickAngle> Angles;  // at most 4, in ray order
};

// Angle: the measuring direction (world radians). Range > 0: the farthest a
// hit may lie; 0 or less: unlimited. True when any ray found a hit; False,
// R empty, for Entities = nullptr.
bool QuickMeasure(const TDrawObjectList* Entities, const TPoint3D& P, TQuickMeasure& R, double Angle, double Range);

namespace velmo {

// QuickMeasure over the drawing's entities, through its spatial index when
// Range > 0.
bool QuickMeasureInDrawing(TCADCanvas* Canvas, const TPoint3D& P, TQuickMeasure& R, double Angle, double Range);

}  // namespace velmo
