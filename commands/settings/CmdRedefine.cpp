#include "commands/settings/CmdRedefine.h"

#include "commands/framework/CADCommandRegistry.h"
#include "core/NumberText.h"
#include "core/TextUtils.h"

void TUndefineCmd::Execute(const std::string& Args) {
  if (!velmo::Trim(Args).empty()) {
    TextInput(Args);
    return;
  }
  InputMode = imText;
  SetPrompt("Enter command name:");
}

void TUndefineCmd::TextInput(const std::string& Text) {
  const std::string name = velmo::Trim(Text);
  if (!name.empty() && Context != nullptr && Context->Registry != nullptr) {
    const bool known = RestoreMode ? Context->Registry->Redefine(name) : Context->Registry->Undefine(name);
    if (!known) Message("Unknown command name.", clCmdError);
  }
  Finish();
}

void RepeatCommand(TCADCommand& Command, const std::string& Name) {
  TCADCommandRegistry* registry = Command.Context != nullptr ? Command.Context->Registry : nullptr;
  const TCommandInfo* info = registry != nullptr ? registry->FindCommand(Name) : nullptr;
  if (info == nullptr) {
    Command.Message(velmo::Format("Unknown command \"%s\".  Press F1 for help.", {velmo::AsciiUpper(Name)}),
                    clCmdError);
    Command.Finish();
    return;
  }
  if (velmo::SameTextAscii(info->Name, "MULTIPLE")) {
    Command.Message("MULTIPLE cannot repeat itself.", clCmdError);
    Command.Finish();
    return;
  }
  registry->RepeatLine = info->Name;
  Command.FinishKeepPrompt();
}

void TMultipleCmd::Execute(const std::string& Args) {
  const std::string args = velmo::Trim(Args);
  const std::string first = args.substr(0, args.find(' '));
  if (!first.empty()) {
    RepeatCommand(*this, first);
    return;
  }
  InputMode = imText;
  SetPrompt("Enter command name to repeat:");
}

void TMultipleCmd::TextInput(const std::string& Text) {
  const std::string name = velmo::Trim(Text);
  if (name.empty()) {
    Finish();
    return;
  }
  RepeatCommand(*this, name);
}
