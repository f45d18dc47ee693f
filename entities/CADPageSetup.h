// Page setups and the plot-settings records of DXF and DWG files.
//
// A page setup is a named set of plot options (paper, orientation, plot
// area, scale, offset, centring, plot style table, lineweight switches).
// The drawing keeps a current page setup of model space and named page
// setups; every layout keeps its own. TAcadPlotSettings is the record that
// DXF and DWG files carry as PLOTSETTINGS objects and inside LAYOUT objects;
// a page setup read from a file keeps the record it came from, so that the
// values the program does not edit travel back unchanged.
//
// Paper sizes are millimetres. Nothing here fails: missing sizes leave a
// record's paper as it is, unmatched scales are written as custom scales and
// unmatched papers as custom papers.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/ObjectList.h"

// The area to plot.
enum TPlotArea : std::int32_t { paLayout, paExtents, paWindow, paDisplay, paView, paLimits };

// The plot-settings record; the comment gives the group code of the
// PLOTSETTINGS object. Default-constructed, every field is empty or zero and
// Valid is false (DefaultPlotSettings gives the defaults of a new record).
struct TAcadPlotSettings {
  bool Valid = false;            // the record holds settings
  std::string PageSetupName;     // 1
  std::string Device;            // 2: printer or plot configuration
  std::string Media;             // 4: paper size name
  std::string PlotViewName;      // 6
  std::string StyleSheet;        // 7: plot style table file name
  double MarginL = 0.0;          // 40: unprintable margins on the paper as stored, mm
  double MarginB = 0.0;          // 41
  double MarginR = 0.0;          // 42
  double MarginT = 0.0;          // 43
  double MediaW = 0.0;           // 44: paper width as stored (the short side when written here)
  double MediaH = 0.0;           // 45
  double OriginX = 0.0;          // 46: plot origin offset
  double OriginY = 0.0;          // 47
  double WindowMinX = 0.0;       // 48
  double WindowMinY = 0.0;       // 49
  double WindowMaxX = 0.0;       // 140
  double WindowMaxY = 0.0;       // 141
  double Numerator = 0.0;        // 142: custom scale, paper units
  double Denominator = 0.0;      // 143: per drawing units
  std::int32_t Flags = 0;        // 70: 4 centred, 16 standard scale, 32 plot styles,
                                 // 128 lineweights, 512 viewports first, 1024 model
  std::int32_t Units = 0;        // 72: 0 inches, 1 millimetres, 2 pixels
  std::int32_t Rotation = 0;     // 73: 0 none, 1 90°, 2 180°, 3 270°
  std::int32_t PlotType = 0;     // 74: 0 display, 1 extents, 2 limits, 3 view, 4 window, 5 layout
  std::int32_t StdScale = 0;     // 75: standard scale type 0..32 (0 scaled to fit, 16 = 1:1)
  double StdFactor = 0.0;        // 147
  double ImageX = 0.0;           // 148: paper image origin
  double ImageY = 0.0;           // 149
  std::int32_t ShadeMode = 0;    // 76
  std::int32_t ShadeRes = 0;     // 77
  std::int32_t ShadeDpi = 0;     // 78
  friend bool operator==(const TAcadPlotSettings&, const TAcadPlotSettings&) = default;
};
using TAcadPlotSettingsArray = std::vector<TAcadPlotSettings>;

