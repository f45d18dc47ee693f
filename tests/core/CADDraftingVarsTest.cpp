// Text forms of the drafting settings: angles in the unit kinds, angle lists
// and "x,y" pairs. Expected texts are worked out by hand.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/CADDraftingVars.h"

namespace {

using Strings = std::vector<std::string>;

TEST(InitDraftingFormat, PointAndNoThousandsSeparator) {
  const velmo::NumberFormatSettings f = InitDraftingFormat();
  EXPECT_EQ(f.DecimalSeparator, '.');
  EXPECT_EQ(f.ThousandSeparator, '\0');
}

TEST(DraftingFormatAngle, UnitKinds) {
  struct Case {
    int kind;
    double degrees;
    const char* expected;
  };
  const Case cases[] = {
      // Decimal degrees, also for unknown kinds.
      {0, 45.5, "45.5"},
      {0, 1.0 / 3.0, "0.33333333"},
      {7, 12.25, "12.25"},
      // Grads and radians.
      {2, 90.0, "100g"},
      {2, 45.0, "50g"},
      {2, 1.0, "1.11111111g"},
      {3, 180.0, "3.1415926536r"},
      {3, 90.0, "1.5707963268r"},
      // Degrees, minutes and seconds to four decimals, zero decimals dropped.
      {1, 45.5, "45d30'0\""},
      {1, 45.0 + 30.0 / 60 + 25.0 / 3600, "45d30'25\""},
      {1, 10.000125, "10d0'0.45\""},  // 0.45 seconds
      {1, -45.5, "-45d30'0\""},       // the magnitude with "-"
      // Bearings: counter-clockwise from east.
      {4, 30.0, "N60d0'0\"E"},
      {4, 200.0, "S70d0'0\"W"},
      {4, 90.0, "N0d0'0\"E"},
      {4, 0.0, "N90d0'0\"E"},
      {4, 100.0, "N10d0'0\"W"},
      {4, 270.0, "S0d0'0\"W"},
      {4, 300.0, "S30d0'0\"E"},
      {4, 390.0, "N60d0'0\"E"},       // directions outside [0, 360) are reduced
      {4, -60.0, "S30d0'0\"E"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FormatAngle(c.kind, c.degrees), c.expected) << "kind " << c.kind << " " << c.degrees;
}

TEST(FormatXYPair, EightDecimalsAtMost) {
  EXPECT_EQ(FormatXYPair(10.0, 5.0), "10,5");
  EXPECT_EQ(FormatXYPair(0.5, -2.25), "0.5,-2.25");
  EXPECT_EQ(FormatXYPair(1.0 / 3.0, 1e-9), "0.33333333,0");
  EXPECT_EQ(FormatXYPair(-1e-9, 2.0), "0,2");
  EXPECT_EQ(FormatXYPair(1234567.5, 0.0), "1234567.5,0");  // no grouping
}

TEST(ParseXYPair, OneOrTwoNumbers) {
  struct Case {
    const char* text;
    bool ok;
    double x;
    double y;
  };
  const Case cases[] = {
      {"10", true, 10, 10},
      {"10,5", true, 10, 5},
      {" 1.5 , -2 ", true, 1.5, -2},
      {"1,2,3", false, 0, 0},
      {"", false, 0, 0},
      {"   ", false, 0, 0},
      {"a,1", false, 0, 0},
      {"1,a", false, 0, 0},
      {"1,", false, 0, 0},
      {",1", false, 0, 0},
      {"1;2", false, 0, 0},
  };
  for (const Case& c : cases) {
    double x = 99;
    double y = 99;
    EXPECT_EQ(ParseXYPair(c.text, x, y), c.ok) << '"' << c.text << '"';
    EXPECT_EQ(x, c.x) << '"' << c.text << '"';
    EXPECT_EQ(y, c.y) << '"' << c.text << '"';
  }
}

TEST(ParsePolarAngleList, ReducedDistinctFirstSeenAtMostTen) {
  struct Case {
    const char* text;
    Strings expected;
  };
  const Case cases[] = {
      // 390 reduces to 30, a duplicate; abc is skipped; "45,5" reads as 45.5.
      {"30;390; 45,5;abc;30", {"30", "45.5"}},
      {"-90", {"270"}},
      {"-450", {"270"}},
      {"360;720;0", {"0"}},
      {"1e3", {"280"}},
      {"0.123456789", {"0.12345679"}},
      {"45,5,5", {}},  // only the first "," becomes "."
      {"", {}},
      {" ;;", {}},
      // A hair below a full turn is the direction 0, not "360".
      {"-0.0000000001", {"0"}},
      // Fifteen distinct angles: the first ten are kept.
      {"1;2;3;4;5;6;7;8;9;10;11;12;13;14;15", {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}},
      // Duplicates do not count towards the ten.
      {"1;1;2;3;4;5;6;7;8;9;10;11", {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}},
  };
  for (const Case& c : cases) EXPECT_EQ(ParsePolarAngleList(c.text), c.expected) << c.text;
}

TEST(NormalizePolarAngleList, JoinsWithSemicolons) {
  EXPECT_EQ(NormalizePolarAngleList("30;390; 45,5;abc;30"), "30;45.5");
  EXPECT_EQ(NormalizePolarAngleList("-90;90"), "270;90");
  EXPECT_EQ(NormalizePolarAngleList(""), "");
}

TEST(FormatAngleList, EachEntryInTheUnitKind) {
  EXPECT_EQ(FormatAngleList("30;200", 4), "N60d0'0\"E;S70d0'0\"W");
  EXPECT_EQ(FormatAngleList("90;45,5", 1), "90d0'0\";45d30'0\"");
  EXPECT_EQ(FormatAngleList("90;-90", 2), "100g;300g");
  EXPECT_EQ(FormatAngleList("abc", 0), "");
}

TEST(ParseAngleListInUnits, TypedAnglesToNormalisedDegrees) {
  struct Case {
    const char* text;
    int kind;
    const char* expected;
  };
  const Case cases[] = {
      {"100g;50", 2, "90;45"},
      {"45d30';90d;400", 1, "45.5;90;40"},
      // Every "," is a decimal point: 45 + 30/60 + 15.5/3600 = 45.50430555...
      {"45d30'15,5\"", 1, "45.50430556"},
      {"N 45d E;S 45d W;n45de", 4, "45;225"},
      {"30,5;-90;;abc", 0, "30.5;270"},
      {"3.14159265358979r", 3, "180"},
      {"xyz", 1, ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ParseAngleListInUnits(c.text, c.kind), c.expected) << c.text << " kind " << c.kind;
}

}  // namespace
