// TCADCanvas, tracking, ortho and grid snap: the cursor point pulled onto
// alignment rays while a point is asked for.
//
// Polar rays start at the base point at the polar angles; object-snap
// tracking rays start at points acquired by hovering over snaps; extension
// rays run on past acquired line ends; parallel rays follow acquired line
// directions. The ray arithmetic is TrackingRays.h's; this file keeps the
// acquisitions (at most 7 by hover, plain values), resolves the hit on each
// pointer move and draws it.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "canvas/CADCanvas.h"
#include "canvas/ObjectSnap.h"
#include "canvas/SnapGeometry.h"
#include "core/NumberText.h"
#include "entities/CADDrawingVars.h"
#include "entities/CADLine.h"
#include "entities/CADPolyline.h"

namespace {

constexpr double kDeg = 180.0 / std::numbers::pi;
constexpr std::size_t kMaxHoverAcquisitions = 7;

void AppendLimited(TTrackRayArray& Rays, const TTrackRay& Ray) {
  if (Rays.size() >= kMaxHoverAcquisitions) Rays.erase(Rays.begin());
  Rays.push_back(Ray);
}

}  // namespace

// ===========================================================================
// Hover acquisition
// ===========================================================================

bool TCADCanvas::THoverDetector::Step(const std::string& K, std::int64_t Now, std::int32_t Delay) {
  if (K.empty()) {
    Key.clear();
    return false;
  }
  if (K != Key) {
    Key = K;
    Since = Now;
    Fired = false;
  }
  if (Fired || Now - Since < Delay) return false;
  Fired = true;
  return true;
}

double TCADCanvas::TrackingTolerance(double& Scale) const {
  TViewportParams view;
  GetViewportParams(view);
  Scale = std::fabs(view.ScaleX);
  return Scale > 1e-12 ? OsnapAperture / Scale : 0.0;
}

void TCADCanvas::UpdateTrackingAcquisition(const TPoint& ScreenPos, const TPoint3D& WorldPos, bool Shift) {
  double scale = 0.0;
  const double tolerance = TrackingTolerance(scale);
  if (!OsnapEnabled || scale <= 1e-12) return;
  TDraftingSettings s;
  DrawingVars->GetDraftingSettings(s);
  const std::int64_t now = TickCount();

  std::string key;
  if ((s.autoSnap & 16) != 0 && CurrentSnap.Found && ((s.polarMode & 8) == 0 || Shift))
    key = velmo::FormatFixed(CurrentSnap.Point.X, 6) + "|" + velmo::FormatFixed(CurrentSnap.Point.Y, 6);
  if (SnapHover.Step(key, now, HoverDelay)) {
    const TPoint3D p = CurrentSnap.Point;
    const auto held = std::find_if(TrackPoints.begin(), TrackPoints.end(), [&](const TTrackRay& R) {
      return std::hypot(R.Origin.X - p.X, R.Origin.Y - p.Y) < 1e-9;
    });
    if (held != TrackPoints.end()) {
      TrackPoints.erase(held);
    } else {
      TTrackRay ray;
      InitTrackRay(ray, 2, p, SnapTypeName(CurrentSnap.Kind), 0.0);
      AppendLimited(TrackPoints, ray);
    }
  }

  key.clear();
  const bool extension = OsnapTypes.Contains(ostExtension), parallel = OsnapTypes.Contains(ostParallel);
  TDrawObject* edge = nullptr;
  int endIndex = -1, segment = -1;
  if (extension || parallel) {
    TDrawObjectList under{false};
    ObjectsAtPoint(ScreenPos, OsnapAperture, &under);
    for (TDrawObject* e : under) {
      if (e->PointCount() < 2) continue;
      if (dynamic_cast<TCADLine*>(e) == nullptr && (dynamic_cast<TCADPolyline*>(e) == nullptr || IsCurveFittedPolyline(e)))
        continue;
      edge = e;
      break;
    }
    if (edge != nullptr) {
      const int n = edge->PointCount();
      double best = 1e300, t = 0.0;
      for (int i = 0; i + 1 < n; ++i) {
        TPoint3D q = ClosestPointOnSegment2D(WorldPos, edge->GetPoint(i), edge->GetPoint(i + 1), t);
        const double d = std::hypot(q.X - WorldPos.X, q.Y - WorldPos.Y);
        if (d < best) {
          best = d;
          segment = i;
        }
      }
      auto near = [&](int I) {
        const TPoint3D v = edge->GetPoint(I);
        return std::hypot(v.X - WorldPos.X, v.Y - WorldPos.Y) <= tolerance;
      };
      if (segment == 0 && near(0))
        endIndex = 0;
      else if (segment == n - 2 && near(n - 1))
        endIndex = n - 1;
      const std::string id = std::to_string(reinterpret_cast<std::uintptr_t>(edge));
      if (endIndex >= 0 && extension)
        key = "E" + id + "|" + std::to_string(endIndex);
      else if (parallel)
        key = "P" + id + "|" + std::to_string(segment);
    }
  }
  if (!EdgeHover.Step(key, now, HoverDelay) || edge == nullptr) return;
  if (key[0] == 'P') {
    const TPoint3D a = edge->GetPoint(segment), b = edge->GetPoint(segment + 1);
    if (std::hypot(b.X - a.X, b.Y - a.Y) <= 1e-12) return;
    double angle = std::atan2(b.Y - a.Y, b.X - a.X) * kDeg;
    angle -= std::floor(angle / 180.0) * 180.0;
    if (std::none_of(ParallelAngles.begin(), ParallelAngles.end(),
                     [&](double A) { return std::fabs(A - angle) < 1e-6; }))
      ParallelAngles.push_back(angle);
    return;
  }
  const int n = edge->PointCount();
  const TPoint3D a = edge->GetPoint(endIndex == 0 ? 1 : n - 2), b = edge->GetPoint(endIndex);
  if (std::hypot(b.X - a.X, b.Y - a.Y) <= 1e-12) return;
  TTrackRay ray;
  InitTrackRay(ray, 3, b, "Extension", std::atan2(b.Y - a.Y, b.X - a.X) * kDeg);
  AppendLimited(ExtensionRays, ray);
}

