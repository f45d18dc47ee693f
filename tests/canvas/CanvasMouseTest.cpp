// The canvas's mouse handlers fed with plain records, without a display:
// clicks that select, windows opened by a click or by a drag (left to right
// a window, right to left a crossing), the lasso, move drags with their undo
// step, middle-button and Ctrl pans, double clicks, the right button's
// context popup or repeat, the zoom-window tool, wheel zoom and its
// settings, the cursor point and the idle repaint throttle.
//
// Every test works in a pixel window (800 x 600 client, rulers off, one
// pixel per drawing unit): drawing point (x, y) is pixel (x, 600 - y), so
// every expected position follows from the coordinates by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "canvas/CADCanvas.h"
#include "canvas/SelectionManager.h"
#include "canvas/UndoRedo.h"
#include "entities/CADLine.h"
#include "tests/canvas/PickTestSupport.h"

namespace velmo::test {
namespace {

// A line whose type name is "Culvert": double clicks on it reach
// OnEditCulvert.
class TCulvertLine : public TCADLine {
 public:
  TCulvertLine(const TPoint3D& A, const TPoint3D& B) : TCADLine(nullptr, A, B) {}
  void GetTypeName(std::string& S) const override { S = "Culvert"; }
};

// Keeps the wheel and middle-button settings and the press hooks of a test.
class TRestoreInputGlobals {
 public:
  ~TRestoreInputGlobals() {
    SetZoomFactor(60);
    SetZoomWheel(0);
    SetMButtonPan(1);
    OsnapMenuHook = nullptr;
  }
};

class MouseTest : public ::testing::Test {
 protected:
  TPickFixture F;
  TCADCanvas& C = F.Canvas;
  TProcessSettingsScope RestorePick;
  TRestoreInputGlobals RestoreInput;
  std::vector<std::string> Messages;

  void SetUp() override {
    F.Host.Now = 10000;
    C.OnMessage = [this](TCADCanvas*, const std::string& Msg, TColor, bool) { Messages.push_back(Msg); };
  }

