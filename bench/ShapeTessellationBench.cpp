// A frame of 100,000 splines and 100,000 ellipses: the splines rebuild their
// cached tessellations (as after an edit that touched them all) and every
// entity draws through a render context that only counts what it is given.
// The yardstick is the bare arithmetic of the same curves written as plain
// loops into one buffer (Catmull-Rom weights per point, cos and sin per
// ellipse point), without entities, caches, projection or drawing calls.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <random>
#include <vector>

#include "entities/CADEllipse.h"
#include "entities/CADSpline.h"
#include "render/CADRenderContext.h"

namespace {

constexpr int kCount = 100'000;

// Counts strokes; draws nothing.
class TCountingRC : public TCADRenderContext {
 public:
  std::int64_t Strokes = 0;
  TPen Pen;
  TBrush Brush;
  TFont Font;
  TPen* GetPen() override { return &Pen; }
  TBrush* GetBrush() override { return &Brush; }
  TFont* GetFont() override { return &Font; }
  void MoveTo(std::int32_t, std::int32_t) override {}
  void LineTo(std::int32_t, std::int32_t) override { ++Strokes; }
  void SetPixel(std::int32_t, std::int32_t, TColor) override {}
  void Arc(std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
           std::int32_t) override {}
  void Polygon(std::span<const TPoint>) override {}
  void Polyline(std::span<const TPoint> P) override { Strokes += static_cast<std::int64_t>(P.size()); }
  void FillRect(const TRect&) override {}
  void Rectangle(std::int32_t, std::int32_t, std::int32_t, std::int32_t) override {}
  void Ellipse(std::int32_t, std::int32_t, std::int32_t, std::int32_t) override {}
  void TextOut(std::int32_t, std::int32_t, std::string_view) override {}
  std::int32_t TextWidth(std::string_view) override { return 0; }
  std::int32_t TextHeight(std::string_view) override { return 0; }
};

TViewportParams View() {
  TViewportParams v;
  v.MinX = 0, v.MaxX = 10000, v.MinY = 0, v.MaxY = 10000;
  v.ScaleX = v.ScaleY = 0.1;
  v.CenterX = v.CenterY = 5000;
  return v;
}

struct TScene {
  std::vector<std::unique_ptr<TCADSpline>> Splines;
  std::vector<std::unique_ptr<TCADEllipse>> Ellipses;
  TScene() {
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> at(0, 10000), off(-20, 20), r(1, 50), ang(0, 360);
    for (int i = 0; i < kCount; ++i) {
      auto s = std::make_unique<TCADSpline>(nullptr);
      const double x = at(rng), y = at(rng);
      for (int k = 0; k < 5; ++k) s->AddPoint({x + k * 10, y + off(rng), 0});
      s->Steps = 8;
      Splines.push_back(std::move(s));
      Ellipses.push_back(std::make_unique<TCADEllipse>(nullptr, TPoint3D{at(rng), at(rng), 0}, r(rng), r(rng), ang(rng)));
    }
  }
};

TScene& Scene() {
  static TScene scene;
  return scene;
}

void BM_SplinesRebuildAndDraw(benchmark::State& State) {
  TScene& s = Scene();
  const TViewportParams view = View();
  TCountingRC rc;
  for (auto _ : State) {
    for (auto& e : s.Splines) {
      e->Dirty = true;
      e->Draw(rc, view);
    }
  }
  State.counters["strokes/frame"] = static_cast<double>(rc.Strokes) / static_cast<double>(State.iterations());
}
BENCHMARK(BM_SplinesRebuildAndDraw)->Unit(benchmark::kMillisecond);

void BM_EllipsesDraw(benchmark::State& State) {
  TScene& s = Scene();
  const TViewportParams view = View();
  TCountingRC rc;
  rc.PixelScale = 5;  // 8 to 72 segments by size
  for (auto _ : State)
    for (auto& e : s.Ellipses) e->Draw(rc, view);
  State.counters["strokes/frame"] = static_cast<double>(rc.Strokes) / static_cast<double>(State.iterations());
}
BENCHMARK(BM_EllipsesDraw)->Unit(benchmark::kMillisecond);

// The yardstick: the same points by plain loops.
void BM_PlainCurveArithmetic(benchmark::State& State) {
  TScene& s = Scene();
  std::vector<TPoint3D> out(200);
  for (auto _ : State) {
    for (auto& sp : s.Splines) {
      const TPoint3DArray& p = sp->Points;
      std::size_t n = 0;
      for (std::size_t k = 0; k + 1 < p.size(); ++k) {
        const TPoint3D a = k > 0 ? p[k - 1] : p[0], b = p[k], c = p[k + 1], d = k + 2 < p.size() ? p[k + 2] : p[k + 1];
        for (int i = 0; i < 8; ++i) {
          const double t = i / 8.0, t2 = t * t, t3 = t2 * t;
          const double wa = -0.5 * t3 + t2 - 0.5 * t, wb = 1.5 * t3 - 2.5 * t2 + 1, wc = -1.5 * t3 + 2 * t2 + 0.5 * t,
                       wd = 0.5 * t3 - 0.5 * t2;
          out[n++] = {a.X * wa + b.X * wb + c.X * wc + d.X * wd, a.Y * wa + b.Y * wb + c.Y * wc + d.Y * wd, 0};
        }
      }
      benchmark::DoNotOptimize(out.data());
    }
    for (auto& e : s.Ellipses) {
      const int segs = velmo::EllipseScreenSegments(e->RadiusX, e->RadiusY, 5);
      const double r = e->Rotation * std::numbers::pi / 180, cr = std::cos(r), sr = std::sin(r);
      for (int i = 0; i <= segs; ++i) {
        const double t = 2 * std::numbers::pi * i / segs;
        const double x = e->RadiusX * std::cos(t), y = e->RadiusY * std::sin(t);
        out[static_cast<std::size_t>(i)] = {x * cr - y * sr, x * sr + y * cr, 0};
      }
      benchmark::DoNotOptimize(out.data());
    }
  }
}
BENCHMARK(BM_PlainCurveArithmetic)->Unit(benchmark::kMillisecond);

}  // namespace
