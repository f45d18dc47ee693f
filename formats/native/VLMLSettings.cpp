#include "formats/native/VLMLSettings.h"

#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <type_traits>

#include "canvas/CADCanvas.h"
#include "canvas/CADCanvasSettings.h"
#include "core/CADDraftingVars.h"
#include "core/NumberText.h"
#include "core/ProcessSettings.h"
#include "entities/CADDrawingVars.h"
#include "entities/Layer.h"
#include "entities/Ucs.h"

namespace {

using V = TCanvasPropValue;
using I64 = std::int64_t;
using velmo::TVLMLContext;
using TForm = velmo::TSettingsForm;

// --- Value forms ---------------------------------------------------------------------

// The canvas's system colours have no RGB value of their own; the one the
// canvas uses (the button face of the ruler) is written as the colour it
// stands for.
constexpr std::int32_t kSystemButtonFace = static_cast<std::int32_t>(0x8000000F);

std::string CanvasColorText(std::int32_t Color) {
  return ColorToAttrText(Color == kSystemButtonFace ? 0xF0F0F0 : Color);
}

bool Present(pugi::xml_node E, const char* Name) {
  const pugi::xml_attribute a = E.attribute(Name);
  return a && *a.value();
}

// "true" / "false" in any letter case; Default for anything else.
bool ParseDomBool(std::string_view Text, bool Default) {
  auto same = [&](std::string_view W) {
    if (Text.size() != W.size()) return false;
    for (std::size_t i = 0; i < W.size(); ++i) {
      char c = Text[i];
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
      if (c != W[i]) return false;
    }
    return true;
  };
  if (same("true")) return true;
  if (same("false")) return false;
  return Default;
}

double AsDouble(const V& Value) {
  if (std::holds_alternative<double>(Value)) return std::get<double>(Value);
  if (std::holds_alternative<I64>(Value)) return static_cast<double>(std::get<I64>(Value));
  return 0.0;
}

I64 AsInt(const V& Value) {
  if (std::holds_alternative<I64>(Value)) return std::get<I64>(Value);
  if (std::holds_alternative<bool>(Value)) return std::get<bool>(Value) ? 1 : 0;
  return 0;
}

bool AsBool(const V& Value) { return std::holds_alternative<bool>(Value) ? std::get<bool>(Value) : AsInt(Value) != 0; }

std::string AsText(const V& Value) {
  return std::holds_alternative<std::string>(Value) ? std::get<std::string>(Value) : std::string();
}

// --- Descriptors ----------------------------------------------------------------------

struct TSettingAttr {
  const char* Name = "";
  TForm Form = TForm::Text;
  // The text a reader takes for an absent or empty attribute; DefaultFn,
  // when set, gives it instead (a default that is a program-wide setting).
  const char* Default = "";
  std::string (*DefaultFn)() = nullptr;
  // The canvas property that holds the value (empty: none).
  std::string_view Prop;
  // The drawing variable that holds the value (empty: none).
  std::string_view Var;
  // The value's home when neither a canvas property nor a drawing variable
  // holds it.
  V (*Get)(TCADCanvas&) = nullptr;
  void (*Set)(TCADCanvas&, const V&) = nullptr;
  // Name form: ordinal <-> name.
  std::string (*ToName)(I64) = nullptr;
  I64 (*FromName)(std::string_view) = nullptr;
  // Written only when this answers true (nullptr: always).
  bool (*WriteWhen)(TCADCanvas&) = nullptr;
  // Read, never written.
  bool NeverWritten = false;
  // A dimension variable: the end of loading copies the current dimension
  // style over it, so the loader applies it once more afterwards.
  bool DimensionVar = false;
  // Read only when the attribute is present and not empty.
  bool OnlyWhenPresent = false;
  // Corrections of a value read: brought into [Min, Max]; any value but 0
  // stored as 1.
  bool Clamped = false;
  I64 Min = 0;
  I64 Max = 0;
  bool OneWhenNotZero = false;
  // A value read is adjusted before it is stored (after the corrections).
  V (*Adjust)(const V&, TCADCanvas&, const TVLMLContext&) = nullptr;
  // A group written and read by its own code instead.
  void (*GroupWrite)(pugi::xml_node, TCADCanvas&) = nullptr;
  void (*GroupRead)(pugi::xml_node, TCADCanvas&, const TVLMLContext&) = nullptr;
  // The attributes of a group that have no home yet, and what they wait for.
  const char* GroupWaiting = nullptr;

