#include "core/BackgroundTask.h"

#include <cxxabi.h>

#include <cstdlib>
#include <exception>
#include <memory>
#include <stdexcept>
#include <typeinfo>

namespace velmo {

std::function<bool(const std::string& Caption, TBackgroundTask& Task)> RunBackgroundTaskHook;

namespace {

// The readable name of an exception's type ("std::runtime_error").
std::string TypeName(const std::type_info& Type) {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(Type.name(), nullptr, nullptr, &status),
                                              std::free);
  return status == 0 && name ? std::string(name.get()) : std::string(Type.name());
}

// A host that delivers nothing: the task runs, nobody watches.
class TSilentHost : public IBackgroundTaskHost {
 public:
  void RunOnGuiThreadAndWait(std::function<void()>) override {}
  void PostToGuiThread(std::function<void()>) override {}
};

}  // namespace

TBackgroundTask::~TBackgroundTask() {
  if (Started_ && !Joined_) {
    Terminate();
    WaitFor();
  }
}

void TBackgroundTask::Start(IBackgroundTaskHost& Host, std::function<void()> OnTerminated) {
  if (Started_) throw std::runtime_error("The background task was already started");
  Host_ = &Host;
  OnTerminated_ = std::move(OnTerminated);
  pthread_attr_t attr;
  if (pthread_attr_init(&attr) != 0) throw std::runtime_error("Cannot create the worker thread");
  pthread_attr_setstacksize(&attr, StackSize);
  const int rc = pthread_create(&Thread_, &attr, &TBackgroundTask::ThreadMain, this);
  pthread_attr_destroy(&attr);
  if (rc != 0) throw std::runtime_error("Cannot create the worker thread");
  Started_ = true;
}

void TBackgroundTask::WaitFor() {
  if (!Started_ || Joined_) return;
  pthread_join(Thread_, nullptr);
  Joined_ = true;
}

void* TBackgroundTask::ThreadMain(void* Self) {
  auto* task = static_cast<TBackgroundTask*>(Self);
  task->Execute();
  // Read the members before Finished_ is set: from then on the creator may
  // free the task (after joining), so nothing here touches it afterwards.
  IBackgroundTaskHost* host = task->Host_;
  std::function<void()> done = task->OnTerminated_;
  task->Finished_ = true;
  if (host && done) host->PostToGuiThread(std::move(done));
  return nullptr;
}

void TBackgroundTask::Execute() {
  Succeeded = false;
  try {
    DoWork();
    // A job told to terminate returns early like a cancelled one: its
    // results are partial, so it did not succeed either.
    Succeeded = !CancelRequested && !Terminated_;
  } catch (const std::exception& e) {
    ErrorMessage = TypeName(typeid(e)) + ": " + e.what();
  } catch (...) {
    // Anything else would end the whole program on a worker thread; it
    // becomes a failure of this task instead.
    ErrorMessage = "Unknown exception";
  }
}

void TBackgroundTask::ReportProgress(int32_t APercent, const std::string& AMessage) {
  Percent = APercent;
  ProgressMessage = AMessage;
  if (Terminated_ || !Host_) return;
  Host_->RunOnGuiThreadAndWait([this] { SyncProgress(); });
}

void TBackgroundTask::SyncProgress() {
  if (OnProgress) OnProgress(Percent, ProgressMessage);
}

int32_t ProgressPercent(uint64_t Done, uint64_t Total) {
  if (Total == 0) return 0;
  if (Done >= Total) return 100;
  // Done < Total, so Done / (Total / 100) style division avoids Done * 100
  // overflowing near 2^64.
  if (Done <= UINT64_MAX / 100) return static_cast<int32_t>(Done * 100 / Total);
  return static_cast<int32_t>(Done / (Total / 100 + 1));
}

bool RunBackgroundTask(const std::string& Caption, TBackgroundTask& Task) {
  if (RunBackgroundTaskHook) return RunBackgroundTaskHook(Caption, Task);
  TSilentHost host;
  Task.Start(host);
  Task.WaitFor();
  return Task.Succeeded;
}

}  // namespace velmo
