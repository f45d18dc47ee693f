// Distance and angle text in drawing units. Expected texts are worked out by
// hand from the unit rules (feet = value / 12 truncated, binary fractions up
// to 1/2^precision, degrees/minutes/seconds in whole units of the precision).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <string>

#include "core/CivilDatabase.h"

namespace {

constexpr double kPi = std::numbers::pi;
const std::string kDeg = "\xC2\xB0";  // the degree sign in UTF-8

double Rad(double degrees) { return degrees * kPi / 180.0; }

// ---------------------------------------------------------------------------
// FormatDistance
// ---------------------------------------------------------------------------

struct DistanceCase {
  int mode;
  int precision;
  double value;
  std::string expected;
};

TEST(FormatDistance, UnitModes) {
  const DistanceCase cases[] = {
      // Worked examples of each mode.
      {2, 3, 1.23456, "1.235"},
      {3, 2, 3.5, "3.50\""},
      {3, 2, 147.5, "12'-3.50\""},
      {4, 3, 63.5, "5'-3 1/2\""},
      {4, 3, 60.5, "5'- 1/2\""},
      {4, 3, 0.5, " 1/2\""},
      {4, 3, 5.97, "5\""},  // .97 rounds up to a whole at every denominator: dropped
      {5, 2, 3.25, "3 1/4"},
      {5, 2, 0.0, "0"},
      // Scientific: precision = significant digits, exponent sign + 3 digits.
      {1, 3, 1500.0, "1.50E+003"},
      {1, 0, 1500.0, "2E+003"},  // precision 0 keeps one digit; 1.5 is a tie -> 2
      // Decimal, and any unknown mode.
      {2, 12, 1.0 / 3.0, "0.33333333"},  // precision clamps to 8
      {2, -1, 2.5, "2"},                 // and to 0; 2.5 is a tie -> 2
      {0, 2, 1.5, "1.50"},
      {7, 2, 1.5, "1.50"},
      // Engineering.
      {3, 2, 12.0, "1'-0.00\""},
      {3, 0, 30.0, "2'-6\""},
      // Architectural.
      {4, 3, 0.0, "\""},            // a lone inch mark
      {4, 0, 63.5, "5'-3\""},       // limit 2^0 = 1: no fraction
      {4, 2, 63.3, "5'-3 1/4\""},   // .3: 0/1 err .3, 1/2 err .2, 1/4 err .05
      {4, 3, 63.3, "5'-3 1/4\""},   // 2/8 ties 1/4 and the smaller denominator stays
      {4, 8, 12.0, "1'-\""},        // no whole inches and no fraction after the feet
      // Fractional.
      {5, 3, 0.5, " 1/2"},
      {5, 3, 2.99, "2"},            // .99 rounds up at every denominator
      {5, 3, 1.0 / 3.0, " 3/8"},    // 3/8 err .042 beats 1/4 err .083
      // Negative lengths are the magnitude's text with "-".
      {3, 2, -147.5, "-12'-3.50\""},
      {3, 2, -3.5, "-3.50\""},
      {4, 3, -63.5, "-5'-3 1/2\""},
      {5, 2, -3.25, "-3 1/4"},
      {5, 2, -0.001, "0"},          // rounds to nothing: no sign
      {2, 2, -1.5, "-1.50"},
  };
  for (const DistanceCase& c : cases)
    EXPECT_EQ(FormatDistance(c.mode, c.precision, c.value), c.expected)
        << "mode " << c.mode << " prec " << c.precision << " value " << c.value;
}

TEST(FormatDistance, PrecisionTwelveFormatsAsEight) {
  for (int mode = 1; mode <= 5; ++mode)
    EXPECT_EQ(FormatDistance(mode, 12, 63.3), FormatDistance(mode, 8, 63.3)) << mode;
}

TEST(FormatDistance, NonFiniteValuesDoNotFail) {
  EXPECT_EQ(FormatDistance(4, 3, std::numeric_limits<double>::quiet_NaN()), "Nan");
  EXPECT_EQ(FormatDistance(3, 3, std::numeric_limits<double>::infinity()), "+Inf");
}

TEST(FormatDistancePair, JoinsWithCommaAndBlank) {
  EXPECT_EQ(FormatDistancePair(2, 2, 1.5, -2.0), "1.50, -2.00");
  EXPECT_EQ(FormatDistancePair(4, 3, 63.5, 0.5), "5'-3 1/2\",  1/2\"");
}

// ---------------------------------------------------------------------------
// FormatAngle (palette and prompt form)
// ---------------------------------------------------------------------------

struct AngleCase {
  int mode;
  int precision;
  int direction;
  double angleDeg;
  double baseDeg;
  std::string expected;
};

TEST(FormatAngle, UnitModes) {
  const AngleCase cases[] = {
      // Worked examples of each mode.
      {0, 2, 0, -90.0, 0, "270.00" + kDeg},
      {1, 2, 0, 45.0 + 30.0 / 60 + 25.0 / 3600, 0, "45" + kDeg + "30'25.00\""},
      {1, 0, 0, 359.9999999, 0, "0" + kDeg + "00'00\""},
      {4, 0, 0, 0.0, 0, "E"},
      {4, 4, 0, 0.0, 0, "E"},
      {4, 8, 0, 0.0, 0, "E"},
      {4, 0, 0, 44.5, 0, "N45" + kDeg + "30'00\"E"},
      // Grads.
      {2, 8, 0, 90.0, 0, "100.00000000g"},
      {2, 0, 0, -90.0, 0, "300g"},
      // Decimal degrees, base angle and direction.
      {0, 2, 0, 45.0, 0, "45.00" + kDeg},
      {0, 2, 0, 100.0, 10.0, "90.00" + kDeg},
      {0, 2, 1, 90.0, 0, "270.00" + kDeg},
      {0, 12, 0, 45.0, 0, "45.00000000" + kDeg},  // precision clamps to 8
      {7, 1, 0, 12.3, 0, "12.3" + kDeg},
      // Radians: the angle itself, not reduced.
      {3, 3, 0, 180.0, 0, "3.142r"},
      {3, 2, 0, -90.0, 0, "-1.57r"},
      // Degrees/minutes/seconds: reduced to [0, 360), two-digit minutes.
      {1, 2, 0, -0.5, 0, "359" + kDeg + "30'00.00\""},
      {1, 8, 0, 45.5, 0, "45" + kDeg + "30'00.00000000\""},
      {1, 0, 0, 5.0 + 1.0 / 60, 0, "5" + kDeg + "01'00\""},
      // Bearings from the azimuth 90 - angle.
      {4, 0, 0, 90.0, 0, "N"},
      {4, 0, 0, 180.0, 0, "W"},
      {4, 0, 0, 270.0, 0, "S"},
      {4, 0, 0, 200.0, 0, "S70" + kDeg + "00'00\"W"},
      {4, 0, 0, 135.0, 0, "N45" + kDeg + "00'00\"W"},
      {4, 0, 0, -45.0, 0, "S45" + kDeg + "00'00\"E"},
      // Base angle and direction do not apply to bearings.
      {4, 0, 1, 44.5, 30.0, "N45" + kDeg + "30'00\"E"},
  };
  for (const AngleCase& c : cases)
    EXPECT_EQ(FormatAngle(c.mode, c.precision, c.direction, Rad(c.angleDeg), Rad(c.baseDeg)), c.expected)
        << "mode " << c.mode << " prec " << c.precision << " angle " << c.angleDeg;
}

// ---------------------------------------------------------------------------
// AngleToText (typed-input form)
// ---------------------------------------------------------------------------

struct TextAngleCase {
  int mode;
  int precision;
  int direction;
  int unitMode;
  double angleDeg;
  double baseDeg;
  std::string expected;
};

TEST(AngleToText, UnitModes) {
  const TextAngleCase cases[] = {
      // Worked examples of each mode.
      {0, 2, 0, 0, 359.996, 0, "0.00"},
      {0, 2, 0, 1, 359.996, 0, "0.00"},
      // 45.5 degrees at whole-degree precision is an exact tie (45.5 survives
      // the trip through radians unchanged): to even gives 46.
      {1, 0, 0, 0, 45.5, 0, "46d"},
      {1, 0, 0, 0, 45.4, 0, "45d"},
      {1, 2, 0, 0, 45.5, 0, "45d30'"},
      {1, 4, 0, 0, 45.5, 0, "45d30'0\""},
      {1, 5, 0, 0, 45.5, 0, "45d30'0.0\""},
      {1, 8, 0, 0, 45.5, 0, "45d30'0.0000\""},
      {1, 12, 0, 0, 45.5, 0, "45d30'0.0000\""},
      {1, 4, 0, 0, 45.0 + 30.0 / 60 + 15.0 / 3600, 0, "45d30'15\""},
      {4, 4, 0, 0, 44.5, 0, "N 45d30'0\" E"},
      {4, 4, 0, 1, 44.5, 0, "N45d30'0\"E"},
      // Grads and radians.
      {2, 4, 0, 0, 45.0, 0, "50.0000g"},
      {3, 4, 0, 0, 45.0, 0, "0.7854r"},
      // Base angle and direction, then reduction to [0, 360).
      {0, 1, 0, 0, 100.0, 10.0, "90.0"},
      {0, 1, 1, 0, 90.0, 0, "270.0"},
      {0, 1, 0, 0, 725.0, 0, "5.0"},
      // Bearings.
      {4, 2, 0, 0, 90.0, 0, "N"},
      {4, 2, 0, 0, 0.0, 0, "E"},
      {4, 2, 0, 0, 180.0, 0, "W"},
      {4, 2, 0, 0, 270.0, 0, "S"},
      {4, 0, 0, 0, 135.0, 0, "N 45d W"},
      {4, 0, 0, 1, 200.0, 0, "S70dW"},
      {4, 4, 1, 0, 44.5, 30.0, "N 45d30'0\" E"},  // no base, no direction
  };
  for (const TextAngleCase& c : cases)
    EXPECT_EQ(AngleToText(c.mode, c.precision, c.direction, c.unitMode, Rad(c.angleDeg), Rad(c.baseDeg)),
              c.expected)
        << "mode " << c.mode << " prec " << c.precision << " angle " << c.angleDeg;
}

TEST(AngleToText, JustBelowAFullTurnPrintsZero) {
  const double angle = 2 * kPi - 1e-9;  // 359.99999994 degrees
  EXPECT_EQ(AngleToText(0, 0, 0, 0, angle, 0), "0");
  EXPECT_EQ(AngleToText(1, 0, 0, 0, angle, 0), "0d");
  EXPECT_EQ(AngleToText(2, 0, 0, 0, angle, 0), "0g");
  EXPECT_EQ(AngleToText(3, 4, 0, 0, angle, 0), "0.0000r");
}

TEST(AngleToTextPlain, BearingsBecomeDegreesMinutesSeconds) {
  EXPECT_EQ(AngleToTextPlain(4, 4, Rad(44.5)), "44d30'0\"");
  EXPECT_EQ(AngleToTextPlain(1, 2, Rad(45.5)), "45d30'");
  EXPECT_EQ(AngleToTextPlain(0, 2, Rad(-90.0)), "270.00");
}

// ---------------------------------------------------------------------------
// Helpers
// ---------------------------------------------------------------------------

TEST(PowerOfTwo, TwoToTheExponentModulo32) {
  EXPECT_EQ(PowerOfTwo(0), 1);
  EXPECT_EQ(PowerOfTwo(3), 8);
  EXPECT_EQ(PowerOfTwo(8), 256);
  EXPECT_EQ(PowerOfTwo(31), 2147483648LL);
  EXPECT_EQ(PowerOfTwo(32), 1);
  EXPECT_EQ(PowerOfTwo(35), 8);
  EXPECT_EQ(PowerOfTwo(-1), 2147483648LL);  // -1 mod 32 = 31
}

TEST(FractionText, OnlyProperFractions) {
  EXPECT_EQ(FractionText(1, 2), "1/2");
  EXPECT_EQ(FractionText(5, 8), "5/8");
  EXPECT_EQ(FractionText(0, 2), "");
  EXPECT_EQ(FractionText(3, 1), "");
  EXPECT_EQ(FractionText(3, 0), "");
}

TEST(BestBinaryFraction, NearestFractionNeverAWhole) {
  struct Case {
    int maxDenominator;
    double x;
    std::int64_t numerator;
    std::int64_t denominator;
    bool ok;
  };
  const Case cases[] = {
      {8, 0.5, 1, 2, true},      // 2/4 and 4/8 are as close, not closer
      {4, 0.25, 1, 4, true},
      {16, 0.0625, 1, 16, true},
      {8, 0.3, 1, 4, true},      // 2/8 ties 1/4 exactly
      {8, 0.97, 0, 1, false},    // every candidate rounds up to a whole
      {2, 0.75, 0, 1, false},    // 1 -> 1/1 and 1.5 -> 2/2 (tie to even): both wholes
      {4, 0.125, 0, 1, false},   // 0/1 err .125; 0/2, 0/4 (0.5 ties to 0) are no closer
      {1, 0.4, 0, 1, false},
      {0, 0.5, 0, 1, false},     // no denominator at all
  };
  for (const Case& c : cases) {
    std::int64_t n = -7;
    std::int64_t d = -7;
    EXPECT_EQ(BestBinaryFraction(c.maxDenominator, c.x, n, d), c.ok) << c.x << " / " << c.maxDenominator;
    EXPECT_EQ(n, c.numerator) << c.x << " / " << c.maxDenominator;
    EXPECT_EQ(d, c.denominator) << c.x << " / " << c.maxDenominator;
  }
}

TEST(DMSUnitsPerDegree, UnitOfEachPrecision) {
  const std::int64_t expected[] = {1, 60, 60, 3600, 3600, 36000, 360000, 3600000, 36000000};
  for (int p = 0; p <= 8; ++p) EXPECT_EQ(DMSUnitsPerDegree(p), expected[p]) << p;
  EXPECT_EQ(DMSUnitsPerDegree(12), 36000000);
  EXPECT_EQ(DMSUnitsPerDegree(-1), 1);
}

TEST(DMSText, AsFarAsTheUnitReaches) {
  EXPECT_EQ(DMSText(45, 1, 0), "45d");
  EXPECT_EQ(DMSText(2730, 60, 2), "45d30'");
  EXPECT_EQ(DMSText(2705, 60, 1), "45d5'");  // minutes are not padded
  EXPECT_EQ(DMSText(163800, 3600, 4), "45d30'0\"");
  EXPECT_EQ(DMSText(163815, 3600, 3), "45d30'15\"");
  EXPECT_EQ(DMSText(1638000, 36000, 5), "45d30'0.0\"");
  // 16380050 / 360000 = 45 rest 180050; / 6000 = 30 rest 50 = 0.50 seconds.
  EXPECT_EQ(DMSText(16380050, 360000, 6), "45d30'0.50\"");
}

TEST(DecimalAngleText, FullTurnBecomesZero) {
  EXPECT_EQ(DecimalAngleText(2, "", 359.996, 360.0), "0.00");
  EXPECT_EQ(DecimalAngleText(2, "", 359.994, 360.0), "359.99");
  EXPECT_EQ(DecimalAngleText(0, "g", 399.5, 400.0), "0g");    // 399.5 rounds to 400 (even)
  EXPECT_EQ(DecimalAngleText(0, "g", 398.5, 400.0), "398g");  // 398.5 rounds to 398 (even)
  EXPECT_EQ(DecimalAngleText(4, "r", 2 * kPi - 0.00001, 2 * kPi), "0.0000r");
  EXPECT_EQ(DecimalAngleText(3, "r", 1.0, 2 * kPi), "1.000r");
}

TEST(ReplaceFirstCharIgnoreCase, ReplacesTheFirstMatchOnly) {
  EXPECT_EQ(ReplaceFirstCharIgnoreCase("45D30d", 'd', kDeg), "45" + kDeg + "30d");
  EXPECT_EQ(ReplaceFirstCharIgnoreCase("abcABC", 'B', ""), "acABC");
  EXPECT_EQ(ReplaceFirstCharIgnoreCase("Grad", 'g', ""), "rad");
  EXPECT_EQ(ReplaceFirstCharIgnoreCase("xyz", 'q', "!"), "xyz");
  EXPECT_EQ(ReplaceFirstCharIgnoreCase("", 'a', "b"), "");
}

TEST(TryStrToFloatVal, WholeTextWithDecimalPoint) {
  double v = 9;
  EXPECT_TRUE(TryStrToFloatVal("1.5", v));
  EXPECT_EQ(v, 1.5);
  EXPECT_TRUE(TryStrToFloatVal("-2e3", v));
  EXPECT_EQ(v, -2000.0);
  EXPECT_FALSE(TryStrToFloatVal("1,5", v));
  EXPECT_FALSE(TryStrToFloatVal(" 1", v));
  EXPECT_FALSE(TryStrToFloatVal("", v));
}

// ---------------------------------------------------------------------------
// Parsing
// ---------------------------------------------------------------------------

TEST(ParseFeetInches, FeetInchesAndFractions) {
  struct Case {
    const char* text;
    bool ok;
    double inches;
  };
  const Case cases[] = {
      {"5'-3 1/2\"", true, 63.5},
      {"3/8", true, 0.375},
      {"2'", true, 24.0},
      {"2'6", true, 30.0},
      {"2' 6\"", true, 30.0},
      {"5' - 3", true, 63.0},
      {"5'-", true, 60.0},
      {"1/2\"", true, 0.5},
      {"7.25", true, 7.25},
      {"3 1/4\"", true, 3.25},
      {"-5'-3\"", true, -63.0},  // inches extend negative feet away from zero
      {"-3 1/2", true, -3.5},
      {"'6", false, 0},          // the feet part must convert
      {"x'6", false, 0},
      {"1/0", false, 0},
      {"3 1/0", false, 0},
      {"3 x/2", false, 0},
      {"1/2/4", false, 0},
      {"1.5/2", false, 0},
      {"abc", false, 0},
  };
  for (const Case& c : cases) {
    double v = 99;
    EXPECT_EQ(ParseFeetInches(c.text, v), c.ok) << c.text;
    EXPECT_DOUBLE_EQ(v, c.inches) << c.text;
  }
}

TEST(ParseDistance, ByUnitMode) {
  struct Case {
    const char* text;
    int mode;
    bool ok;
    double value;
  };
  const Case cases[] = {
      {"5'-3 1/2\"", 3, true, 63.5},
      {"5'-3 1/2\"", 4, true, 63.5},
      {"5'-3 1/2\"", 2, false, 0},  // decimal mode reads plain numbers only
      {"  1.5  ", 2, true, 1.5},
      {"1e2", 1, true, 100.0},
      {"1.5", 5, true, 1.5},
      {"3 1/4", 5, true, 3.25},
      {"12'", 5, true, 144.0},
      {"1/0", 4, false, 0},
      {"5'-3 1/0\"", 3, false, 0},
      {"", 2, false, 0},
      {"   ", 3, false, 0},
      {"abc", 2, false, 0},
      {"1,5", 2, false, 0},
  };
  for (const Case& c : cases) {
    double v = 99;
    EXPECT_EQ(ParseDistance(c.text, c.mode, v), c.ok) << c.text << " mode " << c.mode;
    EXPECT_DOUBLE_EQ(v, c.value) << c.text << " mode " << c.mode;
  }
}

TEST(ParseAngle, ByUnitMode) {
  struct Case {
    std::string text;
    int mode;
    int direction;
    bool ok;
    double radians;
  };
  const double dms = 45.0 + 30.0 / 60 + 15.0 / 3600;  // 45.5041666...
  const Case cases[] = {
      // Degrees/minutes/seconds.
      {"45d30'15\"", 1, 0, true, Rad(dms)},
      {"45" + kDeg + "30'15", 1, 0, true, Rad(dms)},
      {"45D30'15\"", 1, 0, true, Rad(dms)},
      {"45d 30' 15\"", 1, 0, true, Rad(dms)},
      {"45.5", 1, 0, true, Rad(45.5)},
      {"45d30", 1, 0, true, Rad(45.5)},  // minutes without a mark
      {"45d", 1, 0, true, Rad(45.0)},
      {"45d30'", 1, 0, true, Rad(45.5)},
      {"d30'", 1, 0, true, Rad(0.5)},    // empty degrees count as 0
      {"-45d30'", 1, 0, true, Rad(-45.5)},
      {"45d30'15\"", 1, 1, true, -Rad(dms)},
      {"45dx'", 1, 0, false, 0},
      {"abc", 1, 0, false, 0},
      {"", 1, 0, false, 0},
      // Grads and radians.
      {"100g", 2, 0, true, Rad(90.0)},
      {"100G", 2, 0, true, Rad(90.0)},
      {"50", 2, 0, true, Rad(45.0)},
      {"g", 2, 0, false, 0},
      {"1.5r", 3, 0, true, 1.5},
      {"1.5R", 3, 1, true, -1.5},
      {"1.5x", 3, 0, false, 0},
      // Bearings.
      {"N 45d E", 4, 0, true, Rad(45.0)},
      {"S 45d W", 4, 0, true, Rad(225.0)},
      {"S45dE", 4, 0, true, Rad(315.0)},
      {"N45d30'0\"W", 4, 0, true, Rad(135.5)},
      {"n45d30'e", 4, 0, true, Rad(44.5)},  // lower case is accepted
      {"N 45d E", 4, 1, true, -Rad(45.0)},  // direction negates at the end
      {"X45dE", 4, 0, false, 0},
      {"N45dX", 4, 0, false, 0},
      {"N", 4, 0, false, 0},
      {"NE", 4, 0, false, 0},
      // Decimal degrees.
      {"45" + kDeg, 0, 0, true, Rad(45.0)},
      {"45", 0, 0, true, Rad(45.0)},
      {" -90 ", 0, 0, true, Rad(-90.0)},
      {"45" + kDeg + "x", 0, 0, false, 0},
      {" ", 0, 0, false, 0},
  };
  for (const Case& c : cases) {
    double a = 99;
    EXPECT_EQ(ParseAngle(c.text, c.mode, c.direction, a), c.ok) << c.text << " mode " << c.mode;
    EXPECT_NEAR(a, c.radians, 1e-12) << c.text << " mode " << c.mode;
  }
}

TEST(ParseAngle, RoundTripsFormattedText) {
  // What AngleToText writes, ParseAngle reads back (to the text's precision).
  for (int mode = 0; mode <= 4; ++mode) {
    const double angle = Rad(123.456);
    const std::string text = AngleToText(mode, 8, 0, 0, angle, 0);
    double back = 0;
    ASSERT_TRUE(ParseAngle(text, mode, 0, back)) << text;
    EXPECT_NEAR(back, angle, 1e-7) << text;
  }
}

}  // namespace
