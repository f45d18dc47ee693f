// TCADCanvas: the typed accessors, finders and rectangle queries over the
// document index and the spatial index.
#include "canvas/CADCanvas.h"
#include "canvas/CADDocumentIndex.h"
#include "canvas/ObjectSpatialIndex.h"

#define VELMO_TYPED_ACCESSOR(Name, Kind) \
  const TDrawObjectList& TCADCanvas::Name() { return DocumentIndex->GetList(TDocumentIndex::Kind); }

VELMO_TYPED_ACCESSOR(GetMeshSources, tlMeshSources)
VELMO_TYPED_ACCESSOR(GetPolyline3DSources, tlPolyline3DSources)
VELMO_TYPED_ACCESSOR(GetSurfaces, tlSurfaces)
VELMO_TYPED_ACCESSOR(GetAlignments, tlAlignments)
VELMO_TYPED_ACCESSOR(GetCorridors, tlCorridors)
VELMO_TYPED_ACCESSOR(GetPointClouds, tlPointClouds)
VELMO_TYPED_ACCESSOR(GetParcels, tlParcels)
VELMO_TYPED_ACCESSOR(GetGradings, tlGradings)
VELMO_TYPED_ACCESSOR(GetFeatureLines, tlFeatureLines)
VELMO_TYPED_ACCESSOR(GetSurveyPoints, tlSurveyPoints)
VELMO_TYPED_ACCESSOR(GetCulverts, tlCulverts)
VELMO_TYPED_ACCESSOR(GetXLines, tlXLines)
VELMO_TYPED_ACCESSOR(GetPoints, tlPoints)
VELMO_TYPED_ACCESSOR(GetPolylines, tlPolylines)
VELMO_TYPED_ACCESSOR(GetProfileViews, tlProfileViews)
VELMO_TYPED_ACCESSOR(GetSectionViews, tlSectionViews)
VELMO_TYPED_ACCESSOR(GetSectionSheets, tlSectionSheets)
VELMO_TYPED_ACCESSOR(GetInserts, tlInserts)
VELMO_TYPED_ACCESSOR(GetLines, tlLines)
VELMO_TYPED_ACCESSOR(GetCircles, tlCircles)
VELMO_TYPED_ACCESSOR(GetArcs, tlArcs)
VELMO_TYPED_ACCESSOR(GetPointCloudSections, tlPointCloudSections)
VELMO_TYPED_ACCESSOR(GetViewports, tlViewports)
VELMO_TYPED_ACCESSOR(GetTexts, tlTexts)

#undef VELMO_TYPED_ACCESSOR

TDrawObject* TCADCanvas::FindObjectByHandle(std::string_view Handle) const {
  return DocumentIndex->FindByHandle(Handle);
}
TDrawObject* TCADCanvas::FindSurfaceByName(std::string_view Name) { return DocumentIndex->FindSurface(Name); }
TDrawObject* TCADCanvas::FindAlignmentByName(std::string_view Name) { return DocumentIndex->FindAlignment(Name); }
TDrawObject* TCADCanvas::FindCorridorByName(std::string_view Name) { return DocumentIndex->FindCorridor(Name); }
TDrawObject* TCADCanvas::FindGradingByName(std::string_view Name) { return DocumentIndex->FindGrading(Name); }
TDrawObject* TCADCanvas::FindNamedObject(std::string_view Name) { return DocumentIndex->FindNamed(Name); }
TDrawObject* TCADCanvas::FindPointCloudByHandle(std::int32_t Number) {
  return DocumentIndex->FindPointCloudByHandle(Number);
}

void TCADCanvas::IndexHandle(TDrawObject* Entity) { DocumentIndex->AddHandle(Entity); }
void TCADCanvas::UnindexHandle(TDrawObject* Entity) { DocumentIndex->RemoveHandle(Entity); }
void TCADCanvas::RebuildHandleIndex() { DocumentIndex->RebuildHandles(); }
void TCADCanvas::IndexObject(TDrawObject* Entity) { DocumentIndex->AddObject(Entity); }
void TCADCanvas::UnindexObject(TDrawObject* Entity) { DocumentIndex->RemoveObject(Entity); }
void TCADCanvas::RebuildDocumentIndex() { DocumentIndex->Rebuild(); }
void TCADCanvas::InvalidateExtents() { DocumentIndex->InvalidateExtents(); }
bool TCADCanvas::GetDrawingExtents(TBoundingBox& Box) { return DocumentIndex->GetBounds(Box); }

void TCADCanvas::InvalidateSpatialIndex() {
  SpatialIndexPending = false;
  SpatialIndex->Invalidate();
}

void TCADCanvas::ObjectsInRect(const TBoundingBox& Box, TDrawObjectList* List) {
  if (List == nullptr) return;
  List->Clear();
  // An invalidation deferred by an update block is done before the index
  // answers: its buckets may still name entities that have been freed.
  FlushSpatialIndex();
  SpatialIndex->Query(Box, *List);
  // Construction lines have no finite bounds and are not in the spatial
  // index; each is listed once.
  const std::int32_t stamp = SpatialIndex->QueryStamp;
  for (TDrawObject* x : GetXLines()) {
    if (stamp != 0 && x->QueryStamp == stamp) continue;
    x->QueryStamp = stamp;
    List->Add(x);
  }
}

void TCADCanvas::ObjectsNearPoint(const TPoint3D& Point, TDrawObjectList* List, double Radius) {
  const double r = Radius > 1e-9 ? Radius : 1e-9;
  const TBoundingBox box{Point.X - r, Point.Y - r, -1e30, Point.X + r, Point.Y + r, 1e30};
  ObjectsInRect(box, List);
}
