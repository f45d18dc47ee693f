// TRIM and FILLET at scale: one Quick-TRIM pick in a drawing of 100k
// entities (goal: under 50 ms a pick), measured as the command works it (the
// edges gathered around the entity through the spatial index, their
// primitives, the cuts and the bracket), beside Boost.Geometry finding the
// same crossings among the same candidates with its R-tree; and TRIM and
// FILLET on one polyline of 100k vertices.
#include <benchmark/benchmark.h>

#include <boost/geometry.hpp>
#include <boost/geometry/index/rtree.hpp>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "canvas/CADCanvas.h"
#include "canvas/CADCommandLine.h"
#include "canvas/UndoRedo.h"
#include "commands/framework/CADCommandLineIntegration.h"
#include "commands/framework/CADCommandRegistry.h"
#include "commands/modify/CmdEdit.h"
#include "commands/modify/CmdTrimExtend.h"
#include "commands/modify/TrimExtendEntities.h"
#include "commands/modify/TrimExtendGeometry.h"
#include "commands/sysvars/CADSystemVars.h"
#include "entities/CADLine.h"
#include "entities/CADPolyline.h"

namespace bg = boost::geometry;
namespace bgi = boost::geometry::index;

namespace {

using TBPoint = bg::model::d2::point_xy<double>;
using TBSegment = bg::model::segment<TBPoint>;

// A grid of N short crossing lines: each horizontal line is crossed by two
// verticals near its middle.
struct TDrawing {
  TCADCanvas Canvas;
  TCADCommandLine CommandLine;
  TCADSystemVars SystemVars;
  std::unique_ptr<TCADCommandLineHelper> Helper;
  std::vector<TDrawObject*> Horizontals;

