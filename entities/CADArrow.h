// TCADArrow: a straight arrow from vertex 0 (start) to vertex 1 (end) with a
// triangular head at the end, the start or both. A head is ArrowSize long
// and 0.6 of it wide, in the plane Z = tip's Z; filled heads are solid
// triangles in the pen's colour, open heads two strokes, and neither is ever
// dashed. Written to DXF as LINE entities and, for filled heads, SOLID
// entities.
#pragma once

#include <cstdint>

#include "entities/DrawObject.h"

enum TArrowStyle : std::int32_t { asOpen = 0, asFilled = 1 };

class TCADArrow : public TDrawObject {
 public:
  // The virtual constructor: no vertex, the default head.
  explicit TCADArrow(IEntityOwner* AOwner);
  TCADArrow(IEntityOwner* AOwner, const TPoint3D& StartPoint, const TPoint3D& EndPoint);

  bool ArrowEnd = true;
  bool ArrowStart = false;
  double ArrowSize = 5.0;
  TArrowStyle ArrowStyle = asFilled;

  // The 3-D distance of the two vertices; 0 below two.
  double GetLength() const;
  // The base corners of the head whose tip is Tip on the shaft from From
  // (directions in X and Y): both Tip when the shaft has no length there.
  void GetHeadPoints(const TPoint3D& Tip, const TPoint3D& From, TPoint3D& B1, TPoint3D& B2) const;

  void Draw(TCADRenderContext& RC, const TViewportParams& View) override;
  std::unique_ptr<TDrawObject> Clone() override;
  // The base scaling, then ArrowSize * |Factor|.
  void Scale(const TPoint3D& Base, double Factor) override;
  // The vertices through M, ArrowSize by the mean scale of M in X and Y.
  void Transform(const TMatrix& M) override;
  void GetTypeName(std::string& S) const override;
  // LINE for the shaft under the arrow's handle; each head a SOLID (filled)
  // or two LINEs (open) under new handles, end head first.
  void WriteDXF(TDXFWriter& W) override;
  // The two vertices (two origin points below two vertices).
  void GetGripPoints(TPoint3DArray& Pts) override;
  // A vertex index: that vertex becomes P.
  void MoveGrip(int Index, const TPoint3D& P) override;
  // The two vertices; empty below two.
  void GetTessellation(TPoint3DArray& Pts) override;
  // The box of the shaft and the corners of its heads.
  void UpdateBounds() override;
  // The base snapshot, then ArrowSize, ArrowStart, ArrowEnd and ArrowStyle.
  void SaveToStream(TStream& S) override;
  // ArrowSize * |ScaleFactor|, then the base mapping.
  void TransformPoints(TPointMapProc Map, void* Ctx, double ScaleFactor, double Rotation) override;
  bool NeedsFullUndoState() override { return true; }
  void LoadFromStream(TStream& S) override;
};
