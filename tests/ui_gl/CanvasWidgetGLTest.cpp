// The drawing view on Mesa: a canvas with line work and a fill shown in the
// real OpenGL widget, its framebuffer grabbed and searched for the drawn
// pixels where the canvas's WorldToScreen puts them; zoom and pan move them;
// the cross-hair and a selection window appear over them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <memory>
#include <stdexcept>

#include "canvas/CADCanvas.h"
#include "canvas/CanvasBackBuffer.h"
#include "entities/CADDrawingVars.h"
#include "entities/CADLine.h"
#include "support/PaintScene.h"
#include "ui/CADCanvasWidget.h"
#include "ui/GLPaintDevice.h"
#include "ui/PixelTestSupport.h"

using namespace velmo::test;

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 240;

// The colour's channels as a predicate: the pixel leans towards it
// (smoothed lines light neighbouring pixels at part strength).
std::function<bool(Rgb)> Like(std::int32_t Color) {
  const int r = Color & 0xFF, g = (Color >> 8) & 0xFF, b = (Color >> 16) & 0xFF;
  return [=](Rgb p) {
    const auto on = [](int want, int got) { return want == 0 ? got < 60 : got > 90; };
    return on(r, p.R) && on(g, p.G) && on(b, p.B);
  };
}

bool NotBlack(Rgb P) { return P.R + P.G + P.B > 60; }

class CanvasWidgetGL : public ::testing::Test {
 protected:
  void SetUp() override {
    Canvas = std::make_unique<TCADCanvas>();
    Widget = std::make_unique<TCADCanvasWidget>(Canvas.get());
    Widget->resize(kWidth, kHeight);
    Widget->show();
    QApplication::processEvents();
    ASSERT_EQ(Widget->width(), kWidth);
    Canvas->SetRulerVisible(false);
    Canvas->SetViewWindow(0, kWidth, 0, kHeight);
  }
  void TearDown() override {
    Widget.reset();
    Canvas.reset();
  }

  QImage Grab() {
    QImage image = Widget->grabFramebuffer().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(image.width(), kWidth);
    return image;
  }

  // Some pixel within 2 of the screen point of P satisfies Test.
  bool Near(const QImage& Image, const TPoint3D& P, const std::function<bool(Rgb)>& Test) {
    const TPoint s = Canvas->WorldToScreen(P);
    return AnyPixel(Image, s.X - 2, s.Y - 2, s.X + 2, s.Y + 2, Test);
  }

  std::unique_ptr<TCADCanvas> Canvas;
  std::unique_ptr<TCADCanvasWidget> Widget;
};

TEST_F(CanvasWidgetGL, EntitiesAppearWhereTheCanvasPutsThem) {
  const auto points = BuildPaintScene(*Canvas);
  const QImage image = Grab();
  ASSERT_FALSE(image.isNull());
  EXPECT_GE(Widget->FramesPainted(), 1);
  EXPECT_EQ(Widget->FramesFailed(), 0);
  for (const auto& p : points) EXPECT_TRUE(Near(image, p.P, Like(p.Color))) << p.What;
  // The circle's centre and the empty corner stay background.
  EXPECT_FALSE(Near(image, {220, 170, 0}, NotBlack));
  EXPECT_FALSE(Near(image, {300, 20, 0}, NotBlack));
  // The fill covers its square: a pixel well inside is fully magenta.
  const TPoint inside = Canvas->WorldToScreen({60, 30, 0});
  EXPECT_EQ(PixelAt(image, inside.X, inside.Y), (Rgb{255, 0, 255}));
}

