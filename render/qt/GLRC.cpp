#include "render/qt/GLRC.h"

#include <QOpenGLContext>
#include <QOpenGLFunctions_2_1>
#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/NumberText.h"
#include "render/qt/CanvasRC.h"
#include "render/qt/GLFunctions.h"

using velmo::CurrentGLFunctions;

namespace velmo {

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

struct Rgb {
  std::uint8_t R, G, B;
};

Rgb SplitColor(TColor Color) {
  const std::uint32_t rgb = ColorToRGB(Color);
  return {static_cast<std::uint8_t>(rgb & 0xFF), static_cast<std::uint8_t>((rgb >> 8) & 0xFF),
          static_cast<std::uint8_t>((rgb >> 16) & 0xFF)};
}

std::int64_t Cross(const TPoint& O, const TPoint& A, const TPoint& B) {
  return static_cast<std::int64_t>(A.X - O.X) * (B.Y - O.Y) - static_cast<std::int64_t>(A.Y - O.Y) * (B.X - O.X);
}

// Q inside the triangle or on one of its edges, other than at a corner.
bool BlocksEar(const TPoint& A, const TPoint& B, const TPoint& C, const TPoint& Q) {
  if (Q == A || Q == B || Q == C) return false;
  const std::int64_t d1 = Cross(A, B, Q), d2 = Cross(B, C, Q), d3 = Cross(C, A, Q);
  return (d1 >= 0 && d2 >= 0 && d3 >= 0) || (d1 <= 0 && d2 <= 0 && d3 <= 0);
}

// The optional entry points that BeginFrame resets, where the driver has them.
using UseProgramFn = void(QOPENGLF_APIENTRYP)(GLuint);
using BindVertexArrayFn = void(QOPENGLF_APIENTRYP)(GLuint);
using BindBufferFn = void(QOPENGLF_APIENTRYP)(GLenum, GLuint);
using DisableVertexAttribArrayFn = void(QOPENGLF_APIENTRYP)(GLuint);

template <typename Fn>
Fn Resolve(QOpenGLContext* Context, const char* Name, bool Offered) {
  return Offered ? reinterpret_cast<Fn>(Context->getProcAddress(Name)) : nullptr;
}

}  // namespace

std::int32_t ArcStripSegments(std::int32_t ArcSegments, double Sweep) {
  const auto n = RoundHalfEven(ArcSegments * Sweep / kTwoPi);
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(n, 4, 1 << 20));
}

std::vector<std::array<TPoint, 3>> TriangulatePolygon(std::span<const TPoint> Points) {
  std::vector<std::array<TPoint, 3>> triangles;
  const std::size_t n = Points.size();
  if (n < 3) return triangles;
  std::int64_t area2 = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const TPoint& a = Points[i];
    const TPoint& b = Points[(i + 1) % n];
    area2 += static_cast<std::int64_t>(a.X) * b.Y - static_cast<std::int64_t>(b.X) * a.Y;
  }
  const bool negative = area2 < 0;

  std::vector<std::size_t> idx(n);
  for (std::size_t i = 0; i < n; ++i) idx[i] = i;
  std::size_t i = 0, misses = 0;
  while (idx.size() > 3) {
    const std::size_t m = idx.size();
    const std::size_t prev = (i + m - 1) % m, next = (i + 1) % m;
    const TPoint& pp = Points[idx[prev]];
    const TPoint& pc = Points[idx[i]];
    const TPoint& pn = Points[idx[next]];
    const std::int64_t cross = Cross(pp, pc, pn);
    bool ear = cross != 0 && (negative ? cross < 0 : cross > 0);
    for (std::size_t j = 0; ear && j < m; ++j) {
      if (j == prev || j == i || j == next) continue;
      // A vertex on an edge blocks as well: when a reflex corner touches
      // the cut, the triangle would reach outside the polygon (the notch of
      // an L whose corner lies on the diagonal).
      if (BlocksEar(pp, pc, pn, Points[idx[j]])) ear = false;
    }
    if (ear) {
      triangles.push_back({pp, pc, pn});
      idx.erase(idx.begin() + static_cast<std::ptrdiff_t>(i));
      if (i >= idx.size()) i = 0;
      misses = 0;
    } else {
      i = (i + 1) % m;
      if (++misses >= m) break;
    }
  }
  if (idx.size() >= 3) triangles.push_back({Points[idx[0]], Points[idx[1]], Points[idx[2]]});
  return triangles;
}

}  // namespace velmo

