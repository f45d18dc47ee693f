// Attribute value codecs: number texts of both forms, getters and their
// defaults, colours, line widths, enumeration tables, object-snap sets,
// streamed escaping, point children and lists, and the text writer.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "VLMLTestSupport.h"
#include "core/NumberText.h"
#include "entities/CADLine.h"
#include "formats/native/VLMLValues.h"

namespace {

struct TFloatCase {
  double Value;
  const char* Text;
};

TEST(VLMLValues, DomNumberTextHasFifteenDigitsAndExponentsOutsideFixedRange) {
  // Expected texts worked out from the rule: 15 significant digits, fixed
  // notation for decimal exponents -5..14, else mantissa "E" exponent.
  const TFloatCase cases[] = {
      {1.0, "1"},
      {0.1, "0.1"},
      {1.0 / 3.0, "0.333333333333333"},
      {0.00001, "0.00001"},
      {123456789012345.0, "123456789012345"},
      {0.000001, "1E-6"},
      {0.00000015, "1.5E-7"},
      {1e15, "1E15"},
      {123456789012345678.0, "1.23456789012346E17"},  // ...345|678 rounds up
      {-2.5, "-2.5"},
      {0.0, "0"},
  };
  for (const TFloatCase& c : cases) EXPECT_EQ(velmo::DomFloatText(c.Value), c.Text) << c.Value;
}

// The shortest fixed text that reads back as the same double (the digits
// of the nearest decimal that round-trips), never an exponent.
TEST(VLMLValues, StreamNumberTextReadsBackExactlyAndHasNoExponent) {
  const TFloatCase cases[] = {
      {0.0, "0"},
      {-0.0, "0"},
      {1.0, "1"},
      {2.5, "2.5"},
      {100.0, "100"},  // only zeros after the point are dropped
      {1.0 / 3.0, "0.3333333333333333"},
      {2.0 / 3.0, "0.6666666666666666"},
      {1e20, "100000000000000000000"},
      {1e-11, "0.00000000001"},
      {-1e-11, "-0.00000000001"},
      {1.5e-7, "0.00000015"},
      {0.000001, "0.000001"},
      {-2.25, "-2.25"},
  };
  for (const TFloatCase& c : cases) {
    EXPECT_EQ(StreamFloatText(c.Value), c.Text) << c.Value;
    double back = 0.0;
    EXPECT_TRUE(velmo::TryStrToFloat(c.Text, back));
    EXPECT_EQ(back, c.Value) << c.Text;
  }
}

TEST(VLMLValues, GettersFallBackToTheirDefaults) {
  pugi::xml_document doc;
  pugi::xml_node e = doc.append_child("E");
  const char* attrs[][2] = {
      {"blank", " 2.5 "}, {"comma", "2,5"}, {"exp", "1e-3"},        {"empty", ""},   {"word", "abc"}, {"huge", "1E400"},
      {"int", "42"},      {"neg", "-7"},    {"over", "2147483648"}, {"frac", "1.5"}, {"t1", "true"},  {"t2", "TRUE"},
      {"t3", "tRuE"},     {"f1", "FALSE"},  {"one", "1"},           {"sp", " true"}, {"yes", "yes"},
  };
  for (const auto& a : attrs) e.append_attribute(a[0]).set_value(a[1]);

  EXPECT_EQ(DomGetFloat(e, "blank", 9), 2.5);
  EXPECT_EQ(DomGetFloat(e, "comma", 9), 9);
  EXPECT_EQ(DomGetFloat(e, "exp", 9), 0.001);
  EXPECT_EQ(DomGetFloat(e, "empty", 9), 9);
  EXPECT_EQ(DomGetFloat(e, "word", 9), 9);
  EXPECT_EQ(DomGetFloat(e, "huge", 9), 9);
  EXPECT_EQ(DomGetFloat(e, "absent", 9), 9);

  EXPECT_EQ(DomGetInt(e, "int", 9), 42);
  EXPECT_EQ(DomGetInt(e, "neg", 9), -7);
  EXPECT_EQ(DomGetInt(e, "over", 9), 9);
  EXPECT_EQ(DomGetInt(e, "frac", 9), 9);
  EXPECT_EQ(DomGetInt(e, "empty", 9), 9);

  EXPECT_TRUE(DomGetBool(e, "t1", false));
  EXPECT_TRUE(DomGetBool(e, "t2", false));
  EXPECT_TRUE(DomGetBool(e, "t3", false));
  EXPECT_FALSE(DomGetBool(e, "f1", true));
  for (const char* n : {"one", "sp", "yes", "empty", "absent"}) {
    EXPECT_TRUE(DomGetBool(e, n, true)) << n;
    EXPECT_FALSE(DomGetBool(e, n, false)) << n;
  }

  EXPECT_EQ(DomGetAttr(e, "word", "d"), "abc");
  EXPECT_EQ(DomGetAttr(e, "empty", "d"), "d");
  EXPECT_EQ(DomGetAttr(e, "absent", "d"), "d");
}

TEST(VLMLValues, SettersReplaceAnExistingAttribute) {
  pugi::xml_document doc;
  pugi::xml_node e = doc.append_child("E");
  DomSetAttr(e, "a", "first");
  DomSetInt(e, "a", -12);
  DomSetBool(e, "b", true);
  DomSetFloat(e, "c", 0.000001);
  DomSetAttr(e, "d", "");
  EXPECT_EQ(vlmltest::DomText(e), "<E a=\"-12\" b=\"true\" c=\"1E-6\" d=\"\" />\n");
}

TEST(VLMLValues, ColourTexts) {
  struct TCase {
    std::int32_t Color;
    const char* Text;
  };
  // Red is the low byte and is written first.
  const TCase toText[] = {{0x1000000, "ByLayer"}, {0x2000000, "ByBlock"}, {0x1FFFFFFF, "None"}, {0x0000FF, "FF0000"},
                          {0xFF0000, "0000FF"},   {0x030201, "010203"},   {0, "000000"},        {0x12ABCDEF, "EFCDAB"}};
  for (const TCase& c : toText) EXPECT_EQ(ColorToAttrText(c.Color), c.Text) << c.Color;

  const TCase fromText[] = {{0x1000000, "bylayer"}, {0x2000000, "BYBLOCK"}, {0x1FFFFFFF, "none"},
                            {0x0000FF, "ff0000"},   {0x030201, "010203"},   {0xFF0000, "0000FF"},
                            {0x020100, "GG0102"},  // a pair that is not hex gives 0
                            {0, "#FF00"},           {0, "#FF0000"},         {0, ""}};
  for (const TCase& c : fromText) EXPECT_EQ(ColorFromAttrText(c.Text), c.Color) << c.Text;
}

TEST(VLMLValues, LineWidthsAreSnappedAndLegacyTenthsScaled) {
  struct TCase {
    bool Legacy;
    std::int32_t Read, Result;
  };
  // Standard list ... 0, 5, 9, 13, 15, 18, 20, 25, ... 200, 211; the
  // smaller one on a tie.
  const TCase cases[] = {
      {true, 3, 30},  {true, 21, 211},  // 210 lies nearer 211 than 200
      {true, 22, 20},                   // not scaled; 22 is nearer 20 than 25
      {true, 1, 9},   {true, -1, -1},  {true, 0, 0},      {false, 3, 5},
      {false, 1, 0},  {false, 25, 25}, {false, 250, 211}, {false, -3, -3},
  };
  for (const TCase& c : cases) {
    velmo::TVLMLContext ctx;
    ctx.LegacyLineWidths = c.Legacy;
    EXPECT_EQ(NormalizeReadLineWidth(ctx, c.Read), c.Result) << c.Read << (c.Legacy ? " legacy" : "");
  }
}

TEST(VLMLValues, EnumerationNamesRoundTripAndUnknownNamesTakeTheTableDefault) {
  for (int i = 0; i <= ltHidden; ++i) EXPECT_EQ(LineTypeFromName(LineTypeToName(static_cast<TLineType>(i))), i);
  for (int i = 0; i <= psTickTriangle; ++i)
    EXPECT_EQ(PointStyleFromName(PointStyleToName(static_cast<TPointStyle>(i))), i);
  for (int i = 0; i <= glsCross; ++i)
    EXPECT_EQ(GridLineStyleFromName(GridLineStyleToName(static_cast<TGridLineStyle>(i))), i);
  for (int i = 0; i <= 5; ++i) EXPECT_EQ(PaperSizeFromName(PaperSizeToName(i)), i);

  EXPECT_EQ(LineTypeToName(ltDashDotDot), "DashDotDot");
  EXPECT_EQ(PointStyleToName(psCrossCircleSquare), "CrossCircleSquare");
  EXPECT_EQ(PointStyleFromName("triangle"), psDotTriangle);
  EXPECT_EQ(PointStyleFromName("CIRCLE"), psDotCircle);
  EXPECT_EQ(PointStyleFromName("Square"), psDotSquare);
  EXPECT_EQ(PointStyleFromName("bogus"), psDot);
  EXPECT_EQ(LineTypeFromName("hidden"), ltHidden);
  EXPECT_EQ(LineTypeFromName(""), ltByLayer);
  EXPECT_EQ(GridLineStyleFromName("bogus"), glsDot);  // not Solid
  EXPECT_EQ(GridLineStyleFromName("DashDotDot"), glsDash);
  EXPECT_EQ(GridLineStyleFromName("dashdot"), glsDash);
  EXPECT_EQ(GridStyleFromName("CROSSES"), gsCrosses);
  EXPECT_EQ(GridStyleFromName("x"), gsLines);
  EXPECT_EQ(ViewPlaneFromName("yz"), vpYZ);
  EXPECT_EQ(VPClipModeFromName("entity"), vcmEntity);
  EXPECT_EQ(VPBorderStyleFromName("Ladder"), vbsLadder);
  EXPECT_EQ(VPCoordModeFromName("local"), vcLocal);
  EXPECT_EQ(VPLabelPosFromName("ABOVE"), vlpAbove);
  EXPECT_EQ(PaperSizeFromName("A5"), 3);
  EXPECT_EQ(PaperSizeFromName("a4"), 4);
  EXPECT_EQ(ArrowStyleFromName("FILLED"), 1);
  EXPECT_EQ(ArrowStyleFromName("x"), 0);
  EXPECT_EQ(LayoutOrientationFromName("landscape"), 1);
  EXPECT_EQ(LayoutOrientationFromName("x"), 0);
  EXPECT_EQ(ViewPlaneToName(vpCustom), "Custom");
  EXPECT_EQ(ArrowStyleToName(1), "Filled");
  EXPECT_EQ(LayoutOrientationToName(1), "Landscape");
}

TEST(VLMLValues, ObjectSnapSetText) {
  TOsnapTypes set = OsnapTypesFromText("Endpoint, midpoint ,Bogus");
  EXPECT_EQ(set, (TOsnapTypes{ostEndpoint, ostMidpoint}));
  EXPECT_EQ(OsnapTypesToText(set), "Endpoint,Midpoint");
  EXPECT_EQ(OsnapTypesFromText("\"Center\",3dknot,Center"), (TOsnapTypes{ostCenter, ost3DKnot}));
  EXPECT_TRUE(OsnapTypesFromText("").IsEmpty());
  EXPECT_EQ(OsnapTypesToText(TOsnapTypes{}), "");
  const TOsnapTypes all = TOsnapTypes::FromBits((1u << 19) - 1);
  EXPECT_EQ(OsnapTypesFromText(OsnapTypesToText(all)), all);
  EXPECT_EQ(OsnapTypesToText(TOsnapTypes{ostApparentInt}), "ApparentIntersection");
}

TEST(VLMLValues, StreamedEscaping) {
  struct TCase {
    const char* In;
    const char* Out;
  };
  const TCase cases[] = {
      {"", ""},
      {"plain 'text'", "plain 'text'"},
      {"a\nb", "a&#xA;b"},
      {"<&\">", "&lt;&amp;&quot;&gt;"},
      {"\t\r", "&#x9;&#xD;"},
      {"\xC3\x84&", "\xC3\x84&amp;"},  // UTF-8 bytes pass through
  };
  for (const TCase& c : cases) EXPECT_EQ(XmlEscapeText(c.In), c.Out) << c.In;
}

TEST(VLMLValues, FindChildLooksAtDirectChildrenWithExactNames) {
  pugi::xml_document doc;
  vlmltest::Parse(doc, R"(<E><start x="9"/><Group><Start x="8"/></Group><Start x="1" y="2"/></E>)");
  const pugi::xml_node e = doc.child("E");
  EXPECT_EQ(DomReadPointChild(e, "Start"), (TPoint3D{1, 2, 0}));
  pugi::xml_document only;
  vlmltest::Parse(only, R"(<E><Group><Start x="8"/></Group></E>)");
  EXPECT_FALSE(DomFindChild(only.child("E"), "Start"));
  EXPECT_EQ(DomReadPointChild(only.child("E"), "Start"), (TPoint3D{0, 0, 0}));
}

TEST(VLMLValues, PointListsSkipForeignChildrenAndReadMissingCoordinatesAsZero) {
  pugi::xml_document doc;
  vlmltest::Parse(doc, R"(<E><Points><P x="1" y="2" z="3"/><Q x="5"/><!--c--><P y="x"/><p x="7"/></Points>)"
                       R"(<Points><P x="9"/></Points></E>)");
  TCADLine line(nullptr);
  DomReadPoints(doc.child("E"), line, true);
  ASSERT_EQ(line.PointCount(), 2);
  EXPECT_EQ(line.GetPoint(0), (TPoint3D{1, 2, 3}));
  EXPECT_EQ(line.GetPoint(1), (TPoint3D{0, 0, 0}));

  pugi::xml_document none;
  vlmltest::Parse(none, "<E/>");
  TCADLine empty(nullptr);
  DomReadPoints(none.child("E"), empty, false);
  EXPECT_EQ(empty.PointCount(), 0);
}

TEST(VLMLValues, PointListsInBothForms) {
  TCADLine line(nullptr, TPoint3D{1, 0.5, 0}, TPoint3D{-2, 0.000001, 3});
  pugi::xml_document doc;
  pugi::xml_node e = doc.append_child("E");
  DomWritePoints(e, line, true);
  DomWritePointChild(e, "Normal", TPoint3D{0, 0, -1});
  // A line carries no bulges: b is 0.
  EXPECT_EQ(vlmltest::DomText(e),
            "<E>\n"
            "  <Points>\n"
            "    <P x=\"1\" y=\"0.5\" z=\"0\" b=\"0\" />\n"
            "    <P x=\"-2\" y=\"1E-6\" z=\"3\" b=\"0\" />\n"
            "  </Points>\n"
            "  <Normal x=\"0\" y=\"0\" z=\"-1\" />\n"
            "</E>\n");
  EXPECT_EQ(vlmltest::StreamText([&](velmo::TVLMLTextWriter& out) {
              StreamWritePointList(out, line, false);
              StreamWritePointChild(out, "Center", TPoint3D{1.0 / 3.0, 0, -0.5});
            }),
            "<Points>\n"
            "<P x=\"1\" y=\"0.5\" z=\"0\"/>\n"
            "<P x=\"-2\" y=\"0.000001\" z=\"3\"/>\n"
            "</Points>\n"
            "<Center x=\"0.3333333333333333\" y=\"0\" z=\"-0.5\"/>\n");
  TCADLine back(nullptr);
  DomReadPoints(e, back, true);
  EXPECT_EQ(back.Points, line.Points);
}

TEST(VLMLValues, MultiLineTextKeepsALiteralBackslashN) {
  // Older files: every backslash-"n" is a line break.
  EXPECT_EQ(velmo::UnfoldTextLineBreaks("A\\nB\\n", false), "A\nB\n");
  EXPECT_EQ(velmo::UnfoldTextLineBreaks("C:\\new\\", false), "C:\new\\");
  // Marked files keep the text as stored, a literal backslash-"n" included.
  const std::string text = "C:\\new\nline";
  EXPECT_EQ(velmo::UnfoldTextLineBreaks(text, true), text);
  // The line break of such a text stays on one streamed line.
  EXPECT_EQ(XmlEscapeText(text), "C:\\new&#xA;line");
}

// A stream that stores at most Limit bytes in all.
class TShortStream : public TMemoryStream {
 public:
  explicit TShortStream(std::int64_t Limit) : limit_(Limit) {}
  std::int64_t Write(const void* Buffer, std::int64_t Count) override {
    const std::int64_t n = std::min(Count, limit_ - Size());
    return n > 0 ? TMemoryStream::Write(Buffer, n) : 0;
  }

