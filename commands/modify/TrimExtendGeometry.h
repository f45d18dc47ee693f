// The geometry engine of TRIM and EXTEND. An entity becomes a path of planar
// primitives (segments, circular arcs, elliptical arcs) in a working frame;
// its primitives are intersected with those of the edge entities; the
// engine answers where the edges cut the entity (cut parameters), which path
// parameter the user picked, and which two cuts bracket the pick.
//
// Everything is computed in the XY plane of the working frame: entity points
// go in with WorldToUcs and results come back with UcsToWorld. Z values are
// carried along and compared only when the projection is None (MatchZ).
// Path parameters: a line, arc, circle, ellipse and construction line run
// 0..1; polylines, 3-D polylines, rectangles and sampled (fallback) paths
// run 0..segment count; a spline runs over its own parameter range. Nothing
// here changes the drawing.
//
// Tolerances: lengths below 1e-12 are zero; normals are parallel when
// |dot| > 0.999999999; a primitive's parameter tolerance is 1e-7 drawing
// units over its length; cuts and brackets compare within 1e-9 in path
// parameters; Z values agree within 1e-6.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/Geometry.h"
#include "core/UcsFrame.h"

class TCADCanvas;
class TCADSpline;
class TCommand;
class TCommandContext;
class TDrawObject;

// One primitive in frame coordinates.
struct TTEPrim {
  std::int32_t Kind = 0;   // 0 segment, 1 circular arc, 2 elliptical arc
  TPoint3D P1;             // the point at local parameter 0 (an arc: the source's start)
  TPoint3D P2;             // the point at local parameter 1
  bool OpenStart = false;  // segments: runs on without end before P1
  bool OpenEnd = false;    // segments: runs on without end after P2
  TPoint3D Center;
  double Radius = 0.0;
  double RadiusX = 0.0;
  double RadiusY = 0.0;
  double Rotation = 0.0;    // the ellipse's own X axis in the frame, radians
  double StartAngle = 0.0;  // the primitive sweeps counter-clockwise from here
  double Sweep = 0.0;
  bool Reversed = false;               // the source runs clockwise: local 0 is at the sweep's end
  bool FullTurn = false;               // every local parameter is on the primitive
  double T0 = 0.0;                     // the source's path parameter at local 0
  double T1 = 0.0;                     // ... and at local 1
  const TCADSpline* Spline = nullptr;  // the spline a chord was sampled from; not owned
};
using TTEPrims = std::vector<TTEPrim>;

// The path of one entity.
struct TTEPath {
  // 0 fallback (sampled), 1 line, 2 construction line or ray, 3 arc,
  // 4 circle, 5 ellipse or elliptical arc, 6 polyline, 7 3-D polyline,
  // 8 spline, 9 rectangle.
  std::int32_t Kind = 0;
  TTEPrims Prims;
  bool Closed = false;
  bool OpenLow = false;   // cuts below ParamStart count
  bool OpenHigh = false;  // cuts above ParamEnd count
  double ParamStart = 0.0;
  double ParamEnd = 0.0;
  std::int32_t Count() const { return static_cast<std::int32_t>(Prims.size()); }
};

// A crossing of a primitive with an edge primitive.
struct TTEHit {
  double T = 0.0;      // local parameter on the first primitive
  double Z = 0.0;      // the first primitive's Z at T
  double EdgeZ = 0.0;  // the edge primitive's Z at the hit
};
using TTEHits = std::vector<TTEHit>;
using TTEDoubles = std::vector<double>;

// The context of one pick.
struct TTEJob {
  TCADCanvas* Canvas = nullptr;
  TUcsFrame Frame;
  bool MatchZ = false;     // projection None
  bool ViewFrame = false;  // projection View
  TTEPrims Edges;
  std::vector<TDrawObject*>* Created = nullptr;  // receives the entities an update makes; not owned
  bool SourceErased = false;
  std::string Message;  // why nothing was done; empty when there is nothing to say
  // The undo records the update filed (additions, erasures), in order, so
  // the pick's wrapper can claim exactly these into one step.
  std::vector<const TCommand*> Records;
  std::int32_t EdgeCount() const { return static_cast<std::int32_t>(Edges.size()); }
};

