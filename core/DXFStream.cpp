#include "core/DXFStream.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <limits>

#include "core/NumberText.h"

namespace {

constexpr std::size_t kBinaryBufferSize = 65536;
// Largest chunk of binary data written in one group, as in ASCII files
// (254 hexadecimal digits per line).
constexpr std::size_t kBinaryChunkSize = 127;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsBlank(char c) { return c == ' ' || c == '\t'; }

int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Four hexadecimal digits at Text[Pos..Pos+4).
bool ParseHex4(std::string_view Text, std::size_t Pos, std::uint32_t& Value) {
  if (Pos + 4 > Text.size()) return false;
  Value = 0;
  for (std::size_t i = Pos; i < Pos + 4; ++i) {
    const int d = HexDigitValue(Text[i]);
    if (d < 0) return false;
    Value = Value * 16 + static_cast<std::uint32_t>(d);
  }
  return true;
}

void AppendUtf8(std::string& Out, std::uint32_t Cp) {
  if (Cp < 0x80) {
    Out += static_cast<char>(Cp);
  } else if (Cp < 0x800) {
    Out += static_cast<char>(0xC0 | (Cp >> 6));
    Out += static_cast<char>(0x80 | (Cp & 0x3F));
  } else if (Cp < 0x10000) {
    Out += static_cast<char>(0xE0 | (Cp >> 12));
    Out += static_cast<char>(0x80 | ((Cp >> 6) & 0x3F));
    Out += static_cast<char>(0x80 | (Cp & 0x3F));
  } else {
    Out += static_cast<char>(0xF0 | (Cp >> 18));
    Out += static_cast<char>(0x80 | ((Cp >> 12) & 0x3F));
    Out += static_cast<char>(0x80 | ((Cp >> 6) & 0x3F));
    Out += static_cast<char>(0x80 | (Cp & 0x3F));
  }
}

// Length and code point of the UTF-8 character at Text[Pos]; 0 when the bytes
// there start no valid character (bad lead byte, missing or bad continuation
// bytes, overlong forms, surrogates, values beyond U+10FFFF).
std::size_t DecodeUtf8At(std::string_view Text, std::size_t Pos, std::uint32_t& Cp) {
  const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(Text[i]); };
  const std::uint8_t b0 = byte(Pos);
  std::size_t len = 0;
  std::uint8_t lo = 0x80, hi = 0xBF;  // allowed range of the second byte
  if (b0 < 0x80) {
    Cp = b0;
    return 1;
  } else if (b0 >= 0xC2 && b0 <= 0xDF) {
    len = 2;
    Cp = b0 & 0x1F;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    len = 3;
    Cp = b0 & 0x0F;
    if (b0 == 0xE0) lo = 0xA0;
    if (b0 == 0xED) hi = 0x9F;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    len = 4;
    Cp = b0 & 0x07;
    if (b0 == 0xF0) lo = 0x90;
    if (b0 == 0xF4) hi = 0x8F;
  } else {
    return 0;
  }
  if (Pos + len > Text.size()) return 0;
  for (std::size_t i = 1; i < len; ++i) {
    const std::uint8_t b = byte(Pos + i);
    const std::uint8_t min = i == 1 ? lo : 0x80;
    const std::uint8_t max = i == 1 ? hi : 0xBF;
    if (b < min || b > max) return 0;
    Cp = (Cp << 6) | (b & 0x3F);
  }
  return len;
}

void AppendHex4(std::string& Out, std::uint32_t Value) {
  static const char kDigits[] = "0123456789ABCDEF";
  Out += "\\U+";
  for (int shift = 12; shift >= 0; shift -= 4) Out += kDigits[(Value >> shift) & 0xF];
}

bool HasHighByte(std::string_view Text) {
  return std::any_of(Text.begin(), Text.end(),
                     [](char c) { return static_cast<std::uint8_t>(c) >= 0x80; });
}

// Upper-case hexadecimal of an unsigned value, at least MinDigits digits.
std::string UpperHex(std::uint64_t Value, int MinDigits) {
  char buf[32];
  const auto r = std::to_chars(buf, buf + sizeof buf, Value, 16);
  std::string text(buf, r.ptr);
  for (char& c : text) {
    if (c >= 'a' && c <= 'f') c = static_cast<char>(c - 'a' + 'A');
  }
  if (static_cast<int>(text.size()) < MinDigits) {
    text.insert(0, static_cast<std::size_t>(MinDigits) - text.size(), '0');
  }
  return text;
}

