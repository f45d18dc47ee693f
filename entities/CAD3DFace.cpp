#include "entities/CAD3DFace.h"

#include <algorithm>

#include "core/DXFStream.h"
#include "core/Stream.h"
#include "entities/CADHatch.h"
#include "entities/DXFEntityTables.h"
#include "entities/LinetypeStroke.h"

namespace {

double TriangleArea(const TPoint3D& A, const TPoint3D& B, const TPoint3D& C) {
  return VectorLength(CrossProduct(PointSub(B, A), PointSub(C, A))) / 2.0;
}

}  // namespace

TCADFace::TCADFace(IEntityOwner* AOwner) : TDrawObject(AOwner) {}

TCADFace::TCADFace(IEntityOwner* AOwner, const TPoint3D& P1, const TPoint3D& P2, const TPoint3D& P3)
    : TDrawObject(AOwner) {
  AddPoint(P1);
  AddPoint(P2);
  AddPoint(P3);
}

TCADFace::TCADFace(IEntityOwner* AOwner, const TPoint3D& P1, const TPoint3D& P2, const TPoint3D& P3,
                   const TPoint3D& P4)
    : TDrawObject(AOwner) {
  Points = {P1, P2, P3, P4};
  for (const TPoint3D& p : Points) BoxIncludePoint(Bounds, p);
}

double TCADFace::GetArea() const {
  if (PointCount() < 3) return 0.0;
  double a = TriangleArea(Points[0], Points[1], Points[2]);
  if (IsQuad()) a += TriangleArea(Points[0], Points[2], Points[3]);
  return a;
}

void TCADFace::Draw(TCADRenderContext& RC, const TViewportParams& View) {
  const int n = std::min(PointCount(), 4);
  if (n < 3) return;
  TPoint s[4];
  float d[4] = {};
  double mean = 0.0;
  for (int i = 0; i < n; ++i) {
    s[i] = WorldToScreenDepth(Points[static_cast<std::size_t>(i)], View, d[i]);
    mean += d[i];
  }
  RC.Depth = static_cast<float>(mean / n);
  RC.GetBrush()->Style = TBrushStyle::bsClear;
  static constexpr std::uint8_t kBits[4] = {1, 2, 4, 8};
  for (int i = 0; i < n; ++i) {
    if ((EdgeFlags & kBits[i]) != 0) continue;
    const int j = (i + 1) % n;
    RC.Depth = static_cast<float>((static_cast<double>(d[i]) + d[j]) * 0.5);
    velmo::StrokeScreenSegment(*this, RC, View, s[i], s[j]);
  }
  RC.Depth = 0.0f;
}

std::unique_ptr<TDrawObject> TCADFace::Clone() {
  std::unique_ptr<TCADFace> copy;
  if (IsQuad())
    copy = std::make_unique<TCADFace>(Owner, Points[0], Points[1], Points[2], Points[3]);
  else if (PointCount() == 3)
    copy = std::make_unique<TCADFace>(Owner, Points[0], Points[1], Points[2]);
  else {
    copy = std::make_unique<TCADFace>(Owner);
    for (const TPoint3D& p : Points) copy->AddPoint(p);
  }
  CopyAttributes(*copy);
  copy->EdgeFlags = EdgeFlags;
  return copy;
}

void TCADFace::GetTypeName(std::string& S) const { S = "3DFace"; }

void TCADFace::WriteDXF(TDXFWriter& W) {
  if (PointCount() < 3) return;
  velmo::WriteDxfEntityHeader(*this, W, "3DFACE");
  W.WriteString(100, "AcDbFace");
  for (int i = 0; i < 4; ++i) {
    const TPoint3D& p = Points[static_cast<std::size_t>(std::min(i, IsQuad() ? 3 : 2))];
    W.WriteReal(10 + i, p.X);
    W.WriteReal(20 + i, p.Y);
    W.WriteReal(30 + i, p.Z);
  }
  W.WriteInt(70, EdgeFlags);
  if (velmo::FillWritesDXFHatch(*this)) {
    TDrawObject::WriteXData(W);
    WriteFillAsDXFHatch(W, *this);
  }
}

void TCADFace::WriteXData(TDXFWriter& W) {
  if (PointCount() >= 3 && velmo::FillWritesDXFHatch(*this)) return;
  TDrawObject::WriteXData(W);
}

void TCADFace::GetGripPoints(TPoint3DArray& Pts) {
  Pts.assign(Points.begin(), Points.begin() + std::min(PointCount(), 4));
}

void TCADFace::MoveGrip(int Index, const TPoint3D& P) {
  if (Index < 0 || Index >= PointCount()) return;
  Points[static_cast<std::size_t>(Index)] = P;
  UpdateBounds();
  NotifyReactors();
}

void TCADFace::GetTessellation(TPoint3DArray& Pts) {
  Pts.clear();
  const int n = std::min(PointCount(), 4);
  if (n < 3) return;
  Pts.assign(Points.begin(), Points.begin() + n);
  Pts.push_back(Points[0]);
}

void TCADFace::SaveToStream(TStream& S) {
  TDrawObject::SaveToStream(S);
  S.WriteByte(EdgeFlags);
}

void TCADFace::LoadFromStream(TStream& S) {
  TDrawObject::LoadFromStream(S);
  EdgeFlags = S.ReadByte();
  UpdateBounds();
}

bool TCADFace::GetMesh(TPoint3DArray& Positions, TPoint3DArray& Normals, TInteger3Array& Triangles,
                       TColorArray& Colors) {
  Positions.clear();
  Normals.clear();
  Triangles.clear();
  Colors.clear();
  const int n = PointCount();
  if (n != 3 && n != 4) return false;
  const TPoint3D normal = VectorNormalize(CrossProduct(PointSub(Points[1], Points[0]), PointSub(Points[2], Points[0])));
  Positions = Points;
  Normals.assign(static_cast<std::size_t>(n), normal);
  Triangles.push_back({0, 1, 2});
  if (n == 4) Triangles.push_back({0, 2, 3});
  MeshStamp = ModCount;
  return true;
}
