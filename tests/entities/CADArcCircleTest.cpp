// Arc and circle entities: geometry from three points and the sweep rule,
// transforms, grips, bounds, drawing through the recording context, the
// snapshot tails, the DXF records, and two ezdxf oracles (ezdxf.math for the
// arc arithmetic, an R2018 read and audit for the records).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "DrawObjectTestSupport.h"
#include "DxfOracle.h"
#include "core/DXFStream.h"
#include "core/DXFTables.h"
#include "core/NumberText.h"
#include "core/Stream.h"
#include "entities/CADArc.h"
#include "entities/CADCircle.h"
#include "entities/CADHatch.h"
#include "entities/Layer.h"
#include "render/GeometryStyle.h"
#include "render/LinetypeWalk.h"
#include "render/RecordingRenderContext.h"

using namespace velmo::test;

namespace {

constexpr double kPi = std::numbers::pi;
using Args = std::vector<std::int32_t>;

std::unique_ptr<TCADArc> MakeArc(const TPoint3D& A, const TPoint3D& B, const TPoint3D& C,
                                 const TPoint3D& Normal = {0, 0, 1}) {
  auto arc = std::make_unique<TCADArc>(nullptr);
  arc->SetNormal(Normal);
  arc->AddPoint(A);
  arc->AddPoint(B);
  arc->AddPoint(C);
  arc->UpdateBounds();
  return arc;
}

void ExpectPointNear(const TPoint3D& A, const TPoint3D& B, double Tol, const std::string& What = {}) {
  EXPECT_NEAR(A.X, B.X, Tol) << What;
  EXPECT_NEAR(A.Y, B.Y, Tol) << What;
  EXPECT_NEAR(A.Z, B.Z, Tol) << What;
}

// The difference of two angles brought into (-pi, pi].
double AngleDiff(double A, double B) {
  double d = std::fmod(A - B, 2 * kPi);
  if (d > kPi) d -= 2 * kPi;
  if (d <= -kPi) d += 2 * kPi;
  return d;
}

// A rotation by Angle about the world X axis.
TMatrix RotationX(double Angle) {
  TMatrix m = IdentityMatrix;
  m.M[1][1] = std::cos(Angle);
  m.M[1][2] = -std::sin(Angle);
  m.M[2][1] = std::sin(Angle);
  m.M[2][2] = std::cos(Angle);
  return m;
}

// --- Arc geometry -------------------------------------------------------------------------

TEST(CADArc, ThreePointTable) {
  // Worked by hand on the unit circle: the middle vertex decides the half.
  struct Case {
    const char* Name;
    TPoint3D A, B, C;
    TPoint3D Centre;
    double Radius, Start, End;  // raw angles of vertex 0 and vertex 2
    double SweptStart, SweptEnd, Length;
    bool Exchanged;
  } cases[] = {
      {"upper half", {1, 0, 0}, {0, 1, 0}, {-1, 0, 0}, {0, 0, 0}, 1, 0, kPi, 0, kPi, kPi, false},
      {"upper half reversed", {-1, 0, 0}, {0, 1, 0}, {1, 0, 0}, {0, 0, 0}, 1, kPi, 0, 0, kPi, kPi, true},
      {"lower half", {1, 0, 0}, {0, -1, 0}, {-1, 0, 0}, {0, 0, 0}, 1, 0, kPi, kPi, 0, kPi, true},
      // Quarter of radius 2 about (3, 4): length 2 * pi / 2.
      {"quarter", {5, 4, 0}, {3 + std::sqrt(2.0), 4 + std::sqrt(2.0), 0}, {3, 6, 0}, {3, 4, 0}, 2, 0, kPi / 2, 0,
       kPi / 2, kPi, false},
      // Three quarters clockwise from (0, 1) over (1, 0) and (0, -1) to (-1, 0):
      // counter-clockwise from pi to pi / 2, sweep 3 pi / 2.
      {"three quarters clockwise", {0, 1, 0}, {0, -1, 0}, {-1, 0, 0}, {0, 0, 0}, 1, kPi / 2, kPi, kPi, kPi / 2,
       1.5 * kPi, true},
  };
  for (const Case& c : cases) {
    auto arc = MakeArc(c.A, c.B, c.C);
    ExpectPointNear(arc->GetCenter(), c.Centre, 1e-12, c.Name);
    ExpectPointNear(arc->GetOCSCenter(), c.Centre, 1e-12, c.Name);
    EXPECT_NEAR(arc->GetRadius(), c.Radius, 1e-12) << c.Name;
    EXPECT_NEAR(arc->GetStartAngle(), c.Start, 1e-12) << c.Name;
    EXPECT_NEAR(arc->GetEndAngle(), c.End, 1e-12) << c.Name;
    double s = 0, e = 0, sweep = 0;
    EXPECT_EQ(velmo::ArcSweep(*arc, s, e, sweep), c.Exchanged) << c.Name;
    EXPECT_NEAR(s, c.SweptStart, 1e-12) << c.Name;
    EXPECT_NEAR(e, c.SweptEnd, 1e-12) << c.Name;
    EXPECT_NEAR(arc->GetLength(), c.Length, 1e-12) << c.Name;
    EXPECT_NEAR(sweep * c.Radius, c.Length, 1e-12) << c.Name;
    EXPECT_NEAR(arc->GetSectorArea(), c.Radius * c.Radius * 0.5 * sweep, 1e-12) << c.Name;
  }
}

TEST(CADArc, DegenerateArcsGiveDefinedValues) {
  TCADArc two(nullptr);
  two.AddPoint({1, 2, 3});
  two.AddPoint({4, 5, 6});
  EXPECT_EQ(two.GetCenter(), TPoint3D{});
  EXPECT_EQ(two.GetOCSCenter(), TPoint3D{});
  EXPECT_EQ(two.GetRadius(), 0.0);
  EXPECT_EQ(two.GetStartAngle(), 0.0);
  EXPECT_EQ(two.GetEndAngle(), 0.0);
  EXPECT_EQ(two.GetLength(), 0.0);
  EXPECT_EQ(two.GetSectorArea(), 0.0);
  TPoint3DArray pts{{9, 9, 9}};
  two.GetTessellation(pts);
  EXPECT_TRUE(pts.empty());
  TRecordingRC rc;
  two.Paint(rc, MakeView());
  EXPECT_TRUE(rc.Calls.empty());
  EXPECT_TRUE(WriteOf(two).empty());
  // Grip moves past the vertex array change nothing and do not write past it.
  two.MoveGrip(3, {7, 7, 7});
  ASSERT_EQ(two.PointCount(), 2);
  two.MoveGrip(2, {7, 7, 7});
  EXPECT_EQ(two.GetPoint(1), (TPoint3D{7, 7, 7}));

  // Collinear: centre at the origin, the radius the distance of vertex 0 from it.
  auto line = MakeArc({1, 1, 0}, {2, 2, 0}, {3, 3, 0});
  EXPECT_EQ(line->GetCenter(), TPoint3D{});
  EXPECT_NEAR(line->GetRadius(), std::sqrt(2.0), 1e-15);
}

TEST(CADArc, NormalIsStoredNormalised) {
  TCADArc arc(nullptr);
  EXPECT_EQ(arc.Normal, (TPoint3D{0, 0, 1}));
  struct Case {
    TPoint3D In, Out;
  } cases[] = {{{0, 0, 0}, {0, 0, 1}}, {{0, 0, 1e-13}, {0, 0, 1}}, {{0, 0, 5}, {0, 0, 1}}, {{3, 0, 4}, {0.6, 0, 0.8}},
               {{0, -2, 0}, {0, -1, 0}}};
  for (const Case& c : cases) {
    arc.SetNormal(c.In);
    ExpectPointNear(arc.Normal, c.Out, 1e-15);
  }
}

TEST(CADArc, ArcOutOfTheXYPlaneUsesItsOCS) {
  // Normal +X: the OCS axes are world Y, world Z and world X, so OCS (x, y, z)
  // is world (z, x, y). A half circle of radius 1 in the plane X = 2.
  auto arc = MakeArc({2, 1, 0}, {2, 0, 1}, {2, -1, 0}, {1, 0, 0});
  ExpectPointNear(arc->GetOCSVertex(1), {0, 1, 2}, 1e-15);
  ExpectPointNear(arc->GetOCSCenter(), {0, 0, 2}, 1e-15);
  ExpectPointNear(arc->GetCenter(), {2, 0, 0}, 1e-15);
  EXPECT_NEAR(arc->GetStartAngle(), 0.0, 1e-15);
  EXPECT_NEAR(arc->GetEndAngle(), kPi, 1e-15);
  EXPECT_NEAR(arc->GetLength(), kPi, 1e-15);
  TPoint3DArray pts;
  arc->GetTessellation(pts);
  ASSERT_GT(pts.size(), 4u);
  for (const TPoint3D& p : pts) {
    EXPECT_NEAR(p.X, 2.0, 1e-12);
    EXPECT_NEAR(Distance3D(p, {2, 0, 0}), 1.0, 1e-12);
    EXPECT_GE(p.Z, -1e-12);  // the upper half in OCS is world Z >= 0
  }
  TPoint3D n;
  TPoint3DArray profile;
  EXPECT_TRUE(arc->GetExtrusionProfile(n, profile));
  EXPECT_EQ(n, (TPoint3D{1, 0, 0}));
  EXPECT_EQ(profile, (TPoint3DArray{{2, 1, 0}, {2, -1, 0}}));
}

TEST(CADArc, TessellationFollowsTheMiddleVertex) {
  struct Case {
    TPoint3D A, B, C;
    TPoint3D First, Last;
    double MidY;  // sign of Y half-way
  } cases[] = {
      {{1, 0, 0}, {0, 1, 0}, {-1, 0, 0}, {1, 0, 0}, {-1, 0, 0}, 1},
      // Reversed: clockwise from pi to 0, through the upper half.
      {{-1, 0, 0}, {0, 1, 0}, {1, 0, 0}, {-1, 0, 0}, {1, 0, 0}, 1},
      {{1, 0, 0}, {0, -1, 0}, {-1, 0, 0}, {1, 0, 0}, {-1, 0, 0}, -1},
  };
  for (const Case& c : cases) {
    auto arc = MakeArc(c.A, c.B, c.C);
    TPoint3DArray pts;
    arc->GetTessellation(pts);
    // Automatic count: ceil(pi / 0.02) = 158 segments.
    ASSERT_EQ(pts.size(), 159u);
    ExpectPointNear(pts.front(), c.First, 1e-12);
    ExpectPointNear(pts.back(), c.Last, 1e-12);
    EXPECT_NEAR(pts[79].Y, c.MidY, 1e-3);
  }
}

TEST(CADArc, BoundsEncloseTheWholeArc) {
  // From 53.13 degrees over 180 to -53.13: the box reaches y = +-1 at 90 and
  // 270 degrees, which no vertex touches.
  auto arc = MakeArc({0.6, 0.8, 2}, {-1, 0, 2}, {0.6, -0.8, 2});
  EXPECT_NEAR(arc->Bounds.MinX, -1, 1e-12);
  EXPECT_NEAR(arc->Bounds.MaxX, 0.6, 1e-12);
  EXPECT_NEAR(arc->Bounds.MinY, -1, 1e-12);
  EXPECT_NEAR(arc->Bounds.MaxY, 1, 1e-12);
  EXPECT_NEAR(arc->Bounds.MinZ, 2, 1e-12);
  EXPECT_NEAR(arc->Bounds.MaxZ, 2, 1e-12);
  // Out of the XY plane (normal +X, world = (z, x, y) of the OCS): vertices
  // at OCS angles -60, 30 and 60 degrees; world Y = cos t reaches 1 at t = 0.
  const double h = std::sqrt(3.0) / 2;
  auto tilted = MakeArc({2, 0.5, -h}, {2, h, 0.5}, {2, 0.5, h}, {1, 0, 0});
  EXPECT_NEAR(tilted->Bounds.MaxY, 1.0, 1e-12);
  EXPECT_NEAR(tilted->Bounds.MinY, 0.5, 1e-12);
  EXPECT_NEAR(tilted->Bounds.MinZ, -h, 1e-12);
  EXPECT_NEAR(tilted->Bounds.MaxZ, h, 1e-12);
  EXPECT_NEAR(tilted->Bounds.MinX, 2, 1e-12);
  // Every tessellation point lies in the box.
  for (TCADArc* a : {arc.get(), tilted.get()}) {
    TPoint3DArray pts;
    a->GetTessellation(pts);
    TBoundingBox grown = a->Bounds;
    grown.MinX -= 1e-12, grown.MinY -= 1e-12, grown.MinZ -= 1e-12;
    grown.MaxX += 1e-12, grown.MaxY += 1e-12, grown.MaxZ += 1e-12;
    for (const TPoint3D& p : pts) EXPECT_TRUE(BoxContainsPoint(grown, p));
  }
}

TEST(CADArc, GripsStandOnTheArc) {
  struct Case {
    const char* Name;
    TPoint3D A, B, C;
    TPoint3DArray Grips;
  } cases[] = {
      {"upper half", {1, 0, 5}, {0, 1, 5}, {-1, 0, 5}, {{0, 0, 5}, {1, 0, 5}, {0, 1, 5}, {-1, 0, 5}}},
      // Grips 1 and 3 stay on the vertices they move; grip 2 halves the arc.
      {"reversed", {-1, 0, 0}, {0, 1, 0}, {1, 0, 0}, {{0, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {1, 0, 0}}},
      {"lower half", {1, 0, 0}, {0, -1, 0}, {-1, 0, 0}, {{0, 0, 0}, {1, 0, 0}, {0, -1, 0}, {-1, 0, 0}}},
  };
  for (const Case& c : cases) {
    auto arc = MakeArc(c.A, c.B, c.C);
    TPoint3DArray grips;
    arc->GetGripPoints(grips);
    ASSERT_EQ(grips.size(), 4u) << c.Name;
    for (std::size_t i = 0; i < 4; ++i) ExpectPointNear(grips[i], c.Grips[i], 1e-12, c.Name);
  }
  // Normal +X: grips 1 and 3 are the vertices, grip 2 the arc's midpoint.
  auto tilted = MakeArc({2, 1, 0}, {2, 0.6, 0.8}, {2, -1, 0}, {1, 0, 0});
  TPoint3DArray grips;
  tilted->GetGripPoints(grips);
  ASSERT_EQ(grips.size(), 4u);
  ExpectPointNear(grips[0], {2, 0, 0}, 1e-12);
  EXPECT_EQ(grips[1], (TPoint3D{2, 1, 0}));
  ExpectPointNear(grips[2], {2, 0, 1}, 1e-12);
  EXPECT_EQ(grips[3], (TPoint3D{2, -1, 0}));
}

TEST(CADArc, MoveGrip) {
  auto arc = MakeArc({1, 0, 0}, {0, 1, 0}, {-1, 0, 0});
  const int before = arc->ChangeStamp;
  arc->MoveGrip(0, {5, 5, 0});  // the centre plus (5, 5, 0)
  EXPECT_EQ(arc->Points, (TPoint3DArray{{6, 5, 0}, {5, 6, 0}, {4, 5, 0}}));
  EXPECT_EQ(arc->ChangeStamp, before + 1);
  arc->MoveGrip(2, {5, 4, 0});  // the middle vertex below: the lower half
  EXPECT_EQ(arc->GetPoint(1), (TPoint3D{5, 4, 0}));
  double s, e, sweep;
  EXPECT_TRUE(velmo::ArcSweep(*arc, s, e, sweep));
  EXPECT_NEAR(arc->Bounds.MinY, 4, 1e-12);
  arc->MoveGrip(1, {7, 5, 0});
  arc->MoveGrip(3, {3, 5, 0});
  EXPECT_EQ(arc->Points.front(), (TPoint3D{7, 5, 0}));
  EXPECT_EQ(arc->Points.back(), (TPoint3D{3, 5, 0}));
  const TPoint3DArray kept = arc->Points;
  const int mods = arc->ModCount;
  arc->MoveGrip(4, {0, 0, 0});
  arc->MoveGrip(-1, {0, 0, 0});
  EXPECT_EQ(arc->Points, kept);
  EXPECT_GT(arc->ModCount, mods);  // every call ends with UpdateBounds
}

TEST(CADArc, TransformsCarryTheNormalAndTheGeometry) {
  // Rotating a tilted arc about Z turns its plane too.
  auto tilted = MakeArc({2, 1, 0}, {2, 0, 1}, {2, -1, 0}, {1, 0, 0});
  tilted->Rotate({0, 0, 0}, kPi / 2);
  ExpectPointNear(tilted->Normal, {0, 1, 0}, 1e-15);
  ExpectPointNear(tilted->GetCenter(), {0, 2, 0}, 1e-12);
  EXPECT_NEAR(tilted->GetRadius(), 1, 1e-12);
  EXPECT_NEAR(tilted->GetLength(), kPi, 1e-12);

  // A matrix: scale 3 then turn 90 degrees about X then move.
  auto arc = MakeArc({1, 0, 0}, {0, 1, 0}, {-1, 0, 0});
  TMatrix m = MatrixMultiply(MatrixTranslation({10, 0, 0}), MatrixMultiply(RotationX(kPi / 2), MatrixScaling(3)));
  arc->Transform(m);
  ExpectPointNear(arc->Normal, {0, -1, 0}, 1e-15);  // +Z turned about X by 90 degrees
  ExpectPointNear(arc->GetCenter(), {10, 0, 0}, 1e-12);
  EXPECT_NEAR(arc->GetRadius(), 3, 1e-12);
  EXPECT_NEAR(arc->GetLength(), 3 * kPi, 1e-12);
  TPoint3DArray pts;
  arc->GetTessellation(pts);
  for (const TPoint3D& p : pts) {
    EXPECT_NEAR(Distance3D(p, {10, 0, 0}), 3, 1e-12);
    EXPECT_NEAR(p.Y, 0, 1e-12);  // in the plane of the new normal
    EXPECT_GE(p.Z, -1e-12);      // the upper half went up
  }
  // A mirror in X keeps the normal +Z (the arc's plane) and mirrors the arc.
  auto mirrored = MakeArc({1, 0, 0}, {0, 1, 0}, {-1, 0, 0});
  mirrored->Transform(MatrixScaling3(-1, 1, 1));
  EXPECT_EQ(mirrored->Normal, (TPoint3D{0, 0, 1}));
  EXPECT_NEAR(mirrored->GetLength(), kPi, 1e-12);
  // Scaling about a base keeps the normal and scales the radius.
  auto scaled = MakeArc({1, 0, 0}, {0, 1, 0}, {-1, 0, 0});
  scaled->Scale({1, 0, 0}, -2);
  EXPECT_NEAR(scaled->GetRadius(), 2, 1e-12);
  ExpectPointNear(scaled->GetCenter(), {3, 0, 0}, 1e-12);
}

TEST(CADArc, CloneCopiesVerticesNormalAndAttributes) {
  TLayer layer("Arcs");
  auto arc = MakeArc({2, 1, 0}, {2, 0, 1}, {2, -1, 0}, {1, 0, 0});
  arc->SetLayer(&layer);
  arc->Color = 0x00FF00;
  arc->Handle = "1A";
  std::unique_ptr<TDrawObject> c = arc->Clone();
  auto* copy = dynamic_cast<TCADArc*>(c.get());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->Points, arc->Points);
  EXPECT_EQ(copy->Normal, arc->Normal);
  EXPECT_EQ(copy->Bounds, arc->Bounds);
  EXPECT_EQ(copy->Layer, &layer);
  EXPECT_EQ(copy->Color, 0x00FF00);
  EXPECT_EQ(copy->Handle, "");
  EXPECT_EQ(copy->TypeName(), "Arc");
}

TEST(CADArc, BulgeConversionsRoundTrip) {
  struct Case {
    TPoint3D P1, P2;
    double Bulge;
    TPoint3D Mid;
  } cases[] = {
      // A bulge of -1 from (0, 0) to (2, 0) is a clockwise half circle above.
      {{0, 0, 0}, {2, 0, 0}, -1, {1, 1, 0}},
      {{0, 0, 0}, {2, 0, 0}, 1, {1, -1, 0}},
      // tan(pi / 8): a quarter, sagitta (1 - cos 45) * r with r = sqrt(2).
      {{0, 0, 4}, {2, 0, 6}, std::tan(kPi / 8), {1, -(std::sqrt(2.0) - 1), 5}},
  };
  for (const Case& c : cases) {
    TCADArc arc(nullptr);
    ASSERT_TRUE(velmo::SetArcFromBulge(arc, c.P1, c.P2, c.Bulge, {0, 0, 1}));
    EXPECT_EQ(arc.Points.front(), c.P1);
    EXPECT_EQ(arc.Points.back(), c.P2);
    ExpectPointNear(arc.GetPoint(1), c.Mid, 1e-15);
    EXPECT_NEAR(velmo::ArcBulge(arc), c.Bulge, 1e-15);
  }
  TCADArc arc(nullptr);
  EXPECT_FALSE(velmo::SetArcFromBulge(arc, {0, 0, 0}, {2, 0, 0}, 1e-13, {0, 0, 1}));
  EXPECT_FALSE(velmo::SetArcFromBulge(arc, {1, 1, 0}, {1, 1, 0}, 1, {0, 0, 1}));
  EXPECT_EQ(arc.PointCount(), 0);
  EXPECT_EQ(velmo::ArcBulge(arc), 0.0);
}

// --- Circle geometry -------------------------------------------------------------------------

TEST(CADCircle, ConstructionAndMeasures) {
  TCADCircle c(nullptr, {1, 2, 3}, 2.5);
  EXPECT_EQ(c.GetCenter(), (TPoint3D{1, 2, 3}));
  EXPECT_EQ(c.Radius, 2.5);
  EXPECT_EQ(c.Normal, (TPoint3D{0, 0, 1}));
  EXPECT_DOUBLE_EQ(c.GetCircumference(), 5 * kPi);
  EXPECT_DOUBLE_EQ(c.GetArea(), 6.25 * kPi);
  EXPECT_EQ(c.Bounds, (TBoundingBox{-1.5, -0.5, 3, 3.5, 4.5, 3}));
  EXPECT_EQ(c.TypeName(), "Circle");
  EXPECT_TRUE(c.NeedsFullUndoState());
  TCADCircle bare(nullptr);
  EXPECT_EQ(bare.GetCenter(), TPoint3D{});
  EXPECT_TRUE(BoxIsEmpty(bare.Bounds));
  bare.SetCenter({4, 5, 6});  // appends without a vertex
  EXPECT_EQ(bare.PointCount(), 1);
  bare.SetCenter({7, 8, 9});  // overwrites otherwise
  EXPECT_EQ(bare.Points, (TPoint3DArray{{7, 8, 9}}));
  TRecordingRC rc;
  TCADCircle empty(nullptr);
  empty.Paint(rc, MakeView());
  EXPECT_TRUE(rc.Calls.empty());
  EXPECT_TRUE(WriteOf(empty).empty());
}

TEST(CADCircle, BoundsInItsOwnPlane) {
  TCADCircle c(nullptr, {0, 0, 0}, 1);
  c.SetNormal({1, 0, 0});
  EXPECT_EQ(c.Bounds, (TBoundingBox{0, -1, -1, 0, 1, 1}));
  // Normal (0, 1, 1) / sqrt 2: OCS X is -X, OCS Y is (0, -1, 1) / sqrt 2.
  c.SetNormal({0, 2, 2});  // stored unchanged
  EXPECT_EQ(c.Normal, (TPoint3D{0, 2, 2}));
  const double h = std::sqrt(0.5);
  EXPECT_NEAR(c.Bounds.MinX, -1, 1e-15);
  EXPECT_NEAR(c.Bounds.MaxY, h, 1e-15);
  EXPECT_NEAR(c.Bounds.MinZ, -h, 1e-15);
}

TEST(CADCircle, ScaleTransformAndRotateCarryRadiusAndNormal) {
  TCADCircle c(nullptr, {5, 5, 0}, 1);
  c.Scale({5, 5, 0}, -2);  // about its centre by -2: twice the radius
  EXPECT_EQ(c.Radius, 2.0);
  EXPECT_EQ(c.GetCenter(), (TPoint3D{5, 5, 0}));
  EXPECT_EQ(c.Bounds, (TBoundingBox{3, 3, 0, 7, 7, 0}));

  // A scaling matrix scales the radius as it scales the centre.
  c.Transform(MatrixScaling(3));
  EXPECT_NEAR(c.Radius, 6, 1e-12);
  EXPECT_EQ(c.GetCenter(), (TPoint3D{15, 15, 0}));
  EXPECT_NEAR(c.Bounds.MaxX, 21, 1e-12);
  // Turning about X tilts the plane and keeps the radius.
  c.Transform(RotationX(kPi / 2));
  ExpectPointNear(c.Normal, {0, -1, 0}, 1e-15);
  EXPECT_NEAR(c.Radius, 6, 1e-12);
  // Stretching along the normal changes nothing in the plane.
  TCADCircle flat(nullptr, {0, 0, 0}, 2);
  flat.Transform(MatrixScaling3(1, 1, 10));
  EXPECT_NEAR(flat.Radius, 2, 1e-12);

  TCADCircle tilted(nullptr, {1, 0, 0}, 1);
  tilted.SetNormal({1, 0, 0});
  tilted.Rotate({0, 0, 0}, kPi / 2);
  ExpectPointNear(tilted.Normal, {0, 1, 0}, 1e-15);
  ExpectPointNear(tilted.GetCenter(), {0, 1, 0}, 1e-15);

  TCADCircle mapped(nullptr, {1, 1, 0}, 3);
  mapped.TransformPoints([](void*, const TPoint3D& P) { return TPoint3D{P.X * 2, P.Y * 2, P.Z}; }, nullptr, -2,
                         0);
  EXPECT_EQ(mapped.Radius, 6.0);
  EXPECT_EQ(mapped.GetCenter(), (TPoint3D{2, 2, 0}));
}

TEST(CADCircle, TessellationGripsAndProfile) {
  TCADCircle c(nullptr, {1, 2, 0}, 1);
  TPoint3DArray pts;
  c.GetTessellation(pts);
  // ceil((2 pi - 1e-9) / 0.02) = 315 segments, 316 points, no closing duplicate.
  ASSERT_EQ(pts.size(), 316u);
  ExpectPointNear(pts.front(), {2, 2, 0}, 1e-15);
  ExpectPointNear(pts.back(), {1 + std::cos(2 * kPi - 1e-9), 2 + std::sin(2 * kPi - 1e-9), 0}, 1e-12);
  EXPECT_NE(pts.back(), pts.front());

  TPoint3DArray grips;
  c.GetGripPoints(grips);
  EXPECT_EQ(grips, (TPoint3DArray{{1, 2, 0}, {2, 2, 0}, {1, 3, 0}, {0, 2, 0}, {1, 1, 0}}));
  TCADCircle raised(nullptr, {0, 0, 4}, 1);  // quadrants at the circle's elevation
  raised.GetGripPoints(grips);
  EXPECT_EQ(grips[1], (TPoint3D{1, 0, 4}));
  TCADCircle tilted(nullptr, {0, 0, 0}, 2);
  tilted.SetNormal({1, 0, 0});  // quadrants on the circle in the plane X = 0
  tilted.GetGripPoints(grips);
  ASSERT_EQ(grips.size(), 5u);
  ExpectPointNear(grips[1], {0, 2, 0}, 1e-15);
  ExpectPointNear(grips[2], {0, 0, 2}, 1e-15);
  TPoint3D n;
  TPoint3DArray profile;
  EXPECT_TRUE(tilted.GetExtrusionProfile(n, profile));
  EXPECT_EQ(n, (TPoint3D{1, 0, 0}));
  EXPECT_EQ(profile, TPoint3DArray(grips.begin() + 1, grips.end()));

  c.MoveGrip(2, {1, 5, 4});  // radius: the 3-D distance, sqrt(9 + 16)
  EXPECT_EQ(c.Radius, 5.0);
  EXPECT_EQ(c.Bounds.MaxX, 6.0);
  c.MoveGrip(0, {0, 0, 0});
  EXPECT_EQ(c.GetCenter(), TPoint3D{});
  EXPECT_EQ(c.Bounds.MaxX, 5.0);
  c.MoveGrip(7, {100, 0, 0});
  EXPECT_EQ(c.Radius, 5.0);
}

TEST(CADCircle, CloneCopiesRadiusNormalAndAttributes) {
  TCADCircle c(nullptr, {1, 2, 3}, 4);
  c.SetNormal({0, 3, 0});
  c.EditExtra().FillVisible = true;
  c.EditExtra().FillPatternName = "ANSI31";
  c.Lineweight = 50;
  std::unique_ptr<TDrawObject> copy = c.Clone();
  auto* cc = dynamic_cast<TCADCircle*>(copy.get());
  ASSERT_NE(cc, nullptr);
  EXPECT_EQ(cc->Points, c.Points);
  EXPECT_EQ(cc->Radius, 4.0);
  EXPECT_EQ(cc->Normal, (TPoint3D{0, 3, 0}));
  EXPECT_EQ(cc->Bounds, c.Bounds);
  EXPECT_TRUE(cc->Extra().FillVisible);
  EXPECT_EQ(cc->Extra().FillPatternName, "ANSI31");
  EXPECT_EQ(cc->Lineweight, 50);
}

// --- Drawing --------------------------------------------------------------------------------

// MakeView(2): world (x, y) is screen (2x, 1000 - 2y).
TEST(CADArcDraw, PlanArcIsOneTrueScreenArc) {
  struct Case {
    const char* Name;
    TPoint3D A, B, C;
    double Start, End;  // the screen arc drawn
  } cases[] = {
      {"upper half", {60, 50, 0}, {50, 60, 0}, {40, 50, 0}, 0, kPi},
      {"reversed", {40, 50, 0}, {50, 60, 0}, {60, 50, 0}, 0, kPi},
      {"lower half", {60, 50, 0}, {50, 40, 0}, {40, 50, 0}, kPi, 2 * kPi},
  };
  for (const Case& c : cases) {
    auto arc = MakeArc(c.A, c.B, c.C);
    arc->Color = 0x0000FF;
    TRecordingRC rc;
    arc->Paint(rc, MakeView(2.0));
    // Centre (50, 50) -> (100, 900); radius (2 + 2) * 10 * 0.5 = 20 px.
    TRecordingRC direct;
    direct.Pen = rc.Pen;
    DrawArcPolyline(direct, 100, 900, 20, c.Start, c.End);
    EXPECT_EQ(rc.Dump(), direct.Dump()) << c.Name;
    ASSERT_EQ(rc.CountOf("Polyline"), 1) << c.Name;
    const Args& a = rc.Calls[0].Args;
    EXPECT_EQ((Args{a[0], a[1]}), (c.Start == 0 ? Args{120, 900} : Args{80, 900})) << c.Name;
    EXPECT_EQ(rc.Calls[0].Pen.Color, 0x0000FF);
  }
}

TEST(CADArcDraw, TwistedViewTurnsTheScreenAngles) {
  auto arc = MakeArc({60, 50, 0}, {50, 60, 0}, {40, 50, 0});
  TViewportParams view = MakeView(2.0);
  view.Twist = kPi / 2;
  TRecordingRC rc;
  arc->Paint(rc, view);
  const TPoint c = WorldToScreen({50, 50, 0}, view);
  TRecordingRC direct;
  DrawArcPolyline(direct, c.X, c.Y, 20, kPi / 2, 1.5 * kPi);
  ASSERT_EQ(rc.CountOf("Polyline"), 1);
  EXPECT_EQ(rc.Calls[0].Args, direct.Calls[0].Args);
  // The arc's start (60, 50) lands where the first screen point is.
  const TPoint start = WorldToScreen({60, 50, 0}, view);
  EXPECT_NEAR(rc.Calls[0].Args[0], start.X, 1);
  EXPECT_NEAR(rc.Calls[0].Args[1], start.Y, 1);
}

TEST(CADArcDraw, LinetypesOnArcsAndCircles) {
  // Dashes of 10 px and gaps of 10 px (5 units at 2 px per unit) along a
  // 20 px half circle of 62.8 px: dashes at 0, 20, 40 and 60 px.
  TLinetypeList list;
  list.Add(new TLinetypeEntry("TENS", "", std::vector<double>{5, -5}, false));
  TPatternElement dash, shape, gap;
  dash.Length = 5;
  shape.Kind = pekShape;
  shape.ShapeName = "BOX";
  shape.Scale = 1;
  gap.Length = -5;
  list.Add(new TLinetypeEntry("WITHSHAPE", "", std::vector<TPatternElement>{dash, shape, gap}, false));
  // The dash drawing strokes each dash as one polyline; the walker of a
  // linetype with shapes strokes each dash as a run of chords that starts
  // with a MoveTo.
  struct Case {
    const char* Linetype;
    const char* PieceOp;
    int ArcPieces, CirclePieces;  // circle: 125.7 px, dashes at 0, 20, ..., 120
  } cases[] = {{"", "Polyline", 1, 1}, {"TENS", "Polyline", 4, 7}, {"WITHSHAPE", "MoveTo", 4, 7}};
  for (const Case& c : cases) {
    TViewportParams view = MakeView(2.0);
    view.Linetypes = &list;
    auto arc = MakeArc({60, 50, 0}, {50, 60, 0}, {40, 50, 0});
    arc->EditExtra().CustomLinetype = c.Linetype;
    TRecordingRC rc;
    arc->Paint(rc, view);
    EXPECT_EQ(rc.CountOf(c.PieceOp), c.ArcPieces) << c.Linetype;
    TCADCircle circle(nullptr, {50, 50, 0}, 10);
    circle.EditExtra().CustomLinetype = c.Linetype;
    rc.Clear();
    circle.Paint(rc, view);
    EXPECT_EQ(rc.CountOf(c.PieceOp), c.CirclePieces) << c.Linetype;
  }
}

TEST(CADArcDraw, ComplexLinetypeArcDrawer) {
  // Without an entry: the solid arc at scale 1, whatever scale is passed.
  TRecordingRC rc, direct;
  DrawComplexLinetypeArc(rc, 10, 20, nullptr, nullptr, 30, 0, kPi, 0.001);
  DrawArcPolyline(direct, 10, 20, 30, 0, kPi);
  EXPECT_EQ(rc.Dump(), direct.Dump());
  // A dash-only entry: its dash pattern.
  TLinetypeEntry dashes("D", "", std::vector<double>{1, -1}, false);
  rc.Clear();
  direct.Clear();
  DrawComplexLinetypeArc(rc, 10, 20, &dashes, nullptr, 30, 0, kPi, 10);
  DrawPatternedArc(direct, 10, 20, dashes.GetDashPattern(), 30, 0, kPi, 10);
  EXPECT_EQ(rc.Dump(), direct.Dump());
  EXPECT_GT(rc.CountOf("Polyline"), 1);
}

TEST(CADArcDraw, OutOfPlaneAndThreeDViewsDrawTheTessellation) {
  // A -Z normal is not plan: the arc is drawn as its projected tessellation.
  auto arc = MakeArc({60, 50, 0}, {50, 60, 0}, {40, 50, 0}, {0, 0, -1});
  TRecordingRC rc;
  const TViewportParams view = MakeView(2.0);
  arc->Paint(rc, view);
  TPoint3DArray pts;
  arc->GetTessellation(pts);
  ASSERT_EQ(rc.CountOf("MoveTo"), 1);
  ASSERT_EQ(rc.CountOf("LineTo"), static_cast<int>(pts.size()) - 1);
  const TPoint first = WorldToScreen(pts.front(), view);
  const TPoint last = WorldToScreen(pts.back(), view);
  EXPECT_EQ(rc.Calls.front().Args, (Args{first.X, first.Y}));
  EXPECT_EQ(rc.Calls.back().Args, (Args{last.X, last.Y}));
  EXPECT_EQ(rc.Brush.Style, TBrushStyle::bsClear);

  // In a 3-D view the circle closes its outline.
  TCADCircle circle(nullptr, {0, 0, 0}, 1);
  TViewportParams v3 = MakeView();
  v3.Is3D = true;
  v3.Camera.ViewMatrix = IdentityMatrix;
  TRecordingRC rc3;
  rc3.Brush.Style = TBrushStyle::bsSolid;
  circle.Paint(rc3, v3);
  ASSERT_EQ(rc3.CountOf("LineTo"), 316);  // 316 points and the first again
  EXPECT_EQ(rc3.Calls.front().Args, rc3.Calls.back().Args);
  EXPECT_EQ(rc3.Brush.Style, TBrushStyle::bsClear);
}

TEST(CADCircleDraw, PlanCircleClearsTheBrushAndDrawsOneCircle) {
  TCADCircle circle(nullptr, {50, 50, 0}, 10);
  TRecordingRC rc;
  rc.Brush.Style = TBrushStyle::bsSolid;
  circle.Paint(rc, MakeView(2.0));
  TRecordingRC direct;
  direct.Pen = rc.Pen;
  DrawPatternedCircle(direct, 100, 900, GetBuiltinDashPattern(ltSolid), 20, 2);
  EXPECT_EQ(rc.Dump(), direct.Dump());
  ASSERT_EQ(rc.CountOf("Polyline"), 1);
  EXPECT_EQ(rc.Calls[0].Brush.Style, TBrushStyle::bsClear);
}

TEST(CADCircleDraw, InlineFillIsDrawnInsideTheCircle) {
  TCADCircle circle(nullptr, {50, 50, 0}, 10);
  circle.EditExtra().FillVisible = true;
  circle.EditExtra().FillPatternName = "SOLID";
  circle.EditExtra().FillColor = 0x00FF00;
  circle.Color = 0x0000FF;
  TRecordingRC rc;
  circle.Paint(rc, MakeView(2.0));
  int fill = 0;
  for (const TRecordedCall& c : rc.Calls) {
    if (c.Op != "LineTo" || c.Pen.Color != 0x00FF00) continue;
    ++fill;
    // Every fill stroke ends inside the circle of 20 px about (100, 900),
    // give or take the rounding of both coordinates to pixels.
    EXPECT_LE(std::hypot(c.Args[0] - 100.0, c.Args[1] - 900.0), 20.0 + std::sqrt(0.5));
  }
  EXPECT_GT(fill, 10);
  ASSERT_EQ(rc.CountOf("Polyline"), 1);
  EXPECT_EQ(rc.CallsOf("Polyline")[0].Pen.Color, 0x0000FF);  // the outline keeps the entity's pen
}

// --- Snapshot -----------------------------------------------------------------------------------

// The bytes a TDrawObject writes for the same vertices and attributes.
std::string BaseRecord(const TDrawObject& E) {
  TTestEntity base;
  base.Points = E.Points;
  E.CopyAttributes(base);
  TMemoryStream s;
  base.SaveToStream(s);
  return s.AsString();
}

std::string BytesOf(const TBytes& B) { return std::string(B.Data.begin(), B.Data.end()); }

TEST(CADArcSnapshot, TailIsTheNormal) {
  auto arc = MakeArc({1, 0, 0}, {0, 0.6, 0.8}, {-1, 0, 0});
  arc->Normal = {0, -0.8, 0.6};  // the literals' own bits
  arc->UpdateBounds();
  arc->Color = 0x123456;
  TMemoryStream s;
  arc->SaveToStream(s);
  // 0 -> 0, -0.8 -> 0xBFE999999999999A, 0.6 -> 0x3FE3333333333333.
  TBytes tail;
  tail.F64Bits(0).F64Bits(0xBFE999999999999AULL).F64Bits(0x3FE3333333333333ULL);
  EXPECT_EQ(s.AsString(), BaseRecord(*arc) + BytesOf(tail));

  TCADArc back(nullptr);
  s.SetPosition(0);
  back.LoadFromStream(s);
  EXPECT_EQ(back.Points, arc->Points);
  EXPECT_EQ(back.Normal, arc->Normal);
  EXPECT_EQ(back.Color, 0x123456);
  EXPECT_EQ(back.Bounds, arc->Bounds);

  // A stream cut inside the tail raises.
  std::string cut = s.AsString();
  cut.resize(cut.size() - 4);
  TMemoryStream short_(cut);
  TCADArc broken(nullptr);
  EXPECT_THROW(broken.LoadFromStream(short_), EReadError);
}

TEST(CADCircleSnapshot, TailIsRadiusThenNormal) {
  TCADCircle c(nullptr, {1, 2, 3}, 2.5);
  c.SetNormal({0, 1, 0});
  TMemoryStream s;
  c.SaveToStream(s);
  // 2.5 -> 0x4004000000000000, 1 -> 0x3FF0000000000000.
  TBytes tail;
  tail.F64Bits(0x4004000000000000ULL).F64Bits(0).F64Bits(0x3FF0000000000000ULL).F64Bits(0);
  EXPECT_EQ(s.AsString(), BaseRecord(c) + BytesOf(tail));

  TCADCircle back(nullptr);
  s.SetPosition(0);
  back.LoadFromStream(s);
  EXPECT_EQ(back.GetCenter(), (TPoint3D{1, 2, 3}));
  EXPECT_EQ(back.Radius, 2.5);
  EXPECT_EQ(back.Normal, (TPoint3D{0, 1, 0}));
  EXPECT_EQ(back.Bounds, c.Bounds);  // recomputed after loading
}

// --- DXF ------------------------------------------------------------------------------------------

TEST(CADArcDXF, GroupsInOrder) {
  TLayer layer("Walls");
  auto arc = MakeArc({1, 0, 0}, {0, 1, 0}, {-1, 0, 0});
  arc->Handle = "2C";
  arc->SetLayer(&layer);
  arc->EditExtra().CustomLinetype = "DASHED";
  arc->LinetypeScale = 2;
  arc->Color = 0x0000FF;
  arc->Lineweight = 14;
  arc->EditExtra().Thickness = 0.5;
  const Groups expected = {
      {0, "ARC"},          {5, "2C"},          {330, "1F"},        {100, "AcDbEntity"},
      {8, "Walls"},        {6, "DASHED"},      {48, Real(2)},      {62, velmo::IntToStr(DxfColorNumber(0x0000FF))},
      {420, "16711680"},   {370, "13"},        {100, "AcDbCircle"}, {39, Real(0.5)},
      {10, Real(0)},       {20, Real(0)},      {30, Real(0)},      {40, Real(1)},
      {100, "AcDbArc"},    {50, Real(0)},      {51, Real(180)},
  };
  EXPECT_EQ(WriteOf(*arc, true), expected);
}

TEST(CADArcDXF, AnglesNormalAndElevationTable) {
  struct Case {
    const char* Name;
    TPoint3D A, B, C, N;
    Groups Tail;  // from group 10 on
  } cases[] = {
      {"reversed", {-1, 0, 0}, {0, 1, 0}, {1, 0, 0}, {0, 0, 1},
       {{10, Real(0)}, {20, Real(0)}, {30, Real(0)}, {40, Real(1)}, {100, "AcDbArc"}, {50, Real(0)}, {51, Real(180)}}},
      {"lower half", {1, 0, 0}, {0, -1, 0}, {-1, 0, 0}, {0, 0, 1},
       {{10, Real(0)}, {20, Real(0)}, {30, Real(0)}, {40, Real(1)}, {100, "AcDbArc"}, {50, Real(180)}, {51, Real(0)}}},
      // The elevation is the mean Z of the vertices.
      {"raised", {3, 2, 7}, {2, 3, 7}, {1, 2, 7}, {0, 0, 1},
       {{10, Real(2)}, {20, Real(2)}, {30, Real(7)}, {40, Real(1)}, {100, "AcDbArc"}, {50, Real(0)}, {51, Real(180)}}},
      // Normal +X: OCS (x, y, z) is world (z, x, y); the centre (2, 0, 0) is OCS (0, 0, 2).
      {"normal +X", {2, 1, 0}, {2, 0, 1}, {2, -1, 0}, {1, 0, 0},
       {{10, Real(0)}, {20, Real(0)}, {30, Real(2)}, {40, Real(1)}, {210, Real(1)}, {220, Real(0)}, {230, Real(0)},
        {100, "AcDbArc"}, {50, Real(0)}, {51, Real(180)}}},
  };
  for (const Case& c : cases) {
    auto arc = MakeArc(c.A, c.B, c.C, c.N);
    arc->Handle = "A";
    const Groups g = WriteOf(*arc);
    ASSERT_GE(g.size(), c.Tail.size()) << c.Name;
    const Groups tail(g.end() - static_cast<std::ptrdiff_t>(c.Tail.size()), g.end());
    EXPECT_EQ(tail, c.Tail) << c.Name;
    EXPECT_EQ(g[5], (std::pair<int, std::string>{100, "AcDbCircle"})) << c.Name;  // no colour: ByLayer
  }
}

TEST(CADArcDXF, EntityWithoutHandleTakesAFreshOne) {
  auto arc = MakeArc({1, 0, 0}, {0, 1, 0}, {-1, 0, 0});
  TCADCircle circle(nullptr, {0, 0, 0}, 1);
  for (TDrawObject* e : {static_cast<TDrawObject*>(arc.get()), static_cast<TDrawObject*>(&circle)}) {
    TCaptureWriter w;
    w.SetHandSeed(0x40);
    e->WriteDXF(w);
    ASSERT_GE(w.Written.size(), 2u);
    EXPECT_EQ(w.Written[1], (std::pair<int, std::string>{5, "41"}));
    EXPECT_EQ(e->Handle, "");
  }
}

TEST(CADCircleDXF, GroupsInOrderAndNormals) {
  TCADCircle c(nullptr, {2, 3, 4}, 1.5);
  c.Handle = "3F";
  c.EditExtra().OwnerHandle = "70";
  c.Color = 0x2000000;  // ByBlock
  Groups expected = {
      {0, "CIRCLE"},  {5, "3F"},         {330, "70"},   {100, "AcDbEntity"}, {8, "0"},
      {62, "0"},      {100, "AcDbCircle"}, {10, Real(2)}, {20, Real(3)},       {30, Real(4)},
      {40, Real(1.5)},
  };
  EXPECT_EQ(WriteOf(c), expected);
  // Normal +X: the centre in the OCS is (3, 4, 2).
  c.SetNormal({1, 0, 0});
  expected.resize(7);
  expected.insert(expected.end(), {{10, Real(3)},
                                   {20, Real(4)},
                                   {30, Real(2)},
                                   {40, Real(1.5)},
                                   {210, Real(1)},
                                   {220, Real(0)},
                                   {230, Real(0)}});
  EXPECT_EQ(WriteOf(c), expected);
  // The normal is written normalised; a +Z of any length writes none, and so
  // does a normal without direction.
  c.SetNormal({0, 3, 0});
  const Groups g = WriteOf(c);
  EXPECT_EQ(Groups(g.end() - 3, g.end()), (Groups{{210, Real(0)}, {220, Real(1)}, {230, Real(0)}}));
  for (const TPoint3D& n : {TPoint3D{0, 0, 2}, TPoint3D{0, 0, 0}}) {
    c.SetNormal(n);
    EXPECT_EQ(WriteOf(c).back().first, 40);
  }
}

TEST(CADCircleDXF, InlineFillFollowsAsHatchWithTheCirclesXDataFirst) {
  TCADCircle c(nullptr, {0, 0, 0}, 1);
  c.Handle = "50";
  c.AddXData(1001, "APP");
  c.AddXData(1000, "circle data");
  TCaptureWriter w;
  c.WriteDXF(w);
  c.WriteXData(w);
  // No fill: the XData follows through WriteXData.
  EXPECT_EQ(Groups(w.Written.end() - 2, w.Written.end()), (Groups{{1001, "APP"}, {1000, "circle data"}}));
  EXPECT_EQ(std::count_if(w.Written.begin(), w.Written.end(), [](auto& p) { return p.first == 0; }), 1);

  c.EditExtra().FillVisible = true;
  c.EditExtra().FillPatternName = "SOLID";
  TCaptureWriter f;
  f.SetHandSeed(0x90);
  c.WriteDXF(f);
  const std::size_t written = f.Written.size();
  c.WriteXData(f);
  EXPECT_EQ(f.Written.size(), written);  // nothing more after the HATCH
  auto hatch = std::find(f.Written.begin(), f.Written.end(), std::pair<int, std::string>{0, "HATCH"});
  ASSERT_NE(hatch, f.Written.end());
  EXPECT_EQ(*(hatch - 2), (std::pair<int, std::string>{1001, "APP"}));
  EXPECT_EQ(*(hatch - 1), (std::pair<int, std::string>{1000, "circle data"}));
  EXPECT_EQ(*(hatch + 1), (std::pair<int, std::string>{5, "91"}));
}

// --- ezdxf.math cross-check -------------------------------------------------------------------

std::string Num(double V) { return velmo::FloatToStrGeneral(V, 17); }

std::vector<double> Numbers(const std::string& Line) {
  std::vector<double> out;
  std::size_t at = 0;
  while (at < Line.size()) {
    std::size_t end = Line.find(' ', at);
    if (end == std::string::npos) end = Line.size();
    double v = 0;
    if (velmo::TryStrToFloat(std::string_view(Line).substr(at, end - at), v)) out.push_back(v);
    at = end + 1;
  }
  return out;
}

TEST(CADArcOracle, ArithmeticAgreesWithEzdxfMath) {
  if (!EzdxfAvailable()) GTEST_SKIP() << "ezdxf not available";
  struct ThreePoint {
    TPoint3D A, B, C, N;
  } arcs[] = {
      {{1, 0, 0}, {0, 1, 0}, {-1, 0, 0}, {0, 0, 1}},
      {{-1, 0, 0}, {0, 1, 0}, {1, 0, 0}, {0, 0, 1}},
      {{1, 0, 0}, {0, -1, 0}, {-1, 0, 0}, {0, 0, 1}},
      {{10.5, -3.25, 2}, {7.125, 4.75, 2}, {-1.5, 0.5, 2}, {0, 0, 1}},
      {{0, 1, 0}, {0, -1, 0}, {-1, 0, 0}, {0, 0, 1}},
      {{2, 1, 0}, {2, 0, 1}, {2, -1, 0}, {1, 0, 0}},
      {{3, 0.5, -1}, {3, 2, 0.25}, {3, -0.75, 1.5}, {-1, 0, 0}},
      // A tilted plane: OCS points turned out through the arbitrary axes.
      {OCSToWCS({4, 1, 2}, {0.3, -0.5, 0.8}), OCSToWCS({1, 4, 2}, {0.3, -0.5, 0.8}),
       OCSToWCS({-2, 1, 2}, {0.3, -0.5, 0.8}), {0.3, -0.5, 0.8}},
      {OCSToWCS({5, 0, -1}, {0, 0.6, -0.8}), OCSToWCS({0, -5, -1}, {0, 0.6, -0.8}),
       OCSToWCS({3, 4, -1}, {0, 0.6, -0.8}), {0, 0.6, -0.8}},
  };
  struct Bulged {
    TPoint3D P1, P2;
    double Bulge;
    TPoint3D N;
  } bulges[] = {
      {{0, 0, 0}, {2, 0, 0}, 1, {0, 0, 1}},      {{0, 0, 0}, {2, 0, 0}, -1, {0, 0, 1}},
      {{1, 2, 3}, {4, -1, 3}, 0.3, {0, 0, 1}},   {{1, 2, 0}, {-3, 5, 0}, -2.5, {0, 0, 1}},
      {{0, 0, 0}, {0, 3, 1}, 0.7, {1, 0, 0}},    {{5, 5, 0}, {6, 5, 0}, std::tan(kPi / 8), {0, 0, 1}},
  };
  std::string input;
  for (const ThreePoint& a : arcs) {
    input += "arc";
    for (const TPoint3D& p : {a.A, a.B, a.C, a.N}) input += " " + Num(p.X) + " " + Num(p.Y) + " " + Num(p.Z);
    input += "\n";
  }
  for (const Bulged& b : bulges) {
    input += "bulge";
    for (const TPoint3D& p : {b.P1, b.P2}) input += " " + Num(p.X) + " " + Num(p.Y) + " " + Num(p.Z);
    input += " " + Num(b.Bulge) + " " + Num(b.N.X) + " " + Num(b.N.Y) + " " + Num(b.N.Z) + "\n";
  }
  TempDir dir;
  WriteFileText(dir / "input.txt", input);
  // The oracle: circle through the three OCS points, orientation from the
  // sign of the turn at the middle point (independent of any angle rule),
  // and ezdxf's own bulge conversions.
  const std::string script =
      "import sys\n"
      "from ezdxf.math import OCS, Vec2, Vec3, ConstructionCircle, arc_angle_span_rad, arc_to_bulge, bulge_to_arc\n"
      "for line in open(sys.argv[1]):\n"
      "    f = line.split(); kind = f[0]; v = [float(x) for x in f[1:]]\n"
      "    if kind == 'arc':\n"
      "        p = [Vec3(v[0:3]), Vec3(v[3:6]), Vec3(v[6:9])]; ocs = OCS(Vec3(v[9:12]))\n"
      "        q = [ocs.from_wcs(x) for x in p]; q2 = [Vec2(x) for x in q]\n"
      "        circ = ConstructionCircle.from_3p(q2[0], q2[1], q2[2]); c = circ.center\n"
      "        centre = ocs.to_wcs(Vec3(c.x, c.y, (q[0].z + q[1].z + q[2].z) / 3))\n"
      "        ccw = (q2[1] - q2[0]).det(q2[2] - q2[1]) > 0\n"
      "        a0 = (q2[0] - c).angle; a2 = (q2[2] - c).angle\n"
      "        s, e = (a0, a2) if ccw else (a2, a0)\n"
      "        sweep = arc_angle_span_rad(s, e)\n"
      "        b = arc_to_bulge(c, s, e, circ.radius)[2]\n"
      "        r = centre.distance(p[0])\n"
      "        print('arc', *[repr(x) for x in (centre.x, centre.y, centre.z, r, s, e, r * sweep, b if ccw else -b)])\n"
      "    else:\n"
      "        ocs = OCS(Vec3(v[7:10])); q1 = ocs.from_wcs(Vec3(v[0:3])); q2 = ocs.from_wcs(Vec3(v[3:6]))\n"
      "        c, s, e, r = bulge_to_arc(Vec2(q1), Vec2(q2), v[6])\n"
      "        centre = ocs.to_wcs(Vec3(c.x, c.y, (q1.z + q2.z) / 2))\n"
      "        print('bulge', *[repr(x) for x in (centre.x, centre.y, centre.z, r, s, e)])\n";
  std::string out;
  ASSERT_TRUE(RunPython(dir, "oracle.py", script, (dir / "input.txt").string(), out)) << out;
  const auto arcLines = LinesStartingWith(out, "arc ");
  const auto bulgeLines = LinesStartingWith(out, "bulge ");
  ASSERT_EQ(arcLines.size(), std::size(arcs)) << out;
  ASSERT_EQ(bulgeLines.size(), std::size(bulges)) << out;
  for (std::size_t i = 0; i < std::size(arcs); ++i) {
    const std::vector<double> o = Numbers(arcLines[i]);
    ASSERT_EQ(o.size(), 8u) << arcLines[i];
    auto arc = MakeArc(arcs[i].A, arcs[i].B, arcs[i].C, arcs[i].N);
    double s, e, sweep;
    velmo::ArcSweep(*arc, s, e, sweep);
    const std::string what = "arc " + velmo::IntToStr(static_cast<std::int64_t>(i));
    ExpectPointNear(arc->GetCenter(), {o[0], o[1], o[2]}, 1e-9, what);
    EXPECT_NEAR(arc->GetRadius(), o[3], 1e-9) << what;
    EXPECT_NEAR(AngleDiff(s, o[4]), 0, 1e-9) << what;
    EXPECT_NEAR(AngleDiff(e, o[5]), 0, 1e-9) << what;
    EXPECT_NEAR(arc->GetLength(), o[6], 1e-9) << what;
    EXPECT_NEAR(velmo::ArcBulge(*arc), o[7], 1e-9) << what;
  }
  for (std::size_t i = 0; i < std::size(bulges); ++i) {
    const std::vector<double> o = Numbers(bulgeLines[i]);
    ASSERT_EQ(o.size(), 6u) << bulgeLines[i];
    TCADArc arc(nullptr);
    ASSERT_TRUE(velmo::SetArcFromBulge(arc, bulges[i].P1, bulges[i].P2, bulges[i].Bulge, bulges[i].N));
    double s, e, sweep;
    velmo::ArcSweep(arc, s, e, sweep);
    const std::string what = "bulge " + velmo::IntToStr(static_cast<std::int64_t>(i));
    ExpectPointNear(arc.GetCenter(), {o[0], o[1], o[2]}, 1e-9, what);
    EXPECT_NEAR(arc.GetRadius(), o[3], 1e-9) << what;
    EXPECT_NEAR(AngleDiff(s, o[4]), 0, 1e-9) << what;
    EXPECT_NEAR(AngleDiff(e, o[5]), 0, 1e-9) << what;
    EXPECT_NEAR(velmo::ArcBulge(arc), bulges[i].Bulge, 1e-9) << what;
  }
}

}  // namespace
