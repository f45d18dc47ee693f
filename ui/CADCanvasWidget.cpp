#include "ui/CADCanvasWidget.h"

#include <QEnterEvent>
#include <QEventLoop>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QOpenGLContext>
#include <QOpenGLFunctions_2_1>
#include <QTimer>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

#include "canvas/CADCanvas.h"
#include "canvas/CanvasBackBuffer.h"
#include "core/DebugLog.h"
#include "render/qt/GLFunctions.h"
#include "render/qt/GLRC.h"
#include "render/qt/GlyphAtlas.h"
#include "ui/GLPaintDevice.h"
#include "ui/SelectionCyclePopup.h"

namespace velmo {

TShiftState ToShiftState(Qt::KeyboardModifiers Modifiers, Qt::MouseButtons Buttons) {
  TShiftState s = ssNone;
  if (Modifiers & Qt::ShiftModifier) s |= ssShift;
  if (Modifiers & Qt::AltModifier) s |= ssAlt;
  if (Modifiers & Qt::ControlModifier) s |= ssCtrl;
  if (Buttons & Qt::LeftButton) s |= ssLeft;
  if (Buttons & Qt::RightButton) s |= ssRight;
  if (Buttons & Qt::MiddleButton) s |= ssMiddle;
  return s;
}

namespace {

TMouseButton ToButton(Qt::MouseButton Button) {
  switch (Button) {
    case Qt::RightButton:
      return mbRight;
    case Qt::MiddleButton:
      return mbMiddle;
    default:
      return mbLeft;
  }
}

std::int32_t RoundPos(double V) { return static_cast<std::int32_t>(std::floor(V)); }

}  // namespace

TCanvasMouseEvent ToCanvasMouseEvent(const QMouseEvent& Event) {
  TCanvasMouseEvent e;
  e.Button = ToButton(Event.button());
  e.Shift = ToShiftState(Event.modifiers(), Event.buttons());
  if (Event.type() == QEvent::MouseButtonDblClick) e.Shift |= ssDouble;
  e.X = RoundPos(Event.position().x());
  e.Y = RoundPos(Event.position().y());
  return e;
}

TCanvasWheelEvent ToCanvasWheelEvent(const QWheelEvent& Event) {
  TCanvasWheelEvent e;
  e.Shift = ToShiftState(Event.modifiers(), Event.buttons());
  e.Delta = Event.angleDelta().y() != 0 ? Event.angleDelta().y() : Event.angleDelta().x();
  e.X = RoundPos(Event.position().x());
  e.Y = RoundPos(Event.position().y());
  return e;
}

std::uint16_t ToVirtualKey(int QtKey) {
  if (QtKey >= Qt::Key_A && QtKey <= Qt::Key_Z) return static_cast<std::uint16_t>('A' + (QtKey - Qt::Key_A));
  if (QtKey >= Qt::Key_0 && QtKey <= Qt::Key_9) return static_cast<std::uint16_t>('0' + (QtKey - Qt::Key_0));
  if (QtKey >= Qt::Key_F1 && QtKey <= Qt::Key_F12) return static_cast<std::uint16_t>(VK_F1 + (QtKey - Qt::Key_F1));
  switch (QtKey) {
    case Qt::Key_Backspace:
      return VK_BACK;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
      return VK_TAB;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return VK_RETURN;
    case Qt::Key_Shift:
      return VK_SHIFT;
    case Qt::Key_Control:
      return VK_CONTROL;
    case Qt::Key_Alt:
      return VK_MENU;
    case Qt::Key_Escape:
      return VK_ESCAPE;
    case Qt::Key_Space:
      return VK_SPACE;
    case Qt::Key_PageUp:
      return VK_PRIOR;
    case Qt::Key_PageDown:
      return VK_NEXT;
    case Qt::Key_End:
      return VK_END;
    case Qt::Key_Home:
      return VK_HOME;
    case Qt::Key_Left:
      return VK_LEFT;
    case Qt::Key_Up:
      return VK_UP;
    case Qt::Key_Right:
      return VK_RIGHT;
    case Qt::Key_Down:
      return VK_DOWN;
    case Qt::Key_Insert:
      return VK_INSERT;
    case Qt::Key_Delete:
      return VK_DELETE;
    default:
      return VK_UNKNOWN;
  }
}

TCanvasKeyEvent ToCanvasKeyEvent(const QKeyEvent& Event) {
  TCanvasKeyEvent e;
  e.Key = ToVirtualKey(Event.key());
  e.Shift = ToShiftState(Event.modifiers(), Qt::NoButton);
  e.Text = Event.text().toStdString();
  e.AutoRepeat = Event.isAutoRepeat();
  return e;
}

void RegisterCanvasBackBuffer() {
  CanvasBackBufferHook = [](const TCADCanvas& Canvas, TRawImage& Frame) {
    auto* view = dynamic_cast<TCADCanvasWidget*>(Canvas.GetHost());
    if (view == nullptr || view->width() < 1 || view->height() < 1) return false;
    // The framebuffer as the view composes it (paintGL runs for it).
    const QImage image = view->grabFramebuffer().convertToFormat(QImage::Format_RGBA8888);
    if (image.isNull() || image.width() < 1 || image.height() < 1) return false;
    Frame.Width = image.width();
    Frame.Height = image.height();
    Frame.Stride = Frame.Width * 4;
    Frame.Format = TRawImageFormat::rifRGBA8;
    Frame.Bytes.resize(static_cast<std::size_t>(Frame.Stride) * static_cast<std::size_t>(Frame.Height));
    for (int y = 0; y < Frame.Height; ++y)
      std::copy_n(image.constScanLine(y), Frame.Stride,
                  Frame.Bytes.data() + static_cast<std::size_t>(y) * Frame.Stride);
    return true;
  };
}

}  // namespace velmo

