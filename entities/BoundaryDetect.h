// The entity side of boundary detection: which entities bound an area, how
// they become the segments of a TBoundaryGraph (render/BoundaryGraph.h), and
// the one-call searches the commands use.
//
// Collection walks the listed entities in order (that order numbers the
// edges and settles every later tie): an entity on a layer that is off or
// frozen contributes nothing; a curve gives its tessellation as segments,
// closed by a segment from the last point to the first when the curve is
// closed; a text gives its frame, which the query may turn into an island; a
// block reference or multiline is exploded, each part collected under the
// listed entity as its source, up to eight levels deep; a region gives its
// loops; anything else (hatches, dimensions, civil objects) bounds nothing.
//
// Which of these an entity is, is its role. The default role knows the curve
// classes of this folder; texts, block references, multilines and regions
// take their roles here as their classes are built. A caller may pass its own
// role function (the tests do, to stand in for those kinds).
#pragma once

#include <functional>
#include <memory>
#include <span>

#include "core/Geometry.h"
#include "render/BoundaryGraph.h"

class TDrawObject;

namespace velmo {

// How an entity takes part in boundary collection.
enum class TBoundaryRole {
  None,         // bounds nothing
  Curve,        // its tessellation, closed when IsClosedBoundaryCurve
  TextFrame,    // its tessellation is a text frame (a candidate island)
  Expand,       // its exploded parts are collected in its place
  RegionLoops,  // each of its boundary loops (GetBoundaryLoops) as a closed outline
};
using TBoundaryRoleFunc = std::function<TBoundaryRole(TDrawObject& Entity)>;

// The roles of the entity classes that exist: Curve for IsBoundaryCurve,
// None for everything else.
TBoundaryRole DefaultBoundaryRole(TDrawObject& Entity);

// Nesting levels of block references expanded; a reference met deeper
// contributes nothing.
inline constexpr int MaxBoundaryExpandDepth = 8;

// How boundaries become regions. The region entity sets these when it is
// registered; unset, no region is made and the commands make polylines.
struct TRegionHooks {
  // A new region from a closed polyline, circle, rectangle or closed
  // ellipse, with the entity's common properties; nullptr when not possible.
  std::function<std::unique_ptr<TDrawObject>(TDrawObject& Entity)> ConvertToRegion;
  // A new region whose outline follows Loop, with the arcs and curves of the
  // candidate entities refitted along it; Approximated tells that part of it
  // stays as short line segments. nullptr when the loop has fewer than three
  // distinct points.
  std::function<std::unique_ptr<TDrawObject>(const TPoint3DArray& Loop, std::span<TDrawObject* const> Candidates,
                                             bool& Approximated)>
      RegionFromBoundaryLoop;
};
TRegionHooks& RegionHooks();

}  // namespace velmo

// Lines, arcs, circles, ellipses, polylines, rectangles, splines, 2-D solids
// and 3-D polylines.
bool IsBoundaryCurve(const TDrawObject* Entity);
// Circles, rectangles and solids always; full ellipses; polylines and
// splines whose closed flag is set.
bool IsClosedBoundaryCurve(const TDrawObject* Entity);
// An entity that bounds an area by itself and may be taken directly as a
// boundary: a circle, an ellipse (also an elliptical arc), a rectangle, a
// hatch, or a closed polyline. (Regions join with their class.)
bool IsClosedEntity(const TDrawObject* Entity);
// Window use off, or the entity's box meets the collector's window.
bool EntityInWindow(const TCollector& Collector, const TDrawObject* Entity);
// Collects one entity as the segments of Source (the listed entity it
// belongs to) at nesting level Depth.
void CollectBoundaryEntity(TCollector& Collector, TDrawObject* Entity, TDrawObject* Source, int Depth,
                           const velmo::TBoundaryRoleFunc& Role);

// The graph over the listed entities (nullptr entries skipped); with
// UseWindow only those whose box meets the window. Exceptions of an entity's
// tessellation or explode pass to the caller; nothing is left behind.
std::unique_ptr<TBoundaryGraph> CreateBoundaryGraph(std::span<TDrawObject* const> Entities, bool UseWindow,
                                                    double GapTolerance, double WinMinX, double WinMinY,
                                                    double WinMaxX, double WinMaxY,
                                                    const velmo::TBoundaryRoleFunc& Role = velmo::DefaultBoundaryRole);

// The one-call search: a graph over every listed entity (no window) with
// gaps up to Tolerance bridged, one query at Point with IslandMode (0 every
// island, 1 only outermost islands, 2 none), and the graph freed again,
// also when the query raises.
void FindBoundaryAtPoint(TBoundaryResult& Result, const TPoint3D& Point, std::span<TDrawObject* const> Entities,
                         std::int32_t IslandMode, double Tolerance);
