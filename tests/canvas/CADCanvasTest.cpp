// The canvas as a document: entity lifecycle, handles, update blocks,
// loading, resets, undo groups and canvas undo/redo, selection.
#include "canvas/CADCanvas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "CanvasTestSupport.h"
#include "canvas/CADDocumentIndex.h"
#include "canvas/SelectionManager.h"
#include "canvas/UndoRedo.h"
#include "core/ScopeExit.h"
#include "entities/CADDrawingVars.h"
#include "entities/CADLine.h"
#include "entities/CADPoint.h"
#include "entities/Layer.h"
#include "support/TempDir.h"

namespace {

using velmo::test::ListItems;
using velmo::test::SnapshotBytes;
using velmo::test::TCountedEntity;
using velmo::test::TFakeHost;

class CanvasTest : public ::testing::Test {
 protected:
  TFakeHost host;
  int destroyed = 0;  // outlives the canvas, whose entities count here
  TCADCanvas canvas{&host};

  static std::unique_ptr<TCADLine> NewLine(double X1, double Y1, double X2, double Y2) {
    return std::make_unique<TCADLine>(nullptr, TPoint3D{X1, Y1, 0}, TPoint3D{X2, Y2, 0});
  }
  std::unique_ptr<TCountedEntity> NewCounted(double X = 0, double Y = 0) {
    return std::make_unique<TCountedEntity>(&destroyed, TPoint3D{X, Y, 0}, TPoint3D{X + 1, Y + 1, 0});
  }
  // Hands Entity to the canvas; the test goes on using it.
  template <class T>
  T* Add(std::unique_ptr<T> Entity) {
    return velmo::test::AddTo(canvas, std::move(Entity));
  }
  std::vector<TCountedEntity*> AddCounted(int N) {
    std::vector<TCountedEntity*> out;
    for (int i = 0; i < N; ++i) out.push_back(Add(NewCounted(i, 0)));
    return out;
  }
  int UndoCount() const { return canvas.UndoManager->UndoCount(); }
  std::string UndoText() const { return canvas.UndoManager->UndoDescription(); }
};

// --- Construction and handles -------------------------------------------------------

TEST_F(CanvasTest, ConstructionGivesAnEmptyDrawingWithLayerZeroCurrent) {
  EXPECT_EQ(canvas.Objects().Count(), 0);
  ASSERT_NE(canvas.DrawingVars->CurrentLayer, nullptr);
  EXPECT_EQ(canvas.DrawingVars->CurrentLayer->Name, "0");
  EXPECT_EQ(canvas.FindLayer("0"), canvas.DrawingVars->CurrentLayer);
  EXPECT_EQ(canvas.GetHandleSeed(), 0x7FFF);
  EXPECT_EQ(UndoCount(), 0);
  EXPECT_FALSE(canvas.Loading());
  EXPECT_FALSE(canvas.RetainedGeometry);
  EXPECT_EQ(canvas.PickAdd, 2);
}

TEST_F(CanvasTest, HandlesCountUpInHexadecimalFrom8000) {
  // The k-th handle is 0x7FFF + k, upper case without leading zeros.
  struct Case {
    int calls;
    const char* handle;
  } cases[] = {{1, "8000"}, {2, "8001"}, {11, "800A"}, {16, "800F"}, {17, "8010"}, {0x8000, "FFFF"}, {0x8001, "10000"}};
  for (const auto& c : cases) {
    canvas.ResetDocument();
    std::string h;
    for (int i = 0; i < c.calls; ++i) canvas.GenerateHandle(h);
    EXPECT_EQ(h, c.handle) << c.calls;
  }
}

TEST_F(CanvasTest, HandlesStartAgainAfterResetDocument) {
  canvas.AddObject(NewLine(0, 0, 1, 1));
  canvas.AddObject(NewLine(0, 0, 1, 1));
  canvas.ResetDocument();
  auto* a = Add(NewLine(0, 0, 1, 1));
  auto* b = Add(NewLine(0, 0, 1, 1));
  EXPECT_EQ(a->Handle, "8000");
  EXPECT_EQ(b->Handle, "8001");
}

TEST_F(CanvasTest, PrepareHandlesRaisesTheSeedAboveEveryHandleInUse) {
  std::string h;
  canvas.PrepareHandles();  // empty drawing: the seed stays at 0x7FFF
  canvas.GenerateHandle(h);
  EXPECT_EQ(h, "8000");

  canvas.ResetDocument();
  canvas.BeginLoading();
  auto l = NewLine(0, 0, 1, 1);
  l->Handle = "1A2F0";
  canvas.AddObject(std::move(l));
  canvas.EndLoading();
  canvas.PrepareHandles();
  canvas.GenerateHandle(h);
  EXPECT_EQ(h, "1A2F1");
}

// --- AddObject ---------------------------------------------------------------------------

TEST_F(CanvasTest, AddObjectGivesOwnerHandleLayerAndPointDisplay) {
  canvas.DrawingVars->SetPointStyle(psX);
  canvas.DrawingVars->SetPointSize(3.0);
  auto owned = NewLine(0, 0, 10, 0);
  TCADLine* line = owned.get();
  const int repaints = host.Repaints;
  std::vector<TDrawObject*> added;
  canvas.OnObjectAdded = [&](TCADCanvas* Sender, TDrawObject* Obj) {
    EXPECT_EQ(Sender, &canvas);
    added.push_back(Obj);
  };
  TCommand* rec = canvas.AddObject(std::move(owned));
  EXPECT_EQ(line->Owner, &canvas);
  EXPECT_EQ(line->Handle, "8000");
  TLayer* zero = canvas.FindLayer("0");
  EXPECT_EQ(line->Layer, zero);
  EXPECT_EQ(zero->Members.IndexOf(line), 0);
  EXPECT_EQ(line->PointStyle, psX);
  EXPECT_EQ(line->PointSize, 3.0);
  EXPECT_EQ(ListItems(canvas), std::vector<TDrawObject*>{line});
  EXPECT_EQ(canvas.FindObjectByHandle("8000"), line);
  EXPECT_EQ(canvas.GetLines().Items(), std::vector<TDrawObject*>{line});
  EXPECT_EQ(added, std::vector<TDrawObject*>{line});
  EXPECT_EQ(host.Repaints, repaints + 1);
  ASSERT_EQ(UndoCount(), 1);
  EXPECT_EQ(rec, canvas.UndoManager->GetUndo(0));
  EXPECT_EQ(UndoText(), "Add Line");
}

TEST_F(CanvasTest, AddObjectKeepsWhatTheEntityAlreadyHas) {
  TCADCanvas other;
  TLayer* layerA = canvas.GetOrCreateLayer("A");
  auto owned = std::make_unique<TCADLine>(&other, TPoint3D{}, TPoint3D{1, 0, 0});
  TCADLine* line = owned.get();
  line->Handle = "ABC";
  line->SetLayer(layerA);
  canvas.AddObject(std::move(owned));
  EXPECT_EQ(line->Owner, &other);
  EXPECT_EQ(line->Handle, "ABC");
  EXPECT_EQ(line->Layer, layerA);
  EXPECT_EQ(canvas.FindObjectByHandle("abc"), line);
  std::string next;
  canvas.GenerateHandle(next);
  EXPECT_EQ(next, "8000");  // a given handle takes no number
}

// An entity whose bounds cannot be computed: AddObject raises before the
// entity reaches the entity list.
class TUnboundedEntity : public TCountedEntity {
 public:
  using TCountedEntity::TCountedEntity;
  void UpdateBounds() override { throw std::runtime_error("no bounds"); }
};

TEST_F(CanvasTest, AnEntityThatNeverReachesTheDrawingIsFreedOnceAndLeavesNoTrace) {
  int gone = 0;
  {
    TFakeHost h;
    TCADCanvas c(&h);
    TLayer* zero = c.FindLayer("0");
    ASSERT_NE(zero, nullptr);
    const int members = zero->Members.Count();
    EXPECT_THROW(c.AddObject(std::make_unique<TUnboundedEntity>(&gone)), std::runtime_error);
    EXPECT_EQ(gone, 1);
    EXPECT_EQ(c.Objects().Count(), 0);
    EXPECT_EQ(zero->Members.Count(), members);  // it left layer 0 as it was freed
    EXPECT_EQ(c.FindObjectByHandle("8000"), nullptr);
    EXPECT_EQ(c.UndoManager->UndoCount(), 0);

    // In an undo group the group gets no record of it.
    c.BeginUndoGroup("Group");
    EXPECT_THROW(c.AddObject(std::make_unique<TUnboundedEntity>(&gone)), std::runtime_error);
    EXPECT_EQ(gone, 2);
    c.EndUndoGroup();
    EXPECT_EQ(c.UndoManager->UndoCount(), 0);

    // Once in the entity list the entity is the drawing's, also when a
    // handler raises afterwards.
    c.OnObjectAdded = [](TCADCanvas*, TDrawObject*) { throw std::runtime_error("handler failed"); };
    EXPECT_THROW(c.AddObject(std::make_unique<TCountedEntity>(&gone)), std::runtime_error);
    EXPECT_EQ(gone, 2);
    EXPECT_EQ(c.Objects().Count(), 1);
  }
  EXPECT_EQ(gone, 3);  // each freed exactly once
}

TEST_F(CanvasTest, AddObjectOfNothingDoesNothing) {
  const int repaints = host.Repaints;
  EXPECT_EQ(canvas.AddObject(nullptr), nullptr);
  EXPECT_EQ(canvas.Objects().Count(), 0);
  EXPECT_EQ(UndoCount(), 0);
  EXPECT_EQ(host.Repaints, repaints);
}

TEST_F(CanvasTest, LinetypeScaleTakesCeltscaleOnlyForScaleOneOutsideLoading) {
  canvas.DrawingVars->SetCELTScale(2.5);
  struct Case {
    double scale;
    bool loading;
    double expected;
  } cases[] = {
      {1.0, false, 2.5},
      {1.0 + 1e-13, false, 2.5},  // within 1e-12 of the default
      {0.5, false, 0.5},
      {1.0, true, 1.0},
      {0.5, true, 0.5},
  };
  for (const auto& c : cases) {
    auto owned = NewLine(0, 0, 1, 0);
    TCADLine* line = owned.get();
    line->LinetypeScale = c.scale;
    if (c.loading) canvas.BeginLoading();
    canvas.AddObject(std::move(owned));
    if (c.loading) canvas.EndLoading();
    EXPECT_EQ(line->LinetypeScale, c.expected) << c.scale << " loading " << c.loading;
  }
}

TEST_F(CanvasTest, PointDisplayFollowsPdmodeAndPdsizeAlsoWhileLoading) {
  canvas.DrawingVars->SetPointStyle(psCircleSquare);
  canvas.BeginLoading();
  auto* p = Add(std::make_unique<TCADPoint>(nullptr, TPoint3D{1, 1, 0}));
  EXPECT_EQ(p->PointStyle, psCircleSquare);
  canvas.EndLoading();
  // Changing the drawing's point display reaches every entity.
  canvas.DrawingVars->SetPointSize(-5.0);
  canvas.DrawingVars->SetPointStyle(psDot);
  EXPECT_EQ(p->PointStyle, psDot);
  EXPECT_EQ(p->PointSize, -5.0);
}

TEST_F(CanvasTest, AddObjectNoUndoMakesNoRecordAndRestoresTheSwitchAfterAnError) {
  canvas.AddObjectNoUndo(NewLine(0, 0, 1, 0));
  EXPECT_EQ(UndoCount(), 0);
  canvas.OnObjectAdded = [](TCADCanvas*, TDrawObject*) { throw std::runtime_error("handler failed"); };
  EXPECT_THROW(canvas.AddObjectNoUndo(NewLine(0, 0, 1, 0)), std::runtime_error);
  canvas.OnObjectAdded = nullptr;
  canvas.AddObject(NewLine(0, 0, 1, 0));
  EXPECT_EQ(UndoCount(), 1);
  EXPECT_EQ(canvas.Objects().Count(), 3);
}

// --- Undo records of every change ---------------------------------------------------------

TEST_F(CanvasTest, EveryAddDeleteAndChangeIsAnUndoRecord) {
  auto ownedA = NewLine(0, 0, 1, 0);
  auto ownedB = NewLine(0, 1, 1, 1);
  TCADLine* a = ownedA.get();
  TCADLine* b = ownedB.get();
  struct Step {
    const char* what;
    std::function<void()> run;
    const char* description;
  } steps[] = {
      {"add", [&] { canvas.AddObject(std::move(ownedA)); }, "Add Line"},
      {"add", [&] { canvas.AddObject(std::move(ownedB)); }, "Add Line"},
      {"erase",
       [&] {
         canvas.SelectObject(a);
         canvas.EraseSelection();
       },
       "Delete Line"},
      {"change",
       [&] {
         canvas.BeginUndoGroup("Stretch");
         canvas.RecordObjectState(b);
         b->SetPoint(1, TPoint3D{5, 1, 0});
         canvas.EndUndoGroup();
       },
       "Stretch"},
      {"remove in a group",
       [&] {
         canvas.BeginUndoGroup("Cut");
         canvas.RemoveObject(b);
         canvas.EndUndoGroup();
       },
       "Cut"},
      {"snapshot", [&] { CommitEntityChange(canvas.UndoManager.get(), BeginEntityChange(b)); }, "Modify Line"},
  };
  int expected = 0;
  for (const auto& s : steps) {
    s.run();
    ++expected;
    EXPECT_EQ(UndoCount(), expected) << s.what;
    EXPECT_EQ(UndoText(), s.description) << s.what;
  }
}

TEST_F(CanvasTest, UndoAndRedoRestoreTheExactSnapshot) {
  auto* line = Add(NewLine(0, 0, 10, 0));
  const auto before = SnapshotBytes(*line);
  canvas.BeginUndoGroup("Edit");
  canvas.RecordObjectState(line);
  line->SetPoint(1, TPoint3D{3, 4, 5});
  line->Color = 0x00FF00;
  line->EditExtra().Name = "edited";
  line->SetLinetypeScale(0.25);
  canvas.EndUndoGroup();
  const auto after = SnapshotBytes(*line);
  ASSERT_NE(before, after);

  canvas.Undo();
  EXPECT_EQ(SnapshotBytes(*line), before);
  EXPECT_EQ(UndoText(), "Add Line");
  canvas.Redo();
  EXPECT_EQ(SnapshotBytes(*line), after);
  EXPECT_EQ(UndoText(), "Edit");
}

TEST_F(CanvasTest, UndoingAnAdditionTakesTheEntityOutAndRedoPutsItBack) {
  auto* e = Add(NewCounted());
  const std::string handle = e->Handle;
  canvas.Undo();
  EXPECT_EQ(canvas.Objects().Count(), 0);
  EXPECT_EQ(canvas.FindObjectByHandle(handle), nullptr);
  EXPECT_EQ(destroyed, 0);  // the redo record holds it
  canvas.Redo();
  EXPECT_EQ(ListItems(canvas), std::vector<TDrawObject*>{e});
  EXPECT_EQ(canvas.FindObjectByHandle(handle), e);
  canvas.Undo();
  canvas.AddObject(NewCounted());  // a new record frees the undone addition
  EXPECT_EQ(destroyed, 1);
}

TEST_F(CanvasTest, HistoryKeepsAHundredRecordsAndADroppedDeletionFreesItsEntity) {
  auto* e = Add(NewCounted());  // record 1
  canvas.SelectObject(e);
  canvas.EraseSelection();  // record 2 owns e
  AddCounted(98);           // records 3..100
  EXPECT_EQ(UndoCount(), 100);
  EXPECT_EQ(destroyed, 0);
  AddCounted(1);  // record 1 dropped: an addition owns nothing
  EXPECT_EQ(UndoCount(), 100);
  EXPECT_EQ(destroyed, 0);
  AddCounted(1);  // record 2 dropped with e
  EXPECT_EQ(UndoCount(), 100);
  EXPECT_EQ(destroyed, 1);
}

// --- EraseSelection ---------------------------------------------------------------------------

TEST_F(CanvasTest, EraseSelectionDescribesOneEntityByTypeAndSeveralByCount) {
  struct Case {
    std::vector<int> erased;
    const char* description;
  } cases[] = {{{2}, "Delete Counted"}, {{3, 0, 1}, "Delete 3 objects"}};
  for (const auto& c : cases) {
    canvas.ResetDocument();
    const auto all = AddCounted(5);
    const std::vector<TDrawObject*> order = ListItems(canvas);
    std::vector<TDrawObject*> removing;
    int removed = 0, modified = 0;
    canvas.OnObjectRemoving = [&](TCADCanvas*, TDrawObject* Obj) { removing.push_back(Obj); };
    canvas.OnObjectRemoved = [&](TCADCanvas*) { ++removed; };
    canvas.OnModified = [&](TCADCanvas*) { ++modified; };
    std::vector<TDrawObject*> selected;
    for (int i : c.erased) {
      canvas.SelectObject(all[static_cast<std::size_t>(i)]);
      selected.push_back(all[static_cast<std::size_t>(i)]);
    }
    canvas.EraseSelection();
    EXPECT_EQ(UndoText(), c.description);
    EXPECT_EQ(removing, selected);  // in selection order
    EXPECT_EQ(removed, 1);
    EXPECT_EQ(modified, 1);
    EXPECT_EQ(canvas.GetSelection().Count(), 0);
    EXPECT_EQ(canvas.Objects().Count(), 5 - static_cast<int>(c.erased.size()));
    for (TDrawObject* s : selected) EXPECT_EQ(canvas.Objects().IndexOf(s), -1);
    canvas.Undo();
    EXPECT_EQ(ListItems(canvas), order) << c.description;
    for (TDrawObject* s : selected) EXPECT_EQ(canvas.FindObjectByHandle(s->Handle), s);
    canvas.OnObjectRemoving = nullptr;
    canvas.OnObjectRemoved = nullptr;
    canvas.OnModified = nullptr;
  }
  EXPECT_EQ(destroyed, 5);  // the first round's entities, freed by the reset
}

TEST_F(CanvasTest, EraseSelectionLeavesLockedEntitiesAndSaysSo) {
  const auto e = AddCounted(3);
  e[0]->Locked = true;
  std::vector<std::string> messages;
  canvas.OnMessage = [&](TCADCanvas*, const std::string& Msg, TColor Color, bool IsPrompt) {
    EXPECT_EQ(Color, 255);
    EXPECT_FALSE(IsPrompt);
    messages.push_back(Msg);
  };
  canvas.SelectObject(e[0]);
  const int records = UndoCount();
  canvas.EraseSelection();  // only a locked entity selected
  EXPECT_EQ(messages, std::vector<std::string>{"1 locked object(s) not erased - unlock in Properties to edit."});
  EXPECT_EQ(canvas.Objects().Count(), 3);
  EXPECT_EQ(UndoCount(), records);

  canvas.SelectObject(e[0]);
  canvas.SelectObject(e[1]);
  canvas.EraseSelection();
  EXPECT_EQ(messages.size(), 2u);
  EXPECT_EQ(ListItems(canvas), (std::vector<TDrawObject*>{e[0], e[2]}));
  EXPECT_EQ(UndoText(), "Delete Counted");
}

TEST_F(CanvasTest, EraseSelectionInsideAGroupJoinsTheGroup) {
  const auto e = AddCounted(2);
  const int records = UndoCount();
  canvas.BeginUndoGroup("Replace");
  canvas.SelectObject(e[0]);
  canvas.EraseSelection();
  canvas.AddObject(NewCounted());
  EXPECT_EQ(UndoCount(), records);
  canvas.EndUndoGroup();
  EXPECT_EQ(UndoCount(), records + 1);
  canvas.Undo();
  EXPECT_EQ(ListItems(canvas), (std::vector<TDrawObject*>{e[0], e[1]}));
}

// --- Update blocks and loading ---------------------------------------------------------------------

TEST_F(CanvasTest, NestedUpdateBlocksFireModifiedAndRepaintOnceAtTheEnd) {
  int modified = 0;
  canvas.OnModified = [&](TCADCanvas*) { ++modified; };
  const int repaints = host.Repaints;
  canvas.BeginUpdate();
  canvas.BeginUpdate();
  canvas.Modified();
  canvas.AddObject(NewLine(0, 0, 1, 1));
  canvas.Modified();
  canvas.EndUpdate();
  EXPECT_EQ(modified, 0);
  EXPECT_EQ(host.Repaints, repaints);
  canvas.EndUpdate();
  EXPECT_EQ(modified, 1);
  EXPECT_EQ(host.Repaints, repaints + 1);
  canvas.EndUpdate();  // unmatched: nothing more
  EXPECT_EQ(modified, 1);
  EXPECT_EQ(canvas.UpdateCount(), 0);
  canvas.Modified();
  EXPECT_EQ(modified, 2);
}

TEST_F(CanvasTest, LoadingSkipsUndoAndEventsAndEndLoadingRebuilds) {
  canvas.AddObject(NewLine(0, 0, 1, 1));  // a record from before the load
  TLayer* layerA = canvas.GetOrCreateLayer("A");
  int added = 0;
  canvas.OnObjectAdded = [&](TCADCanvas*, TDrawObject*) { ++added; };
  const int repaints = host.Repaints;

  canvas.BeginLoading();
  EXPECT_TRUE(canvas.Loading());
  auto* plain = Add(NewLine(0, 0, 1, 0));
  auto onALine = NewLine(0, 0, 1, 0);
  onALine->Layer = layerA;  // as a reader sets it, without the member list
  auto* onA = Add(std::move(onALine));
  auto memberLine = NewLine(0, 0, 1, 0);
  memberLine->SetLayer(layerA);
  auto* member = Add(std::move(memberLine));
  EXPECT_EQ(UndoCount(), 1);
  EXPECT_EQ(added, 0);
  EXPECT_EQ(host.Repaints, repaints);
  // The typed lists are stale while loading; the first call rebuilds them.
  EXPECT_EQ(canvas.GetLines().Count(), 4);
  plain->Points[1] = TPoint3D{7, 9, 0};  // behind the entity's back: bounds stale
  plain->Handle = "ABC";
  canvas.EndLoading();

  EXPECT_FALSE(canvas.Loading());
  EXPECT_EQ(UndoCount(), 0);
  EXPECT_EQ(host.Repaints, repaints + 1);
  EXPECT_EQ(plain->Bounds, (TBoundingBox{0, 0, 0, 7, 9, 0}));
  EXPECT_EQ(canvas.FindObjectByHandle("abc"), plain);
  EXPECT_EQ(layerA->Members.Items(), (std::vector<TDrawObject*>{member, onA}));
  EXPECT_EQ(canvas.FindLayer("0")->Members.IndexOf(plain), 1);
}

// --- Removal -----------------------------------------------------------------------------------------

TEST_F(CanvasTest, RemoveObjectOutsideAGroupFreesTheEntityAndItsRecords) {
  const auto e = AddCounted(3);
  canvas.SelectObject(e[1]);
  canvas.GripObject = e[1];
  const std::string handle = e[1]->Handle;
  canvas.RemoveObject(e[1]);
  EXPECT_EQ(destroyed, 1);
  EXPECT_EQ(ListItems(canvas), (std::vector<TDrawObject*>{e[0], e[2]}));
  EXPECT_EQ(canvas.GetSelection().Count(), 0);
  EXPECT_EQ(canvas.GripObject, nullptr);
  EXPECT_EQ(canvas.FindObjectByHandle(handle), nullptr);
  EXPECT_EQ(UndoCount(), 2);  // its addition can no longer be undone
  canvas.Undo();
  canvas.Undo();
  EXPECT_EQ(canvas.Objects().Count(), 0);

  TCountedEntity outside(&destroyed);
  canvas.RemoveObject(&outside);  // not in the drawing: not freed
  canvas.RemoveObject(nullptr);
  EXPECT_EQ(destroyed, 1);
}

TEST_F(CanvasTest, RemoveObjectInsideAGroupKeepsTheEntityForUndo) {
  const auto e = AddCounted(3);
  const int records = UndoCount();
  canvas.BeginUndoGroup("Remove");
  canvas.RemoveObject(e[1]);
  EXPECT_EQ(ListItems(canvas), (std::vector<TDrawObject*>{e[0], e[2]}));
  EXPECT_EQ(UndoCount(), records);
  canvas.EndUndoGroup();
  EXPECT_EQ(destroyed, 0);
  canvas.Undo();
  EXPECT_EQ(ListItems(canvas), (std::vector<TDrawObject*>{e[0], e[1], e[2]}));
}

TEST_F(CanvasTest, PurgeObjectDropsTheEntitysRecordsFirst) {
  const auto e = AddCounted(2);
  CommitEntityChange(canvas.UndoManager.get(), BeginEntityChange(e[0]));
  ASSERT_EQ(UndoCount(), 3);
  canvas.PurgeObject(e[0]);
  EXPECT_EQ(destroyed, 1);
  ASSERT_EQ(UndoCount(), 1);
  EXPECT_EQ(canvas.UndoManager->GetUndo(0)->GetDescription(), "Add Counted");
  canvas.Undo();  // the other entity's addition is still undoable
  EXPECT_EQ(canvas.Objects().Count(), 0);

  TCountedEntity outside(&destroyed);
  canvas.PurgeObject(&outside);
  EXPECT_EQ(destroyed, 1);
}

TEST_F(CanvasTest, RemoveObjectsCutsTheDrawingInOnePass) {
  const auto e = AddCounted(5);
  canvas.SelectObject(e[0]);
  std::vector<TDrawObject*> removing;
  canvas.OnObjectRemoving = [&](TCADCanvas*, TDrawObject* Obj) { removing.push_back(Obj); };
  const std::string h1 = e[1]->Handle, h3 = e[3]->Handle;
  canvas.RemoveObjects({e[3], e[1]});
  EXPECT_EQ(destroyed, 2);
  EXPECT_EQ(removing, (std::vector<TDrawObject*>{e[1], e[3]}));  // in drawing order
  EXPECT_EQ(ListItems(canvas), (std::vector<TDrawObject*>{e[0], e[2], e[4]}));
  EXPECT_EQ(canvas.GetSelection().Count(), 0);
  EXPECT_EQ(canvas.FindObjectByHandle(h1), nullptr);
  EXPECT_EQ(canvas.FindObjectByHandle(h3), nullptr);
  EXPECT_EQ(canvas.FindObjectByHandle(e[2]->Handle), e[2]);
  EXPECT_EQ(canvas.FindLayer("0")->Members.Count(), 3);
  for (TDrawObject* s : ListItems(canvas)) EXPECT_EQ(s->ScratchMark, 0);
  // The additions of the removed entities are gone; the others stay undoable.
  ASSERT_EQ(UndoCount(), 3);
  canvas.Undo();
  EXPECT_EQ(ListItems(canvas), (std::vector<TDrawObject*>{e[0], e[2]}));
}

TEST_F(CanvasTest, RemoveObjectsWithAnEmptyListChangesNothing) {
  AddCounted(2);
  int selectionEvents = 0;
  canvas.OnSelectionChanged = [&](TCADCanvas*, const TDrawObjectList&) { ++selectionEvents; };
  const int repaints = host.Repaints;
  canvas.RemoveObjects({});
  EXPECT_EQ(canvas.Objects().Count(), 2);
  EXPECT_EQ(UndoCount(), 2);
  EXPECT_EQ(host.Repaints, repaints);
  EXPECT_EQ(selectionEvents, 0);
}

// --- Taking back one's own record ------------------------------------------------------------------

TEST_F(CanvasTest, TakeBackRecordClaimsExactlyTheRecordOfTheAddition) {
  canvas.AddObject(NewCounted());  // an unrelated, earlier step
  TCommand* unrelated = canvas.UndoManager->GetUndo(0);

  // In an open group the addition's record is in the group: taking "the
  // newest record" off the manager would take the unrelated step.
  canvas.BeginUndoGroup("Group");
  auto ownedMine = NewCounted();
  TCountedEntity* mine = ownedMine.get();
  TCommand* rec = canvas.AddObject(std::move(ownedMine));
  ASSERT_NE(rec, nullptr);
  std::unique_ptr<TCommand> taken = canvas.TakeBackRecord(rec);
  EXPECT_EQ(taken.get(), rec);
  EXPECT_EQ(canvas.UndoManager->GetUndo(0), unrelated);
  canvas.EndUndoGroup();  // nothing left in it
  EXPECT_EQ(UndoCount(), 1);

  // Without a group the record is on the manager and comes off it.
  auto ownedSecond = NewCounted();
  TCountedEntity* second = ownedSecond.get();
  TCommand* rec2 = canvas.AddObject(std::move(ownedSecond));
  canvas.AddObject(NewCounted());  // another record on top of it
  auto taken2 = canvas.TakeBackRecord(rec2);
  EXPECT_EQ(taken2.get(), rec2);
  EXPECT_EQ(UndoCount(), 2);
  EXPECT_EQ(canvas.TakeBackRecord(rec2), nullptr);
  EXPECT_EQ(canvas.TakeBackRecord(nullptr), nullptr);

  // The claimed records go into the caller's own step.
  auto step = std::make_unique<TCompositeCommand>("Mine");
  step->Add(std::move(taken));
  step->Add(std::move(taken2));
  canvas.UndoManager->AddExecuted(std::move(step));
  canvas.Undo();
  EXPECT_EQ(canvas.Objects().IndexOf(mine), -1);
  EXPECT_EQ(canvas.Objects().IndexOf(second), -1);
  EXPECT_EQ(canvas.Objects().Count(), 2);
}

TEST_F(CanvasTest, AddObjectWithoutAnyRecordReturnsNothing) {
  canvas.BeginLoading();
  EXPECT_EQ(canvas.AddObject(NewCounted()), nullptr);
  canvas.EndLoading();
  EXPECT_EQ(canvas.AddObjectNoUndo(NewCounted()), nullptr);
  canvas.UndoManager->Limit = 0;  // the record is trimmed at once
  EXPECT_EQ(canvas.AddObject(NewCounted()), nullptr);
}

// --- Undo groups --------------------------------------------------------------------------------------

TEST_F(CanvasTest, GroupsDoNotNest) {
  canvas.BeginUndoGroup("A");
  canvas.BeginUndoGroup("B");
  canvas.AddObject(NewCounted());
  canvas.AddObjectNoUndo(NewCounted());  // still recorded in a group
  EXPECT_EQ(UndoCount(), 0);
  canvas.EndUndoGroup();
  ASSERT_EQ(UndoCount(), 1);
  EXPECT_EQ(UndoText(), "A");
  EXPECT_EQ(static_cast<TCompositeCommand*>(canvas.UndoManager->GetUndo(0))->Count(), 2);
  canvas.EndUndoGroup();
  EXPECT_EQ(UndoCount(), 1);
}

TEST_F(CanvasTest, AnEmptyGroupLeavesNoRecordButFiresModified) {
  int modified = 0;
  canvas.OnModified = [&](TCADCanvas*) { ++modified; };
  canvas.BeginUndoGroup("Nothing");
  canvas.EndUndoGroup();
  EXPECT_EQ(UndoCount(), 0);
  EXPECT_EQ(modified, 1);
  TCADLine loose(nullptr, TPoint3D{}, TPoint3D{1, 1, 0});
  canvas.RecordObjectState(&loose);  // outside a group: nothing
  canvas.EndUndoGroup();
  EXPECT_EQ(UndoCount(), 0);
  EXPECT_EQ(modified, 1);
}

TEST_F(CanvasTest, ASecondSnapshotOfAnEntityKeepsTheFirstState) {
  auto* line = Add(NewLine(0, 0, 1, 0));
  const auto first = SnapshotBytes(*line);
  canvas.BeginUndoGroup("Twice");
  canvas.RecordObjectState(line);
  line->SetPoint(1, TPoint3D{2, 0, 0});
  canvas.RecordObjectState(line);
  line->SetPoint(1, TPoint3D{3, 0, 0});
  canvas.RecordObjectState(nullptr);
  canvas.EndUndoGroup();
  EXPECT_EQ(static_cast<TCompositeCommand*>(canvas.UndoManager->GetUndo(1))->Count(), 1);
  canvas.Undo();
  EXPECT_EQ(SnapshotBytes(*line), first);
}

TEST_F(CanvasTest, SnapshotEditAndDeleteInOneGroupUndoTogether) {
  auto* line = Add(NewLine(0, 0, 1, 0));
  auto* other = Add(NewLine(5, 5, 6, 6));
  const auto before = SnapshotBytes(*line);
  canvas.BeginUndoGroup("Edit and delete");
  canvas.RecordObjectState(line);
  line->SetPoint(0, TPoint3D{-4, 0, 0});
  canvas.RemoveObject(line);
  auto* added = Add(NewLine(9, 9, 8, 8));
  canvas.EndUndoGroup();
  // The snapshot comes first, then the removal and the addition.
  auto* group = static_cast<TCompositeCommand*>(canvas.UndoManager->GetUndo(2));
  ASSERT_EQ(group->Count(), 3);
  EXPECT_EQ(group->Get(0)->GetDescription(), "Modify Line");
  EXPECT_EQ(group->Get(1)->GetDescription(), "Delete Line");
  EXPECT_EQ(group->Get(2)->GetDescription(), "Add Line");

  canvas.Undo();
  EXPECT_EQ(ListItems(canvas), (std::vector<TDrawObject*>{line, other}));
  EXPECT_EQ(SnapshotBytes(*line), before);
  canvas.Redo();
  EXPECT_EQ(ListItems(canvas), (std::vector<TDrawObject*>{other, added}));
}

TEST_F(CanvasTest, UndoStopsAtTheReferenceEditFloor) {
  AddCounted(3);
  canvas.RefEditName = "XREF1";
  canvas.RefEditUndoFloor = 1;
  canvas.Undo();
  canvas.Undo();
  EXPECT_EQ(UndoCount(), 1);
  canvas.Undo();
  EXPECT_EQ(UndoCount(), 1);
  canvas.Redo();  // no floor on redo
  EXPECT_EQ(UndoCount(), 2);
  canvas.RefEditName.clear();
  canvas.Undo();
  canvas.Undo();
  EXPECT_EQ(UndoCount(), 0);
}

TEST_F(CanvasTest, UndoWithNothingToUndoTouchesNothing) {
  auto e = AddCounted(1);
  canvas.Undo();
  canvas.Redo();
  canvas.SelectObject(e[0]);
  canvas.UndoManager->Clear();
  int selectionEvents = 0;
  canvas.OnSelectionChanged = [&](TCADCanvas*, const TDrawObjectList&) { ++selectionEvents; };
  const int repaints = host.Repaints;
  canvas.Undo();
  canvas.Redo();
  EXPECT_EQ(selectionEvents, 0);
  EXPECT_EQ(host.Repaints, repaints);
  EXPECT_TRUE(e[0]->IsSelected());
}

TEST_F(CanvasTest, UndoClearsTheSelectionAndNotifies) {
  auto e = AddCounted(2);
  canvas.SelectObject(e[0]);
  int modified = 0;
  canvas.OnModified = [&](TCADCanvas*) { ++modified; };
  canvas.Undo();
  EXPECT_EQ(canvas.GetSelection().Count(), 0);
  EXPECT_FALSE(e[0]->IsSelected());
  EXPECT_EQ(modified, 1);
}

// --- Resets --------------------------------------------------------------------------------------------

TEST_F(CanvasTest, ResetDocumentEmptiesTheDrawingAndItsTables) {
  const auto e = AddCounted(3);
  canvas.SelectObject(e[0]);
  canvas.EraseSelection();  // the history owns e[0]
  canvas.GetOrCreateLayer("Walls");
  canvas.DrawingVars->SetCELTScale(4.0);
  canvas.LastImportStatsReport = "stats";
  canvas.TemplateDescription = "template";
  canvas.ResetDocument();
  EXPECT_EQ(destroyed, 3);
  EXPECT_EQ(canvas.Objects().Count(), 0);
  EXPECT_EQ(UndoCount(), 0);
  EXPECT_EQ(canvas.FindLayer("Walls"), nullptr);
  ASSERT_NE(canvas.DrawingVars->CurrentLayer, nullptr);
  EXPECT_EQ(canvas.DrawingVars->CurrentLayer->Name, "0");
  EXPECT_EQ(canvas.DrawingVars->CurrentLayer->Members.Count(), 0);
  EXPECT_EQ(canvas.DrawingVars->CELTScale, 1.0);
  EXPECT_EQ(canvas.LastImportStatsReport, "");
  EXPECT_EQ(canvas.TemplateDescription, "");
  EXPECT_EQ(canvas.GetLines().Count(), 0);
}

TEST_F(CanvasTest, ClearDocumentEndsAnOpenGroup) {
  const auto e = AddCounted(2);
  canvas.BeginUndoGroup("Open");
  canvas.RemoveObject(e[0]);  // held by the group
  canvas.ClearDocument();
  EXPECT_EQ(destroyed, 2);
  EXPECT_FALSE(canvas.UndoGroupOpen());
  canvas.EndUndoGroup();
  EXPECT_EQ(UndoCount(), 0);
}

TEST_F(CanvasTest, NewDrawingStartsOver) {
  AddCounted(2);
  canvas.CurrentTool = dtLine;
  canvas.GetOrCreateLayer("Doors");
  canvas.NewDrawing();
  EXPECT_EQ(destroyed, 2);
  EXPECT_EQ(canvas.CurrentTool, dtNone);
  EXPECT_EQ(canvas.FindLayer("Doors"), nullptr);
  auto* l = Add(NewLine(0, 0, 1, 0));
  EXPECT_EQ(l->Handle, "8000");
}

// --- Selection ------------------------------------------------------------------------------------------

TEST_F(CanvasTest, PickSelectFollowsPickaddShiftAndRemoveMode) {
  struct Pick {
    int entity;  // -1: a click on nothing
    bool shift;
  };
  struct Case {
    const char* name;
    int pickAdd;
    bool removeMode;
    std::vector<int> preselected;
    std::vector<Pick> picks;
    std::vector<int> expected;  // in selection order
  } cases[] = {
      {"PICKADD 2 adds", 2, false, {}, {{0, false}, {1, false}}, {0, 1}},
      {"PICKADD 2 shift toggles", 2, false, {}, {{0, false}, {1, false}, {0, true}}, {1}},
      {"PICKADD 2 empty click keeps", 2, false, {}, {{0, false}, {-1, false}}, {0}},
      {"PICKADD 1 adds", 1, false, {}, {{0, false}, {1, false}}, {0, 1}},
      {"PICKADD 0 replaces", 0, false, {}, {{0, false}, {1, false}}, {1}},
      {"PICKADD 0 shift adds", 0, false, {}, {{0, false}, {1, false}, {0, true}}, {1, 0}},
      {"PICKADD 0 empty click clears", 0, false, {}, {{0, false}, {-1, false}}, {}},
      {"PICKADD 5 acts as 0", 5, false, {}, {{0, false}, {1, false}}, {1}},
      {"remove mode removes", 2, true, {0, 1}, {{0, false}}, {1}},
      {"remove mode on unselected", 2, true, {1}, {{0, false}, {-1, false}}, {1}},
  };
  for (const auto& c : cases) {
    canvas.ResetDocument();
    const auto e = AddCounted(3);
    canvas.PickAdd = c.pickAdd;
    canvas.SelectRemoveMode = false;
    for (int i : c.preselected) canvas.SelectObject(e[static_cast<std::size_t>(i)]);
    canvas.SelectRemoveMode = c.removeMode;
    for (const auto& p : c.picks) canvas.PickSelect(p.entity < 0 ? nullptr : e[static_cast<std::size_t>(p.entity)], p.shift);
    std::vector<TDrawObject*> expected;
    for (int i : c.expected) expected.push_back(e[static_cast<std::size_t>(i)]);
    EXPECT_EQ(canvas.GetSelection().Items(), expected) << c.name;
    for (TDrawObject* s : e) EXPECT_EQ(s->IsSelected(), canvas.GetSelection().IndexOf(s) >= 0) << c.name;
  }
}

TEST_F(CanvasTest, SelectAllSkipsHiddenEntitiesAndUnusableLayers) {
  TLayer* off = canvas.GetOrCreateLayer("Off");
  off->SetOn(false);
  TLayer* frozen = canvas.GetOrCreateLayer("Frozen");
  frozen->SetFrozen(true);
  TLayer* locked = canvas.GetOrCreateLayer("Locked");
  locked->SetLocked(true);
  const auto e = AddCounted(6);
  e[0]->SetLayer(off);
  e[1]->SetLayer(frozen);
  e[2]->SetLayer(locked);
  e[3]->Hidden = true;
  e[4]->SetLayer(nullptr);  // no layer at all
  int events = 0;
  canvas.OnSelectionChanged = [&](TCADCanvas*, const TDrawObjectList& Objects) {
    ++events;
    EXPECT_EQ(&Objects, &canvas.GetSelection());
  };
  canvas.SelectAll();
  EXPECT_EQ(canvas.GetSelection().Items(), (std::vector<TDrawObject*>{e[4], e[5]}));
  EXPECT_EQ(events, 1);
}

TEST_F(CanvasTest, SelectObjectIgnoresEntitiesOutsideTheDrawing) {
  TCountedEntity outside(&destroyed);
  canvas.SelectObject(&outside);
  canvas.SelectObject(nullptr);
  EXPECT_EQ(canvas.GetSelection().Count(), 0);
  EXPECT_FALSE(outside.IsSelected());
  const auto e = AddCounted(1);
  canvas.SelectObject(e[0]);
  canvas.SelectObject(e[0]);
  EXPECT_EQ(canvas.GetSelection().Count(), 1);
  canvas.DeselectObject(e[0]);
  EXPECT_FALSE(e[0]->IsSelected());
  EXPECT_EQ(canvas.GetSelection().Count(), 0);
}

TEST(SelectionManager, KeepsFlagsAndListInStep) {
  TCountedEntity a(nullptr), b(nullptr);
  TSelectionManager s;
  b.SetSelected(true);  // flagged already: Add leaves it out of the list
  s.Add(&b);
  EXPECT_EQ(s.Count(), 0);
  s.Add(&a);
  s.Add(&a);
  s.Add(nullptr);
  EXPECT_EQ(s.Count(), 1);
  EXPECT_TRUE(s.IsSelected(&a));
  s.Remove(&b);  // not listed: only the flag is cleared
  EXPECT_FALSE(b.IsSelected());
  s.Add(&b);
  EXPECT_EQ(s.Items.Items(), (std::vector<TDrawObject*>{&a, &b}));
  s.Clear();
  EXPECT_EQ(s.Count(), 0);
  EXPECT_FALSE(a.IsSelected());
  EXPECT_FALSE(b.IsSelected());
  EXPECT_FALSE(s.IsSelected(nullptr));
}

TEST_F(CanvasTest, ClearSelectionResetsTheGripState) {
  const auto e = AddCounted(1);
  canvas.SelectObject(e[0]);
  canvas.GripObject = e[0];
  canvas.GripIndex = 1;
  canvas.GripDragging = true;
  canvas.ClearSelection();
  EXPECT_EQ(canvas.GripObject, nullptr);
  EXPECT_EQ(canvas.GripIndex, -1);
  EXPECT_FALSE(canvas.GripDragging);
  EXPECT_FALSE(e[0]->IsSelected());
}

// --- Queries -------------------------------------------------------------------------------------------

TEST_F(CanvasTest, ObjectsInRectFindsEntitiesWhoseBoundsMeetTheBox) {
  auto* a = Add(NewLine(0, 0, 1, 1));
  auto* b = Add(NewLine(10, 10, 11, 11));
  auto* c = Add(NewLine(1, 1, 2, 2));  // touches a's box at (1, 1)
  TDrawObjectList found(false);
  canvas.ObjectsInRect(TBoundingBox{-1, -1, -1e30, 1, 1, 1e30}, &found);
  std::vector<TDrawObject*> got = found.Items();
  std::sort(got.begin(), got.end());
  std::vector<TDrawObject*> want{a, c};
  std::sort(want.begin(), want.end());
  EXPECT_EQ(got, want);
  canvas.ObjectsNearPoint(TPoint3D{10.5, 10.5, 0}, &found, 0.1);
  EXPECT_EQ(found.Items(), std::vector<TDrawObject*>{b});
  canvas.ObjectsInRect(TBoundingBox{}, nullptr);
}

TEST_F(CanvasTest, ObjectsInRectInsideAnUpdateBlockNeverReportsAFreedEntity) {
  const auto e = AddCounted(3);
  TDrawObjectList found(false);
  canvas.ObjectsInRect(TBoundingBox{-10, -10, -10, 10, 10, 10}, &found);
  EXPECT_EQ(found.Count(), 3);
  canvas.BeginUpdate();
  canvas.RemoveObject(e[1]);  // freed; the index's invalidation waits for the block
  canvas.ObjectsInRect(TBoundingBox{-10, -10, -10, 10, 10, 10}, &found);
  canvas.EndUpdate();
  EXPECT_EQ(found.Count(), 2);
  EXPECT_EQ(found.IndexOf(e[1]), -1);
}

TEST_F(CanvasTest, DrawingExtentsFollowModified) {
  TBoundingBox box;
  EXPECT_FALSE(canvas.GetDrawingExtents(box));
  canvas.AddObject(NewLine(-2, 1, 4, 3));
  canvas.Modified();
  ASSERT_TRUE(canvas.GetDrawingExtents(box));
  EXPECT_EQ(box, (TBoundingBox{-2, 1, 0, 4, 3, 0}));
}

// --- Messages and drawing variables ---------------------------------------------------------------

TEST_F(CanvasTest, MessagesWithoutAHandlerGoToTheHostCanvas) {
  TCADCanvas layout;
  std::vector<std::pair<TCADCanvas*, std::string>> seen;
  canvas.OnMessage = [&](TCADCanvas* Sender, const std::string& Msg, TColor, bool) { seen.emplace_back(Sender, Msg); };
  layout.DoMessage("lost", 0, false);  // no handler, no host
  layout.SetHostCanvas(&canvas);
  EXPECT_EQ(layout.DrawingVars->Parent, canvas.DrawingVars.get());
  layout.DoMessage("Specify point:", clMsgPrompt, true);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].first, &canvas);
  EXPECT_EQ(seen[0].second, "Specify point:");
  layout.SetHostCanvas(&layout);  // never its own host
  EXPECT_EQ(layout.HostCanvas, nullptr);
  EXPECT_EQ(layout.DrawingVars->Parent, nullptr);
  layout.DoMessage("lost again", 0, false);
  EXPECT_EQ(seen.size(), 1u);
}

