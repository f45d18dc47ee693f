// AREA as a user meets it: corners closed by a right click or by Enter (the
// mended corner mode), internal points against a scripted boundary search
// (islands, nesting, totals), the overlay, bad keywords, and a program
// without boundary detection.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "commands/CommandTestHarness.h"
#include "commands/query/CmdQueryArea.h"
#include "commands/query/QueryBoundary.h"
#include "render/RecordingRenderContext.h"

namespace velmo::test {
namespace {

TPoint3DArray Square(double X0, double Y0, double Size) {
  return {{X0, Y0, 0}, {X0 + Size, Y0, 0}, {X0 + Size, Y0 + Size, 0}, {X0, Y0 + Size, 0}};
}

// A boundary search over fixed nested squares: the smallest square holding
// the point is the boundary, the squares directly inside it its islands.
class TSquaresGraph : public IQueryBoundaryGraph {
 public:
  std::vector<TPoint3DArray> Squares;
  bool FindLoops(const TPoint3D& P, std::vector<TPoint3DArray>& Loops) override {
    Loops.clear();
    const TPoint3DArray* best = nullptr;
    for (const TPoint3DArray& s : Squares)
      if (PointInLoopXY(s, P.X, P.Y) && (best == nullptr || s[1].X - s[0].X < (*best)[1].X - (*best)[0].X)) best = &s;
    if (best == nullptr) return false;
    Loops.push_back(*best);
    for (const TPoint3DArray& s : Squares)
      if (&s != best && PointInLoopXY(*best, s[0].X, s[0].Y) && s[1].X - s[0].X < (*best)[1].X - (*best)[0].X)
        Loops.push_back(s);
    return true;
  }
};

class AreaTest : public ::testing::Test {
 protected:
  TCommandTestHarness h;
  std::vector<TPoint3DArray> squares;
  TQueryBoundaryOptions lastOptions;
  int builds = 0;
  void SetUp() override {
    h.MarkHistory();
    QueryBoundaryFactory() = [this](const TDrawObjectList&, const TQueryBoundaryOptions& Options) {
      ++builds;
      lastOptions = Options;
      auto g = std::make_unique<TSquaresGraph>();
      g->Squares = squares;
      return std::unique_ptr<IQueryBoundaryGraph>(std::move(g));
    };
  }
  void TearDown() override { QueryBoundaryFactory() = nullptr; }
};

constexpr const char* kFirst = "Specify first corner point or [Internal point] <Select point>:";
constexpr const char* kNext = "Specify next point (or right-click to finish):";
constexpr const char* kInternal = "Pick internal point or <Enter> to finish:";

TEST_F(AreaTest, CornersClosedByARightClickEitherWayRound) {
  for (const char* order : {"ccw", "cw"}) {
    SCOPED_TRACE(order);
    const bool ccw = std::string(order) == "ccw";
    h.MarkHistory();
    h.Script({{"AA", kFirst},
              {"0,0", kNext},
              {ccw ? "10,0" : "0,10", kNext},
              {"10,10", kNext},
              {ccw ? "0,10" : "10,0", kNext}});
    EXPECT_TRUE(h.HasMessage("Point 1: (0.0000, 0.0000)", 0));
    EXPECT_TRUE(h.HasMessage("Point 4: (" + std::string(ccw ? "0.0000, 10.0000" : "10.0000, 0.0000") + ")", 0));
    EXPECT_TRUE(static_cast<bool>(h.Canvas.OnDrawPhantom));
    h.RightClick();
    EXPECT_EQ(h.LastMessage(), "Area = 100.0000,  Perimeter = 40.0000");
    EXPECT_EQ(h.Prompt(), "Command:");
    EXPECT_FALSE(static_cast<bool>(h.Canvas.OnDrawPhantom));
  }
}

TEST_F(AreaTest, EnterClosesTheCornersToo) {
  h.Script({{"AREA", kFirst}, {"", kFirst}, {"0,0", kNext}, {"4,0", kNext}, {"4,3", kNext}, {"", "Command:"}});
  EXPECT_EQ(h.LastMessage(), "Area = 6.0000,  Perimeter = 12.0000");
}

TEST_F(AreaTest, TooFewCornersAndBadKeywords) {
  h.Script({{"AREA", kFirst}, {"x", kFirst}, {"0,0", kNext}, {"zz", kFirst}, {"4,0", kNext}});
  // The command line hands typed answers on upper-cased.
  EXPECT_TRUE(h.HasMessage("Invalid option: X", clCmdError));
  EXPECT_TRUE(h.HasMessage("Invalid option: ZZ", clCmdError));
  h.RightClick();
  EXPECT_TRUE(h.HasMessage("Need at least 3 points.", clCmdError));
  EXPECT_FALSE(h.CommandActive());
}

TEST_F(AreaTest, CornerOverlayDrawsTheRubberPolygon) {
  h.Script({{"AREA", kFirst}, {"100,100", kNext}, {"300,100", kNext}});
  h.MoveCursor({300, 300, 0});
  TViewportParams view;
  h.Canvas.GetViewportParams(view);
  TRecordingRC rc;
  h.Canvas.OnDrawPhantom(&h.Canvas, rc, view);
  ASSERT_EQ(rc.CountOf("Polyline"), 1);  // the corners joined
  const std::vector<TRecordedCall> rubber = rc.CallsOf("LineTo");
  ASSERT_EQ(rubber.size(), 2u);  // to the cursor, and back to the first corner
  EXPECT_EQ(rubber[0].Pen.Style, TPenStyle::psDash);
  const TPoint first = h.Canvas.WorldToScreen({100, 100, 0});
  EXPECT_EQ(rubber[1].Args, (std::vector<std::int32_t>{first.X, first.Y}));
  h.Esc();
  EXPECT_TRUE(h.HasMessage("Cancelled.", clCmdError));
  EXPECT_FALSE(static_cast<bool>(h.Canvas.OnDrawPhantom));
}

TEST_F(AreaTest, InternalPointsWithIslandsNestingAndTotals) {
  squares = {Square(0, 0, 10), Square(4, 4, 2), Square(20, 0, 5)};
  h.Script({{"AREA", kFirst}, {"I", kInternal}});
  EXPECT_EQ(builds, 1);
  EXPECT_TRUE(lastOptions.UseWindow);  // the visible window of the view
  EXPECT_FALSE(lastOptions.TextIslands);
  EXPECT_EQ(lastOptions.GapTolerance, 0.0);
  // The big square holds the 2 x 2 island: 100 - 4.
  h.Script({{"1,1", kInternal}});
  EXPECT_EQ(h.LastMessage(), "Area = 96.0000,  Perimeter = 48.0000  (1 islands subtracted)");
  // Inside the small square: its own boundary, no islands.
  h.Script({{"4.2,4.2", kInternal}});
  EXPECT_TRUE(h.HasMessage("Area = 4.0000,  Perimeter = 8.0000", 0));
  EXPECT_EQ(h.LastMessage(), "Total area = 100.0000");
  h.Script({{"21,1", kInternal}});
  EXPECT_TRUE(h.HasMessage("Area = 25.0000,  Perimeter = 20.0000", 0));
  h.Script({{"50,50", kInternal}});
  EXPECT_EQ(h.LastMessage(), "No closed boundary found around this point.");
  h.Script({{"Q", kInternal}});
  EXPECT_TRUE(h.HasMessage("Invalid option: Q", clCmdError));
  h.Script({{"", "Command:"}});
  EXPECT_EQ(h.LastMessage(), "Total area = 125.0000  (3 areas)");
}

TEST_F(AreaTest, ASinglePickEndsWithoutATotalAndRightClickEnds) {
  squares = {Square(0, 0, 10)};
  h.Script({{"AREA", kFirst}, {"INTERNAL POINT", kInternal}, {"5,5", kInternal}});
  h.MarkHistory();
  h.RightClick();
  EXPECT_TRUE(h.Messages().empty());
  EXPECT_FALSE(h.CommandActive());
}

TEST_F(AreaTest, HoverHighlightsTheBoundaryUnderTheCursor) {
  squares = {Square(100, 100, 200)};
  h.Script({{"AREA", kFirst}, {"i", kInternal}});
  h.MoveCursor({150, 150, 0});
  TViewportParams view;
  h.Canvas.GetViewportParams(view);
  TRecordingRC rc;
  h.Canvas.OnDrawPhantom(&h.Canvas, rc, view);
  const std::vector<TRecordedCall> loops = rc.CallsOf("Polyline");
  ASSERT_EQ(loops.size(), 1u);
  EXPECT_EQ(loops[0].Args.size(), 10u);  // four corners and the first again
  EXPECT_EQ(loops[0].Pen.Width, 2);
  EXPECT_EQ(loops[0].Pen.Color, static_cast<TColor>(0x8000000D));
  h.MoveCursor({900, 900, 0});
  rc.Clear();
  h.Canvas.OnDrawPhantom(&h.Canvas, rc, view);
  EXPECT_EQ(rc.CountOf("Polyline"), 0);
}

TEST_F(AreaTest, WithoutBoundaryDetectionTheCornersStillWork) {
  QueryBoundaryFactory() = nullptr;
  h.Script({{"AREA", kFirst}, {"I", kFirst}});
  EXPECT_TRUE(h.HasMessage(BoundaryUnavailableMessage, clCmdError));
  h.Script({{"0,0", kNext}, {"2,0", kNext}, {"2,2", kNext}, {"", "Command:"}});
  EXPECT_EQ(h.LastMessage(), "Area = 2.0000,  Perimeter = 6.8284");
}

TEST(LoopsArea, HolesByNestingDepthNotDirection) {
  double a = 0, p = 0;
  // Outer, a hole, and an island inside the hole, all counter-clockwise.
  LoopsArea({Square(0, 0, 10), Square(2, 2, 6), Square(4, 4, 2)}, a, p);
  EXPECT_DOUBLE_EQ(a, 100 - 36 + 4);
  EXPECT_DOUBLE_EQ(p, 40 + 24 + 8);
  // Loops of two points or fewer count nothing.
  LoopsArea({Square(0, 0, 1), {{0, 0, 0}, {5, 5, 0}}}, a, p);
  EXPECT_DOUBLE_EQ(a, 1);
  EXPECT_TRUE(PointInLoopXY(Square(0, 0, 1), 0.5, 0.5));
  EXPECT_FALSE(PointInLoopXY(Square(0, 0, 1), 1.5, 0.5));
  EXPECT_FALSE(PointInLoopXY({}, 0, 0));
}

}  // namespace
}  // namespace velmo::test
