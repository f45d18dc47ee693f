// The object-snap search of one pointer move on a drawing of a million
// entities.
//
// The drawing is a 1000 x 1000 grid of cells of one drawing unit, each
// holding one entity in turn: a line that reaches into the next cells (so
// lines cross their neighbours: dense intersections), a quarter arc, or a
// two-segment polyline with a bulged segment. The control is 1000 x 1000
// pixels without rulers; every running snap kind is on (intersections
// included). Two views: the whole drawing (a cell per pixel, so the
// 15-pixel aperture holds about 900 candidates: the worst case of a dense
// drawing) and a zoom on 100 x 100 units (a handful of candidates); the
// third run is the whole drawing with only intersections and nearest on.
//
//   BM_SnapSearch        TCADCanvas::UpdateObjectSnap at a new position per
//                        move: the spatial index's query, then the passes
//   BM_SnapSearchRTree   the same passes on the candidates of a Boost R-tree
//                        over the entities' boxes, the prefilter peer
//
// Each iteration runs 200 moves; the counters give the median and the 99th
// percentile of one move in milliseconds. Goal: at most 4 ms per move.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <memory>
#include <numbers>
#include <utility>
#include <vector>

#include <boost/geometry.hpp>
#include <boost/geometry/index/rtree.hpp>

#include "canvas/CADCanvas.h"
#include "canvas/CanvasHost.h"
#include "canvas/ObjectSnap.h"
#include "entities/CADArc.h"
#include "entities/CADLine.h"
#include "entities/CADPolyline.h"

namespace {

namespace bg = boost::geometry;
namespace bgi = boost::geometry::index;
using BPoint = bg::model::point<double, 2, bg::cs::cartesian>;
using BBox = bg::model::box<BPoint>;
using BValue = std::pair<BBox, TDrawObject*>;
using BTree = bgi::rtree<BValue, bgi::quadratic<16>>;

constexpr int kSide = 1000;
constexpr int kMoves = 200;

class TBenchHost : public ICanvasHost {
 public:
  void RequestRepaint() override {}
  int ClientWidth() const override { return 1000; }
  int ClientHeight() const override { return 1000; }
  std::int64_t TickCount() const override { return 0; }
  void SetCursor(TCursorShape) override {}
};

std::unique_ptr<TDrawObject> MakeEntity(TCADCanvas* Canvas, int I, int J) {
  const double x = I, y = J;
  switch ((I + J) % 3) {
    case 0:
      return std::make_unique<TCADLine>(Canvas, TPoint3D{x - 0.5, y + 0.1, 0}, TPoint3D{x + 1.5, y + 0.9, 0});
    case 1: {
      auto arc = std::make_unique<TCADArc>(Canvas);
      const double r = 0.4, c = std::numbers::sqrt2 / 2;
      arc->AddPoint({x + 0.5 + r, y + 0.5, 0});
      arc->AddPoint({x + 0.5 + r * c, y + 0.5 + r * c, 0});
      arc->AddPoint({x + 0.5, y + 0.5 + r, 0});
      arc->UpdateBounds();
      return arc;
    }
    default: {
      auto pl = std::make_unique<TCADPolyline>(Canvas);
      pl->AddVertex({x + 0.1, y + 0.1, 0});
      pl->AddVertex({x + 0.5, y + 0.9, 0});
      pl->AddVertex({x + 0.9, y + 0.1, 0});
      pl->SetBulge(1, 0.4);
      pl->UpdateBounds();
      return pl;
    }
  }
}

struct TDrawing {
  TBenchHost Host;
  TCADCanvas Canvas{&Host};
  BTree Tree;

