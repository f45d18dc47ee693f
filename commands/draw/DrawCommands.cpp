#include "commands/draw/DrawCommands.h"

#include <cmath>
#include <memory>
#include <utility>

#include "canvas/CADCanvas.h"
#include "canvas/CanvasAccess.h"
#include "canvas/UndoRedo.h"
#include "commands/draw/CmdArc.h"
#include "commands/draw/CmdCircle.h"
#include "commands/draw/CmdCivilCurves.h"
#include "commands/draw/CmdCivilLines.h"
#include "commands/draw/CmdCurveCalculator.h"
#include "commands/draw/CmdEllipse.h"
#include "commands/draw/CmdHatch.h"
#include "commands/draw/CmdLine.h"
#include "commands/draw/CmdPoint.h"
#include "commands/draw/CmdPolygon.h"
#include "commands/draw/CmdPolyline.h"
#include "commands/draw/CmdRectangle.h"
#include "commands/draw/CmdRevCloud.h"
#include "commands/draw/CmdSketch.h"
#include "commands/draw/CmdSpline.h"
#include "commands/draw/CmdToolLaunch.h"
#include "commands/draw/CmdWipeout.h"
#include "commands/framework/CADCommand.h"
#include "commands/framework/CADCommandRegistry.h"
#include "core/CivilDatabase.h"
#include "core/NumberText.h"
#include "entities/CADDrawingVars.h"
#include "entities/CADPolyline.h"

// ===========================================================================
// Registration
// ===========================================================================

