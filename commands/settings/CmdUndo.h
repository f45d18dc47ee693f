// UNDO, U, REDO and MREDO: the command-line face of the drawing's undo
// history. Every step goes through the canvas (Undo, Redo) and its undo
// manager; counts, groups and marks map onto that list.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "canvas/CADCanvas.h"
#include "commands/framework/CADCommand.h"

namespace velmo {

// The UNDO group start and marks of one drawing, hung under its canvas: an
// UNDO BEgin or Mark in one drawing is no group or mark of another. Both are
// plain undo counts taken when they were set; they are not adjusted when
// records drop off at the undo limit.
class TUndoMarkState : public TCanvasComponent {
 public:
  std::int32_t UndoGroupStart = -1;     // -1: no group is open
  std::vector<std::int32_t> UndoMarks;  // newest last
};

// The canvas's mark state; made when missing and Create is True.
TUndoMarkState* FindUndoMarkState(TCADCanvas* Canvas, bool Create);

}  // namespace velmo

// When the canvas's undo manager can undo: Text := the newest record's
// description and the canvas undoes it; otherwise Text := "Everything has
// been undone" and nothing runs.
void UndoOneStep(std::string& Text, TCADCanvas* Canvas);
// Joins the records added since undo count Start into one record "Group".
void GroupLastUndoRecordsSince(TCADCanvas* Canvas, std::int32_t Start);
// Redoes up to Count records, writing each description before it is redone.
void RedoSteps(TCADCommand& Command, std::int32_t Count);

class TUndoCmd : public TCADCommand {
 public:
  using TCADCommand::TCADCommand;
  bool ConfirmUndoAll = false;

  void Execute(const std::string& Args) override;
  void TextInput(const std::string& Text) override;
  bool IsOwnKeyword(const std::string& Text) override;

 private:
  void MainPrompt();
};

class TUCmd : public TCADCommand {
 public:
  using TCADCommand::TCADCommand;
  void Execute(const std::string& Args) override;
};

class TRedoCmd : public TCADCommand {
 public:
  using TCADCommand::TCADCommand;
  void Execute(const std::string& Args) override;
};

class TMRedoCmd : public TCADCommand {
 public:
  using TCADCommand::TCADCommand;
  void Execute(const std::string& Args) override;
  void TextInput(const std::string& Text) override;
};
