// HELP, STATUS and TIME: reports that ask for nothing (HELP, STATUS) or only
// for an option of the elapsed timer (TIME).
//
// HELP writes one line per registered command, grouped by category, then the
// commands that loaded plug-ins contribute and a count. STATUS summarises the
// drawing and the drafting modes. TIME shows the date and time, the editing
// time of this run and the user's elapsed timer, which is one for the whole
// program (ProcessSettings().QueryDefaults) and not saved.
#pragma once

#include <functional>
#include <string>

#include "commands/framework/CADCommand.h"

class THelpCmd : public TCADCommand {
 public:
  using TCADCommand::TCADCommand;
  void Execute(const std::string& Args) override;
};

class TStatusCmd : public TCADCommand {
 public:
  using TCADCommand::TCADCommand;
  void Execute(const std::string& Args) override;
};

class TTimeCmd : public TCADCommand {
 public:
  using TCADCommand::TCADCommand;
  void Execute(const std::string& Args) override;
  void TextInput(const std::string& Text) override;
  void Cancel() override;
  bool AcceptsTokenStream() override { return true; }
  bool IsOwnKeyword(const std::string& Text) override;
  void ShowReport();
};

// The elapsed timer's days: the accumulated time, plus the running part.
double ElapsedTimerDays();
// "%d days %.2d:%.2d:%.2d.%.3d"; below 0 counts as 0.
std::string FormatElapsedDays(double D);

// The plug-in command records the classic menu bar keeps (name, aliases,
// description). The plug-in host sets these when it loads plug-ins; unset,
// there are none.
namespace velmo {
struct TPluginCommandInfoHooks {
  std::function<int()> Count;
  std::function<void(int Index, std::string& Name, std::string& Aliases, std::string& Description)> Get;
};
TPluginCommandInfoHooks& PluginCommandInfoHooks();

// The current paper-space layout of a drawing, asked by STATUS: True with
// its name when the drawing shows a layout. Set by the layouts' module;
// unset, every drawing is in model space.
using TCurrentLayoutHook = std::function<bool(const TCADCanvas* Canvas, std::string& Name)>;
TCurrentLayoutHook& CurrentLayoutHook();
}  // namespace velmo

int PluginCommandInfoCount();
// Empty strings for an index out of range.
void GetPluginCommandInfo(int Index, std::string& Name, std::string& Aliases, std::string& Description);
