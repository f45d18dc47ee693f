// TCADCanvas: which entity the pointer designates. Candidate collection and
// ordering, the pick operations of commands and of the canvas's own click
// selection, the command pick filter, the rollover candidates and selection
// cycling (the cycled choice and the cycling list), the preview filter and
// corridor parts.
#include <algorithm>
#include <cstdlib>
#include <unordered_set>

#include "canvas/CADCanvas.h"
#include "canvas/SelectionManager.h"
#include "core/ScopeExit.h"
#include "entities/CADDrawingVars.h"
#include "entities/CADHatch.h"
#include "entities/CADMText.h"
#include "entities/Layer.h"

namespace {

bool InClassList(const TEntityClassArray& Classes, const TDrawObject* E) {
  if (Classes.empty()) return true;
  for (const TEntityClass& c : Classes)
    if (c.IsInstance != nullptr && c.IsInstance(E)) return true;
  return false;
}

// Appends E once; Present remembers what the list holds.
void AddOnce(std::vector<TDrawObject*>& List, std::unordered_set<const TDrawObject*>& Present, TDrawObject* E) {
  if (Present.insert(E).second) List.push_back(E);
}

}  // namespace

// ===========================================================================
// Draw order and stale references
// ===========================================================================

void TCADCanvas::SortTopmostFirst(std::vector<TDrawObject*>& Items) {
  if (Items.empty()) return;
  const std::vector<TDrawObject*>& list = EntityList.Items();
  // The positions come from a table checked against the list on every
  // lookup (and repaired after small changes); one that cannot be confirmed
  // asks for a rebuild, so the order always equals a walk of the list from
  // its end.
  std::vector<std::pair<std::int64_t, TDrawObject*>> keyed;
  keyed.reserve(Items.size());
  bool rebuilt = false;
  for (TDrawObject* e : Items) {
    std::int64_t p = DrawOrderCache.Locate(list, e);
    if (p < 0 && !rebuilt) {
      DrawOrderCache.Rebuild(list);
      rebuilt = true;
      p = DrawOrderCache.Locate(list, e);
    }
    if (p >= 0) keyed.emplace_back(p, e);
  }
  std::sort(keyed.begin(), keyed.end(), [](const auto& A, const auto& B) { return A.first > B.first; });
  keyed.erase(std::unique(keyed.begin(), keyed.end(),
                          [](const auto& A, const auto& B) { return A.second == B.second; }),
              keyed.end());
  Items.clear();
  for (const auto& k : keyed) Items.push_back(k.second);
}

void TCADCanvas::ForgetPickReferences(const TDrawObject* Entity) {
  if (!HoverCandidates.Empty()) {
    HoverCandidates.Clear();
    CycleIndex = 0;
    HoverCount = 0;
    LastHoverPos = TPoint{0x7FFFFFFF, 0x7FFFFFFF};
  }
  if (PreviewObjects && !PreviewObjects->Empty()) {
    PreviewObjects->Clear();
    PreviewKey.clear();
  }
  if (Entity == nullptr || ForcedPick == Entity) ForcedPick = nullptr;
  if (Entity == nullptr || CycleHighlight == Entity) CycleHighlight = nullptr;
}

// ===========================================================================
// Corridor parts
// ===========================================================================

TDrawObject* TCADCanvas::FindCorridorOfPart(TDrawObject* Entity) {
  // A corridor part carries the part tag "CORRIDOR_PART" and its corridor's
  // handle; both arrive with the corridor objects. Until then no entity is
  // a corridor part.
  (void)Entity;
  return nullptr;
}

TDrawObject* TCADCanvas::SelectableOwner(TDrawObject* Entity) {
  if (PickParts) return Entity;
  if (TDrawObject* corridor = FindCorridorOfPart(Entity)) return corridor;
  return Entity;
}

bool TCADCanvas::IsEditLocked(TDrawObject* Entity) {
  return Entity != nullptr && (Entity->IsLocked() || FindCorridorOfPart(Entity) != nullptr);
}

