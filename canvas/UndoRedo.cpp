#include "canvas/UndoRedo.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "core/NumberText.h"
#include "core/ProcessSettings.h"

namespace {

// Position of E in the list searching from the end (a record usually acts on
// an entity that was appended last), -1 when absent.
int IndexFromBack(const TDrawObjectList& List, const TDrawObject* E) {
  const auto& items = List.Items();
  for (std::size_t i = items.size(); i-- > 0;)
    if (items[i] == E) return static_cast<int>(i);
  return -1;
}

// Takes the entity at Index out of the list without freeing it; the caller
// holds it from then on.
std::unique_ptr<TDrawObject> TakeOut(TDrawObjectList& List, int Index) {
  auto& items = List.Items();
  std::unique_ptr<TDrawObject> out(items[static_cast<std::size_t>(Index)]);
  items.erase(items.begin() + Index);
  return out;
}

std::string CountText(std::string_view Verb, std::size_t Count) {
  return velmo::Format("%s %d object(s)", {Verb, static_cast<long long>(Count)});
}

// Two vertex captures differ: in length or in any coordinate, compared
// exactly so that a NaN always counts as a difference.
bool PointsDiffer(const TPoint3D& A, const TPoint3D& B) {
  return !(A.X == B.X) || !(A.Y == B.Y) || !(A.Z == B.Z);
}

}  // namespace

// ---------------------------------------------------------------------------
// TAddObjectCommand
// ---------------------------------------------------------------------------

TAddObjectCommand::TAddObjectCommand(TDrawObject* AEntity, TDrawObjectList* AList, TEntityCallback AOnAttach,
                                     TEntityCallback AOnDetach)
    : Entity(AEntity), List(AList), OnAttach(std::move(AOnAttach)), OnDetach(std::move(AOnDetach)) {}

void TAddObjectCommand::Execute() {
  if (Entity == nullptr || List == nullptr) return;
  if (IndexFromBack(*List, Entity) < 0) List->Add(Entity);
  (void)Owned.release();  // the list owns it (again)
  if (OnAttach) OnAttach(Entity);
}

void TAddObjectCommand::Undo() {
  if (Entity == nullptr || List == nullptr) return;
  // An entity that is not in the list was never handed back to this record;
  // taking ownership of it would free it twice.
  const int i = IndexFromBack(*List, Entity);
  if (i < 0) return;
  if (OnDetach) OnDetach(Entity);
  Owned = TakeOut(*List, i);
}

void TAddObjectCommand::Description(std::string& Text) const {
  Text = Entity != nullptr ? "Add " + Entity->TypeName() : "Add Object";
}

// ---------------------------------------------------------------------------
// TDeleteObjectCommand
// ---------------------------------------------------------------------------

TDeleteObjectCommand::TDeleteObjectCommand(TDrawObject* AEntity, TDrawObjectList* AList,
                                           TEntityCallback AOnAttach, TEntityCallback AOnDetach)
    : Entity(AEntity), List(AList), OnAttach(std::move(AOnAttach)), OnDetach(std::move(AOnDetach)) {}

void TDeleteObjectCommand::Execute() {
  if (Entity == nullptr || List == nullptr) return;
  Index = IndexFromBack(*List, Entity);
  if (Index < 0) return;
  if (OnDetach) OnDetach(Entity);
  // The callback may have changed the list; look again before erasing.
  const int at = (Index < List->Count() && List->Items()[static_cast<std::size_t>(Index)] == Entity)
                     ? Index
                     : IndexFromBack(*List, Entity);
  if (at >= 0)
    Owned = TakeOut(*List, at);
  else
    Owned.reset(Entity);  // the callback took it out of the list already
}

void TDeleteObjectCommand::Undo() {
  if (Entity == nullptr || List == nullptr || !Owned) return;
  if (Index < 0 || Index > List->Count())
    List->Add(Entity);
  else
    List->Insert(Index, Entity);
  (void)Owned.release();  // the list owns it again
  if (OnAttach) OnAttach(Entity);
}

void TDeleteObjectCommand::Description(std::string& Text) const {
  Text = Entity != nullptr ? "Delete " + Entity->TypeName() : "Delete Object";
}

// ---------------------------------------------------------------------------
// Transform records
// ---------------------------------------------------------------------------

TTransformCommand::TTransformCommand(const std::vector<TDrawObject*>& AEntities, const char* AVerb)
    : Entities(AEntities), Verb(AVerb) {}

void TTransformCommand::Apply(velmo::TUndoDirection Direction) {
  if (!HasEffect()) return;
  for (TDrawObject* e : Entities)
    if (e != nullptr) TransformEntity(*e, Direction);
}

