// TCADCanvas: native drawing files and the export hook.
#include "canvas/CADCanvas.h"
#include "core/CADDrawingVars.h"
#include "formats/native/VLMLDocument.h"

std::function<bool(TCADCanvas* Canvas, bool Begin)> CanvasExportHook;

bool TCADCanvas::BeginExportHook() {
  if (RefEditName.empty() || !CanvasExportHook) return false;
  return CanvasExportHook(this, true);
}

void TCADCanvas::EndExportHook() {
  if (CanvasExportHook) CanvasExportHook(this, false);
}

void TCADCanvas::EvaluateFields(std::int32_t Event) {
  TCADCanvas* target = HostCanvas != nullptr ? HostCanvas : this;
  EvaluateFieldsIfEnabled(target, target->DrawingVars.get(), Event);
}

void TCADCanvas::SaveDrawingFile(const std::string& FileName) {
  EvaluateFields(2);  // the save event
  const bool hooked = BeginExportHook();
  try {
    SaveVLMLFile(*this, FileName);
  } catch (...) {
    if (hooked) EndExportHook();
    throw;
  }
  if (hooked) EndExportHook();
}

void TCADCanvas::LoadDrawingFile(const std::string& FileName) {
  LoadVLMLFile(*this, FileName);
  EvaluateFields(1);  // the open event
}
