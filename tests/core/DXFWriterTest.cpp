// The DXF writers: ASCII lines, binary widths, handles and the $HANDSEED
// patch, reactors, the paper-space hook, code pages, and round trips through
// the tokenizers.
#include <gtest/gtest.h>

#include <limits>

#include "DXFTestSupport.h"
#include "core/DXFStream.h"

using dxftest::LE;
using dxftest::Pair;
using dxftest::Pairs;
using dxftest::ReadAll;

namespace {

// A writer that collects pairs instead of writing them, overriding only
// WriteString, as the table-style code of the DWG writers does.
class CaptureWriter : public TDXFWriter {
 public:
  CaptureWriter() : TDXFWriter(nullptr) {}
  void WriteString(std::int32_t Code, std::string_view Value) override {
    Captured.push_back({Code, std::string(Value)});
  }
  void WriteSignature() override {}
  Pairs Captured;
};

std::string Bytes(std::initializer_list<int> values) {
  std::string s;
  for (int v : values) s += static_cast<char>(v);
  return s;
}

}  // namespace

// ---------------------------------------------------------------------------
// ASCII writer
// ---------------------------------------------------------------------------

TEST(DxfAsciiWriter, CodesRightAlignedInThreeColumnsAndLfLineEnds) {
  struct TCase { std::int32_t code; const char* value; const char* text; };
  const TCase cases[] = {
      {0, "SECTION", "  0\nSECTION\n"}, {10, "1.5", " 10\n1.5\n"},  {100, "AcDbLine", "100\nAcDbLine\n"},
      {1000, "x", "1000\nx\n"},         {-1, "y", " -1\ny\n"},       {1, "", "  1\n\n"},
  };
  for (const TCase& c : cases) {
    TMemoryStream s;
    TDXFAsciiWriter w(&s);
    w.WriteSignature();  // writes nothing in ASCII
    w.WriteString(c.code, c.value);
    EXPECT_EQ(s.AsString(), c.text) << c.code;
  }
}

TEST(DxfAsciiWriter, RealsIntegersAndEof) {
  TMemoryStream s;
  TDXFAsciiWriter w(&s);
  w.WriteReal(40, 2.5);
  w.WriteReal(41, 1.0);
  w.WriteReal(42, 0.1 + 0.2);  // 0.30000000000000004 at 15 digits
  w.WriteReal(43, 1e-6);
  w.WriteReal(44, -1234.5678);
  w.WriteInt(70, -5);
  w.WriteInt(90, 2147483647);
  w.WriteEOF();
  EXPECT_EQ(s.AsString(),
            " 40\n2.5\n 41\n1\n 42\n0.3\n 43\n1E-6\n 44\n-1234.5678\n 70\n-5\n 90\n2147483647\n"
            "  0\nEOF\n");
}

TEST(DxfWriter, HandlesAreUpperCaseHexWithoutLeadingZeros) {
  CaptureWriter w;
  EXPECT_EQ(w.HandleCounter, 0);
  std::vector<std::string> first;
  for (int i = 0; i < 16; ++i) first.push_back(w.NextHandle());
  EXPECT_EQ(first.front(), "1");
  EXPECT_EQ(first[9], "A");
  EXPECT_EQ(first[14], "F");
  EXPECT_EQ(first.back(), "10");
  w.SetHandSeed(38);
  EXPECT_EQ(w.NextHandle(), "27");  // 39
  w.SetHandSeed(0x1E);
  EXPECT_EQ(w.NextHandle(), "1F");
  EXPECT_EQ(w.HandleCounter, 0x1F);
}

TEST(DxfAsciiWriter, HandSeedPlaceholderAndPatch) {
  struct TCase { std::int64_t counter; const char* digits; };
  const TCase cases[] = {
      {0x2A, "0000002B"},
      {0, "00000001"},
      {0xFFFFFFFELL, "FFFFFFFF"},
      {0xFFFFFFFFLL, "00000000"},  // the seed needs nine digits: left as it is
  };
  for (const TCase& c : cases) {
    TMemoryStream s;
    TDXFAsciiWriter w(&s);
    w.WriteString(0, "SECTION");
    w.WriteHandSeedPlaceholder();
    EXPECT_EQ(w.HandSeedPos, 12 + 18);  // "  0\nSECTION\n" + "  9\n$HANDSEED\n  5\n"
    w.WriteEOF();
    w.HandleCounter = c.counter;
    const std::int64_t end = s.Position();
    w.PatchHandSeed();
    EXPECT_EQ(s.Position(), end) << c.counter;
    EXPECT_EQ(s.AsString(), std::string("  0\nSECTION\n  9\n$HANDSEED\n  5\n") + c.digits + "\n  0\nEOF\n")
        << c.counter;
  }
}

