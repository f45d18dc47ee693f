// The command base class and its free functions: option matching, free-text
// prompts, numbers and angles typed in the drawing's conventions, prompt
// state, messages and the formatting of lengths and points.
#include "commands/framework/CADCommand.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "CommandTestHarness.h"
#include "SpineTestCommands.h"
#include "entities/CADLine.h"

namespace velmo::test {
namespace {

constexpr double kPi = std::numbers::pi;

TEST(MatchOption, CapitalsOrALongEnoughPrefixNameAnOption) {
  struct Case {
    const char* Answer;
    const char* Options;
    const char* Match;
  };
  const Case cases[] = {
      {"U", "Undo/eXit", "Undo"},       {"un", "Undo/eXit", "Undo"},  {" UNDO ", "Undo/eXit", "Undo"},
      {"X", "Undo/eXit", "eXit"},       {"EX", "Undo/eXit", "eXit"},  {"exit", "Undo/eXit", "eXit"},
      {"E", "Undo/eXit", ""},           {"", "Undo/eXit", ""},        {"   ", "Undo/eXit", ""},
      {"UNDONE", "Undo/eXit", ""},      {"Z", "Undo/eXit", ""},
      // No capitals: any prefix names it (the last-capital position is 0).
      {"a", "alpha/beta", "alpha"},     {"BE", "alpha/beta", "beta"},
      // Empty pieces and a trailing slash are skipped; the first match wins.
      {"C", "//Close/Center/", "Close"}, {"CE", "Close/CEnter", "CEnter"},
      {"LT", "LType/Layer", "LType"},   {"LA", "LType/LAyer", "LAyer"},
  };
  for (const Case& c : cases) {
    std::string match = "junk";
    TCADCommand::MatchOption(match, c.Answer, c.Options);
    EXPECT_EQ(match, c.Match) << "\"" << c.Answer << "\" against " << c.Options;
  }
}

TEST(FreeTextPrompt, KnownPhrasesInAnyCase) {
  const std::pair<const char*, bool> cases[] = {
      {"Enter text:", true},          {"ENTER TEXT <abc>:", true},   {"Text content:", true},
      {"Text string:", true},         {"Enter filename:", true},     {"Export file name <a.csv>:", true},
      {"Enter description:", true},   {"New description:", true},    {"Specify text height <2.5>:", false},
      {"Enter name of block:", false}, {"Select objects:", false},
  };
  for (const auto& [prompt, free] : cases) EXPECT_EQ(TCADCommand::IsFreeTextPrompt(prompt), free) << prompt;
}

TEST(TryParseNumber, DotOrCommaAsDecimalSeparatorWhateverTheLocale) {
  const std::pair<const char*, double> good[] = {
      {"2.5", 2.5}, {" 2,5 ", 2.5}, {"1,000", 1.0}, {"-3", -3.0}, {".5", 0.5}, {"1E-3", 0.001},
  };
  for (const auto& [text, value] : good) {
    double v = 0;
    ASSERT_TRUE(TryParseNumber(text, v)) << text;
    EXPECT_DOUBLE_EQ(v, value) << text;
  }
  for (const char* text : {"", "abc", "1.2.3", "1,2,3", "2 5", "1,000.5", "inf"}) {
    double v = 7;
    EXPECT_FALSE(TryParseNumber(text, v)) << text;
  }
}

class CommandBaseTest : public ::testing::Test {
 protected:
  TCommandTestHarness h;
  std::unique_ptr<TSpineLineCmd> cmd;
  void SetUp() override {
    RegisterSpineTestCommands(h);
    cmd = std::make_unique<TSpineLineCmd>(&h.Context());
    h.MarkHistory();
  }
  // Sets a drawing variable through the system variables: "OK", or why not.
  std::string SetVar(const char* Name, const char* Value) {
    std::string msg;
    return h.SystemVars.SetFromText(Name, Value, msg) ? std::string("OK") : msg;
  }
};

TEST_F(CommandBaseTest, NewCommandWaitsForNothing) {
  EXPECT_EQ(cmd->InputMode, imNone);
  EXPECT_FALSE(cmd->Finished);
  EXPECT_FALSE(cmd->KeepPromptOnFinish);
  EXPECT_EQ(cmd->Context, &h.Context());
  EXPECT_TRUE(cmd->WantsPointFromText());
}

TEST_F(CommandBaseTest, SetPromptClearsPointStateButKeepsTheInputMode) {
  cmd->SetPointPrompt("Specify point:", true);
  cmd->SetBasePoint({1, 2, 3}, 4.5);
  EXPECT_EQ(cmd->InputMode, imPoint);
  EXPECT_TRUE(cmd->DirectDistance);
  EXPECT_TRUE(cmd->HasBasePoint);
  cmd->SetPrompt("Enter text:");
  EXPECT_EQ(cmd->InputMode, imPoint);
  EXPECT_FALSE(cmd->DirectDistance);
  EXPECT_FALSE(cmd->HasBasePoint);
  EXPECT_TRUE(cmd->FreeTextPrompt);
  EXPECT_EQ(h.Prompt(), "Enter text:");
  cmd->SetPointOrNumberPrompt("Point or number:");
  EXPECT_TRUE(cmd->AcceptNumber);
  EXPECT_FALSE(cmd->FreeTextPrompt);
  cmd->SetPrompt("Other:");
  EXPECT_FALSE(cmd->AcceptNumber);
}

TEST_F(CommandBaseTest, MessagesGoToTheHistoryInTheirColour) {
  cmd->Message("Done.", clCmdSuccess);
  cmd->Message("No dialog.", clCmdNoDialog);
  EXPECT_EQ(h.Messages(), (std::vector<std::string>{"Done.", "No dialog."}));
  EXPECT_EQ(h.MessageColours(), (std::vector<TColor>{32768, 0x60C0}));
  TCommandContext bare;  // no command line: nothing happens
  TSpineBeepCmd quiet(&bare);
  quiet.Message("nowhere", 0);
  quiet.FinishKeepPrompt();
  EXPECT_TRUE(quiet.Finished);
  EXPECT_TRUE(quiet.KeepPromptOnFinish);
}

// An entity that says it is locked (as survey points can).
class TLockedLine : public TCADLine {
 public:
  TLockedLine(const TPoint3D& A, const TPoint3D& B) : TCADLine(nullptr, A, B) {}
  bool IsLocked() const override { return true; }
};

TEST_F(CommandBaseTest, LockedObjectsNoteDeselectsAndCounts) {
  TDrawObject* a = h.AddLine({0, 0, 0}, {1, 0, 0});
  auto* b = h.Add(std::make_unique<TLockedLine>(TPoint3D{0, 1, 0}, TPoint3D{1, 1, 0}));
  auto* c = h.Add(std::make_unique<TLockedLine>(TPoint3D{0, 2, 0}, TPoint3D{1, 2, 0}));
  h.Canvas.SelectObject(a);
  cmd->LockedObjectsNote();
  EXPECT_TRUE(h.Messages().empty());  // nothing locked in the selection
  h.Canvas.SelectObject(b);
  h.Canvas.SelectObject(c);
  cmd->LockedObjectsNote();
  EXPECT_EQ(h.Messages(),
            (std::vector<std::string>{"2 locked object(s) left unchanged - unlock in Properties to edit."}));
  ASSERT_FALSE(h.MessageColours().empty());
  EXPECT_EQ(h.MessageColours().back(), clCmdError);
  EXPECT_EQ(h.SelectedCount(), 1);
}

TEST_F(CommandBaseTest, LengthsAndPointsInTheDrawingUnits) {
  // The drawing defaults: decimal units with four decimals.
  EXPECT_EQ(cmd->FormatLength(2.5), "2.5000");
  EXPECT_EQ(cmd->FormatWorldPoint({1, -2.5, 3}), "(1.0000, -2.5000, 3.0000)");
  EXPECT_EQ(cmd->FormatPoint2D({1, 2, 3}), "(1.0000, 2.0000)");
  EXPECT_EQ(cmd->FormatPoint({1, 2, 3}), "(1.0000, 2.0000, 3.0000)");
}

TEST_F(CommandBaseTest, ArchitecturalUnitsShowZAsAPlainNumber) {
  ASSERT_EQ(SetVar("LUNITS", "4"), "OK");
  ASSERT_EQ(SetVar("LUPREC", "2"), "OK");
  // 63.5 inches are 5'-3 1/2"; z keeps two plain decimals.
  EXPECT_EQ(cmd->FormatWorldPoint({63.5, 30.25, 1.5}), "(5'-3 1/2\", 2'-6 1/4\", 1.50)");
}

TEST_F(CommandBaseTest, AnglesInDefaultUnitsAreCounterClockwiseDegreesFromEast) {
  double a = 0;
  ASSERT_TRUE(TryParseAngle(&h.Canvas, "90", a));
  EXPECT_NEAR(a, kPi / 2, 1e-12);
  ASSERT_TRUE(TryParseAngle(&h.Canvas, " 22,5 ", a));
  EXPECT_NEAR(a, kPi / 8, 1e-12);
  EXPECT_FALSE(TryParseAngle(&h.Canvas, "east", a));
  EXPECT_NEAR(WorldAngleToDisplay(&h.Canvas, DisplayAngleToWorld(&h.Canvas, 0.7)), 0.7, 1e-12);
}

TEST_F(CommandBaseTest, AngleBaseAndDirectionTurnDisplayedAngles) {
  ASSERT_EQ(SetVar("ANGBASE", "90"), "OK");
  ASSERT_EQ(SetVar("ANGDIR", "1"), "OK");
  // Clockwise from north: a displayed 30 degrees is world 90 - 30 = 60.
  EXPECT_NEAR(DisplayAngleToWorld(&h.Canvas, kPi / 6), kPi / 3, 1e-12);
  EXPECT_NEAR(WorldAngleToDisplay(&h.Canvas, kPi / 3), kPi / 6, 1e-12);
  ASSERT_EQ(SetVar("AUNITS", "4"), "OK");
  // Bearings are absolute: ANGBASE and ANGDIR do not apply.
  EXPECT_NEAR(DisplayAngleToWorld(&h.Canvas, 0.25), 0.25, 1e-12);
}

}  // namespace
}  // namespace velmo::test