void TTransformCommand::Execute() { Apply(velmo::TUndoDirection::Redo); }
void TTransformCommand::Undo() { Apply(velmo::TUndoDirection::Undo); }

void TTransformCommand::Description(std::string& Text) const { Text = CountText(Verb, Entities.size()); }

TMoveCommand::TMoveCommand(const std::vector<TDrawObject*>& AEntities, const TPoint3D& ADelta)
    : TTransformCommand(AEntities, "Move"), Delta(ADelta) {}

void TMoveCommand::TransformEntity(TDrawObject& Entity, velmo::TUndoDirection Direction) const {
  if (Direction == velmo::TUndoDirection::Redo)
    Entity.Move(Delta);
  else
    Entity.Move(TPoint3D{-Delta.X, -Delta.Y, -Delta.Z});
}

TRotateCommand::TRotateCommand(const std::vector<TDrawObject*>& AEntities, const TPoint3D& ABase, double AAngle)
    : TTransformCommand(AEntities, "Rotate"), Base(ABase), Angle(AAngle) {}

void TRotateCommand::TransformEntity(TDrawObject& Entity, velmo::TUndoDirection Direction) const {
  Entity.Rotate(Base, Direction == velmo::TUndoDirection::Redo ? Angle : -Angle);
}

TScaleCommand::TScaleCommand(const std::vector<TDrawObject*>& AEntities, const TPoint3D& ABase, double AFactor)
    : TTransformCommand(AEntities, "Scale"), Base(ABase), Factor(AFactor) {}

// Written as a negated comparison so that a NaN factor, like any factor that
// is not near zero, still reaches the entities.
bool TScaleCommand::HasEffect() const { return !(std::abs(Factor) < 1e-12); }

void TScaleCommand::TransformEntity(TDrawObject& Entity, velmo::TUndoDirection Direction) const {
  Entity.Scale(Base, Direction == velmo::TUndoDirection::Redo ? Factor : 1.0 / Factor);
}

TGripMoveCommand::TGripMoveCommand(TDrawObject* AEntity, std::int32_t AGripIndex, const TPoint3D& AOldPoint,
                                   const TPoint3D& ANewPoint)
    : Entity(AEntity), GripIndex(AGripIndex), OldPoint(AOldPoint), NewPoint(ANewPoint) {}

void TGripMoveCommand::Execute() {
  if (Entity != nullptr) Entity->MoveGrip(GripIndex, NewPoint);
}

void TGripMoveCommand::Undo() {
  if (Entity != nullptr) Entity->MoveGrip(GripIndex, OldPoint);
}

void TGripMoveCommand::Description(std::string& Text) const { Text = "Move Grip"; }

// ---------------------------------------------------------------------------
// TSetPositionsCommand
// ---------------------------------------------------------------------------

TSetPositionsCommand::TSetPositionsCommand(const std::vector<TDrawObject*>& AEntities)
    : Entities(AEntities), OldPositions(AEntities.size()), NewPositions(AEntities.size()) {}

namespace {
void Capture(const std::vector<TDrawObject*>& Entities, std::vector<TPoint3DArray>& Out) {
  Out.resize(Entities.size());
  for (std::size_t i = 0; i < Entities.size(); ++i) {
    TDrawObject* e = Entities[i];
    if (e == nullptr) {
      Out[i].clear();
      continue;
    }
    Out[i] = e->Points;
  }
}
}  // namespace

void TSetPositionsCommand::CaptureOld() { Capture(Entities, OldPositions); }
void TSetPositionsCommand::CaptureNew() { Capture(Entities, NewPositions); }

bool TSetPositionsCommand::Changed() const {
  if (OldPositions.size() != NewPositions.size()) return true;
  for (std::size_t i = 0; i < OldPositions.size(); ++i) {
    const TPoint3DArray& a = OldPositions[i];
    const TPoint3DArray& b = NewPositions[i];
    if (a.size() != b.size()) return true;
    for (std::size_t k = 0; k < a.size(); ++k)
      if (PointsDiffer(a[k], b[k])) return true;
  }
  return false;
}

void TSetPositionsCommand::Apply(const std::vector<TPoint3DArray>& Positions) {
  for (std::size_t i = 0; i < Entities.size(); ++i) {
    TDrawObject* e = Entities[i];
    if (e == nullptr || e->PointCount() == 0) continue;
    if (i >= OldPositions.size() || i >= NewPositions.size()) continue;
    if (OldPositions[i].empty() || NewPositions[i].empty()) continue;
    const TPoint3DArray& stored = Positions[i];
    // A move first carries along what is not a vertex (text and attribute
    // positions and the like).
    const TPoint3D first = e->GetPoint(0);
    const TPoint3D d{stored[0].X - first.X, stored[0].Y - first.Y, stored[0].Z - first.Z};
    if (std::abs(d.X) > 1e-15 || std::abs(d.Y) > 1e-15 || std::abs(d.Z) > 1e-15) e->Move(d);
    const int n = std::min(static_cast<int>(stored.size()), e->PointCount());
    for (int k = 0; k < n; ++k)
      if (PointsDiffer(stored[static_cast<std::size_t>(k)], e->GetPoint(k)))
        e->SetPoint(k, stored[static_cast<std::size_t>(k)]);
    e->SyncFromPoints();
  }
}

