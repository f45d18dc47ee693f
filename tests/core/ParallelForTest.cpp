#include <gtest/gtest.h>

#include <atomic>
#include <climits>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

#include "core/ParallelFor.h"

namespace {

// Records every call of a plain loop body.
struct TCallLog {
  std::thread::id caller;
  std::vector<int> indices;
  std::vector<std::thread::id> threads;
};

void RecordCall(int Index, void* Data) {
  auto* log = static_cast<TCallLog*>(Data);
  log->indices.push_back(Index);
  log->threads.push_back(std::this_thread::get_id());
}

// Counts visits per index; index i is slot i - first.
struct TVisitCounts {
  int first;
  std::unique_ptr<std::atomic<int>[]> counts;
};

void CountVisit(int Index, void* Data) {
  auto* visits = static_cast<TVisitCounts*>(Data);
  visits->counts[static_cast<std::size_t>(Index - visits->first)].fetch_add(1);
}

}  // namespace

TEST(ParallelFor, EmptyRangesCallNothing) {
  struct TRange { int first, last; };
  for (const TRange range : {TRange{5, 4}, TRange{0, -1}, TRange{INT_MAX, INT_MIN}}) {
    TCallLog log;
    ParallelFor(range.first, range.last, RecordCall, &log);
    EXPECT_TRUE(log.indices.empty()) << range.first << ".." << range.last;
    int lambdaCalls = 0;
    ParallelFor(range.first, range.last, [&](int) { ++lambdaCalls; });
    EXPECT_EQ(lambdaCalls, 0) << range.first << ".." << range.last;
  }
}

TEST(ParallelFor, SingleIndexRunsOnceOnTheCallingThread) {
  TCallLog log;
  ParallelFor(3, 3, RecordCall, &log);
  ASSERT_EQ(log.indices, std::vector<int>{3});
  EXPECT_EQ(log.threads[0], std::this_thread::get_id());

  std::vector<std::thread::id> lambdaThreads;
  ParallelFor(-7, -7, [&](int i) {
    EXPECT_EQ(i, -7);
    lambdaThreads.push_back(std::this_thread::get_id());
  });
  ASSERT_EQ(lambdaThreads.size(), 1u);
  EXPECT_EQ(lambdaThreads[0], std::this_thread::get_id());
}

TEST(ParallelFor, LargeRangeVisitsEveryIndexExactlyOnce) {
  // A range that starts below zero, so an index is not mistaken for a slot.
  constexpr int kFirst = -1000;
  constexpr int kLast = 199999;
  constexpr std::size_t kCount = kLast - kFirst + 1;
  TVisitCounts visits{kFirst, std::make_unique<std::atomic<int>[]>(kCount)};
  ParallelFor(kFirst, kLast, CountVisit, &visits);
  std::size_t wrong = 0;
  for (std::size_t i = 0; i < kCount; ++i) {
    if (visits.counts[i].load() != 1) ++wrong;
  }
  EXPECT_EQ(wrong, 0u);
}

TEST(ParallelFor, RangeEndingAtIntMaxDoesNotOverflow) {
  constexpr int kFirst = INT_MAX - 9;
  TVisitCounts visits{kFirst, std::make_unique<std::atomic<int>[]>(10)};
  ParallelFor(kFirst, INT_MAX, CountVisit, &visits);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(visits.counts[static_cast<std::size_t>(i)].load(), 1) << i;
}

TEST(ParallelFor, CallableOverloadWritesEachSlot) {
  constexpr int kCount = 50000;
  std::vector<std::int64_t> squares(kCount, -1);
  const auto body = [&squares](int i) {
    squares[static_cast<std::size_t>(i)] = static_cast<std::int64_t>(i) * i;
  };
  ParallelFor(0, kCount - 1, body);  // a const lvalue callable
  for (int i = 0; i < kCount; ++i) {
    ASSERT_EQ(squares[static_cast<std::size_t>(i)], static_cast<std::int64_t>(i) * i) << i;
  }

  // A mutable function object passed as a temporary; its members are shared.
  std::atomic<std::int64_t> sum{0};
  struct TAdder {
    std::atomic<std::int64_t>* sum;
    void operator()(int i) { sum->fetch_add(i); }
  };
  ParallelFor(1, 1000, TAdder{&sum});
  EXPECT_EQ(sum.load(), 500500);  // 1 + 2 + ... + 1000 = 1000 x 1001 / 2
}

TEST(ParallelFor, ExceptionFromABodyReachesTheCaller) {
  // Across the pool.
  EXPECT_THROW(ParallelFor(0, 9999,
                           [](int i) {
                             if (i == 4321) throw std::runtime_error("index 4321");
                           }),
               std::runtime_error);
  // On the inline path, the loop stops at the throwing index.
  int calls = 0;
  EXPECT_THROW(ParallelFor(8, 8,
                           [&](int) {
                             ++calls;
                             throw std::logic_error("single");
                           }),
               std::logic_error);
  EXPECT_EQ(calls, 1);
}

TEST(ProcessorCount, CoversEveryOnlineProcessor) {
  // Configured processors include every online one (hardware_concurrency
  // reports the online count, or 0 when unknown).
  const int count = ProcessorCount();
  EXPECT_GE(count, 1);
  EXPECT_GE(static_cast<unsigned>(count), std::thread::hardware_concurrency());
}
