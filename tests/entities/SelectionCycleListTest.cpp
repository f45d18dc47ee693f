// The selection-cycling list's placement beside the cursor inside the work
// area, and the entity labels it lists.
#include <gtest/gtest.h>

#include <string>

#include "entities/CADLine.h"
#include "entities/Layer.h"
#include "entities/SelectionCycleList.h"

namespace {

TEST(SelectionCycleList, PlacementByQuadrantAndBounds) {
  const TRect screen{0, 0, 1920, 1080};
  struct TCase {
    TCursorQuadrant Quadrant;
    int Distance;
    TPoint Anchor;
    TPoint TopLeft;
  };
  const TCase cases[] = {
      {cqTopRight, 10, {500, 500}, {510, 390}},     // 100 high: above and right
      {cqTopLeft, 10, {500, 500}, {230, 390}},      // 260 wide: left of the anchor
      {cqBottomRight, 10, {500, 500}, {510, 510}},
      {cqBottomLeft, 10, {500, 500}, {230, 510}},   // the top-right corner 10 left of and below the cursor
      {cqBottomRight, -5, {500, 500}, {500, 500}},  // a negative distance counts as 0
      {cqBottomRight, 10, {1800, 500}, {1660, 510}},  // pushed left until it fits
      {cqTopRight, 10, {5, 50}, {15, 0}},             // pushed down below the top
  };
  for (const TCase& c : cases) {
    TCursorPopupPlacement p;
    p.Quadrant = c.Quadrant;
    p.Distance = c.Distance;
    EXPECT_EQ(PlaceCursorPopup(c.Anchor, 260, 100, p, screen), c.TopLeft) << c.Quadrant << " " << c.Anchor.X;
  }
  // Larger than the bounds: the top-left corner stays inside them.
  EXPECT_EQ(PlaceCursorPopup({50, 50}, 400, 400, TCursorPopupPlacement{}, TRect{0, 0, 300, 300}), (TPoint{0, 0}));
}

TEST(SelectionCycleList, EntityLabels) {
  TCADLine line(nullptr, {0, 0, 0}, {1, 0, 0});
  std::string s;
  EntityListLabel(s, &line);
  std::string type;
  line.GetDisplayName(type);
  EXPECT_EQ(s, type);
  TLayer walls("Walls");
  line.SetName("Pier 1");
  line.SetLayer(&walls);
  EntityListLabel(s, &line);
  EXPECT_EQ(s, type + ": Pier 1  [Walls]");
  line.SetLayer(nullptr);
  EntityListLabel(s, nullptr);
  EXPECT_EQ(s, "");
}

}  // namespace
