#include "entities/CADDrawingVars.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <initializer_list>
#include <numbers>
#include <type_traits>

#include "core/NumberText.h"
#include "core/ProcessSettings.h"
#include "entities/CADDimStyle.h"
#include "entities/DrawObject.h"
#include "render/LinetypeParser.h"
#include "render/ResourceManager.h"


namespace {

// A changed double: exact comparison, a NaN on either side counts as a change.
bool Differs(double A, double B) { return !(A == B); }

void GiveLayerZeroAttributes(TLayer& L) {
  L.Color = 0xFFFFFF;
  L.LineType = ltSolid;
  L.Lineweight = -3;
  L.Visible = true;
  L.Locked = false;
  L.Printable = true;
  L.Description.clear();
}

// The built-in linetype names of ltSolid .. ltHidden.
constexpr const char* kBuiltinLinetypeNames[] = {"Continuous", "DASHED",  "DOT",     "DASHDOT",
                                                 "DIVIDE",     "CENTER",  "PHANTOM", "HIDDEN"};

std::string_view TrimBlanks(std::string_view S) { return velmo::TrimView(S); }

bool SameIgnoringCase(std::string_view A, std::string_view B) {
  if (A.size() != B.size()) return false;
  for (std::size_t i = 0; i < A.size(); ++i) {
    char a = A[i], b = B[i];
    if (a >= 'a' && a <= 'z') a = static_cast<char>(a - 'a' + 'A');
    if (b >= 'a' && b <= 'z') b = static_cast<char>(b - 'a' + 'A');
    if (a != b) return false;
  }
  return true;
}

std::string UpperAscii(std::string_view S) {
  std::string r(S);
  for (char& c : r)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return r;
}

void AddContinuous(TLinetypeList& List) {
  List.Add(new TLinetypeEntry("Continuous", "Solid line", std::vector<double>{}, true));
}

// Each dimension variable with the dimension style setting of the same
// meaning, as F(variable, setting).
template <class Fn>
void ForEachDimVar(Fn&& F) {
  using V = TCADDrawingVars;
  using S = TCADDimStyle;
  F(&V::DimClrD, &S::DimLineColor);
  F(&V::DimLwd, &S::DimLineWeight);
  F(&V::DimDle, &S::DimLineExtend);
  F(&V::DimDli, &S::BaselineSpacing);
  F(&V::DimSd1, &S::SuppressDimLine1);
  F(&V::DimSd2, &S::SuppressDimLine2);
  F(&V::DimClrE, &S::ExtLineColor);
  F(&V::DimLwe, &S::ExtLineWeight);
  F(&V::DimExe, &S::ExtLineExtend);
  F(&V::DimExo, &S::ExtLineOffset);
  F(&V::DimSe1, &S::SuppressExtLine1);
  F(&V::DimSe2, &S::SuppressExtLine2);
  F(&V::DimBlk, &S::ArrowHead1);
  F(&V::DimBlk2, &S::ArrowHead2);
  F(&V::DimLdrBlk, &S::LeaderArrowHead);
  F(&V::DimAsz, &S::ArrowSize);
  F(&V::DimTsz, &S::TickSize);
  F(&V::DimCen, &S::CenterMarkSize);
  F(&V::DimArcSym, &S::ArcSymbolFormat);
  F(&V::DimTxSty, &S::TextStyleName);
  F(&V::DimClrT, &S::TextColor);
  F(&V::DimTxt, &S::TextHeight);
  F(&V::DimTad, &S::TextVertical);
  F(&V::DimJust, &S::TextHorizontal);
  F(&V::DimGap, &S::TextGap);
  F(&V::DimTih, &S::TextInsideAlign);
  F(&V::DimToh, &S::TextOutsideAlign);
  F(&V::DimAtFit, &S::FitOption);
  F(&V::DimTMove, &S::TextMovement);
  F(&V::DimTix, &S::ForceTextInside);
  F(&V::DimTofl, &S::ForceDimLineInside);
  F(&V::DimSoxd, &S::SuppressArrowsOutside);
  F(&V::DimScale, &S::OverallScale);
  F(&V::DimLUnit, &S::UnitFormat);
  F(&V::DimDec, &S::Precision);
  F(&V::DimDSep, &S::DecimalSeparator);
  F(&V::DimRnd, &S::RoundOff);
  F(&V::DimPrefix, &S::Prefix);
  F(&V::DimSuffix, &S::Suffix);
  F(&V::DimLFac, &S::LinearScale);
  F(&V::DimZin, &S::ZeroSuppression);
  F(&V::DimAUnit, &S::AngularFormat);
  F(&V::DimADec, &S::AngularPrecision);
}

void CopyDimVars(TCADDrawingVars& Vars, const TCADDimStyle& Style) {
  ForEachDimVar([&](auto Var, auto Setting) {
    using T = std::remove_reference_t<decltype(Vars.*Var)>;
    Vars.*Var = static_cast<T>(Style.*Setting);
  });
}

// A copy of a linetype entry, never built-in.
TLinetypeEntry* CopyOfEntry(const TLinetypeEntry& E) {
  return new TLinetypeEntry(E.Name, E.Description, E.Elements, false);
}

}  // namespace

