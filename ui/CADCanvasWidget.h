// The drawing view: a QOpenGLWidget that shows one TCADCanvas. It is the
// canvas's host (repaint requests, client size, clock, cursor), owns the
// OpenGL resources of the view (its TGLRC with the glyph atlas, the textures
// of the back buffer and the rulers), runs the canvas's paint in paintGL,
// tells the canvas about resizes, and turns pointer, wheel and key events
// into the canvas's plain event records for its mouse and key handlers.
//
// No exception leaves an event handler: a failing paint or handler is
// reported on the canvas's message line (and in the debug log) and the
// drawing stays as it was.
#pragma once

#include <QElapsedTimer>
#include <QOpenGLWidget>
#include <QTimer>
#include <memory>
#include <string_view>

#include "canvas/CanvasEvents.h"
#include "canvas/CanvasHost.h"

class TCADCanvas;
class TGLRC;
class TGLPaintDevice;
class QMouseEvent;
class QWheelEvent;
class QKeyEvent;

namespace velmo {
// The plain records of Qt's events (positions in client pixels).
TCanvasMouseEvent ToCanvasMouseEvent(const QMouseEvent& Event);
TCanvasWheelEvent ToCanvasWheelEvent(const QWheelEvent& Event);
TCanvasKeyEvent ToCanvasKeyEvent(const QKeyEvent& Event);
// The shift state of keyboard modifiers and held buttons.
TShiftState ToShiftState(Qt::KeyboardModifiers Modifiers, Qt::MouseButtons Buttons);
// The VK_ code of a Qt key (VK_UNKNOWN for keys the canvas has no code for).
std::uint16_t ToVirtualKey(int QtKey);
// Sets CanvasBackBufferHook: a drawing shown by a TCADCanvasWidget gives the
// view's frame (the widget's framebuffer) for its pictures.
void RegisterCanvasBackBuffer();
}  // namespace velmo

class TCADCanvasWidget : public QOpenGLWidget, public ICanvasHost {
  Q_OBJECT

 public:
  // Canvas is not owned; it must outlive the widget or be detached first
  // (SetCanvas(nullptr)). The widget becomes its host.
  explicit TCADCanvasWidget(TCADCanvas* Canvas, QWidget* Parent = nullptr);
  ~TCADCanvasWidget() override;

  TCADCanvas* Canvas() const { return Canvas_; }
  void SetCanvas(TCADCanvas* Canvas);
  TGLRC& GLRC() { return *GLRC_; }
  TGLPaintDevice& PaintDevice() { return *Device_; }
  // Frames painted and frames whose paint failed (reported and dropped).
  std::int64_t FramesPainted() const { return FramesPainted_; }
  std::int64_t FramesFailed() const { return FramesFailed_; }

  // ICanvasHost.
  void RequestRepaint() override;
  int ClientWidth() const override { return width(); }
  int ClientHeight() const override { return height(); }
  std::int64_t TickCount() const override;
  void SetCursor(TCursorShape Shape) override;
  int ScreenPixelsPerInch() const override;
  TPoint ClientToScreen(const TPoint& ClientPt) const override;
  // A nested event loop until Done (checked after every 20 ms); false when
  // the program quits meanwhile (quitting ends every event loop).
  bool WaitUntil(const std::function<bool()>& Done) override;
  // The selection-cycling list (ui/SelectionCyclePopup).
  TDrawObject* ShowSelectionCyclePopup(const TPoint& ScreenPos, const TFPGObjectList<TDrawObject>& Candidates,
                                       const std::function<void(TDrawObject*)>& Highlight, bool Static,
                                       int Quadrant, int Distance, bool TitleBar) override;

  // The surface format the view asks for: no profile (a compatibility
  // context under Mesa), depth 24, stencil 8.
  static QSurfaceFormat DefaultFormat();

 protected:
  void initializeGL() override;
  void resizeGL(int Width, int Height) override;
  void paintGL() override;
  void mousePressEvent(QMouseEvent* Event) override;
  void mouseReleaseEvent(QMouseEvent* Event) override;
  void mouseDoubleClickEvent(QMouseEvent* Event) override;
  void mouseMoveEvent(QMouseEvent* Event) override;
  void wheelEvent(QWheelEvent* Event) override;
  void keyPressEvent(QKeyEvent* Event) override;
  void keyReleaseEvent(QKeyEvent* Event) override;
  void enterEvent(QEnterEvent* Event) override;
  void leaveEvent(QEvent* Event) override;
  bool focusNextPrevChild(bool Next) override;

 private:
  // Runs Action; an exception is reported as "<Where> failed: <message>".
  template <class Fn>
  void Guarded(std::string_view Where, Fn&& Action);
  void Report(std::string_view Where, std::string_view Message);
  void ReleaseGL();
  // Starts the repaint timer when the canvas asked for it (idle pointer
  // moves repaint on its tick) and runs the tick.
  void SyncRepaintTimer();
  void RepaintTimerFired();

  TCADCanvas* Canvas_ = nullptr;
  std::unique_ptr<TGLRC> GLRC_;
  std::unique_ptr<TGLPaintDevice> Device_;
  QElapsedTimer Clock_;
  QTimer RepaintTimer;
  std::int64_t FramesPainted_ = 0;
  std::int64_t FramesFailed_ = 0;
};