TGLRC::TGLRC() : Atlas(std::make_unique<TGLGlyphAtlas>()) { FillOpacity = 255; }

TGLRC::~TGLRC() = default;

void TGLRC::SetArcSegments(std::int32_t N) { ArcSegments = std::max(N, 4); }

void TGLRC::BeginFrame(std::int32_t Mode, TCanvas* Overlay) {
  GLMode = Mode;
  OverlayCanvas = Overlay;
  Depth = 0.0f;
  LineCount = 0;
  LineWidth = 1.0f;
  PointCount = 0;
  if (Mode != 1) return;
  QOpenGLFunctions_2_1* gl = CurrentGLFunctions();
  if (!gl) return;
  QOpenGLContext* context = QOpenGLContext::currentContext();
  const QSurfaceFormat format = context->format();
  const bool gl20 = format.version() >= qMakePair(2, 0);
  const bool gl15 = format.version() >= qMakePair(1, 5);
  const bool vao = format.version() >= qMakePair(3, 0) || context->hasExtension("GL_ARB_vertex_array_object");
  // Undo what the three-dimensional renderer leaves bound.
  if (auto useProgram = velmo::Resolve<velmo::UseProgramFn>(context, "glUseProgram", gl20)) useProgram(0);
  if (auto bindVertexArray = velmo::Resolve<velmo::BindVertexArrayFn>(context, "glBindVertexArray", vao))
    bindVertexArray(0);
  if (auto bindBuffer = velmo::Resolve<velmo::BindBufferFn>(context, "glBindBuffer", gl15)) {
    bindBuffer(GL_ARRAY_BUFFER, 0);
    bindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
  }
  if (auto disableAttrib =
          velmo::Resolve<velmo::DisableVertexAttribArrayFn>(context, "glDisableVertexAttribArray", gl20))
    for (GLuint a = 0; a < 4; ++a) disableAttrib(a);
  gl->glDisable(GL_TEXTURE_2D);
  gl->glDisable(GL_CULL_FACE);
  gl->glEnable(GL_DEPTH_TEST);
  gl->glDepthFunc(GL_LEQUAL);
  gl->glDepthMask(GL_TRUE);
  gl->glDisable(GL_LIGHTING);
  gl->glEnable(GL_LINE_SMOOTH);
  gl->glEnable(GL_POINT_SMOOTH);
  gl->glEnable(GL_BLEND);
  gl->glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  gl->glHint(GL_LINE_SMOOTH_HINT, GL_NICEST);
  gl->glHint(GL_POINT_SMOOTH_HINT, GL_NICEST);
}

void TGLRC::EndFrame() {
  if (GLMode != 1) return;
  FlushLineBatch();
  FlushTextQueue();
}

void TGLRC::FlushLineBatch() {
  QOpenGLFunctions_2_1* gl = (LineCount >= 2 || PointCount > 0) ? CurrentGLFunctions() : nullptr;
  if (gl && LineCount >= 2) {
    gl->glEnableClientState(GL_VERTEX_ARRAY);
    gl->glEnableClientState(GL_COLOR_ARRAY);
    gl->glVertexPointer(3, GL_FLOAT, sizeof(TGLBatchVertex), &LineBatch[0].X);
    gl->glColorPointer(4, GL_UNSIGNED_BYTE, sizeof(TGLBatchVertex), &LineBatch[0].R);
    gl->glLineWidth(LineWidth);
    gl->glDrawArrays(GL_LINES, 0, LineCount);
    gl->glDisableClientState(GL_COLOR_ARRAY);
    gl->glDisableClientState(GL_VERTEX_ARRAY);
  }
  LineCount = 0;
  if (gl && PointCount > 0) {
    gl->glEnableClientState(GL_VERTEX_ARRAY);
    gl->glEnableClientState(GL_COLOR_ARRAY);
    gl->glVertexPointer(3, GL_FLOAT, sizeof(TGLBatchVertex), &PointBatch[0].X);
    gl->glColorPointer(4, GL_UNSIGNED_BYTE, sizeof(TGLBatchVertex), &PointBatch[0].R);
    gl->glPointSize(1.0f);
    gl->glDrawArrays(GL_POINTS, 0, PointCount);
    gl->glDisableClientState(GL_COLOR_ARRAY);
    gl->glDisableClientState(GL_VERTEX_ARRAY);
  }
  PointCount = 0;
}

