// The canvas's UCS: changes as undo steps with their history and events,
// the host's named table, the snap frame, the cursor on the UCS plane, the
// status text, the crosshair arms and the conversions in the current frame.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "CanvasTestSupport.h"
#include "canvas/CADCanvas.h"
#include "canvas/UndoRedo.h"
#include "core/GeometryTestSupport.h"
#include "entities/CADDrawingVars.h"

namespace {

using velmo::test::PointNear;
using velmo::test::ShowPixelWindow;
using velmo::test::TFakeHost;

constexpr double kPi = std::numbers::pi;

// Turned a quarter turn about Z and moved to (10, 20, 0): X = world Y,
// Y = -world X.
TUcsFrame Turned(const std::string& Name = "") {
  TUcsFrame f;
  MakeRotatedUcsFrame(f, TPoint3D{10, 20, 0}, kPi / 2);
  f.Name = Name;
  return f;
}

TUcsFrame Moved(double X) {
  TUcsFrame f;
  f.Origin = TPoint3D{X, 0, 0};
  return f;
}

class CanvasUcsTest : public ::testing::Test {
 protected:
  TFakeHost host;
  TCADCanvas canvas{&host};
  int ucsEvents = 0, stateEvents = 0, modified = 0;

  void SetUp() override {
    canvas.OnUcsChanged = [this](TCADCanvas*) { ++ucsEvents; };
    canvas.OnStateChanged = [this](TCADCanvas*, TCanvasState) { ++stateEvents; };
    canvas.OnModified = [this](TCADCanvas*) { ++modified; };
  }
  double CurrentX() const { return canvas.UcsState->Current.Origin.X; }
};

}  // namespace

// ---------------------------------------------------------------------------
// Changes, undo and history
// ---------------------------------------------------------------------------

TEST_F(CanvasUcsTest, EverySetUcsIsItsOwnUndoStep) {
  canvas.SetUcs(Moved(1), true);
  canvas.SetUcs(Moved(1), true);  // unchanged, still a step
  EXPECT_EQ(canvas.UndoManager->UndoCount(), 2);
  EXPECT_EQ(canvas.UndoManager->UndoDescription(), "UCS");
  EXPECT_EQ(ucsEvents, 2);
  EXPECT_EQ(stateEvents, 2);
  EXPECT_EQ(modified, 2);
  EXPECT_EQ(canvas.UcsState->HistoryCount, 2);

  // Inside an undo group the change still files its own record.
  canvas.BeginUndoGroup("Group");
  canvas.SetUcs(Moved(2), false);
  EXPECT_EQ(canvas.UndoManager->UndoCount(), 3);
  canvas.EndUndoGroup();
}

TEST_F(CanvasUcsTest, UndoRestoresFrameAndHistory) {
  canvas.SetUcs(Moved(1), true);
  canvas.SetUcs(Moved(2), true);
  ASSERT_EQ(canvas.UcsState->HistoryCount, 2);
  const int events = ucsEvents;

  canvas.Undo();
  EXPECT_EQ(CurrentX(), 1);
  EXPECT_EQ(canvas.UcsState->HistoryCount, 1);
  EXPECT_EQ(ucsEvents, events + 1);
  canvas.Undo();
  EXPECT_TRUE(IsWorldUcsFrame(canvas.UcsState->Current));
  EXPECT_EQ(canvas.UcsState->HistoryCount, 0);
  canvas.Redo();
  canvas.Redo();
  EXPECT_EQ(CurrentX(), 2);
  EXPECT_EQ(canvas.UcsState->HistoryCount, 2);
  TUcsFrame f;
  canvas.UcsState->GetHistoryFrame(f, 0);
  EXPECT_EQ(f.Origin.X, 1);
  EXPECT_EQ(ucsEvents, events + 4);
}

TEST_F(CanvasUcsTest, RestorePreviousUcs) {
  EXPECT_FALSE(canvas.RestorePreviousUcs());
  EXPECT_EQ(canvas.UndoManager->UndoCount(), 0);
  EXPECT_EQ(ucsEvents, 0);

  canvas.SetUcs(Moved(1), true);
  canvas.SetUcs(Moved(2), true);
  ASSERT_TRUE(canvas.RestorePreviousUcs());
  EXPECT_EQ(CurrentX(), 1);
  EXPECT_EQ(canvas.UndoManager->UndoCount(), 3);
  canvas.Undo();  // back to 2, with its history
  EXPECT_EQ(CurrentX(), 2);
  EXPECT_EQ(canvas.UcsState->HistoryCount, 2);
}

TEST_F(CanvasUcsTest, HostedCanvasSharesTheHostsTable) {
  TCADCanvas paper(&host);
  EXPECT_EQ(paper.GetUcsTable(), paper.UcsTable.get());
  paper.SetHostCanvas(&canvas);
  EXPECT_EQ(paper.GetUcsTable(), canvas.UcsTable.get());
  EXPECT_EQ(canvas.GetUcsTable(), canvas.UcsTable.get());
  paper.SetHostCanvas(&paper);  // never its own host
  EXPECT_EQ(paper.GetUcsTable(), paper.UcsTable.get());
}

