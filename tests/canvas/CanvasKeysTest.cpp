// The canvas's key handlers fed with plain records, without a display: the
// Esc chain in its order, Delete, Ctrl+Z and Ctrl+Y, the function-key
// toggles and their messages, the isoplane and selection-cycling keys,
// typed characters reaching the command line, Enter and Space, Space
// during a lasso drag, the orbit tool's Esc and the fly-mode keys.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "canvas/CADCanvas.h"
#include "canvas/CADCommandLine.h"
#include "canvas/SelectionManager.h"
#include "core/CADDraftingVars.h"
#include "entities/CADDrawingVars.h"
#include "entities/CADLine.h"
#include "tests/canvas/PickTestSupport.h"

namespace velmo::test {
namespace {

constexpr TColor kLime = 0x00FF00;
constexpr TColor kGray = 0x808080;
constexpr TColor kNavy = 0x800000;
constexpr TColor kBlue = 0xFF0000;

struct TMessage {
  std::string Text;
  TColor Color;
  bool IsPrompt;
  friend bool operator==(const TMessage&, const TMessage&) = default;
};

void PrintTo(const TMessage& M, std::ostream* Os) {
  *Os << '"' << M.Text << "\" " << M.Color << (M.IsPrompt ? " prompt" : "");
}

// A command line that counts its history windows.
class TCountingCommandLine : public TCADCommandLine {
 public:
  int HistoryWindows = 0;
  void ShowHistoryWindow() override { ++HistoryWindows; }
};

struct TFakeViewport : ICanvasViewport {
  double GetViewCenterX() const override { return 0; }
  double GetViewCenterY() const override { return 0; }
  void SetViewCenter(double, double) override {}
  double GetViewScale() const override { return 1; }
  void SetViewScale(double) override {}
  double GetTwistDegrees() const override { return 0; }
  double GetPaperWidth() const override { return 100; }
  double GetPaperHeight() const override { return 100; }
  TPoint3D GetPaperCorner() const override { return {}; }
  bool IsViewLocked() const override { return false; }
};

class KeysTest : public ::testing::Test {
 protected:
  TPickFixture F;
  TCADCanvas& C = F.Canvas;
  TProcessSettingsScope RestorePick;
  std::vector<TMessage> Messages;
  int StateChanges = 0;

  void SetUp() override {
    F.Host.Now = 10000;
    C.OnMessage = [this](TCADCanvas*, const std::string& Msg, TColor Color, bool IsPrompt) {
      Messages.push_back({Msg, Color, IsPrompt});
    };
    C.OnStateChanged = [this](TCADCanvas*, TCanvasState) { ++StateChanges; };
  }

