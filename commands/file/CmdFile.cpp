#include "commands/file/CmdFile.h"

#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "canvas/CADCanvas.h"
#include "commands/framework/CADCommandRegistry.h"
#include "commands/sysvars/CADSystemVars.h"
#include "core/ProcessSettings.h"
#include "core/TextUtils.h"

namespace velmo {

TFileCommandDialog FileCommandOpenDialog;
TFileCommandDialog FileCommandSaveDialog;

std::string NormalizeFileArgument(const std::string& Text) {
  std::size_t a = 0;
  std::size_t b = Text.size();
  while (a < b && static_cast<unsigned char>(Text[a]) <= 32) ++a;
  while (b > a && static_cast<unsigned char>(Text[b - 1]) <= 32) --b;
  const std::string t = Text.substr(a, b - a);
  if (t.empty() || t[0] != '"') return t;
  std::string out;
  for (std::size_t i = 1; i < t.size(); ++i) {
    if (t[i] == '"') {
      if (i + 1 < t.size() && t[i + 1] == '"') {
        out += '"';
        ++i;
        continue;
      }
      break;
    }
    out += t[i];
  }
  return out;
}

int FileDialogSetting(const TCommandContext*) { return ProcessSettings().FileDia > 0 ? 1 : 0; }

}  // namespace velmo

namespace {

constexpr TColor kRed = 255;
constexpr TColor kGreen = 0x008000;

constexpr char kOpenFilter[] =
    "All Supported|*.vlz;*.vlxml;*.dxf|Velmo Drawing (*.vlz)|*.vlz|Velmo XML (*.vlxml)|*.vlxml|"
    "DXF Files (*.dxf)|*.dxf|All Files (*.*)|*.*";
constexpr char kSaveFilter[] =
    "Velmo Drawing (*.vlz)|*.vlz|Velmo XML (*.vlxml)|*.vlxml|DXF R2018 / AC1032 (*.dxf)|*.dxf|All Files (*.*)|*.*";

std::string FileNameOnly(const std::string& FileName) {
  const std::size_t slash = FileName.find_last_of('/');
  return slash == std::string::npos ? FileName : FileName.substr(slash + 1);
}

std::string LowerExtension(const std::string& FileName) {
  const std::string name = FileNameOnly(FileName);
  const std::size_t dot = name.find_last_of('.');
  return dot == std::string::npos ? std::string() : velmo::AsciiLower(name.substr(dot));
}

bool FileExists(const std::string& FileName) {
  std::error_code ec;
  return std::filesystem::is_regular_file(std::filesystem::path(FileName), ec);
}

// A free-text prompt for a file name: blanks belong to the answer.
void FileNamePrompt(TCADCommand& Command, const std::string& Text) {
  Command.InputMode = imText;
  Command.SetPrompt(Text);
  Command.FreeTextPrompt = true;
}

bool HostAction(const TCommandContext* Context, const std::string& Action, bool& Result) {
  if (Context == nullptr || !Context->OnHostAction) return false;
  Result = Context->OnHostAction(Action);
  return true;
}

void NoDialog(TCADCommand& Command) { Command.Message("The file dialog is not available here.", clCmdNoDialog); }

}  // namespace

void SaveCanvasToFile(TCADCommand& Command, const std::string& FileName) {
  TCADCanvas* canvas = Command.Canvas();
  try {
    if (canvas == nullptr) throw std::runtime_error("no drawing");
    if (LowerExtension(FileName) == ".dxf") throw std::runtime_error("DXF files cannot be written yet");
    canvas->SaveDrawingFile(FileName);
    Command.Message("Saved: " + FileNameOnly(FileName), kGreen);
  } catch (const std::exception& e) {
    Command.Message(std::string("Error: ") + e.what(), kRed);
  }
}

// ---------------------------------------------------------------------------
// NEW, QNEW
// ---------------------------------------------------------------------------

