#include "commands/query/QuickMeasure.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "canvas/CADCanvas.h"
#include "commands/query/CmdQuery.h"
#include "commands/query/QueryKinds.h"
#include "entities/Layer.h"

namespace {

// The measuring frame: the point, the direction's cosine and sine, the
// tolerance and the range.
struct TRayFrame {
  double PX = 0.0;
  double PY = 0.0;
  double C = 1.0;
  double S = 0.0;
  double Tol = 1e-9;
  double Range = 0.0;

  // Along the direction (U) and across it, positive to the left (V).
  void Project(const TPoint3D& Q, double& U, double& V) const {
    const double dx = Q.X - PX, dy = Q.Y - PY;
    U = dx * C + dy * S;
    V = dy * C - dx * S;
  }
};

void Candidate(TQuickMeasure& R, const TRayFrame& F, int K, double D, double T, const TPoint3D& A, const TPoint3D& B,
               bool Straight) {
  if (F.Range > 0.0 && D > F.Range) return;
  TQuickHit& h = R.Hits[K];
  if (h.Found && h.Distance <= D) return;  // the first of equal distances stays
  h.Found = true;
  h.Distance = D;
  h.SegStart = A;
  h.SegEnd = B;
  h.Straight = Straight;
  h.HitPoint = TPoint3D{A.X + T * (B.X - A.X), A.Y + T * (B.Y - A.Y), A.Z + T * (B.Z - A.Z)};
}

void TestSegment(TQuickMeasure& R, const TRayFrame& F, const TPoint3D& A, const TPoint3D& B, bool Straight) {
  double uA = 0.0, vA = 0.0, uB = 0.0, vB = 0.0;
  F.Project(A, uA, vA);
  F.Project(B, uB, vB);
  if ((vA <= 0.0) != (vB <= 0.0)) {
    const double t = vA / (vA - vB);
    const double u = uA + t * (uB - uA);
    if (u > F.Tol)
      Candidate(R, F, 0, u, t, A, B, Straight);
    else if (u < -F.Tol)
      Candidate(R, F, 2, -u, t, A, B, Straight);
  }
  if ((uA <= 0.0) != (uB <= 0.0)) {
    const double t = uA / (uA - uB);
    const double v = vA + t * (vB - vA);
    if (v > F.Tol)
      Candidate(R, F, 1, v, t, A, B, Straight);
    else if (v < -F.Tol)
      Candidate(R, F, 3, -v, t, A, B, Straight);
  }
}

int Sign(double X) { return X > 0.0 ? 1 : X < 0.0 ? -1 : 0; }

// The box lies inside one open quadrant of the rotated axes: no ray reaches
// it.
bool InOneQuadrant(const TRayFrame& F, const TBoundingBox& B) {
  const TPoint3D corners[4] = {
      {B.MinX, B.MinY, 0.0}, {B.MaxX, B.MinY, 0.0}, {B.MaxX, B.MaxY, 0.0}, {B.MinX, B.MaxY, 0.0}};
  int su = 0, sv = 0;
  for (int i = 0; i < 4; ++i) {
    double u = 0.0, v = 0.0;
    F.Project(corners[i], u, v);
    const int a = Sign(u), b = Sign(v);
    if (a == 0 || b == 0) return false;
    if (i == 0) {
      su = a;
      sv = b;
    } else if (a != su || b != sv) {
      return false;
    }
  }
  return true;
}

void ExamineEntity(TQuickMeasure& R, const TRayFrame& F, TDrawObject* E, TPoint3DArray& Pts) {
  // The cheap tests first: isolation and the stored box, then the layer,
  // then the kind.
  if (E == nullptr || E->Hidden) return;
  if (!BoxIsEmpty(E->Bounds) && InOneQuadrant(F, E->Bounds)) return;
  if (E->Layer != nullptr && !E->Layer->IsVisible()) return;
  const velmo::TQueryKind* kind = velmo::FindQueryKind(E);
  if (kind == nullptr || !kind->RayStraight) return;
  E->GetTessellation(Pts);
  if (Pts.size() < 2) return;
  const bool straight = kind->RayStraight(*E);
  for (std::size_t i = 1; i < Pts.size(); ++i) TestSegment(R, F, Pts[i - 1], Pts[i], straight);
  const bool closed = kind->RayClosed && kind->RayClosed(*E);
  if (closed && Pts.size() > 2) {
    const TPoint3D& first = Pts.front();
    const TPoint3D& last = Pts.back();
    if (std::hypot(last.X - first.X, last.Y - first.Y) > F.Tol) TestSegment(R, F, last, first, straight);
  }
}

TRayFrame MakeFrame(const TPoint3D& P, double Angle, double Range) {
  TRayFrame f;
  f.PX = P.X;
  f.PY = P.Y;
  f.C = std::cos(Angle);
  f.S = std::sin(Angle);
  f.Tol = std::max({1.0, std::fabs(P.X), std::fabs(P.Y)}) * 1e-9;
  f.Range = Range;
  return f;
}

// The parameter of X projected onto S-E lies on the segment.
bool OnSegment(const TPoint3D& X, const TPoint3D& S, const TPoint3D& E) {
  const double ex = E.X - S.X, ey = E.Y - S.Y;
  const double len2 = ex * ex + ey * ey;
  if (len2 <= 0.0) return false;
  const double t = ((X.X - S.X) * ex + (X.Y - S.Y) * ey) / len2;
  return t > -1e-9 && t < 1.000000001;
}

bool Finish(TQuickMeasure& R, const TRayFrame& F) {
  bool any = false;
  for (const TQuickHit& h : R.Hits) any = any || h.Found;
  if (R.Hits[0].Found && R.Hits[2].Found) {
    R.HasSpanAlong = true;
    R.SpanAlong = R.Hits[0].Distance + R.Hits[2].Distance;
  }
  if (R.Hits[1].Found && R.Hits[3].Found) {
    R.HasSpanAcross = true;
    R.SpanAcross = R.Hits[1].Distance + R.Hits[3].Distance;
  }
  for (int k = 0; k < 4; ++k) {
    const int m = (k + 1) % 4;
    const TQuickHit& a = R.Hits[k];
    const TQuickHit& b = R.Hits[m];
    if (!a.Found || !b.Found || !a.Straight || !b.Straight) continue;
    TPoint3D x{};
    if (!IntersectLines2D(a.SegStart, a.SegEnd, b.SegStart, b.SegEnd, x)) continue;
    if (!OnSegment(x, a.SegStart, a.SegEnd) || !OnSegment(x, b.SegStart, b.SegEnd)) continue;
    const double ax = a.HitPoint.X - x.X, ay = a.HitPoint.Y - x.Y;
    const double bx = b.HitPoint.X - x.X, by = b.HitPoint.Y - x.Y;
    if (std::hypot(ax, ay) <= F.Tol || std::hypot(bx, by) <= F.Tol) continue;
    R.Angles.push_back(TQuickAngle{x.X, x.Y, x.Z, VectorAngle(ax, ay, bx, by)});
  }
  return any;
}

}  // namespace

