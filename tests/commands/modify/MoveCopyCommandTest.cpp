// MOVE and COPY as a user meets them: the prompts of every step, base point
// and second point, typed displacements and their remembered defaults, the
// preview, locked layers, COPYMODE, the copy-mode option, Multiple, Undo of
// one placement, arrays with and without Fit, Esc, and one undo step per run.
#include <gtest/gtest.h>

#include <string>

#include "canvas/SelectionManager.h"
#include "canvas/UndoRedo.h"
#include "commands/CommandTestHarness.h"
#include "core/ProcessSettings.h"
#include "entities/CADLine.h"
#include "entities/Layer.h"
#include "support/ProcessSettingsScope.h"

namespace velmo::test {
namespace {

class MoveCopyTest : public ::testing::Test {
 protected:
  TProcessSettingsScope settings;
  TCommandTestHarness h;
  TDrawObject* line = nullptr;
  void SetUp() override {
    line = h.AddLine({0, 0, 0}, {10, 0, 0});
    h.MarkHistory();
  }
  TPoint3D Start(int I) { return h.Entity(I)->GetPoint(0); }
  void Select(TDrawObject* E) { h.Canvas.SelectObject(E); }
};

TEST_F(MoveCopyTest, MoveByTwoPointsWithThePreviewIsOneUndoStep) {
  Select(line);
  h.Script({
      {"MOVE", "Specify base point or [Displacement] <Displacement>:"},
      {"1,1", "Specify second point or <use first point as displacement>:"},
  });
  EXPECT_EQ(h.Canvas.PreviewKind, 1);
  EXPECT_EQ(h.Canvas.PreviewBase, (TPoint3D{1, 1, 0}));
  h.MoveCursor({4, 5, 0});
  EXPECT_EQ(h.Canvas.PreviewPoint, (TPoint3D{4, 5, 0}));
  h.Script({{"6,5", "Command:"}});
  EXPECT_EQ(h.Canvas.PreviewKind, 0);
  EXPECT_EQ(Start(0), (TPoint3D{5, 4, 0}));
  EXPECT_EQ(h.UndoCount(), 2);
  EXPECT_EQ(h.UndoText(), "Move 1 object(s)");
  EXPECT_EQ(h.SelectedCount(), 1);  // the selection stays
  h.Canvas.Undo();
  EXPECT_EQ(Start(0), (TPoint3D{0, 0, 0}));
}

TEST_F(MoveCopyTest, EnterAtTheSecondPointUsesTheBasePointAsTheVector) {
  h.Script({
      {"M", "Select objects:"},
      {"5,0", "Select objects:"},
      {"", "Specify base point or [Displacement] <Displacement>:"},
      {"1,1", "Specify second point or <use first point as displacement>:"},
      {"abc", "Specify second point or <use first point as displacement>:"},
      {"", "Command:"},
  });
  EXPECT_TRUE(h.HasMessage("Invalid point.", clCmdError));
  EXPECT_EQ(Start(0), (TPoint3D{1, 1, 0}));
}

TEST_F(MoveCopyTest, TypedDisplacementIsRememberedForTheNextRun) {
  Select(line);
  h.Script({
      {"MOVE", "Specify base point or [Displacement] <Displacement>:"},
      {"x", "Specify base point or [Displacement] <Displacement>:"},
      {"D", "Specify displacement <0.0000, 0.0000, 0.0000>:"},
      {"1;2", "Specify displacement <0.0000, 0.0000, 0.0000>:"},
      {"@3,4", "Command:"},
  });
  EXPECT_TRUE(h.HasMessage("Point or option keyword required.", clCmdError));
  EXPECT_TRUE(h.HasMessage("Invalid point.", clCmdError));
  EXPECT_EQ(Start(0), (TPoint3D{3, 4, 0}));
  // Enter at the base point, Enter at the displacement: the same vector again.
  h.Script({
      {"MOVE", "Specify base point or [Displacement] <Displacement>:"},
      {"", "Specify displacement <3.0000, 4.0000, 0.0000>:"},
      {"", "Command:"},
  });
  EXPECT_EQ(Start(0), (TPoint3D{6, 8, 0}));
  EXPECT_EQ(h.UndoCount(), 3);
}

TEST_F(MoveCopyTest, MoveToTheBasePointOrOfLockedEntitiesRecordsNothing) {
  Select(line);
  h.Type("MOVE");
  h.Type("2,2");
  h.Type("2,2");
  EXPECT_EQ(h.UndoCount(), 1);
  TLayer* locked = h.Canvas.GetOrCreateLayer("Locked");
  line->SetLayer(locked);
  locked->Locked = true;
  h.Canvas.ClearSelection();
  h.Canvas.Selection->Add(line);
  h.Type("MOVE");
  h.Type("0,0");
  h.Type("5,5");
  EXPECT_TRUE(h.HasMessage("1 locked object(s) left unchanged - unlock in Properties to edit.", clCmdError));
  EXPECT_EQ(Start(0), (TPoint3D{0, 0, 0}));
  EXPECT_EQ(h.UndoCount(), 1);
}

TEST_F(MoveCopyTest, EmptySelectionEndsSilently) {
  h.Script({{"MOVE", "Select objects:"}, {"", "Command:"}});
  h.Script({{"COPY", "Select objects:"}, {"", "Command:"}});
  EXPECT_EQ(h.UndoCount(), 1);
  EXPECT_EQ(h.EntityCount(), 1);
}

TEST_F(MoveCopyTest, CopyMultipleUndoAndEnterAsOneStep) {
  Select(line);
  h.Script({
      {"COPY", "Specify base point or [Displacement/mOde] <Displacement>:"},
      {"0,0", "Specify second point or [Array] <use first point as displacement>:"},
      {"0,10", "Specify second point or [Array/Exit/Undo] <Exit>:"},
      {"0,20", "Specify second point or [Array/Exit/Undo] <Exit>:"},
      {"0,30", "Specify second point or [Array/Exit/Undo] <Exit>:"},
  });
  EXPECT_TRUE(h.HasMessage("Current settings:  Copy mode = Multiple", clCmdDefaultColor));
  EXPECT_EQ(h.Canvas.PreviewKind, 2);
  ASSERT_EQ(h.EntityCount(), 4);
  EXPECT_EQ(h.UndoCount(), 4);  // one step per placement while the run lasts
  h.Script({{"U", "Specify second point or [Array/Exit/Undo] <Exit>:"}});
  EXPECT_EQ(h.EntityCount(), 3);  // only the newest placement went
  EXPECT_EQ(h.SelectedCount(), 1);  // the source is selected again for the preview
  h.Script({{"", "Command:"}});
  EXPECT_EQ(h.UndoCount(), 2);
  EXPECT_EQ(h.UndoText(), "Copy");
  EXPECT_EQ(h.SelectedCount(), 0);
  EXPECT_EQ(Start(1), (TPoint3D{0, 10, 0}));
  EXPECT_EQ(Start(2), (TPoint3D{0, 20, 0}));
  EXPECT_NE(h.Entity(1)->Handle, line->Handle);
  h.Canvas.Undo();
  EXPECT_EQ(h.EntityCount(), 1);  // the whole run in one step
}

TEST_F(MoveCopyTest, UndoOfAPlacementLeavesAnotherCommandsRecordAlone) {
  Select(line);
  h.Type("COPY");
  h.Type("0,0");
  h.Type("0,10");
  // A script files something while COPY waits.
  h.AddLine({50, 50, 0}, {60, 60, 0});
  ASSERT_EQ(h.EntityCount(), 3);
  h.Type("U");
  EXPECT_EQ(h.EntityCount(), 3);  // nothing of the run was on top: nothing undone
  h.Enter();
  EXPECT_EQ(h.UndoCount(), 3);
}

TEST_F(MoveCopyTest, CopyModeSingleAndTheModeOption) {
  h.SystemVars.SetValue("COPYMODE", 1);
  Select(line);
  h.Script({
      {"CP", "Specify base point or [Displacement/mOde/Multiple] <Displacement>:"},
      {"0,0", "Specify second point or [Array] <use first point as displacement>:"},
      {"5,5", "Command:"},
  });
  EXPECT_TRUE(h.HasMessage("Current settings:  Copy mode = Single", clCmdDefaultColor));
  EXPECT_EQ(h.EntityCount(), 2);
  // M switches this run to multiple without touching COPYMODE.
  Select(line);
  h.Script({
      {"COPY", "Specify base point or [Displacement/mOde/Multiple] <Displacement>:"},
      {"M", "Specify base point or [Displacement/mOde] <Displacement>:"},
      {"0,0", "Specify second point or [Array] <use first point as displacement>:"},
      {"1,1", "Specify second point or [Array/Exit/Undo] <Exit>:"},
      {"E", "Command:"},
  });
  EXPECT_EQ(h.SystemVars.GetValue("COPYMODE"), 1.0);
  // O then M changes COPYMODE itself.
  Select(line);
  h.Script({
      {"COPY", "Specify base point or [Displacement/mOde/Multiple] <Displacement>:"},
      {"mo", "Enter a copy mode option [Single/Multiple] <Single>:"},
      {"x", "Enter a copy mode option [Single/Multiple] <Single>:"},
      {"M", "Specify base point or [Displacement/mOde] <Displacement>:"},
  });
  EXPECT_TRUE(h.HasMessage("Invalid option keyword.", clCmdError));
  EXPECT_EQ(h.SystemVars.GetValue("COPYMODE"), 0.0);
  h.Esc();
}

TEST_F(MoveCopyTest, ArrayPlacesItemsAtTheSpacingOrFitted) {
  Select(line);
  h.Script({
      {"COPY", "Specify base point or [Displacement/mOde] <Displacement>:"},
      {"0,0", "Specify second point or [Array] <use first point as displacement>:"},
      {"A", "Enter number of items to array:"},
      {"0", "Enter number of items to array:"},
      {"4", "Specify second point or [Fit]:"},
      {"30,0", "Specify second point or [Array/Exit/Undo] <Exit>:"},
  });
  EXPECT_TRUE(h.HasMessage("Value must be positive and nonzero.", clCmdError));
  ASSERT_EQ(h.EntityCount(), 4);
  EXPECT_EQ(Start(1).X, 30);
  EXPECT_EQ(Start(2).X, 60);
  EXPECT_EQ(Start(3).X, 90);
  h.Script({
      {"A", "Enter number of items to array:"},
      {"4", "Specify second point or [Fit]:"},
      {"F", "Specify second point or [Array]:"},
      {"0,30", "Specify second point or [Array/Exit/Undo] <Exit>:"},
  });
  ASSERT_EQ(h.EntityCount(), 7);
  EXPECT_EQ(Start(4).Y, 10);
  EXPECT_EQ(Start(5).Y, 20);
  EXPECT_EQ(Start(6).Y, 30);
  // One item places nothing.
  h.Script({
      {"A", "Enter number of items to array:"},
      {"1", "Specify second point or [Fit]:"},
      {"5,5", "Specify second point or [Array/Exit/Undo] <Exit>:"},
      {"", "Command:"},
  });
  EXPECT_EQ(h.EntityCount(), 7);
  EXPECT_EQ(h.UndoCount(), 2);  // the run is one step
}

TEST_F(MoveCopyTest, TypedDisplacementPlacesOnceEvenInMultipleMode) {
  Select(line);
  h.Script({
      {"COPY", "Specify base point or [Displacement/mOde] <Displacement>:"},
      {"D", "Specify displacement <0.0000, 0.0000, 0.0000>:"},
      {"0,5,1", "Command:"},
  });
  ASSERT_EQ(h.EntityCount(), 2);
  EXPECT_EQ(Start(1), (TPoint3D{0, 5, 1}));
  EXPECT_EQ(ProcessSettings().ModifyDefaults.LastCopyDisplacement, (TPoint3D{0, 5, 1}));
}

TEST_F(MoveCopyTest, EscKeepsThePlacementsAsOneStep) {
  Select(line);
  h.Type("COPY");
  h.Type("0,0");
  h.Type("0,10");
  h.Type("0,20");
  h.Esc();
  EXPECT_EQ(h.Prompt(), "Command:");
  EXPECT_TRUE(h.HasMessage("*Cancel*", clCmdError));
  EXPECT_EQ(h.EntityCount(), 3);
  EXPECT_EQ(h.UndoCount(), 2);
  EXPECT_EQ(h.UndoText(), "Copy");
  EXPECT_EQ(h.Canvas.PreviewKind, 0);
}

TEST_F(MoveCopyTest, RightClickIsEnter) {
  Select(line);
  h.Type("COPY");
  h.Type("0,0");
  h.Type("0,10");
  h.RightClick();
  EXPECT_EQ(h.Prompt(), "Command:");
  EXPECT_EQ(h.EntityCount(), 2);
}

}  // namespace
}  // namespace velmo::test
