// Dimension value formatting: measured lengths and angles written by the
// unit rules of a dimension style.
#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "core/NumberText.h"
#include "entities/CADDimStyle.h"

namespace {

const char* const PlusMinus = "\xC2\xB1";  // "±"
const char* const Degree = "\xC2\xB0";     // "°"

std::int32_t ClampPrecision(std::int32_t P) { return std::clamp(P, 0, 8); }

// 10^P for the clamped precisions.
double Pow10(std::int32_t P) { return std::pow(10.0, P); }

// A whole number held as a double, as a 64-bit integer (saturating).
std::int64_t ToInt64(double X) {
  if (!(X == X)) return 0;
  if (X >= 9.2e18) return std::numeric_limits<std::int64_t>::max();
  if (X <= -9.2e18) return std::numeric_limits<std::int64_t>::min();
  return static_cast<std::int64_t>(X);
}

// Angular suppression (1 leading, 2 trailing) in the linear form (4, 8).
std::int32_t AngularToLinearSuppression(std::int32_t A) { return ((A & 1) != 0 ? 4 : 0) + ((A & 2) != 0 ? 8 : 0); }

// Alternate unit formats mapped onto the primary ones.
std::int32_t MapAltFormat(std::int32_t F) {
  switch (F) {
    case 4:
    case 6: return 4;
    case 5:
    case 7: return 5;
    case 8: return 2;
    default: return F;
  }
}

// At least two digits, as "%.2d" writes an exponent.
std::string TwoDigits(std::int64_t V) {
  std::string S = velmo::IntToStr(V);
  if (S.size() < 2) S.insert(S.begin(), '0');
  return S;
}

// The tolerance text: " ±x" when symmetrical, otherwise " +upper -lower".
template <class Formatter>
std::string ToleranceText(const Formatter& Fmt, double Upper, double Lower) {
  if (std::fabs(Upper - Lower) <= 1e-12) return std::string(" ") + PlusMinus + Fmt(std::fabs(Upper));
  auto Part = [&](double X) {
    std::string T = Fmt(std::fabs(X));
    if (T == "0") return T;
    return (X < 0.0 ? "-" : "+") + T;
  };
  return " " + Part(Upper) + " " + Part(-Lower);
}

}  // namespace

bool SuppressLeadingZeros(std::int32_t Value) { return (Value & 4) != 0; }
bool SuppressTrailingZeros(std::int32_t Value) { return (Value & 8) != 0; }
bool SuppressZeroFeet(std::int32_t Value) { return (Value & 3) == 0 || (Value & 3) == 3; }
bool SuppressZeroInches(std::int32_t Value) { return (Value & 3) == 0 || (Value & 3) == 2; }

std::int32_t MakeZeroSuppression(bool Leading, bool Trailing, bool ZeroFeet, bool ZeroInches) {
  std::int32_t R = 1;
  if (ZeroFeet && ZeroInches)
    R = 0;
  else if (ZeroInches)
    R = 2;
  else if (ZeroFeet)
    R = 3;
  if (Leading) R += 4;
  if (Trailing) R += 8;
  return R;
}

double RoundHalfAway(double X) {
  // Kept in floating point: magnitudes beyond the 32-bit range round as well.
  return X >= 0.0 ? std::floor(X + 0.5) : -std::floor(0.5 - X);
}

std::int32_t Gcd(std::int32_t A, std::int32_t B) {
  std::int64_t a = A < 0 ? -static_cast<std::int64_t>(A) : A;
  std::int64_t b = B < 0 ? -static_cast<std::int64_t>(B) : B;
  while (b != 0) {
    const std::int64_t r = a % b;
    a = b;
    b = r;
  }
  return static_cast<std::int32_t>(std::min<std::int64_t>(a, std::numeric_limits<std::int32_t>::max()));
}

std::string FormatDimDecimal(std::int32_t Precision, char Separator, std::int32_t ZeroSuppression, double Value) {
  std::string S = velmo::FormatFixed(Value, ClampPrecision(Precision));
  bool Negative = false;
  if (!S.empty() && S[0] == '-') {
    S.erase(0, 1);
    Negative = true;
    double Back = 0.0;
    if (velmo::TryStrToFloat(S, Back) && Back == 0.0) Negative = false;
  }
  if (SuppressTrailingZeros(ZeroSuppression) && S.find('.') != std::string::npos) {
    while (!S.empty() && S.back() == '0') S.pop_back();
    if (!S.empty() && S.back() == '.') S.pop_back();
  }
  if (SuppressLeadingZeros(ZeroSuppression) && S.size() > 1 && S.compare(0, 2, "0.") == 0) S.erase(0, 1);
  if (S.empty()) S = "0";
  if (Separator != '.') std::replace(S.begin(), S.end(), '.', Separator);
  if (Negative) S.insert(S.begin(), '-');
  return S;
}

