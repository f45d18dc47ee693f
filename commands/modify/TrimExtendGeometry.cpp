#include "commands/modify/TrimExtendGeometry.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "canvas/CADCanvas.h"
#include "commands/modify/CmdEdit.h"
#include "entities/CAD3DPolyline.h"
#include "entities/CADArc.h"
#include "entities/CADCircle.h"
#include "entities/CADEllipse.h"
#include "entities/CADLine.h"
#include "entities/CADPolyline.h"
#include "entities/CADRectangle.h"
#include "entities/CADSpline.h"
#include "entities/CADXLine.h"

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
constexpr double kZeroLength = 1e-12;

TPoint3D ToFrame(const TUcsFrame& F, const TPoint3D& P) {
  TPoint3D r;
  WorldToUcs(r, F, P);
  return r;
}

double PlanLength(const TPoint3D& A, const TPoint3D& B) { return std::hypot(B.X - A.X, B.Y - A.Y); }

TTEPrim MakeEllipsePrim(const TPoint3D& Center, double RX, double RY, double Rotation, double Start, double Sweep) {
  TTEPrim p;
  p.Kind = 2;
  p.Center = Center;
  p.RadiusX = RX;
  p.RadiusY = RY;
  p.Rotation = Rotation;
  p.StartAngle = Start;
  p.Sweep = Sweep;
  return p;
}

// The point P in the ellipse's own axes scaled to its unit circle.
TPoint3D ToUnitCircle(const TTEPrim& E, const TPoint3D& P) {
  const double dx = P.X - E.Center.X, dy = P.Y - E.Center.Y;
  const double c = std::cos(-E.Rotation), s = std::sin(-E.Rotation);
  return TPoint3D{(dx * c - dy * s) / E.RadiusX, (dx * s + dy * c) / E.RadiusY, 0.0};
}

TPoint3D FromUnitCircle(const TTEPrim& E, const TPoint3D& U) {
  const double x = U.X * E.RadiusX, y = U.Y * E.RadiusY;
  const double c = std::cos(E.Rotation), s = std::sin(E.Rotation);
  return TPoint3D{E.Center.X + x * c - y * s, E.Center.Y + x * s + y * c, 0.0};
}

void FallbackPath(TDrawObject* Entity, const TUcsFrame& Frame, TTEPath& Path) {
  TPoint3DArray pts;
  Entity->GetTessellation(pts);
  PointsToPath(pts, Frame, Path);
}

bool PlanParallel(const TPoint3D& Normal, const TUcsFrame& Frame) { return IsParallelAxis(Normal, Frame.ZAxis); }

}  // namespace

// ===========================================================================
// Primitive operations
// ===========================================================================

double WrapAngle(double A) {
  double r = A - kTwoPi * std::floor(A / kTwoPi);
  if (r < 0.0 || r >= kTwoPi) r = 0.0;
  return r;
}

bool IsParallelAxis(const TPoint3D& Normal, const TPoint3D& Axis) {
  return std::fabs(DotProduct(VectorNormalize(Normal), Axis)) > 0.999999999;
}

TTEPrim MakeSegmentPrim(const TPoint3D& P1, const TPoint3D& P2, double T0, double T1) {
  TTEPrim p;
  p.Kind = 0;
  p.P1 = P1;
  p.P2 = P2;
  p.T0 = T0;
  p.T1 = T1;
  return p;
}

bool MakeArcPrim3P(const TPoint3D& Start, const TPoint3D& Mid, const TPoint3D& End, TTEPrim& Prim) {
  Prim = TTEPrim{};
  const double bx = Mid.X - Start.X, by = Mid.Y - Start.Y, cx = End.X - Start.X, cy = End.Y - Start.Y;
  const double d = 2.0 * (bx * cy - by * cx);
  if (std::fabs(d) < 1e-14) return false;
  const double b2 = bx * bx + by * by, c2 = cx * cx + cy * cy;
  const double ux = (b2 * cy - c2 * by) / d, uy = (c2 * bx - b2 * cx) / d;
  Prim.Kind = 1;
  Prim.Center = TPoint3D{Start.X + ux, Start.Y + uy, Start.Z};
  Prim.Radius = std::hypot(ux, uy);
  const auto angle = [&](const TPoint3D& P) { return std::atan2(P.Y - Prim.Center.Y, P.X - Prim.Center.X); };
  const double a0 = angle(Start), a1 = angle(Mid), a2 = angle(End);
  if (WrapAngle(a2 - a0) > WrapAngle(a1 - a0)) {
    Prim.StartAngle = a0;
    Prim.Sweep = WrapAngle(a2 - a0);
  } else {
    Prim.StartAngle = a2;
    Prim.Sweep = WrapAngle(a0 - a2);
    Prim.Reversed = true;
  }
  Prim.P1 = Start;
  Prim.P2 = End;
  Prim.T0 = 0.0;
  Prim.T1 = 1.0;
  return Prim.Radius > kZeroLength && Prim.Sweep > kZeroLength;
}

