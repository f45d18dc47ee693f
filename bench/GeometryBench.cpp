#include <benchmark/benchmark.h>
#include "core/NumberText.h"
static void BM_Round(benchmark::State& s) { for (auto _ : s) benchmark::DoNotOptimize(velmo::RoundHalfEven(2.5)); }
BENCHMARK(BM_Round);
