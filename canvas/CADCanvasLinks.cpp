// TCADCanvas: links to the window's controls, and the insert tool's start.
// Messages, progress and the host canvas are in CADCanvas.cpp.
#include "canvas/CADCanvas.h"
#include "canvas/UndoRedo.h"

void TCADCanvas::RepaintFromInspector() { Invalidate(); }

void TCADCanvas::StartInsertTool(std::string_view BlockName) {
  InsertBlockName = std::string(BlockName);
  SetCurrentTool(dtInsert);
}
