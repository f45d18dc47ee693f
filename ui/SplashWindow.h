// TSplashForm: the borderless 600 x 400 window shown in the middle of the
// screen while the program starts: the logo with a tagline under it, the
// version text, a status line and a progress bar three pixels high along the
// bottom edge, on a dark background. The frame is rendered in software into
// one image that the window copies to the screen; the bar eases toward each
// reported percentage while messages are processed.
//
// The animated technical vignettes of the right-hand two thirds are not
// drawn yet; the scene letter is still chosen (VELMO_SPLASH) so that they
// can join without changing the start-up.
#pragma once

#include <QElapsedTimer>
#include <QImage>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <string>
#include <vector>

class QTimer;

namespace velmo {
// The splash palette, $RRGGBB.
inline constexpr std::uint32_t SplashBackground = 0x1C2026;
inline constexpr std::uint32_t SplashAccent = 0xF58220;
inline constexpr std::uint32_t SplashInk = 0xE6E9ED;
inline constexpr std::uint32_t SplashMid = 0xC5CAD1;
inline constexpr std::uint32_t SplashDim = 0x8E959E;
inline constexpr std::uint32_t SplashTrack = 0x3A4049;

// The scene letter a VELMO_SPLASH value selects (trimmed, upper-cased, one
// of "ABCDEFGHIJ"); '\0' when it selects none (a random scene is taken).
char SplashSceneFromText(const std::string& Text);

// The logo scaled to Height pixels by box filtering the built-in picture:
// premultiplied $AARRGGBB pixels, rows top to bottom; Width is 0 (and the
// result empty) when there is no picture.
std::vector<std::uint32_t> DecodeLogo(int Height, int& Width);
}  // namespace velmo

// "v" + the application version, else "v1.0.0".
std::string GetVersionText();

// A new image of the logo, Height pixels high, composed over BackColor
// ($RRGGBB); empty when there is no logo.
QImage CreateLogoBitmap(int Height, std::uint32_t BackColor);

class TSplashForm : public QWidget {
  Q_OBJECT

 public:
  // The window, hidden; buffers sized, timer off, status "Initializing...".
  explicit TSplashForm(QWidget* Parent = nullptr);
  ~TSplashForm() override;

  // Reports a start-up step: the text (except "Ready", which is shown by
  // itself once the bar is full), the percentage clamped to 0..100 as the
  // bar's target; then one turn of the message queue.
  void SetProgress(const std::string& Text, int Percent);
  // Runs the bar to 100 %, keeps the window 400 ms longer and in any case
  // until MinTotalMs have passed since creation, processing messages. Each
  // wait ends at once when the application is shutting down.
  void Finish(int MinTotalMs);

  // --- State, for the start-up sequence and the tests -------------------------------------
  const std::string& Status() const { return FStatus; }
  // What the status line shows now.
  std::string ShownStatus() const;
  const std::string& Version() const { return FVersion; }
  double Target() const { return FTarget; }
  double Shown() const { return FShown; }
  bool TimerActive() const;
  char Scene() const { return FScene; }
  double Scale() const { return FScale; }
  int LogoHeight() const { return FLogoHeight; }
  int LogoWidth() const { return FLogoWidth; }
  const QImage& Frame() const { return FBitmap; }
  // Milliseconds since creation.
  std::int64_t ElapsedMs() const { return FCreatedAt.elapsed(); }
  // One animation step (the timer's tick).
  void TimerTick();

 protected:
  void paintEvent(QPaintEvent* Event) override;

 private:
  // The window's set-up: palette, font, scene, timer, the first frame.
  void FormCreate();
  // The frame copied to the window (re-rendered first when the size changed).
  void FormPaint();
  void BuildScene();
  void RenderFrame();
  void ResizeBuffers();
  void LoadLogo();
  void ProcessMessages();

  std::string FStatus;
  std::string FVersion;
  QElapsedTimer FCreatedAt;
  QString FMonoFont;
  double FScale = 1.0;
  char FScene = 'A';
  double FTarget = 0.0;
  double FShown = 0.0;
  QTimer* FTimer = nullptr;
  QImage FBitmap;
  std::vector<std::uint32_t> FPixels;
  int FWidth = 0;
  int FHeight = 0;
  std::vector<std::uint32_t> FLogo;
  int FLogoWidth = 0;
  int FLogoHeight = 0;
};

// The process-wide splash while the main window is being created; nullptr
// before and after.
extern TSplashForm* SplashForm;
