// HELP, STATUS, TIME and CAL as a user meets them: the reference with its
// categories, aliases and plug-in commands; the drawing summary with limits,
// extents and modes; the elapsed timer on a test clock; and the calculator's
// table of expressions, errors included.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "commands/CommandTestHarness.h"
#include "commands/query/CmdCal.h"
#include "commands/query/CmdQuery.h"
#include "commands/query/CmdQueryReports.h"
#include "core/CADDraftingVars.h"
#include "core/ProcessSettings.h"
#include "core/ScopeExit.h"
#include "entities/CADDrawingVars.h"
#include "entities/Layer.h"
#include "support/ProcessSettingsScope.h"

namespace velmo::test {
namespace {

// --- HELP ---------------------------------------------------------------------------------------

TEST(HelpCommand, GroupsByCategoryWithAliasesAndCounts) {
  TCommandTestHarness h;
  h.MarkHistory();
  h.Script({{"? LINE", "Command:"}});  // text after the name is ignored
  const std::vector<std::string> lines = h.Messages();
  const std::vector<TColor> colours = h.MessageColours();
  std::string rule, thin;
  for (int i = 0; i < 51; ++i) rule += "═";
  for (int i = 0; i < 49; ++i) thin += "─";
  ASSERT_GE(lines.size(), 5u);
  EXPECT_EQ(lines[1], rule);
  EXPECT_EQ(lines[2], "  Velmo Command Reference");
  EXPECT_EQ(lines[3], rule);
  EXPECT_EQ(colours[1], 0x800000);
  EXPECT_EQ(colours[2], 0x800000);
  // The query category, its commands in name order with their aliases.
  const auto query = std::find(lines.begin(), lines.end(), "Query:");
  ASSERT_NE(query, lines.end());
  EXPECT_EQ(colours[static_cast<std::size_t>(query - lines.begin())], 0x008000);
  EXPECT_NE(std::find(lines.begin(), lines.end(),
                      "  AREA / AA                Measure area (pick corners, or an internal point)"),
            lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(),
                      "  MEASUREGEOM              Measure distance, radius, angle, area and volume"),
            lines.end());
  EXPECT_EQ(lines[lines.size() - 2], thin);
  EXPECT_EQ(lines.back(), "Active commands: " + std::to_string(h.Registry().CommandCount()));
  EXPECT_EQ(std::find(lines.begin(), lines.end(), "Loaded plugin commands:"), lines.end());
}

TEST(HelpCommand, LongNamesPushTheDescriptionAndPluginsAreCounted) {
  TCommandTestHarness h;
  h.Registry().RegisterCommand("AVERYLONGCOMMANDNAME", "AV,AVL", "Zz", "Long one", nullptr);
  const TScopeExit unset([] { PluginCommandInfoHooks() = {}; });
  PluginCommandInfoHooks().Count = [] { return 1; };
  PluginCommandInfoHooks().Get = [](int, std::string& N, std::string& A, std::string& D) {
    N = "PLUGCMD";
    A = "";
    D = "From a plug-in";
  };
  h.MarkHistory();
  h.Run("HELP");
  const std::vector<std::string> lines = h.Messages();
  EXPECT_NE(std::find(lines.begin(), lines.end(), "  AVERYLONGCOMMANDNAME / AV,AVL Long one"), lines.end());
  const auto heading = std::find(lines.begin(), lines.end(), "Loaded plugin commands:");
  ASSERT_NE(heading, lines.end());
  EXPECT_EQ(*(heading - 1), "");
  EXPECT_EQ(*(heading + 1), "  PLUGCMD                  From a plug-in");
  EXPECT_EQ(lines.back(), "Active commands: " + std::to_string(h.Registry().CommandCount() + 1));
}

// --- STATUS ----------------------------------------------------------------------------------------

TEST(StatusCommand, EmptyDrawingAndModes) {
  TCommandTestHarness h;
  TCADDrawingVars& v = *h.Canvas.DrawingVars;
  v.LimMin = {0, 0, 0};
  v.LimMax = {420, 297, 0};
  h.Canvas.SetLimCheck(0);
  h.Canvas.GridSize = 5;
  TDraftingSettings ds;
  v.GetDraftingSettings(ds);
  ds.snapUnitX = 2.5;
  ds.snapUnitY = 1;
  ds.gridUnitY = 0;
  v.SetDraftingSettings(ds);
  h.Canvas.OsnapEnabled = true;
  h.Canvas.OsnapTypes = TOsnapTypes{ostEndpoint, ostCenter};
  h.Canvas.GridVisible = true;
  h.MarkHistory();
  h.Script({{"STATUS", "Command:"}});
  EXPECT_EQ(h.Messages(), (std::vector<std::string>{
                              "> STATUS",
                              "0 objects in this drawing",
                              "Model space limits are X:     0.0000  Y:     0.0000  (Off)",
                              "                       X:   420.0000  Y:   297.0000",
                              "Model space uses       *Nothing*",
                              "Display shows          X:     0.0000  Y:     0.0000",
                              "                       X:  1000.0000  Y:  1000.0000",
                              "Snap resolution is     X:     2.5000  Y:     1.0000",
                              "Grid spacing is        X:     5.0000  Y:     5.0000",
                              "",
                              "Current space:         Model space",
                              "Current layout:        Model",
                              "Current layer:         \"0\"",
                              "Current color:         BYLAYER",
                              "Current linetype:      BYLAYER",
                              "Current lineweight:    ByLayer",
                              "Grid on  Ortho off  Snap off",
                              "Object snap modes:     Endpoint, Center",
                          }));
}

TEST(StatusCommand, ExtentsBeyondTheLimitsAndOtherSettings) {
  TCommandTestHarness h;
  TCADDrawingVars& v = *h.Canvas.DrawingVars;
  v.LimMin = {0, 0, 0};
  v.LimMax = {100, 100, 0};
  h.Canvas.SetLimCheck(1);
  h.AddLine({10, 10, 0}, {150, 20, 0});
  h.Canvas.SetCurrentColor(0x0000FF);
  h.Canvas.OsnapTypes = TOsnapTypes{};
  const TScopeExit unset([] { CurrentLayoutHook() = nullptr; });
  CurrentLayoutHook() = [](const TCADCanvas*, std::string& Name) {
    Name = "Sheet 1";
    return true;
  };
  h.MarkHistory();
  h.Run("STATUS");
  const std::vector<std::string> lines = h.Messages();
  EXPECT_EQ(lines[1], "1 objects in this drawing");
  EXPECT_EQ(lines[2], "Model space limits are X:     0.0000  Y:     0.0000");
  EXPECT_EQ(lines[4], "Model space uses       X:    10.0000  Y:    10.0000");
  EXPECT_EQ(lines[5], "                       X:   150.0000  Y:    20.0000  **Over");
  EXPECT_NE(std::find(lines.begin(), lines.end(), "Current space:         Paper space"), lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(), "Current layout:        Sheet 1"), lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(), "Current color:         $FF0000"), lines.end());
  EXPECT_EQ(lines.back(), "Object snap modes:     None");
}

