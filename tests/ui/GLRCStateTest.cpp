// The OpenGL render context's bookkeeping, which needs no OpenGL context:
// batches, the text queue, suspension with an overlay canvas, arc segment
// counts and polygon triangulation. Pixels are checked in tests/ui_gl.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <cmath>
#include <numbers>

#include "render/qt/CanvasRC.h"
#include "render/qt/GLRC.h"
#include "ui/PixelTestSupport.h"

namespace {

using velmo::test::AnyPixel;
using velmo::test::PixelAt;
using velmo::test::Rgb;

struct Recorder : TPickRecorder {
  int Segments = 0;
  int Boxes = 0;
  void AddSegment(std::int32_t, std::int32_t, std::int32_t, std::int32_t) override { ++Segments; }
  void AddTextBox(std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t) override { ++Boxes; }
};

TEST(GLRCState, FreshContext) {
  TGLRC rc;
  EXPECT_TRUE(rc.IsOpenGL());
  EXPECT_FALSE(rc.IsSuspended());  // OpenGL mode before any frame
  EXPECT_EQ(rc.GLMode, 1);
  EXPECT_EQ(rc.ArcSegments, 48);
  EXPECT_EQ(rc.Alpha, 255);
  EXPECT_EQ(rc.LineWidth, 1.0f);
  EXPECT_EQ(rc.LineCapacity, 0);
  EXPECT_EQ(rc.TextCapacity, 0);
  EXPECT_EQ(rc.GetCanvas(), nullptr);
  ASSERT_NE(rc.Atlas, nullptr);
  EXPECT_EQ(rc.Atlas->TextureId, 0u);  // no OpenGL object before first use
  // Alpha is the interface's fill opacity under the context's own name.
  rc.FillOpacity = 100;
  EXPECT_EQ(rc.Alpha, 100);
}

TEST(GLRCState, ArcSegmentsNeverBelowFour) {
  TGLRC rc;
  rc.SetArcSegments(2);
  EXPECT_EQ(rc.ArcSegments, 4);
  rc.SetArcSegments(100);
  EXPECT_EQ(rc.ArcSegments, 100);
}

TEST(GLRCState, ArcStripSegmentCounts) {
  constexpr double pi = std::numbers::pi;
  const struct {
    int Segments;
    double Sweep;
    int Expected;
  } cases[] = {
      {48, pi, 24},               // half circle: 48 * 1/2
      {48, 2 * pi, 48},           // full circle
      {48, 10 * pi / 180, 4},     // 48 * 10/360 = 1.33, raised to the minimum
      {48, 45 * pi / 180, 6},     // 48 / 8
      {48, 100 * pi / 180, 13},   // 13.33
      {4, pi / 2, 4},
  };
  for (const auto& c : cases) EXPECT_EQ(velmo::ArcStripSegments(c.Segments, c.Sweep), c.Expected) << c.Sweep;
}

TEST(GLRCState, LineBatchingByWidth) {
  TGLRC rc;
  rc.MoveTo(0, 0);
  rc.Pen.Color = 0x0000FF;
  rc.LineTo(10, 0);
  rc.Pen.Color = 0x00FF00;  // another colour: same batch
  rc.LineTo(10, 10);
  EXPECT_EQ(rc.LineCount, 4);
  EXPECT_EQ(rc.LineCapacity, 4096);
  EXPECT_EQ(rc.LineBatch[0].R, 255);
  EXPECT_EQ(rc.LineBatch[0].G, 0);
  EXPECT_EQ(rc.LineBatch[3].G, 255);
  EXPECT_EQ(rc.LineBatch[3].A, 255);
  EXPECT_EQ(rc.LineBatch[2].X, 10.0f);  // the second segment starts where the first ended
  EXPECT_EQ(rc.LineBatch[2].Y, 0.0f);

  rc.Pen.Width = 3;  // a new width flushes and starts a batch of width 3
  rc.LineTo(20, 10);
  EXPECT_EQ(rc.LineCount, 2);
  EXPECT_EQ(rc.LineWidth, 3.0f);

  rc.Pen.Width = 0;  // width 0 draws 1 pixel wide
  rc.LineTo(30, 10);
  EXPECT_EQ(rc.LineCount, 2);
  EXPECT_EQ(rc.LineWidth, 1.0f);

  rc.Alpha = 90;  // opacity travels with the vertices
  rc.Depth = 0.25f;
  rc.LineTo(40, 10);
  EXPECT_EQ(rc.LineBatch[3].A, 90);
  EXPECT_EQ(rc.LineBatch[3].Z, 0.25f);
  rc.Flush();
  EXPECT_EQ(rc.LineCount, 0);
}

TEST(GLRCState, PolylineAddsTwoVerticesPerSegment) {
  TGLRC rc;
  const TPoint five[] = {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}};
  rc.Polyline(five);
  EXPECT_EQ(rc.LineCount, 8);
  rc.Polyline(std::span(five, 1));
  EXPECT_EQ(rc.LineCount, 8);  // one point: nothing
  const TProjectedPoint z[] = {{0, 0, 0.1f}, {5, 0, 0.2f}, {5, 5, 0.3f}, {9, 9, 0.9f}};
  rc.PolylineZ(z, 3);  // only the first three points, each end at its own depth
  EXPECT_EQ(rc.LineCount, 12);
  EXPECT_EQ(rc.LineBatch[8].Z, 0.1f);
  EXPECT_EQ(rc.LineBatch[9].Z, 0.2f);
  EXPECT_EQ(rc.LineBatch[11].Z, 0.3f);
}

