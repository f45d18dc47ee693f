#include "commands/draw/HatchDialogModel.h"

#include <algorithm>
#include <cmath>

#include "commands/framework/CADCommand.h"
#include "core/NumberText.h"
#include "core/TextUtils.h"
#include "render/ResourceManager.h"

namespace velmo {

namespace {

std::vector<std::string> RegistryNames(std::int32_t Measurement) {
  if (ResourceManager == nullptr || ResourceManager->HatchRegistry == nullptr) return {};
  return ResourceManager->HatchRegistry->GetPatternNames(Measurement);
}

// A number field: its value, or Default when it is not a number.
double FieldValue(const std::string& Text, double Default) {
  double v = 0.0;
  return TryParseNumber(Text, v) ? v : Default;
}

template <std::size_t N>
std::int32_t ClampItem(std::int32_t Index, const char* const (&)[N]) {
  return Index >= 0 && Index < static_cast<std::int32_t>(N) ? Index : -1;
}

}  // namespace

std::string FormatFixed6(double Value) { return FormatFixed(Value, 6); }

// ===========================================================================
// The dialog
// ===========================================================================

THatchDialogModel::THatchDialogModel(std::int32_t AMeasurement) : Measurement(AMeasurement) {
  const TLastHatchSettings& s = ProcessSettings().LastHatchSettings;
  Color = s.Color;
  TypeIndex = ClampItem(s.PatternType, HatchPatternTypeItems);
  PatternNames = RegistryNames(Measurement);
  if (!SelectPattern(s.PatternName) && !PatternNames.empty()) {
    PatternIndex = 0;
    PatternText = PatternNames[0];
  }
  ScaleText = FormatFixed6(s.Scale);
  AngleText = FormatFixed6(s.Angle);
  GapTolText = FormatFixed6(s.GapTolerance);
  IslandIndex = ClampItem(s.IslandMode, HatchIslandItems);
  Associative = s.Associative;
  Annotative = s.Annotative;
  DrawOrderIndex = ClampItem(s.DrawOrder, HatchDrawOrderItems);
}

void THatchDialogModel::AddBoundary(const THatchBoundaryInfo& Info) { Boundaries.push_back(Info); }

bool THatchDialogModel::GetBoundary(THatchBoundaryInfo& Info, std::int32_t Index) const {
  if (Index < 0 || Index >= BoundaryCount()) return false;
  Info = Boundaries[static_cast<std::size_t>(Index)];
  return true;
}

bool THatchDialogModel::RemoveBoundary(std::int32_t Index) {
  if (Index < 0 || Index >= BoundaryCount()) return false;
  Boundaries.erase(Boundaries.begin() + Index);
  return true;
}

bool THatchDialogModel::SelectPattern(const std::string& Name) {
  for (std::size_t i = 0; i < PatternNames.size(); ++i)
    if (SameTextAscii(PatternNames[i], Name)) {
      PatternIndex = static_cast<std::int32_t>(i);
      PatternText = PatternNames[i];
      return true;
    }
  return false;
}

void THatchDialogModel::SetPatternText(const std::string& Text) {
  PatternText = Text;
  PatternIndex = -1;
  const std::string t = Trim(Text);
  for (std::size_t i = 0; i < PatternNames.size(); ++i)
    if (SameTextAscii(PatternNames[i], t)) {
      PatternIndex = static_cast<std::int32_t>(i);
      return;
    }
}

std::string THatchDialogModel::ChosenPatternName() const {
  if (PatternIndex >= 0 && PatternIndex < static_cast<std::int32_t>(PatternNames.size()))
    return PatternNames[static_cast<std::size_t>(PatternIndex)];
  return Trim(PatternText);
}

std::string THatchDialogModel::ColorCaption() const { return ColorIsByLayer() ? "ByLayer" : ""; }

std::int32_t THatchDialogModel::SampleColor() const { return ColorIsByLayer() ? 0 : Color; }

void THatchDialogModel::GetSettings(TLastHatchSettings& S) const {
  TLastHatchSettings& remembered = ProcessSettings().LastHatchSettings;
  S.PatternName = ChosenPatternName();
  S.Scale = FieldValue(ScaleText, 1.0);
  S.Angle = FieldValue(AngleText, 0.0);
  S.Color = Color;
  S.IslandMode = IslandIndex >= 0 ? IslandIndex : 0;
  S.GapTolerance = FieldValue(GapTolText, 0.01);
  S.Associative = Associative;
  S.Annotative = Annotative;
  S.DrawOrder = DrawOrderIndex;
  S.PatternType = TypeIndex;
  S.SeparateHatches = remembered.SeparateHatches;
  remembered = S;
}

// ===========================================================================
// Pattern samples
// ===========================================================================

TPatternSample PatternSample(const std::string& Name, std::int32_t Measurement, int Width, int Height) {
  TPatternSample sample;
  if (Name.empty() || Width <= 4 || Height <= 4) return sample;
  if (SameTextAscii(Name, "SOLID")) {
    sample.Solid = true;
    return sample;
  }
  if (ResourceManager == nullptr || ResourceManager->HatchRegistry == nullptr) return sample;
  const THatchPatternDef* def = ResourceManager->HatchRegistry->Find(Name, Measurement);
  if (def == nullptr) return sample;
  const TPoint2D square[4] = {{2.0, 2.0}, {Width - 2.0, 2.0}, {Width - 2.0, Height - 2.0}, {2.0, Height - 2.0}};
  // One pixel per pattern unit; a pattern whose repeat is larger than the
  // picture (architectural bricks and blocks in millimetres) would show an
  // empty square or a sliver of one line, so it is drawn smaller, halving the
  // scale until its lines (a dot one pixel) add up to two widths of the
  // picture.
  const double enough = 2.0 * (Width - 4);
  for (double scale = 1.0; scale >= 1.0 / 1024.0; scale /= 2.0) {
    HatchPolygonSegments(square, *def, sample.Segments, scale, 0.0);
    double length = 0.0;
    for (const THatchSegment& s : sample.Segments)  // a dot counts as one pixel
      length += std::max(1.0, std::hypot(s.X2 - s.X1, s.Y2 - s.Y1));
    if (length >= enough) break;
  }
  return sample;
}

// ===========================================================================
// The pattern browser
// ===========================================================================

THatchPatternBrowserModel::THatchPatternBrowserModel(std::int32_t AMeasurement)
    : Measurement(AMeasurement), Names(RegistryNames(AMeasurement)) {}

int THatchPatternBrowserModel::Columns(int ClientWidth) const {
  return std::max(1, (ClientWidth - TileGap) / (TileSize + TileGap));
}

TTileRect THatchPatternBrowserModel::TileRect(int Index, int ClientWidth) const {
  const int columns = Columns(ClientWidth);
  return TTileRect{TileGap + (Index % columns) * (TileSize + TileGap), TileGap + (Index / columns) * 80, TileSize,
                   TileSize};
}

TTileRect THatchPatternBrowserModel::LabelRect(int Index, int ClientWidth) const {
  const TTileRect tile = TileRect(Index, ClientWidth);
  return TTileRect{tile.Left, tile.Top + TileSize + 2, TileSize, 14};
}

void THatchPatternBrowserModel::ClickTile(int Index) {
  if (Index < 0 || Index >= static_cast<int>(Names.size())) return;
  SelectedName = Names[static_cast<std::size_t>(Index)];
}

std::string THatchPatternBrowserModel::SelectionCaption() const {
  return SelectedName.empty() ? std::string("Selected: (none)") : "Selected: " + SelectedName;
}

// ===========================================================================
// Hooks and helpers
// ===========================================================================

THatchDialogHooks& HatchDialogHooks() {
  static THatchDialogHooks hooks;
  return hooks;
}

std::string BrowseHatchPattern(std::int32_t Measurement) {
  const auto& browse = HatchDialogHooks().BrowseHatchPattern;
  return browse ? browse(Measurement) : std::string();
}

bool TryParseXYZ(const std::string& Text, TPoint3D& P) {
  std::vector<std::string> pieces;
  std::size_t start = 0;
  for (;;) {
    const std::size_t comma = Text.find(',', start);
    pieces.push_back(Text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  if (pieces.size() < 2) return false;
  double x = 0.0, y = 0.0, z = 0.0;
  if (!TryParseNumber(pieces[0], x) || !TryParseNumber(pieces[1], y)) return false;
  if (pieces.size() >= 3 && !TryParseNumber(pieces[2], z)) z = 0.0;
  P = TPoint3D{x, y, z};
  return true;
}

}  // namespace velmo