std::string FormatDimFraction(std::int32_t Denominator, std::int64_t& Whole, double Value) {
  const std::int64_t Den = std::max<std::int32_t>(Denominator, 1);
  const std::int64_t N = ToInt64(RoundHalfAway(static_cast<double>(Den) * Value));
  Whole = N / Den;
  std::int64_t Num = N % Den;
  if (Num == 0) return velmo::IntToStr(Whole);
  std::int64_t D = Den;
  const std::int64_t G = Gcd(static_cast<std::int32_t>(Num), static_cast<std::int32_t>(D));
  if (G > 1) {
    Num /= G;
    D /= G;
  }
  std::string Frac = velmo::IntToStr(Num) + "/" + velmo::IntToStr(D);
  if (Whole != 0) return velmo::IntToStr(Whole) + " " + Frac;
  return Frac;
}

std::string FormatDimLinear(std::int32_t UnitFormat, std::int32_t Precision, char Separator,
                            std::int32_t ZeroSuppression, std::string_view SubUnitSuffix, double Value,
                            double SubUnitFactor) {
  const std::int32_t P = ClampPrecision(Precision);
  const double A = std::fabs(Value);
  std::string Text;

  switch (UnitFormat) {
    case 1: {  // scientific
      double M = 0.0;
      std::int64_t E = 0;
      if (A != 0.0) {
        E = ToInt64(std::floor(std::log10(A)));
        M = A / std::pow(10.0, static_cast<double>(E));
        if (RoundHalfAway(M * Pow10(P)) / Pow10(P) >= 10.0) {
          M /= 10.0;
          E += 1;
        }
      }
      Text = FormatDimDecimal(P, Separator, ZeroSuppression & 8, M);
      Text += E >= 0 ? "E+" + TwoDigits(E) : "E-" + TwoDigits(-E);
      break;
    }
    case 3:    // engineering
    case 4: {  // architectural
      std::int64_t Feet = ToInt64(std::trunc(A / 12.0));
      double Inches = A - 12.0 * static_cast<double>(Feet);
      std::string InchText;
      bool InchesZero = false;
      if (UnitFormat == 3) {
        Inches = RoundHalfAway(Inches * Pow10(P)) / Pow10(P);
        if (Inches >= 12.0) {
          Feet += 1;
          Inches = 0.0;
        }
        InchText = FormatDimDecimal(P, Separator, ZeroSuppression & 12, Inches);
        InchesZero = Inches == 0.0;
      } else {
        std::int64_t Whole = 0;
        InchText = FormatDimFraction(1 << P, Whole, Inches);
        if (Whole >= 12) {
          Feet += 1;
          Whole = 0;
          InchText = "0";
        }
        InchesZero = Whole == 0 && InchText == "0";
      }
      const std::string FeetText = velmo::IntToStr(Feet);
      if (Feet == 0 && SuppressZeroFeet(ZeroSuppression) && !InchesZero)
        Text = InchText + "\"";
      else if (InchesZero && SuppressZeroInches(ZeroSuppression) && Feet != 0)
        Text = FeetText + "'";
      else if (Feet == 0 && SuppressZeroFeet(ZeroSuppression))
        Text = InchText + "\"";
      else
        Text = FeetText + "'-" + InchText + "\"";
      break;
    }
    case 5: {  // fractional
      std::int64_t Whole = 0;
      Text = FormatDimFraction(1 << P, Whole, A);
      break;
    }
    default: {  // decimal
      const bool SubUnits = SuppressLeadingZeros(ZeroSuppression) && SubUnitFactor > 0.0 &&
                            !SubUnitSuffix.empty() && A > 0.0 && RoundHalfAway(A * Pow10(P)) < Pow10(P);
      if (SubUnits) {
        const std::int64_t Digits = velmo::RoundHalfEven(std::log10(SubUnitFactor));
        const std::int32_t SubP = static_cast<std::int32_t>(std::max<std::int64_t>(P - Digits, 0));
        Text = FormatDimDecimal(SubP, Separator, ZeroSuppression, A * SubUnitFactor);
        Text += SubUnitSuffix;
      } else {
        Text = FormatDimDecimal(P, Separator, ZeroSuppression, A);
      }
      break;
    }
  }
  if (Value < 0.0 && Text != "0") Text.insert(Text.begin(), '-');
  return Text;
}