TEST_F(CanvasWidgetGL, ZoomAndPanMoveTheDrawing) {
  BuildPaintScene(*Canvas);
  // Zooming by 2 about the point (160, 120), shown at pixel (160, 120),
  // doubles every distance from it on the screen.
  Canvas->ZoomAboutPoint({160, 120, 0}, 2.0);
  const TPoint3D circleRim{190, 170, 0};  // the circle's left end
  const TPoint rimBefore{190, 70};
  const TPoint rimZoomed = Canvas->WorldToScreen(circleRim);
  EXPECT_EQ(rimZoomed.X, 160 + 2 * (190 - 160));
  EXPECT_EQ(rimZoomed.Y, 120 - 2 * (170 - 120));
  QImage image = Grab();
  EXPECT_FALSE(AnyPixel(image, rimBefore.X - 2, rimBefore.Y - 2, rimBefore.X + 2, rimBefore.Y + 2, NotBlack));
  EXPECT_TRUE(AnyPixel(image, rimZoomed.X - 2, rimZoomed.Y - 2, rimZoomed.X + 2, rimZoomed.Y + 2, Like(kSceneBlue)));

  // Panning by 40 units moves the picture 80 pixels the same way.
  Canvas->PanBy(40, 0);
  const TPoint rimPanned = Canvas->WorldToScreen(circleRim);
  EXPECT_EQ(rimPanned.X, rimZoomed.X + 80);
  EXPECT_EQ(rimPanned.Y, rimZoomed.Y);
  image = Grab();
  EXPECT_TRUE(AnyPixel(image, rimPanned.X - 2, rimPanned.Y - 2, rimPanned.X + 2, rimPanned.Y + 2, Like(kSceneBlue)));
  EXPECT_FALSE(AnyPixel(image, rimZoomed.X - 2, rimZoomed.Y - 2, rimZoomed.X + 2, rimZoomed.Y + 2, NotBlack));
}

TEST_F(CanvasWidgetGL, TheCrossHairAndTheSelectionWindowLieOverTheDrawing) {
  BuildPaintScene(*Canvas);
  Canvas->MouseInside = true;
  Canvas->LastMousePos = {160, 200};
  Canvas->PickSize = 5;
  Canvas->CrossSize = 40;
  Canvas->State = cstSelecting;
  Canvas->MouseDownPos = {200, 150};
  Canvas->LastMousePos = {300, 230};
  QImage image = Grab();
  // The window: a translucent dark blue inside (0, 0, 128) at alpha 64 over
  // black is (0, 0, 32), and a blue outline.
  const Rgb inside = PixelAt(image, 250, 175);
  EXPECT_EQ(inside.R, 0);
  EXPECT_EQ(inside.G, 0);
  EXPECT_NEAR(inside.B, 32, 2);
  EXPECT_TRUE(AnyPixel(image, 249, 149, 251, 151, [](Rgb p) { return p.B >= 190 && p.R < 10 && p.G < 10; }));
  // The cross-hair at the pointer (300, 230), which is also the window's
  // corner: white XOR over black where it leaves the window (the right arm,
  // the lower arm, the right part of the pick box's top edge).
  const auto white = [](Rgb p) { return p == Rgb{255, 255, 255}; };
  EXPECT_TRUE(AnyPixel(image, 308, 230, 315, 230, white));
  EXPECT_TRUE(AnyPixel(image, 300, 236, 300, 239, white));
  EXPECT_TRUE(AnyPixel(image, 301, 225, 305, 225, white));
  // Inside the pick box, the window's tint only.
  EXPECT_FALSE(AnyPixel(image, 297, 227, 299, 229, white));
}

TEST_F(CanvasWidgetGL, APaintThatFailsIsReportedAndTheNextFrameIsDrawn) {
  BuildPaintScene(*Canvas);
  std::string message;
  Canvas->OnMessage = [&](TCADCanvas*, const std::string& Msg, TColor, bool) { message = Msg; };
  bool fail = true;
  Canvas->OnGLOverlay = [&](TCADCanvas*) {
    if (fail) throw std::runtime_error("overlay broke");
  };
  Grab();
  EXPECT_EQ(Widget->FramesFailed(), 1);
  EXPECT_EQ(message, "Paint failed: overlay broke");
  EXPECT_FALSE(Canvas->Painting);
  fail = false;
  const QImage image = Grab();
  EXPECT_EQ(Widget->FramesFailed(), 1);
  EXPECT_TRUE(Near(image, {80, 200, 0}, Like(kSceneRed)));
}

