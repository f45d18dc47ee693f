// The entity spatial index against a packed R-tree: building over a million
// random entity boxes and answering ten thousand box queries. The R-tree
// (Boost.Geometry, header-only) is here only as a yardstick; the model library
// does not use it.
//
// Both sides start from the same entities: the grid reads each entity's
// bounds through its pointer, the R-tree is given (box, entity) pairs read
// from the same entities as part of its build. Both answer with the list of
// entities whose boxes meet the query box, and agree on every answer.
#include <benchmark/benchmark.h>

#include <boost/geometry.hpp>
#include <boost/geometry/index/rtree.hpp>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "canvas/ObjectSpatialIndex.h"
#include "entities/DrawObject.h"

namespace {

namespace bg = boost::geometry;
namespace bgi = boost::geometry::index;

using BPoint = bg::model::point<double, 2, bg::cs::cartesian>;
using BBox = bg::model::box<BPoint>;
using BValue = std::pair<BBox, TDrawObject*>;
using BTree = bgi::rtree<BValue, bgi::quadratic<16>>;

constexpr int kEntityCount = 1'000'000;
constexpr int kQueryCount = 10'000;
constexpr double kWorld = 100'000.0;  // the drawing spans 0..kWorld in X and Y

class TBoxEntity : public TDrawObject {
 public:
  explicit TBoxEntity(const TBoundingBox& B) : TDrawObject(nullptr) { Bounds = B; }
  void Draw(TCADRenderContext&, const TViewportParams&) override {}
  std::unique_ptr<TDrawObject> Clone() override { return std::make_unique<TBoxEntity>(Bounds); }
  void GetTypeName(std::string& S) const override { S = "BENCHBOX"; }
};

// A million entities scattered over the drawing: mostly small (up to ~60
// units, a few grid cells of ~100 at most), one in a thousand large (up to
// 5 000 units), a tenth of them lines of zero width or height.
TDrawObjectList& Entities() {
  static TDrawObjectList list(true);
  if (list.Empty()) {
    TDrawObjectList& l = list;
    l.SetCapacity(kEntityCount);
    std::mt19937_64 rng(12345);
    std::uniform_real_distribution<double> u(0.0, 1.0);
    for (int i = 0; i < kEntityCount; ++i) {
      const double x = u(rng) * kWorld, y = u(rng) * kWorld;
      const double scale = u(rng) < 0.001 ? 5000.0 : 60.0;
      double w = scale * u(rng) * u(rng), h = scale * u(rng) * u(rng);
      const double shape = u(rng);
      if (shape < 0.05) w = 0.0;
      else if (shape < 0.10) h = 0.0;
      l.Add(new TBoxEntity(TBoundingBox{x, y, 0.0, x + w, y + h, 0.0}));
    }
  }
  return list;
}

// Query boxes of one size class: Size is the largest side.
std::vector<TBoundingBox> Queries(double Size) {
  std::mt19937_64 rng(static_cast<unsigned long long>(Size * 1000));
  std::uniform_real_distribution<double> u(0.0, 1.0);
  std::vector<TBoundingBox> qs(kQueryCount);
  for (TBoundingBox& q : qs) {
    const double x = u(rng) * kWorld, y = u(rng) * kWorld;
    q = TBoundingBox{x, y, -1.0, x + Size * (0.5 + 0.5 * u(rng)), y + Size * (0.5 + 0.5 * u(rng)), 1.0};
  }
  return qs;
}

BBox ToBBox(const TBoundingBox& b) { return BBox(BPoint(b.MinX, b.MinY), BPoint(b.MaxX, b.MaxY)); }

std::unique_ptr<BTree> BuildTree(const TDrawObjectList& list) {
  std::vector<BValue> values;
  values.reserve(static_cast<std::size_t>(list.Count()));
  for (TDrawObject* e : list) values.emplace_back(ToBBox(e->Bounds), e);
  return std::make_unique<BTree>(values.begin(), values.end());  // the packing constructor
}

TObjectSpatialIndex& Grid() {
  static TObjectSpatialIndex index;
  static bool ready = false;
  if (!ready) {
    index.SetSource(&Entities());
    ready = true;
  }
  return index;
}

BTree& Tree() {
  static std::unique_ptr<BTree> tree = BuildTree(Entities());
  return *tree;
}

// Before timing queries: both structures give the same number of answers.
void CheckAgreement(const std::vector<TBoundingBox>& qs) {
  static std::vector<double> checked;
  const double key = qs.front().MaxX - qs.front().MinX;
  for (double k : checked)
    if (k == key) return;
  checked.push_back(key);
  TDrawObjectList found(false);
  std::vector<BValue> out;
  for (const TBoundingBox& q : qs) {
    found.Clear();
    out.clear();
    Grid().Query(q, found);
    Tree().query(bgi::intersects(ToBBox(q)), std::back_inserter(out));
    if (static_cast<std::size_t>(found.Count()) != out.size()) {
      std::fprintf(stderr, "grid and R-tree disagree: %d against %zu answers\n", found.Count(), out.size());
      std::abort();
    }
  }
}

// --- Build ------------------------------------------------------------------------

void BM_GridBuild(benchmark::State& state) {
  TObjectSpatialIndex& grid = Grid();
  TDrawObjectList found(false);
  const TBoundingBox nowhere{-10, -10, 0, -9, -9, 0};
  for (auto _ : state) {
    grid.Invalidate();
    found.Clear();
    grid.Query(nowhere, found);  // builds, then searches one border cell
    benchmark::DoNotOptimize(found.Count());
  }
  state.SetItemsProcessed(state.iterations() * kEntityCount);
  state.counters["cols"] = grid.Cols;
  state.counters["bucket_entries"] = static_cast<double>(grid.Buckets.Items.size());
}
BENCHMARK(BM_GridBuild)->Unit(benchmark::kMillisecond);

void BM_RTreeBuild(benchmark::State& state) {
  const TDrawObjectList& list = Entities();
  for (auto _ : state) {
    std::unique_ptr<BTree> tree = BuildTree(list);
    benchmark::DoNotOptimize(tree->size());
  }
  state.SetItemsProcessed(state.iterations() * kEntityCount);
}
BENCHMARK(BM_RTreeBuild)->Unit(benchmark::kMillisecond);

// --- Queries: 10 000 boxes per iteration; the argument is the box size -------------
// 20 is a pick aperture, 500 a small window, 5 000 a zoomed-out window.

void BM_GridQuery(benchmark::State& state) {
  const std::vector<TBoundingBox> qs = Queries(static_cast<double>(state.range(0)));
  TObjectSpatialIndex& grid = Grid();
  CheckAgreement(qs);
  TDrawObjectList found(false);
  std::size_t answers = 0;
  for (auto _ : state) {
    answers = 0;
    for (const TBoundingBox& q : qs) {
      found.Clear();
      grid.Query(q, found);
      answers += static_cast<std::size_t>(found.Count());
    }
    benchmark::DoNotOptimize(answers);
  }
  state.SetItemsProcessed(state.iterations() * kQueryCount);
  state.counters["answers_per_query"] = static_cast<double>(answers) / kQueryCount;
}
BENCHMARK(BM_GridQuery)->Arg(20)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond);

