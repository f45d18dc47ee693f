// Dimension styles: the arrowhead kinds with their block names and unit
// shapes, the dimension style (every setting that governs how a dimension
// looks and how its value is written) with its library, and the formatting
// of measured values by a style's unit rules.
//
// A drawing owns one TCADDimStyleLibrary holding the built-in "Standard",
// "ISO-25" and "Annotative" styles and the drawing's own; dimensions refer to
// a style by name. Editors work on a Clone and copy it back with Assign;
// styles carry no change notification.
//
// The settings of TCADDimStyle are listed once, in ForEachDimStyleSetting,
// with their names (the keys of the by-name access), their DXF header
// variables and their Standard and Metric values; the defaults, the metric
// preset, Assign and the comparison all walk that list.
#pragma once

#include <cstdint>
#include <memory>
#include <numbers>
#include <string>
#include <string_view>
#include <vector>

#include "core/DXFTables.h"
#include "core/ObjectList.h"

// ===========================================================================
// Arrowheads
// ===========================================================================

enum TDimArrowHead : std::int32_t {
  ahClosedFilled,
  ahOpen,
  ahDot,
  ahArchTick,
  ahNone,
  ahClosedBlank,
  ahClosed,
  ahDotBlank,
  ahOblique,
  ahRightAngle,
  ahDotSmall,
  ahSmall,
  ahOrigin,
  ahOrigin2,
  ahOpen30,
  ahBoxBlank,
  ahBoxFilled,
  ahDatumBlank,
  ahDatumFilled,
  ahIntegral,
  ahUser
};

// The standard block name of an arrowhead kind ("_Open", "_Open90", ...);
// empty for ahClosedFilled (an empty arrow block means closed filled) and for
// every ordinal outside 1..19, ahUser included.
std::string ArrowHeadBlockName(std::int32_t Kind);
// The caption of a kind for selection lists ("Closed filled", ...); empty for
// a value outside the enumeration.
std::string ArrowHeadDisplayName(TDimArrowHead Kind);
// The kind of a block name: trimmed, compared ignoring ASCII case, with or
// without the leading "_". An empty name and "_ClosedFilled" give
// ahClosedFilled; a name that is no standard arrowhead gives ahUser and
// false.
bool ArrowHeadFromBlockName(std::string_view Name, TDimArrowHead& Kind);

struct TDimPt2 {
  double X = 0.0;
  double Y = 0.0;
  friend bool operator==(const TDimPt2&, const TDimPt2&) = default;
};

namespace velmo {
// Primitive kinds of an arrowhead shape.
inline constexpr std::int32_t ArrowPrimOpenPolyline = 0;
inline constexpr std::int32_t ArrowPrimClosedOutline = 1;
inline constexpr std::int32_t ArrowPrimFilledPolygon = 2;
inline constexpr std::int32_t ArrowPrimCircle = 3;
inline constexpr std::int32_t ArrowPrimFilledDisc = 4;
}  // namespace velmo

// One primitive of an arrowhead shape: Points for the polyline kinds (0, 1,
// 2), centre and radius for the circle kinds (3, 4).
struct TDimArrowPrim {
  std::int32_t Kind = 0;
  std::vector<TDimPt2> Points;
  double CenterX = 0.0;
  double CenterY = 0.0;
  double Radius = 0.0;
  friend bool operator==(const TDimArrowPrim&, const TDimArrowPrim&) = default;
};
using TDimArrowPrims = std::vector<TDimArrowPrim>;

// The unit-size outline of a kind, in drawing order: the tip at the origin,
// pointing along +X, the body towards -X. Callers scale by the arrow size
// (times the overall scale) and rotate. Shape is emptied first; ahUser gives
// the closed-filled shape, ahNone nothing.
void BuildArrowHeadShape(TDimArrowPrims& Shape, TDimArrowHead Kind);

// ===========================================================================
// Dimension style
// ===========================================================================

// DIMSTYLE group pairs that the program does not interpret are kept as
// TOpaquePair records (core/DXFTables.h).