bool MakeBulgeArcPrim(const TPoint3D& A, const TPoint3D& B, double Bulge, double T0, double T1, TTEPrim& Prim) {
  Prim = TTEPrim{};
  const double dx = B.X - A.X, dy = B.Y - A.Y;
  const double c = std::hypot(dx, dy);
  if (c < kZeroLength) return false;
  const double phi = 4.0 * std::atan(std::fabs(Bulge));
  Prim.Kind = 1;
  Prim.Radius = c / (2.0 * std::sin(phi / 2.0));
  double h = Prim.Radius * std::cos(phi / 2.0);
  if (Bulge < 0.0) h = -h;
  Prim.Center = TPoint3D{(A.X + B.X) / 2.0 - h * dy / c, (A.Y + B.Y) / 2.0 + h * dx / c, A.Z};
  Prim.Sweep = phi;
  if (Bulge > 0.0) {
    Prim.StartAngle = std::atan2(A.Y - Prim.Center.Y, A.X - Prim.Center.X);
  } else {
    Prim.StartAngle = std::atan2(B.Y - Prim.Center.Y, B.X - Prim.Center.X);
    Prim.Reversed = true;
  }
  Prim.P1 = A;
  Prim.P2 = B;
  Prim.T0 = T0;
  Prim.T1 = T1;
  return true;
}

TPoint3D PrimPointAt(const TTEPrim& Prim, double T) {
  if (Prim.Kind == 0)
    return TPoint3D{Prim.P1.X + T * (Prim.P2.X - Prim.P1.X), Prim.P1.Y + T * (Prim.P2.Y - Prim.P1.Y),
                    Prim.P1.Z + T * (Prim.P2.Z - Prim.P1.Z)};
  const double u = Prim.Reversed ? 1.0 - T : T;
  const double theta = Prim.StartAngle + Prim.Sweep * u;
  if (Prim.Kind == 1)
    return TPoint3D{Prim.Center.X + Prim.Radius * std::cos(theta), Prim.Center.Y + Prim.Radius * std::sin(theta),
                    Prim.Center.Z};
  const double x = Prim.RadiusX * std::cos(theta), y = Prim.RadiusY * std::sin(theta);
  const double c = std::cos(Prim.Rotation), s = std::sin(Prim.Rotation);
  return TPoint3D{Prim.Center.X + x * c - y * s, Prim.Center.Y + x * s + y * c, Prim.Center.Z};
}

double PrimParamOf(const TTEPrim& Prim, const TPoint3D& P) {
  if (Prim.Kind == 0) {
    const double dx = Prim.P2.X - Prim.P1.X, dy = Prim.P2.Y - Prim.P1.Y;
    const double l2 = dx * dx + dy * dy;
    if (l2 < 1e-24) return 0.0;
    return ((P.X - Prim.P1.X) * dx + (P.Y - Prim.P1.Y) * dy) / l2;
  }
  double alpha = 0.0;
  if (Prim.Kind == 1) {
    alpha = std::atan2(P.Y - Prim.Center.Y, P.X - Prim.Center.X);
  } else {
    const TPoint3D u = ToUnitCircle(Prim, P);
    alpha = std::atan2(u.Y, u.X);
  }
  if (Prim.Sweep <= 0.0) return 0.0;
  double c = WrapAngle(alpha - Prim.StartAngle) / Prim.Sweep;
  const double k = kTwoPi / Prim.Sweep;
  if (c > (k - 1.0) / 2.0 + 1.0) c -= k;
  return Prim.Reversed ? 1.0 - c : c;
}

