// TCanvasPaintDevice: what one frame of the drawing view needs of the surface
// it is shown on, beyond the render context through which entities draw.
//
// The canvas composes a frame (TCADCanvas::Paint) from passes: the back
// buffer, the clear, the grid, the entity pass, the previews and the
// overlays. The entity pass and the previews draw through the device's
// render context; the frame steps and the overlay primitives (tinted fills,
// stippled and XOR lines, smoothed dots, overlay text, pictures laid over the
// view) are device operations. The OpenGL view (ui/CADCanvasWidget) maps them
// onto fixed-function OpenGL; TRCPaintDevice maps them onto any render
// context, so a frame can be painted into an image or recorded in tests.
//
// Coordinates are client pixels, origin at the top left, y downwards.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "core/Geometry.h"
#include "render/CADRenderContext.h"

// A colour of the overlays: red, green, blue and opacity bytes.
struct TOverlayColor {
  std::uint8_t R = 0;
  std::uint8_t G = 0;
  std::uint8_t B = 0;
  std::uint8_t A = 255;
  friend bool operator==(const TOverlayColor&, const TOverlayColor&) = default;
};

namespace velmo {
// $00BBGGRR of the colour (opacity dropped) and back (opaque).
inline TColor OverlayToTColor(TOverlayColor C) { return C.R | (C.G << 8) | (C.B << 16); }
inline TOverlayColor TColorToOverlay(TColor C, std::uint8_t A = 255) {
  return {static_cast<std::uint8_t>(C & 0xFF), static_cast<std::uint8_t>((C >> 8) & 0xFF),
          static_cast<std::uint8_t>((C >> 16) & 0xFF), A};
}
// Line stipple patterns (factor 1): 8 pixels on and 8 off; every other pixel.
inline constexpr std::uint16_t StippleDash = 0x00FF;
inline constexpr std::uint16_t StippleDot = 0xAAAA;
inline constexpr std::uint16_t StippleNone = 0;
}  // namespace velmo

class TCanvasPaintDevice {
 public:
  virtual ~TCanvasPaintDevice() = default;

  // --- Frame steps --------------------------------------------------------------
  // The device can draw the second pass now (the OpenGL context could be
  // made current). When false the canvas asks for one later repaint and
  // ends the frame.
  virtual bool MakeCurrent() { return true; }
  // The back buffer sized to the control and filled with Color.
  virtual void PrepareBackBuffer(int Width, int Height, TColor Color);
  // Starts the first pass: the render context of the suspended frame whose
  // only output is what lands in the back buffer, or nullptr when the device
  // keeps no back buffer (the first pass is then skipped).
  virtual TCADRenderContext* BeginBackBufferPass() { return nullptr; }
  // The render context over the back buffer itself (the phantom hook paints
  // there), or nullptr.
  virtual TCADRenderContext* BackBufferRC() { return nullptr; }
  // The render context of the second pass (entities, previews, grid labels).
  virtual TCADRenderContext& FrameRC() = 0;
  // Colour (and depth) cleared to Color over Width x Height; pixel
  // coordinates set up for the whole control.
  virtual void ClearFrame(TColor Color, int Width, int Height) = 0;
  // The back buffer drawn over the whole control.
  virtual void PresentBackBuffer() {}
  // The entity frame of the render context, with the resolution of arcs
  // (segments per full circle); the end flushes batched line work and text.
  virtual void BeginEntityFrame(int ArcSegments);
  virtual void EndEntityFrame();
  // Depth test off for the overlays.
  virtual void DisableDepthTest() {}
  // The ruler picture: a render context over a picture of Width x Height
  // filled with Color, or nullptr when the rulers draw straight through
  // FrameRC.
  virtual TCADRenderContext* BeginRulerBuffer(int /*Width*/, int /*Height*/, TColor /*Color*/) { return nullptr; }
  // The ruler picture laid over the view: opacity Opacity inside the bands
  // (columns left of Band, rows from the height less Band on), clear
  // elsewhere.
  virtual void PresentRulerBuffer(int /*Band*/, std::uint8_t /*Opacity*/) {}

  // --- Overlay primitives (client pixels) ---------------------------------------
  // Filled as a fan around the first point, blended by the colour's opacity.
  virtual void FillPolygon(std::span<const TPoint> Points, TOverlayColor Color) = 0;
  // A line strip (a loop when Closed) of the given width; Stipple is a line
  // stipple pattern of factor 1 (StippleNone: solid); Xor combines the
  // colour with the screen by exclusive or.
  virtual void StrokePolyline(std::span<const TPoint> Points, bool Closed, TOverlayColor Color, float Width,
                              std::uint16_t Stipple, bool Xor = false) = 0;
  // Separate segments: points 2i and 2i + 1 are the ends of segment i.
  virtual void StrokeSegments(std::span<const TPoint> Ends, TOverlayColor Color, float Width,
                              std::uint16_t Stipple, bool Xor = false) = 0;
  // Round dots of Size pixels.
  virtual void DrawDots(std::span<const TPoint> Points, float Size, TOverlayColor Color) = 0;
  // Overlay text: its font exists (the glyph atlas of the OpenGL view).
  virtual bool HasOverlayFont() = 0;
  virtual void MeasureOverlayText(std::string_view Text, const TFont& Font, int& Width, int& Height) = 0;
  // Text with its top-left at (X, Y) in Font (its colour and orientation).
  virtual void DrawOverlayText(int X, int Y, std::string_view Text, const TFont& Font) = 0;
  // A picture stretched into Dest, blended by Alpha times its own opacity.
  virtual void DrawImage(const TRawImage& Image, const TRect& Dest, std::uint8_t Alpha) = 0;
};

// A paint device over render contexts: the second pass and every overlay
// primitive draw through Frame; with a Back context, the first pass runs
// there (a context that reports itself suspended records what a suspended
// pass draws). Stipples become dashed or dotted pens, XOR the pen mode,
// dots filled ellipses, pictures DrawGraphic.
class TRCPaintDevice : public TCanvasPaintDevice {
 public:
  explicit TRCPaintDevice(TCADRenderContext& Frame, TCADRenderContext* Back = nullptr)
      : Frame_(Frame), Back_(Back) {}

  TCADRenderContext* BeginBackBufferPass() override { return Back_; }
  TCADRenderContext* BackBufferRC() override { return Back_; }
  TCADRenderContext& FrameRC() override { return Frame_; }
  void ClearFrame(TColor Color, int Width, int Height) override;
  void FillPolygon(std::span<const TPoint> Points, TOverlayColor Color) override;
  void StrokePolyline(std::span<const TPoint> Points, bool Closed, TOverlayColor Color, float Width,
                      std::uint16_t Stipple, bool Xor = false) override;
  void StrokeSegments(std::span<const TPoint> Ends, TOverlayColor Color, float Width, std::uint16_t Stipple,
                      bool Xor = false) override;
  void DrawDots(std::span<const TPoint> Points, float Size, TOverlayColor Color) override;
  bool HasOverlayFont() override { return true; }
  void MeasureOverlayText(std::string_view Text, const TFont& Font, int& Width, int& Height) override;
  void DrawOverlayText(int X, int Y, std::string_view Text, const TFont& Font) override;
  void DrawImage(const TRawImage& Image, const TRect& Dest, std::uint8_t Alpha) override;

 private:
  // Pen of the colour, width, stipple and mode; the previous pen is kept.
  void SetStrokePen(TOverlayColor Color, float Width, std::uint16_t Stipple, bool Xor);
  TCADRenderContext& Frame_;
  TCADRenderContext* Back_;
};
