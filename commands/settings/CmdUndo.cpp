#include "commands/settings/CmdUndo.h"

#include <limits>
#include <memory>

#include "canvas/UndoRedo.h"
#include "core/NumberText.h"

namespace {

constexpr char kUndoOptions[] = "Auto/Control/BEgin/End/Mark/Back";
constexpr char kUndoPrompt[] = "Enter the number of operations to undo or [Auto/Control/BEgin/End/Mark/Back] <1>:";
constexpr char kMRedoPrompt[] = "Enter number of actions or [All/Last]:";

// One canvas undo; False when it undid nothing (an undo floor holds).
bool UndoAndCount(TCADCanvas* Canvas) {
  const int before = Canvas->UndoManager->UndoCount();
  Canvas->Undo();
  return Canvas->UndoManager->UndoCount() < before;
}

}  // namespace

namespace velmo {

TUndoMarkState* FindUndoMarkState(TCADCanvas* Canvas, bool Create) {
  if (Canvas == nullptr) return nullptr;
  if (auto* state = Canvas->FindComponent<TUndoMarkState>()) return state;
  if (!Create) return nullptr;
  Canvas->Components.push_back(std::make_unique<TUndoMarkState>());
  return static_cast<TUndoMarkState*>(Canvas->Components.back().get());
}

}  // namespace velmo

void UndoOneStep(std::string& Text, TCADCanvas* Canvas) {
  if (Canvas == nullptr || !Canvas->UndoManager->CanUndo()) {
    Text = "Everything has been undone";
    return;
  }
  Text = Canvas->UndoManager->UndoDescription();
  Canvas->Undo();
}

void GroupLastUndoRecordsSince(TCADCanvas* Canvas, std::int32_t Start) {
  if (Canvas == nullptr) return;
  TUndoManager& undo = *Canvas->UndoManager;
  const int count = undo.UndoCount() - Start;
  if (count <= 1) return;
  std::vector<std::unique_ptr<TCommand>> records;
  for (int i = 0; i < count; ++i) records.push_back(undo.PopLast());
  auto group = std::make_unique<TCompositeCommand>("Group");
  for (auto it = records.rbegin(); it != records.rend(); ++it) group->Add(std::move(*it));
  undo.AddExecuted(std::move(group));
}

void RedoSteps(TCADCommand& Command, std::int32_t Count) {
  TCADCanvas* canvas = Command.Canvas();
  if (canvas != nullptr) {
    TUndoManager& undo = *canvas->UndoManager;
    if (!undo.CanRedo()) Command.Message("Everything has been redone", 0);
    for (std::int32_t i = 0; i < Count && undo.CanRedo(); ++i) {
      Command.Message(undo.RedoDescription(), 0);
      const int before = undo.RedoCount();
      canvas->Redo();
      if (undo.RedoCount() >= before) break;
    }
  } else {
    Command.Message("Everything has been redone", 0);
  }
  Command.Finish();
}

// ===========================================================================
// UNDO
// ===========================================================================

void TUndoCmd::MainPrompt() { SetPrompt(kUndoPrompt); }

bool TUndoCmd::IsOwnKeyword(const std::string& Text) {
  std::string match;
  MatchOption(match, Text, kUndoOptions);
  return !match.empty();
}

void TUndoCmd::Execute(const std::string& Args) {
  Message("Current settings: Auto = On, Control = All, Combine = Yes, Layer = Yes", 0);
  InputMode = imText;
  const std::string args = velmo::Trim(Args);
  if (!args.empty())
    TextInput(args);
  else
    MainPrompt();
}