// --- TIME --------------------------------------------------------------------------------------------

class TimeTest : public ::testing::Test {
 protected:
  TProcessSettingsScope settings;
  TCommandTestHarness h;
  double now = 46000.5;  // 2025-12-09 12:00
  void SetUp() override {
    QueryClockHook() = [this] { return now; };
    ResetQueryDefaults();
    h.MarkHistory();
  }
  void TearDown() override { QueryClockHook() = nullptr; }
  static constexpr double kHour = 1.0 / 24.0;
  static constexpr double kMinute = 1.0 / 1440.0;
};

TEST_F(TimeTest, ReportAndTimerOptions) {
  now += 2 * kHour + 30 * kMinute;
  h.Script({{"TIME", "Enter option [Display/ON/OFF/Reset]:"}});
  EXPECT_EQ(h.Messages(), (std::vector<std::string>{
                              "> TIME",
                              "Current time:             Tuesday, December 9, 2025 at 14:30:00:000",
                              "Times for this drawing:",
                              "  Created:                <not stored in VELMO drawings>",
                              "  Last updated:           <not stored in VELMO drawings>",
                              "  Total editing time:     0 days 02:30:00.000",
                              "  Elapsed timer (on):     0 days 02:30:00.000",
                          }));
  // Off for an hour, then on again: the timer falls behind by that hour.
  h.Script({{"OFF", "Enter option [Display/ON/OFF/Reset]:"}});
  EXPECT_EQ(h.LastMessage(), "Timer off.");
  now += kHour;
  h.Script({{"OFF", "Enter option [Display/ON/OFF/Reset]:"}});  // twice: nothing more accumulated
  h.Script({{"ON", "Enter option [Display/ON/OFF/Reset]:"}, {"ON", "Enter option [Display/ON/OFF/Reset]:"}});
  now += kHour;
  h.MarkHistory();
  h.Script({{"D", "Enter option [Display/ON/OFF/Reset]:"}});
  EXPECT_TRUE(h.HasMessage("  Total editing time:     0 days 04:30:00.000"));
  EXPECT_TRUE(h.HasMessage("  Elapsed timer (on):     0 days 03:30:00.000"));
  h.Script({{"nonsense", "Enter option [Display/ON/OFF/Reset]:"}});
  EXPECT_TRUE(h.HasMessage("Invalid option keyword.", clCmdError));
  h.Script({{"", "Command:"}});
}

