// TCADPolyline: the lightweight two-dimensional polyline. Its vertices are
// the base vertex array (world points); each segment is straight or a
// circular arc given by its bulge, tan(theta/4) of the included angle,
// positive counter-clockwise in the plane of Normal (the arcs lie in the
// object coordinate system of Normal by the arbitrary-axis rule). Segment i
// runs from vertex i to vertex i + 1; segment n - 1 is the closing segment
// of a closed polyline. Bulges, widths and curve-fit tangents are per
// segment, indexed by the vertex that starts it.
//
// The bulge and width arrays are kept lazily and may be shorter than the
// vertex list: EnsureBulges / EnsureWidths grow them with zeros, and every
// reader calls the matching one first. Tangents are either empty or one per
// vertex (NaN: no tangent).
//
// Implementation files: CADPolyline.cpp (data, vertex lists, geometry,
// transforms, snapshot), CADPolylineDraw.cpp (drawing and widths),
// CADPolylineFit.cpp (spline fit and curve fit), CADPolylineDXF.cpp (DXF
// output) and CADPolylineExplode.cpp.
#pragma once

#include <vector>

#include "entities/DrawObject.h"

class TCADPolyline : public TDrawObject {
 public:
  // The defaults below; also what the class registry creates, so that a
  // polyline made by name has a valid plane and spline settings.
  explicit TCADPolyline(IEntityOwner* AOwner);

  // --- Fields, in declared order -------------------------------------------------
  bool Closed = false;              // a closing segment joins the last vertex to the first
  bool SplineFlag = false;          // shown as the B-spline of its vertex frame
  std::int32_t SplineSteps = 20;    // points per spline span
  std::int32_t SplineType = 6;      // 5 quadratic, any other value cubic
  bool ShowPoints = false;          // a point marker at every vertex
  bool LinetypeGeneration = false;  // the dash pattern runs on through the vertices
  double Elevation = 0.0;
  TPoint3D Normal{0.0, 0.0, 1.0};   // unit normal of the polyline's plane
  std::vector<double> Bulges;
  std::vector<double> StartWidths;
  std::vector<double> EndWidths;
  bool CurveFit = false;            // fitted vertices at even, biarc junctions at odd positions
  std::vector<double> Tangents;     // curve-fit tangent per vertex, radians; NaN none
  bool Heavy = false;               // written to DXF as POLYLINE with VERTEX records

  // --- Vertex lists ----------------------------------------------------------------
  // AddPoint, then the bulge and width arrays sized to the vertex count with a
  // new last entry 0; a non-empty Tangents grows the same way with NaN.
  void AddVertex(const TPoint3D& P);
  // A copy of Pts; one zero bulge and width per vertex, no tangents, no curve
  // fit; the bounds rebuilt. No other flag changes and nobody is notified.
  void SetVertices(const TPoint3DArray& Pts);
  // P becomes vertex Index + 1 (an Index outside the list means the last
  // vertex). The segment to P is straight with the former widths of segment
  // Index; the segment from P carries the former bulge and width 0.
  void InsertVertexAfter(int Index, const TPoint3D& P);
  // Removes the vertex (nothing with fewer than three vertices or an Index
  // outside the list); the segment ending there now ends at the next vertex.
  void DeleteVertex(int Index);
  // Reverses the vertex order with the bulges (sign changed) and widths.
  void Reverse();
  // Cuts the part of a loop between FromIndex and ToIndex away: the open chain
  // from vertex ToIndex over the old closing segment to vertex FromIndex.
  void OpenBetween(int FromIndex, int ToIndex);
  // Z on Elevation and on every vertex; nothing when Z equals Elevation.
  void SetElevation(double Z);
  // N normalised, or (0, 0, 1) for a vector shorter than 1e-12; the vertices
  // stay as they are.
  void SetNormal(const TPoint3D& N);

  // --- Widths, bulges and tangents (an index outside reads 0 / is ignored) ----------
  void EnsureBulges();
  void EnsureWidths();
  void EnsureTangents();
  void SetSegmentWidths(int Index, double StartWidth, double EndWidth);
  double GetStartWidth(int Index);
  double GetEndWidth(int Index);
  void SetConstantWidth(double W);
  bool HasWidths() const;
  // True with the common width, or True with 0 when no width is stored;
  // False with 0 when the widths differ.
  bool HasConstantWidth(double& W) const;
  void SetBulge(int Index, double B);
  double GetBulge(int Index);
  bool HasBulges() const;
  bool HasTangent(int Index) const;
  double GetTangent(int Index) const;
  void SetTangent(int Index, double Angle);
  // Every tangent t becomes 2 AxisAngle - t.
  void MirrorTangents(double AxisAngle);
  // Closed, and three or more vertices or two with a bulged closing segment.
  bool IsClosedLoop();