TEST(DxfWriter, PatchWithoutPlaceholderAndBinaryPlaceholderDoNothing) {
  TMemoryStream a;
  TDXFAsciiWriter ascii(&a);
  ascii.WriteEOF();
  ascii.HandleCounter = 5;
  ascii.PatchHandSeed();
  EXPECT_EQ(a.AsString(), "  0\nEOF\n");

  TMemoryStream b;
  TDXFBinaryWriter binary(&b);
  binary.WriteHandSeedPlaceholder();
  binary.PatchHandSeed();
  EXPECT_EQ(binary.HandSeedPos, 0);
  EXPECT_EQ(b.Size(), 0);
}

TEST(DxfWriter, ReactorsFollowTheOwnersHandle) {
  TMemoryStream s;
  TDXFAsciiWriter w(&s);
  w.AddReactor("1a", "2B");
  w.AddReactor("1A", "2C");  // owners compare case-insensitively
  w.WriteString(5, "1A");
  w.WriteString(5, "1B");  // no reactors: only the handle
  EXPECT_EQ(s.AsString(),
            "  5\n1A\n102\n{ACAD_REACTORS\n330\n2B\n330\n2C\n102\n}\n  5\n1B\n");

  // The binary writer runs the same hook.
  TMemoryStream b;
  TDXFBinaryWriter bw(&b);
  bw.WriteSignature();
  bw.AddReactor("10", "20");
  bw.AddReactor("10", "20");  // duplicates are kept
  bw.WriteString(5, "10");
  EXPECT_EQ(ReadAll(b.AsString()),
            (Pairs{{5, "10"}, {102, "{ACAD_REACTORS"}, {330, "20"}, {330, "20"}, {102, "}"}}));
}

TEST(DxfWriter, PaperSpaceMarksEntitySubclassOnly) {
  struct TCase { bool paper; std::int32_t code; const char* value; bool marked; };
  const TCase cases[] = {
      {true, 100, "AcDbEntity", true},   {true, 100, "acdbentity", false},
      {true, 100, "AcDbEntity2", false}, {true, 100, "AcDbLine", false},
      {true, 1, "AcDbEntity", false},    {false, 100, "AcDbEntity", false},
  };
  for (const TCase& c : cases) {
    TMemoryStream s;
    TDXFAsciiWriter w(&s);
    w.PaperSpace = c.paper;
    w.WriteString(c.code, c.value);
    const std::string pair = std::string(c.code == 100 ? "100\n" : "  1\n") + c.value + "\n";
    EXPECT_EQ(s.AsString(), c.marked ? pair + " 67\n1\n" : pair) << c.value << " " << c.paper;

    TMemoryStream b;
    TDXFBinaryWriter bw(&b);
    bw.PaperSpace = c.paper;
    bw.WriteSignature();
    bw.WriteString(c.code, c.value);
    Pairs expected = {{c.code, c.value}};
    if (c.marked) expected.push_back({67, "1"});
    EXPECT_EQ(ReadAll(b.AsString()), expected) << c.value << " " << c.paper;
  }
}

TEST(DxfWriter, CapturingWriterSeesEveryPairThroughWriteString) {
  CaptureWriter w;
  w.WriteReal(40, 0.1);
  w.WriteInt(70, 3);
  w.WriteEOF();
  w.AddReactor("A", "B");
  w.WriteReactors("a");
  w.WriteReactors("C");
  EXPECT_EQ(w.Captured, (Pairs{{40, "0.1"}, {70, "3"}, {0, "EOF"}, {102, "{ACAD_REACTORS"}, {330, "B"},
                               {102, "}"}}));
}

