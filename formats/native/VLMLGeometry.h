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
// The shape element joins this file with its entity class.
#pragma once

#include <memory>
#include <pugixml.hpp>

#include "entities/CADArc.h"
#include "entities/CADArrow.h"
#include "entities/CADCircle.h"
#include "entities/CADEllipse.h"
#include "entities/CADLine.h"
#include "entities/CADPoint.h"
#include "entities/CADRectangle.h"
#include "entities/CADXLine.h"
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

// Ellipse ("Ellipse"): attributes radiusX, radiusY, rotation, startParam,
// endParam (defaults 1, 0.5, 0, 0, 2 pi) and child Center; a reader sets the
// two parameters together (equal ones give the full turn).
void WriteEllipseElement(pugi::xml_node Element, TCADEllipse& Ellipse);
std::unique_ptr<TCADEllipse> ReadEllipseElement(pugi::xml_node Element, TCADCanvas* Canvas);
void EmitEllipseElement(velmo::TVLMLTextWriter& Out, TCADEllipse& Ellipse);

// Rectangle ("Rectangle"): children P1 and P2, the two opposite corners.
void WriteRectangleElement(pugi::xml_node Element, TCADRectangle& Rectangle);
std::unique_ptr<TCADRectangle> ReadRectangleElement(pugi::xml_node Element, TCADCanvas* Canvas);
void EmitRectangleElement(velmo::TVLMLTextWriter& Out, TCADRectangle& Rectangle);

// Arrow ("Arrow"): attributes arrowStart (default false), arrowEnd (true),
// arrowSize (5), arrowStyle ("Open" or "Filled"; default and any other text
// "Open"); children Start and End.
void WriteArrowElement(pugi::xml_node Element, TCADArrow& Arrow);
std::unique_ptr<TCADArrow> ReadArrowElement(pugi::xml_node Element, TCADCanvas* Canvas);
void EmitArrowElement(velmo::TVLMLTextWriter& Out, TCADArrow& Arrow);

// Construction line ("XLine"): children PassPoint and DirPoint; a DirPoint
// that reads as exactly the origin (a missing one too) becomes (1, 0, 0).
// The streamed and DOM forms also carry isRay="true" for a ray, which
// readers of the first layout ignore.
void WriteXLineElement(pugi::xml_node Element, TCADXLine& XLine);
std::unique_ptr<TCADXLine> ReadXLineElement(pugi::xml_node Element, TCADCanvas* Canvas);
void EmitXLineElement(velmo::TVLMLTextWriter& Out, TCADXLine& XLine);

namespace velmo {
// The readers' bodies, filling an entity made by the class's constructor.
void ReadLineInto(pugi::xml_node Element, TCADLine& Line);
void ReadPointInto(pugi::xml_node Element, TCADPoint& Point);
void ReadArcInto(pugi::xml_node Element, TCADArc& Arc);
void ReadCircleInto(pugi::xml_node Element, TCADCircle& Circle);
void ReadEllipseInto(pugi::xml_node Element, TCADEllipse& Ellipse);
void ReadRectangleInto(pugi::xml_node Element, TCADRectangle& Rectangle);
void ReadArrowInto(pugi::xml_node Element, TCADArrow& Arrow);
void ReadXLineInto(pugi::xml_node Element, TCADXLine& XLine);
// The direction point as read: exactly the origin becomes (1, 0, 0).
TPoint3D XLineDirPoint(const TPoint3D& P);

// `<Entity type="Type"` followed by the common attributes (no ">").
std::string StreamEntityStart(std::string_view Type, TDrawObject& Entity);
// True when the normal is +Z: X and Y within 1e-9 of 0 and Z positive.
bool IsDefaultNormal(const TPoint3D& Normal);
}  // namespace velmo
