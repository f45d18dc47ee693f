// PEDIT as a user meets it: picking and converting, every main option on
// open and closed polylines, widths (which survive joins and vertex edits),
// join passes, vertex editing with its marks, Multiple, and the run's Undo,
// which takes back only this run's edits; 3-D polylines with what they have
// (close, spline, decurve, reverse, join, move and insert vertices) and the
// refusals of what they have not.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "canvas/UndoRedo.h"
#include "commands/CommandTestHarness.h"
#include "commands/modify/CmdEdit.h"
#include "commands/modify/CmdPedit.h"
#include "entities/CAD3DPolyline.h"
#include "entities/CADArc.h"
#include "entities/CADCircle.h"
#include "entities/CADLine.h"
#include "entities/CADPolyline.h"

namespace velmo::test {
namespace {

constexpr double kTol = 1e-9;
const std::string kOpenMain =
    "Enter an option [Close/Join/Width/Edit vertex/Fit/Spline/Decurve/Ltype gen/Reverse/Undo]:";
const std::string kClosedMain =
    "Enter an option [Open/Join/Width/Edit vertex/Fit/Spline/Decurve/Ltype gen/Reverse/Undo]:";
const std::string kMultipleMain = "Enter an option [Close/Open/Join/Width/Fit/Spline/Decurve/Ltype gen/Reverse/Undo]:";
const std::string kVertex =
    "Enter a vertex editing option [Next/Previous/Break/Insert/Move/Regen/Straighten/Tangent/Width/eXit] <N>:";

class PeditTest : public ::testing::Test {
 protected:
  TCommandTestHarness h;
  TCADPolyline* AddPolyline(const std::vector<TPoint3D>& Pts, bool Closed = false, double Width = 0.0) {
    auto pl = std::make_unique<TCADPolyline>(&h.Canvas);
    for (const TPoint3D& p : Pts) pl->AddVertex(p);
    pl->Closed = Closed;
    if (Width > 0.0) pl->SetConstantWidth(Width);
    return h.Add(std::move(pl));
  }
  TCADPolyline* PolylineAt(int I) { return dynamic_cast<TCADPolyline*>(h.Entity(I)); }
};

TEST_F(PeditTest, ACircleBecomesAClosedPolylineOfTwoHalfCircles) {
  h.Add(std::make_unique<TCADCircle>(&h.Canvas, TPoint3D{100, 100, 0}, 10));
  h.MarkHistory();
  h.Script({{"PE", "Select polyline or [Multiple]:"}, {"110,100", "Do you want to turn it into one? <Y>"}});
  EXPECT_TRUE(h.HasMessage("Object selected is not a polyline", clModifyInfoBlack));
  h.Script({{"", kClosedMain}});
  ASSERT_EQ(h.EntityCount(), 1);
  TCADPolyline* pl = PolylineAt(0);
  ASSERT_NE(pl, nullptr);
  ASSERT_EQ(pl->PointCount(), 3);
  EXPECT_EQ(pl->GetPoint(0), (TPoint3D{100, 90, 0}));
  EXPECT_EQ(pl->GetPoint(1), (TPoint3D{100, 110, 0}));
  EXPECT_EQ(pl->GetPoint(2), (TPoint3D{100, 90, 0}));
  EXPECT_EQ(pl->GetBulge(0), 1);
  EXPECT_EQ(pl->GetBulge(1), 1);
  EXPECT_EQ(pl->GetBulge(2), 0);
  EXPECT_TRUE(pl->Closed);
  // The conversion is this run's first edit: Undo brings the circle back.
  h.Script({{"U", "Select polyline or [Multiple]:"}, {"", "Command:"}});
  ASSERT_EQ(h.EntityCount(), 1);
  EXPECT_NE(dynamic_cast<TCADCircle*>(h.Entity(0)), nullptr);
  // Answering N leaves it alone.
  h.Script({{"PEDIT", "Select polyline or [Multiple]:"},
            {"110,100", "Do you want to turn it into one? <Y>"},
            {"N", "Command:"}});
  EXPECT_NE(dynamic_cast<TCADCircle*>(h.Entity(0)), nullptr);
}

TEST_F(PeditTest, MainOptionsAndTheRunsUndo) {
  TCADPolyline* pl = AddPolyline({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}});
  h.Canvas.SelectObject(pl);
  h.MarkHistory();
  h.Script({
      {"PEDIT", kOpenMain},
      {"xyz", kOpenMain},
      {"C", kClosedMain},
      {"R", kClosedMain},
      {"S", kClosedMain},
  });
  EXPECT_TRUE(h.HasMessage("Invalid option keyword.", clCmdError));
  EXPECT_TRUE(h.HasMessage("Polyline vertex order reversed.", clModifyInfoBlack));
  EXPECT_TRUE(pl->Closed);
  EXPECT_TRUE(pl->SplineFlag);
  EXPECT_EQ(pl->GetPoint(0), (TPoint3D{10, 10, 0}));
  EXPECT_EQ(h.UndoCount(), 4);
  EXPECT_EQ(h.UndoText(), "PEDIT");
  h.Script({{"U", kClosedMain}, {"U", kClosedMain}, {"U", kOpenMain}, {"U", kOpenMain}});
  EXPECT_TRUE(h.HasMessage("All PEDIT operations have been undone.", clModifyInfoBlack));
  EXPECT_FALSE(pl->Closed);
  EXPECT_FALSE(pl->SplineFlag);
  EXPECT_EQ(pl->GetPoint(0), (TPoint3D{0, 0, 0}));
  EXPECT_EQ(h.UndoCount(), 1);
  h.Script({{"D", kOpenMain}, {"", "Command:"}});
}

TEST_F(PeditTest, UndoLeavesAnotherCommandsRecordAlone) {
  TCADPolyline* pl = AddPolyline({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}});
  h.Canvas.SelectObject(pl);
  h.Type("PEDIT");
  h.Type("C");
  h.AddLine({50, 50, 0}, {60, 60, 0});  // filed by someone else meanwhile
  h.Type("U");
  EXPECT_TRUE(pl->Closed);
  EXPECT_EQ(h.EntityCount(), 2);
  h.Enter();
}

