#include "canvas/ObjectSnap.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "canvas/SnapGeometry.h"
#include "entities/CAD3DFace.h"
#include "entities/CAD3DPolyline.h"
#include "entities/CADArc.h"
#include "entities/CADCircle.h"
#include "entities/CADEllipse.h"
#include "entities/CADLine.h"
#include "entities/CADPoint.h"
#include "entities/CADPolyline.h"
#include "entities/CADRectangle.h"
#include "entities/CADSolid.h"
#include "entities/CADSpline.h"
#include "entities/CADXLine.h"
#include "entities/Layer.h"

namespace {

constexpr double kHalfPi = std::numbers::pi / 2.0;

double Dist2DSq(const TPoint3D& A, const TPoint3D& B) {
  return (A.X - B.X) * (A.X - B.X) + (A.Y - B.Y) * (A.Y - B.Y);
}

bool IsCircleOrArc(const TDrawObject* E) {
  return dynamic_cast<const TCADCircle*>(E) != nullptr || dynamic_cast<const TCADArc*>(E) != nullptr;
}

// A polyline whose segments are snapped one by one (straight or bulged).
TCADPolyline* SegmentPolyline(TDrawObject* E) {
  auto* pl = dynamic_cast<TCADPolyline*>(E);
  return pl != nullptr && !pl->SplineFlag ? pl : nullptr;
}

// A construction line's unit direction in plan and its base point; false
// for one without a direction in plan.
bool XLineFrame(const TCADXLine& X, TPoint3D& Base, double& UX, double& UY) {
  if (X.PointCount() < 2) return false;
  Base = X.GetBasePoint();
  const double dx = X.GetDirectionX(), dy = X.GetDirectionY();
  const double len = std::hypot(dx, dy);
  if (len < 1e-12) return false;
  UX = dx / len;
  UY = dy / len;
  return true;
}

// The stretch of a construction line (or ray) within Reach of P's
// projection on it: the part of an infinite curve that can hold a snap near
// P. False when the ray does not reach there.
bool XLineNear(const TCADXLine& X, const TPoint3D& P, double Reach, TPoint3D& A, TPoint3D& B) {
  TPoint3D b;
  double ux = 0.0, uy = 0.0;
  if (!XLineFrame(X, b, ux, uy)) return false;
  const double t = (P.X - b.X) * ux + (P.Y - b.Y) * uy;
  double t0 = t - Reach;
  const double t1 = t + Reach;
  if (X.IsRay) t0 = std::max(t0, 0.0);
  if (!(t1 > t0)) return false;
  A = TPoint3D{b.X + t0 * ux, b.Y + t0 * uy, b.Z};
  B = TPoint3D{b.X + t1 * ux, b.Y + t1 * uy, b.Z};
  return true;
}

// The plan distance from P to a construction line, or to a ray.
double DistanceToXLine(const TCADXLine& X, const TPoint3D& P) {
  TPoint3D b;
  double ux = 0.0, uy = 0.0;
  if (!XLineFrame(X, b, ux, uy)) return std::hypot(P.X - b.X, P.Y - b.Y);
  const double t = (P.X - b.X) * ux + (P.Y - b.Y) * uy;
  if (X.IsRay && t < 0.0) return std::hypot(P.X - b.X, P.Y - b.Y);
  return std::fabs((P.X - b.X) * uy - (P.Y - b.Y) * ux);
}

// The vertices of an entity in the order its outline runs, for the ends and
// midpoints of the generic rows: a quadrilateral solid runs its corners 1,
// 2, 4, 3 (its diagonal is no edge); every other kind its vertices.
TPoint3DArray OutlineVertices(TDrawObject* E) {
  if (auto* solid = dynamic_cast<TCADSolid*>(E); solid != nullptr && solid->IsQuad())
    return TPoint3DArray{E->GetPoint(0), E->GetPoint(1), E->GetPoint(3), E->GetPoint(2)};
  return E->Points;
}

// A straight piece of an entity's outline.
struct TSeg {
  TPoint3D A, B;
};

bool PickVisitorCollect(void* Ctx, const TPoint3D& A, const TPoint3D& B) {
  static_cast<std::vector<TSeg>*>(Ctx)->push_back(TSeg{A, B});
  return false;
}

// The running best of one pass: the result is kept across passes, the best
// distance is reset at the start of each.
class TSnapJudge {
 public:
  TSnapJudge(const TPoint& Cursor, const TViewportParams& View, double ApertureWorld, double ApertureSq)
      : FCursor(Cursor), FView(View), FApertureSq(ApertureSq) {
    FPixelsPerUnit = ApertureWorld <= 1e-300 ? 1.0 : std::sqrt(ApertureSq) / ApertureWorld;
  }
  TOsnapResult Result;
  void NewPass() { FBest = 1e300; }
  bool Found() const { return Result.Found; }

  void ConsiderByPixels(TOsnapType Kind, const TPoint3D& P) {
    const TPoint s = WorldToScreen(P, FView);
    const double dx = static_cast<double>(static_cast<std::int64_t>(s.X) - FCursor.X);
    const double dy = static_cast<double>(static_cast<std::int64_t>(s.Y) - FCursor.Y);
    Accept(Kind, P, s, dx * dx + dy * dy);
  }
  void ConsiderByDistance(TOsnapType Kind, const TPoint3D& P, double Distance) {
    const double d = Distance * FPixelsPerUnit;
    Accept(Kind, P, WorldToScreen(P, FView), d * d);
  }

 private:
  void Accept(TOsnapType Kind, const TPoint3D& P, const TPoint& S, double D2) {
    if (D2 > FApertureSq || !(D2 < FBest)) return;
    FBest = D2;
    Result.Kind = Kind;
    Result.Point = P;
    Result.ScreenPoint = S;
    Result.Found = true;
  }
  TPoint FCursor;
  const TViewportParams& FView;
  double FApertureSq;
  double FPixelsPerUnit = 1.0;
  double FBest = 1e300;
};

struct TSearch {
  const TViewportParams& View;
  TPoint3D Cursor;
  TOsnapTypes Types;
  double ApertureWorld;
  TDrawObject* Exclude;
  int ExcludeVertex;
  TDrawObject* Drawing;
  bool IncludeDrawing;
  bool HasBase;
  TPoint3D Base;
  TSnapJudge& Judge;