void TGLRC::FlushTextQueue() {
  for (std::int32_t i = 0; i < TextCount; ++i) {
    const TGLTextItem& item = TextQueue[static_cast<std::size_t>(i)];
    if (item.Transformed)
      Atlas->DrawTextTransformed(item.Text, item.FontName, item.Height, item.Style, item.Color, item.Matrix);
    else
      // The atlas turns clockwise on screen for a positive angle; the font's
      // orientation is counter-clockwise, as on every other context.
      GLDrawAtlasText(*Atlas, item.X, item.Y, item.Text, item.FontName, item.Height, item.Style, item.Color,
                      -item.Orientation);
  }
  if (QOpenGLFunctions_2_1* gl = TextCount > 0 ? CurrentGLFunctions() : nullptr) gl->glDisable(GL_TEXTURE_2D);
  TextCount = 0;
}

void TGLRC::QueueText(TGLTextItem Item) {
  if (TextCount >= TextCapacity) {
    TextCapacity = TextCapacity == 0 ? 256 : TextCapacity * 2;
    TextQueue.resize(static_cast<std::size_t>(TextCapacity));
  }
  TextQueue[static_cast<std::size_t>(TextCount++)] = std::move(Item);
}

void TGLRC::ApplyPen() {
  if (QOpenGLFunctions_2_1* gl = CurrentGLFunctions()) {
    const velmo::Rgb c = velmo::SplitColor(Pen.Color);
    gl->glColor4ub(c.R, c.G, c.B, Alpha);
    gl->glLineWidth(static_cast<GLfloat>(std::max(Pen.Width, 1)));
  }
}

void TGLRC::ApplyBrush() {
  if (QOpenGLFunctions_2_1* gl = CurrentGLFunctions()) {
    const velmo::Rgb c = velmo::SplitColor(Brush.Color);
    gl->glColor4ub(c.R, c.G, c.B, 255);
  }
}

void TGLRC::AddLineF(float X1, float Y1, float Z1, float X2, float Y2, float Z2) {
  const float w = static_cast<float>(std::max(Pen.Width, 1));
  if (LineCount > 0 && LineWidth != w) FlushLineBatch();
  LineWidth = w;
  if (LineCount + 2 > LineCapacity) {
    std::int32_t capacity = LineCapacity == 0 ? 4096 : LineCapacity;
    while (capacity < LineCount + 2) capacity *= 2;
    LineBatch.resize(static_cast<std::size_t>(capacity));
    LineCapacity = capacity;
  }
  const velmo::Rgb c = velmo::SplitColor(Pen.Color);
  LineBatch[static_cast<std::size_t>(LineCount++)] =
      TGLBatchVertex{X1, Y1, Z1, c.R, c.G, c.B, Alpha};
  LineBatch[static_cast<std::size_t>(LineCount++)] = TGLBatchVertex{X2, Y2, Z2, c.R, c.G, c.B, Alpha};
}

void TGLRC::AddPoint(std::int32_t X, std::int32_t Y, float Z, std::uint8_t R, std::uint8_t G, std::uint8_t B,
                     std::uint8_t A) {
  if (PointCount + 1 > PointCapacity) {
    std::int32_t capacity = PointCapacity == 0 ? 1024 : PointCapacity;
    while (capacity < PointCount + 1) capacity *= 2;
    PointBatch.resize(static_cast<std::size_t>(capacity));
    PointCapacity = capacity;
  }
  PointBatch[static_cast<std::size_t>(PointCount++)] =
      TGLBatchVertex{static_cast<float>(X), static_cast<float>(Y), Z, R, G, B, A};
}

void TGLRC::MoveTo(std::int32_t X, std::int32_t Y) {
  if (GLMode == 0) return;
  PenPos = TPoint{X, Y};
  GLPenPos = TPoint{X, Y};
}

void TGLRC::LineTo(std::int32_t X, std::int32_t Y) {
  if (GLMode == 0) return;
  RecordLineTo(*this, X, Y);
  AddLine(GLPenPos.X, GLPenPos.Y, Depth, X, Y, Depth);
  GLPenPos = TPoint{X, Y};
}

