// Keeps the process-wide values that system variables write (FILEDIA,
// DELOBJ, LWDEFAULT, LOGFILEMODE, LOGFILEPATH, FIELDDISPLAY, FILLMODE, the
// module settings of the core and the canvas, the hatch defaults, TEXTFILL,
// the per-user drafting values) from leaking out of a test, and points the per-user
// folders (HOME, XDG_CONFIG_HOME) at a temporary folder so that nothing a
// test switches on writes below the real home.
#pragma once

#include <cstdint>
#include <string>

#include "canvas/CADCanvas.h"
#include "canvas/CADCommandLine.h"
#include "commands/sysvars/CADSystemVars.h"
#include "commands/sysvars/HatchDefaults.h"
#include "core/CADDraftingVars.h"
#include "entities/CADDrawingVars.h"
#include "render/CADRenderContext.h"
#include "render/GeometryStyle.h"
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
    PICKSTYLE = pickStyle_;
    DRAGMODE = dragMode_;
    UCSORTHO = ucsOrtho_;
    UCSVIEW = ucsView_;
    AnnoAutoScale = annoAutoScale_;
    SelectionAnnoDisplay = selectionAnnoDisplay_;
    AttReq = attReq_;
    AttDia = attDia_;
    AFlags = aFlags_;
    TextFill = textFill_;
    UcsSelectMode = ucsSelectMode_;
    SetZoomFactor(zoomFactor_);
    SetZoomWheel(zoomWheel_);
    SetMButtonPan(mButtonPan_);
    HatchDefaults = hatchDefaults_;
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
  std::int32_t pickStyle_ = PICKSTYLE;
  std::int32_t dragMode_ = DRAGMODE;
  std::int32_t ucsOrtho_ = UCSORTHO;
  std::int32_t ucsView_ = UCSVIEW;
  std::int32_t annoAutoScale_ = AnnoAutoScale;
  std::int32_t selectionAnnoDisplay_ = SelectionAnnoDisplay;
  std::int32_t attReq_ = AttReq;
  std::int32_t attDia_ = AttDia;
  std::int32_t aFlags_ = AFlags;
  bool textFill_ = TextFill;
  bool ucsSelectMode_ = UcsSelectMode;
  std::int32_t zoomFactor_ = GetZoomFactor();
  std::int32_t zoomWheel_ = GetZoomWheel();
  std::int32_t mButtonPan_ = GetMButtonPan();
  THatchDefaults hatchDefaults_ = HatchDefaults;
};

}  // namespace velmo::test
