// Wildcard patterns over the names of a drawing's tables (layers,
// linetypes): the patterns a user types into name lists such as "Wall*,0".
//
// A pattern matches a whole name, ignoring ASCII letter case: "*" stands for
// any run of characters (none included), "?" for exactly one character, a
// bracket group such as [abc] for one character of the set, [a-c] for one of
// the range, and a group opened by "[!" for one character outside it. Every
// other character, "#", "@" and "~" included, stands for itself; there is no
// escape character. Characters are bytes: a UTF-8 letter is several of them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace velmo {

// The text holds any of the six characters that make an item of a name list
// a pattern: "*", "?", "#", "@", "~" and "[".
bool HasWildcard(std::string_view Text);
// Pattern matches the whole of Name under the rules above. An unclosed "["
// stands for itself.
bool MatchesNamePattern(std::string_view Name, std::string_view Pattern);
// A comma-separated list: items trimmed (blanks and control characters),
// empty items dropped; blanks do not separate. An item that begins with a
// double quote runs to the closing quote (commas included) and loses the
// quotes.
std::vector<std::string> SplitNameList(std::string_view Text);

}  // namespace velmo
