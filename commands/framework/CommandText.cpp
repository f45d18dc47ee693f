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

}  // namespace velmo
