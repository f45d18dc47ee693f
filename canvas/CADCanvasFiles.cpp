// TCADCanvas: native drawing files and the export hook.
#include "canvas/CADCanvas.h"
#include "entities/CADDrawingVars.h"

#include <stdexcept>

std::function<bool(TCADCanvas* Canvas, bool Begin)> CanvasExportHook;
std::function<std::int32_t(TCADCanvas* Canvas)> FieldUpdateHook;

namespace velmo {
std::function<void(TCADCanvas& Canvas, const std::string& FileName)> NativeFileSaveHook;
std::function<void(TCADCanvas& Canvas, const std::string& FileName)> NativeFileLoadHook;
}  // namespace velmo

namespace {
constexpr const char* kNoFormat = "No drawing file format is registered";
}  // namespace

bool TCADCanvas::BeginExportHook() {
  if (RefEditName.empty() || !CanvasExportHook) return false;
  return CanvasExportHook(this, true);
}

void TCADCanvas::EndExportHook() {
  if (CanvasExportHook) CanvasExportHook(this, false);
}

void TCADCanvas::EvaluateFields(std::int32_t Event) {
  TCADCanvas* target = HostCanvas != nullptr ? HostCanvas : this;
  if (!FieldUpdateHook || target->DrawingVars == nullptr) return;
  if ((target->DrawingVars->FieldEval & Event) == 0) return;
  FieldUpdateHook(target);
}

void TCADCanvas::SaveDrawingFile(const std::string& FileName) {
  if (!velmo::NativeFileSaveHook) throw ENoDrawingFormat(kNoFormat);
  EvaluateFields(2);  // the save event
  const bool hooked = BeginExportHook();
  try {
    velmo::NativeFileSaveHook(*this, FileName);
  } catch (...) {
    if (hooked) EndExportHook();
    throw;
  }
  if (hooked) EndExportHook();
}

void TCADCanvas::LoadDrawingFile(const std::string& FileName) {
  if (!velmo::NativeFileLoadHook) throw ENoDrawingFormat(kNoFormat);
  velmo::NativeFileLoadHook(*this, FileName);
  EvaluateFields(1);  // the open event
}
