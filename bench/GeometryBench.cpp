// Projection and tessellation costs: what painting a large drawing pays per
// vertex and per arc.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <numbers>
#include <random>
#include <vector>

#include "core/Geometry.h"

namespace {

constexpr std::size_t kPointCount = 1'000'000;

const std::vector<TPoint3D>& Points() {
  static const std::vector<TPoint3D> points = [] {
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> coord(-5000, 5000);
    std::vector<TPoint3D> pts(kPointCount);
    for (TPoint3D& p : pts) p = TPoint3D{coord(rng), coord(rng), coord(rng) / 10};
    return pts;
  }();
  return points;
}

TViewportParams View(bool twisted, bool is3D) {
  TViewportParams v;
  v.MinX = -5000;
  v.MaxX = 5000;
  v.MinY = -4000;
  v.MaxY = 4000;
  FitViewWindow(v, 1920, 1080);
  if (twisted) v.Twist = 0.3;
  if (is3D) {
    v.Is3D = true;
    v.Camera.Yaw = 30;
    v.Camera.Pitch = 35;
    UpdateCameraMatrix(v.Camera);
  }
  return v;
}

void ProjectAll(benchmark::State& state, const TViewportParams& view) {
  const std::vector<TPoint3D>& pts = Points();
  std::vector<TPoint> out(pts.size());
  for (auto _ : state) {
    for (std::size_t i = 0; i < pts.size(); ++i) out[i] = WorldToScreen(pts[i], view);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(pts.size()));
}

void BM_WorldToScreen2D(benchmark::State& state) { ProjectAll(state, View(false, false)); }
void BM_WorldToScreen2DTwist(benchmark::State& state) { ProjectAll(state, View(true, false)); }
void BM_WorldToScreen3D(benchmark::State& state) { ProjectAll(state, View(false, true)); }

BENCHMARK(BM_WorldToScreen2D)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WorldToScreen2DTwist)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WorldToScreen3D)->Unit(benchmark::kMillisecond);

// One arc per iteration into a reused array: the argument is the segment
// count, 0 for the automatic count (a quarter circle of radius 10 gives 786).
void BM_TessellateArcXY(benchmark::State& state) {
  const int segments = static_cast<int>(state.range(0));
  TPoint3DArray pts;
  for (auto _ : state) {
    TessellateArcXY(pts, TPoint3D{100, 200, 0}, true, segments, 10, 0.25, 0.25 + std::numbers::pi / 2);
    benchmark::DoNotOptimize(pts.data());
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(pts.size()));
}
BENCHMARK(BM_TessellateArcXY)->Arg(16)->Arg(64)->Arg(0);

// A polyline's worth of bulged segments (1000), each into a fresh array, as
// a polyline tessellation does.
void BM_TessellateBulgeSegment(benchmark::State& state) {
  const int segments = static_cast<int>(state.range(0));
  std::vector<TPoint3D> ends(1001);
  for (std::size_t i = 0; i < ends.size(); ++i) ends[i] = TPoint3D{static_cast<double>(i), (i % 2) * 0.5, 0};
  std::size_t total = 0;
  for (auto _ : state) {
    for (std::size_t i = 0; i + 1 < ends.size(); ++i) {
      TPoint3DArray pts;
      TessellateBulgeSegment(pts, ends[i], ends[i + 1], segments, i % 2 ? 0.4 : -0.4);
      total += pts.size();
      benchmark::DoNotOptimize(pts.data());
    }
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(total));
}
BENCHMARK(BM_TessellateBulgeSegment)->Arg(8)->Arg(0);

}  // namespace
