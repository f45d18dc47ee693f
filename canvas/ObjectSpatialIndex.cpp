#include "canvas/ObjectSpatialIndex.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>
#include <vector>

#include "core/NumberText.h"
#include "core/ParallelFor.h"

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

// Candidates are read this many candidates ahead of the one being tested,
// and entities this many places ahead of the one a pass over the list reads.
constexpr int kPrefetchDistance = 16;
constexpr std::size_t kReadAhead = 16;

// The cell rectangle of one entity, kept between the passes of a build;
// C0 > C1 marks an entity without bounds.
struct TCellRect {
  std::uint16_t C0, C1, R0, R1;
};

// Extents of items[From .. To): both corners of every non-empty entity box in
// turn, exactly as one pass over the whole list would add them.
TBoundingBox FoldExtents(const std::vector<TDrawObject*>& Items, std::size_t From, std::size_t To) {
  TBoundingBox ext;
  BoxReset(ext);
  for (std::size_t i = From; i < To; ++i) {
    if (i + kReadAhead < To) __builtin_prefetch(&Items[i + kReadAhead]->Bounds);
    const TBoundingBox& b = Items[i]->Bounds;
    if (BoxIsEmpty(b)) continue;
    BoxIncludePoint(ext, TPoint3D{b.MinX, b.MinY, b.MinZ});
    BoxIncludePoint(ext, TPoint3D{b.MaxX, b.MaxY, b.MaxZ});
  }
  return ext;
}

bool HasNaN(const TBoundingBox& B) {
  return std::isnan(B.MinX) || std::isnan(B.MinY) || std::isnan(B.MinZ) || std::isnan(B.MaxX) ||
         std::isnan(B.MaxY) || std::isnan(B.MaxZ);
}

// The extents of all items, computed in chunks on several threads. One pass
// keeps, for every side, the first value in list order that is the extreme
// (of equal values such as -0 and 0 the first stays); the chunks are combined
// in order with the same strict comparisons, so the result is exactly the
// one pass's, down to the sign of a zero. A NaN coordinate sticks in a box
// that starts with it and hides the later values of its chunk, which one
// pass would not hide: then the one pass decides.
TBoundingBox ParallelExtents(const std::vector<TDrawObject*>& Items) {
  const std::size_t n = Items.size();
  constexpr std::size_t kChunk = 8192;
  const int chunks = static_cast<int>((n + kChunk - 1) / kChunk);
  std::vector<TBoundingBox> parts(static_cast<std::size_t>(chunks));
  ParallelFor(0, chunks - 1, [&](int c) {
    const std::size_t from = static_cast<std::size_t>(c) * kChunk;
    parts[static_cast<std::size_t>(c)] = FoldExtents(Items, from, std::min(n, from + kChunk));
  });
  TBoundingBox ext;
  BoxReset(ext);
  bool any = false;
  for (const TBoundingBox& p : parts) {
    if (HasNaN(p)) return FoldExtents(Items, 0, n);
    if (BoxIsEmpty(p)) continue;
    if (!any) {
      ext = p;
      any = true;
      continue;
    }
    if (p.MinX < ext.MinX) ext.MinX = p.MinX;
    if (p.MinY < ext.MinY) ext.MinY = p.MinY;
    if (p.MinZ < ext.MinZ) ext.MinZ = p.MinZ;
    if (p.MaxX > ext.MaxX) ext.MaxX = p.MaxX;
    if (p.MaxY > ext.MaxY) ext.MaxY = p.MaxY;
    if (p.MaxZ > ext.MaxZ) ext.MaxZ = p.MaxZ;
  }
  return ext;
}

// A run of bucket entries of one row of a query's cell range: the entries
// Items[First .. Last), of which those before FirstColumnEnd lie in the
// range's first column. RowNeed is the Firsts bit an entry of this row needs
// to be its entity's first meeting (none in the range's first row).
struct TEntrySpan {
  std::uint32_t First, FirstColumnEnd, Last;
  std::uint8_t RowNeed;
};

