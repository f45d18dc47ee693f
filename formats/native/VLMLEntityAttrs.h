// The attributes every `Entity` element of the native drawing format carries,
// whatever its type: identity (handle, owner handle, name, description, tag),
// provider texts, annotative representations, extension data, the drawing
// attributes (layer, colour, line width, linetype, custom linetype, linetype
// scale, thickness) and the inline fill.
//
// DomWriteEntityAttrs and StreamEntityAttrs write them (the streamed form in
// a fixed order, always with customLt and ltScale); DomReadEntityAttrs
// applies them to an entity that a kind's reader has already made.
#pragma once

#include <pugixml.hpp>
#include <string>

#include "formats/native/VLMLValues.h"

class TCADCanvas;
class TDrawObject;

// Sets the common attributes on an Entity element. Stores the entity's
// current state into its current annotative representation first.
void DomWriteEntityAttrs(pugi::xml_node Element, TDrawObject& Entity);

// Applies the common attributes of Element to Entity: handle, owner handle,
// extension data, name (only when the entity has none), description, tag,
// representations, provider texts, colour, line width (through the
// context's legacy rule), linetype, custom linetype, linetype scale,
// thickness, the fill, and last the layer: the drawing's layer of that name,
// else its layer "0", created when missing. With Canvas nullptr the layer is
// left alone.
void DomReadEntityAttrs(pugi::xml_node Element, TDrawObject& Entity, TCADCanvas* Canvas,
                        const velmo::TVLMLContext& Ctx);

// The streamed attribute text: begins with a blank, ends with a closing
// quotation mark; the caller writes `<Entity type="…"` before it and its own
// attributes and ">" after it.
std::string StreamEntityAttrs(TDrawObject& Entity);
// ` thickness="…"` when the thickness is not 0, else empty.
std::string StreamThicknessAttr(TDrawObject& Entity);
