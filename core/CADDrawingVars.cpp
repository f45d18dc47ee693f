#include "core/CADDrawingVars.h"

#include "entities/CADDimStyle.h"

#include <algorithm>
#include <type_traits>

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

}  // namespace

TCADDrawingVars::TCADDrawingVars() {
  Linetypes.Add(new TLinetypeEntry("Continuous", "Solid line", std::vector<double>{}, true));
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

void TCADDrawingVars::SetLtScale(double Value) {
  if (!Differs(LtScale, Value)) return;
  LtScale = Value;
  Changed();
}

void TCADDrawingVars::SetCELTScale(double Value) {
  // std::clamp would keep a NaN; the value is stored as given then.
  if (Value < 0.0001) Value = 0.0001;
  if (Value > 1e9) Value = 1e9;
  if (!Differs(CELTScale, Value)) return;
  CELTScale = Value;
  Changed();
}

void TCADDrawingVars::SetPointSize(double Value) {
  if (!Differs(PointSize, Value)) return;
  PointSize = Value;
  Changed();
}

void TCADDrawingVars::SetPointStyle(TPointStyle Value) {
  if (PointStyle == Value) return;
  PointStyle = Value;
  Changed();
}

void TCADDrawingVars::SetCurrentDimStyleName(std::string_view Value) {
  if (CurrentDimStyleName == Value) return;
  CurrentDimStyleName = std::string(Value);
  Changed();
}

void TCADDrawingVars::SetCurrentLayer(TLayer* Value) {
  if (CurrentLayer == Value) return;
  CurrentLayer = Value;
  Changed();
}

void TCADDrawingVars::ResetToDefaults() {
  LtScale = 1.0;
  CELTScale = 1.0;
  PointSize = 0.15;
  PointStyle = psCrossCircle;
  CurrentDimStyleName = "ISO-25";
  LimMin = TPoint3D{-500.0, -500.0, 0.0};
  LimMax = TPoint3D{500.0, 500.0, 0.0};
  ResetCanvasSettingVars();
  ResetViewSettingVars();
  Changed();
}

void TCADDrawingVars::ResetViewSettingVars() {
  Elevation = 0.0;
  QTextMode = 0;
  RegenQueued = false;
}

void TCADDrawingVars::RebuildLayerIndex() {
  if (LayerIndexStamp == LayerChangeCount) return;
  LayerNameIndex.clear();
  for (TLayer* l : Layers)
    if (l != nullptr && !l->Name.empty()) LayerNameIndex.emplace(l->Name, l);  // the first one stays
  LayerIndexStamp = LayerChangeCount;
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

void TCADDrawingVars::EnsureLayerZero() {
  TLayer* zero = FindLayer("0");
  if (zero == nullptr) {
    zero = GetOrCreateLayer("0");
    GiveLayerZeroAttributes(*zero);
    zero->Frozen = false;
  }
  if (CurrentLayer == nullptr) CurrentLayer = zero;
}

void TCADDrawingVars::ResetLayers() {
  for (int i = Layers.Count() - 1; i >= 0; --i)
    if (Layers[i]->Name != "0") Layers.Delete(i);
  if (Layers.Count() == 0) Layers.Add(new TLayer("0"));
  TLayer* first = Layers[0];
  GiveLayerZeroAttributes(*first);
  CurrentLayer = first;
}

TCADDrawingVars& TCADDrawingVars::Root() {
  TCADDrawingVars* v = this;
  // A chain is one or two links long; the bound only guards against a cycle.
  for (int i = 0; i < 64 && v->Parent != nullptr && v->Parent != v; ++i) v = v->Parent;
  return *v;
}

TLinetypeList& TCADDrawingVars::GetLinetypes() { return Root().Linetypes; }

TLinetypeEntry* TCADDrawingVars::FindLinetype(std::string_view Name) { return Root().Linetypes.Find(Name); }

void TCADDrawingVars::ResetLinetypes() {
  if (Parent != nullptr) return;
  Linetypes.Clear();
  Linetypes.Add(new TLinetypeEntry("Continuous", "Solid line", std::vector<double>{}, true));
}

// ===========================================================================
// Canvas settings: values, current styles and library links
// ===========================================================================

namespace {

// The built-in linetype names of ltSolid .. ltHidden.
constexpr const char* kBuiltinLinetypeNames[] = {"Continuous", "DASHED",  "DOT",     "DASHDOT",
                                                 "DIVIDE",     "CENTER",  "PHANTOM", "HIDDEN"};

std::string_view TrimBlanks(std::string_view S) {
  while (!S.empty() && static_cast<unsigned char>(S.front()) <= ' ') S.remove_prefix(1);
  while (!S.empty() && static_cast<unsigned char>(S.back()) <= ' ') S.remove_suffix(1);
  return S;
}

bool SameIgnoringCase(std::string_view A, std::string_view B) {
  const velmo::NameLessIgnoreCase less;
  return !less(A, B) && !less(B, A);
}

}  // namespace

std::string_view velmo::BuiltinLinetypeName(TLineType Kind) {
  if (Kind < ltSolid || Kind > ltHidden) return {};
  return kBuiltinLinetypeNames[Kind - ltSolid];
}

namespace {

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

}  // namespace

void TCADDrawingVars::LoadDimVarsFromStyle(const TCADDimStyle* Style) {
  if (Style == nullptr) return;
  CopyDimVars(*this, *Style);
  Changed();
}

void TCADDrawingVars::SetTextHeight(double Value) {
  if (!Differs(TextHeight, Value)) return;
  TextHeight = Value;
  Changed();
}

void TCADDrawingVars::SetDimScale(double Value) {
  if (!Differs(DimScale, Value)) return;
  DimScale = Value;
  Changed();
}

void TCADDrawingVars::SetMSLTScale(std::int32_t Value) {
  Value = std::clamp(Value, 0, 1);
  if (MSLTScale == Value) return;
  MSLTScale = Value;
  Changed();
}

void TCADDrawingVars::SetCurrentColor(std::int32_t Value) {
  if (CurrentColor == Value) return;
  CurrentColor = Value;
  Changed();
}

void TCADDrawingVars::SetCurrentLinetype(TLineType Value) {
  if (CurrentLinetype == Value) return;
  CurrentLinetype = Value;
  if (Value == ltByLayer || Value < ltSolid || Value > ltHidden) {
    CurrentLinetypeName = "ByLayer";
  } else {
    CurrentLinetypeName = velmo::BuiltinLinetypeName(Value);
    if (const TLinetypeEntry* e = FindLinetype(CurrentLinetypeName)) CurrentLinetypeName = e->Name;
  }
  Changed();
}

void TCADDrawingVars::SetCurrentLineWidth(std::int32_t Value) {
  if (CurrentLineWidth == Value) return;
  CurrentLineWidth = Value;
  Changed();
}

std::string TCADDrawingVars::GetCurrentLinetypeName() const {
  return CurrentLinetypeName.empty() ? std::string("ByLayer") : CurrentLinetypeName;
}

void TCADDrawingVars::GetDraftingSettings(TDraftingSettings& S) const {
  S = DraftingSettings;
  ApplyDraftingUserSettings(S);
}

void TCADDrawingVars::SetDraftingSettings(const TDraftingSettings& S) {
  DraftingSettings = S;
  StoreDraftingUserSettings(S);
}

TLinetypeEntry* TCADDrawingVars::EnsureLinetypeLoaded(std::string_view Name) {
  Name = TrimBlanks(Name);
  if (Name.empty() || SameIgnoringCase(Name, "ByLayer") || SameIgnoringCase(Name, "ByBlock")) return nullptr;
  // The copy from the resource files' linetype registry joins here once the
  // registry exists; without it a missing name stays missing.
  return FindLinetype(Name);
}

void TCADDrawingVars::ResetCanvasSettingVars() {
  TextHeight = 2.5;
  DimScale = 1.0;
  MSLTScale = 1;
  CurrentColor = 0x1000000;
  CurrentLinetype = ltByLayer;
  CurrentLinetypeName = "ByLayer";
  CurrentLineWidth = -1;
  InsUnits = 4;
  LUnits = 2;
  LUprec = 4;
  AUnits = 0;
  AUprec = 0;
  AngBase = 0.0;
  AngDir = 0;
  Measurement = 1;
  UnitMode = 0;
  LimCheck = 0;
  OrthoMode = false;
  SnapMode = false;
  GridUnit = 10.0;
  GridMajor = 5;
  GridText = false;
  DefaultDraftingSettings(DraftingSettings);
  DimLayer.clear();
  CurrentMultilineStyleName = "Standard";
  CurrentTableStyleName = "Standard";
  CurrentMLeaderStyleName = "Standard";
  CurrentTextStyleName = "Standard";
  // The dimension variables are those of a fresh ISO-25 style.
  TCADDimStyle iso("ISO-25");
  iso.SetMetricDefaults();
  CopyDimVars(*this, iso);
}
