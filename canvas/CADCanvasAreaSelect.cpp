// TCADCanvas: selecting by area. The rectangle and polygon tests of window,
// crossing, polygon and fence selection, the preview of what an area would
// select while it is drawn, the command framework's selection window, the
// end of a lasso, selection by polygon, and the rule that selecting a
// member of an object group selects the group.
#include <algorithm>
#include <cstdint>

#include "canvas/CADCanvas.h"
#include "canvas/SelectionManager.h"
#include "core/NumberText.h"
#include "core/ProcessSettings.h"
#include "entities/CADDrawingVars.h"

namespace {

// Fast rejection of a segment pair whose boxes do not meet; no proper
// crossing is lost, since a proper crossing point lies in both boxes.
bool SegmentBoxesApart(const TPoint3D& A1, const TPoint3D& A2, const TPoint3D& B1, const TPoint3D& B2) {
  return std::max(A1.X, A2.X) < std::min(B1.X, B2.X) || std::max(B1.X, B2.X) < std::min(A1.X, A2.X) ||
         std::max(A1.Y, A2.Y) < std::min(B1.Y, B2.Y) || std::max(B1.Y, B2.Y) < std::min(A1.Y, A2.Y);
}

}  // namespace

// ===========================================================================
// Settings read by the area tools
// ===========================================================================

bool TCADCanvas::SelectionPreviewEnabled(bool DuringObjectRequest) const {
  return (SelectionPreview & (DuringObjectRequest ? 2 : 1)) != 0;
}

std::uint8_t TCADCanvas::SelectionAreaAlpha() const {
  if (SelectionArea == 0) return 0;
  const int opacity = std::clamp(SelectionAreaOpacity, 0, 100);
  return static_cast<std::uint8_t>(velmo::RoundHalfEven(opacity * 255.0 / 100.0));
}

void TCADCanvas::ScreenRectToWorldBox(TBoundingBox& Box, const TPoint& P1, const TPoint& P2) const {
  const TPoint3D a = ScreenToWorld(P1);
  const TPoint3D b = ScreenToWorld(P2);
  Box = TBoundingBox{std::min(a.X, b.X), std::min(a.Y, b.Y), -1e30, std::max(a.X, b.X), std::max(a.Y, b.Y), 1e30};
}

// ===========================================================================
// Entity tests
// ===========================================================================

bool TCADCanvas::ObjectInSelectionBox(TDrawObject* Entity, const TBoundingBox& Box, bool Crossing) {
  if (!IsObjectPickable(Entity)) return false;
  if (PickFilterActive && !PassesPickFilter(Entity)) return false;
  const TBoundingBox& b = Entity->Bounds;
  if (BoxIsEmpty(b)) return false;
  return Crossing ? BoxesIntersect2D(b, Box) : BoxContainsBox2D(Box, b);
}

bool TCADCanvas::ObjectInSelectionPolygon(TDrawObject* Entity, const TPoint3DArray& Polygon, int Mode,
                                          const TBoundingBox& Box) {
  if (!IsObjectPickable(Entity)) return false;
  if (PickFilterActive && !PassesPickFilter(Entity)) return false;
  const TBoundingBox& b = Entity->Bounds;
  if (b.MaxX < Box.MinX || b.MinX > Box.MaxX || b.MaxY < Box.MinY || b.MinY > Box.MaxY) return false;
  const std::size_t n = Polygon.size();
  if (n == 0) return false;
  const std::size_t edges = Mode == 2 ? n - 1 : n;

  TPoint3DArray t;
  Entity->GetTessellation(t);
  if (t.empty())
    t = {TPoint3D{b.MinX, b.MinY, b.MinZ}, TPoint3D{b.MaxX, b.MinY, 0.0}, TPoint3D{b.MaxX, b.MaxY, b.MaxZ},
         TPoint3D{b.MinX, b.MaxY, 0.0}, TPoint3D{b.MinX, b.MinY, b.MinZ}};

  bool crosses = false;
  for (std::size_t i = 0; i + 1 < t.size() && !crosses; ++i) {
    for (std::size_t j = 0; j < edges; ++j) {
      const TPoint3D& p = Polygon[j];
      const TPoint3D& q = Polygon[(j + 1) % n];
      if (SegmentBoxesApart(t[i], t[i + 1], p, q)) continue;
      if (SegmentsCrossProperly(t[i], t[i + 1], p, q)) {
        crosses = true;
        break;
      }
    }
  }
  if (Mode == 2) return crosses;

  bool allInside = true;
  for (const TPoint3D& p : t)
    if (!PointInWorldPolygon(p, Polygon)) {
      allInside = false;
      break;
    }
  if (Mode == 0) return allInside && !crosses;
  return crosses || allInside || PointInWorldPolygon(t.front(), Polygon);
}

// ===========================================================================
// Previews
// ===========================================================================

void TCADCanvas::ClearSelectionPreview() {
  PreviewKey.clear();
  if (PreviewObjects) PreviewObjects->Clear();
}

void TCADCanvas::UpdateSelectionPreview(const TBoundingBox& Box, const TPoint3DArray& Polygon, int Mode,
                                        bool IsRect) {
  if (!PreviewObjects) PreviewObjects = std::make_unique<TDrawObjectList>(false);
  PreviewObjects->Clear();
  if (SelectionPreviewLimit < 1) return;
  TDrawObjectList candidates{false};
  ObjectsInRect(Box, &candidates);
  for (TDrawObject* e : candidates) {
    const bool hit = IsRect ? ObjectInSelectionBox(e, Box, Mode == 1) : ObjectInSelectionPolygon(e, Polygon, Mode, Box);
    if (!hit || IsPreviewFiltered(e)) continue;
    PreviewObjects->Add(e);
    // Over the limit the preview shows nothing rather than a part.
    if (PreviewObjects->Count() > SelectionPreviewLimit) {
      PreviewObjects->Clear();
      break;
    }
  }
}