  // A key down; true when the canvas took it (Key set to 0).
  bool Key(std::uint16_t K, TShiftState Shift = ssNone) {
    C.KeyDown(K, Shift);
    return K == 0;
  }
  // A key as the window delivers it: its code and the text it types.
  bool Type(std::uint16_t K, const std::string& Text, TShiftState Shift = ssNone) {
    return C.KeyEvent(TCanvasKeyEvent{K, Shift, Text, false});
  }
  bool Esc() { return Key(VK_ESCAPE); }
  std::vector<std::string> Texts() const {
    std::vector<std::string> t;
    for (const TMessage& m : Messages) t.push_back(m.Text);
    return t;
  }
};

// --- Esc ----------------------------------------------------------------------------------

TEST_F(KeysTest, EscCancelsOneThingAtATimeInItsOrder) {
  std::vector<std::pair<TPoint3D, bool>> picks;
  C.CurrentTool = dtPickPoint;
  C.PointPickCallback = [&](TCADCanvas*, const TPoint3D& P, bool Cancelled) { picks.push_back({P, Cancelled}); };
  C.MiddlePan = true;
  TFakeViewport vp;
  C.ActiveViewport = &vp;
  C.State = cstSelecting;
  C.WindowAwaitingSecondClick = true;

  // 1: the window waiting for its second corner.
  EXPECT_TRUE(Esc());
  EXPECT_FALSE(C.WindowAwaitingSecondClick);
  EXPECT_EQ(C.State, cstNone);
  EXPECT_TRUE(C.MiddlePan);
  EXPECT_EQ(C.ActiveViewport, &vp);
  // 2: the active layout viewport.
  Esc();
  EXPECT_EQ(C.ActiveViewport, nullptr);
  EXPECT_TRUE(C.MiddlePan);
  // 3: the zoom window.
  C.State = cstZooming;
  C.ZoomWindowHasFirst = 1;
  C.ShowZoomWindowRect(TPoint{10, 10});
  Esc();
  EXPECT_EQ(C.State, cstNone);
  EXPECT_EQ(C.ZoomWindowHasFirst, 0);
  EXPECT_FALSE(C.ZoomRectShown);
  EXPECT_EQ(StateChanges, 2);  // the window's end, then the zoom window's
  EXPECT_TRUE(C.MiddlePan);
  // 4: the pan.
  Esc();
  EXPECT_FALSE(C.MiddlePan);
  EXPECT_EQ(F.Host.Cursor, crNone);
  EXPECT_EQ(StateChanges, 3);
  EXPECT_EQ(C.CurrentTool, dtPickPoint);
  EXPECT_TRUE(Messages.empty());
  // 5: the point-pick tool, whose receiver hears of the cancellation.
  Esc();
  EXPECT_EQ(C.CurrentTool, dtNone);
  ASSERT_EQ(picks.size(), 1u);
  EXPECT_EQ(picks[0].first, (TPoint3D{0, 0, 0}));
  EXPECT_TRUE(picks[0].second);
  EXPECT_FALSE(C.PointPickCallback);
  EXPECT_EQ(Messages, (std::vector<TMessage>{{"Point pick cancelled.", kGray, false}, {"Command:", kBlue, true}}));
  // 6: nothing runs: the command framework is asked to clear the selection.
  Messages.clear();
  Esc();
  EXPECT_EQ(Messages, (std::vector<TMessage>{{"#CANCEL", 0, false}}));
}

TEST_F(KeysTest, EscEndsEachBuiltInToolWithItsMessage) {
  struct TCase {
    TDrawTool Tool;
    bool WithObject;
    std::vector<TMessage> Expected;
  };
  const TCase cases[] = {
      {dtPickSectionLine, false, {{"Section line pick cancelled.", kGray, false}, {"Command:", kBlue, true}}},
      {dtWipeout, false, {{"WIPEOUT cancelled.", kGray, false}, {"Command:", kBlue, true}}},
      {dtBoundaryPick, false, {{"Boundary pick cancelled.", kGray, false}, {"Command:", kBlue, true}}},
      {dtLine, true, {{"Command:", kBlue, true}}},
      {dtNone, true, {{"Command:", kBlue, true}}},  // a tool entity without a tool
  };
  for (const TCase& c : cases) {
    Messages.clear();
    int boundaryCalls = 0;
    int destroyed = 0;
    C.CurrentTool = c.Tool;
    C.State = c.Tool == dtNone ? cstNone : cstDrawing;
    C.ToolPoints = {TPoint3D{1, 2, 0}};
    C.BoundaryCallback = [&](TCADCanvas*, const TPoint3DArray&) { ++boundaryCalls; };
    TCADLine target(nullptr, {0, 0, 0}, {1, 0, 0});
    if (c.Tool == dtPickSectionLine) C.SectionLineTarget = &target;
    if (c.WithObject) C.ToolObject = std::make_unique<TCountedEntity>(&destroyed);
    Esc();
    EXPECT_EQ(Messages, c.Expected) << c.Tool;
    EXPECT_EQ(C.CurrentTool, dtNone) << c.Tool;
    EXPECT_EQ(C.State, cstNone) << c.Tool;
    EXPECT_EQ(C.ToolObject, nullptr) << c.Tool;
    EXPECT_EQ(destroyed, c.WithObject ? 1 : 0) << c.Tool;
    EXPECT_EQ(boundaryCalls, 0) << c.Tool;
    EXPECT_EQ(C.SectionLineTarget, nullptr) << c.Tool;
    if (c.Tool == dtWipeout || c.Tool == dtBoundaryPick) {
      EXPECT_TRUE(C.ToolPoints.empty()) << c.Tool;
      EXPECT_FALSE(C.BoundaryCallback) << c.Tool;
    }
  }
}

TEST_F(KeysTest, EscEndsALassoAndTheOrbitToolReturnsToItsTool) {
  C.State = cstSelecting;
  C.LassoActive = true;
  C.LassoCount = 3;
  Esc();
  EXPECT_FALSE(C.LassoActive);
  EXPECT_EQ(C.State, cstNone);
  EXPECT_TRUE(Messages.empty());

  C.PreviousTool = dtLine;
  C.CurrentTool = dtOrbit;
  C.Orbiting = true;
  EXPECT_TRUE(Esc());
  EXPECT_EQ(C.CurrentTool, dtLine);
  EXPECT_FALSE(C.Orbiting);
  EXPECT_TRUE(Messages.empty());
}

// --- Editing keys ---------------------------------------------------------------------

TEST_F(KeysTest, DeleteErasesTheSelectionAndCtrlZCtrlYUndoAndRedoIt) {
  TCADLine* a = F.AddLine(100, 100, 200, 100);
  F.AddLine(100, 200, 200, 200);
  C.SelectObject(a);
  EXPECT_TRUE(Key(VK_DELETE));
  EXPECT_EQ(C.Objects().Count(), 1);
  EXPECT_FALSE(Key('Z'));  // without Ctrl: not the undo key
  EXPECT_EQ(C.Objects().Count(), 1);
  EXPECT_TRUE(Key('Z', ssCtrl));
  EXPECT_EQ(C.Objects().Count(), 2);
  EXPECT_TRUE(Key('Y', ssCtrl));
  EXPECT_EQ(C.Objects().Count(), 1);
}

TEST_F(KeysTest, AKeyTheOwnerTakesNeverReachesTheCanvas) {
  F.AddLine(100, 100, 200, 100);
  C.SelectAll();
  C.OnKeyDown = [](TCADCanvas*, std::uint16_t& K, TShiftState) {
    if (K == VK_DELETE) K = 0;
  };
  EXPECT_TRUE(Key(VK_DELETE));
  EXPECT_EQ(C.Objects().Count(), 1);
}

// --- Drafting toggles ----------------------------------------------------------------

TEST_F(KeysTest, FunctionKeysToggleTheDraftingAidsAndSayItInColour) {
  Key(VK_F1 + 6);  // F7
  Key(VK_F1 + 6);
  EXPECT_EQ(Messages, (std::vector<TMessage>{{"<Grid on>", kLime, false}, {"<Grid off>", kGray, false}}));
  EXPECT_EQ(StateChanges, 2);
  EXPECT_FALSE(C.GridVisible);

  Messages.clear();
  Key(VK_F1 + 8);  // F9
  EXPECT_TRUE(C.SnapMode);
  EXPECT_TRUE(C.DrawingVars->SnapMode);
  Key(VK_F1 + 8);
  EXPECT_FALSE(C.SnapMode);
  EXPECT_FALSE(C.DrawingVars->SnapMode);
  EXPECT_EQ(Texts(), (std::vector<std::string>{"<Snap on>", "<Snap off>"}));
}

TEST_F(KeysTest, OrthoAndPolarTrackingAreNeverOnTogether) {
  C.SetAutoSnapFlag(8, true);  // polar on
  TDraftingSettings s;
  Key(VK_F1 + 7);  // F8: ortho on
  EXPECT_TRUE(C.OrthoMode);
  EXPECT_TRUE(C.DrawingVars->OrthoMode);
  C.DrawingVars->GetDraftingSettings(s);
  EXPECT_EQ(s.autoSnap & 8, 0);
  Key(VK_F1 + 9);  // F10: polar on, ortho off
  C.DrawingVars->GetDraftingSettings(s);
  EXPECT_EQ(s.autoSnap & 8, 8);
  EXPECT_FALSE(C.OrthoMode);
  EXPECT_FALSE(C.DrawingVars->OrthoMode);
  Key(VK_F1 + 9);  // F10: polar off
  EXPECT_EQ(Messages, (std::vector<TMessage>{
                          {"<Ortho on>", kLime, false}, {"<Polar on>", kLime, false}, {"<Polar off>", kGray, false}}));
  EXPECT_EQ(StateChanges, 3);
}

TEST_F(KeysTest, CtrlEAndF5StepTheIsoplaneButCtrlShiftEDoesNot) {
  EXPECT_FALSE(Key('E', ssCtrl | ssShift));
  EXPECT_TRUE(Key('E', ssCtrl));
  EXPECT_TRUE(Key(VK_F1 + 4));  // F5
  Key(VK_F1 + 4);
  EXPECT_EQ(Texts(), (std::vector<std::string>{"<Isoplane Top>", "<Isoplane Right>", "<Isoplane Left>"}));
  TDraftingSettings s;
  C.DrawingVars->GetDraftingSettings(s);
  EXPECT_EQ(s.snapIsoPair, 0);
}

TEST_F(KeysTest, CtrlShiftWTurnsTheStoredCyclingModeRound) {
  struct TCase {
    std::int32_t Before, After;
    const char* Message;
  };
  const TCase cases[] = {
      {0, 2, "Selection cycling: badge + list"},  {2, -2, "Selection cycling: badge + list"},
      {-2, 2, "Selection cycling: badge + list"}, {1, -1, "Selection cycling: badge only"},
      {-1, 1, "Selection cycling: badge only"},
  };
  for (const TCase& c : cases) {
    Messages.clear();
    C.SetSelectionCycling(c.Before);
    EXPECT_TRUE(Key('W', ssCtrl | ssShift));
    EXPECT_EQ(C.GetSelectionCycling(), c.After);
    EXPECT_EQ(Messages, (std::vector<TMessage>{{c.Message, kNavy, false}}));
  }
  EXPECT_FALSE(Key('W', ssCtrl));
}

// --- Typing into the command line -----------------------------------------------------

TEST_F(KeysTest, TypedCharactersReachTheCommandLineAndEnterSubmitsIt) {
  TCountingCommandLine cl;
  std::vector<std::string> commands;
  cl.OnCommand = [&](TCADCommandLine*, const std::string& Cmd) { commands.push_back(Cmd); };
  C.CommandLine = &cl;

  EXPECT_TRUE(Type('L', "l"));
  EXPECT_EQ(cl.GetInputText(), "L");
  Type('I', "i");
  Type('N', "n");
  Type('E', "e");
  Type(VK_UNKNOWN, "1");  // a key the canvas has no code for, by its text
  EXPECT_EQ(cl.GetInputText(), "LINE1");
  EXPECT_TRUE(Type(VK_RETURN, "\r"));
  EXPECT_EQ(commands, std::vector<std::string>{"LINE1"});
  EXPECT_EQ(cl.GetInputText(), "");

  // A blank submits unless the running command takes it literally.
  Type('C', "c");
  EXPECT_TRUE(Type(VK_SPACE, " "));
  EXPECT_EQ(commands, (std::vector<std::string>{"LINE1", "C"}));
  cl.OnQueryLiteralSpace = [](TCADCommandLine*) { return true; };
  cl.CommandActive = true;
  Type('A', "a");
  Type(VK_SPACE, " ");
  Type('B', "b");
  // A free-text prompt keeps the typed case (file names, texts).
  EXPECT_EQ(cl.GetInputText(), "a b");

  // F2 opens the command line's history window.
  EXPECT_TRUE(Key(VK_F2));
  EXPECT_EQ(cl.HistoryWindows, 1);
  C.CommandLine = nullptr;
}

TEST_F(KeysTest, WithoutACommandLineTypingAndEnterAreLeftAlone) {
  EXPECT_FALSE(Type('L', "l"));
  EXPECT_FALSE(Type(VK_RETURN, "\r"));
}

TEST_F(KeysTest, SpaceDuringALassoDragCyclesWindowCrossingAndFence) {
  C.MouseMove(TCanvasMouseEvent{mbLeft, ssNone, 300, 300});
  C.MouseDown(TCanvasMouseEvent{mbLeft, ssLeft, 300, 300});
  C.MouseMove(TCanvasMouseEvent{mbLeft, ssLeft, 320, 300});
  ASSERT_TRUE(C.LassoActive);
  EXPECT_EQ(C.LassoCrossing, 0);
  std::vector<std::int32_t> modes;
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(Type(VK_SPACE, " "));
    modes.push_back(C.LassoCrossing);
  }
  EXPECT_EQ(modes, (std::vector<std::int32_t>{1, 2, 0}));
  EXPECT_TRUE(C.LassoActive);
  EXPECT_TRUE(C.LassoCrossingFixed);
  // The fixed mode stays when the drag goes left.
  Type(VK_SPACE, " ");
  C.MouseMove(TCanvasMouseEvent{mbLeft, ssLeft, 200, 320});
  EXPECT_EQ(C.LassoCrossing, 1);
  EXPECT_EQ(C.State, cstSelecting);
}

TEST_F(KeysTest, FlyModeKeysAreHeldUntilReleasedAndTypeNothing) {
  TCountingCommandLine cl;
  C.CommandLine = &cl;
  C.Camera.Mode = cmFly;
  EXPECT_FALSE(Type('W', "w"));
  EXPECT_TRUE(C.FlyKeys['W']);
  EXPECT_EQ(cl.GetInputText(), "");
  std::uint16_t k = 'W';
  C.KeyUp(k, ssNone);
  EXPECT_FALSE(C.FlyKeys['W']);
  Key('X');
  EXPECT_FALSE(C.FlyKeys['X']);  // not a fly key
  C.CommandLine = nullptr;
}

}  // namespace
}  // namespace velmo::test