TEST_F(CanvasUcsTest, NewDrawingResetsTheUcs) {
  canvas.SetUcs(Turned("Site"), true);
  ASSERT_TRUE(canvas.UcsTable->SaveFrame("Site", Turned()));
  canvas.NewDrawing();
  EXPECT_TRUE(IsWorldUcsFrame(canvas.UcsState->Current));
  EXPECT_EQ(canvas.UcsState->HistoryCount, 0);
  EXPECT_EQ(canvas.UcsTable->Count(), 0);
}

// ---------------------------------------------------------------------------
// Derived frames and points
// ---------------------------------------------------------------------------

TEST_F(CanvasUcsTest, SnapFrame) {
  canvas.SetUcs(Turned("Site"), false);
  TUcsFrame f;
  canvas.GetSnapFrame(f);  // no snap angle or base: the current frame
  EXPECT_TRUE(SameUcsFrame(f, Turned()));
  EXPECT_EQ(f.Name, "Site");

  TDraftingSettings s;
  canvas.DrawingVars->GetDraftingSettings(s);
  s.snapBaseX = 2;
  s.snapBaseY = 3;
  s.snapAng = kPi / 2;
  canvas.DrawingVars->SetDraftingSettings(s);
  canvas.GetSnapFrame(f);
  // Origin: (10, 20) + 2 (0, 1) + 3 (-1, 0) = (7, 22); X turned to the UCS Y
  // axis, (-1, 0, 0).
  EXPECT_TRUE(PointNear(f.Origin, TPoint3D{7, 22, 0}, 1e-12));
  EXPECT_TRUE(PointNear(f.XAxis, TPoint3D{-1, 0, 0}, 1e-12));
  EXPECT_EQ(f.Name, "Site");
}

TEST_F(CanvasUcsTest, CursorOnTheUcsPlane) {
  ShowPixelWindow(canvas);  // pixel (100, 100) is world (100, 500)
  const TPoint pixel{100, 100};
  TUcsFrame front;  // X (1,0,0), Y (0,0,1), Z (0,-1,0)
  MakeOrthoUcsFrame(front, TUcsFrame{}, 3, 0);
  TUcsFrame tilted;  // turned 45 degrees about X: Z = (0, -s, c)
  RotateUcsFrameAboutAxis(tilted, TUcsFrame{}, 0, kPi / 4);
  struct TCase {
    const char* what;
    TUcsFrame frame;
    double elevation;
    TPoint3D expected;
  };
  const TCase cases[] = {
      {"world", TUcsFrame{}, 0, {100, 500, 0}},
      {"world at elevation 5", TUcsFrame{}, 5, {100, 500, 5}},
      // The line of sight runs parallel to the front plane: its foot.
      {"front", front, 0, {100, 0, 0}},
      // -s * 500 + c * z = 0 gives z = 500.
      {"tilted", tilted, 0, {100, 500, 500}},
  };
  for (const TCase& c : cases) {
    canvas.SetUcs(c.frame, false);
    canvas.DrawingVars->Elevation = c.elevation;
    TPoint3D p;
    canvas.ScreenToUcsPlane(p, pixel);
    EXPECT_TRUE(PointNear(p, c.expected, 1e-9)) << c.what;
  }
  TUcsFrame lifted;
  lifted.Origin = TPoint3D{0, 0, 2};
  canvas.SetUcs(lifted, false);
  canvas.DrawingVars->Elevation = 0;
  TPoint3D p;
  canvas.ScreenToUcsPlane(p, pixel);
  EXPECT_TRUE(PointNear(p, TPoint3D{100, 500, 2}, 1e-12));

  // In the 3-D view the line runs along the camera's viewing axis: seen from
  // above, through the target at the window centre (400, 300).
  canvas.F3DMode = true;
  canvas.Camera.Target = TPoint3D{};
  canvas.Camera.Pitch = 90;
  UpdateCameraMatrix(canvas.Camera);
  canvas.ScreenToUcsPlane(p, TPoint{500, 100});
  EXPECT_TRUE(PointNear(p, TPoint3D{100, 200, 2}, 1e-9));
}

TEST_F(CanvasUcsTest, CoordinateContext) {
  canvas.SetUcs(Turned("Site"), false);
  canvas.DrawingVars->AngBase = 90;
  canvas.DrawingVars->AngDir = 1;
  canvas.DrawingVars->AUnits = 4;
  TCoordInputContext c;
  canvas.GetCoordinateInputContext(c);
  EXPECT_TRUE(SameUcsFrame(c.Ucs, Turned()));
  EXPECT_EQ(c.Ucs.Name, "Site");
  EXPECT_EQ(c.AngBase, 90);
  EXPECT_EQ(c.AngDir, 1);
  EXPECT_EQ(c.AUnits, 4);
}