TEST(DxfWriter, DefaultsAfterConstruction) {
  CaptureWriter w;
  EXPECT_EQ(w.FormatLevel, 2);
  EXPECT_EQ(w.VersionIndex, 0);
  EXPECT_FALSE(w.IsR2000);
  EXPECT_FALSE(w.PaperSpace);
  EXPECT_TRUE(w.CodePage.empty());
  EXPECT_EQ(w.HandSeedPos, 0);
  EXPECT_EQ(w.FormatSettings.DecimalSeparator, '.');
  EXPECT_EQ(w.FormatSettings.ThousandSeparator, '\0');
  EXPECT_TRUE(w.TableStyleHandles.Empty() && w.TextStyleHandles.Empty() && w.LinetypeHandles.Empty() &&
              w.BlockHandles.Empty() && w.MLeaderStyleHandles.Empty() && w.TableBlocks.Empty());
  EXPECT_TRUE(w.ReservedHandles.empty() && w.Reactors.empty());
  TMemoryStream s;
  TDXFBinaryWriter b(&s);
  EXPECT_FALSE(b.OneByteGroupCodes);
}

// ---------------------------------------------------------------------------
// Binary writer
// ---------------------------------------------------------------------------

TEST(DxfBinaryWriter, ValuesTakeTheWidthOfTheirCode) {
  struct TCase { const char* name; void (*write)(TDXFBinaryWriter&); std::string bytes; };
  const TCase cases[] = {
      {"text 2.5 under 40", [](TDXFBinaryWriter& w) { w.WriteString(40, "2.5"); }, Bytes({40, 0}) + LE(2.5)},
      {"non-numeric text under 70", [](TDXFBinaryWriter& w) { w.WriteString(70, "abc"); }, Bytes({70, 0, 0, 0})},
      {"blanks around an integer", [](TDXFBinaryWriter& w) { w.WriteString(70, " 12 "); }, Bytes({70, 0, 12, 0})},
      {"non-numeric text under 40", [](TDXFBinaryWriter& w) { w.WriteString(40, "x"); }, Bytes({40, 0}) + LE(0.0)},
      {"int16", [](TDXFBinaryWriter& w) { w.WriteInt(70, -1); }, Bytes({70, 0, 0xFF, 0xFF})},
      {"int32", [](TDXFBinaryWriter& w) { w.WriteInt(90, 1); }, Bytes({90, 0, 1, 0, 0, 0})},
      {"int64", [](TDXFBinaryWriter& w) { w.WriteInt(160, -2); },
       Bytes({160, 0, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF})},
      {"boolean", [](TDXFBinaryWriter& w) { w.WriteInt(290, 1); }, Bytes({0x22, 1, 1})},
      {"1071 is int32", [](TDXFBinaryWriter& w) { w.WriteInt(1071, 1); }, Bytes({0x2F, 4, 1, 0, 0, 0})},
      {"450 is int32", [](TDXFBinaryWriter& w) { w.WriteInt(450, 1); }, Bytes({0xC2, 1, 1, 0, 0, 0})},
      {"460 is real", [](TDXFBinaryWriter& w) { w.WriteReal(460, 0.5); }, Bytes({0xCC, 1}) + LE(0.5)},
      {"int16 from text", [](TDXFBinaryWriter& w) { w.WriteString(62, "-2"); }, Bytes({62, 0, 0xFE, 0xFF})},
      {"text with its NUL", [](TDXFBinaryWriter& w) { w.WriteString(1000, "\xC3\xA9"); },
       Bytes({0xE8, 3, 0xC3, 0xA9, 0})},
      {"negative code", [](TDXFBinaryWriter& w) { w.WriteString(-1, "x"); }, Bytes({0xFF, 0xFF, 'x', 0})},
      // Numbers given to a code of another kind keep the code's width.
      {"integer to a real code", [](TDXFBinaryWriter& w) { w.WriteInt(40, 3); }, Bytes({40, 0}) + LE(3.0)},
      {"integer to a text code", [](TDXFBinaryWriter& w) { w.WriteInt(1, 42); }, Bytes({1, 0, '4', '2', 0})},
      {"real to an int16 code, tie to even", [](TDXFBinaryWriter& w) { w.WriteReal(70, 2.5); },
       Bytes({70, 0, 2, 0})},
      {"real 3.5 to an int16 code", [](TDXFBinaryWriter& w) { w.WriteReal(70, 3.5); }, Bytes({70, 0, 4, 0})},
      {"real -2.5 to an int16 code", [](TDXFBinaryWriter& w) { w.WriteReal(70, -2.5); },
       Bytes({70, 0, 0xFE, 0xFF})},
      {"real to a boolean code", [](TDXFBinaryWriter& w) { w.WriteReal(290, 1.0); }, Bytes({0x22, 1, 1})},
      {"real to a text code", [](TDXFBinaryWriter& w) { w.WriteReal(1, 0.25); },
       Bytes({1, 0, '0', '.', '2', '5', 0})},
      // Binary chunks: one length byte and the bytes.
      {"chunk", [](TDXFBinaryWriter& w) { w.WriteString(310, "00ABff"); }, Bytes({0x36, 1, 3, 0, 0xAB, 0xFF})},
      {"empty chunk", [](TDXFBinaryWriter& w) { w.WriteString(1004, ""); }, Bytes({0xEC, 3, 0})},
      {"odd hex digits", [](TDXFBinaryWriter& w) { w.WriteString(310, "ABC"); }, Bytes({0x36, 1, 0})},
      {"not hex", [](TDXFBinaryWriter& w) { w.WriteString(319, "zz"); }, Bytes({0x3F, 1, 0})},
  };
  for (const TCase& c : cases) {
    TMemoryStream s;
    TDXFBinaryWriter w(&s);
    c.write(w);
    EXPECT_EQ(s.AsString(), c.bytes) << c.name;
  }
}

