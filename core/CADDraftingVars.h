// Drafting variables: the per-drawing drafting settings (snap, grid, polar
// tracking, object snaps) with the user-wide drafting defaults they start
// from, the object-snap mask conversions (OSMODE), the adaptive grid layout,
// isometric snapping, grip dimensional input, and the text forms of the
// settings (angle lists, "x,y" pairs, angles in the angular unit kinds).
//
// The stored user defaults are a field of the process settings record
// (core/ProcessSettings.h); they and the change handler are for the GUI
// thread only.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Geometry.h"
#include "core/GeometryText.h"
#include "core/OsnapTypes.h"

// ===========================================================================
// Settings records
// ===========================================================================

// Where a cursor badge or panel sits relative to the cursor.
enum TCursorQuadrant : std::int32_t { cqTopRight, cqTopLeft, cqBottomRight, cqBottomLeft };

// The user-wide drafting defaults (the "drafting" section of the user
// settings file). Default-constructed, every field is cleared;
// DefaultDraftingUserSettings gives the factory defaults.
struct TDraftingUserSettings {
  std::int32_t autoSnap = 0;          // AUTOSNAP: 1 marker, 2 tooltip, 4 magnet, 8 polar tracking,
                                      // 16 object-snap tracking, 32 tracking tips
  std::int32_t dynMode = 0;           // 1 pointer input, 2 dimensional input, 3 both; negative = off
  std::int32_t dynPrompt = 0;         // prompts in dynamic-input tooltips
  std::int32_t dynInfoTips = 0;       // tips under the dynamic-input prompt
  std::int32_t dynPiCoords = 0;       // pointer input 0 relative, 1 absolute
  std::int32_t dynPiFormat = 0;       // 0 polar, 1 Cartesian
  std::int32_t dynPiVis = 0;          // pointer input shown 0 on typing, 1 at point prompts, 2 always
  std::int32_t dynDiVis = 0;          // grip dimension fields 0 length change, 1 also the result,
                                      // 2 as dynDiGrip
  std::int32_t dynDiGrip = 0;         // 1 result, 2 length change, 4 angle, 8 angle change, 16 arc radius
  std::int32_t dynToolTips = 0;       // stored only
  std::int32_t qpMode = 0;            // quick properties 0 off, 1 all, 2 specified kinds; negative = off
  std::int32_t qpLocation = 0;        // 0 at the cursor, 1 static
  TCursorQuadrant qpQuadrant = cqTopRight;
  std::int32_t qpDistance = 0;
  bool qpCollapse = false;
  std::int32_t qpMinRows = 0;
  std::int32_t selectionCycling = 0;  // overlapping pick 0 off, 1 badge, 2 badge and list; negative = off
  bool selCycleStatic = false;
  TCursorQuadrant selCycleQuadrant = cqTopRight;
  std::int32_t selCycleDistance = 0;
  bool selCycleTitleBar = false;

  friend bool operator==(const TDraftingUserSettings&, const TDraftingUserSettings&) = default;
};

// A drawing's snap, grid, polar-tracking and object-snap settings; the field
// names are the attribute names of the native format. Default-constructed,
// every field is cleared; DefaultDraftingSettings gives the defaults.
struct TDraftingSettings {
  double snapUnitX = 0.0;             // snap spacing
  double snapUnitY = 0.0;
  std::int32_t snapType = 0;          // SNAPTYPE: 0 grid snap, 1 polar snap
  std::int32_t snapStyl = 0;          // SNAPSTYL: 0 rectangular, 1 isometric
  std::int32_t snapIsoPair = 0;       // SNAPISOPAIR: 0 left, 1 top, 2 right
  double snapAng = 0.0;               // snap rotation, radians
  double snapBaseX = 0.0;
  double snapBaseY = 0.0;
  double polarDist = 0.0;             // POLARDIST; 0 means the snap X spacing
  double gridUnitY = 0.0;             // grid spacing Y
  std::int32_t gridStyleBits = 0;     // GRIDSTYLE: dotted grid in 1 model space, 2 the block editor,
                                      // 4 layouts
  std::int32_t gridDisplay = 0;       // GRIDDISPLAY: 1 beyond limits, 2 adaptive, 4 subdivide,
                                      // 8 follow the dynamic UCS
  std::int32_t autoSnap = 0;          // AUTOSNAP (user default)
  double polarAng = 0.0;              // polar angle increment, degrees
  std::int32_t polarMode = 0;         // POLARMODE: 1 relative angles, 2 tracking along all polar
                                      // angles, 4 use the additional angles, 8 Shift to acquire
  std::string polarAddAng;            // additional polar angles, ";"-separated degrees
  std::int32_t os3DMode = 0;          // 3DOSMODE running 3-D object snaps; bit 1 suppresses them
  // The user defaults, as in TDraftingUserSettings (without selectionCycling).
  std::int32_t dynMode = 0;
  std::int32_t dynPrompt = 0;
  std::int32_t dynInfoTips = 0;
  std::int32_t dynPiCoords = 0;
  std::int32_t dynPiFormat = 0;
  std::int32_t dynPiVis = 0;
  std::int32_t dynDiVis = 0;
  std::int32_t dynDiGrip = 0;
  std::int32_t dynToolTips = 0;
  std::int32_t qpMode = 0;
  std::int32_t qpLocation = 0;
  TCursorQuadrant qpQuadrant = cqTopRight;
  std::int32_t qpDistance = 0;
  bool qpCollapse = false;
  std::int32_t qpMinRows = 0;
  bool selCycleStatic = false;
  TCursorQuadrant selCycleQuadrant = cqTopRight;
  std::int32_t selCycleDistance = 0;
  bool selCycleTitleBar = false;

