// LENGTHEN, REVERSE, BREAKATPOINT, CONVERTPOLY and SPLINEDIT as the user
// runs them: the prompts and messages, the length rules against hand-worked
// values, one undo step per run, and SPLINEDIT's menus, keyword matching and
// its own Undo.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>

#include "commands/CommandTestHarness.h"
#include "commands/modify/CmdLengthen.h"
#include "commands/modify/CmdSplinEdit.h"
#include "commands/modify/SplineEditMath.h"
#include "core/ProcessSettings.h"
#include "entities/CADArc.h"
#include "entities/CADCircle.h"
#include "entities/CADLine.h"
#include "entities/CADPolyline.h"
#include "entities/CADSpline.h"
#include "support/ProcessSettingsScope.h"

namespace velmo::test {
namespace {

constexpr double kPi = std::numbers::pi;

void ExpectPoint(const TPoint3D& P, double X, double Y, const std::string& What = "") {
  EXPECT_NEAR(P.X, X, 1e-6) << What;
  EXPECT_NEAR(P.Y, Y, 1e-6) << What;
}

TEST(LengthenRules, LinesArcsAndPolylines) {
  TCADLine line(nullptr, {0, 0, 0}, {3, 4, 0});
  EXPECT_TRUE(ApplyLengthen(&line, false, false, 10));
  ExpectPoint(line.GetPoint(1), 6, 8);
  EXPECT_TRUE(ApplyLengthen(&line, true, false, 5));
  ExpectPoint(line.GetPoint(0), 3, 4);
  EXPECT_FALSE(ApplyLengthen(&line, true, false, 0));
  EXPECT_FALSE(ApplyLengthen(&line, true, true, 1));  // an angle on a line

  // Radius 2 about the origin, counter-clockwise from 0 to 90 degrees.
  TCADArc arc(nullptr);
  arc.AddPoint({2, 0, 0});
  arc.AddPoint({std::sqrt(2.0), std::sqrt(2.0), 0});
  arc.AddPoint({0, 2, 0});
  EXPECT_TRUE(ApplyLengthen(&arc, false, false, 10));  // 5 rad
  ExpectPoint(arc.GetPoint(2), 2 * std::cos(5.0), 2 * std::sin(5.0));
  ExpectPoint(arc.GetPoint(1), 2 * std::cos(2.5), 2 * std::sin(2.5));
  EXPECT_FALSE(ApplyLengthen(&arc, false, false, 13));    // 6.5 rad: more than a turn
  EXPECT_TRUE(ApplyLengthen(&arc, true, true, kPi / 2));  // the end stays
  ExpectPoint(arc.GetPoint(2), 2 * std::cos(5.0), 2 * std::sin(5.0));
  ExpectPoint(arc.GetPoint(0), 2 * std::cos(5.0 - kPi / 2), 2 * std::sin(5.0 - kPi / 2));

  TCADPolyline pl(nullptr);
  pl.AddVertex({0, 0, 0});
  pl.AddVertex({10, 0, 0});
  pl.AddVertex({20, 0, 0});
  pl.AddVertex({20, 10, 0});
  EXPECT_TRUE(ApplyLengthen(&pl, false, false, 15));  // across a vertex
  ASSERT_EQ(pl.PointCount(), 3);
  ExpectPoint(pl.GetPoint(2), 15, 0);
  EXPECT_TRUE(ApplyLengthen(&pl, true, false, 20));  // the start goes back 5
  ExpectPoint(pl.GetPoint(0), -5, 0);
  ExpectPoint(pl.GetPoint(2), 15, 0);
  // An arc at the end extends along its circle.
  TCADPolyline bulged(nullptr);
  bulged.AddVertex({0, 0, 0});
  bulged.AddVertex({2, 0, 0});
  bulged.SetBulge(0, std::tan(kPi / 8));  // a quarter... of a half: 90 degrees over the chord
  const double r = std::sqrt(2.0);
  EXPECT_TRUE(ApplyLengthen(&bulged, false, false, r * kPi));  // now a half circle
  EXPECT_NEAR(bulged.GetBulge(0), 1, 1e-12);
  ExpectPoint(bulged.GetPoint(1), 2, 2);
  TCADPolyline closed(nullptr);
  closed.AddVertex({0, 0, 0});
  closed.AddVertex({1, 0, 0});
  closed.Closed = true;
  EXPECT_FALSE(IsLengthenable(&closed));
  TCADCircle circle(nullptr, {0, 0, 0}, 1);
  EXPECT_FALSE(IsLengthenable(&circle));
}

TEST(LengthenCommand, SessionAndOneUndoStep) {
  TProcessSettingsScope scope;
  TCommandTestHarness h;
  TDrawObject* line = h.AddLine({100, 100, 0}, {200, 100, 0});
  const int undo = h.UndoCount();
  h.Script({
      {"LEN", "Select an object to measure or [DElta/Percent/Total/DYnamic] <DElta>:"},
      {"x", "Select an object to measure or [DElta/Percent/Total/DYnamic] <DElta>:"},
      {"P", "Enter percentage length <100.0000>:"},
      {"0", "Enter percentage length <100.0000>:"},
      {"150", "Select an object to change or [Undo]:"},
  });
  EXPECT_TRUE(h.HasMessage("Point or option keyword required.", clCmdError));
  EXPECT_TRUE(h.HasMessage("Value must be positive and nonzero.", clCmdError));
  h.Click({190, 100, 0});
  ExpectPoint(line->GetPoint(1), 250, 100);
  h.Click({110, 100, 0});
  ExpectPoint(line->GetPoint(0), 25, 100);
  h.Click({200, 100, 0});
  ExpectPoint(line->GetPoint(1), 362.5, 100);
  h.Type("U");
  ExpectPoint(line->GetPoint(1), 250, 100);
  h.Type("zz");
  EXPECT_TRUE(h.HasMessage("Invalid option keyword.", clCmdError));
  h.Enter();
  EXPECT_FALSE(h.CommandActive());
  EXPECT_EQ(h.UndoCount(), undo + 1);
  EXPECT_EQ(h.UndoText(), "Lengthen");
  h.Script({
      {"LENGTHEN", "Select an object to measure or [DElta/Percent/Total/DYnamic] <Percent>:"},
      {"T", "Specify total length or [Angle] <1.0000>:"},
      {"A", "Specify total angle <57>:"},
      {"", "Select an object to change or [Undo]:"},
  });
  h.Esc();
  EXPECT_TRUE(h.HasMessage("*Cancel*", clCmdError));
  h.Run("LENGTHEN");
  h.Click({150, 100, 0});
  EXPECT_TRUE(h.HasMessage("Current length: 225.0000", clCmdDefaultColor));
}

TEST(ReverseCommand, LinesAndPolylinesOnly) {
  TCommandTestHarness h;
  TDrawObject* line = h.AddLine({100, 100, 0}, {200, 100, 0});
  auto spline = std::make_unique<TCADSpline>(nullptr);
  spline->AddPoint({0, 0, 0});
  spline->AddPoint({1, 1, 0});
  TDrawObject* sp = h.Add(std::move(spline));
  h.Canvas.SelectObject(line);
  h.Canvas.SelectObject(sp);
  h.Run("REVERSE");
  EXPECT_TRUE(h.HasMessage("1 object(s) direction has been reversed.", clCmdDefaultColor));
  ExpectPoint(line->GetPoint(0), 200, 100);
  ExpectPoint(sp->GetPoint(0), 0, 0);
  EXPECT_EQ(h.UndoText(), "Reverse");
  h.Script({{"REVERSE", "Select objects:"}});
  EXPECT_TRUE(h.HasMessage("Select the lines, polylines, splines or helixes to reverse direction.", clCmdDefaultColor));
  h.Enter();
  EXPECT_FALSE(h.CommandActive());
}

TEST(BreakAtPointCommand, SplitsOpenCurvesOnly) {
  TCommandTestHarness h;
  TDrawObject* line = h.AddLine({100, 100, 0}, {500, 100, 0});
  h.Add(std::make_unique<TCADCircle>(nullptr, TPoint3D{700, 700, 0}, 100));
  h.Script({{"BREAKATPOINT", "Select object:"}});
  h.Click({800, 700, 0});  // a circle is not picked
  EXPECT_EQ(h.Prompt(), "Select object:");
  h.Click({300, 100, 0});
  EXPECT_EQ(h.Prompt(), "Specify break point:");
  h.Type("nowhere");
  EXPECT_TRUE(h.HasMessage("Invalid point.", clCmdError));
  h.Click({200, 100, 0});
  ASSERT_EQ(h.EntityCount(), 3);
  ExpectPoint(line->GetPoint(1), 200, 100);
  ExpectPoint(h.Entity(2)->GetPoint(0), 200, 100);
  ExpectPoint(h.Entity(2)->GetPoint(1), 500, 100);
}

TEST(ConvertPolyCommand, HeavyAndLight) {
  TCommandTestHarness h;
  auto a = std::make_unique<TCADPolyline>(nullptr);
  a->AddVertex({0, 0, 0});
  a->AddVertex({100, 0, 0});
  auto b = std::make_unique<TCADPolyline>(nullptr);
  b->AddVertex({0, 50, 0});
  b->AddVertex({100, 50, 0});
  b->Heavy = true;
  b->CurveFit = true;
  TCADPolyline* pa = h.Add(std::move(a));
  TCADPolyline* pb = h.Add(std::move(b));
  h.Script({{"CONVERTPOLY", "Enter polyline conversion option [Heavy/Light] <Light>:"},
            {"Q", "Enter polyline conversion option [Heavy/Light] <Light>:"},
            {"H", "Select objects:"}});
  EXPECT_TRUE(h.HasMessage("Invalid option keyword.", clCmdError));
  h.Canvas.SelectObject(pa);
  h.Enter();
  EXPECT_TRUE(pa->Heavy);
  EXPECT_EQ(h.UndoText(), "Convertpoly");
  h.Canvas.SelectObject(pb);
  h.Run("CONVERTPOLY L");
  EXPECT_TRUE(pb->Heavy);  // curve-fit stays heavy
}

TEST(SplineEditCommand, MenusAndKeywords) {
  struct TCase {
    const char* Answer;
    const char* Keyword;
    int Min;
    const char* Alias;
    bool Match;
  };
  const TCase cases[] = {
      {"TO", "TOLERANCE", 3, "L", false}, {"TOL", "TOLERANCE", 3, "L", true}, {"l", "TOLERANCE", 3, "L", true},
      {"T", "TANGENTS", 1, "", true},     {"X", "EXIT", 2, "X", true},        {"EX", "EXIT", 2, "X", true},
      {"E", "EXIT", 2, "X", false},       {"", "EXIT", 2, "X", false},        {"EXITS", "EXIT", 2, "X", false},
  };
  for (const TCase& c : cases) EXPECT_EQ(MatchKeyword(c.Answer, c.Keyword, c.Min, c.Alias), c.Match) << c.Answer;
  EXPECT_EQ(FormatWeight(1.5), "1.5000");
  double v = 0;
  EXPECT_TRUE(ParseReal(" 2,5 ", v));
  EXPECT_EQ(v, 2.5);

  TCommandTestHarness h;
  auto spline = std::make_unique<TCADSpline>(nullptr);
  for (const TPoint3D& p : {TPoint3D{100, 100, 0}, TPoint3D{300, 300, 0}, TPoint3D{500, 100, 0}, TPoint3D{700, 300, 0}})
    spline->AddPoint(p);
  TCADSpline* sp = h.Add(std::move(spline));
  h.AddLine({900, 900, 0}, {950, 950, 0});
  const std::string fitMain =
      "Enter an option [Close/Join/Fit data/Edit vertex/convert to Polyline/Reverse/Undo/eXit] <eXit>:";
  const std::string fitMenu =
      "Enter a fit data option [Add/Close/Delete/Kink/Move/Purge/Tangents/toLerance/eXit] <eXit>:";
  h.Script({{"SPE", "Select spline:"}});
  h.Click({925, 925, 0});
  EXPECT_TRUE(h.HasMessage("Object selected is not a spline.", clCmdError));
  h.Click({100, 100, 0});
  EXPECT_EQ(h.Prompt(), fitMain);
  h.Script({
      {"U", fitMain},
      {"Q", fitMain},
      {"F", fitMenu},
      {"TO", fitMenu},
      {"T", fitMenu},
      {"K", fitMenu},
      {"L", "Enter fit tolerance <0.0000>:"},
      {"1", fitMenu},
      {"C", "Enter a fit data option [Add/Open/Delete/Kink/Move/Purge/Tangents/toLerance/eXit] <eXit>:"},
      {"O", fitMenu},
      {"X", fitMain},
      {"C", "Enter an option [Open/Join/Fit data/Edit vertex/convert to Polyline/Reverse/Undo/eXit] <eXit>:"},
      {"C", "Enter an option [Open/Join/Fit data/Edit vertex/convert to Polyline/Reverse/Undo/eXit] <eXit>:"},
      {"U", fitMain},
      {"E", "Enter a vertex editing option [Add/Delete/Elevate order/Move/Weight/eXit] <eXit>:"},
      {"E", "Enter new order <4>:"},
      {"4", "Enter new order <4>:"},
      {"27", "Enter new order <4>:"},
      {"5", "Enter a vertex editing option [Add/Delete/Elevate order/Move/Weight/eXit] <eXit>:"},
      {"W", "Specify new weight (current = 1.0000) or [Next/Previous/Select point/eXit] <N>:"},
      {"0", "Specify new weight (current = 1.0000) or [Next/Previous/Select point/eXit] <N>:"},
      {"2", "Specify new weight (current = 2.0000) or [Next/Previous/Select point/eXit] <N>:"},
      {"", "Specify new weight (current = 1.0000) or [Next/Previous/Select point/eXit] <N>:"},
      {"X", "Enter a vertex editing option [Add/Delete/Elevate order/Move/Weight/eXit] <eXit>:"},
      {"", "Enter an option [Close/Join/Edit vertex/convert to Polyline/Reverse/Undo/eXit] <eXit>:"},
  });
  EXPECT_TRUE(h.HasMessage("Nothing to undo.", 32896));
  EXPECT_TRUE(h.HasMessage("Invalid option keyword.", clCmdError));
  EXPECT_TRUE(
      h.HasMessage("The end tangents of a fit-point spline follow from its fit points here (System default).", 32896));
  EXPECT_TRUE(
      h.HasMessage("A fit-point spline is smooth through every fit point here; for a kink use Edit vertex.", 32896));
  EXPECT_TRUE(h.HasMessage("A fit-point spline passes through its fit points here: the fit tolerance stays 0.", 32896));
  EXPECT_TRUE(h.HasMessage("Requires an integer between 5 and 26.", clCmdError));
  EXPECT_TRUE(h.HasMessage("Requires numeric value greater than zero.", clCmdError));
  EXPECT_TRUE(sp->IsNurbs);
  EXPECT_EQ(sp->Degree, 4);
  EXPECT_EQ(sp->GetWeight(0), 2);
  h.Type("U");  // the weight step
  EXPECT_EQ(sp->GetWeight(0), 1);
  h.Type("X");
  EXPECT_FALSE(h.CommandActive());
}

TEST(SplineEditCommand, JoinAndConvertToPolyline) {
  TCommandTestHarness h;
  auto spline = std::make_unique<TCADSpline>(nullptr);
  for (const TPoint3D& p : {TPoint3D{100, 100, 0}, TPoint3D{200, 200, 0}, TPoint3D{300, 100, 0}}) spline->AddPoint(p);
  TCADSpline* sp = h.Add(std::move(spline));
  TDrawObject* near = h.AddLine({300.005, 100, 0}, {400, 100, 0});
  TDrawObject* far = h.AddLine({100.02, 100, 0}, {0, 100, 0});
  h.Canvas.SelectObject(sp);
  h.Run("SPLINEDIT");
  h.Type("J");
  EXPECT_EQ(h.Prompt(), "Select objects to join to source:");
  h.Canvas.SelectObject(near);
  h.Canvas.SelectObject(far);
  h.Enter();
  EXPECT_TRUE(h.HasMessage("1 object(s) joined to the spline.", 0));
  EXPECT_EQ(h.EntityCount(), 2);
  TSplCurve c;
  ASSERT_TRUE(SplineToCurve(*sp, c));
  ExpectPoint(SplProject(c.Points.back()), 400, 100);
  EXPECT_EQ(c.Degree, 3);
  h.Type("P");
  EXPECT_EQ(h.Prompt(), "Specify a precision <10>:");
  h.Type("100");
  EXPECT_TRUE(h.HasMessage("Requires an integer between 0 and 99.", clCmdError));
  h.Type("4");
  EXPECT_FALSE(h.CommandActive());
  ASSERT_EQ(h.EntityCount(), 2);
  EXPECT_NE(dynamic_cast<TCADPolyline*>(h.Entity(1)), nullptr);
  h.Canvas.Undo();
  EXPECT_EQ(h.Entity(0), sp);  // back at its place
  (void)far;
}

TEST(SplineEditCommand, SplineFitPolylineIsReplacedFirst) {
  TCommandTestHarness h;
  auto pl = std::make_unique<TCADPolyline>(nullptr);
  for (const TPoint3D& p : {TPoint3D{100, 100, 0}, TPoint3D{200, 200, 0}, TPoint3D{300, 100, 0}}) pl->AddVertex(p);
  pl->SplineFlag = true;
  pl->Color = 4;
  h.Canvas.SelectObject(h.Add(std::move(pl)));
  h.Run("SPLINEDIT");
  ASSERT_EQ(h.EntityCount(), 1);
  auto* sp = dynamic_cast<TCADSpline*>(h.Entity(0));
  ASSERT_NE(sp, nullptr);
  EXPECT_EQ(sp->Color, 4);
  EXPECT_EQ(sp->PointCount(), 3);
  h.Type("U");
  EXPECT_TRUE(h.HasMessage("Nothing to undo.", 32896));
  h.Esc();
  EXPECT_TRUE(h.HasMessage("*Cancel*", clCmdError));
}

}  // namespace
}  // namespace velmo::test

