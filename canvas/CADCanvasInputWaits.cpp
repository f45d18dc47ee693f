// TCADCanvas, calls of the mouse and key handlers into canvas features that
// are not built yet. Each is marked WAITING with the feature it waits for
// and answers "nothing there" meanwhile: no snap, no tracking, no grip, no
// editor, no widget took the event. A feature that arrives replaces its
// bodies here with its own (and removes them from this file).
#include "canvas/CADCanvas.h"
#include "canvas/CADCommandLine.h"

// --- WAITING (in-place text and table-cell editors) ----------------------------------

bool TCADCanvas::MTextEditMouseDown(velmo::TMouseButton /*Button*/, velmo::TShiftState /*Shift*/, int /*X*/,
                                    int /*Y*/) {
  return false;
}

void TCADCanvas::MTextEditDragMove(velmo::TShiftState /*Shift*/, int /*X*/, int /*Y*/) {}

void TCADCanvas::MTextEditMouseUp() {}

void TCADCanvas::MTextEditKeyDown(std::uint16_t& /*Key*/, velmo::TShiftState /*Shift*/) {}

void TCADCanvas::CommitTableCellEdit() {}

bool TCADCanvas::DoubleClickInPlaceEdit(const TPoint& /*ScreenPt*/, TDrawObject* /*Picked*/) { return false; }

bool TCADCanvas::IsInPlaceTextEntity(const TDrawObject* /*Entity*/) const { return false; }

bool TCADCanvas::PressTableCell(const TPoint& /*ScreenPt*/, velmo::TShiftState /*Shift*/) { return false; }

bool TCADCanvas::HasCellSelection() const { return false; }

void TCADCanvas::ClearCellSelection() {}

// --- WAITING (legends) ------------------------------------------------------------------

bool TCADCanvas::IsLegendEntity(const TDrawObject* /*Entity*/) const { return false; }

// --- WAITING (associative arrays): no array grip menu, no array item --------------------

bool TCADCanvas::IsViewportGripAt(const TPoint& /*ScreenPt*/) { return false; }

bool TCADCanvas::PickArrayItemAt(const TPoint& /*ScreenPt*/) { return false; }

void TCADCanvas::UpdateArrayGripHover(const TPoint& /*ScreenPt*/) {}

// --- WAITING (retained geometry batch cache) -----------------------------------------

void TCADCanvas::ExcludeSelectionFromBatches() {}

void TCADCanvas::ReincludeSelectionInBatches() {}

void TCADCanvas::ExcludeFromBatches(TDrawObject* /*Entity*/) {}

void TCADCanvas::ReincludeInBatches(TDrawObject* /*Entity*/) {}

// --- WAITING (layout viewports) ---------------------------------------------------------

TDrawObject* TCADCanvas::ViewportAtPoint(const TPoint3D& /*P*/) { return nullptr; }

void TCADCanvas::ActivateViewport(TDrawObject* /*Viewport*/) {}

void TCADCanvas::DeactivateViewport() {
  ActiveViewport = nullptr;
  Invalidate();
}

// --- WAITING (3-D view: fly mode and entering the 3-D view) -------------------------

void TCADCanvas::StopFlyMode() {}

void TCADCanvas::Enter3DView() {}

// --- WAITING (view cube, UCS gizmo and UCS icon handles) -----------------------------

bool TCADCanvas::ViewCubeMouseDown(velmo::TMouseButton /*Button*/, int /*X*/, int /*Y*/) { return false; }

bool TCADCanvas::ViewCubeMouseMove(int /*X*/, int /*Y*/) { return false; }

void TCADCanvas::ViewCubeMouseUp(velmo::TMouseButton /*Button*/, int /*X*/, int /*Y*/) {}

bool TCADCanvas::UcsGizmoMouseDown(velmo::TMouseButton /*Button*/, int /*X*/, int /*Y*/) { return false; }

bool TCADCanvas::UcsGizmoMouseMove(int /*X*/, int /*Y*/, bool& WasHovered) {
  WasHovered = false;
  return false;
}

bool TCADCanvas::UcsGizmoMouseUp(velmo::TMouseButton /*Button*/, int /*X*/, int /*Y*/) { return false; }

bool TCADCanvas::UcsIconMouseDown(int /*X*/, int /*Y*/) { return false; }

bool TCADCanvas::UcsIconDragging() const { return false; }

void TCADCanvas::UcsIconMouseMove(int /*X*/, int /*Y*/) {}

void TCADCanvas::UcsIconMouseUp(int /*X*/, int /*Y*/) {}

// --- WAITING (hover tips, object inspector) ------------------------------------------

void TCADCanvas::CancelHoverTip() {}

void TCADCanvas::ShowInInspector(TDrawObject* /*Entity*/) {}
