// TCADRectangle: an axis-parallel rectangle given by two opposite corners
// (vertices 0 and 1, in any order). Its corners, in the order used
// everywhere, are C1 = (X1, Y1, Z1), C2 = (X2, Y1, Z1), C3 = (X2, Y2, Z2),
// C4 = (X1, Y2, Z2). Written to DXF as a closed LWPOLYLINE.
//
// A rectangle stays axis-parallel: a rotation turns its two corners, and the
// rectangle is then the one they span (a turn by a multiple of 90 degrees
// keeps its shape; a command that turns by any other angle makes a polyline
// of it first).
#pragma once

#include "entities/DrawObject.h"

class TCADRectangle : public TDrawObject {
 public:
  // The virtual constructor: no vertex.
  explicit TCADRectangle(IEntityOwner* AOwner);
  TCADRectangle(IEntityOwner* AOwner, const TPoint3D& Corner1, const TPoint3D& Corner2);

  // |X2 - X1| and |Y2 - Y1|; 0 below two vertices.
  double GetWidth() const;
  double GetHeight() const;
  double GetArea() const;
  double GetPerimeter() const;
  // The midpoint of the two vertices; the origin below two vertices.
  TPoint3D GetCenter() const;
  // C1, C2, C3, C4; empty below two vertices.
  TPoint3DArray GetCorners() const;

  void Draw(TCADRenderContext& RC, const TViewportParams& View) override;
  std::unique_ptr<TDrawObject> Clone() override;
  void GetTypeName(std::string& S) const override;
  // LWPOLYLINE of the four corners, closed, at the elevation Z1; then the
  // inline fill as a HATCH entity.
  void WriteDXF(TDXFWriter& W) override;
  void WriteXData(TDXFWriter& W) override;
  // C1, C2, C3, C4 and the centre.
  void GetGripPoints(TPoint3DArray& Pts) override;
  // Grips 0..3 move that corner in X and Y; grip 4 moves both vertices by
  // P minus the centre (X and Y). The Z values stay.
  void MoveGrip(int Index, const TPoint3D& P) override;
  // C1, C2, C3, C4, C1.
  void GetTessellation(TPoint3DArray& Pts) override;
  // Four lines C1-C2, C2-C3, C3-C4, C4-C1.
  void Explode(TDrawObjectArray& Parts) override;
};
