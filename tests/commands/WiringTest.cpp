// The per-canvas wiring: what it connects, what it disconnects, a fresh
// wiring for a canvas that gets the command line again, host handlers, and
// the deferred release while a command operation is on the stack.
#include "commands/framework/CADCommandLineIntegration.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "CommandTestHarness.h"
#include "SpineTestCommands.h"

namespace velmo::test {
namespace {

TEST(Wiring, ConnectsTheCommandLineAndTheCanvasAndDisconnectsThem) {
  TCommandTestHarness h;
  EXPECT_TRUE(static_cast<bool>(h.CommandLine.OnCommand));
  EXPECT_TRUE(static_cast<bool>(h.CommandLine.OnCancel));
  EXPECT_TRUE(static_cast<bool>(h.CommandLine.OnQueryLiteralSpace));
  EXPECT_TRUE(static_cast<bool>(h.CommandLine.OnGetSuggestions));
  EXPECT_TRUE(static_cast<bool>(h.Canvas.OnMessage));
  EXPECT_EQ(h.Context().Registry, &h.Registry());
  EXPECT_EQ(h.Context().SystemVars, &h.SystemVars);

  h.Helper->Disconnect();
  EXPECT_FALSE(static_cast<bool>(h.CommandLine.OnCommand));
  EXPECT_FALSE(static_cast<bool>(h.Canvas.OnMessage));
  EXPECT_EQ(h.Helper->CommandLine, nullptr);
  EXPECT_EQ(h.Helper->Canvas, nullptr);
  // A canvas message with no command line attached goes nowhere.
  const std::size_t lines = h.CommandLine.HistoryLines().size();
  h.Helper->HandleCanvasMessage("ignored", 0, false);
  EXPECT_EQ(h.CommandLine.HistoryLines().size(), lines);
}

TEST(Wiring, CanvasMessagesAreDroppedWhileTheHistoryIsNotShown) {
  TCommandTestHarness h;
  h.CommandLine.ControlsCreated = false;
  h.Canvas.DoMessage("hidden", 0, false);
  h.CommandLine.ControlsCreated = true;
  EXPECT_FALSE(h.HasMessage("hidden"));
}

TEST(Wiring, QueryLiteralSpaceFollowsTheFreeTextPromptOfTheActiveCommand) {
  TCommandTestHarness h;
  RegisterSpineTestCommands(h);
  EXPECT_FALSE(h.CommandLine.OnQueryLiteralSpace(&h.CommandLine));
  h.Run("TTEXT");
  EXPECT_FALSE(h.CommandLine.OnQueryLiteralSpace(&h.CommandLine));
  h.Type("3");
  EXPECT_TRUE(h.CommandLine.OnQueryLiteralSpace(&h.CommandLine));
}

TEST(Wiring, HostHandlersReachTheContext) {
  TCommandTestHarness h;
  int plots = 0;
  std::string action;
  h.Helper->SetPlotHandler([&] { ++plots; });
  h.Helper->SetHostWindowHandler([&](const std::string& A) {
    action = A;
    return true;
  });
  ASSERT_TRUE(static_cast<bool>(h.Context().OnPlot));
  h.Context().OnPlot();
  EXPECT_EQ(plots, 1);
  EXPECT_TRUE(h.Context().OnHostAction("Open"));
  EXPECT_EQ(action, "Open");
  EXPECT_FALSE(static_cast<bool>(h.Context().OnQuit));  // unset until the host sets it
}

TEST(Wiring, AFreshWiringStartsWithEmptyRecentCommands) {
  TCommandTestHarness h;
  RegisterSpineTestCommands(h);
  h.Run("TBEEP");
  ASSERT_EQ(h.Registry().LastName, "TBEEP");
  // The canvas gets the command line again: a new wiring, nothing remembered.
  auto bridge = std::make_unique<TTestCanvasBridge>(&h.Canvas);
  h.Bridge = bridge.get();
  h.Helper = std::make_unique<TCADCommandLineHelper>(&h.CommandLine, &h.Canvas, std::move(bridge));
  EXPECT_TRUE(h.Registry().LastName.empty());
  EXPECT_TRUE(h.Registry().RecentCommands.empty());
  EXPECT_EQ(h.Context().SystemVars, nullptr);  // the host sets its handlers again
}

// A command that asks its host to drop the wiring of its own canvas (as
// closing its own drawing does).
class TCloseOwnDrawingCmd : public TCADCommand {
 public:
  using TCADCommand::TCADCommand;
  static inline std::function<void()> Close;
  void Execute(const std::string&) override {
    Close();
    // The wiring is still alive under this operation.
    Message("after close", 0);
    Finish();
  }
};

TEST(Wiring, ReleasedUnderARunningCommandItIsFreedOnlyAfterwards) {
  TCommandTestHarness h;
  h.Register<TCloseOwnDrawingCmd>("CLOSEME");
  std::vector<std::function<void()>> queue;
  const TPostAsyncCall post = [&](std::function<void()> Call) { queue.push_back(std::move(Call)); };
  bool inProgressWhenReleased = false;
  TCloseOwnDrawingCmd::Close = [&] {
    inProgressWhenReleased = h.Registry().InProgress();
    TCADCommandLineHelper::SafeFree(std::move(h.Helper), post);
  };
  h.Line("CLOSEME");
  EXPECT_TRUE(inProgressWhenReleased);
  EXPECT_EQ(h.Helper, nullptr);
  ASSERT_EQ(queue.size(), 1u);  // the release waits on the queue
  // Disconnected at once: the command line no longer reaches the registry.
  EXPECT_FALSE(static_cast<bool>(h.CommandLine.OnCommand));
  auto call = std::move(queue.front());
  queue.clear();
  call();  // nothing runs any more: freed now
  EXPECT_TRUE(queue.empty());
  TCloseOwnDrawingCmd::Close = nullptr;
}

TEST(Wiring, ReleasedWhileIdleItIsFreedAtOnce) {
  TCommandTestHarness h;
  int posted = 0;
  TCADCommandLineHelper::SafeFree(std::move(h.Helper), [&](std::function<void()>) { ++posted; });
  EXPECT_EQ(posted, 0);
  EXPECT_FALSE(static_cast<bool>(h.CommandLine.OnCommand));
}

TEST(Wiring, CanvasGivenACommandLineBuildsItsWiringOnceAndReconnectsIt) {
  TCommandTestHost host;
  TCADCanvas canvas(&host);
  TCADCommandLine first, second;
  const TPostAsyncCall post = [](std::function<void()> Call) { Call(); };
  SetCanvasCommandLine(&canvas, &first, post);
  TCADCommandLineHelper* helper = canvas.CommandLineHelper;
  ASSERT_NE(helper, nullptr);
  EXPECT_EQ(canvas.CommandLine, &first);
  first.OnCommand = nullptr;  // another canvas took the events meanwhile
  SetCanvasCommandLine(&canvas, &first, post);
  EXPECT_EQ(canvas.CommandLineHelper, helper);  // the same wiring, connected again
  EXPECT_TRUE(static_cast<bool>(first.OnCommand));
  SetCanvasCommandLine(&canvas, &second, post);
  EXPECT_NE(canvas.CommandLineHelper, nullptr);
  EXPECT_TRUE(static_cast<bool>(second.OnCommand));
  EXPECT_FALSE(static_cast<bool>(first.OnCommand));  // the old wiring let go of it
  SetCanvasCommandLine(&canvas, nullptr, post);
  EXPECT_EQ(canvas.CommandLineHelper, nullptr);
  EXPECT_EQ(canvas.CommandLine, nullptr);
  EXPECT_FALSE(static_cast<bool>(second.OnCommand));
}

}  // namespace
}  // namespace velmo::test
