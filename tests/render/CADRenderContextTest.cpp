#include <gtest/gtest.h>

#include "core/ProcessSettings.h"
#include "render/RecordingRenderContext.h"
#include "support/ProcessSettingsScope.h"

namespace {

struct CapturingRecorder : TPickRecorder {
  std::vector<std::vector<int>> Segments;
  std::vector<std::vector<int>> Boxes;
  void AddSegment(std::int32_t X1, std::int32_t Y1, std::int32_t X2, std::int32_t Y2) override {
    Segments.push_back({X1, Y1, X2, Y2});
  }
  void AddTextBox(std::int32_t X, std::int32_t Y, std::int32_t W, std::int32_t H, std::int32_t O) override {
    Boxes.push_back({X, Y, W, H, O});
  }
};

}  // namespace

TEST(RenderContext, PolygonZUsesOnlyCountPoints) {
  TRecordingRC rc;
  const TProjectedPoint pts[] = {{1, 2, 0.5f}, {3, 4, 0.5f}, {5, 6, 0.5f}, {7, 8, 0.5f}};
  rc.PolygonZ(pts, 3);
  rc.PolygonZ(pts, 0);
  rc.PolylineZ(pts, 2);
  ASSERT_EQ(rc.Calls.size(), 3u);
  EXPECT_EQ(rc.Calls[0].Op, "Polygon");
  EXPECT_EQ(rc.Calls[0].Args, (std::vector<int>{1, 2, 3, 4, 5, 6}));
  EXPECT_TRUE(rc.Calls[1].Args.empty());  // Count 0: an empty polygon
  EXPECT_EQ(rc.Calls[2].Args, (std::vector<int>{1, 2, 3, 4}));
}

TEST(RenderContext, TextOutTransformedRotatesThroughTheFontAndRestoresIt) {
  TRecordingRC rc;
  rc.Font.Orientation = 123;
  rc.TextOutTransformed("abc", MakeRotationTranslation2D(30.0, 100.0, 50.0));
  ASSERT_EQ(rc.Calls.size(), 1u);
  EXPECT_EQ(rc.Calls[0].Args, (std::vector<int>{100, 50}));
  EXPECT_EQ(rc.Calls[0].Font.Orientation, 300);  // 30 degrees in tenths, during the call
  EXPECT_EQ(rc.Font.Orientation, 123);           // and the old value afterwards
}

TEST(RenderContext, TextAscentWithoutCanvasIsFromTextHeight) {
  TRecordingRC rc;
  rc.Font.Height = -20;  // TextHeight("Mg") = 20 -> round(15.8) = 16
  EXPECT_EQ(rc.TextAscent(), 16);
}

TEST(RenderContext, PickRecordingOfEachOperation) {
  TRecordingRC rc;
  CapturingRecorder rec;
  // Without a recorder LineTo still moves the pen position.
  rc.MoveTo(1, 1);
  rc.LineTo(5, 6);
  EXPECT_EQ(rc.PenPos, (TPoint{5, 6}));

  rc.PickRecorder = &rec;
  rc.LineTo(10, 6);
  const TPoint one[] = {{0, 0}};
  rc.Polyline(one);
  const TPoint three[] = {{0, 0}, {10, 0}, {10, 10}};
  rc.Polyline(three);
  rc.Rectangle(0, 0, 4, 3);
  rc.TextOut(2, 3, "");
  rc.Font.Height = -10;
  rc.Font.Orientation = 900;
  rc.TextOut(2, 3, "ab");
  // Operations that never report.
  rc.SetPixel(1, 1, 0);
  rc.Polygon(three);
  rc.Ellipse(0, 0, 5, 5);
  rc.FillRect(TRect{0, 0, 5, 5});
  rc.Arc(0, 0, 5, 5, 5, 0, 0, 5);

  const std::vector<std::vector<int>> segments = {
      {5, 6, 10, 6},                                                // LineTo from the pen position
      {0, 0, 10, 0},  {10, 0, 10, 10},                              // three points: two segments
      {0, 0, 4, 0},   {4, 0, 4, 3},    {4, 3, 0, 3}, {0, 3, 0, 0}};  // rectangle, in order
  EXPECT_EQ(rec.Segments, segments);
  // "ab" at height 10: 2 characters of 6 pixels.
  EXPECT_EQ(rec.Boxes, (std::vector<std::vector<int>>{{2, 3, 12, 10, 900}}));
}

TEST(RenderContext, FieldBackgroundRestoresStateAndHonoursSwitches) {
  TRecordingRC rc;
  rc.Pen.Color = 0x112233;
  rc.Brush.Color = 0x445566;
  rc.Brush.Style = TBrushStyle::bsClear;
  const TPoint quad[] = {{0, 0}, {10, 0}, {10, 5}, {0, 5}};
  DrawFieldBackground(rc, quad);
  ASSERT_EQ(rc.Calls.size(), 1u);
  EXPECT_EQ(rc.Calls[0].Op, "Polygon");
  EXPECT_EQ(rc.Calls[0].Pen.Color, 0x808080);
  EXPECT_EQ(rc.Calls[0].Brush.Color, 0x808080);
  EXPECT_EQ(rc.Calls[0].Brush.Style, TBrushStyle::bsSolid);
  EXPECT_EQ(rc.Pen.Color, 0x112233);
  EXPECT_EQ(rc.Brush.Color, 0x445566);
  EXPECT_EQ(rc.Brush.Style, TBrushStyle::bsClear);

  rc.Clear();
  const TPoint two[] = {{0, 0}, {1, 1}};
  DrawFieldBackground(rc, two);
  {
    velmo::test::TProcessSettingsScope restore;
    velmo::ProcessSettings().FieldDisplayEnabled = false;
    DrawFieldBackground(rc, quad);
  }
  rc.Frame.Plotting = true;
  DrawFieldBackground(rc, quad);
  EXPECT_TRUE(rc.Calls.empty());
  // Only the frame being plotted goes without: the same context back on the
  // screen draws the box again.
  rc.Frame.Plotting = false;
  DrawFieldBackground(rc, quad);
  EXPECT_EQ(rc.CountOf("Polygon"), 1);
}

TEST(RenderContext, AffineHelpers) {
  const TAffineMatrix2D m = MakeRotationTranslation2D(90.0, 5.0, 7.0);
  double x = 0, y = 0;
  ApplyAffine2D(m, 1.0, 0.0, x, y);
  // (cos 90, -sin 90) = (0, -1): screen "up" for a counter-clockwise turn.
  EXPECT_NEAR(x, 5.0, 1e-12);
  EXPECT_NEAR(y, 6.0, 1e-12);
  EXPECT_NEAR(AffineAngle2D(m), 90.0, 1e-12);
}