void TGLRC::LineSegmentF(double X1, double Y1, double X2, double Y2) {
  if (GLMode == 0) return;
  const TPoint end{static_cast<std::int32_t>(std::lround(X2)), static_cast<std::int32_t>(std::lround(Y2))};
  PenPos = TPoint{static_cast<std::int32_t>(std::lround(X1)), static_cast<std::int32_t>(std::lround(Y1))};
  RecordLineTo(*this, end.X, end.Y);
  AddLineF(static_cast<float>(X1), static_cast<float>(Y1), Depth, static_cast<float>(X2), static_cast<float>(Y2),
           Depth);
  GLPenPos = end;
}

void TGLRC::SetPixel(std::int32_t X, std::int32_t Y, TColor Color) {
  if (GLMode == 0) return;
  const velmo::Rgb c = velmo::SplitColor(Color);
  AddPoint(X, Y, Depth, c.R, c.G, c.B, 255);
}

void TGLRC::DrawArcStrip(double CX, double CY, double RX, double RY, double A0, double A1) {
  QOpenGLFunctions_2_1* gl = CurrentGLFunctions();
  if (!gl) return;
  double sweep = A1 - A0;
  while (sweep <= 0.0) sweep += velmo::kTwoPi;
  const std::int32_t n = velmo::ArcStripSegments(ArcSegments, sweep);
  gl->glBegin(GL_LINE_STRIP);
  for (std::int32_t i = 0; i <= n; ++i) {
    const double a = A0 + i * sweep / n;
    gl->glVertex3d(CX + std::cos(a) * RX, CY - std::sin(a) * RY, Depth);
  }
  gl->glEnd();
}

void TGLRC::Arc(std::int32_t X1, std::int32_t Y1, std::int32_t X2, std::int32_t Y2, std::int32_t SX,
                std::int32_t SY, std::int32_t EX, std::int32_t EY) {
  if (GLMode == 0) return;
  FlushLineBatch();
  const double rx = std::abs(X2 - X1) / 2.0, ry = std::abs(Y2 - Y1) / 2.0;
  if (rx < 0.5 || ry < 0.5) return;
  const double cx = (X1 + X2) / 2.0, cy = (Y1 + Y2) / 2.0;
  const double a0 = std::atan2(-(SY - cy) / ry, (SX - cx) / rx);
  const double a1 = std::atan2(-(EY - cy) / ry, (EX - cx) / rx);
  double sweep = a1 - a0;
  while (sweep <= 0.0) sweep += velmo::kTwoPi;
  ApplyPen();
  DrawArcStrip(cx, cy, rx, ry, a0, a0 + sweep);
}

void TGLRC::FillPolygon(std::span<const TPoint> Points) {
  QOpenGLFunctions_2_1* gl = CurrentGLFunctions();
  if (!gl || Points.size() < 3) return;
  const auto triangles = velmo::TriangulatePolygon(Points);
  gl->glBegin(GL_TRIANGLES);
  for (const auto& t : triangles)
    for (const TPoint& p : t) gl->glVertex3f(static_cast<GLfloat>(p.X), static_cast<GLfloat>(p.Y), Depth);
  gl->glEnd();
}

void TGLRC::Polygon(std::span<const TPoint> Points) {
  FlushLineBatch();
  if (GLMode == 0 || Points.size() < 2) return;
  QOpenGLFunctions_2_1* gl = CurrentGLFunctions();
  if (!gl) return;
  if (Brush.Style != TBrushStyle::bsClear) {
    ApplyBrush();
    FillPolygon(Points);
  }
  if (Pen.Style != TPenStyle::psClear) {
    ApplyPen();
    gl->glBegin(GL_LINE_LOOP);
    for (const TPoint& p : Points) gl->glVertex3f(static_cast<GLfloat>(p.X), static_cast<GLfloat>(p.Y), Depth);
    gl->glEnd();
  }
}

void TGLRC::Polyline(std::span<const TPoint> Points) {
  if (GLMode == 0 || Points.size() < 2) return;
  RecordPolyline(*this, Points);
  for (std::size_t i = 1; i < Points.size(); ++i)
    AddLine(Points[i - 1].X, Points[i - 1].Y, Depth, Points[i].X, Points[i].Y, Depth);
}

