// Fixed-digit and station text. Stations are worked out by hand:
// total = round(10^decimals * |value|) (ties to even), then whole intervals,
// "+", the remainder in whole units padded to 3 (interval >= 1000) or 2
// digits, and the decimals.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "core/GeometryText.h"

namespace {

TEST(FormatFloatDigits, FixedDecimals) {
  EXPECT_EQ(FormatFloatDigits(6, 1.5), "1.500000");
  EXPECT_EQ(FormatFloatDigits(0, 2.5), "2");       // exact tie -> even
  EXPECT_EQ(FormatFloatDigits(2, 0.125), "0.12");  // exact tie -> even
  EXPECT_EQ(FormatFloatDigits(3, -0.0004), "0.000");
  EXPECT_EQ(FormatFloatDigits(-1, 1.4), "1");      // negative digits count as 0
}

TEST(FormatFixed6, SixDecimals) {
  EXPECT_EQ(FormatFixed6(1.5), "1.500000");
  EXPECT_EQ(FormatFixed6(0.01), "0.010000");
  EXPECT_EQ(FormatFixed6(1.0), "1.000000");
  EXPECT_EQ(FormatFixed6(0.0), "0.000000");
  EXPECT_EQ(FormatFixed6(-1234.5), "-1234.500000");
}

TEST(InvariantFormat, PointAndNoThousandsSeparator) {
  EXPECT_EQ(InvariantFormat.DecimalSeparator, '.');
  EXPECT_EQ(InvariantFormat.ThousandSeparator, '\0');
}

TEST(FormatStation, IntervalsRemainderAndDecimals) {
  struct Case {
    double value;
    int interval;
    int decimals;
    const char* expected;
  };
  const Case cases[] = {
      {1234.567, 1000, 2, "1+234.57"},
      {1234.567, 100, 2, "12+34.57"},
      {5.0, 1000, 0, "0+005"},
      {-0.001, 1000, 2, "0+000.00"},    // rounds to 0: no sign
      {12.34, 0, 2, "12+00.34"},        // interval 0 behaves as 1
      {12.34, 1, 2, "12+00.34"},
      {12.34, -5, 2, "12+00.34"},
      {1234.5678, 1000, 3, "1+234.568"},
      {12.3, 1000, 3, "0+012.300"},
      {-12.3, 1000, 3, "-0+012.300"},
      {1234.5, 1000, 3, "1+234.500"},
      {40.0, 1000, 3, "0+040.000"},
      {0.125, 1000, 2, "0+000.12"},     // 12.5 hundredths is an exact tie -> 12
      {999.9996, 1000, 3, "1+000.000"}, // rounding carries into the interval
      {25.0, 10, 0, "2+05"},
      {123456.0, 1000, 0, "123+456"},   // the major part is never padded
      {1.5, 1000, 12, "0+001.50000000"},// decimals clamp to 8
      {1.5, 1000, -2, "0+002"},         // and to 0; 1.5 -> 2
  };
  for (const Case& c : cases)
    EXPECT_EQ(FormatStation(c.value, c.interval, c.decimals), c.expected)
        << c.value << " / " << c.interval << " / " << c.decimals;
}

TEST(FormatStation, NotANumberOrInfinite) {
  EXPECT_EQ(FormatStation(std::numeric_limits<double>::quiet_NaN(), 1000, 3), "?");
  EXPECT_EQ(FormatStation(std::numeric_limits<double>::infinity(), 1000, 3), "?");
  EXPECT_EQ(FormatStation(-std::numeric_limits<double>::infinity(), 100, 0), "?");
}

}  // namespace
