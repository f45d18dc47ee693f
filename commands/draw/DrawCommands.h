// The drawing commands' unit: its registration procedure, the small shared
// procedures of the drawing commands (planar point arithmetic and the adding
// of a new entity with the drawing's current properties) and what they use
// of their canvas's preview state.
//
// The commands themselves: CmdLine.h (LINE), CmdPolyline.h (PLINE),
// CmdCircle.h (CIRCLE and its method commands), CmdArc.h (ARC and its method
// commands).
#pragma once

#include <memory>
#include <string>

#include "commands/framework/CommandCanvasBridge.h"
#include "core/Geometry.h"

class TCADCanvas;
class TCADCommand;
class TCADCommandRegistry;
class TCommand;
class TDrawObject;

// Enters the drawing commands into a registry, in the order of the command
// catalogue.
void RegisterDrawCommands(TCADCommandRegistry& Registry);

// Q := P moved by Distance in the direction Angle (radians from the world X
// axis, counter-clockwise); Z of P.
void PolarPoint(TPoint3D& Q, const TPoint3D& P, double Angle, double Distance);
// ArcTan2(B.Y - A.Y, B.X - A.X); Z ignored. (Distance2D is core/Geometry.h's.)
double Angle2D(const TPoint3D& A, const TPoint3D& B);
// Planar distance from P to the segment AB (to A when |AB|^2 is below 1e-24).
double DistanceToSegment2D(const TPoint3D& P, const TPoint3D& A, const TPoint3D& B);
// Gives a newly built entity the drawing's current colour, line weight,
// thickness and linetype and its current layer (when there is one), then
// adds it with TCADCanvas::AddObject; the entity belongs to the drawing
// afterwards. Answers the undo record AddObject made (nullptr when none, or
// without a canvas, when the entity is freed).
TCommand* AddNewEntity(TCADCanvas* Canvas, std::unique_ptr<TDrawObject> Entity);

namespace velmo {

// The canvas seam of a command: its registry's bridge, nullptr when the
// command runs without a registry.
TCommandCanvasBridge* CommandBridge(const TCADCommand& C);

// The command preview operations of a command's canvas, through the bridge;
// each does nothing without one. Stopping removes only the command's own
// rubber band.
void StartCommandRubberBand(const TCADCommand& C, TDrawTool Kind, TCommandCanvasBridge::TRubberBandCallback Callback);
void StopCommandRubberBand(const TCADCommand& C);
// True while the command's preview is installed and active (and without a
// bridge, where nothing can take the canvas over).
bool CommandRubberBandActive(const TCADCommand& C);
void SetCommandPolarBase(const TCADCommand& C, bool On);
void SetCommandTracking(const TCADCommand& C, bool On);
bool CommandAcquireTracking(const TCADCommand& C);
// A deferred perpendicular/tangent first point is in use.
bool CommandTrackingInUse(const TCADCommand& C);
// Q := the deferred point solved for P (P itself when none is in use); False
// when it cannot be solved.
bool CommandApplyTracking(const TCADCommand& C, const TPoint3D& P, TPoint3D& Q);
void CommandClearTracking(const TCADCommand& C);
void CommandSetLastPoint(const TCADCommand& C, const TPoint3D& P);
void CommandSetLastSegmentAngle(const TCADCommand& C, bool Known, double Angle);
void CommandSuppressContextMenu(const TCADCommand& C);
// The canvas's temporary entity (owned by the canvas from then on).
void CommandSetTempObject(const TCADCommand& C, TDrawObject* Entity);
// The anchor mark of a prompt: a one-vertex polyline at P as the temporary
// entity (with the UCS normal); nullptr clears the temporary entity.
void ShowCommandAnchor(const TCADCommand& C, const TPoint3D* P);

// Takes back a segment this command added: the entity of Handle, whose add
// record AddObject answered as Record. When that record is the newest of the
// undo history the canvas undoes it (as TCADCanvas::Undo); otherwise exactly
// that record leaves the open undo group or the history with its entity, and
// nothing else is touched. False when the entity is no longer in the drawing.
bool TakeBackAddedEntity(TCADCanvas* Canvas, const TCommand* Record, const std::string& Handle);

// The drawing variables PLINEWID (written directly, the drawing marked
// modified) and PLINEGEN; 0 and False without a canvas.
double DrawingPlineWid(const TCADCanvas* Canvas);
void SetDrawingPlineWid(TCADCanvas* Canvas, double Value);
bool DrawingPlineGen(const TCADCanvas* Canvas);
// The entity's thickness and linetype from the drawing's current ones
// (TCADDrawingVars::ApplyCurrentToEntity).
void ApplyCurrentToEntity(TCADCanvas* Canvas, TDrawObject* Entity);

// The planar text of an angle value typed in the drawing's angular units
// (surveyor's units read as degrees; commas read as points), without base,
// direction or UCS: radians.
bool ParsePlainAngle(const TCADCanvas* Canvas, const std::string& Text, double& Angle);

}  // namespace velmo
