// TCADCanvas: draw order, duplication, moving the selection and isolation.
// None of these operations records an undo step; the commands that offer
// them keep their own records where they need one.
#include <memory>
#include <utility>
#include <vector>

#include "canvas/CADCanvas.h"
#include "canvas/ObjectSpatialIndex.h"
#include "canvas/SelectionManager.h"

// ===========================================================================
// Draw order
// ===========================================================================

void TCADCanvas::BringToFront(TDrawObject* Entity) {
  const int i = EntityList.IndexOf(Entity);
  if (i < 0 || i == EntityList.Count() - 1) return;
  EntityList.Move(i, EntityList.Count() - 1);
  Refresh();
}

void TCADCanvas::SendToBack(TDrawObject* Entity) {
  const int i = EntityList.IndexOf(Entity);
  if (i <= 0) return;
  EntityList.Move(i, 0);
  Refresh();
}

namespace {

// The entity list split in one pass into the selected entities and the
// others, each keeping its order, and joined again with the selected ones
// last (ToFront) or first.
void ReorderBySelection(TDrawObjectList& List, int SelectionCount, bool ToFront) {
  std::vector<TDrawObject*> selected;
  std::vector<TDrawObject*> others;
  selected.reserve(static_cast<std::size_t>(SelectionCount));
  others.reserve(List.Items().size());
  for (TDrawObject* e : List) (e->IsSelected() ? selected : others).push_back(e);
  std::vector<TDrawObject*>& first = ToFront ? others : selected;
  std::vector<TDrawObject*>& last = ToFront ? selected : others;
  first.insert(first.end(), last.begin(), last.end());
  List.Items().swap(first);
}

}  // namespace

void TCADCanvas::BringSelectionToFront() {
  if (Selection->Count() == 0) return;
  ReorderBySelection(EntityList, Selection->Count(), true);
  Refresh();
  // The set of entities is unchanged: no index invalidation, no deferral.
  if (OnModified) OnModified(this);
}

void TCADCanvas::SendSelectionToBack() {
  if (Selection->Count() == 0) return;
  ReorderBySelection(EntityList, Selection->Count(), false);
  Refresh();
  if (OnModified) OnModified(this);
}

void TCADCanvas::MoveAbove(TDrawObject* Entity, TDrawObject* Reference) {
  const int i = EntityList.IndexOf(Entity);
  const int r = EntityList.IndexOf(Reference);
  if (i < 0 || r < 0 || Entity == Reference) return;
  // Taking the entity out first shifts the reference down by one when the
  // entity came before it.
  EntityList.Move(i, i < r ? r : r + 1);
  Refresh();
  if (OnModified) OnModified(this);
}

void TCADCanvas::MoveBelow(TDrawObject* Entity, TDrawObject* Reference) {
  const int i = EntityList.IndexOf(Entity);
  const int r = EntityList.IndexOf(Reference);
  if (i < 0 || r < 0 || Entity == Reference) return;
  EntityList.Move(i, i < r ? r - 1 : r);
  Refresh();
  if (OnModified) OnModified(this);
}

// ===========================================================================
// Duplication and moving the selection
// ===========================================================================

void TCADCanvas::DuplicateSelection() {
  if (Selection->Count() == 0) return;
  const std::vector<TDrawObject*> originals = Selection->Items.Items();
  ClearSelection();
  for (TDrawObject* e : originals) {
    std::unique_ptr<TDrawObject> copy = e->Clone();
    if (!copy) continue;
    // A copy is a new entity: it never keeps its original's handle.
    if (!copy->Handle.empty() && copy->Handle == e->Handle) copy->Handle.clear();
    copy->Move(TPoint3D{10.0, 10.0, 0.0});
    TDrawObject* added = copy.get();
    AddObject(std::move(copy));
    Selection->Add(added);
  }
  DoSelectionChanged();
  Refresh();
}

void TCADCanvas::MoveSelection(const TPoint3D& Delta) {
  for (TDrawObject* e : Selection->Items) {
    // Corridor parts count as locked as well, once corridors exist.
    if (e->IsLocked()) continue;
    e->Move(Delta);
    SpatialIndex->NoteChanged(e);
  }
  Modified();
  Refresh();
}

// ===========================================================================
// Isolation
// ===========================================================================

void TCADCanvas::IsolateObjects(const TDrawObjectList* List, bool Isolate) {
  if (List == nullptr) return;
  if (Isolate) {
    for (TDrawObject* e : EntityList) e->Hidden = true;
    for (TDrawObject* e : *List)
      if (e != nullptr) e->Hidden = false;
  } else {
    for (TDrawObject* e : *List)
      if (e != nullptr) e->Hidden = true;
  }
  IsolationActive = true;
  Refresh();
}

int TCADCanvas::UnisolateObjects() {
  int count = 0;
  for (TDrawObject* e : EntityList) {
    if (!e->Hidden) continue;
    e->Hidden = false;
    ++count;
  }
  IsolationActive = false;
  Refresh();
  return count;
}
