#include "commands/modify/SelectModifyCommand.h"

#include "commands/draw/DrawCommands.h"
#include "commands/modify/CmdEdit.h"
#include "core/NumberText.h"

namespace velmo {

void TSelectModifyCommand::Execute(const std::string& /*Args*/) {
  if (HasSelection(*this)) {
    Start();
    return;
  }
  AskObjects();
}

void TSelectModifyCommand::AskObjects() {
  Step = 0;
  InputMode = imSelection;
  SetPrompt("Select objects:");
}

void TSelectModifyCommand::TextInput(const std::string& Text) {
  if (Step == 0) {
    // Only Enter reaches a command at its object prompt.
    if (!Trim(Text).empty()) return;
    if (HasSelection(*this))
      Start();
    else
      Finish();
    return;
  }
  Answer(Trim(Text));
}

void TSelectModifyCommand::MouseClick(const TPoint3D& P, TMouseButton Button, TShiftState /*Shift*/, int /*X*/,
                                      int /*Y*/) {
  if (Button == mbRight) {
    CommandSuppressContextMenu(*this);
    RightClick();
    return;
  }
  if (Button != mbLeft || Step == 0) return;
  PointGiven(P);
}

void TSelectModifyCommand::MouseMove(const TPoint3D& P, TShiftState /*Shift*/) {
  if (PreviewFollowsCursor()) UpdateCommandPreview(*this, P);
}

void TSelectModifyCommand::Cancel() {
  EndCommandPreview(*this);
  Cancelling();
  Message("*Cancel*", clCmdError);
  Finish();
}

bool TSelectModifyCommand::IsOwnKeyword(const std::string& Text) { return !MatchCurrent(Text).empty(); }

std::string TSelectModifyCommand::MatchCurrent(const std::string& Text) const {
  const std::string options = CurrentOptions();
  if (options.empty()) return {};
  std::string match;
  MatchOption(match, Text, options);
  return match;
}

void TSelectModifyCommand::Error(const std::string& Msg) { Message(Msg, clCmdError); }

}  // namespace velmo
