// TMainForm: new, open, save, save as, the recent files, the save question
// and the named host actions of the file commands.
#include <QMenu>
#include <QTabWidget>

#include "canvas/CADCanvas.h"
#include "core/DebugLog.h"
#include "core/NumberText.h"
#include "core/TextUtils.h"
#include "formats/native/DrawingTemplate.h"
#include "ui/CADCommandLineWidget.h"
#include "ui/DrawingFrame.h"
#include "ui/FileLock.h"
#include "ui/FilePaths.h"
#include "ui/MainWindow.h"

using namespace velmo;

namespace {

constexpr char kOpenFilter[] =
    "All Supported Files (*.vlz;*.vlxml;*.vlt;*.dxf;*.dwg;*.dwt)|*.vlz;*.vlxml;*.vlt;*.dxf;*.dwg;*.dwt|"
    "Velmo Drawings (*.vlz;*.vlxml)|*.vlz;*.vlxml|Velmo Templates (*.vlt)|*.vlt|DXF Files (*.dxf)|*.dxf|"
    "DWG Files (*.dwg)|*.dwg|DWT Templates (*.dwt)|*.dwt|All Files (*.*)|*.*";
constexpr char kSaveAsFilter[] =
    "Velmo Drawing (*.vlz)|*.vlz|Velmo XML Drawing (*.vlxml)|*.vlxml|Velmo Template (*.vlt)|*.vlt|"
    "DWT Template (*.dwt)|*.dwt|All Files (*.*)|*.*";
constexpr char kSaveOnCloseFilter[] =
    "Velmo Drawing (*.vlz)|*.vlz|Velmo XML Drawing (*.vlxml)|*.vlxml|All Files (*.*)|*.*";
constexpr char kTemplateFilter[] =
    "Velmo Templates (*.vlt)|*.vlt|Velmo Drawings (*.vlz;*.vlxml)|*.vlz;*.vlxml|All Files (*.*)|*.*";

constexpr std::uint32_t kRed = 255;
constexpr std::uint32_t kGreen = 0x8000;
constexpr std::uint32_t kOlive = 0x8080;

// The message that refuses a name whose format this program cannot write;
// empty for a name it can write. Only the native formats have writers yet.
std::string UnwritableFormatMessage(const std::string& FileName) {
  const std::string ext = AsciiLower(ExtractFileExt(FileName));
  if (ext == ".dxf" || ext == ".dwg" || ext == ".dwt")
    return "Velmo cannot write " + AsciiUpper(ext.substr(1)) + " files yet, so \"" + ExtractFileName(FileName) +
           "\" was not saved.\nSave the drawing under a .vlz, .vlxml or .vlt name.";
  return {};
}

}  // namespace

// ===========================================================================
// New
// ===========================================================================

void TMainForm::NewClick() {
  if (ActiveDrawingFrame() != nullptr)
    RunCommandInActiveDrawing("NEW");
  else
    NewWithTemplatePicker();
}

void TMainForm::QNewClick() {
  if (ActiveDrawingFrame() != nullptr)
    RunCommandInActiveDrawing("QNEW");
  else
    QNewHandler();
}

void TMainForm::QNewHandler() { NewFromDefaultTemplate(); }

void TMainForm::NewWithTemplatePicker() {
  // The template picker with its previews is not built yet: a file dialog
  // over the templates folders chooses the template.
  TFileDialogRequest request;
  request.Title = "Select Template";
  request.Filter = kTemplateFilter;
  request.InitialName = BuiltInTemplatesFolder() + "/" + DefaultTemplateName;
  if (!ChooseFile(request)) return;
  CreateDrawing(request.FileName, true);
}

TDrawingFrame* TMainForm::NewFromDefaultTemplate() {
  const std::string configured = Settings.templatesDefault;
  const std::string used = DefaultTemplateFile(configured, BuiltInTemplatesFolder(), UserTemplatesFolderPath());
  if (used.empty()) return CreateDrawing("", false);
  TDrawingFrame* frame = CreateDrawing(used, true);
  if (!Trim(configured).empty() && !SameFileName(Trim(configured), used))
    CommandLineMessage("Default template not found: " + configured + " - started from " + ExtractFileName(used) + ".",
                       kOlive);
  return frame;
}

// ===========================================================================
// Open
// ===========================================================================

