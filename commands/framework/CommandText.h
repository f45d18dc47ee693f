// Small text helpers of the command framework: ASCII case, comparisons
// ignoring ASCII case, and command-line tokens.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace velmo {

// Only the ASCII letters change case; other bytes (UTF-8 included) stay.
std::string AsciiUpper(std::string_view S);
std::string AsciiLower(std::string_view S);
bool SameTextAscii(std::string_view A, std::string_view B);
bool StartsWithText(std::string_view S, std::string_view Prefix);  // ignoring ASCII case
bool ContainsText(std::string_view S, std::string_view Part);      // ignoring ASCII case

// Blanks and tabs separate tokens; a token opened by a double quote runs to
// the next double quote (or the end of the line), blanks included; a quote
// inside a word starts a new token. ab"c d"e gives ab, c d and e; a pair of
// quotes with nothing between gives one empty token.
// (The canvas's command-token reader takes this over when it exists.)
void ParseCommandLineTokens(std::vector<std::string>& Tokens, std::string_view Line);

}  // namespace velmo