// ===========================================================================
// Candidates and picks
// ===========================================================================

void TCADCanvas::CollectPickCandidates(const TPoint& ScreenPt, int Aperture, TDrawObjectList* List,
                                       const TEntityClassArray& Classes, const TPickFilterFunc& Filter,
                                       bool UsePickFilter) {
  if (List == nullptr) return;
  List->Clear();
  if (ForcedPick != nullptr) List->Add(ForcedPick);

  TViewportParams view;
  GetViewportParams(view);
  const std::unique_ptr<TPickProbe> probe = CreatePickProbe(ScreenPt, Aperture, view, F3DMode);
  TDrawObjectList near{false};
  ObjectsNearScreenPoint(ScreenPt, probe->Aperture, &near);
  if (near.Empty()) return;

  // Topmost drawn first; newest handle first unless selection follows the
  // draw order.
  std::vector<TDrawObject*> kept = near.Items();
  SortTopmostFirst(kept);
  if ((DrawingVars->SortEnts & 1) == 0)
    std::stable_sort(kept.begin(), kept.end(),
                     [](const TDrawObject* A, const TDrawObject* B) { return CompareHandlesDescending(A, B) < 0; });

  std::vector<TDrawObject*> linework, areas, extents;
  std::unordered_set<const TDrawObject*> inLinework, inAreas, inExtents;
  for (TDrawObject* e : kept) {
    TDrawObject* owner = SelectableOwner(e);
    if (ForcedPick != nullptr && owner == ForcedPick) continue;
    bool accept = InClassList(Classes, owner);
    if (accept && Filter) accept = Filter(owner);
    if (accept && UsePickFilter && PickFilterActive) accept = PassesPickFilter(owner);
    if (!accept) continue;
    double distance = -1.0;
    // The verdict is the part's own; the list receives its owner.
    switch (GetPickVerdict(e, *probe, distance)) {
      case pvLinework:
        AddOnce(linework, inLinework, owner);
        break;
      case pvArea:
        AddOnce(areas, inAreas, owner);
        break;
      case pvExtentArea:
        AddOnce(extents, inExtents, owner);
        break;
      default:
        break;
    }
  }
  // Linework under the pick box beats any area, whatever the draw order.
  std::unordered_set<const TDrawObject*> listed;
  if (ForcedPick != nullptr) listed.insert(ForcedPick);
  const auto append = [&](const std::vector<TDrawObject*>& From) {
    for (TDrawObject* e : From)
      if (listed.insert(e).second) List->Add(e);
  };
  append(linework);
  if (linework.empty()) {
    append(areas);
    append(extents);
  }
}

TDrawObject* TCADCanvas::PickObjectAt(const TPoint& ScreenPt, int Aperture, const TEntityClassArray& Classes,
                                      const TPickFilterFunc& Filter) {
  ClickConsumed = true;
  if (ForcedPick != nullptr) {
    const bool ok = InClassList(Classes, ForcedPick) && (!Filter || Filter(ForcedPick));
    return ok ? ForcedPick : nullptr;
  }
  TDrawObjectList candidates{false};
  CollectPickCandidates(ScreenPt, Aperture, &candidates, Classes, Filter, false);
  if (candidates.Empty()) return nullptr;
  if (!PickTyped) {
    TDrawObject* cycled = GetCycledObjectAt(ScreenPt);
    if (cycled != nullptr && candidates.IndexOf(cycled) >= 0) return cycled;
  }
  if (candidates.Count() > 1 && std::abs(GetSelectionCycling()) > 1 && !PickTyped) {
    TDrawObject* chosen = OpenSelectionCycleList(ScreenPt, candidates);
    CycleHighlight = nullptr;
    MouseIsDown = false;  // the list took the release
    Refresh();
    return chosen;
  }
  return candidates.First();
}

