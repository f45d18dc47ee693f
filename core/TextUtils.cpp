#include "core/TextUtils.h"

#include <algorithm>

namespace velmo {

std::string AsciiUpper(std::string_view S) {
  std::string out(S);
  for (char& c : out) c = UpperAscii(c);
  return out;
}

std::string AsciiLower(std::string_view S) {
  std::string out(S);
  for (char& c : out) c = LowerAscii(c);
  return out;
}

bool SameTextAscii(std::string_view A, std::string_view B) {
  if (A.size() != B.size()) return false;
  for (std::size_t i = 0; i < A.size(); ++i)
    if (LowerAscii(A[i]) != LowerAscii(B[i])) return false;
  return true;
}

int CompareTextAscii(std::string_view A, std::string_view B) {
  const std::size_t n = std::min(A.size(), B.size());
  for (std::size_t i = 0; i < n; ++i) {
    const auto a = static_cast<unsigned char>(LowerAscii(A[i]));
    const auto b = static_cast<unsigned char>(LowerAscii(B[i]));
    if (a != b) return a < b ? -1 : 1;
  }
  if (A.size() == B.size()) return 0;
  return A.size() < B.size() ? -1 : 1;
}

bool StartsWithText(std::string_view S, std::string_view Prefix) {
  return S.size() >= Prefix.size() && SameTextAscii(S.substr(0, Prefix.size()), Prefix);
}

bool ContainsText(std::string_view S, std::string_view Part) {
  if (Part.empty()) return true;
  return AsciiUpper(S).find(AsciiUpper(Part)) != std::string::npos;
}

}  // namespace velmo
