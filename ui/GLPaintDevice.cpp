#include "ui/GLPaintDevice.h"

#include <QOpenGLContext>
#include <QOpenGLFunctions_2_1>
#include <algorithm>

#include "render/qt/GLFunctions.h"
#include "render/qt/GlyphAtlas.h"

using velmo::CurrentGLFunctions;

namespace {

QColor OpaqueColor(TColor Color) { return velmo::ToQColor(Color); }

void ColorOf(QOpenGLFunctions_2_1* GL, TOverlayColor C) { GL->glColor4ub(C.R, C.G, C.B, C.A); }

}  // namespace

TGLPaintDevice::TGLPaintDevice(TGLRC& GLRC) : GLRC_(GLRC) {}

TGLPaintDevice::~TGLPaintDevice() { EndFrame(); }

bool TGLPaintDevice::MakeCurrent() {
  EndBackPainter();
  return QOpenGLContext::currentContext() != nullptr && CurrentGLFunctions() != nullptr;
}

void TGLPaintDevice::PrepareBackBuffer(int Width, int Height, TColor Color) {
  EndBackPainter();
  Width_ = Width;
  Height_ = Height;
  if (BackBuffer_.width() != Width || BackBuffer_.height() != Height)
    BackBuffer_ = QImage(Width, Height, QImage::Format_ARGB32);
  BackBuffer_.fill(OpaqueColor(Color));
}

TCADRenderContext* TGLPaintDevice::BeginBackBufferPass() {
  if (BackBufferRC() == nullptr) return nullptr;
  GLRC_.BeginFrame(0, &BackCanvas_);
  return &GLRC_;
}

TCADRenderContext* TGLPaintDevice::BackBufferRC() {
  if (BackBuffer_.isNull()) return nullptr;
  if (!BackPainter_) {
    BackPainter_ = std::make_unique<QPainter>(&BackBuffer_);
    BackCanvas_.SetPainter(BackPainter_.get());
  }
  return &BackRC_;
}

void TGLPaintDevice::EndBackPainter() {
  if (!BackPainter_) return;
  BackPainter_->end();
  BackCanvas_.SetPainter(nullptr);
  BackPainter_.reset();
}

void TGLPaintDevice::EndFrame() {
  EndBackPainter();
  if (RulerPainter_) {
    RulerPainter_->end();
    RulerCanvas_.SetPainter(nullptr);
    RulerPainter_.reset();
  }
}

void TGLPaintDevice::EnsureGLTextures(QOpenGLFunctions_2_1* GL) {
  if (TexturesReady_) return;
  GLuint names[3] = {0, 0, 0};
  GL->glGenTextures(3, names);
  for (GLuint name : names) {
    GL->glBindTexture(GL_TEXTURE_2D, name);
    GL->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    GL->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    GL->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    GL->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  }
  GL->glBindTexture(GL_TEXTURE_2D, 0);
  BackTexture_ = names[0];
  RulerTexture_ = names[1];
  ImageTexture_ = names[2];
  TexturesReady_ = true;
}

void TGLPaintDevice::ReleaseGL() {
  EndFrame();
  QOpenGLFunctions_2_1* gl = CurrentGLFunctions();
  if (gl && TexturesReady_) {
    const GLuint names[3] = {BackTexture_, RulerTexture_, ImageTexture_};
    gl->glDeleteTextures(3, names);
  }
  TexturesReady_ = false;
  BackTexture_ = RulerTexture_ = ImageTexture_ = 0;
}

void TGLPaintDevice::UploadBitmapTexture(QOpenGLFunctions_2_1* GL, const QImage& Image) {
  if (Image.isNull()) return;
  const QImage pixels = Image.format() == QImage::Format_ARGB32 ? Image : Image.convertToFormat(QImage::Format_ARGB32);
  GL->glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  GL->glPixelStorei(GL_UNPACK_ROW_LENGTH, static_cast<GLint>(pixels.bytesPerLine() / 4));
  GL->glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, pixels.width(), pixels.height(), 0, GL_BGRA, GL_UNSIGNED_BYTE,
                   pixels.constBits());
  GL->glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
}

void TGLPaintDevice::TexturedQuad(QOpenGLFunctions_2_1* GL, double L, double T, double R, double B,
                                  std::uint8_t Alpha) {
  GL->glColor4ub(255, 255, 255, Alpha);
  GL->glBegin(GL_QUADS);
  GL->glTexCoord2f(0.0f, 0.0f);
  GL->glVertex2d(L, T);
  GL->glTexCoord2f(1.0f, 0.0f);
  GL->glVertex2d(R, T);
  GL->glTexCoord2f(1.0f, 1.0f);
  GL->glVertex2d(R, B);
  GL->glTexCoord2f(0.0f, 1.0f);
  GL->glVertex2d(L, B);
  GL->glEnd();
}

