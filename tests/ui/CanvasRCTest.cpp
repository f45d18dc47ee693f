// The canvas render context drawing into an image: pixels where each
// operation draws, what it reports to a pick recorder, and opacity drawing.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <functional>
#include <vector>

#include "render/qt/CanvasRC.h"
#include "ui/PixelTestSupport.h"

namespace {

using velmo::test::AnyPixel;
using velmo::test::AnyPixelOutside;
using velmo::test::PixelAt;
using velmo::test::Rgb;

// Colours are $00BBGGRR.
constexpr TColor kRed = 0x0000FF;
constexpr TColor kGreen = 0x00FF00;
constexpr TColor kBlue = 0xFF0000;
constexpr TColor kYellow = 0x00FFFF;
constexpr TColor kBlack = 0x000000;
constexpr TColor kWhite = 0xFFFFFF;

const Rgb kRedPx{255, 0, 0};
const Rgb kGreenPx{0, 255, 0};
const Rgb kBluePx{0, 0, 255};
const Rgb kYellowPx{255, 255, 0};
const Rgb kBlackPx{0, 0, 0};
const Rgb kWhitePx{255, 255, 255};

bool Dark(Rgb c) { return c.R < 128 && c.G < 128 && c.B < 128; }

// A white image with a painter, a canvas on it and a context on the canvas.
class CanvasTest : public ::testing::Test {
 protected:
  CanvasTest() : Image(220, 180, QImage::Format_RGB32) {
    Image.fill(Qt::white);
    Painter.begin(&Image);
    Canvas.SetPainter(&Painter);
  }
  ~CanvasTest() override {
    if (Painter.isActive()) Painter.end();
  }
  // Ends painting and answers the image.
  const QImage& Done() {
    if (Painter.isActive()) Painter.end();
    return Image;
  }

