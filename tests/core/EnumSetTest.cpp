#include <gtest/gtest.h>

#include <cstdint>

#include "core/EnumSet.h"
#include "core/Geometry.h"

namespace {

TEST(EnumSet, BorderSidesUseOneBitPerSide) {
  // The side set is stored bit by bit: bsTop 1, bsBottom 2, bsLeft 4, bsRight 8.
  EXPECT_EQ((TVPBorderSides{bsTop, bsRight}).ToBits(), 9u);
  EXPECT_EQ((TVPBorderSides{bsTop, bsBottom, bsLeft, bsRight}).ToBits(), 15u);
  EXPECT_EQ(TVPBorderSides{}.ToBits(), 0u);

  const TVPBorderSides fromFile = TVPBorderSides::FromBits(6);
  EXPECT_FALSE(fromFile.Contains(bsTop));
  EXPECT_TRUE(fromFile.Contains(bsBottom));
  EXPECT_TRUE(fromFile.Contains(bsLeft));
  EXPECT_FALSE(fromFile.Contains(bsRight));
  EXPECT_EQ(fromFile.Count(), 2);
}

TEST(EnumSet, IncludeExcludeAndOperators) {
  TVPBorderSides s;
  EXPECT_TRUE(s.IsEmpty());
  s.Include(bsLeft);
  s.Include(bsLeft);  // twice is once
  EXPECT_EQ(s.Count(), 1);
  s.Include(bsTop);
  s.Exclude(bsLeft);
  s.Exclude(bsRight);  // absent: no change
  EXPECT_EQ(s, (TVPBorderSides{bsTop}));

  const TVPBorderSides a{bsTop, bsBottom}, b{bsBottom, bsRight};
  EXPECT_EQ(a | b, (TVPBorderSides{bsTop, bsBottom, bsRight}));
  EXPECT_EQ(a & b, (TVPBorderSides{bsBottom}));
  EXPECT_EQ(a - b, (TVPBorderSides{bsTop}));
  EXPECT_NE(a, b);
}

enum class Wide : std::uint8_t { First = 0, Last = 63, Beyond = 64 };

TEST(EnumSet, ValuesWithoutABitAreIgnored) {
  velmo::EnumSet<Wide> s{Wide::First, Wide::Last};
  EXPECT_EQ(s.ToBits(), 0x8000000000000001u);
  s.Include(Wide::Beyond);
  EXPECT_EQ(s.Count(), 2);
  EXPECT_FALSE(s.Contains(Wide::Beyond));

  const velmo::EnumSet<TVPBorderSide> negative{static_cast<TVPBorderSide>(-1)};
  EXPECT_TRUE(negative.IsEmpty());
}

}  // namespace
