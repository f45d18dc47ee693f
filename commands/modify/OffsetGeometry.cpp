#include "commands/modify/OffsetGeometry.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include "canvas/SnapGeometry.h"
#include "entities/CADArc.h"
#include "entities/CADCircle.h"
#include "entities/CADEllipse.h"
#include "entities/CADLine.h"
#include "entities/CADPolyline.h"
#include "entities/CADRectangle.h"
#include "entities/CADSpline.h"
#include "entities/CADXLine.h"

namespace velmo {
namespace {

constexpr double kTiny = 1e-10;
constexpr double kTwoPi = 2.0 * std::numbers::pi;

// The angle of A measured counter-clockwise from From, in [0, 2 pi).
double CcwFrom(double From, double A) {
  double d = std::fmod(A - From, kTwoPi);
  if (d < 0.0) d += kTwoPi;
  return d;
}

double PlanDistanceToSegment(const TPoint3D& P, const TPoint3D& A, const TPoint3D& B) {
  double t = 0.0;
  const TPoint3D q = ClosestPointOnSegment2D(P, A, B, t);
  return Distance2D(P, q);
}

// The distance from P to the arc about C of radius R running
// counter-clockwise from angle Start through Sweep, with ends E0 and E1.
double DistanceToArc(const TPoint3D& P, const TPoint3D& C, double R, double Start, double Sweep, const TPoint3D& E0,
                     const TPoint3D& E1) {
  const double a = std::atan2(P.Y - C.Y, P.X - C.X);
  if (CcwFrom(Start, a) <= Sweep + 1e-12) return std::fabs(Distance2D(P, C) - R);
  return std::min(Distance2D(P, E0), Distance2D(P, E1));
}

// One segment of the source and of the copy.
struct TOffsetSegment {
  bool Arc = false;
  bool Degenerate = false;  // a straight segment shorter than kTiny
  TPoint3D A, B;            // the copy's ends before the joints are solved
  TPoint3D Centre;          // arcs
  double Radius = 0.0;      // the copy's radius (arcs)
  double Bulge = 0.0;       // the source's bulge (arcs)
};

// The point where two consecutive copy segments meet, from the end of S
// (Near) and the start of T.
TPoint3D SolveJoint(const TOffsetSegment& S, const TOffsetSegment& T) {
  const TPoint3D end = S.B, start = T.A;
  const double scale = std::max({1.0, std::fabs(end.X), std::fabs(end.Y)});
  // Tangent joints (and every joint of a copy whose neighbours already meet).
  if (Distance2D(end, start) <= 1e-9 * scale) return end;
  TPoint3D p;
  double t = 0.0, u = 0.0;
  if (!S.Arc && !T.Arc) {
    if (S.Degenerate || T.Degenerate || !LineIntersection2D(S.A, S.B, T.A, T.B, p, t, u)) return end;
    p.Z = end.Z;
    return p;
  }
  // A corner with an arc: where the two offset curves cross, the crossing
  // nearer the two loose ends.
  const TPoint3D mid{(end.X + start.X) / 2.0, (end.Y + start.Y) / 2.0, end.Z};
  TPoint3D p1, p2;
  int count = 0;
  if (S.Arc && T.Arc) {
    count = CircleCircleIntersection2D(S.Centre, T.Centre, S.Radius, T.Radius, p1, p2);
  } else {
    const TOffsetSegment& line = S.Arc ? T : S;
    const TOffsetSegment& arc = S.Arc ? S : T;
    double t1 = 0.0, t2 = 0.0;
    if (!line.Degenerate) count = LineCircleIntersection2D(line.A, line.B, arc.Centre, arc.Radius, p1, p2, t1, t2);
  }
  if (count >= 1) {
    p = (count == 2 && Distance2D(p2, mid) < Distance2D(p1, mid)) ? p2 : p1;
    p.Z = end.Z;
    return p;
  }
  // The curves do not meet: the chords' crossing, or the end itself.
  if (!LineIntersection2D(S.A, S.B, T.A, T.B, p, t, u)) return end;
  p.Z = end.Z;
  return p;
}

// The bulge of an arc about C from A to B turning the way Sign says.
double BulgeAbout(const TPoint3D& C, const TPoint3D& A, const TPoint3D& B, double Sign) {
  const double a0 = std::atan2(A.Y - C.Y, A.X - C.X), a1 = std::atan2(B.Y - C.Y, B.X - C.X);
  double sweep = Sign > 0.0 ? CcwFrom(a0, a1) : -CcwFrom(a1, a0);
  if (sweep == 0.0) sweep = Sign > 0.0 ? kTwoPi : -kTwoPi;
  return std::tan(sweep / 4.0);
}

}  // namespace

// --- Lines ---------------------------------------------------------------------------------

std::unique_ptr<TDrawObject> OffsetLine(TDrawObject& Source, const TPoint3D& P, double D) {
  if (Source.PointCount() < 2) return nullptr;
  const TPoint3D a = Source.GetPoint(0), b = Source.GetPoint(1);
  const double len = Distance2D(a, b);
  if (len < kTiny) return nullptr;
  const double ux = (b.X - a.X) / len, uy = (b.Y - a.Y) / len;
  double nx = -uy, ny = ux;
  if ((P.X - a.X) * nx + (P.Y - a.Y) * ny < 0.0) {
    nx = -nx;
    ny = -ny;
  }
  return std::make_unique<TCADLine>(Source.Owner, TPoint3D{a.X + D * nx, a.Y + D * ny, a.Z},
                                    TPoint3D{b.X + D * nx, b.Y + D * ny, b.Z});
}

double LineThroughDistance(TDrawObject& Source, const TPoint3D& P) {
  if (Source.PointCount() < 2) return 0.0;
  return PlanDistanceToSegment(P, Source.GetPoint(0), Source.GetPoint(1));
}

// --- Circles and arcs ---------------------------------------------------------------------------

std::unique_ptr<TDrawObject> OffsetCircle(TDrawObject& Source, const TPoint3D& P, double D) {
  auto& circle = static_cast<TCADCircle&>(Source);
  const double r = circle.Radius;
  if (circle.PointCount() < 1 || r < kTiny) return nullptr;
  const TPoint3D c = circle.GetCenter();
  const double r2 = Distance3D(P, c) >= r ? r + D : r - D;
  if (r2 <= 0.0) return nullptr;
  auto copy = std::make_unique<TCADCircle>(Source.Owner, c, r2);
  copy->SetNormal(circle.Normal);
  return copy;
}

double CircleThroughDistance(TDrawObject& Source, const TPoint3D& P) {
  auto& circle = static_cast<TCADCircle&>(Source);
  if (circle.PointCount() < 1) return 0.0;
  return std::fabs(Distance2D(P, circle.GetCenter()) - circle.Radius);
}

std::unique_ptr<TDrawObject> OffsetArc(TDrawObject& Source, const TPoint3D& P, double D) {
  auto& arc = static_cast<TCADArc&>(Source);
  if (arc.PointCount() < 3) return nullptr;
  const TPoint3D c = arc.GetCenter();
  const double r = arc.GetRadius();
  if (r < kTiny) return nullptr;
  const double r2 = Distance3D(P, c) >= r ? r + D : r - D;
  if (r2 <= 0.0) return nullptr;
  auto copy = std::make_unique<TCADArc>(Source.Owner);
  copy->SetNormal(arc.Normal);
  const double f = r2 / r;
  for (int i = 0; i < 3; ++i) {
    const TPoint3D v = arc.GetPoint(i);
    copy->AddPoint(TPoint3D{c.X + (v.X - c.X) * f, c.Y + (v.Y - c.Y) * f, v.Z});
  }
  copy->UpdateBounds();
  return copy;
}

double ArcThroughDistance(TDrawObject& Source, const TPoint3D& P) {
  auto& arc = static_cast<TCADArc&>(Source);
  if (arc.PointCount() < 3) return 0.0;
  double start = 0.0, end = 0.0, sweep = 0.0;
  ArcSweep(arc, start, end, sweep);
  // The angles are those of the arc's plane; a plan arc's plane is the XY
  // plane itself.
  const TPoint3D c = arc.GetCenter();
  return DistanceToArc(P, c, arc.GetRadius(), start, sweep, arc.GetPoint(0), arc.GetPoint(2));
}

// --- Polylines ------------------------------------------------------------------------------------

double DistanceToBulgedSegment(const TPoint3D& P, const TPoint3D& A, const TPoint3D& B, double Bulge) {
  if (std::fabs(Bulge) < kTiny) return PlanDistanceToSegment(P, A, B);
  TPoint3D c;
  double r = 0.0, sa = 0.0, ea = 0.0;
  BulgeToArc(A, B, Bulge, c, r, sa, ea);
  const double start = Bulge > 0.0 ? sa : ea;
  return DistanceToArc(P, c, std::fabs(r), start, std::fabs(ea - sa), A, B);
}

double PolylineThroughDistance(TDrawObject& Source, const TPoint3D& P) {
  auto& pl = static_cast<TCADPolyline&>(Source);
  const int n = pl.PointCount();
  if (n < 2) return 0.0;
  const int segments = pl.Closed ? n : n - 1;
  double best = std::numeric_limits<double>::max();
  for (int i = 0; i < segments; ++i)
    best = std::min(best, DistanceToBulgedSegment(P, pl.GetPoint(i), pl.GetPoint((i + 1) % n), pl.GetBulge(i)));
  return best;
}

std::unique_ptr<TDrawObject> OffsetPolyline(TDrawObject& Source, const TPoint3D& P, double D) {
  auto& pl = static_cast<TCADPolyline&>(Source);
  const int n = pl.PointCount();
  if (n < 2) return nullptr;
  const bool closed = pl.Closed;
  const int s = closed ? n : n - 1;

  // The side: from the first segment longer than kTiny.
  double side = D;
  for (int i = 0; i < s; ++i) {
    const TPoint3D a = pl.GetPoint(i), b = pl.GetPoint((i + 1) % n);
    const double len = Distance2D(a, b);
    if (len <= kTiny) continue;
    const double nx = -(b.Y - a.Y) / len, ny = (b.X - a.X) / len;
    if ((P.X - a.X) * nx + (P.Y - a.Y) * ny < 0.0) side = -D;
    break;
  }

  // Each segment moved by itself.
  std::vector<TOffsetSegment> segs(static_cast<std::size_t>(s));
  for (int i = 0; i < s; ++i) {
    TOffsetSegment& g = segs[static_cast<std::size_t>(i)];
    const TPoint3D a = pl.GetPoint(i), b = pl.GetPoint((i + 1) % n);
    const double bulge = pl.GetBulge(i);
    if (std::fabs(bulge) < kTiny) {
      const double len = Distance2D(a, b);
      g.A = a;
      g.B = b;
      if (len < kTiny) {
        g.Degenerate = true;
        continue;
      }
      const double nx = -(b.Y - a.Y) / len, ny = (b.X - a.X) / len;
      g.A = TPoint3D{a.X + side * nx, a.Y + side * ny, a.Z};
      g.B = TPoint3D{b.X + side * nx, b.Y + side * ny, b.Z};
      continue;
    }
    double r = 0.0, sa = 0.0, ea = 0.0;
    BulgeToArc(a, b, bulge, g.Centre, r, sa, ea);
    r = std::fabs(r);
    if (r < kTiny) return nullptr;
    // A counter-clockwise arc offset to the left (or a clockwise one to the
    // right) moves towards its centre.
    const double r2 = (bulge > 0.0) == (side > 0.0) ? r - std::fabs(side) : r + std::fabs(side);
    if (r2 <= kTiny) return nullptr;  // the arc would vanish or turn inside out
    const double f = r2 / r;
    g.Arc = true;
    g.Bulge = bulge;
    g.Radius = r2;
    g.A = TPoint3D{g.Centre.X + (a.X - g.Centre.X) * f, g.Centre.Y + (a.Y - g.Centre.Y) * f, a.Z};
    g.B = TPoint3D{g.Centre.X + (b.X - g.Centre.X) * f, g.Centre.Y + (b.Y - g.Centre.Y) * f, b.Z};
  }

  // The vertices: the joints of consecutive segments.
  TPoint3DArray pts;
  pts.push_back(segs[0].A);
  for (int i = 0; i + 1 < s; ++i)
    pts.push_back(SolveJoint(segs[static_cast<std::size_t>(i)], segs[static_cast<std::size_t>(i) + 1]));
  if (closed) {
    const TPoint3D joint = SolveJoint(segs.back(), segs.front());
    pts.push_back(joint);
    pts.front() = joint;
  } else {
    pts.push_back(segs.back().B);
  }

  auto copy = std::make_unique<TCADPolyline>(Source.Owner);
  copy->SetVertices(pts);
  for (int i = 0; i < s; ++i) {
    const TOffsetSegment& g = segs[static_cast<std::size_t>(i)];
    if (!g.Arc) continue;
    const TPoint3D a = pts[static_cast<std::size_t>(i)], b = pts[static_cast<std::size_t>(i) + 1];
    copy->SetBulge(i, BulgeAbout(g.Centre, a, b, g.Bulge));
  }
  copy->Closed = closed;
  copy->SplineFlag = pl.SplineFlag;
  copy->SplineType = pl.SplineType;
  copy->UpdateBounds();
  return copy;
}

// --- Construction lines ------------------------------------------------------------------

namespace {

// The base point and the unit direction in plan; false without one.
bool XLinePlan(const TCADXLine& X, TPoint3D& Base, double& UX, double& UY) {
  if (X.PointCount() < 2) return false;
  Base = X.GetBasePoint();
  const double dx = X.GetDirectionX(), dy = X.GetDirectionY();
  const double len = std::hypot(dx, dy);
  if (len < 1e-12) return false;
  UX = dx / len;
  UY = dy / len;
  return true;
}

}  // namespace

std::unique_ptr<TDrawObject> OffsetXLine(TDrawObject& Source, const TPoint3D& P, double D) {
  auto* xl = dynamic_cast<TCADXLine*>(&Source);
  TPoint3D b;
  double ux = 0.0, uy = 0.0;
  if (xl == nullptr || !XLinePlan(*xl, b, ux, uy)) return nullptr;
  double nx = -uy, ny = ux;
  if ((P.X - b.X) * nx + (P.Y - b.Y) * ny < 0.0) {
    nx = -nx;
    ny = -ny;
  }
  const TPoint3D base{b.X + D * nx, b.Y + D * ny, b.Z};
  const double a = xl->GetAngle() * std::numbers::pi / 180.0;
  auto copy = std::make_unique<TCADXLine>(Source.Owner, base,
                                          TPoint3D{base.X + std::cos(a), base.Y + std::sin(a), base.Z});
  copy->IsRay = xl->IsRay;
  return copy;
}

double XLineThroughDistance(TDrawObject& Source, const TPoint3D& P) {
  auto* xl = dynamic_cast<TCADXLine*>(&Source);
  TPoint3D b;
  double ux = 0.0, uy = 0.0;
  if (xl == nullptr || !XLinePlan(*xl, b, ux, uy)) return 0.0;
  return std::fabs((P.X - b.X) * uy - (P.Y - b.Y) * ux);
}

// --- Rectangles ------------------------------------------------------------------------------

namespace {

struct TRectBox {
  double MinX, MaxX, MinY, MaxY;
};

TRectBox BoxOfCorners(TDrawObject& R) {
  const TPoint3D a = R.GetPoint(0), b = R.GetPoint(1);
  return TRectBox{std::min(a.X, b.X), std::max(a.X, b.X), std::min(a.Y, b.Y), std::max(a.Y, b.Y)};
}

bool StrictlyInside(const TRectBox& B, const TPoint3D& P) {
  return B.MinX < P.X && P.X < B.MaxX && B.MinY < P.Y && P.Y < B.MaxY;
}

}  // namespace

std::unique_ptr<TDrawObject> OffsetRectangle(TDrawObject& Source, const TPoint3D& P, double D) {
  if (Source.PointCount() < 2) return nullptr;
  const TRectBox b = BoxOfCorners(Source);
  const double d = StrictlyInside(b, P) ? -D : D;
  if ((b.MaxX - b.MinX) + 2.0 * d <= kTiny || (b.MaxY - b.MinY) + 2.0 * d <= kTiny) return nullptr;
  return std::make_unique<TCADRectangle>(Source.Owner, TPoint3D{b.MinX - d, b.MinY - d, Source.GetPoint(0).Z},
                                         TPoint3D{b.MaxX + d, b.MaxY + d, Source.GetPoint(1).Z});
}

double RectangleThroughDistance(TDrawObject& Source, const TPoint3D& P) {
  if (Source.PointCount() < 2) return 0.0;
  const TRectBox b = BoxOfCorners(Source);
  if (StrictlyInside(b, P)) return std::min({P.X - b.MinX, b.MaxX - P.X, P.Y - b.MinY, b.MaxY - P.Y});
  const double dx = std::max({b.MinX - P.X, P.X - b.MaxX, 0.0});
  const double dy = std::max({b.MinY - P.Y, P.Y - b.MaxY, 0.0});
  return std::max(dx, dy);
}

// --- Ellipses --------------------------------------------------------------------------------

std::unique_ptr<TDrawObject> OffsetEllipse(TDrawObject& Source, const TPoint3D& P, double D) {
  auto* e = dynamic_cast<TCADEllipse*>(&Source);
  if (e == nullptr || e->PointCount() < 1) return nullptr;
  const double rx = e->RadiusX, ry = e->RadiusY;
  if (!(rx >= 1e-12) || !(ry >= 1e-12)) return nullptr;
  const TPoint3D c = e->GetCenter();
  const double rot = e->Rotation * std::numbers::pi / 180.0;
  const double cr = std::cos(rot), sr = std::sin(rot);
  // P in the ellipse's own frame decides the side: on or outside the curve
  // is outward.
  const double u = (P.X - c.X) * cr + (P.Y - c.Y) * sr, v = (P.Y - c.Y) * cr - (P.X - c.X) * sr;
  const bool outward = (u / rx) * (u / rx) + (v / ry) * (v / ry) >= 1.0;
  if (!outward && D >= std::min(rx, ry) * std::min(rx, ry) / std::max(rx, ry)) return nullptr;
  const double d = outward ? D : -D;
  auto copy = std::make_unique<TCADSpline>(Source.Owner);
  copy->SetClosed(true);
  for (int k = 1; k <= 72; ++k) {
    const double t = 2.0 * std::numbers::pi * k / 72.0;
    const double ex = rx * std::cos(t), ey = ry * std::sin(t);
    double nx = std::cos(t) / rx, ny = std::sin(t) / ry;
    const double len = std::hypot(nx, ny);
    if (len < 1e-12) continue;
    nx /= len;
    ny /= len;
    const double x = ex + d * nx, y = ey + d * ny;
    copy->AddPoint(TPoint3D{c.X + x * cr - y * sr, c.Y + x * sr + y * cr, c.Z});
  }
  copy->UpdateBounds();
  return copy;
}

double EllipseThroughDistance(TDrawObject& Source, const TPoint3D& P) {
  auto* e = dynamic_cast<TCADEllipse*>(&Source);
  if (e == nullptr || e->PointCount() < 1 || !(e->RadiusX >= 1e-12) || !(e->RadiusY >= 1e-12)) return 0.0;
  TCurveSampler whole;
  InitEllipseSampler(whole, e->GetCenter(), e->RadiusX, e->RadiusY, e->Rotation, 0.0, 2.0 * std::numbers::pi);
  TPoint3D q;
  if (!NearestOnSampler(whole, P, q)) return 0.0;
  return Distance2D(P, q);
}

// --- Splines ---------------------------------------------------------------------------------

std::unique_ptr<TDrawObject> OffsetSpline(TDrawObject& Source, const TPoint3D& P, double D) {
  auto* sp = dynamic_cast<TCADSpline*>(&Source);
  const int n = Source.PointCount();
  if (sp == nullptr || n < 2) return nullptr;
  double d = D;
  for (int i = 0; i + 1 < n; ++i) {
    const TPoint3D a = sp->GetPoint(i), b = sp->GetPoint(i + 1);
    const double len = Distance2D(a, b);
    if (len <= 1e-12) continue;
    const double nx = -(b.Y - a.Y) / len, ny = (b.X - a.X) / len;
    if ((P.X - a.X) * nx + (P.Y - a.Y) * ny < 0.0) d = -D;
    break;
  }
  auto copy = std::make_unique<TCADSpline>(Source.Owner);
  copy->SetClosed(sp->Closed);
  copy->SetTension(sp->Tension);
  if (sp->IsNurbs) copy->SetNurbs(sp->Degree, sp->Knots, sp->Weights);
  for (int i = 0; i < n; ++i) {
    const int prev = sp->Closed ? (i - 1 + n) % n : std::max(i - 1, 0);
    const int next = sp->Closed ? (i + 1) % n : std::min(i + 1, n - 1);
    const TPoint3D p = sp->GetPoint(i), a = sp->GetPoint(prev), b = sp->GetPoint(next);
    const double tx = b.X - a.X, ty = b.Y - a.Y;
    const double len = std::hypot(tx, ty);
    if (len >= 1e-12)
      copy->AddPoint(TPoint3D{p.X - d * ty / len, p.Y + d * tx / len, p.Z});
    else
      copy->AddPoint(p);
  }
  copy->UpdateBounds();
  return copy;
}

double SplineThroughDistance(TDrawObject& Source, const TPoint3D& P) {
  TPoint3DArray pts;
  Source.GetTessellation(pts);
  if (pts.size() < 2) return pts.empty() ? 0.0 : Distance2D(P, pts[0]);
  double best = std::numeric_limits<double>::infinity();
  for (std::size_t i = 0; i + 1 < pts.size(); ++i) best = std::min(best, PlanDistanceToSegment(P, pts[i], pts[i + 1]));
  return best;
}

}  // namespace velmo