  bool VertexExcluded(const TDrawObject* E, int I) const { return E == Exclude && I == ExcludeVertex; }
  // Perpendicular and tangent candidates are judged by pixels when nearest
  // snapping is on too: the snap point itself must then be under the cursor.
  void PerpOrTan(TOsnapType Kind, const TPoint3D& P, double Distance) {
    if (Types.Contains(ostNearest))
      Judge.ConsiderByPixels(Kind, P);
    else
      Judge.ConsiderByDistance(Kind, P, Distance);
  }
  void Tessellate(TDrawObject* E, TPoint3DArray& Pts) const {
    E->GetViewTessellation(Pts, View, 0.5);
    // A closed 3-D polyline's tessellation leaves its closing segment out.
    if (auto* p3 = dynamic_cast<TCAD3DPolyline*>(E);
        p3 != nullptr && p3->Closed && !p3->SplineFlag && p3->PointCount() > 2 && !Pts.empty())
      Pts.push_back(Pts.front());
  }
  // The straight pieces an entity is snapped by where it has no exact
  // geometry: a construction line's stretch near the cursor; the segments of
  // a kind that picks by its own segments (a polyface mesh's visible edges)
  // within 1.5 apertures of the cursor; every other kind's tessellation,
  // only the segments near the cursor when NearOnly.
  void Segments(TDrawObject* E, bool NearOnly, std::vector<TSeg>& Out) const {
    Out.clear();
    const double reach = 1.5 * ApertureWorld;
    if (auto* xl = dynamic_cast<TCADXLine*>(E)) {
      TSeg seg;
      if (XLineNear(*xl, Cursor, 2.0 * reach, seg.A, seg.B)) Out.push_back(seg);
      return;
    }
    const TBoundingBox box{Cursor.X - reach, Cursor.Y - reach, -1e300, Cursor.X + reach, Cursor.Y + reach, 1e300};
    if (E->CustomPick(box, &PickVisitorCollect, &Out)) return;
    Out.clear();
    TPoint3DArray pts;
    Tessellate(E, pts);
    if (pts.size() < 2) return;
    if (NearOnly) {
      for (int i : NearCursorSegments(pts))
        Out.push_back(TSeg{pts[static_cast<std::size_t>(i)], pts[static_cast<std::size_t>(i) + 1]});
    } else {
      for (std::size_t i = 0; i + 1 < pts.size(); ++i) Out.push_back(TSeg{pts[i], pts[i + 1]});
    }
  }
  // The segments of a tessellation whose boxes, widened by 1.5 apertures,
  // hold the cursor in X and Y.
  std::vector<int> NearCursorSegments(const TPoint3DArray& Pts) const {
    std::vector<int> out;
    const double w = 1.5 * ApertureWorld;
    for (std::size_t i = 0; i + 1 < Pts.size(); ++i) {
      const TPoint3D& a = Pts[i];
      const TPoint3D& b = Pts[i + 1];
      if (Cursor.X >= std::min(a.X, b.X) - w && Cursor.X <= std::max(a.X, b.X) + w &&
          Cursor.Y >= std::min(a.Y, b.Y) - w && Cursor.Y <= std::max(a.Y, b.Y) + w)
        out.push_back(static_cast<int>(i));
    }
    return out;
  }
};

// --- Pass 1: ends, centres, nodes, insertion points, geometric centres ------------------

// The ends a kind offers in pass 1 (the generic row: its first and last
// vertex).
void Ends(TSearch& S, TDrawObject* E) {
  const int n = E->PointCount();
  auto vertex = [&](int I, const TPoint3D& P) {
    if (!S.VertexExcluded(E, I)) S.Judge.ConsiderByPixels(ostEndpoint, P);
  };
  if (dynamic_cast<TCADPolyline*>(E) != nullptr) {
    for (int i = 0; i < n; ++i) vertex(i, E->GetPoint(i));
    return;
  }
  if (auto* xl = dynamic_cast<TCADXLine*>(E)) {
    // A ray ends at its base point; an infinite line has no ends.
    if (xl->IsRay && n > 0) vertex(0, E->GetPoint(0));
    return;
  }
  if (auto* rect = dynamic_cast<TCADRectangle*>(E)) {
    TPoint3DArray pts;
    rect->GetTessellation(pts);
    for (std::size_t i = 0; i < pts.size() && i < 4; ++i) S.Judge.ConsiderByPixels(ostEndpoint, pts[i]);
    return;
  }
  if (auto* ellipse = dynamic_cast<TCADEllipse*>(E)) {
    // An elliptical arc ends where its tessellation does; a full ellipse
    // has no ends.
    if (ellipse->IsFull()) return;
    TPoint3DArray pts;
    ellipse->GetTessellation(pts);
    if (pts.size() >= 2) {
      S.Judge.ConsiderByPixels(ostEndpoint, pts.front());
      S.Judge.ConsiderByPixels(ostEndpoint, pts.back());
    }
    return;
  }
  if (dynamic_cast<TCADCircle*>(E) != nullptr) return;
  if (auto* spline = dynamic_cast<TCADSpline*>(E); spline != nullptr && spline->Closed) return;
  if (n == 0) return;
  vertex(0, E->GetPoint(0));
  if (n > 1) vertex(n - 1, E->GetPoint(n - 1));
}

void PassEnds(TSearch& S, TDrawObject* E) {
  const bool whole = E != S.Exclude;
  const int n = E->PointCount();
  if (E == S.Drawing && S.IncludeDrawing) {
    if (S.Types.Contains(ostEndpoint))
      for (int i = 0; i < n; ++i) S.Judge.ConsiderByPixels(ostEndpoint, E->GetPoint(i));
    return;
  }
  if (dynamic_cast<TCADPoint*>(E) != nullptr) {
    if (S.Types.Contains(ostNode) && n > 0 && !S.VertexExcluded(E, 0)) S.Judge.ConsiderByPixels(ostNode, E->GetPoint(0));
    return;
  }
  TPoint3D c;
  double r = 0.0, start = 0.0, sweep = 0.0;
  const bool circular = CircleOrArcGeometry(E, c, r, start, sweep);
  if (S.Types.Contains(ostEndpoint)) Ends(S, E);
  if (S.Types.Contains(ostCenter) && whole) {
    if (circular)
      S.Judge.ConsiderByPixels(ostCenter, c);
    else if (auto* ellipse = dynamic_cast<TCADEllipse*>(E); ellipse != nullptr && n > 0)
      S.Judge.ConsiderByPixels(ostCenter, ellipse->GetCenter());
  }
  if (S.Types.Contains(ostGeometricCenter) && whole) {
    auto* pl = dynamic_cast<TCADPolyline*>(E);
    TPoint3D g;
    if (pl != nullptr && pl->IsClosedLoop() && PolygonCentroid(pl->Points, g)) S.Judge.ConsiderByPixels(ostGeometricCenter, g);
  }
}

// --- Pass 2: quadrants and midpoints ------------------------------------------------------

void Quadrants(TSearch& S, const TPoint3D& C, double R, double Start, double Sweep) {
  for (int q = 0; q < 4; ++q) {
    const double a = q * kHalfPi;
    if (AngleWithinSweep(a, Start, Sweep)) S.Judge.ConsiderByPixels(ostQuadrant, CirclePointAtAngle(C, R, a));
  }
}

void Midpoint(TSearch& S, const TPoint3D& A, const TPoint3D& B) {
  S.Judge.ConsiderByPixels(ostMidpoint, TPoint3D{(A.X + B.X) / 2.0, (A.Y + B.Y) / 2.0, 0.0});
}

void PassQuadrantsMidpoints(TSearch& S, TDrawObject* E) {
  const bool whole = E != S.Exclude;
  TPoint3D c;
  double r = 0.0, start = 0.0, sweep = 0.0;
  if (CircleOrArcGeometry(E, c, r, start, sweep)) {
    if (S.Types.Contains(ostQuadrant) && whole) Quadrants(S, c, r, start, sweep);
    if (S.Types.Contains(ostMidpoint) && whole && dynamic_cast<TCADArc*>(E) != nullptr)
      S.Judge.ConsiderByPixels(ostMidpoint, CirclePointAtAngle(c, r, start + sweep / 2.0));
    return;
  }
  if (auto* ellipse = dynamic_cast<TCADEllipse*>(E)) {
    // The ends of both axes of a full ellipse; an elliptical arc offers no
    // quadrants and no ellipse a midpoint.
    if (!S.Types.Contains(ostQuadrant) || !whole || !ellipse->IsFull() || ellipse->PointCount() < 1) return;
    double dx = 0.0, dy = 0.0, ratio = 1.0;
    ellipse->GetAxes(dx, dy, ratio);
    const TPoint3D k = ellipse->GetCenter();
    S.Judge.ConsiderByPixels(ostQuadrant, TPoint3D{k.X + dx, k.Y + dy, k.Z});
    S.Judge.ConsiderByPixels(ostQuadrant, TPoint3D{k.X - dx, k.Y - dy, k.Z});
    S.Judge.ConsiderByPixels(ostQuadrant, TPoint3D{k.X - dy * ratio, k.Y + dx * ratio, k.Z});
    S.Judge.ConsiderByPixels(ostQuadrant, TPoint3D{k.X + dy * ratio, k.Y - dx * ratio, k.Z});
    return;
  }
  if (dynamic_cast<TCADCircle*>(E) != nullptr || dynamic_cast<TCADArc*>(E) != nullptr ||
      dynamic_cast<TCADPoint*>(E) != nullptr || dynamic_cast<TCADSpline*>(E) != nullptr ||
      dynamic_cast<TCADXLine*>(E) != nullptr)
    return;
  if (TCADPolyline* pl = SegmentPolyline(E)) {
    const int n = pl->PointCount();
    const int segments = PolylineSegmentCount(pl);
    for (int s = 0; s < segments; ++s) {
      const bool bulged = ObjectSegmentGeometry(pl, s, c, r, start, sweep);
      if (bulged && S.Types.Contains(ostQuadrant) && whole) Quadrants(S, c, r, start, sweep);
      if (!S.Types.Contains(ostMidpoint)) continue;
      const int j = (s + 1) % n;
      if (S.VertexExcluded(pl, s) || S.VertexExcluded(pl, j)) continue;
      if (bulged)
        S.Judge.ConsiderByPixels(ostMidpoint, CirclePointAtAngle(c, r, start + sweep / 2.0));
      else
        Midpoint(S, pl->GetPoint(s), pl->GetPoint(j));
    }
    return;
  }
  if (!S.Types.Contains(ostMidpoint)) return;
  if (auto* rect = dynamic_cast<TCADRectangle*>(E)) {
    // The four sides, from the closed tessellation.
    TPoint3DArray pts;
    rect->GetTessellation(pts);
    for (std::size_t i = 0; i + 1 < pts.size(); ++i) Midpoint(S, pts[i], pts[i + 1]);
    return;
  }
  const TPoint3DArray pts = OutlineVertices(E);
  const bool solidQuad = pts.size() == 4 && dynamic_cast<TCADSolid*>(E) != nullptr;
  auto index = [&](int I) { return solidQuad && (I == 2 || I == 3) ? 5 - I : I; };
  for (int i = 0; i + 1 < static_cast<int>(pts.size()); ++i) {
    if (S.VertexExcluded(E, index(i)) || S.VertexExcluded(E, index(i + 1))) continue;
    Midpoint(S, pts[static_cast<std::size_t>(i)], pts[static_cast<std::size_t>(i) + 1]);
  }
}

// --- Pass 3: intersections -------------------------------------------------------------------

// A piece of an entity in the intersection pass: a straight segment or an
// arc (a circle, an arc, a bulged polyline segment).
struct TPiece {
  bool Arc = false;
  bool Chord = false;  // a chord of an ellipse or spline (cut exactly with straight pieces)
  TPoint3D A, B;  // the segment
  TPoint3D Center;
  double Radius = 0.0, Start = 0.0, Sweep = 0.0;
};

// One entity of the intersection pass, worked out once however many pairs
// it is in: its pieces within 1.5 apertures of the cursor (no crossing on a
// piece further away can be accepted). Circles, arcs and the segments of
// polylines that are not curve-fitted are cut exactly; every other entity
// through its tessellation. An ellipse or a spline is cut exactly with the
// straight pieces of the other entity (the curve solver on its sampler),
// and through its chords with arcs and other curves.
struct TIntersectionEntity {
  bool Circular = false;  // a circle or arc, usable or not
  bool Curved = false;    // Sampler holds the ellipse or spline
  TCurveSampler Sampler;
  std::vector<TPiece> Pieces;
  // The box the pair test uses: the entity's bounds, or for a construction
  // line (whose bounds hold only its two defining points) the box of its
  // stretch near the cursor.
  TBoundingBox Box;
};

void CollectPieces(const TSearch& S, TDrawObject* E, TIntersectionEntity& T) {
  const double reach = 1.5 * S.ApertureWorld;
  T.Box = E->Bounds;
  TPiece piece;
  T.Circular = IsCircleOrArc(E);
  if (CircleOrArcGeometry(E, piece.Center, piece.Radius, piece.Start, piece.Sweep)) {
    piece.Arc = true;
    if (DistanceToArc(S.Cursor, piece.Center, piece.Radius, piece.Start, piece.Sweep) <= reach)
      T.Pieces.push_back(piece);
    return;
  }
  if (T.Circular) return;
  if (TCADPolyline* pl = SegmentPolyline(E)) {
    const int n = pl->PointCount();
    const int segments = PolylineSegmentCount(pl);
    double t = 0.0;
    for (int s = 0; s < segments; ++s) {
      TPiece p;
      p.Arc = ObjectSegmentGeometry(pl, s, p.Center, p.Radius, p.Start, p.Sweep);
      p.A = pl->GetPoint(s);
      p.B = pl->GetPoint((s + 1) % n);
      const double d = p.Arc ? DistanceToArc(S.Cursor, p.Center, p.Radius, p.Start, p.Sweep)
                             : DistanceToSegment(S.Cursor, p.A, p.B, t);
      if (d <= reach) T.Pieces.push_back(p);
    }
    return;
  }
  std::vector<TSeg> segments;
  S.Segments(E, true, segments);
  if (segments.empty()) return;
  if (dynamic_cast<TCADXLine*>(E) != nullptr) {
    const TSeg& seg = segments.front();
    T.Box = TBoundingBox{std::min(seg.A.X, seg.B.X), std::min(seg.A.Y, seg.B.Y), std::min(seg.A.Z, seg.B.Z),
                         std::max(seg.A.X, seg.B.X), std::max(seg.A.Y, seg.B.Y), std::max(seg.A.Z, seg.B.Z)};
  }
  T.Curved = InitCurveSampler(E, T.Sampler);
  for (const TSeg& seg : segments) {
    TPiece p;
    p.Chord = T.Curved;
    p.A = seg.A;
    p.B = seg.B;
    T.Pieces.push_back(p);
  }
}

bool OnPieceArc(const TPiece& P, const TPoint3D& X) {
  return AngleWithinSweep(std::atan2(X.Y - P.Center.Y, X.X - P.Center.X), P.Start, P.Sweep);
}

void CutPieces(TSearch& S, TOsnapType Kind, const TPiece& P, const TPiece& Q) {
  std::array<TPoint3D, 2> hits{};
  int count = 0;
  if (P.Arc && Q.Arc) {
    IntersectCircles2D(P.Center, Q.Center, hits, count, P.Radius, Q.Radius);
    for (int k = 0; k < count; ++k)
      if (OnPieceArc(P, hits[static_cast<std::size_t>(k)]) && OnPieceArc(Q, hits[static_cast<std::size_t>(k)]))
        S.Judge.ConsiderByPixels(Kind, hits[static_cast<std::size_t>(k)]);
  } else if (P.Arc || Q.Arc) {
    const TPiece& arc = P.Arc ? P : Q;
    const TPiece& line = P.Arc ? Q : P;
    IntersectSegmentCircle2D(line.A, line.B, arc.Center, hits, count, arc.Radius);
    for (int k = 0; k < count; ++k)
      if (OnPieceArc(arc, hits[static_cast<std::size_t>(k)])) S.Judge.ConsiderByPixels(Kind, hits[static_cast<std::size_t>(k)]);
  } else {
    TPoint3D x;
    if (IntersectSegments2D(P.A, P.B, Q.A, Q.B, x)) S.Judge.ConsiderByPixels(Kind, x);
  }
}

bool Straight(const TPiece& P) { return !P.Arc && !P.Chord; }

// The crossings of a curve with the straight piece Q (within it).
void CutCurveWithSegment(TSearch& S, TOsnapType Kind, const TCurveSampler& Curve, const TPiece& Q) {
  TPoint3DArray hits;
  int count = 0;
  IntersectLineWithSampler(Curve, Q.A, Q.B, hits, count);
  const double dx = Q.B.X - Q.A.X, dy = Q.B.Y - Q.A.Y;
  const double len2 = dx * dx + dy * dy;
  if (len2 < 1e-24) return;
  for (const TPoint3D& x : hits) {
    // A spline is crossed with the infinite line: keep what lies on Q.
    const double t = ((x.X - Q.A.X) * dx + (x.Y - Q.A.Y) * dy) / len2;
    if (t >= -1e-9 && t <= 1.0 + 1e-9) S.Judge.ConsiderByPixels(Kind, x);
  }
}

void CutEntities(TSearch& S, TOsnapType Kind, const TIntersectionEntity& X, const TIntersectionEntity& Y) {
  for (const TPiece& p : X.Pieces)
    for (const TPiece& q : Y.Pieces) {
      // A chord against a straight piece: the exact crossing below instead.
      if ((p.Chord && Straight(q)) || (q.Chord && Straight(p))) continue;
      CutPieces(S, Kind, p, q);
    }
  if (X.Curved)
    for (const TPiece& q : Y.Pieces)
      if (Straight(q)) CutCurveWithSegment(S, Kind, X.Sampler, q);
  if (Y.Curved)
    for (const TPiece& p : X.Pieces)
      if (Straight(p)) CutCurveWithSegment(S, Kind, Y.Sampler, p);
}

void PassIntersections(TSearch& S, const TDrawObjectList& List) {
  const TOsnapType kind = S.Types.Contains(ostIntersection) ? ostIntersection : ostApparentInt;
  const bool apparent = S.Types.Contains(ostApparentInt);
  const int n = List.Count();
  // The entities with pieces near the cursor, in list order: only their
  // pairs can give an accepted crossing.
  std::vector<TIntersectionEntity> info(static_cast<std::size_t>(n));
  std::vector<int> near;
  for (int i = 0; i < n; ++i) {
    if (List.Get(i) == S.Exclude) continue;
    CollectPieces(S, List.Get(i), info[static_cast<std::size_t>(i)]);
    if (!info[static_cast<std::size_t>(i)].Pieces.empty()) near.push_back(i);
  }
  // The pairs whose boxes meet, found by a sweep over the boxes' X ranges,
  // then cut in list order (the first of equally near crossings wins).
  auto overlap = [&](std::size_t X, std::size_t Y) {
    const TBoundingBox& a = info[static_cast<std::size_t>(near[X])].Box;
    const TBoundingBox& b = info[static_cast<std::size_t>(near[Y])].Box;
    return apparent ? BoxesIntersect2D(a, b) : BoxesIntersect(a, b);
  };
  std::vector<std::size_t> byX(near.size());
  for (std::size_t i = 0; i < near.size(); ++i) byX[i] = i;
  std::sort(byX.begin(), byX.end(), [&](std::size_t A, std::size_t B) {
    return info[static_cast<std::size_t>(near[A])].Box.MinX < info[static_cast<std::size_t>(near[B])].Box.MinX;
  });
  std::vector<std::pair<std::size_t, std::size_t>> pairs;
  for (std::size_t i = 0; i < byX.size(); ++i) {
    const double maxX = info[static_cast<std::size_t>(near[byX[i]])].Box.MaxX;
    for (std::size_t j = i + 1; j < byX.size() && info[static_cast<std::size_t>(near[byX[j]])].Box.MinX <= maxX; ++j)
      if (overlap(byX[i], byX[j])) pairs.emplace_back(std::min(byX[i], byX[j]), std::max(byX[i], byX[j]));
  }
  std::sort(pairs.begin(), pairs.end());
  for (const auto& [x, y] : pairs)
    CutEntities(S, kind, info[static_cast<std::size_t>(near[x])], info[static_cast<std::size_t>(near[y])]);
  if (S.IncludeDrawing && S.Drawing != nullptr) {
    TPoint3DArray pts;
    S.Tessellate(S.Drawing, pts);
    const std::vector<int> near = S.NearCursorSegments(pts);
    TPoint3D p;
    for (std::size_t x = 0; x < near.size(); ++x)
      for (std::size_t y = x + 1; y < near.size(); ++y) {
        const int i = near[x], j = near[y];
        if (std::abs(i - j) < 2) continue;
        if (IntersectSegments2D(pts[static_cast<std::size_t>(i)], pts[static_cast<std::size_t>(i) + 1],
                                pts[static_cast<std::size_t>(j)], pts[static_cast<std::size_t>(j) + 1], p))
          S.Judge.ConsiderByPixels(kind, p);
      }
  }
}

// --- Pass 4: perpendicular ------------------------------------------------------------------

// The foot of the perpendicular from Base on the infinite line AB, in 3-D
// with the unclamped parameter.
TPoint3D UnclampedFoot(const TPoint3D& Base, const TPoint3D& A, const TPoint3D& B) {
  double t = 0.0;
  DistanceToSegment(Base, A, B, t);
  return TPoint3D{A.X + t * (B.X - A.X), A.Y + t * (B.Y - A.Y), A.Z + t * (B.Z - A.Z)};
}

void PerpOnArc(TSearch& S, const TPoint3D& C, double R, double Start, double Sweep) {
  const double dx = S.Base.X - C.X, dy = S.Base.Y - C.Y;
  const double len = std::hypot(dx, dy);
  if (len < 1e-12) return;
  const double dist = DistanceToArc(S.Cursor, C, R, Start, Sweep);
  const double a = std::atan2(dy, dx);
  const TPoint3D towards = CirclePointAtAngle(C, R, a), away = CirclePointAtAngle(C, R, a + std::numbers::pi);
  const bool onT = AngleWithinSweep(a, Start, Sweep), onA = AngleWithinSweep(a + std::numbers::pi, Start, Sweep);
  if (onT && onA)
    S.PerpOrTan(ostPerpendicular, Dist2DSq(away, S.Cursor) < Dist2DSq(towards, S.Cursor) ? away : towards, dist);
  else if (onT)
    S.PerpOrTan(ostPerpendicular, towards, dist);
  else if (onA)
    S.PerpOrTan(ostPerpendicular, away, dist);
}

void PassPerpendicular(TSearch& S, TDrawObject* E) {
  if (E == S.Exclude) return;
  TPoint3D c;
  double r = 0.0, start = 0.0, sweep = 0.0;
  if (auto* line = dynamic_cast<TCADLine*>(E)) {
    if (line->PointCount() != 2) return;
    double t = 0.0;
    const TPoint3D a = line->GetPoint(0), b = line->GetPoint(1);
    const double dist = DistanceToSegment(S.Cursor, a, b, t);
    S.PerpOrTan(ostPerpendicular, UnclampedFoot(S.Base, a, b), dist);
    return;
  }
  if (auto* xl = dynamic_cast<TCADXLine*>(E)) {
    // As a line, on the whole infinite line.
    TPoint3D b;
    double ux = 0.0, uy = 0.0;
    if (!XLineFrame(*xl, b, ux, uy)) return;
    // A ray has no foot behind its base point.
    if (xl->IsRay && (S.Base.X - b.X) * ux + (S.Base.Y - b.Y) * uy < 0.0) return;
    S.PerpOrTan(ostPerpendicular, UnclampedFoot(S.Base, b, TPoint3D{b.X + ux, b.Y + uy, b.Z}),
                DistanceToXLine(*xl, S.Cursor));
    return;
  }
  if (CircleOrArcGeometry(E, c, r, start, sweep)) {
    PerpOnArc(S, c, r, start, sweep);
    return;
  }
  if (IsCircleOrArc(E)) return;
  if (TCADPolyline* pl = SegmentPolyline(E)) {
    const int n = pl->PointCount();
    const int segments = PolylineSegmentCount(pl);
    for (int s = 0; s < segments; ++s) {
      if (ObjectSegmentGeometry(pl, s, c, r, start, sweep)) {
        if (DistanceToArc(S.Cursor, c, r, start, sweep) > S.ApertureWorld) continue;
        PerpOnArc(S, c, r, start, sweep);
      } else {
        double t = 0.0;
        const TPoint3D a = pl->GetPoint(s), b = pl->GetPoint((s + 1) % n);
        const double dist = DistanceToSegment(S.Cursor, a, b, t);
        if (dist > S.ApertureWorld) continue;
        S.PerpOrTan(ostPerpendicular, UnclampedFoot(S.Base, a, b), dist);
      }
    }
    return;
  }
  std::vector<TSeg> segments;
  S.Segments(E, false, segments);
  if (segments.empty()) return;
  double dist = 1e300, t = 0.0;
  for (const TSeg& seg : segments) dist = std::min(dist, DistanceToSegment(S.Cursor, seg.A, seg.B, t));
  if (dist > S.ApertureWorld) return;
  TPoint3D p;
  TCurveSampler sampler;
  if (InitCurveSampler(E, sampler)) {
    if (PerpTangentOnSampler(sampler, S.Base, S.Cursor, false, p)) S.PerpOrTan(ostPerpendicular, p, dist);
    return;
  }
  double best = 1e300;
  bool found = false;
  for (const TSeg& seg : segments) {
    DistanceToSegment(S.Base, seg.A, seg.B, t);
    if (t < 0.0 || t > 1.0) continue;
    const TPoint3D foot{seg.A.X + t * (seg.B.X - seg.A.X), seg.A.Y + t * (seg.B.Y - seg.A.Y),
                        seg.A.Z + t * (seg.B.Z - seg.A.Z)};
    const double d = Dist2DSq(foot, S.Cursor);
    if (d < best) {
      best = d;
      p = foot;
      found = true;
    }
  }
  if (found) S.PerpOrTan(ostPerpendicular, p, dist);
}

// --- Pass 5: tangent -------------------------------------------------------------------------

void TanOnArc(TSearch& S, const TPoint3D& C, double R, double Start, double Sweep) {
  const double dist = DistanceToArc(S.Cursor, C, R, Start, Sweep);
  if (dist > S.ApertureWorld) return;
  std::array<TPoint3D, 2> pts{};
  int count = 0;
  TangentPoints2D(S.Base, C, pts, count, R);
  bool found = false;
  TPoint3D best;
  for (int k = 0; k < count; ++k) {
    TPoint3D p = pts[static_cast<std::size_t>(k)];
    p.Z = C.Z;
    if (!AngleWithinSweep(std::atan2(p.Y - C.Y, p.X - C.X), Start, Sweep)) continue;
    if (!found || Dist2DSq(p, S.Cursor) < Dist2DSq(best, S.Cursor)) best = p;
    found = true;
  }
  if (found) S.PerpOrTan(ostTangent, best, dist);
}

void PassTangent(TSearch& S, TDrawObject* E) {
  if (E == S.Exclude) return;
  TPoint3D c;
  double r = 0.0, start = 0.0, sweep = 0.0;
  if (CircleOrArcGeometry(E, c, r, start, sweep)) {
    TanOnArc(S, c, r, start, sweep);
    return;
  }
  if (TCADPolyline* pl = SegmentPolyline(E)) {
    const int segments = PolylineSegmentCount(pl);
    for (int s = 0; s < segments; ++s)
      if (ObjectSegmentGeometry(pl, s, c, r, start, sweep)) TanOnArc(S, c, r, start, sweep);
    return;
  }
  TCurveSampler sampler;
  if (!InitCurveSampler(E, sampler)) return;
  std::vector<TSeg> segments;
  S.Segments(E, false, segments);
  double dist = 1e300, t = 0.0;
  for (const TSeg& seg : segments) dist = std::min(dist, DistanceToSegment(S.Cursor, seg.A, seg.B, t));
  if (dist > S.ApertureWorld) return;
  TPoint3D p;
  if (PerpTangentOnSampler(sampler, S.Base, S.Cursor, true, p)) S.PerpOrTan(ostTangent, p, dist);
}

// --- Pass 6: nearest; pass 7: centres by nearness -----------------------------------------

void PassNearest(TSearch& S, TDrawObject* E) {
  if (E == S.Exclude) return;
  TPoint3D c;
  double r = 0.0, start = 0.0, sweep = 0.0;
  if (CircleOrArcGeometry(E, c, r, start, sweep)) {
    if (std::hypot(S.Cursor.X - c.X, S.Cursor.Y - c.Y) < 1e-12) return;
    const double a = std::atan2(S.Cursor.Y - c.Y, S.Cursor.X - c.X);
    if (AngleWithinSweep(a, start, sweep)) {
      S.Judge.ConsiderByPixels(ostNearest, CirclePointAtAngle(c, r, a));
    } else {
      const TPoint3D p0 = CirclePointAtAngle(c, r, start), p1 = CirclePointAtAngle(c, r, start + sweep);
      S.Judge.ConsiderByPixels(ostNearest, Dist2DSq(p1, S.Cursor) < Dist2DSq(p0, S.Cursor) ? p1 : p0);
    }
    return;
  }
  if (IsCircleOrArc(E)) return;
  if (TCADPolyline* pl = SegmentPolyline(E)) {
    // Segment by segment, arcs exactly; a segment further than the aperture
    // from the cursor offers nothing that could be accepted.
    const int n = pl->PointCount();
    const int segments = PolylineSegmentCount(pl);
    double t = 0.0;
    for (int s = 0; s < segments; ++s) {
      if (ObjectSegmentGeometry(pl, s, c, r, start, sweep)) {
        if (DistanceToArc(S.Cursor, c, r, start, sweep) > 1.5 * S.ApertureWorld) continue;
        const double a = std::atan2(S.Cursor.Y - c.Y, S.Cursor.X - c.X);
        TPoint3D q;
        if (AngleWithinSweep(a, start, sweep)) {
          q = CirclePointAtAngle(c, r, a);
        } else {
          const TPoint3D p0 = CirclePointAtAngle(c, r, start), p1 = CirclePointAtAngle(c, r, start + sweep);
          q = Dist2DSq(p1, S.Cursor) < Dist2DSq(p0, S.Cursor) ? p1 : p0;
        }
        q.Z = 0.0;
        S.Judge.ConsiderByPixels(ostNearest, q);
      } else {
        const TPoint3D a = pl->GetPoint(s), b = pl->GetPoint((s + 1) % n);
        if (DistanceToSegment(S.Cursor, a, b, t) > 1.5 * S.ApertureWorld) continue;
        TPoint3D q;
        NearestPointOnSegment2D(q, S.Cursor, a, b);
        q.Z = 0.0;
        S.Judge.ConsiderByPixels(ostNearest, q);
      }
    }
    return;
  }
  std::vector<TSeg> segments;
  S.Segments(E, false, segments);
  if (segments.empty()) return;
  TPoint3D q;
  TCurveSampler sampler;
  if (InitCurveSampler(E, sampler)) {
    // On the curve itself, not on its chords.
    double dist = 1e300, t = 0.0;
    for (const TSeg& seg : segments) dist = std::min(dist, DistanceToSegment(S.Cursor, seg.A, seg.B, t));
    if (dist > 1.5 * S.ApertureWorld || !NearestOnSampler(sampler, S.Cursor, q)) return;
    q.Z = 0.0;
    S.Judge.ConsiderByPixels(ostNearest, q);
    return;
  }
  for (const TSeg& seg : segments) {
    NearestPointOnSegment2D(q, S.Cursor, seg.A, seg.B);
    q.Z = 0.0;
    S.Judge.ConsiderByPixels(ostNearest, q);
  }
}

void PassCentresByNearness(TSearch& S, TDrawObject* E) {
  if (E == S.Exclude) return;
  TPoint3D c;
  double r = 0.0, start = 0.0, sweep = 0.0;
  if (CircleOrArcGeometry(E, c, r, start, sweep)) {
    S.Judge.ConsiderByDistance(ostCenter, c, DistanceToArc(S.Cursor, c, r, start, sweep));
    return;
  }
  if (TCADPolyline* pl = SegmentPolyline(E)) {
    const int segments = PolylineSegmentCount(pl);
    for (int s = 0; s < segments; ++s)
      if (ObjectSegmentGeometry(pl, s, c, r, start, sweep))
        S.Judge.ConsiderByDistance(ostCenter, c, DistanceToArc(S.Cursor, c, r, start, sweep));
  }
}

}  // namespace