TEST_F(TimeTest, ResetWhileOffAndTheOptionOnTheCommandLine) {
  now += kHour;
  h.Script({{"TIME OFF", "Enter option [Display/ON/OFF/Reset]:"}});
  EXPECT_EQ(h.LastMessage(), "Timer off.");
  h.Script({{"R", "Enter option [Display/ON/OFF/Reset]:"}});
  EXPECT_EQ(h.LastMessage(), "Timer reset.");
  now += kHour;
  h.Script({{"D", "Enter option [Display/ON/OFF/Reset]:"}});
  EXPECT_EQ(h.LastMessage(), "  Elapsed timer (off):    0 days 00:00:00.000");
  h.Esc();
  EXPECT_TRUE(h.HasMessage("*Cancel*", clCmdError));
  EXPECT_FALSE(h.CommandActive());
  EXPECT_EQ(FormatElapsedDays(1.5), "1 days 12:00:00.000");
  EXPECT_EQ(FormatElapsedDays(-2), "0 days 00:00:00.000");
}

// --- CAL ----------------------------------------------------------------------------------------------

TEST(CalCommand, ExpressionsFromATable) {
  struct TCase {
    const char* Expr;
    const char* Line;
  } cases[] = {
      {"2+3", "5"},
      {"1/3", "0.333333333333333"},
      {"sin(30)", "0.5"},
      {"cos(60)", "0.5"},
      {"tang(45)", "1"},
      {"asin(1)", "90"},
      {"acos(1)", "0"},
      {"acos(-1)", "180"},
      {"atan(1)", "45"},
      {"d2r(180)", "3.14159265358979"},
      {"r2d(pi)", "180"},
      {"round(2.5)", "2"},
      {"round(3.5)", "4"},
      {"trunc(-2.7)", "-2"},
      {"-2^2", "-4"},
      {"2^3^2", "512"},
      {"7 mod 3", "1"},
      {"sqrt(16)+sqr(3)+abs(-1)", "14"},
      {"ln(exp(2))", "2"},
      {"log(1000)", "3"},
      {"exp10(3)", "1000"},
      {"1e-6*1", "1E-6"},
      {"1/0", ">> Error: the result is not a number"},
      {"sqrt(-1)", ">> Error: the result is not a number"},
      {"1<2", ">> Error: not a real expression"},
      {"'abc'", ">> Error: not a real expression"},
      {"2*", ">> Error: Unexpected end of expression"},
      {"foo(1)", ">> Error: Unknown identifier \"foo\""},
  };
  TCommandTestHarness h;
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Expr);
    h.MarkHistory();
    h.Line(std::string("CAL ") + c.Expr);
    EXPECT_EQ(h.LastMessage(), c.Line);
    EXPECT_EQ(h.MessageColours().back(), c.Line[0] == '>' ? clCmdError : 0);
    EXPECT_FALSE(h.CommandActive());
  }
}

TEST(CalCommand, AtItsPromptAndUnderItsSecondName) {
  TCommandTestHarness h;
  h.Script({{"CAL", ">> Expression:"}});
  EXPECT_TRUE(h.Context().Registry->ActiveCommand->FreeTextPrompt);
  h.Script({{"2 * (3 + 4)", "Command:"}});
  EXPECT_EQ(h.LastMessage(), "14");
  h.Script({{"QUICKCALC", ">> Expression:"}});
  h.MarkHistory();
  h.Script({{"", "Command:"}});  // Enter alone: no output
  EXPECT_TRUE(h.Messages().empty());
  h.Script({{"CAL", ">> Expression:"}});
  h.Esc();
  EXPECT_TRUE(h.HasMessage("*Cancel*", clCmdError));
  double v = 0;
  std::string error;
  EXPECT_TRUE(EvaluateExpression("2*pi", v, error));
  EXPECT_DOUBLE_EQ(v, 6.283185307179586);
}

}  // namespace
}  // namespace velmo::test
