// The DXF tokenizers: encoding choice, ASCII lines and buffer boundaries,
// group-code lines, binary value kinds in both group-code widths, code pages
// and Unicode escapes, truncated and garbage input.
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <random>

#include "DXFTestSupport.h"
#include "core/DXFStream.h"
#include "core/NumberText.h"

using dxftest::BinaryBuilder;
using dxftest::LE;
using dxftest::Pair;
using dxftest::Pairs;
using dxftest::ReadAll;

namespace {

std::string Repeat(char c, std::size_t n) { return std::string(n, c); }

}  // namespace

// ---------------------------------------------------------------------------
// Value kinds
// ---------------------------------------------------------------------------

TEST(DxfValueKind, BoundariesOfEveryRange) {
  struct TCase { std::int32_t code; TDxfValueKind kind; };
  const TCase cases[] = {
      {0, dvkText},      {4, dvkText},      {5, dvkHandle},    {6, dvkText},      {9, dvkText},
      {10, dvkReal},     {59, dvkReal},     {60, dvkInt16},    {79, dvkInt16},    {80, dvkOther},
      {89, dvkOther},    {90, dvkInt32},    {99, dvkInt32},    {100, dvkText},    {101, dvkOther},
      {102, dvkText},    {105, dvkText},    {110, dvkReal},    {149, dvkReal},    {150, dvkOther},
      {160, dvkInt64},   {169, dvkInt64},   {170, dvkInt16},   {179, dvkInt16},   {180, dvkOther},
      {210, dvkReal},    {239, dvkReal},    {240, dvkOther},   {270, dvkInt16},   {289, dvkInt16},
      {290, dvkBoolean}, {299, dvkBoolean}, {300, dvkText},    {309, dvkText},    {310, dvkBinary},
      {319, dvkBinary},  {320, dvkHandle},  {339, dvkHandle},  {340, dvkOther},   {369, dvkOther},
      {370, dvkInt16},   {389, dvkInt16},   {390, dvkHandle},  {399, dvkHandle},  {400, dvkInt16},
      {409, dvkInt16},   {410, dvkOther},   {420, dvkInt32},   {429, dvkInt32},   {430, dvkOther},
      {440, dvkInt32},   {449, dvkInt32},   {450, dvkInt32},   {459, dvkInt32},   {460, dvkReal},
      {469, dvkReal},    {470, dvkOther},   {999, dvkOther},   {1000, dvkText},   {1003, dvkText},
      {1004, dvkBinary}, {1005, dvkText},   {1009, dvkText},   {1010, dvkReal},   {1059, dvkReal},
      {1060, dvkInt16},  {1070, dvkInt16},  {1071, dvkInt32},  {1072, dvkOther},  {-1, dvkOther},
  };
  for (const TCase& c : cases) EXPECT_EQ(DxfValueKind(c.code), c.kind) << c.code;
}

// ---------------------------------------------------------------------------
// Choosing the encoding
// ---------------------------------------------------------------------------

TEST(CreateDxfTokenizer, SentinelChoosesBinaryAndAnythingElseAscii) {
  const std::string binary = BinaryBuilder().Text(0, "SECTION").Text(2, "HEADER").Bytes();
  {
    TMemoryStream s(binary);
    auto tok = CreateDxfTokenizer(s);
    EXPECT_NE(dynamic_cast<TDXFBinaryTokenizer*>(tok.get()), nullptr);
    EXPECT_EQ(tok->Position(), 22);  // right after the sentinel
  }
  EXPECT_EQ(ReadAll(binary), (Pairs{{0, "SECTION"}, {2, "HEADER"}}));

  // The last sentinel byte changed: ASCII from the first byte, whose line
  // "AutoCAD Binary DXF" is no group code, so nothing is read.
  std::string altered = binary;
  altered[21] = '\x01';
  {
    TMemoryStream s(altered);
    auto tok = CreateDxfTokenizer(s);
    EXPECT_NE(dynamic_cast<TDXFAsciiTokenizer*>(tok.get()), nullptr);
    EXPECT_EQ(tok->Position(), 0);
  }
  EXPECT_TRUE(ReadAll(altered).empty());

  // Shorter than the sentinel: ASCII.
  EXPECT_EQ(ReadAll("  0\nEOF\n"), (Pairs{{0, "EOF"}}));
  EXPECT_EQ(ReadAll(std::string(DxfBinarySentinel.substr(0, 21))), Pairs{});
  EXPECT_EQ(ReadAll(""), Pairs{});
}

