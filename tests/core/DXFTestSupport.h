// Helpers of the DXF stream tests: pair lists, reading a whole byte string
// through the tokenizers, and a builder of binary DXF bytes that works
// independently of the writers.
#pragma once

#include <cstdint>
#include <cstring>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "core/DXFStream.h"
#include "core/Stream.h"

namespace dxftest {

struct Pair {
  std::int32_t Code = 0;
  std::string Value;
  friend bool operator==(const Pair&, const Pair&) = default;
  friend std::ostream& operator<<(std::ostream& os, const Pair& p) {
    return os << "(" << p.Code << ", \"" << p.Value << "\")";
  }
};
using Pairs = std::vector<Pair>;

// Every pair CreateDxfTokenizer yields for Bytes. The code page, when given,
// is set before the first pair. The loop is bounded: a tokenizer that yields
// more pairs than there are bytes is stuck.
inline Pairs ReadAll(const std::string& Bytes, const std::string& CodePage = "") {
  TMemoryStream stream(Bytes);
  std::unique_ptr<TDXFTokenizer> tok = CreateDxfTokenizer(stream);
  tok->CodePage = CodePage;
  Pairs out;
  std::int32_t code = 0;
  std::string value;
  while (tok->Next(code, value)) {
    out.push_back({code, value});
    if (out.size() > Bytes.size() + 1) break;
  }
  return out;
}

// Little-endian bytes of a value.
template <class T>
std::string LE(T Value) {
  std::string s(sizeof(T), '\0');
  std::memcpy(s.data(), &Value, sizeof(T));
  return s;
}

// Binary DXF written by hand: sentinel, then pairs with two-byte codes or,
// for the R12 form, one-byte codes (255 and a two-byte code above 254).
class BinaryBuilder {
 public:
  explicit BinaryBuilder(bool OneByteCodes = false) : oneByte_(OneByteCodes) {
    bytes_.assign(DxfBinarySentinel);
  }
  BinaryBuilder& Code(std::int32_t C) {
    if (oneByte_) {
      if (C >= 0 && C <= 254) {
        bytes_ += static_cast<char>(C);
        return *this;
      }
      bytes_ += '\xFF';
    }
    bytes_ += LE(static_cast<std::int16_t>(C));
    return *this;
  }
  BinaryBuilder& Text(std::int32_t C, const std::string& V) {
    Code(C);
    bytes_ += V;
    bytes_ += '\0';
    return *this;
  }
  BinaryBuilder& Real(std::int32_t C, double V) { Code(C); bytes_ += LE(V); return *this; }
  BinaryBuilder& I16(std::int32_t C, std::int16_t V) { Code(C); bytes_ += LE(V); return *this; }
  BinaryBuilder& I32(std::int32_t C, std::int32_t V) { Code(C); bytes_ += LE(V); return *this; }
  BinaryBuilder& I64(std::int32_t C, std::int64_t V) { Code(C); bytes_ += LE(V); return *this; }
  BinaryBuilder& Byte(std::int32_t C, std::uint8_t V) {
    Code(C);
    bytes_ += static_cast<char>(V);
    return *this;
  }
  BinaryBuilder& Chunk(std::int32_t C, const std::string& Data) {
    Code(C);
    bytes_ += static_cast<char>(Data.size());
    bytes_ += Data;
    return *this;
  }
  const std::string& Bytes() const { return bytes_; }

 private:
  bool oneByte_;
  std::string bytes_;
};

}  // namespace dxftest