namespace velmo {
// Colour values of styles: RGB with red in the low byte, or these.
inline constexpr std::int32_t DimColorByLayer = 0x01000000;
inline constexpr std::int32_t DimColorByBlock = 0x02000000;
}  // namespace velmo

class TCADDimStyle {
 public:
  // The given name, no description, every setting at its Standard value, no
  // opaque pairs.
  explicit TCADDimStyle(std::string_view AName);
  TCADDimStyle(const TCADDimStyle&) = delete;
  TCADDimStyle& operator=(const TCADDimStyle&) = delete;

  // Settings in declared order; the comment gives the DXF header variable.
  // Lengths are drawing units before the overall scale. Colours are RGB or
  // velmo::DimColorByLayer / DimColorByBlock; line weights are 1/100 mm with
  // -2 by block; an empty linetype name means by block.
  std::string Name;         // unique in the library ignoring case
  std::string Description;  // free text shown in the dialogs
  std::int32_t DimLineColor = 0;        // $DIMCLRD
  std::int32_t DimLineWeight = 0;       // $DIMLWD
  std::string DimLineType;              // $DIMLTYPE
  double DimLineExtend = 0.0;           // $DIMDLE
  double BaselineSpacing = 0.0;         // $DIMDLI
  bool SuppressDimLine1 = false;        // $DIMSD1
  bool SuppressDimLine2 = false;        // $DIMSD2
  std::int32_t ExtLineColor = 0;        // $DIMCLRE
  std::int32_t ExtLineWeight = 0;       // $DIMLWE
  std::string ExtLine1Type;             // $DIMLTEX1
  std::string ExtLine2Type;             // $DIMLTEX2
  double ExtLineExtend = 0.0;           // $DIMEXE: past the dimension line
  double ExtLineOffset = 0.0;           // $DIMEXO: from the definition points
  bool SuppressExtLine1 = false;        // $DIMSE1
  bool SuppressExtLine2 = false;        // $DIMSE2
  TDimArrowHead ArrowHead1 = ahClosedFilled;
  TDimArrowHead ArrowHead2 = ahClosedFilled;
  TDimArrowHead LeaderArrowHead = ahClosedFilled;
  double ArrowSize = 0.0;               // $DIMASZ
  double TickSize = 0.0;                // $DIMTSZ: oblique tick size, 0 none
  double CenterMarkSize = 0.0;          // $DIMCEN: negative adds centre lines
  double BreakSize = 0.0;               // dimension break gap
  double JogHeightFactor = 0.0;         // jog height of jogged linear dimensions
  std::string TextStyleName;            // $DIMTXSTY
  std::int32_t TextColor = 0;           // $DIMCLRT
  double TextHeight = 0.0;              // $DIMTXT
  std::int32_t TextVertical = 0;        // $DIMTAD
  std::int32_t TextHorizontal = 0;      // $DIMJUST
  double TextGap = 0.0;                 // $DIMGAP
  bool TextInsideAlign = false;         // $DIMTIH: text inside is horizontal
  bool TextOutsideAlign = false;        // $DIMTOH: text outside is horizontal
  std::int32_t FitOption = 0;           // $DIMATFIT
  std::int32_t TextMovement = 0;        // $DIMTMOVE
  bool ForceTextInside = false;         // $DIMTIX
  bool ForceDimLineInside = false;      // $DIMTOFL
  bool SuppressArrowsOutside = false;   // $DIMSOXD
  double OverallScale = 0.0;            // $DIMSCALE
  bool Annotative = false;
  std::int32_t UnitFormat = 0;          // $DIMLUNIT: 1 scientific, 2 decimal, 3 engineering,
                                        // 4 architectural, 5 fractional
  std::int32_t Precision = 0;           // $DIMDEC
  char DecimalSeparator = '.';          // $DIMDSEP
  double RoundOff = 0.0;                // $DIMRND: rounding step, 0 none
  std::string Prefix;                   // $DIMPOST with Suffix
  std::string Suffix;                   // $DIMPOST with Prefix
  double LinearScale = 0.0;             // $DIMLFAC
  std::int32_t ZeroSuppression = 0;     // $DIMZIN
  double SubUnitFactor = 0.0;           // values below one unit written in sub-units
  std::string SubUnitSuffix;
  std::int32_t AngularZeroSupp = 0;     // $DIMAZIN
  std::int32_t AngularFormat = 0;       // $DIMAUNIT
  std::int32_t AngularPrecision = 0;    // $DIMADEC
  std::int32_t FractionFormat = 0;      // $DIMFRAC
  double TextVerticalPos = 0.0;         // $DIMTVP
  bool AltEnabled = false;              // $DIMALT
  std::int32_t AltFormat = 0;           // $DIMALTU
  std::int32_t AltPrecision = 0;        // $DIMALTD
  double AltScale = 0.0;                // $DIMALTF
  double AltRoundOff = 0.0;             // $DIMALTRND
  std::string AltPrefix;                // $DIMAPOST with AltSuffix
  std::string AltSuffix;                // $DIMAPOST with AltPrefix
  std::int32_t AltZeroSupp = 0;         // $DIMALTZ
  double AltSubUnitFactor = 0.0;
  std::string AltSubUnitSuffix;
  bool AltBelow = false;                // alternate text on a new line below the primary text
  bool TolMode = false;                 // $DIMTOL
  bool LimMode = false;                 // $DIMLIM
  double TolUpper = 0.0;                // $DIMTP
  double TolLower = 0.0;                // $DIMTM (positive means below)
  std::int32_t TolPrecision = 0;        // $DIMTDEC
  std::int32_t TolAltPrecision = 0;     // $DIMALTTD
  std::int32_t TolZeroSupp = 0;         // $DIMTZIN
  std::int32_t AltTolZeroSupp = 0;      // $DIMALTTZ
  double TolScale = 0.0;                // $DIMTFAC
  std::int32_t TolVertical = 0;         // $DIMTOLJ
  bool TolAlignOperators = false;
  std::int32_t TextFill = 0;            // $DIMTFILL
  std::int32_t TextFillColor = 0;       // $DIMTFILLCLR
  std::int32_t TextDirection = 0;       // $DIMTXTDIRECTION
  bool FixedLength = false;             // $DIMFXLON
  double FixedLengthValue = 0.0;        // $DIMFXL
  double JogAngle = 0.0;                // radians
  std::int32_t ArcSymbolFormat = 0;     // $DIMARCSYM
  bool UPT = false;                     // $DIMUPT
  std::string ArrowBlockName;           // $DIMBLK
  std::string ArrowBlock1Name;          // $DIMBLK1
  std::string ArrowBlock2Name;          // $DIMBLK2
  std::string LeaderBlockName;          // $DIMLDRBLK
  // DXF handles as read from a file.
  std::string TextStyleHandle;
  std::string LeaderArrowHandle;
  std::string ArrowBlockHandle;
  std::string ArrowBlock1Handle;
  std::string ArrowBlock2Handle;
  std::string DimLineTypeHandle;
  std::string ExtLine1TypeHandle;
  std::string ExtLine2TypeHandle;
  std::int32_t StandardFlags = 0;       // group 70 of the DIMSTYLE record
  bool SAH = false;                     // $DIMSAH: separate first and second arrowheads
  // Uninterpreted DIMSTYLE pairs in reading order.
  std::vector<TOpaquePair> OpaquePairs;

