// Small text helpers of the command framework: ASCII case and comparisons
// ignoring ASCII case.
#pragma once

#include <string>
#include <string_view>

namespace velmo {

// Only the ASCII letters change case; other bytes (UTF-8 included) stay.
std::string AsciiUpper(std::string_view S);
std::string AsciiLower(std::string_view S);
bool SameTextAscii(std::string_view A, std::string_view B);
bool StartsWithText(std::string_view S, std::string_view Prefix);  // ignoring ASCII case
bool ContainsText(std::string_view S, std::string_view Part);      // ignoring ASCII case

}  // namespace velmo