QSurfaceFormat TCADCanvasWidget::DefaultFormat() {
  QSurfaceFormat format;
  format.setVersion(2, 1);
  format.setProfile(QSurfaceFormat::NoProfile);
  format.setDepthBufferSize(24);
  format.setStencilBufferSize(8);
  return format;
}

TCADCanvasWidget::TCADCanvasWidget(TCADCanvas* Canvas, QWidget* Parent)
    : QOpenGLWidget(Parent), GLRC_(std::make_unique<TGLRC>()), Device_(std::make_unique<TGLPaintDevice>(*GLRC_)) {
  setFormat(DefaultFormat());
  setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
  Clock_.start();
  RepaintTimer.setSingleShot(true);
  connect(&RepaintTimer, &QTimer::timeout, this, [this] { RepaintTimerFired(); });
  SetCanvas(Canvas);
}

TCADCanvasWidget::~TCADCanvasWidget() {
  SetCanvas(nullptr);
  if (context() != nullptr) {
    // The context outlives this part of the widget: its end must not call
    // back into members that are gone.
    disconnect(context(), nullptr, this, nullptr);
    makeCurrent();
    ReleaseGL();
    doneCurrent();
  }
}

void TCADCanvasWidget::SetCanvas(TCADCanvas* Canvas) {
  if (Canvas_ == Canvas) return;
  RepaintTimer.stop();
  if (Canvas_ && Canvas_->GetHost() == this) Canvas_->SetHost(nullptr);
  Canvas_ = Canvas;
  if (Canvas_) {
    Canvas_->SetHost(this);
    Guarded("Resize", [&] { Canvas_->Resize(); });
  }
  update();
}

void TCADCanvasWidget::ReleaseGL() {
  if (GLRC_ && GLRC_->Atlas) GLRC_->Atlas->Clear();
  if (Device_) Device_->ReleaseGL();
}

void TCADCanvasWidget::RequestRepaint() { update(); }

std::int64_t TCADCanvasWidget::TickCount() const { return Clock_.elapsed(); }

