#include "render/BoundaryGraph.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <utility>

#include "core/NumberText.h"
#include "core/PolygonClip.h"

namespace {

// The query ray: the unit vector at 0.0123457 rad, parallel to no
// horizontal or vertical edge.
constexpr double kRayDX = 0.9999237928136973;
constexpr double kRayDY = 0.012345386388053367;
constexpr int kMaxGridCells = 1024;

std::uint64_t MixBits(std::uint64_t X) {
  X ^= X >> 30;
  X *= 0xBF58476D1CE4E5B9ull;
  X ^= X >> 27;
  X *= 0x94D049BB133111EBull;
  X ^= X >> 31;
  return X;
}

std::size_t TableSizeFor(std::size_t Expected) {
  std::size_t n = 1024;
  while (n < Expected * 2) n <<= 1;
  return n;
}

// Rounded vertex coordinates to the vertex made there last. Open
// addressing, linear probing; the key is the exact pair, so no two cells
// ever share a slot's key.
class TVertexMap {
 public:
  explicit TVertexMap(std::size_t Expected) : Slots(TableSizeFor(Expected)) {}

  std::int32_t Find(std::int64_t QX, std::int64_t QY) const {
    const std::size_t mask = Slots.size() - 1;
    for (std::size_t i = Hash(QX, QY) & mask;; i = (i + 1) & mask) {
      const TSlot& s = Slots[i];
      if (s.Value < 0) return -1;
      if (s.QX == QX && s.QY == QY) return s.Value;
    }
  }

  // Enters or replaces the key.
  void Set(std::int64_t QX, std::int64_t QY, std::int32_t Value) {
    if ((Used + 1) * 2 > Slots.size()) Grow();
    const std::size_t mask = Slots.size() - 1;
    for (std::size_t i = Hash(QX, QY) & mask;; i = (i + 1) & mask) {
      TSlot& s = Slots[i];
      if (s.Value < 0) {
        s = TSlot{QX, QY, Value};
        ++Used;
        return;
      }
      if (s.QX == QX && s.QY == QY) {
        s.Value = Value;
        return;
      }
    }
  }

 private:
  struct TSlot {
    std::int64_t QX = 0;
    std::int64_t QY = 0;
    std::int32_t Value = -1;
  };
  std::vector<TSlot> Slots;
  std::size_t Used = 0;

  static std::size_t Hash(std::int64_t QX, std::int64_t QY) {
    return static_cast<std::size_t>(
        MixBits(static_cast<std::uint64_t>(QX) * 0x9E3779B97F4A7C15ull ^ MixBits(static_cast<std::uint64_t>(QY))));
  }

  void Grow() {
    std::vector<TSlot> old = std::move(Slots);
    Slots.assign(old.size() * 2, TSlot{});
    Used = 0;
    for (const TSlot& s : old)
      if (s.Value >= 0) Set(s.QX, s.QY, s.Value);
  }
};

// A vertex pair (smaller index first) to its edge.
class TEdgeMap {
 public:
  explicit TEdgeMap(std::size_t Expected) : Keys(TableSizeFor(Expected), kEmpty), Values(Keys.size(), -1) {}

  static std::uint64_t KeyOf(std::int32_t A, std::int32_t B) {
    const auto lo = static_cast<std::uint64_t>(std::min(A, B));
    const auto hi = static_cast<std::uint64_t>(std::max(A, B));
    return (lo << 32) | hi;
  }

  bool Contains(std::int32_t A, std::int32_t B) const {
    const std::uint64_t key = KeyOf(A, B);
    const std::size_t mask = Keys.size() - 1;
    for (std::size_t i = MixBits(key) & mask;; i = (i + 1) & mask) {
      if (Keys[i] == kEmpty) return false;
      if (Keys[i] == key) return true;
    }
  }

  // False when the pair is there already.
  bool Insert(std::int32_t A, std::int32_t B, std::int32_t Value) {
    if ((Used + 1) * 2 > Keys.size()) Grow();
    return InsertKey(KeyOf(A, B), Value);
  }

 private:
  static constexpr std::uint64_t kEmpty = ~0ull;
  std::vector<std::uint64_t> Keys;
  std::vector<std::int32_t> Values;
  std::size_t Used = 0;