namespace velmo {

// The fields of TAcadPlotSettings that a file stores, in order, each as
//   F(field name, group code, member pointer)
template <class Fn>
void ForEachPlotSettingsField(Fn&& F) {
  using S = TAcadPlotSettings;
  F("PageSetupName", 1, &S::PageSetupName);
  F("Device", 2, &S::Device);
  F("Media", 4, &S::Media);
  F("PlotViewName", 6, &S::PlotViewName);
  F("StyleSheet", 7, &S::StyleSheet);
  F("MarginL", 40, &S::MarginL);
  F("MarginB", 41, &S::MarginB);
  F("MarginR", 42, &S::MarginR);
  F("MarginT", 43, &S::MarginT);
  F("MediaW", 44, &S::MediaW);
  F("MediaH", 45, &S::MediaH);
  F("OriginX", 46, &S::OriginX);
  F("OriginY", 47, &S::OriginY);
  F("WindowMinX", 48, &S::WindowMinX);
  F("WindowMinY", 49, &S::WindowMinY);
  F("WindowMaxX", 140, &S::WindowMaxX);
  F("WindowMaxY", 141, &S::WindowMaxY);
  F("Numerator", 142, &S::Numerator);
  F("Denominator", 143, &S::Denominator);
  F("Flags", 70, &S::Flags);
  F("Units", 72, &S::Units);
  F("Rotation", 73, &S::Rotation);
  F("PlotType", 74, &S::PlotType);
  F("StdScale", 75, &S::StdScale);
  F("StdFactor", 147, &S::StdFactor);
  F("ImageX", 148, &S::ImageX);
  F("ImageY", 149, &S::ImageY);
  F("ShadeMode", 76, &S::ShadeMode);
  F("ShadeRes", 77, &S::ShadeRes);
  F("ShadeDpi", 78, &S::ShadeDpi);
}

// Flag bits of TAcadPlotSettings::Flags.
inline constexpr std::int32_t PlotFlagCentered = 4;
inline constexpr std::int32_t PlotFlagStandardScale = 16;
inline constexpr std::int32_t PlotFlagPlotStyles = 32;
inline constexpr std::int32_t PlotFlagLineweights = 128;
inline constexpr std::int32_t PlotFlagViewportsFirst = 512;
inline constexpr std::int32_t PlotFlagModel = 1024;

// The standard papers: index 0..4 are ISO A0..A4, portrait, in millimetres;
// index 5 is a custom paper.
inline constexpr int PaperCustom = 5;
// Width and height of standard paper Index; false (and 0 x 0) outside 0..4.
bool StandardPaperSize(int Index, double& Width, double& Height);
// "A0".."A4"; empty outside 0..4.
std::string StandardPaperName(int Index);

// The factor (paper units per drawing unit) of standard scale type 1..32;
// 0 for any other type.
double StdScaleFactor(std::int32_t Type);

// Margins of a plotted sheet, millimetres.
struct TPlotMargins {
  double Left = 0.0;
  double Right = 0.0;
  double Top = 0.0;
  double Bottom = 0.0;
  friend bool operator==(const TPlotMargins&, const TPlotMargins&) = default;
};

}  // namespace velmo

class TPageSetup {
 public:
  // The defaults: A4 portrait, plot area layout, scale 1, centred, plot
  // style "vlplot", lineweights plotted, no file record.
  TPageSetup();

  std::string Name;
  std::int32_t PaperSize = 0;      // standard paper 0..4, or 5 custom
  double CustomW = 0.0;            // paper size when PaperSize is 5, mm
  double CustomH = 0.0;
  std::int32_t Orientation = 0;    // 0 portrait, 1 landscape
  TPlotArea PlotArea = paLayout;
  double WindowMinX = 0.0;
  double WindowMinY = 0.0;
  double WindowMaxX = 0.0;
  double WindowMaxY = 0.0;
  std::string ViewName;            // view to plot
  double Scale = 0.0;              // paper mm per drawing unit; 0 or less: scaled to fit
  double OffsetX = 0.0;
  double OffsetY = 0.0;
  bool Center = false;             // centre the plot on the paper
  std::string PlotStyle;           // plot style table name
  bool PlotLineweights = false;
  bool PlotStamp = false;
  bool PaperInches = false;        // paper units are inches
  bool UpsideDown = false;         // a rotation of 180° added
  TAcadPlotSettings AcadSettings;  // the record read from a file, kept for writing back

  // Copies every field, AcadSettings included.
  void Assign(const TPageSetup& Source) { *this = Source; }
  // A layout plot is never scaled to fit: with plot area paLayout a scale of
  // 0 or less becomes 1.
  void NormalizeScale();

  friend bool operator==(const TPageSetup&, const TPageSetup&) = default;
};

namespace velmo {

// The fields of TPageSetup set by its constructor, in order, each as
//   F(field name, member pointer, default)
// Strings are given as const char*; AcadSettings starts empty.
template <class Fn>
void ForEachPageSetupField(Fn&& F) {
  using P = TPageSetup;
  using I = std::int32_t;
  F("Name", &P::Name, "");
  F("PaperSize", &P::PaperSize, I{4});
  F("CustomW", &P::CustomW, 210.0);
  F("CustomH", &P::CustomH, 297.0);
  F("Orientation", &P::Orientation, I{0});
  F("PlotArea", &P::PlotArea, paLayout);
  F("WindowMinX", &P::WindowMinX, 0.0);
  F("WindowMinY", &P::WindowMinY, 0.0);
  F("WindowMaxX", &P::WindowMaxX, 0.0);
  F("WindowMaxY", &P::WindowMaxY, 0.0);
  F("ViewName", &P::ViewName, "");
  F("Scale", &P::Scale, 1.0);
  F("OffsetX", &P::OffsetX, 0.0);
  F("OffsetY", &P::OffsetY, 0.0);
  F("Center", &P::Center, true);
  F("PlotStyle", &P::PlotStyle, "vlplot");
  F("PlotLineweights", &P::PlotLineweights, true);
  F("PlotStamp", &P::PlotStamp, false);
  F("PaperInches", &P::PaperInches, false);
  F("UpsideDown", &P::UpsideDown, false);
}

}  // namespace velmo

