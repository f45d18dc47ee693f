// TCADCanvas: native drawing files and the export hook.
#include "canvas/CADCanvas.h"
#include "formats/native/VLMLDocument.h"

std::function<bool(TCADCanvas* Canvas, bool Begin)> CanvasExportHook;

bool TCADCanvas::BeginExportHook() {
  if (RefEditName.empty() || !CanvasExportHook) return false;
  return CanvasExportHook(this, true);
}

void TCADCanvas::EndExportHook() {
  if (CanvasExportHook) CanvasExportHook(this, false);
}

void TCADCanvas::SaveDrawingFile(const std::string& FileName) {
  // Fields are evaluated for the save once fields exist.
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
  // Fields are evaluated for the open event once fields exist.
}
