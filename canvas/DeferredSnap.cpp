#include "canvas/DeferredSnap.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "canvas/SnapGeometry.h"
#include "entities/CADLine.h"
#include "entities/CADPolyline.h"
#include "entities/CADXLine.h"
#include "entities/Layer.h"

namespace {

double Dist2D(const TPoint3D& A, const TPoint3D& B) { return std::hypot(A.X - B.X, A.Y - B.Y); }

TPoint3D Unit2D(double X, double Y, double& Length) {
  Length = std::hypot(X, Y);
  if (Length < 1e-300) return TPoint3D{};
  return TPoint3D{X / Length, Y / Length, 0.0};
}

// The foot of Q on the infinite line through P0 and P1, Z interpolated.
TPoint3D FootOnLine(const TPoint3D& P0, const TPoint3D& P1, const TPoint3D& Q) {
  double t = 0.0;
  DistanceToSegment(Q, P0, P1, t);
  return TPoint3D{P0.X + t * (P1.X - P0.X), P0.Y + t * (P1.Y - P0.Y), P0.Z + t * (P1.Z - P0.Z)};
}

bool OnSweep(const TDeferredSnap& Rec, const TPoint3D& P) {
  return AngleWithinSweep(std::atan2(P.Y - Rec.Center.Y, P.X - Rec.Center.X), Rec.Start, Rec.Sweep);
}

}  // namespace

TPoint3D DeferredFootOnSegment(const TDeferredSnap& Rec, const TPoint3D& Q) { return FootOnLine(Rec.P0, Rec.P1, Q); }

TPoint3D DeferredSegmentDirection(const TDeferredSnap& Rec) {
  const double dx = Rec.P1.X - Rec.P0.X, dy = Rec.P1.Y - Rec.P0.Y;
  double len = std::hypot(dx, dy);
  if (len < 1e-300) len = 1.0;
  return TPoint3D{dx / len, dy / len, 0.0};
}

bool DeferredArcPointAlong(const TDeferredSnap& Rec, const TPoint3D& Dir, TPoint3D& P) {
  const TPoint3D a{Rec.Center.X + Rec.Radius * Dir.X, Rec.Center.Y + Rec.Radius * Dir.Y, Rec.Center.Z};
  const TPoint3D b{Rec.Center.X - Rec.Radius * Dir.X, Rec.Center.Y - Rec.Radius * Dir.Y, Rec.Center.Z};
  const bool okA = OnSweep(Rec, a), okB = OnSweep(Rec, b);
  if (okA && okB)
    P = Dist2D(b, Rec.PickPoint) < Dist2D(a, Rec.PickPoint) ? b : a;
  else if (okA)
    P = a;
  else if (okB)
    P = b;
  return okA || okB;
}

bool DeferredTangentPoint(const TDeferredSnap& Rec, const TPoint3D& From, TPoint3D& P) {
  std::array<TPoint3D, 2> pts{};
  int count = 0;
  TangentPoints2D(From, Rec.Center, pts, count, Rec.Radius);
  bool found = false;
  for (int k = 0; k < count; ++k) {
    TPoint3D p = pts[static_cast<std::size_t>(k)];
    p.Z = Rec.Center.Z;
    if (!OnSweep(Rec, p)) continue;
    if (!found || Dist2D(p, Rec.PickPoint) < Dist2D(P, Rec.PickPoint)) P = p;
    found = true;
  }
  return found;
}

