// ICanvasHost: what the drawing canvas needs of the window that shows it.
//
// The canvas is plain C++; the widget that displays it implements this
// interface. Tests give the canvas a fake host with a fixed client size and a
// settable clock.
#pragma once

#include <cstdint>
#include <functional>

#include "core/Geometry.h"

class TDrawObject;
template <class T>
class TFPGObjectList;

// Mouse cursor shapes the canvas asks its window for.
enum TCursorShape : std::int32_t {
  crDefault,    // the window's ordinary arrow
  crNone,       // no cursor (the canvas draws its own cross-hair)
  crCross,      // a thin cross
  crHandPoint,  // the hand shown while panning
};

class ICanvasHost {
 public:
  virtual ~ICanvasHost() = default;
  // Asks the window to repaint the canvas soon (the platform's invalidate).
  virtual void RequestRepaint() = 0;
  // The control's client size in pixels, rulers included.
  virtual int ClientWidth() const = 0;
  virtual int ClientHeight() const = 0;
  // Milliseconds of a monotonic clock (the platform's tick count). View
  // history bursts and animations are measured with it.
  virtual std::int64_t TickCount() const = 0;
  // Shows Shape over the control.
  virtual void SetCursor(TCursorShape Shape) = 0;

  // Runs the window system's events until Done answers true (true) or the
  // program is shutting down (false). A host without an event loop answers
  // false at once. The canvas counts the wait in ModalWaitDepth; the window
  // frees no drawing while a wait on it runs.
  virtual bool WaitUntil(const std::function<bool()>& /*Done*/) { return false; }

  // --- Picking (the defaults serve a host without a screen) ---------------------
  // The screen's resolution; pointer tolerances are given at 96.
  virtual int ScreenPixelsPerInch() const { return 96; }
  // A client position of the control in screen coordinates.
  virtual TPoint ClientToScreen(const TPoint& ClientPt) const { return ClientPt; }
  // The selection-cycling list: shows the candidates next to ScreenPos
  // (screen pixels) as the placement values say (Quadrant 0 top right,
  // 1 top left, 2 bottom right, 3 bottom left), calls Highlight with the
  // first candidate when it opens and with each candidate the user moves to,
  // and returns the one accepted, or nullptr when the list was dismissed or
  // is empty. Modal; the caller keeps the list unchanged until it returns.
  virtual TDrawObject* ShowSelectionCyclePopup(const TPoint& /*ScreenPos*/,
                                               const TFPGObjectList<TDrawObject>& /*Candidates*/,
                                               const std::function<void(TDrawObject*)>& /*Highlight*/,
                                               bool /*Static*/, int /*Quadrant*/, int /*Distance*/,
                                               bool /*TitleBar*/) {
    return nullptr;
  }
};
