// TCADWipeout: a closed polygon (its vertices in order, the first not
// repeated) that hides what was drawn beneath it by filling its area with the
// view's background colour. The view's wipeout-frame flag (WIPEOUTFRAME)
// decides whether the outline shows in the entity's colour or vanishes into
// the fill. The drawing paints wipeouts after the other entities of a frame,
// and a click inside the fill never picks one.
//
// A wipeout with fewer than three vertices is inert: nothing is drawn or
// written and its tessellation is empty.
#pragma once

#include "entities/DrawObject.h"

class TCADWipeout : public TDrawObject {
 public:
  explicit TCADWipeout(IEntityOwner* AOwner);

  // The view's background colour; white for the "none" and "default" colour
  // markers.
  static TColor FillColor(const TViewportParams& View);

  void Draw(TCADRenderContext& RC, const TViewportParams& View) override;
  std::unique_ptr<TDrawObject> Clone() override;
  void GetTypeName(std::string& S) const override;
  // WIPEOUT: an image frame at the origin with unit U and V vectors, the
  // size of the vertices' box, and the vertices as the polygonal clip
  // boundary.
  void WriteDXF(TDXFWriter& W) override;
  // A vertex index: that vertex becomes P; any other index: nothing.
  void MoveGrip(int Index, const TPoint3D& P) override;
  // The vertices and the first again; empty below three vertices.
  void GetTessellation(TPoint3DArray& Pts) override;
};
