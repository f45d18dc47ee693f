// The interfaces through which the three-dimensional view asks an entity for
// geometry: a triangle mesh (IMeshSource) or line segments
// (IPolyline3DSource). Entities that have such geometry implement them; the
// drawing's document index lists the entities that do, and the view asks each
// visible one. A reference through these interfaces never owns the entity.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "core/Geometry.h"

// Three 32-bit vertex indices: a triangle, or a segment whose first two
// indices are used.
using TInteger3 = std::array<std::int32_t, 3>;
using TInteger3Array = std::vector<TInteger3>;
// One colour per vertex, red in the low byte.
using TColorArray = std::vector<std::int32_t>;

class IMeshSource {
 public:
  // False when the entity has no mesh now (the outputs are then empty).
  // Every index of Triangles is below the number of Positions; Normals hold
  // one normal per position; Colors is empty or holds one colour per
  // position.
  virtual bool GetMesh(TPoint3DArray& Positions, TPoint3DArray& Normals, TInteger3Array& Triangles,
                       TColorArray& Colors) = 0;
  // The geometry changed since the last successful GetMesh.
  virtual bool IsMeshStale() = 0;
  // Drops cached mesh data.
  virtual void ReleaseMesh() = 0;

 protected:
  ~IMeshSource() = default;
};

class IPolyline3DSource {
 public:
  // False when the entity has nothing to draw (the outputs are then empty).
  // Each segment joins Points[s[0]] and Points[s[1]]; s[2] is 0.
  virtual bool GetPolyline(TPoint3DArray& Points, TInteger3Array& Segments, TColorArray& Extra) = 0;

 protected:
  ~IPolyline3DSource() = default;
};
