// TCADCanvas: undo groups, canvas undo and redo, and the attach/detach
// callbacks of add and delete records.
#include <algorithm>

#include "canvas/CADCanvas.h"
#include "canvas/CADDocumentIndex.h"
#include "canvas/ObjectSpatialIndex.h"
#include "canvas/SelectionManager.h"
#include "canvas/UndoRedo.h"

void TCADCanvas::BeginUndoGroup(std::string_view Text) {
  if (OpenUndoGroup) return;  // groups do not nest: the changes join the open one
  OpenUndoGroup = std::make_unique<TCompositeCommand>(std::string(Text));
  GroupSnapshots.clear();
}

void TCADCanvas::RecordObjectState(TDrawObject* Entity) {
  if (!OpenUndoGroup || Entity == nullptr) return;
  for (const auto& s : GroupSnapshots)
    if (s->Entity == Entity) return;  // the first before-state is kept
  GroupSnapshots.push_back(BeginEntityChange(Entity));
}

void TCADCanvas::EndUndoGroup() {
  if (!OpenUndoGroup) return;
  // Out of the fields first, so that whatever runs from here sees no group.
  std::unique_ptr<TCompositeCommand> group = std::move(OpenUndoGroup);
  std::vector<std::unique_ptr<TEntityStateCommand>> snapshots = std::move(GroupSnapshots);
  GroupSnapshots.clear();

  // The snapshots come first, in recording order, then the additions and
  // removals in the order they were made.
  std::vector<std::unique_ptr<TCommand>> records;
  records.reserve(snapshots.size() + group->Records.size());
  for (auto& s : snapshots) {
    s->CaptureAfter();
    records.push_back(std::move(s));
  }
  for (auto& r : group->Records) records.push_back(std::move(r));
  group->Records = std::move(records);

  if (group->Count() > 0) UndoManager->AddExecuted(std::move(group));
  Modified();
}

void TCADCanvas::Undo() { StepHistory(velmo::TUndoDirection::Undo); }

void TCADCanvas::Redo() { StepHistory(velmo::TUndoDirection::Redo); }

void TCADCanvas::StepHistory(velmo::TUndoDirection Direction) {
  // While a reference is edited in place, undo stops at the history it
  // began with; redo has no floor.
  if (Direction == velmo::TUndoDirection::Undo && !RefEditName.empty() &&
      UndoManager->UndoCount() <= RefEditUndoFloor)
    return;
  if (!UndoManager->CanStep(Direction)) return;
  ClearSelection();
  SectionLineTarget = nullptr;
  UndoManager->Step(Direction);
  // Any entity may have changed, come or gone: every index and cache is
  // rebuilt on demand.
  SpatialIndexPending = false;
  SpatialIndex->Invalidate();
  DocumentIndex->Invalidate();
  DocumentIndex->InvalidateExtents();
  InvalidateBatchCache();
  Invalidate();
  Modified();
}

void TCADCanvas::AttachObject(TDrawObject* Entity) {
  if (Entity == nullptr) return;
  DocumentIndex->AddHandle(Entity);
  DocumentIndex->Invalidate();
  DocumentIndex->MarkNamesStale();
  DocumentIndex->InvalidateExtents();
}

void TCADCanvas::DetachObject(TDrawObject* Entity) {
  if (Entity == nullptr) return;
  ForgetPickReferences(Entity);
  DocumentIndex->RemoveHandle(Entity);
  DocumentIndex->Invalidate();
  // The name tables and extents may name the entity until they are rebuilt.
  DocumentIndex->MarkNamesStale();
  DocumentIndex->InvalidateExtents();
}

void TCADCanvas::InvalidateBatchCache() {
  // Only the retained-geometry cache listens; while RetainedGeometry is off
  // there is none.
}
