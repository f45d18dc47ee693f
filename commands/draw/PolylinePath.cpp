#include "commands/draw/PolylinePath.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "entities/CADPolyline.h"

namespace velmo {

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

double BulgeAt(const TCADPolyline& P, int I) {
  return I >= 0 && static_cast<std::size_t>(I) < P.Bulges.size() ? P.Bulges[static_cast<std::size_t>(I)] : 0.0;
}

double WidthAt(const std::vector<double>& W, int I) {
  return I >= 0 && static_cast<std::size_t>(I) < W.size() ? W[static_cast<std::size_t>(I)] : 0.0;
}

// The plane of the polyline: its normal's object coordinate axes.
struct TPlane {
  TPoint3D AX, AY, AZ;
  explicit TPlane(const TCADPolyline& P) { ArbitraryAxis(P.Normal, AX, AY, AZ); }
  TPoint3D ToLocal(const TPoint3D& W) const {
    return TPoint3D{W.X * AX.X + W.Y * AX.Y + W.Z * AX.Z, W.X * AY.X + W.Y * AY.Y + W.Z * AY.Z,
                    W.X * AZ.X + W.Y * AZ.Y + W.Z * AZ.Z};
  }
  TPoint3D ToWorld(const TPoint3D& L) const {
    return TPoint3D{L.X * AX.X + L.Y * AY.X + L.Z * AZ.X, L.X * AX.Y + L.Y * AY.Y + L.Z * AZ.Y,
                    L.X * AX.Z + L.Y * AY.Z + L.Z * AZ.Z};
  }
};

// The arc of a bulged segment from A to B in the plane: centre, radius, start
// angle and signed sweep.
struct TArcPart {
  TPoint3D C;
  double R = 0.0;
  double A0 = 0.0;
  double Sweep = 0.0;
};

TArcPart ArcOf(const TPoint3D& A, const TPoint3D& B, double Bulge) {
  TArcPart arc;
  const double dx = B.X - A.X, dy = B.Y - A.Y;
  const double l = std::hypot(dx, dy);
  arc.Sweep = 4.0 * std::atan(Bulge);
  const double k = (1.0 - Bulge * Bulge) / (4.0 * Bulge);
  arc.C = TPoint3D{(A.X + B.X) / 2.0 - dy * k, (A.Y + B.Y) / 2.0 + dx * k, A.Z};
  arc.R = (Bulge * Bulge + 1.0) * l / (4.0 * std::fabs(Bulge));
  arc.A0 = std::atan2(A.Y - arc.C.Y, A.X - arc.C.X);
  return arc;
}

bool Bulged(const TCADPolyline& P, int I, const TPoint3D& A, const TPoint3D& B) {
  return std::fabs(BulgeAt(P, I)) > 1e-12 && std::hypot(B.X - A.X, B.Y - A.Y) > 1e-12;
}

}  // namespace

int PolylinePathSegmentCount(const TCADPolyline* Polyline) {
  if (Polyline == nullptr || Polyline->SplineFlag || Polyline->CurveFit) return 0;
  const int n = Polyline->PointCount();
  if (n < 2) return 0;
  return Polyline->Closed ? n : n - 1;
}

TPoint3D PolylineSegmentPoint(const TCADPolyline& Polyline, int I, double T) {
  const int n = Polyline.PointCount();
  if (n == 0) return TPoint3D{};
  I = ((I % n) + n) % n;
  const TPoint3D a = Polyline.GetPoint(I), b = Polyline.GetPoint((I + 1) % n);
  if (T <= 0.0) return a;
  if (T >= 1.0) return b;
  const TPlane plane(Polyline);
  const TPoint3D la = plane.ToLocal(a), lb = plane.ToLocal(b);
  if (!Bulged(Polyline, I, la, lb))
    return TPoint3D{a.X + (b.X - a.X) * T, a.Y + (b.Y - a.Y) * T, a.Z + (b.Z - a.Z) * T};
  const TArcPart arc = ArcOf(la, lb, BulgeAt(Polyline, I));
  const double angle = arc.A0 + arc.Sweep * T;
  return plane.ToWorld(TPoint3D{arc.C.X + arc.R * std::cos(angle), arc.C.Y + arc.R * std::sin(angle),
                                la.Z + (lb.Z - la.Z) * T});
}