TEST(DxfBinaryWriter, OneByteGroupCodes) {
  struct TCase { const char* name; void (*write)(TDXFBinaryWriter&); std::string bytes; };
  const TCase cases[] = {
      {"code 0", [](TDXFBinaryWriter& w) { w.WriteString(0, "SECTION"); }, std::string("\0SECTION\0", 9)},
      {"code 10", [](TDXFBinaryWriter& w) { w.WriteReal(10, 1.0); }, Bytes({10}) + LE(1.0)},
      {"code 254", [](TDXFBinaryWriter& w) { w.WriteString(254, "x"); }, Bytes({254, 'x', 0})},
      {"code 255 is escaped", [](TDXFBinaryWriter& w) { w.WriteString(255, "x"); },
       Bytes({255, 255, 0, 'x', 0})},
      {"code 1000", [](TDXFBinaryWriter& w) { w.WriteString(1000, "x"); }, Bytes({255, 0xE8, 3, 'x', 0})},
      {"code 1071", [](TDXFBinaryWriter& w) { w.WriteInt(1071, 1); }, Bytes({255, 0x2F, 4, 1, 0, 0, 0})},
      {"code 1004 chunk", [](TDXFBinaryWriter& w) { w.WriteString(1004, "AB"); }, Bytes({255, 0xEC, 3, 1, 0xAB})},
      {"code 70", [](TDXFBinaryWriter& w) { w.WriteInt(70, 1); }, Bytes({70, 1, 0})},
  };
  for (const TCase& c : cases) {
    TMemoryStream s;
    TDXFBinaryWriter w(&s);
    w.OneByteGroupCodes = true;
    c.write(w);
    EXPECT_EQ(s.AsString(), c.bytes) << c.name;
  }
}

TEST(DxfBinaryWriter, LongBinaryDataIsSplitIntoChunksOf127Bytes) {
  std::string hex;
  for (int i = 0; i < 300; ++i) {
    hex += "0123456789ABCDEF"[i % 16];
    hex += "FEDCBA9876543210"[i % 7];
  }
  TMemoryStream s;
  TDXFBinaryWriter w(&s);
  w.WriteSignature();
  w.WriteString(310, hex);
  // 300 bytes: 127 + 127 + 46.
  EXPECT_EQ(ReadAll(s.AsString()),
            (Pairs{{310, hex.substr(0, 254)}, {310, hex.substr(254, 254)}, {310, hex.substr(508)}}));
}

// ---------------------------------------------------------------------------
// Round trips
// ---------------------------------------------------------------------------

