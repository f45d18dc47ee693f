// TCADCanvas: the pick probe and its verdicts, the pick diagnostics, the
// screen-square queries, and the free routines of picking and area
// selection.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <unordered_set>

#include "canvas/CADCanvas.h"
#include "canvas/ObjectSpatialIndex.h"
#include "core/NumberText.h"
#include "entities/CAD3DPolyline.h"
#include "entities/CADArc.h"
#include "entities/CADCircle.h"
#include "entities/CADDrawingVars.h"
#include "entities/CADEllipse.h"
#include "entities/CADMText.h"
#include "entities/CADPolyline.h"
#include "entities/CADText.h"
#include "entities/CADWipeout.h"
#include "entities/Layer.h"

// ===========================================================================
// Free routines
// ===========================================================================

namespace velmo {

std::int64_t PointSegmentDistSqr(const TPoint& P, const TPoint& A, const TPoint& B) {
  const double dx = static_cast<double>(B.X) - A.X;
  const double dy = static_cast<double>(B.Y) - A.Y;
  const double l = dx * dx + dy * dy;
  double qx = A.X, qy = A.Y;
  if (l >= 1e-4) {
    double t = ((static_cast<double>(P.X) - A.X) * dx + (static_cast<double>(P.Y) - A.Y) * dy) / l;
    t = std::clamp(t, 0.0, 1.0);
    qx = A.X + t * dx;
    qy = A.Y + t * dy;
  }
  const double ex = P.X - qx, ey = P.Y - qy;
  return RoundHalfEven(ex * ex + ey * ey);
}

std::uint64_t PickHandleValue(std::string_view Handle) {
  std::uint64_t v = 0;
  if (Handle.empty()) return 0;
  const char* first = Handle.data();
  const char* last = first + Handle.size();
  const auto r = std::from_chars(first, last, v, 16);
  // A sign, a blank or any other character, or more than 64 bits: unreadable.
  if (r.ec != std::errc() || r.ptr != last) return 0;
  return v;
}

// --- Draw-order positions ------------------------------------------------------------

namespace {
std::size_t HashPointer(const TDrawObject* E) {
  auto v = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(E));
  v ^= v >> 29;
  v *= 0xBF58476D1CE4E5B9ull;
  v ^= v >> 32;
  return static_cast<std::size_t>(v);
}
}  // namespace

std::size_t TDrawOrderIndex::Slot(const TDrawObject* E) const {
  std::size_t i = HashPointer(E) & Mask;
  while (Keys[i] != nullptr && Keys[i] != E) i = (i + 1) & Mask;
  return i;
}

std::int64_t TDrawOrderIndex::Locate(const std::vector<TDrawObject*>& Items, const TDrawObject* E) {
  if (E == nullptr) return -1;
  const std::size_t n = Items.size();
  if (!Keys.empty()) {
    const std::size_t slot = Slot(E);
    if (Keys[slot] == E) {
      const std::size_t p = Values[slot];
      if (p < n && Items[p] == E) return static_cast<std::int64_t>(p);
      // Moved by a few places: look around the recorded position.
      for (std::size_t d = 1; d <= SearchRadius; ++d) {
        if (p >= d && p - d < n && Items[p - d] == E) {
          Values[slot] = static_cast<std::uint32_t>(p - d);
          return static_cast<std::int64_t>(p - d);
        }
        if (p + d < n && Items[p + d] == E) {
          Values[slot] = static_cast<std::uint32_t>(p + d);
          return static_cast<std::int64_t>(p + d);
        }
      }
      return -1;
    }
  }
  // Not recorded: an entity added at the end since the last build.
  for (std::size_t d = 1; d <= SearchRadius && d <= n; ++d) {
    if (Items[n - d] != E) continue;
    // Recorded while the table stays at most two-thirds full.
    if (!Keys.empty() && 3 * (Used + 1) <= 2 * Keys.size()) {
      const std::size_t slot = Slot(E);
      Keys[slot] = E;
      Values[slot] = static_cast<std::uint32_t>(n - d);
      ++Used;
    }
    return static_cast<std::int64_t>(n - d);
  }
  return -1;
}

