#include "core/NumberText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <system_error>
#include <vector>

namespace velmo {

std::int64_t RoundHalfEven(double value) {
  if (std::isnan(value)) return 0;
  const double r = std::nearbyint(value);
  if (r >= 9.2233720368547758e18) return std::numeric_limits<std::int64_t>::max();
  if (r <= -9.2233720368547758e18) return std::numeric_limits<std::int64_t>::min();
  return static_cast<std::int64_t>(r);
}

namespace {

// Largest number of decimals any fixed conversion here writes. Picture and
// format precisions beyond this are clamped (a double has at most 767
// significant decimals, but nobody asks for more than a few dozen).
constexpr int kMaxFixedDecimals = 30;
// Width and precision above this in a format text are refused: they come from
// outside the program at times and must not make huge strings.
constexpr int kMaxFormatWidth = 4096;

std::string NonFiniteText(double value) {
  if (std::isnan(value)) return "Nan";
  return value > 0 ? "+Inf" : "-Inf";
}

// std::to_chars in fixed notation with `decimals` decimals; value finite.
std::string ToCharsFixed(double value, int decimals) {
  std::string buf(static_cast<std::size_t>(340 + decimals), '\0');
  const auto r = std::to_chars(buf.data(), buf.data() + buf.size(), value,
                               std::chars_format::fixed, decimals);
  buf.resize(static_cast<std::size_t>(r.ptr - buf.data()));
  return buf;
}

// The significant digits and the decimal exponent of |value| rounded to
// `significant` digits (value finite and non-zero): 1234.5 at 3 gives "123"
// and 3 (1.23E3).
struct SciDigits {
  std::string digits;
  int exponent = 0;
};

SciDigits ToSciDigits(double value, int significant) {
  char buf[128];
  const auto r = std::to_chars(buf, buf + sizeof buf, std::fabs(value),
                               std::chars_format::scientific, significant - 1);
  const std::string_view text(buf, static_cast<std::size_t>(r.ptr - buf));
  SciDigits out;
  const std::size_t e = text.find('e');
  for (std::size_t i = 0; i < e; ++i)
    if (text[i] != '.') out.digits.push_back(text[i]);
  int exponent = 0;
  std::string_view expText = text.substr(e + 1);
  if (!expText.empty() && expText[0] == '+') expText.remove_prefix(1);
  std::from_chars(expText.data(), expText.data() + expText.size(), exponent);
  out.exponent = exponent;
  return out;
}

bool AllZeroDigits(std::string_view text) {
  for (char c : text)
    if (c >= '1' && c <= '9') return false;
  return true;
}

// Inserts `sep` every three digits into the leading run of digits of a fixed
// text ("-1234567.5" -> "-1,234,567.5").
std::string GroupThousands(const std::string& text, char sep) {
  if (sep == '\0') return text;
  std::size_t start = (!text.empty() && text[0] == '-') ? 1 : 0;
  std::size_t end = start;
  while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
  const std::size_t n = end - start;
  if (n <= 3) return text;
  std::string out = text.substr(0, start);
  for (std::size_t i = 0; i < n; ++i) {
    out.push_back(text[start + i]);
    const std::size_t left = n - 1 - i;
    if (left > 0 && left % 3 == 0) out.push_back(sep);
  }
  out.append(text, end, std::string::npos);
  return out;
}

std::size_t CodePointCount(std::string_view text) {
  std::size_t n = 0;
  for (unsigned char c : text)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

// Byte length of the first `count` code points of a UTF-8 text.
std::size_t CodePointPrefix(std::string_view text, std::size_t count) {
  std::size_t seen = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
      if (seen == count) return i;
      ++seen;
    }
  }
  return text.size();
}

// ---------------------------------------------------------------------------
// Picture formatting
// ---------------------------------------------------------------------------

struct PictureToken {
  enum Kind { Digit, Point, Exponent, Literal } kind;
  bool required = false;     // Digit: "0" rather than "#"
  std::string text;          // Literal: the text; Exponent: "E" or "e"
  char expSign = '+';        // Exponent: '+' always signed, '-' sign when negative
  int expDigits = 0;         // Exponent: minimum digits
};

struct Picture {
  std::vector<PictureToken> tokens;
  int intPlaceholders = 0;
  int minInt = 0;            // digits from the leftmost integer "0" onwards
  int decPlaceholders = 0;
  int minDec = 0;            // decimals up to the rightmost decimal "0"
  bool grouping = false;
  bool exponent = false;
};

Picture ParsePicture(std::string_view section) {
  Picture pic;
  bool afterPoint = false;
  int firstRequiredInt = -1;
  std::size_t i = 0;
  auto addLiteral = [&pic](std::string_view s) {
    if (!pic.tokens.empty() && pic.tokens.back().kind == PictureToken::Literal)
      pic.tokens.back().text.append(s);
    else
      pic.tokens.push_back({PictureToken::Literal, false, std::string(s), '+', 0});
  };
  while (i < section.size()) {
    const char c = section[i];
    if (c == '\'' || c == '"') {
      const std::size_t close = section.find(c, i + 1);
      const std::size_t stop = close == std::string_view::npos ? section.size() : close;
      addLiteral(section.substr(i + 1, stop - i - 1));
      i = close == std::string_view::npos ? section.size() : close + 1;
      continue;
    }
    if (!pic.exponent && (c == '0' || c == '#')) {
      pic.tokens.push_back({PictureToken::Digit, c == '0', {}, '+', 0});
      if (afterPoint) {
        ++pic.decPlaceholders;
        if (c == '0') pic.minDec = pic.decPlaceholders;
      } else {
        if (c == '0' && firstRequiredInt < 0) firstRequiredInt = pic.intPlaceholders;
        ++pic.intPlaceholders;
      }
      ++i;
      continue;
    }
    if (!pic.exponent && c == '.' && !afterPoint) {
      afterPoint = true;
      pic.tokens.push_back({PictureToken::Point, false, {}, '+', 0});
      ++i;
      continue;
    }
    if (!pic.exponent && c == ',') {
      if (!afterPoint) pic.grouping = true;
      ++i;
      continue;
    }
    if (!pic.exponent && (c == 'E' || c == 'e') && i + 2 < section.size() &&
        (section[i + 1] == '+' || section[i + 1] == '-') && section[i + 2] == '0') {
      PictureToken tok{PictureToken::Exponent, false, std::string(1, c), section[i + 1], 0};
      i += 2;
      while (i < section.size() && section[i] == '0') {
        ++tok.expDigits;
        ++i;
      }
      pic.tokens.push_back(tok);
      pic.exponent = true;
      continue;
    }
    addLiteral(section.substr(i, 1));
    ++i;
  }
  if (firstRequiredInt >= 0) pic.minInt = pic.intPlaceholders - firstRequiredInt;
  return pic;
}

struct SectionResult {
  std::string text;
  bool zero = false;  // every written digit of the number is 0
};

// Formats |value| (finite, non-negative) with one picture section.
SectionResult FormatSection(std::string_view section, double value, char thousandsSep) {
  const Picture pic = ParsePicture(section);
  const int maxDec = std::min(pic.decPlaceholders, kMaxFixedDecimals);
  const int minDec = std::min(pic.minDec, maxDec);
  std::string intDigits;
  std::string decDigits;
  std::string expText;
  if (pic.exponent) {
    // The mantissa has as many integer digits as the picture requires ("0"),
    // at least one: "0.00E+00" of 1234 is "1.23E+03", "00.0E+0" "12.3E+2".
    const int intCount = std::max(pic.minInt, 1);
    const int significant = std::min(intCount + maxDec, 40);
    int exponent = 0;
    std::string digits;
    if (value == 0) {
      digits.assign(static_cast<std::size_t>(significant), '0');
    } else {
      const SciDigits sci = ToSciDigits(value, significant);
      digits = sci.digits;
      exponent = sci.exponent - (intCount - 1);
    }
    const std::size_t split = std::min<std::size_t>(static_cast<std::size_t>(intCount), digits.size());
    intDigits = digits.substr(0, split);
    decDigits = digits.substr(split);
    for (const PictureToken& t : pic.tokens) {
      if (t.kind != PictureToken::Exponent) continue;
      expText = t.text;
      if (exponent < 0)
        expText.push_back('-');
      else if (t.expSign == '+')
        expText.push_back('+');
      std::string mag = IntToStr(std::abs(exponent));
      if (static_cast<int>(mag.size()) < t.expDigits)
        mag.insert(0, static_cast<std::size_t>(t.expDigits) - mag.size(), '0');
      expText += mag;
    }
  } else {
    const std::string fixed = ToCharsFixed(value, maxDec);
    const std::size_t point = fixed.find('.');
    intDigits = fixed.substr(0, point);
    if (point != std::string::npos) decDigits = fixed.substr(point + 1);
  }
  while (static_cast<int>(decDigits.size()) > minDec && decDigits.back() == '0') decDigits.pop_back();
  const bool zero = AllZeroDigits(intDigits) && AllZeroDigits(decDigits);
  if (!pic.exponent && intDigits == "0" && pic.minInt == 0) intDigits.clear();
  if (static_cast<int>(intDigits.size()) < pic.minInt)
    intDigits.insert(0, static_cast<std::size_t>(pic.minInt) - intDigits.size(), '0');

  const bool group = pic.grouping && thousandsSep != '\0';
  const int n = static_cast<int>(intDigits.size());
  std::string out;
  auto emitInt = [&](int from, int to) {  // digits [from, to) of intDigits
    for (int d = from; d < to; ++d) {
      out.push_back(intDigits[static_cast<std::size_t>(d)]);
      const int left = n - 1 - d;
      if (group && left > 0 && left % 3 == 0) out.push_back(thousandsSep);
    }
  };
  int intSlot = 0;
  int decSlot = 0;
  bool intWritten = pic.intPlaceholders > 0;
  bool afterPoint = false;
  for (const PictureToken& t : pic.tokens) {
    switch (t.kind) {
      case PictureToken::Digit:
        if (!afterPoint) {
          // Right-align the digits on the placeholders; the first placeholder
          // takes every digit that has no placeholder of its own.
          const int offset = n - pic.intPlaceholders;
          if (intSlot == 0)
            emitInt(0, std::max(offset + 1, 0));
          else if (offset + intSlot >= 0)
            emitInt(offset + intSlot, offset + intSlot + 1);
          ++intSlot;
        } else {
          if (decSlot < static_cast<int>(decDigits.size()))
            out.push_back(decDigits[static_cast<std::size_t>(decSlot)]);
          ++decSlot;
        }
        break;
      case PictureToken::Point:
        if (!intWritten) {
          emitInt(0, n);
          intWritten = true;
        }
        afterPoint = true;
        if (!decDigits.empty()) out.push_back('.');
        break;
      case PictureToken::Exponent:
        if (!intWritten) {
          emitInt(0, n);
          intWritten = true;
        }
        out += expText;
        break;
      case PictureToken::Literal:
        out += t.text;
        break;
    }
  }
  return {out, zero};
}

std::vector<std::string_view> SplitSections(std::string_view pattern) {
  std::vector<std::string_view> sections;
  std::size_t start = 0;
  char quote = '\0';
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    const char c = pattern[i];
    if (quote != '\0') {
      if (c == quote) quote = '\0';
    } else if (c == '\'' || c == '"') {
      quote = c;
    } else if (c == ';') {
      sections.push_back(pattern.substr(start, i - start));
      start = i + 1;
      if (sections.size() == 2) break;  // the third section runs to the end
    }
  }
  sections.push_back(pattern.substr(start));
  return sections;
}

