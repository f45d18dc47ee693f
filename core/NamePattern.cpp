#include "core/NamePattern.h"

#include "core/NumberText.h"
#include "core/TextUtils.h"

namespace velmo {

namespace {

// The bracket group that starts at Pattern[P] ("["): whether C belongs to it,
// and the position after its "]". False (End unchanged) when the group is
// not closed.
bool MatchBracket(std::string_view Pattern, std::size_t P, char C, bool& Member, std::size_t& End) {
  std::size_t i = P + 1;
  bool negate = false;
  if (i < Pattern.size() && Pattern[i] == '!') {
    negate = true;
    ++i;
  }
  const char c = LowerAscii(C);
  bool found = false;
  bool first = true;
  while (i < Pattern.size() && (Pattern[i] != ']' || first)) {
    first = false;
    const char lo = LowerAscii(Pattern[i]);
    if (i + 2 < Pattern.size() && Pattern[i + 1] == '-' && Pattern[i + 2] != ']') {
      const char hi = LowerAscii(Pattern[i + 2]);
      if (c >= lo && c <= hi) found = true;
      i += 3;
    } else {
      if (c == lo) found = true;
      ++i;
    }
  }
  if (i >= Pattern.size()) return false;  // no closing bracket
  Member = found != negate;
  End = i + 1;
  return true;
}

}  // namespace

bool HasWildcard(std::string_view Text) { return Text.find_first_of("*?#@~[") != std::string_view::npos; }

bool MatchesNamePattern(std::string_view Name, std::string_view Pattern) {
  // Iterative matching with one backtrack point for the last "*": linear in
  // practice and never recursive, whatever the user typed.
  std::size_t n = 0, p = 0;
  std::size_t starP = std::string_view::npos, starN = 0;
  while (n < Name.size()) {
    if (p < Pattern.size()) {
      const char pc = Pattern[p];
      if (pc == '*') {
        starP = p++;
        starN = n;
        continue;
      }
      if (pc == '?') {
        ++p;
        ++n;
        continue;
      }
      if (pc == '[') {
        bool member = false;
        std::size_t end = 0;
        if (MatchBracket(Pattern, p, Name[n], member, end)) {
          if (member) {
            p = end;
            ++n;
            continue;
          }
        } else if (LowerAscii(Name[n]) == '[') {
          ++p;
          ++n;
          continue;
        }
      } else if (LowerAscii(pc) == LowerAscii(Name[n])) {
        ++p;
        ++n;
        continue;
      }
    }
    if (starP == std::string_view::npos) return false;
    p = starP + 1;
    n = ++starN;
  }
  while (p < Pattern.size() && Pattern[p] == '*') ++p;
  return p == Pattern.size();
}

std::vector<std::string> SplitNameList(std::string_view Text) {
  std::vector<std::string> items;
  std::size_t i = 0;
  while (i <= Text.size()) {
    // Leading blanks of the item, then a quoted item or one up to the comma.
    std::size_t start = i;
    while (start < Text.size() && static_cast<unsigned char>(Text[start]) <= 32) ++start;
    std::string item;
    std::size_t next;
    if (start < Text.size() && Text[start] == '"') {
      const std::size_t close = Text.find('"', start + 1);
      const std::size_t stop = close == std::string_view::npos ? Text.size() : close;
      item = std::string(Text.substr(start + 1, stop - start - 1));
      const std::size_t comma = Text.find(',', stop);
      next = comma == std::string_view::npos ? Text.size() + 1 : comma + 1;
    } else {
      const std::size_t comma = Text.find(',', start);
      const std::size_t stop = comma == std::string_view::npos ? Text.size() : comma;
      item = std::string(Text.substr(start, stop - start));
      next = comma == std::string_view::npos ? Text.size() + 1 : comma + 1;
    }
    item = Trim(item);
    if (!item.empty()) items.push_back(std::move(item));
    i = next;
  }
  return items;
}

}  // namespace velmo