void TSetPositionsCommand::Execute() { Apply(NewPositions); }
void TSetPositionsCommand::Undo() { Apply(OldPositions); }

void TSetPositionsCommand::Description(std::string& Text) const { Text = CountText("Move", Entities.size()); }

// ---------------------------------------------------------------------------
// TEntityStateCommand
// ---------------------------------------------------------------------------

namespace {
void Snapshot(TDrawObject* E, TMemoryStream& S) {
  S.Clear();
  if (E != nullptr) E->SaveToStream(S);
}
void Restore(TDrawObject* E, TMemoryStream& S) {
  if (E == nullptr) return;
  S.SetPosition(0);
  E->LoadFromStream(S);
  E->NotifyReactors();
}
}  // namespace

void TEntityStateCommand::CaptureBefore() { Snapshot(Entity, Before); }
void TEntityStateCommand::CaptureAfter() { Snapshot(Entity, After); }
void TEntityStateCommand::Execute() { Restore(Entity, After); }
void TEntityStateCommand::Undo() { Restore(Entity, Before); }

void TEntityStateCommand::Description(std::string& Text) const {
  Text = Entity != nullptr ? "Modify " + Entity->TypeName() : "Modify Entity";
}

// ---------------------------------------------------------------------------
// TCompositeCommand
// ---------------------------------------------------------------------------

void TCompositeCommand::Add(std::unique_ptr<TCommand> Cmd) {
  if (Cmd) Records.push_back(std::move(Cmd));
}

void TCompositeCommand::Insert(int Index, std::unique_ptr<TCommand> Cmd) {
  if (!Cmd) return;
  const int at = std::clamp(Index, 0, Count());
  Records.insert(Records.begin() + at, std::move(Cmd));
}

std::unique_ptr<TCommand> TCompositeCommand::Extract(const TCommand* Cmd) {
  for (std::size_t i = Records.size(); i-- > 0;) {
    if (Records[i].get() == Cmd) {
      std::unique_ptr<TCommand> out = std::move(Records[i]);
      Records.erase(Records.begin() + static_cast<std::ptrdiff_t>(i));
      return out;
    }
  }
  return nullptr;
}

// ---------------------------------------------------------------------------
// Runs of add and delete records, in bulk
// ---------------------------------------------------------------------------
//
// A composite that adds or deletes many entities of one list (ERASE of a
// whole drawing, OOPS, an undo group) would cost time quadratic in the run
// record by record: each record finds its entity by a search of the list
// and moves the list's tail to take it out or put it back. A run of such
// records is done in a few passes instead: the run's entities are marked
// (TDrawObject::ScratchMark holds the position of their record in the run,
// and is reset afterwards), one pass over the list finds them, and the list
// is rebuilt once. The result, including each delete record's Index and the
// order of the attach and detach calls, is the one the records would give
// one by one, so a record later run alone behaves the same. A run whose
// entities are marked already, or whose indices do not fit the list, runs
// record by record.

namespace {

// Counts over positions 0..N-1 with prefix sums and a search for the k-th
// counted position, each in O(log N).
class TPositionCounts {
 public:
  explicit TPositionCounts(std::size_t N, int Initial) : tree_(N + 1, 0) {
    if (Initial == 0) return;
    // Linear construction of the tree with every count set to Initial.
    for (std::size_t i = 1; i <= N; ++i) {
      tree_[i] += Initial;
      const std::size_t up = i + (i & (~i + 1));
      if (up <= N) tree_[up] += tree_[i];
    }
  }
  void Add(std::size_t Pos, int Delta) {
    for (std::size_t i = Pos + 1; i < tree_.size(); i += i & (~i + 1)) tree_[i] += Delta;
  }
  // The sum of the counts at positions below Pos.
  int Below(std::size_t Pos) const {
    int sum = 0;
    for (std::size_t i = Pos; i > 0; i -= i & (~i + 1)) sum += tree_[i];
    return sum;
  }
  // The position where the running sum first exceeds K (counts are 0 or 1).
  std::size_t Find(int K) const {
    std::size_t pos = 0;
    std::size_t step = 1;
    while (step * 2 < tree_.size()) step *= 2;
    for (; step > 0; step /= 2)
      if (pos + step < tree_.size() && tree_[pos + step] <= K) {
        pos += step;
        K -= tree_[pos];
      }
    return pos;
  }

