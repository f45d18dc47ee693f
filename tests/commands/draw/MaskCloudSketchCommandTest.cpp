// WIPEOUT, REVCLOUD and SKETCH walked prompt by prompt: a wipeout made from
// a selected polyline (and undone with its source back), the frames switch,
// cloud arcs counted and bulged by hand, conversions and modifications that
// replace their source in one undo step, and freehand strokes that become
// lines, polylines or splines, one undo step per run.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "commands/draw/CmdSketch.h"
#include "commands/draw/DrawTestSupport.h"
#include "entities/CADCircle.h"
#include "entities/CADDrawingVars.h"
#include "entities/CADLine.h"
#include "entities/CADPolyline.h"
#include "entities/CADSpline.h"
#include "entities/CADWipeout.h"

namespace velmo::test {
namespace {

constexpr TColor clOrange = 24768;
constexpr TColor clGrey = 8421504;
const double kCloudBulge = std::tan(0.4799655442984406);  // 27.5 degrees

class MaskCloudSketchCommandTest : public TDrawCommandTest {
 protected:
  TCADPolyline* AddPolyline(const std::vector<TPoint3D>& Points, bool Closed, double Bulge0 = 0.0) {
    auto p = std::make_unique<TCADPolyline>(&h.Canvas);
    for (const TPoint3D& v : Points) p->AddVertex(v);
    p->Closed = Closed;
    if (Bulge0 != 0.0) p->SetBulge(0, Bulge0);
    p->UpdateBounds();
    TCADPolyline* raw = h.Add(std::move(p));
    h.Canvas.PickFirst = 1;  // a selection made before the command stays
    h.MarkHistory();
    return raw;
  }
  // Entities of the type name; "Polyline" counts closed ones too.
  int Count(const std::string& TypeName) {
    int n = 0;
    for (int i = 0; i < h.EntityCount(); ++i) {
      const std::string name = h.Entity(i)->TypeName();
      n += name == TypeName || (TypeName == "Polyline" && name == "Polygon") ? 1 : 0;  // open or closed
    }
    return n;
  }
};

// --- WIPEOUT ---------------------------------------------------------------------------------

TEST_F(MaskCloudSketchCommandTest, WipeoutPromptsAndTheToolHandOver) {
  Walk({{"WO", "Specify first point or [Polyline/Frames]:"}});
  // The canvas has no built-in wipeout tool yet: a point or other text says
  // so instead of handing over.
  h.Type("0,0");
  EXPECT_TRUE(h.HasMessage("WIPEOUT is not available here.", clCmdError));
  EXPECT_EQ(h.Prompt(), "Command:");
  h.MarkHistory();
  h.Type("WIPEOUT xyz");
  EXPECT_TRUE(h.HasMessage("Unknown option \"XYZ\".", clOrange));
  EXPECT_EQ(h.ActiveCommandPrompt(), "Specify first point or [Polyline/Frames]:");
  h.Esc();
}

TEST_F(MaskCloudSketchCommandTest, WipeoutFrames) {
  Walk({{"WIPEOUT F", "Wipeout frames [ON/OFF] <OFF>:"}});
  ExpectRefused("maybe", "Enter ON or OFF.", "Wipeout frames [ON/OFF] <OFF>:");
  Walk({{"1", "Command:"}});
  EXPECT_TRUE(h.HasMessage("Wipeout frames ON.", clCmdSuccess));
  EXPECT_TRUE(h.Canvas.DrawingVars->WipeoutFrame);
  Walk({{"WIPEOUT", "Specify first point or [Polyline/Frames]:"},
        {"FRAMES", "Wipeout frames [ON/OFF] <ON>:"},
        {"", "Command:"}});
  EXPECT_TRUE(h.HasMessage("Wipeout frames unchanged (ON).", clGrey));
  h.Type("WIPEOUT F");
  h.Type("off");
  EXPECT_FALSE(h.Canvas.DrawingVars->WipeoutFrame);
  EXPECT_TRUE(h.HasMessage("Wipeout frames OFF.", clCmdSuccess));
}

TEST_F(MaskCloudSketchCommandTest, WipeoutFromAPolylineUndoneBringsThePolylineBack) {
  TCADPolyline* source = AddPolyline({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}, false);
  h.AddLine({50, 50, 0}, {60, 60, 0});
  h.Canvas.SelectObject(source);
  h.Canvas.SelectObject(h.Entity(1));  // other entities in the selection do not count
  h.MarkHistory();
  const int undoBefore = h.UndoCount();
  Walk({{"WIPEOUT P", "Erase the source polyline? [Yes/No] <No>:"}});
  EXPECT_TRUE(h.HasMessage("Polyline is open \u2014 the wipeout boundary closes it automatically.", 0));
  Walk({{" yes ", "Command:"}});
  EXPECT_TRUE(h.HasMessage("WIPEOUT created from polyline.", clCmdSuccess));
  EXPECT_EQ(Count("Polyline"), 0);
  ASSERT_EQ(Count("Wipeout"), 1);
  auto* w = Last<TCADWipeout>();  // drawn over everything drawn earlier
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->PointCount(), 3);
  EXPECT_EQ(h.UndoCount(), undoBefore + 1);
  h.Type("U");
  EXPECT_EQ(Count("Wipeout"), 0);
  EXPECT_EQ(Count("Polyline"), 1);  // the polyline is back, not lost
  // Kept: "N" or any other word.
  h.Canvas.ClearSelection();
  h.Canvas.SelectObject(h.Entity(h.EntityCount() - 1)->TypeName() == "Polyline" ? h.Entity(h.EntityCount() - 1)
                                                                                 : h.Entity(0));
  h.Type("WIPEOUT P");
  h.Type("N");
  EXPECT_EQ(Count("Polyline"), 1);
  EXPECT_EQ(Count("Wipeout"), 1);
}

TEST_F(MaskCloudSketchCommandTest, WipeoutRefusals) {
  TCADPolyline* two = AddPolyline({{0, 0, 0}, {10, 0, 0}}, false);
  h.Canvas.SelectObject(two);
  h.Type("WIPEOUT P");
  EXPECT_TRUE(h.HasMessage("That polyline has fewer than 3 vertices \u2014 it encloses no area.", clCmdError));
  EXPECT_EQ(h.Prompt(), "Command:");
  TCADPolyline* bulged = AddPolyline({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}, true, 0.5);
  h.Canvas.ClearSelection();
  h.Canvas.SelectObject(bulged);
  h.Type("WIPEOUT P");
  h.Type("Y");
  EXPECT_TRUE(h.HasMessage(
      "That polyline cannot become a wipeout \u2014 it has arc (bulged) segments or too few vertices.", clCmdError));
  EXPECT_EQ(Count("Polyline"), 2);  // nothing added or erased
  EXPECT_EQ(Count("Wipeout"), 0);
  h.Canvas.SelectObject(two);
  h.MarkHistory();
  Walk({{"WIPEOUT P", "Select a polyline for the wipeout boundary, then press Enter:"}});
  EXPECT_TRUE(h.HasMessage("More than one polyline is selected \u2014 a wipeout has a single boundary.", clCmdError));
  h.Canvas.ClearSelection();
  Walk({{"", "Command:"}});
  EXPECT_TRUE(h.HasMessage("No polyline selected \u2014 nothing to convert.", clOrange));
}

// --- REVCLOUD --------------------------------------------------------------------------------

TEST_F(MaskCloudSketchCommandTest, RevCloudRectangleAndSettings) {
  Walk({{"REVCLOUD", "Specify first corner point or [Arc length/Object/Rectangular/Polygonal/Freehand/Style/Modify] "
                     "<Object>:"}});
  // The first run takes 0.025 of the view's diagonal (1000 x 1000).
  EXPECT_TRUE(h.HasMessage(
      "Minimum arc length: 35.3553   Maximum arc length: 35.3553   Style: Normal   Type: Rectangular",
      clCmdDefaultColor));
  Walk({{"A", "Specify approximate length of arc <35.3553>:"}});
  ExpectRefused("0", "Value must be positive and nonzero.", "Specify approximate length of arc <35.3553>:");
  Walk({{"2", "Specify first corner point or [Arc length/Object/Rectangular/Polygonal/Freehand/Style/Modify] "
              "<Object>:"},
        {"S", "Select arc style [Normal/Calligraphy] <Normal>:"}});
  ExpectRefused("x", "Invalid option keyword.", "Select arc style [Normal/Calligraphy] <Normal>:");
  Walk({{"", "Specify first corner point or [Arc length/Object/Rectangular/Polygonal/Freehand/Style/Modify] "
             "<Object>:"},
        {"0,0", "Specify opposite corner:"}});
  ExpectRefused("5,0", "Invalid point.", "Specify opposite corner:");
  Walk({{"10,5", "Command:"}});
  EXPECT_TRUE(h.HasMessage("Revision cloud finished.", clCmdDefaultColor));
  auto* c = Last<TCADPolyline>();
  ASSERT_NE(c, nullptr);
  EXPECT_TRUE(c->Closed);
  ASSERT_EQ(c->PointCount(), 14);  // 5 + 2 + 5 + 2 arcs
  for (int i = 0; i < 14; ++i) EXPECT_NEAR(c->GetBulge(i), kCloudBulge, 1e-12);
  EXPECT_EQ(h.UndoCount(), 1);
}

TEST_F(MaskCloudSketchCommandTest, RevCloudPolygonalCalligraphyAndUndo) {
  DrawDefaults().RevCloudArcLength = 1.0;
  Walk({{"REVCLOUD", "Specify first corner point or [Arc length/Object/Rectangular/Polygonal/Freehand/Style/Modify] "
                     "<Object>:"},
        {"P", "Specify start point or [Arc length/Object/Rectangular/Polygonal/Freehand/Style/Modify] <Object>:"},
        {"C", "Specify start point or [Arc length/Object/Rectangular/Polygonal/Freehand/Style/Modify] <Object>:"}});
  EXPECT_EQ(h.Prompt(), "Specify start point or [Arc length/Object/Rectangular/Polygonal/Freehand/Style/Modify] "
                        "<Object>:");
  h.Type("S");
  h.Type("C");
  Walk({{"0,0", "Specify next point:"},
        {"2.5,0", "Specify next point or [Undo]:"},
        {"9,9", "Specify next point or [Undo]:"},
        {"U", "Specify next point or [Undo]:"}});
  ExpectRefused("x", "Point or option keyword required.", "Specify next point or [Undo]:");
  Walk({{"", "Command:"}});  // two points: no cloud
  EXPECT_EQ(h.EntityCount(), 0);
  h.Type("REVCLOUD 0,0 2.5,0 2.5,3.5");
  h.Enter();
  auto* c = Last<TCADPolyline>();
  ASSERT_NE(c, nullptr);
  EXPECT_TRUE(c->Closed);
  // Edges 2.5 (2 arcs, halves to even), 3.5 (4 arcs) and the closing one.
  EXPECT_TRUE(Near(c->GetPoint(1), {1.25, 0, 0}));
  EXPECT_TRUE(Near(c->GetPoint(2), {2.5, 0, 0}));
  EXPECT_TRUE(Near(c->GetPoint(3), {2.5, 0.875, 0}));
  // Calligraphy: each segment starts at width 0 and ends at 0.1 x its chord.
  EXPECT_DOUBLE_EQ(c->GetStartWidth(0), 0.0);
  EXPECT_NEAR(c->GetEndWidth(0), 0.125, 1e-12);
}

TEST_F(MaskCloudSketchCommandTest, RevCloudConvertsACircleInOneUndoStep) {
  DrawDefaults().RevCloudArcLength = 1000.0;
  h.Add(std::make_unique<TCADCircle>(&h.Canvas, TPoint3D{100, 100, 0}, 10.0));
  h.MarkHistory();
  const int undoBefore = h.UndoCount();
  Walk({{"REVCLOUD", "Specify first corner point or [Arc length/Object/Rectangular/Polygonal/Freehand/Style/Modify] "
                     "<Object>:"},
        {"", "Select object:"}});
  h.Click({110, 100, 0});
  EXPECT_EQ(h.Prompt(), "Reverse direction [Yes/No] <No>:");
  ExpectRefused("x", "Invalid option keyword.", "Reverse direction [Yes/No] <No>:");
  Walk({{"", "Command:"}});
  EXPECT_EQ(Count("Circle"), 0);
  auto* c = Last<TCADPolyline>();
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->PointCount(), 3);  // at least 3 arcs on a closed object
  EXPECT_NEAR(c->GetBulge(0), kCloudBulge, 1e-12);
  EXPECT_EQ(h.UndoCount(), undoBefore + 1);
  h.Type("U");
  EXPECT_EQ(Count("Circle"), 1);
  EXPECT_EQ(h.EntityCount(), 1);
}