  bool IsGroup() const { return GroupWrite || GroupRead; }
  bool HasHome() const { return IsGroup() || !Prop.empty() || !Var.empty() || Get; }
  std::string DefaultText() const { return DefaultFn ? DefaultFn() : std::string(Default); }
};

// A value in the form the drawing variable's setter takes.
V ForDrawingVar(const velmo::TDrawingVarDesc& D, const V& Value) {
  switch (D.Kind) {
    case velmo::dvkBoolean:
      return AsBool(Value);
    case velmo::dvkDouble:
      return AsDouble(Value);
    case velmo::dvkChar:
    case velmo::dvkString:
    case velmo::dvkLayer:
      return AsText(Value);
    case velmo::dvkObject:
      return V{};
    default:
      return AsInt(Value);
  }
}

V GetValue(const TSettingAttr& A, TCADCanvas& C) {
  if (!A.Prop.empty()) {
    V v = GetCanvasProperty(C, A.Prop);
    if (!std::holds_alternative<std::monostate>(v)) return v;
  }
  if (!A.Var.empty()) {
    V v = velmo::GetDrawingVar(*C.DrawingVars, A.Var);
    if (!std::holds_alternative<std::monostate>(v)) return v;
  }
  return A.Get ? A.Get(C) : V{};
}

// Through the home's setter; false when there is no home or the setter
// refused the value (a value its type cannot hold).
bool SetValue(const TSettingAttr& A, TCADCanvas& C, const V& Value) {
  if (!A.Prop.empty() && SetCanvasProperty(C, A.Prop, Value)) return true;
  if (!A.Var.empty()) {
    if (const velmo::TDrawingVarDesc* d = velmo::FindDrawingVar(A.Var))
      return velmo::SetDrawingVar(*C.DrawingVars, A.Var, ForDrawingVar(*d, Value));
  }
  if (A.Set) {
    A.Set(C, Value);
    return true;
  }
  return false;
}

void WriteAttr(pugi::xml_node E, const TSettingAttr& A, TCADCanvas& C) {
  if (A.GroupWrite) {
    A.GroupWrite(E, C);
    return;
  }
  if (A.NeverWritten || (A.WriteWhen && !A.WriteWhen(C))) return;
  const V v = GetValue(A, C);
  if (std::holds_alternative<std::monostate>(v)) return;
  switch (A.Form) {
    case TForm::Bool:
      DomSetBool(E, A.Name, AsBool(v));
      break;
    case TForm::Int:
      DomSetInt(E, A.Name, AsInt(v));
      break;
    case TForm::Float:
      DomSetFloat(E, A.Name, AsDouble(v));
      break;
    case TForm::Text:
      DomSetAttr(E, A.Name, AsText(v));
      break;
    case TForm::Color:
      DomSetAttr(E, A.Name, CanvasColorText(static_cast<std::int32_t>(AsInt(v))));
      break;
    case TForm::Name:
      DomSetAttr(E, A.Name, A.ToName(AsInt(v)));
      break;
    case TForm::OsnapSet:
      DomSetAttr(E, A.Name, OsnapTypesToText(TOsnapTypes::FromBits(static_cast<std::uint64_t>(AsInt(v)))));
      break;
  }
}

// The value of an attribute text in the row's form; the default text's
// value when the text is not one.
V ParseAttrText(const TSettingAttr& A, std::string_view Text) {
  const std::string def = A.DefaultText();
  switch (A.Form) {
    case TForm::Bool:
      return ParseDomBool(Text, def == "true");
    case TForm::Int: {
      int n = 0;
      if (!velmo::TryStrToInt(velmo::TrimView(Text), n)) velmo::TryStrToInt(def, n);
      return static_cast<I64>(n);
    }
    case TForm::Float: {
      double d = 0.0;
      if (!velmo::TryStrToFloat(velmo::TrimView(Text), d)) velmo::TryStrToFloat(def, d);
      return d;
    }
    case TForm::Text:
      return std::string(Text);
    case TForm::Color:
      return static_cast<I64>(ColorFromAttrText(Text));
    case TForm::Name:
      return A.FromName(Text);
    case TForm::OsnapSet:
      return static_cast<I64>(OsnapTypesFromText(Text).ToBits());
  }
  return V{};
}

V Corrected(const TSettingAttr& A, V Value, TCADCanvas& C, const TVLMLContext& Ctx) {
  if (A.Clamped && std::holds_alternative<I64>(Value)) Value = std::clamp(std::get<I64>(Value), A.Min, A.Max);
  if (A.OneWhenNotZero && std::holds_alternative<I64>(Value)) Value = static_cast<I64>(std::get<I64>(Value) != 0);
  if (A.Adjust) Value = A.Adjust(Value, C, Ctx);
  return Value;
}

void ReadAttr(pugi::xml_node E, const TSettingAttr& A, TCADCanvas& C, const TVLMLContext& Ctx) {
  if (A.GroupRead) {
    A.GroupRead(E, C, Ctx);
    return;
  }
  if (!A.HasHome() || A.IsGroup()) return;
  if (A.OnlyWhenPresent && !Present(E, A.Name)) return;
  const std::string def = A.DefaultText();
  const std::string text = DomGetAttr(E, A.Name, def);
  // A value the home's type cannot hold (a transparency of 300) gives the
  // default.
  if (!SetValue(A, C, Corrected(A, ParseAttrText(A, text), C, Ctx)))
    SetValue(A, C, Corrected(A, ParseAttrText(A, def), C, Ctx));
}

// --- Row builders ------------------------------------------------------------------------

TSettingAttr Prop(const char* Name, TForm Form, const char* Default, std::string_view PropName) {
  TSettingAttr a;
  a.Name = Name;
  a.Form = Form;
  a.Default = Default;
  a.Prop = PropName;
  return a;
}

TSettingAttr Var(const char* Name, TForm Form, const char* Default, std::string_view VarName) {
  TSettingAttr a;
  a.Name = Name;
  a.Form = Form;
  a.Default = Default;
  a.Var = VarName;
  return a;
}

TSettingAttr Named(TSettingAttr A, std::string (*ToName)(I64), I64 (*FromName)(std::string_view)) {
  A.Form = TForm::Name;
  A.ToName = ToName;
  A.FromName = FromName;
  return A;
}

TSettingAttr Group(const char* Name, void (*W)(pugi::xml_node, TCADCanvas&),
                   void (*R)(pugi::xml_node, TCADCanvas&, const TVLMLContext&), const char* Waits = nullptr) {
  TSettingAttr a;
  a.Name = Name;
  a.GroupWrite = W;
  a.GroupRead = R;
  a.GroupWaiting = Waits;
  return a;
}

TSettingAttr Clamp(TSettingAttr A, I64 Min, I64 Max) {
  A.Clamped = true;
  A.Min = Min;
  A.Max = Max;
  return A;
}

TSettingAttr OneWhenNotZero(TSettingAttr A) {
  A.OneWhenNotZero = true;
  return A;
}

TSettingAttr ReadOnlyAttr(TSettingAttr A) {
  A.NeverWritten = true;
  return A;
}

TSettingAttr DimensionVar(TSettingAttr A) {
  A.DimensionVar = true;
  return A;
}

TSettingAttr DimVar(const char* Name, TForm Form, const char* Default, std::string_view VarName) {
  return DimensionVar(Var(Name, Form, Default, VarName));
}

// --- Groups ------------------------------------------------------------------------------

// The drafting group: every field of the drafting-field table that the
// drawing itself carries (the per-user fields stay with the user's
// settings), osMode before os3DMode, with the corrections of the format.
template <class T>
constexpr bool kIsUserDefault = std::is_same_v<std::remove_cvref_t<T>, velmo::TUserDefault>;

bool IsSnapAngleField(std::string_view Name) { return Name == "snapAng" || Name == "snapBaseX" || Name == "snapBaseY"; }

void WriteOsMode(pugi::xml_node E, TCADCanvas& C) {
  DomSetInt(E, "osMode", OsnapTypesToOSMODE(C.OsnapTypes, C.OsnapEnabled));
}

}  // namespace

