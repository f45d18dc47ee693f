// Points, boxes, matrices, object coordinate systems, 2-D intersections,
// bulges and tessellation. Expected values are worked out by hand; where a
// case is not obvious its comment shows the working.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <random>
#include <vector>

#include "core/Geometry.h"
#include "tests/core/GeometryTestSupport.h"

namespace {

using velmo::test::MatrixNear;
using velmo::test::PointNear;
using velmo::test::Rows;

constexpr double kPi = std::numbers::pi;
constexpr double kTol = 1e-12;

// ---------------------------------------------------------------------------
// Points and vectors
// ---------------------------------------------------------------------------

TEST(GeometryVector, CrossProductFollowsTheRightHandRule) {
  EXPECT_EQ(CrossProduct({1, 0, 0}, {0, 1, 0}), (TPoint3D{0, 0, 1}));
  EXPECT_EQ(CrossProduct({0, 1, 0}, {1, 0, 0}), (TPoint3D{0, 0, -1}));
  // (1,2,3) x (4,5,6) = (2*6-3*5, 3*4-1*6, 1*5-2*4) = (-3, 6, -3)
  EXPECT_EQ(CrossProduct({1, 2, 3}, {4, 5, 6}), (TPoint3D{-3, 6, -3}));
}

TEST(GeometryVector, LengthsAndDistances) {
  EXPECT_DOUBLE_EQ(VectorLength({2, 3, 6}), 7.0);  // 4 + 9 + 36 = 49
  EXPECT_DOUBLE_EQ(DistanceSquared3D({1, 1, 1}, {2, 3, 4}), 14.0);
  EXPECT_DOUBLE_EQ(Distance3D({1, 1, 1}, {3, 4, 7}), 7.0);
  EXPECT_DOUBLE_EQ(Distance2D({0, 0, 0}, {3, 4, 100}), 5.0);  // Z ignored
}

TEST(GeometryVector, NormalizeGivesUnitVectorOrZero) {
  EXPECT_TRUE(PointNear(VectorNormalize({3, 0, 4}), {0.6, 0, 0.8}, kTol));
  EXPECT_EQ(VectorNormalize({1e-13, 0, 0}), (TPoint3D{0, 0, 0}));
  EXPECT_EQ(VectorNormalize({0, 0, 0}), (TPoint3D{0, 0, 0}));
}

TEST(GeometryVector, NearlyEqualUsesTheAbsoluteTolerance) {
  EXPECT_TRUE(NearlyEqual(1.0, 1.0 + 5e-13));
  EXPECT_FALSE(NearlyEqual(1.0, 1.0 + 5e-12));
  EXPECT_FALSE(NearlyEqual(1e20, 1e20 * (1 + 1e-15)));  // absolute, not relative
}

// ---------------------------------------------------------------------------
// Boxes
// ---------------------------------------------------------------------------

TEST(GeometryBox, ResetBoxIsEmptyUntilAPointIsIncluded) {
  TBoundingBox box;
  BoxReset(box);
  EXPECT_TRUE(BoxIsEmpty(box));
  EXPECT_EQ(box.MinX, std::numeric_limits<double>::max());
  EXPECT_EQ(box.MaxZ, -std::numeric_limits<double>::max());

  BoxIncludePoint(box, {1, -2, 3});
  EXPECT_FALSE(BoxIsEmpty(box));
  EXPECT_EQ(box, (TBoundingBox{1, -2, 3, 1, -2, 3}));

  BoxIncludePoint(box, {-1, 5, 3});
  EXPECT_EQ(box, (TBoundingBox{-1, -2, 3, 1, 5, 3}));
  BoxIncludePoint(box, {0, 0, 0});  // inside in X and Y, extends Z downwards
  EXPECT_EQ(box, (TBoundingBox{-1, -2, 0, 1, 5, 3}));

  BoxClear(box);
  EXPECT_EQ(box, (TBoundingBox{0, 0, 0, 0, 0, 0}));
  EXPECT_FALSE(BoxIsEmpty(box));  // a point box at the origin
}

TEST(GeometryBox, EmptinessIsPerAxis) {
  EXPECT_TRUE(BoxIsEmpty(TBoundingBox{0, 0, 1, 1, 1, 0}));  // only Z inverted
  EXPECT_FALSE(BoxIsEmpty(TBoundingBox{0, 0, 0, 0, 0, 0}));
}

TEST(GeometryBox, ContainmentAndOverlapAreInclusive) {
  const TBoundingBox unit{0, 0, 0, 1, 1, 1};
  EXPECT_TRUE(BoxContainsPoint(unit, {1, 1, 1}));  // corner
  EXPECT_TRUE(BoxContainsPoint(unit, {0.5, 0.5, 0}));
  EXPECT_FALSE(BoxContainsPoint(unit, {0.5, 0.5, 1.0000001}));

  const TBoundingBox sharedFace{1, 0, 0, 2, 1, 1};
  const TBoundingBox apartInZ{0, 0, 2, 1, 1, 3};
  const TBoundingBox apartInX{1.5, 0, 0, 2, 1, 1};
  EXPECT_TRUE(BoxesIntersect(unit, sharedFace));
  EXPECT_TRUE(BoxesIntersect(sharedFace, unit));
  EXPECT_FALSE(BoxesIntersect(unit, apartInZ));
  EXPECT_TRUE(BoxesIntersect2D(unit, apartInZ));  // Z does not count in 2-D
  EXPECT_FALSE(BoxesIntersect2D(unit, apartInX));

  EXPECT_TRUE(BoxContainsBox2D(unit, unit));
  EXPECT_TRUE(BoxContainsBox2D(unit, TBoundingBox{0.2, 0.2, -50, 1, 0.8, 50}));
  EXPECT_FALSE(BoxContainsBox2D(unit, TBoundingBox{0.2, 0.2, 0, 1.1, 0.8, 0}));
}

// ---------------------------------------------------------------------------
// Matrices
// ---------------------------------------------------------------------------

TEST(GeometryMatrix, ProductAppliesTheRightFactorFirst) {
  const TMatrix t = MatrixTranslation({1, 2, 3});
  const TMatrix r = MatrixRotationZ(kPi / 2);
  // T x R: rotate (1,0,0) to (0,1,0), then move by (1,2,3).
  EXPECT_TRUE(PointNear(TransformPoint(MatrixMultiply(t, r), {1, 0, 0}), {1, 3, 3}, kTol));
  // R x T: move (1,0,0) to (2,2,3), then rotate a quarter turn: (-2,2,3).
  EXPECT_TRUE(PointNear(TransformPoint(MatrixMultiply(r, t), {1, 0, 0}), {-2, 2, 3}, kTol));
  EXPECT_EQ(MatrixMultiply(IdentityMatrix, t), t);
}

TEST(GeometryMatrix, ElementaryMatrices) {
  EXPECT_EQ(MatrixTranslation({4, 5, 6}), Rows({1, 0, 0, 4}, {0, 1, 0, 5}, {0, 0, 1, 6}, {0, 0, 0, 1}));
  EXPECT_EQ(MatrixScaling3(2, 3, 4), Rows({2, 0, 0, 0}, {0, 3, 0, 0}, {0, 0, 4, 0}, {0, 0, 0, 1}));
  EXPECT_EQ(MatrixScaling3(TPoint3D{2, 3, 4}), MatrixScaling3(2, 3, 4));
  EXPECT_EQ(MatrixScaling(5), MatrixScaling3(5, 5, 5));
  // Counter-clockwise: (1,0) turns to (cos 30, sin 30).
  EXPECT_TRUE(PointNear(TransformPoint(MatrixRotationZ(kPi / 6), {1, 0, 7}), {std::sqrt(3.0) / 2, 0.5, 7}, kTol));
}

TEST(GeometryMatrix, InverseOfAKnownMatrix) {
  // Scale by (2, 4, 8) then move by (1, 2, 3); the inverse moves back and
  // divides: x -> (x - 1) / 2 and so on.
  const TMatrix m = MatrixMultiply(MatrixTranslation({1, 2, 3}), MatrixScaling3(2, 4, 8));
  const TMatrix expected = Rows({0.5, 0, 0, -0.5}, {0, 0.25, 0, -0.5}, {0, 0, 0.125, -0.375}, {0, 0, 0, 1});
  EXPECT_TRUE(MatrixNear(MatrixInverse(m), expected, kTol));
}

TEST(GeometryMatrix, SingularOrNearSingularInverseIsIdentity) {
  EXPECT_EQ(MatrixInverse(MatrixScaling3(1, 0, 1)), IdentityMatrix);
  EXPECT_EQ(MatrixInverse(TMatrix{}), IdentityMatrix);
  // The tolerance is absolute: a uniform scale of 1e-5 has det 1e-15.
  EXPECT_EQ(MatrixInverse(MatrixScaling(1e-5)), IdentityMatrix);
  const TMatrix nan = MatrixScaling(std::numeric_limits<double>::quiet_NaN());
  EXPECT_EQ(MatrixInverse(nan), IdentityMatrix);
}

TEST(GeometryMatrix, ProductWithInverseIsIdentityForWellConditionedMatrices) {
  std::mt19937 rng(12345);
  std::uniform_real_distribution<double> angle(-kPi, kPi), scale(0.5, 2.0), move(-100, 100), noise(-0.1, 0.1);
  for (int n = 0; n < 200; ++n) {
    TMatrix m = MatrixMultiply(MatrixTranslation({move(rng), move(rng), move(rng)}),
                               MatrixMultiply(MatrixRotationZ(angle(rng)),
                                              MatrixScaling3(scale(rng), scale(rng), scale(rng))));
    // A little shear and perspective, so that no element is structurally 0.
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) m.M[i][j] += noise(rng);
    m.M[3][0] = noise(rng) / 100;
    m.M[3][1] = noise(rng) / 100;
    m.M[3][2] = noise(rng) / 100;
    const TMatrix inv = MatrixInverse(m);
    EXPECT_TRUE(MatrixNear(MatrixMultiply(m, inv), IdentityMatrix, 1e-9)) << "case " << n;
    EXPECT_TRUE(MatrixNear(MatrixMultiply(inv, m), IdentityMatrix, 1e-9)) << "case " << n;
  }
}

