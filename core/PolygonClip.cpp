#include "core/PolygonClip.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

TPoint3D Flat(const TPoint3D& P) { return TPoint3D{P.X, P.Y, 0.0}; }

double Cross2(double AX, double AY, double BX, double BY) { return AX * BY - AY * BX; }

// --- Growable pair of double arrays (the clipping passes) ------------------------------

struct TXYArr {
  std::vector<double> X, Y;
  int Count = 0;
  void Add(double AX, double AY) {
    if (Count == static_cast<int>(X.size())) {
      X.resize(X.size() + 64);
      Y.resize(Y.size() + 64);
    }
    X[static_cast<std::size_t>(Count)] = AX;
    Y[static_cast<std::size_t>(Count)] = AY;
    ++Count;
  }
};

// One Sutherland-Hodgman pass. Inside(x, y) tells the kept side; Cut(c, n)
// the crossing of the boundary on the edge c -> n.
template <class TInside, class TCut>
TXYArr ClipPass(const TXYArr& In, TInside Inside, TCut Cut) {
  TXYArr out;
  for (int i = 0; i < In.Count; ++i) {
    const std::size_t c = static_cast<std::size_t>(i);
    const std::size_t n = static_cast<std::size_t>((i + 1) % In.Count);
    const bool cin = Inside(In.X[c], In.Y[c]);
    const bool nin = Inside(In.X[n], In.Y[n]);
    if (!cin && nin) {
      double x, y;
      Cut(In.X[c], In.Y[c], In.X[n], In.Y[n], x, y);
      out.Add(x, y);
      out.Add(In.X[n], In.Y[n]);
    } else if (cin && nin) {
      out.Add(In.X[n], In.Y[n]);
    } else if (cin && !nin) {
      double x, y;
      Cut(In.X[c], In.Y[c], In.X[n], In.Y[n], x, y);
      out.Add(x, y);
    }
  }
  return out;
}

}  // namespace

// ===========================================================================
// Point in polygon, areas
// ===========================================================================

bool PointInPolygon2D(const TPoint3DArray& Poly, double X, double Y) {
  if (Poly.empty()) return false;
  int winding = 0;
  const std::size_t n = Poly.size();
  for (std::size_t i = 0; i < n; ++i) {
    const TPoint3D& p = Poly[i];
    const TPoint3D& q = Poly[(i + 1) % n];
    const double isLeft = (q.X - p.X) * (Y - p.Y) - (X - p.X) * (q.Y - p.Y);
    if (p.Y <= Y) {
      if (q.Y > Y && isLeft > 0.0) ++winding;
    } else if (q.Y <= Y && isLeft < 0.0) {
      --winding;
    }
  }
  return winding != 0;
}

double PolygonSignedArea2D(const TPoint3DArray& Poly) {
  const std::size_t n = Poly.size();
  double sum = 0.0;
  for (std::size_t i = 0; i < n; ++i) {
    const TPoint3D& p = Poly[i];
    const TPoint3D& q = Poly[(i + 1) % n];
    sum += p.X * q.Y - q.X * p.Y;
  }
  return sum * 0.5;
}

double PolygonArea2D(const TPoint3DArray& Poly) {
  if (Poly.size() < 3) return 0.0;
  return std::fabs(PolygonSignedArea2D(Poly));
}

// ===========================================================================
// Rectangle clipping
// ===========================================================================

void ClipPolygonToRect(TPoint3DArray& Result, const TPoint3DArray& Poly, double MinX, double MaxX, double MinY,
                       double MaxY) {
  Result.clear();
  if (Poly.size() < 3) return;
  TXYArr a;
  for (const TPoint3D& p : Poly) a.Add(p.X, p.Y);
  const auto cutX = [](double Bound) {
    return [Bound](double X1, double Y1, double X2, double Y2, double& X, double& Y) {
      const double t = (Bound - X1) / (X2 - X1);
      X = Bound;
      Y = Y1 + t * (Y2 - Y1);
    };
  };
  const auto cutY = [](double Bound) {
    return [Bound](double X1, double Y1, double X2, double Y2, double& X, double& Y) {
      const double t = (Bound - Y1) / (Y2 - Y1);
      X = X1 + t * (X2 - X1);
      Y = Bound;
    };
  };
  a = ClipPass(a, [&](double X, double) { return X >= MinX; }, cutX(MinX));
  a = ClipPass(a, [&](double X, double) { return X <= MaxX; }, cutX(MaxX));
  a = ClipPass(a, [&](double, double Y) { return Y >= MinY; }, cutY(MinY));
  a = ClipPass(a, [&](double, double Y) { return Y <= MaxY; }, cutY(MaxY));
  if (a.Count <= 2) return;
  Result.reserve(static_cast<std::size_t>(a.Count));
  for (int i = 0; i < a.Count; ++i)
    Result.push_back(TPoint3D{a.X[static_cast<std::size_t>(i)], a.Y[static_cast<std::size_t>(i)], 0.0});
}