void TGLPaintDevice::ClearFrame(TColor Color, int Width, int Height) {
  EndBackPainter();
  Width_ = Width;
  Height_ = Height;
  QOpenGLFunctions_2_1* gl = CurrentGLFunctions();
  if (!gl) return;
  gl->glViewport(0, 0, static_cast<GLsizei>(Width * PixelRatio), static_cast<GLsizei>(Height * PixelRatio));
  gl->glMatrixMode(GL_PROJECTION);
  gl->glLoadIdentity();
  gl->glOrtho(0, Width, Height, 0, -1, 1);
  gl->glMatrixMode(GL_MODELVIEW);
  gl->glLoadIdentity();
  const QColor c = OpaqueColor(Color);
  gl->glClearColor(static_cast<GLfloat>(c.redF()), static_cast<GLfloat>(c.greenF()),
                   static_cast<GLfloat>(c.blueF()), 1.0f);
  gl->glClearDepth(1.0);
  gl->glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  gl->glDisable(GL_DEPTH_TEST);
}

void TGLPaintDevice::PresentBackBuffer() {
  EndBackPainter();
  QOpenGLFunctions_2_1* gl = CurrentGLFunctions();
  if (!gl || BackBuffer_.isNull()) return;
  EnsureGLTextures(gl);
  gl->glDisable(GL_BLEND);
  gl->glDisable(GL_DEPTH_TEST);
  gl->glDisable(GL_LIGHTING);
  gl->glEnable(GL_TEXTURE_2D);
  gl->glBindTexture(GL_TEXTURE_2D, BackTexture_);
  UploadBitmapTexture(gl, BackBuffer_);
  TexturedQuad(gl, 0.0, 0.0, Width_, Height_, 255);
  gl->glBindTexture(GL_TEXTURE_2D, 0);
  gl->glDisable(GL_TEXTURE_2D);
}

void TGLPaintDevice::BeginEntityFrame(int ArcSegments) {
  GLRC_.SetArcSegments(ArcSegments);
  GLRC_.BeginFrame(1, nullptr);
}

void TGLPaintDevice::EndEntityFrame() { GLRC_.EndFrame(); }

void TGLPaintDevice::DisableDepthTest() {
  if (QOpenGLFunctions_2_1* gl = CurrentGLFunctions()) gl->glDisable(GL_DEPTH_TEST);
}

TCADRenderContext* TGLPaintDevice::BeginRulerBuffer(int Width, int Height, TColor Color) {
  if (Width <= 0 || Height <= 0) return nullptr;
  if (RulerPainter_) {
    RulerPainter_->end();
    RulerPainter_.reset();
  }
  if (FRulerBuffer.width() != Width || FRulerBuffer.height() != Height)
    FRulerBuffer = QImage(Width, Height, QImage::Format_ARGB32);
  FRulerBuffer.fill(OpaqueColor(Color));
  RulerPainter_ = std::make_unique<QPainter>(&FRulerBuffer);
  RulerCanvas_.SetPainter(RulerPainter_.get());
  return &RulerRC_;
}

void TGLPaintDevice::PresentRulerBuffer(int Band, std::uint8_t Opacity) {
  if (!RulerPainter_) return;
  RulerPainter_->end();
  RulerCanvas_.SetPainter(nullptr);
  RulerPainter_.reset();
  const int w = FRulerBuffer.width(), h = FRulerBuffer.height();
  for (int y = 0; y < h; ++y) {
    auto* line = reinterpret_cast<QRgb*>(FRulerBuffer.scanLine(y));
    const bool bottomBand = y >= h - Band;
    for (int x = 0; x < w; ++x) {
      const int a = (bottomBand || x < Band) ? Opacity : 0;
      line[x] = (line[x] & 0x00FFFFFFu) | (static_cast<QRgb>(a) << 24);
    }
  }
  QOpenGLFunctions_2_1* gl = BeginPrimitive();
  if (!gl) return;
  EnsureGLTextures(gl);
  gl->glEnable(GL_BLEND);
  gl->glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  gl->glEnable(GL_TEXTURE_2D);
  gl->glBindTexture(GL_TEXTURE_2D, RulerTexture_);
  UploadBitmapTexture(gl, FRulerBuffer);
  TexturedQuad(gl, 0.0, 0.0, w, h, 255);
  gl->glBindTexture(GL_TEXTURE_2D, 0);
  gl->glDisable(GL_TEXTURE_2D);
  gl->glDisable(GL_BLEND);
}

QOpenGLFunctions_2_1* TGLPaintDevice::BeginPrimitive() {
  GLRC_.FlushLineBatch();
  QOpenGLFunctions_2_1* gl = CurrentGLFunctions();
  if (gl) gl->glDisable(GL_TEXTURE_2D);
  return gl;
}

void TGLPaintDevice::FillPolygon(std::span<const TPoint> Points, TOverlayColor Color) {
  if (Points.size() < 3) return;
  QOpenGLFunctions_2_1* gl = BeginPrimitive();
  if (!gl) return;
  const bool blend = Color.A < 255;
  if (blend) {
    gl->glEnable(GL_BLEND);
    gl->glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  }
  ColorOf(gl, Color);
  gl->glBegin(GL_TRIANGLE_FAN);
  for (const TPoint& p : Points) gl->glVertex2i(p.X, p.Y);
  gl->glEnd();
  if (blend) gl->glDisable(GL_BLEND);
}