TDrawObject* TCADCanvas::PickOtherObjectAt(const TPoint& ScreenPt, int Aperture, const TDrawObject* Exclude,
                                           const TDrawObjectList* ExcludeList) {
  TDrawObjectList candidates{false};
  ObjectsAtPoint(ScreenPt, Aperture, &candidates);
  for (TDrawObject* e : candidates) {
    if (e == Exclude) continue;
    if (ExcludeList != nullptr && ExcludeList->IndexOf(e) >= 0) continue;
    return e;
  }
  return nullptr;
}

void TCADCanvas::ObjectsAtPoint(const TPoint& ScreenPt, int Aperture, TDrawObjectList* List) {
  CollectPickCandidates(ScreenPt, Aperture, List, {}, nullptr, false);
}

// ===========================================================================
// The command pick filter
// ===========================================================================

void TCADCanvas::SetPickFilter(const TEntityClassArray& Classes, const TPickFilterFunc& Filter, std::string_view Msg) {
  PickFilterMessage = std::string(Msg);
  PickFilterClasses = Classes;
  PickFilterFunc = Filter;
  PickFilterActive = true;
  LastHoverPos = TPoint{0x7FFFFFFF, 0x7FFFFFFF};
}

void TCADCanvas::ClearPickFilter() {
  if (!PickFilterActive) return;
  PickFilterActive = false;
  PickFilterClasses.clear();
  PickFilterFunc = nullptr;
  PickFilterMessage.clear();
  LastHoverPos = TPoint{0x7FFFFFFF, 0x7FFFFFFF};
}

bool TCADCanvas::PassesPickFilter(TDrawObject* Entity) const {
  if (!InClassList(PickFilterClasses, Entity)) return false;
  return !PickFilterFunc || PickFilterFunc(Entity);
}

bool TCADCanvas::RejectByPickFilter(TDrawObject* Entity) {
  if (!PickFilterActive || Entity == nullptr || PassesPickFilter(Entity)) return false;
  if (!PickFilterMessage.empty()) DoMessage(PickFilterMessage, clMsgError, false);
  return true;
}

// ===========================================================================
// Rollover and selection cycling
// ===========================================================================

void TCADCanvas::UpdateHoverCandidates(const TPoint& ScreenPt) {
  if (ScreenPt == LastHoverPos) return;
  const int oldCount = HoverCandidates.Count();
  TDrawObject* prevFirst = oldCount > 0 ? HoverCandidates.First() : nullptr;
  TDrawObject* prevCurrent =
      CycleIndex >= 0 && CycleIndex < oldCount ? HoverCandidates.Get(CycleIndex) : nullptr;

  AllowLockedPicks = (PreviewFilter & 1) == 0;
  try {
    CollectPickCandidates(ScreenPt, PickTolerance(), &HoverCandidates, {}, nullptr, true);
  } catch (...) {
    AllowLockedPicks = false;
    throw;
  }
  AllowLockedPicks = false;

  const int count = HoverCandidates.Count();
  // A cycling choice survives small moves while the first candidate stays.
  const int current = prevCurrent != nullptr ? HoverCandidates.IndexOf(prevCurrent) : -1;
  CycleIndex = count > 0 && HoverCandidates.First() == prevFirst && current >= 0 ? current : 0;
  HoverCyclePos = ScreenPt;
  if (count != HoverCount || count > 0 || prevFirst != nullptr) {
    HoverCount = count;
    Refresh();
  }
  LastHoverPos = ScreenPt;
}

bool TCADCanvas::CycleHoverCandidate() {
  const int count = HoverCandidates.Count();
  if (count < 2) return false;
  CycleIndex = (std::max(CycleIndex, 0) + 1) % count;
  Refresh();
  return true;
}

