// The catalogue of system variables whose values live in the attached
// drawing: its drawing variables and its drafting settings.
//
// One row per variable (SysVarBinding.h). Each row names the field that
// holds the value: a member pointer of the drawing variables (with its
// notifying setter where it has one), of the drafting settings, or of the
// canvas, so a field that is renamed or removed stops the build. Every
// variable of this catalogue has its field today; none waits. A bound entry
// whose setter still lacks an effect on the canvas or another module is
// listed by SystemVarPartialEntries.
//
// The variables that live in the canvas, in the table itself and in other
// modules are in CADSystemVarsAppCatalogue.cpp; the constructor puts the
// whole table into the catalogue order (kCatalogueOrder below).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "canvas/CADCanvas.h"
#include "canvas/CanvasAccess.h"
#include "commands/sysvars/CADSystemVars.h"
#include "commands/sysvars/SysVarBinding.h"
#include "core/CADDraftingVars.h"
#include "core/NumberText.h"
#include "core/ProcessSettings.h"
#include "core/TextUtils.h"
#include "entities/CADDrawingVars.h"
#include "render/GeometryStyle.h"

using velmo::ProcessSettings;

namespace {

using DV = TCADDrawingVars;
using TAfter = void (*)(TCADSystemVars& T);
using velmo::kNotSaved;
using velmo::Number;
using velmo::Text;
using velmo::TSysVarBinding;
using velmo::TSysVarRow;

std::int32_t RoundInt(double V) { return velmo::RoundSysVarInt(V); }

constexpr double kBig = 1e9;
constexpr double kMaxColor = 2147483647;

// ===========================================================================
// Bindings to the drawing variables
// ===========================================================================

// How a number becomes the field's value.
enum class TConv { Int, Real, BoolNonZero, BoolHalf };

template <TConv K>
using ValueOf = std::conditional_t<K == TConv::Int, std::int32_t, std::conditional_t<K == TConv::Real, double, bool>>;

struct TNumberOptions {
  double NoDrawing = 0.0;    // the value read while no drawing is attached
  bool Clamp = false;        // Int: the rounded value kept within the entry's range
  bool NotNegative = false;  // Real: a negative value stores 0
  std::int32_t (*Transform)(std::int32_t) = nullptr;  // Int: applied before storing
  TAfter After = nullptr;    // run after the value is stored
};

template <TConv K>
ValueOf<K> Convert(double V, const TNumberOptions& O) {
  if constexpr (K == TConv::Int) {
    std::int32_t r = RoundInt(V);
    if (O.Transform != nullptr) r = O.Transform(r);
    return r;
  } else if constexpr (K == TConv::Real) {
    return O.NotNegative && V < 0.0 ? 0.0 : V;
  } else if constexpr (K == TConv::BoolNonZero) {
    return RoundInt(V) != 0;
  } else {
    return V >= 0.5;
  }
}

// A numeric variable held in Field of the drawing variables and written
// through Store (the field itself, or its notifying setter).
template <TConv K, class V>
TSysVarBinding DrawingNumberVia(V DV::*Field, void (*Store)(DV& D, std::type_identity_t<V> Value), TNumberOptions O) {
  static_assert(std::is_same_v<V, ValueOf<K>>, "the conversion does not give the field's type");
  TSysVarBinding b = Number(
      [Field, O](TCADSystemVars& T) -> double {
        const DV* dv = T.DrawingVars();
        return dv != nullptr ? static_cast<double>(dv->*Field) : O.NoDrawing;
      },
      [Field, Store, O](TCADSystemVars& T, double Value) {
        DV* dv = T.DrawingVars();
        if (dv == nullptr) return;
        if (Store != nullptr)
          Store(*dv, Convert<K>(Value, O));
        else
          dv->*Field = Convert<K>(Value, O);
        if (O.After != nullptr) O.After(T);
      });
  b.ClampToRange = O.Clamp;
  return b;
}

// A numeric variable held in Field and written to it directly.
template <TConv K, class V>
TSysVarBinding DrawingNumber(V DV::*Field, TNumberOptions O = {}) {
  return DrawingNumberVia<K>(Field, nullptr, O);
}

// A numeric variable held in Field and written through the field's
// notifying setter (Setter), so that its clamping and change event apply.
template <TConv K, auto Setter, class V>
TSysVarBinding DrawingNumber(V DV::*Field, TNumberOptions O = {}) {
  static_assert(std::is_invocable_v<decltype(Setter), DV&, V>, "the setter does not take the field's type");
  return DrawingNumberVia<K>(
      Field, [](DV& D, V Value) { (D.*Setter)(Value); }, O);
}

using TTextMap = std::string (*)(const std::string& S);

struct TTextOptions {
  const char* NoDrawing = "";  // the text read while no drawing is attached
  TTextMap OnGet = nullptr;    // the stored text as shown
  TTextMap OnSet = nullptr;    // the typed text as stored
};

// A text variable held in Field of the drawing variables, written through
// Store (the field itself, or its notifying setter).
TSysVarBinding DrawingTextVia(std::string DV::*Field, void (*Store)(DV& D, const std::string& Value),
                              TTextOptions O) {
  return Text(
      [Field, O](TCADSystemVars& T) -> std::string {
        const DV* dv = T.DrawingVars();
        if (dv == nullptr) return O.NoDrawing;
        return O.OnGet != nullptr ? O.OnGet(dv->*Field) : dv->*Field;
      },
      [Field, Store, O](TCADSystemVars& T, const std::string& Value) {
        DV* dv = T.DrawingVars();
        if (dv == nullptr) return;
        const std::string v = O.OnSet != nullptr ? O.OnSet(Value) : Value;
        if (Store != nullptr)
          Store(*dv, v);
        else
          dv->*Field = v;
      });
}

TSysVarBinding DrawingText(std::string DV::*Field, TTextOptions O) { return DrawingTextVia(Field, nullptr, O); }

template <void (DV::*Setter)(std::string_view)>
TSysVarBinding DrawingText(std::string DV::*Field, TTextOptions O) {
  return DrawingTextVia(
      Field, [](DV& D, const std::string& Value) { (D.*Setter)(Value); }, O);
}

// ===========================================================================
// Bindings to the drafting settings (a whole record taken and stored back)
// ===========================================================================

TDraftingSettings DraftingOf(const DV& D) {
  TDraftingSettings s;
  D.GetDraftingSettings(s);
  return s;
}

// An integer field of the drafting settings: the rounded value stored
// without clamping; 0 without a drawing. Before sees the rounded value
// before it is stored, After runs once it is.
TSysVarBinding DraftingInt(std::int32_t TDraftingSettings::*Field,
                           void (*Before)(TCADSystemVars&, std::int32_t) = nullptr, TAfter After = nullptr) {
  return Number(
      [Field](TCADSystemVars& T) -> double {
        const DV* dv = T.DrawingVars();
        return dv != nullptr ? static_cast<double>(DraftingOf(*dv).*Field) : 0.0;
      },
      [Field, Before, After](TCADSystemVars& T, double Value) {
        DV* dv = T.DrawingVars();
        if (dv == nullptr) return;
        if (Before != nullptr) Before(T, RoundInt(Value));
        TDraftingSettings s = DraftingOf(*dv);
        s.*Field = RoundInt(Value);
        dv->SetDraftingSettings(s);
        if (After != nullptr) After(T);
      });
}

// A real field of the drafting settings; Store maps the value to what is
// stored, Show the stored value back.
TSysVarBinding DraftingReal(double TDraftingSettings::*Field, double NoDrawing, double (*Store)(double) = nullptr,
                            double (*Show)(double) = nullptr, TAfter After = nullptr) {
  return Number(
      [Field, NoDrawing, Show](TCADSystemVars& T) -> double {
        const DV* dv = T.DrawingVars();
        if (dv == nullptr) return NoDrawing;
        const double v = DraftingOf(*dv).*Field;
        return Show != nullptr ? Show(v) : v;
      },
      [Field, Store, After](TCADSystemVars& T, double Value) {
        DV* dv = T.DrawingVars();
        if (dv == nullptr) return;
        TDraftingSettings s = DraftingOf(*dv);
        s.*Field = Store != nullptr ? Store(Value) : Value;
        dv->SetDraftingSettings(s);
        if (After != nullptr) After(T);
      });
}

// ===========================================================================
// Effects and checks shared by several rows
// ===========================================================================

void RepaintAfter(TCADSystemVars& T) { T.Repaint(); }

void RegenOrQueueAfter(TCADSystemVars& T) {
  if (T.Canvas != nullptr) T.Canvas->RegenOrQueue();
}

// GRIDSTYLE bit 1: the canvas grid in dots; without it a dotted grid
// becomes lines.
void ApplyGridStyleBits(TCADSystemVars& T) {
  TCADCanvas* c = T.Canvas;
  const DV* dv = T.DrawingVars();
  if (c == nullptr || dv == nullptr) return;
  if ((DraftingOf(*dv).gridStyleBits & 1) != 0)
    c->SetGridStyle(gsDots);
  else if (c->GridStyle == gsDots)
    c->SetGridStyle(gsLines);
}

// AUTOSNAP: turning polar tracking on ends ortho mode.
void EndOrthoOnPolarTracking(TCADSystemVars& T, std::int32_t Value) {
  const DV* dv = T.DrawingVars();
  if (dv == nullptr || T.Canvas == nullptr) return;
  if ((Value & 8) != 0 && (DraftingOf(*dv).autoSnap & 8) == 0) T.Canvas->SetOrthoMode(false);
}

// "x,y" or one number for both, both above 0.
bool ValidatePositivePair(TCADSystemVars&, const std::string& V, std::string& Msg) {
  double x = 0, y = 0;
  if (ParseXYPair(V, x, y) && x > 0 && y > 0) return true;
  Msg = "Requires one or two positive numbers (x or x,y).";
  return false;
}

// Two or three comma-separated numbers.
bool ParsePointParts(const std::string& V, std::size_t MinParts, std::size_t MaxParts, double (&Out)[3],
                     std::size_t& Count) {
  Count = 0;
  const std::string t = velmo::Trim(V);
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = t.find(',', start);
    const std::size_t length = comma == std::string::npos ? std::string::npos : comma - start;
    const std::string part = velmo::Trim(t.substr(start, length));
    if (Count == MaxParts) return false;
    if (!velmo::TryStrToFloat(part, Out[Count])) return false;
    ++Count;
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return Count >= MinParts;
}

bool ValidatePointXY(TCADSystemVars&, const std::string& V, std::string& Msg) {
  double parts[3];
  std::size_t count = 0;
  if (ParsePointParts(V, 2, 2, parts, count)) return true;
  Msg = "Requires a point x,y.";
  return false;
}

bool ValidatePointXYZ(TCADSystemVars&, const std::string& V, std::string& Msg) {
  double parts[3];
  std::size_t count = 0;
  if (ParsePointParts(V, 2, 3, parts, count)) return true;
  Msg = "Requires a point x,y or x,y,z.";
  return false;
}

std::string DimLayerShown(const std::string& S) { return S.empty() ? std::string(".") : S; }

std::string DimLayerStored(const std::string& S) {
  const std::string t = velmo::Trim(S);
  if (t == "." || velmo::SameTextAscii(t, "Use current")) return {};
  return t;
}

std::string CoordText(double V) { return velmo::FormatFloat("0.########", V); }

double DegreesToRadians(double Degrees) { return Degrees * std::numbers::pi / 180.0; }
double RadiansToDegrees(double Radians) { return Radians * 180.0 / std::numbers::pi; }

// The integer fields of the drafting settings in the index order of
// GetDraftingSettingInt and SetDraftingSettingInt.
constexpr std::int32_t TDraftingSettings::*kDraftingIntFields[] = {
    &TDraftingSettings::gridStyleBits, &TDraftingSettings::gridDisplay, &TDraftingSettings::snapType,
    &TDraftingSettings::snapStyl,      &TDraftingSettings::snapIsoPair, &TDraftingSettings::autoSnap,
    &TDraftingSettings::polarMode,     &TDraftingSettings::os3DMode,    &TDraftingSettings::dynMode,
    &TDraftingSettings::dynPrompt,     &TDraftingSettings::dynInfoTips, &TDraftingSettings::dynPiCoords,
    &TDraftingSettings::dynPiFormat,   &TDraftingSettings::dynPiVis,    &TDraftingSettings::dynDiVis,
    &TDraftingSettings::dynDiGrip,     &TDraftingSettings::dynToolTips, &TDraftingSettings::qpMode,
    &TDraftingSettings::qpLocation,
};
constexpr int kDraftingIntCount = static_cast<int>(std::size(kDraftingIntFields));

// ===========================================================================
// The rows
// ===========================================================================

const std::vector<TSysVarRow>& DrawingRows() {
  using enum TConv;
  static const std::vector<TSysVarRow> rows = {
      {"LUNITS", svkInteger, kNotSaved, 1, 5, "Linear unit format (1-5)", DrawingNumber<Int>(&DV::LUnits)},
      {"LUPREC", svkInteger, kNotSaved, 0, 8, "Linear unit precision (0-8)", DrawingNumber<Int>(&DV::LUprec)},
      {"AUNITS", svkInteger, kNotSaved, 0, 4, "Angle unit format (0-4)", DrawingNumber<Int>(&DV::AUnits)},
      {"AUPREC", svkInteger, kNotSaved, 0, 8, "Angle unit precision (0-8)", DrawingNumber<Int>(&DV::AUprec)},
      {"ANGBASE", svkReal, kNotSaved, -360, 360, "Base angle in degrees", DrawingNumber<Real>(&DV::AngBase)},
      {"ANGDIR", svkInteger, kNotSaved, 0, 1, "Angle direction (0=CCW, 1=CW)", DrawingNumber<Int>(&DV::AngDir)},
      {"PLINEWID", svkReal, kNotSaved, 0, kBig, "Default polyline width", DrawingNumber<Real>(&DV::PlineWid)},
      {"PLINEGEN", svkInteger, kNotSaved, 0, 1, "Linetype through polyline vertices",
       DrawingNumber<BoolNonZero>(&DV::PlineGen)},
      {"INSUNITS", svkInteger, kNotSaved, 0, 20, "Insertion units (0-20)", DrawingNumber<Int>(&DV::InsUnits)},
      {"MEASUREMENT", svkInteger, kNotSaved, 0, 1, "Measurement (0=Imperial, 1=Metric)",
       DrawingNumber<Int>(&DV::Measurement)},
      {"UNITMODE", svkInteger, kNotSaved, 0, 1, "Unit display mode (0-1)", DrawingNumber<Int>(&DV::UnitMode)},
      {"LIMCHECK", svkInteger, kNotSaved, 0, 1, "Limits checking (0=off, 1=on)", DrawingNumber<Int>(&DV::LimCheck)},
      {"LTSCALE", svkReal, kNotSaved, 0.0001, kBig, "Global linetype scale",
       DrawingNumber<Real, &DV::SetLtScale>(&DV::LtScale, {.After = RegenOrQueueAfter})},
      {"CELTSCALE", svkReal, kNotSaved, 0.0001, kBig, "Current entity linetype scale",
       DrawingNumber<Real, &DV::SetCELTScale>(&DV::CELTScale, {.NoDrawing = 1})},
      {"TEXTSIZE", svkReal, kNotSaved, 0.0001, kBig, "Default text height",
       DrawingNumber<Real, &DV::SetTextHeight>(&DV::TextHeight)},
      {"CMLJUST", svkInteger, kNotSaved, 0, 2, "MLINE justification (0=top, 1=zero, 2=bottom)",
       DrawingNumber<Int>(&DV::CMLJust)},
      {"CMLSCALE", svkReal, kNotSaved, -kBig, kBig, "MLINE width factor (0 = one line, negative flips)",
       DrawingNumber<Real>(&DV::CMLScale, {.NoDrawing = 1})},
      {"DIMSCALE", svkReal, kNotSaved, 0, kBig, "Dimension overall scale factor",
       DrawingNumber<Real, &DV::SetDimScale>(&DV::DimScale, {.NoDrawing = 1})},
      {"FILLETRAD", svkReal, kNotSaved, 0, kBig, "Fillet radius", DrawingNumber<Real>(&DV::FilletRadius)},
      {"CHAMFERA", svkReal, kNotSaved, 0, kBig, "First chamfer distance", DrawingNumber<Real>(&DV::ChamferDist1)},
      {"CHAMFERB", svkReal, kNotSaved, 0, kBig, "Second chamfer distance", DrawingNumber<Real>(&DV::ChamferDist2)},
      {"CHAMFERC", svkReal, kNotSaved, 0, kBig, "Chamfer length (CHAMMODE 1)",
       DrawingNumber<Real>(&DV::ChamferLength)},
      {"CHAMFERD", svkReal, kNotSaved, 0, 360, "Chamfer angle in degrees (CHAMMODE 1)",
       DrawingNumber<Real>(&DV::ChamferAngle)},
      // The canvas keeps its own ortho and snap switches in step with the
      // drawing's; they are set through the canvas so that both follow.
      {"ORTHOMODE", svkInteger, kNotSaved, 0, 1, "Ortho mode (0=off, 1=on)",
       DrawingNumber<BoolHalf>(&DV::OrthoMode, {.After = [](TCADSystemVars& T) {
                                 if (T.Canvas != nullptr) T.Canvas->SetOrthoMode(T.Canvas->DrawingVars->OrthoMode);
                               }})},
      {"SNAPMODE", svkInteger, kNotSaved, 0, 1, "Snap mode (0=off, 1=on)",
       DrawingNumber<BoolHalf>(&DV::SnapMode, {.After = [](TCADSystemVars& T) {
                                 if (T.Canvas != nullptr) T.Canvas->SetSnapMode(T.Canvas->DrawingVars->SnapMode);
                               }})},
      {"PDSIZE", svkReal, kNotSaved, -kBig, kBig, "Point display size",
       DrawingNumber<Real, &DV::SetPointSize>(&DV::PointSize)},
      // The point style, converted both ways.
      {"PDMODE", svkInteger, kNotSaved, 0, 132, "Point display mode (base 0-4 +32 circle +64 square +128 triangle)",
       Number(
           [](TCADSystemVars& T) -> double {
             const DV* dv = T.DrawingVars();
             return dv != nullptr ? static_cast<double>(PointStyleToPDMODE(dv->PointStyle)) : 0.0;
           },
           [](TCADSystemVars& T, double V) {
             if (DV* dv = T.DrawingVars()) dv->SetPointStyle(PDMODEToPointStyle(RoundInt(V)));
           })},
      {"WIPEOUTFRAME", svkInteger, kNotSaved, 0, 1, "Wipeout frame display (0=off, 1=on)",
       DrawingNumber<BoolNonZero>(&DV::WipeoutFrame)},
      {"LWDISPLAY", svkInteger, kNotSaved, 0, 1, "Lineweight display (0=off, 1=on)",
       DrawingNumber<BoolNonZero>(&DV::LwDisplay, {.After = RepaintAfter})},
      {"CELWEIGHT", svkInteger, kNotSaved, -3, 211,
       "Lineweight of new objects, 1/100 mm (-1=ByLayer, -2=ByBlock, -3=Default)",
       DrawingNumber<Int, &DV::SetCurrentLineWidth>(&DV::CurrentLineWidth,
                                                    {.NoDrawing = -1, .Transform = SnapToStandardLineweight})},
      // The current linetype: ByLayer, ByBlock or a name the drawing's
      // linetype list holds, spelt as the list has it; anything else is
      // refused and nothing changes.
      {"CELTYPE", svkString, kNotSaved, 0, 0, "Linetype of new objects (ByLayer, ByBlock or a loaded linetype)",
       Text(
           [](TCADSystemVars& T) -> std::string {
             const DV* dv = T.DrawingVars();
             return dv != nullptr ? dv->GetCurrentLinetypeName() : std::string("ByLayer");
           },
           [](TCADSystemVars& T, const std::string& V) {
             if (DV* dv = T.DrawingVars()) dv->SetCurrentLinetypeIfKnown(V);
           },
           [](TCADSystemVars& T, const std::string& V, std::string& Msg) { return T.ValidateLinetypeName(V, Msg); })},
      {"HPANNOTATIVE", svkInteger, kNotSaved, 0, 1, "New hatches are annotative (0/1; not saved)",
       DrawingNumber<BoolNonZero>(&DV::HPAnnotative)},
      {"MSLTSCALE", svkInteger, kNotSaved, 0, 1, "Model-space linetype scale (0=off, 1=annotation)",
       DrawingNumber<Int, &DV::SetMSLTScale>(&DV::MSLTScale, {.NoDrawing = 1})},
      // X is the canvas grid size, Y the drafting field.
      {"GRIDUNIT", svkString, kNotSaved, 0, 0, "Grid spacing X,Y",
       Text(
           [](TCADSystemVars& T) -> std::string {
             const DV* dv = T.DrawingVars();
             if (dv == nullptr) return "10,10";
             return FormatXYPair(T.Canvas != nullptr ? T.Canvas->GridSize : 10.0, DraftingOf(*dv).gridUnitY);
           },
           [](TCADSystemVars& T, const std::string& V) {
             DV* dv = T.DrawingVars();
             double x = 0, y = 0;
             if (dv == nullptr || !ParseXYPair(V, x, y) || x <= 0 || y <= 0) return;
             if (T.Canvas != nullptr) T.Canvas->SetGridSize(x);
             TDraftingSettings s = DraftingOf(*dv);
             s.gridUnitY = y;
             dv->SetDraftingSettings(s);
           },
           ValidatePositivePair)},
      {"GRIDSTYLE", svkInteger, kNotSaved, 0, 7, "Dotted grid in (1=model, 2=block editor, 4=layouts)",
       DraftingInt(&TDraftingSettings::gridStyleBits, nullptr, ApplyGridStyleBits)},
      {"GRIDDISPLAY", svkInteger, kNotSaved, 0, 15,
       "Grid behaviour (1=beyond limits, 2=adaptive, 4=subdivide, 8=follow DUCS)",
       DraftingInt(&TDraftingSettings::gridDisplay)},
      {"SNAPUNIT", svkString, kNotSaved, 0, 0, "Snap spacing X,Y",
       Text(
           [](TCADSystemVars& T) -> std::string {
             const DV* dv = T.DrawingVars();
             if (dv == nullptr) return "10,10";
             const TDraftingSettings s = DraftingOf(*dv);
             return FormatXYPair(s.snapUnitX, s.snapUnitY);
           },
           [](TCADSystemVars& T, const std::string& V) {
             DV* dv = T.DrawingVars();
             double x = 0, y = 0;
             if (dv == nullptr || !ParseXYPair(V, x, y) || x <= 0 || y <= 0) return;
             TDraftingSettings s = DraftingOf(*dv);
             s.snapUnitX = x;
             s.snapUnitY = y;
             dv->SetDraftingSettings(s);
           },
           ValidatePositivePair)},
      {"SNAPTYPE", svkInteger, kNotSaved, 0, 1, "Snap type (0=grid, 1=PolarSnap)",
       DraftingInt(&TDraftingSettings::snapType)},
      {"SNAPSTYL", svkInteger, kNotSaved, 0, 1, "Snap style (0=rectangular, 1=isometric)",
       DraftingInt(&TDraftingSettings::snapStyl)},
      {"SNAPISOPAIR", svkInteger, kNotSaved, 0, 2, "Isometric plane (0=left, 1=top, 2=right)",
       DraftingInt(&TDraftingSettings::snapIsoPair)},
      {"POLARDIST", svkReal, kNotSaved, 0, kBig, "PolarSnap distance (0=snap X spacing)",
       DraftingReal(&TDraftingSettings::polarDist, 0.0)},
      {"AUTOSNAP", svkInteger, kNotSaved, 0, 63,
       "AutoSnap (1=marker, 2=tooltip, 4=magnet, 8=polar, 16=otrack, 32=track tips)",
       DraftingInt(&TDraftingSettings::autoSnap, EndOrthoOnPolarTracking)},
      {"POLARANG", svkReal, kNotSaved, 0, 360, "Polar tracking increment angle (degrees)",
       DraftingReal(&TDraftingSettings::polarAng, 90.0, ValidPolarAngle)},
      {"POLARMODE", svkInteger, kNotSaved, 0, 15,
       "Polar and otrack mode (1=relative, 2=otrack all angles, 4=additional angles, 8=Shift to acquire)",
       DraftingInt(&TDraftingSettings::polarMode)},
      // The list of degrees, shown and typed in the angle units.
      {"POLARADDANG", svkString, kNotSaved, 0, 0, "Additional polar angles, separated by ;",
       Text(
           [](TCADSystemVars& T) -> std::string {
             const DV* dv = T.DrawingVars();
             if (dv == nullptr) return {};
             return FormatAngleList(DraftingOf(*dv).polarAddAng, velmo::DrawingAUnits(T.Canvas));
           },
           [](TCADSystemVars& T, const std::string& V) {
             DV* dv = T.DrawingVars();
             if (dv == nullptr) return;
             TDraftingSettings s = DraftingOf(*dv);
             s.polarAddAng = ParseAngleListInUnits(V, velmo::DrawingAUnits(T.Canvas));
             dv->SetDraftingSettings(s);
           })},
      // The canvas's running object snaps; the drafting settings are stored
      // back so that their change event follows.
      {"OSMODE", svkInteger, kNotSaved, 0, 32767, "Running object snaps (bitcode; 16384=suppressed)",
       Number(
           [](TCADSystemVars& T) -> double {
             const TCADCanvas* c = T.Canvas;
             return c != nullptr ? static_cast<double>(OsnapTypesToOSMODE(c->OsnapTypes, c->OsnapEnabled)) : 4133.0;
           },
           [](TCADSystemVars& T, double V) {
             TCADCanvas* c = T.Canvas;
             if (c == nullptr) return;
             TOsnapTypes types;
             bool on = true;
             OSMODEToOsnapTypes(RoundInt(V), types, on);
             c->OsnapTypes = types;
             c->OsnapEnabled = on;
             if (DV* dv = T.DrawingVars()) dv->SetDraftingSettings(DraftingOf(*dv));
             T.Repaint();
           })},
      {"3DOSMODE", svkInteger, kNotSaved, 0, 32767, "Running 3D object snaps (bitcode; 1=suppressed)",
       DraftingInt(&TDraftingSettings::os3DMode)},
      {"DYNMODE", svkInteger, kNotSaved, -3, 3, "Dynamic Input (1=pointer, 2=dimension, 3=both; negative=off)",
       DraftingInt(&TDraftingSettings::dynMode)},
      {"DYNPROMPT", svkInteger, kNotSaved, 0, 1, "Prompts in Dynamic Input tooltips (0/1)",
       DraftingInt(&TDraftingSettings::dynPrompt)},
      {"DYNINFOTIPS", svkInteger, kNotSaved, 0, 1, "Tips under the Dynamic Input prompt (0/1)",
       DraftingInt(&TDraftingSettings::dynInfoTips)},
      {"DYNPICOORDS", svkInteger, kNotSaved, 0, 1, "Pointer input coordinates (0=relative, 1=absolute)",
       DraftingInt(&TDraftingSettings::dynPiCoords)},
      {"DYNPIFORMAT", svkInteger, kNotSaved, 0, 1, "Pointer input format (0=polar, 1=Cartesian)",
       DraftingInt(&TDraftingSettings::dynPiFormat)},
      {"DYNPIVIS", svkInteger, kNotSaved, 0, 2, "Pointer input shown (0=on typing, 1=at a point prompt, 2=always)",
       DraftingInt(&TDraftingSettings::dynPiVis)},
      {"DYNDIVIS", svkInteger, kNotSaved, 0, 2,
       "Dimension fields while grip stretching (0=length change, 1=and the result, 2=DYNDIGRIP)",
       DraftingInt(&TDraftingSettings::dynDiVis)},
      {"DYNDIGRIP", svkInteger, kNotSaved, 0, 31,
       "Fields for DYNDIVIS 2 (1 result, 2 length change, 4 angle, 8 angle change, 16 arc radius)",
       DraftingInt(&TDraftingSettings::dynDiGrip)},
      {"DYNTOOLTIPS", svkInteger, kNotSaved, 0, 1,
       "Which tooltips take the appearance settings (0/1; stored: Velmo has no tooltip appearance settings)",
       DraftingInt(&TDraftingSettings::dynToolTips)},
      {"QPMODE", svkInteger, kNotSaved, -2, 2, "Quick Properties (0=off, 1=all, 2=specified; negative=off)",
       DraftingInt(&TDraftingSettings::qpMode)},
      {"QPLOCATION", svkInteger, kNotSaved, 0, 1, "Quick Properties location (0=cursor, 1=static)",
       DraftingInt(&TDraftingSettings::qpLocation)},
      {"SORTENTS", svkInteger, kNotSaved, 0, 127, "Draw-order sorting (bit 1: object selection)",
       DrawingNumber<Int>(&DV::SortEnts, {.NoDrawing = 127})},
      // The drawing's fill mode with the application copy, which is also the
      // fill mode new drawings get (the module setting FILLMODE).
      {"FILLMODE", svkInteger, kNotSaved, 0, 1, "Fill solids, wide polylines and hatches (0=off, 1=on)",
       Number(
           [](TCADSystemVars& T) -> double {
             const DV* dv = T.DrawingVars();
             return static_cast<double>(dv != nullptr ? dv->FillMode : T.AppFillMode);
           },
           [](TCADSystemVars& T, double V) {
             T.AppFillMode = RoundInt(V) != 0 ? 1 : 0;
             ProcessSettings().FILLMODE = T.AppFillMode;
             if (DV* dv = T.DrawingVars()) dv->FillMode = T.AppFillMode;
             T.Repaint();
           })},
      // The drawing's regeneration mode with the application copy; back to
      // automatic runs a queued regeneration.
      {"REGENMODE", svkInteger, kNotSaved, 0, 1, "Automatic regeneration (0=queued for REGEN, 1=automatic; REGENAUTO)",
       Number(
           [](TCADSystemVars& T) -> double {
             const DV* dv = T.DrawingVars();
             return static_cast<double>(dv != nullptr ? dv->RegenMode : T.AppRegenMode);
           },
           [](TCADSystemVars& T, double V) {
             T.AppRegenMode = RoundInt(V) != 0 ? 1 : 0;
             if (DV* dv = T.DrawingVars()) dv->RegenMode = T.AppRegenMode;
             if (T.AppRegenMode == 1 && T.Canvas != nullptr && T.Canvas->IsRegenQueued()) T.Canvas->Regen();
           })},
      {"ATTMODE", svkInteger, kNotSaved, 0, 2, "Attribute display (0=off, 1=normal, 2=all on)",
       DrawingNumber<Int>(&DV::AttMode, {.NoDrawing = 1, .Clamp = true, .After = RepaintAfter})},
      {"XCLIPFRAME", svkInteger, kNotSaved, 0, 2,
       "Clip frame of clipped blocks (0=hidden, 1=shown and plotted, 2=shown, not plotted)",
       DrawingNumber<Int>(&DV::XClipFrame, {.NoDrawing = 2, .Clamp = true, .After = RepaintAfter})},
      {"IMAGEFRAME", svkInteger, kNotSaved, 0, 2, "Image frames (0=hidden, 1=shown and plotted, 2=shown, not plotted)",
       DrawingNumber<Int>(&DV::ImageFrame, {.NoDrawing = 1, .Clamp = true, .After = RepaintAfter})},
      {"MIRRTEXT", svkInteger, kNotSaved, 0, 1, "MIRROR reflects text (0=keeps it readable, 1=mirrors it)",
       DrawingNumber<Int>(&DV::MirrText, {.Transform = [](std::int32_t V) -> std::int32_t { return V != 0 ? 1 : 0; }})},
      {"QTEXTMODE", svkInteger, kNotSaved, 0, 1, "Quick text: text shown as its box (0=off, 1=on)",
       DrawingNumber<Int>(&DV::QTextMode, {.Clamp = true})},
      {"ELEVATION", svkReal, kNotSaved, -kBig, kBig, "Elevation of new objects (ELEV)",
       DrawingNumber<Real>(&DV::Elevation)},
      {"THICKNESS", svkReal, kNotSaved, -kBig, kBig, "Thickness (extrusion along Z) of new 2D objects (ELEV)",
       DrawingNumber<Real>(&DV::Thickness)},
      {"TRACEWID", svkReal, kNotSaved, 0, kBig, "Width of the next TRACE (TRACE)",
       DrawingNumber<Real>(&DV::TraceWid, {.NoDrawing = 0.05, .NotNegative = true})},
      // The insertion base point as "x,y,z".
      {"INSBASE", svkString, kNotSaved, 0, 0, "Insertion base point X,Y,Z of this drawing as a block ($INSBASE; BASE)",
       Text(
           [](TCADSystemVars& T) -> std::string {
             const DV* dv = T.DrawingVars();
             if (dv == nullptr) return "0,0,0";
             const TPoint3D& p = dv->InsBase;
             return CoordText(p.X) + "," + CoordText(p.Y) + "," + CoordText(p.Z);
           },
           [](TCADSystemVars& T, const std::string& V) {
             DV* dv = T.DrawingVars();
             double parts[3] = {0, 0, 0};
             std::size_t count = 0;
             if (dv == nullptr || !ParsePointParts(V, 2, 3, parts, count)) return;
             dv->InsBase = TPoint3D{parts[0], parts[1], count == 3 ? parts[2] : 0.0};
           },
           ValidatePointXYZ)},
      {"FIELDEVAL", svkInteger, kNotSaved, 0, 31,
       "Fields updated on: sum of 1 open, 2 save, 4 plot, 8 eTransmit (no such command), 16 regen (UPDATEFIELD "
       "always)",
       DrawingNumber<Int>(&DV::FieldEval, {.NoDrawing = 31, .Clamp = true})},
      {"SNAPANG", svkReal, kNotSaved, -360, 360, "Snap and grid rotation relative to the UCS (degrees)",
       DraftingReal(&TDraftingSettings::snapAng, 0.0, DegreesToRadians, RadiansToDegrees, RepaintAfter)},
      // The snap origin as "x,y".
      {"SNAPBASE", svkString, kNotSaved, 0, 0, "Snap and grid origin in the UCS (x,y)",
       Text(
           [](TCADSystemVars& T) -> std::string {
             const DV* dv = T.DrawingVars();
             if (dv == nullptr) return "0,0";
             const TDraftingSettings s = DraftingOf(*dv);
             return velmo::FormatFixed(s.snapBaseX, 4) + "," + velmo::FormatFixed(s.snapBaseY, 4);
           },
           [](TCADSystemVars& T, const std::string& V) {
             DV* dv = T.DrawingVars();
             double parts[3] = {0, 0, 0};
             std::size_t count = 0;
             if (dv == nullptr || !ParsePointParts(V, 2, 2, parts, count)) return;
             TDraftingSettings s = DraftingOf(*dv);
             s.snapBaseX = parts[0];
             s.snapBaseY = parts[1];
             dv->SetDraftingSettings(s);
             T.Repaint();
           },
           ValidatePointXY)},
      {"DIMCLRD", svkInteger, kNotSaved, -kMaxColor, kMaxColor, "Dim line color",
       DrawingNumber<Int, &DV::SetDimClrD>(&DV::DimClrD, {.NoDrawing = 16777216})},
      {"DIMLWD", svkInteger, kNotSaved, -3, 211, "Dim line weight", DrawingNumber<Int, &DV::SetDimLwd>(&DV::DimLwd)},
      {"DIMDLE", svkReal, kNotSaved, 0, kBig, "Dim line extend past ext",
       DrawingNumber<Real, &DV::SetDimDle>(&DV::DimDle)},
      {"DIMDLI", svkReal, kNotSaved, 0, kBig, "Baseline spacing",
       DrawingNumber<Real, &DV::SetDimDli>(&DV::DimDli, {.NoDrawing = 3.75})},
      {"DIMSD1", svkInteger, kNotSaved, 0, 1, "Suppress dim line 1", DrawingNumber<BoolHalf>(&DV::DimSd1)},
      {"DIMSD2", svkInteger, kNotSaved, 0, 1, "Suppress dim line 2", DrawingNumber<BoolHalf>(&DV::DimSd2)},
      {"DIMCLRE", svkInteger, kNotSaved, -kMaxColor, kMaxColor, "Extension line color",
       DrawingNumber<Int, &DV::SetDimClrE>(&DV::DimClrE, {.NoDrawing = 16777216})},
      {"DIMLWE", svkInteger, kNotSaved, -3, 211, "Extension line weight",
       DrawingNumber<Int, &DV::SetDimLwe>(&DV::DimLwe)},
      {"DIMEXE", svkReal, kNotSaved, 0, kBig, "Ext line extend past dim",
       DrawingNumber<Real, &DV::SetDimExe>(&DV::DimExe, {.NoDrawing = 1.25})},
      {"DIMEXO", svkReal, kNotSaved, 0, kBig, "Ext line offset from origin",
       DrawingNumber<Real, &DV::SetDimExo>(&DV::DimExo, {.NoDrawing = 0.625})},
      {"DIMSE1", svkInteger, kNotSaved, 0, 1, "Suppress ext line 1", DrawingNumber<BoolHalf>(&DV::DimSe1)},
      {"DIMSE2", svkInteger, kNotSaved, 0, 1, "Suppress ext line 2", DrawingNumber<BoolHalf>(&DV::DimSe2)},
      {"DIMBLK", svkInteger, kNotSaved, 0, 9, "Arrow block 1", DrawingNumber<Int, &DV::SetDimBlk>(&DV::DimBlk)},
      {"DIMBLK2", svkInteger, kNotSaved, 0, 9, "Arrow block 2", DrawingNumber<Int, &DV::SetDimBlk2>(&DV::DimBlk2)},
      {"DIMLDRBLK", svkInteger, kNotSaved, 0, 9, "Leader arrow block",
       DrawingNumber<Int, &DV::SetDimLdrBlk>(&DV::DimLdrBlk)},
      {"DIMASZ", svkReal, kNotSaved, 0.0001, kBig, "Arrow size",
       DrawingNumber<Real, &DV::SetDimAsz>(&DV::DimAsz, {.NoDrawing = 2.5})},
      {"DIMTSZ", svkReal, kNotSaved, 0, kBig, "Tick size", DrawingNumber<Real, &DV::SetDimTsz>(&DV::DimTsz)},
      {"DIMCEN", svkReal, kNotSaved, -kBig, kBig, "Center mark size",
       DrawingNumber<Real, &DV::SetDimCen>(&DV::DimCen, {.NoDrawing = 2.5})},
      {"DIMARCSYM", svkInteger, kNotSaved, 0, 2, "Arc length symbol (0-2)",
       DrawingNumber<Int, &DV::SetDimArcSym>(&DV::DimArcSym)},
      {"DIMCLRT", svkInteger, kNotSaved, -kMaxColor, kMaxColor, "Dim text color",
       DrawingNumber<Int, &DV::SetDimClrT>(&DV::DimClrT, {.NoDrawing = 16777216})},
      {"DIMTXT", svkReal, kNotSaved, 0.0001, kBig, "Dim text height",
       DrawingNumber<Real, &DV::SetDimTxt>(&DV::DimTxt, {.NoDrawing = 2.5})},
      {"DIMTAD", svkInteger, kNotSaved, 0, 4, "Text vertical placement",
       DrawingNumber<Int, &DV::SetDimTad>(&DV::DimTad, {.NoDrawing = 1})},
      {"DIMJUST", svkInteger, kNotSaved, 0, 4, "Text horizontal placement",
       DrawingNumber<Int, &DV::SetDimJust>(&DV::DimJust)},
      {"DIMGAP", svkReal, kNotSaved, -kBig, kBig, "Text gap / box offset",
       DrawingNumber<Real, &DV::SetDimGap>(&DV::DimGap, {.NoDrawing = 0.625})},
      {"DIMTIH", svkInteger, kNotSaved, 0, 1, "Text inside horizontal", DrawingNumber<BoolHalf>(&DV::DimTih)},
      {"DIMTOH", svkInteger, kNotSaved, 0, 1, "Text outside horizontal", DrawingNumber<BoolHalf>(&DV::DimToh)},
      {"DIMATFIT", svkInteger, kNotSaved, 0, 3, "Fit option (0-3)",
       DrawingNumber<Int, &DV::SetDimAtFit>(&DV::DimAtFit, {.NoDrawing = 3})},
      {"DIMTMOVE", svkInteger, kNotSaved, 0, 2, "Text movement (0-2)",
       DrawingNumber<Int, &DV::SetDimTMove>(&DV::DimTMove)},
      {"DIMTIX", svkInteger, kNotSaved, 0, 1, "Force text inside", DrawingNumber<BoolHalf>(&DV::DimTix)},
      {"DIMTOFL", svkInteger, kNotSaved, 0, 1, "Force dim line inside", DrawingNumber<BoolHalf>(&DV::DimTofl)},
      {"DIMSOXD", svkInteger, kNotSaved, 0, 1, "Suppress outside arrows", DrawingNumber<BoolHalf>(&DV::DimSoxd)},
      {"DIMLUNIT", svkInteger, kNotSaved, 0, 4, "Dim unit format (0-4)",
       DrawingNumber<Int, &DV::SetDimLUnit>(&DV::DimLUnit, {.NoDrawing = 2})},
      {"DIMDEC", svkInteger, kNotSaved, 0, 8, "Dim precision (0-8)",
       DrawingNumber<Int, &DV::SetDimDec>(&DV::DimDec, {.NoDrawing = 2})},
      // The decimal separator as its character code.
      {"DIMDSEP", svkInteger, kNotSaved, 0, 255, "Decimal separator (char ord)",
       Number(
           [](TCADSystemVars& T) -> double {
             const DV* dv = T.DrawingVars();
             return dv != nullptr ? static_cast<double>(static_cast<unsigned char>(dv->DimDSep)) : 46.0;
           },
           [](TCADSystemVars& T, double V) {
             DV* dv = T.DrawingVars();
             if (dv == nullptr) return;
             const std::int32_t code = ((RoundInt(V) % 256) + 256) % 256;
             dv->SetDimDSep(static_cast<char>(static_cast<unsigned char>(code)));
           })},
      {"DIMRND", svkReal, kNotSaved, 0, kBig, "Rounding value", DrawingNumber<Real, &DV::SetDimRnd>(&DV::DimRnd)},
      {"DIMLFAC", svkReal, kNotSaved, 0.0001, kBig, "Linear scale factor",
       DrawingNumber<Real, &DV::SetDimLFac>(&DV::DimLFac, {.NoDrawing = 1})},
      {"DIMZIN", svkInteger, kNotSaved, 0, 15, "Zero suppression (0-15)",
       DrawingNumber<Int, &DV::SetDimZin>(&DV::DimZin)},
      {"DIMAUNIT", svkInteger, kNotSaved, 0, 3, "Dim angular format (0-3)",
       DrawingNumber<Int, &DV::SetDimAUnit>(&DV::DimAUnit)},
      {"DIMADEC", svkInteger, kNotSaved, -1, 8, "Dim angular precision",
       DrawingNumber<Int, &DV::SetDimADec>(&DV::DimADec)},
      {"DIMSTYLE", svkString, kNotSaved, 0, 0, "Current dimension style name",
       DrawingText<&DV::SetCurrentDimStyleName>(&DV::CurrentDimStyleName, {.NoDrawing = "Standard"})},
      {"DIMTXSTY", svkString, kNotSaved, 0, 0, "Dim text style name",
       DrawingText<&DV::SetDimTxSty>(&DV::DimTxSty, {.NoDrawing = "Standard"})},
      {"DIMLAYER", svkString, kNotSaved, 0, 0, "Layer of new dimensions (\".\" = use current)",
       DrawingText(&DV::DimLayer, {.NoDrawing = ".", .OnGet = DimLayerShown, .OnSet = DimLayerStored})},
  };
  return rows;
}

}  // namespace

