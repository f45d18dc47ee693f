// TMainForm: the program's one main window.
//
// It holds one tab per open drawing, the shared command line under them and
// the status bar; it creates, opens, saves and closes drawings, keeps the
// user settings and the system variables from start-up to shutdown, answers
// the host handlers and named host actions through which the commands reach
// it, and asks before modified drawings are closed.
//
// Implementation files: MainWindow.cpp (life cycle, layout, status bar,
// keys), MainWindowMenus.cpp (menu bar), MainWindowDrawings.cpp (drawing
// tabs, creation, activation, closing) and MainWindowFiles.cpp (new, open,
// save, save as, recent files, named host actions).
//
// What the start-up of the full program also builds and this window does
// not have yet: the ribbon and its icon lists, workspaces, the civil,
// point-cloud and drone menus, the civil toolspace, the properties palette,
// the script dock, scripting and plug-ins, the MCP server, the update
// check, themes, the DWG exchange hooks and the culvert editor.
//
// No exception leaves a Qt handler here: each handler catches, reports on
// the command line or in a message box, and keeps the drawings.
#pragma once

#include <QIcon>
#include <QKeySequence>
#include <QMainWindow>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/Geometry.h"
#include "core/UserSettings.h"

class QLabel;
class QPixmap;
class QMenu;
class QAction;
class QSplitter;
class QTabWidget;
class TCADCanvas;
class TCADCommandLineWidget;
class TCADSystemVars;
class TDrawingFrame;
class TMcpServerHost;
class TQtGuiDispatcher;
class TVLStatusBar;
class TVLStatusPanel;
class TVLTabStrip;

namespace velmo {

// A message box the main window asks: errors with OK, questions with
// Yes/No or Yes/No/Cancel.
enum TMsgKind { mkError, mkWarning, mkQuestion, mkInformation };
enum TMsgButtons { mbOK, mbYesNo, mbYesNoCancel };
enum TMsgResult { mrOK, mrYes, mrNo, mrCancel };

struct TMessageRequest {
  TMsgKind Kind = mkInformation;
  std::string Caption;
  std::string Text;
  TMsgButtons Buttons = mbOK;
};

// A file dialog: Filter in the "Description|patterns|..." form; FilterIndex
// 1-based in and out; FileName the chosen file.
struct TFileDialogRequest {
  bool Save = false;
  std::string Title;
  std::string Filter;
  std::string DefaultExt;  // without the dot
  std::string InitialName;
  int FilterIndex = 1;
  std::string FileName;
  // A save dialog asks before it names an existing file. Off where the
  // caller changes the name afterwards (a filter that forces its
  // extension) and asks about the name it writes itself.
  bool ConfirmOverwrite = true;
};

// Bounds (left, top, width, height) moved and shrunk to lie within Screen,
// the available area of the screen the window opens on: a window larger
// than the screen takes its size, one that hangs over an edge comes back.
QRect FitWindowToScreen(const QRect& Bounds, const QRect& Screen);

}  // namespace velmo

class TMainForm : public QMainWindow {
  Q_OBJECT

 public:
  // FormCreate, then AfterConstruction.
  explicit TMainForm(QWidget* Parent = nullptr);
  // FormDestroy.
  ~TMainForm() override;

  // --- Life cycle ----------------------------------------------------------------------------
  // The start-up sequence (the splash, when it exists, reports the steps).
  void FormCreate();
  // Right after creation: the window bounds and panel sizes from Settings.
  void AfterConstruction();
  // The shutdown: settings and system variables saved, drawings detached.
  void FormDestroy();
  // The drafting preferences in force into Settings, which are saved; the
  // hook run whenever those preferences change.
  void StoreDraftingPrefs();

  // --- Fields -----------------------------------------------------------------------------
  TVelmoSettings Settings;
  std::unique_ptr<TCADSystemVars> SystemVariables;
  bool CommandLineFileOpened = false;
  bool RelayoutPending = false;
  bool FirstShowPending = true;
  bool StartMaximized = false;
  std::int32_t DrawingCounter = 0;  // numbers new drawings; never decremented
  std::string PendingSaveAsName;    // one-shot target of the next Save As
  std::string PendingOpenFile;      // the file of a queued open or new drawing
  // The first command-line argument: a drawing to open after the first show.
  std::string CommandLineFile;

