// AREA's internal points answered by the drawing's boundary graph: the area
// around a pick with its islands, loose lines closing an area, the window
// and gap tolerance the command asks for.
#include "commands/query/QueryBoundaryGraph.h"

#include <gtest/gtest.h>

#include <memory>

#include "commands/CommandTestHarness.h"
#include "commands/query/QueryBoundary.h"
#include "core/PolygonClip.h"
#include "entities/CADPolyline.h"

namespace velmo::test {
namespace {

TQueryBoundaryOptions Options(double Gap, bool UseWindow = false, double MinX = 0, double MinY = 0, double MaxX = 0,
                              double MaxY = 0) {
  TQueryBoundaryOptions o;
  o.GapTolerance = Gap;
  o.UseWindow = UseWindow;
  o.MinX = MinX;
  o.MinY = MinY;
  o.MaxX = MaxX;
  o.MaxY = MaxY;
  return o;
}

class QueryBoundaryGraphTest : public ::testing::Test {
 protected:
  TCommandTestHarness h;
  void SetUp() override { InstallQueryBoundaryGraph(); }
  void TearDown() override { QueryBoundaryFactory() = nullptr; }

  void Square(double X0, double Y0, double Size) {
    auto p = std::make_unique<TCADPolyline>(&h.Canvas);
    for (TPoint3D q : {TPoint3D{X0, Y0, 0}, {X0 + Size, Y0, 0}, {X0 + Size, Y0 + Size, 0}, {X0, Y0 + Size, 0}})
      p->AddVertex(q);
    p->Closed = true;
    p->UpdateBounds();
    h.Add(std::move(p));
  }
};

TEST_F(QueryBoundaryGraphTest, LoopsAroundAPoint) {
  Square(0, 0, 10);
  Square(2, 2, 2);
  Square(5, 5, 3);
  h.AddLine({20, 0, 0}, {30, 0, 0});
  h.AddLine({30, 0, 0}, {30, 10, 0});
  h.AddLine({30, 10, 0}, {20, 10, 0});
  h.AddLine({20, 10, 0}, {20, 0.001, 0});  // a gap of 0.001
  struct Case {
    TPoint3D P;
    TQueryBoundaryOptions Options;
    bool Found;
    std::size_t Loops;
    double OuterArea;
  } cases[] = {
      {{1, 1, 0}, Options(0), true, 3, 100},
      {{3, 3, 0}, Options(0), true, 1, 4},
      {{25, 5, 0}, Options(0), false, 0, 0},
      {{25, 5, 0}, Options(0.01), true, 1, 100},
      {{1, 1, 0}, Options(0, true, 100, 100, 200, 200), false, 0, 0},  // nothing in the window
  };
  for (const Case& c : cases) {
    std::unique_ptr<IQueryBoundaryGraph> g = QueryBoundaryFactory()(h.Canvas.Objects(), c.Options);
    std::vector<TPoint3DArray> loops;
    EXPECT_EQ(g->FindLoops(c.P, loops), c.Found) << c.P.X;
    ASSERT_EQ(loops.size(), c.Loops) << c.P.X;
    if (c.Found) {
      EXPECT_NEAR(std::abs(PolygonArea2D(loops[0])), c.OuterArea, 0.02) << c.P.X;
    }
  }
}

TEST_F(QueryBoundaryGraphTest, AreaByInternalPoint) {
  Square(0, 0, 10);
  Square(2, 2, 2);
  h.Script({{"AREA", "Specify first corner point or [Internal point] <Select point>:"},
            {"I", "Pick internal point or <Enter> to finish:"},
            {"1,1", "Pick internal point or <Enter> to finish:"}});
  EXPECT_TRUE(h.HasMessage("Area = 96.0000,  Perimeter = 48.0000  (1 islands subtracted)", 0)) << h.LastMessage();
  h.Enter();
}

}  // namespace
}  // namespace velmo::test