// ===========================================================================
// Public routines
// ===========================================================================

bool PolygonCentroid(const TPoint3DArray& Vertices, TPoint3D& Centroid) {
  const std::size_t n = Vertices.size();
  if (n < 3) return false;
  double a2 = 0.0, cx = 0.0, cy = 0.0;
  for (std::size_t i = 0; i < n; ++i) {
    const TPoint3D& p = Vertices[i];
    const TPoint3D& q = Vertices[(i + 1) % n];
    const double cross = p.X * q.Y - q.X * p.Y;
    a2 += cross;
    cx += (p.X + q.X) * cross;
    cy += (p.Y + q.Y) * cross;
  }
  if (std::fabs(a2) < 1e-12) return false;
  Centroid = TPoint3D{cx / (3.0 * a2), cy / (3.0 * a2), Vertices[0].Z};
  return true;
}

int PolylineSegmentCount(TDrawObject* Polyline) {
  auto* pl = dynamic_cast<TCADPolyline*>(Polyline);
  if (pl == nullptr) return 0;
  const int n = pl->PointCount();
  return std::max(0, pl->IsClosedLoop() ? n : n - 1);
}

TOsnapResult FindObjectSnap(const TPoint& CursorScreen, const TViewportParams& View, const TPoint3D& CursorWorld,
                            TOsnapTypes Types, TDrawObjectList* Candidates, double ApertureWorld, double ApertureSq,
                            TDrawObject* ExcludeObject, int ExcludeVertex, TDrawObject* Drawing, bool IncludeDrawing,
                            bool HasBasePoint, const TPoint3D& BasePoint) {
  if (Candidates == nullptr || (Candidates->Empty() && !IncludeDrawing)) return TOsnapResultClear;
  for (int i = Candidates->Count() - 1; i >= 0; --i) {
    const TDrawObject* e = Candidates->Get(i);
    const TBoundingBox& b = e->Bounds;
    const bool layerHidden = e->Layer != nullptr && !e->Layer->IsVisible();
    // A construction line's box holds only its two defining points; the
    // line itself runs on without end.
    const auto* xl = dynamic_cast<const TCADXLine*>(e);
    const bool missed =
        xl != nullptr ? DistanceToXLine(*xl, CursorWorld) > 1.5 * ApertureWorld
                      : !(b.MinX - ApertureWorld <= CursorWorld.X && CursorWorld.X <= b.MaxX + ApertureWorld &&
                          b.MinY - ApertureWorld <= CursorWorld.Y && CursorWorld.Y <= b.MaxY + ApertureWorld);
    if (layerHidden || e->Hidden || missed) Candidates->Delete(i);
  }
  if (IncludeDrawing && Drawing != nullptr && Drawing->PointCount() > 0 && Candidates->IndexOf(Drawing) < 0)
    Candidates->Add(Drawing);

  TSnapJudge judge(CursorScreen, View, ApertureWorld, ApertureSq);
  TSearch s{View,   CursorWorld,    Types,        ApertureWorld, ExcludeObject, ExcludeVertex, Drawing,
            IncludeDrawing, HasBasePoint, BasePoint, judge};
  const TDrawObjectList& list = *Candidates;
  auto each = [&](void (*Pass)(TSearch&, TDrawObject*)) {
    for (TDrawObject* e : list) Pass(s, e);
  };

  judge.NewPass();
  if (Types.Contains(ostEndpoint) || Types.Contains(ostCenter) || Types.Contains(ostNode) ||
      Types.Contains(ostInsertion) || Types.Contains(ostGeometricCenter))
    each(PassEnds);
  if (judge.Found()) return judge.Result;
  judge.NewPass();
  if (Types.Contains(ostQuadrant) || Types.Contains(ostMidpoint)) each(PassQuadrantsMidpoints);
  if (judge.Found()) return judge.Result;
  judge.NewPass();
  if ((Types.Contains(ostIntersection) || Types.Contains(ostApparentInt)) &&
      list.Count() <= MaxIntersectionCandidates)
    PassIntersections(s, list);
  if (judge.Found()) return judge.Result;
  judge.NewPass();
  if (Types.Contains(ostPerpendicular) && HasBasePoint) each(PassPerpendicular);
  if (judge.Found()) return judge.Result;
  judge.NewPass();
  if (Types.Contains(ostTangent) && HasBasePoint) each(PassTangent);
  if (judge.Found()) return judge.Result;
  if (Types.Contains(ostNearest)) {
    judge.NewPass();
    each(PassNearest);
  }
  if (!judge.Found() && Types.Contains(ostCenter)) {
    judge.NewPass();
    each(PassCentresByNearness);
  }
  return judge.Result;
}