// ===========================================================================
// Weighted winding faces
// ===========================================================================

namespace {

struct TWREdge {
  TPoint3D P0, P1;
  int Loop = 0;
};

struct TWRSeg {
  std::int32_t From = 0;
  std::int32_t To = 0;
  bool Used = false;
};

using TWRParams = std::vector<double>;

// Winding numbers of one loop, with its edges bucketed into horizontal
// bands so that a query reads only the edges whose Y range can hold it.
class TLoopWinding {
 public:
  TLoopWinding(const TPoint3DArray& Loop, int Weight) : loop_(Loop), weight_(Weight) {
    BoxReset(box_);
    for (const TPoint3D& p : Loop) BoxIncludePoint(box_, p);
    const std::size_t n = Loop.size();
    bands_ = std::max<std::size_t>(1, std::min<std::size_t>(n, 8192));
    height_ = (box_.MaxY - box_.MinY) / static_cast<double>(bands_);
    start_.assign(bands_ + 1, 0);
    if (!(height_ > 0.0)) {
      bands_ = 1;
      height_ = 0.0;
      start_.assign(2, 0);
    }
    // Two passes: count, then place.
    std::vector<std::uint32_t> fill(bands_, 0);
    for (int pass = 0; pass < 2; ++pass) {
      for (std::size_t i = 0; i < n; ++i) {
        const double y0 = Loop[i].Y, y1 = Loop[(i + 1) % n].Y;
        const std::size_t b0 = Band(std::min(y0, y1)), b1 = Band(std::max(y0, y1));
        for (std::size_t b = b0; b <= b1; ++b) {
          if (pass == 0)
            ++start_[b + 1];
          else
            edges_[start_[b] + fill[b]++] = static_cast<std::uint32_t>(i);
        }
      }
      if (pass == 0) {
        for (std::size_t b = 0; b < bands_; ++b) start_[b + 1] += start_[b];
        edges_.resize(start_[bands_]);
      }
    }
  }

  int Weight() const { return weight_; }

  bool Inside(double X, double Y) const {
    if (X < box_.MinX || X > box_.MaxX || Y < box_.MinY || Y > box_.MaxY) return false;
    const std::size_t b = Band(Y);
    const std::size_t n = loop_.size();
    int winding = 0;
    for (std::uint32_t k = start_[b]; k < start_[b + 1]; ++k) {
      const std::size_t i = edges_[k];
      const TPoint3D& p = loop_[i];
      const TPoint3D& q = loop_[(i + 1) % n];
      const double isLeft = (q.X - p.X) * (Y - p.Y) - (X - p.X) * (q.Y - p.Y);
      if (p.Y <= Y) {
        if (q.Y > Y && isLeft > 0.0) ++winding;
      } else if (q.Y <= Y && isLeft < 0.0) {
        --winding;
      }
    }
    return winding != 0;
  }

 private:
  std::size_t Band(double Y) const {
    if (!(height_ > 0.0)) return 0;
    const double f = (Y - box_.MinY) / height_;
    if (!(f > 0.0)) return 0;
    const std::size_t b = static_cast<std::size_t>(f);
    return b >= bands_ ? bands_ - 1 : b;
  }

  const TPoint3DArray& loop_;
  int weight_;
  TBoundingBox box_;
  std::size_t bands_ = 1;
  double height_ = 0.0;
  std::vector<std::uint32_t> start_;
  std::vector<std::uint32_t> edges_;
};

// The vertices of the decomposition: a point within AbsTol in X and Y of an
// existing vertex is that vertex (the first one made). A hash over cells of
// AbsTol finds the candidates.
class TVertexTable {
 public:
  TVertexTable(double MinX, double MinY, double Tol, std::size_t Expected)
      : minX_(MinX), minY_(MinY), tol_(Tol), cell_(4.0 * Tol) {
    Points.reserve(Expected);
    cells_.reserve(Expected);
  }

