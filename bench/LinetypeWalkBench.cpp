// A complex linetype (dashes and a circle shape of the shape registry)
// walked along a polyline of 1,000,000 segments into the null context, side
// by side with the same polyline in the dash-only pattern of its dashes (the
// plain dash walk, the cheapest way to draw that line at all), both without
// and with the view bound that skips what lies outside a 1920 x 1080 view.
#include <benchmark/benchmark.h>

#include "render/GeometryStyle.h"
#include "render/LinetypeWalk.h"
#include "render/RecordingRenderContext.h"
#include "render/ResourceManager.h"

namespace {

constexpr int kSegments = 1000000;

// A zigzag of segments about 14 px long, running across the view and far
// beyond it.
const TPointArray& Zigzag() {
  static const TPointArray points = [] {
    TPointArray p;
    p.reserve(kSegments + 1);
    for (int i = 0; i <= kSegments; ++i) p.push_back(TPoint{i * 10, 500 + ((i % 2) ? 10 : -10)});
    return p;
  }();
  return points;
}

TLinetypeEntry& Fence() {
  static TLinetypeEntry entry = [] {
    TPatternElement dash, gap, circle;
    dash.Length = 12.7;
    gap.Length = -2.54;
    circle.Kind = pekShape;
    circle.ShapeName = "CIRC1";
    circle.ShapeFile = "ltypeshp.shx";
    circle.Scale = 1.27;
    return TLinetypeEntry("FENCE_ROUND", "", std::vector<TPatternElement>{dash, gap, circle, gap}, false);
  }();
  return entry;
}

void BM_ComplexLinetypeWalk(benchmark::State& state) {
  velmo::TResourceManagerScope resources;
  TNullRC rc;
  if (state.range(0)) rc.ClipRect = TRect{0, 0, 1920, 1080};
  for (auto _ : state) DrawComplexLinetype(rc, Zigzag(), &Fence(), nullptr, 1.0);
  state.SetItemsProcessed(state.iterations() * kSegments);
}
BENCHMARK(BM_ComplexLinetypeWalk)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_DashOnlyWalk(benchmark::State& state) {
  const std::vector<double> dashes = {12.7, -2.54, -2.54};
  const TDashPattern pattern{dashes.data(), static_cast<int>(dashes.size())};
  TNullRC rc;
  if (state.range(0)) rc.ClipRect = TRect{0, 0, 1920, 1080};
  for (auto _ : state) DrawDashedPolyline(rc, Zigzag(), pattern, 1.0);
  state.SetItemsProcessed(state.iterations() * kSegments);
}
BENCHMARK(BM_DashOnlyWalk)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