TEST_F(MaskCloudSketchCommandTest, RevCloudModifiesAClosedPolyline) {
  DrawDefaults().RevCloudArcLength = 100.0;  // one arc per edge of the new path
  AddPolyline({{0, 0, 0}, {100, 0, 0}, {100, 100, 0}, {0, 100, 0}}, true);
  Walk({{"REVCLOUD", "Specify first corner point or [Arc length/Object/Rectangular/Polygonal/Freehand/Style/Modify] "
                     "<Object>:"},
        {"M", "Select polyline to modify:"}});
  h.Click({50, 0, 0});
  EXPECT_EQ(h.Prompt(), "Specify next point or [First point]:");
  h.Type("50,-50");
  EXPECT_EQ(h.Prompt(), "Specify next point or [Undo]:");
  h.Click({100, 50, 0});
  EXPECT_EQ(h.Prompt(), "Pick a side to erase:");
  h.Click({100, 0, 0});  // between the two ends: the corner (100,0) goes
  EXPECT_EQ(h.Prompt(), "Reverse direction [Yes/No] <No>:");
  h.Enter();
  EXPECT_EQ(h.Prompt(), "Command:");
  ASSERT_EQ(h.EntityCount(), 1);
  auto* c = Last<TCADPolyline>();
  ASSERT_NE(c, nullptr);
  EXPECT_TRUE(c->Closed);
  const std::vector<TPoint3D> expected = {{100, 50, 0}, {100, 100, 0}, {0, 100, 0},
                                          {0, 0, 0},    {50, 0, 0},    {50, -50, 0}};
  ASSERT_EQ(c->PointCount(), static_cast<int>(expected.size()));
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_TRUE(Near(c->GetPoint(static_cast<int>(i)), expected[i]));
  for (int i = 0; i < 4; ++i) EXPECT_DOUBLE_EQ(c->GetBulge(i), 0.0);  // copied straight segments
  EXPECT_NEAR(c->GetBulge(4), kCloudBulge, 1e-12);
  EXPECT_NEAR(c->GetBulge(5), kCloudBulge, 1e-12);
  h.Type("U");
  ASSERT_EQ(h.EntityCount(), 1);
  EXPECT_EQ(Last<TCADPolyline>()->PointCount(), 4);
}