double PrimParamTolerance(const TTEPrim& Prim) {
  double l = 0.0;
  if (Prim.Kind == 0)
    l = PlanLength(Prim.P1, Prim.P2);
  else if (Prim.Kind == 1)
    l = Prim.Radius * Prim.Sweep;
  else
    l = std::max(Prim.RadiusX, Prim.RadiusY) * Prim.Sweep;
  return l < kZeroLength ? 1.0 : 1e-7 / l;
}

bool PrimInRange(const TTEPrim& Prim, double T) {
  const double tol = PrimParamTolerance(Prim);
  if (Prim.Kind != 0) return Prim.FullTurn || (T >= -tol && T <= 1.0 + tol);
  if (T < -tol && !Prim.OpenStart) return false;
  return Prim.OpenEnd || T <= 1.0 + tol;
}

double PrimZAt(const TTEPrim& Prim, double T) {
  if (Prim.Kind == 0) return Prim.P1.Z + T * (Prim.P2.Z - Prim.P1.Z);
  return Prim.Center.Z;
}

double PrimSignedDistance(const TTEPrim& Prim, const TPoint3D& P) {
  if (Prim.Kind == 1) return std::hypot(P.X - Prim.Center.X, P.Y - Prim.Center.Y) - Prim.Radius;
  if (Prim.Kind == 2) {
    const TPoint3D u = ToUnitCircle(Prim, P);
    return (std::hypot(u.X, u.Y) - 1.0) * std::min(Prim.RadiusX, Prim.RadiusY);
  }
  const double dx = Prim.P2.X - Prim.P1.X, dy = Prim.P2.Y - Prim.P1.Y;
  const double l = std::hypot(dx, dy);
  if (l < kZeroLength) return 0.0;
  return (dx * (P.Y - Prim.P1.Y) - dy * (P.X - Prim.P1.X)) / l;
}

int LineCircleHits(const TPoint3D& A, const TPoint3D& B, const TPoint3D& C, double R, double Tol,
                   std::vector<TPoint3D>& Pts) {
  Pts.clear();
  const double dx = B.X - A.X, dy = B.Y - A.Y;
  const double l = std::hypot(dx, dy);
  if (l < kZeroLength) return 0;
  const double ux = dx / l, uy = dy / l;
  const double t = (C.X - A.X) * ux + (C.Y - A.Y) * uy;
  const TPoint3D f{A.X + t * ux, A.Y + t * uy, 0.0};
  const double d = std::hypot(C.X - f.X, C.Y - f.Y);
  if (d > R + Tol) return 0;
  if (d < R - Tol) {
    const double h = std::sqrt(R * R - d * d);
    Pts.push_back(TPoint3D{f.X - h * ux, f.Y - h * uy, 0.0});
    Pts.push_back(TPoint3D{f.X + h * ux, f.Y + h * uy, 0.0});
    return 2;
  }
  Pts.push_back(f);
  return 1;
}

int CircleCircleHits(const TPoint3D& C1, const TPoint3D& C2, double R1, double R2, std::vector<TPoint3D>& Pts) {
  Pts.clear();
  const double dx = C2.X - C1.X, dy = C2.Y - C1.Y;
  const double d = std::hypot(dx, dy);
  if (d < kZeroLength || d > R1 + R2 + 1e-7 || d < std::fabs(R1 - R2) - 1e-7) return 0;
  const double a = (R1 * R1 + d * d - R2 * R2) / (2.0 * d);
  const double h2 = R1 * R1 - a * a;
  const double ux = dx / d, uy = dy / d;
  const TPoint3D foot{C1.X + a * ux, C1.Y + a * uy, 0.0};
  if (h2 < 1e-14) {
    Pts.push_back(foot);
    return 1;
  }
  const double h = std::sqrt(h2);
  Pts.push_back(TPoint3D{foot.X - h * uy, foot.Y + h * ux, 0.0});
  Pts.push_back(TPoint3D{foot.X + h * uy, foot.Y - h * ux, 0.0});
  return 2;
}

namespace {

int SegmentEllipseHits(const TTEPrim& Seg, const TTEPrim& E, std::vector<TPoint3D>& Pts) {
  const TPoint3D a = ToUnitCircle(E, Seg.P1), b = ToUnitCircle(E, Seg.P2);
  std::vector<TPoint3D> unit;
  LineCircleHits(a, b, TPoint3D{}, 1.0, 1e-7 / std::max(E.RadiusX, E.RadiusY), unit);
  Pts.clear();
  for (const TPoint3D& u : unit) Pts.push_back(FromUnitCircle(E, u));
  return static_cast<int>(Pts.size());
}

}  // namespace

