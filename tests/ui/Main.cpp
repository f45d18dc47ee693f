// Test program of the user-interface library without OpenGL: Qt's offscreen
// platform, one application object (with widgets) for the whole run.
#include <gmock/gmock.h>

#include <QApplication>

#include "render/qt/CanvasRC.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleMock(&argc, argv);
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);  // widgets too (the command line)
  RegisterQtRenderHooks();
  return RUN_ALL_TESTS();
}
