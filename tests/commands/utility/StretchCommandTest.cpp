// STRETCH as a user meets it: a crossing window moves exactly the vertices
// inside it, wholly caught entities move, the rest stay; the displacement by
// two points, by the base point alone or typed; one undo step.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>

#include "commands/CommandTestHarness.h"
#include "commands/utility/CmdStretch.h"
#include "entities/CADArc.h"
#include "entities/CADCircle.h"
#include "entities/CADPolyline.h"

namespace velmo::test {
namespace {

constexpr TColor kRed = 255;
constexpr TColor kOlive = 32896;

class StretchTest : public ::testing::Test {
 protected:
  TCommandTestHarness h;
  void SetUp() override {
    LastStretchDisplacement() = TPoint3D{};
    h.MarkHistory();
  }
  TCADPolyline* Poly(std::initializer_list<TPoint3D> Pts) {
    auto p = std::make_unique<TCADPolyline>(&h.Canvas);
    for (const TPoint3D& q : Pts) p->AddPoint(q);
    p->UpdateBounds();
    return h.Add(std::move(p));
  }
  TCADCircle* Circle(const TPoint3D& C, double R) { return h.Add(std::make_unique<TCADCircle>(&h.Canvas, C, R)); }
  // A crossing window from A to B at the object prompt.
  void Crossing(const std::string& A, const std::string& B) {
    h.Script({{"C", "Specify first corner:"}, {A, "Specify opposite corner:"}, {B, "Select objects:"}});
  }
};

TEST_F(StretchTest, CrossingWindowMovesOnlyTheVerticesInside) {
  TCADPolyline* p = Poly({{100, 100, 0}, {110, 100, 0}, {110, 110, 0}});
  TDrawObject* inside = h.AddLine({300, 300, 0}, {305, 305, 0});
  TCADCircle* partly = Circle({320, 320, 0}, 30);
  TCADCircle* whole = Circle({302, 302, 0}, 1);
  const int undo = h.UndoCount();
  h.Script({{"STRETCH", "Select objects:"}});
  EXPECT_TRUE(h.HasMessage("Select objects to stretch by crossing-window or crossing-polygon...", 0));
  Crossing("105,105", "310,310");
  h.Script({{"", "Specify base point or [Displacement] <Displacement>:"},
            {"abc", "Specify base point or [Displacement] <Displacement>:"},
            {"0,0", "Specify second point or <use first point as displacement>:"},
            {"5,0", "Command:"}});
  EXPECT_TRUE(h.HasMessage("Invalid point or option keyword.", kRed));
  EXPECT_EQ(p->GetPoint(2), (TPoint3D{115, 110, 0}));
  EXPECT_EQ(p->GetPoint(1), (TPoint3D{110, 100, 0}));
  EXPECT_EQ(p->GetPoint(0), (TPoint3D{100, 100, 0}));
  EXPECT_EQ(inside->GetPoint(0), (TPoint3D{305, 300, 0}));
  EXPECT_EQ(partly->GetCenter(), (TPoint3D{320, 320, 0}));
  EXPECT_EQ(whole->GetCenter(), (TPoint3D{307, 302, 0}));
  EXPECT_EQ(h.UndoCount(), undo + 1);
  EXPECT_EQ(h.UndoText(), "Stretch");
  h.Canvas.Undo();
  EXPECT_EQ(p->GetPoint(2), (TPoint3D{110, 110, 0}));
  EXPECT_EQ(inside->GetPoint(0), (TPoint3D{300, 300, 0}));
  h.Canvas.Redo();
  EXPECT_EQ(p->GetPoint(2), (TPoint3D{115, 110, 0}));
}

TEST_F(StretchTest, PreselectionOrPlainWindowMovesWhole) {
  TCADPolyline* p = Poly({{100, 100, 0}, {110, 100, 0}, {110, 110, 0}});
  h.Canvas.SelectObject(p);
  h.Script({{"S", "Specify base point or [Displacement] <Displacement>:"},
            {"2,3", "Specify second point or <use first point as displacement>:"},
            {"", "Command:"}});
  EXPECT_EQ(p->GetPoint(0), (TPoint3D{102, 103, 0}));
  EXPECT_EQ(LastStretchDisplacement(), (TPoint3D{2, 3, 0}));
  // A plain window during the command: moved whole too.
  h.Script({{"STRETCH", "Select objects:"}, {"W", "Specify first corner:"}, {"90,90", "Specify opposite corner:"}});
  h.Type("120,120");
  h.Script({{"", "Specify base point or [Displacement] <Displacement>:"},
            {"D", "Specify displacement <2.0000, 3.0000, 0.0000>:"},
            {"5", "Specify displacement <2.0000, 3.0000, 0.0000>:"},
            {"1,2,3,4", "Specify displacement <2.0000, 3.0000, 0.0000>:"},
            {"1,0,1", "Command:"}});
  EXPECT_TRUE(h.HasMessage("A displacement is x,y or x,y,z.", kRed));
  EXPECT_EQ(p->GetPoint(0), (TPoint3D{103, 103, 1}));
}

TEST_F(StretchTest, NothingToStretchAndCancel) {
  TCADPolyline* p = Poly({{100, 100, 0}, {110, 100, 0}});
  h.Script({{"STRETCH", "Select objects:"}, {"", "Command:"}});
  EXPECT_TRUE(h.HasMessage("No objects selected.", kRed));
  const int undo = h.UndoCount();
  h.Canvas.SelectObject(p);
  h.Script({{"STRETCH", "Specify base point or [Displacement] <Displacement>:"},
            {"", "Specify displacement <0.0000, 0.0000, 0.0000>:"},
            {"", "Command:"}});
  EXPECT_TRUE(h.HasMessage(
      "STRETCH: nothing to stretch - no vertex of the selected objects is inside the crossing window.", kOlive));
  EXPECT_EQ(h.UndoCount(), undo);
  h.Canvas.SelectObject(p);
  h.Script({{"STRETCH", "Specify base point or [Displacement] <Displacement>:"}});
  h.RightClick();
  EXPECT_TRUE(h.HasMessage("*Cancel*", kRed));
  EXPECT_FALSE(h.CommandActive());
  EXPECT_EQ(p->GetPoint(0), (TPoint3D{100, 100, 0}));
}

TEST(StretchObjects, ArcEndKeepsItsIncludedAngleAndBulgeSide) {
  TCommandTestHarness h;
  auto a = std::make_unique<TCADArc>(&h.Canvas);
  // A half circle about (0,0) of radius 10, bulging up.
  a->AddPoint({-10, 0, 0});
  a->AddPoint({0, 10, 0});
  a->AddPoint({10, 0, 0});
  a->UpdateBounds();
  TCADArc* arc = h.Add(std::move(a));
  int stretched = 0, moved = 0;
  EXPECT_EQ(StretchObjects(&h.Canvas, {arc}, {9, -1, 0}, {11, 1, 0}, true, {10, 0, 0}, stretched, moved), 1);
  EXPECT_EQ(stretched, 1);
  EXPECT_EQ(arc->GetPoint(2), (TPoint3D{20, 0, 0}));
  // Still a half circle over the new chord, on the same side.
  EXPECT_NEAR(arc->GetPoint(1).X, 5.0, 1e-9);
  EXPECT_NEAR(arc->GetPoint(1).Y, 15.0, 1e-9);
  EXPECT_NEAR(arc->GetRadius(), 15.0, 1e-9);
  // Only the middle vertex inside: unchanged and uncounted.
  EXPECT_EQ(StretchObjects(&h.Canvas, {arc}, {4, 14, 0}, {6, 16, 0}, true, {1, 1, 0}, stretched, moved), 0);
  EXPECT_EQ(arc->GetPoint(1).Y, arc->GetPoint(1).Y);
  EXPECT_NEAR(arc->GetPoint(1).Y, 15.0, 1e-9);
}

TEST(StretchObjects, HelpersByTable) {
  struct TCase {
    const char* Text;
    bool Ok;
    TPoint3D D;
  };
  const TCase cases[] = {{"5,0", true, {5, 0, 0}},     {" 5 , 0 , 1 ", true, {5, 0, 1}}, {"5", false, {}},
                         {"1,2,3,4", false, {}},        {"1.5,x", false, {}},           {"1e1,-2", true, {10, -2, 0}},
                         {"1,2,x", false, {}}};
  for (const TCase& c : cases) {
    TPoint3D d{9, 9, 9};
    EXPECT_EQ(TStretchCmd::ParseDisplacement(c.Text, d), c.Ok) << c.Text;
    EXPECT_EQ(d, c.D) << c.Text;
  }
  EXPECT_TRUE(PointInWindow({1, 1, 99}, {1, 0, 0}, {2, 1, 0}));
  EXPECT_FALSE(PointInWindow({2.01, 1, 0}, {1, 0, 0}, {2, 1, 0}));
}

}  // namespace
}  // namespace velmo::test