void RegisterDrawCommands(TCADCommandRegistry& Registry) {
  // The catalogue's rows of the commands built so far, in catalogue order;
  // the other rows join in their places as their commands are built.
  Registry.RegisterCommand("LINE", "L", "Draw", "Draw a line", CommandClassOf<TLineCmd>());
  Registry.RegisterCommand("SKETCH", "", "Draw", "Freehand line segments", CommandClassOf<TSketchCmd>());
  Registry.RegisterCommand("PLINE", "PL,POLYLINE", "Draw", "Draw a polyline", CommandClassOf<TPolylineCmd>());
  Registry.RegisterCommand("CIRCLE", "C", "Draw", "Draw a circle", CommandClassOf<TCircleCmd>());
  Registry.RegisterCommand("CIRCLE_CD", "", "Draw", "Circle: center, diameter", CommandClassOf<TCircleCDCmd>());
  Registry.RegisterCommand("CIRCLE_2P", "", "Draw", "Circle: 2-point", CommandClassOf<TCircle2PCmd>());
  Registry.RegisterCommand("CIRCLE_3P", "", "Draw", "Circle: 3-point", CommandClassOf<TCircle3PCmd>());
  Registry.RegisterCommand("ARC", "A", "Draw", "Draw an arc", CommandClassOf<TArcCmd>());
  Registry.RegisterCommand("ARC_SCE", "", "Draw", "Arc: start, center, end", CommandClassOf<TArcMethodCmd>());
  Registry.RegisterCommand("ARC_SCA", "", "Draw", "Arc: start, center, angle", CommandClassOf<TArcMethodCmd>());
  Registry.RegisterCommand("ARC_SCL", "", "Draw", "Arc: start, center, length", CommandClassOf<TArcMethodCmd>());
  Registry.RegisterCommand("ARC_SEA", "", "Draw", "Arc: start, end, angle", CommandClassOf<TArcMethodCmd>());
  Registry.RegisterCommand("ARC_SED", "", "Draw", "Arc: start, end, direction", CommandClassOf<TArcMethodCmd>());
  Registry.RegisterCommand("ARC_SER", "", "Draw", "Arc: start, end, radius", CommandClassOf<TArcMethodCmd>());
  Registry.RegisterCommand("ARC_CSE", "", "Draw", "Arc: center, start, end", CommandClassOf<TArcMethodCmd>());
  Registry.RegisterCommand("ARC_CSA", "", "Draw", "Arc: center, start, angle", CommandClassOf<TArcMethodCmd>());
  Registry.RegisterCommand("ARC_CSL", "", "Draw", "Arc: center, start, length", CommandClassOf<TArcMethodCmd>());
  Registry.RegisterCommand("ARC_CONT", "", "Draw", "Arc: continue from last", CommandClassOf<TArcMethodCmd>());
  Registry.RegisterCommand("SPLINE", "SPL", "Draw", "Draw a spline", CommandClassOf<TSplineCmd>());
  Registry.RegisterCommand("ELLIPSE", "EL", "Draw", "Draw an ellipse", CommandClassOf<TEllipseCmd>());
  Registry.RegisterCommand("RECTANG", "REC,RECT,RECTANGLE", "Draw", "Draw a rectangle",
                           CommandClassOf<TRectangleCmd>());
  Registry.RegisterCommand("POLYGON", "POL", "Draw", "Draw a regular polygon", CommandClassOf<TPolygonCmd>());
  Registry.RegisterCommand("POINT", "PT", "Draw", "Place a point", CommandClassOf<TPointCmd>());
  velmo::RegisterHatchCommandRows(Registry);  // rows 32 to 40
  Registry.RegisterCommand("ARROW", "ARW", "Draw", "Draw an arrow", CommandClassOf<TArrowCmd>());
  Registry.RegisterCommand("XLINE", "XL", "Draw", "Draw a construction line", CommandClassOf<TXLineCmd>());
  Registry.RegisterCommand("RAY", "", "Draw", "Draw a ray", CommandClassOf<TRayCmd>());
  Registry.RegisterCommand("DONUT", "", "Draw", "Draw a filled ring or circle", CommandClassOf<TDonutCmd>());
  Registry.RegisterCommand("3DFACE", "3F", "Draw", "Draw a 3D face", CommandClassOf<T3DFaceCmd>());
  Registry.RegisterCommand("SOLID", "SO", "Draw", "Draw a 2D filled solid", CommandClassOf<TSolidCmd>());
  Registry.RegisterCommand("3DPOLY", "", "Draw", "Draw a 3D polyline", CommandClassOf<T3DPolyCmd>());
  Registry.RegisterCommand("BEZIER", "BEZ", "Draw", "Draw a Bezier curve", CommandClassOf<TBezierCmd>());
  Registry.RegisterCommand("TABLE", "TBL", "Draw", "Place a table", CommandClassOf<TTableCmd>());
  Registry.RegisterCommand("WIPEOUT", "WO", "Draw", "Mask an area with a wipeout", CommandClassOf<TWipeoutCmd>());
  Registry.RegisterCommand("REVCLOUD", "", "Draw", "Draw or convert to a revision cloud",
                           CommandClassOf<TRevCloudCmd>());
  Registry.RegisterCommand("SURVEYPOINT", "SRVPT", "Draw", "Place a survey point",
                           CommandClassOf<TSurveyPointCmd>());
  Registry.RegisterCommand("LINEFROMENDOFOBJECT", "", "Civil", "Draw a line from the end of a line or arc",
                           CommandClassOf<TLineFromEndOfObjectCmd>());
  Registry.RegisterCommand("LINETANGENT", "", "Civil", "Draw a line tangent to a line or arc at a point",
                           CommandClassOf<TLineTangentCmd>());
  Registry.RegisterCommand("LINEPERPENDICULAR", "", "Civil", "Draw a line perpendicular or radial to a line or arc",
                           CommandClassOf<TLinePerpendicularCmd>());
  Registry.RegisterCommand("LINEEXTENSION", "", "Civil",
                           "Lengthen or shorten a line by a distance or to a total length",
                           CommandClassOf<TLineExtensionCmd>());
  Registry.RegisterCommand("CURVEFROMENDOFOBJECT", "", "Civil", "Draw a tangent curve off the end of a line or arc",
                           CommandClassOf<TCurveFromEndOfObjectCmd>());
  Registry.RegisterCommand("REVERSEORCOMPOUND", "", "Civil",
                           "Draw a reverse or compound curve off the end of an arc",
                           CommandClassOf<TReverseOrCompoundCmd>());
  Registry.RegisterCommand("ATTACHMULTIPLE", "", "Civil", "Attach lines and curves one after another to a line or arc",
                           CommandClassOf<TAttachMultipleCmd>());
  Registry.RegisterCommand("CURVEONTWOLINES", "", "Civil", "Draw a curve between two lines, leaving the lines",
                           CommandClassOf<TCurveOnTwoLinesCmd>());
  Registry.RegisterCommand("CURVEBETWEENTWOLINES", "", "Civil", "Draw a curve between two lines and trim them to it",
                           CommandClassOf<TCurveBetweenTwoLinesCmd>());
  Registry.RegisterCommand("CURVETHROUGHPOINT", "", "Civil", "Draw a curve tangent to two lines through a point",
                           CommandClassOf<TCurveThroughPointCmd>());
  Registry.RegisterCommand("MULTIPLECURVES", "", "Civil", "Draw compound curves between two lines",
                           CommandClassOf<TMultipleCurvesCmd>());
  Registry.RegisterCommand("CURVECALCULATOR", "", "Civil", "Calculate curve parameters at the command line",
                           CommandClassOf<TCurveCalculatorCmd>());
}