void TNewCmd::Execute(const std::string& Args) {
  const std::string t = velmo::NormalizeFileArgument(Args);
  const bool answering = InputMode == imText;
  const bool host = static_cast<bool>(Context->OnHostAction);
  if (host && t.empty() && velmo::FileDialogSetting(Context) == 0 && !answering) {
    FileNamePrompt(*this, "Enter template file name or [. (for none)] <default>:");
    return;
  }
  if (host && t != "~" && (!t.empty() || answering)) {
    if (Context->OnHostAction("New:" + t)) {
      Finish();
      return;
    }
  }
  Finish();
  if (Context->OnNew) {
    Context->OnNew();
    return;
  }
  if (TCADCanvas* canvas = Canvas()) {
    canvas->NewDrawing();
    Message("New drawing created.", kGreen);
  }
}

void TNewCmd::TextInput(const std::string& Text) { Execute(Text); }

void TQNewCmd::Execute(const std::string&) {
  Finish();
  if (Context->OnQNew) {
    Context->OnQNew();
    return;
  }
  if (TCADCanvas* canvas = Canvas()) {
    canvas->NewDrawing();
    Message("New drawing created.", kGreen);
  }
}

// ---------------------------------------------------------------------------
// OPEN
// ---------------------------------------------------------------------------

void TOpenCmd::Execute(const std::string& Args) {
  std::string n = velmo::NormalizeFileArgument(Args);
  if (n.empty() && velmo::FileDialogSetting(Context) == 0 && InputMode != imText) {
    FileNamePrompt(*this, "Enter name of drawing to open:");
    return;
  }
  if (n == "~") n.clear();
  bool handled = false;
  if (HostAction(Context, n.empty() ? std::string("Open") : "Open:" + n, handled) && handled) {
    Finish();
    return;
  }
  Finish();
  if (n.empty()) {
    if (!velmo::FileCommandOpenDialog) {
      NoDialog(*this);
      return;
    }
    if (!velmo::FileCommandOpenDialog("Open Drawing", kOpenFilter, "", n)) return;
  }
  if (!FileExists(n)) {
    Message("Cannot find the specified drawing file: " + n, kRed);
    return;
  }
  TCADCanvas* canvas = Canvas();
  if (canvas == nullptr) return;
  try {
    if (LowerExtension(n) == ".dxf") throw std::runtime_error("DXF files cannot be read yet");
    canvas->LoadDrawingFile(n);
    canvas->ZoomExtents();
    Message("Opened: " + FileNameOnly(n), kGreen);
  } catch (const std::exception& e) {
    Message(std::string("Error: ") + e.what(), kRed);
  }
}

void TOpenCmd::TextInput(const std::string& Text) {
  if (velmo::NormalizeFileArgument(Text).empty()) {
    Message("*Cancel*", kRed);
    Finish();
    return;
  }
  Execute(Text);
}

// ---------------------------------------------------------------------------
// SAVE, SAVEAS, QSAVE
// ---------------------------------------------------------------------------

void TSaveCmd::AskName() {
  bool has = false;
  HasName = HostAction(Context, "HasFileName", has) && has;
  PendingReplaceName.clear();
  FileNamePrompt(*this, HasName ? "Save drawing as <current name>:" : "Save drawing as:");
}

void TSaveCmd::Execute(const std::string& Args) {
  const std::string n = velmo::NormalizeFileArgument(Args);
  if (!n.empty()) {
    SaveToName(n, true);
    return;
  }
  if (velmo::FileDialogSetting(Context) == 0) {
    AskName();
    return;
  }
  if (Context->OnSaveAs) {
    Finish();
    Context->OnSaveAs();
    return;
  }
  FileNamePrompt(*this, "Enter filename to save: ");
}

void TSaveCmd::TextInput(const std::string& Text) {
  const std::string a = velmo::NormalizeFileArgument(Text);
  if (!PendingReplaceName.empty()) {
    if (!a.empty() && (a[0] == 'Y' || a[0] == 'y')) {
      const std::string name = PendingReplaceName;
      PendingReplaceName.clear();
      SaveToName(name, true);
      return;
    }
    PendingReplaceName.clear();
    Message("*Cancel*", kRed);
    Finish();
    return;
  }
  if (!a.empty()) {
    SaveToName(a, false);
    return;
  }
  Finish();
  if (HasName && Context->OnQSave) Context->OnQSave();
}

