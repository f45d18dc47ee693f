// The lightweight polyline: defaults, vertex lists, widths, bulges and
// tangents, tessellation, bounds, length and area, clone, transforms and the
// snapshot tail; bulge arcs cross-checked with ezdxf.math.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "DrawObjectTestSupport.h"
#include "PolylineTestSupport.h"
#include "core/GeometryTestSupport.h"
#include "core/NumberText.h"
#include "core/Stream.h"
#include "entities/CADPolyline.h"
#include "entities/DrawObjectClasses.h"
#include "entities/Layer.h"

using velmo::test::PointNear;
using velmo::test::TBytes;

namespace {

constexpr double kPi = std::numbers::pi;
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// An open polyline through the points, every segment straight.
std::unique_ptr<TCADPolyline> Poly(std::initializer_list<TPoint3D> Pts, bool Closed = false) {
  return velmo::test::MakePolyline(Pts, Closed);
}

// The regular hexagon's vertices are told apart by their X (0 .. 5).
std::unique_ptr<TCADPolyline> Hexagon() {
  auto p = Poly({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}, {5, 0, 0}}, true);
  for (int i = 0; i < 6; ++i) {
    p->SetBulge(i, 0.1 * (i + 1));
    p->SetSegmentWidths(i, i, 10 + i);
  }
  return p;
}

// --- Construction -------------------------------------------------------------------------

TEST(CADPolyline, ConstructorDefaults) {
  TCADPolyline p(nullptr);
  EXPECT_FALSE(p.Closed);
  EXPECT_FALSE(p.SplineFlag);
  EXPECT_EQ(p.SplineSteps, 20);
  EXPECT_EQ(p.SplineType, 6);
  EXPECT_FALSE(p.ShowPoints);
  EXPECT_FALSE(p.LinetypeGeneration);
  EXPECT_EQ(p.Elevation, 0.0);
  EXPECT_EQ(p.Normal, (TPoint3D{0, 0, 1}));
  EXPECT_TRUE(p.Bulges.empty());
  EXPECT_TRUE(p.StartWidths.empty());
  EXPECT_TRUE(p.EndWidths.empty());
  EXPECT_FALSE(p.CurveFit);
  EXPECT_TRUE(p.Tangents.empty());
  EXPECT_FALSE(p.Heavy);
  EXPECT_EQ(p.TypeName(), "Polyline");
  p.Closed = true;
  EXPECT_EQ(p.TypeName(), "Polygon");
}

TEST(CADPolyline, RegistryCreatesAPolylineWithAValidPlane) {
  RegisterCoreEntityClasses();
  auto e = CreateDrawObjectByName("POLYLINE", nullptr);
  auto* p = dynamic_cast<TCADPolyline*>(e.get());
  ASSERT_NE(p, nullptr);
  // Made by name it has the defaults too: a unit normal and spline settings
  // that sample (a zero normal would give a plane-less polyline).
  EXPECT_EQ(p->Normal, (TPoint3D{0, 0, 1}));
  EXPECT_EQ(p->SplineSteps, 20);
  EXPECT_EQ(p->SplineType, 6);
  EXPECT_EQ(p->PointCount(), 0);
}

// --- Vertex lists ---------------------------------------------------------------------------

TEST(CADPolyline, AddVertexSizesTheArraysAndTangents) {
  TCADPolyline p(nullptr);
  p.AddVertex({1, 2, 0});
  p.SetBulge(0, 0.5);
  p.AddVertex({3, 4, 0});
  EXPECT_EQ(p.Bulges, (std::vector<double>{0.5, 0}));
  EXPECT_EQ(p.StartWidths.size(), 2u);
  EXPECT_EQ(p.EndWidths.size(), 2u);
  EXPECT_TRUE(p.Tangents.empty());  // stays empty until a tangent is set
  p.SetTangent(0, 1.0);
  p.AddVertex({5, 6, 0});
  ASSERT_EQ(p.Tangents.size(), 3u);
  EXPECT_EQ(p.Tangents[0], 1.0);
  EXPECT_TRUE(std::isnan(p.Tangents[1]));
  EXPECT_TRUE(std::isnan(p.Tangents[2]));
  EXPECT_EQ(p.Bounds, (TBoundingBox{1, 2, 0, 5, 6, 0}));
}

TEST(CADPolyline, SetVerticesResetsSegmentsButKeepsFlags) {
  auto p = Poly({{0, 0, 0}, {1, 0, 0}}, true);
  p->SetBulge(0, 1.0);
  p->SetTangent(0, 0.5);
  p->CurveFit = true;
  p->SplineFlag = true;
  p->SetVertices({{0, 0, 0}, {4, 0, 0}, {4, 3, 0}});
  EXPECT_EQ(p->PointCount(), 3);
  EXPECT_EQ(p->Bulges, (std::vector<double>{0, 0, 0}));
  EXPECT_EQ(p->StartWidths, (std::vector<double>{0, 0, 0}));
  EXPECT_EQ(p->EndWidths, (std::vector<double>{0, 0, 0}));
  EXPECT_TRUE(p->Tangents.empty());
  EXPECT_FALSE(p->CurveFit);
  EXPECT_TRUE(p->Closed);
  EXPECT_TRUE(p->SplineFlag);
  EXPECT_EQ(p->Bounds, (TBoundingBox{0, 0, 0, 4, 3, 0}));
}