int TCADCanvasWidget::ScreenPixelsPerInch() const { return logicalDpiX() > 0 ? logicalDpiX() : 96; }

TPoint TCADCanvasWidget::ClientToScreen(const TPoint& ClientPt) const {
  const QPoint p = mapToGlobal(QPoint(ClientPt.X, ClientPt.Y));
  return TPoint{p.x(), p.y()};
}

TDrawObject* TCADCanvasWidget::ShowSelectionCyclePopup(const TPoint& ScreenPos,
                                                       const TFPGObjectList<TDrawObject>& Candidates,
                                                       const std::function<void(TDrawObject*)>& Highlight,
                                                       bool Static, int Quadrant, int Distance, bool TitleBar) {
  TCursorPopupPlacement placement;
  placement.Static = Static;
  placement.Quadrant = static_cast<TCursorQuadrant>(std::clamp(Quadrant, 0, 3));
  placement.Distance = Distance;
  placement.TitleBar = TitleBar;
  return ::ShowSelectionCyclePopup(ScreenPos, Candidates.Items(), Highlight, placement);
}

bool TCADCanvasWidget::WaitUntil(const std::function<bool()>& Done) {
  if (Done()) return true;
  QEventLoop loop;
  QTimer poll;
  poll.setInterval(20);
  QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
    if (Done()) loop.exit(1);
  });
  poll.start();
  // 1: done; 0: the program asked every event loop to end.
  return loop.exec() == 1 && Done();
}

void TCADCanvasWidget::SetCursor(TCursorShape Shape) {
  switch (Shape) {
    case crNone:
      setCursor(Qt::BlankCursor);
      break;
    case crCross:
      setCursor(Qt::CrossCursor);
      break;
    case crHandPoint:
      setCursor(Qt::PointingHandCursor);
      break;
    default:
      unsetCursor();
      break;
  }
}

void TCADCanvasWidget::Report(std::string_view Where, std::string_view Message) {
  const std::string text = std::string(Where) + " failed: " + std::string(Message);
  DebugLog("Canvas", text);
  if (!Canvas_) return;
  try {
    Canvas_->DoMessage(text, clMsgError, false);
  } catch (...) {
    // The message line itself failed; the debug log has the text.
  }
}

template <class Fn>
void TCADCanvasWidget::Guarded(std::string_view Where, Fn&& Action) {
  try {
    Action();
  } catch (const std::exception& e) {
    Report(Where, e.what());
  } catch (...) {
    Report(Where, "unknown error");
  }
}

void TCADCanvasWidget::initializeGL() {
  // The context goes away with the widget's window (or when the widget is
  // moved to another top-level window): its textures go with it.
  connect(context(), &QOpenGLContext::aboutToBeDestroyed, this, [this] {
    makeCurrent();
    ReleaseGL();
    doneCurrent();
  });
}

void TCADCanvasWidget::resizeGL(int /*Width*/, int /*Height*/) {
  if (Canvas_) Guarded("Resize", [&] { Canvas_->Resize(); });
}