void TMainForm::OpenClick() {
  DebugLog("Open", "START");
  TFileDialogRequest request;
  request.Title = "Open";
  request.Filter = kOpenFilter;
  if (!ChooseFile(request)) {
    DebugLog("Open", "dialog cancelled");
    return;
  }
  DebugLogFmt("Open", "file selected: %s", request.FileName);
  OpenFileAsDrawing(request.FileName);
}

void TMainForm::OpenFileAsDrawing(const std::string& FileName) {
  ShowProgress("Opening: " + ExtractFileName(FileName), 0);
  bool failed = false;
  try {
    CreateDrawing(FileName, false, &failed);
  } catch (...) {
    HideProgress();
    throw;
  }
  HideProgress();
  // A file that did not open is no recent file.
  if (!failed) AddToRecentFiles(FileName);
}

void TMainForm::OpenRecentClick(int Index) {
  if (Index < 0 || Index >= Settings.recentFileCount || Index >= MaxRecentFiles) return;
  const std::string file = Settings.recentFiles[static_cast<std::size_t>(Index)];
  if (!FileExists(file)) {
    Ask(mkError, "Error", "File not found: " + file, mbOK);
    return;
  }
  DebugLogFmt("OpenRecent", "file=%s", file);
  OpenFileAsDrawing(file);
}

// ===========================================================================
// Recent files
// ===========================================================================

void TMainForm::AddToRecentFiles(const std::string& FileName) {
  if (FileName.empty()) return;
  AddRecentFile(Settings, FileName);
  RebuildRecentFilesMenu();
  try {
    SaveSettings(Settings);
  } catch (const std::exception& e) {
    DebugLog("App", std::string("settings not saved: ") + e.what());
  }
}

void TMainForm::RebuildRecentFilesMenu() {
  if (RecentMenu_ == nullptr) return;
  RecentMenu_->clear();
  const int count = std::clamp(Settings.recentFileCount, 0, MaxRecentFiles);
  for (int i = 0; i < count; ++i) {
    const std::string& path = Settings.recentFiles[static_cast<std::size_t>(i)];
    QAction* item = RecentMenu_->addAction(QString::fromStdString(Format("&%d  %s", {i + 1, ExtractFileName(path)})));
    item->setToolTip(QString::fromStdString(path));
    item->setStatusTip(QString::fromStdString(path));
    connect(item, &QAction::triggered, this, [this, i] { Guarded("Open", [this, i] { OpenRecentClick(i); }); });
  }
  RecentMenu_->setEnabled(count > 0);
}

// ===========================================================================
// Save, Save As
// ===========================================================================

bool TMainForm::WriteDrawing(TDrawingFrame* Frame, const std::string& FileName, bool AsTemplate,
                             const std::string& Description, int Measurement) {
  ShowProgress("Saving: " + ExtractFileName(FileName), 0);
  bool ok = false;
  try {
    if (AsTemplate)
      SaveDrawingTemplate(*Frame->GetCanvas(), FileName, Description, Measurement);
    else
      Frame->GetCanvas()->SaveDrawingFile(FileName);
    ok = true;
  } catch (const std::exception& e) {
    HideProgress();
    Ask(mkError, "Error", std::string("Save failed: ") + e.what(), mbOK);
    return false;
  }
  HideProgress();
  return ok;
}

void TMainForm::SaveDrawing() {
  TDrawingFrame* frame = ActiveDrawingFrame();
  if (frame == nullptr) return;
  if (frame->FileName.empty()) {
    SaveDrawingAs();
    return;
  }
  if (!WriteDrawing(frame, frame->FileName, false, "", 1)) return;
  frame->Modified = false;
  UpdateTabCaption(Tabs_->indexOf(frame));
  AddToRecentFiles(frame->FileName);
}