TOsnapResult CollectFaceSplineSnapPoints(const TPoint& CursorScreen, const TViewportParams& View, int Mask3D,
                                         TDrawObjectList* Candidates, TDrawObject* ExcludeObject, double ApertureSq) {
  TSnapJudge judge(CursorScreen, View, 1.0, ApertureSq);
  judge.NewPass();
  if (Candidates == nullptr || (Mask3D & (2 | 4 | 8 | 16)) == 0) return judge.Result;
  for (TDrawObject* e : *Candidates) {
    if (e == ExcludeObject) continue;
    if (auto* face = dynamic_cast<TCADFace*>(e)) {
      // Corners, edge midpoints with the closing edge, and the centre.
      const int n = face->PointCount();
      if (n < 3) continue;
      if ((Mask3D & 2) != 0)
        for (int i = 0; i < n; ++i) judge.ConsiderByPixels(ost3DVertex, face->GetPoint(i));
      if ((Mask3D & 4) != 0)
        for (int i = 0; i < n; ++i) {
          const TPoint3D a = face->GetPoint(i), b = face->GetPoint((i + 1) % n);
          judge.ConsiderByPixels(ost3DMidEdge, TPoint3D{(a.X + b.X) / 2.0, (a.Y + b.Y) / 2.0, (a.Z + b.Z) / 2.0});
        }
      if ((Mask3D & 8) != 0) {
        TPoint3D m;
        for (int i = 0; i < n; ++i) m = PointAdd(m, face->GetPoint(i));
        judge.ConsiderByPixels(ost3DFaceCenter, VectorScale(m, 1.0 / n));
      }
    } else if (auto* spline = dynamic_cast<TCADSpline*>(e); spline != nullptr && (Mask3D & 16) != 0) {
      for (int i = 0; i < spline->PointCount(); ++i) judge.ConsiderByPixels(ost3DKnot, spline->GetPoint(i));
    }
  }
  return judge.Result;
}

