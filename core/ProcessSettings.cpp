#include "core/ProcessSettings.h"

namespace velmo {

namespace {

#if defined(__clang__) && __clang_major__ < 15
// Clang 14 (the fuzzing build) cannot evaluate libstdc++ 12's constexpr
// std::string at compile time: the record is made on first use instead,
// which is as safe against the order the program's static objects are made in.
TProcessSettings& Instance() {
  static TProcessSettings settings;
  return settings;
}
#else
// Constant-initialised: no start-up code runs before it holds its start
// values, whatever order the program's static objects are made in.
constinit TProcessSettings GProcessSettings{};
TProcessSettings& Instance() { return GProcessSettings; }
#endif

}  // namespace

TProcessSettings& ProcessSettings() { return Instance(); }

void SetProcessSettings(const TProcessSettings& Values) {
  const TGenerationCounters counters = Instance().Generations;
  Instance() = Values;
  Instance().Generations = counters;
}

}  // namespace velmo
