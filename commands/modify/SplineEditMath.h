// The working curve of SPLINEDIT: a non-uniform rational B-spline in
// homogeneous coordinates (X*W, Y*W, Z*W, W), the operations that change it
// (knot insertion, clamping, Bezier decomposition, degree elevation,
// evaluation, closest parameter, reversal, joining, closing, opening,
// control point deletion) and the conversions between it and the entities
// (fit points, arcs, polylines, splines).
//
// All arithmetic on points runs on the four homogeneous components, so
// rational curves stay exact. For n + 1 points and degree p a valid curve has
// n + p + 2 non-decreasing knots; Degree 0 marks an empty curve. Knots are
// equal within 1e-10 relative (KnotsEqual) wherever multiplicities are
// counted; the span searches compare plainly.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "core/Geometry.h"

class TCADPolyline;
class TCADSpline;
class TDrawObject;

using TSplReals = std::vector<double>;
using TSplHPt = std::array<double, 4>;
using TSplHPts = std::vector<TSplHPt>;

struct TSplCurve {
  std::int32_t Degree = 0;
  TSplReals Knots;
  TSplHPts Points;
};

TSplHPt SplHomogeneous(const TPoint3D& Point, double W);
TPoint3D SplProject(const TSplHPt& P);
TSplHPt SplLerp(const TSplHPt& A, const TSplHPt& B, double T);
TSplHPt SplScale(const TSplHPt& A, double S);
bool KnotsEqual(double A, double B);
int KnotMultiplicity(const TSplCurve& Curve, double U);
// n Bezier spans of degree p on integer parameters, joined with C0.
TSplReals BezierKnotVector(int N, int P);
// B - A brought into [0, 2 pi).
double AngleSweep(double A, double B);

void InsertKnot(TSplCurve& Curve, double U);
void ClampCurve(TSplCurve& Curve);
void DecomposeToBezier(TSplCurve& Curve);
TSplHPts ElevateBezier(const TSplHPts& Points);
void ElevateDegree(TSplCurve& Curve, int NewDegree);
TPoint3D EvaluateCurve(const TSplCurve& Curve, double U);
double ClosestParameter(const TSplCurve& Curve, const TPoint3D& Point);
void ReverseCurve(TSplCurve& Curve);
bool JoinCurves(TSplCurve& A, const TSplCurve& B);
void CloseCurve(TSplCurve& Curve);
bool OpenCurve(TSplCurve& Curve);
bool DeleteControlPoint(TSplCurve& Curve, int Index);

void FitPointsToCurve(TSplCurve& Curve, const TPoint3DArray& FitPoints, bool Closed, bool FlatEnds);
void ArcToCurve(TSplCurve& Curve, const TPoint3D& Centre, double Radius, double StartAngle, double Sweep, double Z);
bool PolylineToCurve(TCADPolyline& Polyline, TSplCurve& Curve);
bool SplineToCurve(const TCADSpline& Spline, TSplCurve& Curve);
bool EntityToCurve(TDrawObject* Entity, TSplCurve& Curve);
void StoreCurveInSpline(TCADSpline& Spline, const TSplCurve& Curve);
bool IsSplineClosed(TCADSpline& Spline);