int PrimIntersect(const TTEPrim& A, const TTEPrim& B, std::vector<TPoint3D>& Pts) {
  Pts.clear();
  if (A.Kind == 0 && B.Kind == 0) {
    const double ux = A.P2.X - A.P1.X, uy = A.P2.Y - A.P1.Y, vx = B.P2.X - B.P1.X, vy = B.P2.Y - B.P1.Y;
    const double cross = ux * vy - uy * vx;
    if (std::fabs(cross) <= 1e-12 * std::hypot(ux, uy) * std::hypot(vx, vy)) return 0;
    const double t = ((B.P1.X - A.P1.X) * vy - (B.P1.Y - A.P1.Y) * vx) / cross;
    Pts.push_back(TPoint3D{A.P1.X + t * ux, A.P1.Y + t * uy, 0.0});
    return 1;
  }
  if (A.Kind == 1 && B.Kind == 1) return CircleCircleHits(A.Center, B.Center, A.Radius, B.Radius, Pts);
  if (A.Kind == 0 && B.Kind == 1) return LineCircleHits(A.P1, A.P2, B.Center, B.Radius, 1e-7, Pts);
  if (A.Kind == 1 && B.Kind == 0) return LineCircleHits(B.P1, B.P2, A.Center, A.Radius, 1e-7, Pts);
  if (A.Kind == 0 && B.Kind == 2) return SegmentEllipseHits(A, B, Pts);
  if (A.Kind == 2 && B.Kind == 0) return SegmentEllipseHits(B, A, Pts);
  return -1;
}

bool SplineSpanHit(const TUcsFrame& Frame, const TTEPrim& Chord, const TTEPrim& Other, double& T, TPoint3D& P) {
  double s0 = PrimSignedDistance(Other, Chord.P1);
  const double s1 = PrimSignedDistance(Other, Chord.P2);
  if (s0 == 0.0) {
    T = Chord.T0;
    P = Chord.P1;
    return true;
  }
  if (s1 == 0.0) {
    T = Chord.T1;
    P = Chord.P2;
    return true;
  }
  if ((s0 < 0.0) == (s1 < 0.0) || Chord.Spline == nullptr) return false;
  double lo = Chord.T0, hi = Chord.T1;
  double m = lo;
  TPoint3D pm = Chord.P1;
  for (int i = 0; i < 48; ++i) {
    m = (lo + hi) / 2.0;
    pm = ToFrame(Frame, Chord.Spline->PointAt(m));
    const double sm = PrimSignedDistance(Other, pm);
    if ((sm < 0.0) == (s0 < 0.0) && sm != 0.0) {
      lo = m;
      s0 = sm;
    } else {
      hi = m;
    }
  }
  T = m;
  P = pm;
  return true;
}

void IntersectPrims(const TUcsFrame& Frame, const TTEPrim& A, const TTEPrim& B, TTEHits& Hits) {
  if (A.Spline != nullptr && B.Spline == nullptr) {
    double s = 0.0;
    TPoint3D p;
    if (!SplineSpanHit(Frame, A, B, s, p)) return;
    const double tb = PrimParamOf(B, p);
    if (!PrimInRange(B, tb)) return;
    const double span = A.T1 - A.T0;
    Hits.push_back(TTEHit{span != 0.0 ? (s - A.T0) / span : 0.0, p.Z, PrimZAt(B, tb)});
    return;
  }
  if (B.Spline != nullptr && A.Spline == nullptr) {
    double s = 0.0;
    TPoint3D p;
    if (!SplineSpanHit(Frame, B, A, s, p)) return;
    const double ta = PrimParamOf(A, p);
    Hits.push_back(TTEHit{ta, PrimZAt(A, ta), p.Z});
    return;
  }
  std::vector<TPoint3D> pts;
  const int n = PrimIntersect(A, B, pts);
  if (n < 0) {
    // A pair without a closed form: the edge is sampled, 720 chords a turn.
    const double range = B.FullTurn && B.Sweep > 0.0 ? kTwoPi / B.Sweep : 1.0;
    const int chords = std::max(8, static_cast<int>(std::ceil(range * 720.0 * B.Sweep / kTwoPi)));
    TPoint3D prev = PrimPointAt(B, 0.0);
    for (int i = 1; i <= chords; ++i) {
      const TPoint3D next = PrimPointAt(B, range * i / chords);
      IntersectPrims(Frame, A, MakeSegmentPrim(prev, next, 0.0, 1.0), Hits);
      prev = next;
    }
    return;
  }
  for (const TPoint3D& p : pts) {
    const double tb = PrimParamOf(B, p);
    if (!PrimInRange(B, tb)) continue;
    const double ta = PrimParamOf(A, p);
    Hits.push_back(TTEHit{ta, PrimZAt(A, ta), PrimZAt(B, tb)});
  }
}