void TDrawOrderIndex::Rebuild(const std::vector<TDrawObject*>& Items) {
  std::size_t cap = 16;
  while (cap < Items.size() + Items.size() / 2 + 1) cap <<= 1;
  Keys.assign(cap, nullptr);
  Values.assign(cap, 0);
  Mask = cap - 1;
  Used = 0;
  for (std::size_t p = 0; p < Items.size(); ++p) {
    const TDrawObject* e = Items[p];
    if (e == nullptr) continue;
    const std::size_t slot = Slot(e);
    if (Keys[slot] == nullptr) ++Used;
    // An entity listed twice keeps its last position: the topmost one.
    Keys[slot] = e;
    Values[slot] = static_cast<std::uint32_t>(p);
  }
}

void TDrawOrderIndex::Clear() {
  std::vector<const TDrawObject*>().swap(Keys);
  std::vector<std::uint32_t>().swap(Values);
  Mask = 0;
  Used = 0;
}

}  // namespace velmo

bool IsFramedPickClass(const TDrawObject* Entity) {
  // Texts, multiline texts, tables, block references, dimensions and surface
  // labels are framed; the tables, block references, dimensions and labels
  // join with their classes.
  return dynamic_cast<const TCADText*>(Entity) != nullptr || dynamic_cast<const TCADMText*>(Entity) != nullptr;
}

int CompareHandlesDescending(const TDrawObject* A, const TDrawObject* B) {
  const std::uint64_t a = A != nullptr ? velmo::PickHandleValue(A->Handle) : 0;
  const std::uint64_t b = B != nullptr ? velmo::PickHandleValue(B->Handle) : 0;
  if (b < a) return -1;
  if (a < b) return 1;
  return 0;
}

void PointsBounds2D(TBoundingBox& Box, const TPoint3DArray& Points) {
  BoxReset(Box);
  for (const TPoint3D& p : Points) {
    Box.MinX = std::min(Box.MinX, p.X);
    Box.MaxX = std::max(Box.MaxX, p.X);
    Box.MinY = std::min(Box.MinY, p.Y);
    Box.MaxY = std::max(Box.MaxY, p.Y);
  }
  if (!Points.empty()) {
    Box.MinZ = -1e30;
    Box.MaxZ = 1e30;
  }
}

namespace {
// The side of P relative to the line AB: >0 left, <0 right, 0 on it.
double Orientation(const TPoint3D& A, const TPoint3D& B, const TPoint3D& P) {
  return (B.X - A.X) * (P.Y - A.Y) - (B.Y - A.Y) * (P.X - A.X);
}
}  // namespace

bool SegmentsCrossProperly(const TPoint3D& A1, const TPoint3D& A2, const TPoint3D& B1, const TPoint3D& B2) {
  const double d1 = Orientation(B1, B2, A1);
  const double d2 = Orientation(B1, B2, A2);
  const double d3 = Orientation(A1, A2, B1);
  const double d4 = Orientation(A1, A2, B2);
  return ((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0));
}

bool PointInWorldPolygon(const TPoint3D& P, const TPoint3DArray& Polygon) {
  bool inside = false;
  const std::size_t n = Polygon.size();
  for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
    const TPoint3D& a = Polygon[i];
    const TPoint3D& b = Polygon[j];
    if ((a.Y > P.Y) != (b.Y > P.Y) && P.X < (b.X - a.X) * (P.Y - a.Y) / (b.Y - a.Y) + a.X) inside = !inside;
  }
  return inside;
}

// ===========================================================================
// The probe
// ===========================================================================

void TPickProbe::ResetHit() {
  Hit = false;
  BestDistSq = -1.0;
}

