// TCADXLine: a construction line through vertex 0 (the base point) in the
// direction of vertex 1, infinite both ways or, as a ray, one way from the
// base point. Only the direction from vertex 0 to vertex 1 matters, not
// their distance. It is drawn clipped to the view and never counts in the
// drawing extents (InExtents is false); the drawing lists construction lines
// apart, since they have no finite bounds.
#pragma once

#include "entities/DrawObject.h"

class TCADXLine : public TDrawObject {
 public:
  // The virtual constructor: no vertex, not a ray, out of the extents.
  explicit TCADXLine(IEntityOwner* AOwner);
  TCADXLine(IEntityOwner* AOwner, const TPoint3D& BasePoint, const TPoint3D& DirectionPoint);

  bool IsRay = false;

  // Vertex 0, or the origin.
  TPoint3D GetBasePoint() const;
  // Vertex 0 becomes P and vertex 1 moves with it (the direction stays).
  void SetBasePoint(const TPoint3D& P);
  // The unit direction in X and Y of vertex 1 - vertex 0 (divided by the
  // 3-D distance); (1, 0) below two vertices or for coincident points.
  double GetDirectionX() const;
  double GetDirectionY() const;
  // The direction's angle in degrees.
  double GetAngle() const;
  // Vertex 1 becomes the base point plus one unit at Degrees (at the base
  // point's Z).
  void SetAngle(double Degrees);
  // The part of the line inside the view's window; false when none.
  bool GetVisibleSegment(const TViewportParams& View, TPoint3D& P1, TPoint3D& P2) const;

  void Draw(TCADRenderContext& RC, const TViewportParams& View) override;
  std::unique_ptr<TDrawObject> Clone() override;
  // "Ray" or "XLine".
  void GetTypeName(std::string& S) const override;
  // RAY or XLINE with the colour groups: base point and unit direction.
  void WriteDXF(TDXFWriter& W) override;
  // The two vertices (two origin points below two vertices).
  void GetGripPoints(TPoint3DArray& Pts) override;
  // 0 moves the line (SetBasePoint); 1 moves vertex 1.
  void MoveGrip(int Index, const TPoint3D& P) override;
  // The two vertices; empty below two.
  void GetTessellation(TPoint3DArray& Pts) override;
  // The base snapshot, then IsRay (one byte).
  void SaveToStream(TStream& S) override;
  void LoadFromStream(TStream& S) override;
};
