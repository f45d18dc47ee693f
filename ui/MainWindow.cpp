// TMainForm: start-up, layout, status bar, keys, close check and shutdown.
#include "ui/MainWindow.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScreen>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <filesystem>

#include "canvas/CADCanvas.h"
#include "commands/framework/CADCommandLineIntegration.h"
#include "commands/framework/CADCommandRegistry.h"
#include "commands/sysvars/CADSystemVars.h"
#include "core/BackgroundTask.h"
#include "core/CADDraftingVars.h"
#include "core/DebugLog.h"
#include "core/NumberText.h"
#include "core/ProcessSettings.h"
#include "formats/native/DrawingTemplate.h"
#include "mcp/McpServer.h"
#include "render/ResourceManager.h"
#include "render/SHXFont.h"
#include "ui/CADCanvasWidget.h"
#include "ui/CADCommandLineWidget.h"
#include "ui/DrawingFrame.h"
#include "ui/FilePaths.h"
#include "ui/QtDispatcher.h"
#include "ui/SplashWindow.h"
#include "ui/StatusBar.h"
#include "ui/TabStrip.h"
#include "ui/ThemeService.h"

TMainForm* MainForm = nullptr;

namespace velmo {
namespace {

constexpr int kPanelCount = 17;
// Panel widths in pixels (panel 13 is owner-drawn with no width).
constexpr int kPanelWidths[kPanelCount] = {260, 120, 110, 100, 140, 110, 60, 60, 60,
                                           180, 130, 80,  120, 0,   200, 90, 140};
constexpr const char* kPanelTexts[kPanelCount] = {"X: ---  Y: ---",
                                                  "No selection",
                                                  "0 objects",
                                                  "Select",
                                                  "Ready",
                                                  "Zoom: 100%",
                                                  "",
                                                  "GRID",
                                                  "",
                                                  "",
                                                  "",
                                                  "",
                                                  "",
                                                  "",
                                                  "",
                                                  "",
                                                  ""};

// The first status-bar panel while a long job runs: its message, a bar and
// the percentage (when the job has a known length).
void PaintProgressPanel(QPainter& P, const QRect& R, const QFont& Font, const QString& Message, int Percent,
                        bool ShowPercent) {
  const int m = 4;
  P.fillRect(R, QColor(230, 233, 237));
  if (ShowPercent && Percent > 0)
    P.fillRect(QRect(R.left(), R.top(), R.width() * std::min(Percent, 100) / 100, R.height()), QColor(245, 130, 32));
  QFont bold = Font;
  bold.setBold(true);
  const QString pct = ShowPercent ? QString::fromStdString(Format("%d%%", {Percent})) : QString();
  const QFontMetrics bm(bold);
  const int pw = bm.horizontalAdvance(pct);
  P.setPen(QColor(29, 33, 39));
  P.setFont(bold);
  P.drawText(QRect(R.right() - m - pw, R.top(), pw, R.height()), Qt::AlignVCenter | Qt::AlignRight, pct);
  P.setFont(Font);
  const int textWidth = std::max(0, R.width() - 3 * m - pw);
  P.drawText(QRect(R.left() + m, R.top(), textWidth, R.height()), Qt::AlignVCenter | Qt::AlignLeft,
             QFontMetrics(Font).elidedText(Message, Qt::ElideRight, textWidth));
}

bool IsEditControl(const QWidget* W) {
  return qobject_cast<const QLineEdit*>(W) != nullptr || qobject_cast<const QTextEdit*>(W) != nullptr ||
         qobject_cast<const QPlainTextEdit*>(W) != nullptr || qobject_cast<const QComboBox*>(W) != nullptr ||
         qobject_cast<const QAbstractSpinBox*>(W) != nullptr;
}

bool IsInside(const QWidget* W, const QWidget* Ancestor) {
  for (; W != nullptr; W = W->parentWidget())
    if (W == Ancestor) return true;
  return false;
}

}  // namespace
}  // namespace velmo

using namespace velmo;

// ===========================================================================
// Start-up
// ===========================================================================

TMainForm::TMainForm(QWidget* Parent) : QMainWindow(Parent) {
  MainForm = this;
  FormCreate();
  AfterConstruction();
}