// ---------------------------------------------------------------------------
// ASCII lines
// ---------------------------------------------------------------------------

TEST(DxfAsciiTokenizer, LineEndsGiveIdenticalPairs) {
  const Pairs expected = {{0, "SECTION"}, {2, "HEADER"}, {999, "  blanks kept  "}, {1, ""}, {0, "EOF"}};
  const char* ends[] = {"\n", "\r\n", "\r"};
  for (const char* end : ends) {
    std::string text;
    for (const Pair& p : expected) text += velmo::IntToStr(p.Code) + end + p.Value + end;
    EXPECT_EQ(ReadAll(text), expected) << "line end of " << std::strlen(end) << " bytes, first byte "
                                       << static_cast<int>(end[0]);
  }
}

// A padding comment puts byte Offset of Tail at the first byte of the second
// buffer fill (position 524288). Every layout must give the same pairs.
TEST(DxfAsciiTokenizer, LineEndsAndCodeLinesAcrossTheBufferBoundary) {
  struct TCase { const char* name; std::string tail; std::size_t offset; };
  const TCase cases[] = {
      // tail[0..1] ends the padding line, then " 10", "2.5", "  0", "EOF".
      {"CR | LF of a value line", "\r\n 10\r\n2.5\r\n  0\r\nEOF\r\n", 1},
      {"boundary before the code line", "\r\n 10\r\n2.5\r\n  0\r\nEOF\r\n", 2},
      {"blank | digits", "\r\n 10\r\n2.5\r\n  0\r\nEOF\r\n", 3},
      {"digit | digit", "\r\n 10\r\n2.5\r\n  0\r\nEOF\r\n", 4},
      {"digits | CR", "\r\n 10\r\n2.5\r\n  0\r\nEOF\r\n", 5},
      {"CR | LF of a code line", "\r\n 10\r\n2.5\r\n  0\r\nEOF\r\n", 6},
      {"inside a value", "\r\n 10\r\n2.5\r\n  0\r\nEOF\r\n", 9},
      {"lone CR | code line", "\r 10\r2.5\r  0\rEOF\r", 1},
      {"lone CR of a code line | value", "\r 10\r2.5\r  0\rEOF\r", 5},
      {"code with trailing blanks | CR", "\r\n 10  \r\n2.5\r\n  0\r\nEOF\r\n", 6},
      {"LF | code line", "\n 10\n2.5\n  0\nEOF\n", 1},
      {"digit | LF", "\n 10\n2.5\n  0\nEOF\n", 4},
  };
  for (const TCase& c : cases) {
    const std::size_t padLength = static_cast<std::size_t>(DxfReadBufferSize) - 4 - c.offset;
    const std::string pad = Repeat('x', padLength);
    const std::string text = "999\n" + pad + c.tail;
    ASSERT_EQ(text.substr(static_cast<std::size_t>(DxfReadBufferSize), 1), c.tail.substr(c.offset, 1))
        << c.name;
    // Compared piecewise so that a failure does not print the padding.
    const Pairs got = ReadAll(text);
    ASSERT_EQ(got.size(), 3u) << c.name;
    EXPECT_EQ(got[0].Code, 999) << c.name;
    EXPECT_TRUE(got[0].Value == pad) << c.name << ": padding of " << got[0].Value.size() << " bytes";
    EXPECT_EQ(got[1], (Pair{10, "2.5"})) << c.name;
    EXPECT_EQ(got[2], (Pair{0, "EOF"})) << c.name;
  }
}

