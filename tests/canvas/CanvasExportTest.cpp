// Pictures of the drawing without a display: the SVG document (its exact
// lines, arcs whose flags draw the arc the drawing has, colours that stay
// visible on the background, well-formed XML to xmllint), the off-screen
// render keeping the view, and failed exports leaving no file behind. The
// raster surface and the image encoder are test doubles here; the real
// ones are tested with Qt in tests/ui.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "canvas/CADCanvas.h"
#include "canvas/CanvasImageExport.h"
#include "entities/CADArc.h"
#include "entities/CADCircle.h"
#include "entities/CADLine.h"
#include "entities/CADPoint.h"
#include "entities/CADPolyline.h"
#include "entities/Layer.h"
#include "render/RecordingRenderContext.h"
#include "support/TempDir.h"
#include "tests/canvas/PickTestSupport.h"

namespace velmo::test {
namespace {

std::vector<std::string> Lines(const std::string& Text) {
  std::vector<std::string> out;
  std::size_t start = 0;
  while (start < Text.size()) {
    const std::size_t end = Text.find('\n', start);
    out.push_back(Text.substr(start, end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return out;
}

bool Contains(const std::vector<std::string>& L, const std::string& S) {
  for (const std::string& l : L)
    if (l == S) return true;
  return false;
}

class SvgTest : public ::testing::Test {
 protected:
  TFakeHost Host;
  TCADCanvas C{&Host};
  TProcessSettingsScope Restore;
  void SetUp() override { C.BackgroundColor = 0xFFFFFF; }
};

TEST_F(SvgTest, AnEmptyDrawingHasTheDefaultBoxAndOnlyTheBackground) {
  EXPECT_EQ(Lines(C.BuildSVG()),
            (std::vector<std::string>{
                "<?xml version=\"1.0\" encoding=\"UTF-8\"?>",
                "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"-10.00 -10.00 120.00 120.00\" width=\"120\" "
                "height=\"120\">",
                "  <rect width=\"100%\" height=\"100%\" fill=\"#FFFFFF\" />", "</svg>"}));
}

TEST_F(SvgTest, EachKindIsWrittenWithYFlippedIntoTheExtents) {
  auto line = std::make_unique<TCADLine>(nullptr, TPoint3D{0, 0, 0}, TPoint3D{10, 5, 0});
  line->Color = 0x0000FF;  // red
  line->Lineweight = 50;
  AddTo(C, std::move(line));
  auto closed = std::make_unique<TCADPolyline>(nullptr);
  for (TPoint3D p : {TPoint3D{0, 0, 0}, TPoint3D{10, 0, 0}, TPoint3D{10, 5, 0}}) closed->AddPoint(p);
  closed->Closed = true;
  closed->Color = 0x00FF00;
  AddTo(C, std::move(closed));
  auto open = std::make_unique<TCADPolyline>(nullptr);
  open->AddPoint(TPoint3D{0, 5, 0});
  open->AddPoint(TPoint3D{5, 5, 0});
  open->Color = 0xFF0000;
  AddTo(C, std::move(open));
  auto circle = std::make_unique<TCADCircle>(nullptr, TPoint3D{5, 2, 0}, 1.5);
  circle->Color = 0x123456;
  AddTo(C, std::move(circle));
  auto point = std::make_unique<TCADPoint>(nullptr, TPoint3D{2, 1, 0});
  point->Color = 0x0000FF;
  AddTo(C, std::move(point));
  const std::vector<std::string> lines = Lines(C.BuildSVG());
  EXPECT_EQ(lines[1],
            "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"-10.00 -10.00 30.00 25.00\" width=\"30\" "
            "height=\"25\">");
  EXPECT_TRUE(Contains(lines, "  <line x1=\"0.00\" y1=\"5.00\" x2=\"10.00\" y2=\"0.00\" stroke=\"#FF0000\" "
                              "stroke-width=\"2\" />"));
  EXPECT_TRUE(Contains(lines, "  <path d=\"M 0.00 5.00 L 10.00 5.00 L 10.00 0.00 Z\" stroke=\"#00FF00\" "
                              "stroke-width=\"1\" fill=\"none\" />"));
  EXPECT_TRUE(Contains(lines, "  <path d=\"M 0.00 0.00 L 5.00 0.00\" stroke=\"#0000FF\" stroke-width=\"1\" "
                              "fill=\"none\" />"));
  EXPECT_TRUE(Contains(lines, "  <circle cx=\"5.00\" cy=\"3.00\" r=\"1.50\" stroke=\"#563412\" stroke-width=\"1\" "
                              "fill=\"none\" />"));
  EXPECT_TRUE(Contains(lines, "  <circle cx=\"2.00\" cy=\"4.00\" r=\"2\" fill=\"#FF0000\" />"));
  // Points, lines, circles, arcs, polylines in that order.
  EXPECT_NE(lines[3].find("<circle cx=\"2.00\""), std::string::npos);
  EXPECT_NE(lines[4].find("<line"), std::string::npos);
}

// The arc from the first vertex through the second to the third.
std::unique_ptr<TCADArc> Arc3(const TPoint3D& A, const TPoint3D& B, const TPoint3D& E) {
  auto a = std::make_unique<TCADArc>(nullptr);
  a->AddPoint(A);
  a->AddPoint(B);
  a->AddPoint(E);
  a->UpdateBounds();
  return a;
}

TEST_F(SvgTest, ArcFlagsDrawTheArcTheDrawingHas) {
  struct TCase {
    const char* Name;
    TPoint3D A, B, E;
    const char* Flags;  // large-arc and sweep
  };
  // Centre (0, 0), radius 10; y' = minY + maxY - y.
  const double s = 10 / std::sqrt(2.0);
  const std::vector<TCase> cases = {
      {"quarter, counter-clockwise", {10, 0, 0}, {s, s, 0}, {0, 10, 0}, "0 0"},
      {"three quarters, counter-clockwise", {10, 0, 0}, {-s, -s, 0}, {0, -10, 0}, "1 0"},
      // Across angle 0: from 350 degrees to 10 degrees is a 20-degree arc.
      {"small across zero", {10 * std::cos(-0.1745), 10 * std::sin(-0.1745), 0}, {10, 0, 0},
       {10 * std::cos(0.1745), 10 * std::sin(0.1745), 0}, "0 0"},
      {"quarter, clockwise", {0, 10, 0}, {s, s, 0}, {10, 0, 0}, "0 1"},
  };
  for (const TCase& k : cases) {
    SCOPED_TRACE(k.Name);
    TFakeHost host;
    TCADCanvas c(&host);
    AddTo(c, Arc3(k.A, k.B, k.E));
    std::string arcLine;
    for (const std::string& l : Lines(c.BuildSVG()))
      if (l.find("<path") != std::string::npos) arcLine = l;
    ASSERT_FALSE(arcLine.empty());
    EXPECT_NE(arcLine.find(std::string(" A 10.00 10.00 0 ") + k.Flags + " "), std::string::npos) << arcLine;
  }
}

TEST_F(SvgTest, ByLayerBlackStaysVisibleOnABlackBackground) {
  C.BackgroundColor = 0x000000;
  TLayer* dark = C.GetOrCreateLayer("Dark");
  dark->Color = 0x000000;
  auto line = std::make_unique<TCADLine>(nullptr, TPoint3D{0, 0, 0}, TPoint3D{10, 0, 0});
  line->SetLayer(dark);
  AddTo(C, std::move(line));
  auto blue = std::make_unique<TCADLine>(nullptr, TPoint3D{0, 1, 0}, TPoint3D{10, 1, 0});
  blue->Color = 0xFF0000;
  AddTo(C, std::move(blue));
  const std::string svg = C.BuildSVG();
  EXPECT_NE(svg.find("fill=\"#000000\""), std::string::npos);  // the background itself
  EXPECT_NE(svg.find("y1=\"1.00\" x2=\"10.00\" y2=\"1.00\" stroke=\"#FFFFFF\""), std::string::npos);
  EXPECT_NE(svg.find("stroke=\"#0000FF\""), std::string::npos);
  // On white, white lines turn black.
  C.BackgroundColor = 0xFFFFFF;
  dark->Color = 0xFFFFFF;
  EXPECT_NE(C.BuildSVG().find("y2=\"1.00\" stroke=\"#000000\""), std::string::npos);
}

TEST_F(SvgTest, TheFileIsWellFormedXmlAndAFailedExportLeavesNothing) {
  TempDir dir;
  AddTo(C, Arc3({10, 0, 0}, {7.07, 7.07, 0}, {0, 10, 0}));
  AddTo(C, std::make_unique<TCADLine>(nullptr, TPoint3D{0, 0, 0}, TPoint3D{10, 5, 0}));
  const std::string file = (dir / "drawing.svg").string();
  C.ExportSVG(file);
  EXPECT_EQ(std::system(("xmllint --noout '" + file + "'").c_str()), 0);
  EXPECT_EQ(ReadFileText(file), C.BuildSVG());

  const std::string missing = (dir / "no-such-folder" / "drawing.svg").string();
  try {
    C.ExportSVG(missing);
    FAIL() << "no exception";
  } catch (const EImageExport& e) {
    EXPECT_EQ(std::string(e.what()).rfind("Error writing SVG file: ", 0), 0u) << e.what();
  }
  EXPECT_FALSE(std::filesystem::exists(missing));
  // Only the finished file is in the folder: no temporary left over.
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
    (void)entry;
    ++files;
  }
  EXPECT_EQ(files, 1);
}

// --- Raster pictures with test doubles -----------------------------------------------------

class TRecordingSurface : public IRasterSurface {
 public:
  TRecordingSurface(int W, int H) : Width(W), Height(H) {}
  int Width, Height;
  TRecordingRC Rc;
  TCADRenderContext& RC() override { return Rc; }
  TRawImage Image() override {
    TRawImage i;
    i.Width = Width;
    i.Height = Height;
    i.Stride = Width * 4;
    i.Bytes.assign(static_cast<std::size_t>(i.Stride) * static_cast<std::size_t>(Height), 0);
    return i;
  }
};

class RasterTest : public ::testing::Test {
 protected:
  TPickFixture F;
  TCADCanvas& C = F.Canvas;
  TProcessSettingsScope Restore;
  std::vector<std::string> Formats;
  TRecordingRC* LastRC = nullptr;
  void SetUp() override {
    RasterSurfaceHook = [this](int W, int H, TColor) -> std::unique_ptr<IRasterSurface> {
      auto s = std::make_unique<TRecordingSurface>(W, H);
      LastRC = &s->Rc;
      return s;
    };
    ImageEncodeHook = [this](const TRawImage&, std::string_view Format, int, std::string& Bytes) {
      Formats.emplace_back(Format);
      if (Format == "TIFF") return false;  // this writer has no TIFF
      Bytes = "image";
      return true;
    };
  }
  void TearDown() override {
    RasterSurfaceHook = nullptr;
    ImageEncodeHook = nullptr;
  }
};

TEST_F(RasterTest, RenderingAWindowFitsItToThePictureAndLeavesTheViewAlone) {
  F.AddLine(100, 100, 300, 100);
  const TViewportParams before = C.OwnView();
  const TPoint3D window[2] = {{0, 0, 0}, {400, 100, 0}};
  TPoint3D used[2];
  const TRawImage image = C.RenderToBitmap(200, 100, true, window, 0xFFFFFF, used);
  EXPECT_EQ(image.Width, 200);
  EXPECT_EQ(image.Height, 100);
  // 400 x 100 into 200 x 100: the width decides, the height grows about
  // the centre.
  EXPECT_NEAR(used[0].X, 0, 1e-9);
  EXPECT_NEAR(used[1].X, 400, 1e-9);
  EXPECT_NEAR(used[1].Y - used[0].Y, 200, 1e-9);
  EXPECT_NEAR(used[0].Y, -50, 1e-9);
  ASSERT_NE(LastRC, nullptr);
  EXPECT_GT(LastRC->CountOf("LineTo") + LastRC->CountOf("Polyline"), 0);
  EXPECT_EQ(C.OwnView().MinX, before.MinX);
  EXPECT_EQ(C.OwnView().ScaleX, before.ScaleX);
  EXPECT_TRUE(C.RulerVisible == false);  // the fixture's
  EXPECT_FALSE(C.RenderWindowOverride);
}

TEST_F(RasterTest, FormatsFollowTheExtensionAndFailuresLeaveNoFile) {
  TempDir dir;
  TRawImage image = C.CaptureBitmap(10, 10);
  for (const char* name : {"a.PNG", "b.jpg", "c.jpeg", "d.bmp", "e.dat"}) C.WriteImageFile(image, (dir / name).string());
  EXPECT_EQ(Formats, (std::vector<std::string>{"PNG", "JPEG", "JPEG", "BMP", "JPEG"}));
  EXPECT_EQ(ReadFileText(dir / "a.PNG"), "image");
  // A .tif name never gets JPEG data: without a TIFF writer it is an error.
  EXPECT_THROW(C.WriteImageFile(image, (dir / "f.tif").string()), EImageExport);
  EXPECT_FALSE(std::filesystem::exists(dir / "f.tif"));
  // An existing file survives a failed write.
  ImageEncodeHook = [](const TRawImage&, std::string_view, int, std::string& Bytes) {
    Bytes.clear();
    return false;
  };
  EXPECT_THROW(C.WriteImageFile(image, (dir / "a.PNG").string()), EImageExport);
  EXPECT_EQ(ReadFileText(dir / "a.PNG"), "image");
  const TPoint3D window[2] = {};
  TPoint3D used[2];
  EXPECT_THROW(C.RenderToBitmap(0, 10, false, window, 0, used), EImageExport);
  EXPECT_THROW(C.RenderToBitmap(10, 40000, false, window, 0, used), EImageExport);
}

}  // namespace
}  // namespace velmo::test
