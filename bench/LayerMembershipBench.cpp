// Layer membership: entities join a layer and leave it again in an order
// unrelated to the order they joined, as bulk loading, moving entities
// between layers and freeing a drawing do. Each join and leave takes constant
// time, so the whole run grows linearly with the entity count.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <random>
#include <vector>

#include "entities/CADLine.h"
#include "entities/Layer.h"

namespace {

void BM_LayerJoinAndLeave(benchmark::State& state) {
  const auto n = static_cast<std::size_t>(state.range(0));
  std::vector<std::unique_ptr<TCADLine>> lines;
  lines.reserve(n);
  for (std::size_t i = 0; i < n; ++i) lines.push_back(std::make_unique<TCADLine>(nullptr));
  std::vector<TCADLine*> leaveOrder;
  for (auto& l : lines) leaveOrder.push_back(l.get());
  std::shuffle(leaveOrder.begin(), leaveOrder.end(), std::mt19937(42));
  TLayer a("A"), b("B");
  for (auto _ : state) {
    for (auto& l : lines) l->SetLayer(&a);
    for (TCADLine* l : leaveOrder) l->SetLayer(&b);  // leaves A, joins B
    for (TCADLine* l : leaveOrder) l->SetLayer(nullptr);
    benchmark::DoNotOptimize(a.Members.Count() + b.Members.Count());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(n) * 3);
}
BENCHMARK(BM_LayerJoinAndLeave)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace
