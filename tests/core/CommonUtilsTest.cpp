#include <gtest/gtest.h>

#include "core/CommonUtils.h"

namespace {

TEST(FormatInvariant3, AtMostThreeDecimals) {
  EXPECT_EQ(FormatInvariant3(2.50049), "2.5");
  EXPECT_EQ(FormatInvariant3(1.0), "1");
  EXPECT_EQ(FormatInvariant3(1234.5), "1234.5");  // the picture asks for no grouping
  EXPECT_EQ(FormatInvariant3(0.0005), "0.001");   // 0.000500000000000000010408... rounds up
  EXPECT_EQ(FormatInvariant3(0.0125), "0.013");   // 0.01250000000000000069... rounds up
  EXPECT_EQ(FormatInvariant3(-0.0004), "0");
  EXPECT_EQ(FormatInvariant3(-2.25), "-2.25");
}

TEST(TryStrToFloatInvariant, TrimmedDecimalNumber) {
  struct Case {
    const char* text;
    bool ok;
    double value;
  };
  const Case cases[] = {
      {"1.5", true, 1.5},
      {" 1.5 ", true, 1.5},
      {"\t-2e3\n", true, -2000.0},
      {"1,5", false, 0},      // "," is the thousands separator, never a decimal point
      {"1,234.5", false, 0},  // and a text holding it is refused
      {"abc", false, 0},
      {"", false, 0},
      {"   ", false, 0},
      {"1.5 m", false, 0},
  };
  for (const Case& c : cases) {
    double v = 99;
    EXPECT_EQ(TryStrToFloatInvariant(c.text, v), c.ok) << '"' << c.text << '"';
    EXPECT_EQ(v, c.value) << '"' << c.text << '"';
  }
}

}  // namespace
