// TCADCanvas: selection operations.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "canvas/CADCanvas.h"
#include "canvas/SelectionManager.h"
#include "canvas/UndoRedo.h"
#include "core/DebugLog.h"
#include "core/ParallelFor.h"
#include "entities/CADMText.h"
#include "entities/CADPolyline.h"
#include "entities/Layer.h"

const TDrawObjectList& TCADCanvas::GetSelection() const { return Selection->Items; }

void TCADCanvas::DoSelectionChanged() {
  const std::int64_t t0 = velmo::CanvasTickMs();
  if (OnSelectionChanged) OnSelectionChanged(this, Selection->Items);
  DebugLogFmt("Selection", "DoSelectionChanged: event fired in %d ms, count=%d",
              static_cast<long long>(velmo::CanvasTickMs() - t0), Selection->Count());
  // The property inspector follows the selection here once it is attached
  // to the canvas.
  UpdateQuickProperties();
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
  // Block-array items picked by a click are reset here once arrays exist.
  SelectGroupMembers(Entity);
  DoSelectionChanged();
  Refresh();
}

bool TCADCanvas::PickAt(const TPoint& ScreenPoint, bool Shift) {
  TDrawObject* candidate = GetCycledObjectAt(ScreenPoint);
  if (candidate == nullptr) candidate = PickOtherObjectAt(ScreenPoint, PickTolerance(), nullptr, nullptr);
  if (candidate == nullptr || !RejectByPickFilter(candidate)) PickSelect(candidate, Shift);
  CycleIndex = 0;
  return candidate != nullptr;
}

void TCADCanvas::SelectInRect(const TPoint& Corner1, const TPoint& Corner2, bool Crossing, bool Shift) {
  const std::int64_t t0 = velmo::CanvasTickMs();
  ClearSelectionPreview();
  TBoundingBox box;
  ScreenRectToWorldBox(box, Corner1, Corner2);
  LastSelectionBox = box;
  LastSelectionCrossing = Crossing;
  ++SelectionRectCount;
  if ((PickAdd == 0 || PickAdd == 3) && !Shift) ClearSelection();

  TDrawObjectList candidates{false};
  ObjectsInRect(box, &candidates);
  if (Selection->Items.Capacity() < candidates.Count()) Selection->Items.SetCapacity(candidates.Count());
  // The tests only read the entities, so large windows test in parallel;
  // a command's pick filter runs its own code and is asked on this thread.
  const std::vector<TDrawObject*>& cand = candidates.Items();
  std::vector<std::uint8_t> match(cand.size(), 0);
  constexpr std::size_t kChunk = 4096;
  const auto testRange = [&](std::size_t From, std::size_t To) {
    for (std::size_t i = From; i < To; ++i) match[i] = ObjectInSelectionBox(cand[i], box, Crossing) ? 1 : 0;
  };
  if (PickFilterActive || cand.size() < 4 * kChunk) {
    testRange(0, cand.size());
  } else {
    const int chunks = static_cast<int>((cand.size() + kChunk - 1) / kChunk);
    ParallelFor(0, chunks - 1, [&](int c) {
      const std::size_t from = static_cast<std::size_t>(c) * kChunk;
      testRange(from, std::min(cand.size(), from + kChunk));
    });
  }

  const bool remove = Shift && (PickAdd == 1 || PickAdd == 2);
  if (remove) Selection->BeginRemoval();
  int matched = 0;
  for (std::size_t i = 0; i < cand.size(); ++i) {
    if (match[i] == 0) continue;
    TDrawObject* e = cand[i];
    ++matched;
    TDrawObject* target = SelectableOwner(e);
    if (remove)
      Selection->Remove(target);
    else
      Selection->Add(target);
    SelectGroupMembers(target);
  }
  if (remove) Selection->EndRemoval();
  DebugLogFmt("Selection", "SelectInRect: %d cand, %d matched, crossing=%s in %d ms",
              candidates.Count(), matched, Crossing ? "Y" : "N", static_cast<long long>(velmo::CanvasTickMs() - t0));
  DoSelectionChanged();
  DebugLogFmt("Selection", "SelectInRect: total %d ms (incl. DoSelectionChanged)",
              static_cast<long long>(velmo::CanvasTickMs() - t0));
  Refresh();
}

bool TCADCanvas::IsInsideDragExempt(const TDrawObject* Entity) const {
  // Tunnel section lines join once their class exists.
  return dynamic_cast<const TCADPolyline*>(Entity) != nullptr || dynamic_cast<const TCADMText*>(Entity) != nullptr;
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
