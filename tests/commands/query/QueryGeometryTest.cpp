// The inquiry commands' shared routines: the two angle formatters in the
// drawing's units, the angle between vectors, the crossing of two lines, the
// area of one entity, the quick measurement's four rays, and the mass
// property segments with their Gauss-Legendre integration, checked against
// values worked by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>

#include "commands/CommandTestHarness.h"
#include "commands/query/CmdQuery.h"
#include "commands/query/MassProperties.h"
#include "commands/query/QueryKinds.h"
#include "commands/query/QuickMeasure.h"
#include "entities/CADArc.h"
#include "entities/CADCircle.h"
#include "entities/CADDrawingVars.h"
#include "entities/CADLine.h"
#include "entities/CADPoint.h"
#include "entities/CADPolyline.h"
#include "entities/Layer.h"

namespace velmo::test {
namespace {

constexpr double kPi = std::numbers::pi;

std::unique_ptr<TCADPolyline> Polyline(std::initializer_list<TPoint3D> Pts, bool Closed) {
  auto pl = std::make_unique<TCADPolyline>(nullptr);
  for (const TPoint3D& p : Pts) pl->AddVertex(p);
  pl->Closed = Closed;
  pl->UpdateBounds();
  return pl;
}

// --- Angle formatting ------------------------------------------------------------------------

TEST(QueryFormatting, AnglesFollowTheDrawingUnits) {
  TCommandTestHarness h;
  TCADDrawingVars& v = *h.Canvas.DrawingVars;
  struct TCase {
    int AUnits;
    int AUprec;
    double AngBase;
    int AngDir;
    double Angle;
    const char* Direction;
    const char* Included;
  } cases[] = {
      {0, 2, 0, 0, kPi / 2, "90.00", "90.00°"},
      {1, 2, 0, 0, kPi / 2, "90d0'", "90d0'"},        // degrees/minutes, no degree sign
      {4, 2, 0, 0, kPi / 2, "N", "90d0'"},             // a bearing as a direction, d/m/s as a size
      {0, 0, 90, 0, 0.0, "270", "0°"},                 // measured from the base angle
      {0, 0, 90, 1, 0.0, "90", "0°"},                  // clockwise from the base angle
      {2, 1, 0, 0, kPi, "200.0g", "200.0g"},
      {3, 3, 0, 0, 1.0, "1.000r", "1.000r"},
      {0, 0, 0, 0, -kPi / 2, "270", "270°"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Direction);
    v.AUnits = c.AUnits;
    v.AUprec = c.AUprec;
    v.AngBase = c.AngBase;
    v.AngDir = c.AngDir;
    EXPECT_EQ(FormatDirection(&h.Canvas, c.Angle), c.Direction);
    EXPECT_EQ(FormatIncludedAngle(&h.Canvas, c.Angle), c.Included);
  }
  EXPECT_EQ(OnOffText(true), "on");
  EXPECT_EQ(OnOffText(false), "off");
}

// --- Vectors and lines -----------------------------------------------------------------------------

TEST(QueryGeometry, VectorAngleDropsTheSense) {
  EXPECT_DOUBLE_EQ(VectorAngle(1, 0, -1, 0), kPi);
  EXPECT_DOUBLE_EQ(VectorAngle(1, 0, 0, -1), kPi / 2);
  EXPECT_DOUBLE_EQ(VectorAngle(1, 0, 0, 1), kPi / 2);
  EXPECT_DOUBLE_EQ(VectorAngle(2, 2, 5, 5), 0.0);
}

TEST(QueryGeometry, IntersectLines) {
  TPoint3D x{};
  // Segments that do not meet, but whose lines cross outside both.
  ASSERT_TRUE(IntersectLines2D({0, 0, 7}, {1, 0, 9}, {5, 1, 0}, {5, 2, 0}, x));
  EXPECT_EQ(x, (TPoint3D{5, 0, 7}));  // Z is always the first line's start
  // Parallel and collinear: False, X stays at A1.
  EXPECT_FALSE(IntersectLines2D({1, 1, 2}, {3, 1, 0}, {0, 5, 0}, {9, 5, 0}, x));
  EXPECT_EQ(x, (TPoint3D{1, 1, 2}));
  EXPECT_FALSE(IntersectLines2D({0, 0, 0}, {2, 2, 0}, {5, 5, 0}, {6, 6, 0}, x));
  // Nearly parallel long lines: the tolerance is relative to their lengths.
  EXPECT_FALSE(IntersectLines2D({0, 0, 0}, {1e6, 0, 0}, {0, 1, 0}, {1e6, 1 + 1e-6, 0}, x));
}

TEST(QueryGeometry, EntityAreaAndPerimeter) {
  double a = 0, p = 0;
  bool closed = false;
  auto cw = Polyline({{0, 0, 0}, {0, 3, 0}, {4, 3, 0}, {4, 0, 0}}, true);
  ASSERT_TRUE(GetEntityAreaPerimeter(cw.get(), a, p, closed));
  EXPECT_DOUBLE_EQ(a, 12.0);  // clockwise, still positive
  EXPECT_DOUBLE_EQ(p, 14.0);
  EXPECT_TRUE(closed);
  auto open = Polyline({{0, 0, 0}, {4, 0, 0}, {4, 3, 0}}, false);
  ASSERT_TRUE(GetEntityAreaPerimeter(open.get(), a, p, closed));
  EXPECT_FALSE(closed);  // reported, open
  EXPECT_DOUBLE_EQ(p, 7.0);
  TCADCircle circle(nullptr, {1, 1, 0}, 2.0);
  ASSERT_TRUE(GetEntityAreaPerimeter(&circle, a, p, closed));
  EXPECT_DOUBLE_EQ(a, 4 * kPi);
  EXPECT_DOUBLE_EQ(p, 4 * kPi);
  auto single = Polyline({{0, 0, 0}}, true);
  TCADLine line(nullptr, {0, 0, 0}, {1, 1, 0});
  TCADPoint point(nullptr, {0, 0, 0});
  for (TDrawObject* e : std::initializer_list<TDrawObject*>{single.get(), &line, &point}) {
    EXPECT_FALSE(GetEntityAreaPerimeter(e, a, p, closed));
    EXPECT_EQ(a, 0.0);
    EXPECT_TRUE(closed);
  }
}

// --- Quick measurement ----------------------------------------------------------------------------

class QuickMeasureTest : public ::testing::Test {
 protected:
  TDrawObjectList list{true};
  void Add(std::unique_ptr<TDrawObject> E) { list.Add(E.release()); }
};

TEST_F(QuickMeasureTest, InsideARectangle) {
  Add(Polyline({{0, 0, 0}, {10, 0, 0}, {10, 6, 0}, {0, 6, 0}}, true));
  TQuickMeasure r;
  ASSERT_TRUE(QuickMeasure(&list, {3, 2, 0}, r, 0.0, 0.0));
  const double want[4] = {7, 4, 3, 2};
  for (int k = 0; k < 4; ++k) {
    EXPECT_TRUE(r.Hits[k].Found) << k;
    EXPECT_NEAR(r.Hits[k].Distance, want[k], 1e-12) << k;
    EXPECT_TRUE(r.Hits[k].Straight) << k;
  }
  EXPECT_EQ(r.Hits[0].HitPoint, (TPoint3D{10, 2, 0}));
  ASSERT_TRUE(r.HasSpanAlong && r.HasSpanAcross);
  EXPECT_NEAR(r.SpanAlong, 10, 1e-12);
  EXPECT_NEAR(r.SpanAcross, 6, 1e-12);
  ASSERT_EQ(r.Angles.size(), 4u);
  const TPoint3D corners[4] = {{10, 6, 0}, {0, 6, 0}, {0, 0, 0}, {10, 0, 0}};  // rays 0-1, 1-2, 2-3, 3-0
  for (int k = 0; k < 4; ++k) {
    EXPECT_NEAR(r.Angles[k].Angle, kPi / 2, 1e-12);
    EXPECT_NEAR(r.Angles[k].X, corners[k].X, 1e-12);
    EXPECT_NEAR(r.Angles[k].Y, corners[k].Y, 1e-12);
  }
  // A range keeps only the near hits; no corner without both neighbours.
  ASSERT_TRUE(QuickMeasure(&list, {3, 2, 0}, r, 0.0, 3.0));
  EXPECT_FALSE(r.Hits[0].Found);
  EXPECT_FALSE(r.Hits[1].Found);
  EXPECT_NEAR(r.Hits[2].Distance, 3, 1e-12);
  EXPECT_NEAR(r.Hits[3].Distance, 2, 1e-12);
  EXPECT_FALSE(r.HasSpanAlong);
  EXPECT_EQ(r.Angles.size(), 1u);  // rays 2 and 3 meet at (0, 0)
}

TEST_F(QuickMeasureTest, RotatedDirectionMeasuresAlongItsAxes) {
  // A square turned by 45 degrees around the origin, half-diagonal 5.
  Add(Polyline({{5, 0, 0}, {0, 5, 0}, {-5, 0, 0}, {0, -5, 0}}, true));
  TQuickMeasure r;
  ASSERT_TRUE(QuickMeasure(&list, {0, 0, 0}, r, kPi / 4, 0.0));
  const double half = 5.0 / std::sqrt(2.0);
  for (int k = 0; k < 4; ++k) EXPECT_NEAR(r.Hits[k].Distance, half, 1e-9) << k;
  EXPECT_NEAR(r.SpanAlong, 2 * half, 1e-9);
  EXPECT_NEAR(r.SpanAcross, 2 * half, 1e-9);
}

TEST_F(QuickMeasureTest, InsideACircleNoCornersAndCurvesAreNotStraight) {
  Add(std::make_unique<TCADCircle>(nullptr, TPoint3D{0, 0, 0}, 5.0));
  TQuickMeasure r;
  ASSERT_TRUE(QuickMeasure(&list, {0, 0, 0}, r, 0.0, 0.0));
  for (int k = 0; k < 4; ++k) {
    EXPECT_NEAR(r.Hits[k].Distance, 5.0, 0.05) << k;
    EXPECT_FALSE(r.Hits[k].Straight);
  }
  EXPECT_TRUE(r.Angles.empty());
}

TEST_F(QuickMeasureTest, ThroughThePointHiddenFrozenAndNothing) {
  TQuickMeasure r;
  EXPECT_FALSE(QuickMeasure(nullptr, {0, 0, 0}, r, 0.0, 0.0));
  // A line through the measuring point gives no hit on that side.
  Add(std::make_unique<TCADLine>(nullptr, TPoint3D{-5, 0, 0}, TPoint3D{5, 0, 0}));
  EXPECT_FALSE(QuickMeasure(&list, {0, 0, 0}, r, 0.0, 0.0));
  // A vertical line to the right, then hidden by isolation, then on a
  // frozen layer.
  auto* right = new TCADLine(nullptr, TPoint3D{4, -1, 0}, TPoint3D{4, 1, 0});
  list.Add(right);
  ASSERT_TRUE(QuickMeasure(&list, {0, 0.5, 0}, r, 0.0, 0.0));
  EXPECT_NEAR(r.Hits[0].Distance, 4, 1e-12);
  right->Hidden = true;
  EXPECT_FALSE(QuickMeasure(&list, {0, 0.5, 0}, r, 0.0, 0.0) && r.Hits[0].Found);
  right->Hidden = false;
  TLayer frozen("F");
  frozen.Frozen = true;
  right->Layer = &frozen;
  QuickMeasure(&list, {0, 0.5, 0}, r, 0.0, 0.0);
  EXPECT_FALSE(r.Hits[0].Found);
  right->Layer = nullptr;
  // Points and other kinds without edges never count.
  list.Clear();
  Add(std::make_unique<TCADPoint>(nullptr, TPoint3D{3, 0, 0}));
  EXPECT_FALSE(QuickMeasure(&list, {0, 0, 0}, r, 0.0, 0.0));
}

TEST(QuickMeasureDrawing, TheIndexedFormAgreesWithTheListForm) {
  TCommandTestHarness h;
  h.Add(Polyline({{0, 0, 0}, {10, 0, 0}, {10, 6, 0}, {0, 6, 0}}, true));
  h.Add(std::make_unique<TCADCircle>(nullptr, TPoint3D{30, 30, 0}, 2.0));
  h.AddLine({-20, -50, 0}, {-20, 50, 0});
  for (const TPoint3D p : {TPoint3D{3, 2, 0}, TPoint3D{-5, 3, 0}, TPoint3D{30, 29, 0}}) {
    for (const double range : {0.0, 100.0, 5.0}) {
      TQuickMeasure a, b;
      const bool fa = QuickMeasure(&h.Canvas.Objects(), p, a, 0.3, range);
      const bool fb = QuickMeasureInDrawing(&h.Canvas, p, b, 0.3, range);
      ASSERT_EQ(fa, fb);
      for (int k = 0; k < 4; ++k) {
        ASSERT_EQ(a.Hits[k].Found, b.Hits[k].Found);
        EXPECT_DOUBLE_EQ(a.Hits[k].Distance, b.Hits[k].Distance);
      }
      EXPECT_EQ(a.Angles.size(), b.Angles.size());
    }
  }
}

// --- Mass segments and integration ------------------------------------------------------------------

TMassSums Integrate(const TMassSegArray& Segs, double RefX, double RefY) {
  TMassSums s;
  for (const TMassSeg& seg : Segs) IntegrateMassSegment(seg, s, RefX, RefY);
  return s;
}

TEST(MassProperties, CircleAboutItsCentre) {
  TCADCircle circle(nullptr, {5, 5, 0}, 2.0);
  TMassSegArray segs;
  TBox2D box;
  ASSERT_TRUE(BuildMassSegments(&circle, segs, box));
  ASSERT_EQ(segs.size(), 1u);
  EXPECT_EQ(segs[0].Kind, 1);
  const TMassSums s = Integrate(segs, 5, 5);
  EXPECT_NEAR(s.Area, 4 * kPi, 1e-12);
  EXPECT_NEAR(s.SumX, 0, 1e-12);
  EXPECT_NEAR(s.SumY, 0, 1e-12);
  EXPECT_NEAR(s.SumXX, 4 * kPi, 1e-12);  // pi r^4 / 4
  EXPECT_NEAR(s.SumYY, 4 * kPi, 1e-12);
  EXPECT_NEAR(s.SumXY, 0, 1e-12);
  EXPECT_NEAR(s.Length, 4 * kPi, 1e-12);
  EXPECT_TRUE(box.Valid);
  EXPECT_EQ(box.MinX, 3);
  EXPECT_EQ(box.MinY, 3);
  EXPECT_EQ(box.MaxX, 7);
  EXPECT_EQ(box.MaxY, 7);
  TCADCircle zero(nullptr, {5, 5, 0}, 0.0);
  EXPECT_FALSE(BuildMassSegments(&zero, segs, box));
}

TEST(MassProperties, RectangleBothWaysRound) {
  TMassSegArray segs;
  TBox2D box;
  auto ccw = Polyline({{0, 0, 0}, {4, 0, 0}, {4, 2, 0}, {0, 2, 0}}, true);
  ASSERT_TRUE(BuildMassSegments(ccw.get(), segs, box));
  TMassSums s = Integrate(segs, 0, 0);
  EXPECT_NEAR(s.Area, 8, 1e-12);
  EXPECT_NEAR(s.SumX, 16, 1e-12);
  EXPECT_NEAR(s.SumY, 8, 1e-12);
  EXPECT_NEAR(s.SumXX, 4.0 * 4 * 4 * 2 / 3, 1e-12);  // integral of x^2 over the rectangle
  EXPECT_NEAR(s.SumYY, 4.0 * 2 * 2 * 2 / 3, 1e-12);
  EXPECT_NEAR(s.SumXY, 16, 1e-12);                    // (16/2) * (4/2)
  EXPECT_NEAR(s.Length, 12, 1e-12);
  auto cw = Polyline({{0, 0, 0}, {0, 2, 0}, {4, 2, 0}, {4, 0, 0}}, true);
  ASSERT_TRUE(BuildMassSegments(cw.get(), segs, box));
  s = Integrate(segs, 0, 0);
  EXPECT_NEAR(s.Area, -8, 1e-12);
  EXPECT_NEAR(s.SumX, -16, 1e-12);
  EXPECT_NEAR(s.SumY, -8, 1e-12);
  EXPECT_NEAR(s.Length, 12, 1e-12);
}

TEST(MassProperties, BulgeSegmentIsAHalfCircle) {
  const TMassSeg seg = MassSegmentFromBulge({0, 0, 0}, {2, 0, 0}, 1.0);
  EXPECT_EQ(seg.Kind, 1);
  EXPECT_NEAR(seg.CenterX, 1, 1e-15);
  EXPECT_NEAR(seg.CenterY, 0, 1e-15);
  EXPECT_NEAR(seg.Radius, 1, 1e-15);
  EXPECT_NEAR(seg.StartAngle, kPi, 1e-15);
  EXPECT_NEAR(seg.Sweep, kPi, 1e-15);
  TBox2D box;
  ExtendBox2D(box, 0, 0);
  ExtendBoxByArc(box, seg);
  EXPECT_NEAR(box.MinX, 0, 1e-15);
  EXPECT_NEAR(box.MinY, -1, 1e-15);
  EXPECT_NEAR(box.MaxX, 2, 1e-15);
  EXPECT_NEAR(box.MaxY, 0, 1e-15);
  EXPECT_EQ(MassSegmentFromBulge({0, 0, 0}, {2, 0, 0}, 1e-13).Kind, 0);
  EXPECT_EQ(MassSegmentFromBulge({1, 1, 0}, {1, 1, 0}, 1.0).Kind, 0);
  // A closed polyline of two half circles is the whole circle.
  auto pl = Polyline({{0, 0, 0}, {2, 0, 0}}, true);
  pl->SetBulge(0, 1.0);
  pl->SetBulge(1, 1.0);
  TMassSegArray segs;
  TBox2D b2;
  ASSERT_TRUE(BuildMassSegments(pl.get(), segs, b2));
  const TMassSums s = Integrate(segs, 1, 0);
  EXPECT_NEAR(s.Area, kPi, 1e-12);
  EXPECT_NEAR(s.Length, 2 * kPi, 1e-12);
  EXPECT_NEAR(s.SumXX, kPi / 4, 1e-12);
  EXPECT_NEAR(b2.MinY, -1, 1e-15);
  EXPECT_NEAR(b2.MaxY, 1, 1e-15);
}

TEST(MassProperties, OpenPolylinesCountOnlyWhenTheirEndsMeet) {
  TMassSegArray segs;
  TBox2D box;
  auto gap = Polyline({{0, 0, 0}, {4, 0, 0}, {4, 2, 0}, {0, 1e-8, 0}}, false);
  EXPECT_FALSE(BuildMassSegments(gap.get(), segs, box));
  EXPECT_TRUE(segs.empty());
  auto loop = Polyline({{0, 0, 0}, {4, 0, 0}, {4, 2, 0}, {0, 0, 0}}, false);
  ASSERT_TRUE(BuildMassSegments(loop.get(), segs, box));
  EXPECT_NEAR(Integrate(segs, 0, 0).Area, 4, 1e-12);
  TCADLine line(nullptr, {0, 0, 0}, {1, 0, 0});
  EXPECT_FALSE(BuildMassSegments(&line, segs, box));
}

TEST(MassProperties, EllipseAndRingBuildingBlocks) {
  TMassSegArray segs;
  TBox2D box;
  // Semi-axes 3 and 1, turned by 90 degrees.
  ASSERT_TRUE(MassSegmentsOfEllipse(0, 0, 0, 3, 1.0 / 3.0, segs, box));
  EXPECT_NEAR(box.MaxX, 1, 1e-12);
  EXPECT_NEAR(box.MaxY, 3, 1e-12);
  const TMassSums s = Integrate(segs, 0, 0);
  EXPECT_NEAR(s.Area, 3 * kPi, 1e-12);
  EXPECT_NEAR(s.SumXX, kPi * 1 * 1 * 1 * 3 / 4, 1e-12);  // pi a b^3 / 4 about the minor direction
  EXPECT_NEAR(s.SumYY, kPi * 3 * 3 * 3 * 1 / 4, 1e-12);
  EXPECT_FALSE(MassSegmentsOfEllipse(0, 0, 3, 0, 0.0, segs, box));
  // A ring with its closing point repeated; a degenerate one.
  TBox2D rb;
  ASSERT_TRUE(MassSegmentsOfRing({{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}, {0, 0, 0}}, segs, rb));
  EXPECT_EQ(segs.size(), 4u);
  EXPECT_FALSE(MassSegmentsOfRing({{0, 0, 0}, {2, 0, 0}, {4, 0, 0}}, segs, rb));
}

TEST(QueryKinds, RegisteredRowsTakeTheirListOrderPlace) {
  TQueryKind k;
  k.Name = "TestFirst";
  k.ListOrder = 0;
  k.Class = EntityClassOf<TCADLine>();
  k.AreaPerimeter = [](TDrawObject&, double& A, double& P, bool& C) {
    A = 42;
    P = 1;
    C = true;
    return true;
  };
  RegisterQueryKind(k);
  TCADLine line(nullptr, {0, 0, 0}, {1, 0, 0});
  double a = 0, p = 0;
  bool closed = false;
  EXPECT_TRUE(GetEntityAreaPerimeter(&line, a, p, closed));
  EXPECT_EQ(a, 42);
  UnregisterQueryKind("TestFirst");
  EXPECT_FALSE(GetEntityAreaPerimeter(&line, a, p, closed));
  int last = -1;
  for (const TQueryKind& row : QueryKinds()) {
    EXPECT_GE(row.ListOrder, last);
    last = row.ListOrder;
  }
}

}  // namespace
}  // namespace velmo::test
