// TCADCanvas: construction defaults of the settings, the published settings'
// setters, the repaint requests of the control, and the table of published
// properties.
#include "canvas/CADCanvasSettings.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>
#include <type_traits>

#include "canvas/CADCanvas.h"
#include "core/CADDraftingVars.h"
#include "core/ProcessSettings.h"
#include "entities/CADDimStyle.h"
#include "entities/CADDrawingVars.h"
#include "entities/Layer.h"
#include "render/TextStyle.h"

namespace {

// 2 pi in extended precision.
constexpr long double kTwoPi = 6.283185307179586477L;

TLight MakeLight(double X, double Y, double Z, double R, double G, double B, float Intensity) {
  TLight L;
  L.Direction = TPoint3D{X, Y, Z};
  L.Color[0] = R;
  L.Color[1] = G;
  L.Color[2] = B;
  L.Intensity = Intensity;
  return L;
}

}  // namespace

// ===========================================================================
// Construction
// ===========================================================================

void TCADCanvas::InitSettings() {
  // The text style and dimension style libraries with their built-in
  // styles; the drawing variables refer to the canvas's libraries and scale
  // list (nullptr while those do not exist).
  auto textStyles = std::make_unique<TCADTextStyleLibrary>();
  textStyles->CreateDefaults();
  SetOwnedObject<&velmo::TCanvasOwnedObjects::TextStyleLibrary>(std::move(textStyles));
  auto dimStyles = std::make_unique<TCADDimStyleLibrary>();
  dimStyles->ResetToDefaults();
  SetOwnedObject<&velmo::TCanvasOwnedObjects::DimStyleLibrary>(std::move(dimStyles));
  DrawingVars->CurrentMultilineStyleName = "Standard";
  SyncCurrentDimStyle();
  CachedDimStyleName = DrawingVars->CurrentDimStyleName;
  // The canvas's drafting switches start as the drawing's.
  OrthoMode = DrawingVars->OrthoMode;
  SnapMode = DrawingVars->SnapMode;
  GridSize = DrawingVars->GridUnit;
  GridMajor = DrawingVars->GridMajor;
  GridText = DrawingVars->GridText;
  // The two default lights of the 3-D view; the sun is off.
  Lights = {MakeLight(0.3, 0.4, 1.0, 1.0, 1.0, 1.0, 1.0f), MakeLight(-0.4, -0.3, 0.8, 0.7, 0.75, 0.85, 0.35f)};
}

// ===========================================================================
// Repaint requests of the control
// ===========================================================================

void TCADCanvas::RepaintTimerTick() {
  RepaintTimerEnabled = false;
  IdleRepaintPending = false;
  if (!ContextReleased) Invalidate();
}

void TCADCanvas::AsyncRepaint() {
  IdleRepaintPending = false;
  if (!ContextReleased) Invalidate();
}

void TCADCanvas::InvalidateUnlessClosing() {
  if (!ContextReleased) Invalidate();
}

void TCADCanvas::DoStateChanged() {
  if (OnStateChanged) OnStateChanged(this, State);
}

// ===========================================================================
// Setters of the published settings
// ===========================================================================

void TCADCanvas::SetBackgroundColor(TColor Value) {
  if (BackgroundColor == Value) return;
  BackgroundColor = Value;
  Refresh();
}

void TCADCanvas::SetViewPlane(TViewPlane Value) {
  if (ViewPlane == Value) return;
  ViewPlane = Value;
  Refresh();
}

void TCADCanvas::SetViewTwist(double Value) {
  // A twist that is no number, or no finite one, has no angle to normalise.
  if (!std::isfinite(Value) || Value == ViewTwist) return;
  // The remainder instead of repeated subtraction: exact, and bounded in time
  // for any magnitude.
  long double v = std::fmod(static_cast<long double>(Value), kTwoPi);
  if (v < 0) v += kTwoPi;
  if (v >= kTwoPi) v -= kTwoPi;
  if (std::fabs(v) < 1e-10L || std::fabs(v - kTwoPi) < 1e-10L) v = 0;
  ViewTwist = static_cast<double>(v);
  Invalidate();
}

void TCADCanvas::SetProjection(TProjectionMode Value) {
  if (Projection == Value) return;
  Projection = Value;
  Invalidate();
}

void TCADCanvas::SetFOV(double Value) {
  if (std::isnan(Value)) return;
  Value = std::clamp(Value, 5.0, 175.0);
  if (FOV == Value) return;
  FOV = Value;
  Invalidate();
}

void TCADCanvas::SetAutoSnapFlag(std::int32_t Mask, bool On) {
  TDraftingSettings s;
  DrawingVars->GetDraftingSettings(s);
  s.autoSnap = On ? (s.autoSnap | Mask) : (s.autoSnap & ~Mask);
  DrawingVars->SetDraftingSettings(s);
  if (!On) TrackHit = TTrackHit{};
}

void TCADCanvas::SetOrthoMode(bool Value) {
  if (OrthoMode == Value) return;
  OrthoMode = Value;
  DrawingVars->OrthoMode = Value;
  // Ortho and polar tracking are never on together.
  if (Value) SetAutoSnapFlag(8, false);
  DoStateChanged();
  Refresh();
}

void TCADCanvas::SetSnapMode(bool Value) {
  if (SnapMode == Value) return;
  SnapMode = Value;
  DrawingVars->SnapMode = Value;
  DoStateChanged();
  Refresh();
}

void TCADCanvas::SetGridVisible(bool Value) {
  if (GridVisible == Value) return;
  GridVisible = Value;
  DoStateChanged();
  Refresh();
}