// ===========================================================================
// Paths
// ===========================================================================

void PointsToPath(const TPoint3DArray& Points, const TUcsFrame& Frame, TTEPath& Path) {
  Path = TTEPath{};
  Path.Kind = 0;
  for (std::size_t i = 0; i + 1 < Points.size(); ++i) {
    const TPoint3D a = ToFrame(Frame, Points[i]), b = ToFrame(Frame, Points[i + 1]);
    if (PlanLength(a, b) < kZeroLength) continue;
    Path.Prims.push_back(MakeSegmentPrim(a, b, static_cast<double>(i), static_cast<double>(i + 1)));
  }
  Path.ParamStart = 0.0;
  Path.ParamEnd = Points.empty() ? 0.0 : static_cast<double>(Points.size() - 1);
}

namespace {

void OpenPolylineEnds(TTEPath& Path) {
  if (Path.Prims.empty()) return;
  TTEPrim& first = Path.Prims.front();
  if (first.Kind == 0)
    first.OpenStart = true;
  else
    first.FullTurn = true;
  TTEPrim& last = Path.Prims.back();
  if (last.Kind == 0)
    last.OpenEnd = true;
  else
    last.FullTurn = true;
}

}  // namespace

bool BuildPath(TDrawObject* Entity, const TUcsFrame& Frame, bool OpenEdges, TTEPath& Path) {
  Path = TTEPath{};
  if (Entity == nullptr) return false;
  if (auto* x = dynamic_cast<TCADXLine*>(Entity)) {
    if (x->PointCount() < 2) return false;
    TTEPrim p = MakeSegmentPrim(ToFrame(Frame, x->GetPoint(0)), ToFrame(Frame, x->GetPoint(1)), 0.0, 1.0);
    p.OpenEnd = true;
    p.OpenStart = !x->IsRay || OpenEdges;
    Path.Kind = 2;
    Path.OpenLow = !x->IsRay;
    Path.OpenHigh = true;
    Path.ParamEnd = 1.0;
    if (PlanLength(p.P1, p.P2) > kZeroLength) Path.Prims.push_back(p);
  } else if (dynamic_cast<TCADLine*>(Entity) != nullptr) {
    if (Entity->PointCount() < 2) return false;
    TTEPrim p = MakeSegmentPrim(ToFrame(Frame, Entity->GetPoint(0)), ToFrame(Frame, Entity->GetPoint(1)), 0.0, 1.0);
    p.OpenStart = p.OpenEnd = OpenEdges;
    Path.Kind = 1;
    Path.ParamEnd = 1.0;
    if (PlanLength(p.P1, p.P2) > kZeroLength) Path.Prims.push_back(p);
  } else if (auto* arc = dynamic_cast<TCADArc*>(Entity)) {
    if (arc->PointCount() < 3) return false;
    TTEPrim p;
    if (PlanParallel(arc->Normal, Frame) &&
        MakeArcPrim3P(ToFrame(Frame, arc->GetPoint(0)), ToFrame(Frame, arc->GetPoint(1)),
                      ToFrame(Frame, arc->GetPoint(2)), p)) {
      p.FullTurn = OpenEdges;
      Path.Kind = 3;
      Path.ParamEnd = 1.0;
      Path.Prims.push_back(p);
    } else {
      FallbackPath(Entity, Frame, Path);
    }
  } else if (auto* circle = dynamic_cast<TCADCircle*>(Entity)) {
    if (PlanParallel(circle->Normal, Frame) && circle->Radius > kZeroLength) {
      TTEPrim p;
      p.Kind = 1;
      p.Center = ToFrame(Frame, circle->GetCenter());
      p.Radius = circle->Radius;
      p.StartAngle = 0.0;
      p.Sweep = kTwoPi;
      p.FullTurn = true;
      p.P1 = p.P2 = PrimPointAt(p, 0.0);
      p.T0 = 0.0;
      p.T1 = 1.0;
      Path.Kind = 4;
      Path.ParamEnd = 1.0;
      Path.Prims.push_back(p);
    } else {
      FallbackPath(Entity, Frame, Path);
    }
    Path.Closed = true;
  } else if (auto* el = dynamic_cast<TCADEllipse*>(Entity)) {
    if (Frame.ZAxis.Z > 0.999999999 && el->RadiusX > kZeroLength && el->RadiusY > kZeroLength) {
      TTEPrim p = MakeEllipsePrim(ToFrame(Frame, el->GetCenter()), el->RadiusX, el->RadiusY,
                                  el->Rotation * std::numbers::pi / 180.0 - UcsFrameXAngle(Frame), el->StartParam,
                                  el->GetSweep());
      p.FullTurn = el->IsFull() || OpenEdges;
      p.P1 = PrimPointAt(p, 0.0);
      p.P2 = PrimPointAt(p, 1.0);
      p.T0 = 0.0;
      p.T1 = 1.0;
      Path.Kind = 5;
      Path.ParamEnd = 1.0;
      Path.Prims.push_back(p);
    } else {
      FallbackPath(Entity, Frame, Path);
    }
    Path.Closed = el->IsFull();
  } else if (auto* pl = dynamic_cast<TCADPolyline*>(Entity)) {
    if (pl->PointCount() < 2) return false;
    if (pl->SplineFlag || (pl->HasBulges() && !PlanParallel(pl->Normal, Frame))) {
      FallbackPath(Entity, Frame, Path);
      Path.Closed = pl->Closed;
    } else {
      const double w = DotProduct(pl->Normal, Frame.ZAxis) >= 0.0 ? 1.0 : -1.0;
      const int n = pl->PointCount();
      Path.Closed = pl->IsClosedLoop();
      const int s = Path.Closed ? n : n - 1;
      Path.Kind = 6;
      Path.ParamEnd = s;
      for (int i = 0; i < s; ++i) {
        const TPoint3D a = ToFrame(Frame, pl->GetPoint(i)), b = ToFrame(Frame, pl->GetPoint((i + 1) % n));
        if (PlanLength(a, b) < kZeroLength) continue;
        const double bulge = w * pl->GetBulge(i);
        if (std::fabs(bulge) < kZeroLength) {
          Path.Prims.push_back(MakeSegmentPrim(a, b, i, i + 1));
        } else {
          TTEPrim p;
          if (MakeBulgeArcPrim(a, b, bulge, i, i + 1, p)) Path.Prims.push_back(p);
        }
      }
      if (OpenEdges && !Path.Closed) OpenPolylineEnds(Path);
    }
  } else if (auto* p3 = dynamic_cast<TCAD3DPolyline*>(Entity)) {
    if (p3->PointCount() < 2) return false;
    if (p3->SplineFlag) {
      FallbackPath(Entity, Frame, Path);
      Path.Closed = p3->Closed;
    } else {
      const int n = p3->PointCount();
      Path.Closed = p3->Closed && n > 2;
      const int s = Path.Closed ? n : n - 1;
      Path.Kind = 7;
      Path.ParamEnd = s;
      for (int i = 0; i < s; ++i) {
        const TPoint3D a = ToFrame(Frame, p3->GetPoint(i)), b = ToFrame(Frame, p3->GetPoint((i + 1) % n));
        if (PlanLength(a, b) < kZeroLength) continue;
        Path.Prims.push_back(MakeSegmentPrim(a, b, i, i + 1));
      }
      if (OpenEdges && !Path.Closed) OpenPolylineEnds(Path);
    }
  } else if (auto* sp = dynamic_cast<TCADSpline*>(Entity)) {
    double s0 = 0.0, s1 = 0.0;
    sp->GetParamRange(s0, s1);
    if (!(s1 > s0) || sp->PointCount() < 2) return false;
    TPoint3DArray tess;
    sp->GetTessellation(tess);
    const int steps = std::clamp(static_cast<int>(tess.size()) - 1, 32, 4000);
    Path.Kind = 8;
    Path.Closed = sp->Closed;
    Path.ParamStart = s0;
    Path.ParamEnd = s1;
    double tPrev = s0;
    TPoint3D prev = ToFrame(Frame, sp->PointAt(s0));
    for (int k = 1; k <= steps; ++k) {
      const double t = s0 + k * (s1 - s0) / steps;
      const TPoint3D next = ToFrame(Frame, sp->PointAt(t));
      if (PlanLength(prev, next) >= kZeroLength) {
        TTEPrim p = MakeSegmentPrim(prev, next, tPrev, t);
        p.Spline = sp;
        Path.Prims.push_back(p);
      }
      prev = next;
      tPrev = t;
    }
  } else if (dynamic_cast<TCADRectangle*>(Entity) != nullptr) {
    FallbackPath(Entity, Frame, Path);
    Path.Kind = 9;
    Path.Closed = true;
  } else {
    return false;
  }
  return !Path.Prims.empty();
}

