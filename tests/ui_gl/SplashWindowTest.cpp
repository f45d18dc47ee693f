// The splash window: the scene letter of VELMO_SPLASH, the status line and
// its "Ready", clamped percentages, the easing of the bar and when its timer
// stops, the frame's progress bar, scaling with the window, the logo and the
// version text, and the minimum display time of Finish.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <cmath>

#include "ui/SplashWindow.h"

namespace velmo {
namespace {

QRgb Rgb(std::uint32_t C) { return 0xFF000000u | C; }

TEST(SplashWindowTest, SceneLetterFromTheEnvironmentText) {
  struct Case {
    const char* Text;
    char Scene;
  };
  const Case cases[] = {{" c ", 'C'}, {"J", 'J'}, {"a", 'A'}, {"K", '\0'}, {"AB", '\0'}, {"", '\0'}, {"  ", '\0'}};
  for (const Case& c : cases) EXPECT_EQ(SplashSceneFromText(c.Text), c.Scene) << "'" << c.Text << "'";
}

TEST(SplashWindowTest, PercentagesAreClampedAndReadyIsNotStored) {
  TSplashForm splash;
  EXPECT_EQ(splash.Status(), "Initializing...");
  splash.SetProgress("Loading settings...", -5);
  EXPECT_EQ(splash.Target(), 0.0);
  EXPECT_FALSE(splash.TimerActive());  // nothing to ease
  splash.SetProgress("Loading settings...", 250);
  EXPECT_EQ(splash.Target(), 1.0);
  splash.SetProgress("Creating drawing...", 90);
  splash.SetProgress("Ready", 100);
  EXPECT_EQ(splash.Status(), "Creating drawing...");
  EXPECT_EQ(splash.ShownStatus(), "Creating drawing...");
  while (splash.TimerActive()) splash.TimerTick();
  EXPECT_EQ(splash.Shown(), 1.0);
  EXPECT_EQ(splash.ShownStatus(), "Ready");
}

TEST(SplashWindowTest, BarEasesToTheTargetAndItsTimerStopsAfter49Ticks) {
  TSplashForm splash;
  splash.SetProgress("Working...", 100);
  ASSERT_TRUE(splash.TimerActive());
  int ticks = 0;
  while (splash.TimerActive() && ticks < 1000) {
    splash.TimerTick();
    ++ticks;
  }
  // Each tick closes 12 % of the gap: after n ticks the gap is 0.88^n, below
  // 0.002 first at n = 49 (0.88^48 = 0.00216, 0.88^49 = 0.00190).
  EXPECT_EQ(ticks, 49);
  EXPECT_EQ(splash.Shown(), 1.0);
}

TEST(SplashWindowTest, FrameShowsTheBarAlongTheBottomEdge) {
  TSplashForm splash;
  const QImage& frame = splash.Frame();
  ASSERT_EQ(frame.width(), 600);
  ASSERT_EQ(frame.height(), 400);
  // At 0 % the track fills the three bottom rows; above them the background.
  EXPECT_EQ(frame.pixel(300, 399), Rgb(SplashTrack));
  EXPECT_EQ(frame.pixel(300, 397), Rgb(SplashTrack));
  EXPECT_EQ(frame.pixel(300, 396), Rgb(SplashBackground));
  splash.SetProgress("Half", 50);
  while (splash.TimerActive()) splash.TimerTick();
  // Half the width in the accent colour, the rest still the track.
  EXPECT_EQ(splash.Frame().pixel(299, 398), Rgb(SplashAccent));
  EXPECT_EQ(splash.Frame().pixel(300, 398), Rgb(SplashTrack));
}

TEST(SplashWindowTest, LargerWindowScalesEverything) {
  TSplashForm splash;
  EXPECT_EQ(splash.Scale(), 1.0);
  EXPECT_EQ(splash.LogoHeight(), 72);
  EXPECT_EQ(splash.LogoWidth(), 183);  // 72 x 366 / 144, rounded
  splash.resize(1200, 800);
  splash.SetProgress("Bigger", 0);
  EXPECT_EQ(splash.Scale(), 2.0);
  EXPECT_EQ(splash.LogoHeight(), 144);
  EXPECT_EQ(splash.Frame().width(), 1200);
  // The bar is three pixels times the scale high.
  EXPECT_EQ(splash.Frame().pixel(10, 794), Rgb(SplashTrack));
  EXPECT_EQ(splash.Frame().pixel(10, 793), Rgb(SplashBackground));
}

TEST(SplashWindowTest, LogoComposedOverABackground) {
  const QImage logo = CreateLogoBitmap(72, 0x102030);
  ASSERT_EQ(logo.width(), 183);
  ASSERT_EQ(logo.height(), 72);
  // The picture's corners are transparent: the background shows.
  EXPECT_EQ(logo.pixel(182, 0), Rgb(0x102030));
  int width = 0;
  EXPECT_TRUE(DecodeLogo(0, width).empty());
  EXPECT_EQ(width, 0);
}

// The name is drawn whole: the picture's right edge stays clear (a name cut
// off by its box would run into it) and the last letter has ink before it.
TEST(SplashWindowTest, TheNameInTheLogoIsNotCutOff) {
  int width = 0;
  const std::vector<std::uint32_t> logo = DecodeLogo(144, width);
  ASSERT_EQ(width, 366);
  const auto alpha = [&](int X, int Y) { return logo[static_cast<std::size_t>(Y * width + X)] >> 24; };
  int edgeInk = 0, lastLetterInk = 0;
  for (int y = 0; y < 144; ++y) {
    for (int x = width - 3; x < width; ++x) edgeInk += alpha(x, y) > 0 ? 1 : 0;
    for (int x = 300; x < width - 3; ++x) lastLetterInk += alpha(x, y) > 128 ? 1 : 0;
  }
  EXPECT_EQ(edgeInk, 0);
  EXPECT_GT(lastLetterInk, 50);
}

TEST(SplashWindowTest, VersionTextFromTheApplication) {
  const QString saved = QCoreApplication::applicationVersion();
  QCoreApplication::setApplicationVersion("0.1.0");
  EXPECT_EQ(GetVersionText(), "v0.1.0");
  QCoreApplication::setApplicationVersion("");
  EXPECT_EQ(GetVersionText(), "v1.0.0");
  QCoreApplication::setApplicationVersion(saved);
}

TEST(SplashWindowTest, FinishKeepsTheWindowForTheMinimumTime) {
  TSplashForm splash;
  splash.SetProgress("Ready", 100);
  QElapsedTimer clock;
  clock.start();
  splash.Finish(1500);
  EXPECT_EQ(splash.Shown(), 1.0);
  EXPECT_GE(splash.ElapsedMs(), 1500);
  // At least 400 ms after the bar was full, which took part of the wait.
  EXPECT_GE(clock.elapsed(), 400);
}

}  // namespace
}  // namespace velmo