bool PolarRaySnap(const TPoint3D& Origin, const TPoint3D& Cursor, TDrawObjectList* Candidates,
                  TDrawObject* ExcludeObject, TPoint3D& SnapPoint, double AngleDeg, double Tolerance) {
  SnapPoint = Cursor;
  if (Candidates == nullptr || Tolerance <= 0.0) return false;
  const double a = AngleDeg * std::numbers::pi / 180.0;
  const double ux = std::cos(a), uy = std::sin(a);
  const double t = (Cursor.X - Origin.X) * ux + (Cursor.Y - Origin.Y) * uy;
  if (t + 2.0 * Tolerance <= 0.0) return false;
  const double t0 = std::max(0.0, t - 2.0 * Tolerance), t1 = t + 2.0 * Tolerance;
  const TPoint3D p0{Origin.X + t0 * ux, Origin.Y + t0 * uy, 0.0};
  const TPoint3D p1{Origin.X + t1 * ux, Origin.Y + t1 * uy, 0.0};
  double best = 1e300;
  bool found = false;
  auto consider = [&](const TPoint3D& P) {
    const double s = (P.X - Origin.X) * ux + (P.Y - Origin.Y) * uy;
    if (s < -1e-9 * Tolerance || s > t1 + 1e-9 * Tolerance) return;
    const double d = Dist2DSq(P, Cursor);
    if (d > Tolerance * Tolerance || !(d < best)) return;
    best = d;
    SnapPoint = P;
    found = true;
  };
  std::array<TPoint3D, 2> hits{};
  int count = 0;
  auto cutArc = [&](const TPoint3D& C, double R, double Start, double Sweep) {
    IntersectSegmentCircle2D(p0, p1, C, hits, count, R);
    for (int k = 0; k < count; ++k) {
      const TPoint3D& p = hits[static_cast<std::size_t>(k)];
      if (AngleWithinSweep(std::atan2(p.Y - C.Y, p.X - C.X), Start, Sweep)) consider(p);
    }
  };
  for (TDrawObject* e : *Candidates) {
    if (e == ExcludeObject || e->Hidden || (e->Layer != nullptr && !e->Layer->IsVisible())) continue;
    TPoint3D c;
    double r = 0.0, start = 0.0, sweep = 0.0;
    if (CircleOrArcGeometry(e, c, r, start, sweep)) {
      cutArc(c, r, start, sweep);
      continue;
    }
    if (IsCircleOrArc(e)) continue;
    if (TCADPolyline* pl = SegmentPolyline(e)) {
      const int n = pl->PointCount();
      const int segments = PolylineSegmentCount(pl);
      TPoint3D p;
      for (int s = 0; s < segments; ++s) {
        if (ObjectSegmentGeometry(pl, s, c, r, start, sweep))
          cutArc(c, r, start, sweep);
        else if (IntersectSegments2D(p0, p1, pl->GetPoint(s), pl->GetPoint((s + 1) % n), p))
          consider(p);
      }
      continue;
    }
    TCurveSampler sampler;
    if (InitCurveSampler(e, sampler)) {
      TPoint3DArray pts;
      int n = 0;
      IntersectLineWithSampler(sampler, p0, p1, pts, n);
      for (const TPoint3D& p : pts) consider(p);
      continue;
    }
    TPoint3D p, a, b;
    if (auto* xl = dynamic_cast<TCADXLine*>(e)) {
      // The stretch of the line that the probe can cross.
      if (XLineNear(*xl, Cursor, 4.0 * Tolerance, a, b) && IntersectSegments2D(p0, p1, a, b, p)) consider(p);
      continue;
    }
    std::vector<TSeg> edges;
    const TBoundingBox probe{std::min(p0.X, p1.X), std::min(p0.Y, p1.Y), -1e300,
                             std::max(p0.X, p1.X), std::max(p0.Y, p1.Y), 1e300};
    if (e->CustomPick(probe, &PickVisitorCollect, &edges)) {
      for (const TSeg& seg : edges)
        if (IntersectSegments2D(p0, p1, seg.A, seg.B, p)) consider(p);
      continue;
    }
    TPoint3DArray pts;
    e->GetTessellation(pts);
    if (auto* p3 = dynamic_cast<TCAD3DPolyline*>(e);
        p3 != nullptr && p3->Closed && !p3->SplineFlag && p3->PointCount() > 2 && !pts.empty())
      pts.push_back(pts.front());
    for (std::size_t i = 0; i + 1 < pts.size(); ++i)
      if (IntersectSegments2D(p0, p1, pts[i], pts[i + 1], p)) consider(p);
  }
  return found;
}

