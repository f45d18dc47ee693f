// CHAMFER and FILLET as the user runs them: every prompt and option, the
// distances and radius against hand-worked corners, Shift and zero values
// for a sharp corner, No trim, the refusals, polyline corners, Multiple and
// the command's own Undo.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "commands/CommandTestHarness.h"
#include "commands/modify/CmdChamferFillet.h"
#include "entities/CADArc.h"
#include "entities/CADDrawingVars.h"
#include "entities/CADLine.h"
#include "entities/CADPolyline.h"

namespace velmo::test {
namespace {

constexpr double kTol = 1e-9;

void ExpectPoint(const TPoint3D& P, double X, double Y, const std::string& What = "") {
  EXPECT_NEAR(P.X, X, kTol) << What;
  EXPECT_NEAR(P.Y, Y, kTol) << What;
}

// A horizontal line (100,100)-(500,100) and a vertical one (100,150)-(100,600)
// meeting (extended) at (100, 100)... the corner is their crossing at (100,100).
struct TCorner {
  TDrawObject* H;
  TDrawObject* V;
  explicit TCorner(TCommandTestHarness& h)
      : H(h.AddLine({150, 100, 0}, {500, 100, 0})), V(h.AddLine({100, 150, 0}, {100, 600, 0})) {}
};

TEST(ChamferCommand, Prompts) {
  TCommandTestHarness h;
  h.Run("CHAMFER");
  EXPECT_TRUE(h.HasMessage("(TRIM mode) Current chamfer Dist1 = 0.0000, Dist2 = 0.0000", 0x800000));
  h.Script({
      {"", "Command:"},
      {"CHA", "Select first line or [Undo/Polyline/Distance/Angle/Trim/mEthod/Multiple]:"},
      {"D", "Specify first chamfer distance <0.0000>:"},
      {"x", "Specify first chamfer distance <0.0000>:"},
      {"-1", "Specify first chamfer distance <0.0000>:"},
      {"2", "Specify second chamfer distance <2.0000>:"},
      {"", "Select first line or [Undo/Polyline/Distance/Angle/Trim/mEthod/Multiple]:"},
      {"A", "Specify chamfer length on the first line <0.0000>:"},
      {"3", "Specify chamfer angle from the first line <0>:"},
      {"abc", "Specify chamfer angle from the first line <0>:"},
      {"30", "Select first line or [Undo/Polyline/Distance/Angle/Trim/mEthod/Multiple]:"},
      {"E", "Enter trim method [Distance/Angle] <Angle>:"},
      {"Q", "Enter trim method [Distance/Angle] <Angle>:"},
      {"D", "Select first line or [Undo/Polyline/Distance/Angle/Trim/mEthod/Multiple]:"},
      {"T", "Enter Trim mode option [Trim/No trim] <Trim>:"},
      {"N", "Select first line or [Undo/Polyline/Distance/Angle/Trim/mEthod/Multiple]:"},
      {"P", "Select 2D polyline or [Distance/Angle/Method]:"},
      {"", "Select first line or [Undo/Polyline/Distance/Angle/Trim/mEthod/Multiple]:"},
      {"zzz", "Select first line or [Undo/Polyline/Distance/Angle/Trim/mEthod/Multiple]:"},
  });
  EXPECT_TRUE(h.HasMessage("Requires a numeric distance.", clCmdError));
  EXPECT_TRUE(h.HasMessage("Value must be positive or zero.", clCmdError));
  EXPECT_TRUE(h.HasMessage("Requires a numeric angle.", clCmdError));
  EXPECT_TRUE(h.HasMessage("Invalid option keyword.", clCmdError));
  EXPECT_TRUE(h.HasMessage("Point or option keyword required.", clCmdError));
  EXPECT_EQ(h.SystemVars.GetValue("CHAMMODE"), 0);
  EXPECT_EQ(h.SystemVars.GetValue("TRIMMODE"), 0);
  EXPECT_EQ(h.Canvas.DrawingVars->ChamferDist1, 2);
  EXPECT_EQ(h.Canvas.DrawingVars->ChamferDist2, 2);
  EXPECT_EQ(h.Canvas.DrawingVars->ChamferLength, 3);
  EXPECT_EQ(h.Canvas.DrawingVars->ChamferAngle, 30);
  h.Esc();
  EXPECT_TRUE(h.HasMessage("Cancelled.", clCmdError));
}

TEST(ChamferCommand, DistancesAgainstHandWorkedCorners) {
  struct TCase {
    const char* Name;
    int Mode;
    double D1, D2, Length, Angle;
    bool Ok;
    double A, B;
  };
  const double pi = std::numbers::pi;
  const TCase cases[] = {
      {"two distances", 0, 2, 3, 0, 0, true, 2, 3},
      // A right angle: the cut leaves the first line under 30 degrees.
      {"length and angle", 1, 0, 0, 4, 30, true, 4, 4 * std::sin(pi / 6) / std::sin(pi / 2 + pi / 6)},
      {"angle 0 ends at the corner", 1, 0, 0, 4, 0, true, 4, 0},
      {"angle too large", 1, 0, 0, 4, 90, false, 4, 0},
      {"negative angle", 1, 0, 0, 4, -10, false, 4, 0},
  };
  for (const TCase& c : cases) {
    TCADDrawingVars vars;
    vars.ChamferDist1 = c.D1;
    vars.ChamferDist2 = c.D2;
    vars.ChamferLength = c.Length;
    vars.ChamferAngle = c.Angle;
    double a = 0, b = 0;
    EXPECT_EQ(ChamferDistances(vars, c.Mode, pi / 2, a, b), c.Ok) << c.Name;
    EXPECT_NEAR(a, c.A, kTol) << c.Name;
    EXPECT_NEAR(b, c.B, kTol) << c.Name;
  }
}

TEST(ChamferCommand, ChamfersTwoLinesAsOneStep) {
  TCommandTestHarness h;
  h.Canvas.DrawingVars->ChamferDist1 = 20;
  h.Canvas.DrawingVars->ChamferDist2 = 30;
  TCorner c(h);
  const int undo = h.UndoCount();
  h.Run("CHAMFER");
  h.Click({300, 100, 0});
  EXPECT_EQ(h.Prompt(), "Select second line or shift-select to apply corner or [Distance/Angle/Method]:");
  h.Click({100, 400, 0});
  EXPECT_FALSE(h.CommandActive());
  ExpectPoint(c.H->GetPoint(0), 120, 100);
  ExpectPoint(c.V->GetPoint(0), 100, 130);
  ASSERT_EQ(h.EntityCount(), 3);
  ExpectPoint(h.Entity(2)->GetPoint(0), 120, 100);
  ExpectPoint(h.Entity(2)->GetPoint(1), 100, 130);
  EXPECT_EQ(h.UndoCount(), undo + 1);
  EXPECT_EQ(h.UndoText(), "Chamfer");
  h.Canvas.Undo();
  EXPECT_EQ(h.EntityCount(), 2);
  ExpectPoint(c.H->GetPoint(0), 150, 100);
}

TEST(ChamferCommand, RefusalsAndSharpCorners) {
  TCommandTestHarness h;
  h.Canvas.DrawingVars->ChamferDist1 = 500;
  h.Canvas.DrawingVars->ChamferDist2 = 5;
  TCorner c(h);
  TDrawObject* parallel = h.AddLine({150, 300, 0}, {500, 300, 0});
  auto* arc = h.Add(std::make_unique<TCADArc>(nullptr));
  arc->AddPoint({800, 800, 0});
  arc->AddPoint({850, 850, 0});
  arc->AddPoint({900, 800, 0});
  h.Run("CHAMFER");
  h.Click({850, 850, 0});
  EXPECT_TRUE(h.HasMessage("Only lines can be chamfered here; use Polyline for a 2D polyline.", clCmdError));
  h.Click({700, 700, 0});
  EXPECT_TRUE(h.HasMessage("No object found at that point.", clCmdError));
  h.Click({300, 100, 0});
  h.Click({300, 100, 0});
  EXPECT_TRUE(h.HasMessage("Select a different line.", clCmdError));
  h.Click({300, 300, 0});
  EXPECT_TRUE(h.HasMessage("Lines are parallel.", clCmdError));
  h.Click({300, 100, 0});
  h.Click({100, 400, 0});
  EXPECT_TRUE(h.HasMessage("Distance is too large.", clCmdError));
  EXPECT_EQ(h.EntityCount(), 4);
  // Shift makes a sharp corner whatever the distances.
  h.Click({300, 100, 0});
  h.ViewClick({100, 400, 0}, mbLeft, ssShift);
  ExpectPoint(c.H->GetPoint(0), 100, 100);
  ExpectPoint(c.V->GetPoint(0), 100, 100);
  EXPECT_EQ(h.EntityCount(), 4);
  (void)parallel;
}

TEST(ChamferCommand, NoTrimKeepsTheLinesAndMultipleRepeats) {
  TCommandTestHarness h;
  h.SystemVars.SetValue("TRIMMODE", 0);
  h.Canvas.DrawingVars->ChamferDist1 = 10;
  h.Canvas.DrawingVars->ChamferDist2 = 10;
  TCorner c(h);
  h.Run("CHAMFER");
  h.Type("M");
  h.Click({300, 100, 0});
  h.Click({100, 400, 0});
  EXPECT_TRUE(h.CommandActive());
  ExpectPoint(c.H->GetPoint(0), 150, 100);  // untouched
  ASSERT_EQ(h.EntityCount(), 3);
  ExpectPoint(h.Entity(2)->GetPoint(0), 110, 100);
  h.Type("U");
  EXPECT_EQ(h.EntityCount(), 2);
  h.Type("U");
  EXPECT_TRUE(h.HasMessage("Command has been completely undone.", 0x800000));
  h.Enter();
  EXPECT_FALSE(h.CommandActive());
}

TEST(ChamferCommand, PolylineCorners) {
  TCommandTestHarness h;
  h.Canvas.DrawingVars->ChamferDist1 = 10;
  h.Canvas.DrawingVars->ChamferDist2 = 10;
  auto pl = std::make_unique<TCADPolyline>(nullptr);
  for (const TPoint3D& p : {TPoint3D{100, 100, 0}, TPoint3D{400, 100, 0}, TPoint3D{400, 105, 0}, TPoint3D{700, 105, 0}})
    pl->AddVertex(p);
  auto* poly = h.Add(std::move(pl));
  h.Run("CHAMFER");
  h.Type("P");
  h.Click({250, 100, 0});
  EXPECT_TRUE(h.HasMessage("0 lines were chamfered", 0x800000));
  EXPECT_TRUE(h.HasMessage("2 were too short", 0x800000));
  h.Canvas.DrawingVars->ChamferDist1 = 2;
  h.Canvas.DrawingVars->ChamferDist2 = 2;
  h.Type("P");
  h.Click({250, 100, 0});
  EXPECT_TRUE(h.HasMessage("2 lines were chamfered", 0x800000));
  EXPECT_EQ(poly->PointCount(), 6);
  EXPECT_FALSE(h.CommandActive());
}

TEST(FilletCommand, Prompts) {
  TCommandTestHarness h;
  h.Run("F");
  EXPECT_TRUE(h.HasMessage("Current settings: Mode = TRIM, Radius = 0.0000", 0x800000));
  h.Script({
      {"R", "Specify fillet radius <0.0000>:"},
      {"no", "Specify fillet radius <0.0000>:"},
      {"-2", "Specify fillet radius <0.0000>:"},
      {"25", "Select first object or [Undo/Polyline/Radius/Trim/Multiple]:"},
      {"T", "Enter Trim mode option [Trim/No trim] <Trim>:"},
      {"x", "Enter Trim mode option [Trim/No trim] <Trim>:"},
      {"", "Select first object or [Undo/Polyline/Radius/Trim/Multiple]:"},
      {"P", "Select 2D polyline or [Radius]:"},
      {"R", "Specify fillet radius <25.0000>:"},
      {"", "Select 2D polyline or [Radius]:"},
      {"q", "Select 2D polyline or [Radius]:"},
      {"", "Select first object or [Undo/Polyline/Radius/Trim/Multiple]:"},
  });
  EXPECT_TRUE(h.HasMessage("Requires a numeric distance.", clCmdError));
  EXPECT_TRUE(h.HasMessage("Value must be positive or zero.", clCmdError));
  EXPECT_TRUE(h.HasMessage("Invalid option keyword.", clCmdError));
  EXPECT_TRUE(h.HasMessage("Point or option keyword required.", clCmdError));
  EXPECT_EQ(h.Canvas.DrawingVars->FilletRadius, 25);
}

TEST(FilletCommand, TangentArcAtARightAngle) {
  TCommandTestHarness h;
  h.Canvas.DrawingVars->FilletRadius = 40;
  TCorner c(h);
  h.Run("FILLET");
  h.Click({300, 100, 0});
  h.Click({100, 400, 0});
  ExpectPoint(c.H->GetPoint(0), 140, 100);
  ExpectPoint(c.V->GetPoint(0), 100, 140);
  ASSERT_EQ(h.EntityCount(), 3);
  auto* arc = dynamic_cast<TCADArc*>(h.Entity(2));
  ASSERT_NE(arc, nullptr);
  ExpectPoint(arc->GetCenter(), 140, 140);
  EXPECT_NEAR(arc->GetRadius(), 40, kTol);
  ExpectPoint(arc->GetPoint(1), 140 - 40 * std::sqrt(0.5), 140 - 40 * std::sqrt(0.5));
  EXPECT_EQ(h.UndoText(), "Fillet");
}

TEST(FilletCommand, RefusalsAndPolylines) {
  TCommandTestHarness h;
  h.Canvas.DrawingVars->FilletRadius = 1000;
  TCorner c(h);
  auto* arc = h.Add(std::make_unique<TCADArc>(nullptr));
  arc->AddPoint({800, 800, 0});
  arc->AddPoint({850, 850, 0});
  arc->AddPoint({900, 800, 0});
  h.Run("FILLET");
  h.Click({850, 850, 0});
  EXPECT_TRUE(h.HasMessage("Only lines can be filleted here; use Polyline for a 2D polyline.", clCmdError));
  h.Click({300, 100, 0});
  h.Click({100, 400, 0});
  EXPECT_TRUE(h.HasMessage("Radius is too large.", clCmdError));
  h.Type("P");
  h.Click({600, 600, 0});
  EXPECT_TRUE(h.HasMessage("No 2D polyline at that point.", clCmdError));
  h.Canvas.DrawingVars->FilletRadius = 0;
  auto pl = std::make_unique<TCADPolyline>(nullptr);
  for (const TPoint3D& p : {TPoint3D{200, 700, 0}, TPoint3D{400, 700, 0}, TPoint3D{400, 900, 0}}) pl->AddVertex(p);
  auto* poly = h.Add(std::move(pl));
  h.Click({300, 700, 0});
  EXPECT_TRUE(h.HasMessage("0 lines were filleted", 0x800000));
  EXPECT_EQ(poly->PointCount(), 3);
  h.Canvas.DrawingVars->FilletRadius = 50;
  h.Type("P");
  h.Click({300, 700, 0});
  EXPECT_TRUE(h.HasMessage("1 lines were filleted", 0x800000));
  ASSERT_EQ(poly->PointCount(), 4);
  ExpectPoint(poly->GetPoint(1), 350, 700);
  ExpectPoint(poly->GetPoint(2), 400, 750);
  EXPECT_NEAR(std::fabs(poly->GetBulge(1)), std::tan(std::numbers::pi / 8), kTol);
}

}  // namespace
}  // namespace velmo::test
