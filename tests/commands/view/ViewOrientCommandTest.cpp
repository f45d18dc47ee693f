// UCSICON, 3DORBIT, OBJVIEW, VPOINT, -VPOINT, VIEWTWIST, ALIGNVIEW and
// ZOOMOBJECT: each prompt and message walked in a session, and the view
// direction, twist or window each leaves on the canvas.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "commands/CommandTestHarness.h"
#include "commands/view/CmdViewOrient.h"
#include "commands/view/ViewAngles.h"
#include "core/UcsFrame.h"
#include "tests/support/ProcessSettingsScope.h"

namespace velmo::test {
namespace {

constexpr TColor kOrange = 24768;
constexpr double kPi = std::numbers::pi;

class ViewOrientCommandTest : public ::testing::Test {
 protected:
  TProcessSettingsScope settings;
  TCommandTestHarness h;
  void SetUp() override {
    h.Canvas.RulerVisible = false;
    h.Canvas.SetViewWindow(0, 100, 0, 100);
    h.MarkHistory();
  }
  void TearDown() override {
    UcsIconDialogProc = nullptr;
    ObjectViewerProc = nullptr;
  }
};

TEST_F(ViewOrientCommandTest, RegistrationResolvesTheAliases) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"ORBIT", "3DORBIT"}, {"VP", "VPOINT"},      {"VT", "VIEWTWIST"}, {"ALV", "ALIGNVIEW"},
      {"OBJECTVIEWER", "OBJVIEW"}, {"RE", "REGEN"}, {"R", "REDRAW"}};
  for (const auto& [alias, name] : cases) {
    const TCommandInfo* info = h.Registry().FindCommand(alias);
    ASSERT_NE(info, nullptr) << alias;
    EXPECT_EQ(info->Name, name) << alias;
  }
  EXPECT_EQ(h.Registry().FindCommand("Z"), nullptr);
}

TEST_F(ViewOrientCommandTest, VPointPresets) {
  struct Case {
    const char* Answer;
    double A, E;
  };
  const Case cases[] = {{"FRONT", 0, 0},   {"RIGHT", 90, 0}, {"BACK", 180, 0}, {"LEFT", 270, 0}, {"SW", 225, 30},
                        {"SE", 315, 30},   {"NW", 135, 30},  {"ne", 45, 30}};
  for (const Case& c : cases) {
    h.Script({{"VPOINT", "Enter view [TOP/FRONT/BACK/RIGHT/LEFT/SW/SE/NW/NE]:"}, {c.Answer, "Command:"}});
    EXPECT_TRUE(h.Canvas.F3DMode) << c.Answer;
    EXPECT_NEAR(h.Canvas.Camera.Yaw, c.A, 1e-9) << c.Answer;
    EXPECT_NEAR(h.Canvas.Camera.Pitch, c.E, 1e-9) << c.Answer;
  }
  // Lower case top returns to the plan view.
  h.Script({{"VP top", "Command:"}});
  EXPECT_FALSE(h.Canvas.F3DMode);
  const TPoint3D d = CurrentViewDirection(&h.Canvas);
  EXPECT_NEAR(d.Z, 1.0, 1e-12);
}

TEST_F(ViewOrientCommandTest, VPointRefusesAnUnknownViewAndKeepsTheAngles) {
  h.Script({{"VPOINT NE", "Command:"}});
  h.MarkHistory();
  h.Script({{"VPOINT ISO", "Command:"}});
  EXPECT_TRUE(h.HasMessage("Invalid view. Use TOP/FRONT/BACK/RIGHT/LEFT/SW/SE/NW/NE.", clCmdError));
  EXPECT_NEAR(h.Canvas.Camera.Yaw, 45.0, 1e-9);
  EXPECT_TRUE(h.Canvas.F3DMode);
}

TEST_F(ViewOrientCommandTest, VPointSwitchesToTheMatchingOrthographicUcs) {
  h.Script({{"VPOINT FRONT", "Command:"}});
  TUcsFrame f;
  h.Canvas.GetUcsFrame(f);
  EXPECT_EQ(f.Ortho, 3);
  // With UCSORTHO off the UCS stays.
  ProcessSettings().UCSORTHO = 0;
  h.Script({{"VPOINT LEFT", "Command:"}});
  h.Canvas.GetUcsFrame(f);
  EXPECT_EQ(f.Ortho, 3);
}