  bool InsertKey(std::uint64_t Key, std::int32_t Value) {
    const std::size_t mask = Keys.size() - 1;
    for (std::size_t i = MixBits(Key) & mask;; i = (i + 1) & mask) {
      if (Keys[i] == Key) return false;
      if (Keys[i] == kEmpty) {
        Keys[i] = Key;
        Values[i] = Value;
        ++Used;
        return true;
      }
    }
  }

  void Grow() {
    std::vector<std::uint64_t> oldKeys = std::move(Keys);
    std::vector<std::int32_t> oldValues = std::move(Values);
    Keys.assign(oldKeys.size() * 2, kEmpty);
    Values.assign(Keys.size(), -1);
    Used = 0;
    for (std::size_t i = 0; i < oldKeys.size(); ++i)
      if (oldKeys[i] != kEmpty) InsertKey(oldKeys[i], oldValues[i]);
  }
};

// The segments' boxes, kept apart for the grid pass.
struct TSegBox {
  double MinX, MinY, MaxX, MaxY;
};

// Compressed lists: the items of list k are Items[Start[k] .. Start[k + 1]).
struct TCompressedLists {
  std::vector<std::size_t> Start;
  std::vector<std::int32_t> Items;
};

}  // namespace

// ===========================================================================
// Collection helpers
// ===========================================================================

void AddBoundarySegment(TCollector& Collector, double X1, double Y1, double X2, double Y2, TDrawObject* Source) {
  if (X1 == X2 && Y1 == Y2) return;
  if (!std::isfinite(X1) || !std::isfinite(Y1) || !std::isfinite(X2) || !std::isfinite(Y2)) return;
  if (Collector.Segs.size() == Collector.Segs.capacity())
    Collector.Segs.reserve(std::max<std::size_t>(Collector.Segs.size() * 2, 1024));
  Collector.Segs.push_back(TSeg{X1, Y1, X2, Y2, Source});
}

void AppendSplit(TSplitList& Splits, double T) { Splits.push_back(T); }

void SortSplits(TSplitList& Splits) { std::sort(Splits.begin(), Splits.end()); }

void AddCollinearSplits(const TSeg& A, const TSeg& B, TSplitList& SplitsA) {
  const double rx = A.X2 - A.X1, ry = A.Y2 - A.Y1;
  const double rr = rx * rx + ry * ry;
  if (rr == 0.0) return;
  const double ends[2][2] = {{B.X1, B.Y1}, {B.X2, B.Y2}};
  for (const auto& e : ends) {
    const double t = ((e[0] - A.X1) * rx + (e[1] - A.Y1) * ry) / rr;
    if (t > 0.0 && t < 1.0) AppendSplit(SplitsA, t);
  }
}

void IntersectSegments(const TSeg& A, const TSeg& B, double Eps, TSplitList& SplitsA, TSplitList& SplitsB) {
  const double rx = A.X2 - A.X1, ry = A.Y2 - A.Y1;
  const double sx = B.X2 - B.X1, sy = B.Y2 - B.Y1;
  const double qx = B.X1 - A.X1, qy = B.Y1 - A.Y1;
  const double li = std::hypot(rx, ry), lj = std::hypot(sx, sy);
  if (li == 0.0 || lj == 0.0) return;
  const double d = rx * sy - ry * sx;
  if (std::fabs(d) <= li * 1e-12 * lj) {
    // Parallel: only collinear overlaps matter.
    if (std::fabs(qx * ry - qy * rx) / li > Eps) return;
    AddCollinearSplits(A, B, SplitsA);
    AddCollinearSplits(B, A, SplitsB);
    return;
  }
  const double t = (qx * sy - qy * sx) / d;
  const double u = (qx * ry - qy * rx) / d;
  if (t < -Eps / li || t > 1.0 + Eps / li || u < -Eps / lj || u > 1.0 + Eps / lj) return;
  if (t > 0.0 && t < 1.0) AppendSplit(SplitsA, t);
  if (u > 0.0 && u < 1.0) AppendSplit(SplitsB, u);
}

bool PolygonInsidePolygon(const TPoint3DArray& Inner, const TPoint3DArray& Outer) {
  for (const TPoint3D& p : Inner)
    if (!PointInPolygon2D(Outer, p.X, p.Y)) return false;
  return true;
}

// ===========================================================================
// Construction
// ===========================================================================