TEST(CADPolyline, InsertVertexAfterSplitsTheSegment) {
  auto p = Poly({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}});
  p->SetBulge(0, 0.25);
  p->SetBulge(1, 0.5);
  p->SetSegmentWidths(0, 1, 2);
  p->SetSegmentWidths(1, 3, 4);
  p->SetTangent(1, 0.75);
  p->CurveFit = true;
  p->InsertVertexAfter(0, {5, -1, 0});
  ASSERT_EQ(p->PointCount(), 4);
  EXPECT_EQ(p->Points[1], (TPoint3D{5, -1, 0}));
  // The segment to the new vertex is straight; the one after it carries the
  // old bulge. Segment 0 keeps its widths; the new segment has none.
  EXPECT_EQ(p->Bulges, (std::vector<double>{0, 0.25, 0.5, 0}));
  EXPECT_EQ(p->StartWidths, (std::vector<double>{1, 0, 3, 0}));
  EXPECT_EQ(p->EndWidths, (std::vector<double>{2, 0, 4, 0}));
  ASSERT_EQ(p->Tangents.size(), 4u);
  EXPECT_TRUE(std::isnan(p->Tangents[1]));
  EXPECT_EQ(p->Tangents[2], 0.75);
  EXPECT_FALSE(p->CurveFit);
}

TEST(CADPolyline, InsertVertexAfterOutsideTheListAppends) {
  for (int index : {-5, 3, 99}) {
    auto p = Poly({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}});
    p->InsertVertexAfter(index, {7, 7, 0});
    ASSERT_EQ(p->PointCount(), 4) << index;
    EXPECT_EQ(p->Points.back(), (TPoint3D{7, 7, 0})) << index;
    EXPECT_EQ(p->Bulges.size(), 4u);
    EXPECT_EQ(p->StartWidths.size(), 4u);
  }
  TCADPolyline empty(nullptr);
  empty.InsertVertexAfter(0, {1, 1, 0});
  EXPECT_EQ(empty.PointCount(), 1);
}

TEST(CADPolyline, DeleteVertex) {
  auto p = Poly({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}});
  for (int i = 0; i < 4; ++i) {
    p->SetBulge(i, i + 1);
    p->SetSegmentWidths(i, i, i + 10);
  }
  p->DeleteVertex(1);
  EXPECT_EQ(p->Points, (TPoint3DArray{{0, 0, 0}, {2, 0, 0}, {3, 0, 0}}));
  // Segment 0 now ends at the old vertex 2 and keeps its own bulge and widths.
  EXPECT_EQ(p->Bulges, (std::vector<double>{1, 3, 4}));
  EXPECT_EQ(p->StartWidths, (std::vector<double>{0, 2, 3}));
  EXPECT_EQ(p->EndWidths, (std::vector<double>{10, 12, 13}));
  p->DeleteVertex(0);
  EXPECT_EQ(p->PointCount(), 2);
  p->DeleteVertex(0);  // two vertices: nothing
  EXPECT_EQ(p->PointCount(), 2);
  auto q = Poly({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}});
  q->DeleteVertex(3);
  q->DeleteVertex(-1);
  EXPECT_EQ(q->PointCount(), 3);
}

TEST(CADPolyline, ReverseClosedTriangle) {
  auto p = Poly({{0, 0, 0}, {4, 0, 0}, {0, 3, 0}}, true);
  p->SetBulge(0, 0.1);
  p->SetBulge(1, 0.2);
  p->SetBulge(2, 0.3);
  p->SetSegmentWidths(0, 1, 2);
  p->SetSegmentWidths(1, 3, 4);
  p->SetSegmentWidths(2, 5, 6);
  for (int i = 0; i < 3; ++i) p->SetTangent(i, 0.5 * i);
  p->SetTangent(1, kNaN);
  p->Reverse();
  EXPECT_EQ(p->Points, (TPoint3DArray{{0, 3, 0}, {4, 0, 0}, {0, 0, 0}}));
  // The new segment 0 runs back along old segment 1, segment 1 along old 0,
  // and the closing segment along the old closing segment.
  EXPECT_EQ(p->Bulges, (std::vector<double>{-0.2, -0.1, -0.3}));
  EXPECT_EQ(p->StartWidths, (std::vector<double>{4, 2, 6}));
  EXPECT_EQ(p->EndWidths, (std::vector<double>{3, 1, 5}));
  ASSERT_EQ(p->Tangents.size(), 3u);
  EXPECT_DOUBLE_EQ(p->Tangents[0], 1.0 + kPi);
  EXPECT_TRUE(std::isnan(p->Tangents[1]));
  EXPECT_DOUBLE_EQ(p->Tangents[2], kPi);
}

TEST(CADPolyline, OpenBetweenCutsTheLoop) {
  auto p = Hexagon();
  p->OpenBetween(1, 3);
  ASSERT_EQ(p->PointCount(), 5);
  std::vector<double> xs;
  for (const TPoint3D& v : p->Points) xs.push_back(v.X);
  EXPECT_EQ(xs, (std::vector<double>{3, 4, 5, 0, 1}));
  // Each vertex brings its segment along; the last segment is cleared.
  ASSERT_EQ(p->Bulges.size(), 5u);
  EXPECT_DOUBLE_EQ(p->Bulges[0], 0.4);
  EXPECT_DOUBLE_EQ(p->Bulges[2], 0.6);
  EXPECT_DOUBLE_EQ(p->Bulges[3], 0.1);
  EXPECT_EQ(p->Bulges[4], 0.0);
  EXPECT_EQ(p->StartWidths, (std::vector<double>{3, 4, 5, 0, 1}));
  EXPECT_FALSE(p->Closed);

  auto q = Hexagon();
  q->OpenBetween(2, 2);
  ASSERT_EQ(q->PointCount(), 7);
  EXPECT_EQ(q->Points.front().X, 2.0);
  EXPECT_EQ(q->Points.back().X, 2.0);
  EXPECT_EQ(q->Points[4].X, 0.0);

  struct Case {
    int From, To;
  } invalid[] = {{3, 1}, {-1, 2}, {0, 6}};
  for (const Case& c : invalid) {
    auto h = Hexagon();
    h->OpenBetween(c.From, c.To);
    EXPECT_EQ(h->PointCount(), 6);
    EXPECT_TRUE(h->Closed);
  }
  auto two = Poly({{0, 0, 0}, {1, 0, 0}}, true);
  two->OpenBetween(0, 1);
  EXPECT_TRUE(two->Closed);
}

