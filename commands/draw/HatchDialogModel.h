// The Hatch dialog and the hatch pattern browser without their windows:
// what they show, what the user's choices become, and the hooks through which
// the commands open the windows of ui/ (HatchDialog.h, HatchPatternBrowser.h).
//
// The dialog does no drawing work. It starts from the remembered hatch
// settings (ProcessSettings().LastHatchSettings), shows the boundaries its
// caller collected so far, and on closing tells the caller which button ended
// it (Action) and hands back the settings and the boundaries left. The window
// edits a THatchDialogModel field by field and fills in Action; everything a
// test needs to check (the start values, the text of the fields, the
// reading back of the settings, the pattern sample) is here.
//
// Unset hooks mean no window is there (tests, scripts, a program without the
// dialog module): the commands then say "dialog not available".
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/Geometry.h"
#include "core/ProcessSettings.h"
#include "render/HatchFill.h"

namespace velmo {

// One area collected by HATCH: its outer loop, its island loops and the
// caption of its row in the dialog's boundary list.
struct THatchBoundaryInfo {
  TPoint3DArray Outer;
  TPoint3DArrayOfArray Islands;
  std::string Caption;
};

// The button that closed the dialog.
enum THatchDialogAction : std::int32_t {
  hdaNone = 0,  // Cancel, or the window closed
  hdaPickArea = 1,
  hdaSelectObjects = 2,
  hdaDrawBoundary = 3,
  hdaPreview = 4,
  hdaApply = 5,
  hdaOK = 6,
};

// The items of the drop-down lists, in order.
inline constexpr const char* HatchPatternTypeItems[] = {"User-defined", "Predefined", "Custom"};
inline constexpr const char* HatchIslandItems[] = {"Normal", "Outer", "Ignore"};
inline constexpr const char* HatchDrawOrderItems[] = {"Send to back", "Bring to front", "None"};

// Six decimals with "." (the dialog's number fields): 1 is "1.000000".
std::string FormatFixed6(double Value);

class THatchDialogModel {
 public:
  // The dialog for the measurement system Measurement (0 imperial, 1 metric,
  // -1 any): every field from the remembered settings, the pattern names of
  // the resource manager's registry for that system (none without one), the
  // remembered pattern selected (the first name when it is not among them).
  explicit THatchDialogModel(std::int32_t Measurement);

  std::int32_t Action = hdaNone;
  std::int32_t Measurement = -1;
  std::int32_t Color = 0x1000000;  // the chosen colour; 0x1000000 ByLayer
  std::int32_t TypeIndex = 1;      // "Type:"
  std::vector<std::string> PatternNames;  // the "Pattern:" list
  std::int32_t PatternIndex = -1;         // the selected item, -1 none
  std::string PatternText;                // the editable text of "Pattern:"
  std::string ScaleText;
  std::string AngleText;
  std::string GapTolText;
  std::int32_t IslandIndex = 0;
  bool Associative = false;
  bool Annotative = false;
  std::int32_t DrawOrderIndex = 0;

  // --- Boundaries --------------------------------------------------------------------
  void AddBoundary(const THatchBoundaryInfo& Info);
  std::int32_t BoundaryCount() const { return static_cast<std::int32_t>(Boundaries.size()); }
  // False when Index is outside the list.
  bool GetBoundary(THatchBoundaryInfo& Info, std::int32_t Index) const;
  const std::vector<THatchBoundaryInfo>& GetBoundaries() const { return Boundaries; }
  // The row Index goes (later ones move up); false when Index is outside.
  bool RemoveBoundary(std::int32_t Index);

  // --- Pattern -------------------------------------------------------------------------
  // Selects the first name equal to Name (ASCII case ignored) and shows it;
  // false, nothing changed, when the list has no such name.
  bool SelectPattern(const std::string& Name);
  // The user typed into "Pattern:": the text is kept, and the item equal to
  // it (case ignored) becomes the selection (none when no item is).
  void SetPatternText(const std::string& Text);
  // The pattern the settings take: the selected item, or the typed text
  // (trimmed) when no item is selected; a typed name is never lost.
  std::string ChosenPatternName() const;

  // --- Colour panel --------------------------------------------------------------------
  bool ColorIsByLayer() const { return Color == 0x1000000; }
  // "ByLayer" for ByLayer, empty otherwise (the panel shows the colour).
  std::string ColorCaption() const;
  // The colour the sample draws with: black for ByLayer, else the chosen one.
  std::int32_t SampleColor() const;

  // --- Reading back --------------------------------------------------------------------
  // The fields as settings (numbers that do not parse become their defaults:
  // scale 1, angle 0, gap 0.01; SeparateHatches keeps its remembered value),
  // also stored as the remembered settings.
  void GetSettings(TLastHatchSettings& S) const;

 private:
  std::vector<THatchBoundaryInfo> Boundaries;
};

// The sample of a pattern in a Width x Height picture (pixels, y down), as
// the dialog and the browser draw it: SOLID fills the square inset by 2
// pixels; a pattern the registry knows for Measurement gives its segments at
// scale 1 and angle 0 (one pixel per pattern unit) clipped to that square, or
// at half, a quarter, ... of that when its repeat is too large for its lines
// to add up to two widths of the picture; anything else leaves the picture
// empty (white with its frame).
struct TPatternSample {
  bool Solid = false;
  THatchSegmentArray Segments;
};
TPatternSample PatternSample(const std::string& Name, std::int32_t Measurement, int Width, int Height);

// A rectangle in client pixels.
struct TTileRect {
  int Left = 0;
  int Top = 0;
  int Width = 0;
  int Height = 0;
  friend bool operator==(const TTileRect&, const TTileRect&) = default;
};

// The pattern browser: every pattern of the registry for the measurement
// system as a 56 x 56 tile with its name below, 8 pixels apart, in as many
// columns as the client width holds (at least one); a click selects a tile.
class THatchPatternBrowserModel {
 public:
  explicit THatchPatternBrowserModel(std::int32_t Measurement);

  static constexpr int TileSize = 56;
  static constexpr int TileGap = 8;

  std::int32_t Measurement = -1;
  std::vector<std::string> Names;  // one per tile, by tile index
  std::string SelectedName;

  int Columns(int ClientWidth) const;
  TTileRect TileRect(int Index, int ClientWidth) const;
  // The name label under a tile.
  TTileRect LabelRect(int Index, int ClientWidth) const;
  // Selects tile Index (nothing outside the list).
  void ClickTile(int Index);
  // "Selected: (none)" or "Selected: " and the name.
  std::string SelectionCaption() const;
};

// The windows' hooks, set by the dialog module at start-up.
struct THatchDialogHooks {
  // Runs the Hatch dialog modally over Model; the window sets Model.Action
  // and the fields.
  std::function<void(THatchDialogModel& Model)> RunHatchDialog;
  // Runs the pattern browser modally: the chosen name, or "" when cancelled.
  std::function<std::string(std::int32_t Measurement)> BrowseHatchPattern;
};
THatchDialogHooks& HatchDialogHooks();

// The pattern browser for the measurement system: the chosen name, or ""
// when it was cancelled or no browser is registered.
std::string BrowseHatchPattern(std::int32_t Measurement);

// "x,y" or "x,y,z", the pieces cut at every "," and read with "." as the
// decimal separator: the first two must be numbers, a third that is not one
// reads as 0, further pieces are ignored. False, P unchanged, otherwise.
bool TryParseXYZ(const std::string& Text, TPoint3D& P);

}  // namespace velmo