TBoundaryGraph::TBoundaryGraph(TCollector Collected, double GapTolerance) { Build(Collected, GapTolerance); }

void TBoundaryGraph::Build(TCollector& Collected, double GapTolerance) {
  TextBoxes = std::move(Collected.TextBoxes);
  const TSegList& segs = Collected.Segs;
  const std::size_t n = segs.size();
  if (n == 0) {
    Eps = 1e-9;
    BuildAdjacency();
    return;
  }

  // --- Weld tolerance ---------------------------------------------------------------
  double minX = segs[0].X1, maxX = minX, minY = segs[0].Y1, maxY = minY;
  std::vector<TSegBox> boxes(n);
  for (std::size_t i = 0; i < n; ++i) {
    const TSeg& s = segs[i];
    TSegBox& b = boxes[i];
    b.MinX = std::min(s.X1, s.X2);
    b.MaxX = std::max(s.X1, s.X2);
    b.MinY = std::min(s.Y1, s.Y2);
    b.MaxY = std::max(s.Y1, s.Y2);
    minX = std::min(minX, b.MinX);
    maxX = std::max(maxX, b.MaxX);
    minY = std::min(minY, b.MinY);
    maxY = std::max(maxY, b.MaxY);
  }
  {
    const long double w = static_cast<long double>(maxX) - minX, h = static_cast<long double>(maxY) - minY;
    const long double diag = std::sqrt(w * w + h * h);
    // The magnitude term looks at the maximum corner only.
    const long double magnitude = std::max(std::fabs(static_cast<long double>(maxX)), std::fabs(static_cast<long double>(maxY)));
    Eps = static_cast<double>(std::max(magnitude * 1e-12L, diag * 1e-9L));
    if (Eps == 0.0 || !std::isfinite(Eps)) Eps = 1e-9;
  }

  // --- Intersection grid ---------------------------------------------------------------
  const int gridN = static_cast<int>(
      std::clamp<std::int64_t>(velmo::RoundHalfEven(std::sqrt(static_cast<double>(n))), 1, kMaxGridCells));
  const double cellW = std::max((maxX - minX) / gridN, Eps);
  const double cellH = std::max((maxY - minY) / gridN, Eps);
  auto column = [&](double X) {
    const double c = std::trunc((X - minX) / cellW);
    return static_cast<int>(std::clamp(c, 0.0, static_cast<double>(gridN - 1)));
  };
  auto row = [&](double Y) {
    const double r = std::trunc((Y - minY) / cellH);
    return static_cast<int>(std::clamp(r, 0.0, static_cast<double>(gridN - 1)));
  };
  const std::size_t cellCount = static_cast<std::size_t>(gridN) * static_cast<std::size_t>(gridN);
  TCompressedLists cells;
  cells.Start.assign(cellCount + 1, 0);
  for (const TSegBox& b : boxes) {
    const int c0 = column(b.MinX), c1 = column(b.MaxX), r0 = row(b.MinY), r1 = row(b.MaxY);
    for (int r = r0; r <= r1; ++r)
      for (int c = c0; c <= c1; ++c) ++cells.Start[static_cast<std::size_t>(r) * gridN + c + 1];
  }
  for (std::size_t k = 0; k < cellCount; ++k) cells.Start[k + 1] += cells.Start[k];
  cells.Items.resize(cells.Start[cellCount]);
  {
    std::vector<std::size_t> fill(cells.Start.begin(), cells.Start.end() - 1);
    for (std::size_t i = 0; i < n; ++i) {
      const TSegBox& b = boxes[i];
      const int c0 = column(b.MinX), c1 = column(b.MaxX), r0 = row(b.MinY), r1 = row(b.MaxY);
      for (int r = r0; r <= r1; ++r)
        for (int c = c0; c <= c1; ++c)
          cells.Items[fill[static_cast<std::size_t>(r) * gridN + c]++] = static_cast<std::int32_t>(i);
    }
  }

  // Every pair of segments whose boxes touch (within Eps) is tested once: in
  // the cell of the corner where both boxes begin.
  std::vector<std::pair<std::int32_t, double>> splitPairs;
  TSplitList splitsA, splitsB;
  for (std::size_t cell = 0; cell < cellCount; ++cell) {
    const std::size_t first = cells.Start[cell], last = cells.Start[cell + 1];
    for (std::size_t k = first; k < last; ++k) {
      const std::int32_t i = cells.Items[k];
      const TSegBox& bi = boxes[static_cast<std::size_t>(i)];
      for (std::size_t l = k + 1; l < last; ++l) {
        const std::int32_t j = cells.Items[l];
        const TSegBox& bj = boxes[static_cast<std::size_t>(j)];
        const double loX = std::max(bi.MinX, bj.MinX), loY = std::max(bi.MinY, bj.MinY);
        if (std::min(bi.MaxX, bj.MaxX) + Eps < loX || std::min(bi.MaxY, bj.MaxY) + Eps < loY) continue;
        if (static_cast<std::size_t>(row(loY)) * gridN + column(loX) != cell) continue;
        splitsA.clear();
        splitsB.clear();
        IntersectSegments(segs[static_cast<std::size_t>(i)], segs[static_cast<std::size_t>(j)], Eps, splitsA,
                          splitsB);
        for (double t : splitsA) splitPairs.emplace_back(i, t);
        for (double t : splitsB) splitPairs.emplace_back(j, t);
      }
    }
  }
  cells = TCompressedLists{};
  // The splits of each segment, in the order found.
  std::vector<std::size_t> splitStart(n + 1, 0);
  for (const auto& sp : splitPairs) ++splitStart[static_cast<std::size_t>(sp.first) + 1];
  for (std::size_t k = 0; k < n; ++k) splitStart[k + 1] += splitStart[k];
  std::vector<double> splitValues(splitPairs.size());
  {
    std::vector<std::size_t> fill(splitStart.begin(), splitStart.end() - 1);
    for (const auto& sp : splitPairs) splitValues[fill[static_cast<std::size_t>(sp.first)]++] = sp.second;
  }
  splitPairs = {};

  // --- Vertices and edges ---------------------------------------------------------------
  TVertexMap vertexMap(n * 2);
  TEdgeMap edgeMap(n * 2);
  VX.reserve(n * 2);
  VY.reserve(n * 2);
  EdgeFrom.reserve(n * 2);
  EdgeTo.reserve(n * 2);
  EdgeSource.reserve(n * 2);
  auto vertexAt = [&](double X, double Y) -> std::int32_t {
    const std::int64_t qx = velmo::RoundHalfEven(X / Eps), qy = velmo::RoundHalfEven(Y / Eps);
    for (int di = -1; di <= 1; ++di)
      for (int dj = -1; dj <= 1; ++dj) {
        const std::int32_t v = vertexMap.Find(qx + di, qy + dj);
        if (v >= 0 && std::fabs(VX[static_cast<std::size_t>(v)] - X) <= Eps &&
            std::fabs(VY[static_cast<std::size_t>(v)] - Y) <= Eps)
          return v;
      }
    const auto v = static_cast<std::int32_t>(VX.size());
    VX.push_back(X);
    VY.push_back(Y);
    vertexMap.Set(qx, qy, v);
    return v;
  };
  auto addGraphEdge = [&](std::int32_t A, std::int32_t B, TDrawObject* Source) {
    if (A == B) return;
    if (!edgeMap.Insert(A, B, static_cast<std::int32_t>(EdgeFrom.size()))) return;
    EdgeFrom.push_back(A);
    EdgeTo.push_back(B);
    EdgeSource.push_back(Source);
  };
  for (std::size_t i = 0; i < n; ++i) {
    const TSeg& s = segs[i];
    TSplitList splits(splitValues.begin() + static_cast<std::ptrdiff_t>(splitStart[i]),
                      splitValues.begin() + static_cast<std::ptrdiff_t>(splitStart[i + 1]));
    SortSplits(splits);
    std::int32_t v = vertexAt(s.X1, s.Y1);
    for (double t : splits) {
      const std::int32_t w = vertexAt(s.X1 + t * (s.X2 - s.X1), s.Y1 + t * (s.Y2 - s.Y1));
      addGraphEdge(v, w, s.Source);
      v = w;
    }
    addGraphEdge(v, vertexAt(s.X2, s.Y2), s.Source);
  }
  VertexCount = static_cast<std::int32_t>(VX.size());
  EdgeCount = static_cast<std::int32_t>(EdgeFrom.size());

  // --- Gap bridging ---------------------------------------------------------------------
  std::vector<std::int32_t> degree(static_cast<std::size_t>(VertexCount), 0);
  auto countDegrees = [&]() {
    std::fill(degree.begin(), degree.end(), 0);
    for (std::int32_t m = 0; m < EdgeCount; ++m) {
      ++degree[static_cast<std::size_t>(EdgeFrom[static_cast<std::size_t>(m)])];
      ++degree[static_cast<std::size_t>(EdgeTo[static_cast<std::size_t>(m)])];
    }
  };
  if (GapTolerance > 0.0) {
    countDegrees();
    std::vector<std::int32_t> order(static_cast<std::size_t>(VertexCount));
    std::iota(order.begin(), order.end(), 0);
    // By X; equal X by index, so that ties always resolve the same way.
    std::sort(order.begin(), order.end(), [&](std::int32_t A, std::int32_t B) {
      const double xa = VX[static_cast<std::size_t>(A)], xb = VX[static_cast<std::size_t>(B)];
      return xa < xb || (xa == xb && A < B);
    });
    std::vector<double> sortedX(order.size());
    for (std::size_t k = 0; k < order.size(); ++k) sortedX[k] = VX[static_cast<std::size_t>(order[k])];
    for (std::int32_t i = 0; i < VertexCount; ++i) {
      if (degree[static_cast<std::size_t>(i)] != 1) continue;
      const double xi = VX[static_cast<std::size_t>(i)], yi = VY[static_cast<std::size_t>(i)];
      double best = GapTolerance;
      std::int32_t k = -1;
      const double limit = xi - GapTolerance;
      std::size_t lo = 0, hi = sortedX.size();
      while (lo < hi) {
        const std::size_t mid = (lo + hi) / 2;
        if (sortedX[mid] < limit)
          lo = mid + 1;
        else
          hi = mid;
      }
      for (std::size_t pos = lo; pos < sortedX.size() && sortedX[pos] <= xi + GapTolerance; ++pos) {
        const std::int32_t l = order[pos];
        if (l == i) continue;
        const double dy = VY[static_cast<std::size_t>(l)] - yi;
        if (std::fabs(dy) > best) continue;
        const double d = std::hypot(VX[static_cast<std::size_t>(l)] - xi, dy);
        if (d > best) continue;
        if (edgeMap.Contains(i, l)) continue;
        best = d;
        k = l;
      }
      if (k >= 0) {
        addGraphEdge(i, k, nullptr);
        EdgeCount = static_cast<std::int32_t>(EdgeFrom.size());
        ++degree[static_cast<std::size_t>(i)];
        ++degree[static_cast<std::size_t>(k)];
      }
    }
  }

  // --- Pruning --------------------------------------------------------------------------
  countDegrees();
  {
    TCompressedLists incident;
    incident.Start.assign(static_cast<std::size_t>(VertexCount) + 1, 0);
    for (std::int32_t m = 0; m < EdgeCount; ++m) {
      ++incident.Start[static_cast<std::size_t>(EdgeFrom[static_cast<std::size_t>(m)]) + 1];
      ++incident.Start[static_cast<std::size_t>(EdgeTo[static_cast<std::size_t>(m)]) + 1];
    }
    for (std::size_t v = 0; v < static_cast<std::size_t>(VertexCount); ++v)
      incident.Start[v + 1] += incident.Start[v];
    incident.Items.resize(incident.Start.back());
    std::vector<std::size_t> fill(incident.Start.begin(), incident.Start.end() - 1);
    for (std::int32_t m = 0; m < EdgeCount; ++m) {
      incident.Items[fill[static_cast<std::size_t>(EdgeFrom[static_cast<std::size_t>(m)])]++] = m;
      incident.Items[fill[static_cast<std::size_t>(EdgeTo[static_cast<std::size_t>(m)])]++] = m;
    }
    std::vector<char> alive(static_cast<std::size_t>(EdgeCount), 1);
    std::vector<std::int32_t> queue;
    for (std::int32_t v = 0; v < VertexCount; ++v)
      if (degree[static_cast<std::size_t>(v)] == 1) queue.push_back(v);
    for (std::size_t head = 0; head < queue.size(); ++head) {
      const std::int32_t v = queue[head];
      if (degree[static_cast<std::size_t>(v)] != 1) continue;
      for (std::size_t k = incident.Start[static_cast<std::size_t>(v)]; k < incident.Start[static_cast<std::size_t>(v) + 1];
           ++k) {
        const std::int32_t m = incident.Items[k];
        if (!alive[static_cast<std::size_t>(m)]) continue;
        alive[static_cast<std::size_t>(m)] = 0;
        const std::int32_t a = EdgeFrom[static_cast<std::size_t>(m)], b = EdgeTo[static_cast<std::size_t>(m)];
        --degree[static_cast<std::size_t>(a)];
        --degree[static_cast<std::size_t>(b)];
        const std::int32_t other = a == v ? b : a;
        if (degree[static_cast<std::size_t>(other)] == 1) queue.push_back(other);
        break;
      }
    }
    std::int32_t kept = 0;
    for (std::int32_t m = 0; m < EdgeCount; ++m) {
      if (!alive[static_cast<std::size_t>(m)]) continue;
      EdgeFrom[static_cast<std::size_t>(kept)] = EdgeFrom[static_cast<std::size_t>(m)];
      EdgeTo[static_cast<std::size_t>(kept)] = EdgeTo[static_cast<std::size_t>(m)];
      EdgeSource[static_cast<std::size_t>(kept)] = EdgeSource[static_cast<std::size_t>(m)];
      ++kept;
    }
    EdgeCount = kept;
    EdgeFrom.resize(static_cast<std::size_t>(kept));
    EdgeTo.resize(static_cast<std::size_t>(kept));
    EdgeSource.resize(static_cast<std::size_t>(kept));
  }

  BuildAdjacency();
}

