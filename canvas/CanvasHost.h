// ICanvasHost: what the drawing canvas needs of the window that shows it.
//
// The canvas is plain C++; the widget that displays it implements this
// interface. Tests give the canvas a fake host with a fixed client size and a
// settable clock.
#pragma once

#include <cstdint>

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
};
