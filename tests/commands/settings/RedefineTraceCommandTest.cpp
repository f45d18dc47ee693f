// UNDEFINE, REDEFINE and MULTIPLE, and TRACE with its mitred strips.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commands/CommandTestHarness.h"
#include "commands/settings/CmdRedefine.h"
#include "commands/settings/CmdTrace.h"
#include "entities/CADDrawingVars.h"
#include "entities/CADSolid.h"

namespace velmo::test {
namespace {

class RedefineTraceCommandTest : public ::testing::Test {
 protected:
  TCommandTestHarness h;
  void SetUp() override { h.MarkHistory(); }
  std::vector<TPoint3D> Corners(int Index) {
    auto* solid = dynamic_cast<TCADSolid*>(h.Entity(Index));
    EXPECT_NE(solid, nullptr);
    if (solid == nullptr) return {};
    TPoint3DArray grips;
    solid->GetGripPoints(grips);
    if (grips.size() < 4) return {};
    return {grips[0], grips[1], grips[2], grips[3]};
  }
};

void ExpectNear(const TPoint3D& A, const TPoint3D& B, const std::string& What) {
  EXPECT_NEAR(A.X, B.X, 1e-9) << What;
  EXPECT_NEAR(A.Y, B.Y, 1e-9) << What;
}

TEST_F(RedefineTraceCommandTest, UndefineAndRedefine) {
  h.Script({{"UNDEFINE", "Enter command name:"}, {"E", "Command:"}});
  EXPECT_TRUE(h.HasMessage("Unknown command name.", clCmdError));
  h.Script({{"UNDEFINE ._TRACE", "Command:"}});
  EXPECT_TRUE(h.Registry().IsUndefined("TRACE"));
  h.MarkHistory();
  h.Type("TRACE");
  EXPECT_TRUE(h.HasMessage("Unknown command: TRACE", clCmdError));
  h.Script({{".TRACE", "Specify trace width <0.0500>:"}, {"", "Specify start point:"}, {"", "Command:"}});
  h.Script({{"REDEFINE trace", "Command:"}, {"TRACE", "Specify trace width <0.0500>:"}});
  h.Esc();
  h.Script({{"REDEFINE", "Enter command name:"}, {"", "Command:"}});
}

TEST_F(RedefineTraceCommandTest, MultipleRepeatsUntilEsc) {
  h.Script({{"MULTIPLE", "Enter command name to repeat:"}, {"nosuch", "Command:"}});
  EXPECT_TRUE(h.HasMessage("Unknown command \"NOSUCH\".  Press F1 for help.", clCmdError));
  h.Script({{"MULTIPLE multiple", "Command:"}});
  EXPECT_TRUE(h.HasMessage("MULTIPLE cannot repeat itself.", clCmdError));
  h.Script({{"MULTIPLE elev 10", "Specify new default elevation <0.0000>:"}});
  EXPECT_EQ(h.Registry().RepeatLine, "ELEV");
  h.Script({{"1", "Specify new default thickness <0.0000>:"}, {"", "Specify new default elevation <1.0000>:"}});
  h.Esc();
  EXPECT_FALSE(h.CommandActive());
  EXPECT_TRUE(h.Registry().RepeatLine.empty());
}

TEST(TraceGeometry, MitresAndSquareEnds) {
  TPoint3D c1, c2, c3, c4;
  const std::vector<TPoint3D> straight = {{0, 0, 0}, {10, 0, 0}};
  ASSERT_TRUE(TraceSegmentCorners(straight, 0, 2, c1, c2, c3, c4));
  ExpectNear(c1, {0, 1, 0}, "c1");
  ExpectNear(c2, {0, -1, 0}, "c2");
  ExpectNear(c3, {10, 1, 0}, "c3");
  ExpectNear(c4, {10, -1, 0}, "c4");
  const std::vector<TPoint3D> bend = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}};
  ASSERT_TRUE(TraceSegmentCorners(bend, 0, 2, c1, c2, c3, c4));
  ExpectNear(c3, {9, 1, 0}, "inner mitre");
  ExpectNear(c4, {11, -1, 0}, "outer mitre");
  const std::vector<TPoint3D> twice = {{0, 0, 0}, {0, 0, 0}, {5, 0, 0}};
  EXPECT_FALSE(TraceSegmentCorners(twice, 0, 2, c1, c2, c3, c4));
  ASSERT_TRUE(TraceSegmentCorners(twice, 1, 2, c1, c2, c3, c4));
  ExpectNear(c1, {0, 1, 0}, "square start after a zero piece");
  // A strip that turns back on itself keeps square corners.
  const TPoint3D n{0, 1, 0};
  const TPoint3D back = MiterOffset(n, 1, TPoint3D{-1, 0, 0});
  ExpectNear(back, {0, 1, 0}, "turn back");
}

TEST_F(RedefineTraceCommandTest, TraceDrawsMitredSolids) {
  h.Script({{"TRACE", "Specify trace width <0.0500>:"},
            {"-1", "Specify trace width <0.0500>:"},
            {"2", "Specify start point:"},
            {"here", "Specify start point:"},
            {"0,0", "Specify next point:"},
            {"10,0", "Specify next point:"},
            {"10,10", "Specify next point:"},
            {"", "Command:"}});
  EXPECT_TRUE(h.HasMessage("Requires numeric distance or two points.", clCmdError));
  EXPECT_TRUE(h.HasMessage("Invalid point.", clCmdError));
  EXPECT_EQ(h.Canvas.DrawingVars->TraceWid, 2.0);
  ASSERT_EQ(h.EntityCount(), 2);
  const auto first = Corners(0), second = Corners(1);
  ExpectNear(first[2], {9, 1, 0}, "shared inner corner");
  ExpectNear(first[3], {11, -1, 0}, "shared outer corner");
  ExpectNear(second[0], {9, 1, 0}, "second piece starts at the mitre");
  ExpectNear(second[1], {11, -1, 0}, "second piece starts at the mitre");
  EXPECT_EQ(h.UndoCount(), 2);  // one step per solid
}

TEST_F(RedefineTraceCommandTest, TraceEndsWithoutPiecesAndOnEsc) {
  h.Script({{"TRACE", "Specify trace width <0.0500>:"}, {"", "Specify start point:"}, {"0,0", "Specify next point:"},
            {"", "Command:"}});
  EXPECT_EQ(h.EntityCount(), 0);
  h.Script({{"TRACE 1 0,0 10,0 10,10", "Specify next point:"}});
  EXPECT_EQ(h.EntityCount(), 1);
  h.Esc();
  EXPECT_EQ(h.EntityCount(), 2);
  EXPECT_FALSE(h.CommandActive());
}

}  // namespace
}  // namespace velmo::test
