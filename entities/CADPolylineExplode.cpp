// TCADPolyline: explode into the lines and arcs it is drawn with.
#include <cmath>
#include <memory>

#include "entities/CADArc.h"
#include "entities/CADLine.h"
#include "entities/CADPolyline.h"

void TCADPolyline::Explode(TDrawObjectArray& Parts) {
  Parts.clear();
  const int n = PointCount();
  if (n < 2) return;
  auto add = [&](std::unique_ptr<TDrawObject> Part) {
    Part->SetLayer(Layer);
    Part->Color = Color;
    Part->Lineweight = Lineweight;
    Part->SetLinetypeScale(LinetypeScale);
    Part->EditExtra().CustomLinetype = Extra().CustomLinetype;
    Parts.push_back(std::move(Part));
  };
  if (SplineFlag) {
    TPoint3DArray pts;
    ComputeSplinePoints(pts);
    for (std::size_t i = 1; i < pts.size(); ++i) add(std::make_unique<TCADLine>(Owner, pts[i - 1], pts[i]));
    return;
  }
  EnsureBulges();
  auto segment = [&](int I, int J) {
    const TPoint3D& a = Points[static_cast<std::size_t>(I)];
    const TPoint3D& b = Points[static_cast<std::size_t>(J)];
    const double bulge = Bulges[static_cast<std::size_t>(I)];
    if (!(std::fabs(bulge) > GeomEpsilon)) {
      add(std::make_unique<TCADLine>(Owner, a, b));
      return;
    }
    // A three-point arc through the segment's midpoint in the polyline's
    // plane; a chord too short for an arc gives no part.
    auto arc = std::make_unique<TCADArc>(Owner);
    if (velmo::SetArcFromBulge(*arc, a, b, bulge, Normal)) add(std::move(arc));
  };
  for (int i = 0; i + 1 < n; ++i) segment(i, i + 1);
  if (IsClosedLoop()) segment(n - 1, 0);
}