TEST(DxfAsciiTokenizer, CodeLines) {
  struct TCase { const char* name; std::string text; Pairs expected; };
  const TCase cases[] = {
      {"blanks and tabs around a negative code", " \t-5 \t\nX\n", {{-5, "X"}}},
      {"leading plus sign", "+7\nX\n", {{7, "X"}}},
      {"blanks around a plus sign", "  +7  \nX\n", {{7, "X"}}},
      {"letters end the reading", "  0\nA\nABC\nX\n  0\nB\n", {{0, "A"}}},
      {"a lone minus ends the reading", "-\nX\n", {}},
      {"beyond 32 bits ends the reading", "99999999999\nX\n", {}},
      {"largest 32-bit code", "2147483647\nX\n", {{2147483647, "X"}}},
      {"smallest 32-bit code", "-2147483648\nX\n", {{-2147483648LL, "X"}}},
      {"blank code line ends the reading", "\nX\n", {}},
      {"value blanks are kept", "  1\n  two words  \n", {{1, "  two words  "}}},
      {"code line at the end without line end", "  0\nA\n  0", {{0, "A"}}},
      {"code line at the end with LF", "  0\nA\n  0\n", {{0, "A"}}},
      {"code line at the end with CR LF", "  0\r\nA\r\n  0\r\n", {{0, "A"}}},
      {"value without a line end", "  0\nEOF", {{0, "EOF"}}},
      {"empty value line", "  1\n\n  0\nEOF\n", {{1, ""}, {0, "EOF"}}},
  };
  for (const TCase& c : cases) EXPECT_EQ(ReadAll(c.text), c.expected) << c.name;
}

TEST(DxfAsciiTokenizer, PositionCountsConsumedBytes) {
  TMemoryStream s(std::string("  0\nAB\r\n 10\n1.5\n"));
  auto tok = CreateDxfTokenizer(s);
  std::int32_t code = 0;
  std::string value;
  EXPECT_EQ(tok->Position(), 0);
  ASSERT_TRUE(tok->Next(code, value));
  EXPECT_EQ(tok->Position(), 8);  // "  0\n" + "AB\r\n"
  ASSERT_TRUE(tok->Next(code, value));
  EXPECT_EQ(tok->Position(), 16);
  EXPECT_TRUE(tok->AtEnd());
  EXPECT_FALSE(tok->Next(code, value));
  EXPECT_EQ(value, "");
}

// ---------------------------------------------------------------------------
// Binary values
// ---------------------------------------------------------------------------

namespace {

// One pair of every value kind, built by hand, with the text the tokenizer
// must return for it.
BinaryBuilder EveryKind(bool oneByte) {
  BinaryBuilder b(oneByte);
  b.Text(0, "SECTION")
      .Text(5, "1F")
      .Real(10, 2.5)
      .Real(20, -1234.5678)
      .Real(30, 1e-6)
      .Real(40, 1.5e20)
      .I16(70, -1)
      .I16(62, 256)
      .I32(90, -100000)
      .I64(160, 1099511627776LL)  // 2^40
      .Byte(290, 0xFF)
      .Byte(291, 1)
      .Chunk(310, std::string("\x00\xAB\xFF", 3))
      .Chunk(1004, "")
      .I32(450, 7)
      .Real(460, 0.5)
      .I32(420, 0x00FF8000)
      .Text(999, "comment")
      .Text(330, "2A")
      .Text(1000, "xdata")
      .I16(1070, -32768)
      .I32(1071, 2147483647)
      .Real(1010, 3.25)
      .Text(0, "EOF");
  return b;
}

const Pairs kEveryKindPairs = {
    {0, "SECTION"},   {5, "1F"},         {10, "2.5"},   {20, "-1234.5678"},   {30, "1E-6"},
    {40, "1.5E20"},   {70, "-1"},        {62, "256"},   {90, "-100000"},      {160, "1099511627776"},
    {290, "255"},     {291, "1"},        {310, "00ABFF"}, {1004, ""},         {450, "7"},
    {460, "0.5"},     {420, "16744448"}, {999, "comment"}, {330, "2A"},       {1000, "xdata"},
    {1070, "-32768"}, {1071, "2147483647"}, {1010, "3.25"}, {0, "EOF"},
};

}  // namespace