  // Empties OpaquePairs, then every setting to its Standard value; Name and
  // Description stay.
  void SetDefaults();
  // The twenty settings of the Metric preset; the others stay.
  void SetMetricDefaults();
  // Every setting, Name, Description and a copy of the opaque pairs (which
  // replace this style's). Nothing for nullptr.
  void Assign(const TCADDimStyle* Source);
  void Assign(const TCADDimStyle& Source) { Assign(&Source); }
  // A new unowned style with this one's settings.
  std::unique_ptr<TCADDimStyle> Clone() const;

  std::int32_t GetArcSymbolFormat() const { return ArcSymbolFormat; }
  void SetArcSymbolFormat(std::int32_t Value) { ArcSymbolFormat = Value; }

  void AddOpaqueInt(std::int32_t Code, std::int64_t Value);
  void AddOpaqueReal(std::int32_t Code, double Value);
  void AddOpaqueString(std::int32_t Code, std::string_view Value);
  void ClearOpaque() { OpaquePairs.clear(); }

  // ArrowBlock1Name for ahUser, otherwise the standard block name of
  // ArrowHead1.
  std::string GetArrow1BlockName() const;
  // The same text as GetArrow1BlockName.
  std::string GetArrowBlockName() const { return GetArrow1BlockName(); }
  std::string GetArrow2BlockName() const;
  std::string GetLeaderArrowBlockName() const;
  // The three kinds from the block-name settings: with SAH the two ends from
  // ArrowBlock1Name and ArrowBlock2Name; otherwise both from ArrowBlockName,
  // and a user block name is then copied into ArrowBlock1Name and
  // ArrowBlock2Name. The leader kind from LeaderBlockName.
  void ArrowKindsFromBlockNames();
  // The two block names differ ignoring ASCII case.
  bool ArrowsDiffer() const;