// --- Primitive operations ------------------------------------------------------------------

// A minus whole turns into [0, 2 pi); a rounding result outside gives 0.
double WrapAngle(double A);
bool IsParallelAxis(const TPoint3D& Normal, const TPoint3D& Axis);
TTEPrim MakeSegmentPrim(const TPoint3D& P1, const TPoint3D& P2, double T0, double T1);
// The arc through three points (plan); False for collinear points or a
// degenerate radius or sweep.
bool MakeArcPrim3P(const TPoint3D& Start, const TPoint3D& Mid, const TPoint3D& End, TTEPrim& Prim);
// The arc of a polyline segment from A to B with Bulge; False for a chord
// shorter than 1e-12.
bool MakeBulgeArcPrim(const TPoint3D& A, const TPoint3D& B, double Bulge, double T0, double T1, TTEPrim& Prim);
TPoint3D PrimPointAt(const TTEPrim& Prim, double T);
// The local parameter of P (points past the end's half of an arc's gap get
// negative parameters).
double PrimParamOf(const TTEPrim& Prim, const TPoint3D& P);
double PrimParamTolerance(const TTEPrim& Prim);
bool PrimInRange(const TTEPrim& Prim, double T);
double PrimZAt(const TTEPrim& Prim, double T);
// Positive on the left of a segment, outside an arc or ellipse.
double PrimSignedDistance(const TTEPrim& Prim, const TPoint3D& P);
// The crossings of the infinite line AB with the circle (C, R): none, one
// (within Tol of tangency) or two (the one before the foot first).
int LineCircleHits(const TPoint3D& A, const TPoint3D& B, const TPoint3D& C, double R, double Tol,
                   std::vector<TPoint3D>& Pts);
int CircleCircleHits(const TPoint3D& C1, const TPoint3D& C2, double R1, double R2, std::vector<TPoint3D>& Pts);
// The crossings of the carriers (infinite line, whole circle, whole
// ellipse); -1 for an arc with an ellipse or two ellipses.
int PrimIntersect(const TTEPrim& A, const TTEPrim& B, std::vector<TPoint3D>& Pts);
// Appends the hits of A with the edge B (hits beyond A's own range kept).
void IntersectPrims(const TUcsFrame& Frame, const TTEPrim& A, const TTEPrim& B, TTEHits& Hits);
// Where a spline chord crosses Other, refined on the spline by halving.
bool SplineSpanHit(const TUcsFrame& Frame, const TTEPrim& Chord, const TTEPrim& Other, double& T, TPoint3D& P);

// --- Path operations -----------------------------------------------------------------------

// True when the path has at least one primitive. OpenEdges makes the ends
// of an open edge unbounded.
bool BuildPath(TDrawObject* Entity, const TUcsFrame& Frame, bool OpenEdges, TTEPath& Path);
void PointsToPath(const TPoint3DArray& Points, const TUcsFrame& Frame, TTEPath& Path);
TUcsFrame FrameFromNormal(const TPoint3D& Normal);
// The working frame of PROJMODE for Entity (nullptr: a fence or window).
void SetupProjection(const TCommandContext* Context, TCADCanvas* Canvas, TDrawObject* Entity, TUcsFrame& Frame,
                     bool& MatchZ, bool& ViewFrame);
void CollectEdgePrims(const std::vector<TDrawObject*>& Entities, const TDrawObject* Exclude, const TUcsFrame& Frame,
                      bool OpenEdges, TTEPrims& Prims);
void CutParams(const TTEJob& Job, const TTEPath& Path, TTEDoubles& Cuts);
// P in frame coordinates.
double PickParam(const TTEPath& Path, const TPoint3D& P);
bool BracketCuts(const TTEPath& Path, const TTEDoubles& Cuts, double X, double& Lo, double& Hi, bool& HasLo,
                 bool& HasHi);
// The first parameter (0..1) along the fence segment A->B (world points) at
// which it crosses Entity; 2 when it does not.
double FenceHitParam(const TUcsFrame& Frame, const TPoint3D& A, const TPoint3D& B, TDrawObject* Entity);
bool IsTrimmableKind(const TDrawObject* Entity);
bool IsEdgeKind(const TDrawObject* Entity);