  std::int32_t FindOrAddVertex(const TPoint3D& P) {
    // Cells are four tolerances wide: a point looks into a neighbouring cell
    // only when it lies within a tolerance of that side.
    const double fx = (P.X - minX_) / cell_, fy = (P.Y - minY_) / cell_;
    const std::int64_t cx = Cell(fx), cy = Cell(fy);
    const double rx = fx - std::floor(fx), ry = fy - std::floor(fy);
    const std::int64_t x0 = rx < 0.25 ? -1 : 0, x1 = rx > 0.75 ? 1 : 0;
    const std::int64_t y0 = ry < 0.25 ? -1 : 0, y1 = ry > 0.75 ? 1 : 0;
    std::int32_t best = -1;
    for (std::int64_t dx = x0; dx <= x1; ++dx)
      for (std::int64_t dy = y0; dy <= y1; ++dy) {
        const auto it = cells_.find(Key(cx + dx, cy + dy));
        if (it == cells_.end()) continue;
        for (const std::int32_t v : it->second) {
          const TPoint3D& q = Points[static_cast<std::size_t>(v)];
          if (std::fabs(q.X - P.X) <= tol_ && std::fabs(q.Y - P.Y) <= tol_ && (best < 0 || v < best)) best = v;
        }
      }
    if (best >= 0) return best;
    const auto index = static_cast<std::int32_t>(Points.size());
    Points.push_back(TPoint3D{P.X, P.Y, 0.0});
    cells_[Key(cx, cy)].push_back(index);
    return index;
  }

  TPoint3DArray Points;

