// Snap geometry and curve solving, and the deferred perpendicular and tangent
// snaps: hand-worked cases of the sweep test, the arcs of entities, the 2-D
// helpers, the ellipse and spline solvers, and the deferred records.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>

#include "canvas/DeferredSnap.h"
#include "canvas/SnapGeometry.h"
#include "entities/CADArc.h"
#include "entities/CADCircle.h"
#include "entities/CADEllipse.h"
#include "entities/CADLine.h"
#include "entities/CADPolyline.h"
#include "entities/CADSpline.h"
#include "entities/CADXLine.h"

namespace {

constexpr double kPi = std::numbers::pi;

void ExpectNear(const TPoint3D& A, const TPoint3D& B, double Tol = 1e-9) {
  EXPECT_NEAR(A.X, B.X, Tol);
  EXPECT_NEAR(A.Y, B.Y, Tol);
}

std::unique_ptr<TCADArc> MakeArc(const TPoint3D& A, const TPoint3D& M, const TPoint3D& B) {
  auto arc = std::make_unique<TCADArc>(nullptr);
  arc->AddPoint(A);
  arc->AddPoint(M);
  arc->AddPoint(B);
  arc->UpdateBounds();
  return arc;
}

TEST(SnapGeometry, AngleWithinSweep) {
  EXPECT_TRUE(AngleWithinSweep(3.0, 0.0, 2 * kPi - 1e-13));  // a full turn takes every angle
  EXPECT_TRUE(AngleWithinSweep(-5e-10, 0.0, 1.0));           // a hair before the start
  EXPECT_TRUE(AngleWithinSweep(1.0 + 5e-10, 0.0, 1.0));      // a hair past the end
  EXPECT_FALSE(AngleWithinSweep(1.0 + 1e-7, 0.0, 1.0));
  EXPECT_TRUE(AngleWithinSweep(-3 * kPi / 2, 0.0, kPi));     // angles wrap
  EXPECT_FALSE(AngleWithinSweep(-kPi / 2, 0.0, kPi));
}

TEST(SnapGeometry, DistancesToSegmentsAndArcs) {
  double t = 0;
  EXPECT_DOUBLE_EQ(DistanceToSegment({12, 0, 0}, {0, 0, 0}, {10, 0, 0}, t), 2.0);
  EXPECT_DOUBLE_EQ(t, 1.2);  // unclamped
  EXPECT_DOUBLE_EQ(DistanceToSegment({3, 4, 0}, {0, 0, 0}, {0, 0, 0}, t), 5.0);
  EXPECT_EQ(t, 0.0);
  // A quarter arc of radius 10 from 0 to 90 degrees.
  EXPECT_DOUBLE_EQ(DistanceToArc({0, 12, 0}, {0, 0, 0}, 10, 0, kPi / 2), 2.0);
  EXPECT_NEAR(DistanceToArc({0, -10, 0}, {0, 0, 0}, 10, 0, kPi / 2), std::hypot(10, 10), 1e-12);
}

TEST(SnapGeometry, ArcOfThreeVerticesFollowsItsMiddleVertex) {
  TPoint3D c;
  double r = 0, start = 0, sweep = 0;
  // Counter-clockwise through the top.
  auto upper = MakeArc({1, 0, 0}, {0, 1, 0}, {-1, 0, 0});
  ASSERT_TRUE(ArcEntityGeometry(upper.get(), c, r, start, sweep));
  EXPECT_NEAR(r, 1, 1e-12);
  EXPECT_NEAR(start, 0, 1e-12);
  EXPECT_NEAR(sweep, kPi, 1e-12);
  // The middle vertex on the clockwise side: start at V2, the complementary sweep.
  auto lower = MakeArc({1, 0, 0}, {0, -1, 0}, {-1, 0, 0});
  ASSERT_TRUE(ArcEntityGeometry(lower.get(), c, r, start, sweep));
  EXPECT_NEAR(start, kPi, 1e-12);
  EXPECT_NEAR(sweep, kPi, 1e-12);
  // Collinear vertices are no arc.
  auto flat = MakeArc({0, 0, 0}, {1, 0, 0}, {2, 0, 0});
  EXPECT_FALSE(ArcEntityGeometry(flat.get(), c, r, start, sweep));
  TCADCircle circle(nullptr, {5, 5, 1}, 2);
  ASSERT_TRUE(CircleOrArcGeometry(&circle, c, r, start, sweep));
  EXPECT_EQ(c, (TPoint3D{5, 5, 1}));
  EXPECT_NEAR(sweep, 2 * kPi, 1e-15);
  TCADLine line(nullptr, {0, 0, 0}, {1, 1, 0});
  EXPECT_FALSE(CircleOrArcGeometry(&line, c, r, start, sweep));
}

TEST(SnapGeometry, PolylineSegmentsAsArcs) {
  TCADPolyline pl(nullptr);
  pl.AddVertex({0, 0, 0});
  pl.AddVertex({2, 0, 0});
  pl.AddVertex({4, 0, 0});
  pl.SetBulge(0, 1.0);     // a half circle counter-clockwise below the chord
  pl.SetBulge(1, 1e-13);   // straight
  TPoint3D c;
  double r = 0, start = 0, sweep = 0;
  ASSERT_TRUE(ObjectSegmentGeometry(&pl, 0, c, r, start, sweep));
  ExpectNear(c, {1, 0, 0});
  EXPECT_NEAR(r, 1, 1e-12);
  EXPECT_NEAR(sweep, kPi, 1e-12);
  EXPECT_TRUE(AngleWithinSweep(-kPi / 2, start, sweep));  // through (1, -1)
  EXPECT_FALSE(ObjectSegmentGeometry(&pl, 1, c, r, start, sweep));
  pl.SetBulge(0, -1.0);  // clockwise: the same circle above the chord
  ASSERT_TRUE(ObjectSegmentGeometry(&pl, 0, c, r, start, sweep));
  EXPECT_TRUE(AngleWithinSweep(kPi / 2, start, sweep));
  EXPECT_FALSE(ObjectSegmentGeometry(&pl, 3, c, r, start, sweep));
  pl.SplineFlag = true;  // curve-fitted: no arc segments
  EXPECT_FALSE(ObjectSegmentGeometry(&pl, 0, c, r, start, sweep));
}

TEST(SnapGeometry, TwoDimensionalHelpers) {
  TPoint3D p;
  EXPECT_TRUE(IntersectSegments2D({0, 0, 5}, {10, 10, 5}, {0, 10, 0}, {10, 0, 0}, p));
  EXPECT_EQ(p, (TPoint3D{5, 5, 0}));
  EXPECT_FALSE(IntersectSegments2D({0, 0, 0}, {4, 4, 0}, {0, 10, 0}, {10, 0, 0}, p));  // beyond the first
  EXPECT_FALSE(IntersectSegments2D({0, 0, 0}, {10, 0, 0}, {0, 1, 0}, {10, 1, 0}, p));  // parallel
  std::array<TPoint3D, 2> pts{};
  int n = 0;
  IntersectSegmentCircle2D({-10, 0, 0}, {10, 0, 0}, {0, 0, 0}, pts, n, 5);
  ASSERT_EQ(n, 2);
  ExpectNear(pts[0], {-5, 0, 0});
  ExpectNear(pts[1], {5, 0, 0});
  IntersectSegmentCircle2D({0, 0, 0}, {10, 0, 0}, {0, 0, 0}, pts, n, 5);
  EXPECT_EQ(n, 1);  // only parameters 0..1
  IntersectCircles2D({0, 0, 0}, {8, 0, 0}, pts, n, 5, 5);
  ASSERT_EQ(n, 2);
  EXPECT_NEAR(pts[0].X, 4, 1e-12);
  EXPECT_NEAR(std::fabs(pts[0].Y), 3, 1e-12);
  IntersectCircles2D({0, 0, 0}, {0, 0, 0}, pts, n, 5, 5);
  EXPECT_EQ(n, 0);
  TangentPoints2D({10, 0, 0}, {0, 0, 0}, pts, n, 5);
  ASSERT_EQ(n, 2);
  EXPECT_NEAR(pts[0].X, 2.5, 1e-12);
  TangentPoints2D({1, 0, 0}, {0, 0, 0}, pts, n, 5);
  EXPECT_EQ(n, 0);  // inside
  NearestPointOnSegment2D(p, {5, 7, 0}, {0, 0, 3}, {10, 0, 3});
  EXPECT_EQ(p, (TPoint3D{5, 0, 0}));
  NearestPointOnSegment2D(p, {5, 7, 0}, {1, 1, 3}, {1, 1, 3});
  EXPECT_EQ(p, (TPoint3D{1, 1, 3}));
}

// An ellipse of semi-axes 2 and 1 about the origin, a full turn.
TCurveSampler Ellipse21(double T0 = 0, double T1 = 2 * kPi, double RotationDeg = 0) {
  TCurveSampler s;
  InitEllipseSampler(s, {0, 0, 0}, 2, 1, RotationDeg, T0, T1);
  return s;
}

TEST(SnapGeometry, EllipseFeetTangentsAndCrossings) {
  TPoint3D p;
  // The foot from (0, 3) nearest the cursor: the top of the ellipse.
  ASSERT_TRUE(PerpTangentOnSampler(Ellipse21(), {0, 3, 0}, {0.1, 1.1, 0}, false, p));
  ExpectNear(p, {0, 1, 0});
  // Tangent points from (4, 0) satisfy x = 1: (1, +-sqrt(3)/2).
  ASSERT_TRUE(PerpTangentOnSampler(Ellipse21(), {4, 0, 0}, {1, 0.9, 0}, true, p));
  ExpectNear(p, {1, std::sqrt(3.0) / 2});
  // Rotated by 90 degrees the same tangent from (0, 4) touches at y = 1.
  ASSERT_TRUE(PerpTangentOnSampler(Ellipse21(0, 2 * kPi, 90), {0, 4, 0}, {-0.9, 1, 0}, true, p));
  ExpectNear(p, {-std::sqrt(3.0) / 2, 1});
  // No perpendicular from the centre of a circular ellipse.
  TCurveSampler round;
  InitEllipseSampler(round, {0, 0, 0}, 3, 3, 0, 0, 2 * kPi);
  EXPECT_FALSE(PerpTangentOnSampler(round, {0, 0, 0}, {3, 0, 0}, false, p));
  // The line y = 0.5 crosses at x = +-sqrt(3).
  TPoint3DArray hits;
  int n = 0;
  IntersectLineWithSampler(Ellipse21(), {-5, 0.5, 0}, {5, 0.5, 0}, hits, n);
  ASSERT_EQ(n, 2);
  EXPECT_NEAR(std::fabs(hits[0].X), std::sqrt(3.0), 1e-9);
  // On the upper half arc only the crossings there count.
  hits.clear();
  IntersectLineWithSampler(Ellipse21(0, kPi), {0, -5, 0}, {0, 5, 0}, hits, n);
  ASSERT_EQ(n, 1);
  ExpectNear(hits[0], {0, 1, 0});
}

// A spline stand-in: the parabola y = x^2 for x in [-2, 2], sampled every
// quarter.
TCurveSampler Parabola() {
  TCurveSampler s;
  s.Kind = 1;
  s.T0 = -2;
  s.T1 = 2;
  s.PointAt = [](double T) { return TPoint3D{T, T * T, 0}; };
  s.SampleParam = [](int I) { return -2.0 + 0.25 * I; };
  for (int i = 0; i <= 16; ++i) s.Samples.push_back(s.PointAt(s.SampleParam(i)));
  return s;
}

TEST(SnapGeometry, SplineSolvingOnItsSamples) {
  TPoint3DArray hits;
  int n = 0;
  IntersectLineWithSampler(Parabola(), {-3, 1.3, 0}, {3, 1.3, 0}, hits, n);
  ASSERT_EQ(n, 2);
  EXPECT_NEAR(std::fabs(hits[0].X), std::sqrt(1.3), 1e-9);
  TPoint3D p;
  // Tangents from (0, -1) touch at (+-1, 1).
  ASSERT_TRUE(PerpTangentOnSampler(Parabola(), {0, -1, 0}, {0.9, 1, 0}, true, p));
  ExpectNear(p, {1, 1, 0});
  // A perpendicular from a point of the curve has no other foot: the point
  // itself is never the answer.
  EXPECT_FALSE(PerpTangentOnSampler(Parabola(), {0.5, 0.25, 0}, {0.6, 0.3, 0}, false, p));
  // The foot from (0, 2) nearest the cursor lies at x = sqrt(1.5).
  ASSERT_TRUE(PerpTangentOnSampler(Parabola(), {0, 2, 0}, {1.2, 1.5, 0}, false, p));
  EXPECT_NEAR(p.X, std::sqrt(1.5), 1e-9);
}

TEST(SnapGeometry, NearestPointsOnCurves) {
  TPoint3D p;
  // Outside the ellipse on its major axis: the axis end; on the curve: the
  // cursor itself.
  ASSERT_TRUE(NearestOnSampler(Ellipse21(), {3, 0, 0}, p));
  ExpectNear(p, {2, 0, 0});
  const TPoint3D on{2 * std::cos(0.7), std::sin(0.7), 0};
  ASSERT_TRUE(NearestOnSampler(Ellipse21(), on, p));
  ExpectNear(p, on);
  // Beyond an open curve's end along its tangent, where no near foot lies:
  // the end (the only foot in range, near x = -0.23, is far).
  ASSERT_TRUE(NearestOnSampler(Parabola(), {2.5, 6, 0}, p));
  ExpectNear(p, {2, 4, 0});
  ASSERT_TRUE(NearestOnSampler(Parabola(), {0.5, 0.25, 0}, p));
  ExpectNear(p, {0.5, 0.25, 0});
}

TEST(SnapGeometry, EllipsesAndSplinesFillTheirSamplers) {
  TCADEllipse arc(nullptr, {1, 2, 3}, 4, 2, 30);
  arc.SetArcAngles(0.5, 2.0);
  TCurveSampler s;
  ASSERT_TRUE(InitCurveSampler(&arc, s));
  EXPECT_EQ(s.Kind, 0);
  EXPECT_EQ(s.T0, 0.5);
  EXPECT_EQ(s.T1, 2.0);
  TPoint3D p, t;
  CurvePointAndTangent(s, p, t, 1.2);
  ExpectNear(p, arc.PointAtParam(1.2), 1e-12);
  EXPECT_EQ(p.Z, 3);
  TCADEllipse flat(nullptr, {0, 0, 0}, 4, 0, 0);
  EXPECT_FALSE(InitCurveSampler(&flat, s));
  // A circular ellipse seen from its centre has no perpendicular.
  TCADEllipse round(nullptr, {0, 0, 0}, 3, 3, 0);
  EXPECT_FALSE(PerpTangentOnCurve(&round, {0, 0, 0}, {3, 0, 0}, false, p));

  TCADSpline spline(nullptr);
  for (TPoint3D q : {TPoint3D{0, 0, 0}, {2, 3, 0}, {5, 1, 0}, {7, 4, 0}}) spline.AddPoint(q);
  ASSERT_TRUE(InitCurveSampler(&spline, s));
  EXPECT_EQ(s.Kind, 1);
  EXPECT_EQ(s.T0, 0);
  EXPECT_EQ(s.T1, 3);  // three spans through four fit points
  TPoint3DArray cache;
  spline.GetTessellation(cache);
  ASSERT_EQ(s.Samples.size(), cache.size());
  for (std::size_t i = 0; i < cache.size(); i += 7) ExpectNear(s.PointAt(s.SampleParam(static_cast<int>(i))), cache[i], 1e-12);
  // The foot from a point of the curve is never that point.
  const TPoint3D onCurve = spline.PointAt(1.5);
  EXPECT_FALSE(PerpTangentOnCurve(&spline, onCurve, onCurve, false, p) && Distance2D(p, onCurve) < 1e-9);
  // The crossing with a line lies on the curve.
  TPoint3DArray hits;
  int n = 0;
  IntersectLineWithCurve(&spline, {3.5, -10, 0}, {3.5, 10, 0}, hits, n);
  ASSERT_EQ(n, 1);
  EXPECT_NEAR(hits[0].X, 3.5, 1e-9);
  TCADSpline single(nullptr);
  single.AddPoint({1, 1, 0});
  EXPECT_FALSE(InitCurveSampler(&single, s));
}

TEST(SnapGeometry, EntitiesWithoutASamplerHaveNoCurveSolving) {
  TCADLine line(nullptr, {0, 0, 0}, {1, 0, 0});
  TCurveSampler s;
  EXPECT_FALSE(InitCurveSampler(&line, s));
  TPoint3D p;
  EXPECT_FALSE(PerpTangentOnCurve(&line, {0, 1, 0}, {0, 0, 0}, false, p));
  EXPECT_EQ(p, (TPoint3D{0, 0, 0}));
}

// --- Deferred snaps --------------------------------------------------------------------------

TDeferredSnap Pick(TDrawObject* E, TOsnapTypes Types, const TPoint3D& Cursor) {
  TDrawObjectList list{false};
  list.Add(E);
  TDeferredSnap rec;
  TPoint3D near;
  EXPECT_TRUE(FindDeferredSnap(Cursor, Types, &list, nullptr, rec, near, 2.0));
  return rec;
}

const TOsnapTypes kPerTan{ostPerpendicular, ostTangent};

TEST(DeferredSnap, AConstructionLineIsPickedAsItsInfiniteLine) {
  // y = 2 x through (0, 0), picked at (10, 20.5), far from its points.
  TCADXLine xl(nullptr, {0, 0, 0}, {1, 2, 0});
  xl.IsRay = true;
  const TDeferredSnap rec = Pick(&xl, kPerTan, {10, 20.5, 0});
  EXPECT_EQ(rec.Kind, ostPerpendicular);  // a straight curve takes no tangent
  EXPECT_FALSE(rec.IsArc);
  TPoint3D p;
  ASSERT_TRUE(ResolveDeferredSnap(rec, {-10, 5, 0}, p));
  ExpectNear(p, {0, 0, 0});  // the foot of (-10, 5) on y = 2x, at the ray's start
  ASSERT_TRUE(ResolveDeferredSnap(rec, {20, 0, 0}, p));
  ExpectNear(p, {4, 8, 0});
}

TEST(DeferredSnap, KindsOfTheRecordedCurves) {
  TCADLine line(nullptr, {0, 0, 0}, {10, 0, 0});
  TCADCircle circle(nullptr, {0, 20, 0}, 5);
  EXPECT_EQ(Pick(&line, kPerTan, {5, 1, 0}).Kind, ostPerpendicular);
  const TDeferredSnap c = Pick(&circle, kPerTan, {5, 21, 0});
  EXPECT_EQ(c.Kind, ostTangent);
  EXPECT_TRUE(c.IsArc);
  EXPECT_EQ(Pick(&circle, TOsnapTypes{ostPerpendicular}, {5, 21, 0}).Kind, ostPerpendicular);
  // A segment offers no tangent; nothing within the tolerance is no record.
  TDrawObjectList list{false};
  list.Add(&line);
  TDeferredSnap rec;
  TPoint3D near;
  EXPECT_FALSE(FindDeferredSnap({5, 1, 0}, TOsnapTypes{ostTangent}, &list, nullptr, rec, near, 2.0));
  EXPECT_FALSE(FindDeferredSnap({5, 9, 0}, kPerTan, &list, nullptr, rec, near, 2.0));
  EXPECT_FALSE(FindDeferredSnap({5, 1, 0}, kPerTan, &list, &line, rec, near, 2.0));  // excluded
  ASSERT_TRUE(FindDeferredSnap({5, 1, 0}, kPerTan, &list, nullptr, rec, near, 2.0));
  EXPECT_EQ(near, (TPoint3D{5, 0, 0}));
}

TEST(DeferredSnap, ResolvingFromTheNextPoint) {
  TCADLine line(nullptr, {0, 0, 0}, {10, 0, 0});
  TPoint3D p;
  // Beyond the line's end: a foot on its extension.
  ASSERT_TRUE(ResolveDeferredSnap(Pick(&line, kPerTan, {9, 1, 0}), {15, 7, 0}, p));
  EXPECT_EQ(p, (TPoint3D{15, 0, 0}));
  TCADCircle circle(nullptr, {0, 0, 0}, 5);
  ASSERT_TRUE(ResolveDeferredSnap(Pick(&circle, kPerTan, {3, 4.1, 0}), {10, 0, 0}, p));
  ExpectNear(p, {2.5, std::sqrt(18.75)});  // the tangent point on the picked side
  ASSERT_TRUE(ResolveDeferredSnap(Pick(&circle, TOsnapTypes{ostPerpendicular}, {-5.1, 0, 0}), {10, 0, 0}, p));
  ExpectNear(p, {-5, 0, 0});  // along the line through the centre, nearer the pick
  EXPECT_FALSE(ResolveDeferredSnap(Pick(&circle, kPerTan, {3, 4.1, 0}), {1, 1, 0}, p));  // inside
  // A tangent on an arc whose tangent points both fall off its sweep.
  auto arc = MakeArc({5, 0, 0}, {3.5355, 3.5355, 0}, {0, 5, 0});
  EXPECT_FALSE(ResolveDeferredSnap(Pick(arc.get(), kPerTan, {3.6, 3.6, 0}), {0, -10, 0}, p));
}

TEST(DeferredSnap, PairsOfCurves) {
  TPoint3D p1, p2;
  TCADLine a(nullptr, {0, 0, 0}, {10, 0, 0}), b(nullptr, {0, 5, 0}, {10, 5, 0}), c(nullptr, {0, 0, 0}, {10, 10, 0});
  // Two parallel lines: the perpendicular through the first pick point.
  ASSERT_TRUE(ResolveDeferredPair(Pick(&a, kPerTan, {3, 0.5, 0}), Pick(&b, kPerTan, {8, 5.5, 0}), p1, p2));
  EXPECT_EQ(p1, (TPoint3D{3, 0, 0}));
  EXPECT_EQ(p2, (TPoint3D{3, 5, 0}));
  // Two crossing lines: none, and the outputs stay the pick points.
  EXPECT_FALSE(ResolveDeferredPair(Pick(&a, kPerTan, {3, 0.5, 0}), Pick(&c, kPerTan, {8, 8.5, 0}), p1, p2));
  EXPECT_EQ(p1, (TPoint3D{3, 0.5, 0}));
  // Two equal circles side by side, both tangent: the outer tangent nearest the picks.
  TCADCircle left(nullptr, {0, 0, 0}, 1), right(nullptr, {4, 0, 0}, 1);
  ASSERT_TRUE(ResolveDeferredPair(Pick(&left, kPerTan, {0, 1.2, 0}), Pick(&right, kPerTan, {4, 1.2, 0}), p1, p2));
  ExpectNear(p1, {0, 1, 0});
  ExpectNear(p2, {4, 1, 0});
  // Concentric circles have no common tangent.
  TCADCircle inner(nullptr, {0, 0, 0}, 3);
  EXPECT_FALSE(ResolveDeferredPair(Pick(&left, kPerTan, {0, 1.2, 0}), Pick(&inner, kPerTan, {0, 3.2, 0}), p1, p2));
  // A line perpendicular to a segment and tangent to a circle.
  TCADCircle far(nullptr, {5, 10, 0}, 2);
  ASSERT_TRUE(ResolveDeferredPair(Pick(&a, kPerTan, {6, 0.5, 0}), Pick(&far, kPerTan, {7.1, 10, 0}), p1, p2));
  ExpectNear(p2, {7, 10, 0});
  ExpectNear(p1, {7, 0, 0});
  // Both perpendicular on two circles: along the line of centres.
  ASSERT_TRUE(ResolveDeferredPair(Pick(&left, TOsnapTypes{ostPerpendicular}, {1.1, 0, 0}),
                                  Pick(&right, TOsnapTypes{ostPerpendicular}, {2.9, 0, 0}), p1, p2));
  ExpectNear(p1, {1, 0, 0});
  ExpectNear(p2, {3, 0, 0});
  EXPECT_FALSE(ResolveDeferredPair(TDeferredSnap{}, Pick(&a, kPerTan, {3, 0.5, 0}), p1, p2));
}

}  // namespace