TEST(GLRCState, BatchGrowsByDoubling) {
  TGLRC rc;
  for (int i = 0; i < 2049; ++i) rc.LineTo(i, 0);  // 4098 vertices
  EXPECT_EQ(rc.LineCount, 4098);
  EXPECT_EQ(rc.LineCapacity, 8192);
  for (int i = 0; i < 1025; ++i) rc.SetPixel(i, 0, 0);
  EXPECT_EQ(rc.PointCount, 1025);
  EXPECT_EQ(rc.PointCapacity, 2048);
  // A frame starts with empty batches but keeps their storage.
  rc.BeginFrame(1, nullptr);
  EXPECT_EQ(rc.LineCount, 0);
  EXPECT_EQ(rc.PointCount, 0);
  EXPECT_EQ(rc.LineCapacity, 8192);
}

TEST(GLRCState, ImmediatePrimitivesFlushTheBatchFirst) {
  TGLRC rc;
  const TPoint tri[] = {{0, 0}, {10, 0}, {0, 10}};
  const TProjectedPoint triZ[] = {{0, 0, 0}, {10, 0, 0}, {0, 10, 0}};
  const std::vector<std::pair<const char*, std::function<void()>>> ops = {
      {"Polygon", [&] { rc.Polygon(tri); }},
      {"PolygonZ", [&] { rc.PolygonZ(triZ, 3); }},
      {"FillRect", [&] { rc.FillRect(TRect{0, 0, 5, 5}); }},
      {"Rectangle", [&] { rc.Rectangle(0, 0, 5, 5); }},
      {"Ellipse", [&] { rc.Ellipse(0, 0, 20, 10); }},
      {"Arc", [&] { rc.Arc(0, 0, 20, 20, 20, 10, 0, 10); }},
  };
  for (const auto& [name, op] : ops) {
    rc.MoveTo(0, 0);
    rc.LineTo(5, 5);
    rc.SetPixel(1, 1, 0);
    op();
    EXPECT_EQ(rc.LineCount, 0) << name;
    EXPECT_EQ(rc.PointCount, 0) << name;
  }
}

