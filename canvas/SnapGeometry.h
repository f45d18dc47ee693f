// Snap geometry and curve solving: the class-less routines the object-snap
// search, polar-ray snapping and the deferred perpendicular and tangent
// snaps stand on.
//
// Everything works in the drawing's XY plane: Z is carried along, never
// compared. Angles are radians counter-clockwise from +X; an arc is always
// centre, radius, start angle and a counter-clockwise sweep. Degenerate input
// (zero-length directions, radii or sweeps below 1e-12, samplers that cannot
// be built) answers false or an empty output, never an exception.
//
// Curves that are neither circles nor straight (ellipses, splines) are
// evaluated through a TCurveSampler: the routines bracket the equation of a
// perpendicular foot, a tangent point or a line crossing on the curve's
// existing samples (144 per turn for an ellipse) and refine each root with an
// Illinois regula falsi, so a root costs a few dozen evaluations.
#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include "core/Geometry.h"

class TDrawObject;
class TCADArc;
class TCADPolyline;

// --- 2-D helpers (input Z ignored unless stated) -------------------------------------

// The point of segment AB nearest P, the parameter clamped to 0..1, Z = 0;
// A itself (with its Z) when |B - A|^2 < 1e-12.
void NearestPointOnSegment2D(TPoint3D& Q, const TPoint3D& P, const TPoint3D& A, const TPoint3D& B);
// The crossing of two segments, Z = 0; false when they are parallel within
// 1e-10 or the crossing lies outside either segment.
bool IntersectSegments2D(const TPoint3D& A1, const TPoint3D& A2, const TPoint3D& B1, const TPoint3D& B2,
                         TPoint3D& P);
// The crossings of segment P0P1 with a circle at parameters 0..1, Z = 0; a
// segment shorter than 1e-10 squared gives none; a second crossing within
// 1e-10 of the first in parameter is dropped.
void IntersectSegmentCircle2D(const TPoint3D& P0, const TPoint3D& P1, const TPoint3D& Center,
                              std::array<TPoint3D, 2>& Points, int& Count, double Radius);
// The intersection points of two circles, Z = 0.
void IntersectCircles2D(const TPoint3D& C1, const TPoint3D& C2, std::array<TPoint3D, 2>& Points, int& Count,
                        double R1, double R2);
// The tangent points on a circle seen from From, Z = 0; none when From lies
// inside the circle, one (From's projection) when it lies on it.
void TangentPoints2D(const TPoint3D& From, const TPoint3D& Center, std::array<TPoint3D, 2>& Points, int& Count,
                     double Radius);

// --- Arcs of entities -------------------------------------------------------------------

// Angle lies on the counter-clockwise sweep from Start (a full turn less
// 1e-12 takes every angle; 1e-9 of slack at both ends).
bool AngleWithinSweep(double Angle, double Start, double Sweep);
// A three-vertex arc's centre, radius, start and counter-clockwise sweep.
bool ArcEntityGeometry(const TCADArc* Arc, TPoint3D& Center, double& Radius, double& Start, double& Sweep);
// Segment Index of a polyline that is not curve-fitted, when it is bulged.
bool ObjectSegmentGeometry(TCADPolyline* Polyline, int Index, TPoint3D& Center, double& Radius, double& Start,
                           double& Sweep);
// A circle (a full turn) or an arc; zeros and false for anything else.
bool CircleOrArcGeometry(const TDrawObject* Entity, TPoint3D& Center, double& Radius, double& Start,
                         double& Sweep);
// Center + Radius * (cos, sin) with the centre's Z.
TPoint3D CirclePointAtAngle(const TPoint3D& Center, double Radius, double Angle);
// | |P - Center| - Radius | when P's angle is on the sweep, else the distance
// to the nearer arc end.
double DistanceToArc(const TPoint3D& P, const TPoint3D& Center, double Radius, double Start, double Sweep);
// The distance from P to segment AB; T is the unclamped parameter of P's
// foot (0 for a segment shorter than 1e-12).
double DistanceToSegment(const TPoint3D& P, const TPoint3D& A, const TPoint3D& B, double& T);
// Whether a polyline is drawn as the spline of its vertex frame (it then has
// no bulged segments and snaps through its tessellation).
bool IsCurveFittedPolyline(const TDrawObject* Entity);

