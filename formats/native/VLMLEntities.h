// The entity dispatch of the native drawing format: one table ties every
// `type` name to its entity class and codecs, and the dispatchers turn one
// entity into one `Entity` element and back (DOM form) or print its
// streamed element.
//
// Writing tests the entity's class against the rows in table order (the
// first row whose class the entity is wins); an entity of no listed class is
// written with its common attributes and type "Unknown". Reading compares
// `type` exactly (letter case counts) with the rows, makes the entity of the
// row's class (the format's type names are its own: "3DPolyline" and
// "PolyfaceMesh" are registered as "3D Polyline" and "Polyface Mesh") and
// lets the row's reader fill it; unknown types, "Unknown" and a missing
// `type` give nullptr. The common attributes are not read here: callers apply
// DomReadEntityAttrs to what they get.
#pragma once

#include <memory>
#include <pugixml.hpp>
#include <string>

#include "formats/native/VLMLValues.h"

class TCADCanvas;
class TDrawObject;

// Appends an `Entity` element to Parent: common attributes, then the kind's
// writer. Returns the element.
pugi::xml_node WriteEntityElement(pugi::xml_node Parent, TDrawObject& Entity, const velmo::TVLMLContext& Ctx);

// The entity of an `Entity` element, made for Canvas and not added to it;
// nullptr for an unknown or missing type.
std::unique_ptr<TDrawObject> ReadEntityElement(pugi::xml_node Element, TCADCanvas* Canvas,
                                               const velmo::TVLMLContext& Ctx);

// Appends a `Blocks` element to Parent holding one `Block` per block
// definition of the drawing, in the drawing's order; nothing when the
// drawing has none.
void WriteBlocksElement(pugi::xml_node Parent, TCADCanvas& Canvas, const velmo::TVLMLContext& Ctx);

// Creates the block definitions of a `Blocks` element in the drawing (its
// AddBlock), each with the entities of its `Entities` children read with
// their common attributes. Children of other names are ignored at every
// level, and so are entities of unknown types.
void ReadBlocksElement(pugi::xml_node BlocksElement, TCADCanvas& Canvas, const velmo::TVLMLContext& Ctx);

// Hands a read entity to the drawing (AddObject gives it the drawing's
// defaults, the current layer among them). With KeepLayer, an entity that
// had a layer before and lost it to AddObject is moved back to it. nullptr:
// nothing.
void AddLoadedEntity(TCADCanvas& Canvas, std::unique_ptr<TDrawObject> Entity, bool KeepLayer);

namespace velmo {

// Prints the streamed element of Entity chosen by its class; false (and
// nothing printed) for a class without a streamed writer here.
bool EmitEntityElement(TVLMLTextWriter& Out, TDrawObject& Entity, const TVLMLContext& Ctx);

// The type name the writers give Entity ("Unknown" for a class not listed).
std::string VLMLTypeName(const TDrawObject& Entity);

}  // namespace velmo