void TBoundaryGraph::BuildAdjacency() {
  const auto nv = static_cast<std::size_t>(VertexCount);
  const auto ne = static_cast<std::size_t>(EdgeCount);
  AdjStart.assign(nv + 1, 0);
  for (std::size_t m = 0; m < ne; ++m) {
    ++AdjStart[static_cast<std::size_t>(EdgeFrom[m]) + 1];
    ++AdjStart[static_cast<std::size_t>(EdgeTo[m]) + 1];
  }
  for (std::size_t v = 0; v < nv; ++v) AdjStart[v + 1] += AdjStart[v];
  AdjList.resize(2 * ne);
  {
    std::vector<std::int32_t> fill(AdjStart.begin(), AdjStart.end() - 1);
    for (std::size_t m = 0; m < ne; ++m) {
      AdjList[static_cast<std::size_t>(fill[static_cast<std::size_t>(EdgeFrom[m])]++)] = static_cast<std::int32_t>(2 * m);
      AdjList[static_cast<std::size_t>(fill[static_cast<std::size_t>(EdgeTo[m])]++)] = static_cast<std::int32_t>(2 * m + 1);
    }
  }

  // Connected parts by union-find with path halving.
  Component.resize(nv);
  std::iota(Component.begin(), Component.end(), 0);
  auto findRoot = [this](std::int32_t X) {
    while (Component[static_cast<std::size_t>(X)] != X) {
      Component[static_cast<std::size_t>(X)] = Component[static_cast<std::size_t>(Component[static_cast<std::size_t>(X)])];
      X = Component[static_cast<std::size_t>(X)];
    }
    return X;
  };
  for (std::size_t m = 0; m < ne; ++m) {
    const std::int32_t a = findRoot(EdgeFrom[m]), b = findRoot(EdgeTo[m]);
    if (a != b) Component[static_cast<std::size_t>(a)] = b;
  }
  for (std::size_t v = 0; v < nv; ++v) Component[v] = findRoot(static_cast<std::int32_t>(v));

  // The half-edges around each vertex by direction, equal angles in edge
  // order.
  HalfEdgePos.assign(2 * ne, 0);
  std::vector<std::pair<double, std::int32_t>> around;
  for (std::size_t v = 0; v < nv; ++v) {
    const std::int32_t first = AdjStart[v], last = AdjStart[v + 1];
    if (first == last) continue;
    around.clear();
    for (std::int32_t k = first; k < last; ++k) {
      const std::int32_t h = AdjList[static_cast<std::size_t>(k)];
      const auto t = static_cast<std::size_t>(HalfEdgeTarget(h));
      around.emplace_back(std::atan2(VY[t] - VY[v], VX[t] - VX[v]), h);
    }
    std::stable_sort(around.begin(), around.end(),
                     [](const auto& A, const auto& B) { return A.first < B.first; });
    for (std::size_t k = 0; k < around.size(); ++k) {
      AdjList[static_cast<std::size_t>(first) + k] = around[k].second;
      HalfEdgePos[static_cast<std::size_t>(around[k].second)] = static_cast<std::int32_t>(k);
    }
  }
}

