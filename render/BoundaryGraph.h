// TBoundaryGraph: the closed area around a picked point, found in a planar
// graph of line segments.
//
// The commands that fill or measure the area around a point (HATCH, -HATCH,
// HATCHEDIT, BOUNDARY, AREA) build one graph when they start taking points
// and ask it any number of times. Construction turns the collected segments
// into a planar graph once:
//
//   1. a weld tolerance Eps from the extents of the segments;
//   2. every pair of segments that may touch (found through a uniform grid
//      of at most 1024 x 1024 cells, each pair tested in one cell only) is
//      intersected, and each segment is split at its crossings and at the
//      ends of the collinear segments that overlap it;
//   3. the pieces become edges between welded vertices: ends closer than Eps
//      are one vertex (found in a hash map of rounded coordinates, looking at
//      the 3 x 3 neighbouring cells), a vertex pair has at most one edge (the
//      first one and its source stay);
//   4. with a gap tolerance, each dangling end is bridged to the nearest other
//      vertex within the tolerance by an edge without source;
//   5. dangling chains are pruned away (open chains vanish, loops keep their
//      loop), and the half-edges leaving each vertex are sorted by angle.
//
// A query casts a ray from the point, walks the face on the near side of the
// nearest hit edge whose connected part encloses the point (the outsides of
// other parts, the islands, are clockwise and stepped over), and gives its
// outline, the islands inside it and the entities of the part that bounds it.
//
// Only X and Y are used; every outline point has Z = 0. Half-edge 2m runs
// from EdgeFrom[m] to EdgeTo[m] and 2m+1 back; the twin of h is h xor 1.
// Walking with NextHalfEdge keeps the face on the left: bounded faces come out
// counter-clockwise (positive area), the outside of each connected part
// clockwise.
//
// The vertex map is keyed by the exact pair of rounded coordinates (two
// 64-bit integers), never by the two packed into one 64-bit word: coordinates
// far from the origin round to integers beyond 32 bits, and a packed key
// would shift them out and make distant vertices share a key.
//
// This layer knows no entity classes: the entity side (which entities bound
// an area, how they become segments, the one-call searches) is
// entities/BoundaryDetect.h. Sources are referred to, never owned.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "core/Geometry.h"

class TDrawObject;

// One collected segment and the top-level entity it came from (not owned).
struct TSeg {
  double X1 = 0.0;
  double Y1 = 0.0;
  double X2 = 0.0;
  double Y2 = 0.0;
  TDrawObject* Source = nullptr;
};
using TSegList = std::vector<TSeg>;
// Parameters in (0, 1) at which one segment must be split.
using TSplitList = std::vector<double>;
using TPolygonList = TPoint3DArrayOfArray;

// What segment collection gathers before the graph is built: the segments in
// collection order (which fixes edge numbering and every later tie-break) and
// the frames of the texts met, with the window collection is restricted to.
struct TCollector {
  TSegList Segs;
  TPolygonList TextBoxes;
  bool UseWindow = false;
  double WinMinX = 0.0;
  double WinMinY = 0.0;
  double WinMaxX = 0.0;
  double WinMaxY = 0.0;
  int Count() const { return static_cast<int>(Segs.size()); }
};

// A crossing of the query ray: its distance parameter and edge.
struct THit {
  double T = 0.0;
  std::int32_t Edge = 0;
};

// Which closed loops inside the found boundary are islands: all of them
// (imNormal), those inside no other island (imOuter), none (imIgnore).
enum TIslandMode : std::int32_t { imNormal = 0, imOuter = 1, imIgnore = 2 };

// The answer of a query: the outer outline (counter-clockwise, the first
// point not repeated), the islands (clockwise, or as the text gave them) and
// the entities of the connected part that bounds the area (referred to, in
// edge order, each once).
struct TBoundaryResult {
  bool Found = false;
  TPoint3DArray Outer;
  TPolygonList Islands;
  std::vector<TDrawObject*> Entities;
};

