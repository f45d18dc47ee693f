// An off-screen OpenGL target for the drawing tests: a context current on an
// off-screen surface, rendering into a framebuffer object with depth and
// stencil, set up as the drawing view sets up a frame (viewport of the whole
// target, orthographic window pixels with y down, near -1, far 1).
//
// Integer window coordinates are pixel corners: a fill from x = 10 to 60
// covers pixel columns 10 to 59, and a smoothed one-pixel line along y = 20
// covers half of pixel row 19 and half of row 20.
#pragma once

#include <gtest/gtest.h>

#include <QImage>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QOpenGLFunctions_2_1>
#include <cstdint>
#include <memory>
#include <vector>

#include "render/qt/GLFunctions.h"

namespace velmo::test {

class GLTarget : public ::testing::Test {
 protected:
  static constexpr int kWidth = 256;
  static constexpr int kHeight = 192;

  void SetUp() override {
    Surface.setFormat(QSurfaceFormat::defaultFormat());
    Surface.create();
    ASSERT_TRUE(Surface.isValid());
    Context.setFormat(QSurfaceFormat::defaultFormat());
    ASSERT_TRUE(Context.create());
    ASSERT_TRUE(Context.makeCurrent(&Surface));
    QOpenGLFramebufferObjectFormat fboFormat;
    fboFormat.setAttachment(QOpenGLFramebufferObject::CombinedDepthStencil);
    Fbo = std::make_unique<QOpenGLFramebufferObject>(kWidth, kHeight, fboFormat);
    ASSERT_TRUE(Fbo->isValid());
    ASSERT_TRUE(Fbo->bind());
    GL = velmo::CurrentGLFunctions();
    ASSERT_NE(GL, nullptr) << "no fixed-function OpenGL in this context";
    GL->glViewport(0, 0, kWidth, kHeight);
    GL->glMatrixMode(GL_PROJECTION);
    GL->glLoadIdentity();
    GL->glOrtho(0, kWidth, kHeight, 0, -1, 1);
    GL->glMatrixMode(GL_MODELVIEW);
    GL->glLoadIdentity();
    GL->glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    GL->glClearDepth(1.0);
    GL->glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  }

  void TearDown() override {
    if (Context.isValid() && Context.makeCurrent(&Surface)) {
      Fbo.reset();
      Context.doneCurrent();
    }
  }

  // The colour channels of the target, top row first (pixel (x, y) is window
  // pixel (x, y)); the framebuffer's alpha plays no part.
  QImage Grab() {
    GL->glFinish();
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(kWidth) * kHeight * 4);
    GL->glPixelStorei(GL_PACK_ALIGNMENT, 4);
    GL->glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    for (int y = 0; y < kHeight; ++y) {
      const std::uint8_t* row = rgba.data() + static_cast<std::size_t>(kHeight - 1 - y) * kWidth * 4;
      auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
      for (int x = 0; x < kWidth; ++x) line[x] = qRgb(row[4 * x], row[4 * x + 1], row[4 * x + 2]);
    }
    return image;
  }

  QOffscreenSurface Surface;
  QOpenGLContext Context;
  std::unique_ptr<QOpenGLFramebufferObject> Fbo;
  QOpenGLFunctions_2_1* GL = nullptr;
};

}  // namespace velmo::test
