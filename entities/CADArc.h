// TCADArc: a circular arc stored as three world points that lie on it (start,
// a point strictly between the ends, end) plus the normal of its plane.
//
// The arc runs from vertex 0 through vertex 1 to vertex 2, counter-clockwise
// or clockwise in the object coordinate system (OCS) of its normal; the start
// angle, end angle and sweep are derived on demand by the sweep rule (see
// velmo::ArcSweep), so both orientations describe the same kind of arc. No
// derived value is cached.
//
// An arc with fewer than three vertices is degenerate: it draws nothing,
// writes no DXF entity and answers centre (0, 0, 0), radius, angles, length
// and area 0. Three collinear vertices put the centre at the origin.
#pragma once

#include "entities/DrawObject.h"

class TCADArc : public TDrawObject {
 public:
  // Normal (0, 0, 1), no vertices.
  explicit TCADArc(IEntityOwner* AOwner);

  TPoint3D Normal{0.0, 0.0, 1.0};  // normal of the arc's plane (unit length)

  // Stores N normalised; a vector shorter than 1e-12 becomes (0, 0, 1). Then
  // the bounds are recomputed.
  void SetNormal(const TPoint3D& N);
  // Vertex Index in the OCS of Normal; the origin for a missing vertex.
  TPoint3D GetOCSVertex(int Index) const;
  // The centre in OCS coordinates: the circle through the three OCS
  // vertices in X and Y, the mean of their Z.
  TPoint3D GetOCSCenter() const;
  // The centre in world coordinates.
  TPoint3D GetCenter() const;
  // Distance from the world centre to vertex 0.
  double GetRadius() const;
  // Angles of vertex 0 and vertex 2 about the centre in the OCS, in (-pi, pi].
  double GetStartAngle() const;
  double GetEndAngle() const;
  // Radius times sweep.
  double GetLength() const;
  // Radius * (radius * 0.5) * sweep.
  double GetSectorArea() const;

  // Draws the tessellation (3-D views and arcs out of the XY plane).
  void DrawTessellated(TCADRenderContext& RC, const TViewportParams& View);

  void Draw(TCADRenderContext& RC, const TViewportParams& View) override;
  // Normal and the first and last vertex.
  bool GetExtrusionProfile(TPoint3D& N, TPoint3DArray& Pts) override;
  std::unique_ptr<TDrawObject> Clone() override;
  // The vertices and the normal turn with the arc.
  void Rotate(const TPoint3D& Base, double Angle) override;
  // The vertices are mapped by M and the normal by its inverse transpose, so
  // the plane follows the matrix.
  void Transform(const TMatrix& M) override;
  void GetTypeName(std::string& S) const override;
  void WriteDXF(TDXFWriter& W) override;
  // Centre, start point, midpoint, end point.
  void GetGripPoints(TPoint3DArray& Pts) override;
  // 0 moves the arc, 1..3 replace vertex 0..2 (when it exists).
  void MoveGrip(int Index, const TPoint3D& P) override;
  void GetTessellation(TPoint3DArray& Pts) override;
  // The box of the vertices widened to the extreme points of the arc, so it
  // encloses the drawn curve.
  void UpdateBounds() override;
  // The base snapshot, then Normal as three doubles.
  void SaveToStream(TStream& S) override;
  void LoadFromStream(TStream& S) override;
};

namespace velmo {

// The arc's angles after the sweep rule. S, M and E are the OCS angles of
// vertex 0, 1 and 2 about the centre; with a = M - S and b = E - S brought
// into [0, 2 pi), the middle vertex lies on the clockwise way when b < a and
// start and end are exchanged. Afterwards the arc runs counter-clockwise from
// Start to End, and Sweep = End - Start raised into (0, 2 pi]. Returns
// whether the angles were exchanged. A degenerate arc gives zeros and false.
bool ArcSweep(const TCADArc& Arc, double& Start, double& End, double& Sweep);

// The bulge of the arc as a polyline segment from vertex 0 to vertex 2 in the
// arc's OCS: tan(sweep / 4), negative when the arc runs clockwise from vertex
// 0. 0 for a degenerate arc.
double ArcBulge(const TCADArc& Arc);

// Makes Arc the arc of the polyline segment from P1 to P2 with Bulge in the
// OCS of Normal (P1, P2 in world coordinates): the vertices become P1, the
// arc's midpoint and P2. The midpoint is the chord's midpoint moved by
// Bulge * chord / 2 along the chord's right-hand normal, at the mean Z of the
// ends. False (nothing changed) for a bulge of magnitude 1e-12 or less or a
// chord shorter than 1e-12.
bool SetArcFromBulge(TCADArc& Arc, const TPoint3D& P1, const TPoint3D& P2, double Bulge, const TPoint3D& Normal);

// The normal N carried through the linear part of M (its inverse transpose),
// keeping N's length; N itself when that part is singular or N is zero.
TPoint3D TransformNormal(const TMatrix& M, const TPoint3D& N);

// Groups 210, 220, 230 with N normalised, unless N is +Z (IsWorldZNormal) or
// has no direction (the DXF default +Z then holds).
void WriteDxfNormal(TDXFWriter& W, const TPoint3D& N);

// N turned about the Z axis by Angle radians.
TPoint3D RotateNormalZ(const TPoint3D& N, double Angle);

}  // namespace velmo