TEST_F(CanvasTest, DrawingVariableChangesRepaint) {
  const int repaints = host.Repaints;
  canvas.DrawingVars->SetLtScale(2.0);
  EXPECT_EQ(host.Repaints, repaints + 1);
  canvas.BeginUpdate();
  canvas.DrawingVars->SetLtScale(3.0);
  EXPECT_EQ(host.Repaints, repaints + 1);
  canvas.EndUpdate();
  EXPECT_EQ(host.Repaints, repaints + 2);
}

TEST_F(CanvasTest, DestroyingTheCanvasFreesEveryEntityOnceAndRequestsNoRepaint) {
  {
    TFakeHost h;
    int gone = 0;
    {
      TCADCanvas c(&h);
      for (int i = 0; i < 4; ++i) c.AddObject(std::make_unique<TCountedEntity>(&gone, TPoint3D{}, TPoint3D{1, 1, 0}));
      c.SelectObject(c.Objects()[0]);
      c.EraseSelection();  // one in the history
      c.BeginUndoGroup("open");
      c.RemoveObject(c.Objects()[0]);  // one in an open group
      h.Repaints = 0;
    }
    EXPECT_EQ(gone, 4);
    EXPECT_EQ(h.Repaints, 0);
  }
}

// --- Fields, retained geometry ----------------------------------------------------------