TEST(CADPolyline, ElevationAndNormal) {
  auto p = Poly({{0, 0, 1}, {1, 0, 2}});
  p->SetElevation(5);
  EXPECT_EQ(p->Elevation, 5.0);
  EXPECT_EQ(p->Points[0].Z, 5.0);
  EXPECT_EQ(p->Points[1].Z, 5.0);
  // The same value again changes nothing, not even stray vertices.
  p->Points[0].Z = 9;
  p->SetElevation(5);
  EXPECT_EQ(p->Points[0].Z, 9.0);
  struct Case {
    TPoint3D In, Out;
  } cases[] = {{{0, 0, 0}, {0, 0, 1}}, {{0, 0, 2}, {0, 0, 1}}, {{3, 0, 4}, {0.6, 0, 0.8}}, {{0, 0, -7}, {0, 0, -1}}};
  for (const Case& c : cases) {
    p->SetNormal(c.In);
    EXPECT_TRUE(PointNear(p->Normal, c.Out, 1e-15));
  }
}

// --- Widths, bulges, tangents ------------------------------------------------------------------

TEST(CADPolyline, WidthQueries) {
  auto p = Poly({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}});
  p->StartWidths.clear();
  p->EndWidths.clear();
  double w = -1;
  EXPECT_TRUE(p->HasConstantWidth(w));  // never had widths
  EXPECT_EQ(w, 0.0);
  EXPECT_FALSE(p->HasWidths());
  p->SetSegmentWidths(99, 1, 2);  // outside: nothing changes
  EXPECT_FALSE(p->HasWidths());
  EXPECT_EQ(p->StartWidths.size(), 5u);  // but the arrays were made whole
  EXPECT_EQ(p->GetStartWidth(99), 0.0);
  EXPECT_EQ(p->GetEndWidth(-1), 0.0);
  p->SetConstantWidth(0.5);
  EXPECT_TRUE(p->HasWidths());
  EXPECT_TRUE(p->HasConstantWidth(w));
  EXPECT_EQ(w, 0.5);
  p->SetSegmentWidths(2, 0.5, 0.5 + 2e-12);
  EXPECT_FALSE(p->HasConstantWidth(w));
  EXPECT_EQ(w, 0.0);
  p->SetSegmentWidths(2, 0.5, 0.5 + 1e-13);  // within the tolerance
  EXPECT_TRUE(p->HasConstantWidth(w));
  p->SetConstantWidth(1e-12);  // not above the tolerance: no width
  EXPECT_FALSE(p->HasWidths());
}

TEST(CADPolyline, BulgeAndTangentQueries) {
  auto p = Poly({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}});
  p->Bulges.clear();
  EXPECT_EQ(p->GetBulge(1), 0.0);
  EXPECT_EQ(p->Bulges.size(), 3u);  // grown by the read
  EXPECT_EQ(p->GetBulge(7), 0.0);
  p->SetBulge(7, 1.0);  // ignored
  p->SetBulge(1, 1e-12);
  EXPECT_FALSE(p->HasBulges());
  p->SetBulge(1, 2e-12);
  EXPECT_TRUE(p->HasBulges());

  EXPECT_FALSE(p->HasTangent(0));
  EXPECT_TRUE(std::isnan(p->GetTangent(0)));
  p->SetTangent(3, 1.0);  // no vertex 3: ignored
  EXPECT_TRUE(p->Tangents.empty());
  p->SetTangent(1, 0.25);
  EXPECT_EQ(p->Tangents.size(), 3u);
  EXPECT_TRUE(p->HasTangent(1));
  EXPECT_FALSE(p->HasTangent(0));
  EXPECT_EQ(p->GetTangent(1), 0.25);
  p->MirrorTangents(1.0);  // 2 x 1 - 0.25
  EXPECT_EQ(p->GetTangent(1), 1.75);
  EXPECT_FALSE(p->HasTangent(0));
}

TEST(CADPolyline, IsClosedLoop) {
  struct Case {
    bool Closed;
    int Vertices;
    double ClosingBulge;
    bool Loop;
  } cases[] = {
      {false, 3, 0, false}, {true, 3, 0, true},     {true, 2, 0, false},     {true, 2, 1e-12, true},
      {true, 2, -0.5, true}, {true, 2, 9e-13, false}, {true, 1, 1, false},    {false, 2, 1, false},
  };
  for (const Case& c : cases) {
    TCADPolyline p(nullptr);
    for (int i = 0; i < c.Vertices; ++i) p.AddVertex({static_cast<double>(i), 0, 0});
    p.Closed = c.Closed;
    p.SetBulge(c.Vertices - 1, c.ClosingBulge);
    EXPECT_EQ(p.IsClosedLoop(), c.Loop) << c.Closed << " " << c.Vertices << " " << c.ClosingBulge;
  }
}

// --- Geometry -------------------------------------------------------------------------------------

