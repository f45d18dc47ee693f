// Trimming and extending drawing entities: the answers of the trim geometry
// (TrimExtendGeometry.h) applied to an entity. TrimAtPick removes the piece
// between the two cuts around a pick, ExtendAtPick moves the end nearer the
// pick out to the nearest edge, for every kind that has an exact path.
//
// Undo: the additions and erasures made here go through the canvas, which
// files their records; the command's wrapper around each pick captures the
// picked entity's state before and after and groups the pick's records into
// one step (CmdTrimExtend.h). An entity split in two keeps the first piece;
// a clone carrying the second is added before the entity itself changes, so
// every attribute (layer, colour, linetype, widths) stays with both pieces.
//
// The polyline piece operations at the end are offered to the revision-cloud
// command as well (segment count, parameter at a point, copy of a range).
#pragma once

#include <memory>
#include <string>

#include "commands/modify/TrimExtendGeometry.h"

class TCADArc;
class TCADEllipse;
class TCADPolyline;

bool TrimAtPick(TTEJob& Job, TDrawObject* Entity, const TPoint3D& Pick, bool CheckOnly);
bool ExtendAtPick(TTEJob& Job, TDrawObject* Entity, const TPoint3D& Pick);
bool ApplyTrim(TTEJob& Job, TDrawObject* Entity, const TTEPath& Path, bool HasLo, bool HasHi, double Lo, double Hi);
std::string NotTrimmableMessage(const TTEJob& Job, const TDrawObject* Entity, bool Extend);
// Adds Entity to the drawing (with its undo record) and to Job.Created.
TDrawObject* AddCreatedEntity(TTEJob& Job, std::unique_ptr<TDrawObject> Entity);
// P0 + T (P1 - P0) in 3-D: the point at parameter T of a line or ray whose
// endpoints were P0 and P1 before the change.
TPoint3D LinePointAt(const TPoint3D& P0, const TPoint3D& P1, double T);
// Vertices 0, 1, 2 of the arc become the world points of Prim at A, (A + B)
// / 2 and B; the normal is kept.
void ArcFromPrimRange(TCADArc& Arc, const TTEPrim& Prim, const TUcsFrame& Frame, double A, double B);
// The arc angles of the local range [A, B] of the ellipse whose start angle
// was Start and sweep Sweep.
void EllipseArcFromPrimRange(TCADEllipse& Ellipse, double Start, double Sweep, double A, double B);
// The world point at local parameter T of segment I of the polyline.
TPoint3D PolylineSegmentPoint(TCADPolyline& Polyline, const TTEPath& Path, const TUcsFrame& Frame, int I, double T);
// Dest receives the piece [From, To] of Source (vertices, partial bulges,
// interpolated widths), open.
void ExtractPolylinePiece(TCADPolyline& Source, const TTEPath& Path, const TUcsFrame& Frame, TCADPolyline& Dest,
                          double From, double To);
// The vertices of the piece [From, To] of a polyline or 3-D polyline.
TPoint3DArray PolylinePiecePoints(TDrawObject& Source, const TTEPath& Path, const TUcsFrame& Frame, double From,
                                  double To);

