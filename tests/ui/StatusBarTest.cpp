// The themed status bar on the offscreen platform: panel geometry (the last
// panel takes the rest), width clamping, the simple text, the owner-drawn
// rectangle, DPI scaling, theme changes keeping the bottom edge, and what
// is painted (pixel rules on a grab).
#include "ui/StatusBar.h"

#include <gtest/gtest.h>

#include <QImage>

#include "ui/ThemeService.h"

namespace {

class StatusBarTest : public ::testing::Test {
 protected:
  void SetUp() override { TVLThemeService::Reset(); }
  void TearDown() override { TVLThemeService::Reset(); }

  static void AddPanels(TVLStatusBar& Bar, std::initializer_list<int> Widths) {
    for (int w : Widths) Bar.Panels().Add().SetWidth(w);
  }
  static QImage Grab(TVLStatusBar& Bar) { return Bar.grab().toImage().convertToFormat(QImage::Format_RGB32); }
};

TEST_F(StatusBarTest, PanelRectsLastPanelTakesTheRest) {
  TVLStatusBar bar;
  bar.PixelsPerInchOverride = 96;
  bar.ThemeChanged();
  bar.resize(800, bar.height());
  AddPanels(bar, {100, 200, 50});
  const int h = bar.height();
  EXPECT_EQ(h, 24);
  EXPECT_EQ(bar.PanelRect(0), QRect(0, 0, 100, h));
  EXPECT_EQ(bar.PanelRect(1), QRect(100, 0, 200, h));
  EXPECT_EQ(bar.PanelRect(2), QRect(300, 0, 500, h));
  EXPECT_TRUE(bar.PanelRect(-1).isNull());
  EXPECT_TRUE(bar.PanelRect(3).isNull());
  EXPECT_EQ(bar.PanelAt(50), 0);
  EXPECT_EQ(bar.PanelAt(299), 1);
  EXPECT_EQ(bar.PanelAt(799), 2);
}

TEST_F(StatusBarTest, NegativeWidthIsZeroAndOverflowingPanelsLeaveTheLastEmpty) {
  TVLStatusBar bar;
  bar.resize(300, 24);
  AddPanels(bar, {-5, 400, 20});
  EXPECT_EQ(bar.Panels()[0].Width(), 0);
  EXPECT_LE(bar.PanelRect(0).width(), 0);
  EXPECT_LE(bar.PanelRect(2).width(), 0);  // starts at 400 on a 300-wide bar
  EXPECT_EQ(bar.PanelAt(10), 1);
}

TEST_F(StatusBarTest, DefaultsAndAssignment) {
  TVLStatusBar a, b;
  TVLStatusPanel& p = a.Panels().Add();
  EXPECT_EQ(p.Width(), 50);
  EXPECT_EQ(p.Text(), "");
  EXPECT_EQ(p.Style(), TStatusPanelStyle::psText);
  EXPECT_EQ(p.Alignment(), TStatusPanelAlignment::taLeftJustify);
  p.SetText("MODEL");
  p.SetWidth(70);
  p.SetAlignment(TStatusPanelAlignment::taCenter);
  b.SetPanels(a.Panels());
  ASSERT_EQ(b.Panels().Count(), 1);
  EXPECT_EQ(b.Panels()[0].Text(), "MODEL");
  EXPECT_EQ(b.Panels()[0].Width(), 70);
  EXPECT_EQ(b.Panels()[0].Alignment(), TStatusPanelAlignment::taCenter);
}

TEST_F(StatusBarTest, ScalesWithPixelsPerInch) {
  TVLStatusBar bar;
  bar.PixelsPerInchOverride = 144;
  bar.ThemeChanged();
  EXPECT_EQ(bar.height(), 36);
  EXPECT_EQ(bar.ScaleDPI(6), 9);
}

TEST_F(StatusBarTest, ThemeChangeKeepsTheBottomEdgeAndRecolours) {
  QWidget parent;
  parent.resize(600, 400);
  TVLStatusBar bar(&parent);
  bar.PixelsPerInchOverride = 96;
  bar.setGeometry(0, 376, 600, 24);
  bar.PixelsPerInchOverride = 144;
  TVLThemeService::SetCurrentTheme("Corporate Dark");
  EXPECT_EQ(bar.height(), 36);
  EXPECT_EQ(bar.geometry().bottom(), 399);

  bar.PixelsPerInchOverride = 96;
  bar.ThemeChanged();
  AddPanels(bar, {100, 100});
  const QImage dark = Grab(bar);
  EXPECT_EQ(QColor(dark.pixel(50, 12)), QColor(43, 43, 46));      // BarColor
  EXPECT_EQ(QColor(dark.pixel(50, 0)), QColor(68, 68, 72));       // BorderColor top line
  EXPECT_EQ(QColor(dark.pixel(99, 12)), QColor(68, 68, 72));      // divider after panel 0
  TVLThemeService::SetCurrentTheme("Corporate Light");
  const QImage light = Grab(bar);
  EXPECT_EQ(QColor(light.pixel(50, 12)), QColor(255, 255, 255));
}

TEST_F(StatusBarTest, TextsPaintInsideTheirPanelsAndSimpleTextHidesPanels) {
  TVLStatusBar bar;
  bar.PixelsPerInchOverride = 96;
  bar.ThemeChanged();
  bar.resize(400, 24);
  AddPanels(bar, {200, 200});
  bar.Panels()[1].SetText("WWWWWWWW");
  auto darkIn = [](const QImage& Img, int X0, int X1) {
    int n = 0;
    for (int y = 2; y < Img.height() - 1; ++y)
      for (int x = X0; x < X1; ++x)
        if (qGray(Img.pixel(x, y)) < 128) ++n;
    return n;
  };
  QImage img = Grab(bar);
  EXPECT_EQ(darkIn(img, 0, 200), 0);
  EXPECT_GT(darkIn(img, 206, 400), 0);
  EXPECT_EQ(darkIn(img, 200, 206), 0);  // texts start 6 pixels in

  bar.SetSimpleText("Ready");
  bar.SetSimplePanel(true);
  img = Grab(bar);
  EXPECT_GT(darkIn(img, 6, 200), 0);
  EXPECT_EQ(darkIn(img, 206, 400), 0);
}

TEST_F(StatusBarTest, OwnerDrawnPanelsGetAnInsetRectangle) {
  TVLStatusBar bar;
  bar.PixelsPerInchOverride = 96;
  bar.ThemeChanged();
  bar.resize(300, 24);
  AddPanels(bar, {100, 100});
  bar.Panels()[0].SetStyle(TStatusPanelStyle::psOwnerDraw);
  std::vector<QRect> rects;
  bar.OnDrawPanel = [&](TVLStatusBar&, TVLStatusPanel&, const QRect& R) { rects.push_back(R); };
  Grab(bar);
  ASSERT_EQ(rects.size(), 1u);
  EXPECT_EQ(rects[0], QRect(QPoint(1, 2), QPoint(98, 22)));
}

}  // namespace
