// TMainForm: drawing tabs, drawing creation and activation, closing
// drawings, and the wiring of each drawing's commands to the main window.
#include <QMenuBar>
#include <QPointer>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>

#include "canvas/CADCanvas.h"
#include "commands/framework/CADCommandLineIntegration.h"
#include "commands/framework/CADCommandRegistry.h"
#include "commands/sysvars/CADSystemVars.h"
#include "core/CADDraftingVars.h"
#include "core/DebugLog.h"
#include "core/NumberText.h"
#include "core/TextUtils.h"
#include "formats/native/DrawingTemplate.h"
#include "render/SHXParser.h"
#include "ui/CADCanvasWidget.h"
#include "ui/CADCommandLineWidget.h"
#include "ui/DrawingFrame.h"
#include "ui/FilePaths.h"
#include "ui/MainWindow.h"
#include "ui/StatusBar.h"
#include "ui/TabStrip.h"

using namespace velmo;

namespace {

// A DWG file or a DWG template (".dwg", ".dwt", any letter case).
bool IsDwgFileName(const std::string& Name) {
  return SameTextAscii(ExtractFileExt(Name), ".dwg") || IsDwtTemplateFile(Name);
}

TColor ToColor(std::int32_t V) { return static_cast<TColor>(static_cast<std::uint32_t>(V)); }
std::int32_t FromColor(TColor C) { return static_cast<std::int32_t>(static_cast<std::uint32_t>(C)); }

std::uint8_t ToByte(std::int32_t V) { return static_cast<std::uint8_t>(std::clamp(V, 0, 255)); }

}  // namespace

// ===========================================================================
// Tabs
// ===========================================================================

int TMainForm::DrawingCount() const { return Tabs_ != nullptr ? Tabs_->count() : 0; }

TDrawingFrame* TMainForm::DrawingFrame(int Index) const {
  if (Tabs_ == nullptr || Index < 0 || Index >= Tabs_->count()) return nullptr;
  return qobject_cast<TDrawingFrame*>(Tabs_->widget(Index));
}

TDrawingFrame* TMainForm::ActiveDrawingFrame() const {
  if (Tabs_ == nullptr || Tabs_->count() == 0) return nullptr;
  return qobject_cast<TDrawingFrame*>(Tabs_->currentWidget());
}

TCADCanvas* TMainForm::ActiveCanvas() const {
  TDrawingFrame* frame = ActiveDrawingFrame();
  return frame != nullptr ? frame->GetCanvas() : nullptr;
}

void TMainForm::UpdateTabCaption(int Index) {
  TDrawingFrame* frame = DrawingFrame(Index);
  if (frame == nullptr) return;
  Tabs_->setTabText(
      Index, QString::fromStdString(DrawingTabCaption(frame->FileName, frame->ImportSource, Index, frame->Modified)));
}

void TMainForm::RunCommandInActiveDrawing(const std::string& Name) {
  TCADCanvas* canvas = ActiveCanvas();
  if (Name.empty() || canvas == nullptr || canvas->CommandLine == nullptr) return;
  canvas->CommandLine->ExecuteCommand(Name);
}

void TMainForm::ApplyNewCanvasDefaults(TCADCanvas* Canvas) {
  if (Canvas == nullptr) return;
  Canvas->SetGridVisible(false);
  Canvas->SetBackgroundColor(0);
  Canvas->SetCurrentColor(0xFFFFFF);
}

