// Native-format elements of the vertex-list entities: the lightweight
// polyline ("Polyline"), in DOM and streamed form, with its per-vertex
// bulges and curve-fit tangents.
//
// The polyline element also carries what the format's first layout had no
// place for, as attributes that older readers ignore: the segment widths
// (`widths`), the linetype-generation flag (`linetypeGen`), and in the
// streamed form the heavy flag (`heavy`), which the streamed reader takes.
//
// The spline ("Spline") and 3-D polyline ("3DPolyline") elements: their
// flags and the vertex list without bulges. A spline in NURBS form also
// carries nurbs="true", its degree, its knots and (when it has any) its
// weights, so a control-point spline keeps its shape through a save; readers
// of the first layout ignore them and read the control points as fit
// points.
#pragma once

#include <memory>
#include <pugixml.hpp>
#include <string>
#include <string_view>

#include "entities/CAD3DPolyline.h"
#include "entities/CADPolyline.h"
#include "entities/CADSpline.h"
#include "formats/native/VLMLValues.h"

class TCADCanvas;

void WritePolylineElement(pugi::xml_node Element, TCADPolyline& Polyline);
std::unique_ptr<TCADPolyline> ReadPolylineElement(pugi::xml_node Element, TCADCanvas* Canvas);
void EmitPolylineElement(velmo::TVLMLTextWriter& Out, TCADPolyline& Polyline);

// "i:angle;" for every vertex i with a tangent, the angle in the DOM number
// text (in both forms); empty when no vertex has one.
std::string PolylineTangentsText(TCADPolyline& Polyline);
// Sets `tangents` when the text is not empty.
void DomWriteTangents(pugi::xml_node Element, TCADPolyline& Polyline);
// Items split at ";"; an item is used when its first ":" is not its first
// character, the text before reads as an integer and the text after as a
// number; vertices outside the polyline are ignored.
void ApplyTangentsText(TCADPolyline& Polyline, std::string_view Text);
void DomReadTangents(pugi::xml_node Element, TCADPolyline& Polyline);

// Spline ("Spline"): closed, tension, steps, showPoints, the NURBS data, the
// points. Reading: closed (false), tension (0.5), steps (20), showPoints
// (false), the points, then the NURBS data when nurbs is true.
void WriteSplineElement(pugi::xml_node Element, TCADSpline& Spline);
std::unique_ptr<TCADSpline> ReadSplineElement(pugi::xml_node Element, TCADCanvas* Canvas);
void EmitSplineElement(velmo::TVLMLTextWriter& Out, TCADSpline& Spline);

// 3-D polyline ("3DPolyline"): closed, splineFlag, splineSteps, splineType
// (only when fitted), the points. Reading: false, false, 20, 6.
void Write3DPolylineElement(pugi::xml_node Element, TCAD3DPolyline& Polyline);
std::unique_ptr<TCAD3DPolyline> Read3DPolylineElement(pugi::xml_node Element, TCADCanvas* Canvas);
void Emit3DPolylineElement(velmo::TVLMLTextWriter& Out, TCAD3DPolyline& Polyline);

namespace velmo {

// NURBS degrees above this read as no NURBS record: evaluation costs the
// square of the degree per point.
inline constexpr std::int32_t MaxNurbsDegree = 64;

// The numbers joined by ","; each in the DOM number text (Exact false) or
// the streamed one.
std::string NumberListText(const std::vector<double>& Values, bool Exact);
// Applies a NURBS record read from an element: nothing unless Nurbs; a
// degree outside 1..MaxNurbsDegree leaves the spline interpolated.
void ApplySplineNurbs(TCADSpline& Spline, bool Nurbs, std::int32_t Degree, std::string_view KnotsText,
                      std::string_view WeightsText);
void ReadSplineInto(pugi::xml_node Element, TCADSpline& Spline);
void Read3DPolylineInto(pugi::xml_node Element, TCAD3DPolyline& Polyline);

// Spline step counts outside 1..MaxSplineSteps read as the default: a step
// count sizes the drawn curve, and a hostile one must not exhaust memory.
inline constexpr std::int32_t MaxSplineSteps = 4096;
std::int32_t ReadSplineSteps(pugi::xml_node Element, const char* Name, std::int32_t Default);

// "i:start,end;" for every segment i with a width that is not 0, numbers in
// the DOM number text; empty when the polyline has no widths.
std::string PolylineWidthsText(TCADPolyline& Polyline);
// Items split at ";" read like tangents, the value being two numbers
// separated by ","; segments outside the polyline are ignored.
void ApplyWidthsText(TCADPolyline& Polyline, std::string_view Text);

void ReadPolylineInto(pugi::xml_node Element, TCADPolyline& Polyline);

}  // namespace velmo