TEST(DxfBinaryTokenizer, EveryValueKindWithTwoByteCodes) {
  const std::string bytes = EveryKind(false).Bytes();
  TMemoryStream s(bytes);
  auto tok = CreateDxfTokenizer(s);
  auto* binary = dynamic_cast<TDXFBinaryTokenizer*>(tok.get());
  ASSERT_NE(binary, nullptr);
  EXPECT_FALSE(binary->OneByteGroupCodes);
  EXPECT_EQ(ReadAll(bytes), kEveryKindPairs);
}

// Files of R12 and earlier: one-byte codes, 255 escaping the codes above 254.
TEST(DxfBinaryTokenizer, EveryValueKindWithOneByteCodes) {
  const std::string bytes = EveryKind(true).Bytes();
  // 00 "SECTION": the first code byte and then the text.
  ASSERT_EQ(bytes.substr(22, 3), std::string("\0SE", 3));
  TMemoryStream s(bytes);
  auto tok = CreateDxfTokenizer(s);
  auto* binary = dynamic_cast<TDXFBinaryTokenizer*>(tok.get());
  ASSERT_NE(binary, nullptr);
  EXPECT_TRUE(binary->OneByteGroupCodes);
  EXPECT_EQ(ReadAll(bytes), kEveryKindPairs);
}

TEST(DxfBinaryTokenizer, GroupCodeWidthDetection) {
  struct TCase { const char* name; std::string afterSentinel; bool oneByte; };
  const TCase cases[] = {
      {"two-byte 0 SECTION", std::string("\0\0SECTION\0", 10), false},
      {"one-byte 0 SECTION", std::string("\0SECTION\0", 9), true},
      {"two-byte 999 first", std::string("\xE7\x03x\0", 4), false},
      {"one byte only", std::string("\0", 1), false},
      {"nothing", std::string(), false},
  };
  for (const TCase& c : cases) {
    TMemoryStream s(std::string(DxfBinarySentinel) + c.afterSentinel);
    auto tok = CreateDxfTokenizer(s);
    auto* binary = dynamic_cast<TDXFBinaryTokenizer*>(tok.get());
    ASSERT_NE(binary, nullptr) << c.name;
    EXPECT_EQ(binary->OneByteGroupCodes, c.oneByte) << c.name;
    EXPECT_EQ(tok->Position(), 22) << c.name;
  }
}

TEST(DxfBinaryTokenizer, SignedAndUnsignedWidths) {
  // int16 FF FF is -1; a boolean FF is 255; int32 FF FF FF FF is -1; int64
  // with the top bit set is negative.
  const std::string bytes = BinaryBuilder()
                                .I16(70, static_cast<std::int16_t>(0xFFFF))
                                .Byte(290, 0xFF)
                                .I32(90, -1)
                                .I64(160, std::numeric_limits<std::int64_t>::min())
                                .Bytes();
  EXPECT_EQ(ReadAll(bytes), (Pairs{{70, "-1"}, {290, "255"}, {90, "-1"}, {160, "-9223372036854775808"}}));
}

// Every prefix of a valid file ends the reading cleanly: the pairs read are
// those of the whole file, except that a text cut by the end of the data
// comes back as far as it goes.
void ExpectPrefixesReadCleanly(const std::string& bytes, std::size_t first, const char* name) {
  const Pairs full = ReadAll(bytes);
  ASSERT_FALSE(full.empty()) << name;
  for (std::size_t n = first; n < bytes.size(); ++n) {
    const Pairs got = ReadAll(bytes.substr(0, n));
    ASSERT_LE(got.size(), full.size()) << name << " prefix " << n;
    for (std::size_t i = 0; i + 1 < got.size(); ++i) ASSERT_EQ(got[i], full[i]) << name << " prefix " << n;
    if (!got.empty()) {
      const Pair& last = got.back();
      const Pair& whole = full[got.size() - 1];
      ASSERT_EQ(last.Code, whole.Code) << name << " prefix " << n;
      ASSERT_EQ(whole.Value.compare(0, last.Value.size(), last.Value), 0) << name << " prefix " << n;
    }
  }
}

