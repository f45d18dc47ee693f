// The paint device of the OpenGL drawing view: fixed-function OpenGL in the
// view's current context, the entity frames through its TGLRC, the back
// buffer and the ruler picture as QImages shown as textured quads.
//
// Every operation expects the view's context current with its framebuffer
// bound (inside QOpenGLWidget::paintGL); the textures are made on first use
// and freed by ReleaseGL while the context is current.
#pragma once

#include <QImage>
#include <QPainter>
#include <cstdint>
#include <memory>

#include "canvas/CanvasPaintDevice.h"
#include "render/qt/CanvasRC.h"
#include "render/qt/GLRC.h"
#include "render/qt/QtCanvas.h"

class QOpenGLFunctions_2_1;

class TGLPaintDevice : public TCanvasPaintDevice {
 public:
  // GLRC is the view's render context (not owned).
  explicit TGLPaintDevice(TGLRC& GLRC);
  ~TGLPaintDevice() override;
  TGLPaintDevice(const TGLPaintDevice&) = delete;
  TGLPaintDevice& operator=(const TGLPaintDevice&) = delete;

  // Device pixels per client pixel of the surface (the viewport is the
  // client size times this).
  double PixelRatio = 1.0;

  bool MakeCurrent() override;
  void PrepareBackBuffer(int Width, int Height, TColor Color) override;
  TCADRenderContext* BeginBackBufferPass() override;
  TCADRenderContext* BackBufferRC() override;
  TCADRenderContext& FrameRC() override { return GLRC_; }
  void ClearFrame(TColor Color, int Width, int Height) override;
  void PresentBackBuffer() override;
  void BeginEntityFrame(int ArcSegments) override;
  void EndEntityFrame() override;
  void DisableDepthTest() override;
  TCADRenderContext* BeginRulerBuffer(int Width, int Height, TColor Color) override;
  void PresentRulerBuffer(int Band, std::uint8_t Opacity) override;
  void FillPolygon(std::span<const TPoint> Points, TOverlayColor Color) override;
  void StrokePolyline(std::span<const TPoint> Points, bool Closed, TOverlayColor Color, float Width,
                      std::uint16_t Stipple, bool Xor = false) override;
  void StrokeSegments(std::span<const TPoint> Ends, TOverlayColor Color, float Width, std::uint16_t Stipple,
                      bool Xor = false) override;
  void DrawDots(std::span<const TPoint> Points, float Size, TOverlayColor Color) override;
  bool HasOverlayFont() override { return GLRC_.Atlas != nullptr; }
  void MeasureOverlayText(std::string_view Text, const TFont& Font, int& Width, int& Height) override;
  void DrawOverlayText(int X, int Y, std::string_view Text, const TFont& Font) override;
  void DrawImage(const TRawImage& Image, const TRect& Dest, std::uint8_t Alpha) override;

  // Ends painting on the pictures (the frame is over).
  void EndFrame();
  // Deletes the textures (the context is current and about to go).
  void ReleaseGL();
  // The back buffer as last composed (for tests and image capture).
  const QImage& BackBuffer() const { return BackBuffer_; }
  // The ruler picture as last drawn (the size of the view).
  const QImage& RulerBuffer() const { return FRulerBuffer; }

 private:
  // Line work batched by the render context goes out before a primitive of
  // the device, so that the drawing order holds.
  QOpenGLFunctions_2_1* BeginPrimitive();
  void EnsureGLTextures(QOpenGLFunctions_2_1* GL);
  void EndBackPainter();
  // The image in the bound texture, uploaded as BGRA bytes of Format_ARGB32.
  static void UploadBitmapTexture(QOpenGLFunctions_2_1* GL, const QImage& Image);
  // A white quad over Dest with the whole bound texture, tinted by Alpha.
  void TexturedQuad(QOpenGLFunctions_2_1* GL, double L, double T, double R, double B, std::uint8_t Alpha);
  void Stroke(std::span<const TPoint> Points, unsigned Mode, TOverlayColor Color, float Width, std::uint16_t Stipple,
              bool Xor);

  TGLRC& GLRC_;
  int Width_ = 0;
  int Height_ = 0;
  QImage BackBuffer_;
  std::unique_ptr<QPainter> BackPainter_;
  TCanvas BackCanvas_;
  TCanvasRC BackRC_{&BackCanvas_};
  QImage FRulerBuffer;
  std::unique_ptr<QPainter> RulerPainter_;
  TCanvas RulerCanvas_;
  TCanvasRC RulerRC_{&RulerCanvas_};
  std::uint32_t BackTexture_ = 0;
  std::uint32_t RulerTexture_ = 0;
  std::uint32_t ImageTexture_ = 0;
  bool TexturesReady_ = false;
};
