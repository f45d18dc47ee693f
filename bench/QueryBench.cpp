// The inquiry commands on large drawings, side by side with the best peers
// for each job:
//   DBLIST of a drawing of lines into the command-line history model, and
//   LIST of one polyline with many vertices, beside {fmt} writing the same
//   lines into a history of the same size (the floor for number text);
//   the quick measurement of one cursor position on a drawing of a million
//   entities through the drawing's spatial index (what MEASUREGEOM does on
//   every mouse move), through the plain entity list, and beside a
//   Boost.Geometry R-tree of the same segments answering the same four rays.
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <boost/geometry.hpp>
#include <boost/geometry/index/rtree.hpp>
#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "canvas/CADCanvas.h"
#include "canvas/CADCommandLine.h"
#include "commands/framework/CADCommandLineIntegration.h"
#include "commands/framework/CADCommandRegistry.h"
#include "commands/query/QuickMeasure.h"
#include "commands/sysvars/CADSystemVars.h"
#include "entities/CADLine.h"
#include "entities/CADPolyline.h"

namespace {

// A drawing of N short lines on a 1000-wide grid, with its command line.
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
    const int columns = 1000;
    for (int i = 0; i < N; ++i) {
      const double x = static_cast<double>(i % columns), y = static_cast<double>(i / columns);
      Canvas.AddObject(std::make_unique<TCADLine>(nullptr, TPoint3D{x, y, 0.0}, TPoint3D{x + 0.5, y + 0.75, 0.0}));
    }
    Canvas.EndLoading();
  }
  ~TDrawing() { Helper.reset(); }
  void Type(const std::string& Line) { Helper->Registry->ProcessCommandLine(nullptr, Line); }
};

// The history a peer writes into: the newest 1000 lines, old ones dropped
// in batches as the model does.
struct TPeerHistory {
  std::vector<std::string> Lines;
  std::size_t Left = 0;
  void Add(std::string S) {
    if (Lines.size() - Left >= 1000) ++Left;
    Lines.push_back(std::move(S));
    if (Left > 0 && Left >= Lines.size() - Left) {
      Lines.erase(Lines.begin(), Lines.begin() + static_cast<std::ptrdiff_t>(Left));
      Left = 0;
    }
  }
};

// --- DBLIST ------------------------------------------------------------------------------------

void BM_DbList(benchmark::State& state) {
  TDrawing d(static_cast<int>(state.range(0)));
  for (auto _ : state) d.Type("DBLIST");
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_DbList)->Arg(1000000)->Unit(benchmark::kMillisecond);

