// Data-parallel loops over an integer range, run on the shared oneTBB pool.
//
// Indices may run in any order and concurrently; a loop body must only write
// data that belongs to its index (or is guarded by its own lock) and only read
// the rest. ParallelFor holds no lock of its own and returns when every index
// is done.
//
// Exceptions: an exception that a loop body throws reaches the caller of
// ParallelFor after the loop has stopped. On the pool the remaining indices
// are cancelled (some may already have run, others never run) and the first
// exception thrown is rethrown; on the inline path (one index or one
// processor) the loop simply stops at the throwing index.
#pragma once

#include <concepts>
#include <memory>
#include <type_traits>

// The number of configured processors the operating system reports
// (sysconf _SC_NPROCESSORS_CONF), at least 1.
int ProcessorCount();

// A loop body: called once per index with the caller's data pointer.
using ParallelForProc = void (*)(int Index, void* Data);

// Calls Proc(i, Data) for every i in First..Last (both included).
// - Last < First (or no Proc): nothing happens.
// - First = Last, or a single processor: the calls are made on the calling
//   thread, in increasing order of i, without touching the pool.
// - Otherwise the indices are spread over the shared pool (no thread limit)
//   and the call returns when all of them are done.
// The full int range is allowed (Last = INT_MAX does not overflow).
void ParallelFor(int First, int Last, ParallelForProc Proc, void* Data);

// The same loop with any callable taking the index, for example a lambda:
//   ParallelFor(0, n - 1, [&](int i) { out[i] = f(in[i]); });
// The callable is passed by reference to the loop (no copy, no std::function,
// nothing allocated per index) and is invoked concurrently from several
// threads, so its call operator must be safe to run in parallel.
template <typename Body>
  requires std::invocable<Body&, int>
void ParallelFor(int First, int Last, Body&& body) {
  using BodyType = std::remove_reference_t<Body>;
  ParallelFor(
      First, Last,
      [](int Index, void* Data) { (*static_cast<BodyType*>(Data))(Index); },
      const_cast<void*>(static_cast<const void*>(std::addressof(body))));
}