TEST(GeometryMatrix, TransformPointDividesOnlyByAMeaningfulW) {
  TMatrix m = IdentityMatrix;
  m.M[3][3] = 2;  // w = 2
  EXPECT_TRUE(PointNear(TransformPoint(m, {2, 4, 6}), {1, 2, 3}, kTol));

  m.M[3][3] = 1 + 1e-13;  // w differs from 1 by less than the tolerance
  EXPECT_EQ(TransformPoint(m, {2, 4, 6}), (TPoint3D{2, 4, 6}));

  m.M[3][3] = 0;  // w = 0: no division
  EXPECT_EQ(TransformPoint(m, {2, 4, 6}), (TPoint3D{2, 4, 6}));

  // The homogeneous form reports w and divides whenever it is not ~0.
  double w = -1;
  m.M[3][3] = 1 + 1e-13;
  TPoint3D p = TransformPointHomogeneous(m, {2, 4, 6}, w);
  EXPECT_EQ(w, 1 + 1e-13);
  EXPECT_TRUE(PointNear(p, {2, 4, 6}, 1e-11));
  EXPECT_NE(p.X, 2.0);  // divided
  m.M[3][3] = 0;
  p = TransformPointHomogeneous(m, {2, 4, 6}, w);
  EXPECT_EQ(w, 0.0);
  EXPECT_EQ(p, (TPoint3D{2, 4, 6}));
  m.M[3][3] = 4;
  EXPECT_TRUE(PointNear(TransformPointHomogeneous(m, {2, 4, 6}, w), {0.5, 1, 1.5}, kTol));
  EXPECT_EQ(w, 4.0);
}

// ---------------------------------------------------------------------------
// Object coordinate systems
// ---------------------------------------------------------------------------

struct AxisCase {
  const char* name;
  TPoint3D normal, ax, ay, az;
};

