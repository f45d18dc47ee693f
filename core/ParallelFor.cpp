#include "core/ParallelFor.h"

#include <unistd.h>

#include <cstdint>

#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>

namespace {

// What the pool's workers need: the caller's body and data. Lives on the
// caller's stack for the duration of the loop.
struct TParallelForRecord {
  ParallelForProc Proc;
  void* Data;
};

}  // namespace

// The per-index callback of the pool.
static void ParallelForItem(int Index, const TParallelForRecord& Record) {
  Record.Proc(Index, Record.Data);
}

int ProcessorCount() {
  const long count = sysconf(_SC_NPROCESSORS_CONF);
  return count >= 1 ? static_cast<int>(count) : 1;
}

void ParallelFor(int First, int Last, ParallelForProc Proc, void* Data) {
  if (Last < First || Proc == nullptr) return;

  // The configured processor count does not change while the program runs;
  // asking the system once keeps small loops cheap.
  static const int processors = ProcessorCount();

  if (First == Last || processors <= 1) {
    // Count with a wider type so that Last = INT_MAX ends the loop.
    for (std::int64_t i = First; i <= Last; ++i) Proc(static_cast<int>(i), Data);
    return;
  }

  const TParallelForRecord record{Proc, Data};
  // The range is half-open, so its end Last + 1 needs the wider type too.
  const tbb::blocked_range<std::int64_t> range(First, static_cast<std::int64_t>(Last) + 1);
  tbb::parallel_for(range, [&record](const tbb::blocked_range<std::int64_t>& chunk) {
    for (std::int64_t i = chunk.begin(); i != chunk.end(); ++i) {
      ParallelForItem(static_cast<int>(i), record);
    }
  });
}
