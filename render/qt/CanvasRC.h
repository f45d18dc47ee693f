// The render context that draws on a platform canvas (an off-screen image of
// a view, a preview, an exported image, a printer page): every operation goes
// to the canvas operation of the same name; line work and text are reported
// to an attached pick recorder; graphics and raster images can be drawn with
// an opacity.
#pragma once

#include <cstdint>

#include "render/CADRenderContext.h"
#include "render/qt/QtCanvas.h"

class TCanvasRC : public TCADRenderContext {
 public:
  // The canvas is not owned; it must outlive the context.
  explicit TCanvasRC(TCanvas* Canvas) : Canvas(Canvas) {}

  TCanvas* Canvas;

  TPen* GetPen() override { return &Canvas->Pen; }
  TBrush* GetBrush() override { return &Canvas->Brush; }
  TFont* GetFont() override { return &Canvas->Font; }
  void MoveTo(std::int32_t X, std::int32_t Y) override;
  void LineTo(std::int32_t X, std::int32_t Y) override;
  void SetPixel(std::int32_t X, std::int32_t Y, TColor Color) override;
  void Arc(std::int32_t X1, std::int32_t Y1, std::int32_t X2, std::int32_t Y2, std::int32_t SX, std::int32_t SY,
           std::int32_t EX, std::int32_t EY) override;
  void Polygon(std::span<const TPoint> Points) override;
  void Polyline(std::span<const TPoint> Points) override;
  void FillRect(const TRect& R) override;
  void Rectangle(std::int32_t X1, std::int32_t Y1, std::int32_t X2, std::int32_t Y2) override;
  void Ellipse(std::int32_t X1, std::int32_t Y1, std::int32_t X2, std::int32_t Y2) override;
  void TextOut(std::int32_t X, std::int32_t Y, std::string_view Text) override;
  std::int32_t TextWidth(std::string_view Text) override;
  std::int32_t TextHeight(std::string_view Text) override;
  void DrawGraphic(const TRect& Dest, const TRawImage* Graphic, std::uint8_t Alpha) override;
  void DrawRasterImage(const TRect& Dest, const TRawImage* Image, const TRect& Source,
                       std::uint8_t Alpha) override;
  TCanvas* GetCanvas() override { return Canvas; }
};

// Draws Graphic stretched into Dest with opacity Alpha (255 opaque, 0 not at
// all), blended against what the canvas already shows. A Transparent graphic
// leaves the canvas unchanged wherever it is pure white; the alpha channel of
// an RGBA graphic further scales the opacity of each pixel.
void BlendGraphicOnCanvas(TCanvas* Canvas, const TRect& Dest, const TRawImage* Graphic, std::uint8_t Alpha,
                          bool Transparent = false);

// Installs what the model needs from the platform canvas: the text ascent
// hook and the image export's raster surface and image encoder. Called
// once at start-up, and by tests, before drawing.
void RegisterQtRenderHooks();