TOsnapResult EvaluateObjectSnap(const TPoint& CursorScreen, const TViewportParams& View, const TPoint3D& CursorWorld,
                                TOsnapType Type, const std::vector<TDrawObject*>& Entities, double ApertureWorld,
                                double ApertureSq, TDrawObject* ExcludeObject, int ExcludeVertex,
                                TDrawObject* Drawing, bool IncludeDrawing, bool HasBasePoint,
                                const TPoint3D& BasePoint) {
  TDrawObjectList list{false};
  for (TDrawObject* e : Entities) list.Add(e);
  return FindObjectSnap(CursorScreen, View, CursorWorld, TOsnapTypes{Type}, &list, ApertureWorld, ApertureSq,
                        ExcludeObject, ExcludeVertex, Drawing, IncludeDrawing, HasBasePoint, BasePoint);
}

int SnapTypePriority(TOsnapType Kind) {
  switch (Kind) {
    case ostEndpoint:
    case ostNode:
    case ostInsertion:
    case ostGeometricCenter:
      return 1;
    case ostMidpoint:
    case ostQuadrant:
      return 2;
    case ostIntersection:
    case ostApparentInt:
      return 3;
    case ostPerpendicular:
      return 4;
    case ostTangent:
      return 5;
    case ostNearest:
      return 6;
    case ostCenter:
      return 7;
    default:
      return 8;
  }
}

