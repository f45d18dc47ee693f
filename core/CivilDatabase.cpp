#include "core/CivilDatabase.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/NumberText.h"

namespace {

using velmo::Format;
using velmo::RoundHalfEven;
using velmo::TrimView;

constexpr double kPi = std::numbers::pi;
constexpr std::string_view kDegreeSign = "\xC2\xB0";  // "°" in UTF-8

int ClampPrecision(int precision) { return std::clamp(precision, 0, 8); }

std::int64_t Pow10(int n) {
  std::int64_t r = 1;
  for (int i = 0; i < n; ++i) r *= 10;
  return r;
}

// a mod m for m > 0, never negative.
std::int64_t PositiveMod(std::int64_t a, std::int64_t m) {
  const std::int64_t r = a % m;
  return r < 0 ? r + m : r;
}

// Degrees reduced to [0, 360) by subtracting whole turns.
double ReduceDegrees(double degrees) { return degrees - 360.0 * std::floor(degrees / 360.0); }

// A whole number held in a double, written without decimals.
std::string WholeText(double whole) { return velmo::FormatFixed(whole, 0); }

bool HasNonZeroDigit(std::string_view text) {
  return std::any_of(text.begin(), text.end(), [](char c) { return c >= '1' && c <= '9'; });
}

// " 1/2" for the binary fraction nearest to `remainder` at 1/2^precision, or
// empty.
std::string BinaryFractionText(int precision, double remainder) {
  const std::int64_t limit = PowerOfTwo(precision);
  if (limit <= 1) return {};
  std::int64_t numerator = 0;
  std::int64_t denominator = 1;
  BestBinaryFraction(static_cast<int>(limit), remainder, numerator, denominator);
  if (numerator > 0 && denominator > 1) return " " + FractionText(numerator, denominator);
  return {};
}

// Modes 3 to 5 of FormatDistance for a finite, non-negative value.
std::string FormatInches(int mode, int precision, double value) {
  const double feet = std::trunc(value / 12.0);
  const double inches = value - 12.0 * feet;
  if (mode == 3) {
    const std::string inchPart = Format("%.*f", {precision, inches}) + "\"";
    if (feet == 0) return inchPart;
    return WholeText(feet) + "'-" + inchPart;
  }
  if (mode == 4) {
    const double whole = std::trunc(inches);
    const std::string fraction = BinaryFractionText(precision, inches - whole);
    std::string text = feet != 0 ? WholeText(feet) + "'-" : std::string();
    if (whole != 0) text += WholeText(whole);
    return text + fraction + "\"";
  }
  // Mode 5: a whole number and a binary fraction, no feet.
  const double whole = std::trunc(value);
  std::string text = whole != 0 ? WholeText(whole) : std::string();
  text += BinaryFractionText(precision, value - whole);
  return text.empty() ? "0" : text;
}

// Degrees, two-digit minutes and the seconds of a total in units of
// 1/(3600 * scale) degree, with the degree sign: "45°30'25.00" (no second
// mark). Seconds use the picture "00" or "00." and `precision` zeros.
std::string DegreeSignDMS(std::string_view prefix, std::int64_t total, std::int64_t scale,
                          int precision) {
  const std::int64_t u = 3600 * scale;
  const std::int64_t d = total / u;
  const std::int64_t m = (total % u) / (u / 60);
  const double s = static_cast<double>(total % (u / 60)) / static_cast<double>(scale);
  const std::string picture = precision == 0 ? "00" : "00." + std::string(static_cast<std::size_t>(precision), '0');
  const std::string seconds = velmo::FormatFloat(picture, s);
  return Format("%s%d\xC2\xB0%.2d'%s", {std::string(prefix), d, m, seconds});
}

struct BearingParts {
  const char* letter = nullptr;  // a whole quarter: "N", "E", "S" or "W"
  const char* prefix = "";
  const char* suffix = "";
  std::int64_t t = 0;            // units from the north-south axis
};

// Splits a total azimuth (units, q per quarter turn, in [0, 4q)) into the
// bearing's letters and its angle from the north-south axis.
BearingParts SplitBearing(std::int64_t total, std::int64_t q) {
  static const char* const kQuarter[] = {"N", "E", "S", "W"};
  BearingParts b;
  if (total % q == 0) {
    b.letter = kQuarter[total / q];
  } else if (total < q) {
    b = {nullptr, "N", "E", total};
  } else if (total < 2 * q) {
    b = {nullptr, "S", "E", 2 * q - total};
  } else if (total < 3 * q) {
    b = {nullptr, "S", "W", total - 2 * q};
  } else {
    b = {nullptr, "N", "W", 4 * q - total};
  }
  return b;
}

bool StartsWithMinus(std::string_view text) { return !text.empty() && text[0] == '-'; }

// An optional part of a DMS text: empty counts as 0.
bool ParseOptionalNumber(std::string_view text, double& value) {
  value = 0;
  if (text.empty()) return true;
  return TryStrToFloatVal(text, value);
}

// Degrees of a mode-1 text: "45d30'15\"", "45°30'15", "45.5". The first d
// (either case) stands for the degree sign and the first '"' is dropped.
// Minutes and seconds extend the degrees away from zero, so "-45d30'" is
// -45.5 degrees.
bool ParseDMSDegrees(std::string_view text, double& degrees) {
  degrees = 0;
  if (text.empty()) return false;
  std::string t = ReplaceFirstCharIgnoreCase(text, 'd', kDegreeSign);
  const std::size_t quote = t.find('"');
  if (quote != std::string::npos) t.erase(quote, 1);
  const std::size_t sign = t.find(kDegreeSign);
  if (sign == std::string::npos) return TryStrToFloatVal(TrimView(t), degrees);
  const std::string_view all(t);
  const std::string_view degText = TrimView(all.substr(0, sign));
  const std::string_view after = all.substr(sign + kDegreeSign.size());
  const std::size_t apostrophe = after.find('\'');
  std::string_view minText = after;
  std::string_view secText;
  if (apostrophe != std::string_view::npos) {
    minText = after.substr(0, apostrophe);
    secText = after.substr(apostrophe + 1);
  }
  double d = 0, m = 0, s = 0;
  if (!ParseOptionalNumber(degText, d) || !ParseOptionalNumber(TrimView(minText), m) ||
      !ParseOptionalNumber(TrimView(secText), s))
    return false;
  const double rest = m / 60.0 + s / 3600.0;
  degrees = StartsWithMinus(degText) ? d - rest : d + rest;
  return true;
}

// "numerator/denominator" with integers and a denominator other than 0.
bool ParseFraction(std::string_view text, double& value) {
  value = 0;
  const std::size_t slash = text.find('/');
  if (slash == std::string_view::npos) return false;
  std::int64_t numerator = 0;
  std::int64_t denominator = 0;
  if (!velmo::TryStrToInt(text.substr(0, slash), numerator) ||
      !velmo::TryStrToInt(text.substr(slash + 1), denominator) || denominator == 0)
    return false;
  value = static_cast<double>(numerator) / static_cast<double>(denominator);
  return true;
}

std::string AsciiUpper(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

// ---------------------------------------------------------------------------
// Formatting
// ---------------------------------------------------------------------------

std::string FormatDistance(int Mode, int Precision, double Value) {
  const int precision = ClampPrecision(Precision);
  switch (Mode) {
    case 1:
      return Format("%.*E", {precision, Value});
    case 3:
    case 4:
    case 5: {
      if (!std::isfinite(Value)) return velmo::FormatFixed(Value, precision);
      if (Value < 0) {
        // Feet, inches and fractions are built on the magnitude: truncating a
        // negative value would give "-12'--3.50\"" and drop negative fractions.
        const std::string magnitude = FormatInches(Mode, precision, -Value);
        return HasNonZeroDigit(magnitude) ? "-" + magnitude : magnitude;
      }
      return FormatInches(Mode, precision, Value);
    }
    default:
      return velmo::FormatFixed(Value, precision);  // "%.*f" without parsing a format
  }
}

std::string FormatDistancePair(int Mode, int Precision, double X, double Y) {
  return FormatDistance(Mode, Precision, X) + ", " + FormatDistance(Mode, Precision, Y);
}

std::string FormatAngle(int Mode, int Precision, int Direction, double Angle, double BaseAngle) {
  const int precision = ClampPrecision(Precision);
  double angle = Angle;
  if (Mode != 4) {
    angle -= BaseAngle;
    if (Direction == 1) angle = -angle;
  }
  const double degrees = angle * 180.0 / kPi;
  const std::int64_t scale = Pow10(precision);
  const std::int64_t u = 3600 * scale;
  switch (Mode) {
    case 1: {
      const double reduced = ReduceDegrees(degrees);
      const std::int64_t total = PositiveMod(RoundHalfEven(static_cast<double>(u) * reduced), 360 * u);
      return DegreeSignDMS("", total, scale, precision) + "\"";
    }
    case 2: {
      double grads = degrees * 400.0 / 360.0;
      if (grads < 0) grads += 400.0;
      return Format("%.*fg", {precision, grads});
    }
    case 3:
      return Format("%.*fr", {precision, angle});
    case 4: {
      const double azimuth = ReduceDegrees(90.0 - degrees);
      const std::int64_t q = 324000 * scale;
      const std::int64_t total = PositiveMod(RoundHalfEven(static_cast<double>(u) * azimuth), 4 * q);
      const BearingParts b = SplitBearing(total, q);
      if (b.letter) return b.letter;
      return DegreeSignDMS(b.prefix, b.t, scale, precision) + "\"" + b.suffix;
    }
    default: {
      double value = degrees;
      if (value < 0) value += 360.0;
      return Format("%.*f", {precision, value}) + std::string(kDegreeSign);
    }
  }
}

std::string AngleToText(int Mode, int Precision, int Direction, int UnitMode, double Angle,
                        double BaseAngle) {
  const int precision = ClampPrecision(Precision);
  double angle = Angle;
  if (Mode != 4) {
    angle -= BaseAngle;
    if (Direction == 1) angle = -angle;
  }
  angle -= 2 * kPi * std::floor(angle / (2 * kPi));
  const double degrees = angle * 180.0 / kPi;
  const std::int64_t units = DMSUnitsPerDegree(precision);
  switch (Mode) {
    case 1: {
      const std::int64_t total =
          PositiveMod(RoundHalfEven(static_cast<double>(units) * degrees), 360 * units);
      return DMSText(total, units, precision);
    }
    case 2:
      return DecimalAngleText(precision, "g", degrees * 400.0 / 360.0, 400.0);
    case 3:
      return DecimalAngleText(precision, "r", angle, 2 * kPi);
    case 4: {
      const double azimuth = ReduceDegrees(90.0 - degrees);
      const std::int64_t q = 90 * units;
      const std::int64_t total =
          PositiveMod(RoundHalfEven(static_cast<double>(units) * azimuth), 4 * q);
      const BearingParts b = SplitBearing(total, q);
      if (b.letter) return b.letter;
      const std::string sep = UnitMode == 1 ? "" : " ";
      return b.prefix + sep + DMSText(b.t, units, precision) + sep + b.suffix;
    }
    default:
      return DecimalAngleText(precision, "", degrees, 360.0);
  }
}

std::string AngleToTextPlain(int Mode, int Precision, double Angle) {
  return AngleToText(Mode == 4 ? 1 : Mode, Precision, 0, 0, Angle, 0.0);
}

// ---------------------------------------------------------------------------
// Parsing
// ---------------------------------------------------------------------------

bool ParseDistance(std::string_view Text, int Mode, double& Value) {
  Value = 0;
  const std::string_view text = TrimView(Text);
  if (text.empty()) return false;
  bool ok = false;
  switch (Mode) {
    case 3:
    case 4:
      ok = ParseFeetInches(text, Value);
      break;
    case 5:
      ok = ParseFeetInches(text, Value) || TryStrToFloatVal(text, Value);
      break;
    default:
      ok = TryStrToFloatVal(text, Value);
      break;
  }
  if (!ok) Value = 0;
  return ok;
}

bool ParseAngle(std::string_view Text, int Mode, int Direction, double& Angle) {
  Angle = 0;
  const std::string_view text = TrimView(Text);
  if (text.empty()) return false;
  double radians = 0;
  switch (Mode) {
    case 1: {
      double degrees = 0;
      if (!ParseDMSDegrees(text, degrees)) return false;
      radians = degrees * kPi / 180.0;
      break;
    }
    case 2: {
      double grads = 0;
      if (!TryStrToFloatVal(TrimView(ReplaceFirstCharIgnoreCase(text, 'g', "")), grads)) return false;
      radians = grads * kPi / 200.0;
      break;
    }
    case 3:
      if (!TryStrToFloatVal(TrimView(ReplaceFirstCharIgnoreCase(text, 'r', "")), radians)) return false;
      break;
    case 4: {
      const std::string upper = AsciiUpper(text);
      const char first = upper.front();
      const char last = upper.back();
      if ((first != 'N' && first != 'S') || (last != 'E' && last != 'W') || upper.size() < 2)
        return false;
      double bearing = 0;
      if (!ParseDMSDegrees(TrimView(std::string_view(upper).substr(1, upper.size() - 2)), bearing))
        return false;
      const double s = last == 'E' ? 1.0 : -1.0;
      const double azimuth = first == 'N' ? 90.0 - s * bearing : 270.0 + s * bearing;
      radians = azimuth * kPi / 180.0;
      break;
    }
    default: {
      std::string t(text);
      const std::size_t sign = t.find(kDegreeSign);
      if (sign != std::string::npos) t.erase(sign, kDegreeSign.size());
      double degrees = 0;
      if (!TryStrToFloatVal(TrimView(t), degrees)) return false;
      radians = degrees * kPi / 180.0;
      break;
    }
  }
  if (Direction == 1) radians = -radians;
  Angle = radians;
  return true;
}

// ---------------------------------------------------------------------------
// Helpers
// ---------------------------------------------------------------------------

std::int64_t PowerOfTwo(int N) {
  const int e = ((N % 32) + 32) % 32;
  return std::int64_t{1} << e;
}

std::string FractionText(std::int64_t Numerator, std::int64_t Denominator) {
  if (Numerator == 0 || Denominator <= 1) return {};
  return velmo::IntToStr(Numerator) + "/" + velmo::IntToStr(Denominator);
}

bool BestBinaryFraction(int MaxDenominator, double X, std::int64_t& Numerator,
                        std::int64_t& Denominator) {
  Numerator = 0;
  Denominator = 1;
  bool found = false;
  double bestError = 0;
  for (std::int64_t d = 1; d <= MaxDenominator; d *= 2) {
    const std::int64_t n = RoundHalfEven(X * static_cast<double>(d));
    if (n == d) continue;  // the remainder rounds up to a whole
    const double error = std::fabs(X - static_cast<double>(n) / static_cast<double>(d));
    if (!found || error < bestError) {
      found = true;
      bestError = error;
      Numerator = n;
      Denominator = d;
    }
  }
  if (!found) {
    Numerator = 0;
    Denominator = 1;
  }
  return Numerator != 0;
}

std::int64_t DMSUnitsPerDegree(int Precision) {
  const int precision = ClampPrecision(Precision);
  if (precision == 0) return 1;
  if (precision <= 2) return 60;
  if (precision <= 4) return 3600;
  return 3600 * Pow10(precision - 4);
}

std::string DMSText(std::int64_t Total, std::int64_t UnitsPerDegree, int Precision) {
  // Units below 60 other than 1 cannot hold minutes: such a unit writes
  // degrees only.
  const std::int64_t u = std::max<std::int64_t>(UnitsPerDegree, 1);
  std::string text = velmo::IntToStr(Total / u) + "d";
  if (u == 1 || u / 60 == 0) return text;
  text += velmo::IntToStr((Total % u) / (u / 60)) + "'";
  if (u == 60) return text;
  const double seconds = static_cast<double>(Total % (u / 60)) / (static_cast<double>(u) / 3600.0);
  const int precision = ClampPrecision(Precision);
  const int decimals = precision < 5 ? 0 : precision - 4;
  return text + Format("%.*f", {decimals, seconds}) + "\"";
}

std::string DecimalAngleText(int Precision, std::string_view Suffix, double Value, double FullTurn) {
  const int precision = ClampPrecision(Precision);
  const double scale = static_cast<double>(Pow10(precision));
  if (RoundHalfEven(Value * scale) >= RoundHalfEven(FullTurn * scale)) Value = 0;
  return Format("%.*f", {precision, Value}) + std::string(Suffix);
}

bool ParseFeetInches(std::string_view Text, double& Inches) {
  Inches = 0;
  std::string_view rest = TrimView(Text);
  double feet = 0;
  bool negativeFeet = false;
  const std::size_t footMark = rest.find('\'');
  if (footMark != std::string_view::npos) {
    const std::string_view feetText = TrimView(rest.substr(0, footMark));
    if (!TryStrToFloatVal(feetText, feet)) return false;
    negativeFeet = StartsWithMinus(feetText);
    rest = TrimView(rest.substr(footMark + 1));
    if (StartsWithMinus(rest)) rest = TrimView(rest.substr(1));
  }
  const std::size_t inchMark = rest.find('"');
  if (inchMark != std::string_view::npos) rest = TrimView(rest.substr(0, inchMark));
  if (rest.empty()) {
    Inches = 12.0 * feet;
    return true;
  }
  double inches = 0;
  const std::size_t slash = rest.find('/');
  const std::size_t blank = rest.find(' ');
  if (slash != std::string_view::npos && blank != std::string_view::npos && blank < slash) {
    // Whole inches, a blank and a fraction: "3 1/2". The fraction extends a
    // negative whole away from zero ("-3 1/2" is -3.5).
    const std::string_view wholeText = TrimView(rest.substr(0, blank));
    double whole = 0;
    double fraction = 0;
    if (!TryStrToFloatVal(wholeText, whole) || !ParseFraction(TrimView(rest.substr(blank + 1)), fraction))
      return false;
    inches = StartsWithMinus(wholeText) ? whole - fraction : whole + fraction;
  } else if (slash != std::string_view::npos) {
    if (!ParseFraction(rest, inches)) return false;
  } else if (!TryStrToFloatVal(rest, inches)) {
    return false;
  }
  // Inches extend negative feet away from zero: "-5'-3\"" is -63 inches.
  Inches = negativeFeet ? 12.0 * feet - inches : 12.0 * feet + inches;
  return true;
}

bool TryStrToFloatVal(std::string_view Text, double& Value) { return velmo::TryStrToFloat(Text, Value); }

std::string ReplaceFirstCharIgnoreCase(std::string_view Text, char Ch, std::string_view Replacement) {
  const char wanted = AsciiLower(Ch);
  for (std::size_t i = 0; i < Text.size(); ++i) {
    if (AsciiLower(Text[i]) == wanted) {
      std::string out(Text.substr(0, i));
      out.append(Replacement);
      out.append(Text.substr(i + 1));
      return out;
    }
  }
  return std::string(Text);
}