// ===========================================================================
// Faces and queries
// ===========================================================================

std::span<const std::int32_t> TBoundaryGraph::Adjacency(std::int32_t V) const {
  if (V < 0 || V >= VertexCount) return {};
  const auto first = static_cast<std::size_t>(AdjStart[static_cast<std::size_t>(V)]);
  const auto last = static_cast<std::size_t>(AdjStart[static_cast<std::size_t>(V) + 1]);
  return std::span<const std::int32_t>(AdjList.data() + first, last - first);
}

std::int32_t TBoundaryGraph::HalfEdgeOrigin(std::int32_t H) const {
  const auto m = static_cast<std::size_t>(H / 2);
  return (H & 1) != 0 ? EdgeTo[m] : EdgeFrom[m];
}

std::int32_t TBoundaryGraph::HalfEdgeTarget(std::int32_t H) const {
  const auto m = static_cast<std::size_t>(H / 2);
  return (H & 1) != 0 ? EdgeFrom[m] : EdgeTo[m];
}

std::int32_t TBoundaryGraph::NextHalfEdge(std::int32_t H) const {
  const std::span<const std::int32_t> around = Adjacency(HalfEdgeTarget(H));
  const auto count = static_cast<std::int32_t>(around.size());
  const std::int32_t twinPos = HalfEdgePos[static_cast<std::size_t>(H ^ 1)];
  return around[static_cast<std::size_t>((twinPos + count - 1) % count)];
}