// Stands in for the native format: a "file" keeps the FIELDEVAL it was saved
// with, and loading one sets it again. The real format is tested with the
// native documents.
struct FakeDrawingFiles {
  std::map<std::string, std::int32_t> Files;
  FakeDrawingFiles() {
    velmo::NativeFileSaveHook = [this](TCADCanvas& C, const std::string& Name) {
      Files[Name] = C.DrawingVars->FieldEval;
    };
    velmo::NativeFileLoadHook = [this](TCADCanvas& C, const std::string& Name) {
      auto it = Files.find(Name);
      if (it == Files.end()) throw std::runtime_error("no such file");
      C.DrawingVars->FieldEval = it->second;
    };
  }
  ~FakeDrawingFiles() {
    velmo::NativeFileSaveHook = nullptr;
    velmo::NativeFileLoadHook = nullptr;
  }
};

TEST_F(CanvasTest, FieldsAreEvaluatedOnlyForTheEventsFieldEvalNames) {
  velmo::TRestoreValue keepHook(FieldUpdateHook);  // the hook is global
  EXPECT_FALSE(static_cast<bool>(FieldUpdateHook));  // empty until the field module installs itself
  canvas.DrawingVars->FieldEval = 2 | 16;  // saving and regeneration
  canvas.EvaluateFields(2);  // no hook: nothing to call
  std::vector<TCADCanvas*> calls;
  FieldUpdateHook = [&](TCADCanvas* C) {
    calls.push_back(C);
    return 7;
  };
  struct Case {
    std::int32_t event;
    bool evaluated;
  } cases[] = {{2, true}, {16 | 1, true}, {1 | 4 | 8, false}, {0, false}};
  for (const Case& c : cases) {
    calls.clear();
    canvas.EvaluateFields(c.event);
    EXPECT_EQ(calls, c.evaluated ? std::vector<TCADCanvas*>{&canvas} : std::vector<TCADCanvas*>{}) << c.event;
  }
}

