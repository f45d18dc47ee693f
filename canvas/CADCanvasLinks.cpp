// TCADCanvas: links to the window's controls, and the insert tool's start.
// Messages, progress and the host canvas are in CADCanvas.cpp.
#include "canvas/CADCanvas.h"
#include "canvas/UndoRedo.h"

void TCADCanvas::RepaintFromInspector() { Invalidate(); }

void TCADCanvas::StartInsertTool(std::string_view BlockName) {
  InsertBlockName = std::string(BlockName);
  // The switch to the insert tool as far as the tool switch exists: the
  // dynamic-input reset, the in-place editor commit and the tool's prompts
  // join it with the built-in tools.
  if (CurrentTool == dtInsert) return;
  CurrentTool = dtInsert;
  MoveRecord.reset();
  State = cstDrawing;
  ClearSelection();
  DoStateChanged();
}
