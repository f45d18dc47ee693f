// The entity paint path over a drawing of 100k lines: DrawStyled into a
// context that draws nothing, with a view prepared once, as the canvas does
// on every repaint. The paint path must not allocate per entity: this program
// counts every operator new while painting and reports the count per entity
// ("allocs_per_entity"); a non-zero count marks the run as an error.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "entities/CADLine.h"
#include "entities/CADPoint.h"
#include "entities/Layer.h"
#include "render/RecordingRenderContext.h"

namespace {
std::atomic<std::int64_t> gAllocations{0};
}  // namespace

// The replaced operator delete below frees with std::free what the replaced
// operator new took from std::malloc; once inlined, GCC sees a free of memory
// from new and warns, which does not apply to a matched replacement pair.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

// Counting allocation functions for this program.
void* operator new(std::size_t Size) {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(Size ? Size : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t Size) {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(Size ? Size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* P) noexcept { std::free(P); }
void operator delete[](void* P) noexcept { std::free(P); }
void operator delete(void* P, std::size_t) noexcept { std::free(P); }
void operator delete[](void* P, std::size_t) noexcept { std::free(P); }

namespace {

constexpr int kEntities = 100000;

enum class TStyle { Solid, BuiltinDashed, NamedDashed, Points };

struct TDrawing {
  TLayer Layer{"0"};
  TLinetypeList Linetypes;
  std::vector<std::unique_ptr<TDrawObject>> Entities;
  TViewportParams View;

  explicit TDrawing(TStyle Style) {
    Layer.Color = 0x00FF00;
    Layer.Lineweight = 35;
    Linetypes.Add(new TLinetypeEntry("DASHED2", "", std::vector<double>{0.5, -0.25}, false));
    View.MinX = 0.0;
    View.MinY = 0.0;
    View.MaxX = 1000.0;
    View.MaxY = 1000.0;
    View.ScaleX = 1.0;
    View.ScaleY = 1.0;
    View.CenterX = 500.0;
    View.CenterY = 500.0;
    View.LtScale = 10.0;
    View.Linetypes = &Linetypes;
    View.PointStyle = psCrossCircle;
    Entities.reserve(kEntities);
    for (int i = 0; i < kEntities; ++i) {
      // Lines of about 50 px scattered over the view.
      const double x = (i * 37) % 950, y = (i * 91) % 950;
      std::unique_ptr<TDrawObject> e;
      if (Style == TStyle::Points)
        e = std::make_unique<TCADPoint>(nullptr, TPoint3D{x, y, 0});
      else
        e = std::make_unique<TCADLine>(nullptr, TPoint3D{x, y, 0}, TPoint3D{x + 40, y + 30, 0});
      e->SetLayer(&Layer);
      if (Style == TStyle::BuiltinDashed) e->LineType = ltDashed;
      if (Style == TStyle::NamedDashed) e->EditExtra().CustomLinetype = "DASHED2";
      Entities.push_back(std::move(e));
    }
  }
};

void PaintAll(benchmark::State& state, TStyle Style) {
  const std::int64_t beforeDrawing = gAllocations.load(std::memory_order_relaxed);
  TDrawing drawing(Style);
  if (gAllocations.load(std::memory_order_relaxed) - beforeDrawing < kEntities) {
    state.SkipWithError("allocation counting is not in effect");
    return;
  }
  TNullRC rc;
  rc.PixelScale = 1.0;
  rc.ShowLineweights = true;
  std::int64_t allocations = 0;
  for (auto _ : state) {
    const std::int64_t before = gAllocations.load(std::memory_order_relaxed);
    for (auto& e : drawing.Entities) e->DrawStyled(rc, drawing.View);
    allocations += gAllocations.load(std::memory_order_relaxed) - before;
  }
  state.SetItemsProcessed(state.iterations() * kEntities);
  const double perEntity = static_cast<double>(allocations) / (static_cast<double>(state.iterations()) * kEntities);
  state.counters["allocs_per_entity"] = perEntity;
  if (allocations != 0) state.SkipWithError("the paint path allocated");
}

void BM_PaintSolidLines(benchmark::State& state) { PaintAll(state, TStyle::Solid); }
void BM_PaintBuiltinDashedLines(benchmark::State& state) { PaintAll(state, TStyle::BuiltinDashed); }
void BM_PaintNamedDashedLines(benchmark::State& state) { PaintAll(state, TStyle::NamedDashed); }
void BM_PaintPoints(benchmark::State& state) { PaintAll(state, TStyle::Points); }

BENCHMARK(BM_PaintSolidLines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintBuiltinDashedLines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintNamedDashedLines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintPoints)->Unit(benchmark::kMillisecond);

}  // namespace