TEST_F(CanvasTest, FieldsAreEvaluatedWhenSavedAndOpenedAsFieldEvalAsks) {
  velmo::TRestoreValue keepHook(FieldUpdateHook);  // the hook is global
  FakeDrawingFiles files;
  std::vector<TCADCanvas*> calls;
  FieldUpdateHook = [&](TCADCanvas* C) {
    calls.push_back(C);
    return 0;
  };
  canvas.AddObject(NewLine(0, 0, 1, 1));

  // FIELDEVAL 2: the save event only. The file keeps FIELDEVAL, so the
  // drawing read from it does not evaluate on opening either.
  canvas.DrawingVars->FieldEval = 2;
  canvas.SaveDrawingFile("save.vlxml");
  EXPECT_EQ(calls, std::vector<TCADCanvas*>{&canvas});
  calls.clear();
  TCADCanvas opened;
  opened.LoadDrawingFile("save.vlxml");
  EXPECT_TRUE(calls.empty());

  // FIELDEVAL 1: opening only.
  canvas.DrawingVars->FieldEval = 1;
  canvas.SaveDrawingFile("open.vlxml");
  EXPECT_TRUE(calls.empty());
  opened.LoadDrawingFile("open.vlxml");
  EXPECT_EQ(calls, std::vector<TCADCanvas*>{&opened});

  // A load that fails evaluates nothing.
  calls.clear();
  EXPECT_THROW(opened.LoadDrawingFile("missing.vlxml"), std::runtime_error);
  EXPECT_TRUE(calls.empty());
}