void WriteDraftingAttrs(pugi::xml_node E, TCADCanvas& C) {
  TDraftingSettings s;
  C.DrawingVars->GetDraftingSettings(s);
  const bool snapAngle = s.snapAng != 0.0 || s.snapBaseX != 0.0 || s.snapBaseY != 0.0;
  bool osModeWritten = false;
  velmo::ForEachDraftingSettingsField([&](const char* Name, auto Member, auto Default) {
    if constexpr (!kIsUserDefault<decltype(Default)>) {
      const std::string_view name(Name);
      if (IsSnapAngleField(name) && !snapAngle) return;
      if (name == "os3DMode") {
        WriteOsMode(E, C);
        osModeWritten = true;
      }
      const auto& value = s.*Member;
      using T = std::remove_cvref_t<decltype(value)>;
      if constexpr (std::is_same_v<T, double>)
        DomSetFloat(E, Name, value);
      else if constexpr (std::is_same_v<T, bool>)
        DomSetBool(E, Name, value);
      else if constexpr (std::is_same_v<T, std::string>)
        DomSetAttr(E, Name, value);
      else
        DomSetInt(E, Name, static_cast<I64>(value));
    }
  });
  if (!osModeWritten) WriteOsMode(E, C);
}

void ReadDraftingAttrs(pugi::xml_node E, TCADCanvas& C) {
  TDraftingSettings s;
  DefaultDraftingSettings(s);
  const double grid = C.GridSize;
  velmo::ForEachDraftingSettingsField([&](const char* Name, auto Member, auto Default) {
    if constexpr (!kIsUserDefault<decltype(Default)>) {
      const std::string_view name(Name);
      auto& field = s.*Member;
      using T = std::remove_cvref_t<decltype(field)>;
      if constexpr (std::is_same_v<T, double>) {
        double def = static_cast<double>(Default);
        if (name == "snapUnitX" || name == "gridUnitY") def = grid;
        if (name == "snapUnitY") def = s.snapUnitX;
        double v = DomGetFloat(E, Name, def);
        if (name == "snapUnitX" && !(v > 0.0)) v = 10.0;
        if (name == "snapUnitY" && !(v > 0.0)) v = s.snapUnitX;
        if (name == "polarAng") v = ValidPolarAngle(v);
        field = v;
      } else if constexpr (std::is_same_v<T, bool>) {
        field = DomGetBool(E, Name, static_cast<bool>(Default));
      } else if constexpr (std::is_same_v<T, std::string>) {
        std::string v = DomGetAttr(E, Name, Default);
        if (name == "polarAddAng") v = NormalizePolarAngleList(v);
        field = v;
      } else {
        std::int32_t v = DomGetInt(E, Name, static_cast<std::int32_t>(Default));
        if (name == "snapIsoPair" && (v < 0 || v > 2)) v = 0;
        field = static_cast<T>(v);
      }
    }
  });
  C.DrawingVars->SetDraftingSettings(s);
  if (Present(E, "osMode")) {
    TOsnapTypes types;
    bool on = true;
    OSMODEToOsnapTypes(DomGetInt(E, "osMode", 4133), types, on);
    C.OsnapTypes = types;
    C.OsnapEnabled = on;
  }
}

// The current UCS: written when it is not the world frame or has a name.
void WriteUcsAttrs(pugi::xml_node E, TCADCanvas& C) {
  TUcsFrame f;
  C.GetUcsFrame(f);
  if (IsWorldUcsFrame(f) && f.Name.empty()) return;
  DomSetFloat(E, "ucsOx", f.Origin.X);
  DomSetFloat(E, "ucsOy", f.Origin.Y);
  DomSetFloat(E, "ucsOz", f.Origin.Z);
  DomSetFloat(E, "ucsXx", f.XAxis.X);
  DomSetFloat(E, "ucsXy", f.XAxis.Y);
  DomSetFloat(E, "ucsXz", f.XAxis.Z);
  DomSetFloat(E, "ucsYx", f.YAxis.X);
  DomSetFloat(E, "ucsYy", f.YAxis.Y);
  DomSetFloat(E, "ucsYz", f.YAxis.Z);
  if (!f.Name.empty()) DomSetAttr(E, "ucsName", f.Name);
  if (f.Ortho != 0) DomSetInt(E, "ucsOrtho", f.Ortho);
}

void ReadUcsAttrs(pugi::xml_node E, TCADCanvas& C) {
  TUcsFrame f;
  InitWorldUcsFrame(f);
  if (Present(E, "ucsXx")) {
    const TPoint3D o{DomGetFloat(E, "ucsOx", 0), DomGetFloat(E, "ucsOy", 0), DomGetFloat(E, "ucsOz", 0)};
    const TPoint3D x{DomGetFloat(E, "ucsXx", 1), DomGetFloat(E, "ucsXy", 0), DomGetFloat(E, "ucsXz", 0)};
    const TPoint3D y{DomGetFloat(E, "ucsYx", 0), DomGetFloat(E, "ucsYy", 1), DomGetFloat(E, "ucsYz", 0)};
    TUcsFrame made;
    if (MakeUcsFrame(o, x, y, made)) {
      f = made;
      f.Name = DomGetAttr(E, "ucsName", "");
      f.Ortho = DomGetInt(E, "ucsOrtho", 0);
    }
  }
  C.UcsState->SetCurrent(f, false);
}

