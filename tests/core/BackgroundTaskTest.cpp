// Background tasks: the worker's results, failures and cancels, progress
// reports handed over to the "GUI" thread (the test's own, draining a queue),
// the stack size, and the overflow-free percent of large counts.
#include "core/BackgroundTask.h"

#include <gtest/gtest.h>

#include <future>
#include <stdexcept>
#include <thread>
#include <vector>

#include "core/Dispatcher.h"

namespace {

using namespace velmo;

// A host over a queue the test thread drains: reports wait until drained.
class TQueueHost : public IBackgroundTaskHost {
 public:
  TQueueDispatcher Queue;
  void RunOnGuiThreadAndWait(std::function<void()> Call) override {
    auto done = std::make_shared<std::promise<void>>();
    std::future<void> ran = done->get_future();
    Queue.Post([Call = std::move(Call), done] {
      Call();
      done->set_value();
    });
    ran.wait();
  }
  void PostToGuiThread(std::function<void()> Call) override { Queue.Post(std::move(Call)); }
};

// Runs Task to its end on a worker, serving its reports on this thread.
void RunServed(TQueueHost& Host, TBackgroundTask& Task, bool& TerminatedSeen) {
  Task.Start(Host, [&] { TerminatedSeen = true; });
  while (!TerminatedSeen) Host.Queue.WaitAndRun(20);
  Task.WaitFor();
}

class TReportingTask : public TBackgroundTask {
 public:
  std::thread::id WorkerThread;
  int Output = 0;
  std::function<void(TReportingTask&)> Body;

 protected:
  void DoWork() override {
    WorkerThread = std::this_thread::get_id();
    if (Body) Body(*this);
    Output = 42;
  }
};

TEST(BackgroundTaskTest, SuccessfulJobReportsOnTheGuiThreadAndKeepsItsOutputs) {
  TQueueHost host;
  TReportingTask task;
  task.Body = [](TReportingTask& t) {
    t.ReportProgress(10, "Reading");
    t.ReportProgress(60, "Building");
  };
  std::vector<std::pair<int, std::string>> seen;
  std::vector<std::thread::id> seenOn;
  task.OnProgress = [&](int P, const std::string& M) {
    seen.emplace_back(P, M);
    seenOn.push_back(std::this_thread::get_id());
  };
  bool terminated = false;
  RunServed(host, task, terminated);

  EXPECT_TRUE(task.Succeeded);
  EXPECT_TRUE(task.Finished());
  EXPECT_EQ(task.ErrorMessage, "");
  EXPECT_EQ(task.Output, 42);
  EXPECT_NE(task.WorkerThread, std::this_thread::get_id());
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0], (std::pair<int, std::string>{10, "Reading"}));
  EXPECT_EQ(seen[1], (std::pair<int, std::string>{60, "Building"}));
  for (const auto& id : seenOn) EXPECT_EQ(id, std::this_thread::get_id());
  // The bar ends where the last report left it.
  EXPECT_EQ(task.Percent, 60);
}

TEST(BackgroundTaskTest, ExceptionsBecomeTheErrorMessageWithTheTypeName) {
  struct TCase {
    std::function<void()> Throw;
    std::string Expected;
  };
  const std::vector<TCase> cases = {
      {[] { throw std::runtime_error("disk full"); }, "std::runtime_error: disk full"},
      {[] { throw std::out_of_range("index 7"); }, "std::out_of_range: index 7"},
      {[] { throw 7; }, "Unknown exception"},
  };
  for (const TCase& c : cases) {
    TQueueHost host;
    TReportingTask task;
    task.Body = [&](TReportingTask&) { c.Throw(); };
    bool terminated = false;
    RunServed(host, task, terminated);
    EXPECT_FALSE(task.Succeeded);
    EXPECT_EQ(task.ErrorMessage, c.Expected);
    EXPECT_EQ(task.Output, 0);
  }
}