 private:
  std::vector<int> tree_;
};

enum class TRunKind : std::uint8_t { None, Add, Delete };

TRunKind KindOf(TCommand* Cmd, TDrawObjectList*& List) {
  if (auto* a = dynamic_cast<TAddObjectCommand*>(Cmd)) {
    List = a->List;
    return a->Entity != nullptr && a->List != nullptr ? TRunKind::Add : TRunKind::None;
  }
  if (auto* d = dynamic_cast<TDeleteObjectCommand*>(Cmd)) {
    List = d->List;
    return d->Entity != nullptr && d->List != nullptr ? TRunKind::Delete : TRunKind::None;
  }
  List = nullptr;
  return TRunKind::None;
}

// The entities of a run, marked with their record's position in the run
// plus one; false (and nothing left marked) when an entity carries a mark
// already, other than that of an earlier record of the run naming it too.
// First[k] tells whether record k is the first of the run to name its
// entity.
bool MarkRun(const std::vector<TDrawObject*>& Entities, std::vector<std::uint8_t>& First) {
  First.assign(Entities.size(), 0);
  for (std::size_t k = 0; k < Entities.size(); ++k) {
    TDrawObject* e = Entities[k];
    const std::int32_t mark = e->ScratchMark;
    if (mark == 0) {
      e->ScratchMark = static_cast<std::int32_t>(k + 1);
      First[k] = 1;
      continue;
    }
    if (mark > 0 && static_cast<std::size_t>(mark) <= k && Entities[static_cast<std::size_t>(mark - 1)] == e) continue;
    for (std::size_t j = 0; j < k; ++j)
      if (First[j] != 0) Entities[j]->ScratchMark = 0;
    return false;
  }
  return true;
}

void UnmarkRun(const std::vector<TDrawObject*>& Entities, const std::vector<std::uint8_t>& First) {
  for (std::size_t k = 0; k < Entities.size(); ++k)
    if (First[k] != 0) Entities[k]->ScratchMark = 0;
}

// Where each marked entity stands in Items (its last place, as the search
// from the back finds it), -1 for an entity that is not there; indexed by
// the record's position in the run.
std::vector<std::int64_t> FindMarked(const std::vector<TDrawObject*>& Items,
                                     const std::vector<TDrawObject*>& Entities) {
  std::vector<std::int64_t> at(Entities.size(), -1);
  for (std::size_t i = 0; i < Items.size(); ++i) {
    const std::int32_t mark = Items[i]->ScratchMark;
    if (mark <= 0 || static_cast<std::size_t>(mark) > Entities.size()) continue;
    if (Entities[static_cast<std::size_t>(mark - 1)] == Items[i])
      at[static_cast<std::size_t>(mark - 1)] = static_cast<std::int64_t>(i);
  }
  return at;
}

// Takes the present entities of a run out of the list in one pass, in the
// order Order gives (record positions); Detach is called for each first,
// Take for each afterwards with the entity's place in the list before the
// run. Index (when not nullptr) receives each record's place as it would
// be found record by record; a record whose entity is absent, or named by an
// earlier record, gets -1.
template <class TDetach, class TTake>
bool RemoveRun(TDrawObjectList& List, const std::vector<TDrawObject*>& Entities, const std::vector<std::size_t>& Order,
               std::vector<std::int32_t>* Index, TDetach Detach, TTake Take) {
  std::vector<std::uint8_t> first;
  if (!MarkRun(Entities, first)) return false;
  std::vector<TDrawObject*>& items = List.Items();
  const std::vector<std::int64_t> at = FindMarked(items, Entities);
  UnmarkRun(Entities, first);
  const std::size_t m = Entities.size();
  if (Index != nullptr) {
    // Record k finds its entity where it stands once the entities of the
    // records before it are gone.
    Index->assign(m, -1);
    TPositionCounts gone(items.size(), 0);
    for (std::size_t k : Order) {
      if (first[k] == 0 || at[k] < 0) continue;
      const auto pos = static_cast<std::size_t>(at[k]);
      (*Index)[k] = static_cast<std::int32_t>(at[k] - gone.Below(pos));
      gone.Add(pos, 1);
    }
  }
  for (std::size_t k : Order)
    if (first[k] != 0 && at[k] >= 0) Detach(k);
  std::vector<std::uint8_t> out(items.size(), 0);
  for (std::size_t k = 0; k < m; ++k)
    if (first[k] != 0 && at[k] >= 0) out[static_cast<std::size_t>(at[k])] = 1;
  std::size_t kept = 0;
  for (std::size_t i = 0; i < items.size(); ++i)
    if (out[i] == 0) items[kept++] = items[i];
  items.resize(kept);
  for (std::size_t k : Order)
    if (first[k] != 0 && at[k] >= 0) Take(k);
  return true;
}

std::vector<std::size_t> Ascending(std::size_t N) {
  std::vector<std::size_t> order(N);
  for (std::size_t k = 0; k < N; ++k) order[k] = k;
  return order;
}

std::vector<std::size_t> Descending(std::size_t N) {
  std::vector<std::size_t> order(N);
  for (std::size_t k = 0; k < N; ++k) order[k] = N - 1 - k;
  return order;
}

// Deletes: each present entity detached, taken out and owned by its record.
bool RunDeletes(const std::vector<TDeleteObjectCommand*>& Run) {
  TDrawObjectList& list = *Run.front()->List;
  std::vector<TDrawObject*> entities(Run.size());
  for (std::size_t k = 0; k < Run.size(); ++k) entities[k] = Run[k]->Entity;
  std::vector<std::int32_t> index;
  const bool done = RemoveRun(
      list, entities, Ascending(Run.size()), &index,
      [&](std::size_t k) {
        if (Run[k]->OnDetach) Run[k]->OnDetach(Run[k]->Entity);
      },
      [&](std::size_t k) { Run[k]->Owned.reset(Run[k]->Entity); });
  if (!done) return false;
  for (std::size_t k = 0; k < Run.size(); ++k) Run[k]->Index = index[k];
  return true;
}

// Deletes taken back, newest first: every record that holds its entity puts
// it back at its Index; the list is rebuilt once.
bool UndoDeletes(const std::vector<TDeleteObjectCommand*>& Run) {
  TDrawObjectList& list = *Run.front()->List;
  std::vector<TDrawObject*>& items = list.Items();
  const std::size_t m = Run.size();
  // The list's length when record k puts its entity back: the entities
  // there now and those of the records after k.
  std::vector<std::size_t> sizeAt(m);
  std::size_t back = 0;
  for (std::size_t k = m; k-- > 0;) {
    sizeAt[k] = items.size() + back;
    if (Run[k]->Owned) ++back;
  }
  for (std::size_t k = 0; k < m; ++k) {
    if (!Run[k]->Owned) continue;
    const std::int32_t at = Run[k]->Index;
    if (at < 0 || static_cast<std::size_t>(at) > sizeAt[k]) return false;  // appended one by one
  }
  // Record k's entity lands at its Index among the places the records
  // before it leave free: the records are placed oldest first.
  const std::size_t total = items.size() + back;
  TPositionCounts free(total, 1);
  std::vector<TDrawObject*> placed(total, nullptr);
  for (std::size_t k = 0; k < m; ++k) {
    if (!Run[k]->Owned) continue;
    const std::size_t pos = free.Find(Run[k]->Index);
    placed[pos] = Run[k]->Entity;
    free.Add(pos, -1);
  }
  std::size_t next = 0;
  for (TDrawObject*& slot : placed)
    if (slot == nullptr) slot = items[next++];
  items = std::move(placed);
  for (std::size_t k = m; k-- > 0;) {
    if (!Run[k]->Owned) continue;
    (void)Run[k]->Owned.release();  // the list owns it again
    if (Run[k]->OnAttach) Run[k]->OnAttach(Run[k]->Entity);
  }
  return true;
}

// Adds: each entity that is not in the list is appended, oldest first; the
// list owns every one again.
bool RunAdds(const std::vector<TAddObjectCommand*>& Run) {
  TDrawObjectList& list = *Run.front()->List;
  std::vector<TDrawObject*> entities(Run.size());
  for (std::size_t k = 0; k < Run.size(); ++k) entities[k] = Run[k]->Entity;
  std::vector<std::uint8_t> first;
  if (!MarkRun(entities, first)) return false;
  std::vector<TDrawObject*>& items = list.Items();
  const std::vector<std::int64_t> at = FindMarked(items, entities);
  UnmarkRun(entities, first);
  for (std::size_t k = 0; k < Run.size(); ++k)
    if (first[k] != 0 && at[k] < 0) items.push_back(Run[k]->Entity);
  for (TAddObjectCommand* r : Run) {
    (void)r->Owned.release();
    if (r->OnAttach) r->OnAttach(r->Entity);
  }
  return true;
}

// Adds taken back, newest first: each present entity detached, taken out
// and owned by its record.
bool UndoAdds(const std::vector<TAddObjectCommand*>& Run) {
  TDrawObjectList& list = *Run.front()->List;
  std::vector<TDrawObject*> entities(Run.size());
  for (std::size_t k = 0; k < Run.size(); ++k) entities[k] = Run[k]->Entity;
  return RemoveRun(
      list, entities, Descending(Run.size()), nullptr,
      [&](std::size_t k) {
        if (Run[k]->OnDetach) Run[k]->OnDetach(Run[k]->Entity);
      },
      [&](std::size_t k) { Run[k]->Owned.reset(Run[k]->Entity); });
}

// Runs Records[From, To) (records of one kind on one list) in Direction, in
// bulk when it can, else one by one.
void RunRecords(std::vector<std::unique_ptr<TCommand>>& Records, std::size_t From, std::size_t To, TRunKind Kind,
                velmo::TUndoDirection Direction) {
  const bool redo = Direction == velmo::TUndoDirection::Redo;
  bool done = false;
  if (To - From >= 2) {
    if (Kind == TRunKind::Delete) {
      std::vector<TDeleteObjectCommand*> run;
      for (std::size_t i = From; i < To; ++i) run.push_back(static_cast<TDeleteObjectCommand*>(Records[i].get()));
      done = redo ? RunDeletes(run) : UndoDeletes(run);
    } else if (Kind == TRunKind::Add) {
      std::vector<TAddObjectCommand*> run;
      for (std::size_t i = From; i < To; ++i) run.push_back(static_cast<TAddObjectCommand*>(Records[i].get()));
      done = redo ? RunAdds(run) : UndoAdds(run);
    }
  }
  if (done) return;
  if (redo)
    for (std::size_t i = From; i < To; ++i) Records[i]->Run(Direction);
  else
    for (std::size_t i = To; i-- > From;) Records[i]->Run(Direction);
}

}  // namespace

