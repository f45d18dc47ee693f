#include "core/GeometryText.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "core/NumberText.h"

std::string FormatFloatDigits(int Digits, double Value) {
  return velmo::Format("%.*f", {std::max(Digits, 0), Value});
}

std::string FormatFixed6(double Value) { return FormatFloatDigits(6, Value); }

std::string FormatStation(double Value, int Interval, int Decimals) {
  const std::int64_t interval = std::max(Interval, 1);
  const int decimals = std::clamp(Decimals, 0, 8);
  if (!std::isfinite(Value)) return "?";
  const int width = interval >= 1000 ? 3 : 2;
  std::int64_t f = 1;
  for (int i = 0; i < decimals; ++i) f *= 10;
  const std::int64_t total = velmo::RoundHalfEven(static_cast<double>(f) * std::fabs(Value));
  const std::int64_t unit = interval * f;
  const std::int64_t major = total / unit;
  const std::int64_t rest = total % unit;
  std::string text = velmo::Format("%d+%.*d", {major, width, rest / f});
  if (decimals > 0) text += velmo::Format(".%.*d", {decimals, rest % f});
  if (Value < 0 && total > 0) text.insert(0, 1, '-');
  return text;
}