namespace {

// ucsIcon: bit value 1 shown, 2 at the UCS origin.
void WriteUcsIcon(pugi::xml_node E, TCADCanvas& C) {
  DomSetInt(E, "ucsIcon", (C.UCSIconVisible ? 1 : 0) | (C.UCSIconAtOrigin ? 2 : 0));
}

void ReadUcsIcon(pugi::xml_node E, TCADCanvas& C) {
  if (!Present(E, "ucsIcon")) return;
  const std::int32_t mode = DomGetInt(E, "ucsIcon", 3) & 3;
  C.SetUCSIconVisible((mode & 1) != 0);
  C.SetUCSIconAtOrigin((mode & 2) != 0);
}

// The icon style group: style, line weight, size, model and layout colours
// and the single-colour switch, written together when one differs from its
// default. The canvas carries the size only so far; the others are written
// as their defaults.
void WriteUcsIconStyle(pugi::xml_node E, TCADCanvas& C) {
  if (C.UCSIconSize == 80) return;
  DomSetInt(E, "ucsIconStyle", 1);
  DomSetInt(E, "ucsIconLw", 3);
  DomSetInt(E, "ucsIconSize", C.UCSIconSize);
  DomSetInt(E, "ucsIconModelColor", 0);
  DomSetInt(E, "ucsIconLayoutColor", 16711680);
  DomSetBool(E, "ucsIconSingle", false);
}

void ReadUcsIconStyle(pugi::xml_node E, TCADCanvas& C) {
  if (!Present(E, "ucsIconStyle")) return;
  C.SetUCSIconSize(DomGetInt(E, "ucsIconSize", 80));
}

// The view twist belongs to a drawing's own model canvas only.
void WriteViewTwist(pugi::xml_node E, TCADCanvas& C) {
  if (C.ViewTwist != 0.0 && C.HostCanvas == nullptr) DomSetFloat(E, "viewTwist", C.ViewTwist);
}

void ReadViewTwist(pugi::xml_node E, TCADCanvas& C, const TVLMLContext&) {
  C.SetViewTwist(C.HostCanvas == nullptr ? DomGetFloat(E, "viewTwist", 0.0) : 0.0);
}

void WriteViewWindow(pugi::xml_node E, TCADCanvas& C) {
  const TViewportParams& v = C.OwnView();
  DomSetFloat(E, "vpXMin", v.MinX);
  DomSetFloat(E, "vpXMax", v.MaxX);
  DomSetFloat(E, "vpYMin", v.MinY);
  DomSetFloat(E, "vpYMax", v.MaxY);
}

// A stored window is restored, and the loader then keeps it.
void ReadViewWindow(pugi::xml_node E, TCADCanvas& C, const TVLMLContext&) {
  if (!Present(E, "vpXMin")) return;
  const double x0 = DomGetFloat(E, "vpXMin", -100), x1 = DomGetFloat(E, "vpXMax", 100);
  const double y0 = DomGetFloat(E, "vpYMin", -100), y1 = DomGetFloat(E, "vpYMax", 100);
  // A window must span something finite to be shown.
  if (!std::isfinite(x0) || !std::isfinite(x1) || !std::isfinite(y0) || !std::isfinite(y1)) return;
  C.SetSavedView(x0, x1, y0, y1);
}

void WriteActiveLayout(pugi::xml_node E, TCADCanvas&) {
  // Model space is the only space until layouts exist.
  DomSetAttr(E, "activeLayout", "");
}

void WriteCurrentLayer(pugi::xml_node E, TCADCanvas& C) {
  TLayer* layer = C.GetCurrentLayer();
  DomSetAttr(E, "currentLayer", layer ? layer->Name : std::string("0"));
}

void NoRead(pugi::xml_node, TCADCanvas&, const TVLMLContext&) {}

V LineWidthFromFile(const V& Value, TCADCanvas&, const TVLMLContext& Ctx) {
  return static_cast<I64>(NormalizeReadLineWidth(Ctx, static_cast<std::int32_t>(AsInt(Value))));
}

// currentLineWidth: absent means ByLayer (-1); an older document stored 0 for
// it.
void WriteCurrentLineWidth(pugi::xml_node E, TCADCanvas& C) {
  DomSetInt(E, "currentLineWidth", C.GetCurrentLineWidth());
}

void ReadCurrentLineWidth(pugi::xml_node E, TCADCanvas& C, const TVLMLContext& Ctx) {
  std::int32_t v = DomGetInt(E, "currentLineWidth", Ctx.LegacyLineWidths ? 0 : -1);
  if (Ctx.LegacyLineWidths && v == 0)
    v = -1;
  else
    v = NormalizeReadLineWidth(Ctx, v);
  C.SetCurrentLineWidth(v);
}

void WriteCelType(pugi::xml_node E, TCADCanvas& C) {
  DomSetAttr(E, "celtype", C.DrawingVars->GetCurrentLinetypeName());
}

void ReadCelType(pugi::xml_node E, TCADCanvas& C, const TVLMLContext&) {
  const std::string name = DomGetAttr(E, "celtype", "");
  if (!name.empty()) C.DrawingVars->CurrentLinetypeName = name;
}

void WriteLimits(pugi::xml_node E, TCADCanvas& C) {
  DomSetFloat(E, "limMinX", C.DrawingVars->LimMin.X);
  DomSetFloat(E, "limMinY", C.DrawingVars->LimMin.Y);
  DomSetFloat(E, "limMaxX", C.DrawingVars->LimMax.X);
  DomSetFloat(E, "limMaxY", C.DrawingVars->LimMax.Y);
}

void ReadLimits(pugi::xml_node E, TCADCanvas& C, const TVLMLContext&) {
  C.DrawingVars->LimMin.X = DomGetFloat(E, "limMinX", 0);
  C.DrawingVars->LimMin.Y = DomGetFloat(E, "limMinY", 0);
  C.DrawingVars->LimMax.X = DomGetFloat(E, "limMaxX", 420);
  C.DrawingVars->LimMax.Y = DomGetFloat(E, "limMaxY", 297);
}

std::string GridStyleName(I64 V) { return GridStyleToName(static_cast<TGridStyle>(V)); }
I64 GridStyleOrdinal(std::string_view T) { return GridStyleFromName(T); }
std::string PointStyleName(I64 V) { return PointStyleToName(static_cast<TPointStyle>(V)); }
I64 PointStyleOrdinal(std::string_view T) { return PointStyleFromName(T); }
std::string ViewPlaneName(I64 V) { return ViewPlaneToName(static_cast<TViewPlane>(V)); }
I64 ViewPlaneOrdinal(std::string_view T) { return ViewPlaneFromName(T); }
std::string LineTypeName(I64 V) { return LineTypeToName(static_cast<TLineType>(V)); }
I64 LineTypeOrdinal(std::string_view T) { return LineTypeFromName(T); }

TSettingAttr WithAdjust(TSettingAttr A, V (*Adjust)(const V&, TCADCanvas&, const TVLMLContext&)) {
  A.Adjust = Adjust;
  return A;
}

TSettingAttr WhenPresent(TSettingAttr A) {
  A.OnlyWhenPresent = true;
  return A;
}

// dimDSep: the first character of the text ("." for an empty one).
V FirstCharacter(const V& Value, TCADCanvas&, const TVLMLContext&) {
  const std::string s = AsText(Value);
  return s.empty() ? std::string(".") : s.substr(0, 1);
}

// The insertion base point, one coordinate per attribute.
template <double TPoint3D::*Axis>
V GetInsBaseAxis(TCADCanvas& C) {
  return C.DrawingVars->InsBase.*Axis;
}

template <double TPoint3D::*Axis>
void SetInsBaseAxis(TCADCanvas& C, const V& Value) {
  C.DrawingVars->InsBase.*Axis = AsDouble(Value);
}

template <double TPoint3D::*Axis>
TSettingAttr InsBase(const char* Name) {
  TSettingAttr a;
  a.Name = Name;
  a.Form = TForm::Float;
  a.Default = "0";
  a.Get = &GetInsBaseAxis<Axis>;
  a.Set = &SetInsBaseAxis<Axis>;
  return a;
}

// Whether the view follows UCS changes (UCSFOLLOW), a field of the canvas.
V GetUcsFollow(TCADCanvas& C) { return static_cast<I64>(C.UcsFollow); }
void SetUcsFollow(TCADCanvas& C, const V& Value) { C.UcsFollow = AsInt(Value) != 0 ? 1 : 0; }

TSettingAttr UcsFollowAttr() {
  TSettingAttr a;
  a.Name = "ucsFollow";
  a.Form = TForm::Int;
  a.Default = "0";
  a.Get = &GetUcsFollow;
  a.Set = &SetUcsFollow;
  return a;
}

// fillMode's default is the program-wide fill mode.
std::string ProgramFillMode() { return velmo::IntToStr(velmo::ProcessSettings().FILLMODE); }

std::vector<TSettingAttr> BuildSettingsTable() {
  using F = TForm;
  std::vector<TSettingAttr> t;
  t.push_back(Prop("backgroundColor", F::Color, "FFFFFF", "BackgroundColor"));
  t.push_back(Prop("drawColor", F::Color, "000000", "CurrentColor"));
  t.push_back(WithAdjust(Prop("lineWidth", F::Int, "1", "LineWidth"), LineWidthFromFile));
  t.push_back(Prop("ltScale", F::Float, "1", "LtScale"));
  t.push_back(Prop("celtScale", F::Float, "1", "CELTScale"));
  t.push_back(Prop("gridVisible", F::Bool, "false", "GridVisible"));
  t.push_back(Prop("gridSize", F::Float, "10", "GridSize"));
  t.push_back(WhenPresent(Prop("gridUnit", F::Float, "10", "GridSize")));
  t.push_back(Prop("gridMajor", F::Int, "5", "GridMajor"));
  t.push_back(Prop("gridText", F::Bool, "false", "GridText"));
  t.push_back(Named(Prop("gridStyle", F::Name, "Lines", "GridStyle"), GridStyleName, GridStyleOrdinal));
  t.push_back(Prop("osnapEnabled", F::Bool, "true", "OsnapEnabled"));
  t.push_back(Prop("osnapAperture", F::Int, "15", "OsnapAperture"));
  t.push_back(Prop("osnapTypes", F::OsnapSet, "", "OsnapTypes"));
  t.push_back(Group("snapUnitX…os3DMode", WriteDraftingAttrs,
                    [](pugi::xml_node E, TCADCanvas& C, const TVLMLContext&) { ReadDraftingAttrs(E, C); }));
  t.push_back(Group("ucsOx…ucsOrtho", WriteUcsAttrs,
                    [](pugi::xml_node E, TCADCanvas& C, const TVLMLContext&) { ReadUcsAttrs(E, C); }));
  // The icon group is split here only to keep ucsFollow in its place among
  // the attributes; WriteUcsIconAttrs and ReadUcsIconAttrs do both parts.
  t.push_back(Group("ucsIcon", WriteUcsIcon,
                    [](pugi::xml_node E, TCADCanvas& C, const TVLMLContext&) { ReadUcsIcon(E, C); }));
  t.push_back(UcsFollowAttr());
  t.push_back(Group("ucsIconStyle…ucsIconSingle", WriteUcsIconStyle,
                    [](pugi::xml_node E, TCADCanvas& C, const TVLMLContext&) { ReadUcsIconStyle(E, C); },
                    "ucsIconStyle, ucsIconLw, ucsIconModelColor, ucsIconLayoutColor, ucsIconSingle "
                    "(the canvas carries the icon size only; the others are written as their defaults)"));
  t.push_back(Prop("snapColor", F::Color, "FFFF00", "SnapColor"));
  t.push_back(Named(Prop("pointStyle", F::Name, "CrossCircle", "PointStyle"), PointStyleName, PointStyleOrdinal));
  t.push_back(Prop("pointSize", F::Float, "0.15", "PointSize"));
  t.push_back(Prop("rulerVisible", F::Bool, "true", "RulerVisible"));
  t.push_back(Prop("rulerSize", F::Int, "28", "RulerSize"));
  t.push_back(Prop("rulerColor", F::Color, "F0F0F0", "RulerColor"));
  t.push_back(Prop("rulerTextColor", F::Color, "000000", "RulerTextColor"));
  t.push_back(Prop("crossSize", F::Int, "50", "CrossSize"));
  t.push_back(Prop("pickSize", F::Int, "5", "PickSize"));
  t.push_back(Prop("zoomFactor", F::Float, "1.2", "ZoomFactor"));
  t.push_back(Named(Prop("viewPlane", F::Name, "XY", "ViewPlane"), ViewPlaneName, ViewPlaneOrdinal));
  t.push_back(Group("viewTwist", WriteViewTwist, ReadViewTwist));
  t.push_back(Group("vpXMin…vpYMax", WriteViewWindow, ReadViewWindow));
  t.push_back(Group("activeLayout", WriteActiveLayout, NoRead,
                    "activeLayout on reading (the drawing has no paper-space layouts yet)"));
  t.push_back(Group("currentLayer", WriteCurrentLayer, NoRead));
  t.push_back(Prop("textHeight", F::Float, "2.5", "TextHeight"));
  t.push_back(DimensionVar(Prop("dimScale", F::Float, "1", "DimScale")));
  t.push_back(Var("cmlJust", F::Int, "0", "CMLJust"));
  t.push_back(Var("cmlScale", F::Float, "1", "CMLScale"));
  t.push_back(Prop("lUnits", F::Int, "2", "LUnits"));
  t.push_back(Prop("luPrec", F::Int, "4", "LUprec"));
  t.push_back(Prop("aUnits", F::Int, "0", "AUnits"));
  t.push_back(Prop("aUprec", F::Int, "0", "AUprec"));
  t.push_back(Prop("angBase", F::Float, "0", "AngBase"));
  t.push_back(Prop("angDir", F::Int, "0", "AngDir"));
  t.push_back(Var("plineWid", F::Float, "0", "PlineWid"));
  t.push_back(OneWhenNotZero(Var("plineGen", F::Int, "0", "PlineGen")));
  t.push_back(Var("qtextMode", F::Int, "0", "QTextMode"));
  t.push_back(Var("elevation", F::Float, "0", "Elevation"));
  t.push_back(Var("thickness", F::Float, "0", "Thickness"));
  t.push_back(Var("traceWid", F::Float, "0.05", "TraceWid"));
  t.push_back(InsBase<&TPoint3D::X>("insBaseX"));
  t.push_back(InsBase<&TPoint3D::Y>("insBaseY"));
  t.push_back(InsBase<&TPoint3D::Z>("insBaseZ"));
  t.push_back(Clamp(Var("viewRes", F::Int, "1000", "ViewRes"), 1, 20000));
  t.push_back(OneWhenNotZero(Var("regenMode", F::Int, "1", "RegenMode")));
  t.push_back(Clamp(Var("fieldEval", F::Int, "31", "FieldEval"), 0, 31));
  t.push_back(Var("attMode", F::Int, "1", "AttMode"));
  t.push_back(Clamp(Var("xClipFrame", F::Int, "2", "XClipFrame"), 0, 2));
  t.push_back(Clamp(Var("imageFrame", F::Int, "0", "ImageFrame"), 0, 2));
  t.push_back(OneWhenNotZero(Var("imageQuality", F::Int, "1", "ImageQuality")));
  t.push_back(OneWhenNotZero(Var("mirrText", F::Int, "0", "MirrText")));
  TSettingAttr fillMode = Var("fillMode", F::Int, "1", "FillMode");
  fillMode.DefaultFn = ProgramFillMode;
  t.push_back(fillMode);
  t.push_back(Var("dimLayer", F::Text, "", "DimLayer"));
  t.push_back(Prop("insUnits", F::Int, "4", "InsUnits"));
  t.push_back(Prop("measurement", F::Int, "1", "Measurement"));
  t.push_back(Prop("msltScale", F::Int, "1", "MSLTScale"));
  t.push_back(Var("cannoscale", F::Text, "1:1", "CAnnoScale"));
  t.push_back(Var("annoAllVisible", F::Int, "1", "AnnoAllVisible"));
  t.push_back(Prop("unitMode", F::Int, "0", "UnitMode"));
  t.push_back(Prop("limCheck", F::Int, "0", "LimCheck"));
  t.push_back(Prop("orthoMode", F::Bool, "false", "OrthoMode"));
  t.push_back(Prop("snapMode", F::Bool, "false", "SnapMode"));
  t.push_back(Group("limMinX…limMaxY", WriteLimits, ReadLimits));
  t.push_back(Prop("currentColor", F::Color, "000000", "CurrentColor"));
  t.push_back(Named(Prop("currentLinetype", F::Name, "ByLayer", "CurrentLinetype"), LineTypeName, LineTypeOrdinal));
  t.push_back(Group("celtype", WriteCelType, ReadCelType));
  t.push_back(Group("currentLineWidth", WriteCurrentLineWidth, ReadCurrentLineWidth));
  t.push_back(Var("lwDisplay", F::Bool, "false", "LwDisplay"));
  // The drawing defaults of the dimension variables; colours are colour
  // integers here, arrowheads kind numbers.
  t.push_back(DimVar("dimClrD", F::Int, "16777216", "DimClrD"));
  t.push_back(DimVar("dimLwd", F::Int, "0", "DimLwd"));
  t.push_back(DimVar("dimDle", F::Float, "0", "DimDle"));
  t.push_back(DimVar("dimDli", F::Float, "3.75", "DimDli"));
  t.push_back(DimVar("dimSd1", F::Bool, "false", "DimSd1"));
  t.push_back(DimVar("dimSd2", F::Bool, "false", "DimSd2"));
  t.push_back(DimVar("dimClrE", F::Int, "16777216", "DimClrE"));
  t.push_back(DimVar("dimLwe", F::Int, "0", "DimLwe"));
  t.push_back(DimVar("dimExe", F::Float, "1.25", "DimExe"));
  t.push_back(DimVar("dimExo", F::Float, "0.625", "DimExo"));
  t.push_back(DimVar("dimSe1", F::Bool, "false", "DimSe1"));
  t.push_back(DimVar("dimSe2", F::Bool, "false", "DimSe2"));
  t.push_back(DimVar("dimBlk", F::Int, "0", "DimBlk"));
  t.push_back(DimVar("dimBlk2", F::Int, "0", "DimBlk2"));
  t.push_back(DimVar("dimLdrBlk", F::Int, "0", "DimLdrBlk"));
  t.push_back(DimVar("dimAsz", F::Float, "2.5", "DimAsz"));
  t.push_back(DimVar("dimTsz", F::Float, "0", "DimTsz"));
  t.push_back(DimVar("dimCen", F::Float, "2.5", "DimCen"));
  t.push_back(DimVar("dimArcSym", F::Int, "0", "DimArcSym"));
  t.push_back(DimVar("dimTxSty", F::Text, "Standard", "DimTxSty"));
  t.push_back(DimVar("dimClrT", F::Int, "16777216", "DimClrT"));
  t.push_back(DimVar("dimTxt", F::Float, "2.5", "DimTxt"));
  t.push_back(DimVar("dimTad", F::Int, "1", "DimTad"));
  t.push_back(DimVar("dimJust", F::Int, "0", "DimJust"));
  t.push_back(DimVar("dimGap", F::Float, "0.625", "DimGap"));
  t.push_back(DimVar("dimTih", F::Bool, "false", "DimTih"));
  t.push_back(DimVar("dimToh", F::Bool, "false", "DimToh"));
  t.push_back(DimVar("dimAtFit", F::Int, "3", "DimAtFit"));
  t.push_back(DimVar("dimTMove", F::Int, "0", "DimTMove"));
  t.push_back(DimVar("dimTix", F::Bool, "false", "DimTix"));
  t.push_back(DimVar("dimTofl", F::Bool, "false", "DimTofl"));
  t.push_back(DimVar("dimSoxd", F::Bool, "false", "DimSoxd"));
  t.push_back(DimVar("dimLUnit", F::Int, "2", "DimLUnit"));
  t.push_back(DimVar("dimDec", F::Int, "2", "DimDec"));
  t.push_back(WithAdjust(DimVar("dimDSep", F::Text, ".", "DimDSep"), FirstCharacter));
  t.push_back(DimVar("dimRnd", F::Float, "0", "DimRnd"));
  t.push_back(DimVar("dimPrefix", F::Text, "", "DimPrefix"));
  t.push_back(DimVar("dimSuffix", F::Text, "", "DimSuffix"));
  t.push_back(DimVar("dimLFac", F::Float, "1", "DimLFac"));
  t.push_back(DimVar("dimZin", F::Int, "0", "DimZin"));
  t.push_back(DimVar("dimAUnit", F::Int, "0", "DimAUnit"));
  t.push_back(DimVar("dimADec", F::Int, "0", "DimADec"));
  // The hatch defaults of new hatches.
  t.push_back(Var("hpName", F::Text, "SOLID", "HPName"));
  t.push_back(Var("hpScale", F::Float, "1", "HPScale"));
  t.push_back(Var("hpAng", F::Float, "0", "HPAng"));
  t.push_back(Var("hpColor", F::Int, "16777216", "HPColor"));
  t.push_back(Var("hpAssoc", F::Bool, "true", "HPAssoc"));
  t.push_back(Var("hpBackgroundColor", F::Int, "-1", "HPBackgroundColor"));
  t.push_back(Var("hpTransparency", F::Int, "255", "HPTransparency"));
  t.push_back(Var("hpDrawOrder", F::Int, "3", "HPDrawOrder"));
  t.push_back(Var("hpOriginX", F::Float, "0", "HPOriginX"));
  t.push_back(Var("hpOriginY", F::Float, "0", "HPOriginY"));
  t.push_back(Var("hpOriginMode", F::Int, "0", "HPOriginMode"));
  t.push_back(Var("hpDouble", F::Bool, "false", "HPDouble"));
  t.push_back(Var("hpSpace", F::Float, "1", "HPSpace"));
  t.push_back(Var("hpType", F::Int, "1", "HPType"));
  t.push_back(Var("hpBound", F::Int, "1", "HPBound"));
  t.push_back(Var("hpIslandDetection", F::Int, "0", "HPIslandDetection"));
  t.push_back(Var("hpSeparate", F::Bool, "false", "HPSeparate"));
  t.push_back(Var("hpMaxLines", F::Int, "1000000", "HPMaxLines"));
  t.push_back(Var("hpLayer", F::Text, "", "HPLayer"));
  t.push_back(ReadOnlyAttr(Var("hpAnnotative", F::Bool, "false", "HPAnnotative")));
  return t;
}

const std::vector<TSettingAttr>& SettingsTable() {
  static const std::vector<TSettingAttr> table = BuildSettingsTable();
  return table;
}

// The single attribute of that name with a home; nullptr otherwise.
const TSettingAttr* FindBoundAttr(std::string_view Name) {
  for (const TSettingAttr& a : SettingsTable())
    if (!a.IsGroup() && a.HasHome() && Name == a.Name) return &a;
  return nullptr;
}

}  // namespace

