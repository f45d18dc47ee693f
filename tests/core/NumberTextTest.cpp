#include <gtest/gtest.h>

#include "core/NumberText.h"

TEST(RoundHalfEven, TiesGoToEven) {
  EXPECT_EQ(velmo::RoundHalfEven(2.5), 2);
}