bool TPickProbe::VisitSegment(const TPoint3D& A, const TPoint3D& B) {
  const TPoint a = WorldToScreen(A, View);
  const TPoint b = WorldToScreen(B, View);
  const std::int64_t d = velmo::PointSegmentDistSqr(ScreenPt, a, b);
  const double dd = static_cast<double>(d);
  if (BestDistSq < 0.0 || dd < BestDistSq) BestDistSq = dd;
  if (d <= ApertureSq) {
    Hit = true;
    return true;
  }
  return false;
}

bool TPickProbe::Visitor(void* Ctx, const TPoint3D& A, const TPoint3D& B) {
  return static_cast<TPickProbe*>(Ctx)->VisitSegment(A, B);
}

// ===========================================================================
// Tolerance, probe and screen squares
// ===========================================================================

int TCADCanvas::ScreenPixelsPerInch() const {
  const int ppi = Host != nullptr ? Host->ScreenPixelsPerInch() : 96;
  return ppi > 0 ? ppi : 96;
}

int TCADCanvas::PickTolerance() const {
  const double v = static_cast<double>(PickBox) * ScreenPixelsPerInch() / 96.0;
  const std::int64_t r = velmo::RoundHalfEven(v);
  return static_cast<int>(std::clamp<std::int64_t>(r, 1, 46340));
}

TBoundingBox TCADCanvas::ScreenSquareToBox(const TPoint& ScreenPoint, int HalfSize) const {
  const auto clampCoord = [](std::int64_t v) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
  };
  const std::int64_t x = ScreenPoint.X, y = ScreenPoint.Y, a = HalfSize;
  const TPoint corners[4] = {{clampCoord(x - a), clampCoord(y - a)},
                             {clampCoord(x + a), clampCoord(y - a)},
                             {clampCoord(x + a), clampCoord(y + a)},
                             {clampCoord(x - a), clampCoord(y + a)}};
  TBoundingBox box;
  BoxReset(box);
  for (const TPoint& c : corners) {
    const TPoint3D w = ScreenToWorld(c);
    box.MinX = std::min(box.MinX, w.X);
    box.MaxX = std::max(box.MaxX, w.X);
    box.MinY = std::min(box.MinY, w.Y);
    box.MaxY = std::max(box.MaxY, w.Y);
  }
  box.MinZ = -1e30;
  box.MaxZ = 1e30;
  return box;
}

void TCADCanvas::ObjectsNearScreenPoint(const TPoint& ScreenPoint, int HalfSize, TDrawObjectList* List) {
  if (List == nullptr) return;
  TBoundingBox box = ScreenSquareToBox(ScreenPoint, HalfSize);
  // Drawn geometry may reach beyond its entity's bounds (text, markers): the
  // query reaches as far as the last paint drew outside any bounds.
  if (PickOvershoot > 0.0) {
    box.MinX -= PickOvershoot;
    box.MinY -= PickOvershoot;
    box.MaxX += PickOvershoot;
    box.MaxY += PickOvershoot;
  }
  ObjectsInRect(box, List);
}

std::unique_ptr<TPickProbe> TCADCanvas::CreatePickProbe(const TPoint& ScreenPt, int Aperture,
                                                        const TViewportParams& View, bool Unbounded) const {
  auto probe = std::make_unique<TPickProbe>();
  probe->ScreenPt = ScreenPt;
  probe->Aperture = std::clamp(Aperture, 0, 46340);
  probe->ApertureSq = probe->Aperture * probe->Aperture;
  probe->View = View;
  probe->WorldBox = ScreenSquareToBox(ScreenPt, probe->Aperture);
  if (Unbounded) {
    probe->WorldBox.MinX = -1e30;
    probe->WorldBox.MinY = -1e30;
    probe->WorldBox.MaxX = 1e30;
    probe->WorldBox.MaxY = 1e30;
  }
  probe->ResetHit();
  return probe;
}

// ===========================================================================
// Verdicts
// ===========================================================================

