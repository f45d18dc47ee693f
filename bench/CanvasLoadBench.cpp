// Loading a large drawing: a file reader adds every entity to the canvas in
// loading mode and ends loading once, which rebuilds the indexes and the
// bounds in one pass. Counters report the heap bytes per entity that the
// loaded drawing holds (the entities and the canvas's bookkeeping together),
// for each kind of entity.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstddef>
#include <memory>

#include "canvas/CADCanvas.h"
#include "entities/CADCircle.h"
#include "entities/CADLine.h"
#include "entities/CADPoint.h"
#include "entities/CADPolyline.h"

namespace {

std::size_t HeapInUse() { return mallinfo2().uordblks; }

void AddLines(TCADCanvas& Canvas, int N) {
  for (int i = 0; i < N; ++i) {
    const double x = static_cast<double>(i % 1000);
    const double y = static_cast<double>(i / 1000);
    Canvas.AddObject(std::make_unique<TCADLine>(nullptr, TPoint3D{x, y, 0.0}, TPoint3D{x + 0.5, y + 0.75, 0.0}));
  }
}

// The whole load: ResetDocument, BeginLoading, ReserveObjects, N additions,
// EndLoading.
void BM_CanvasLoadLines(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  double bytesPerEntity = 0.0;
  for (auto _ : state) {
    state.PauseTiming();
    auto canvas = std::make_unique<TCADCanvas>();
    const std::size_t before = HeapInUse();
    state.ResumeTiming();

    canvas->ResetDocument();
    canvas->BeginLoading();
    canvas->ReserveObjects(n);
    AddLines(*canvas, n);
    canvas->EndLoading();

    state.PauseTiming();
    bytesPerEntity = static_cast<double>(HeapInUse() - before) / n;
    canvas.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * n);
  state.counters["heap_bytes_per_entity"] = bytesPerEntity;
}
BENCHMARK(BM_CanvasLoadLines)->Arg(500000)->Unit(benchmark::kMillisecond)->Iterations(3);

// One entity of a kind at (X, Y).
std::unique_ptr<TDrawObject> MakeLine(double X, double Y) {
  return std::make_unique<TCADLine>(nullptr, TPoint3D{X, Y, 0.0}, TPoint3D{X + 0.5, Y + 0.75, 0.0});
}
std::unique_ptr<TDrawObject> MakeCircle(double X, double Y) {
  return std::make_unique<TCADCircle>(nullptr, TPoint3D{X, Y, 0.0}, 0.4);
}
std::unique_ptr<TDrawObject> MakePoint(double X, double Y) {
  return std::make_unique<TCADPoint>(nullptr, TPoint3D{X, Y, 0.0});
}
std::unique_ptr<TDrawObject> MakePolyline(double X, double Y) {
  auto p = std::make_unique<TCADPolyline>(nullptr);
  for (int i = 0; i < 4; ++i) p->AddPoint(TPoint3D{X + 0.2 * i, Y + 0.1 * (i % 2), 0.0});
  return p;
}

// Heap bytes per entity of one kind in a loaded drawing of N of them.
template <std::unique_ptr<TDrawObject> (*Make)(double, double)>
void BM_CanvasLoadKind(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  double bytesPerEntity = 0.0;
  for (auto _ : state) {
    state.PauseTiming();
    auto canvas = std::make_unique<TCADCanvas>();
    const std::size_t before = HeapInUse();
    state.ResumeTiming();
    canvas->ResetDocument();
    canvas->BeginLoading();
    canvas->ReserveObjects(n);
    for (int i = 0; i < n; ++i) canvas->AddObject(Make(static_cast<double>(i % 1000), static_cast<double>(i / 1000)));
    canvas->EndLoading();
    state.PauseTiming();
    bytesPerEntity = static_cast<double>(HeapInUse() - before) / n;
    canvas.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * n);
  state.counters["heap_bytes_per_entity"] = bytesPerEntity;
}
BENCHMARK(BM_CanvasLoadKind<MakeLine>)
    ->Name("BM_CanvasLoad/Line")
    ->Arg(200000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(BM_CanvasLoadKind<MakeCircle>)
    ->Name("BM_CanvasLoad/Circle")
    ->Arg(200000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(BM_CanvasLoadKind<MakePoint>)
    ->Name("BM_CanvasLoad/Point")
    ->Arg(200000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(BM_CanvasLoadKind<MakePolyline>)
    ->Name("BM_CanvasLoad/Polyline4")
    ->Arg(200000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// EndLoading alone over N lines added in loading mode.
void BM_CanvasEndLoading(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    auto canvas = std::make_unique<TCADCanvas>();
    canvas->BeginLoading();
    canvas->ReserveObjects(n);
    AddLines(*canvas, n);
    state.ResumeTiming();

    canvas->EndLoading();

    state.PauseTiming();
    canvas.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_CanvasEndLoading)->Arg(500000)->Unit(benchmark::kMillisecond)->Iterations(3);

// Emptying a loaded drawing (a new document over it): every entity freed and
// every index emptied.
void BM_CanvasClearLoaded(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    auto canvas = std::make_unique<TCADCanvas>();
    canvas->BeginLoading();
    AddLines(*canvas, n);
    canvas->EndLoading();
    state.ResumeTiming();

    canvas->ResetDocument();

    state.PauseTiming();
    canvas.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_CanvasClearLoaded)->Arg(500000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