void TUndoCmd::TextInput(const std::string& Text) {
  TCADCanvas* canvas = Canvas();
  std::string t = velmo::Trim(Text);
  if (ConfirmUndoAll) {
    ConfirmUndoAll = false;
    std::string yes;
    MatchOption(yes, t, "Yes");
    if ((t.empty() || !yes.empty()) && canvas != nullptr)
      while (canvas->UndoManager->CanUndo() && UndoAndCount(canvas)) {
      }
    Finish();
    return;
  }
  if (t.empty()) t = "1";
  std::int64_t n = 0;
  if (velmo::TryStrToInt(t, n)) {
    if (n <= 0) {
      Message("Requires a positive integer.", clCmdError);
      MainPrompt();
      return;
    }
    for (std::int64_t i = 0; i < n && canvas != nullptr && canvas->UndoManager->CanUndo(); ++i) {
      const int before = canvas->UndoManager->UndoCount();
      std::string description;
      UndoOneStep(description, canvas);
      if (canvas->UndoManager->UndoCount() >= before) break;  // an undo floor holds
      Message(description, 0);
    }
    Finish();
    return;
  }
  std::string option;
  MatchOption(option, t, kUndoOptions);
  velmo::TUndoMarkState* marks = velmo::FindUndoMarkState(canvas, true);
  const std::int32_t count = canvas != nullptr ? canvas->UndoManager->UndoCount() : 0;
  if (option == "BEgin") {
    if (marks != nullptr) marks->UndoGroupStart = count;
    Finish();
  } else if (option == "End") {
    if (marks != nullptr) {
      if (marks->UndoGroupStart >= 0) GroupLastUndoRecordsSince(canvas, marks->UndoGroupStart);
      marks->UndoGroupStart = -1;
    }
    Finish();
  } else if (option == "Mark") {
    if (marks != nullptr) marks->UndoMarks.push_back(count);
    Finish();
  } else if (option == "Back") {
    if (marks == nullptr || marks->UndoMarks.empty()) {
      ConfirmUndoAll = true;
      SetPrompt("This will undo everything. OK? <Y>");
      return;
    }
    while (marks->UndoMarks.back() < canvas->UndoManager->UndoCount() && UndoAndCount(canvas)) {
    }
    marks->UndoMarks.pop_back();
    Message("Mark encountered", 0);
    Finish();
  } else if (option == "Auto" || option == "Control") {
    Message("Auto and Control are always on in Velmo.", 0);
    Finish();
  } else {
    Message("Requires an integer or an option keyword.", clCmdError);
    MainPrompt();
  }
}

// ===========================================================================
// U, REDO, MREDO
// ===========================================================================

void TUCmd::Execute(const std::string& /*Args*/) {
  std::string text;
  UndoOneStep(text, Canvas());
  Message(text, 0);
  Finish();
}

void TRedoCmd::Execute(const std::string& /*Args*/) {
  if (TCADCanvas* canvas = Canvas()) canvas->Redo();
  Finish();
}

void TMRedoCmd::Execute(const std::string& Args) {
  InputMode = imText;
  const std::string args = velmo::Trim(Args);
  if (!args.empty())
    TextInput(args);
  else
    SetPrompt(kMRedoPrompt);
}

void TMRedoCmd::TextInput(const std::string& Text) {
  const std::string t = velmo::Trim(Text);
  if (t.empty()) {
    Finish();
    return;
  }
  std::int64_t n = 0;
  if (velmo::TryStrToInt(t, n)) {
    if (n <= 0) {
      Message("Requires a positive integer.", clCmdError);
      SetPrompt(kMRedoPrompt);
      return;
    }
    RedoSteps(*this, n > std::numeric_limits<std::int32_t>::max() ? std::numeric_limits<std::int32_t>::max()
                                                                  : static_cast<std::int32_t>(n));
    return;
  }
  std::string option;
  MatchOption(option, t, "All/Last");
  if (option == "All") {
    RedoSteps(*this, std::numeric_limits<std::int32_t>::max());
  } else if (option == "Last") {
    RedoSteps(*this, 1);
  } else {
    Message("Requires an integer or an option keyword.", clCmdError);
    SetPrompt(kMRedoPrompt);
  }
}