TDrawObject* TCADCanvas::GetCycledObjectAt(const TPoint& ScreenPt) const {
  const int count = HoverCandidates.Count();
  if (count == 0 || CycleIndex < 0 || CycleIndex >= count) return nullptr;
  const std::int64_t dx = static_cast<std::int64_t>(ScreenPt.X) - HoverCyclePos.X;
  const std::int64_t dy = static_cast<std::int64_t>(ScreenPt.Y) - HoverCyclePos.Y;
  if (dx > 10 || dx < -10 || dy > 10 || dy < -10) return nullptr;
  TDrawObject* e = HoverCandidates.Get(CycleIndex);
  if (e->Layer != nullptr && e->Layer->Locked) return nullptr;
  return e;
}

bool TCADCanvas::HasCycleCandidatesAt(const TPoint& ScreenPt) {
  if (std::abs(GetSelectionCycling()) < 2 || WaitingForPoint || PickTyped) return false;
  TDrawObjectList candidates{false};
  ObjectsAtPoint(ScreenPt, PickTolerance(), &candidates);
  return candidates.Count() > 1;
}

bool TCADCanvas::SelectionCyclingClick(const TPoint& ScreenPt, bool AddMode) {
  if (std::abs(GetSelectionCycling()) < 2 || WaitingForPoint) return false;
  TDrawObjectList candidates{false};
  ObjectsAtPoint(ScreenPt, PickTolerance(), &candidates);
  if (candidates.Count() < 2) return false;
  TDrawObject* chosen = OpenSelectionCycleList(ScreenPt, candidates);
  CycleHighlight = nullptr;
  if (chosen != nullptr)
    PickSelect(chosen, AddMode);
  else
    Refresh();
  return true;
}

void TCADCanvas::HighlightCycleCandidate(TDrawObject* Entity) {
  CycleHighlight = Entity;
  Refresh();
}

TDrawObject* TCADCanvas::OpenSelectionCycleList(const TPoint& ScreenPt, const TDrawObjectList& Candidates) {
  if (Host == nullptr || Candidates.Empty()) return nullptr;
  TDraftingSettings s;
  DrawingVars->GetDraftingSettings(s);
  const TPoint at = Host->ClientToScreen(ScreenPt);
  // The list runs a nested event loop: the window must not free this
  // drawing meanwhile (InModalWait), and an entity erased meanwhile is no
  // answer.
  ++ModalWaitDepth;
  velmo::TScopeExit leave([this] { --ModalWaitDepth; });
  TDrawObject* chosen = Host->ShowSelectionCyclePopup(
      at, Candidates, [this](TDrawObject* E) { HighlightCycleCandidate(E); }, s.selCycleStatic,
      static_cast<int>(s.selCycleQuadrant), s.selCycleDistance, s.selCycleTitleBar);
  return chosen != nullptr && EntityList.IndexOf(chosen) >= 0 ? chosen : nullptr;
}

// ===========================================================================
// Preview filter and culverts
// ===========================================================================

bool TCADCanvas::IsPreviewFiltered(const TDrawObject* Entity) {
  if (Entity == nullptr) return false;
  if ((PreviewFilter & 1) != 0 && Entity->Layer != nullptr && Entity->Layer->Locked) return true;
  // Bits 2 (block references of external references) and 4 (tables) take
  // effect once those entity classes exist.
  if ((PreviewFilter & 8) != 0 && dynamic_cast<const TCADMText*>(Entity) != nullptr) return true;
  if ((PreviewFilter & 16) != 0 && dynamic_cast<const TCADHatch*>(Entity) != nullptr) return true;
  if ((PreviewFilter & 32) != 0 && DrawingVars->Groups.Count() > 0) {
    std::vector<TCADGroup*> groups;
    DrawingVars->Groups.GetGroupsOfHandle(Entity->Handle, groups);
    if (!groups.empty()) return true;
  }
  return false;
}

void TCADCanvas::RequestEditCulvert(TDrawObject* Entity) {
  if (Entity == nullptr || !OnEditCulvert) return;
  EditingCulvert = Entity;
  velmo::TScopeExit edited([this] { EditingCulvert = nullptr; });
  OnEditCulvert(this);
}
