// TCADCanvas: the entity pass. Which entities belong to a frame (the spatial
// index over the visible window plus the unbounded ones, in drawing order),
// and how each is drawn: hidden layers and entities skipped, tiny ones as a
// single dot, a failing one logged and skipped. The frame's colour rules
// (white draws black on a light background) go on the render context's
// frame parameters for the pass; the pass reads the entities and never
// writes them.
#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

#include "canvas/CADCanvas.h"
#include "canvas/CADDocumentIndex.h"
#include "canvas/ObjectSpatialIndex.h"
#include "core/DebugLog.h"
#include "core/ScopeExit.h"
#include "entities/CAD3DFace.h"
#include "entities/CADDrawingVars.h"
#include "entities/CADPolyfaceMesh.h"
#include "entities/CADWipeout.h"
#include "entities/DrawObject.h"
#include "entities/Layer.h"

namespace velmo {

bool IsLightBackground(TColor Color) {
  const int r = Color & 0xFF, g = (Color >> 8) & 0xFF, b = (Color >> 16) & 0xFF;
  return 299 * r + 587 * g + 114 * b > 128000;
}

double DotThresholdFor(int EntityCount) {
  if (EntityCount > 200000) return 12.0;
  if (EntityCount > 50000) return 6.0;
  return 1.5;
}

void MoveWipeoutsLast(TDrawObjectList& List, const std::function<bool(const TDrawObject*)>& IsWipeout) {
  auto& items = List.Items();
  const auto wipeouts = std::count_if(items.begin(), items.end(), IsWipeout);
  if (wipeouts == 0 || wipeouts == static_cast<std::ptrdiff_t>(items.size())) return;
  std::stable_partition(items.begin(), items.end(), [&](const TDrawObject* E) { return !IsWipeout(E); });
}

void RestoreDrawOrder(TDrawObjectList& List, const TDrawObjectList& Order, std::int32_t Stamp) {
  const std::size_t found = static_cast<std::size_t>(List.Count());
  const auto& order = Order.Items();
  if (found < 2) return;
  if (found * 8 >= order.size()) {
    // Most of the drawing is listed: one pass over it by the query's stamp.
    List.Clear();
    for (TDrawObject* e : order) {
      if (e == nullptr || e->QueryStamp != Stamp) continue;
      List.Add(e);
      if (static_cast<std::size_t>(List.Count()) == found) break;
    }
    return;
  }
  // A few entities of a large drawing: a pass over the drawing's pointers
  // alone, tested against a small open-addressed table of the listed ones
  // (no entity is touched that is not listed).
  std::size_t size = 16;
  while (size < found * 4) size *= 2;
  std::vector<const TDrawObject*> table(size, nullptr);
  const auto slot = [&](const TDrawObject* E) {
    return static_cast<std::size_t>((reinterpret_cast<std::uintptr_t>(E) >> 4) * 0x9E3779B97F4A7C15ull) &
           (size - 1);
  };
  for (const TDrawObject* e : List) {
    std::size_t i = slot(e);
    while (table[i] != nullptr && table[i] != e) i = (i + 1) & (size - 1);
    table[i] = e;
  }
  List.Clear();
  for (TDrawObject* e : order) {
    if (e == nullptr) continue;
    std::size_t i = slot(e);
    while (table[i] != nullptr && table[i] != e) i = (i + 1) & (size - 1);
    if (table[i] != e) continue;
    List.Add(e);
    if (static_cast<std::size_t>(List.Count()) == found) break;
  }
}

}  // namespace velmo

namespace {

constexpr std::uint32_t Bit(TDocumentIndex::TTypedList Kind) { return 1u << Kind; }

bool IsConstructionLine(const TDrawObject* E) {
  return (TDocumentIndex::TypedListMask(E) & Bit(TDocumentIndex::tlXLines)) != 0;
}

bool IsWipeoutEntity(const TDrawObject* E) { return dynamic_cast<const TCADWipeout*>(E) != nullptr; }

// Faces and meshes keep their full drawing however small they are on screen
// (they make up surfaces whose parts are each tiny).
bool IsFaceOrMesh(const TDrawObject* E) {
  return dynamic_cast<const TCADFace*>(E) != nullptr || dynamic_cast<const TCADPolyfaceMesh*>(E) != nullptr;
}

}  // namespace

