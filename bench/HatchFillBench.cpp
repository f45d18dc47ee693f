// Hatch fill costs: a detailed boundary (1000 vertices) with islands filled
// with ANSI31 from a coarse to a fine scale, and drawing the result.
#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "render/HatchFill.h"
#include "render/RecordingRenderContext.h"

namespace {

// A wavy outline of radius about 100 and `count` vertices about (cx, cy).
TPoint3DArray Ring(double cx, double cy, double radius, double wave, int count) {
  TPoint3DArray pts;
  pts.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    const double a = 2 * std::numbers::pi * i / count;
    const double r = radius + wave * std::sin(8 * a);
    pts.push_back(TPoint3D{cx + r * std::cos(a), cy + r * std::sin(a), 0});
  }
  return pts;
}

struct Boundary {
  TPoint3DArray outer = Ring(0, 0, 100, 5, 1000);
  TPoint3DArrayOfArray islands = [] {
    TPoint3DArrayOfArray list;
    list.push_back(Ring(0, 0, 12, 1, 64));
    for (int k = 0; k < 12; ++k) {
      const double a = 2 * std::numbers::pi * k / 12;
      list.push_back(Ring(55 * std::cos(a), 55 * std::sin(a), 8, 0.5, 64));
    }
    return list;
  }();
};

const Boundary& Shape() {
  static const Boundary shape;
  return shape;
}

const THatchPatternDef& Ansi31() {
  static THatchPatternRegistry reg;
  if (reg.MainList->Count() == 0) reg.AddBuiltins();
  return *reg.Find("ANSI31", 0);
}

// Scale in thousandths: 1000 gives lines 0.125 apart (about 1,600 lines),
// 20 gives lines 0.0025 apart (about 80,000 lines).
void BM_HatchLoopsAnsi31(benchmark::State& state) {
  const double scale = static_cast<double>(state.range(0)) / 1000.0;
  const Boundary& b = Shape();
  THatchSegmentArray segs;
  for (auto _ : state) {
    HatchLoopsSegments(b.outer, b.islands, 0, Ansi31(), segs, scale, 0.0);
    benchmark::DoNotOptimize(segs.data());
  }
  state.counters["segments"] = static_cast<double>(segs.size());
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(segs.size()));
}
BENCHMARK(BM_HatchLoopsAnsi31)->Arg(1000)->Arg(100)->Arg(20)->Unit(benchmark::kMillisecond);

void BM_DrawHatchSegments(benchmark::State& state) {
  const Boundary& b = Shape();
  THatchSegmentArray segs;
  HatchLoopsSegments(b.outer, b.islands, 0, Ansi31(), segs, 0.1, 0.0);
  TViewportParams view;
  view.MinX = -60;
  view.MaxX = 60;
  view.MinY = -40;
  view.MaxY = 40;
  FitViewWindow(view, 1920, 1080);
  TNullRC rc;
  for (auto _ : state) DrawHatchSegments(rc, segs, view, 0xFF);
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(segs.size()));
}
BENCHMARK(BM_DrawHatchSegments)->Unit(benchmark::kMillisecond);

}  // namespace
