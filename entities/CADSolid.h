// TCADSolid: the filled triangle or quadrilateral of the SOLID entity. The
// corners are the first three or four vertices in DXF order; the outline of
// a quadrilateral runs corners 1, 2, 4, 3 (a rectangle is given with its
// third and fourth corners in "Z" order). It is drawn filled in the pen's
// colour; its inside does not pick it. Thickness extrudes the outline along
// Z through the base class's thickness drawing.
#pragma once

#include "entities/DrawObject.h"

class TCADSolid : public TDrawObject {
 public:
  // No corners.
  explicit TCADSolid(IEntityOwner* AOwner);

  static std::unique_ptr<TCADSolid> CreateFrom3Points(IEntityOwner* AOwner, const TPoint3D& P1, const TPoint3D& P2,
                                                      const TPoint3D& P3);
  static std::unique_ptr<TCADSolid> CreateFrom4Points(IEntityOwner* AOwner, const TPoint3D& P1, const TPoint3D& P2,
                                                      const TPoint3D& P3, const TPoint3D& P4);

  // More than three vertices.
  bool IsQuad() const { return PointCount() > 3; }
  // 0 below three corners; a triangle's area; area(P1, P2, P4) +
  // area(P1, P4, P3) for four.
  double Area() const;

  void Draw(TCADRenderContext& RC, const TViewportParams& View) override;
  // Normal (0, 0, 1) and all vertices.
  bool GetExtrusionProfile(TPoint3D& Normal, TPoint3DArray& Pts) override;
  std::unique_ptr<TDrawObject> Clone() override;
  void GetTypeName(std::string& S) const override;
  // SOLID (corner 3 repeated as corner 4 of a triangle), group 39 when the
  // thickness is not zero.
  void WriteDXF(TDXFWriter& W) override;
  // The first four corners at most.
  void GetGripPoints(TPoint3DArray& Pts) override;
  // A vertex index: that vertex becomes P; any other index: nothing.
  void MoveGrip(int Index, const TPoint3D& P) override;
  // The closed outline P1, P2, P4, P3, P1 or P1, P2, P3, P1; empty below
  // three corners.
  void GetTessellation(TPoint3DArray& Pts) override;
};
