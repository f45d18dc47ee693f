// Test program of the user-interface library without OpenGL: Qt's offscreen
// platform, one application object for the whole run.
#include <gmock/gmock.h>

#include <QGuiApplication>

#include "render/qt/CanvasRC.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleMock(&argc, argv);
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  RegisterQtRenderHooks();
  return RUN_ALL_TESTS();
}
