// MOVE and COPY of a large selection, typed as a user types them (the
// command line's registry runs the commands), measured to the finished
// undoable change, side by side with the canvas's own bulk addition of the
// same entities (loading mode, no undo) as the yardstick a copy of the
// selection should stay near.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "canvas/CADCanvas.h"
#include "canvas/CADCommandLine.h"
#include "canvas/UndoRedo.h"
#include "commands/framework/CADCommandLineIntegration.h"
#include "commands/framework/CADCommandRegistry.h"
#include "commands/sysvars/CADSystemVars.h"
#include "entities/CADLine.h"

namespace {

// A drawing of N lines with its command line wiring.
struct TDrawing {
  TCADCanvas Canvas;
  TCADCommandLine CommandLine;
  TCADSystemVars SystemVars;
  std::unique_ptr<TCADCommandLineHelper> Helper;

  explicit TDrawing(int N) {
    Canvas.SetViewWindow(0, 1000, 0, 1000);
    SystemVars.AttachCanvas(&Canvas);
    Helper = std::make_unique<TCADCommandLineHelper>(&CommandLine, &Canvas);
    Helper->SetSystemVars(&SystemVars);
    Canvas.BeginLoading();
    Canvas.ReserveObjects(N);
    for (int i = 0; i < N; ++i) {
      const double x = static_cast<double>(i % 1000), y = static_cast<double>(i / 1000);
      Canvas.AddObject(std::make_unique<TCADLine>(nullptr, TPoint3D{x, y, 0.0}, TPoint3D{x + 0.5, y + 0.75, 0.0}));
    }
    Canvas.EndLoading();
  }
  ~TDrawing() { Helper.reset(); }
  void Type(const std::string& Line) { Helper->Registry->ProcessCommandLine(nullptr, Line); }
  void SelectAll() {
    Canvas.ClearSelection();
    Canvas.SelectAll();
  }
};

// MOVE of every entity by a typed base point and second point: one
// TMoveCommand over the selection.
void BM_MoveSelection(benchmark::State& state) {
  TDrawing d(static_cast<int>(state.range(0)));
  d.SelectAll();
  for (auto _ : state) {
    d.Type("MOVE");
    d.Type("0,0");
    d.Type("1,1");
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_MoveSelection)->Arg(100000)->Unit(benchmark::kMillisecond);

// COPY of every entity, one placement, ended with Enter: N new entities in
// one undo record. The copies are undone and dropped between iterations.
void BM_CopySelection(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  TDrawing d(n);
  for (auto _ : state) {
    state.PauseTiming();
    d.SelectAll();
    state.ResumeTiming();
    d.Type("COPY");
    d.Type("0,0");
    d.Type("2000,0");
    d.Type("");
    state.PauseTiming();
    if (d.Canvas.Objects().Count() != 2 * n) state.SkipWithError("COPY did not copy the selection");
    d.Canvas.Undo();
    d.Canvas.UndoManager->Clear();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_CopySelection)->Arg(100000)->Unit(benchmark::kMillisecond);

// The yardstick: the same N clones handed to the canvas in loading mode
// (no undo record, indexes rebuilt once at the end).
void BM_CanvasBulkAdd(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  TDrawing d(n);
  for (auto _ : state) {
    state.PauseTiming();
    std::vector<std::unique_ptr<TDrawObject>> clones;
    clones.reserve(static_cast<std::size_t>(n));
    for (TDrawObject* e : d.Canvas.Objects()) {
      clones.push_back(e->Clone());
      clones.back()->Move(TPoint3D{2000, 0, 0});
    }
    std::vector<TDrawObject*> added;
    added.reserve(clones.size());
    state.ResumeTiming();
    d.Canvas.BeginLoading();
    for (auto& c : clones) {
      added.push_back(c.get());
      d.Canvas.AddObject(std::move(c));
    }
    d.Canvas.EndLoading();
    state.PauseTiming();
    d.Canvas.RemoveObjects(added);
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_CanvasBulkAdd)->Arg(100000)->Unit(benchmark::kMillisecond);

// The yardstick with the copies' making counted too: clone, move and bulk
// addition, the work COPY does without its undo record.
void BM_CloneAndBulkAdd(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  TDrawing d(n);
  std::vector<TDrawObject*> sources(d.Canvas.Objects().Items());
  for (auto _ : state) {
    std::vector<TDrawObject*> added;
    added.reserve(sources.size());
    d.Canvas.BeginLoading();
    for (TDrawObject* e : sources) {
      std::unique_ptr<TDrawObject> c = e->Clone();
      c->Move(TPoint3D{2000, 0, 0});
      added.push_back(c.get());
      d.Canvas.AddObject(std::move(c));
    }
    d.Canvas.EndLoading();
    state.PauseTiming();
    d.Canvas.RemoveObjects(added);
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_CloneAndBulkAdd)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