TEST_F(PeditTest, WidthForAllSegments) {
  TCADPolyline* pl = AddPolyline({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}});
  h.Canvas.SelectObject(pl);
  h.Script({
      {"PEDIT", kOpenMain},
      {"W", "Specify new width for all segments:"},
      {"", "Specify new width for all segments:"},
      {"-1", "Specify new width for all segments:"},
      {"0,5", kOpenMain},
  });
  EXPECT_TRUE(h.HasMessage("Requires a non-negative number.", clCmdError));
  EXPECT_EQ(pl->GetStartWidth(0), 0.5);
  EXPECT_EQ(pl->GetEndWidth(1), 0.5);
  h.Script({{"W", "Specify new width for all segments:"}, {"0", kOpenMain}, {"", "Command:"}});
  EXPECT_FALSE(pl->HasWidths());
}

TEST_F(PeditTest, JoinRunsPassesAndCarriesWidths) {
  TCADPolyline* pl = AddPolyline({{100, 100, 0}, {200, 100, 0}}, false, 2.0);
  h.AddLine({200.005, 100, 0}, {200, 200, 0});  // touches the end
  h.AddLine({300, 200, 0}, {200, 200, 0});      // touches the new end, reversed
  h.AddLine({500, 500, 0}, {600, 600, 0});      // touches nothing
  TCADPolyline* wide = AddPolyline({{100, 50, 0}, {100, 100, 0}});  // touches the start
  wide->SetSegmentWidths(0, 1, 3);
  h.Canvas.SelectObject(pl);
  h.MarkHistory();
  h.Script({
      {"PEDIT", kOpenMain},
      {"J", "Select objects:"},
      {"ALL", "Select objects:"},
      {"", kOpenMain},
  });
  EXPECT_TRUE(h.HasMessage("3 segments added to polyline", clModifyInfoBlack));
  ASSERT_EQ(h.EntityCount(), 2);  // the polyline and the line that touched nothing
  ASSERT_EQ(pl->PointCount(), 5);
  // Reversed to take the polyline at its start: it now runs from (300, 200).
  EXPECT_EQ(pl->GetPoint(0), (TPoint3D{300, 200, 0}));
  EXPECT_EQ(pl->GetPoint(4), (TPoint3D{100, 50, 0}));
  // The lines took the polyline's constant width, the joined polyline kept
  // its own (run backwards).
  EXPECT_EQ(pl->GetStartWidth(0), 2);
  EXPECT_EQ(pl->GetEndWidth(1), 2);
  EXPECT_EQ(pl->GetStartWidth(2), 2);
  EXPECT_EQ(pl->GetStartWidth(3), 3);
  EXPECT_EQ(pl->GetEndWidth(3), 1);
  h.Enter();
  h.Canvas.Undo();  // the join is one step
  EXPECT_EQ(h.EntityCount(), 5);
  EXPECT_EQ(pl->PointCount(), 2);
}