void TMainForm::FormCreate() {
  setWindowTitle("Velmo");
  // Keys reach the window before its controls.
  qApp->installEventFilter(this);
  velmo::OsnapMenuHook = [this](TCADCanvas* Canvas, const TPoint& ScreenPos) { ShowOsnapMenu(Canvas, ScreenPos); };
  std::string& userAliasFolder = ProcessSettings().UserAliasFolder;
  userAliasFolder = ExtractFilePath(SettingsFilePath());
  if (!userAliasFolder.empty() && userAliasFolder.back() == '/') userAliasFolder.pop_back();
  CommandLineFileOpened = false;
  RelayoutPending = false;
  FirstShowPending = true;
  StartMaximized = false;

  SplashStep("Loading settings...", 10);
  const TSettingsLoadReport report = LoadSettings(Settings);
  ProcessSettings().DraftingUserDefaults = Settings.drafting;
  ClampDraftingUserSettings(ProcessSettings().DraftingUserDefaults);
  DraftingUserSettingsChanged = [this] { StoreDraftingPrefs(); };

  if (Settings.debugLog) {
    if (Ask(mkQuestion, "Debug Logging",
            "Debug logging is enabled. Keep it on?\n(Logging slows performance and fills disk space)",
            mbYesNo) == mrYes) {
      DebugLogEnabled = true;
      DebugLog("App", "Debug logging enabled from settings.json");
    } else {
      DebugLogEnabled = false;
      Settings.debugLog = false;
      try {
        SaveSettings(Settings);
      } catch (const std::exception&) {
      }
    }
  }

  SplashStep("Loading system variables...", 20);
  SystemVariables = std::make_unique<TCADSystemVars>();
  const TSettingsLoadReport varsReport = SystemVariables->LoadFromFile(SystemVarsFilePath());
  DrawingCounter = 0;

  SplashStep("Building interface...", 40);
  BuildMainWindowLayout();
  // What was wrong with the per-user files (they were kept aside).
  if (!report.Message.empty()) CommandLineMessage(report.Message, 0x0060C0);
  if (!varsReport.Message.empty()) CommandLineMessage(varsReport.Message, 0x0060C0);

  SplashStep("Building menus...", 55);
  BuildMainMenu();
  RebuildRecentFilesMenu();
  // A theme name the service does not know falls back to the default one.
  if (TVLThemeService::FindTheme(Settings.themeName) == nullptr) Settings.themeName = "Zorvek Gray";
  ApplyTheme(Settings.themeName);

  SplashStep("Loading resources...", 80);
  {
    std::vector<std::string> folders;
    for (int i = 0; i < Settings.supportPathCount && i < MaxSupportPaths; ++i)
      if (!Settings.supportPaths[static_cast<std::size_t>(i)].empty())
        folders.push_back(Settings.supportPaths[static_cast<std::size_t>(i)]);
    if (ResourceManager != nullptr) {
      if (!folders.empty()) ResourceManager->Scanner->Paths = folders;
      ResourceManager->Initialize(ProgramFolder());
      for (const TResourceProblem& p : ResourceManager->Problems)
        CommandLineMessage("Support file " + p.Path + ": " + p.Message, 0x808080);
    }
    if (SHXFontCache != nullptr)
      for (const std::string& f : folders) SHXFontCache->RegisterName(f);
  }

  SplashStep("Creating drawing...", 90);
  if (Trim(Settings.templatesDefault).empty()) {
    const std::string found = DefaultTemplateFile("", BuiltInTemplatesFolder(), UserTemplatesFolderPath());
    if (!found.empty()) Settings.templatesDefault = found;
  }
  NewFromDefaultTemplate();

  StartMaximized = Settings.windowMaximized;
  // The window is complete: the MCP server may start.
  McpStartAllowed = true;
  Guarded("MCP start", [this] { StartMcpIfEnabled(); });
  SplashStep("Ready", 100);
}

QRect velmo::FitWindowToScreen(const QRect& Bounds, const QRect& Screen) {
  if (Screen.width() < 1 || Screen.height() < 1) return Bounds;
  const int width = std::clamp(Bounds.width(), 1, Screen.width());
  const int height = std::clamp(Bounds.height(), 1, Screen.height());
  const int left = std::clamp(Bounds.left(), Screen.left(), Screen.left() + Screen.width() - width);
  const int top = std::clamp(Bounds.top(), Screen.top(), Screen.top() + Screen.height() - height);
  return QRect(left, top, width, height);
}