TPickVerdict TCADCanvas::GetBaseVerdict(const TDrawObject* Entity, bool AllowLocked) const {
  if (Entity == nullptr) return pvNotHit;
  if (const TLayer* l = Entity->Layer) {
    if (!l->IsVisible()) return pvLayerOff;
    if (l->Locked && !AllowLocked) return pvLayerLocked;
  }
  if (Entity->Hidden) return pvHidden;
  if (Entity->AnnoHidden) return pvAnnoHidden;
  // Point clouds, surfaces and gradings whose own display switch is off are
  // pvNotVisible; those classes join the drawing model with the civil and
  // point-cloud objects.
  return pvLinework;
}

bool TCADCanvas::IsObjectPickable(const TDrawObject* Entity) const {
  return Entity != nullptr && GetBaseVerdict(Entity, false) == pvLinework;
}

namespace {

bool AllLeft(const TPoint3D* P, int N, double X) {
  for (int i = 0; i < N; ++i)
    if (!(P[i].X < X)) return false;
  return true;
}
bool AllRight(const TPoint3D* P, int N, double X) {
  for (int i = 0; i < N; ++i)
    if (!(P[i].X > X)) return false;
  return true;
}
bool AllBelow(const TPoint3D* P, int N, double Y) {
  for (int i = 0; i < N; ++i)
    if (!(P[i].Y < Y)) return false;
  return true;
}
bool AllAbove(const TPoint3D* P, int N, double Y) {
  for (int i = 0; i < N; ++i)
    if (!(P[i].Y > Y)) return false;
  return true;
}
// All N points lie on one outer side of the box in X or in Y.
bool OutsideBox(const TPoint3D* P, int N, const TBoundingBox& B) {
  return AllLeft(P, N, B.MinX) || AllRight(P, N, B.MaxX) || AllBelow(P, N, B.MinY) || AllAbove(P, N, B.MaxY);
}

TPointArray ProjectAll(const TPoint3D* P, std::size_t N, const TViewportParams& View) {
  TPointArray out(N);
  for (std::size_t i = 0; i < N; ++i) out[i] = WorldToScreen(P[i], View);
  return out;
}

// The screen rectangle of an entity box grown by the aperture. In a plain
// plan view it is the rounded plan mapping of the box edges; in a twisted
// or three-dimensional view the box corners are projected, because the
// edges of the box are no longer the edges of its picture.
void EntityScreenRect(const TBoundingBox& B, const TViewportParams& V, int Aperture, std::int64_t& Left,
                      std::int64_t& Top, std::int64_t& Right, std::int64_t& Bottom) {
  if (!V.Is3D && V.Twist == 0.0) {
    Left = velmo::RoundHalfEven((B.MinX - V.MinX) * V.ScaleX) - Aperture;
    Right = velmo::RoundHalfEven((B.MaxX - V.MinX) * V.ScaleX) + Aperture;
    Top = velmo::RoundHalfEven((V.MaxY - B.MaxY) * V.ScaleY) - Aperture;
    Bottom = velmo::RoundHalfEven((V.MaxY - B.MinY) * V.ScaleY) + Aperture;
    return;
  }
  Left = Top = std::numeric_limits<std::int64_t>::max();
  Right = Bottom = std::numeric_limits<std::int64_t>::min();
  const int corners = V.Is3D ? 8 : 4;
  for (int i = 0; i < corners; ++i) {
    const TPoint3D c{(i & 1) ? B.MaxX : B.MinX, (i & 2) ? B.MaxY : B.MinY, (i & 4) ? B.MaxZ : B.MinZ};
    const TPoint s = WorldToScreen(c, V);
    Left = std::min<std::int64_t>(Left, s.X);
    Right = std::max<std::int64_t>(Right, s.X);
    Top = std::min<std::int64_t>(Top, s.Y);
    Bottom = std::max<std::int64_t>(Bottom, s.Y);
  }
  Left -= Aperture;
  Top -= Aperture;
  Right += Aperture;
  Bottom += Aperture;
}

// Whether the screen point lies in the filled area of an entity whose fill
// is drawn: inside its outline (a repeated closing point dropped) and, by
// the entity's island mode, outside the islands (normal mode: inside an even
// number of boundaries; outer mode: inside none of the islands; ignore mode:
// the outline alone).
bool InsideFilledArea(TDrawObject& E, const TPoint3DArray& Outline, const TPickProbe& Probe) {
  std::size_t n = Outline.size();
  if (n >= 2 && Outline[n - 1].X == Outline[0].X && Outline[n - 1].Y == Outline[0].Y) --n;
  if (n < 3) return false;
  if (!PointInPolygonScreen(Probe.ScreenPt, ProjectAll(Outline.data(), n, Probe.View))) return false;
  const int mode = E.GetIslandMode();
  if (mode < 0 || mode == 2) return true;
  TPoint3DArrayOfArray loops;
  E.GetBoundaryLoops(loops);
  int insideLoops = 0;
  for (const TPoint3DArray& loop : loops) {
    if (loop.size() < 3) continue;
    if (PointInPolygonScreen(Probe.ScreenPt, ProjectAll(loop.data(), loop.size(), Probe.View))) ++insideLoops;
  }
  return mode == 0 ? insideLoops % 2 == 0 : insideLoops == 0;
}

}  // namespace

