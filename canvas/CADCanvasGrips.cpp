// TCADCanvas, grips: the grip hit test, one step of a grip drag with object
// and grid snap, the drag recorded as one undo step, the drag started from a
// menu, and the grip squares painted on the selection (with the dotted
// outlines of an entity's other annotative representations and the padlock
// of a locked entity).
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

#include "canvas/CADCanvas.h"
#include "canvas/UndoRedo.h"
#include "core/Colors.h"
#include "core/ProcessSettings.h"
#include "core/ScopeExit.h"
#include "entities/CADAnnoScale.h"
#include "entities/DrawObject.h"

namespace velmo {
std::function<void(TCADCanvas* Canvas, TDrawObject* Entity, int GripIndex, const TPoint& ScreenPos)> GripMenuHook;
}  // namespace velmo

namespace {

// The menu-started drag's press position: far outside any client position,
// so that the first pointer move already counts as a drag.
constexpr std::int32_t kFarPress = -536870911;
// A drag that ends closer than this (|dx| + |dy|) to its start records nothing.
constexpr double kGripMoveSlack = 1e-4;

// A rectangle with its right and bottom edges one pixel out, as the render
// contexts draw them.
void Square(TCADRenderContext& RC, int X, int Y, int H) { RC.Rectangle(X - H, Y - H, X + H + 1, Y + H + 1); }

void Stroke(TCADRenderContext& RC, int X1, int Y1, int X2, int Y2) {
  RC.MoveTo(X1, Y1);
  RC.LineTo(X2, Y2);
}

}  // namespace

bool TCADCanvas::GripAt(const TPoint& ScreenPt, int Aperture, TDrawObject*& Entity, int& Index) {
  Entity = nullptr;
  Index = -1;
  long long best = LLONG_MAX;
  const long long limit = static_cast<long long>(Aperture) * Aperture;
  TViewportParams view;
  GetViewportParams(view);
  TPoint3DArray grips;
  for (TDrawObject* e : GetSelection()) {
    if (e == nullptr || IsEditLocked(e)) continue;
    grips.clear();
    e->GetGripPoints(grips);
    for (std::size_t j = 0; j < grips.size(); ++j) {
      const TPoint s = ::WorldToScreen(grips[j], view);
      const long long dx = static_cast<long long>(s.X) - ScreenPt.X, dy = static_cast<long long>(s.Y) - ScreenPt.Y;
      const long long d = dx * dx + dy * dy;
      if (d > limit || d >= best) continue;
      best = d;
      Entity = e;
      Index = static_cast<int>(j);
    }
  }
  return Entity != nullptr;
}

void TCADCanvas::BeginGripDrag(TDrawObject* Entity, int Index) {
  TPoint3DArray grips;
  Entity->GetGripPoints(grips);
  GripObject = Entity;
  GripIndex = Index;
  GripStartPoint = Index >= 0 && Index < static_cast<int>(grips.size()) ? grips[static_cast<std::size_t>(Index)]
                                                                         : TPoint3D{};
  MoveRecord.reset();
  GripDragging = true;
  State = cstMoving;
  Entity->BeginUpdate();
  if (RetainedGeometry) ExcludeFromBatches(Entity);
}

void TCADCanvas::BeginMenuGripDrag(TDrawObject* Entity, int GripIndex) {
  if (Entity == nullptr || !Entity->Selected || GripIndex < 0) return;
  TPoint3DArray grips;
  Entity->GetGripPoints(grips);
  if (GripIndex >= static_cast<int>(grips.size())) return;
  BeginGripDrag(Entity, GripIndex);
  MouseIsDown = true;
  MouseDownPos = TPoint{kFarPress, kFarPress};
  Invalidate();
}

void TCADCanvas::DragGripTo(const TPoint& ScreenPt) {
  if (GripObject == nullptr || GripIndex < 0) return;
  // Object snap, searched again after a move of more than 2 pixels; the
  // dragged grip yields no snap of its own.
  if (OsnapEnabled) {
    if (std::abs(ScreenPt.X - SnapSearchPos.X) > 2 || std::abs(ScreenPt.Y - SnapSearchPos.Y) > 2) {
      velmo::TScopeExit restore([this] {
        SnapExcludeObject = nullptr;
        SnapExcludeVertex = -1;
      });
      SnapExcludeObject = GripObject;
      SnapExcludeVertex = GripIndex;
      UpdateObjectSnap(ScreenPt);
      SnapSearchPos = ScreenPt;
    }
  } else {
    CurrentSnap = TOsnapResultClear;
  }
  // The target: the snap, the grid, or the plain point. Ortho and polar
  // tracking do not constrain grips.
  TPoint3D target;
  if (OsnapEnabled && CurrentSnap.Found) {
    target = CurrentSnap.Point;
  } else {
    target = ScreenToWorld(ScreenPt);
    if (SnapMode) SnapToGrid(target, target);
  }
  GripObject->MoveGrip(GripIndex, target);
  SpatialIndexChanged();
  Invalidate();
}

void TCADCanvas::CommitGripMove() {
  if (GripObject == nullptr || GripIndex < 0) return;
  TPoint3DArray grips;
  GripObject->GetGripPoints(grips);
  // The entity changed its grip count during the drag: nothing to record.
  if (GripIndex >= static_cast<int>(grips.size())) return;
  const TPoint3D final = grips[static_cast<std::size_t>(GripIndex)];
  if (std::fabs(final.X - GripStartPoint.X) + std::fabs(final.Y - GripStartPoint.Y) > kGripMoveSlack) {
    UndoManager->AddExecuted(std::make_unique<TGripMoveCommand>(GripObject, GripIndex, GripStartPoint, final));
    Modified();
  }
  InvalidateSpatialIndex();
}

