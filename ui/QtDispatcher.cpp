#include "ui/QtDispatcher.h"

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QThread>
#include <QTimer>

#include "canvas/CADCanvas.h"
#include "canvas/CanvasPaintDevice.h"
#include "commands/file/CmdScript.h"
#include "mcp/McpServer.h"
#include "mcp/McpToolsCore.h"
#include "render/qt/CanvasRC.h"
#include "render/qt/QtCanvas.h"

void TQtGuiDispatcher::Post(std::function<void()> Call) {
  QCoreApplication* app = QCoreApplication::instance();
  if (!app) return;  // no event loop any more: the call is dropped
  QMetaObject::invokeMethod(app, std::move(Call), Qt::QueuedConnection);
}

bool TQtGuiDispatcher::IsGuiThread() const {
  QCoreApplication* app = QCoreApplication::instance();
  return app != nullptr && QThread::currentThread() == app->thread();
}

void TQtGuiDispatcher::ServePending(int Milliseconds) {
  QElapsedTimer timer;
  timer.start();
  QCoreApplication::processEvents(QEventLoop::AllEvents, Milliseconds);
  const qint64 left = Milliseconds - timer.elapsed();
  if (left > 0) QThread::msleep(static_cast<unsigned long>(std::min<qint64>(left, 5)));
}

namespace {

bool RenderPng(TCADCanvas& Canvas, int Width, int Height, const TBoundingBox* Window, TColor Background,
               std::string& Png, TBoundingBox& Shown) {
  QImage image(Width, Height, QImage::Format_RGB32);
  image.fill(QColor(Background & 0xFF, (Background >> 8) & 0xFF, (Background >> 16) & 0xFF));
  TViewWindow shown;
  {
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, true);
    TCanvas canvas(&painter);
    TCanvasRC rc(&canvas);
    TRCPaintDevice device(rc);
    TViewWindow window;
    if (Window) window = TViewWindow{Window->MinX, Window->MaxX, Window->MinY, Window->MaxY};
    Canvas.RenderToBitmap(device, Width, Height, Window ? &window : nullptr, Background, shown);
  }
  Shown = TBoundingBox{shown.XMin, shown.YMin, 0.0, shown.XMax, shown.YMax, 0.0};
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  if (!image.save(&buffer, "PNG")) return false;
  Png.assign(bytes.constData(), static_cast<std::size_t>(bytes.size()));
  return true;
}

}  // namespace

void RegisterMcpUiHooks() {
  velmo::McpRenderPngHook = RenderPng;
  velmo::McpModalLevelHook = [] { return QApplication::activeModalWidget() != nullptr ? 1 : 0; };
  velmo::ScriptPumpHook = [] { QCoreApplication::processEvents(); };
  velmo::ScriptPostHook = [](std::function<void()> Call) {
    if (QCoreApplication* app = QCoreApplication::instance()) QTimer::singleShot(0, app, std::move(Call));
  };
}