double TBoundaryGraph::TraceFace(std::int32_t Start, TPoint3DArray& Points, std::vector<bool>* Used) const {
  Points.clear();
  Points.reserve(64);
  double sum = 0.0;
  const std::int64_t maxSteps = 2 * static_cast<std::int64_t>(EdgeCount) + 2;
  std::int32_t h = Start;
  std::int64_t steps = 0;
  // The area is summed relative to the first vertex: the same value, without
  // the cancellation that products of coordinates far from the origin bring.
  const auto first = static_cast<std::size_t>(HalfEdgeOrigin(Start));
  const double x0 = VX[first], y0 = VY[first];
  do {
    if (Used != nullptr) (*Used)[static_cast<std::size_t>(h)] = true;
    const auto o = static_cast<std::size_t>(HalfEdgeOrigin(h)), t = static_cast<std::size_t>(HalfEdgeTarget(h));
    Points.push_back(TPoint3D{VX[o], VY[o], 0.0});
    sum += (VX[o] - x0) * (VY[t] - y0) - (VX[t] - x0) * (VY[o] - y0);
    h = NextHalfEdge(h);
    ++steps;
  } while (h != Start && steps <= maxSteps);
  return sum * 0.5;
}

void TBoundaryGraph::BuildComponentRings() {
  RingsReady = true;
  ComponentRings.assign(static_cast<std::size_t>(VertexCount), TPoint3DArray{});
  std::vector<bool> used(2 * static_cast<std::size_t>(EdgeCount), false);
  std::vector<double> least(static_cast<std::size_t>(VertexCount), 0.0);
  TPoint3DArray pts;
  for (std::int32_t h = 0; h < 2 * EdgeCount; ++h) {
    if (used[static_cast<std::size_t>(h)]) continue;
    const double area = TraceFace(h, pts, &used);
    const auto r = static_cast<std::size_t>(Component[static_cast<std::size_t>(HalfEdgeOrigin(h))]);
    if (area < least[r]) {
      least[r] = area;
      ComponentRings[r] = pts;
    }
  }
}

