// Dashed line work bounded by the view: a line, a polyline or an arc far
// longer than the view walks its dashes only where it crosses the view, and
// what it draws there is what the unbounded walk draws.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <span>

#include "core/Geometry.h"
#include "render/GeometryStyle.h"
#include "render/RecordingRenderContext.h"

namespace {

// Dash 10, gap 5 at scale 1.
const double kElements[] = {10.0, -5.0};
const TDashPattern kPattern{kElements, 2};

// The LineTo calls whose end lies inside the rectangle grown by Margin.
std::vector<std::vector<std::int32_t>> LinesInside(const TRecordingRC& RC, const TRect& R, int Margin) {
  std::vector<std::vector<std::int32_t>> r;
  for (const auto& c : RC.CallsOf("LineTo"))
    if (c.Args[0] >= R.Left - Margin && c.Args[0] <= R.Right + Margin && c.Args[1] >= R.Top - Margin &&
        c.Args[1] <= R.Bottom + Margin)
      r.push_back(c.Args);
  return r;
}

TEST(DashClip, AHugeLineWalksOnlyAcrossTheView) {
  TRecordingRC rc;
  rc.ClipRect = TRect{0, 0, 800, 600};
  // About 4e9 pixels long: 2.7e8 dashes if every one were walked.
  DrawPatternedLine(rc, -2000000000, 300, 2000000000, 300, 1.0, kPattern);
  // 800 pixels of view give about 54 dashes (plus the walk-in of at most
  // two patterns on each side).
  EXPECT_LE(rc.CountOf("LineTo"), 60);
  EXPECT_GE(rc.CountOf("LineTo"), 50);
  for (const auto& c : rc.CallsOf("LineTo")) EXPECT_LE(std::abs(c.Args[0]), 900);
}

TEST(DashClip, TheDashesInsideTheViewAreThoseOfTheFullWalk) {
  // A line 3000 pixels long, of which the view shows x 1000..1400: the
  // bounded walk draws, there, exactly the dashes of the unbounded one.
  TRecordingRC full, bounded;
  bounded.ClipRect = TRect{1000, 0, 1400, 100};
  DrawPatternedLine(full, 0, 50, 3000, 50, 1.0, kPattern);
  DrawPatternedLine(bounded, 0, 50, 3000, 50, 1.0, kPattern);
  const TRect view{1000, 0, 1400, 100};
  EXPECT_EQ(LinesInside(bounded, view, 0), LinesInside(full, view, 0));
  EXPECT_LT(bounded.CountOf("LineTo"), full.CountOf("LineTo") / 5);

  // A line wholly inside the view is drawn as before.
  TRecordingRC inside;
  inside.ClipRect = TRect{0, 0, 4000, 100};
  DrawPatternedLine(inside, 0, 50, 3000, 50, 1.0, kPattern);
  EXPECT_EQ(inside.Dump(), full.Dump());
  // A line that misses the view draws nothing.
  TRecordingRC missing;
  missing.ClipRect = TRect{0, 0, 100, 100};
  DrawPatternedLine(missing, 0, 500, 3000, 500, 1.0, kPattern);
  EXPECT_EQ(missing.CountOf("LineTo"), 0);
}

TEST(DashClip, APolylineKeepsItsPhaseAcrossSegmentsOutsideTheView) {
  // Three segments; only the last crosses the view. Its dashes continue the
  // phase carried over the first two.
  const TPoint pts[] = {{0, 1000}, {1237, 1000}, {1237, 50}, {3000, 50}};
  TRecordingRC full, bounded;
  bounded.ClipRect = TRect{2000, 0, 2400, 100};
  DrawDashedPolyline(full, pts, kPattern, 1.0);
  DrawDashedPolyline(bounded, pts, kPattern, 1.0);
  const TRect view{2000, 0, 2400, 100};
  EXPECT_FALSE(LinesInside(full, view, 0).empty());
  EXPECT_EQ(LinesInside(bounded, view, 0), LinesInside(full, view, 0));
  EXPECT_LT(bounded.CountOf("LineTo"), full.CountOf("LineTo") / 5);

  // Far longer than any view: still quick and bounded.
  const TPoint huge[] = {{-2000000000, 10}, {2000000000, 10}, {2000000000, 20}, {-2000000000, 20}};
  TRecordingRC hugeRC;
  hugeRC.ClipRect = TRect{0, 0, 800, 600};
  DrawDashedPolyline(hugeRC, huge, kPattern, 1.0);
  EXPECT_LE(hugeRC.CountOf("LineTo"), 130);
}

TEST(DashClip, AnArcOfAHugeCircleWalksOnlyWhereItCrossesTheView) {
  // A circle of radius 1e8 whose rim passes through the view: the unbounded
  // walk would take 4e7 dashes.
  TRecordingRC rc;
  rc.ClipRect = TRect{0, 0, 800, 600};
  const std::int32_t cx = 400, cy = 300 + 100000000;  // rim at the top through (400, 300)
  DrawPatternedArc(rc, cx, cy, kPattern, 1e8, 0.0, 2.0 * std::numbers::pi, 1.0);
  EXPECT_GT(rc.CountOf("Polyline"), 40);
  EXPECT_LT(rc.CountOf("Polyline"), 200);
  // A circle around the whole view draws nothing, one outside it neither.
  TRecordingRC around, outside;
  around.ClipRect = outside.ClipRect = TRect{0, 0, 800, 600};
  DrawPatternedArc(around, 400, 300, kPattern, 5000.0, 0.0, 2.0 * std::numbers::pi, 1.0);
  DrawPatternedArc(outside, 5000, 5000, kPattern, 100.0, 0.0, 2.0 * std::numbers::pi, 1.0);
  EXPECT_EQ(around.Calls.size(), 0u);
  EXPECT_EQ(outside.Calls.size(), 0u);
  // An arc inside the view draws as without a bound.
  TRecordingRC plain, clipped;
  clipped.ClipRect = TRect{0, 0, 800, 600};
  DrawPatternedArc(plain, 400, 300, kPattern, 100.0, 0.3, 4.0, 1.0);
  DrawPatternedArc(clipped, 400, 300, kPattern, 100.0, 0.3, 4.0, 1.0);
  EXPECT_EQ(clipped.Dump(), plain.Dump());
}

}  // namespace