double PolylineParamAt(const TCADPolyline* Polyline, const TPoint3D& P, TPoint3D& Nearest) {
  Nearest = P;
  const int segments = PolylinePathSegmentCount(Polyline);
  if (segments == 0) return -1.0;
  const TPlane plane(*Polyline);
  const TPoint3D lp = plane.ToLocal(P);
  const int n = Polyline->PointCount();
  double best = -1.0, bestT = 0.0;
  for (int i = 0; i < segments; ++i) {
    const TPoint3D la = plane.ToLocal(Polyline->GetPoint(i)), lb = plane.ToLocal(Polyline->GetPoint((i + 1) % n));
    double t = 0.0;
    if (Bulged(*Polyline, i, la, lb)) {
      const TArcPart arc = ArcOf(la, lb, BulgeAt(*Polyline, i));
      double rel = std::atan2(lp.Y - arc.C.Y, lp.X - arc.C.X) - arc.A0;
      if (arc.Sweep < 0.0) rel = -rel;
      rel -= std::floor(rel / kTwoPi) * kTwoPi;
      const double sweep = std::fabs(arc.Sweep);
      if (rel <= sweep) {
        t = rel / sweep;
      } else {
        // Beyond the arc: the nearer of its ends.
        const double toEnd = rel - sweep, toStart = kTwoPi - rel;
        t = toEnd < toStart ? 1.0 : 0.0;
      }
    } else {
      const double dx = lb.X - la.X, dy = lb.Y - la.Y;
      const double l2 = dx * dx + dy * dy;
      t = l2 > 0.0 ? std::clamp(((lp.X - la.X) * dx + (lp.Y - la.Y) * dy) / l2, 0.0, 1.0) : 0.0;
    }
    const TPoint3D q = PolylineSegmentPoint(*Polyline, i, t);
    const TPoint3D lq = plane.ToLocal(q);
    const double d = std::hypot(lq.X - lp.X, lq.Y - lp.Y);
    if (best < 0.0 || d < best) {
      best = d;
      bestT = i + t;
      Nearest = q;
    }
  }
  return bestT;
}

bool CopyPolylinePiece(const TCADPolyline* Source, TCADPolyline* Dest, double From, double To) {
  if (Source == nullptr || Dest == nullptr || Source == Dest || To - From <= 1e-9) return false;
  const int n = PolylinePathSegmentCount(Source);
  if (n == 0 || From < -1e-9 || To > n + 1e-9 + (Source->Closed ? n : 0)) return false;
  const int i0 = static_cast<int>(std::floor(From + 1e-9));
  const int i1 = std::max(i0, static_cast<int>(std::ceil(To - 1e-9)) - 1);
  TPoint3DArray points;
  std::vector<double> bulges, starts, ends;
  double lastB = 1.0;
  int lastS = 0;
  for (int k = i0; k <= i1; ++k) {
    const int s = k % n;
    const double a = k == i0 ? std::clamp(From - i0, 0.0, 1.0) : 0.0;
    const double b = k == i1 ? std::clamp(To - i1, 0.0, 1.0) : 1.0;
    points.push_back(PolylineSegmentPoint(*Source, s, a));
    const double bulge = BulgeAt(*Source, s);
    bulges.push_back(std::fabs(bulge) <= 1e-12 ? 0.0 : std::tan((b - a) * std::atan(bulge)));
    const double sw = WidthAt(Source->StartWidths, s), ew = WidthAt(Source->EndWidths, s);
    starts.push_back(sw + (ew - sw) * a);
    ends.push_back(sw + (ew - sw) * b);
    lastB = b;
    lastS = s;
  }
  points.push_back(PolylineSegmentPoint(*Source, lastS, lastB));
  bulges.push_back(0.0);
  starts.push_back(ends.back());
  ends.push_back(ends.back());
  Dest->SetVertices(points);
  for (std::size_t i = 0; i < bulges.size(); ++i) Dest->SetBulge(static_cast<int>(i), bulges[i]);
  if (Source->HasWidths())
    for (std::size_t i = 0; i < starts.size(); ++i) Dest->SetSegmentWidths(static_cast<int>(i), starts[i], ends[i]);
  Dest->Closed = false;
  Dest->UpdateBounds();
  return true;
}

}  // namespace velmo
