// TObjectSpatialIndex: which entities' bounding boxes meet a given box.
//
// A uniform grid of buckets over the XY extents of the entities' bounding
// boxes, rebuilt lazily on the first query after it was marked stale. Up to
// 63 entities changed since the last build are kept on a side list and found
// there without a rebuild. Each query has a number (stamp); an entity
// remembers the last query that reported it, so an entity found in several
// cells is reported once without sorting or hashing.
//
// The drawing owns one index, points it at its entity list and tells it when
// entities are added, removed (Invalidate) or moved (NoteChanged). Only X and
// Y are bucketed; the test against the query box is three-dimensional.
//
// Every candidate is tested against its bounds as they are now, also in
// buckets that lie wholly inside the query box. Skipping the test there
// would report an entity whose bounds changed without NoteChanged or
// Invalidate at its old place, and it would save little: a reported entity
// gets the query's stamp, which lies beside its bounds, so the entity's
// memory is read either way. What a query does skip is every entry of an
// entity other than the first one it meets (see TSpatialBuckets::Firsts).
//
// GUI thread only: the per-entity stamps make concurrent queries on one
// drawing unsafe. Large builds and queries share their work out to the
// parallel-for pool internally; the workers only read entity bounds, and a
// query's worker writes the stamp of an entity only at the one bucket entry
// where that entity is met first, so no two workers write the same entity
// (an entity list holds each entity once). The answer is the same, in the
// same order, as that of a query on one thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "core/Geometry.h"
#include "entities/DrawObject.h"

namespace velmo {

// Grid columns (and rows) for EntityCount entities: the square root rounded
// to the nearest integer (ties to even), kept within [4, 1024].
std::int32_t SpatialGridSize(std::int64_t EntityCount);

// The grid's buckets in one block: the bucket of cell i holds
// Items[Start[i] .. Start[i + 1]) in source order. Start has one entry more
// than there are cells (none when there is no grid).
//
// Firsts runs beside Items and tells where an entry lies within the cell
// rectangle of its entity: bit kFirstColumn when its cell is the entity's
// leftmost column, bit kFirstRow when it is the entity's bottom row. A query
// meets an entity first in the lowest row and, within it, the leftmost
// column that the entity and the query's cell range share; every other entry
// of that entity is skipped without reading the entity.
struct TSpatialBuckets {
  static constexpr std::uint8_t kFirstColumn = 1;
  static constexpr std::uint8_t kFirstRow = 2;
  std::vector<std::uint32_t> Start;
  std::vector<TDrawObject*> Items;  // not owned
  std::vector<std::uint8_t> Firsts;
};

// From this many bucket entries in its cell range a query tests its
// candidates on several threads, and from this many entities a build runs
// on several threads.
inline constexpr std::uint64_t kParallelQueryEntries = 1u << 15;
inline constexpr std::size_t kParallelBuildEntities = 1u << 15;

}  // namespace velmo

class TObjectSpatialIndex {
 public:
  // No source, empty extents, no grid, not built, stamp 0, nothing pending.
  TObjectSpatialIndex();
  ~TObjectSpatialIndex();
  TObjectSpatialIndex(const TObjectSpatialIndex&) = delete;
  TObjectSpatialIndex& operator=(const TObjectSpatialIndex&) = delete;

  // --- Fields -------------------------------------------------------------------
  TDrawObjectList* Source = nullptr;  // the indexed entities; not owned
  TBoundingBox Extents;               // union of the non-empty entity boxes at the last build
  std::int32_t Cols = 0;              // grid size; 0 when there is no grid
  std::int32_t Rows = 0;
  velmo::TSpatialBuckets Buckets;     // cell (row r, column c) is r * Cols + c
  double CellWidth = 0.0;
  double CellHeight = 0.0;
  double OriginX = 0.0;               // lower-left corner of the grid
  double OriginY = 0.0;
  bool Built = false;                 // the grid matches Source
  TDrawObjectList Pending{false};     // changed since the last build; not owned
  std::int32_t QueryStamp = 0;        // number of the current query

  // --- Operations -----------------------------------------------------------------
  // Stores the list (not owned) and marks the grid stale.
  void SetSource(TDrawObjectList* List);
  // Marks the grid stale and forgets the pending entities; the next query
  // rebuilds.
  void Invalidate();
  // An entity whose bounds changed while the grid is built. Ignored for
  // nullptr or when the grid is not built; otherwise remembered once, and
  // more than 63 remembered entities make the grid stale.
  void NoteChanged(TDrawObject* E);
  // Drops the grid and the pending entities and empties Extents; the source
  // is kept and the next query rebuilds.
  void Clear();
  // Appends to Result every indexed entity whose bounding box meets Box
  // (inclusive, in X, Y and Z), each once: bucket by bucket, rows upwards,
  // columns left to right, entities in bucket order, then the pending
  // entities. Builds the grid first when it is stale. Entities added since
  // the last build are found only after the next one.
  void Query(const TBoundingBox& Box, TDrawObjectList& Result);

  // The entities of the bucket in column Col and row Row; empty outside the
  // grid.
  std::span<TDrawObject* const> Bucket(int Col, int Row) const;

 private:
  // Build leaves no grid when BuildGrid raises (out of memory).
  void Build();
  void BuildGrid();
  void FreeBuckets();
  void DropGrid();
  void NextStamp();
};
