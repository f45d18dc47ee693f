// Native-format elements of the face, solid, wipeout and polyface-mesh
// kinds, DOM and streamed.
//
//  - 3-D face ("3DFace"): edgeFlags (the invisible-edge byte) and one point
//    child per vertex, "P0", "P1", ...; readers take P0..P3 that exist, in
//    that order (a missing one is skipped).
//  - 2-D solid ("Solid"): the same children, no attributes of its own.
//  - Wipeout ("Wipeout"): pointCount and a "Points" child holding "P0",
//    "P1", ...; readers take the children P0 .. P(pointCount - 1) that
//    exist.
//  - Polyface mesh ("PolyfaceMesh"): vertexCount, faceCount, one point child
//    "Vi" per vertex and one "Fi" per face with i0, e0, i1, e1, i2, e2, i3, e3
//    and color: the vertex numbers (from 1; a fourth 0 makes a triangle), the
//    visibility of the edge starting at each corner, and the face colour,
//    "Default" for a face without a colour of its own. Missing vertices read
//    as the origin, missing faces as all numbers 0, all edges drawn, no
//    colour.
//
// Counts read from a file size arrays: a count beyond the element's children
// (the lines of a streamed element) by more than MaxMissingItems is cut to
// that, so a hostile count cannot exhaust memory.
#pragma once

#include <memory>
#include <pugixml.hpp>

#include "entities/CAD3DFace.h"
#include "entities/CADPolyfaceMesh.h"
#include "entities/CADSolid.h"
#include "entities/CADWipeout.h"
#include "formats/native/VLMLStream.h"
#include "formats/native/VLMLValues.h"

class TCADCanvas;

void Write3DFaceElement(pugi::xml_node Element, TCADFace& Face);
std::unique_ptr<TCADFace> Read3DFaceElement(pugi::xml_node Element, TCADCanvas* Canvas);
void Emit3DFaceElement(velmo::TVLMLTextWriter& Out, TCADFace& Face);

void WriteSolidElement(pugi::xml_node Element, TCADSolid& Solid);
std::unique_ptr<TCADSolid> ReadSolidElement(pugi::xml_node Element, TCADCanvas* Canvas);
void EmitSolidElement(velmo::TVLMLTextWriter& Out, TCADSolid& Solid);

void WriteWipeoutElement(pugi::xml_node Element, TCADWipeout& Wipeout);
std::unique_ptr<TCADWipeout> ReadWipeoutElement(pugi::xml_node Element, TCADCanvas* Canvas);
void EmitWipeoutElement(velmo::TVLMLTextWriter& Out, TCADWipeout& Wipeout);

void WritePolyfaceMeshElement(pugi::xml_node Element, TCADPolyfaceMesh& Mesh);
std::unique_ptr<TCADPolyfaceMesh> ReadPolyfaceMeshElement(pugi::xml_node Element, TCADCanvas* Canvas);
void EmitPolyfaceMeshElement(velmo::TVLMLTextWriter& Out, TCADPolyfaceMesh& Mesh);

// The streamed readers (the lines of one element; the common attributes are
// applied by the loader).
std::unique_ptr<TCADFace> StreamLoad3DFace(std::string_view StartLine, TVLMLLines Lines, TCADCanvas* Canvas);
std::unique_ptr<TCADSolid> StreamLoadSolid(TVLMLLines Lines, TCADCanvas* Canvas);
// Vertex lines begin with "<P" and a digit; at most pointCount of them.
std::unique_ptr<TCADWipeout> StreamLoadWipeout(std::string_view StartLine, TVLMLLines Lines, TCADCanvas* Canvas);
// The "<V" lines first, then the "<F" lines; vertices missing before the
// first face line are the origin.
std::unique_ptr<TCADPolyfaceMesh> StreamLoadPolyfaceMesh(std::string_view StartLine, TVLMLLines Lines,
                                                         TCADCanvas* Canvas);

namespace velmo {

inline constexpr std::int32_t MaxMissingItems = 4096;

void Read3DFaceInto(pugi::xml_node Element, TCADFace& Face);
void ReadSolidInto(pugi::xml_node Element, TCADSolid& Solid);
void ReadWipeoutInto(pugi::xml_node Element, TCADWipeout& Wipeout);
void ReadPolyfaceMeshInto(pugi::xml_node Element, TCADPolyfaceMesh& Mesh);

// "Default" for a face without a colour of its own (and for the value 2,
// which older files stored for it), the colour text otherwise.
std::string FaceColorText(std::int32_t Color);
// "Default" in any letter case: no colour of its own; otherwise the colour
// text.
std::int32_t FaceColorFromText(std::string_view Text);

}  // namespace velmo