TEST_F(CanvasTest, WithoutARegisteredFormatSaveAndLoadRaiseAndTouchNothing) {
  velmo::TRestoreValue keepHook(FieldUpdateHook);  // the hook is global
  int evaluations = 0;
  FieldUpdateHook = [&](TCADCanvas*) {
    ++evaluations;
    return 0;
  };
  canvas.DrawingVars->FieldEval = 3;
  canvas.AddObject(NewLine(0, 0, 1, 1));
  try {
    canvas.SaveDrawingFile("a.vlz");
    FAIL() << "saving without a format must raise";
  } catch (const ENoDrawingFormat& e) {
    EXPECT_STREQ(e.what(), "No drawing file format is registered");
  }
  EXPECT_THROW(canvas.LoadDrawingFile("a.vlz"), ENoDrawingFormat);
  EXPECT_EQ(evaluations, 0);
  EXPECT_EQ(canvas.EntityList.Count(), 1);
}

TEST_F(CanvasTest, FieldsOfAPaperCanvasAreEvaluatedThroughItsHostCanvas) {
  velmo::TRestoreValue keepHook(FieldUpdateHook);  // the hook is global
  TCADCanvas paper;
  paper.SetHostCanvas(&canvas);
  TCADCanvas* seen = nullptr;
  FieldUpdateHook = [&](TCADCanvas* C) {
    seen = C;
    return 0;
  };
  // The host's FIELDEVAL decides, not the paper canvas's own.
  struct Case {
    TCADCanvas* caller;
    std::int32_t hostBits, paperBits, event;
    TCADCanvas* expected;
  } cases[] = {
      {&paper, 16, 0, 16, &canvas},     {&paper, 0, 16, 16, nullptr}, {&canvas, 2 | 16, 0, 16, &canvas},
      {&canvas, 2 | 16, 31, 1, nullptr}, {&paper, 31, 31, 0, nullptr},
  };
  for (const auto& c : cases) {
    canvas.DrawingVars->FieldEval = c.hostBits;
    paper.DrawingVars->FieldEval = c.paperBits;
    seen = nullptr;
    c.caller->EvaluateFields(c.event);
    EXPECT_EQ(seen, c.expected) << c.hostBits << " " << c.paperBits << " " << c.event;
  }
}

