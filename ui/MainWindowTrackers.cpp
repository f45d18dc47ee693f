// TMainForm: live information beside the cursor over a drawing view, drawn
// in the view's overlay pass: the station readout of alignments, the
// elevation readout of surfaces and point clouds, and the tip an entity
// offers for the spot under the cursor (hover text).
//
// The trackers' hits come from the civil and point-cloud engines; until
// those exist the hit lists stay empty and the readouts draw nothing. The
// hover tip works for every entity that offers a text.
#include <cmath>
#include <string>
#include <vector>

#include "canvas/CADCanvas.h"
#include "entities/DrawObject.h"
#include "ui/MainWindow.h"
#include "ui/TrackerOverlay.h"

void TMainForm::UpdateHoverText(TCADCanvas* Canvas, const TPoint3D& P, int X, int Y) {
  if (Canvas == nullptr) return;
  const std::string text = velmo::FindHoverText(*Canvas, P, X, Y);
  if (text != HoverText || (!text.empty() && (X != HoverPoint.X || Y != HoverPoint.Y))) {
    HoverText = text;
    HoverPoint = TPoint{X, Y};
    Canvas->Invalidate();
  }
}

void TMainForm::CanvasGLOverlay(TCADCanvas* Canvas) {
  if (Canvas == nullptr) return;
  const int w = Canvas->ClientWidth(), h = Canvas->ClientHeight();
  constexpr TColor yellow = 0x00FFFF;
  const auto drawReadout = [&](const std::vector<std::string>& Hits, const TPoint& Probe, int BoxWidth) {
    const std::vector<std::string> lines = velmo::TrackerReadoutLines(Hits);
    if (lines.empty()) return;
    const TRect box = velmo::TrackerReadoutBox(Probe, BoxWidth, static_cast<int>(lines.size()), w, h);
    Canvas->DrawSelectionBox(TPoint{box.Left, box.Top}, TPoint{box.Right, box.Bottom}, 40, 40, 40, false, 50);
    for (std::size_t i = 0; i < lines.size(); ++i)
      Canvas->GLDrawText(box.Left + 6, box.Top + 4 + 16 * static_cast<int>(i), lines[i], yellow);
  };
  if (StationTracking) drawReadout(StationReadout_, StationProbePoint, 240);
  if (ElevationTracking || CloudElevationTracking) {
    std::vector<std::string> hits;
    if (ElevationTracking) hits = ElevationReadout_;
    if (CloudElevationTracking) hits.insert(hits.end(), CloudElevationReadout_.begin(), CloudElevationReadout_.end());
    drawReadout(hits, ElevationProbePoint, 220);
  }
  if (!HoverText.empty()) {
    const TRect box = velmo::HoverTipBox(HoverPoint, HoverText, w, h);
    Canvas->DrawSelectionBox(TPoint{box.Left, box.Top}, TPoint{box.Right, box.Bottom}, 255, 255, 0, false, 255);
    Canvas->GLDrawText(box.Left + 6, box.Top + 4, HoverText, 0x000000);
  }
}

void TMainForm::StationTrackerClick() {
  TCADCanvas* canvas = ActiveCanvas();
  if (canvas == nullptr) return;
  StationTracking = !StationTracking;
  // The alignments selected when it goes on become its filter once
  // alignments exist; until then it tracks every alignment.
  if (!StationTracking) StationReadout_.clear();
  canvas->Invalidate();
}

void TMainForm::ElevationTrackerClick() {
  TCADCanvas* canvas = ActiveCanvas();
  if (canvas == nullptr) return;
  ElevationTracking = !ElevationTracking;
  if (!ElevationTracking) ElevationReadout_.clear();
  canvas->Invalidate();
}

void TMainForm::CloudElevationTrackerClick() {
  TCADCanvas* canvas = ActiveCanvas();
  if (canvas == nullptr) return;
  CloudElevationTracking = !CloudElevationTracking;
  if (!CloudElevationTracking) CloudElevationReadout_.clear();
  canvas->Invalidate();
}