void TGLPaintDevice::Stroke(std::span<const TPoint> Points, unsigned Mode, TOverlayColor Color, float Width,
                            std::uint16_t Stipple, bool Xor) {
  QOpenGLFunctions_2_1* gl = BeginPrimitive();
  if (!gl) return;
  const GLboolean smooth = gl->glIsEnabled(GL_LINE_SMOOTH);
  gl->glDisable(GL_LINE_SMOOTH);
  gl->glLineWidth(Width);
  if (Stipple != velmo::StippleNone) {
    gl->glEnable(GL_LINE_STIPPLE);
    gl->glLineStipple(1, Stipple);
  }
  if (Xor) {
    // The colour channels only: the view's alpha stays opaque.
    gl->glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
    gl->glEnable(GL_COLOR_LOGIC_OP);
    gl->glLogicOp(GL_XOR);
  }
  ColorOf(gl, Color);
  // Pixel centres, so that a one-pixel line lights one row or column.
  gl->glBegin(Mode);
  for (const TPoint& p : Points) gl->glVertex2d(p.X + 0.5, p.Y + 0.5);
  gl->glEnd();
  if (Xor) {
    gl->glDisable(GL_COLOR_LOGIC_OP);
    gl->glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  }
  if (Stipple != velmo::StippleNone) gl->glDisable(GL_LINE_STIPPLE);
  gl->glLineWidth(1.0f);
  if (smooth) gl->glEnable(GL_LINE_SMOOTH);
}

void TGLPaintDevice::StrokePolyline(std::span<const TPoint> Points, bool Closed, TOverlayColor Color, float Width,
                                    std::uint16_t Stipple, bool Xor) {
  if (Points.size() < 2) return;
  Stroke(Points, Closed ? GL_LINE_LOOP : GL_LINE_STRIP, Color, Width, Stipple, Xor);
}

void TGLPaintDevice::StrokeSegments(std::span<const TPoint> Ends, TOverlayColor Color, float Width,
                                    std::uint16_t Stipple, bool Xor) {
  if (Ends.size() < 2) return;
  Stroke(Ends.first(Ends.size() & ~std::size_t{1}), GL_LINES, Color, Width, Stipple, Xor);
}

void TGLPaintDevice::DrawDots(std::span<const TPoint> Points, float Size, TOverlayColor Color) {
  if (Points.empty()) return;
  QOpenGLFunctions_2_1* gl = BeginPrimitive();
  if (!gl) return;
  gl->glEnable(GL_POINT_SMOOTH);
  gl->glEnable(GL_BLEND);
  gl->glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  gl->glPointSize(Size);
  ColorOf(gl, Color);
  gl->glBegin(GL_POINTS);
  for (const TPoint& p : Points) gl->glVertex2d(p.X + 0.5, p.Y + 0.5);
  gl->glEnd();
  gl->glPointSize(1.0f);
  gl->glDisable(GL_POINT_SMOOTH);
  gl->glDisable(GL_BLEND);
}

void TGLPaintDevice::MeasureOverlayText(std::string_view Text, const TFont& Font, int& Width, int& Height) {
  Width = Height = 0;
  if (!GLRC_.Atlas) return;
  const auto size = GLRC_.Atlas->MeasureText(Font.Name, Font.Height, static_cast<std::int32_t>(Font.Style), Text);
  Width = size.first;
  Height = size.second;
}

void TGLPaintDevice::DrawOverlayText(int X, int Y, std::string_view Text, const TFont& Font) {
  if (!GLRC_.Atlas) return;
  QOpenGLFunctions_2_1* gl = BeginPrimitive();
  if (!gl) return;
  GLDrawAtlasText(*GLRC_.Atlas, X, Y, Text, Font.Name, Font.Height, static_cast<std::int32_t>(Font.Style),
                  Font.Color, -Font.Orientation);
  gl->glDisable(GL_TEXTURE_2D);
}

void TGLPaintDevice::DrawImage(const TRawImage& Image, const TRect& Dest, std::uint8_t Alpha) {
  const QImage image = velmo::ToQImage(Image);
  if (image.isNull() || Alpha == 0) return;
  QOpenGLFunctions_2_1* gl = BeginPrimitive();
  if (!gl) return;
  EnsureGLTextures(gl);
  gl->glEnable(GL_BLEND);
  gl->glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  gl->glEnable(GL_TEXTURE_2D);
  gl->glBindTexture(GL_TEXTURE_2D, ImageTexture_);
  gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  UploadBitmapTexture(gl, image);
  TexturedQuad(gl, Dest.Left, Dest.Top, Dest.Right, Dest.Bottom, Alpha);
  gl->glBindTexture(GL_TEXTURE_2D, 0);
  gl->glDisable(GL_TEXTURE_2D);
  gl->glDisable(GL_BLEND);
}