// The bytes of hexadecimal text; false when it is not an even number of
// hexadecimal digits (blanks around are ignored).
bool HexToBytes(std::string_view Text, std::string& Bytes) {
  Text = velmo::TrimView(Text);
  Bytes.clear();
  if (Text.size() % 2 != 0) return false;
  Bytes.reserve(Text.size() / 2);
  for (std::size_t i = 0; i < Text.size(); i += 2) {
    const int h = HexDigitValue(Text[i]);
    const int l = HexDigitValue(Text[i + 1]);
    if (h < 0 || l < 0) {
      Bytes.clear();
      return false;
    }
    Bytes += static_cast<char>(h * 16 + l);
  }
  return true;
}

std::string BytesToHex(const std::uint8_t* Bytes, std::size_t Count) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string text;
  text.reserve(Count * 2);
  for (std::size_t i = 0; i < Count; ++i) {
    text += kDigits[Bytes[i] >> 4];
    text += kDigits[Bytes[i] & 0xF];
  }
  return text;
}

std::uint64_t LoadLE(const std::uint8_t* Bytes, std::size_t Count) {
  std::uint64_t v = 0;
  for (std::size_t i = 0; i < Count; ++i) v |= static_cast<std::uint64_t>(Bytes[i]) << (8 * i);
  return v;
}

bool IsIntegerKind(TDxfValueKind Kind) {
  return Kind == dvkInt16 || Kind == dvkInt32 || Kind == dvkInt64 || Kind == dvkBoolean;
}

}  // namespace

// ---------------------------------------------------------------------------
// Value kinds, escapes and code pages
// ---------------------------------------------------------------------------

TDxfValueKind DxfValueKind(std::int32_t Code) {
  const auto in = [Code](std::int32_t lo, std::int32_t hi) { return Code >= lo && Code <= hi; };
  if (Code == 5) return dvkHandle;
  if (in(0, 9) || Code == 100 || Code == 102 || Code == 105 || in(300, 309)) return dvkText;
  if (Code == 1004 || in(310, 319)) return dvkBinary;
  if (in(1000, 1009)) return dvkText;
  if (in(320, 339) || in(390, 399)) return dvkHandle;
  if (in(10, 59) || in(110, 149) || in(210, 239) || in(460, 469) || in(1010, 1059)) return dvkReal;
  if (in(60, 79) || in(170, 179) || in(270, 289) || in(370, 389) || in(400, 409) ||
      in(1060, 1070))
    return dvkInt16;
  if (in(90, 99) || in(420, 429) || in(440, 459) || Code == 1071) return dvkInt32;
  if (in(160, 169)) return dvkInt64;
  if (in(290, 299)) return dvkBoolean;
  return dvkOther;
}

std::string DecodeDxfUnicodeEscapes(std::string_view Text) {
  if (Text.find("\\U+") == std::string_view::npos) return std::string(Text);
  std::string out;
  out.reserve(Text.size());
  const auto escapeAt = [&](std::size_t i, std::uint32_t& cp) {
    return i + 7 <= Text.size() && Text[i] == '\\' && Text[i + 1] == 'U' && Text[i + 2] == '+' &&
           ParseHex4(Text, i + 3, cp);
  };
  std::size_t i = 0;
  while (i < Text.size()) {
    std::uint32_t cp = 0;
    if (!escapeAt(i, cp)) {
      out += Text[i++];
      continue;
    }
    std::uint32_t low = 0;
    if (cp >= 0xD800 && cp <= 0xDBFF && escapeAt(i + 7, low) && low >= 0xDC00 && low <= 0xDFFF) {
      AppendUtf8(out, 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00));
      i += 14;
      continue;
    }
    AppendUtf8(out, cp >= 0xD800 && cp <= 0xDFFF ? 0xFFFD : cp);
    i += 7;
  }
  return out;
}