// ===========================================================================
// Resolving the hit
// ===========================================================================

void TCADCanvas::ResolveTracking(bool UsePolar, const TPoint3D& BasePoint, bool Relative, double BaseAngle) {
  TrackHit = TTrackHit{};
  double scale = 0.0;
  const double tolerance = TrackingTolerance(scale);
  if (scale <= 1e-12) return;
  TDraftingSettings s;
  DrawingVars->GetDraftingSettings(s);
  const TPoint3D cursor = CursorPoint;
  const std::string addAngles = (s.polarMode & 4) != 0 ? s.polarAddAng : std::string();
  const double ucsAngle = UcsXAxisAngle() * kDeg;
  TTrackRayArray rays;
  double angle = 0.0;
  if (UsePolar && IsPolarOn() && PolarTrackAngle(BasePoint, cursor, addAngles, angle, s.polarAng, BaseAngle)) {
    TTrackRay ray;
    InitTrackRay(ray, 0, BasePoint, Relative ? "Relative Polar" : "Polar", angle);
    if (Relative) {
      ray.HasRefAngle = true;
      ray.RefAngle = BaseAngle;
    }
    rays.push_back(ray);
  }
  if (OsnapEnabled && UsePolar && OsnapTypes.Contains(ostParallel))
    for (double a : ParallelAngles)
      if (PolarTrackAngle(BasePoint, cursor, "", angle, 180.0, a)) {
        TTrackRay ray;
        InitTrackRay(ray, 1, BasePoint, "Parallel", angle);
        rays.push_back(ray);
      }
  if (OsnapEnabled && (IsOsnapTrackingOn() || TempTrackingActive))
    for (const TTrackRay& point : TrackPoints) {
      const bool polarAngles = (s.polarMode & 2) != 0;
      if (PolarTrackAngle(point.Origin, cursor, polarAngles ? addAngles : std::string(), angle,
                          polarAngles ? s.polarAng : 90.0, ucsAngle)) {
        TTrackRay ray;
        InitTrackRay(ray, 2, point.Origin, point.Caption, angle);
        rays.push_back(ray);
      }
    }
  if (OsnapEnabled && OsnapTypes.Contains(ostExtension)) rays.insert(rays.end(), ExtensionRays.begin(), ExtensionRays.end());
  if (rays.empty()) return;

  double snapDistance = 0.0;
  if (SnapMode && s.snapType == 1) snapDistance = s.polarDist > 0.0 ? s.polarDist : s.snapUnitX;
  TTrackFormat format;
  InitTrackFormat(format, DrawingVars->LUnits, DrawingVars->LUprec, DrawingVars->AUnits, DrawingVars->AUprec);
  EvaluateTrackRays(TrackHit, rays, static_cast<int>(rays.size()) - 1, cursor, format, tolerance, snapDistance,
                    ucsAngle);

  const bool intersection = OsnapTypes.Contains(ostIntersection) || OsnapTypes.Contains(ostApparentInt);
  if (TrackHit.Found && TrackHit.RayCount == 1 && OsnapEnabled &&
      (intersection || (CurrentSnap.Found && CurrentSnap.Kind == ostNearest))) {
    TDrawObjectList near{false};
    ObjectsNearPoint(cursor, &near, tolerance);
    TPoint3D crossing;
    const TTrackRay& ray = TrackHit.Rays[0];
    if (PolarRaySnap(ray.Origin, cursor, &near, SnapExcludeObject, crossing, ray.Angle, tolerance)) {
      TrackHit.Point = crossing;
      TrackHit.ObjectSnapped = true;
      TrackTooltip(TrackHit.Tooltip, ray, crossing, format, ucsAngle);
      TrackHit.Tooltip += intersection ? ", Intersection" : ", Nearest";
    }
  }
  if (TrackHit.Found) {
    CursorPoint = TrackHit.Point;
    TrackingUsed = true;
  }
}

