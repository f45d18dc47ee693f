#include "entities/CADPolyfaceMesh.h"

#include <algorithm>
#include <cmath>

#include "core/DXFStream.h"
#include "core/Stream.h"
#include "entities/CAD3DFace.h"
#include "entities/DXFEntityTables.h"
#include "entities/LinetypeStroke.h"

namespace {

int CornerCount(const TPolyfaceFaceRec& F) { return F.Index[3] != 0 ? 4 : 3; }

}  // namespace

TCADPolyfaceMesh::TCADPolyfaceMesh(IEntityOwner* AOwner) : TDrawObject(AOwner) {}

void TCADPolyfaceMesh::AddVertex(const TPoint3D& P) {
  ++VertexCount;
  Vertices.resize(static_cast<std::size_t>(VertexCount));
  Vertices.back() = P;
}

void TCADPolyfaceMesh::AddFace(const TPolyfaceFaceRec& F) {
  ++FaceCount;
  Faces.push_back(F);
}

void TCADPolyfaceMesh::SetMesh(const TPoint3DArray& AVertices, const TPolyfaceFaceArray& AFaces) {
  Vertices = AVertices;
  Faces = AFaces;
  VertexCount = static_cast<std::int32_t>(Vertices.size());
  FaceCount = static_cast<std::int32_t>(Faces.size());
  UpdateBounds();
}

bool TCADPolyfaceMesh::IsValidFace(const TPolyfaceFaceRec& F) const {
  for (int i = 0; i < CornerCount(F); ++i)
    if (F.Index[i] < 1 || F.Index[i] > VertexCount) return false;
  return true;
}

void TCADPolyfaceMesh::Draw(TCADRenderContext& RC, const TViewportParams& View) {
  if (FaceCount == 0) return;
  TPen* pen = RC.GetPen();
  if (!pen) return;
  pen->Style = TPenStyle::psSolid;
  pen->Width = 1;
  const TColor entityColor = pen->Color;
  for (int f = 0; f < FaceCount && f < static_cast<int>(Faces.size()); ++f) {
    const TPolyfaceFaceRec& face = Faces[static_cast<std::size_t>(f)];
    if (!IsValidFace(face)) continue;
    const int n = CornerCount(face);
    pen->Color = (face.Color != NoFaceColor && face.Color != 0) ? face.Color : entityColor;
    TPoint s[4];
    for (int i = 0; i < n; ++i) s[i] = WorldToScreen(Vertices[static_cast<std::size_t>(face.Index[i] - 1)], View);
    for (int i = 0; i < n; ++i) {
      if (!face.Visible[i]) continue;
      RC.MoveTo(s[i].X, s[i].Y);
      RC.LineTo(s[(i + 1) % n].X, s[(i + 1) % n].Y);
    }
  }
  pen->Color = entityColor;
}

std::unique_ptr<TDrawObject> TCADPolyfaceMesh::Clone() {
  auto copy = std::make_unique<TCADPolyfaceMesh>(Owner);
  copy->SetMesh(TPoint3DArray(Vertices.begin(), Vertices.begin() + std::min<std::size_t>(Vertices.size(), VertexCount)),
                TPolyfaceFaceArray(Faces.begin(), Faces.begin() + std::min<std::size_t>(Faces.size(), FaceCount)));
  CopyAttributes(*copy);
  return copy;
}

void TCADPolyfaceMesh::GeometryChanged() {
  ++ModCount;
  UpdateBounds();
  NotifyReactors();
}

void TCADPolyfaceMesh::MapVertices(const TMatrix& M) {
  for (TPoint3D& v : Vertices) v = TransformPoint(M, v);
}

void TCADPolyfaceMesh::Move(const TPoint3D& Delta) {
  for (TPoint3D& v : Vertices) v = PointAdd(v, Delta);
  GeometryChanged();
}

void TCADPolyfaceMesh::Rotate(const TPoint3D& Base, double Angle) {
  const double c = std::cos(Angle), s = std::sin(Angle);
  for (TPoint3D& v : Vertices) {
    const double x = v.X - Base.X, y = v.Y - Base.Y;
    v = TPoint3D{Base.X + x * c - y * s, Base.Y + x * s + y * c, v.Z};
  }
  GeometryChanged();
}

void TCADPolyfaceMesh::Scale(const TPoint3D& Base, double Factor) {
  for (TPoint3D& v : Vertices) v = PointAdd(Base, VectorScale(PointSub(v, Base), Factor));
  GeometryChanged();
}

