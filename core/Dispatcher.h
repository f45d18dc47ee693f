// IGuiDispatcher: how another thread hands work to the GUI thread, which owns
// every drawing. The model declares it; ui/ implements it over the Qt event
// queue, tests over a plain queue they drain themselves.
//
// Post queues a call and returns. RunSync queues a call and waits for it,
// with a time-out: a call the GUI thread has not started within the time is
// withdrawn and never runs; a call that started but has not finished is left
// to finish on its own (its state is shared, so the waiter may go). A call
// made on the GUI thread itself runs at once. ServePending lets the GUI
// thread run what is queued for a while (a stop that must not simply block).
//
// Nothing here touches a drawing: the calls do, on the GUI thread.
#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace velmo {

enum class TSyncCallResult {
  Done,       // the call ran to its end
  NotStarted, // withdrawn: the GUI thread did not take it in time
  Unfinished  // started, still running when the time was up
};

class IGuiDispatcher {
 public:
  virtual ~IGuiDispatcher() = default;
  // Queues Call for the GUI thread. Any thread.
  virtual void Post(std::function<void()> Call) = 0;
  // True on the GUI thread.
  virtual bool IsGuiThread() const = 0;
  // GUI thread: runs queued calls for about Milliseconds.
  virtual void ServePending(int Milliseconds) = 0;

  // Post and wait (see the head of this file). Any thread.
  TSyncCallResult RunSync(std::function<void()> Call, std::chrono::milliseconds Timeout);
};

// A dispatcher over a queue that the GUI thread drains with RunQueued or
// ServePending (tests, and a program without an event loop).
class TQueueDispatcher : public IGuiDispatcher {
 public:
  TQueueDispatcher() : GuiThread(std::this_thread::get_id()) {}
  void Post(std::function<void()> Call) override;
  bool IsGuiThread() const override { return std::this_thread::get_id() == GuiThread; }
  void ServePending(int Milliseconds) override;
  // Runs every call queued now (and those they queue); the count run.
  int RunQueued();
  // Waits up to Milliseconds for a call to arrive, then runs the queue.
  int WaitAndRun(int Milliseconds);
  std::size_t PendingCount() const;

 private:
  std::thread::id GuiThread;
  mutable std::mutex Lock;
  std::condition_variable Arrived;
  std::deque<std::function<void()>> Queue;
};

}  // namespace velmo