 private:
  std::int64_t limit_;
};

TEST(VLMLValues, TextWriterReportsAShortWrite) {
  TShortStream dest(10);
  velmo::TVLMLTextWriter out(dest);
  out.WriteLine("<Entity type=\"Line\">");
  EXPECT_THROW(out.Flush(), EWriteError);

  TMemoryStream big;
  velmo::TVLMLTextWriter many(big);
  const std::string line(1000, 'x');
  for (int i = 0; i < 200; ++i) many.WriteLine(line);  // passes the buffer size several times
  many.Flush();
  EXPECT_EQ(big.Size(), 200 * 1001);
}

TEST(VLMLValues, ContextTakesTheLineWidthUnitAndTheDocumentFolder) {
  struct TCase {
    const char* Root;
    bool Legacy;
  };
  const TCase cases[] = {
      {R"(<D lineweightUnit="100mm"/>)", false}, {R"(<D lineweightUnit="100MM"/>)", true}, {"<D/>", true}};
  for (const TCase& c : cases) {
    pugi::xml_document doc;
    vlmltest::Parse(doc, c.Root);
    velmo::TVLMLContext ctx;
    ctx.SetLegacyLineWidthsFromRoot(doc.child("D"));
    EXPECT_EQ(ctx.LegacyLineWidths, c.Legacy) << c.Root;
  }
  velmo::TVLMLContext ctx;
  ctx.RecordDocumentFolder("/data/plans/./site.vlxml");
  EXPECT_EQ(ctx.NativeDocumentFolder, "/data/plans/");
  EXPECT_EQ(ctx.VLMLFormatSettings.DecimalSeparator, '.');
  EXPECT_EQ(ctx.VLMLFormatSettings.ThousandSeparator, '\0');
}

}  // namespace
