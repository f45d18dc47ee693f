// TCADCanvas: the drawing variables passed through as canvas properties, the
// style libraries with the host-canvas rule, and the current layer and
// styles.
#include "canvas/CADCanvas.h"
#include "entities/CADDimStyle.h"
#include "entities/CADDrawingVars.h"
#include "entities/Layer.h"

// ===========================================================================
// Drawing variables passed through
// ===========================================================================

double TCADCanvas::GetLtScale() const { return DrawingVars->LtScale; }
void TCADCanvas::SetLtScale(double Value) { DrawingVars->SetLtScale(Value); }
double TCADCanvas::GetCELTScale() const { return DrawingVars->CELTScale; }
void TCADCanvas::SetCELTScale(double Value) { DrawingVars->SetCELTScale(Value); }
TPointStyle TCADCanvas::GetPointStyle() const { return DrawingVars->PointStyle; }
void TCADCanvas::SetPointStyle(TPointStyle Value) { DrawingVars->SetPointStyle(Value); }
double TCADCanvas::GetPointSize() const { return DrawingVars->PointSize; }
void TCADCanvas::SetPointSize(double Value) { DrawingVars->SetPointSize(Value); }
double TCADCanvas::GetTextHeight() const { return DrawingVars->TextHeight; }
void TCADCanvas::SetTextHeight(double Value) { DrawingVars->SetTextHeight(Value); }
double TCADCanvas::GetDimScale() const { return DrawingVars->DimScale; }
void TCADCanvas::SetDimScale(double Value) { DrawingVars->SetDimScale(Value); }
std::int32_t TCADCanvas::GetMSLTScale() const { return DrawingVars->MSLTScale; }
void TCADCanvas::SetMSLTScale(std::int32_t Value) { DrawingVars->SetMSLTScale(Value); }
TColor TCADCanvas::GetCurrentColor() const { return DrawingVars->CurrentColor; }
void TCADCanvas::SetCurrentColor(TColor Value) { DrawingVars->SetCurrentColor(Value); }
TLineType TCADCanvas::GetCurrentLinetype() const { return DrawingVars->CurrentLinetype; }
void TCADCanvas::SetCurrentLinetype(TLineType Value) { DrawingVars->SetCurrentLinetype(Value); }
std::int32_t TCADCanvas::GetCurrentLineWidth() const { return DrawingVars->CurrentLineWidth; }
void TCADCanvas::SetCurrentLineWidth(std::int32_t Value) { DrawingVars->SetCurrentLineWidth(Value); }

std::int32_t TCADCanvas::GetInsUnits() const { return DrawingVars->InsUnits; }
void TCADCanvas::SetInsUnits(std::int32_t Value) { DrawingVars->InsUnits = Value; }

std::int32_t TCADCanvas::GetLUnits() const { return DrawingVars->LUnits; }
void TCADCanvas::SetLUnits(std::int32_t Value) {
  if (Value >= 1 && Value <= 5) DrawingVars->LUnits = Value;
}

std::int32_t TCADCanvas::GetLUprec() const { return DrawingVars->LUprec; }
void TCADCanvas::SetLUprec(std::int32_t Value) {
  if (Value >= 0 && Value <= 8) DrawingVars->LUprec = Value;
}

std::int32_t TCADCanvas::GetAUnits() const { return DrawingVars->AUnits; }
void TCADCanvas::SetAUnits(std::int32_t Value) {
  if (Value >= 0 && Value <= 4) DrawingVars->AUnits = Value;
}

std::int32_t TCADCanvas::GetAUprec() const { return DrawingVars->AUprec; }
void TCADCanvas::SetAUprec(std::int32_t Value) {
  if (Value >= 0 && Value <= 8) DrawingVars->AUprec = Value;
}

double TCADCanvas::GetAngBase() const { return DrawingVars->AngBase; }
void TCADCanvas::SetAngBase(double Value) { DrawingVars->AngBase = Value; }
std::int32_t TCADCanvas::GetAngDir() const { return DrawingVars->AngDir; }
void TCADCanvas::SetAngDir(std::int32_t Value) { DrawingVars->AngDir = Value; }
std::int32_t TCADCanvas::GetMeasurement() const { return DrawingVars->Measurement; }
void TCADCanvas::SetMeasurement(std::int32_t Value) { DrawingVars->Measurement = Value; }
std::int32_t TCADCanvas::GetUnitMode() const { return DrawingVars->UnitMode; }
void TCADCanvas::SetUnitMode(std::int32_t Value) { DrawingVars->UnitMode = Value; }
std::int32_t TCADCanvas::GetLimCheck() const { return DrawingVars->LimCheck; }
void TCADCanvas::SetLimCheck(std::int32_t Value) { DrawingVars->LimCheck = Value; }