std::string_view velmo::BuiltinLinetypeName(TLineType Kind) {
  if (Kind < ltSolid || Kind > ltHidden) return {};
  return kBuiltinLinetypeNames[Kind - ltSolid];
}

// ===========================================================================
// Construction, assignment, notification
// ===========================================================================

TCADDrawingVars::TCADDrawingVars() : PageSetup(std::make_unique<TPageSetup>()) {
  AddContinuous(Linetypes);
  Measurement = 1;
  ResetToDefaults();
}

TCADDrawingVars::~TCADDrawingVars() {
  OnChange = nullptr;
  CurrentLayer = nullptr;
  LayerNameIndex.clear();
}

void TCADDrawingVars::Changed() {
  if (OnChange) OnChange(this);
}

void TCADDrawingVars::Assign(const TCADDrawingVars& Source) {
  if (&Source != this) {
    for (const velmo::TDrawingVarDesc& d : velmo::DrawingVarTable())
      if (d.Assigned && d.Copy != nullptr) d.Copy(*this, Source);
    InsBase = Source.InsBase;
    LimMin = Source.LimMin;
    LimMax = Source.LimMax;
    DraftingSettings = Source.DraftingSettings;
  }
  Changed();
}

// ===========================================================================
// Notifying setters
// ===========================================================================

namespace {

template <class T>
bool StoreIfDifferent(T& Field, const T& Value) {
  if constexpr (std::is_floating_point_v<T>) {
    if (!Differs(Field, Value)) return false;
  } else {
    if (Field == Value) return false;
  }
  Field = Value;
  return true;
}

}  // namespace

#define VELMO_NOTIFYING_SETTER(Name, Type)                  \
  void TCADDrawingVars::Set##Name(Type Value) {             \
    if (StoreIfDifferent(Name, Value)) Changed();           \
  }
#define VELMO_NOTIFYING_TEXT_SETTER(Name)                   \
  void TCADDrawingVars::Set##Name(std::string_view Value) { \
    if (Name == Value) return;                              \
    Name = std::string(Value);                              \
    Changed();                                              \
  }