TPickVerdict TCADCanvas::GetPickVerdict(TDrawObject* Entity, TPickProbe& Probe, double& DistancePx) {
  DistancePx = -1.0;
  if (Entity == nullptr) return pvNotHit;
  const TPickVerdict base = GetBaseVerdict(Entity, AllowLockedPicks);
  if (base != pvLinework) return base;

  const auto finish = [&](TPickVerdict V) {
    if (Probe.BestDistSq >= 0.0) DistancePx = std::sqrt(Probe.BestDistSq);
    return V;
  };
  const TBoundingBox& wb = Probe.WorldBox;

  // 1. What the last paint recorded: text boxes, then screen segments, each
  // pre-rejected against the world box before any projection.
  const TDrawPickCache* cache = Entity->GetValidPickCache();
  if (cache != nullptr) {
    const int boxPoints = std::min<int>(cache->BoxCount, static_cast<int>(cache->Boxes.size()));
    for (int i = 0; i + 4 <= boxPoints; i += 4) {
      const TPoint3D* q = &cache->Boxes[static_cast<std::size_t>(i)];
      if (OutsideBox(q, 4, wb)) continue;
      if (PointInPolygonScreen(Probe.ScreenPt, ProjectAll(q, 4, Probe.View))) return finish(pvLinework);
    }
    Probe.ResetHit();
    const int segPoints = std::min<int>(cache->SegmentCount, static_cast<int>(cache->Segments.size()));
    for (int i = 0; i + 2 <= segPoints; i += 2) {
      const TPoint3D* s = &cache->Segments[static_cast<std::size_t>(i)];
      if (OutsideBox(s, 2, wb)) continue;
      if (Probe.VisitSegment(s[0], s[1])) return finish(pvLinework);
    }
  }

  // 2. Bounding-box rejection in screen space (a box without extent in X or
  // in Y, such as a vertical line's, is not tested).
  const TBoundingBox& b = Entity->Bounds;
  if (b.MinX < b.MaxX && b.MinY < b.MaxY) {
    std::int64_t left, top, right, bottom;
    EntityScreenRect(b, Probe.View, Probe.Aperture, left, top, right, bottom);
    const std::int64_t x = Probe.ScreenPt.X, y = Probe.ScreenPt.Y;
    if (x < left || x > right || y < top || y > bottom) return finish(pvBBoxRejected);
  }

  if (cache == nullptr) Probe.ResetHit();
  bool inside = false;

  // 3. Entities that feed their own pick primitives.
  const bool handled = Entity->CustomPick(wb, &TPickProbe::Visitor, &Probe);
  if (handled && Probe.Hit) return finish(pvLinework);

  if (!handled) {
    // Multileaders pick inside their content frame; that class joins the
    // drawing model with the annotation entities.

    // 4. The tessellation as a polyline.
    TPoint3DArray t;
    Entity->GetTessellation(t);
    for (std::size_t i = 0; i + 1 < t.size(); ++i)
      if (Probe.VisitSegment(t[i], t[i + 1])) return finish(pvLinework);

    // A filled entity is drawn as a closed area: its closing edge is
    // linework and a click in the fill lies inside its outline.
    const bool filled = Entity->Extra().FillVisible && t.size() >= 3;
    if (filled && !(t.back().X == t.front().X && t.back().Y == t.front().Y))
      if (Probe.VisitSegment(t.back(), t.front())) return finish(pvLinework);

    // 5. A closed outline (last point equal to the first) of more than four
    // points; polylines are only lines, and a wipeout masks what lies
    // beneath it without being picked by its inside.
    const bool polyline = dynamic_cast<const TCADPolyline*>(Entity) != nullptr ||
                          dynamic_cast<const TCAD3DPolyline*>(Entity) != nullptr ||
                          dynamic_cast<const TCADWipeout*>(Entity) != nullptr;
    if (t.size() > 4 && !polyline && t.back().X == t.front().X && t.back().Y == t.front().Y) {
      inside = PointInPolygonScreen(Probe.ScreenPt, ProjectAll(t.data(), t.size() - 1, Probe.View));
      if (inside && IsFramedPickClass(Entity)) return finish(pvLinework);
    }
    if (!inside && filled) inside = InsideFilledArea(*Entity, t, Probe);

    // 6. Grip points, except for circles, arcs and ellipses, whose centre
    // grip is no linework.
    const auto* circle = dynamic_cast<const TCADCircle*>(Entity);
    const bool curve = circle != nullptr || dynamic_cast<const TCADArc*>(Entity) != nullptr ||
                       dynamic_cast<const TCADEllipse*>(Entity) != nullptr;
    if (!curve) {
      TPoint3DArray grips;
      Entity->GetGripPoints(grips);
      for (const TPoint3D& g : grips) {
        const TPoint s = ::WorldToScreen(g, Probe.View);
        const std::int64_t dx = static_cast<std::int64_t>(s.X) - Probe.ScreenPt.X;
        const std::int64_t dy = static_cast<std::int64_t>(s.Y) - Probe.ScreenPt.Y;
        if (dx * dx + dy * dy <= Probe.ApertureSq) return finish(pvLinework);
      }
    }

    // 7. Circles by their radius on the screen.
    if (circle != nullptr) {
      const TPoint c = ::WorldToScreen(circle->GetCenter(), Probe.View);
      const double r = (Probe.View.ScaleX + Probe.View.ScaleY) * circle->Radius * 0.5;
      const double dx = static_cast<double>(Probe.ScreenPt.X) - c.X;
      const double dy = static_cast<double>(Probe.ScreenPt.Y) - c.Y;
      const double dr = std::sqrt(dx * dx + dy * dy) - r;
      if (std::fabs(dr) <= Probe.Aperture) return finish(pvLinework);
      if (Probe.BestDistSq < 0.0 || dr * dr < Probe.BestDistSq) Probe.BestDistSq = dr * dr;
    }

    if (inside) return finish(pvArea);
  }

  // 8. The declared pick area.
  TPoint3DArray boundary;
  if (!Entity->GetPickBoundary(boundary) || boundary.size() < 3) return finish(pvNotHit);
  const bool inBoundary =
      PointInPolygonScreen(Probe.ScreenPt, ProjectAll(boundary.data(), boundary.size(), Probe.View));
  return finish(inBoundary ? pvExtentArea : pvNotHit);
}

