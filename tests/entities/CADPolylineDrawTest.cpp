// Drawing the lightweight polyline through the recording render context:
// its three paths (spline fit, plan, other planes), widths, linetype
// generation, complex linetypes, screen arcs and vertex markers.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <stdexcept>
#include <vector>

#include "DrawObjectTestSupport.h"
#include "PolylineTestSupport.h"
#include "entities/CADPolyline.h"
#include "entities/Layer.h"
#include "render/GeometryStyle.h"
#include "render/LinetypeWalk.h"
#include "render/RecordingRenderContext.h"

using velmo::test::MakeView;

namespace {

using Args = std::vector<std::int32_t>;
constexpr double kPi = std::numbers::pi;

std::unique_ptr<TCADPolyline> Poly(std::initializer_list<TPoint3D> Pts, bool Closed = false) {
  return velmo::test::MakePolyline(Pts, Closed);
}

// The 20 x 20 square at (10, 10); in MakeView(10) world (x, y) is screen
// (10 x, 1000 - 10 y).
std::unique_ptr<TCADPolyline> Square() { return Poly({{10, 10, 0}, {30, 10, 0}, {30, 30, 0}, {10, 30, 0}}, true); }

// A linetype list with a dashed entry and one with a shape element.
struct TLinetypes {
  TLinetypeList List;
  TLinetypes() {
    List.Add(new TLinetypeEntry("DASHED", "", std::vector<double>{0.5, -0.25}, false));
    TPatternElement dash;
    dash.Length = 0.5;
    TPatternElement shape;
    shape.Kind = pekShape;
    shape.ShapeName = "BOX";
    shape.Scale = 1.0;
    TPatternElement gap;
    gap.Length = -0.25;
    List.Add(new TLinetypeEntry("WITHSHAPE", "", std::vector<TPatternElement>{dash, shape, gap}, false));
  }
};

std::vector<TRecordedCall> Polygons(const TRecordingRC& RC) { return RC.CallsOf("Polygon"); }

// --- Basics -------------------------------------------------------------------------------

TEST(CADPolylineDraw, OneVertexDrawsNothingEvenWithMarkers) {
  auto p = Poly({{10, 10, 0}});
  p->ShowPoints = true;
  p->SetConstantWidth(2);
  TRecordingRC rc;
  p->Paint(rc, MakeView(10));
  EXPECT_TRUE(rc.Calls.empty());
}

TEST(CADPolylineDraw, PlanSegmentsAreStrokesBetweenProjectedVertices) {
  auto p = Square();
  p->Color = 0x00FF00;
  TRecordingRC rc;
  p->Paint(rc, MakeView(10));
  const Args expected[] = {{100, 900}, {300, 900}, {300, 900}, {300, 700},
                           {300, 700}, {100, 700}, {100, 700}, {100, 900}};
  ASSERT_EQ(rc.Calls.size(), 8u);
  for (std::size_t i = 0; i < 8; ++i) {
    EXPECT_EQ(rc.Calls[i].Op, i % 2 ? "LineTo" : "MoveTo");
    EXPECT_EQ(rc.Calls[i].Args, expected[i]) << i;
    EXPECT_EQ(rc.Calls[i].Pen.Color, 0x00FF00);
  }
  EXPECT_EQ(rc.Depth, 0.0f);
  // Open, the closing segment is not drawn.
  p->Closed = false;
  rc.Clear();
  p->Paint(rc, MakeView(10));
  EXPECT_EQ(rc.CountOf("LineTo"), 3);
}

// --- Widths ------------------------------------------------------------------------------------

TEST(CADPolylineDraw, ConstantWidthSquareIsFourSeparateBands) {
  auto p = Square();
  p->Color = 0x0000FF;
  p->SetConstantWidth(2);
  TRecordingRC rc;
  rc.Brush.Color = 0x123456;
  rc.Brush.Style = TBrushStyle::bsClear;
  rc.Pen.Style = TPenStyle::psDot;
  p->Paint(rc, MakeView(10));
  const auto polys = Polygons(rc);
  ASSERT_EQ(polys.size(), 4u);
  // Each band is its segment's own rectangle, one unit each side of the
  // centre line, so the outer corners stay notched.
  EXPECT_EQ(polys[0].Args, (Args{100, 890, 300, 890, 300, 910, 100, 910}));
  EXPECT_EQ(polys[1].Args, (Args{290, 900, 290, 700, 310, 700, 310, 900}));
  EXPECT_EQ(polys[2].Args, (Args{300, 710, 100, 710, 100, 690, 300, 690}));
  EXPECT_EQ(polys[3].Args, (Args{110, 700, 110, 900, 90, 900, 90, 700}));
  for (const TRecordedCall& c : polys) {
    EXPECT_EQ(c.Brush.Style, TBrushStyle::bsSolid);
    EXPECT_EQ(c.Brush.Color, 0x0000FF);  // the pen's colour
    EXPECT_EQ(c.Pen.Style, TPenStyle::psSolid);
  }
  // The bands come first, the centre line over them.
  for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(rc.Calls[i].Op, "Polygon");
  EXPECT_EQ(rc.CountOf("LineTo"), 4);
  EXPECT_EQ(rc.Brush.Color, 0x123456);
  EXPECT_EQ(rc.Brush.Style, TBrushStyle::bsClear);
}

TEST(CADPolylineDraw, WedgeFromZeroWidth) {
  auto p = Poly({{10, 10, 0}, {30, 10, 0}});
  p->SetSegmentWidths(0, 0, 2);
  TRecordingRC rc;
  p->Draw(rc, MakeView(10));
  const auto polys = Polygons(rc);
  ASSERT_EQ(polys.size(), 1u);
  EXPECT_EQ(polys[0].Args, (Args{100, 900, 300, 890, 300, 910, 100, 900}));
}

TEST(CADPolylineDraw, WideArcPieceCounts) {
  struct Case {
    const char* Name;
    double Bulge;
    int Pieces;
  } cases[] = {
      {"semicircle", 1.0, 72},
      {"clockwise semicircle", -1.0, 72},
      // 5 degrees are two pieces of 2.5 degrees, raised to the minimum of 4.
      {"5 degrees", std::tan(5.0 / 4.0 * kPi / 180.0), 4},
      // Nearly a full turn: 144 pieces, far from the cap of 180.
      {"full-turn limit", 1e6, 144},
  };
  for (const Case& c : cases) {
    auto p = Poly({{10, 10, 0}, {30, 10, 0}});
    p->SetBulge(0, c.Bulge);
    p->SetConstantWidth(1);
    TRecordingRC rc;
    p->Draw(rc, MakeView(10));
    EXPECT_EQ(rc.CountOf("Polygon"), c.Pieces) << c.Name;
  }
}

TEST(CADPolylineDraw, ArcWiderThanItsDiameterStopsAtTheCentre) {
  // Bulge -1 from (1, 5) to (3, 5): the upper half circle about (2, 5) with
  // radius 1; width 4 puts the outer edge at radius 3 and the inner one at 0.
  auto p = Poly({{1, 5, 0}, {3, 5, 0}});
  p->SetBulge(0, -1);
  p->SetConstantWidth(4);
  TRecordingRC rc;
  p->Draw(rc, MakeView(100));  // (x, y) -> (100 x, 1000 - 100 y)
  const auto polys = Polygons(rc);
  ASSERT_EQ(polys.size(), 72u);
  for (const TRecordedCall& c : polys) {
    ASSERT_EQ(c.Args.size(), 8u);
    EXPECT_EQ((Args{c.Args[4], c.Args[5], c.Args[6], c.Args[7]}), (Args{200, 500, 200, 500}));
  }
  // The first piece starts on the outer circle left of the centre and turns
  // clockwise, upwards on screen.
  EXPECT_EQ(polys[0].Args[0], -100);
  EXPECT_EQ(polys[0].Args[1], 500);
  EXPECT_LT(polys[0].Args[3], 500);
  EXPECT_EQ(polys.back().Args[2], 500);  // the last ends right of the centre
  EXPECT_EQ(polys.back().Args[3], 500);
}

TEST(CADPolylineDraw, WidthsRestoreBrushAndPenWhenDrawingRaises) {
  class TFailingRC : public TRecordingRC {
   public:
    void Polygon(std::span<const TPoint> Points) override {
      TRecordingRC::Polygon(Points);
      throw std::runtime_error("polygon failed");
    }
  };
  auto p = Square();
  p->SetConstantWidth(2);
  TFailingRC rc;
  rc.Brush.Color = 0x445566;
  rc.Brush.Style = TBrushStyle::bsClear;
  rc.Pen.Style = TPenStyle::psDot;
  EXPECT_THROW(p->Draw(rc, MakeView(10)), std::runtime_error);
  EXPECT_EQ(rc.Brush.Color, 0x445566);
  EXPECT_EQ(rc.Brush.Style, TBrushStyle::bsClear);
  EXPECT_EQ(rc.Pen.Style, TPenStyle::psDot);
  EXPECT_EQ(rc.Depth, 0.0f);
}

TEST(CADPolylineDraw, WidthDepthIsAProjectedDepth) {
  // A plan view gives every primitive depth 0, whatever the elevation.
  auto p = Poly({{10, 10, 5}, {30, 10, 5}});
  p->SetConstantWidth(2);
  TRecordingRC rc;
  rc.Depth = 0.5f;
  p->Draw(rc, MakeView(10));
  ASSERT_EQ(rc.CountOf("Polygon"), 1);
  EXPECT_EQ(Polygons(rc)[0].Depth, 0.0f);
  // In a three-dimensional view the band's depth is the mean of its
  // corners' depths, inside the depth range.
  TViewportParams view = MakeView(10);
  view.Is3D = true;
  view.Camera.ViewMatrix = IdentityMatrix;  // looking down Z
  view.DepthNear = -20.0;
  view.DepthFar = 20.0;
  auto q = Poly({{10, 10, 0}, {30, 10, 10}});
  q->SetConstantWidth(2);
  float d0 = 0, d1 = 0;
  WorldToScreenDepth(q->Points[0], view, d0);
  WorldToScreenDepth(q->Points[1], view, d1);
  ASSERT_NE(d0, d1);
  rc.Clear();
  q->Draw(rc, view);
  ASSERT_EQ(rc.CountOf("Polygon"), 1);
  EXPECT_NEAR(Polygons(rc)[0].Depth, (static_cast<double>(d0) + d1) / 2.0, 1e-6);
  // The centre line takes the mean of its two end depths.
  ASSERT_GE(rc.CountOf("MoveTo"), 1);
  EXPECT_NEAR(rc.CallsOf("MoveTo")[0].Depth, (static_cast<double>(d0) + d1) / 2.0, 1e-6);
  EXPECT_EQ(rc.Depth, 0.0f);
}

// --- Linetypes -----------------------------------------------------------------------------------

TEST(CADPolylineDraw, LinetypeGenerationCarriesTheDashesAcrossVertices) {
  TLinetypes lt;
  TViewportParams view = MakeView(10);
  view.Linetypes = &lt.List;
  view.LtScale = 1.0;
  auto p = Poly({{10, 10, 0}, {23, 10, 0}, {23, 27, 0}, {11, 29, 0}});
  p->EditExtra().CustomLinetype = "DASHED";
  TRecordingRC perSegment;
  p->Draw(perSegment, view);
  p->LinetypeGeneration = true;
  TRecordingRC continuous;
  p->Draw(continuous, view);
  // One dash sequence over the projected vertices.
  TRecordingRC expected;
  const TPointArray screen = {{100, 900}, {230, 900}, {230, 730}, {110, 710}};
  DrawDashedPolyline(expected, screen, lt.List.Find("DASHED")->GetDashPattern(), p->GetEffectiveLinetypeScale(view));
  EXPECT_EQ(continuous.Dump(), expected.Dump());
  EXPECT_NE(continuous.Dump(), perSegment.Dump());
  // One arc among the drawn segments makes every segment restart.
  p->SetBulge(1, 0.2);
  TRecordingRC withArc;
  p->Draw(withArc, view);
  p->LinetypeGeneration = false;
  TRecordingRC withArcPerSegment;
  p->Draw(withArcPerSegment, view);
  EXPECT_EQ(withArc.Dump(), withArcPerSegment.Dump());
}

TEST(CADPolylineDraw, ComplexLinetypeIgnoresLinetypeGeneration) {
  TLinetypes lt;
  TViewportParams view = MakeView(10);
  view.Linetypes = &lt.List;
  view.LtScale = 1.0;
  auto p = Poly({{10, 10, 0}, {23, 10, 0}, {23, 27, 0}});
  p->EditExtra().CustomLinetype = "WITHSHAPE";
  p->LinetypeGeneration = true;
  TRecordingRC rc;
  p->Draw(rc, view);
  // Each segment walks the pattern by itself.
  TRecordingRC expected;
  const TLinetypeEntry* entry = lt.List.Find("WITHSHAPE");
  const double scale = p->GetEffectiveLinetypeScale(view);
  DrawComplexLinetypeSegment(expected, 100, 900, 230, 900, entry, scale, nullptr);
  DrawComplexLinetypeSegment(expected, 230, 900, 230, 730, entry, scale, nullptr);
  EXPECT_EQ(rc.Dump(), expected.Dump());
}

// --- Arcs ----------------------------------------------------------------------------------------------

TEST(CADPolylineDraw, PlanArcsAreScreenArcs) {
  // Bulge 1 from (10, 10) to (30, 10): centre (20, 10), radius 10, the lower
  // half; at scale 10 the centre is (200, 900) and the radius 100 px. The
  // arc routine sweeps counter-clockwise: pi to 2 pi below, 0 to pi above.
  struct Case {
    double Bulge;
    double From, To;
  } cases[] = {{1.0, kPi, 2 * kPi}, {-1.0, 0.0, kPi}};
  for (const Case& c : cases) {
    auto p = Poly({{10, 10, 0}, {30, 10, 0}});
    p->SetBulge(0, c.Bulge);
    TRecordingRC rc;
    const TViewportParams view = MakeView(10);
    p->Draw(rc, view);
    TRecordingRC expected;
    DrawPatternedArc(expected, 200, 900, p->GetDashPattern(nullptr), 100.0, c.From, c.To,
                     p->GetEffectiveLinetypeScale(view));
    EXPECT_EQ(rc.Dump(), expected.Dump()) << c.Bulge;
  }
}

TEST(CADPolylineDraw, ClockwiseArcInAComplexLinetypeIsTheSameArc) {
  TLinetypes lt;
  TViewportParams view = MakeView(10);
  view.Linetypes = &lt.List;
  view.LtScale = 1.0;
  auto p = Poly({{10, 10, 0}, {30, 10, 0}});
  p->SetBulge(0, -1);  // the upper half circle
  p->EditExtra().CustomLinetype = "WITHSHAPE";
  TRecordingRC rc;
  p->Draw(rc, view);
  TRecordingRC expected;
  DrawComplexLinetypeArc(expected, 200, 900, lt.List.Find("WITHSHAPE"), nullptr, 100.0, 0.0, kPi,
                         p->GetEffectiveLinetypeScale(view));
  EXPECT_EQ(rc.Dump(), expected.Dump());
}

TEST(CADPolylineDraw, ScreenArcsRunBetweenTheProjectedVerticesInATwistedView) {
  for (double twist : {0.0, 0.5, -2.0}) {
    for (double bulge : {1.0, -0.4, 2.5}) {
      auto p = Poly({{40, 45, 0}, {60, 52, 0}});
      p->SetBulge(0, bulge);
      TViewportParams view = MakeView(10);
      view.Twist = twist;
      TRecordingRC rc;
      p->Draw(rc, view);
      ASSERT_EQ(rc.CountOf("Polyline"), 1);
      const Args pts = rc.CallsOf("Polyline")[0].Args;
      const TPoint a = WorldToScreen(p->Points[0], view);
      const TPoint b = WorldToScreen(p->Points[1], view);
      // The arc routine sweeps counter-clockwise, so a clockwise arc is
      // drawn from its end.
      const TPoint first = bulge > 0 ? a : b;
      const TPoint last = bulge > 0 ? b : a;
      EXPECT_NEAR(pts[0], first.X, 1) << twist << " " << bulge;
      EXPECT_NEAR(pts[1], first.Y, 1) << twist << " " << bulge;
      EXPECT_NEAR(pts[pts.size() - 2], last.X, 1) << twist << " " << bulge;
      EXPECT_NEAR(pts[pts.size() - 1], last.Y, 1) << twist << " " << bulge;
    }
  }
}

TEST(CADPolylineDraw, ThreeDimensionalViewsDrawArcsFromTheirTessellation) {
  auto p = Poly({{10, 10, 0}, {30, 10, 0}});
  p->SetBulge(0, 1);
  TViewportParams view = MakeView(10);
  view.Is3D = true;
  view.Camera.ViewMatrix = IdentityMatrix;
  TRecordingRC rc;
  p->Draw(rc, view);
  TPoint3DArray arc;
  TessellateBulgeSegment(arc, p->Points[0], p->Points[1], 0, 1.0);
  TRecordingRC expected;
  float d0 = 0, d1 = 0;
  WorldToScreenDepth(p->Points[0], view, d0);
  WorldToScreenDepth(p->Points[1], view, d1);
  expected.Depth = static_cast<float>((static_cast<double>(d0) + d1) * 0.5);
  DrawStyledWorldPolyline(expected, view, arc, false, nullptr, p->GetEffectiveLinetypeScale(view),
                          p->GetDashPattern(nullptr));
  EXPECT_EQ(rc.Dump(), expected.Dump());
  EXPECT_GT(rc.CountOf("LineTo"), 4);  // a chain of strokes, not one screen arc
  EXPECT_EQ(rc.CountOf("Polyline"), 0);
}

// --- Other planes and spline fit ----------------------------------------------------------------------

TEST(CADPolylineDraw, OtherPlanesDrawTheTessellationOnly) {
  auto p = Poly({{10, 10, 0}, {30, 10, 0}, {30, 30, 0}});
  p->SetNormal({0, 0, -1});
  p->SetBulge(0, 1);
  p->SetConstantWidth(3);
  p->ShowPoints = true;
  TViewportParams view = MakeView(10);
  view.PointStyle = psCross;
  TRecordingRC rc;
  rc.Depth = 0.25f;
  p->Draw(rc, view);
  TPoint3DArray t;
  p->GetTessellation(t);
  TRecordingRC expected;
  expected.Depth = 0.25f;
  DrawStyledWorldPolyline(expected, view, t, false, nullptr, p->GetEffectiveLinetypeScale(view),
                          p->GetDashPattern(nullptr));
  EXPECT_EQ(rc.Dump(), expected.Dump());
  EXPECT_EQ(rc.CountOf("Polygon"), 0);  // no widths
  EXPECT_EQ(rc.Depth, 0.25f);           // the depth is left alone
  EXPECT_EQ(rc.Brush.Style, TBrushStyle::bsClear);
}

TEST(CADPolylineDraw, SplineFitDrawsTheCurveWithoutWidths) {
  auto p = Poly({{10, 10, 0}, {30, 10, 0}, {30, 30, 0}, {10, 30, 0}});
  p->SplineFlag = true;
  p->SetConstantWidth(2);
  const TViewportParams view = MakeView(10);
  TRecordingRC rc;
  p->Draw(rc, view);
  TPoint3DArray spline;
  p->ComputeSplinePoints(spline);
  ASSERT_EQ(spline.size(), 21u);
  TPointArray screen;
  for (const TPoint3D& q : spline) screen.push_back(WorldToScreen(q, view));
  TRecordingRC expected;
  DrawDashedPolyline(expected, screen, p->GetDashPattern(nullptr), p->GetEffectiveLinetypeScale(view));
  EXPECT_EQ(rc.Dump(), expected.Dump());
  EXPECT_EQ(rc.CountOf("Polygon"), 0);
  EXPECT_EQ(rc.Depth, 0.0f);
}

// --- Vertex markers ------------------------------------------------------------------------------------

TEST(CADPolylineDraw, VertexMarkersFollowTheLine) {
  for (bool spline : {false, true}) {
    auto p = Square();
    p->Color = 0x00FF00;
    p->ShowPoints = true;
    p->SplineFlag = spline;
    TViewportParams view = MakeView(10);
    view.PointStyle = psX;
    view.PointSize = 0.0;  // arms of 3 px
    TRecordingRC rc;
    p->Paint(rc, view);
    TRecordingRC markers;
    for (const TPoint3D& v : p->Points) {
      const TPoint s = WorldToScreen(v, view);
      DrawPointMarker(markers, s.X, s.Y, psX, 3, 0x00FF00);
    }
    ASSERT_GE(rc.Calls.size(), markers.Calls.size());
    const std::size_t offset = rc.Calls.size() - markers.Calls.size();
    for (std::size_t i = 0; i < markers.Calls.size(); ++i) {
      EXPECT_EQ(rc.Calls[offset + i].Op, markers.Calls[i].Op) << spline << " " << i;
      EXPECT_EQ(rc.Calls[offset + i].Args, markers.Calls[i].Args) << spline << " " << i;
      EXPECT_EQ(rc.Calls[offset + i].Pen.Color, 0x00FF00);
      EXPECT_EQ(rc.Calls[offset + i].Pen.Width, 1);
    }
    EXPECT_EQ(rc.Depth, 0.0f);
  }
}

}  // namespace
