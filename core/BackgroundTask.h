// TBackgroundTask: a long job (surface build, point-cloud import, raster
// warp, ...) run on a worker thread with a 4 MiB stack while the GUI thread
// shows its progress. A job subclasses it and overrides DoWork only; its
// creator fills the inputs, runs it once through RunBackgroundTask, reads the
// outputs or ErrorMessage, and frees it. The thread never frees the task.
//
// The worker never touches the user interface: ReportProgress stores the
// values and hands them to the GUI thread through the host (IBackgroundTaskHost)
// and waits until the GUI thread has handled them, so jobs report at coarse
// steps. Cancel is cooperative: DoWork polls IsCancelled.
//
// Succeeded and ErrorMessage are final once the thread has ended (Finished);
// the GUI thread reads them only then.
#pragma once

#include <pthread.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

namespace velmo {

// What the GUI side offers a running task. ui/ implements it with Qt (the
// progress dialog); tests with a queue they drain.
class IBackgroundTaskHost {
 public:
  virtual ~IBackgroundTaskHost() = default;
  // Worker thread: runs Call on the GUI thread and returns when it has run.
  virtual void RunOnGuiThreadAndWait(std::function<void()> Call) = 0;
  // Worker thread: queues Call for the GUI thread and returns at once.
  virtual void PostToGuiThread(std::function<void()> Call) = 0;
};

class TBackgroundTask {
 public:
  static constexpr std::size_t StackSize = 4 * 1024 * 1024;

  TBackgroundTask() = default;
  // The creator stops a running task (Terminate, WaitFor) before freeing it:
  // by the time this destructor runs the subclass's part is gone. As a last
  // guard it still terminates and waits for a worker left running.
  virtual ~TBackgroundTask();
  TBackgroundTask(const TBackgroundTask&) = delete;
  TBackgroundTask& operator=(const TBackgroundTask&) = delete;

  // Last progress report (0-100 by convention) and its message. Written by
  // the worker just before the GUI hand-over; read on the GUI thread inside it.
  std::atomic<int32_t> Percent{0};
  std::string ProgressMessage;
  // True only when DoWork returned normally and neither a cancel nor a
  // terminate was requested.
  std::atomic<bool> Succeeded{false};
  // Set by the GUI thread when the user presses Cancel.
  std::atomic<bool> CancelRequested{false};
  // Empty, or the exception's type name, ": " and its message.
  std::string ErrorMessage;
  // GUI thread, once per progress report; unset by default.
  std::function<void(int Percent, const std::string& Message)> OnProgress;

  // Starts the worker (once). OnTerminated, if set, runs on the GUI thread
  // (posted through Host) after the thread body has ended. Throws
  // std::runtime_error when the thread cannot be created or was started before.
  void Start(IBackgroundTaskHost& Host, std::function<void()> OnTerminated = {});
  // Waits for the worker to end (no-op when it never started).
  void WaitFor();
  // Tells the worker to stop: IsCancelled turns true and reports no longer
  // reach the GUI thread.
  void Terminate() { Terminated_ = true; }
  bool Terminated() const { return Terminated_; }
  bool Started() const { return Started_; }
  // True once the thread body has ended (results final).
  bool Finished() const { return Finished_; }

  bool IsCancelled() const { return CancelRequested || Terminated_; }

  // Worker thread: stores the values, then (unless terminated) runs
  // SyncProgress on the GUI thread and waits for it.
  void ReportProgress(int32_t APercent, const std::string& AMessage);
  // GUI-thread half of a report.
  void SyncProgress();

  // The thread body: DoWork inside an exception guard. Public so a host
  // without threads (and tests) can run a task in place.
  void Execute();

 protected:
  // The job, on the worker thread.
  virtual void DoWork() = 0;

 private:
  static void* ThreadMain(void* Self);

  IBackgroundTaskHost* Host_ = nullptr;
  std::function<void()> OnTerminated_;
  pthread_t Thread_{};
  bool Started_ = false;
  bool Joined_ = false;
  std::atomic<bool> Terminated_{false};
  std::atomic<bool> Finished_{false};
};

// Percent of Done out of Total, 0-100, counted in 64 bits so that counts of
// billions of items (point clouds, huge drawings) neither overflow nor turn
// negative. Total 0 gives 0; Done beyond Total gives 100.
int32_t ProgressPercent(uint64_t Done, uint64_t Total);

// Runs Task with a modal progress window titled Caption; true when it
// Succeeded. The task is neither started before nor freed after the call;
// the caller reads ErrorMessage (false result) and CancelRequested (a cancel,
// not a failure), then frees it. The window is the user interface's
// (RunBackgroundTaskHook, set at start-up); without it the task runs on its
// worker thread and the caller waits, with no progress shown.
bool RunBackgroundTask(const std::string& Caption, TBackgroundTask& Task);
extern std::function<bool(const std::string& Caption, TBackgroundTask& Task)> RunBackgroundTaskHook;

}  // namespace velmo
