#include "render/qt/QtCanvas.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QPaintEngine>
#include <QPixmap>
#include <QPolygon>
#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "core/NumberText.h"
#include "render/qt/QtText.h"

namespace {

// Light-theme values ($00BBGGRR) of the platform's system colours, by index.
constexpr std::uint32_t kSystemColors[] = {
    0xC8C8C8,  //  0 scroll bar
    0x000000,  //  1 desktop
    0xD1B499,  //  2 active caption
    0xDBCDBF,  //  3 inactive caption
    0xF0F0F0,  //  4 menu
    0xFFFFFF,  //  5 window
    0x646464,  //  6 window frame
    0x000000,  //  7 menu text
    0x000000,  //  8 window text
    0x000000,  //  9 caption text
    0xB4B4B4,  // 10 active border
    0xFCF7F4,  // 11 inactive border
    0xABABAB,  // 12 application workspace
    0xFF9933,  // 13 highlight
    0xFFFFFF,  // 14 highlight text
    0xF0F0F0,  // 15 button face
    0xA0A0A0,  // 16 button shadow
    0x6D6D6D,  // 17 grey text
    0x000000,  // 18 button text
    0x000000,  // 19 inactive caption text
    0xFFFFFF,  // 20 button highlight
    0x696969,  // 21 3-D dark shadow
    0xE3E3E3,  // 22 3-D light
    0x000000,  // 23 info text
    0xE1FFFF,  // 24 info background
    0x000000,  // 25 (unused)
    0xCC6600,  // 26 hot light
    0xEAD1B9,  // 27 gradient active caption
    0xF2E4D7,  // 28 gradient inactive caption
    0xFF9933,  // 29 menu highlight
    0xF0F0F0,  // 30 menu bar
    0xF0F0F0,  // 31 form
};

bool IsDefaultFontName(const std::string& Name) {
  if (Name.empty()) return true;
  static constexpr std::string_view kDefault = "default";
  if (Name.size() != kDefault.size()) return false;
  for (std::size_t i = 0; i < Name.size(); ++i) {
    char c = Name[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != kDefault[i]) return false;
  }
  return true;
}

struct NormalRect {
  int L, T, W, H;
};

NormalRect Normalize(std::int32_t X1, std::int32_t Y1, std::int32_t X2, std::int32_t Y2) {
  const int l = std::min(X1, X2), t = std::min(Y1, Y2);
  return {l, t, std::max(X1, X2) - l, std::max(Y1, Y2) - t};
}

Qt::PenStyle ToQtPenStyle(TPenStyle S) {
  switch (S) {
    case TPenStyle::psDash:
      return Qt::DashLine;
    case TPenStyle::psDot:
      return Qt::DotLine;
    case TPenStyle::psDashDot:
      return Qt::DashDotLine;
    case TPenStyle::psDashDotDot:
      return Qt::DashDotDotLine;
    case TPenStyle::psClear:
      return Qt::NoPen;
    default:
      return Qt::SolidLine;
  }
}

Qt::BrushStyle ToQtBrushStyle(TBrushStyle S) {
  switch (S) {
    case TBrushStyle::bsClear:
      return Qt::NoBrush;
    case TBrushStyle::bsHorizontal:
      return Qt::HorPattern;
    case TBrushStyle::bsVertical:
      return Qt::VerPattern;
    case TBrushStyle::bsFDiagonal:  // top-left to bottom-right
      return Qt::FDiagPattern;
    case TBrushStyle::bsBDiagonal:  // bottom-left to top-right
      return Qt::BDiagPattern;
    case TBrushStyle::bsCross:
      return Qt::CrossPattern;
    case TBrushStyle::bsDiagCross:
      return Qt::DiagCrossPattern;
    default:
      return Qt::SolidPattern;
  }
}

}  // namespace