void TCompositeCommand::RunAll(velmo::TUndoDirection Direction) {
  // The records split into runs: a run is a stretch of add records, or of
  // delete records, on one list; any other record is a run of its own.
  // Redo runs the runs first to last, Undo last to first.
  struct TRun {
    std::size_t From, To;
    TRunKind Kind;
  };
  std::vector<TRun> runs;
  for (std::size_t i = 0; i < Records.size();) {
    TDrawObjectList* list = nullptr;
    const TRunKind kind = KindOf(Records[i].get(), list);
    std::size_t j = i + 1;
    if (kind != TRunKind::None) {
      TDrawObjectList* next = nullptr;
      while (j < Records.size() && KindOf(Records[j].get(), next) == kind && next == list) ++j;
    }
    runs.push_back({i, j, kind});
    i = j;
  }
  if (Direction == velmo::TUndoDirection::Redo) {
    for (const TRun& r : runs) RunRecords(Records, r.From, r.To, r.Kind, Direction);
  } else {
    for (std::size_t i = runs.size(); i-- > 0;) RunRecords(Records, runs[i].From, runs[i].To, runs[i].Kind, Direction);
  }
}

void TCompositeCommand::Execute() { RunAll(velmo::TUndoDirection::Redo); }
void TCompositeCommand::Undo() { RunAll(velmo::TUndoDirection::Undo); }