void TMainForm::AfterConstruction() {
  // The window's bounds and panel sizes from the settings, within the
  // screen the window opens on (without a window manager nothing else keeps
  // it there).
  QRect bounds(Settings.windowLeft, Settings.windowTop, Settings.windowWidth, Settings.windowHeight);
  QScreen* screen = QGuiApplication::screenAt(bounds.center());
  if (screen == nullptr) screen = QGuiApplication::primaryScreen();
  if (screen != nullptr) bounds = FitWindowToScreen(bounds, screen->availableGeometry());
  setGeometry(bounds);
  if (BottomSplitter_ != nullptr) {
    const int total = std::max(Settings.windowHeight, Settings.layoutCommandHeight + 100);
    BottomSplitter_->setSizes({total - Settings.layoutCommandHeight, Settings.layoutCommandHeight});
  }
}

void TMainForm::StoreDraftingPrefs() {
  Settings.drafting = ProcessSettings().DraftingUserDefaults;
  try {
    SaveSettings(Settings);
  } catch (const std::exception& e) {
    DebugLog("App", std::string("settings not saved: ") + e.what());
  }
}

void TMainForm::SplashStep(const std::string& Text, int Percent) {
  if (SplashForm != nullptr) SplashForm->SetProgress(Text, Percent);
  DebugLog("Startup", Text);
}

void TMainForm::BuildMainWindowLayout() {
  BuildStatusBar();
  auto* central = new QWidget(this);
  auto* layout = new QVBoxLayout(central);
  layout->setContentsMargins(0, 0, 0, 0);
  BottomSplitter_ = new QSplitter(Qt::Vertical, central);
  BottomSplitter_->setHandleWidth(4);
  BottomSplitter_->setChildrenCollapsible(false);
  // The drawing pages under the themed tab strip, which replaces their own tab row.
  auto* pages = new QWidget(BottomSplitter_);
  auto* pagesLayout = new QVBoxLayout(pages);
  pagesLayout->setContentsMargins(0, 0, 0, 0);
  pagesLayout->setSpacing(0);
  TabStrip_ = new TVLTabStrip(pages);
  TabStrip_->setObjectName("DrawingTabStrip");
  Tabs_ = new QTabWidget(pages);
  Tabs_->setObjectName("DrawingTabs");
  Tabs_->setTabsClosable(true);
  Tabs_->setDocumentMode(true);
  Tabs_->setMovable(false);
  connect(Tabs_, &QTabWidget::currentChanged, this, [this](int) {
    if (!ClosingTab_) Guarded("Tab change", [this] { DrawingTabChanged(); });
  });
  connect(Tabs_, &QTabWidget::tabCloseRequested, this,
          [this](int Index) { Guarded("Close", [this, Index] { DrawingTabCloseClicked(Index); }); });
  CommandLine_ = new TCADCommandLineWidget(BottomSplitter_);
  CommandLine_->setObjectName("CommandLine");
  CommandLine_->FontName = "Courier New";
  CommandLine_->FontSize = 9;
  CommandLine_->setMinimumHeight(60);
  Tabs_->tabBar()->hide();
  TabStrip_->SetPageControl(Tabs_);
  pagesLayout->addWidget(TabStrip_);
  pagesLayout->addWidget(Tabs_);
  BottomSplitter_->addWidget(pages);
  BottomSplitter_->addWidget(CommandLine_);
  BottomSplitter_->setStretchFactor(0, 1);
  BottomSplitter_->setStretchFactor(1, 0);
  layout->addWidget(BottomSplitter_);
  // The status bar is the lowest control of the window, below the command line.
  StatusBar_->setParent(central);
  StatusBar_->AlignBottom = false;
  layout->addWidget(StatusBar_);
  setCentralWidget(central);
}