void WriteUcsIconAttrs(pugi::xml_node E, TCADCanvas& C) {
  WriteUcsIcon(E, C);
  WriteUcsIconStyle(E, C);
}

void ReadUcsIconAttrs(pugi::xml_node E, TCADCanvas& C) {
  ReadUcsIcon(E, C);
  ReadUcsIconStyle(E, C);
}

void WriteSettingsSection(pugi::xml_node Root, TCADCanvas& Canvas) {
  pugi::xml_node e = Root.append_child("Settings");
  for (const TSettingAttr& a : SettingsTable()) WriteAttr(e, a, Canvas);
}

void ReadSettingsSection(pugi::xml_node Settings, TCADCanvas& Canvas, const velmo::TVLMLContext& Ctx) {
  for (const TSettingAttr& a : SettingsTable()) ReadAttr(Settings, a, Canvas, Ctx);
}

void ReadDimensionOverrides(pugi::xml_node Settings, TCADCanvas& Canvas, const velmo::TVLMLContext& Ctx) {
  Canvas.BeginUpdate();
  for (const TSettingAttr& a : SettingsTable())
    if (a.DimensionVar && Present(Settings, a.Name)) ReadAttr(Settings, a, Canvas, Ctx);
  Canvas.EndUpdate();
}

namespace velmo {

std::vector<TSettingsAttrInfo> SettingsAttributes() {
  std::vector<TSettingsAttrInfo> rows;
  for (const TSettingAttr& a : SettingsTable()) {
    TSettingsAttrInfo r;
    r.Name = a.Name;
    r.Form = a.Form;
    r.Default = a.DefaultText();
    r.Group = a.IsGroup();
    r.Bound = !a.IsGroup() && a.HasHome();
    r.Written = !a.NeverWritten && a.HasHome();
    r.Clamped = a.Clamped;
    r.Min = a.Min;
    r.Max = a.Max;
    r.OneWhenNotZero = a.OneWhenNotZero;
    rows.push_back(r);
  }
  return rows;
}

std::vector<std::string> SettingsAttributeNames() {
  std::vector<std::string> names;
  for (const TSettingAttr& a : SettingsTable()) names.emplace_back(a.Name);
  return names;
}

std::vector<std::string> SettingsAttributesWaiting() {
  std::vector<std::string> names;
  TCADCanvas probe;
  for (const TSettingAttr& a : SettingsTable()) {
    if (a.IsGroup()) {
      if (a.GroupWaiting) names.emplace_back(a.GroupWaiting);
      continue;
    }
    if (!a.HasHome() || std::holds_alternative<std::monostate>(GetValue(a, probe))) names.emplace_back(a.Name);
  }
  return names;
}

TCanvasPropValue GetSettingsAttribute(TCADCanvas& Canvas, std::string_view Name) {
  const TSettingAttr* a = FindBoundAttr(Name);
  return a ? GetValue(*a, Canvas) : V{};
}

bool SetSettingsAttribute(TCADCanvas& Canvas, std::string_view Name, const TCanvasPropValue& Value) {
  const TSettingAttr* a = FindBoundAttr(Name);
  return a && SetValue(*a, Canvas, Value);
}

// --- Thumbnail ------------------------------------------------------------------------------

namespace {

void PutBE32(std::string& Out, std::uint32_t V) {
  for (int i = 3; i >= 0; --i) Out += static_cast<char>((V >> (8 * i)) & 0xFFu);
}

void PngChunk(std::string& Out, const char* Type, const std::string& Data) {
  PutBE32(Out, static_cast<std::uint32_t>(Data.size()));
  std::string body(Type, 4);
  body += Data;
  Out += body;
  PutBE32(Out, static_cast<std::uint32_t>(
                   crc32(0L, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()))));
}

}  // namespace