// The same nine lines per line entity, written by {fmt}.
void BM_DbListPeerFmt(benchmark::State& state) {
  TDrawing d(static_cast<int>(state.range(0)));
  TPeerHistory h;
  for (auto _ : state) {
    for (TDrawObject* e : d.Canvas.Objects()) {
      const TPoint3D a = e->GetPoint(0), b = e->GetPoint(1);
      const double dx = b.X - a.X, dy = b.Y - a.Y;
      h.Add("── LINE ──");
      h.Add(fmt::format("  Layer:        {}", "0"));
      h.Add(fmt::format("  Handle:       {}", e->Handle));
      h.Add("  Color:        ByLayer");
      h.Add(fmt::format("  From:         ({:.4f}, {:.4f}, {:.4f})", a.X, a.Y, a.Z));
      h.Add(fmt::format("  To:           ({:.4f}, {:.4f}, {:.4f})", b.X, b.Y, b.Z));
      h.Add(fmt::format("  Length:       {:.4f}", std::hypot(dx, dy)));
      h.Add(fmt::format("  Angle in XY:  {:.0f}", std::atan2(dy, dx) * 180 / std::numbers::pi));
      h.Add(fmt::format("  Delta:        ({:.4f}, {:.4f}, {:.4f})", dx, dy, 0.0));
    }
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_DbListPeerFmt)->Arg(1000000)->Unit(benchmark::kMillisecond);

// --- LIST of one long polyline --------------------------------------------------------------------

std::unique_ptr<TDrawing> PolylineDrawing(int Vertices) {
  auto d = std::make_unique<TDrawing>(0);
  auto pl = std::make_unique<TCADPolyline>(&d->Canvas);
  for (int i = 0; i < Vertices; ++i) pl->AddVertex(TPoint3D{static_cast<double>(i), std::sin(i * 0.01) * 50, 0});
  for (int i = 0; i < Vertices; i += 7) pl->SetBulge(i, 0.25);
  TDrawObject* e = pl.get();
  d->Canvas.AddObject(std::move(pl));
  d->Canvas.SelectObject(e);
  return d;
}

void BM_ListPolyline(benchmark::State& state) {
  auto d = PolylineDrawing(static_cast<int>(state.range(0)));
  for (auto _ : state) d->Type("LIST");
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ListPolyline)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_ListPolylinePeerFmt(benchmark::State& state) {
  auto d = PolylineDrawing(static_cast<int>(state.range(0)));
  auto* pl = static_cast<TCADPolyline*>(d->Canvas.Objects()[0]);
  TPeerHistory h;
  for (auto _ : state) {
    for (int i = 0; i < pl->PointCount(); ++i) {
      const TPoint3D p = pl->GetPoint(i);
      const double bulge = pl->GetBulge(i);
      if (std::fabs(bulge) > 1e-12)
        h.Add(fmt::format("    [{}]  ({:.4f}, {:.4f})   bulge {:.4f}", i + 1, p.X, p.Y, bulge));
      else
        h.Add(fmt::format("    [{}]  ({:.4f}, {:.4f})", i + 1, p.X, p.Y));
    }
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ListPolylinePeerFmt)->Arg(100000)->Unit(benchmark::kMillisecond);

// --- Quick measurement -------------------------------------------------------------------------

// Cursor positions spread over the drawing, away from the grid's lines.
TPoint3D Cursor(std::int64_t I) {
  return TPoint3D{static_cast<double>((I * 379) % 997) + 0.6, static_cast<double>((I * 211) % 997) + 0.3, 0.0};
}

// The view diagonal of a view showing the whole drawing: the rays reach
// across all of it.
constexpr double kRange = 1415.0;

void BM_QuickMeasureIndexed(benchmark::State& state) {
  TDrawing d(static_cast<int>(state.range(0)));
  TQuickMeasure r;
  velmo::QuickMeasureInDrawing(&d.Canvas, Cursor(0), r, 0.0, kRange);  // the index is built once
  std::int64_t i = 0;
  for (auto _ : state) {
    velmo::QuickMeasureInDrawing(&d.Canvas, Cursor(++i), r, 0.0, kRange);
    benchmark::DoNotOptimize(r.Hits[0].Distance);
  }
}
BENCHMARK(BM_QuickMeasureIndexed)->Arg(1000000)->Unit(benchmark::kMillisecond);

// The same through the plain entity list (no range: every entity is
// looked at).
void BM_QuickMeasureList(benchmark::State& state) {
  TDrawing d(static_cast<int>(state.range(0)));
  TQuickMeasure r;
  std::int64_t i = 0;
  for (auto _ : state) {
    QuickMeasure(&d.Canvas.Objects(), Cursor(++i), r, 0.0, 0.0);
    benchmark::DoNotOptimize(r.Hits[0].Distance);
  }
}
BENCHMARK(BM_QuickMeasureList)->Arg(1000000)->Unit(benchmark::kMillisecond);

namespace bg = boost::geometry;
namespace bgi = boost::geometry::index;
using TBPoint = bg::model::point<double, 2, bg::cs::cartesian>;
using TBSegment = bg::model::segment<TBPoint>;

// An R-tree of the lines' segments (built once, outside the timing): four
// ray segments asked for what they meet, the nearest crossing kept per ray.
void BM_QuickMeasurePeerBoostRtree(benchmark::State& state) {
  TDrawing d(static_cast<int>(state.range(0)));
  std::vector<TBSegment> segments;
  segments.reserve(static_cast<std::size_t>(state.range(0)));
  for (TDrawObject* e : d.Canvas.Objects()) {
    const TPoint3D a = e->GetPoint(0), b = e->GetPoint(1);
    segments.emplace_back(TBPoint(a.X, a.Y), TBPoint(b.X, b.Y));
  }
  const bgi::rtree<TBSegment, bgi::rstar<16>> tree(segments.begin(), segments.end());
  std::vector<TBSegment> found;
  std::int64_t i = 0;
  for (auto _ : state) {
    const TPoint3D p = Cursor(++i);
    double nearest[4] = {1e300, 1e300, 1e300, 1e300};
    for (int k = 0; k < 4; ++k) {
      const double a = k * std::numbers::pi / 2;
      const TBSegment ray(TBPoint(p.X, p.Y), TBPoint(p.X + kRange * std::cos(a), p.Y + kRange * std::sin(a)));
      found.clear();
      tree.query(bgi::intersects(ray), std::back_inserter(found));
      for (const TBSegment& s : found) {
        std::vector<TBPoint> x;
        bg::intersection(ray, s, x);
        for (const TBPoint& q : x) nearest[k] = std::min(nearest[k], std::hypot(q.get<0>() - p.X, q.get<1>() - p.Y));
      }
    }
    benchmark::DoNotOptimize(nearest);
  }
}
BENCHMARK(BM_QuickMeasurePeerBoostRtree)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace
