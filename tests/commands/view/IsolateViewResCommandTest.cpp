// ISOLATEOBJECTS, HIDEOBJECTS, UNISOLATEOBJECTS, VIEWRES, VIEWBACK and
// VIEWFORWARD.
#include <gtest/gtest.h>

#include <string>

#include "commands/CommandTestHarness.h"
#include "commands/view/CmdIsolate.h"
#include "entities/CADDrawingVars.h"

namespace velmo::test {
namespace {

constexpr TColor kOrange = 24768;

class IsolateViewResCommandTest : public ::testing::Test {
 protected:
  TCommandTestHarness h;
  TDrawObject* a = nullptr;
  TDrawObject* b = nullptr;
  TDrawObject* c = nullptr;
  void SetUp() override {
    h.Canvas.RulerVisible = false;
    h.Canvas.SetViewWindow(0, 100, 0, 100);
    a = h.AddLine({0, 0, 0}, {10, 0, 0});
    b = h.AddLine({0, 10, 0}, {10, 10, 0});
    c = h.AddLine({0, 20, 0}, {10, 20, 0});
    h.MarkHistory();
  }
};

TEST_F(IsolateViewResCommandTest, IsolateHideAndShowAgain) {
  const int undo = h.UndoCount();
  h.Canvas.SelectObject(c);
  h.Script({{"HIDEOBJECTS", "Command:"}});
  EXPECT_TRUE(c->Hidden);
  EXPECT_EQ(h.SelectedCount(), 0);
  h.Canvas.SelectObject(a);
  h.Script({{"ISOLATEOBJECTS", "Command:"}});
  EXPECT_FALSE(a->Hidden);
  EXPECT_TRUE(b->Hidden);
  EXPECT_TRUE(c->Hidden);
  EXPECT_TRUE(h.Canvas.IsolationActive);
  h.Script({{"UNISOLATEOBJECTS", "Command:"}});
  EXPECT_FALSE(a->Hidden || b->Hidden || c->Hidden);
  EXPECT_FALSE(h.Canvas.IsolationActive);
  EXPECT_EQ(h.UndoCount(), undo);
}

TEST_F(IsolateViewResCommandTest, HideWithNothingSelectedDoesNothing) {
  h.Script({{"HIDEOBJECTS", "Select objects:"}, {"", "Command:"}});
  EXPECT_FALSE(a->Hidden || b->Hidden || c->Hidden);
  EXPECT_FALSE(h.Canvas.IsolationActive);
}

TEST_F(IsolateViewResCommandTest, ViewResPromptsAndLimits) {
  h.Script({{"VIEWRES", "Do you want fast zooms? [Yes/No] <Y>:"},
            {"X", "Do you want fast zooms? [Yes/No] <Y>:"},
            {"N", "Enter circle zoom percent (1-20000) <1000>:"},
            {"0", "Enter circle zoom percent (1-20000) <1000>:"},
            {"20001", "Enter circle zoom percent (1-20000) <1000>:"},
            {"12.5", "Enter circle zoom percent (1-20000) <1000>:"},
            {"20000", "Command:"}});
  EXPECT_TRUE(h.HasMessage("Invalid option keyword.", clCmdError));
  EXPECT_TRUE(h.HasMessage("Requires an integer between 1 and 20000.", clCmdError));
  EXPECT_TRUE(h.HasMessage("Regenerating model.", clCmdSuccess));
  EXPECT_EQ(h.Canvas.DrawingVars->ViewRes, 20000);
  // Both answers on one line; with REGENMODE off the regeneration waits.
  h.Canvas.DrawingVars->RegenMode = 0;
  h.MarkHistory();
  h.Script({{"VIEWRES Y 500", "Command:"}});
  EXPECT_EQ(h.Canvas.DrawingVars->ViewRes, 500);
  EXPECT_TRUE(h.HasMessage("Regen queued.", clCmdDefaultColor));
  h.Script({{"VIEWRES", "Do you want fast zooms? [Yes/No] <Y>:"},
            {"", "Enter circle zoom percent (1-20000) <500>:"},
            {"", "Command:"}});
  EXPECT_EQ(h.Canvas.DrawingVars->ViewRes, 500);
}

TEST_F(IsolateViewResCommandTest, ViewBackAndForward) {
  h.Script({{"VIEWBACK", "Command:"}});
  EXPECT_TRUE(h.HasMessage("No previous view saved.", kOrange));
  h.Script({{"VIEWFORWARD", "Command:"}});
  EXPECT_TRUE(h.HasMessage("No next view saved.", kOrange));
  h.Canvas.ZoomWindow(10, 10, 30, 30);
  const TViewportParams before = h.Canvas.OwnView();
  h.Canvas.ZoomWindow(40, 40, 50, 50);
  const TViewportParams zoomed = h.Canvas.OwnView();
  h.Script({{"VIEWBACK", "Command:"}});
  EXPECT_NEAR(h.Canvas.OwnView().MinX, before.MinX, 1e-9);
  EXPECT_NEAR(h.Canvas.OwnView().MaxY, before.MaxY, 1e-9);
  h.Script({{"VIEWFORWARD", "Command:"}});
  EXPECT_NEAR(h.Canvas.OwnView().MinX, zoomed.MinX, 1e-9);
  EXPECT_NEAR(h.Canvas.OwnView().MaxY, zoomed.MaxY, 1e-9);
}

}  // namespace
}  // namespace velmo::test