TEST(CADPolyline, TwoVertexCircle) {
  // Two half circles of radius 1 about (1, 0): bulge 1 each way.
  auto p = Poly({{0, 0, 0}, {2, 0, 0}}, true);
  p->SetBulge(0, 1);
  p->SetBulge(1, 1);
  EXPECT_TRUE(p->IsClosedLoop());
  TPoint3DArray t;
  p->GetTessellation(t);
  ASSERT_GT(t.size(), 8u);
  EXPECT_TRUE(PointNear(t.front(), {0, 0, 0}, 1e-12));
  EXPECT_TRUE(PointNear(t.back(), {0, 0, 0}, 1e-12));
  double minY = 0, maxY = 0;
  for (const TPoint3D& q : t) {
    EXPECT_NEAR(Distance3D(q, {1, 0, 0}), 1.0, 1e-12);
    minY = std::min(minY, q.Y);
    maxY = std::max(maxY, q.Y);
  }
  EXPECT_NEAR(minY, -1.0, 1e-12);
  EXPECT_NEAR(maxY, 1.0, 1e-12);
  EXPECT_NEAR(p->GetArea(), kPi, 1e-12);
  EXPECT_NEAR(p->GetLength(), 2 * kPi, 1e-12);
  // The bounds follow the arcs, not the two vertices (SetBulge leaves the
  // bounds to the caller).
  p->UpdateBounds();
  EXPECT_NEAR(p->Bounds.MinY, -1.0, 1e-12);
  EXPECT_NEAR(p->Bounds.MaxY, 1.0, 1e-12);
}

TEST(CADPolyline, LengthTable) {
  struct Case {
    const char* Name;
    TPoint3DArray Pts;
    bool Closed;
    std::vector<double> Bulges;
    double Length;
  } cases[] = {
      {"open half circle", {{0, 0, 0}, {2, 0, 0}}, false, {-1, 0}, kPi},
      {"3-D straight segment", {{0, 0, 0}, {1, 2, 2}}, false, {0, 0}, 3.0},
      {"closed triangle 3-4-5", {{0, 0, 0}, {4, 0, 0}, {4, 3, 0}}, true, {0, 0, 0}, 12.0},
      // Not a closed loop: the closing segment does not count.
      {"closed two vertices", {{0, 0, 0}, {2, 0, 0}}, true, {0, 0}, 2.0},
      // A quarter circle of radius 1: bulge tan(pi/8), chord sqrt 2.
      {"quarter arc", {{1, 0, 0}, {0, 1, 0}}, false, {std::tan(kPi / 8), 0}, kPi / 2},
      {"one vertex", {{5, 5, 0}}, false, {0}, 0.0},
  };
  for (const Case& c : cases) {
    TCADPolyline p(nullptr);
    p.SetVertices(c.Pts);
    p.Closed = c.Closed;
    p.Bulges = c.Bulges;
    EXPECT_NEAR(p.GetLength(), c.Length, 1e-12) << c.Name;
  }
}

TEST(CADPolyline, AreaTable) {
  struct Case {
    const char* Name;
    TPoint3DArray Pts;
    bool Closed;
    std::vector<double> Bulges;
    double Area;
  } cases[] = {
      // The open L is measured with the chord back to the start: 4 x 3 / 2.
      {"open L", {{0, 0, 0}, {4, 0, 0}, {4, 3, 0}}, false, {0, 0, 0}, 6.0},
      // The 2 x 2 square with a half disc of radius 1 on its bottom edge,
      // outside (bulge 1 runs below the edge) or cut out (bulge -1).
      {"square, bulge out", {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}}, true, {1, 0, 0, 0}, 4 + kPi / 2},
      {"square, bulge in", {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}}, true, {-1, 0, 0, 0}, 4 - kPi / 2},
      // Clockwise order gives the same magnitude.
      {"clockwise square", {{0, 0, 0}, {0, 2, 0}, {2, 2, 0}, {2, 0, 0}}, true, {0, 0, 0, 0}, 4.0},
      // An open half circle closed by its chord.
      {"open half disc", {{0, 0, 0}, {2, 0, 0}}, false, {1, 0}, kPi / 2},
      // The closing bulge of an open polyline is not counted.
      {"open, closing bulge ignored", {{0, 0, 0}, {2, 0, 0}}, false, {0, 1}, 0.0},
      {"one vertex", {{1, 1, 0}}, true, {1}, 0.0},
  };
  for (const Case& c : cases) {
    TCADPolyline p(nullptr);
    p.SetVertices(c.Pts);
    p.Closed = c.Closed;
    p.Bulges = c.Bulges;
    EXPECT_NEAR(p.GetArea(), c.Area, 1e-12) << c.Name;
  }
}

TEST(CADPolyline, ClosedTwoVertexLineTessellationRunsBack) {
  auto p = Poly({{0, 0, 0}, {2, 0, 0}}, true);
  EXPECT_FALSE(p->IsClosedLoop());
  TPoint3DArray t;
  p->GetTessellation(t);
  EXPECT_EQ(t, (TPoint3DArray{{0, 0, 0}, {2, 0, 0}, {0, 0, 0}}));
  TCADPolyline one(nullptr);
  one.AddVertex({1, 1, 1});
  one.GetTessellation(t);
  EXPECT_TRUE(t.empty());
}