void TMainForm::ApplySettingsToCanvas(TCADCanvas* Canvas) const {
  const TVelmoSettings& s = Settings;
  Canvas->GripSize = s.canvasGripSize;
  Canvas->CrossSize = s.cursorCrossSize;
  Canvas->PickSize = s.cursorPickSize;
  Canvas->SetBackgroundColor(ToColor(s.colorsBackground));
  Canvas->SnapColor = ToColor(s.colorsSnapColor);
  TOsnapTypes types;
  bool on = true;
  OSMODEToOsnapTypes(s.canvasOsmode, types, on);
  Canvas->OsnapTypes = types;
  Canvas->OsnapEnabled = on;
  Canvas->OsnapAperture = s.canvasOsnapAperture;
  Canvas->SetRulerVisible(s.rulerVisible);
  Canvas->SetRulerSize(s.rulerSize);
  Canvas->RulerColor = ToColor(s.rulerColor);
  Canvas->RulerTextColor = ToColor(s.rulerTextColor);
  Canvas->SetRulerOpacity(ToByte(s.rulerOpacity));
  Canvas->SetGridVisible(s.gridVisible);
  Canvas->SetGridSize(s.gridSize);
  Canvas->SetGridMajor(s.gridMajor);
  Canvas->SetGridText(s.gridText);
  Canvas->SetGridStyle(static_cast<TGridStyle>(std::clamp(s.gridStyle, 0, 3)));
  Canvas->SetUCSIconVisible(s.ucsIconVisible);
  Canvas->SetUCSIconAtOrigin(s.ucsIconAtOrigin);
  Canvas->SetUCSIconSize(s.ucsIconSize);
  Canvas->SetUCSGizmoCorner(static_cast<TUCSGizmoCorner>(std::clamp(s.ucsIconCorner, 0, 3)));
  Canvas->SetUCSGizmoBgOpacity(ToByte(s.ucsIconBgOpacity));
  Canvas->SetViewCubeVisible(s.viewCubeVisible);
  Canvas->SetViewCubeCorner(static_cast<TViewCubeCorner>(std::clamp(s.viewCubeCorner, 0, 3)));
  Canvas->SetViewCubeSize(s.viewCubeSize);
  Canvas->SetNorthArrowVisible(s.northArrowVisible);
  Canvas->SetNorthArrowStyle(static_cast<TNorthArrowStyle>(std::clamp(s.northArrowStyle, 0, 5)));
  Canvas->SetNorthArrowCorner(static_cast<TNorthArrowCorner>(std::clamp(s.northArrowCorner, 0, 3)));
  Canvas->SetNorthArrowSize(s.northArrowSize);
  Canvas->SetNorthArrowColor(ToColor(s.northArrowColor));
}

void TMainForm::CopyCanvasSettingsBack(TCADCanvas* Canvas) {
  TVelmoSettings& s = Settings;
  s.canvasGripSize = Canvas->GripSize;
  s.cursorCrossSize = Canvas->CrossSize;
  s.cursorPickSize = Canvas->PickSize;
  s.colorsBackground = FromColor(Canvas->BackgroundColor);
  s.colorsSnapColor = FromColor(Canvas->SnapColor);
  s.canvasOsmode = OsnapTypesToOSMODE(Canvas->OsnapTypes, Canvas->OsnapEnabled);
  s.canvasOsnapAperture = Canvas->OsnapAperture;
  s.rulerVisible = Canvas->RulerVisible;
  s.rulerSize = Canvas->RulerSize;
  s.rulerColor = FromColor(Canvas->RulerColor);
  s.rulerTextColor = FromColor(Canvas->RulerTextColor);
  s.rulerOpacity = Canvas->RulerOpacity;
  s.gridVisible = Canvas->GridVisible;
  s.gridSize = Canvas->GridSize;
  s.gridMajor = Canvas->GridMajor;
  s.gridText = Canvas->GridText;
  s.gridStyle = static_cast<std::int32_t>(Canvas->GridStyle);
  s.ucsIconVisible = Canvas->UCSIconVisible;
  s.ucsIconAtOrigin = Canvas->UCSIconAtOrigin;
  s.ucsIconSize = Canvas->UCSIconSize;
  s.ucsIconCorner = static_cast<std::int32_t>(Canvas->UCSGizmoCorner);
  s.ucsIconBgOpacity = Canvas->UCSGizmoBgOpacity;
  s.viewCubeVisible = Canvas->ViewCubeVisible;
  s.viewCubeCorner = static_cast<std::int32_t>(Canvas->ViewCubeCorner);
  s.viewCubeSize = Canvas->ViewCubeSize;
  s.northArrowVisible = Canvas->NorthArrowVisible;
  s.northArrowStyle = static_cast<std::int32_t>(Canvas->NorthArrowStyle);
  s.northArrowCorner = static_cast<std::int32_t>(Canvas->NorthArrowCorner);
  s.northArrowSize = Canvas->NorthArrowSize;
  s.northArrowColor = FromColor(Canvas->NorthArrowColor);
}

void TMainForm::WireCanvasEvents(TDrawingFrame* Frame) {
  TCADCanvas* canvas = Frame->GetCanvas();
  canvas->OnSelectionChanged = [this](TCADCanvas*, const TDrawObjectList&) { ScheduleStatusBarUpdate(); };
  canvas->OnStateChanged = [this](TCADCanvas*, TCanvasState) { CanvasStateChanged(); };
  canvas->OnGLOverlay = [this](TCADCanvas* Sender) { CanvasGLOverlay(Sender); };
  canvas->OnViewportChanged = [this](TCADCanvas* Sender) {
    if (Sender == ActiveCanvas()) CanvasViewportChanged();
  };
  canvas->OnObjectAdded = [this](TCADCanvas* Sender, TDrawObject*) { CanvasModified(Sender); };
  canvas->OnObjectRemoved = [this](TCADCanvas* Sender) { CanvasModified(Sender); };
  canvas->OnModified = [this](TCADCanvas* Sender) { CanvasModified(Sender); };
  canvas->OnProgress = [this](TCADCanvas*, int Position, const std::string& Message) {
    if (Position < 0) {
      HideProgress();
      return;
    }
    if (!ProgressActive_) ShowProgress(Message, 100);
    UpdateProgress(Position);
  };
}