// Appends the segment unless its two ends are exactly equal in X and Y, or
// one of its coordinates is not finite (a corrupt entity bounds nothing).
void AddBoundarySegment(TCollector& Collector, double X1, double Y1, double X2, double Y2, TDrawObject* Source);

// The split parameters of two segments against each other, with the weld
// tolerance Eps: parallel segments further apart than Eps give nothing,
// overlapping collinear ones split at each other's ends; crossing ones
// (within Eps beyond their ends) split where they cross, strictly inside
// (0, 1): crossings at an end are left to welding.
void IntersectSegments(const TSeg& A, const TSeg& B, double Eps, TSplitList& SplitsA, TSplitList& SplitsB);
// The parameters along A of B's two ends, those strictly inside (0, 1).
void AddCollinearSplits(const TSeg& A, const TSeg& B, TSplitList& SplitsA);
// One value more; duplicates stay.
void AppendSplit(TSplitList& Splits, double T);
// Ascending.
void SortSplits(TSplitList& Splits);
// Every point of Inner lies inside Outer (PointInPolygon2D); true for an
// empty Inner.
bool PolygonInsidePolygon(const TPoint3DArray& Inner, const TPoint3DArray& Outer);

class TBoundaryGraph {
 public:
  // Builds the graph over the collected segments; GapTolerance is the
  // largest gap bridged between a dangling end and another vertex (0 or less:
  // none). The collector's text frames move into the graph.
  TBoundaryGraph(TCollector Collected, double GapTolerance);

  // --- The graph (read only after construction) ---------------------------------------------
  std::vector<double> VX;
  std::vector<double> VY;
  std::int32_t VertexCount = 0;
  std::vector<std::int32_t> EdgeFrom;
  std::vector<std::int32_t> EdgeTo;
  std::vector<TDrawObject*> EdgeSource;  // nullptr for an edge that bridges a gap
  std::int32_t EdgeCount = 0;
  // For each half-edge, its index in its origin vertex's adjacency list.
  std::vector<std::int32_t> HalfEdgePos;
  // Per vertex, the root vertex of its connected part.
  std::vector<std::int32_t> Component;
  // Frames of the collected texts.
  TPolygonList TextBoxes;
  double Eps = 1e-9;
  // Per root vertex, the outer outline of its connected part; built on the
  // first query that looks for islands.
  TPolygonList ComponentRings;
  bool RingsReady = false;
  // Text frames inside the found boundary become islands; a caller may clear
  // it before querying (the measuring commands do).
  bool TextIslands = true;

  // The half-edges leaving V, sorted by direction angle (equal angles in edge
  // order).
  std::span<const std::int32_t> Adjacency(std::int32_t V) const;

  // The query; only P.X and P.Y are used. Result is replaced.
  void FindBoundary(TBoundaryResult& Result, const TPoint3D& P, TIslandMode Mode);
  // The outline of the face to the left of half-edge Start and its signed
  // area (positive counter-clockwise). Used, when given, marks every
  // half-edge walked. Stops after 2 EdgeCount + 2 steps whatever happens.
  double TraceFace(std::int32_t Start, TPoint3DArray& Points, std::vector<bool>* Used) const;
  // The half-edge after H around the face on its left: the one just before
  // H's twin in counter-clockwise order at H's target.
  std::int32_t NextHalfEdge(std::int32_t H) const;
  std::int32_t HalfEdgeOrigin(std::int32_t H) const;
  std::int32_t HalfEdgeTarget(std::int32_t H) const;
  // Fills ComponentRings: each connected part's clockwise face of largest
  // magnitude.
  void BuildComponentRings();

 private:
  // CSR layout of the adjacency lists: the half-edges leaving vertex v are
  // AdjList[AdjStart[v] .. AdjStart[v + 1]).
  std::vector<std::int32_t> AdjStart;
  std::vector<std::int32_t> AdjList;
  void Build(TCollector& Collected, double GapTolerance);
  void BuildAdjacency();
};