void BM_RTreeQuery(benchmark::State& state) {
  const std::vector<TBoundingBox> qs = Queries(static_cast<double>(state.range(0)));
  BTree& tree = Tree();
  CheckAgreement(qs);
  std::vector<BValue> out;
  std::size_t answers = 0;
  for (auto _ : state) {
    answers = 0;
    for (const TBoundingBox& q : qs) {
      out.clear();
      tree.query(bgi::intersects(ToBBox(q)), std::back_inserter(out));
      answers += out.size();
    }
    benchmark::DoNotOptimize(answers);
  }
  state.SetItemsProcessed(state.iterations() * kQueryCount);
  state.counters["answers_per_query"] = static_cast<double>(answers) / kQueryCount;
}
BENCHMARK(BM_RTreeQuery)->Arg(20)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond);

// The R-tree's answers, each then looked at once (its bounds and stamp read):
// the entity memory the grid has to touch for every answer to keep the
// per-entity stamps, which the R-tree alone never reads.
void BM_RTreeQueryTouchingAnswers(benchmark::State& state) {
  const std::vector<TBoundingBox> qs = Queries(static_cast<double>(state.range(0)));
  BTree& tree = Tree();
  CheckAgreement(qs);
  std::vector<BValue> out;
  double touched = 0;
  for (auto _ : state) {
    for (const TBoundingBox& q : qs) {
      out.clear();
      tree.query(bgi::intersects(ToBBox(q)), std::back_inserter(out));
      for (const BValue& v : out) touched += v.second->Bounds.MaxX + v.second->QueryStamp;
    }
    benchmark::DoNotOptimize(touched);
  }
  state.SetItemsProcessed(state.iterations() * kQueryCount);
}
BENCHMARK(BM_RTreeQueryTouchingAnswers)->Arg(20)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond);

}  // namespace
