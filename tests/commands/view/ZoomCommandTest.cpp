// ZOOM with every option, the view history it leaves, real-time and
// Dynamic zoom, the layout-viewport refusals, and the one-step view
// commands. The canvas shows a 1000 x 1000 pixel drawing area without rulers
// and starts on the window (0,100)-(0,100), 10 pixels per unit.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "commands/CommandTestHarness.h"
#include "commands/view/CmdZoom.h"
#include "entities/CADDrawingVars.h"

namespace velmo::test {
namespace {

constexpr TColor kOrange = 24768;
constexpr TColor kNavy = 8388608;

// A layout viewport the canvas works through.
class TFakeViewport : public ICanvasViewport {
 public:
  double Scale = 100.0;
  bool Locked = false;
  double GetViewCenterX() const override { return 0.0; }
  double GetViewCenterY() const override { return 0.0; }
  void SetViewCenter(double, double) override {}
  double GetViewScale() const override { return Scale; }
  void SetViewScale(double Value) override { Scale = Value; }
  double GetTwistDegrees() const override { return 0.0; }
  double GetPaperWidth() const override { return 350.0; }
  double GetPaperHeight() const override { return 230.0; }
  TPoint3D GetPaperCorner() const override { return {}; }
  bool IsViewLocked() const override { return Locked; }
};

class ZoomCommandTest : public ::testing::Test {
 protected:
  TCommandTestHarness h;
  void SetUp() override {
    h.Canvas.RulerVisible = false;
    h.Canvas.SetViewWindow(0, 100, 0, 100);
    h.MarkHistory();
  }
  const TViewportParams& View() const { return h.Canvas.OwnView(); }
  void ExpectWindow(double X1, double X2, double Y1, double Y2, const std::string& What = "") {
    EXPECT_NEAR(View().MinX, X1, 1e-9) << What;
    EXPECT_NEAR(View().MaxX, X2, 1e-9) << What;
    EXPECT_NEAR(View().MinY, Y1, 1e-9) << What;
    EXPECT_NEAR(View().MaxY, Y2, 1e-9) << What;
  }
  std::size_t History() const { return h.Canvas.BackHistory().size(); }
  TZoomCmd* Zoom() { return dynamic_cast<TZoomCmd*>(h.Registry().ActiveCommand.get()); }
  // A press of the button with the cursor on world point P, and a move
  // there with the given shift state.
  void Press(const TPoint3D& P, TMouseButton Button = mbLeft) {
    h.Bridge->SetCursorPoint(P);
    const TPoint s = h.Bridge->WorldToScreen(P);
    h.Bridge->MouseDown(Button, ssNone, s.X, s.Y);
  }
  void Drag(const TPoint3D& P, TShiftState Shift) {
    h.Bridge->SetCursorPoint(P);
    const TPoint s = h.Bridge->WorldToScreen(P);
    h.Bridge->MouseMove(Shift, s.X, s.Y);
  }
  // The same with the pointer on a pixel: the cursor is the drawing point
  // under it in the view shown at that moment, as the canvas computes it.
  void PressPixel(int X, int Y, TMouseButton Button = mbLeft) {
    h.Bridge->SetCursorPoint(h.Canvas.ScreenToWorld(TPoint{X, Y}));
    h.Bridge->MouseDown(Button, ssNone, X, Y);
  }
  void DragPixel(int X, int Y, TShiftState Shift) {
    h.Bridge->SetCursorPoint(h.Canvas.ScreenToWorld(TPoint{X, Y}));
    h.Bridge->MouseMove(Shift, X, Y);
  }
};

TEST(ZoomScaleText, KindsAndNumbers) {
  struct Case {
    const char* Text;
    bool Ok;
    int Kind;
    double N;
  };
  const Case cases[] = {
      {"2X", true, 1, 2.0}, {"0.5XP", true, 2, 0.5}, {".5xp", true, 2, 0.5}, {"0,5x", true, 1, 0.5},
      {"3", true, 0, 3.0},  {" 2x ", true, 1, 2.0},  {"X", false, 0, 0},     {"XP", false, 0, 0},
      {"-2X", false, 0, 0}, {"0", false, 0, 0},      {"abc", false, 0, 0},   {"", false, 0, 0},
  };
  for (const Case& c : cases) {
    int kind = -1;
    double n = -1;
    EXPECT_EQ(ParseZoomScale(c.Text, kind, n), c.Ok) << c.Text;
    if (!c.Ok) continue;
    EXPECT_EQ(kind, c.Kind) << c.Text;
    EXPECT_DOUBLE_EQ(n, c.N) << c.Text;
  }
}

TEST_F(ZoomCommandTest, MainPromptAndRelativeScale) {
  h.Script({{"ZOOM",
             "Specify corner of window, enter a scale factor (nX or nXP), or "
             "[All/Center/Dynamic/Extents/Previous/Scale/Window/Object] <real time>:"},
            {"2X", "Command:"}});
  // Twice the magnification about the centre (50,50).
  ExpectWindow(25, 75, 25, 75);
  EXPECT_EQ(History(), 1u);
  EXPECT_EQ(h.UndoCount(), 0);  // views record no undo
}

TEST_F(ZoomCommandTest, PlainScaleIsRelativeToTheLimits) {
  // The limits are 1000 high (-500..500): scale 2 shows 500, about (50,50).
  h.Type("ZOOM 2");
  ExpectWindow(-200, 300, -200, 300);
  // Limits of no height take the current view's height.
  h.Canvas.DrawingVars->LimMin = {0, 0, 0};
  h.Canvas.DrawingVars->LimMax = {100, 0, 0};
  h.Type("ZOOM 5");
  ExpectWindow(0, 100, 0, 100);  // 500 / 5 = 100 about (50,50)
}

TEST_F(ZoomCommandTest, PaperScaleNeedsALayoutViewport) {
  h.Type("ZOOM .5XP");
  EXPECT_TRUE(h.HasMessage("nXP scales the view of a layout viewport: double-click into one first.", kOrange));
  ExpectWindow(0, 100, 0, 100);
  EXPECT_EQ(History(), 0u);
  TFakeViewport vp;
  h.Canvas.ActiveViewport = &vp;
  h.Type("ZOOM .5XP");
  EXPECT_DOUBLE_EQ(vp.Scale, 2.0);
  h.Type("ZOOM 4X");  // inside the viewport the view scale is divided
  EXPECT_DOUBLE_EQ(vp.Scale, 0.5);
  h.Canvas.ActiveViewport = nullptr;
}

TEST_F(ZoomCommandTest, OptionsRefusedInsideALayoutViewport) {
  TFakeViewport vp;
  h.Canvas.ActiveViewport = &vp;
  for (const char* option : {"A", "C", "D", "P", "O", "3"}) {
    h.MarkHistory();
    h.Type(std::string("ZOOM ") + option);
    EXPECT_TRUE(h.HasMessage("This ZOOM option is not available inside a layout viewport.", kOrange)) << option;
    EXPECT_EQ(h.Prompt(), "Command:") << option;
  }
  h.Canvas.ActiveViewport = nullptr;
}

TEST_F(ZoomCommandTest, WindowFromTheArgumentTextAlone) {
  h.Type("ZOOM W 10,20 30,40");
  EXPECT_EQ(h.Prompt(), "Command:");
  ExpectWindow(10, 30, 20, 40);
  EXPECT_EQ(History(), 1u);
  // Corners given one by one, the first by a click: the rubber window runs
  // from it meanwhile.
  h.Type("ZOOM");
  Press({12, 22, 0});
  EXPECT_EQ(h.Prompt(), "Specify opposite corner:");
  EXPECT_TRUE(h.Bridge->RubberWindowOn);
  EXPECT_EQ(h.Bridge->RubberWindowCorner, h.Bridge->WorldToScreen({12, 22, 0}));
  h.Type("14,24");
  EXPECT_FALSE(h.Bridge->RubberWindowOn);
  ExpectWindow(12, 14, 22, 24);
}

TEST_F(ZoomCommandTest, WindowWithCoincidentCornersIsRefused) {
  h.Type("ZOOM 5,5");
  h.MarkHistory();
  h.Type("5,5");
  EXPECT_TRUE(h.HasMessage("Invalid window.", clCmdError));
  EXPECT_EQ(h.Prompt(), "Command:");
  ExpectWindow(0, 100, 0, 100);
  EXPECT_FALSE(h.Bridge->RubberWindowOn);
}

TEST_F(ZoomCommandTest, PreviousWalksTheHistory) {
  h.Type("ZOOM P");
  EXPECT_TRUE(h.HasMessage("No previous view saved.", kOrange));
  ExpectWindow(0, 100, 0, 100);
  h.Type("ZOOM 2X");
  h.Type("ZOOM 2X");
  ExpectWindow(37.5, 62.5, 37.5, 62.5);
  h.Type("ZOOM P");
  ExpectWindow(25, 75, 25, 75);
  h.Type("ZOOM P");
  ExpectWindow(0, 100, 0, 100);
  EXPECT_EQ(h.Canvas.ForwardHistory().size(), 2u);
}

TEST_F(ZoomCommandTest, CenterAndHeight) {
  h.Script({{"ZOOM C", "Specify center point:"},
            {"20,30", "Enter magnification or height <100.0000>:"},
            {"2X", "Command:"}});
  ExpectWindow(-5, 45, 5, 55);  // height 100 / 2 about (20,30)
  h.Type("ZOOM C 0,0");
  h.Type("10");
  ExpectWindow(-5, 5, -5, 5);
  // Enter keeps the height and only moves the centre.
  h.Type("ZOOM C 3,3");
  h.Enter();
  ExpectWindow(-2, 8, -2, 8);
  // A paper scale or a text is no height.
  h.Type("ZOOM C 0,0");
  h.MarkHistory();
  h.Type("2XP");
  EXPECT_TRUE(h.HasMessage("Requires a positive height or a magnification nX.", clCmdError));
  EXPECT_EQ(h.Prompt(), "Enter magnification or height <10.0000>:");
  h.Type("abc");
  EXPECT_EQ(h.Prompt(), "Enter magnification or height <10.0000>:");
}

TEST_F(ZoomCommandTest, ScaleOption) {
  h.Script({{"ZOOM S", "Enter a scale factor (nX or nXP):"}});
  h.MarkHistory();
  h.Enter();  // as an invalid scale
  EXPECT_TRUE(h.HasMessage("Requires a positive number, nX or nXP.", clCmdError));
  h.Type("abc");
  EXPECT_EQ(h.Prompt(), "Enter a scale factor (nX or nXP):");
  h.Type("4x");
  EXPECT_EQ(h.Prompt(), "Command:");
  ExpectWindow(37.5, 62.5, 37.5, 62.5);
}

TEST_F(ZoomCommandTest, UnknownOptionAndInvalidPoints) {
  h.Type("ZOOM");
  h.MarkHistory();
  h.Type("Q");
  EXPECT_TRUE(h.HasMessage("Point or option keyword required.", clCmdError));
  EXPECT_EQ(h.Prompt().rfind("Specify corner of window", 0), 0u);
  h.Type("W");
  EXPECT_EQ(h.Prompt(), "Specify first corner:");
  h.Type("abc");
  EXPECT_TRUE(h.HasMessage("Invalid point.", clCmdError));
  EXPECT_EQ(h.Prompt(), "Specify first corner:");
  h.Enter();
  EXPECT_EQ(h.Prompt(), "Command:");
  ExpectWindow(0, 100, 0, 100);
}

TEST_F(ZoomCommandTest, AllShowsTheLimitsWidenedByTheDrawing) {
  h.AddLine({0, 0, 0}, {600, 10, 0});
  h.Type("ZOOM A");
  // Limits (-500,-500)-(500,500) widened to x 600: 1100 x 1000, fitted into
  // the square area with the height grown to 1100 about y 0.
  ExpectWindow(-500, 600, -550, 550);
}

TEST_F(ZoomCommandTest, ObjectZoomsToTheSelection) {
  h.Script({{"ZOOM O", "Select objects:"}, {"", "Command:"}});  // nothing selected: no zoom
  ExpectWindow(0, 100, 0, 100);
  TDrawObject* line = h.AddLine({0, 0, 0}, {20, 10, 0});
  h.Canvas.SelectObject(line);
  h.Type("ZOOM O");
  // The box grown by 5 % of its larger side (1): (-1,-1)-(21,11); the height
  // is then fitted to the square area: 22 about y 5.
  ExpectWindow(-1, 21, -6, 16);
  EXPECT_EQ(h.SelectedCount(), 0);
  // Selecting at the prompt: a pick on the line, then Enter.
  h.Canvas.SetViewWindow(0, 100, 0, 100);
  h.Type("ZOOM O");
  h.Type("10,5");
  EXPECT_EQ(h.SelectedCount(), 1);
  h.Enter();
  ExpectWindow(-1, 21, -6, 16);
}

TEST_F(ZoomCommandTest, RealTimeDragsZoomAndARightClickEnds) {
  h.Script({{"ZOOM",
             "Specify corner of window, enter a scale factor (nX or nXP), or "
             "[All/Center/Dynamic/Extents/Previous/Scale/Window/Object] <real time>:"},
            {"", "Press ESC or ENTER to exit, or right-click to display shortcut menu."}});
  EXPECT_EQ(History(), 1u);  // the view before real time
  PressPixel(500, 500);
  // 240 pixels upward in steps of 40: 2^(240/120) = 4 times the magnification.
  for (int y = 460; y >= 260; y -= 40) DragPixel(500, y, ssLeft);
  EXPECT_NEAR(View().MaxY - View().MinY, 25.0, 1e-9);
  EXPECT_NEAR((View().MinY + View().MaxY) / 2, 50.0, 1e-9);
  // Without the button held the drag ends; further moves do nothing.
  DragPixel(500, 500, ssNone);
  DragPixel(500, 700, ssLeft);
  EXPECT_NEAR(View().MaxY - View().MinY, 25.0, 1e-9);
  EXPECT_EQ(History(), 1u);  // the steps record no history
  h.Bridge->ContextMenuSuppressed = false;
  PressPixel(500, 700, mbRight);
  EXPECT_TRUE(h.Bridge->ContextMenuSuppressed);
  EXPECT_EQ(h.Prompt(), "Command:");
  // Esc in real time ends without "*Cancel*".
  h.Type("ZOOM");
  h.Enter();
  h.MarkHistory();
  h.Esc();
  EXPECT_FALSE(h.HasMessage("*Cancel*"));
  EXPECT_EQ(h.Prompt(), "Command:");
}

TEST_F(ZoomCommandTest, DynamicPanThenSizeThenAccept) {
  h.Script(
      {{"ZOOM D", "Move the view box and press ENTER to accept, or click to switch between panning and sizing it:"}});
  // The overview: the limits (1000 x 1000 about the origin) fill 80 %: 1250.
  ExpectWindow(-625, 625, -625, 625, "overview");
  EXPECT_TRUE(static_cast<bool>(h.Canvas.OnGLOverlay));
  // Panning: the 100 x 100 box follows the pointer.
  Drag({100, 100, 0}, ssNone);
  Press({100, 100, 0});  // to sizing: the anchor is the left edge's middle, (50,100)
  // From the anchor 40 along, 10 up: width 40 (above the 8-pixel minimum of
  // 8 / 0.8 = 10 units), height 40, centre (70,110).
  Drag({90, 110, 0}, ssNone);
  Press({90, 110, 0});  // back to panning
  h.Enter();
  EXPECT_EQ(h.Prompt(), "Command:");
  ExpectWindow(50, 90, 90, 130, "the box");
  EXPECT_FALSE(static_cast<bool>(h.Canvas.OnGLOverlay));
  ASSERT_FALSE(h.Canvas.BackHistory().empty());
  const TViewWindow before = h.Canvas.BackHistory().back();
  EXPECT_EQ(before, (TViewWindow{0, 100, 0, 100}));  // the view from before Dynamic
}

TEST_F(ZoomCommandTest, DynamicEscRestoresTheExactStartingWindow) {
  bool oldOverlayRan = false;
  h.Canvas.OnGLOverlay = [&](TCADCanvas*) { oldOverlayRan = true; };
  h.Type("ZOOM D");
  h.Canvas.OnGLOverlay(&h.Canvas);  // the command's painter calls the saved one first
  EXPECT_TRUE(oldOverlayRan);
  Drag({300, 300, 0}, ssNone);
  h.MarkHistory();
  h.Esc();
  EXPECT_TRUE(h.HasMessage("*Cancel*", clCmdError));
  ExpectWindow(0, 100, 0, 100);
  oldOverlayRan = false;
  ASSERT_TRUE(static_cast<bool>(h.Canvas.OnGLOverlay));
  h.Canvas.OnGLOverlay(&h.Canvas);  // the old handler is back
  EXPECT_TRUE(oldOverlayRan);
  EXPECT_EQ(History(), 0u);
}

TEST_F(ZoomCommandTest, DynamicOverlayShapes) {
  h.AddLine({0, 0, 0}, {10, 10, 0});
  h.Type("ZOOM D");
  TZoomCmd* zoom = Zoom();
  ASSERT_NE(zoom, nullptr);
  std::vector<TZoomCmd::TOverlayBox> boxes;
  std::vector<TZoomCmd::TOverlayLine> lines;
  zoom->OverlayShapes(boxes, lines);
  // Extents (dashed blue), the starting view (dashed green), the box (solid
  // grey with a light fill).
  ASSERT_EQ(boxes.size(), 3u);
  EXPECT_EQ((std::vector<int>{boxes[0].R, boxes[0].G, boxes[0].B}), (std::vector<int>{60, 120, 255}));
  EXPECT_TRUE(boxes[0].Dashed);
  EXPECT_EQ((std::vector<int>{boxes[1].R, boxes[1].G, boxes[1].B}), (std::vector<int>{0, 200, 0}));
  EXPECT_EQ(boxes[2].FillAlpha, 24);
  EXPECT_FALSE(boxes[2].Dashed);
  // The box is 100 units at the overview's 0.8 pixels per unit: 80 pixels;
  // the overview (-625..625 both ways) puts its centre (50,50) at pixel
  // ((50 + 625) * 0.8, (625 - 50) * 0.8) = (540, 460).
  EXPECT_EQ(boxes[2].P1, (TPoint{500, 420}));
  EXPECT_EQ(boxes[2].P2, (TPoint{580, 500}));
  // Panning marker: a cross of s = min(40, 40) / 3 = 13, at most 12.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].P1, (TPoint{528, 448}));
  EXPECT_EQ(lines[0].P2, (TPoint{552, 472}));
  Press({50, 50, 0});  // sizing: an arrow at the right edge x = 540 + 40
  zoom->OverlayShapes(boxes, lines);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].P1, (TPoint{580 - 36, 460}));
  EXPECT_EQ(lines[0].P2, (TPoint{578, 460}));
  EXPECT_EQ(lines[1].P2, (TPoint{578 - 12, 460 - 6}));
  h.Esc();
  // In a turned view no extents rectangle is drawn.
  h.Canvas.SetViewTwist(0.3);
  h.Type("ZOOM D");
  ASSERT_NE(Zoom(), nullptr);
  Zoom()->OverlayShapes(boxes, lines);
  EXPECT_EQ(boxes.size(), 2u);
  h.Esc();
}

