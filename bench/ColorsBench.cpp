// RGBToACI is called per entity while files are written and drawings
// plotted; it scans the palette without allocating.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "core/Colors.h"

namespace {

// A spread of colours: a 16 x 16 x 16 grid over the RGB cube (exact palette
// hits are rare, so almost every call runs the full scan).
std::vector<std::uint32_t> ColourSpread() {
  std::vector<std::uint32_t> colours;
  colours.reserve(16 * 16 * 16);
  for (std::uint32_t r = 0; r < 256; r += 17)
    for (std::uint32_t g = 0; g < 256; g += 17)
      for (std::uint32_t b = 0; b < 256; b += 17) colours.push_back(r | (g << 8) | (b << 16));
  return colours;
}

void BM_RGBToACI_Spread(benchmark::State& state) {
  const std::vector<std::uint32_t> colours = ColourSpread();
  std::size_t next = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(RGBToACI(colours[next]));
    if (++next == colours.size()) next = 0;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RGBToACI_Spread);

// The common case of a named colour, answered before the scan.
void BM_RGBToACI_NamedColour(benchmark::State& state) {
  std::uint32_t colour = 0x00FFFF;  // yellow, index 2
  for (auto _ : state) {
    benchmark::DoNotOptimize(colour);
    benchmark::DoNotOptimize(RGBToACI(colour));
  }
}
BENCHMARK(BM_RGBToACI_NamedColour);

}  // namespace
