// The drawing view on Mesa receiving synthetic Qt mouse and wheel events:
// wheel notches zoom about the pointer and move the drawn pixels by the
// zoom factor, a left drag over empty space draws the selection window
// (blue left to right, green crossing right to left), and the cross-hair
// follows the pointer.
//
// The canvas shows drawing units as pixels (320 x 240, no rulers): drawing
// point (x, y) is pixel (x, 240 - y).
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QWheelEvent>
#include <cmath>
#include <functional>
#include <memory>

#include "canvas/CADCanvas.h"
#include "support/PaintScene.h"
#include "ui/CADCanvasWidget.h"
#include "ui/PixelTestSupport.h"

using namespace velmo::test;

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 240;

bool NotBlack(Rgb P) { return P.R + P.G + P.B > 60; }
bool White(Rgb P) { return P == Rgb{255, 255, 255}; }

class CanvasWidgetInputGL : public ::testing::Test {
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

  QImage Grab() { return Widget->grabFramebuffer().convertToFormat(QImage::Format_RGB32); }

  void Send(QEvent::Type Type, int X, int Y, Qt::MouseButton Button, Qt::MouseButtons Buttons) {
    const QPointF local(X, Y);
    QMouseEvent e(Type, local, Widget->mapToGlobal(local), Button, Buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(Widget.get(), &e);
  }
  void MoveTo(int X, int Y, Qt::MouseButtons Buttons = Qt::NoButton) {
    Send(QEvent::MouseMove, X, Y, Qt::NoButton, Buttons);
  }
  void Wheel(int X, int Y, int Delta) {
    const QPointF local(X, Y);
    QWheelEvent e(local, Widget->mapToGlobal(local), QPoint(), QPoint(0, Delta), Qt::NoButton, Qt::NoModifier,
                  Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(Widget.get(), &e);
  }
  // A left drag from (X1, Y1) to (X2, Y2), still held at the end.
  void DragTo(int X1, int Y1, int X2, int Y2) {
    MoveTo(X1, Y1);
    Send(QEvent::MouseButtonPress, X1, Y1, Qt::LeftButton, Qt::LeftButton);
    MoveTo((X1 + X2) / 2, (Y1 + Y2) / 2, Qt::LeftButton);
    MoveTo(X2, Y2, Qt::LeftButton);
  }
  void ReleaseAt(int X, int Y) { Send(QEvent::MouseButtonRelease, X, Y, Qt::LeftButton, Qt::NoButton); }

  std::unique_ptr<TCADCanvas> Canvas;
  std::unique_ptr<TCADCanvasWidget> Widget;
};

TEST_F(CanvasWidgetInputGL, WheelNotchesZoomAboutThePointerAndMoveTheDrawnPixels) {
  BuildPaintScene(*Canvas);
  // Five notches forward at the pointer (160, 120), drawing point (160, 120):
  // every distance from it grows by 1.1^5 = 1.61051 on the screen. The
  // circle's right end (250, 170) lies (+90, +50) from it: pixel
  // (160 + 144.95, 120 - 80.53) = (305, 39). The polyline's leg at
  // (80, 130) lies (-80, +10): pixel (160 - 128.84, 120 - 16.11) = (31, 104).
  const QImage before = Grab();
  EXPECT_TRUE(AnyPixel(before, 248, 68, 252, 72, NotBlack));  // the circle's right end before
  for (int i = 0; i < 5; ++i) Wheel(160, 120, 120);
  EXPECT_EQ(Canvas->WorldToScreen({160, 120, 0}), (TPoint{160, 120}));
  const TPoint rim = Canvas->WorldToScreen({250, 170, 0});
  EXPECT_NEAR(rim.X, 305, 1);
  EXPECT_NEAR(rim.Y, 39, 1);
  const TPoint leg = Canvas->WorldToScreen({80, 130, 0});
  EXPECT_NEAR(leg.X, 31, 1);
  EXPECT_NEAR(leg.Y, 104, 1);
  const QImage after = Grab();
  EXPECT_TRUE(AnyPixel(after, rim.X - 2, rim.Y - 2, rim.X + 2, rim.Y + 2,
                       [](Rgb P) { return P.B > 90 && P.R < 60 && P.G < 60; }));
  EXPECT_TRUE(AnyPixel(after, leg.X - 2, leg.Y - 2, leg.X + 2, leg.Y + 2,
                       [](Rgb P) { return P.G > 90 && P.R < 60 && P.B < 60; }));
  // Where the circle's end was, the zoomed circle's empty inside is now.
  EXPECT_FALSE(AnyPixel(after, 248, 68, 252, 72, NotBlack));
  // Back out by five notches: the same picture as before.
  for (int i = 0; i < 5; ++i) Wheel(160, 120, -120);
  EXPECT_EQ(Canvas->WorldToScreen({250, 170, 0}), (TPoint{250, 70}));
}

TEST_F(CanvasWidgetInputGL, ALeftDragOverEmptySpaceDrawsTheSelectionWindow) {
  BuildPaintScene(*Canvas);
  Canvas->SetPickAuto(1);  // drags open windows, not lassos
  // Left to right: a window, tinted dark blue (0, 0, 128 at alpha 64 over
  // black: (0, 0, 32)) with a solid blue outline. The press lies 20 pixels
  // from the arc's left end (200, 140), outside the pick box.
  DragTo(205, 160, 300, 230);
  EXPECT_EQ(Canvas->State, cstSelecting);
  QImage image = Grab();
  Rgb inside = PixelAt(image, 250, 190);
  EXPECT_EQ(inside.R, 0);
  EXPECT_EQ(inside.G, 0);
  EXPECT_NEAR(inside.B, 32, 2);
  EXPECT_TRUE(AnyPixel(image, 249, 159, 251, 161, [](Rgb p) { return p.B >= 190 && p.R < 10 && p.G < 10; }));
  ReleaseAt(300, 230);
  EXPECT_EQ(Canvas->State, cstNone);
  EXPECT_FALSE(Canvas->LastSelectionCrossing);
  image = Grab();
  EXPECT_FALSE(AnyPixel(image, 240, 180, 260, 200, NotBlack));  // the window has gone

  // Right to left: a crossing, tinted dark green with a green outline.
  DragTo(300, 160, 205, 230);
  EXPECT_TRUE(Canvas->WindowCrossing);
  image = Grab();
  inside = PixelAt(image, 250, 190);
  EXPECT_EQ(inside.R, 0);
  EXPECT_NEAR(inside.G, 32, 2);
  EXPECT_EQ(inside.B, 0);
  EXPECT_TRUE(AnyPixel(image, 240, 159, 260, 161, [](Rgb p) { return p.G >= 190 && p.R < 10 && p.B < 10; }));
  ReleaseAt(205, 230);
  EXPECT_TRUE(Canvas->LastSelectionCrossing);
}

TEST_F(CanvasWidgetInputGL, TheCrossHairFollowsThePointer) {
  Canvas->PickSize = 5;
  Canvas->CrossSize = 40;
  MoveTo(250, 200);
  EXPECT_TRUE(Canvas->MouseInside);
  QImage image = Grab();
  EXPECT_TRUE(AnyPixel(image, 215, 200, 240, 200, White));  // the left arm
  MoveTo(100, 60);
  image = Grab();
  // Arms left and right of the pick box, above and below it, and the box
  // itself: white XOR over black.
  EXPECT_TRUE(AnyPixel(image, 65, 60, 90, 60, White));
  EXPECT_TRUE(AnyPixel(image, 110, 60, 135, 60, White));
  EXPECT_TRUE(AnyPixel(image, 100, 25, 100, 50, White));
  EXPECT_TRUE(AnyPixel(image, 100, 70, 100, 95, White));
  EXPECT_TRUE(AnyPixel(image, 96, 55, 104, 55, White));
  EXPECT_FALSE(AnyPixel(image, 98, 58, 102, 62, White));  // inside the box
  // Nothing is left where the pointer was.
  EXPECT_FALSE(AnyPixel(image, 210, 195, 290, 205, NotBlack));
  // Leaving the view takes the cross-hair away.
  QEvent leave(QEvent::Leave);
  QCoreApplication::sendEvent(Widget.get(), &leave);
  EXPECT_FALSE(Canvas->MouseInside);
  image = Grab();
  EXPECT_FALSE(AnyPixel(image, 60, 20, 140, 100, NotBlack));
}

}  // namespace
