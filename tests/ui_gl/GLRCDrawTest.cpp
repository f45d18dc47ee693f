// The OpenGL render context drawing into an off-screen framebuffer: pixels
// read back at the window positions the calls were given.
#include <gtest/gtest.h>

#include <QImage>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "render/qt/GLRC.h"
#include "ui/PixelTestSupport.h"
#include "ui_gl/GLTestSupport.h"

namespace {

using velmo::test::AnyPixel;
using velmo::test::AnyPixelOutside;
using velmo::test::PixelAt;
using velmo::test::Rgb;

constexpr TColor kRed = 0x0000FF;
constexpr TColor kGreen = 0x00FF00;
constexpr TColor kBlue = 0xFF0000;
constexpr TColor kYellow = 0x00FFFF;
constexpr TColor kWhite = 0xFFFFFF;

bool Lit(Rgb c) { return c.R > 100 || c.G > 100 || c.B > 100; }
bool Bright(Rgb c) { return c.R > 200 && c.G > 200 && c.B > 200; }
bool Reddish(Rgb c) { return c.R > 200 && c.G < 60 && c.B < 60; }

struct GLDraw : velmo::test::GLTarget {
  TGLRC RC;
};

// A probe with a tolerance per channel: 0 for fills (aliased, exact), more
// for smoothed lines.
struct Probe {
  int X, Y;
  Rgb Expected;
  int Tolerance = 0;
};

void ExpectProbes(const QImage& img, const std::vector<Probe>& probes) {
  for (const Probe& p : probes) {
    const Rgb got = PixelAt(img, p.X, p.Y);
    EXPECT_TRUE(std::abs(got.R - p.Expected.R) <= p.Tolerance && std::abs(got.G - p.Expected.G) <= p.Tolerance &&
                std::abs(got.B - p.Expected.B) <= p.Tolerance)
        << "at (" << p.X << ", " << p.Y << ") expected " << velmo::test::ToText(p.Expected) << " got "
        << velmo::test::ToText(got);
  }
}

const Rgb kBlackPx{0, 0, 0};
const Rgb kRedPx{255, 0, 0};
const Rgb kGreenPx{0, 255, 0};
const Rgb kBluePx{0, 0, 255};
const Rgb kYellowPx{255, 255, 0};
// A smoothed one-pixel line along a pixel boundary covers half of each
// pixel beside it: half its colour over black.
const Rgb kHalfRedPx{128, 0, 0};
const Rgb kHalfGreenPx{0, 128, 0};
constexpr int kLineTol = 24;

TEST_F(GLDraw, BatchedLinesInTwoColours) {
  RC.BeginFrame(1, nullptr);
  RC.Pen.Color = kRed;
  RC.MoveTo(10, 20);
  RC.LineTo(90, 20);
  RC.Pen.Color = kGreen;
  RC.LineTo(90, 80);
  EXPECT_EQ(RC.LineCount, 4);  // one batch, drawn at the end of the frame
  RC.EndFrame();
  // The red line along y = 20 lights rows 19 and 20; the green one along
  // x = 90 columns 89 and 90.
  ExpectProbes(Grab(), {{50, 19, kHalfRedPx, kLineTol},
                        {50, 20, kHalfRedPx, kLineTol},
                        {89, 50, kHalfGreenPx, kLineTol},
                        {90, 50, kHalfGreenPx, kLineTol},
                        {50, 50, kBlackPx},
                        {50, 18, kBlackPx},
                        {50, 21, kBlackPx},
                        {91, 50, kBlackPx}});
}

TEST_F(GLDraw, LineWidths) {
  RC.BeginFrame(1, nullptr);
  RC.Pen.Color = kRed;
  RC.MoveTo(10, 20);
  RC.LineTo(120, 20);
  RC.Pen.Width = 3;  // y 58.5 to 61.5: rows 59 and 60 whole, 58 and 61 half
  RC.MoveTo(10, 60);
  RC.LineTo(120, 60);
  RC.Pen.Width = 7;
  const TPoint pts[] = {{10, 120}, {120, 120}};  // y 116.5 to 123.5
  RC.Polyline(pts);
  RC.EndFrame();
  ExpectProbes(Grab(), {{60, 19, kHalfRedPx, kLineTol},
                        {60, 20, kHalfRedPx, kLineTol},
                        {60, 18, kBlackPx},
                        {60, 21, kBlackPx},
                        {60, 59, kRedPx, kLineTol},
                        {60, 60, kRedPx, kLineTol},
                        {60, 58, kHalfRedPx, kLineTol},
                        {60, 61, kHalfRedPx, kLineTol},
                        {60, 57, kBlackPx},
                        {60, 62, kBlackPx},
                        {60, 117, kRedPx, kLineTol},
                        {60, 122, kRedPx, kLineTol},
                        {60, 116, kHalfRedPx, kLineTol},
                        {60, 123, kHalfRedPx, kLineTol},
                        {60, 115, kBlackPx},
                        {60, 124, kBlackPx}});
}

struct ShapeCase {
  const char* Name;
  std::function<void(TGLRC&)> Draw;
  std::vector<Probe> Probes;
};

const std::vector<TPoint> kHexagon = {{20, 20}, {120, 20}, {120, 60}, {60, 60}, {60, 120}, {20, 120}};

TEST_F(GLDraw, ShapesLandOnTheirPixels) {
  // Fills cover the pixels whose centres lie inside: from column Left to
  // Right - 1. Outlines run along the given coordinates, half a pixel to
  // either side; the probes take the outer half, over black.
  const std::vector<ShapeCase> cases = {
      {"L hexagon filled, no outline",
       [](TGLRC& rc) {
         rc.Pen.Style = TPenStyle::psClear;
         rc.Brush.Color = kBlue;
         rc.Polygon(kHexagon);
       },
       {{100, 40, kBluePx}, {40, 100, kBluePx}, {59, 119, kBluePx}, {100, 100, kBlackPx}, {61, 61, kBlackPx},
        {120, 40, kBlackPx}}},
      {"L hexagon outlined, clear brush",
       [](TGLRC& rc) {
         rc.Pen.Color = kRed;
         rc.Brush.Style = TBrushStyle::bsClear;
         rc.Polygon(kHexagon);
       },
       {{100, 40, kBlackPx},
        {70, 19, kHalfRedPx, kLineTol},
        {70, 20, kHalfRedPx, kLineTol},
        {19, 70, kHalfRedPx, kLineTol},
        {90, 60, kHalfRedPx, kLineTol},
        {90, 61, kBlackPx}}},
      {"polygon with a hatch brush fills solid",
       [](TGLRC& rc) {
         rc.Pen.Style = TPenStyle::psClear;
         rc.Brush.Color = kYellow;
         rc.Brush.Style = TBrushStyle::bsCross;
         const TPoint sq[] = {{10, 10}, {50, 10}, {50, 50}, {10, 50}};
         rc.Polygon(sq);
       },
       {{30, 30, kYellowPx}}},
      {"PolygonZ with a hatch brush draws the outline only",
       [](TGLRC& rc) {
         rc.Pen.Color = kRed;
         rc.Brush.Color = kYellow;
         rc.Brush.Style = TBrushStyle::bsCross;
         const TProjectedPoint sq[] = {{10, 10, 0}, {50, 10, 0}, {50, 50, 0}, {10, 50, 0}};
         rc.PolygonZ(sq, 4);
       },
       {{30, 30, kBlackPx}, {30, 9, kHalfRedPx, kLineTol}, {30, 10, kHalfRedPx, kLineTol}, {50, 30, kHalfRedPx, kLineTol}}},
      {"PolygonZ with a solid brush fills and outlines even with a clear pen",
       [](TGLRC& rc) {
         rc.Pen.Color = kRed;
         rc.Pen.Style = TPenStyle::psClear;
         rc.Brush.Color = kYellow;
         const TProjectedPoint sq[] = {{10, 10, 0}, {50, 10, 0}, {50, 50, 0}, {10, 50, 0}, {200, 10, 0}};
         rc.PolygonZ(sq, 4);  // the fifth point is not used
       },
       {{30, 30, kYellowPx}, {30, 9, kHalfRedPx, kLineTol}, {120, 15, kBlackPx}}},
      {"rectangle filled and outlined",
       [](TGLRC& rc) {
         rc.Pen.Color = kRed;
         rc.Brush.Color = kYellow;
         rc.Rectangle(10, 10, 60, 40);
       },
       {{35, 25, kYellowPx},
        {9, 25, kHalfRedPx, kLineTol},
        {60, 25, kHalfRedPx, kLineTol},
        {35, 9, kHalfRedPx, kLineTol},
        {35, 40, kHalfRedPx, kLineTol},
        {61, 25, kBlackPx},
        {35, 41, kBlackPx}}},
      {"rectangle with a clear pen",
       [](TGLRC& rc) {
         rc.Pen.Style = TPenStyle::psClear;
         rc.Brush.Color = kGreen;
         rc.Rectangle(10, 10, 60, 40);
       },
       {{10, 10, kGreenPx}, {59, 39, kGreenPx}, {60, 25, kBlackPx}, {35, 40, kBlackPx}}},
      {"fill rect fills whatever the brush style",
       [](TGLRC& rc) {
         rc.Brush.Color = kGreen;
         rc.Brush.Style = TBrushStyle::bsClear;
         rc.FillRect(TRect{100, 100, 140, 130});
       },
       {{100, 100, kGreenPx}, {139, 129, kGreenPx}, {140, 115, kBlackPx}, {120, 130, kBlackPx}}},
      {"filled ellipse",
       [](TGLRC& rc) {
         rc.Pen.Style = TPenStyle::psClear;
         rc.Brush.Color = kGreen;
         rc.Ellipse(100, 100, 200, 150);
       },
       {{150, 125, kGreenPx}, {105, 125, kGreenPx}, {102, 102, kBlackPx}, {197, 147, kBlackPx}, {203, 125, kBlackPx}}},
      {"ellipse outline",
       [](TGLRC& rc) {
         rc.Pen.Color = kRed;
         rc.Brush.Style = TBrushStyle::bsClear;
         rc.Ellipse(100, 100, 200, 150);
       },
       {{150, 125, kBlackPx}, {150, 96, kBlackPx}, {96, 125, kBlackPx}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    GL->glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    TGLRC rc;
    rc.BeginFrame(1, nullptr);
    c.Draw(rc);
    rc.EndFrame();
    ExpectProbes(Grab(), c.Probes);
  }
}

TEST_F(GLDraw, ArcRunsCounterClockwise) {
  RC.BeginFrame(1, nullptr);
  RC.Pen.Color = kRed;
  // Radius 40 about (60, 100), from the ray to the right counter-clockwise
  // to the ray to the left: the upper half on screen.
  RC.Arc(20, 60, 100, 140, 100, 100, 20, 100);
  // About (180, 100), the rays swapped: the lower half.
  RC.Arc(140, 60, 220, 140, 140, 100, 220, 100);
  // A box 0 pixels wide: nothing.
  RC.Arc(120, 10, 120, 50, 120, 10, 120, 50);
  RC.EndFrame();
  const QImage img = Grab();
  const auto ink = [](Rgb c) { return c.R > 90; };
  EXPECT_TRUE(AnyPixel(img, 58, 59, 62, 61, ink));
  EXPECT_FALSE(AnyPixel(img, 50, 125, 70, 145, Lit));
  EXPECT_TRUE(AnyPixel(img, 178, 139, 182, 141, ink));
  EXPECT_FALSE(AnyPixel(img, 170, 55, 190, 75, Lit));
  EXPECT_FALSE(AnyPixel(img, 115, 5, 125, 55, Lit));
}

TEST_F(GLDraw, EllipseOutlineTouchesItsBox) {
  RC.BeginFrame(1, nullptr);
  RC.Pen.Color = kRed;
  RC.Brush.Style = TBrushStyle::bsClear;
  RC.Ellipse(100, 100, 200, 150);
  RC.EndFrame();
  const QImage img = Grab();
  const auto ink = [](Rgb c) { return c.R > 90; };
  // The four extremes of the ellipse inscribed in the box.
  EXPECT_TRUE(AnyPixel(img, 149, 99, 151, 100, ink));
  EXPECT_TRUE(AnyPixel(img, 149, 149, 151, 150, ink));
  EXPECT_TRUE(AnyPixel(img, 99, 124, 100, 126, ink));
  EXPECT_TRUE(AnyPixel(img, 199, 124, 200, 126, ink));
  // At x = 120 the curve lies 20 pixels above and below the centre row.
  EXPECT_FALSE(AnyPixel(img, 120, 115, 180, 135, ink));
  EXPECT_FALSE(AnyPixelOutside(img, 98, 98, 201, 151, ink));
}

TEST_F(GLDraw, DepthTestKeepsTheNearerFill) {
  // With the view's projection (near -1, far 1) a larger depth lies nearer.
  RC.BeginFrame(1, nullptr);
  RC.Brush.Color = kRed;
  RC.Depth = 0.5f;
  RC.FillRect(TRect{10, 10, 60, 60});
  RC.Brush.Color = kGreen;
  RC.Depth = 0.0f;
  RC.FillRect(TRect{30, 30, 90, 90});  // farther: hidden where they overlap
  RC.Brush.Color = kBlue;
  RC.Depth = 0.5f;
  RC.FillRect(TRect{100, 10, 150, 60});
  RC.Brush.Color = kYellow;
  RC.FillRect(TRect{120, 30, 170, 80});  // the same depth: drawn (less or equal)
  RC.EndFrame();
  ExpectProbes(Grab(), {{40, 40, kRedPx}, {80, 80, kGreenPx}, {130, 40, kYellowPx}, {110, 20, kBluePx}});
}

TEST_F(GLDraw, OpacityOfFillsAndLines) {
  RC.BeginFrame(1, nullptr);
  RC.Brush.Color = kWhite;
  RC.Pen.Style = TPenStyle::psClear;
  RC.Alpha = 128;
  const TProjectedPoint a[] = {{10, 10, 0}, {50, 10, 0}, {50, 50, 0}, {10, 50, 0}};
  RC.PolygonZ(a, 4);  // translucent: 128/255 of white over black
  RC.FillRect(TRect{60, 10, 100, 50});  // brush fills are opaque
  RC.Pen.Style = TPenStyle::psSolid;
  RC.Pen.Color = kRed;
  RC.MoveTo(10, 80);
  RC.LineTo(100, 80);  // line work takes the opacity too
  RC.Alpha = 255;
  const TProjectedPoint b[] = {{110, 10, 0}, {150, 10, 0}, {150, 50, 0}, {110, 50, 0}};
  RC.Brush.Color = kWhite;
  RC.PolygonZ(b, 4);
  RC.EndFrame();
  // White at 128/255 over black is 128; the line is half-covered in each of
  // rows 79 and 80 and drawn at 128/255: 255 * 0.5 * 128/255 = 64.
  ExpectProbes(Grab(), {{30, 30, {128, 128, 128}, 1},
                        {80, 30, {255, 255, 255}},
                        {55, 79, {64, 0, 0}, 12},
                        {55, 80, {64, 0, 0}, 12},
                        {130, 30, {255, 255, 255}}});
}

TEST_F(GLDraw, PointsFromSetPixel) {
  RC.BeginFrame(1, nullptr);
  RC.SetPixel(30, 30, kGreen);
  RC.SetPixel(60, 30, kRed);
  RC.EndFrame();
  const QImage img = Grab();
  // A point at a pixel corner lights the pixels that meet there.
  EXPECT_TRUE(AnyPixel(img, 29, 29, 30, 30, [](Rgb c) { return c.G > 100; }));
  EXPECT_TRUE(AnyPixel(img, 59, 29, 60, 30, [](Rgb c) { return c.R > 100; }));
  EXPECT_FALSE(AnyPixelOutside(img, 28, 28, 61, 31, Lit));
  EXPECT_FALSE(AnyPixel(img, 32, 25, 57, 35, Lit));
}

TEST_F(GLDraw, SuspendedFrameDrawsNothing) {
  RC.BeginFrame(0, nullptr);
  RC.Pen.Color = kRed;
  RC.MoveTo(10, 10);
  RC.LineTo(100, 100);
  RC.Brush.Color = kGreen;
  RC.FillRect(TRect{10, 10, 50, 50});
  RC.Rectangle(60, 60, 90, 90);
  RC.Ellipse(100, 10, 150, 50);
  RC.Font.Color = kWhite;
  RC.TextOut(10, 120, "Hello");
  RC.EndFrame();
  RC.Flush();
  EXPECT_FALSE(AnyPixel(Grab(), 0, 0, kWidth - 1, kHeight - 1, Lit));
}

TEST_F(GLDraw, BeginFrameSetsTheStateItReliesOn) {
  GLuint buffer = 0;
  auto genBuffers = reinterpret_cast<void(QOPENGLF_APIENTRYP)(GLsizei, GLuint*)>(Context.getProcAddress("glGenBuffers"));
  auto bindBuffer = reinterpret_cast<void(QOPENGLF_APIENTRYP)(GLenum, GLuint)>(Context.getProcAddress("glBindBuffer"));
  ASSERT_TRUE(genBuffers && bindBuffer);
  genBuffers(1, &buffer);
  bindBuffer(GL_ARRAY_BUFFER, buffer);
  GL->glEnable(GL_TEXTURE_2D);
  GL->glEnable(GL_CULL_FACE);
  GL->glDisable(GL_DEPTH_TEST);
  GL->glDisable(GL_BLEND);
  GL->glDepthFunc(GL_ALWAYS);
  RC.BeginFrame(1, nullptr);
  GLint bound = -1, depthFunc = 0, src = 0, dst = 0;
  GL->glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &bound);
  GL->glGetIntegerv(GL_DEPTH_FUNC, &depthFunc);
  GL->glGetIntegerv(GL_BLEND_SRC, &src);
  GL->glGetIntegerv(GL_BLEND_DST, &dst);
  EXPECT_EQ(bound, 0);
  EXPECT_FALSE(GL->glIsEnabled(GL_TEXTURE_2D));
  EXPECT_FALSE(GL->glIsEnabled(GL_CULL_FACE));
  EXPECT_TRUE(GL->glIsEnabled(GL_DEPTH_TEST));
  EXPECT_EQ(depthFunc, GL_LEQUAL);
  EXPECT_TRUE(GL->glIsEnabled(GL_BLEND));
  EXPECT_EQ(src, GL_SRC_ALPHA);
  EXPECT_EQ(dst, GL_ONE_MINUS_SRC_ALPHA);
  EXPECT_TRUE(GL->glIsEnabled(GL_LINE_SMOOTH));
  EXPECT_TRUE(GL->glIsEnabled(GL_POINT_SMOOTH));
  EXPECT_EQ(GL->glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// ---------------------------------------------------------------------------
// Text
// ---------------------------------------------------------------------------

TEST_F(GLDraw, TextInkStaysInsideTheMeasuredBox) {
  // -22 is a bucket (drawn as rasterised); -20 and -13 are drawn scaled from
  // the -22 and -14 glyphs.
  for (int height : {-22, -20, -13}) {
    SCOPED_TRACE(height);
    GL->glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    RC.BeginFrame(1, nullptr);
    RC.Font.Height = height;
    RC.Font.Color = kWhite;
    const int w = RC.TextWidth("HHH"), h = RC.TextHeight("HHH");
    ASSERT_GT(w, 0);
    ASSERT_GE(h, -height);
    RC.TextOut(40, 50, "HHH");
    EXPECT_EQ(RC.TextCount, 1);
    RC.EndFrame();
    EXPECT_EQ(RC.TextCount, 0);
    const QImage img = Grab();
    EXPECT_TRUE(AnyPixel(img, 40, 50, 40 + w - 1, 50 + h - 1, Bright));
    EXPECT_FALSE(AnyPixelOutside(img, 39, 49, 40 + w, 50 + h, Lit));
  }
  EXPECT_TRUE(RC.Atlas->TextureReady);
}

TEST_F(GLDraw, TextColour) {
  RC.BeginFrame(1, nullptr);
  RC.Font.Height = -32;
  RC.Font.Color = kRed;
  RC.TextOut(20, 20, "WWW");
  RC.EndFrame();
  const QImage img = Grab();
  EXPECT_TRUE(AnyPixel(img, 20, 20, 120, 60, Reddish));
  EXPECT_FALSE(AnyPixel(img, 0, 0, kWidth - 1, kHeight - 1, [](Rgb c) { return c.G > 60 || c.B > 60; }));
}

TEST_F(GLDraw, TurnedTextAgreesWithTheOtherContexts) {
  // A quarter turn counter-clockwise about the top-left corner: the run
  // goes up the screen and the text's "down" points to the right, the same
  // through the font orientation and through an affine record.
  RC.BeginFrame(1, nullptr);
  RC.Font.Height = -22;
  RC.Font.Color = kWhite;
  const int w = RC.TextWidth("HHH"), h = RC.TextHeight("HHH");
  RC.Font.Orientation = 900;
  RC.TextOut(60, 150, "HHH");
  RC.Font.Orientation = 0;
  RC.TextOutTransformed("HHH", MakeRotationTranslation2D(90, 160, 150));
  RC.EndFrame();
  const QImage img = Grab();
  EXPECT_TRUE(AnyPixel(img, 60, 150 - w, 60 + h, 150, Bright));
  EXPECT_TRUE(AnyPixel(img, 160, 150 - w, 160 + h, 150, Bright));
  // Nothing anywhere else (the clockwise turn would put it left of x = 60
  // and below y = 150).
  for (int x0 : {60, 160}) {
    EXPECT_FALSE(AnyPixel(img, x0 - h - 2, 150 - w, x0 - 2, 150 + w, Lit)) << x0;
    EXPECT_FALSE(AnyPixel(img, x0 - 2, 152, x0 + h + 2, kHeight - 1, Lit)) << x0;
  }
}

TEST_F(GLDraw, ScaledAffineText) {
  // A record that doubles the text: its ink reaches twice as far.
  RC.BeginFrame(1, nullptr);
  RC.Font.Height = -14;
  RC.Font.Color = kWhite;
  const int w = RC.TextWidth("HH"), h = RC.TextHeight("HH");
  RC.TextOutTransformed("HH", TAffineMatrix2D{2, 0, 0, 2, 30, 40});
  RC.EndFrame();
  const QImage img = Grab();
  EXPECT_TRUE(AnyPixel(img, 30 + w, 40, 30 + 2 * w - 1, 40 + 2 * h - 1, Bright));
  EXPECT_FALSE(AnyPixelOutside(img, 29, 39, 30 + 2 * w, 40 + 2 * h, Lit));
}

TEST_F(GLDraw, TextLiesAboveLinesDrawnAfterItInTheFrame) {
  RC.BeginFrame(1, nullptr);
  RC.Font.Height = -54;
  RC.Font.Color = kWhite;
  const std::string block = "\xE2\x96\x88";  // U+2588 full block
  const int w = RC.TextWidth(block), h = RC.TextHeight(block);
  RC.TextOut(100, 40, block);
  RC.Pen.Color = kRed;
  RC.Pen.Width = 5;
  const int y = 40 + h / 2;
  RC.MoveTo(60, y);
  RC.LineTo(100 + w + 40, y);
  RC.EndFrame();
  const QImage img = Grab();
  EXPECT_TRUE(Bright(PixelAt(img, 100 + w / 2, y))) << velmo::test::ToText(PixelAt(img, 100 + w / 2, y));
  EXPECT_TRUE(Reddish(PixelAt(img, 70, y)));
}

TEST_F(GLDraw, FullAtlasIsRebuiltWithAFreshTexture) {
  RC.Atlas->AtlasWidth = 64;
  RC.Atlas->AtlasHeight = 64;
  RC.BeginFrame(1, nullptr);
  RC.Font.Height = -19;
  RC.Font.Color = kWhite;
  const std::uint32_t clears = RC.Atlas->ClearCount();
  RC.TextOut(10, 10, "ABCD");
  RC.TextOut(10, 40, "EFGH");
  RC.TextOut(10, 70, "IJKL");
  RC.TextOut(10, 100, "MNOP");
  RC.EndFrame();
  EXPECT_NE(RC.Atlas->ClearCount(), clears);
  EXPECT_NE(RC.Atlas->TextureId, 0u);
  EXPECT_TRUE(RC.Atlas->TextureReady);
  // The last text drawn after the rebuild still shows.
  const QImage img = Grab();
  EXPECT_TRUE(AnyPixel(img, 10, 100, 100, 125, Bright));
}

}  // namespace
