// TCADFace: the 3-D face, a triangle or quadrilateral of full 3-D corners
// (Points; a fourth corner makes it a quadrilateral) with per-edge
// visibility. EdgeFlags holds the invisible edges as the DXF group 70 byte:
// 1 edge 1 (corner 1-2), 2 edge 2 (2-3), 4 edge 3 (3-4, or 3-1 of a
// triangle), 8 edge 4 (4-1). Drawing, tessellation, grips, cloning and DXF
// use at most the first four vertices.
//
// It hands the three-dimensional view a mesh (IMeshSource): the corners,
// one shared normal, one or two triangles. MeshStamp remembers the ModCount
// of the last mesh, so the view asks again after every geometry change.
//
// A face with fewer than three corners draws nothing, writes nothing, has an
// empty tessellation and no mesh.
#pragma once

#include <cstdint>

#include "entities/DrawObject.h"
#include "render/MeshSource.h"

class TCADFace : public TDrawObject, public IMeshSource {
 public:
  // No corners.
  explicit TCADFace(IEntityOwner* AOwner);
  // A triangle.
  TCADFace(IEntityOwner* AOwner, const TPoint3D& P1, const TPoint3D& P2, const TPoint3D& P3);
  // A quadrilateral.
  TCADFace(IEntityOwner* AOwner, const TPoint3D& P1, const TPoint3D& P2, const TPoint3D& P3, const TPoint3D& P4);

  std::uint8_t EdgeFlags = 0;
  std::int32_t MeshStamp = -1;

  // More than three vertices.
  bool IsQuad() const { return PointCount() > 3; }
  // The triangle P1 P2 P3, plus P1 P3 P4 of a quadrilateral.
  double GetArea() const;

  void Draw(TCADRenderContext& RC, const TViewportParams& View) override;
  // A copy with the first three or four corners (a face of fewer corners
  // copies what it has) and the edge flags.
  std::unique_ptr<TDrawObject> Clone() override;
  void GetTypeName(std::string& S) const override;
  // 3DFACE (corner 3 repeated as corner 4 of a triangle), then the inline
  // fill as a HATCH entity.
  void WriteDXF(TDXFWriter& W) override;
  void WriteXData(TDXFWriter& W) override;
  // The first four vertices at most.
  void GetGripPoints(TPoint3DArray& Pts) override;
  // A vertex index: that vertex becomes P; any other index: nothing.
  void MoveGrip(int Index, const TPoint3D& P) override;
  // The corners and the first corner again; empty below three corners.
  void GetTessellation(TPoint3DArray& Pts) override;
  // The base snapshot, then the edge flags (one byte).
  void SaveToStream(TStream& S) override;
  void LoadFromStream(TStream& S) override;
  bool NeedsFullUndoState() override { return true; }

  // IMeshSource: false unless the face has three or four vertices.
  bool GetMesh(TPoint3DArray& Positions, TPoint3DArray& Normals, TInteger3Array& Triangles,
               TColorArray& Colors) override;
  bool IsMeshStale() override { return MeshStamp != ModCount; }
  void ReleaseMesh() override {}
};