TEST_F(ZoomCommandTest, DynamicInA3DViewIsRefused) {
  h.Canvas.F3DMode = true;
  h.Type("ZOOM D");
  EXPECT_TRUE(h.HasMessage("ZOOM Dynamic works in a plan view: return to one (PLAN) first.", kOrange));
  EXPECT_EQ(h.Prompt(), "Command:");
  h.Canvas.F3DMode = false;
}

TEST_F(ZoomCommandTest, OneStepCommands) {
  h.Type("ZI");
  EXPECT_NEAR(View().MaxY - View().MinY, 100.0 / h.Canvas.ZoomFactor, 1e-9);
  h.Type("ZO");
  EXPECT_NEAR(View().MaxY - View().MinY, 100.0, 1e-9);
  EXPECT_EQ(History(), 2u);
  h.AddLine({0, 0, 0}, {10, 0, 0});
  h.Type("ZE");
  EXPECT_EQ(h.Prompt(), "Command:");
  EXPECT_LT(View().MaxX - View().MinX, 100.0);  // the drawing is 10 wide

  // The canvas's own tools keep their prompt: the command ends without
  // "Command:".
  h.CommandLine.SetPromptText("(canvas tool)");
  h.Type("ZW");
  EXPECT_TRUE(h.HasMessage("ZOOM Window: click first corner, then second corner.", kNavy));
  EXPECT_EQ(h.Canvas.State, cstZooming);
  EXPECT_FALSE(h.CommandActive());
  EXPECT_EQ(h.Prompt(), "(canvas tool)");
  h.Canvas.State = cstNone;

  h.Type("PAN");
  EXPECT_EQ(h.Prompt(), "(canvas tool)");
  EXPECT_TRUE(h.HasMessage("PAN active \xE2\x80\x94 drag to pan, Escape or right-click to exit.", clCmdSuccess));
  EXPECT_EQ(h.Canvas.State, cstPanning);
  h.Canvas.State = cstNone;

  for (const char* name : {"REGEN", "RE", "REGENALL", "REA"}) {
    h.MarkHistory();
    h.Type(name);
    EXPECT_TRUE(h.HasMessage("Regenerating model \xE2\x80\x94 all caches rebuilt.", clCmdSuccess)) << name;
    EXPECT_EQ(h.Prompt(), "Command:") << name;
  }
  for (const char* name : {"REDRAW", "R", "REDRAWALL", "RA"}) {
    const int repaints = h.Host.Repaints;
    h.MarkHistory();
    h.Type(name);
    EXPECT_GT(h.Host.Repaints, repaints) << name;
    EXPECT_EQ(h.Prompt(), "Command:") << name;
  }
}

}  // namespace
}  // namespace velmo::test
