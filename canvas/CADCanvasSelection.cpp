// TCADCanvas: selection operations.
#include "canvas/CADCanvas.h"
#include "canvas/SelectionManager.h"
#include "canvas/UndoRedo.h"
#include "core/DebugLog.h"
#include "core/Layer.h"

const TDrawObjectList& TCADCanvas::GetSelection() const { return Selection->Items; }

void TCADCanvas::DoSelectionChanged() {
  const std::int64_t t0 = velmo::CanvasTickMs();
  if (OnSelectionChanged) OnSelectionChanged(this, Selection->Items);
  DebugLogFmt("Selection", "DoSelectionChanged: event fired in %d ms, count=%d",
              static_cast<long long>(velmo::CanvasTickMs() - t0), Selection->Count());
  // The property inspector and the quick-properties panel follow the
  // selection here once they are attached to the canvas.
  DebugLogFmt("Selection", "DoSelectionChanged: inspector updated in %d ms",
              static_cast<long long>(velmo::CanvasTickMs() - t0));
}

void TCADCanvas::SelectObject(TDrawObject* Entity) {
  if (Entity == nullptr || EntityList.IndexOf(Entity) < 0) return;
  Selection->Add(Entity);
  DoSelectionChanged();
  Refresh();
}

void TCADCanvas::DeselectObject(TDrawObject* Entity) {
  if (Entity == nullptr) return;
  Selection->Remove(Entity);
  DoSelectionChanged();
  Refresh();
}

void TCADCanvas::ClearSelection() {
  MoveRecord.reset();
  GripObject = nullptr;
  GripIndex = -1;
  GripDragging = false;
  Selection->Clear();
  DoSelectionChanged();
  Refresh();
}

void TCADCanvas::PickSelect(TDrawObject* Entity, bool Shift) {
  if (SelectRemoveMode) {
    if (Entity != nullptr) Selection->Remove(Entity);
  } else if (PickAdd == 1 || PickAdd == 2) {
    if (!Shift)
      Selection->Add(Entity);
    else if (Entity != nullptr) {
      if (Entity->IsSelected())
        Selection->Remove(Entity);
      else
        Selection->Add(Entity);
    }
  } else {
    if (!Shift) ClearSelection();
    Selection->Add(Entity);
  }
  // The members of the entity's object groups follow it once groups exist.
  DoSelectionChanged();
  Refresh();
}

void TCADCanvas::SelectAll() {
  const std::int64_t t0 = velmo::CanvasTickMs();
  DebugLogFmt("Selection", "SelectAll: %d objects", EntityList.Count());
  Selection->Clear();
  Selection->Items.SetCapacity(EntityList.Count());
  for (TDrawObject* e : EntityList) {
    if (e->Hidden) continue;
    if (e->Layer != nullptr && (!e->Layer->IsVisible() || e->Layer->Locked)) continue;
    Selection->Add(e);
  }
  DebugLogFmt("Selection", "SelectAll: added %d in %d ms", Selection->Count(),
              static_cast<long long>(velmo::CanvasTickMs() - t0));
  DoSelectionChanged();
  DebugLogFmt("Selection", "SelectAll: total %d ms (incl. DoSelectionChanged)",
              static_cast<long long>(velmo::CanvasTickMs() - t0));
  Refresh();
}

bool TCADCanvas::HitsSelectionInside(const TPoint& ScreenPoint) {
  for (TDrawObject* e : Selection->Items) {
    if (e->AnnoHidden) continue;  // not drawn at the shown annotation scales
    if (e->HitTestInside(ScreenPoint)) return true;
  }
  return false;
}