void TCADCanvas::PreviewRectSelection(const TPoint& P1, const TPoint& P2, int Mode) {
  std::string key = velmo::Format("R%d,%d,%d,%d,%d", {P1.X, P1.Y, P2.X, P2.Y, Mode});
  if (key == PreviewKey) return;
  PreviewKey = std::move(key);
  const TPoint topLeft{std::min(P1.X, P2.X), std::min(P1.Y, P2.Y)};
  const TPoint bottomRight{std::max(P1.X, P2.X), std::max(P1.Y, P2.Y)};
  TBoundingBox box;
  ScreenRectToWorldBox(box, topLeft, bottomRight);
  UpdateSelectionPreview(box, {}, Mode, true);
  Refresh();
}

void TCADCanvas::PreviewPolygonSelection(const std::vector<TPoint>& Points, int Mode) {
  // The key: point count, mode and a 48-bit hash of the points.
  std::uint64_t hash = 0;
  for (const TPoint& p : Points)
    hash = (static_cast<std::uint64_t>(static_cast<std::int64_t>(p.X)) * 7919u + hash * 31u +
            static_cast<std::uint64_t>(static_cast<std::int64_t>(p.Y))) &
           0xFFFFFFFFFFFFull;
  const int n = static_cast<int>(Points.size());
  std::string key = velmo::Format("S%d,%d,%d", {n, Mode, static_cast<long long>(hash)});
  if (key == PreviewKey) return;
  PreviewKey = std::move(key);
  if (n >= 2 && (Mode == 2 || n >= 3)) {
    TPoint3DArray world;
    world.reserve(Points.size());
    for (const TPoint& p : Points) world.push_back(ScreenToWorld(p));
    TBoundingBox box;
    PointsBounds2D(box, world);
    UpdateSelectionPreview(box, world, Mode, false);
    Refresh();
  } else if (PreviewObjects) {
    PreviewObjects->Clear();
  }
}

void TCADCanvas::SetSelectionWindow(const std::vector<TPoint>& Points, int Mode, bool IsRect) {
  SelectionWindowPoints = Points;
  SelectionWindowMode = Mode;
  SelectionWindowIsRect = IsRect;
  if (!SelectionPreviewEnabled(true))
    ClearSelectionPreview();
  else if (IsRect && Points.size() == 2)
    PreviewRectSelection(Points[0], Points[1], Mode == 1 ? 1 : 0);
  else
    PreviewPolygonSelection(Points, Mode);
  Refresh();
}

void TCADCanvas::ClearSelectionWindow() {
  if (SelectionWindowPoints.empty()) return;
  SelectionWindowPoints.clear();
  ClearSelectionPreview();
  Refresh();
}

// ===========================================================================
// Lasso and polygon selection, group members
// ===========================================================================

void TCADCanvas::FinishLasso(bool Remove) {
  LassoActive = false;
  State = cstNone;
  ClearSelectionPreview();
  const int used = std::clamp(LassoCount, 0, static_cast<int>(LassoPoints.size()));
  if (used > 2 || (LassoCrossing == 2 && used > 1)) {
    TPoint3DArray world;
    world.reserve(static_cast<std::size_t>(used));
    for (int i = 0; i < used; ++i) world.push_back(ScreenToWorld(LassoPoints[static_cast<std::size_t>(i)]));
    SelectByPolygon(world, LassoCrossing, Remove);
  }
  LassoCount = 0;
  Refresh();
}

void TCADCanvas::SelectByPolygon(const TPoint3DArray& Polygon, int Mode, bool Remove) {
  ClearSelectionPreview();
  if (Polygon.size() < 2) return;
  TBoundingBox box;
  PointsBounds2D(box, Polygon);
  LastSelectionBox = box;
  LastSelectionCrossing = false;
  ++SelectionRectCount;
  int caught = 0;
  if (Remove) Selection->BeginRemoval();
  // The entity list does not change while the selection does.
  for (TDrawObject* e : EntityList) {
    if (!ObjectInSelectionPolygon(e, Polygon, Mode, box)) continue;
    TDrawObject* owner = SelectableOwner(e);
    if (Remove)
      Selection->Remove(owner);
    else
      Selection->Add(owner);
    SelectGroupMembers(owner);
    ++caught;
  }
  if (Remove) Selection->EndRemoval();
  // One notification for the whole area rather than one per entity.
  if (caught > 0 || ((velmo::ProcessSettings().PICKSTYLE & 1) != 0 && DrawingVars->Groups.Count() > 0)) {
    DoSelectionChanged();
    Refresh();
  }
}

void TCADCanvas::SelectGroupMembers(TDrawObject* Entity) {
  if (Entity == nullptr || (velmo::ProcessSettings().PICKSTYLE & 1) == 0 || DrawingVars->Groups.Count() == 0)
    return;
  const bool selected = Entity->IsSelected();
  std::vector<TCADGroup*> groups;
  DrawingVars->Groups.GetGroupsOfHandle(Entity->Handle, groups);
  for (const TCADGroup* g : groups) {
    if (!g->Selectable) continue;
    for (const std::string& h : g->Members) {
      TDrawObject* m = FindObjectByHandle(h);
      if (m == nullptr || m == Entity || !IsObjectPickable(m)) continue;
      if (selected)
        Selection->Add(m);
      else
        Selection->Remove(m);
    }
  }
}
