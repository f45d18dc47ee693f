#include "entities/BoundaryDetect.h"

#include <utility>

#include "entities/CAD3DPolyline.h"
#include "entities/CADArc.h"
#include "entities/CADCircle.h"
#include "entities/CADEllipse.h"
#include "entities/CADHatch.h"
#include "entities/CADLine.h"
#include "entities/CADPolyline.h"
#include "entities/CADRectangle.h"
#include "entities/CADSolid.h"
#include "entities/CADSpline.h"
#include "entities/DrawObject.h"
#include "entities/Layer.h"

namespace {

template <class T>
bool Is(const TDrawObject* E) {
  return dynamic_cast<const T*>(E) != nullptr;
}

// Consecutive points as segments.
void AddChain(TCollector& Collector, const TPoint3DArray& Pts, TDrawObject* Source) {
  for (std::size_t i = 1; i < Pts.size(); ++i)
    AddBoundarySegment(Collector, Pts[i - 1].X, Pts[i - 1].Y, Pts[i].X, Pts[i].Y, Source);
}

}  // namespace

namespace velmo {

TRegionHooks& RegionHooks() {
  static TRegionHooks hooks;
  return hooks;
}

TBoundaryRole DefaultBoundaryRole(TDrawObject& Entity) {
  // Texts (TextFrame), block references and multilines (Expand) and regions
  // (RegionLoops) take their rows here with their classes.
  return IsBoundaryCurve(&Entity) ? TBoundaryRole::Curve : TBoundaryRole::None;
}

}  // namespace velmo

bool IsBoundaryCurve(const TDrawObject* Entity) {
  return Is<TCADLine>(Entity) || Is<TCADArc>(Entity) || Is<TCADCircle>(Entity) || Is<TCADEllipse>(Entity) ||
         Is<TCADPolyline>(Entity) || Is<TCADRectangle>(Entity) || Is<TCADSpline>(Entity) || Is<TCADSolid>(Entity) ||
         Is<TCAD3DPolyline>(Entity);
}

bool IsClosedBoundaryCurve(const TDrawObject* Entity) {
  if (Is<TCADCircle>(Entity) || Is<TCADRectangle>(Entity) || Is<TCADSolid>(Entity)) return true;
  if (const auto* e = dynamic_cast<const TCADEllipse*>(Entity)) return e->IsFull();
  if (const auto* p = dynamic_cast<const TCADPolyline*>(Entity)) return p->Closed;
  if (const auto* s = dynamic_cast<const TCADSpline*>(Entity)) return s->Closed;
  return false;
}

bool IsClosedEntity(const TDrawObject* Entity) {
  if (Is<TCADCircle>(Entity) || Is<TCADEllipse>(Entity) || Is<TCADRectangle>(Entity) || Is<TCADHatch>(Entity))
    return true;
  if (const auto* p = dynamic_cast<const TCADPolyline*>(Entity)) return p->Closed;
  return false;
}

bool EntityInWindow(const TCollector& Collector, const TDrawObject* Entity) {
  if (!Collector.UseWindow) return true;
  const TBoundingBox& b = Entity->Bounds;
  return b.MaxX >= Collector.WinMinX && b.MinX <= Collector.WinMaxX && b.MaxY >= Collector.WinMinY &&
         b.MinY <= Collector.WinMaxY;
}

void CollectBoundaryEntity(TCollector& Collector, TDrawObject* Entity, TDrawObject* Source, int Depth,
                           const velmo::TBoundaryRoleFunc& Role) {
  if (Entity == nullptr) return;
  if (Entity->Layer != nullptr && !Entity->Layer->IsVisible()) return;
  const velmo::TBoundaryRole role = Role ? Role(*Entity) : velmo::DefaultBoundaryRole(*Entity);
  switch (role) {
    case velmo::TBoundaryRole::None:
      return;
    case velmo::TBoundaryRole::TextFrame: {
      TPoint3DArray frame;
      Entity->GetTessellation(frame);
      if (frame.size() >= 3) Collector.TextBoxes.push_back(std::move(frame));
      return;
    }
    case velmo::TBoundaryRole::Expand: {
      if (Depth >= velmo::MaxBoundaryExpandDepth) return;
      TDrawObjectArray parts;
      Entity->Explode(parts);  // the parts are freed with the array, also when collecting raises
      for (const std::unique_ptr<TDrawObject>& part : parts)
        CollectBoundaryEntity(Collector, part.get(), Source, Depth + 1, Role);
      return;
    }
    case velmo::TBoundaryRole::RegionLoops: {
      TPoint3DArrayOfArray loops;
      Entity->GetBoundaryLoops(loops);
      for (const TPoint3DArray& loop : loops) {
        AddChain(Collector, loop, Source);
        if (loop.size() >= 2)
          AddBoundarySegment(Collector, loop.back().X, loop.back().Y, loop.front().X, loop.front().Y, Source);
      }
      return;
    }
    case velmo::TBoundaryRole::Curve: {
      TPoint3DArray pts;
      Entity->GetTessellation(pts);
      if (pts.size() < 2) return;
      AddChain(Collector, pts, Source);
      const TPoint3D& first = pts.front();
      const TPoint3D& last = pts.back();
      if (IsClosedBoundaryCurve(Entity) && (last.X != first.X || last.Y != first.Y))
        AddBoundarySegment(Collector, last.X, last.Y, first.X, first.Y, Source);
      return;
    }
  }
}

std::unique_ptr<TBoundaryGraph> CreateBoundaryGraph(std::span<TDrawObject* const> Entities, bool UseWindow,
                                                    double GapTolerance, double WinMinX, double WinMinY,
                                                    double WinMaxX, double WinMaxY,
                                                    const velmo::TBoundaryRoleFunc& Role) {
  TCollector collector;
  collector.UseWindow = UseWindow;
  collector.WinMinX = WinMinX;
  collector.WinMinY = WinMinY;
  collector.WinMaxX = WinMaxX;
  collector.WinMaxY = WinMaxY;
  for (TDrawObject* e : Entities)
    if (e != nullptr && EntityInWindow(collector, e)) CollectBoundaryEntity(collector, e, e, 0, Role);
  return std::make_unique<TBoundaryGraph>(std::move(collector), GapTolerance);
}

void FindBoundaryAtPoint(TBoundaryResult& Result, const TPoint3D& Point, std::span<TDrawObject* const> Entities,
                         std::int32_t IslandMode, double Tolerance) {
  std::unique_ptr<TBoundaryGraph> graph = CreateBoundaryGraph(Entities, false, Tolerance, 0.0, 0.0, 0.0, 0.0);
  graph->FindBoundary(Result, Point, static_cast<TIslandMode>(IslandMode));
}