VELMO_NOTIFYING_SETTER(CurrentLayer, TLayer*)
VELMO_NOTIFYING_SETTER(LtScale, double)
VELMO_NOTIFYING_SETTER(PointSize, double)
VELMO_NOTIFYING_SETTER(PointStyle, TPointStyle)
VELMO_NOTIFYING_SETTER(TextHeight, double)
VELMO_NOTIFYING_SETTER(DimScale, double)
VELMO_NOTIFYING_TEXT_SETTER(CurrentDimStyleName)
VELMO_NOTIFYING_SETTER(DimClrD, std::int32_t)
VELMO_NOTIFYING_SETTER(DimLwd, std::int32_t)
VELMO_NOTIFYING_SETTER(DimDle, double)
VELMO_NOTIFYING_SETTER(DimDli, double)
VELMO_NOTIFYING_SETTER(DimClrE, std::int32_t)
VELMO_NOTIFYING_SETTER(DimLwe, std::int32_t)
VELMO_NOTIFYING_SETTER(DimExe, double)
VELMO_NOTIFYING_SETTER(DimExo, double)
VELMO_NOTIFYING_SETTER(DimBlk, std::int32_t)
VELMO_NOTIFYING_SETTER(DimBlk2, std::int32_t)
VELMO_NOTIFYING_SETTER(DimLdrBlk, std::int32_t)
VELMO_NOTIFYING_SETTER(DimAsz, double)
VELMO_NOTIFYING_SETTER(DimTsz, double)
VELMO_NOTIFYING_SETTER(DimCen, double)
VELMO_NOTIFYING_SETTER(DimArcSym, std::int32_t)
VELMO_NOTIFYING_TEXT_SETTER(DimTxSty)
VELMO_NOTIFYING_SETTER(DimClrT, std::int32_t)
VELMO_NOTIFYING_SETTER(DimTxt, double)
VELMO_NOTIFYING_SETTER(DimTad, std::int32_t)
VELMO_NOTIFYING_SETTER(DimJust, std::int32_t)
VELMO_NOTIFYING_SETTER(DimGap, double)
VELMO_NOTIFYING_SETTER(DimAtFit, std::int32_t)
VELMO_NOTIFYING_SETTER(DimTMove, std::int32_t)
VELMO_NOTIFYING_SETTER(DimLUnit, std::int32_t)
VELMO_NOTIFYING_SETTER(DimDec, std::int32_t)
VELMO_NOTIFYING_SETTER(DimDSep, char)
VELMO_NOTIFYING_SETTER(DimRnd, double)
VELMO_NOTIFYING_TEXT_SETTER(DimPrefix)
VELMO_NOTIFYING_TEXT_SETTER(DimSuffix)
VELMO_NOTIFYING_SETTER(DimLFac, double)
VELMO_NOTIFYING_SETTER(DimZin, std::int32_t)
VELMO_NOTIFYING_SETTER(DimAUnit, std::int32_t)
VELMO_NOTIFYING_SETTER(DimADec, std::int32_t)
VELMO_NOTIFYING_SETTER(CurrentColor, std::int32_t)
VELMO_NOTIFYING_SETTER(CurrentLineWidth, std::int32_t)

#undef VELMO_NOTIFYING_SETTER
#undef VELMO_NOTIFYING_TEXT_SETTER

void TCADDrawingVars::SetCELTScale(double Value) {
  // std::clamp would keep a NaN; the value is stored as given then.
  if (Value < 0.0001) Value = 0.0001;
  if (Value > 1e9) Value = 1e9;
  if (StoreIfDifferent(CELTScale, Value)) Changed();
}

void TCADDrawingVars::SetMSLTScale(std::int32_t Value) {
  if (StoreIfDifferent(MSLTScale, std::clamp(Value, 0, 1))) Changed();
}

// ===========================================================================
// Current linetype
// ===========================================================================

void TCADDrawingVars::SetCurrentLinetype(TLineType Value) {
  if (CurrentLinetype == Value) return;
  CurrentLinetype = Value;
  if (Value < ltSolid || Value > ltHidden) {
    CurrentLinetypeName = "ByLayer";
  } else {
    CurrentLinetypeName = velmo::BuiltinLinetypeName(Value);
    if (const TLinetypeEntry* e = FindLinetype(CurrentLinetypeName)) CurrentLinetypeName = e->Name;
  }
  Changed();
}

std::string TCADDrawingVars::GetCurrentLinetypeName() const {
  return CurrentLinetypeName.empty() ? std::string("ByLayer") : CurrentLinetypeName;
}