void TCompositeCommand::Description(std::string& AText) const { AText = Text; }

// ---------------------------------------------------------------------------
// TUcsChangeCommand
// ---------------------------------------------------------------------------

TUcsChangeCommand::TUcsChangeCommand(std::shared_ptr<const TUcsState> AOldState,
                                     std::shared_ptr<const TUcsState> ANewState, TApplyProc AApply)
    : OldState(std::move(AOldState)), NewState(std::move(ANewState)), Apply(std::move(AApply)) {}

void TUcsChangeCommand::Execute() {
  if (Apply && NewState) Apply(*NewState);
}

void TUcsChangeCommand::Undo() {
  if (Apply && OldState) Apply(*OldState);
}

void TUcsChangeCommand::Description(std::string& Text) const { Text = "UCS"; }

// ---------------------------------------------------------------------------
// TUndoManager
// ---------------------------------------------------------------------------

TUndoManager::~TUndoManager() {
  RedoList.clear();
  UndoList.clear();
}

namespace {

// Runs the record one way with the history stamp moved before and after, so
// that the stamp differs both while the record runs and once it has run.
void RunStamped(TCommand& Cmd, velmo::TUndoDirection Direction) {
  ++velmo::ProcessSettings().Generations.UndoHistoryStamp;
  Cmd.Run(Direction);
  ++velmo::ProcessSettings().Generations.UndoHistoryStamp;
}

}  // namespace

void TUndoManager::Execute(std::unique_ptr<TCommand> Cmd) {
  if (!Cmd) return;
  RunStamped(*Cmd, velmo::TUndoDirection::Redo);
  UndoList.push_back(std::move(Cmd));
  RedoList.clear();
  TrimToLimit();
}