TEST(GLRCState, TextQueueAndMeasurement) {
  TGLRC rc;
  rc.Font.Height = -14;  // a bucket size: no scaling
  rc.Font.Orientation = 300;
  rc.Font.Color = 0x123456;
  rc.Font.Style = fsBold | fsUnderline;
  Recorder rec;
  rc.PickRecorder = &rec;
  rc.TextOut(10, 20, "Ab");
  EXPECT_EQ(rec.Boxes, 1);
  ASSERT_EQ(rc.TextCount, 1);
  EXPECT_EQ(rc.TextCapacity, 256);
  const TGLTextItem& item = rc.TextQueue[0];
  EXPECT_EQ(item.X, 10);
  EXPECT_EQ(item.Y, 20);
  EXPECT_EQ(item.Text, "Ab");
  EXPECT_EQ(item.Height, -14);
  EXPECT_EQ(item.Style, static_cast<int>(fsBold | fsUnderline));
  EXPECT_EQ(item.Color, 0x123456);
  EXPECT_EQ(item.Orientation, 300);
  EXPECT_FALSE(item.Transformed);

  // Transformed text is queued with its record, orientation 0, unreported.
  const TAffineMatrix2D m = MakeRotationTranslation2D(45, 7, 8);
  rc.TextOutTransformed("Cd", m);
  ASSERT_EQ(rc.TextCount, 2);
  EXPECT_TRUE(rc.TextQueue[1].Transformed);
  EXPECT_EQ(rc.TextQueue[1].Matrix.E, 7.0);
  EXPECT_EQ(rc.TextQueue[1].Orientation, 0);
  EXPECT_EQ(rec.Boxes, 1);

  // Measurement through the atlas: the sum of the glyph advances.
  const auto [w, h] = rc.Atlas->MeasureText("default", -14, fsBold, "Ab");
  EXPECT_EQ(rc.TextWidth("Ab"), w);
  EXPECT_EQ(rc.TextHeight("Ab"), h);
  EXPECT_GT(w, 0);

  for (int i = 0; i < 255; ++i) rc.TextOut(0, 0, "x");
  EXPECT_EQ(rc.TextCount, 257);
  EXPECT_EQ(rc.TextCapacity, 512);
  rc.Flush();  // drawn (or, without OpenGL, dropped) and emptied
  EXPECT_EQ(rc.TextCount, 0);
  rc.PickRecorder = nullptr;
}

TEST(GLRCState, SuspendedWithoutOverlayDropsEverything) {
  TGLRC rc;
  Recorder rec;
  rc.PickRecorder = &rec;
  rc.BeginFrame(0, nullptr);
  EXPECT_TRUE(rc.IsSuspended());
  rc.MoveTo(5, 5);
  rc.LineTo(10, 10);
  const TPoint pts[] = {{0, 0}, {1, 1}, {2, 2}};
  rc.Polyline(pts);
  rc.Rectangle(0, 0, 4, 4);
  rc.SetPixel(1, 1, 0);
  rc.TextOut(0, 0, "abc");
  EXPECT_EQ(rc.LineCount, 0);
  EXPECT_EQ(rc.PointCount, 0);
  EXPECT_EQ(rc.TextCount, 0);
  EXPECT_EQ(rec.Segments, 0);  // no pick reporting while suspended
  EXPECT_EQ(rec.Boxes, 0);
  EXPECT_EQ(rc.PenPos, (TPoint{0, 0}));
  EXPECT_EQ(rc.TextWidth("abc"), 0);
  EXPECT_EQ(rc.TextHeight("abc"), 0);
  EXPECT_EQ(rc.TextAscent(), 0);  // round(0.79 * 0)
  rc.PickRecorder = nullptr;
  rc.BeginFrame(1, nullptr);
  EXPECT_FALSE(rc.IsSuspended());
}

class OverlayTest : public ::testing::Test {
 protected:
  OverlayTest() : Image(120, 80, QImage::Format_RGB32) {
    Image.fill(Qt::white);
    Painter.begin(&Image);
    Overlay.SetPainter(&Painter);
    RC.BeginFrame(0, &Overlay);
  }
  ~OverlayTest() override {
    if (Painter.isActive()) Painter.end();
  }
  const QImage& Done() {
    if (Painter.isActive()) Painter.end();
    return Image;
  }
  QImage Image;
  QPainter Painter;
  TCanvas Overlay;
  TGLRC RC;
};