// --- Curve sampling and solving ---------------------------------------------------------

// A curve evaluated by parameter: an ellipse (Kind 0) or a parametric curve
// given by its samples and evaluators (Kind 1, splines).
struct TCurveSampler {
  std::int32_t Kind = 0;  // 0 ellipse, 1 spline
  const TDrawObject* Spline = nullptr;  // the spline (kind 1), not owned
  TPoint3D Center;                      // ellipse centre
  double RadiusX = 0.0;
  double RadiusY = 0.0;
  double CosRot = 1.0;
  double SinRot = 0.0;
  double T0 = 0.0;  // parameter range: start angle and start + sweep, or the spline's
  double T1 = 0.0;
  // Kind 1: the curve's tessellation (samples 0..n), the point at a
  // parameter, and the parameter of sample i.
  TPoint3DArray Samples;
  std::function<TPoint3D(double T)> PointAt;
  std::function<double(int Index)> SampleParam;
};

// Fills the sampler for an ellipse (its arc's parameter range) or a spline
// entity (its tessellation, point and sample parameter); false for any
// other entity, an ellipse with a semi-axis below 1e-12 or a spline of
// fewer than two vertices or an empty parameter range.
bool InitCurveSampler(const TDrawObject* Entity, TCurveSampler& Sampler);
// The ellipse (from its centre, semi-axes, rotation in degrees and
// parameter range) as a sampler.
void InitEllipseSampler(TCurveSampler& Sampler, const TPoint3D& Center, double RadiusX, double RadiusY,
                        double RotationDeg, double T0, double T1);
void CurvePointAndTangent(const TCurveSampler& Sampler, TPoint3D& Point, TPoint3D& Tangent, double T);
// d . tangent (zero at a perpendicular foot), or d x tangent in TangentMode
// (zero at a tangent point), d = curve point - Base.
double PerpTangentResidual(const TCurveSampler& Sampler, const TPoint3D& Base, bool TangentMode, TPoint3D& Point,
                           double T);
// (curve point - LinePoint) x LineDir.
double LineCrossResidual(const TCurveSampler& Sampler, const TPoint3D& LinePoint, const TPoint3D& LineDir,
                         TPoint3D& Point, double T);
// The Illinois regula falsi on the bracket [A, B] with residuals FA, FB of
// opposite signs; at most 100 steps; the last estimate. LineMode solves
// LineCrossResidual with Base as the line's point and LineDir its direction.
double SolveCurveRoot(const TCurveSampler& Sampler, const TPoint3D& Base, bool TangentMode, bool LineMode,
                      const TPoint3D& LineDir, double A, double B, double FA, double FB);
double SolveCurveRootDefault(const TCurveSampler& Sampler, const TPoint3D& Base, bool TangentMode, double A,
                             double B, double FA, double FB);

// The crossings of the line P0P1 with an ellipse (within the segment) or a
// spline (the infinite line), appended to Points; Count is how many.
void IntersectLineWithCurve(const TDrawObject* Entity, const TPoint3D& P0, const TPoint3D& P1, TPoint3DArray& Points,
                            int& Count);
void IntersectLineWithSampler(const TCurveSampler& Sampler, const TPoint3D& P0, const TPoint3D& P1,
                              TPoint3DArray& Points, int& Count);
// The perpendicular foot (or the tangent point, TangentMode) from Base on the
// curve nearest Cursor; Base itself never answers. False when none.
bool PerpTangentOnCurve(const TDrawObject* Entity, const TPoint3D& Base, const TPoint3D& Cursor, bool TangentMode,
                        TPoint3D& Point);
bool PerpTangentOnSampler(const TCurveSampler& Sampler, const TPoint3D& Base, const TPoint3D& Cursor,
                          bool TangentMode, TPoint3D& Point);
// The point of the curve nearest Cursor: the nearest of its perpendicular
// feet from Cursor (Cursor itself when it lies on the curve) and its two
// ends. False when the curve cannot be walked.
bool NearestOnSampler(const TCurveSampler& Sampler, const TPoint3D& Cursor, TPoint3D& Point);