TEST(BackgroundTaskTest, CancelIsCooperativeAndGivesAFalseResult) {
  TQueueHost host;
  TReportingTask task;
  std::atomic<bool> polled{false};
  task.Body = [&](TReportingTask& t) {
    while (!t.IsCancelled()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    polled = true;
  };
  bool terminated = false;
  task.Start(host, [&] { terminated = true; });
  task.CancelRequested = true;
  while (!terminated) host.Queue.WaitAndRun(20);
  task.WaitFor();
  EXPECT_TRUE(polled);
  EXPECT_FALSE(task.Succeeded);
  EXPECT_EQ(task.ErrorMessage, "");

  // A job that never polls runs to its end; a cancel meanwhile still fails it.
  TQueueHost host2;
  TReportingTask stubborn;
  stubborn.Body = [](TReportingTask& t) { t.CancelRequested = true; };
  bool terminated2 = false;
  RunServed(host2, stubborn, terminated2);
  EXPECT_EQ(stubborn.Output, 42);
  EXPECT_FALSE(stubborn.Succeeded);
}

TEST(BackgroundTaskTest, ReportAfterTerminateStoresValuesButCallsNoHandler) {
  TQueueHost host;
  TReportingTask task;
  task.Body = [](TReportingTask& t) {
    t.Terminate();
    t.ReportProgress(77, "late");
  };
  int calls = 0;
  task.OnProgress = [&](int, const std::string&) { ++calls; };
  bool terminated = false;
  RunServed(host, task, terminated);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(task.Percent, 77);
  EXPECT_EQ(task.ProgressMessage, "late");
  EXPECT_TRUE(task.IsCancelled());
}

TEST(BackgroundTaskTest, WorkerHasAFourMebibyteStack) {
  TQueueHost host;
  TReportingTask task;
  std::size_t stack = 0;
  task.Body = [&](TReportingTask&) {
    pthread_attr_t attr;
    ASSERT_EQ(pthread_getattr_np(pthread_self(), &attr), 0);
    pthread_attr_getstacksize(&attr, &stack);
    pthread_attr_destroy(&attr);
  };
  bool terminated = false;
  RunServed(host, task, terminated);
  EXPECT_GE(stack, TBackgroundTask::StackSize);
}

TEST(BackgroundTaskTest, StartingTwiceThrowsAndTerminateStopsAPollingJob) {
  TQueueHost host;
  TReportingTask task;
  task.Body = [](TReportingTask& t) {
    while (!t.IsCancelled()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  };
  task.Start(host);
  EXPECT_THROW(task.Start(host), std::runtime_error);
  task.Terminate();
  task.WaitFor();  // returns: the job saw the terminate through IsCancelled
  EXPECT_TRUE(task.Finished());
  EXPECT_FALSE(task.Succeeded);  // stopped early: partial results are no success
  EXPECT_FALSE(task.CancelRequested);
}

TEST(BackgroundTaskTest, RunWithoutAUserInterfaceRunsTheTaskAndWaits) {
  RunBackgroundTaskHook = nullptr;
  TReportingTask task;
  task.Body = [](TReportingTask& t) { t.ReportProgress(50, "half"); };
  EXPECT_TRUE(RunBackgroundTask("Job", task));
  EXPECT_EQ(task.Output, 42);
  EXPECT_EQ(task.Percent, 50);
}

TEST(BackgroundTaskTest, ProgressPercentNeverOverflows) {
  struct TCase {
    uint64_t Done, Total;
    int32_t Expected;
  };
  const TCase cases[] = {
      {0, 0, 0},
      {5, 0, 0},
      {0, 10, 0},
      {1, 2, 50},
      {10, 10, 100},
      {11, 10, 100},
      // Counts past 32 bits, where an int product would wrap negative.
      {3'000'000'000ull, 6'000'000'000ull, 50},
      {UINT64_MAX / 2, UINT64_MAX, 49},
      {UINT64_MAX - 1, UINT64_MAX, 99},
  };
  for (const TCase& c : cases) {
    EXPECT_EQ(ProgressPercent(c.Done, c.Total), c.Expected) << c.Done << " of " << c.Total;
  }
}

}  // namespace