bool FindDeferredSnap(const TPoint3D& Cursor, TOsnapTypes Types, const TDrawObjectList* Candidates,
                      const TDrawObject* ExcludeObject, TDeferredSnap& Rec, TPoint3D& NearPoint, double Tolerance) {
  Rec = TDeferredSnap{};
  Rec.PickPoint = Cursor;
  NearPoint = Cursor;
  const bool perp = Types.Contains(ostPerpendicular), tan = Types.Contains(ostTangent);
  if (Candidates == nullptr || (!perp && !tan)) return false;
  double best = 1e300;
  bool found = false;
  auto arc = [&](const TPoint3D& C, double R, double Start, double Sweep) {
    const double d = DistanceToArc(Cursor, C, R, Start, Sweep);
    if (d > Tolerance || !(d < best)) return;
    best = d;
    found = true;
    Rec = TDeferredSnap{};
    Rec.Kind = tan ? ostTangent : ostPerpendicular;
    Rec.IsArc = true;
    Rec.Center = C;
    Rec.Radius = R;
    Rec.Start = Start;
    Rec.Sweep = Sweep;
    Rec.PickPoint = Cursor;
    const double a = std::atan2(Cursor.Y - C.Y, Cursor.X - C.X);
    if (AngleWithinSweep(a, Start, Sweep)) {
      NearPoint = CirclePointAtAngle(C, R, a);
    } else {
      const TPoint3D p0 = CirclePointAtAngle(C, R, Start), p1 = CirclePointAtAngle(C, R, Start + Sweep);
      NearPoint = Dist2D(p1, Cursor) < Dist2D(p0, Cursor) ? p1 : p0;
    }
  };
  // Infinite: a construction line, whose foot may lie anywhere on it.
  auto segment = [&](const TPoint3D& A, const TPoint3D& B, bool Infinite) {
    if (!perp) return;
    if ((B.X - A.X) * (B.X - A.X) + (B.Y - A.Y) * (B.Y - A.Y) < 1e-24) return;
    double t = 0.0;
    DistanceToSegment(Cursor, A, B, t);
    if (!Infinite) t = std::clamp(t, 0.0, 1.0);
    const TPoint3D foot{A.X + t * (B.X - A.X), A.Y + t * (B.Y - A.Y), A.Z + t * (B.Z - A.Z)};
    const double d = Dist2D(Cursor, foot);
    if (d > Tolerance || !(d < best)) return;
    best = d;
    found = true;
    Rec = TDeferredSnap{};
    Rec.Kind = ostPerpendicular;
    Rec.P0 = A;
    Rec.P1 = B;
    Rec.PickPoint = Cursor;
    NearPoint = foot;
  };
  for (TDrawObject* e : *Candidates) {
    if (e == ExcludeObject || e->Hidden || (e->Layer != nullptr && !e->Layer->IsVisible())) continue;
    TPoint3D c;
    double r = 0.0, start = 0.0, sweep = 0.0;
    if (auto* line = dynamic_cast<TCADLine*>(e)) {
      if (line->PointCount() >= 2) segment(line->GetPoint(0), line->GetPoint(1), false);
    } else if (CircleOrArcGeometry(e, c, r, start, sweep)) {
      arc(c, r, start, sweep);
    } else if (auto* pl = dynamic_cast<TCADPolyline*>(e); pl != nullptr && !pl->SplineFlag) {
      const int n = pl->PointCount();
      const int segments = n < 2 ? 0 : (pl->IsClosedLoop() ? n : n - 1);
      for (int k = 0; k < segments; ++k) {
        if (ObjectSegmentGeometry(pl, k, c, r, start, sweep))
          arc(c, r, start, sweep);
        else
          segment(pl->GetPoint(k), pl->GetPoint((k + 1) % n), false);
      }
    } else if (auto* xl = dynamic_cast<TCADXLine*>(e); xl != nullptr && xl->PointCount() >= 2) {
      // The infinite line through the base point, a ray's too.
      const TPoint3D b = xl->GetBasePoint();
      segment(b, TPoint3D{b.X + xl->GetDirectionX(), b.Y + xl->GetDirectionY(), b.Z}, true);
    }
  }
  return found;
}

bool ResolveDeferredSnap(const TDeferredSnap& Rec, const TPoint3D& From, TPoint3D& P) {
  P = From;
  if (Rec.Kind == ostPerpendicular && Rec.IsArc) {
    double len = 0.0;
    const TPoint3D dir = Unit2D(From.X - Rec.Center.X, From.Y - Rec.Center.Y, len);
    if (len < 1e-12) return false;
    return DeferredArcPointAlong(Rec, dir, P);
  }
  if (Rec.Kind == ostPerpendicular) {
    P = DeferredFootOnSegment(Rec, From);
    return true;
  }
  if (Rec.Kind == ostTangent && Rec.IsArc) return DeferredTangentPoint(Rec, From, P);
  return false;
}

