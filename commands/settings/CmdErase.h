// ERASE deletes the selected entities as one undo step and keeps copies of
// them in a per-drawing buffer; OOPS puts the copies of the last ERASE back
// as one undo step of its own, touching nothing else in the undo history.
#pragma once

#include <string>
#include <vector>

#include "canvas/CADCanvas.h"
#include "commands/framework/CADCommand.h"
#include "entities/DrawObject.h"

// The copies of the last ERASE of one drawing, hung under its canvas (made
// by the first ERASE, freed with the canvas). Entry i of the three lists
// describes the same erased entity, in selection order.
class TOopsBuffer : public TCanvasComponent {
 public:
  TDrawObjectList Objects{true};        // clones, detached from every layer
  std::vector<std::string> LayerNames;  // '' when the entity had no layer
  std::vector<std::string> Handles;     // of the erased entities
};

// The canvas's buffer; a new one owned by the canvas when missing and
// CreateIfMissing, else nullptr.
TOopsBuffer* FindOopsBuffer(TCADCanvas* Canvas, bool CreateIfMissing);
void ClearOopsBuffer(TOopsBuffer* Buffer);
// Fills the canvas's buffer (made when missing, emptied first) with copies
// of the listed entities; kinds that OOPS never restores are skipped.
void SaveErasedObjects(TCADCanvas* Canvas, const TDrawObjectList& Selection);
// The erase of the current selection, with its message; finishes Command.
void EraseSelected(TCADCommand& Command);

namespace velmo {
// Entities that ERASE does not keep for OOPS: civil objects, survey points,
// point clouds and layout viewports (by their type names).
bool SkippedByOops(const TDrawObject& Entity);
}  // namespace velmo

class TEraseCmd : public TCADCommand {
 public:
  using TCADCommand::TCADCommand;
  void Execute(const std::string& Args) override;
  void TextInput(const std::string& Text) override;
  void MouseClick(const TPoint3D& P, velmo::TMouseButton Button, velmo::TShiftState Shift, int X, int Y) override;
};

class TOopsCmd : public TCADCommand {
 public:
  using TCADCommand::TCADCommand;
  void Execute(const std::string& Args) override;
};