  QImage Image;
  QPainter Painter;
  TCanvas Canvas;
  TCanvasRC RC{&Canvas};
};

struct Probe {
  int X, Y;
  Rgb Expected;
};

struct ShapeCase {
  const char* Name;
  std::function<void(TCanvasRC&)> Draw;
  std::vector<Probe> Probes;
};

// An L-shaped hexagon: the notch at the bottom right is outside.
const std::vector<TPoint> kHexagon = {{20, 20}, {120, 20}, {120, 60}, {60, 60}, {60, 120}, {20, 120}};

TEST_F(CanvasTest, ShapesLandOnTheirPixels) {
  // Aliased drawing: a 1-pixel stroke covers the pixel row or column of its
  // coordinates; rectangles and fills exclude their right and bottom edges.
  const std::vector<ShapeCase> cases = {
      {"horizontal line",
       [](TCanvasRC& rc) {
         rc.GetPen()->Color = kRed;
         rc.MoveTo(10, 20);
         rc.LineTo(90, 20);
       },
       {{10, 20, kRedPx}, {50, 20, kRedPx}, {50, 19, kWhitePx}, {50, 21, kWhitePx}}},
      {"vertical line",
       [](TCanvasRC& rc) {
         rc.GetPen()->Color = kBlue;
         rc.MoveTo(50, 30);
         rc.LineTo(50, 90);
       },
       {{50, 60, kBluePx}, {49, 60, kWhitePx}, {51, 60, kWhitePx}}},
      {"pen 5 wide covers two rows either side",
       [](TCanvasRC& rc) {
         rc.GetPen()->Color = kRed;
         rc.GetPen()->Width = 5;
         rc.MoveTo(10, 100);
         rc.LineTo(90, 100);
       },
       {{50, 98, kRedPx}, {50, 102, kRedPx}, {50, 96, kWhitePx}, {50, 104, kWhitePx}}},
      {"polyline is not filled",
       [](TCanvasRC& rc) {
         rc.GetPen()->Color = kGreen;
         const TPoint pts[] = {{10, 10}, {60, 10}, {60, 60}};
         rc.Polyline(pts);
       },
       {{35, 10, kGreenPx}, {60, 35, kGreenPx}, {35, 35, kWhitePx}}},
      {"polygon filled and outlined",
       [](TCanvasRC& rc) {
         rc.GetPen()->Color = kBlack;
         rc.GetBrush()->Color = kBlue;
         rc.Polygon(kHexagon);
       },
       {{100, 40, kBluePx}, {40, 100, kBluePx}, {100, 100, kWhitePx}, {70, 20, kBlackPx}, {20, 70, kBlackPx}}},
      {"polygon with a clear brush",
       [](TCanvasRC& rc) {
         rc.GetPen()->Color = kRed;
         rc.GetBrush()->Style = TBrushStyle::bsClear;
         rc.Polygon(kHexagon);
       },
       {{100, 40, kWhitePx}, {70, 20, kRedPx}}},
      {"rectangle",
       [](TCanvasRC& rc) {
         rc.GetPen()->Color = kRed;
         rc.GetBrush()->Color = kYellow;
         rc.Rectangle(10, 10, 60, 40);
       },
       {{35, 25, kYellowPx},
        {10, 25, kRedPx},
        {59, 25, kRedPx},
        {35, 10, kRedPx},
        {35, 39, kRedPx},
        {60, 25, kWhitePx},
        {35, 40, kWhitePx},
        {9, 25, kWhitePx}}},
      {"rectangle from the opposite corners",
       [](TCanvasRC& rc) {
         rc.GetPen()->Color = kRed;
         rc.GetBrush()->Color = kYellow;
         rc.Rectangle(60, 40, 10, 10);
       },
       {{35, 25, kYellowPx}, {10, 25, kRedPx}, {59, 25, kRedPx}, {60, 25, kWhitePx}}},
      {"rectangle with a clear pen is all fill",
       [](TCanvasRC& rc) {
         rc.GetPen()->Style = TPenStyle::psClear;
         rc.GetBrush()->Color = kYellow;
         rc.Rectangle(10, 10, 60, 40);
       },
       {{10, 25, kYellowPx}, {59, 39, kYellowPx}, {60, 25, kWhitePx}}},
      {"fill rect excludes right and bottom",
       [](TCanvasRC& rc) {
         rc.GetBrush()->Color = kGreen;
         rc.FillRect(TRect{10, 50, 30, 70});
       },
       {{10, 50, kGreenPx}, {29, 69, kGreenPx}, {30, 60, kWhitePx}, {20, 70, kWhitePx}}},
      {"fill rect with a clear brush draws nothing",
       [](TCanvasRC& rc) {
         rc.GetBrush()->Color = kGreen;
         rc.GetBrush()->Style = TBrushStyle::bsClear;
         rc.FillRect(TRect{10, 50, 30, 70});
       },
       {{20, 60, kWhitePx}}},
      {"filled ellipse leaves the box corners",
       [](TCanvasRC& rc) {
         rc.GetPen()->Style = TPenStyle::psClear;
         rc.GetBrush()->Color = kGreen;
         rc.Ellipse(100, 100, 200, 150);
       },
       {{150, 125, kGreenPx}, {101, 101, kWhitePx}, {198, 148, kWhitePx}, {199, 125, kGreenPx}, {200, 125, kWhitePx}}},
      {"ellipse outline",
       [](TCanvasRC& rc) {
         rc.GetPen()->Color = kRed;
         rc.GetBrush()->Style = TBrushStyle::bsClear;
         rc.Ellipse(100, 100, 201, 151);
       },
       {{150, 125, kWhitePx}, {150, 100, kRedPx}, {100, 125, kRedPx}, {200, 125, kRedPx}, {150, 150, kRedPx}}},
      {"set pixel",
       [](TCanvasRC& rc) { rc.SetPixel(5, 5, kBlue); },
       {{5, 5, kBluePx}, {6, 5, kWhitePx}, {5, 6, kWhitePx}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    QImage image(220, 180, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
      QPainter painter(&image);
      TCanvas canvas(&painter);
      TCanvasRC rc(&canvas);
      c.Draw(rc);
    }
    for (const Probe& p : c.Probes)
      EXPECT_EQ(PixelAt(image, p.X, p.Y), p.Expected)
          << "at (" << p.X << ", " << p.Y << ") got " << velmo::test::ToText(PixelAt(image, p.X, p.Y));
  }
}

TEST_F(CanvasTest, ArcRunsCounterClockwiseFromStartRayToEndRay) {
  RC.GetPen()->Color = kRed;
  // Circle of radius 40 about (60, 100): from the ray to the right (0 degrees)
  // counter-clockwise to the ray to the left: the upper half on screen.
  RC.Arc(20, 60, 100, 140, 100, 100, 20, 100);
  // Swapped rays: the lower half, in a second circle about (160, 100).
  RC.Arc(120, 60, 200, 140, 120, 100, 200, 100);
  const QImage& img = Done();
  const auto red = [](Rgb c) { return c.R > 200 && c.G < 80; };
  EXPECT_TRUE(AnyPixel(img, 58, 59, 62, 61, red));     // top of the first circle
  EXPECT_FALSE(AnyPixel(img, 55, 130, 65, 141, red));  // its bottom is not drawn
  EXPECT_TRUE(AnyPixel(img, 158, 137, 162, 140, red)); // bottom of the second
  EXPECT_FALSE(AnyPixel(img, 155, 58, 165, 70, red));  // its top is not drawn
}

TEST_F(CanvasTest, ArcInAnEmptyBoxDrawsNothing) {
  RC.GetPen()->Color = kRed;
  RC.Arc(50, 10, 50, 90, 50, 10, 50, 90);
  EXPECT_FALSE(AnyPixel(Done(), 0, 0, 219, 179, [](Rgb c) { return c != kWhitePx; }));
}

TEST_F(CanvasTest, XorPenInvertsAndASecondStrokeRestores) {
  RC.GetPen()->Color = kWhite;
  RC.GetPen()->Mode = TPenMode::pmXor;
  RC.MoveTo(10, 30);
  RC.LineTo(90, 30);
  Painter.end();
  EXPECT_EQ(PixelAt(Image, 50, 30), kBlackPx);  // white XOR white
  Painter.begin(&Image);
  RC.MoveTo(10, 30);
  RC.LineTo(90, 30);
  EXPECT_EQ(PixelAt(Done(), 50, 30), kWhitePx);
}

TEST_F(CanvasTest, DottedPenLeavesGaps) {
  RC.GetPen()->Color = kBlack;
  RC.GetPen()->Style = TPenStyle::psDot;
  RC.MoveTo(10, 30);
  RC.LineTo(110, 30);
  const QImage& img = Done();
  int ink = 0;
  for (int x = 10; x < 110; ++x) ink += Dark(PixelAt(img, x, 30)) ? 1 : 0;
  EXPECT_GT(ink, 20);
  EXPECT_LT(ink, 80);
}

TEST_F(CanvasTest, TextInkStaysInsideItsBox) {
  TFont* f = RC.GetFont();
  f->Height = -20;
  f->Color = kBlack;
  RC.GetBrush()->Style = TBrushStyle::bsClear;
  const int w = RC.TextWidth("HH"), h = RC.TextHeight("HH");
  ASSERT_GT(w, 0);
  ASSERT_GE(h, 20);  // a 20-pixel character height plus its leading
  RC.TextOut(20, 30, "HH");
  EXPECT_EQ(Canvas.PenPos, (TPoint{20 + w, 30}));  // the canvas pen moves past the text
  const QImage& img = Done();
  EXPECT_TRUE(AnyPixel(img, 20, 30, 20 + w - 1, 30 + h - 1, Dark));
  EXPECT_FALSE(AnyPixelOutside(img, 20, 30, 20 + w - 1, 30 + h - 1, Dark));
}

TEST_F(CanvasTest, TextSitsOnTheBaselineAtTheAscent) {
  RC.GetFont()->Height = -24;
  RC.GetBrush()->Style = TBrushStyle::bsClear;
  // The ascent through the context goes through the registered hook.
  const int ascent = RC.TextAscent();
  ASSERT_GT(ascent, 0);
  ASSERT_LT(ascent, RC.TextHeight("H"));
  RC.TextOut(20, 30, "H");
  const QImage& img = Done();
  // "H" stands on the baseline: its lowest inked row is the last row above
  // Y + ascent.
  int lowest = -1;
  for (int y = 0; y < img.height(); ++y)
    if (AnyPixel(img, 0, y, img.width() - 1, y, Dark)) lowest = y;
  EXPECT_EQ(lowest, 30 + ascent - 1);
}

TEST_F(CanvasTest, SolidBrushPaintsTheTextBackground) {
  RC.GetFont()->Height = -20;
  RC.GetBrush()->Color = kYellow;
  const int w = RC.TextWidth("HH"), h = RC.TextHeight("HH");
  RC.TextOut(20, 30, "HH");
  const QImage& img = Done();
  // The top corners lie above the capitals: background only.
  EXPECT_EQ(PixelAt(img, 20, 30), kYellowPx);
  EXPECT_EQ(PixelAt(img, 20 + w - 1, 30), kYellowPx);
  EXPECT_EQ(PixelAt(img, 20 + w, 30), kWhitePx);
  EXPECT_EQ(PixelAt(img, 19, 30), kWhitePx);
  EXPECT_EQ(PixelAt(img, 20, 30 + h), kWhitePx);
}

TEST_F(CanvasTest, OrientationTurnsTextCounterClockwiseAboutItsTopLeft) {
  TFont* f = RC.GetFont();
  f->Height = -20;
  f->Orientation = 900;
  RC.GetBrush()->Style = TBrushStyle::bsClear;
  const int w = RC.TextWidth("HHH"), h = RC.TextHeight("HHH");
  RC.TextOut(60, 150, "HHH");
  const QImage& img = Done();
  // Turned a quarter counter-clockwise the run goes up the screen from
  // (60, 150) and the text's "down" points to the right.
  EXPECT_TRUE(AnyPixel(img, 60, 150 - w, 60 + h, 150, Dark));
  EXPECT_FALSE(AnyPixelOutside(img, 59, 150 - w - 1, 60 + h + 1, 151, Dark));
}

TEST_F(CanvasTest, FontColourAndStyle) {
  TFont* f = RC.GetFont();
  f->Height = -30;
  f->Color = kRed;
  RC.GetBrush()->Style = TBrushStyle::bsClear;
  const int plain = RC.TextWidth("WWW");
  f->Style = fsBold;
  EXPECT_GT(RC.TextWidth("WWW"), plain);  // bold glyphs are wider
  RC.TextOut(10, 10, "WWW");
  const QImage& img = Done();
  EXPECT_TRUE(AnyPixel(img, 0, 0, 219, 179, [](Rgb c) { return c.R > 200 && c.G < 60 && c.B < 60; }));
  EXPECT_FALSE(AnyPixel(img, 0, 0, 219, 179, Dark));
}

// ---------------------------------------------------------------------------
// Pick recording
// ---------------------------------------------------------------------------

struct Recorder : TPickRecorder {
  std::vector<std::vector<int>> Segments;
  std::vector<std::vector<int>> Boxes;
  void AddSegment(std::int32_t X1, std::int32_t Y1, std::int32_t X2, std::int32_t Y2) override {
    Segments.push_back({X1, Y1, X2, Y2});
  }
  void AddTextBox(std::int32_t X, std::int32_t Y, std::int32_t W, std::int32_t H, std::int32_t O) override {
    Boxes.push_back({X, Y, W, H, O});
  }
};

TEST_F(CanvasTest, PickRecordingReportsLineWorkAndTextOnly) {
  TRawImage raw{2, 2, 6, TRawImageFormat::rifRGB8, std::vector<std::uint8_t>(12, 0)};
  const TPoint three[] = {{1, 1}, {5, 1}, {5, 9}};
  struct Case {
    const char* Name;
    std::function<void(TCanvasRC&)> Op;
    std::vector<std::vector<int>> Segments;
  };
  const std::vector<Case> cases = {
      {"MoveTo", [](TCanvasRC& rc) { rc.MoveTo(3, 4); }, {}},
      {"LineTo from the pen position", [](TCanvasRC& rc) { rc.LineTo(30, 40); }, {{7, 8, 30, 40}}},
      {"Polyline of three points", [&](TCanvasRC& rc) { rc.Polyline(three); }, {{1, 1, 5, 1}, {5, 1, 5, 9}}},
      {"Polyline of one point", [&](TCanvasRC& rc) { rc.Polyline(std::span(three, 1)); }, {}},
      {"Rectangle", [](TCanvasRC& rc) { rc.Rectangle(1, 2, 11, 12); },
       {{1, 2, 11, 2}, {11, 2, 11, 12}, {11, 12, 1, 12}, {1, 12, 1, 2}}},
      {"Polygon", [&](TCanvasRC& rc) { rc.Polygon(three); }, {}},
      {"SetPixel", [](TCanvasRC& rc) { rc.SetPixel(1, 1, 0); }, {}},
      {"Arc", [](TCanvasRC& rc) { rc.Arc(0, 0, 20, 20, 20, 10, 0, 10); }, {}},
      {"FillRect", [](TCanvasRC& rc) { rc.FillRect(TRect{0, 0, 5, 5}); }, {}},
      {"Ellipse", [](TCanvasRC& rc) { rc.Ellipse(0, 0, 20, 10); }, {}},
      {"DrawGraphic", [&](TCanvasRC& rc) { rc.DrawGraphic(TRect{0, 0, 4, 4}, &raw, 128); }, {}},
      {"DrawRasterImage", [&](TCanvasRC& rc) { rc.DrawRasterImage(TRect{0, 0, 4, 4}, &raw, TRect{0, 0, 2, 2}, 255); },
       {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    Recorder rec;
    RC.PickRecorder = &rec;
    RC.PenPos = TPoint{7, 8};
    c.Op(RC);
    EXPECT_EQ(rec.Segments, c.Segments);
    EXPECT_TRUE(rec.Boxes.empty());
  }
  // MoveTo moves the pen position without reporting.
  RC.MoveTo(3, 4);
  EXPECT_EQ(RC.PenPos, (TPoint{3, 4}));
  RC.PickRecorder = nullptr;
}

TEST_F(CanvasTest, PickRecordingOfText) {
  Recorder rec;
  RC.PickRecorder = &rec;
  RC.GetFont()->Height = -16;
  RC.GetFont()->Orientation = 450;
  RC.TextOut(10, 20, "");  // an empty text reports nothing
  RC.TextOut(10, 20, "Abc");
  ASSERT_EQ(rec.Boxes.size(), 1u);
  EXPECT_EQ(rec.Boxes[0], (std::vector<int>{10, 20, RC.TextWidth("Abc"), RC.TextHeight("Abc"), 450}));
  EXPECT_TRUE(rec.Segments.empty());
  // Transformed text goes through TextOut and reports the turned box there.
  RC.TextOutTransformed("Abc", MakeRotationTranslation2D(30.0, 100.0, 50.0));
  ASSERT_EQ(rec.Boxes.size(), 2u);
  EXPECT_EQ(rec.Boxes[1][0], 100);
  EXPECT_EQ(rec.Boxes[1][1], 50);
  EXPECT_EQ(rec.Boxes[1][4], 300);
  EXPECT_EQ(RC.GetFont()->Orientation, 450);
  RC.PickRecorder = nullptr;
}

// ---------------------------------------------------------------------------
// Opacity drawing
// ---------------------------------------------------------------------------

TRawImage SolidRgb(int W, int H, std::uint8_t R, std::uint8_t G, std::uint8_t B) {
  TRawImage raw{W, H, W * 3, TRawImageFormat::rifRGB8, {}};
  for (int i = 0; i < W * H; ++i) raw.Bytes.insert(raw.Bytes.end(), {R, G, B});
  return raw;
}

TEST(CanvasOpacity, BlendTable) {
  // Each channel becomes (graphic * a + canvas * (255 - a)) div 255.
  TRawImage black = SolidRgb(4, 4, 0, 0, 0);
  // Two pixels: white, then black. As a transparent graphic the white one
  // keeps the canvas.
  TRawImage whiteBlack = SolidRgb(2, 1, 255, 255, 255);
  whiteBlack.Bytes[3] = whiteBlack.Bytes[4] = whiteBlack.Bytes[5] = 0;
  // RGBA: a blue pixel with alpha 0 and one with alpha 255.
  TRawImage rgba{2, 1, 8, TRawImageFormat::rifRGBA8, {0, 0, 255, 0, 0, 0, 255, 255}};
  TRawImage gray{1, 1, 1, TRawImageFormat::rifGray8, {100}};
  // Stride smaller than a row: not an image.
  TRawImage broken{4, 4, 3, TRawImageFormat::rifRGB8, std::vector<std::uint8_t>(48, 0)};
  struct Case {
    const char* Name;
    QColor Canvas;
    const TRawImage* Graphic;
    std::uint8_t Alpha;
    bool Transparent;
    TRect Dest;
    std::vector<Probe> Probes;
  };
  const std::vector<Case> cases = {
      // (0 * 128 + 255 * 127) div 255 = 127.
      {"black at 128 over white", Qt::white, &black, 128, false, {10, 10, 30, 30}, {{20, 20, {127, 127, 127}}, {30, 20, kWhitePx}}},
      {"black at 255", Qt::white, &black, 255, false, {10, 10, 30, 30}, {{20, 20, kBlackPx}, {29, 29, kBlackPx}}},
      {"black at 0", Qt::white, &black, 0, false, {10, 10, 30, 30}, {{20, 20, kWhitePx}}},
      // (0 * 51 + 255 * 204) div 255 = 204 for red; green and blue stay 0.
      {"black at 51 over red", Qt::red, &black, 51, false, {10, 10, 30, 30}, {{20, 20, {204, 0, 0}}}},
      {"empty destination", Qt::white, &black, 128, false, {10, 10, 10, 30}, {{10, 20, kWhitePx}}},
      {"inverted destination", Qt::white, &black, 128, false, {30, 10, 10, 30}, {{20, 20, kWhitePx}}},
      {"no graphic", Qt::white, nullptr, 128, false, {10, 10, 30, 30}, {{20, 20, kWhitePx}}},
      {"broken graphic", Qt::white, &broken, 128, false, {10, 10, 30, 30}, {{20, 20, kWhitePx}}},
      // Stretched 2 x 1 into 20 x 10: left half white, right half black.
      {"transparent white keeps the canvas", Qt::red, &whiteBlack, 128, true, {10, 10, 30, 20},
       {{12, 15, kRedPx}, {28, 15, {127, 0, 0}}}},
      {"transparent white at 255", Qt::red, &whiteBlack, 255, true, {10, 10, 30, 20},
       {{12, 15, kRedPx}, {28, 15, kBlackPx}}},
      {"opaque white blends", Qt::red, &whiteBlack, 128, false, {10, 10, 30, 20},
       {{12, 15, {255, 128, 128}}, {28, 15, {127, 0, 0}}}},
      // Pixel alpha 0 contributes nothing; alpha 255 blends at Alpha:
      // (255 * 128 + 255 * 127) div 255 = 255 for blue, 127 for red and green.
      {"pixel alpha", Qt::white, &rgba, 128, false, {10, 10, 30, 20}, {{12, 15, kWhitePx}, {28, 15, {127, 127, 255}}}},
      // (100 * 128 + 0 * 127) div 255 = 50.
      {"grey over black", Qt::black, &gray, 128, false, {0, 0, 5, 5}, {{2, 2, {50, 50, 50}}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    QImage image(60, 40, QImage::Format_RGB32);
    image.fill(c.Canvas);
    {
      QPainter painter(&image);
      TCanvas canvas(&painter);
      BlendGraphicOnCanvas(&canvas, c.Dest, c.Graphic, c.Alpha, c.Transparent);
    }
    for (const Probe& p : c.Probes)
      EXPECT_EQ(PixelAt(image, p.X, p.Y), p.Expected)
          << "at (" << p.X << ", " << p.Y << ") got " << velmo::test::ToText(PixelAt(image, p.X, p.Y));
  }
}

TEST(CanvasOpacity, BlendUnderATranslatedPainter) {
  // The canvas is read back where the painter really draws.
  QImage image(60, 40, QImage::Format_RGB32);
  image.fill(Qt::white);
  const TRawImage black = SolidRgb(1, 1, 0, 0, 0);
  {
    QPainter painter(&image);
    painter.translate(20, 5);
    painter.fillRect(QRect(0, 0, 10, 10), Qt::red);
    TCanvas canvas(&painter);
    TCanvasRC rc(&canvas);
    rc.DrawGraphic(TRect{0, 0, 20, 20}, &black, 128);
  }
  EXPECT_EQ(PixelAt(image, 25, 10), (Rgb{127, 0, 0}));      // over the red square
  EXPECT_EQ(PixelAt(image, 35, 20), (Rgb{127, 127, 127}));  // over white
  EXPECT_EQ(PixelAt(image, 10, 10), kWhitePx);              // left of the destination
}

TEST(CanvasOpacity, RasterImageSourcePart) {
  // 4 x 2: the left half red, the right half blue.
  TRawImage raw{4, 2, 12, TRawImageFormat::rifRGB8, {}};
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 4; ++x) raw.Bytes.insert(raw.Bytes.end(), {std::uint8_t(x < 2 ? 255 : 0), 0, std::uint8_t(x < 2 ? 0 : 255)});
  struct Case {
    const char* Name;
    TRect Dest, Source;
    std::uint8_t Alpha;
    std::vector<Probe> Probes;
  };
  const std::vector<Case> cases = {
      {"right half stretched", {10, 10, 30, 30}, {2, 0, 4, 2}, 255, {{10, 10, kBluePx}, {29, 29, kBluePx}, {30, 20, kWhitePx}}},
      {"whole image stretched", {10, 10, 30, 30}, {0, 0, 4, 2}, 255, {{12, 20, kRedPx}, {28, 20, kBluePx}}},
      // Blue at 128 over white: (0 * 128 + 255 * 127) div 255 = 127 for red
      // and green, 255 for blue.
      {"right half at 128", {10, 10, 30, 30}, {2, 0, 4, 2}, 128, {{20, 20, {127, 127, 255}}}},
      {"empty source", {10, 10, 30, 30}, {2, 0, 2, 2}, 255, {{20, 20, kWhitePx}}},
      {"flat source", {10, 10, 30, 30}, {0, 1, 4, 1}, 128, {{20, 20, kWhitePx}}},
      {"empty destination", {10, 10, 10, 30}, {0, 0, 4, 2}, 255, {{10, 20, kWhitePx}}},
      {"alpha 0", {10, 10, 30, 30}, {0, 0, 4, 2}, 0, {{20, 20, kWhitePx}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    QImage image(60, 40, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
      QPainter painter(&image);
      TCanvas canvas(&painter);
      TCanvasRC rc(&canvas);
      rc.DrawRasterImage(c.Dest, &raw, c.Source, c.Alpha);
    }
    for (const Probe& p : c.Probes)
      EXPECT_EQ(PixelAt(image, p.X, p.Y), p.Expected)
          << "at (" << p.X << ", " << p.Y << ") got " << velmo::test::ToText(PixelAt(image, p.X, p.Y));
  }
  TCanvas none;
  TCanvasRC rc(&none);
  rc.DrawRasterImage(TRect{0, 0, 4, 4}, nullptr, TRect{0, 0, 2, 2}, 128);  // no image: nothing, no crash
}

TEST(CanvasColours, SystemColoursResolve) {
  EXPECT_EQ(velmo::ColorToRGB(0x123456), 0x123456u);
  EXPECT_EQ(velmo::ColorToRGB(static_cast<TColor>(0x80000005u)), 0xFFFFFFu);  // window: white
  EXPECT_EQ(velmo::ColorToRGB(static_cast<TColor>(0x80000008u)), 0x000000u);  // window text: black
  EXPECT_EQ(velmo::ColorToRGB(static_cast<TColor>(0x800000FFu)), 0x000000u);  // unknown index
  EXPECT_EQ(velmo::ColorToRGB(0x1FFFFFFF), 0xFFFFFFu);  // "none": the low three bytes
  EXPECT_EQ(velmo::ColorToRGB(0x20000000), 0x000000u);  // "default"
  const QColor c = velmo::ToQColor(0x0080FF);
  EXPECT_EQ(c.red(), 255);
  EXPECT_EQ(c.green(), 128);
  EXPECT_EQ(c.blue(), 0);
}

TEST(CanvasText, CellHeightAndCharacterHeight) {
  // A negative height is the character (em) size; a positive one the cell,
  // which comes out at most a pixel or two away from what was asked.
  TCanvas canvas;
  canvas.Font.Height = -20;
  EXPECT_EQ(canvas.QtFont().pixelSize(), 20);
  canvas.Font.Height = 30;
  EXPECT_NEAR(canvas.TextHeight("Mg"), 30, 2);
  canvas.Font.Height = 0;
  canvas.Font.Size = 12;
  EXPECT_EQ(canvas.QtFont().pointSize(), 12);
  EXPECT_EQ(canvas.TextWidth(""), 0);
}

TEST(CanvasText, AscentHookAnswersForQtCanvases) {
  ASSERT_TRUE(static_cast<bool>(CanvasTextAscentHook));
  TCanvas canvas;
  canvas.Font.Height = -40;
  const int ascent = CanvasTextAscent(&canvas);
  EXPECT_GT(ascent, 20);  // most of a 40-pixel character lies above the baseline
  EXPECT_LT(ascent, 40 + 10);
  EXPECT_EQ(CanvasTextAscent(nullptr), 0);
}

}  // namespace
