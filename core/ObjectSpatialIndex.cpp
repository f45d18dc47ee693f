#include "core/ObjectSpatialIndex.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>

#include "core/NumberText.h"

namespace {

constexpr std::int32_t kMinGridSize = 4;
constexpr std::int32_t kMaxGridSize = 1024;
// More pending entities than this make the grid stale.
constexpr int kMaxPending = 63;
// Extents narrower than this are indexed with a width (or height) of 1.
constexpr double kMinExtent = 1e-10;
// Fraction of the extents added on each side of the grid.
constexpr double kMargin = 0.01;

// The cell of coordinate V: trunc((V - Origin) / Size) kept within
// [0, Count - 1]. A quotient that is not a number (infinite extents) gives
// cell 0, so that a box far outside the grid or a degenerate grid still
// lands in a cell instead of overflowing the conversion.
inline std::int32_t CellOf(double V, double Origin, double Size, std::int32_t Count) {
  const double t = (V - Origin) / Size;
  if (!(t >= 1.0)) return 0;  // below the second cell, or NaN
  if (t >= static_cast<double>(Count - 1)) return Count - 1;
  return static_cast<std::int32_t>(t);  // truncation
}

// Candidates are read this many entries ahead of the one being tested.
constexpr int kPrefetchDistance = 16;

// The entries Items[First .. Last) of a run of buckets.
struct TCandidateSpan {
  std::uint32_t First, Last;
};

// The cell rectangle of one entity, kept between the counting and the filling
// pass of a build; C0 > C1 marks an entity without bounds.
struct TCellRect {
  std::uint16_t C0, C1, R0, R1;
};

}  // namespace

namespace velmo {

std::int32_t SpatialGridSize(std::int64_t EntityCount) {
  const double root = std::sqrt(static_cast<double>(std::max<std::int64_t>(EntityCount, 0)));
  const std::int64_t n = RoundHalfEven(root);
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(n, kMinGridSize, kMaxGridSize));
}

}  // namespace velmo

TObjectSpatialIndex::TObjectSpatialIndex() { BoxReset(Extents); }

TObjectSpatialIndex::~TObjectSpatialIndex() = default;

void TObjectSpatialIndex::SetSource(TDrawObjectList* List) {
  Source = List;
  Built = false;
}

void TObjectSpatialIndex::Invalidate() {
  Built = false;
  Pending.Clear();
}

void TObjectSpatialIndex::NoteChanged(TDrawObject* E) {
  if (E == nullptr || !Built) return;
  if (Pending.IndexOf(E) < 0) Pending.Add(E);
  if (Pending.Count() > kMaxPending) Invalidate();
}

void TObjectSpatialIndex::Clear() {
  FreeBuckets();
  Pending.Clear();
  BoxReset(Extents);
}

void TObjectSpatialIndex::FreeBuckets() {
  // Without buckets there is no grid to query: the next query builds anew.
  Buckets.Start = {};
  Buckets.Items = {};
  DropGrid();
}

void TObjectSpatialIndex::DropGrid() {
  // The bucket memory is kept for the next build.
  Buckets.Start.clear();
  Buckets.Items.clear();
  Cols = 0;
  Rows = 0;
  Built = false;
}

std::span<TDrawObject* const> TObjectSpatialIndex::Bucket(int Col, int Row) const {
  if (Col < 0 || Col >= Cols || Row < 0 || Row >= Rows || Buckets.Start.empty()) return {};
  const std::size_t cell = static_cast<std::size_t>(Row) * static_cast<std::size_t>(Cols) +
                           static_cast<std::size_t>(Col);
  const std::size_t first = Buckets.Start[cell];
  return {Buckets.Items.data() + first, Buckets.Start[cell + 1] - first};
}

void TObjectSpatialIndex::NextStamp() {
  // Counts through the whole 32-bit range; when the count comes round to 0
  // every entity forgets its stamp, so no old stamp can match a new query.
  QueryStamp = static_cast<std::int32_t>(static_cast<std::uint32_t>(QueryStamp) + 1u);
  if (QueryStamp == 0) {
    for (TDrawObject* e : *Source) e->QueryStamp = 0;
    QueryStamp = 1;
  }
}

