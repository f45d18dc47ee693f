#include "render/qt/CanvasRC.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageWriter>
#include <memory>
#include <string>
#include <string_view>

#include "canvas/CanvasImageExport.h"
#include "render/TextLayout.h"

void TCanvasRC::MoveTo(std::int32_t X, std::int32_t Y) {
  PenPos = TPoint{X, Y};
  Canvas->MoveTo(X, Y);
}

void TCanvasRC::LineTo(std::int32_t X, std::int32_t Y) {
  RecordLineTo(*this, X, Y);
  Canvas->LineTo(X, Y);
}

void TCanvasRC::SetPixel(std::int32_t X, std::int32_t Y, TColor Color) { Canvas->SetPixel(X, Y, Color); }

void TCanvasRC::Arc(std::int32_t X1, std::int32_t Y1, std::int32_t X2, std::int32_t Y2, std::int32_t SX,
                    std::int32_t SY, std::int32_t EX, std::int32_t EY) {
  Canvas->Arc(X1, Y1, X2, Y2, SX, SY, EX, EY);
}

void TCanvasRC::Polygon(std::span<const TPoint> Points) { Canvas->Polygon(Points); }

void TCanvasRC::Polyline(std::span<const TPoint> Points) {
  RecordPolyline(*this, Points);
  Canvas->Polyline(Points);
}

void TCanvasRC::FillRect(const TRect& R) { Canvas->FillRect(R); }

void TCanvasRC::Rectangle(std::int32_t X1, std::int32_t Y1, std::int32_t X2, std::int32_t Y2) {
  RecordRectangle(*this, X1, Y1, X2, Y2);
  Canvas->Rectangle(X1, Y1, X2, Y2);
}

void TCanvasRC::Ellipse(std::int32_t X1, std::int32_t Y1, std::int32_t X2, std::int32_t Y2) {
  Canvas->Ellipse(X1, Y1, X2, Y2);
}

void TCanvasRC::TextOut(std::int32_t X, std::int32_t Y, std::string_view Text) {
  RecordTextOut(*this, X, Y, Text);
  Canvas->TextOut(X, Y, Text);
}

std::int32_t TCanvasRC::TextWidth(std::string_view Text) { return Canvas->TextWidth(Text); }

std::int32_t TCanvasRC::TextHeight(std::string_view Text) { return Canvas->TextHeight(Text); }

void TCanvasRC::DrawGraphic(const TRect& Dest, const TRawImage* Graphic, std::uint8_t Alpha) {
  BlendGraphicOnCanvas(Canvas, Dest, Graphic, Alpha);
}

void TCanvasRC::DrawRasterImage(const TRect& Dest, const TRawImage* Image, const TRect& Source,
                                std::uint8_t Alpha) {
  const int w = Dest.Right - Dest.Left, h = Dest.Bottom - Dest.Top;
  if (!Image || w <= 0 || h <= 0 || Source.Right <= Source.Left || Source.Bottom <= Source.Top) return;
  if (Alpha == 0) return;
  const QImage image = velmo::ToQImage(*Image);
  if (image.isNull()) return;
  if (Alpha == 255) {
    Canvas->CopyRect(Dest, image, Source);
    return;
  }
  // The source part at the destination's size, drawn through this context's
  // own opacity drawing.
  const QImage part = image
                          .copy(QRect(Source.Left, Source.Top, Source.Right - Source.Left,
                                      Source.Bottom - Source.Top))
                          .scaled(w, h, Qt::IgnoreAspectRatio, Qt::FastTransformation);
  const TRawImage temporary = velmo::FromQImage(part);
  DrawGraphic(Dest, &temporary, Alpha);
}

void BlendGraphicOnCanvas(TCanvas* Canvas, const TRect& Dest, const TRawImage* Graphic, std::uint8_t Alpha,
                          bool Transparent) {
  if (!Canvas || !Graphic) return;
  if (Dest.Right - Dest.Left <= 0 || Dest.Bottom - Dest.Top <= 0) return;
  const QImage image = velmo::ToQImage(*Graphic);
  if (image.isNull()) return;
  velmo::BlendImageOnCanvas(*Canvas, Dest, image, Alpha, Transparent);
}

namespace {

// A context over a canvas of its own without a painter: it only measures.
class TMeasureCanvasRC : public TCanvasRC {
 public:
  TMeasureCanvasRC() : TCanvasRC(&own_) {}

 private:
  TCanvas own_;
};

// An off-screen picture for the image export: a QImage with a painter, the
// platform canvas over it and the render context over that.
class TImageSurface : public velmo::IRasterSurface {
 public:
  TImageSurface(int Width, int Height, TColor Background)
      : image_(Width, Height, QImage::Format_RGB32), canvas_(nullptr), rc_(&canvas_) {
    image_.fill(QColor(Background & 0xFF, (Background >> 8) & 0xFF, (Background >> 16) & 0xFF));
    painter_.begin(&image_);
    canvas_.SetPainter(&painter_);
  }
  TCADRenderContext& RC() override { return rc_; }
  TRawImage Image() override {
    if (painter_.isActive()) painter_.end();
    return velmo::FromQImage(image_);
  }

 private:
  QImage image_;
  QPainter painter_;
  TCanvas canvas_;
  TCanvasRC rc_;
};

bool EncodeImage(const TRawImage& Image, std::string_view Format, int Quality, std::string& Bytes) {
  Bytes.clear();
  const QByteArray format = QByteArray(Format.data(), static_cast<qsizetype>(Format.size())).toLower();
  if (!QImageWriter::supportedImageFormats().contains(format)) return false;
  QImage image = velmo::ToQImage(Image);
  if (image.isNull()) return false;
  // Formats without an alpha channel get the picture flattened.
  if (format != "png" && format != "tiff") image = image.convertToFormat(QImage::Format_RGB888);
  QByteArray data;
  QBuffer buffer(&data);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, format);
  if (format == "jpeg") writer.setQuality(Quality);
  if (!writer.write(image)) return false;
  Bytes.assign(data.constData(), static_cast<std::size_t>(data.size()));
  return true;
}

}  // namespace

void RegisterQtRenderHooks() {
  CanvasTextAscentHook = [](TCanvas* C) { return velmo::QtCanvasTextAscent(C); };
  velmo::OffscreenTextContextHook = [] { return std::unique_ptr<TCADRenderContext>(new TMeasureCanvasRC()); };
  velmo::RasterSurfaceHook = [](int Width, int Height, TColor Background) -> std::unique_ptr<velmo::IRasterSurface> {
    return std::make_unique<TImageSurface>(Width, Height, Background);
  };
  velmo::ImageEncodeHook = EncodeImage;
}