void TMainForm::SaveDrawingAs() {
  TDrawingFrame* frame = ActiveDrawingFrame();
  if (frame == nullptr) return;
  TCADCanvas* canvas = frame->GetCanvas();
  std::string target;
  if (!PendingSaveAsName.empty()) {
    target = PendingSaveAsName;
    PendingSaveAsName.clear();
  } else {
    TFileDialogRequest request;
    request.Save = true;
    request.Title = "Save As";
    request.Filter = kSaveAsFilter;
    request.DefaultExt = "vlz";
    request.InitialName = !frame->FileName.empty()       ? frame->FileName
                          : !frame->ImportSource.empty() ? ChangeFileExt(frame->ImportSource, ".vlz")
                                                         : DrawingName(frame) + ".vlz";
    // The filter may change the chosen name's extension: the question about
    // replacing a file is asked here, about the name that is written.
    request.ConfirmOverwrite = false;
    if (!ChooseFile(request)) return;
    target = request.FileName;
    static const char* const kForced[] = {".vlz", ".vlxml", ".vlt", ".dwt"};
    if (request.FilterIndex >= 1 && request.FilterIndex <= 4)
      target = ChangeFileExt(target, kForced[request.FilterIndex - 1]);
    // The drawing's own file is saved over without a question, as by Save.
    if (!SameFileName(target, frame->FileName) && !ConfirmReplace(target)) return;
  }
  // "All Files" keeps the typed name; a DXF or DWG name must not receive the
  // native format.
  if (const std::string refusal = UnwritableFormatMessage(target); !refusal.empty()) {
    Ask(mkError, "Cannot Save", refusal, mbOK);
    return;
  }
  const bool asTemplate = IsNativeTemplateFile(target);
  std::string description;
  int measurement = 1;
  if (asTemplate) {
    if (CanvasHasObjects(*canvas) &&
        Ask(mkWarning, "Save As Template",
            "Model space contains objects. Every drawing started from this template will contain them too.\n"
            "Save anyway?",
            mbYesNo) != mrYes)
      return;
    // The template options dialog is not built yet: the drawing's own
    // description and measurement are kept.
    description = canvas->TemplateDescription;
    measurement = canvas->GetMeasurement() == 0 ? 0 : 1;
  }
  if (!SameFileName(target, frame->FileName)) {
    auto lock = std::make_unique<TFileLock>();
    std::string message;
    if (!lock->Acquire(ExpandFileName(target), message)) {
      Ask(mkError, "Cannot Save", message, mbOK);
      return;
    }
    if (frame->FileLock) frame->FileLock->Release();
    frame->FileLock = std::move(lock);
  }
  if (!WriteDrawing(frame, target, asTemplate, description, measurement)) return;
  frame->SetFileName(target);
  frame->SetImportSource("");
  frame->Modified = false;
  UpdateTabCaption(Tabs_->indexOf(frame));
  AddToRecentFiles(target);
}

std::string TMainForm::DrawingName(TDrawingFrame* Frame) const {
  if (Frame == nullptr) return {};
  if (!Frame->FileName.empty()) return ExtractFileName(Frame->FileName);
  if (!Frame->ImportSource.empty()) return ExtractFileName(Frame->ImportSource);
  return Format("Drawing%d", {Tabs_ != nullptr ? Tabs_->indexOf(Frame) + 1 : 1});
}

bool TMainForm::ConfirmReplace(const std::string& FileName) {
  if (!FileExists(FileName)) return true;
  return Ask(mkWarning, "Confirm Save As", ExtractFileName(FileName) + " already exists.\nDo you want to replace it?",
             mbYesNo) == mrYes;
}

bool TMainForm::ConfirmSaveChanges(TDrawingFrame* Frame) {
  if (Frame == nullptr || !Frame->Modified) return true;
  const std::string name = DrawingName(Frame);
  const TMsgResult answer = Ask(mkQuestion, "Save Changes?", "Save changes to " + name + "?", mbYesNoCancel);
  if (answer == mrCancel) return false;
  if (answer == mrNo) return true;
  if (!Frame->FileName.empty()) {
    // A save that fails keeps the drawing open: its changes are not lost.
    if (!WriteDrawing(Frame, Frame->FileName, false, "", 1)) return false;
    Frame->Modified = false;
    UpdateTabCaption(Tabs_->indexOf(Frame));
    return true;
  }
  TFileDialogRequest request;
  request.Save = true;
  request.Title = "Save As";
  request.Filter = kSaveOnCloseFilter;
  request.DefaultExt = "vlz";
  request.InitialName = name + ".vlz";
  request.ConfirmOverwrite = false;
  if (!ChooseFile(request)) return false;
  std::string target = request.FileName;
  if (request.FilterIndex == 1) target = ChangeFileExt(target, ".vlz");
  if (request.FilterIndex == 2) target = ChangeFileExt(target, ".vlxml");
  if (!ConfirmReplace(target)) return false;
  if (const std::string refusal = UnwritableFormatMessage(target); !refusal.empty()) {
    Ask(mkError, "Cannot Save", refusal, mbOK);
    return false;
  }
  if (!WriteDrawing(Frame, target, false, "", 1)) return false;
  Frame->SetFileName(target);
  Frame->Modified = false;
  UpdateTabCaption(Tabs_->indexOf(Frame));
  AddToRecentFiles(target);
  return true;
}

