// The main window's file handling with its questions answered by the test:
// the save question on closing (Cancel keeps the drawing, a failing save is
// reported and keeps it too), Save As refusing DXF and DWG names under
// "All Files", the extension a filter forces, the file lock of Save As with
// names compared exactly, the recent files after failed and successful
// opens, and the named host actions of SAVEAS.
//
// Runs with a temporary HOME; the window is never shown.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QTabBar>
#include <QTabWidget>
#include <algorithm>
#include <deque>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "canvas/CADCanvas.h"
#include "commands/framework/CADCommandLineIntegration.h"
#include "commands/framework/CADCommandRegistry.h"
#include "commands/sysvars/CADSystemVars.h"
#include "core/ProcessSettings.h"
#include "entities/CADLine.h"
#include "entities/DrawObjectClasses.h"
#include "formats/native/VLMLDocument.h"
#include "mcp/McpServer.h"
#include "support/ProcessSettingsScope.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"
#include "ui/CADCanvasWidget.h"
#include "ui/CADCommandLineWidget.h"
#include "ui/DrawingFrame.h"
#include "ui/MainWindow.h"
#include "ui/StatusBar.h"
#include "ui/TabStrip.h"
#include "ui/ThemeService.h"

namespace velmo::test {
namespace {

namespace fs = std::filesystem;

class MainWindowTest : public ::testing::Test {
 protected:
  TempDir home;
  std::optional<ScopedEnv> homeEnv;
  // The main window sets process settings (alias folder, drafting defaults);
  // they are put back after the window is gone.
  TProcessSettingsScope settings;
  std::unique_ptr<TMainForm> w;
  std::vector<TMessageRequest> Asked;
  std::deque<TMsgResult> Answers;                       // taken in order; then OK, or Cancel for questions
  std::deque<std::optional<TFileDialogRequest>> Picks;  // nullopt: cancelled
  std::vector<TFileDialogRequest> Dialogs;

  void SetUp() override {
    RegisterCoreEntityClasses();
    RegisterNativeDrawingFiles();
    homeEnv.emplace("HOME", home.Path().string());
    ProcessSettings().ProgramFolderOverride = velmo::test::SourceDir().string();
    w = std::make_unique<TMainForm>();
    w->AskUser = [this](const TMessageRequest& R) {
      Asked.push_back(R);
      if (!Answers.empty()) {
        const TMsgResult a = Answers.front();
        Answers.pop_front();
        return a;
      }
      return R.Buttons == mbOK ? mrOK : mrCancel;
    };
    w->PickFile = [this](TFileDialogRequest& R) {
      Dialogs.push_back(R);
      if (Picks.empty() || !Picks.front()) {
        if (!Picks.empty()) Picks.pop_front();
        return false;
      }
      R.FileName = Picks.front()->FileName;
      R.FilterIndex = Picks.front()->FilterIndex;
      Picks.pop_front();
      return true;
    };
  }
  void TearDown() override { w.reset(); }