  TDrawing() {
    Canvas.SetRulerVisible(false);
    Canvas.BeginLoading();
    Canvas.ReserveObjects(kSide * kSide);
    std::vector<BValue> boxes;
    boxes.reserve(static_cast<std::size_t>(kSide) * kSide);
    for (int i = 0; i < kSide; ++i)
      for (int j = 0; j < kSide; ++j) {
        std::unique_ptr<TDrawObject> e = MakeEntity(&Canvas, i, j);
        TDrawObject* raw = e.get();
        Canvas.AddObject(std::move(e));
        const TBoundingBox& b = raw->Bounds;
        boxes.emplace_back(BBox(BPoint(b.MinX, b.MinY), BPoint(b.MaxX, b.MaxY)), raw);
      }
    Canvas.EndLoading();
    Tree = BTree(boxes.begin(), boxes.end());
    Canvas.WaitingForPoint = true;
    Canvas.SetCommandBasePoint(true, {500, 500, 0});
  }
};

TOsnapTypes AllKinds() {
  return TOsnapTypes{ostEndpoint,     ostMidpoint, ostCenter,  ostNode,          ostQuadrant,
                     ostIntersection, ostNearest,  ostTangent, ostPerpendicular, ostGeometricCenter};
}

TDrawing& Drawing() {
  static TDrawing d;
  return d;
}

// View 0: the whole drawing; 1: the zoom; 2: the whole drawing with only
// intersections and nearest on, so that every move runs the intersection
// pass over the candidates under the aperture.
void SetView(TDrawing& D, const benchmark::State& State) {
  if (State.range(0) == 1)
    D.Canvas.SetViewWindow(450, 550, 450, 550);
  else
    D.Canvas.SetViewWindow(0, kSide, 0, kSide);
  D.Canvas.OsnapTypes = State.range(0) == 2 ? TOsnapTypes{ostIntersection, ostNearest} : AllKinds();
}

// The pointer positions of the moves: a walk over the view.
TPoint MovePosition(int K) { return TPoint{100 + (K * 37) % 800, 100 + (K * 53) % 800}; }

void Report(benchmark::State& State, std::vector<double>& Ms) {
  std::sort(Ms.begin(), Ms.end());
  State.counters["median_ms"] = Ms[Ms.size() / 2];
  State.counters["p99_ms"] = Ms[std::min(Ms.size() - 1, Ms.size() * 99 / 100)];
}

template <class TMove>
void RunMoves(benchmark::State& State, TMove&& Move) {
  std::vector<double> ms;
  for (auto _ : State) {
    for (int k = 0; k < kMoves; ++k) {
      const auto t0 = std::chrono::steady_clock::now();
      Move(MovePosition(k));
      ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
  }
  Report(State, ms);
}

void BM_SnapSearch(benchmark::State& State) {
  TDrawing& d = Drawing();
  SetView(d, State);
  std::int64_t found = 0, crossings = 0;
  RunMoves(State, [&](const TPoint& P) {
    d.Canvas.UpdateObjectSnap(P);
    found += d.Canvas.CurrentSnap.Found ? 1 : 0;
    crossings += d.Canvas.CurrentSnap.Kind == ostIntersection ? 1 : 0;
  });
  State.counters["found"] = static_cast<double>(found);
  State.counters["crossings"] = static_cast<double>(crossings);
}
BENCHMARK(BM_SnapSearch)->Arg(0)->Arg(1)->Arg(2)->ArgName("view")->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_SnapSearchRTree(benchmark::State& State) {
  TDrawing& d = Drawing();
  SetView(d, State);
  std::int64_t found = 0;
  std::vector<BValue> hits;
  RunMoves(State, [&](const TPoint& P) {
    TViewportParams view;
    const double scale = d.Canvas.SnapViewScale(view);
    const double aperture = d.Canvas.OsnapAperture / scale;
    const TPoint3D cursor = d.Canvas.ScreenToWorld(P);
    hits.clear();
    d.Tree.query(bgi::intersects(BBox(BPoint(cursor.X - aperture, cursor.Y - aperture),
                                      BPoint(cursor.X + aperture, cursor.Y + aperture))),
                 std::back_inserter(hits));
    TDrawObjectList candidates{false};
    for (const BValue& v : hits) candidates.Add(v.second);
    const TOsnapResult r =
        FindObjectSnap(P, view, cursor, d.Canvas.OsnapTypes, &candidates, aperture,
                       static_cast<double>(d.Canvas.OsnapAperture) * d.Canvas.OsnapAperture, nullptr, -1, nullptr,
                       false, true, TPoint3D{500, 500, 0});
    found += r.Found ? 1 : 0;
  });
  State.counters["found"] = static_cast<double>(found);
}
BENCHMARK(BM_SnapSearchRTree)->Arg(0)->Arg(1)->Arg(2)->ArgName("view")->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