void TMainForm::DetachDrawing(TDrawingFrame* Frame) {
  TCADCanvas* canvas = Frame->GetCanvas();
  if (MouseCanvas_ == canvas) {
    MouseCanvas_ = nullptr;
    HoverText.clear();
  }
  canvas->OnSelectionChanged = nullptr;
  canvas->OnStateChanged = nullptr;
  canvas->OnViewportChanged = nullptr;
  canvas->OnObjectAdded = nullptr;
  canvas->OnObjectRemoved = nullptr;
  canvas->OnObjectRemoving = nullptr;
  canvas->OnModified = nullptr;
  canvas->OnProgress = nullptr;
  canvas->OnGLOverlay = nullptr;
  SetCanvasCommandLine(canvas, nullptr, [this](std::function<void()> Call) { PostFree(std::move(Call)); });
  if (CommandLine_ != nullptr && CommandLine_->LinkedCanvas == canvas) CommandLine_->LinkedCanvas = nullptr;
  if (SystemVariables && SystemVariables->Canvas == canvas) SystemVariables->AttachCanvas(nullptr);
}

void TMainForm::CanvasModified(TCADCanvas* Sender) {
  // The drawing that changed is marked, which is the active one in all but
  // the rarest cases.
  for (int i = 0; i < DrawingCount(); ++i) {
    TDrawingFrame* frame = DrawingFrame(i);
    if (frame == nullptr || frame->GetCanvas() != Sender) continue;
    if (!frame->Modified) {
      frame->Modified = true;
      UpdateTabCaption(i);
    }
    break;
  }
  if (Sender == ActiveCanvas()) ScheduleStatusBarUpdate();
}

void TMainForm::CanvasStateChanged() { UpdateStatusBar(); }

QSize TMainForm::PageSize() const {
  if (Tabs_ != nullptr && isVisible()) {
    if (QWidget* page = Tabs_->currentWidget(); page != nullptr && page->width() > 1) return page->size();
    return QSize(Tabs_->width(), std::max(1, Tabs_->height()));
  }
  // Before the window is shown: its size from the settings less the menu
  // bar, the tab bar, the command line and the status bar.
  const int menu = menuBar()->sizeHint().height();
  const int status = StatusBar_ != nullptr ? StatusBar_->height() : 0;
  const int tabs = TabStrip_ != nullptr ? TabStrip_->height() : 0;
  const int height = Settings.windowHeight - menu - status - tabs - Settings.layoutCommandHeight - 4;
  return QSize(std::max(64, Settings.windowWidth), std::max(64, height));
}

// ===========================================================================
// Creating drawings
// ===========================================================================

