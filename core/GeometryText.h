// Number and station text of the geometry unit: fixed-digit numbers and civil
// chainages, always with "." as the decimal separator.
#pragma once

#include <string>

namespace velmo {

// The number-format settings this program's text routines work under: the
// decimal separator is always '.', the thousands separator is given ('\0' for
// none). The picture formatter groups thousands with ThousandSeparator where a
// picture asks for grouping.
struct NumberFormatSettings {
  char DecimalSeparator = '.';
  char ThousandSeparator = '\0';
};

}  // namespace velmo

// The geometry unit's own settings: "." and no thousands separator. Never
// changed.
inline constexpr velmo::NumberFormatSettings InvariantFormat{'.', '\0'};

// Value in fixed notation with Digits decimals ("%.*f"); negative Digits
// count as 0.
std::string FormatFloatDigits(int Digits, double Value);

// FormatFloatDigits(6, Value): 1.5 gives "1.500000".
std::string FormatFixed6(double Value);

// Station text of a chainage: whole intervals, "+", the rest within the
// interval in whole units zero-padded to 3 digits (Interval >= 1000) or 2,
// then "." and Decimals decimals. Interval below 1 counts as 1, Decimals is
// clamped to 0..8; "-" in front of a negative value that does not round to 0;
// "?" for NaN and infinities. 1234.567, 1000, 2 gives "1+234.57".
std::string FormatStation(double Value, int Interval, int Decimals);
