// The multiline-text document: parsing a code string into items, writing it
// back in the normalised form, ranges, paragraph codes, item editing and the
// font-value helpers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "entities/MTextDocument.h"

namespace {

TMTextDocument Load(const std::string& S) {
  TMTextDocument d;
  d.LoadFromMText(S);
  return d;
}

std::vector<std::int32_t> Kinds(const TMTextDocument& D) {
  std::vector<std::int32_t> k;
  for (std::int32_t i = 0; i < D.Count; ++i) k.push_back(D.Items[static_cast<std::size_t>(i)].Kind);
  return k;
}

TEST(MTextDocument, TextsReadAndWriteBackUnchanged) {
  // Each of these is already in the normalised form.
  const char* texts[] = {
      "",
      "plain text",
      "{\\fArial|b1;AB}C",
      "{\\H2.5;\\C1;red}\\Pnext",
      "a\\Xb",
      "%%c%%d%%p",
      "x\\S1/2;y",
      "\\pxqc;centred\\Pleft",
      "tab\there",
      "^I^J^M^ ",
      "\\U+00E9t\\U+00E9",
      "a\\~b",
      "\\\\ \\{ \\}",
      "col\\Nnext",
      "{\\L\\O\\Kall}",
      "{\\W0.8;\\Q15;\\T1.5;narrow}",
      "ends\\",
      "\\M+1A2B3rest",
  };
  for (const char* t : texts) EXPECT_EQ(Load(t).SaveToMText(), t) << t;
}

TEST(MTextDocument, ItemKindsAndSources) {
  const TMTextDocument d = Load("a\tb\nc\rd\\Pe\\Nf\\S1/2;\\Xg^h");
  EXPECT_EQ(Kinds(d), (std::vector<std::int32_t>{0, 1, 0, 2, 0, 5, 0, 2, 0, 3, 0, 4, 5, 0, 0, 0}));
  EXPECT_EQ(d.Items[5].Source, "\r");
  EXPECT_EQ(d.Items[7].Source, "\\P");
  EXPECT_EQ(d.Items[12].Source, "\\X");
  EXPECT_EQ(d.Items[14].Text, "^");
  EXPECT_EQ(d.ParaCount(), 3);
}

TEST(MTextDocument, BracedFontAppliesToItsGroupOnly) {
  const TMTextDocument d = Load("{\\fArial;AB}C");
  ASSERT_EQ(d.Count, 3);
  EXPECT_EQ(d.Items[0].Props.FontSpec, "Arial");
  EXPECT_FALSE(d.Items[0].Props.IsShxFont);
  EXPECT_EQ(d.Items[1].Props.FontSpec, "Arial");
  EXPECT_TRUE(IsDefaultCharProps(d.Items[2].Props));
  const TMTextDocument shx = Load("\\Fromans.shx;X");
  EXPECT_TRUE(shx.Items[0].Props.IsShxFont);
  EXPECT_EQ(shx.SaveToMText(), "{\\Fromans.shx;X}");
}

TEST(MTextDocument, HeightCodes) {
  struct Case {
    const char* In;
    std::int32_t Mode;
    double Height;
    const char* Out;
  } cases[] = {
      {"\\H2.5;\\H0.5x;A", 1, 1.25, "{\\H1.25;A}"},
      {"\\H0.5x;A", 2, 0.5, "{\\H0.5x;A}"},
      {"\\H2x;\\H3x;A", 2, 6, "{\\H6x;A}"},
      {"\\H 4 ;A", 1, 4, "{\\H4;A}"},
      {"\\Hbad;A", 0, 0, "A"},
  };
  for (const Case& c : cases) {
    const TMTextDocument d = Load(c.In);
    ASSERT_EQ(d.Count, 1) << c.In;
    EXPECT_EQ(d.Items[0].Props.HeightMode, c.Mode) << c.In;
    EXPECT_NEAR(d.Items[0].Props.Height, c.Height, 1e-12) << c.In;
    EXPECT_EQ(d.SaveToMText(), c.Out) << c.In;
  }
}

TEST(MTextDocument, StackedFractions) {
  struct Case {
    const char* In;
    const char* Upper;
    const char* Lower;
    char Type;
  } cases[] = {
      {"\\S1/2;", "1", "2", '/'},
      {"\\S1\\/2#3;", "1/2", "3", '#'},
      {"\\S12;", "12", "", '/'},
      {"\\S+0.1^-0.2;", "+0.1", "-0.2", '^'},
  };
  for (const Case& c : cases) {
    const TMTextDocument d = Load(c.In);
    ASSERT_EQ(d.Count, 1) << c.In;
    EXPECT_EQ(d.Items[0].Kind, mikStack);
    EXPECT_EQ(d.Items[0].StackUpper, c.Upper) << c.In;
    EXPECT_EQ(d.Items[0].StackLower, c.Lower) << c.In;
    EXPECT_EQ(d.Items[0].StackType, c.Type) << c.In;
    EXPECT_EQ(d.SaveToMText(), c.In);
  }
}

TEST(MTextDocument, SpecialCharactersAndEscapes) {
  TMTextDocument d = Load("%%cx%%qy");
  ASSERT_EQ(d.Count, 6);
  EXPECT_EQ(d.Items[0].Text, "\u00D8");
  EXPECT_EQ(d.Items[0].Source, "%%c");
  EXPECT_EQ(d.Items[2].Text, "%");
  EXPECT_EQ(d.Items[3].Text, "%");
  EXPECT_EQ(d.Items[4].Text, "q");
  d = Load("\\U+00B0\\U+ZZZZ\\~");
  EXPECT_EQ(d.Items[0].Text, "\u00B0");
  EXPECT_EQ(d.Items[1].Kind, mikRaw);  // "\U" with no hex digits; the rest is text
  EXPECT_EQ(d.Items[2].Text, "+");
  EXPECT_EQ(d.Items.back().Kind, mikChar);
  EXPECT_EQ(d.Items[static_cast<std::size_t>(d.Count - 1)].Text, "\u00A0");
  // A surrogate code point gives a replacement character, never broken UTF-8.
  d = Load("\\U+D83D");
  EXPECT_EQ(d.Items[0].Text, "\uFFFD");
  EXPECT_EQ(d.SaveToMText(), "\\U+D83D");
  std::string plain;
  Load("a\\Pb\\S1/2;\tc").GetPlainText(plain);
  EXPECT_EQ(plain, "a\nb1/2\tc");
}

TEST(MTextDocument, ParagraphCodes) {
  TMTextDocument d = Load("\\pxqc;first\\Psecond");
  ASSERT_EQ(d.ParaCount(), 2);
  EXPECT_EQ(d.Paragraphs[0], "\\pxqc;");
  EXPECT_EQ(d.Paragraphs[1], "");
  EXPECT_EQ(d.GetParagraphAlignment(0), 'c');
  EXPECT_EQ(d.GetParagraphAlignment(1), '\0');
  d.SetParagraphAlignment(0, 'r');
  d.SetParagraphAlignment(1, 'j');
  EXPECT_EQ(d.Paragraphs[0], "\\pxqr;");
  EXPECT_EQ(d.Paragraphs[1], "\\pxqj;");
  EXPECT_EQ(d.SaveToMText(), "\\pxqr;first\\P\\pxqj;second");
  d.SetParaProps(0, "\\pxi-1,l2,t4,c8,qc,b0.5;x");
  d.SetParagraphIndents(0, "xl3");
  EXPECT_EQ(d.Paragraphs[0], "\\pxqc,b0.5;x\\pxl3;");
  d.SetParaProps(0, "\\pi1,l2;");
  d.SetParagraphIndents(0, "l4");
  EXPECT_EQ(d.Paragraphs[0], "\\pl4;");
  std::string s;
  d.GetParaProps(7, s);
  EXPECT_EQ(s, "");
}

TEST(MTextDocument, DeletingABreakMergesParagraphCodes) {
  TMTextDocument d = Load("\\pi1;A\\P\\pi2;B\\P\\pi3;C");
  ASSERT_EQ(d.ParaCount(), 3);
  EXPECT_EQ(d.Paragraphs[1], "\\pi2;");
  // Delete the break between A and B: B's codes move in front of C's.
  d.DeleteItems(1, 1);
  ASSERT_EQ(d.ParaCount(), 2);
  EXPECT_EQ(d.Paragraphs[0], "\\pi1;");
  EXPECT_EQ(d.Paragraphs[1], "\\pi2;\\pi3;");
  EXPECT_EQ(d.Count, 4);
  // Out-of-range deletions are clipped.
  d.DeleteItems(-5, 6);
  EXPECT_EQ(d.Count, 3);
  d.DeleteItems(2, 100);
  EXPECT_EQ(d.Count, 2);
}

TEST(MTextDocument, InsertingItemsAndBreaks) {
  TMTextDocument d = Load("\\pxqc;AC");
  TMTextItem b;
  b.Text = "B";
  d.InsertItem(1, b);
  TMTextItem br;
  br.Kind = mikParagraph;
  br.Source = "\\P";
  d.InsertItem(2, br);
  EXPECT_EQ(d.ParaCount(), 2);
  EXPECT_EQ(d.Paragraphs[1], "\\pxqc;");  // the new paragraph inherits the codes
  EXPECT_EQ(d.SaveToMText(), "\\pxqc;AB\\P\\pxqc;C");
  d.InsertItem(99, b);
  EXPECT_EQ(d.Items[static_cast<std::size_t>(d.Count - 1)].Text, "B");
  EXPECT_EQ(d.ParagraphIndexAt(0), 0);
  EXPECT_EQ(d.ParagraphIndexAt(3), 1);
  for (int i = 0; i < 40; ++i) d.AddItem(b);
  EXPECT_EQ(d.Count, 45);
  EXPECT_GE(static_cast<std::int32_t>(d.Items.size()), d.Count);
}

TEST(MTextDocument, RangesCarryTheirCodes) {
  const TMTextDocument d = Load("\\pi1;{\\C1;ab}cd\\P\\pi2;ef\\Ngh");
  // Items: a b c d \P e f \N g h
  EXPECT_EQ(d.RangeToMText(1, 2), "\\pi1;{\\C1;b}c");
  EXPECT_EQ(d.RangeToMText(0, 4), "\\pi1;{\\C1;ab}cd\\P");  // a trailing break adds no codes
  EXPECT_EQ(d.RangeToMText(5, 7), "\\pi1;\\pi2;ef\\P");      // a trailing column break ends as \P
  EXPECT_EQ(d.RangeToMText(8, 100), "\\pi1;\\pi2;gh");
}

TEST(MTextDocument, CaretTexts) {
  TMTextItem stack;
  stack.Kind = mikStack;
  stack.StackUpper = "12";
  stack.StackLower = "\u00BD";
  stack.StackType = '#';
  EXPECT_EQ(ItemCaretTexts(stack), (std::vector<std::string>{"1", "2", "#", "\u00BD"}));
  EXPECT_EQ(ItemCaretCount(stack), 4);
  TMTextItem raw;
  raw.Kind = mikRaw;
  EXPECT_EQ(ItemCaretCount(raw), 0);
  EXPECT_EQ(SplitUtf8Chars("a\u00E9\u20AC\xF0\x9F\x98\x80"),
            (std::vector<std::string>{"a", "\u00E9", "\u20AC", "\xF0\x9F\x98\x80"}));
  EXPECT_EQ(SplitUtf8Chars("\xE2\x82"), std::vector<std::string>{"\xE2\x82"});  // cut at the end
  std::string s;
  for (const std::uint32_t cp : {0x41u, 0xE9u, 0x20ACu, 0x1F600u}) AppendUtf8CodePoint(s, cp);
  EXPECT_EQ(s, "A\u00E9\u20AC\xF0\x9F\x98\x80");
  EXPECT_EQ(Utf8SeqLen(0x80), 1);
  EXPECT_EQ(Utf8SeqLen(0xC3), 2);
  EXPECT_EQ(Utf8SeqLen(0xF8), 1);
}

TEST(MTextDocument, FontValues) {
  std::string name;
  std::int32_t bold = 0, italic = 0;
  ParseMTextFontSpec("Arial|b1|i0|c0|p34", name, bold, italic);
  EXPECT_EQ(name, "Arial");
  EXPECT_EQ(bold, 1);
  EXPECT_EQ(italic, 0);
  ParseMTextFontSpec("romans.shx", name, bold, italic);
  EXPECT_EQ(bold, -1);
  EXPECT_EQ(italic, -1);
  EXPECT_EQ(BuildMTextFontSpec("Arial|c0|p34", "Calibri", 1, -1), "Calibri|b1|c0|p34");
  EXPECT_EQ(BuildMTextFontSpec("Arial|b0|i1", "Arial", 1, 0), "Arial|b1|i0");
  EXPECT_EQ(BuildMTextFontSpec("", "Times", -1, 1), "Times|i1");
  EXPECT_EQ(FormatMTextNumber(2.5), "2.5");
  EXPECT_EQ(FormatMTextNumber(1.0 / 3.0), "0.33333333");
  EXPECT_EQ(FormatMTextNumber(-4), "-4");
  TMTextCharProps p;
  p.FontSpec = "Arial|b1";
  p.HeightMode = 2;
  p.Height = 0.5;
  p.WidthFactor = "0.8";
  p.ColorMode = 2;
  p.Color = 255;
  p.Alignment = "1";
  p.Underline = p.StrikeOut = true;
  EXPECT_EQ(CharPropsToMTextCodes(p), "\\fArial|b1;\\H0.5x;\\W0.8;\\c255;\\A1;\\L\\K");
  TMTextCharProps q = p;
  q.Height = 0.5 + 1e-12;
  EXPECT_TRUE(SameCharProps(p, q));
  q.HeightMode = 0;
  q.Height = 7;
  TMTextCharProps r = q;
  r.Height = 9;  // without a height mode the height does not count
  EXPECT_TRUE(SameCharProps(q, r));
}

}  // namespace