  // The whole text of a measured length: scale, rounding, prefix and suffix,
  // tolerances or limits and alternate units.
  std::string FormatMeasurement(double Value) const;
  // An angle in degrees with the angular settings; no prefix, suffix,
  // tolerance or alternate text.
  std::string FormatAngularMeasurement(double Degrees) const;
};

namespace velmo {

// Marks a setting that the Metric preset leaves unchanged.
struct TMetricKeeps {};

// Describes one setting of TCADDimStyle.
struct TDimStyleSettingInfo {
  const char* Name;       // the setting's name
  bool HasKey;            // reachable by name (false for the arrowhead kinds and AltBelow)
  const char* HeaderVar;  // the DXF header variable, or nullptr
};

// The settings of TCADDimStyle in declared order (Name, Description and the
// opaque pairs excepted), each as
//   F(info, member pointer, Standard value, Metric value or TMetricKeeps)
// Strings are given as const char*.
template <class Fn>
void ForEachDimStyleSetting(Fn&& F) {
  using S = TCADDimStyle;
  using I = std::int32_t;
  constexpr TMetricKeeps K{};
  constexpr I ByBlock = DimColorByBlock;
  F(TDimStyleSettingInfo{"DimLineColor", true, "$DIMCLRD"}, &S::DimLineColor, ByBlock, K);
  F(TDimStyleSettingInfo{"DimLineWeight", true, "$DIMLWD"}, &S::DimLineWeight, I{-2}, K);
  F(TDimStyleSettingInfo{"DimLineType", true, "$DIMLTYPE"}, &S::DimLineType, "", K);
  F(TDimStyleSettingInfo{"DimLineExtend", true, "$DIMDLE"}, &S::DimLineExtend, 0.0, K);
  F(TDimStyleSettingInfo{"BaselineSpacing", true, "$DIMDLI"}, &S::BaselineSpacing, 0.38, 3.75);
  F(TDimStyleSettingInfo{"SuppressDimLine1", true, "$DIMSD1"}, &S::SuppressDimLine1, false, K);
  F(TDimStyleSettingInfo{"SuppressDimLine2", true, "$DIMSD2"}, &S::SuppressDimLine2, false, K);
  F(TDimStyleSettingInfo{"ExtLineColor", true, "$DIMCLRE"}, &S::ExtLineColor, ByBlock, K);
  F(TDimStyleSettingInfo{"ExtLineWeight", true, "$DIMLWE"}, &S::ExtLineWeight, I{-2}, K);
  F(TDimStyleSettingInfo{"ExtLine1Type", true, "$DIMLTEX1"}, &S::ExtLine1Type, "", K);
  F(TDimStyleSettingInfo{"ExtLine2Type", true, "$DIMLTEX2"}, &S::ExtLine2Type, "", K);
  F(TDimStyleSettingInfo{"ExtLineExtend", true, "$DIMEXE"}, &S::ExtLineExtend, 0.18, 1.25);
  F(TDimStyleSettingInfo{"ExtLineOffset", true, "$DIMEXO"}, &S::ExtLineOffset, 0.0625, 0.625);
  F(TDimStyleSettingInfo{"SuppressExtLine1", true, "$DIMSE1"}, &S::SuppressExtLine1, false, K);
  F(TDimStyleSettingInfo{"SuppressExtLine2", true, "$DIMSE2"}, &S::SuppressExtLine2, false, K);
  F(TDimStyleSettingInfo{"ArrowHead1", false, nullptr}, &S::ArrowHead1, ahClosedFilled, K);
  F(TDimStyleSettingInfo{"ArrowHead2", false, nullptr}, &S::ArrowHead2, ahClosedFilled, K);
  F(TDimStyleSettingInfo{"LeaderArrowHead", false, nullptr}, &S::LeaderArrowHead, ahClosedFilled, K);
  F(TDimStyleSettingInfo{"ArrowSize", true, "$DIMASZ"}, &S::ArrowSize, 0.18, 2.5);
  F(TDimStyleSettingInfo{"TickSize", true, "$DIMTSZ"}, &S::TickSize, 0.0, K);
  F(TDimStyleSettingInfo{"CenterMarkSize", true, "$DIMCEN"}, &S::CenterMarkSize, 0.09, 2.5);
  F(TDimStyleSettingInfo{"BreakSize", true, nullptr}, &S::BreakSize, 0.125, 3.75);
  F(TDimStyleSettingInfo{"JogHeightFactor", true, nullptr}, &S::JogHeightFactor, 1.5, K);
  F(TDimStyleSettingInfo{"TextStyleName", true, "$DIMTXSTY"}, &S::TextStyleName, "Standard", K);
  F(TDimStyleSettingInfo{"TextColor", true, "$DIMCLRT"}, &S::TextColor, ByBlock, K);
  F(TDimStyleSettingInfo{"TextHeight", true, "$DIMTXT"}, &S::TextHeight, 0.18, 2.5);
  F(TDimStyleSettingInfo{"TextVertical", true, "$DIMTAD"}, &S::TextVertical, I{0}, I{1});
  F(TDimStyleSettingInfo{"TextHorizontal", true, "$DIMJUST"}, &S::TextHorizontal, I{0}, K);
  F(TDimStyleSettingInfo{"TextGap", true, "$DIMGAP"}, &S::TextGap, 0.09, 0.625);
  F(TDimStyleSettingInfo{"TextInsideAlign", true, "$DIMTIH"}, &S::TextInsideAlign, true, false);
  F(TDimStyleSettingInfo{"TextOutsideAlign", true, "$DIMTOH"}, &S::TextOutsideAlign, true, false);
  F(TDimStyleSettingInfo{"FitOption", true, "$DIMATFIT"}, &S::FitOption, I{3}, K);
  F(TDimStyleSettingInfo{"TextMovement", true, "$DIMTMOVE"}, &S::TextMovement, I{0}, K);
  F(TDimStyleSettingInfo{"ForceTextInside", true, "$DIMTIX"}, &S::ForceTextInside, false, K);
  F(TDimStyleSettingInfo{"ForceDimLineInside", true, "$DIMTOFL"}, &S::ForceDimLineInside, false, true);
  F(TDimStyleSettingInfo{"SuppressArrowsOutside", true, "$DIMSOXD"}, &S::SuppressArrowsOutside, false, K);
  F(TDimStyleSettingInfo{"OverallScale", true, "$DIMSCALE"}, &S::OverallScale, 1.0, K);
  F(TDimStyleSettingInfo{"Annotative", true, nullptr}, &S::Annotative, false, K);
  F(TDimStyleSettingInfo{"UnitFormat", true, "$DIMLUNIT"}, &S::UnitFormat, I{2}, K);
  F(TDimStyleSettingInfo{"Precision", true, "$DIMDEC"}, &S::Precision, I{4}, I{2});
  F(TDimStyleSettingInfo{"DecimalSeparator", true, "$DIMDSEP"}, &S::DecimalSeparator, '.', ',');
  F(TDimStyleSettingInfo{"RoundOff", true, "$DIMRND"}, &S::RoundOff, 0.0, K);
  F(TDimStyleSettingInfo{"Prefix", true, "$DIMPOST"}, &S::Prefix, "", K);
  F(TDimStyleSettingInfo{"Suffix", true, "$DIMPOST"}, &S::Suffix, "", K);
  F(TDimStyleSettingInfo{"LinearScale", true, "$DIMLFAC"}, &S::LinearScale, 1.0, K);
  F(TDimStyleSettingInfo{"ZeroSuppression", true, "$DIMZIN"}, &S::ZeroSuppression, I{0}, I{8});
  F(TDimStyleSettingInfo{"SubUnitFactor", true, nullptr}, &S::SubUnitFactor, 100.0, K);
  F(TDimStyleSettingInfo{"SubUnitSuffix", true, nullptr}, &S::SubUnitSuffix, "", K);
  F(TDimStyleSettingInfo{"AngularZeroSupp", true, "$DIMAZIN"}, &S::AngularZeroSupp, I{0}, K);
  F(TDimStyleSettingInfo{"AngularFormat", true, "$DIMAUNIT"}, &S::AngularFormat, I{0}, K);
  F(TDimStyleSettingInfo{"AngularPrecision", true, "$DIMADEC"}, &S::AngularPrecision, I{0}, K);
  F(TDimStyleSettingInfo{"FractionFormat", true, "$DIMFRAC"}, &S::FractionFormat, I{0}, K);
  F(TDimStyleSettingInfo{"TextVerticalPos", true, "$DIMTVP"}, &S::TextVerticalPos, 0.0, K);
  F(TDimStyleSettingInfo{"AltEnabled", true, "$DIMALT"}, &S::AltEnabled, false, K);
  F(TDimStyleSettingInfo{"AltFormat", true, "$DIMALTU"}, &S::AltFormat, I{2}, K);
  F(TDimStyleSettingInfo{"AltPrecision", true, "$DIMALTD"}, &S::AltPrecision, I{2}, I{3});
  F(TDimStyleSettingInfo{"AltScale", true, "$DIMALTF"}, &S::AltScale, 25.4, 1.0 / 25.4);
  F(TDimStyleSettingInfo{"AltRoundOff", true, "$DIMALTRND"}, &S::AltRoundOff, 0.0, K);
  F(TDimStyleSettingInfo{"AltPrefix", true, "$DIMAPOST"}, &S::AltPrefix, "", K);
  F(TDimStyleSettingInfo{"AltSuffix", true, "$DIMAPOST"}, &S::AltSuffix, "", K);
  F(TDimStyleSettingInfo{"AltZeroSupp", true, "$DIMALTZ"}, &S::AltZeroSupp, I{0}, K);
  F(TDimStyleSettingInfo{"AltSubUnitFactor", true, nullptr}, &S::AltSubUnitFactor, 100.0, K);
  F(TDimStyleSettingInfo{"AltSubUnitSuffix", true, nullptr}, &S::AltSubUnitSuffix, "", K);
  F(TDimStyleSettingInfo{"AltBelow", false, nullptr}, &S::AltBelow, false, K);
  F(TDimStyleSettingInfo{"TolMode", true, "$DIMTOL"}, &S::TolMode, false, K);
  F(TDimStyleSettingInfo{"LimMode", true, "$DIMLIM"}, &S::LimMode, false, K);
  F(TDimStyleSettingInfo{"TolUpper", true, "$DIMTP"}, &S::TolUpper, 0.0, K);
  F(TDimStyleSettingInfo{"TolLower", true, "$DIMTM"}, &S::TolLower, 0.0, K);
  F(TDimStyleSettingInfo{"TolPrecision", true, "$DIMTDEC"}, &S::TolPrecision, I{4}, I{2});
  F(TDimStyleSettingInfo{"TolAltPrecision", true, "$DIMALTTD"}, &S::TolAltPrecision, I{2}, I{3});
  F(TDimStyleSettingInfo{"TolZeroSupp", true, "$DIMTZIN"}, &S::TolZeroSupp, I{0}, I{0});
  F(TDimStyleSettingInfo{"AltTolZeroSupp", true, "$DIMALTTZ"}, &S::AltTolZeroSupp, I{0}, K);
  F(TDimStyleSettingInfo{"TolScale", true, "$DIMTFAC"}, &S::TolScale, 1.0, K);
  F(TDimStyleSettingInfo{"TolVertical", true, "$DIMTOLJ"}, &S::TolVertical, I{1}, K);
  F(TDimStyleSettingInfo{"TolAlignOperators", true, nullptr}, &S::TolAlignOperators, false, K);
  F(TDimStyleSettingInfo{"TextFill", true, "$DIMTFILL"}, &S::TextFill, I{0}, K);
  F(TDimStyleSettingInfo{"TextFillColor", true, "$DIMTFILLCLR"}, &S::TextFillColor, ByBlock, K);
  F(TDimStyleSettingInfo{"TextDirection", true, "$DIMTXTDIRECTION"}, &S::TextDirection, I{0}, K);
  F(TDimStyleSettingInfo{"FixedLength", true, "$DIMFXLON"}, &S::FixedLength, false, K);
  F(TDimStyleSettingInfo{"FixedLengthValue", true, "$DIMFXL"}, &S::FixedLengthValue, 1.0, K);
  F(TDimStyleSettingInfo{"JogAngle", true, nullptr}, &S::JogAngle, std::numbers::pi / 4.0, K);
  F(TDimStyleSettingInfo{"ArcSymbolFormat", true, "$DIMARCSYM"}, &S::ArcSymbolFormat, I{0}, K);
  F(TDimStyleSettingInfo{"UPT", true, "$DIMUPT"}, &S::UPT, false, K);
  F(TDimStyleSettingInfo{"ArrowBlockName", true, "$DIMBLK"}, &S::ArrowBlockName, "", K);
  F(TDimStyleSettingInfo{"ArrowBlock1Name", true, "$DIMBLK1"}, &S::ArrowBlock1Name, "", K);
  F(TDimStyleSettingInfo{"ArrowBlock2Name", true, "$DIMBLK2"}, &S::ArrowBlock2Name, "", K);
  F(TDimStyleSettingInfo{"LeaderBlockName", true, "$DIMLDRBLK"}, &S::LeaderBlockName, "", K);
  F(TDimStyleSettingInfo{"TextStyleHandle", true, nullptr}, &S::TextStyleHandle, "", K);
  F(TDimStyleSettingInfo{"LeaderArrowHandle", true, nullptr}, &S::LeaderArrowHandle, "", K);
  F(TDimStyleSettingInfo{"ArrowBlockHandle", true, nullptr}, &S::ArrowBlockHandle, "", K);
  F(TDimStyleSettingInfo{"ArrowBlock1Handle", true, nullptr}, &S::ArrowBlock1Handle, "", K);
  F(TDimStyleSettingInfo{"ArrowBlock2Handle", true, nullptr}, &S::ArrowBlock2Handle, "", K);
  F(TDimStyleSettingInfo{"DimLineTypeHandle", true, nullptr}, &S::DimLineTypeHandle, "", K);
  F(TDimStyleSettingInfo{"ExtLine1TypeHandle", true, nullptr}, &S::ExtLine1TypeHandle, "", K);
  F(TDimStyleSettingInfo{"ExtLine2TypeHandle", true, nullptr}, &S::ExtLine2TypeHandle, "", K);
  F(TDimStyleSettingInfo{"StandardFlags", true, nullptr}, &S::StandardFlags, I{0}, K);
  F(TDimStyleSettingInfo{"SAH", true, "$DIMSAH"}, &S::SAH, false, K);
}

// True when the two styles have the same name, description, settings (reals
// compared exactly) and opaque pairs.
bool SameDimStyle(const TCADDimStyle& A, const TCADDimStyle& B);

}  // namespace velmo

