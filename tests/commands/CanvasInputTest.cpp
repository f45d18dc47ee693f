// The canvas's own mouse and key handlers driving the command framework:
// presses on the drawing view reach the running command through the
// canvas's OnMouseDown as points at the cursor, the request flags follow the
// command's prompt, typed keys reach the command line, Esc cancels the
// command (or clears the selection when none runs) and a right press with
// nothing to finish repeats the last command.
//
// The canvas shows the harness's fixed view: one pixel per unit, y up,
// drawing point (x, y) at pixel (x, 1000 - y).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CommandTestHarness.h"
#include "SpineTestCommands.h"
#include "canvas/SelectionManager.h"
#include "entities/CADLine.h"

namespace velmo::test {
namespace {

class CanvasInputTest : public ::testing::Test {
 protected:
  TCommandTestHarness h;
  TCADCanvas& C = h.Canvas;

  void SetUp() override {
    RegisterSpineTestCommands(h);
    C.SetRulerVisible(false);
    C.SetViewWindow(0, 1000, 0, 1000);
    // The canvas's links to its command line and wiring, as the program's
    // SetCanvasCommandLine makes them.
    C.CommandLine = &h.CommandLine;
    C.CommandLineHelper = h.Helper.get();
    C.CommandLink = h.Helper.get();
    h.Host.Now = 10000;
    h.MarkHistory();
  }
  void TearDown() override {
    C.CommandLine = nullptr;
    C.CommandLineHelper = nullptr;
    C.CommandLink = nullptr;
  }