  std::string File(const std::string& Name) const { return (home / Name).string(); }
  void Pick(const std::string& FileName, int FilterIndex) {
    TFileDialogRequest r;
    r.FileName = FileName;
    r.FilterIndex = FilterIndex;
    Picks.push_back(r);
  }
  // Adds a line to the active drawing, which marks it modified.
  void Edit() {
    TCADCanvas* c = w->ActiveCanvas();
    c->AddObject(std::make_unique<TCADLine>(c, TPoint3D{0, 0, 0}, TPoint3D{200, 100, 0}));
  }
  std::string Caption(int Index) const { return w->DrawingTabs()->tabText(Index).toStdString(); }
  bool HasHistoryLine(const std::string& Text) const {
    for (const std::string& l : w->CommandLine()->HistoryLines())
      if (l == Text) return true;
    return false;
  }
  std::vector<std::string> Recent() const {
    return {w->Settings.recentFiles.begin(), w->Settings.recentFiles.begin() + w->Settings.recentFileCount};
  }
  // A saved drawing with one line.
  std::string SavedDrawing(const std::string& Name) {
    TCADCanvas c;
    c.AddObject(std::make_unique<TCADLine>(&c, TPoint3D{0, 0, 0}, TPoint3D{1, 1, 0}));
    SaveVLMLFile(c, File(Name));
    return File(Name);
  }
};

// The saved bounds of the window against the screen it opens on.
TEST(MainWindowBounds, FitTheScreenTheWindowOpensOn) {
  const QRect screen(0, 0, 1280, 1024);
  struct Case {
    QRect Saved;
    QRect Shown;
  };
  const Case cases[] = {
      {{0, 0, 1000, 700}, {0, 0, 1000, 700}},         // fits: unchanged
      {{100, 100, 1600, 1200}, {0, 0, 1280, 1024}},   // larger than the screen
      {{1000, 900, 800, 600}, {480, 424, 800, 600}},  // over the right and bottom edges
      {{-50, -20, 400, 300}, {0, 0, 400, 300}},       // over the left and top edges
  };
  for (const Case& c : cases)
    EXPECT_EQ(FitWindowToScreen(c.Saved, screen), c.Shown) << c.Saved.x() << "," << c.Saved.y();
  // A second screen to the right keeps its own offset.
  EXPECT_EQ(FitWindowToScreen({1300, 0, 2000, 500}, {1280, 0, 1920, 1080}), QRect(1280, 0, 1920, 500));
}

TEST_F(MainWindowTest, StartsWithOneUnmodifiedDrawingFromTheDefaultTemplate) {
  ASSERT_EQ(w->DrawingCount(), 1);
  EXPECT_EQ(Caption(0), "Drawing1");
  EXPECT_FALSE(w->ActiveDrawingFrame()->Modified);
  EXPECT_TRUE(w->ActiveDrawingFrame()->FileName.empty());
  EXPECT_TRUE(Asked.empty());
  Edit();
  EXPECT_TRUE(w->ActiveDrawingFrame()->Modified);
  EXPECT_EQ(Caption(0), "Drawing1*");
}

TEST_F(MainWindowTest, ClosingAModifiedDrawingAsksAndCancelKeepsIt) {
  Edit();
  TDrawingFrame* frame = w->ActiveDrawingFrame();
  Answers = {mrCancel};
  w->CloseDrawingClick();
  ASSERT_EQ(Asked.size(), 1u);
  EXPECT_EQ(Asked[0].Caption, "Save Changes?");
  EXPECT_EQ(Asked[0].Text, "Save changes to Drawing1?");
  EXPECT_EQ(Asked[0].Buttons, mbYesNoCancel);
  EXPECT_EQ(w->ActiveDrawingFrame(), frame);
  EXPECT_TRUE(frame->Modified);

  // With a file name the question names the file; No discards and a fresh
  // drawing takes the closed one's place.
  frame->SetFileName(File("site.vlxml"));
  Answers = {mrNo};
  w->CloseDrawingClick();
  ASSERT_EQ(Asked.size(), 2u);
  EXPECT_EQ(Asked[1].Text, "Save changes to site.vlxml?");
  ASSERT_EQ(w->DrawingCount(), 1);
  EXPECT_EQ(w->ActiveCanvas()->Objects().Count(), 0);  // the line went with the closed drawing
  EXPECT_FALSE(w->ActiveDrawingFrame()->Modified);
  EXPECT_FALSE(fs::exists(File("site.vlxml")));
}

TEST_F(MainWindowTest, CloseCheckStopsAtTheFirstCancelledDrawing) {
  Edit();
  w->CreateDrawing("", false);
  Edit();
  ASSERT_EQ(w->DrawingCount(), 2);
  Answers = {mrCancel};
  bool canClose = true;
  w->FormCloseQuery(canClose);
  EXPECT_FALSE(canClose);
  EXPECT_EQ(Asked.size(), 1u);  // the second drawing is not asked
  EXPECT_EQ(w->DrawingCount(), 2);
  EXPECT_EQ(w->DrawingTabs()->currentIndex(), 0);
}

TEST_F(MainWindowTest, CloseAllKeepsTheFirstDrawingAndCloseAllOthersKeepsTheActiveOne) {
  // Drawings A (the first), B and C; B stays open throughout, so its canvas
  // identifies it.
  w->CreateDrawing("", false);
  TCADCanvas* b = w->ActiveCanvas();
  w->CreateDrawing("", false);
  TCADCanvas* c = w->ActiveCanvas();
  for (TDrawingFrame* f : {w->DrawingFrame(0), w->DrawingFrame(1), w->DrawingFrame(2)}) f->Modified = false;
  ASSERT_EQ(w->DrawingCount(), 3);
  ASSERT_NE(c, b);

  // Close All Others with B active closes A and C and leaves B active.
  w->DrawingTabs()->setCurrentIndex(1);
  w->CloseAllOthersClick();
  ASSERT_EQ(w->DrawingCount(), 1);
  EXPECT_EQ(w->ActiveCanvas(), b);
  EXPECT_EQ(Caption(0), "Drawing1");

  // Close All closes the later drawings, last first, and keeps the first one.
  w->CreateDrawing("", false);
  w->CreateDrawing("", false);
  for (int i = 0; i < 3; ++i) w->DrawingFrame(i)->Modified = false;
  w->CloseAllClick();
  ASSERT_EQ(w->DrawingCount(), 1);
  EXPECT_EQ(w->ActiveCanvas(), b);

  // A cancelled save question ends Close All at that drawing.
  w->CreateDrawing("", false);
  Edit();
  Answers = {mrCancel};
  w->CloseAllClick();
  EXPECT_EQ(w->DrawingCount(), 2);
}

TEST_F(MainWindowTest, FailingSaveWhileClosingIsReportedAndEveryDrawingStays) {
  w->CreateDrawing("", false);
  Edit();
  TDrawingFrame* frame = w->ActiveDrawingFrame();
  frame->SetFileName(File("no-such-folder/site.vlxml"));
  Answers = {mrYes};
  w->CloseDrawingClick();
  ASSERT_EQ(Asked.size(), 2u);
  EXPECT_EQ(Asked[1].Caption, "Error");
  EXPECT_EQ(Asked[1].Text.rfind("Save failed: ", 0), 0u) << Asked[1].Text;
  EXPECT_EQ(w->DrawingCount(), 2);
  EXPECT_EQ(w->ActiveDrawingFrame(), frame);
  EXPECT_TRUE(frame->Modified);

  // The program's close check reports the same and refuses to close.
  Answers = {mrYes};
  bool canClose = true;
  w->FormCloseQuery(canClose);
  EXPECT_FALSE(canClose);
  EXPECT_EQ(w->DrawingCount(), 2);
}

TEST_F(MainWindowTest, SaveAsWithAllFilesRefusesDxfAndDwgNames) {
  Edit();
  for (const char* name : {"plan.dwg", "plan.DXF", "plan.dwt"}) {
    SCOPED_TRACE(name);
    Asked.clear();
    Pick(File(name), 5);
    w->SaveDrawingAs();
    ASSERT_EQ(Asked.size(), 1u);
    EXPECT_EQ(Asked[0].Caption, "Cannot Save");
    EXPECT_NE(Asked[0].Text.find("\"" + std::string(name) + "\" was not saved"), std::string::npos) << Asked[0].Text;
    EXPECT_FALSE(fs::exists(File(name)));
    EXPECT_TRUE(w->ActiveDrawingFrame()->FileName.empty());
    EXPECT_TRUE(w->ActiveDrawingFrame()->Modified);
  }
  // Another name under "All Files" is written in the native format.
  Pick(File("plan.txt"), 5);
  w->SaveDrawingAs();
  EXPECT_TRUE(fs::exists(File("plan.txt")));
  EXPECT_EQ(w->ActiveDrawingFrame()->FileName, File("plan.txt"));
}

TEST_F(MainWindowTest, SaveAsFilterForcesItsExtensionAndNamesTheTab) {
  Edit();
  Pick(File("plan.vlz"), 2);
  w->SaveDrawingAs();
  EXPECT_EQ(Dialogs.back().Filter,
            "Velmo Drawing (*.vlz)|*.vlz|Velmo XML Drawing (*.vlxml)|*.vlxml|Velmo Template (*.vlt)|*.vlt|"
            "DWT Template (*.dwt)|*.dwt|All Files (*.*)|*.*");
  EXPECT_EQ(Dialogs.back().InitialName, "Drawing1.vlz");
  EXPECT_FALSE(Dialogs.back().ConfirmOverwrite);  // asked below, about the name written
  EXPECT_TRUE(fs::exists(File("plan.vlxml")));
  EXPECT_FALSE(fs::exists(File("plan.vlz")));
  EXPECT_EQ(Caption(0), "plan.vlxml");
  EXPECT_FALSE(w->ActiveDrawingFrame()->Modified);
  EXPECT_EQ(Recent(), (std::vector<std::string>{File("plan.vlxml")}));
}

// The filter forces its extension after the dialog: the user confirms the
// name that is written, and a file that the forced name meets is replaced
// only with a Yes.
TEST_F(MainWindowTest, SaveAsAsksBeforeReplacingTheFileTheForcedExtensionNames) {
  const std::string mine = SavedDrawing("d.vlxml");
  const std::string other = SavedDrawing("d.vlz");
  const std::string otherBytes = ReadFileText(other);
  w->CreateDrawing(mine, false);
  ASSERT_EQ(w->ActiveDrawingFrame()->FileName, mine);
  Edit();

  // The dialog keeps "d.vlxml" with the first filter (*.vlz): No writes nothing.
  Asked.clear();
  Pick(mine, 1);
  Answers = {mrNo};
  w->SaveDrawingAs();
  ASSERT_EQ(Asked.size(), 1u);
  EXPECT_EQ(Asked[0].Caption, "Confirm Save As");
  EXPECT_EQ(Asked[0].Text, "d.vlz already exists.\nDo you want to replace it?");
  EXPECT_EQ(Asked[0].Buttons, mbYesNo);
  EXPECT_EQ(ReadFileText(other), otherBytes);
  EXPECT_EQ(w->ActiveDrawingFrame()->FileName, mine);
  EXPECT_TRUE(w->ActiveDrawingFrame()->Modified);

  // Yes replaces it, and the tab is named after it.
  Pick(mine, 1);
  Answers = {mrYes};
  w->SaveDrawingAs();
  EXPECT_NE(ReadFileText(other), otherBytes);
  EXPECT_EQ(w->ActiveDrawingFrame()->FileName, other);

  // A name that exists nowhere is written without a question.
  Asked.clear();
  Pick(File("fresh.vlxml"), 1);
  w->SaveDrawingAs();
  EXPECT_TRUE(Asked.empty());
  EXPECT_TRUE(fs::exists(File("fresh.vlz")));
}

// Each entity added or removed tells the window; a batch of them refreshes
// the status bar (whose zoom readout walks the whole drawing) once, when the
// event loop comes round.
TEST_F(MainWindowTest, ABatchOfAdditionsRefreshesTheStatusBarOnce) {
  QCoreApplication::processEvents();
  TCADCanvas* c = w->ActiveCanvas();
  const int before = w->StatusBarUpdateCount();
  for (int i = 0; i < 500; ++i)
    c->AddObject(std::make_unique<TCADLine>(c, TPoint3D{double(i), 0, 0}, TPoint3D{double(i), 1, 0}));
  c->SelectAll();
  c->EraseSelection();
  c->Undo();
  EXPECT_EQ(w->StatusBarUpdateCount(), before);
  for (int turn = 0; turn < 5; ++turn) QCoreApplication::processEvents();
  EXPECT_EQ(w->StatusBarUpdateCount(), before + 1);
  EXPECT_EQ(w->StatusText(2), "500 objects");
}

// The mode panel names the running command, not the kind of its preview.
TEST_F(MainWindowTest, TheModePanelNamesTheRunningCommand) {
  struct Case {
    const char* Command;
    const char* Mode;
  };
  for (const Case& c : {Case{"ARC", "ARC"}, Case{"CIRCLE", "CIRCLE"}, Case{"ERASE", "ERASE"}}) {
    w->RunCommandInActiveDrawing(c.Command);
    w->UpdateStatusBar();
    EXPECT_EQ(w->StatusText(3), c.Mode) << c.Command;
    w->ActiveCanvas()->CommandLineHelper->Registry->Cancel(nullptr);
  }
  w->UpdateStatusBar();
  EXPECT_EQ(w->StatusText(3), "Select");
}

// The file the program is started with: it takes the untouched first
// drawing's place; a name that is no drawing file is reported; a compressed
// drawing's name on other bytes says so.
TEST_F(MainWindowTest, TheFileGivenAtStartReplacesTheUntouchedFirstDrawing) {
  struct Case {
    std::string File;
    std::string Message;  // empty: opens
  };
  fs::create_directories(home / "folder.vlz");
  velmo::test::WriteFileText(home / "random.vlz", std::string(3000, 'x'));
  const std::string good = SavedDrawing("site.vlxml");
  const Case cases[] = {
      {File("missing.vlz"), "Cannot find the specified drawing file: " + File("missing.vlz")},
      {File("folder.vlz"), File("folder.vlz") + " is a folder, not a drawing file."},
      {File("random.vlz"),
       "Cannot open random.vlz: " + File("random.vlz") + " is not a gzip file: a .vlz drawing is gzip-compressed XML."},
      {good, ""},
  };
  for (const Case& c : cases) {
    w.reset();
    w = std::make_unique<TMainForm>();
    w->AskUser = [](const TMessageRequest&) { return mrOK; };
    w->CommandLineFile = c.File;
    w->OpenCommandLineFile();
    ASSERT_EQ(w->DrawingCount(), 1) << c.File;
    if (c.Message.empty()) {
      EXPECT_EQ(Caption(0), "site.vlxml");
      EXPECT_EQ(w->ActiveCanvas()->Objects().Count(), 1);
    } else {
      EXPECT_EQ(Caption(0), "Drawing1") << c.File;
      EXPECT_TRUE(HasHistoryLine(c.Message)) << c.Message;
    }
  }
}

// The coordinates readout follows a zoom under a still pointer.
TEST_F(MainWindowTest, TheCoordinatesFollowAZoomUnderAStillPointer) {
  TDrawingFrame* frame = w->ActiveDrawingFrame();
  TCADCanvas* c = frame->GetCanvas();
  c->SetViewWindow(0, 100, 0, 100);
  QMouseEvent move(QEvent::MouseMove, QPointF(40, 30), QPointF(40, 30), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  QCoreApplication::sendEvent(frame->View(), &move);
  const auto readout = [&] {
    const TPoint3D p = c->ScreenToWorld(TPoint{40, 30});
    std::string x, y;
    c->FormatLength(x, p.X);
    c->FormatLength(y, p.Y);
    return "X: " + x + "  Y: " + y;
  };
  const std::string before = w->StatusText(0);
  EXPECT_EQ(before, readout());
  c->SetViewWindow(0, 1000, 0, 1000);
  EXPECT_NE(w->StatusText(0), before);
  EXPECT_EQ(w->StatusText(0), readout());
}

TEST_F(MainWindowTest, SaveAsLocksTheTargetAndNamesDifferingInCaseAreOtherFiles) {
  Pick(File("plan.vlxml"), 2);
  w->SaveDrawingAs();
  EXPECT_TRUE(fs::exists(File("plan.vlxml.lock")));

  // The same name again keeps the lock it has.
  Pick(File("plan.vlxml"), 2);
  w->SaveDrawingAs();
  EXPECT_TRUE(fs::exists(File("plan.vlxml.lock")));

  // Another letter case is another file: it gets its own lock, and the old
  // one is released.
  Pick(File("Plan.vlxml"), 2);
  w->SaveDrawingAs();
  EXPECT_TRUE(fs::exists(File("Plan.vlxml.lock")));
  EXPECT_FALSE(fs::exists(File("plan.vlxml.lock")));
  EXPECT_EQ(w->ActiveDrawingFrame()->FileName, File("Plan.vlxml"));

  // A second drawing cannot take the name the first one holds, even when
  // the user agrees to replace the file.
  w->CreateDrawing("", false);
  Edit();
  Asked.clear();
  Pick(File("Plan.vlxml"), 2);
  Answers = {mrYes};
  w->SaveDrawingAs();
  ASSERT_EQ(Asked.size(), 2u);
  EXPECT_EQ(Asked[0].Caption, "Confirm Save As");
  EXPECT_EQ(Asked[1].Caption, "Cannot Save");
  EXPECT_EQ(Asked[1].Text.rfind("The file \"Plan.vlxml\" is currently locked.", 0), 0u) << Asked[1].Text;
  EXPECT_TRUE(w->ActiveDrawingFrame()->FileName.empty());
}

TEST_F(MainWindowTest, OnlyFilesThatOpenedEnterTheRecentList) {
  velmo::test::WriteFileText(home / "broken.vlxml", "<VLMLDocument");
  Pick(File("broken.vlxml"), 1);
  w->OpenClick();
  ASSERT_EQ(Asked.size(), 1u);
  EXPECT_EQ(Asked[0].Caption, "Open Error");
  EXPECT_EQ(Asked[0].Text.rfind("Cannot open broken.vlxml: ", 0), 0u) << Asked[0].Text;
  EXPECT_EQ(w->DrawingCount(), 1);  // no empty tab in the drawing's place
  EXPECT_TRUE(HasHistoryLine(Asked[0].Text));
  EXPECT_TRUE(Recent().empty());

  const std::string upper = SavedDrawing("Plan.vlxml");
  const std::string lower = SavedDrawing("plan.vlxml");
  Pick(upper, 1);
  w->OpenClick();
  Pick(lower, 1);
  w->OpenClick();
  EXPECT_EQ(Recent(), (std::vector<std::string>{lower, upper}));
  EXPECT_EQ(Caption(w->DrawingCount() - 1), "plan.vlxml");
  EXPECT_EQ(w->ActiveCanvas()->Objects().Count(), 1);
  EXPECT_FALSE(w->ActiveDrawingFrame()->Modified);
  // The list survives in settings.json.
  TVelmoSettings again;
  LoadSettings(again);
  ASSERT_EQ(again.recentFileCount, 2);
  EXPECT_EQ(again.recentFiles[0], lower);
}

TEST_F(MainWindowTest, SaveAsActionsOfTheCommandsCompareNamesExactly) {
  Pick(File("own.vlxml"), 2);
  w->SaveDrawingAs();
  SavedDrawing("Own.vlxml");
  EXPECT_FALSE(w->HostAction("SaveAsExists:" + File("own.vlxml")));
  EXPECT_TRUE(w->HostAction("SaveAsExists:" + File("Own.vlxml")));
  EXPECT_TRUE(w->HostAction("HasFileName"));

  EXPECT_FALSE(w->HostAction("SaveAs:" + File("x.dxf")));
  EXPECT_TRUE(w->HostAction("SaveAs:" + File("x.pdf")));
  EXPECT_TRUE(HasHistoryLine(
      "SAVE writes .vlz, .vlxml, .vlt and .dwt files. Use EXPORTDWG or EXPORTDXF for the other formats."));
  EXPECT_FALSE(fs::exists(File("x.pdf")));

  EXPECT_TRUE(w->HostAction("SaveAs:" + File("next")));  // completed with ".vlz"
  EXPECT_TRUE(fs::exists(File("next.vlz")));
  EXPECT_TRUE(HasHistoryLine("Saved: " + File("next.vlz")));
  EXPECT_EQ(w->ActiveDrawingFrame()->FileName, File("next.vlz"));
  EXPECT_FALSE(w->HostAction("NoSuchAction"));
}

// Keys typed into the command line's input, as the keyboard delivers them.
void TypeKeys(QWidget* Input, const std::string& Text) {
  for (const char c : Text) {
    const bool enter = c == '\n';
    const int key =
        enter ? Qt::Key_Return
              : (c >= 'a' && c <= 'z' ? Qt::Key_A + (c - 'a') : (c >= 'A' && c <= 'Z' ? Qt::Key_A + (c - 'A') : c));
    const Qt::KeyboardModifiers mods = c >= 'A' && c <= 'Z' ? Qt::ShiftModifier : Qt::NoModifier;
    QKeyEvent press(QEvent::KeyPress, key, mods, enter ? QString("\r") : QString(QChar(c)));
    QCoreApplication::sendEvent(Input, &press);
    QKeyEvent release(QEvent::KeyRelease, key, mods, enter ? QString("\r") : QString(QChar(c)));
    QCoreApplication::sendEvent(Input, &release);
  }
}

TEST_F(MainWindowTest, FileNamesTypedAtThePromptKeepTheirLetterCase) {
  ProcessSettings().FileDia = 0;
  Edit();
  QLineEdit* input = w->CommandLine()->InputEdit();
  ASSERT_NE(input, nullptr);
  TypeKeys(input, "saveas\n");
  EXPECT_EQ(w->CommandLine()->PromptText, "Save drawing as:");
  // The blank belongs to the name; the letters keep their case.
  TypeKeys(input, File("My Plan.vlxml") + "\n");
  EXPECT_TRUE(HasHistoryLine("> SAVEAS"));
  EXPECT_TRUE(fs::exists(File("My Plan.vlxml")));
  EXPECT_EQ(w->ActiveDrawingFrame()->FileName, File("My Plan.vlxml"));
  EXPECT_TRUE(HasHistoryLine("Saved: " + File("My Plan.vlxml")));
}

TEST_F(MainWindowTest, MissingFilesForOpenAndNewAreReportedOnTheCommandLine) {
  EXPECT_TRUE(w->HostAction("open:" + File("gone")));
  EXPECT_TRUE(HasHistoryLine("Cannot find the specified drawing file: " + File("gone.vlz")));
  EXPECT_TRUE(w->HostAction("New:" + File("missing-template")));
  EXPECT_TRUE(HasHistoryLine("Cannot find the template file: " + File("missing-template.vlt")));
  EXPECT_EQ(w->DrawingCount(), 1);
}

TEST_F(MainWindowTest, CloseCheckWithNothingModifiedAllowsClosingWithoutAsking) {
  w->CreateDrawing("", false);
  for (int i = 0; i < w->DrawingCount(); ++i) w->DrawingFrame(i)->Modified = false;
  bool canClose = false;
  w->FormCloseQuery(canClose);
  EXPECT_TRUE(canClose);
  EXPECT_TRUE(Asked.empty());
}

TEST_F(MainWindowTest, RelayoutRunsOnceAfterTheRequestsSettle) {
  // Never shown: a resize does not relayout, a window-state change does.
  ASSERT_TRUE(w->FirstShowPending);
  w->HandleResize();
  EXPECT_FALSE(w->RelayoutPending);
  w->HandleWindowStateChange();
  EXPECT_TRUE(w->RelayoutPending);
  w->HandleWindowStateChange();  // folded into the pending one
  for (int turn = 0; turn < 10 && w->RelayoutPending; ++turn) QCoreApplication::processEvents();
  EXPECT_FALSE(w->RelayoutPending);
  // Once shown, resizes relayout too.
  w->FirstShowPending = false;
  w->HandleResize();
  EXPECT_TRUE(w->RelayoutPending);
  // Pass 1 does the work at once.
  w->RelayoutDeferred(1);
  EXPECT_FALSE(w->RelayoutPending);
}

TEST_F(MainWindowTest, ChangedDraftingPreferencesAreWrittenToTheSettingsFile) {
  TDraftingSettings s;
  DefaultDraftingSettings(s);
  s.selCycleDistance = ProcessSettings().DraftingUserDefaults.selCycleDistance + 7;
  // Storing a changed preference runs the main window's hook, which saves.
  StoreDraftingUserSettings(s);
  EXPECT_EQ(w->Settings.drafting.selCycleDistance, s.selCycleDistance);
  TVelmoSettings again;
  LoadSettings(again);
  EXPECT_EQ(again.drafting.selCycleDistance, s.selCycleDistance);
}

TEST_F(MainWindowTest, QNewFromTheMenuAndFromTheCommandOpensANewDrawing) {
  // The QNEW command reaches the main window's handler through the host.
  w->QNewClick();
  ASSERT_EQ(w->DrawingCount(), 2);
  EXPECT_EQ(Caption(1), "Drawing2");
  EXPECT_FALSE(w->ActiveDrawingFrame()->Modified);
  // The handler itself, as the host calls it.
  w->QNewHandler();
  ASSERT_EQ(w->DrawingCount(), 3);
  EXPECT_EQ(Caption(2), "Drawing3");
  EXPECT_TRUE(Asked.empty());
}

}  // namespace
}  // namespace velmo::test

// The MCP server follows the "mcp" settings: off without a token, running
// and listening with one, kept when nothing changed, restarted when only
// "allowScripts" changes, and stopped when "enabled" goes off.
namespace velmo::test {
namespace {

TEST_F(MainWindowTest, McpServerFollowsTheMcpSettings) {
  EXPECT_EQ(w->McpHost, nullptr);
  EXPECT_EQ(w->StatusText(12), "AI: off");
  w->Settings.mcpEnabled = true;
  w->Settings.mcpPort = 0;  // a free port: the test runs beside others
  w->Settings.mcpToken = "";
  w->StartMcpIfEnabled();
  EXPECT_EQ(w->McpHost, nullptr);
  EXPECT_EQ(w->StatusText(12), "AI: off");
  w->Settings.mcpToken = std::string(64, 'b');
  w->StartMcpIfEnabled();
  ASSERT_NE(w->McpHost, nullptr);
  EXPECT_TRUE(w->McpHost->IsRunning());
  EXPECT_EQ(w->StatusText(12), "AI: listening");
  TMcpServerHost* first = w->McpHost.get();
  w->StartMcpIfEnabled();
  EXPECT_EQ(w->McpHost.get(), first);
  w->Settings.mcpAllowScripts = !w->Settings.mcpAllowScripts;
  w->StartMcpIfEnabled();
  ASSERT_NE(w->McpHost, nullptr);
  EXPECT_EQ(w->McpHost->AllowScripts, w->Settings.mcpAllowScripts);
  w->Settings.mcpEnabled = false;
  w->StartMcpIfEnabled();
  EXPECT_EQ(w->McpHost, nullptr);
  EXPECT_EQ(w->StatusText(12), "AI: off");
  // The host logged on the command line in grey.
  std::vector<std::string> lines;
  w->CommandLine()->GetHistory(&lines, nullptr, nullptr);
  EXPECT_NE(std::find(lines.begin(), lines.end(), "[MCP] stopped"), lines.end());
}

}  // namespace
}  // namespace velmo::test

namespace velmo::test {
namespace {

// The themed status bar carries the window's panels; a progress of a job
// counted past 32 bits shows the right percentage and gives panel 0 back.
TEST_F(MainWindowTest, StatusBarPanelsAndAProgressCountedIn64Bits) {
  TVLStatusBar* bar = w->StatusBarControl();
  ASSERT_NE(bar, nullptr);
  ASSERT_EQ(bar->Panels().Count(), 17);
  const int widths[] = {260, 120, 110, 100, 140, 110, 60, 60, 60, 180, 130, 80, 120, 0, 200, 90, 140};
  for (int i = 0; i < 17; ++i) EXPECT_EQ(bar->Panels()[i].Width(), widths[i]) << i;
  EXPECT_EQ(w->StatusText(0), "X: ---  Y: ---");

  const std::int64_t total = 6'000'000'000;
  w->ShowProgress("Opening: big.vlm", total);
  EXPECT_TRUE(w->ProgressActive());
  EXPECT_EQ(bar->Panels()[0].Style(), TStatusPanelStyle::psOwnerDraw);
  EXPECT_EQ(bar->Panels()[0].Width(), 480);
  w->UpdateProgress(total / 4 * 3);
  EXPECT_EQ(w->ProgressPercentShown(), 75);
  w->HideProgress();
  EXPECT_FALSE(w->ProgressActive());
  EXPECT_EQ(bar->Panels()[0].Style(), TStatusPanelStyle::psText);
  EXPECT_EQ(bar->Panels()[0].Width(), 260);
}

// File > Theme lists the themes; choosing one recolours the window and its
// status bar and is remembered in the settings. The default is applied at
// start, an unknown stored name falls back to it.
TEST_F(MainWindowTest, ThemeMenuSwitchesLightAndDarkAndStoresTheChoice) {
  EXPECT_EQ(w->Settings.themeName, "Zorvek Gray");
  EXPECT_EQ(TVLThemeService::CurrentTheme()->Name, "Zorvek Gray");
  QMenu* menu = w->ThemeMenu();
  ASSERT_NE(menu, nullptr);
  const QList<QAction*> items = menu->actions();
  ASSERT_EQ(items.size(), 8);
  EXPECT_EQ(items[0]->text(), "Corporate Light");
  EXPECT_EQ(items[3]->text(), "Corporate Dark");

  TVLStatusBar* bar = w->StatusBarControl();
  bar->resize(600, bar->height());
  auto barPixel = [&] { return QColor(bar->grab().toImage().pixel(150, 2)); };
  items[0]->trigger();
  EXPECT_EQ(w->Settings.themeName, "Corporate Light");
  EXPECT_EQ(barPixel(), QColor(255, 255, 255));
  EXPECT_EQ(w->palette().color(QPalette::Window), QColor(245, 246, 248));
  items[3]->trigger();
  EXPECT_EQ(w->Settings.themeName, "Corporate Dark");
  EXPECT_EQ(barPixel(), QColor(43, 43, 46));
  EXPECT_EQ(w->palette().color(QPalette::Window), QColor(32, 32, 34));
  TVLThemeService::Reset();
}

// The drawing tabs are drawn by the themed strip over the hidden tab row: a
// tab per drawing, and a press on one makes its drawing active.
TEST_F(MainWindowTest, TheTabStripShowsTheDrawingsAndSwitchesBetweenThem) {
  TVLTabStrip* strip = w->DrawingTabStrip();
  ASSERT_NE(strip, nullptr);
  EXPECT_EQ(strip->PageControl(), w->DrawingTabs());
  EXPECT_FALSE(w->DrawingTabs()->tabBar()->isVisibleTo(w.get()));
  w->CreateDrawing("", false);
  ASSERT_EQ(w->DrawingCount(), 2);
  EXPECT_EQ(w->DrawingTabs()->currentIndex(), 1);
  strip->resize(800, strip->height());
  const QRect first = strip->TabRect(0);
  ASSERT_FALSE(first.isEmpty());
  EXPECT_FALSE(strip->TabRect(1).isEmpty());
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(first.left() + 4, first.center().y()),
                    strip->mapToGlobal(QPointF(first.left() + 4, first.center().y())), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(strip, &press);
  EXPECT_EQ(w->DrawingTabs()->currentIndex(), 0);
  EXPECT_EQ(w->ActiveDrawingFrame(), w->DrawingFrame(0));
}

}  // namespace
}  // namespace velmo::test
