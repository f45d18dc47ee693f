// Spline fit and curve fit of the lightweight polyline: the uniform B-spline,
// the step recovery rule, tangent estimation, biarcs, ApplyCurveFit and
// Decurve.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <numbers>
#include <vector>

#include "PolylineTestSupport.h"
#include "core/GeometryTestSupport.h"
#include "entities/CADPolyline.h"

using velmo::test::PointNear;

namespace {

constexpr double kPi = std::numbers::pi;
// The lowest point of the arc through (0, 0) and (1, 0) that leaves (0, 0)
// at 45 degrees: radius sqrt(2)/2 about (0.5, 0.5), so 0.5 - sqrt(2)/2 deep.
const double kArcDepth = std::sqrt(2.0) / 2.0 - 0.5;

std::unique_ptr<TCADPolyline> Poly(std::initializer_list<TPoint3D> Pts, bool Closed = false) {
  return velmo::test::MakePolyline(Pts, Closed);
}

std::unique_ptr<TCADPolyline> UnitSquare() { return Poly({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, true); }

TPoint3D Mix(std::initializer_list<std::pair<double, TPoint3D>> Terms) {
  TPoint3D r;
  for (const auto& [w, p] : Terms) r = PointAdd(r, VectorScale(p, w));
  return r;
}

// --- Spline fit ------------------------------------------------------------------------------

TEST(CADPolylineFit, SplineFitDegree) {
  struct Case {
    int Count, Type, Degree;
  } cases[] = {{4, 6, 3}, {4, 5, 2}, {3, 6, 2}, {2, 6, 1}, {2, 5, 1}, {10, 0, 3}, {1, 6, 0}};
  for (const Case& c : cases) EXPECT_EQ(SplineFitDegree(c.Count, c.Type), c.Degree) << c.Count << " " << c.Type;
}

TEST(CADPolylineFit, TwoVerticesAreTheStraightSegment) {
  auto p = Poly({{0, 0, 0}, {4, 2, 1}});
  p->SplineFlag = true;
  TPoint3DArray pts;
  p->ComputeSplinePoints(pts);
  EXPECT_EQ(pts, p->Points);
  TPoint3DArray one;
  EvaluateUniformBSpline(one, {{1, 1, 1}}, false, 6, 20);
  EXPECT_TRUE(one.empty());
}

TEST(CADPolylineFit, OpenSplinesAreClampedBezierSpans) {
  const TPoint3D a{0, 0, 0}, b{2, 4, 0}, c{6, 4, 2}, d{8, 0, 0};
  // Three vertices, cubic asked for: degree 2, one span, the quadratic Bezier.
  TPoint3DArray pts;
  EvaluateUniformBSpline(pts, {a, b, c}, false, 6, 20);
  ASSERT_EQ(pts.size(), 21u);
  EXPECT_EQ(pts.front(), a);
  EXPECT_TRUE(PointNear(pts.back(), c, 1e-12));
  EXPECT_TRUE(PointNear(pts[10], Mix({{0.25, a}, {0.5, b}, {0.25, c}}), 1e-12));
  // Four vertices, cubic: one span, the cubic Bezier.
  EvaluateUniformBSpline(pts, {a, b, c, d}, false, 6, 20);
  ASSERT_EQ(pts.size(), 21u);
  EXPECT_TRUE(PointNear(pts.back(), d, 1e-12));
  EXPECT_TRUE(PointNear(pts[10], Mix({{0.125, a}, {0.375, b}, {0.375, c}, {0.125, d}}), 1e-12));
  // Zero steps sample once per span.
  EvaluateUniformBSpline(pts, {a, b, c, d}, false, 6, 0);
  ASSERT_EQ(pts.size(), 2u);
  // Five vertices, quadratic: three spans; knot u = 1 is the midpoint of b, c.
  EvaluateUniformBSpline(pts, {a, b, c, d, {9, 9, 0}}, false, 5, 4);
  ASSERT_EQ(pts.size(), 13u);
  EXPECT_TRUE(PointNear(pts[4], Mix({{0.5, b}, {0.5, c}}), 1e-12));
}

TEST(CADPolylineFit, ClosedCubicSpline) {
  auto p = Poly({{0, 0, 0}, {6, 0, 0}, {6, 6, 0}, {0, 6, 0}}, true);
  p->SplineFlag = true;
  TPoint3DArray pts;
  p->ComputeSplinePoints(pts);
  ASSERT_EQ(pts.size(), 81u);
  EXPECT_TRUE(PointNear(pts.back(), pts.front(), 1e-12));
  // A uniform cubic B-spline passes its knots at (P0 + 4 P1 + P2) / 6.
  const auto& v = p->Points;
  EXPECT_TRUE(PointNear(pts[0], Mix({{1.0 / 6, v[0]}, {4.0 / 6, v[1]}, {1.0 / 6, v[2]}}), 1e-12));
  EXPECT_TRUE(PointNear(pts[20], Mix({{1.0 / 6, v[1]}, {4.0 / 6, v[2]}, {1.0 / 6, v[3]}}), 1e-12));
  TPoint3DArray fit;
  p->GetFitPoints(fit);
  ASSERT_EQ(fit.size(), 80u);
  EXPECT_EQ(fit.front(), pts.front());
  // Measured on the curve: the closed curve is the rounded square.
  EXPECT_GT(p->GetArea(), 0.5 * 36);
  EXPECT_LT(p->GetArea(), 36.0);
  EXPECT_GT(p->GetLength(), 0.0);
  TPoint3DArray t;
  p->GetTessellation(t);
  EXPECT_EQ(t, pts);
}

TEST(CADPolylineFit, SplineStepsFromCounts) {
  struct Case {
    int Fit, Ctrl;
    bool Closed;
    int Type, Default, Steps;
  } cases[] = {
      {21, 4, false, 6, 8, 20},
      {80, 4, true, 6, 8, 20},
      {20, 5, false, 6, 8, 8},  // 19 intervals do not divide into 2 spans
      {13, 5, false, 5, 8, 4},  // quadratic: 3 spans of 4
      {9, 2, false, 6, 8, 8},   // degree 1: the default
      {1, 4, false, 6, 8, 8},   // no interval
      {0, 4, true, 6, 7, 7},
  };
  for (const Case& c : cases)
    EXPECT_EQ(SplineStepsFromCounts(c.Fit, c.Ctrl, c.Closed, c.Type, c.Default), c.Steps) << c.Fit << " " << c.Ctrl;
}

// --- Tangents and biarcs ----------------------------------------------------------------------------

TEST(CADPolylineFit, EstimateFitTangents) {
  std::vector<double> t(3, 99.0);
  EstimateFitTangents({{0, 0, 0}, {1, 1, 0}, {2, 0, 0}}, false, t);
  // At the ends the neighbouring chord is mirrored about the end chord: at
  // the start (1, -1) becomes (-1, 1), and with (1, 1) the mean is straight up.
  EXPECT_NEAR(t[0], kPi / 2, 1e-15);
  EXPECT_NEAR(t[1], 0.0, 1e-15);
  EXPECT_NEAR(t[2], -kPi / 2, 1e-15);
  // The corners of a square get the diagonals.
  std::vector<double> s(4);
  EstimateFitTangents({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, true, s);
  EXPECT_NEAR(s[0], -kPi / 4, 1e-15);
  EXPECT_NEAR(s[1], kPi / 4, 1e-15);
  EXPECT_NEAR(s[2], 3 * kPi / 4, 1e-15);
  EXPECT_NEAR(s[3], -3 * kPi / 4, 1e-15);
  // One chord: its direction at both ends; nothing at all without chords.
  std::vector<double> two(2);
  EstimateFitTangents({{0, 0, 0}, {0, 3, 0}}, false, two);
  EXPECT_NEAR(two[0], kPi / 2, 1e-15);
  EXPECT_NEAR(two[1], kPi / 2, 1e-15);
  std::vector<double> lone(1, 5.0);
  EstimateFitTangents({{1, 1, 0}}, false, lone);
  EXPECT_EQ(lone[0], 5.0);
  // A short result vector only receives what fits.
  std::vector<double> shortList(1);
  EstimateFitTangents({{0, 0, 0}, {1, 1, 0}, {2, 0, 0}}, false, shortList);
  EXPECT_NEAR(shortList[0], kPi / 2, 1e-15);
}

TEST(CADPolylineFit, BiarcBetween) {
  TPoint3D j;
  double b1 = 9, b2 = 9;
  // Tangents symmetric about the chord: one arc, the junction its middle.
  EXPECT_TRUE(BiarcBetween({0, 0, 0}, {1, 0, 0}, kPi / 4, -kPi / 4, j, b1, b2));
  EXPECT_TRUE(PointNear(j, {0.5, kArcDepth, 0}, 1e-15));
  EXPECT_NEAR(b1, -std::tan(kPi / 16), 1e-15);  // a quarter turn clockwise, halved
  EXPECT_NEAR(b2, -std::tan(kPi / 16), 1e-15);
  // Along the chord: straight, the junction at the midpoint.
  EXPECT_FALSE(BiarcBetween({0, 0, 2}, {4, 2, 0}, std::atan2(2, 4), std::atan2(2, 4), j, b1, b2));
  EXPECT_TRUE(PointNear(j, {2, 1, 2}, 1e-15));
  EXPECT_NEAR(b1, 0.0, 1e-15);
  EXPECT_NEAR(b2, 0.0, 1e-15);
  // Coincident ends.
  EXPECT_FALSE(BiarcBetween({1, 1, 0}, {1, 1, 0}, 0.3, 0.7, j, b1, b2));
  EXPECT_EQ(j, (TPoint3D{1, 1, 0}));
  EXPECT_EQ(b1, 0.0);
  // An S curve: tangents on the same side give two arcs of opposite sense,
  // both leaving and arriving along the given directions.
  ASSERT_TRUE(BiarcBetween({0, 0, 0}, {4, 0, 0}, 0.5, 0.5, j, b1, b2));
  EXPECT_LT(b1 * b2, 0.0);
  TPoint3D c;
  double r, a1, a2;
  BulgeToArc({0, 0, 0}, j, b1, c, r, a1, a2);
  // The tangent at the start is perpendicular to the radius there.
  EXPECT_NEAR((0 - c.X) * std::cos(0.5) + (0 - c.Y) * std::sin(0.5), 0.0, 1e-12);
  BulgeToArc(j, {4, 0, 0}, b2, c, r, a1, a2);
  EXPECT_NEAR((4 - c.X) * std::cos(0.5) + (0 - c.Y) * std::sin(0.5), 0.0, 1e-12);
}

// --- Curve fit --------------------------------------------------------------------------------------------

TEST(CADPolylineFit, StraightTwoVertexCurveFitChangesNothing) {
  auto p = Poly({{0, 0, 0}, {5, 0, 0}});
  p->SplineFlag = true;
  p->ApplyCurveFit();
  EXPECT_EQ(p->PointCount(), 2);
  EXPECT_FALSE(p->CurveFit);
  EXPECT_FALSE(p->SplineFlag);
  EXPECT_EQ(p->Bulges, (std::vector<double>{0, 0}));
}

TEST(CADPolylineFit, ClosedSquareCurveFitAndDecurve) {
  auto p = UnitSquare();
  const TPoint3DArray corners = p->Points;
  p->ApplyCurveFit();
  ASSERT_EQ(p->PointCount(), 8);
  EXPECT_TRUE(p->CurveFit);
  for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(p->Points[2 * i], corners[i]);
  // Every side becomes one quarter circle bulging outwards, split at its
  // middle: two arcs of 45 degrees, counter-clockwise like the square.
  EXPECT_TRUE(PointNear(p->Points[1], {0.5, -kArcDepth, 0}, 1e-12));
  EXPECT_TRUE(PointNear(p->Points[3], {1 + kArcDepth, 0.5, 0}, 1e-12));
  EXPECT_TRUE(PointNear(p->Points[5], {0.5, 1 + kArcDepth, 0}, 1e-12));
  EXPECT_TRUE(PointNear(p->Points[7], {-kArcDepth, 0.5, 0}, 1e-12));
  for (double b : p->Bulges) EXPECT_NEAR(b, std::tan(kPi / 16), 1e-12);
  ASSERT_EQ(p->Tangents.size(), 8u);
  for (double t : p->Tangents) EXPECT_TRUE(std::isnan(t));  // the estimates are not stored
  EXPECT_NEAR(p->GetArea(), 1 + 4 * (0.5 * 0.5 * (kPi / 2 - 1)), 1e-12);
  p->Decurve();
  EXPECT_EQ(p->Points, corners);
  EXPECT_EQ(p->Bulges, (std::vector<double>{0, 0, 0, 0}));
  EXPECT_FALSE(p->CurveFit);
  EXPECT_TRUE(p->Closed);
}

TEST(CADPolylineFit, StoredTangentOverridesTheEstimateThere) {
  auto plain = UnitSquare();
  plain->ApplyCurveFit();
  auto p = UnitSquare();
  p->SetTangent(0, 0.0);  // along the bottom side
  p->ApplyCurveFit();
  ASSERT_EQ(p->PointCount(), 8);
  // The sides that do not touch vertex 0 are fitted as before.
  EXPECT_TRUE(PointNear(p->Points[3], plain->Points[3], 1e-15));
  EXPECT_TRUE(PointNear(p->Points[5], plain->Points[5], 1e-15));
  EXPECT_EQ(p->Bulges[2], plain->Bulges[2]);
  EXPECT_EQ(p->Bulges[5], plain->Bulges[5]);
  // The bottom side now leaves along its chord: its first arc is straight.
  EXPECT_NEAR(p->Bulges[0], 0.0, 1e-15);
  EXPECT_FALSE(PointNear(p->Points[1], plain->Points[1], 1e-6));
  EXPECT_FALSE(PointNear(p->Points[7], plain->Points[7], 1e-6));
  EXPECT_EQ(p->Tangents[0], 0.0);  // kept with its vertex
  EXPECT_TRUE(std::isnan(p->Tangents[2]));
}

TEST(CADPolylineFit, WidthsSurviveFitAndDecurve) {
  auto p = Poly({{0, 0, 0}, {1, 1, 0}, {2, 0, 0}});
  p->SetSegmentWidths(0, 1, 3);
  p->SetSegmentWidths(1, 4, 4);
  p->SetSegmentWidths(2, 7, 8);  // the last vertex's own pair
  p->ApplyCurveFit();
  ASSERT_EQ(p->PointCount(), 5);
  EXPECT_EQ(p->StartWidths, (std::vector<double>{1, 2, 4, 4, 7}));
  EXPECT_EQ(p->EndWidths, (std::vector<double>{2, 3, 4, 4, 8}));
  EXPECT_EQ(p->Bulges.back(), 0.0);
  p->Decurve();
  EXPECT_EQ(p->StartWidths, (std::vector<double>{1, 4, 7}));
  EXPECT_EQ(p->EndWidths, (std::vector<double>{3, 4, 8}));
}

TEST(CADPolylineFit, FittingTwiceFitsTheOriginalVertices) {
  auto once = Poly({{0, 0, 0}, {1, 1, 0}, {2, 0, 0}, {3, 2, 0}});
  once->ApplyCurveFit();
  auto twice = Poly({{0, 0, 0}, {1, 1, 0}, {2, 0, 0}, {3, 2, 0}});
  twice->ApplyCurveFit();
  twice->ApplyCurveFit();
  EXPECT_EQ(twice->Points, once->Points);
  EXPECT_EQ(twice->Bulges, once->Bulges);
}

TEST(CADPolylineFit, DecurveWithoutCurveFitStraightensOnly) {
  auto p = Poly({{0, 0, 0}, {1, 1, 0}, {2, 0, 0}});
  p->SetBulge(0, 0.5);
  p->SplineFlag = true;
  p->Decurve();
  EXPECT_EQ(p->PointCount(), 3);
  EXPECT_EQ(p->Bulges, (std::vector<double>{0, 0, 0}));
  EXPECT_FALSE(p->SplineFlag);
}

}  // namespace
