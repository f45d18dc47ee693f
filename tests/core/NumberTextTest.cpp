// Locale-independent number text. Expected values are worked out by hand from
// the exact binary value of each double: where a decimal tie matters the
// comment gives the exact value (0.125 and 2.5 are exact, 0.35 is
// 0.34999999999999997779...).
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdint>
#include <limits>
#include <locale>
#include <string>
#include <type_traits>

#include "core/NumberText.h"

using velmo::EFormatError;
using velmo::Format;
using velmo::FormatChecked;

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr std::int64_t kI64Max = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kI64Min = std::numeric_limits<std::int64_t>::min();

// ---------------------------------------------------------------------------
// RoundHalfEven
// ---------------------------------------------------------------------------

TEST(RoundHalfEven, RoundsToNearestWithTiesToEven) {
  struct Case {
    double value;
    std::int64_t expected;
  };
  const Case cases[] = {
      {2.5, 2},   {3.5, 4},   {-2.5, -2}, {-3.5, -4}, {0.5, 0},  {1.5, 2},
      {-0.5, 0},  {2.6, 3},   {-0.4, 0},  {7.0, 7},
      // The double just below 2.5 is not a tie.
      {2.4999999999999996, 2},
      // 2^53 + 2 is exact and even.
      {9007199254740994.0, 9007199254740994},
  };
  for (const Case& c : cases) EXPECT_EQ(velmo::RoundHalfEven(c.value), c.expected) << c.value;
}

TEST(RoundHalfEven, SaturatesAndMapsNaNToZero) {
  EXPECT_EQ(velmo::RoundHalfEven(1e300), kI64Max);
  EXPECT_EQ(velmo::RoundHalfEven(-1e300), kI64Min);
  EXPECT_EQ(velmo::RoundHalfEven(kInf), kI64Max);
  EXPECT_EQ(velmo::RoundHalfEven(-kInf), kI64Min);
  EXPECT_EQ(velmo::RoundHalfEven(9.2233720368547758e18), kI64Max);  // 2^63
  EXPECT_EQ(velmo::RoundHalfEven(kNaN), 0);
}

// ---------------------------------------------------------------------------
// FloatToStrGeneral
// ---------------------------------------------------------------------------