void TCADCanvas::TrackFromCommandBase(const TPoint3D& BasePoint) {
  TDraftingSettings s;
  DrawingVars->GetDraftingSettings(s);
  if ((s.polarMode & 1) != 0 && RelativePolarBaseValid)
    ResolveTracking(true, BasePoint, true, RelativePolarBase * kDeg);
  else
    ResolveTracking(true, BasePoint, false, UcsXAxisAngle() * kDeg);
}

int TCADCanvas::ToolBaseVertexIndex() const {
  switch (CurrentTool) {
    case dtLine:
    case dtRectangle:
    case dtMText:
    case dtArrow:
    case dtXLine:
      return 0;
    default:
      return ToolObject != nullptr ? std::max(0, ToolObject->PointCount() - 1) : 0;
  }
}

void TCADCanvas::TrackFromToolVertex() {
  if (ToolObject == nullptr || ToolObject->PointCount() == 0) return;
  const int i = ToolBaseVertexIndex();
  const TPoint3D base = ToolObject->GetPoint(i);
  double baseAngle = UcsXAxisAngle() * kDeg;
  bool relative = false;
  TDraftingSettings s;
  DrawingVars->GetDraftingSettings(s);
  if ((s.polarMode & 1) != 0 && i > 0) {
    const TPoint3D prev = ToolObject->GetPoint(i - 1);
    if (std::fabs(prev.X - base.X) > 1e-12 || std::fabs(prev.Y - base.Y) > 1e-12) {
      baseAngle = std::atan2(base.Y - prev.Y, base.X - prev.X) * kDeg;
      relative = true;
    }
  }
  ResolveTracking(true, base, relative, baseAngle);
}

void TCADCanvas::SetRelativePolarBase(bool Valid, double Angle) {
  RelativePolarBaseValid = Valid;
  RelativePolarBase = Valid ? Angle : 0.0;
}

void TCADCanvas::ResetTrackingDisplay() {
  TempTrackingActive = false;
  TrackHit = TTrackHit{};
  TrackPoints.clear();
  ExtensionRays.clear();
  ParallelAngles.clear();
  SnapHover = THoverDetector{};
  EdgeHover = THoverDetector{};
}

// ===========================================================================
// Ortho and grid snap
// ===========================================================================