bool TCADDrawingVars::LinetypeNameToKind(std::string_view Name, TLineType& Kind) {
  std::string key = UpperAscii(TrimBlanks(Name));
  if (key == "DOTTED") key = "DOT";
  else if (key == "DASHDOTDOT") key = "DIVIDE";
  else if (key == "SOLID") key = "CONTINUOUS";
  for (int k = ltSolid; k <= ltHidden; ++k) {
    if (UpperAscii(kBuiltinLinetypeNames[k - ltSolid]) == key) {
      Kind = static_cast<TLineType>(k);
      return true;
    }
  }
  Kind = ltByLayer;
  return false;
}

void TCADDrawingVars::SetCurrentLinetypeName(std::string_view Name) {
  Name = TrimBlanks(Name);
  std::string name;
  TLineType kind = ltByLayer;
  if (Name.empty() || SameIgnoringCase(Name, "ByLayer")) {
    name = "ByLayer";
  } else if (SameIgnoringCase(Name, "ByBlock")) {
    name = "ByBlock";
  } else {
    if (const TLinetypeEntry* e = FindLinetype(Name)) {
      name = e->Name;
    } else if (LinetypeNameToKind(Name, kind)) {
      name = velmo::BuiltinLinetypeName(kind);
    } else {
      name = std::string(Name);
    }
    if (!LinetypeNameToKind(name, kind)) kind = ltSolid;
  }
  if (name == CurrentLinetypeName && kind == CurrentLinetype) return;
  CurrentLinetypeName = std::move(name);
  CurrentLinetype = kind;
  Changed();
}

bool TCADDrawingVars::SetCurrentLinetypeIfKnown(std::string_view Name) {
  const std::string_view trimmed = TrimBlanks(Name);
  if (trimmed.empty() || SameIgnoringCase(trimmed, "ByLayer") || SameIgnoringCase(trimmed, "ByBlock")) {
    SetCurrentLinetypeName(Name);
    return true;
  }
  if (const TLinetypeEntry* e = FindLinetype(trimmed)) {
    const std::string entryName = e->Name;  // the setter may look the list up again
    SetCurrentLinetypeName(entryName);
    return true;
  }
  return false;
}

void TCADDrawingVars::ApplyCurrentToEntity(TDrawObject* E) {
  if (E == nullptr) return;
  if (Thickness != 0.0 && E->SupportsThickness()) E->EditExtra().Thickness = Thickness;
  const std::string name = GetCurrentLinetypeName();
  if (SameIgnoringCase(name, "ByLayer")) {
    E->LineType = ltByLayer;
    E->SetExtra(&TDrawObject::TExtra::CustomLinetype, std::string());
  } else if (SameIgnoringCase(name, "ByBlock")) {
    E->LineType = ltByLayer;
    E->EditExtra().CustomLinetype = "BYBLOCK";
  } else {
    TLineType kind = ltByLayer;
    if (!LinetypeNameToKind(name, kind)) kind = ltSolid;
    E->LineType = kind;
    const TLinetypeEntry* e = FindLinetype(name);
    E->EditExtra().CustomLinetype = e != nullptr ? e->Name : name;
  }
}

// ===========================================================================
// Dimension variables and defaults
// ===========================================================================

void TCADDrawingVars::LoadDimVarsFromStyle(const TCADDimStyle* Style) {
  if (Style == nullptr) return;
  CopyDimVars(*this, *Style);
  Changed();
}

void TCADDrawingVars::ResetValuesFromTable() {
  for (const velmo::TDrawingVarDesc& d : velmo::DrawingVarTable())
    if (d.Reset && d.Store != nullptr) d.Store(*this, d.Default);
  FillMode = velmo::ProcessSettings().FILLMODE;
  InsBase = TPoint3D{0.0, 0.0, 0.0};
  LimMin = TPoint3D{-500.0, -500.0, 0.0};
  LimMax = TPoint3D{500.0, 500.0, 0.0};
  DefaultDraftingSettings(DraftingSettings);
}

