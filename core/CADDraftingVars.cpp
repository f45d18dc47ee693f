#include "core/CADDraftingVars.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <type_traits>

#include "core/CivilDatabase.h"
#include "core/NumberText.h"
#include "core/ProcessSettings.h"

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

// ===========================================================================
// Settings records
// ===========================================================================

namespace {

template <class T, class U>
inline constexpr bool kSame = std::is_same_v<std::remove_cvref_t<T>, U>;

}  // namespace

std::function<void()> DraftingUserSettingsChanged;

void DefaultDraftingUserSettings(TDraftingUserSettings& U) { U = velmo::FactoryDraftingUserSettings(); }

void ResetDraftingUserSettings() {
  velmo::ProcessSettings().DraftingUserDefaults = velmo::FactoryDraftingUserSettings();
}

void ClampDraftingUserSettings(TDraftingUserSettings& U) {
  velmo::ForEachDraftingUserField([&](auto, auto field, auto, auto, auto clamp) {
    if constexpr (kSame<decltype(clamp), velmo::TIntClamp>) U.*field = std::clamp(U.*field, clamp.Min, clamp.Max);
  });
}

void ApplyDraftingUserSettings(TDraftingSettings& S) {
  const TDraftingUserSettings& stored = velmo::ProcessSettings().DraftingUserDefaults;
  velmo::ForEachDraftingUserField([&](auto, auto field, auto drawingField, auto, auto) {
    if constexpr (!kSame<decltype(drawingField), velmo::TNotInDrawing>) S.*drawingField = stored.*field;
  });
}

void StoreDraftingUserSettings(const TDraftingSettings& S) {
  TDraftingUserSettings& stored = velmo::ProcessSettings().DraftingUserDefaults;
  TDraftingUserSettings u = stored;
  velmo::ForEachDraftingUserField([&](auto, auto field, auto drawingField, auto, auto) {
    if constexpr (!kSame<decltype(drawingField), velmo::TNotInDrawing>) u.*field = S.*drawingField;
  });
  if (u == stored) return;
  stored = u;
  if (DraftingUserSettingsChanged) DraftingUserSettingsChanged();
}

void DefaultDraftingSettings(TDraftingSettings& S) {
  S = TDraftingSettings{};
  velmo::ForEachDraftingSettingsField([&](auto, auto field, auto value) {
    if constexpr (!kSame<decltype(value), velmo::TUserDefault>) S.*field = value;
  });
  ApplyDraftingUserSettings(S);
}

// ===========================================================================
// Object-snap masks
// ===========================================================================

std::int32_t OsnapTypesToMask(TOsnapTypes Types) {
  std::int32_t mask = 0;
  for (int k = 0; k < static_cast<int>(OsnapModeBits.size()); ++k)
    if (Types.Contains(static_cast<TOsnapType>(k))) mask |= OsnapModeBits[static_cast<std::size_t>(k)];
  return mask;
}

std::int32_t OsnapTypesToOSMODE(TOsnapTypes Types, bool SnapOn) {
  return OsnapTypesToMask(Types) | (SnapOn ? 0 : velmo::OsnapOffBit);
}

TOsnapTypes MaskToOsnapTypes(std::int32_t Mask) {
  TOsnapTypes types;
  const std::int32_t kinds = Mask & (velmo::OsnapOffBit - 1);  // bits 0..13
  for (int k = 0; k < static_cast<int>(OsnapModeBits.size()); ++k) {
    const std::int32_t bit = OsnapModeBits[static_cast<std::size_t>(k)];
    if (bit != 0 && (kinds & bit) != 0) types.Include(static_cast<TOsnapType>(k));
  }
  return types;
}

void OSMODEToOsnapTypes(std::int32_t Mask, TOsnapTypes& Types, bool& SnapOn) {
  Types = MaskToOsnapTypes(Mask);
  SnapOn = (Mask & velmo::OsnapOffBit) == 0;
}

// ===========================================================================
// Drafting aids
// ===========================================================================

double ValidPolarAngle(double Angle) { return Angle > 0.0 && Angle <= 360.0 ? Angle : 90.0; }