TEST_F(CanvasWidgetGL, TheGridAndTheRulersShow) {
  Canvas->SetRulerVisible(true);
  Canvas->SetViewWindow(0, kWidth - 28, 0, kHeight - 28);
  Canvas->DrawingVars->DraftingSettings.gridDisplay = 1;
  Canvas->GridSize = 10;
  Canvas->GridMajor = 5;
  Canvas->GridVisible = true;
  Canvas->RulerColor = 0x808080;
  const QImage image = Grab();
  // A major grid line (192 grey, 2 wide) at drawing x = 50: pixel 28 + 50.
  const TPoint major = Canvas->WorldToScreen({50, 100, 0});
  EXPECT_EQ(major.X, 78);
  EXPECT_TRUE(AnyPixel(image, 77, major.Y, 79, major.Y, [](Rgb p) { return p.R >= 150 && p.R == p.G && p.G == p.B; }));
  // The left ruler band: grey (128) at opacity 200 over black is about 100.
  const Rgb band = PixelAt(image, 5, 100);
  EXPECT_NEAR(band.R, 100, 6);
  // The ruler picture is the size of the view: the bands in the ruler colour
  // at the ruler opacity, everything else fully transparent.
  const QImage& rulers = Widget->PaintDevice().RulerBuffer();
  EXPECT_EQ(rulers.width(), Widget->width());
  EXPECT_EQ(rulers.height(), Widget->height());
  const QRgb inBand = rulers.pixel(5, 100);
  EXPECT_EQ(qRed(inBand), 128);
  EXPECT_EQ(qAlpha(inBand), Canvas->RulerOpacity);
  EXPECT_EQ(qAlpha(rulers.pixel(rulers.width() / 2, rulers.height() / 2)), 0);
}

TEST(CanvasEvents, QtEventsBecomeCanvasRecords) {
  EXPECT_EQ(velmo::ToVirtualKey(Qt::Key_Escape), velmo::VK_ESCAPE);
  EXPECT_EQ(velmo::ToVirtualKey(Qt::Key_A), 'A');
  EXPECT_EQ(velmo::ToVirtualKey(Qt::Key_7), '7');
  EXPECT_EQ(velmo::ToVirtualKey(Qt::Key_F3), velmo::VK_F1 + 2);
  EXPECT_EQ(velmo::ToVirtualKey(Qt::Key_Enter), velmo::VK_RETURN);
  EXPECT_EQ(velmo::ToVirtualKey(Qt::Key_Launch0), velmo::VK_UNKNOWN);
  EXPECT_EQ(velmo::ToShiftState(Qt::ShiftModifier | Qt::ControlModifier, Qt::LeftButton),
            velmo::ssShift | velmo::ssCtrl | velmo::ssLeft);
}

}  // namespace

namespace {

// The picture of a drawing (the thumbnail a saved file carries) is the
// view's frame fitted into the size asked for: the line is in it, not a
// plain background.
TEST_F(CanvasWidgetGL, TheCapturedPictureShowsTheDrawing) {
  velmo::RegisterCanvasBackBuffer();
  Canvas->SetBackgroundColor(0);
  Canvas->AddObject(std::make_unique<TCADLine>(Canvas.get(), TPoint3D{20, 20, 0}, TPoint3D{300, 220, 0}));
  Widget->update();
  QApplication::processEvents();
  const TRawImage picture = Canvas->CaptureBitmap(160, 160);
  velmo::CanvasBackBufferHook = nullptr;
  EXPECT_EQ(picture.Width, 160);
  EXPECT_EQ(picture.Height, 120);  // the view's proportions kept
  int lit = 0;
  for (std::size_t i = 0; i + 3 < picture.Bytes.size(); i += 4)
    lit += picture.Bytes[i] + picture.Bytes[i + 1] + picture.Bytes[i + 2] > 150 ? 1 : 0;
  EXPECT_GE(lit, 40) << "the picture shows no line";
}

}  // namespace