 private:
  static std::int64_t Cell(double F) {
    const double f = std::floor(F);
    return f < -4e18 ? static_cast<std::int64_t>(-4e18) : f > 4e18 ? static_cast<std::int64_t>(4e18)
                                                                     : static_cast<std::int64_t>(f);
  }
  static std::uint64_t Key(std::int64_t X, std::int64_t Y) {
    return static_cast<std::uint64_t>(X) * 0x9E3779B97F4A7C15ull ^ static_cast<std::uint64_t>(Y);
  }
  double minX_, minY_, tol_, cell_;
  std::unordered_map<std::uint64_t, std::vector<std::int32_t>> cells_;
};

// The split parameters that edge Q adds to edge P (both of the list).
void AddSplits(const TWREdge& P, const TWREdge& Q, double AbsTol, double RelTol, TWRParams& Params) {
  const double dx = P.P1.X - P.P0.X, dy = P.P1.Y - P.P0.Y;
  const double ex = Q.P1.X - Q.P0.X, ey = Q.P1.Y - Q.P0.Y;
  const double dLen = std::hypot(dx, dy), eLen = std::hypot(ex, ey);
  const double den = Cross2(dx, dy, ex, ey);
  const auto add = [&](double T) {
    if (T > RelTol && T < 1.0 - RelTol) Params.push_back(T);
  };
  if (std::fabs(den) > 1e-12 * dLen * eLen) {
    const double qx = Q.P0.X - P.P0.X, qy = Q.P0.Y - P.P0.Y;
    const double t = Cross2(qx, qy, ex, ey) / den;
    const double u = Cross2(qx, qy, dx, dy) / den;
    if (t > -RelTol && t < 1.0 + RelTol && u > -RelTol && u < 1.0 + RelTol) add(t);
    return;
  }
  const double d2 = dx * dx + dy * dy;
  if (d2 <= 0.0) return;
  for (const TPoint3D& q : {Q.P0, Q.P1}) {
    const double qx = q.X - P.P0.X, qy = q.Y - P.P0.Y;
    if (std::fabs(Cross2(dx, dy, qx, qy)) / dLen <= AbsTol) add((qx * dx + qy * dy) / d2);
  }
}

// Every pair of edges whose boxes (grown by Grow) meet: F(i, j) once per pair
// with i < j. Small inputs test every pair; larger ones go through a grid.
template <class F>
void ForEachNearPair(const std::vector<TWREdge>& Edges, const TBoundingBox& Box, double Grow, F&& Use) {
  const std::size_t n = Edges.size();
  std::vector<TBoundingBox> boxes(n);
  for (std::size_t i = 0; i < n; ++i) {
    const TWREdge& e = Edges[i];
    boxes[i] = TBoundingBox{std::min(e.P0.X, e.P1.X) - Grow, std::min(e.P0.Y, e.P1.Y) - Grow, 0.0,
                            std::max(e.P0.X, e.P1.X) + Grow, std::max(e.P0.Y, e.P1.Y) + Grow, 0.0};
  }
  if (n < 64) {
    for (std::size_t i = 0; i < n; ++i)
      for (std::size_t j = i + 1; j < n; ++j)
        if (BoxesIntersect2D(boxes[i], boxes[j])) Use(i, j);
    return;
  }
  const std::size_t g = std::clamp<std::size_t>(static_cast<std::size_t>(std::sqrt(static_cast<double>(n))), 1, 1024);
  const double w = std::max((Box.MaxX - Box.MinX) + 2 * Grow, 1e-300) / static_cast<double>(g);
  const double h = std::max((Box.MaxY - Box.MinY) + 2 * Grow, 1e-300) / static_cast<double>(g);
  const auto cellX = [&](double X) {
    const double f = (X - (Box.MinX - Grow)) / w;
    return f <= 0.0 ? std::size_t{0} : std::min(g - 1, static_cast<std::size_t>(f));
  };
  const auto cellY = [&](double Y) {
    const double f = (Y - (Box.MinY - Grow)) / h;
    return f <= 0.0 ? std::size_t{0} : std::min(g - 1, static_cast<std::size_t>(f));
  };
  struct TRange {
    std::size_t X0, Y0, X1, Y1;
  };
  std::vector<TRange> ranges(n);
  std::vector<std::uint32_t> start(g * g + 1, 0);
  for (std::size_t i = 0; i < n; ++i) {
    ranges[i] = TRange{cellX(boxes[i].MinX), cellY(boxes[i].MinY), cellX(boxes[i].MaxX), cellY(boxes[i].MaxY)};
    for (std::size_t y = ranges[i].Y0; y <= ranges[i].Y1; ++y)
      for (std::size_t x = ranges[i].X0; x <= ranges[i].X1; ++x) ++start[y * g + x + 1];
  }
  for (std::size_t c = 0; c < g * g; ++c) start[c + 1] += start[c];
  std::vector<std::uint32_t> items(start[g * g]);
  std::vector<std::uint32_t> fill(g * g, 0);
  for (std::size_t i = 0; i < n; ++i)
    for (std::size_t y = ranges[i].Y0; y <= ranges[i].Y1; ++y)
      for (std::size_t x = ranges[i].X0; x <= ranges[i].X1; ++x) {
        const std::size_t c = y * g + x;
        items[start[c] + fill[c]++] = static_cast<std::uint32_t>(i);
      }
  for (std::size_t y = 0; y < g; ++y)
    for (std::size_t x = 0; x < g; ++x) {
      const std::size_t c = y * g + x;
      for (std::uint32_t a = start[c]; a < start[c + 1]; ++a)
        for (std::uint32_t b = a + 1; b < start[c + 1]; ++b) {
          std::size_t i = items[a], j = items[b];
          if (i > j) std::swap(i, j);
          // The pair is reported in the first cell its two ranges share.
          if (std::max(ranges[i].X0, ranges[j].X0) != x || std::max(ranges[i].Y0, ranges[j].Y0) != y) continue;
          if (BoxesIntersect2D(boxes[i], boxes[j])) Use(i, j);
        }
    }
}

// Drops the vertices where the path runs straight on.
void CleanLoop(TPoint3DArray& Loop) {
  bool changed = true;
  while (changed && Loop.size() > 2) {
    changed = false;
    for (std::size_t i = 0; i < Loop.size() && Loop.size() > 2; ++i) {
      const std::size_t n = Loop.size();
      const TPoint3D& a = Loop[(i + n - 1) % n];
      const TPoint3D& b = Loop[i];
      const TPoint3D& c = Loop[(i + 1) % n];
      const double ix = b.X - a.X, iy = b.Y - a.Y, ox = c.X - b.X, oy = c.Y - b.Y;
      const double cross = Cross2(ix, iy, ox, oy);
      if (std::fabs(cross) <= 1e-9 * std::hypot(ix, iy) * std::hypot(ox, oy) && ix * ox + iy * oy >= 0.0) {
        Loop.erase(Loop.begin() + static_cast<std::ptrdiff_t>(i));
        changed = true;
        --i;
      }
    }
  }
}

}  // namespace

