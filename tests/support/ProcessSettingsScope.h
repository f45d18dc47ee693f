// Keeps a test's changes to the process settings (system variables such as
// PICKSTYLE or FILEDIA, the user drafting defaults, the log and alias
// folders, ...) from leaking into the next test: the record is saved when
// the scope starts and put back in one step when it ends. The generation
// counters are not put back; they go on counting (SetProcessSettings).
#pragma once

#include "core/ProcessSettings.h"

namespace velmo::test {

class TProcessSettingsScope {
 public:
  TProcessSettingsScope() : saved_(ProcessSettings()) {}
  ~TProcessSettingsScope() { SetProcessSettings(saved_); }
  TProcessSettingsScope(const TProcessSettingsScope&) = delete;
  TProcessSettingsScope& operator=(const TProcessSettingsScope&) = delete;

  // The settings as they were when the scope started.
  const TProcessSettings& Saved() const { return saved_; }

 private:
  TProcessSettings saved_;
};

}  // namespace velmo::test
