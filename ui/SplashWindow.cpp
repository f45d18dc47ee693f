#include "ui/SplashWindow.h"

#include <QCoreApplication>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <random>

#include "core/NumberText.h"
#include "core/TextUtils.h"

TSplashForm* SplashForm = nullptr;

namespace velmo {
namespace {

constexpr int kDesignWidth = 600;
constexpr int kDesignHeight = 400;
constexpr char kScenes[] = "ABCDEFGHIJ";
constexpr char kTagline[] = "Drafting, civil design and survey";

// A $RRGGBB palette constant as a colour for pens, brushes and the window.
QColor RgbToColor(std::uint32_t C) { return QColor((C >> 16) & 0xFF, (C >> 8) & 0xFF, C & 0xFF); }

int RoundScaled(double V) { return static_cast<int>(RoundHalfEven(V)); }

// The built-in logo picture, 366 x 144 with an alpha channel: the mark (an
// accent chevron over a drawing-sheet corner) and the product's name.
const QImage& LogoPicture() {
  static const QImage picture = [] {
    QImage img(366, 144, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // The sheet corner.
    p.setPen(QPen(RgbToColor(SplashMid), 6, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.drawPolyline(QPolygonF({QPointF(12, 30), QPointF(12, 132), QPointF(114, 132)}));
    // The chevron.
    QPainterPath v;
    v.moveTo(22, 18);
    v.lineTo(48, 18);
    v.lineTo(66, 92);
    v.lineTo(84, 18);
    v.lineTo(110, 18);
    v.lineTo(78, 120);
    v.lineTo(54, 120);
    v.closeSubpath();
    p.fillPath(v, RgbToColor(SplashAccent));
    // The name, as large as fits its box (at most 84 pixels): the font the
    // system has may be wider than the one the box was drawn for, and a
    // clipped name reads as another word.
    const QRect box(128, 0, 238, 144);
    QFont f("DejaVu Sans");
    f.setBold(true);
    int size = 84;
    for (; size > 8; size -= 2) {
      f.setPixelSize(size);
      if (QFontMetrics(f).boundingRect("Velmo").width() <= box.width() - 6) break;
    }
    f.setPixelSize(size);
    p.setFont(f);
    p.setPen(RgbToColor(SplashInk));
    p.drawText(box, Qt::AlignLeft | Qt::AlignVCenter, "Velmo");
    return img;
  }();
  return picture;
}

}  // namespace

char SplashSceneFromText(const std::string& Text) {
  const std::string t = AsciiUpper(Trim(Text));
  if (t.size() == 1 && std::string_view(kScenes).find(t[0]) != std::string_view::npos) return t[0];
  return '\0';
}

std::vector<std::uint32_t> DecodeLogo(int Height, int& Width) {
  Width = 0;
  const QImage src = LogoPicture().convertToFormat(QImage::Format_RGBA64);
  const int w = src.width();
  const int h = src.height();
  if (w <= 0 || h <= 0 || Height <= 0) return {};
  Width = std::max(1, RoundScaled(static_cast<double>(Height) * w / h));
  std::vector<std::uint32_t> out(static_cast<std::size_t>(Width) * static_cast<std::size_t>(Height));
  for (int i = 0; i < Height; ++i) {
    const int y0 = i * h / Height;
    const int y1 = std::min(h, std::max(y0 + 1, (i + 1) * h / Height));
    for (int j = 0; j < Width; ++j) {
      const int x0 = j * w / Width;
      const int x1 = std::min(w, std::max(x0 + 1, (j + 1) * w / Width));
      double sa = 0, sr = 0, sg = 0, sb = 0;
      int n = 0;
      for (int y = y0; y < y1; ++y) {
        const QRgba64* row = reinterpret_cast<const QRgba64*>(src.constScanLine(y));
        for (int x = x0; x < x1; ++x) {
          const QRgba64 px = row[x];
          const double a = px.alpha() / 65535.0;
          sa += a;
          sr += px.red() / 257.0 * a;
          sg += px.green() / 257.0 * a;
          sb += px.blue() / 257.0 * a;
          ++n;
        }
      }
      if (n == 0) n = 1;
      const auto channel = [n](double S) {
        return static_cast<std::uint32_t>(std::clamp<std::int64_t>(RoundHalfEven(S / n), 0, 255));
      };
      const std::uint32_t a =
          static_cast<std::uint32_t>(std::clamp<std::int64_t>(RoundHalfEven(255.0 * sa / n), 0, 255));
      out[static_cast<std::size_t>(i) * static_cast<std::size_t>(Width) + static_cast<std::size_t>(j)] =
          (a << 24) | (channel(sr) << 16) | (channel(sg) << 8) | channel(sb);
    }
  }
  return out;
}

}  // namespace velmo

std::string GetVersionText() {
  const QString v = QCoreApplication::applicationVersion();
  if (!v.isEmpty()) return "v" + v.toStdString();
  return "v1.0.0";
}

QImage CreateLogoBitmap(int Height, std::uint32_t BackColor) {
  int width = 0;
  const int h = std::max(1, Height);
  const std::vector<std::uint32_t> px = velmo::DecodeLogo(h, width);
  if (width <= 0) return QImage();
  QImage img(width, h, QImage::Format_RGB32);
  for (int y = 0; y < h; ++y) {
    QRgb* row = reinterpret_cast<QRgb*>(img.scanLine(y));
    for (int x = 0; x < width; ++x) {
      const std::uint32_t s =
          px[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
      const std::uint32_t a = s >> 24;
      std::uint32_t c = 0;
      for (int shift = 0; shift <= 16; shift += 8) {
        const std::uint32_t dst = (BackColor >> shift) & 0xFF;
        const std::uint32_t src = (s >> shift) & 0xFF;
        c |= std::min<std::uint32_t>(255, dst * (255 - a) / 255 + src) << shift;
      }
      row[x] = 0xFF000000u | c;
    }
  }
  return img;
}

TSplashForm::TSplashForm(QWidget* Parent) : QWidget(Parent, Qt::SplashScreen | Qt::FramelessWindowHint) {
  FormCreate();
}

void TSplashForm::FormCreate() {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setWindowTitle("Velmo");
  resize(velmo::kDesignWidth, velmo::kDesignHeight);
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->geometry().center() - QPoint(velmo::kDesignWidth / 2, velmo::kDesignHeight / 2));
  FStatus = "Initializing...";
  FVersion = GetVersionText();
  FCreatedAt.start();
  QPalette pal = palette();
  pal.setColor(QPalette::Window, velmo::RgbToColor(velmo::SplashBackground));
  setPalette(pal);
  const QStringList families = QFontDatabase::families();
  if (families.contains("JetBrains Mono"))
    FMonoFont = "JetBrains Mono";
  else if (families.contains("Consolas"))
    FMonoFont = "Consolas";
  else
    FMonoFont = "DejaVu Sans Mono";
  BuildScene();
  FTimer = new QTimer(this);
  FTimer->setInterval(16);
  connect(FTimer, &QTimer::timeout, this, [this] { TimerTick(); });
  RenderFrame();
}

TSplashForm::~TSplashForm() = default;

bool TSplashForm::TimerActive() const { return FTimer->isActive(); }

std::string TSplashForm::ShownStatus() const { return FShown >= 1.0 ? std::string("Ready") : FStatus; }

void TSplashForm::BuildScene() {
  const char* env = std::getenv("VELMO_SPLASH");
  const char scene = velmo::SplashSceneFromText(env != nullptr ? env : "");
  if (scene != '\0') {
    FScene = scene;
  } else {
    std::mt19937 gen(static_cast<std::uint32_t>(FCreatedAt.msecsSinceReference()));
    FScene = velmo::kScenes[std::uniform_int_distribution<int>(0, 9)(gen)];
  }
  // The scene's drawing items join here once the vignettes are drawn.
}

void TSplashForm::SetProgress(const std::string& Text, int Percent) {
  if (Text != "Ready") FStatus = Text;
  FTarget = std::clamp(Percent, 0, 100) / 100.0;
  if (FShown != FTarget)
    FTimer->start();
  else
    FTimer->stop();
  RenderFrame();
  update();
  ProcessMessages();
}

void TSplashForm::TimerTick() {
  FShown += (FTarget - FShown) * 0.12;
  if (std::fabs(FTarget - FShown) < 0.002) {
    FShown = FTarget;
    FTimer->stop();
  }
  RenderFrame();
  update();
}

void TSplashForm::ProcessMessages() { QCoreApplication::processEvents(QEventLoop::AllEvents); }

void TSplashForm::Finish(int MinTotalMs) {
  FTarget = 1.0;
  FTimer->start();
  while (FShown < 1.0 && !QCoreApplication::closingDown()) {
    QThread::msleep(10);
    ProcessMessages();
  }
  QElapsedTimer full;
  full.start();
  for (;;) {
    if (full.elapsed() >= 400 && FCreatedAt.elapsed() >= MinTotalMs) return;
    if (QCoreApplication::closingDown()) return;
    QThread::msleep(20);
    ProcessMessages();
  }
}

void TSplashForm::ResizeBuffers() {
  FWidth = std::max(1, width());
  FHeight = std::max(1, height());
  FScale = static_cast<double>(FWidth) / velmo::kDesignWidth;
  FPixels.assign(static_cast<std::size_t>(FWidth) * static_cast<std::size_t>(FHeight), 0);
  FBitmap = QImage(FWidth, FHeight, QImage::Format_RGB32);
  LoadLogo();
}

void TSplashForm::LoadLogo() {
  const int h = std::max(1, velmo::RoundScaled(72 * FScale));
  int w = 0;
  FLogo = velmo::DecodeLogo(h, w);
  FLogoWidth = w;
  FLogoHeight = w > 0 ? h : 0;
}

void TSplashForm::RenderFrame() {
  if (std::max(1, width()) != FWidth || std::max(1, height()) != FHeight) ResizeBuffers();
  const double s = FScale;
  std::fill(FPixels.begin(), FPixels.end(), velmo::SplashBackground);
  // The logo over the background.
  const int lx = velmo::RoundScaled(48 * s);
  const int ly = velmo::RoundScaled(147 * s);
  for (int y = 0; y < FLogoHeight; ++y) {
    const int fy = ly + y;
    if (fy < 0 || fy >= FHeight) continue;
    for (int x = 0; x < FLogoWidth; ++x) {
      const int fx = lx + x;
      if (fx < 0 || fx >= FWidth) continue;
      const std::uint32_t src =
          FLogo[static_cast<std::size_t>(y) * static_cast<std::size_t>(FLogoWidth) + static_cast<std::size_t>(x)];
      const std::uint32_t a = src >> 24;
      if (a == 0) continue;
      std::uint32_t& dst =
          FPixels[static_cast<std::size_t>(fy) * static_cast<std::size_t>(FWidth) + static_cast<std::size_t>(fx)];
      std::uint32_t c = 0;
      for (int shift = 0; shift <= 16; shift += 8) {
        const std::uint32_t d = (dst >> shift) & 0xFF;
        c |= std::min<std::uint32_t>(255, d * (255 - a) / 255 + ((src >> shift) & 0xFF)) << shift;
      }
      dst = c;
    }
  }
  for (int y = 0; y < FHeight; ++y) {
    QRgb* row = reinterpret_cast<QRgb*>(FBitmap.scanLine(y));
    const std::uint32_t* in = FPixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(FWidth);
    for (int x = 0; x < FWidth; ++x) row[x] = 0xFF000000u | in[x];
  }
  QPainter p(&FBitmap);
  QFont f(FMonoFont);
  f.setPixelSize(std::max(1, velmo::RoundScaled(12 * s)));
  p.setFont(f);
  const QFontMetrics fm12(f);
  p.setPen(velmo::RgbToColor(velmo::SplashMid));
  p.drawText(velmo::RoundScaled(47 * s), velmo::RoundScaled(236 * s) + fm12.ascent(), velmo::kTagline);
  p.setPen(velmo::RgbToColor(velmo::SplashInk));
  p.drawText(velmo::RoundScaled(47 * s), velmo::RoundScaled(368 * s) + fm12.ascent(), QString::fromStdString(FVersion));
  f.setPixelSize(std::max(1, velmo::RoundScaled(11 * s)));
  p.setFont(f);
  const QFontMetrics fm11(f);
  const QString status = QString::fromStdString(ShownStatus());
  p.setPen(velmo::RgbToColor(velmo::SplashDim));
  p.drawText(velmo::RoundScaled(576 * s) - fm11.horizontalAdvance(status), velmo::RoundScaled(369 * s) + fm11.ascent(),
             status);
  const int barTop = velmo::RoundScaled(397 * s);
  p.fillRect(QRect(QPoint(0, barTop), QPoint(FWidth - 1, FHeight - 1)), velmo::RgbToColor(velmo::SplashTrack));
  const int filled = velmo::RoundScaled(FWidth * FShown);
  if (filled > 0) p.fillRect(QRect(0, barTop, filled, FHeight - barTop), velmo::RgbToColor(velmo::SplashAccent));
}

void TSplashForm::paintEvent(QPaintEvent*) { FormPaint(); }

void TSplashForm::FormPaint() {
  if (FBitmap.isNull()) return;
  if (width() != FWidth || height() != FHeight) RenderFrame();
  QPainter p(this);
  p.drawImage(0, 0, FBitmap);
}
