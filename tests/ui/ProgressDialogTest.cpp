// The progress window on the offscreen platform: its layout and texts, the
// three ways a run ends (done, cancelled, failed), the reports reaching the
// label and the bar, the elapsed-time caption, and a window closed by its
// frame while the worker still reports.
#include "ui/ProgressDialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <atomic>
#include <functional>
#include <stdexcept>
#include <thread>

namespace {

using namespace velmo;

class TLambdaTask : public TBackgroundTask {
 public:
  std::function<void(TLambdaTask&)> Body;
  int Output = 0;

 protected:
  void DoWork() override {
    if (Body) Body(*this);
    Output = 7;
  }
};

void WaitUntilCancelled(TLambdaTask& T) {
  while (!T.IsCancelled()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
}

TEST(ProgressDialogTest, LayoutAndFirstTexts) {
  TLambdaTask task;
  TProgressDialog dialog(nullptr, "Importing", task);
  EXPECT_EQ(dialog.windowTitle(), "Importing");
  EXPECT_EQ(dialog.size(), QSize(420, 160));
  EXPECT_EQ(dialog.MessageLabel->text(), "Starting...");
  EXPECT_EQ(dialog.MessageLabel->geometry(), QRect(16, 16, 388, 20));
  EXPECT_EQ(dialog.ProgressBar->geometry(), QRect(16, 44, 388, 20));
  EXPECT_EQ(dialog.ProgressBar->minimum(), 0);
  EXPECT_EQ(dialog.ProgressBar->maximum(), 100);
  EXPECT_EQ(dialog.ProgressBar->value(), 0);
  EXPECT_EQ(dialog.ElapsedLabel->text(), "Elapsed: 00:00.0");
  EXPECT_EQ(dialog.CancelButton->text(), "Cancel");
  EXPECT_EQ(dialog.CancelButton->geometry(), QRect(324, 116, 80, 28));
  EXPECT_EQ(dialog.Timer->interval(), 200);
  EXPECT_FALSE(dialog.Timer->isActive());
  EXPECT_FALSE(task.Started());  // never before the window shows
}

TEST(ProgressDialogTest, ElapsedCaptions) {
  const std::pair<double, const char*> cases[] = {
      {0.0, "Elapsed: 0:00.0"}, {0.95, "Elapsed: 0:00.9"}, {65.4, "Elapsed: 1:05.4"},
      {600.0, "Elapsed: 10:00.0"}, {-3.0, "Elapsed: 0:00.0"},
  };
  for (const auto& [s, text] : cases) EXPECT_EQ(ElapsedCaption(s), text) << s;
}

TEST(ProgressDialogTest, FinishedJobClosesWithDoneAndShowsItsLastReport) {
  TLambdaTask task;
  task.Body = [](TLambdaTask& t) {
    t.ReportProgress(30, "Reading points");
    t.ReportProgress(80, "Writing cache");
  };
  TProgressDialog dialog(nullptr, "Job", task);
  EXPECT_TRUE(dialog.Execute());
  EXPECT_EQ(dialog.result(), TProgressDialog::Done);
  EXPECT_EQ(dialog.MessageLabel->text(), "Writing cache");
  EXPECT_EQ(dialog.ProgressBar->value(), 80);
  EXPECT_EQ(task.Output, 7);  // the task outlives the run
  EXPECT_FALSE(dialog.Timer->isActive());
}

TEST(ProgressDialogTest, FailedJobClosesWithFailedAndKeepsTheMessage) {
  TLambdaTask task;
  task.Body = [](TLambdaTask&) { throw std::runtime_error("no points"); };
  TProgressDialog dialog(nullptr, "Job", task);
  EXPECT_FALSE(dialog.Execute());
  EXPECT_EQ(dialog.result(), TProgressDialog::Failed);
  EXPECT_EQ(task.ErrorMessage, "std::runtime_error: no points");
}

TEST(ProgressDialogTest, CancelDisablesTheButtonAndClosesWithCancelled) {
  TLambdaTask task;
  task.Body = [](TLambdaTask& t) {
    t.ReportProgress(5, "Working");
    WaitUntilCancelled(t);
  };
  TProgressDialog dialog(nullptr, "Job", task);
  bool buttonChecked = false;
  QTimer::singleShot(50, &dialog, [&] {
    dialog.CancelButton->click();
    buttonChecked = dialog.CancelButton->text() == "Cancelling..." && !dialog.CancelButton->isEnabled();
  });
  EXPECT_FALSE(dialog.Execute());
  EXPECT_TRUE(buttonChecked);
  EXPECT_EQ(dialog.result(), TProgressDialog::Cancelled);
  EXPECT_TRUE(task.CancelRequested);
  EXPECT_EQ(task.ErrorMessage, "");
}

TEST(ProgressDialogTest, ClosingByTheFrameWaitsForTheWorkerWithoutDeadlock) {
  TLambdaTask task;
  std::atomic<bool> release{false};
  task.Body = [&](TLambdaTask& t) {
    while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    // Reports after the modal loop ended still reach the window.
    for (int i = 0; i < 5; ++i) t.ReportProgress(i * 20, "Late");
  };
  TProgressDialog dialog(nullptr, "Job", task);
  QTimer::singleShot(30, &dialog, [&] { dialog.reject(); });
  QTimer::singleShot(60, [&] { release = true; });
  EXPECT_TRUE(dialog.Execute());
  EXPECT_TRUE(task.Finished());
  EXPECT_EQ(dialog.ProgressBar->value(), 80);
}

TEST(ProgressDialogTest, TheHookRunsTasksUnderTheWindow) {
  RegisterProgressDialog();
  TLambdaTask task;
  EXPECT_TRUE(RunBackgroundTask("Job", task));
  EXPECT_EQ(task.Output, 7);
  velmo::RunBackgroundTaskHook = nullptr;
}

}  // namespace