void TUndoManager::AddExecuted(std::unique_ptr<TCommand> Cmd) {
  if (!Cmd) return;
  ++velmo::ProcessSettings().Generations.UndoHistoryStamp;
  RedoList.clear();
  UndoList.push_back(std::move(Cmd));
  TrimToLimit();
}

void TUndoManager::Step(velmo::TUndoDirection Direction) {
  const bool undo = Direction == velmo::TUndoDirection::Undo;
  auto& from = undo ? UndoList : RedoList;
  auto& to = undo ? RedoList : UndoList;
  if (from.empty()) return;
  // Out of its list before it runs; a record that raises is freed.
  std::unique_ptr<TCommand> cmd = std::move(from.back());
  from.pop_back();
  RunStamped(*cmd, Direction);
  to.push_back(std::move(cmd));
}

std::string TUndoManager::UndoDescription() const {
  return UndoList.empty() ? std::string() : UndoList.back()->GetDescription();
}

std::string TUndoManager::RedoDescription() const {
  return RedoList.empty() ? std::string() : RedoList.back()->GetDescription();
}

TCommand* TUndoManager::GetUndo(int Index) const {
  if (Index < 0 || Index >= UndoCount()) return nullptr;
  return UndoList[static_cast<std::size_t>(Index)].get();
}

TCommand* TUndoManager::GetRedo(int Index) const {
  if (Index < 0 || Index >= RedoCount()) return nullptr;
  return RedoList[static_cast<std::size_t>(Index)].get();
}

void TUndoManager::Clear() {
  // Moved out first so that a destructor looking at the manager sees it
  // empty.
  auto redo = std::move(RedoList);
  auto undo = std::move(UndoList);
  RedoList.clear();
  UndoList.clear();
  redo.clear();
  undo.clear();
}

std::unique_ptr<TCommand> TUndoManager::PopLast() {
  if (UndoList.empty()) return nullptr;
  std::unique_ptr<TCommand> cmd = std::move(UndoList.back());
  UndoList.pop_back();
  return cmd;
}

std::unique_ptr<TCommand> TUndoManager::Extract(const TCommand* Cmd) {
  if (Cmd == nullptr) return nullptr;
  for (std::size_t i = UndoList.size(); i-- > 0;) {
    if (UndoList[i].get() == Cmd) {
      std::unique_ptr<TCommand> out = std::move(UndoList[i]);
      UndoList.erase(UndoList.begin() + static_cast<std::ptrdiff_t>(i));
      return out;
    }
  }
  return nullptr;
}

void TUndoManager::TrimToLimit() {
  while (static_cast<std::int64_t>(UndoList.size()) > std::max<std::int32_t>(Limit, 0)) UndoList.pop_front();
}

