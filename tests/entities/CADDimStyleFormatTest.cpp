// Dimension value formatting: numbers, fractions, unit formats, angles and
// the whole measurement text of a style.
#include <gtest/gtest.h>

#include <string>

#include "entities/CADDimStyle.h"

namespace {

const std::string Deg = "\xC2\xB0";  // "°"
const std::string PM = "\xC2\xB1";   // "±"

TEST(DimFormat, SuppressionBits) {
  // Every value 0..15 survives the round trip through the four switches.
  for (int v = 0; v < 16; ++v)
    EXPECT_EQ(MakeZeroSuppression(SuppressLeadingZeros(v), SuppressTrailingZeros(v), SuppressZeroFeet(v),
                                  SuppressZeroInches(v)),
              v)
        << v;
  struct Case {
    bool lead, trail, feet, inches;
    int value;
  } cases[] = {{false, false, false, false, 1}, {false, false, true, true, 0}, {false, false, false, true, 2},
               {false, false, true, false, 3},  {true, false, false, false, 5}, {true, true, true, true, 12}};
  for (const Case& c : cases) EXPECT_EQ(MakeZeroSuppression(c.lead, c.trail, c.feet, c.inches), c.value);
}

TEST(DimFormat, RoundHalfAwayAndGcd) {
  const std::pair<double, double> rounds[] = {{2.5, 3},  {-2.5, -3}, {0.49, 0},           {-0.5, -1},
                                              {3.5, 4},  {-0.2, 0},  {1e10 + 0.5, 1e10 + 1}};
  for (auto [x, r] : rounds) EXPECT_EQ(RoundHalfAway(x), r) << x;
  EXPECT_EQ(Gcd(12, 18), 6);
  EXPECT_EQ(Gcd(-4, 6), 2);
  EXPECT_EQ(Gcd(0, 0), 0);
  EXPECT_EQ(Gcd(0, 5), 5);
  EXPECT_EQ(Gcd(7, 0), 7);
}

TEST(DimFormat, Decimal) {
  struct Case {
    int precision;
    char sep;
    int zs;
    double value;
    const char* expected;
  } cases[] = {
      {4, '.', 0, 1.5, "1.5000"},
      {4, '.', 8, 1.5, "1.5"},
      {2, '.', 4, 0.5, ".50"},
      {2, ',', 0, -0.001, "0,00"},  // no "-0,00"
      {2, '.', 12, 0.0, "0"},
      {0, '.', 8, 3.0, "3"},
      {0, '.', 8, 10.0, "10"},      // no decimals: integer zeros stay
      {3, '.', 8, 10.0, "10"},
      {12, '.', 0, 1.0 / 3, "0.33333333"},  // precision 12 behaves as 8
      {-3, '.', 0, 2.6, "3"},
      {2, '.', 0, -1.234, "-1.23"},
      {2, ',', 12, -0.5, "-,5"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FormatDimDecimal(c.precision, c.sep, c.zs, c.value), c.expected) << c.value << " p" << c.precision;
}

TEST(DimFormat, Fraction) {
  struct Case {
    int den;
    double value;
    const char* expected;
    std::int64_t whole;
  } cases[] = {
      {16, 2.5, "2 1/2", 2}, {16, 0.5, "1/2", 0}, {16, 3, "3", 3},  {4, 0.126, "1/4", 0},
      {16, 0, "0", 0},       {8, 0.0625, "1/8", 0},  // 0.5 eighths round away to 1
      {0, 2.4, "2", 2},      // a denominator below 1 counts as 1
  };
  for (const Case& c : cases) {
    std::int64_t whole = -9;
    EXPECT_EQ(FormatDimFraction(c.den, whole, c.value), c.expected) << c.value;
    EXPECT_EQ(whole, c.whole) << c.value;
  }
}

TEST(DimFormat, LinearUnitFormats) {
  struct Case {
    int unit, precision, zs;
    double value;
    std::string expected;
  } cases[] = {
      // Architectural, sixteenths.
      {4, 4, 0, 63.5, "5'-3 1/2\""},
      {4, 4, 0, 48, "4'"},
      {4, 4, 3, 48, "4'-0\""},
      {4, 4, 0, 6.5, "6 1/2\""},
      {4, 4, 1, 6.5, "0'-6 1/2\""},
      {4, 4, 0, 23.99, "2'"},       // 11.99 inches round to 12: one more foot
      {4, 4, 0, -63.5, "-5'-3 1/2\""},
      // Engineering.
      {3, 2, 0, 30.5, "2'-6.50\""},
      {3, 2, 0, 23.999, "2'"},
      {3, 2, 3, 24, "2'-0.00\""},
      // Scientific.
      {1, 2, 0, 12345, "1.23E+04"},
      {1, 2, 0, 0.00123, "1.23E-03"},
      {1, 2, 0, 9.996, "1.00E+01"},
      {1, 2, 8, 12000, "1.2E+04"},
      {1, 2, 0, 0, "0.00E+00"},
      // Fractional, eighths.
      {5, 3, 0, 1.375, "1 3/8"},
      // Decimal, also for unknown formats.
      {2, 2, 0, -0.001, "-0.00"},
      {2, 2, 8, -0.001, "0"},
      {0, 3, 0, 1.25, "1.250"},
      {9, 1, 0, 1.25, "1.2"},  // a tie goes to the even digit
  };
  for (const Case& c : cases)
    EXPECT_EQ(FormatDimLinear(c.unit, c.precision, '.', c.zs, "", c.value, 100), c.expected)
        << "unit " << c.unit << " value " << c.value;
}

TEST(DimFormat, SubUnits) {
  struct Case {
    int precision, zs;
    double value, factor;
    const char* suffix;
    const char* expected;
  } cases[] = {
      {2, 4, 0.25, 100, "cm", "25cm"},
      {2, 0, 0.25, 100, "cm", "0.25"},      // without the leading bit
      {2, 4, 0.25, 100, "", ".25"},         // without a suffix
      {2, 4, 0.999, 100, "cm", "1.00"},     // rounds to one unit
      {2, 4, 0.25, 1000, "mm", "250mm"},    // precision 2 - 3 is held at 0
      {4, 12, 0.125, 100, "cm", "12.5cm"},  // precision 4 - 2 = 2, trailing zeros suppressed
      {2, 4, -0.25, 100, "cm", "-25cm"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FormatDimLinear(2, c.precision, '.', c.zs, c.suffix, c.value, c.factor), c.expected) << c.value;
}

TEST(DimFormat, Angles) {
  struct Case {
    int format, precision, zs;
    char sep;
    double degrees;
    std::string expected;
  } cases[] = {
      {0, 2, 0, '.', 45, "45.00" + Deg},
      {0, 2, 2, '.', 45.5, "45.5" + Deg},
      {1, 0, 0, '.', 45.6, "46" + Deg},
      {1, 2, 0, '.', 45.5, "45" + Deg + "30'"},
      {1, 4, 0, '.', 45.51, "45" + Deg + "30'36\""},
      {1, 6, 0, '.', 45.51, "45" + Deg + "30'36.00\""},
      {1, 6, 2, ',', 45.51, "45" + Deg + "30'36\""},
      {1, 6, 0, ',', 45.51, "45" + Deg + "30'36,00\""},
      {2, 2, 0, '.', 90, "100.00g"},
      {2, 2, 1, '.', 0.45, ".50g"},
      {3, 4, 0, '.', 180, "3.1416r"},
      {7, 1, 0, '.', 12.25, "12.2" + Deg},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FormatDimAngle(c.format, c.precision, c.sep, c.zs, c.degrees), c.expected)
        << "format " << c.format << " " << c.degrees;
}

TEST(DimFormat, MeasurementWithTheStandardStyle) {
  struct Case {
    const char* what;
    void (*setup)(TCADDimStyle&);
    double value;
    std::string expected;
  } cases[] = {
      {"plain", [](TCADDimStyle&) {}, 2.5, "2.5000"},
      {"symmetrical tolerance",
       [](TCADDimStyle& s) {
         s.TolMode = true;
         s.TolUpper = 0.1;
         s.TolLower = 0.1;
       },
       2.5, "2.5000 " + PM + "0.1000"},
      {"deviation",
       [](TCADDimStyle& s) {
         s.TolMode = true;
         s.TolUpper = 0.1;
         s.TolLower = 0.2;
       },
       2.5, "2.5000 +0.1000 -0.2000"},
      {"deviation with a zero part",
       [](TCADDimStyle& s) {
         s.TolMode = true;
         s.TolLower = 0.2;
         s.TolZeroSupp = 8;
       },
       2.5, "2.5000 0 -0.2"},
      {"limits",
       [](TCADDimStyle& s) {
         s.LimMode = true;
         s.TolMode = true;  // ignored beside limits
         s.TolUpper = 0.1;
         s.TolLower = 0.2;
       },
       2.5, "2.6000\n2.3000"},
      {"alternate units", [](TCADDimStyle& s) { s.AltEnabled = true; }, 2.5, "2.5000 [63.50]"},
      {"alternate units below",
       [](TCADDimStyle& s) {
         s.AltEnabled = true;
         s.AltBelow = true;
       },
       2.5, "2.5000\n[63.50]"},
      {"alternate deviation",
       [](TCADDimStyle& s) {
         s.AltEnabled = true;
         s.TolMode = true;
         s.TolUpper = 0.1;
         s.TolLower = 0.2;
       },
       2.5, "2.5000 +0.1000 -0.2000 [63.50 +2.54 -5.08]"},
      {"alternate limits",
       [](TCADDimStyle& s) {
         s.AltEnabled = true;
         s.LimMode = true;
         s.TolUpper = 0.1;
         s.TolLower = 0.2;
       },
       2.5, "2.6000\n2.3000 [66.04/58.42]"},
      {"prefixes and suffixes",
       [](TCADDimStyle& s) {
         s.Prefix = "R";
         s.Suffix = " mm";
         s.AltEnabled = true;
         s.AltPrefix = "(";
         s.AltSuffix = " in)";
         s.AltFormat = 8;  // decimal
       },
       2.5, "R2.5000 mm [(63.50 in)]"},
      {"alternate fractions", [](TCADDimStyle& s) {
         s.AltEnabled = true;
         s.AltScale = 1;
         s.AltFormat = 7;  // fractional
       },
       2.5, "2.5000 [2 1/2]"},
      {"linear scale 0 counts as 1", [](TCADDimStyle& s) { s.LinearScale = 0; }, 2.5, "2.5000"},
      {"linear scale", [](TCADDimStyle& s) { s.LinearScale = 2; }, 2.5, "5.0000"},
      {"round off down", [](TCADDimStyle& s) { s.RoundOff = 0.25; }, 2.6, "2.5000"},
      {"round off up", [](TCADDimStyle& s) { s.RoundOff = 0.25; }, 2.63, "2.7500"},
  };
  for (const Case& c : cases) {
    TCADDimStyle S("Standard");
    c.setup(S);
    EXPECT_EQ(S.FormatMeasurement(c.value), c.expected) << c.what;
  }
}

TEST(DimFormat, MeasurementWithTheMetricPreset) {
  TCADDimStyle S("ISO-25");
  S.SetMetricDefaults();
  EXPECT_EQ(S.FormatMeasurement(2.5), "2,5");  // precision 2, trailing zeros suppressed
  EXPECT_EQ(S.FormatMeasurement(10), "10");
  S.AltEnabled = true;  // factor 1/25.4, precision 3: 2.5 / 25.4 = 0.0984...
  EXPECT_EQ(S.FormatMeasurement(2.5), "2,5 [0,098]");

  S.AngularFormat = 1;
  S.AngularPrecision = 6;
  EXPECT_EQ(S.FormatAngularMeasurement(45.51), "45" + Deg + "30'36,00\"");
  S.AngularFormat = 0;
  S.AngularPrecision = 1;
  EXPECT_EQ(S.FormatAngularMeasurement(30), "30,0" + Deg);
}

}  // namespace
