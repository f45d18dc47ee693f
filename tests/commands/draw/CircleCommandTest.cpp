// CIRCLE and its method commands: centre with radius or diameter and the
// remembered radius, 2P, 3P with collinear points, Ttr on lines, the option
// matching, refused answers, the anchor and the preview.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "commands/CommandTestHarness.h"
#include "commands/draw/CmdCircle.h"
#include "commands/draw/DrawCommands.h"
#include "entities/CADCircle.h"
#include "entities/CADLine.h"
#include "entities/CADPolyline.h"
#include "entities/Ucs.h"

namespace velmo::test {
namespace {

class CircleCommandTest : public ::testing::Test {
 protected:
  TCommandTestHarness h;
  void SetUp() override { h.MarkHistory(); }
  TCADCircle* CircleAt(int I) { return dynamic_cast<TCADCircle*>(h.Entity(I)); }
  // The canvas's picking looks at its own view: make it the command seam's
  // (1 pixel per unit, the origin at pixel (0, 1000)), so that a typed pick
  // point lands where the canvas looks.
  void MatchSeamView() {
    h.Canvas.RulerVisible = false;
    h.Canvas.SetViewWindow(0, 1000, 0, 1000);
    ASSERT_EQ(h.Canvas.WorldToScreen({5, 0, 0}), h.Bridge->WorldToScreen({5, 0, 0}));
  }
  void ExpectCircle(int I, double X, double Y, double R) {
    TCADCircle* c = CircleAt(I);
    ASSERT_NE(c, nullptr) << "entity " << I;
    EXPECT_NEAR(c->GetCenter().X, X, 1e-12);
    EXPECT_NEAR(c->GetCenter().Y, Y, 1e-12);
    EXPECT_NEAR(c->Radius, R, 1e-12);
  }
};

TEST_F(CircleCommandTest, DiameterGivesHalfTheRadiusAndTheRadiusIsOfferedNextTime) {
  h.Script({
      {"CIRCLE", "Specify center point for circle or [3P/2P/Ttr (tan tan radius)]:"},
      {"0,0", "Specify radius of circle or [Diameter]:"},  // the first circle of the run: no default
      {"D", "Specify diameter of circle:"},
      {"10", "Command:"},
  });
  ASSERT_EQ(h.EntityCount(), 1);
  ExpectCircle(0, 0, 0, 5);
  EXPECT_EQ(h.UndoCount(), 1);
  EXPECT_DOUBLE_EQ(DrawCommandMemory(h.Canvas).LastCircleRadius, 5.0);
  h.Script({
      {"C", "Specify center point for circle or [3P/2P/Ttr (tan tan radius)]:"},
      {"1,1", "Specify radius of circle or [Diameter] <5.0000>:"},
      {"", "Command:"},
  });
  ASSERT_EQ(h.EntityCount(), 2);
  ExpectCircle(1, 1, 1, 5);
  // The diameter prompt offers twice the remembered radius.
  h.Script({{"CIRCLE 2,2 D", "Specify diameter of circle <10.0000>:"}, {"4", "Command:"}});
  ExpectCircle(2, 2, 2, 2);
}

TEST_F(CircleCommandTest, EnterWithoutARememberedRadiusEndsWithoutACircle) {
  h.Script({{"CIRCLE 0,0", "Specify radius of circle or [Diameter]:"}, {"", "Command:"}});
  EXPECT_EQ(h.EntityCount(), 0);
}

TEST_F(CircleCommandTest, RadiusByAPoint) {
  h.Type("CIRCLE 1,1 4,5");  // 3-4-5
  ExpectCircle(0, 1, 1, 5);
}

TEST_F(CircleCommandTest, ThreePointsAndCollinearPoints) {
  h.Script({
      {"CIRCLE", "Specify center point for circle or [3P/2P/Ttr (tan tan radius)]:"},
      {"3P", "Specify first point on circle:"},
      {"0,0", "Specify second point on circle:"},
      {"1,1", "Specify third point on circle:"},
  });
  h.MarkHistory();
  h.Type("2,2");
  EXPECT_TRUE(h.HasMessage("Circle does not exist.", clCmdError));
  EXPECT_EQ(h.Prompt(), "Specify third point on circle:");
  EXPECT_EQ(h.EntityCount(), 0);
  h.Esc();
  // (0,0), (2,0), (0,2): a right angle at (0,0), so the hypotenuse from (2,0)
  // to (0,2) is a diameter: centre (1,1), radius sqrt 2.
  h.Type("CIRCLE 3P 0,0 2,0 0,2");
  ASSERT_EQ(h.EntityCount(), 1);
  ExpectCircle(0, 1, 1, std::sqrt(2.0));
}

TEST_F(CircleCommandTest, TwoPointsSpanADiameter) {
  h.Script({{"CIRCLE 2P", "Specify first end point of circle's diameter:"},
            {"0,0", "Specify second end point of circle's diameter:"},
            {"4,0", "Command:"}});
  ExpectCircle(0, 2, 0, 2);
}

TEST_F(CircleCommandTest, OptionsNeedTheirDigit) {
  h.Type("CIRCLE");
  h.MarkHistory();
  h.Type("P");  // the capital of 3P and 2P alone selects nothing
  EXPECT_TRUE(h.HasMessage("Point or option keyword required.", clCmdError));
  EXPECT_EQ(h.Prompt(), "Specify center point for circle or [3P/2P/Ttr (tan tan radius)]:");
  h.Type("T");
  EXPECT_EQ(h.Prompt(), "Specify point on object for first tangent of circle:");
  h.Esc();
  h.Type("CIRCLE 3p");
  EXPECT_EQ(h.Prompt(), "Specify first point on circle:");
}

TEST_F(CircleCommandTest, RefusedRadiusAnswers) {
  h.Type("CIRCLE 0,0");
  h.MarkHistory();
  h.Type("-3");
  EXPECT_TRUE(h.HasMessage("Value must be positive and nonzero.", clCmdError));
  EXPECT_EQ(h.Prompt(), "Specify radius of circle or [Diameter]:");
  h.Type("abc");
  EXPECT_TRUE(h.HasMessage("Requires numeric distance or second point.", clCmdError));
  h.Type("0,0");  // a point on the centre is no radius
  EXPECT_EQ(h.HasMessage("Value must be positive and nonzero.", clCmdError), true);
  EXPECT_EQ(h.EntityCount(), 0);
  h.Type("2");
  ExpectCircle(0, 0, 0, 2);
}

TEST_F(CircleCommandTest, TangentTangentRadiusOnTwoLines) {
  h.AddLine({0, 0, 0}, {10, 0, 0});
  h.AddLine({0, 0, 0}, {0, 10, 0});
  MatchSeamView();
  h.Canvas.PickSize = 2;  // a pick at (5,0) must not reach the other line
  h.Script({
      {"CIRCLE T", "Specify point on object for first tangent of circle:"},
      {"5,0", "Specify point on object for second tangent of circle:"},
      {"0,5", "Specify radius of circle:"},
      {"2", "Command:"},
  });
  // The offset lines y = +-2 and x = +-2 cross at (+-2, +-2); (2,2) touches the
  // lines at (2,0) and (0,2), 3 from each pick point: the smallest sum.
  ASSERT_EQ(h.EntityCount(), 3);
  ExpectCircle(2, 2, 2, 2);
}

TEST_F(CircleCommandTest, TangentTangentRadiusOnParallelLinesEndsTheCommand) {
  h.AddLine({0, 0, 0}, {10, 0, 0});
  h.AddLine({0, 6, 0}, {10, 6, 0});
  MatchSeamView();
  h.Canvas.PickSize = 2;
  h.Type("CIRCLE T 5,0 5,6");
  h.MarkHistory();
  h.Type("3");
  EXPECT_TRUE(h.HasMessage("Circle does not exist.", clCmdError));
  EXPECT_EQ(h.Prompt(), "Command:");
  EXPECT_EQ(h.EntityCount(), 2);
}

TEST_F(CircleCommandTest, TangentPickOnNothing) {
  MatchSeamView();
  h.AddLine({0, 0, 0}, {10, 0, 0});
  h.Type("CIRCLE T");
  h.MarkHistory();
  h.Type("50,50");
  EXPECT_TRUE(h.HasMessage("No line, circle or arc found.", clCmdError));
  EXPECT_EQ(h.Prompt(), "Specify point on object for first tangent of circle:");
}

TEST_F(CircleCommandTest, MethodCommandsStartInTheirMethod) {
  h.Script({{"CIRCLE_CD", "Specify center point for circle or [3P/2P/Ttr (tan tan radius)]:"},
            {"0,0", "Specify diameter of circle:"},
            {"10", "Command:"}});
  ExpectCircle(0, 0, 0, 5);
  h.Script({{"CIRCLE_2P", "Specify first end point of circle's diameter:"}});
  h.Esc();
  h.Script({{"CIRCLE_3P", "Specify first point on circle:"}});
}

TEST_F(CircleCommandTest, AnchorAndPreview) {
  h.Type("CIRCLE 0,0");
  auto* anchor = dynamic_cast<TCADPolyline*>(h.Bridge->TempObject());
  ASSERT_NE(anchor, nullptr);
  ASSERT_EQ(anchor->PointCount(), 1);
  EXPECT_EQ(anchor->GetPoint(0), (TPoint3D{0, 0, 0}));
  EXPECT_TRUE(h.Bridge->PolarBaseFlag());
  auto* preview = dynamic_cast<TCADCircle*>(h.Bridge->RubberBandPreview({3, 4, 0}));
  ASSERT_NE(preview, nullptr);
  EXPECT_DOUBLE_EQ(preview->Radius, 5.0);
  h.Type("D");
  preview = dynamic_cast<TCADCircle*>(h.Bridge->RubberBandPreview({3, 4, 0}));
  ASSERT_NE(preview, nullptr);
  EXPECT_DOUBLE_EQ(preview->Radius, 2.5);  // the cursor gives the diameter
  h.Esc();
  EXPECT_TRUE(h.HasMessage("*Cancel*", clCmdError));
  EXPECT_EQ(h.Bridge->RubberBandKind(), dtNone);
}

TEST_F(CircleCommandTest, AUcsOutOfThePlanTakesThePointsIntoItsPlane) {
  // The front plane: UCS X along world X, UCS Y along world Z.
  TUcsFrame front;
  front.XAxis = {1, 0, 0};
  front.YAxis = {0, 0, 1};
  front.ZAxis = {0, -1, 0};
  h.Canvas.SetUcs(front, false);
  // Typed in the UCS: (0,0) and (0,4) are world (0,0,0) and (0,0,4), a
  // diameter of 4 that the world plan would see as a single point.
  h.Type("CIRCLE 2P 0,0 0,4");
  EXPECT_EQ(h.Prompt(), "Command:");
  ASSERT_EQ(h.EntityCount(), 1);
  TCADCircle* c = CircleAt(0);
  ASSERT_NE(c, nullptr);
  EXPECT_NEAR(c->Radius, 2.0, 1e-12);
  EXPECT_NEAR(c->GetCenter().X, 0.0, 1e-12);
  EXPECT_NEAR(c->GetCenter().Y, 0.0, 1e-12);
  EXPECT_NEAR(c->GetCenter().Z, 2.0, 1e-12);
}

// The geometry of the Ttr solution on its own.
TEST(CircleGeometry, CircumcircleAndTangentPoints) {
  TPoint3D c;
  double r = 0.0;
  ASSERT_TRUE(Circumcircle({0, 0, 0}, {4, 0, 0}, {0, 2, 0}, c, r));
  EXPECT_NEAR(c.X, 2.0, 1e-12);  // right angle at the origin: the centre halves (4,0)-(0,2)
  EXPECT_NEAR(c.Y, 1.0, 1e-12);
  EXPECT_NEAR(r, std::sqrt(5.0), 1e-12);
  EXPECT_FALSE(Circumcircle({0, 0, 0}, {1, 1, 0}, {3, 3, 0}, c, r));

  // A circle of radius 3 about the origin; a circle of radius 1 about (5,0)
  // outside it touches it at (3,0) (near side).
  TTangentTarget circle;
  circle.Radius = 3;
  const TPoint3D t = TangentPointOn(circle, {5, 0, 0}, 2.0);
  EXPECT_NEAR(t.X, 3.0, 1e-12);
  // About (1,0) with radius 4 it touches from inside at (-3,0) (far side).
  const TPoint3D u = TangentPointOn(circle, {1, 0, 0}, 4.0);
  EXPECT_NEAR(u.X, -3.0, 1e-12);

  // Circle radius 3 at the origin and the line y = 5, radius 1: the centre
  // lies on y = 4 (below the line) and on the circle of radius 4: (0,4) for
  // picks at (0,3) and (0,5).
  TTangentTarget line;
  line.IsLine = true;
  line.LineStart = {-10, 5, 0};
  line.LineEnd = {10, 5, 0};
  line.PickPoint = {0, 5, 0};
  circle.PickPoint = {0, 3, 0};
  ASSERT_TRUE(SolveTTR(circle, line, 1.0, c));
  EXPECT_NEAR(c.X, 0.0, 1e-9);
  EXPECT_NEAR(c.Y, 4.0, 1e-9);
}

TEST(CircleGeometry, NearestPolylineSegmentTakesArcs) {
  // A polyline (0,0)-(10,0) then a half circle (bulge 1) up to (10,10):
  // centre (10,5), radius 5.
  TCADPolyline pl(nullptr);
  pl.AddVertex({0, 0, 0});
  pl.AddVertex({10, 0, 0});
  pl.AddVertex({10, 10, 0});
  pl.SetBulge(1, 1.0);
  TTangentTarget t;
  NearestPolylineSegment(pl, {16, 5, 0}, t);  // 1 off the arc, 6 off the line
  EXPECT_FALSE(t.IsLine);
  EXPECT_NEAR(t.Center.X, 10.0, 1e-12);
  EXPECT_NEAR(t.Center.Y, 5.0, 1e-12);
  EXPECT_NEAR(t.Radius, 5.0, 1e-12);
  NearestPolylineSegment(pl, {4, -1, 0}, t);
  EXPECT_TRUE(t.IsLine);
  EXPECT_EQ(t.LineEnd, (TPoint3D{10, 0, 0}));
}

}  // namespace
}  // namespace velmo::test
