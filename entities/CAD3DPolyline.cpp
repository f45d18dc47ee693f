#include "entities/CAD3DPolyline.h"

#include <algorithm>

#include "core/DXFStream.h"
#include "core/Stream.h"
#include "entities/CADHatch.h"
#include "entities/CADLine.h"
#include "entities/CADPolyline.h"
#include "entities/DXFEntityTables.h"
#include "entities/Layer.h"
#include "entities/LinetypeStroke.h"
#include "render/GeometryStyle.h"
#include "render/Linetype.h"
#include "render/LinetypeWalk.h"

TCAD3DPolyline::TCAD3DPolyline(IEntityOwner* AOwner) : TDrawObject(AOwner) {}

void TCAD3DPolyline::ComputeSplinePoints(TPoint3DArray& Pts) const {
  EvaluateUniformBSpline(Pts, Points, Closed && PointCount() > 2, SplineType, SplineSteps);
}

void TCAD3DPolyline::GetFitPoints(TPoint3DArray& Pts) const {
  ComputeSplinePoints(Pts);
  if (Closed && PointCount() > 2 && Pts.size() >= 2) Pts.pop_back();
}

double TCAD3DPolyline::GetLength() {
  TPoint3DArray t;
  GetTessellation(t);
  double len = 0.0;
  for (std::size_t i = 1; i < t.size(); ++i) len += Distance3D(t[i - 1], t[i]);
  if (Closed && !SplineFlag && t.size() > 2) len += Distance3D(Points.back(), Points.front());
  return len;
}

void TCAD3DPolyline::SetVertices(const TPoint3DArray& Pts) {
  Points = Pts;
  UpdateBounds();
}

void TCAD3DPolyline::InsertVertex(int AfterIndex, const TPoint3D& P) {
  if (AfterIndex < 0 || AfterIndex >= PointCount()) AfterIndex = PointCount() - 1;
  Points.insert(Points.begin() + (AfterIndex + 1), P);
  UpdateBounds();
}

void TCAD3DPolyline::Reverse() {
  if (PointCount() < 2) return;
  std::reverse(Points.begin(), Points.end());
  UpdateBounds();
}

void TCAD3DPolyline::Draw(TCADRenderContext& RC, const TViewportParams& View) {
  if (PointCount() < 2) return;
  if (SplineFlag) {
    TPoint3DArray curve;
    ComputeSplinePoints(curve);
    if (curve.size() > 1) {
      TPointArray screen;
      screen.reserve(curve.size());
      double mean = 0.0;
      for (const TPoint3D& p : curve) {
        float d = 0.0f;
        screen.push_back(WorldToScreenDepth(p, View, d));
        mean += d;
      }
      RC.Depth = static_cast<float>(mean / static_cast<double>(curve.size()));
      DrawDashedPolyline(RC, screen, GetDashPattern(View.Linetypes), GetEffectiveLinetypeScale(View));
    }
    RC.Depth = 0.0f;
    return;
  }
  const std::size_t n = Points.size();
  TPointArray screen(n);
  std::vector<float> depth(n);
  double mean = 0.0;
  for (std::size_t i = 0; i < n; ++i) {
    screen[i] = WorldToScreenDepth(Points[i], View, depth[i]);
    mean += depth[i];
  }
  RC.Depth = static_cast<float>(mean / static_cast<double>(n));
  const double scale = GetEffectiveLinetypeScale(View);
  const TLinetypeEntry* entry = ResolveLinetypeEntry(View.Linetypes);
  const bool complex = entry && entry->HasComplexElements();
  const TDashPattern pattern = GetDashPattern(View.Linetypes);
  const auto segment = [&](std::size_t I, std::size_t J) {
    RC.Depth = static_cast<float>((static_cast<double>(depth[I]) + depth[J]) * 0.5);
    if (complex)
      DrawComplexLinetypeSegment(RC, screen[I].X, screen[I].Y, screen[J].X, screen[J].Y, entry, scale,
                                 View.TextStyles);
    else
      DrawPatternedLine(RC, screen[I].X, screen[I].Y, screen[J].X, screen[J].Y, scale, pattern);
  };
  for (std::size_t i = 0; i + 1 < n; ++i) segment(i, i + 1);
  if (Closed && n > 2) segment(n - 1, 0);
  RC.Depth = 0.0f;
}

std::unique_ptr<TDrawObject> TCAD3DPolyline::Clone() {
  auto copy = std::make_unique<TCAD3DPolyline>(Owner);
  CopyAttributes(*copy);
  copy->Closed = Closed;
  copy->SplineFlag = SplineFlag;
  copy->SplineSteps = SplineSteps;
  copy->SplineType = SplineType;
  for (const TPoint3D& p : Points) copy->AddPoint(p);
  return copy;
}

void TCAD3DPolyline::GetTypeName(std::string& S) const { S = "3D Polyline"; }

