// TCADCanvas: the drawing painted off screen, for pictures of the drawing
// that leave the user's view alone (the AI view-image tool). The view record,
// the host size, the background and the paint switches are put back on every
// way out.
#include "canvas/CADCanvas.h"
#include "core/ScopeExit.h"
#include "entities/CADDrawingVars.h"

namespace {

// A host of a fixed size that asks for nothing.
class TOffscreenHost : public ICanvasHost {
 public:
  TOffscreenHost(int W, int H, std::int64_t Tick) : Width(W), Height(H), Tick_(Tick) {}
  void RequestRepaint() override {}
  int ClientWidth() const override { return Width; }
  int ClientHeight() const override { return Height; }
  std::int64_t TickCount() const override { return Tick_; }
  void SetCursor(TCursorShape) override {}

 private:
  int Width;
  int Height;
  std::int64_t Tick_;
};

}  // namespace

void TCADCanvas::RenderToBitmap(TCanvasPaintDevice& Device, int Width, int Height, const TViewWindow* Window,
                                TColor Background, TViewWindow& Shown) {
  Shown = CurrentWindow();
  if (Width <= 0 || Height <= 0 || Painting) return;
  TOffscreenHost host(Width, Height, TickCount());
  const TViewWindow view = Window ? *Window : CurrentWindow();
  velmo::TRestoreValue keepHost(Host, static_cast<ICanvasHost*>(&host));
  velmo::TRestoreValue keepView(FView);
  velmo::TRestoreValue keepRulers(RulerVisible, false);
  velmo::TRestoreValue keepGrid(GridVisible, false);
  velmo::TRestoreValue keepBackground(BackgroundColor, Background);
  velmo::TRestoreValue keepDevice(FPaintDevice, &Device);
  // The window to show, widened to the picture's shape around its centre.
  FView.MinX = view.XMin;
  FView.MaxX = view.XMax;
  FView.MinY = view.YMin;
  FView.MaxY = view.YMax;
  FitView();
  Shown = CurrentWindow();

  Painting = true;
  velmo::TScopeExit endFrame([this] { Painting = false; });
  Device.PrepareBackBuffer(Width, Height, Background);
  Device.ClearFrame(Background, Width, Height);
  CollectVisibleObjects(DrawList);
  TCADRenderContext& rc = Device.FrameRC();
  rc.ClipRect = TRect{0, 0, Width, Height};
  Device.BeginEntityFrame(ArcSegmentsForViewRes(DrawingVars->ViewRes));
  DrawEntities(rc);
  Device.EndEntityFrame();
  rc.Flush();
}
