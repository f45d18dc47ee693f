// Large edits on a drawing of N lines: ERASE of everything (one undo step of
// N delete records), its undo (U), its redo (REDO), and the restoring of N
// erased entities as OOPS does it (each added through the canvas, its add
// record taken into one "Oops" step). Each must cost time linear in N; the
// canvas's own bulk load of the same N lines runs beside them as the
// yardstick.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "canvas/CADCanvas.h"
#include "canvas/UndoRedo.h"
#include "entities/CADLine.h"

namespace {

std::unique_ptr<TDrawObject> LineAt(int I) {
  const double x = static_cast<double>(I % 1000);
  const double y = static_cast<double>(I / 1000);
  return std::make_unique<TCADLine>(nullptr, TPoint3D{x, y, 0.0}, TPoint3D{x + 0.5, y + 0.75, 0.0});
}

std::unique_ptr<TCADCanvas> LoadedCanvas(int N) {
  auto canvas = std::make_unique<TCADCanvas>();
  canvas->BeginLoading();
  canvas->ReserveObjects(N);
  for (int i = 0; i < N; ++i) canvas->AddObject(LineAt(i));
  canvas->EndLoading();
  return canvas;
}

// The yardstick: the same lines loaded in bulk.
void BM_BatchBulkLoad(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    auto canvas = LoadedCanvas(n);
    state.PauseTiming();
    canvas.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * n);
}

// Select all, then erase: one step of N delete records.
void BM_BatchEraseAll(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    auto canvas = LoadedCanvas(n);
    canvas->SelectAll();
    state.ResumeTiming();
    canvas->EraseSelection();
    state.PauseTiming();
    if (canvas->Objects().Count() != 0) state.SkipWithError("not everything was erased");
    canvas.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * n);
}

// The erase taken back (U), then made again (REDO).
void BM_BatchUndoRedoErase(benchmark::State& state, bool Redo) {
  const int n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    auto canvas = LoadedCanvas(n);
    canvas->SelectAll();
    canvas->EraseSelection();
    if (Redo) canvas->Undo();
    state.ResumeTiming();
    if (Redo)
      canvas->Redo();
    else
      canvas->Undo();
    state.PauseTiming();
    if (canvas->Objects().Count() != (Redo ? 0 : n)) state.SkipWithError("wrong entity count");
    canvas.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * n);
}
void BM_BatchUndoErase(benchmark::State& state) { BM_BatchUndoRedoErase(state, false); }
void BM_BatchRedoErase(benchmark::State& state) { BM_BatchUndoRedoErase(state, true); }

// N entities put back as OOPS does: each added through the canvas (handle,
// layer, indexes, undo record), the record taken into one composite that is
// filed once.
void BM_BatchOops(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    auto canvas = std::make_unique<TCADCanvas>();
    std::vector<std::unique_ptr<TDrawObject>> copies;
    copies.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) copies.push_back(LineAt(i));
    state.ResumeTiming();
    auto composite = std::make_unique<TCompositeCommand>("Oops");
    for (auto& e : copies) composite->Add(canvas->TakeBackRecord(canvas->AddObject(std::move(e))));
    canvas->UndoManager->AddExecuted(std::move(composite));
    canvas->Modified();
    state.PauseTiming();
    if (canvas->Objects().Count() != n) state.SkipWithError("wrong entity count");
    canvas.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * n);
}

constexpr int kLines = 1000000;
BENCHMARK(BM_BatchBulkLoad)->Arg(kLines)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_BatchEraseAll)->Arg(kLines)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_BatchUndoErase)->Arg(kLines)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_BatchRedoErase)->Arg(kLines)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_BatchOops)->Arg(kLines)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
