// ORTHO, SNAP, GRID, GRIDTEXT, GRIDMAJOR, ISOPLANE, ISODRAFT, -OSNAP,
// APERTURE, GRIPSIZE, DSETTINGS and OSNAP as a user meets them: each prompt
// and message walked in a session, and what each leaves on the canvas.
#include <gtest/gtest.h>

#include <string>

#include "commands/CommandTestHarness.h"
#include "commands/settings/CmdSettings.h"
#include "entities/CADDrawingVars.h"
#include "tests/support/ProcessSettingsScope.h"

namespace velmo::test {
namespace {

class DraftingCommandsTest : public ::testing::Test {
 protected:
  TProcessSettingsScope settings;
  TCommandTestHarness h;
  void SetUp() override { h.MarkHistory(); }
  TDraftingSettings Drafting() {
    TDraftingSettings s;
    h.Canvas.DrawingVars->GetDraftingSettings(s);
    return s;
  }
};

TEST_F(DraftingCommandsTest, Ortho) {
  h.Script({{"ORTHO", "Enter mode [ON/OFF] <OFF>:"}, {"X", "Enter mode [ON/OFF] <OFF>:"}, {"ON", "Command:"}});
  EXPECT_TRUE(h.HasMessage("Invalid option keyword.", clCmdError));
  EXPECT_TRUE(h.Canvas.OrthoMode);
  EXPECT_TRUE(h.Canvas.DrawingVars->OrthoMode);
  h.Script({{"ORTHO", "Enter mode [ON/OFF] <ON>:"}, {"", "Command:"}});
  EXPECT_TRUE(h.Canvas.OrthoMode);
  h.Script({{"ORTHO OFF", "Command:"}});
  EXPECT_FALSE(h.Canvas.OrthoMode);
}

TEST_F(DraftingCommandsTest, SnapPromptsAndSpacings) {
  h.Script({
      {"SNAP", "Specify snap spacing or [ON/OFF/Aspect/Legacy/Style/Type] <10.0000>:"},
      {"-1", "Specify snap spacing or [ON/OFF/Aspect/Legacy/Style/Type] <10.0000>:"},
      {"L", "Specify snap spacing or [ON/OFF/Aspect/Legacy/Style/Type] <10.0000>:"},
      {"Q", "Specify snap spacing or [ON/OFF/Aspect/Legacy/Style/Type] <10.0000>:"},
      {"A", "Specify horizontal spacing <10.0000>:"},
      {"x", "Specify horizontal spacing <10.0000>:"},
      {"5", "Specify vertical spacing <10.0000>:"},
      {"", "Command:"},
  });
  EXPECT_TRUE(h.HasMessage("Value must be positive and nonzero.", clCmdError));
  EXPECT_TRUE(h.HasMessage(
      "SNAP Legacy is not available in Velmo: the cursor snaps only while a point is asked for.", 0x60C0));
  EXPECT_TRUE(h.HasMessage("Invalid option keyword.", clCmdError));
  EXPECT_TRUE(h.HasMessage("Requires a positive spacing.", clCmdError));
  EXPECT_EQ(Drafting().snapUnitX, 5);
  EXPECT_EQ(Drafting().snapUnitY, 10);
  EXPECT_FALSE(h.Canvas.SnapMode);  // Aspect leaves the switch alone
  h.Script({{"SNAP 2", "Command:"}});
  EXPECT_TRUE(h.Canvas.SnapMode);
  EXPECT_EQ(Drafting().snapUnitX, 2);
  EXPECT_EQ(Drafting().snapUnitY, 2);
  h.Script({
      {"SNAP", "Specify snap spacing or [ON/OFF/Aspect/Legacy/Style/Type] <2.0000>:"},
      {"S", "Enter snap grid style [Standard/Isometric] <S>:"},
      {"I", "Specify vertical spacing <2.0000>:"},
      {"3", "Command:"},
  });
  EXPECT_EQ(Drafting().snapStyl, 1);
  EXPECT_EQ(Drafting().snapUnitX, 3);
  h.Script({
      {"SNAP", "Specify snap spacing or [ON/OFF/Aspect/Legacy/Style/Type] <3.0000>:"},
      {"T", "Enter snap type [Polar/Grid] <Grid>:"},
      {"P", "Command:"},
  });
  EXPECT_EQ(Drafting().snapType, 1);
  h.Script({{"SNAP OFF", "Command:"}});
  EXPECT_FALSE(h.Canvas.SnapMode);
}

TEST_F(DraftingCommandsTest, GridGridTextAndGridMajor) {
  h.Script({{"GRID", "Grid spacing or ON/OFF <10.0000>:"},
            {"", "Grid spacing or ON/OFF <10.0000>:"},
            {"2.5", "Command:"}});
  EXPECT_TRUE(h.HasMessage("Invalid input. Enter a positive number, ON, or OFF.", clCmdError));
  EXPECT_TRUE(h.HasMessage("Grid spacing set to 2.5000", clCmdSuccess));
  EXPECT_TRUE(h.Canvas.GridVisible);
  EXPECT_EQ(h.Canvas.GridSize, 2.5);
  h.Script({{"GRID off", "Command:"}});
  EXPECT_FALSE(h.Canvas.GridVisible);
  EXPECT_TRUE(h.HasMessage("Grid OFF", 0));
  h.Script({{"GRIDTEXT", "Command:"}});
  EXPECT_TRUE(h.Canvas.GridText);
  EXPECT_TRUE(h.HasMessage("Grid text ON", clCmdSuccess));
  h.Script({{"GRIDMAJOR", "Enter major grid line interval <5>:"}, {"0", "Command:"}});
  EXPECT_TRUE(h.HasMessage("Invalid. Enter a positive integer.", clCmdError));
  h.Script({{"GRIDMAJOR", "Enter major grid line interval <5>:"}, {"8", "Command:"}});
  EXPECT_EQ(h.Canvas.GridMajor, 8);
  EXPECT_TRUE(h.HasMessage("Grid major set to 8", clCmdSuccess));
}

TEST_F(DraftingCommandsTest, IsoplaneAndIsodraft) {
  // Enter cycles Left, Top, Right and back over three runs.
  h.Script({{"ISOPLANE", "Enter isometric plane setting [Left/Top/Right] <Top>:"}, {"", "Command:"}});
  EXPECT_TRUE(h.HasMessage("Current isometric plane is: Left", clCmdDefaultColor));
  EXPECT_TRUE(h.HasMessage("Current isometric plane is: Top", clCmdDefaultColor));
  h.Script({{"ISOPLANE", "Enter isometric plane setting [Left/Top/Right] <Right>:"}, {"", "Command:"}});
  h.Script({{"ISOPLANE", "Enter isometric plane setting [Left/Top/Right] <Left>:"},
            {"Q", "Enter isometric plane setting [Left/Top/Right] <Left>:"},
            {"", "Command:"}});
  EXPECT_EQ(Drafting().snapIsoPair, 0);
  EXPECT_EQ(Drafting().snapStyl, 0);  // ISOPLANE never switches the style
  const char* prompt =
      "Enter isometric drafting option [Orthographic/isoplaneLeft/isoplaneTop/isoplaneRight] <Orthographic>:";
  h.Script({{"ISODRAFT", prompt}, {"T", "Command:"}});
  EXPECT_EQ(Drafting().snapStyl, 1);
  EXPECT_EQ(Drafting().snapIsoPair, 1);
  h.Script({{"ISODRAFT O", "Command:"}});
  EXPECT_EQ(Drafting().snapStyl, 0);
  h.Script({{"ISODRAFT Top", "Command:"}});
  EXPECT_EQ(Drafting().snapStyl, 1);
  EXPECT_EQ(Drafting().snapIsoPair, 1);
  h.Script({{"ISODRAFT",
             "Enter isometric drafting option [Orthographic/isoplaneLeft/isoplaneTop/isoplaneRight] <isoplaneTop>:"},
            {"zz", "Enter isometric drafting option [Orthographic/isoplaneLeft/isoplaneTop/isoplaneRight] "
                   "<isoplaneTop>:"},
            {"", "Command:"}});
}

TEST_F(DraftingCommandsTest, DashOsnapByName) {
  h.Script({{"-OSNAP", "Enter list of object snap modes:"}, {"end,mid cen", "Command:"}});
  EXPECT_TRUE(h.HasMessage("Current osnap modes: End,Mid,Cen,Nod,Qua,Int,Nea", 0)) << h.Messages()[0];
  EXPECT_EQ(h.Canvas.OsnapTypes, (TOsnapTypes{ostEndpoint, ostMidpoint, ostCenter}));
  EXPECT_TRUE(h.Canvas.OsnapEnabled);
  h.MarkHistory();
  h.Script({{"-OSNAP", "Enter list of object snap modes:"}, {"mid, none, end", "Command:"}});
  EXPECT_TRUE(h.HasMessage("Current osnap modes: End,Mid,Cen", 0));
  EXPECT_EQ(h.Canvas.OsnapTypes, (TOsnapTypes{ostEndpoint}));
  h.Script({{"-OSNAP", "Enter list of object snap modes:"},
            {"end,xyz", "Enter list of object snap modes:"},
            {"off", "Command:"}});
  EXPECT_TRUE(h.HasMessage("Invalid object snap modifier \"XYZ\".", clCmdError));  // typed text is upper-cased
  EXPECT_TRUE(h.Canvas.OsnapTypes.IsEmpty());
  EXPECT_TRUE(h.Canvas.OsnapEnabled);
  h.MarkHistory();
  h.Script({{"-OSNAP", "Enter list of object snap modes:"}, {"", "Command:"}});
  EXPECT_TRUE(h.HasMessage("Current osnap modes: None", 0));
}

TEST_F(DraftingCommandsTest, ApertureAndGripSize) {
  h.Script({{"APERTURE", "Object snap target height (1-50 pixels) <15>:"},
            {"0", "Object snap target height (1-50 pixels) <15>:"},
            {"51", "Object snap target height (1-50 pixels) <15>:"},
            {"50", "Command:"}});
  EXPECT_TRUE(h.HasMessage("Value must be between 1 and 50.", clCmdError));
  EXPECT_EQ(h.Canvas.OsnapAperture, 50);
  h.Script({{"APERTURE 7", "Command:"}});
  EXPECT_EQ(h.Canvas.OsnapAperture, 7);
  h.Script({{"GRIPSIZE", "Enter grip size (1-20) <5>:"}, {"", "Command:"}});
  EXPECT_TRUE(h.HasMessage("Invalid. Enter 1-20.", clCmdError));
  h.Script({{"GRIPSIZE", "Enter grip size (1-20) <5>:"}, {"12", "Command:"}});
  EXPECT_EQ(h.Canvas.GripSize, 12);
  EXPECT_TRUE(h.HasMessage("Grip size set to 12", clCmdSuccess));
}

TEST_F(DraftingCommandsTest, DraftingSettingsDialogPages) {
  h.Script({{"DSETTINGS", "Command:"}});
  EXPECT_TRUE(h.HasMessage("The Drafting Settings dialog is not available here.", clCmdNoDialog));
  std::vector<int> pages;
  ShowDraftingSettingsHook = [&](TCADCanvas* Canvas, TCADSystemVars*, int Page) {
    EXPECT_EQ(Canvas, &h.Canvas);
    pages.push_back(Page);
    return true;
  };
  h.Script({{"OSNAP", "Command:"}, {"DSETTINGS", "Command:"}, {"DDOSNAP", "Command:"}});
  ShowDraftingSettingsHook = nullptr;
  EXPECT_EQ(pages, (std::vector<int>{2, 0, 2}));
}

}  // namespace
}  // namespace velmo::test
