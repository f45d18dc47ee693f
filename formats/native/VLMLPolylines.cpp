#include "formats/native/VLMLPolylines.h"

#include <cmath>

#include "canvas/CADCanvas.h"
#include "core/NumberText.h"
#include "formats/native/VLMLEntityAttrs.h"
#include "formats/native/VLMLGeometry.h"
#include "formats/native/VLMLHatch.h"

namespace {

// Calls F(index, value text) for every usable "index:value;" item.
template <class F>
void ForEachIndexedItem(std::string_view Text, F&& Use) {
  std::size_t start = 0;
  while (start < Text.size()) {
    std::size_t end = Text.find(';', start);
    if (end == std::string_view::npos) end = Text.size();
    const std::string_view item = Text.substr(start, end - start);
    const std::size_t colon = item.find(':');
    int index = 0;
    if (colon != std::string_view::npos && colon > 0 && velmo::TryStrToInt(item.substr(0, colon), index))
      Use(index, item.substr(colon + 1));
    start = end + 1;
  }
}

bool ReadNumber(std::string_view Text, double& Value) { return velmo::TryStrToFloat(velmo::TrimView(Text), Value); }

bool HasAnyTangent(const TCADPolyline& P) {
  for (int i = 0; i < P.PointCount(); ++i)
    if (P.HasTangent(i)) return true;
  return false;
}

}  // namespace

// --- Tangents and widths ------------------------------------------------------------

std::string PolylineTangentsText(TCADPolyline& Polyline) {
  std::string text;
  for (int i = 0; i < Polyline.PointCount(); ++i) {
    if (!Polyline.HasTangent(i)) continue;
    text += velmo::IntToStr(i);
    text += ':';
    text += velmo::DomFloatText(Polyline.GetTangent(i));
    text += ';';
  }
  return text;
}

void DomWriteTangents(pugi::xml_node Element, TCADPolyline& Polyline) {
  const std::string text = PolylineTangentsText(Polyline);
  if (!text.empty()) DomSetAttr(Element, "tangents", text);
}

void ApplyTangentsText(TCADPolyline& Polyline, std::string_view Text) {
  ForEachIndexedItem(Text, [&](int Index, std::string_view Value) {
    double angle = 0.0;
    if (ReadNumber(Value, angle)) Polyline.SetTangent(Index, angle);
  });
}

void DomReadTangents(pugi::xml_node Element, TCADPolyline& Polyline) {
  ApplyTangentsText(Polyline, DomGetAttr(Element, "tangents", ""));
}

namespace velmo {

std::int32_t ReadSplineSteps(pugi::xml_node Element, const char* Name, std::int32_t Default) {
  const std::int32_t steps = DomGetInt(Element, Name, Default);
  return (steps >= 1 && steps <= MaxSplineSteps) ? steps : Default;
}

std::string PolylineWidthsText(TCADPolyline& Polyline) {
  std::string text;
  if (!Polyline.HasWidths()) return text;
  for (int i = 0; i < Polyline.PointCount(); ++i) {
    const double s = Polyline.GetStartWidth(i);
    const double e = Polyline.GetEndWidth(i);
    if (s == 0.0 && e == 0.0) continue;
    text += IntToStr(i);
    text += ':';
    text += DomFloatText(s);
    text += ',';
    text += DomFloatText(e);
    text += ';';
  }
  return text;
}

void ApplyWidthsText(TCADPolyline& Polyline, std::string_view Text) {
  ForEachIndexedItem(Text, [&](int Index, std::string_view Value) {
    const std::size_t comma = Value.find(',');
    if (comma == std::string_view::npos) return;
    double s = 0.0, e = 0.0;
    if (ReadNumber(Value.substr(0, comma), s) && ReadNumber(Value.substr(comma + 1), e))
      Polyline.SetSegmentWidths(Index, s, e);
  });
}

std::string NumberListText(const std::vector<double>& Values, bool Exact) {
  std::string text;
  for (std::size_t i = 0; i < Values.size(); ++i) {
    if (i > 0) text += ',';
    text += Exact ? StreamFloatText(Values[i]) : DomFloatText(Values[i]);
  }
  return text;
}

void ApplySplineNurbs(TCADSpline& Spline, bool Nurbs, std::int32_t Degree, std::string_view KnotsText,
                      std::string_view WeightsText) {
  if (!Nurbs || Degree < 1 || Degree > MaxNurbsDegree) return;
  Spline.SetNurbs(Degree, ParseNumberList(KnotsText), ParseNumberList(WeightsText));
}

void ReadSplineInto(pugi::xml_node Element, TCADSpline& Spline) {
  Spline.SetClosed(DomGetBool(Element, "closed", false));
  Spline.SetTension(DomGetFloat(Element, "tension", 0.5));
  Spline.SetSteps(ReadSplineSteps(Element, "steps", 20));
  Spline.ShowPoints = DomGetBool(Element, "showPoints", false);
  DomReadPoints(Element, Spline, false);
  ApplySplineNurbs(Spline, DomGetBool(Element, "nurbs", false), DomGetInt(Element, "degree", 3),
                   DomGetAttr(Element, "knots", ""), DomGetAttr(Element, "weights", ""));
  Spline.UpdateBounds();
}

void Read3DPolylineInto(pugi::xml_node Element, TCAD3DPolyline& Polyline) {
  Polyline.Closed = DomGetBool(Element, "closed", false);
  Polyline.SplineFlag = DomGetBool(Element, "splineFlag", false);
  Polyline.SplineSteps = ReadSplineSteps(Element, "splineSteps", 20);
  Polyline.SplineType = DomGetInt(Element, "splineType", 6);
  DomReadPoints(Element, Polyline, false);
  Polyline.UpdateBounds();
}

void ReadPolylineInto(pugi::xml_node Element, TCADPolyline& Polyline) {
  Polyline.Closed = DomGetBool(Element, "closed", false);
  Polyline.SplineFlag = DomGetBool(Element, "splineFlag", false);
  Polyline.SplineSteps = ReadSplineSteps(Element, "splineSteps", 20);
  Polyline.SplineType = DomGetInt(Element, "splineType", 6);
  Polyline.ShowPoints = DomGetBool(Element, "showPoints", false);
  DomReadPoints(Element, Polyline, true);
  // Only an elevation that differs from the current one moves the vertices.
  Polyline.SetElevation(DomGetFloat(Element, "elevation", 0.0));
  DomReadTangents(Element, Polyline);
  Polyline.CurveFit = DomGetBool(Element, "curveFit", false);
  Polyline.Heavy = DomGetBool(Element, "heavy", false);
  if (!DomGetAttr(Element, "normalZ", "").empty())
    Polyline.SetNormal(TPoint3D{DomGetFloat(Element, "normalX", 0.0), DomGetFloat(Element, "normalY", 0.0),
                                DomGetFloat(Element, "normalZ", 1.0)});
  ApplyWidthsText(Polyline, DomGetAttr(Element, "widths", ""));
  Polyline.LinetypeGeneration = DomGetBool(Element, "linetypeGen", false);
  Polyline.UpdateBounds();
}

}  // namespace velmo

