// Multiline-text format codes, formatting runs and line layout.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Colors.h"
#include "render/RecordingRenderContext.h"
#include "render/TextLayout.h"

namespace {

TMTextRunArray Runs(std::string_view Text, double Height = 2.5) {
  TMTextRunArray r;
  ParseMTextRuns(r, Text, Height, 0);
  return r;
}

TEST(MTextRuns, BracesScopeTheHeight) {
  const TMTextRunArray r = Runs("ab{\\H2x;cd}ef");
  ASSERT_EQ(r.size(), 3u);
  EXPECT_EQ(r[0].Text, "ab");
  EXPECT_DOUBLE_EQ(r[0].Height, 2.5);
  EXPECT_EQ(r[1].Text, "cd");
  EXPECT_DOUBLE_EQ(r[1].Height, 5.0);
  EXPECT_EQ(r[2].Text, "ef");
  EXPECT_DOUBLE_EQ(r[2].Height, 2.5);
  EXPECT_EQ(r[0].Color, MTextNoColor);
  EXPECT_DOUBLE_EQ(r[0].WidthFactor, 1.0);
  EXPECT_DOUBLE_EQ(r[0].Tracking, 1.0);
  EXPECT_EQ(r[0].Alignment, -1);
}

TEST(MTextRuns, CharacterCodes) {
  struct Case {
    const char* Text;
    const char* RunText;  // of the last run
    const char* What;
  } cases[] = {
      {"%%d%%p%%c", "\u00B0\u00B1\u00D8", "special characters"},
      {"%%x", "%%x", "other percent pairs stay"},
      {"\\U+00B0", "\u00B0", "unicode code"},
      {"a\\U+z", "az", "unicode code without digits"},
      {"\\M+12345x", "x", "multibyte character dropped"},
      {"a\\\\b\\{c\\}\\~d", "a\\b{c} d", "escapes"},
      {"a^ b^Mc^Zd", "a^bc^Zd", "carets"},
      {"a\\Xb", "ab", "unknown code dropped"},
  };
  for (const Case& c : cases) {
    const TMTextRunArray r = Runs(c.Text);
    ASSERT_FALSE(r.empty()) << c.What;
    EXPECT_EQ(r.back().Text, c.RunText) << c.What;
  }
}

TEST(MTextRuns, FontColourAndCharacterFormat) {
  const TMTextRunArray r = Runs("\\fArial|b1|i0|c0|p34;x\\C1;y\\c255;z\\W0.8;\\Q15;\\T2;\\L\\O\\Kw\\l\\o\\k");
  ASSERT_EQ(r.size(), 4u);
  EXPECT_EQ(r[0].FontName, "Arial");
  EXPECT_TRUE(r[0].Bold);
  EXPECT_FALSE(r[0].Italic);
  EXPECT_EQ(r[1].Color, static_cast<std::int32_t>(ACIToRGB(1)));
  EXPECT_EQ(r[2].Color, 255);
  EXPECT_DOUBLE_EQ(r[3].WidthFactor, 0.8);
  EXPECT_DOUBLE_EQ(r[3].Oblique, 15);
  EXPECT_DOUBLE_EQ(r[3].Tracking, 2);
  EXPECT_TRUE(r[3].Underline && r[3].Overline && r[3].Strike);
  // Heights: absolute, relative, and the default for nonsense.
  EXPECT_DOUBLE_EQ(Runs("\\H7;a")[0].Height, 7.0);
  EXPECT_DOUBLE_EQ(Runs("\\Hzz;a")[0].Height, 2.5);
  EXPECT_DOUBLE_EQ(Runs("\\H-3;a")[0].Height, 2.5);
  EXPECT_DOUBLE_EQ(Runs("\\T0;a")[0].Tracking, 1.0);
  // A code without its ";" takes the rest as its argument.
  EXPECT_TRUE(Runs("\\Harial").empty());
}

TEST(MTextRuns, ParagraphsTabsAndStacks) {
  const TMTextRunArray r = Runs("a\\Pb\\Nc\td^Ie\nf");
  std::vector<std::int32_t> kinds;
  for (const TMTextRun& x : r) kinds.push_back(x.Kind);
  EXPECT_EQ(kinds, (std::vector<std::int32_t>{mrkText, mrkParagraph, mrkText, mrkParagraph, mrkText, mrkTab,
                                              mrkText, mrkTab, mrkText, mrkParagraph, mrkText}));
  EXPECT_FALSE(r[1].ColumnBreak);
  EXPECT_TRUE(r[3].ColumnBreak);
  struct Case {
    const char* Text;
    const char* Top;
    const char* Bottom;
    char Type;
  } stacks[] = {{"1\\S3/4;", "3", "4", '/'},
                {"\\S1#2;", "1", "2", '#'},
                {"\\S1^2;", "1", "2", '^'},
                {"\\S1\\/2/3;", "1/2", "3", '/'},
                {"\\S12;", "12", "", '/'},
                {"\\S1/2/3;", "1", "2/3", '/'}};
  for (const Case& c : stacks) {
    const TMTextRunArray s = Runs(c.Text);
    ASSERT_FALSE(s.empty()) << c.Text;
    EXPECT_EQ(s.back().Kind, mrkStack) << c.Text;
    EXPECT_EQ(s.back().StackTop, c.Top) << c.Text;
    EXPECT_EQ(s.back().StackBottom, c.Bottom) << c.Text;
    EXPECT_EQ(s.back().StackType, c.Type) << c.Text;
  }
}

TEST(MTextRuns, BraceStackIsBounded) {
  // Nine levels: the ninth "{" saves nothing; the extra "}" finds the
  // stack empty. Nothing is lost and nothing raises.
  const TMTextRunArray r = Runs("{{{{{{{{{\\H3;a}}}}}}}}}b");
  ASSERT_EQ(r.size(), 2u);
  EXPECT_DOUBLE_EQ(r[1].Height, 2.5);
}

TEST(MTextParaProps, ItemsAndTabStops) {
  TMTextParaProps p;
  p.RightIndent = 9;
  std::int32_t align = -1;
  ParseParaProps("xi-1,l2,t4,c8,r12", p, align, 2.5);
  EXPECT_DOUBLE_EQ(p.FirstIndent, -2.5);
  EXPECT_DOUBLE_EQ(p.LeftIndent, 5);
  EXPECT_DOUBLE_EQ(p.RightIndent, 9);  // "r12" in tab mode is a stop
  EXPECT_EQ(p.Tabs, (TMTextTabStopArray{{10, 'l'}, {20, 'c'}, {30, 'r'}}));
  ParseParaProps("qc,sm1.5,b*,a3", p, align, 2.5);
  EXPECT_EQ(align, 1);
  EXPECT_EQ(p.LineSpacingKind, 'm');
  EXPECT_DOUBLE_EQ(p.LineSpacing, 1.5);
  EXPECT_DOUBLE_EQ(p.SpaceBefore, 0);
  EXPECT_DOUBLE_EQ(p.SpaceAfter, 3);
  ParseParaProps("xse2,q*", p, align, 2.5);
  EXPECT_EQ(p.LineSpacingKind, 'e');
  EXPECT_DOUBLE_EQ(p.LineSpacing, 5);
  EXPECT_EQ(align, -1);
  TMTextParaProps all;
  std::int32_t a2 = -1;
  ParseAllParaProps("\\pl1;text\\pqr;more\\pl9", all, a2, 1);
  EXPECT_DOUBLE_EQ(all.LeftIndent, 1);  // the last "\p" has no ";"
  EXPECT_EQ(a2, 2);
}

TEST(MTextStrip, PlainText) {
  EXPECT_EQ(StripMTextCodes("\\A1;{\\C1;Red} \\Ptext\\~"), "Red \ntext\\~");
  EXPECT_EQ(StripMTextCodes("\\S1#2;x\\S3^4;"), "1/2x3/4");
  EXPECT_EQ(StripMTextCodes("\\Lunder\\l \\\\ \\{\\}"), "under \\ {}");
  EXPECT_EQ(StripMTextCodes("end\\"), "end\\");
  EXPECT_EQ(StripMTextCodes("\\pxqc;a"), "\nxqc;a");
}

TEST(MTextEncoding, Utf8AndSubstitution) {
  EXPECT_EQ(EncodeUTF8Char(0x41), "A");
  EXPECT_EQ(EncodeUTF8Char(0xB0), "\u00B0");
  EXPECT_EQ(EncodeUTF8Char(0x4E2D), "\u4E2D");
  EXPECT_EQ(EncodeUTF8Char(0x1F600), "\U0001F600");
  struct Case {
    const char* Name;
    const char* Family;
  } families[] = {{"Times", "Liberation Serif"},      {"Courier", "Liberation Mono"},
                  {"Helvetica", "Liberation Sans"},   {"Arial Narrow", "Liberation Sans Narrow"},
                  {"Verdana", "DejaVu Sans"},         {"georgia", "DejaVu Serif"},
                  {"Consolas", "Liberation Mono"},    {"", "Liberation Sans"}};
  for (const Case& c : families) EXPECT_EQ(SubstituteFontName(c.Name), c.Family) << c.Name;
  EXPECT_EQ(SHXFontToTrueType("/fonts/romand.shx"), "Liberation Serif");
  EXPECT_EQ(SHXFontToTrueType("gothice.shx"), "Liberation Sans");
  EXPECT_EQ(SHXFontToTrueType("MONOTXT"), "Liberation Mono");
  EXPECT_EQ(FontPointsToHeight(10), -14);
  EXPECT_EQ(FontPointsToHeight(0), -1);
}

// --- Line layout ------------------------------------------------------------------------

// The recording context measures 60 % of the font height per character:
// FontPointsToHeight(10) = -14 gives 8.4 pixels per character, rounded per
// measured word.
TMTextLayoutLineArray Layout(const TMTextRunArray& Runs, std::int32_t Wrap, double Scale = 1.0,
                             std::int32_t DefaultHeight = 10) {
  TRecordingRC rc;
  TMTextLayoutLineArray lines;
  LayoutMTextRuns(lines, Runs, rc, Wrap, Scale, "Arial", false, false, DefaultHeight, 0);
  return lines;
}

TEST(MTextLayout, NoRunsAndParagraphBreaks) {
  EXPECT_TRUE(Layout({}, 0).empty());
  const TMTextLayoutLineArray lines = Layout(Runs("\\P", 10), 0);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_TRUE(lines[0].ParagraphEnd);
  EXPECT_EQ(lines[0].CharCount, 1);
  EXPECT_TRUE(lines[1].ParagraphEnd);
  EXPECT_EQ(lines[1].FirstChar, 1);
  EXPECT_EQ(lines[1].Height, 10);  // empty lines get the default height
}

TEST(MTextLayout, WordsWrapAtTheWidth) {
  // "one two" at 10 pixels: "one " is 34 px, "two" 25 px.
  const TMTextLayoutLineArray lines = Layout(Runs("one two", 10), 40);
  ASSERT_EQ(lines.size(), 2u);
  ASSERT_EQ(lines[0].RunCount, 1);
  EXPECT_EQ(lines[0].Runs[0].Text, "one ");
  EXPECT_EQ(lines[0].Runs[0].Width, 34);
  EXPECT_EQ(lines[1].Runs[0].Text, "two");
  EXPECT_EQ(lines[1].FirstChar, 4);
  // A word wider than the wrap width stays on its line and overflows.
  const TMTextLayoutLineArray wide = Layout(Runs("enormous", 10), 20);
  ASSERT_EQ(wide.size(), 1u);
  EXPECT_EQ(wide[0].Width, 67);
  // No wrapping at width 0.
  EXPECT_EQ(Layout(Runs("one two three", 10), 0).size(), 1u);
}

TEST(MTextLayout, TabsAndStacks) {
  // No tab stops, default height 10: tabs every 40 pixels.
  const TMTextLayoutLineArray a = Layout(Runs("\tx", 10), 0);
  EXPECT_EQ(a[0].Runs[0].Width, 40);
  EXPECT_EQ(a[0].Runs[0].Color, MTextNoColor);
  // After 63 pixels of text (five characters at height 15, font height
  // -21) the tab runs to 80.
  const TMTextLayoutLineArray b = Layout(Runs("\\H15;abcde\t", 10), 0);
  ASSERT_EQ(b[0].RunCount, 2);
  EXPECT_EQ(b[0].Runs[0].Width, 63);
  EXPECT_EQ(b[0].Runs[1].Width, 17);
  // A tab stop at 25 units (scale 1).
  const TMTextLayoutLineArray c = Layout(Runs("\\pt25;a\tb", 10), 0);
  EXPECT_EQ(c[0].Runs[1].Width, 25 - 8);
  // Stacks at pixel height 20: the parts are measured at 14 px.
  const TMTextLayoutLineArray s = Layout(Runs("\\S1234/12345;", 20), 0);
  ASSERT_EQ(s[0].RunCount, 1);
  const TMTextLayoutRun& st = s[0].Runs[0];
  EXPECT_EQ(st.StackType, '/');
  EXPECT_EQ(st.Width, 2 * 2 + std::max(st.StackTopWidth, st.StackBottomWidth));
  const TMTextLayoutLineArray d = Layout(Runs("\\S1234#12345;", 20), 0);
  EXPECT_EQ(d[0].Runs[0].Width, 10 + d[0].Runs[0].StackTopWidth + d[0].Runs[0].StackBottomWidth);
  EXPECT_EQ(d[0].Runs[0].StackGap, 10);
}

TEST(MTextLayout, ParagraphIndentsAndSpacing) {
  // First line indented by left + first, later lines by left only; space
  // after lands on the paragraph's last line, never on the text's last.
  const TMTextLayoutLineArray lines = Layout(Runs("\\pi2,l3,a4;aa bb\\Pcc", 10), 40);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].LeftIndent, 5);
  EXPECT_EQ(lines[1].LeftIndent, 3);
  EXPECT_DOUBLE_EQ(lines[1].SpaceAfter, 4);
  EXPECT_DOUBLE_EQ(lines[2].SpaceAfter, 0);
  EXPECT_TRUE(lines[2].ParagraphEnd);
}

}  // namespace