  // Replaceable in tests: the message boxes and file dialogs of the window.
  std::function<velmo::TMsgResult(const velmo::TMessageRequest&)> AskUser;
  std::function<bool(velmo::TFileDialogRequest&)> PickFile;

  // --- Drawings ------------------------------------------------------------------------------
  // Makes a drawing tab: empty (FileName ""), from a template (IsTemplate)
  // or opened from a file. Load failures are reported and the tab stays
  // open; Failed (when given) tells whether loading failed.
  TDrawingFrame* CreateDrawing(const std::string& FileName, bool IsTemplate, bool* Failed = nullptr);
  TDrawingFrame* ActiveDrawingFrame() const;
  TCADCanvas* ActiveCanvas() const;
  TCADCommandLineWidget* CommandLine() const { return CommandLine_; }
  QTabWidget* DrawingTabs() const { return Tabs_; }
  int DrawingCount() const;
  TDrawingFrame* DrawingFrame(int Index) const;
  void ActivateDrawing(TDrawingFrame* Frame);
  void UpdateTabCaption(int Index);
  void RunCommandInActiveDrawing(const std::string& Name);
  static void ApplyNewCanvasDefaults(TCADCanvas* Canvas);

  // --- Files ---------------------------------------------------------------------------------
  void NewClick();
  void QNewClick();
  // The host's QNEW handler: a new drawing from the default template.
  void QNewHandler();
  void NewWithTemplatePicker();
  TDrawingFrame* NewFromDefaultTemplate();
  void OpenClick();
  void OpenRecentClick(int Index);
  void SaveDrawing();
  void SaveDrawingAs();
  void AddToRecentFiles(const std::string& FileName);
  void RebuildRecentFilesMenu();
  // True: go on (close or discard); False: the user cancelled, or saving
  // failed (reported).
  bool ConfirmSaveChanges(TDrawingFrame* Frame);
  // The user's templates folder.
  std::string UserTemplatesFolderPath() const;

  // --- Closing -------------------------------------------------------------------------------
  void CloseDrawingClick();
  void CloseAllClick();
  void CloseAllOthersClick();
  // The close check: CanClose is true when every modified drawing was saved
  // or discarded; it stops at the first drawing whose question is cancelled
  // or whose save fails.
  void FormCloseQuery(bool& CanClose);

  // --- Commands' host ------------------------------------------------------------------------
  void WireCommandHost(TCADCanvas* Canvas);
  bool HostAction(const std::string& Name);
  void RequestCloseDrawing();
  void RequestQuit();

  // --- Status bar and progress ------------------------------------------------------------------
  // Opening and saving show their message without a percentage: the native
  // reader and writer report their progress to a hook that is not wired to
  // the status bar yet.
  void UpdateStatusBar();
  // UpdateStatusBar once, when the event loop comes round: the handlers of
  // per-entity canvas events call this, so that a batch of many additions
  // or removals refreshes the readouts once at its end.
  void ScheduleStatusBarUpdate();
  // How often UpdateStatusBar has run (for tests of the coalescing).
  int StatusBarUpdateCount() const { return StatusBarUpdates_; }
  // The drawing's own name: its file's name, the imported file's name, or
  // "Drawing<n>" by its tab position.
  std::string DrawingName(TDrawingFrame* Frame) const;
  // Counts are 64-bit: a point cloud or a huge file has more than 2^31 items or bytes.
  void ShowProgress(const std::string& Message, std::int64_t Max);
  void UpdateProgress(std::int64_t Position);
  void HideProgress();
  // The text of status panel Index (0..16).
  std::string StatusText(int Index) const;
  bool ProgressActive() const { return ProgressActive_; }
  TVLStatusBar* StatusBarControl() const { return StatusBar_; }
  // Makes Name the current theme and recolours the window from it.
  void ApplyTheme(const std::string& Name);
  // File > Theme's items (for tests).
  QMenu* ThemeMenu() const { return ThemeMenu_; }
  TVLTabStrip* DrawingTabStrip() const { return TabStrip_; }
  int ProgressPercentShown() const { return ProgressPercent_; }

