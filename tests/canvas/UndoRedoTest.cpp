// The undo records and the undo manager, without a canvas: records act on a
// plain entity list.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "CanvasTestSupport.h"
#include "canvas/UndoRedo.h"
#include "core/ProcessSettings.h"

namespace {

using velmo::test::SnapshotBytes;
using velmo::test::TCountedEntity;

// A record that logs its calls ("E<id>", "U<id>") and its destruction.
class TLogCommand : public TCommand {
 public:
  TLogCommand(std::vector<std::string>* ALog, int AId) : Log(ALog), Id(AId) {}
  ~TLogCommand() override { Log->push_back("F" + std::to_string(Id)); }
  std::vector<std::string>* Log;
  int Id;
  void Execute() override { Log->push_back("E" + std::to_string(Id)); }
  void Undo() override { Log->push_back("U" + std::to_string(Id)); }
  void Description(std::string& Text) const override { Text = "Log " + std::to_string(Id); }
};

std::unique_ptr<TLogCommand> Log(std::vector<std::string>& L, int Id) { return std::make_unique<TLogCommand>(&L, Id); }

TEST(UndoManager, StampCountsEveryRunAndFiling) {
  // Execute, Undo and Redo add 1 before and 1 after running the record;
  // AddExecuted adds 1; calls that do nothing leave the stamp alone.
  std::vector<std::string> log;
  TUndoManager m;
  struct Step {
    const char* name;
    std::function<void()> run;
    std::int64_t delta;
  } steps[] = {
      {"Execute", [&] { m.Execute(Log(log, 1)); }, 2},
      {"AddExecuted", [&] { m.AddExecuted(Log(log, 2)); }, 1},
      {"Undo", [&] { m.Undo(); }, 2},
      {"Redo", [&] { m.Redo(); }, 2},
      {"Redo with nothing to redo", [&] { m.Redo(); }, 0},
      {"Execute nullptr", [&] { m.Execute(nullptr); }, 0},
      {"AddExecuted nullptr", [&] { m.AddExecuted(nullptr); }, 0},
  };
  for (const auto& s : steps) {
    const std::int64_t before = velmo::ProcessSettings().Generations.UndoHistoryStamp;
    s.run();
    EXPECT_EQ(velmo::ProcessSettings().Generations.UndoHistoryStamp - before, s.delta) << s.name;
  }
  m.Clear();
  const std::int64_t before = velmo::ProcessSettings().Generations.UndoHistoryStamp;
  m.Undo();
  EXPECT_EQ(velmo::ProcessSettings().Generations.UndoHistoryStamp, before) << "Undo with nothing to undo";
}

TEST(UndoManager, ExecuteUndoRedoMoveRecordsBetweenTheLists) {
  std::vector<std::string> log;
  TUndoManager m;
  m.Execute(Log(log, 1));
  m.AddExecuted(Log(log, 2));  // not executed
  EXPECT_EQ(log, (std::vector<std::string>{"E1"}));
  EXPECT_EQ(m.UndoCount(), 2);
  EXPECT_EQ(m.UndoDescription(), "Log 2");
  m.Undo();
  EXPECT_EQ(m.UndoCount(), 1);
  EXPECT_EQ(m.RedoCount(), 1);
  EXPECT_EQ(m.RedoDescription(), "Log 2");
  m.Redo();
  EXPECT_EQ(log, (std::vector<std::string>{"E1", "U2", "E2"}));
  EXPECT_EQ(m.UndoCount(), 2);
  EXPECT_EQ(m.RedoCount(), 0);
}

TEST(UndoManager, EmptyManagerDescribesNothing) {
  TUndoManager m;
  EXPECT_EQ(m.UndoDescription(), "");
  EXPECT_EQ(m.RedoDescription(), "");
  EXPECT_FALSE(m.CanUndo());
  EXPECT_FALSE(m.CanRedo());
  EXPECT_EQ(m.PopLast(), nullptr);
}

TEST(UndoManager, KeepsTheNewestHundredRecords) {
  std::vector<std::string> log;
  TUndoManager m;
  for (int i = 1; i <= 101; ++i) m.Execute(Log(log, i));
  EXPECT_EQ(m.UndoCount(), 100);
  EXPECT_EQ(m.GetUndo(0)->GetDescription(), "Log 2");
  EXPECT_EQ(m.GetUndo(99)->GetDescription(), "Log 101");
  EXPECT_EQ(log.back(), "F1");  // the oldest was freed when the 101st arrived
}

TEST(UndoManager, TrimmedDeleteRecordFreesItsEntity) {
  int destroyed = 0;
  TDrawObjectList list(true);
  auto* e = new TCountedEntity(&destroyed);
  list.Add(e);
  std::vector<std::string> log;  // outlives the manager, whose records log into it
  TUndoManager m;
  m.Execute(std::make_unique<TDeleteObjectCommand>(e, &list, nullptr, nullptr));
  EXPECT_EQ(list.Count(), 0);
  for (int i = 0; i < 99; ++i) m.Execute(Log(log, i));
  EXPECT_EQ(destroyed, 0);  // 100 records: the deletion is still undoable
  m.Execute(Log(log, 99));
  EXPECT_EQ(destroyed, 1);
  EXPECT_EQ(m.UndoCount(), 100);
}

TEST(UndoManager, NewRecordAfterUndoFreesTheUndoneAddition) {
  int destroyed = 0;
  TDrawObjectList list(true);
  auto* e = new TCountedEntity(&destroyed);
  std::vector<std::string> log;
  TUndoManager m;
  m.Execute(std::make_unique<TAddObjectCommand>(e, &list, nullptr, nullptr));
  EXPECT_EQ(list.Count(), 1);
  m.Undo();
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(destroyed, 0);  // the redo list owns it now
  m.Execute(Log(log, 1));
  EXPECT_EQ(m.RedoCount(), 0);
  EXPECT_EQ(destroyed, 1);
}

TEST(UndoManager, RedoDoesNotTrim) {
  std::vector<std::string> log;
  TUndoManager m;
  for (int i = 0; i < 100; ++i) m.Execute(Log(log, i));
  m.Undo();
  m.Redo();
  EXPECT_EQ(m.UndoCount(), 100);
  m.Limit = 99;  // a lower limit only applies when the next record is filed
  m.Undo();
  m.Redo();
  EXPECT_EQ(m.UndoCount(), 100);
}

TEST(UndoManager, ExtractTakesThatRecordOnly) {
  std::vector<std::string> log;
  TUndoManager m;
  m.Execute(Log(log, 1));
  auto mine = Log(log, 2);
  TCommand* raw = mine.get();
  m.AddExecuted(std::move(mine));
  m.Execute(Log(log, 3));
  auto taken = m.Extract(raw);
  ASSERT_EQ(taken.get(), raw);
  EXPECT_EQ(m.UndoCount(), 2);
  EXPECT_EQ(m.UndoDescription(), "Log 3");
  EXPECT_EQ(m.Extract(raw), nullptr);
  EXPECT_EQ(m.PopLast()->GetDescription(), "Log 3");
}

TEST(CompositeCommand, UndoesLastToFirstAndRedoesFirstToLast) {
  std::vector<std::string> log;
  auto c = std::make_unique<TCompositeCommand>("Group");
  c->Add(Log(log, 1));
  c->Add(Log(log, 2));
  c->Insert(0, Log(log, 0));
  c->Add(nullptr);
  c->Insert(1, nullptr);
  EXPECT_EQ(c->Count(), 3);
  TUndoManager m;
  m.AddExecuted(std::move(c));
  EXPECT_EQ(m.UndoDescription(), "Group");
  m.Undo();
  m.Redo();
  EXPECT_EQ(log, (std::vector<std::string>{"U2", "U1", "U0", "E0", "E1", "E2"}));
}

TEST(DeleteObjectCommand, UndoPutsTheEntityBackAtItsIndex) {
  int destroyed = 0;
  TDrawObjectList list(true);
  auto* a = new TCountedEntity(&destroyed);
  auto* b = new TCountedEntity(&destroyed);
  auto* c = new TCountedEntity(&destroyed);
  list.Add(a);
  list.Add(b);
  list.Add(c);
  std::vector<std::string> calls;
  TDeleteObjectCommand del(
      b, &list, [&](TDrawObject*) { calls.push_back("attach"); }, [&](TDrawObject*) { calls.push_back("detach"); });
  del.Execute();
  EXPECT_EQ(del.Index, 1);
  EXPECT_EQ(del.Owned.get(), b);
  EXPECT_EQ(list.Items(), (std::vector<TDrawObject*>{a, c}));
  del.Undo();
  EXPECT_FALSE(del.OwnsEntity());
  EXPECT_EQ(list.Items(), (std::vector<TDrawObject*>{a, b, c}));
  EXPECT_EQ(calls, (std::vector<std::string>{"detach", "attach"}));
  EXPECT_EQ(destroyed, 0);
}

TEST(DeleteObjectCommand, UndoAfterTheListShrankAppends) {
  int destroyed = 0;
  TDrawObjectList list(true);
  auto* a = new TCountedEntity(&destroyed);
  auto* b = new TCountedEntity(&destroyed);
  auto* c = new TCountedEntity(&destroyed);
  list.Add(a);
  list.Add(b);
  list.Add(c);
  TDeleteObjectCommand del(c, &list, nullptr, nullptr);
  del.Execute();  // Index 2
  list.Delete(0);  // a freed: the list is [b], shorter than the index
  del.Undo();
  EXPECT_EQ(list.Items(), (std::vector<TDrawObject*>{b, c}));
  EXPECT_EQ(destroyed, 1);
}

TEST(DeleteObjectCommand, NothingToDeleteLeavesNothingToRestore) {
  int destroyed = 0;
  TDrawObjectList list(true);
  TCountedEntity outside(&destroyed);
  TDeleteObjectCommand del(&outside, &list, nullptr, nullptr);
  del.Execute();
  EXPECT_EQ(del.Index, -1);
  EXPECT_FALSE(del.OwnsEntity());
  del.Undo();  // appending an entity that never left would give it two owners
  EXPECT_EQ(list.Count(), 0);
}

TEST(AddObjectCommand, ExecuteOfAnEntityAlreadyListedOnlyAttaches) {
  int destroyed = 0;
  TDrawObjectList list(true);
  auto* e = new TCountedEntity(&destroyed);
  list.Add(e);
  int attached = 0;
  TAddObjectCommand add(e, &list, [&](TDrawObject*) { ++attached; }, nullptr);
  add.Execute();
  EXPECT_EQ(list.Count(), 1);
  EXPECT_EQ(attached, 1);
  EXPECT_FALSE(add.OwnsEntity());
}

TEST(UndoRecords, Descriptions) {
  int destroyed = 0;
  TCountedEntity e(&destroyed);
  TCountedEntity f(&destroyed);
  const std::vector<TDrawObject*> two{&e, &f};
  struct Case {
    std::unique_ptr<TCommand> record;
    const char* text;
  };
  Case cases[] = {
      {std::make_unique<TAddObjectCommand>(&e, nullptr, nullptr, nullptr), "Add Counted"},
      {std::make_unique<TAddObjectCommand>(nullptr, nullptr, nullptr, nullptr), "Add Object"},
      {std::make_unique<TDeleteObjectCommand>(&e, nullptr, nullptr, nullptr), "Delete Counted"},
      {std::make_unique<TDeleteObjectCommand>(nullptr, nullptr, nullptr, nullptr), "Delete Object"},
      {std::make_unique<TEntityStateCommand>(&e), "Modify Counted"},
      {std::make_unique<TEntityStateCommand>(nullptr), "Modify Entity"},
      {std::make_unique<TMoveCommand>(two, TPoint3D{1, 0, 0}), "Move 2 object(s)"},
      {std::make_unique<TRotateCommand>(two, TPoint3D{}, 1.0), "Rotate 2 object(s)"},
      {std::make_unique<TScaleCommand>(std::vector<TDrawObject*>{&e}, TPoint3D{}, 2.0), "Scale 1 object(s)"},
      {std::make_unique<TSetPositionsCommand>(two), "Move 2 object(s)"},
      {std::make_unique<TGripMoveCommand>(&e, 0, TPoint3D{}, TPoint3D{}), "Move Grip"},
      {std::make_unique<TCompositeCommand>("Trim"), "Trim"},
      {std::make_unique<TUcsChangeCommand>(nullptr, nullptr, nullptr), "UCS"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.record->GetDescription(), c.text);
}

TEST(TransformRecords, ScaleByZeroChangesNothing) {
  TCountedEntity e(nullptr, TPoint3D{3, 1, 0}, TPoint3D{5, 5, 0});
  const TPoint3DArray before = e.Points;
  TScaleCommand zero({&e}, TPoint3D{1, 1, 0}, 0.0);
  zero.Execute();
  EXPECT_EQ(e.Points, before);
  zero.Undo();
  EXPECT_EQ(e.Points, before);
  // Factor 2 about (1, 1): (3, 1) -> (5, 1), (5, 5) -> (9, 9); undo scales by
  // 1/2, exact in binary, back to the start.
  TScaleCommand twice({&e}, TPoint3D{1, 1, 0}, 2.0);
  twice.Execute();
  EXPECT_EQ(e.Points, (TPoint3DArray{{5, 1, 0}, {9, 9, 0}}));
  twice.Undo();
  EXPECT_EQ(e.Points, before);
}

TEST(TransformRecords, MoveAndUndoNegateTheDelta) {
  TCountedEntity e(nullptr, TPoint3D{0, 0, 0}, TPoint3D{1, 2, 3});
  TMoveCommand mv({&e}, TPoint3D{10, -4, 0.5});
  mv.Execute();
  EXPECT_EQ(e.Points, (TPoint3DArray{{10, -4, 0.5}, {11, -2, 3.5}}));
  mv.Undo();
  EXPECT_EQ(e.Points, (TPoint3DArray{{0, 0, 0}, {1, 2, 3}}));
}

// Every kind of record, filed in a manager after its change: undone, the
// entity is as before the change (its snapshot byte for byte, its place in
// the list); redone, as after it; twice over. Whoever holds the entity at the
// end frees it exactly once.
TEST(UndoManager, UndoAndRedoOfEveryRecordKindRestoreTheEntity) {
  using TChange = std::function<void(TCountedEntity& E, TDrawObjectList& List, TUndoManager& M)>;
  struct Case {
    const char* name;
    bool listed;       // the entity is in the list before the change
    double tolerance;  // 0: snapshots compared exactly; else the vertices within it
    TChange change;
  } cases[] = {
      {"move", true, 0.0,
       [](TCountedEntity& E, TDrawObjectList&, TUndoManager& M) {
         M.Execute(std::make_unique<TMoveCommand>(std::vector<TDrawObject*>{&E}, TPoint3D{10, -4, 0.5}));
       }},
      {"rotate", true, 1e-12,
       [](TCountedEntity& E, TDrawObjectList&, TUndoManager& M) {
         M.Execute(std::make_unique<TRotateCommand>(std::vector<TDrawObject*>{&E}, TPoint3D{1, 1, 0}, 0.7));
       }},
      {"scale", true, 0.0,
       [](TCountedEntity& E, TDrawObjectList&, TUndoManager& M) {
         M.Execute(std::make_unique<TScaleCommand>(std::vector<TDrawObject*>{&E}, TPoint3D{1, 1, 0}, 2.0));
       }},
      {"grip", true, 0.0,
       [](TCountedEntity& E, TDrawObjectList&, TUndoManager& M) {
         M.Execute(std::make_unique<TGripMoveCommand>(&E, 1, E.GetPoint(1), TPoint3D{7, 7, 0}));
       }},
      {"positions", true, 0.0,
       [](TCountedEntity& E, TDrawObjectList&, TUndoManager& M) {
         auto rec = std::make_unique<TSetPositionsCommand>(std::vector<TDrawObject*>{&E});
         rec->CaptureOld();
         E.SetPoint(0, TPoint3D{-1, -1, 0});
         rec->CaptureNew();
         M.AddExecuted(std::move(rec));
       }},
      {"snapshot", true, 0.0,
       [](TCountedEntity& E, TDrawObjectList&, TUndoManager& M) {
         auto rec = BeginEntityChange(&E);
         E.SetPoint(1, TPoint3D{0, 9, 0});
         E.Color = 0x00FF00;
         E.EditExtra().Name = "changed";
         CommitEntityChange(&M, std::move(rec));
       }},
      // Move, then scale about the origin: undone in the other order, the
      // entity would end elsewhere.
      {"group", true, 0.0,
       [](TCountedEntity& E, TDrawObjectList&, TUndoManager& M) {
         auto group = std::make_unique<TCompositeCommand>("Group");
         group->Add(std::make_unique<TMoveCommand>(std::vector<TDrawObject*>{&E}, TPoint3D{1, 0, 0}));
         group->Add(std::make_unique<TScaleCommand>(std::vector<TDrawObject*>{&E}, TPoint3D{}, 2.0));
         M.Execute(std::move(group));
       }},
      {"add", false, 0.0,
       [](TCountedEntity& E, TDrawObjectList& List, TUndoManager& M) {
         M.Execute(std::make_unique<TAddObjectCommand>(&E, &List, nullptr, nullptr));
       }},
      {"delete", true, 0.0,
       [](TCountedEntity& E, TDrawObjectList& List, TUndoManager& M) {
         M.Execute(std::make_unique<TDeleteObjectCommand>(&E, &List, nullptr, nullptr));
       }},
  };
  struct TState {
    std::vector<std::uint8_t> bytes;
    TPoint3DArray points;
    int index;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int destroyed = 0;
    {
      TDrawObjectList list(true);
      TUndoManager m;  // freed before the list: an undone addition frees the entity
      auto* e = new TCountedEntity(&destroyed, TPoint3D{1, 2, 0}, TPoint3D{3, 5, 0});
      if (c.listed) list.Add(e);
      const auto state = [&] { return TState{SnapshotBytes(*e), e->Points, list.IndexOf(e)}; };
      const auto expectState = [&](const TState& Want, const char* When) {
        const TState now = state();
        EXPECT_EQ(now.index, Want.index) << When;
        if (c.tolerance == 0.0) {
          EXPECT_EQ(now.bytes, Want.bytes) << When;
          return;
        }
        ASSERT_EQ(now.points.size(), Want.points.size()) << When;
        for (std::size_t i = 0; i < now.points.size(); ++i) {
          EXPECT_NEAR(now.points[i].X, Want.points[i].X, c.tolerance) << When << " vertex " << i;
          EXPECT_NEAR(now.points[i].Y, Want.points[i].Y, c.tolerance) << When << " vertex " << i;
          EXPECT_NEAR(now.points[i].Z, Want.points[i].Z, c.tolerance) << When << " vertex " << i;
        }
      };

      const TState before = state();
      c.change(*e, list, m);
      const TState after = state();
      ASSERT_TRUE(after.bytes != before.bytes || after.index != before.index);
      ASSERT_EQ(m.UndoCount(), 1);
      for (int round = 0; round < 2; ++round) {
        m.Undo();
        EXPECT_EQ(m.RedoCount(), 1);
        expectState(before, "undone");
        m.Redo();
        EXPECT_EQ(m.UndoCount(), 1);
        expectState(after, "redone");
      }
      m.Undo();
      EXPECT_EQ(destroyed, 0);
    }
    EXPECT_EQ(destroyed, 1);
  }
}

TEST(SetPositionsCommand, ChangedComparesExactlyAndApplyRestoresVertices) {
  TCountedEntity e(nullptr, TPoint3D{0, 0, 0}, TPoint3D{4, 0, 0});
  TSetPositionsCommand rec({&e});
  ASSERT_EQ(rec.OldPositions.size(), 1u);
  EXPECT_TRUE(rec.OldPositions[0].empty());
  rec.CaptureOld();
  rec.CaptureNew();
  EXPECT_FALSE(rec.Changed());

  e.SetPoint(1, TPoint3D{4, 3, 0});
  rec.CaptureNew();
  EXPECT_TRUE(rec.Changed());
  rec.Undo();
  EXPECT_EQ(e.Points, (TPoint3DArray{{0, 0, 0}, {4, 0, 0}}));
  rec.Execute();
  EXPECT_EQ(e.Points, (TPoint3DArray{{0, 0, 0}, {4, 3, 0}}));

  // A NaN never equals itself: the captures count as changed.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  e.SetPoint(0, TPoint3D{nan, 0, 0});
  rec.CaptureOld();
  rec.CaptureNew();
  EXPECT_TRUE(rec.Changed());
}

TEST(EntityStateCommand, CancelRestoresTheEntityByteForByte) {
  TCountedEntity e(nullptr, TPoint3D{1, 2, 3}, TPoint3D{4, 5, 6});
  e.Color = 0x0000FF;
  const auto before = SnapshotBytes(e);
  auto rec = BeginEntityChange(&e);
  e.SetPoint(0, TPoint3D{7, 7, 7});
  e.Color = 0x00FF00;
  e.EditExtra().Name = "changed";
  ASSERT_NE(SnapshotBytes(e), before);
  CancelEntityChange(std::move(rec));
  EXPECT_EQ(SnapshotBytes(e), before);
  CancelEntityChange(nullptr);
}

TEST(EntityStateCommand, CommitFilesTheRecordWithBothStates) {
  TCountedEntity e(nullptr, TPoint3D{0, 0, 0}, TPoint3D{1, 0, 0});
  const auto before = SnapshotBytes(e);
  TUndoManager m;
  auto rec = BeginEntityChange(&e);
  e.SetPoint(1, TPoint3D{2, 0, 0});
  const auto after = SnapshotBytes(e);
  CommitEntityChange(&m, std::move(rec));
  ASSERT_EQ(m.UndoCount(), 1);
  EXPECT_EQ(m.UndoDescription(), "Modify Counted");
  m.Undo();
  EXPECT_EQ(SnapshotBytes(e), before);
  m.Redo();
  EXPECT_EQ(SnapshotBytes(e), after);
  // Without a manager the record is only freed.
  CommitEntityChange(nullptr, BeginEntityChange(&e));
  CommitEntityChange(&m, nullptr);
  EXPECT_EQ(m.UndoCount(), 1);
}

TEST(ForgetObject, DropsTheRecordsOfTheEntity) {
  int destroyed = 0;
  TDrawObjectList list(true);
  auto* e = new TCountedEntity(&destroyed);
  auto* other = new TCountedEntity(&destroyed);
  list.Add(other);
  std::vector<std::string> log;
  TUndoManager m;
  m.Execute(std::make_unique<TAddObjectCommand>(e, &list, nullptr, nullptr));        // 0
  m.AddExecuted(std::make_unique<TEntityStateCommand>(e));                           // 1
  auto onlyE = std::make_unique<TCompositeCommand>("only e");                        // 2: goes
  onlyE->Add(std::make_unique<TEntityStateCommand>(e));
  m.AddExecuted(std::move(onlyE));
  auto mixed = std::make_unique<TCompositeCommand>("mixed");                         // 3: stays
  mixed->Add(std::make_unique<TEntityStateCommand>(e));
  mixed->Add(std::make_unique<TEntityStateCommand>(other));
  m.AddExecuted(std::move(mixed));
  m.AddExecuted(std::make_unique<TCompositeCommand>("empty"));                        // 4: stays
  m.AddExecuted(Log(log, 1));                                                          // 5: stays
  m.AddExecuted(std::make_unique<TEntityStateCommand>(other));                       // 6: stays

  m.ForgetObject(e);
  ASSERT_EQ(m.UndoCount(), 4);
  EXPECT_EQ(m.GetUndo(0)->GetDescription(), "mixed");
  EXPECT_EQ(static_cast<TCompositeCommand*>(m.GetUndo(0))->Count(), 1);
  EXPECT_EQ(m.GetUndo(1)->GetDescription(), "empty");
  EXPECT_EQ(m.GetUndo(2)->GetDescription(), "Log 1");
  EXPECT_EQ(m.GetUndo(3)->GetDescription(), "Modify Counted");
  EXPECT_EQ(destroyed, 0);  // the add record gave up nothing it owned
  m.ForgetObject(nullptr);
  EXPECT_EQ(m.UndoCount(), 4);
}

TEST(ForgetObject, AnUndoneAdditionGivesUpItsEntity) {
  int destroyed = 0;
  TDrawObjectList list(true);
  auto* e = new TCountedEntity(&destroyed);
  TUndoManager m;
  m.Execute(std::make_unique<TAddObjectCommand>(e, &list, nullptr, nullptr));
  m.Undo();  // the record in the redo list owns e
  m.ForgetObject(e);
  EXPECT_EQ(m.RedoCount(), 0);
  EXPECT_EQ(destroyed, 0);
  delete e;
  EXPECT_EQ(destroyed, 1);
}

TEST(ForgetObject, TransformRecordsLoseTheEntityAndGoWhenEmpty) {
  int destroyed = 0;
  TCountedEntity a(&destroyed), b(&destroyed);
  TUndoManager m;
  m.AddExecuted(std::make_unique<TMoveCommand>(std::vector<TDrawObject*>{&a, &b}, TPoint3D{1, 0, 0}));
  auto pos = std::make_unique<TSetPositionsCommand>(std::vector<TDrawObject*>{&a, &b});
  pos->CaptureOld();
  m.AddExecuted(std::move(pos));
  m.AddExecuted(std::make_unique<TGripMoveCommand>(&a, 0, TPoint3D{}, TPoint3D{}));
  m.ForgetObject(&a);
  ASSERT_EQ(m.UndoCount(), 2);
  EXPECT_EQ(m.GetUndo(0)->GetDescription(), "Move 1 object(s)");
  auto* p = static_cast<TSetPositionsCommand*>(m.GetUndo(1));
  EXPECT_EQ(p->Entities, (std::vector<TDrawObject*>{&b}));
  EXPECT_EQ(p->OldPositions.size(), 1u);
  m.ForgetObject(&b);
  EXPECT_EQ(m.UndoCount(), 0);
}

// The UCS state is opaque here; the test hands integers through it.
std::shared_ptr<const TUcsState> UcsOf(int V) {
  auto holder = std::make_shared<int>(V);
  return std::shared_ptr<const TUcsState>(holder, reinterpret_cast<const TUcsState*>(holder.get()));
}

TEST(UcsChangeCommand, AppliesTheNewStateOnExecuteAndTheOldOnUndo) {
  std::vector<int> applied;
  TUcsChangeCommand rec(UcsOf(1), UcsOf(2),
                        [&](const TUcsState& S) { applied.push_back(*reinterpret_cast<const int*>(&S)); });
  rec.Execute();
  rec.Undo();
  EXPECT_EQ(applied, (std::vector<int>{2, 1}));
  TUcsChangeCommand noApply(UcsOf(1), UcsOf(2), nullptr);
  noApply.Execute();
  noApply.Undo();
}

}  // namespace

// --- Runs of add and delete records in one composite ---------------------------------------
//
// A composite of many add or delete records on one list runs them in bulk;
// the result must be the one the records give one by one: the same list
// order after each step, the same Index in each delete record, the same
// attach and detach calls, and the entities owned by the same side.

namespace bulk {

struct TListPair {
  int destroyed = 0;
  TDrawObjectList bulk{true};
  TDrawObjectList single{true};
  std::vector<TDrawObject*> bulkItems, singleItems;
  explicit TListPair(int N) {
    for (int i = 0; i < N; ++i) {
      bulkItems.push_back(new TCountedEntity(&destroyed));
      singleItems.push_back(new TCountedEntity(&destroyed));
      bulk.Add(bulkItems.back());
      single.Add(singleItems.back());
    }
  }
  // The list as positions of the entities made first (or -1 for others).
  static std::vector<int> Order(const TDrawObjectList& L, const std::vector<TDrawObject*>& Items) {
    std::vector<int> out;
    for (TDrawObject* e : L.Items()) {
      const auto it = std::find(Items.begin(), Items.end(), e);
      out.push_back(it == Items.end() ? -1 : static_cast<int>(it - Items.begin()));
    }
    return out;
  }
};

}  // namespace bulk

TEST(CompositeRuns, DeletesInBulkMatchDeletesOneByOne) {
  // Which entities of a list of 12 are deleted, in the order of the records.
  const std::vector<std::vector<int>> cases = {
      {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11},  // all, in list order
      {11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0},  // all, backwards
      {0, 3, 6, 9},                            // every third
      {7, 2, 11, 0, 5},                        // scattered
      {4, 4, 9},                               // one named twice
  };
  for (const std::vector<int>& which : cases) {
    bulk::TListPair p(12);
    std::vector<std::string> bulkLog, singleLog;
    auto group = std::make_unique<TCompositeCommand>("Delete");
    std::vector<TDeleteObjectCommand*> bulkRecords;
    std::vector<std::unique_ptr<TDeleteObjectCommand>> singles;
    for (int i : which) {
      TDrawObject* b = p.bulkItems[static_cast<std::size_t>(i)];
      TDrawObject* s = p.singleItems[static_cast<std::size_t>(i)];
      auto rb = std::make_unique<TDeleteObjectCommand>(
          b, &p.bulk, [&bulkLog](TDrawObject*) { bulkLog.push_back("A"); },
          [&bulkLog](TDrawObject*) { bulkLog.push_back("D"); });
      bulkRecords.push_back(rb.get());
      group->Add(std::move(rb));
      singles.push_back(std::make_unique<TDeleteObjectCommand>(
          s, &p.single, [&singleLog](TDrawObject*) { singleLog.push_back("A"); },
          [&singleLog](TDrawObject*) { singleLog.push_back("D"); }));
    }
    const std::vector<int> original = bulk::TListPair::Order(p.bulk, p.bulkItems);
    group->Execute();
    for (auto& r : singles) r->Execute();
    EXPECT_EQ(bulk::TListPair::Order(p.bulk, p.bulkItems), bulk::TListPair::Order(p.single, p.singleItems));
    for (std::size_t k = 0; k < singles.size(); ++k) {
      EXPECT_EQ(bulkRecords[k]->Index, singles[k]->Index) << "record " << k;
      EXPECT_EQ(bulkRecords[k]->OwnsEntity(), singles[k]->OwnsEntity()) << "record " << k;
    }
    EXPECT_EQ(bulkLog, singleLog);

    // Undo puts every entity back where it stood.
    group->Undo();
    for (std::size_t k = singles.size(); k-- > 0;) singles[k]->Undo();
    EXPECT_EQ(bulk::TListPair::Order(p.bulk, p.bulkItems), original);
    EXPECT_EQ(bulk::TListPair::Order(p.single, p.singleItems), original);
    for (TDrawObject* e : p.bulk.Items()) EXPECT_EQ(e->ScratchMark, 0);
    for (const TDeleteObjectCommand* r : bulkRecords) EXPECT_FALSE(r->OwnsEntity());

    // Redo takes the same ones out again.
    group->Execute();
    for (auto& r : singles) r->Execute();
    EXPECT_EQ(bulk::TListPair::Order(p.bulk, p.bulkItems), bulk::TListPair::Order(p.single, p.singleItems));
  }
}

TEST(CompositeRuns, AddsInBulkAppendInOrderAndGoOutOnUndo) {
  int destroyed = 0;
  TDrawObjectList list(true);
  TDrawObject* keep = new TCountedEntity(&destroyed);
  list.Add(keep);
  std::vector<TDrawObject*> added;
  auto group = std::make_unique<TCompositeCommand>("Oops");
  std::vector<std::string> log;
  for (int i = 0; i < 5; ++i) {
    added.push_back(new TCountedEntity(&destroyed));
    list.Add(added.back());
    const std::string name = std::to_string(i);
    group->Add(std::make_unique<TAddObjectCommand>(
        added.back(), &list, [&log, name](TDrawObject*) { log.push_back("A" + name); },
        [&log, name](TDrawObject*) { log.push_back("D" + name); }));
  }
  group->Undo();
  EXPECT_EQ(log, (std::vector<std::string>{"D4", "D3", "D2", "D1", "D0"}));
  ASSERT_EQ(list.Count(), 1);
  EXPECT_EQ(list[0], keep);
  log.clear();
  group->Execute();
  EXPECT_EQ(log, (std::vector<std::string>{"A0", "A1", "A2", "A3", "A4"}));
  EXPECT_EQ(list.Items(), (std::vector<TDrawObject*>{keep, added[0], added[1], added[2], added[3], added[4]}));
  // Executing again appends nothing twice.
  group->Execute();
  EXPECT_EQ(list.Count(), 6);
  group->Undo();
  group.reset();  // the records own what they took out and free it
  EXPECT_EQ(destroyed, 5);
}

// An entity already carrying a mark (a bulk operation of someone else's) is
// left alone: the run goes record by record with the same result.
TEST(CompositeRuns, AMarkedEntityMakesTheRunGoOneByOne) {
  int destroyed = 0;
  TDrawObjectList list(true);
  std::vector<TDrawObject*> items;
  for (int i = 0; i < 4; ++i) {
    items.push_back(new TCountedEntity(&destroyed));
    list.Add(items.back());
  }
  items[3]->ScratchMark = 77;
  TCompositeCommand group("Delete");
  for (int i : {2, 0})
    group.Add(std::make_unique<TDeleteObjectCommand>(items[static_cast<std::size_t>(i)], &list, nullptr, nullptr));
  group.Execute();
  EXPECT_EQ(list.Items(), (std::vector<TDrawObject*>{items[1], items[3]}));
  EXPECT_EQ(items[3]->ScratchMark, 77);
  group.Undo();
  EXPECT_EQ(list.Items(), items);
  items[3]->ScratchMark = 0;
}
