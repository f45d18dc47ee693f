// The canvas's frame without a display: the window query, the order of the
// frame's entities and the entity pass into the null context, for a drawing
// of one million lines seen whole and zoomed in on a few of them.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>

#include "canvas/CADCanvas.h"
#include "canvas/CanvasPaintDevice.h"
#include "entities/CADLine.h"
#include "render/RecordingRenderContext.h"

namespace {

class TBenchHost : public ICanvasHost {
 public:
  void RequestRepaint() override {}
  int ClientWidth() const override { return 1280; }
  int ClientHeight() const override { return 1024; }
  std::int64_t TickCount() const override { return 0; }
  void SetCursor(TCursorShape) override {}
};

// One million short lines over 10000 x 10000 units, fixed seed.
TCADCanvas& Drawing() {
  static TBenchHost host;
  static std::unique_ptr<TCADCanvas> canvas = [] {
    auto c = std::make_unique<TCADCanvas>(&host);
    c->SetRulerVisible(false);
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> pos(0.0, 10000.0), d(-5.0, 5.0);
    c->BeginLoading();
    c->ReserveObjects(1000000);
    for (int i = 0; i < 1000000; ++i) {
      const double x = pos(rng), y = pos(rng);
      c->AddObject(std::make_unique<TCADLine>(c.get(), TPoint3D{x, y, 0}, TPoint3D{x + d(rng), y + d(rng), 0}));
    }
    c->EndLoading();
    return c;
  }();
  return *canvas;
}

void Frame(benchmark::State& State, double XMin, double XMax, double YMin, double YMax) {
  TCADCanvas& canvas = Drawing();
  canvas.SetViewWindow(XMin, XMax, YMin, YMax);
  TNullRC rc;
  TRCPaintDevice device(rc);
  for (auto _ : State) canvas.Paint(device);
  State.counters["listed"] = static_cast<double>(canvas.DrawList.Count());
}

void BM_FrameWholeDrawing(benchmark::State& State) { Frame(State, 0, 10000, 0, 10000); }
BENCHMARK(BM_FrameWholeDrawing)->Unit(benchmark::kMillisecond);

// About a hundred of the million lines in view.
void BM_FrameZoomedIn(benchmark::State& State) { Frame(State, 5000, 5100, 5000, 5100); }
BENCHMARK(BM_FrameZoomedIn)->Unit(benchmark::kMillisecond);

}  // namespace
