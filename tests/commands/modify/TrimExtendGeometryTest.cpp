// The trim and extend geometry: primitives against hand-worked values,
// carrier intersections, cut parameters and the bracket of a pick on open and
// closed paths, construction lines and rays, projection None's Z test, the
// spline chords refined onto the curve, and the fence crossing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "commands/modify/TrimExtendGeometry.h"
#include "entities/CADArc.h"
#include "entities/CADCircle.h"
#include "entities/CADEllipse.h"
#include "entities/CADLine.h"
#include "entities/CADPolyline.h"
#include "entities/CADSpline.h"
#include "entities/CADXLine.h"

namespace velmo::test {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kTol = 1e-9;

TTEJob JobWithEdges(const std::vector<TDrawObject*>& Edges, bool OpenEdges = false) {
  TTEJob job;
  CollectEdgePrims(Edges, nullptr, job.Frame, OpenEdges, job.Edges);
  return job;
}

TEST(TrimGeometry, WrapAngle) {
  struct TCase {
    double In, Out;
  };
  const TCase cases[] = {{0, 0}, {kPi, kPi}, {-kPi / 2, 3 * kPi / 2}, {5 * kPi, kPi}, {2 * kPi, 0}, {-4 * kPi, 0}};
  for (const TCase& c : cases) EXPECT_NEAR(WrapAngle(c.In), c.Out, 1e-12) << c.In;
}

TEST(TrimGeometry, ArcThroughThreePointsKeepsTheSourceDirection) {
  struct TCase {
    TPoint3D S, M, E;
    bool Reversed;
    double Start, Sweep;
  };
  const TCase cases[] = {
      // Counter-clockwise quarter of the unit circle about (1, 1).
      {{2, 1, 0}, {1 + std::sqrt(0.5), 1 + std::sqrt(0.5), 0}, {1, 2, 0}, false, 0, kPi / 2},
      // The same points clockwise: stored from the end, reversed.
      {{1, 2, 0}, {1 + std::sqrt(0.5), 1 + std::sqrt(0.5), 0}, {2, 1, 0}, true, 0, kPi / 2},
      // Three quarters through the left side.
      {{2, 1, 0}, {0, 1, 0}, {1, 0, 0}, false, 0, 3 * kPi / 2},
  };
  for (const TCase& c : cases) {
    TTEPrim p;
    ASSERT_TRUE(MakeArcPrim3P(c.S, c.M, c.E, p));
    EXPECT_NEAR(p.Center.X, 1, kTol);
    EXPECT_NEAR(p.Center.Y, 1, kTol);
    EXPECT_NEAR(p.Radius, 1, kTol);
    EXPECT_EQ(p.Reversed, c.Reversed);
    EXPECT_NEAR(WrapAngle(p.StartAngle), c.Start, kTol);
    EXPECT_NEAR(p.Sweep, c.Sweep, kTol);
    // Local 0 is the source's start, local 1 its end.
    EXPECT_NEAR(PrimPointAt(p, 0).X, c.S.X, kTol);
    EXPECT_NEAR(PrimPointAt(p, 1).Y, c.E.Y, kTol);
    EXPECT_NEAR(PrimParamOf(p, c.E), 1.0, kTol);
  }
  TTEPrim p;
  EXPECT_FALSE(MakeArcPrim3P({0, 0, 0}, {1, 1, 0}, {2, 2, 0}, p));
}

TEST(TrimGeometry, BulgeArcs) {
  // Bulge 0.5 over the chord (0,0)-(2,0): radius 1.25, centre 0.75 left of
  // the chord for a positive bulge, right of it for a negative one.
  struct TCase {
    double Bulge, CentreY;
    bool Reversed;
  };
  const TCase cases[] = {{0.5, 0.75, false}, {-0.5, -0.75, true}};
  for (const TCase& c : cases) {
    TTEPrim p;
    ASSERT_TRUE(MakeBulgeArcPrim({0, 0, 0}, {2, 0, 0}, c.Bulge, 3, 4, p));
    EXPECT_NEAR(p.Radius, 1.25, kTol);
    EXPECT_NEAR(p.Center.X, 1, kTol);
    EXPECT_NEAR(p.Center.Y, c.CentreY, kTol);
    EXPECT_EQ(p.Reversed, c.Reversed);
    EXPECT_NEAR(p.Sweep, 4 * std::atan(0.5), kTol);
    const TPoint3D mid = PrimPointAt(p, 0.5);
    EXPECT_NEAR(mid.Y, c.CentreY > 0 ? -0.5 : 0.5, kTol);  // the sagitta, away from the centre
    EXPECT_NEAR(PrimPointAt(p, 0).X, 0, kTol);
    EXPECT_NEAR(PrimPointAt(p, 1).X, 2, kTol);
  }
  TTEPrim p;
  EXPECT_FALSE(MakeBulgeArcPrim({1, 1, 0}, {1, 1, 0}, 1, 0, 1, p));
}

TEST(TrimGeometry, ArcParameterSplitsTheGapInHalf) {
  TTEPrim p;
  ASSERT_TRUE(MakeArcPrim3P({1, 0, 0}, {0, 1, 0}, {-1, 0, 0}, p));  // upper half, counter-clockwise
  struct TCase {
    double Angle, T;
  };
  // Beyond the end's half of the gap the parameter turns negative.
  const TCase cases[] = {
      {0, 0}, {kPi / 2, 0.5}, {kPi, 1}, {-kPi / 4, -0.25}, {5 * kPi / 4, 1.25}, {-kPi / 2 + 0.01, -0.5 + 0.01 / kPi}};
  for (const TCase& c : cases)
    EXPECT_NEAR(PrimParamOf(p, {std::cos(c.Angle), std::sin(c.Angle), 0}), c.T, 1e-12) << c.Angle;
}

TEST(TrimGeometry, LineAndCircleCrossings) {
  std::vector<TPoint3D> pts;
  struct TCase {
    TPoint3D A, B;
    int Count;
  };
  const TCase cases[] = {
      {{-5, 0, 0}, {5, 0, 0}, 2},                // through the centre
      {{-5, 1 + 5e-8, 0}, {5, 1 + 5e-8, 0}, 1},  // touching within 1e-7
      {{-5, 1.001, 0}, {5, 1.001, 0}, 0},        // passing by
      {{0, 0, 0}, {0, 0, 0}, 0},                 // no line
  };
  for (const TCase& c : cases) EXPECT_EQ(LineCircleHits(c.A, c.B, {0, 0, 0}, 1, 1e-7, pts), c.Count);
  ASSERT_EQ(LineCircleHits({-5, 0, 0}, {5, 0, 0}, {0, 0, 0}, 1, 1e-7, pts), 2);
  EXPECT_NEAR(pts[0].X, -1, kTol);  // the one before the foot first
  EXPECT_NEAR(pts[1].X, 1, kTol);
  EXPECT_EQ(CircleCircleHits({0, 0, 0}, {0, 0, 0}, 1, 1, pts), 0);
  EXPECT_EQ(CircleCircleHits({0, 0, 0}, {2, 0, 0}, 1, 1, pts), 1);
  ASSERT_EQ(CircleCircleHits({0, 0, 0}, {1, 0, 0}, 1, 1, pts), 2);
  EXPECT_NEAR(pts[0].X, 0.5, kTol);
  EXPECT_NEAR(std::fabs(pts[0].Y), std::sqrt(0.75), kTol);
}

TEST(TrimGeometry, SegmentAndEllipse) {
  TCADEllipse e(nullptr, {0, 0, 0}, 4, 2, 30);
  TTEPath path;
  ASSERT_TRUE(BuildPath(&e, TUcsFrame{}, false, path));
  ASSERT_EQ(path.Kind, 5);
  EXPECT_TRUE(path.Closed);
  // The ellipse's own X axis turned by 30 degrees: its vertex (4, 0) lies
  // at 4 (cos 30, sin 30).
  const TTEPrim seg = MakeSegmentPrim({-10 * std::cos(kPi / 6), -10 * std::sin(kPi / 6), 0},
                                      {10 * std::cos(kPi / 6), 10 * std::sin(kPi / 6), 0}, 0, 1);
  std::vector<TPoint3D> pts;
  ASSERT_EQ(PrimIntersect(seg, path.Prims[0], pts), 2);
  EXPECT_NEAR(std::hypot(pts[0].X, pts[0].Y), 4, kTol);
  EXPECT_NEAR(std::hypot(pts[1].X, pts[1].Y), 4, kTol);
  // An arc with an ellipse has no closed form here: the edge is sampled.
  TTEPrim arc;
  ASSERT_TRUE(MakeArcPrim3P({0, -5, 0}, {5, 0, 0}, {0, 5, 0}, arc));
  EXPECT_EQ(PrimIntersect(arc, path.Prims[0], pts), -1);
  TTEHits hits;
  IntersectPrims(TUcsFrame{}, MakeSegmentPrim({3, -5, 0}, {3, 5, 0}, 0, 1), path.Prims[0], hits);
  EXPECT_EQ(hits.size(), 2u);
}

struct TBracketCase {
  const char* Name;
  std::vector<double> Cuts;
  double X;
  bool Closed;
  bool Result;
  double Lo, Hi;
  bool HasLo, HasHi;
};

TEST(TrimGeometry, BracketCuts) {
  const TBracketCase cases[] = {
      {"open, both sides", {0.3, 0.7, 0.1}, 0.5, false, true, 0.3, 0.7, true, true},
      {"open, one side", {0.7}, 0.5, false, true, 0, 0.7, false, true},
      {"cuts at the ends do not count", {0.0, 1.0}, 0.5, false, false, 0, 1, false, false},
      {"a pick exactly at a cut takes it as Hi", {0.3, 0.5}, 0.5, false, true, 0.3, 0.5, true, true},
      {"closed, one cut never opens", {0.4}, 0.5, true, false, 0, 1, false, false},
      {"closed, duplicate cuts are one", {0.4, 0.4 + 1e-12}, 0.5, true, false, 0, 1, false, false},
      {"closed, wraps before the first cut", {0.25, 0.75}, 0.1, true, true, -0.25, 0.25, true, true},
      {"closed, wraps after the last cut", {0.25, 0.75}, 0.9, true, true, 0.75, 1.25, true, true},
      {"closed, between", {0.25, 0.75, 1.5}, 0.6, true, true, 0.5, 0.75, true, true},
  };
  for (const TBracketCase& c : cases) {
    TTEPath path;
    path.Kind = 1;
    path.Closed = c.Closed;
    path.ParamEnd = 1;
    double lo = 0, hi = 0;
    bool hasLo = false, hasHi = false;
    EXPECT_EQ(BracketCuts(path, c.Cuts, c.X, lo, hi, hasLo, hasHi), c.Result) << c.Name;
    EXPECT_NEAR(lo, c.Lo, 1e-12) << c.Name;
    EXPECT_NEAR(hi, c.Hi, 1e-12) << c.Name;
    EXPECT_EQ(hasLo, c.HasLo) << c.Name;
    EXPECT_EQ(hasHi, c.HasHi) << c.Name;
  }
}

TEST(TrimGeometry, CutsOfEntityKinds) {
  TCADLine v1(nullptr, {2, -5, 0}, {2, 5, 0});
  TCADLine v2(nullptr, {6, -5, 0}, {6, 5, 0});
  TCADLine parallel(nullptr, {0, 1, 0}, {10, 1, 0});
  const TTEJob job = JobWithEdges({&v1, &v2, &parallel});

  struct TCase {
    const char* Name;
    std::unique_ptr<TDrawObject> Entity;
    std::vector<double> Cuts;
  };
  std::vector<TCase> cases;
  cases.push_back({"line", std::make_unique<TCADLine>(nullptr, TPoint3D{0, 0, 0}, TPoint3D{10, 0, 0}), {0.2, 0.6}});
  {
    auto x = std::make_unique<TCADXLine>(nullptr, TPoint3D{4, 0, 0}, TPoint3D{5, 0, 0});
    cases.push_back({"construction line counts both sides", std::move(x), {-2, 2}});
  }
  {
    auto ray = std::make_unique<TCADXLine>(nullptr, TPoint3D{4, 0, 0}, TPoint3D{5, 0, 0});
    ray->IsRay = true;
    cases.push_back({"ray counts none before its base", std::move(ray), {2}});
  }
  {
    auto pl = std::make_unique<TCADPolyline>(nullptr);
    pl->AddVertex({0, 0, 0});
    pl->AddVertex({4, 0, 0});
    pl->AddVertex({8, 0, 0});
    cases.push_back({"polyline, segment parameters", std::move(pl), {0.5, 1.5}});
  }
  {
    // Circle of radius 2 about (4, 0): x = 2 touches it at its left (1/2),
    // x = 6 at its right (0), y = 1 crosses it at 30 and 150 degrees.
    auto c = std::make_unique<TCADCircle>(nullptr, TPoint3D{4, 0, 0}, 2);
    cases.push_back({"circle, tangent edges", std::move(c), {0.5, 0.0, 1.0 / 12, 5.0 / 12}});
  }
  for (TCase& c : cases) {
    TTEPath path;
    ASSERT_TRUE(BuildPath(c.Entity.get(), job.Frame, false, path)) << c.Name;
    TTEDoubles cuts;
    CutParams(job, path, cuts);
    std::sort(cuts.begin(), cuts.end());
    std::vector<double> expected = c.Cuts;
    std::sort(expected.begin(), expected.end());
    ASSERT_EQ(cuts.size(), expected.size()) << c.Name;
    for (std::size_t i = 0; i < cuts.size(); ++i) EXPECT_NEAR(cuts[i], expected[i], 1e-7) << c.Name;
  }
}

TEST(TrimGeometry, OpenEdgesReachBeyondTheirEnds) {
  TCADLine shortEdge(nullptr, {5, 1, 0}, {5, 3, 0});
  TCADArc arcEdge(nullptr);
  arcEdge.AddPoint({8, 1, 0});
  arcEdge.AddPoint({7 + std::sqrt(0.5), 1 + std::sqrt(0.5), 0});
  arcEdge.AddPoint({7, 2, 0});  // a quarter of the circle about (7, 1)
  TCADLine line(nullptr, {0, 0, 0}, {10, 0, 0});
  TTEPath path;
  ASSERT_TRUE(BuildPath(&line, TUcsFrame{}, false, path));
  for (bool open : {false, true}) {
    const TTEJob job = JobWithEdges({&shortEdge, &arcEdge}, open);
    TTEDoubles cuts;
    CutParams(job, path, cuts);
    // Open: the line x = 5 and the whole circle (touching y = 0 at x = 7).
    EXPECT_EQ(cuts.size(), open ? 2u : 0u);
  }
}

TEST(TrimGeometry, ProjectionNoneComparesZ) {
  TCADLine edge(nullptr, {5, -5, 3}, {5, 5, 3});
  TCADLine low(nullptr, {0, 0, 0}, {10, 0, 0});
  TCADLine high(nullptr, {0, 0, 3}, {10, 0, 3});
  TTEJob job = JobWithEdges({&edge});
  job.MatchZ = true;
  for (auto [entity, count] : {std::pair<TDrawObject*, std::size_t>{&low, 0}, {&high, 1}}) {
    TTEPath path;
    ASSERT_TRUE(BuildPath(entity, job.Frame, false, path));
    TTEDoubles cuts;
    CutParams(job, path, cuts);
    EXPECT_EQ(cuts.size(), count);
  }
}

TEST(TrimGeometry, SplineCutsLieOnTheCurve) {
  TCADSpline spline(nullptr);
  for (const TPoint3D& p : {TPoint3D{0, 0, 0}, TPoint3D{3, 4, 0}, TPoint3D{6, -2, 0}, TPoint3D{10, 3, 0}})
    spline.AddPoint(p);
  TCADLine edge(nullptr, {-1, 1, 0}, {11, 1, 0});
  const TTEJob job = JobWithEdges({&edge});
  TTEPath path;
  ASSERT_TRUE(BuildPath(&spline, job.Frame, false, path));
  EXPECT_EQ(path.Kind, 8);
  double s0 = 0, s1 = 0;
  spline.GetParamRange(s0, s1);
  EXPECT_EQ(path.ParamStart, s0);
  EXPECT_EQ(path.ParamEnd, s1);
  TTEDoubles cuts;
  CutParams(job, path, cuts);
  ASSERT_EQ(cuts.size(), 3u);
  for (double c : cuts) EXPECT_NEAR(spline.PointAt(c).Y, 1.0, 1e-9) << c;
}

TEST(TrimGeometry, PickParameterAndFence) {
  TCADPolyline pl(nullptr);
  pl.AddVertex({0, 0, 0});
  pl.AddVertex({10, 0, 0});
  pl.AddVertex({10, 10, 0});
  TTEPath path;
  ASSERT_TRUE(BuildPath(&pl, TUcsFrame{}, false, path));
  EXPECT_NEAR(PickParam(path, {4, 1, 0}), 0.4, kTol);
  EXPECT_NEAR(PickParam(path, {12, 7, 0}), 1.7, kTol);
  EXPECT_NEAR(PickParam(path, {-3, 0, 0}), 0.0, kTol);  // clamped at an open end
  // The fence from (5, 5) to (5, -5) crosses the first segment halfway.
  EXPECT_NEAR(FenceHitParam(TUcsFrame{}, {5, 5, 0}, {5, -5, 0}, &pl), 0.5, kTol);
  EXPECT_EQ(FenceHitParam(TUcsFrame{}, {20, 5, 0}, {20, -5, 0}, &pl), 2.0);
  EXPECT_EQ(FenceHitParam(TUcsFrame{}, {5, 5, 0}, {5, 5, 0}, &pl), 2.0);
}

TEST(TrimGeometry, ArcsOutOfThePlaneAreSampled) {
  TCADArc arc(nullptr);
  arc.AddPoint({0, 1, 0});  // a half circle in the plane x = 0
  arc.AddPoint({0, 0, 1});
  arc.AddPoint({0, -1, 0});
  arc.SetNormal({1, 0, 0});
  TTEPath path;
  ASSERT_TRUE(BuildPath(&arc, TUcsFrame{}, false, path));
  EXPECT_EQ(path.Kind, 0);
  TCADLine line(nullptr, {0, 0, 0}, {1, 0, 0});
  EXPECT_TRUE(IsTrimmableKind(&line));
  TCADSpline spline(nullptr);
  EXPECT_TRUE(IsEdgeKind(&spline));
}

}  // namespace
}  // namespace velmo::test