namespace velmo {

std::uint32_t ColorToRGB(TColor Color) {
  const auto c = static_cast<std::uint32_t>(Color);
  if ((c & 0xFF000000u) == 0x80000000u) {
    const std::uint32_t index = c & 0xFFu;
    return index < std::size(kSystemColors) ? kSystemColors[index] : 0u;
  }
  return c & 0xFFFFFFu;
}

QColor ToQColor(TColor Color, int Alpha) {
  const std::uint32_t rgb = ColorToRGB(Color);
  return QColor(static_cast<int>(rgb & 0xFF), static_cast<int>((rgb >> 8) & 0xFF),
                static_cast<int>((rgb >> 16) & 0xFF), Alpha);
}

QFont MakeQFont(const TFont& Font, const QPaintDevice* Device) {
  QFont f;
  if (!IsDefaultFontName(Font.Name)) f.setFamily(ToQString(Font.Name));
  f.setBold((Font.Style & fsBold) != 0);
  f.setItalic((Font.Style & fsItalic) != 0);
  f.setUnderline((Font.Style & fsUnderline) != 0);
  f.setStrikeOut((Font.Style & fsStrikeOut) != 0);
  if (Font.Height < 0) {
    f.setPixelSize(-Font.Height);
  } else if (Font.Height > 0) {
    // A cell height: pick the character size whose ascent plus descent
    // comes closest to it.
    f.setPixelSize(Font.Height);
    const int cell = QFontMetrics(f, Device).height();
    if (cell > 0 && cell != Font.Height) {
      const double px = static_cast<double>(Font.Height) * Font.Height / cell;
      f.setPixelSize(std::max(1, static_cast<int>(RoundHalfEven(px))));
    }
  } else if (Font.Size != 0) {
    f.setPointSize(std::abs(Font.Size));
  }
  return f;
}

QImage ToQImage(const TRawImage& Image) {
  int bpp = 4;
  QImage::Format fmt = QImage::Format_RGBA8888;
  switch (Image.Format) {
    case TRawImageFormat::rifRGBA8:
      break;
    case TRawImageFormat::rifRGB8:
      bpp = 3;
      fmt = QImage::Format_RGB888;
      break;
    case TRawImageFormat::rifGray8:
      bpp = 1;
      fmt = QImage::Format_Grayscale8;
      break;
  }
  if (Image.Width <= 0 || Image.Height <= 0) return {};
  const std::int64_t row = static_cast<std::int64_t>(Image.Width) * bpp;
  if (Image.Stride < row) return {};
  const std::int64_t need = static_cast<std::int64_t>(Image.Stride) * (Image.Height - 1) + row;
  if (need > static_cast<std::int64_t>(Image.Bytes.size())) return {};
  const QImage view(Image.Bytes.data(), Image.Width, Image.Height, Image.Stride, fmt);
  return view.copy();
}

TRawImage FromQImage(const QImage& Image) {
  TRawImage raw;
  if (Image.isNull()) return raw;
  const QImage rgba = Image.convertToFormat(QImage::Format_RGBA8888);
  raw.Width = rgba.width();
  raw.Height = rgba.height();
  raw.Stride = raw.Width * 4;
  raw.Format = TRawImageFormat::rifRGBA8;
  raw.Bytes.resize(static_cast<std::size_t>(raw.Stride) * static_cast<std::size_t>(raw.Height));
  for (int y = 0; y < raw.Height; ++y)
    std::copy_n(rgba.constScanLine(y), raw.Stride, raw.Bytes.begin() + static_cast<std::ptrdiff_t>(y) * raw.Stride);
  return raw;
}

void BlendImageOnCanvas(TCanvas& Canvas, const TRect& Dest, const QImage& Image, std::uint8_t Alpha,
                        bool Transparent) {
  const int w = Dest.Right - Dest.Left;
  const int h = Dest.Bottom - Dest.Top;
  if (Image.isNull() || w <= 0 || h <= 0 || Alpha == 0 || !Canvas.HandleAllocated()) return;

  QImage fg = Image.convertToFormat(QImage::Format_ARGB32);
  if (fg.width() != w || fg.height() != h) fg = fg.scaled(w, h, Qt::IgnoreAspectRatio, Qt::FastTransformation);
  auto keyOutWhite = [&] {
    for (int y = 0; y < h; ++y) {
      auto* line = reinterpret_cast<QRgb*>(fg.scanLine(y));
      for (int x = 0; x < w; ++x)
        if ((line[x] & 0xFFFFFFu) == 0xFFFFFFu) line[x] = 0;
    }
  };

  if (Alpha == 255) {
    if (Transparent) keyOutWhite();
    Canvas.StretchDraw(Dest, fg);
    return;
  }

  QImage bg;
  if (!Canvas.ReadRect(Dest, bg)) {
    // A device that cannot be read back (a printer, a widget): let the
    // painter blend.
    if (Transparent) keyOutWhite();
    QPainter* p = Canvas.Painter();
    const qreal saved = p->opacity();
    p->setOpacity(Alpha / 255.0);
    Canvas.StretchDraw(Dest, fg);
    p->setOpacity(saved);
    return;
  }

  for (int y = 0; y < h; ++y) {
    const auto* fl = reinterpret_cast<const QRgb*>(fg.constScanLine(y));
    auto* bl = reinterpret_cast<QRgb*>(bg.scanLine(y));
    for (int x = 0; x < w; ++x) {
      const QRgb f = fl[x];
      if (Transparent && (f & 0xFFFFFFu) == 0xFFFFFFu) continue;
      const QRgb b = bl[x];
      const int a = Alpha * qAlpha(f) / 255;
      const int r = (qRed(f) * a + qRed(b) * (255 - a)) / 255;
      const int g = (qGreen(f) * a + qGreen(b) * (255 - a)) / 255;
      const int blue = (qBlue(f) * a + qBlue(b) * (255 - a)) / 255;
      bl[x] = qRgb(r, g, blue);
    }
  }
  Canvas.Draw(Dest.Left, Dest.Top, bg);
}

std::int32_t QtCanvasTextAscent(TCanvas* Canvas) { return Canvas ? Canvas->TextAscent() : 0; }

}  // namespace velmo