std::string EncodePNG(int Width, int Height, int Stride, const std::uint8_t* RGBA) {
  std::string raw;
  raw.reserve(static_cast<std::size_t>(Height) * (static_cast<std::size_t>(Width) * 4 + 1));
  for (int y = 0; y < Height; ++y) {
    raw += '\0';  // filter type None
    raw.append(reinterpret_cast<const char*>(RGBA + static_cast<std::size_t>(y) * static_cast<std::size_t>(Stride)),
               static_cast<std::size_t>(Width) * 4);
  }
  uLongf size = compressBound(static_cast<uLong>(raw.size()));
  std::string packed(size, '\0');
  if (compress2(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(raw.data()),
                static_cast<uLong>(raw.size()), 9) != Z_OK)
    throw std::runtime_error("PNG compression failed");
  packed.resize(size);

  std::string png("\x89PNG\r\n\x1a\n", 8);
  std::string ihdr;
  PutBE32(ihdr, static_cast<std::uint32_t>(Width));
  PutBE32(ihdr, static_cast<std::uint32_t>(Height));
  ihdr += static_cast<char>(8);  // bit depth
  ihdr += static_cast<char>(6);  // RGBA
  ihdr += '\0';                  // deflate
  ihdr += '\0';                  // adaptive filtering
  ihdr += '\0';                  // no interlace
  PngChunk(png, "IHDR", ihdr);
  PngChunk(png, "IDAT", packed);
  PngChunk(png, "IEND", std::string());
  return png;
}

