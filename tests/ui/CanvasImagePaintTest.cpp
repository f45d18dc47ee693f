// The canvas's frame painted into an image without OpenGL: the paint device
// over a QPainter context draws the same line work and fill where the
// canvas's WorldToScreen puts them.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "canvas/CADCanvas.h"
#include "canvas/CanvasPaintDevice.h"
#include "render/qt/CanvasRC.h"
#include "render/qt/QtCanvas.h"
#include "support/PaintScene.h"
#include "ui/PixelTestSupport.h"

using namespace velmo::test;

namespace {

class FixedHost : public ICanvasHost {
 public:
  void RequestRepaint() override {}
  int ClientWidth() const override { return 320; }
  int ClientHeight() const override { return 240; }
  std::int64_t TickCount() const override { return 0; }
  void SetCursor(TCursorShape) override {}
};

// Pixels leaning towards the colour (antialiased edges included).
std::function<bool(Rgb)> Like(std::int32_t Color) {
  const int r = Color & 0xFF, g = (Color >> 8) & 0xFF, b = (Color >> 16) & 0xFF;
  return [=](Rgb p) {
    const auto on = [](int want, int got) { return want == 0 ? got < 60 : got > 90; };
    return on(r, p.R) && on(g, p.G) && on(b, p.B);
  };
}

QImage PaintFrame(TCADCanvas& Canvas) {
  QImage image(320, 240, QImage::Format_RGB32);
  image.fill(Qt::gray);
  QPainter painter(&image);
  TCanvas canvas(&painter);
  TCanvasRC rc(&canvas);
  TRCPaintDevice device(rc);
  Canvas.Paint(device);
  painter.end();
  return image;
}

TEST(CanvasImagePaint, TheSceneLandsWhereTheCanvasPutsIt) {
  FixedHost host;
  TCADCanvas canvas(&host);
  canvas.SetRulerVisible(false);
  canvas.SetViewWindow(0, 320, 0, 240);
  const auto points = BuildPaintScene(canvas);
  const QImage image = PaintFrame(canvas);
  for (const auto& p : points) {
    const TPoint s = canvas.WorldToScreen(p.P);
    EXPECT_TRUE(AnyPixel(image, s.X - 2, s.Y - 2, s.X + 2, s.Y + 2, Like(p.Color))) << p.What;
  }
  // The frame was cleared to the black background.
  EXPECT_EQ(PixelAt(image, 300, 20), (Rgb{0, 0, 0}));
  const TPoint inside = canvas.WorldToScreen({60, 30, 0});
  EXPECT_EQ(PixelAt(image, inside.X, inside.Y), (Rgb{255, 0, 255}));

  // Zoomed in about the circle's centre the rim moves out.
  canvas.ZoomAboutPoint({220, 170, 0}, 2.0);
  const QImage zoomed = PaintFrame(canvas);
  const TPoint rim = canvas.WorldToScreen({250, 170, 0});
  EXPECT_EQ(rim.X - canvas.WorldToScreen({220, 170, 0}).X, 60);
  EXPECT_TRUE(AnyPixel(zoomed, rim.X - 2, rim.Y - 2, rim.X + 2, rim.Y + 2, Like(kSceneBlue)));
}

TEST(CanvasImagePaint, OverlaysDrawThroughThePainter) {
  FixedHost host;
  TCADCanvas canvas(&host);
  canvas.SetRulerVisible(false);
  canvas.SetViewWindow(0, 320, 0, 240);
  canvas.State = cstSelecting;
  canvas.MouseDownPos = {100, 100};
  canvas.LastMousePos = {200, 180};
  const QImage image = PaintFrame(canvas);
  // The window's outline in (0, 0, 200), its inside tinted blue.
  EXPECT_TRUE(AnyPixel(image, 149, 99, 151, 101, [](Rgb p) { return p.B >= 150 && p.R < 30 && p.G < 30; }));
  EXPECT_GT(PixelAt(image, 150, 140).B, 0);
  EXPECT_EQ(PixelAt(image, 150, 140).R, 0);
}

}  // namespace