using velmo::ToQColor;
using velmo::ToQString;

const QFont& TCanvas::QtFont() {
  const QPaintDevice* device = painter_ && painter_->isActive() ? painter_->device() : nullptr;
  const bool same = qfontValid_ && device == qfontDevice_ && qfontKey_.Name == Font.Name &&
                    qfontKey_.Height == Font.Height && qfontKey_.Size == Font.Size && qfontKey_.Style == Font.Style;
  if (!same) {
    qfont_ = velmo::MakeQFont(Font, device);
    qfontKey_ = Font;
    qfontDevice_ = device;
    qfontValid_ = true;
  }
  return qfont_;
}

void TCanvas::ApplyPen(bool WithMode) {
  QPen p;
  if (Pen.Style == TPenStyle::psClear) {
    p = QPen(Qt::NoPen);
  } else {
    const int w = std::max(1, Pen.Width);
    p.setColor(ToQColor(Pen.Color));
    p.setWidth(w);
    p.setCosmetic(true);
    p.setStyle(ToQtPenStyle(Pen.Style));
    p.setCapStyle(w > 1 ? Qt::RoundCap : Qt::FlatCap);
    p.setJoinStyle(Qt::RoundJoin);
  }
  painter_->setPen(p);
  QPainter::CompositionMode mode = QPainter::CompositionMode_SourceOver;
  if (WithMode && Pen.Mode != TPenMode::pmCopy && painter_->paintEngine() &&
      painter_->paintEngine()->hasFeature(QPaintEngine::RasterOpModes))
    mode = Pen.Mode == TPenMode::pmXor ? QPainter::RasterOp_SourceXorDestination : QPainter::RasterOp_NotDestination;
  painter_->setCompositionMode(mode);
}

void TCanvas::ApplyBrush() {
  QBrush b(ToQColor(Brush.Color), ToQtBrushStyle(Brush.Style));
  painter_->setBrush(b);
  painter_->setBackgroundMode(Qt::TransparentMode);
}

void TCanvas::ApplyPlain() { painter_->setCompositionMode(QPainter::CompositionMode_SourceOver); }

void TCanvas::MoveTo(std::int32_t X, std::int32_t Y) { PenPos = TPoint{X, Y}; }

void TCanvas::LineTo(std::int32_t X, std::int32_t Y) {
  if (HandleAllocated()) {
    ApplyPen(true);
    painter_->drawLine(PenPos.X, PenPos.Y, X, Y);
  }
  PenPos = TPoint{X, Y};
}

void TCanvas::SetPixel(std::int32_t X, std::int32_t Y, TColor Color) {
  if (!HandleAllocated()) return;
  ApplyPlain();
  painter_->fillRect(QRect(X, Y, 1, 1), ToQColor(Color));
}