TEST_F(CanvasUcsTest, StatusText) {
  std::string text;
  // (10, 25) in the turned UCS is (5, 0).
  struct TCase {
    const char* what;
    TUcsFrame frame;
    TPoint3D p;
    const char* expected;
  };
  const TCase cases[] = {
      {"world", TUcsFrame{}, {1, 2, 3}, "X: 1.0000  Y: 2.0000"},
      {"unnamed", Turned(), {10, 25, 3}, "X: 5.0000  Y: 0.0000  [UCS]"},
      {"named", Turned("Site"), {10, 25, 3}, "X: 5.0000  Y: 0.0000  [UCS: Site]"},
      {"named world", [] {
         TUcsFrame f;
         f.Name = "Plan";
         return f;
       }(),
       {1, 2, 0}, "X: 1.0000  Y: 2.0000"},
  };
  for (const TCase& c : cases) {
    canvas.SetUcs(c.frame, false);
    canvas.FormatCoordinatesXY(text, c.p);
    EXPECT_EQ(text, c.expected) << c.what;
  }
}

TEST_F(CanvasUcsTest, CrosshairArms) {
  struct TCase {
    const char* what;
    double ucsDegrees, twist;
    TViewPlane plane;
    bool result;
    double xx, xy, yx, yy;
  };
  const double c30 = std::cos(kPi / 6), s30 = 0.5;
  const TCase cases[] = {
      {"world", 0, 0, vpXY, false, 1, 0, 0, -1},
      // X arm right and 30 degrees up (screen y downwards), Y arm up-left.
      {"UCS at 30", 30, 0, vpXY, true, c30, -s30, -s30, -c30},
      {"UCS at 30 in XZ", 30, 0, vpXZ, false, 1, 0, 0, -1},
      {"twist 30", 0, kPi / 6, vpXY, true, c30, -s30, -s30, -c30},
      // Half a turn: the arms point the other way.
      {"half turn", 0, kPi, vpXY, true, -1, 0, 0, 1},
  };
  for (const TCase& c : cases) {
    TUcsFrame f;
    MakeRotatedUcsFrame(f, TPoint3D{}, c.ucsDegrees * kPi / 180);
    canvas.SetUcs(f, false);
    canvas.SetViewTwist(c.twist);
    canvas.SetViewPlane(c.plane);
    double xx = 0, xy = 0, yx = 0, yy = 0;
    EXPECT_EQ(canvas.GetCrosshairAxes(xx, xy, yx, yy), c.result) << c.what;
    EXPECT_NEAR(xx, c.xx, 1e-12) << c.what;
    EXPECT_NEAR(xy, c.xy, 1e-12) << c.what;
    EXPECT_NEAR(yx, c.yx, 1e-12) << c.what;
    EXPECT_NEAR(yy, c.yy, 1e-12) << c.what;
  }
  // A UCS at 90 degrees in a view twisted by 270 makes a full turn: the arms
  // are the plain ones, drawn the plain way.
  TUcsFrame f;
  MakeRotatedUcsFrame(f, TPoint3D{}, kPi / 2);
  canvas.SetUcs(f, false);
  canvas.SetViewTwist(3 * kPi / 2);
  canvas.SetViewPlane(vpXY);
  double xx = 0, xy = 0, yx = 0, yy = 0;
  EXPECT_FALSE(canvas.GetCrosshairAxes(xx, xy, yx, yy));
  EXPECT_NEAR(xx, 1, 1e-12);
  EXPECT_NEAR(yy, -1, 1e-12);
}

TEST_F(CanvasUcsTest, ConversionsInTheCurrentFrame) {
  canvas.SetUcs(Turned(), false);
  TPoint3D q;
  canvas.WorldToUcs(TPoint3D{10, 25, 3}, q);
  EXPECT_TRUE(PointNear(q, TPoint3D{5, 0, 3}, 1e-12));
  EXPECT_TRUE(PointNear(canvas.PointToUcs(TPoint3D{7, 20, -1}), TPoint3D{0, 3, -1}, 1e-12));
  TPoint3D p;
  canvas.UcsToWorld(TPoint3D{4, -2, 0}, p);
  EXPECT_TRUE(PointNear(p, TPoint3D{12, 24, 0}, 1e-12));
  canvas.WorldToUcsVector(TPoint3D{0, 1, 0}, q);  // no origin shift
  EXPECT_TRUE(PointNear(q, TPoint3D{1, 0, 0}, 1e-12));
  EXPECT_NEAR(canvas.UcsXAxisAngle(), kPi / 2, 1e-15);
  EXPECT_EQ(canvas.GetUcsXAngle(), canvas.UcsXAxisAngle());
  EXPECT_NEAR(canvas.WorldAngleToUcs(kPi / 2), 0, 1e-15);
  TUcsFrame f;
  canvas.GetUcsFrame(f);
  EXPECT_TRUE(SameUcsFrame(f, Turned()));
  canvas.GetActiveUcs(f);
  EXPECT_TRUE(SameUcsFrame(f, Turned()));
}
