// TCADPolyline: DXF output in three forms. LWPOLYLINE is the usual one; a
// curve-fit or heavy polyline is written as POLYLINE with VERTEX records and
// SEQEND, and a spline-fit polyline as POLYLINE whose VERTEX records carry
// the spline frame (flag 16) and the fitted points (flag 8).
//
// Every form carries what a reader needs to rebuild the entity: the entity's
// colour, its elevation taken from the vertices as they are now, its normal
// (with the vertices in that normal's OCS) and a handle of its own even when
// the entity has none yet.
#include <cmath>
#include <numbers>

#include "core/DXFStream.h"
#include "entities/CADHatch.h"
#include "entities/CADPolyline.h"
#include "entities/DXFEntityTables.h"
#include "entities/Layer.h"

namespace {

// Group 70 bits of LWPOLYLINE and POLYLINE.
constexpr int kFlagClosed = 1;
constexpr int kFlagCurveFit = 2;
constexpr int kFlagSplineFit = 4;
constexpr int kFlagLinetypeGeneration = 128;
// Group 70 bits of VERTEX.
constexpr int kVertexJunction = 1;
constexpr int kVertexTangent = 2;
constexpr int kVertexSplineFit = 8;
constexpr int kVertexSplineFrame = 16;

bool Tiny(double V) { return !(std::fabs(V) > GeomEpsilon); }

}  // namespace

double TCADPolyline::CurrentElevation() const {
  return Points.empty() ? Elevation : WCSToOCS(Points[0], Normal).Z;
}

void TCADPolyline::WriteDXF(TDXFWriter& W) {
  const int n = PointCount();
  if (CurveFit || (Heavy && (!SplineFlag || n < 2)))
    WriteHeavyPolyline(W);
  else if (SplineFlag && n >= 2)
    WriteSplinePolyline(W);
  else
    WriteLwPolyline(W);
  // The inline fill, when it is on, as a HATCH entity of its own.
  WriteFillAsDXFHatch(W, *this);
}

void TCADPolyline::WriteXData(TDXFWriter& W) {
  // The POLYLINE forms write their XData before the first VERTEX.
  if (CurveFit || Heavy || (SplineFlag && PointCount() >= 2)) return;
  TDrawObject::WriteXData(W);
}

void TCADPolyline::WriteLwPolyline(TDXFWriter& W) {
  EnsureBulges();
  EnsureWidths();
  const bool plan = IsWorldZNormal(Normal);
  velmo::WriteDxfEntityHeader(*this, W, "LWPOLYLINE");
  W.WriteString(100, "AcDbPolyline");
  const double elevation = CurrentElevation();
  if (!Tiny(elevation)) W.WriteReal(38, elevation);
  if (Extra().Thickness != 0.0) W.WriteReal(39, Extra().Thickness);
  W.WriteInt(90, PointCount());
  W.WriteInt(70, (Closed ? kFlagClosed : 0) | (LinetypeGeneration ? kFlagLinetypeGeneration : 0));
  double common = 0.0;
  const bool widths = HasWidths();
  const bool constant = HasConstantWidth(common);
  if (widths && constant) W.WriteReal(43, common);
  for (std::size_t i = 0; i < Points.size(); ++i) {
    const TPoint3D p = plan ? Points[i] : WCSToOCS(Points[i], Normal);
    W.WriteReal(10, p.X);
    W.WriteReal(20, p.Y);
    if (widths && !constant) {
      W.WriteReal(40, StartWidths[i]);
      W.WriteReal(41, EndWidths[i]);
    }
    W.WriteReal(42, Tiny(Bulges[i]) ? 0.0 : Bulges[i]);
  }
  if (!plan) {
    W.WriteReal(210, Normal.X);
    W.WriteReal(220, Normal.Y);
    W.WriteReal(230, Normal.Z);
  }
}

