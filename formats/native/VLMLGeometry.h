// Native-format elements of the simple geometric entities, DOM and streamed.
//
// Every kind has a DOM writer (after the common attributes: sets `type` and
// the kind's attributes and children), a DOM reader that makes a new entity
// for the drawing without its common attributes (the caller applies
// DomReadEntityAttrs), the same reader filling an entity already made
// (velmo::Read…Into, used by the type dispatch), and a streamed writer that
// prints the whole element: `<Entity type="…"` with the common attributes
// and the kind's attributes on one line, one line per child, "</Entity>".
//
// Kinds whose entity classes do not exist yet (shape, ellipse, rectangle,
// arrow, construction line) join this file with them.
#pragma once

#include <memory>
#include <pugixml.hpp>

#include "entities/CADArc.h"
#include "entities/CADCircle.h"
#include "entities/CADLine.h"
#include "entities/CADPoint.h"
#include "formats/native/VLMLValues.h"

class TCADCanvas;

// Line ("Line"): children Start (vertex 0) and End (vertex 1).
void WriteLineElement(pugi::xml_node Element, TCADLine& Line);
std::unique_ptr<TCADLine> ReadLineElement(pugi::xml_node Element, TCADCanvas* Canvas);
void EmitLineElement(velmo::TVLMLTextWriter& Out, TCADLine& Line);

// Point ("Point"): DOM child Pt, attributes pointStyle (default "Dot") and
// pointSize (default 0), the entity's own marker style and size. The
// streamed form puts the position in a Position child and also writes
// pointStyle and pointSize (after the common attributes), which the streamed
// reader takes, so a point keeps its marker through a save.
void WritePointElement(pugi::xml_node Element, TCADPoint& Point);
std::unique_ptr<TCADPoint> ReadPointElement(pugi::xml_node Element, TCADCanvas* Canvas);
void EmitPointElement(velmo::TVLMLTextWriter& Out, TCADPoint& Point);

// Arc ("Arc"): children Start, Mid, End (vertices 0, 1, 2) and Normal when
// the normal is not +Z. The reader appends the three points and sets the
// normal from a Normal child (normalised; +Z for a vector too short).
void WriteArcElement(pugi::xml_node Element, TCADArc& Arc);
std::unique_ptr<TCADArc> ReadArcElement(pugi::xml_node Element, TCADCanvas* Canvas);
void EmitArcElement(velmo::TVLMLTextWriter& Out, TCADArc& Arc);

// Circle ("Circle"): attribute radius (default 1), child Center (vertex 0)
// and Normal when the normal is not +Z.
void WriteCircleElement(pugi::xml_node Element, TCADCircle& Circle);
std::unique_ptr<TCADCircle> ReadCircleElement(pugi::xml_node Element, TCADCanvas* Canvas);
void EmitCircleElement(velmo::TVLMLTextWriter& Out, TCADCircle& Circle);

namespace velmo {
// The readers' bodies, filling an entity made by the class's constructor.
void ReadLineInto(pugi::xml_node Element, TCADLine& Line);
void ReadPointInto(pugi::xml_node Element, TCADPoint& Point);
void ReadArcInto(pugi::xml_node Element, TCADArc& Arc);
void ReadCircleInto(pugi::xml_node Element, TCADCircle& Circle);

// `<Entity type="Type"` followed by the common attributes (no ">").
std::string StreamEntityStart(std::string_view Type, TDrawObject& Entity);
// True when the normal is +Z: X and Y within 1e-9 of 0 and Z positive.
bool IsDefaultNormal(const TPoint3D& Normal);
}  // namespace velmo