TEST(CADPolyline, TessellationFollowsTheArcsInTheOCS) {
  // Normal -Z: the OCS X axis is world -X, so the bulge-1 arc that runs
  // below the chord in plan runs above it here (seen from below).
  auto p = Poly({{0, 0, 0}, {2, 0, 0}});
  p->SetBulge(0, 1);
  TPoint3DArray plan;
  p->GetTessellation(plan);
  p->SetNormal({0, 0, -1});
  TPoint3DArray t;
  p->GetTessellation(t);
  ASSERT_EQ(t.size(), plan.size());
  EXPECT_TRUE(PointNear(t.front(), {0, 0, 0}, 1e-12));
  EXPECT_TRUE(PointNear(t.back(), {2, 0, 0}, 1e-12));
  for (std::size_t i = 0; i < t.size(); ++i) {
    EXPECT_NEAR(Distance3D(t[i], {1, 0, 0}), 1.0, 1e-12);
    EXPECT_TRUE(PointNear(t[i], {plan[i].X, -plan[i].Y, 0}, 1e-12)) << i;
  }
  // A tilted plane keeps the vertices where they are.
  auto q = Poly({{0, 0, 0}, {0, 3, 4}});
  q->SetNormal({1, 0, 0});
  q->SetBulge(0, 1);
  q->GetTessellation(t);
  EXPECT_TRUE(PointNear(t.front(), {0, 0, 0}, 1e-12));
  EXPECT_TRUE(PointNear(t.back(), {0, 3, 4}, 1e-12));
  for (const TPoint3D& v : t) {
    EXPECT_NEAR(v.X, 0.0, 1e-12);  // in the plane x = 0
    EXPECT_NEAR(Distance3D(v, {0, 1.5, 2}), 2.5, 1e-12);
  }
}

TEST(CADPolyline, BoundsWithoutBulgesAreTheVertices) {
  auto p = Poly({{0, 0, 0}, {2, 0, 0}});
  const int before = p->ModCount;
  p->UpdateBounds();
  EXPECT_EQ(p->Bounds, (TBoundingBox{0, 0, 0, 2, 0, 0}));
  p->SetBulge(0, 1);
  p->UpdateBounds();
  EXPECT_NEAR(p->Bounds.MinY, -1.0, 1e-12);
  EXPECT_NEAR(p->Bounds.MaxY, 0.0, 1e-12);
  EXPECT_EQ(p->ModCount, before + 2);
}

TEST(CADPolyline, ExtrusionProfileAndHitTest) {
  auto p = Poly({{0, 0, 0}, {2, 0, 0}});
  p->SetBulge(0, 1);
  p->SetNormal({0, 1, 0});
  TPoint3D n;
  TPoint3DArray pts;
  EXPECT_TRUE(p->GetExtrusionProfile(n, pts));
  EXPECT_EQ(n, (TPoint3D{0, 1, 0}));
  EXPECT_EQ(pts, p->Points);  // the bulges are not followed
  EXPECT_FALSE(p->HitTestInside({0, 0}));
}

// --- Clone ------------------------------------------------------------------------------------------

TEST(CADPolyline, CloneCopiesEverythingButLinetypeGeneration) {
  TLayer layer("Walls");
  auto p = Poly({{0, 0, 0}, {2, 0, 0}, {2, 2, 0}}, true);
  p->SetLayer(&layer);
  p->Color = 0x123456;
  p->Handle = "2F";
  p->SplineFlag = true;
  p->SplineSteps = 7;
  p->SplineType = 5;
  p->ShowPoints = true;
  p->LinetypeGeneration = true;
  p->Elevation = 3;
  p->Normal = {0, 0, 1};
  p->SetBulge(1, 0.5);
  p->SetSegmentWidths(2, 1, 2);
  p->CurveFit = true;
  p->Heavy = true;
  p->SetTangent(0, 0.3);
  p->UpdateBounds();
  std::unique_ptr<TDrawObject> c = p->Clone();
  auto* q = dynamic_cast<TCADPolyline*>(c.get());
  ASSERT_NE(q, nullptr);
  EXPECT_EQ(q->Points, p->Points);
  EXPECT_EQ(q->Layer, &layer);
  EXPECT_EQ(q->Color, 0x123456);
  EXPECT_EQ(q->Handle, "");
  EXPECT_TRUE(q->Closed);
  EXPECT_TRUE(q->SplineFlag);
  EXPECT_EQ(q->SplineSteps, 7);
  EXPECT_EQ(q->SplineType, 5);
  EXPECT_TRUE(q->ShowPoints);
  EXPECT_FALSE(q->LinetypeGeneration);
  EXPECT_EQ(q->Elevation, 3.0);
  EXPECT_EQ(q->Bulges, p->Bulges);
  EXPECT_EQ(q->StartWidths, p->StartWidths);
  EXPECT_EQ(q->EndWidths, p->EndWidths);
  EXPECT_TRUE(q->CurveFit);
  EXPECT_TRUE(q->Heavy);
  ASSERT_EQ(q->Tangents.size(), 3u);
  EXPECT_EQ(q->Tangents[0], 0.3);
  EXPECT_EQ(q->Bounds, p->Bounds);
}

// --- Transforms ------------------------------------------------------------------------------------

// A polyline with arcs both ways, widths and a tangent, in plan at Z = 2.
std::unique_ptr<TCADPolyline> Sample() {
  auto p = Poly({{0, 0, 2}, {4, 0, 2}, {4, 3, 2}, {1, 4, 2}}, true);
  p->Elevation = 2;
  p->SetBulge(0, 0.5);
  p->SetBulge(2, -0.75);
  p->SetBulge(3, 0.25);
  p->SetSegmentWidths(0, 0.5, 1.5);
  p->SetSegmentWidths(2, 2, 2);
  p->SetTangent(1, 0.25);
  return p;
}

// Every tessellation point of After is the mapped point of Before (the maps
// keep lengths, so both tessellate with the same point counts).
void ExpectTessellationMapped(TCADPolyline& Before, TCADPolyline& After, const TMatrix& M, const char* Name) {
  TPoint3DArray a, b;
  Before.GetTessellation(a);
  After.GetTessellation(b);
  ASSERT_EQ(a.size(), b.size()) << Name;
  for (std::size_t i = 0; i < a.size(); ++i) EXPECT_TRUE(PointNear(b[i], TransformPoint(M, a[i]), 1e-9)) << Name << i;
}