TEST(DxfTokenizers, TruncatedFilesEndCleanly) {
  ExpectPrefixesReadCleanly(EveryKind(false).Bytes(), 22, "binary");
  ExpectPrefixesReadCleanly(EveryKind(true).Bytes(), 22, "binary R12");
  ExpectPrefixesReadCleanly("  0\r\nSECTION\r\n  2\r\nHEADER\r\n  9\r\n$ACADVER\r\n  1\r\nAC1032\r\n"
                            " 10\r\n1.5\r\n  0\r\nEOF\r\n",
                            0, "ascii");
}

TEST(DxfBinaryTokenizer, CutFixedWidthValuesAndChunksFail) {
  struct TCase { const char* name; std::string afterCode; std::int32_t code; };
  const TCase cases[] = {
      {"real of 7 bytes", std::string(7, '\0'), 10},
      {"int16 of 1 byte", std::string(1, '\0'), 70},
      {"int32 of 3 bytes", std::string(3, '\0'), 90},
      {"int64 of 7 bytes", std::string(7, '\0'), 160},
      {"boolean of no byte", std::string(), 290},
      {"chunk of 255 bytes with 10", std::string("\xFF") + std::string(10, 'a'), 310},
      {"chunk without its length", std::string(), 1004},
  };
  for (const TCase& c : cases) {
    const std::string bytes =
        BinaryBuilder().Text(0, "SECTION").Code(c.code).Bytes() + c.afterCode;
    EXPECT_EQ(ReadAll(bytes), (Pairs{{0, "SECTION"}})) << c.name;
  }
  // A code cut in half.
  EXPECT_EQ(ReadAll(BinaryBuilder().Text(0, "A").Bytes() + "\x0A"), (Pairs{{0, "A"}}));
  // A text without its NUL at the end of the data is returned as it stands.
  EXPECT_EQ(ReadAll(BinaryBuilder().Code(1).Bytes() + "abc"), (Pairs{{1, "abc"}}));
}

// Random bytes after the sentinel (and as ASCII): the reading always ends,
// every pair moves the position on, and no pair is larger than the input.
TEST(DxfTokenizers, GarbageNeverHangs) {
  std::mt19937 rng(12345);
  for (int round = 0; round < 300; ++round) {
    std::string bytes(static_cast<std::size_t>(rng() % 2000), '\0');
    for (char& c : bytes) c = static_cast<char>(rng() & 0xFF);
    if (round % 4 == 0) {
      // ASCII-looking garbage: digits, line ends and letters.
      static const char kChars[] = "0123456789 -+\r\n\tAZ";
      for (char& c : bytes) c = kChars[static_cast<unsigned char>(c) % (sizeof kChars - 1)];
    } else {
      bytes = std::string(DxfBinarySentinel) + (round % 2 ? std::string("\0", 1) : std::string()) + bytes;
    }
    TMemoryStream s(bytes);
    auto tok = CreateDxfTokenizer(s);
    tok->CodePage = round % 3 == 0 ? "cp1252" : "";
    std::int32_t code = 0;
    std::string value;
    std::int64_t last = tok->Position();
    std::size_t count = 0;
    while (tok->Next(code, value)) {
      const std::int64_t pos = tok->Position();
      ASSERT_GT(pos, last) << "round " << round;
      ASSERT_LE(value.size(), 3 * bytes.size()) << "round " << round;
      last = pos;
      ASSERT_LE(++count, bytes.size()) << "round " << round;
    }
    EXPECT_TRUE(value.empty()) << "round " << round;
  }
}

// ---------------------------------------------------------------------------
// Code pages and Unicode escapes
// ---------------------------------------------------------------------------