std::string FormatDimAngle(std::int32_t AngularFormat, std::int32_t Precision, char Separator,
                           std::int32_t AngularZeroSupp, double Degrees) {
  const std::int32_t P = ClampPrecision(Precision);
  const std::int32_t Zs = AngularToLinearSuppression(AngularZeroSupp);
  switch (AngularFormat) {
    case 1: {  // degrees, minutes, seconds
      if (P == 0) return velmo::IntToStr(ToInt64(RoundHalfAway(Degrees))) + Degree;
      if (P <= 2) {
        const double T = RoundHalfAway(Degrees * 60.0);
        const double D = std::trunc(T / 60.0);
        const double Minutes = RoundHalfAway(T - 60.0 * D);
        return velmo::IntToStr(ToInt64(D)) + Degree + velmo::IntToStr(ToInt64(Minutes)) + "'";
      }
      const std::int32_t SecDecimals = P >= 5 ? P - 4 : 0;
      const double F = Pow10(SecDecimals);
      const double T = RoundHalfAway(Degrees * 3600.0 * F) / F;
      const double D = std::trunc(T / 3600.0);
      const double Minutes = std::trunc((T - 3600.0 * D) / 60.0);
      const double Seconds = T - 3600.0 * D - 60.0 * Minutes;
      return velmo::IntToStr(ToInt64(D)) + Degree + velmo::IntToStr(ToInt64(Minutes)) + "'" +
             FormatDimDecimal(SecDecimals, Separator, Zs & 8, Seconds) + "\"";
    }
    case 2:
      return FormatDimDecimal(P, Separator, Zs, Degrees * 200.0 / 180.0) + "g";
    case 3:
      return FormatDimDecimal(P, Separator, Zs, Degrees * std::numbers::pi / 180.0) + "r";
    default:
      return FormatDimDecimal(P, Separator, Zs, Degrees) + Degree;
  }
}

std::string TCADDimStyle::FormatMeasurement(double Value) const {
  const double Scale = LinearScale > 0.0 ? LinearScale : 1.0;
  double V = Value * Scale;
  if (RoundOff > 0.0) V = RoundHalfAway(V / RoundOff) * RoundOff;

  auto Primary = [&](std::int32_t Prec, std::int32_t Zs, double X) {
    return FormatDimLinear(UnitFormat, Prec, DecimalSeparator, Zs, SubUnitSuffix, X, SubUnitFactor);
  };
  std::string Body;
  if (LimMode)
    Body = Primary(TolPrecision, TolZeroSupp, V + TolUpper) + "\n" + Primary(TolPrecision, TolZeroSupp, V - TolLower);
  else
    Body = Primary(Precision, ZeroSuppression, V);
  std::string Text = Prefix + Body + Suffix;
  if (TolMode && !LimMode)
    Text += ToleranceText([&](double X) { return Primary(TolPrecision, TolZeroSupp, X); }, TolUpper, TolLower);

  if (AltEnabled) {
    const std::int32_t Format = MapAltFormat(AltFormat);
    auto Alternate = [&](std::int32_t Prec, std::int32_t Zs, double X) {
      return FormatDimLinear(Format, Prec, DecimalSeparator, Zs, AltSubUnitSuffix, X, AltSubUnitFactor);
    };
    double AV = V * AltScale;
    if (AltRoundOff > 0.0) AV = RoundHalfAway(AV / AltRoundOff) * AltRoundOff;
    std::string AltBody;
    if (LimMode)
      AltBody = Alternate(TolAltPrecision, AltTolZeroSupp, (V + TolUpper) * AltScale) + "/" +
                Alternate(TolAltPrecision, AltTolZeroSupp, (V - TolLower) * AltScale);
    else
      AltBody = Alternate(AltPrecision, AltZeroSupp, AV);
    std::string AltText = AltPrefix + AltBody + AltSuffix;
    if (TolMode && !LimMode)
      AltText += ToleranceText([&](double X) { return Alternate(TolAltPrecision, AltTolZeroSupp, X); },
                               TolUpper * AltScale, TolLower * AltScale);
    Text += (AltBelow ? "\n[" : " [") + AltText + "]";
  }
  return Text;
}

std::string TCADDimStyle::FormatAngularMeasurement(double Degrees) const {
  return FormatDimAngle(AngularFormat, AngularPrecision, DecimalSeparator, AngularZeroSupp, Degrees);
}