void TMainForm::BuildStatusBar() {
  StatusBar_ = new TVLStatusBar(this);
  StatusBar_->setObjectName("StatusBar");
  for (int i = 0; i < kPanelCount; ++i) {
    TVLStatusPanel& panel = StatusBar_->Panels().Add();
    panel.SetWidth(kPanelWidths[i]);
    panel.SetText(kPanelTexts[i]);
  }
  StatusBar_->OnDrawPanel = [this](TVLStatusBar& Bar, TVLStatusPanel& Panel, const QRect& Rect) {
    if (&Panel != &Bar.Panels()[0] || !ProgressActive_) return;
    QPainter p(&Bar);
    PaintProgressPanel(p, Rect, Bar.font(), QString::fromStdString(ProgressMessage_), ProgressPercent_,
                       ProgressMax_ >= 1);
  };
}

// ===========================================================================
// Showing, relayout
// ===========================================================================

void TMainForm::showEvent(QShowEvent* Event) {
  QMainWindow::showEvent(Event);
  HandleShow();
}

void TMainForm::HandleShow() {
  if (FirstShowPending) {
    const bool maximize = StartMaximized;
    Post([this, maximize] { Guarded("First show", [this, maximize] { FirstShowDeferred(maximize); }); });
  }
}

void TMainForm::FirstShowDeferred(bool Maximize) {
  if (!FirstShowPending) return;
  if (windowState() == Qt::WindowNoState) {
    resize(width() + 1, height());
    resize(width() - 1, height());
  }
  if (Maximize && !isMaximized()) showMaximized();
  ScheduleRelayout();
  FirstShowPending = false;
  if (CommandLine_ != nullptr && CommandLine_->InputEdit() != nullptr) CommandLine_->InputEdit()->setFocus();
  OpenCommandLineFile();
}

void TMainForm::ScheduleRelayout() {
  if (RelayoutPending) return;
  RelayoutPending = true;
  Post([this] { RelayoutDeferred(0); });
}

void TMainForm::RelayoutDeferred(int Pass) {
  // The work runs two turns of the message loop after the request, when the
  // layout has settled.
  if (Pass == 0) {
    Post([this] { RelayoutDeferred(1); });
    return;
  }
  RelayoutPending = false;
  RefreshAllDrawingTabs();
  update();
}

void TMainForm::RefreshAllDrawingTabs() {
  for (int i = 0; i < DrawingCount(); ++i)
    if (TDrawingFrame* f = DrawingFrame(i)) f->View()->update();
}

void TMainForm::resizeEvent(QResizeEvent* Event) {
  QMainWindow::resizeEvent(Event);
  HandleResize();
}

void TMainForm::HandleResize() {
  if (!FirstShowPending) ScheduleRelayout();
}

void TMainForm::changeEvent(QEvent* Event) {
  QMainWindow::changeEvent(Event);
  if (Event->type() == QEvent::WindowStateChange) HandleWindowStateChange();
}

void TMainForm::HandleWindowStateChange() { ScheduleRelayout(); }

void TMainForm::OpenCommandLineFile() {
  if (CommandLineFileOpened || CommandLineFile.empty()) return;
  CommandLineFileOpened = true;
  // A name that is no drawing file is said, not ignored.
  std::error_code ec;
  if (std::filesystem::is_directory(CommandLineFile, ec)) {
    CommandLineMessage(CommandLineFile + " is a folder, not a drawing file.", 255);
    return;
  }
  if (!FileExists(CommandLineFile)) {
    CommandLineMessage("Cannot find the specified drawing file: " + CommandLineFile, 255);
    return;
  }
  // The drawing made at start from the default template, still untouched,
  // gives way to the file the program was started with.
  TDrawingFrame* first = DrawingCount() == 1 ? DrawingFrame(0) : nullptr;
  const bool firstUntouched = first != nullptr && !first->Modified && first->FileName.empty() &&
                              first->ImportSource.empty() && first->GetCanvas()->Objects().Count() == 0;
  ShowProgress("Opening: " + ExtractFileName(CommandLineFile), 0);
  bool failed = false;
  TDrawingFrame* opened = nullptr;
  try {
    opened = CreateDrawing(CommandLineFile, false, &failed);
  } catch (...) {
    HideProgress();
    throw;
  }
  HideProgress();
  if (failed) return;
  AddToRecentFiles(CommandLineFile);
  if (firstUntouched && opened != nullptr && opened != first && Tabs_->indexOf(first) >= 0)
    FreeDrawingTab(Tabs_->indexOf(first));
}