TEST_F(MaskCloudSketchCommandTest, RevCloudFreehandClosesWhenTheCursorComesBack) {
  DrawDefaults().RevCloudArcLength = 10.0;
  Walk({{"REVCLOUD", "Specify first corner point or [Arc length/Object/Rectangular/Polygonal/Freehand/Style/Modify] "
                     "<Object>:"},
        {"F", "Specify first point or [Arc length/Object/Rectangular/Polygonal/Freehand/Style/Modify] <Object>:"},
        {"100,100", "Guide crosshairs along cloud path..."}});
  // Closer than the arc length to the last point: not taken.
  for (const TPoint3D& p : std::vector<TPoint3D>{{105, 100, 0}, {120, 100, 0}, {120, 120, 0}, {100, 120, 0}}) {
    h.MoveCursor(p);
    EXPECT_EQ(h.EntityCount(), 0);
  }
  h.MoveCursor({100, 105, 0});  // back near the start: the loop closes
  EXPECT_EQ(h.Prompt(), "Command:");
  auto* c = Last<TCADPolyline>();
  ASSERT_NE(c, nullptr);
  EXPECT_TRUE(c->Closed);
  EXPECT_EQ(Count("Polyline"), 1);
}

// --- SKETCH ----------------------------------------------------------------------------------