std::vector<TOsnapResult> CollectSnapCandidates(const TPoint& CursorScreen, const TViewportParams& View,
                                                const TPoint3D& CursorWorld, TOsnapTypes Types,
                                                const TDrawObjectList* Candidates, double ApertureWorld,
                                                double ApertureSq, TDrawObject* ExcludeObject, int ExcludeVertex,
                                                TDrawObject* Drawing, bool IncludeDrawing, bool HasBasePoint,
                                                const TPoint3D& BasePoint) {
  std::vector<TOsnapResult> out;
  if (Candidates == nullptr) return out;
  std::vector<TDrawObject*> all;
  for (TDrawObject* e : *Candidates) all.push_back(e);
  auto add = [&](const TOsnapResult& R) {
    if (!R.Found) return;
    for (const TOsnapResult& x : out)
      if (std::llabs(static_cast<long long>(x.ScreenPoint.X) - R.ScreenPoint.X) <= 1 &&
          std::llabs(static_cast<long long>(x.ScreenPoint.Y) - R.ScreenPoint.Y) <= 1)
        return;
    if (out.size() == out.capacity()) out.reserve(2 * out.size() + 8);
    out.push_back(R);
  };
  auto search = [&](TOsnapType Type, const std::vector<TDrawObject*>& Entities, bool Include) {
    add(EvaluateObjectSnap(CursorScreen, View, CursorWorld, Type, Entities, ApertureWorld, ApertureSq, ExcludeObject,
                           ExcludeVertex, Drawing, Include, HasBasePoint, BasePoint));
  };
  for (int p = 1; p <= 7; ++p)
    for (int t = ostNone; t <= ost3DKnot; ++t) {
      const auto type = static_cast<TOsnapType>(t);
      if (SnapTypePriority(type) != p || !Types.Contains(type)) continue;
      if (type == ostIntersection || type == ostApparentInt) {
        search(type, all, IncludeDrawing);
        continue;
      }
      for (TDrawObject* e : all) search(type, {e}, false);
      if (IncludeDrawing) search(type, {}, true);
    }
  auto sq = [&](const TOsnapResult& R) {
    const double dx = static_cast<double>(R.ScreenPoint.X) - CursorScreen.X;
    const double dy = static_cast<double>(R.ScreenPoint.Y) - CursorScreen.Y;
    return dx * dx + dy * dy;
  };
  std::stable_sort(out.begin(), out.end(), [&](const TOsnapResult& A, const TOsnapResult& B) {
    const int pa = SnapTypePriority(A.Kind), pb = SnapTypePriority(B.Kind);
    if (pa != pb) return pa < pb;
    return sq(A) < sq(B);
  });
  out.shrink_to_fit();
  return out;
}