// ---------------------------------------------------------------------------
// Format
// ---------------------------------------------------------------------------

struct FormatSpec {
  int index = -1;        // explicit argument index, -1 when none
  bool indexStar = false;
  bool left = false;
  int width = -1;
  bool widthStar = false;
  int precision = -1;
  bool precisionStar = false;
  char type = '\0';      // lower case
};

[[noreturn]] void FormatFail(std::string_view what, std::string_view fmt) {
  throw EFormatError(std::string(what) + " in format \"" + std::string(fmt) + "\"");
}

// Reads the decimal number at fmt[pos]; pos moves past it.
int ReadFormatNumber(std::string_view fmt, std::size_t& pos) {
  long long n = 0;
  while (pos < fmt.size() && fmt[pos] >= '0' && fmt[pos] <= '9') {
    n = n * 10 + (fmt[pos] - '0');
    if (n > kMaxFormatWidth) FormatFail("Width, precision or index too large", fmt);
    ++pos;
  }
  return static_cast<int>(n);
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Parses the specifier that starts after the "%" at fmt[pos]; pos moves past
// its type letter.
FormatSpec ParseFormatSpec(std::string_view fmt, std::size_t& pos) {
  FormatSpec spec;
  auto at = [&](std::size_t p) { return p < fmt.size() ? fmt[p] : '\0'; };
  // Either an index followed by ":" or the width.
  if (IsDigit(at(pos)) || at(pos) == '*') {
    const std::size_t save = pos;
    bool star = false;
    int n = 0;
    if (at(pos) == '*') {
      star = true;
      ++pos;
    } else {
      n = ReadFormatNumber(fmt, pos);
    }
    if (at(pos) == ':') {
      spec.index = n;
      spec.indexStar = star;
      ++pos;
    } else {
      pos = save;
    }
  }
  if (at(pos) == '-') {
    spec.left = true;
    ++pos;
  }
  if (at(pos) == '*') {
    spec.widthStar = true;
    ++pos;
  } else if (IsDigit(at(pos))) {
    spec.width = ReadFormatNumber(fmt, pos);
  }
  if (at(pos) == '.') {
    ++pos;
    if (at(pos) == '*') {
      spec.precisionStar = true;
      ++pos;
    } else {
      spec.precision = ReadFormatNumber(fmt, pos);
    }
  }
  if (pos >= fmt.size()) FormatFail("Unterminated format specifier", fmt);
  char t = fmt[pos++];
  if (t >= 'A' && t <= 'Z') t = static_cast<char>(t - 'A' + 'a');
  static constexpr std::string_view kTypes = "duxfegnms";
  if (kTypes.find(t) == std::string_view::npos) FormatFail("Invalid format specifier", fmt);
  spec.type = t;
  return spec;
}

// Walks `fmt`, calling literal(text) for plain text and conversion(spec) for
// each specifier; "%%" is plain text.
template <typename Literal, typename Conversion>
void WalkFormat(std::string_view fmt, Literal literal, Conversion conversion) {
  std::size_t pos = 0;
  while (pos < fmt.size()) {
    const std::size_t pct = fmt.find('%', pos);
    if (pct == std::string_view::npos) {
      literal(fmt.substr(pos));
      return;
    }
    literal(fmt.substr(pos, pct - pos));
    pos = pct + 1;
    if (pos < fmt.size() && fmt[pos] == '%') {
      literal("%");
      ++pos;
      continue;
    }
    conversion(ParseFormatSpec(fmt, pos));
  }
}

std::string ZeroPadDigits(std::string digits, int precision) {
  if (precision > static_cast<int>(digits.size()))
    digits.insert(0, static_cast<std::size_t>(precision) - digits.size(), '0');
  return digits;
}

std::string UnsignedText(std::uint64_t v, int base) {
  char buf[32];
  const auto r = std::to_chars(buf, buf + sizeof buf, v, base);
  std::string s(buf, r.ptr);
  for (char& c : s)
    if (c >= 'a' && c <= 'f') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

std::string FormatImpl(std::string_view fmt, std::initializer_list<FormatArg> args) {
  const FormatArg* const list = args.begin();
  const std::size_t count = args.size();
  std::size_t next = 0;
  auto take = [&]() -> const FormatArg& {
    if (next >= count) FormatFail("Missing argument", fmt);
    return list[next++];
  };
  auto takeInt = [&]() -> std::int64_t {
    const FormatArg& a = take();
    if (const auto* v = std::get_if<std::int64_t>(&a.Value())) return *v;
    FormatFail("Integer argument expected for \"*\"", fmt);
  };

  std::string out;
  WalkFormat(
      fmt, [&](std::string_view text) { out.append(text); },
      [&](const FormatSpec& s) {
        FormatSpec spec = s;
        if (spec.index >= 0 || spec.indexStar) {
          std::int64_t index = spec.index;
          if (spec.indexStar) index = takeInt();
          if (index < 0 || index >= static_cast<std::int64_t>(count))
            FormatFail("Argument index out of range", fmt);
          next = static_cast<std::size_t>(index);
        }
        if (spec.widthStar) {
          std::int64_t w = takeInt();
          if (w < 0) {
            spec.left = true;
            w = -w;
          }
          if (w > kMaxFormatWidth) FormatFail("Width too large", fmt);
          spec.width = static_cast<int>(w);
        }
        if (spec.precisionStar) {
          const std::int64_t p = takeInt();
          if (p > kMaxFormatWidth) FormatFail("Precision too large", fmt);
          spec.precision = p < 0 ? -1 : static_cast<int>(p);  // negative: as if not given
        }
        const auto& value = take().Value();
        const auto* asInt = std::get_if<std::int64_t>(&value);
        const auto* asFloat = std::get_if<double>(&value);
        const auto* asText = std::get_if<std::string>(&value);
        auto number = [&]() -> double {
          if (asFloat) return *asFloat;
          if (asInt) return static_cast<double>(*asInt);
          FormatFail("Number expected", fmt);
        };
        std::string text;
        switch (spec.type) {
          case 'd': {
            if (!asInt) FormatFail("Integer expected", fmt);
            const std::uint64_t mag = *asInt < 0 ? 0 - static_cast<std::uint64_t>(*asInt)
                                                 : static_cast<std::uint64_t>(*asInt);
            text = ZeroPadDigits(UnsignedText(mag, 10), spec.precision);
            if (*asInt < 0) text.insert(0, 1, '-');
            break;
          }
          case 'u':
            if (!asInt) FormatFail("Integer expected", fmt);
            text = ZeroPadDigits(UnsignedText(static_cast<std::uint64_t>(*asInt), 10), spec.precision);
            break;
          case 'x':
            if (!asInt) FormatFail("Integer expected", fmt);
            text = ZeroPadDigits(UnsignedText(static_cast<std::uint64_t>(*asInt), 16), spec.precision);
            break;
          case 'f':
            text = FormatFixed(number(), spec.precision < 0 ? 2 : spec.precision);
            break;
          case 'e':
            text = FormatScientific(number(), spec.precision < 0 ? 15 : spec.precision);
            break;
          case 'g':
            text = FloatToStrGeneral(number(), spec.precision < 0 ? 15 : spec.precision);
            break;
          case 'n':
          case 'm':
            text = GroupThousands(FormatFixed(number(), spec.precision < 0 ? 2 : spec.precision), ',');
            break;
          case 's':
            if (!asText) FormatFail("Text expected", fmt);
            text = *asText;
            if (spec.precision >= 0)
              text.resize(CodePointPrefix(text, static_cast<std::size_t>(spec.precision)));
            break;
          default:
            FormatFail("Invalid format specifier", fmt);
        }
        const std::size_t len = CodePointCount(text);
        if (spec.width > 0 && static_cast<std::size_t>(spec.width) > len) {
          const std::string pad(static_cast<std::size_t>(spec.width) - len, ' ');
          text = spec.left ? text + pad : pad + text;
        }
        out += text;
      });
  return out;
}

}  // namespace

// ---------------------------------------------------------------------------
// Number to text
// ---------------------------------------------------------------------------

std::string FloatToStrGeneral(double value, int digits) {
  if (!std::isfinite(value)) return NonFiniteText(value);
  digits = std::clamp(digits, 1, 17);
  if (value == 0) return "0";
  SciDigits sci = ToSciDigits(value, digits);
  while (sci.digits.size() > 1 && sci.digits.back() == '0') sci.digits.pop_back();
  std::string out = value < 0 ? "-" : "";
  const int e = sci.exponent;
  const std::string& d = sci.digits;
  if (e >= -5 && e < digits) {
    if (e >= 0) {
      const std::size_t intLen = static_cast<std::size_t>(e) + 1;
      if (d.size() <= intLen) {
        out += d;
        out.append(intLen - d.size(), '0');
      } else {
        out += d.substr(0, intLen);
        out += '.';
        out += d.substr(intLen);
      }
    } else {
      out += "0.";
      out.append(static_cast<std::size_t>(-e - 1), '0');
      out += d;
    }
  } else {
    out += d[0];
    if (d.size() > 1) {
      out += '.';
      out += d.substr(1);
    }
    out += 'E';
    out += IntToStr(e);
  }
  return out;
}

std::string FormatFixed(double value, int decimals) {
  if (!std::isfinite(value)) return NonFiniteText(value);
  decimals = std::clamp(decimals, 0, kMaxFixedDecimals);
  std::string text = ToCharsFixed(value, decimals);
  if (!text.empty() && text[0] == '-' && AllZeroDigits(text)) text.erase(0, 1);
  return text;
}

std::string FormatScientific(double value, int significant) {
  if (!std::isfinite(value)) return NonFiniteText(value);
  significant = std::clamp(significant, 1, 40);
  SciDigits sci;
  if (value == 0)
    sci.digits.assign(static_cast<std::size_t>(significant), '0');
  else
    sci = ToSciDigits(value, significant);
  std::string out = value < 0 ? "-" : "";
  out += sci.digits[0];
  if (sci.digits.size() > 1) {
    out += '.';
    out += sci.digits.substr(1);
  }
  out += 'E';
  out += sci.exponent < 0 ? '-' : '+';
  std::string mag = IntToStr(std::abs(sci.exponent));
  if (mag.size() < 3) mag.insert(0, 3 - mag.size(), '0');
  out += mag;
  return out;
}

std::string FormatFloat(std::string_view pattern, double value, char thousandsSep) {
  if (!std::isfinite(value)) return NonFiniteText(value);
  if (pattern.empty()) return FloatToStrGeneral(value, 15);
  const std::vector<std::string_view> sections = SplitSections(pattern);
  const std::string_view positive = sections[0];
  const std::string_view negative = sections.size() > 1 ? sections[1] : std::string_view();
  const std::string_view zero = sections.size() > 2 ? sections[2] : std::string_view();
  // An empty negative or zero section falls back on the positive one; only
  // then does a negative number get its "-" from here.
  const bool useNegative = value < 0 && !negative.empty();
  const SectionResult r =
      FormatSection(useNegative ? negative : positive, std::fabs(value), thousandsSep);
  if (r.zero && !zero.empty()) return FormatSection(zero, 0.0, thousandsSep).text;
  if (value < 0 && !useNegative && !r.zero) return "-" + r.text;
  return r.text;
}

std::string IntToStr(std::int64_t value) {
  char buf[24];
  const auto r = std::to_chars(buf, buf + sizeof buf, value);
  return std::string(buf, r.ptr);
}

// ---------------------------------------------------------------------------
// printf-style formatting
// ---------------------------------------------------------------------------

std::string Format(std::string_view fmt, std::initializer_list<FormatArg> args) {
  return FormatImpl(fmt, args);
}

std::string FormatChecked(std::string_view fmt, std::string_view allowedTypes,
                          std::initializer_list<FormatArg> args) {
  // Check every conversion before formatting anything.
  WalkFormat(
      fmt, [](std::string_view) {},
      [&](const FormatSpec& spec) {
        bool allowed = false;
        for (char a : allowedTypes) {
          if (a >= 'A' && a <= 'Z') a = static_cast<char>(a - 'A' + 'a');
          if (a == spec.type) allowed = true;
        }
        if (!allowed)
          FormatFail(std::string("Conversion \"%") + spec.type + "\" not allowed", fmt);
      });
  return FormatImpl(fmt, args);
}

// ---------------------------------------------------------------------------
// Text to number
// ---------------------------------------------------------------------------

bool TryStrToFloat(std::string_view text, double& value) {
  value = 0;
  std::size_t pos = 0;
  bool negative = false;
  if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
    negative = text[pos] == '-';
    ++pos;
  }
  const std::size_t numberStart = pos;
  std::size_t intDigits = 0;
  std::size_t fracDigits = 0;
  // Position of the first non-zero digit relative to the decimal point, to
  // tell an overflow from an underflow.
  long long leadExponent = 0;
  bool seenNonZero = false;
  while (pos < text.size() && IsDigit(text[pos])) {
    if (text[pos] != '0' && !seenNonZero) seenNonZero = true;
    if (seenNonZero) ++leadExponent;
    ++intDigits;
    ++pos;
  }
  if (pos < text.size() && text[pos] == '.') {
    ++pos;
    while (pos < text.size() && IsDigit(text[pos])) {
      if (!seenNonZero) {
        if (text[pos] != '0')
          seenNonZero = true;
        else
          --leadExponent;
      }
      ++fracDigits;
      ++pos;
    }
  }
  if (intDigits + fracDigits == 0) return false;
  long long exponent = 0;
  if (pos < text.size() && (text[pos] == 'e' || text[pos] == 'E')) {
    ++pos;
    bool expNegative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
      expNegative = text[pos] == '-';
      ++pos;
    }
    const std::size_t expStart = pos;
    while (pos < text.size() && IsDigit(text[pos])) {
      if (exponent < 100000000) exponent = exponent * 10 + (text[pos] - '0');
      ++pos;
    }
    if (pos == expStart) return false;
    if (expNegative) exponent = -exponent;
  }
  if (pos != text.size()) return false;

  double parsed = 0;
  const auto r = std::from_chars(text.data() + numberStart, text.data() + text.size(), parsed,
                                 std::chars_format::general);
  if (r.ptr != text.data() + text.size()) return false;
  if (r.ec == std::errc::result_out_of_range) {
    // Too small for a double rounds to zero; too large fails.
    if (seenNonZero && leadExponent + exponent > 0) return false;
    parsed = 0;
  } else if (r.ec != std::errc()) {
    return false;
  }
  if (!std::isfinite(parsed)) return false;
  value = negative ? -parsed : parsed;
  return true;
}

