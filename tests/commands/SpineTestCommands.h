// Small commands that exercise the command spine in tests: a line command
// with a token stream, a keyword command, a selection command, a pick
// command, a point-or-number command, a free-text command, and the MULTIPLE,
// SETVAR, nesting and queueing helpers the registry tests need. The real
// drawing and settings commands come with their families.
#pragma once

#include <string>
#include <vector>

#include "CommandTestHarness.h"
#include "canvas/CADCanvas.h"
#include "commands/framework/CADCommand.h"
#include "commands/framework/CADCommandRegistry.h"
#include "commands/sysvars/CADSystemVars.h"
#include "core/NumberText.h"
#include "core/TextUtils.h"
#include "entities/CADLine.h"

namespace velmo::test {

// What the test commands saw, in order ("TEXT:abc", "POINT:1,2,0", ...).
// Cleared by RegisterSpineTestCommands.
inline std::vector<std::string> SpineLog;

inline std::string PointText(const TPoint3D& P) {
  return FormatFloat("0.###", P.X) + "," + FormatFloat("0.###", P.Y) + "," + FormatFloat("0.###", P.Z);
}

// TLINE: lines from point to point until Enter; "U" takes the last one
// back, "C"/"CLOSE" closes back to the first point. Accepts token streams.
class TSpineLineCmd : public TCADCommand {
 public:
  using TCADCommand::TCADCommand;
  std::vector<TPoint3D> Pts;
  void Execute(const std::string&) override { SetPointPrompt("Specify first point:", false); }
  bool AcceptsTokenStream() override { return true; }
  bool IsOwnKeyword(const std::string& Text) override {
    const std::string t = AsciiUpper(Trim(Text));
    return t == "U" || t == "UNDO" || t == "C" || t == "CLOSE";
  }
  void PointInput(const TPoint3D& P, bool Typed, TShiftState, int, int) override {
    SpineLog.push_back(std::string(Typed ? "TYPED:" : "CLICK:") + PointText(P));
    if (!Pts.empty()) {
      Canvas()->AddObject(std::make_unique<TCADLine>(nullptr, Pts.back(), P));
      Message("Line created.", clCmdSuccess);
    }
    Pts.push_back(P);
    NextPrompt();
  }
  void TextInput(const std::string& Text) override {
    SpineLog.push_back("TEXT:" + Text);
    std::string option;
    MatchOption(option, Text, "Undo/Close");
    if (Text.empty()) {
      Finish();
    } else if (option == "Close" && Pts.size() >= 3) {
      Canvas()->AddObject(std::make_unique<TCADLine>(nullptr, Pts.back(), Pts.front()));
      Message("Line created.", clCmdSuccess);
      Finish();
    } else if (option == "Undo" && !Pts.empty()) {
      Pts.pop_back();
      if (!Pts.empty()) Canvas()->Undo();
      NextPrompt();
    } else {
      Message("Invalid point or option.", clCmdError);
      NextPrompt();
    }
  }

 private:
  void NextPrompt() {
    if (Pts.empty()) {
      SetPointPrompt("Specify first point:", false);
      return;
    }
    SetPointPrompt(Pts.size() >= 3 ? "Specify next point or [Close/Undo]:" : "Specify next point or [Undo]:", true);
  }
};

// TKEYS: "Choose [Alpha/Beta/eXit] <Alpha>:" until eXit or Enter.
class TSpineKeywordCmd : public TCADCommand {
 public:
  using TCADCommand::TCADCommand;
  void Execute(const std::string&) override { Ask(); }
  bool IsOwnKeyword(const std::string& Text) override {
    const std::string t = AsciiUpper(Trim(Text));
    return t == "ALPHA" || t == "BETA";
  }
  void TextInput(const std::string& Text) override {
    SpineLog.push_back("TEXT:" + Text);
    if (Text.empty()) {
      Message("Alpha chosen.", clCmdDefaultColor);
      Finish();
      return;
    }
    std::string option;
    MatchOption(option, Text, "Alpha/Beta/eXit");
    if (option == "eXit") {
      Finish();
      return;
    }
    if (option.empty())
      Message("Invalid option.", clCmdError);
    else
      Message(option + " chosen.", clCmdDefaultColor);
    Ask();
  }