TEST_F(ViewOrientCommandTest, DashVPointFromAViewPoint) {
  h.Script({{"-VPOINT", "Specify a view point or [Rotate] <display compass and tripod>:"},
            {"", "Specify a view point or [Rotate] <display compass and tripod>:"},
            {"1", "Specify a view point or [Rotate] <display compass and tripod>:"},
            {"0,0,0", "Specify a view point or [Rotate] <display compass and tripod>:"},
            {"1,1,1", "Command:"}});
  EXPECT_TRUE(h.HasMessage("Current view direction: VIEWDIR=0.0000,0.0000,1.0000", clCmdDefaultColor));
  EXPECT_TRUE(h.HasMessage("VELMO has no compass and axis tripod; type a view point x,y,z or R.", kOrange));
  EXPECT_TRUE(h.HasMessage("Point or option keyword required.", clCmdError));
  EXPECT_TRUE(h.HasMessage("Invalid view point: 0,0,0 gives no direction.", clCmdError));
  EXPECT_TRUE(h.HasMessage("Regenerating model.", clCmdDefaultColor));
  EXPECT_NEAR(h.Canvas.Camera.Yaw, 135.0, 1e-9);
  EXPECT_NEAR(h.Canvas.Camera.Pitch, std::atan2(1.0, std::sqrt(2.0)) * 180.0 / kPi, 1e-9);
  // The direction is reported back from the stored angles.
  h.MarkHistory();
  h.Script({{"-VPOINT 0,0,1", "Command:"}});
  EXPECT_TRUE(h.HasMessage("Current view direction: VIEWDIR=0.5774,0.5774,0.5774", clCmdDefaultColor));
  EXPECT_FALSE(h.Canvas.F3DMode);
}

TEST_F(ViewOrientCommandTest, DashVPointRotateWithDefaultsAndBadNumbers) {
  h.Script({{"-VPOINT", "Specify a view point or [Rotate] <display compass and tripod>:"},
            {"R", "Enter angle in XY plane from X axis <270>:"},
            {"x", "Enter angle in XY plane from X axis <270>:"},
            {"0", "Enter angle from XY plane <90>:"},
            {"30", "Command:"}});
  EXPECT_TRUE(h.HasMessage("Requires valid numeric angle or second point.", clCmdError));
  // XY angle 0 (looking from +X) is azimuth 90.
  EXPECT_NEAR(h.Canvas.Camera.Yaw, 90.0, 1e-9);
  EXPECT_NEAR(h.Canvas.Camera.Pitch, 30.0, 1e-9);
}

TEST_F(ViewOrientCommandTest, ViewTwist) {
  h.Script({{"VIEWTWIST", "Enter twist angle in degrees <0>:"},
            {"abc", "Invalid angle. Enter twist angle in degrees:"},
            {"", "Command:"}});
  EXPECT_EQ(h.Canvas.ViewTwist, 0.0);
  h.Script({{"VIEWTWIST 90", "Command:"}});
  EXPECT_NEAR(h.Canvas.ViewTwist, kPi / 2, 1e-12);
  h.Script({{"VT abc", "Invalid angle. Enter twist angle in degrees <90>:"}, {"12.5", "Command:"}});
  EXPECT_NEAR(h.Canvas.ViewTwist, 12.5 * kPi / 180, 1e-12);
}

TEST_F(ViewOrientCommandTest, AlignViewTurnsTheLineOntoTheScreenXAxis) {
  h.Script({{"ALIGNVIEW", "First point:"}, {"", "First point:"}, {"10,10", "Second point:"}, {"0,10", "Command:"}});
  EXPECT_NEAR(h.Canvas.ViewTwist, kPi, 1e-12);
  h.Script({{"ALV", "First point:"}, {"0,0", "Second point:"}, {"10,10", "Command:"}});
  EXPECT_NEAR(h.Canvas.ViewTwist, 2 * kPi - kPi / 4, 1e-12);
}

