// Keeps the process-wide values that system variables write (the process
// settings record: FILEDIA, DELOBJ, LWDEFAULT, LOGFILEMODE, LOGFILEPATH,
// FIELDDISPLAY, FILLMODE, TEXTFILL, the module settings of the core and the
// canvas, the hatch defaults, the per-user drafting values) from leaking out
// of a test, and points the per-user folders (HOME, XDG_CONFIG_HOME) at a
// temporary folder so that nothing a test switches on writes below the real
// home.
#pragma once

#include "canvas/CADCanvas.h"
#include "canvas/CADCommandLine.h"
#include "commands/sysvars/CADSystemVars.h"
#include "core/CADDraftingVars.h"
#include "core/ProcessSettings.h"
#include "entities/CADDrawingVars.h"
#include "render/CADRenderContext.h"
#include "render/GeometryStyle.h"
#include "support/ProcessSettingsScope.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"

namespace velmo::test {

class TProcessWideSysVarsGuard {
 public:
  TProcessWideSysVarsGuard()
      : home_("HOME", tmp_.Path().string()), xdg_("XDG_CONFIG_HOME", (tmp_.Path() / ".config").string()) {}
  TProcessWideSysVarsGuard(const TProcessWideSysVarsGuard&) = delete;
  TProcessWideSysVarsGuard& operator=(const TProcessWideSysVarsGuard&) = delete;

  const TempDir& Temp() const { return tmp_; }

 private:
  TempDir tmp_;
  ScopedEnv home_;
  ScopedEnv xdg_;
  // Put back before the environment (members end in reverse order).
  TProcessSettingsScope settings_;
};

}  // namespace velmo::test
