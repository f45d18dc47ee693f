// TCADSpline: a smooth curve in one of two forms.
//  - Interpolated: the vertices are fit points and the curve is the uniform
//    Catmull-Rom spline through them, open or closed (Tension is kept and
//    copied but the curve does not depend on it).
//  - NURBS: the vertices are the control points of a non-uniform rational
//    B-spline with Degree, Knots and optional Weights (an index beyond
//    Weights reads as 1), as DXF, DWG and cutting make it.
// A spline flagged IsNurbs whose record is not valid (0 < Degree < vertex
// count and knot count = vertex count + Degree + 1) is drawn, measured,
// evaluated and cut as the interpolated curve through its vertices; DXF
// still writes its NURBS record.
//
// The curve is cached as a tessellation (Cache) that drawing, picking,
// snapping, extents, length, area and explode use. Every change of the
// geometry marks it dirty: the setters, AddPoint, and UpdateBounds, which
// every vertex change of the base class ends with (SetPoint, the
// transforms, grip moves, loading a snapshot). The bounding box covers the
// tessellated curve and the vertices, so culling and picking see the curve
// where it swings outside its fit or control points.
//
// Cutting a piece out of a spline (SubSpline, CADSplineCut.cpp) converts it
// to an exact NURBS description first and extracts the piece by knot
// insertion.
#pragma once

#include <array>
#include <vector>

#include "entities/DrawObject.h"

// A point of a NURBS in homogeneous form: X*w, Y*w, Z*w, w.
using TSplineHPoint = std::array<double, 4>;

// The working record of cutting: degree, knot vector and homogeneous
// control points.
struct TSplineNurbs {
  std::int32_t Degree = 0;
  std::vector<double> Knots;
  std::vector<TSplineHPoint> Points;
};

class TCADSpline : public TDrawObject {
 public:
  // Open, interpolated, tension 0.5, 20 steps, degree 3, dirty.
  explicit TCADSpline(IEntityOwner* AOwner);

  bool Closed = false;
  double Tension = 0.5;
  std::int32_t Steps = 20;  // tessellation points per span (below 1 counts as 1)
  bool ShowPoints = false;
  bool IsNurbs = false;
  std::int32_t Degree = 3;
  std::vector<double> Knots;
  std::vector<double> Weights;
  TPoint3DArray Cache;
  bool Dirty = true;

  // IsNurbs := true; the degree (raised to 1 when not positive) and copies
  // of both arrays; dirty.
  void SetNurbs(std::int32_t ADegree, const std::vector<double>& AKnots, const std::vector<double>& AWeights);
  int KnotCount() const { return static_cast<int>(Knots.size()); }
  // The knot, 0 outside the range.
  double GetKnot(int Index) const;
  int WeightCount() const { return static_cast<int>(Weights.size()); }
  // The weight, 1 outside the range.
  double GetWeight(int Index) const;
  // Some weight differs from 1 by more than 1e-9.
  bool IsRational() const;
  bool IsValidNurbs() const;
  // The base AddPoint, then dirty.
  void AddPoint(const TPoint3D& P);
  // Each stores and marks dirty when the value differs.
  void SetClosed(bool Value);
  void SetTension(double Value);
  void SetSteps(std::int32_t Value);

  // Rebuilds Cache when dirty or when its length is not the one expected.
  void EnsureTessellation();
  // The curve parameters: U[p] .. U[n] for a valid NURBS, 0 .. 1 for two
  // vertices, 0 .. spans for more (spans = n closed, n - 1 open), 0 .. 0
  // otherwise.
  void GetParamRange(double& T0, double& T1) const;
  // The point at parameter T (clamped into the range); the origin without
  // a vertex.
  TPoint3D PointAt(double T) const;
  // The curve parameter of tessellation point Index.
  double TessellationParam(int Index) const;
  // The sum of the X-Y distances between consecutive tessellation points.
  double GetLength();
  // Half the absolute shoelace sum over the tessellation (no closing term:
  // a closed curve's tessellation ends on its first point).
  double GetArea();

  // --- Cutting (CADSplineCut.cpp) -------------------------------------------------
  // The piece between the curve parameters T0 and T1 as a new open NURBS
  // spline of the same owner and attributes, or nullptr when nothing can be
  // cut; on a closed spline an interval past the end wraps to the start
  // (at most one turn). The source is not changed.
  std::unique_ptr<TCADSpline> SubSpline(double T0, double T1) const;
  // The exact NURBS form of the curve: the record of a valid NURBS; degree 1
  // for two vertices; the piecewise-Bezier form of the Catmull-Rom curve
  // (degree 3, 3 spans + 1 points, knots 0 0 0 0 1 1 1 ... m m m m)
  // otherwise. False (and an empty record) below two vertices.
  bool ToSplineNurbs(TSplineNurbs& N) const;
  static TSplineHPoint MakeHomogeneous(const TPoint3D& P, double W);
  // Boehm's knot insertion of U.
  static void InsertKnot(TSplineNurbs& N, double U);
  // Inserts U until the knots within 1e-10 of it number Degree.
  static void RaiseMultiplicity(TSplineNurbs& N, double U);
  // The piece [A, B] of N (A and B raised to full multiplicity in a copy);
  // degree only, no knots or points, when it cannot be found.
  static void ExtractNurbs(TSplineNurbs& R, const TSplineNurbs& N, double A, double B);
  // X followed by Y (same degree), Y's knots shifted to start at X's end.
  static void JoinNurbs(TSplineNurbs& R, const TSplineNurbs& X, const TSplineNurbs& Y);

  void Draw(TCADRenderContext& RC, const TViewportParams& View) override;
  void DrawOverlay(TCADRenderContext& RC, const TViewportParams& View) override;
  std::unique_ptr<TDrawObject> Clone() override;
  // "Closed Spline" or "Spline".
  void GetTypeName(std::string& S) const override;
  // SPLINE in the NURBS form when IsNurbs, in the fit-point form otherwise;
  // then the inline fill as a HATCH entity. Nothing below two vertices.
  void WriteDXF(TDXFWriter& W) override;
  void WriteXData(TDXFWriter& W) override;
  // A copy of the tessellation.
  void GetTessellation(TPoint3DArray& Pts) override;
  // One polyline through the tessellation (closed like the spline, without
  // the repeated first point); nothing below two points.
  void Explode(TDrawObjectArray& Parts) override;
  // Dirty, then the box of the tessellation and the vertices.
  void UpdateBounds() override;
  // The base snapshot, then Closed, Tension, Steps, IsNurbs, Degree, the
  // knots and the weights (each a 32-bit count and doubles). ShowPoints is
  // not part of it.
  void SaveToStream(TStream& S) override;
  bool NeedsFullUndoState() override { return true; }
  void LoadFromStream(TStream& S) override;

 private:
  void Tessellate(TPoint3DArray& Out) const;
  int ExpectedCacheCount() const;
};

namespace velmo {
// The point of a NURBS at parameter U (the span search and homogeneous de
// Boor of the spline): Points are the control points, Weights may be
// shorter (missing weights read as 1). Needs a valid record.
TPoint3D EvaluateNurbs(std::int32_t Degree, const std::vector<double>& Knots, const TPoint3DArray& Points,
                       const std::vector<double>& Weights, double U);
}  // namespace velmo
