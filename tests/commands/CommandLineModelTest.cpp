// The command-line model on its own: submitting and echoing lines, its own
// aliases, Up/Down recall, the history limits, Esc, Tab completion, the
// suggestion list, space handling, history save and restore, the contrast
// rule of history colours and the command log.
#include "canvas/CADCommandLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/ProcessSettings.h"
#include "support/ProcessSettingsScope.h"
#include "support/TempDir.h"

namespace velmo::test {
namespace {

class CommandLineTest : public ::testing::Test {
 protected:
  TCADCommandLine line;
  std::vector<std::string> commands;  // what OnCommand received
  int cancels = 0;
  void SetUp() override {
    line.OnCommand = [this](TCADCommandLine*, const std::string& C) { commands.push_back(C); };
    line.OnCancel = [this](TCADCommandLine*) { ++cancels; };
  }
  void Press(std::uint16_t Key) { line.InputKeyDown(Key, ssNone); }
  void TypeLine(const std::string& Text) {
    line.EditInput(Text);
    Press(VK_RETURN);
  }
  std::string LastLine() const { return line.HistoryLines().back(); }
};

TEST_F(CommandLineTest, StartsWithItsReadyLineAndTheCommandPrompt) {
  EXPECT_EQ(line.HistoryLines(), (std::vector<std::string>{"CAD Command Line Ready"}));
  EXPECT_EQ(line.PromptText, "Command:");
  EXPECT_TRUE(line.IsCommandPrompt());
  EXPECT_EQ(line.MaxHistoryCommands, 50);
  EXPECT_EQ(line.MaxHistoryLines, 1000);
}

TEST_F(CommandLineTest, SubmittedLinesAreAliasResolvedAndEchoed) {
  struct Case {
    const char* Typed;
    const char* Sent;
    const char* Echo;
  };
  const Case cases[] = {
      {"u", "U", "> u"},  // U is a command of its own, no alias of UNDO
      {"line", "LINE", "> line"},
      {"  z  ", "ZOOM", "> z (ZOOM)"},
      {"clear", "CLEAR", "> clear"},
      // Only the command word is resolved and upper-cased; arguments stay.
      {"open /home/Me/Plan.vlm", "OPEN /home/Me/Plan.vlm", "> open /home/Me/Plan.vlm"},
      {"z e", "ZOOM e", "> z e (ZOOM e)"},
  };
  for (const Case& c : cases) {
    TypeLine(c.Typed);
    ASSERT_FALSE(commands.empty());
    EXPECT_EQ(commands.back(), c.Sent) << c.Typed;
    EXPECT_EQ(LastLine(), c.Echo) << c.Typed;
    EXPECT_EQ(line.HistoryColors().back(), 0) << c.Typed;
    EXPECT_EQ(line.GetInputText(), "");
  }
}

TEST_F(CommandLineTest, WhileACommandRunsLinesAreOnlyUpperCased) {
  line.CommandActive = true;
  TypeLine("u");
  EXPECT_EQ(commands.back(), "U");
  EXPECT_EQ(LastLine(), "> u");
}

TEST_F(CommandLineTest, AtAFreeTextPromptALineKeepsItsLetterCase) {
  line.CommandActive = true;
  line.OnQueryLiteralSpace = [](TCADCommandLine*) { return true; };
  TypeLine("Hello World");
  EXPECT_EQ(commands.back(), "Hello World");
  EXPECT_EQ(LastLine(), "> Hello World");
}

TEST_F(CommandLineTest, EnterOnAnEmptyLineSendsTheEmptyText) {
  TypeLine("   ");
  EXPECT_EQ(commands, (std::vector<std::string>{""}));
  EXPECT_EQ(line.HistoryLines().size(), 1u);  // no echo
}

TEST_F(CommandLineTest, WithoutAnOwnerTheLineShowsItsPromptAgain) {
  line.OnCommand = nullptr;
  line.SetPromptText("Specify point:");
  TypeLine("LINE");
  EXPECT_EQ(line.PromptText, "Specify point:");
  EXPECT_EQ(LastLine(), "> LINE");
}

TEST_F(CommandLineTest, ExecuteCommandEchoesTheNameButIsNotRecalled) {
  line.ExecuteCommand(" z ");
  EXPECT_EQ(commands.back(), "ZOOM");
  EXPECT_EQ(LastLine(), "> Z (ZOOM)");
  line.ExecuteCommand("   ");
  EXPECT_EQ(commands.size(), 1u);
  EXPECT_TRUE(line.RecentLines().empty());
}

TEST_F(CommandLineTest, UpAndDownRecallSubmittedLines) {
  for (const char* t : {"one", "two", "three"}) TypeLine(t);
  Press(VK_UP);
  EXPECT_EQ(line.GetInputText(), "three");
  Press(VK_UP);
  Press(VK_UP);
  EXPECT_EQ(line.GetInputText(), "one");
  Press(VK_UP);  // the oldest stays
  EXPECT_EQ(line.GetInputText(), "one");
  EXPECT_EQ(line.HistoryIndex(), 2);
  Press(VK_DOWN);
  EXPECT_EQ(line.GetInputText(), "two");
  Press(VK_DOWN);
  Press(VK_DOWN);  // down from the newest clears the input
  EXPECT_EQ(line.GetInputText(), "");
  EXPECT_EQ(line.HistoryIndex(), -1);
  Press(VK_DOWN);
  EXPECT_EQ(line.HistoryIndex(), -1);
}

TEST_F(CommandLineTest, RecallAndHistoryDropTheirOldestAtTheirLimits) {
  for (int i = 1; i <= 51; ++i) TypeLine("c" + std::to_string(i));
  ASSERT_EQ(line.RecentLines().size(), 50u);
  EXPECT_EQ(line.RecentLines().front(), "c2");
  TCADCommandLine fresh;  // one line, the ready line
  for (int i = 0; i < 999; ++i) fresh.AddMessage("m" + std::to_string(i), 0);
  ASSERT_EQ(fresh.HistoryLines().size(), 1000u);
  EXPECT_EQ(fresh.HistoryLines().front(), "CAD Command Line Ready");
  fresh.AddMessage("m999", 255);  // the 1001st line pushes the first out
  ASSERT_EQ(fresh.HistoryLines().size(), 1000u);
  EXPECT_EQ(fresh.HistoryLines().front(), "m0");
  ASSERT_EQ(fresh.HistoryColors().size(), 1000u);
  EXPECT_EQ(fresh.HistoryColors().back(), 255);
  // A long burst keeps exactly the newest lines with their colours, whether
  // or not the history is read in between.
  TCADCommandLine burst;
  burst.MaxHistoryLines = 10;
  for (int i = 0; i < 2537; ++i) {
    burst.AddMessage("b" + std::to_string(i), i);
    if (i == 1500) {
      EXPECT_EQ(burst.HistoryLines().front(), "b1491");
    }
  }
  ASSERT_EQ(burst.HistoryLines().size(), 10u);
  EXPECT_EQ(burst.HistoryLines().front(), "b2527");
  EXPECT_EQ(burst.HistoryLines().back(), "b2536");
  ASSERT_EQ(burst.HistoryColors().size(), 10u);
  EXPECT_EQ(burst.HistoryColors().front(), 2527);
  std::vector<std::string> lines;
  burst.GetHistory(&lines, nullptr, nullptr);
  EXPECT_EQ(lines.front(), "b2527");
}

TEST_F(CommandLineTest, EscCancelsInRedAndRestoresTheCommandPrompt) {
  line.SetPromptText("Specify next point:");
  line.EditInput("half typed");
  Press(VK_ESCAPE);
  EXPECT_EQ(line.GetInputText(), "");
  EXPECT_EQ(LastLine(), "*Cancelled*");
  EXPECT_EQ(line.HistoryColors().back(), 255);
  EXPECT_EQ(line.PromptText, "Command:");
  EXPECT_EQ(cancels, 1);
}

TEST_F(CommandLineTest, TabCompletesFromAliasesAndListsSeveralMatches) {
  line.EditInput("z");
  Press(VK_TAB);
  EXPECT_EQ(line.GetInputText(), "Z");
  EXPECT_EQ(LastLine(), "Suggestions: Z,ZOOM");
  EXPECT_EQ(line.HistoryColors().back(), 0x808080);
  line.EditInput("cle");
  Press(VK_TAB);
  EXPECT_EQ(line.GetInputText(), "CLEAR");  // one match (name and value are the same)
  EXPECT_EQ(LastLine(), "Suggestions: Z,ZOOM");
  line.EditInput("q");
  Press(VK_TAB);
  EXPECT_EQ(line.GetInputText(), "q");
}

TEST_F(CommandLineTest, SpaceSubmitsUnlessItBelongsToTheText) {
  line.EditInput("line");
  line.TypeCharacter(' ');
  EXPECT_EQ(commands, (std::vector<std::string>{"LINE"}));
  line.EditInput("");
  line.TypeCharacter('z');
  EXPECT_EQ(line.GetInputText(), "Z");  // letters of commands and options are typed in upper case
  line.OnQueryLiteralSpace = [](TCADCommandLine*) { return true; };
  line.EditInput("a");
  line.TypeCharacter(' ');
  line.TypeCharacter('b');
  // At a free-text prompt (a file name, a text) the typed case is kept.
  EXPECT_EQ(line.GetInputText(), "a b");
}

TEST_F(CommandLineTest, KeyHandlerOfTheLinkedCanvasGetsKeysFirst) {
  int offered = 0;
  line.OnInputKeyDown = [&](TCADCommandLine*, std::uint16_t& Key, TShiftState) {
    ++offered;
    if (Key == VK_RETURN) Key = 0;
  };
  line.EditInput("line");
  Press(VK_RETURN);
  EXPECT_TRUE(commands.empty());
  EXPECT_EQ(offered, 1);
  line.OnInputKeyPress = [](TCADCommandLine*, char& Key) {
    if (Key == 'x') Key = '\0';
  };
  line.EditInput("");
  line.TypeCharacter('x');
  line.TypeCharacter('y');
  EXPECT_EQ(line.GetInputText(), "Y");
}

TEST_F(CommandLineTest, HistorySaveRestoreAndClear) {
  line.AddMessage("red", 255);
  std::vector<std::string> lines;
  std::vector<TColor> colours;
  std::vector<std::string> recent;
  TypeLine("abc");
  line.GetHistory(&lines, &colours, &recent);
  EXPECT_EQ(lines, (std::vector<std::string>{"CAD Command Line Ready", "red", "> abc"}));
  EXPECT_EQ(colours[1], 255);
  EXPECT_EQ(recent, (std::vector<std::string>{"abc"}));

  TCADCommandLine other;
  const std::vector<TColor> wrongCount = {1};
  other.SetHistory(&lines, &wrongCount, &recent);
  EXPECT_EQ(other.HistoryLines(), lines);
  EXPECT_EQ(other.HistoryColors(), (std::vector<TColor>(3, other.TextColor)));  // colours did not match
  other.SetHistory(&lines, &colours, nullptr);
  EXPECT_EQ(other.HistoryColors(), colours);

  line.ClearHistory();
  EXPECT_EQ(line.HistoryLines(), (std::vector<std::string>{"History cleared"}));
  EXPECT_EQ(line.HistoryColors().back(), 0x008000);
  EXPECT_TRUE(line.RecentLines().empty());
}

TEST_F(CommandLineTest, LinesWhileTheHistoryIsNotShownAreNotKept) {
  line.ControlsCreated = false;
  line.AddMessage("lost", 0);
  line.SetPromptText("Not shown:");
  line.ControlsCreated = true;
  EXPECT_EQ(line.HistoryLines().size(), 1u);
  EXPECT_EQ(line.PromptText, "Command:");
}

// --- Suggestions ------------------------------------------------------------------------

class SuggestionListTest : public CommandLineTest {
 protected:
  void SetUp() override {
    CommandLineTest::SetUp();
    line.OnGetSuggestions = [](TCADCommandLine*, const std::string& Partial, std::vector<std::string>& Results) {
      if (Partial == "L") Results = {"LINE|L|Draw lines", "LIST|LI|List objects", "description only"};
    };
  }
};

TEST_F(SuggestionListTest, TypingShowsTheListAndKeysMoveThroughIt) {
  line.EditInput("L");
  ASSERT_TRUE(line.SuggestionsVisible());
  EXPECT_EQ(line.SelectedSuggestion, -1);
  Press(VK_UP);  // from nothing: the last entry
  EXPECT_EQ(line.SelectedSuggestion, 2);
  Press(VK_DOWN);
  EXPECT_EQ(line.SelectedSuggestion, 0);
  Press(VK_DOWN);
  Press(VK_RETURN);  // runs the highlighted entry
  EXPECT_EQ(commands, (std::vector<std::string>{"LIST"}));
  EXPECT_FALSE(line.SuggestionsVisible());
}

TEST_F(SuggestionListTest, TabTakesTheFirstEntryWithoutRunningOrQueryingAgain) {
  line.EditInput("L");
  Press(VK_TAB);
  EXPECT_EQ(line.GetInputText(), "LINE");
  EXPECT_FALSE(line.SuggestionsVisible());
  EXPECT_TRUE(commands.empty());
}

TEST_F(SuggestionListTest, EscHidesTheListAndKeepsTheText) {
  line.EditInput("L");
  Press(VK_ESCAPE);
  EXPECT_FALSE(line.SuggestionsVisible());
  EXPECT_EQ(line.GetInputText(), "L");
  EXPECT_EQ(cancels, 0);
}

TEST_F(SuggestionListTest, NoListWhileACommandRunsOrAtAnotherPrompt) {
  line.CommandActive = true;
  line.EditInput("L");
  EXPECT_FALSE(line.SuggestionsVisible());
  line.CommandActive = false;
  line.SetPromptText("Specify point:");
  line.EditInput("L");
  EXPECT_FALSE(line.SuggestionsVisible());
  line.SetPromptText("Command:");
  line.EditInput("L");
  EXPECT_TRUE(line.SuggestionsVisible());
  line.SetPromptText("Enter name:");  // another prompt hides it
  EXPECT_FALSE(line.SuggestionsVisible());
}

TEST_F(SuggestionListTest, ClickOnADescriptionOnlyEntryDoesNothing) {
  line.EditInput("L");
  line.SuggestionClick(2);
  EXPECT_TRUE(commands.empty());
  EXPECT_EQ(line.SuggestionName(2), "");
  EXPECT_EQ(line.SuggestionName(7), "");
  line.SuggestionClick(1);
  EXPECT_EQ(commands, (std::vector<std::string>{"LIST"}));
}

// --- Colours ------------------------------------------------------------------------------

TEST(HistoryColours, ContrastAgainstTheBackground) {
  const TColor white = 0xFFFFFF;
  const TColor black = 0x000000;
  const TColor darkBlue = 0x800000;  // $00BBGGRR: blue 128
  EXPECT_EQ(ContrastTextColor(0, white, 0x123456), 0x123456);
  EXPECT_EQ(ContrastTextColor(clDefault, white, 7), 7);
  EXPECT_EQ(ContrastTextColor(clWindowText, black, 7), 7);
  EXPECT_EQ(ContrastTextColor(darkBlue, white, 7), darkBlue);
  // Dark blue on black: each channel halfway to white, (v + 255) div 2:
  // red 127, green 127, blue 191.
  EXPECT_EQ(ContrastTextColor(darkBlue, black, 7), 0xBF7F7F);
  // Luma: (30 r + 59 g + 11 b) div 100.
  EXPECT_EQ(ColorLuma(0x0000FF), 76);
  EXPECT_EQ(ColorLuma(white), 255);
}

// --- Command log ------------------------------------------------------------------------

class CommandLogTest : public ::testing::Test {
 protected:
  TempDir dir;
  TProcessSettingsScope restore;
  void SetUp() override {
    ProcessSettings().LogFileFolder = (dir / "logs" / "deeper").string();
    ProcessSettings().LogFileMode = 1;
  }
};

TEST_F(CommandLogTest, MessagesAreAppendedAsPlainLinesCreatingTheFolders) {
  TCADCommandLine line;
  line.AddMessage("first", 255);
  line.AddMessage("second", 0);
  EXPECT_EQ(CommandLogPath(), (dir / "logs" / "deeper" / "velmo.log").string());
  EXPECT_EQ(ReadFileText(dir / "logs" / "deeper" / "velmo.log"), "first\nsecond\n");
}

TEST_F(CommandLogTest, AnUnwritableLogSwitchesLoggingOff) {
  // A folder where the log file should be cannot be opened as a file.
  std::filesystem::create_directories(dir / "logs" / "deeper" / "velmo.log");
  TCADCommandLine line;
  line.AddMessage("lost", 0);
  EXPECT_EQ(ProcessSettings().LogFileMode, 0);
  EXPECT_EQ(line.HistoryLines().back(), "lost");
}

TEST(CommandLogFolder, DefaultIsThePerUserConfigurationFolder) {
  TProcessSettingsScope restore;
  ProcessSettings().LogFileFolder.clear();
  const std::string dir = CommandLogDirectory();
  ASSERT_FALSE(dir.empty());
  EXPECT_EQ(dir.back(), '/');
  EXPECT_NE(dir.find("velmo/"), std::string::npos);
}

}  // namespace
}  // namespace velmo::test