void TCAD3DPolyline::WriteDXF(TDXFWriter& W) {
  if (PointCount() < 2) return;
  const std::string handle = (Handle.empty() || Handle == "0") ? W.NextHandle() : Handle;
  const std::string layer = Layer ? Layer->Name : std::string("0");
  // The header groups of every entity, under the handle chosen above.
  W.WriteString(0, "POLYLINE");
  W.WriteString(5, handle);
  W.WriteString(330, GetOwnerHandle());
  W.WriteString(100, "AcDbEntity");
  W.WriteString(8, layer);
  if (!Extra().CustomLinetype.empty()) W.WriteString(6, Extra().CustomLinetype);
  if (LinetypeScale != 1.0) W.WriteReal(48, LinetypeScale);
  WriteDxfColorCodes(&W, Color);
  WriteDXFLineweight(W);
  W.WriteString(100, "AcDb3dPolyline");
  W.WriteInt(66, 1);
  W.WriteReal(10, 0.0);
  W.WriteReal(20, 0.0);
  W.WriteReal(30, 0.0);
  W.WriteInt(70, 8 + (SplineFlag ? 4 : 0) + (Closed ? 1 : 0));
  if (SplineFlag) W.WriteInt(75, SplineType == 5 ? 5 : 6);
  const auto vertex = [&](const TPoint3D& P, int Flags) {
    W.WriteString(0, "VERTEX");
    W.WriteString(5, W.NextHandle());
    W.WriteString(330, handle);
    W.WriteString(100, "AcDbEntity");
    W.WriteString(8, layer);
    W.WriteString(100, "AcDbVertex");
    W.WriteString(100, "AcDb3dPolylineVertex");
    W.WriteReal(10, P.X);
    W.WriteReal(20, P.Y);
    W.WriteReal(30, P.Z);
    W.WriteInt(70, Flags);
  };
  if (SplineFlag) {
    vertex(Points[0], 48);
    TPoint3DArray fit;
    GetFitPoints(fit);
    for (const TPoint3D& p : fit) vertex(p, 40);
    for (std::size_t i = 1; i < Points.size(); ++i) vertex(Points[i], 48);
  } else {
    for (const TPoint3D& p : Points) vertex(p, 32);
  }
  W.WriteString(0, "SEQEND");
  W.WriteString(5, W.NextHandle());
  W.WriteString(330, handle);
  W.WriteString(100, "AcDbEntity");
  W.WriteString(8, layer);
  if (velmo::FillWritesDXFHatch(*this)) {
    TDrawObject::WriteXData(W);
    WriteFillAsDXFHatch(W, *this);
  }
}

void TCAD3DPolyline::WriteXData(TDXFWriter& W) {
  if (PointCount() >= 2 && velmo::FillWritesDXFHatch(*this)) return;
  TDrawObject::WriteXData(W);
}

void TCAD3DPolyline::GetTessellation(TPoint3DArray& Pts) {
  if (SplineFlag)
    ComputeSplinePoints(Pts);
  else
    Pts = Points;
}

void TCAD3DPolyline::Explode(TDrawObjectArray& Parts) {
  Parts.clear();
  if (PointCount() < 2) return;
  TPoint3DArray src;
  if (SplineFlag)
    ComputeSplinePoints(src);
  else
    src = Points;
  const std::size_t m = src.size();
  if (m <= 1) return;
  const auto add = [&](const TPoint3D& A, const TPoint3D& B) {
    auto line = std::make_unique<TCADLine>(Owner, A, B);
    velmo::CopyExplodeAttributes(*this, *line);
    line->UpdateBounds();
    Parts.push_back(std::move(line));
  };
  for (std::size_t i = 0; i + 1 < m; ++i) add(src[i], src[i + 1]);
  if (Closed && !SplineFlag && m > 2) add(src[m - 1], src[0]);
}

void TCAD3DPolyline::SaveToStream(TStream& S) {
  TDrawObject::SaveToStream(S);
  S.WriteBoolean(Closed);
  S.WriteBoolean(SplineFlag);
  S.WriteInt32(SplineSteps);
  S.WriteInt32(SplineType);
}

void TCAD3DPolyline::LoadFromStream(TStream& S) {
  TDrawObject::LoadFromStream(S);
  Closed = S.ReadBoolean();
  SplineFlag = S.ReadBoolean();
  SplineSteps = S.ReadInt32();
  SplineType = S.ReadInt32();
  UpdateBounds();
}

bool TCAD3DPolyline::GetPolyline(TPoint3DArray& Pts, TInteger3Array& Segments, TColorArray& Extra) {
  Pts.clear();
  Segments.clear();
  Extra.clear();
  const int n = PointCount();
  if (n < 2) return false;
  Pts = Points;
  if (Closed && n > 2) {
    for (int i = 0; i < n; ++i) Segments.push_back({i, (i + 1) % n, 0});
  } else {
    for (int i = 0; i + 1 < n; ++i) Segments.push_back({i, i + 1, 0});
  }
  return true;
}
