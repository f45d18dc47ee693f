// What the inquiry commands do differently for each kind of entity, one row
// per kind: LIST's kind-specific lines, the area and perimeter of the area
// inquiries, MASSPROP's boundary segments and the quick measurement's view
// of the kind's edges.
//
// A new kind joins by one row in QueryKinds.cpp, or from its own module with
// RegisterQueryKind. Rows are kept in ListOrder, the order of LIST's table
// (line 1, circle 2, arc 3, region 4, ellipse 5, rectangle 6, polyline 7,
// 3-D polyline 8, text 9, multiline text 10, point 11, 3-D face 12, block
// reference 13); the first row whose class accepts an entity answers, so a
// subclass takes its ancestor's row unless it brings one with a lower
// ListOrder. A kind without a row is listed with LIST's general lines
// (position and end) and has no area, no mass segments and no rays. A
// function left empty means the kind has nothing of that kind to give.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "canvas/CADCanvasPick.h"
#include "commands/query/MassProperties.h"
#include "entities/DrawObject.h"

class TListCmd;

namespace velmo {

// A region's mass properties in its own plane, as MASSPROP adds them: the
// plane's normal, area, perimeter, world centroid, second moments about the
// centroid (Ixx of y squared, Iyy of x squared, Ixy) and the box.
struct TRegionMassProps {
  TPoint3D Normal{0.0, 0.0, 1.0};
  double Area = 0.0;
  double Perimeter = 0.0;
  double CX = 0.0;
  double CY = 0.0;
  double Ixx = 0.0;
  double Iyy = 0.0;
  double Ixy = 0.0;
  TBox2D Box;
};

struct TQueryKind {
  const char* Name = "";  // for diagnostics and UnregisterQueryKind
  int ListOrder = 0;
  TEntityClass Class;
  // LIST: the lines after the header and the common lines. A guard that
  // fails writes nothing.
  std::function<void(TListCmd& Cmd, TDrawObject& Entity)> ListLines;
  // Area inquiries: area, perimeter and closed flag; False when the entity
  // encloses no area.
  std::function<bool(TDrawObject& Entity, double& Area, double& Perimeter, bool& Closed)> AreaPerimeter;
  // MASSPROP: the closed boundary as segments, Box grown by it.
  std::function<bool(TDrawObject& Entity, TMassSegArray& Segs, TBox2D& Box)> MassSegments;
  // MASSPROP of a kind measured in its own plane (regions) instead of by
  // segments: Props.Normal is always set; True when the measurement
  // succeeded. A normal other than the world +Z skips the entity.
  std::function<bool(TDrawObject& Entity, TRegionMassProps& Props)> RegionMass;
  // Quick measurement: set for the kinds whose tessellated edges the rays
  // meet. Straight: the edges are the curve itself (corners are found
  // between straight hits). Closed: the tessellation is a ring whose
  // closing segment counts.
  std::function<bool(TDrawObject& Entity)> RayStraight;
  std::function<bool(TDrawObject& Entity)> RayClosed;
};

// The rows in ListOrder.
const std::vector<TQueryKind>& QueryKinds();
// Adds a row in its ListOrder place, after the rows of the same order.
void RegisterQueryKind(TQueryKind Kind);
// Takes a row added by RegisterQueryKind out again (tests), by Name.
void UnregisterQueryKind(const std::string& Name);
// The first row that accepts the entity; nullptr when none.
const TQueryKind* FindQueryKind(const TDrawObject* Entity);

}  // namespace velmo