void TCADCanvas::ApplyOrtho(TPoint3D& P, const TPoint3D& Base, const TPoint3D& Point) {
  const TPoint3D base = Base, point = Point;
  TDraftingSettings s;
  DrawingVars->GetDraftingSettings(s);
  if (s.snapStyl == 1) {
    P = IsoOrthoConstrain(base, point, s.snapIsoPair);
    return;
  }
  TUcsFrame frame;
  GetSnapFrame(frame);
  ApplyOrthoConstraint(P, frame, base, point);
}

void TCADCanvas::SnapToGrid(TPoint3D& P, const TPoint3D& Point) {
  const TPoint3D point = Point;
  TDraftingSettings s;
  DrawingVars->GetDraftingSettings(s);
  const double sx = s.snapUnitX < 1e-9 ? 1.0 : s.snapUnitX;
  const double sy = s.snapUnitY < 1e-9 ? sx : s.snapUnitY;
  if (s.snapStyl == 1) {
    P = IsoSnapPoint(point, sy);
    return;
  }
  TUcsFrame frame;
  GetSnapFrame(frame);
  SnapPointToGrid(P, frame, point, sx, sy);
}

// ===========================================================================
// Painting
// ===========================================================================

void TCADCanvas::PaintTracking() {
  TCanvasPaintDevice* device = FPaintDevice;
  if (device == nullptr || (TrackPoints.empty() && !TrackHit.Found)) return;
  const TOverlayColor colour{static_cast<std::uint8_t>(SnapColor & 0xFF), static_cast<std::uint8_t>((SnapColor >> 8) & 0xFF),
                             static_cast<std::uint8_t>((SnapColor >> 16) & 0xFF), 255};
  if (IsOsnapTrackingOn()) {
    std::vector<TPoint> ends;
    for (const TTrackRay& r : TrackPoints) {
      const TPoint s = WorldToScreen(r.Origin);
      ends.push_back({s.X - 4, s.Y});
      ends.push_back({s.X + 5, s.Y});
      ends.push_back({s.X, s.Y - 4});
      ends.push_back({s.X, s.Y + 5});
    }
    if (!ends.empty()) device->StrokeSegments(ends, colour, 1.0f, 0xFFFF);
  }
  if (!TrackHit.Found) return;
  const double length = 2.0 * ((FView.MaxX - FView.MinX) + (FView.MaxY - FView.MinY));
  std::vector<TPoint> rays;
  for (int i = 0; i < TrackHit.RayCount && i < 2; ++i) {
    const TTrackRay& r = TrackHit.Rays[static_cast<std::size_t>(i)];
    const double d = std::hypot(r.Origin.X - TrackHit.Point.X, r.Origin.Y - TrackHit.Point.Y) + length;
    const double a = r.Angle / kDeg;
    rays.push_back(WorldToScreen(r.Origin));
    rays.push_back(WorldToScreen(TPoint3D{r.Origin.X + d * std::cos(a), r.Origin.Y + d * std::sin(a), r.Origin.Z}));
  }
  if (!rays.empty()) device->StrokeSegments(rays, colour, 1.0f, 0x1111);
  const TPoint hit = WorldToScreen(TrackHit.Point);
  if (TrackHit.ObjectSnapped) {
    const TPoint x[4] = {{hit.X - 8, hit.Y - 8}, {hit.X + 8, hit.Y + 8}, {hit.X + 8, hit.Y - 8}, {hit.X - 8, hit.Y + 8}};
    device->StrokeSegments(x, colour, 1.0f, 0xFFFF);
  }
  TDraftingSettings s;
  DrawingVars->GetDraftingSettings(s);
  if ((s.autoSnap & 32) == 0 || TrackHit.Tooltip.empty() || !device->HasOverlayFont()) return;
  TFont font;
  font.Name = "Sans";
  font.Height = -11;
  font.Color = SnapColor;
  int w = 0, h = 0;
  device->MeasureOverlayText(TrackHit.Tooltip, font, w, h);
  const int x = hit.X + 16, y = hit.Y + 18;
  const TPoint box[4] = {{x - 2, y - 2}, {x + w + 2, y - 2}, {x + w + 2, y + h + 2}, {x - 2, y + h + 2}};
  device->FillPolygon(box, {32, 32, 32, 255});
  device->DrawOverlayText(x, y, TrackHit.Tooltip, font);
}
