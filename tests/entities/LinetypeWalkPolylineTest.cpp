// The polyline drawers of the linetype walk: screen polylines in a linetype
// entry and world polylines projected through a view.
#include <gtest/gtest.h>

#include <vector>

#include "entities/DrawObjectTestSupport.h"
#include "entities/Layer.h"
#include "render/GeometryStyle.h"
#include "render/LinetypeWalk.h"
#include "render/RecordingRenderContext.h"

namespace {

using Args = std::vector<std::int32_t>;

TLinetypeEntry DashedEntry() { return TLinetypeEntry("DASHED", "", std::vector<double>{10, -5}, false); }

TLinetypeEntry ShapeEntry() {
  TPatternElement dash;
  dash.Length = 10;
  TPatternElement shape;
  shape.Kind = pekShape;
  shape.ShapeName = "BOX";
  shape.Scale = 1.0;
  TPatternElement gap;
  gap.Length = -5;
  return TLinetypeEntry("WITHSHAPE", "", std::vector<TPatternElement>{dash, shape, gap}, false);
}

const TPointArray kBend = {{0, 0}, {22, 0}, {22, 22}};

TEST(LinetypeWalkPolyline, FewerThanTwoPointsDrawNothing) {
  TRecordingRC rc;
  const TLinetypeEntry dashed = DashedEntry();
  DrawComplexLinetype(rc, TPointArray{{5, 5}}, &dashed, nullptr, 1.0);
  DrawComplexLinetype(rc, TPointArray{}, nullptr, nullptr, 1.0);
  DrawStyledWorldPolyline(rc, velmo::test::MakeView(), TPoint3DArray{{1, 1, 0}}, true, nullptr, 1.0,
                          GetBuiltinDashPattern(ltSolid));
  EXPECT_TRUE(rc.Calls.empty());
}

TEST(LinetypeWalkPolyline, WithoutAnEntryTheLineIsSolid) {
  TRecordingRC rc;
  DrawComplexLinetype(rc, kBend, nullptr, nullptr, 7.0);
  ASSERT_EQ(rc.Calls.size(), 3u);
  EXPECT_EQ(rc.Calls[0].Op, "MoveTo");
  EXPECT_EQ(rc.Calls[0].Args, (Args{0, 0}));
  EXPECT_EQ(rc.Calls[1].Args, (Args{22, 0}));
  EXPECT_EQ(rc.Calls[2].Args, (Args{22, 22}));
}

TEST(LinetypeWalkPolyline, DashesCarryTheirPhaseAcrossVertices) {
  const TLinetypeEntry dashed = DashedEntry();
  TRecordingRC rc;
  DrawComplexLinetype(rc, kBend, &dashed, nullptr, 1.0);
  TRecordingRC expected;
  DrawDashedPolyline(expected, kBend, dashed.GetDashPattern(), 1.0);
  EXPECT_EQ(rc.Dump(), expected.Dump());
  // Restarting at the bend would differ: 22 px is no whole number of 15 px
  // periods.
  TRecordingRC restarted;
  DrawPatternedLine(restarted, 0, 0, 22, 0, 1.0, dashed.GetDashPattern());
  DrawPatternedLine(restarted, 22, 0, 22, 22, 1.0, dashed.GetDashPattern());
  EXPECT_NE(rc.Dump(), restarted.Dump());
}

TEST(LinetypeWalkPolyline, ComplexEntriesCarryThePatternAcrossCorners) {
  const TLinetypeEntry shape = ShapeEntry();
  TRecordingRC rc;
  DrawComplexLinetype(rc, kBend, &shape, nullptr, 1.0);
  // The dash cut at the corner (15 px into the second period, 7 px of gap
  // missing) is not restarted: the second leg starts in the gap.
  TRecordingRC expected;
  TPatternWalker walker(shape.GetElements(), nullptr, 1.0);
  walker.WalkLine(expected, 0, 0, 22, 0);
  walker.WalkLine(expected, 22, 0, 22, 22);
  EXPECT_EQ(rc.Dump(), expected.Dump());
  TRecordingRC restarted;
  DrawComplexLinetypeSegment(restarted, 0, 0, 22, 0, &shape, 1.0, nullptr);
  DrawComplexLinetypeSegment(restarted, 22, 0, 22, 22, &shape, 1.0, nullptr);
  EXPECT_NE(rc.Dump(), restarted.Dump());
}

TEST(LinetypeWalkPolyline, WorldPolylineIsProjectedAndClosed) {
  // MakeView(10): world (x, y) at screen (10 x, 1000 - 10 y).
  const TPoint3DArray pts = {{1, 1, 0}, {5, 1, 0}, {5, 4, 0}};
  TRecordingRC rc;
  rc.Brush.Style = TBrushStyle::bsSolid;
  DrawStyledWorldPolyline(rc, velmo::test::MakeView(10), pts, true, nullptr, 1.0, GetBuiltinDashPattern(ltSolid));
  ASSERT_EQ(rc.Calls.size(), 4u);
  EXPECT_EQ(rc.Calls[0].Args, (Args{10, 990}));
  EXPECT_EQ(rc.Calls[1].Args, (Args{50, 990}));
  EXPECT_EQ(rc.Calls[2].Args, (Args{50, 960}));
  EXPECT_EQ(rc.Calls[3].Args, (Args{10, 990}));  // back to the first point
  EXPECT_EQ(rc.Brush.Style, TBrushStyle::bsClear);
  // A dash-only entry uses the pattern handed in; a complex one walks each
  // segment of the projected points.
  const TLinetypeEntry dashed = DashedEntry();
  TRecordingRC withPattern;
  DrawStyledWorldPolyline(withPattern, velmo::test::MakeView(10), pts, false, &dashed, 1.0,
                          GetBuiltinDashPattern(ltSolid));
  EXPECT_EQ(withPattern.CountOf("LineTo"), 2);
  const TLinetypeEntry shape = ShapeEntry();
  TRecordingRC complex;
  DrawStyledWorldPolyline(complex, velmo::test::MakeView(10), pts, false, &shape, 1.0,
                          GetBuiltinDashPattern(ltSolid));
  TRecordingRC expected;
  TPatternWalker walker(shape.GetElements(), nullptr, 1.0);
  walker.WalkLine(expected, 10, 990, 50, 990);
  walker.WalkLine(expected, 50, 990, 50, 960);
  EXPECT_EQ(complex.Dump(), expected.Dump());
}

}  // namespace
