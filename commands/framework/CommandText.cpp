#include "commands/framework/CommandText.h"

namespace velmo {
namespace {

char UpperChar(char C) { return (C >= 'a' && C <= 'z') ? static_cast<char>(C - 'a' + 'A') : C; }
char LowerChar(char C) { return (C >= 'A' && C <= 'Z') ? static_cast<char>(C - 'A' + 'a') : C; }

}  // namespace

std::string AsciiUpper(std::string_view S) {
  std::string out(S);
  for (char& c : out) c = UpperChar(c);
  return out;
}

std::string AsciiLower(std::string_view S) {
  std::string out(S);
  for (char& c : out) c = LowerChar(c);
  return out;
}

bool SameTextAscii(std::string_view A, std::string_view B) {
  if (A.size() != B.size()) return false;
  for (std::size_t i = 0; i < A.size(); ++i)
    if (UpperChar(A[i]) != UpperChar(B[i])) return false;
  return true;
}

bool StartsWithText(std::string_view S, std::string_view Prefix) {
  return S.size() >= Prefix.size() && SameTextAscii(S.substr(0, Prefix.size()), Prefix);
}

bool ContainsText(std::string_view S, std::string_view Part) {
  if (Part.empty()) return true;
  return AsciiUpper(S).find(AsciiUpper(Part)) != std::string::npos;
}

void ParseCommandLineTokens(std::vector<std::string>& Tokens, std::string_view Line) {
  Tokens.clear();
  std::size_t i = 0;
  const std::size_t n = Line.size();
  while (true) {
    while (i < n && (Line[i] == ' ' || Line[i] == '\t')) ++i;
    if (i >= n) break;
    if (Line[i] == '"') {
      const std::size_t start = i + 1;
      std::size_t close = Line.find('"', start);
      if (close == std::string_view::npos) {
        Tokens.emplace_back(Line.substr(start));
        i = n;
      } else {
        Tokens.emplace_back(Line.substr(start, close - start));
        i = close + 1;
      }
    } else {
      const std::size_t start = i;
      while (i < n && Line[i] != ' ' && Line[i] != '\t' && Line[i] != '"') ++i;
      Tokens.emplace_back(Line.substr(start, i - start));
    }
  }
}

}  // namespace velmo
