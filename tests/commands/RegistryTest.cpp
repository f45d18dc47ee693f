// The registry as a user meets it: scripted sessions of typed lines,
// aliases and their "." and "_" forms, UNDEFINE, unknown words and system
// variables, token streams, the queue, MULTIPLE, nested lines and their
// bound, repeat and recent commands, suggestions.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CommandTestHarness.h"
#include "SpineTestCommands.h"
#include "entities/CADLine.h"

namespace velmo::test {
namespace {

class RegistryTest : public ::testing::Test {
 protected:
  TCommandTestHarness h;
  void SetUp() override {
    RegisterSpineTestCommands(h);
    h.MarkHistory();
  }
  TCADLine* LineAt(int I) { return dynamic_cast<TCADLine*>(h.Entity(I)); }
  // Only the test commands: the command families' names would join the lists.
  void KeepOnlyTestCommands() {
    for (const TCommandInfo* info : h.Registry().AllCommands()) {
      const std::string name = info->Name;
      if (info->Category != "Test" && name != "SETVAR" && name != "MULTIPLE" && name != "CLOSE")
        h.Registry().UnregisterCommand(name);
    }
  }
};

// --- The basic session --------------------------------------------------------------

TEST_F(RegistryTest, LineSessionAddsEntitiesReportsAndReturnsToCommandPrompt) {
  h.Script({
      {"TLINE", "Specify first point:"},
      {"0,0", "Specify next point or [Undo]:"},
      {"10,0", "Specify next point or [Undo]:"},
      {"", "Command:"},
  });
  ASSERT_EQ(h.EntityCount(), 1);
  ASSERT_NE(LineAt(0), nullptr);
  EXPECT_EQ(LineAt(0)->GetStartPoint(), (TPoint3D{0, 0, 0}));
  EXPECT_EQ(LineAt(0)->GetEndPoint(), (TPoint3D{10, 0, 0}));
  EXPECT_EQ(h.UndoCount(), 1);
  EXPECT_EQ(h.UndoText(), "Add Line");
  // The echo of each typed line, then the command's report in green.
  EXPECT_EQ(h.Messages(), (std::vector<std::string>{"> TLINE", "> 0,0", "> 10,0", "Line created."}));
  EXPECT_TRUE(h.HasMessage("Line created.", clCmdSuccess));
  EXPECT_FALSE(h.CommandActive());
  EXPECT_FALSE(h.CommandLine.CommandActive);
}

TEST_F(RegistryTest, CommandLineIsMarkedBusyWhileACommandRuns) {
  h.Run("TLINE");
  EXPECT_TRUE(h.CommandLine.CommandActive);
  h.Esc();
  EXPECT_FALSE(h.CommandLine.CommandActive);
  EXPECT_FALSE(h.CommandActive());
  EXPECT_EQ(h.Prompt(), "Command:");
  // The command's own cancel message, and no second one from the line.
  EXPECT_TRUE(h.HasMessage("*Cancel*", clCmdError));
  EXPECT_FALSE(h.HasMessage("*Cancelled*"));
}

TEST_F(RegistryTest, TokenStreamFeedsTheRestOfTheLineAnswerByAnswer) {
  // TL is an alias of TLINE, which takes token streams: the two points are
  // two answers.
  h.Line("TL 0,0 10,0 10,5");
  EXPECT_EQ(h.EntityCount(), 2);
  EXPECT_EQ(SpineLog, (std::vector<std::string>{"TYPED:0,0,0", "TYPED:10,0,0", "TYPED:10,5,0"}));
  EXPECT_EQ(h.Prompt(), "Specify next point or [Close/Undo]:");
}

TEST_F(RegistryTest, FreeTextPromptTakesTheRestOfATokenStreamAsOneAnswer) {
  h.Line("TTEXT 2.5 hello big   world");
  EXPECT_EQ(SpineLog, (std::vector<std::string>{"TEXT:2.5", "TEXT:hello big world"}));
  EXPECT_FALSE(h.CommandActive());
}

TEST_F(RegistryTest, FreeTextPromptTakesATypedLineWholeAndKeepsItsCase) {
  h.Run("TTEXT");
  h.Type("2");
  EXPECT_EQ(h.Prompt(), "Enter text:");
  // A blank belongs to the text at this prompt.
  EXPECT_FALSE(h.CommandLine.SpaceSubmits());
  h.Type("Hello  World");
  EXPECT_EQ(SpineLog.back(), "TEXT:Hello  World");
}

TEST_F(RegistryTest, FullCommandNameEndsATokenStreamCommandButAnAliasDoesNot) {
  h.Run("TLINE");
  h.Type("0,0");
  h.Type("TK");  // an alias of TKEYS: the line command gets it as an answer
  EXPECT_EQ(SpineLog.back(), "TEXT:TK");
  EXPECT_EQ(h.ActiveCommandPrompt(), "Specify next point or [Undo]:");
  h.Type("TKEYS");  // the full name ends TLINE and starts TKEYS
  EXPECT_EQ(h.Prompt(), "Choose [Alpha/Beta/eXit] <Alpha>:");
}

TEST_F(RegistryTest, OwnKeywordThatIsACommandNameEndsTheCommandOnlyWithMoreTokens) {
  h.Line("TLINE 0,0 10,0 10,10");
  ASSERT_EQ(h.ActiveCommandPrompt(), "Specify next point or [Close/Undo]:");
  h.Line("CLOSE");  // CLOSE is registered, but alone it is TLINE's keyword
  EXPECT_EQ(h.EntityCount(), 3);
  EXPECT_FALSE(h.CommandActive());

  h.Line("TLINE 0,0 10,0 10,10");
  h.Line("CLOSE now");  // followed by more: the CLOSE command runs
  EXPECT_EQ(h.EntityCount(), 5);
  EXPECT_EQ(SpineLog.back(), "BEEP:now");
}

TEST_F(RegistryTest, CommandWhoseExecuteFinishesIsFreedAtOnceWithCommandPrompt) {
  h.Run("TBEEP");
  EXPECT_FALSE(h.CommandActive());
  EXPECT_EQ(h.Prompt(), "Command:");
  EXPECT_TRUE(h.HasMessage("Beep."));
}

// --- Aliases, prefixes and UNDEFINE -------------------------------------------------------

struct TNameCase {
  const char* Typed;
  const char* Runs;  // "" for unknown
};

TEST_F(RegistryTest, FindCommandByNameAliasAndPrefixForms) {
  const TNameCase cases[] = {
      {"TLINE", "TLINE"}, {"tline", "TLINE"}, {"TL", "TLINE"}, {"tl", "TLINE"},
      {".TLINE", "TLINE"}, {"_TLINE", "TLINE"}, {"._TLINE", "TLINE"}, {"_.TL", "TLINE"},
      {"SV", "SETVAR"}, {"NOPE", ""}, {".", ""}, {"_", ""},
  };
  for (const TNameCase& c : cases) {
    const TCommandInfo* info = h.Registry().FindCommand(c.Typed);
    if (*c.Runs == '\0') {
      EXPECT_EQ(info, nullptr) << c.Typed;
    } else {
      ASSERT_NE(info, nullptr) << c.Typed;
      EXPECT_EQ(info->Name, c.Runs) << c.Typed;
    }
  }
}

TEST_F(RegistryTest, PrefixHelpersFollowTheirRules) {
  struct Case {
    const char* Name;
    const char* Stripped;
    bool Dot;
  };
  const Case cases[] = {
      {".LINE", "LINE", true}, {"_LINE", "LINE", false}, {"_.LINE", "LINE", true}, {"._LINE", "LINE", true},
      {"LINE", "LINE", false}, {".", ".", false},        {"__", "_", false},       {"_.", ".", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TCADCommandRegistry::StripCommandPrefix(c.Name), c.Stripped) << c.Name;
    EXPECT_EQ(TCADCommandRegistry::HasDotPrefix(c.Name), c.Dot) << c.Name;
  }
}

TEST_F(RegistryTest, UndefinedCommandRunsOnlyThroughTheDotForm) {
  ASSERT_TRUE(h.Registry().Undefine("tline"));
  EXPECT_FALSE(h.Registry().Undefine("NOSUCH"));
  h.Run("TLINE");
  EXPECT_TRUE(h.HasMessage("Unknown command: TLINE", clCmdError));
  EXPECT_FALSE(h.Registry().LastLineRecognised);
  EXPECT_FALSE(h.CommandActive());
  h.Run("TL");  // the alias names the undefined command too
  EXPECT_TRUE(h.HasMessage("Unknown command: TL", clCmdError));
  h.Run("_TLINE");  // the underscore alone does not reach it
  EXPECT_TRUE(h.HasMessage("Unknown command: _TLINE", clCmdError));

  h.Run(".TLINE");
  EXPECT_TRUE(h.CommandActive());
  EXPECT_TRUE(h.Registry().LastLineRecognised);
  h.Esc();
  EXPECT_EQ(h.Registry().LastName, ".TLINE");
  h.Enter();  // the repeat keeps the dot and so runs it again
  EXPECT_TRUE(h.CommandActive());
  h.Esc();

  ASSERT_TRUE(h.Registry().Redefine("TLINE"));
  h.Run("TLINE");
  EXPECT_TRUE(h.CommandActive());
}

TEST_F(RegistryTest, UnknownWordThatNamesASystemVariableRunsSetvar) {
  h.Run("celtscale 2,5");
  EXPECT_TRUE(h.HasMessage("CELTSCALE = 2.5"));
  EXPECT_DOUBLE_EQ(h.SystemVars.GetValue("CELTSCALE"), 2.5);
  EXPECT_TRUE(h.Registry().LastLineRecognised);
  EXPECT_EQ(h.Registry().LastName, "SETVAR");

  h.Run("CELTSCALE");  // without a value SETVAR asks for it
  EXPECT_EQ(h.Prompt(), "Enter new value for CELTSCALE <2.5>:");
  h.Type("0");
  EXPECT_TRUE(h.HasMessage("Requires a value between 0.0001 and 1E9.", clCmdError));
}

TEST_F(RegistryTest, UnknownWordWithoutAVariableOrWithoutSetvarIsReported) {
  h.Run("FROBNICATE 1 2");
  EXPECT_TRUE(h.HasMessage("Unknown command: FROBNICATE", clCmdError));
  EXPECT_EQ(h.Prompt(), "Command:");

  h.Registry().UnregisterCommand("SETVAR");
  h.Run("CELTSCALE 3");
  EXPECT_TRUE(h.HasMessage("Unknown command: CELTSCALE", clCmdError));
  EXPECT_EQ(h.Registry().FindCommand("SV"), nullptr);  // its alias went with it
}

TEST_F(RegistryTest, RegisteringAnAliasTwiceWarnsAndRepointsIt) {
  h.Registry().RegisterCommand("TOTHER", "TL, ,TO", "Test", "", CommandClassOf<TSpineBeepCmd>());
  EXPECT_EQ(h.Registry().Warnings, (std::vector<std::string>{"TL: TLINE, TOTHER"}));
  EXPECT_EQ(h.Registry().FindCommand("TL")->Name, "TOTHER");
  EXPECT_EQ(h.Registry().FindCommand("TO")->Name, "TOTHER");
  // A second registration of a name keeps the first.
  h.Registry().RegisterCommand("TLINE", "", "Other", "changed", CommandClassOf<TSpineBeepCmd>());
  EXPECT_EQ(h.Registry().FindCommand("TLINE")->Category, "Test");
}

// --- Repeat and recent commands ------------------------------------------------------------

TEST_F(RegistryTest, EnterOnAnEmptyLineRepeatsTheLastCommandByName) {
  h.Enter();
  EXPECT_EQ(h.Prompt(), "Command:");
  EXPECT_FALSE(h.CommandActive());
  h.Line("TBEEP first");
  h.Enter();
  // Only the name is repeated, not the arguments.
  EXPECT_EQ(SpineLog, (std::vector<std::string>{"BEEP:first", "BEEP:"}));
}

TEST_F(RegistryTest, RecentCommandsKeepTenNewestFirst) {
  const char* names[] = {"TBEEP", "TLINE", "TKEYS", "TSEL", "TPICK", "TNUM", "TOPT", "TTEXT", "TWAIT", "SETVAR LUNITS"};
  for (const char* n : names) {
    h.Run(n);
    if (h.CommandActive()) h.Esc();
  }
  ASSERT_EQ(h.Registry().RecentCommands.size(), 10u);
  EXPECT_EQ(h.Registry().RecentCommands.front(), "SETVAR");
  EXPECT_EQ(h.Registry().RecentCommands.back(), "TBEEP");
  h.Run("TLINE");  // already listed: moves to the front
  h.Esc();
  EXPECT_EQ(h.Registry().RecentCommands.front(), "TLINE");
  ASSERT_EQ(h.Registry().RecentCommands.size(), 10u);
  h.Run("CLOSE");  // the eleventh distinct name pushes TBEEP out
  ASSERT_EQ(h.Registry().RecentCommands.size(), 10u);
  EXPECT_EQ(h.Registry().RecentCommands.back(), "TKEYS");
}

// --- MULTIPLE ------------------------------------------------------------------------------------

TEST_F(RegistryTest, MultipleRepeatsACommandUntilAnotherIsTyped) {
  h.Run("MULTIPLE TLINE");
  EXPECT_EQ(h.Prompt(), "Specify first point:");
  h.Type("0,0");
  h.Type("1,0");
  h.Enter();  // TLINE ends and starts again
  EXPECT_EQ(h.Prompt(), "Specify first point:");
  h.Type("5,5");
  h.Type("6,5");
  h.Enter();
  EXPECT_EQ(h.EntityCount(), 2);
  EXPECT_TRUE(h.CommandActive());
  h.Type("TKEYS");  // another command stops the repetition
  h.Type("X");
  EXPECT_FALSE(h.CommandActive());
  EXPECT_EQ(h.Prompt(), "Command:");
  EXPECT_TRUE(h.Registry().RepeatLine.empty());
}

TEST_F(RegistryTest, MultipleStopsWhenTheRepeatedCommandEndsAtOnce) {
  h.Run("MULTIPLE TBEEP");
  EXPECT_EQ(SpineLog, (std::vector<std::string>{"BEEP:"}));
  EXPECT_TRUE(h.Registry().RepeatLine.empty());
  EXPECT_FALSE(h.CommandActive());
}

TEST_F(RegistryTest, EscStopsMultiple) {
  h.Run("MULTIPLE TLINE");
  h.Esc();
  EXPECT_FALSE(h.CommandActive());
  EXPECT_TRUE(h.Registry().RepeatLine.empty());
}

// --- Queue -------------------------------------------------------------------------------------------

TEST_F(RegistryTest, QueuedLineRunsWhenTheActiveCommandEnds) {
  h.Run("TWAIT TLINE");
  EXPECT_EQ(h.Prompt(), "Press Enter to end:");
  h.Enter();  // TWAIT ends; the queued TLINE starts
  EXPECT_EQ(h.Prompt(), "Specify first point:");
  EXPECT_TRUE(TSpineWaitCmd::CallbackLog.empty());
  h.Esc();  // the queued command ends: its callback fires
  EXPECT_EQ(TSpineWaitCmd::CallbackLog, (std::vector<std::string>{"DONE"}));
}

TEST_F(RegistryTest, QueuedCommandThatEndsAtOnceFiresItsCallbackAtOnce) {
  h.Run("TWAIT TBEEP queued");
  h.Enter();
  EXPECT_EQ(SpineLog.back(), "BEEP:queued");
  EXPECT_EQ(TSpineWaitCmd::CallbackLog, (std::vector<std::string>{"DONE"}));
}

TEST_F(RegistryTest, UnknownQueuedLineStillFiresItsCallback) {
  h.Run("TWAIT NOSUCHTHING");
  h.Enter();
  EXPECT_TRUE(h.HasMessage("Unknown command: NOSUCHTHING", clCmdError));
  EXPECT_EQ(TSpineWaitCmd::CallbackLog, (std::vector<std::string>{"DONE"}));
}

TEST(RegistryQueue, DestroyingTheRegistryFiresAPendingCallbackAborted) {
  TSpineWaitCmd::CallbackLog.clear();
  {
    TCommandTestHarness h;
    RegisterSpineTestCommands(h);
    h.Run("TWAIT TLINE");
    EXPECT_TRUE(TSpineWaitCmd::CallbackLog.empty());
  }
  EXPECT_EQ(TSpineWaitCmd::CallbackLog, (std::vector<std::string>{"ABORTED"}));
}

// --- Nested lines -------------------------------------------------------------------------------

TEST_F(RegistryTest, NestedLineParksTheRunningCommandAndResumesIt) {
  h.Run("TNEST TBEEP inner");
  // The nested command ran and ended; the outer one is active again.
  EXPECT_EQ(SpineLog, (std::vector<std::string>{"NEST:TBEEP inner", "BEEP:inner"}));
  EXPECT_TRUE(h.CommandActive());
  EXPECT_EQ(h.Prompt(), "Outer command waits:");
  h.Enter();
  EXPECT_EQ(SpineLog.back(), "OUTER:");
  EXPECT_FALSE(h.CommandActive());
  EXPECT_EQ(h.Registry().NestDepth, 0);
  EXPECT_TRUE(h.Registry().ParkedCommands.empty());
}

TEST_F(RegistryTest, NestedLineThatLeavesACommandRunningDropsTheParkedOne) {
  h.Run("TNEST TLINE");
  // TLINE stays active; the parked TNEST is freed when its Execute returns.
  EXPECT_EQ(h.Prompt(), "Specify first point:");
  EXPECT_TRUE(h.Registry().ParkedCommands.empty());
  h.Type("0,0");
  h.Type("3,4");
  h.Enter();
  EXPECT_EQ(h.EntityCount(), 1);
  EXPECT_FALSE(h.CommandActive());
}

TEST_F(RegistryTest, CommandLineThatNestsItselfStopsAtTheNestingBound) {
  h.Run("TRECURSE");
  // Each level runs once; the level past the bound is refused and reported.
  EXPECT_EQ(static_cast<int>(SpineLog.size()), MaxCommandLineNesting + 1);
  EXPECT_TRUE(h.HasMessage("Command line nesting is deeper than 32 levels; the line was not run.", clCmdError));
  EXPECT_FALSE(h.CommandActive());
  EXPECT_EQ(h.Registry().NestDepth, 0);
  EXPECT_TRUE(h.Registry().ParkedCommands.empty());
  // The registry still works afterwards.
  h.Line("TLINE 0,0 1,1");
  EXPECT_EQ(h.EntityCount(), 1);
}

TEST_F(RegistryTest, ALineThatQueuesItselfStopsAtTheNestingBound) {
  h.Run("TREQUEUE");
  // The first run, then one queued run per level up to the bound.
  EXPECT_EQ(static_cast<int>(SpineLog.size()), MaxCommandLineNesting + 1);
  EXPECT_TRUE(h.HasMessage("Command line nesting is deeper than 32 levels; the line was not run.", clCmdError));
  EXPECT_FALSE(h.CommandActive());
  EXPECT_TRUE(h.Registry().QueuedLine.empty());
  EXPECT_EQ(h.Prompt(), "Command:");
}

// --- Exceptions -------------------------------------------------------------------------------------

class TThrowingCmd : public TCADCommand {
 public:
  using TCADCommand::TCADCommand;
  void Execute(const std::string&) override {
    InputMode = imText;
    SetPrompt("Throw?");
  }
  void TextInput(const std::string& Text) override {
    if (Text == "BOOM") throw std::runtime_error("boom");
    Finish();
  }
};

TEST_F(RegistryTest, ExceptionFromACommandTravelsOnAndLeavesTheBookkeepingSound) {
  h.Register<TThrowingCmd>("TTHROW");
  h.Line("TTHROW");
  EXPECT_THROW(h.Line("BOOM"), std::runtime_error);
  EXPECT_EQ(h.Registry().NestDepth, 0);
  EXPECT_EQ(h.Registry().ExecutingCommand, nullptr);
  EXPECT_FALSE(h.Bridge->TypedPick());
  EXPECT_TRUE(h.CommandActive());  // it stays active with its prompt
  h.Line("ok");
  EXPECT_FALSE(h.CommandActive());
}

// --- Suggestions and categories -------------------------------------------------------------------

TEST_F(RegistryTest, SuggestionsListExactThenPrefixThenContainedMatches) {
  KeepOnlyTestCommands();
  h.Register<TSpineBeepCmd>("LI", "", "Test", "Exact");
  h.Register<TSpineBeepCmd>("LIST", "LS", "Query", "List");
  h.Register<TSpineBeepCmd>("SPLINE", "", "Draw", "Spline");
  h.Register<TSpineBeepCmd>("ELLIPSE", "EL", "Draw", "Ellipse");
  std::vector<std::string> r;
  h.Registry().GetSuggestions(nullptr, " li ", r);
  // Exact LI; names or aliases beginning with LI (LIST); names containing LI
  // (ELLIPSE, SPLINE, TLINE), each group in name order.
  EXPECT_EQ(r, (std::vector<std::string>{"LI||Exact", "LIST|LS|List", "ELLIPSE|EL|Ellipse", "SPLINE||Spline",
                                         "TLINE|TL|Draw test lines"}));
  h.Registry().GetSuggestions(nullptr, "tl", r);
  ASSERT_FALSE(r.empty());
  EXPECT_EQ(r.front(), "TLINE|TL|Draw test lines");  // exact through its alias
  h.Registry().GetSuggestions(nullptr, "  ", r);
  EXPECT_TRUE(r.empty());
}

TEST_F(RegistryTest, SuggestionsNeverExceedFifty) {
  for (int i = 0; i < 70; ++i)
    h.Register<TSpineBeepCmd>("ZZ" + std::to_string(100 + i));
  std::vector<std::string> r;
  h.Registry().GetSuggestions(nullptr, "ZZ", r);
  EXPECT_EQ(r.size(), 50u);
}

TEST_F(RegistryTest, TypingAtTheCommandPromptShowsSuggestionsFromTheRegistry) {
  h.CommandLine.EditInput("tke");
  ASSERT_TRUE(h.CommandLine.SuggestionsVisible());
  EXPECT_EQ(h.CommandLine.Suggestions, (std::vector<std::string>{"TKEYS|TK|Choose an option"}));
  std::uint16_t key = VK_RETURN;
  h.CommandLine.InputKeyDown(key, ssNone);  // nothing highlighted: the typed text is submitted
  EXPECT_TRUE(h.HasMessage("Unknown command: TKE", clCmdError));
  // While a command runs no suggestions are offered.
  h.Run("TLINE");
  h.CommandLine.EditInput("tk");
  EXPECT_FALSE(h.CommandLine.SuggestionsVisible());
}

TEST_F(RegistryTest, CategoriesAreSortedWithoutDuplicates) {
  KeepOnlyTestCommands();
  std::vector<std::string> cats;
  h.Registry().GetCategories(cats);
  EXPECT_EQ(cats, (std::vector<std::string>{"File", "Settings", "Test", "Utility"}));
  std::vector<std::string> names;
  h.Registry().GetCommandsOfCategory("settings", names);
  EXPECT_EQ(names, (std::vector<std::string>{"SETVAR"}));
}

// --- Canvas messages ---------------------------------------------------------------------------------

TEST_F(RegistryTest, CanvasRepeatAndCancelTextsReachTheRegistry) {
  h.Line("TBEEP");
  h.Canvas.DoMessage("#REPEAT", 0, false);
  EXPECT_EQ(SpineLog.size(), 2u);
  h.Run("TLINE");
  h.Canvas.DoMessage("#CANCEL", 0, false);
  EXPECT_FALSE(h.CommandActive());
  // Without a command, #CANCEL clears the selection.
  TDrawObject* e = h.AddLine({0, 0, 0}, {1, 1, 0});
  h.Canvas.SelectObject(e);
  h.Canvas.DoMessage("#CANCEL", 0, false);
  EXPECT_EQ(h.SelectedCount(), 0);
  h.Canvas.DoMessage("Tool prompt:", 0, true);
  EXPECT_EQ(h.Prompt(), "Tool prompt:");
  h.Canvas.DoMessage("Tool note", 0x00FF00, false);
  EXPECT_TRUE(h.HasMessage("Tool note", 0x00FF00));
}

TEST_F(RegistryTest, PickfirstKeepsAPreselectionForTheCommand) {
  TDrawObject* e = h.AddLine({0, 0, 0}, {1, 1, 0});
  h.Canvas.SelectObject(e);
  h.Run("TSEL");
  h.Enter();
  EXPECT_TRUE(h.HasMessage("1 selected"));
}

}  // namespace
}  // namespace velmo::test