void ResolveWindingFaces(const TPoint3DArrayArray& Loops, std::span<const int> Weights, TPoint3DArrayArray& Faces,
                         TPoint3DArrayArray& Holes) {
  Faces.clear();
  Holes.clear();
  TBoundingBox box;
  BoxReset(box);
  for (const TPoint3DArray& l : Loops)
    for (const TPoint3D& p : l) BoxIncludePoint(box, TPoint3D{p.X, p.Y, 0.0});
  if (BoxIsEmpty(box)) return;
  const double scale = std::max(std::hypot(box.MaxX - box.MinX, box.MaxY - box.MinY), 1e-9);
  const double absTol = scale * 1e-9;
  constexpr double relTol = 1e-9;

  // Edges, and the loops that count in the winding sum.
  std::vector<TWREdge> edges;
  std::vector<TLoopWinding> windings;
  for (std::size_t li = 0; li < Loops.size(); ++li) {
    const TPoint3DArray& l = Loops[li];
    if (l.size() <= 2) continue;
    windings.emplace_back(l, li < Weights.size() ? Weights[li] : 0);
    for (std::size_t i = 0; i < l.size(); ++i) {
      const TPoint3D& a = l[i];
      const TPoint3D& b = l[(i + 1) % l.size()];
      if (a.X == b.X && a.Y == b.Y) continue;
      edges.push_back(TWREdge{Flat(a), Flat(b), static_cast<int>(li)});
    }
  }
  const auto filled = [&](double X, double Y) {
    int w = 0;
    for (const TLoopWinding& lw : windings)
      if (lw.Weight() != 0 && lw.Inside(X, Y)) w += lw.Weight();
    return w > 0;
  };

  // Split parameters of every edge.
  std::vector<TWRParams> params(edges.size());
  ForEachNearPair(edges, box, absTol * 4.0 + scale * 1e-8, [&](std::size_t i, std::size_t j) {
    AddSplits(edges[i], edges[j], absTol, relTol, params[i]);
    AddSplits(edges[j], edges[i], absTol, relTol, params[j]);
  });

  // Boundary sub-segments, directed with the filled side on their left.
  std::size_t splits = 0;
  for (const TWRParams& t : params) splits += t.size();
  TVertexTable vertices(box.MinX, box.MinY, absTol, edges.size() + splits);
  std::vector<TWRSeg> segs;
  std::unordered_set<std::uint64_t> seen;
  seen.reserve(edges.size() + splits);
  for (std::size_t i = 0; i < edges.size(); ++i) {
    TWRParams& t = params[i];
    std::sort(t.begin(), t.end());
    const TWREdge& e = edges[i];
    const double dx = e.P1.X - e.P0.X, dy = e.P1.Y - e.P0.Y;
    TPoint3D from = e.P0;
    for (std::size_t k = 0; k <= t.size(); ++k) {
      const TPoint3D to = k < t.size() ? TPoint3D{e.P0.X + t[k] * dx, e.P0.Y + t[k] * dy, 0.0} : e.P1;
      const std::int32_t a = vertices.FindOrAddVertex(from);
      const std::int32_t b = vertices.FindOrAddVertex(to);
      from = to;
      if (a == b) continue;
      const TPoint3D& pa = vertices.Points[static_cast<std::size_t>(a)];
      const TPoint3D& pb = vertices.Points[static_cast<std::size_t>(b)];
      const double sx = pb.X - pa.X, sy = pb.Y - pa.Y;
      const double len = std::hypot(sx, sy);
      if (!(len > 0.0)) continue;
      const double mx = (pa.X + pb.X) * 0.5, my = (pa.Y + pb.Y) * 0.5;
      const double nx = -sy / len, ny = sx / len;
      const double h = std::min(scale * 1e-7, len * 0.001);
      const bool left = filled(mx + h * nx, my + h * ny);
      const bool right = filled(mx - h * nx, my - h * ny);
      if (left == right) continue;
      TWRSeg s{left ? a : b, left ? b : a, false};
      const std::uint64_t key = (static_cast<std::uint64_t>(static_cast<std::uint32_t>(s.From)) << 32) |
                                static_cast<std::uint32_t>(s.To);
      if (!seen.insert(key).second) continue;
      segs.push_back(s);
    }
  }

  // Loops: from each unused segment, always the sharpest turn to the right.
  std::vector<std::vector<std::int32_t>> outgoing(vertices.Points.size());
  for (std::size_t s = 0; s < segs.size(); ++s)
    outgoing[static_cast<std::size_t>(segs[s].From)].push_back(static_cast<std::int32_t>(s));
  const auto point = [&](std::int32_t V) -> const TPoint3D& { return vertices.Points[static_cast<std::size_t>(V)]; };
  for (std::size_t s0 = 0; s0 < segs.size(); ++s0) {
    if (segs[s0].Used) continue;
    segs[s0].Used = true;
    const std::int32_t start = segs[s0].From;
    std::int32_t prev = start;
    std::int32_t current = segs[s0].To;
    TPoint3DArray loop{point(start)};
    bool closed = true;
    while (current != start) {
      loop.push_back(point(current));
      const double rx = point(prev).X - point(current).X, ry = point(prev).Y - point(current).Y;
      std::int32_t best = -1;
      double bestAngle = 0.0;
      for (const std::int32_t c : outgoing[static_cast<std::size_t>(current)]) {
        if (segs[static_cast<std::size_t>(c)].Used) continue;
        const TPoint3D& q = point(segs[static_cast<std::size_t>(c)].To);
        const double ox = q.X - point(current).X, oy = q.Y - point(current).Y;
        double a = std::atan2(Cross2(rx, ry, ox, oy), rx * ox + ry * oy);
        if (a <= 0.0) a += kTwoPi;
        if (best < 0 || a < bestAngle) {
          best = c;
          bestAngle = a;
        }
      }
      if (best < 0) {
        closed = false;
        break;
      }
      segs[static_cast<std::size_t>(best)].Used = true;
      prev = current;
      current = segs[static_cast<std::size_t>(best)].To;
    }
    if (!closed) continue;
    CleanLoop(loop);
    if (loop.size() <= 2) continue;
    const double area = PolygonSignedArea2D(loop);
    if (std::fabs(area) <= 1e-9 * scale * scale) continue;
    (area > 0.0 ? Faces : Holes).push_back(std::move(loop));
  }
}

