#include "core/Utf8Case.h"

#include <locale.h>
#include <wctype.h>

#include <cstdint>

namespace velmo {
namespace {

// The C library's UTF-8 locale, made once; nullptr when it is missing, and
// then only ASCII letters change case.
locale_t Utf8Locale() {
  static const locale_t loc = [] {
    locale_t l = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
    if (l == static_cast<locale_t>(nullptr)) l = newlocale(LC_CTYPE_MASK, "C.utf8", static_cast<locale_t>(nullptr));
    return l;
  }();
  return loc;
}

// Decodes one character at Pos; Len its byte count (1 for a malformed byte,
// with CodePoint -1).
std::int32_t Decode(std::string_view S, std::size_t Pos, std::size_t& Len) {
  const auto b0 = static_cast<unsigned char>(S[Pos]);
  Len = 1;
  if (b0 < 0x80) return b0;
  int extra = 0;
  std::int32_t cp = 0;
  if ((b0 & 0xE0) == 0xC0) {
    extra = 1;
    cp = b0 & 0x1F;
  } else if ((b0 & 0xF0) == 0xE0) {
    extra = 2;
    cp = b0 & 0x0F;
  } else if ((b0 & 0xF8) == 0xF0) {
    extra = 3;
    cp = b0 & 0x07;
  } else {
    return -1;
  }
  if (Pos + static_cast<std::size_t>(extra) >= S.size()) return -1;
  for (int i = 1; i <= extra; ++i) {
    const auto b = static_cast<unsigned char>(S[Pos + static_cast<std::size_t>(i)]);
    if ((b & 0xC0) != 0x80) return -1;
    cp = (cp << 6) | (b & 0x3F);
  }
  Len = static_cast<std::size_t>(extra) + 1;
  return cp;
}

void Encode(std::int32_t Cp, std::string& Out) {
  const auto c = static_cast<std::uint32_t>(Cp);
  if (c < 0x80) {
    Out += static_cast<char>(c);
  } else if (c < 0x800) {
    Out += static_cast<char>(0xC0 | (c >> 6));
    Out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    Out += static_cast<char>(0xE0 | (c >> 12));
    Out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    Out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    Out += static_cast<char>(0xF0 | (c >> 18));
    Out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    Out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    Out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

}  // namespace

std::string Utf8Upper(std::string_view Text) {
  std::string out;
  out.reserve(Text.size());
  const locale_t loc = Utf8Locale();
  for (std::size_t i = 0; i < Text.size();) {
    std::size_t len = 1;
    const std::int32_t cp = Decode(Text, i, len);
    if (cp < 0) {
      out += Text[i];
    } else if (cp < 0x80) {
      out += (cp >= 'a' && cp <= 'z') ? static_cast<char>(cp - 32) : static_cast<char>(cp);
    } else if (loc != static_cast<locale_t>(nullptr)) {
      Encode(static_cast<std::int32_t>(towupper_l(static_cast<wint_t>(cp), loc)), out);
    } else {
      out.append(Text.substr(i, len));
    }
    i += len;
  }
  return out;
}

std::size_t Utf8Length(std::string_view Text) {
  std::size_t n = 0;
  for (std::size_t i = 0; i < Text.size(); ++n) {
    std::size_t len = 1;
    Decode(Text, i, len);
    i += len;
  }
  return n;
}

std::string Utf8Left(std::string_view Text, std::size_t Count) {
  std::size_t i = 0;
  for (std::size_t n = 0; n < Count && i < Text.size(); ++n) {
    std::size_t len = 1;
    Decode(Text, i, len);
    i += len;
  }
  return std::string(Text.substr(0, i));
}

}  // namespace velmo