  // --- Object-snap override menu and drafting keys (MainWindowOsnap.cpp) -------------------------
  // The canvas's object-snap menu (velmo::OsnapMenuHook): built on first
  // use, remembers the canvas, pops up at the screen point.
  void ShowOsnapMenu(TCADCanvas* Canvas, const TPoint& ScreenPos);
  void BuildOsnapMenu();
  QAction* AddOsnapItem(QMenu* Parent, const QString& Caption, int Tag, bool WithIcon, bool Enabled);
  void AddOsnapSeparator(QMenu* Parent);
  int MakeOsnapIcon(int Tag);
  void PaintOsnapIcon(QPixmap& Bitmap, int Tag);
  // The item's action on OsnapTargetCanvas: one-shot overrides (tags
  // 100..200), special snaps (300..309), 3-D overrides (400..499), the
  // drafting settings (500).
  void OsnapItemClick(int Tag);
  // The drafting-aid keys of the window (F3, F4, F7 to F12, Ctrl+Shift+P)
  // on the active drawing; true when the key was taken.
  bool HandleDraftingKey(int QtKey, Qt::KeyboardModifiers Modifiers);
  QMenu* OsnapMenu = nullptr;
  std::vector<QIcon> OsnapImages;
  TCADCanvas* OsnapTargetCanvas = nullptr;

  // --- MCP server (MainWindowMcp.cpp) --------------------------------------------------------
  // The running host (nullptr when off), the last start failure, and the
  // switch set at the end of start-up before which nothing starts a server.
  std::unique_ptr<TMcpServerHost> McpHost;
  std::string McpError;
  bool McpStartAllowed = false;
  // Brings the server in line with the "mcp" settings: keeps a running host
  // whose port, token and allow-scripts flag are unchanged, otherwise stops
  // it and starts a new one when enabled with a token.
  void StartMcpIfEnabled();
  // Status panel 12: "AI: off", "AI: error", "AI: listening", "AI: connected".
  void UpdateMcpStatus();
  void McpStatusChanged(TMcpServerHost* Host);
  // "[MCP] " + Text in grey on the active drawing's command line.
  void McpLog(const std::string& Text);
  // The active drawing's canvas and file name; nullptr without drawings.
  TCADCanvas* McpActiveContext(std::string& FileName);
  // The canvas belongs to an open drawing tab.
  bool IsOpenCanvas(TCADCanvas* Canvas) const;

  // --- First show and relayout -------------------------------------------------------------------
  void OpenCommandLineFile();
  // Every show: the first one queues the deferred first-show work.
  void HandleShow();
  // A relayout after a resize once the window has been shown.
  void HandleResize();
  // A relayout after every window-state change.
  void HandleWindowStateChange();
  // Unless one is pending, queues RelayoutDeferred(0).
  void ScheduleRelayout();
  // Pass 0 queues pass 1; pass 1 clears RelayoutPending and refreshes every
  // drawing tab and the window.
  void RelayoutDeferred(int Pass);
  // Every drawing tab's view is repainted.
  void RefreshAllDrawingTabs();

 protected:
  void closeEvent(QCloseEvent* Event) override;
  void showEvent(QShowEvent* Event) override;
  void resizeEvent(QResizeEvent* Event) override;
  void changeEvent(QEvent* Event) override;
  bool eventFilter(QObject* Watched, QEvent* Event) override;

