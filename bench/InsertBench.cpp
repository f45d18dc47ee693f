// Block references in the frame: 10000 references of a 100-line block, two
// attributes each, painted into the null context beside the same one million
// lines drawn flat; and the cost of redefining the block, which makes every
// reference measure again and rebuild its copies on the next frame.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>

#include "canvas/CADCanvas.h"
#include "canvas/CanvasInserts.h"
#include "canvas/CanvasPaintDevice.h"
#include "entities/CADBlock.h"
#include "entities/CADInsert.h"
#include "entities/CADLine.h"
#include "entities/CADText.h"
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

constexpr int kReferences = 10000;
constexpr int kBlockLines = 100;

TBenchHost& Host() {
  static TBenchHost host;
  return host;
}

// The block's lines in a 10 x 10 unit cell, fixed seed.
std::unique_ptr<TCADLine> BlockLine(TCADCanvas& C, std::mt19937& Rng, double X, double Y) {
  std::uniform_real_distribution<double> d(0.0, 10.0);
  return std::make_unique<TCADLine>(&C, TPoint3D{X + d(Rng), Y + d(Rng), 0}, TPoint3D{X + d(Rng), Y + d(Rng), 0});
}

TPoint3D Place(int I) { return TPoint3D{(I % 100) * 100.0, (I / 100) * 100.0, 0}; }

TCADCanvas& References() {
  static std::unique_ptr<TCADCanvas> canvas = [] {
    auto c = std::make_unique<TCADCanvas>(&Host());
    c->SetRulerVisible(false);
    std::mt19937 rng(7);
    TCADBlock* block = c->AddBlock("CELL", TPoint3D{0, 0, 0});
    for (int i = 0; i < kBlockLines; ++i) block->AddObject(BlockLine(*c, rng, 0, 0));
    c->BeginLoading();
    for (int i = 0; i < kReferences; ++i) {
      auto ins = std::make_unique<TCADInsert>(c.get(), Place(i), "CELL");
      for (const char* tag : {"ID", "NOTE"}) {
        auto a = std::make_unique<TCADText>(c.get(), Place(i), tag);
        a->AttribTag = tag;
        a->Height = 1.0;
        ins->Attributes.Add(a.release());
      }
      ins->UpdateBounds();
      c->AddObject(std::move(ins));
    }
    c->EndLoading();
    return c;
  }();
  return *canvas;
}

// The same lines placed flat, with the two attribute texts of each cell.
TCADCanvas& Flat() {
  static std::unique_ptr<TCADCanvas> canvas = [] {
    auto c = std::make_unique<TCADCanvas>(&Host());
    c->SetRulerVisible(false);
    c->BeginLoading();
    c->ReserveObjects(kReferences * (kBlockLines + 2));
    for (int i = 0; i < kReferences; ++i) {
      std::mt19937 rng(7);
      const TPoint3D p = Place(i);
      for (int k = 0; k < kBlockLines; ++k) c->AddObject(BlockLine(*c, rng, p.X, p.Y));
      for (const char* tag : {"ID", "NOTE"}) {
        auto a = std::make_unique<TCADText>(c.get(), p, tag);
        a->Height = 1.0;
        c->AddObject(std::move(a));
      }
    }
    c->EndLoading();
    return c;
  }();
  return *canvas;
}

void Frame(benchmark::State& State, TCADCanvas& Canvas) {
  Canvas.SetViewWindow(0, 10000, 0, 10000);
  TNullRC rc;
  TRCPaintDevice device(rc);
  for (auto _ : State) Canvas.Paint(device);
}

void BM_FrameTenThousandReferences(benchmark::State& State) { Frame(State, References()); }
BENCHMARK(BM_FrameTenThousandReferences)->Unit(benchmark::kMillisecond);

void BM_FrameSameLinesFlat(benchmark::State& State) { Frame(State, Flat()); }
BENCHMARK(BM_FrameSameLinesFlat)->Unit(benchmark::kMillisecond);

// A line of the block moves; every reference measures again, and the next
// frame rebuilds their copies.
void BM_RedefineBlockThenFrame(benchmark::State& State) {
  TCADCanvas& canvas = References();
  canvas.SetViewWindow(0, 10000, 0, 10000);
  TNullRC rc;
  TRCPaintDevice device(rc);
  TCADBlock* block = canvas.FindBlock("CELL");
  double dx = 0.01;
  for (auto _ : State) {
    block->Entities.Get(0)->Move(TPoint3D{dx, 0, 0});
    dx = -dx;
    velmo::RefreshInserts(canvas, "CELL");
    canvas.Paint(device);
  }
}
BENCHMARK(BM_RedefineBlockThenFrame)->Unit(benchmark::kMillisecond);

}  // namespace