 private:
  void Ask() {
    InputMode = imText;
    SetPrompt("Choose [Alpha/Beta/eXit] <Alpha>:");
  }
};

// TSEL: "Select objects:" until Enter, then reports the count.
class TSpineSelectCmd : public TCADCommand {
 public:
  using TCADCommand::TCADCommand;
  void Execute(const std::string&) override {
    InputMode = imSelection;
    SetPrompt("Select objects:");
  }
  void TextInput(const std::string& Text) override {
    SpineLog.push_back("TEXT:" + Text);
    if (!Text.empty()) return;
    Message(Format("%d selected", {Canvas()->GetSelection().Count()}), clCmdSuccess);
    Finish();
  }
  void MouseClick(const TPoint3D& P, TMouseButton, TShiftState, int, int) override {
    SpineLog.push_back("CLICK:" + PointText(P));
  }
};

// TPICK: "Select object to inspect or [Info]:" at a selection prompt of its
// own; a click reports the point and the forced entity and ends.
class TSpinePickCmd : public TCADCommand {
 public:
  using TCADCommand::TCADCommand;
  void Execute(const std::string&) override {
    InputMode = imSelection;
    SetPrompt("Select object to inspect or [Info]:");
  }
  void MouseClick(const TPoint3D& P, TMouseButton, TShiftState, int, int) override {
    TDrawObject* forced = Context->Registry->Bridge().ForcedPick();
    SpineLog.push_back("PICK:" + PointText(P) + (forced != nullptr ? " FORCED:" + forced->Handle : ""));
    Finish();
  }
  void TextInput(const std::string& Text) override {
    SpineLog.push_back("TEXT:" + Text);
    if (Text.empty()) Finish();
  }
};

// TNUM: a point or a number at one prompt.
class TSpineNumberCmd : public TCADCommand {
 public:
  using TCADCommand::TCADCommand;
  void Execute(const std::string&) override { SetPointOrNumberPrompt("Specify point or count:"); }
  void PointInput(const TPoint3D& P, bool, TShiftState, int, int) override {
    SpineLog.push_back("POINT:" + PointText(P));
    Finish();
  }
  void TextInput(const std::string& Text) override {
    SpineLog.push_back("TEXT:" + Text);
    Finish();
  }
};

// TOPT: a point prompt with bracketed options "[Midpoint/Close]".
class TSpineOptionPointCmd : public TCADCommand {
 public:
  using TCADCommand::TCADCommand;
  void Execute(const std::string&) override { SetPointPrompt("Specify point or [Midpoint/Close]:", false); }
  void PointInput(const TPoint3D& P, bool, TShiftState, int, int) override {
    SpineLog.push_back("POINT:" + PointText(P));
    Finish();
  }
  void TextInput(const std::string& Text) override {
    SpineLog.push_back("TEXT:" + Text);
    Finish();
  }
};

// TTEXT: a height, then free text. Accepts token streams.
class TSpineTextCmd : public TCADCommand {
 public:
  using TCADCommand::TCADCommand;
  int Step = 0;
  void Execute(const std::string&) override {
    InputMode = imText;
    SetPrompt("Specify height:");
  }
  bool AcceptsTokenStream() override { return true; }
  void TextInput(const std::string& Text) override {
    SpineLog.push_back("TEXT:" + Text);
    if (Step == 0) {
      Step = 1;
      SetPrompt("Enter text:");
      return;
    }
    Finish();
  }
};

// TBEEP: reports and ends at once.
class TSpineBeepCmd : public TCADCommand {
 public:
  using TCADCommand::TCADCommand;
  void Execute(const std::string& Args) override {
    SpineLog.push_back("BEEP:" + Args);
    Message("Beep.", clCmdDefaultColor);
    Finish();
  }
};

// TWAIT: waits for Enter; with arguments, queues them as a line first.
class TSpineWaitCmd : public TCADCommand {
 public:
  using TCADCommand::TCADCommand;
  static inline std::vector<std::string> CallbackLog;  // "DONE" or "ABORTED"
  void Execute(const std::string& Args) override {
    InputMode = imText;
    SetPrompt("Press Enter to end:");
    if (!Args.empty())
      Context->Registry->QueueCommand(
          Args,
          [](void* Data, TCADCommandRegistry* Registry) {
            static_cast<std::vector<std::string>*>(Data)->push_back(Registry != nullptr ? "DONE" : "ABORTED");
          },
          &CallbackLog);
  }
  void TextInput(const std::string& Text) override {
    SpineLog.push_back("TEXT:" + Text);
    if (Text.empty()) Finish();
  }
};

// MULTIPLE: repeats a command name until another command is typed.
class TSpineMultipleCmd : public TCADCommand {
 public:
  using TCADCommand::TCADCommand;
  void Execute(const std::string& Args) override {
    Context->Registry->RepeatLine = Args;
    FinishKeepPrompt();
  }
};

// TNEST: runs its arguments as a nested line, then waits for Enter (unless
// the nested line left a command running).
class TSpineNestCmd : public TCADCommand {
 public:
  using TCADCommand::TCADCommand;
  void Execute(const std::string& Args) override {
    SpineLog.push_back("NEST:" + Args);
    Context->Registry->RunNestedCommandLine(Args);
    // A nested line that left its own command running replaces this one.
    if (Context->Registry->IsCommandActive()) return;
    InputMode = imText;
    SetPrompt("Outer command waits:");
  }
  void TextInput(const std::string& Text) override {
    SpineLog.push_back("OUTER:" + Text);
    if (Text.empty()) Finish();
  }
};

// TRECURSE: runs itself as a nested line, then ends.
class TSpineRecurseCmd : public TCADCommand {
 public:
  using TCADCommand::TCADCommand;
  void Execute(const std::string&) override {
    SpineLog.push_back("RECURSE");
    Context->Registry->RunNestedCommandLine("TRECURSE");
    Finish();
  }
};

// TREQUEUE: queues itself and ends at once.
class TSpineRequeueCmd : public TCADCommand {
 public:
  using TCADCommand::TCADCommand;
  void Execute(const std::string&) override {
    SpineLog.push_back("REQUEUE");
    Context->Registry->QueueCommand("TREQUEUE", nullptr, nullptr);
    Finish();
  }
};

// SETVAR: "SETVAR name value", or the value asked for.
class TSpineSetVarCmd : public TCADCommand {
 public:
  using TCADCommand::TCADCommand;
  std::string Name;
  void Execute(const std::string& Args) override {
    const std::size_t blank = Args.find(' ');
    Name = AsciiUpper(Args.substr(0, blank));
    if (blank == std::string::npos) {
      InputMode = imText;
      SetPrompt("Enter new value for " + Name + ":");
      return;
    }
    Apply(Trim(Args.substr(blank + 1)));
  }
  void TextInput(const std::string& Text) override { Apply(Text); }