TUcsFrame FrameFromNormal(const TPoint3D& Normal) {
  TUcsFrame f;
  InitWorldUcsFrame(f);
  if (IsWorldZNormal(Normal) || std::sqrt(DotProduct(Normal, Normal)) < kZeroLength) return f;
  const TPoint3D n = VectorNormalize(Normal);
  f.Origin = TPoint3D{};
  f.XAxis = OCSToWCS(TPoint3D{1.0, 0.0, 0.0}, n);
  f.YAxis = OCSToWCS(TPoint3D{0.0, 1.0, 0.0}, n);
  f.ZAxis = n;
  return f;
}

void SetupProjection(const TCommandContext* Context, TCADCanvas* Canvas, TDrawObject* Entity, TUcsFrame& Frame,
                     bool& MatchZ, bool& ViewFrame) {
  const int mode = std::clamp(static_cast<int>(std::nearbyint(GetSysVarNumber(Context, "PROJMODE", 1.0))), 0, 2);
  MatchZ = mode == 0;
  ViewFrame = mode == 2;
  InitWorldUcsFrame(Frame);
  if (Canvas != nullptr) Canvas->GetUcsFrame(Frame);
  if (mode == 2) {
    InitWorldUcsFrame(Frame);
    if (Canvas != nullptr && Canvas->F3DMode) {
      const TMatrix& m = Canvas->Camera.ViewMatrix;
      Frame.XAxis = VectorNormalize(TPoint3D{m.M[0][0], m.M[0][1], m.M[0][2]});
      Frame.YAxis = VectorNormalize(TPoint3D{m.M[1][0], m.M[1][1], m.M[1][2]});
      Frame.ZAxis = VectorNormalize(TPoint3D{m.M[2][0], m.M[2][1], m.M[2][2]});
      Frame.Origin = TPoint3D{};
    }
    return;
  }
  if (mode == 0 && Entity != nullptr) {
    bool has = false;
    TPoint3D normal;
    if (auto* arc = dynamic_cast<TCADArc*>(Entity)) {
      normal = arc->Normal;
      has = true;
    } else if (auto* circle = dynamic_cast<TCADCircle*>(Entity)) {
      normal = circle->Normal;
      has = true;
    } else if (auto* pl = dynamic_cast<TCADPolyline*>(Entity)) {
      if (pl->HasBulges()) {
        normal = pl->Normal;
        has = true;
      }
    }
    if (has && !IsParallelAxis(normal, Frame.ZAxis)) Frame = FrameFromNormal(normal);
  }
}