// ===========================================================================
// Named host actions
// ===========================================================================

void TMainForm::NewFromPending() {
  if (PendingOpenFile.empty())
    NewFromDefaultTemplate();
  else if (PendingOpenFile == ".")
    CreateDrawing("", false);
  else
    CreateDrawing(PendingOpenFile, true);
}

bool TMainForm::HostSaveAs(const std::string& Path) {
  TDrawingFrame* frame = ActiveDrawingFrame();
  if (frame == nullptr) return false;
  const std::string base = frame->FileName.empty() ? std::string() : ExtractFilePath(frame->FileName);
  const std::string path = ResolveDrawingPath(Path, false, base);
  const std::string ext = AsciiLower(ExtractFileExt(path));
  if (ext == ".dxf") return false;
  if (ext != ".vlz" && ext != ".vlxml" && ext != ".vlt" && ext != ".dwt") {
    CommandLineMessage(
        "SAVE writes .vlz, .vlxml, .vlt and .dwt files. Use EXPORTDWG or EXPORTDXF for the other "
        "formats.",
        kRed);
    return true;
  }
  PendingSaveAsName = path;
  try {
    SaveDrawingAs();
  } catch (...) {
    PendingSaveAsName.clear();
    throw;
  }
  PendingSaveAsName.clear();
  if (TDrawingFrame* now = ActiveDrawingFrame(); now != nullptr && !now->FileName.empty() && now->FileName == path)
    CommandLineMessage("Saved: " + path, kGreen);
  return true;
}

bool TMainForm::HostAction(const std::string& Name) {
  TDrawingFrame* frame = ActiveDrawingFrame();
  const std::string base = frame != nullptr && !frame->FileName.empty() ? ExtractFilePath(frame->FileName) : "";
  if (SameTextAscii(Name, "CloseAllOther")) {
    Post([this] { Guarded("Close", [this] { CloseAllOthersClick(); }); });
    return true;
  }
  if (SameTextAscii(Name, "CloseAll")) {
    Post([this] { Guarded("Close", [this] { CloseAllClick(); }); });
    return true;
  }
  if (SameTextAscii(Name, "HasFileName")) return frame != nullptr && !frame->FileName.empty();
  if (SameTextAscii(Name, "StationTrackerOn") || SameTextAscii(Name, "StationTrackerOff")) {
    if (StationTracking != SameTextAscii(Name, "StationTrackerOn")) StationTrackerClick();
    return true;
  }
  if (Name.size() >= 5 && SameTextAscii(Name.substr(0, 5), "Open:")) {
    PendingOpenFile = ResolveDrawingPath(Name.substr(5), true, base);
    if (FileExists(PendingOpenFile)) {
      const std::string file = PendingOpenFile;
      Post([this, file] { Guarded("Open", [this, file] { OpenFileAsDrawing(file); }); });
    } else {
      CommandLineMessage("Cannot find the specified drawing file: " + PendingOpenFile, kRed);
    }
    return true;
  }
  if (Name.size() >= 13 && SameTextAscii(Name.substr(0, 13), "SaveAsExists:")) {
    const std::string path = ResolveDrawingPath(Name.substr(13), false, base);
    // The drawing's own file is no other file, but a name that differs in
    // letter case is.
    return frame != nullptr && FileExists(path) && !SameFileName(path, frame->FileName);
  }
  if (Name.size() >= 7 && SameTextAscii(Name.substr(0, 7), "SaveAs:")) return HostSaveAs(Name.substr(7));
  if (Name.size() >= 4 && SameTextAscii(Name.substr(0, 4), "New:")) {
    PendingOpenFile = Trim(Name.substr(4));
    if (!PendingOpenFile.empty() && PendingOpenFile != ".") {
      PendingOpenFile = ResolveTemplatePath(PendingOpenFile, UserTemplatesFolderPath(), BuiltInTemplatesFolder());
      if (!FileExists(PendingOpenFile)) {
        CommandLineMessage("Cannot find the template file: " + PendingOpenFile, kRed);
        return true;
      }
    }
    const std::string pending = PendingOpenFile;
    Post([this, pending] {
      Guarded("New", [this, &pending] {
        PendingOpenFile = pending;
        NewFromPending();
      });
    });
    return true;
  }
  if (SameTextAscii(Name, "Open")) {
    Post([this] { Guarded("Open", [this] { OpenClick(); }); });
    return true;
  }
  return false;
}
