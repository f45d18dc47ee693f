// TSelectModifyCommand: the base of the modify commands that work on a
// selection (MOVE, COPY, ROTATE, SCALE, MIRROR; NCOPY through COPY). It does
// what they all do the same way, so that each command holds only its prompts
// and its change:
//
// - the start: with entities selected the command's first prompt, otherwise
//   "Select objects:" (step 0), where Enter goes on with a non-empty
//   selection and ends the command silently with an empty one;
// - typed answers: Enter (empty text) and every other text, trimmed, to
//   Answer; points (clicked or typed) to PointGiven;
// - a right click: Enter (RightClick may say otherwise);
// - its own option words, so that the registry takes them for neither a
//   command name nor an object-snap override;
// - Esc: the transform preview ends, "*Cancel*" in red, the command ends.
#pragma once

#include <cstdint>
#include <string>

#include "commands/framework/CADCommand.h"
#include "core/Geometry.h"

namespace velmo {

class TSelectModifyCommand : public TCADCommand {
 public:
  using TCADCommand::TCADCommand;

  // The prompt on show; 0 is "Select objects:". Each prompt helper of a
  // command sets it together with the prompt.
  std::int32_t Step = 0;

  void Execute(const std::string& Args) override;
  void TextInput(const std::string& Text) override;
  void MouseClick(const TPoint3D& P, TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(const TPoint3D& P, TShiftState Shift) override;
  void Cancel() override;
  bool IsOwnKeyword(const std::string& Text) override;

 protected:
  // The selection is there: the first prompt.
  virtual void Start() = 0;
  // Text at a prompt other than "Select objects:" (trimmed; "" is Enter).
  virtual void Answer(const std::string& Text) = 0;
  // A point at a prompt other than "Select objects:".
  virtual void PointGiven(const TPoint3D& /*P*/) {}
  // The option words of the prompt on show ("/"-separated).
  virtual std::string CurrentOptions() const { return {}; }
  // A right click; Enter unless a command says otherwise.
  virtual void RightClick() { TextInput(""); }
  // The cursor moved while the preview shows (the canvas follows it).
  virtual bool PreviewFollowsCursor() const { return true; }
  // What the command does on Esc before "*Cancel*" (COPY keeps its copies).
  virtual void Cancelling() {}

  // "Select objects:" with object selection.
  void AskObjects();
  // The option of the prompt on show that Text names ("" when none).
  std::string MatchCurrent(const std::string& Text) const;
  // Msg in red.
  void Error(const std::string& Msg);
};

}  // namespace velmo