void TCADCanvas::SetGridSize(double Value) {
  if (std::isnan(Value)) return;
  if (Value < 1e-9) Value = 1e-9;
  if (GridSize == Value) return;
  // The drafting settings' grid spacing follows only when it was the old size.
  double& spacing = DrawingVars->DraftingSettings.gridUnitY;
  if (std::fabs(spacing - GridSize) <= 1e-12) spacing = Value;
  GridSize = Value;
  DrawingVars->GridUnit = Value;
  if (GridVisible) Refresh();
}

void TCADCanvas::SetGridMajor(std::int32_t Value) {
  if (Value < 1) Value = 1;
  if (GridMajor == Value) return;
  GridMajor = Value;
  DrawingVars->GridMajor = Value;
  if (GridVisible) Refresh();
}

void TCADCanvas::SetGridText(bool Value) {
  if (GridText == Value) return;
  GridText = Value;
  DrawingVars->GridText = Value;
  if (GridVisible) Refresh();
}

void TCADCanvas::SetGridStyle(TGridStyle Value) {
  if (GridStyle == Value) return;
  GridStyle = Value;
  if (GridVisible) Refresh();
}

void TCADCanvas::SetRulerVisible(bool Value) {
  if (RulerVisible == Value) return;
  RulerVisible = Value;
  // The drawing area changed: the view window is fitted to it again.
  FitView();
  Refresh();
}

void TCADCanvas::SetRulerSize(std::int32_t Value) {
  Value = std::clamp(Value, 16, 64);
  if (RulerSize == Value) return;
  RulerSize = Value;
  if (!RulerVisible) return;
  FitView();
  Refresh();
}

void TCADCanvas::SetRulerOpacity(std::uint8_t Value) {
  if (RulerOpacity == Value) return;
  RulerOpacity = Value;
  if (RulerVisible) Refresh();
}

namespace {

// Store-and-repaint for the display properties that have no other rule.
template <class T>
bool StoreIfChanged(T& Field, T Value) {
  if (Field == Value) return false;
  Field = Value;
  return true;
}

}  // namespace

void TCADCanvas::SetUCSIconVisible(bool Value) {
  if (StoreIfChanged(UCSIconVisible, Value)) Refresh();
}

void TCADCanvas::SetUCSIconAtOrigin(bool Value) {
  if (StoreIfChanged(UCSIconAtOrigin, Value)) Refresh();
}

void TCADCanvas::SetUCSIconSize(std::int32_t Value) {
  if (StoreIfChanged(UCSIconSize, std::clamp(Value, 40, 160))) Refresh();
}

void TCADCanvas::SetUCSGizmoCorner(TUCSGizmoCorner Value) {
  if (StoreIfChanged(UCSGizmoCorner, Value)) Refresh();
}

void TCADCanvas::SetUCSGizmoBgOpacity(std::uint8_t Value) {
  if (StoreIfChanged(UCSGizmoBgOpacity, Value)) Refresh();
}

void TCADCanvas::SetViewCubeVisible(bool Value) {
  if (StoreIfChanged(ViewCubeVisible, Value)) Refresh();
}

void TCADCanvas::SetViewCubeCorner(TViewCubeCorner Value) {
  if (StoreIfChanged(ViewCubeCorner, Value)) Refresh();
}

void TCADCanvas::SetViewCubeSize(std::int32_t Value) {
  if (StoreIfChanged(ViewCubeSize, Value)) Refresh();
}

void TCADCanvas::SetNorthArrowVisible(bool Value) {
  if (StoreIfChanged(NorthArrowVisible, Value)) Refresh();
}

void TCADCanvas::SetNorthArrowStyle(TNorthArrowStyle Value) {
  if (StoreIfChanged(NorthArrowStyle, Value)) Refresh();
}

void TCADCanvas::SetNorthArrowCorner(TNorthArrowCorner Value) {
  if (StoreIfChanged(NorthArrowCorner, Value)) Refresh();
}

void TCADCanvas::SetNorthArrowSize(std::int32_t Value) {
  if (StoreIfChanged(NorthArrowSize, std::clamp(Value, 24, 120))) Refresh();
}

void TCADCanvas::SetNorthArrowColor(TColor Value) {
  if (StoreIfChanged(NorthArrowColor, Value)) Refresh();
}

void TCADCanvas::SetPickAdd(std::int32_t Value) { PickAdd = std::clamp(Value, 0, 3); }

void TCADCanvas::SetPickAuto(std::int32_t Value) { PickAuto = std::clamp(Value, 0, 7); }

std::int32_t TCADCanvas::GetSelectionCycling() const {
  return velmo::ProcessSettings().DraftingUserDefaults.selectionCycling;
}

void TCADCanvas::SetSelectionCycling(std::int32_t Value) {
  Value = std::clamp(Value, -2, 2);
  if (!StoreIfChanged(velmo::ProcessSettings().DraftingUserDefaults.selectionCycling, Value)) return;
  if (DraftingUserSettingsChanged) DraftingUserSettingsChanged();
  if (Value == 0) HoverCount = 0;  // magnitude below 1
  Refresh();
}

// ===========================================================================
// The table of published properties
// ===========================================================================