// ===========================================================================
// Dimension style library
// ===========================================================================

// The drawing's dimension styles in insertion order, owned.
class TCADDimStyleLibrary {
 public:
  // An empty library.
  TCADDimStyleLibrary() = default;
  TCADDimStyleLibrary(const TCADDimStyleLibrary&) = delete;
  TCADDimStyleLibrary& operator=(const TCADDimStyleLibrary&) = delete;

  TFPGObjectList<TCADDimStyle> Items{true};

  int Count() const { return Items.Count(); }
  // Raises EListError outside 0..Count-1.
  TCADDimStyle* GetItem(int Index) const { return Items.Get(Index); }
  // Appends the style, which the library owns from then on, and returns it.
  // No check for a duplicate name (callers use FindByName first).
  TCADDimStyle* Add(std::unique_ptr<TCADDimStyle> Style);
  // The first style whose name equals Name ignoring ASCII case; nullptr when
  // none.
  TCADDimStyle* FindByName(std::string_view Name) const;
  // Nothing for "Standard" (any case); otherwise frees the last style of that
  // name, if any.
  void Remove(std::string_view Name);
  void Clear() { Items.Clear(); }
  // Clear, then the built-in "Standard", "ISO-25" and "Annotative".
  void ResetToDefaults();
};

// ===========================================================================
// Dimension value formatting
// ===========================================================================
// Numbers are written with "." and no thousands separator; a style's own
// separator replaces the "." afterwards. Precisions are clamped to 0..8.