TEST_F(CanvasTest, ResetsAndLoadingReleaseTheRetainedGeometry) {
  int released = 0;
  canvas.RetainedReleaseHook = [&](TCADCanvas& C) {
    EXPECT_EQ(&C, &canvas);
    ++released;
  };
  const std::function<void()> operations[] = {
      [&] { canvas.ClearDocument(); },
      [&] { canvas.ResetDocument(); },
      [&] { canvas.NewDrawing(); },
      [&] {
        canvas.BeginLoading();
        canvas.EndLoading();
      },
  };
  for (std::size_t i = 0; i < std::size(operations); ++i) {
    released = 0;
    canvas.RetainedRebuild = false;
    canvas.BatchDisabled = true;  // switched off over the GPU budget
    operations[i]();
    EXPECT_EQ(released, 1) << i;
    EXPECT_TRUE(canvas.RetainedRebuild) << i;
    EXPECT_FALSE(canvas.BatchDisabled) << i;
  }
}

TEST_F(CanvasTest, LoadingFiveThousandEntitiesSwitchesRetainedGeometryOn) {
  for (const int count : {4999, 5000}) {
    canvas.ResetDocument();
    canvas.RetainedGeometry = false;
    canvas.AddObject(NewLine(0, 0, 1, 1));  // an undo step from before the load
    ASSERT_EQ(UndoCount(), 1);
    canvas.BeginLoading();
    for (int i = 1; i < count; ++i) canvas.AddObject(NewLine(i, 0, i + 1, 1));
    canvas.RetainedRebuild = false;
    canvas.EndLoading();
    EXPECT_EQ(canvas.Objects().Count(), count);
    EXPECT_EQ(canvas.RetainedGeometry, count == 5000) << count;
    EXPECT_TRUE(canvas.RetainedRebuild) << count;
    EXPECT_EQ(UndoCount(), 0) << count;
  }
  // Retained geometry that is on stays on, however small the drawing.
  canvas.ResetDocument();
  canvas.BeginLoading();
  canvas.EndLoading();
  EXPECT_TRUE(canvas.RetainedGeometry);
}

}  // namespace
