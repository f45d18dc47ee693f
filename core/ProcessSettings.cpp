#include "core/ProcessSettings.h"

namespace velmo {

namespace {

// Constant-initialised: no start-up code runs before it holds its start
// values, whatever order the program's static objects are made in.
constinit TProcessSettings GProcessSettings{};

}  // namespace

TProcessSettings& ProcessSettings() { return GProcessSettings; }

void SetProcessSettings(const TProcessSettings& Values) {
  const TGenerationCounters counters = GProcessSettings.Generations;
  GProcessSettings = Values;
  GProcessSettings.Generations = counters;
}

}  // namespace velmo
