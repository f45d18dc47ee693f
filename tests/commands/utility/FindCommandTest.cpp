// FIND: the matching engine by table (case folding, whole words, wildcards
// that keep UTF-8 characters whole, the formatting-code mask), and the
// command's listing and replacing over texts that a stand-in text kind
// serves, as one undo step that skips locked layers.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "commands/CommandTestHarness.h"
#include "commands/utility/CmdProps.h"
#include "entities/Layer.h"

namespace velmo::test {
namespace {

constexpr TColor kRed = 255;
constexpr TColor kGreen = 32768;
constexpr TColor kDefault = 0x20000000;

// Kinds 0 (single-line text) and 1 (multiline text) served from a map, as
// the text modules will serve them.
class FindTest : public ::testing::Test {
 protected:
  TCommandTestHarness h;
  std::map<TDrawObject*, std::pair<int, std::string>> Texts;
  TFindSettings Saved;

  void SetUp() override {
    Saved = FindSettings();
    FindSettings() = TFindSettings{};
    for (int k = 0; k < 2; ++k) {
      FindTextKind(k).Collect = [this, k](TDrawObject& E, std::vector<TFindTarget>& T) {
        auto it = Texts.find(&E);
        if (it != Texts.end() && it->second.first == k) T.push_back(TFindTarget{&E, k, 0, 0});
      };
      FindTextKind(k).Read = [this](const TFindTarget& T) { return Texts[T.Entity].second; };
      FindTextKind(k).Write = [this](const TFindTarget& T, const std::string& S) { Texts[T.Entity].second = S; };
    }
    h.MarkHistory();
  }
  void TearDown() override {
    for (int k = 0; k < 2; ++k) FindTextKind(k) = TFindTextKind{};
    FindSettings() = Saved;
  }
  TDrawObject* Text(const std::string& S, int Kind = 0) {
    TDrawObject* e = h.AddLine({0, 0, 0}, {1, 1, 0});
    Texts[e] = {Kind, S};
    return e;
  }
  int Count(const std::string& Pattern, const std::string& Text, bool Mask = false) {
    FindSettings().FindText = Pattern;
    std::string result;
    int n = 0;
    ReplaceInText(result, Text, Mask ? FormatCodeMask(Text) : std::vector<bool>{}, false, "", n);
    EXPECT_EQ(result, Text);
    return n;
  }
};

TEST_F(FindTest, MatchingByTable) {
  struct TCase {
    const char* Pattern;
    const char* Text;
    bool MatchCase, Whole, Wild, Mask;
    int Count;
  };
  const TCase cases[] = {
      {"cat", "Cat cAT cat", false, false, false, false, 3},
      {"cat", "Cat cAT cat", true, false, false, false, 1},
      {"cat", "the cat sat", false, true, false, false, 1},
      {"cat", "concat", false, true, false, false, 0},
      {"cat", "\\fArial;cat", false, true, false, true, 1},  // a code ends in ";": still a word start
      {"H", "\\H2.5;x", false, false, false, true, 0},      // never inside a code
      {"a*c", "abcabc", false, false, true, false, 1},      // longest first
      {"?", "\xC3\xA4", false, false, true, false, 1},      // one whole character
      {"\xC3\xA4", "\xC3\x84", false, false, false, false, 1},  // full upper case
      {"", "abc", false, false, false, false, 0},
  };
  for (const TCase& c : cases) {
    FindSettings().FindMatchCase = c.MatchCase;
    FindSettings().FindWholeWords = c.Whole;
    FindSettings().FindWildcards = c.Wild;
    EXPECT_EQ(Count(c.Pattern, c.Text, c.Mask), c.Count) << c.Pattern << " in " << c.Text;
  }
  // A text whose upper case has another byte length (dotless i, two bytes,
  // upper-cases to "I", one byte) folds by ASCII only: "x" still matches,
  // the dotless i is matched exactly.
  FindSettings() = TFindSettings{};
  EXPECT_EQ(Count("X", "x\xC4\xB1"), 1);
  EXPECT_EQ(Count("I", "\xC4\xB1"), 0);
  // Many stars over a long text that never matches: each (text, pattern)
  // position is tried once, not once per way of reaching it.
  FindSettings().FindWildcards = true;
  EXPECT_EQ(Count("*a*a*a*a*a*a*a*a*a*a*a*a*b", std::string(3000, 'a')), 0);
  EXPECT_EQ(Count("a*a*b", "aaaab"), 1);
  FindSettings().FindWildcards = false;
  std::string r;
  int n = 0;
  FindSettings().FindText = "abc";
  ReplaceInText(r, "xabcyABC", {}, true, "", n);
  EXPECT_EQ(r, "xy");
  EXPECT_EQ(n, 2);
  EXPECT_EQ(ListingText(TFindTarget{}, std::string(80, 'a')), std::string(57, 'a') + "...");
  EXPECT_EQ(ListingText(TFindTarget{nullptr, 1, 0, 0}, "{\\fArial;two}\nlines"), "two lines");
}

TEST_F(FindTest, ListSelectsTheMatchesAndRemembersTheText) {
  TDrawObject* a = Text("door and door");
  Text("window");
  TDrawObject* c = Text("{\\H2.5;Door}", 1);
  h.Script({{"FIND", "Enter text to find:"},
            {"door", "Enter an option [Replace/Match case/Whole words/Use wildcards] <List>:"},
            {"Q", "Enter an option [Replace/Match case/Whole words/Use wildcards] <List>:"},
            {"", "Command:"}});
  EXPECT_TRUE(h.HasMessage("Current settings: Match case = No, Whole words = No, Use wildcards = No", kDefault));
  EXPECT_TRUE(h.HasMessage("Invalid option keyword.", kRed));
  EXPECT_TRUE(h.HasMessage("  Line " + a->Handle + ": door and door", kDefault));
  EXPECT_TRUE(h.HasMessage("  Line " + c->Handle + ": Door", kDefault));
  EXPECT_TRUE(h.HasMessage("3 match(es) in 2 object(s).", kDefault));
  EXPECT_EQ(h.SelectedCount(), 2);
  // The text and the options stay for the next run.
  h.MarkHistory();
  h.Script({{"FIND", "Enter text to find <door>:"},
            {"", "Enter an option [Replace/Match case/Whole words/Use wildcards] <List>:"},
            {"M", "Enter an option [Replace/Match case/Whole words/Use wildcards] <List>:"},
            {"L", "Command:"}});
  EXPECT_TRUE(h.HasMessage("Current settings: Match case = Yes, Whole words = No, Use wildcards = No", kDefault));
  EXPECT_TRUE(h.HasMessage("2 match(es) in 1 object(s).", kDefault));
  h.MarkHistory();
  h.Script({{"FIND nothing", "Enter an option [Replace/Match case/Whole words/Use wildcards] <List>:"},
            {"", "Command:"}});
  EXPECT_TRUE(h.HasMessage("No matches found.", kDefault));
}

TEST_F(FindTest, ReplaceIsOneUndoStepAndSkipsLockedLayers) {
  TDrawObject* a = Text("abc abc");
  TDrawObject* b = Text("xabc");
  TDrawObject* locked = Text("abc");
  TLayer* l = h.Canvas.GetOrCreateLayer("LOCKED");
  locked->SetLayer(l);
  l->SetLocked(true);
  int modified = 0;
  h.Canvas.OnModified = [&](TCADCanvas*) { ++modified; };
  const int undo = h.UndoCount();
  h.Script({{"FIND abc", "Enter an option [Replace/Match case/Whole words/Use wildcards] <List>:"},
            {"R", "Enter replacement text:"},
            {"", "Command:"}});
  EXPECT_TRUE(h.HasMessage("3 match(es) replaced.", kGreen));
  EXPECT_EQ(Texts[a].second, " ");
  EXPECT_EQ(Texts[b].second, "x");
  EXPECT_EQ(Texts[locked].second, "abc");
  EXPECT_EQ(h.UndoCount(), undo + 1);
  EXPECT_EQ(h.UndoText(), "FIND");
  EXPECT_GT(modified, 0);
  h.Canvas.Undo();
  EXPECT_EQ(Texts[a].second, "abc abc");
  EXPECT_EQ(Texts[b].second, "xabc");
  h.Canvas.Redo();
  EXPECT_EQ(Texts[b].second, "x");
  // A replacement equal to the match changes nothing: no step.
  h.MarkHistory();
  h.Script({{"FIND x", "Enter an option [Replace/Match case/Whole words/Use wildcards] <List>:"},
            {"R", "Enter replacement text:"},
            {"x", "Command:"}});
  EXPECT_TRUE(h.HasMessage("No matches found.", kDefault));
  EXPECT_EQ(h.UndoCount(), undo + 1);
}

}  // namespace
}  // namespace velmo::test
