#include "commands/draw/DrawSupport.h"

#include <utility>

#include "canvas/CADCanvas.h"
#include "canvas/UndoRedo.h"
#include "commands/draw/DrawCommands.h"
#include "commands/framework/CADCommand.h"
#include "entities/DrawObject.h"

namespace velmo {

// ===========================================================================
// TDrawRunRecords
// ===========================================================================

TDrawObject* TDrawRunRecords::Add(TCADCanvas* Canvas, std::unique_ptr<TDrawObject> Entity) {
  if (Canvas == nullptr || Entity == nullptr) return nullptr;
  TDrawObject* e = Entity.get();
  const TCommand* record = AddNewEntity(Canvas, std::move(Entity));
  Records.push_back({record, e->Handle});
  return e;
}

TDrawObject* TDrawRunRecords::AddAsIs(TCADCanvas* Canvas, std::unique_ptr<TDrawObject> Entity) {
  if (Canvas == nullptr || Entity == nullptr) return nullptr;
  TDrawObject* e = Entity.get();
  const TCommand* record = Canvas->AddObject(std::move(Entity));
  Records.push_back({record, e->Handle});
  return e;
}

bool TDrawRunRecords::TakeBackLast(TCADCanvas* Canvas) {
  if (Records.empty()) return false;
  const TEntry last = Records.back();
  Records.pop_back();
  TakeBackAddedEntity(Canvas, last.Record, last.Handle);
  return true;
}

void TDrawRunRecords::Collapse(TCADCanvas* Canvas) {
  std::vector<TEntry> entries = std::move(Records);
  Records.clear();
  if (Canvas == nullptr || Canvas->UndoGroupOpen() || entries.size() < 2) return;
  TUndoManager& undo = *Canvas->UndoManager;
  const int n = undo.UndoCount();
  const int k = static_cast<int>(entries.size());
  if (n < k) return;
  // The run's records must be the newest ones, in the order filed: a record
  // someone else filed in between is never swept into this run's step.
  for (int i = 0; i < k; ++i)
    if (undo.GetUndo(n - k + i) != entries[static_cast<std::size_t>(i)].Record) return;
  auto group = std::make_unique<TCompositeCommand>(Description);
  for (const TEntry& e : entries) group->Add(undo.Extract(e.Record));
  undo.AddExecuted(std::move(group));
}

// ===========================================================================
// TDrawUndoStep
// ===========================================================================

TDrawUndoStep::TDrawUndoStep(TCADCanvas* ACanvas, std::string_view Description) : Canvas(ACanvas) {
  if (Canvas == nullptr || Canvas->UndoGroupOpen()) return;
  Canvas->BeginUndoGroup(Description);
  Opened = true;
}

TDrawUndoStep::~TDrawUndoStep() {
  if (Opened && Canvas != nullptr) Canvas->EndUndoGroup();
}

// ===========================================================================
// Helpers
// ===========================================================================

const TCommand* NewestUndoRecordOf(const TCADCanvas* Canvas) {
  if (Canvas == nullptr) return nullptr;
  const TUndoManager& undo = *Canvas->UndoManager;
  return undo.UndoCount() > 0 ? undo.GetUndo(undo.UndoCount() - 1) : nullptr;
}

TDrawObject* PickCommandObject(const TCADCommand& C, int X, int Y,
                               const std::function<bool(const TDrawObject*)>& Accept) {
  TCADCanvas* canvas = C.Canvas();
  TCommandCanvasBridge* bridge = CommandBridge(C);
  if (canvas == nullptr || bridge == nullptr) return nullptr;
  return bridge->PickObjectOfClasses(TPoint{X, Y}, canvas->PickSize, Accept);
}

TDrawObject* FindDrawingObject(const TCADCommand& C, const std::string& Handle) {
  TCADCanvas* canvas = C.Canvas();
  if (canvas == nullptr || Handle.empty()) return nullptr;
  return canvas->FindObjectByHandle(Handle);
}

void ChangeEntity(TCADCanvas* Canvas, TDrawObject* Entity, const std::function<void()>& Apply) {
  if (Canvas == nullptr || Entity == nullptr) {
    Apply();
    return;
  }
  if (Canvas->UndoGroupOpen()) {
    Canvas->RecordObjectState(Entity);
    Apply();
  } else {
    std::unique_ptr<TEntityStateCommand> record = BeginEntityChange(Entity);
    Apply();
    CommitEntityChange(Canvas->UndoManager.get(), std::move(record));
  }
  Canvas->InvalidateSpatialIndex();
  Canvas->Modified();
  Canvas->Invalidate();
}

}  // namespace velmo