// |A - B| <= 1e-6 * max(1, |A|, |B|).
bool SameScaleValue(double A, double B);
// A new record: every field empty or zero, then device "none_device",
// numerator, denominator and factor 1, shade resolution 2 at 300 dpi, and
// for a layout flags 688, millimetres, plot type layout, scale 1:1; for the
// model flags 1712, inches, plot type display, scale type 0. Not valid, no
// name.
TAcadPlotSettings DefaultPlotSettings(bool IsModel);
// "ISO_A4_(210.00_x_297.00_MM)" for a standard paper within 0.5 mm in each
// side (not swapped); empty otherwise.
std::string PaperSizeName(double Width, double Height);
// Trimmed; empty for an empty name and the built-in "vlplot" / "vlplot.ctb"
// (any case); ".ctb" added to a name without extension.
std::string NormalizeStyleSheetName(std::string_view Name);
TPlotArea PlotTypeToPlotArea(std::int32_t PlotType);
std::int32_t PlotAreaToPlotType(TPlotArea Area, bool IsModel);
// The paper as it lies: MediaH x MediaW for a rotation of 90° or 270°.
void OrientedPaperSize(const TAcadPlotSettings& Settings, double& Width, double& Height);
// The sheet's margins from the record's paper margins and rotation.
velmo::TPlotMargins MarginsFromPlotSettings(const TAcadPlotSettings& Settings);
// The inverse of MarginsFromPlotSettings.
void SetPlotSettingsMargins(TAcadPlotSettings& Settings, const velmo::TPlotMargins& Margins);
// The page setup's paper as it lies: landscape gives the longer side as
// width, portrait the shorter.
void PageSetupPaperSize(const TPageSetup& PageSetup, double& Width, double& Height);
// Fills the page setup from a record read from a file (which it keeps).
void PageSetupFromPlotSettings(const TAcadPlotSettings& Settings, TPageSetup& PageSetup);
// The record of a page setup for a sheet of Width x Height (as it lies),
// starting from the page setup's own record when it has one.
void FillPlotSettings(TAcadPlotSettings& Settings, const TPageSetup& PageSetup, bool IsModel,
                      const velmo::TPlotMargins& Margins, bool UseMargins, double Width, double Height);
// The record of a named page setup for writing.
void PlotSettingsFromPageSetup(TAcadPlotSettings& Settings, const TPageSetup& PageSetup, bool IsModel);
// The record of a new layout page setup with these margins and sheet.
void DefaultLayoutPlotSettings(TAcadPlotSettings& Settings, const velmo::TPlotMargins& Margins, double Width,
                               double Height);
// The page setup of List named as the record (ignoring ASCII case), or a
// new one appended; filled from the record and returned.
TPageSetup* ImportPageSetup(TFPGObjectList<TPageSetup>& List, const TAcadPlotSettings& Settings);

namespace velmo {

// The named page-setup records to write: first the model page setups, then
// each layout's named page setups in order; a name that is empty after
// trimming or already taken (ignoring case) is skipped; sorted by name,
// ASCII case-insensitive, keeping the order of equal names. Either argument
// may be empty or nullptr.
void CollectPlotSettingsOfLists(TAcadPlotSettingsArray& Result, const TFPGObjectList<TPageSetup>* ModelPageSetups,
                                const std::vector<const TFPGObjectList<TPageSetup>*>& LayoutPageSetups);
// A named record read from a file: with the model flag into the model page
// setups (when given), otherwise into every layout's list. Nothing unless
// the record is valid and named.
void ImportNamedPlotSettingsToLists(const std::vector<TFPGObjectList<TPageSetup>*>& LayoutPageSetups,
                                    TFPGObjectList<TPageSetup>* ModelPageSetups, const TAcadPlotSettings& Settings);

}  // namespace velmo