namespace velmo::test {
namespace {

TCADSpline* AddFitSpline(TCommandTestHarness& h) {
  auto spline = std::make_unique<TCADSpline>(nullptr);
  for (const TPoint3D& p : {TPoint3D{100, 100, 0}, TPoint3D{300, 300, 0}, TPoint3D{500, 100, 0}, TPoint3D{700, 300, 0}})
    spline->AddPoint(p);
  return h.Add(std::move(spline));
}

TEST(SplineEditCommand, AVisitIsOneUndoStep) {
  TCommandTestHarness h;
  TCADSpline* sp = AddFitSpline(h);
  h.Canvas.SelectObject(sp);
  h.Run("SPLINEDIT");
  const int undo = h.UndoCount();
  h.Type("F");
  h.Type("M");
  EXPECT_EQ(h.Prompt(), "Specify new location or [Next/Previous/Select point/eXit] <N>:");
  h.Click({120, 80, 0});
  h.Type("N");
  h.Click({310, 320, 0});
  h.Click({320, 330, 0});
  ExpectPoint(sp->GetPoint(0), 120, 80);
  ExpectPoint(sp->GetPoint(1), 320, 330);
  h.Type("X");
  EXPECT_EQ(h.UndoCount(), undo + 1);
  // Deleting fit points stops at two.
  h.Type("D");
  EXPECT_EQ(h.Prompt(), "Specify existing fit point <exit>:");
  h.Click({700, 300, 0});
  h.Click({500, 100, 0});
  EXPECT_EQ(sp->PointCount(), 2);
  h.Click({120, 80, 0});
  EXPECT_TRUE(h.HasMessage("A spline needs at least two fit points.", clCmdError));
  h.Enter();
  EXPECT_EQ(h.UndoCount(), undo + 2);
  h.Type("X");
  h.Type("U");
  EXPECT_EQ(sp->PointCount(), 4);
  h.Type("U");
  ExpectPoint(sp->GetPoint(0), 100, 100);
  ExpectPoint(sp->GetPoint(1), 300, 300);
  h.Type("U");
  EXPECT_TRUE(h.HasMessage("Nothing to undo.", 32896));
}

TEST(SplineEditCommand, ControlPointsStopAtTheOrder) {
  TCommandTestHarness h;
  TCADSpline* sp = AddFitSpline(h);
  h.Canvas.SelectObject(sp);
  h.Run("SPLINEDIT");
  h.Type("E");
  EXPECT_EQ(sp->PointCount(), 10);  // three cubic spans
  h.Type("D");
  for (int i = 0; i < 6; ++i) h.Click(sp->GetPoint(1));
  EXPECT_EQ(sp->PointCount(), 4);
  h.Click(sp->GetPoint(1));
  EXPECT_TRUE(h.HasMessage("The spline needs at least 4 control vertices.", clCmdError));
  h.Enter();
  h.Type("A");
  EXPECT_EQ(h.Prompt(), "Specify a point on the spline <exit>:");
  TSplCurve before;
  ASSERT_TRUE(SplineToCurve(*sp, before));
  h.Click(EvaluateCurve(before, 0.5));
  EXPECT_EQ(sp->PointCount(), 5);
  TSplCurve after;
  ASSERT_TRUE(SplineToCurve(*sp, after));
  for (double u : {0.1, 0.5, 0.9}) {  // knot insertion keeps the shape
    ExpectPoint(EvaluateCurve(after, u), EvaluateCurve(before, u).X, EvaluateCurve(before, u).Y);
  }
}

TEST(SplineEditCommand, SingleSpanCannotBeOpened) {
  TCommandTestHarness h;
  auto spline = std::make_unique<TCADSpline>(nullptr);
  for (const TPoint3D& p : {TPoint3D{100, 100, 0}, TPoint3D{200, 300, 0}, TPoint3D{300, 300, 0}, TPoint3D{400, 100, 0}})
    spline->AddPoint(p);
  spline->SetNurbs(3, {0, 0, 0, 0, 1, 1, 1, 1}, {1, 1, 1, 1});
  spline->Closed = true;
  h.Canvas.SelectObject(h.Add(std::move(spline)));
  h.Run("SPE");
  EXPECT_EQ(h.Prompt(), "Enter an option [Open/Join/Edit vertex/convert to Polyline/Reverse/Undo/eXit] <eXit>:");
  h.Type("J");
  EXPECT_TRUE(h.HasMessage("A closed spline cannot be joined.", clCmdError));
  h.Type("O");
  EXPECT_TRUE(h.HasMessage("The spline has a single span: it cannot be opened.", clCmdError));
}

TEST(LengthenCommand, DynamicEndFollowsThePoint) {
  TProcessSettingsScope scope;
  TCommandTestHarness h;
  TDrawObject* line = h.AddLine({100, 100, 0}, {200, 100, 0});
  h.Run("LENGTHEN");
  h.Type("DY");
  EXPECT_EQ(h.Prompt(), "Select an object to change or [Undo]:");
  h.Click({190, 100, 0});
  EXPECT_EQ(h.Prompt(), "Specify new end point:");
  h.Click({260, 140, 0});
  ExpectPoint(line->GetPoint(1), 260, 100);  // along the line to the point's projection
  h.Enter();
  EXPECT_FALSE(h.CommandActive());
}

}  // namespace
}  // namespace velmo::test
