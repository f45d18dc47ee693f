// What the drawing commands remember between runs belongs to one drawing:
// LINE's last end point, PLINE's last tangent and CIRCLE's last radius in one
// drawing are not offered in another, and they survive the rebuilding of the
// drawing's command wiring (as when another drawing was active meanwhile).
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <utility>

#include "commands/CommandTestHarness.h"
#include "commands/draw/DrawCommands.h"
#include "entities/CADPolyline.h"

namespace velmo::test {
namespace {

class DrawingMemoryTest : public ::testing::Test {
 protected:
  TCommandTestHarness first;   // the drawing the commands ran in
  TCommandTestHarness second;  // another drawing open at the same time

  // The wiring of the first drawing freed and built again, as the main
  // window does when the drawing stops being the active one and comes back.
  void RebuildFirstWiring() {
    first.Helper.reset();
    auto bridge = std::make_unique<TTestCanvasBridge>(&first.Canvas);
    first.Bridge = bridge.get();
    first.Helper = std::make_unique<TCADCommandLineHelper>(&first.CommandLine, &first.Canvas, std::move(bridge));
    first.Helper->SetSystemVars(&first.SystemVars);
  }
};

TEST_F(DrawingMemoryTest, LineContinuesOnlyFromALineOfItsOwnDrawing) {
  first.Type("LINE 0,0 7,3");
  first.Enter();
  // Enter at the first prompt: nothing to continue from in the other drawing.
  second.Script({{"LINE", "Specify first point:"}, {"", "Command:"}});
  EXPECT_EQ(second.EntityCount(), 0);
  EXPECT_FALSE(DrawCommandMemory(second.Canvas).HasLastLineEnd);
  // The first drawing still continues from (7,3).
  first.Script({{"LINE", "Specify first point:"}, {"", "Specify next point or [Undo]:"}});
  first.Type("7,9");
  ASSERT_EQ(first.EntityCount(), 2);
  EXPECT_EQ(first.Entity(1)->GetPoint(0), (TPoint3D{7, 3, 0}));
}

TEST_F(DrawingMemoryTest, CircleOffersOnlyTheRadiusOfItsOwnDrawing) {
  first.Type("CIRCLE 0,0 5");
  ASSERT_EQ(first.EntityCount(), 1);
  second.Script({{"CIRCLE 1,1", "Specify radius of circle or [Diameter]:"}, {"", "Command:"}});
  EXPECT_EQ(second.EntityCount(), 0);
  first.Script({{"CIRCLE 1,1", "Specify radius of circle or [Diameter] <5.0000>:"}, {"", "Command:"}});
  EXPECT_EQ(first.EntityCount(), 2);
}

TEST_F(DrawingMemoryTest, PolylineArcsStartAlongTheTangentOfTheirOwnDrawing) {
  // The first drawing's last segment heads north.
  first.Type("PLINE 0,0 0,10");
  first.Enter();
  // The same first arc in both drawings, its chord at 45 deg: it starts
  // north (sweep -90 deg) in the first drawing and east, as in a drawing
  // without polylines (sweep +90 deg), in the second.
  const double quarter = std::tan(std::numbers::pi / 8.0);
  struct Case {
    TCommandTestHarness* Drawing;
    double Bulge;
  };
  for (const Case& c : {Case{&first, -quarter}, Case{&second, quarter}}) {
    c.Drawing->Type("PLINE 20,0 A 30,10");
    c.Drawing->Enter();
    auto* pl = dynamic_cast<TCADPolyline*>(c.Drawing->Entity(c.Drawing->EntityCount() - 1));
    ASSERT_NE(pl, nullptr);
    ASSERT_EQ(pl->PointCount(), 2);
    EXPECT_NEAR(pl->GetBulge(0), c.Bulge, 1e-12) << (c.Drawing == &first ? "first" : "second");
  }
}

TEST_F(DrawingMemoryTest, TheMemoryOutlivesTheDrawingsCommandWiring) {
  first.Type("LINE 0,0 7,3");
  first.Enter();
  first.Type("CIRCLE 0,0 5");
  RebuildFirstWiring();
  first.Script({{"CIRCLE 1,1", "Specify radius of circle or [Diameter] <5.0000>:"}, {"", "Command:"}});
  first.Script({{"LINE", "Specify first point:"}, {"", "Specify next point or [Undo]:"}});
  EXPECT_EQ(first.Bridge->LastPoint(), (TPoint3D{7, 3, 0}));
}

}  // namespace
}  // namespace velmo::test