 private:
  void BuildMainWindowLayout();
  void BuildStatusBar();
  void BuildMainMenu();
  // File > Theme: one item per theme of the theme service, in its order.
  void BuildThemeMenu(QMenu* Parent);
  // Switches to the theme at Index of the theme list, stores it in the
  // settings and saves them; an index out of range changes nothing.
  void ThemeItemClick(int Index);
  void AddCommandItem(QMenu* Menu, const QString& Caption, const std::string& Command,
                      const QKeySequence& Shortcut = QKeySequence());
  void FirstShowDeferred(bool Maximize);
  // The size of a drawing page (estimated before the window is shown).
  QSize PageSize() const;
  void SplashStep(const std::string& Text, int Percent);
  void SetStatusText(int Index, const std::string& Text);
  void CanvasModified(TCADCanvas* Sender);
  void CanvasStateChanged();
  void CanvasViewportChanged();
  void CanvasMouseMoved(TCADCanvas* Canvas, int X, int Y);
  // The hover tip for the cursor at drawing point P, screen position
  // (X, Y): the text the last entity (in list order) offers within five
  // pixels; repaints when it changes. The readouts and the tip drawn in a
  // view's overlay pass (its OnGLOverlay).
  void UpdateHoverText(TCADCanvas* Canvas, const TPoint3D& P, int X, int Y);
  void CanvasGLOverlay(TCADCanvas* Canvas);
  // The tracker switches (with a drawing open): each inverts its tracker;
  // switching one off drops its hits; the view repaints.
  void StationTrackerClick();
  void ElevationTrackerClick();
  void CloudElevationTrackerClick();
  void DetachDrawing(TDrawingFrame* Frame);
  void DrawingTabChanged();
  void DrawingTabCloseClicked(int Index);
  void FreeDrawingTab(int Index);
  void WireCanvasEvents(TDrawingFrame* Frame);
  void ApplySettingsToCanvas(TCADCanvas* Canvas) const;
  void CopyCanvasSettingsBack(TCADCanvas* Canvas);
  void OpenFileAsDrawing(const std::string& FileName);
  void NewFromPending();
  // Saves Frame's drawing under FileName; false (reported in an "Error" box
  // "Save failed: ...") when it fails.
  bool WriteDrawing(TDrawingFrame* Frame, const std::string& FileName, bool AsTemplate, const std::string& Description,
                    int Measurement);
  bool HostSaveAs(const std::string& Path);
  // True when FileName does not exist or the user agrees to replace it.
  bool ConfirmReplace(const std::string& FileName);
  velmo::TMsgResult Ask(velmo::TMsgKind Kind, const std::string& Caption, const std::string& Text,
                        velmo::TMsgButtons Buttons);
  bool ChooseFile(velmo::TFileDialogRequest& Request);
  void CommandLineMessage(const std::string& Text, std::uint32_t Colour);
  // Runs Action; an exception is reported as "<Where> failed: <message>".
  void Guarded(const char* Where, const std::function<void()>& Action);
  void Post(std::function<void()> Call);
  // Post for freeing command-line wiring that is still in use: these calls
  // also run when the window goes before the event loop reached them.
  void PostFree(std::function<void()> Call);

  TCADCommandLineWidget* CommandLine_ = nullptr;
  QTabWidget* Tabs_ = nullptr;
  QSplitter* BottomSplitter_ = nullptr;
  TVLStatusBar* StatusBar_ = nullptr;
  QMenu* ThemeMenu_ = nullptr;
  TVLTabStrip* TabStrip_ = nullptr;
  QMenu* RecentMenu_ = nullptr;
  bool ProgressActive_ = false;
  std::string ProgressMessage_;
  std::int64_t ProgressMax_ = 0;
  int ProgressPercent_ = 0;
  bool Destroying_ = false;
  QObject FreeQueue_;
  bool ClosingTab_ = false;
  bool ReadyNoteShown_ = false;
  bool NotesShown_ = false;
  bool StatusBarUpdatePending_ = false;
  int StatusBarUpdates_ = 0;
  // The last pointer position over a drawing view, for the coordinates
  // readout after a zoom or pan under a still pointer.
  TCADCanvas* MouseCanvas_ = nullptr;
  int MouseX_ = 0;
  int MouseY_ = 0;
  std::shared_ptr<TQtGuiDispatcher> McpDispatcher_;
  // The hover tip's text (empty: none) and the cursor position it is for.
  std::string HoverText;
  TPoint HoverPoint{};
  // The trackers: whether each is on, the last hits as readout lines and
  // where the cursor was for them. The hits are filled by the civil and
  // point-cloud engines once they exist.
  bool StationTracking = false;
  bool ElevationTracking = false;
  bool CloudElevationTracking = false;
  std::vector<std::string> StationReadout_;
  std::vector<std::string> ElevationReadout_;
  std::vector<std::string> CloudElevationReadout_;
  TPoint StationProbePoint{};
  TPoint ElevationProbePoint{};
};

// The echo of a one-shot object-snap override by snap kind 1..14 ("_endp
// of", "_mid of", ...); empty for any other kind.
std::string OsnapOverrideText(int Kind);

// The process-wide main window; nullptr before it is created and after it
// is freed.
extern TMainForm* MainForm;
