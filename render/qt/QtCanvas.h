// The platform canvas of the user interface: a small drawing surface over a
// QPainter that keeps the pen, brush and font as the model's plain values and
// the pen position, and applies them to the painter before each operation.
// Coordinates are integer pixels with y down; rectangles exclude their right
// and bottom edges.
#pragma once

#include <QFont>
#include <QImage>
#include <QPainter>
#include <cstdint>
#include <span>
#include <string_view>

#include "render/CADRenderContext.h"

class TCanvas {
 public:
  // A canvas without a painter only measures text.
  TCanvas() = default;
  explicit TCanvas(QPainter* Painter) : painter_(Painter) {}
  TCanvas(const TCanvas&) = delete;
  TCanvas& operator=(const TCanvas&) = delete;

  TPen Pen;
  TBrush Brush;
  TFont Font;
  // Start of the next LineTo; TextOut leaves it at the end of the text.
  TPoint PenPos{};

  QPainter* Painter() const { return painter_; }
  void SetPainter(QPainter* Painter) { painter_ = Painter; }
  // True while there is an active painter to draw on.
  bool HandleAllocated() const { return painter_ && painter_->isActive(); }

  void MoveTo(std::int32_t X, std::int32_t Y);
  void LineTo(std::int32_t X, std::int32_t Y);
  void SetPixel(std::int32_t X, std::int32_t Y, TColor Color);
  void Arc(std::int32_t X1, std::int32_t Y1, std::int32_t X2, std::int32_t Y2, std::int32_t SX, std::int32_t SY,
           std::int32_t EX, std::int32_t EY);
  void Polygon(std::span<const TPoint> Points);
  void Polyline(std::span<const TPoint> Points);
  void FillRect(const TRect& R);
  void Rectangle(std::int32_t X1, std::int32_t Y1, std::int32_t X2, std::int32_t Y2);
  void Ellipse(std::int32_t X1, std::int32_t Y1, std::int32_t X2, std::int32_t Y2);
  // Top-left of the text at (X, Y), turned about it by the font orientation;
  // a solid brush paints the text's background.
  void TextOut(std::int32_t X, std::int32_t Y, std::string_view Text);
  std::int32_t TextWidth(std::string_view Text);
  std::int32_t TextHeight(std::string_view Text);
  // The font's ascent from its metrics; round(0.79 * TextHeight("Mg")) when
  // the metrics give none.
  std::int32_t TextAscent();

  // The image stretched into Dest (alpha of the image respected).
  void StretchDraw(const TRect& Dest, const QImage& Image);
  // The image at its own size with its top-left at (X, Y).
  void Draw(std::int32_t X, std::int32_t Y, const QImage& Image);
  // The SourceRect part of Source stretched into Dest.
  void CopyRect(const TRect& Dest, const QImage& Source, const TRect& SourceRect);
  // What the canvas shows in R (RGB32), when its device can be read back
  // (an image or pixmap under a translation at most).
  bool ReadRect(const TRect& R, QImage& Out);

  // The QFont for the current font values (cached).
  const QFont& QtFont();

 private:
  void ApplyPen(bool WithMode);
  void ApplyBrush();
  void ApplyPlain();

  QPainter* painter_ = nullptr;
  QFont qfont_;
  TFont qfontKey_;
  const QPaintDevice* qfontDevice_ = nullptr;
  bool qfontValid_ = false;
};

namespace velmo {

// The RGB of a colour, $00BBGGRR, with the platform's system colours
// ($80000000 + index) resolved to a fixed light palette.
std::uint32_t ColorToRGB(TColor Color);
QColor ToQColor(TColor Color, int Alpha = 255);
// The font as Qt sees it: "default" or an empty name is the application's
// font; a negative height is the character height in pixels, a positive one
// the cell height; with height 0 a size in points, else the default size.
QFont MakeQFont(const TFont& Font, const QPaintDevice* Device = nullptr);

// The pixels of a raw image as a QImage of its own (empty when the image's
// size, stride or byte count do not fit together).
QImage ToQImage(const TRawImage& Image);
// A QImage as rows of R, G, B, A bytes.
TRawImage FromQImage(const QImage& Image);

// Blends Image, stretched into Dest, over what the canvas shows: each channel
// becomes (image * a + canvas * (255 - a)) div 255 with a = Alpha (times the
// pixel's own alpha / 255). With Transparent, pure white pixels of the image
// leave the canvas as it is.
void BlendImageOnCanvas(TCanvas& Canvas, const TRect& Dest, const QImage& Image, std::uint8_t Alpha,
                        bool Transparent);

// CanvasTextAscent for the canvases of this user interface.
std::int32_t QtCanvasTextAscent(TCanvas* Canvas);

}  // namespace velmo