// ===========================================================================
// Close check and shutdown
// ===========================================================================

void TMainForm::FormCloseQuery(bool& CanClose) {
  CanClose = true;
  for (int i = 0; i < DrawingCount(); ++i) {
    TDrawingFrame* frame = DrawingFrame(i);
    if (frame == nullptr || !frame->Modified) continue;
    Tabs_->setCurrentIndex(i);
    if (!ConfirmSaveChanges(frame)) {
      CanClose = false;
      return;
    }
  }
}

void TMainForm::closeEvent(QCloseEvent* Event) {
  bool canClose = false;
  Guarded("Close", [this, &canClose] { FormCloseQuery(canClose); });
  if (canClose)
    Event->accept();
  else
    Event->ignore();
}

TMainForm::~TMainForm() { FormDestroy(); }

void TMainForm::FormDestroy() {
  velmo::OsnapMenuHook = nullptr;
  OsnapTargetCanvas = nullptr;
  Destroying_ = true;
  // The MCP host stops first (waiting a while for calls in flight), while
  // every drawing still exists.
  McpHost.reset();
  qApp->removeEventFilter(this);
  DraftingUserSettingsChanged = nullptr;
  try {
    const QRect bounds = isMaximized() ? normalGeometry() : geometry();
    Settings.windowMaximized = isMaximized();
    Settings.windowLeft = bounds.left();
    Settings.windowTop = bounds.top();
    Settings.windowWidth = bounds.width();
    Settings.windowHeight = bounds.height();
    if (TCADCanvas* canvas = ActiveCanvas()) CopyCanvasSettingsBack(canvas);
    if (BottomSplitter_ != nullptr && BottomSplitter_->sizes().size() == 2)
      Settings.layoutCommandHeight = BottomSplitter_->sizes().at(1);
    Settings.drafting = ProcessSettings().DraftingUserDefaults;
    SaveSettings(Settings);
  } catch (const std::exception& e) {
    DebugLog("App", std::string("settings not saved at shutdown: ") + e.what());
  }
  if (SystemVariables) {
    try {
      SystemVariables->SaveToFile(SystemVarsFilePath());
    } catch (const std::exception& e) {
      DebugLog("App", std::string("system variables not saved at shutdown: ") + e.what());
    }
  }
  // Every drawing lets go of the main window, then its tab goes.
  for (int i = 0; i < DrawingCount(); ++i)
    if (TDrawingFrame* f = DrawingFrame(i)) DetachDrawing(f);
  if (SystemVariables) SystemVariables->AttachCanvas(nullptr);
  if (CurrentSystemVars == SystemVariables.get()) CurrentSystemVars = nullptr;
  ClosingTab_ = true;
  while (Tabs_ != nullptr && Tabs_->count() > 0) {
    QWidget* page = Tabs_->widget(0);
    Tabs_->removeTab(0);
    delete page;
  }
  SystemVariables.reset();
  // Command-line wiring whose freeing waited for its command to return is
  // freed now (its drawings are gone and no command runs any more).
  QCoreApplication::sendPostedEvents(&FreeQueue_, QEvent::MetaCall);
  if (MainForm == this) MainForm = nullptr;
}

// ===========================================================================
// Keys
// ===========================================================================

