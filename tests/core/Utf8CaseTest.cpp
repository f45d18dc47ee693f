// Upper case and character counts of UTF-8 text, by table.
#include "core/Utf8Case.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Utf8Case, UpperLengthAndLeft) {
  struct TCase {
    const char* Text;
    const char* Upper;
    std::size_t Length;
  };
  const TCase cases[] = {
      {"door_1", "DOOR_1", 6},
      {"t\xC3\xBCren", "T\xC3\x9CREN", 5},        // ü -> Ü, same length
      {"\xC4\xB1", "I", 1},                       // dotless i -> I, one byte shorter
      {"\xCE\xB1\xCE\xB2", "\xCE\x91\xCE\x92", 2},  // Greek alpha beta
      {"a\xFF" "b", "A\xFF" "B", 3},              // a malformed byte passes through
      {"x\xC3", "X\xC3", 2},                      // a cut character at the end too
      {"", "", 0},
  };
  for (const TCase& c : cases) {
    EXPECT_EQ(velmo::Utf8Upper(c.Text), c.Upper) << c.Text;
    EXPECT_EQ(velmo::Utf8Length(c.Text), c.Length) << c.Text;
  }
  EXPECT_EQ(velmo::Utf8Left("\xC3\xA4\xC3\xB6x", 2), "\xC3\xA4\xC3\xB6");
  EXPECT_EQ(velmo::Utf8Left("ab", 5), "ab");
}

}  // namespace