bool TryStrToInt(std::string_view text, std::int64_t& value) {
  value = 0;
  std::size_t pos = 0;
  bool negative = false;
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
    negative = text[0] == '-';
    pos = 1;
  }
  if (pos >= text.size()) return false;
  for (std::size_t i = pos; i < text.size(); ++i)
    if (!IsDigit(text[i])) return false;
  std::uint64_t mag = 0;
  const auto r = std::from_chars(text.data() + pos, text.data() + text.size(), mag);
  if (r.ec != std::errc() || r.ptr != text.data() + text.size()) return false;
  constexpr std::uint64_t kMax = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
  if (negative) {
    if (mag > kMax + 1) return false;
    value = mag == kMax + 1 ? std::numeric_limits<std::int64_t>::min()
                            : -static_cast<std::int64_t>(mag);
  } else {
    if (mag > kMax) return false;
    value = static_cast<std::int64_t>(mag);
  }
  return true;
}

bool TryStrToInt(std::string_view text, int& value) {
  std::int64_t v = 0;
  value = 0;
  if (!TryStrToInt(text, v)) return false;
  if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return false;
  value = static_cast<int>(v);
  return true;
}

double StrToFloatDef(std::string_view text, double fallback) {
  double v = 0;
  return TryStrToFloat(text, v) ? v : fallback;
}

std::int64_t StrToIntDef(std::string_view text, std::int64_t fallback) {
  std::int64_t v = 0;
  return TryStrToInt(text, v) ? v : fallback;
}

std::string_view TrimView(std::string_view text) {
  std::size_t b = 0;
  std::size_t e = text.size();
  while (b < e && static_cast<unsigned char>(text[b]) <= ' ') ++b;
  while (e > b && static_cast<unsigned char>(text[e - 1]) <= ' ') --e;
  return text.substr(b, e - b);
}

std::string Trim(std::string_view text) { return std::string(TrimView(text)); }

}  // namespace velmo
