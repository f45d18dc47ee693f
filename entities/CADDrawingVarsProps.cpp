// The published drawing variables as one table: name, system variable, type,
// default, range, whether the setter notifies, and the accessors. The
// defaults, Assign, the by-name access and the tests all walk it.
#include <cstdint>
#include <limits>
#include <string>
#include <type_traits>

#include "entities/CADDrawingVars.h"

namespace {

using velmo::TDrawingVarDesc;
using velmo::TDrawingVarKind;
using V = velmo::TDrawingVarValue;
using D = TCADDrawingVars;
using I64 = std::int64_t;

// --- Field value <-> table value ----------------------------------------------

template <class T>
V ToValue(const T& X) {
  if constexpr (std::is_same_v<T, bool>) {
    return X;
  } else if constexpr (std::is_same_v<T, double>) {
    return X;
  } else if constexpr (std::is_same_v<T, std::string>) {
    return X;
  } else if constexpr (std::is_same_v<T, char>) {
    return std::string(1, X);
  } else {
    static_assert(std::is_integral_v<T> || std::is_enum_v<T>);
    return static_cast<I64>(X);
  }
}

// Value has been checked against the variable's kind (Acceptable below).
template <class T>
T FromValue(const V& Value) {
  if constexpr (std::is_same_v<T, bool>) {
    return std::get<bool>(Value);
  } else if constexpr (std::is_same_v<T, double>) {
    return std::get<double>(Value);
  } else if constexpr (std::is_same_v<T, std::string>) {
    return std::get<std::string>(Value);
  } else if constexpr (std::is_same_v<T, char>) {
    return std::get<std::string>(Value)[0];
  } else {
    return static_cast<T>(std::get<I64>(Value));
  }
}

template <auto F>
using FieldType = std::remove_cvref_t<decltype(std::declval<D&>().*F)>;

template <auto F>
V GetField(const D& Vars) {
  return ToValue(Vars.*F);
}
template <auto F>
void StoreField(D& Vars, const V& Value) {
  Vars.*F = FromValue<FieldType<F>>(Value);
}
template <auto F>
bool SetField(D& Vars, const V& Value) {
  StoreField<F>(Vars, Value);
  return true;
}
template <auto F>
void CopyField(D& Dest, const D& Source) {
  Dest.*F = Source.*F;
}
template <auto F, auto M>
bool CallSetter(D& Vars, const V& Value) {
  (Vars.*M)(FromValue<FieldType<F>>(Value));
  return true;
}

// A variable whose setter writes the field.
template <auto F>
TDrawingVarDesc Field(std::string_view Name, std::string_view SysVar, TDrawingVarKind Kind, std::string_view Type,
                      V Default) {
  TDrawingVarDesc d{Name, SysVar, Kind, Type, std::move(Default)};
  d.Get = GetField<F>;
  d.Set = SetField<F>;
  d.Store = StoreField<F>;
  d.Copy = CopyField<F>;
  return d;
}

// A variable whose setter notifies.
template <auto F, auto M>
TDrawingVarDesc Notifying(std::string_view Name, std::string_view SysVar, TDrawingVarKind Kind,
                          std::string_view Type, V Default) {
  TDrawingVarDesc d = Field<F>(Name, SysVar, Kind, Type, std::move(Default));
  d.Set = CallSetter<F, M>;
  d.Notifies = true;
  return d;
}

TDrawingVarDesc WithRange(TDrawingVarDesc d, velmo::TDrawingVarRange Range, double Min, double Max) {
  d.Range = Range;
  d.Min = Min;
  d.Max = Max;
  return d;
}

// Neither reset by ResetToDefaults nor copied by Assign.
TDrawingVarDesc Kept(TDrawingVarDesc d) {
  d.Reset = false;
  d.Assigned = false;
  return d;
}

// --- The two references ------------------------------------------------------------

V GetCurrentLayerName(const D& Vars) { return Vars.CurrentLayer != nullptr ? Vars.CurrentLayer->Name : std::string(); }

bool SetCurrentLayerByName(D& Vars, const V& Value) {
  TLayer* l = Vars.FindLayer(std::get<std::string>(Value));
  if (l == nullptr) return false;
  Vars.SetCurrentLayer(l);
  return true;
}

V ScaleListAssigned(const D& Vars) { return Vars.ScaleListRef != nullptr; }

// CurrentLinetypeName reads as "ByLayer" when empty.
V GetLinetypeName(const D& Vars) { return Vars.GetCurrentLinetypeName(); }

bool SetLinetypeName(D& Vars, const V& Value) {
  Vars.SetCurrentLinetypeName(std::get<std::string>(Value));
  return true;
}

// The string setters take a string_view.
template <auto F, void (D::*M)(std::string_view)>
bool CallTextSetter(D& Vars, const V& Value) {
  (Vars.*M)(std::get<std::string>(Value));
  return true;
}

template <auto F, void (D::*M)(std::string_view)>
TDrawingVarDesc NotifyingText(std::string_view Name, std::string_view SysVar, V Default) {
  TDrawingVarDesc d = Field<F>(Name, SysVar, velmo::dvkString, "string", std::move(Default));
  d.Set = CallTextSetter<F, M>;
  d.Notifies = true;
  return d;
}

constexpr auto B = velmo::dvkBoolean;
constexpr auto I = velmo::dvkInteger;
constexpr auto R = velmo::dvkDouble;
constexpr auto S = velmo::dvkString;
constexpr auto C = velmo::dvkColor;

constexpr I64 kByLayer = 0x1000000;
constexpr I64 kByBlock = 0x2000000;

std::vector<TDrawingVarDesc> BuildTable() {
  std::vector<TDrawingVarDesc> t;
  t.reserve(160);

  TDrawingVarDesc layer{"CurrentLayer", "", velmo::dvkLayer, "TLayer", std::string()};
  layer.Get = GetCurrentLayerName;
  layer.Set = SetCurrentLayerByName;
  layer.Notifies = true;
  t.push_back(Kept(layer));

  t.push_back(Field<&D::LUnits>("LUnits", "LUNITS", I, "LongInt", I64{2}));
  t.push_back(Field<&D::LUprec>("LUprec", "LUPREC", I, "LongInt", I64{4}));
  t.push_back(Notifying<&D::LtScale, &D::SetLtScale>("LtScale", "LTSCALE", R, "Double", 1.0));
  t.push_back(WithRange(Notifying<&D::CELTScale, &D::SetCELTScale>("CELTScale", "CELTSCALE", R, "Double", 1.0),
                        velmo::dvrClamp, 0.0001, 1e9));
  t.push_back(WithRange(Notifying<&D::MSLTScale, &D::SetMSLTScale>("MSLTScale", "MSLTSCALE", I, "LongInt", I64{1}),
                        velmo::dvrClamp, 0, 1));
  t.push_back(Notifying<&D::PointSize, &D::SetPointSize>("PointSize", "PDSIZE", R, "Double", 0.15));
  t.push_back(WithRange(Notifying<&D::PointStyle, &D::SetPointStyle>("PointStyle", "PDMODE", velmo::dvkEnum,
                                                                     "TPointStyle", I64{psCrossCircle}),
                        velmo::dvrRefuse, psDot, psTickTriangle));
  t.push_back(Kept(Field<&D::WipeoutFrame>("WipeoutFrame", "WIPEOUTFRAME", B, "Boolean", false)));
  t.push_back(Field<&D::LwDisplay>("LwDisplay", "LWDISPLAY", B, "Boolean", false));
  t.push_back(Notifying<&D::TextHeight, &D::SetTextHeight>("TextHeight", "TEXTSIZE", R, "Double", 2.5));
  t.push_back(Field<&D::CMLJust>("CMLJust", "CMLJUST", I, "LongInt", I64{0}));
  t.push_back(Field<&D::CMLScale>("CMLScale", "CMLSCALE", R, "Double", 1.0));
  t.push_back(Notifying<&D::DimScale, &D::SetDimScale>("DimScale", "DIMSCALE", R, "Double", 1.0));
  t.push_back(NotifyingText<&D::CurrentDimStyleName, &D::SetCurrentDimStyleName>("CurrentDimStyleName", "",
                                                                                   std::string("ISO-25")));
  t.push_back(Field<&D::CurrentMultilineStyleName>("CurrentMultilineStyleName", "", S, "string",
                                                   std::string("Standard")));
  t.push_back(Field<&D::SortEnts>("SortEnts", "SORTENTS", I, "LongInt", I64{127}));
  t.push_back(
      Field<&D::CurrentTableStyleName>("CurrentTableStyleName", "", S, "string", std::string("Standard")));
  t.push_back(
      Field<&D::CurrentMLeaderStyleName>("CurrentMLeaderStyleName", "", S, "string", std::string("Standard")));
  t.push_back(Field<&D::InsUnits>("InsUnits", "INSUNITS", I, "LongInt", I64{4}));
  t.push_back(Field<&D::AngBase>("AngBase", "ANGBASE", R, "Double", 0.0));
  t.push_back(Field<&D::PlineWid>("PlineWid", "PLINEWID", R, "Double", 0.0));
  t.push_back(Field<&D::PlineGen>("PlineGen", "PLINEGEN", B, "Boolean", false));
  t.push_back(Field<&D::QTextMode>("QTextMode", "QTEXTMODE", I, "LongInt", I64{0}));
  t.push_back(Field<&D::ViewRes>("ViewRes", "VIEWRES", I, "LongInt", I64{1000}));
  t.push_back(Field<&D::RegenMode>("RegenMode", "REGENMODE", I, "LongInt", I64{1}));
  TDrawingVarDesc regenQueued = Field<&D::RegenQueued>("RegenQueued", "", B, "Boolean", false);
  regenQueued.Assigned = false;  // reset, but never copied
  t.push_back(regenQueued);
  t.push_back(Field<&D::XClipFrame>("XClipFrame", "XCLIPFRAME", I, "LongInt", I64{2}));
  t.push_back(Field<&D::ImageFrame>("ImageFrame", "IMAGEFRAME", I, "LongInt", I64{1}));
  t.push_back(Field<&D::ImageQuality>("ImageQuality", "", I, "LongInt", I64{1}));
  t.push_back(Field<&D::MirrText>("MirrText", "MIRRTEXT", I, "LongInt", I64{0}));
  t.push_back(Field<&D::FillMode>("FillMode", "FILLMODE", I, "LongInt", I64{1}));
  t.push_back(Field<&D::FieldEval>("FieldEval", "FIELDEVAL", I, "LongInt", I64{31}));
  t.push_back(Field<&D::AttMode>("AttMode", "ATTMODE", I, "LongInt", I64{1}));
  t.push_back(Field<&D::Elevation>("Elevation", "ELEVATION", R, "Double", 0.0));
  t.push_back(Field<&D::Thickness>("Thickness", "THICKNESS", R, "Double", 0.0));
  t.push_back(Field<&D::TraceWid>("TraceWid", "TRACEWID", R, "Double", 0.05));
  t.push_back(Field<&D::DimLayer>("DimLayer", "DIMLAYER", S, "string", std::string()));
  t.push_back(Field<&D::AngDir>("AngDir", "ANGDIR", I, "LongInt", I64{0}));
  t.push_back(Field<&D::Measurement>("Measurement", "MEASUREMENT", I, "LongInt", I64{1}));
  t.push_back(Field<&D::AUnits>("AUnits", "AUNITS", I, "LongInt", I64{0}));
  t.push_back(Field<&D::AUprec>("AUprec", "AUPREC", I, "LongInt", I64{0}));
  t.push_back(Field<&D::UnitMode>("UnitMode", "UNITMODE", I, "LongInt", I64{0}));
  t.push_back(Field<&D::LimCheck>("LimCheck", "LIMCHECK", I, "LongInt", I64{0}));
  t.push_back(Field<&D::OrthoMode>("OrthoMode", "ORTHOMODE", B, "Boolean", false));
  t.push_back(Field<&D::SnapMode>("SnapMode", "SNAPMODE", B, "Boolean", false));
  t.push_back(Field<&D::GridUnit>("GridUnit", "", R, "Double", 10.0));
  t.push_back(Field<&D::GridMajor>("GridMajor", "", I, "LongInt", I64{5}));
  t.push_back(Field<&D::GridText>("GridText", "", B, "Boolean", false));
  t.push_back(Field<&D::ChamferDist1>("ChamferDist1", "CHAMFERA", R, "Double", 0.0));
  t.push_back(Field<&D::ChamferDist2>("ChamferDist2", "CHAMFERB", R, "Double", 0.0));
  t.push_back(Field<&D::FilletRadius>("FilletRadius", "FILLETRAD", R, "Double", 0.0));
  t.push_back(Field<&D::ChamferLength>("ChamferLength", "CHAMFERC", R, "Double", 0.0));
  t.push_back(Field<&D::ChamferAngle>("ChamferAngle", "CHAMFERD", R, "Double", 0.0));

  // The dimension variables (DimScale above is one of them).
  t.push_back(Notifying<&D::DimClrD, &D::SetDimClrD>("DimClrD", "DIMCLRD", C, "TColor", kByBlock));
  t.push_back(Notifying<&D::DimLwd, &D::SetDimLwd>("DimLwd", "DIMLWD", I, "LongInt", I64{-2}));
  t.push_back(Notifying<&D::DimDle, &D::SetDimDle>("DimDle", "DIMDLE", R, "Double", 0.0));
  t.push_back(Notifying<&D::DimDli, &D::SetDimDli>("DimDli", "DIMDLI", R, "Double", 3.75));
  t.push_back(Field<&D::DimSd1>("DimSd1", "DIMSD1", B, "Boolean", false));
  t.push_back(Field<&D::DimSd2>("DimSd2", "DIMSD2", B, "Boolean", false));
  t.push_back(Notifying<&D::DimClrE, &D::SetDimClrE>("DimClrE", "DIMCLRE", C, "TColor", kByBlock));
  t.push_back(Notifying<&D::DimLwe, &D::SetDimLwe>("DimLwe", "DIMLWE", I, "LongInt", I64{-2}));
  t.push_back(Notifying<&D::DimExe, &D::SetDimExe>("DimExe", "DIMEXE", R, "Double", 1.25));
  t.push_back(Notifying<&D::DimExo, &D::SetDimExo>("DimExo", "DIMEXO", R, "Double", 0.625));
  t.push_back(Field<&D::DimSe1>("DimSe1", "DIMSE1", B, "Boolean", false));
  t.push_back(Field<&D::DimSe2>("DimSe2", "DIMSE2", B, "Boolean", false));
  t.push_back(Notifying<&D::DimBlk, &D::SetDimBlk>("DimBlk", "DIMBLK", I, "LongInt", I64{0}));
  t.push_back(Notifying<&D::DimBlk2, &D::SetDimBlk2>("DimBlk2", "DIMBLK2", I, "LongInt", I64{0}));
  t.push_back(Notifying<&D::DimLdrBlk, &D::SetDimLdrBlk>("DimLdrBlk", "DIMLDRBLK", I, "LongInt", I64{0}));
  t.push_back(Notifying<&D::DimAsz, &D::SetDimAsz>("DimAsz", "DIMASZ", R, "Double", 2.5));
  t.push_back(Notifying<&D::DimTsz, &D::SetDimTsz>("DimTsz", "DIMTSZ", R, "Double", 0.0));
  t.push_back(Notifying<&D::DimCen, &D::SetDimCen>("DimCen", "DIMCEN", R, "Double", 2.5));
  t.push_back(Notifying<&D::DimArcSym, &D::SetDimArcSym>("DimArcSym", "DIMARCSYM", I, "LongInt", I64{0}));
  t.push_back(NotifyingText<&D::DimTxSty, &D::SetDimTxSty>("DimTxSty", "", std::string("Standard")));
  t.push_back(Notifying<&D::DimClrT, &D::SetDimClrT>("DimClrT", "DIMCLRT", C, "TColor", kByBlock));
  t.push_back(Notifying<&D::DimTxt, &D::SetDimTxt>("DimTxt", "DIMTXT", R, "Double", 2.5));
  t.push_back(Notifying<&D::DimTad, &D::SetDimTad>("DimTad", "DIMTAD", I, "LongInt", I64{1}));
  t.push_back(Notifying<&D::DimJust, &D::SetDimJust>("DimJust", "DIMJUST", I, "LongInt", I64{0}));
  t.push_back(Notifying<&D::DimGap, &D::SetDimGap>("DimGap", "DIMGAP", R, "Double", 0.625));
  t.push_back(Field<&D::DimTih>("DimTih", "DIMTIH", B, "Boolean", false));
  t.push_back(Field<&D::DimToh>("DimToh", "DIMTOH", B, "Boolean", false));
  t.push_back(Notifying<&D::DimAtFit, &D::SetDimAtFit>("DimAtFit", "DIMATFIT", I, "LongInt", I64{3}));
  t.push_back(Notifying<&D::DimTMove, &D::SetDimTMove>("DimTMove", "DIMTMOVE", I, "LongInt", I64{0}));
  t.push_back(Field<&D::DimTix>("DimTix", "DIMTIX", B, "Boolean", false));
  t.push_back(Field<&D::DimTofl>("DimTofl", "DIMTOFL", B, "Boolean", true));
  t.push_back(Field<&D::DimSoxd>("DimSoxd", "DIMSOXD", B, "Boolean", false));
  t.push_back(Notifying<&D::DimLUnit, &D::SetDimLUnit>("DimLUnit", "DIMLUNIT", I, "LongInt", I64{2}));
  t.push_back(Notifying<&D::DimDec, &D::SetDimDec>("DimDec", "DIMDEC", I, "LongInt", I64{2}));
  t.push_back(Notifying<&D::DimDSep, &D::SetDimDSep>("DimDSep", "DIMDSEP", velmo::dvkChar, "Char", std::string(",")));
  t.push_back(Notifying<&D::DimRnd, &D::SetDimRnd>("DimRnd", "DIMRND", R, "Double", 0.0));
  t.push_back(NotifyingText<&D::DimPrefix, &D::SetDimPrefix>("DimPrefix", "", std::string()));
  t.push_back(NotifyingText<&D::DimSuffix, &D::SetDimSuffix>("DimSuffix", "", std::string()));
  t.push_back(Notifying<&D::DimLFac, &D::SetDimLFac>("DimLFac", "DIMLFAC", R, "Double", 1.0));
  t.push_back(Notifying<&D::DimZin, &D::SetDimZin>("DimZin", "DIMZIN", I, "LongInt", I64{8}));
  t.push_back(Notifying<&D::DimAUnit, &D::SetDimAUnit>("DimAUnit", "DIMAUNIT", I, "LongInt", I64{0}));
  t.push_back(Notifying<&D::DimADec, &D::SetDimADec>("DimADec", "DIMADEC", I, "LongInt", I64{0}));

  // New entities.
  t.push_back(Notifying<&D::CurrentColor, &D::SetCurrentColor>("CurrentColor", "", C, "TColor", kByLayer));
  t.push_back(WithRange(Notifying<&D::CurrentLinetype, &D::SetCurrentLinetype>(
                            "CurrentLinetype", "", velmo::dvkEnum, "TLineType", I64{ltByLayer}),
                        velmo::dvrRefuse, ltByLayer, ltHidden));
  TDrawingVarDesc ltName = Field<&D::CurrentLinetypeName>("CurrentLinetypeName", "", S, "string",
                                                          std::string("ByLayer"));
  ltName.Get = GetLinetypeName;
  ltName.Set = SetLinetypeName;
  ltName.Notifies = true;
  t.push_back(ltName);
  t.push_back(Notifying<&D::CurrentLineWidth, &D::SetCurrentLineWidth>("CurrentLineWidth", "CELWEIGHT", I,
                                                                       "LongInt", I64{-1}));
  t.push_back(
      Field<&D::CurrentTextStyleName>("CurrentTextStyleName", "", S, "string", std::string("Standard")));

  // Hatching.
  t.push_back(Field<&D::HPName>("HPName", "", S, "string", std::string("SOLID")));
  t.push_back(Field<&D::HPScale>("HPScale", "", R, "Double", 1.0));
  t.push_back(Field<&D::HPAng>("HPAng", "", R, "Double", 0.0));
  t.push_back(Field<&D::HPColor>("HPColor", "", C, "TColor", kByLayer));
  t.push_back(Field<&D::HPAssoc>("HPAssoc", "", B, "Boolean", true));
  t.push_back(Field<&D::HPBackgroundColor>("HPBackgroundColor", "", C, "TColor", I64{-1}));
  t.push_back(Field<&D::HPTransparency>("HPTransparency", "", velmo::dvkByte, "Byte", I64{255}));
  t.push_back(Field<&D::HPDrawOrder>("HPDrawOrder", "", I, "LongInt", I64{3}));
  t.push_back(Field<&D::HPOriginX>("HPOriginX", "", R, "Double", 0.0));
  t.push_back(Field<&D::HPOriginY>("HPOriginY", "", R, "Double", 0.0));
  t.push_back(Field<&D::HPOriginMode>("HPOriginMode", "", I, "LongInt", I64{0}));
  t.push_back(Field<&D::HPDouble>("HPDouble", "", B, "Boolean", false));
  t.push_back(Field<&D::HPSpace>("HPSpace", "", R, "Double", 1.0));
  t.push_back(Field<&D::HPType>("HPType", "", I, "LongInt", I64{1}));
  t.push_back(Field<&D::HPBound>("HPBound", "", I, "LongInt", I64{1}));
  t.push_back(Field<&D::HPIslandDetection>("HPIslandDetection", "", I, "LongInt", I64{0}));
  t.push_back(Field<&D::HPSeparate>("HPSeparate", "", B, "Boolean", false));
  t.push_back(Field<&D::HPMaxLines>("HPMaxLines", "", I, "LongInt", I64{1000000}));
  t.push_back(Field<&D::HPLayer>("HPLayer", "", S, "string", std::string()));
  t.push_back(Field<&D::HPAnnotative>("HPAnnotative", "HPANNOTATIVE", B, "Boolean", false));

  // Annotation scale.
  t.push_back(Field<&D::CAnnoScale>("CAnnoScale", "", S, "string", std::string("1:1")));
  t.push_back(Field<&D::AnnoAllVisible>("AnnoAllVisible", "", I, "LongInt", I64{1}));
  TDrawingVarDesc scaleList{"ScaleListRef", "", velmo::dvkObject, "TObject", false};
  scaleList.Get = ScaleListAssigned;
  t.push_back(Kept(scaleList));
  return t;
}

bool SameNameAscii(std::string_view A, std::string_view B) {
  if (A.size() != B.size()) return false;
  for (std::size_t i = 0; i < A.size(); ++i) {
    char a = A[i], b = B[i];
    if (a >= 'a' && a <= 'z') a = static_cast<char>(a - 'a' + 'A');
    if (b >= 'a' && b <= 'z') b = static_cast<char>(b - 'a' + 'A');
    if (a != b) return false;
  }
  return true;
}

// Brings Value into the form the variable's setter takes; false when it is
// not a value of the variable's type.
bool Acceptable(const TDrawingVarDesc& d, V& Value) {
  const auto* i = std::get_if<I64>(&Value);
  switch (d.Kind) {
    case velmo::dvkBoolean:
      return std::holds_alternative<bool>(Value);
    case velmo::dvkDouble:
      if (i != nullptr) Value = static_cast<double>(*i);
      return std::holds_alternative<double>(Value);
    case velmo::dvkInteger:
    case velmo::dvkColor:
      return i != nullptr && *i >= std::numeric_limits<std::int32_t>::min() &&
             *i <= std::numeric_limits<std::int32_t>::max();
    case velmo::dvkByte:
      return i != nullptr && *i >= 0 && *i <= 255;
    case velmo::dvkEnum:
      return i != nullptr && static_cast<double>(*i) >= d.Min && static_cast<double>(*i) <= d.Max;
    case velmo::dvkChar: {
      const auto* s = std::get_if<std::string>(&Value);
      return s != nullptr && s->size() == 1;
    }
    case velmo::dvkString:
    case velmo::dvkLayer:
      return std::holds_alternative<std::string>(Value);
    case velmo::dvkObject:
      return false;
  }
  return false;
}

}  // namespace

const std::vector<velmo::TDrawingVarDesc>& velmo::DrawingVarTable() {
  static const std::vector<TDrawingVarDesc> table = BuildTable();
  return table;
}

const velmo::TDrawingVarDesc* velmo::FindDrawingVar(std::string_view Name) {
  for (const TDrawingVarDesc& d : DrawingVarTable())
    if (SameNameAscii(d.Name, Name)) return &d;
  return nullptr;
}

velmo::TDrawingVarValue velmo::GetDrawingVar(const TCADDrawingVars& Vars, std::string_view Name) {
  const TDrawingVarDesc* d = FindDrawingVar(Name);
  if (d == nullptr || d->Get == nullptr) return {};
  return d->Get(Vars);
}

bool velmo::SetDrawingVar(TCADDrawingVars& Vars, std::string_view Name, const TDrawingVarValue& Value) {
  const TDrawingVarDesc* d = FindDrawingVar(Name);
  if (d == nullptr || d->Set == nullptr) return false;
  V v = Value;
  if (!Acceptable(*d, v)) return false;
  return d->Set(Vars, v);
}