TEST_F(ViewOrientCommandTest, UcsIconOptions) {
  h.Script({{"UCSICON", "Enter an option [ON/OFF/All/Noorigin/ORigin/Selectable/Properties] <ON>:"},
            {"A", "Enter an option [ON/OFF/Noorigin/ORigin/Selectable/Properties] <ON>:"},
            {"A", "Enter an option [ON/OFF/Noorigin/ORigin/Selectable/Properties] <ON>:"},
            {"OFF", "Command:"}});
  EXPECT_TRUE(h.HasMessage("Invalid option keyword.", clCmdError));
  EXPECT_FALSE(h.Canvas.UCSIconVisible);
  h.Script({{"UCSICON N", "Command:"}});
  EXPECT_FALSE(h.Canvas.UCSIconAtOrigin);
  h.Script({{"UCSICON OR", "Command:"}});
  EXPECT_TRUE(h.Canvas.UCSIconAtOrigin);
  h.Script({{"UCSICON S", "Allow selection of UCS icon [Yes/No] <Yes>:"},
            {"maybe", "Allow selection of UCS icon [Yes/No] <Yes>:"},
            {"N", "Command:"}});
  EXPECT_FALSE(ProcessSettings().UcsSelectMode);
  h.Script({{"UCSICON S", "Allow selection of UCS icon [Yes/No] <No>:"}, {"", "Command:"}});
  EXPECT_FALSE(ProcessSettings().UcsSelectMode);
  h.Script({{"UCSICON", "Enter an option [ON/OFF/All/Noorigin/ORigin/Selectable/Properties] <OFF>:"},
            {"P", "Command:"}});
  EXPECT_TRUE(h.HasMessage("The UCS Icon dialog is not available.", kOrange));
  int page = -1;
  UcsIconDialogProc = [&](TCADCanvas* Canvas, int Page) {
    EXPECT_EQ(Canvas, &h.Canvas);
    page = Page;
  };
  h.Script({{"UCSICON P", "Command:"}});
  EXPECT_EQ(page, 0);
}

TEST_F(ViewOrientCommandTest, ObjViewPassesTheSelectionInOrder) {
  h.Script({{"OBJVIEW", "Select objects to view, then run OBJVIEW."}});
  EXPECT_FALSE(h.CommandActive());
  TDrawObject* a = h.AddLine({0, 0, 0}, {10, 0, 0});
  TDrawObject* b = h.AddLine({0, 5, 0}, {10, 5, 0});
  h.Canvas.SelectObject(b);
  h.Canvas.SelectObject(a);
  h.Line("OBJVIEW");
  EXPECT_TRUE(h.HasMessage("3D Object Viewer not available (viewer unit not linked).", clCmdError));
  std::vector<TDrawObject*> seen;
  ObjectViewerProc = [&](const std::vector<TDrawObject*>& Entities, TCADCanvas*) { seen = Entities; };
  h.Line("OBJVIEW");
  EXPECT_EQ(seen, (std::vector<TDrawObject*>{b, a}));
}

TEST_F(ViewOrientCommandTest, OrbitHandsOverToTheCanvasTool) {
  h.Line("3DORBIT");
  EXPECT_EQ(h.Canvas.CurrentTool, dtOrbit);
  EXPECT_FALSE(h.CommandActive());
}

TEST_F(ViewOrientCommandTest, ZoomObjectWaitsForAHit) {
  h.AddLine({40, 40, 0}, {60, 40, 0});
  h.Script({{"ZOOMOBJECT", "Select object:"}});
  h.Click({10, 90, 0});
  EXPECT_EQ(h.Prompt(), "No object at point. Select object:");
  h.Click({50, 40, 0});
  EXPECT_FALSE(h.CommandActive());
  // The window now holds the line with its margin, centred on it.
  const TViewportParams& v = h.Canvas.OwnView();
  EXPECT_NEAR((v.MinX + v.MaxX) / 2, 50.0, 1e-6);
  EXPECT_NEAR((v.MinY + v.MaxY) / 2, 40.0, 1e-6);
  EXPECT_LT(v.MaxX - v.MinX, 30.0);
}

}  // namespace
}  // namespace velmo::test