// ===========================================================================
// Drawing
// ===========================================================================

void TCADCanvas::DrawGrips(TCADRenderContext& RC) {
  const TDrawObjectList& selection = GetSelection();
  if (selection.Count() == 0) return;
  TViewportParams view;
  GetViewportParams(view);
  const int h = std::max(1, static_cast<int>(std::lround(GripSize * ScreenPixelsPerInch() / 96.0)));
  TPen* pen = RC.GetPen();
  TBrush* brush = RC.GetBrush();
  const auto setPen = [pen](TColor Colour, int Width, TPenStyle Style) {
    if (pen == nullptr) return;
    pen->Color = Colour;
    pen->Width = Width;
    pen->Style = Style;
  };
  velmo::TScopeExit reset([&] {
    setPen(0, 1, TPenStyle::psSolid);
    brush->Style = TBrushStyle::bsClear;
  });
  // The table-cell range outline is drawn here once tables have cell
  // selections; corridors highlight their parts once corridors exist.

  TPoint3DArray grips, outline;
  for (TDrawObject* e : selection) {
    if (e == nullptr) continue;
    // The other annotative representations as dotted grey outlines.
    const TAnnoReps* reps = e->Extra().AnnoReps.get();
    if (velmo::ProcessSettings().SelectionAnnoDisplay == 1 && e->HasAnnoReps() && reps != nullptr &&
        reps->Count() > 1) {
      brush->Style = TBrushStyle::bsClear;
      setPen(0x808080, 1, TPenStyle::psDot);
      const int current = reps->Current, count = reps->Count();
      for (int i = 0; i < count; ++i) {
        if (i == current) continue;
        {
          velmo::TScopeExit back([e, current] { e->SetAnnoRepIndex(current); });
          e->SetAnnoRepIndex(i);
          outline.clear();
          e->GetTessellation(outline);
        }
        std::vector<TPoint> pts;
        pts.reserve(outline.size());
        for (const TPoint3D& p : outline) pts.push_back(::WorldToScreen(p, view));
        if (pts.size() > 1) RC.Polyline(pts);
      }
      setPen(0, 1, TPenStyle::psSolid);
    }

    const bool locked = e->IsLocked();
    grips.clear();
    e->GetGripPoints(grips);
    for (std::size_t j = 0; j < grips.size(); ++j) {
      const TPoint s = ::WorldToScreen(grips[j], view);
      const bool hot = GripObject == e && GripIndex == static_cast<int>(j);
      TColor fill;
      if (hot)
        fill = ACIToRGB(GripHot);
      else if (locked)
        fill = 0x808080;
      else if (std::abs(LastMousePos.X - s.X) <= h && std::abs(LastMousePos.Y - s.Y) <= h)
        fill = ACIToRGB(GripHover);
      else
        fill = ACIToRGB(GripColor);
      setPen(ACIToRGB(GripContour), 1, TPenStyle::psSolid);
      brush->Style = TBrushStyle::bsSolid;
      brush->Color = fill;
      Square(RC, s.X, s.Y, h);
      if (hot) {
        // The hot grip's cross: a black halo under a red cross.
        const int r = h + 4;
        brush->Style = TBrushStyle::bsClear;
        setPen(0, 3, TPenStyle::psSolid);
        Stroke(RC, s.X - r, s.Y - r, s.X + r, s.Y + r);
        Stroke(RC, s.X + r, s.Y - r, s.X - r, s.Y + r);
        setPen(0x0000FF, 1, TPenStyle::psSolid);
        Stroke(RC, s.X - r, s.Y - r, s.X + r, s.Y + r);
        Stroke(RC, s.X + r, s.Y - r, s.X - r, s.Y + r);
      }
      brush->Style = TBrushStyle::bsClear;
    }

    if (locked) {
      const TBoundingBox& box = e->Bounds;
      TPoint3D anchor;
      if (box != TBoundingBox{}) {
        anchor = TPoint3D{box.MaxX, box.MaxY, 0.0};
      } else if (!grips.empty()) {
        anchor = grips.front();
      } else {
        continue;
      }
      const TPoint a = ::WorldToScreen(anchor, view);
      DrawLockBadge(RC, a.X + 4, a.Y - 18, 14);
      setPen(0, 1, TPenStyle::psSolid);
      brush->Style = TBrushStyle::bsClear;
    }
  }
}

// A padlock of Size pixels with its top-left at (X, Y): a filled body in the
// lower part and an open shackle above it.
void TCADCanvas::DrawLockBadge(TCADRenderContext& RC, int X, int Y, int Size) {
  TPen* pen = RC.GetPen();
  TBrush* brush = RC.GetBrush();
  const int bodyTop = Y + Size * 2 / 5;
  if (pen != nullptr) {
    pen->Color = 0x303030;
    pen->Width = 1;
    pen->Style = TPenStyle::psSolid;
  }
  brush->Style = TBrushStyle::bsSolid;
  brush->Color = 0x00C0FF;  // amber
  RC.Rectangle(X, bodyTop, X + Size, Y + Size);
  brush->Style = TBrushStyle::bsClear;
  const int inset = Size / 4;
  RC.Arc(X + inset, Y, X + Size - inset, bodyTop + (bodyTop - Y), X + Size - inset, bodyTop, X + inset, bodyTop);
}
