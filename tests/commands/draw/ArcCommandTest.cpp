// ARC and its method commands: every method to a hand-worked arc (start,
// midpoint, end), Ctrl for the other way round, continuing from the last
// line, refused answers and their messages.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "commands/CommandTestHarness.h"
#include "commands/draw/CmdArc.h"
#include "entities/CADArc.h"

namespace velmo::test {
namespace {

constexpr double kPi = std::numbers::pi;
const double kHalfRoot2 = std::sqrt(0.5);

class ArcCommandTest : public ::testing::Test {
 protected:
  TCommandTestHarness h;
  void SetUp() override { h.MarkHistory(); }
  TCADArc* ArcAt(int I) { return dynamic_cast<TCADArc*>(h.Entity(I)); }
  void ExpectArc(int I, const TPoint3D& S, const TPoint3D& M, const TPoint3D& E, const std::string& What) {
    TCADArc* arc = ArcAt(I);
    ASSERT_NE(arc, nullptr) << What;
    ASSERT_EQ(arc->PointCount(), 3) << What;
    const TPoint3D want[3] = {S, M, E};
    for (int k = 0; k < 3; ++k) {
      EXPECT_NEAR(arc->GetPoint(k).X, want[k].X, 1e-9) << What << " vertex " << k;
      EXPECT_NEAR(arc->GetPoint(k).Y, want[k].Y, 1e-9) << What << " vertex " << k;
    }
  }
};

TEST_F(ArcCommandTest, ThreePointsGiveAClockwiseHalfCircle) {
  h.Script({
      {"ARC", "Specify start point of arc or [Center]:"},
      {"0,0", "Specify second point of arc or [Center/End]:"},
      {"1,1", "Specify end point of arc:"},
      {"2,0", "Command:"},
  });
  ASSERT_EQ(h.EntityCount(), 1);
  // Legs at 45 and -45 deg: a sweep of -180, bulge -1; the midpoint lies left
  // of the chord, at (1,1).
  ExpectArc(0, {0, 0, 0}, {1, 1, 0}, {2, 0, 0}, "3P");
  EXPECT_NEAR(ArcAt(0)->GetCenter().X, 1.0, 1e-12);
  EXPECT_NEAR(ArcAt(0)->GetCenter().Y, 0.0, 1e-12);
  EXPECT_EQ(h.UndoCount(), 1);
}

TEST_F(ArcCommandTest, CenterStartEndAndCtrlForTheOtherWay) {
  h.Script({
      {"A", "Specify start point of arc or [Center]:"},
      {"C", "Specify center point of arc:"},
      {"0,0", "Specify start point of arc:"},
      {"1,0", "Specify end point of arc (hold Ctrl to switch direction) or [Angle/chord Length]:"},
  });
  h.Click({0, 5, 0});
  // Counter-clockwise from (1,0) to the ray through (0,5): a quarter to (0,1).
  ExpectArc(0, {1, 0, 0}, {kHalfRoot2, kHalfRoot2, 0}, {0, 1, 0}, "quarter");
  h.Type("ARC C 0,0 1,0");
  const TPoint3D p{0, 5, 0};
  h.Bridge->SetCursorPoint(p);
  const TPoint s = h.Bridge->WorldToScreen(p);
  h.Bridge->MouseDown(mbLeft, ssCtrl, s.X, s.Y);
  // The three-quarter arc the other way: its midpoint opposite, at -135 deg.
  ExpectArc(1, {1, 0, 0}, {-kHalfRoot2, -kHalfRoot2, 0}, {0, 1, 0}, "three quarters");
}

TEST_F(ArcCommandTest, MethodCommandsFeedTheirAnswers) {
  const double b15 = std::tan(kPi / 12);  // bulge of a 60 deg arc
  struct Case {
    const char* Line;
    TPoint3D Start, Mid, End;
  };
  const Case cases[] = {
      // Start (1,0), centre (0,0): the quarter to (0,1) by end point, angle
      // 90 and chord sqrt 2.
      {"ARC_SCE 1,0 0,0 0,5", {1, 0, 0}, {kHalfRoot2, kHalfRoot2, 0}, {0, 1, 0}},
      {"ARC_SCA 1,0 0,0 90", {1, 0, 0}, {kHalfRoot2, kHalfRoot2, 0}, {0, 1, 0}},
      {"ARC_SCL 1,0 0,0 1.4142135623730951", {1, 0, 0}, {kHalfRoot2, kHalfRoot2, 0}, {0, 1, 0}},
      {"ARC_CSE 0,0 1,0 0,5", {1, 0, 0}, {kHalfRoot2, kHalfRoot2, 0}, {0, 1, 0}},
      {"ARC_CSA 0,0 1,0 90", {1, 0, 0}, {kHalfRoot2, kHalfRoot2, 0}, {0, 1, 0}},
      {"ARC_CSL 0,0 1,0 1.4142135623730951", {1, 0, 0}, {kHalfRoot2, kHalfRoot2, 0}, {0, 1, 0}},
      // Start (0,0), end (2,0): angle 180 is bulge 1, the midpoint right of
      // the chord at (1,-1).
      {"ARC_SEA 0,0 2,0 180", {0, 0, 0}, {1, -1, 0}, {2, 0, 0}},
      // Start direction 90 against the chord at 0: the sweep is -180.
      {"ARC_SED 0,0 2,0 90", {0, 0, 0}, {1, 1, 0}, {2, 0, 0}},
      // Radius 2 on the chord 2: sweep 2 asin(1/2) = 60 deg; the midpoint
      // sits 1 * tan(15 deg) below the chord's middle. A negative radius
      // takes the major arc: bulge 1 / tan(15 deg).
      {"ARC_SER 0,0 2,0 2", {0, 0, 0}, {1, -b15, 0}, {2, 0, 0}},
      {"ARC_SER 0,0 2,0 -2", {0, 0, 0}, {1, -1.0 / b15, 0}, {2, 0, 0}},
  };
  int n = 0;
  for (const Case& c : cases) {
    h.Type(c.Line);
    EXPECT_EQ(h.Prompt(), "Command:") << c.Line;
    ASSERT_EQ(h.EntityCount(), n + 1) << c.Line;
    ExpectArc(n, c.Start, c.Mid, c.End, c.Line);
    ++n;
  }
}

TEST_F(ArcCommandTest, MethodPromptsAreTheStatesAfterTheFedAnswers) {
  h.Script({{"ARC_SCA", "Specify start point of arc or [Center]:"},
            {"1,0", "Specify center point of arc:"},
            {"0,0", "Specify included angle (hold Ctrl to switch direction):"}});
  h.Esc();
  h.Script({{"ARC_SER", "Specify start point of arc or [Center]:"},
            {"0,0", "Specify end point of arc:"},
            {"4,0", "Specify radius of arc (hold Ctrl to switch direction):"}});
  h.Esc();
  h.Script({{"ARC_CSE", "Specify center point of arc:"}});
}

TEST_F(ArcCommandTest, RefusedAnswers) {
  struct Case {
    const char* Setup;
    const char* Input;
    const char* Message;
  };
  const Case cases[] = {
      {"ARC 0,0 C", "0,0", "Invalid point."},             // start and centre coincide
      {"ARC 0,0", "0,0", "Invalid point."},               // second point on the start
      {"ARC_SCL 1,0 0,0", "3", "Invalid chord length."},  // the diameter is 2
      {"ARC_SER 0,0 4,0", "1", "Invalid radius."},        // radius below half the chord
      {"ARC_SCA 1,0 0,0", "abc", "Requires valid numeric angle or second point."},
      {"ARC_SCL 1,0 0,0", "abc", "Requires numeric distance or second point."},
      {"ARC", "abc", "Point or option keyword required."},
      {"ARC 0,0 1,1", "abc", "Invalid point."},
      {"ARC_SED 0,0 2,0", "0", "Invalid direction."},  // along the chord: no arc
  };
  for (const Case& c : cases) {
    h.Type(c.Setup);
    const std::string prompt = h.Prompt();
    h.MarkHistory();
    h.Type(c.Input);
    EXPECT_TRUE(h.HasMessage(c.Message, clCmdError)) << c.Setup << " / " << c.Input;
    EXPECT_EQ(h.Prompt(), prompt) << c.Setup << " / " << c.Input;
    h.Esc();
  }
  EXPECT_EQ(h.EntityCount(), 0);
}

TEST_F(ArcCommandTest, ContinueFromTheLastLine) {
  h.Script({{"ARC_CONT", "Command:"}});
  EXPECT_TRUE(h.HasMessage("No line or arc to continue.", clCmdError));
  h.AddLine({0, 0, 0}, {5, 0, 0});
  h.Script({{"ARC_CONT", "Specify end point of arc (hold Ctrl to switch direction):"}});
  // Tangent 0 at (5,0); the chord to (10,5) runs at 45 deg: a counter-
  // clockwise quarter about (5,5), its midpoint at -45 deg from the centre.
  h.Type("10,5");
  ExpectArc(1, {5, 0, 0}, {5 + 5 * kHalfRoot2, 5 - 5 * kHalfRoot2, 0}, {10, 5, 0}, "continued");
  // Enter at the first prompt does the same, now from the arc's end heading 90 deg.
  h.Script({{"ARC", "Specify start point of arc or [Center]:"},
            {"", "Specify end point of arc (hold Ctrl to switch direction):"}});
  h.Type("5,10");  // chord at 135 deg: again a quarter about (5,5), midpoint at 45 deg
  ExpectArc(2, {10, 5, 0}, {5 + 5 * kHalfRoot2, 5 + 5 * kHalfRoot2, 0}, {5, 10, 0}, "continued again");
}

TEST_F(ArcCommandTest, RightClickAtTheFirstPromptCancels) {
  h.Type("ARC");
  h.RightClick();
  EXPECT_TRUE(h.HasMessage("*Cancel*", clCmdError));
  EXPECT_EQ(h.Prompt(), "Command:");
}

TEST_F(ArcCommandTest, AnchorsAndPreview) {
  h.Type("ARC C 3,4");
  // The centre is the anchor of the start prompt, and the last point.
  auto* anchor = h.Bridge->TempObject();
  ASSERT_NE(anchor, nullptr);
  EXPECT_EQ(anchor->GetPoint(0), (TPoint3D{3, 4, 0}));
  EXPECT_EQ(h.Bridge->LastPoint(), (TPoint3D{3, 4, 0}));
  h.Type("4,4");
  auto* preview = dynamic_cast<TCADArc*>(h.Bridge->RubberBandPreview({3, 10, 0}));
  ASSERT_NE(preview, nullptr);
  EXPECT_NEAR(preview->GetPoint(2).X, 3.0, 1e-12);  // a quarter to (3,5)
  EXPECT_NEAR(preview->GetPoint(2).Y, 5.0, 1e-12);
}

TEST(ArcGeometry, MidpointsAndPresets) {
  // Positive bulge: the midpoint right of the chord.
  const TPoint3D m = ArcMidFromBulge({0, 0, 0}, {2, 0, 0}, 1.0);
  EXPECT_DOUBLE_EQ(m.X, 1.0);
  EXPECT_DOUBLE_EQ(m.Y, -1.0);
  EXPECT_TRUE(ArcMethodPresets("ARC").empty());
  ASSERT_EQ(ArcMethodPresets("arc_csa").size(), 2u);
  EXPECT_EQ(ArcMethodPresets("ARC_CSA")[1].PresetState, TArcState::EndAroundCenter);
  EXPECT_EQ(ArcMethodPresets("ARC_CSA")[1].Keyword, "Angle");
  ASSERT_EQ(ArcMethodPresets("ARC_CONT").size(), 1u);
  EXPECT_EQ(ArcMethodPresets("ARC_CONT")[0].Keyword, "");
}

}  // namespace
}  // namespace velmo::test