// --- Polyline element ----------------------------------------------------------------

void WritePolylineElement(pugi::xml_node Element, TCADPolyline& Polyline) {
  DomSetAttr(Element, "type", "Polyline");
  DomSetBool(Element, "closed", Polyline.Closed);
  DomSetBool(Element, "splineFlag", Polyline.SplineFlag);
  DomSetInt(Element, "splineSteps", Polyline.SplineSteps);
  if (Polyline.SplineFlag) DomSetInt(Element, "splineType", Polyline.SplineType);
  DomSetBool(Element, "showPoints", Polyline.ShowPoints);
  if (std::fabs(Polyline.Elevation) > 1e-12) DomSetFloat(Element, "elevation", Polyline.Elevation);
  if (Polyline.CurveFit) DomSetAttr(Element, "curveFit", "true");
  if (Polyline.Heavy) DomSetAttr(Element, "heavy", "true");
  if (!velmo::IsDefaultNormal(Polyline.Normal)) {
    DomSetFloat(Element, "normalX", Polyline.Normal.X);
    DomSetFloat(Element, "normalY", Polyline.Normal.Y);
    DomSetFloat(Element, "normalZ", Polyline.Normal.Z);
  }
  if (HasAnyTangent(Polyline)) DomWriteTangents(Element, Polyline);
  const std::string widths = velmo::PolylineWidthsText(Polyline);
  if (!widths.empty()) DomSetAttr(Element, "widths", widths);
  if (Polyline.LinetypeGeneration) DomSetAttr(Element, "linetypeGen", "true");
  DomWritePoints(Element, Polyline, true);
}

std::unique_ptr<TCADPolyline> ReadPolylineElement(pugi::xml_node Element, TCADCanvas* Canvas) {
  auto polyline = std::make_unique<TCADPolyline>(Canvas);
  velmo::ReadPolylineInto(Element, *polyline);
  return polyline;
}

void EmitPolylineElement(velmo::TVLMLTextWriter& Out, TCADPolyline& Polyline) {
  using velmo::StreamAppendAttr;
  std::string line = velmo::StreamEntityStart("Polyline", Polyline);
  StreamAppendAttr(line, "closed", Polyline.Closed ? "true" : "false");
  StreamAppendAttr(line, "splineFlag", Polyline.SplineFlag ? "true" : "false");
  StreamAppendAttr(line, "splineSteps", velmo::IntToStr(Polyline.SplineSteps));
  StreamAppendAttr(line, "showPoints", Polyline.ShowPoints ? "true" : "false");
  if (std::fabs(Polyline.Elevation) > 1e-12) StreamAppendAttr(line, "elevation", StreamFloatText(Polyline.Elevation));
  if (Polyline.SplineFlag) StreamAppendAttr(line, "splineType", velmo::IntToStr(Polyline.SplineType));
  if (Polyline.CurveFit) StreamAppendAttr(line, "curveFit", "true");
  const std::string tangents = PolylineTangentsText(Polyline);
  if (!tangents.empty()) StreamAppendAttr(line, "tangents", tangents);
  if (!velmo::IsDefaultNormal(Polyline.Normal)) {
    StreamAppendAttr(line, "normalX", StreamFloatText(Polyline.Normal.X));
    StreamAppendAttr(line, "normalY", StreamFloatText(Polyline.Normal.Y));
    StreamAppendAttr(line, "normalZ", StreamFloatText(Polyline.Normal.Z));
  }
  // Beyond the first layout of the streamed element; older readers skip them.
  if (Polyline.Heavy) StreamAppendAttr(line, "heavy", "true");
  const std::string widths = velmo::PolylineWidthsText(Polyline);
  if (!widths.empty()) StreamAppendAttr(line, "widths", widths);
  if (Polyline.LinetypeGeneration) StreamAppendAttr(line, "linetypeGen", "true");
  Out.WriteLine(line + ">");
  StreamWritePointList(Out, Polyline, true);
  Out.WriteLine("</Entity>");
}