bool TMainForm::eventFilter(QObject* Watched, QEvent* Event) {
  if (Event->type() == QEvent::MouseMove && !Destroying_) {
    if (auto* view = qobject_cast<TCADCanvasWidget*>(Watched); view != nullptr && view->window() == this) {
      const QPointF pos = static_cast<QMouseEvent*>(Event)->position();
      Guarded("Mouse move",
              [&] { CanvasMouseMoved(view->Canvas(), static_cast<int>(pos.x()), static_cast<int>(pos.y())); });
    }
    return QMainWindow::eventFilter(Watched, Event);
  }
  if (Event->type() != QEvent::KeyPress || Destroying_) return QMainWindow::eventFilter(Watched, Event);
  auto* widget = qobject_cast<QWidget*>(Watched);
  if (widget == nullptr || widget->window() != this) return QMainWindow::eventFilter(Watched, Event);
  auto* key = static_cast<QKeyEvent*>(Event);
  QWidget* focus = QApplication::focusWidget();
  if (focus == nullptr) focus = widget;
  // The drafting keys the drawing view has no handling of its own for.
  const bool viewFocused = qobject_cast<TCADCanvasWidget*>(focus) != nullptr;
  if (!IsEditControl(focus)) {
    TCADCanvas* canvas = ActiveCanvas();
    const int k = key->key();
    const bool editingText = canvas != nullptr && (canvas->IsEditingMText() || canvas->IsEditingTableCell());
    const bool windowKey = k == Qt::Key_F3 || k == Qt::Key_F4 || k == Qt::Key_F11 || k == Qt::Key_F12 ||
                           k == Qt::Key_P || (!viewFocused && k >= Qt::Key_F7 && k <= Qt::Key_F10);
    if (windowKey && !editingText) {
      bool taken = false;
      Guarded("Key", [&] { taken = HandleDraftingKey(k, key->modifiers()); });
      if (taken) return true;
    }
  }
  // The drawing view and the edit controls handle their own keys.
  if (IsEditControl(focus) || viewFocused) return QMainWindow::eventFilter(Watched, Event);
  bool consumed = false;
  Guarded("Key", [&] {
    if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier) {
      if (IsInside(focus, CommandLine_)) return;
      TCADCanvas* canvas = ActiveCanvas();
      if (canvas != nullptr && canvas->CommandLineHelper != nullptr && canvas->CommandLineHelper->Registry &&
          canvas->CommandLineHelper->Registry->IsCommandActive()) {
        canvas->CommandLineHelper->Registry->Cancel(nullptr);
        consumed = true;
      }
      return;
    }
    if (key->key() == Qt::Key_F2) {
      if (CommandLine_ != nullptr) CommandLine_->ShowHistoryWindow();
      consumed = true;
      return;
    }
    if ((key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) != 0) return;
    const QString text = key->text();
    if (text.size() == 1 && text.at(0).unicode() >= 32 && text.at(0).unicode() <= 126 && CommandLine_ != nullptr) {
      CommandLine_->TypeCharacter(static_cast<char>(text.at(0).unicode()));
      consumed = true;
    }
  });
  return consumed || QMainWindow::eventFilter(Watched, Event);
}

// ===========================================================================
// Status bar and progress
// ===========================================================================

void TMainForm::SetStatusText(int Index, const std::string& Text) {
  if (StatusBar_ == nullptr || Index < 0 || Index >= StatusBar_->Panels().Count()) return;
  StatusBar_->Panels()[Index].SetText(Text);
}

std::string TMainForm::StatusText(int Index) const {
  if (StatusBar_ == nullptr || Index < 0 || Index >= StatusBar_->Panels().Count()) return {};
  return StatusBar_->Panels()[Index].Text();
}

void TMainForm::ScheduleStatusBarUpdate() {
  if (StatusBarUpdatePending_) return;
  StatusBarUpdatePending_ = true;
  Post([this] {
    // Cleared first: an update that an update causes is queued again.
    StatusBarUpdatePending_ = false;
    UpdateStatusBar();
  });
}

