// Helpers of the picking and area-selection tests: a host with a settable
// screen resolution, client-to-screen offset and a scripted selection-cycling
// list, and a canvas that shows drawing units as pixels.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "canvas/CADCanvas.h"
#include "core/CADDraftingVars.h"
#include "entities/CADDrawingVars.h"
#include "entities/CADLine.h"
#include "support/ProcessSettingsScope.h"
#include "tests/canvas/CanvasTestSupport.h"

namespace velmo::test {

class TPickHost : public TFakeHost {
 public:
  TPickHost(int AWidth, int AHeight) : TFakeHost(AWidth, AHeight) {}
  int Ppi = 96;
  TPoint ScreenOffset;  // added by ClientToScreen
  // The scripted cycling list: the index of the candidate it accepts (-1:
  // dismissed), and what it was shown.
  int ChooseIndex = -1;
  int PopupCalls = 0;
  TPoint PopupPos;
  std::vector<TDrawObject*> PopupCandidates;
  std::vector<TDrawObject*> Highlighted;  // what Highlight was called with
  bool PopupStatic = false;
  int PopupQuadrant = -1;
  int PopupDistance = -1;
  bool PopupTitleBar = false;

  int ScreenPixelsPerInch() const override { return Ppi; }
  TPoint ClientToScreen(const TPoint& P) const override { return TPoint{P.X + ScreenOffset.X, P.Y + ScreenOffset.Y}; }
  TDrawObject* ShowSelectionCyclePopup(const TPoint& ScreenPos, const TDrawObjectList& Candidates,
                                       const std::function<void(TDrawObject*)>& Highlight, bool Static,
                                       int Quadrant, int Distance, bool TitleBar) override {
    ++PopupCalls;
    PopupPos = ScreenPos;
    PopupCandidates = Candidates.Items();
    PopupStatic = Static;
    PopupQuadrant = Quadrant;
    PopupDistance = Distance;
    PopupTitleBar = TitleBar;
    if (Candidates.Empty()) return nullptr;
    // The list highlights each candidate as the user moves over it.
    for (TDrawObject* e : Candidates) {
      Highlighted.push_back(e);
      if (Highlight) Highlight(e);
    }
    if (ChooseIndex < 0 || ChooseIndex >= Candidates.Count()) return nullptr;
    return Candidates.Get(ChooseIndex);
  }
};

// A canvas over a pixel window: drawing point (x, y) is pixel (x, height - y).
struct TPickFixture {
  explicit TPickFixture(int Width = 800, int Height = 600) : Host(Width, Height), Canvas(&Host) {
    ShowPixelWindow(Canvas);
  }
  TPickHost Host;
  TCADCanvas Canvas;

  // The screen pixel of a drawing point.
  TPoint Px(double X, double Y) const { return Canvas.WorldToScreen(TPoint3D{X, Y, 0.0}); }

  TCADLine* AddLine(double X1, double Y1, double X2, double Y2) {
    return Add(std::make_unique<TCADLine>(nullptr, TPoint3D{X1, Y1, 0.0}, TPoint3D{X2, Y2, 0.0}));
  }
  // Hands Entity to the drawing; the test goes on using it.
  template <class T>
  T* Add(std::unique_ptr<T> Entity) {
    return AddTo(Canvas, std::move(Entity));
  }
};

// The entities of a list in order.
inline std::vector<TDrawObject*> Items(const TDrawObjectList& L) { return L.Items(); }

}  // namespace velmo::test
