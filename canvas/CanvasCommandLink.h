// ICanvasCommandLink: the command machinery attached to a canvas, as the canvas sees it: the
// per-canvas command-line wiring implements it. The canvas asks it whether a
// command runs (Esc, the status of the built-in tools) and never needs the
// command classes themselves.
#pragma once

class ICanvasCommandLink {
 public:
  virtual ~ICanvasCommandLink() = default;
  virtual bool IsCommandActive() const = 0;
};