TEST_F(PeditTest, JoinAnArcKeepsItsBulge) {
  TCADPolyline* pl = AddPolyline({{0, 0, 0}, {10, 0, 0}});
  auto arc = std::make_unique<TCADArc>(&h.Canvas);
  for (TPoint3D p : {TPoint3D{10, 0, 0}, TPoint3D{15, 5, 0}, TPoint3D{20, 0, 0}}) arc->AddPoint(p);
  arc->UpdateBounds();
  h.Add(std::move(arc));
  h.Canvas.SelectObject(pl);
  h.Type("PEDIT");
  h.Type("J");
  h.Type("15,5");
  h.Enter();
  ASSERT_EQ(pl->PointCount(), 3);
  EXPECT_NEAR(pl->GetBulge(1), -1, kTol);  // clockwise half circle over the top
  h.Enter();
}

TEST_F(PeditTest, VertexEditing) {
  TCADPolyline* pl = AddPolyline({{0, 0, 0}, {100, 0, 0}, {100, 100, 0}, {0, 100, 0}}, false, 4.0);
  h.Canvas.SelectObject(pl);
  h.Script({
      {"PEDIT", kOpenMain},
      {"E", kVertex},
  });
  EXPECT_EQ(h.Canvas.GripObject, pl);
  EXPECT_EQ(h.Canvas.GripIndex, 0);
  h.Script({{"P", kVertex}});
  EXPECT_EQ(h.Canvas.GripIndex, 3);  // Previous from vertex 0 wraps
  h.Script({{"", kVertex}});
  EXPECT_EQ(h.Canvas.GripIndex, 0);  // Enter is Next, wrapping
  h.Script({
      {"I", "Specify location for new vertex:"},
      {"x", "Specify location for new vertex:"},
      {"50,10", kVertex},
  });
  EXPECT_TRUE(h.HasMessage("Invalid point.", clCmdError));
  ASSERT_EQ(pl->PointCount(), 5);
  EXPECT_EQ(pl->GetPoint(1), (TPoint3D{50, 10, 0}));
  EXPECT_EQ(pl->GetStartWidth(1), 4);  // both halves keep the width
  EXPECT_EQ(pl->GetEndWidth(0), 4);
  h.Script({
      {"N", kVertex},
      {"M", "Specify new location for marked vertex:"},
      {"50,0", kVertex},
      {"W", "Specify starting width for next segment <4.0000>:"},
      {"1", "Specify ending width for next segment <1.0000>:"},
      {"", kVertex},
  });
  EXPECT_EQ(pl->GetPoint(1), (TPoint3D{50, 0, 0}));
  EXPECT_EQ(pl->GetStartWidth(1), 1);
  EXPECT_EQ(pl->GetEndWidth(1), 1);
  // Straighten from vertex 1 to vertex 3: the vertex between goes.
  h.Script({
      {"S", "Enter an option [Next/Previous/Go/eXit] <N>:"},
      {"N", "Enter an option [Next/Previous/Go/eXit] <N>:"},
      {"N", "Enter an option [Next/Previous/Go/eXit] <N>:"},
      {"G", kVertex},
  });
  ASSERT_EQ(pl->PointCount(), 4);
  EXPECT_EQ(pl->GetPoint(2), (TPoint3D{100, 100, 0}));
  EXPECT_EQ(pl->GetStartWidth(1), 1);
  EXPECT_EQ(pl->GetEndWidth(1), 4);  // the width at the far end of the run survives
  h.Script({
      {"T", "Specify direction of vertex tangent:"},
      {"north", "Specify direction of vertex tangent:"},
      {"90", kVertex},
  });
  EXPECT_TRUE(h.HasMessage("Requires valid numeric angle or second point.", clCmdError));
  EXPECT_NEAR(pl->GetTangent(1), std::acos(-1.0) / 2, kTol);
  h.Script({{"X", kOpenMain}});
  EXPECT_EQ(h.Canvas.GripObject, nullptr);
  h.Enter();
}