  // The pointer moves to (X, Y) with the given buttons and keys held.
  void Move(int X, int Y, TShiftState Shift = ssNone) { C.MouseMove(TCanvasMouseEvent{mbLeft, Shift, X, Y}); }
  void Press(TMouseButton B, int X, int Y, TShiftState Shift = ssNone) {
    Move(X, Y, Shift);
    C.MouseDown(TCanvasMouseEvent{B, Shift | Held(B), X, Y});
  }
  void Release(TMouseButton B, int X, int Y, TShiftState Shift = ssNone) {
    C.MouseUp(TCanvasMouseEvent{B, Shift, X, Y});
  }
  void Click(int X, int Y, TShiftState Shift = ssNone) {
    Press(mbLeft, X, Y, Shift);
    Release(mbLeft, X, Y, Shift);
  }
  // A left drag from one pixel to another through the given points.
  void Drag(const std::vector<TPoint>& Path) {
    Press(mbLeft, Path.front().X, Path.front().Y);
    for (std::size_t i = 1; i < Path.size(); ++i) Move(Path[i].X, Path[i].Y, ssLeft);
    Release(mbLeft, Path.back().X, Path.back().Y);
  }
  static TShiftState Held(TMouseButton B) { return B == mbLeft ? ssLeft : B == mbRight ? ssRight : ssMiddle; }
  std::vector<TDrawObject*> Selected() const { return C.GetSelection().Items(); }
};

// --- Clicks and windows --------------------------------------------------------------

TEST_F(MouseTest, AClickOnAnEntitySelectsItAndLeavesNoUndoStep) {
  TCADLine* a = F.AddLine(100, 100, 200, 100);  // pixels (100..200, 500)
  const int undo = C.UndoManager->UndoCount();
  Press(mbLeft, 150, 503);  // 3 pixels off the line, inside the pick box
  EXPECT_EQ(Selected(), std::vector<TDrawObject*>{a});
  EXPECT_EQ(C.State, cstMoving);  // a press on the selection may drag it
  Release(mbLeft, 150, 503);
  EXPECT_EQ(C.State, cstNone);
  EXPECT_FALSE(C.MouseIsDown);
  EXPECT_EQ(C.UndoManager->UndoCount(), undo);
}

TEST_F(MouseTest, AnEmptyClickOpensAWindowThatItsSecondClickCloses) {
  // A lies wholly inside both windows; B only reaches into them.
  TCADLine* a = F.AddLine(100, 100, 200, 100);  // pixels x 100..200, y 500
  TCADLine* b = F.AddLine(250, 100, 400, 100);  // pixels x 250..400, y 500
  struct TCase {
    const char* What;
    TPoint First, Second;
    bool Crossing;
    std::vector<TDrawObject*> Expected;
  };
  const TCase cases[] = {
      {"left to right: window", {80, 450}, {300, 550}, false, {a}},
      {"right to left: crossing", {300, 450}, {80, 550}, true, {a, b}},
  };
  for (const TCase& c : cases) {
    C.ClearSelection();
    Click(c.First.X, c.First.Y);
    EXPECT_TRUE(C.WindowAwaitingSecondClick) << c.What;
    EXPECT_EQ(C.State, cstSelecting) << c.What;
    EXPECT_EQ(C.WindowStart, c.First) << c.What;
    Move(c.Second.X, c.Second.Y);
    EXPECT_EQ(C.WindowCrossing, c.Crossing) << c.What;
    F.Host.Now += 2000;  // no double click
    Click(c.Second.X, c.Second.Y);
    EXPECT_FALSE(C.WindowAwaitingSecondClick) << c.What;
    EXPECT_EQ(C.State, cstNone) << c.What;
    EXPECT_EQ(C.LastSelectionCrossing, c.Crossing) << c.What;
    EXPECT_EQ(Selected(), c.Expected) << c.What;
    F.Host.Now += 2000;
  }
}

TEST_F(MouseTest, ADraggedWindowSelectsOnReleaseWindowOrCrossingByDirection) {
  C.SetPickAuto(1);  // windows, no lasso
  TCADLine* a = F.AddLine(100, 100, 200, 100);
  TCADLine* b = F.AddLine(250, 100, 400, 100);
  Drag({{80, 450}, {200, 520}, {300, 550}});
  EXPECT_FALSE(C.LastSelectionCrossing);
  EXPECT_EQ(Selected(), std::vector<TDrawObject*>{a});
  EXPECT_EQ(C.State, cstNone);

  C.ClearSelection();
  F.Host.Now += 2000;
  Press(mbLeft, 300, 450);
  Move(150, 500, ssLeft);
  EXPECT_EQ(C.State, cstSelecting);
  EXPECT_TRUE(C.WindowCrossing);  // the pointer is left of the press
  Move(80, 550, ssLeft);
  Release(mbLeft, 80, 550);
  EXPECT_TRUE(C.LastSelectionCrossing);
  EXPECT_EQ(Selected(), (std::vector<TDrawObject*>{a, b}));
}

TEST_F(MouseTest, ReleasesWithinFourPixelsKeepTheWindowOpenAndFiveSelectAtOnce) {
  // An empty press, then a release straight after it (no moves between, so
  // no lasso begins): within 4 pixels in both axes the window waits for its
  // second click when PickAuto is odd and PickDrag is not 1; 5 pixels in
  // either axis select by window (or crossing) at once.
  struct TCase {
    int DX, DY;
    std::int32_t PickAuto, PickDrag;
    bool Waits;
    bool Crossing;
  };
  const TCase cases[] = {
      {4, 4, 5, 2, true, false},  {-4, -4, 1, 0, true, false}, {5, 0, 5, 2, false, false}, {0, 5, 5, 2, false, false},
      {-5, 0, 5, 2, false, true}, {4, 4, 5, 1, false, false},  {4, 4, 4, 2, false, false},
  };
  for (const TCase& c : cases) {
    TPickFixture g;
    g.Canvas.SetPickAuto(c.PickAuto);
    g.Canvas.PickDrag = c.PickDrag;
    const int rects = g.Canvas.SelectionRectCount;
    g.Canvas.MouseMove(TCanvasMouseEvent{mbLeft, ssNone, 300, 300});
    g.Canvas.MouseDown(TCanvasMouseEvent{mbLeft, ssLeft, 300, 300});
    g.Canvas.MouseUp(TCanvasMouseEvent{mbLeft, ssNone, 300 + c.DX, 300 + c.DY});
    const std::string what = std::to_string(c.DX) + "," + std::to_string(c.DY);
    EXPECT_EQ(g.Canvas.WindowAwaitingSecondClick, c.Waits) << what;
    EXPECT_EQ(g.Canvas.State, c.Waits ? cstSelecting : cstNone) << what;
    const bool selectedNow = std::abs(c.DX) > 4 || std::abs(c.DY) > 4;
    EXPECT_EQ(g.Canvas.SelectionRectCount, rects + (selectedNow ? 1 : 0)) << what;
    if (selectedNow) {
      EXPECT_EQ(g.Canvas.LastSelectionCrossing, c.Crossing) << what;
    }
  }
}

TEST_F(MouseTest, ALassoDraggedLeftSelectsCrossingAndRightAWindow) {
  // PickAuto 5 and PickDrag 2: a drag of five pixels or more is a lasso.
  TCADLine* a = F.AddLine(100, 100, 200, 100);
  TCADLine* b = F.AddLine(250, 100, 400, 100);
  Press(mbLeft, 300, 450);
  Move(297, 450, ssLeft);
  EXPECT_FALSE(C.LassoActive);  // 3 pixels: not yet
  Move(290, 450, ssLeft);
  ASSERT_TRUE(C.LassoActive);
  EXPECT_EQ(C.LassoCrossing, 1);  // going left
  for (const TPoint p : {TPoint{80, 450}, TPoint{80, 550}, TPoint{300, 550}}) Move(p.X, p.Y, ssLeft);
  EXPECT_EQ(C.LassoCount, 5);  // the press, (290, 450) and the three corners
  Release(mbLeft, 300, 550);
  EXPECT_FALSE(C.LassoActive);
  EXPECT_EQ(C.State, cstNone);
  EXPECT_EQ(Selected(), (std::vector<TDrawObject*>{a, b}));

  C.ClearSelection();
  F.Host.Now += 2000;
  Press(mbLeft, 80, 450);
  for (const TPoint p : {TPoint{90, 450}, TPoint{300, 450}, TPoint{300, 550}, TPoint{80, 550}}) Move(p.X, p.Y, ssLeft);
  EXPECT_EQ(C.LassoCrossing, 0);
  Release(mbLeft, 80, 550);
  EXPECT_EQ(Selected(), std::vector<TDrawObject*>{a});
}

TEST_F(MouseTest, AnEmptyClickWithoutWindowsClearsTheSelectionByPickAdd) {
  C.SetPickAuto(0);
  TCADLine* a = F.AddLine(100, 100, 200, 100);
  struct TCase {
    int PickAdd;
    TShiftState Shift;
    bool Cleared;
  };
  const TCase cases[] = {
      {0, ssNone, true}, {3, ssNone, true}, {0, ssShift, false}, {1, ssNone, false}, {2, ssNone, false}};
  for (const TCase& c : cases) {
    C.SetPickAdd(c.PickAdd);
    C.SelectObject(a);
    F.Host.Now += 2000;
    Click(600, 100, c.Shift);
    EXPECT_EQ(C.GetSelection().Count() == 0, c.Cleared) << "PickAdd " << c.PickAdd << " shift " << c.Shift;
    EXPECT_EQ(C.State, cstNone);
  }
}

// --- Move drags -------------------------------------------------------------------------

TEST_F(MouseTest, AMoveDragIgnoresFourPixelsThenMovesFromThePreviousPointerAndIsOneUndoStep) {
  TCADLine* a = F.AddLine(100, 100, 200, 100);
  C.SelectObject(a);
  const int undo = C.UndoManager->UndoCount();
  Press(mbLeft, 150, 500);
  ASSERT_EQ(C.State, cstMoving);
  Move(152, 500, ssLeft);
  Move(154, 496, ssLeft);
  EXPECT_EQ(a->GetStartPoint(), (TPoint3D{100, 100, 0}));  // within 4 pixels: still
  // Beyond: the full step from the previous pointer (154, 496): +6 in x,
  // -2 pixels in y, which is +2 drawing units.
  Move(160, 494, ssLeft);
  EXPECT_EQ(a->GetStartPoint(), (TPoint3D{106, 102, 0}));
  Release(mbLeft, 160, 494);
  EXPECT_EQ(C.State, cstNone);
  ASSERT_EQ(C.UndoManager->UndoCount(), undo + 1);
  EXPECT_EQ(C.UndoManager->UndoDescription(), "Move 1 object(s)");
  C.Undo();
  EXPECT_EQ(a->GetStartPoint(), (TPoint3D{100, 100, 0}));
}

// --- Pans -------------------------------------------------------------------------------

TEST_F(MouseTest, TheMiddleButtonPansTheViewWithThePointer) {
  std::vector<TCanvasState> states;
  C.OnStateChanged = [&](TCADCanvas*, TCanvasState S) { states.push_back(S); };
  Press(mbMiddle, 400, 300);
  EXPECT_EQ(C.State, cstPanning);
  EXPECT_TRUE(C.MiddlePan);
  EXPECT_EQ(F.Host.Cursor, crHandPoint);
  EXPECT_EQ(C.BackHistory().size(), 1u);
  Move(450, 320, ssMiddle);
  // The drawing point that was under the press, (400, 300), follows it.
  EXPECT_EQ(C.WorldToScreen({400, 300, 0}), (TPoint{450, 320}));
  Release(mbMiddle, 450, 320);
  EXPECT_EQ(C.State, cstNone);
  EXPECT_FALSE(C.MiddlePan);
  EXPECT_EQ(F.Host.Cursor, crNone);
  EXPECT_EQ(states, (std::vector<TCanvasState>{cstPanning, cstNone}));
}

TEST_F(MouseTest, AMiddlePanDuringABuiltInToolReturnsToTheTool) {
  C.CurrentTool = dtLine;
  C.State = cstDrawing;
  Press(mbMiddle, 400, 300);
  EXPECT_EQ(C.State, cstPanning);
  Release(mbMiddle, 420, 300);
  EXPECT_EQ(C.State, cstDrawing);
  EXPECT_FALSE(C.ResumeToolAfterPan);
}

TEST_F(MouseTest, AMiddleDoubleClickZoomsToTheExtentsAndMButtonPanZeroDisablesTheButton) {
  F.AddLine(100, 100, 200, 150);
  const TViewportParams before = C.OwnView();
  Press(mbMiddle, 400, 300);
  Release(mbMiddle, 400, 300);
  F.Host.Now += 500;
  Press(mbMiddle, 403, 296);  // 500 ms, 4 pixels: a double click
  // The extents (100..200 by 100..150) fill the view; the window before
  // the double click is on the view history.
  const TPoint lo = C.WorldToScreen({100, 100, 0}), hi = C.WorldToScreen({200, 150, 0});
  EXPECT_GT(hi.X - lo.X, 500);
  EXPECT_FALSE(C.MiddlePan);
  ASSERT_FALSE(C.BackHistory().empty());
  EXPECT_DOUBLE_EQ(C.BackHistory().front().XMin, before.MinX);

  TPickFixture g;
  SetMButtonPan(0);
  EXPECT_EQ(GetMButtonPan(), 0);
  g.Canvas.MouseMove(TCanvasMouseEvent{mbLeft, ssNone, 400, 300});
  g.Canvas.MouseDown(TCanvasMouseEvent{mbMiddle, ssMiddle, 400, 300});
  EXPECT_EQ(g.Canvas.State, cstNone);
  EXPECT_FALSE(g.Canvas.MiddlePan);
}

TEST_F(MouseTest, ACtrlClickWithoutMovementPansNothingAndACtrlDragPans) {
  Press(mbLeft, 600, 100, ssCtrl);
  EXPECT_EQ(C.State, cstPanning);
  EXPECT_TRUE(C.CtrlPanPending);
  Release(mbLeft, 600, 100, ssCtrl);
  EXPECT_EQ(C.State, cstNone);
  EXPECT_FALSE(C.CtrlPanPending);
  EXPECT_EQ(C.WorldToScreen({600, 500, 0}), (TPoint{600, 100}));

  F.Host.Now += 2000;
  Press(mbLeft, 600, 100, ssCtrl);
  Move(605, 100, ssLeft | ssCtrl);
  Release(mbLeft, 605, 100, ssCtrl);
  EXPECT_EQ(C.WorldToScreen({600, 500, 0}), (TPoint{605, 100}));
  EXPECT_EQ(C.State, cstNone);
}

// --- Double clicks -------------------------------------------------------------------------

TEST_F(MouseTest, TwoLeftPressesCloseInTimeAndPlaceAreADoubleClick) {
  struct TCase {
    std::int64_t Delay;
    int DX, DY;
    bool Double;
  };
  const TCase cases[] = {
      {500, 4, 4, true}, {501, 0, 0, false}, {500, 5, 0, false}, {500, 0, 5, false}, {0, 0, 0, true},
  };
  for (const TCase& c : cases) {
    TPickFixture g;
    g.Host.Now = 10000;
    auto* culvert = g.Add(std::make_unique<TCulvertLine>(TPoint3D{100, 100, 0}, TPoint3D{200, 100, 0}));
    std::vector<TDrawObject*> edited;
    g.Canvas.OnEditCulvert = [&](TCADCanvas* S) { edited.push_back(S->EditingCulvert); };
    const auto click = [&](int X, int Y) {
      g.Canvas.MouseMove(TCanvasMouseEvent{mbLeft, ssNone, X, Y});
      g.Canvas.MouseDown(TCanvasMouseEvent{mbLeft, ssLeft, X, Y});
      g.Canvas.MouseUp(TCanvasMouseEvent{mbLeft, ssNone, X, Y});
    };
    click(150, 500);
    g.Host.Now += c.Delay;
    click(150 + c.DX, 500 + c.DY);  // still on the line (pick box 10 pixels)
    EXPECT_EQ(edited.size(), c.Double ? 1u : 0u) << c.Delay << " ms, " << c.DX << ", " << c.DY;
    if (c.Double) {
      EXPECT_EQ(edited.front(), culvert);
      EXPECT_EQ(g.Canvas.EditingCulvert, nullptr);
      // A third quick press is a single click again.
      g.Host.Now += 100;
      click(150 + c.DX, 500 + c.DY);
      EXPECT_EQ(edited.size(), 1u);
    }
  }
}

TEST_F(MouseTest, ThePlatformsDoubleClickFlagIsADoubleClick) {
  auto* culvert = F.Add(std::make_unique<TCulvertLine>(TPoint3D{100, 100, 0}, TPoint3D{200, 100, 0}));
  std::vector<TDrawObject*> edited;
  C.OnEditCulvert = [&](TCADCanvas* S) { edited.push_back(S->EditingCulvert); };
  C.MouseMove(TCanvasMouseEvent{mbLeft, ssNone, 150, 500});
  C.MouseDown(TCanvasMouseEvent{mbLeft, ssLeft | ssDouble, 150, 500});
  EXPECT_EQ(edited, std::vector<TDrawObject*>{culvert});
}

// --- The right button ------------------------------------------------------------------------

TEST_F(MouseTest, ARightPressWithNothingToFinishRepeatsOrOpensThePopup) {
  Press(mbRight, 300, 300);
  Release(mbRight, 300, 300);
  EXPECT_EQ(Messages, std::vector<std::string>{"#REPEAT"});

  Messages.clear();
  int popups = 0;
  C.OnContextPopup = [&](TCADCanvas*) { ++popups; };
  Press(mbRight, 300, 300);
  EXPECT_EQ(popups, 1);
  EXPECT_TRUE(C.PopupShown);
  EXPECT_FALSE(C.MouseIsDown);
  Release(mbRight, 300, 300);
  EXPECT_FALSE(C.PopupShown);
  EXPECT_TRUE(Messages.empty());
}

TEST_F(MouseTest, ShiftRightOpensTheObjectSnapMenuOnlyWhileAPointIsAskedFor) {
  F.Host.ScreenOffset = {1000, 2000};
  std::vector<TPoint> menus;
  OsnapMenuHook = [&](TCADCanvas*, const TPoint& P) { menus.push_back(P); };
  Press(mbRight, 300, 200, ssShift);
  EXPECT_TRUE(menus.empty());
  EXPECT_EQ(Messages, std::vector<std::string>{"#REPEAT"});  // an ordinary right press
  Release(mbRight, 300, 200, ssShift);

  C.WaitingForPoint = true;
  Press(mbRight, 300, 200, ssShift);
  EXPECT_EQ(menus, (std::vector<TPoint>{TPoint{1300, 2200}}));
  EXPECT_TRUE(C.PopupShown);
  Release(mbRight, 300, 200, ssShift);
  EXPECT_FALSE(C.PopupShown);
}

// --- The zoom-window tool --------------------------------------------------------------------

TEST_F(MouseTest, TheZoomWindowToolTakesTwoCorners) {
  C.BeginZoomWindow();
  Click(100, 100);
  EXPECT_EQ(C.ZoomWindowHasFirst, 1);
  EXPECT_TRUE(C.ZoomRectShown);
  EXPECT_EQ(C.State, cstZooming);
  F.Host.Now += 2000;
  Click(300, 250);  // drawing (100, 500) to (300, 350): 200 x 150, as the view's 4:3
  EXPECT_EQ(C.State, cstNone);
  EXPECT_FALSE(C.ZoomRectShown);
  EXPECT_EQ(C.WorldToScreen({100, 500, 0}), (TPoint{0, 0}));
  EXPECT_EQ(C.WorldToScreen({300, 350, 0}), (TPoint{800, 600}));
}

// --- Wheel -------------------------------------------------------------------------------------

TEST_F(MouseTest, OneWheelNotchZoomsAboutThePointer) {
  // The pointer (200, 150) shows drawing point (200, 450), which stays; a
  // point 100 units to its right goes 100 x step pixels right of it.
  struct TCase {
    std::int32_t ZoomFactor, ZoomWheel, Delta;
    double Step;
  };
  const TCase cases[] = {
      {60, 0, 120, 1.1},                           // forward zooms in by 1.1
      {100, 0, 120, std::pow(1.1, 100.0 / 60.0)},  // the fastest setting
      {120, 0, 120, std::pow(1.1, 100.0 / 60.0)},  // clamped to 100
      {60, 0, -120, 1 / 1.1},                      // backward zooms out
      {60, 1, 120, 1 / 1.1},                       // ZOOMWHEEL 1 turns the direction round
      {1, 0, 120, std::pow(1.1, 3.0 / 60.0)},      // clamped to 3
  };
  for (const TCase& c : cases) {
    TPickFixture g;
    SetZoomFactor(c.ZoomFactor);
    SetZoomWheel(c.ZoomWheel);
    EXPECT_TRUE(g.Canvas.DoMouseWheel(ssNone, c.Delta, TPoint{200, 150}));
    EXPECT_NEAR(g.Canvas.OwnView().ScaleX, c.Step, 1e-12) << c.ZoomFactor;
    EXPECT_EQ(g.Canvas.WorldToScreen({200, 450, 0}), (TPoint{200, 150}));
    const TPoint right = g.Canvas.WorldToScreen({300, 450, 0});
    EXPECT_EQ(right.X, static_cast<int>(std::nearbyint(200 + 100 * c.Step))) << c.ZoomFactor;
  }
  SetZoomFactor(500);
  EXPECT_EQ(GetZoomFactor(), 100);
}

TEST_F(MouseTest, WheelStepsWithin750MsAreOneViewHistoryStep) {
  C.DoMouseWheel(ssNone, 120, TPoint{200, 150});
  F.Host.Now += 700;
  C.DoMouseWheel(ssNone, 120, TPoint{200, 150});
  EXPECT_EQ(C.BackHistory().size(), 1u);
  F.Host.Now += 800;
  C.DoMouseWheel(ssNone, 120, TPoint{200, 150});
  EXPECT_EQ(C.BackHistory().size(), 2u);
}

TEST_F(MouseTest, TheWheelZoomsALockedActiveViewportNotAndAnUnlockedOneByItsScale) {
  struct TFakeViewport : ICanvasViewport {
    double Scale = 2.0;
    bool Locked = false;
    double GetViewCenterX() const override { return 0; }
    double GetViewCenterY() const override { return 0; }
    void SetViewCenter(double, double) override {}
    double GetViewScale() const override { return Scale; }
    void SetViewScale(double V) override { Scale = V; }
    double GetTwistDegrees() const override { return 0; }
    double GetPaperWidth() const override { return 100; }
    double GetPaperHeight() const override { return 100; }
    TPoint3D GetPaperCorner() const override { return {}; }
    bool IsViewLocked() const override { return Locked; }
  } vp;
  C.ActiveViewport = &vp;
  const TViewportParams before = C.OwnView();
  C.DoMouseWheel(ssNone, 120, TPoint{200, 150});
  EXPECT_NEAR(vp.Scale, 2.0 / 1.1, 1e-12);  // model units per sheet unit shrink: closer
  EXPECT_EQ(C.OwnView().ScaleX, before.ScaleX);
  vp.Locked = true;
  C.DoMouseWheel(ssNone, -120, TPoint{200, 150});
  EXPECT_NEAR(vp.Scale, 2.0 / 1.1, 1e-12);
  C.ActiveViewport = nullptr;
}

// --- The pointer -------------------------------------------------------------------------------

TEST_F(MouseTest, APointerMoveGivesTheCursorPointAndIdleMovesRepaintOnTheTimer) {
  const int repaints = F.Host.Repaints;
  Move(150, 250);
  EXPECT_EQ(C.CursorPoint, (TPoint3D{150, 350, 0}));
  EXPECT_EQ(C.LastMousePos, (TPoint{150, 250}));
  EXPECT_TRUE(C.RepaintTimerEnabled);
  EXPECT_TRUE(C.IdleRepaintPending);
  Move(150, 250);
  Move(170, 260);
  EXPECT_EQ(F.Host.Repaints, repaints);  // idle moves wait for the tick
  C.RepaintTimerTick();
  EXPECT_EQ(F.Host.Repaints, repaints + 1);

  // While a point is asked for, every move repaints at once.
  C.WaitingForPoint = true;
  Move(180, 260);
  EXPECT_EQ(F.Host.Repaints, repaints + 2);
  Move(180, 260);  // the same position: nothing
  EXPECT_EQ(F.Host.Repaints, repaints + 2);
}

TEST_F(MouseTest, APressWithoutAMoveBeforeItTakesItsOwnCursorPoint) {
  C.MouseDown(TCanvasMouseEvent{mbLeft, ssLeft, 120, 480});
  EXPECT_EQ(C.CursorPoint, (TPoint3D{120, 120, 0}));
  EXPECT_EQ(C.MouseDownPos, (TPoint{120, 480}));
}

TEST_F(MouseTest, EnteringHidesTheSystemCursorAndLeavingShowsIt) {
  C.MouseEnter();
  EXPECT_TRUE(C.MouseInside);
  EXPECT_EQ(F.Host.Cursor, crNone);
  C.MouseLeave();
  EXPECT_FALSE(C.MouseInside);
  EXPECT_EQ(F.Host.Cursor, crDefault);
  C.State = cstPanning;
  C.MouseEnter();
  EXPECT_EQ(F.Host.Cursor, crDefault);  // the pan keeps its own cursor
}

}  // namespace
}  // namespace velmo::test