std::string Base64Encode(std::string_view Bytes) {
  static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  out.reserve((Bytes.size() + 2) / 3 * 4);
  std::size_t i = 0;
  for (; i + 2 < Bytes.size(); i += 3) {
    const std::uint32_t v = (static_cast<std::uint8_t>(Bytes[i]) << 16) |
                            (static_cast<std::uint8_t>(Bytes[i + 1]) << 8) | static_cast<std::uint8_t>(Bytes[i + 2]);
    out += kAlphabet[(v >> 18) & 63];
    out += kAlphabet[(v >> 12) & 63];
    out += kAlphabet[(v >> 6) & 63];
    out += kAlphabet[v & 63];
  }
  if (i < Bytes.size()) {
    std::uint32_t v = static_cast<std::uint8_t>(Bytes[i]) << 16;
    if (i + 1 < Bytes.size()) v |= static_cast<std::uint8_t>(Bytes[i + 1]) << 8;
    out += kAlphabet[(v >> 18) & 63];
    out += kAlphabet[(v >> 12) & 63];
    out += i + 1 < Bytes.size() ? kAlphabet[(v >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

}  // namespace velmo

void WriteThumbnailSection(pugi::xml_node Root, TCADCanvas& Canvas) {
  const TRawImage image = Canvas.CaptureBitmap(256, 192);
  pugi::xml_node e = Root.append_child("Thumbnail");
  DomSetAttr(e, "format", "png");
  DomSetInt(e, "width", image.Width);
  DomSetInt(e, "height", image.Height);
  const std::string png = velmo::EncodePNG(image.Width, image.Height, image.Stride, image.Bytes.data());
  e.append_child(pugi::node_pcdata).set_value(velmo::Base64Encode(png).c_str());
}

void WriteTemplateHeader(pugi::xml_node Root, TCADCanvas& Canvas, std::string_view FileName) {
  std::string ext;
  const std::size_t dot = FileName.rfind('.');
  const std::size_t slash = FileName.rfind('/');
  if (dot != std::string_view::npos && (slash == std::string_view::npos || dot > slash)) ext = FileName.substr(dot);
  for (char& c : ext)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  if (Canvas.TemplateDescription.empty() && ext != ".vlt") return;
  pugi::xml_node e = Root.append_child("Template");
  DomSetInt(e, "version", 1);
  DomSetAttr(e, "description", Canvas.TemplateDescription);
}

void WriteUcsTableSection(pugi::xml_node Root, TCADCanvas& Canvas) {
  TUcsTable* table = Canvas.GetUcsTable();
  if (!table || table->Count() == 0) return;
  pugi::xml_node e = Root.append_child("UcsTable");
  for (int i = 0; i < table->Count(); ++i) {
    const TUcsTableEntry& u = *table->GetItem(i);
    pugi::xml_node c = e.append_child("Ucs");
    DomSetAttr(c, "name", u.Frame.Name);
    DomSetFloat(c, "ox", u.Frame.Origin.X);
    DomSetFloat(c, "oy", u.Frame.Origin.Y);
    DomSetFloat(c, "oz", u.Frame.Origin.Z);
    DomSetFloat(c, "xx", u.Frame.XAxis.X);
    DomSetFloat(c, "xy", u.Frame.XAxis.Y);
    DomSetFloat(c, "xz", u.Frame.XAxis.Z);
    DomSetFloat(c, "yx", u.Frame.YAxis.X);
    DomSetFloat(c, "yy", u.Frame.YAxis.Y);
    DomSetFloat(c, "yz", u.Frame.YAxis.Z);
    if (u.Elevation != 0.0) DomSetFloat(c, "elev", u.Elevation);
    if (u.Frame.Ortho != 0) DomSetInt(c, "ortho", u.Frame.Ortho);
    if (u.Flags != 0) DomSetInt(c, "flags", u.Flags);
    if (!u.Handle.empty()) DomSetAttr(c, "handle", u.Handle);
  }
}

void ReadUcsTableSection(pugi::xml_node Root, TCADCanvas& Canvas) {
  const pugi::xml_node e = DomFindChild(Root, "UcsTable");
  TUcsTable* table = Canvas.GetUcsTable();
  if (!e || !table) return;
  for (pugi::xml_node c = e.first_child(); c; c = c.next_sibling()) {
    if (c.type() != pugi::node_element || std::string_view(c.name()) != "Ucs") continue;
    const TPoint3D o{DomGetFloat(c, "ox", 0), DomGetFloat(c, "oy", 0), DomGetFloat(c, "oz", 0)};
    const TPoint3D x{DomGetFloat(c, "xx", 1), DomGetFloat(c, "xy", 0), DomGetFloat(c, "xz", 0)};
    const TPoint3D y{DomGetFloat(c, "yx", 0), DomGetFloat(c, "yy", 1), DomGetFloat(c, "yz", 0)};
    TUcsFrame f;
    if (!MakeUcsFrame(o, x, y, f)) continue;
    f.Ortho = DomGetInt(c, "ortho", 0);
    const std::string name = DomGetAttr(c, "name", "");
    if (!table->SaveFrame(name, f)) continue;
    const int index = table->IndexOf(name);
    if (index < 0) continue;
    TUcsTableEntry& entry = *table->GetItem(index);
    entry.Elevation = DomGetFloat(c, "elev", 0);
    entry.Flags = DomGetInt(c, "flags", 0);
    entry.Handle = DomGetAttr(c, "handle", "");
  }
}