TEST_F(PeditTest, BreakSplitsAnOpenPolylineAndRefusesItsEnds) {
  TCADPolyline* pl = AddPolyline({{0, 0, 0}, {10, 0, 0}, {20, 0, 0}, {30, 0, 0}}, false, 1.0);
  h.Canvas.SelectObject(pl);
  h.Script({
      {"PEDIT", kOpenMain},
      {"E", kVertex},
      {"B", "Enter an option [Next/Previous/Go/eXit] <N>:"},
      {"G", kVertex},
  });
  EXPECT_TRUE(h.HasMessage("Cannot break at an end vertex.", clCmdError));
  h.Script({
      {"N", kVertex},
      {"B", "Enter an option [Next/Previous/Go/eXit] <N>:"},
      {"G", kVertex},
  });
  ASSERT_EQ(h.EntityCount(), 2);
  ASSERT_EQ(pl->PointCount(), 2);
  TCADPolyline* rest = PolylineAt(1);
  ASSERT_NE(rest, nullptr);
  ASSERT_EQ(rest->PointCount(), 3);
  EXPECT_EQ(rest->GetPoint(0), (TPoint3D{10, 0, 0}));  // both share the vertex
  EXPECT_EQ(rest->GetStartWidth(0), 1);
  h.Script({{"X", kOpenMain}, {"", "Command:"}});
  h.Canvas.Undo();  // one step
  EXPECT_EQ(h.EntityCount(), 1);
  EXPECT_EQ(pl->PointCount(), 4);
}

TEST_F(PeditTest, BreakOpensAClosedPolyline) {
  TCADPolyline* pl = AddPolyline({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}}, true);
  h.Canvas.SelectObject(pl);
  h.Script({
      {"PEDIT", kClosedMain},
      {"E", kVertex},
      {"N", kVertex},
      {"B", "Enter an option [Next/Previous/Go/eXit] <N>:"},
      {"G", kVertex},
  });
  EXPECT_FALSE(pl->Closed);
  EXPECT_EQ(pl->PointCount(), 5);
  h.Esc();
  EXPECT_TRUE(h.HasMessage("*Cancel*", clCmdError));
}

TEST_F(PeditTest, MultipleConvertsAndEditsTogether) {
  TCADPolyline* pl = AddPolyline({{0, 0, 0}, {10, 0, 0}});
  h.AddLine({0, 20, 0}, {10, 20, 0});
  h.Script({
      {"PEDIT", "Select polyline or [Multiple]:"},
      {"q", "Select polyline or [Multiple]:"},
      {"M", "Select objects:"},
      {"ALL", "Select objects:"},
      {"", "Convert Lines, Arcs and Splines to polylines [Yes/No]? <Y>:"},
      {"", kMultipleMain},
      {"C", kMultipleMain},
      {"", "Command:"},
  });
  EXPECT_TRUE(h.HasMessage("Point or option keyword required.", clCmdError));
  ASSERT_EQ(h.EntityCount(), 2);
  EXPECT_TRUE(pl->Closed);
  TCADPolyline* converted = PolylineAt(1);
  ASSERT_NE(converted, nullptr);
  EXPECT_TRUE(converted->Closed);
}

TCAD3DPolyline* Add3DPolyline(TCommandTestHarness& H, const TPoint3DArray& Pts) {
  auto p3 = std::make_unique<TCAD3DPolyline>(&H.Canvas);
  p3->SetVertices(Pts);
  return H.Add(std::move(p3));
}

