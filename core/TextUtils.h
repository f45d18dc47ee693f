// ASCII case helpers: names of layers, linetypes, blocks, styles and the like
// are compared without regard to ASCII letter case; other bytes (UTF-8
// included) compare as they are.
#pragma once

#include <string>
#include <string_view>

namespace velmo {

inline char UpperAscii(char C) { return (C >= 'a' && C <= 'z') ? static_cast<char>(C - 'a' + 'A') : C; }
inline char LowerAscii(char C) { return (C >= 'A' && C <= 'Z') ? static_cast<char>(C - 'A' + 'a') : C; }

// The text with only its ASCII letters changed.
std::string AsciiUpper(std::string_view S);
std::string AsciiLower(std::string_view S);

bool SameTextAscii(std::string_view A, std::string_view B);
// <0, 0 or >0 comparing the lower-cased bytes (a prefix sorts first).
int CompareTextAscii(std::string_view A, std::string_view B);
bool StartsWithText(std::string_view S, std::string_view Prefix);  // ignoring ASCII case
bool ContainsText(std::string_view S, std::string_view Part);      // ignoring ASCII case

// The file-name part of a path (after the last "/" or "\").
inline std::string_view FileNamePart(std::string_view Path) {
  const std::size_t p = Path.find_last_of("/\\");
  return p == std::string_view::npos ? Path : Path.substr(p + 1);
}

}  // namespace velmo