TEST_F(OverlayTest, TextGoesToTheOverlayInTheContextsFont) {
  EXPECT_EQ(RC.GetCanvas(), &Overlay);
  RC.Font.Height = -20;
  RC.Font.Color = 0x0000FF;
  RC.Brush.Style = TBrushStyle::bsClear;
  const int width = RC.TextWidth("HH");
  EXPECT_EQ(width, Overlay.TextWidth("HH"));
  EXPECT_EQ(Overlay.Font.Height, -20);  // measuring synchronised the font
  RC.TextOut(10, 10, "HH");
  // A change of colour alone reaches the overlay too.
  RC.Font.Color = 0xFF0000;
  RC.TextOut(10, 40, "HH");
  const QImage& img = Done();
  EXPECT_TRUE(AnyPixel(img, 10, 10, 60, 35, [](Rgb c) { return c.R > 200 && c.B < 80; }));
  EXPECT_TRUE(AnyPixel(img, 10, 40, 60, 70, [](Rgb c) { return c.B > 200 && c.R < 80; }));
  EXPECT_FALSE(AnyPixel(img, 10, 40, 60, 70, [](Rgb c) { return c.R > 200 && c.B < 80; }));
  EXPECT_EQ(RC.TextCount, 0);
}

TEST_F(OverlayTest, BrushOfTheContextPaintsTheTextBackground) {
  RC.Font.Height = -20;
  RC.Brush.Color = 0x00FFFF;  // yellow
  RC.TextOut(10, 10, "HH");
  EXPECT_EQ(PixelAt(Done(), 10, 10), (Rgb{255, 255, 0}));
}

TEST_F(OverlayTest, TransformedTextFallsBackToTheFontOrientation) {
  RC.Font.Height = -16;
  RC.Font.Orientation = 50;
  RC.TextOutTransformed("Hi", MakeRotationTranslation2D(90, 20, 70));
  EXPECT_EQ(RC.Font.Orientation, 50);
  EXPECT_EQ(Overlay.Font.Orientation, 900);  // the overlay drew it turned
  EXPECT_EQ(RC.TextCount, 0);
  EXPECT_TRUE(AnyPixel(Done(), 20, 30, 45, 70, [](Rgb c) { return c.R < 128; }));
}

TEST_F(OverlayTest, GraphicsBlendOntoTheOverlayOnlyWhileSuspended) {
  const TRawImage black{1, 1, 3, TRawImageFormat::rifRGB8, {0, 0, 0}};
  RC.DrawGraphic(TRect{10, 10, 20, 20}, &black, 128);
  RC.DrawRasterImage(TRect{30, 10, 40, 20}, &black, TRect{0, 0, 1, 1}, 255);
  RC.DrawRasterImage(TRect{50, 10, 60, 20}, &black, TRect{0, 0, 1, 1}, 128);
  RC.DrawRasterImage(TRect{70, 10, 80, 20}, &black, TRect{0, 0, 0, 1}, 128);  // empty source
  RC.BeginFrame(1, &Overlay);
  RC.DrawGraphic(TRect{10, 40, 20, 50}, &black, 128);  // OpenGL mode: nothing
  RC.DrawRasterImage(TRect{30, 40, 40, 50}, &black, TRect{0, 0, 1, 1}, 255);
  const QImage& img = Done();
  EXPECT_EQ(PixelAt(img, 15, 15), (Rgb{127, 127, 127}));  // (0 * 128 + 255 * 127) div 255
  EXPECT_EQ(PixelAt(img, 35, 15), (Rgb{0, 0, 0}));
  EXPECT_EQ(PixelAt(img, 55, 15), (Rgb{127, 127, 127}));
  EXPECT_EQ(PixelAt(img, 75, 15), (Rgb{255, 255, 255}));
  EXPECT_EQ(PixelAt(img, 15, 45), (Rgb{255, 255, 255}));
  EXPECT_EQ(PixelAt(img, 35, 45), (Rgb{255, 255, 255}));
}

TEST_F(OverlayTest, AscentFromTheOverlay) {
  RC.Font.Height = -30;
  const int ascent = RC.TextAscent();
  EXPECT_EQ(ascent, Overlay.TextAscent());
  EXPECT_GT(ascent, 15);
  EXPECT_LT(ascent, 35);
}

struct TriangulationCase {
  const char* Name;
  std::vector<TPoint> Points;
  std::size_t Triangles;
};

