// The TrueType font index and glyph vertical bounds, over the Liberation
// fonts Debian ships (fonts-liberation) copied into private folders.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "render/TTFGlyphBounds.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

const fs::path kLiberation = "/usr/share/fonts/truetype/liberation";

// A private folder holding copies of the named Liberation files, possibly
// in subfolders; the index scans only it for the life of the object.
class TFontFolder {
 public:
  explicit TFontFolder(const std::vector<std::string>& Files) {
    for (const std::string& f : Files) {
      const fs::path to = dir_.Path() / f;
      fs::create_directories(to.parent_path());
      fs::copy_file(kLiberation / to.filename(), to);
    }
    velmo::SetFontIndexRootsForTest({dir_.Path().string()});
  }
  ~TFontFolder() { velmo::SetFontIndexRootsForTest({}); }
  const fs::path& Path() const { return dir_.Path(); }

 private:
  velmo::test::TempDir dir_;
};

TEST(TTFGlyphBounds, FontKeysFromTheNameAndHeadTables) {
  std::string key;
  ASSERT_TRUE(ReadFontKey((kLiberation / "LiberationSans-BoldItalic.ttf").string(), key));
  EXPECT_EQ(key, "liberation sans|1|1");
  ASSERT_TRUE(ReadFontKey((kLiberation / "LiberationMono-Regular.ttf").string(), key));
  EXPECT_EQ(key, "liberation mono|0|0");
  velmo::test::TempDir dir;
  velmo::test::WriteFileText(dir / "junk.ttf", std::string(100, 'x'));
  EXPECT_FALSE(ReadFontKey((dir / "junk.ttf").string(), key));
}

TEST(TTFGlyphBounds, CapitalHIsOneCapHeightAndDescendersGoBelow) {
  TFontFolder fonts({"LiberationSans-Regular.ttf"});
  double ascent = 0, descent = 0;
  ASSERT_TRUE(GetTextVerticalBounds("Liberation Sans", false, false, "H", ascent, descent));
  EXPECT_DOUBLE_EQ(ascent, 1.0);
  EXPECT_DOUBLE_EQ(descent, 0.0);
  ASSERT_TRUE(GetTextVerticalBounds("  LIBERATION SANS ", false, false, "Hg", ascent, descent));
  EXPECT_DOUBLE_EQ(ascent, 1.0);
  EXPECT_GT(descent, 0.2);
  EXPECT_LT(descent, 0.4);
  // Spaces and characters without glyphs: found, with no extent.
  ASSERT_TRUE(GetTextVerticalBounds("Liberation Sans", false, false, "  \u4E2D", ascent, descent));
  EXPECT_EQ(ascent, 0.0);
  EXPECT_EQ(descent, 0.0);
  // A bold request of a family with only its regular face gets the regular.
  ASSERT_TRUE(GetTextVerticalBounds("Liberation Sans", true, false, "H", ascent, descent));
  EXPECT_DOUBLE_EQ(ascent, 1.0);
}

TEST(TTFGlyphBounds, MissingFamiliesAndDeepFoldersAreNotFound) {
  TFontFolder fonts({"a/b/c/d/LiberationSerif-Regular.ttf", "a/b/c/d/e/LiberationMono-Regular.ttf"});
  double ascent = 1, descent = 1;
  EXPECT_TRUE(GetTextVerticalBounds("Liberation Serif", false, false, "H", ascent, descent));  // four levels
  EXPECT_FALSE(GetTextVerticalBounds("Liberation Mono", false, false, "H", ascent, descent));   // five
  EXPECT_EQ(ascent, 0.0);
  const std::int32_t builds = velmo::FontIndexBuildCount();
  EXPECT_FALSE(GetTextVerticalBounds("No Such Family", false, false, "H", ascent, descent));
  EXPECT_FALSE(GetTextVerticalBounds("No Such Family", false, false, "H", ascent, descent));
  EXPECT_EQ(velmo::FontIndexBuildCount(), builds);
  EXPECT_FALSE(GetTextVerticalBounds("", false, false, "H", ascent, descent));
}

TEST(TTFGlyphBounds, DamagedFontFilesAreRefusedWithoutReadingOutside) {
  std::vector<std::uint8_t> bytes;
  {
    TTTFBoundsFont whole;
    ASSERT_TRUE(whole.LoadFromFile((kLiberation / "LiberationSans-Regular.ttf").string()));
    bytes = whole.Data;
    EXPECT_GT(whole.NumGlyphs, 100);
    EXPECT_NE(whole.Cmap4Offset, 0);
    EXPECT_GT(whole.CapHeight, 1000);
    std::int16_t lo = 0, hi = 0;
    EXPECT_FALSE(whole.GlyphVerticalBounds(0, lo, hi));
    EXPECT_FALSE(whole.GlyphVerticalBounds(static_cast<std::uint32_t>(whole.NumGlyphs), lo, hi));
  }
  // Cut anywhere, or with its table directory overwritten, the font either
  // loads or is refused; lookups on what loaded stay inside the bytes.
  for (std::size_t cut : {std::size_t{0}, std::size_t{11}, std::size_t{12}, std::size_t{100}, std::size_t{1000},
                          bytes.size() / 3, bytes.size() / 2, bytes.size() - 1}) {
    TTTFBoundsFont f;
    if (f.LoadFromBytes(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(cut)))) {
      double a = 0, d = 0;
      f.MeasureVerticalExtent("Hg\u00B0", a, d);
    }
  }
  std::vector<std::uint8_t> bad = bytes;
  // Every table record points past the end of the file.
  const std::size_t tables = (bad[4] << 8) | bad[5];
  ASSERT_GT(bad.size(), 12 + 16 * tables);
  for (std::size_t t = 0; t < tables; ++t)
    std::fill(bad.begin() + static_cast<std::ptrdiff_t>(12 + 16 * t + 8),
              bad.begin() + static_cast<std::ptrdiff_t>(12 + 16 * t + 12), std::uint8_t{0x7F});
  TTTFBoundsFont f;
  EXPECT_FALSE(f.LoadFromBytes(bad));
  EXPECT_EQ(f.ReadU32(static_cast<std::int64_t>(bytes.size()) - 2), 0u);
  EXPECT_EQ(f.ReadU16(-1), 0u);
}

}  // namespace