void TCADCanvasWidget::paintGL() {
  if (!Canvas_) {
    if (QOpenGLFunctions_2_1* gl = velmo::CurrentGLFunctions()) {
      gl->glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
      gl->glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    return;
  }
  Device_->PixelRatio = devicePixelRatioF();
  bool ok = false;
  Guarded("Paint", [&] {
    Canvas_->Paint(*Device_);
    ok = true;
  });
  Device_->EndFrame();
  if (ok)
    ++FramesPainted_;
  else
    ++FramesFailed_;
}

// Every event becomes the canvas's record and goes to its handler; what the
// handler leaves for later (the idle repaint) runs on the repaint timer.

void TCADCanvasWidget::SyncRepaintTimer() {
  if (Canvas_ && Canvas_->RepaintTimerEnabled && !RepaintTimer.isActive())
    RepaintTimer.start(std::max(1, static_cast<int>(Canvas_->RepaintTimerInterval)));
}

void TCADCanvasWidget::RepaintTimerFired() {
  if (!Canvas_ || !Canvas_->RepaintTimerEnabled) return;
  Guarded("Repaint", [&] { Canvas_->RepaintTimerTick(); });
}

void TCADCanvasWidget::mousePressEvent(QMouseEvent* Event) {
  Guarded("Mouse down", [&] {
    if (Canvas_) Canvas_->MouseDown(velmo::ToCanvasMouseEvent(*Event));
  });
  SyncRepaintTimer();
  Event->accept();
}

void TCADCanvasWidget::mouseReleaseEvent(QMouseEvent* Event) {
  Guarded("Mouse up", [&] {
    if (Canvas_) Canvas_->MouseUp(velmo::ToCanvasMouseEvent(*Event));
  });
  SyncRepaintTimer();
  Event->accept();
}

// The platform's second press of a double click: a press with ssDouble.
void TCADCanvasWidget::mouseDoubleClickEvent(QMouseEvent* Event) {
  Guarded("Double click", [&] {
    if (Canvas_) Canvas_->MouseDown(velmo::ToCanvasMouseEvent(*Event));
  });
  SyncRepaintTimer();
  Event->accept();
}

void TCADCanvasWidget::mouseMoveEvent(QMouseEvent* Event) {
  Guarded("Mouse move", [&] {
    if (!Canvas_) return;
    // A pointer that moves over the view is inside it, also when the view
    // appeared under it without an enter event.
    if (!Canvas_->MouseInside) Canvas_->MouseEnter();
    Canvas_->MouseMove(velmo::ToCanvasMouseEvent(*Event));
  });
  SyncRepaintTimer();
  Event->accept();
}

void TCADCanvasWidget::wheelEvent(QWheelEvent* Event) {
  Guarded("Wheel", [&] {
    const velmo::TCanvasWheelEvent e = velmo::ToCanvasWheelEvent(*Event);
    // A turn without a vertical or horizontal step (a touchpad's phase
    // change) zooms neither way.
    if (!Canvas_ || e.Delta == 0) return;
    Canvas_->DoMouseWheel(e.Shift, e.Delta, TPoint{e.X, e.Y});
  });
  Event->accept();
}

void TCADCanvasWidget::keyPressEvent(QKeyEvent* Event) {
  bool used = false;
  Guarded("Key down", [&] {
    if (Canvas_) used = Canvas_->KeyEvent(velmo::ToCanvasKeyEvent(*Event));
  });
  SyncRepaintTimer();
  if (used)
    Event->accept();
  else
    QOpenGLWidget::keyPressEvent(Event);
}

void TCADCanvasWidget::keyReleaseEvent(QKeyEvent* Event) {
  Guarded("Key up", [&] {
    if (!Canvas_) return;
    velmo::TCanvasKeyEvent e = velmo::ToCanvasKeyEvent(*Event);
    if (e.AutoRepeat || e.Key == velmo::VK_UNKNOWN) return;
    std::uint16_t key = e.Key;
    Canvas_->KeyUp(key, e.Shift);
  });
  QOpenGLWidget::keyReleaseEvent(Event);
}

void TCADCanvasWidget::enterEvent(QEnterEvent* Event) {
  Guarded("Pointer enter", [&] {
    if (Canvas_) Canvas_->MouseEnter();
  });
  QOpenGLWidget::enterEvent(Event);
}

void TCADCanvasWidget::leaveEvent(QEvent* Event) {
  Guarded("Pointer leave", [&] {
    if (Canvas_) Canvas_->MouseLeave();
  });
  QOpenGLWidget::leaveEvent(Event);
}

// Tab belongs to the drawing view (object-snap cycling, completion), not to
// the focus chain.
bool TCADCanvasWidget::focusNextPrevChild(bool /*Next*/) { return false; }