void TCADPolyline::WritePolylineHeader(TDXFWriter& W, const std::string& H, const std::string& LayerName,
                                       int Flags, bool SplineForm) {
  W.WriteString(0, "POLYLINE");
  W.WriteString(5, H);
  W.WriteString(330, GetOwnerHandle());
  W.WriteString(100, "AcDbEntity");
  W.WriteString(8, LayerName);
  if (!Extra().CustomLinetype.empty()) W.WriteString(6, Extra().CustomLinetype);
  if (LinetypeScale != 1.0) W.WriteReal(48, LinetypeScale);
  WriteDxfColorCodes(&W, Color);
  WriteDXFLineweight(W);
  W.WriteString(100, "AcDb2dPolyline");
  W.WriteInt(66, 1);
  W.WriteReal(10, 0.0);
  W.WriteReal(20, 0.0);
  W.WriteReal(30, CurrentElevation());
  if (Extra().Thickness != 0.0) W.WriteReal(39, Extra().Thickness);
  W.WriteInt(70, Flags | (LinetypeGeneration ? kFlagLinetypeGeneration : 0));
  if (SplineForm) W.WriteInt(75, SplineType == 5 ? 5 : 6);
  if (!IsWorldZNormal(Normal)) {
    W.WriteReal(210, Normal.X);
    W.WriteReal(220, Normal.Y);
    W.WriteReal(230, Normal.Z);
  }
  TDrawObject::WriteXData(W);
}

void TCADPolyline::WriteVertexHead(TDXFWriter& W, const std::string& H, const std::string& LayerName,
                                   const TPoint3D& P) {
  // The vertices of a two-dimensional POLYLINE are OCS points; the elevation
  // travels in the POLYLINE's group 30.
  const TPoint3D p = IsWorldZNormal(Normal) ? P : WCSToOCS(P, Normal);
  W.WriteString(0, "VERTEX");
  W.WriteString(5, W.NextHandle());
  W.WriteString(330, H);
  W.WriteString(100, "AcDbEntity");
  W.WriteString(8, LayerName);
  W.WriteString(100, "AcDbVertex");
  W.WriteString(100, "AcDb2dVertex");
  W.WriteReal(10, p.X);
  W.WriteReal(20, p.Y);
  W.WriteReal(30, 0.0);
}

void TCADPolyline::WriteSeqEnd(TDXFWriter& W, const std::string& H, const std::string& LayerName) {
  W.WriteString(0, "SEQEND");
  W.WriteString(5, W.NextHandle());
  W.WriteString(330, H);
  W.WriteString(100, "AcDbEntity");
  W.WriteString(8, LayerName);
}

void TCADPolyline::WriteHeavyPolyline(TDXFWriter& W) {
  EnsureBulges();
  EnsureWidths();
  const std::string h = (Handle.empty() || Handle == "0") ? W.NextHandle() : Handle;
  const std::string layer = Layer ? Layer->Name : std::string("0");
  WritePolylineHeader(W, h, layer, (CurveFit ? kFlagCurveFit : 0) | (Closed ? kFlagClosed : 0), false);
  for (int i = 0; i < PointCount(); ++i) {
    const std::size_t k = static_cast<std::size_t>(i);
    WriteVertexHead(W, h, layer, Points[k]);
    if (!Tiny(StartWidths[k]) || !Tiny(EndWidths[k])) {
      W.WriteReal(40, StartWidths[k]);
      W.WriteReal(41, EndWidths[k]);
    }
    if (!Tiny(Bulges[k])) W.WriteReal(42, Bulges[k]);
    const bool junction = CurveFit && (i % 2) == 1;
    const bool own = HasTangent(i);
    W.WriteInt(70, (junction ? kVertexJunction : 0) | (own ? kVertexTangent : 0));
    double tangent = 0.0;
    bool hasTangent = false;
    if (own) {
      tangent = GetTangent(i);
      hasTangent = true;
    } else if ((i % 2) == 1 && HasTangent(i - 1)) {
      tangent = GetTangent(i - 1);
      hasTangent = true;
    }
    if (hasTangent) {
      const double deg = tangent * 180.0 / std::numbers::pi;
      W.WriteReal(50, deg - 360.0 * std::floor(deg / 360.0));
    }
  }
  WriteSeqEnd(W, h, layer);
}

void TCADPolyline::WriteSplinePolyline(TDXFWriter& W) {
  const std::string h = (Handle.empty() || Handle == "0") ? W.NextHandle() : Handle;
  const std::string layer = Layer ? Layer->Name : std::string("0");
  WritePolylineHeader(W, h, layer, kFlagSplineFit | (Closed ? kFlagClosed : 0), true);
  auto vertex = [&](const TPoint3D& P, int Flags) {
    WriteVertexHead(W, h, layer, P);
    W.WriteInt(70, Flags);
  };
  vertex(Points[0], kVertexSplineFrame);
  TPoint3DArray fit;
  GetFitPoints(fit);
  for (const TPoint3D& p : fit) vertex(p, kVertexSplineFit);
  for (std::size_t i = 1; i < Points.size(); ++i) vertex(Points[i], kVertexSplineFrame);
  WriteSeqEnd(W, h, layer);
}