TEST_F(MaskCloudSketchCommandTest, SketchSettingsPrompts) {
  Walk({{"SKETCH", "Specify sketch or [Type/Increment/toLerance]:"}});
  EXPECT_TRUE(h.HasMessage("Type = Line  Increment = 1.0000  Tolerance = 0.5000", clCmdDefaultColor));
  ExpectRefused("x", "Point or option keyword required.", "Specify sketch or [Type/Increment/toLerance]:");
  Walk({{"T", "Enter sketch type [Line/Polyline/Spline] <Line>:"}});
  ExpectRefused("x", "Invalid option keyword.", "Enter sketch type [Line/Polyline/Spline] <Line>:");
  Walk({{"S", "Specify sketch or [Type/Increment/toLerance]:"},
        {"I", "Specify sketch increment <1.0000>:"}});
  ExpectRefused("0", "Value must be positive and nonzero.", "Specify sketch increment <1.0000>:");
  Walk({{"2", "Specify sketch or [Type/Increment/toLerance]:"},
        {"L", "Specify spline-fit tolerance <0.5000>:"}});
  ExpectRefused("1.5", "Requires a value between 0 and 1.", "Specify spline-fit tolerance <0.5000>:");
  Walk({{"", "Specify sketch or [Type/Increment/toLerance]:"}, {"", "Command:"}});
  EXPECT_EQ(DrawDefaults().SketchType, sktSpline);
  EXPECT_DOUBLE_EQ(DrawDefaults().SketchIncrement, 2.0);
}

