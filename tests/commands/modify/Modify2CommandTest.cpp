// FLATTEN, BREAK, DIVIDE, MEASURE, JOIN and ALIGN as the user runs them:
// prompts and messages, the geometry against hand-worked values, and one
// undo step per run (DIVIDE's thousands of points included; BREAK's removal
// keeps the drawing's indexes; a broken polyline keeps its widths).
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "canvas/UndoRedo.h"
#include "commands/CommandTestHarness.h"
#include "commands/modify/CmdModify2.h"
#include "entities/CAD3DPolyline.h"
#include "entities/CADArc.h"
#include "entities/CADCircle.h"
#include "entities/CADLine.h"
#include "entities/CADPoint.h"
#include "entities/CADPolyline.h"
#include "entities/CADSpline.h"
#include "entities/CurveSampling.h"

namespace velmo::test {
namespace {

constexpr double kTol = 1e-9;

void ExpectPoint(const TPoint3D& P, double X, double Y, const std::string& What = "") {
  // Positions along arcs come through the curve sampling's chords.
  EXPECT_NEAR(P.X, X, 1e-4) << What;
  EXPECT_NEAR(P.Y, Y, 1e-4) << What;
}

TEST(Modify2Registration, TheTableOfTheSecondGroup) {
  TCommandTestHarness h;
  struct TRow {
    const char* Name;
    const char* Alias;
    const char* Description;
  };
  const TRow rows[] = {
      {"FLATTEN", "", "Set Z=0 on selected objects"},
      {"BREAK", "BR", "Break an entity between two points"},
      {"DIVIDE", "DIV", "Place points dividing an entity into equal segments"},
      {"MEASURE", "ME", "Place points along an entity at a fixed interval"},
      {"JOIN", "J", "Join lines, arcs and polylines"},
      {"ALIGN", "AL", "Align objects using source/destination point pairs"},
      {"LENGTHEN", "LEN", "Change the length of lines, arcs and open polylines"},
      {"REVERSE", "", "Reverse the direction of lines and polylines"},
      {"BREAKATPOINT", "", "Break an object into two at a point"},
      {"SPLINEDIT", "SPE", "Edit a spline: close/open, join, fit points, control vertices, convert"},
      {"CONVERTPOLY", "", "Convert 2D polylines between lightweight and heavy"},
  };
  for (const TRow& r : rows) {
    const auto* info = h.Registry().FindCommand(r.Name);
    ASSERT_NE(info, nullptr) << r.Name;
    EXPECT_EQ(info->Category, "Edit");
    EXPECT_EQ(info->Description, r.Description);
    if (*r.Alias != '\0') {
      EXPECT_EQ(h.Registry().FindCommand(r.Alias), info) << r.Alias;
    }
  }
}

TEST(FlattenCommand, FlattensAndUndoes) {
  TCommandTestHarness h;
  TDrawObject* raised = h.AddLine({0, 0, 5}, {10, 0, 7});
  TDrawObject* flat = h.AddLine({0, 5, 0}, {10, 5, 0});
  auto pl = std::make_unique<TCADPolyline>(nullptr);
  pl->AddVertex({0, 10, 0});
  pl->AddVertex({10, 10, 0});
  pl->Elevation = 5;
  auto* poly = h.Add(std::move(pl));
  const int undo = h.UndoCount();
  h.Run("FLATTEN");
  EXPECT_EQ(h.Prompt(), "FLATTEN: Select objects or press Enter for all:");
  h.Enter();
  EXPECT_TRUE(h.HasMessage("FLATTEN: 2 object(s) flattened.", clCmdSuccess));
  EXPECT_EQ(raised->GetPoint(0).Z, 0);
  EXPECT_EQ(raised->GetPoint(1).Z, 0);
  EXPECT_EQ(poly->Elevation, 0);
  EXPECT_EQ(h.UndoCount(), undo + 1);
  EXPECT_EQ(h.UndoText(), "Flatten 2 object(s)");
  h.Canvas.Undo();
  EXPECT_EQ(raised->GetPoint(1).Z, 7);
  EXPECT_EQ(poly->Elevation, 5);
  // Already flat: a count of 0 and no record.
  h.Canvas.SelectObject(flat);
  h.MarkHistory();
  h.Run("FLATTEN");
  EXPECT_TRUE(h.HasMessage("FLATTEN: 0 object(s) flattened.", clCmdSuccess));
  EXPECT_EQ(h.UndoCount(), undo);
}

TEST(BreakCommand, Prompts) {
  TCommandTestHarness h;
  h.AddLine({100, 100, 0}, {500, 100, 0});
  h.Script({{"BREAK", "BREAK: Select object:"}});
  h.Click({900, 900, 0});
  EXPECT_TRUE(h.HasMessage("No object found at that point.", clCmdError));
  h.Click({200, 100, 0});
  EXPECT_EQ(h.Prompt(), "BREAK: Specify second break point or [First point]:");
  h.Type("Q");
  EXPECT_TRUE(
      h.HasMessage("BREAK: enter F for [First point], @ to break at the picked point, or click a point.", clCmdError));
  h.Script({{"F", "Specify first break point:"}});
  h.Click({300, 100, 0});
  EXPECT_EQ(h.Prompt(), "Specify second break point:");
  h.Click({400, 100, 0});
  EXPECT_TRUE(h.HasMessage("BREAK: Line broken.", clCmdSuccess));
  ASSERT_EQ(h.EntityCount(), 2);
  ExpectPoint(h.Entity(0)->GetPoint(1), 300, 100);
  ExpectPoint(h.Entity(1)->GetPoint(0), 400, 100);
  EXPECT_EQ(h.UndoText(), "Break Line");
}

TEST(BreakCommand, AtOnePointAndAtAnEnd) {
  TCommandTestHarness h;
  TDrawObject* line = h.AddLine({100, 100, 0}, {500, 100, 0});
  h.Run("BREAK");
  h.Click({300, 100, 0});
  h.Type("@");
  ASSERT_EQ(h.EntityCount(), 2);
  ExpectPoint(line->GetPoint(1), 300, 100);
  ExpectPoint(h.Entity(1)->GetPoint(0), 300, 100);
  ExpectPoint(h.Entity(1)->GetPoint(1), 500, 100);
  h.Run("BREAK");
  h.Click({100, 100, 0});
  h.Type("@");
  EXPECT_TRUE(h.HasMessage("BREAK: point is at an end of the line.", clCmdError));
  EXPECT_EQ(h.EntityCount(), 2);
}

TEST(BreakCommand, CircleKeepsTheArcFromTheSecondPointAndUndoRestoresIt) {
  for (bool swapped : {false, true}) {
    TCommandTestHarness h;
    h.AddLine({0, 0, 0}, {10, 0, 0});
    auto* circle = h.Add(std::make_unique<TCADCircle>(nullptr, TPoint3D{500, 500, 0}, 100));
    h.Run("BREAK");
    const TPoint3D at0{600, 500, 0}, at90{500, 600, 0};
    h.Click(swapped ? at90 : at0);
    h.Click(swapped ? at0 : at90);
    EXPECT_TRUE(h.HasMessage("BREAK: Circle broken into an arc.", clCmdSuccess));
    ASSERT_EQ(h.EntityCount(), 2);
    auto* arc = dynamic_cast<TCADArc*>(h.Entity(1));
    ASSERT_NE(arc, nullptr);
    bool ccw = true;
    const double sweep =
        ArcSweepThroughPoints(arc->GetPoint(0), arc->GetPoint(1), arc->GetPoint(2), arc->GetCenter(), ccw);
    EXPECT_NEAR(sweep, swapped ? std::numbers::pi / 2 : 3 * std::numbers::pi / 2, 1e-6);
    ExpectPoint(arc->GetPoint(0), swapped ? 600 : 500, swapped ? 500 : 600);
    EXPECT_EQ(h.UndoText(), "Break Circle");
    h.Canvas.Undo();
    ASSERT_EQ(h.EntityCount(), 2);
    EXPECT_EQ(h.Entity(1), circle);  // back at its former position
    // The drawing's indexes know it again.
    EXPECT_EQ(h.Canvas.FindObjectByHandle(circle->Handle), circle);
    EXPECT_EQ(h.Canvas.GetCircles().IndexOf(circle) >= 0, true);
    h.Canvas.Redo();
    EXPECT_EQ(h.Canvas.FindObjectByHandle(circle->Handle), nullptr);
    EXPECT_EQ(h.Canvas.GetCircles().IndexOf(circle), -1);
  }
}

TEST(BreakCommand, ClockwiseArcMeasuresFromItsStart) {
  TCommandTestHarness h;
  auto* arc = h.Add(std::make_unique<TCADArc>(nullptr));
  arc->AddPoint({500, 600, 0});  // start at the top, clockwise to the right
  arc->AddPoint({500 + 100 * std::sqrt(0.5), 500 + 100 * std::sqrt(0.5), 0});
  arc->AddPoint({600, 500, 0});
  h.Run("BREAK");
  h.Click({500 + 100 * std::cos(std::numbers::pi / 3), 500 + 100 * std::sin(std::numbers::pi / 3), 0});
  h.Type("@");
  EXPECT_TRUE(h.HasMessage("BREAK: Arc broken.", clCmdSuccess));
  ASSERT_EQ(h.EntityCount(), 2);
  ExpectPoint(arc->GetPoint(0), 500, 600);
  ExpectPoint(arc->GetPoint(2), 500 + 100 * std::cos(std::numbers::pi / 3), 500 + 100 * std::sin(std::numbers::pi / 3));
  ExpectPoint(h.Entity(1)->GetPoint(2), 600, 500);
}

TEST(BreakCommand, PolylinesKeepBulgesAndWidths) {
  TCommandTestHarness h;
  auto pl = std::make_unique<TCADPolyline>(nullptr);
  pl->AddVertex({100, 500, 0});
  pl->AddVertex({500, 500, 0});
  pl->AddVertex({500, 900, 0});
  pl->SetBulge(0, -1);  // a half circle over (300, 500), radius 200
  pl->SetSegmentWidths(0, 2, 6);
  pl->SetSegmentWidths(1, 6, 6);
  auto* poly = h.Add(std::move(pl));
  h.Run("BREAK");
  h.Click({300, 700, 0});  // the top of the half circle
  h.Type("@");
  EXPECT_TRUE(h.HasMessage("BREAK: Polyline broken into 2 piece(s).", clCmdSuccess));
  ASSERT_EQ(h.EntityCount(), 2);
  auto* first = dynamic_cast<TCADPolyline*>(h.Entity(0));
  auto* second = dynamic_cast<TCADPolyline*>(h.Entity(1));
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  ASSERT_EQ(first->PointCount(), 2);
  ExpectPoint(first->GetPoint(1), 300, 700);
  EXPECT_NEAR(first->GetBulge(0), -std::tan(std::numbers::pi / 8), kTol);
  EXPECT_NEAR(second->GetBulge(0), -std::tan(std::numbers::pi / 8), kTol);
  ASSERT_EQ(second->PointCount(), 3);
  EXPECT_NEAR(first->GetStartWidth(0), 2, kTol);
  EXPECT_NEAR(second->GetEndWidth(1), 6, kTol);
  EXPECT_NEAR(first->GetEndWidth(0), second->GetStartWidth(0), kTol);
  h.Canvas.Undo();
  ASSERT_EQ(h.EntityCount(), 1);
  EXPECT_EQ(h.Entity(0), poly);
}

TEST(BreakCommand, ClosedPolylineAndUnsupportedKinds) {
  TCommandTestHarness h;
  auto pl = std::make_unique<TCADPolyline>(nullptr);
  for (const TPoint3D& p : {TPoint3D{100, 100, 0}, TPoint3D{500, 100, 0}, TPoint3D{500, 500, 0}, TPoint3D{100, 500, 0}})
    pl->AddVertex(p);
  pl->Closed = true;
  h.Add(std::move(pl));
  h.Run("BREAK");
  h.Click({300, 100, 0});
  h.Click({500, 300, 0});
  EXPECT_TRUE(h.HasMessage("BREAK: Polyline broken into 1 piece(s).", clCmdSuccess));
  ASSERT_EQ(h.EntityCount(), 1);
  TDrawObject* piece = h.Entity(0);
  ASSERT_EQ(piece->PointCount(), 5);
  ExpectPoint(piece->GetPoint(0), 500, 300);
  ExpectPoint(piece->GetPoint(1), 500, 500);
  ExpectPoint(piece->GetPoint(2), 100, 500);
  ExpectPoint(piece->GetPoint(3), 100, 100);
  ExpectPoint(piece->GetPoint(4), 300, 100);
  auto spline = std::make_unique<TCADSpline>(nullptr);
  for (const TPoint3D& p : {TPoint3D{600, 600, 0}, TPoint3D{700, 700, 0}, TPoint3D{800, 600, 0}}) spline->AddPoint(p);
  h.Add(std::move(spline));
  h.Run("BREAK");
  h.Click({600, 600, 0});
  h.Click({800, 600, 0});
  EXPECT_TRUE(h.HasMessage("BREAK: Spline is not supported.", clCmdError));
}

TEST(DivideCommand, PromptsAndPoints) {
  TCommandTestHarness h;
  h.AddLine({100, 100, 0}, {500, 100, 0});
  h.Script({{"DIVIDE", "DIVIDE: Select entity to divide:"}});
  h.Click({200, 100, 0});
  EXPECT_EQ(h.Prompt(), "DIVIDE: Enter the number of segments (2-32767):");
  for (const char* bad : {"1", "0", "abc", "32768"}) {
    h.MarkHistory();
    h.Type(bad);
    EXPECT_TRUE(h.HasMessage("Invalid input. Enter an integer between 2 and 32767.", clCmdError)) << bad;
  }
  const int undo = h.UndoCount();
  h.Type("4");
  EXPECT_TRUE(h.HasMessage("DIVIDE: 3 points placed.", clCmdSuccess));
  ASSERT_EQ(h.EntityCount(), 4);
  for (int i = 1; i <= 3; ++i) ExpectPoint(h.Entity(i)->GetPoint(0), 100 + 100 * i, 100);
  EXPECT_EQ(h.UndoCount(), undo + 1);
}

TEST(DivideCommand, ThousandsOfPointsAreOneUndoStep) {
  TCommandTestHarness h;
  auto* circle = h.Add(std::make_unique<TCADCircle>(nullptr, TPoint3D{500, 500, 0}, 100));
  h.Canvas.SelectObject(circle);
  const int undo = h.UndoCount();
  h.Run("DIVIDE");
  h.Type("32767");
  EXPECT_TRUE(h.HasMessage("DIVIDE: 32767 points placed.", clCmdSuccess));
  ExpectPoint(h.Entity(1)->GetPoint(0), 600, 500);  // a closed curve: the first at its start
  EXPECT_EQ(h.UndoCount(), undo + 1);
  h.Canvas.Undo();
  EXPECT_EQ(h.EntityCount(), 1);
}

TEST(MeasureCommand, FromTheNearerEnd) {
  struct TCase {
    TPoint3D Pick;
    const char* Spacing;
    std::vector<double> Xs;
  };
  const std::vector<TCase> cases = {
      {{120, 100, 0}, "30", {130, 160, 190}},
      {{190, 100, 0}, "30", {170, 140, 110}},
      {{120, 100, 0}, "12,5", {112.5, 125, 137.5, 150, 162.5, 175, 187.5}},
      {{120, 100, 0}, "100", {}},
  };
  for (const TCase& c : cases) {
    TCommandTestHarness h;
    h.AddLine({100, 100, 0}, {200, 100, 0});
    h.Script({{"MEASURE", "MEASURE: Select entity to measure:"}});
    h.Click(c.Pick);
    EXPECT_EQ(h.Prompt(), "MEASURE: Specify length of segment:");
    h.Type("-1");
    EXPECT_TRUE(h.HasMessage("Invalid input. Enter a positive number.", clCmdError));
    const int undo = h.UndoCount();
    h.Type(c.Spacing);
    EXPECT_TRUE(h.HasMessage("MEASURE: " + std::to_string(c.Xs.size()) + " points placed.", clCmdSuccess));
    EXPECT_EQ(h.UndoCount(), undo + (c.Xs.empty() ? 0 : 1));  // all points one step
    ASSERT_EQ(h.EntityCount(), 1 + static_cast<int>(c.Xs.size()));
    for (std::size_t i = 0; i < c.Xs.size(); ++i)
      ExpectPoint(h.Entity(1 + static_cast<int>(i))->GetPoint(0), c.Xs[i], 100);
  }
}

TEST(JoinCommand, CollinearLinesArcsAndChains) {
  TCommandTestHarness h;
  TDrawObject* a = h.AddLine({0, 0, 0}, {5, 0, 0});
  TDrawObject* b = h.AddLine({5.005, 0, 0}, {10, 0, 0});
  h.Canvas.SelectObject(a);
  h.Canvas.SelectObject(b);
  const int undo = h.UndoCount();
  h.Run("JOIN");
  EXPECT_TRUE(h.HasMessage("JOIN: 2 object(s) joined into 1.", clCmdSuccess));
  ASSERT_EQ(h.EntityCount(), 1);
  ExpectPoint(h.Entity(0)->GetPoint(0), 0, 0);
  ExpectPoint(h.Entity(0)->GetPoint(1), 10, 0);
  EXPECT_EQ(h.UndoCount(), undo + 1);
  EXPECT_EQ(h.UndoText(), "Join");
  h.Canvas.Undo();
  EXPECT_EQ(h.EntityCount(), 2);

  // Two half circles would close a full circle: not merged, but chained.
  TCommandTestHarness g;
  auto* top = g.Add(std::make_unique<TCADArc>(nullptr));
  top->AddPoint({10, 0, 0});
  top->AddPoint({0, 10, 0});
  top->AddPoint({-10, 0, 0});
  auto* bottom = g.Add(std::make_unique<TCADArc>(nullptr));
  bottom->AddPoint({-10, 0, 0});
  bottom->AddPoint({0, -10, 0});
  bottom->AddPoint({10, 0, 0});
  g.Canvas.SelectObject(top);
  g.Canvas.SelectObject(bottom);
  g.Run("JOIN");
  EXPECT_TRUE(g.HasMessage("JOIN: 2 object(s) joined into 1.", clCmdSuccess));
  ASSERT_EQ(g.EntityCount(), 1);
  EXPECT_NE(dynamic_cast<TCADPolyline*>(g.Entity(0)), nullptr);

  // Lines at an angle chain into one polyline.
  TCommandTestHarness k;
  for (auto [p, q] : {std::pair<TPoint3D, TPoint3D>{{0, 0, 0}, {10, 0, 0}}, {{10, 0, 0}, {10, 10, 0}}})
    k.Canvas.SelectObject(k.AddLine(p, q));
  k.Run("J");
  EXPECT_TRUE(k.HasMessage("JOIN: 2 object(s) joined into 1.", clCmdSuccess));
  ASSERT_EQ(k.EntityCount(), 1);
  EXPECT_EQ(k.Entity(0)->PointCount(), 3);
}

TEST(JoinCommand, SourceFilterAndNothingToJoin) {
  TCommandTestHarness h;
  TDrawObject* line = h.AddLine({100, 100, 0}, {200, 100, 0});
  auto* arc = h.Add(std::make_unique<TCADArc>(nullptr));
  arc->AddPoint({300, 300, 0});
  arc->AddPoint({350, 350, 0});
  arc->AddPoint({400, 300, 0});
  h.Run("JOIN");
  EXPECT_EQ(h.Prompt(), "Select source object or multiple objects to join at once:");
  EXPECT_TRUE(JoinFilter(nullptr, arc));
  h.Canvas.SelectObject(line);
  h.Enter();
  EXPECT_EQ(h.Prompt(), "Select objects to join:");
  EXPECT_FALSE(h.Canvas.PassesPickFilter(arc));
  EXPECT_EQ(h.Canvas.PickFilterMessage, "Cannot join this object to the source.");
  h.Enter();
  EXPECT_TRUE(h.HasMessage("No objects could be joined.", 0x800000));
  EXPECT_FALSE(JoinFilter(line, arc));
  EXPECT_TRUE(JoinFilter(arc, arc));
}

TEST(AlignCommand, MoveRotateAndScale) {
  TPoint3D delta;
  double angle = 0, factor = 0;
  AlignTransform({0, 0, 0}, {5, 5, 0}, {1, 0, 0}, {5, 7, 0}, true, true, delta, angle, factor);
  ExpectPoint(delta, 5, 5);
  EXPECT_NEAR(angle, std::numbers::pi / 2, kTol);
  EXPECT_NEAR(factor, 2, kTol);

  TCommandTestHarness h;
  TDrawObject* line = h.AddLine({100, 100, 0}, {200, 100, 0});
  h.Canvas.SelectObject(line);
  h.Script({{"ALIGN", "ALIGN: Specify first source point:"}});
  h.Click({100, 100, 0});
  EXPECT_EQ(h.Prompt(), "Specify first destination point:");
  h.Click({500, 500, 0});
  EXPECT_EQ(h.Prompt(), "Specify second source point or press Enter to translate only:");
  h.Click({200, 100, 0});
  EXPECT_EQ(h.Prompt(), "Specify second destination point:");
  h.Click({500, 700, 0});
  EXPECT_EQ(h.Prompt(), "Scale objects based on alignment points? [Yes/No] <No>:");
  h.Type("maybe");
  EXPECT_TRUE(h.HasMessage("Invalid input. Enter Yes or No.", clCmdError));
  h.Type("Y");
  EXPECT_TRUE(h.HasMessage("ALIGN: 1 object(s) aligned.", clCmdSuccess));
  ExpectPoint(line->GetPoint(0), 500, 500);
  ExpectPoint(line->GetPoint(1), 500, 700);
  EXPECT_EQ(h.UndoText(), "Align");
  h.Canvas.Undo();
  ExpectPoint(line->GetPoint(1), 200, 100);
  // Enter at the second source point translates only.
  h.Canvas.SelectObject(line);
  h.Run("ALIGN");
  h.Click({100, 100, 0});
  h.Click({150, 150, 0});
  h.Enter();
  ExpectPoint(line->GetPoint(1), 250, 150);
}

}  // namespace
}  // namespace velmo::test
