// TCADPolyfaceMesh: a mesh of triangular and quadrilateral faces over a
// shared vertex list, kept in its own arrays (the base class's vertex array
// stays empty). Faces address the vertices from 1; a fourth index of 0 makes
// a triangle; an index outside 1..VertexCount makes the face invalid, and an
// invalid face is neither drawn nor exported nor meshed. Each face carries
// the visibility of its edges and a colour of its own (ColorDefault: none,
// the entity's colour applies).
//
// Drawn as the wireframe of its visible edges; handed to the
// three-dimensional view as triangles (IMeshSource); exploded into 3-D
// faces; written to DXF as a MESH entity.
#pragma once

#include <cstdint>

#include "entities/DrawObject.h"
#include "render/MeshSource.h"

class TCADPolyfaceMesh : public TDrawObject, public IMeshSource {
 public:
  // A face without a colour of its own.
  static constexpr std::int32_t NoFaceColor = 0x20000000;
  // Grips are offered up to this many vertices.
  static constexpr std::int32_t MaxGripVertices = 500;

  // No vertices, no faces.
  explicit TCADPolyfaceMesh(IEntityOwner* AOwner);

  TPoint3DArray Vertices;
  TPolyfaceFaceArray Faces;
  std::int32_t VertexCount = 0;
  std::int32_t FaceCount = 0;
  std::int32_t MeshStamp = -1;

  // Appends a vertex (the bounds are left to UpdateBounds).
  void AddVertex(const TPoint3D& P);
  // Appends a copy of the face.
  void AddFace(const TPolyfaceFaceRec& F);
  // Both arrays replaced by copies; counts and bounds follow.
  void SetMesh(const TPoint3DArray& AVertices, const TPolyfaceFaceArray& AFaces);
  // The face's indices all lie in 1..VertexCount (three, or four for a
  // quadrilateral).
  bool IsValidFace(const TPolyfaceFaceRec& F) const;

  void Draw(TCADRenderContext& RC, const TViewportParams& View) override;
  std::unique_ptr<TDrawObject> Clone() override;
  void Move(const TPoint3D& Delta) override;
  void Rotate(const TPoint3D& Base, double Angle) override;
  void Scale(const TPoint3D& Base, double Factor) override;
  void Transform(const TMatrix& M) override;
  void GetTypeName(std::string& S) const override;
  // MESH: the vertices and the valid faces (0-based indices); edge
  // visibility and face colours are not part of it.
  void WriteDXF(TDXFWriter& W) override;
  // The vertices, up to MaxGripVertices of them; none for larger meshes.
  void GetGripPoints(TPoint3DArray& Pts) override;
  void MoveGrip(int Index, const TPoint3D& P) override;
  // A copy of the vertices (extents and snapping).
  void GetTessellation(TPoint3DArray& Pts) override;
  // Picks by the visible edges of the valid faces.
  bool CustomPick(const TBoundingBox& Box, TPickVisitor Visitor, void* Ctx) override;
  // One 3-D face per face.
  void Explode(TDrawObjectArray& Parts) override;
  // The box of the vertices in use; the zero box without any.
  void UpdateBounds() override;
  // The base snapshot, then the vertex array (faces are not part of it).
  void SaveToStream(TStream& S) override;
  void TransformPoints(TPointMapProc Map, void* Ctx, double ScaleFactor, double Rotation) override;
  bool NeedsFullUndoState() override { return true; }
  void LoadFromStream(TStream& S) override;

  // IMeshSource.
  bool GetMesh(TPoint3DArray& Positions, TPoint3DArray& Normals, TInteger3Array& Triangles,
               TColorArray& Colors) override;
  bool IsMeshStale() override { return MeshStamp != ModCount; }
  void ReleaseMesh() override {}

 private:
  void MapVertices(const TMatrix& M);
  // ModCount + 1, UpdateBounds, NotifyReactors.
  void GeometryChanged();
};