std::string EncodeDxfText(std::string_view Value, const std::string& CodePage) {
  if (CodePage.empty() || !HasHighByte(Value)) return std::string(Value);
  velmo::DxfCodePageConverter converter;
  return velmo::EncodeDxfText(Value, CodePage, converter);
}

namespace velmo {

bool DxfTextLessNoCase::operator()(std::string_view A, std::string_view B) const {
  const std::size_t n = std::min(A.size(), B.size());
  for (std::size_t i = 0; i < n; ++i) {
    char a = A[i], b = B[i];
    if (a >= 'a' && a <= 'z') a = static_cast<char>(a - 'a' + 'A');
    if (b >= 'a' && b <= 'z') b = static_cast<char>(b - 'a' + 'A');
    if (a != b) return static_cast<unsigned char>(a) < static_cast<unsigned char>(b);
  }
  return A.size() < B.size();
}

std::string DxfUpperAscii(std::string_view Text) {
  std::string out(Text);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

DxfCodePageConverter::~DxfCodePageConverter() { Close(); }

void DxfCodePageConverter::Close() {
  if (toUtf8_) iconv_close(static_cast<iconv_t>(toUtf8_));
  if (fromUtf8_) iconv_close(static_cast<iconv_t>(fromUtf8_));
  toUtf8_ = nullptr;
  fromUtf8_ = nullptr;
  opened_ = false;
}

bool DxfCodePageConverter::Open(const std::string& CodePage) {
  if (CodePage.empty()) return false;
  if (opened_ && name_ == CodePage) return toUtf8_ != nullptr && fromUtf8_ != nullptr;
  Close();
  name_ = CodePage;
  opened_ = true;
  iconv_t to = iconv_open("UTF-8", CodePage.c_str());
  iconv_t from = iconv_open(CodePage.c_str(), "UTF-8");
  if (to == reinterpret_cast<iconv_t>(-1) || from == reinterpret_cast<iconv_t>(-1)) {
    if (to != reinterpret_cast<iconv_t>(-1)) iconv_close(to);
    if (from != reinterpret_cast<iconv_t>(-1)) iconv_close(from);
    return false;
  }
  toUtf8_ = to;
  fromUtf8_ = from;
  return true;
}

bool DxfCodePageConverter::ToUtf8(const std::string& CodePage, std::string_view Bytes,
                                  std::string& Out) {
  if (!Open(CodePage)) return false;
  iconv_t cd = static_cast<iconv_t>(toUtf8_);
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  std::string result;
  result.reserve(Bytes.size() + Bytes.size() / 2);
  char* in = const_cast<char*>(Bytes.data());
  std::size_t inLeft = Bytes.size();
  char chunk[1024];
  char* out = chunk;
  std::size_t outLeft = sizeof chunk;
  while (inLeft > 0) {
    out = chunk;
    outLeft = sizeof chunk;
    const std::size_t r = iconv(cd, &in, &inLeft, &out, &outLeft);
    const int err = errno;
    result.append(chunk, static_cast<std::size_t>(out - chunk));
    if (r != static_cast<std::size_t>(-1) || err == E2BIG) continue;
    // A byte without a Unicode mapping, or an incomplete sequence at the end.
    AppendUtf8(result, 0xFFFD);
    if (err != EILSEQ) break;
    ++in;
    --inLeft;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
  }
  out = chunk;
  outLeft = sizeof chunk;
  iconv(cd, nullptr, nullptr, &out, &outLeft);  // shift state, if any
  result.append(chunk, static_cast<std::size_t>(out - chunk));
  Out = std::move(result);
  return true;
}

bool DxfCodePageConverter::FromUtf8(const std::string& CodePage, std::string_view Character,
                                    std::string& Out) {
  if (!Open(CodePage)) return false;
  iconv_t cd = static_cast<iconv_t>(fromUtf8_);
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  char* in = const_cast<char*>(Character.data());
  std::size_t inLeft = Character.size();
  char buf[64];
  char* out = buf;
  std::size_t outLeft = sizeof buf;
  const std::size_t r = iconv(cd, &in, &inLeft, &out, &outLeft);
  // A non-zero count means an irreversible (approximate) conversion.
  if (r != 0 || inLeft != 0) return false;
  if (iconv(cd, nullptr, nullptr, &out, &outLeft) == static_cast<std::size_t>(-1)) return false;
  Out.assign(buf, static_cast<std::size_t>(out - buf));
  return true;
}

std::string EncodeDxfText(std::string_view Value, const std::string& CodePage,
                          DxfCodePageConverter& Converter) {
  if (CodePage.empty() || !HasHighByte(Value)) return std::string(Value);
  std::string out;
  out.reserve(Value.size() + 8);
  std::string converted;
  std::size_t i = 0;
  while (i < Value.size()) {
    const auto b = static_cast<std::uint8_t>(Value[i]);
    if (b < 0x80) {
      out += Value[i++];
      continue;
    }
    std::uint32_t cp = 0;
    const std::size_t len = DecodeUtf8At(Value, i, cp);
    if (len == 0) {
      out += '?';
      ++i;
      continue;
    }
    if (Converter.FromUtf8(CodePage, Value.substr(i, len), converted) && !converted.empty() &&
        converted.find('?') == std::string::npos) {
      out += converted;
    } else if (cp > 0xFFFF) {
      AppendHex4(out, 0xD800 + ((cp - 0x10000) >> 10));
      AppendHex4(out, 0xDC00 + ((cp - 0x10000) & 0x3FF));
    } else {
      AppendHex4(out, cp);
    }
    i += len;
  }
  return out;
}

// --- TDxfNameValueList -------------------------------------------------------

void TDxfNameValueList::Clear() {
  entries_.clear();
  index_.clear();
}

void TDxfNameValueList::Add(std::string_view Name, std::string_view Value) {
  entries_.emplace_back(std::string(Name), std::string(Value));
  index_.try_emplace(DxfUpperAscii(Name), entries_.size() - 1);
}

int TDxfNameValueList::IndexOfName(std::string_view Name) const {
  const auto it = index_.find(DxfUpperAscii(Name));
  return it == index_.end() ? -1 : static_cast<int>(it->second);
}

std::string TDxfNameValueList::Values(std::string_view Name) const {
  const int i = IndexOfName(Name);
  return i < 0 ? std::string() : entries_[static_cast<std::size_t>(i)].second;
}

bool TDxfNameValueList::Find(std::string_view Name, std::string& Value) const {
  const int i = IndexOfName(Name);
  if (i < 0) return false;
  Value = entries_[static_cast<std::size_t>(i)].second;
  return true;
}

void TDxfNameValueList::SetValues(std::string_view Name, std::string_view Value) {
  const int i = IndexOfName(Name);
  if (Value.empty()) {
    if (i >= 0) Delete(i);
    return;
  }
  if (i >= 0) {
    entries_[static_cast<std::size_t>(i)].second = std::string(Value);
  } else {
    Add(Name, Value);
  }
}

void TDxfNameValueList::Delete(int Index) {
  if (Index < 0 || Index >= Count()) return;
  entries_.erase(entries_.begin() + Index);
  Reindex();
}

void TDxfNameValueList::Reindex() {
  index_.clear();
  for (std::size_t i = 0; i < entries_.size(); ++i) index_.try_emplace(DxfUpperAscii(entries_[i].first), i);
}

}  // namespace velmo

// ---------------------------------------------------------------------------
// Tokenizers
// ---------------------------------------------------------------------------

TDXFTokenizer::TDXFTokenizer(TStream& AStream) : Stream(&AStream), FormatSettings{'.', '\0'} {}

std::int64_t TDXFTokenizer::Position() { return Stream->Position(); }

void TDXFTokenizer::DecodeTextValue(std::string& Value) {
  if (CodePage.empty()) return;
  if (HasHighByte(Value)) {
    std::string converted;
    if (converter_.ToUtf8(CodePage, Value, converted)) Value = std::move(converted);
  }
  if (Value.find("\\U+") != std::string::npos) Value = DecodeDxfUnicodeEscapes(Value);
}

// --- ASCII -------------------------------------------------------------------

TDXFAsciiTokenizer::TDXFAsciiTokenizer(TStream& AStream) : TDXFTokenizer(AStream) {
  Buffer.resize(static_cast<std::size_t>(DxfReadBufferSize));
  FillBuffer();
}

void TDXFAsciiTokenizer::FillBuffer() {
  if (EndOfStream) return;
  const std::int64_t n = Stream->Read(Buffer.data(), DxfReadBufferSize);
  BufLen = n > 0 ? n : 0;
  BufPos = 0;
  if (n <= 0) EndOfStream = true;
}

void TDXFAsciiTokenizer::ConsumeLineEnd(std::int64_t Pos) {
  if (Buffer[static_cast<std::size_t>(Pos)] == '\n') {
    BufPos = Pos + 1;
    return;
  }
  // A CR: with its LF, alone, or at the end of the buffer with its LF
  // possibly at the start of the next fill.
  if (Pos + 1 < BufLen) {
    BufPos = Buffer[static_cast<std::size_t>(Pos + 1)] == '\n' ? Pos + 2 : Pos + 1;
    return;
  }
  BufPos = BufLen;
  if (!EndOfStream) {
    FillBuffer();
    if (!EndOfStream && BufLen > 0 && Buffer[0] == '\n') BufPos = 1;
  }
}

std::string TDXFAsciiTokenizer::ReadLine() {
  std::string result;
  while (true) {
    if (BufPos >= BufLen) {
      if (EndOfStream) break;
      FillBuffer();
      if (EndOfStream) break;
    }
    const char* data = Buffer.data();
    const char* start = data + BufPos;
    const char* end = data + BufLen;
    const char* p = start;
    while (p < end && *p != '\n' && *p != '\r') ++p;
    if (p < end) {
      result.append(start, p);
      ConsumeLineEnd(p - data);
      return result;
    }
    result.append(start, end);
    BufPos = BufLen;
    FillBuffer();
    if (EndOfStream) break;
  }
  return result;
}

bool TDXFAsciiTokenizer::TryReadCode(std::int32_t& Code) {
  if (BufPos >= BufLen) {
    if (EndOfStream) return false;
    FillBuffer();
    if (EndOfStream) return false;
  }
  const char* b = Buffer.data();
  std::int64_t p = BufPos;
  while (p < BufLen && IsBlank(b[p])) ++p;
  bool negative = false;
  if (p < BufLen && b[p] == '-') {
    negative = true;
    ++p;
  }
  if (p >= BufLen || !IsDigit(b[p])) return false;
  std::int64_t value = 0;
  while (p < BufLen && IsDigit(b[p])) {
    value = value * 10 + (b[p] - '0');
    // Beyond the 32-bit range: leave it to the general path, which refuses it.
    if (value > 2147483648LL) return false;
    ++p;
  }
  if (negative) value = -value;
  if (value > std::numeric_limits<std::int32_t>::max()) return false;
  if (p >= BufLen) {
    // The digits end the buffer: only a code at the very end of the data is
    // complete here; otherwise the line may go on in the next fill.
    if (!EndOfStream) return false;
    Code = static_cast<std::int32_t>(value);
    BufPos = p;
    return true;
  }
  while (p < BufLen && IsBlank(b[p])) ++p;
  if (p >= BufLen) return false;
  if (b[p] != '\n' && b[p] != '\r') return false;
  Code = static_cast<std::int32_t>(value);
  ConsumeLineEnd(p);
  return true;
}

bool TDXFAsciiTokenizer::AtEnd() {
  if (BufPos >= BufLen && !EndOfStream) FillBuffer();
  return EndOfStream && BufPos >= BufLen;
}

std::int64_t TDXFAsciiTokenizer::Position() { return Stream->Position() - (BufLen - BufPos); }

bool TDXFAsciiTokenizer::Next(std::int32_t& Code, std::string& Value) {
  Value.clear();
  if (AtEnd()) return false;
  // AtEnd left unread bytes in the buffer, so the start of the code line is
  // in the buffer and the fast path can return to it.
  const std::int64_t start = BufPos;
  std::int32_t code = 0;
  if (!TryReadCode(code)) {
    BufPos = start;
    const std::string line = ReadLine();
    if (!velmo::TryStrToInt(velmo::TrimView(line), code)) return false;
  }
  Code = code;
  if (AtEnd()) return false;
  Value = ReadLine();
  if (!CodePage.empty() && DxfValueKind(code) == dvkText) DecodeTextValue(Value);
  return true;
}

// --- Binary ------------------------------------------------------------------

TDXFBinaryTokenizer::TDXFBinaryTokenizer(TStream& AStream) : TDXFTokenizer(AStream) {
  buffer_.resize(kBinaryBufferSize);
  // The first group is 0 "SECTION": 00 53 ... with one-byte codes, 00 00 53
  // ... with two-byte codes.
  if (Ensure(2)) OneByteGroupCodes = buffer_[pos_] == 0 && buffer_[pos_ + 1] != 0;
}

bool TDXFBinaryTokenizer::Ensure(std::size_t Count) {
  while (len_ - pos_ < Count) {
    if (eof_) return false;
    if (pos_ > 0) {
      std::memmove(buffer_.data(), buffer_.data() + pos_, len_ - pos_);
      len_ -= pos_;
      pos_ = 0;
    }
    const std::int64_t n =
        Stream->Read(buffer_.data() + len_, static_cast<std::int64_t>(buffer_.size() - len_));
    if (n <= 0) {
      eof_ = true;
      return false;
    }
    len_ += static_cast<std::size_t>(n);
  }
  return true;
}

bool TDXFBinaryTokenizer::ReadBytes(void* Dest, std::size_t Count) {
  if (!Ensure(Count)) return false;
  std::memcpy(Dest, buffer_.data() + pos_, Count);
  pos_ += Count;
  return true;
}

void TDXFBinaryTokenizer::ReadCString(std::string& Value) {
  Value.clear();
  // The end of the data ends the text too.
  while (Ensure(1)) {
    const std::uint8_t* start = buffer_.data() + pos_;
    const std::size_t avail = len_ - pos_;
    const void* nul = std::memchr(start, 0, avail);
    if (nul) {
      const std::size_t n = static_cast<std::size_t>(static_cast<const std::uint8_t*>(nul) - start);
      Value.append(reinterpret_cast<const char*>(start), n);
      pos_ += n + 1;
      return;
    }
    Value.append(reinterpret_cast<const char*>(start), avail);
    pos_ = len_;
  }
}

bool TDXFBinaryTokenizer::AtEnd() { return !Ensure(1); }

std::int64_t TDXFBinaryTokenizer::Position() {
  return Stream->Position() - static_cast<std::int64_t>(len_ - pos_);
}

bool TDXFBinaryTokenizer::Next(std::int32_t& Code, std::string& Value) {
  Value.clear();
  if (AtEnd()) return false;
  std::uint8_t b[8];
  std::int32_t code = 0;
  if (OneByteGroupCodes) {
    if (!ReadBytes(b, 1)) return false;
    if (b[0] == 255) {
      if (!ReadBytes(b, 2)) return false;
      code = static_cast<std::int16_t>(LoadLE(b, 2));
    } else {
      code = b[0];
    }
  } else {
    if (!ReadBytes(b, 2)) return false;
    code = static_cast<std::int16_t>(LoadLE(b, 2));
  }
  Code = code;
  const TDxfValueKind kind = DxfValueKind(code);
  switch (kind) {
    case dvkText:
      ReadCString(Value);
      DecodeTextValue(Value);
      return true;
    case dvkHandle:
    case dvkOther:
      ReadCString(Value);
      return true;
    case dvkReal: {
      if (!ReadBytes(b, 8)) return false;
      const std::uint64_t bits = LoadLE(b, 8);
      double d;
      std::memcpy(&d, &bits, 8);
      Value = velmo::FloatToStr(d);
      return true;
    }
    case dvkInt16:
      if (!ReadBytes(b, 2)) return false;
      Value = velmo::IntToStr(static_cast<std::int16_t>(LoadLE(b, 2)));
      return true;
    case dvkInt32:
      if (!ReadBytes(b, 4)) return false;
      Value = velmo::IntToStr(static_cast<std::int32_t>(LoadLE(b, 4)));
      return true;
    case dvkInt64:
      if (!ReadBytes(b, 8)) return false;
      Value = velmo::IntToStr(static_cast<std::int64_t>(LoadLE(b, 8)));
      return true;
    case dvkBoolean:
      if (!ReadBytes(b, 1)) return false;
      Value = velmo::IntToStr(b[0]);
      return true;
    case dvkBinary: {
      if (!ReadBytes(b, 1)) return false;
      std::uint8_t chunk[255];
      if (!ReadBytes(chunk, b[0])) return false;
      Value = BytesToHex(chunk, b[0]);
      return true;
    }
  }
  return false;
}

std::unique_ptr<TDXFTokenizer> CreateDxfTokenizer(TStream& Stream) {
  char head[22];
  std::int64_t got = 0;
  while (got < 22) {
    const std::int64_t n = Stream.Read(head + got, 22 - got);
    if (n <= 0) break;
    got += n;
  }
  if (got == 22 && std::string_view(head, 22) == DxfBinarySentinel) {
    return std::make_unique<TDXFBinaryTokenizer>(Stream);
  }
  Stream.SetPosition(0);
  return std::make_unique<TDXFAsciiTokenizer>(Stream);
}

void SetDxfCodePage(TDXFTokenizer& Tokenizer, std::string_view Value) {
  const std::string s = velmo::DxfUpperAscii(velmo::TrimView(Value));
  const auto startsWith = [&s](std::string_view prefix, std::size_t minLength) {
    return s.size() >= minLength && s.compare(0, prefix.size(), prefix) == 0;
  };
  const auto lower = [](std::string text) {
    for (char& c : text) {
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
  };
  std::string codePage;
  if (s.empty() || s == "UTF-8" || s == "UTF8" || s == "65001") {
    codePage.clear();
  } else if (startsWith("ANSI_", 6)) {
    codePage = "cp" + s.substr(5);
  } else if (startsWith("CP", 3)) {
    codePage = lower(s);
  } else if (startsWith("WINDOWS-", 9)) {
    codePage = "cp" + s.substr(8);
  } else if (startsWith("ISO-", 5)) {
    codePage = lower(s);
  }
  Tokenizer.CodePage = codePage;
}

// ---------------------------------------------------------------------------
// Writers
// ---------------------------------------------------------------------------

TDXFWriter::TDXFWriter(TStream* AStream) : Stream(AStream), FormatSettings{'.', '\0'} {}

void TDXFWriter::WriteReal(std::int32_t Code, double Value) { WriteString(Code, velmo::FloatToStr(Value)); }

void TDXFWriter::WriteInt(std::int32_t Code, std::int32_t Value) { WriteString(Code, velmo::IntToStr(Value)); }

void TDXFWriter::WriteEOF() { WriteString(0, "EOF"); }

std::string TDXFWriter::NextHandle() {
  ++HandleCounter;
  return UpperHex(static_cast<std::uint64_t>(HandleCounter), 1);
}

void TDXFWriter::SetHandSeed(std::int64_t Value) { HandleCounter = Value; }

void TDXFWriter::AddReactor(std::string_view OwnerHandle, std::string_view ReactorHandle) {
  auto it = Reactors.find(OwnerHandle);
  if (it == Reactors.end()) it = Reactors.emplace(std::string(OwnerHandle), std::vector<std::string>()).first;
  it->second.emplace_back(ReactorHandle);
}

void TDXFWriter::WriteReactors(std::string_view OwnerHandle) {
  if (Reactors.empty()) return;
  const auto it = Reactors.find(OwnerHandle);
  if (it == Reactors.end()) return;
  // Copy: a derived WriteString must not be able to invalidate the list.
  const std::vector<std::string> handles = it->second;
  WriteString(102, "{ACAD_REACTORS");
  for (const std::string& h : handles) WriteString(330, h);
  WriteString(102, "}");
}

void TDXFWriter::AfterPair(std::int32_t Code, std::string_view Value) {
  if (PaperSpace && Code == 100 && Value == "AcDbEntity") WriteString(67, "1");
  if (Code == 5) WriteReactors(Value);
}

std::string TDXFWriter::Encode(std::string_view Value) {
  return velmo::EncodeDxfText(Value, CodePage, converter_);
}

// --- ASCII -------------------------------------------------------------------

void TDXFAsciiWriter::WriteString(std::int32_t Code, std::string_view Value) {
  std::string code = velmo::IntToStr(Code);
  std::string text;
  text.reserve(Value.size() + 8);
  if (code.size() < 3) text.append(3 - code.size(), ' ');
  text += code;
  text += '\n';
  text += Encode(Value);
  text += '\n';
  Stream->WriteString(text);
  AfterPair(Code, Value);
}

void TDXFAsciiWriter::WriteHandSeedPlaceholder() {
  Stream->WriteString("  9\n$HANDSEED\n  5\n");
  HandSeedPos = Stream->Position();
  Stream->WriteString("00000000\n");
}

void TDXFAsciiWriter::PatchHandSeed() {
  if (HandSeedPos == 0) return;
  const std::string seed = UpperHex(static_cast<std::uint64_t>(HandleCounter) + 1, 8);
  if (seed.size() != 8) return;
  const std::int64_t back = Stream->Position();
  Stream->SetPosition(HandSeedPos);
  try {
    Stream->WriteString(seed);
  } catch (...) {
    Stream->SetPosition(back);
    throw;
  }
  Stream->SetPosition(back);
}

// --- Binary ------------------------------------------------------------------

void TDXFBinaryWriter::WriteSignature() { Stream->WriteString(DxfBinarySentinel); }

void TDXFBinaryWriter::WriteCode(std::int32_t Code) {
  if (OneByteGroupCodes) {
    if (Code >= 0 && Code <= 254) {
      Stream->WriteByte(static_cast<std::uint8_t>(Code));
      return;
    }
    Stream->WriteByte(255);
  }
  Stream->WriteInt16(static_cast<std::int16_t>(Code));
}

void TDXFBinaryWriter::WriteInteger(TDxfValueKind Kind, std::int64_t Value) {
  switch (Kind) {
    case dvkInt32:
      Stream->WriteInt32(static_cast<std::int32_t>(Value));
      break;
    case dvkInt64:
      Stream->WriteInt64(Value);
      break;
    case dvkBoolean:
      Stream->WriteByte(static_cast<std::uint8_t>(Value));
      break;
    default:
      Stream->WriteInt16(static_cast<std::int16_t>(Value));
      break;
  }
}

void TDXFBinaryWriter::WriteTypedValue(std::int32_t Code, std::string_view Value) {
  const TDxfValueKind kind = DxfValueKind(Code);
  if (kind == dvkBinary) {
    std::string bytes;
    HexToBytes(Value, bytes);
    std::size_t offset = 0;
    do {
      const std::size_t n = std::min(kBinaryChunkSize, bytes.size() - offset);
      WriteCode(Code);
      Stream->WriteByte(static_cast<std::uint8_t>(n));
      Stream->WriteBuffer(bytes.data() + offset, static_cast<std::int64_t>(n));
      offset += n;
    } while (offset < bytes.size());
    return;
  }
  WriteCode(Code);
  if (kind == dvkReal) {
    double d = 0.0;
    if (!velmo::TryStrToFloat(velmo::TrimView(Value), d)) d = 0.0;
    Stream->WriteDouble(d);
  } else if (IsIntegerKind(kind)) {
    std::int64_t v = 0;
    if (!velmo::TryStrToInt(velmo::TrimView(Value), v)) v = 0;
    WriteInteger(kind, v);
  } else {
    std::string text = Encode(Value);
    text += '\0';
    Stream->WriteString(text);
  }
}

void TDXFBinaryWriter::WriteString(std::int32_t Code, std::string_view Value) {
  WriteTypedValue(Code, Value);
  AfterPair(Code, Value);
}

void TDXFBinaryWriter::WriteReal(std::int32_t Code, double Value) {
  const TDxfValueKind kind = DxfValueKind(Code);
  if (kind == dvkReal) {
    WriteCode(Code);
    Stream->WriteDouble(Value);
  } else if (IsIntegerKind(kind)) {
    WriteCode(Code);
    WriteInteger(kind, velmo::RoundHalfEven(Value));
  } else {
    WriteTypedValue(Code, velmo::FloatToStr(Value));
  }
}

void TDXFBinaryWriter::WriteInt(std::int32_t Code, std::int32_t Value) {
  const TDxfValueKind kind = DxfValueKind(Code);
  if (kind == dvkReal) {
    WriteCode(Code);
    Stream->WriteDouble(static_cast<double>(Value));
  } else if (IsIntegerKind(kind)) {
    WriteCode(Code);
    WriteInteger(kind, Value);
  } else {
    WriteTypedValue(Code, velmo::IntToStr(Value));
  }
}