TLinetypeList& TCADCanvas::GetLinetypeList() { return DrawingVars->GetLinetypes(); }

// ===========================================================================
// Style libraries and the host-canvas rule
// ===========================================================================

void TCADCanvas::LinkOwnedObjects() {
  DrawingVars->MultilineStyleLibrary = OwnedObjects.MultilineStyleLibrary.get();
  DrawingVars->TableStyleLibrary = OwnedObjects.TableStyleLibrary.get();
  DrawingVars->MLeaderStyleLibrary = OwnedObjects.MLeaderStyleLibrary.get();
  DrawingVars->ScaleListRef = OwnedObjects.ScaleList.get();
}

// The host is consulted one level only: its own library, not its host's.
TCADTextStyleLibrary* TCADCanvas::GetTextStyleLibrary() const {
  const TCADCanvas* source = HostCanvas != nullptr ? HostCanvas : this;
  return source->OwnedObjects.TextStyleLibrary.get();
}

TCADDimStyleLibrary* TCADCanvas::GetDimStyleLibrary() const {
  const TCADCanvas* source = HostCanvas != nullptr ? HostCanvas : this;
  return source->OwnedObjects.DimStyleLibrary.get();
}

TLegendStyleLibrary* TCADCanvas::GetLegendStyleLibrary() const {
  const TCADCanvas* source = HostCanvas != nullptr ? HostCanvas : this;
  return source->OwnedObjects.LegendStyleLibrary.get();
}

TMLeaderStyleLibrary* TCADCanvas::GetMLeaderStyleLibrary() const {
  const TCADCanvas* source = HostCanvas != nullptr ? HostCanvas : this;
  return source->OwnedObjects.MLeaderStyleLibrary.get();
}

void TCADCanvas::CurrentMLeaderStyleName(std::string& Name) const {
  const TCADCanvas* source = HostCanvas != nullptr ? HostCanvas : this;
  Name = source->DrawingVars->CurrentMLeaderStyleName;
}

void TCADCanvas::GetCurrentMultilineStyleName(std::string& Name) const {
  Name = DrawingVars->CurrentMultilineStyleName;
}

void TCADCanvas::SetCurrentMultilineStyleName(std::string_view Name) {
  DrawingVars->CurrentMultilineStyleName = std::string(Name);
}

void TCADCanvas::SyncCurrentDimStyle() {
  TCADDimStyleLibrary* library = GetDimStyleLibrary();
  if (library == nullptr) return;
  if (const TCADDimStyle* style = library->FindByName(DrawingVars->CurrentDimStyleName))
    DrawingVars->LoadDimVarsFromStyle(style);
}

void TCADCanvas::EnsureCurrentDimStyle(bool ForceIso) {
  if (!OwnedObjects.DimStyleLibrary) return;
  TCADDimStyleLibrary& library = *OwnedObjects.DimStyleLibrary;
  const std::string& current = DrawingVars->CurrentDimStyleName;
  if (library.FindByName(current) == nullptr) {
    const velmo::NameLessIgnoreCase less;
    const bool isIso = !less(current, "ISO-25") && !less("ISO-25", current);
    if ((ForceIso && isIso) || library.Count() == 0) {
      auto iso = std::make_unique<TCADDimStyle>("ISO-25");
      iso->SetMetricDefaults();
      library.Add(std::move(iso));
      DrawingVars->SetCurrentDimStyleName("ISO-25");
    } else if (const TCADDimStyle* standard = library.FindByName("Standard")) {
      DrawingVars->SetCurrentDimStyleName(standard->Name);
    } else {
      DrawingVars->SetCurrentDimStyleName(library.GetItem(0)->Name);
    }
  }
  SyncCurrentDimStyle();
}

// ===========================================================================
// Layers and the current layer
// ===========================================================================

TFPGObjectList<TLayer>& TCADCanvas::GetLayers() { return DrawingVars->Layers; }

TLayer* TCADCanvas::GetCurrentLayer() const { return DrawingVars->CurrentLayer; }

void TCADCanvas::SetCurrentLayer(TLayer* Layer) {
  if (Layer == nullptr || DrawingVars->Layers.IndexOf(Layer) < 0) return;
  DrawingVars->SetCurrentLayer(Layer);
}

void TCADCanvas::SetCurrentLayerByName(std::string_view Name) {
  TLayer* layer = FindLayer(Name);
  if (layer == nullptr) layer = FindLayer("0");
  DrawingVars->SetCurrentLayer(layer);
}

void TCADCanvas::EnsureLayer(std::string_view Name, TColor Color) {
  // A layer needs a name: an empty one would make a new nameless layer on
  // every call, since no lookup ever finds it.
  if (Name.empty() || FindLayer(Name) != nullptr) return;
  TLayer* layer = GetOrCreateLayer(Name);
  layer->Color = Color;
}
