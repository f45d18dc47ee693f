// The glyph atlas's keys, height buckets, measurement and packing. None of
// this needs an OpenGL context: without one glyphs are rasterised and laid
// out but not uploaded. Drawing is checked in tests/ui_gl.
#include <gtest/gtest.h>

#include <string>

#include "render/qt/GlyphAtlas.h"
#include "ui/PixelTestSupport.h"

namespace {

TEST(GlyphAtlas, HeightBuckets) {
  const struct {
    int Height;
    int Bucket;
    double Scale;
  } cases[] = {
      {-13, -14, 13.0 / 14.0},  // the next bucket up, drawn scaled down
      {6, 6, 1.0},              // 6 and below are kept exactly
      {-3, -3, 1.0},
      {0, 0, 1.0},
      {7, 7, 1.0},
      {9, 10, 0.9},
      {23, 26, 23.0 / 26.0},
      {-200, -215, 200.0 / 215.0},
      {256, 256, 1.0},
      {257, 256, 257.0 / 256.0},
      {300, 256, 300.0 / 256.0},  // above the table: enlarged
  };
  for (const auto& c : cases) {
    const auto [bucket, scale] = velmo::QuantizeGlyphHeight(c.Height);
    EXPECT_EQ(bucket, c.Bucket) << c.Height;
    EXPECT_DOUBLE_EQ(scale, c.Scale) << c.Height;
  }
}

TEST(GlyphAtlas, Keys) {
  EXPECT_EQ(TGLGlyphAtlas::MakeKey("Sans", -14, 1, 65), "Sans|-14|1|65");
  // Underline (4) and strike-out (8) do not take part.
  EXPECT_EQ(TGLGlyphAtlas::MakeKey("Sans", 32, 1 | 2 | 4 | 8, 0x20AC), "Sans|32|3|8364");
}

TEST(GlyphAtlas, GlyphsAreSharedAcrossLetterCaseAndUnderline) {
  TGLGlyphAtlas atlas;
  atlas.GetGlyph("Sans", -14, 0, 'A');
  atlas.GetGlyph("SANS", -14, 0, 'A');  // same glyph
  atlas.GetGlyph("sans", -14, 4, 'A');  // underline: same glyph
  EXPECT_EQ(atlas.Glyphs.size(), 1u);
  atlas.GetGlyph("Sans", -14, fsBold, 'A');
  atlas.GetGlyph("Sans", -14, fsItalic, 'A');
  atlas.GetGlyph("Sans", -14, 0, 'a');
  EXPECT_EQ(atlas.Glyphs.size(), 4u);
}

TEST(GlyphAtlas, RenderedCellIsWhiteOnBlackCoverage) {
  TGLGlyphAtlas atlas;
  const TGlyphInfo g = atlas.GetGlyph("default", -30, 0, 'H');
  ASSERT_TRUE(g.Valid);
  EXPECT_GT(g.Width, 5);
  EXPECT_GE(g.Height, 30);
  EXPECT_EQ(g.Advance, g.Width);
  // The glyph went to (1, 1): one empty pixel along the top and left edges.
  EXPECT_FLOAT_EQ(g.U0, 1.0f / 1024.0f);
  EXPECT_FLOAT_EQ(g.V0, 1.0f / 1024.0f);
  EXPECT_FLOAT_EQ(g.U1, static_cast<float>(1 + g.Width) / 1024.0f);
  EXPECT_FLOAT_EQ(g.V1, static_cast<float>(1 + g.Height) / 1024.0f);
  EXPECT_EQ(atlas.CursorX, 1 + g.Width + 1);
  EXPECT_EQ(atlas.RowHeight, g.Height);
  // The rasterised cell: white ink on black.
  ASSERT_EQ(atlas.Bitmap.width(), g.Width);
  ASSERT_EQ(atlas.Bitmap.height(), g.Height);
  EXPECT_TRUE(velmo::test::AnyPixel(atlas.Bitmap, 0, 0, g.Width - 1, g.Height - 1,
                                    [](velmo::test::Rgb c) { return c.R > 200; }));
  EXPECT_EQ(velmo::test::PixelAt(atlas.Bitmap, 0, 0), (velmo::test::Rgb{0, 0, 0}));
}

TEST(GlyphAtlas, CharacterWithoutInkOnlyAdvances) {
  TGLGlyphAtlas atlas;
  const TGlyphInfo g = atlas.GetGlyph("default", -14, 0, 0x200B);  // zero-width space
  EXPECT_TRUE(g.Valid);
  EXPECT_EQ(g.Width, 0);
  EXPECT_EQ(g.Advance, 1);
  EXPECT_EQ(atlas.CursorX, 1);  // took no room
}

TEST(GlyphAtlas, MeasureText) {
  TGLGlyphAtlas atlas;
  EXPECT_EQ(atlas.MeasureText("default", -14, 0, ""), (std::pair<int, int>{0, 0}));
  const TGlyphInfo a = atlas.GetGlyph("default", -14, 0, 'a');
  const TGlyphInfo b = atlas.GetGlyph("default", -14, 0, 'b');
  // -14 is a bucket: the sum of the advances and the taller cell.
  EXPECT_EQ(atlas.MeasureText("default", -14, 0, "ab"),
            (std::pair<int, int>{a.Advance + b.Advance, std::max(a.Height, b.Height)}));
  // -13 is drawn from the -14 glyphs scaled by 13/14, rounded.
  const auto [w, h] = atlas.MeasureText("default", -13, 0, "ab");
  EXPECT_EQ(w, static_cast<int>(velmo::RoundHalfEven((a.Advance + b.Advance) * 13.0 / 14.0)));
  EXPECT_EQ(h, static_cast<int>(velmo::RoundHalfEven(std::max(a.Height, b.Height) * 13.0 / 14.0)));
  // No new glyphs were needed for -13.
  EXPECT_EQ(atlas.Glyphs.size(), 2u);
}

TEST(GlyphAtlas, FullAtlasStartsOverWithTheGlyphThatDidNotFit) {
  TGLGlyphAtlas atlas;
  atlas.AtlasWidth = 64;  // a small atlas fills after a few glyphs
  atlas.AtlasHeight = 64;
  std::uint32_t clears = atlas.ClearCount();
  TGlyphInfo last;
  std::size_t before = 0;
  int rowsSeen = 1;
  int lastY = 1;
  for (char c = 'A'; c <= 'Z'; ++c) {
    before = atlas.Glyphs.size();
    last = atlas.GetGlyph("default", -20, 0, static_cast<std::uint16_t>(c));
    if (atlas.ClearCount() != clears) break;
    if (atlas.CursorY != lastY) {
      ++rowsSeen;
      lastY = atlas.CursorY;
    }
    // Every glyph lies inside the atlas with its one-pixel margin.
    EXPECT_LE(last.U1 * 64.0f, 63.0f) << c;
    EXPECT_LE(last.V1 * 64.0f, 63.0f) << c;
  }
  ASSERT_NE(atlas.ClearCount(), clears) << "the atlas never filled";
  EXPECT_GE(rowsSeen, 2);  // rows wrapped before the atlas filled
  EXPECT_GT(before, 1u);
  EXPECT_EQ(atlas.Glyphs.size(), 1u);  // everything else was thrown away
  EXPECT_FLOAT_EQ(last.U0, 1.0f / 64.0f);
  EXPECT_FLOAT_EQ(last.V0, 1.0f / 64.0f);
  EXPECT_EQ(atlas.CursorX, 1 + last.Width + 1);
  EXPECT_EQ(atlas.CursorY, 1);
}

TEST(GlyphAtlas, ClearAndInvalidate) {
  TGLGlyphAtlas atlas;
  atlas.GetGlyph("default", -14, 0, 'x');
  atlas.Invalidate();
  EXPECT_TRUE(atlas.Glyphs.empty());
  EXPECT_EQ(atlas.TextureId, 0u);
  EXPECT_FALSE(atlas.TextureReady);
  EXPECT_EQ(atlas.CursorX, 1);
  atlas.GetGlyph("default", -14, 0, 'x');
  atlas.Clear();
  EXPECT_TRUE(atlas.Glyphs.empty());
  EXPECT_EQ(atlas.RowHeight, 0);
}

TEST(GlyphAtlas, AscentIsThatOfTheFont) {
  TGLGlyphAtlas atlas;
  TCanvas canvas;
  canvas.Font.Height = -30;
  canvas.Font.Style = fsBold;
  EXPECT_EQ(atlas.Ascent("default", -30, fsBold), canvas.TextAscent());
  EXPECT_GT(atlas.Ascent("default", -30, 0), atlas.Ascent("default", -12, 0));
}

TEST(GlyphAtlas, DrawingWithoutAContextDoesNothing) {
  TGLGlyphAtlas atlas;
  GLDrawAtlasText(atlas, 0, 0, "abc", "default", -14, 0, 0, 0);
  atlas.DrawTextTransformed("abc", "default", -14, 0, 0, TAffineMatrix2D{});
  EXPECT_EQ(atlas.TextureId, 0u);
  EXPECT_FALSE(atlas.TextureReady);
}

TEST(GlyphAtlas, Utf8Traversal) {
  const struct {
    std::string Text;
    std::vector<std::uint16_t> Codes;
  } cases[] = {
      {"Ab", {'A', 'b'}},
      {"\xC3\xA9", {0xE9}},                   // é
      {"\xE2\x82\xAC", {0x20AC}},             // €
      {"\xF0\x9F\x98\x80!", {0xFFFD, '!'}},   // beyond 16 bits
      {"\xC3", {0xC3}},                       // a lead byte without its continuation
      {"\xFF" "a", {0xFF, 'a'}},              // a byte that starts nothing
      {"\xC0\x80", {0xC0, 0x80}},             // overlong
      {"\xED\xA0\x80", {0xED, 0xA0, 0x80}},   // a surrogate
      {"\xE2\x82", {0xE2, 0x82}},             // truncated
  };
  for (const auto& c : cases) {
    std::vector<std::uint16_t> codes;
    for (std::size_t pos = 0; pos < c.Text.size();) codes.push_back(velmo::NextGlyphCode(c.Text, pos));
    EXPECT_EQ(codes, c.Codes) << c.Text;
  }
}

}  // namespace
