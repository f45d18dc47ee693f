#include "core/MapSource.h"

#include <string_view>
#include <unordered_set>

namespace {

constexpr std::string_view kOrthophotoName = "Greece Ktimatologio Orthophoto";
constexpr std::string_view kLegacyOrthophotoNames[] = {"Greece Ktimatologio Ortho", "Ktimatologio Orthophoto"};

}  // namespace

void NormalizeMapSources(std::vector<TMapSource>& Sources) {
  for (TMapSource& s : Sources)
    for (std::string_view legacy : kLegacyOrthophotoNames)
      if (s.Name == legacy) s.Name = kOrthophotoName;
  std::unordered_set<std::string> seen;
  std::vector<TMapSource> kept;
  kept.reserve(Sources.size());
  for (TMapSource& s : Sources)
    if (seen.insert(s.Name).second) kept.push_back(std::move(s));
  Sources = std::move(kept);
}
