// TEXTEDIT: edits the text of one annotation after another. A single-line
// text is edited at the command line, one undo record per edit; a multiline
// text opens the in-place editor (MTextEditStartHook), whose commit is its
// own record and which ends the command. Mode Multiple (the default, kept
// for the program run) asks for the next object after each edit, Single
// ends after one. Undo takes back this run's own edits, newest first, and
// never a record someone else filed.
//
// Dimension overrides, block-reference attributes and multileader texts
// join IsEditableAnnotation when those entities exist in the model.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "commands/framework/CADCommand.h"
#include "core/Geometry.h"

class TCADCanvas;
class TCommand;
class TDrawObject;

namespace velmo {

// Opens the in-place editor on a multiline text picked at P; True when it
// opened (the canvas then reports IsEditingMText). Set by the windows at
// start-up; unset, no editor opens.
using TMTextEditStartProc = std::function<bool(TCADCanvas& Canvas, TDrawObject* Entity, const TPoint3D& P)>;
TMTextEditStartProc& MTextEditStartHook();

// The entities TEXTEDIT edits: single-line and multiline texts.
bool IsEditableAnnotation(const TDrawObject* Entity);
// "Multiple" or "Single".
std::string TextEditModeName();

}  // namespace velmo

class TTextEditCmd : public TCADCommand {
 public:
  using TCADCommand::TCADCommand;

  std::int32_t Step = 0;  // 0 pick (or Undo/Mode), 1 mode, 2 new single-line text
  TDrawObject* Target = nullptr;  // not owned; nil between objects
  std::int32_t EditCount = 0;

  void Execute(const std::string& Args) override;
  void TextInput(const std::string& Text) override;
  void MouseClick(const TPoint3D& P, velmo::TMouseButton Button, velmo::TShiftState Shift, int X, int Y) override;
  void Cancel() override;
  bool AcceptsTokenStream() override { return true; }
  bool IsOwnKeyword(const std::string& Text) override;

  void SetStep(std::int32_t S);
  void EditObject(TDrawObject* Entity, const TPoint3D& P);
  void AfterEdit();
  void NextOrFinish();

 private:
  // The undo records this run filed, oldest first (compared, never
  // dereferenced, until found in the drawing's undo list).
  std::vector<const TCommand*> FOwnRecords;
  void UndoOwnEdit();
};
