// TCADPoint: the point entity, its position as vertex 0. It is always drawn
// with the view's point style and size (the drawing's PDMODE and PDSIZE); its
// own MarkerSize and MarkerStyle are stored, copied and exported only.
#pragma once

#include "entities/DrawObject.h"

class TCADPoint : public TDrawObject {
 public:
  // The virtual constructor: no vertex, MarkerStyle psDot, MarkerSize 0.
  explicit TCADPoint(IEntityOwner* AOwner) : TDrawObject(AOwner) {}
  // A point at Position with size 0.15 and style psCrossCircle.
  TCADPoint(IEntityOwner* AOwner, const TPoint3D& Position);

  double MarkerSize = 0.0;            // a PDSIZE value
  TPointStyle MarkerStyle = psDot;

  void Draw(TCADRenderContext& RC, const TViewportParams& View) override;
  bool GetExtrusionProfile(TPoint3D& Normal, TPoint3DArray& Pts) override;
  std::unique_ptr<TDrawObject> Clone() override;
  void GetTypeName(std::string& S) const override;
  void WriteDXF(TDXFWriter& W) override;
  // The base snapshot followed by MarkerSize (double) and MarkerStyle (int32).
  void SaveToStream(TStream& S) override;
  void LoadFromStream(TStream& S) override;
};