// ===========================================================================
// Shared procedures
// ===========================================================================

void PolarPoint(TPoint3D& Q, const TPoint3D& P, double Angle, double Distance) {
  Q = TPoint3D{P.X + Distance * std::cos(Angle), P.Y + Distance * std::sin(Angle), P.Z};
}

double Angle2D(const TPoint3D& A, const TPoint3D& B) { return std::atan2(B.Y - A.Y, B.X - A.X); }

double DistanceToSegment2D(const TPoint3D& P, const TPoint3D& A, const TPoint3D& B) {
  const double dx = B.X - A.X, dy = B.Y - A.Y;
  const double len2 = dx * dx + dy * dy;
  if (len2 < 1e-24) return Distance2D(P, A);
  double t = ((P.X - A.X) * dx + (P.Y - A.Y) * dy) / len2;
  if (t < 0.0) t = 0.0;
  if (t > 1.0) t = 1.0;
  return Distance2D(P, TPoint3D{A.X + t * dx, A.Y + t * dy, A.Z});
}

TCommand* AddNewEntity(TCADCanvas* Canvas, std::unique_ptr<TDrawObject> Entity) {
  if (Entity == nullptr || Canvas == nullptr) return nullptr;
  Entity->Color = Canvas->DrawingVars->CurrentColor;
  Entity->Lineweight = Canvas->GetCurrentLineWidth();
  velmo::ApplyCurrentToEntity(Canvas, Entity.get());
  if (TLayer* layer = Canvas->DrawingVars->CurrentLayer) Entity->SetLayer(layer);
  return Canvas->AddObject(std::move(Entity));
}

