// Readers of the streamed entities section: one per entity type, each
// making a new entity for the drawing from the element's lines (the start
// line, its child lines and "</Entity>"), not yet added to the drawing and
// without its common attributes (the loader applies ReadStreamEntityAttrs
// afterwards). They read exactly the line form the streamed writers
// (Emit…Element) produce; missing or malformed values take their defaults
// and nothing raises for bad text.
// The readers of the face, solid, wipeout and polyface-mesh elements live
// beside their writers (VLMLSurfaces.h) and are listed in the same table.
//
// The readers of the shape, text and multiline-text elements live beside
// their writers (VLMLShape.h, VLMLText.h). Types whose entity classes do not
// exist yet (tolerances, civil kinds, ...) have no reader here; the loader
// skips their elements.
#pragma once

#include <memory>
#include <string_view>

#include "entities/CAD3DPolyline.h"
#include "entities/CADArc.h"
#include "entities/CADArrow.h"
#include "entities/CADCircle.h"
#include "entities/CADEllipse.h"
#include "entities/CADHatch.h"
#include "entities/CADLine.h"
#include "entities/CADPoint.h"
#include "entities/CADPolyline.h"
#include "entities/CADRectangle.h"
#include "entities/CADSpline.h"
#include "entities/CADXLine.h"
#include "formats/native/VLMLStream.h"

class TCADCanvas;

// Children Start and End.
std::unique_ptr<TCADLine> StreamLoadLine(std::string_view StartLine, TVLMLLines Lines, TCADCanvas* Canvas);
// Children Start, Mid, End as the three vertices; a Normal child sets the
// normal (normalised; +Z for a vector too short).
std::unique_ptr<TCADArc> StreamLoadArc(std::string_view StartLine, TVLMLLines Lines, TCADCanvas* Canvas);
// radius (default 1), child Center, optional Normal.
std::unique_ptr<TCADCircle> StreamLoadCircle(std::string_view StartLine, TVLMLLines Lines, TCADCanvas* Canvas);
// Position child (older files: Pt), pointStyle (default "Dot"), pointSize
// (default 0).
std::unique_ptr<TCADPoint> StreamLoadPoint(std::string_view StartLine, TVLMLLines Lines, TCADCanvas* Canvas);
// closed, splineFlag, splineSteps (1..4096, else 20), showPoints, the Points
// list with bulges, elevation (moves every vertex when not 0), heavy,
// splineType, tangents, curveFit, the normal (only when normalZ is given),
// and the later additions widths and linetypeGen.
std::unique_ptr<TCADPolyline> StreamLoadPolyline(std::string_view StartLine, TVLMLLines Lines, TCADCanvas* Canvas);
// radiusX (1), radiusY (0.5), rotation (0), child Center, then startParam
// (0) and endParam (2 pi) set together.
std::unique_ptr<TCADEllipse> StreamLoadEllipse(std::string_view StartLine, TVLMLLines Lines, TCADCanvas* Canvas);
// Children P1 and P2.
std::unique_ptr<TCADRectangle> StreamLoadRectangle(std::string_view StartLine, TVLMLLines Lines,
                                                   TCADCanvas* Canvas);
// Children PassPoint and DirPoint (the origin reads as (1, 0, 0)), isRay.
std::unique_ptr<TCADXLine> StreamLoadXLine(std::string_view StartLine, TVLMLLines Lines, TCADCanvas* Canvas);
// Children Start and End; arrowStart (false), arrowEnd (true), arrowSize
// (5), arrowStyle ("Open").
std::unique_ptr<TCADArrow> StreamLoadArrow(std::string_view StartLine, TVLMLLines Lines, TCADCanvas* Canvas);
// closed, tension (0.5), steps (1..4096, else 20), showPoints, the Points
// list, and the NURBS record (nurbs, degree, knots, weights) when present.
std::unique_ptr<TCADSpline> StreamLoadSpline(std::string_view StartLine, TVLMLLines Lines, TCADCanvas* Canvas);
// closed, splineFlag, splineSteps (1..4096, else 20), splineType (6), the
// Points list.
std::unique_ptr<TCAD3DPolyline> StreamLoad3DPolyline(std::string_view StartLine, TVLMLLines Lines,
                                                     TCADCanvas* Canvas);
// The outer boundary (Points), the children of ReadHatchChildren, and an
// embedded HatchPattern (the last one of the element) or else the pattern
// named by hatchPatternName (hatchPattern), resolved for the drawing's
// measurement system at hatchScale and hatchAngle.
std::unique_ptr<TCADHatch> StreamLoadHatch(std::string_view StartLine, TVLMLLines Lines, TCADCanvas* Canvas);
// Islands (HatchIslands mode clamped to 0..2, HatchIsland loops of V lines;
// an island left open is dropped), HatchBulges, HatchGradient, HatchOptions.
void ReadHatchChildren(TVLMLLines Lines, TCADHatch& Hatch);

namespace velmo {

// The reader of a type name (exact comparison); nullptr for a type without
// one.
using TStreamReader = std::unique_ptr<TDrawObject> (*)(const TStartTag& Start, TVLMLLines Lines, TCADCanvas* Canvas);
TStreamReader FindStreamReader(std::string_view Type);

// The element's entity by its type, or nullptr for a type without a reader.
std::unique_ptr<TDrawObject> StreamReadEntity(std::string_view Type, TVLMLLines Lines, TCADCanvas* Canvas);

}  // namespace velmo