void PolygonUnion(const TPoint3DArray& A, const TPoint3DArray& B, TPoint3DArrayArray& Faces,
                  TPoint3DArrayArray& Holes) {
  const TPoint3DArrayArray loops{A, B};
  const int weights[] = {1, 1};
  ResolveWindingFaces(loops, weights, Faces, Holes);
}

// ===========================================================================
// Polygon overlap
// ===========================================================================

namespace {

// A vertex of the circular doubly linked lists of the overlap walk. The
// lists of both polygons share one pool; links are pool indices.
struct TGHVert {
  double X = 0.0, Y = 0.0;
  double Alpha = 0.0;
  bool Intersect = false;
  bool Entry = false;
  bool Visited = false;
  int Neighbour = -1;
  int Next = -1;
  int Prev = -1;
};

// One proper crossing: the edge start vertices in A and B, the parameters
// along both edges and the point.
struct TIR {
  int StartA = 0, StartB = 0;
  double AlphaA = 0.0, AlphaB = 0.0;
  double X = 0.0, Y = 0.0;
};

// Appends the points as a circular list; returns the pool index of each
// input vertex in order.
std::vector<int> BuildList(std::vector<TGHVert>& Pool, const TPoint3DArray& P) {
  std::vector<int> nodes;
  nodes.reserve(P.size());
  const int first = static_cast<int>(Pool.size());
  const int n = static_cast<int>(P.size());
  for (int i = 0; i < n; ++i) {
    TGHVert v;
    v.X = P[static_cast<std::size_t>(i)].X;
    v.Y = P[static_cast<std::size_t>(i)].Y;
    v.Next = first + (i + 1) % n;
    v.Prev = first + (i + n - 1) % n;
    Pool.push_back(v);
    nodes.push_back(first + i);
  }
  return nodes;
}

// Inserts a new intersection vertex after After, behind the intersection
// vertices there with a smaller Alpha. Returns its index.
int InsertAfter(std::vector<TGHVert>& Pool, int After, double X, double Y, double Alpha) {
  int cur = After;
  while (Pool[static_cast<std::size_t>(Pool[static_cast<std::size_t>(cur)].Next)].Intersect &&
         Pool[static_cast<std::size_t>(Pool[static_cast<std::size_t>(cur)].Next)].Alpha < Alpha)
    cur = Pool[static_cast<std::size_t>(cur)].Next;
  TGHVert v;
  v.X = X;
  v.Y = Y;
  v.Alpha = Alpha;
  v.Intersect = true;
  v.Prev = cur;
  v.Next = Pool[static_cast<std::size_t>(cur)].Next;
  const int index = static_cast<int>(Pool.size());
  Pool.push_back(v);
  Pool[static_cast<std::size_t>(Pool[static_cast<std::size_t>(index)].Next)].Prev = index;
  Pool[static_cast<std::size_t>(cur)].Next = index;
  return index;
}

// Whether the point lies inside the polygon of a vertex list (its input and
// intersection vertices in list order).
bool PointInGHList(const std::vector<TGHVert>& Pool, int First, double X, double Y) {
  TPoint3DArray pts;
  int v = First;
  do {
    pts.push_back(TPoint3D{Pool[static_cast<std::size_t>(v)].X, Pool[static_cast<std::size_t>(v)].Y, 0.0});
    v = Pool[static_cast<std::size_t>(v)].Next;
  } while (v != First && pts.size() <= Pool.size());
  return PointInPolygon2D(pts, X, Y);
}

bool SegmentCrossing(const TPoint3D& A, const TPoint3D& A2, const TPoint3D& B, const TPoint3D& B2, double& AlphaA,
                     double& AlphaB) {
  const double den = (A2.Y - A.Y) * (B2.X - B.X) - (A2.X - A.X) * (B2.Y - B.Y);
  if (std::fabs(den) < 1e-9) return false;
  AlphaA = ((B2.Y - B.Y) * (A.X - B.X) - (B2.X - B.X) * (A.Y - B.Y)) / den;
  AlphaB = ((A2.Y - A.Y) * (A.X - B.X) - (A2.X - A.X) * (A.Y - B.Y)) / den;
  return AlphaA > 0.005 && AlphaA < 0.995 && AlphaB > 0.005 && AlphaB < 0.995;
}

// The outer polygon with the inner one cut out through a slit: the outer
// outline forward back to its first point, over to the inner's first point,
// the inner outline backwards round to that point again (the closing edge
// runs back along the slit), so the area is the outer's less the inner's.
TPoint3DArray Slit(const TPoint3DArray& Outer, const TPoint3DArray& Inner) {
  TPoint3DArray p = Outer;
  p.push_back(Outer.front());
  p.push_back(Inner.front());
  p.insert(p.end(), Inner.rbegin(), Inner.rend());
  return p;
}

double FacesArea(const TPoint3DArrayArray& Faces, const TPoint3DArrayArray& Holes) {
  double a = 0.0;
  for (const TPoint3DArray& f : Faces) a += PolygonArea2D(f);
  for (const TPoint3DArray& h : Holes) a -= PolygonArea2D(h);
  return a;
}

// The overlap when no proper crossing was found: the winding decomposition
// tells nesting from touching, partial overlap along shared edges and
// disjoint outlines.
double OverlapWithoutCrossing(const TPoint3DArray& A, const TPoint3DArray& B, TPoint3DArrayArray& AOnly,
                              TPoint3DArrayArray& BOnly) {
  TBoundingBox box;
  BoxReset(box);
  for (const TPoint3D& p : A) BoxIncludePoint(box, p);
  for (const TPoint3D& p : B) BoxIncludePoint(box, p);
  const double w = box.MaxX - box.MinX, h = box.MaxY - box.MinY;
  const double grow = std::max(w, h) + 1.0;
  const TPoint3DArray frame{{box.MinX - grow, box.MinY - grow, 0.0},
                            {box.MaxX + grow, box.MinY - grow, 0.0},
                            {box.MaxX + grow, box.MaxY + grow, 0.0},
                            {box.MinX - grow, box.MaxY + grow, 0.0}};
  TPoint3DArrayArray faces, holes;
  const int both[] = {1, 1, -1};
  ResolveWindingFaces(TPoint3DArrayArray{A, B, frame}, both, faces, holes);
  const double inter = FacesArea(faces, holes);
  const double areaA = PolygonArea2D(A), areaB = PolygonArea2D(B);
  const double tol = 1e-9 * std::max({areaA, areaB, 1e-300});
  if (inter <= tol) {
    AOnly.push_back(A);
    BOnly.push_back(B);
    return 0.0;
  }
  if (std::fabs(inter - areaA) <= tol * 1e3) {
    BOnly.push_back(Slit(B, A));
    return areaA;
  }
  if (std::fabs(inter - areaB) <= tol * 1e3) {
    AOnly.push_back(Slit(A, B));
    return areaB;
  }
  const int aMinusB[] = {1, -1};
  ResolveWindingFaces(TPoint3DArrayArray{A, B}, aMinusB, faces, holes);
  AOnly.insert(AOnly.end(), faces.begin(), faces.end());
  ResolveWindingFaces(TPoint3DArrayArray{B, A}, aMinusB, faces, holes);
  BOnly.insert(BOnly.end(), faces.begin(), faces.end());
  return inter;
}

}  // namespace

