// The render context of the drawing view: fixed-function OpenGL in the
// view's current context, in window pixels (the view sets an orthographic
// projection with y down, near -1, far 1, before each frame).
//
// Line work is batched: LineTo and Polyline segments and SetPixel points go
// to client-side vertex arrays drawn with one call each; only a change of
// line width or an immediate-mode primitive breaks the batch. Text is queued
// and drawn from the glyph atlas at the end of the frame (or at Flush), on top
// of the frame's line work. Between BeginFrame(0, overlay) and the next
// BeginFrame(1, ...) the context is suspended: line work is dropped and text
// and images go to the overlay canvas instead.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "render/CADRenderContext.h"
#include "render/qt/GlyphAtlas.h"
#include "render/qt/QtCanvas.h"

// One vertex of a batch, handed to OpenGL as an interleaved array: three
// floats at offsets 0, 4, 8 and four colour bytes at 12..15, 16 bytes apart.
struct TGLBatchVertex {
  float X = 0.0f;
  float Y = 0.0f;
  float Z = 0.0f;
  std::uint8_t R = 0;
  std::uint8_t G = 0;
  std::uint8_t B = 0;
  std::uint8_t A = 0;
};
static_assert(sizeof(TGLBatchVertex) == 16, "the vertex layout is fixed");

struct TGLTextItem {
  std::int32_t X = 0;  // top-left of the text
  std::int32_t Y = 0;
  std::string Text;
  std::string FontName;
  std::int32_t Height = 0;  // negative: character height in pixels
  std::int32_t Style = 0;   // bold 1, italic 2
  TColor Color = 0;
  std::int32_t Orientation = 0;  // tenths of a degree
  bool Transformed = false;
  TAffineMatrix2D Matrix;  // used when Transformed
};

class TGLRC : public TCADRenderContext {
 public:
  // Needs no OpenGL context; the atlas creates its texture on first use.
  TGLRC();
  ~TGLRC() override;
  TGLRC(const TGLRC&) = delete;
  TGLRC& operator=(const TGLRC&) = delete;

  TPen Pen;
  TBrush Brush;
  TFont Font;
  std::int32_t GLMode = 1;  // 1 draw with OpenGL; 0 suspended
  TCanvas* OverlayCanvas = nullptr;  // not owned; text and images while suspended
  TPoint GLPenPos{};  // start of the next LineTo
  // Opacity of pen-coloured line work and of PolygonZ fills: the interface's
  // FillOpacity under this context's own name.
  std::uint8_t& Alpha = FillOpacity;
  std::int32_t ArcSegments = 48;  // segments of a full circle, never below 4
  std::unique_ptr<TGLGlyphAtlas> Atlas;
  std::vector<TGLTextItem> TextQueue;
  std::int32_t TextCount = 0;
  std::int32_t TextCapacity = 0;
  std::vector<TGLBatchVertex> LineBatch;  // two vertices per segment
  std::int32_t LineCount = 0;
  std::int32_t LineCapacity = 0;
  float LineWidth = 1.0f;
  std::vector<TGLBatchVertex> PointBatch;
  std::int32_t PointCount = 0;
  std::int32_t PointCapacity = 0;

  void SetArcSegments(std::int32_t N);
  // Starts a frame in Mode 1 (OpenGL) or 0 (suspended, drawing text and
  // images on Overlay, which may be nullptr). In mode 1 it puts the OpenGL
  // state into the form the context relies on.
  void BeginFrame(std::int32_t Mode, TCanvas* Overlay);
  void EndFrame();
  void FlushLineBatch();
  void FlushTextQueue();

  TPen* GetPen() override { return &Pen; }
  TBrush* GetBrush() override { return &Brush; }
  TFont* GetFont() override { return &Font; }
  void MoveTo(std::int32_t X, std::int32_t Y) override;
  void LineTo(std::int32_t X, std::int32_t Y) override;
  void SetPixel(std::int32_t X, std::int32_t Y, TColor Color) override;
  // Added to the line batch with its fractions kept.
  void LineSegmentF(double X1, double Y1, double X2, double Y2) override;
  void Arc(std::int32_t X1, std::int32_t Y1, std::int32_t X2, std::int32_t Y2, std::int32_t SX, std::int32_t SY,
           std::int32_t EX, std::int32_t EY) override;
  void Polygon(std::span<const TPoint> Points) override;
  void Polyline(std::span<const TPoint> Points) override;
  void PolygonZ(std::span<const TProjectedPoint> Points, std::int32_t Count) override;
  void PolylineZ(std::span<const TProjectedPoint> Points, std::int32_t Count) override;
  void FillRect(const TRect& R) override;
  void Rectangle(std::int32_t X1, std::int32_t Y1, std::int32_t X2, std::int32_t Y2) override;
  void Ellipse(std::int32_t X1, std::int32_t Y1, std::int32_t X2, std::int32_t Y2) override;
  void TextOut(std::int32_t X, std::int32_t Y, std::string_view Text) override;
  std::int32_t TextWidth(std::string_view Text) override;
  std::int32_t TextHeight(std::string_view Text) override;
  void TextOutTransformed(std::string_view Text, const TAffineMatrix2D& M) override;
  std::int32_t TextAscent() override;
  void DrawGraphic(const TRect& Dest, const TRawImage* Graphic, std::uint8_t Alpha) override;
  void DrawRasterImage(const TRect& Dest, const TRawImage* Image, const TRect& Source,
                       std::uint8_t Alpha) override;
  void Flush() override;
  bool IsOpenGL() override { return true; }
  bool IsSuspended() override { return GLMode == 0; }
  TCanvas* GetCanvas() override { return OverlayCanvas; }

 private:
  void AddLine(std::int32_t X1, std::int32_t Y1, float Z1, std::int32_t X2, std::int32_t Y2, float Z2) {
    AddLineF(static_cast<float>(X1), static_cast<float>(Y1), Z1, static_cast<float>(X2), static_cast<float>(Y2),
             Z2);
  }
  void AddLineF(float X1, float Y1, float Z1, float X2, float Y2, float Z2);
  void AddPoint(std::int32_t X, std::int32_t Y, float Z, std::uint8_t R, std::uint8_t G, std::uint8_t B,
                std::uint8_t A);
  void ApplyPen();
  void ApplyBrush();
  void DrawArcStrip(double CX, double CY, double RX, double RY, double A0, double A1);
  void FillPolygon(std::span<const TPoint> Points);
  void SyncOverlayFont();
  void QueueText(TGLTextItem Item);
};

namespace velmo {

// Segments of an arc strip of the given sweep (radians) when a full circle
// has ArcSegments: round(ArcSegments * Sweep / 2 pi), at least 4.
std::int32_t ArcStripSegments(std::int32_t ArcSegments, double Sweep);

// Ear clipping of a simple polygon in screen pixels, as the OpenGL context
// fills it: the triangles in the order they are emitted. A corner is an ear
// when it turns with the polygon and no other vertex lies inside its
// triangle or on its edges. A self-intersecting or degenerate polygon yields
// the ears that are found plus one last triangle of the first three
// remaining vertices.
std::vector<std::array<TPoint, 3>> TriangulatePolygon(std::span<const TPoint> Points);

}  // namespace velmo