bool IsTrimmableKind(const TDrawObject* Entity) {
  return dynamic_cast<const TCADLine*>(Entity) != nullptr || dynamic_cast<const TCADArc*>(Entity) != nullptr ||
         dynamic_cast<const TCADPolyline*>(Entity) != nullptr || dynamic_cast<const TCADCircle*>(Entity) != nullptr ||
         dynamic_cast<const TCADEllipse*>(Entity) != nullptr || dynamic_cast<const TCADSpline*>(Entity) != nullptr ||
         dynamic_cast<const TCADXLine*>(Entity) != nullptr || dynamic_cast<const TCADRectangle*>(Entity) != nullptr ||
         dynamic_cast<const TCAD3DPolyline*>(Entity) != nullptr;
}

bool IsEdgeKind(const TDrawObject* Entity) { return IsTrimmableKind(Entity); }

void CollectEdgePrims(const std::vector<TDrawObject*>& Entities, const TDrawObject* Exclude, const TUcsFrame& Frame,
                      bool OpenEdges, TTEPrims& Prims) {
  Prims.clear();
  TTEPath path;
  for (TDrawObject* e : Entities) {
    if (e == nullptr || e == Exclude || !IsEdgeKind(e)) continue;
    if (!BuildPath(e, Frame, OpenEdges, path)) continue;
    Prims.insert(Prims.end(), path.Prims.begin(), path.Prims.end());
  }
}