void TCADPolyfaceMesh::Transform(const TMatrix& M) {
  MapVertices(M);
  GeometryChanged();
}

void TCADPolyfaceMesh::GetTypeName(std::string& S) const { S = "Polyface Mesh"; }

void TCADPolyfaceMesh::WriteDXF(TDXFWriter& W) {
  if (VertexCount == 0 || FaceCount == 0) return;
  const int faces = std::min<int>(FaceCount, static_cast<int>(Faces.size()));
  int total = 0;
  for (int f = 0; f < faces; ++f)
    if (IsValidFace(Faces[static_cast<std::size_t>(f)])) total += CornerCount(Faces[static_cast<std::size_t>(f)]) + 1;
  if (total == 0) return;
  velmo::WriteDxfEntityHeader(*this, W, "MESH");
  W.WriteString(100, "AcDbSubDMesh");
  W.WriteInt(71, 2);
  W.WriteInt(72, 0);
  W.WriteInt(91, 0);
  W.WriteInt(92, VertexCount);
  for (int i = 0; i < VertexCount; ++i) {
    const TPoint3D& v = Vertices[static_cast<std::size_t>(i)];
    W.WriteReal(10, v.X);
    W.WriteReal(20, v.Y);
    W.WriteReal(30, v.Z);
  }
  W.WriteInt(93, total);
  for (int f = 0; f < faces; ++f) {
    const TPolyfaceFaceRec& face = Faces[static_cast<std::size_t>(f)];
    if (!IsValidFace(face)) continue;
    const int n = CornerCount(face);
    W.WriteInt(90, n);
    for (int i = 0; i < n; ++i) W.WriteInt(90, face.Index[i] - 1);
  }
  W.WriteInt(94, 0);
  W.WriteInt(95, 0);
}

void TCADPolyfaceMesh::GetGripPoints(TPoint3DArray& Pts) {
  Pts.clear();
  if (VertexCount <= MaxGripVertices) Pts.assign(Vertices.begin(), Vertices.begin() + std::min<std::size_t>(Vertices.size(), VertexCount));
}

void TCADPolyfaceMesh::MoveGrip(int Index, const TPoint3D& P) {
  if (Index < 0 || Index >= VertexCount || Index >= static_cast<int>(Vertices.size())) return;
  Vertices[static_cast<std::size_t>(Index)] = P;
  GeometryChanged();
}

void TCADPolyfaceMesh::GetTessellation(TPoint3DArray& Pts) {
  Pts.assign(Vertices.begin(), Vertices.begin() + std::min<std::size_t>(Vertices.size(), VertexCount));
}

bool TCADPolyfaceMesh::CustomPick(const TBoundingBox& Box, TPickVisitor Visitor, void* Ctx) {
  const int faces = std::min<int>(FaceCount, static_cast<int>(Faces.size()));
  for (int f = 0; f < faces; ++f) {
    const TPolyfaceFaceRec& face = Faces[static_cast<std::size_t>(f)];
    if (!IsValidFace(face)) continue;
    const int n = CornerCount(face);
    for (int i = 0; i < n; ++i) {
      if (!face.Visible[i]) continue;
      const TPoint3D& a = Vertices[static_cast<std::size_t>(face.Index[i] - 1)];
      const TPoint3D& b = Vertices[static_cast<std::size_t>(face.Index[(i + 1) % n] - 1)];
      const TBoundingBox seg{std::min(a.X, b.X), std::min(a.Y, b.Y), -1e300,
                             std::max(a.X, b.X), std::max(a.Y, b.Y), 1e300};
      if (!BoxesIntersect2D(seg, Box)) continue;
      if (Visitor(Ctx, a, b)) return true;
    }
  }
  return true;
}

void TCADPolyfaceMesh::Explode(TDrawObjectArray& Parts) {
  Parts.clear();
  const int faces = std::min<int>(FaceCount, static_cast<int>(Faces.size()));
  for (int f = 0; f < faces; ++f) {
    const TPolyfaceFaceRec& face = Faces[static_cast<std::size_t>(f)];
    const int n = CornerCount(face);
    TPoint3D c[4];
    for (int i = 0; i < n; ++i) {
      const int index = face.Index[i];
      c[i] = (index >= 1 && index <= VertexCount && index <= static_cast<int>(Vertices.size()))
                 ? Vertices[static_cast<std::size_t>(index - 1)]
                 : TPoint3D{};
    }
    auto part = n == 4 ? std::make_unique<TCADFace>(Owner, c[0], c[1], c[2], c[3])
                       : std::make_unique<TCADFace>(Owner, c[0], c[1], c[2]);
    std::uint8_t flags = 0;
    for (int i = 0; i < n; ++i)
      if (!face.Visible[i]) flags |= static_cast<std::uint8_t>(1u << i);
    part->EdgeFlags = flags;
    velmo::CopyExplodeAttributes(*this, *part);
    part->UpdateBounds();
    Parts.push_back(std::move(part));
  }
}

