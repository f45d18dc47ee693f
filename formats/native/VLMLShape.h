// Native-format element of the shape entity ("Shape"), DOM and streamed:
// attributes size, rotation, widthFactor, oblique (numbers), shapeIndex
// (integer), shapeName and shapeFile (texts, written also when empty), and
// the insertion point as the child Pt. Missing values read as size 1,
// rotation 0, width factor 1, oblique 0, index 0, empty names and the
// origin. The readers only record the names: no shape file is opened.
#pragma once

#include <memory>
#include <pugixml.hpp>
#include <string_view>

#include "entities/CADShape.h"
#include "formats/native/VLMLStream.h"
#include "formats/native/VLMLValues.h"

class TCADCanvas;

void WriteShapeElement(pugi::xml_node Element, TCADShape& Shape);
std::unique_ptr<TCADShape> ReadShapeElement(pugi::xml_node Element, TCADCanvas* Canvas);
void EmitShapeElement(velmo::TVLMLTextWriter& Out, TCADShape& Shape);
// The streamed reader.
std::unique_ptr<TCADShape> StreamLoadShape(std::string_view StartLine, TVLMLLines Lines, TCADCanvas* Canvas);

namespace velmo {
void ReadShapeInto(pugi::xml_node Element, TCADShape& Shape);
std::unique_ptr<TCADShape> LoadShape(const TStartTag& S, TVLMLLines Lines, TCADCanvas* Canvas);
}  // namespace velmo
