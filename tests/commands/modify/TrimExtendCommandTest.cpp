// TRIM and EXTEND as the user runs them: the prompts and settings options,
// Quick and Standard modes, Shift to switch, fence and crossing, eRase and
// Undo, and what each kind of entity becomes (lines split with their
// attributes, circles into arcs, closed polylines opened through their first
// vertex, rays, ellipses, splines), each pick one undo step.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "commands/CommandTestHarness.h"
#include "commands/modify/CmdTrimExtend.h"
#include "commands/modify/TrimExtendEntities.h"
#include "entities/CADArc.h"
#include "entities/CADCircle.h"
#include "entities/CADEllipse.h"
#include "entities/CADLine.h"
#include "entities/CADPolyline.h"
#include "entities/CADRectangle.h"
#include "entities/CADSpline.h"
#include "entities/CADXLine.h"

namespace velmo::test {
namespace {

constexpr double kTol = 1e-9;
constexpr const char* kQuickTrim =
    "Select object to trim or shift-select to extend or [cuTting edges/Crossing/mOde/Project/eRase]:";
constexpr const char* kQuickTrimUndo =
    "Select object to trim or shift-select to extend or [cuTting edges/Crossing/mOde/Project/eRase/Undo]:";
constexpr const char* kStandardTrim =
    "Select object to trim or shift-select to extend or [cuTting edges/Fence/Crossing/mOde/Project/Edge/eRase/Undo]:";

void ExpectPoint(const TPoint3D& P, double X, double Y, const std::string& What = "") {
  EXPECT_NEAR(P.X, X, kTol) << What;
  EXPECT_NEAR(P.Y, Y, kTol) << What;
}

void SetVar(TCommandTestHarness& h, const char* Name, double V) { h.SystemVars.SetValue(Name, V); }

// A horizontal line from (100, 500) to (900, 500) crossed by verticals at
// x = 300 and x = 600.
struct TCrossedLine {
  TDrawObject* Line;
  TDrawObject* Left;
  TDrawObject* Right;
  explicit TCrossedLine(TCommandTestHarness& h)
      : Line(h.AddLine({100, 500, 0}, {900, 500, 0})),
        Left(h.AddLine({300, 100, 0}, {300, 900, 0})),
        Right(h.AddLine({600, 100, 0}, {600, 900, 0})) {}
};

TEST(TrimCommand, PromptsAndSettings) {
  TCommandTestHarness h;
  SetVar(h, "TRIMEXTENDMODE", 1);
  h.Run("TRIM");
  EXPECT_TRUE(h.HasMessage("Current settings: Projection=UCS, Edge=None, Mode=Quick", 0x800000));
  EXPECT_EQ(h.Prompt(), kQuickTrim);
  h.Script({
      {"O", "Enter a trim mode option [Quick/Standard] <Quick>:"},
      {"X", "Enter a trim mode option [Quick/Standard] <Quick>:"},
      {"", kQuickTrim},
      {"P", "Enter a projection option [None/Ucs/View] <UCS>:"},
      {"V", kQuickTrim},
      {"P", "Enter a projection option [None/Ucs/View] <View>:"},
      {"U", kQuickTrim},
      {"C", "Specify first corner:"},
      {"abc", "Specify first corner:"},
      {"", kQuickTrim},
      {"Q", kQuickTrim},
      {"R", "Select objects to erase or <exit>:"},
      {"", kQuickTrim},
      {"O", "Enter a trim mode option [Quick/Standard] <Quick>:"},
      {"S", "Select objects or <select all>:"},
      {"", kStandardTrim},
      {"E", "Enter an implied extension mode [Extend/No extend] <No extend>:"},
      {"E", kStandardTrim},
      {"F", "Specify first fence point:"},
      {"U", "Specify first fence point:"},
      {"", kStandardTrim},
  });
  EXPECT_TRUE(h.HasMessage("Invalid option keyword.", clCmdError));
  EXPECT_TRUE(h.HasMessage("Invalid point.", clCmdError));
  EXPECT_TRUE(h.HasMessage("Point or option keyword required.", clCmdError));
  EXPECT_TRUE(h.HasMessage("Select cutting edges ...", 0x800000));
  EXPECT_EQ(h.SystemVars.GetValue("TRIMEXTENDMODE"), 0);
  EXPECT_EQ(h.SystemVars.GetValue("PROJMODE"), 1);
  EXPECT_EQ(h.SystemVars.GetValue("EDGEMODE"), 1);
  h.Enter();
  EXPECT_FALSE(h.CommandActive());
}

TEST(TrimCommand, ExtendPromptsInBothModes) {
  TCommandTestHarness h;
  SetVar(h, "TRIMEXTENDMODE", 0);
  h.Run("EXTEND");
  EXPECT_TRUE(h.HasMessage("Current settings: Projection=UCS, Edge=None, Mode=Standard", 0x800000));
  EXPECT_TRUE(h.HasMessage("Select boundary edges ...", 0x800000));
  EXPECT_EQ(h.Prompt(), "Select objects or <select all>:");
  h.Script({{"",
             "Select object to extend or shift-select to trim or "
             "[Boundary edges/Fence/Crossing/mOde/Project/Edge/Undo]:"},
            {"O", "Enter an extend mode option [Quick/Standard] <Standard>:"},
            {"Q", "Select object to extend or shift-select to trim or [Boundary edges/Crossing/mOde/Project]:"}});
  h.Esc();
  EXPECT_TRUE(h.HasMessage("Cancelled.", clCmdError));
}

TEST(TrimCommand, QuickTrimRemovesTheMiddleAndKeepsAttributes) {
  TCommandTestHarness h;
  SetVar(h, "TRIMEXTENDMODE", 1);
  TCrossedLine c(h);
  c.Line->Color = 3;
  const int undo = h.UndoCount();
  h.Run("TR");
  h.Click({450, 500, 0});
  EXPECT_EQ(h.Prompt(), kQuickTrimUndo);
  ASSERT_EQ(h.EntityCount(), 4);
  ExpectPoint(c.Line->GetPoint(0), 100, 500);
  ExpectPoint(c.Line->GetPoint(1), 300, 500);
  TDrawObject* piece = h.Entity(3);
  ExpectPoint(piece->GetPoint(0), 600, 500);
  ExpectPoint(piece->GetPoint(1), 900, 500);
  EXPECT_EQ(piece->Color, 3);
  EXPECT_EQ(h.UndoCount(), undo + 1);
  EXPECT_EQ(h.UndoText(), "Trim");
  // The command's Undo takes the step back.
  h.Type("U");
  EXPECT_EQ(h.EntityCount(), 3);
  ExpectPoint(c.Line->GetPoint(1), 900, 500);
  EXPECT_EQ(h.Prompt(), kQuickTrim);
  // Undo is no longer offered: "U" is not taken as the U command either,
  // which would undo the drawing's earlier work.
  h.Type("U");
  EXPECT_TRUE(h.HasMessage("Point or option keyword required.", clCmdError));
  EXPECT_EQ(h.EntityCount(), 3);
  EXPECT_TRUE(h.CommandActive());
}

TEST(TrimCommand, QuickTrimErasesWhatNoEdgeBrackets) {
  TCommandTestHarness h;
  SetVar(h, "TRIMEXTENDMODE", 1);
  h.AddLine({100, 200, 0}, {400, 200, 0});
  h.Run("TRIM");
  h.Click({250, 200, 0});
  EXPECT_EQ(h.EntityCount(), 0);
  h.Enter();
  h.Canvas.Undo();
  EXPECT_EQ(h.EntityCount(), 1);
}

TEST(TrimCommand, StandardTrimWithoutEdgeSaysSo) {
  TCommandTestHarness h;
  SetVar(h, "TRIMEXTENDMODE", 0);
  TCrossedLine c(h);
  h.Run("TRIM");
  h.Canvas.SelectObject(c.Left);
  h.Enter();  // the left line alone is the edge
  h.Click({750, 500, 0});
  // Only one cut on the line (at 300): the piece beyond it goes.
  ExpectPoint(c.Line->GetPoint(0), 100, 500);
  ExpectPoint(c.Line->GetPoint(1), 300, 500);
  TDrawObject* lone = h.AddLine({100, 950, 0}, {200, 950, 0});
  h.Click({150, 950, 0});
  EXPECT_TRUE(h.HasMessage("Object does not intersect an edge.", clCmdError));
  EXPECT_EQ(lone->PointCount(), 2);
  EXPECT_EQ(h.EntityCount(), 4);
}

TEST(TrimCommand, ShiftClickExtendsInTrim) {
  TCommandTestHarness h;
  SetVar(h, "TRIMEXTENDMODE", 1);
  TDrawObject* line = h.AddLine({100, 500, 0}, {200, 500, 0});
  h.AddLine({400, 100, 0}, {400, 900, 0});
  h.Run("TRIM");
  h.ViewClick({190, 500, 0}, mbLeft, ssShift);
  ExpectPoint(line->GetPoint(1), 400, 500);
  ExpectPoint(line->GetPoint(0), 100, 500);
  EXPECT_EQ(h.UndoText(), "Modify Line");
}

TEST(TrimCommand, ExtendReachesTheNearestEdgeInItsDirection) {
  TCommandTestHarness h;
  SetVar(h, "TRIMEXTENDMODE", 1);
  TDrawObject* line = h.AddLine({300, 500, 0}, {400, 500, 0});
  h.AddLine({700, 100, 0}, {700, 900, 0});
  h.AddLine({600, 100, 0}, {600, 900, 0});
  h.AddLine({100, 100, 0}, {100, 900, 0});
  h.Run("EXTEND");
  h.Click({390, 500, 0});  // nearer the end
  ExpectPoint(line->GetPoint(1), 600, 500);
  h.Click({310, 500, 0});  // nearer the start
  ExpectPoint(line->GetPoint(0), 100, 500);
  h.Click({350, 500, 0});  // the end is now at 600: on to 700
  ExpectPoint(line->GetPoint(1), 700, 500);
  h.Click({150, 500, 0});
  EXPECT_TRUE(h.HasMessage("No edge in that direction.", clCmdError));
}

TEST(TrimCommand, EdgeModeExtendsTheEdges) {
  for (int edgeMode : {0, 1}) {
    TCommandTestHarness h;
    SetVar(h, "TRIMEXTENDMODE", 1);
    SetVar(h, "EDGEMODE", edgeMode);
    TDrawObject* line = h.AddLine({100, 500, 0}, {200, 500, 0});
    h.AddLine({400, 600, 0}, {400, 900, 0});  // ends above the line's height
    h.Run("EXTEND");
    h.Click({190, 500, 0});
    ExpectPoint(line->GetPoint(1), edgeMode == 1 ? 400 : 200, 500);
  }
}

TEST(TrimCommand, CircleBecomesArcAndClosedPolylineOpens) {
  TCommandTestHarness h;
  SetVar(h, "TRIMEXTENDMODE", 1);
  auto* circle = h.Add(std::make_unique<TCADCircle>(nullptr, TPoint3D{500, 500, 0}, 100));
  circle->Color = 5;
  h.AddLine({500, 300, 0}, {500, 700, 0});  // cuts the circle at 90 and 270 degrees
  h.Run("TRIM");
  h.Click({600, 500, 0});  // the right half goes
  ASSERT_EQ(h.EntityCount(), 2);
  auto* arc = dynamic_cast<TCADArc*>(h.Entity(1));
  ASSERT_NE(arc, nullptr);
  ExpectPoint(arc->GetPoint(0), 500, 600);
  ExpectPoint(arc->GetPoint(1), 400, 500);
  ExpectPoint(arc->GetPoint(2), 500, 400);
  EXPECT_EQ(arc->Color, 5);
  h.Enter();
  h.Canvas.Undo();
  EXPECT_EQ(h.EntityCount(), 2);
  EXPECT_NE(dynamic_cast<TCADCircle*>(h.Entity(0)), nullptr);
}

TEST(TrimCommand, ClosedPolylineOpensThroughItsFirstVertex) {
  TCommandTestHarness h;
  SetVar(h, "TRIMEXTENDMODE", 1);
  auto pl = std::make_unique<TCADPolyline>(nullptr);
  for (const TPoint3D& p : {TPoint3D{200, 200, 0}, TPoint3D{600, 200, 0}, TPoint3D{600, 600, 0}, TPoint3D{200, 600, 0}})
    pl->AddVertex(p);
  pl->Closed = true;
  pl->SetConstantWidth(2);
  auto* square = h.Add(std::move(pl));
  h.AddLine({400, 100, 0}, {400, 700, 0});  // cuts the bottom and the top
  h.Run("TRIM");
  h.Click({600, 400, 0});  // the right half goes
  EXPECT_FALSE(square->Closed);
  ASSERT_EQ(square->PointCount(), 4);
  ExpectPoint(square->GetPoint(0), 400, 600);
  ExpectPoint(square->GetPoint(1), 200, 600);
  ExpectPoint(square->GetPoint(2), 200, 200);
  ExpectPoint(square->GetPoint(3), 400, 200);
  EXPECT_NEAR(square->GetStartWidth(0), 2, kTol);
  EXPECT_NEAR(square->GetEndWidth(2), 2, kTol);
}

TEST(TrimCommand, PolylineArcSegmentKeepsAPartialBulge) {
  TCommandTestHarness h;
  SetVar(h, "TRIMEXTENDMODE", 1);
  auto pl = std::make_unique<TCADPolyline>(nullptr);
  pl->AddVertex({300, 500, 0});
  pl->AddVertex({700, 500, 0});
  pl->SetBulge(0, -1);  // a half circle above the chord, clockwise, about (500, 500)
  auto* half = h.Add(std::move(pl));
  h.AddLine({500, 300, 0}, {500, 900, 0});  // through its top
  h.Run("TRIM");
  h.Click({500 + 200 * std::cos(std::numbers::pi / 4), 500 + 200 * std::sin(std::numbers::pi / 4), 0});
  ASSERT_EQ(half->PointCount(), 2);
  ExpectPoint(half->GetPoint(0), 300, 500);
  ExpectPoint(half->GetPoint(1), 500, 700);
  EXPECT_NEAR(half->GetBulge(0), std::tan(-std::numbers::pi / 8), kTol);  // a quarter turn, clockwise
}

TEST(TrimCommand, ConstructionLinesBecomeRays) {
  TCommandTestHarness h;
  SetVar(h, "TRIMEXTENDMODE", 1);
  auto* x = h.Add(std::make_unique<TCADXLine>(nullptr, TPoint3D{500, 500, 0}, TPoint3D{501, 500, 0}));
  h.AddLine({400, 100, 0}, {400, 900, 0});
  h.AddLine({600, 100, 0}, {600, 900, 0});
  h.Run("TRIM");
  h.Click({500, 500, 0});  // between the two edges: two rays remain
  ASSERT_EQ(h.EntityCount(), 4);
  EXPECT_TRUE(x->IsRay);
  ExpectPoint(x->GetPoint(0), 400, 500);
  ExpectPoint(x->GetPoint(1), 399, 500);  // pointing away from the removed side
  auto* other = dynamic_cast<TCADXLine*>(h.Entity(3));
  ASSERT_NE(other, nullptr);
  EXPECT_TRUE(other->IsRay);
  ExpectPoint(other->GetPoint(0), 600, 500);
  ExpectPoint(other->GetPoint(1), 601, 500);
  // The far side of a ray beyond its only cut: a line from its base to the
  // cut replaces the ray.
  h.Enter();
  TDrawObject* edge = h.AddLine({800, 100, 0}, {800, 900, 0});
  std::vector<TDrawObject*> created;
  TTEJob job;
  job.Canvas = &h.Canvas;
  job.Created = &created;
  CollectEdgePrims({edge}, nullptr, job.Frame, false, job.Edges);
  ASSERT_TRUE(TrimAtPick(job, other, {900, 500, 0}, false));
  EXPECT_TRUE(job.SourceErased);
  ASSERT_EQ(created.size(), 1u);
  auto* line = dynamic_cast<TCADLine*>(created[0]);
  ASSERT_NE(line, nullptr);
  ExpectPoint(line->GetPoint(0), 600, 500);
  ExpectPoint(line->GetPoint(1), 800, 500);
  EXPECT_EQ(h.Canvas.FindObjectByHandle(other->Handle), nullptr);
}

TEST(TrimCommand, EllipseAndSpline) {
  TCommandTestHarness h;
  SetVar(h, "TRIMEXTENDMODE", 1);
  auto* ellipse = h.Add(std::make_unique<TCADEllipse>(nullptr, TPoint3D{300, 500, 0}, 100, 50, 0));
  auto spline = std::make_unique<TCADSpline>(nullptr);
  for (const TPoint3D& p : {TPoint3D{600, 400, 0}, TPoint3D{700, 600, 0}, TPoint3D{800, 400, 0}, TPoint3D{900, 600, 0}})
    spline->AddPoint(p);
  h.Add(std::move(spline));
  h.AddLine({300, 100, 0}, {300, 900, 0});
  h.AddLine({100, 500, 0}, {950, 500, 0});
  h.Run("TRIM");
  // A point at 45 degrees: the ellipse's quarter between the two edges goes.
  h.Click({300 + 100 * std::sqrt(0.5), 500 + 50 * std::sqrt(0.5), 0});
  EXPECT_FALSE(ellipse->IsFull());
  EXPECT_NEAR(ellipse->StartParam, std::numbers::pi / 2, 1e-9);
  EXPECT_NEAR(ellipse->GetSweep(), 3 * std::numbers::pi / 2, 1e-9);
  const int before = h.EntityCount();
  h.Click({600, 400, 0});              // the spline's first piece below the line
  EXPECT_EQ(h.EntityCount(), before);  // replaced by the piece beyond the first cut
  auto* piece = dynamic_cast<TCADSpline*>(h.Entity(h.EntityCount() - 1));
  ASSERT_NE(piece, nullptr);
  double s0 = 0, s1 = 0;
  piece->GetParamRange(s0, s1);
  EXPECT_NEAR(piece->PointAt(s0).Y, 500, 1e-9);
  EXPECT_NEAR(piece->PointAt(s1).Y, 600, 1e-9);
}

TEST(TrimCommand, FenceTrimsEverythingItCrossesAsOneStep) {
  TCommandTestHarness h;
  SetVar(h, "TRIMEXTENDMODE", 1);
  h.AddLine({100, 500, 0}, {900, 500, 0});
  h.AddLine({100, 600, 0}, {900, 600, 0});
  h.AddLine({300, 100, 0}, {300, 900, 0});
  const int undo = h.UndoCount();
  h.Run("TRIM");
  h.Click({200, 800, 0});  // empty space: a fence starts in Quick mode
  EXPECT_EQ(h.Prompt(), "Specify next fence point or [Undo]:");
  h.Click({200, 300, 0});
  h.Enter();
  EXPECT_EQ(h.Prompt(), kQuickTrimUndo);
  ExpectPoint(h.Entity(0)->GetPoint(0), 300, 500);
  ExpectPoint(h.Entity(1)->GetPoint(0), 300, 600);
  EXPECT_EQ(h.UndoCount(), undo + 1);
  EXPECT_EQ(h.UndoText(), "Trim");
  h.Type("U");
  ExpectPoint(h.Entity(0)->GetPoint(0), 100, 500);
  ExpectPoint(h.Entity(1)->GetPoint(0), 100, 600);
}

TEST(TrimCommand, AFenceOfManyPicksIsOneStepBeyondTheHistoryLimit) {
  TCommandTestHarness h;
  SetVar(h, "TRIMEXTENDMODE", 1);
  for (int i = 0; i < 150; ++i) h.AddLine({100, 100 + 5.0 * i, 0}, {900, 100 + 5.0 * i, 0});
  h.AddLine({300, 50, 0}, {300, 950, 0});
  h.Run("TRIM");
  h.Click({200, 40, 0});
  h.Click({200, 960, 0});
  h.Enter();
  for (int i = 0; i < 150; ++i) ExpectPoint(h.Entity(i)->GetPoint(0), 300, 100 + 5.0 * i);
  EXPECT_EQ(h.UndoText(), "Trim");
  h.Type("U");
  for (int i = 0; i < 150; ++i) ExpectPoint(h.Entity(i)->GetPoint(0), 100, 100 + 5.0 * i);
}

TEST(TrimCommand, CrossingWindowInStandardMode) {
  TCommandTestHarness h;
  SetVar(h, "TRIMEXTENDMODE", 0);
  h.AddLine({100, 500, 0}, {900, 500, 0});
  h.AddLine({300, 100, 0}, {300, 900, 0});
  h.Run("TRIM");
  h.Enter();               // every edge
  h.Click({150, 450, 0});  // empty: a crossing window
  EXPECT_EQ(h.Prompt(), "Specify opposite corner:");
  h.Click({250, 550, 0});
  ExpectPoint(h.Entity(0)->GetPoint(0), 300, 500);
  ExpectPoint(h.Entity(0)->GetPoint(1), 900, 500);
}

TEST(TrimCommand, CutEdgeStaysAnEdgeAndErasedEdgesLeave) {
  TCommandTestHarness h;
  SetVar(h, "TRIMEXTENDMODE", 0);
  TCrossedLine c(h);
  h.Run("TRIM");
  for (TDrawObject* e : {c.Line, c.Left, c.Right}) h.Canvas.SelectObject(e);
  h.Enter();
  h.Click({450, 500, 0});  // the edge line splits; both pieces stay edges
  ASSERT_EQ(h.EntityCount(), 4);
  TDrawObject* rightPiece = h.Entity(3);
  // Trimming the left vertical at its top against the horizontal pieces.
  h.Click({300, 800, 0});
  ExpectPoint(c.Left->GetPoint(1), 300, 500);
  h.Type("R");
  h.Canvas.SelectObject(rightPiece);
  h.Enter();
  EXPECT_EQ(h.EntityCount(), 3);
  h.Click({600, 300, 0});  // the right vertical: the erased piece no longer cuts it
  EXPECT_TRUE(h.HasMessage("Object does not intersect an edge.", clCmdError));
}

}  // namespace
}  // namespace velmo::test
