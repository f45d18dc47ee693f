// Native-format element of the hatch ("Hatch"), DOM and streamed.
//
// Children, each only when it has something to say: "Points" (the outer
// boundary, always), "HatchPattern" (the resolved pattern the hatch holds,
// with one "PatternLine" per line family), "HatchBulges" (the bulges of the
// outer edges when any is not 0), "HatchIslands" (the island mode and one
// "HatchIsland" of "V" points per loop), "HatchGradient" and "HatchOptions"
// (associative, double, pattern type, style and pattern origin when any
// differs from its neutral value). Pattern name, scale, angle, colours and
// transparency are the common fill attributes.
//
// Number texts: boundary and island points follow the form (DOM number text
// or streamed number text); pattern lines, gradient, options and number lists
// use the DOM number text in both forms.
#pragma once

#include <memory>
#include <pugixml.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "entities/CADHatch.h"
#include "formats/native/VLMLValues.h"

class TCADCanvas;

void WriteHatchElement(pugi::xml_node Element, TCADHatch& Hatch);
void WriteHatchPatternChild(pugi::xml_node Element, TCADHatch& Hatch);
void WriteHatchExtraChildren(pugi::xml_node Element, TCADHatch& Hatch);

// A new hatch for Owner with the element's boundary, bulges, islands,
// gradient, options and pattern: the stored "HatchPattern" when there is
// one, else the named pattern of the element's fill attributes resolved for
// the drawing's measurement system.
std::unique_ptr<TCADHatch> ReadHatchElement(pugi::xml_node Element, TCADCanvas* Owner);

void EmitHatchElement(velmo::TVLMLTextWriter& Out, TCADHatch& Hatch);
void EmitHatchPatternChild(velmo::TVLMLTextWriter& Out, TCADHatch& Hatch);
void EmitHatchExtraChildren(velmo::TVLMLTextWriter& Out, TCADHatch& Hatch);

// The numbers joined by "," in the DOM number text.
std::string FormatNumberList(const std::vector<double>& Values);
// Pieces split at ",", trimmed; pieces that are no number are dropped.
std::vector<double> ParseNumberList(std::string_view Text);

// Stores the pattern name, scale and angle on the hatch and resolves the
// named pattern for the measurement system.
void ApplyNamedHatchPattern(TCADHatch& Hatch, std::string_view Name, std::int32_t Measurement, double Scale,
                            double Angle);

namespace velmo {
void ReadHatchInto(pugi::xml_node Element, TCADHatch& Hatch);
}  // namespace velmo
