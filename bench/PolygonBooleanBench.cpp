// The union and the overlap of two polygons of 2,000 edges each, against
// Clipper (Debian's libpolyclipping), which the benchmark alone links: the
// model library does not use it. Clipper works on integer coordinates, so
// its input is the same polygons scaled by 1e6 and rounded; both sides
// report the area of their result, which agree.
//
// The polygons are wavy rings (a radius that swings with the angle), offset
// so that their outlines cross many times: the case where an edge-against-
// edge search costs most.
#include <benchmark/benchmark.h>

#include <clipper.hpp>
#include <cmath>
#include <numbers>

#include "core/PolygonClip.h"

namespace {

constexpr int kEdges = 2000;
constexpr double kClipperScale = 1e6;

TPoint3DArray WavyRing(double Cx, double Cy, double Phase) {
  TPoint3DArray p;
  p.reserve(kEdges);
  for (int i = 0; i < kEdges; ++i) {
    const double a = 2 * std::numbers::pi * i / kEdges;
    const double r = 100 + 8 * std::sin(37 * a + Phase);
    p.push_back({Cx + r * std::cos(a), Cy + r * std::sin(a), 0});
  }
  return p;
}

const TPoint3DArray& A() {
  static const TPoint3DArray a = WavyRing(0, 0, 0);
  return a;
}
const TPoint3DArray& B() {
  static const TPoint3DArray b = WavyRing(60, 10, 1.3);
  return b;
}

ClipperLib::Path ToPath(const TPoint3DArray& P) {
  ClipperLib::Path path;
  for (const TPoint3D& q : P)
    path.emplace_back(static_cast<ClipperLib::cInt>(std::llround(q.X * kClipperScale)),
                      static_cast<ClipperLib::cInt>(std::llround(q.Y * kClipperScale)));
  return path;
}

double ClipperArea(const ClipperLib::Paths& Result) {
  double a = 0;
  for (const ClipperLib::Path& p : Result) a += ClipperLib::Area(p);
  return a / (kClipperScale * kClipperScale);
}

void BM_VelmoUnion(benchmark::State& State) {
  double area = 0;
  for (auto _ : State) {
    TPoint3DArrayArray faces, holes;
    PolygonUnion(A(), B(), faces, holes);
    area = 0;
    for (const auto& f : faces) area += PolygonArea2D(f);
    for (const auto& h : holes) area -= PolygonArea2D(h);
    benchmark::DoNotOptimize(area);
  }
  State.counters["area"] = area;
}
BENCHMARK(BM_VelmoUnion)->Unit(benchmark::kMillisecond);

void BM_ClipperUnion(benchmark::State& State) {
  const ClipperLib::Path a = ToPath(A()), b = ToPath(B());
  double area = 0;
  for (auto _ : State) {
    ClipperLib::Clipper c;
    c.AddPath(a, ClipperLib::ptSubject, true);
    c.AddPath(b, ClipperLib::ptClip, true);
    ClipperLib::Paths result;
    c.Execute(ClipperLib::ctUnion, result, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
    area = ClipperArea(result);
    benchmark::DoNotOptimize(area);
  }
  State.counters["area"] = area;
}
BENCHMARK(BM_ClipperUnion)->Unit(benchmark::kMillisecond);

void BM_VelmoOverlap(benchmark::State& State) {
  double area = 0;
  for (auto _ : State) {
    TPoint3DArrayArray aOnly, bOnly;
    area = PolygonOverlap(A(), B(), aOnly, bOnly);
    benchmark::DoNotOptimize(area);
  }
  State.counters["area"] = area;
}
BENCHMARK(BM_VelmoOverlap)->Unit(benchmark::kMillisecond);

void BM_ClipperIntersection(benchmark::State& State) {
  const ClipperLib::Path a = ToPath(A()), b = ToPath(B());
  double area = 0;
  for (auto _ : State) {
    ClipperLib::Clipper c;
    c.AddPath(a, ClipperLib::ptSubject, true);
    c.AddPath(b, ClipperLib::ptClip, true);
    ClipperLib::Paths result;
    c.Execute(ClipperLib::ctIntersection, result, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
    area = ClipperArea(result);
    benchmark::DoNotOptimize(area);
  }
  State.counters["area"] = area;
}
BENCHMARK(BM_ClipperIntersection)->Unit(benchmark::kMillisecond);

}  // namespace