void TMainForm::UpdateStatusBar() {
  ++StatusBarUpdates_;
  if (StatusBar_ == nullptr) return;
  TCADCanvas* canvas = ActiveCanvas();
  if (canvas == nullptr) {
    if (!ProgressActive_) SetStatusText(0, "X: ---  Y: ---");
    SetStatusText(1, "No drawing open");
    for (int i = 2; i <= 15; ++i)
      if (i != 12) SetStatusText(i, "");
    return;
  }
  static const char* const kToolNames[] = {"Select",   "Point", "Line",  "Arc",    "Circle", "Ellipse", "Rectangle",
                                           "Polyline", "",      "",      "Spline", "Text",   "MText",   "Hatch",
                                           "3D Face",  "Solid", "Arrow", "XLine",  "TSLine", "Civil Pt"};
  const int selected = canvas->GetSelection().Count();
  SetStatusText(1, selected >= 1 ? Format("%d object(s) selected", {selected}) : std::string("No selection"));
  SetStatusText(2, Format("%d objects", {canvas->Objects().Count()}));
  // A running command is the mode: the canvas's tool is then only the kind
  // of its preview (ARC and CIRCLE preview through a polyline band, ERASE
  // has none), which would name the wrong mode.
  const TCADCommandRegistry* registry =
      canvas->CommandLineHelper != nullptr ? canvas->CommandLineHelper->Registry.get() : nullptr;
  if (registry != nullptr && registry->IsCommandActive() && !registry->LastName.empty()) {
    std::string name = registry->LastName;
    if (name[0] == '.') name.erase(0, 1);
    SetStatusText(3, name);
  } else {
    const int tool = static_cast<int>(canvas->CurrentTool);
    SetStatusText(3, tool >= 0 && tool < 20 ? kToolNames[tool] : "");
  }
  static const char* const kStates[] = {"Ready",     "Drawing...", "Adding points...", "Selecting...",
                                        "Moving...", "Panning...", "Zooming..."};
  const int state = static_cast<int>(canvas->State);
  SetStatusText(4, state >= 1 && state <= 6 ? kStates[state] : kStates[0]);
  SetStatusText(6, canvas->OrthoMode ? "ORTHO" : canvas->IsPolarOn() ? "POLAR" : "");
  SetStatusText(7, canvas->GridVisible ? "GRID" : "");
  SetStatusText(8, canvas->SnapMode ? "SNAP" : "");
  SetStatusText(10, canvas->F3DMode ? "Wireframe (3D)" : "Wireframe (2D)");
  CanvasViewportChanged();
}

void TMainForm::CanvasViewportChanged() {
  TCADCanvas* canvas = ActiveCanvas();
  if (canvas == nullptr) return;
  const TViewportParams& v = canvas->OwnView();
  const double w = v.MaxX - v.MinX;
  if (w > 0) {
    TBoundingBox box;
    double e = w;
    if (canvas->GetDrawingExtents(box)) {
      e = box.MaxX - box.MinX;
      if (e < 0.001) e = w;
    }
    SetStatusText(5, "Zoom: " + FormatFixed(e / w * 100.0, 0) + "%");
  } else {
    SetStatusText(5, "Zoom: 100%");
  }
  // A zoom or pan moves the drawing under a still pointer: the coordinates
  // follow.
  if (MouseCanvas_ == canvas) CanvasMouseMoved(canvas, MouseX_, MouseY_);
}

void TMainForm::CanvasMouseMoved(TCADCanvas* Canvas, int X, int Y) {
  if (Canvas == nullptr) return;
  MouseCanvas_ = Canvas;
  MouseX_ = X;
  MouseY_ = Y;
  if (ProgressActive_) return;
  const TPoint3D p = Canvas->ScreenToWorld(TPoint{X, Y});
  std::string x, y;
  Canvas->FormatLength(x, p.X);
  Canvas->FormatLength(y, p.Y);
  SetStatusText(0, "X: " + x + "  Y: " + y);
  UpdateHoverText(Canvas, p, X, Y);
}

void TMainForm::ShowProgress(const std::string& Message, std::int64_t Max) {
  DebugLogFmt("Progress", "ShowProgress msg=%s max=%d", Message, Max);
  ProgressMessage_ = Message;
  ProgressMax_ = Max;
  ProgressPercent_ = 0;
  ProgressActive_ = true;
  if (StatusBar_ == nullptr) return;
  TVLStatusPanel& panel = StatusBar_->Panels()[0];
  panel.SetWidth(std::max(480, kPanelWidths[0]));
  panel.SetStyle(TStatusPanelStyle::psOwnerDraw);
  StatusBar_->update();
  StatusBar_->repaint();
}

void TMainForm::UpdateProgress(std::int64_t Position) {
  if (ProgressMax_ < 1) return;
  const int percent = ProgressPercent(Position < 0 ? 0 : static_cast<std::uint64_t>(Position),
                                      static_cast<std::uint64_t>(ProgressMax_));
  if (percent == ProgressPercent_) return;
  ProgressPercent_ = percent;
  if (StatusBar_ == nullptr) return;
  StatusBar_->repaint();
}