TEST(CADPolylineTransform, RigidMapsAndMirrorsKeepTheCurve) {
  const TMatrix mirrorX{{{-1, 0, 0, 3}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};
  const TMatrix aboutX{{{1, 0, 0, 0}, {0, 0, -1, 0}, {0, 1, 0, 0}, {0, 0, 0, 1}}};  // +90 degrees about X
  const TMatrix pointReflection{{{-1, 0, 0, 0}, {0, -1, 0, 0}, {0, 0, -1, 0}, {0, 0, 0, 1}}};
  const TMatrix mirrorZ{{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, -1, 0}, {0, 0, 0, 1}}};
  const double c = std::cos(0.7), s = std::sin(0.7);
  const TMatrix turnAndMove{{{c, -s, 0, 5}, {s, c, 0, -2}, {0, 0, 1, 1}, {0, 0, 0, 1}}};
  struct Case {
    const char* Name;
    TMatrix M;
    TPoint3D Normal;      // the normal afterwards
    double BulgeSign;     // +1 kept, -1 changed
    double Elevation;     // afterwards
  } cases[] = {
      {"mirror in X", mirrorX, {0, 0, 1}, -1, 2},
      // The plane z = 2 becomes y = -2; its normal (0, -1, 0) gives the OCS Z
      // of -2 * -1 = 2.
      {"90 degrees about X", aboutX, {0, -1, 0}, 1, 2},
      // -I is a half turn in the plane and a flip of Z: arcs keep their sense.
      {"point reflection", pointReflection, {0, 0, 1}, 1, -2},
      // Mirrored in the XY plane: the same curve one level down.
      {"mirror in Z", mirrorZ, {0, 0, 1}, 1, -2},
      {"turn and move", turnAndMove, {0, 0, 1}, 1, 3},
  };
  for (const Case& k : cases) {
    auto before = Sample();
    auto after = Sample();
    after->Transform(k.M);
    EXPECT_TRUE(PointNear(after->Normal, k.Normal, 1e-12)) << k.Name;
    for (std::size_t i = 0; i < before->Bulges.size(); ++i)
      EXPECT_EQ(after->Bulges[i], k.BulgeSign * before->Bulges[i]) << k.Name;
    EXPECT_NEAR(after->Elevation, k.Elevation, 1e-12) << k.Name;
    EXPECT_EQ(after->StartWidths, before->StartWidths) << k.Name;  // no scale in these maps
    ExpectTessellationMapped(*before, *after, k.M, k.Name);
  }
}