TEST(SetDxfCodePage, MapsHeaderValues) {
  struct TCase { const char* value; const char* codePage; };
  const TCase cases[] = {
      {" windows-1250 ", "cp1250"}, {"CP437", "cp437"},      {"ISO-8859-2", "iso-8859-2"},
      {"DOS850", ""},               {"ANSI_1252", "cp1252"}, {"ansi_936", "cp936"},
      {"utf-8", ""},                {"UTF8", ""},            {"65001", ""},
      {"", ""},                     {"ANSI_", ""},           {"CP", ""},
      {"WINDOWS-", ""},             {"ISO-", ""},            {"iso-8859-1", "iso-8859-1"},
  };
  TMemoryStream s(std::string("  0\nEOF\n"));
  auto tok = CreateDxfTokenizer(s);
  for (const TCase& c : cases) {
    tok->CodePage = "previous";
    SetDxfCodePage(*tok, c.value);
    EXPECT_EQ(tok->CodePage, c.codePage) << c.value;
  }
}

TEST(DxfTokenizers, TextIsConvertedFromTheCodePageAfterTheHeaderNamesIt) {
  // $DWGCODEPAGE is met in the header; the pairs before it stay as read.
  const std::string text =
      "  1\nb\xE9\x66ore\n  9\n$DWGCODEPAGE\n  3\nANSI_1252\n"
      "  1\ncaf\xE9\n  1\ncaf\\U+00E9\n  1\n\\U+00e9\\U+4E2D\n  5\n\xE9\n330\n\xE9\n"
      "999\n\xE9\n  1\n\\U+00G9 \\U+00E\n";
  TMemoryStream s(text);
  auto tok = CreateDxfTokenizer(s);
  Pairs got;
  std::int32_t code = 0;
  std::string value;
  while (tok->Next(code, value)) {
    got.push_back({code, value});
    if (code == 3) SetDxfCodePage(*tok, value);
  }
  const Pairs expected = {
      {1, "b\xE9" "fore"},  // before the code page: raw
      {9, "$DWGCODEPAGE"},
      {3, "ANSI_1252"},
      {1, "caf\xC3\xA9"},
      {1, "caf\xC3\xA9"},
      {1, "\xC3\xA9\xE4\xB8\xAD"},  // é and U+4E2D
      {5, "\xE9"},                  // handles are never converted
      {330, "\xE9"},
      {999, "\xE9"},  // nor are values of kind other
      {1, "\\U+00G9 \\U+00E"},
  };
  EXPECT_EQ(got, expected);
}

TEST(DxfTokenizers, WithoutCodePageEscapesStayAsWritten) {
  EXPECT_EQ(ReadAll("  1\ncaf\\U+00E9\n"), (Pairs{{1, "caf\\U+00E9"}}));
  EXPECT_EQ(ReadAll("  1\ncaf\xC3\xA9\n"), (Pairs{{1, "caf\xC3\xA9"}}));
}

TEST(DxfTokenizers, UnmappableBytesAndUnknownCodePages) {
  // 0x81 has no character in windows-1252: the replacement character U+FFFD.
  EXPECT_EQ(ReadAll("  1\na\x81" "b\n", "cp1252"), (Pairs{{1, "a\xEF\xBF\xBD" "b"}}));
  // An unknown code page leaves the bytes as they are (escapes still decode).
  EXPECT_EQ(ReadAll("  1\n\xE9\\U+00E9\n", "cp99999"), (Pairs{{1, "\xE9\xC3\xA9"}}));
  // A double-byte code page: "中" is D6 D0 in GBK (cp936).
  EXPECT_EQ(ReadAll("  1\n\xD6\xD0\n", "cp936"), (Pairs{{1, "\xE4\xB8\xAD"}}));
}

TEST(DxfTokenizers, BinaryTextIsConvertedToo) {
  const std::string bytes =
      BinaryBuilder().Text(1, "caf\xE9").Text(5, "\xE9").Text(1000, "\\U+00E9").Bytes();
  EXPECT_EQ(ReadAll(bytes, "cp1252"), (Pairs{{1, "caf\xC3\xA9"}, {5, "\xE9"}, {1000, "\xC3\xA9"}}));
  EXPECT_EQ(ReadAll(bytes), (Pairs{{1, "caf\xE9"}, {5, "\xE9"}, {1000, "\\U+00E9"}}));
}

