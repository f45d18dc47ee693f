// LINE as a user meets it: scripted sessions through the command line, the
// segments it adds (one undo record each), its Undo and Close options, Enter
// at the first prompt, direct distance, cancelling, the rubber band and the
// loss of the canvas preview.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "canvas/UndoRedo.h"
#include "commands/CommandTestHarness.h"
#include "commands/draw/CmdLine.h"
#include "commands/draw/DrawCommands.h"
#include "entities/CADDrawingVars.h"
#include "entities/CADLine.h"

namespace velmo::test {
namespace {

class LineCommandTest : public ::testing::Test {
 protected:
  TCommandTestHarness h;
  void SetUp() override { h.MarkHistory(); }
  // What LINE remembers in this drawing.
  const TDrawCommandMemory& Memory() { return DrawCommandMemory(h.Canvas); }
  TCADLine* LineAt(int I) { return dynamic_cast<TCADLine*>(h.Entity(I)); }
  void ExpectLine(int I, const TPoint3D& A, const TPoint3D& B) {
    TCADLine* line = LineAt(I);
    ASSERT_NE(line, nullptr) << "entity " << I;
    EXPECT_EQ(line->GetStartPoint(), A) << "entity " << I;
    EXPECT_EQ(line->GetEndPoint(), B) << "entity " << I;
  }
};

TEST_F(LineCommandTest, PromptsFollowThePointsGiven) {
  h.Script({
      {"LINE", "Specify first point:"},
      {"0,0", "Specify next point or [Undo]:"},
      {"10,0", "Specify next point or [Undo]:"},
      {"10,10", "Specify next point or [Close/Undo]:"},
      {"", "Command:"},
  });
  ASSERT_EQ(h.EntityCount(), 2);
  ExpectLine(0, {0, 0, 0}, {10, 0, 0});
  ExpectLine(1, {10, 0, 0}, {10, 10, 0});
  EXPECT_EQ(h.UndoCount(), 2);  // one record per segment
  EXPECT_EQ(h.UndoText(), "Add Line");
}

TEST_F(LineCommandTest, CloseDrawsTheClosingSegmentAndEnds) {
  h.Type("LINE 0,0 10,0 10,10 C");
  EXPECT_EQ(h.Prompt(), "Command:");
  ASSERT_EQ(h.EntityCount(), 3);
  ExpectLine(0, {0, 0, 0}, {10, 0, 0});
  ExpectLine(1, {10, 0, 0}, {10, 10, 0});
  ExpectLine(2, {10, 10, 0}, {0, 0, 0});
  EXPECT_EQ(h.UndoCount(), 3);
  EXPECT_TRUE(Memory().HasLastLineEnd);
  EXPECT_EQ(Memory().LastLineEnd, (TPoint3D{0, 0, 0}));
  // The alias runs the same command.
  h.Type("L 0,0 5,5");
  EXPECT_EQ(h.Prompt(), "Specify next point or [Undo]:");
  EXPECT_EQ(h.EntityCount(), 4);
}

TEST_F(LineCommandTest, UndoTakesBackTheLastSegmentAndItsRecord) {
  h.Type("LINE 0,0 10,0");
  ASSERT_EQ(h.EntityCount(), 1);
  ASSERT_EQ(h.UndoCount(), 1);
  h.Keyword("U");
  EXPECT_EQ(h.Prompt(), "Specify next point or [Undo]:");  // the first point stays
  EXPECT_EQ(h.EntityCount(), 0);
  EXPECT_EQ(h.UndoCount(), 0);  // the history lost exactly that record
  EXPECT_EQ(Memory().LastLineEnd, (TPoint3D{0, 0, 0}));
  h.Keyword("U");
  EXPECT_EQ(h.Prompt(), "Specify first point:");
  // A new chain starts from scratch.
  h.Type("3,3");
  h.Type("4,4");
  ASSERT_EQ(h.EntityCount(), 1);
  ExpectLine(0, {3, 3, 0}, {4, 4, 0});
}

TEST_F(LineCommandTest, UndoTakesBackItsOwnSegmentEvenBehindANewerRecord) {
  h.Type("LINE 0,0 10,0 20,0");
  ASSERT_EQ(h.EntityCount(), 2);
  // Something else files a record after the last segment (a script or tool
  // acting on the drawing meanwhile).
  TDrawObject* other = h.AddLine({50, 50, 0}, {60, 60, 0});
  const std::string otherHandle = other->Handle;
  ASSERT_EQ(h.UndoCount(), 3);
  h.Keyword("U");
  // The segment (10,0)-(20,0) went; the other line and its record stayed.
  ASSERT_EQ(h.EntityCount(), 2);
  ExpectLine(0, {0, 0, 0}, {10, 0, 0});
  EXPECT_EQ(h.Entity(1)->Handle, otherHandle);
  EXPECT_EQ(h.UndoCount(), 2);
  h.Canvas.Undo();  // the newest record is still the other line's
  ASSERT_EQ(h.EntityCount(), 1);
  ExpectLine(0, {0, 0, 0}, {10, 0, 0});
}

TEST_F(LineCommandTest, UndoInsideAnOpenUndoGroupTakesBackOnlyItsSegment) {
  h.Canvas.BeginUndoGroup("Script");
  h.Type("LINE 0,0 10,0 20,0");
  h.Keyword("U");
  h.Enter();
  h.Canvas.EndUndoGroup();
  ASSERT_EQ(h.EntityCount(), 1);
  ExpectLine(0, {0, 0, 0}, {10, 0, 0});
  ASSERT_EQ(h.UndoCount(), 1);
  auto* group = dynamic_cast<TCompositeCommand*>(h.Canvas.UndoManager->GetUndo(0));
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(group->Count(), 1);  // only the first segment's add record
  h.Canvas.Undo();
  EXPECT_EQ(h.EntityCount(), 0);
}

TEST_F(LineCommandTest, EnterAtTheFirstPromptContinuesFromTheLastLineEnd) {
  // No LINE has drawn yet: Enter ends the command, nothing is added.
  h.Script({{"LINE", "Specify first point:"}, {"", "Command:"}});
  EXPECT_EQ(h.EntityCount(), 0);
  h.Type("LINE 0,0 7,3");
  h.Enter();
  ASSERT_EQ(h.Prompt(), "Command:");
  h.Script({{"LINE", "Specify first point:"},
            {"", "Specify next point or [Undo]:"},
            {"7,9", "Specify next point or [Undo]:"}});
  ASSERT_EQ(h.EntityCount(), 2);
  ExpectLine(1, {7, 3, 0}, {7, 9, 0});
}

TEST_F(LineCommandTest, TextThatIsNoPointOrOptionIsRefusedInRed) {
  struct Case {
    const char* Setup;  // typed after LINE
    const char* Input;
    const char* Message;
    const char* Prompt;
  };
  const Case cases[] = {
      {"", "5", "Invalid point.", "Specify first point:"},  // a bare number is no first point
      {"", "X", "Invalid point.", "Specify first point:"},
      {"0,0", "X", "Point or option keyword required.", "Specify next point or [Undo]:"},
      // Close is offered only from three points on.
      {"0,0 5,0", "C", "Point or option keyword required.", "Specify next point or [Undo]:"},
  };
  for (const Case& c : cases) {
    h.Type(std::string("LINE ") + c.Setup);
    const int before = h.EntityCount();
    h.MarkHistory();
    h.Type(c.Input);
    EXPECT_TRUE(h.HasMessage(c.Message, clCmdError)) << c.Setup << " / " << c.Input;
    EXPECT_EQ(h.Prompt(), c.Prompt) << c.Setup << " / " << c.Input;
    EXPECT_EQ(h.EntityCount(), before);
    h.Esc();
  }
}

TEST_F(LineCommandTest, DirectDistanceRunsTowardTheCursor) {
  h.Type("LINE 2,1");
  h.MoveCursor({102, 1, 0});  // due east of the last point
  h.Type("5");
  ASSERT_EQ(h.EntityCount(), 1);
  ExpectLine(0, {2, 1, 0}, {7, 1, 0});
  h.MoveCursor({7, 11, 0});  // due north now
  h.Type("2.5");
  ASSERT_EQ(h.EntityCount(), 2);
  ExpectLine(1, {7, 1, 0}, {7, 3.5, 0});
}

TEST_F(LineCommandTest, SegmentDirectionIsToldToTheCanvas) {
  h.Type("LINE 0,0 0,4");
  EXPECT_TRUE(h.Bridge->LastSegmentAngleKnown);
  EXPECT_DOUBLE_EQ(h.Bridge->LastSegmentAngle, std::atan2(4.0, 0.0));  // pi/2
  EXPECT_EQ(h.Bridge->LastPoint(), (TPoint3D{0, 4, 0}));
  // The same point again: a zero-length line, and no direction.
  h.Type("0,4");
  ASSERT_EQ(h.EntityCount(), 2);
  ExpectLine(1, {0, 4, 0}, {0, 4, 0});
  EXPECT_FALSE(h.Bridge->LastSegmentAngleKnown);
}

TEST_F(LineCommandTest, EscKeepsTheSegmentsAndWritesCancelInRed) {
  h.Type("LINE 0,0 1,0 1,1 0,1");
  h.Esc();
  EXPECT_TRUE(h.HasMessage("*Cancel*", clCmdError));
  EXPECT_EQ(h.Prompt(), "Command:");
  EXPECT_EQ(h.EntityCount(), 3);
  EXPECT_EQ(h.UndoCount(), 3);
}

TEST_F(LineCommandTest, RightClickIsEnterWithoutAContextMenu) {
  h.Type("LINE 0,0");
  h.Click({4, 0, 0});
  ASSERT_EQ(h.EntityCount(), 1);
  ExpectLine(0, {0, 0, 0}, {4, 0, 0});
  h.Bridge->ContextMenuSuppressed = false;
  h.RightClick();
  EXPECT_TRUE(h.Bridge->ContextMenuSuppressed);
  EXPECT_EQ(h.Prompt(), "Command:");
}

TEST_F(LineCommandTest, SegmentsTakeTheDrawingsCurrentProperties) {
  TLayer* walls = h.Canvas.GetOrCreateLayer("Walls");
  h.Canvas.SetCurrentLayer(walls);
  h.Canvas.SetCurrentColor(0x0000FF);
  h.Canvas.SetCurrentLineWidth(35);
  h.Canvas.DrawingVars->Thickness = 2.5;
  h.Type("LINE 0,0 1,1");
  ASSERT_EQ(h.EntityCount(), 1);
  EXPECT_EQ(h.Entity(0)->Color, 0x0000FF);
  EXPECT_EQ(h.Entity(0)->Lineweight, 35);
  EXPECT_EQ(h.Entity(0)->Layer, walls);
  EXPECT_DOUBLE_EQ(h.Entity(0)->Extra().Thickness, 2.5);
}

TEST_F(LineCommandTest, ACommandEndingLateLeavesANewerRubberBandAlone) {
  // A command freed after another one started (its operation was still on
  // the stack) removes only its own preview.
  auto early = std::make_unique<TLineCmd>(&h.Context());
  early->Execute("");
  h.Type("LINE");
  early.reset();
  EXPECT_TRUE(h.Bridge->RubberBandActive());
  EXPECT_EQ(h.Bridge->RubberBandKind(), dtLine);
  h.Type("0,0");
  EXPECT_NE(h.Bridge->RubberBandPreview({1, 1, 0}), nullptr);
}

TEST_F(LineCommandTest, RubberBandRunsFromTheLastPointWhileTheCommandRuns) {
  h.Type("LINE");
  EXPECT_EQ(h.Bridge->RubberBandKind(), dtLine);
  EXPECT_TRUE(h.Bridge->RubberBandActive());
  EXPECT_TRUE(h.Bridge->TrackingEnabled());                    // a deferred snap may wait for the first point
  EXPECT_EQ(h.Bridge->RubberBandPreview({5, 5, 0}), nullptr);  // nothing before the first point
  h.Type("1,2");
  EXPECT_FALSE(h.Bridge->TrackingEnabled());
  auto* preview = dynamic_cast<TCADLine*>(h.Bridge->RubberBandPreview({5, 5, 0}));
  ASSERT_NE(preview, nullptr);
  EXPECT_EQ(preview->GetStartPoint(), (TPoint3D{1, 2, 0}));
  EXPECT_EQ(preview->GetEndPoint(), (TPoint3D{5, 5, 0}));
  h.Enter();
  EXPECT_EQ(h.Bridge->RubberBandKind(), dtNone);
  EXPECT_EQ(h.Canvas.CurrentTool, dtNone);
}

TEST_F(LineCommandTest, AnotherToolTakingTheCanvasOverEndsTheCommandQuietly) {
  h.Type("LINE 0,0");
  h.Canvas.BeginPan();  // the canvas leaves the drawing state
  EXPECT_FALSE(h.Bridge->RubberBandActive());
  h.MarkHistory();
  h.Type("10,0");
  EXPECT_EQ(h.EntityCount(), 0);
  EXPECT_EQ(h.Prompt(), "Command:");
  EXPECT_FALSE(h.HasMessage("*Cancel*"));
}

}  // namespace
}  // namespace velmo::test