  // A left click of the user on the drawing view at drawing point (X, Y):
  // the pointer comes there, presses and releases.
  void ClickAt(double X, double Y, TMouseButton B = mbLeft) {
    const int px = static_cast<int>(X), py = 1000 - static_cast<int>(Y);
    const TShiftState held = B == mbLeft ? ssLeft : B == mbRight ? ssRight : ssMiddle;
    C.MouseMove(TCanvasMouseEvent{mbLeft, ssNone, px, py});
    C.MouseDown(TCanvasMouseEvent{B, held, px, py});
    C.MouseUp(TCanvasMouseEvent{B, ssNone, px, py});
    h.Host.Now += 1000;
  }
  // Keys typed on the drawing view.
  void TypeOnView(const std::string& Text) {
    for (char ch : Text) {
      const std::uint16_t key = ch >= 'a' && ch <= 'z' ? static_cast<std::uint16_t>(ch - 'a' + 'A')
                                : ch == ' '            ? VK_SPACE
                                                       : VK_UNKNOWN;
      C.KeyEvent(TCanvasKeyEvent{key, ssNone, std::string(1, ch), false});
    }
  }
  void KeyOnView(std::uint16_t Key) { C.KeyEvent(TCanvasKeyEvent{Key, ssNone, "", false}); }
};

TEST_F(CanvasInputTest, ClicksOnTheViewArePointsOfTheRunningCommand) {
  h.Run("TLINE");
  EXPECT_TRUE(C.WaitingForPoint);
  EXPECT_FALSE(C.CommandBaseValid);
  ClickAt(100, 100);
  EXPECT_TRUE(C.CommandBaseValid);  // the rubber band's base
  EXPECT_EQ(C.CommandBasePoint, (TPoint3D{100, 100, 0}));
  ClickAt(300, 250);
  EXPECT_EQ(SpineLog, (std::vector<std::string>{"CLICK:100,100,0", "CLICK:300,250,0"}));
  ASSERT_EQ(h.EntityCount(), 1);
  // The command took the clicks: no pick, no selection window, no drag.
  EXPECT_TRUE(C.ClickConsumed);
  EXPECT_EQ(C.State, cstNone);
  EXPECT_FALSE(C.WindowAwaitingSecondClick);
  EXPECT_EQ(h.SelectedCount(), 0);
  EXPECT_EQ(h.Prompt(), "Specify next point or [Undo]:");

  h.Enter();
  EXPECT_FALSE(h.CommandActive());
  EXPECT_FALSE(C.WaitingForPoint);
  // Without a command a click on the new line selects it.
  ClickAt(200, 175);  // the middle of (100, 100)-(300, 250)
  EXPECT_EQ(h.SelectedCount(), 1);
}

TEST_F(CanvasInputTest, LineDrawnWithClicksOnTheViewThroughItsRubberBand) {
  h.Run("LINE");
  ClickAt(100, 100);
  // The command's rubber band makes the line its tool: the view draws.
  EXPECT_EQ(C.State, cstDrawing);
  ClickAt(300, 100);
  ClickAt(300, 200);
  h.Enter();
  EXPECT_FALSE(h.CommandActive());
  EXPECT_EQ(C.State, cstNone);
  EXPECT_EQ(C.CurrentTool, dtNone);
  ASSERT_EQ(h.EntityCount(), 2);
  auto* first = dynamic_cast<TCADLine*>(h.Entity(0));
  auto* second = dynamic_cast<TCADLine*>(h.Entity(1));
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(first->GetStartPoint(), (TPoint3D{100, 100, 0}));
  EXPECT_EQ(first->GetEndPoint(), (TPoint3D{300, 100, 0}));
  EXPECT_EQ(second->GetEndPoint(), (TPoint3D{300, 200, 0}));
}

TEST_F(CanvasInputTest, TheObjectRequestFlagFollowsThePromptAndClicksStillPick) {
  TDrawObject* line = h.AddLine({100, 100, 0}, {300, 100, 0});
  h.Run("TSEL");
  EXPECT_TRUE(C.WaitingForSelection);
  EXPECT_FALSE(C.WaitingForPoint);
  ClickAt(200, 102);
  // The command saw the click; the canvas picked the line for the request.
  EXPECT_EQ(SpineLog, std::vector<std::string>{"CLICK:200,102,0"});
  EXPECT_EQ(C.GetSelection().Items(), std::vector<TDrawObject*>{line});
  h.Enter();
  EXPECT_TRUE(h.HasMessage("1 selected"));
  EXPECT_FALSE(C.WaitingForSelection);
}

TEST_F(CanvasInputTest, CommandsTypedOnTheViewRunThroughTheCommandLine) {
  TypeOnView("tline");
  EXPECT_EQ(h.CommandLine.GetInputText(), "TLINE");
  KeyOnView(VK_RETURN);
  EXPECT_TRUE(h.CommandActive());
  EXPECT_EQ(h.Prompt(), "Specify first point:");
  // A blank submits a typed point as Enter does.
  TypeOnView("5,5 ");
  EXPECT_EQ(SpineLog, std::vector<std::string>{"TYPED:5,5,0"});
  EXPECT_EQ(h.CommandLine.GetInputText(), "");
}

TEST_F(CanvasInputTest, EscOnTheViewCancelsTheCommandAndEndsItsToolWithoutTheReceiver) {
  h.Run("TLINE");
  ClickAt(100, 100);
  int picks = 0;
  C.CurrentTool = dtPickPoint;
  C.PointPickCallback = [&](TCADCanvas*, const TPoint3D&, bool) { ++picks; };
  KeyOnView(VK_ESCAPE);
  EXPECT_FALSE(h.CommandActive());
  EXPECT_FALSE(C.WaitingForPoint);
  EXPECT_EQ(C.CurrentTool, dtNone);
  EXPECT_EQ(picks, 0);
  EXPECT_EQ(h.Prompt(), "Command:");
}

TEST_F(CanvasInputTest, EscWithNothingRunningClearsTheSelection) {
  TDrawObject* line = h.AddLine({100, 100, 0}, {300, 100, 0});
  C.SelectObject(line);
  KeyOnView(VK_ESCAPE);
  EXPECT_EQ(h.SelectedCount(), 0);
}

TEST_F(CanvasInputTest, ARightPressWithNothingToFinishRepeatsTheLastCommand) {
  h.Run("TLINE");
  h.Enter();
  ASSERT_FALSE(h.CommandActive());
  ClickAt(500, 500, mbRight);
  EXPECT_TRUE(h.CommandActive());
  EXPECT_EQ(h.Prompt(), "Specify first point:");
}

TEST_F(CanvasInputTest, TheMouseHooksLeaveTheCanvasWithTheWiring) {
  h.Run("TLINE");
  EXPECT_TRUE(static_cast<bool>(C.OnMouseDown));
  h.Esc();
  EXPECT_FALSE(static_cast<bool>(C.OnMouseDown));
  h.Run("TLINE");
  h.Helper->Disconnect();
  EXPECT_FALSE(static_cast<bool>(C.OnMouseDown));
  EXPECT_FALSE(static_cast<bool>(C.OnMouseMove));
  EXPECT_FALSE(C.WaitingForPoint);
  ClickAt(10, 10);  // reaches no command
  EXPECT_TRUE(SpineLog.empty());
}

// A click on empty canvas begins an implied selection window. A command
// started before its second corner ends it: a middle-button pan afterwards
// brings no window back, and the state is the command's, not "selecting".
TEST_F(CanvasInputTest, ACommandsStartEndsAPendingImpliedWindow) {
  ClickAt(500, 500);
  ASSERT_TRUE(C.WindowAwaitingSecondClick);
  ASSERT_EQ(C.State, cstSelecting);
  h.Type("LINE");
  EXPECT_FALSE(C.WindowAwaitingSecondClick);
  EXPECT_NE(C.State, cstSelecting);

  // A middle-button drag pans; its release does not resume a window.
  C.MouseMove(TCanvasMouseEvent{mbLeft, ssNone, 300, 300});
  C.MouseDown(TCanvasMouseEvent{mbMiddle, ssMiddle, 300, 300});
  C.MouseMove(TCanvasMouseEvent{mbLeft, ssMiddle, 340, 330});
  C.MouseUp(TCanvasMouseEvent{mbMiddle, ssNone, 340, 330});
  EXPECT_FALSE(C.WindowAwaitingSecondClick);
  EXPECT_NE(C.State, cstSelecting);
  h.Esc();
  EXPECT_NE(C.State, cstSelecting);
}

// Esc while a command runs: the command's "*Cancel*" alone; at "Command:",
// the command line's "*Cancelled*".
TEST_F(CanvasInputTest, EscapeWritesOneCancelMessage) {
  h.Type("LINE");
  h.MarkHistory();
  h.Esc();
  EXPECT_EQ(h.Messages(), (std::vector<std::string>{"*Cancel*"}));
  h.MarkHistory();
  h.Esc();
  EXPECT_EQ(h.Messages(), (std::vector<std::string>{"*Cancelled*"}));
}

}  // namespace
}  // namespace velmo::test
