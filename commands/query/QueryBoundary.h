// The boundary search that AREA's internal-point mode and MEASUREGEOM's quick
// mode ask for the closed region around a point: a planar graph built once
// from a drawing's entities (optionally only those meeting a window), then
// queried on every cursor move and pick.
//
// The graph itself belongs to the drawing resources' boundary detection; it
// reaches these commands through QueryBoundaryFactory, set by the module
// that provides it. Unset, the commands say that boundary detection is not
// available here and measure nothing by region.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "core/Geometry.h"
#include "entities/DrawObject.h"

namespace velmo {

class IQueryBoundaryGraph {
 public:
  virtual ~IQueryBoundaryGraph() = default;
  // The closed boundary around P: its outer loop first, then its islands in
  // their order. False (Loops empty) when no closed boundary holds P.
  virtual bool FindLoops(const TPoint3D& P, std::vector<TPoint3DArray>& Loops) = 0;
};

struct TQueryBoundaryOptions {
  // Only entities whose boxes meet the window (MinX, MinY)-(MaxX, MaxY).
  bool UseWindow = false;
  double GapTolerance = 0.0;
  double MinX = 0.0;
  double MinY = 0.0;
  double MaxX = 0.0;
  double MaxY = 0.0;
  // Text frames count as islands.
  bool TextIslands = true;
};

using TQueryBoundaryFactory = std::function<std::unique_ptr<IQueryBoundaryGraph>(
    const TDrawObjectList& Entities, const TQueryBoundaryOptions& Options)>;

// Set once at start-up by the module that provides boundary detection.
TQueryBoundaryFactory& QueryBoundaryFactory();

// The message of a command that needs the search while it is unset.
inline constexpr const char* BoundaryUnavailableMessage = "Boundary detection is not available here.";

}  // namespace velmo