void TCanvas::Arc(std::int32_t X1, std::int32_t Y1, std::int32_t X2, std::int32_t Y2, std::int32_t SX,
                  std::int32_t SY, std::int32_t EX, std::int32_t EY) {
  if (!HandleAllocated()) return;
  const NormalRect r = Normalize(X1, Y1, X2, Y2);
  if (r.W <= 0 || r.H <= 0) return;
  // Angles of the rays from the centre, measured on the ellipse scaled to a
  // circle, counter-clockwise on screen.
  const double cx = (X1 + X2) / 2.0, cy = (Y1 + Y2) / 2.0;
  const double rx = r.W / 2.0, ry = r.H / 2.0;
  const double a0 = std::atan2(-(SY - cy) / ry, (SX - cx) / rx);
  const double a1 = std::atan2(-(EY - cy) / ry, (EX - cx) / rx);
  double sweep = a1 - a0;
  while (sweep <= 0.0) sweep += 2.0 * std::numbers::pi;
  const auto toSixteenths = [](double rad) {
    return static_cast<int>(velmo::RoundHalfEven(rad * 180.0 / std::numbers::pi * 16.0));
  };
  ApplyPen(true);
  painter_->setBrush(Qt::NoBrush);
  painter_->drawArc(QRect(r.L, r.T, r.W - 1, r.H - 1), toSixteenths(a0), toSixteenths(sweep));
}

void TCanvas::Polygon(std::span<const TPoint> Points) {
  if (!HandleAllocated() || Points.empty()) return;
  QPolygon poly(static_cast<int>(Points.size()));
  for (std::size_t i = 0; i < Points.size(); ++i) poly.setPoint(static_cast<int>(i), Points[i].X, Points[i].Y);
  ApplyPen(true);
  ApplyBrush();
  painter_->drawPolygon(poly, Qt::OddEvenFill);
}

void TCanvas::Polyline(std::span<const TPoint> Points) {
  if (!HandleAllocated() || Points.size() < 2) return;
  QPolygon poly(static_cast<int>(Points.size()));
  for (std::size_t i = 0; i < Points.size(); ++i) poly.setPoint(static_cast<int>(i), Points[i].X, Points[i].Y);
  ApplyPen(true);
  painter_->drawPolyline(poly);
}

void TCanvas::FillRect(const TRect& R) {
  if (!HandleAllocated() || Brush.Style == TBrushStyle::bsClear) return;
  const int w = R.Right - R.Left, h = R.Bottom - R.Top;
  if (w <= 0 || h <= 0) return;
  ApplyPlain();
  painter_->fillRect(QRect(R.Left, R.Top, w, h), QBrush(ToQColor(Brush.Color), ToQtBrushStyle(Brush.Style)));
}

void TCanvas::Rectangle(std::int32_t X1, std::int32_t Y1, std::int32_t X2, std::int32_t Y2) {
  if (!HandleAllocated()) return;
  const NormalRect r = Normalize(X1, Y1, X2, Y2);
  if (r.W <= 0 || r.H <= 0) return;
  if (Brush.Style != TBrushStyle::bsClear) {
    ApplyPlain();
    painter_->fillRect(QRect(r.L, r.T, r.W, r.H), QBrush(ToQColor(Brush.Color), ToQtBrushStyle(Brush.Style)));
  }
  if (Pen.Style != TPenStyle::psClear) {
    ApplyPen(true);
    painter_->setBrush(Qt::NoBrush);
    // An aliased outline of QRect(x, y, w, h) covers columns x .. x + w.
    painter_->drawRect(QRect(r.L, r.T, r.W - 1, r.H - 1));
  }
}

void TCanvas::Ellipse(std::int32_t X1, std::int32_t Y1, std::int32_t X2, std::int32_t Y2) {
  if (!HandleAllocated()) return;
  const NormalRect r = Normalize(X1, Y1, X2, Y2);
  if (r.W <= 0 || r.H <= 0) return;
  ApplyPen(true);
  ApplyBrush();
  if (Pen.Style == TPenStyle::psClear)
    painter_->drawEllipse(QRectF(r.L, r.T, r.W, r.H));
  else
    painter_->drawEllipse(QRect(r.L, r.T, r.W - 1, r.H - 1));
}

