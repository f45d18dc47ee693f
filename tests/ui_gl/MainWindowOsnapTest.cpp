// The main window's object-snap override menu and drafting keys: the menu's
// items and their actions on the canvas that asked for it, the keys and the
// status bar's ORTHO/POLAR panel, and a drawing closed while its
// selection-cycling list runs.
#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QEventLoop>
#include <QTimer>
#include <memory>
#include <optional>
#include <string>

#include "canvas/CADCanvas.h"
#include "core/ProcessSettings.h"
#include "entities/CADDrawingVars.h"
#include "entities/DrawObjectClasses.h"
#include "formats/native/VLMLDocument.h"
#include "support/ProcessSettingsScope.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"
#include "ui/DrawingFrame.h"
#include "ui/MainWindow.h"

namespace velmo::test {
namespace {

class MainWindowOsnapTest : public ::testing::Test {
 protected:
  TempDir home;
  std::optional<ScopedEnv> homeEnv;
  TProcessSettingsScope settings;
  std::unique_ptr<TMainForm> w;

  void SetUp() override {
    RegisterCoreEntityClasses();
    RegisterNativeDrawingFiles();
    homeEnv.emplace("HOME", home.Path().string());
    ProcessSettings().ProgramFolderOverride = velmo::test::SourceDir().string();
    w = std::make_unique<TMainForm>();
    w->AskUser = [](const TMessageRequest& R) { return R.Buttons == mbOK ? mrOK : mrNo; };
  }
  void TearDown() override { w.reset(); }
  QAction* Item(int Tag) {
    for (QAction* a : w->OsnapMenu->findChildren<QAction*>())
      if (a->data().toInt() == Tag) return a;
    return nullptr;
  }
};

TEST(OsnapOverrideText, EchoesByKind) {
  EXPECT_EQ(OsnapOverrideText(1), "_endp of");
  EXPECT_EQ(OsnapOverrideText(7), "_nea to");
  EXPECT_EQ(OsnapOverrideText(12), "_appint of");
  EXPECT_EQ(OsnapOverrideText(14), "_par to");
  EXPECT_EQ(OsnapOverrideText(0), "");
  EXPECT_EQ(OsnapOverrideText(15), "");
}

TEST_F(MainWindowOsnapTest, TheMenuSetsOneShotOverridesOnItsCanvas) {
  TCADCanvas* c = w->ActiveCanvas();
  ASSERT_NE(c, nullptr);
  ASSERT_TRUE(velmo::OsnapMenuHook);
  velmo::OsnapMenuHook(c, TPoint{100, 100});
  ASSERT_NE(w->OsnapMenu, nullptr);
  w->OsnapMenu->hide();
  EXPECT_EQ(w->OsnapTargetCanvas, c);
  ASSERT_NE(Item(101), nullptr);
  EXPECT_EQ(Item(101)->text(), "&Endpoint");
  EXPECT_FALSE(Item(101)->icon().isNull());
  ASSERT_NE(Item(432), nullptr);
  EXPECT_FALSE(Item(432)->isEnabled());  // 3-D perpendicular cannot be chosen
  EXPECT_FALSE(Item(464)->isEnabled());
  Item(101)->trigger();
  EXPECT_TRUE(c->OsnapOverrideActive);
  EXPECT_EQ(c->OsnapTypes, (TOsnapTypes{ostEndpoint}));
  Item(200)->trigger();  // a second override keeps the running snaps saved first
  EXPECT_FALSE(c->OsnapEnabled);
  c->RestoreOsnapOverride();
  EXPECT_TRUE(c->OsnapEnabled);
  Item(401)->trigger();
  EXPECT_EQ(c->DrawingVars->DraftingSettings.os3DMode, 1);
  c->RestoreOsnapOverride();
  Item(303)->trigger();
  EXPECT_EQ(c->SpecialSnapMode, 3);
  Item(309)->trigger();
  EXPECT_EQ(c->SpecialSnapMode, 9);
}

TEST_F(MainWindowOsnapTest, DraftingKeysAndTheStatusBar) {
  TCADCanvas* c = w->ActiveCanvas();
  ASSERT_NE(c, nullptr);
  const bool osnap = c->OsnapEnabled;
  EXPECT_TRUE(w->HandleDraftingKey(Qt::Key_F3, Qt::NoModifier));
  EXPECT_NE(c->OsnapEnabled, osnap);
  const bool tracking = c->IsOsnapTrackingOn();
  EXPECT_TRUE(w->HandleDraftingKey(Qt::Key_F11, Qt::NoModifier));
  EXPECT_NE(c->IsOsnapTrackingOn(), tracking);
  EXPECT_TRUE(w->HandleDraftingKey(Qt::Key_F8, Qt::NoModifier));
  EXPECT_TRUE(c->OrthoMode);
  EXPECT_EQ(w->StatusText(6), "ORTHO");
  EXPECT_TRUE(w->HandleDraftingKey(Qt::Key_F10, Qt::NoModifier));
  EXPECT_FALSE(c->OrthoMode);
  EXPECT_EQ(w->StatusText(6), c->IsPolarOn() ? "POLAR" : "");
  const bool snap = c->SnapMode;
  EXPECT_TRUE(w->HandleDraftingKey(Qt::Key_F9, Qt::NoModifier));
  EXPECT_NE(c->SnapMode, snap);
  EXPECT_EQ(w->StatusText(8), c->SnapMode ? "SNAP" : "");
  EXPECT_FALSE(w->HandleDraftingKey(Qt::Key_F5, Qt::NoModifier));
  EXPECT_FALSE(w->HandleDraftingKey(Qt::Key_P, Qt::ControlModifier));
}

TEST_F(MainWindowOsnapTest, ADrawingInAModalWaitIsFreedAfterItReturns) {
  w->CreateDrawing("", false);
  ASSERT_EQ(w->DrawingCount(), 2);
  TDrawingFrame* frame = w->ActiveDrawingFrame();
  TCADCanvas* c = frame->GetCanvas();
  c->ModalWaitDepth = 1;
  w->CloseDrawingClick();
  EXPECT_EQ(w->DrawingCount(), 2);  // still there while the wait runs
  c->ModalWaitDepth = 0;
  for (int i = 0; i < 50 && w->DrawingCount() == 2; ++i) {
    QEventLoop loop;
    QTimer::singleShot(20, &loop, &QEventLoop::quit);
    loop.exec();
  }
  EXPECT_EQ(w->DrawingCount(), 1);
}

}  // namespace
}  // namespace velmo::test
