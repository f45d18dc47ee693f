// The quick ways of the streamed reader against the plain ones they stand
// for, on a table of odd lines and on seeded random lines: numbers against
// the invariant parser on the trimmed text, vertex lines against the raw
// getters, start tags against "the record, then the line", the common
// attributes against the first pair of each exact name, the vertex list
// against its line rule, and the layer lookup's memory of the last name.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "VLMLTestSupport.h"
#include "core/NumberText.h"
#include "entities/CADHatch.h"
#include "entities/CADPolyline.h"
#include "entities/Layer.h"
#include "formats/native/VLMLStream.h"
#include "formats/native/VLMLStreamReaders.h"

namespace {

using vlmltest::NativeCodecTest;

// Equal to the last bit (0 and -0 differ).
::testing::AssertionResult SameBits(double A, double B) {
  if (std::bit_cast<std::uint64_t>(A) == std::bit_cast<std::uint64_t>(B)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << velmo::FloatToStrGeneral(A, 17) << " vs " << velmo::FloatToStrGeneral(B, 17);
}

// Text made of 0..MaxTokens tokens drawn from Tokens.
std::string RandomText(std::mt19937& Rng, const std::vector<std::string>& Tokens, int MaxTokens) {
  std::uniform_int_distribution<int> count(0, MaxTokens);
  std::uniform_int_distribution<std::size_t> pick(0, Tokens.size() - 1);
  std::string s;
  for (int n = count(Rng); n > 0; --n) s += Tokens[pick(Rng)];
  return s;
}

// A start-tag-like line: "<Tag", then pairs whose separators, names, quotes
// and values are mostly regular and sometimes odd; sometimes a tail.
std::string RandomTagLine(std::mt19937& Rng, const std::vector<std::string>& Names,
                          const std::vector<std::string>& Values) {
  std::uniform_int_distribution<int> percent(0, 99);
  std::uniform_int_distribution<std::size_t> name(0, Names.size() - 1);
  std::uniform_int_distribution<std::size_t> value(0, Values.size() - 1);
  static const std::string kSeparators[] = {"  ", "\t", "\n", " \t", ""};
  static const std::string kTails[] = {"", " />", "/", ">junk", "></P>", " x=\"5\"", "\"", "<P x=\"6\"/>"};
  std::string s = percent(Rng) < 10 ? "  <P" : "<P";
  const int pairs = percent(Rng) % 7;
  for (int k = 0; k < pairs; ++k) {
    s += percent(Rng) < 85 ? std::string(" ") : kSeparators[static_cast<std::size_t>(percent(Rng)) % 5];
    s += Names[name(Rng)];
    const int form = percent(Rng);
    if (form < 85)
      s += "=\"" + Values[value(Rng)] + "\"";
    else if (form < 90)
      s += "=" + Values[value(Rng)];  // unquoted
    else if (form < 95)
      s += "=\"" + Values[value(Rng)];  // unterminated
    else
      s += "==\"" + Values[value(Rng)] + "\"";
  }
  const int tail = percent(Rng);
  s += tail < 60 ? std::string("/>") : tail < 75 ? std::string(">") : kTails[static_cast<std::size_t>(tail) % 8];
  return s;
}

const std::vector<std::string> kNames = {"x",  "y",    "z",  "b",     "xx",      "ax",     "X",     "x y",
                                         "a",  "b\"",  "=x", "layer", "handle",  "ltScale", "xdata", "hatchPattern",
                                         "",   "x\t",  "<x", "name",  "ltScalf", "hatchPatternName"};
const std::vector<std::string> kValues = {"1",     "-2.5",    ".5",   "1.",  "+1",   "-0",       "1e400", "nan",
                                          "inf",   "0x10",    " 3 ",  "",    "4=",   " x=",      "=",     "&amp;1",
                                          "&#x9;7", "1&#xA;", "1,5",  "a b", " y=\"", "1e-400", "x=\"9", "\t8\n"};

TEST(VLMLStreamFastPaths, NumbersReadAsTheInvariantParserReadsTheTrimmedText) {
  const char* const cases[] = {
      "",       " ",     "0",      "-0",       "+0",     ".5",      "-.5",     "+.5",       "1.",
      "-1.",    "+1",    "007",    "1e5",      "1E+5",   "1e-5",    "1.e5",    ".5e-1",     "1e400",
      "-1e400", "1e-400", "4.9e-324", "2.2250738585072011e-308", "1.7976931348623157e308",
      "1.7976931348623159e308", "123456789012345678901234567890", "nan", "NaN", "-nan", "inf", "-inf",
      "+inf",   "infinity", "0x10",  "0x1p3",    "-0x1",   " 1.5",    "1.5 ",    "\t2\n",     " -0 ",
      "1,5",    "1e",    "1e+",    "e5",       ".e5",    ".",       "-",       "+",         "--1",
      "+-1",    "-+1",   "1.2.3",  "1_000",    "1d",     "1f",      "1 2",     "- 1",       "\x01" "5",
      "5\x7f",  "\xc2\xa0" "1"};
  for (const char* c : cases) {
    SCOPED_TRACE(c);
    double fast = -7.0, full = -7.0;
    const bool fastOk = ParseStreamFloat(c, fast);
    const bool fullOk = velmo::TryStrToFloat(velmo::TrimView(c), full);
    EXPECT_EQ(fastOk, fullOk);
    EXPECT_TRUE(SameBits(fast, full));
  }
  // A few worked out from the number rule itself: a sign kept on zero,
  // forms with a lone point, blanks around, no special values or hex, and
  // no value beyond the double range (one below it rounds to zero).
  double v = 1.0;
  EXPECT_TRUE(ParseStreamFloat("-0", v));
  EXPECT_TRUE(std::signbit(v));
  EXPECT_TRUE(ParseStreamFloat("+.5", v));
  EXPECT_EQ(v, 0.5);
  EXPECT_TRUE(ParseStreamFloat("1.", v));
  EXPECT_EQ(v, 1.0);
  EXPECT_TRUE(ParseStreamFloat(" \t-2.5e1\n", v));
  EXPECT_EQ(v, -25.0);
  EXPECT_TRUE(ParseStreamFloat("1e-400", v));
  EXPECT_EQ(v, 0.0);
  for (const char* bad : {"1e400", "nan", "inf", "0x10", "1,5", "", "."}) EXPECT_FALSE(ParseStreamFloat(bad, v)) << bad;

  std::mt19937 rng(20240611);
  const std::vector<std::string> tokens = {"0", "1", "9", "5", "00", "12345678901234567", ".", "-", "+", "e", "E",
                                           " ", "\t", "x", "n", "a", "i", "f", "e308", "e-320", "e400", "\n"};
  for (int i = 0; i < 200000; ++i) {
    const std::string text = RandomText(rng, tokens, 6);
    double fast = -7.0, full = -7.0;
    const bool fastOk = ParseStreamFloat(text, fast);
    const bool fullOk = velmo::TryStrToFloat(velmo::TrimView(text), full);
    ASSERT_EQ(fastOk, fullOk) << '"' << text << '"';
    ASSERT_TRUE(SameBits(fast, full)) << '"' << text << '"';
  }
}

// PointOfLine with its bulge against the four raw getters.
void ExpectPointAsRawGetters(const std::string& Line) {
  double bulge = -7.0;
  const TPoint3D p = velmo::PointOfLine(Line, &bulge);
  const TPoint3D q = velmo::PointOfLine(Line);
  ASSERT_TRUE(SameBits(p.X, GetRawFloat(Line, "x", 0.0))) << Line;
  ASSERT_TRUE(SameBits(p.Y, GetRawFloat(Line, "y", 0.0))) << Line;
  ASSERT_TRUE(SameBits(p.Z, GetRawFloat(Line, "z", 0.0))) << Line;
  ASSERT_TRUE(SameBits(bulge, GetRawFloat(Line, "b", 0.0))) << Line;
  ASSERT_TRUE(SameBits(q.X, p.X) && SameBits(q.Y, p.Y) && SameBits(q.Z, p.Z)) << Line;
}

TEST(VLMLStreamFastPaths, VertexLinesReadAsTheRawGettersReadThem) {
  const char* const cases[] = {
      "<P x=\"1\" y=\"2\" z=\"3\" b=\"0.5\"/>",
      "<P x=\"1\" y=\"2\"/>",
      "<P y=\"2\" x=\"1\" x=\"9\"/>",              // the first of equal names
      "<P xx=\"5\" ax=\"6\" x=\"1\"/>",            // names holding x
      "<P x=\" y=\" y=\"4\"/>",                    // a value ending in "=" before a quote
      "<P a=\" x=\" x=\"2\"/>",
      "<P a=\"x=\" x=\"1\"/>",
      "<P a=\" x=5\" x=\"1\"/>",
      "<P\tx=\"1\" y=\"2\"/>",                     // tab and line feed as separators
      "<P x=\"1\"\ty=\"2\"/>",
      "<P x=\"1\"\ny=\"2\"/>",
      "<P  x=\"1\"/>",
      "<P x=\"1\" y=\"2\" />",
      "<P x=\"1\" y=\"2",                          // unterminated quote
      "<P x=\"1",
      "<P x='1' y=\"2\"/>",
      "<P x=1 y=\"2\"/>",
      "<P x=\"&#x9;1.5\" y=\"1&amp;\" z=\" 2 \"/>",
      "<P x=\".5\" y=\"1.\" z=\"+1\" b=\"-0\"/>",
      "<P x=\"1e400\" y=\"nan\" z=\"inf\" b=\"0x10\"/>",
      "<P x=\"1e-400\" y=\"-inf\" z=\"1,5\" b=\"\"/>",
      "<P x=\"1\"/>trailing",
      "<P x=\"1\"></P>",
      "<P x=\"1\" y=\"2\">",
      "  <P x=\"1\"/>",
      "<P x=\"1\"/><P x=\"2\" y=\"3\"/>",
      "<P b=\"1\" x=\"2\" y=\"3\" z=\"4\"/>",
      "<P x=\"1\" =\"2\" y=\"3\"/>",
      "<P x=\"1\" y\"=\"2\"/>",
      "<Px=\"1\" y=\"2\"/>",
      "<P x==\"1\" y=\"2\"/>",
      "<P x=\"1\"\" y=\"2\"/>",
      "x=\"1\" y=\"2\"",
      " x=\"1\"",
      "",
      "<P",
      "<P x=\"1\" y=\"2\" z=\"3\" b=\"0.5\" x=\"7\"/>",
      "<Start x=\"-1.25\" y=\"2\" z=\"3\"/>",
      "<P x=\"1\" X=\"2\" Y=\"3\" y=\"4\"/>",
  };
  for (const char* c : cases) ExpectPointAsRawGetters(c);
  // The regular line read by hand.
  double bulge = 0;
  EXPECT_EQ(velmo::PointOfLine("<P x=\"1\" y=\"-2.5\" z=\"3\" b=\"0.25\"/>", &bulge), (TPoint3D{1, -2.5, 3}));
  EXPECT_EQ(bulge, 0.25);
  // The key " x=\"" first stands at the end of a's value (its closing quote),
  // so x is the text from there to the next quote, " x=", no number.
  EXPECT_EQ(velmo::PointOfLine("<P a=\" x=\" x=\"2\"/>"), (TPoint3D{0, 0, 0}));

  std::mt19937 rng(7321);
  for (int i = 0; i < 100000; ++i) ExpectPointAsRawGetters(RandomTagLine(rng, kNames, kValues));
  const std::vector<std::string> tokens = {"<P", " ", "\t", "x", "y", "z", "b", "=", "\"", "1.5", "-0", ".5",
                                           "&amp;", ">", "/>", "a", "1e400", "=\""};
  for (int i = 0; i < 100000; ++i) ExpectPointAsRawGetters(RandomText(rng, tokens, 14));
}

// What a start tag reads: the first pair of the name in the parsed record,
// else whatever the raw getter finds in the line.
std::string RecordThenLine(const std::string& Line, const std::string& Name, const std::string& Default) {
  TAttrCache cache;
  ParseAttrCache(Line, cache);
  for (int i = 0; i < cache.Count; ++i)
    if (cache.Pairs[static_cast<std::size_t>(i)].Name == Name)
      return ResolveXmlRefs(cache.Pairs[static_cast<std::size_t>(i)].Value);
  return GetRawAttr(Line, Name, Default);
}

void ExpectStartTagAsRecordThenLine(const std::string& Line, const std::vector<std::string>& Names) {
  const std::string absent = "\x01" "absent";
  TStartTag own(Line);
  TAttrCache cache;
  ParseAttrCache(Line, cache);
  TStartTag shared(Line, cache);
  for (const std::string& name : Names) {
    const std::string expected = RecordThenLine(Line, name, absent);
    ASSERT_EQ(own.Attr(name, absent), expected) << Line << " / " << name;
    ASSERT_EQ(shared.Attr(name, absent), expected) << Line << " / " << name;
    double value = -7.0;
    const double expectedFloat = expected != absent && ParseStreamFloat(expected, value) ? value : -7.0;
    ASSERT_TRUE(SameBits(own.Float(name, -7.0), expectedFloat)) << Line << " / " << name;
  }
}

TEST(VLMLStreamFastPaths, StartTagsReadTheRecordThenTheLine) {
  // A name of 263 bytes beginning "ltScale": 263 and 7 agree in their low
  // eight bits, so a key keeping only those would take it for "ltScale".
  const std::string longName = "ltScale" + std::string(256, 'x');
  const std::string cases[] = {
      "<Entity type=\"Line\" handle=\"1A\" layer=\"0\" ltScale=\"2\"/>",
      "<Entity " + longName + "=\"9\" ltScale=\"2\"/>",
      "<Entity ltScalf=\"9\" ltScale=\"2\" ltScale=\"3\"/>",
      "<Entity hatchPatternName=\"A\" hatchPattern=\"B\"/>",
      "<Entity hatchPattern=\"B\" hatchPatternName=\"A\"/>",
      "<Entity\thandle=\"1\" layer=\"L\"/>",                 // found by the record only
      "<Entity a=5 handle=\"1\" layer=\"L\"/>",             // the line past an unquoted value
      "<Entity a=\"1\" b=\"unterminated handle=\"2\"",      // a pair the record lost
      "<Entity a=\" handle=\" handle=\"3\"/>",
      "<Entity a=\"&quot;x&amp;\" x=\"&#xA;\"/>",
      "<Entity x=\"1\"/> y=\"2\"",                          // after the end of the tag
      "<Entity x=\"1\" y=\"2\">",
      "<Entity  x=\"1\"/>",
      "<Entity x==\"1\" y=\"2\"/>",
      "<Entity =\"1\" x=\"2\"/>",
      "<Entity/>",
      "",
  };
  const std::vector<std::string> names = {"x",   "y",       "a",       "b",       "handle",       "layer",
                                          "ltScale", "ltScalf", longName,  "hatchPattern", "hatchPatternName",
                                          "",    "x y",     "x=",      "type",    "abcdefg",      "abcdefgh"};
  for (const std::string& c : cases) ExpectStartTagAsRecordThenLine(c, names);

  // 130 pairs: those past the record's 128 come from the line.
  std::string many = "<Entity";
  for (int i = 0; i < 130; ++i) many += " a" + velmo::IntToStr(i % 129) + "=\"" + velmo::IntToStr(i) + "\"";
  many += "/>";
  ExpectStartTagAsRecordThenLine(many, {"a0", "a127", "a128", "a129", "a1"});
  EXPECT_EQ(TStartTag(many).Int("a128", -1), 128);
  EXPECT_EQ(TStartTag(many).Int("a0", -1), 0);

  std::mt19937 rng(99);
  for (int i = 0; i < 60000; ++i) ExpectStartTagAsRecordThenLine(RandomTagLine(rng, kNames, kValues), kNames);
}

// The fields the common attributes set, as one text.
std::string CommonFields(const TDrawObject& E) {
  const auto f = [](double v) { return velmo::FloatToStrGeneral(v, 17); };
  std::string s = E.Handle + "|" + E.Extra().OwnerHandle + "|" + E.Extra().Description + "|" +
                  velmo::IntToStr(E.Extra().Tag) + "|" + E.Extra().Provider + "|" + E.Extra().ProviderArgs + "|" +
                  velmo::IntToStr(E.Color) + "|" + velmo::IntToStr(E.Lineweight) + "|" + velmo::IntToStr(E.LineType) +
                  "|" + E.Extra().CustomLinetype + "|" + f(E.LinetypeScale) + "|" + f(E.Extra().Thickness) + "|" +
                  (E.Extra().FillVisible ? "1" : "0") + "|" + E.Extra().FillPatternName + "|" + f(E.Extra().FillAngle) +
                  "|" + f(E.Extra().FillScale) + "|" + velmo::IntToStr(E.Extra().FillColor) + "|" +
                  velmo::IntToStr(E.Extra().FillBgColor) + "|" + velmo::IntToStr(E.Extra().FillAlpha) + "|" +
                  (E.Extra().FillTranspByLayer ? "1" : "0") + "|" + (E.Layer ? E.Layer->Name : std::string("-"));
  for (const std::string& x : E.Extra().XData) s += "|" + x;
  return s;
}

std::string ReadCommon(const std::string& Attrs, TCADCanvas& Canvas, const velmo::TVLMLContext& Ctx) {
  const std::string line = "<Entity type=\"Point\" " + Attrs + "/>";
  const std::vector<std::string_view> lines = {line, "<Position x=\"0\" y=\"0\" z=\"0\"/>", "</Entity>"};
  TAttrCache cache;
  ParseAttrCache(line, cache);
  std::unique_ptr<TDrawObject> e = velmo::StreamReadEntity("Point", lines, &Canvas);
  if (!e) return "none";
  ReadStreamEntityAttrs(cache, *e, Canvas, Ctx, nullptr);
  return CommonFields(*e);
}

TEST_F(NativeCodecTest, CommonAttributesTakeTheFirstPairOfTheirExactName) {
  Canvas.GetOrCreateLayer("Walls");
  const std::string clean =
      "handle=\"2B\" ownerHandle=\"1F\" xdata=\"1001|APP\" description=\"d&amp;e\" tag=\"42\" provider=\"p\" "
      "providerArgs=\"q\" color=\"00ff00\" lineWidth=\"50\" lineType=\"Dashed\" customLt=\"FENCE\" "
      "ltScale=\"2.5\" thickness=\"1.25\" hatchVisible=\"true\" hatchPatternName=\"ANSI31\" hatchAngle=\"45\" "
      "hatchScale=\"3\" hatchColor=\"0000ff\" hatchBgColor=\"ff0000\" hatchTransparency=\"128\" "
      "hatchTranspByLayer=\"false\" layer=\"Walls\"";
  // Before the real pairs: names of the same length and first seven bytes
  // ("thicknesX"), names holding others ("xhandle", "hatchPatternNameX"),
  // a 263-byte name beginning "ltScale"; after them every name again.
  const std::string decoys =
      "thicknesX=\"9\" ltScalX=\"9\" hatchTransparencX=\"9\" hatchTranspByLayeX=\"true\" descriptioX=\"no\" "
      "xhandle=\"FF\" handlex=\"FF\" hatchPatternNameX=\"DOTS\" layeR=\"0\" hatchAnglX=\"9\" lineTypX=\"Dotted\" "
      "ltScale" + std::string(256, 'x') + "=\"9\" colour=\"ff0000\" hatchscale=\"9\"";
  const std::string duplicates =
      "handle=\"FF\" thickness=\"9\" ltScale=\"9\" layer=\"0\" hatchPatternName=\"DOTS\" description=\"no\" "
      "hatchTransparency=\"9\" hatchTranspByLayer=\"true\" tag=\"9\"";
  const std::string expected = ReadCommon(clean, Canvas, Ctx);
  EXPECT_EQ(ReadCommon(decoys + " " + clean + " " + duplicates, Canvas, Ctx), expected);
  EXPECT_EQ(ReadCommon(clean + " " + decoys + " " + duplicates, Canvas, Ctx), expected);
  // Read by hand from the clean line: the first values themselves.
  const auto e = ReadCommon(decoys + " " + clean, Canvas, Ctx);
  EXPECT_EQ(e.rfind("2B|1F|d&e|42|p|q|", 0), 0u) << e;
  EXPECT_NE(e.find("|2.5|1.25|1|ANSI31|45|3|"), std::string::npos) << e;
  EXPECT_NE(e.find("|128|0|Walls|1001|APP"), std::string::npos) << e;
}

// The vertex list by its rule, with the raw getters: the "<P " lines after
// the first line holding "<Points", up to the first line holding
// "</Points>" (a line holding "<Points" is never a vertex or an end).
std::vector<TPoint3D> ListByRule(const std::vector<std::string_view>& Lines, std::vector<double>& Bulges) {
  std::vector<TPoint3D> points;
  bool inside = false;
  for (const std::string_view line : Lines) {
    if (line.find("<Points") != std::string_view::npos) {
      inside = true;
    } else if (line.find("</Points>") != std::string_view::npos) {
      break;
    } else if (inside && line.find("<P ") != std::string_view::npos) {
      points.push_back(TPoint3D{GetRawFloat(line, "x", 0), GetRawFloat(line, "y", 0), GetRawFloat(line, "z", 0)});
      Bulges.push_back(GetRawFloat(line, "b", 0));
    }
  }
  return points;
}

TEST_F(NativeCodecTest, VertexListsFollowTheirLineRule) {
  const std::vector<std::vector<std::string_view>> cases = {
      {"<Entity type=\"Polyline\">", "<Points>", "<P x=\"1\" y=\"2\" b=\"0.5\"/>", "<P x=\"3\"/>", "</Points>"},
      {"<Entity>", "</Points>", "<Points>", "<P x=\"1\"/>", "</Points>"},                 // an end before any list
      {"<Entity>", "<P x=\"9\"/>", "<Points><P x=\"8\"/>", "<P x=\"1\"/>", "</Points>"},  // a list line is no vertex
      {"<Entity>", "<Points>", "<P x=\"1\"/></Points>", "<P x=\"2\"/>"},                  // the end wins over a vertex
      {"<Entity>", "<Points>", "<P x=\"1\"/>", "<Points>", "<P x=\"2\"/>", "</Points>", "<P x=\"3\"/>"},
      {"<Entity>", "<Points>", "  <P\tx=\"1\"/>", "x <P y=\"2\"/>", "<Px=\"3\"/>", "<P x=\"4\" b=\"x\"/>"},
      {"<Entity>", "<Points count=\"2\"/>", "<P x=\"1\"/>", "</Points><Points>", "<P x=\"2\"/>"},
      {"<Entity>", "<P x=\"1\"/>"},
      {"<Entity>", "<Points>", "</Points>"},
  };
  for (const auto& lines : cases) {
    SCOPED_TRACE(std::string(lines.back()));
    std::vector<double> bulges;
    const std::vector<TPoint3D> expected = ListByRule(lines, bulges);
    TCADPolyline polyline(&Canvas);
    ReadPointsList(lines, polyline, true);
    ASSERT_EQ(polyline.PointCount(), static_cast<int>(expected.size()));
    for (std::size_t i = 0; i < expected.size(); ++i) {
      EXPECT_EQ(polyline.GetPoint(static_cast<int>(i)), expected[i]);
      EXPECT_EQ(polyline.GetBulge(static_cast<int>(i)), bulges[i]);
    }
    TCADHatch hatch(&Canvas);
    ReadPointsList(lines, hatch, false);
    EXPECT_EQ(hatch.Points, expected);
  }
}

TEST_F(NativeCodecTest, LayerLookupNeverAnswersWithAStaleLayer) {
  TLayer* upper = Canvas.GetOrCreateLayer("A");
  Canvas.GetLayers().Add(new TLayer("a"));
  TLayer* lower = Canvas.GetLayers()[Canvas.GetLayers().Count() - 1];
  TLayer* b = Canvas.GetOrCreateLayer("B");
  velmo::TVLMLLayerLookup lookup;
  lookup.Build(Canvas);
  // Runs of one name and changes between names, exact and folded.
  const std::pair<const char*, TLayer*> sequence[] = {{"A", upper}, {"A", upper}, {"a", lower}, {"A", upper},
                                                      {"b", b},     {"B", b},     {"b", b},     {"Missing", nullptr},
                                                      {"Missing", nullptr},       {"a", lower}};
  for (const auto& [name, layer] : sequence) EXPECT_EQ(lookup.Find(name, Canvas), layer) << name;

  // The lookup used again for another drawing answers from that drawing.
  TCADCanvas other;
  TLayer* otherUpper = other.GetOrCreateLayer("A");
  lookup.Build(other);
  EXPECT_EQ(lookup.Find("a", other), otherUpper);
  EXPECT_EQ(lookup.Find("A", other), otherUpper);
  lookup.Clear();
  EXPECT_EQ(lookup.Find("A", other), otherUpper);  // from the drawing's own lookup
  EXPECT_EQ(lookup.Find("B", other), nullptr);
}

}  // namespace