// AX = normalise(W x N), AY = N x AX, W = world Y when |Nx|, |Ny| < 1/64 and
// world Z otherwise, worked out by hand for each normal.
const AxisCase kAxisCases[] = {
    {"zero normal gives the world axes", {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
    {"+Z", {0, 0, 1}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
    {"+Z not unit", {0, 0, 5}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
    {"-Z mirrors X", {0, 0, -1}, {-1, 0, 0}, {0, 1, 0}, {0, 0, -1}},
    {"+X uses world Z", {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 0}},
    {"+Y uses world Z", {0, 1, 0}, {-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
};

TEST(GeometryOcs, ArbitraryAxisTable) {
  for (const AxisCase& c : kAxisCases) {
    TPoint3D ax{9, 9, 9}, ay{9, 9, 9}, az{9, 9, 9};
    ArbitraryAxis(c.normal, ax, ay, az);
    EXPECT_TRUE(PointNear(ax, c.ax, kTol)) << c.name;
    EXPECT_TRUE(PointNear(ay, c.ay, kTol)) << c.name;
    EXPECT_TRUE(PointNear(az, c.az, kTol)) << c.name;
  }
}

TEST(GeometryOcs, ArbitraryAxisSwitchesHelperAxisAtOneSixtyFourth) {
  TPoint3D ax, ay, az;
  // Nx = 0.01 (below 1/64 after normalising): W = Y, AX = Y x (a,0,b) = (b,0,-a).
  const TPoint3D n1 = VectorNormalize({0.01, 0, 1});
  ArbitraryAxis(n1, ax, ay, az);
  EXPECT_TRUE(PointNear(ax, {n1.Z, 0, -n1.X}, kTol));
  // Nx = 0.02 (above 1/64): W = Z, AX = Z x (a,0,b) = (0,a,0) -> (0,1,0).
  ArbitraryAxis({0.02, 0, 1}, ax, ay, az);
  EXPECT_TRUE(PointNear(ax, {0, 1, 0}, kTol));
}

TEST(GeometryOcs, IsWorldZNormal) {
  EXPECT_TRUE(IsWorldZNormal({0, 0, 1}));
  EXPECT_TRUE(IsWorldZNormal({5e-10, -5e-10, 0.5}));
  EXPECT_FALSE(IsWorldZNormal({2e-9, 0, 1}));
  EXPECT_FALSE(IsWorldZNormal({0, 0, -1}));
  EXPECT_FALSE(IsWorldZNormal({0, 0, 0}));
}

TEST(GeometryOcs, ConversionsThroughANegativeZNormal) {
  // Axes of -Z are (-1,0,0), (0,1,0), (0,0,-1): OCS (1,2,3) is world (-1,2,-3).
  EXPECT_TRUE(PointNear(OCSToWCS({1, 2, 3}, {0, 0, -1}), {-1, 2, -3}, kTol));
  EXPECT_TRUE(PointNear(WCSToOCS({-1, 2, -3}, {0, 0, -1}), {1, 2, 3}, kTol));
  // A world-Z normal leaves points alone.
  EXPECT_EQ(OCSToWCS({1, 2, 3}, {0, 0, 2}), (TPoint3D{1, 2, 3}));
  EXPECT_EQ(WCSToOCS({1, 2, 3}, {0, 0, 2}), (TPoint3D{1, 2, 3}));
}

TEST(GeometryOcs, ConversionsRoundTripForSkewNormals) {
  const TPoint3D normals[] = {{1, 2, 3}, {-0.3, 0.1, -0.9}, {0, -1, 0}, {0.001, 0.001, -1}};
  const TPoint3D p{12.5, -3.25, 7};
  for (const TPoint3D& n : normals) {
    EXPECT_TRUE(PointNear(WCSToOCS(OCSToWCS(p, n), n), p, 1e-12));
    // The OCS Z axis is the normal: OCS (0,0,1) is the unit normal in world.
    EXPECT_TRUE(PointNear(OCSToWCS({0, 0, 1}, n), VectorNormalize(n), 1e-15));
  }
}

// ---------------------------------------------------------------------------
// 2-D intersections
// ---------------------------------------------------------------------------

struct LineLineCase {
  const char* name;
  TPoint3D a, b, c, d;
  bool hit;
  TPoint3D p;
  double t, u;
};

const LineLineCase kLineLineCases[] = {
    {"diagonals cross in the middle", {0, 0, 0}, {2, 2, 0}, {0, 2, 0}, {2, 0, 0}, true, {1, 1, 0}, 0.5, 0.5},
    // r = (1,0), s = (0,2), q = C - A = (3,-1): T = (q x s)/(r x s) = 6/2,
    // U = (q x r)/(r x s) = 1/2.
    {"beyond the first segment", {0, 0, 0}, {1, 0, 0}, {3, -1, 0}, {3, 1, 0}, true, {3, 0, 0}, 3.0, 0.5},
    {"Z is ignored and the result is flat", {0, 0, 5}, {2, 2, 5}, {0, 2, -1}, {2, 0, 9}, true, {1, 1, 0}, 0.5, 0.5},
    {"parallel", {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, false, {0, 0, 0}, 0, 0},
    {"collinear", {0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, false, {0, 0, 0}, 0, 0},
    {"degenerate first line", {1, 1, 0}, {1, 1, 0}, {0, 2, 0}, {2, 0, 0}, false, {0, 0, 0}, 0, 0},
};

TEST(GeometryIntersection, LineIntersection2DTable) {
  for (const LineLineCase& c : kLineLineCases) {
    TPoint3D p{9, 9, 9};
    double t = 9, u = 9;
    EXPECT_EQ(LineIntersection2D(c.a, c.b, c.c, c.d, p, t, u), c.hit) << c.name;
    EXPECT_TRUE(PointNear(p, c.p, kTol)) << c.name;
    EXPECT_NEAR(t, c.t, kTol) << c.name;
    EXPECT_NEAR(u, c.u, kTol) << c.name;
  }
}

struct LineCircleCase {
  const char* name;
  TPoint3D a, b, centre;
  double radius;
  int count;
  TPoint3D p1, p2;
  double t1, t2;
};

const LineCircleCase kLineCircleCases[] = {
    // d = (4,0), a = 16, b = 2*(-2*4) = -16, c = 4 - 1 = 3, disc = 256 - 192 = 64:
    // T = (16 -+ 8)/32 = 0.25, 0.75.
    {"secant through the centre", {-2, 0, 3}, {2, 0, 3}, {0, 0, 0}, 1, 2, {-1, 0, 0}, {1, 0, 0}, 0.25, 0.75},
    // d = (2,0), a = 4, b = 2*(-1*2) = -4, c = 2 - 1 = 1, disc = 0: T = 4/8.
    {"tangent", {-1, 1, 0}, {1, 1, 0}, {0, 0, 0}, 1, 1, {0, 1, 0}, {0, 0, 0}, 0.5, 0},
    {"miss", {-1, 2, 0}, {1, 2, 0}, {0, 0, 0}, 1, 0, {0, 0, 0}, {0, 0, 0}, 0, 0},
    {"degenerate line", {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, 1, 0, {0, 0, 0}, {0, 0, 0}, 0, 0},
    // Off-centre circle, vertical line x = 3 through centre (3,4) radius 2,
    // A = (3,0), B = (3,1): hits at y = 2 and y = 6, so T = 2 and 6.
    {"vertical line, off-centre circle", {3, 0, 0}, {3, 1, 0}, {3, 4, 0}, 2, 2, {3, 2, 0}, {3, 6, 0}, 2, 6},
};

TEST(GeometryIntersection, LineCircleIntersection2DTable) {
  for (const LineCircleCase& c : kLineCircleCases) {
    TPoint3D p1{9, 9, 9}, p2{9, 9, 9};
    double t1 = 9, t2 = 9;
    EXPECT_EQ(LineCircleIntersection2D(c.a, c.b, c.centre, c.radius, p1, p2, t1, t2), c.count) << c.name;
    EXPECT_TRUE(PointNear(p1, c.p1, kTol)) << c.name;
    EXPECT_TRUE(PointNear(p2, c.p2, kTol)) << c.name;
    EXPECT_NEAR(t1, c.t1, kTol) << c.name;
    EXPECT_NEAR(t2, c.t2, kTol) << c.name;
  }
}

struct CircleCircleCase {
  const char* name;
  TPoint3D c1, c2;
  double r1, r2;
  int count;
  TPoint3D p1, p2;
};

const CircleCircleCase kCircleCircleCases[] = {
    // d = 8, a = (64 + 25 - 25)/16 = 4, h = 3, e = (1,0), Q = (4,0):
    // P1 = (Qx + h*ey, Qy - h*ex), P2 = (Qx - h*ey, Qy + h*ex).
    {"two points", {0, 0, 1}, {8, 0, 2}, 5, 5, 2, {4, -3, 0}, {4, 3, 0}},
    {"touching outside", {0, 0, 0}, {10, 0, 0}, 5, 5, 1, {5, 0, 0}, {0, 0, 0}},
    // d = 2 = 5 - 3, a = (4 + 25 - 9)/4 = 5, h = 0.
    {"touching inside", {0, 0, 0}, {2, 0, 0}, 5, 3, 1, {5, 0, 0}, {0, 0, 0}},
    {"too far apart", {0, 0, 0}, {11, 0, 0}, 5, 5, 0, {0, 0, 0}, {0, 0, 0}},
    {"one inside the other", {0, 0, 0}, {1, 0, 0}, 5, 1, 0, {0, 0, 0}, {0, 0, 0}},
    {"concentric", {2, 2, 0}, {2, 2, 0}, 5, 5, 0, {0, 0, 0}, {0, 0, 0}},
    // Vertical: C2 above C1, e = (0,1), Q = (0,4): P1 = (3,4), P2 = (-3,4).
    {"vertical centre line", {0, 0, 0}, {0, 8, 0}, 5, 5, 2, {3, 4, 0}, {-3, 4, 0}},
};

TEST(GeometryIntersection, CircleCircleIntersection2DTable) {
  for (const CircleCircleCase& c : kCircleCircleCases) {
    TPoint3D p1{9, 9, 9}, p2{9, 9, 9};
    EXPECT_EQ(CircleCircleIntersection2D(c.c1, c.c2, c.r1, c.r2, p1, p2), c.count) << c.name;
    EXPECT_TRUE(PointNear(p1, c.p1, kTol)) << c.name;
    EXPECT_TRUE(PointNear(p2, c.p2, kTol)) << c.name;
  }
}

struct ClosestCase {
  const char* name;
  TPoint3D p, a, b, expected;
  double t;
};

const ClosestCase kClosestCases[] = {
    {"projects inside", {1, 1, 0}, {0, 0, 0}, {2, 0, 0}, {1, 0, 0}, 0.5},
    {"clamped to A", {-3, 1, 0}, {0, 0, 0}, {2, 0, 0}, {0, 0, 0}, 0},
    {"clamped to B", {5, -1, 0}, {0, 0, 0}, {2, 0, 0}, {2, 0, 0}, 1},
    {"result is flat", {1, 1, 8}, {0, 0, 3}, {2, 0, 5}, {1, 0, 0}, 0.5},
    {"degenerate segment keeps A with its Z", {5, 5, 5}, {1, 2, 7}, {1, 2, 7}, {1, 2, 7}, 0},
};

TEST(GeometryIntersection, ClosestPointOnSegment2DTable) {
  for (const ClosestCase& c : kClosestCases) {
    double t = 9;
    EXPECT_TRUE(PointNear(ClosestPointOnSegment2D(c.p, c.a, c.b, t), c.expected, kTol)) << c.name;
    EXPECT_NEAR(t, c.t, kTol) << c.name;
  }
}

TEST(GeometryIntersection, PointInPolygonScreen) {
  const TPointArray square{{0, 0}, {10, 0}, {10, 10}, {0, 10}};
  EXPECT_TRUE(PointInPolygonScreen({5, 5}, square));
  EXPECT_FALSE(PointInPolygonScreen({15, 5}, square));
  EXPECT_FALSE(PointInPolygonScreen({-1, 5}, square));
  EXPECT_FALSE(PointInPolygonScreen({5, 5}, TPointArray{}));

  // A U shape open at the top between x = 10 and x = 20 above y = 10.
  const TPointArray u{{0, 0}, {30, 0}, {30, 30}, {20, 30}, {20, 10}, {10, 10}, {10, 30}, {0, 30}};
  EXPECT_TRUE(PointInPolygonScreen({5, 20}, u));
  EXPECT_TRUE(PointInPolygonScreen({25, 20}, u));
  EXPECT_TRUE(PointInPolygonScreen({15, 5}, u));
  EXPECT_FALSE(PointInPolygonScreen({15, 20}, u));  // in the notch

  // Even-odd: the overlap of a self-crossing outline is outside. The
  // pentagram's centre is covered twice.
  const TPointArray star{{50, 0}, {79, 90}, {2, 35}, {98, 35}, {21, 90}};
  EXPECT_FALSE(PointInPolygonScreen({50, 50}, star));
  EXPECT_TRUE(PointInPolygonScreen({50, 15}, star));  // in the top spike
}

// ---------------------------------------------------------------------------
// Bulges
// ---------------------------------------------------------------------------

struct BulgeCase {
  const char* name;
  TPoint3D p1, p2;
  double bulge;
  TPoint3D centre;
  double radius;
};

// For a chord c and bulge b: radius c / (2 sin(2 atan b)), sagitta |b| c / 2,
// centre offset from the chord midpoint |radius| - sagitta to the left of
// P1->P2 for positive bulges and to the right for negative ones.
const BulgeCase kBulgeCases[] = {
    {"half circle counter-clockwise", {0, 0, 0}, {2, 0, 0}, 1, {1, 0, 0}, 1},
    {"half circle clockwise", {0, 0, 0}, {2, 0, 0}, -1, {1, 0, 0}, -1},
    // sin(2 atan 0.5) = 2*0.5/(1 + 0.25) = 0.8: radius 1.25; offset 1.25 - 0.5.
    {"minor arc", {0, 0, 0}, {2, 0, 0}, 0.5, {1, 0.75, 0}, 1.25},
    {"minor arc clockwise", {0, 0, 0}, {2, 0, 0}, -0.5, {1, -0.75, 0}, -1.25},
    // sin(2 atan 2) = 4/5: radius 1.25; sagitta 2, offset 1.25 - 2 = -0.75.
    {"major arc", {0, 0, 0}, {2, 0, 0}, 2, {1, -0.75, 0}, 1.25},
    {"vertical chord", {0, 0, 0}, {0, 2, 0}, 1, {0, 1, 0}, 1},
    {"centre Z is the mean Z", {0, 0, 2}, {2, 0, 2}, 1, {1, 0, 2}, 1},
};

TEST(GeometryBulge, BulgeToArcTable) {
  for (const BulgeCase& c : kBulgeCases) {
    TPoint3D centre;
    double radius = 9, start = 9, end = 9;
    BulgeToArc(c.p1, c.p2, c.bulge, centre, radius, start, end);
    EXPECT_TRUE(PointNear(centre, c.centre, kTol)) << c.name;
    EXPECT_NEAR(radius, c.radius, kTol) << c.name;
    EXPECT_DOUBLE_EQ(BulgeRadius(c.p1, c.p2, c.bulge), radius) << c.name;
    // The angles point at the two ends, and their difference is the included
    // angle 4 atan(bulge) with its sign.
    const double r = std::fabs(radius);
    EXPECT_TRUE(PointNear({centre.X + r * std::cos(start), centre.Y + r * std::sin(start), 0},
                          {c.p1.X, c.p1.Y, 0}, 1e-12))
        << c.name;
    EXPECT_TRUE(PointNear({centre.X + r * std::cos(end), centre.Y + r * std::sin(end), 0}, {c.p2.X, c.p2.Y, 0},
                          1e-12))
        << c.name;
    EXPECT_NEAR(end - start, 4 * std::atan(c.bulge), 1e-12) << c.name;
  }
}

TEST(GeometryBulge, HalfCircleAnglesAreExact) {
  TPoint3D centre;
  double radius, start, end;
  BulgeToArc({0, 0, 0}, {2, 0, 0}, 1, centre, radius, start, end);
  EXPECT_DOUBLE_EQ(start, kPi);
  EXPECT_DOUBLE_EQ(end, 2 * kPi);  // the arc runs through (1, -1)
  BulgeToArc({0, 0, 0}, {2, 0, 0}, -1, centre, radius, start, end);
  EXPECT_DOUBLE_EQ(radius, -1);
  EXPECT_DOUBLE_EQ(start, kPi);
  EXPECT_DOUBLE_EQ(end, 0);  // the arc runs through (1, 1)
  EXPECT_GT(start, end);
}

TEST(GeometryBulge, ChordIsMeasuredInThreeDimensions) {
  // Ends at different heights: the chord is sqrt(2^2 + 2^2) = sqrt 8, so a
  // half circle has radius sqrt 2; the centre stays on the chord's plan
  // midpoint (offset sqrt 2 - sagitta sqrt 8 / 2 = 0) at the mean Z.
  TPoint3D centre;
  double radius, start, end;
  BulgeToArc({0, 0, 2}, {2, 0, 4}, 1, centre, radius, start, end);
  EXPECT_TRUE(PointNear(centre, {1, 0, 3}, kTol));
  EXPECT_NEAR(radius, std::sqrt(2.0), kTol);
  EXPECT_DOUBLE_EQ(start, kPi);
  EXPECT_DOUBLE_EQ(end, 2 * kPi);
  EXPECT_NEAR(BulgeRadius({0, 0, 2}, {2, 0, 4}, 1), std::sqrt(2.0), kTol);
}

TEST(GeometryBulge, DegenerateBulgesAndChords) {
  TPoint3D centre{9, 9, 9};
  double radius = 9, start = 9, end = 9;
  BulgeToArc({1, 1, 1}, {3, 1, 1}, 1e-13, centre, radius, start, end);
  EXPECT_EQ(centre, (TPoint3D{0, 0, 0}));
  EXPECT_EQ(radius, 0.0);
  EXPECT_EQ(start, 0.0);
  EXPECT_EQ(end, 0.0);

  centre = {9, 9, 9};
  radius = start = end = 9;
  BulgeToArc({3, 4, 5}, {3, 4, 5}, 1, centre, radius, start, end);
  EXPECT_EQ(centre, (TPoint3D{3, 4, 5}));
  EXPECT_EQ(radius, 0.0);
  EXPECT_EQ(start, 0.0);
  EXPECT_EQ(end, 0.0);

  EXPECT_EQ(BulgeRadius({0, 0, 0}, {2, 0, 0}, 0), 0.0);
  EXPECT_EQ(BulgeRadius({0, 0, 0}, {2, 0, 0}, 1e-13), 0.0);
}

// ---------------------------------------------------------------------------
// Arc tessellation
// ---------------------------------------------------------------------------

// Every point lies at distance r from the centre in its plane.
void ExpectOnCircleXY(const TPoint3DArray& pts, const TPoint3D& centre, double r) {
  for (const TPoint3D& p : pts) {
    EXPECT_NEAR(Distance2D(p, centre), r, 1e-9 * std::max(1.0, r));
    EXPECT_EQ(p.Z, centre.Z);
  }
}

TEST(GeometryTessellate, AutomaticSegmentCount) {
  TPoint3DArray pts;
  // r * sweep / 0.02 = (pi/2) / 0.02 = 78.54 -> 79 segments.
  TessellateArcXY(pts, {0, 0, 2}, true, 0, 1, 0, kPi / 2);
  ASSERT_EQ(pts.size(), 80u);
  EXPECT_TRUE(PointNear(pts.front(), {1, 0, 2}, kTol));
  EXPECT_TRUE(PointNear(pts.back(), {0, 1, 2}, kTol));
  ExpectOnCircleXY(pts, {0, 0, 2}, 1);

  // A tiny radius still gets the minimum of 4 segments.
  TessellateArcXY(pts, {0, 0, 0}, true, 0, 1e-5, 0, kPi / 2);
  EXPECT_EQ(pts.size(), 5u);

  // A large full circle is capped at 10000 segments (1000 * 2pi / 0.02 = 314159).
  TessellateArcXY(pts, {0, 0, 0}, true, -3, 1000, 0, 2 * kPi);
  EXPECT_EQ(pts.size(), 10001u);
}

TEST(GeometryTessellate, SweepDirectionAndGivenSegments) {
  TPoint3DArray pts;
  // CCW from 0 to -pi/2: the end is raised to 3pi/2 -> quarter points.
  TessellateArcXY(pts, {0, 0, 0}, true, 3, 1, 0, -kPi / 2);
  ASSERT_EQ(pts.size(), 4u);
  EXPECT_TRUE(PointNear(pts[0], {1, 0, 0}, kTol));
  EXPECT_TRUE(PointNear(pts[1], {0, 1, 0}, kTol));
  EXPECT_TRUE(PointNear(pts[2], {-1, 0, 0}, kTol));
  EXPECT_TRUE(PointNear(pts[3], {0, -1, 0}, kTol));

  // Clockwise from 0 to pi/2: the end is lowered to -3pi/2.
  TessellateArcXY(pts, {0, 0, 0}, false, 3, 1, 0, kPi / 2);
  ASSERT_EQ(pts.size(), 4u);
  EXPECT_TRUE(PointNear(pts[1], {0, -1, 0}, kTol));
  EXPECT_TRUE(PointNear(pts[2], {-1, 0, 0}, kTol));
  EXPECT_TRUE(PointNear(pts[3], {0, 1, 0}, kTol));

  // Several turns apart: only the remainder counts.
  TessellateArcXY(pts, {0, 0, 0}, true, 2, 1, 0, -10 * kPi + kPi / 2);
  ASSERT_EQ(pts.size(), 3u);
  EXPECT_TRUE(PointNear(pts[2], {0, 1, 0}, 1e-12));
}

TEST(GeometryTessellate, DegenerateArcs) {
  TPoint3DArray pts{{7, 7, 7}, {8, 8, 8}, {9, 9, 9}};
  // Equal angles: a zero sweep, not a full circle; 4 segments of one point.
  TessellateArcXY(pts, {1, 1, 0}, true, 0, 2, 0.5, 0.5);
  ASSERT_EQ(pts.size(), 5u);
  for (const TPoint3D& p : pts) EXPECT_TRUE(PointNear(p, {1 + 2 * std::cos(0.5), 1 + 2 * std::sin(0.5), 0}, kTol));

  TessellateArcXY(pts, {1, 2, 3}, true, 10, 1e-13, 0, 1);
  ASSERT_EQ(pts.size(), 1u);
  EXPECT_EQ(pts[0], (TPoint3D{1, 2, 3}));

  // A negative radius is used by its magnitude.
  TessellateArcXY(pts, {0, 0, 0}, true, 2, -2, 0, kPi);
  ASSERT_EQ(pts.size(), 3u);
  EXPECT_TRUE(PointNear(pts[1], {0, 2, 0}, kTol));
}

TEST(GeometryTessellate, HugeAndNonFiniteAnglesTerminate) {
  TPoint3DArray pts;
  // A sweep of 1e300 turns would keep a turn-by-turn loop going forever.
  TessellateArcXY(pts, {0, 0, 0}, true, 8, 1, 0, -1e300);
  ASSERT_EQ(pts.size(), 9u);
  ExpectOnCircleXY(pts, {0, 0, 0}, 1);
  TessellateArcXY(pts, {0, 0, 0}, false, 8, 1, -1e300, 1e300);
  ASSERT_EQ(pts.size(), 9u);
  // At 1e18 adding 2pi no longer changes a double.
  TessellateArcXY(pts, {0, 0, 0}, true, 8, 1, 1e18, 1e18 - 256);
  ASSERT_EQ(pts.size(), 9u);

  TessellateArcXY(pts, {4, 5, 6}, true, 8, 1, 0, std::numeric_limits<double>::infinity());
  ASSERT_EQ(pts.size(), 1u);
  EXPECT_EQ(pts[0], (TPoint3D{4, 5, 6}));
  TessellateArcXY(pts, {4, 5, 6}, true, 8, std::numeric_limits<double>::quiet_NaN(), 0, 1);
  ASSERT_EQ(pts.size(), 1u);
}

TEST(GeometryTessellate, ArcInTheOcsOfANormal) {
  TPoint3DArray xy, ocs;
  TessellateArcXY(xy, {1, 2, 3}, true, 6, 2, 0.25, 2.0);
  TessellateArc(ocs, {1, 2, 3}, true, {0, 0, 1}, 6, 2, 0.25, 2.0);
  EXPECT_EQ(ocs, xy);

  // Normal -Z: AX = (-1,0,0), AY = (0,1,0): angles 0, pi/2, pi give
  // C + r*AX, C + r*AY, C - r*AX.
  TessellateArc(ocs, {1, 2, 3}, true, {0, 0, -1}, 2, 2, 0, kPi);
  ASSERT_EQ(ocs.size(), 3u);
  EXPECT_TRUE(PointNear(ocs[0], {-1, 2, 3}, kTol));
  EXPECT_TRUE(PointNear(ocs[1], {1, 4, 3}, kTol));
  EXPECT_TRUE(PointNear(ocs[2], {3, 2, 3}, kTol));

  // Normal +X: AX = (0,1,0), AY = (0,0,1); the arc stands in the YZ plane.
  TessellateArc(ocs, {0, 0, 0}, true, {1, 0, 0}, 2, 1, 0, kPi / 2);
  ASSERT_EQ(ocs.size(), 3u);
  EXPECT_TRUE(PointNear(ocs[0], {0, 1, 0}, kTol));
  EXPECT_TRUE(PointNear(ocs[2], {0, 0, 1}, kTol));

  // A skew normal: every point at distance r from the centre, in the plane.
  const TPoint3D n = VectorNormalize({1, -2, 2});
  TessellateArc(ocs, {5, 5, 5}, false, n, 0, 3, 1.0, 4.0);
  for (const TPoint3D& p : ocs) {
    EXPECT_NEAR(Distance3D(p, {5, 5, 5}), 3, 1e-12);
    EXPECT_NEAR(DotProduct(PointSub(p, {5, 5, 5}), n), 0, 1e-12);
  }

  TessellateArc(ocs, {5, 5, 5}, true, n, 4, 0, 0, 1);
  ASSERT_EQ(ocs.size(), 1u);
}

TEST(GeometryTessellate, BulgeSegments) {
  TPoint3DArray pts;
  TessellateBulgeSegment(pts, {0, 0, 1}, {2, 0, 1}, 16, 5e-10);
  EXPECT_EQ(pts, (TPoint3DArray{{0, 0, 1}, {2, 0, 1}}));

  // Bulge 1 runs from angle pi through 3pi/2 to 2pi about (1,0).
  TessellateBulgeSegment(pts, {0, 0, 0}, {2, 0, 0}, 2, 1);
  ASSERT_EQ(pts.size(), 3u);
  EXPECT_TRUE(PointNear(pts[0], {0, 0, 0}, kTol));
  EXPECT_TRUE(PointNear(pts[1], {1, -1, 0}, kTol));
  EXPECT_TRUE(PointNear(pts[2], {2, 0, 0}, kTol));

  // Bulge -1 runs clockwise from pi through pi/2 to 0.
  TessellateBulgeSegment(pts, {0, 0, 0}, {2, 0, 0}, 2, -1);
  ASSERT_EQ(pts.size(), 3u);
  EXPECT_TRUE(PointNear(pts[1], {1, 1, 0}, kTol));
  EXPECT_TRUE(PointNear(pts[2], {2, 0, 0}, kTol));

  // Automatic segments follow the arc rule (r = 1, sweep pi:
  // ceil(157.08) = 158); the arc lies at its ends' Z.
  TessellateBulgeSegment(pts, {0, 0, 2}, {2, 0, 2}, 0, 1);
  ASSERT_EQ(pts.size(), 159u);
  ExpectOnCircleXY(pts, {1, 0, 2}, 1);
  // Ends at different heights: the arc lies at the mean Z, with the radius
  // of the 3-D chord (sqrt 2): ceil(sqrt 2 * pi / 0.02) = 223 segments.
  TessellateBulgeSegment(pts, {0, 0, 2}, {2, 0, 4}, 0, 1);
  ASSERT_EQ(pts.size(), 224u);
  ExpectOnCircleXY(pts, {1, 0, 3}, std::sqrt(2.0));

  TessellateBulgeSegment(pts, {3, 3, 3}, {3, 3, 3}, 4, 1);
  EXPECT_EQ(pts, (TPoint3DArray{{3, 3, 3}}));
}

// ---------------------------------------------------------------------------
// Ellipse tessellation
// ---------------------------------------------------------------------------

TEST(GeometryTessellate, EllipseSegmentsPerTurn) {
  TPoint3DArray pts;
  // Half a turn of the default 72 per turn: 36 segments.
  TessellateEllipseArc(pts, {0, 0, 5}, 0, 2, 1, 0, 0, kPi);
  ASSERT_EQ(pts.size(), 37u);
  EXPECT_TRUE(PointNear(pts[0], {2, 0, 5}, kTol));
  EXPECT_TRUE(PointNear(pts[18], {0, 1, 5}, kTol));
  EXPECT_TRUE(PointNear(pts[36], {-2, 0, 5}, kTol));

  TessellateEllipse(pts, {0, 0, 0}, -1, 2, 1, 0);
  ASSERT_EQ(pts.size(), 73u);
  EXPECT_TRUE(PointNear(pts.front(), pts.back(), 1e-12));

  // Equal parameters mean a full turn; a sweep beyond 2pi is cut to 2pi.
  TessellateEllipseArc(pts, {0, 0, 0}, 10, 2, 1, 0, 1, 1);
  ASSERT_EQ(pts.size(), 11u);
  TessellateEllipseArc(pts, {0, 0, 0}, 10, 2, 1, 0, 0, 3 * kPi);
  ASSERT_EQ(pts.size(), 11u);
  EXPECT_TRUE(PointNear(pts.back(), {2, 0, 0}, 1e-12));
}

TEST(GeometryTessellate, EllipseSegmentRoundingIsTiesToEven) {
  TPoint3DArray pts;
  // 5 per turn over half a turn: 2.5 -> 2 (not 3); 7 -> 3.5 -> 4.
  TessellateEllipseArc(pts, {0, 0, 0}, 5, 2, 1, 0, 0, kPi);
  EXPECT_EQ(pts.size(), 3u);
  TessellateEllipseArc(pts, {0, 0, 0}, 7, 2, 1, 0, 0, kPi);
  EXPECT_EQ(pts.size(), 5u);
  // 1 per turn over half a turn: 0.5 -> 0, raised to the minimum of 2.
  TessellateEllipseArc(pts, {0, 0, 0}, 1, 2, 1, 0, 0, kPi);
  EXPECT_EQ(pts.size(), 3u);
}

TEST(GeometryTessellate, EllipseRotationAndWrappedParameters) {
  TPoint3DArray pts;
  // Rotated 90 degrees: t = 0 lies on the rotated major axis, (C.x, C.y + RX).
  TessellateEllipseArc(pts, {10, 20, 0}, 4, 3, 1, 90, 0, 2 * kPi);
  ASSERT_EQ(pts.size(), 5u);
  EXPECT_TRUE(PointNear(pts[0], {10, 23, 0}, 1e-12));
  EXPECT_TRUE(PointNear(pts[1], {9, 20, 0}, 1e-12));  // t = pi/2: minor axis turned to -X

  // End below start: the sweep 3pi/2 -> pi/2 wraps to pi (36 segments).
  TessellateEllipseArc(pts, {0, 0, 0}, 72, 2, 1, 0, 3 * kPi / 2, kPi / 2);
  ASSERT_EQ(pts.size(), 37u);
  EXPECT_TRUE(PointNear(pts.front(), {0, -1, 0}, 1e-12));
  EXPECT_TRUE(PointNear(pts.back(), {0, 1, 0}, 1e-12));
  EXPECT_TRUE(PointNear(pts[18], {2, 0, 0}, 1e-12));

  // Eccentric anomaly, not polar angle: t = pi/4 is (RX cos t, RY sin t).
  TessellateEllipseArc(pts, {0, 0, 0}, 8, 4, 1, 0, 0, 2 * kPi);
  EXPECT_TRUE(PointNear(pts[1], {4 * std::cos(kPi / 4), std::sin(kPi / 4), 0}, 1e-12));

  // A parameter gap of 1e300 must not loop forever.
  TessellateEllipseArc(pts, {0, 0, 0}, 8, 4, 1, 0, 1e300, 0);
  EXPECT_GE(pts.size(), 3u);
  EXPECT_LE(pts.size(), 9u);
  TessellateEllipseArc(pts, {1, 2, 3}, 8, 4, 1, 0, 0, std::numeric_limits<double>::infinity());
  EXPECT_EQ(pts, (TPoint3DArray{{1, 2, 3}}));
}

// ---------------------------------------------------------------------------
// Align transform
// ---------------------------------------------------------------------------

struct AlignCase {
  const char* name;
  bool rotate, scale;
  TPoint3D src2, dst2;
  double angle, factor;
};

// Src1 = (0,0,0) and Dst1 = (10,5,1) throughout, so Delta = (10,5,1).
const AlignCase kAlignCases[] = {
    // Source direction (1,0), destination direction (0,2): a quarter turn,
    // twice as long.
    {"rotate and scale", true, true, {1, 0, 0}, {10, 7, 0}, kPi / 2, 2},
    {"rotate only", true, false, {1, 0, 0}, {10, 7, 0}, kPi / 2, 1},
    {"scale without rotate keeps factor 1", false, true, {1, 0, 0}, {10, 7, 0}, 0, 1},
    {"neither", false, false, {1, 0, 0}, {10, 7, 0}, 0, 1},
    // Destination direction (-1,-1): atan2(-1,-1) - atan2(0,1) = -3pi/4,
    // length sqrt 2 over 1.
    {"negative angle", true, true, {1, 0, 0}, {9, 4, 0}, -3 * kPi / 4, std::sqrt(2.0)},
    {"degenerate source pair keeps factor 1", true, true, {0, 0, 5}, {12, 5, 0}, 0, 1},
};

TEST(GeometryAlign, AlignTransformTable) {
  for (const AlignCase& c : kAlignCases) {
    TPoint3D delta{9, 9, 9};
    double angle = 9, factor = 9;
    AlignTransform({0, 0, 0}, {10, 5, 1}, c.src2, c.dst2, c.rotate, c.scale, delta, angle, factor);
    EXPECT_EQ(delta, (TPoint3D{10, 5, 1})) << c.name;
    EXPECT_NEAR(angle, c.angle, kTol) << c.name;
    EXPECT_NEAR(factor, c.factor, kTol) << c.name;
  }
}

// ---------------------------------------------------------------------------
// Declarations other modules rely on
// ---------------------------------------------------------------------------

// Face record: four 32-bit indices, four one-byte flags, a 32-bit colour.
static_assert(sizeof(TPolyfaceFaceRec) == 24);
// Camera: 35 eight-byte slots (the mode padded to eight bytes).
static_assert(sizeof(TCADCamera) == 280);
static_assert(sizeof(TPoint) == 8);
static_assert(sizeof(TPointStyle) == 4);
// 44 drawing tools in their fixed order.
static_assert(dtNone == 0 && dtTSLine == 18 && dt3DPolyline == 23 && dtDimJogged == 33 && dtPickPoint == 43);

}  // namespace
