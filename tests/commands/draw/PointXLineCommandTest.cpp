// POINT, XLINE, RAY and DONUT walked prompt by prompt: the construction lines
// of every XLINE option with their directions worked out by hand, rays from
// one start, donut rings and their diameters remembered for the program
// run, the refusals, and each run of a repeating command as one undo step.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "commands/draw/DrawTestSupport.h"
#include "entities/CADLine.h"
#include "entities/CADPoint.h"
#include "entities/CADPolyline.h"
#include "entities/CADXLine.h"

namespace velmo::test {
namespace {

constexpr double kPi = std::numbers::pi;

class PointXLineCommandTest : public TDrawCommandTest {
 protected:
  // The direction of construction line I, in radians.
  double DirectionOf(int I) {
    auto* x = EntityAs<TCADXLine>(I);
    return x != nullptr ? std::atan2(x->GetDirectionY(), x->GetDirectionX()) : -100.0;
  }
  // The signed distance of construction line I's base point from the X axis
  // along Y (its Y when horizontal).
  double BaseY(int I) {
    auto* x = EntityAs<TCADXLine>(I);
    return x != nullptr ? x->GetBasePoint().Y : -100.0;
  }
};

TEST_F(PointXLineCommandTest, PointPlacesOnePoint) {
  Walk({{"PT", "Specify a point:"}});
  EXPECT_TRUE(h.HasMessage("POINT", clCmdSuccess));
  ASSERT_FALSE(h.Messages().empty());
  EXPECT_EQ(h.Messages()[h.Messages().size() - 1].rfind("Current point modes:  PDMODE=", 0), 0u);
  ExpectRefused("abc", "Invalid point.", "Specify a point:");
  Walk({{"3,4", "Command:"}});
  auto* p = Last<TCADPoint>();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->GetPoint(0), (TPoint3D{3, 4, 0}));
  EXPECT_EQ(h.UndoCount(), 1);
}

TEST_F(PointXLineCommandTest, XLinePromptsOfEveryOption) {
  Walk({
      {"XL", "Specify a point or [Hor/Ver/Ang/Bisect/Offset]:"},
      {"A", "Enter angle of xline (0°) or [Reference]:"},
      {"R", "Select a line object:"},
  });
  h.Esc();
  Walk({
      {"XLINE", "Specify a point or [Hor/Ver/Ang/Bisect/Offset]:"},
      {"O", "Specify offset distance or [Through] <Through>:"},
      {"", "Select a line object:"},
  });
  h.Esc();
  Walk({
      {"XLINE", "Specify a point or [Hor/Ver/Ang/Bisect/Offset]:"},
      {"B", "Specify angle vertex point:"},
      {"0,0", "Specify angle start point:"},
      {"1,0", "Specify angle end point:"},
  });
  h.Esc();
  Walk({
      {"XLINE", "Specify a point or [Hor/Ver/Ang/Bisect/Offset]:"},
      {"0,0", "Specify through point:"},
  });
  ExpectRefused("0,0", "Invalid point.", "Specify through point:");
  h.Esc();
  Walk({{"XLINE", "Specify a point or [Hor/Ver/Ang/Bisect/Offset]:"}});
  ExpectRefused("zz", "Point or option keyword required.", "Specify a point or [Hor/Ver/Ang/Bisect/Offset]:");
  Walk({{"O", "Specify offset distance or [Through] <Through>:"}});
  ExpectRefused("-2", "Value must be positive and nonzero.", "Specify offset distance or [Through] <Through>:");
  ExpectRefused("x", "Requires numeric distance, second point, or option keyword.",
                "Specify offset distance or [Through] <Through>:");
  h.Esc();
  Walk({{"XLINE", "Specify a point or [Hor/Ver/Ang/Bisect/Offset]:"},
        {"A", "Enter angle of xline (0°) or [Reference]:"}});
  ExpectRefused("x", "Requires valid numeric angle or second point.", "Enter angle of xline (0°) or [Reference]:");
  h.Esc();
  EXPECT_EQ(h.EntityCount(), 0);
}

TEST_F(PointXLineCommandTest, HorizontalLinesThroughTwoPointsAreOneUndoStep) {
  h.Type("XLINE H 0,0 5,5");
  h.Enter();
  ASSERT_EQ(h.EntityCount(), 2);
  EXPECT_NEAR(DirectionOf(0), 0.0, 1e-12);
  EXPECT_NEAR(DirectionOf(1), 0.0, 1e-12);
  EXPECT_NEAR(BaseY(1), 5.0, 1e-12);
  EXPECT_EQ(h.UndoCount(), 1);
  h.Type("U");
  EXPECT_EQ(h.EntityCount(), 0);
}

TEST_F(PointXLineCommandTest, AngleIsRememberedAndThroughPointsShareTheBase) {
  h.Type("XLINE A 30 0,0");
  h.Enter();
  ASSERT_EQ(h.EntityCount(), 1);
  EXPECT_NEAR(DirectionOf(0), kPi / 6.0, 1e-12);
  Walk({{"XLINE", "Specify a point or [Hor/Ver/Ang/Bisect/Offset]:"},
        {"A", "Enter angle of xline (30°) or [Reference]:"}});
  h.Esc();
  h.Type("XLINE 0,0 10,10 0,5");
  h.Enter();
  ASSERT_EQ(h.EntityCount(), 3);
  EXPECT_NEAR(DirectionOf(1), kPi / 4.0, 1e-12);
  EXPECT_NEAR(DirectionOf(2), kPi / 2.0, 1e-12);
}

TEST_F(PointXLineCommandTest, OffsetFromALineToTheSidePicked) {
  h.AddLine({0, 0, 0}, {10, 0, 0});
  h.MarkHistory();
  Walk({{"XLINE", "Specify a point or [Hor/Ver/Ang/Bisect/Offset]:"},
        {"O", "Specify offset distance or [Through] <Through>:"},
        {"20", "Select a line object:"}});  // far enough that the picks find the line
  h.Click({5, 0, 0});
  EXPECT_EQ(h.Prompt(), "Specify side to offset:");
  h.Type("5,1");
  EXPECT_EQ(h.Prompt(), "Select a line object:");
  h.Click({5, 0, 0});
  h.Type("5,-1");
  h.Click({5, 0, 0});
  ExpectRefused("5,0", "Invalid point.", "Specify side to offset:");
  h.Esc();
  ASSERT_EQ(h.EntityCount(), 3);
  EXPECT_NEAR(BaseY(1), 20.0, 1e-12);
  EXPECT_NEAR(BaseY(2), -20.0, 1e-12);
  EXPECT_NEAR(DirectionOf(1), 0.0, 1e-12);
  // The offset is remembered.
  Walk({{"XLINE", "Specify a point or [Hor/Ver/Ang/Bisect/Offset]:"},
        {"O", "Specify offset distance or [Through] <20.0000>:"}});
  // Nothing under the click, then an arc segment of a polyline.
  h.Enter();
  h.MarkHistory();
  h.Click({500, 500, 0});
  EXPECT_TRUE(h.HasMessage("No object found.", clCmdError));
  EXPECT_EQ(h.Prompt(), "Select a line object:");
  auto pl = std::make_unique<TCADPolyline>(&h.Canvas);
  pl->AddVertex({100, 100, 0});
  pl->AddVertex({120, 100, 0});
  pl->SetBulge(0, 1.0);
  h.Add(std::move(pl));
  h.MarkHistory();
  h.Click({110, 90, 0});
  EXPECT_TRUE(h.HasMessage("Selected object is not a line.", clCmdError));
  h.Esc();
}

TEST_F(PointXLineCommandTest, BisectingLines) {
  h.Type("XLINE B 0,0 1,0 0,1 -1,0");
  h.Enter();
  ASSERT_EQ(h.EntityCount(), 2);
  EXPECT_NEAR(DirectionOf(0), kPi / 4.0, 1e-12);
  EXPECT_NEAR(DirectionOf(1), kPi / 2.0, 1e-12);  // opposite directions: a1 + 90 deg
  EXPECT_EQ(h.UndoCount(), 1);
}

TEST_F(PointXLineCommandTest, RaysFromOneStart) {
  Walk({{"RAY", "Specify start point:"}});
  EXPECT_TRUE(h.HasMessage("RAY", clCmdSuccess));
  ExpectRefused("abc", "Invalid point.", "Specify start point:");
  Walk({{"0,0", "Specify through point:"}});
  ExpectRefused("0,0", "Invalid point.", "Specify through point:");
  Walk({{"1,1", "Specify through point:"}, {"-1,0", "Specify through point:"}, {"", "Command:"}});
  ASSERT_EQ(h.EntityCount(), 2);
  for (int i = 0; i < 2; ++i) {
    auto* r = EntityAs<TCADXLine>(i);
    ASSERT_NE(r, nullptr);
    EXPECT_TRUE(r->IsRay);
    EXPECT_EQ(r->TypeName(), "Ray");
    EXPECT_EQ(r->GetBasePoint(), (TPoint3D{0, 0, 0}));
  }
  EXPECT_NEAR(DirectionOf(0), kPi / 4.0, 1e-12);
  EXPECT_NEAR(DirectionOf(1), kPi, 1e-12);
  EXPECT_EQ(h.UndoCount(), 1);
}

TEST_F(PointXLineCommandTest, DonutWalkAndItsRing) {
  Walk({
      {"DONUT", "Specify inside diameter of donut <0.5000>:"},
      {"", "Specify outside diameter of donut <1.0000>:"},
      {"", "Specify center of donut or <exit>:"},
      {"0,0", "Specify center of donut or <exit>:"},
      {"10,0", "Specify center of donut or <exit>:"},
      {"", "Command:"},
  });
  EXPECT_TRUE(h.HasMessage("DONUT", clCmdSuccess));
  ASSERT_EQ(h.EntityCount(), 2);
  auto* d = EntityAs<TCADPolyline>(0);
  ASSERT_NE(d, nullptr);
  EXPECT_TRUE(d->Closed);
  ASSERT_EQ(d->PointCount(), 2);
  EXPECT_TRUE(Near(d->GetPoint(0), {-0.375, 0, 0}));
  EXPECT_TRUE(Near(d->GetPoint(1), {0.375, 0, 0}));
  for (int i = 0; i < 2; ++i) {
    EXPECT_DOUBLE_EQ(d->GetBulge(i), 1.0);
    EXPECT_DOUBLE_EQ(d->GetStartWidth(i), 0.25);
    EXPECT_DOUBLE_EQ(d->GetEndWidth(i), 0.25);
  }
  EXPECT_EQ(h.UndoCount(), 1);  // the run is one step
}

TEST_F(PointXLineCommandTest, DonutDiametersByPointsAndTheirRefusals) {
  Walk({{"DONUT", "Specify inside diameter of donut <0.5000>:"}});
  ExpectRefused("-1", "Value must be positive or zero.", "Specify inside diameter of donut <0.5000>:");
  ExpectRefused("x", "Requires numeric distance or second point.", "Specify inside diameter of donut <0.5000>:");
  Walk({{"0,0", "Specify second point:"}});
  ExpectRefused("", "Invalid point.", "Specify second point:");
  Walk({{"0,0", "Specify outside diameter of donut <1.0000>:"}});  // inside 0: a filled circle
  ExpectRefused("0", "Value must be positive and nonzero.", "Specify outside diameter of donut <1.0000>:");
  Walk({{"0,0", "Specify second point:"}, {"3,4", "Specify center of donut or <exit>:"}});
  ExpectRefused("x", "Invalid point.", "Specify center of donut or <exit>:");
  Walk({{"1,1", "Specify center of donut or <exit>:"}, {"", "Command:"}});
  auto* d = Last<TCADPolyline>();
  ASSERT_NE(d, nullptr);
  EXPECT_TRUE(Near(d->GetPoint(0), {-0.25, 1, 0}));  // r = (0 + 5) / 4
  EXPECT_DOUBLE_EQ(d->GetStartWidth(0), 2.5);
  // Remembered for the next run.
  Walk({{"DONUT", "Specify inside diameter of donut <0.0000>:"}, {"", "Specify outside diameter of donut <5.0000>:"}});
  h.Esc();
  EXPECT_TRUE(h.HasMessage("*Cancel*", clCmdError));
}

}  // namespace
}  // namespace velmo::test
