// SETVAR, UNITS and LIMITS: every prompt and message walked in a session,
// and what later prompts format and accept after UNITS and LIMITS.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "commands/CommandTestHarness.h"
#include "commands/settings/CmdSetVar.h"
#include "core/NumberText.h"
#include "core/TextUtils.h"
#include "entities/CADDrawingVars.h"
#include "tests/support/ProcessSettingsScope.h"

namespace velmo::test {
namespace {

class SetVarUnitsLimitsTest : public ::testing::Test {
 protected:
  TProcessSettingsScope settings;
  TCommandTestHarness h;
  void SetUp() override { h.MarkHistory(); }
};

TEST_F(SetVarUnitsLimitsTest, SetVarWithNameAndValueOnOneLine) {
  h.Script({{"SETVAR ORTHOMODE 1", "Command:"}});
  EXPECT_TRUE(h.HasMessage("ORTHOMODE = 1", clCmdSuccess));
  EXPECT_EQ(h.SystemVars.GetValue("ORTHOMODE"), 1);
}

TEST_F(SetVarUnitsLimitsTest, SetVarPromptWalk) {
  h.Script({{"SETVAR", "Enter variable name or [?]:"},
            {"NOSUCHVAR", "Enter variable name or [?]:"},
            {"orthomode", "Enter new value for ORTHOMODE <0>:"},
            {"7", "Enter new value for ORTHOMODE <0>:"},
            {"", "Command:"}});
  EXPECT_TRUE(h.HasMessage("Unknown variable name. Type SETVAR ? for a list of variables.", clCmdError));
  EXPECT_EQ(h.SystemVars.GetValue("ORTHOMODE"), 0);
  EXPECT_FALSE(h.HasMessage("ORTHOMODE = 0", clCmdSuccess));
  h.Script({{"SV NOSUCHVAR 3", "Enter variable name or [?]:"}, {"", "Command:"}});
  h.Script({{"SETVAR", "Enter variable name or [?]:"}, {"", "Command:"}});
}

TEST_F(SetVarUnitsLimitsTest, SetVarReadOnlyVariable) {
  std::string name;
  for (const TSysVarDef& d : h.SystemVars.Items)
    if (d.ReadOnly && d.Waiting.empty() && name.empty()) name = d.Name;
  ASSERT_FALSE(name.empty());
  h.Script({{"SETVAR " + name, "Command:"}});
  EXPECT_TRUE(h.HasMessage(h.SystemVars.FormatReadOnly(h.SystemVars.FindVar(name)), 0));
}

TEST_F(SetVarUnitsLimitsTest, SetVarListsEveryVariableOnceSorted) {
  h.Script({{"SETVAR ?", "Command:"}});
  const std::vector<std::string> messages = h.Messages();
  std::vector<std::string> names;
  for (const TSysVarDef& d : h.SystemVars.Items) names.push_back(d.Name);
  std::sort(names.begin(), names.end(),
            [](const std::string& A, const std::string& B) { return CompareTextAscii(A, B) < 0; });
  std::ptrdiff_t previous = -1;
  for (const std::string& name : names) {
    const std::string line = Format("%-18s %s", {name, h.SystemVars.FormatValue(h.SystemVars.FindVar(name))});
    EXPECT_EQ(std::count(messages.begin(), messages.end(), line), 1) << line;
    const auto at = std::find(messages.begin(), messages.end(), line) - messages.begin();
    EXPECT_GT(at, previous) << line;
    previous = at;
  }
}

TEST_F(SetVarUnitsLimitsTest, SetVarWithoutTable) {
  h.Context().SystemVars = nullptr;
  h.Line("SETVAR");
  EXPECT_TRUE(h.HasMessage("System variables are not available.", clCmdError));
  h.Context().SystemVars = &h.SystemVars;
}

TEST_F(SetVarUnitsLimitsTest, UnitsWalkAndDefaults) {
  h.Canvas.SetLUprec(3);
  h.Canvas.SetAUprec(2);
  h.Script({{"UNITS", "Linear unit type [1=Scientific 2=Decimal 3=Engineering 4=Architectural 5=Fractional] <2>:"},
            {"6", "Linear unit type [1=Scientific 2=Decimal 3=Engineering 4=Architectural 5=Fractional] <2>:"},
            {"", "Precision (0-8) <3>:"},
            {"9", "Precision (0-8) <3>:"},
            {"", "Angle unit [1=Degrees 2=DMS 3=Grads 4=Radians 5=Surveyor] <1>:"},
            {"x", "Angle unit [1=Degrees 2=DMS 3=Grads 4=Radians 5=Surveyor] <1>:"},
            {"", "Angle precision (0-8) <2>:"},
            {"", "Command:"}});
  EXPECT_TRUE(h.HasMessage("Invalid (1-5).", clCmdError));
  EXPECT_TRUE(h.HasMessage("Invalid (0-8).", clCmdError));
  EXPECT_TRUE(h.HasMessage("Units configured.", clCmdSuccess));
  EXPECT_EQ(h.Canvas.DrawingVars->LUnits, 2);
  EXPECT_EQ(h.Canvas.GetLUprec(), 3);
  EXPECT_EQ(h.Canvas.DrawingVars->AUnits, 0);
  EXPECT_EQ(h.Canvas.GetAUprec(), 2);
}

TEST_F(SetVarUnitsLimitsTest, UnitsChangeWhatLaterPromptsShowAndAccept) {
  bool dialogAsked = false;
  h.Context().OnHostAction = [&](const std::string& Action) {
    dialogAsked = Action == "Units";
    return true;
  };
  h.Script({{"UNITS", "Command:"}});
  EXPECT_TRUE(dialogAsked);
  // Text after the name walks the command line even with the dialog there.
  h.Script({{"UNITS x", "Linear unit type [1=Scientific 2=Decimal 3=Engineering 4=Architectural 5=Fractional] <2>:"},
            {"2", "Precision (0-8) <4>:"},
            {"1", "Angle unit [1=Degrees 2=DMS 3=Grads 4=Radians 5=Surveyor] <1>:"},
            {"4", "Angle precision (0-8) <0>:"},
            {"3", "Command:"}});
  EXPECT_EQ(h.Canvas.DrawingVars->AUnits, 3);
  // The limits prompt formats lengths with one decimal now.
  h.Script({{"LIMITS", "Specify lower left corner or [ON/OFF] <-500.0,-500.0>:"}});
  h.Esc();
  // Typed angles are read in radians now.
  double angle = 0.0;
  EXPECT_TRUE(TryParseAngle(&h.Canvas, "1.5708", angle));
  EXPECT_NEAR(angle, 1.5708, 1e-9);
}

TEST_F(SetVarUnitsLimitsTest, LimitsPromptsAndSwitches) {
  h.Script({{"LIMITS", "Specify lower left corner or [ON/OFF] <-500.0000,-500.0000>:"},
            {"", "Specify upper right corner <500.0000,500.0000>:"},
            {"", "Command:"}});
  EXPECT_TRUE(h.HasMessage("Reset Model space limits:", 0));
  EXPECT_EQ(h.Canvas.DrawingVars->LimMin.X, -500.0);
  h.Script({{"LIMITS", "Specify lower left corner or [ON/OFF] <-500.0000,-500.0000>:"},
            {"left", "Specify lower left corner or [ON/OFF] <-500.0000,-500.0000>:"},
            {"0,0,5", "Specify upper right corner <500.0000,500.0000>:"},
            {"ON", "Specify upper right corner <500.0000,500.0000>:"},
            {"420,297", "Command:"}});
  EXPECT_TRUE(h.HasMessage("Point or option keyword required.", clCmdError));
  EXPECT_EQ(h.Canvas.DrawingVars->LimMin.X, 0.0);
  EXPECT_EQ(h.Canvas.DrawingVars->LimMin.Z, 0.0);
  EXPECT_EQ(h.Canvas.DrawingVars->LimMax.X, 420.0);
  EXPECT_EQ(h.Canvas.DrawingVars->LimMax.Y, 297.0);
  h.Script({{"LIMITS off", "Command:"}});
  EXPECT_EQ(h.Canvas.DrawingVars->LimCheck, 0);
  h.Script({{"LIMITS", "Specify lower left corner or [ON/OFF] <0.0000,0.0000>:"}, {"on", "Command:"}});
  EXPECT_EQ(h.Canvas.DrawingVars->LimCheck, 1);
  // Both corners on one line.
  h.Script({{"LIMITS 1,2 3,4", "Command:"}});
  EXPECT_EQ(h.Canvas.DrawingVars->LimMax.Y, 4.0);
}

}  // namespace
}  // namespace velmo::test