TEST(CADPolylineTransform, TransformScalesWidthsAndTurnsTangents) {
  auto p = Sample();
  // Scale 3 with a quarter turn about Z.
  const TMatrix m{{{0, -3, 0, 0}, {3, 0, 0, 0}, {0, 0, 3, 0}, {0, 0, 0, 1}}};
  p->Transform(m);
  EXPECT_EQ(p->StartWidths[0], 1.5);
  EXPECT_EQ(p->EndWidths[0], 4.5);
  EXPECT_EQ(p->StartWidths[2], 6.0);
  EXPECT_NEAR(p->Elevation, 6.0, 1e-12);
  EXPECT_NEAR(p->GetTangent(1), 0.25 + kPi / 2, 1e-12);
  EXPECT_EQ(p->Bulges[0], 0.5);
  // Mirrored in X, a tangent direction t becomes pi - t.
  auto q = Sample();
  q->Transform(TMatrix{{{-1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}});
  EXPECT_NEAR(q->GetTangent(1), kPi - 0.25, 1e-12);
}

TEST(CADPolylineTransform, ScaleCarriesWidthsAndElevation) {
  auto p = Sample();
  p->Scale({1, 1, 1}, 2);
  EXPECT_EQ(p->Points[1], (TPoint3D{7, -1, 3}));
  // Widths scale with the drawing; the elevation is scaled about the base.
  EXPECT_EQ(p->StartWidths[0], 1.0);
  EXPECT_EQ(p->EndWidths[0], 3.0);
  EXPECT_EQ(p->Elevation, 3.0);
  EXPECT_EQ(p->Bulges[0], 0.5);
  EXPECT_EQ(p->GetTangent(1), 0.25);
  // A negative factor turns the plane half round: tangents reverse, arcs
  // keep their sense, widths take the magnitude.
  auto q = Sample();
  auto r = Sample();
  q->Scale({0, 0, 0}, -1);
  EXPECT_EQ(q->StartWidths[0], 0.5);
  EXPECT_EQ(q->Bulges[0], 0.5);
  EXPECT_EQ(q->Normal, (TPoint3D{0, 0, 1}));
  EXPECT_DOUBLE_EQ(q->GetTangent(1), 0.25 + kPi);
  EXPECT_EQ(q->Elevation, -2.0);
  ExpectTessellationMapped(*r, *q, MatrixScaling(-1), "scale -1");
}

TEST(CADPolylineTransform, MoveCarriesTheElevation) {
  auto p = Poly({{0, 0, 0}, {1, 0, 0}});
  p->Move({2, 3, 5});
  EXPECT_EQ(p->Points[0], (TPoint3D{2, 3, 5}));
  EXPECT_EQ(p->Elevation, 5.0);
  // On a tilted plane the elevation moves by the move's part along the normal.
  auto q = Poly({{0, 0, 0}, {0, 1, 0}});
  q->SetNormal({1, 0, 0});
  q->Move({2, 7, 7});
  EXPECT_NEAR(q->Elevation, 2.0, 1e-15);
}

TEST(CADPolylineTransform, RotateTurnsTangentsOnly) {
  auto p = Sample();
  const auto before = p->Bulges;
  p->Rotate({1, 1, 0}, kPi / 2);
  EXPECT_TRUE(PointNear(p->Points[1], {2, 4, 2}, 1e-12));  // (3, -1) from the base turned to (1, 3)
  EXPECT_EQ(p->Bulges, before);
  EXPECT_EQ(p->Normal, (TPoint3D{0, 0, 1}));
  EXPECT_EQ(p->Elevation, 2.0);
  EXPECT_EQ(p->StartWidths[0], 0.5);
  EXPECT_DOUBLE_EQ(p->GetTangent(1), 0.25 + kPi / 2);
  // A tilted plane turns with the rotation.
  auto q = Poly({{0, 0, 0}, {0, 1, 0}});
  q->SetNormal({1, 0, 0});
  q->Rotate({0, 0, 0}, kPi / 2);
  EXPECT_TRUE(PointNear(q->Normal, {0, 1, 0}, 1e-15));
}

struct TShiftMap {
  static TPoint3D Map(void*, const TPoint3D& P) { return TPoint3D{2 * P.X, 2 * P.Y, 2 * P.Z + 1}; }
};

TEST(CADPolylineTransform, TransformPointsCarriesTheFields) {
  auto p = Sample();
  p->TransformPoints(&TShiftMap::Map, nullptr, 2.0, 0.5);
  EXPECT_EQ(p->Points[1], (TPoint3D{8, 0, 5}));
  // Vertex 0 went from Z 2 to 5: the elevation follows.
  EXPECT_EQ(p->Elevation, 5.0);
  EXPECT_EQ(p->StartWidths[0], 1.0);
  EXPECT_EQ(p->EndWidths[0], 3.0);
  EXPECT_EQ(p->GetTangent(1), 0.75);
}

// --- Snapshot ----------------------------------------------------------------------------------------

std::vector<std::uint8_t> Save(TDrawObject& E) {
  TMemoryStream s;
  E.SaveToStream(s);
  return s.Bytes();
}

TEST(CADPolylineStream, TailBytesFollowTheBase) {
  TCADPolyline p(nullptr);
  p.AddVertex({1, 0, 0});
  p.AddVertex({0, 2, 0});
  p.Closed = true;
  p.Elevation = 2.5;
  p.SetBulge(0, 0.5);
  p.SetBulge(1, -1);
  p.SetSegmentWidths(0, 1, 2);
  p.SetTangent(0, 0.25);
  p.SplineType = 5;
  p.Heavy = true;
  p.ShowPoints = true;
  p.LinetypeGeneration = true;
  // The base record, then the tail worked out by hand from the field table.
  constexpr std::uint64_t k0 = 0, k0_25 = 0x3FD0000000000000, k0_5 = 0x3FE0000000000000,
                          k1 = 0x3FF0000000000000, k2 = 0x4000000000000000, k2_5 = 0x4004000000000000,
                          kMinus1 = 0xBFF0000000000000, kQuietNaN = 0x7FF8000000000000;
  const std::vector<std::uint8_t> expected = TBytes()
                                                 .I32(2)
                                                 .F64Bits(k1).F64Bits(k0).F64Bits(k0)
                                                 .F64Bits(k0).F64Bits(k2).F64Bits(k0)
                                                 .I32(0x1000000).I32(0).I32(-1)
                                                 .F64Bits(k1).F64Bits(k0)
                                                 .Str("").Str("")
                                                 .U8(0).F64Bits(k0).I32(0x1000000).Str("SOLID")
                                                 .F64Bits(k1).I32(-1).U8(255).U8(1).I32(0)
                                                 // the polyline's own fields
                                                 .U8(1)                       // Closed
                                                 .U8(0)                       // SplineFlag
                                                 .I32(20)                     // SplineSteps
                                                 .F64Bits(k2_5)               // Elevation
                                                 .I32(2).F64Bits(k0_5).F64Bits(kMinus1)  // Bulges
                                                 .I32(2)                      // width count
                                                 .F64Bits(k1).F64Bits(k0)     // StartWidths
                                                 .F64Bits(k2).F64Bits(k0)     // EndWidths
                                                 .U8(0)                       // CurveFit
                                                 .I32(2).F64Bits(k0_25).F64Bits(kQuietNaN)  // Tangents
                                                 .I32(5)                      // SplineType
                                                 .U8(1)                       // Heavy
                                                 .F64Bits(k0).F64Bits(k0).F64Bits(k1)  // Normal
                                                 .U8(1)                       // ShowPoints
                                                 .U8(1)                       // LinetypeGeneration
                                                 .Data;
  EXPECT_EQ(Save(p), expected);
}

TEST(CADPolylineStream, RoundTrip) {
  auto p = Sample();
  p->SplineFlag = true;
  p->SplineSteps = 9;
  p->CurveFit = true;
  p->SetNormal({0, 0.6, 0.8});
  p->ShowPoints = true;
  p->LinetypeGeneration = true;
  const std::vector<std::uint8_t> bytes = Save(*p);
  TCADPolyline q(nullptr);
  TMemoryStream s(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  q.LoadFromStream(s);
  EXPECT_EQ(s.Position(), s.Size());
  EXPECT_EQ(q.Points, p->Points);
  EXPECT_TRUE(q.Closed);
  EXPECT_TRUE(q.SplineFlag);
  EXPECT_EQ(q.SplineSteps, 9);
  EXPECT_EQ(q.Elevation, 2.0);
  EXPECT_EQ(q.Bulges, p->Bulges);
  EXPECT_EQ(q.StartWidths, p->StartWidths);
  EXPECT_EQ(q.EndWidths, p->EndWidths);
  EXPECT_TRUE(q.CurveFit);
  ASSERT_EQ(q.Tangents.size(), 4u);
  EXPECT_EQ(q.Tangents[1], 0.25);
  EXPECT_TRUE(std::isnan(q.Tangents[0]));
  EXPECT_EQ(q.SplineType, 6);
  EXPECT_EQ(q.Normal, p->Normal);
  EXPECT_TRUE(q.ShowPoints);
  EXPECT_TRUE(q.LinetypeGeneration);
  EXPECT_EQ(Save(q), bytes);
}

TEST(CADPolylineStream, DamagedTailRaisesAndKeepsTheFields) {
  auto p = Sample();
  const std::vector<std::uint8_t> bytes = Save(*p);
  // Cut inside the tangent array.
  std::vector<std::uint8_t> cut(bytes.begin(), bytes.end() - 40);
  TCADPolyline q(nullptr);
  q.SplineSteps = 3;
  TMemoryStream s1(std::string_view(reinterpret_cast<const char*>(cut.data()), cut.size()));
  EXPECT_THROW(q.LoadFromStream(s1), EReadError);
  EXPECT_EQ(q.SplineSteps, 3);
  EXPECT_TRUE(q.Bulges.empty());
  // A bulge count far beyond the data is refused before anything is sized.
  TCADPolyline base(nullptr);
  std::vector<std::uint8_t> hostile = Save(base);
  hostile.resize(hostile.size() - (1 + 1 + 4 + 8 + 4 + 4 + 1 + 4 + 4 + 1 + 24 + 2));  // back to the tail's start
  const std::vector<std::uint8_t> tail =
      TBytes().U8(0).U8(0).I32(20).F64Bits(0).I32(0x7FFFFFFF).Data;
  hostile.insert(hostile.end(), tail.begin(), tail.end());
  TMemoryStream s2(std::string_view(reinterpret_cast<const char*>(hostile.data()), hostile.size()));
  EXPECT_THROW(q.LoadFromStream(s2), EReadError);
}

// --- ezdxf.math cross-check -------------------------------------------------------------------------

TEST(CADPolylineOracle, BulgeArcsAgreeWithEzdxfMath) {
  if (!velmo::test::EzdxfAvailable()) GTEST_SKIP() << "ezdxf not available";
  struct Case {
    TPoint3D A, B;
    double Bulge;
  } cases[] = {
      {{0, 0, 0}, {2, 0, 0}, 1},       {{0, 0, 0}, {2, 0, 0}, -1},    {{0, 0, 0}, {2, 0, 0}, 0.5},
      {{1, 2, 0}, {-3, 5, 0}, -0.3},   {{10, 10, 0}, {10, 12, 0}, 3}, {{-4, 1, 0}, {6, -2, 0}, 0.01},
      {{0.5, 0.25, 0}, {0.75, -1, 0}, -2.5},
  };
  auto num = [](double v) { return velmo::FloatToStrGeneral(v, 17); };
  std::string script =
      "import math\n"
      "from ezdxf.math import bulge_to_arc, bulge_center, bulge_radius\n"
      "cases = [\n";
  for (const Case& c : cases)
    script += "  ((" + num(c.A.X) + ", " + num(c.A.Y) + "), (" + num(c.B.X) + ", " + num(c.B.Y) + "), " +
              num(c.Bulge) + "),\n";
  script +=
      "]\n"
      "for p1, p2, b in cases:\n"
      "    c, sa, ea, r = bulge_to_arc(p1, p2, b)\n"
      "    bc = bulge_center(p1, p2, b)\n"
      "    br = bulge_radius(p1, p2, b)\n"
      "    span = (ea - sa) % math.tau\n"
      "    print('arc', repr(c.x), repr(c.y), repr(bc.x), repr(bc.y), repr(br), repr(r * span),\n"
      "          repr(r * r / 2 * (span - math.sin(span))))\n";
  velmo::test::TempDir dir;
  std::string out;
  ASSERT_TRUE(velmo::test::RunPython(dir, "arcs.py", script, "", out)) << out;
  const auto rows = velmo::test::TokenLines(out, "arc ");
  ASSERT_EQ(rows.size(), std::size(cases)) << out;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const Case& c = cases[i];
    ASSERT_EQ(rows[i].size(), 8u);
    double v[7];
    for (int k = 0; k < 7; ++k) v[k] = velmo::test::ParsePythonNumber(rows[i][static_cast<std::size_t>(k) + 1]);
    const TPoint3D centre{v[0], v[1], 0};
    // The centre and radius of the geometry kernel's arc.
    TPoint3D myCentre;
    double r, a1, a2;
    BulgeToArc(c.A, c.B, c.Bulge, myCentre, r, a1, a2);
    EXPECT_TRUE(PointNear(myCentre, centre, 1e-9)) << i;
    EXPECT_TRUE(PointNear(TPoint3D{v[2], v[3], 0}, centre, 1e-9)) << i;
    EXPECT_NEAR(std::fabs(r), v[4], 1e-9) << i;
    // The polyline's length and area of the one arc segment.
    TCADPolyline p(nullptr);
    p.AddVertex(c.A);
    p.AddVertex(c.B);
    p.SetBulge(0, c.Bulge);
    EXPECT_NEAR(p.GetLength(), v[5], 1e-9) << i;
    EXPECT_NEAR(p.GetArea(), v[6], 1e-9) << i;
    // Every tessellation point on ezdxf's circle, the ends included, and
    // the arc on the side the bulge sign says (right of the chord when
    // positive).
    TPoint3DArray t;
    p.GetTessellation(t);
    ASSERT_GE(t.size(), 3u);
    for (const TPoint3D& q : t) EXPECT_NEAR(Distance3D(q, centre), v[4], 1e-9) << i;
    const TPoint3D mid = t[t.size() / 2];
    const double side = (c.B.X - c.A.X) * (mid.Y - c.A.Y) - (c.B.Y - c.A.Y) * (mid.X - c.A.X);
    EXPECT_EQ(side < 0, c.Bulge > 0) << i;
  }
}

}  // namespace