void TCanvas::TextOut(std::int32_t X, std::int32_t Y, std::string_view Text) {
  if (!HandleAllocated()) return;
  const QFont& f = QtFont();
  const QFontMetrics fm(f, painter_->device());
  const QString s = ToQString(Text);
  const int w = fm.horizontalAdvance(s);
  painter_->save();
  painter_->setCompositionMode(QPainter::CompositionMode_SourceOver);
  painter_->translate(X, Y);
  // Qt turns clockwise on a y-down device; the orientation is counter-clockwise.
  if (Font.Orientation != 0) painter_->rotate(-Font.Orientation / 10.0);
  if (Brush.Style == TBrushStyle::bsSolid && !s.isEmpty())
    painter_->fillRect(QRect(0, 0, w, fm.height()), ToQColor(Brush.Color));
  painter_->setFont(f);
  painter_->setPen(ToQColor(Font.Color));
  painter_->drawText(QPoint(0, fm.ascent()), s);
  painter_->restore();
  PenPos = TPoint{X + w, Y};
}

std::int32_t TCanvas::TextWidth(std::string_view Text) {
  const QFont& f = QtFont();
  return QFontMetrics(f, HandleAllocated() ? painter_->device() : nullptr).horizontalAdvance(ToQString(Text));
}

std::int32_t TCanvas::TextHeight(std::string_view) {
  const QFont& f = QtFont();
  return QFontMetrics(f, HandleAllocated() ? painter_->device() : nullptr).height();
}

std::int32_t TCanvas::TextAscent() {
  const QFont& f = QtFont();
  const int ascent = QFontMetrics(f, HandleAllocated() ? painter_->device() : nullptr).ascent();
  if (ascent > 0) return ascent;
  return static_cast<std::int32_t>(velmo::RoundHalfEven(0.79 * TextHeight("Mg")));
}

void TCanvas::StretchDraw(const TRect& Dest, const QImage& Image) {
  const int w = Dest.Right - Dest.Left, h = Dest.Bottom - Dest.Top;
  if (!HandleAllocated() || Image.isNull() || w <= 0 || h <= 0) return;
  ApplyPlain();
  painter_->drawImage(QRect(Dest.Left, Dest.Top, w, h), Image);
}

void TCanvas::Draw(std::int32_t X, std::int32_t Y, const QImage& Image) {
  if (!HandleAllocated() || Image.isNull()) return;
  ApplyPlain();
  painter_->drawImage(QPoint(X, Y), Image);
}

void TCanvas::CopyRect(const TRect& Dest, const QImage& Source, const TRect& SourceRect) {
  const int w = Dest.Right - Dest.Left, h = Dest.Bottom - Dest.Top;
  const int sw = SourceRect.Right - SourceRect.Left, sh = SourceRect.Bottom - SourceRect.Top;
  if (!HandleAllocated() || Source.isNull() || w <= 0 || h <= 0 || sw <= 0 || sh <= 0) return;
  ApplyPlain();
  painter_->drawImage(QRect(Dest.Left, Dest.Top, w, h), Source, QRect(SourceRect.Left, SourceRect.Top, sw, sh));
}

bool TCanvas::ReadRect(const TRect& R, QImage& Out) {
  const int w = R.Right - R.Left, h = R.Bottom - R.Top;
  if (!HandleAllocated() || w <= 0 || h <= 0) return false;
  const QTransform t = painter_->deviceTransform();
  if (t.type() > QTransform::TxTranslate) return false;
  const QRect area = QRect(R.Left, R.Top, w, h)
                         .translated(static_cast<int>(velmo::RoundHalfEven(t.dx())),
                                     static_cast<int>(velmo::RoundHalfEven(t.dy())));
  QPaintDevice* device = painter_->device();
  if (device->devType() == QInternal::Image) {
    const auto* image = static_cast<const QImage*>(device);
    if (image->devicePixelRatio() != 1.0) return false;
    Out = image->copy(area).convertToFormat(QImage::Format_RGB32);
    return true;
  }
  if (device->devType() == QInternal::Pixmap) {
    const auto* pixmap = static_cast<const QPixmap*>(device);
    if (pixmap->devicePixelRatio() != 1.0) return false;
    Out = pixmap->copy(area).toImage().convertToFormat(QImage::Format_RGB32);
    return true;
  }
  return false;
}
