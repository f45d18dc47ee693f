// LTSCALE, COLOR, LWEIGHT, PTYPE, FILL, QTEXT, REGENAUTO, DRAGMODE, ELEV and
// BASE: each prompt and message walked in a session, and the value each
// leaves in the drawing or the system-variable table.
#include <gtest/gtest.h>

#include <string>

#include "commands/CommandTestHarness.h"
#include "commands/settings/CmdDrawingSettings.h"
#include "commands/utility/CmdProps.h"
#include "core/NumberText.h"
#include "core/TextUtils.h"
#include "entities/CADDrawingVars.h"
#include "render/GeometryStyle.h"
#include "tests/support/ProcessSettingsScope.h"

namespace velmo::test {
namespace {

constexpr TColor kOrange = 24768;

class DrawingSettingsCommandsTest : public ::testing::Test {
 protected:
  TProcessSettingsScope settings;
  TCommandTestHarness h;
  void SetUp() override { h.MarkHistory(); }
  TCADDrawingVars& Vars() { return *h.Canvas.DrawingVars; }
};

TEST_F(DrawingSettingsCommandsTest, LtScale) {
  h.Script({{"LTSCALE", "Enter new linetype scale factor <1.0000>:"},
            {"0", "Enter new linetype scale factor <1.0000>:"},
            {"abc", "Enter new linetype scale factor <1.0000>:"},
            {"2,5", "Command:"}});
  EXPECT_TRUE(h.HasMessage("Value must be positive and nonzero.", clCmdError));
  EXPECT_TRUE(h.HasMessage("Regenerating model.", clCmdDefaultColor));
  EXPECT_EQ(Vars().LtScale, 2.5);
  // The same value again: nothing stored, still the regeneration line.
  h.Canvas.DrawingVars->RegenMode = 0;
  h.MarkHistory();
  h.Script({{"LTSCALE 2.5", "Command:"}});
  EXPECT_TRUE(h.HasMessage("Regen queued.", clCmdDefaultColor));
  h.Script({{"LTSCALE", "Enter new linetype scale factor <2.5000>:"}, {"", "Command:"}});
}

TEST_F(DrawingSettingsCommandsTest, ColorPromptsAndValues) {
  h.Script({{"COLOR", "Enter default object color [Truecolor/COlorbook] <BYLAYER>:"},
            {"byblock", "Enter default object color [Truecolor/COlorbook] <BYLAYER>:"},
            {"purple", "Enter default object color [Truecolor/COlorbook] <BYLAYER>:"},
            {"T", "Red,Green,Blue:"},
            {"", "Enter default object color [Truecolor/COlorbook] <BYLAYER>:"},
            {"T", "Red,Green,Blue:"},
            {"255,128,0", "Command:"}});
  EXPECT_TRUE(h.HasMessage("Velmo objects have no ByBlock color.", kOrange));
  EXPECT_TRUE(h.HasMessage("A color is BYLAYER, a name (red, yellow, green, cyan, blue, magenta, white), a number "
                           "from 1 to 255, or red,green,blue.",
                           clCmdError));
  std::int32_t expected = 0;
  ASSERT_TRUE(ParseColorSpec("255,128,0", expected));
  EXPECT_EQ(Vars().CurrentColor, expected);
  h.Script({{"-COLOR red", "Command:"}});
  ASSERT_TRUE(ParseColorSpec("red", expected));
  EXPECT_EQ(Vars().CurrentColor, expected);
  h.Script({{"-COLOR", "Enter default object color [Truecolor/COlorbook] <red>:"}, {"", "Command:"}});
  EXPECT_EQ(Vars().CurrentColor, expected);
}

TEST_F(DrawingSettingsCommandsTest, LWeightListAndValues) {
  h.Script({{"LWEIGHT", "Enter default lineweight for new objects or [?]:"},
            {"?", "Enter default lineweight for new objects or [?]:"},
            {"3", "Enter default lineweight for new objects or [?]:"},
            {"0.35", "Command:"}});
  EXPECT_TRUE(h.HasMessage("Current lineweight: ByLayer", clCmdDefaultColor));
  EXPECT_TRUE(h.HasMessage("ByLayer  ByBlock  Default", clCmdDefaultColor));
  std::string all;
  for (int lw : {0, 5, 9, 13, 15, 18, 20, 25, 30, 35, 40, 50, 53, 60, 70, 80, 90, 100, 106, 120, 140, 158, 200, 211})
    all += (all.empty() ? "" : "  ") + LineweightToStr(lw);
  EXPECT_TRUE(h.HasMessage(all, clCmdDefaultColor));
  EXPECT_TRUE(h.HasMessage("A lineweight is ByLayer, ByBlock, Default or a value in millimetres from 0 to 2.11.",
                           clCmdError));
  EXPECT_EQ(Vars().CurrentLineWidth, 35);
  h.Script({{"-LWEIGHT bylayer", "Command:"}});
  EXPECT_EQ(Vars().CurrentLineWidth, -1);
}

TEST_F(DrawingSettingsCommandsTest, PType) {
  h.SystemVars.SetValue("PDMODE", 3);
  const std::string size = h.SystemVars.FormatValue(h.SystemVars.FindVar("PDSIZE"));
  h.Script({{"PTYPE", "Enter new value for PDMODE <3>:"},
            {"x", "Enter new value for PDMODE <3>:"},
            {"", "Enter new value for PDSIZE <" + size + ">:"},
            {"", "Command:"}});
  EXPECT_TRUE(h.HasMessage("Current point modes:  PDMODE=3  PDSIZE=" + size, clCmdDefaultColor));
  EXPECT_EQ(h.SystemVars.GetValue("PDMODE"), 3);
  h.Script({{"PTYPE", "Enter new value for PDMODE <3>:"},
            {"34", "Enter new value for PDSIZE <" + size + ">:"},
            {"2", "Command:"}});
  EXPECT_EQ(h.SystemVars.GetValue("PDMODE"), 34);
  EXPECT_EQ(h.SystemVars.GetValue("PDSIZE"), 2);
}

TEST_F(DrawingSettingsCommandsTest, OnOffSwitches) {
  struct Case {
    const char* Command;
    const char* Variable;
  };
  for (const Case& c : {Case{"FILL", "FILLMODE"}, Case{"QTEXT", "QTEXTMODE"}, Case{"REGENAUTO", "REGENMODE"}}) {
    const std::string cmd = c.Command;
    h.SystemVars.SetValue(c.Variable, 1);
    h.MarkHistory();
    h.Script({{cmd, "Enter mode [ON/OFF] <ON>:"}, {"maybe", "Enter mode [ON/OFF] <ON>:"}, {"OFF", "Command:"}});
    EXPECT_TRUE(h.HasMessage("Invalid option keyword.", clCmdError)) << cmd;
    EXPECT_EQ(h.SystemVars.GetValue(c.Variable), 0) << cmd;
    h.Script({{cmd, "Enter mode [ON/OFF] <OFF>:"}, {"", "Command:"}});
    EXPECT_EQ(h.SystemVars.GetValue(c.Variable), 0) << cmd;
    h.Script({{cmd + " on", "Command:"}});
    EXPECT_EQ(h.SystemVars.GetValue(c.Variable), 1) << cmd;
    // Without the table each says it is not available.
    h.Context().SystemVars = nullptr;
    h.Line(cmd);
    EXPECT_TRUE(h.HasMessage(cmd + " is not available here.", clCmdError)) << cmd;
    h.Context().SystemVars = &h.SystemVars;
  }
}

TEST_F(DrawingSettingsCommandsTest, DragMode) {
  h.SystemVars.SetValue("DRAGMODE", 1);
  h.Script({{"DRAGMODE", "Enter new value [ON/OFF/Auto] <ON>:"},
            {"Q", "Enter new value [ON/OFF/Auto] <ON>:"},
            {"A", "Command:"}});
  EXPECT_EQ(h.SystemVars.GetValue("DRAGMODE"), 2);
  h.Script({{"DRAGMODE", "Enter new value [ON/OFF/Auto] <Auto>:"}, {"OFF", "Command:"}});
  EXPECT_EQ(h.SystemVars.GetValue("DRAGMODE"), 0);
}

TEST_F(DrawingSettingsCommandsTest, ElevAndThickness) {
  h.Script({{"ELEV 10 2", "Command:"}});
  EXPECT_EQ(Vars().Elevation, 10.0);
  EXPECT_EQ(Vars().Thickness, 2.0);
  h.Script({{"ELEV", "Specify new default elevation <10.0000>:"},
            {"high", "Specify new default elevation <10.0000>:"},
            {"", "Specify new default thickness <2.0000>:"},
            {"0", "Command:"}});
  EXPECT_TRUE(h.HasMessage("Requires numeric distance or two points.", clCmdError));
  EXPECT_EQ(Vars().Elevation, 10.0);
  EXPECT_EQ(Vars().Thickness, 0.0);
}

TEST_F(DrawingSettingsCommandsTest, Base) {
  h.Script({{"BASE", "Enter base point <0.0000,0.0000,0.0000>:"},
            {"here", "Enter base point <0.0000,0.0000,0.0000>:"},
            {"1,2,3", "Command:"}});
  EXPECT_TRUE(h.HasMessage("Invalid point.", clCmdError));
  EXPECT_EQ(Vars().InsBase.Z, 3.0);
  h.Script({{"BASE", "Enter base point <1.0000,2.0000,3.0000>:"}, {"", "Command:"}});
  EXPECT_EQ(Vars().InsBase.X, 1.0);
}

}  // namespace
}  // namespace velmo::test
