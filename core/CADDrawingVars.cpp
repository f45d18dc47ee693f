#include "core/CADDrawingVars.h"

#include <algorithm>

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
  LUnits = 2;
  LUprec = 4;
  AngBase = 0.0;
  AngDir = 0;
  AUnits = 0;
  AUprec = 0;
  UnitMode = 0;
  Measurement = 1;
  Elevation = 0.0;
  QTextMode = 0;
  RegenQueued = false;
  DefaultDraftingSettings(DraftingSettings);
  Changed();
}

void TCADDrawingVars::GetDraftingSettings(TDraftingSettings& S) const {
  S = DraftingSettings;
  ApplyDraftingUserSettings(S);
}

void TCADDrawingVars::SetDraftingSettings(const TDraftingSettings& S) {
  DraftingSettings = S;
  StoreDraftingUserSettings(S);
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
