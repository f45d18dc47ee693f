// TCADCanvas, drafting-aid switches: object-snap tracking, 3-D object snaps,
// dynamic input and quick properties, their state queries, the
// quick-properties palette's showing, and the preview state of an
// interactive UCS definition.
//
// Each switch lives in one place (the per-user "AUTOSNAP", "DYNMODE",
// "QPMODE" or the drawing's "3DOSMODE"); a toggle changes it, reports itself
// in angle brackets and repaints. Polar tracking, ortho, snap and the
// isoplane are with the function keys (CADCanvasKeys.cpp).
#include "canvas/CADCanvas.h"
#include "entities/CADDrawingVars.h"

namespace {

constexpr TColor clOn = 0x00FF00;
constexpr TColor clOff = 0x808080;

}  // namespace

namespace velmo {
std::function<void(TCADCanvas* Canvas, const TQuickPropertiesRequest& Request)> QuickPropertiesHook;
}  // namespace velmo

bool TCADCanvas::IsPolarOn() const {
  TDraftingSettings s;
  DrawingVars->GetDraftingSettings(s);
  return (s.autoSnap & 8) != 0;
}

bool TCADCanvas::IsOsnapTrackingOn() const {
  TDraftingSettings s;
  DrawingVars->GetDraftingSettings(s);
  return (s.autoSnap & 16) != 0;
}

void TCADCanvas::ToggleOsnapTracking() {
  const bool on = !IsOsnapTrackingOn();
  SetAutoSnapFlag(16, on);
  if (!on) TrackPoints.clear();
  DoMessage(on ? "<Object Snap Tracking on>" : "<Object Snap Tracking off>", on ? clOn : clOff, false);
  DoStateChanged();
  Invalidate();
}

void TCADCanvas::Toggle3DOsnap() {
  TDraftingSettings& s = DrawingVars->DraftingSettings;
  s.os3DMode ^= 1;
  const bool on = (s.os3DMode & 1) == 0;
  DoMessage(on ? "<3D Osnap on>" : "<3D Osnap off>", on ? clOn : clOff, false);
  Invalidate();
}

void TCADCanvas::ToggleQuickProperties() {
  TDraftingSettings s;
  DrawingVars->GetDraftingSettings(s);
  s.qpMode = s.qpMode != 0 ? -s.qpMode : 1;
  DrawingVars->SetDraftingSettings(s);
  DoMessage(s.qpMode >= 1 ? "<Quick Properties on>" : "<Quick Properties off>", s.qpMode >= 1 ? clOn : clOff, false);
  UpdateQuickProperties();
}

void TCADCanvas::ToggleDynamicInput() {
  TDraftingSettings s;
  DrawingVars->GetDraftingSettings(s);
  s.dynMode = s.dynMode != 0 ? -s.dynMode : 3;
  DrawingVars->SetDraftingSettings(s);
  DoMessage(s.dynMode >= 1 ? "<Dynamic Input on>" : "<Dynamic Input off>", s.dynMode >= 1 ? clOn : clOff, false);
  Invalidate();
}

void TCADCanvas::UpdateQuickProperties() {
  if (!velmo::QuickPropertiesHook) return;
  TDraftingSettings s;
  DrawingVars->GetDraftingSettings(s);
  velmo::TQuickPropertiesRequest request;
  request.Show = s.qpMode > 0 && GetSelection().Count() > 0 && !WaitingForSelection && !WaitingForPoint &&
                 Host != nullptr;
  if (request.Show) {
    request.Selection = &GetSelection();
    request.ScreenPos = Host->ClientToScreen(LastMousePos);
    request.FixedPlace = s.qpLocation != 0;
    request.Quadrant = static_cast<std::int32_t>(s.qpQuadrant);
    request.Distance = s.qpDistance;
    request.Collapse = s.qpCollapse;
    request.MinRows = s.qpMinRows;
  }
  velmo::QuickPropertiesHook(this, request);
}

void TCADCanvas::SetUcsPreview(int Mode, const TPoint3D& Origin, const TPoint3D& AxisPoint) {
  UcsPreviewMode = Mode;
  UcsPreviewOrigin = Origin;
  UcsPreviewAxisPoint = AxisPoint;
  Invalidate();
}

void TCADCanvas::ClearUcsPreview() {
  if (UcsPreviewMode < 0) return;
  UcsPreviewMode = -1;
  Invalidate();
}