double TCADSystemVars::GetDraftingSettingInt(int Index) const {
  const DV* dv = DrawingVars();
  if (dv == nullptr || Index < 0 || Index >= kDraftingIntCount) return 0.0;
  return static_cast<double>(DraftingOf(*dv).*kDraftingIntFields[Index]);
}

void TCADSystemVars::SetDraftingSettingInt(int Index, double Value) {
  DV* dv = DrawingVars();
  if (dv == nullptr || Index < 0 || Index >= kDraftingIntCount) return;
  TDraftingSettings s = DraftingOf(*dv);
  s.*kDraftingIntFields[Index] = RoundInt(Value);
  dv->SetDraftingSettings(s);
}

bool TCADSystemVars::ValidateLinetypeName(const std::string& Value, std::string& Msg) const {
  DV* dv = DrawingVars();
  if (dv == nullptr) return true;
  const std::string name = velmo::Trim(Value);
  if (name.empty() || velmo::SameTextAscii(name, "ByLayer") || velmo::SameTextAscii(name, "ByBlock") ||
      dv->FindLinetype(name) != nullptr)
    return true;
  Msg = velmo::Format("Linetype %s not found. Use the LINETYPE command to load it.", {name});
  return false;
}

namespace velmo {

void AddSystemVarCatalogue(TCADSystemVars& T) { AddSysVarRows(T, DrawingRows()); }

// The catalogue order: the order GetDef enumerates and systemvars.json lists
// the saved variables in. The drawing catalogue and the application catalogue
// each add their entries; the constructor then sorts the table by this list.
constexpr std::string_view kCatalogueOrder[] = {
    "LUNITS", "LUPREC", "AUNITS", "AUPREC", "ANGBASE", "ANGDIR", "PLINEWID", "PLINEGEN", "INSUNITS", "MEASUREMENT",
    "UNITMODE", "LIMCHECK", "LTSCALE", "CELTSCALE", "TEXTSIZE", "CMLJUST", "CMLSCALE", "DIMSCALE", "FILLETRAD",
    "CHAMFERA", "CHAMFERB", "CHAMFERC", "CHAMFERD", "ORTHOMODE", "SNAPMODE", "PDSIZE", "PDMODE", "WIPEOUTFRAME",
    "LWDISPLAY", "LWDEFAULT", "CELWEIGHT", "CELTYPE", "PSLTSCALE", "CANNOSCALE", "CLEGENDSTYLE", "CANNOSCALEVALUE",
    "ANNOALLVISIBLE", "ANNOAUTOSCALE", "SELECTIONANNODISPLAY", "DIMANNO", "HPANNOTATIVE", "MSLTSCALE", "GRIDMODE",
    "GRIDUNIT", "GRIDMAJOR", "GRIDSTYLE", "GRIDDISPLAY", "SNAPUNIT", "SNAPTYPE", "SNAPSTYL", "SNAPISOPAIR",
    "POLARDIST", "AUTOSNAP", "POLARANG", "POLARMODE", "POLARADDANG", "OSMODE", "3DOSMODE", "APERTURE", "DYNMODE",
    "DYNPROMPT", "DYNINFOTIPS", "DYNPICOORDS", "DYNPIFORMAT", "DYNPIVIS", "DYNDIVIS", "DYNDIGRIP", "DYNTOOLTIPS",
    "QPMODE", "QPLOCATION", "PICKADD", "PICKBOX", "PICKSTYLE", "PICKFIRST", "SELECTIONPREVIEW", "PREVIEWFILTER",
    "SELECTIONPREVIEWLIMIT", "SELECTIONAREA", "SELECTIONAREAOPACITY", "SORTENTS", "GRIPCOLOR", "GRIPHOT", "GRIPHOVER",
    "GRIPCONTOUR", "PICKAUTO", "PICKDRAG", "SELECTIONCYCLING", "AUDITCTL", "ZOOMFACTOR", "ZOOMWHEEL", "MBUTTONPAN",
    "POLYSIDES", "OFFSETDIST", "HPNAME", "HPSCALE", "HPANG", "TRIMMODE", "TRIMEXTENDMODE", "PROJMODE", "EDGEMODE",
    "OFFSETERASE", "COPYMODE", "CHAMMODE", "LOGFILEMODE", "LOGFILEPATH", "FILLMODE", "TEXTFILL", "DRAGMODE",
    "REGENMODE", "TEXTALIGNMODE", "TEXTALIGNSPACING", "SELECTSIMILARMODE", "SETBYLAYERMODE", "ATTREQ",
    "ARRAYASSOCIATIVITY", "ARRAYTYPE", "ARRAYEDITSTATE", "ATTDIA", "AFLAGS", "ATTMODE", "XCLIPFRAME", "IMAGEFRAME",
    "MIRRTEXT", "XFADECTL", "REFEDITNAME", "QTEXTMODE", "ELEVATION", "THICKNESS", "TRACEWID", "INSBASE", "FILEDIA",
    "DELOBJ", "FIELDEVAL", "FIELDDISPLAY", "UCSORG", "UCSXDIR", "UCSYDIR", "UCSNAME", "WORLDUCS", "UCSAXISANG",
    "UCSFOLLOW", "UCSVP", "UCSBASE", "UCSICON", "UCSORTHO", "UCSVIEW", "SNAPANG", "SNAPBASE", "UCSSELECTMODE",
    "DIMCLRD", "DIMLWD", "DIMDLE", "DIMDLI", "DIMSD1", "DIMSD2", "DIMCLRE", "DIMLWE", "DIMEXE", "DIMEXO", "DIMSE1",
    "DIMSE2", "DIMBLK", "DIMBLK2", "DIMLDRBLK", "DIMASZ", "DIMTSZ", "DIMCEN", "DIMARCSYM", "DIMCLRT", "DIMTXT",
    "DIMTAD", "DIMJUST", "DIMGAP", "DIMTIH", "DIMTOH", "DIMATFIT", "DIMTMOVE", "DIMTIX", "DIMTOFL", "DIMSOXD",
    "DIMLUNIT", "DIMDEC", "DIMDSEP", "DIMRND", "DIMLFAC", "DIMZIN", "DIMAUNIT", "DIMADEC", "DIMSTYLE", "DIMTXSTY",
    "DIMLAYER",
};

void SortSystemVarCatalogue(TCADSystemVars& T) {
  // Unknown names go last, in the order they were added.
  std::vector<std::pair<std::size_t, TSysVarDef>> ranked;
  ranked.reserve(T.Items.size());
  for (TSysVarDef& d : T.Items) {
    const auto* it = std::find(std::begin(kCatalogueOrder), std::end(kCatalogueOrder), d.Name);
    ranked.emplace_back(static_cast<std::size_t>(it - std::begin(kCatalogueOrder)), std::move(d));
  }
  std::stable_sort(ranked.begin(), ranked.end(), [](const auto& A, const auto& B) { return A.first < B.first; });
  T.Items.clear();
  for (auto& r : ranked) T.Items.push_back(std::move(r.second));
}

std::vector<std::string> SystemVarPartialEntries() {
  // Every setter of the drawing catalogue has its whole effect.
  return ApplicationSystemVarPartialEntries();
}

}  // namespace velmo
