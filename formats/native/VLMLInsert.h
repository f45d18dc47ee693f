// Native-format element of the block reference ("Insert"): the insertion
// point child "InsertPt", the block name, scales, rotation, the grid of a
// multiple reference (all four values only when a count is above 1) and the
// child "Attributes" with one "Attribute" per attribute text (its value,
// height, rotation, visibility, tag, multiline flag, style, alignments, width
// factor, oblique angle and the "Pt" and "AlignPt" children). DOM writer and
// reader, streamed writer and streamed reader. Readers never fail: absent or
// unreadable values give the defaults; grid counts are clamped to the
// largest array a reference keeps.
#pragma once

#include <memory>
#include <pugixml.hpp>
#include <string_view>

#include "entities/CADInsert.h"
#include "formats/native/VLMLStream.h"
#include "formats/native/VLMLValues.h"

class TCADCanvas;

void WriteInsertElement(pugi::xml_node Element, TCADInsert& Insert);
void EmitInsertElement(velmo::TVLMLTextWriter& Out, TCADInsert& Insert);

namespace velmo {
void ReadInsertInto(pugi::xml_node Element, TCADInsert& Insert);
std::unique_ptr<TCADInsert> LoadInsert(const TStartTag& S, TVLMLLines Lines, TCADCanvas* Canvas);
}  // namespace velmo
