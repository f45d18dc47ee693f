// The civil drafting commands walked as sessions: lines from the end of, along
// and across a line or arc, a line lengthened in 3-D, tangent curves off an
// end with every entry, reverse and compound curves, chains with their own
// Undo, curves between two tangents (trimming them in one undo step), the
// curve through a point, compound chains, and the curve calculator's report;
// the end points and radii are the hand-worked ones.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>

#include "commands/draw/CivilGeometry.h"
#include "commands/draw/DrawCommands.h"
#include "commands/draw/DrawTestSupport.h"
#include "core/NumberText.h"
#include "entities/CADArc.h"
#include "entities/CADLine.h"

namespace velmo::test {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr TColor clOrange = 24768;

class CivilCurveCommandTest : public TDrawCommandTest {
 protected:
  TCADLine* Line(const TPoint3D& A, const TPoint3D& B) {
    auto* l = dynamic_cast<TCADLine*>(h.AddLine(A, B));
    h.MarkHistory();
    return l;
  }
  TCADArc* Arc(const TPoint3D& S, const TPoint3D& M, const TPoint3D& E) {
    TCADArc* a = h.Add(NewCurrentArc(&h.Canvas, S, M, E));
    h.MarkHistory();
    return a;
  }
  // Picks at P and expects Prompt after it.
  void Pick(const TPoint3D& P, const std::string& Prompt) {
    h.Click(P);
    EXPECT_EQ(h.Prompt(), Prompt) << "after the pick at " << P.X << "," << P.Y;
  }
};

// --- Lines from the end of an object ---------------------------------------------------------

TEST_F(CivilCurveCommandTest, LineFromTheEndOfALine) {
  Line({100, 100, 0}, {200, 100, 0});
  Walk({{"LINEFROMENDOFOBJECT", "Select line or arc:"}});
  h.Click({500, 800, 0});
  EXPECT_TRUE(h.HasMessage("No line or arc found at that point.", clCmdError));
  ExpectRefused("abc", "Requires a point.", "Select line or arc:");
  Pick({105, 100, 0}, "Specify distance:");
  ExpectRefused("x", "Requires a distance or a point.", "Specify distance:");
  ExpectRefused("0", "Value must be nonzero.", "Specify distance:");
  Walk({{"", "Select line or arc:"}});  // Enter steps back to the selection
  Pick({105, 100, 0}, "Specify distance:");
  Walk({{"50", "Command:"}});
  auto* l = Last<TCADLine>();
  ASSERT_EQ(h.EntityCount(), 2);
  EXPECT_TRUE(Near(l->GetPoint(0), {100, 100, 0}));
  EXPECT_TRUE(Near(l->GetPoint(1), {50, 100, 0}));
  EXPECT_EQ(h.UndoCount(), 2);
}

TEST_F(CivilCurveCommandTest, LineFromTheEndOfAnArcFollowsItsTravel) {
  // Counter-clockwise quarter arc from (110,100) to (100,110) about (100,100).
  const double c = std::sqrt(0.5) * 10.0;
  Arc({110, 100, 0}, {100 + c, 100 + c, 0}, {100, 110, 0});
  h.Type("LINEFROMENDOFOBJECT");
  h.Click({100, 110, 0});
  h.Type("5");
  EXPECT_TRUE(Near(Last<TCADLine>()->GetPoint(1), {95, 110, 0}));
}

TEST_F(CivilCurveCommandTest, LineTangentAndPerpendicular) {
  Line({100, 100, 0}, {200, 100, 0});
  Walk({{"LINETANGENT", "Select line or arc:"}});
  Pick({150, 100, 0}, "Specify point of tangency:");
  Pick({250, 130, 0}, "Specify distance:");  // beyond the end: on the extension
  Walk({{"10", "Command:"}});
  EXPECT_TRUE(Near(Last<TCADLine>()->GetPoint(0), {250, 100, 0}));
  EXPECT_TRUE(Near(Last<TCADLine>()->GetPoint(1), {260, 100, 0}));
  Walk({{"LINEPERPENDICULAR", "Select line or arc:"}});
  Pick({150, 100, 0}, "Specify point on object:");
  ExpectRefused("x", "Requires a point.", "Specify point on object:");
  Walk({{"140,100", "Specify distance:"}, {"3", "Command:"}});
  EXPECT_TRUE(Near(Last<TCADLine>()->GetPoint(1), {140, 97, 0}));
  h.Type("LINEPERPENDICULAR");
  h.Click({150, 100, 0});
  h.Type("140,100");
  h.Type("-3");
  EXPECT_TRUE(Near(Last<TCADLine>()->GetPoint(1), {140, 103, 0}));
}

TEST_F(CivilCurveCommandTest, LineExtension) {
  TCADLine* l = Line({100, 300, 0}, {110, 300, 0});
  Walk({{"LINEEXTENSION", "Select line to extend:"}});
  h.Click({500, 800, 0});
  EXPECT_TRUE(h.HasMessage("No line found at that point.", clCmdError));
  Pick({109, 300, 0}, "Specify distance or [Total]:");
  ExpectRefused("x", "Requires a distance, a point or option keyword.", "Specify distance or [Total]:");
  h.MarkHistory();
  Walk({{"-12", "Specify distance or [Total]:"}});
  EXPECT_TRUE(h.HasMessage("The line would have no length.", clCmdError));
  Walk({{"T", "Specify total length <10.0000>:"}});
  ExpectRefused("x", "Requires a distance or a point.", "Specify total length <10.0000>:");
  const int undoBefore = h.UndoCount();
  Walk({{"5", "Command:"}});
  EXPECT_TRUE(Near(l->GetPoint(0), {100, 300, 0}));  // the far vertex stays
  EXPECT_TRUE(Near(l->GetPoint(1), {105, 300, 0}));
  EXPECT_EQ(h.UndoCount(), undoBefore + 1);
  h.Type("U");
  EXPECT_TRUE(Near(l->GetPoint(1), {110, 300, 0}));
  // A 3-D line keeps its slope.
  TCADLine* slope = Line({300, 500, 0}, {310, 500, 10});
  h.Type("LINEEXTENSION");
  h.Click({309, 500, 0});
  h.Type("T");
  h.Type("20");
  EXPECT_TRUE(Near(slope->GetPoint(1), {320, 500, 20}));
  // A distance by two points adds to the length.
  h.Type("LINEEXTENSION");
  h.Click({319, 500, 0});
  Walk({{"0,0", "Specify second point:"}, {"0,5", "Command:"}});
  EXPECT_TRUE(Near(slope->GetPoint(1), {325, 500, 25}));  // plan length 20 + 5, slope kept
}

// --- Curves from the end of an object --------------------------------------------------------

TEST_F(CivilCurveCommandTest, CurveFromTheEndOfALine) {
  Line({100, 100, 0}, {110, 100, 0});
  Walk({{"CURVEFROMENDOFOBJECT", "Select line or arc:"}});
  Pick({109, 100, 0}, "Select entry [Point/Radius] <Radius>:");
  ExpectRefused("Q", "Invalid option keyword.", "Select entry [Point/Radius] <Radius>:");
  Walk({{"", "Specify radius or [Arc degree/Chord degree]:"}});
  ExpectRefused("0", "Requires a nonzero radius or option keyword.", "Specify radius or [Arc degree/Chord degree]:");
  Walk({{"A", "Specify degree of curve, arc definition (DD.MMSS):"}});
  ExpectRefused("x", "Requires a degree of curve (DD.MMSS).", "Specify degree of curve, arc definition (DD.MMSS):");
  Walk({{"", "Specify radius or [Arc degree/Chord degree]:"},
        {"10", "Select entry [Tangent/Chord/Delta/Length/External/Mid-ordinate] <Length>:"}});
  ExpectRefused("Q", "Invalid option keyword.",
                "Select entry [Tangent/Chord/Delta/Length/External/Mid-ordinate] <Length>:");
  Walk({{"C", "Specify chord length:"}});
  ExpectRefused("25", "The value does not fit a curve of this radius.", "Specify chord length:");
  ExpectRefused("-1", "Requires a positive value.", "Specify chord length:");
  Walk({{"", "Select entry [Tangent/Chord/Delta/Length/External/Mid-ordinate] <Length>:"},
        {"D", "Specify delta angle (DD.MMSS):"},
        {"90", "Command:"}});
  auto* a = Last<TCADArc>();
  ASSERT_NE(a, nullptr);
  EXPECT_TRUE(Near(a->GetPoint(2), {120, 90, 0}));  // a clockwise quarter
  EXPECT_NEAR(a->GetRadius(), 10.0, 1e-9);
  Line({100, 400, 0}, {110, 400, 0});
  h.Type("CURVEFROMENDOFOBJECT");
  h.Click({109, 400, 0});
  h.Type("R -10 T 10");  // tangent 10 with radius 10 is 90 degrees; the minus turns left
  EXPECT_TRUE(Near(Last<TCADArc>()->GetPoint(2), {120, 410, 0}));
}

TEST_F(CivilCurveCommandTest, CurveToAChordEnd) {
  Line({100, 100, 0}, {110, 100, 0});
  h.Type("CURVEFROMENDOFOBJECT");
  h.Click({109, 100, 0});
  Walk({{"P", "Specify end of chord:"}});
  ExpectRefused("130,100", "The point is on the tangent: no curve.", "Specify end of chord:");
  Walk({{"120,90", "Command:"}});
  auto* a = Last<TCADArc>();
  ASSERT_NE(a, nullptr);
  EXPECT_NEAR(a->GetRadius(), 10.0, 1e-9);
  EXPECT_TRUE(Near(a->GetCenter(), {110, 90, 0}));
}

TEST_F(CivilCurveCommandTest, ReverseAndCompoundTakeTheirSenseFromTheArc) {
  // Counter-clockwise quarter from (110,100) to (100,110) about (100,100),
  // followed to its end heading -X.
  const double c = std::sqrt(0.5) * 10.0;
  Arc({110, 100, 0}, {100 + c, 100 + c, 0}, {100, 110, 0});
  Line({300, 300, 0}, {310, 300, 0});
  Walk({{"REVERSEORCOMPOUND", "Select arc:"}});
  h.Click({305, 300, 0});
  EXPECT_TRUE(h.HasMessage("No arc found at that point.", clCmdError));
  Pick({100, 110, 0}, "Enter curve type [Reverse/Compound] <Compound>:");
  ExpectRefused("Q", "Invalid option keyword.", "Enter curve type [Reverse/Compound] <Compound>:");
  h.Type("");
  h.Type("-20");  // the typed sign is ignored
  h.Type("D");
  h.Type("90");
  auto* compound = Last<TCADArc>();
  ASSERT_NE(compound, nullptr);
  EXPECT_TRUE(Near(compound->GetCenter(), {100, 90, 0}));  // left of -X: below
  h.Type("REVERSEORCOMPOUND");
  h.Click({100, 110, 0});
  h.Type("R 20 D 90");
  EXPECT_TRUE(Near(Last<TCADArc>()->GetCenter(), {100, 130, 0}));  // right of -X: above
}

TEST_F(CivilCurveCommandTest, AttachMultipleWithItsOwnUndo) {
  Line({100, 100, 0}, {110, 100, 0});
  const int undoBefore = h.UndoCount();
  Walk({{"ATTACHMULTIPLE", "Select line or arc:"}});
  Pick({109, 100, 0}, "Enter an attachment option [Line/Arc/Undo]:");
  ExpectRefused("Q", "Invalid option keyword.", "Enter an attachment option [Line/Arc/Undo]:");
  Walk({{"L", "Specify length:"}});
  ExpectRefused("-5", "Requires a positive distance.", "Specify length:");
  Walk({{"10", "Enter an attachment option [Line/Arc/Undo]:"},
        {"A", "Select entry [Point/Radius] <Radius>:"},
        {"", "Specify radius or [Arc degree/Chord degree]:"},
        {"5", "Select entry [Tangent/Chord/Delta/Length/External/Mid-ordinate] <Length>:"},
        {"D", "Specify delta angle (DD.MMSS):"},
        {"180", "Enter an attachment option [Line/Arc/Undo]:"}});
  ASSERT_EQ(h.EntityCount(), 3);
  EXPECT_TRUE(Near(Last<TCADArc>()->GetPoint(2), {120, 90, 0}));  // a half turn to the right
  Walk({{"U", "Enter an attachment option [Line/Arc/Undo]:"}, {"U", "Enter an attachment option [Line/Arc/Undo]:"}});
  EXPECT_EQ(h.EntityCount(), 1);
  h.MarkHistory();
  Walk({{"U", "Enter an attachment option [Line/Arc/Undo]:"}});
  EXPECT_TRUE(h.HasMessage("Nothing to undo.", clOrange));
  EXPECT_EQ(h.EntityCount(), 1);  // the picked line stays
  // Two elements and Enter: the run is one undo step.
  h.Type("L 5");
  h.Type("L 5");
  Walk({{"", "Command:"}});
  EXPECT_EQ(h.EntityCount(), 3);
  EXPECT_TRUE(Near(Last<TCADLine>()->GetPoint(1), {120, 100, 0}));
  EXPECT_EQ(h.UndoCount(), undoBefore + 1);
  h.Type("U");
  EXPECT_EQ(h.EntityCount(), 1);
}

// --- Curves between tangents -----------------------------------------------------------------

TEST_F(CivilCurveCommandTest, CurveBetweenTwoLinesTrimsThemInOneStep) {
  TCADLine* l1 = Line({100, 100, 0}, {200, 100, 0});
  TCADLine* l2 = Line({200, 100, 0}, {200, 200, 0});
  const int undoBefore = h.UndoCount();
  Walk({{"CURVEBETWEENTWOLINES", "Select first tangent:"}});
  ExpectRefused("x", "Requires a line.", "Select first tangent:");
  h.Click({500, 800, 0});
  EXPECT_TRUE(h.HasMessage("No line found at that point.", clCmdError));
  Pick({150, 100, 0}, "Select second tangent:");
  h.MarkHistory();
  Pick({160, 100, 0}, "Select second tangent:");
  EXPECT_TRUE(h.HasMessage("Select a different line.", clCmdError));
  Pick({200, 150, 0}, "Select entry [Tangent/External/Degree/Chord/Length/Mid-ordinate/Radius] <Radius>:");
  ExpectRefused("Q", "Invalid option keyword.",
                "Select entry [Tangent/External/Degree/Chord/Length/Mid-ordinate/Radius] <Radius>:");
  Walk({{"", "Specify radius:"}});
  ExpectRefused("-1", "Requires a positive value.", "Specify radius:");
  h.MarkHistory();
  Walk({{"200", "Select entry [Tangent/External/Degree/Chord/Length/Mid-ordinate/Radius] <Radius>:"}});
  EXPECT_TRUE(h.HasMessage("The curve does not fit between the lines.", clCmdError));
  Walk({{"D", "Enter degree of curve (Arc), or [Chord]:"},
        {"C", "Enter degree of curve (Chord), or [Arc]:"},
        {"", "Select entry [Tangent/External/Degree/Chord/Length/Mid-ordinate/Radius] <Radius>:"},
        {"R", "Specify radius:"},
        {"10", "Command:"}});
  auto* a = Last<TCADArc>();
  ASSERT_NE(a, nullptr);
  EXPECT_TRUE(Near(a->GetPoint(0), {190, 100, 0}));
  EXPECT_TRUE(Near(a->GetPoint(2), {200, 110, 0}));
  EXPECT_NEAR(Distance2D(a->GetPoint(1), {200, 100, 0}), 10.0 / std::sqrt(0.5) - 10.0, 1e-9);  // external
  EXPECT_TRUE(Near(l1->GetPoint(1), {190, 100, 0}));
  EXPECT_TRUE(Near(l2->GetPoint(0), {200, 110, 0}));
  EXPECT_EQ(h.UndoCount(), undoBefore + 1);
  EXPECT_EQ(h.UndoText(), "Curve");
  h.Type("U");
  EXPECT_EQ(h.EntityCount(), 2);
  EXPECT_TRUE(Near(l1->GetPoint(1), {200, 100, 0}));
  EXPECT_TRUE(Near(l2->GetPoint(0), {200, 100, 0}));
}

TEST_F(CivilCurveCommandTest, CurveOnTwoLinesByTangentLengthAndParallelLines) {
  const double s = std::sqrt(3.0) / 2.0;
  Line({500, 500, 0}, {600, 500, 0});
  Line({500, 500, 0}, {500 + 100 * 0.5, 500 + 100 * s, 0});
  h.Type("CURVEONTWOLINES");
  h.Click({580, 500, 0});
  h.Click({500 + 60 * 0.5, 500 + 60 * s, 0});
  Walk({{"T", "Specify tangent length:"}, {"10", "Command:"}});
  auto* a = Last<TCADArc>();
  ASSERT_NE(a, nullptr);
  EXPECT_NEAR(a->GetRadius(), 10.0 / std::tan(kPi / 3.0), 1e-9);  // 5.7735
  Line({100, 700, 0}, {200, 700, 0});
  Line({100, 720, 0}, {200, 720, 0});
  h.Type("CURVEONTWOLINES");
  h.Click({150, 700, 0});
  h.MarkHistory();
  Pick({150, 720, 0}, "Select first tangent:");
  EXPECT_TRUE(h.HasMessage("The lines are parallel.", clCmdError));
  h.Esc();
  EXPECT_TRUE(h.HasMessage("*Cancel*", clCmdError));
}

TEST_F(CivilCurveCommandTest, CurveThroughAPoint) {
  TCADLine* l1 = Line({100, 100, 0}, {200, 100, 0});
  Line({200, 100, 0}, {200, 200, 0});
  Walk({{"CURVETHROUGHPOINT", "Select first tangent:"}});
  h.Click({150, 100, 0});
  Pick({200, 150, 0}, "Specify pass-through point:");
  ExpectRefused("x", "Requires a point.", "Specify pass-through point:");
  ExpectRefused("200,100", "A curve tangent to both lines cannot pass through that point.",
                "Specify pass-through point:");
  const double e = 10.0 / std::sqrt(0.5) - 10.0;  // the external distance of radius 10
  Walk({{FloatToStr(200 - e * std::sqrt(0.5)) + "," + FloatToStr(100 + e * std::sqrt(0.5)), "Command:"}});
  auto* a = Last<TCADArc>();
  ASSERT_NE(a, nullptr);
  EXPECT_NEAR(a->GetRadius(), 10.0, 1e-6);
  EXPECT_TRUE(Near(l1->GetPoint(1), {190, 100, 0}, 1e-6));  // trimmed
}

TEST_F(CivilCurveCommandTest, MultipleCurves) {
  Line({100, 100, 0}, {200, 100, 0});
  Line({200, 100, 0}, {200, 200, 0});
  Walk({{"MULTIPLECURVES", "Select first tangent:"}});
  h.Click({150, 100, 0});
  Pick({200, 150, 0}, "Enter number of curves <2>:");
  ExpectRefused("11", "Requires a number of curves from 1 to 10.", "Enter number of curves <2>:");
  Walk({{"", "Enter number of the floating curve <1>:"}});
  ExpectRefused("3", "Requires a curve number from 1 to 2.", "Enter number of the floating curve <1>:");
  Walk({{"2", "Enter radius of curve 1:"}});
  ExpectRefused("0", "Requires a positive value.", "Enter radius of curve 1:");
  Walk({{"100", "Enter length of curve 1:"}, {"200", "Enter radius of curve 2:"}});
  h.MarkHistory();
  Walk({{"10", "Command:"}});  // 200 > 100 x 90 deg: nothing left for the floating one
  EXPECT_TRUE(h.HasMessage("Curves cannot fit between the tangents chosen.", clCmdError));
  EXPECT_EQ(h.EntityCount(), 2);
  // One floating curve of radius 10 is the plain curve between the tangents.
  const int undoBefore = h.UndoCount();
  h.Type("MULTIPLECURVES");
  h.Click({150, 100, 0});
  h.Click({200, 150, 0});
  h.MarkHistory();
  h.Type("1");
  h.Type("");
  h.Type("10");
  EXPECT_TRUE(h.HasMessage("Curve 1: radius 10.0000, length 15.7080, delta 90°00'00\"", 0));
  auto* a = Last<TCADArc>();
  ASSERT_NE(a, nullptr);
  EXPECT_TRUE(Near(a->GetPoint(0), {190, 100, 0}, 1e-9));
  EXPECT_TRUE(Near(a->GetPoint(2), {200, 110, 0}, 1e-9));
  EXPECT_EQ(h.UndoCount(), undoBefore + 1);
  EXPECT_EQ(h.UndoText(), "Multiple curves");
}

// --- Curve calculator ------------------------------------------------------------------------

TEST_F(CivilCurveCommandTest, CurveCalculatorFromARadius) {
  Walk({{"CURVECALCULATOR", "Enter fixed property [Radius/Delta/Select arc] <Radius>:"}});
  ExpectRefused("Q", "Invalid option keyword.", "Enter fixed property [Radius/Delta/Select arc] <Radius>:");
  Walk({{"", "Specify radius or [Arc degree/Chord degree]:"}});
  ExpectRefused("-1", "Requires a positive radius or option keyword.", "Specify radius or [Arc degree/Chord degree]:");
  Walk({{"100", "Select entry [Tangent/Chord/Delta/Length/External/Mid-ordinate] <Delta>:"},
        {"", "Specify delta angle (DD.MMSS):"}});
  ExpectRefused("400", "The value does not fit a curve of this radius.", "Specify delta angle (DD.MMSS):");
  h.MarkHistory();
  Walk({{"90", "Command:"}});
  const std::vector<std::string> report = {
      "Radius: 100.0000",          "Delta angle: 90°00'00\"", "Degree of curve (arc): 57°17'45\"",
      "Degree of curve (chord): 60°00'00\"", "Tangent: 100.0000",        "Length: 157.0796",
      "Chord: 141.4214",           "External: 41.4214",       "Mid-ordinate: 29.2893",
  };
  for (const std::string& line : report) EXPECT_TRUE(h.HasMessage(line, 0)) << line;
  EXPECT_EQ(h.EntityCount(), 0);  // it draws nothing
  h.MarkHistory();
  h.Type("CURVECALCULATOR R 40 L 10");
  EXPECT_TRUE(h.HasMessage("Radius: 40.0000", 0));
  for (const std::string& line : h.Messages()) EXPECT_NE(line.rfind("Degree of curve (chord)", 0), 0u);
}

TEST_F(CivilCurveCommandTest, CurveCalculatorFromADeltaAndAnArc) {
  Walk({{"CURVECALCULATOR", "Enter fixed property [Radius/Delta/Select arc] <Radius>:"},
        {"D", "Specify delta angle (DD.MMSS):"}});
  ExpectRefused("360", "Requires a delta angle (DD.MMSS) between 0 and 360.", "Specify delta angle (DD.MMSS):");
  Walk({{"180", "Select entry [Tangent/External/Degree/Chord/Length/Mid-ordinate/Radius] <Radius>:"},
        {"", "Specify radius:"}});
  h.MarkHistory();
  Walk({{"10", "Command:"}});
  EXPECT_TRUE(h.HasMessage("Chord: 20.0000", 0));
  for (const std::string& line : h.Messages()) {
    EXPECT_NE(line.rfind("Tangent:", 0), 0u);
    EXPECT_NE(line.rfind("External:", 0), 0u);
  }
  Walk({{"CURVECALCULATOR", "Enter fixed property [Radius/Delta/Select arc] <Radius>:"},
        {"D", "Specify delta angle (DD.MMSS):"},
        {"90", "Select entry [Tangent/External/Degree/Chord/Length/Mid-ordinate/Radius] <Radius>:"},
        {"D", "Enter degree of curve (Arc), or [Chord]:"},
        {"C", "Enter degree of curve (Chord), or [Arc]:"}});
  ExpectRefused("x", "Requires a degree of curve (DD.MMSS).", "Enter degree of curve (Chord), or [Arc]:");
  h.Esc();
  // A half circle of radius 5.
  Arc({300, 300, 0}, {305, 305, 0}, {310, 300, 0});
  Walk({{"CURVECALCULATOR", "Enter fixed property [Radius/Delta/Select arc] <Radius>:"},
        {"S", "Select arc:"}});
  ExpectRefused("x", "Requires an arc.", "Select arc:");
  h.Click({600, 600, 0});
  EXPECT_TRUE(h.HasMessage("No arc found at that point.", clCmdError));
  h.MarkHistory();
  h.Click({305, 305, 0});
  EXPECT_EQ(h.Prompt(), "Command:");
  EXPECT_TRUE(h.HasMessage("Delta angle: 180°00'00\"", 0));
  EXPECT_TRUE(h.HasMessage("Length: 15.7080", 0));
}

}  // namespace
}  // namespace velmo::test
