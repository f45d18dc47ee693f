// PLINE: straight and arc segments collected in the command and added as one
// polyline at the end; every arc option's bulge and end point worked out by
// hand; widths and half-widths; Close, Undo, continuing from the last line;
// messages and their colours.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "commands/CommandTestHarness.h"
#include "commands/draw/CmdPolyline.h"
#include "commands/draw/DrawCommands.h"
#include "entities/CADDrawingVars.h"
#include "entities/CADPolyline.h"

namespace velmo::test {
namespace {

constexpr double kPi = std::numbers::pi;
const double kQuarterBulge = std::tan(kPi / 8.0);  // a 90 degree arc: tan(22.5 deg) = sqrt(2) - 1

class PolylineCommandTest : public ::testing::Test {
 protected:
  TCommandTestHarness h;
  void SetUp() override { h.MarkHistory(); }
  TCADPolyline* Pline(int I) { return dynamic_cast<TCADPolyline*>(h.Entity(I)); }
};

TEST_F(PolylineCommandTest, TwoPointsAndEnterAddOneOpenPolyline) {
  h.Script({
      {"PL", "Specify start point:"},
      {"0,0", "Specify next point or [Arc/Halfwidth/Length/Undo/Width]:"},
      {"10,0", "Specify next point or [Arc/Close/Halfwidth/Length/Undo/Width]:"},
      {"", "Command:"},
  });
  EXPECT_TRUE(h.HasMessage("PLINE", clCmdSuccess));
  EXPECT_TRUE(h.HasMessage("Current line-width is 0.0000", 0));
  EXPECT_TRUE(h.HasMessage("POLYLINE completed (2 points)", clCmdSuccess));
  ASSERT_EQ(h.EntityCount(), 1);
  TCADPolyline* pl = Pline(0);
  ASSERT_NE(pl, nullptr);
  EXPECT_FALSE(pl->Closed);
  ASSERT_EQ(pl->PointCount(), 2);
  EXPECT_EQ(pl->GetPoint(1), (TPoint3D{10, 0, 0}));
  EXPECT_EQ(h.UndoCount(), 1);  // the polyline enters as one record at the end
}

TEST_F(PolylineCommandTest, NothingEntersTheDrawingBeforeTheEnd) {
  h.Type("PLINE 0,0 10,0 10,10");
  EXPECT_EQ(h.EntityCount(), 0);
  EXPECT_EQ(h.UndoCount(), 0);
  // The vertices so far are the canvas's temporary entity.
  auto* shown = dynamic_cast<TCADPolyline*>(h.Bridge->TempObject());
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->PointCount(), 3);
  EXPECT_TRUE(h.Bridge->PolarBaseFlag());
}

TEST_F(PolylineCommandTest, ArcTangentToTheFirstSegmentAndItsContinuation) {
  h.Type("PLINE 0,0 10,0 A");
  EXPECT_EQ(h.Prompt(),
            "Specify endpoint of arc (hold Ctrl to switch direction) or "
            "[Angle/CEnter/CLose/Direction/Halfwidth/Line/Radius/Second pt/Undo/Width]:");
  // Tangent 0 at (10,0); the chord to (20,10) runs at 45 deg, so the sweep is
  // twice that, 90 deg.
  h.Type("20,10");
  // The arc ends heading 90 deg; the chord to (10,20) runs at 135 deg: again 90.
  h.Type("10,20");
  h.Enter();
  ASSERT_EQ(h.EntityCount(), 1);
  TCADPolyline* pl = Pline(0);
  ASSERT_EQ(pl->PointCount(), 4);
  EXPECT_DOUBLE_EQ(pl->GetBulge(0), 0.0);
  EXPECT_NEAR(pl->GetBulge(1), kQuarterBulge, 1e-12);
  EXPECT_NEAR(pl->GetBulge(2), kQuarterBulge, 1e-12);
  EXPECT_EQ(pl->GetPoint(3), (TPoint3D{10, 20, 0}));
  EXPECT_TRUE(h.HasMessage("POLYLINE completed (4 points)", clCmdSuccess));
  EXPECT_NEAR(DrawCommandMemory(h.Canvas).PlineLastTangent, kPi, 1e-12);  // 135 + 45 deg
}

TEST_F(PolylineCommandTest, CtrlAtThePickGivesTheComplementaryArc) {
  h.Type("PLINE 0,0 10,0 A");
  const TPoint3D p{20, 10, 0};
  h.Bridge->SetCursorPoint(p);
  const TPoint s = h.Bridge->WorldToScreen(p);
  h.Bridge->MouseDown(mbLeft, ssCtrl, s.X, s.Y);
  h.Enter();
  ASSERT_EQ(h.EntityCount(), 1);
  // -270 deg instead of 90: bulge -1 / tan(22.5 deg).
  EXPECT_NEAR(Pline(0)->GetBulge(1), -1.0 / kQuarterBulge, 1e-12);
  EXPECT_EQ(Pline(0)->GetPoint(2), p);
}

// Every arc option from the vertex (10,0) with the start tangent 0.
TEST_F(PolylineCommandTest, ArcOptionsGiveTheHandWorkedEndAndBulge) {
  const double r2 = std::sqrt(2.0);
  struct Case {
    const char* Inputs;  // after "PLINE 0,0 10,0 A"
    TPoint3D End;
    double Bulge;
  };
  const Case cases[] = {
      // Included angle 90, then the centre (10,5): from -90 deg about the
      // centre by 90 deg to 0 deg, radius 5.
      {"A 90 CE 10,5", {15, 5, 0}, kQuarterBulge},
      // Included angle 90, radius 5, chord direction 90 deg typed: the chord
      // 2 * 5 * sin(45 deg) = 5 sqrt 2 runs straight up.
      {"A 90 R 5 90", {10, 5 * r2, 0}, kQuarterBulge},
      // Centre (10,5), end on the ray to (15,5): a counter-clockwise quarter.
      {"CE 10,5 15,5", {15, 5, 0}, kQuarterBulge},
      // Centre (10,5), included angle 90 typed.
      {"CE 10,5 A 90", {15, 5, 0}, kQuarterBulge},
      // Centre (10,5), chord 5 on radius 5: sweep 2 asin(1/2) = 60 deg, the
      // end at -30 deg about the centre.
      {"CE 10,5 L 5", {10 + 5 * std::cos(kPi / 6), 5 - 5 * std::sin(kPi / 6), 0}, std::tan(kPi / 12)},
      // Radius 5 to (10,10): the chord is a diameter, the minor arc a half circle.
      {"R 5 10,10", {10, 10, 0}, 1.0},
      // Radius 5, included angle 90, chord direction 90 typed.
      {"R 5 A 90 90", {10, 5 * r2, 0}, kQuarterBulge},
      // Second point (15,5), end (20,0): legs at 45 and -45 deg, a clockwise
      // half circle.
      {"S 15,5 20,0", {20, 0, 0}, -1.0},
      // Start direction 90, end (0,0): the chord runs at 180 deg, 90 off the
      // tangent, so the sweep is 180.
      {"D 90 0,0", {0, 0, 0}, 1.0},
  };
  for (const Case& c : cases) {
    h.Type("PLINE 0,0 10,0 A");
    h.Type(c.Inputs);
    EXPECT_EQ(h.Prompt().rfind("Specify endpoint of arc", 0), 0u) << c.Inputs << ": " << h.Prompt();
    h.Enter();
    const int n = h.EntityCount();
    ASSERT_GE(n, 1) << c.Inputs;
    TCADPolyline* pl = Pline(n - 1);
    ASSERT_EQ(pl->PointCount(), 3) << c.Inputs;
    EXPECT_NEAR(pl->GetPoint(2).X, c.End.X, 1e-9) << c.Inputs;
    EXPECT_NEAR(pl->GetPoint(2).Y, c.End.Y, 1e-9) << c.Inputs;
    EXPECT_NEAR(pl->GetBulge(1), c.Bulge, 1e-9) << c.Inputs;
  }
}

TEST_F(PolylineCommandTest, WidthsAndHalfWidths) {
  h.Script({
      {"PLINE", "Specify start point:"},
      {"0,0", "Specify next point or [Arc/Halfwidth/Length/Undo/Width]:"},
      {"W", "Specify starting width <0.0000>:"},
      {"2", "Specify ending width <2.0000>:"},
      {"", "Specify next point or [Arc/Halfwidth/Length/Undo/Width]:"},
      {"10,0", "Specify next point or [Arc/Close/Halfwidth/Length/Undo/Width]:"},
      {"H", "Specify starting half-width <1.0000>:"},
      {"1.5", "Specify ending half-width <1.5000>:"},
      {"0", "Specify next point or [Arc/Close/Halfwidth/Length/Undo/Width]:"},
      {"20,0", "Specify next point or [Arc/Close/Halfwidth/Length/Undo/Width]:"},
      {"", "Command:"},
  });
  ASSERT_EQ(h.EntityCount(), 1);
  TCADPolyline* pl = Pline(0);
  EXPECT_DOUBLE_EQ(pl->GetStartWidth(0), 2.0);
  EXPECT_DOUBLE_EQ(pl->GetEndWidth(0), 2.0);
  EXPECT_DOUBLE_EQ(pl->GetStartWidth(1), 3.0);  // half-width 1.5
  EXPECT_DOUBLE_EQ(pl->GetEndWidth(1), 0.0);
  // A negative width is refused.
  h.Type("PLINE 0,0 W");
  h.Type("-1");
  EXPECT_TRUE(h.HasMessage("Value must be positive or zero.", clCmdError));
  EXPECT_EQ(h.Prompt(), "Specify starting width <0.0000>:");
}

TEST_F(PolylineCommandTest, TheEndingWidthBecomesTheDefaultWidthOfTheDrawing) {
  h.Type("PLINE 0,0 W 2");
  h.Enter();
  EXPECT_DOUBLE_EQ(h.Canvas.DrawingVars->PlineWid, 2.0);
  h.Esc();
  h.MarkHistory();
  h.Type("PLINE 0,0");
  EXPECT_TRUE(h.HasMessage("Current line-width is 2.0000", 0));
}

TEST_F(PolylineCommandTest, AmbiguousCAndCloseWithAnArc) {
  // Arc from (10,0) tangent 0 to (10,10): the chord runs at 90 deg, a half
  // circle ending heading 180 deg.
  h.Type("PLINE 0,0 10,0 A 10,10");
  h.MarkHistory();
  h.Type("C");
  EXPECT_TRUE(h.HasMessage("Ambiguous response, please clarify: CEnter or CLose?", clCmdError));
  EXPECT_EQ(h.EntityCount(), 0);
  // CLose: the chord back to (0,0) runs at -135 deg, 45 deg left of the
  // tangent 180, so the closing arc sweeps 90 deg.
  h.Type("CL");
  EXPECT_EQ(h.Prompt(), "Command:");
  EXPECT_TRUE(h.HasMessage("POLYGON completed (3 points)", clCmdSuccess));
  ASSERT_EQ(h.EntityCount(), 1);
  TCADPolyline* pl = Pline(0);
  EXPECT_TRUE(pl->Closed);
  EXPECT_NEAR(pl->GetBulge(1), 1.0, 1e-12);
  EXPECT_NEAR(pl->GetBulge(2), kQuarterBulge, 1e-12);
}

TEST_F(PolylineCommandTest, CloseInLineMode) {
  h.Type("PLINE 0,0 10,0 10,10 C");
  ASSERT_EQ(h.EntityCount(), 1);
  EXPECT_TRUE(Pline(0)->Closed);
  EXPECT_EQ(Pline(0)->PointCount(), 3);
  EXPECT_TRUE(h.HasMessage("POLYGON completed (3 points)", clCmdSuccess));
}

TEST_F(PolylineCommandTest, LengthContinuesAlongTheLastDirection) {
  h.Type("PLINE 0,0 3,4 L");
  EXPECT_EQ(h.Prompt(), "Specify length of line:");
  h.Type("0");
  EXPECT_TRUE(h.HasMessage("Value must be nonzero.", clCmdError));
  h.Type("5");  // along (3,4)/5 from (3,4)
  h.Enter();
  ASSERT_EQ(h.EntityCount(), 1);
  EXPECT_NEAR(Pline(0)->GetPoint(2).X, 6.0, 1e-12);
  EXPECT_NEAR(Pline(0)->GetPoint(2).Y, 8.0, 1e-12);
}

TEST_F(PolylineCommandTest, EnterAtTheStartContinuesFromTheLastLineOrEnds) {
  h.Script({{"PLINE", "Specify start point:"}, {"", "Command:"}});
  EXPECT_TRUE(h.HasMessage("No line or arc to continue.", clCmdError));
  EXPECT_EQ(h.EntityCount(), 0);
  h.AddLine({0, 0, 0}, {5, 0, 0});
  h.Type("PLINE");
  h.Enter();
  EXPECT_EQ(h.Prompt(), "Specify next point or [Arc/Halfwidth/Length/Undo/Width]:");
  // An arc drawn next continues the line tangentially (direction 0).
  h.Type("A 10,5");
  h.Enter();
  ASSERT_EQ(h.EntityCount(), 2);
  TCADPolyline* pl = Pline(1);
  ASSERT_NE(pl, nullptr);
  EXPECT_EQ(pl->GetPoint(0), (TPoint3D{5, 0, 0}));
  EXPECT_NEAR(pl->GetBulge(0), kQuarterBulge, 1e-12);
}

TEST_F(PolylineCommandTest, UndoSegmentAndItsLimit) {
  h.Type("PLINE 0,0");
  h.MarkHistory();
  h.Type("U");
  EXPECT_TRUE(h.HasMessage("All segments already undone.", 0));
  EXPECT_EQ(h.Prompt(), "Specify next point or [Arc/Halfwidth/Length/Undo/Width]:");
  h.Type("W 1 3 10,0 20,0");  // widths 1 -> 3, then 3 -> 3
  h.Type("U");
  // The taken-back segment's widths are the next one's again.
  h.Type("30,0");
  h.Enter();
  ASSERT_EQ(h.EntityCount(), 1);
  TCADPolyline* pl = Pline(0);
  ASSERT_EQ(pl->PointCount(), 3);
  EXPECT_EQ(pl->GetPoint(2), (TPoint3D{30, 0, 0}));
  EXPECT_DOUBLE_EQ(pl->GetStartWidth(1), 3.0);
  EXPECT_DOUBLE_EQ(pl->GetEndWidth(1), 3.0);
}

TEST_F(PolylineCommandTest, EscAddsWhatWasGathered) {
  h.Type("PLINE 0,0 5,0 5,5");
  h.Esc();
  EXPECT_TRUE(h.HasMessage("*Cancel*", clCmdError));
  ASSERT_EQ(h.EntityCount(), 1);
  EXPECT_EQ(Pline(0)->PointCount(), 3);
  EXPECT_FALSE(Pline(0)->Closed);
  // A right click at the start prompt cancels without adding anything.
  h.Type("PLINE");
  h.RightClick();
  EXPECT_EQ(h.Prompt(), "Command:");
  EXPECT_EQ(h.EntityCount(), 1);
}

TEST_F(PolylineCommandTest, RefusedAnswersAndTheirMessages) {
  struct Case {
    const char* Setup;  // after PLINE
    const char* Input;
    const char* Message;
  };
  const Case cases[] = {
      {"", "abc", "Invalid point."},
      {"0,0", "abc", "Point or option keyword required."},
      {"0,0 A", "C", "Point or option keyword required."},  // one vertex: no CLose to confuse
      {"0,0 A A", "abc", "Requires valid numeric angle or point."},
      {"0,0 A A", "0", "Invalid angle."},
      {"0,0 A R", "-2", "Value must be positive and nonzero."},
      {"0,0 A CE", "0,0", "Invalid center point."},
      {"0,0 W", "abc", "Requires numeric distance or point."},
      {"0,0 A CE 0,5 L", "11", "Invalid chord length."},  // the diameter is 10
      {"0,0 A S", "0,0", "Invalid point."},
  };
  for (const Case& c : cases) {
    h.Type(std::string("PLINE ") + c.Setup);
    const std::string prompt = h.Prompt();
    h.MarkHistory();
    h.Type(c.Input);
    EXPECT_TRUE(h.HasMessage(c.Message, clCmdError)) << c.Setup << " / " << c.Input;
    EXPECT_EQ(h.Prompt(), prompt) << c.Setup << " / " << c.Input;
    h.Esc();
  }
}

TEST_F(PolylineCommandTest, PreviewShowsTheNextArc) {
  h.Type("PLINE 0,0 10,0");
  // A straight segment without width is the canvas's own rubber line.
  EXPECT_EQ(h.Bridge->RubberBandPreview({20, 0, 0}), nullptr);
  h.Type("A");
  auto* preview = dynamic_cast<TCADPolyline*>(h.Bridge->RubberBandPreview({20, 10, 0}));
  ASSERT_NE(preview, nullptr);
  EXPECT_EQ(preview->GetPoint(0), (TPoint3D{10, 0, 0}));
  EXPECT_NEAR(preview->GetBulge(0), kQuarterBulge, 1e-12);
  // With Ctrl held at the last pointer move the preview shows the complement.
  h.Bridge->MouseMove(ssCtrl, 20, 990);
  preview = dynamic_cast<TCADPolyline*>(h.Bridge->RubberBandPreview({20, 10, 0}));
  ASSERT_NE(preview, nullptr);
  EXPECT_NEAR(preview->GetBulge(0), -1.0 / kQuarterBulge, 1e-12);
  h.Esc();
  EXPECT_EQ(h.Bridge->RubberBandKind(), dtNone);
}

}  // namespace
}  // namespace velmo::test
