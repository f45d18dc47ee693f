// Dynamic input: the fields beside the cursor while a point is asked for.
// Typed values are locked by Tab or a separator, constrain the cursor, and
// Enter completes the point: to a command as "*x,y,z" on the command line,
// to a built-in tool as a click. Also the hints, the field texts the
// overlay shows, and when locks stop counting.
//
// The view is a pixel window (800 x 600 client, one pixel per drawing
// unit): drawing point (x, y) is pixel (x, 600 - y).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>
#include <vector>

#include "canvas/CADCanvas.h"
#include "canvas/CADCommandLine.h"
#include "entities/CADDrawingVars.h"
#include "entities/CADLine.h"
#include "entities/CADPolyline.h"
#include "tests/canvas/PickTestSupport.h"

namespace velmo::test {
namespace {

class DynInputTest : public ::testing::Test {
 protected:
  TPickFixture F;
  TCADCanvas& C = F.Canvas;
  TCADCommandLine Line;
  TProcessSettingsScope Restore;
  std::vector<std::string> Errors;

  void SetUp() override {
    C.CommandLine = &Line;
    Line.LinkedCanvas = &C;
    C.OsnapEnabled = false;
    C.DrawingVars->LUprec = 2;
    C.DrawingVars->AUprec = 0;
    SetDyn(3, 1, 0);
    C.OnMessage = [this](TCADCanvas*, const std::string& M, TColor Colour, bool) {
      if (Colour == 0x0000FF) Errors.push_back(M);
    };
  }
  void SetDyn(int Mode, int PiFormat, int PiCoords) {
    TDraftingSettings s;
    C.DrawingVars->GetDraftingSettings(s);
    s.dynMode = Mode;
    s.dynPiFormat = PiFormat;
    s.dynPiCoords = PiCoords;
    s.dynPrompt = 1;
    s.dynInfoTips = 1;
    s.dynPiVis = 1;
    C.DrawingVars->SetDraftingSettings(s);
  }
  // A command asks for a point from Base.
  void CommandAsks(const TPoint3D& Base, bool HasBase = true) {
    C.WaitingForPoint = true;
    C.SetCommandDynamicInput(true, HasBase, Base);
  }
  void MoveTo(double X, double Y) {
    const TPoint p = C.WorldToScreen(TPoint3D{X, Y, 0});
    C.MouseMove(TCanvasMouseEvent{mbLeft, ssNone, p.X, p.Y});
  }
  // Types Text and presses the key (Tab or Enter) through the command
  // line's hooks, as the input line offers them.
  void Type(const std::string& Text) {
    for (char ch : Text) {
      char k = ch;
      if (C.DynamicInputKeyPress(k)) continue;
      Line.SetInputText(Line.GetInputText() + ch);
    }
  }
  void Key(std::uint16_t K, TShiftState Shift = ssNone) {
    std::uint16_t k = K;
    C.DynamicInputKeyDown(k, Shift);
  }
};

TEST_F(DynInputTest, PolarDistanceTabAngleEnterGivesTheCommandAnAbsolutePoint) {
  SetDyn(3, 0, 0);
  CommandAsks(TPoint3D{0, 0, 0});
  MoveTo(100, 100);
  EXPECT_EQ(C.GetDynamicInputMode(), 0);
  Type("5");
  Key(VK_TAB);
  EXPECT_EQ(Line.GetInputText(), "");
  EXPECT_EQ(C.DynamicInputEditField(), 1);
  Type("30");
  Key(VK_RETURN);
  // Not consumed: the command line submits the rewritten text.
  const std::string text = Line.GetInputText();
  ASSERT_EQ(text.substr(0, 1), "*");
  double x = 0, y = 0, z = 0;
  ASSERT_EQ(std::sscanf(text.c_str(), "*%lf,%lf,%lf", &x, &y, &z), 3);
  EXPECT_NEAR(x, 5 * std::cos(std::numbers::pi / 6), 1e-12);
  EXPECT_NEAR(y, 2.5, 1e-12);
  EXPECT_EQ(z, 0);
  TPoint3D base;
  EXPECT_FALSE(C.IsDynamicInputLocked(base));
}

TEST_F(DynInputTest, AZeroDistanceIsRefusedAndTheTextStays) {
  SetDyn(3, 0, 0);
  CommandAsks(TPoint3D{0, 0, 0});
  Line.SetInputText("0");
  Key(VK_TAB);
  EXPECT_EQ(Line.GetInputText(), "0");
  EXPECT_EQ(C.DynamicInputEditField(), 0);
  TPoint3D base;
  EXPECT_FALSE(C.IsDynamicInputLocked(base));
}

TEST_F(DynInputTest, ACommaAfterANumberInPolarModeSwitchesToCartesian) {
  SetDyn(3, 0, 1);
  CommandAsks(TPoint3D{10, 10, 0});
  Type("3,");
  EXPECT_EQ(C.GetDynamicInputMode(), 1);
  EXPECT_TRUE(C.DynLocks.Locked[0]);
  EXPECT_DOUBLE_EQ(C.DynLocks.Values[0], 3);
  EXPECT_EQ(C.DynamicInputEditField(), 1);
  EXPECT_EQ(Line.GetInputText(), "");
  Type("4");
  Key(VK_RETURN);
  EXPECT_EQ(Line.GetInputText(), "*3,4,0");  // DYNPICOORDS 1: absolute
}

TEST_F(DynInputTest, CartesianRelativeTabThenEnterIsAnOffsetFromTheBase) {
  SetDyn(1, 1, 0);  // pointer input only, Cartesian
  CommandAsks(TPoint3D{10, 20, 0});
  Line.SetInputText("@3");
  Key(VK_TAB);
  EXPECT_TRUE(C.DynLocks.Relative);
  Line.SetInputText("4");
  Key(VK_RETURN);
  EXPECT_EQ(Line.GetInputText(), "*13,24,0");
}

TEST_F(DynInputTest, LocksConstrainTheCursorOnEveryMove) {
  SetDyn(3, 0, 0);
  CommandAsks(TPoint3D{0, 0, 0});
  Line.SetInputText("50");
  Key(VK_TAB);
  MoveTo(0, 200);
  EXPECT_NEAR(C.CursorPoint.X, 0, 1e-9);
  EXPECT_NEAR(C.CursorPoint.Y, 50, 1e-9);
  MoveTo(300, 0);
  EXPECT_NEAR(C.CursorPoint.X, 50, 1e-9);
}

TEST_F(DynInputTest, AKeywordUnlocksAndGoesToTheCommandUnchanged) {
  CommandAsks(TPoint3D{0, 0, 0});
  Line.SetInputText("5");
  Key(VK_TAB);
  Line.SetInputText("Close");
  Key(VK_RETURN);
  EXPECT_EQ(Line.GetInputText(), "Close");
  TPoint3D base;
  EXPECT_FALSE(C.IsDynamicInputLocked(base));
  // Without a lock a keyword is left alone too.
  EXPECT_FALSE(C.DynamicInputEnter("Undo"));
}

TEST_F(DynInputTest, WithoutALockTypedCoordinatesBecomeRelativeToTheCommandsBase) {
  SetDyn(3, 1, 0);
  CommandAsks(TPoint3D{10, 20, 0});
  EXPECT_FALSE(C.DynamicInputEnter("3,4"));
  EXPECT_EQ(Line.GetInputText(), "@3,4");
  Line.SetInputText("");
  SetDyn(3, 1, 1);  // absolute pointer input
  EXPECT_FALSE(C.DynamicInputEnter("3,4"));
  EXPECT_EQ(Line.GetInputText(), "");
}

TEST_F(DynInputTest, BadNumbersAreReportedAndNothingIsDelivered) {
  SetDyn(1, 1, 0);
  CommandAsks(TPoint3D{0, 0, 0});
  Line.SetInputText("3");
  Key(VK_TAB);
  EXPECT_TRUE(C.DynamicInputEnter("4;5"));
  EXPECT_EQ(Errors, (std::vector<std::string>{"Requires a numeric value."}));
  EXPECT_TRUE(C.DynamicInputEnter("4,x"));
  EXPECT_EQ(Errors.back(), "Invalid point.");
}

TEST_F(DynInputTest, TheBuiltInLineToolTakesTheLockedPointAsAClick) {
  SetDyn(3, 0, 0);
  C.SetCurrentTool(dtLine);
  ASSERT_TRUE(C.EnterTypedPoint("100,100"));
  MoveTo(100, 300);
  Line.SetInputText("40");
  Key(VK_TAB);
  Line.SetInputText("90");
  Key(VK_RETURN);
  EXPECT_EQ(Line.GetInputText(), "");  // consumed
  C.FinishToolByEnter();
  const auto items = ListItems(C);
  ASSERT_EQ(items.size(), 1u);
  EXPECT_NEAR(items[0]->GetPoint(1).X, 100, 1e-9);
  EXPECT_NEAR(items[0]->GetPoint(1).Y, 140, 1e-9);
}

TEST_F(DynInputTest, LocksMadeAtAnotherBaseAreInertAndTheNextTabClearsThem) {
  SetDyn(3, 0, 0);
  C.SetCurrentTool(dtPolyline);
  ASSERT_TRUE(C.EnterTypedPoint("100,100"));
  Line.SetInputText("30");
  Key(VK_TAB);
  TPoint3D base;
  ASSERT_TRUE(C.IsDynamicInputLocked(base));
  // The next vertex moves the base (a typed point keeps the locks).
  C.DynLocks.Locked[1] = false;
  ASSERT_TRUE(C.EnterTypedPoint("200,100"));
  EXPECT_FALSE(C.IsDynamicInputLocked(base));
  EXPECT_EQ(C.DynamicInputEditField(), 0);
  MoveTo(200, 180);
  EXPECT_NEAR(C.CursorPoint.Y, 180, 1e-9);  // not applied
  Line.SetInputText("");
  Key(VK_TAB);
  EXPECT_FALSE(C.DynLocks.Locked[0]);
}

TEST_F(DynInputTest, TabCyclesSnapsFirstButShiftTabAlwaysSwitchesFields) {
  C.OsnapEnabled = true;
  C.OsnapTypes = TOsnapTypes{ostEndpoint, ostNearest};
  F.AddLine(100, 100, 200, 100);
  CommandAsks(TPoint3D{0, 0, 0});
  MoveTo(102, 101);
  Line.SetInputText("5");
  Key(VK_TAB);
  // The endpoint and the nearest point: the snap cycles, the fields stay.
  EXPECT_GE(C.SnapCycleIndex, 0);
  EXPECT_EQ(Line.GetInputText(), "5");
  EXPECT_EQ(C.DynamicInputEditField(), 0);
  Key(VK_TAB, ssShift);
  EXPECT_EQ(C.DynamicInputEditField(), 1);
  EXPECT_EQ(Line.GetInputText(), "");
}

TEST_F(DynInputTest, HintsFollowTheMode) {
  std::string hint;
  C.GetDynamicInputHint(hint);
  EXPECT_EQ(hint, "");
  C.WaitingForPoint = true;
  C.GetDynamicInputHint(hint);
  EXPECT_EQ(hint, "Type x,y");
  C.SetLastPoint(TPoint3D{1, 1, 0});
  CommandAsks(TPoint3D{0, 0, 0});
  SetDyn(3, 0, 0);
  C.GetDynamicInputHint(hint);
  EXPECT_EQ(hint, "Tab: next field   , : X,Y   < : angle");
  SetDyn(1, 1, 0);
  C.GetDynamicInputHint(hint);
  EXPECT_EQ(hint, "Tab: next field   @ : from the last point");
  C.SetCommandWidthHeightInput(true, 0.0);
  C.GetDynamicInputHint(hint);
  EXPECT_EQ(hint, "Tab: next field   width, height");
  C.SetCommandDynamicInput(false, false, TPoint3D{});
  C.GetDynamicInputHint(hint);
  EXPECT_EQ(hint, "Type x,y   @dx,dy   @dist<angle");
}

TEST_F(DynInputTest, TheOverlayShowsDistanceAndAngleOrTheLockedTexts) {
  SetDyn(3, 0, 0);
  Line.PromptText = "Specify next point:";
  CommandAsks(TPoint3D{100, 100, 0});
  MoveTo(100, 130);
  TDynInputView v;
  C.BuildDynamicInputView(v);
  EXPECT_EQ(v.Prompt, "Specify next point:");
  EXPECT_TRUE(v.Fields);
  EXPECT_EQ(v.Field1, "30.00");
  EXPECT_EQ(v.Field2, "< 90\xC2\xB0");
  Line.SetInputText("12");
  Key(VK_TAB);
  C.BuildDynamicInputView(v);
  EXPECT_EQ(v.Field1, "12");
  EXPECT_TRUE(v.Locked1);
  EXPECT_EQ(v.ActiveField, 1);
  Line.SetInputText("4");
  C.BuildDynamicInputView(v);
  EXPECT_EQ(v.Field2, "4");
}

TEST_F(DynInputTest, PointerInputAloneShowsTheCursorCoordinates) {
  SetDyn(1, 1, 0);
  C.SetCurrentTool(dtLine);
  MoveTo(40, 50);
  TDynInputView v;
  C.BuildDynamicInputView(v);
  EXPECT_FALSE(v.Fields);
  EXPECT_EQ(v.Field1, "40.00");
  EXPECT_EQ(v.Field2, "50.00");
  // The prompt "Command:" is dropped while no point is asked for.
  C.SetCurrentTool(dtNone);
  Line.PromptText = "Command:";
  C.BuildDynamicInputView(v);
  EXPECT_EQ(v.Prompt, "");
}

TEST_F(DynInputTest, ResetClearsTheCommandLineOnlyWhenSomethingWasSetAndAsked) {
  Line.SetInputText("abc");
  C.ResetDynamicInput(true);
  EXPECT_EQ(Line.GetInputText(), "abc");
  CommandAsks(TPoint3D{0, 0, 0});
  Line.SetInputText("5");
  Key(VK_TAB);
  Line.SetInputText("7");
  C.ResetDynamicInput(true);
  EXPECT_EQ(Line.GetInputText(), "");
  EXPECT_EQ(C.DynEditField, 0);
}

}  // namespace
}  // namespace velmo::test
