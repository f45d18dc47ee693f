// UNDEFINE and REDEFINE hide a command name from typing (".NAME" still runs
// it) and bring it back; MULTIPLE runs a command again and again until Esc.
// They act on the command registry, not on the drawing.
#pragma once

#include <string>

#include "commands/framework/CADCommand.h"

class TUndefineCmd : public TCADCommand {
 public:
  using TCADCommand::TCADCommand;
  bool RestoreMode = false;  // REDEFINE
  void Execute(const std::string& Args) override;
  void TextInput(const std::string& Text) override;
};

class TRedefineCmd : public TUndefineCmd {
 public:
  explicit TRedefineCmd(TCommandContext* AContext) : TUndefineCmd(AContext) { RestoreMode = true; }
};

class TMultipleCmd : public TCADCommand {
 public:
  using TCADCommand::TCADCommand;
  void Execute(const std::string& Args) override;
  void TextInput(const std::string& Text) override;
};

// The step MULTIPLE shares: Name looked up; the registry repeats the
// command of that name (its registered name) each time it ends, until Esc.
void RepeatCommand(TCADCommand& Command, const std::string& Name);
