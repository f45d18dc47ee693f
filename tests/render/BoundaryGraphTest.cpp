// The boundary graph on plain segments: welding within the tolerance, gap
// bridging, pruning of open chains, faces split by crossing lines, islands by
// island mode, text frames as islands, coordinates far from the origin, and
// the splitting helpers. Sources are tokens the graph only compares.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include "core/PolygonClip.h"
#include "render/BoundaryGraph.h"

namespace {

// Distinct source tokens; the graph never looks behind a source.
struct TSources {
  alignas(8) char Bytes[16]{};
  TDrawObject* operator()(int I) { return reinterpret_cast<TDrawObject*>(&Bytes[I]); }
};

void AddLoop(TCollector& C, const std::vector<std::pair<double, double>>& Pts, TDrawObject* Source) {
  for (std::size_t i = 0; i < Pts.size(); ++i) {
    const auto& a = Pts[i];
    const auto& b = Pts[(i + 1) % Pts.size()];
    AddBoundarySegment(C, a.first, a.second, b.first, b.second, Source);
  }
}

void AddRect(TCollector& C, double X0, double Y0, double X1, double Y1, TDrawObject* Source) {
  AddLoop(C, {{X0, Y0}, {X1, Y0}, {X1, Y1}, {X0, Y1}}, Source);
}

void AddCircle(TCollector& C, double CX, double CY, double R, TDrawObject* Source, int N = 64) {
  std::vector<std::pair<double, double>> pts;
  for (int i = 0; i < N; ++i) {
    const double a = 2 * std::numbers::pi * i / N;
    pts.emplace_back(CX + R * std::cos(a), CY + R * std::sin(a));
  }
  AddLoop(C, pts, Source);
}

TBoundaryResult Query(TBoundaryGraph& G, double X, double Y, TIslandMode Mode = imNormal) {
  TBoundaryResult r;
  G.FindBoundary(r, TPoint3D{X, Y, 0}, Mode);
  return r;
}

TEST(BoundaryGraph, FourLinesMissingTheirCornersWithinTheToleranceWeldIntoASquare) {
  TSources s;
  TCollector c;
  // Each corner misses by 1e-10, well inside the weld tolerance of a 10-unit drawing.
  AddBoundarySegment(c, 0, 0, 10, 0, s(0));
  AddBoundarySegment(c, 10 + 1e-10, 0, 10, 10, s(1));
  AddBoundarySegment(c, 10, 10 - 1e-10, 0, 10, s(2));
  AddBoundarySegment(c, 0, 10, 1e-10, 0, s(3));
  TBoundaryGraph g(c, 0.0);
  EXPECT_EQ(g.VertexCount, 4);
  EXPECT_EQ(g.EdgeCount, 4);
  const TBoundaryResult r = Query(g, 5, 5);
  ASSERT_TRUE(r.Found);
  ASSERT_EQ(r.Outer.size(), 4u);  // the first point is not repeated
  EXPECT_GT(PolygonSignedArea2D(r.Outer), 0.0);
  EXPECT_NEAR(PolygonArea2D(r.Outer), 100.0, 1e-6);
  for (const TPoint3D& p : r.Outer) EXPECT_EQ(p.Z, 0.0);
  EXPECT_EQ(r.Entities, (std::vector<TDrawObject*>{s(0), s(1), s(2), s(3)}));
  EXPECT_TRUE(r.Islands.empty());
}

TEST(BoundaryGraph, AGapClosesOnlyWithinTheGapTolerance) {
  TSources s;
  auto build = [&](double Gap) {
    TCollector c;
    AddBoundarySegment(c, 0, 0, 10, 0, s(0));
    AddBoundarySegment(c, 10, 0, 10, 10, s(1));
    AddBoundarySegment(c, 10, 10, 0, 10, s(2));
    AddBoundarySegment(c, 0, 10, 0, 0.005, s(3));  // 0.005 short of the first corner
    return TBoundaryGraph(c, Gap);
  };
  TBoundaryGraph open = build(0.0);
  EXPECT_EQ(open.EdgeCount, 0);  // the open chain is pruned away
  EXPECT_FALSE(Query(open, 5, 5).Found);

  TBoundaryGraph bridged = build(0.01);
  EXPECT_EQ(bridged.EdgeCount, 5);
  int withoutSource = 0;
  for (TDrawObject* src : bridged.EdgeSource) withoutSource += src == nullptr ? 1 : 0;
  EXPECT_EQ(withoutSource, 1);
  const TBoundaryResult r = Query(bridged, 5, 5);
  ASSERT_TRUE(r.Found);
  EXPECT_EQ(r.Entities, (std::vector<TDrawObject*>{s(0), s(1), s(2), s(3)}));
  EXPECT_EQ(r.Outer.size(), 5u);  // the end of the short line is a corner of its own
  EXPECT_NEAR(PolygonArea2D(r.Outer), 100.0, 1e-9);
}

TEST(BoundaryGraph, ASegmentDrawnTwiceIsOneEdgeOfTheFirst) {
  TSources s;
  TCollector c;
  AddBoundarySegment(c, 0, 0, 10, 0, s(0));
  AddBoundarySegment(c, 0, 0, 10, 0, s(1));
  AddBoundarySegment(c, 10, 0, 5, 8, s(2));
  AddBoundarySegment(c, 5, 8, 0, 0, s(3));
  TBoundaryGraph g(c, 0.0);
  EXPECT_EQ(g.EdgeCount, 3);
  EXPECT_EQ(g.EdgeSource[0], s(0));
  const TBoundaryResult r = Query(g, 5, 2);
  ASSERT_TRUE(r.Found);
  EXPECT_EQ(r.Entities, (std::vector<TDrawObject*>{s(0), s(2), s(3)}));
}

TEST(BoundaryGraph, ALineAcrossARectangleMakesTwoFaces) {
  TSources s;
  TCollector c;
  AddRect(c, 0, 0, 10, 6, s(0));
  AddBoundarySegment(c, 4, -2, 4, 8, s(1));  // crosses, its ends stick out and are pruned
  TBoundaryGraph g(c, 0.0);
  struct Case {
    double X, Y, Area;
  } cases[] = {{2, 3, 24.0}, {7, 3, 36.0}};
  for (const Case& k : cases) {
    const TBoundaryResult r = Query(g, k.X, k.Y);
    ASSERT_TRUE(r.Found) << k.X;
    EXPECT_EQ(r.Outer.size(), 4u) << k.X;
    EXPECT_NEAR(PolygonArea2D(r.Outer), k.Area, 1e-9) << k.X;
    EXPECT_EQ(r.Entities.size(), 2u) << k.X;
  }
  EXPECT_FALSE(Query(g, 20, 3).Found);  // outside everything
  EXPECT_FALSE(Query(g, 4, 7).Found);   // on the pruned tail
}

TEST(BoundaryGraph, CollinearOverlapsSplitAtEachOthersEnds) {
  TSources s;
  TCollector c;
  AddRect(c, 0, 0, 10, 10, s(0));
  AddRect(c, 10, 2, 20, 8, s(1));  // its left edge lies on part of the first square's right edge
  TBoundaryGraph g(c, 0.0);
  const TBoundaryResult left = Query(g, 5, 5);
  ASSERT_TRUE(left.Found);
  EXPECT_EQ(left.Outer.size(), 6u);  // the shared edge is split at (10, 2) and (10, 8)
  EXPECT_NEAR(PolygonArea2D(left.Outer), 100.0, 1e-9);
  const TBoundaryResult right = Query(g, 15, 5);
  ASSERT_TRUE(right.Found);
  EXPECT_NEAR(PolygonArea2D(right.Outer), 60.0, 1e-9);
}

TEST(BoundaryGraph, IslandsFollowTheIslandMode) {
  TSources s;
  TCollector c;
  AddRect(c, 0, 0, 100, 100, s(0));
  AddCircle(c, 50, 50, 30, s(1));
  AddRect(c, 45, 45, 55, 55, s(2));
  TBoundaryGraph g(c, 0.0);
  struct Case {
    TIslandMode Mode;
    std::size_t Islands;
  } cases[] = {{imNormal, 2}, {imOuter, 1}, {imIgnore, 0}};
  for (const Case& k : cases) {
    const TBoundaryResult r = Query(g, 5, 5, k.Mode);
    ASSERT_TRUE(r.Found);
    EXPECT_NEAR(PolygonArea2D(r.Outer), 10000.0, 1e-9);
    ASSERT_EQ(r.Islands.size(), k.Islands) << k.Mode;
    for (const TPoint3DArray& island : r.Islands) EXPECT_LT(PolygonSignedArea2D(island), 0.0);  // clockwise
    if (k.Mode == imOuter) {
      EXPECT_EQ(r.Islands[0].size(), 64u);  // the circle, not the square
    }
    // The entities are those of the part that bounds the area.
    EXPECT_EQ(r.Entities, std::vector<TDrawObject*>{s(0)});
  }
  // Inside the circle: the circle with the square as its island; inside the
  // square: the square alone.
  const TBoundaryResult ring = Query(g, 50, 30);
  ASSERT_TRUE(ring.Found);
  EXPECT_EQ(ring.Outer.size(), 64u);
  EXPECT_EQ(ring.Islands.size(), 1u);
  const TBoundaryResult inner = Query(g, 50, 50);
  ASSERT_TRUE(inner.Found);
  EXPECT_NEAR(PolygonArea2D(inner.Outer), 100.0, 1e-9);
  EXPECT_TRUE(inner.Islands.empty());
}

TEST(BoundaryGraph, TextFramesInsideTheBoundaryAreIslandsUnlessSwitchedOff) {
  TSources s;
  TCollector c;
  AddRect(c, 0, 0, 100, 50, s(0));
  c.TextBoxes.push_back({{10, 10, 0}, {30, 10, 0}, {30, 15, 0}, {10, 15, 0}});   // inside
  c.TextBoxes.push_back({{90, 10, 0}, {120, 10, 0}, {120, 15, 0}, {90, 15, 0}});  // partly outside
  TBoundaryGraph g(c, 0.0);
  TBoundaryResult r = Query(g, 50, 40);
  ASSERT_TRUE(r.Found);
  ASSERT_EQ(r.Islands.size(), 1u);
  EXPECT_EQ(r.Islands[0][0].X, 10.0);
  g.TextIslands = false;
  r = Query(g, 50, 40);
  EXPECT_TRUE(r.Islands.empty());
}

TEST(BoundaryGraph, CoordinatesFarFromTheOriginWeldAsNearOnesDo) {
  // Survey coordinates: rounded to the weld tolerance they need far more
  // than 32 bits. Each corner misses by less than the tolerance.
  TSources s;
  const double x0 = 512345678.25, y0 = 4123456789.5;
  TCollector c;
  AddBoundarySegment(c, x0, y0, x0 + 40, y0, s(0));
  AddBoundarySegment(c, x0 + 40, y0 + 1e-7, x0 + 40, y0 + 30, s(1));
  AddBoundarySegment(c, x0 + 40 - 1e-7, y0 + 30, x0, y0 + 30, s(2));
  AddBoundarySegment(c, x0, y0 + 30 + 1e-7, x0, y0, s(3));
  AddRect(c, x0 + 10, y0 + 10, x0 + 20, y0 + 20, s(4));
  TBoundaryGraph g(c, 0.0);
  ASSERT_GT(std::fabs(y0 / g.Eps), 4294967296.0);
  EXPECT_EQ(g.VertexCount, 8);
  const TBoundaryResult r = Query(g, x0 + 5, y0 + 5);
  ASSERT_TRUE(r.Found);
  EXPECT_EQ(r.Outer.size(), 4u);
  TPoint3DArray local = r.Outer;
  for (TPoint3D& p : local) p = TPoint3D{p.X - x0, p.Y - y0, 0};
  EXPECT_NEAR(PolygonArea2D(local), 1200.0, 1e-3);
  EXPECT_EQ(r.Islands.size(), 1u);
}

TEST(BoundaryGraph, DegenerateAndNonFiniteSegmentsAreLeftOut) {
  TSources s;
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  TCollector c;
  AddBoundarySegment(c, 1, 1, 1, 1, s(0));
  AddBoundarySegment(c, nan, 0, 5, 5, s(0));
  AddBoundarySegment(c, 0, 0, inf, 5, s(0));
  EXPECT_EQ(c.Count(), 0);
  AddRect(c, 0, 0, 4, 4, s(1));
  TBoundaryGraph g(c, 0.0);
  EXPECT_TRUE(Query(g, 2, 2).Found);

  TBoundaryGraph empty(TCollector{}, 0.5);
  EXPECT_EQ(empty.Eps, 1e-9);
  const TBoundaryResult r = Query(empty, 0, 0);
  EXPECT_FALSE(r.Found);
  EXPECT_TRUE(r.Outer.empty());
  EXPECT_TRUE(r.Entities.empty());
}

TEST(BoundaryGraph, FacesWalkCounterClockwiseInsideAndClockwiseOutside) {
  TSources s;
  TCollector c;
  AddRect(c, 0, 0, 2, 1, s(0));
  TBoundaryGraph g(c, 0.0);
  TPoint3DArray pts;
  double inside = 0, outside = 0;
  for (std::int32_t h = 0; h < 2 * g.EdgeCount; ++h) {
    const double a = g.TraceFace(h, pts, nullptr);
    EXPECT_EQ(pts.size(), 4u);
    (a > 0 ? inside : outside) += a;
    EXPECT_EQ(g.HalfEdgeOrigin(h), g.HalfEdgeTarget(h ^ 1));
  }
  EXPECT_DOUBLE_EQ(inside, 4 * 2.0);  // each of the 4 inner half-edges walks the same face
  EXPECT_DOUBLE_EQ(outside, 4 * -2.0);
  g.BuildComponentRings();
  EXPECT_TRUE(g.RingsReady);
  EXPECT_NEAR(PolygonSignedArea2D(g.ComponentRings[static_cast<std::size_t>(g.Component[0])]), -2.0, 1e-12);
}

// --- Splitting helpers -------------------------------------------------------------------------

TEST(BoundarySplits, CrossingsParallelsAndOverlapsAsTheToleranceSays) {
  struct Case {
    const char* Name;
    TSeg A, B;
    TSplitList ExpectA, ExpectB;
  } cases[] = {
      {"crossing", {0, 0, 10, 0}, {5, -5, 5, 5}, {0.5}, {0.5}},
      {"touching at an end: left to welding", {0, 0, 10, 0}, {10, 0, 10, 5}, {}, {}},
      {"T junction", {0, 0, 10, 0}, {4, 0, 4, 5}, {0.4}, {}},
      {"parallel, apart", {0, 0, 10, 0}, {0, 1, 10, 1}, {}, {}},
      {"collinear overlap", {0, 0, 10, 0}, {5, 0, 20, 0}, {0.5}, {1.0 / 3.0}},
      {"collinear inside", {0, 0, 10, 0}, {2, 0, 8, 0}, {0.2, 0.8}, {}},
      {"missing beyond the tolerance", {0, 0, 10, 0}, {11, -1, 11, 1}, {}, {}},
  };
  for (const Case& k : cases) {
    TSplitList a, b;
    IntersectSegments(k.A, k.B, 1e-8, a, b);
    SortSplits(a);
    SortSplits(b);
    ASSERT_EQ(a.size(), k.ExpectA.size()) << k.Name;
    ASSERT_EQ(b.size(), k.ExpectB.size()) << k.Name;
    for (std::size_t i = 0; i < a.size(); ++i) EXPECT_NEAR(a[i], k.ExpectA[i], 1e-12) << k.Name;
    for (std::size_t i = 0; i < b.size(); ++i) EXPECT_NEAR(b[i], k.ExpectB[i], 1e-12) << k.Name;
  }
}

TEST(BoundarySplits, PolygonInsidePolygonNeedsEveryPoint) {
  const TPoint3DArray outer{{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}};
  EXPECT_TRUE(PolygonInsidePolygon({}, outer));
  EXPECT_TRUE(PolygonInsidePolygon({{1, 1, 0}, {9, 1, 0}, {5, 9, 0}}, outer));
  EXPECT_FALSE(PolygonInsidePolygon({{1, 1, 0}, {11, 1, 0}, {5, 9, 0}}, outer));
}

}  // namespace