TDrawingFrame* TMainForm::CreateDrawing(const std::string& FileName, bool IsTemplate, bool* Failed) {
  if (Failed != nullptr) *Failed = false;
  DebugLogFmt("CreateDrawing", "start file=%s", FileName);
  ++DrawingCounter;
  // Made inside the tab control: a view made elsewhere and moved into a
  // window that is already shown would never paint.
  auto owned = std::make_unique<TDrawingFrame>(Tabs_);
  TDrawingFrame* frame = owned.get();
  frame->hide();
  // The view takes the size of a drawing page before anything is loaded: a
  // view restored from the file, or the extents, fit that size (the first
  // resize keeps the scale and the centre).
  const QSize page = PageSize();
  frame->resize(page);
  frame->View()->resize(page);
  DebugLog("CreateDrawing", "frame created");
  WireCanvasEvents(frame);
  TCADCanvas* canvas = frame->GetCanvas();
  ApplySettingsToCanvas(canvas);
  DebugLog("CreateDrawing", "settings applied");
  ApplyNewCanvasDefaults(canvas);
  DebugLog("CreateDrawing", "defaults set");

  std::string caption;
  if (FileName.empty()) {
    caption = Format("Drawing%d", {DrawingCounter});
    canvas->NewDrawing();
    frame->Modified = false;
    DebugLog("CreateDrawing", "new empty drawing");
  } else {
    try {
      DebugLogFmt("CreateDrawing", "loading file ext=%s", ExtractFileExt(FileName));
      if (IsDwgFileName(FileName)) throw std::runtime_error("DWG files cannot be read yet: " + FileName);
      if (!IsTemplate && SameTextAscii(ExtractFileExt(FileName), ".dxf"))
        throw std::runtime_error("DXF files cannot be read yet: " + FileName);
      if (IsTemplate)
        LoadDrawingTemplate(*canvas, FileName);
      else
        canvas->LoadDrawingFile(FileName);
      DebugLogFmt("CreateDrawing", "file loaded, objects=%d", canvas->Objects().Count());
      if (IsTemplate) {
        frame->SetFileName("");
        frame->SetImportSource("");
        caption = Format("Drawing%d", {DrawingCounter});
      } else {
        frame->SetFileName(FileName);
        caption = ExtractFileName(FileName);
      }
      // A drawing just read has no changes of its own.
      frame->Modified = false;
      if (canvas->ViewRestored) {
        DebugLog("CreateDrawing", "view restored from file, skipping ZoomExtents");
      } else {
        canvas->ZoomExtents();
        DebugLog("CreateDrawing", "ZoomExtents done");
      }
    } catch (const std::exception& e) {
      DebugLogFmt("CreateDrawing", "ERROR: %s", std::string(e.what()));
      if (Failed != nullptr) *Failed = true;
      caption = Format("Drawing%d", {DrawingCounter});
      frame->SetFileName("");
      if (IsTemplate) {
        canvas->NewDrawing();
        frame->Modified = false;
        Ask(mkWarning, "Template Error", std::string(e.what()) + "\n\nThe drawing starts from the built-in defaults.",
            mbOK);
      } else {
        // A drawing that did not open gets no tab: an empty one in its place
        // would look like the file's content.
        const std::string message = "Cannot open " + ExtractFileName(FileName) + ": " + e.what();
        DetachDrawing(frame);
        owned.reset();
        CommandLineMessage(message, 255);
        Ask(mkError, "Open Error", message, mbOK);
        return ActiveDrawingFrame();
      }
    }
  }

  DebugLog("CreateDrawing", "showing frame");
  ClosingTab_ = true;
  const int index = Tabs_->addTab(owned.release(), QString::fromStdString(caption));
  Tabs_->setCurrentIndex(index);
  ClosingTab_ = false;
  frame->show();
  DebugLog("CreateDrawing", "activating");
  ActivateDrawing(frame);
  UpdateTabCaption(index);
  TDrawingFrame* result = ActiveDrawingFrame();
  if (result != nullptr && CommandLine_ != nullptr && !result->GetCanvas()->LastImportStatsReport.empty()) {
    const std::string& report = result->GetCanvas()->LastImportStatsReport;
    CommandLineMessage(report, report.find("Skipped ") != std::string::npos ? 0x8080 : 0x8000);
  }
  UpdateStatusBar();
  DebugLog("CreateDrawing", "DONE");
  return result;
}

// ===========================================================================
// Activation
// ===========================================================================

void TMainForm::ActivateDrawing(TDrawingFrame* Frame) {
  const TPostAsyncCall post = [this](std::function<void()> Call) { PostFree(std::move(Call)); };
  for (int i = 0; i < DrawingCount(); ++i) {
    TDrawingFrame* other = DrawingFrame(i);
    if (other == nullptr || other == Frame) continue;
    TCADCanvas* canvas = other->GetCanvas();
    if (CommandLine_ != nullptr && canvas->CommandLine == CommandLine_) {
      CommandLine_->GetHistory(&other->HistoryLines, &other->HistoryColors, &other->RecentCommands);
      SetCanvasCommandLine(canvas, nullptr, post);
    }
  }
  if (Frame != nullptr) {
    TCADCanvas* canvas = Frame->GetCanvas();
    if (CommandLine_ != nullptr) {
      const bool fresh = canvas->CommandLine != CommandLine_;
      SetCanvasCommandLine(canvas, CommandLine_, post);
      CommandLine_->LinkedCanvas = canvas;
      if (fresh) {
        if (!Frame->HistoryLines.empty())
          CommandLine_->SetHistory(&Frame->HistoryLines, &Frame->HistoryColors, &Frame->RecentCommands);
        else if (!ReadyNoteShown_)
          ReadyNoteShown_ = true;  // the first drawing keeps the start-up lines
        else
          CommandLine_->ClearHistory();
        if (TCADCommandLineHelper* helper = canvas->CommandLineHelper; helper != nullptr && !NotesShown_) {
          NotesShown_ = true;
          for (std::size_t i = 0; i < helper->StartupNotes.size(); ++i)
            CommandLine_->AddMessage(helper->StartupNotes[i], helper->StartupNoteColours[i]);
        }
      }
    }
    if (SystemVariables) SystemVariables->AttachCanvas(canvas);
    WireCommandHost(canvas);
  } else {
    if (CommandLine_ != nullptr) CommandLine_->LinkedCanvas = nullptr;
    if (SystemVariables) SystemVariables->AttachCanvas(nullptr);
  }
  UpdateStatusBar();
}