bool CommonTangentOfArcs(const TDeferredSnap& Rec1, const TDeferredSnap& Rec2, TPoint3D& P1, TPoint3D& P2) {
  P1 = Rec1.Center;
  P2 = Rec2.Center;
  const double dx = Rec2.Center.X - Rec1.Center.X, dy = Rec2.Center.Y - Rec1.Center.Y;
  const double d2 = dx * dx + dy * dy;
  if (d2 < 1e-24) return false;
  const double r1 = Rec1.Radius;
  double best = 1e300;
  bool found = false;
  for (double r2 : {Rec2.Radius, -Rec2.Radius}) {
    const double delta = r2 - r1;
    double e = d2 - delta * delta;
    if (e < -1e-12) continue;
    e = std::max(e, 0.0);
    const double f = std::sqrt(e);
    for (double s : {1.0, -1.0}) {
      const double nx = (dx * delta - s * dy * f) / d2, ny = (s * dx * f + dy * delta) / d2;
      const TPoint3D t1{Rec1.Center.X - r1 * nx, Rec1.Center.Y - r1 * ny, Rec1.Center.Z};
      const TPoint3D t2{Rec2.Center.X - r2 * nx, Rec2.Center.Y - r2 * ny, Rec2.Center.Z};
      const bool onSweeps = OnSweep(Rec1, t1) && OnSweep(Rec2, t2);
      if (onSweeps) {
        const double score = Dist2D(t2, Rec2.PickPoint) + Dist2D(t1, Rec1.PickPoint);
        if (score < best) {
          best = score;
          P1 = t1;
          P2 = t2;
          found = true;
        }
      }
      // Coinciding tangents: the second sign gives the same line.
      if (f < 1e-12 && onSweeps) break;
    }
  }
  return found;
}

bool ResolveDeferredPair(const TDeferredSnap& Rec1, const TDeferredSnap& Rec2, TPoint3D& P1, TPoint3D& P2) {
  P1 = Rec1.PickPoint;
  P2 = Rec2.PickPoint;
  if (Rec1.Kind == ostNone || Rec2.Kind == ostNone) return false;
  TPoint3D q1, q2;
  bool ok = false;
  double len = 0.0;
  if (Rec1.Kind == ostTangent && Rec2.Kind == ostTangent) {
    ok = Rec1.IsArc && Rec2.IsArc && CommonTangentOfArcs(Rec1, Rec2, q1, q2);
  } else if (!Rec1.IsArc && !Rec2.IsArc) {
    const TPoint3D d1 = DeferredSegmentDirection(Rec1), d2 = DeferredSegmentDirection(Rec2);
    if (std::fabs(d1.X * d2.Y - d1.Y * d2.X) <= 1e-9) {
      q1 = DeferredFootOnSegment(Rec1, Rec1.PickPoint);
      q2 = DeferredFootOnSegment(Rec2, q1);
      ok = true;
    }
  } else if (!Rec1.IsArc) {
    const TPoint3D d = DeferredSegmentDirection(Rec1);
    const TPoint3D dir = Rec2.Kind == ostPerpendicular ? TPoint3D{-d.Y, d.X, 0.0} : TPoint3D{d.X, d.Y, 0.0};
    if (DeferredArcPointAlong(Rec2, dir, q2)) {
      q1 = DeferredFootOnSegment(Rec1, q2);
      ok = true;
    }
  } else if (!Rec2.IsArc) {
    const TPoint3D d = DeferredSegmentDirection(Rec2);
    const TPoint3D dir = Rec1.Kind == ostPerpendicular ? TPoint3D{-d.Y, d.X, 0.0} : TPoint3D{d.X, d.Y, 0.0};
    if (DeferredArcPointAlong(Rec1, dir, q1)) {
      q2 = DeferredFootOnSegment(Rec2, q1);
      ok = true;
    }
  } else if (Rec1.Kind == ostPerpendicular && Rec2.Kind == ostPerpendicular) {
    const TPoint3D dir = Unit2D(Rec2.Center.X - Rec1.Center.X, Rec2.Center.Y - Rec1.Center.Y, len);
    ok = len >= 1e-12 && DeferredArcPointAlong(Rec1, dir, q1) && DeferredArcPointAlong(Rec2, dir, q2);
  } else if (Rec1.Kind == ostTangent) {
    if (DeferredTangentPoint(Rec1, Rec2.Center, q1)) {
      const TPoint3D dir = Unit2D(q1.X - Rec2.Center.X, q1.Y - Rec2.Center.Y, len);
      ok = len >= 1e-12 && DeferredArcPointAlong(Rec2, dir, q2);
    }
  } else {
    if (DeferredTangentPoint(Rec2, Rec1.Center, q2)) {
      const TPoint3D dir = Unit2D(q2.X - Rec1.Center.X, q2.Y - Rec1.Center.Y, len);
      ok = len >= 1e-12 && DeferredArcPointAlong(Rec1, dir, q1);
    }
  }
  if (ok) {
    P1 = q1;
    P2 = q2;
  }
  return ok;
}
