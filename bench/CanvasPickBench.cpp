// Picking and area selection on a drawing of a million lines.
//
// The drawing is a 1000 x 1000 grid of short lines (one per drawing unit,
// 0.6 x 0.4 units each) loaded in loading mode; the control is 1000 x 1000
// pixels without rulers. Two views: the whole drawing (a line per pixel, so
// the 21 x 21 pick box holds about 440 candidates, the worst case of a
// dense drawing) and a zoom on 100 x 100 units (a few candidates).
//
//   BM_RolloverMove   the rollover pass of one pointer move (a new position
//                     every iteration): goal well under 4 ms
//   BM_PointPick      a command's point pick (PickObjectAt)
//   BM_ClickSelect    the canvas's click selection (PickAt)
//   BM_WindowSelect   a window selection over a quarter of the drawing
//                     (250 000 lines) and over all of it: goal 50 ms
//   BM_RemoveLines    removing 100 000 of the lines in one call: goal 50 ms
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "canvas/CADCanvas.h"
#include "canvas/CanvasHost.h"
#include "entities/CADLine.h"

namespace {

constexpr int kSide = 1000;  // lines per row and per column

class TBenchHost : public ICanvasHost {
 public:
  void RequestRepaint() override {}
  int ClientWidth() const override { return 1000; }
  int ClientHeight() const override { return 1000; }
  std::int64_t TickCount() const override { return 0; }
  void SetCursor(TCursorShape) override {}
};

struct TDrawing {
  TBenchHost Host;
  TCADCanvas Canvas{&Host};
  std::vector<TDrawObject*> Lines;

  TDrawing() {
    Canvas.SetRulerVisible(false);
    Canvas.BeginLoading();
    Canvas.ReserveObjects(kSide * kSide);
    Lines.reserve(static_cast<std::size_t>(kSide) * kSide);
    for (int i = 0; i < kSide; ++i)
      for (int j = 0; j < kSide; ++j) {
        auto l = std::make_unique<TCADLine>(nullptr, TPoint3D{i + 0.2, j + 0.3, 0.0}, TPoint3D{i + 0.8, j + 0.7, 0.0});
        Lines.push_back(l.get());
        Canvas.AddObject(std::move(l));
      }
    Canvas.EndLoading();
  }
  void ShowAll() { Canvas.SetViewWindow(0, kSide, 0, kSide); }
  void ShowZoomed() { Canvas.SetViewWindow(450, 550, 450, 550); }
};

// One drawing for the read-only benchmarks.
TDrawing& Shared() {
  static TDrawing* d = new TDrawing();
  return *d;
}

void SetView(TDrawing& D, const benchmark::State& State) {
  if (State.range(0) == 0)
    D.ShowAll();
  else
    D.ShowZoomed();
}

// Pointer positions that wander over the middle of the control.
TPoint Wander(std::int64_t I) {
  return TPoint{static_cast<std::int32_t>(200 + (I * 37) % 600), static_cast<std::int32_t>(200 + (I * 53) % 600)};
}

void BM_RolloverMove(benchmark::State& State) {
  TDrawing& d = Shared();
  SetView(d, State);
  d.Canvas.UpdateHoverCandidates(TPoint{1, 1});  // indexes built
  std::int64_t i = 0, candidates = 0;
  for (auto _ : State) {
    d.Canvas.UpdateHoverCandidates(Wander(i++));
    candidates += d.Canvas.HoverCount;
  }
  State.counters["candidates"] = static_cast<double>(candidates) / static_cast<double>(i);
}
BENCHMARK(BM_RolloverMove)->Arg(0)->Arg(1)->ArgName("zoomed")->Unit(benchmark::kMillisecond);

void BM_PointPick(benchmark::State& State) {
  TDrawing& d = Shared();
  SetView(d, State);
  std::int64_t i = 0, found = 0;
  for (auto _ : State) {
    TDrawObject* e = d.Canvas.PickObjectAt(Wander(i++), d.Canvas.PickTolerance());
    found += e != nullptr;
    benchmark::DoNotOptimize(e);
  }
  State.counters["found"] = static_cast<double>(found) / static_cast<double>(i);
}
BENCHMARK(BM_PointPick)->Arg(0)->Arg(1)->ArgName("zoomed")->Unit(benchmark::kMillisecond);

void BM_ClickSelect(benchmark::State& State) {
  TDrawing& d = Shared();
  SetView(d, State);
  std::int64_t i = 0;
  for (auto _ : State) {
    d.Canvas.PickAt(Wander(i++), false);
    if (d.Canvas.GetSelection().Count() > 1000) {
      State.PauseTiming();
      d.Canvas.ClearSelection();
      State.ResumeTiming();
    }
  }
  d.Canvas.ClearSelection();
}
BENCHMARK(BM_ClickSelect)->Arg(0)->Arg(1)->ArgName("zoomed")->Unit(benchmark::kMillisecond);

// Range 0: a window over a quarter of the drawing; 1: over all of it.
void BM_WindowSelect(benchmark::State& State) {
  TDrawing& d = Shared();
  d.ShowAll();
  const bool all = State.range(0) != 0;
  const TPoint from = all ? TPoint{0, 0} : TPoint{250, 250};
  const TPoint to = all ? TPoint{1000, 1000} : TPoint{750, 750};
  int selected = 0;
  for (auto _ : State) {
    d.Canvas.SelectInRect(from, to, false, false);
    State.PauseTiming();
    selected = d.Canvas.GetSelection().Count();
    d.Canvas.ClearSelection();
    State.ResumeTiming();
  }
  State.counters["selected"] = selected;
}
BENCHMARK(BM_WindowSelect)->Arg(0)->Arg(1)->ArgName("all")->Unit(benchmark::kMillisecond)->Iterations(5);

// Every tenth line removed in one call (the drawing is built anew for each
// run, outside the timing).
void BM_RemoveLines(benchmark::State& State) {
  for (auto _ : State) {
    State.PauseTiming();
    auto d = std::make_unique<TDrawing>();
    d->ShowAll();
    d->Canvas.UpdateHoverCandidates(TPoint{500, 500});
    std::vector<TDrawObject*> victims;
    victims.reserve(d->Lines.size() / 10);
    for (std::size_t k = 0; k < d->Lines.size(); k += 10) victims.push_back(d->Lines[k]);
    State.ResumeTiming();
    d->Canvas.RemoveObjects(victims);
    State.PauseTiming();
    d.reset();
    State.ResumeTiming();
  }
}
BENCHMARK(BM_RemoveLines)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