  friend bool operator==(const TDraftingSettings&, const TDraftingSettings&) = default;
};

namespace velmo {

// A field kept within [Min, Max] by ClampDraftingUserSettings.
struct TIntClamp {
  std::int32_t Min;
  std::int32_t Max;
};
// A field that is not clamped.
struct TNoClamp {};
// A user field that the drawing settings do not carry.
struct TNotInDrawing {};
// A drawing field whose default is the stored user default.
struct TUserDefault {};

// The fields of TDraftingUserSettings in order, each as
//   F(key, user field, drawing field or TNotInDrawing, factory default, clamp)
// with the key of the "drafting" section of the user settings file. The
// defaults, the clamps, the copies between user and drawing settings and the
// settings file all walk this one list.
template <class Fn>
constexpr void ForEachDraftingUserField(Fn&& F) {
  using U = TDraftingUserSettings;
  using S = TDraftingSettings;
  using I = std::int32_t;
  F("autoSnap", &U::autoSnap, &S::autoSnap, I{63}, TIntClamp{0, 63});
  F("dynMode", &U::dynMode, &S::dynMode, I{3}, TIntClamp{-3, 3});
  F("dynPrompt", &U::dynPrompt, &S::dynPrompt, I{1}, TIntClamp{0, 1});
  F("dynInfoTips", &U::dynInfoTips, &S::dynInfoTips, I{1}, TIntClamp{0, 1});
  F("dynPiCoords", &U::dynPiCoords, &S::dynPiCoords, I{0}, TIntClamp{0, 1});
  F("dynPiFormat", &U::dynPiFormat, &S::dynPiFormat, I{1}, TIntClamp{0, 1});
  F("dynPiVis", &U::dynPiVis, &S::dynPiVis, I{1}, TIntClamp{0, 2});
  F("dynDiVis", &U::dynDiVis, &S::dynDiVis, I{1}, TIntClamp{0, 2});
  F("dynDiGrip", &U::dynDiGrip, &S::dynDiGrip, I{31}, TIntClamp{0, 31});
  F("dynToolTips", &U::dynToolTips, &S::dynToolTips, I{1}, TIntClamp{0, 1});
  F("qpMode", &U::qpMode, &S::qpMode, I{-1}, TIntClamp{-2, 2});
  F("qpLocation", &U::qpLocation, &S::qpLocation, I{0}, TIntClamp{0, 1});
  F("qpQuadrant", &U::qpQuadrant, &S::qpQuadrant, cqTopRight, TNoClamp{});
  F("qpDistance", &U::qpDistance, &S::qpDistance, I{50}, TIntClamp{0, 400});
  F("qpCollapse", &U::qpCollapse, &S::qpCollapse, false, TNoClamp{});
  F("qpMinRows", &U::qpMinRows, &S::qpMinRows, I{3}, TIntClamp{1, 30});
  F("selectionCycling", &U::selectionCycling, TNotInDrawing{}, I{0}, TIntClamp{-2, 2});
  F("selCycleStatic", &U::selCycleStatic, &S::selCycleStatic, false, TNoClamp{});
  F("selCycleQuadrant", &U::selCycleQuadrant, &S::selCycleQuadrant, cqBottomRight, TNoClamp{});
  F("selCycleDistance", &U::selCycleDistance, &S::selCycleDistance, I{25}, TIntClamp{0, 400});
  F("selCycleTitleBar", &U::selCycleTitleBar, &S::selCycleTitleBar, true, TNoClamp{});
}

// The fields of TDraftingSettings in order, each as
//   F(attribute name, field, default or TUserDefault)
// with the attribute name the native format writes.
template <class Fn>
void ForEachDraftingSettingsField(Fn&& F) {
  using S = TDraftingSettings;
  using I = std::int32_t;
  F("snapUnitX", &S::snapUnitX, 10.0);
  F("snapUnitY", &S::snapUnitY, 10.0);
  F("snapType", &S::snapType, I{0});
  F("snapStyl", &S::snapStyl, I{0});
  F("snapIsoPair", &S::snapIsoPair, I{0});
  F("snapAng", &S::snapAng, 0.0);
  F("snapBaseX", &S::snapBaseX, 0.0);
  F("snapBaseY", &S::snapBaseY, 0.0);
  F("polarDist", &S::polarDist, 0.0);
  F("gridUnitY", &S::gridUnitY, 10.0);
  F("gridStyleBits", &S::gridStyleBits, I{0});
  F("gridDisplay", &S::gridDisplay, I{3});
  F("autoSnap", &S::autoSnap, TUserDefault{});
  F("polarAng", &S::polarAng, 90.0);
  F("polarMode", &S::polarMode, I{0});
  F("polarAddAng", &S::polarAddAng, std::string_view{});
  F("os3DMode", &S::os3DMode, I{139});
  F("dynMode", &S::dynMode, TUserDefault{});
  F("dynPrompt", &S::dynPrompt, TUserDefault{});
  F("dynInfoTips", &S::dynInfoTips, TUserDefault{});
  F("dynPiCoords", &S::dynPiCoords, TUserDefault{});
  F("dynPiFormat", &S::dynPiFormat, TUserDefault{});
  F("dynPiVis", &S::dynPiVis, TUserDefault{});
  F("dynDiVis", &S::dynDiVis, TUserDefault{});
  F("dynDiGrip", &S::dynDiGrip, TUserDefault{});
  F("dynToolTips", &S::dynToolTips, TUserDefault{});
  F("qpMode", &S::qpMode, TUserDefault{});
  F("qpLocation", &S::qpLocation, TUserDefault{});
  F("qpQuadrant", &S::qpQuadrant, TUserDefault{});
  F("qpDistance", &S::qpDistance, TUserDefault{});
  F("qpCollapse", &S::qpCollapse, TUserDefault{});
  F("qpMinRows", &S::qpMinRows, TUserDefault{});
  F("selCycleStatic", &S::selCycleStatic, TUserDefault{});
  F("selCycleQuadrant", &S::selCycleQuadrant, TUserDefault{});
  F("selCycleDistance", &S::selCycleDistance, TUserDefault{});
  F("selCycleTitleBar", &S::selCycleTitleBar, TUserDefault{});
}

// The factory defaults of every user field.
constexpr TDraftingUserSettings FactoryDraftingUserSettings() {
  TDraftingUserSettings u;
  ForEachDraftingUserField([&](auto, auto field, auto, auto value, auto) { u.*field = value; });
  return u;
}

// The OSMODE bit that means object snap is off.
inline constexpr std::int32_t OsnapOffBit = 16384;

}  // namespace velmo

