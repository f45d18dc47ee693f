#include "core/Dispatcher.h"

namespace velmo {

namespace {

// The state one RunSync call shares with the queued call.
struct TSyncCall {
  std::mutex Lock;
  std::condition_variable Changed;
  enum { Waiting, Running, Finished, Withdrawn } State = Waiting;
  std::function<void()> Call;
};

}  // namespace

TSyncCallResult IGuiDispatcher::RunSync(std::function<void()> Call, std::chrono::milliseconds Timeout) {
  if (IsGuiThread()) {
    Call();
    return TSyncCallResult::Done;
  }
  auto shared = std::make_shared<TSyncCall>();
  shared->Call = std::move(Call);
  Post([shared] {
    {
      std::lock_guard<std::mutex> guard(shared->Lock);
      if (shared->State == TSyncCall::Withdrawn) return;
      shared->State = TSyncCall::Running;
    }
    // Whatever happens in the call, the waiter learns it ended.
    struct TFinish {
      TSyncCall& S;
      ~TFinish() {
        std::lock_guard<std::mutex> guard(S.Lock);
        S.State = TSyncCall::Finished;
        S.Changed.notify_all();
      }
    } finish{*shared};
    shared->Call();
  });
  std::unique_lock<std::mutex> lock(shared->Lock);
  const bool ended = shared->Changed.wait_for(lock, Timeout, [&] { return shared->State == TSyncCall::Finished; });
  if (ended) return TSyncCallResult::Done;
  if (shared->State == TSyncCall::Waiting) {
    shared->State = TSyncCall::Withdrawn;
    return TSyncCallResult::NotStarted;
  }
  return TSyncCallResult::Unfinished;
}

void TQueueDispatcher::Post(std::function<void()> Call) {
  {
    std::lock_guard<std::mutex> guard(Lock);
    Queue.push_back(std::move(Call));
  }
  Arrived.notify_all();
}

int TQueueDispatcher::RunQueued() {
  int count = 0;
  for (;;) {
    std::function<void()> call;
    {
      std::lock_guard<std::mutex> guard(Lock);
      if (Queue.empty()) return count;
      call = std::move(Queue.front());
      Queue.pop_front();
    }
    call();
    ++count;
  }
}

int TQueueDispatcher::WaitAndRun(int Milliseconds) {
  {
    std::unique_lock<std::mutex> lock(Lock);
    Arrived.wait_for(lock, std::chrono::milliseconds(Milliseconds), [this] { return !Queue.empty(); });
  }
  return RunQueued();
}

void TQueueDispatcher::ServePending(int Milliseconds) { WaitAndRun(Milliseconds); }

std::size_t TQueueDispatcher::PendingCount() const {
  std::lock_guard<std::mutex> guard(Lock);
  return Queue.size();
}

}  // namespace velmo
