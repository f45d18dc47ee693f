// Native-format elements of the vertex-list entities: the lightweight
// polyline ("Polyline"), in DOM and streamed form, with its per-vertex
// bulges and curve-fit tangents.
//
// The polyline element also carries what the format's first layout had no
// place for, as attributes that older readers ignore: the segment widths
// (`widths`), the linetype-generation flag (`linetypeGen`), and in the
// streamed form the heavy flag (`heavy`), which the streamed reader takes.
//
// The spline ("Spline") and 3-D polyline ("3DPolyline") elements join this
// file with their entity classes.
#pragma once

#include <memory>
#include <pugixml.hpp>
#include <string>
#include <string_view>

#include "entities/CADPolyline.h"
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

namespace velmo {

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