namespace {

using V = TCanvasPropValue;
using I64 = std::int64_t;

// Getters over fields (F) and over getter methods (M).
template <auto F>
V FieldB(const TCADCanvas& C) {
  return static_cast<bool>(C.*F);
}
template <auto F>
V FieldI(const TCADCanvas& C) {
  return static_cast<I64>(C.*F);
}
template <auto F>
V FieldD(const TCADCanvas& C) {
  return static_cast<double>(C.*F);
}
template <auto F>
V FieldS(const TCADCanvas& C) {
  return std::string(C.*F);
}
template <auto F>
V FieldSet(const TCADCanvas& C) {
  return static_cast<I64>((C.*F).ToBits());
}
// Whether an object or event field is assigned.
template <auto F>
V FieldAssigned(const TCADCanvas& C) {
  return static_cast<bool>(C.*F);
}
template <auto M>
V MethodB(const TCADCanvas& C) {
  return static_cast<bool>((C.*M)());
}
template <auto M>
V MethodI(const TCADCanvas& C) {
  return static_cast<I64>((C.*M)());
}
template <auto M>
V MethodD(const TCADCanvas& C) {
  return static_cast<double>((C.*M)());
}
template <auto M>
V MethodAssigned(const TCADCanvas& C) {
  return (C.*M)() != nullptr;
}
V LinetypeListPresent(const TCADCanvas& C) { return C.DrawingVars != nullptr; }

// Setters: direct writes of fields (F) and calls of setter methods (M). The
// value has the property's kind and fits its type (SetCanvasProperty checks).
template <auto F>
void StoreB(TCADCanvas& C, const V& Value) {
  C.*F = std::get<bool>(Value);
}
template <auto F>
void StoreI(TCADCanvas& C, const V& Value) {
  using T = std::remove_reference_t<decltype(C.*F)>;
  C.*F = static_cast<T>(std::get<I64>(Value));
}
template <auto F>
void StoreD(TCADCanvas& C, const V& Value) {
  C.*F = std::get<double>(Value);
}
template <auto F>
void StoreS(TCADCanvas& C, const V& Value) {
  C.*F = std::get<std::string>(Value);
}
template <auto F>
void StoreSet(TCADCanvas& C, const V& Value) {
  using T = std::remove_reference_t<decltype(C.*F)>;
  C.*F = T::FromBits(static_cast<std::uint64_t>(std::get<I64>(Value)));
}
template <class T, auto M>
void CallB(TCADCanvas& C, const V& Value) {
  (C.*M)(static_cast<T>(std::get<bool>(Value)));
}
template <class T, auto M>
void CallI(TCADCanvas& C, const V& Value) {
  (C.*M)(static_cast<T>(std::get<I64>(Value)));
}
template <auto M>
void CallD(TCADCanvas& C, const V& Value) {
  (C.*M)(std::get<double>(Value));
}

using Getter = V (*)(const TCADCanvas&);
using Setter = void (*)(TCADCanvas&, const V&);

TCanvasPropertyDesc Prop(std::string_view Name, TCanvasPropKind Kind, std::string_view Type, V Default, Getter Get,
                         Setter Set, TCanvasPropRepaint Repaint = cpwNever, TCanvasPropRange Range = cprNone,
                         double Min = 0.0, double Max = 0.0) {
  TCanvasPropertyDesc d{Name, Kind, Type, std::move(Default)};
  d.Get = Get;
  d.Set = Set;
  d.Repaint = Repaint;
  d.Range = Range;
  d.Min = Min;
  d.Max = Max;
  return d;
}

// A property of the window control itself.
TCanvasPropertyDesc Control(std::string_view Name, std::string_view Type, V Default = {}) {
  return Prop(Name, cpkControl, Type, std::move(Default), nullptr, nullptr);
}

// An enumeration: its ordinals 0..Last form the range; others are refused.
TCanvasPropertyDesc Enum(std::string_view Name, std::string_view Type, I64 Default, I64 Last, Getter Get, Setter Set,
                         TCanvasPropRepaint Repaint) {
  return Prop(Name, cpkEnum, Type, Default, Get, Set, Repaint, cprIgnore, 0.0, static_cast<double>(Last));
}

TCanvasPropertyDesc Object(std::string_view Name, std::string_view Type, V Default, Getter Get) {
  return Prop(Name, cpkObject, Type, std::move(Default), Get, nullptr);
}

TCanvasPropertyDesc Event(std::string_view Name, std::string_view Type, Getter Get) {
  return Prop(Name, cpkEvent, Type, false, Get, nullptr);
}

using C = TCADCanvas;
constexpr double kMaxInt32 = 2147483647.0;
// Objects whose classes do not exist yet: their slots stay nil, and the
// default of the built drawing ("own", "built-in styles", ...) is not known
// here yet.
const V kNotBuilt{};

std::vector<TCanvasPropertyDesc> BuildTable() {
  const I64 snapDefault = static_cast<I64>(
      TOsnapTypes{ostEndpoint, ostMidpoint, ostCenter, ostNode, ostQuadrant, ostIntersection, ostNearest}.ToBits());
  std::vector<TCanvasPropertyDesc> t;
  t.reserve(148);
  // The window control's own properties.
  t.push_back(Control("Align", "TAlign"));
  t.push_back(Control("Anchors", "TAnchors"));
  t.push_back(Control("TabStop", "Boolean", true));
  t.push_back(Control("TabOrder", "TTabOrder"));
  t.push_back(Control("OnClick", "TNotifyEvent"));
  t.push_back(Control("OnDblClick", "TNotifyEvent"));
  t.push_back(Control("OnMouseDown", "TMouseEvent"));
  t.push_back(Control("OnMouseMove", "TMouseMoveEvent"));
  t.push_back(Control("OnMouseUp", "TMouseEvent"));
  t.push_back(Control("OnMouseWheel", "TMouseWheelEvent"));
  t.push_back(Prop("BackgroundColor", cpkColor, "TGraphicsColor", I64{0}, FieldI<&C::BackgroundColor>,
                   CallI<TColor, &C::SetBackgroundColor>, cpwAlways));
  // Libraries: the first four follow the host canvas.
  t.push_back(Object("TextStyleLibrary", "TCADTextStyleLibrary", true, MethodAssigned<&C::GetTextStyleLibrary>));
  t.push_back(Object("DimStyleLibrary", "TCADDimStyleLibrary", true, MethodAssigned<&C::GetDimStyleLibrary>));
  t.push_back(
      Object("LegendStyleLibrary", "TLegendStyleLibrary", kNotBuilt, MethodAssigned<&C::GetLegendStyleLibrary>));
  t.push_back(
      Object("MLeaderStyleLibrary", "TMLeaderStyleLibrary", kNotBuilt, MethodAssigned<&C::GetMLeaderStyleLibrary>));
  t.push_back(Object("TableStyleLibrary", "TTableStyleLibrary", kNotBuilt, MethodAssigned<&C::GetTableStyleLibrary>));
  t.push_back(
      Object("SurfaceStyleLibrary", "TSurfaceStyleLibrary", kNotBuilt, MethodAssigned<&C::GetSurfaceStyleLibrary>));
  t.push_back(
      Object("PointStyleLibrary", "TAECPointStyleLibrary", kNotBuilt, MethodAssigned<&C::GetPointStyleLibrary>));
  t.push_back(Object("AlignmentStyleLibrary", "TAlignmentStyleLibrary", kNotBuilt,
                     MethodAssigned<&C::GetAlignmentStyleLibrary>));
  t.push_back(Object("AlignmentLabelStyleLibrary", "TAlignmentStyleLibrary", kNotBuilt,
                     MethodAssigned<&C::GetAlignmentLabelStyleLibrary>));
  t.push_back(
      Object("ProfileStyleLibrary", "TProfileStyleLibrary", kNotBuilt, MethodAssigned<&C::GetProfileStyleLibrary>));
  t.push_back(Object("CivilLabelStyleLibrary", "TCivilLabelStyleLibrary", kNotBuilt,
                     MethodAssigned<&C::GetCivilLabelStyleLibrary>));
  t.push_back(Object("TunnelSectionLineStyleLibrary", "TTunnelSectionLineStyleLibrary", kNotBuilt,
                     MethodAssigned<&C::GetTunnelSectionLineStyleLibrary>));
  t.push_back(Object("PCSectionSheetStyleLibrary", "TAECCPCSectionSheetStyleLibrary", kNotBuilt,
                     MethodAssigned<&C::GetPCSectionSheetStyleLibrary>));
  t.push_back(Object("CorridorSectionStyleLibrary", "TCorridorSectionStyleLibrary", kNotBuilt,
                     MethodAssigned<&C::GetCorridorSectionStyleLibrary>));
  t.push_back(
      Object("ParcelStyleLibrary", "TParcelStyleLibrary", kNotBuilt, MethodAssigned<&C::GetParcelStyleLibrary>));
  t.push_back(
      Object("DescriptionKeySets", "TDescriptionKeySetLibrary", kNotBuilt, MethodAssigned<&C::GetDescriptionKeySets>));
  t.push_back(Object("AssemblyLibrary", "TAssemblyLibrary", kNotBuilt, MethodAssigned<&C::GetAssemblyLibrary>));
  t.push_back(Object("GradingCriteriaLibrary", "TGradingCriteriaLibrary", kNotBuilt,
                     MethodAssigned<&C::GetGradingCriteriaLibrary>));
  t.push_back(
      Object("GradingGroupLibrary", "TGradingGroupLibrary", kNotBuilt, MethodAssigned<&C::GetGradingGroupLibrary>));
  t.push_back(Object("LinetypeList", "TLinetypeList", true, LinetypeListPresent));
  // Civil data of the drawing.
  t.push_back(Object("SurveyDatabase", "TSurveyDatabase", kNotBuilt, MethodAssigned<&C::GetSurveyDatabase>));
  t.push_back(Object("DroneSurvey", "TDroneSurveyLibrary", kNotBuilt, MethodAssigned<&C::GetDroneSurvey>));
  t.push_back(Object("SiteList", "TCivilSiteList", kNotBuilt, MethodAssigned<&C::GetSiteList>));
  t.push_back(Object("CivilSettings", "TCivilSettings", kNotBuilt, MethodAssigned<&C::GetCivilSettings>));
  // In-place editing.
  t.push_back(Prop("IsEditingTableCell", cpkBoolean, "Boolean", false, MethodB<&C::IsEditingTableCell>, nullptr));
  t.push_back(Prop("IsEditingMText", cpkBoolean, "Boolean", false, MethodB<&C::IsEditingMText>, nullptr));
  t.push_back(Object("MTextEditor", "TMTextInPlaceEditor", false, FieldAssigned<&C::MTextEditor>));
  t.push_back(Object("MTextEditObject", "TCADMText", false, FieldAssigned<&C::MTextEditObject>));
  t.push_back(Object("MTextEditHost", "TDrawObject", false, FieldAssigned<&C::MTextEditHost>));
  t.push_back(Prop("MTextEditInDialog", cpkBoolean, "Boolean", false, FieldB<&C::MTextEditInDialog>,
                   StoreB<&C::MTextEditInDialog>));
  t.push_back(Event("OnMTextEditState", "TNotifyEvent", FieldAssigned<&C::OnMTextEditState>));
  t.push_back(Event("OnMTextEditEscape", "TMTextEscapeEvent", FieldAssigned<&C::OnMTextEditEscape>));
  t.push_back(Event("OnCellSelectionChanged", "TNotifyEvent", FieldAssigned<&C::OnCellSelectionChanged>));
  // The built-in tool.
  t.push_back(Enum("CurrentTool", "TDrawTool", dtNone, dtPickPoint, FieldI<&C::CurrentTool>, StoreI<&C::CurrentTool>,
                   cpwNever));
  // Drawing variables passed through.
  t.push_back(Prop("LineWidth", cpkInteger, "LongInt", I64{-1}, MethodI<&C::GetCurrentLineWidth>,
                   CallI<std::int32_t, &C::SetCurrentLineWidth>, cpwAlways));
  t.push_back(Prop("CurrentLineWidth", cpkInteger, "LongInt", I64{-1}, MethodI<&C::GetCurrentLineWidth>,
                   CallI<std::int32_t, &C::SetCurrentLineWidth>, cpwAlways));
  t.push_back(Prop("LtScale", cpkDouble, "Double", 1.0, MethodD<&C::GetLtScale>, CallD<&C::SetLtScale>, cpwAlways));
  t.push_back(Prop("CELTScale", cpkDouble, "Double", 1.0, MethodD<&C::GetCELTScale>, CallD<&C::SetCELTScale>,
                   cpwAlways, cprClamp, 0.0001, 1e9));
  t.push_back(Enum("PointStyle", "TPointStyle", psCrossCircle, psTickTriangle, MethodI<&C::GetPointStyle>,
                   CallI<TPointStyle, &C::SetPointStyle>, cpwAlways));
  t.push_back(
      Prop("PointSize", cpkDouble, "Double", 0.15, MethodD<&C::GetPointSize>, CallD<&C::SetPointSize>, cpwAlways));
  t.push_back(
      Prop("TextHeight", cpkDouble, "Double", 2.5, MethodD<&C::GetTextHeight>, CallD<&C::SetTextHeight>, cpwAlways));
  t.push_back(
      Prop("DimScale", cpkDouble, "Double", 1.0, MethodD<&C::GetDimScale>, CallD<&C::SetDimScale>, cpwAlways));
  t.push_back(Prop("InsUnits", cpkInteger, "LongInt", I64{4}, MethodI<&C::GetInsUnits>,
                   CallI<std::int32_t, &C::SetInsUnits>));
  t.push_back(Prop("LUnits", cpkInteger, "LongInt", I64{2}, MethodI<&C::GetLUnits>, CallI<std::int32_t, &C::SetLUnits>,
                   cpwNever, cprIgnore, 1, 5));
  t.push_back(Prop("LUprec", cpkInteger, "LongInt", I64{4}, MethodI<&C::GetLUprec>, CallI<std::int32_t, &C::SetLUprec>,
                   cpwNever, cprIgnore, 0, 8));
  t.push_back(Prop("AUnits", cpkInteger, "LongInt", I64{0}, MethodI<&C::GetAUnits>, CallI<std::int32_t, &C::SetAUnits>,
                   cpwNever, cprIgnore, 0, 4));
  t.push_back(Prop("AUprec", cpkInteger, "LongInt", I64{0}, MethodI<&C::GetAUprec>, CallI<std::int32_t, &C::SetAUprec>,
                   cpwNever, cprIgnore, 0, 8));
  t.push_back(Prop("AngBase", cpkDouble, "Double", 0.0, MethodD<&C::GetAngBase>, CallD<&C::SetAngBase>));
  t.push_back(
      Prop("AngDir", cpkInteger, "LongInt", I64{0}, MethodI<&C::GetAngDir>, CallI<std::int32_t, &C::SetAngDir>));
  t.push_back(Prop("Measurement", cpkInteger, "LongInt", I64{1}, MethodI<&C::GetMeasurement>,
                   CallI<std::int32_t, &C::SetMeasurement>));
  t.push_back(Prop("MSLTScale", cpkInteger, "LongInt", I64{1}, MethodI<&C::GetMSLTScale>,
                   CallI<std::int32_t, &C::SetMSLTScale>, cpwAlways, cprClamp, 0, 1));
  t.push_back(
      Prop("UnitMode", cpkInteger, "LongInt", I64{0}, MethodI<&C::GetUnitMode>, CallI<std::int32_t, &C::SetUnitMode>));
  t.push_back(
      Prop("LimCheck", cpkInteger, "LongInt", I64{0}, MethodI<&C::GetLimCheck>, CallI<std::int32_t, &C::SetLimCheck>));
  t.push_back(Prop("CurrentColor", cpkColor, "TGraphicsColor", I64{0x1000000}, MethodI<&C::GetCurrentColor>,
                   CallI<TColor, &C::SetCurrentColor>, cpwAlways));
  t.push_back(Enum("CurrentLinetype", "TLineType", ltByLayer, ltHidden, MethodI<&C::GetCurrentLinetype>,
                   CallI<TLineType, &C::SetCurrentLinetype>, cpwAlways));
  // The view.
  t.push_back(Prop("ZoomFactor", cpkDouble, "Double", 1.1, FieldD<&C::ZoomFactor>, StoreD<&C::ZoomFactor>));
  t.push_back(Enum("ViewPlane", "TViewPlane", vpXY, vpCustom, FieldI<&C::ViewPlane>,
                   CallI<TViewPlane, &C::SetViewPlane>, cpwAlways));
  t.push_back(
      Prop("ViewTwist", cpkDouble, "Double", 0.0, FieldD<&C::ViewTwist>, CallD<&C::SetViewTwist>, cpwAlways));
  t.push_back(Enum("Projection", "TProjectionMode", pmOrthographic, pmPerspective, FieldI<&C::Projection>,
                   CallI<TProjectionMode, &C::SetProjection>, cpwAlways));
  t.push_back(
      Prop("FOV", cpkDouble, "Double", 45.0, FieldD<&C::FOV>, CallD<&C::SetFOV>, cpwAlways, cprClamp, 5.0, 175.0));
  // Running object snaps.
  t.push_back(
      Prop("OsnapEnabled", cpkBoolean, "Boolean", true, FieldB<&C::OsnapEnabled>, StoreB<&C::OsnapEnabled>));
  t.push_back(Prop("OsnapTypes", cpkSet, "TOsnapTypes", snapDefault, FieldSet<&C::OsnapTypes>,
                   StoreSet<&C::OsnapTypes>, cpwNever, cprIgnore, 0, (1 << (ost3DKnot + 1)) - 1));
  t.push_back(
      Prop("OsnapAperture", cpkInteger, "LongInt", I64{15}, FieldI<&C::OsnapAperture>, StoreI<&C::OsnapAperture>));
  t.push_back(Prop("SnapColor", cpkColor, "TGraphicsColor", I64{0x00FFFF}, FieldI<&C::SnapColor>,
                   StoreI<&C::SnapColor>));
  // Ortho, grid snap and the grid.
  t.push_back(Prop("OrthoMode", cpkBoolean, "Boolean", false, FieldB<&C::OrthoMode>, CallB<bool, &C::SetOrthoMode>,
                   cpwAlways));
  t.push_back(
      Prop("SnapMode", cpkBoolean, "Boolean", false, FieldB<&C::SnapMode>, CallB<bool, &C::SetSnapMode>, cpwAlways));
  t.push_back(Prop("GridVisible", cpkBoolean, "Boolean", false, FieldB<&C::GridVisible>,
                   CallB<bool, &C::SetGridVisible>, cpwAlways));
  t.push_back(Prop("GridSize", cpkDouble, "Double", 10.0, FieldD<&C::GridSize>, CallD<&C::SetGridSize>,
                   cpwWhileGridVisible, cprClamp, 1e-9, DBL_MAX));
  t.push_back(Prop("GridMajor", cpkInteger, "LongInt", I64{5}, FieldI<&C::GridMajor>,
                   CallI<std::int32_t, &C::SetGridMajor>, cpwWhileGridVisible, cprClamp, 1, kMaxInt32));
  t.push_back(Prop("GridText", cpkBoolean, "Boolean", false, FieldB<&C::GridText>, CallB<bool, &C::SetGridText>,
                   cpwWhileGridVisible));
  t.push_back(Enum("GridStyle", "TGridStyle", gsLines, gsCrosses, FieldI<&C::GridStyle>,
                   CallI<TGridStyle, &C::SetGridStyle>, cpwWhileGridVisible));
  // Rulers.
  t.push_back(Prop("RulerVisible", cpkBoolean, "Boolean", true, FieldB<&C::RulerVisible>,
                   CallB<bool, &C::SetRulerVisible>, cpwAlways));
  t.push_back(Prop("RulerSize", cpkInteger, "LongInt", I64{28}, FieldI<&C::RulerSize>,
                   CallI<std::int32_t, &C::SetRulerSize>, cpwWhileRulersVisible, cprClamp, 16, 64));
  t.push_back(Prop("RulerColor", cpkColor, "TGraphicsColor", I64{-2147483633}, FieldI<&C::RulerColor>,
                   StoreI<&C::RulerColor>));
  t.push_back(Prop("RulerTextColor", cpkColor, "TGraphicsColor", I64{0}, FieldI<&C::RulerTextColor>,
                   StoreI<&C::RulerTextColor>));
  t.push_back(Prop("RulerOpacity", cpkByte, "Byte", I64{200}, FieldI<&C::RulerOpacity>,
                   CallI<std::uint8_t, &C::SetRulerOpacity>, cpwWhileRulersVisible));
  // Cross-hair, pick square and grips.
  t.push_back(Prop("CrossSize", cpkInteger, "LongInt", I64{50}, FieldI<&C::CrossSize>, StoreI<&C::CrossSize>));
  t.push_back(Prop("PickSize", cpkInteger, "LongInt", I64{5}, FieldI<&C::PickSize>, StoreI<&C::PickSize>));
  t.push_back(Prop("GripSize", cpkInteger, "LongInt", I64{5}, FieldI<&C::GripSize>, StoreI<&C::GripSize>));
  t.push_back(Prop("GripColor", cpkInteger, "LongInt", I64{150}, FieldI<&C::GripColor>, StoreI<&C::GripColor>));
  t.push_back(Prop("GripHot", cpkInteger, "LongInt", I64{12}, FieldI<&C::GripHot>, StoreI<&C::GripHot>));
  t.push_back(Prop("GripHover", cpkInteger, "LongInt", I64{11}, FieldI<&C::GripHover>, StoreI<&C::GripHover>));
  t.push_back(
      Prop("GripContour", cpkInteger, "LongInt", I64{251}, FieldI<&C::GripContour>, StoreI<&C::GripContour>));
  // UCS icon, view cube and north arrow.
  t.push_back(Prop("UCSIconVisible", cpkBoolean, "Boolean", true, FieldB<&C::UCSIconVisible>,
                   CallB<bool, &C::SetUCSIconVisible>, cpwAlways));
  t.push_back(Prop("UCSIconAtOrigin", cpkBoolean, "Boolean", true, FieldB<&C::UCSIconAtOrigin>,
                   CallB<bool, &C::SetUCSIconAtOrigin>, cpwAlways));
  t.push_back(Prop("UCSIconSize", cpkInteger, "LongInt", I64{80}, FieldI<&C::UCSIconSize>,
                   CallI<std::int32_t, &C::SetUCSIconSize>, cpwAlways, cprClamp, 40, 160));
  t.push_back(Enum("UCSGizmoCorner", "TUCSGizmoCorner", ugcBottomLeft, ugcBottomRight, FieldI<&C::UCSGizmoCorner>,
                   CallI<TUCSGizmoCorner, &C::SetUCSGizmoCorner>, cpwAlways));
  t.push_back(Prop("UCSGizmoBgOpacity", cpkByte, "Byte", I64{80}, FieldI<&C::UCSGizmoBgOpacity>,
                   CallI<std::uint8_t, &C::SetUCSGizmoBgOpacity>, cpwAlways));
  t.push_back(Prop("ViewCubeVisible", cpkBoolean, "Boolean", false, FieldB<&C::ViewCubeVisible>,
                   CallB<bool, &C::SetViewCubeVisible>, cpwAlways));
  t.push_back(Enum("ViewCubeCorner", "TViewCubeCorner", vcTopRight, vcBottomRight, FieldI<&C::ViewCubeCorner>,
                   CallI<TViewCubeCorner, &C::SetViewCubeCorner>, cpwAlways));
  t.push_back(Prop("ViewCubeSize", cpkInteger, "LongInt", I64{100}, FieldI<&C::ViewCubeSize>,
                   CallI<std::int32_t, &C::SetViewCubeSize>, cpwAlways));
  t.push_back(Prop("NorthArrowVisible", cpkBoolean, "Boolean", false, FieldB<&C::NorthArrowVisible>,
                   CallB<bool, &C::SetNorthArrowVisible>, cpwAlways));
  t.push_back(Enum("NorthArrowStyle", "TNorthArrowStyle", nasSimpleArrow, nasEngineeringArrow,
                   FieldI<&C::NorthArrowStyle>, CallI<TNorthArrowStyle, &C::SetNorthArrowStyle>, cpwAlways));
  t.push_back(Enum("NorthArrowCorner", "TNorthArrowCorner", nacTopRight, nacBottomRight, FieldI<&C::NorthArrowCorner>,
                   CallI<TNorthArrowCorner, &C::SetNorthArrowCorner>, cpwAlways));
  t.push_back(Prop("NorthArrowSize", cpkInteger, "LongInt", I64{48}, FieldI<&C::NorthArrowSize>,
                   CallI<std::int32_t, &C::SetNorthArrowSize>, cpwAlways, cprClamp, 24, 120));
  t.push_back(Prop("NorthArrowColor", cpkColor, "TGraphicsColor", I64{0}, FieldI<&C::NorthArrowColor>,
                   CallI<TColor, &C::SetNorthArrowColor>, cpwAlways));
  t.push_back(Object("ViewCube", "TViewCube", kNotBuilt, MethodAssigned<&C::GetViewCube>));
  t.push_back(Object("Materials", "TCADMaterialList", kNotBuilt, MethodAssigned<&C::GetMaterials>));
  t.push_back(Object("MapLayer", "TMapBackgroundLayer", false, MethodAssigned<&C::GetMapLayer>));
  t.push_back(Prop("Loading", cpkBoolean, "Boolean", false, MethodB<&C::Loading>, nullptr));
  // Picking.
  t.push_back(Prop("PickAdd", cpkInteger, "LongInt", I64{2}, FieldI<&C::PickAdd>, CallI<std::int32_t, &C::SetPickAdd>,
                   cpwNever, cprClamp, 0, 3));
  t.push_back(Prop("PickFirst", cpkInteger, "LongInt", I64{1}, FieldI<&C::PickFirst>, StoreI<&C::PickFirst>));
  t.push_back(Prop("PickBox", cpkInteger, "LongInt", I64{10}, FieldI<&C::PickBox>, StoreI<&C::PickBox>));
  t.push_back(Prop("PickAuto", cpkInteger, "LongInt", I64{5}, FieldI<&C::PickAuto>,
                   CallI<std::int32_t, &C::SetPickAuto>, cpwNever, cprClamp, 0, 7));
  t.push_back(Prop("PickDrag", cpkInteger, "LongInt", I64{2}, FieldI<&C::PickDrag>, StoreI<&C::PickDrag>));
  t.push_back(Prop("SelectionPreview", cpkInteger, "LongInt", I64{3}, FieldI<&C::SelectionPreview>,
                   StoreI<&C::SelectionPreview>));
  t.push_back(
      Prop("PreviewFilter", cpkInteger, "LongInt", I64{3}, FieldI<&C::PreviewFilter>, StoreI<&C::PreviewFilter>));
  t.push_back(Prop("SelectionPreviewLimit", cpkInteger, "LongInt", I64{20000}, FieldI<&C::SelectionPreviewLimit>,
                   StoreI<&C::SelectionPreviewLimit>));
  t.push_back(
      Prop("SelectionArea", cpkInteger, "LongInt", I64{1}, FieldI<&C::SelectionArea>, StoreI<&C::SelectionArea>));
  t.push_back(Prop("SelectionAreaOpacity", cpkInteger, "LongInt", I64{25}, FieldI<&C::SelectionAreaOpacity>,
                   StoreI<&C::SelectionAreaOpacity>));
  t.push_back(Prop("SelectRemoveMode", cpkBoolean, "Boolean", false, FieldB<&C::SelectRemoveMode>,
                   StoreB<&C::SelectRemoveMode>));
  t.push_back(Prop("PickTyped", cpkBoolean, "Boolean", false, FieldB<&C::PickTyped>, StoreB<&C::PickTyped>));
  t.push_back(Prop("PickParts", cpkBoolean, "Boolean", false, FieldB<&C::PickParts>, StoreB<&C::PickParts>));
  t.push_back(Object("ForcedPick", "TDrawObject", false, FieldAssigned<&C::ForcedPick>));
  // The stored user value; 0 as the program starts.
  t.push_back(Prop("SelectionCycling", cpkInteger, "LongInt", I64{0}, MethodI<&C::GetSelectionCycling>,
                   CallI<std::int32_t, &C::SetSelectionCycling>, cpwAlways, cprClamp, -2, 2));
  // Events.
  t.push_back(Event("OnSelectionChanged", "TObjectSelectionEvent", FieldAssigned<&C::OnSelectionChanged>));
  t.push_back(Event("OnContextPopup", "TNotifyEvent", FieldAssigned<&C::OnContextPopup>));
  t.push_back(Event("OnStateChanged", "TDrawStateEvent", FieldAssigned<&C::OnStateChanged>));
  t.push_back(Event("OnUcsChanged", "TNotifyEvent", FieldAssigned<&C::OnUcsChanged>));
  t.push_back(Event("OnViewportChanged", "TViewportEvent", FieldAssigned<&C::OnViewportChanged>));
  t.push_back(Event("OnObjectAdded", "TDrawObjectEvent", FieldAssigned<&C::OnObjectAdded>));
  t.push_back(Event("OnObjectRemoving", "TDrawObjectEvent", FieldAssigned<&C::OnObjectRemoving>));
  t.push_back(Event("OnObjectRemoved", "TNotifyEvent", FieldAssigned<&C::OnObjectRemoved>));
  t.push_back(Event("OnModified", "TNotifyEvent", FieldAssigned<&C::OnModified>));
  t.push_back(Event("OnMessage", "TCADMessageEvent", FieldAssigned<&C::OnMessage>));
  t.push_back(Event("OnProgress", "TCADProgressEvent", FieldAssigned<&C::OnProgress>));
  t.push_back(Event("OnDrawPhantom", "TPhantomPaintEvent", FieldAssigned<&C::OnDrawPhantom>));
  t.push_back(Event("OnGLOverlay", "TGLOverlayEvent", FieldAssigned<&C::OnGLOverlay>));
  t.push_back(Object("EditingMText", "TCADMText", false, FieldAssigned<&C::EditingMText>));
  t.push_back(Event("OnEditMText", "TNotifyEvent", FieldAssigned<&C::OnEditMText>));
  t.push_back(Object("EditingCulvert", "TDrawObject", false, FieldAssigned<&C::EditingCulvert>));
  t.push_back(Event("OnEditCulvert", "TNotifyEvent", FieldAssigned<&C::OnEditCulvert>));
  // Links.
  t.push_back(Object("ObjectInspector", "TCADObjectInspector", false, FieldAssigned<&C::ObjectInspector>));
  t.push_back(Object("CommandLine", "TCADCommandLine", false, FieldAssigned<&C::CommandLine>));
  t.push_back(Object("CommandLineHelper", "TCADCommandLineHelper", false, FieldAssigned<&C::CommandLineHelper>));
  // Texts kept for the main window.
  t.push_back(Prop("LastImportStatsReport", cpkString, "string", std::string(), FieldS<&C::LastImportStatsReport>,
                   StoreS<&C::LastImportStatsReport>));
  t.push_back(Prop("TemplateDescription", cpkString, "string", std::string(), FieldS<&C::TemplateDescription>,
                   StoreS<&C::TemplateDescription>));
  return t;
}

// Whether Value can be written to a property of this kind; converts an
// integer given for a Double.
bool Representable(const TCanvasPropertyDesc& D, V& Value) {
  switch (D.Kind) {
    case cpkBoolean:
      return std::holds_alternative<bool>(Value);
    case cpkDouble:
      if (std::holds_alternative<I64>(Value)) Value = static_cast<double>(std::get<I64>(Value));
      return std::holds_alternative<double>(Value);
    case cpkString:
      return std::holds_alternative<std::string>(Value);
    case cpkInteger:
    case cpkColor: {
      if (!std::holds_alternative<I64>(Value)) return false;
      const I64 v = std::get<I64>(Value);
      return v >= std::numeric_limits<std::int32_t>::min() && v <= std::numeric_limits<std::int32_t>::max();
    }
    case cpkByte: {
      if (!std::holds_alternative<I64>(Value)) return false;
      const I64 v = std::get<I64>(Value);
      return v >= 0 && v <= 255;
    }
    case cpkEnum:
    case cpkSet: {
      if (!std::holds_alternative<I64>(Value)) return false;
      const I64 v = std::get<I64>(Value);
      if (D.Kind == cpkEnum) return v >= 0 && v <= static_cast<I64>(D.Max);
      // A set holds only bits of its enumeration's values.
      return v >= 0 && (v & ~static_cast<I64>(D.Max)) == 0;
    }
    default:
      return false;
  }
}

}  // namespace

const std::vector<TCanvasPropertyDesc>& CanvasPublishedProperties() {
  static const std::vector<TCanvasPropertyDesc> table = BuildTable();
  return table;
}

const TCanvasPropertyDesc* FindCanvasProperty(std::string_view Name) {
  const velmo::NameLessIgnoreCase less;
  for (const TCanvasPropertyDesc& d : CanvasPublishedProperties())
    if (!less(d.Name, Name) && !less(Name, d.Name)) return &d;
  return nullptr;
}

TCanvasPropValue GetCanvasProperty(const TCADCanvas& Canvas, std::string_view Name) {
  const TCanvasPropertyDesc* d = FindCanvasProperty(Name);
  if (d == nullptr || d->Get == nullptr) return {};
  return d->Get(Canvas);
}

bool SetCanvasProperty(TCADCanvas& Canvas, std::string_view Name, const TCanvasPropValue& Value) {
  const TCanvasPropertyDesc* d = FindCanvasProperty(Name);
  if (d == nullptr || d->Set == nullptr) return false;
  V v = Value;
  if (!Representable(*d, v)) return false;
  d->Set(Canvas, v);
  return true;
}
