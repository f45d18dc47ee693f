// TPointDrawCommand: the base of the drawing commands that take their shape
// point by point (LINE, PLINE, CIRCLE, ARC). It does what they all do the
// same way, so that each command holds only its prompts and its geometry:
//
// - the rubber band: started on the command's own BuildPreview, stopped when
//   the command ends and when it is freed (the canvas seam holds a callback
//   on it), and the entity the last preview built;
// - the loss of the preview: when another tool took the canvas over, the
//   next point or text ends the command quietly instead of answering (a
//   command that never started a rubber band has none to lose);
// - a typed answer: Enter, one of the current prompt's own option words, or
//   some other value, each to its own operation;
// - a right click: Enter without the canvas's context menu (Esc instead
//   where a command says so, at its first prompt);
// - Esc: "*Cancel*" in red, then the end of the command;
// - the Ctrl key at the last pointer move, for the previews that hold Ctrl
//   to switch direction, and the pointer moves for the commands that follow
//   the cursor themselves (PointerMoved);
// - what the drawing remembers for the next run (TDrawCommandMemory).
//
// The end of a command is always EndCommand: the rubber band stops, the
// command's Ending runs (PLINE adds its polyline there), the canvas repaints
// and the command reports Finished.
#pragma once

#include <memory>
#include <string>

#include "commands/draw/DrawCommands.h"
#include "commands/framework/CADCommand.h"
#include "core/Geometry.h"

class TDrawObject;

namespace velmo {

class TPointDrawCommand : public TCADCommand {
 public:
  // How a prompt asks for its answer.
  enum class TAsk { Point, PointDirectDistance, PointOrNumber, Text };

  explicit TPointDrawCommand(TCommandContext* AContext);
  ~TPointDrawCommand() override;

  std::unique_ptr<TDrawObject> Preview;  // the rubber band's entity, rebuilt for every repaint

  // CheckPreviewLost, then PointGiven.
  void PointInput(const TPoint3D& P, bool Typed, TShiftState Shift, int X, int Y) final;
  // CheckPreviewLost, then EnterInput for empty text, KeywordInput for an
  // option of the current prompt, ValueInput for anything else (trimmed).
  void TextInput(const std::string& Text) final;
  // A right click: Cancel where RightClickCancels, otherwise Enter; the
  // canvas shows no context menu for it.
  void MouseClick(const TPoint3D& P, TMouseButton Button, TShiftState Shift, int X, int Y) final;
  // Remembers the Ctrl key for the preview, then PointerMoved.
  void MouseMove(const TPoint3D& P, TShiftState Shift) final;
  // "*Cancel*" in red, then EndCommand. A command whose Esc ends it
  // without a word, or drops what it collected, overrides it.
  void Cancel() override;
  // True: the rest of a typed line arrives answer by answer. A command that
  // reads the text after its name as one argument of Execute says False.
  bool AcceptsTokenStream() override { return true; }
  bool IsOwnKeyword(const std::string& Text) final;

  // The current prompt's option words, "/"-separated; '' when it has none.
  virtual std::string GetOptions() const = 0;
  // The option of the current prompt that Text names ('' when none):
  // MatchOption against GetOptions.
  virtual std::string MatchOwnOption(const std::string& Text) const;
  virtual void EnterInput() = 0;
  virtual void KeywordInput(const std::string& Option) = 0;
  virtual void ValueInput(const std::string& Text) = 0;
  // The rubber band's callback: the entity to show for the cursor (kept in
  // Preview), or nullptr for none.
  virtual TDrawObject* BuildPreview(const TPoint3D& Cursor) = 0;

  // The message in red, then the current prompt again.
  void Reprompt(const std::string& Msg);
  void EndCommand();
  // True (after ending the command) when the command's preview is gone.
  bool CheckPreviewLost();

 protected:
  // A point for the current prompt, after the preview check.
  virtual void PointGiven(const TPoint3D& P, bool Typed, TShiftState Shift, int X, int Y) = 0;
  // Shows the current prompt again.
  virtual void AskAgain() = 0;
  // The pointer moved to P (after the Ctrl key was noted).
  virtual void PointerMoved(const TPoint3D& /*P*/, TShiftState /*Shift*/) {}
  // A right click at this prompt cancels the command rather than ending it
  // as Enter does.
  virtual bool RightClickCancels() const { return false; }
  // The command's own part of its end, after the rubber band stopped.
  virtual void Ending() {}

  void Ask(const std::string& Msg, TAsk How);
  void StartRubberBand(TDrawTool Kind);
  // Keeps Entity as the preview and answers it.
  TDrawObject* ShowPreview(std::unique_ptr<TDrawObject> Entity);
  // A point picked with Ctrl held (a typed point never is) asks for the
  // other direction; CtrlHeld is the key at the last pointer move, for the
  // preview.
  static bool PickedReversed(bool Typed, TShiftState Shift) { return !Typed && (Shift & ssCtrl) != 0; }
  bool CtrlHeld() const { return FCtrlHeld; }
  // The first point a perpendicular or tangent snap deferred, solved now
  // that the next point P is known and stored in First; False, after the
  // refusal in red and the prompt again, when it cannot be solved.
  bool SolveDeferredFirstPoint(const TPoint3D& P, TPoint3D& First);
  // The drawing's memory of the drawing commands (the command's own when it
  // runs without a canvas). It belongs to the drawing, not to the command:
  // a const command may still update it.
  TDrawCommandMemory& Remembered() const;

 private:
  bool FCtrlHeld = false;
  bool FRubberBandStarted = false;
  mutable TDrawCommandMemory FOwnMemory;
};

}  // namespace velmo
