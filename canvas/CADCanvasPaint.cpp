// TCADCanvas: the frame. Paint composes one frame on a paint device: the
// first pass into the back buffer (what entities paint on a platform canvas
// while the OpenGL context is suspended), then the 2-D path: clear, back
// buffer, map background, grid, retained geometry, the entity pass, the
// previews, the grid labels and the overlays in a fixed order. Also the
// resize rule that keeps the view's centre and scales.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "canvas/CADCanvas.h"
#include "core/NumberText.h"
#include "core/ProcessSettings.h"
#include "core/ScopeExit.h"
#include "entities/CADDrawingVars.h"
#include "entities/DrawObject.h"

void TCADCanvas::Paint(TCanvasPaintDevice& Device) {
  // A paint requested from inside a frame (a handler that repaints) waits
  // for the next one rather than nesting.
  if (ContextReleased || Painting) return;
  const int width = ClientWidth(), height = ClientHeight();
  if (width <= 0 || height <= 0) return;

  ++velmo::ProcessSettings().Generations.DrawStamp;
  PickOvershoot = 0.0;
  Device.PrepareBackBuffer(width, height, BackgroundColor);
  // The paper sheet of a layout goes into the back buffer here once layouts
  // draw it; the map background layer is told the new view size once it
  // exists.

  Painting = true;
  velmo::TRestoreValue keepDevice(FPaintDevice, &Device);
  // The frame's flags are cleared on every exit of the frame.
  velmo::TScopeExit endFrame([this] {
    Painting = false;
    RetainedPassActive = false;
  });

  // First pass.
  CollectVisibleObjects(DrawList);
  if (TCADRenderContext* back = Device.BeginBackBufferPass()) {
    back->ClipRect = TRect{0, 0, width, height};
    DrawEntities(*back);
    if (State == cstDrawing) PaintToolPreview(*back);
  }
  TCADRenderContext* backRC = Device.BackBufferRC();
  if (OnDrawPhantom && backRC) {
    TViewportParams view;
    GetViewportParams(view);
    OnDrawPhantom(this, *backRC, view);
  }

  if (!Device.MakeCurrent()) {
    // No surface to draw on now: one later repaint, not one per attempt.
    if (!ContextReleased && !IdleRepaintPending) {
      IdleRepaintPending = true;
      if (Host) Host->RequestRepaint();
    }
    return;
  }
  IdleRepaintPending = false;
  // The shaded 3-D frame takes over here once the 3-D renderer exists
  // (F3DMode with GL3DReady and a visual style other than wireframe).
  Paint2D(Device, width, height);
}

void TCADCanvas::Paint2D(TCanvasPaintDevice& Device, int Width, int Height) {
  Device.ClearFrame(BackgroundColor, Width, Height);
  Device.PresentBackBuffer();
  // Without a back buffer the phantom hook paints where the back buffer
  // would have been shown.
  if (OnDrawPhantom && !Device.BackBufferRC()) {
    TViewportParams view;
    GetViewportParams(view);
    OnDrawPhantom(this, Device.FrameRC(), view);
  }
  DrawMapBackground();
  if (GridVisible) DrawGrid();

  bool retainedUsed = false;
  if (RetainedGeometryUsable() && RetainedDrawHook) {
    retainedUsed = RetainedDrawHook(*this, Device);
    ++RetainedFrameCount;
    if (BatchDisabled) {
      retainedUsed = false;
      DoMessage(velmo::Format("Retained geometry disabled: drawing exceeds %d MB GPU budget \xE2\x80\x94 using "
                              "standard renderer. (raise with RETLOD BUDGET <MB>, then RETAINEDGEOMETRY ON to "
                              "retry)",
                              {RetainedBudgetMB}),
                clMsgError, false);
      Invalidate();
    }
  }

  const TCADCanvas* resolution = (HostCanvas != nullptr && HostCanvas != this) ? HostCanvas : this;
  TCADRenderContext& rc = Device.FrameRC();
  rc.ClipRect = TRect{0, 0, Width, Height};
  Device.BeginEntityFrame(ArcSegmentsForViewRes(resolution->DrawingVars->ViewRes));
  RetainedPassActive = retainedUsed;
  DrawEntities(rc);
  RetainedPassActive = false;
  DrawGrips(rc);
  DrawRolloverHighlight(rc);
  DrawSelectionPreview(rc);
  if (State == cstDrawing) PaintToolPreview(rc);
  DrawGridLabels();
  Device.EndEntityFrame();
  Device.DisableDepthTest();
  PaintOverlays(Device);
}

void TCADCanvas::PaintOverlays(TCanvasPaintDevice& Device) {
  if (State == cstSelecting) {
    if (LassoActive)
      DrawLassoOverlay();
    else
      DrawSelectionRectOverlay();
  }
  if (!SelectionWindowPoints.empty()) DrawCommandWindowOverlay();
  if (ZoomRectShown) DrawZoomWindowRect();
  if (RubberRectShown) DrawRubberRect();
  if (PreviewKind != 0) DrawTransformPreview();
  // The in-place text editor draws here while one is open.
  if (MouseIsDown && State == cstMoving &&
      (std::abs(LastMousePos.X - MouseDownPos.X) > 4 || std::abs(LastMousePos.Y - MouseDownPos.Y) > 4))
    DrawDistanceAngleReadout();
  if (MouseInside && OsnapEnabled && (State == cstDrawing || WaitingForPoint || GripDragging)) PaintSnapLabel();
  if (MouseInside && IsPointInputActive()) PaintTracking();
  if (MouseInside) PaintDynamicInput();
  if (GripDragging) DrawGripDimLabels();
  // The north arrow and the elevation legends follow here once they exist.
  if (OnGLOverlay) OnGLOverlay(this);
  // Then the view animation, the UCS icon and the view cube.
  if (RulersWanted()) PaintRulers();
  if (MouseInside) DrawCrossHair();
  Device.FrameRC().Flush();
}

bool TCADCanvas::RetainedGeometryUsable() const {
  if (!RetainedGeometry || !GL3DReady || BatchDisabled || IsolationActive) return false;
  if (F3DMode) return true;
  return ViewTwist == 0.0 && FView.ScaleX != 0.0 && FView.ScaleY != 0.0;
}

void TCADCanvas::Resize() {
  const int width = ClientWidth(), height = ClientHeight();
  if (width > 0 && height > 0 && FView.ScaleX > 0.0 && FView.ScaleY > 0.0) {
    // The view keeps its centre and its scales; the window follows the
    // drawing area.
    const double cx = (FView.MinX + FView.MaxX) * 0.5, cy = (FView.MinY + FView.MaxY) * 0.5;
    const double halfWidth = ClientDrawWidth() / (2.0 * FView.ScaleX);
    const double halfHeight = ClientDrawHeight() / (2.0 * FView.ScaleY);
    FView.MinX = cx - halfWidth;
    FView.MaxX = cx + halfWidth;
    FView.MinY = cy - halfHeight;
    FView.MaxY = cy + halfHeight;
    FitView();
  }
  Invalidate();
}