void TSaveCmd::SaveToName(const std::string& Name, bool ReplaceConfirmed) {
  if (Name == "~") {
    Finish();
    if (Context->OnSaveAs) Context->OnSaveAs();
    return;
  }
  if (Context->OnHostAction) {
    if (!ReplaceConfirmed && Context->OnHostAction("SaveAsExists:" + Name)) {
      PendingReplaceName = Name;
      InputMode = imText;
      SetPrompt("A drawing with this name already exists. Do you want to replace it? [Yes/No] <N>:");
      return;
    }
    Finish();
    if (!Context->OnHostAction("SaveAs:" + Name)) SaveCanvasToFile(*this, Name);
    return;
  }
  Finish();
  SaveCanvasToFile(*this, Name);
}

void TSaveAsCmd::Execute(const std::string& Args) {
  if (!velmo::NormalizeFileArgument(Args).empty() || velmo::FileDialogSetting(Context) == 0) {
    TSaveCmd::Execute(Args);
    return;
  }
  Finish();
  if (Context->OnSaveAs) {
    Context->OnSaveAs();
    return;
  }
  if (!velmo::FileCommandSaveDialog) {
    NoDialog(*this);
    return;
  }
  std::string name;
  if (velmo::FileCommandSaveDialog("Save Drawing As", kSaveFilter, ".vlz", name)) SaveCanvasToFile(*this, name);
}

void TQSaveCmd::Execute(const std::string&) {
  bool has = true;
  if (velmo::FileDialogSetting(Context) == 0 && HostAction(Context, "HasFileName", has) && !has) {
    AskName();
    return;
  }
  Finish();
  if (Context->OnQSave) {
    Context->OnQSave();
    return;
  }
  Message("QSAVE is not available here.", kRed);
}

// ---------------------------------------------------------------------------
// CLOSE, CLOSEALL, CLOSEALLOTHER, QUIT
// ---------------------------------------------------------------------------

void TCloseCmd::Execute(const std::string&) {
  Finish();
  if (Context->OnClose)
    Context->OnClose();
  else
    Message("CLOSE is not available here.", kRed);
}

void TCloseAllCmd::Execute(const std::string&) {
  Finish();
  bool handled = false;
  if (!HostAction(Context, "CloseAll", handled) || !handled) Message("CLOSEALL is not available here.", kRed);
}

void TCloseAllOtherCmd::Execute(const std::string&) {
  Finish();
  bool handled = false;
  if (!HostAction(Context, "CloseAllOther", handled) || !handled) Message("CLOSEALLOTHER is not available here.", kRed);
}

void TQuitCmd::Execute(const std::string&) {
  Finish();
  if (Context->OnQuit)
    Context->OnQuit();
  else
    Message("QUIT is not available here.", kRed);
}

void RegisterFileCommands(TCADCommandRegistry& Registry) {
  Registry.RegisterCommand("NEW", "", "File", "New drawing from a template", CommandClassOf<TNewCmd>());
  Registry.RegisterCommand("QNEW", "", "File", "New drawing from the default template", CommandClassOf<TQNewCmd>());
  Registry.RegisterCommand("OPEN", "", "File", "Open drawing file", CommandClassOf<TOpenCmd>());
  Registry.RegisterCommand("SAVE", "", "File", "Save drawing to file", CommandClassOf<TSaveCmd>());
  Registry.RegisterCommand("SAVEAS", "", "File", "Save drawing with new name", CommandClassOf<TSaveAsCmd>());
  Registry.RegisterCommand("CLOSE", "", "File", "Close current drawing", CommandClassOf<TCloseCmd>());
  Registry.RegisterCommand("CLOSEALL", "", "File", "Close every open drawing", CommandClassOf<TCloseAllCmd>());
  Registry.RegisterCommand("CLOSEALLOTHER", "", "File", "Close every drawing except this one",
                           CommandClassOf<TCloseAllOtherCmd>());
  Registry.RegisterCommand("QSAVE", "", "File", "Save the drawing (Save As when untitled)",
                           CommandClassOf<TQSaveCmd>());
  Registry.RegisterCommand("QUIT", "EXIT", "File", "Exit the program", CommandClassOf<TQuitCmd>());
}