  // --- Measures ------------------------------------------------------------------------
  double GetLength();
  // In the world X-Y plane; an open polyline counts as closed by a chord.
  double GetArea();

  // --- Spline fit and curve fit ----------------------------------------------------------
  // The B-spline of the vertex frame; a closed spline repeats its first point.
  void ComputeSplinePoints(TPoint3DArray& Pts);
  // The spline points without the repeated point of a closed spline.
  void GetFitPoints(TPoint3DArray& Pts);
  // Replaces every segment by a biarc along the estimated tangents.
  void ApplyCurveFit();
  // Undoes a curve fit and straightens every segment.
  void Decurve();

  // --- Drawing helpers ---------------------------------------------------------------------
  // The filled width bands of every drawn segment.
  void DrawWidths(TCADRenderContext& RC, const TViewportParams& View);
  // One segment from A to B with widths W0 and W1 and bulge B as filled
  // polygons in world units.
  void DrawWideSegment(TCADRenderContext& RC, const TViewportParams& View, const TPoint3D& A, const TPoint3D& B,
                       double W0, double W1, double Bulge);

  // --- Virtual operations -----------------------------------------------------------------
  void Draw(TCADRenderContext& RC, const TViewportParams& View) override;
  bool GetExtrusionProfile(TPoint3D& N, TPoint3DArray& Pts) override;
  void DrawOverlay(TCADRenderContext& RC, const TViewportParams& View) override;
  bool DoHitTestInside(const TPoint& ScreenPt) override;
  std::unique_ptr<TDrawObject> Clone() override;
  void Move(const TPoint3D& Delta) override;
  void Rotate(const TPoint3D& Base, double Angle) override;
  void Scale(const TPoint3D& Base, double Factor) override;
  void Transform(const TMatrix& M) override;
  void GetTypeName(std::string& S) const override;
  void WriteDXF(TDXFWriter& W) override;
  void GetTessellation(TPoint3DArray& Pts) override;
  void Explode(TDrawObjectArray& Parts) override;
  void WriteXData(TDXFWriter& W) override;
  void UpdateBounds() override;
  void SaveToStream(TStream& S) override;
  void TransformPoints(TPointMapProc Map, void* Ctx, double ScaleFactor, double Rotation) override;
  void LoadFromStream(TStream& S) override;

 private:
  // Carries Normal, Elevation, the widths, the bulges' sense and (when
  // MapTangents) the tangents through the affine map M; the vertices are
  // left to the caller.
  void MapPlaneFields(const TMatrix& M, bool MapTangents);
  void DrawVertexMarkers(TCADRenderContext& RC, const TViewportParams& View);
  // The OCS Z of vertex 0, or Elevation without vertices.
  double CurrentElevation() const;
  void WriteLwPolyline(TDXFWriter& W);
  void WritePolylineHeader(TDXFWriter& W, const std::string& H, const std::string& LayerName, int Flags,
                           bool SplineForm);
  void WriteVertexHead(TDXFWriter& W, const std::string& H, const std::string& LayerName, const TPoint3D& P);
  void WriteSeqEnd(TDXFWriter& W, const std::string& H, const std::string& LayerName);
  void WriteHeavyPolyline(TDXFWriter& W);
  void WriteSplinePolyline(TDXFWriter& W);
};

// --- Spline and curve fitting ----------------------------------------------------------

// 2 for SplineType 5, otherwise 3; lowered to Count - 1 when that is smaller.
int SplineFitDegree(int Count, int SplineType);
// The uniform B-spline of Ctrl sampled with Steps points per span (clamped
// when open, periodic when closed); fewer than two control points give none.
void EvaluateUniformBSpline(TPoint3DArray& Pts, const TPoint3DArray& Ctrl, bool Closed, int SplineType,
                            int Steps);
// The points per span that a spline-fit POLYLINE of FitCount fit vertices and
// CtrlCount frame vertices was written with; Default when they do not divide.
int SplineStepsFromCounts(int FitCount, int CtrlCount, bool Closed, int SplineType, int Default);
// A tangent direction (radians) per point from the chords around it; only
// the entries that exist in Tangents are written.
void EstimateFitTangents(const TPoint3DArray& Pts, bool Closed, std::vector<double>& Tangents);
// The two arcs from A to B with the end tangents given, meeting at Junction;
// true when either bulge exceeds 1e-12 in magnitude.
bool BiarcBetween(const TPoint3D& A, const TPoint3D& B, double TangentA, double TangentB, TPoint3D& Junction,
                  double& Bulge1, double& Bulge2);