// Called (when set) after StoreDraftingUserSettings changed the stored user
// defaults; the main window sets it at start-up and clears it at shutdown.
extern std::function<void()> DraftingUserSettingsChanged;

// Every field cleared, the drawing defaults set, then the stored user
// defaults applied.
void DefaultDraftingSettings(TDraftingSettings& S);
// The factory defaults.
void DefaultDraftingUserSettings(TDraftingUserSettings& U);
// The stored user defaults become the factory defaults.
void ResetDraftingUserSettings();
// Keeps every field that has a range within it; the others are left alone.
void ClampDraftingUserSettings(TDraftingUserSettings& U);
// Copies the stored user defaults into S (every user field but
// selectionCycling).
void ApplyDraftingUserSettings(TDraftingSettings& S);
// The stored user defaults with S's user fields; when that differs from the
// stored defaults in any field it becomes the stored defaults and
// DraftingUserSettingsChanged is called (when set).
void StoreDraftingUserSettings(const TDraftingSettings& S);

// ===========================================================================
// Object-snap masks (OSMODE)
// ===========================================================================

// The OSMODE bit of each object-snap kind (0 for ostNone and the 3-D kinds).
inline constexpr std::array<std::int32_t, ost3DKnot + 1> OsnapModeBits = {
    0,     // ostNone
    1,     // ostEndpoint
    2,     // ostMidpoint
    4,     // ostCenter
    8,     // ostNode
    16,    // ostQuadrant
    32,    // ostIntersection
    512,   // ostNearest
    128,   // ostPerpendicular
    256,   // ostTangent
    64,    // ostInsertion
    1024,  // ostGeometricCenter
    2048,  // ostApparentInt
    4096,  // ostExtension
    8192,  // ostParallel
    0,     // ost3DVertex
    0,     // ost3DMidEdge
    0,     // ost3DFaceCenter
    0,     // ost3DKnot
};

