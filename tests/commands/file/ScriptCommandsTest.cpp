// Command scripts: the player, SCRIPT, SCRIPTCALL, RSCRIPT, RESUME and DELAY
// on a real registry with the drawing commands.
#include <gtest/gtest.h>

#include <chrono>

#include "commands/CommandTestHarness.h"
#include "commands/file/CmdScript.h"
#include "support/TempDir.h"

using velmo::test::TCommandTestHarness;

namespace {

class ScriptTest : public ::testing::Test {
 protected:
  TCommandTestHarness H;
  velmo::test::TempDir Dir;
  std::vector<std::function<void()>> Queue;

  void SetUp() override {
    ScriptState() = TScriptState{};
    velmo::ScriptPostHook = [this](std::function<void()> Call) { Queue.push_back(std::move(Call)); };
  }
  void TearDown() override {
    velmo::ScriptPostHook = nullptr;
    ScriptState() = TScriptState{};
  }
  std::string File(const std::string& Name, const std::string& Text) {
    velmo::test::WriteFileText(Dir / Name, Text);
    return (Dir / Name).string();
  }
  // The queued runs, as the event loop would run them.
  void RunQueued() {
    while (!Queue.empty()) {
      auto call = std::move(Queue.front());
      Queue.erase(Queue.begin());
      call();
    }
  }
  int Lines() const { return H.Canvas.EntityList.Count(); }
  std::string LastMessage() const { return H.CommandLine.HistoryLines().back(); }
};

TEST_F(ScriptTest, ScriptDrawsAndReportsCompletion) {
  const std::string a = File("a.scr", "; a comment\nLINE\n0,0\n10,0\n\n");
  H.Type("SCRIPT " + a);
  RunQueued();
  EXPECT_EQ(Lines(), 1);
  EXPECT_EQ(LastMessage(), "Script complete.");
  // Comments are neither echoed nor counted.
  for (const auto& l : H.CommandLine.HistoryLines()) EXPECT_EQ(l.find("comment"), std::string::npos) << l;
}

TEST_F(ScriptTest, CallReturnsAndChainReplaces) {
  File("b.scr", "LINE\n0,0\n5,5\n\n");
  const std::string call = File("call.scr", "SCRIPTCALL b\nLINE\n1,1\n2,2\n\n");
  const std::string chain = File("chain.scr", "SCRIPT b\nLINE\n1,1\n2,2\n\n");
  H.Type("SCRIPT " + call);
  RunQueued();
  EXPECT_EQ(Lines(), 2);  // b, then the rest of call.scr
  H.Type("SCRIPT " + chain);
  RunQueued();
  EXPECT_EQ(Lines(), 3);  // b only
}

TEST_F(ScriptTest, UnknownLineStopsAndResumeContinues) {
  const std::string s = File("s.scr", "NOSUCH\nLINE\n0,0\n3,3\n\n");
  H.Type("SCRIPT " + s);
  RunQueued();
  EXPECT_EQ(LastMessage(), "Script stopped at line 1 of s.scr (dispatch failed). RESUME continues it.");
  EXPECT_TRUE(HasSuspendedScript());
  H.Type("RESUME");
  RunQueued();
  EXPECT_EQ(Lines(), 1);
  EXPECT_EQ(LastMessage(), "Script complete.");
  H.Type("RESUME");
  EXPECT_EQ(LastMessage(), "No script to resume.");
}

TEST_F(ScriptTest, NestingIsBounded) {
  File("self.scr", "SCRIPTCALL self\n");
  H.Type("SCRIPT " + (Dir / "self.scr").string());
  RunQueued();
  EXPECT_NE(LastMessage().find("Scripts nested more than 16 deep: "), std::string::npos) << LastMessage();
}

TEST_F(ScriptTest, MessagesOfTheScriptCommands) {
  const std::pair<const char*, const char*> cases[] = {
      {"RSCRIPT", "RSCRIPT repeats the script it is in; no script is running."},
      {"SCRIPT nothere.scr", "Script file not found: nothere.scr"},
      {"DELAY x", "Requires an integer between 0 and 32767."},
  };
  for (const auto& [line, message] : cases) {
    H.Type(line);
    EXPECT_EQ(LastMessage(), message) << line;
    H.Esc();
  }
}

TEST_F(ScriptTest, UnattendedRunsStopAtTheRepeatLimitAndShareOnePauseBudget) {
  TScriptPlayer player(&H.Registry(), true);
  player.AddLines({"RSCRIPT"}, "");
  EXPECT_EQ(player.Run(), ScriptRepeatLimit);
  TScriptPlayer pauses(&H.Registry(), true);
  pauses.PauseBudgetMs = 300;
  pauses.AddLines({"DELAY 250", "DELAY 32767"}, "");
  const auto t0 = std::chrono::steady_clock::now();
  EXPECT_EQ(pauses.Run(), ScriptComplete);
  EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::milliseconds(5000));
  EXPECT_EQ(pauses.PausedMs, 300);
  EXPECT_EQ(pauses.LinesRun, 2);
}

}  // namespace
