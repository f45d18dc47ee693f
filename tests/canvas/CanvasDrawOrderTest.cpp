// Draw order, duplication, moving the selection and isolation.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "CanvasTestSupport.h"
#include "canvas/CADCanvas.h"
#include "canvas/SelectionManager.h"
#include "canvas/UndoRedo.h"
#include "entities/Layer.h"

namespace {

using velmo::test::AddTo;
using velmo::test::ListItems;
using velmo::test::TCountedEntity;
using velmo::test::TFakeHost;

class DrawOrderTest : public ::testing::Test {
 protected:
  TFakeHost host;
  int destroyed = 0;
  TCADCanvas canvas{&host};
  int modified = 0;
  // Five entities named A..E in list order, at x = 0..4.
  std::vector<TCountedEntity*> e;

  void SetUp() override {
    for (int i = 0; i < 5; ++i) {
      auto x = std::make_unique<TCountedEntity>(&destroyed, TPoint3D{double(i), 0, 0}, TPoint3D{double(i) + 1, 1, 0});
      x->EditExtra().Name = std::string(1, static_cast<char>('A' + i));
      e.push_back(AddTo(canvas, std::move(x)));
    }
    canvas.OnModified = [this](TCADCanvas*) { ++modified; };
  }
  std::string Order() const {
    std::string s;
    for (TDrawObject* x : ListItems(canvas)) s += x->Extra().Name;
    return s;
  }
  TCountedEntity* ByName(char N) const { return e[static_cast<std::size_t>(N - 'A')]; }
};

TEST_F(DrawOrderTest, BringToFrontAndSendToBackMoveOneEntity) {
  int repaints = host.Repaints;
  canvas.BringToFront(ByName('E'));  // already last
  canvas.SendToBack(ByName('A'));    // already first
  TCountedEntity outside(&destroyed);
  canvas.BringToFront(&outside);
  canvas.SendToBack(nullptr);
  EXPECT_EQ(Order(), "ABCDE");
  EXPECT_EQ(host.Repaints, repaints);

  canvas.BringToFront(ByName('B'));
  EXPECT_EQ(Order(), "ACDEB");
  canvas.SendToBack(ByName('D'));
  EXPECT_EQ(Order(), "DACEB");
  EXPECT_EQ(host.Repaints, repaints + 2);
  EXPECT_EQ(modified, 0);  // the single-entity moves do not notify
}

TEST_F(DrawOrderTest, TheSelectionMovesToTheFrontOrBackInItsListOrder) {
  canvas.SelectObject(ByName('D'));
  canvas.SelectObject(ByName('B'));
  canvas.BringSelectionToFront();
  EXPECT_EQ(Order(), "ACEBD");  // the selected keep their drawing order, not selection order
  EXPECT_EQ(modified, 1);
  canvas.SendSelectionToBack();
  EXPECT_EQ(Order(), "BDACE");
  EXPECT_EQ(modified, 2);
  // Inside an update block the notification is still direct.
  canvas.BeginUpdate();
  canvas.BringSelectionToFront();
  EXPECT_EQ(modified, 3);
  canvas.EndUpdate();

  canvas.ClearSelection();
  canvas.BringSelectionToFront();  // nothing selected: nothing
  canvas.SendSelectionToBack();
  EXPECT_EQ(modified, 3);
  EXPECT_EQ(Order(), "ACEBD");
}

TEST_F(DrawOrderTest, MoveAboveAndBelowPlaceTheEntityNextToTheReference) {
  struct Case {
    bool above;
    char entity, reference;
    const char* order;
  } cases[] = {
      {true, 'E', 'B', "ABECD"},   // from after the reference
      {false, 'A', 'D', "BCADE"},  // from before it
      {true, 'B', 'D', "ACDBE"},
      {false, 'E', 'B', "AEBCD"},
      {true, 'A', 'B', "BACDE"},
      {false, 'B', 'A', "BACDE"},
      {true, 'B', 'A', "ABCDE"},  // already there
  };
  for (const auto& c : cases) {
    // Back to A..E.
    for (char n = 'E'; n >= 'A'; --n) canvas.SendToBack(ByName(n));
    ASSERT_EQ(Order(), "ABCDE");
    if (c.above)
      canvas.MoveAbove(ByName(c.entity), ByName(c.reference));
    else
      canvas.MoveBelow(ByName(c.entity), ByName(c.reference));
    EXPECT_EQ(Order(), c.order) << c.entity << (c.above ? " above " : " below ") << c.reference;
  }
  const int before = modified;
  TCountedEntity outside(&destroyed);
  canvas.MoveAbove(ByName('A'), ByName('A'));
  canvas.MoveAbove(&outside, ByName('A'));
  canvas.MoveBelow(ByName('A'), nullptr);
  EXPECT_EQ(modified, before);
}

TEST_F(DrawOrderTest, DuplicationSelectsExactlyTheMovedClonesWithNewHandles) {
  canvas.SelectObject(ByName('B'));
  canvas.SelectObject(ByName('D'));
  const int records = canvas.UndoManager->UndoCount();
  std::vector<int> selectionCounts;
  canvas.OnSelectionChanged = [&](TCADCanvas*, const TDrawObjectList& L) { selectionCounts.push_back(L.Count()); };
  canvas.DuplicateSelection();

  ASSERT_EQ(canvas.Objects().Count(), 7);
  const auto& sel = canvas.GetSelection();
  ASSERT_EQ(sel.Count(), 2);
  std::set<std::string> handles;
  for (TDrawObject* x : ListItems(canvas)) handles.insert(x->Handle);
  EXPECT_EQ(handles.size(), 7u);
  const char names[] = {'B', 'D'};
  for (int i = 0; i < 2; ++i) {
    TDrawObject* copy = sel[i];
    TDrawObject* original = ByName(names[i]);
    EXPECT_NE(copy, original);
    EXPECT_EQ(copy->Extra().Name, original->Extra().Name);
    EXPECT_FALSE(copy->Handle.empty());
    EXPECT_EQ(copy->GetPoint(0).X, original->GetPoint(0).X + 10);
    EXPECT_EQ(copy->GetPoint(0).Y, original->GetPoint(0).Y + 10);
    EXPECT_EQ(copy->GetPoint(1).Z, original->GetPoint(1).Z);
    EXPECT_EQ(copy->Layer, original->Layer);
    EXPECT_FALSE(original->IsSelected());
  }
  // One undo record per clone; the last notification shows the two clones.
  EXPECT_EQ(canvas.UndoManager->UndoCount(), records + 2);
  ASSERT_FALSE(selectionCounts.empty());
  EXPECT_EQ(selectionCounts.back(), 2);
  canvas.Undo();
  canvas.Undo();
  EXPECT_EQ(canvas.Objects().Count(), 5);
}

TEST_F(DrawOrderTest, DuplicationInsideAnUndoGroupIsOneStep) {
  canvas.SelectObject(ByName('A'));
  canvas.SelectObject(ByName('C'));
  const int records = canvas.UndoManager->UndoCount();
  canvas.BeginUndoGroup("Copy");
  canvas.DuplicateSelection();
  canvas.EndUndoGroup();
  EXPECT_EQ(canvas.UndoManager->UndoCount(), records + 1);
  canvas.Undo();
  EXPECT_EQ(Order(), "ABCDE");
  canvas.ClearSelection();
  canvas.DuplicateSelection();  // nothing selected: nothing
  EXPECT_EQ(canvas.Objects().Count(), 5);
}

TEST_F(DrawOrderTest, MovingTheSelectionSkipsLockedEntities) {
  ByName('C')->Locked = true;
  canvas.SelectObject(ByName('B'));
  canvas.SelectObject(ByName('C'));
  const int before = modified;
  canvas.MoveSelection(TPoint3D{0, 5, 0});
  EXPECT_EQ(ByName('B')->GetPoint(0), (TPoint3D{1, 5, 0}));
  EXPECT_EQ(ByName('C')->GetPoint(0), (TPoint3D{2, 0, 0}));
  EXPECT_EQ(ByName('A')->GetPoint(0), (TPoint3D{0, 0, 0}));
  EXPECT_EQ(modified, before + 1);
  // The spatial index sees the moved entity at its new place.
  TDrawObjectList found{false};
  canvas.ObjectsInRect(TBoundingBox{1.2, 5.2, -1, 1.8, 5.8, 1}, &found);
  EXPECT_EQ(found.Items(), (std::vector<TDrawObject*>{ByName('B')}));
}

TEST_F(DrawOrderTest, IsolationHidesTheOthersAndUnisolationCountsThem) {
  TDrawObjectList keep{false};
  keep.Add(ByName('B'));
  keep.Add(ByName('E'));
  canvas.IsolateObjects(&keep, true);
  EXPECT_TRUE(canvas.IsolationActive);
  for (TDrawObject* x : ListItems(canvas))
    EXPECT_EQ(x->Hidden, x != ByName('B') && x != ByName('E')) << x->Extra().Name;
  // Hidden entities are left out of select-all.
  canvas.SelectAll();
  EXPECT_EQ(canvas.GetSelection().Count(), 2);
  canvas.ClearSelection();
  EXPECT_EQ(canvas.UnisolateObjects(), 3);
  EXPECT_FALSE(canvas.IsolationActive);
  for (TDrawObject* x : ListItems(canvas)) EXPECT_FALSE(x->Hidden);

  canvas.IsolateObjects(&keep, false);  // hide just the listed ones
  EXPECT_TRUE(ByName('B')->Hidden);
  EXPECT_FALSE(ByName('A')->Hidden);
  EXPECT_EQ(canvas.UnisolateObjects(), 2);
  EXPECT_EQ(canvas.UnisolateObjects(), 0);

  canvas.IsolateObjects(nullptr, true);
  EXPECT_FALSE(canvas.IsolationActive);
}

TEST_F(DrawOrderTest, IsolationRepaintsAtTheEndOfAnUpdateBlock) {
  TDrawObjectList keep{false};
  keep.Add(ByName('A'));
  const int before = host.Repaints;
  canvas.BeginUpdate();
  canvas.IsolateObjects(&keep, true);
  canvas.UnisolateObjects();
  EXPECT_EQ(host.Repaints, before);
  canvas.EndUpdate();
  EXPECT_EQ(host.Repaints, before + 1);
}

}  // namespace
