// Locale-independent number text: the one formatter and parser that every
// writer of files, messages and labels uses.
//
// Everything here writes "." as the decimal separator whatever the process
// locale (QApplication sets the C locale from the environment), and rounds
// ties to even: a decimal tie that a double holds exactly (0.125, 2.5) goes to
// the even digit, every other value to its nearest decimal.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>

namespace velmo {

// Raised by Format when the format text and the arguments do not agree
// (unknown conversion, too few arguments, a text given to %d, ...).
class EFormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// ---------------------------------------------------------------------------
// Rounding
// ---------------------------------------------------------------------------

// Nearest integer, ties to even (2.5 -> 2, 3.5 -> 4, -2.5 -> -2). Values
// outside the 64-bit range saturate; NaN gives 0.
std::int64_t RoundHalfEven(double value);

// ---------------------------------------------------------------------------
// Number to text
// ---------------------------------------------------------------------------

// General form with at most `digits` significant digits (1..17), shortest
// text, no trailing zeros: 5, 0.333333333333333, 1E-6, 1.5E20, -0.25.
// Fixed notation is used when 1E-5 <= |v| < 10^digits, scientific otherwise;
// the exponent has a sign only when negative and no leading zeros.
// NaN gives "Nan", infinities "+Inf" and "-Inf".
std::string FloatToStrGeneral(double value, int digits = 15);

// FloatToStrGeneral with 15 significant digits.
inline std::string FloatToStr(double value) { return FloatToStrGeneral(value, 15); }

// Fixed notation with exactly `decimals` decimals (0..30): FormatFixed(1.5, 6)
// = "1.500000". Negative zero after rounding is written without its sign.
std::string FormatFixed(double value, int decimals);

// Scientific notation with `significant` digits in the mantissa (at least 1)
// and an exponent of sign and at least three digits: 1500 at 3 gives
// "1.50E+003".
std::string FormatScientific(double value, int significant);

// Picture formatting: "0" is a digit that is always written, "#" a digit
// written only when significant, "." the decimal point, "," (in the integer
// part) asks for thousands grouping with `thousandsSep` (no grouping when it
// is '\0'), "E+00"/"E-00" an exponent, text in single or double quotes and any
// other character is copied. Up to three sections separated by ";" give the
// picture for positive, negative and zero values; an empty or missing
// negative section uses the positive one with a "-" (only when the rounded
// value is not zero), an empty or missing zero section the positive one, and
// a value that rounds to zero takes the zero section. With an exponent the
// mantissa has one integer digit per "0" before the point (at least one).
// An empty pattern gives FloatToStrGeneral(value, 15).
//   FormatFloat("0.###", 2.50049) = "2.5"; FormatFloat("00.00", 3.14159) = "03.14"
std::string FormatFloat(std::string_view pattern, double value, char thousandsSep = ',');

// Decimal integer text.
std::string IntToStr(std::int64_t value);

// ---------------------------------------------------------------------------
// printf-style formatting, checked
// ---------------------------------------------------------------------------

// One argument of Format: an integer, a floating-point value or a text.
class FormatArg {
 public:
  FormatArg(int v) : value_(static_cast<std::int64_t>(v)) {}
  FormatArg(long v) : value_(static_cast<std::int64_t>(v)) {}
  FormatArg(long long v) : value_(static_cast<std::int64_t>(v)) {}
  FormatArg(unsigned v) : value_(static_cast<std::int64_t>(v)) {}
  FormatArg(unsigned long v) : value_(static_cast<std::int64_t>(v)) {}
  FormatArg(unsigned long long v) : value_(static_cast<std::int64_t>(v)) {}
  FormatArg(double v) : value_(v) {}
  FormatArg(float v) : value_(static_cast<double>(v)) {}
  FormatArg(const char* v) : value_(std::string(v)) {}
  FormatArg(std::string v) : value_(std::move(v)) {}
  FormatArg(std::string_view v) : value_(std::string(v)) {}
  FormatArg(char) = delete;   // ambiguous: a character or a small integer
  FormatArg(bool) = delete;   // say what the text should be

  const std::variant<std::int64_t, double, std::string>& Value() const { return value_; }

 private:
  std::variant<std::int64_t, double, std::string> value_;
};

// Formats `fmt` with `args`. Specifiers are
//   "%" [index ":"] ["-"] [width] ["." precision] type
// where width and precision may be "*" (taken from the next integer argument)
// and type is one of
//   d  integer; precision = minimum digits, zero-padded ("%.3d" of 42 = "042")
//   u  as d for non-negative values
//   x  upper-case hexadecimal of an integer; precision as for d
//   f  fixed with precision decimals (default 2)
//   e  scientific, precision significant digits (default 15), "1.50E+003"
//   g  general form, precision significant digits (default 15)
//   n  as f with "," thousands grouping
//   m  as n (the monetary form of this program has no symbol)
//   s  a text; precision = at most that many characters
//   %  a literal "%" (no argument)
// Integers are accepted where a float is expected; nothing else converts.
// An index makes the following specifiers continue after it; a negative "*"
// width left-justifies, a negative "*" precision counts as none. %u and %x of
// a negative integer write its 64-bit two's complement. Widths and %s
// precisions count UTF-8 characters. Widths and precisions above 4096 are
// refused. A mismatch, a missing argument or an unknown type raises
// EFormatError.
std::string Format(std::string_view fmt, std::initializer_list<FormatArg> args);

// As Format, for format texts that come from outside the program (a drawing,
// a file, a script, an MCP client): only the conversion types listed in
// `allowedTypes` are accepted (for example "f" for a label format); any other
// raises EFormatError before anything is formatted.
std::string FormatChecked(std::string_view fmt, std::string_view allowedTypes,
                          std::initializer_list<FormatArg> args);

// ---------------------------------------------------------------------------
// Text to number
// ---------------------------------------------------------------------------

// Parses the whole of `text` as a decimal number with "." as separator: an
// optional sign, digits with an optional fraction ("1.", ".5" are accepted),
// an optional exponent ("1E-6", "2.5e+3"). No blanks, no thousands separators,
// no hexadecimal, no "inf" or "nan". On failure `value` is set to 0 and false
// is returned. Values beyond the double range fail.
bool TryStrToFloat(std::string_view text, double& value);

// Parses the whole of `text` as a decimal integer with an optional sign.
bool TryStrToInt(std::string_view text, std::int64_t& value);
bool TryStrToInt(std::string_view text, int& value);

// TryStrToFloat / TryStrToInt returning `fallback` on failure.
double StrToFloatDef(std::string_view text, double fallback);
std::int64_t StrToIntDef(std::string_view text, std::int64_t fallback);

// The text without leading and trailing blanks (space, tab, CR, LF and the
// other ASCII control characters, as Trim does).
std::string_view TrimView(std::string_view text);
std::string Trim(std::string_view text);

}  // namespace velmo