// --- Spline element ------------------------------------------------------------------

void WriteSplineElement(pugi::xml_node Element, TCADSpline& Spline) {
  DomSetAttr(Element, "type", "Spline");
  DomSetBool(Element, "closed", Spline.Closed);
  DomSetFloat(Element, "tension", Spline.Tension);
  DomSetInt(Element, "steps", Spline.Steps);
  DomSetBool(Element, "showPoints", Spline.ShowPoints);
  if (Spline.IsNurbs) {
    DomSetAttr(Element, "nurbs", "true");
    DomSetInt(Element, "degree", Spline.Degree);
    DomSetAttr(Element, "knots", velmo::NumberListText(Spline.Knots, false));
    if (!Spline.Weights.empty()) DomSetAttr(Element, "weights", velmo::NumberListText(Spline.Weights, false));
  }
  DomWritePoints(Element, Spline, false);
}

std::unique_ptr<TCADSpline> ReadSplineElement(pugi::xml_node Element, TCADCanvas* Canvas) {
  auto spline = std::make_unique<TCADSpline>(Canvas);
  velmo::ReadSplineInto(Element, *spline);
  return spline;
}

void EmitSplineElement(velmo::TVLMLTextWriter& Out, TCADSpline& Spline) {
  using velmo::StreamAppendAttr;
  std::string line = velmo::StreamEntityStart("Spline", Spline);
  StreamAppendAttr(line, "closed", Spline.Closed ? "true" : "false");
  StreamAppendAttr(line, "tension", StreamFloatText(Spline.Tension));
  StreamAppendAttr(line, "steps", velmo::IntToStr(Spline.Steps));
  StreamAppendAttr(line, "showPoints", Spline.ShowPoints ? "true" : "false");
  if (Spline.IsNurbs) {
    StreamAppendAttr(line, "nurbs", "true");
    StreamAppendAttr(line, "degree", velmo::IntToStr(Spline.Degree));
    StreamAppendAttr(line, "knots", velmo::NumberListText(Spline.Knots, true));
    if (!Spline.Weights.empty()) StreamAppendAttr(line, "weights", velmo::NumberListText(Spline.Weights, true));
  }
  Out.WriteLine(line + ">");
  StreamWritePointList(Out, Spline, false);
  Out.WriteLine("</Entity>");
}

// --- 3-D polyline element --------------------------------------------------------------

void Write3DPolylineElement(pugi::xml_node Element, TCAD3DPolyline& Polyline) {
  DomSetAttr(Element, "type", "3DPolyline");
  DomSetBool(Element, "closed", Polyline.Closed);
  DomSetBool(Element, "splineFlag", Polyline.SplineFlag);
  DomSetInt(Element, "splineSteps", Polyline.SplineSteps);
  if (Polyline.SplineFlag) DomSetInt(Element, "splineType", Polyline.SplineType);
  DomWritePoints(Element, Polyline, false);
}

std::unique_ptr<TCAD3DPolyline> Read3DPolylineElement(pugi::xml_node Element, TCADCanvas* Canvas) {
  auto polyline = std::make_unique<TCAD3DPolyline>(Canvas);
  velmo::Read3DPolylineInto(Element, *polyline);
  return polyline;
}

void Emit3DPolylineElement(velmo::TVLMLTextWriter& Out, TCAD3DPolyline& Polyline) {
  using velmo::StreamAppendAttr;
  std::string line = velmo::StreamEntityStart("3DPolyline", Polyline);
  StreamAppendAttr(line, "closed", Polyline.Closed ? "true" : "false");
  StreamAppendAttr(line, "splineFlag", Polyline.SplineFlag ? "true" : "false");
  StreamAppendAttr(line, "splineSteps", velmo::IntToStr(Polyline.SplineSteps));
  if (Polyline.SplineFlag) StreamAppendAttr(line, "splineType", velmo::IntToStr(Polyline.SplineType));
  Out.WriteLine(line + ">");
  StreamWritePointList(Out, Polyline, false);
  Out.WriteLine("</Entity>");
}