  explicit TDrawing(int N) {
    Canvas.SetViewWindow(0, 1000, 0, 1000);
    SystemVars.AttachCanvas(&Canvas);
    Helper = std::make_unique<TCADCommandLineHelper>(&CommandLine, &Canvas);
    Helper->SetSystemVars(&SystemVars);
    Canvas.BeginLoading();
    Canvas.ReserveObjects(N);
    const int cells = N / 3;
    const int side = static_cast<int>(std::sqrt(static_cast<double>(cells))) + 1;
    for (int i = 0; i < cells; ++i) {
      const double x = 10.0 * (i % side), y = 10.0 * (i / side);
      auto h = std::make_unique<TCADLine>(nullptr, TPoint3D{x, y, 0.0}, TPoint3D{x + 8.0, y, 0.0});
      Horizontals.push_back(h.get());
      Canvas.AddObject(std::move(h));
      Canvas.AddObject(
          std::make_unique<TCADLine>(nullptr, TPoint3D{x + 3.0, y - 2.0, 0.0}, TPoint3D{x + 3.0, y + 2.0, 0.0}));
      Canvas.AddObject(
          std::make_unique<TCADLine>(nullptr, TPoint3D{x + 5.0, y - 2.0, 0.0}, TPoint3D{x + 5.0, y + 2.0, 0.0}));
    }
    Canvas.EndLoading();
  }
  ~TDrawing() { Helper.reset(); }
};

// One Quick-TRIM pick, checked but not applied (the drawing stays as it was).
void BM_QuickTrimPick(benchmark::State& state) {
  TDrawing d(static_cast<int>(state.range(0)));
  TTrimCmd cmd(d.Helper->Context.get());
  cmd.Quick = true;
  cmd.AllEdges = true;
  std::size_t i = 0;
  for (auto _ : state) {
    TDrawObject* e = d.Horizontals[(i++ * 7919) % d.Horizontals.size()];
    const TPoint3D p = e->GetPoint(0);
    benchmark::DoNotOptimize(cmd.ProcessObject(e, TPoint3D{p.X + 4.0, p.Y, 0.0}, false, true));
  }
}
BENCHMARK(BM_QuickTrimPick)->Arg(100000)->Unit(benchmark::kMillisecond);

// The peer: Boost.Geometry's R-tree over the same segments answers the
// candidates near the picked line and its intersection finds the crossings.
void BM_BoostCrossingsAtPick(benchmark::State& state) {
  TDrawing d(static_cast<int>(state.range(0)));
  std::vector<std::pair<bg::model::box<TBPoint>, std::size_t>> boxes;
  std::vector<TBSegment> segments;
  for (TDrawObject* e : d.Canvas.Objects()) {
    const TPoint3D a = e->GetPoint(0), b = e->GetPoint(1);
    segments.emplace_back(TBPoint{a.X, a.Y}, TBPoint{b.X, b.Y});
    bg::model::box<TBPoint> box;
    bg::envelope(segments.back(), box);
    boxes.emplace_back(box, segments.size() - 1);
  }
  bgi::rtree<std::pair<bg::model::box<TBPoint>, std::size_t>, bgi::rstar<16>> tree(boxes.begin(), boxes.end());
  std::size_t i = 0;
  for (auto _ : state) {
    TDrawObject* e = d.Horizontals[(i++ * 7919) % d.Horizontals.size()];
    const TPoint3D a = e->GetPoint(0), b = e->GetPoint(1);
    const TBSegment picked{TBPoint{a.X, a.Y}, TBPoint{b.X, b.Y}};
    const double grow = 2.0 * 8.0 + 1.0;
    const bg::model::box<TBPoint> window{TBPoint{a.X - grow, a.Y - grow}, TBPoint{b.X + grow, b.Y + grow}};
    std::vector<std::pair<bg::model::box<TBPoint>, std::size_t>> found;
    tree.query(bgi::intersects(window), std::back_inserter(found));
    int crossings = 0;
    for (const auto& f : found) {
      std::vector<TBPoint> pts;
      bg::intersection(picked, segments[f.second], pts);
      crossings += static_cast<int>(pts.size());
    }
    benchmark::DoNotOptimize(crossings);
  }
}
BENCHMARK(BM_BoostCrossingsAtPick)->Arg(100000)->Unit(benchmark::kMillisecond);

std::unique_ptr<TCADPolyline> Zigzag(int N) {
  auto pl = std::make_unique<TCADPolyline>(nullptr);
  for (int i = 0; i < N; ++i) pl->AddVertex(TPoint3D{static_cast<double>(i), (i % 2) * 1.0, 0.0});
  return pl;
}

// TRIM of a polyline of N vertices between two edges near its middle: the
// path, the cuts and the two pieces.
void BM_TrimLongPolyline(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  TCADCanvas canvas;
  TDrawObject* a = nullptr;
  TDrawObject* b = nullptr;
  {
    auto l1 = std::make_unique<TCADLine>(nullptr, TPoint3D{n / 2 - 10.5, -1.0, 0.0}, TPoint3D{n / 2 - 10.5, 2.0, 0.0});
    auto l2 = std::make_unique<TCADLine>(nullptr, TPoint3D{n / 2 + 10.5, -1.0, 0.0}, TPoint3D{n / 2 + 10.5, 2.0, 0.0});
    a = l1.get();
    b = l2.get();
    canvas.AddObject(std::move(l1));
    canvas.AddObject(std::move(l2));
  }
  for (auto _ : state) {
    state.PauseTiming();
    auto pl = Zigzag(n);
    TDrawObject* poly = pl.get();
    canvas.AddObject(std::move(pl));
    TTEJob job;
    job.Canvas = &canvas;
    CollectEdgePrims({a, b}, nullptr, job.Frame, false, job.Edges);
    state.ResumeTiming();
    benchmark::DoNotOptimize(TrimAtPick(job, poly, TPoint3D{n / 2.0, 0.0, 0.0}, false));
    state.PauseTiming();
    canvas.UndoManager->Clear();
    while (canvas.Objects().Count() > 2) canvas.RemoveObject(canvas.Objects().Last());
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_TrimLongPolyline)->Arg(100000)->Unit(benchmark::kMillisecond);

// FILLET of every corner of a polyline of N vertices (one undo record).
void BM_FilletLongPolyline(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  TCADCanvas canvas;
  const CornerTreatmentFunc fillet = [](TCADCommand*, double Theta, double, double& A, double& B, double& Bulge) {
    A = B = 0.1 / std::tan(Theta / 2.0);
    Bulge = std::tan((3.141592653589793 - Theta) / 4.0);
    return true;
  };
  for (auto _ : state) {
    state.PauseTiming();
    auto pl = Zigzag(n);
    TCADPolyline* poly = pl.get();
    canvas.AddObject(std::move(pl));
    state.ResumeTiming();
    int skipped = 0;
    benchmark::DoNotOptimize(TreatPolylineCorners(&canvas, *poly, fillet, nullptr, skipped));
    state.PauseTiming();
    canvas.UndoManager->Clear();
    canvas.RemoveObject(poly);
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_FilletLongPolyline)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