bool QuickMeasure(const TDrawObjectList* Entities, const TPoint3D& P, TQuickMeasure& R, double Angle, double Range) {
  R = TQuickMeasure{};
  if (Entities == nullptr) return false;
  const TRayFrame f = MakeFrame(P, Angle, Range);
  TPoint3DArray pts;
  for (TDrawObject* e : *Entities) ExamineEntity(R, f, e, pts);
  return Finish(R, f);
}

namespace velmo {

bool QuickMeasureInDrawing(TCADCanvas* Canvas, const TPoint3D& P, TQuickMeasure& R, double Angle, double Range) {
  if (Canvas == nullptr) {
    R = TQuickMeasure{};
    return false;
  }
  if (!(Range > 0.0)) return QuickMeasure(&Canvas->Objects(), P, R, Angle, Range);
  R = TQuickMeasure{};
  const TRayFrame f = MakeFrame(P, Angle, Range);
  // Only what meets one of the four ray segments can be hit within the
  // range. An entity met by two rays is examined twice; its second pass
  // offers only distances already held, which the first-stays rule drops.
  TDrawObjectList candidates(false);
  TPoint3DArray pts;
  for (int k = 0; k < 4; ++k) {
    const double a = Angle + k * std::numbers::pi / 2.0;
    const double ex = P.X + Range * std::cos(a), ey = P.Y + Range * std::sin(a);
    const TBoundingBox box{std::min(P.X, ex), std::min(P.Y, ey), -1e300, std::max(P.X, ex), std::max(P.Y, ey), 1e300};
    Canvas->ObjectsInRect(box, &candidates);
    for (TDrawObject* e : candidates) ExamineEntity(R, f, e, pts);
  }
  return Finish(R, f);
}

}  // namespace velmo