TEST_F(MaskCloudSketchCommandTest, SketchStrokesRecordedAtTheIncrement) {
  h.Type("SKETCH");
  h.Click({0, 0, 0});  // pen down
  for (const TPoint3D& p : std::vector<TPoint3D>{{0.5, 0, 0}, {1.2, 0, 0}, {2.5, 0, 0}, {3, 0, 0}}) h.MoveCursor(p);
  h.Click({3, 0, 0});  // pen up: (0,0), (1.2,0), (2.5,0), (3,0)
  EXPECT_EQ(h.Prompt(), "Specify sketch:");
  ExpectRefused("T", "Point or option keyword required.", "Specify sketch:");
  ASSERT_EQ(h.EntityCount(), 3);
  EXPECT_TRUE(Near(EntityAs<TCADLine>(1)->GetPoint(0), {1.2, 0, 0}));
  EXPECT_TRUE(Near(EntityAs<TCADLine>(2)->GetPoint(1), {3, 0, 0}));
  // Typed points add to a second stroke without ending it; Enter ends it.
  h.Type("0,10");
  h.Type("5,10");
  h.Type("5,15");
  h.MarkHistory();
  h.Enter();
  EXPECT_EQ(h.EntityCount(), 5);
  EXPECT_TRUE(h.HasMessage("5 object(s) recorded.", clCmdDefaultColor));
  // Both strokes are one undo step.
  EXPECT_EQ(h.UndoCount(), 1);
  EXPECT_EQ(h.UndoText(), "Sketch");
  h.Type("U");
  EXPECT_EQ(h.EntityCount(), 0);
}

TEST_F(MaskCloudSketchCommandTest, SketchKeepsItsOwnGroupAndEscKeepsEndedStrokes) {
  h.AddLine({500, 500, 0}, {600, 600, 0});  // a record of before the run stays apart
  h.MarkHistory();
  DrawDefaults().SketchType = sktPolyline;
  h.Type("SKETCH 0,0 5,0");
  h.Click({5, 5, 0});  // a pick with the pen down ends the stroke
  h.Type("20,0 25,0");  // the second stroke, dropped by Esc
  h.Esc();
  EXPECT_TRUE(h.HasMessage("*Cancel*", clCmdError));
  EXPECT_TRUE(h.HasMessage("1 object(s) recorded.", clCmdDefaultColor));
  ASSERT_EQ(h.EntityCount(), 2);
  EXPECT_EQ(EntityAs<TCADPolyline>(1)->PointCount(), 3);
  h.Type("U");
  EXPECT_EQ(h.EntityCount(), 1);  // only the sketch went back
  EXPECT_EQ(h.Entity(0)->TypeName(), "Line");
}

TEST_F(MaskCloudSketchCommandTest, SplineStrokesAreSimplified) {
  const TPoint3DArray stroke = {{0, 0, 0}, {1, 0.2, 0}, {2, 0, 0}, {3, 2, 0}, {4, 0, 0}};
  const TPoint3DArray kept = SimplifyStroke(stroke, 0.5);
  ASSERT_EQ(kept.size(), 4u);  // (1, 0.2) lies within 0.5 of its chord
  EXPECT_EQ(kept[2], (TPoint3D{3, 2, 0}));
  EXPECT_EQ(SimplifyStroke(stroke, 0.0).size(), stroke.size());
  // Every corner of a zigzag beyond the tolerance stays.
  TPoint3DArray zigzag;
  for (int i = 0; i < 20000; ++i) zigzag.push_back({static_cast<double>(i), (i % 2) * (1.0 + i * 1e-6), 0});
  EXPECT_EQ(SimplifyStroke(zigzag, 0.5).size(), zigzag.size());
  DrawDefaults().SketchType = sktSpline;
  h.Type("SKETCH 0,0 5,0");
  h.Enter();
  auto* s = Last<TCADSpline>();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->PointCount(), 2);
}

}  // namespace
}  // namespace velmo::test
