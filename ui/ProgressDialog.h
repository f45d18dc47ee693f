// TProgressDialog: the modal window a background task (core/BackgroundTask.h)
// runs under: the job's latest message, a bar, the elapsed time and Cancel.
// It is the task's host: progress reports are handed to the GUI thread with a
// blocking queued call, the end of the thread with a queued one.
//
// Execute shows the window, starts the task once the window is visible, and
// after the modal loop (ended by the task's end with 1 done, 2 cancelled, 3
// failed, or early by the window frame) waits for the worker while still
// serving its hand-overs, so a report in flight cannot dead-lock the wait.
#pragma once

#include <QDialog>
#include <string>

#include "core/BackgroundTask.h"

class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;

// "Elapsed: M:SS.T" for Seconds (minutes not zero-padded: 65.4 s is
// "Elapsed: 1:05.4"); negative values show as zero.
QString ElapsedCaption(double Seconds);

class TProgressDialog : public QDialog, public velmo::IBackgroundTaskHost {
  Q_OBJECT

 public:
  enum TOutcome { Done = 1, Cancelled = 2, Failed = 3 };

  TProgressDialog(QWidget* Owner, const QString& Caption, velmo::TBackgroundTask& ATask);
  ~TProgressDialog() override;

  // Runs the task modally; the task's Succeeded.
  bool Execute();

  void RunOnGuiThreadAndWait(std::function<void()> Call) override;
  void PostToGuiThread(std::function<void()> Call) override;

  QLabel* MessageLabel = nullptr;
  QProgressBar* ProgressBar = nullptr;
  QLabel* ElapsedLabel = nullptr;
  QPushButton* CancelButton = nullptr;
  velmo::TBackgroundTask& Task;
  QTimer* Timer = nullptr;

  void TaskProgress(int Percent, const std::string& Message);
  void CancelClick();
  void TimerTick();
  void TaskTerminated();

 protected:
  void showEvent(QShowEvent* Event) override;

 private:
  qint64 StartMs_ = 0;
};

// Runs Task under a TProgressDialog over the main window (the active
// window); the dialog is freed on every way out. Task's Succeeded.
bool RunBackgroundTaskWithDialog(const std::string& Caption, velmo::TBackgroundTask& Task);
// Sets velmo::RunBackgroundTaskHook to RunBackgroundTaskWithDialog. Once at start-up.
void RegisterProgressDialog();
