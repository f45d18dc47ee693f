// ICanvasHost: what the drawing canvas needs of the window that shows it.
//
// The canvas is plain C++; the widget that displays it implements this
// interface. Tests give the canvas a fake host.
#pragma once

class ICanvasHost {
 public:
  virtual ~ICanvasHost() = default;
  // Asks the window to repaint the canvas soon (the platform's invalidate).
  virtual void RequestRepaint() = 0;
};