bool CivilDrawCategory(const TDrawObject* Entity, int& Category) {
  const std::uint32_t mask = TDocumentIndex::TypedListMask(Entity);
  if (mask & Bit(TDocumentIndex::tlSurfaces))
    Category = 0;
  else if (mask & Bit(TDocumentIndex::tlParcels))
    Category = 1;
  else if (mask & Bit(TDocumentIndex::tlAlignments))
    Category = 2;
  else if (mask & Bit(TDocumentIndex::tlSurveyPoints))
    Category = 3;
  else
    return false;
  return true;
}

void TCADCanvas::CollectVisibleObjects(TDrawObjectList& List) {
  List.Clear();
  if (F3DMode) {
    for (TDrawObject* e : EntityList)
      if (e != nullptr && !IsConstructionLine(e)) List.Add(e);
    for (TDrawObject* x : GetXLines()) List.Add(x);
  } else {
    TBoundingBox box;
    if (RenderWindowOverride) {
      box = RenderWindow;
    } else {
      const int w = ClientWidth(), h = ClientHeight();
      const TPoint corners[4] = {{0, 0}, {w, 0}, {w, h}, {0, h}};
      box = TBoundingBox{1e300, 1e300, 0.0, -1e300, -1e300, 0.0};
      for (const TPoint& c : corners) {
        const TPoint3D p = ScreenToWorld(c);
        box.MinX = std::min(box.MinX, p.X);
        box.MaxX = std::max(box.MaxX, p.X);
        box.MinY = std::min(box.MinY, p.Y);
        box.MaxY = std::max(box.MaxY, p.Y);
      }
    }
    box.MinZ = -1e30;
    box.MaxZ = 1e30;
    FlushSpatialIndex();
    SpatialIndex->Query(box, List);
    const std::int32_t stamp = SpatialIndex->QueryStamp;
    for (TDrawObject* x : GetXLines()) {
      if (stamp != 0 && x->QueryStamp == stamp) continue;
      x->QueryStamp = stamp;
      List.Add(x);
    }
    // The index answers bucket by bucket; the frame draws in the drawing's
    // order, so that what lies on top stays on top. Every listed entity
    // carries the query's stamp.
    if (List.Count() > 1 && stamp != 0) velmo::RestoreDrawOrder(List, EntityList, stamp);
  }
  velmo::MoveWipeoutsLast(List, IsWipeoutEntity);

  VisibleZMin = 1e30;
  VisibleZMax = -1e30;
  VisibleZRangeValid = false;
  constexpr std::uint32_t elevated = Bit(TDocumentIndex::tlSurfaces) | Bit(TDocumentIndex::tlPointClouds);
  for (TDrawObject* e : List) {
    if ((TDocumentIndex::TypedListMask(e) & elevated) == 0) continue;
    VisibleZMin = std::min(VisibleZMin, e->Bounds.MinZ);
    VisibleZMax = std::max(VisibleZMax, e->Bounds.MaxZ);
    VisibleZRangeValid = true;
  }
  if (VisibleZRangeValid && VisibleZMax - VisibleZMin < 1.0) {
    VisibleZMin -= 1.0;
    VisibleZMax += 1.0;
  }
}

