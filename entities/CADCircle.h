// TCADCircle: a full circle, its centre as vertex 0, a radius and the normal
// of its plane. No derived value is cached.
//
// A circle without a vertex has the origin as centre, draws nothing, writes
// nothing and has an empty bounding box.
#pragma once

#include "entities/DrawObject.h"

class TCADCircle : public TDrawObject {
 public:
  // The virtual constructor: no vertex, radius 0, normal (0, 0, 1).
  explicit TCADCircle(IEntityOwner* AOwner) : TDrawObject(AOwner) {}
  // A circle about Center with Radius, normal (0, 0, 1).
  TCADCircle(IEntityOwner* AOwner, const TPoint3D& Center, double ARadius);

  double Radius = 0.0;              // drawing units
  TPoint3D Normal{0.0, 0.0, 1.0};  // normal of the circle's plane, stored as given

  double GetCircumference() const;
  double GetArea() const;
  // Vertex 0, or the origin without a vertex.
  TPoint3D GetCenter() const;
  // Overwrites vertex 0 in place (no bounds update); without a vertex the
  // point is appended.
  void SetCenter(const TPoint3D& P);
  // Stores N unchanged, then recomputes the bounds.
  void SetNormal(const TPoint3D& N);

  // Draws the tessellation (3-D views and circles out of the XY plane).
  void DrawTessellated(TCADRenderContext& RC, const TViewportParams& View);

  void Draw(TCADRenderContext& RC, const TViewportParams& View) override;
  // Normal and the four quadrant points in the circle's plane.
  bool GetExtrusionProfile(TPoint3D& N, TPoint3DArray& Pts) override;
  void DrawOverlay(TCADRenderContext& RC, const TViewportParams& View) override;
  std::unique_ptr<TDrawObject> Clone() override;
  // The centre and the normal turn with the circle.
  void Rotate(const TPoint3D& Base, double Angle) override;
  // Base scaling of the centre, then Radius * |Factor|.
  void Scale(const TPoint3D& Base, double Factor) override;
  // The centre is mapped by M, the normal by its inverse transpose, and the
  // radius scaled by the square root of the area factor of M in the circle's
  // plane (the scale of a similarity; the mean scale of any other matrix).
  void Transform(const TMatrix& M) override;
  void GetTypeName(std::string& S) const override;
  // CIRCLE, then the inline fill as a HATCH entity when it is on (the
  // circle's XData is then written before the HATCH, see WriteXData).
  void WriteDXF(TDXFWriter& W) override;
  // The base XData, except when WriteDXF wrote it already (a fill HATCH
  // follows the circle).
  void WriteXData(TDXFWriter& W) override;
  // The centre and the four quadrant points in the circle's plane.
  void GetGripPoints(TPoint3DArray& Pts) override;
  // 0 sets the centre, 1..4 the radius (3-D distance to P).
  void MoveGrip(int Index, const TPoint3D& P) override;
  void GetTessellation(TPoint3DArray& Pts) override;
  void UpdateBounds() override;
  // The base snapshot, then Radius and Normal (X, Y, Z) as doubles.
  void SaveToStream(TStream& S) override;
  // Radius * |ScaleFactor|, then the base mapping.
  void TransformPoints(TPointMapProc Map, void* Ctx, double ScaleFactor, double Rotation) override;
  bool NeedsFullUndoState() override { return true; }
  void LoadFromStream(TStream& S) override;
};