TEST_F(PeditTest, A3DPolylineIsEditedWithWhatItHas) {
  TCAD3DPolyline* p3 = Add3DPolyline(h, {{0, 0, 0}, {100, 0, 10}, {100, 100, 20}});
  h.MarkHistory();
  // Picked by a click, edited without converting.
  h.Script({{"PEDIT", "Select polyline or [Multiple]:"}, {"50,0", kOpenMain}, {"C", kClosedMain}});
  EXPECT_TRUE(p3->Closed);
  h.Script({{"S", kClosedMain}});
  EXPECT_TRUE(p3->SplineFlag);
  h.Script({{"F", kClosedMain}});  // no curve fit for a 3-D polyline: the spline flag stays
  EXPECT_TRUE(p3->SplineFlag);
  h.Script({{"D", kClosedMain}, {"O", kOpenMain}, {"R", kOpenMain}});
  EXPECT_FALSE(p3->SplineFlag);
  EXPECT_FALSE(p3->Closed);
  EXPECT_TRUE(h.HasMessage("Polyline vertex order reversed.", clModifyInfoBlack));
  EXPECT_EQ(p3->GetPoint(0), (TPoint3D{100, 100, 20}));
  h.Script({{"W", "Specify new width for all segments:"}, {"2", kOpenMain}});  // nothing to widen
  EXPECT_EQ(p3->PointCount(), 3);
  // Vertex editing: move and insert; the rest is refused.
  h.Script({
      {"E", kVertex},
      {"B", kVertex},
      {"S", kVertex},
      {"W", kVertex},
      {"T", kVertex},
      {"M", "Specify new location for marked vertex:"},
      {"100,110,30", kVertex},
      {"I", "Specify location for new vertex:"},
      {"120,50,15", kVertex},
      {"X", kOpenMain},
  });
  for (const char* refusal : {"Break is for 2D polylines.", "Straighten is for 2D polylines.",
                              "3D polylines have no width.", "Tangent is for 2D polylines."})
    EXPECT_TRUE(h.HasMessage(refusal, clCmdError)) << refusal;
  ASSERT_EQ(p3->PointCount(), 4);
  EXPECT_EQ(p3->GetPoint(0), (TPoint3D{100, 110, 30}));
  EXPECT_EQ(p3->GetPoint(1), (TPoint3D{120, 50, 15}));  // after the marked vertex
  EXPECT_EQ(p3->GetPoint(2), (TPoint3D{100, 0, 10}));
  // Every edit was a step of this run: Undo takes them back one by one.
  for (int i = 0; i < 20 && !h.HasMessage("All PEDIT operations have been undone.", clModifyInfoBlack); ++i)
    h.Type("U");
  EXPECT_TRUE(h.HasMessage("All PEDIT operations have been undone.", clModifyInfoBlack));
  EXPECT_EQ(p3->PointCount(), 3);
  EXPECT_EQ(p3->GetPoint(0), (TPoint3D{0, 0, 0}));
  EXPECT_FALSE(p3->Closed);
  h.Enter();
}

TEST_F(PeditTest, A3DPolylineJoinsLinesAndOther3DPolylinesOnly) {
  TCAD3DPolyline* p3 = Add3DPolyline(h, {{0, 0, 0}, {10, 0, 5}});
  h.AddLine({10, 0, 5}, {20, 0, 5});                       // at the end
  Add3DPolyline(h, {{30, 0, 5}, {20, 0.005, 5}});           // at the line's far end, reversed
  AddPolyline({{0, 0, 0}, {0, -10, 0}});                    // a lightweight polyline at the start: not joined
  auto arc = std::make_unique<TCADArc>(&h.Canvas);          // an arc at the start: not joined
  for (TPoint3D p : {TPoint3D{0, 0, 0}, TPoint3D{-5, 5, 0}, TPoint3D{-10, 0, 0}}) arc->AddPoint(p);
  arc->UpdateBounds();
  h.Add(std::move(arc));
  h.Canvas.SelectObject(p3);
  h.MarkHistory();
  h.Script({{"PEDIT", kOpenMain}, {"J", "Select objects:"}, {"ALL", "Select objects:"}, {"", kOpenMain}});
  EXPECT_TRUE(h.HasMessage("2 segments added to polyline", clModifyInfoBlack));
  ASSERT_EQ(p3->PointCount(), 4);
  EXPECT_EQ(p3->GetPoint(2), (TPoint3D{20, 0, 5}));
  EXPECT_EQ(p3->GetPoint(3), (TPoint3D{30, 0, 5}));
  EXPECT_EQ(h.EntityCount(), 3);  // the polyline and the arc stayed
  h.Enter();
}

TEST_F(PeditTest, MultipleTakes3DPolylinesAsTheyAre) {
  TCAD3DPolyline* a = Add3DPolyline(h, {{0, 0, 0}, {10, 0, 1}, {10, 10, 2}});
  TCADPolyline* b = AddPolyline({{0, 20, 0}, {10, 20, 0}, {10, 30, 0}});
  h.Script({
      {"PEDIT", "Select polyline or [Multiple]:"},
      {"M", "Select objects:"},
      {"ALL", "Select objects:"},
      {"", kMultipleMain},
      {"C", kMultipleMain},
      {"", "Command:"},
  });
  EXPECT_TRUE(a->Closed);
  EXPECT_TRUE(b->Closed);
  EXPECT_EQ(h.EntityCount(), 2);
}

}  // namespace
}  // namespace velmo::test