namespace {

void WriteEveryKind(TDXFWriter& w) {
  w.WriteSignature();
  w.WriteString(0, "SECTION");
  w.WriteString(5, "1F");
  w.WriteReal(10, 2.5);
  w.WriteReal(20, -1234.5678);
  w.WriteString(30, "1E-6");
  w.WriteReal(40, 1.5e20);
  w.WriteInt(70, -1);
  w.WriteString(62, "256");
  w.WriteInt(90, -100000);
  w.WriteString(160, "1099511627776");
  w.WriteInt(290, 255);
  w.WriteString(291, "1");
  w.WriteString(310, "00ABFF");
  w.WriteString(1004, "");
  w.WriteInt(450, 7);
  w.WriteReal(460, 0.5);
  w.WriteInt(420, 0x00FF8000);
  w.WriteString(999, "comment");
  w.WriteString(330, "2A");
  w.WriteString(1000, "x\xC3\xA9");
  w.WriteInt(1070, -32768);
  w.WriteInt(1071, std::numeric_limits<std::int32_t>::max());
  w.WriteReal(1010, 3.25);
  w.WriteReal(1041, 1e300);
  w.WriteEOF();
}

const Pairs kEveryKind = {
    {0, "SECTION"},   {5, "1F"},         {10, "2.5"},      {20, "-1234.5678"}, {30, "1E-6"},
    {40, "1.5E20"},   {70, "-1"},        {62, "256"},      {90, "-100000"},    {160, "1099511627776"},
    {290, "255"},     {291, "1"},        {310, "00ABFF"},  {1004, ""},         {450, "7"},
    {460, "0.5"},     {420, "16744448"}, {999, "comment"}, {330, "2A"},        {1000, "x\xC3\xA9"},
    {1070, "-32768"}, {1071, "2147483647"}, {1010, "3.25"}, {1041, "1E300"}, {0, "EOF"},
};

}  // namespace

TEST(DxfWriters, EveryValueKindRoundTrips) {
  for (const bool oneByte : {false, true}) {
    TMemoryStream s;
    TDXFBinaryWriter w(&s);
    w.OneByteGroupCodes = oneByte;
    WriteEveryKind(w);
    EXPECT_EQ(ReadAll(s.AsString()), kEveryKind) << "one-byte codes " << oneByte;
  }
  TMemoryStream s;
  TDXFAsciiWriter w(&s);
  WriteEveryKind(w);
  EXPECT_EQ(ReadAll(s.AsString()), kEveryKind);
}

TEST(DxfWriters, CodePageOut) {
  struct TCase { const char* codePage; const char* value; std::string written; };
  const TCase cases[] = {
      {"cp1252", "caf\xC3\xA9", "caf\xE9"},
      {"cp1252", "\xE4\xB8\xAD", "\\U+4E2D"},
      {"", "caf\xC3\xA9", "caf\xC3\xA9"},
      {"cp1252", "plain", "plain"},
  };
  for (const TCase& c : cases) {
    TMemoryStream a;
    TDXFAsciiWriter ascii(&a);
    ascii.CodePage = c.codePage;
    ascii.WriteString(1, c.value);
    EXPECT_EQ(a.AsString(), "  1\n" + c.written + "\n") << c.value;

    TMemoryStream b;
    TDXFBinaryWriter binary(&b);
    binary.CodePage = c.codePage;
    binary.WriteString(1, c.value);
    EXPECT_EQ(b.AsString(), Bytes({1, 0}) + c.written + std::string(1, '\0')) << c.value;
  }
}

TEST(DxfWriters, CodePageRoundTrip) {
  const std::string text = "Gr\xC3\xBC\xC3\x9F" "e \xE4\xB8\xAD\xE6\x96\x87 \xE2\x82\xAC";  // Grüße 中文 €
  for (const bool binary : {false, true}) {
    TMemoryStream s;
    std::unique_ptr<TDXFWriter> w;
    if (binary) w = std::make_unique<TDXFBinaryWriter>(&s);
    else w = std::make_unique<TDXFAsciiWriter>(&s);
    w->CodePage = "cp1252";
    w->WriteSignature();
    w->WriteString(1, text);
    w->WriteString(5, "\xC3\xA9");  // a handle is encoded but never decoded
    EXPECT_EQ(ReadAll(s.AsString(), "cp1252"), (Pairs{{1, text}, {5, "\xE9"}})) << binary;
  }
}
