// Wildcard patterns over table names and the comma-separated name lists
// they are typed in.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/NamePattern.h"

namespace velmo {
namespace {

TEST(NamePatternTest, MatchesWholeNamesIgnoringCase) {
  struct TCase {
    std::string Name;
    std::string Pattern;
    bool Match;
  };
  const std::vector<TCase> cases = {
      {"Wall-1", "wall*", true},     {"Wall", "Wall*", true},       {"xWall", "Wall*", false},
      {"Door1", "Door?", true},      {"Door12", "Door?", false},    {"A", "[abc]", true},
      {"d", "[a-c]", false},         {"d", "[!a-c]", true},         {"b", "[!a-c]", false},
      {"Door#1", "Door#1", true},    {"Door21", "Door#1", false},   {"a@b~c", "a@b~c", true},
      {"[x", "[x", true},            {"", "*", true},               {"abc", "a*b*c", true},
      {"aXbYc", "a*b*c", true},      {"acb", "a*b*c", false},       {"anything", "**", true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name + " / " + c.Pattern);
    EXPECT_EQ(MatchesNamePattern(c.Name, c.Pattern), c.Match);
  }
}

TEST(NamePatternTest, PatternCharacters) {
  for (const char* p : {"a*", "a?", "a#", "a@", "a~", "a[b]"}) EXPECT_TRUE(HasWildcard(p)) << p;
  EXPECT_FALSE(HasWildcard("Walls-1 (old)"));
}

// A long pattern against a long name stays quick (no recursion, no
// exponential backtracking).
TEST(NamePatternTest, ManyStarsDoNotBlowUp) {
  const std::string name(2000, 'a');
  std::string pattern;
  for (int i = 0; i < 200; ++i) pattern += "*a";
  pattern += "b";
  EXPECT_FALSE(MatchesNamePattern(name, pattern));
}

TEST(NamePatternTest, SplitsListsAtCommasOnly) {
  EXPECT_EQ(SplitNameList("A, B C ,,\"D,E\" , F"), (std::vector<std::string>{"A", "B C", "D,E", "F"}));
  EXPECT_EQ(SplitNameList(""), std::vector<std::string>{});
  EXPECT_EQ(SplitNameList(" , "), std::vector<std::string>{});
  EXPECT_EQ(SplitNameList("\"open"), std::vector<std::string>{"open"});
}

}  // namespace
}  // namespace velmo