void ComputeGridLayout(TGridLayout& G, int Major, int GridDisplay, double SpacingX, double SpacingY,
                       double PixelsPerUnit, double ViewMinX, double ViewMaxX, double ViewMinY,
                       double ViewMaxY, double LimMinX, double LimMinY, double LimMaxX, double LimMaxY) {
  constexpr double kTiny = 1e-12;
  constexpr double kMinPixels = 8.0;
  constexpr int kMaxSteps = 64;
  G = TGridLayout{false, SpacingX, SpacingY, ViewMinX, ViewMaxX, ViewMinY, ViewMaxY};
  if (SpacingX <= kTiny || PixelsPerUnit <= 0.0) return;
  if (G.SpacingY <= kTiny) G.SpacingY = G.SpacingX;

  if ((GridDisplay & 2) != 0) {
    const double m = Major >= 2 ? Major : 10;
    double px = std::min(G.SpacingX, G.SpacingY) * PixelsPerUnit;
    int steps = 0;
    for (; px < kMinPixels && steps < kMaxSteps; ++steps) {
      G.SpacingX *= m;
      G.SpacingY *= m;
      px *= m;
    }
    if ((GridDisplay & 4) != 0) {
      for (; px / m >= kMinPixels * m && steps < kMaxSteps; ++steps) {
        G.SpacingX /= m;
        G.SpacingY /= m;
        px /= m;
      }
    }
  }

  if ((GridDisplay & 1) == 0 && LimMaxX > LimMinX && LimMaxY > LimMinY) {
    G.MinX = std::max(G.MinX, LimMinX);
    G.MaxX = std::min(G.MaxX, LimMaxX);
    G.MinY = std::max(G.MinY, LimMinY);
    G.MaxY = std::min(G.MaxY, LimMaxY);
    if (G.MaxX < G.MinX || G.MaxY < G.MinY) return;
  }
  G.Valid = true;
}

void IsoAxisAngles(int IsoPlane, double& A1, double& A2) {
  switch (IsoPlane) {
    case 1:
      A1 = 30.0;
      A2 = 150.0;
      break;
    case 2:
      A1 = 30.0;
      A2 = 90.0;
      break;
    default:
      A1 = 90.0;
      A2 = 150.0;
      break;
  }
}

std::string IsoPlaneName(int IsoPlane) {
  switch (IsoPlane) {
    case 1:
      return "Top";
    case 2:
      return "Right";
    default:
      return "Left";
  }
}

TPoint3D IsoOrthoConstrain(const TPoint3D& Base, const TPoint3D& Cursor, int IsoPlane) {
  double a1 = 0.0;
  double a2 = 0.0;
  IsoAxisAngles(IsoPlane, a1, a2);
  a1 *= std::numbers::pi / 180.0;
  a2 *= std::numbers::pi / 180.0;
  const double dx = Cursor.X - Base.X;
  const double dy = Cursor.Y - Base.Y;
  const double p1 = dx * std::cos(a1) + dy * std::sin(a1);
  const double p2 = dx * std::cos(a2) + dy * std::sin(a2);
  const bool second = std::fabs(p2) > std::fabs(p1);
  const double a = second ? a2 : a1;
  const double p = second ? p2 : p1;
  return TPoint3D{Base.X + p * std::cos(a), Base.Y + p * std::sin(a), Cursor.Z};
}

TPoint3D IsoSnapPoint(const TPoint3D& P, double Spacing) {
  if (Spacing < 1e-9) Spacing = 1.0;
  const double w = Spacing * std::numbers::sqrt3 / 2.0;
  // Column numbers stay doubles: a far point must not overflow an integer.
  const double c = std::floor(P.X / w);
  TPoint3D best{};
  double bestDist = 0.0;
  for (int k = 0; k < 2; ++k) {
    const double i = c + k;
    const double shift = i * Spacing / 2.0;
    const TPoint3D q{i * w, shift + std::nearbyint((P.Y - shift) / Spacing) * Spacing, P.Z};
    const double d = (q.X - P.X) * (q.X - P.X) + (q.Y - P.Y) * (q.Y - P.Y);
    if (k == 0 || d < bestDist) {
      best = q;
      bestDist = d;
    }
  }
  return best;
}

int DynGripFields(int DynDiVis, int DynDiGrip) {
  switch (DynDiVis) {
    case 0:
      return 2;
    case 1:
      return 3;
    default:
      return DynDiGrip & 31;
  }
}

namespace {

// The direction of (DX, DY) in [0, 2 pi).
double DirectionOf(double DX, double DY) {
  constexpr double full = 2.0 * std::numbers::pi;
  double a = std::atan2(DY, DX);
  if (a < 0.0) a += full;
  if (a >= full) a -= full;  // a tiny negative angle rounds up to a full turn
  return a;
}

}  // namespace

void GripDimensionInfo(const TPoint3D& Anchor, const TPoint3D& OldPoint, const TPoint3D& NewPoint,
                       double& Length, double& LengthChange, double& Angle, double& AngleChange) {
  constexpr double kTiny = 1e-12;
  const double nx = NewPoint.X - Anchor.X;
  const double ny = NewPoint.Y - Anchor.Y;
  const double ox = OldPoint.X - Anchor.X;
  const double oy = OldPoint.Y - Anchor.Y;
  Length = std::hypot(nx, ny);
  LengthChange = Length - std::hypot(ox, oy);
  Angle = 0.0;
  AngleChange = 0.0;
  if (std::fabs(nx) < kTiny && std::fabs(ny) < kTiny) return;
  Angle = DirectionOf(nx, ny);
  if (std::fabs(ox) < kTiny && std::fabs(oy) < kTiny) return;
  double d = Angle - DirectionOf(ox, oy);
  if (d > std::numbers::pi) d -= 2.0 * std::numbers::pi;
  if (d <= -std::numbers::pi) d += 2.0 * std::numbers::pi;
  AngleChange = d;
}