namespace {

// Takes Entity out of a record's own entity list (and the matching position
// captures); true when the record then refers to no entity at all and is
// dropped.
using TMatch = std::function<bool(const TDrawObject*)>;

bool Matches(const TMatch& Match, const TDrawObject* E) { return E != nullptr && Match(E); }

bool ForgetInEntityList(TTransformCommand& R, const TMatch& Match, bool& Removed) {
  auto& list = R.Entities;
  const auto n = std::erase_if(list, [&](const TDrawObject* e) { return Matches(Match, e); });
  Removed = n > 0;
  return Removed && list.empty();
}

bool ForgetInPositions(TSetPositionsCommand& R, const TMatch& Match, bool& Removed) {
  Removed = false;
  for (std::size_t i = R.Entities.size(); i-- > 0;) {
    if (!Matches(Match, R.Entities[i])) continue;
    Removed = true;
    R.Entities.erase(R.Entities.begin() + static_cast<std::ptrdiff_t>(i));
    if (i < R.OldPositions.size()) R.OldPositions.erase(R.OldPositions.begin() + static_cast<std::ptrdiff_t>(i));
    if (i < R.NewPositions.size()) R.NewPositions.erase(R.NewPositions.begin() + static_cast<std::ptrdiff_t>(i));
  }
  return Removed && R.Entities.empty();
}

// Whether the record is to be dropped because it refers to Entity.
// - Add and delete records of the entity match; their ownership is given up
//   first so that dropping them does not free the entity.
// - Snapshot records of the entity match.
// - A composite is searched with the same rules and matches when that
//   removed something and left it empty; a composite that held nothing for
//   the entity stays, even when it was empty already.
// - Records that move, rotate, scale or reposition several entities lose the
//   entity from their lists and match once they are left with none; a grip
//   record of the entity matches. Without this, undoing them would touch an
//   entity that the drawing has freed.
// - Any other record answers through its own ForgetEntities.
bool RecordRefersTo(TCommand& Cmd, const TMatch& Match, bool& Removed);

bool ForgetObjectIn(std::vector<std::unique_ptr<TCommand>>& List, const TMatch& Match) {
  bool any = false;
  for (std::size_t i = List.size(); i-- > 0;) {
    bool removed = false;
    if (RecordRefersTo(*List[i], Match, removed)) {
      List.erase(List.begin() + static_cast<std::ptrdiff_t>(i));
      any = true;
    } else if (removed) {
      any = true;
    }
  }
  return any;
}

bool RecordRefersTo(TCommand& Cmd, const TMatch& Match, bool& Removed) {
  Removed = false;
  if (auto* a = dynamic_cast<TAddObjectCommand*>(&Cmd)) {
    if (!Matches(Match, a->Entity)) return false;
    (void)a->Owned.release();  // the caller frees the entity, not the record
    return Removed = true;
  }
  if (auto* d = dynamic_cast<TDeleteObjectCommand*>(&Cmd)) {
    if (!Matches(Match, d->Entity)) return false;
    (void)d->Owned.release();  // the caller frees the entity, not the record
    return Removed = true;
  }
  if (auto* s = dynamic_cast<TEntityStateCommand*>(&Cmd)) return Removed = Matches(Match, s->Entity);
  if (auto* c = dynamic_cast<TCompositeCommand*>(&Cmd)) {
    Removed = ForgetObjectIn(c->Records, Match);
    return Removed && c->Records.empty();
  }
  if (auto* t = dynamic_cast<TTransformCommand*>(&Cmd)) return ForgetInEntityList(*t, Match, Removed);
  if (auto* p = dynamic_cast<TSetPositionsCommand*>(&Cmd)) return ForgetInPositions(*p, Match, Removed);
  if (auto* g = dynamic_cast<TGripMoveCommand*>(&Cmd)) return Removed = Matches(Match, g->Entity);
  return Cmd.ForgetEntities(Match, Removed);
}

void ForgetInDeque(std::deque<std::unique_ptr<TCommand>>& List, const TMatch& Match) {
  for (std::size_t i = List.size(); i-- > 0;) {
    bool removed = false;
    if (RecordRefersTo(*List[i], Match, removed)) List.erase(List.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

void CollectOwned(const TCommand& Cmd, std::vector<TDrawObject*>& Out) {
  if (auto* a = dynamic_cast<const TAddObjectCommand*>(&Cmd)) {
    if (a->Owned) Out.push_back(a->Owned.get());
  } else if (auto* d = dynamic_cast<const TDeleteObjectCommand*>(&Cmd)) {
    if (d->Owned) Out.push_back(d->Owned.get());
  } else if (auto* c = dynamic_cast<const TCompositeCommand*>(&Cmd)) {
    for (const auto& r : c->Records) CollectOwned(*r, Out);
  }
}

}  // namespace

void TUndoManager::ForgetObject(TDrawObject* Entity) {
  if (Entity == nullptr) return;
  ForgetObjects([Entity](const TDrawObject* e) { return e == Entity; });
}

void TUndoManager::ForgetObjects(const std::function<bool(const TDrawObject*)>& Match) {
  if (!Match) return;
  ForgetInDeque(UndoList, Match);
  ForgetInDeque(RedoList, Match);
}

void ForgetObjectsIn(TCompositeCommand& Group, const std::function<bool(const TDrawObject*)>& Match) {
  if (Match) ForgetObjectIn(Group.Records, Match);
}

void CollectOwnedEntities(const TCommand& Cmd, std::vector<TDrawObject*>& Out) { CollectOwned(Cmd, Out); }

void TUndoManager::CollectOwnedEntities(std::vector<TDrawObject*>& Out) const {
  for (const auto& r : UndoList) CollectOwned(*r, Out);
  for (const auto& r : RedoList) CollectOwned(*r, Out);
}

// ---------------------------------------------------------------------------
// Snapshot editing
// ---------------------------------------------------------------------------

std::unique_ptr<TEntityStateCommand> BeginEntityChange(TDrawObject* Entity) {
  auto cmd = std::make_unique<TEntityStateCommand>(Entity);
  cmd->CaptureBefore();
  return cmd;
}

void CommitEntityChange(TUndoManager* Manager, std::unique_ptr<TEntityStateCommand> Cmd) {
  if (!Cmd) return;
  if (Manager == nullptr) return;  // the record is freed here
  Cmd->CaptureAfter();
  Manager->AddExecuted(std::move(Cmd));
}

void CancelEntityChange(std::unique_ptr<TEntityStateCommand> Cmd) {
  if (!Cmd) return;
  Cmd->Undo();
}