void TCADDrawingVars::ResetToDefaults() {
  ResetValuesFromTable();
  // The dimension variables are those of a fresh ISO-25 style.
  TCADDimStyle iso("ISO-25");
  iso.SetMetricDefaults();
  LoadDimVarsFromStyle(&iso);
}

namespace {

// Resets the named variables from the table, silently.
void ResetNamed(TCADDrawingVars& Vars, std::initializer_list<std::string_view> Names) {
  for (std::string_view n : Names)
    if (const velmo::TDrawingVarDesc* d = velmo::FindDrawingVar(n); d != nullptr && d->Store != nullptr)
      d->Store(Vars, d->Default);
}

}  // namespace

void TCADDrawingVars::ResetCanvasSettingVars() {
  ResetNamed(*this, {"TextHeight", "DimScale", "MSLTScale", "CurrentColor", "CurrentLinetype",
                     "CurrentLinetypeName", "CurrentLineWidth", "InsUnits", "LUnits", "LUprec", "AUnits", "AUprec",
                     "AngBase", "AngDir", "Measurement", "UnitMode", "LimCheck", "OrthoMode", "SnapMode", "GridUnit",
                     "GridMajor", "GridText", "DimLayer", "CurrentMultilineStyleName", "CurrentTableStyleName",
                     "CurrentMLeaderStyleName", "CurrentTextStyleName"});
  DefaultDraftingSettings(DraftingSettings);
  TCADDimStyle iso("ISO-25");
  iso.SetMetricDefaults();
  CopyDimVars(*this, iso);
}

void TCADDrawingVars::ResetViewSettingVars() { ResetNamed(*this, {"Elevation", "QTextMode", "RegenQueued"}); }

// ===========================================================================
// Layers
// ===========================================================================

void TCADDrawingVars::RebuildLayerIndex() {
  const std::int32_t layerChanges = velmo::ProcessSettings().Generations.LayerChangeCount;
  if (LayerIndexStamp == layerChanges) return;
  LayerNameIndex.clear();
  for (TLayer* l : Layers)
    if (l != nullptr && !l->Name.empty()) LayerNameIndex.emplace(l->Name, l);  // the first one stays
  LayerIndexStamp = layerChanges;
}

TLayer* TCADDrawingVars::FindLayer(std::string_view Name) {
  if (Name.empty()) return nullptr;
  RebuildLayerIndex();
  const auto it = LayerNameIndex.find(Name);
  return it == LayerNameIndex.end() ? nullptr : it->second;
}

TLayer* TCADDrawingVars::GetOrCreateLayer(std::string_view Name) {
  if (TLayer* l = FindLayer(Name)) return l;
  auto* l = new TLayer(Name);
  Layers.Add(l);
  return l;
}

namespace {

// Moves every member of From to To (the list is copied first: moving
// changes it).
void MoveMembers(TLayer& From, TLayer* To) {
  const std::vector<TDrawObject*> members = From.Members.Items();
  for (TDrawObject* e : members)
    if (e != nullptr) e->SetLayer(To);
}

}  // namespace

void TCADDrawingVars::DeleteLayer(std::string_view Name) {
  if (Name == "0") return;
  TLayer* zero = FindLayer("0");
  int index = -1;
  for (int i = Layers.Count() - 1; i >= 0; --i) {
    if (SameIgnoringCase(Layers[i]->Name, Name)) {
      index = i;
      break;
    }
  }
  if (index < 0) return;
  TLayer* layer = Layers[index];
  if (layer->Members.Count() > 0) {
    // Without a layer "0" to take them, the members would keep a freed
    // layer: the layer stays.
    if (zero == nullptr || zero == layer) return;
    MoveMembers(*layer, zero);
  }
  if (CurrentLayer == layer) CurrentLayer = zero;
  Layers.Delete(index);
}