inline void PrefetchCandidate(const TDrawObject* E) {
  // Bounds and QueryStamp lie side by side: the two ends cover both.
  __builtin_prefetch(&E->Bounds.MinX, 1);
  __builtin_prefetch(&E->QueryStamp, 1);
}

// Tests the entities first met in the entries of Spans[0 .. Count) and
// appends those that meet Box and do not carry Stamp yet, giving them the
// stamp; every other entry is skipped without reading its entity. Reading an
// entity is a cache miss most of the time (entities lie scattered in
// memory); a second cursor runs a few entries ahead and asks for the bounds
// and stamps there early, so that the misses overlap.
void CollectFirstMeetings(TDrawObject* const* Items, const std::uint8_t* Firsts, const TEntrySpan* Spans,
                          std::size_t Count, const TBoundingBox& Box, std::int32_t Stamp,
                          std::vector<TDrawObject*>& Out) {
  const auto needOf = [](const TEntrySpan& S, std::uint32_t K) {
    return static_cast<std::uint8_t>(S.RowNeed | (K >= S.FirstColumnEnd ? velmo::TSpatialBuckets::kFirstColumn : 0));
  };
  std::size_t aheadSpan = 0;
  std::uint32_t ahead = Count > 0 ? Spans[0].First : 0;
  // The cursor asks for every entry's entity, first meeting or not: an
  // entity met before is in the cache already, and a test of the flags here
  // would be one more branch that no predictor gets right.
  const auto prefetchNext = [&]() {
    if (aheadSpan >= Count) return;
    PrefetchCandidate(Items[ahead]);
    if (++ahead == Spans[aheadSpan].Last && ++aheadSpan < Count) ahead = Spans[aheadSpan].First;
  };
  for (int i = 0; i < kPrefetchDistance; ++i) prefetchNext();
  for (std::size_t i = 0; i < Count; ++i) {
    const TEntrySpan s = Spans[i];
    for (std::uint32_t k = s.First; k < s.Last; ++k) {
      prefetchNext();
      const std::uint8_t need = needOf(s, k);
      if ((Firsts[k] & need) != need) continue;
      TDrawObject* e = Items[k];
      if (BoxesIntersect(e->Bounds, Box) && e->QueryStamp != Stamp) {
        e->QueryStamp = Stamp;
        Out.push_back(e);
      }
    }
  }
}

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
  Buckets.Firsts = {};
  DropGrid();
}

