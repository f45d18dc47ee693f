// LINE and PLINE picked with the mouse on the drawing view with object snaps:
// an end snapped exactly, a deferred perpendicular or tangent first point
// solved from the next point, a line tangent to two circles, typed overrides
// for one pick, the "from" and mid-between special snaps with clicked and
// typed points, and the refusal when no perpendicular exists.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "commands/CommandTestHarness.h"
#include "entities/CADCircle.h"
#include "entities/CADLine.h"
#include "entities/CADPolyline.h"

namespace velmo::test {
namespace {

class LineSnapTest : public ::testing::Test {
 protected:
  TCommandTestHarness h;
  void SetUp() override {
    h.MarkHistory();
    h.AddLine({0, 100, 0}, {200, 100, 0});
  }
  TCADLine* LastLine() { return dynamic_cast<TCADLine*>(h.Entity(h.EntityCount() - 1)); }
};

void ExpectNear(const TPoint3D& A, const TPoint3D& B) {
  EXPECT_NEAR(A.X, B.X, 1e-9);
  EXPECT_NEAR(A.Y, B.Y, 1e-9);
}

TEST_F(LineSnapTest, EndpointSnapLandsExactlyOnTheEnd) {
  h.Canvas.OsnapTypes = TOsnapTypes{ostEndpoint};
  h.Run("LINE");
  h.ViewClick({196, 103, 0});
  h.ViewClick({300, 250, 0});
  h.Enter();
  ASSERT_EQ(h.EntityCount(), 2);
  EXPECT_EQ(LastLine()->GetStartPoint(), (TPoint3D{200, 100, 0}));
  EXPECT_EQ(LastLine()->GetEndPoint(), (TPoint3D{300, 250, 0}));
}

TEST_F(LineSnapTest, DeferredPerpendicularFirstPoint) {
  h.Canvas.OsnapTypes = TOsnapTypes{ostPerpendicular};
  h.Run("LINE");
  h.ViewClick({50, 103, 0});
  EXPECT_EQ(h.Prompt(), "Specify next point or [Undo]:");
  EXPECT_TRUE(h.Canvas.DeferredAcquired);
  h.ViewClick({120, 300, 0});
  h.Enter();
  ASSERT_EQ(h.EntityCount(), 2);
  ExpectNear(LastLine()->GetStartPoint(), {120, 100, 0});
  ExpectNear(LastLine()->GetEndPoint(), {120, 300, 0});
  EXPECT_FALSE(h.Canvas.DeferredAcquired);
}

TEST_F(LineSnapTest, ALineTangentToTwoCircles) {
  h.Add(std::make_unique<TCADCircle>(&h.Canvas, TPoint3D{400, 400, 0}, 50));
  h.Add(std::make_unique<TCADCircle>(&h.Canvas, TPoint3D{700, 400, 0}, 50));
  h.Canvas.OsnapTypes = TOsnapTypes{ostTangent};
  h.Run("PLINE");
  h.ViewClick({400, 452, 0});
  h.ViewClick({700, 452, 0});
  h.Enter();
  auto* pl = dynamic_cast<TCADPolyline*>(h.Entity(h.EntityCount() - 1));
  ASSERT_NE(pl, nullptr);
  ASSERT_EQ(pl->PointCount(), 2);
  ExpectNear(pl->GetPoint(0), {400, 450, 0});
  ExpectNear(pl->GetPoint(1), {700, 450, 0});
}

TEST_F(LineSnapTest, NoPerpendicularForTheNextPoint) {
  h.Add(std::make_unique<TCADCircle>(&h.Canvas, TPoint3D{400, 400, 0}, 50));
  h.Canvas.OsnapTypes = TOsnapTypes{ostTangent};
  h.Run("LINE");
  h.ViewClick({400, 452, 0});
  h.MarkHistory();
  h.Type("410,410");  // inside the circle: no tangent from there
  EXPECT_TRUE(h.HasMessage("No Perpendicular or Tangent found for specified point.", clCmdError));
  EXPECT_EQ(h.Prompt(), "Specify next point or [Undo]:");
  EXPECT_EQ(h.EntityCount(), 2);
}

TEST_F(LineSnapTest, ATypedOverrideServesOnePick) {
  h.Canvas.OsnapTypes = TOsnapTypes{ostEndpoint};
  h.Run("LINE");
  h.Type("MID");
  EXPECT_TRUE(h.HasMessage("_mid of"));
  h.ViewClick({103, 103, 0});
  EXPECT_EQ(h.Canvas.LastPoint, (TPoint3D{100, 100, 0}));
  // The running end snaps are back for the next pick.
  EXPECT_EQ(h.Canvas.OsnapTypes, (TOsnapTypes{ostEndpoint}));
  h.ViewClick({197, 103, 0});
  h.Enter();
  EXPECT_EQ(LastLine()->GetEndPoint(), (TPoint3D{200, 100, 0}));
}

TEST_F(LineSnapTest, FromABasePointWithATypedOffset) {
  h.Canvas.OsnapTypes = TOsnapTypes{ostEndpoint};
  h.Run("LINE");
  h.Type("FROM");
  EXPECT_TRUE(h.HasMessage("_from Base point:"));
  h.ViewClick({197, 103, 0});
  EXPECT_TRUE(h.HasMessage("<Offset>:"));
  h.Type("@10,20");
  h.Type("400,400");
  h.Enter();
  EXPECT_EQ(LastLine()->GetStartPoint(), (TPoint3D{210, 120, 0}));
}

TEST_F(LineSnapTest, TypedPointsAnswerAPendingSpecialSnap) {
  // Mid between a clicked end and a typed point.
  h.Canvas.OsnapTypes = TOsnapTypes{ostEndpoint};
  h.Run("LINE");
  h.Type("M2P");
  h.ViewClick({197, 103, 0});
  EXPECT_TRUE(h.HasMessage("Second point of mid:"));
  h.Type("300,300");
  EXPECT_EQ(h.Canvas.LastPoint, (TPoint3D{250, 200, 0}));
  EXPECT_EQ(h.Prompt(), "Specify next point or [Undo]:");
  // A typed base for "from", then a typed offset from it.
  h.Type("FROM");
  h.Type("10,10");
  EXPECT_EQ(h.Prompt(), "Specify next point or [Undo]:");
  h.Type("@5,0");
  h.Enter();
  EXPECT_EQ(LastLine()->GetStartPoint(), (TPoint3D{250, 200, 0}));
  EXPECT_EQ(LastLine()->GetEndPoint(), (TPoint3D{15, 10, 0}));
}

}  // namespace
}  // namespace velmo::test
