// The scope-exit helpers: the action runs once at the end of the scope, on a
// normal exit and when an exception leaves it; a restored variable gets its
// old value back; several helpers act in the reverse order of declaration.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "core/ScopeExit.h"

namespace {

TEST(ScopeExit, RunsOnceWhenTheScopeEnds) {
  int runs = 0;
  {
    velmo::TScopeExit done([&] { ++runs; });
    EXPECT_EQ(runs, 0);  // not before the end
  }
  EXPECT_EQ(runs, 1);
}

TEST(ScopeExit, RunsWhenAnExceptionLeavesTheScope) {
  int runs = 0;
  EXPECT_THROW(
      {
        velmo::TScopeExit done([&] { ++runs; });
        throw std::runtime_error("leaves the scope");
      },
      std::runtime_error);
  EXPECT_EQ(runs, 1);
}

TEST(RestoreValue, PutsTheOldValueBackOnEveryWayOut) {
  std::string text = "before";
  int number = 7;
  {
    velmo::TRestoreValue keepText(text, "during");
    velmo::TRestoreValue keepNumber(number);
    EXPECT_EQ(text, "during");
    EXPECT_EQ(keepText.Saved(), "before");
    number = 9;  // changed later in the scope: restored all the same
  }
  EXPECT_EQ(text, "before");
  EXPECT_EQ(number, 7);

  bool flag = false;
  const auto setAndThrow = [&] {
    velmo::TRestoreValue keep(flag, true);
    EXPECT_TRUE(flag);
    throw std::logic_error("fails while the flag is set");
  };
  EXPECT_THROW(setAndThrow(), std::logic_error);
  EXPECT_FALSE(flag);
}

TEST(ScopeExit, SeveralActInTheReverseOrderOfDeclaration) {
  std::vector<std::pair<std::string, int>> seen;  // who acted, and the value it saw
  int value = 1;
  {
    velmo::TScopeExit first([&] { seen.emplace_back("first", value); });
    velmo::TRestoreValue keep(value, 2);
    velmo::TScopeExit last([&] { seen.emplace_back("last", value); });
  }
  // The last one sees the scope's value; the first one sees it restored.
  const std::vector<std::pair<std::string, int>> expected{{"last", 2}, {"first", 1}};
  EXPECT_EQ(seen, expected);
}

}  // namespace