void TObjectSpatialIndex::DropGrid() {
  // The bucket memory is kept for the next build.
  Buckets.Start.clear();
  Buckets.Items.clear();
  Buckets.Firsts.clear();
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

namespace {

// The entities a pass of a build works on: the numbers Index[0 .. Count) in
// increasing order, or all entities 0 .. Count - 1 when Index is nullptr.
struct TEntitySet {
  const std::uint32_t* Index;
  std::size_t Count;
  std::size_t operator[](std::size_t K) const { return Index != nullptr ? Index[K] : K; }
};

// The counting pass of a build for the rows RowFrom .. RowTo - 1: every
// entity of the set adds one to each of its cells in those rows.
void CountRows(const std::vector<TCellRect>& Rects, const TEntitySet& Set, std::int32_t Cols, std::size_t RowFrom,
               std::size_t RowTo, std::uint32_t* Counts) {
  for (std::size_t k = 0; k < Set.Count; ++k) {
    const TCellRect r = Rects[Set[k]];
    if (r.C0 > r.C1) continue;
    const std::size_t r0 = std::max<std::size_t>(r.R0, RowFrom), r1 = std::min<std::size_t>(r.R1 + 1u, RowTo);
    for (std::size_t row = r0; row < r1; ++row) {
      std::uint32_t* counts = Counts + row * static_cast<std::size_t>(Cols);
      for (std::size_t col = r.C0; col <= r.C1; ++col) ++counts[col];
    }
  }
}

// The filling pass for the rows RowFrom .. RowTo - 1, from the last entity of
// the set to the first, each bucket from its end backwards: the ends in Start
// become the starts and every bucket keeps the source order.
void FillRows(const std::vector<TDrawObject*>& Items, const std::vector<TCellRect>& Rects, const TEntitySet& Set,
              std::int32_t Cols, std::size_t RowFrom, std::size_t RowTo, std::uint32_t* Start, TDrawObject** Out,
              std::uint8_t* Firsts) {
  for (std::size_t k = Set.Count; k-- > 0;) {
    const std::size_t i = Set[k];
    const TCellRect r = Rects[i];
    if (r.C0 > r.C1) continue;
    const std::size_t r0 = std::max<std::size_t>(r.R0, RowFrom), r1 = std::min<std::size_t>(r.R1 + 1u, RowTo);
    if (r0 >= r1) continue;
    TDrawObject* e = Items[i];
    for (std::size_t row = r0; row < r1; ++row) {
      std::uint32_t* ends = Start + row * static_cast<std::size_t>(Cols);
      const std::uint8_t rowBit = row == r.R0 ? velmo::TSpatialBuckets::kFirstRow : 0;
      for (std::size_t col = r.C0; col <= r.C1; ++col) {
        const std::uint32_t at = --ends[col];
        Out[at] = e;
        Firsts[at] = rowBit | (col == r.C0 ? velmo::TSpatialBuckets::kFirstColumn : 0);
      }
    }
  }
}

}  // namespace

void TObjectSpatialIndex::Build() {
  try {
    BuildGrid();
  } catch (...) {
    DropGrid();
    throw;
  }
}

void TObjectSpatialIndex::BuildGrid() {
  DropGrid();
  if (Source == nullptr || Source->Empty()) return;
  const std::vector<TDrawObject*>& items = Source->Items();
  const std::size_t n = items.size();
  const bool parallel = n >= velmo::kParallelBuildEntities && ProcessorCount() > 1;

  Extents = parallel ? ParallelExtents(items) : FoldExtents(items, 0, n);
  if (BoxIsEmpty(Extents)) return;

  Cols = velmo::SpatialGridSize(static_cast<std::int64_t>(n));
  Rows = Cols;
  double w = Extents.MaxX - Extents.MinX;
  double h = Extents.MaxY - Extents.MinY;
  if (w < kMinExtent) w = 1.0;
  if (h < kMinExtent) h = 1.0;
  OriginX = Extents.MinX - kMargin * w;
  OriginY = Extents.MinY - kMargin * h;
  CellWidth = (1.0 + 2.0 * kMargin) * w / Cols;
  CellHeight = (1.0 + 2.0 * kMargin) * h / Rows;

  const std::size_t cells = static_cast<std::size_t>(Cols) * static_cast<std::size_t>(Rows);
  const std::size_t rows = static_cast<std::size_t>(Rows);
  const auto rectOf = [&](const TBoundingBox& b) {
    if (BoxIsEmpty(b)) return TCellRect{1, 0, 1, 0};
    return TCellRect{static_cast<std::uint16_t>(CellOf(b.MinX, OriginX, CellWidth, Cols)),
                     static_cast<std::uint16_t>(CellOf(b.MaxX, OriginX, CellWidth, Cols)),
                     static_cast<std::uint16_t>(CellOf(b.MinY, OriginY, CellHeight, Rows)),
                     static_cast<std::uint16_t>(CellOf(b.MaxY, OriginY, CellHeight, Rows))};
  };
  const auto entriesOf = [](const TCellRect& r) {
    return r.C0 > r.C1 ? std::uint64_t{0} : std::uint64_t{r.C1 - r.C0 + 1u} * std::uint64_t{r.R1 - r.R0 + 1u};
  };
  std::vector<TCellRect> rects(n);
  std::vector<std::uint32_t>& start = Buckets.Start;
  start.assign(cells + 1, 0);
  std::uint64_t total = 0;

  // Bucket offsets are 32-bit: more entries than that would not fit in
  // memory anyway.
  const auto checkTotal = [&]() {
    if (total > std::numeric_limits<std::uint32_t>::max()) throw std::bad_alloc();
    Buckets.Items.resize(total);
    Buckets.Firsts.resize(total);
  };
  // Each cell's count becomes the end of its bucket.
  const auto countsToEnds = [&]() {
    for (std::size_t c = 1; c < cells; ++c) start[c] += start[c - 1];
    start[cells] = static_cast<std::uint32_t>(total);
  };

  if (!parallel) {
    for (std::size_t i = 0; i < n; ++i) {
      rects[i] = rectOf(items[i]->Bounds);
      total += entriesOf(rects[i]);
    }
    checkTotal();
    const TEntitySet all{nullptr, n};
    CountRows(rects, all, Cols, 0, rows, start.data());
    countsToEnds();
    FillRows(items, rects, all, Cols, 0, rows, start.data(), Buckets.Items.data(), Buckets.Firsts.data());
    Built = true;
    Pending.Clear();
    return;
  }

  // On several threads the grid's rows are cut into bands, one task per
  // band, so that no two tasks write the same counter or entry. Each band
  // gets the list of the entities that reach into its rows, in source order,
  // sorted out by chunks of entities: first every chunk counts its entities
  // per band, then every chunk writes its entity numbers into its own stretch
  // of each band's list.
  const int bands = static_cast<int>(std::min<std::size_t>(rows, 2u * static_cast<std::size_t>(ProcessorCount())));
  const auto bandFrom = [&](int Band) {
    return rows * static_cast<std::size_t>(Band) / static_cast<std::size_t>(bands);
  };
  std::vector<std::uint16_t> bandOfRow(rows);
  for (int band = 0; band < bands; ++band)
    for (std::size_t row = bandFrom(band); row < bandFrom(band + 1); ++row)
      bandOfRow[row] = static_cast<std::uint16_t>(band);

  constexpr std::size_t kChunk = 8192;
  const int chunks = static_cast<int>((n + kChunk - 1) / kChunk);
  const std::size_t nb = static_cast<std::size_t>(bands);
  // perChunk[c * bands + b]: entities of chunk c reaching into band b; later
  // where chunk c writes its first entity of band b.
  std::vector<std::uint64_t> perChunk(static_cast<std::size_t>(chunks) * nb, 0);
  std::vector<std::uint64_t> chunkEntries(static_cast<std::size_t>(chunks), 0);
  ParallelFor(0, chunks - 1, [&](int c) {
    const std::size_t from = static_cast<std::size_t>(c) * kChunk, to = std::min(n, from + kChunk);
    std::uint64_t* counts = perChunk.data() + static_cast<std::size_t>(c) * nb;
    std::uint64_t entries = 0;
    for (std::size_t i = from; i < to; ++i) {
      if (i + kReadAhead < to) __builtin_prefetch(&items[i + kReadAhead]->Bounds);
      const TCellRect r = rectOf(items[i]->Bounds);
      rects[i] = r;
      if (r.C0 > r.C1) continue;
      entries += entriesOf(r);
      for (std::size_t b = bandOfRow[r.R0]; b <= bandOfRow[r.R1]; ++b) ++counts[b];
    }
    chunkEntries[static_cast<std::size_t>(c)] = entries;
  });
  for (std::uint64_t e : chunkEntries) total += e;
  checkTotal();

  std::vector<std::uint64_t> bandStart(nb + 1, 0);
  {
    std::uint64_t at = 0;
    for (std::size_t b = 0; b < nb; ++b) {
      bandStart[b] = at;
      for (std::size_t c = 0; c < static_cast<std::size_t>(chunks); ++c) {
        const std::uint64_t count = perChunk[c * nb + b];
        perChunk[c * nb + b] = at;
        at += count;
      }
    }
    bandStart[nb] = at;
  }
  std::vector<std::uint32_t> bandEntities(bandStart[nb]);
  ParallelFor(0, chunks - 1, [&](int c) {
    const std::size_t from = static_cast<std::size_t>(c) * kChunk, to = std::min(n, from + kChunk);
    std::uint64_t* at = perChunk.data() + static_cast<std::size_t>(c) * nb;
    for (std::size_t i = from; i < to; ++i) {
      const TCellRect r = rects[i];
      if (r.C0 > r.C1) continue;
      for (std::size_t b = bandOfRow[r.R0]; b <= bandOfRow[r.R1]; ++b)
        bandEntities[at[b]++] = static_cast<std::uint32_t>(i);
    }
  });
  const auto bandSet = [&](int Band) {
    const std::size_t b = static_cast<std::size_t>(Band);
    return TEntitySet{bandEntities.data() + bandStart[b], static_cast<std::size_t>(bandStart[b + 1] - bandStart[b])};
  };

  ParallelFor(0, bands - 1, [&](int band) {
    CountRows(rects, bandSet(band), Cols, bandFrom(band), bandFrom(band + 1), start.data());
  });
  countsToEnds();
  ParallelFor(0, bands - 1, [&](int band) {
    FillRows(items, rects, bandSet(band), Cols, bandFrom(band), bandFrom(band + 1), start.data(),
             Buckets.Items.data(), Buckets.Firsts.data());
  });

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
  TEntrySpan spans[kMaxGridSize];
  std::size_t spanCount = 0;
  std::uint64_t total = 0;
  for (std::int32_t row = r0; row <= r1; ++row) {
    const std::size_t rowCell = static_cast<std::size_t>(row) * static_cast<std::size_t>(Cols);
    const std::uint32_t first = Buckets.Start[rowCell + static_cast<std::size_t>(c0)];
    const std::uint32_t firstColumnEnd = Buckets.Start[rowCell + static_cast<std::size_t>(c0) + 1];
    const std::uint32_t last = Buckets.Start[rowCell + static_cast<std::size_t>(c1) + 1];
    if (first >= last) continue;
    spans[spanCount++] = TEntrySpan{first, firstColumnEnd, last,
                                    row == r0 ? std::uint8_t{0} : velmo::TSpatialBuckets::kFirstRow};
    total += last - first;
  }

  TDrawObject* const* items = Buckets.Items.data();
  const std::uint8_t* firsts = Buckets.Firsts.data();
  std::vector<TDrawObject*>& out = Result.Items();
  const int processors = total >= velmo::kParallelQueryEntries ? ProcessorCount() : 1;
  if (processors <= 1) {
    CollectFirstMeetings(items, firsts, spans, spanCount, Box, stamp, out);
  } else {
    // The entries cut into consecutive pieces of about equal size (a row's
    // span may be cut in two), each collected into its own list; the lists
    // joined in order give the answer of one walk. Each entity is tested and
    // stamped only where it is met first, which lies in exactly one piece.
    const std::uint64_t pieces = std::min<std::uint64_t>(4u * static_cast<std::uint64_t>(processors),
                                                         total / (velmo::kParallelQueryEntries / 8));
    std::vector<std::vector<TEntrySpan>> pieceSpans(pieces);
    {
      std::size_t i = 0;
      std::uint32_t k = spanCount > 0 ? spans[0].First : 0;
      std::uint64_t done = 0;
      for (std::uint64_t p = 0; p < pieces; ++p) {
        const std::uint64_t end = total * (p + 1) / pieces;
        while (done < end && i < spanCount) {
          const std::uint64_t take = std::min<std::uint64_t>(spans[i].Last - k, end - done);
          pieceSpans[p].push_back(TEntrySpan{k, spans[i].FirstColumnEnd, static_cast<std::uint32_t>(k + take),
                                             spans[i].RowNeed});
          k += static_cast<std::uint32_t>(take);
          done += take;
          if (k == spans[i].Last && ++i < spanCount) k = spans[i].First;
        }
      }
    }
    std::vector<std::vector<TDrawObject*>> found(pieces);
    ParallelFor(0, static_cast<int>(pieces) - 1, [&](int p) {
      const auto& ps = pieceSpans[static_cast<std::size_t>(p)];
      CollectFirstMeetings(items, firsts, ps.data(), ps.size(), Box, stamp, found[static_cast<std::size_t>(p)]);
    });
    std::size_t count = out.size();
    for (const auto& f : found) count += f.size();
    out.reserve(count);
    for (const auto& f : found) out.insert(out.end(), f.begin(), f.end());
  }
  for (TDrawObject* e : Pending) report(e);
}