// Linear zero-suppression bits: the two low bits rule feet and inches (zero
// feet suppressed for 0 or 3, zero inches for 0 or 2), 4 leading zeros, 8
// trailing zeros.
bool SuppressLeadingZeros(std::int32_t Value);
bool SuppressTrailingZeros(std::int32_t Value);
bool SuppressZeroFeet(std::int32_t Value);
bool SuppressZeroInches(std::int32_t Value);
// The value of the four switches: low part 0 with both feet and inches, 2
// with only inches, 3 with only feet, 1 with neither; plus 4 and 8.
std::int32_t MakeZeroSuppression(bool Leading, bool Trailing, bool ZeroFeet, bool ZeroInches);
// The nearest whole number, halves away from zero.
double RoundHalfAway(double X);
// Greatest common divisor of the absolute values; Gcd(0, 0) = 0.
std::int32_t Gcd(std::int32_t A, std::int32_t B);
// Fixed decimals with the trailing and leading suppression bits and the
// separator; "-0.00" is written without its sign.
std::string FormatDimDecimal(std::int32_t Precision, char Separator, std::int32_t ZeroSuppression, double Value);
// A non-negative value as a whole number and a reduced fraction of
// Denominator ("2 1/2", "1/2", "3"); Whole receives the whole part. A
// denominator below 1 counts as 1.
std::string FormatDimFraction(std::int32_t Denominator, std::int64_t& Whole, double Value);
// A length in a unit format (1 scientific, 3 engineering, 4 architectural,
// 5 fractional, any other value decimal); the sign is set last.
std::string FormatDimLinear(std::int32_t UnitFormat, std::int32_t Precision, char Separator,
                            std::int32_t ZeroSuppression, std::string_view SubUnitSuffix, double Value,
                            double SubUnitFactor);
// An angle given in degrees in an angular format (1 degrees/minutes/seconds,
// 2 grads, 3 radians, any other value decimal degrees); the angular
// suppression bits are 1 leading and 2 trailing.
std::string FormatDimAngle(std::int32_t AngularFormat, std::int32_t Precision, char Separator,
                           std::int32_t AngularZeroSupp, double Degrees);
