// POLYGON, ELLIPSE and RECTANG walked prompt by prompt, with the vertices,
// radii, bulges and widths of the shapes they make worked out by hand, the
// settings they keep for the program run, and their refusals.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "commands/draw/DrawCommands.h"
#include "commands/draw/DrawTestSupport.h"
#include "entities/CADEllipse.h"
#include "entities/CADPolyline.h"

namespace velmo::test {
namespace {

constexpr double kPi = std::numbers::pi;
const double kQuarterBulge = std::tan(kPi / 8.0);

class ShapeCommandTest : public TDrawCommandTest {
 protected:
  TCADPolyline* Pline() { return Last<TCADPolyline>(); }
  void ExpectVertices(const std::vector<TPoint3D>& Expected, double Tol = 1e-9) {
    TCADPolyline* p = Pline();
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->Closed);
    ASSERT_EQ(p->PointCount(), static_cast<int>(Expected.size()));
    for (std::size_t i = 0; i < Expected.size(); ++i)
      EXPECT_TRUE(Near(p->GetPoint(static_cast<int>(i)), Expected[i], Tol)) << "vertex " << i;
  }
};

// --- POLYGON ---------------------------------------------------------------------------------

TEST_F(ShapeCommandTest, PolygonInscribedWalk) {
  Walk({
      {"POL", "Enter number of sides <4>:"},
      {"", "Specify center of polygon or [Edge]:"},
      {"0,0", "Enter an option [Inscribed in circle/Circumscribed about circle] <I>:"},
      {"", "Specify radius of circle:"},
      {"1", "Command:"},
  });
  const double r = std::sqrt(0.5);
  ExpectVertices({{r, r, 0}, {-r, r, 0}, {-r, -r, 0}, {r, -r, 0}});  // bottom edge horizontal
  EXPECT_EQ(h.UndoCount(), 1);
}

TEST_F(ShapeCommandTest, PolygonCircumscribedAndThroughAPoint) {
  h.Type("POLYGON 4 0,0 C 1");
  ExpectVertices({{1, 1, 0}, {-1, 1, 0}, {-1, -1, 0}, {1, -1, 0}});
  // The choice is remembered: the next default is C.
  Walk({{"POLYGON", "Enter number of sides <4>:"},
        {"", "Specify center of polygon or [Edge]:"},
        {"0,0", "Enter an option [Inscribed in circle/Circumscribed about circle] <C>:"},
        {"", "Specify radius of circle:"},
        {"2,0", "Command:"}});  // the midpoint of an edge at (2,0)
  ExpectVertices({{-2, 2, 0}, {-2, -2, 0}, {2, -2, 0}, {2, 2, 0}});
  h.Type("POLYGON 4 0,0 I 2,0");  // a vertex at (2,0)
  TCADPolyline* p = Pline();
  ASSERT_NE(p, nullptr);
  EXPECT_TRUE(Near(p->GetPoint(3), {2, 0, 0}));
}

TEST_F(ShapeCommandTest, PolygonOnAnEdgeAndPolysides) {
  Walk({{"POLYGON", "Enter number of sides <4>:"}});
  for (const char* bad : {"2", "1025", "x"})
    ExpectRefused(bad, "Requires an integer between 3 and 1024.", "Enter number of sides <4>:");
  Walk({{"3", "Specify center of polygon or [Edge]:"}});
  ExpectRefused("x", "Point or option keyword required.", "Specify center of polygon or [Edge]:");
  Walk({{"E", "Specify first endpoint of edge:"}, {"0,0", "Specify second endpoint of edge:"}});
  ExpectRefused("0,0", "Invalid point.", "Specify second endpoint of edge:");
  Walk({{"1,0", "Command:"}});
  ExpectVertices({{0, 0, 0}, {1, 0, 0}, {0.5, std::sqrt(3.0) / 2.0, 0}});
  EXPECT_EQ(h.SystemVars.GetValue("POLYSIDES"), 3.0);
  h.SystemVars.SetValue("POLYSIDES", 6.0);
  Walk({{"POLYGON", "Enter number of sides <6>:"}, {"", "Specify center of polygon or [Edge]:"},
        {"0,0", "Enter an option [Inscribed in circle/Circumscribed about circle] <I>:"}});
  ExpectRefused("Q", "Invalid option keyword.",
                "Enter an option [Inscribed in circle/Circumscribed about circle] <I>:");
  Walk({{"I", "Specify radius of circle:"}});
  ExpectRefused("0", "Value must be positive and nonzero.", "Specify radius of circle:");
  ExpectRefused("x", "Requires numeric distance or second point.", "Specify radius of circle:");
  h.Esc();
  EXPECT_TRUE(h.HasMessage("*Cancel*", clCmdError));
  EXPECT_EQ(h.EntityCount(), 1);
}

// --- ELLIPSE ---------------------------------------------------------------------------------

TEST_F(ShapeCommandTest, EllipseFromAxisEndsAndDistance) {
  Walk({
      {"EL", "Specify axis endpoint of ellipse or [Arc/Center]:"},
      {"0,0", "Specify other endpoint of axis:"},
      {"10,0", "Specify distance to other axis or [Rotation]:"},
      {"2", "Command:"},
  });
  auto* e = Last<TCADEllipse>();
  ASSERT_NE(e, nullptr);
  EXPECT_TRUE(Near(e->GetCenter(), {5, 0, 0}));
  EXPECT_DOUBLE_EQ(e->RadiusX, 5.0);
  EXPECT_DOUBLE_EQ(e->RadiusY, 2.0);
  // The first axis points from the centre to the first end picked: 180
  // degrees here, the same ellipse as 0.
  EXPECT_NEAR(e->Rotation, 180.0, 1e-12);
  EXPECT_TRUE(e->IsFull());
  EXPECT_EQ(h.UndoCount(), 1);
}

TEST_F(ShapeCommandTest, EllipseFromCentreAndRotation) {
  Walk({
      {"ELLIPSE", "Specify axis endpoint of ellipse or [Arc/Center]:"},
      {"C", "Specify center of ellipse:"},
      {"0,0", "Specify endpoint of axis:"},
      {"0,5", "Specify distance to other axis or [Rotation]:"},
      {"R", "Specify rotation around major axis:"},
  });
  ExpectRefused("89.5", "*Invalid*", "Specify rotation around major axis:");
  ExpectRefused("x", "Requires valid numeric angle or point.", "Specify rotation around major axis:");
  Walk({{"60", "Command:"}});
  auto* e = Last<TCADEllipse>();
  ASSERT_NE(e, nullptr);
  EXPECT_NEAR(e->RadiusY, 2.5, 1e-12);
  EXPECT_NEAR(e->Rotation, 90.0, 1e-12);
  h.Type("ELLIPSE C 0,0 0,5 R 89");
  EXPECT_EQ(h.EntityCount(), 2);  // 89 degrees is still accepted
}

TEST_F(ShapeCommandTest, EllipticalArcs) {
  Walk({
      {"ELLIPSE", "Specify axis endpoint of ellipse or [Arc/Center]:"},
      {"A", "Specify axis endpoint of elliptical arc or [Center]:"},
      {"0,0", "Specify other endpoint of axis:"},
      {"10,0", "Specify distance to other axis or [Rotation]:"},
      {"2", "Specify start angle or [Parameter]:"},
      {"P", "Specify start parameter or [Angle]:"},
      {"A", "Specify start angle or [Parameter]:"},
      {"0", "Specify end angle or [Parameter/Included angle]:"},
  });
  ExpectRefused("0", "*Invalid*", "Specify end angle or [Parameter/Included angle]:");
  ExpectRefused("x", "Requires valid numeric angle, second point, or option keyword.",
                "Specify end angle or [Parameter/Included angle]:");
  Walk({{"90", "Command:"}});
  auto* e = Last<TCADEllipse>();
  ASSERT_NE(e, nullptr);
  EXPECT_NEAR(e->StartParam, 0.0, 1e-12);
  EXPECT_NEAR(e->EndParam, kPi / 2.0, 1e-12);
  // Start angle 0, "I", Enter: a half ellipse.
  Walk({{"ELLIPSE", "Specify axis endpoint of ellipse or [Arc/Center]:"},
        {"A", "Specify axis endpoint of elliptical arc or [Center]:"},
        {"0,0", "Specify other endpoint of axis:"},
        {"10,0", "Specify distance to other axis or [Rotation]:"},
        {"2", "Specify start angle or [Parameter]:"},
        {"0", "Specify end angle or [Parameter/Included angle]:"},
        {"I", "Specify included angle for arc <180°>:"},
        {"", "Command:"}});
  e = Last<TCADEllipse>();
  EXPECT_NEAR(e->GetSweep(), kPi, 1e-12);
  // A negative included angle swaps start and end.
  h.Type("ELLIPSE A 0,0 10,0 2 0 I -90");
  e = Last<TCADEllipse>();
  EXPECT_NEAR(e->StartParam, 3.0 * kPi / 2.0, 1e-12);
  EXPECT_NEAR(e->EndParam, 0.0, 1e-12);
}

TEST_F(ShapeCommandTest, EllipticalArcByParametersAndAPickedIncludedAngle) {
  Walk({
      {"ELLIPSE", "Specify axis endpoint of ellipse or [Arc/Center]:"},
      {"A", "Specify axis endpoint of elliptical arc or [Center]:"},
      {"C", "Specify center of elliptical arc:"},
      {"0,0", "Specify endpoint of axis:"},
      {"10,0", "Specify distance to other axis or [Rotation]:"},
      {"5", "Specify start angle or [Parameter]:"},
      {"P", "Specify start parameter or [Angle]:"},
      {"90", "Specify end parameter or [Angle/Included angle]:"},
      {"A", "Specify end angle or [Parameter/Included angle]:"},
      {"P", "Specify end parameter or [Angle/Included angle]:"},
      {"I", "Specify included angle for arc <180°>:"},
  });
  // At this prompt a point gives the end itself: its direction from the
  // centre, -90 degrees, read as a parameter and reduced into [0, 2 pi).
  Walk({{"0,-10", "Command:"}});
  auto* e = Last<TCADEllipse>();
  ASSERT_NE(e, nullptr);
  EXPECT_NEAR(e->StartParam, kPi / 2.0, 1e-12);
  EXPECT_NEAR(e->EndParam, 3.0 * kPi / 2.0, 1e-12);
}

TEST_F(ShapeCommandTest, EllipseRefusals) {
  Walk({{"ELLIPSE", "Specify axis endpoint of ellipse or [Arc/Center]:"}});
  ExpectRefused("x", "Point or option keyword required.", "Specify axis endpoint of ellipse or [Arc/Center]:");
  Walk({{"0,0", "Specify other endpoint of axis:"}});
  ExpectRefused("0,0", "Invalid point.", "Specify other endpoint of axis:");
  Walk({{"4,0", "Specify distance to other axis or [Rotation]:"}});
  ExpectRefused("0", "Value must be positive and nonzero.", "Specify distance to other axis or [Rotation]:");
  ExpectRefused("x", "Requires numeric distance or second point, or option keyword.",
                "Specify distance to other axis or [Rotation]:");
  Walk({{"", "Command:"}});  // Enter ends without an ellipse
  EXPECT_EQ(h.EntityCount(), 0);
}

// --- RECTANG ---------------------------------------------------------------------------------

TEST_F(ShapeCommandTest, RectangleFromTwoCorners) {
  Walk({
      {"REC", "Specify first corner point or [Chamfer/Elevation/Fillet/Thickness/Width]:"},
      {"0,0", "Specify other corner point or [Area/Dimensions/Rotation]:"},
      {"10,5", "Command:"},
  });
  EXPECT_FALSE(h.HasMessage("Current rectangle modes:"));
  ExpectVertices({{0, 0, 0}, {10, 0, 0}, {10, 5, 0}, {0, 5, 0}});
  EXPECT_EQ(h.UndoCount(), 1);
  Walk({{"RECTANG", "Specify first corner point or [Chamfer/Elevation/Fillet/Thickness/Width]:"},
        {"", "Command:"}});
  EXPECT_EQ(h.EntityCount(), 1);
}

TEST_F(ShapeCommandTest, RectangleSettingPrompts) {
  Walk({
      {"RECTANG", "Specify first corner point or [Chamfer/Elevation/Fillet/Thickness/Width]:"},
      {"C", "Specify first chamfer distance for rectangles <0.0000>:"},
      {"1", "Specify second chamfer distance for rectangles <1.0000>:"},
      {"2", "Specify first corner point or [Chamfer/Elevation/Fillet/Thickness/Width]:"},
      {"E", "Specify the elevation for rectangles <0.0000>:"},
      {"3", "Specify first corner point or [Chamfer/Elevation/Fillet/Thickness/Width]:"},
      {"T", "Specify thickness for rectangles <0.0000>:"},
      {"4", "Specify first corner point or [Chamfer/Elevation/Fillet/Thickness/Width]:"},
      {"W", "Specify line width for rectangles <0.0000>:"},
  });
  ExpectRefused("-1", "Value must be positive or zero.", "Specify line width for rectangles <0.0000>:");
  ExpectRefused("x", "Requires numeric distance or second point.", "Specify line width for rectangles <0.0000>:");
  Walk({
      {"0,0", "Specify second point:"},  // a two-point value
      {"0.5,0", "Specify first corner point or [Chamfer/Elevation/Fillet/Thickness/Width]:"},
      {"0,0", "Specify other corner point or [Area/Dimensions/Rotation]:"},
  });
  ExpectRefused("5,0", "Invalid point.", "Specify other corner point or [Area/Dimensions/Rotation]:");
  ExpectRefused("x", "Point or option keyword required.", "Specify other corner point or [Area/Dimensions/Rotation]:");
  Walk({
      {"A", "Enter area of rectangle in current units <100.0000>:"},
      {"", "Calculate rectangle dimensions based on [Length/Width] <Length>:"},
  });
  ExpectRefused("Q", "Invalid option keyword.", "Calculate rectangle dimensions based on [Length/Width] <Length>:");
  Walk({
      {"W", "Enter rectangle width <10.0000>:"},
      {"0", "Enter rectangle width <10.0000>:"},
  });
  EXPECT_TRUE(h.HasMessage("Value must be positive and nonzero.", clCmdError));
  Walk({{"", "Command:"}});
  // Chamfer 1 x 2, elevation 3, thickness 4, width 0.5, a 10 x 10 rectangle.
  TCADPolyline* p = Pline();
  ASSERT_NE(p, nullptr);
  ASSERT_EQ(p->PointCount(), 8);
  EXPECT_TRUE(Near(p->GetPoint(0), {0, 1, 3}));  // 1 towards the previous corner
  EXPECT_TRUE(Near(p->GetPoint(1), {2, 0, 3}));  // 2 towards the next
  double w = 0.0;
  EXPECT_TRUE(p->HasConstantWidth(w));
  EXPECT_DOUBLE_EQ(w, 0.5);
  EXPECT_DOUBLE_EQ(p->Extra().Thickness, 4.0);  // the thickness setting reaches the rectangle
  h.MarkHistory();
  Walk({{"RECTANG", "Specify first corner point or [Chamfer/Elevation/Fillet/Thickness/Width]:"}});
  EXPECT_TRUE(h.HasMessage(
      "Current rectangle modes:  Chamfer=1.0000 x 2.0000  Elevation=3.0000  Thickness=4.0000  Width=0.5000", 0));
  h.Esc();
  EXPECT_TRUE(h.HasMessage("*Cancel*", clCmdError));
}

TEST_F(ShapeCommandTest, RectangleFillets) {
  h.Type("RECTANG F 1 0,0 10,5");
  TCADPolyline* p = Pline();
  ASSERT_NE(p, nullptr);
  ASSERT_EQ(p->PointCount(), 8);
  EXPECT_TRUE(Near(p->GetPoint(0), {0, 1, 0}));
  EXPECT_NEAR(p->GetBulge(0), kQuarterBulge, 1e-12);
  EXPECT_DOUBLE_EQ(p->GetBulge(1), 0.0);
  h.MarkHistory();
  h.Type("RECTANG");
  EXPECT_TRUE(h.HasMessage("Current rectangle modes:  Fillet=1.0000", 0));
  h.Esc();
  // Right to left and downwards: one negative side negates the bulges.
  h.Type("RECTANG 10,5 0,10");
  p = Pline();
  EXPECT_NEAR(p->GetBulge(0), -kQuarterBulge, 1e-12);
  h.Type("RECTANG 10,5 0,0");  // both negative: counter-clockwise again
  EXPECT_NEAR(Pline()->GetBulge(0), kQuarterBulge, 1e-12);
  // A fillet too large for the rectangle is left out of it.
  h.Type("RECTANG F 3 0,0 10,5");
  ExpectVertices({{0, 0, 0}, {10, 0, 0}, {10, 5, 0}, {0, 5, 0}});
}

TEST_F(ShapeCommandTest, RectangleByAreaDimensionsAndRotation) {
  h.Type("RECTANG 0,0 A 50 L 10");
  ExpectVertices({{0, 0, 0}, {10, 0, 0}, {10, 5, 0}, {0, 5, 0}});
  h.Type("RECTANG F 1 0,0 A 50 L 10");
  TCADPolyline* p = Pline();
  ASSERT_NE(p, nullptr);
  double top = 0.0;
  for (int i = 0; i < p->PointCount(); ++i) top = std::max(top, p->GetPoint(i).Y);
  EXPECT_NEAR(top, (50.0 + 4.0 - kPi) / 10.0, 1e-9);  // the width grows by the cut corners
  h.Type("RECTANG F 0 0,0");
  Walk({{"D", "Specify length for rectangles <10.0000>:"},
        {"20", "Specify width for rectangles <5.0858>:"},
        {"10", "Specify other corner point or [Area/Dimensions/Rotation]:"},
        {"-1,-1", "Command:"}});
  ExpectVertices({{0, 0, 0}, {-20, 0, 0}, {-20, -10, 0}, {0, -10, 0}});
  Walk({{"RECTANG", "Specify first corner point or [Chamfer/Elevation/Fillet/Thickness/Width]:"},
        {"0,0", "Specify other corner point or [Area/Dimensions/Rotation]:"},
        {"R", "Specify rotation angle or [Pick points] <0°>:"}});
  ExpectRefused("x", "Requires valid numeric angle, second point, or option keyword.",
                "Specify rotation angle or [Pick points] <0°>:");
  Walk({{"P", "Specify first point:"}, {"0,0", "Specify second point:"}});
  ExpectRefused("0,0", "Invalid point.", "Specify second point:");
  Walk({{"1,1", "Specify other corner point or [Area/Dimensions/Rotation]:"}});
  h.Type("10,20");
  p = Pline();
  ASSERT_NE(p, nullptr);
  // The first side runs at 45 degrees.
  EXPECT_NEAR(Angle2D(p->GetPoint(0), p->GetPoint(1)), kPi / 4.0, 1e-12);
  h.MarkHistory();
  h.Type("RECTANG");
  EXPECT_TRUE(h.HasMessage("Current rectangle modes:  Rotation=45°", 0));
  h.Esc();
}


// --- The tool launchers ----------------------------------------------------------------------

TEST_F(ShapeCommandTest, ToolLaunchersHandOverOrSayTheToolIsNotAvailable) {
  const std::vector<std::pair<std::string, TDrawTool>> launchers = {
      {"ARROW", dtArrow}, {"3DFACE", dt3DFace}, {"SOLID", dtSolid},
      {"BEZIER", dtBezier}, {"TABLE", dtTable}, {"SURVEYPOINT", dtSurveyPoint}};
  // While the canvas has no built-in tools, each says so in red and ends.
  for (const auto& [name, tool] : launchers) {
    h.MarkHistory();
    h.Type(name);
    EXPECT_TRUE(h.HasMessage(name + " is not available here.", clCmdError)) << name;
    EXPECT_FALSE(h.CommandActive()) << name;
    EXPECT_EQ(h.Prompt(), "Command:") << name;
  }
  // With them, the command ends at once and leaves the tool's prompt: no
  // "Command:" follows.
  h.Bridge->BuiltInTools = true;
  h.Bridge->ToolPrompt = "Specify P1 (3 clicks=triangle, 4th=quad, right-click to commit):";
  h.Type("3F");
  EXPECT_FALSE(h.CommandActive());
  EXPECT_EQ(h.Prompt(), "Specify P1 (3 clicks=triangle, 4th=quad, right-click to commit):");
  ASSERT_EQ(h.Bridge->ToolsSwitched.size(), 1u);
  EXPECT_EQ(h.Bridge->ToolsSwitched[0], dt3DFace);
  // WIPEOUT hands a typed first point over to the wipeout tool the same way.
  h.Bridge->ToolPrompt = "Specify next point:";
  h.Type("WIPEOUT");
  h.Type("0,0");
  EXPECT_FALSE(h.CommandActive());
  EXPECT_EQ(h.Prompt(), "Specify next point:");
  EXPECT_EQ(h.Bridge->ToolsSwitched.back(), dtWipeout);
}

}  // namespace
}  // namespace velmo::test