void TGLRC::PolygonZ(std::span<const TProjectedPoint> Points, std::int32_t Count) {
  if (GLMode != 1) return;
  FlushLineBatch();
  const std::size_t n = Count <= 0 ? 0 : std::min<std::size_t>(static_cast<std::size_t>(Count), Points.size());
  if (n < 3) return;
  QOpenGLFunctions_2_1* gl = CurrentGLFunctions();
  if (!gl) return;
  const auto vertex = [&](const TProjectedPoint& p) {
    gl->glVertex3f(static_cast<GLfloat>(p.X), static_cast<GLfloat>(p.Y), p.Z);
  };
  if (Brush.Style == TBrushStyle::bsSolid) {
    const velmo::Rgb c = velmo::SplitColor(Brush.Color);
    gl->glColor4ub(c.R, c.G, c.B, Alpha);
    gl->glBegin(GL_TRIANGLES);
    for (std::size_t i = 1; i + 1 < n; ++i) {
      vertex(Points[0]);
      vertex(Points[i]);
      vertex(Points[i + 1]);
    }
    gl->glEnd();
  }
  ApplyPen();
  gl->glBegin(GL_LINE_LOOP);
  for (std::size_t i = 0; i < n; ++i) vertex(Points[i]);
  gl->glEnd();
}

void TGLRC::PolylineZ(std::span<const TProjectedPoint> Points, std::int32_t Count) {
  if (GLMode != 1 || Count <= 1) return;
  const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(Count), Points.size());
  for (std::size_t i = 1; i < n; ++i)
    AddLine(Points[i - 1].X, Points[i - 1].Y, Points[i - 1].Z, Points[i].X, Points[i].Y, Points[i].Z);
}

void TGLRC::FillRect(const TRect& R) {
  if (GLMode == 0) return;
  FlushLineBatch();
  QOpenGLFunctions_2_1* gl = CurrentGLFunctions();
  if (!gl) return;
  ApplyBrush();
  gl->glBegin(GL_QUADS);
  gl->glVertex3f(static_cast<GLfloat>(R.Left), static_cast<GLfloat>(R.Top), Depth);
  gl->glVertex3f(static_cast<GLfloat>(R.Right), static_cast<GLfloat>(R.Top), Depth);
  gl->glVertex3f(static_cast<GLfloat>(R.Right), static_cast<GLfloat>(R.Bottom), Depth);
  gl->glVertex3f(static_cast<GLfloat>(R.Left), static_cast<GLfloat>(R.Bottom), Depth);
  gl->glEnd();
}

void TGLRC::Rectangle(std::int32_t X1, std::int32_t Y1, std::int32_t X2, std::int32_t Y2) {
  if (GLMode == 0) return;
  RecordRectangle(*this, X1, Y1, X2, Y2);
  FlushLineBatch();
  QOpenGLFunctions_2_1* gl = CurrentGLFunctions();
  if (!gl) return;
  const auto corners = [&] {
    gl->glVertex3f(static_cast<GLfloat>(X1), static_cast<GLfloat>(Y1), Depth);
    gl->glVertex3f(static_cast<GLfloat>(X2), static_cast<GLfloat>(Y1), Depth);
    gl->glVertex3f(static_cast<GLfloat>(X2), static_cast<GLfloat>(Y2), Depth);
    gl->glVertex3f(static_cast<GLfloat>(X1), static_cast<GLfloat>(Y2), Depth);
  };
  if (Brush.Style != TBrushStyle::bsClear) {
    ApplyBrush();
    gl->glBegin(GL_QUADS);
    corners();
    gl->glEnd();
  }
  if (Pen.Style != TPenStyle::psClear) {
    ApplyPen();
    gl->glBegin(GL_LINE_LOOP);
    corners();
    gl->glEnd();
  }
}

void TGLRC::Ellipse(std::int32_t X1, std::int32_t Y1, std::int32_t X2, std::int32_t Y2) {
  if (GLMode == 0) return;
  FlushLineBatch();
  const double rx = std::abs(X2 - X1) / 2.0, ry = std::abs(Y2 - Y1) / 2.0;
  if (rx < 0.5 || ry < 0.5) return;
  const double cx = (X1 + X2) / 2.0, cy = (Y1 + Y2) / 2.0;
  QOpenGLFunctions_2_1* gl = CurrentGLFunctions();
  if (!gl) return;
  if (Brush.Style != TBrushStyle::bsClear) {
    ApplyBrush();
    gl->glBegin(GL_POLYGON);
    for (std::int32_t i = 0; i < ArcSegments; ++i) {
      const double a = i * velmo::kTwoPi / ArcSegments;
      gl->glVertex3d(cx + std::cos(a) * rx, cy - std::sin(a) * ry, Depth);
    }
    gl->glEnd();
  }
  if (Pen.Style != TPenStyle::psClear) {
    ApplyPen();
    DrawArcStrip(cx, cy, rx, ry, 0.0, velmo::kTwoPi);
  }
}

