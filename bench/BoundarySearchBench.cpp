// The boundary search of HATCH and BOUNDARY on a drawing of 20,000 entities:
// building the planar graph (goal: at most 150 ms) and finding the area under
// the cursor at one mouse move (goal: at most 5 ms), beside GEOS (Debian's
// libgeos, linked by this benchmark only) doing the same work: polygonizing
// the same segments, and finding the polygon that holds the point through a
// tree of the polygons' boxes.
//
// The drawing: 4,500 squares of four separate lines each and 2,000 islands
// inside some of them, laid out on a grid. The islands are closed octagons
// (argument 0) or circles (argument 1); a circle becomes the segments of its
// tessellation, a chord every 0.02 drawing units, so the second drawing has
// about 60 times the segments of the first (the "segments" counter).
#include <benchmark/benchmark.h>

#include <geos_c.h>

#include <cmath>
#include <cstdio>
#include <numbers>
#include <memory>
#include <vector>

#include "entities/BoundaryDetect.h"
#include "entities/CADCircle.h"
#include "entities/CADLine.h"
#include "entities/CADPolyline.h"

namespace {

constexpr int kSquares = 4500;
constexpr int kCircles = 2000;
constexpr int kColumns = 75;
constexpr double kPitch = 12.0;
constexpr double kSize = 10.0;

struct TDrawing {
  std::vector<std::unique_ptr<TDrawObject>> Owned;
  std::vector<TDrawObject*> List;
  explicit TDrawing(bool Circles) {
    for (int i = 0; i < kSquares; ++i) {
      const double x = (i % kColumns) * kPitch;
      const double y = (i / kColumns) * kPitch;
      const TPoint3D c[4] = {{x, y, 0}, {x + kSize, y, 0}, {x + kSize, y + kSize, 0}, {x, y + kSize, 0}};
      for (int k = 0; k < 4; ++k) Add(std::make_unique<TCADLine>(nullptr, c[k], c[(k + 1) % 4]));
    }
    for (int i = 0; i < kCircles; ++i) {
      const int cell = i * 2;
      const double x = (cell % kColumns) * kPitch + kSize / 2;
      const double y = (cell / kColumns) * kPitch + kSize / 2;
      if (Circles) {
        Add(std::make_unique<TCADCircle>(nullptr, TPoint3D{x, y, 0}, 2.0));
        continue;
      }
      auto octagon = std::make_unique<TCADPolyline>(nullptr);
      for (int k = 0; k < 8; ++k) {
        const double a = k * std::numbers::pi / 4;
        octagon->AddVertex({x + 2.0 * std::cos(a), y + 2.0 * std::sin(a), 0});
      }
      octagon->Closed = true;
      octagon->UpdateBounds();
      Add(std::move(octagon));
    }
  }
  void Add(std::unique_ptr<TDrawObject> E) {
    List.push_back(E.get());
    Owned.push_back(std::move(E));
  }
};

const TDrawing& Drawing(bool Circles) {
  static const TDrawing octagons(false);
  static const TDrawing circles(true);
  return Circles ? circles : octagons;
}

// Points inside squares, beside the circles: the cursor's path.
std::vector<TPoint3D> CursorPath() {
  std::vector<TPoint3D> path;
  for (int i = 0; i < kSquares; i += 37)
    path.push_back({(i % kColumns) * kPitch + 1.0, (i / kColumns) * kPitch + 1.0, 0});
  return path;
}

std::unique_ptr<TBoundaryGraph> BuildGraph(bool Circles) {
  const auto& list = Drawing(Circles).List;
  return CreateBoundaryGraph(list, false, 0.01, 0, 0, 0, 0);
}

void BM_BoundaryGraphBuild(benchmark::State& State) {
  const bool circles = State.range(0) != 0;
  for (auto _ : State) {
    auto graph = BuildGraph(circles);
    benchmark::DoNotOptimize(graph.get());
  }
  State.counters["entities"] = static_cast<double>(Drawing(circles).List.size());
  TCollector c;
  for (TDrawObject* e : Drawing(circles).List) CollectBoundaryEntity(c, e, e, 0, velmo::DefaultBoundaryRole);
  State.counters["segments"] = static_cast<double>(c.Segs.size());
}
BENCHMARK(BM_BoundaryGraphBuild)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_BoundaryRegionUnderCursor(benchmark::State& State) {
  auto graph = BuildGraph(State.range(0) != 0);
  const std::vector<TPoint3D> path = CursorPath();
  std::size_t i = 0;
  double area = 0.0;
  for (auto _ : State) {
    TBoundaryResult r;
    graph->FindBoundary(r, path[i++ % path.size()], imNormal);
    if (!r.Found) State.SkipWithError("no area under the cursor");
    area += static_cast<double>(r.Outer.size());
  }
  benchmark::DoNotOptimize(area);
}
BENCHMARK(BM_BoundaryRegionUnderCursor)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// --- GEOS ----------------------------------------------------------------------------------

void GeosNotice(const char*, ...) {}

struct TGeos {
  GEOSContextHandle_t H = GEOS_init_r();
  TGeos() {
    GEOSContext_setNoticeHandler_r(H, GeosNotice);
    GEOSContext_setErrorHandler_r(H, GeosNotice);
  }
  ~TGeos() { GEOS_finish_r(H); }
};

// The segments the graph is built from, as GEOS line strings.
std::vector<GEOSGeometry*> GeosLines(GEOSContextHandle_t H, bool Circles) {
  TCollector c;
  for (TDrawObject* e : Drawing(Circles).List) CollectBoundaryEntity(c, e, e, 0, velmo::DefaultBoundaryRole);
  std::vector<GEOSGeometry*> lines;
  lines.reserve(c.Segs.size());
  for (const TSeg& s : c.Segs) {
    GEOSCoordSequence* seq = GEOSCoordSeq_create_r(H, 2, 2);
    GEOSCoordSeq_setXY_r(H, seq, 0, s.X1, s.Y1);
    GEOSCoordSeq_setXY_r(H, seq, 1, s.X2, s.Y2);
    lines.push_back(GEOSGeom_createLineString_r(H, seq));
  }
  return lines;
}

GEOSGeometry* GeosPolygonize(GEOSContextHandle_t H, const std::vector<GEOSGeometry*>& Lines) {
  return GEOSPolygonize_r(H, Lines.data(), static_cast<unsigned>(Lines.size()));
}

void BM_GeosPolygonize(benchmark::State& State) {
  TGeos g;
  std::vector<GEOSGeometry*> lines = GeosLines(g.H, State.range(0) != 0);
  for (auto _ : State) {
    GEOSGeometry* polys = GeosPolygonize(g.H, lines);
    GEOSSTRtree* tree = GEOSSTRtree_create_r(g.H, 10);
    const int n = GEOSGetNumGeometries_r(g.H, polys);
    for (int i = 0; i < n; ++i) {
      const GEOSGeometry* p = GEOSGetGeometryN_r(g.H, polys, i);
      GEOSSTRtree_insert_r(g.H, tree, p, const_cast<GEOSGeometry*>(p));
    }
    // The tree is built at its first query.
    GEOSGeometry* probe = GEOSGeom_createPointFromXY_r(g.H, 1.0, 1.0);
    GEOSSTRtree_query_r(g.H, tree, probe, [](void*, void*) {}, nullptr);
    GEOSGeom_destroy_r(g.H, probe);
    benchmark::DoNotOptimize(n);
    GEOSSTRtree_destroy_r(g.H, tree);
    GEOSGeom_destroy_r(g.H, polys);
  }
  for (GEOSGeometry* l : lines) GEOSGeom_destroy_r(g.H, l);
}
BENCHMARK(BM_GeosPolygonize)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

struct TQuery {
  GEOSContextHandle_t H;
  const GEOSGeometry* Point;
  const GEOSGeometry* Found = nullptr;
};

void BM_GeosRegionUnderCursor(benchmark::State& State) {
  TGeos g;
  std::vector<GEOSGeometry*> lines = GeosLines(g.H, State.range(0) != 0);
  GEOSGeometry* polys = GeosPolygonize(g.H, lines);
  GEOSSTRtree* tree = GEOSSTRtree_create_r(g.H, 10);
  const int n = GEOSGetNumGeometries_r(g.H, polys);
  for (int i = 0; i < n; ++i) {
    const GEOSGeometry* p = GEOSGetGeometryN_r(g.H, polys, i);
    GEOSSTRtree_insert_r(g.H, tree, p, const_cast<GEOSGeometry*>(p));
  }
  const std::vector<TPoint3D> path = CursorPath();
  std::size_t i = 0;
  for (auto _ : State) {
    const TPoint3D& q = path[i++ % path.size()];
    GEOSGeometry* pt = GEOSGeom_createPointFromXY_r(g.H, q.X, q.Y);
    TQuery query{g.H, pt};
    GEOSSTRtree_query_r(
        g.H, tree, pt,
        [](void* Item, void* Data) {
          auto* qd = static_cast<TQuery*>(Data);
          if (qd->Found == nullptr && GEOSContains_r(qd->H, static_cast<GEOSGeometry*>(Item), qd->Point) == 1)
            qd->Found = static_cast<GEOSGeometry*>(Item);
        },
        &query);
    if (query.Found == nullptr) State.SkipWithError("GEOS found no polygon under the cursor");
    GEOSGeom_destroy_r(g.H, pt);
  }
  GEOSSTRtree_destroy_r(g.H, tree);
  GEOSGeom_destroy_r(g.H, polys);
  for (GEOSGeometry* l : lines) GEOSGeom_destroy_r(g.H, l);
}
BENCHMARK(BM_GeosRegionUnderCursor)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