void TObjectSpatialIndex::Build() {
  DropGrid();
  if (Source == nullptr || Source->Empty()) return;
  const std::vector<TDrawObject*>& items = Source->Items();

  BoxReset(Extents);
  for (const TDrawObject* e : items) {
    const TBoundingBox& b = e->Bounds;
    if (BoxIsEmpty(b)) continue;
    BoxIncludePoint(Extents, TPoint3D{b.MinX, b.MinY, b.MinZ});
    BoxIncludePoint(Extents, TPoint3D{b.MaxX, b.MaxY, b.MaxZ});
  }
  if (BoxIsEmpty(Extents)) return;

  Cols = velmo::SpatialGridSize(static_cast<std::int64_t>(items.size()));
  Rows = Cols;
  double w = Extents.MaxX - Extents.MinX;
  double h = Extents.MaxY - Extents.MinY;
  if (w < kMinExtent) w = 1.0;
  if (h < kMinExtent) h = 1.0;
  OriginX = Extents.MinX - kMargin * w;
  OriginY = Extents.MinY - kMargin * h;
  CellWidth = (1.0 + 2.0 * kMargin) * w / Cols;
  CellHeight = (1.0 + 2.0 * kMargin) * h / Rows;

  // Counting pass: the cell rectangle of every entity and the number of
  // entities each cell receives.
  const std::size_t cells = static_cast<std::size_t>(Cols) * static_cast<std::size_t>(Rows);
  std::vector<std::uint32_t>& start = Buckets.Start;
  start.assign(cells + 1, 0);
  std::vector<TCellRect> rects(items.size());
  std::uint64_t total = 0;
  for (std::size_t i = 0; i < items.size(); ++i) {
    const TBoundingBox& b = items[i]->Bounds;
    if (BoxIsEmpty(b)) {
      rects[i] = TCellRect{1, 0, 1, 0};
      continue;
    }
    const TCellRect r{static_cast<std::uint16_t>(CellOf(b.MinX, OriginX, CellWidth, Cols)),
                      static_cast<std::uint16_t>(CellOf(b.MaxX, OriginX, CellWidth, Cols)),
                      static_cast<std::uint16_t>(CellOf(b.MinY, OriginY, CellHeight, Rows)),
                      static_cast<std::uint16_t>(CellOf(b.MaxY, OriginY, CellHeight, Rows))};
    rects[i] = r;
    total += std::uint64_t{r.C1 - r.C0 + 1u} * std::uint64_t{r.R1 - r.R0 + 1u};
    for (std::size_t row = r.R0; row <= r.R1; ++row) {
      std::uint32_t* counts = start.data() + row * static_cast<std::size_t>(Cols);
      for (std::size_t col = r.C0; col <= r.C1; ++col) ++counts[col];
    }
  }
  // Bucket offsets are 32-bit: more entries than that would not fit in
  // memory anyway.
  if (total > std::numeric_limits<std::uint32_t>::max()) throw std::bad_alloc();
  // Each cell's count becomes the end of its bucket.
  for (std::size_t c = 1; c < cells; ++c) start[c] += start[c - 1];
  start[cells] = static_cast<std::uint32_t>(total);

  // Filling pass from the last entity to the first, each bucket from its end
  // backwards: the ends become the starts and every bucket keeps the source
  // order.
  Buckets.Items.resize(total);
  TDrawObject** out = Buckets.Items.data();
  for (std::size_t i = items.size(); i-- > 0;) {
    const TCellRect r = rects[i];
    if (r.C0 > r.C1) continue;
    TDrawObject* e = items[i];
    for (std::size_t row = r.R0; row <= r.R1; ++row) {
      std::uint32_t* ends = start.data() + row * static_cast<std::size_t>(Cols);
      for (std::size_t col = r.C0; col <= r.C1; ++col) out[--ends[col]] = e;
    }
  }

  Built = true;
  Pending.Clear();
}

void TObjectSpatialIndex::Query(const TBoundingBox& Box, TDrawObjectList& Result) {
  if (Source == nullptr || Source->Empty()) return;
  NextStamp();
  if (!Built) Build();
  const std::int32_t stamp = QueryStamp;

  // The bounds test comes first: it alone decides most candidates, and the
  // stamp is then read only for entities that meet the box.
  auto report = [&](TDrawObject* e) {
    if (BoxesIntersect(e->Bounds, Box) && e->QueryStamp != stamp) {
      e->QueryStamp = stamp;
      Result.Add(e);
    }
  };

  if (!Built) {
    // No entity has bounds: a plain scan.
    for (TDrawObject* e : *Source) report(e);
    return;
  }

  const std::int32_t c0 = CellOf(Box.MinX, OriginX, CellWidth, Cols);
  const std::int32_t c1 = CellOf(Box.MaxX, OriginX, CellWidth, Cols);
  const std::int32_t r0 = CellOf(Box.MinY, OriginY, CellHeight, Rows);
  const std::int32_t r1 = CellOf(Box.MaxY, OriginY, CellHeight, Rows);
  // The buckets of one row's column range lie one after the other, so the
  // candidates are one span of entries per row.
  TCandidateSpan spans[kMaxGridSize];
  int spanCount = 0;
  for (std::int32_t row = r0; row <= r1; ++row) {
    const std::size_t rowCell = static_cast<std::size_t>(row) * static_cast<std::size_t>(Cols);
    const std::uint32_t first = Buckets.Start[rowCell + static_cast<std::size_t>(c0)];
    const std::uint32_t last = Buckets.Start[rowCell + static_cast<std::size_t>(c1) + 1];
    if (first < last) spans[spanCount++] = TCandidateSpan{first, last};
  }

  // Reading a candidate's bounds is a cache miss most of the time (entities
  // lie scattered in memory); a second cursor runs a few candidates ahead and
  // asks for their bounds and stamps early, so the misses overlap.
  TDrawObject* const* all = Buckets.Items.data();
  int aheadSpan = 0;
  std::uint32_t ahead = spanCount > 0 ? spans[0].First : 0;
  auto prefetchNext = [&]() {
    if (aheadSpan >= spanCount) return;
    const TDrawObject* e = all[ahead];
    __builtin_prefetch(&e->Bounds.MinX);
    __builtin_prefetch(&e->Bounds.MaxZ);
    __builtin_prefetch(&e->QueryStamp, 1);
    if (++ahead == spans[aheadSpan].Last && ++aheadSpan < spanCount) ahead = spans[aheadSpan].First;
  };
  for (int i = 0; i < kPrefetchDistance; ++i) prefetchNext();
  for (int s = 0; s < spanCount; ++s)
    for (std::uint32_t k = spans[s].First; k < spans[s].Last; ++k) {
      prefetchNext();
      report(all[k]);
    }
  for (TDrawObject* e : Pending) report(e);
}
