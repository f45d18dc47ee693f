#include "commands/draw/PointDrawCommand.h"

#include <utility>

#include "canvas/CADCanvas.h"
#include "core/NumberText.h"
#include "entities/DrawObject.h"

namespace velmo {

TPointDrawCommand::TPointDrawCommand(TCommandContext* AContext) : TCADCommand(AContext) {}

TPointDrawCommand::~TPointDrawCommand() {
  // The bridge holds the preview's callback on this command.
  StopCommandRubberBand(*this);
  Preview.reset();
}

// ===========================================================================
// Input
// ===========================================================================

void TPointDrawCommand::PointInput(const TPoint3D& P, bool Typed, TShiftState Shift, int X, int Y) {
  if (CheckPreviewLost()) return;
  PointGiven(P, Typed, Shift, X, Y);
}

void TPointDrawCommand::TextInput(const std::string& Text) {
  if (CheckPreviewLost()) return;
  const std::string t = Trim(Text);
  if (t.empty()) {
    EnterInput();
    return;
  }
  const std::string option = MatchOwnOption(t);
  if (!option.empty())
    KeywordInput(option);
  else
    ValueInput(t);
}

void TPointDrawCommand::MouseClick(const TPoint3D& /*P*/, TMouseButton Button, TShiftState /*Shift*/, int /*X*/,
                                   int /*Y*/) {
  if (Button != mbRight) return;
  CommandSuppressContextMenu(*this);
  if (RightClickCancels())
    Cancel();
  else
    TextInput("");
}

void TPointDrawCommand::MouseMove(const TPoint3D& P, TShiftState Shift) {
  FCtrlHeld = (Shift & ssCtrl) != 0;
  PointerMoved(P, Shift);
}

void TPointDrawCommand::Cancel() {
  Message("*Cancel*", clCmdError);
  EndCommand();
}

bool TPointDrawCommand::IsOwnKeyword(const std::string& Text) { return !MatchOwnOption(Text).empty(); }

std::string TPointDrawCommand::MatchOwnOption(const std::string& Text) const {
  std::string match;
  MatchOption(match, Text, GetOptions());
  return match;
}

// ===========================================================================
// Prompts, preview and end
// ===========================================================================

void TPointDrawCommand::Ask(const std::string& Msg, TAsk How) {
  switch (How) {
    case TAsk::Point:
      SetPointPrompt(Msg, false);
      break;
    case TAsk::PointDirectDistance:
      SetPointPrompt(Msg, true);
      break;
    case TAsk::PointOrNumber:
      SetPointOrNumberPrompt(Msg);
      break;
    case TAsk::Text:
      InputMode = imText;
      SetPrompt(Msg);
      break;
  }
}

void TPointDrawCommand::Reprompt(const std::string& Msg) {
  Message(Msg, clCmdError);
  AskAgain();
}

bool TPointDrawCommand::SolveDeferredFirstPoint(const TPoint3D& P, TPoint3D& First) {
  TPoint3D solved;
  if (!CommandApplyTracking(*this, P, solved)) {
    Reprompt("No Perpendicular or Tangent found for specified point.");
    return false;
  }
  First = solved;
  CommandClearTracking(*this);
  return true;
}

void TPointDrawCommand::StartRubberBand(TDrawTool Kind) {
  FRubberBandStarted = true;
  StartCommandRubberBand(*this, Kind, [this](const TPoint3D& Cursor) { return BuildPreview(Cursor); });
}

TDrawObject* TPointDrawCommand::ShowPreview(std::unique_ptr<TDrawObject> Entity) {
  Preview = std::move(Entity);
  return Preview.get();
}

bool TPointDrawCommand::CheckPreviewLost() {
  if (!FRubberBandStarted || CommandRubberBandActive(*this)) return false;
  EndCommand();
  return true;
}

void TPointDrawCommand::EndCommand() {
  StopCommandRubberBand(*this);
  Ending();
  if (TCADCanvas* canvas = Canvas()) canvas->Invalidate();
  Finish();
}

TDrawCommandMemory& TPointDrawCommand::Remembered() const {
  if (TCADCanvas* canvas = Canvas()) return DrawCommandMemory(*canvas);
  return FOwnMemory;
}

}  // namespace velmo
