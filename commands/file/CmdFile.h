// The drawing-lifecycle commands: NEW, QNEW, OPEN, SAVE, SAVEAS, QSAVE,
// CLOSE, CLOSEALL, CLOSEALLOTHER and QUIT (alias EXIT).
//
// The drawing tabs and the file dialogs belong to the main window, which
// the commands reach through the host handlers of their command context
// (OnNew, OnQNew, OnQSave, OnSaveAs, OnClose, OnQuit) and the named host
// action (OnHostAction: "HasFileName", "New:", "Open", "Open:",
// "SaveAsExists:", "SaveAs:", "CloseAll", "CloseAllOther"). Every command
// also works without a host: it then reads and writes the command's own
// canvas, or refuses with "<NAME> is not available here." in red.
//
// The system variable FILEDIA decides between file dialogs (1) and names
// typed at the command line (0); the answer "~" always asks for the dialog.
// FILEDIA is FileDia of the process settings (core/ProcessSettings.h).
#pragma once

#include <functional>
#include <string>

#include "commands/framework/CADCommand.h"

class TCADCommandRegistry;

namespace velmo {

// The file dialogs of the commands' own fallbacks (used only without a
// host). Set by the user interface; unset, the commands write
// "The file dialog is not available here." in the dialog colour.
// True with the chosen file; False when cancelled.
using TFileCommandDialog = std::function<bool(const std::string& Title, const std::string& Filter,
                                              const std::string& DefaultExt, std::string& FileName)>;
extern TFileCommandDialog FileCommandOpenDialog;
extern TFileCommandDialog FileCommandSaveDialog;

// A file-name answer or argument: blanks (characters up to code 32) trimmed,
// then a text that begins with a double quote replaced by the quoted part
// (up to the closing quote or the end; a doubled quote inside is one quote).
std::string NormalizeFileArgument(const std::string& Text);

// FILEDIA as the file commands read it: 1 (dialogs) or 0 (typed names).
int FileDialogSetting(const TCommandContext* Context);

}  // namespace velmo

// Writes the command's drawing to FileName: ".dxf" (any case) through the
// DXF writer, which does not exist yet (then "Error: DXF files cannot be
// written yet" in red and nothing is written), anything else through the
// native writer. "Saved: " + the file name without folder in green, or
// "Error: " + the message in red.
void SaveCanvasToFile(TCADCommand& Command, const std::string& FileName);

class TNewCmd : public TCADCommand {
 public:
  using TCADCommand::TCADCommand;
  void Execute(const std::string& Args) override;
  void TextInput(const std::string& Text) override;
};

class TQNewCmd : public TCADCommand {
 public:
  using TCADCommand::TCADCommand;
  void Execute(const std::string& Args) override;
};

class TOpenCmd : public TCADCommand {
 public:
  using TCADCommand::TCADCommand;
  void Execute(const std::string& Args) override;
  void TextInput(const std::string& Text) override;
};

class TSaveCmd : public TCADCommand {
 public:
  using TCADCommand::TCADCommand;
  bool HasName = false;            // the drawing had a file name when the name was asked
  std::string PendingReplaceName;  // the name waiting for the replace question

  void Execute(const std::string& Args) override;
  void TextInput(const std::string& Text) override;

 protected:
  // Asks for a name on the command line.
  void AskName();
  void SaveToName(const std::string& Name, bool ReplaceConfirmed);
};

class TSaveAsCmd : public TSaveCmd {
 public:
  using TSaveCmd::TSaveCmd;
  void Execute(const std::string& Args) override;
};

class TQSaveCmd : public TSaveCmd {
 public:
  using TSaveCmd::TSaveCmd;
  void Execute(const std::string& Args) override;
};

class TCloseCmd : public TCADCommand {
 public:
  using TCADCommand::TCADCommand;
  void Execute(const std::string& Args) override;
};

class TCloseAllCmd : public TCADCommand {
 public:
  using TCADCommand::TCADCommand;
  void Execute(const std::string& Args) override;
};

class TCloseAllOtherCmd : public TCADCommand {
 public:
  using TCADCommand::TCADCommand;
  void Execute(const std::string& Args) override;
};

class TQuitCmd : public TCADCommand {
 public:
  using TCADCommand::TCADCommand;
  void Execute(const std::string& Args) override;
};

// NEW, QNEW, OPEN, SAVE, SAVEAS, CLOSE, CLOSEALL, CLOSEALLOTHER, QSAVE, QUIT
// (alias EXIT), category "File". The export commands join when they exist.
void RegisterFileCommands(TCADCommandRegistry& Registry);