// The OR of the members' bits, plus 16384 when object snap is off.
std::int32_t OsnapTypesToOSMODE(TOsnapTypes Types, bool SnapOn);
// The kinds whose bit is set in Mask; SnapOn when bit 16384 is clear.
void OSMODEToOsnapTypes(std::int32_t Mask, TOsnapTypes& Types, bool& SnapOn);
// The OR of the members' bits, without the off bit.
std::int32_t OsnapTypesToMask(TOsnapTypes Types);
// The kinds of mask bits 0..13.
TOsnapTypes MaskToOsnapTypes(std::int32_t Mask);

// ===========================================================================
// Drafting aids
// ===========================================================================

// Angle (degrees) when 0 < Angle <= 360, otherwise 90.
double ValidPolarAngle(double Angle);

// The grid to draw in a view.
struct TGridLayout {
  bool Valid = false;
  double SpacingX = 0.0;
  double SpacingY = 0.0;
  double MinX = 0.0;  // the window the grid covers
  double MaxX = 0.0;
  double MinY = 0.0;
  double MaxY = 0.0;
};

// The grid spacing and window for a view: no grid for a spacing of 1e-12 or
// less or no pixels per unit; a Y spacing of 1e-12 or less is the X spacing.
// Adaptive grids (GridDisplay bit 2) grow by the major factor (Major, or 10
// below 2) until the lines are at least 8 pixels apart and, with bit 4, are
// subdivided while a subdivision stays at least 8 * factor pixels; at most 64
// steps in all. Unless bit 1 is set, proper limits clip the window, and a
// window wholly outside them gives no grid.
void ComputeGridLayout(TGridLayout& G, int Major, int GridDisplay, double SpacingX, double SpacingY,
                       double PixelsPerUnit, double ViewMinX, double ViewMaxX, double ViewMinY,
                       double ViewMaxY, double LimMinX, double LimMinY, double LimMaxX, double LimMaxY);

// The two axis directions (degrees) of an isometric plane: 1 (top) 30 and
// 150, 2 (right) 30 and 90, any other (left) 90 and 150.
void IsoAxisAngles(int IsoPlane, double& A1, double& A2);
// "Top" for 1, "Right" for 2, "Left" otherwise.
std::string IsoPlaneName(int IsoPlane);
// Cursor projected in XY onto the plane's axis through Base along which it
// reaches further (the first axis on a tie); Z is the cursor's.
TPoint3D IsoOrthoConstrain(const TPoint3D& Base, const TPoint3D& Cursor, int IsoPlane);
// The nearest point of the isometric lattice (columns Spacing * sqrt(3) / 2
// apart, every other column shifted by half a spacing); a spacing below 1e-9
// is 1. Z is P's.
TPoint3D IsoSnapPoint(const TPoint3D& P, double Spacing);

// The grip dimension fields to show (1 result, 2 length change, 4 angle,
// 8 angle change, 16 arc radius) for DYNDIVIS and DYNDIGRIP.
int DynGripFields(int DynDiVis, int DynDiGrip);
// In XY: the length from Anchor to NewPoint, its change from OldPoint, the
// direction of NewPoint from Anchor in [0, 2 pi) and its change from
// OldPoint's direction in (-pi, pi]. Angles are 0 when the point coincides
// with Anchor (within 1e-12 in X and Y).
void GripDimensionInfo(const TPoint3D& Anchor, const TPoint3D& OldPoint, const TPoint3D& NewPoint,
                       double& Length, double& LengthChange, double& Angle, double& AngleChange);

// ===========================================================================
// Text forms
// ===========================================================================

// The drafting number format, made afresh on each call: "." as decimal
// separator and no thousands separator.
velmo::NumberFormatSettings InitDraftingFormat();

// An angle given in degrees in an angular unit kind (AUNITS): 0 (and any
// unknown kind) "0.########" degrees, 1 "45d30'0\"", 2 "100g", 3
// "3.1415926536r", 4 bearings "N60d0'0\"E".
std::string FormatAngle(int UnitKind, double Degrees);

// "x,y" with each number written "0.########".
std::string FormatXYPair(double X, double Y);

// "x,y" or a single number for both. False (and 0, 0) for no part, more than
// two parts or a part that is not a number.
bool ParseXYPair(std::string_view Text, double& X, double& Y);

// The ";"-separated angles of Text (degrees, "," read as the decimal point)
// reduced to [0, 360) and written "0.########": at most 10 distinct entries in
// their first-seen order; empty and unparsable pieces are skipped.
std::vector<std::string> ParsePolarAngleList(std::string_view Text);

// The entries of ParsePolarAngleList joined by ";".
std::string NormalizePolarAngleList(std::string_view Text);

// Each entry of ParsePolarAngleList written by FormatAngle in UnitKind,
// joined by ";".
std::string FormatAngleList(std::string_view Text, int UnitKind);

// The ";"-separated angles of Text typed in UnitKind (ParseAngle, "," read as
// the decimal point) as a normalised degree list.
std::string ParseAngleListInUnits(std::string_view Text, int UnitKind);
