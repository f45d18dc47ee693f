// SHX text through the OpenGL render context: the strokes join the line
// batch with their fractions kept and light the pixels of the glyph.
#include <gtest/gtest.h>

#include <QImage>

#include "render/SHXFont.h"
#include "render/qt/GLRC.h"
#include "support/TempDir.h"
#include "ui/PixelTestSupport.h"
#include "ui_gl/GLTestSupport.h"

namespace {

struct SHXTextGL : velmo::test::GLTarget {
  TGLRC RC;
};

TEST_F(SHXTextGL, StrokesGoToTheLineBatch) {
  TSHXFile file;
  file.LoadFromFile((velmo::test::SourceDir() / "resources/fonts/romans.shx").string());
  const TSHXFont font(&file, "ROMANS", false);
  RC.BeginFrame(1, nullptr);
  RC.Pen.Color = 0x123456;
  // "L" of 42 pixels (two per font unit) from (20, 80): its stem is drawn
  // from the cap line down to the baseline, its foot along the baseline.
  DrawSHXTextGL(RC, "L", &font, 0xFFFFFF, false, false, 20.5, 80.25, 42, 0, 1, 0);
  ASSERT_EQ(RC.LineCount, 4);
  EXPECT_FLOAT_EQ(RC.LineBatch[0].Y, 80.25f - 42.0f);  // the fraction is kept
  EXPECT_EQ(RC.Pen.Color, 0x123456);
  RC.EndFrame();
  const QImage img = Grab();
  int lit = 0;
  for (int y = 36; y <= 82; ++y)
    for (int x = 18; x <= 50; ++x) {
      const velmo::test::Rgb c = velmo::test::PixelAt(img, x, y);
      if (c.R > 100 && c.G > 100 && c.B > 100) ++lit;
    }
  EXPECT_GT(lit, 40);
  EXPECT_FALSE(velmo::test::AnyPixelOutside(img, 10, 30, 60, 90,
                                            [](velmo::test::Rgb c) { return c.R > 100; }));
}

}  // namespace