void TCADCanvas::DrawEntities(TCADRenderContext& RC) {
  TViewportParams view;
  GetViewportParams(view);
  RC.PixelScale = (std::fabs(view.ScaleX) + std::fabs(view.ScaleY)) * 0.5;
  const bool hosted = HostCanvas != nullptr && HostCanvas != this;
  if (hosted) {
    RC.ShowLineweights = HostCanvas->DrawingVars->LwDisplay;
    RC.LineweightScale = RC.PixelScale;
  } else {
    RC.ShowLineweights = DrawingVars->LwDisplay;
    RC.LineweightScale = 0.0;
  }

  // The frame's colour rules and the report of the pick recordings go on
  // the context for the pass and are put back when it ends, however it ends.
  const velmo::TFrameParams savedFrame = RC.Frame;
  double* const savedOvershoot = RC.PickOvershoot;
  TCADRenderContext* const savedRC = FPassRC;
  velmo::TScopeExit restore([this, &RC, savedFrame, savedOvershoot, savedRC] {
    RC.Frame = savedFrame;
    RC.PickOvershoot = savedOvershoot;
    FPassRC = savedRC;
  });
  RC.Frame.LightBackground = velmo::IsLightBackground(BackgroundColor);
  RC.PickOvershoot = &PickOvershoot;

  TDrawObjectList collected{false};
  TDrawObjectList* list = &DrawList;
  if (!Painting) {
    CollectVisibleObjects(collected);
    list = &collected;
  }
  FPassRC = &RC;
  FPassView = view;
  FPassDotThreshold = velmo::DotThresholdFor(list->Count());

  if (!hosted && !CivilDrawOrder.empty()) {
    std::vector<TDrawObject*> categories[4];
    std::vector<TDrawObject*> rest;
    for (TDrawObject* e : *list) {
      int category = -1;
      if (CivilDrawCategory(e, category))
        categories[category].push_back(e);
      else
        rest.push_back(e);
    }
    for (const std::int32_t c : CivilDrawOrder) {
      if (c < 0 || c > 3) continue;
      for (TDrawObject* e : categories[c]) DrawEntity(e, true);
    }
    for (TDrawObject* e : rest) DrawEntity(e, false);
  } else {
    for (TDrawObject* e : *list) DrawEntity(e, false);
  }
  // A layout's viewports draw their model content and decorations here
  // once layouts exist.
}

void TCADCanvas::DrawEntity(TDrawObject* Entity, bool OrderedPass) {
  if (Entity == nullptr || FPassRC == nullptr) return;
  TCADRenderContext& rc = *FPassRC;
  if ((Entity->Layer != nullptr && !Entity->Layer->IsVisible()) || Entity->Hidden) return;
  // Entities carry no reference-edit working-set flag yet: nothing fades.
  if (FadePercent > 0) rc.Frame.FadePercent = 0;
  const std::uint32_t mask = TDocumentIndex::TypedListMask(Entity);
  if (rc.IsSuspended() && (mask & Bit(TDocumentIndex::tlSurveyPoints)) != 0) return;
  if (RetainedPassActive && RetainedHoldsHook && RetainedHoldsHook(Entity)) return;

  if ((mask & Bit(TDocumentIndex::tlXLines)) == 0) {
    const TBoundingBox& b = Entity->Bounds;
    const double sw = std::fabs(FPassView.ScaleX) * (b.MaxX - b.MinX);
    const double sh = std::fabs(FPassView.ScaleY) * (b.MaxY - b.MinY);
    const bool keepFull = ((mask & Bit(TDocumentIndex::tlCulverts)) != 0 || IsFaceOrMesh(Entity)) &&
                          (OrderedPass || F3DMode);
    if (!keepFull && sw > 0.0 && sh > 0.0 && sw < FPassDotThreshold && sh < FPassDotThreshold) {
      const TPoint p =
          ::WorldToScreen(TPoint3D{(b.MinX + b.MaxX) * 0.5, (b.MinY + b.MaxY) * 0.5, 0.0}, FPassView);
      rc.SetPixel(p.X, p.Y, Entity->GetEffectiveColor(rc.Frame));
      return;
    }
  }

  try {
    Entity->Paint(rc, FPassView);
  } catch (const std::exception& e) {
    DebugLogFmt("Draw", "entity draw failed %s: %s", Entity->TypeName(), std::string(e.what()));
  } catch (...) {
    DebugLogFmt("Draw", "entity draw failed %s: %s", Entity->TypeName(), std::string("unknown error"));
  }
}
