// TCADCanvas: a wipeout made from a polyline the user selected (WIPEOUT's
// polyline option).
#include <cmath>
#include <memory>
#include <utility>

#include "canvas/CADCanvas.h"
#include "entities/CADPolyline.h"
#include "entities/CADWipeout.h"

TCADWipeout* TCADCanvas::WipeoutFromObject(TCADPolyline* Source, bool EraseSource) {
  if (Source == nullptr) return nullptr;
  const int n = Source->PointCount();
  if (n < 3) return nullptr;
  // Only straight boundaries: the closing segment of an open polyline is
  // the wipeout's own straight edge.
  const int segments = Source->Closed ? n : n - 1;
  for (int i = 0; i < segments; ++i)
    if (std::fabs(Source->GetBulge(i)) > 1e-12) return nullptr;

  auto wipeout = std::make_unique<TCADWipeout>(this);
  for (int i = 0; i < n; ++i) wipeout->AddPoint(Source->GetPoint(i));
  if (Source->Layer != nullptr) wipeout->SetLayer(Source->Layer);
  wipeout->Color = Source->Color;
  wipeout->UpdateBounds();
  TCADWipeout* result = wipeout.get();

  // The wipeout and the removal of its source are one undo step: undoing it
  // brings the polyline back (outside an undo group, RemoveObject would free
  // the polyline for good).
  const bool ownGroup = !UndoGroupOpen();
  if (ownGroup) BeginUndoGroup("WIPEOUT");
  AddObject(std::move(wipeout));
  BringToFront(result);
  if (EraseSource) {
    DeselectObject(Source);
    RemoveObject(Source);
  }
  if (ownGroup) EndUndoGroup();
  Invalidate();
  return result;
}
