// TCADLine: the straight line segment, start and end point as vertices 0 and 1.
#pragma once

#include "entities/DrawObject.h"

class TCADLine : public TDrawObject {
 public:
  // The virtual constructor: no vertex until some are added.
  explicit TCADLine(IEntityOwner* AOwner);
  TCADLine(IEntityOwner* AOwner, const TPoint3D& StartPoint, const TPoint3D& EndPoint);

  // The 3-D distance of vertices 0 and 1; 0 with fewer than two vertices.
  double GetLength() const;
  // Vertex 0, or the origin when there is none.
  TPoint3D GetStartPoint() const;
  // Vertex 1, or the origin with fewer than two vertices.
  TPoint3D GetEndPoint() const;

  void Draw(TCADRenderContext& RC, const TViewportParams& View) override;
  bool GetExtrusionProfile(TPoint3D& Normal, TPoint3DArray& Pts) override;
  std::unique_ptr<TDrawObject> Clone() override;
  void GetTypeName(std::string& S) const override;
  void WriteDXF(TDXFWriter& W) override;
};
