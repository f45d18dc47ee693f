// Line and point entities: geometry, drawing through the recording context,
// cloning, and their DXF records.
#include <gtest/gtest.h>

#include <memory>

#include "DrawObjectTestSupport.h"
#include "core/CADLine.h"
#include "core/CADPoint.h"
#include "core/GeometryStyle.h"
#include "core/Layer.h"
#include "render/RecordingRenderContext.h"

using velmo::test::MakeView;

namespace {

using Args = std::vector<std::int32_t>;

// --- Line geometry and drawing ------------------------------------------------------------

TEST(CADLine, GeometryAccessors) {
  TCADLine line(nullptr, {1, 2, 2}, {4, 6, 2});
  EXPECT_EQ(line.PointCount(), 2);
  EXPECT_DOUBLE_EQ(line.GetLength(), 5.0);  // a 3-4-5 triangle
  EXPECT_EQ(line.GetStartPoint(), (TPoint3D{1, 2, 2}));
  EXPECT_EQ(line.GetEndPoint(), (TPoint3D{4, 6, 2}));
  EXPECT_EQ(line.Bounds, (TBoundingBox{1, 2, 2, 4, 6, 2}));
  EXPECT_EQ(line.TypeName(), "Line");
  TPoint3D normal;
  TPoint3DArray profile;
  EXPECT_TRUE(line.GetExtrusionProfile(normal, profile));
  EXPECT_EQ(normal, (TPoint3D{0, 0, 1}));
  EXPECT_EQ(profile, line.Points);
  TCADLine empty(nullptr);
  EXPECT_EQ(empty.PointCount(), 0);
  EXPECT_EQ(empty.GetStartPoint(), TPoint3D{});
  EXPECT_FALSE(empty.HitTestInside({0, 0}));
}

TEST(CADLine, OneVertexLineDrawsNothingAndClonesEmpty) {
  TCADLine line(nullptr);
  line.AddPoint({3, 4, 5});
  line.Color = 0x00FF00;
  EXPECT_EQ(line.GetLength(), 0.0);
  EXPECT_EQ(line.GetStartPoint(), (TPoint3D{3, 4, 5}));
  EXPECT_EQ(line.GetEndPoint(), TPoint3D{});
  TRecordingRC rc;
  line.Paint(rc, MakeView());
  EXPECT_TRUE(rc.Calls.empty());
  std::unique_ptr<TDrawObject> clone(line.Clone());
  ASSERT_NE(dynamic_cast<TCADLine*>(clone.get()), nullptr);
  EXPECT_EQ(clone->PointCount(), 0);
  EXPECT_EQ(clone->Color, 0x00FF00);
}

TEST(CADLine, CloneCopiesEndPointsAndAttributes) {
  TLayer layer("Walls");
  TCADLine line(nullptr, {0, 0, 0}, {1, 2, 3});
  line.SetLayer(&layer);
  line.CustomLinetype = "DASHED";
  line.Handle = "AB";
  std::unique_ptr<TDrawObject> clone(line.Clone());
  EXPECT_EQ(clone->Points, line.Points);
  EXPECT_EQ(clone->Layer, &layer);
  EXPECT_EQ(clone->CustomLinetype, "DASHED");
  EXPECT_EQ(clone->Handle, "");
  EXPECT_EQ(clone->Bounds, line.Bounds);
}

TEST(CADLine, SolidLineIsOneStrokeBetweenTheProjectedEnds) {
  TCADLine line(nullptr, {10, 20, 0}, {110, 20, 0});
  line.Color = 0x0000FF;
  TRecordingRC rc;
  const TViewportParams view = MakeView(2.0);
  line.Paint(rc, view);
  // Scale 2, view height 500 units: (10, 20) -> (20, 960), (110, 20) -> (220, 960).
  ASSERT_EQ(rc.Calls.size(), 2u);
  EXPECT_EQ(rc.Calls[0].Op, "MoveTo");
  EXPECT_EQ(rc.Calls[0].Args, (Args{20, 960}));
  EXPECT_EQ(rc.Calls[1].Op, "LineTo");
  EXPECT_EQ(rc.Calls[1].Args, (Args{220, 960}));
  EXPECT_EQ(rc.Calls[1].Pen.Color, 0x0000FF);
  EXPECT_EQ(rc.Depth, 0.0f);
}

TEST(CADLine, DepthIsTheMeanOfBothEndsWhileDrawing) {
  TCADLine line(nullptr, {0, 0, 0}, {0, 0, 10});
  TViewportParams view = MakeView();
  view.Is3D = true;
  view.Camera.ViewMatrix = IdentityMatrix;  // looking down Z
  view.DepthNear = -20.0;
  view.DepthFar = 20.0;
  float d0 = 0, d1 = 0;
  WorldToScreenDepth(line.Points[0], view, d0);
  WorldToScreenDepth(line.Points[1], view, d1);
  ASSERT_NE(d0, d1);
  TRecordingRC rc;
  line.Draw(rc, view);
  ASSERT_FALSE(rc.Calls.empty());
  EXPECT_FLOAT_EQ(rc.Calls[0].Depth, static_cast<float>((static_cast<double>(d0) + d1) * 0.5));
  EXPECT_EQ(rc.Depth, 0.0f);
}

TEST(CADLine, LinetypeSelection) {
  // 100 px line, scale 10 px per unit.
  TLinetypeList list;
  list.Add(new TLinetypeEntry("DASHED", "", std::vector<double>{0.5, -0.25}, false));
  list.Add(new TLinetypeEntry("LONGDASH", "", std::vector<double>{2.0, -0.5}, false));
  TPatternElement dash;
  dash.Length = 0.5;
  TPatternElement shape;
  shape.Kind = pekShape;
  shape.ShapeName = "BOX";
  shape.Scale = 1.0;
  TPatternElement gap;
  gap.Length = -0.25;
  list.Add(new TLinetypeEntry("WITHSHAPE", "", std::vector<TPatternElement>{dash, shape, gap}, false));
  struct Case {
    const char* Name;
    TLineType Type;
    const char* Custom;
    int Strokes;
  } cases[] = {
      {"solid", ltSolid, "", 1},
      // 5 px dashes, 2.5 px gaps: dashes start at 0, 7.5, ..., 97.5.
      {"built-in dashed", ltDashed, "", 14},
      // 20 px dashes, 5 px gaps: at 0, 25, 50, 75.
      {"named", ltSolid, "longdash", 4},
      // Shapes wait for the text-style subsystem; the dashes alone are drawn.
      {"complex", ltSolid, "WITHSHAPE", 14},
      {"unknown name falls back to the built-in pattern", ltSolid, "NOPE", 1},
  };
  for (const Case& c : cases) {
    TCADLine line(nullptr, {0, 0, 0}, {100, 0, 0});
    line.LineType = c.Type;
    line.CustomLinetype = c.Custom;
    TViewportParams view = MakeView();
    view.LtScale = 10.0;
    view.Linetypes = &list;
    TRecordingRC rc;
    line.Paint(rc, view);
    EXPECT_EQ(rc.CountOf("LineTo"), c.Strokes) << c.Name;
  }
}

// --- Point drawing --------------------------------------------------------------------------

TEST(CADPoint, ConstructorsAndClone) {
  TCADPoint p(nullptr, {1, 2, 3});
  EXPECT_EQ(p.MarkerSize, 0.15);
  EXPECT_EQ(p.MarkerStyle, psCrossCircle);
  EXPECT_EQ(p.GetPoint(0), (TPoint3D{1, 2, 3}));
  EXPECT_EQ(p.TypeName(), "Point");
  TCADPoint bare(nullptr);
  EXPECT_EQ(bare.PointCount(), 0);
  EXPECT_EQ(bare.MarkerSize, 0.0);
  EXPECT_EQ(bare.MarkerStyle, psDot);
  p.MarkerSize = 2.0;
  p.MarkerStyle = psXSquare;
  p.Color = 0x112233;
  std::unique_ptr<TDrawObject> c(p.Clone());
  auto* cp = dynamic_cast<TCADPoint*>(c.get());
  ASSERT_NE(cp, nullptr);
  EXPECT_EQ(cp->GetPoint(0), (TPoint3D{1, 2, 3}));
  EXPECT_EQ(cp->MarkerSize, 2.0);
  EXPECT_EQ(cp->MarkerStyle, psXSquare);
  EXPECT_EQ(cp->Color, 0x112233);
  std::unique_ptr<TDrawObject> cb(bare.Clone());
  EXPECT_EQ(cb->PointCount(), 0);
}

TEST(CADPoint, DrawsTheViewsMarkerNotItsOwn) {
  TCADPoint p(nullptr, {50, 50, 0});
  p.Color = 0x0000FF;
  TViewportParams view = MakeView();  // (50, 50) -> (50, 950)
  view.PointStyle = psCross;
  view.PointSize = 0.0;  // arms of 3 px
  TRecordingRC rc;
  p.Paint(rc, view);
  ASSERT_EQ(rc.Calls.size(), 4u);
  EXPECT_EQ(rc.Calls[0].Args, (Args{47, 950}));
  EXPECT_EQ(rc.Calls[1].Args, (Args{53, 950}));
  EXPECT_EQ(rc.Calls[2].Args, (Args{50, 947}));
  EXPECT_EQ(rc.Calls[3].Args, (Args{50, 953}));
  EXPECT_EQ(rc.Calls[3].Pen.Color, 0x0000FF);
  EXPECT_EQ(rc.Brush.Style, TBrushStyle::bsClear);
  // Changing the point's own marker changes nothing on screen.
  const std::string before = rc.Dump();
  p.MarkerStyle = psXTriangle;
  p.MarkerSize = 10.0;
  rc.Clear();
  p.Paint(rc, view);
  EXPECT_EQ(rc.Dump(), before);
}

TEST(CADPoint, FramedMarkerMatchesTheStandardMarker) {
  TCADPoint p(nullptr, {50, 50, 0});
  TViewportParams view = MakeView();
  view.PointStyle = psCrossCircle;
  TRecordingRC rc;
  p.Paint(rc, view);
  // The same marker drawn directly: arms 3, frame half-size 3 + 1 + 2 = 6.
  TRecordingRC direct;
  DrawPointMarker(direct, 50, 950, psCrossCircle, 3, 0xFFFFFF);
  EXPECT_EQ(rc.Dump(), direct.Dump());
  ASSERT_EQ(rc.CountOf("Ellipse"), 1);
  EXPECT_EQ(rc.CallsOf("Ellipse")[0].Args, (Args{44, 944, 56, 956}));
}

TEST(CADPoint, WideLineweightWidensTheMarkerPen) {
  TCADPoint p(nullptr, {50, 50, 0});
  p.Lineweight = 50;  // (50 + 24) div 25 = 2 px at the fixed rate
  TViewportParams view = MakeView();
  view.PointStyle = psXSquare;
  TRecordingRC rc;
  rc.ShowLineweights = true;
  p.Paint(rc, view);
  ASSERT_FALSE(rc.Calls.empty());
  for (const TRecordedCall& c : rc.Calls) EXPECT_EQ(c.Pen.Width, 2) << c.Op;
  EXPECT_EQ(rc.Pen.Width, 2);
}

TEST(CADPoint, NothingDrawnForStyleNoneNoPenOrNoVertex) {
  TCADPoint p(nullptr, {50, 50, 0});
  TViewportParams view = MakeView();
  view.PointStyle = psNone;
  TRecordingRC rc;
  rc.Pen.Color = 0x123456;
  rc.Brush.Style = TBrushStyle::bsSolid;
  p.Draw(rc, view);
  EXPECT_TRUE(rc.Calls.empty());
  EXPECT_EQ(rc.Pen.Color, 0x123456);  // pen and brush left as they were
  EXPECT_EQ(rc.Brush.Style, TBrushStyle::bsSolid);
  view.PointStyle = psCross;
  rc.HasPen = false;
  p.Draw(rc, view);
  EXPECT_TRUE(rc.Calls.empty());
  TCADPoint bare(nullptr);
  TRecordingRC rc2;
  bare.Draw(rc2, view);
  EXPECT_TRUE(rc2.Calls.empty());
}

}  // namespace