 private:
  void Apply(const std::string& Value) {
    TCADSystemVars* vars = Context->SystemVars;
    std::string msg;
    if (vars->SetFromText(Name, Value, msg))
      Message(Name + " = " + vars->FormatValue(vars->FindVar(Name)), clCmdDefaultColor);
    else
      Message(msg, clCmdError);
    Finish();
  }
};

// Registers the spine's test commands.
inline void RegisterSpineTestCommands(TCommandTestHarness& H) {
  SpineLog.clear();
  TSpineWaitCmd::CallbackLog.clear();
  H.Register<TSpineLineCmd>("TLINE", "TL", "Test", "Draw test lines");
  H.Register<TSpineKeywordCmd>("TKEYS", "TK", "Test", "Choose an option");
  H.Register<TSpineSelectCmd>("TSEL", "", "Test", "Select objects");
  H.Register<TSpinePickCmd>("TPICK", "", "Test", "Pick one object");
  H.Register<TSpineNumberCmd>("TNUM", "", "Test", "Point or number");
  H.Register<TSpineOptionPointCmd>("TOPT", "", "Test", "Point or option");
  H.Register<TSpineTextCmd>("TTEXT", "", "Test", "Free text");
  H.Register<TSpineBeepCmd>("TBEEP", "", "Test", "Beep");
  H.Register<TSpineWaitCmd>("TWAIT", "", "Test", "Wait for Enter");
  H.Register<TSpineMultipleCmd>("MULTIPLE", "", "Utility", "Repeat a command");
  H.Register<TSpineNestCmd>("TNEST", "", "Test", "Nested line");
  H.Register<TSpineRecurseCmd>("TRECURSE", "", "Test", "Runs itself");
  H.Register<TSpineRequeueCmd>("TREQUEUE", "", "Test", "Queues itself");
  H.Register<TSpineSetVarCmd>("SETVAR", "SV", "Settings", "Set a system variable");
  // The stand-in replaces the real CLOSE of the file commands.
  H.Registry().UnregisterCommand("CLOSE");
  H.Register<TSpineBeepCmd>("CLOSE", "", "File", "Close the drawing");
}

}  // namespace velmo::test
