// The image export with the real raster surface and encoders: PNG and JPEG
// files that an independent image tool (ImageMagick's identify) reads at
// the size asked for, with the drawing's line work where the view puts it.
#include <gtest/gtest.h>

#include <QImage>
#include <array>
#include <cstdio>
#include <memory>
#include <string>

#include "canvas/CADCanvas.h"
#include "canvas/CanvasImageExport.h"
#include "entities/CADLine.h"
#include "support/TempDir.h"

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

// identify's "format width height" of a file.
std::string Identify(const std::string& File) {
  std::string out;
  FILE* p = ::popen(("identify -format '%m %w %h' '" + File + "' 2>&1").c_str(), "r");
  if (p == nullptr) return out;
  std::array<char, 256> buffer{};
  while (std::fgets(buffer.data(), static_cast<int>(buffer.size()), p) != nullptr) out += buffer.data();
  ::pclose(p);
  return out;
}

TEST(CanvasImageExport, PngAndJpegFilesAreReadBackAtTheAskedSize) {
  FixedHost host;
  TCADCanvas canvas(&host);
  canvas.SetRulerVisible(false);
  canvas.SetViewWindow(0, 320, 0, 240);
  canvas.BackgroundColor = 0xFFFFFF;
  auto line = std::make_unique<TCADLine>(&canvas, TPoint3D{0, 120, 0}, TPoint3D{320, 120, 0});
  line->Color = 0x0000FF;
  line->Lineweight = 100;
  canvas.AddObject(std::move(line));

  TempDir dir;
  const TPoint3D window[2] = {{0, 0, 0}, {320, 240, 0}};
  TPoint3D used[2];
  const TRawImage image = canvas.RenderToBitmap(640, 480, true, window, 0xFFFFFF, used);
  ASSERT_EQ(image.Width, 640);
  ASSERT_EQ(image.Height, 480);
  const std::string png = (dir / "view.png").string(), jpg = (dir / "view.JPG").string();
  canvas.WriteImageFile(image, png);
  canvas.WriteImageFile(image, jpg);
  EXPECT_EQ(Identify(png), "PNG 640 480");
  EXPECT_EQ(Identify(jpg), "JPEG 640 480");

  // The red line crosses the middle of the picture, the corners are white.
  QImage read(QString::fromStdString(png));
  ASSERT_FALSE(read.isNull());
  const QColor middle = read.pixelColor(320, 240), corner = read.pixelColor(5, 5);
  EXPECT_GT(middle.red(), 200);
  EXPECT_LT(middle.green(), 60);
  EXPECT_EQ(corner, QColor(255, 255, 255));
}

TEST(CanvasImageExport, SaveViewImageWithoutAWindowRendersTheViewAtTheControlSize) {
  FixedHost host;
  TCADCanvas canvas(&host);
  canvas.SetRulerVisible(false);
  TempDir dir;
  const std::string file = (dir / "view.bmp").string();
  canvas.SaveViewImage(file);
  EXPECT_EQ(Identify(file), "BMP3 320 240");  // identify names Windows bitmaps BMP3
}

}  // namespace
