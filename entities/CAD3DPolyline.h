// TCAD3DPolyline: an open or closed polyline through full 3-D vertices,
// optionally shown as a fitted uniform B-spline (quadratic for SplineType 5,
// cubic otherwise) whose control frame the vertices are. Written to DXF as a
// POLYLINE with the 3-D flag, its VERTEX entities and SEQEND. It hands the
// three-dimensional view its vertices and segments (IPolyline3DSource).
//
// A 3-D polyline with fewer than two vertices draws nothing, explodes into
// nothing, writes nothing and has no segments for the view.
#pragma once

#include <cstdint>

#include "entities/DrawObject.h"
#include "render/MeshSource.h"

class TCAD3DPolyline : public TDrawObject, public IPolyline3DSource {
 public:
  // No vertices, open, not fitted, 20 steps, cubic.
  explicit TCAD3DPolyline(IEntityOwner* AOwner);

  bool Closed = false;
  bool SplineFlag = false;
  std::int32_t SplineSteps = 20;
  std::int32_t SplineType = 6;

  // The fitted curve (periodic when closed with more than two vertices; a
  // closed curve's last point repeats its first).
  void ComputeSplinePoints(TPoint3DArray& Pts) const;
  // ComputeSplinePoints without the repeated closing point.
  void GetFitPoints(TPoint3DArray& Pts) const;
  // The 3-D length of the tessellation, plus the closing segment of a
  // closed, unfitted polyline of more than two vertices.
  double GetLength();
  // The vertices become Pts; the bounds follow.
  void SetVertices(const TPoint3DArray& Pts);
  // P becomes vertex AfterIndex + 1 (an index outside the vertices appends).
  void InsertVertex(int AfterIndex, const TPoint3D& P);
  // Reverses the vertex order (nothing below two vertices).
  void Reverse();

  void Draw(TCADRenderContext& RC, const TViewportParams& View) override;
  std::unique_ptr<TDrawObject> Clone() override;
  void GetTypeName(std::string& S) const override;
  // POLYLINE (flags 8, + 4 fitted, + 1 closed), the VERTEX entities (the
  // fitted form: vertex 1 as a frame vertex, the fit points, the other frame
  // vertices), SEQEND, then the inline fill as a HATCH entity.
  void WriteDXF(TDXFWriter& W) override;
  void WriteXData(TDXFWriter& W) override;
  // The fitted curve, or a copy of the vertices (no repeated first vertex).
  void GetTessellation(TPoint3DArray& Pts) override;
  // A line per segment of the fitted curve or of the vertices (with the
  // closing segment of a closed, unfitted polyline).
  void Explode(TDrawObjectArray& Parts) override;
  // The base snapshot, then Closed, SplineFlag (a byte each), SplineSteps,
  // SplineType (32-bit each).
  void SaveToStream(TStream& S) override;
  void LoadFromStream(TStream& S) override;
  bool NeedsFullUndoState() override { return true; }

  // IPolyline3DSource: the vertices (never the fitted curve) and their
  // segments.
  bool GetPolyline(TPoint3DArray& Pts, TInteger3Array& Segments, TColorArray& Extra) override;
};
