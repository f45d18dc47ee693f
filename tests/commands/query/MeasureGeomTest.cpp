// MEASUREGEOM as a user meets it: every prompt of its state machine walked
// once, distances (two points and paths with arc segments), radius, angles,
// areas with running add and subtract totals, volumes, the remembered mode,
// and quick mode with its overlay.
#include <gtest/gtest.h>

#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "commands/CommandTestHarness.h"
#include "commands/query/CmdQueryArea.h"
#include "commands/query/QueryBoundary.h"
#include "core/NumberText.h"
#include "core/ScopeExit.h"
#include "entities/CADArc.h"
#include "entities/CADCircle.h"
#include "entities/CADLine.h"
#include "entities/CADPolyline.h"
#include "render/RecordingRenderContext.h"
#include "support/ProcessSettingsScope.h"

namespace velmo::test {
namespace {

constexpr double kPi = std::numbers::pi;

const std::string kMain = "Enter an option [Distance/Radius/Angle/ARea/Volume/Quick/Mode/eXit] <";
const std::string kMainExit = kMain + "eXit>:";
constexpr const char* kPath = "Specify next point or [Arc/Length/Undo/Total] <Total>:";
constexpr const char* kArc = "Specify endpoint of arc or [Angle/CEnter/CLose/Direction/Line/Radius/Second pt/Undo]:";
constexpr const char* kAreaFirst = "Specify first corner point or [Object/Add area/Subtract area/eXit] <Object>:";
constexpr const char* kVolFirst = "Specify first corner point or [Object/Add volume/Subtract volume/eXit] <Object>:";
constexpr const char* kQuick = "Move cursor or [Distance/Radius/Angle/ARea/Volume/Quick/Mode/eXit] <eXit>:";

class MeasureGeomTest : public ::testing::Test {
 protected:
  TProcessSettingsScope settings;
  TCommandTestHarness h;
  void SetUp() override { h.MarkHistory(); }
};

TEST_F(MeasureGeomTest, EnterRunsDistanceThenTheDefaultIsExit) {
  h.Script({
      {"MEASUREGEOM", kMain + "Distance>:"},
      {"", "Specify first point:"},
      {"0,0", "Specify second point or [Multiple points]:"},
      {"3,4", kMainExit},
      {"", "Command:"},
  });
  EXPECT_TRUE(h.HasMessage("Distance = 5.0000,  Angle in XY Plane = 53,  Angle from XY Plane = 0", 0));
  EXPECT_TRUE(h.HasMessage("Delta X = 3.0000,  Delta Y = 4.0000,  Delta Z = 0.0000", 0));
}

TEST_F(MeasureGeomTest, StraightUpIsNinetyDegreesWithA2DDistanceOfZero) {
  h.Script({{"MEASUREGEOM", kMain + "Distance>:"},
            {"D", "Specify first point:"},
            {"1,1,0", "Specify second point or [Multiple points]:"},
            {"1,1,7", kMainExit}});
  EXPECT_TRUE(h.HasMessage("Distance = 7.0000,  Angle in XY Plane = 0,  Angle from XY Plane = 90", 0));
  EXPECT_EQ(h.LastMessage(), "2D distance = 0.0000");
}

TEST_F(MeasureGeomTest, BadAnswersRepeatThePrompt) {
  h.Script({
      {"MEASUREGEOM", kMain + "Distance>:"},
      {"wrong", kMain + "Distance>:"},
      {"D", "Specify first point:"},
      {"nope", "Specify first point:"},
      {"0,0", "Specify second point or [Multiple points]:"},
      {"what", "Specify second point or [Multiple points]:"},
  });
  EXPECT_TRUE(h.HasMessage("Invalid option keyword.", clCmdError));
  EXPECT_TRUE(h.HasMessage("Invalid point.", clCmdError));
  EXPECT_TRUE(h.HasMessage("Point or option keyword required.", clCmdError));
  h.Esc();
  EXPECT_TRUE(h.HasMessage("*Cancel*", clCmdError));
  EXPECT_FALSE(h.CommandActive());
}

TEST_F(MeasureGeomTest, PathWithLengthArcsAndUndo) {
  h.Script({
      {"MEASUREGEOM", kMain + "Distance>:"},
      {"D", "Specify first point:"},
      {"0,0", "Specify second point or [Multiple points]:"},
      {"M", kPath},
      {"10,0", kPath},
      {"L", "Specify length of line:"},
      {"abc", "Specify length of line:"},
      {"5", kPath},
      {"A", kArc},
  });
  EXPECT_TRUE(h.HasMessage("Distance = 10.0000", 0));
  EXPECT_TRUE(h.HasMessage("Distance = 15.0000", 0));  // along the end tangent
  EXPECT_TRUE(h.HasMessage("Requires numeric distance.", clCmdError));
  // A tangent half circle up to (15, 10): radius 5, length 5 pi.
  h.Script({{"15,10", kArc}});
  EXPECT_EQ(h.LastMessage(), "Distance = " + FormatFixed(15 + 5 * kPi, 4));
  // By radius: a chord longer than twice the radius is refused.
  h.Script({{"R", "Specify radius of arc:"}, {"-1", "Specify radius of arc:"}, {"1", "Specify endpoint of arc:"},
            {"15,20", kArc}});
  EXPECT_TRUE(h.HasMessage("Value must be positive and nonzero.", clCmdError));
  EXPECT_EQ(h.LastMessage(), "Invalid arc: specify another endpoint.");
  // By centre: the end is moved onto the circle through the last point.
  h.Script({{"CE", "Specify center point of arc:"}, {"10,10", "Specify endpoint of arc:"}, {"10,30", kArc}});
  EXPECT_EQ(h.LastMessage(), "Distance = " + FormatFixed(15 + 5 * kPi + 5 * kPi / 2, 4));
  // Undo drops the last point; Line returns to straight segments.
  h.Script({{"U", kArc}, {"LINE", kPath}, {"Total", kMainExit}});
  EXPECT_TRUE(h.HasMessage("Distance = " + FormatFixed(15 + 5 * kPi, 4), 0));
  h.Script({{"X", "Command:"}});
}

TEST_F(MeasureGeomTest, ArcByAngleDirectionAndSecondPoint) {
  h.Script({
      {"MEASUREGEOM", kMain + "Distance>:"},
      {"D", "Specify first point:"},
      {"0,0", "Specify second point or [Multiple points]:"},
      {"M", kPath},
      {"A", kArc},
      {"A", "Specify included angle:"},
      {"400", "Specify included angle:"},
      {"180", "Specify endpoint of arc:"},
      {"4,0", kArc},
  });
  EXPECT_TRUE(h.HasMessage("Requires valid numeric angle.", clCmdError));
  EXPECT_EQ(h.LastMessage(), "Distance = " + FormatFixed(2 * kPi, 4));
  // Through a second point: a half circle from (4, 0) over (6, 2) to (8, 0).
  h.Script({{"S", "Specify second point on arc:"}, {"6,2", "Specify endpoint of arc:"}, {"8,0", kArc}});
  EXPECT_EQ(h.LastMessage(), "Distance = " + FormatFixed(4 * kPi, 4));
  // A start direction straight up, then a quarter circle to (10, 2).
  h.Script({{"D", "Specify the tangent direction for the start point of arc:"}, {"8,5", "Specify endpoint of arc:"},
            {"10,2", kArc}});
  EXPECT_EQ(h.LastMessage(), "Distance = " + FormatFixed(4 * kPi + kPi, 4));
  // Closing with a tangent arc back to the start is refused here (the start
  // lies straight behind), and Enter finishes.
  h.Script({{"", kMainExit}});
  EXPECT_TRUE(h.HasMessage("Distance = " + FormatFixed(5 * kPi, 4), 0));
}

TEST_F(MeasureGeomTest, RadiusAndAngleByPickingObjects) {
  h.Add(std::make_unique<TCADCircle>(&h.Canvas, TPoint3D{100, 100, 0}, 25.0));
  auto arc = std::make_unique<TCADArc>(&h.Canvas);
  ASSERT_TRUE(SetArcFromBulge(*arc, {300, 100, 0}, {200, 100, 0}, 1.0, {0, 0, 1}));
  h.Add(std::move(arc));
  h.AddLine({500, 100, 0}, {700, 100, 0});
  h.AddLine({500, 100, 0}, {500, 300, 0});
  h.Script({
      {"MEASUREGEOM", kMain + "Distance>:"},
      {"R", "Select arc or circle:"},
      {"900,900", "Select arc or circle:"},
      {"125,100", kMainExit},
  });
  EXPECT_TRUE(h.HasMessage("Object selected is not a circle or arc.", clCmdError));
  EXPECT_TRUE(h.HasMessage("Radius = 25.0000", 0));
  EXPECT_EQ(h.LastMessage(), "Diameter = 50.0000");
  // The sweep of an arc, the angle at a circle's centre, between two lines.
  h.Script({{"A", "Select arc, circle, line, or <Specify vertex>:"}, {"250,150", kMainExit}});
  EXPECT_EQ(h.LastMessage(), "Angle = 180°");
  h.Script({{"A", "Select arc, circle, line, or <Specify vertex>:"}, {"125,100", "Specify angle endpoint:"},
            {"100,125", kMainExit}});
  EXPECT_EQ(h.LastMessage(), "Angle = 90°");
  h.Script({{"A", "Select arc, circle, line, or <Specify vertex>:"}, {"600,100", "Select second line:"},
            {"900,900", "Select second line:"}, {"500,200", kMainExit}});
  EXPECT_TRUE(h.HasMessage("Object selected is not a line.", clCmdError));
  EXPECT_EQ(h.LastMessage(), "Angle = 90°");
  // Enter at the object prompt: three points.
  h.Script({{"A", "Select arc, circle, line, or <Specify vertex>:"}, {"", "Specify angle vertex:"},
            {"0,0", "Specify first angle endpoint:"}, {"1,0", "Specify second angle endpoint:"}, {"1,1", kMainExit}});
  EXPECT_EQ(h.LastMessage(), "Angle = 45°");
}

TEST_F(MeasureGeomTest, AreaWithAddAndSubtractTotals) {
  h.Script({
      {"MEASUREGEOM", kMain + "Distance>:"},
      {"AR", kAreaFirst},
      {"A", "(ADD mode) Specify first corner point or [Object/Subtract area/eXit]:"},
      {"0,0", "(ADD mode) Specify next point or [Arc/Length/Undo]:"},
      {"", "(ADD mode) Specify next point or [Arc/Length/Undo]:"},  // one point is no area yet
      {"4,0", "(ADD mode) Specify next point or [Arc/Length/Undo/Total] <Total>:"},
      {"4,3", "(ADD mode) Specify next point or [Arc/Length/Undo/Total] <Total>:"},
      {"0,3", "(ADD mode) Specify next point or [Arc/Length/Undo/Total] <Total>:"},
      {"", "(ADD mode) Specify first corner point or [Object/Subtract area/eXit]:"},
  });
  EXPECT_TRUE(h.HasMessage("Area = 12.0000, Perimeter = 14.0000", 0));
  EXPECT_EQ(h.LastMessage(), "Total area = 12.0000");
  h.Script({
      {"10,10", "(ADD mode) Specify next point or [Arc/Length/Undo]:"},
      {"12,10", "(ADD mode) Specify next point or [Arc/Length/Undo/Total] <Total>:"},
      {"12,12", "(ADD mode) Specify next point or [Arc/Length/Undo/Total] <Total>:"},
      {"T", "(ADD mode) Specify first corner point or [Object/Subtract area/eXit]:"},
  });
  EXPECT_EQ(h.LastMessage(), "Total area = 14.0000");
  // Subtract a circle picked as an object.
  h.Add(std::make_unique<TCADCircle>(&h.Canvas, TPoint3D{500, 500, 0}, 1.0));
  h.Script({
      {"S", "(SUBTRACT mode) Specify first corner point or [Object/Add area/eXit]:"},
      {"O", "(SUBTRACT mode) Select objects:"},
      {"501,500", "(SUBTRACT mode) Specify first corner point or [Object/Add area/eXit]:"},
  });
  EXPECT_TRUE(h.HasMessage("Area = " + FormatFixed(kPi, 4) + ", Perimeter = " + FormatFixed(2 * kPi, 4), 0));
  EXPECT_EQ(h.LastMessage(), "Total area = " + FormatFixed(14 - kPi, 4));
  h.Script({{"", kMainExit}, {"", "Command:"}});
}

TEST_F(MeasureGeomTest, AreaOfObjectsAndOfASinglePoint) {
  auto pl = std::make_unique<TCADPolyline>(&h.Canvas);
  pl->AddVertex({100, 100, 0});
  pl->AddVertex({200, 100, 0});
  pl->AddVertex({200, 150, 0});
  h.Add(std::move(pl));  // open: its length
  h.AddLine({300, 300, 0}, {400, 300, 0});
  // The framework's own selection at "Select objects:"; Enter measures it.
  h.Script({{"MEASUREGEOM", kMain + "Distance>:"},
            {"AR", kAreaFirst},
            {"O", "Select objects:"},
            {"150,100", "Select objects:"},
            {"", kMainExit}});
  // Open: the area as if closed by the chord, and its length.
  EXPECT_TRUE(h.HasMessage("Area = 2500.0000, Length = 150.0000", 0));
  h.Script({{"AR", kAreaFirst}, {"", "Select objects:"}, {"350,300", "Select objects:"}, {"", kAreaFirst}});
  EXPECT_TRUE(h.HasMessage("Selected object does not have an area.", clCmdError));
  // "Total" after a single corner: area and perimeter 0.
  h.Script({{"5,5", "Specify next point or [Arc/Length/Undo]:"}, {"T", kMainExit}});
  EXPECT_EQ(h.LastMessage(), "Area = 0.0000, Perimeter = 0.0000");
}

TEST_F(MeasureGeomTest, AreaPathWithAnArcAndClose) {
  h.Script({
      {"MEASUREGEOM", kMain + "Distance>:"},
      {"AR", kAreaFirst},
      {"0,0", "Specify next point or [Arc/Length/Undo]:"},
      {"4,0", "Specify next point or [Arc/Length/Undo/Total] <Total>:"},
      {"4,4", "Specify next point or [Arc/Length/Undo/Total] <Total>:"},
      {"A", kArc},
      {"CL", kMainExit},
  });
  // Two sides of a square and a tangent arc from (4, 4) back to (0, 0): it
  // leaves (4, 4) going up, so it turns 270 degrees round the outside.
  const std::vector<std::string> m = h.Messages();
  const auto area = std::find_if(m.begin(), m.end(), [](const std::string& l) { return l.rfind("Area = ", 0) == 0; });
  ASSERT_NE(area, m.end());
  // The chord (4,4)-(0,0) is 4 sqrt 2 long and meets the upward tangent at
  // 135 degrees: a 270-degree arc of radius 4, whose segment adds
  // 16 (3 pi / 2 + 1) / 2 to the triangle's 8; the arc is 6 pi long.
  EXPECT_EQ(*area, "Area = " + FormatFixed(16 + 12 * kPi, 4) + ", Perimeter = " + FormatFixed(8 + 6 * kPi, 4));
}

TEST_F(MeasureGeomTest, VolumeOfAClosedArea) {
  h.Script({
      {"MEASUREGEOM", kMain + "Distance>:"},
      {"V", kVolFirst},
      {"0,0", "Specify next point or [Arc/Length/Undo]:"},
      {"2,0", "Specify next point or [Arc/Length/Undo/Total] <Total>:"},
      {"2,3", "Specify next point or [Arc/Length/Undo/Total] <Total>:"},
      {"", "Specify height:"},
      {"up", "Specify height:"},
      {"-4", kMainExit},
  });
  EXPECT_TRUE(h.HasMessage("Requires numeric distance or second point.", clCmdError));
  EXPECT_EQ(h.LastMessage(), "Volume = 12.0000");
}

TEST_F(MeasureGeomTest, ModeQuickIsRememberedAndEnterEndsQuickMode) {
  h.Script({
      {"MEASUREGEOM", kMain + "Distance>:"},
      {"M", "Enter the default measure mode [Quick/Last] <Last>:"},
      {"xyz", "Enter the default measure mode [Quick/Last] <Last>:"},
      {"Q", kMain + "Distance>:"},
      {"X", "Command:"},
  });
  h.Script({{"MEASUREGEOM", kQuick}});
  EXPECT_TRUE(static_cast<bool>(h.Canvas.OnDrawPhantom));
  h.Script({{"", "Command:"}});
  EXPECT_FALSE(static_cast<bool>(h.Canvas.OnDrawPhantom));
  h.Script({{"MEASUREGEOM", kQuick},
            {"M", "Enter the default measure mode [Quick/Last] <Quick>:"},
            {"L", kMain + "Distance>:"}});
  EXPECT_FALSE(static_cast<bool>(h.Canvas.OnDrawPhantom));
  h.Script({{"X", "Command:"}, {"MEASUREGEOM", kMain + "Distance>:"}});
}

// A boundary search that knows one square.
class TOneSquare : public IQueryBoundaryGraph {
 public:
  bool FindLoops(const TPoint3D& P, std::vector<TPoint3DArray>& Loops) override {
    Loops.clear();
    const TPoint3DArray sq{{100, 100, 0}, {300, 100, 0}, {300, 200, 0}, {100, 200, 0}};
    if (!PointInLoopXY(sq, P.X, P.Y)) return false;
    Loops.push_back(sq);
    return true;
  }
};

TEST_F(MeasureGeomTest, QuickModeMeasuresAroundTheCursor) {
  auto pl = std::make_unique<TCADPolyline>(&h.Canvas);
  for (const TPoint3D& p : {TPoint3D{100, 100, 0}, TPoint3D{300, 100, 0}, TPoint3D{300, 200, 0}, TPoint3D{100, 200, 0}})
    pl->AddVertex(p);
  pl->Closed = true;
  h.Add(std::move(pl));
  QueryBoundaryFactory() = [](const TDrawObjectList&, const TQueryBoundaryOptions&) {
    return std::unique_ptr<IQueryBoundaryGraph>(std::make_unique<TOneSquare>());
  };
  const TScopeExit unset([] { QueryBoundaryFactory() = nullptr; });
  h.Script({{"MEASUREGEOM", kMain + "Distance>:"}, {"Q", kQuick}});
  h.MoveCursor({150, 120, 0});
  TViewportParams view;
  h.Canvas.GetViewportParams(view);
  TRecordingRC rc;
  h.Canvas.OnDrawPhantom(&h.Canvas, rc, view);
  const std::vector<TRecordedCall> texts = rc.CallsOf("TextOut");
  ASSERT_EQ(texts.size(), 6u);  // two spans and four corners
  EXPECT_EQ(texts[0].Text, "200.0000");
  EXPECT_EQ(texts[1].Text, "100.0000");
  EXPECT_EQ(texts[2].Text, "90°");
  EXPECT_EQ(texts[0].Font.Color, 42495);
  EXPECT_EQ(rc.CountOf("LineTo"), 2);
  h.MarkHistory();
  h.Script({{"150,120", kQuick}});
  EXPECT_EQ(h.Messages(), (std::vector<std::string>{"> 150,120", "Distance along X = 200.0000",
                                                    "Distance along Y = 100.0000", "Angle = 90°", "Angle = 90°",
                                                    "Angle = 90°", "Angle = 90°",
                                                    "Area = 20000.0000, Perimeter = 600.0000"}));
  h.Script({{"900,900", kQuick}});
  EXPECT_EQ(h.LastMessage(), "No closed area around this point.");
  EXPECT_EQ(h.MessageColours().back(), 0);
  h.Script({{"wrong", kQuick}});
  EXPECT_TRUE(h.HasMessage("Point or option keyword required.", clCmdError));
  h.Script({{"", "Command:"}});
  EXPECT_FALSE(static_cast<bool>(h.Canvas.OnDrawPhantom));
  QueryBoundaryFactory() = nullptr;
  // Without boundary detection the distances still come; the area says why
  // it does not.
  h.MarkHistory();
  h.Script({{"MEASUREGEOM", kMain + "Distance>:"}, {"Q", kQuick}, {"150,120", kQuick}});
  EXPECT_TRUE(h.HasMessage("Distance along X = 200.0000", 0));
  EXPECT_EQ(h.LastMessage(), BoundaryUnavailableMessage);
  h.Esc();
}

}  // namespace
}  // namespace velmo::test