TEST(FloatToStrGeneral, ShortestTextWithAtMostNSignificantDigits) {
  struct Case {
    double value;
    int digits;
    const char* expected;
  };
  const Case cases[] = {
      {5.0, 15, "5"},
      {100.0, 15, "100"},
      {-0.25, 15, "-0.25"},
      {1.0 / 3.0, 15, "0.333333333333333"},  // 0.33333333333333331483
      {2.0 / 3.0, 15, "0.666666666666667"},  // 0.66666666666666662966
      {0.1 + 0.2, 15, "0.3"},                // 0.30000000000000004441
      {0.0, 15, "0"},
      {-0.0, 15, "0"},
      // Fixed from 1E-5 up to below 10^digits, scientific outside.
      {1e-5, 15, "0.00001"},
      {1.5e-5, 15, "0.000015"},
      {9.99e-6, 15, "9.99E-6"},
      {1e-6, 15, "1E-6"},
      {-2.5e-7, 15, "-2.5E-7"},
      {1.5e20, 15, "1.5E20"},
      {1e21, 15, "1E21"},
      {999999999999999.0, 15, "999999999999999"},
      {1e15, 15, "1E15"},
      // 999999999999999.875 rounds to 1.00000000000000E15 at 15 digits: the
      // rounded exponent decides the notation.
      {999999999999999.9, 15, "1E15"},
      // 123456789012345.59375 -> 15 digits.
      {123456789012345.6, 15, "123456789012346"},
      // The double is 123456789012345680.
      {123456789012345678.0, 15, "1.23456789012346E17"},
      {1234.5678, 6, "1234.57"},
      {1234567.0, 6, "1.23457E6"},
      // Exact ties go to the even digit.
      {0.125, 2, "0.12"},
      {0.375, 2, "0.38"},
      {2.5, 1, "2"},
      {3.5, 1, "4"},
      // 0.1 is 0.1000000000000000055511...
      {0.1, 17, "0.10000000000000001"},
      {0.1, 40, "0.10000000000000001"},  // digits clamp to 17
      {0.1, 0, "0.1"},                   // and to at least 1
      {4.9406564584124654e-324, 15, "4.94065645841247E-324"},
      {1.7976931348623157e308, 15, "1.79769313486232E308"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(velmo::FloatToStrGeneral(c.value, c.digits), c.expected) << c.value << " @" << c.digits;
}

TEST(FloatToStrGeneral, NonFiniteValuesAndDefault) {
  EXPECT_EQ(velmo::FloatToStrGeneral(kNaN), "Nan");
  EXPECT_EQ(velmo::FloatToStrGeneral(kInf), "+Inf");
  EXPECT_EQ(velmo::FloatToStrGeneral(-kInf), "-Inf");
  EXPECT_EQ(velmo::FloatToStr(1.0 / 3.0), "0.333333333333333");
  EXPECT_EQ(velmo::FloatToStr(1e-6), "1E-6");
}

// ---------------------------------------------------------------------------
// FormatFixed / FormatScientific / IntToStr
// ---------------------------------------------------------------------------

TEST(FormatFixed, RoundsTheExactBinaryValueTiesToEven) {
  struct Case {
    double value;
    int decimals;
    const char* expected;
  };
  const Case cases[] = {
      {1.5, 6, "1.500000"},
      {0.125, 2, "0.12"},   // exact tie -> even
      {0.375, 2, "0.38"},   // exact tie -> even
      {-1.25, 1, "-1.2"},   // exact tie -> even
      {2.5, 0, "2"},
      {3.5, 0, "4"},
      {-2.5, 0, "-2"},
      {0.35, 1, "0.3"},     // 0.34999999999999997779
      {1.005, 2, "1.00"},   // 1.00499999999999989342
      {2.675, 2, "2.67"},   // 2.67499999999999982236
      {-0.001, 2, "0.00"},  // negative zero after rounding loses its sign
      {-0.0, 3, "0.000"},
      {1e20, 0, "100000000000000000000"},
      {1.5, -3, "2"},       // decimals clamp to 0
  };
  for (const Case& c : cases)
    EXPECT_EQ(velmo::FormatFixed(c.value, c.decimals), c.expected) << c.value << " @" << c.decimals;
  // Decimals clamp to 30.
  EXPECT_EQ(velmo::FormatFixed(0.5, 40), "0.5" + std::string(29, '0'));
  EXPECT_EQ(velmo::FormatFixed(kNaN, 2), "Nan");
  EXPECT_EQ(velmo::FormatFixed(-kInf, 2), "-Inf");
}

TEST(FormatScientific, MantissaDigitsAndThreeDigitSignedExponent) {
  struct Case {
    double value;
    int significant;
    const char* expected;
  };
  const Case cases[] = {
      {1500.0, 3, "1.50E+003"},
      {0.000123456, 2, "1.2E-004"},
      {-1500.0, 1, "-2E+003"},  // 1.5 is an exact tie -> 2
      {2500.0, 1, "2E+003"},    // 2.5 -> 2
      {1e300, 4, "1.000E+300"},
      {0.0, 3, "0.00E+000"},
      {-0.0, 2, "0.0E+000"},
      {1.0 / 3.0, 15, "3.33333333333333E-001"},
      {123456.0, 0, "1E+005"},  // at least one digit
      {9.96, 2, "1.0E+001"},    // 9.96000000000000085 rounds up a decade
  };
  for (const Case& c : cases)
    EXPECT_EQ(velmo::FormatScientific(c.value, c.significant), c.expected) << c.value;
  EXPECT_EQ(velmo::FormatScientific(kNaN, 3), "Nan");
}

TEST(IntToStr, DecimalText) {
  EXPECT_EQ(velmo::IntToStr(0), "0");
  EXPECT_EQ(velmo::IntToStr(-42), "-42");
  EXPECT_EQ(velmo::IntToStr(kI64Max), "9223372036854775807");
  EXPECT_EQ(velmo::IntToStr(kI64Min), "-9223372036854775808");
}

// ---------------------------------------------------------------------------
// FormatFloat
// ---------------------------------------------------------------------------

TEST(FormatFloat, Pictures) {
  struct Case {
    const char* pattern;
    double value;
    const char* expected;
  };
  const Case cases[] = {
      {"0.###", 2.50049, "2.5"},
      {"0.####", 0.0, "0"},
      {"0.####", -0.0, "0"},
      {"0.###", -2.5, "-2.5"},
      {"0.###", -0.0001, "0"},  // rounds to zero: no sign
      {"0.##", -0.004, "0"},
      {"0.##", -0.006, "-0.01"},
      {"00.00", 3.14159, "03.14"},
      {"000", 7.0, "007"},
      {"000", 1234.0, "1234"},
      {"0", 2.5, "2"},          // exact tie -> even
      {"0", 3.5, "4"},
      {"0.00", 0.125, "0.12"},  // exact tie -> even
      {"0.00", 2.675, "2.67"},  // 2.67499999999999982236
      {"0.0#", 1.5, "1.5"},
      {"0.0#", 2.0, "2.0"},
      {"0.0#", 1.555, "1.55"},  // 1.55499999999999993782
      {"0.########", 45.5, "45.5"},
      {"0.########", 1.0 / 3.0, "0.33333333"},
      {"0.##########", 3.14159265358979323846, "3.1415926536"},
      {"#.##", 0.5, ".5"},
      {"0.###", 1e20, "100000000000000000000"},
      // Thousands grouping.
      {"#,##0.00", 1234567.891, "1,234,567.89"},
      {"#,##0.00", 12.5, "12.50"},
      {"#,##0.00", -1234.5, "-1,234.50"},
      {"#,##0", 999.0, "999"},
      {"#,##0", 1000.0, "1,000"},
      // Literals, quoted and plain.
      {"'$'#,##0.00", 1234.5, "$1,234.50"},
      {"\"Total: \"0", 42.0, "Total: 42"},
      {"0 m", 12.4, "12 m"},
      // Exponents.
      {"0.00E+00", 1234.0, "1.23E+03"},
      {"0.00E+00", 0.000123, "1.23E-04"},
      {"0.00E-00", 1234.0, "1.23E03"},
      {"0.00E-00", 0.000123, "1.23E-04"},
      {"0.0E+000", 0.0, "0.0E+000"},
      // The mantissa has as many integer digits as the picture has "0"s
      // before the point (at least one); "#" adds none.
      {"00.0E+0", 1234.0, "12.3E+2"},
      {"#0.0E+0", 0.5, "5.0E-1"},
      {"0.0E+0", 12.5, "1.2E+1"},  // 1.25 is an exact tie -> 1.2
      // Sections: positive; negative (no automatic sign); zero.
      {"0.00;(0.00)", 5.5, "5.50"},
      {"0.00;(0.00)", -5.5, "(5.50)"},
      {"0.00;(0.00);'nil'", 0.0, "nil"},
      {"0.00;(0.00);'nil'", 0.001, "nil"},  // rounds to zero
      {"0.00;;'nil'", -1.5, "-1.50"},       // empty negative section
      {"0.00;'a;b'0", -2.0, "a;b2"},        // ";" inside quotes
      // An empty picture is the general form.
      {"", 1.0 / 3.0, "0.333333333333333"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(velmo::FormatFloat(c.pattern, c.value), c.expected) << c.pattern << " / " << c.value;
}

TEST(FormatFloat, ThousandsSeparatorArgumentAndNonFinite) {
  EXPECT_EQ(velmo::FormatFloat("#,##0.00", 1234.5, '\0'), "1234.50");
  EXPECT_EQ(velmo::FormatFloat("#,##0.00", 1234.5, ' '), "1 234.50");
  EXPECT_EQ(velmo::FormatFloat("0.###", kNaN), "Nan");
  EXPECT_EQ(velmo::FormatFloat("0.###", kInf), "+Inf");
}

// ---------------------------------------------------------------------------
// Format
// ---------------------------------------------------------------------------

TEST(Format, Conversions) {
  struct Case {
    std::string result;
    const char* expected;
  };
  const Case cases[] = {
      {Format("%d", {42}), "42"},
      {Format("%.3d", {42}), "042"},
      {Format("%.3d", {-42}), "-042"},
      {Format("%5d", {42}), "   42"},
      {Format("%-5d|", {42}), "42   |"},
      {Format("%D", {5}), "5"},
      {Format("%u", {42}), "42"},
      {Format("%u", {-1}), "18446744073709551615"},
      {Format("%x", {255}), "FF"},
      {Format("%.4x", {255}), "00FF"},
      {Format("%x", {-1}), "FFFFFFFFFFFFFFFF"},
      {Format("%f", {1.5}), "1.50"},
      {Format("%.3f", {2.0}), "2.000"},
      {Format("%.0f", {2.5}), "2"},
      {Format("%.2f", {0.125}), "0.12"},
      {Format("%.*f", {3, 1.0}), "1.000"},
      {Format("%f", {3}), "3.00"},  // integers are accepted as floats
      {Format("%8.2f", {3.14159}), "    3.14"},
      {Format("%-8.2f|", {3.14159}), "3.14    |"},
      {Format("%.2F", {1.0}), "1.00"},
      {Format("%e", {1500.0}), "1.50000000000000E+003"},
      {Format("%.3e", {1500.0}), "1.50E+003"},
      {Format("%.*E", {3, 1500.0}), "1.50E+003"},
      {Format("%g", {0.1}), "0.1"},
      {Format("%g", {1e-6}), "1E-6"},
      {Format("%.3g", {1234.5}), "1.23E3"},
      {Format("%n", {1234567.891}), "1,234,567.89"},
      {Format("%.0n", {-1234.5}), "-1,234"},  // exact tie -> 1234
      {Format("%m", {1234.5}), "1,234.50"},
      {Format("%s", {"abc"}), "abc"},
      {Format("%s", {std::string("str")}), "str"},
      {Format("%.2s", {"abcdef"}), "ab"},
      {Format("%5s", {"ab"}), "   ab"},
      {Format("%-5s|", {"ab"}), "ab   |"},
      // Widths and precisions count characters, not bytes.
      {Format("%.1s", {"\xC2\xB0" "C"}), "\xC2\xB0"},
      {Format("%3s", {"\xC2\xB0"}), "  \xC2\xB0"},
      {Format("%%", {}), "%"},
      {Format("100%%", {}), "100%"},
      {Format("%d%%", {50}), "50%"},
      {Format("%1:s %0:s", {"a", "b"}), "b a"},
      {Format("%1:s %s", {"a", "b", "c"}), "b c"},  // continues after the index
      {Format("%*d", {5, 42}), "   42"},
      {Format("%-*d|", {4, 7}), "7   |"},
      {Format("%*d|", {-4, 7}), "7   |"},  // a negative width left-justifies
      {Format("x=%d, y=%.1f, n=%s", {1, 2.25, "p"}), "x=1, y=2.2, n=p"},  // 2.25 -> 2.2
      {Format("\xC2\xB0%d", {5}), "\xC2\xB0" "5"},
      {Format("no specifiers", {1}), "no specifiers"},  // extra arguments are ignored
  };
  for (const Case& c : cases) EXPECT_EQ(c.result, c.expected);
}

TEST(Format, MismatchesRaiseEFormatError) {
  EXPECT_THROW(Format("%d", {1.5}), EFormatError);
  EXPECT_THROW(Format("%d", {"x"}), EFormatError);
  EXPECT_THROW(Format("%x", {2.0}), EFormatError);
  EXPECT_THROW(Format("%f", {"x"}), EFormatError);
  EXPECT_THROW(Format("%s", {1}), EFormatError);
  EXPECT_THROW(Format("%s", {1.0}), EFormatError);
  EXPECT_THROW(Format("%d", {}), EFormatError);
  EXPECT_THROW(Format("%d %d", {1}), EFormatError);
  EXPECT_THROW(Format("%q", {1}), EFormatError);
  EXPECT_THROW(Format("%p", {1}), EFormatError);
  EXPECT_THROW(Format("%c", {65}), EFormatError);
  EXPECT_THROW(Format("%", {}), EFormatError);
  EXPECT_THROW(Format("%5", {1}), EFormatError);
  EXPECT_THROW(Format("%.2", {1}), EFormatError);
  EXPECT_THROW(Format("%2:d", {1, 2}), EFormatError);
  EXPECT_THROW(Format("%*d", {1.5, 2}), EFormatError);
  EXPECT_THROW(Format("%*d", {"a", 2}), EFormatError);
  EXPECT_THROW(Format("%99999d", {1}), EFormatError);
  EXPECT_THROW(Format("%*d", {100000, 1}), EFormatError);
  EXPECT_THROW(Format("%.*f", {100000, 1.0}), EFormatError);
  // EFormatError is a runtime_error with a message.
  try {
    Format("%d", {"x"});
    FAIL();
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()), "");
  }
}

// A char or a bool is refused at compile time: say what the text should be.
static_assert(!std::is_constructible_v<velmo::FormatArg, char>);
static_assert(!std::is_constructible_v<velmo::FormatArg, bool>);
static_assert(std::is_constructible_v<velmo::FormatArg, std::int64_t>);

TEST(FormatChecked, AcceptsOnlyTheAllowedConversions) {
  EXPECT_EQ(FormatChecked("%.3f", "f", {1.0}), "1.000");
  EXPECT_EQ(FormatChecked("%s=%.2f", "fs", {"a", 1.0}), "a=1.00");
  EXPECT_EQ(FormatChecked("%.2F", "f", {1.0}), "1.00");
  EXPECT_EQ(FormatChecked("100%%", "f", {}), "100%");
  EXPECT_THROW(FormatChecked("%d", "f", {1}), EFormatError);
  EXPECT_THROW(FormatChecked("%s", "f", {"x"}), EFormatError);
  EXPECT_THROW(FormatChecked("%n", "f", {1.0}), EFormatError);
  EXPECT_THROW(FormatChecked("%f %d", "f", {1.0, 2}), EFormatError);
  EXPECT_THROW(FormatChecked("%.3f", "f", {"text"}), EFormatError);
  // The check runs before any formatting: with no arguments at all the
  // complaint is the forbidden conversion, not the missing argument.
  try {
    FormatChecked("%f %x", "f", {});
    FAIL();
  } catch (const EFormatError& e) {
    EXPECT_NE(std::string(e.what()).find("%x"), std::string::npos) << e.what();
  }
}

// ---------------------------------------------------------------------------
// Parsing
// ---------------------------------------------------------------------------

TEST(TryStrToFloat, AcceptsWholeDecimalNumbersOnly) {
  struct Case {
    const char* text;
    bool ok;
    double value;
  };
  const Case cases[] = {
      {"1.5", true, 1.5},
      {"-2", true, -2.0},
      {"+3", true, 3.0},
      {"1.", true, 1.0},
      {".5", true, 0.5},
      {"-.5", true, -0.5},
      {"0012", true, 12.0},
      {"1e3", true, 1000.0},
      {"2.5e+3", true, 2500.0},
      {"1E-6", true, 1e-6},
      {"1.7976931348623157e308", true, 1.7976931348623157e308},
      {"1e-400", true, 0.0},  // below the double range: rounds to zero
      {"1e400", false, 0},
      {"-1e400", false, 0},
      {"1.8e308", false, 0},
      {"", false, 0},
      {" 1", false, 0},
      {"1 ", false, 0},
      {"\t1", false, 0},
      {"1,5", false, 0},
      {"1,000", false, 0},
      {"0x10", false, 0},
      {"inf", false, 0},
      {"-inf", false, 0},
      {"nan", false, 0},
      {"infinity", false, 0},
      {"+", false, 0},
      {"-", false, 0},
      {".", false, 0},
      {"-.", false, 0},
      {"e5", false, 0},
      {"1e", false, 0},
      {"1e+", false, 0},
      {"1..2", false, 0},
      {"1.2.3", false, 0},
      {"--1", false, 0},
      {"+-1", false, 0},
      {"1e5.5", false, 0},
      {"1_000", false, 0},
  };
  for (const Case& c : cases) {
    double v = 99;
    EXPECT_EQ(velmo::TryStrToFloat(c.text, v), c.ok) << '"' << c.text << '"';
    EXPECT_EQ(v, c.value) << '"' << c.text << '"';
  }
  double v = 0;
  ASSERT_TRUE(velmo::TryStrToFloat("-0", v));
  EXPECT_TRUE(std::signbit(v));
}

TEST(TryStrToInt, DecimalIntegersWithOptionalSign) {
  struct Case {
    const char* text;
    bool ok;
    std::int64_t value;
  };
  const Case cases[] = {
      {"42", true, 42},
      {"-42", true, -42},
      {"+42", true, 42},
      {"007", true, 7},
      {"9223372036854775807", true, kI64Max},
      {"-9223372036854775808", true, kI64Min},
      {"9223372036854775808", false, 0},
      {"-9223372036854775809", false, 0},
      {"99999999999999999999999", false, 0},
      {"", false, 0},
      {"+", false, 0},
      {"-", false, 0},
      {" 1", false, 0},
      {"1 ", false, 0},
      {"1.0", false, 0},
      {"0x1F", false, 0},
      {"1e3", false, 0},
      {"--1", false, 0},
      {"+-1", false, 0},
  };
  for (const Case& c : cases) {
    std::int64_t v = 99;
    EXPECT_EQ(velmo::TryStrToInt(c.text, v), c.ok) << '"' << c.text << '"';
    EXPECT_EQ(v, c.value) << '"' << c.text << '"';
  }
}

TEST(TryStrToInt, IntVersionChecksTheIntRange) {
  int v = 99;
  EXPECT_TRUE(velmo::TryStrToInt("2147483647", v));
  EXPECT_EQ(v, 2147483647);
  EXPECT_TRUE(velmo::TryStrToInt("-2147483648", v));
  EXPECT_EQ(v, -2147483647 - 1);
  EXPECT_FALSE(velmo::TryStrToInt("2147483648", v));
  EXPECT_EQ(v, 0);
  v = 99;
  EXPECT_FALSE(velmo::TryStrToInt("-2147483649", v));
  EXPECT_EQ(v, 0);
}

TEST(StrToDef, FallBackOnFailure) {
  EXPECT_EQ(velmo::StrToFloatDef("2.5", 7.5), 2.5);
  EXPECT_EQ(velmo::StrToFloatDef("abc", 7.5), 7.5);
  EXPECT_EQ(velmo::StrToFloatDef("", -1.0), -1.0);
  EXPECT_EQ(velmo::StrToIntDef("12", -1), 12);
  EXPECT_EQ(velmo::StrToIntDef("x", -1), -1);
}

TEST(Trim, RemovesBlanksAndControlCharacters) {
  EXPECT_EQ(velmo::Trim("  a b \t\r\n"), "a b");
  EXPECT_EQ(velmo::Trim("\x01x\x1f"), "x");
  EXPECT_EQ(velmo::Trim(""), "");
  EXPECT_EQ(velmo::Trim("   "), "");
  EXPECT_EQ(velmo::TrimView(" \xC2\xB0 "), "\xC2\xB0");  // UTF-8 is kept
}

// ---------------------------------------------------------------------------
// Independence from the process locale
// ---------------------------------------------------------------------------

// A numpunct with "," decimals and "." grouping, so that the C++ global
// locale can be switched whatever locales the machine has.
class CommaNumpunct : public std::numpunct<char> {
 protected:
  char do_decimal_point() const override { return ','; }
  char do_thousands_sep() const override { return '.'; }
  std::string do_grouping() const override { return "\3"; }
};

// Texts and values that must not depend on the locale.
void ExpectLocaleIndependentResults() {
  EXPECT_EQ(velmo::FormatFixed(1.5, 2), "1.50");
  EXPECT_EQ(velmo::FloatToStr(0.25), "0.25");
  EXPECT_EQ(velmo::FloatToStr(1.5e20), "1.5E20");
  EXPECT_EQ(velmo::FormatScientific(1500.0, 3), "1.50E+003");
  EXPECT_EQ(velmo::FormatFloat("#,##0.00", 1234.5), "1,234.50");
  EXPECT_EQ(Format("%.2f|%.3e|%g|%n|%d", {2.5, 1500.0, 0.5, 1234.5, 1234}),
            "2.50|1.50E+003|0.5|1,234.50|1234");
  double v = 0;
  EXPECT_TRUE(velmo::TryStrToFloat("1.5", v));
  EXPECT_EQ(v, 1.5);
  EXPECT_FALSE(velmo::TryStrToFloat("1,5", v));
}

class GlobalLocaleGuard {
 public:
  GlobalLocaleGuard() : cpp_(std::locale()), c_(std::setlocale(LC_ALL, nullptr)) {}
  ~GlobalLocaleGuard() {
    std::locale::global(cpp_);
    std::setlocale(LC_ALL, c_.c_str());
  }

 private:
  std::locale cpp_;
  std::string c_;
};

TEST(NumberTextLocale, CppGlobalLocaleWithCommaDecimalsChangesNothing) {
  GlobalLocaleGuard guard;
  std::locale::global(std::locale(std::locale::classic(), new CommaNumpunct));
  ASSERT_EQ(std::use_facet<std::numpunct<char>>(std::locale()).decimal_point(), ',');
  ExpectLocaleIndependentResults();
}

TEST(NumberTextLocale, CLocaleWithCommaDecimalsChangesNothing) {
  GlobalLocaleGuard guard;
  const char* const names[] = {"de_DE.UTF-8", "de_DE.utf8", "de_DE", "fr_FR.UTF-8", "fr_FR.utf8"};
  const char* chosen = nullptr;
  for (const char* name : names) {
    if (std::setlocale(LC_ALL, name) != nullptr) {
      chosen = name;
      break;
    }
  }
  if (chosen == nullptr) GTEST_SKIP() << "no locale with \",\" decimals is installed";
  ASSERT_EQ(std::localeconv()->decimal_point[0], ',') << chosen;
  // Also the C++ global locale of that name.
  std::locale::global(std::locale(chosen));
  ExpectLocaleIndependentResults();
}

}  // namespace