double PolygonOverlap(const TPoint3DArray& A, const TPoint3DArray& B, TPoint3DArrayArray& AOnly,
                      TPoint3DArrayArray& BOnly) {
  AOnly.clear();
  BOnly.clear();
  if (A.size() < 3 || B.size() < 3) return 0.0;
  TPoint3DArray a, b;
  for (const TPoint3D& p : A) a.push_back(Flat(p));
  for (const TPoint3D& p : B) b.push_back(Flat(p));
  if (PolygonSignedArea2D(a) < 0.0) std::reverse(a.begin(), a.end());
  if (PolygonSignedArea2D(b) < 0.0) std::reverse(b.begin(), b.end());

  std::vector<TGHVert> pool;
  pool.reserve((a.size() + b.size()) * 2);
  const std::vector<int> na = BuildList(pool, a);
  const std::vector<int> nb = BuildList(pool, b);

  // Every edge of A against every edge of B whose box meets its own: the
  // grid of the winding decomposition finds the pairs. The crossings of one
  // edge are ordered by their parameter when inserted, so the order in
  // which pairs are found does not matter.
  std::vector<TWREdge> edges;
  edges.reserve(a.size() + b.size());
  TBoundingBox box;
  BoxReset(box);
  for (std::size_t i = 0; i < a.size(); ++i) {
    edges.push_back(TWREdge{a[i], a[(i + 1) % a.size()], 0});
    BoxIncludePoint(box, a[i]);
  }
  for (std::size_t j = 0; j < b.size(); ++j) {
    edges.push_back(TWREdge{b[j], b[(j + 1) % b.size()], 1});
    BoxIncludePoint(box, b[j]);
  }
  std::vector<TIR> crossings;
  crossings.reserve(128);
  ForEachNearPair(edges, box, 0.0, [&](std::size_t I, std::size_t J) {
    if (edges[I].Loop == edges[J].Loop) return;
    const std::size_t i = I, j = J - a.size();
    const TPoint3D& a1 = a[i];
    const TPoint3D& a2 = a[(i + 1) % a.size()];
    const TPoint3D& b1 = b[j];
    const TPoint3D& b2 = b[(j + 1) % b.size()];
    double alphaA = 0.0, alphaB = 0.0;
    if (!SegmentCrossing(a1, a2, b1, b2, alphaA, alphaB)) return;
    if (crossings.size() == crossings.capacity()) crossings.reserve(crossings.size() + 128);
    crossings.push_back(
        TIR{na[i], nb[j], alphaA, alphaB, a1.X + alphaA * (a2.X - a1.X), a1.Y + alphaA * (a2.Y - a1.Y)});
  });
  if (crossings.empty()) return OverlapWithoutCrossing(a, b, AOnly, BOnly);

  for (const TIR& c : crossings) {
    const int ia = InsertAfter(pool, c.StartA, c.X, c.Y, c.AlphaA);
    const int ib = InsertAfter(pool, c.StartB, c.X, c.Y, c.AlphaB);
    pool[static_cast<std::size_t>(ia)].Neighbour = ib;
    pool[static_cast<std::size_t>(ib)].Neighbour = ia;
  }
  const auto at = [&](int V) -> TGHVert& { return pool[static_cast<std::size_t>(V)]; };

  // Entry flags along A.
  bool inside = PointInGHList(pool, nb[0], at(na[0]).X, at(na[0]).Y);
  std::vector<int> crossingsOfA;
  for (int v = at(na[0]).Next;; v = at(v).Next) {
    if (at(v).Intersect) {
      inside = !inside;
      at(v).Entry = inside;
      crossingsOfA.push_back(v);
    }
    if (v == na[0]) break;
  }

  // The overlap: loops traced from each unvisited entry vertex.
  const std::size_t cap = pool.size() * 2 + 4;
  double overlap = 0.0;
  for (const int start : crossingsOfA) {
    if (!at(start).Entry || at(start).Visited) continue;
    TPoint3DArray loop;
    at(start).Visited = true;
    loop.push_back(TPoint3D{at(start).X, at(start).Y, 0.0});
    int cur = start;
    std::size_t steps = 0;
    do {
      cur = at(cur).Next;
      while (!at(cur).Intersect && ++steps < cap) {
        loop.push_back(TPoint3D{at(cur).X, at(cur).Y, 0.0});
        cur = at(cur).Next;
      }
      loop.push_back(TPoint3D{at(cur).X, at(cur).Y, 0.0});
      at(cur).Visited = true;
      cur = at(cur).Neighbour;
      at(cur).Visited = true;
    } while (cur != start && ++steps < cap);
    if (loop.size() > 2) overlap += PolygonArea2D(loop);
  }

  // The pieces between consecutive crossings of A.
  const std::size_t m = crossingsOfA.size();
  if (m > 1) {
    for (std::size_t k = 0; k < m; ++k) {
      const int vk = crossingsOfA[k];
      const int vn = crossingsOfA[(k + 1) % m];
      TPoint3DArray piece;
      std::size_t steps = 0;
      for (int v = vk;; v = at(v).Next) {
        piece.push_back(TPoint3D{at(v).X, at(v).Y, 0.0});
        if (v == vn || ++steps > cap) break;
      }
      const int stop = at(vk).Neighbour;
      for (int v = at(at(vn).Neighbour).Prev;; v = at(v).Prev) {
        piece.push_back(TPoint3D{at(v).X, at(v).Y, 0.0});
        if (v == stop || ++steps > cap) break;
      }
      if (piece.size() > 2 && PolygonArea2D(piece) >= 1e-4) (at(vk).Entry ? BOnly : AOnly).push_back(piece);
    }
  }
  return overlap;
}
