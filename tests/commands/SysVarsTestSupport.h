// Keeps the process-wide values that system variables write (FILEDIA,
// DELOBJ, LWDEFAULT, LOGFILEMODE, LOGFILEPATH, FIELDDISPLAY, FILLMODE, the per-user
// drafting values) from leaking out of a test, and points the per-user
// folders (HOME, XDG_CONFIG_HOME) at a temporary folder so that nothing a
// test switches on writes below the real home.
#pragma once

#include <cstdint>
#include <string>

#include "canvas/CADCommandLine.h"
#include "commands/sysvars/CADSystemVars.h"
#include "core/CADDraftingVars.h"
#include "core/CADDrawingVars.h"
#include "core/GeometryStyle.h"
#include "render/CADRenderContext.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"

namespace velmo::test {

class TProcessWideSysVarsGuard {
 public:
  TProcessWideSysVarsGuard()
      : home_("HOME", tmp_.Path().string()), xdg_("XDG_CONFIG_HOME", (tmp_.Path() / ".config").string()) {}
  ~TProcessWideSysVarsGuard() {
    FileDia = fileDia_;
    DelObj = delObj_;
    DefaultLineweight = lineweight_;
    LogFileMode = logMode_;
    LogFileFolder = logFolder_;
    FieldDisplayEnabled = fieldDisplay_;
    FILLMODE = fillMode_;
    ResetDraftingUserSettings();
  }
  TProcessWideSysVarsGuard(const TProcessWideSysVarsGuard&) = delete;
  TProcessWideSysVarsGuard& operator=(const TProcessWideSysVarsGuard&) = delete;

  const TempDir& Temp() const { return tmp_; }

 private:
  TempDir tmp_;
  ScopedEnv home_;
  ScopedEnv xdg_;
  std::int32_t fileDia_ = FileDia;
  std::int32_t delObj_ = DelObj;
  std::int32_t lineweight_ = DefaultLineweight;
  std::int32_t logMode_ = LogFileMode;
  std::string logFolder_ = LogFileFolder;
  bool fieldDisplay_ = FieldDisplayEnabled;
  std::int32_t fillMode_ = FILLMODE;
};

}  // namespace velmo::test