TEST(DecodeDxfUnicodeEscapes, Table) {
  struct TCase { const char* in; const char* out; };
  const TCase cases[] = {
      {"plain", "plain"},
      {"A\\U+00E9B", "A\xC3\xA9" "B"},
      {"\\U+0041\\U+00e9", "A\xC3\xA9"},
      {"\\U+4E2D", "\xE4\xB8\xAD"},
      {"\\U+00E", "\\U+00E"},             // the escape would end outside the text
      {"\\U+00G9", "\\U+00G9"},           // not hexadecimal
      {"\\u+00E9", "\\u+00E9"},           // only the upper-case form is an escape
      {"\\\\U+0041", "\\A"},              // the first backslash is copied
      {"\\U+D83D\\U+DE00", "\xF0\x9F\x98\x80"},  // a surrogate pair: U+1F600
      {"\\U+D83D", "\xEF\xBF\xBD"},       // a lone surrogate
      {"\\U+DE00x", "\xEF\xBF\xBD" "x"},
      {"\\U+D83D\\U+0041", "\xEF\xBF\xBD" "A"},
  };
  for (const TCase& c : cases) EXPECT_EQ(DecodeDxfUnicodeEscapes(c.in), c.out) << c.in;
}

TEST(EncodeDxfText, Table) {
  struct TCase { const char* value; const char* codePage; std::string out; };
  const TCase cases[] = {
      {"caf\xC3\xA9", "cp1252", "caf\xE9"},
      {"\xE4\xB8\xAD", "cp1252", "\\U+4E2D"},      // CJK is not in windows-1252
      {"\xC3\xA9", "", "\xC3\xA9"},                // no code page: UTF-8
      {"plain", "cp1252", "plain"},
      {"a\xFF" "b", "cp1252", "a?b"},              // a byte that starts no character
      {"\xC3", "cp1252", "?"},                     // a character cut short
      {"\xF0\x9F\x98\x80", "cp1252", "\\U+D83D\\U+DE00"},  // beyond U+FFFF: surrogates
      {"\xE2\x82\xAC", "cp1252", "\x80"},          // the euro sign is 0x80 in windows-1252
      {"\xC5\x91", "iso-8859-2", "\xF5"},          // ő
      {"\xC3\xA9", "cp99999", "\\U+00E9"},         // unknown code page: escaped
      {"\xE4\xB8\xAD", "cp936", "\xD6\xD0"},
  };
  for (const TCase& c : cases) EXPECT_EQ(EncodeDxfText(c.value, c.codePage), c.out) << c.value;
}

TEST(EncodeDxfText, DecodingRestoresTheText) {
  const std::string text = "Caf\xC3\xA9 \xE4\xB8\xAD \xF0\x9F\x98\x80 \xE2\x82\xAC";
  const std::string encoded = EncodeDxfText(text, "cp1252");
  EXPECT_EQ(ReadAll("  1\n" + encoded + "\n", "cp1252"), (Pairs{{1, text}}));
}

// ---------------------------------------------------------------------------
// The name-value registry
// ---------------------------------------------------------------------------

TEST(DxfNameValueList, CaseInsensitiveLookupInInsertionOrder) {
  velmo::TDxfNameValueList list;
  list.SetValues("STANDARD", "11");
  list.SetValues("Annotative", "2A");
  list.Add("standard", "99");  // a duplicate name: the first entry wins
  EXPECT_EQ(list.Count(), 3);
  EXPECT_EQ(list.Values("standard"), "11");
  EXPECT_EQ(list.Values("ANNOTATIVE"), "2A");
  EXPECT_EQ(list.Values("missing"), "");
  EXPECT_EQ(list.IndexOfName("missing"), -1);
  list.SetValues("Standard", "12");
  EXPECT_EQ(list.ValueFromIndex(0), "12");
  EXPECT_EQ(list.Names(1), "Annotative");
  list.SetValues("STANDARD", "");  // an empty value deletes the entry
  EXPECT_EQ(list.Count(), 2);
  EXPECT_EQ(list.Values("STANDARD"), "99");  // the former duplicate is found now
  std::string value;
  EXPECT_TRUE(list.Find("annotative", value));
  EXPECT_EQ(value, "2A");
  list.Clear();
  EXPECT_TRUE(list.Empty());
  EXPECT_FALSE(list.Find("annotative", value));
}