void CutParams(const TTEJob& Job, const TTEPath& Path, TTEDoubles& Cuts) {
  Cuts.clear();
  TTEHits hits;
  for (const TTEPrim& p : Path.Prims) {
    for (const TTEPrim& e : Job.Edges) {
      hits.clear();
      IntersectPrims(Job.Frame, p, e, hits);
      for (const TTEHit& h : hits) {
        if (!PrimInRange(p, h.T)) continue;
        if (Job.MatchZ && std::fabs(h.Z - h.EdgeZ) > 1e-6) continue;
        Cuts.push_back(p.T0 + (p.T1 - p.T0) * h.T);
      }
    }
  }
}

double PickParam(const TTEPath& Path, const TPoint3D& P) {
  double result = Path.ParamStart;
  double best = std::numeric_limits<double>::infinity();
  const bool closedRound = Path.Closed && (Path.Kind == 4 || Path.Kind == 5);
  for (const TTEPrim& prim : Path.Prims) {
    double t = PrimParamOf(prim, P);
    if (prim.Kind == 0) {
      if (t < 0.0 && !prim.OpenStart) t = 0.0;
      if (t > 1.0 && !prim.OpenEnd) t = 1.0;
    } else if (closedRound) {
      if (t < 0.0) t += 1.0;
    } else {
      t = std::clamp(t, 0.0, 1.0);
    }
    const double d = PlanLength(PrimPointAt(prim, t), P);
    if (d < best) {
      best = d;
      result = prim.T0 + (prim.T1 - prim.T0) * t;
    }
  }
  return result;
}

bool BracketCuts(const TTEPath& Path, const TTEDoubles& Cuts, double X, double& Lo, double& Hi, bool& HasLo,
                 bool& HasHi) {
  Lo = Path.ParamStart;
  Hi = Path.ParamEnd;
  HasLo = HasHi = false;
  if (!Path.Closed) {
    for (double c : Cuts) {
      if (!((Path.OpenLow || c > Path.ParamStart + 1e-9) && (Path.OpenHigh || c < Path.ParamEnd - 1e-9))) continue;
      if (c >= X) {
        if (!HasHi || c < Hi) Hi = c;
        HasHi = true;
      } else {
        if (!HasLo || c > Lo) Lo = c;
        HasLo = true;
      }
    }
    return HasLo || HasHi;
  }
  const double l = Path.ParamEnd - Path.ParamStart;
  if (l <= 0.0 || Cuts.empty()) return false;
  double smallest = std::numeric_limits<double>::infinity(), largest = -smallest;
  for (double c : Cuts) {
    double f = c - l * std::floor((c - Path.ParamStart) / l);
    if (f >= Path.ParamEnd - 1e-9) f = Path.ParamStart;
    smallest = std::min(smallest, f);
    largest = std::max(largest, f);
    if (f >= X) {
      if (!HasHi || f < Hi) Hi = f;
      HasHi = true;
    } else {
      if (!HasLo || f > Lo) Lo = f;
      HasLo = true;
    }
  }
  if (largest - smallest <= 1e-9) {
    HasLo = HasHi = false;
    Lo = Path.ParamStart;
    Hi = Path.ParamEnd;
    return false;
  }
  if (!HasLo) Lo = largest - l;
  if (!HasHi) Hi = smallest + l;
  HasLo = HasHi = true;
  return true;
}

double FenceHitParam(const TUcsFrame& Frame, const TPoint3D& A, const TPoint3D& B, TDrawObject* Entity) {
  double result = 2.0;
  TTEPath path;
  if (!BuildPath(Entity, Frame, false, path)) return result;
  const TPoint3D a = ToFrame(Frame, A), b = ToFrame(Frame, B);
  if (PlanLength(a, b) < kZeroLength) return result;
  const TTEPrim fence = MakeSegmentPrim(a, b, 0.0, 1.0);
  TTEHits hits;
  for (const TTEPrim& p : path.Prims) IntersectPrims(Frame, fence, p, hits);
  for (const TTEHit& h : hits)
    if (h.T >= 0.0 && h.T <= 1.0 && h.T < result) result = h.T;
  return result;
}
