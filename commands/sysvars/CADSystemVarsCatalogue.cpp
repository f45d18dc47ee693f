// The catalogue of system variables whose values live in the attached
// drawing: its drawing variables and its drafting settings.
//
// One row per variable, in catalogue order. A row names the field of the
// drawing variables (or of the drafting settings, or of the canvas) that
// holds the value. Whether that field exists is decided at compile time, so
// an entry binds itself the day its field is added to the drawing variables
// or the canvas; until then the entry is in the table without accessors and
// refuses every change (TSysVarDef::Waiting names the field). A bound entry
// whose setter still lacks an effect on the canvas or another module is
// listed by SystemVarPartialEntries.
//
// The variables that live in the canvas, in the table itself and in other
// modules are in CADSystemVarsAppCatalogue.cpp; the constructor puts the
// whole table into the catalogue order (kCatalogueOrder below).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "canvas/CADCanvas.h"
#include "canvas/CanvasAccess.h"
#include "commands/sysvars/CADSystemVars.h"
#include "core/CADDraftingVars.h"
#include "core/NumberText.h"
#include "core/TextUtils.h"
#include "entities/CADDrawingVars.h"
#include "render/GeometryStyle.h"

namespace {

using DV = TCADDrawingVars;
using TAfter = void (*)(TCADSystemVars& T);

// Nearest integer, ties to even, kept within the 32-bit range.
std::int32_t RoundInt(double V) {
  std::int64_t r = velmo::RoundHalfEven(V);
  if (r > std::numeric_limits<std::int32_t>::max()) r = std::numeric_limits<std::int32_t>::max();
  if (r < std::numeric_limits<std::int32_t>::min()) r = std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(r);
}

// ===========================================================================
// Field access, checked at compile time
// ===========================================================================

// F_<Field>: reads and writes the field of that name of the drawing
// variables (through its Set<Field> setter when it has one, so that its
// clamping and change event apply), and says whether the field exists.
#define VELMO_SYSVAR_FIELD(FIELD)                                                        \
  struct F_##FIELD {                                                                     \
    static constexpr const char* Name = #FIELD;                                          \
    template <class D>                                                                   \
    static constexpr bool HasNumber() {                                                  \
      return requires(D& d) { static_cast<double>(d.FIELD); };                           \
    }                                                                                    \
    template <class D>                                                                   \
    static constexpr bool HasText() {                                                    \
      return requires(D& d) { std::string(d.FIELD); };                                   \
    }                                                                                    \
    template <class D, class V>                                                          \
    static constexpr bool CanSet() {                                                     \
      return requires(D& d, V v) { d.Set##FIELD(v); } || requires(D& d, V v) { d.FIELD = v; }; \
    }                                                                                    \
    template <class D>                                                                   \
    static double GetNumber(D& d) {                                                      \
      if constexpr (HasNumber<D>())                                                      \
        return static_cast<double>(d.FIELD);                                             \
      else                                                                               \
        return 0.0;                                                                      \
    }                                                                                    \
    template <class D>                                                                   \
    static std::string GetText(D& d) {                                                   \
      if constexpr (HasText<D>())                                                        \
        return std::string(d.FIELD);                                                     \
      else                                                                               \
        return {};                                                                       \
    }                                                                                    \
    template <class D, class V>                                                          \
    static void Set(D& d, V v) {                                                         \
      if constexpr (requires { d.Set##FIELD(v); })                                       \
        d.Set##FIELD(v);                                                                 \
      else if constexpr (requires { d.FIELD = v; })                                      \
        d.FIELD = v;                                                                     \
    }                                                                                    \
  };

VELMO_SYSVAR_FIELD(LUnits)
VELMO_SYSVAR_FIELD(LUprec)
VELMO_SYSVAR_FIELD(AUnits)
VELMO_SYSVAR_FIELD(AUprec)
VELMO_SYSVAR_FIELD(AngBase)
VELMO_SYSVAR_FIELD(AngDir)
VELMO_SYSVAR_FIELD(PlineWid)
VELMO_SYSVAR_FIELD(PlineGen)
VELMO_SYSVAR_FIELD(InsUnits)
VELMO_SYSVAR_FIELD(Measurement)
VELMO_SYSVAR_FIELD(UnitMode)
VELMO_SYSVAR_FIELD(LimCheck)
VELMO_SYSVAR_FIELD(LtScale)
VELMO_SYSVAR_FIELD(CELTScale)
VELMO_SYSVAR_FIELD(TextHeight)
VELMO_SYSVAR_FIELD(CMLJust)
VELMO_SYSVAR_FIELD(CMLScale)
VELMO_SYSVAR_FIELD(DimScale)
VELMO_SYSVAR_FIELD(FilletRadius)
VELMO_SYSVAR_FIELD(ChamferDist1)
VELMO_SYSVAR_FIELD(ChamferDist2)
VELMO_SYSVAR_FIELD(ChamferLength)
VELMO_SYSVAR_FIELD(ChamferAngle)
VELMO_SYSVAR_FIELD(OrthoMode)
VELMO_SYSVAR_FIELD(SnapMode)
VELMO_SYSVAR_FIELD(PointSize)
VELMO_SYSVAR_FIELD(WipeoutFrame)
VELMO_SYSVAR_FIELD(LwDisplay)
VELMO_SYSVAR_FIELD(CurrentLineWidth)
VELMO_SYSVAR_FIELD(HPAnnotative)
VELMO_SYSVAR_FIELD(MSLTScale)
VELMO_SYSVAR_FIELD(SortEnts)
VELMO_SYSVAR_FIELD(FillMode)
VELMO_SYSVAR_FIELD(RegenMode)
VELMO_SYSVAR_FIELD(AttMode)
VELMO_SYSVAR_FIELD(XClipFrame)
VELMO_SYSVAR_FIELD(ImageFrame)
VELMO_SYSVAR_FIELD(MirrText)
VELMO_SYSVAR_FIELD(QTextMode)
VELMO_SYSVAR_FIELD(Elevation)
VELMO_SYSVAR_FIELD(Thickness)
VELMO_SYSVAR_FIELD(TraceWid)
VELMO_SYSVAR_FIELD(FieldEval)
VELMO_SYSVAR_FIELD(DimClrD)
VELMO_SYSVAR_FIELD(DimLwd)
VELMO_SYSVAR_FIELD(DimDle)
VELMO_SYSVAR_FIELD(DimDli)
VELMO_SYSVAR_FIELD(DimSd1)
VELMO_SYSVAR_FIELD(DimSd2)
VELMO_SYSVAR_FIELD(DimClrE)
VELMO_SYSVAR_FIELD(DimLwe)
VELMO_SYSVAR_FIELD(DimExe)
VELMO_SYSVAR_FIELD(DimExo)
VELMO_SYSVAR_FIELD(DimSe1)
VELMO_SYSVAR_FIELD(DimSe2)
VELMO_SYSVAR_FIELD(DimBlk)
VELMO_SYSVAR_FIELD(DimBlk2)
VELMO_SYSVAR_FIELD(DimLdrBlk)
VELMO_SYSVAR_FIELD(DimAsz)
VELMO_SYSVAR_FIELD(DimTsz)
VELMO_SYSVAR_FIELD(DimCen)
VELMO_SYSVAR_FIELD(DimArcSym)
VELMO_SYSVAR_FIELD(DimClrT)
VELMO_SYSVAR_FIELD(DimTxt)
VELMO_SYSVAR_FIELD(DimTad)
VELMO_SYSVAR_FIELD(DimJust)
VELMO_SYSVAR_FIELD(DimGap)
VELMO_SYSVAR_FIELD(DimTih)
VELMO_SYSVAR_FIELD(DimToh)
VELMO_SYSVAR_FIELD(DimAtFit)
VELMO_SYSVAR_FIELD(DimTMove)
VELMO_SYSVAR_FIELD(DimTix)
VELMO_SYSVAR_FIELD(DimTofl)
VELMO_SYSVAR_FIELD(DimSoxd)
VELMO_SYSVAR_FIELD(DimLUnit)
VELMO_SYSVAR_FIELD(DimDec)
VELMO_SYSVAR_FIELD(DimRnd)
VELMO_SYSVAR_FIELD(DimLFac)
VELMO_SYSVAR_FIELD(DimZin)
VELMO_SYSVAR_FIELD(DimAUnit)
VELMO_SYSVAR_FIELD(DimADec)
VELMO_SYSVAR_FIELD(CurrentDimStyleName)
VELMO_SYSVAR_FIELD(DimTxSty)
VELMO_SYSVAR_FIELD(DimLayer)

#undef VELMO_SYSVAR_FIELD

// --- Drawing-variable members that are not plain values -------------------------

template <class D>
constexpr bool HasInsBase() {
  return requires(D& d, TPoint3D p) {
    p = d.InsBase;
    d.InsBase = p;
  };
}

template <class D>
TPoint3D GetInsBase(D& d) {
  if constexpr (HasInsBase<D>())
    return d.InsBase;
  else
    return TPoint3D{};
}

template <class D>
void SetInsBase(D& d, const TPoint3D& p) {
  if constexpr (HasInsBase<D>()) d.InsBase = p;
}

template <class D>
constexpr bool HasDimDSep() {
  return requires(D& d, char c) {
    static_cast<unsigned char>(d.DimDSep);
    d.DimDSep = c;
  } || requires(D& d, char c) { d.SetDimDSep(c); };
}

template <class D>
unsigned char GetDimDSep(D& d) {
  if constexpr (requires { static_cast<unsigned char>(d.DimDSep); })
    return static_cast<unsigned char>(d.DimDSep);
  else
    return '.';
}

template <class D>
void SetDimDSep(D& d, char c) {
  if constexpr (requires { d.SetDimDSep(c); })
    d.SetDimDSep(c);
  else if constexpr (requires { d.DimDSep = c; })
    d.DimDSep = c;
}

// The checked setter of the current linetype: ByLayer, ByBlock or a name the
// drawing's linetype list holds, spelt as the list has it; anything else is
// refused and nothing changes.
template <class D>
constexpr bool HasCheckedLinetypeSetter() {
  return requires(D& d, const std::string& s) { bool(d.SetCurrentLinetypeIfKnown(s)); };
}

template <class D>
constexpr bool HasCurrentLinetype() {
  return (requires(D& d) { std::string(d.GetCurrentLinetypeName()); } ||
          requires(D& d, std::string& s) { d.GetCurrentLinetypeName(s); }) &&
         HasCheckedLinetypeSetter<D>();
}

template <class D>
std::string GetCurrentLinetype(D& d) {
  if constexpr (requires { std::string(d.GetCurrentLinetypeName()); }) {
    return std::string(d.GetCurrentLinetypeName());
  } else if constexpr (requires(std::string& s) { d.GetCurrentLinetypeName(s); }) {
    std::string s;
    d.GetCurrentLinetypeName(s);
    return s;
  } else {
    return "ByLayer";
  }
}

template <class D>
void SetCurrentLinetype(D& d, const std::string& Name) {
  if constexpr (HasCheckedLinetypeSetter<D>()) d.SetCurrentLinetypeIfKnown(Name);
}

// --- Drafting settings, a whole record taken and stored back ------------------------

template <class D>
constexpr bool HasDraftingSettings() {
  constexpr bool get = requires(D& d, TDraftingSettings& s) { s = d.GetDraftingSettings(); } ||
                       requires(D& d, TDraftingSettings& s) { d.GetDraftingSettings(s); } ||
                       requires(D& d, TDraftingSettings& s) { s = d.DraftingSettings; };
  constexpr bool set = requires(D& d, const TDraftingSettings& s) { d.SetDraftingSettings(s); } ||
                       requires(D& d, const TDraftingSettings& s) { d.DraftingSettings = s; };
  return get && set;
}

template <class D>
void GetDrafting(D& d, TDraftingSettings& s) {
  if constexpr (requires { s = d.GetDraftingSettings(); })
    s = d.GetDraftingSettings();
  else if constexpr (requires { d.GetDraftingSettings(s); })
    d.GetDraftingSettings(s);
  else if constexpr (requires { s = d.DraftingSettings; })
    s = d.DraftingSettings;
}

template <class D>
void SetDrafting(D& d, const TDraftingSettings& s) {
  if constexpr (requires { d.SetDraftingSettings(s); })
    d.SetDraftingSettings(s);
  else if constexpr (requires { d.DraftingSettings = s; })
    d.DraftingSettings = s;
}

// --- Canvas members ------------------------------------------------------------------------

template <class CV>
constexpr bool HasGridStyle() {
  return requires(CV& c, TGridStyle g) {
    g = c.GridStyle;
    c.SetGridStyle(g);
  };
}

template <class CV>
void ApplyGridStyleBits(CV* c, std::int32_t Bits) {
  if constexpr (HasGridStyle<CV>()) {
    if (c == nullptr) return;
    if ((Bits & 1) != 0)
      c->SetGridStyle(gsDots);
    else if (c->GridStyle == gsDots)
      c->SetGridStyle(gsLines);
  } else {
    (void)c;
    (void)Bits;
  }
}

template <class CV>
constexpr bool HasSetOrthoMode() {
  return requires(CV& c) { c.SetOrthoMode(false); };
}

template <class CV>
void EndOrthoMode(CV* c) {
  if constexpr (HasSetOrthoMode<CV>()) {
    if (c != nullptr) c->SetOrthoMode(false);
  } else {
    (void)c;
  }
}

template <class CV>
constexpr bool HasRegenOrQueue() {
  return requires(CV& c) { c.RegenOrQueue(); };
}

template <class CV>
void RegenOrQueue(CV* c) {
  if (c == nullptr) return;
  if constexpr (HasRegenOrQueue<CV>())
    c->RegenOrQueue();
  else
    c->Invalidate();
}

template <class CV>
constexpr bool HasRegenQueue() {
  return requires(CV& c) {
    bool(c.IsRegenQueued());
    c.Regen();
  };
}

template <class CV>
void RegenWhenQueued(CV* c) {
  if constexpr (HasRegenQueue<CV>()) {
    if (c != nullptr && c->IsRegenQueued()) c->Regen();
  } else {
    (void)c;
  }
}

template <class CV>
constexpr bool HasGridSize() {
  return requires(CV& c, double v) {
    static_cast<double>(c.GridSize);
    c.SetGridSize(v);
  };
}

template <class CV>
double GridSizeOf(CV* c) {
  if constexpr (HasGridSize<CV>())
    return c != nullptr ? static_cast<double>(c->GridSize) : 10.0;
  else
    return 10.0;
}

template <class CV>
void SetGridSizeOf(CV* c, double V) {
  if constexpr (HasGridSize<CV>()) {
    if (c != nullptr) c->SetGridSize(V);
  } else {
    (void)c;
    (void)V;
  }
}

template <class CV>
constexpr bool HasOsnapState() {
  return requires(CV& c, TOsnapTypes t, bool e) {
    t = c.OsnapTypes;
    e = c.OsnapEnabled;
    c.OsnapTypes = t;
    c.OsnapEnabled = e;
  };
}

template <class CV>
double GetOsmode(CV* c) {
  if constexpr (HasOsnapState<CV>())
    return c != nullptr ? static_cast<double>(OsnapTypesToOSMODE(c->OsnapTypes, c->OsnapEnabled)) : 4133.0;
  else
    return 4133.0;
}

template <class CV>
void SetOsmode(CV* c, std::int32_t Mask) {
  if constexpr (HasOsnapState<CV>()) {
    if (c == nullptr) return;
    TOsnapTypes types;
    bool on = true;
    OSMODEToOsnapTypes(Mask, types, on);
    c->OsnapTypes = types;
    c->OsnapEnabled = on;
  } else {
    (void)c;
    (void)Mask;
  }
}

// ===========================================================================
// Entry builders
// ===========================================================================

// How a number becomes the field's value.
enum class TConv { Int, Real, BoolNonZero, BoolHalf };

template <TConv K>
using ValueOf = std::conditional_t<K == TConv::Int, std::int32_t, std::conditional_t<K == TConv::Real, double, bool>>;

struct TNumberOptions {
  double NoDrawing = 0.0;       // the value read while no drawing is attached
  bool Clamp = false;           // Int: the rounded value kept within [ClampMin, ClampMax]
  std::int32_t ClampMin = 0;
  std::int32_t ClampMax = 0;
  bool NotNegative = false;     // Real: a negative value stores 0
  std::int32_t (*Transform)(std::int32_t) = nullptr;  // Int: applied before storing
  TAfter After = nullptr;       // run after the value is stored
};

template <TConv K>
ValueOf<K> Convert(double V, const TNumberOptions& O) {
  if constexpr (K == TConv::Int) {
    std::int32_t r = RoundInt(V);
    if (O.Clamp) r = std::clamp(r, O.ClampMin, O.ClampMax);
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

std::string FieldName(const char* Field) { return std::string("drawing variable ") + Field; }

// A numeric variable held in field F of the drawing variables.
template <class F, TConv K>
void DrawingNumber(TCADSystemVars& T, const char* Name, double Min, double Max, const char* Desc,
                   TNumberOptions O = {}) {
  constexpr TSysVarKind kind = K == TConv::Real ? svkReal : svkInteger;
  if constexpr (F::template HasNumber<DV>() && F::template CanSet<DV, ValueOf<K>>()) {
    T.AddNumeric(
        Name, Desc, kind, 0, Min, Max,
        [&T, O]() -> double {
          DV* dv = T.DrawingVars();
          return dv != nullptr ? F::GetNumber(*dv) : O.NoDrawing;
        },
        [&T, O](double V) {
          DV* dv = T.DrawingVars();
          if (dv == nullptr) return;
          F::Set(*dv, Convert<K>(V, O));
          if (O.After != nullptr) O.After(T);
        });
  } else {
    T.AddWaiting(Name, Desc, kind, Min, Max, FieldName(F::Name));
  }
}

using TTextMap = std::string (*)(const std::string& S);

// A text variable held in field F of the drawing variables.
template <class F>
void DrawingText(TCADSystemVars& T, const char* Name, const char* NoDrawing, const char* Desc,
                 TTextMap OnGet = nullptr, TTextMap OnSet = nullptr) {
  if constexpr (F::template HasText<DV>() && F::template CanSet<DV, std::string>()) {
    const std::string noDrawing = NoDrawing;
    T.AddString(
        Name, Desc,
        [&T, noDrawing, OnGet](std::string& V) {
          DV* dv = T.DrawingVars();
          if (dv == nullptr) {
            V = noDrawing;
            return;
          }
          V = F::GetText(*dv);
          if (OnGet != nullptr) V = OnGet(V);
        },
        [&T, OnSet](const std::string& V) {
          DV* dv = T.DrawingVars();
          if (dv == nullptr) return;
          F::Set(*dv, OnSet != nullptr ? OnSet(V) : V);
        });
  } else {
    T.AddWaiting(Name, Desc, svkString, 0, 0, FieldName(F::Name));
  }
}

constexpr bool kDraftingBound = HasDraftingSettings<DV>();

std::string DraftingWaiting() { return "drawing variable DraftingSettings (GetDraftingSettings/SetDraftingSettings)"; }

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

// An integer field of the drafting settings, by its index: the rounded
// value stored without clamping; 0 without a drawing. Before sees the
// rounded value before it is stored, After runs once it is.
void DraftingInt(TCADSystemVars& T, const char* Name, double Min, double Max, const char* Desc, int Index,
                 void (*Before)(TCADSystemVars&, std::int32_t) = nullptr, TAfter After = nullptr) {
  if (!kDraftingBound) {
    T.AddWaiting(Name, Desc, svkInteger, Min, Max, DraftingWaiting());
    return;
  }
  T.AddNumeric(
      Name, Desc, svkInteger, 0, Min, Max, [&T, Index]() -> double { return T.GetDraftingSettingInt(Index); },
      [&T, Index, Before, After](double V) {
        if (T.DrawingVars() == nullptr) return;
        if (Before != nullptr) Before(T, RoundInt(V));
        T.SetDraftingSettingInt(Index, V);
        if (After != nullptr) After(T);
      });
}

// A real field of the drafting settings; Store maps the value to what is
// stored, Show the stored value back.
void DraftingReal(TCADSystemVars& T, const char* Name, double Min, double Max, const char* Desc,
                  double TDraftingSettings::*Field, double NoDrawing, double (*Store)(double) = nullptr,
                  double (*Show)(double) = nullptr, TAfter After = nullptr) {
  if (!kDraftingBound) {
    T.AddWaiting(Name, Desc, svkReal, Min, Max, DraftingWaiting());
    return;
  }
  T.AddNumeric(
      Name, Desc, svkReal, 0, Min, Max,
      [&T, Field, NoDrawing, Show]() -> double {
        DV* dv = T.DrawingVars();
        if (dv == nullptr) return NoDrawing;
        TDraftingSettings s;
        GetDrafting(*dv, s);
        return Show != nullptr ? Show(s.*Field) : s.*Field;
      },
      [&T, Field, Store, After](double V) {
        DV* dv = T.DrawingVars();
        if (dv == nullptr) return;
        TDraftingSettings s;
        GetDrafting(*dv, s);
        s.*Field = Store != nullptr ? Store(V) : V;
        SetDrafting(*dv, s);
        if (After != nullptr) After(T);
      });
}

void RepaintAfter(TCADSystemVars& T) { T.Repaint(); }
void RegenOrQueueAfter(TCADSystemVars& T) { RegenOrQueue(T.Canvas); }

// "x,y" or one number for both, both above 0.
bool ValidatePositivePair(const std::string& V, std::string& Msg) {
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

std::string DimLayerShown(const std::string& S) { return S.empty() ? std::string(".") : S; }

std::string DimLayerStored(const std::string& S) {
  const std::string t = velmo::Trim(S);
  if (t == "." || velmo::SameTextAscii(t, "Use current")) return {};
  return t;
}

std::string CoordText(double V) { return velmo::FormatFloat("0.########", V); }

}  // namespace

double TCADSystemVars::GetDraftingSettingInt(int Index) const {
  DV* dv = DrawingVars();
  if (dv == nullptr || Index < 0 || Index >= kDraftingIntCount) return 0.0;
  TDraftingSettings s;
  GetDrafting(*dv, s);
  return static_cast<double>(s.*kDraftingIntFields[Index]);
}

void TCADSystemVars::SetDraftingSettingInt(int Index, double Value) {
  DV* dv = DrawingVars();
  if (dv == nullptr || Index < 0 || Index >= kDraftingIntCount) return;
  TDraftingSettings s;
  GetDrafting(*dv, s);
  s.*kDraftingIntFields[Index] = RoundInt(Value);
  SetDrafting(*dv, s);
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

// ===========================================================================
// The catalogue
// ===========================================================================

namespace velmo {

void AddSystemVarCatalogue(TCADSystemVars& T) {
  using enum TConv;
  constexpr double kBig = 1e9;
  constexpr std::int32_t kMaxColor = 2147483647;

  DrawingNumber<F_LUnits, Int>(T, "LUNITS", 1, 5, "Linear unit format (1-5)");
  DrawingNumber<F_LUprec, Int>(T, "LUPREC", 0, 8, "Linear unit precision (0-8)");
  DrawingNumber<F_AUnits, Int>(T, "AUNITS", 0, 4, "Angle unit format (0-4)");
  DrawingNumber<F_AUprec, Int>(T, "AUPREC", 0, 8, "Angle unit precision (0-8)");
  DrawingNumber<F_AngBase, Real>(T, "ANGBASE", -360, 360, "Base angle in degrees");
  DrawingNumber<F_AngDir, Int>(T, "ANGDIR", 0, 1, "Angle direction (0=CCW, 1=CW)");
  DrawingNumber<F_PlineWid, Real>(T, "PLINEWID", 0, kBig, "Default polyline width");
  DrawingNumber<F_PlineGen, BoolNonZero>(T, "PLINEGEN", 0, 1, "Linetype through polyline vertices");
  DrawingNumber<F_InsUnits, Int>(T, "INSUNITS", 0, 20, "Insertion units (0-20)");
  DrawingNumber<F_Measurement, Int>(T, "MEASUREMENT", 0, 1, "Measurement (0=Imperial, 1=Metric)");
  DrawingNumber<F_UnitMode, Int>(T, "UNITMODE", 0, 1, "Unit display mode (0-1)");
  DrawingNumber<F_LimCheck, Int>(T, "LIMCHECK", 0, 1, "Limits checking (0=off, 1=on)");
  DrawingNumber<F_LtScale, Real>(T, "LTSCALE", 0.0001, kBig, "Global linetype scale",
                                 {.After = RegenOrQueueAfter});
  DrawingNumber<F_CELTScale, Real>(T, "CELTSCALE", 0.0001, kBig, "Current entity linetype scale", {.NoDrawing = 1});
  DrawingNumber<F_TextHeight, Real>(T, "TEXTSIZE", 0.0001, kBig, "Default text height");
  DrawingNumber<F_CMLJust, Int>(T, "CMLJUST", 0, 2, "MLINE justification (0=top, 1=zero, 2=bottom)");
  DrawingNumber<F_CMLScale, Real>(T, "CMLSCALE", -kBig, kBig, "MLINE width factor (0 = one line, negative flips)",
                                  {.NoDrawing = 1});
  DrawingNumber<F_DimScale, Real>(T, "DIMSCALE", 0, kBig, "Dimension overall scale factor", {.NoDrawing = 1});
  DrawingNumber<F_FilletRadius, Real>(T, "FILLETRAD", 0, kBig, "Fillet radius");
  DrawingNumber<F_ChamferDist1, Real>(T, "CHAMFERA", 0, kBig, "First chamfer distance");
  DrawingNumber<F_ChamferDist2, Real>(T, "CHAMFERB", 0, kBig, "Second chamfer distance");
  DrawingNumber<F_ChamferLength, Real>(T, "CHAMFERC", 0, kBig, "Chamfer length (CHAMMODE 1)");
  DrawingNumber<F_ChamferAngle, Real>(T, "CHAMFERD", 0, 360, "Chamfer angle in degrees (CHAMMODE 1)");
  // The canvas keeps its own ortho and snap switches in step with the
  // drawing's; they are set through the canvas so that both follow.
  DrawingNumber<F_OrthoMode, BoolHalf>(T, "ORTHOMODE", 0, 1, "Ortho mode (0=off, 1=on)",
                                       {.After = [](TCADSystemVars& Table) {
                                         if (Table.Canvas != nullptr)
                                           Table.Canvas->SetOrthoMode(Table.Canvas->DrawingVars->OrthoMode);
                                       }});
  DrawingNumber<F_SnapMode, BoolHalf>(T, "SNAPMODE", 0, 1, "Snap mode (0=off, 1=on)",
                                      {.After = [](TCADSystemVars& Table) {
                                        if (Table.Canvas != nullptr)
                                          Table.Canvas->SetSnapMode(Table.Canvas->DrawingVars->SnapMode);
                                      }});
  DrawingNumber<F_PointSize, Real>(T, "PDSIZE", -kBig, kBig, "Point display size");

  // PDMODE: the point style, converted both ways.
  T.AddNumeric(
      "PDMODE", "Point display mode (base 0-4 +32 circle +64 square +128 triangle)", svkInteger, 0, 0, 132,
      [&T]() -> double {
        DV* dv = T.DrawingVars();
        return dv != nullptr ? static_cast<double>(PointStyleToPDMODE(dv->PointStyle)) : 0.0;
      },
      [&T](double V) {
        if (DV* dv = T.DrawingVars()) dv->SetPointStyle(PDMODEToPointStyle(RoundInt(V)));
      });

  DrawingNumber<F_WipeoutFrame, BoolNonZero>(T, "WIPEOUTFRAME", 0, 1, "Wipeout frame display (0=off, 1=on)");
  DrawingNumber<F_LwDisplay, BoolNonZero>(T, "LWDISPLAY", 0, 1, "Lineweight display (0=off, 1=on)",
                                          {.After = RepaintAfter});
  DrawingNumber<F_CurrentLineWidth, Int>(
      T, "CELWEIGHT", -3, 211, "Lineweight of new objects, 1/100 mm (-1=ByLayer, -2=ByBlock, -3=Default)",
      {.NoDrawing = -1, .Transform = SnapToStandardLineweight});

  // CELTYPE: the current linetype, checked against the drawing's linetypes.
  if constexpr (HasCurrentLinetype<DV>()) {
    T.AddString(
        "CELTYPE", "Linetype of new objects (ByLayer, ByBlock or a loaded linetype)",
        [&T](std::string& V) {
          DV* dv = T.DrawingVars();
          V = dv != nullptr ? GetCurrentLinetype(*dv) : std::string("ByLayer");
        },
        [&T](const std::string& V) {
          if (DV* dv = T.DrawingVars()) SetCurrentLinetype(*dv, V);
        });
    T.Items.back().ValidateText = [&T](const std::string& V, std::string& Msg) {
      return T.ValidateLinetypeName(V, Msg);
    };
  } else {
    T.AddWaiting("CELTYPE", "Linetype of new objects (ByLayer, ByBlock or a loaded linetype)", svkString, 0, 0,
                 "drawing variables GetCurrentLinetypeName/SetCurrentLinetypeIfKnown");
  }

  DrawingNumber<F_HPAnnotative, BoolNonZero>(T, "HPANNOTATIVE", 0, 1, "New hatches are annotative (0/1; not saved)");
  DrawingNumber<F_MSLTScale, Int>(T, "MSLTSCALE", 0, 1, "Model-space linetype scale (0=off, 1=annotation)",
                                  {.NoDrawing = 1});

  // GRIDUNIT: X is the canvas grid size, Y the drafting field.
  if (kDraftingBound && HasGridSize<TCADCanvas>()) {
    T.AddString(
        "GRIDUNIT", "Grid spacing X,Y",
        [&T](std::string& V) {
          DV* dv = T.DrawingVars();
          if (dv == nullptr) {
            V = "10,10";
            return;
          }
          TDraftingSettings s;
          GetDrafting(*dv, s);
          V = FormatXYPair(GridSizeOf(T.Canvas), s.gridUnitY);
        },
        [&T](const std::string& V) {
          DV* dv = T.DrawingVars();
          double x = 0, y = 0;
          if (dv == nullptr || !ParseXYPair(V, x, y) || x <= 0 || y <= 0) return;
          SetGridSizeOf(T.Canvas, x);
          TDraftingSettings s;
          GetDrafting(*dv, s);
          s.gridUnitY = y;
          SetDrafting(*dv, s);
        });
    T.Items.back().ValidateText = ValidatePositivePair;
  } else {
    T.AddWaiting("GRIDUNIT", "Grid spacing X,Y", svkString, 0, 0,
                 kDraftingBound ? "canvas GridSize/SetGridSize" : DraftingWaiting());
  }

  DraftingInt(
      T, "GRIDSTYLE", 0, 7, "Dotted grid in (1=model, 2=block editor, 4=layouts)", 0,
      nullptr, [](TCADSystemVars& Table) {
        if (DV* dv = Table.DrawingVars()) {
          TDraftingSettings s;
          GetDrafting(*dv, s);
          ApplyGridStyleBits(Table.Canvas, s.gridStyleBits);
        }
      });
  DraftingInt(T, "GRIDDISPLAY", 0, 15, "Grid behaviour (1=beyond limits, 2=adaptive, 4=subdivide, 8=follow DUCS)",
              1);

  // SNAPUNIT: the snap spacing as "x,y".
  if (kDraftingBound) {
    T.AddString(
        "SNAPUNIT", "Snap spacing X,Y",
        [&T](std::string& V) {
          DV* dv = T.DrawingVars();
          if (dv == nullptr) {
            V = "10,10";
            return;
          }
          TDraftingSettings s;
          GetDrafting(*dv, s);
          V = FormatXYPair(s.snapUnitX, s.snapUnitY);
        },
        [&T](const std::string& V) {
          DV* dv = T.DrawingVars();
          double x = 0, y = 0;
          if (dv == nullptr || !ParseXYPair(V, x, y) || x <= 0 || y <= 0) return;
          TDraftingSettings s;
          GetDrafting(*dv, s);
          s.snapUnitX = x;
          s.snapUnitY = y;
          SetDrafting(*dv, s);
        });
    T.Items.back().ValidateText = ValidatePositivePair;
  } else {
    T.AddWaiting("SNAPUNIT", "Snap spacing X,Y", svkString, 0, 0, DraftingWaiting());
  }

  DraftingInt(T, "SNAPTYPE", 0, 1, "Snap type (0=grid, 1=PolarSnap)", 2);
  DraftingInt(T, "SNAPSTYL", 0, 1, "Snap style (0=rectangular, 1=isometric)", 3);
  DraftingInt(T, "SNAPISOPAIR", 0, 2, "Isometric plane (0=left, 1=top, 2=right)", 4);
  DraftingReal(T, "POLARDIST", 0, kBig, "PolarSnap distance (0=snap X spacing)", &TDraftingSettings::polarDist, 0.0);
  DraftingInt(
      T, "AUTOSNAP", 0, 63, "AutoSnap (1=marker, 2=tooltip, 4=magnet, 8=polar, 16=otrack, 32=track tips)",
      5, [](TCADSystemVars& Table, std::int32_t Value) {
        // Turning polar tracking on ends ortho mode.
        DV* dv = Table.DrawingVars();
        if (dv == nullptr || Table.Canvas == nullptr) return;
        TDraftingSettings s;
        GetDrafting(*dv, s);
        if ((Value & 8) != 0 && (s.autoSnap & 8) == 0) EndOrthoMode(Table.Canvas);
      });
  DraftingReal(T, "POLARANG", 0, 360, "Polar tracking increment angle (degrees)", &TDraftingSettings::polarAng, 90.0,
               ValidPolarAngle);
  DraftingInt(T, "POLARMODE", 0, 15,
              "Polar and otrack mode (1=relative, 2=otrack all angles, 4=additional angles, 8=Shift to acquire)",
              6);

  // POLARADDANG: the list of degrees, shown and typed in the angle units.
  if (kDraftingBound) {
    T.AddString(
        "POLARADDANG", "Additional polar angles, separated by ;",
        [&T](std::string& V) {
          DV* dv = T.DrawingVars();
          if (dv == nullptr) {
            V.clear();
            return;
          }
          TDraftingSettings s;
          GetDrafting(*dv, s);
          V = FormatAngleList(s.polarAddAng, DrawingAUnits(T.Canvas));
        },
        [&T](const std::string& V) {
          DV* dv = T.DrawingVars();
          if (dv == nullptr) return;
          TDraftingSettings s;
          GetDrafting(*dv, s);
          s.polarAddAng = ParseAngleListInUnits(V, DrawingAUnits(T.Canvas));
          SetDrafting(*dv, s);
        });
  } else {
    T.AddWaiting("POLARADDANG", "Additional polar angles, separated by ;", svkString, 0, 0, DraftingWaiting());
  }

  // OSMODE: the canvas's running object snaps.
  if (HasOsnapState<TCADCanvas>()) {
    T.AddNumeric(
        "OSMODE", "Running object snaps (bitcode; 16384=suppressed)", svkInteger, 0, 0, 32767,
        [&T]() -> double { return GetOsmode(T.Canvas); },
        [&T](double V) {
          if (T.Canvas == nullptr) return;
          SetOsmode(T.Canvas, RoundInt(V));
          if (DV* dv = T.DrawingVars()) {
            TDraftingSettings s;
            GetDrafting(*dv, s);
            SetDrafting(*dv, s);
          }
          T.Repaint();
        });
  } else {
    T.AddWaiting("OSMODE", "Running object snaps (bitcode; 16384=suppressed)", svkInteger, 0, 32767,
                 "canvas OsnapTypes/OsnapEnabled");
  }

  DraftingInt(T, "3DOSMODE", 0, 32767, "Running 3D object snaps (bitcode; 1=suppressed)", 7);
  DraftingInt(T, "DYNMODE", -3, 3, "Dynamic Input (1=pointer, 2=dimension, 3=both; negative=off)",
              8);
  DraftingInt(T, "DYNPROMPT", 0, 1, "Prompts in Dynamic Input tooltips (0/1)", 9);
  DraftingInt(T, "DYNINFOTIPS", 0, 1, "Tips under the Dynamic Input prompt (0/1)", 10);
  DraftingInt(T, "DYNPICOORDS", 0, 1, "Pointer input coordinates (0=relative, 1=absolute)",
              11);
  DraftingInt(T, "DYNPIFORMAT", 0, 1, "Pointer input format (0=polar, 1=Cartesian)", 12);
  DraftingInt(T, "DYNPIVIS", 0, 2, "Pointer input shown (0=on typing, 1=at a point prompt, 2=always)",
              13);
  DraftingInt(T, "DYNDIVIS", 0, 2,
              "Dimension fields while grip stretching (0=length change, 1=and the result, 2=DYNDIGRIP)",
              14);
  DraftingInt(T, "DYNDIGRIP", 0, 31,
              "Fields for DYNDIVIS 2 (1 result, 2 length change, 4 angle, 8 angle change, 16 arc radius)",
              15);
  DraftingInt(T, "DYNTOOLTIPS", 0, 1,
              "Which tooltips take the appearance settings (0/1; stored: Velmo has no tooltip appearance settings)",
              16);
  DraftingInt(T, "QPMODE", -2, 2, "Quick Properties (0=off, 1=all, 2=specified; negative=off)",
              17);
  DraftingInt(T, "QPLOCATION", 0, 1, "Quick Properties location (0=cursor, 1=static)", 18);

  DrawingNumber<F_SortEnts, Int>(T, "SORTENTS", 0, 127, "Draw-order sorting (bit 1: object selection)",
                                 {.NoDrawing = 127});

  // FILLMODE: the drawing's fill mode with the application copy, which is
  // also the fill mode new drawings get (the module setting FILLMODE).
  if constexpr (F_FillMode::HasNumber<DV>() && F_FillMode::CanSet<DV, std::int32_t>()) {
    T.AddNumeric(
        "FILLMODE", "Fill solids, wide polylines and hatches (0=off, 1=on)", svkInteger, 0, 0, 1,
        [&T]() -> double {
          DV* dv = T.DrawingVars();
          return dv != nullptr ? F_FillMode::GetNumber(*dv) : static_cast<double>(T.AppFillMode);
        },
        [&T](double V) {
          T.AppFillMode = RoundInt(V) != 0 ? 1 : 0;
          velmo::ProcessSettings().FILLMODE = T.AppFillMode;
          if (DV* dv = T.DrawingVars()) F_FillMode::Set(*dv, T.AppFillMode);
          T.Repaint();
        });
  } else {
    T.AddWaiting("FILLMODE", "Fill solids, wide polylines and hatches (0=off, 1=on)", svkInteger, 0, 1,
                 FieldName("FillMode"));
  }

  // REGENMODE: the drawing's regeneration mode with the application copy.
  if constexpr (F_RegenMode::HasNumber<DV>() && F_RegenMode::CanSet<DV, std::int32_t>()) {
    T.AddNumeric(
        "REGENMODE", "Automatic regeneration (0=queued for REGEN, 1=automatic; REGENAUTO)", svkInteger, 0, 0, 1,
        [&T]() -> double {
          DV* dv = T.DrawingVars();
          return dv != nullptr ? F_RegenMode::GetNumber(*dv) : static_cast<double>(T.AppRegenMode);
        },
        [&T](double V) {
          T.AppRegenMode = RoundInt(V) != 0 ? 1 : 0;
          if (DV* dv = T.DrawingVars()) F_RegenMode::Set(*dv, T.AppRegenMode);
          if (T.AppRegenMode == 1) RegenWhenQueued(T.Canvas);
        });
  } else {
    T.AddWaiting("REGENMODE", "Automatic regeneration (0=queued for REGEN, 1=automatic; REGENAUTO)", svkInteger, 0, 1,
                 FieldName("RegenMode"));
  }

  DrawingNumber<F_AttMode, Int>(T, "ATTMODE", 0, 2, "Attribute display (0=off, 1=normal, 2=all on)",
                                {.NoDrawing = 1, .Clamp = true, .ClampMin = 0, .ClampMax = 2, .After = RepaintAfter});
  DrawingNumber<F_XClipFrame, Int>(
      T, "XCLIPFRAME", 0, 2, "Clip frame of clipped blocks (0=hidden, 1=shown and plotted, 2=shown, not plotted)",
      {.NoDrawing = 2, .Clamp = true, .ClampMin = 0, .ClampMax = 2, .After = RepaintAfter});
  DrawingNumber<F_ImageFrame, Int>(
      T, "IMAGEFRAME", 0, 2, "Image frames (0=hidden, 1=shown and plotted, 2=shown, not plotted)",
      {.NoDrawing = 1, .Clamp = true, .ClampMin = 0, .ClampMax = 2, .After = RepaintAfter});
  DrawingNumber<F_MirrText, Int>(T, "MIRRTEXT", 0, 1, "MIRROR reflects text (0=keeps it readable, 1=mirrors it)",
                                 {.Transform = [](std::int32_t V) -> std::int32_t { return V != 0 ? 1 : 0; }});
  DrawingNumber<F_QTextMode, Int>(T, "QTEXTMODE", 0, 1, "Quick text: text shown as its box (0=off, 1=on)",
                                  {.Clamp = true, .ClampMin = 0, .ClampMax = 1});
  DrawingNumber<F_Elevation, Real>(T, "ELEVATION", -kBig, kBig, "Elevation of new objects (ELEV)");
  DrawingNumber<F_Thickness, Real>(T, "THICKNESS", -kBig, kBig,
                                   "Thickness (extrusion along Z) of new 2D objects (ELEV)");
  DrawingNumber<F_TraceWid, Real>(T, "TRACEWID", 0, kBig, "Width of the next TRACE (TRACE)",
                                  {.NoDrawing = 0.05, .NotNegative = true});

  // INSBASE: the insertion base point as "x,y,z".
  if constexpr (HasInsBase<DV>()) {
    T.AddString(
        "INSBASE", "Insertion base point X,Y,Z of this drawing as a block ($INSBASE; BASE)",
        [&T](std::string& V) {
          DV* dv = T.DrawingVars();
          if (dv == nullptr) {
            V = "0,0,0";
            return;
          }
          const TPoint3D p = GetInsBase(*dv);
          V = CoordText(p.X) + "," + CoordText(p.Y) + "," + CoordText(p.Z);
        },
        [&T](const std::string& V) {
          DV* dv = T.DrawingVars();
          double parts[3] = {0, 0, 0};
          std::size_t count = 0;
          if (dv == nullptr || !ParsePointParts(V, 2, 3, parts, count)) return;
          SetInsBase(*dv, TPoint3D{parts[0], parts[1], count == 3 ? parts[2] : 0.0});
        });
    T.Items.back().ValidateText = [](const std::string& V, std::string& Msg) {
      double parts[3];
      std::size_t count = 0;
      if (ParsePointParts(V, 2, 3, parts, count)) return true;
      Msg = "Requires a point x,y or x,y,z.";
      return false;
    };
  } else {
    T.AddWaiting("INSBASE", "Insertion base point X,Y,Z of this drawing as a block ($INSBASE; BASE)", svkString, 0, 0,
                 FieldName("InsBase"));
  }

  DrawingNumber<F_FieldEval, Int>(
      T, "FIELDEVAL", 0, 31,
      "Fields updated on: sum of 1 open, 2 save, 4 plot, 8 eTransmit (no such command), 16 regen (UPDATEFIELD always)",
      {.NoDrawing = 31, .Clamp = true, .ClampMin = 0, .ClampMax = 31});

  DraftingReal(
      T, "SNAPANG", -360, 360, "Snap and grid rotation relative to the UCS (degrees)", &TDraftingSettings::snapAng, 0.0,
      [](double Degrees) { return Degrees * std::numbers::pi / 180.0; },
      [](double Radians) { return Radians * 180.0 / std::numbers::pi; }, RepaintAfter);

  // SNAPBASE: the snap origin as "x,y".
  if (kDraftingBound) {
    T.AddString(
        "SNAPBASE", "Snap and grid origin in the UCS (x,y)",
        [&T](std::string& V) {
          DV* dv = T.DrawingVars();
          if (dv == nullptr) {
            V = "0,0";
            return;
          }
          TDraftingSettings s;
          GetDrafting(*dv, s);
          V = velmo::FormatFixed(s.snapBaseX, 4) + "," + velmo::FormatFixed(s.snapBaseY, 4);
        },
        [&T](const std::string& V) {
          DV* dv = T.DrawingVars();
          double parts[3] = {0, 0, 0};
          std::size_t count = 0;
          if (dv == nullptr || !ParsePointParts(V, 2, 2, parts, count)) return;
          TDraftingSettings s;
          GetDrafting(*dv, s);
          s.snapBaseX = parts[0];
          s.snapBaseY = parts[1];
          SetDrafting(*dv, s);
          T.Repaint();
        });
    T.Items.back().ValidateText = [](const std::string& V, std::string& Msg) {
      double parts[3];
      std::size_t count = 0;
      if (ParsePointParts(V, 2, 2, parts, count)) return true;
      Msg = "Requires a point x,y.";
      return false;
    };
  } else {
    T.AddWaiting("SNAPBASE", "Snap and grid origin in the UCS (x,y)", svkString, 0, 0, DraftingWaiting());
  }

  DrawingNumber<F_DimClrD, Int>(T, "DIMCLRD", -kMaxColor, kMaxColor, "Dim line color", {.NoDrawing = 16777216});
  DrawingNumber<F_DimLwd, Int>(T, "DIMLWD", -3, 211, "Dim line weight");
  DrawingNumber<F_DimDle, Real>(T, "DIMDLE", 0, kBig, "Dim line extend past ext");
  DrawingNumber<F_DimDli, Real>(T, "DIMDLI", 0, kBig, "Baseline spacing", {.NoDrawing = 3.75});
  DrawingNumber<F_DimSd1, BoolHalf>(T, "DIMSD1", 0, 1, "Suppress dim line 1");
  DrawingNumber<F_DimSd2, BoolHalf>(T, "DIMSD2", 0, 1, "Suppress dim line 2");
  DrawingNumber<F_DimClrE, Int>(T, "DIMCLRE", -kMaxColor, kMaxColor, "Extension line color", {.NoDrawing = 16777216});
  DrawingNumber<F_DimLwe, Int>(T, "DIMLWE", -3, 211, "Extension line weight");
  DrawingNumber<F_DimExe, Real>(T, "DIMEXE", 0, kBig, "Ext line extend past dim", {.NoDrawing = 1.25});
  DrawingNumber<F_DimExo, Real>(T, "DIMEXO", 0, kBig, "Ext line offset from origin", {.NoDrawing = 0.625});
  DrawingNumber<F_DimSe1, BoolHalf>(T, "DIMSE1", 0, 1, "Suppress ext line 1");
  DrawingNumber<F_DimSe2, BoolHalf>(T, "DIMSE2", 0, 1, "Suppress ext line 2");
  DrawingNumber<F_DimBlk, Int>(T, "DIMBLK", 0, 9, "Arrow block 1");
  DrawingNumber<F_DimBlk2, Int>(T, "DIMBLK2", 0, 9, "Arrow block 2");
  DrawingNumber<F_DimLdrBlk, Int>(T, "DIMLDRBLK", 0, 9, "Leader arrow block");
  DrawingNumber<F_DimAsz, Real>(T, "DIMASZ", 0.0001, kBig, "Arrow size", {.NoDrawing = 2.5});
  DrawingNumber<F_DimTsz, Real>(T, "DIMTSZ", 0, kBig, "Tick size");
  DrawingNumber<F_DimCen, Real>(T, "DIMCEN", -kBig, kBig, "Center mark size", {.NoDrawing = 2.5});
  DrawingNumber<F_DimArcSym, Int>(T, "DIMARCSYM", 0, 2, "Arc length symbol (0-2)");
  DrawingNumber<F_DimClrT, Int>(T, "DIMCLRT", -kMaxColor, kMaxColor, "Dim text color", {.NoDrawing = 16777216});
  DrawingNumber<F_DimTxt, Real>(T, "DIMTXT", 0.0001, kBig, "Dim text height", {.NoDrawing = 2.5});
  DrawingNumber<F_DimTad, Int>(T, "DIMTAD", 0, 4, "Text vertical placement", {.NoDrawing = 1});
  DrawingNumber<F_DimJust, Int>(T, "DIMJUST", 0, 4, "Text horizontal placement");
  DrawingNumber<F_DimGap, Real>(T, "DIMGAP", -kBig, kBig, "Text gap / box offset", {.NoDrawing = 0.625});
  DrawingNumber<F_DimTih, BoolHalf>(T, "DIMTIH", 0, 1, "Text inside horizontal");
  DrawingNumber<F_DimToh, BoolHalf>(T, "DIMTOH", 0, 1, "Text outside horizontal");
  DrawingNumber<F_DimAtFit, Int>(T, "DIMATFIT", 0, 3, "Fit option (0-3)", {.NoDrawing = 3});
  DrawingNumber<F_DimTMove, Int>(T, "DIMTMOVE", 0, 2, "Text movement (0-2)");
  DrawingNumber<F_DimTix, BoolHalf>(T, "DIMTIX", 0, 1, "Force text inside");
  DrawingNumber<F_DimTofl, BoolHalf>(T, "DIMTOFL", 0, 1, "Force dim line inside");
  DrawingNumber<F_DimSoxd, BoolHalf>(T, "DIMSOXD", 0, 1, "Suppress outside arrows");
  DrawingNumber<F_DimLUnit, Int>(T, "DIMLUNIT", 0, 4, "Dim unit format (0-4)", {.NoDrawing = 2});
  DrawingNumber<F_DimDec, Int>(T, "DIMDEC", 0, 8, "Dim precision (0-8)", {.NoDrawing = 2});

  // DIMDSEP: the decimal separator as its character code.
  if constexpr (HasDimDSep<DV>()) {
    T.AddNumeric(
        "DIMDSEP", "Decimal separator (char ord)", svkInteger, 0, 0, 255,
        [&T]() -> double {
          DV* dv = T.DrawingVars();
          return dv != nullptr ? static_cast<double>(GetDimDSep(*dv)) : 46.0;
        },
        [&T](double V) {
          DV* dv = T.DrawingVars();
          if (dv == nullptr) return;
          const std::int32_t code = ((RoundInt(V) % 256) + 256) % 256;
          SetDimDSep(*dv, static_cast<char>(static_cast<unsigned char>(code)));
        });
  } else {
    T.AddWaiting("DIMDSEP", "Decimal separator (char ord)", svkInteger, 0, 255, FieldName("DimDSep"));
  }

  DrawingNumber<F_DimRnd, Real>(T, "DIMRND", 0, kBig, "Rounding value");
  DrawingNumber<F_DimLFac, Real>(T, "DIMLFAC", 0.0001, kBig, "Linear scale factor", {.NoDrawing = 1});
  DrawingNumber<F_DimZin, Int>(T, "DIMZIN", 0, 15, "Zero suppression (0-15)");
  DrawingNumber<F_DimAUnit, Int>(T, "DIMAUNIT", 0, 3, "Dim angular format (0-3)");
  DrawingNumber<F_DimADec, Int>(T, "DIMADEC", -1, 8, "Dim angular precision");
  DrawingText<F_CurrentDimStyleName>(T, "DIMSTYLE", "Standard", "Current dimension style name");
  DrawingText<F_DimTxSty>(T, "DIMTXSTY", "Standard", "Dim text style name");
  DrawingText<F_DimLayer>(T, "DIMLAYER", ".", "Layer of new dimensions (\".\" = use current)", DimLayerShown,
                          DimLayerStored);
}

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
  std::vector<std::string> out;
  if (F_LtScale::HasNumber<DV>() && !HasRegenOrQueue<TCADCanvas>())
    out.emplace_back("LTSCALE: repaints at once (the canvas's RegenOrQueue does not exist yet)");
  if (kDraftingBound && !HasGridStyle<TCADCanvas>())
    out.emplace_back("GRIDSTYLE: the canvas grid style is not switched (canvas GridStyle/SetGridStyle)");
  if (kDraftingBound && !HasSetOrthoMode<TCADCanvas>())
    out.emplace_back("AUTOSNAP: ortho mode is not ended (canvas SetOrthoMode)");
  if (F_RegenMode::HasNumber<DV>() && !HasRegenQueue<TCADCanvas>())
    out.emplace_back("REGENMODE: a queued regeneration is not run (canvas IsRegenQueued/Regen)");
  for (std::string& e : ApplicationSystemVarPartialEntries()) out.push_back(std::move(e));
  return out;
}

}  // namespace velmo