void TCADDrawingVars::EnsureLayerZero() {
  TLayer* zero = FindLayer("0");
  if (zero == nullptr) {
    zero = GetOrCreateLayer("0");
    GiveLayerZeroAttributes(*zero);
    zero->Frozen = false;
  }
  if (CurrentLayer == nullptr) CurrentLayer = zero;
}

void TCADDrawingVars::ClearTables() {
  // Every layer not named exactly "0" leaves the list; what is left keeps
  // its order.
  std::vector<TLayer*> kept, removed;
  for (TLayer* l : Layers.Items()) (l != nullptr && l->Name == "0" ? kept : removed).push_back(l);
  Layers.Items() = std::move(kept);
  if (Layers.Count() == 0) Layers.Add(new TLayer("0"));
  TLayer* first = Layers[0];
  for (auto it = removed.rbegin(); it != removed.rend(); ++it) {
    TLayer* l = *it;
    if (l == nullptr) continue;
    if (l->Members.Count() > 0) MoveMembers(*l, first);
    if (CurrentLayer == l) CurrentLayer = nullptr;
    delete l;
  }
  GiveLayerZeroAttributes(*first);
  CurrentLayer = first;
  NamedViews.Clear();
  VPortConfigs.Clear();
  Groups.Clear();
  LayerStates.Clear();
  LayerFilters.Clear();
  PageSetup = std::make_unique<TPageSetup>();
  ModelPageSetups.Clear();
}

// ===========================================================================
// Tables along the Parent chain
// ===========================================================================

TCADDrawingVars& TCADDrawingVars::Root() {
  TCADDrawingVars* v = this;
  // A chain is one or two links long; the bound only guards against a cycle.
  for (int i = 0; i < 64 && v->Parent != nullptr && v->Parent != v; ++i) v = v->Parent;
  return *v;
}

TCADNamedViewList& TCADDrawingVars::GetNamedViews() { return Root().NamedViews; }

TCADVPortConfigList& TCADDrawingVars::GetVPortConfigs() { return Root().VPortConfigs; }

TLinetypeList& TCADDrawingVars::GetLinetypes() { return Root().Linetypes; }

TLinetypeEntry* TCADDrawingVars::FindLinetype(std::string_view Name) { return Root().Linetypes.Find(Name); }

TLinetypeEntry* TCADDrawingVars::AddLinetypeIfMissing(std::string_view Name, std::string_view Description,
                                                      const std::vector<TPatternElement>& Elements, bool Builtin) {
  TLinetypeList& list = GetLinetypes();
  if (TLinetypeEntry* e = list.Find(Name)) return e;
  auto* e = new TLinetypeEntry(Name, Description, Elements, Builtin);
  list.Add(e);
  return e;
}

TLinetypeEntry* TCADDrawingVars::EnsureLinetypeLoaded(std::string_view Name) {
  TCADDrawingVars& root = Root();
  if (&root != this) return root.EnsureLinetypeLoaded(Name);
  Name = TrimBlanks(Name);
  if (Name.empty() || SameIgnoringCase(Name, "ByLayer") || SameIgnoringCase(Name, "ByBlock")) return nullptr;
  if (TLinetypeEntry* e = Linetypes.Find(Name)) return e;
  if (ResourceManager == nullptr || !ResourceManager->LinetypeRegistry) return nullptr;
  const TLinetypeRegistry& registry = *ResourceManager->LinetypeRegistry;
  const TLinetypeEntry* found = registry.FindInMeasurementFile(Name, Measurement);
  if (found == nullptr) found = registry.Find(Name, -1);
  if (found == nullptr) return nullptr;
  TLinetypeEntry* copy = CopyOfEntry(*found);
  Linetypes.Add(copy);
  return copy;
}