void TGLRC::SyncOverlayFont() {
  // Every property counts, the colour too: text drawn after a change of
  // colour alone must not keep the previous colour.
  if (!(OverlayCanvas->Font == Font)) OverlayCanvas->Font = Font;
}

void TGLRC::TextOut(std::int32_t X, std::int32_t Y, std::string_view Text) {
  if (GLMode == 1) {
    RecordTextOut(*this, X, Y, Text);
    TGLTextItem item;
    item.X = X;
    item.Y = Y;
    item.Text = std::string(Text);
    item.FontName = Font.Name;
    item.Height = Font.Height;
    item.Style = static_cast<std::int32_t>(Font.Style);
    item.Color = Font.Color;
    item.Orientation = Font.Orientation;
    QueueText(std::move(item));
  } else if (GLMode == 0 && OverlayCanvas) {
    SyncOverlayFont();
    OverlayCanvas->Brush.Style = Brush.Style;
    if (Brush.Style != TBrushStyle::bsClear) OverlayCanvas->Brush.Color = Brush.Color;
    OverlayCanvas->TextOut(X, Y, Text);
  }
}

std::int32_t TGLRC::TextWidth(std::string_view Text) {
  if (GLMode == 1) return Atlas->MeasureText(Font.Name, Font.Height, static_cast<std::int32_t>(Font.Style), Text).first;
  if (GLMode == 0 && OverlayCanvas) {
    SyncOverlayFont();
    return OverlayCanvas->TextWidth(Text);
  }
  return 0;
}

std::int32_t TGLRC::TextHeight(std::string_view Text) {
  if (GLMode == 1)
    return Atlas->MeasureText(Font.Name, Font.Height, static_cast<std::int32_t>(Font.Style), Text).second;
  if (GLMode == 0 && OverlayCanvas) {
    SyncOverlayFont();
    return OverlayCanvas->TextHeight(Text);
  }
  return 0;
}

void TGLRC::TextOutTransformed(std::string_view Text, const TAffineMatrix2D& M) {
  if (GLMode != 1) {
    TCADRenderContext::TextOutTransformed(Text, M);
    return;
  }
  TGLTextItem item;
  item.Text = std::string(Text);
  item.FontName = Font.Name;
  item.Height = Font.Height;
  item.Style = static_cast<std::int32_t>(Font.Style);
  item.Color = Font.Color;
  item.Transformed = true;
  item.Matrix = M;
  QueueText(std::move(item));
}

std::int32_t TGLRC::TextAscent() {
  if (GLMode == 1) return Atlas->Ascent(Font.Name, Font.Height, static_cast<std::int32_t>(Font.Style));
  if (GLMode == 0 && OverlayCanvas) {
    SyncOverlayFont();
    return velmo::QtCanvasTextAscent(OverlayCanvas);
  }
  return static_cast<std::int32_t>(velmo::RoundHalfEven(0.79 * TextHeight("Mg")));
}

void TGLRC::DrawGraphic(const TRect& Dest, const TRawImage* Graphic, std::uint8_t Alpha) {
  if (GLMode == 1 || !OverlayCanvas || !Graphic || Alpha == 0) return;
  BlendGraphicOnCanvas(OverlayCanvas, Dest, Graphic, Alpha);
}

void TGLRC::DrawRasterImage(const TRect& Dest, const TRawImage* Image, const TRect& Source, std::uint8_t Alpha) {
  if (GLMode == 1 || !OverlayCanvas || !Image || Alpha == 0) return;
  const int w = Dest.Right - Dest.Left, h = Dest.Bottom - Dest.Top;
  if (w <= 0 || h <= 0 || Source.Right <= Source.Left || Source.Bottom <= Source.Top) return;
  const QImage image = velmo::ToQImage(*Image);
  if (image.isNull()) return;
  if (Alpha == 255) {
    OverlayCanvas->CopyRect(Dest, image, Source);
    return;
  }
  const QImage part =
      image.copy(QRect(Source.Left, Source.Top, Source.Right - Source.Left, Source.Bottom - Source.Top))
          .scaled(w, h, Qt::IgnoreAspectRatio, Qt::FastTransformation);
  velmo::BlendImageOnCanvas(*OverlayCanvas, Dest, part, Alpha, false);
}

void TGLRC::Flush() {
  FlushLineBatch();
  FlushTextQueue();
}