void TBoundaryGraph::FindBoundary(TBoundaryResult& Result, const TPoint3D& P, TIslandMode Mode) {
  Result.Found = false;
  Result.Outer.clear();
  Result.Islands.clear();
  Result.Entities.clear();
  if (EdgeCount == 0) return;

  // Every edge the ray crosses, nearest first.
  std::vector<THit> hits;
  hits.reserve(64);
  for (std::int32_t j = 0; j < EdgeCount; ++j) {
    const auto a = static_cast<std::size_t>(EdgeFrom[static_cast<std::size_t>(j)]);
    const auto b = static_cast<std::size_t>(EdgeTo[static_cast<std::size_t>(j)]);
    const double ex = VX[b] - VX[a], ey = VY[b] - VY[a];
    const double den = kRayDX * ey - kRayDY * ex;
    if (std::fabs(den) < 1e-15) continue;
    const double wx = VX[a] - P.X, wy = VY[a] - P.Y;
    const double t = (wx * ey - wy * ex) / den;
    const double u = (wx * kRayDY - wy * kRayDX) / den;
    if (t > 0.0 && u >= 0.0 && u <= 1.0) hits.push_back(THit{t, j});
  }
  std::stable_sort(hits.begin(), hits.end(), [](const THit& A, const THit& B) { return A.T < B.T; });

  // The first connected part whose face on P's side encloses P; the others
  // (islands, seen from outside: clockwise) are passed by whole.
  std::vector<bool> visited(static_cast<std::size_t>(VertexCount), false);
  std::int32_t chosen = -1;
  TPoint3DArray pts;
  for (const THit& hit : hits) {
    const auto a = static_cast<std::size_t>(EdgeFrom[static_cast<std::size_t>(hit.Edge)]);
    const auto b = static_cast<std::size_t>(EdgeTo[static_cast<std::size_t>(hit.Edge)]);
    const std::int32_t root = Component[a];
    if (visited[static_cast<std::size_t>(root)]) continue;
    const double ex = VX[b] - VX[a], ey = VY[b] - VY[a];
    const double s = ex * (P.Y - VY[a]) - ey * (P.X - VX[a]);
    const std::int32_t start = s > 0.0 ? 2 * hit.Edge : 2 * hit.Edge + 1;
    const double area = TraceFace(start, pts, nullptr);
    if (area > 0.0 && PointInPolygon2D(pts, P.X, P.Y)) {
      Result.Found = true;
      Result.Outer = pts;
      chosen = root;
      break;
    }
    visited[static_cast<std::size_t>(root)] = true;
  }
  if (!Result.Found) return;

  // The entities of the whole connected part.
  for (std::int32_t m = 0; m < EdgeCount; ++m) {
    TDrawObject* src = EdgeSource[static_cast<std::size_t>(m)];
    if (src == nullptr || Component[static_cast<std::size_t>(EdgeFrom[static_cast<std::size_t>(m)])] != chosen)
      continue;
    if (std::find(Result.Entities.begin(), Result.Entities.end(), src) == Result.Entities.end())
      Result.Entities.push_back(src);
  }
  if (Mode == imIgnore) return;

  if (!RingsReady) BuildComponentRings();
  std::vector<std::int32_t> islands;
  for (std::int32_t r = 0; r < VertexCount; ++r) {
    if (Component[static_cast<std::size_t>(r)] != r || r == chosen) continue;
    if (ComponentRings[static_cast<std::size_t>(r)].size() < 3) continue;
    if (PointInPolygon2D(Result.Outer, VX[static_cast<std::size_t>(r)], VY[static_cast<std::size_t>(r)]))
      islands.push_back(r);
  }
  auto insideAnotherIsland = [&](double X, double Y, std::int32_t Self) {
    for (std::int32_t other : islands)
      if (other != Self && PointInPolygon2D(ComponentRings[static_cast<std::size_t>(other)], X, Y)) return true;
    return false;
  };
  for (std::int32_t r : islands) {
    if (Mode == imOuter && insideAnotherIsland(VX[static_cast<std::size_t>(r)], VY[static_cast<std::size_t>(r)], r))
      continue;
    Result.Islands.push_back(ComponentRings[static_cast<std::size_t>(r)]);
  }
  if (!TextIslands) return;
  for (const TPoint3DArray& frame : TextBoxes) {
    if (frame.empty() || !PolygonInsidePolygon(frame, Result.Outer)) continue;
    if (Mode == imOuter && insideAnotherIsland(frame[0].X, frame[0].Y, -1)) continue;
    Result.Islands.push_back(frame);
  }
}