void TMainForm::HideProgress() {
  if (!ProgressActive_) return;
  ProgressActive_ = false;
  ProgressPercent_ = 0;
  if (StatusBar_ == nullptr) return;
  TVLStatusPanel& panel = StatusBar_->Panels()[0];
  panel.SetStyle(TStatusPanelStyle::psText);
  panel.SetWidth(kPanelWidths[0]);
  StatusBar_->repaint();
}

// ===========================================================================
// Small services
// ===========================================================================

void TMainForm::Post(std::function<void()> Call) { QTimer::singleShot(0, this, std::move(Call)); }

void TMainForm::PostFree(std::function<void()> Call) {
  QMetaObject::invokeMethod(&FreeQueue_, std::move(Call), Qt::QueuedConnection);
}

void TMainForm::Guarded(const char* Where, const std::function<void()>& Action) {
  try {
    Action();
  } catch (const std::exception& e) {
    const std::string text = std::string(Where) + " failed: " + e.what();
    DebugLog("App", text);
    CommandLineMessage(text, 255);
  } catch (...) {
    const std::string text = std::string(Where) + " failed.";
    DebugLog("App", text);
    CommandLineMessage(text, 255);
  }
}

void TMainForm::CommandLineMessage(const std::string& Text, std::uint32_t Colour) {
  if (CommandLine_ != nullptr) CommandLine_->AddMessage(Text, static_cast<TColor>(Colour));
}

TMsgResult TMainForm::Ask(TMsgKind Kind, const std::string& Caption, const std::string& Text, TMsgButtons Buttons) {
  TMessageRequest request{Kind, Caption, Text, Buttons};
  if (AskUser) return AskUser(request);
  QMessageBox box(this);
  box.setWindowTitle(QString::fromStdString(Caption));
  box.setText(QString::fromStdString(Text));
  switch (Kind) {
    case mkError:
      box.setIcon(QMessageBox::Critical);
      break;
    case mkWarning:
      box.setIcon(QMessageBox::Warning);
      break;
    case mkQuestion:
      box.setIcon(QMessageBox::Question);
      break;
    case mkInformation:
      box.setIcon(QMessageBox::NoIcon);
      break;
  }
  switch (Buttons) {
    case mbOK:
      box.setStandardButtons(QMessageBox::Ok);
      break;
    case mbYesNo:
      box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
      break;
    case mbYesNoCancel:
      box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
      break;
  }
  switch (box.exec()) {
    case QMessageBox::Yes:
      return mrYes;
    case QMessageBox::No:
      return mrNo;
    case QMessageBox::Ok:
      return mrOK;
    default:
      return Buttons == mbYesNo ? mrNo : mrCancel;
  }
}

bool TMainForm::ChooseFile(TFileDialogRequest& Request) {
  if (PickFile) return PickFile(Request);
  // "Description|patterns|..." into Qt's "Description (patterns)" list.
  QStringList filters;
  const QStringList parts = QString::fromStdString(Request.Filter).split('|');
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    const QString name = parts[i];
    QString patterns = parts[i + 1];
    patterns.replace(';', ' ');
    filters << (name.contains("(*") ? name.left(name.indexOf("(*")).trimmed() + " (" + patterns + ")"
                                    : name + " (" + patterns + ")");
  }
  QFileDialog dialog(this, QString::fromStdString(Request.Title));
  dialog.setNameFilters(filters);
  if (Request.FilterIndex >= 1 && Request.FilterIndex <= filters.size())
    dialog.selectNameFilter(filters[Request.FilterIndex - 1]);
  dialog.setAcceptMode(Request.Save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setFileMode(Request.Save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  if (Request.Save && !Request.ConfirmOverwrite) dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
  if (!Request.DefaultExt.empty()) dialog.setDefaultSuffix(QString::fromStdString(Request.DefaultExt));
  if (!Request.InitialName.empty()) {
    const std::string folder = ExtractFilePath(Request.InitialName);
    if (!folder.empty()) dialog.setDirectory(QString::fromStdString(folder));
    dialog.selectFile(QString::fromStdString(ExtractFileName(Request.InitialName)));
  }
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
  Request.FileName = dialog.selectedFiles().first().toStdString();
  Request.FilterIndex = static_cast<int>(filters.indexOf(dialog.selectedNameFilter())) + 1;
  return true;
}

std::string TMainForm::UserTemplatesFolderPath() const { return UserTemplatesFolder(Settings); }