void TCADPolyfaceMesh::UpdateBounds() {
  ++ModCount;
  const std::size_t n = std::min<std::size_t>(Vertices.size(), VertexCount < 0 ? 0 : VertexCount);
  if (n == 0) {
    BoxClear(Bounds);
    return;
  }
  BoxReset(Bounds);
  for (std::size_t i = 0; i < n; ++i) BoxIncludePoint(Bounds, Vertices[i]);
}

void TCADPolyfaceMesh::SaveToStream(TStream& S) {
  TDrawObject::SaveToStream(S);
  StreamWritePoints(S, Vertices);
}

void TCADPolyfaceMesh::TransformPoints(TPointMapProc Map, void* Ctx, double ScaleFactor, double Rotation) {
  if (Map)
    for (TPoint3D& v : Vertices) v = Map(Ctx, v);
  TDrawObject::TransformPoints(Map, Ctx, ScaleFactor, Rotation);
}

void TCADPolyfaceMesh::LoadFromStream(TStream& S) {
  TDrawObject::LoadFromStream(S);
  Vertices = StreamReadPoints(S);
  VertexCount = static_cast<std::int32_t>(Vertices.size());
  GeometryChanged();
}

bool TCADPolyfaceMesh::GetMesh(TPoint3DArray& Positions, TPoint3DArray& Normals, TInteger3Array& Triangles,
                               TColorArray& Colors) {
  Positions.clear();
  Normals.clear();
  Triangles.clear();
  Colors.clear();
  const int faces = std::min<int>(FaceCount, static_cast<int>(Faces.size()));
  if (faces == 0) return false;
  std::size_t positions = 0, triangles = 0;
  for (int f = 0; f < faces; ++f) {
    const TPolyfaceFaceRec& face = Faces[static_cast<std::size_t>(f)];
    if (face.Index[2] == 0) continue;
    positions += face.Index[3] != 0 ? 4 : 3;
    triangles += face.Index[3] != 0 ? 2 : 1;
  }
  Positions.reserve(positions);
  Normals.reserve(positions);
  Colors.reserve(positions);
  Triangles.reserve(triangles);
  const auto valid = [&](int I) { return I >= 1 && I <= VertexCount && I <= static_cast<int>(Vertices.size()); };
  bool coloured = false;
  std::int32_t k = 0;
  for (int f = 0; f < faces; ++f) {
    const TPolyfaceFaceRec& face = Faces[static_cast<std::size_t>(f)];
    if (face.Index[2] == 0 || !valid(face.Index[0]) || !valid(face.Index[1]) || !valid(face.Index[2])) continue;
    if (face.Index[3] >= 1 && !valid(face.Index[3])) continue;
    const TPoint3D& a = Vertices[static_cast<std::size_t>(face.Index[0] - 1)];
    const TPoint3D& b = Vertices[static_cast<std::size_t>(face.Index[1] - 1)];
    const TPoint3D& c = Vertices[static_cast<std::size_t>(face.Index[2] - 1)];
    const TPoint3D normal = VectorNormalize(CrossProduct(PointSub(b, a), PointSub(c, a)));
    std::int32_t colour = 0;
    if (face.Color != NoFaceColor) {
      colour = face.Color;
      coloured = true;
    }
    const bool quad = face.Index[3] >= 1;
    for (const TPoint3D* p : {&a, &b, &c}) {
      Positions.push_back(*p);
      Normals.push_back(normal);
      Colors.push_back(colour);
    }
    if (quad) {
      Positions.push_back(Vertices[static_cast<std::size_t>(face.Index[3] - 1)]);
      Normals.push_back(normal);
      Colors.push_back(colour);
      Triangles.push_back({k, k + 1, k + 2});
      Triangles.push_back({k, k + 2, k + 3});
      k += 4;
    } else {
      Triangles.push_back({k, k + 1, k + 2});
      k += 3;
    }
  }
  if (!coloured) Colors.clear();
  if (k > 0) MeshStamp = ModCount;
  return k > 0;
}