double TriangleArea2(const std::array<TPoint, 3>& t) {
  return std::fabs(static_cast<double>(t[1].X - t[0].X) * (t[2].Y - t[0].Y) -
                   static_cast<double>(t[1].Y - t[0].Y) * (t[2].X - t[0].X));
}

TEST(GLRCState, TriangulationTable) {
  const std::vector<TriangulationCase> cases = {
      {"triangle", {{0, 0}, {10, 0}, {0, 10}}, 1},
      // L-shaped hexagon: 6 vertices, 4 ears.
      {"L hexagon", {{0, 0}, {20, 0}, {20, 10}, {10, 10}, {10, 20}, {0, 20}}, 4},
      {"L hexagon reversed", {{0, 20}, {10, 20}, {10, 10}, {20, 10}, {20, 0}, {0, 0}}, 4},
      {"square", {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, 2},
      // A U: 8 vertices, 6 triangles, the gap between the arms left empty.
      {"U", {{0, 0}, {30, 0}, {30, 30}, {20, 30}, {20, 10}, {10, 10}, {10, 30}, {0, 30}}, 6},
      // A vertex in the middle of an edge.
      {"square with a mid-edge vertex", {{0, 0}, {10, 0}, {20, 0}, {20, 20}, {0, 20}}, 3},
      {"two points", {{0, 0}, {10, 0}}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const auto tris = velmo::TriangulatePolygon(c.Points);
    ASSERT_EQ(tris.size(), c.Triangles);
    // A simple polygon is covered exactly: the triangles' areas add up to
    // the polygon's (shoelace) area.
    double area2 = 0;
    for (std::size_t i = 0; i < c.Points.size(); ++i) {
      const TPoint& a = c.Points[i];
      const TPoint& b = c.Points[(i + 1) % c.Points.size()];
      area2 += static_cast<double>(a.X) * b.Y - static_cast<double>(b.X) * a.Y;
    }
    double sum = 0;
    for (const auto& t : tris) sum += TriangleArea2(t);
    EXPECT_DOUBLE_EQ(sum, std::fabs(area2));
  }
}

TEST(GLRCState, TriangulationLeavesTheNotchOfAnLEmpty) {
  // The reflex corner (10, 10) of this L lies on the diagonal from (0, 20)
  // to (20, 0): a triangle cut along that diagonal and on to (20, 10) would
  // cover the notch near (12, 12). No triangle may cover a notch point.
  const std::vector<TPoint> l = {{0, 0}, {20, 0}, {20, 10}, {10, 10}, {10, 20}, {0, 20}};
  const auto tris = velmo::TriangulatePolygon(l);
  ASSERT_EQ(tris.size(), 4u);
  for (const auto& t : tris)
    for (const TPoint q : {TPoint{11, 11}, TPoint{12, 12}, TPoint{15, 15}, TPoint{19, 11}, TPoint{11, 19}}) {
      const auto side = [&](const TPoint& a, const TPoint& b) {
        return static_cast<long>(b.X - a.X) * (q.Y - a.Y) - static_cast<long>(b.Y - a.Y) * (q.X - a.X);
      };
      const long d1 = side(t[0], t[1]), d2 = side(t[1], t[2]), d3 = side(t[2], t[0]);
      EXPECT_FALSE((d1 > 0 && d2 > 0 && d3 > 0) || (d1 < 0 && d2 < 0 && d3 < 0)) << q.X << "," << q.Y;
    }
}

TEST(GLRCState, TriangulationOfADegeneratePolygonEnds) {
  // All points on a line: no ear is ever found; one last triangle is emitted.
  const std::vector<TPoint> flat = {{0, 0}, {5, 0}, {10, 0}, {15, 0}, {20, 0}};
  EXPECT_EQ(velmo::TriangulatePolygon(flat).size(), 1u);
  // A bow tie (self-intersecting) is filled as far as ears are found.
  const std::vector<TPoint> bow = {{0, 0}, {10, 10}, {10, 0}, {0, 10}};
  EXPECT_GE(velmo::TriangulatePolygon(bow).size(), 1u);
}

}  // namespace