namespace velmo {

TDrawCommandMemory& DrawCommandMemory(TCADCanvas& Canvas) { return Canvas.CommandMemory.Get<TDrawCommandMemory>(); }

double ComplementBulge(double Bulge) { return std::fabs(Bulge) > 1e-12 ? -1.0 / Bulge : Bulge; }

// ===========================================================================
// The command's canvas seam
// ===========================================================================

TCommandCanvasBridge* CommandBridge(const TCADCommand& C) {
  if (C.Context == nullptr || C.Context->Registry == nullptr) return nullptr;
  return &C.Context->Registry->Bridge();
}

void StartCommandRubberBand(const TCADCommand& C, TDrawTool Kind, TCommandCanvasBridge::TRubberBandCallback Callback) {
  if (TCommandCanvasBridge* b = CommandBridge(C)) b->StartRubberBand(Kind, std::move(Callback), &C);
}

void StopCommandRubberBand(const TCADCommand& C) {
  if (TCommandCanvasBridge* b = CommandBridge(C)) b->StopRubberBand(&C);
}

bool CommandRubberBandActive(const TCADCommand& C) {
  const TCommandCanvasBridge* b = CommandBridge(C);
  return b == nullptr || b->RubberBandActive();
}

void SetCommandPolarBase(const TCADCommand& C, bool On) {
  if (TCommandCanvasBridge* b = CommandBridge(C)) b->SetPolarBaseFlag(On);
}

void SetCommandTracking(const TCADCommand& C, bool On) {
  if (TCommandCanvasBridge* b = CommandBridge(C)) b->SetTrackingEnabled(On);
}

bool CommandAcquireTracking(const TCADCommand& C) {
  TCommandCanvasBridge* b = CommandBridge(C);
  return b != nullptr && b->AcquireTrackingPoint();
}

bool CommandTrackingInUse(const TCADCommand& C) {
  TCommandCanvasBridge* b = CommandBridge(C);
  return b != nullptr && b->TrackingOn();
}

bool CommandApplyTracking(const TCADCommand& C, const TPoint3D& P, TPoint3D& Q) {
  Q = P;
  TCommandCanvasBridge* b = CommandBridge(C);
  if (b == nullptr || !b->TrackingOn()) return true;
  return b->ApplyTracking(P, Q);
}

void CommandClearTracking(const TCADCommand& C) {
  if (TCommandCanvasBridge* b = CommandBridge(C)) b->ClearTracking();
}

void CommandSetLastPoint(const TCADCommand& C, const TPoint3D& P) {
  if (TCommandCanvasBridge* b = CommandBridge(C))
    b->SetLastPoint(P);
  else if (TCADCanvas* canvas = C.Canvas())
    canvas->SetLastPoint(P);
}

void CommandSetLastSegmentAngle(const TCADCommand& C, bool Known, double Angle) {
  if (TCommandCanvasBridge* b = CommandBridge(C)) b->SetLastSegmentAngle(Known, Angle);
}

void CommandSuppressContextMenu(const TCADCommand& C) {
  if (TCommandCanvasBridge* b = CommandBridge(C)) b->SuppressContextMenu();
}

void CommandSetTempObject(const TCADCommand& C, std::unique_ptr<TDrawObject> Entity) {
  if (TCommandCanvasBridge* b = CommandBridge(C)) b->SetTempObject(std::move(Entity));
}

void ShowCommandAnchor(const TCADCommand& C, const TPoint3D* P) {
  if (P == nullptr) {
    CommandSetTempObject(C, nullptr);
    return;
  }
  auto mark = std::make_unique<TCADPolyline>(C.Canvas());
  mark->AddVertex(*P);
  if (const TCADCanvas* canvas = C.Canvas()) canvas->ApplyUcsNormal(mark.get());
  CommandSetTempObject(C, std::move(mark));
}

// ===========================================================================
// Taking back an own segment
// ===========================================================================

bool TakeBackAddedEntity(TCADCanvas* Canvas, const TCommand* Record, const std::string& Handle) {
  if (Canvas == nullptr || Handle.empty()) return false;
  TDrawObject* entity = Canvas->FindObjectByHandle(Handle);
  if (entity == nullptr) return false;
  TUndoManager& undo = *Canvas->UndoManager;
  if (!Canvas->UndoGroupOpen()) {
    // The usual case: the segment's record is the newest one, and the
    // canvas's Undo takes it back (onto the redo list, as any undo).
    const TCommand* newest = undo.UndoCount() > 0 ? undo.GetUndo(undo.UndoCount() - 1) : nullptr;
    const auto* add = dynamic_cast<const TAddObjectCommand*>(newest);
    if (newest != nullptr && newest == Record && add != nullptr && add->Entity == entity) {
      Canvas->Undo();
      return true;
    }
    // Newer records of others stay where they are: the segment and the
    // records that refer to it leave the drawing and the history.
    Canvas->PurgeObject(entity);
    return true;
  }
  // Inside an open undo group the record is one of the group's.
  std::unique_ptr<TCommand> own = Canvas->TakeBackRecord(Record);
  auto* add = dynamic_cast<TAddObjectCommand*>(own.get());
  if (add == nullptr || add->Entity != entity) {
    Canvas->RemoveObject(entity);
    return true;
  }
  Canvas->DeselectObject(entity);
  add->Undo();  // out of the entity list; the record owns the entity
  own.reset();  // and frees it
  Canvas->InvalidateSpatialIndex();
  Canvas->Modified();
  Canvas->Invalidate();
  return true;
}

// ===========================================================================
// Drawing variables
// ===========================================================================

double DrawingPlineWid(const TCADCanvas* Canvas) { return Canvas != nullptr ? Canvas->DrawingVars->PlineWid : 0.0; }

void SetDrawingPlineWid(TCADCanvas* Canvas, double Value) {
  if (Canvas == nullptr || Canvas->DrawingVars->PlineWid == Value) return;
  Canvas->DrawingVars->PlineWid = Value;
  Canvas->Modified();
}

bool DrawingPlineGen(const TCADCanvas* Canvas) { return Canvas != nullptr && Canvas->DrawingVars->PlineGen; }

void ApplyCurrentToEntity(TCADCanvas* Canvas, TDrawObject* Entity) {
  if (Canvas != nullptr && Entity != nullptr) Canvas->DrawingVars->ApplyCurrentToEntity(Entity);
}

bool ParsePlainAngle(const TCADCanvas* Canvas, const std::string& Text, double& Angle) {
  std::string t = Trim(Text);
  for (char& c : t)
    if (c == ',') c = '.';
  int units = DrawingAUnits(Canvas);
  if (units == 4) units = 0;  // bearings are read as degrees here
  return ParseAngle(t, units, 0, Angle);
}

}  // namespace velmo
