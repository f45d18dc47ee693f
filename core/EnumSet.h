// A set of the values of an enumeration, kept as a bit mask: bit n stands for
// the value n. It is the set type of the drawing model wherever a record holds
// "a set of" enumeration values (border sides, snap types, ...), and its bit
// mask is the form such sets take in files (bsTop 1, bsBottom 2, ...).
#pragma once

#include <bit>
#include <cstdint>
#include <initializer_list>
#include <type_traits>

namespace velmo {

template <typename E>
class EnumSet {
  static_assert(std::is_enum_v<E>, "EnumSet holds values of an enumeration");

 public:
  using Bits = std::uint64_t;

  constexpr EnumSet() noexcept = default;
  constexpr EnumSet(std::initializer_list<E> values) noexcept {
    for (E v : values) Include(v);
  }

  // The set whose members are the set bits of `bits` (bit n = value n).
  static constexpr EnumSet FromBits(Bits bits) noexcept {
    EnumSet s;
    s.bits_ = bits;
    return s;
  }
  constexpr Bits ToBits() const noexcept { return bits_; }

  constexpr bool Contains(E v) const noexcept { return (bits_ & Bit(v)) != 0; }
  constexpr void Include(E v) noexcept { bits_ |= Bit(v); }
  constexpr void Exclude(E v) noexcept { bits_ &= ~Bit(v); }
  constexpr bool IsEmpty() const noexcept { return bits_ == 0; }
  constexpr int Count() const noexcept { return std::popcount(bits_); }

  friend constexpr EnumSet operator|(EnumSet a, EnumSet b) noexcept { return FromBits(a.bits_ | b.bits_); }
  friend constexpr EnumSet operator&(EnumSet a, EnumSet b) noexcept { return FromBits(a.bits_ & b.bits_); }
  friend constexpr EnumSet operator-(EnumSet a, EnumSet b) noexcept { return FromBits(a.bits_ & ~b.bits_); }
  friend constexpr bool operator==(EnumSet a, EnumSet b) noexcept = default;

 private:
  // Values outside 0..63 have no bit: including them changes nothing and they
  // are never contained.
  static constexpr Bits Bit(E v) noexcept {
    using U = std::underlying_type_t<E>;
    const U n = static_cast<U>(v);
    if constexpr (std::is_signed_v<U>) {
      if (n < 0) return 0;
    }
    const auto u = static_cast<std::make_unsigned_t<U>>(n);
    return u < 64 ? (Bits{1} << u) : Bits{0};
  }

  Bits bits_ = 0;
};

}  // namespace velmo