// ===========================================================================
// Diagnostics
// ===========================================================================

void TCADCanvas::PickDiagnostics(const TPoint& ScreenPt, int Aperture, std::vector<std::string>* Lines) {
  if (Lines == nullptr) return;
  TViewportParams view;
  GetViewportParams(view);
  const std::unique_ptr<TPickProbe> probe = CreatePickProbe(ScreenPt, Aperture, view, F3DMode);
  TDrawObjectList near{false};
  ObjectsNearScreenPoint(ScreenPt, probe->Aperture, &near);
  const std::unordered_set<const TDrawObject*> reported(near.begin(), near.end());
  const TBoundingBox box = ScreenSquareToBox(ScreenPt, probe->Aperture);

  // Topmost first; entities whose boxes meet the pick box but that the
  // query did not report are the ones a stale index missed.
  struct TRow {
    TDrawObject* Entity;
    bool FromQuery;
    TPickVerdict Verdict = pvNotHit;
    double Distance = -1.0;
  };
  std::vector<TRow> rows;
  const auto& items = EntityList.Items();
  for (std::size_t i = items.size(); i-- > 0;) {
    TDrawObject* e = items[i];
    const bool fromQuery = reported.count(e) != 0;
    if (fromQuery || BoxesIntersect2D(e->Bounds, box)) rows.push_back(TRow{e, fromQuery});
  }
  if ((DrawingVars->SortEnts & 1) == 0)
    std::stable_sort(rows.begin(), rows.end(),
                     [](const TRow& A, const TRow& B) { return CompareHandlesDescending(A.Entity, B.Entity) < 0; });

  int lineworkPicks = 0;
  for (TRow& r : rows) {
    r.Verdict = GetPickVerdict(r.Entity, *probe, r.Distance);
    if (r.Verdict == pvLinework && r.FromQuery && (!PickFilterActive || PassesPickFilter(r.Entity)))
      ++lineworkPicks;
  }

  for (const TRow& r : rows) {
    std::string text;
    switch (r.Verdict) {
      case pvLinework:
        text = "picked: visible linework under the pick box";
        break;
      case pvArea:
      case pvExtentArea:
        text = lineworkPicks == 0 ? "picked: inside its area (no linework under the pick box)"
                                  : "not picked: inside its area, but linework of another object is under the pick box";
        break;
      case pvLayerOff:
        text = "skipped: layer off or frozen";
        break;
      case pvLayerLocked:
        text = "skipped: layer locked";
        break;
      case pvHidden:
        text = "skipped: hidden (isolated or hidden objects)";
        break;
      case pvNotVisible:
        text = "skipped: hidden (the object is not visible)";
        break;
      case pvAnnoHidden:
        text = "skipped: annotation-hidden (no representation at the current scale)";
        break;
      case pvBBoxRejected:
        text = "skipped: bbox rejected";
        break;
      case pvNotHit:
        text = r.Distance >= 0.0 ? velmo::Format("not hit (nearest linework %.0f px, pick box %d px)",
                                                 {r.Distance, probe->Aperture})
                                 : "not hit (no linework near the pick box)";
        break;
    }
    if (r.Verdict == pvLinework || r.Verdict == pvArea || r.Verdict == pvExtentArea || r.Verdict == pvNotHit) {
      if (!r.FromQuery)
        text = "skipped: outside the spatial query (stale index; REGEN rebuilds it)";
      else if (PickFilterActive && !PassesPickFilter(r.Entity))
        text = "skipped: filtered by the prompt";
    }
    if (text.starts_with("picked:")) {
      if (r.Entity->IsLocked()) text += "; locked (selectable, not editable)";
      if (TDrawObject* corridor = FindCorridorOfPart(r.Entity)) {
        std::string display, name;
        corridor->GetDisplayName(display);
        corridor->GetName(name);
        text += "; selects " + display + ": " + name;
      }
    }
    std::string name, own;
    r.Entity->GetDisplayName(name);
    r.Entity->GetName(own);
    if (!own.empty()) name += ": " + own;
    const std::string layer = r.Entity->Layer != nullptr ? r.Entity->Layer->Name : std::string();
    Lines->push_back(velmo::Format("%s  handle %s  layer %s - %s", {name, r.Entity->Handle, layer, text}));
  }
}
