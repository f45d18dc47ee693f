#include "core/CADDraftingVars.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/CivilDatabase.h"
#include "core/NumberText.h"

namespace {

constexpr std::size_t kMaxPolarAngles = 10;

std::string Pattern(std::string_view picture, double value) {
  return velmo::FormatFloat(picture, value, InitDraftingFormat().ThousandSeparator);
}

std::vector<std::string_view> Split(std::string_view text, char sep) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  while (true) {
    const std::size_t at = text.find(sep, start);
    if (at == std::string_view::npos) {
      parts.push_back(text.substr(start));
      return parts;
    }
    parts.push_back(text.substr(start, at - start));
    start = at + 1;
  }
}

std::string Join(const std::vector<std::string>& items, std::string_view sep) {
  std::string out;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i > 0) out.append(sep);
    out += items[i];
  }
  return out;
}

// Degrees, minutes and seconds (four decimals, trailing zeros dropped) of a
// non-negative value in degrees: "45d30'0.5\"".
std::string DMSFromDegrees(double value) {
  double seconds = static_cast<double>(velmo::RoundHalfEven(value * 36000000.0)) / 10000.0;
  const double d = std::trunc(seconds / 3600.0);
  seconds -= 3600.0 * d;
  const double m = std::trunc(seconds / 60.0);
  seconds -= 60.0 * m;
  return velmo::FormatFixed(d, 0) + "d" + velmo::FormatFixed(m, 0) + "'" + Pattern("0.####", seconds) + "\"";
}

}  // namespace

velmo::NumberFormatSettings InitDraftingFormat() { return velmo::NumberFormatSettings{'.', '\0'}; }

std::string FormatAngle(int UnitKind, double Degrees) {
  switch (UnitKind) {
    case 1: {
      if (!std::isfinite(Degrees)) return Pattern("0.########", Degrees);
      // A negative angle is its magnitude with "-": truncating each part of
      // a negative value would write "-45d-30'0\"".
      const std::string text = DMSFromDegrees(std::fabs(Degrees));
      const bool nonZero = std::any_of(text.begin(), text.end(), [](char c) { return c >= '1' && c <= '9'; });
      return Degrees < 0 && nonZero ? "-" + text : text;
    }
    case 2:
      return Pattern("0.########", Degrees * 400.0 / 360.0) + "g";
    case 3:
      return Pattern("0.##########", Degrees * std::numbers::pi / 180.0) + "r";
    case 4: {
      if (!std::isfinite(Degrees)) return Pattern("0.########", Degrees);
      // Bearings are taken from the direction in [0, 360): an angle outside
      // it would give a bearing beyond 90 degrees.
      const double a = Degrees - 360.0 * std::floor(Degrees / 360.0);
      const char* prefix;
      const char* suffix;
      double value;
      if (a <= 90) {
        prefix = "N"; suffix = "E"; value = 90.0 - a;
      } else if (a <= 180) {
        prefix = "N"; suffix = "W"; value = a - 90.0;
      } else if (a <= 270) {
        prefix = "S"; suffix = "W"; value = 270.0 - a;
      } else {
        prefix = "S"; suffix = "E"; value = a - 270.0;
      }
      return prefix + DMSFromDegrees(value) + suffix;
    }
    default:
      return Pattern("0.########", Degrees);
  }
}

std::string FormatXYPair(double X, double Y) {
  return Pattern("0.########", X) + "," + Pattern("0.########", Y);
}

bool ParseXYPair(std::string_view Text, double& X, double& Y) {
  X = 0;
  Y = 0;
  const std::string_view text = velmo::TrimView(Text);
  if (text.empty()) return false;
  const std::vector<std::string_view> parts = Split(text, ',');
  double x = 0;
  double y = 0;
  if (parts.size() == 1) {
    if (!velmo::TryStrToFloat(velmo::TrimView(parts[0]), x)) return false;
    y = x;
  } else if (parts.size() == 2) {
    if (!velmo::TryStrToFloat(velmo::TrimView(parts[0]), x) ||
        !velmo::TryStrToFloat(velmo::TrimView(parts[1]), y))
      return false;
  } else {
    return false;
  }
  X = x;
  Y = y;
  return true;
}

std::vector<std::string> ParsePolarAngleList(std::string_view Text) {
  std::vector<std::string> list;
  for (std::string_view piece : Split(Text, ';')) {
    if (list.size() >= kMaxPolarAngles) break;
    std::string item(velmo::TrimView(piece));
    const std::size_t comma = item.find(',');
    if (comma != std::string::npos) item[comma] = '.';
    double v = 0;
    if (item.empty() || !velmo::TryStrToFloat(item, v)) continue;
    v = std::fmod(v, 360.0);
    if (v < 0) v += 360.0;
    std::string text = Pattern("0.########", v);
    // A value a hair below a full turn is written as 360 at eight decimals;
    // it is the direction 0.
    if (text == "360") text = "0";
    if (std::find(list.begin(), list.end(), text) == list.end()) list.push_back(std::move(text));
  }
  return list;
}

std::string NormalizePolarAngleList(std::string_view Text) { return Join(ParsePolarAngleList(Text), ";"); }

std::string FormatAngleList(std::string_view Text, int UnitKind) {
  std::vector<std::string> out;
  for (const std::string& entry : ParsePolarAngleList(Text)) {
    double degrees = 0;
    velmo::TryStrToFloat(entry, degrees);
    out.push_back(FormatAngle(UnitKind, degrees));
  }
  return Join(out, ";");
}

std::string ParseAngleListInUnits(std::string_view Text, int UnitKind) {
  std::vector<std::string> degrees;
  for (std::string_view piece : Split(Text, ';')) {
    std::string item(velmo::TrimView(piece));
    std::replace(item.begin(), item.end(), ',', '.');
    double radians = 0;
    if (!ParseAngle(item, UnitKind, 0, radians)) continue;
    degrees.push_back(Pattern("0.##########", radians * 57.295779513082320877));
  }
  return NormalizePolarAngleList(Join(degrees, ";"));
}
