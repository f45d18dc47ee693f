// Test program of the OpenGL drawing: needs an X display with OpenGL, which
// CTest provides by running it under xvfb-run (Mesa's software rasteriser).
#include <gmock/gmock.h>

#include <QApplication>
#include <QSurfaceFormat>
#include <cstdio>
#include <cstdlib>

#include "render/qt/CanvasRC.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleMock(&argc, argv);
  if (!std::getenv("DISPLAY")) {
    std::fputs("test_ui_gl needs an X display; run it under xvfb-run -a\n", stderr);
    return 1;
  }
  // Qt's offscreen platform has no OpenGL here: always the X11 one.
  qputenv("QT_QPA_PLATFORM", "xcb");
  // No profile: under Mesa a compatibility context in which the
  // fixed-function calls work.
  QSurfaceFormat format;
  format.setVersion(2, 1);
  format.setProfile(QSurfaceFormat::NoProfile);
  format.setDepthBufferSize(24);
  format.setStencilBufferSize(8);
  QSurfaceFormat::setDefaultFormat(format);
  QApplication app(argc, argv);
  RegisterQtRenderHooks();
  return RUN_ALL_TESTS();
}
