// TCADCanvas: the highlights of the frame. The rollover highlight of the
// entity under the pointer (or of the entry the selection-cycling list is
// on), the outline of the entities a dragged selection area would select,
// and the outline both draw for one entity.
#include "canvas/CADCanvas.h"
#include "entities/DrawObject.h"

namespace {

// Light blue, $00BBGGRR.
constexpr TColor kHighlightColor = 0xFFB040;
constexpr std::int32_t kHighlightWidth = 3;

}  // namespace

void TCADCanvas::DrawObjectHighlight(TCADRenderContext& RC, TDrawObject* Entity) {
  if (Entity == nullptr) return;
  // Surfaces and point clouds are never outlined, and a corridor outlines
  // the polylines it generated; regions draw loop by loop. Those kinds join
  // here with their entity classes.
  TPoint3DArray points;
  Entity->GetTessellation(points);
  if (points.size() >= 2) {
    if (TPen* pen = RC.GetPen()) {
      pen->Style = TPenStyle::psSolid;
      pen->Width = kHighlightWidth;
      pen->Color = kHighlightColor;
    }
    if (TBrush* brush = RC.GetBrush()) brush->Style = TBrushStyle::bsClear;
    const TPoint first = WorldToScreen(points.front());
    RC.MoveTo(first.X, first.Y);
    for (std::size_t i = 1; i < points.size(); ++i) {
      const TPoint p = WorldToScreen(points[i]);
      RC.LineTo(p.X, p.Y);
    }
  }
  if (TPen* pen = RC.GetPen()) pen->Width = 1;
}

void TCADCanvas::DrawRolloverHighlight(TCADRenderContext& RC) {
  if (CycleHighlight != nullptr) {
    DrawObjectHighlight(RC, CycleHighlight);
    return;
  }
  if (CycleIndex < 0 || CycleIndex >= HoverCandidates.Count()) return;
  if (WaitingForPoint || State != cstNone || CurrentTool != dtNone) return;
  TDrawObject* e = HoverCandidates.Get(CycleIndex);
  if (IsPreviewFiltered(e)) return;
  DrawObjectHighlight(RC, e);
}

void TCADCanvas::DrawSelectionPreview(TCADRenderContext& RC) {
  if (!PreviewObjects || PreviewObjects->Empty()) return;
  // A preview outlives its area when the drag ended or the command stopped
  // asking: it is dropped, not drawn.
  if (State != cstSelecting && SelectionWindowPoints.empty()) {
    ClearSelectionPreview();
    return;
  }
  for (TDrawObject* e : *PreviewObjects) DrawObjectHighlight(RC, e);
}