std::int32_t TCADDrawingVars::LoadLinetypesFromFile(const std::string& FileName, const velmo::TLinetypeConfirm& Confirm,
                                                    void* Ctx) {
  const std::unique_ptr<TLinetypeList> file = LoadLinetypeFile(FileName);
  TLinetypeList& list = GetLinetypes();
  std::int32_t count = 0;
  bool replaceAll = false, keepAll = false;
  for (const TLinetypeEntry* src : *file) {
    if (src == nullptr) continue;
    TLinetypeEntry* own = list.Find(src->Name);
    if (own == nullptr) {
      list.Add(CopyOfEntry(*src));
      ++count;
      continue;
    }
    if (own->Builtin || keepAll) continue;
    bool replace = replaceAll;
    if (!replace) {
      const std::int32_t answer = Confirm ? Confirm(Ctx, own->Name) : 0;
      if (answer == 1) {
        replace = true;
      } else if (answer == 3) {
        replace = replaceAll = true;
      } else if (answer == 2) {
        keepAll = true;
      }
    }
    if (!replace) continue;
    own->Description = src->Description;
    own->SetElements(src->Elements);
    ++count;
  }
  return count;
}

std::string TCADDrawingVars::GetLinetypeFileName() {
  TCADDrawingVars& root = Root();
  if (&root != this) return root.GetLinetypeFileName();
  if (ResourceManager == nullptr || !ResourceManager->LinetypeRegistry) return {};
  return ResourceManager->LinetypeRegistry->GetFileName(Measurement);
}

void TCADDrawingVars::ResetLinetypes() {
  if (Parent != nullptr) return;
  Linetypes.Clear();
  AddContinuous(Linetypes);
}

std::int32_t TCADDrawingVars::LoadDefaultLinetypes(const velmo::TLinetypeConfirm& Confirm, void* Ctx) {
  const std::string name = GetLinetypeFileName();
  std::error_code ec;
  if (name.empty() || !std::filesystem::exists(name, ec)) return 0;
  return LoadLinetypesFromFile(name, Confirm, Ctx);
}

// ===========================================================================
// Drafting settings and the free routines
// ===========================================================================

void TCADDrawingVars::GetDraftingSettings(TDraftingSettings& S) const {
  S = DraftingSettings;
  ApplyDraftingUserSettings(S);
}

void TCADDrawingVars::SetDraftingSettings(const TDraftingSettings& S) {
  DraftingSettings = S;
  StoreDraftingUserSettings(S);
}

TPoint3D GetInsBase(const TCADDrawingVars* Vars) { return Vars != nullptr ? Vars->InsBase : TPoint3D{0.0, 0.0, 0.0}; }

double GetThickness(const TCADDrawingVars* Vars) { return Vars != nullptr ? Vars->Thickness : 0.0; }

double GetSnapBase(const TCADDrawingVars* Vars, std::int32_t Axis) {
  if (Vars == nullptr) return 0.0;
  TDraftingSettings s;
  Vars->GetDraftingSettings(s);
  return Axis == 0 ? s.snapBaseX : s.snapBaseY;
}

double GetSnapAngleDegrees(const TCADDrawingVars* Vars) {
  if (Vars == nullptr) return 0.0;
  TDraftingSettings s;
  Vars->GetDraftingSettings(s);
  return s.snapAng * 180.0 / std::numbers::pi;
}

void SetSnapBaseAndAngle(TCADDrawingVars* Vars, double X, double Y, double AngleDegrees) {
  if (Vars == nullptr) return;
  TDraftingSettings s;
  Vars->GetDraftingSettings(s);
  s.snapBaseX = X;
  s.snapBaseY = Y;
  s.snapAng = AngleDegrees * std::numbers::pi / 180.0;
  Vars->SetDraftingSettings(s);
}

bool IsUcsViewOn() { return velmo::ProcessSettings().UCSVIEW != 0; }

std::int32_t CircleSegmentsForViewRes(std::int32_t ViewRes) {
  const double n = std::max<double>(ViewRes, 1.0);
  const std::int64_t segments = velmo::RoundHalfEven(std::sqrt(n / 1000.0) * 48.0);
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(segments, 8, 360));
}

std::int32_t ArcSegmentsForViewRes(std::int32_t ViewRes) { return CircleSegmentsForViewRes(ViewRes); }