void TMainForm::WireCommandHost(TCADCanvas* Canvas) {
  if (Canvas == nullptr || Canvas->CommandLineHelper == nullptr) return;
  TCADCommandLineHelper* helper = Canvas->CommandLineHelper;
  helper->SetSystemVars(SystemVariables.get());
  helper->SetNewHandler([this] { NewWithTemplatePicker(); });
  helper->SetQNewHandler([this] { QNewHandler(); });
  helper->SetCloseHandler([this] { RequestCloseDrawing(); });
  helper->SetSaveHandler([this] { SaveDrawing(); });
  helper->SetSaveAsHandler([this] { SaveDrawingAs(); });
  helper->SetQuitHandler([this] { RequestQuit(); });
  helper->SetHostWindowHandler([this](const std::string& Name) { return HostAction(Name); });
}

void TMainForm::DrawingTabChanged() {
  // Shape files are looked for first beside the active drawing.
  if (ShapeRegistry != nullptr)
    if (TDrawingFrame* frame = ActiveDrawingFrame()) ShapeRegistry->SetSearchFolder(ExtractFilePath(frame->FileName));
  ActivateDrawing(ActiveDrawingFrame());
  UpdateStatusBar();
}

void TMainForm::RequestCloseDrawing() {
  Post([this] { Guarded("Close", [this] { CloseDrawingClick(); }); });
}

void TMainForm::RequestQuit() {
  Post([this] { close(); });
}

// ===========================================================================
// Closing drawings
// ===========================================================================

void TMainForm::FreeDrawingTab(int Index) {
  TDrawingFrame* frame = DrawingFrame(Index);
  if (frame == nullptr) return;
  // A modal wait of the drawing (the selection-cycling list) is still on the
  // stack: the drawing goes once it has returned.
  if (frame->GetCanvas() != nullptr && frame->GetCanvas()->InModalWait()) {
    QPointer<TDrawingFrame> later(frame);
    QTimer::singleShot(50, this, [this, later] {
      if (later != nullptr && !Destroying_) FreeDrawingTab(Tabs_->indexOf(later));
    });
    return;
  }
  if (OsnapTargetCanvas == frame->GetCanvas()) OsnapTargetCanvas = nullptr;
  DetachDrawing(frame);
  ClosingTab_ = true;
  Tabs_->removeTab(Index);
  ClosingTab_ = false;
  delete frame;
  if (DrawingCount() > 0) {
    for (int i = 0; i < DrawingCount(); ++i) UpdateTabCaption(i);
    ActivateDrawing(ActiveDrawingFrame());
  } else {
    ActivateDrawing(nullptr);
    UpdateStatusBar();
    NewFromDefaultTemplate();
  }
}

void TMainForm::CloseDrawingClick() {
  TDrawingFrame* frame = ActiveDrawingFrame();
  if (frame == nullptr) return;
  if (!ConfirmSaveChanges(frame)) return;
  FreeDrawingTab(Tabs_->indexOf(frame));
}

void TMainForm::DrawingTabCloseClicked(int Index) {
  TDrawingFrame* frame = DrawingFrame(Index);
  if (frame == nullptr) return;
  if (frame->Modified) {
    ClosingTab_ = true;
    Tabs_->setCurrentIndex(Index);
    ClosingTab_ = false;
    ActivateDrawing(frame);
  }
  if (!ConfirmSaveChanges(frame)) return;
  FreeDrawingTab(Tabs_->indexOf(frame));
}

void TMainForm::CloseAllClick() {
  while (DrawingCount() > 0) {
    const int before = DrawingCount();
    Tabs_->setCurrentIndex(before - 1);
    CloseDrawingClick();
    const int after = DrawingCount();
    if (after >= before || after == 0 || after == 1) break;
  }
}

void TMainForm::CloseAllOthersClick() {
  if (DrawingCount() < 2) return;
  QWidget* keep = Tabs_->currentWidget();
  while (DrawingCount() > 1) {
    const int before = DrawingCount();
    const int index = Tabs_->widget(0) == keep ? 1 : 0;
    Tabs_->setCurrentIndex(index);
    CloseDrawingClick();
    if (DrawingCount() >= before) break;
  }
  const int k = Tabs_->indexOf(keep);
  if (k >= 0) Tabs_->setCurrentIndex(k);
}
