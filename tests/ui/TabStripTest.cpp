// The themed tab strip over a QTabWidget on the offscreen platform: tab
// geometry (ampersands, hidden pages, the minimum width, close boxes),
// presses that activate or close a page and are always reported, the idle
// refresh after pages change by code, and the painted colours.
#include "ui/TabStrip.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>

#include "ui/ThemeService.h"

namespace {

class TabStripTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TVLThemeService::Reset();
    strip.PixelsPerInchOverride = 96;
    strip.ThemeChanged();
    strip.resize(800, strip.height());
    strip.SetPageControl(&tabs);
  }
  void TearDown() override { TVLThemeService::Reset(); }

  void AddPage(const QString& Caption) { tabs.addTab(new QWidget, Caption); }
  int TextWidth(const QString& S) const { return QFontMetrics(strip.font()).horizontalAdvance(S); }
  void Press(QPoint At, Qt::MouseButton Button = Qt::LeftButton) {
    QMouseEvent e(QEvent::MouseButtonPress, QPointF(At), strip.mapToGlobal(QPointF(At)), Button, Button,
                  Qt::NoModifier);
    QApplication::sendEvent(&strip, &e);
  }

  QTabWidget tabs;
  TVLTabStrip strip;
};

TEST_F(TabStripTest, CaptionsDropSingleAmpersandsAndKeepDoubledOnes) {
  const std::pair<QString, QString> cases[] = {
      {"&File", "File"}, {"A && B", "A & B"}, {"&&&x", "&x"}, {"Model", "Model"}, {"end&", "end"}};
  for (const auto& [in, out] : cases) EXPECT_EQ(TVLTabStrip::DisplayCaption(in), out) << in.toStdString();
}

TEST_F(TabStripTest, TabsLayOutLeftToRightSkippingHiddenPages) {
  AddPage("Drawing1");
  AddPage("Hidden");
  AddPage("A && B");
  tabs.setTabVisible(1, false);
  const int h = strip.height();
  ASSERT_EQ(h, 26);
  const int w0 = std::max(64, TextWidth("Drawing1") + 28);
  EXPECT_EQ(strip.TabRect(0), QRect(4, 3, w0, h - 3));
  EXPECT_TRUE(strip.TabRect(1).isNull());
  const int w2 = std::max(64, TextWidth("A & B") + 28);
  EXPECT_EQ(strip.TabRect(2), QRect(4 + w0 + 2, 3, w2, h - 3));
  EXPECT_TRUE(strip.TabRect(3).isNull());
  EXPECT_TRUE(strip.TabRect(-1).isNull());
  EXPECT_EQ(strip.TabIndexAt(5, 10), 0);
  EXPECT_EQ(strip.TabIndexAt(4 + w0, 10), -1);  // the 2-pixel gap
  EXPECT_EQ(strip.TabIndexAt(4 + w0 + 2, 10), 2);
  EXPECT_EQ(strip.TabIndexAt(5, 1), -1);  // above the tabs

  strip.SetPosition(TVLTabStrip::TTabPosition::tpBottom);
  EXPECT_EQ(strip.TabRect(0), QRect(4, 0, w0, h - 3));
}

TEST_F(TabStripTest, OneLetterTabsAreSixtyFourWideEvenWithCloseButtons) {
  AddPage("X");
  EXPECT_EQ(strip.TabRect(0).width(), 64);
  tabs.setTabsClosable(true);
  EXPECT_TRUE(strip.HasCloseButton(0));
  EXPECT_EQ(strip.TabRect(0).width(), 64);
  const QRect box = strip.CloseButtonRect(strip.TabRect(0));
  EXPECT_EQ(box.width(), 14);
  EXPECT_EQ(box.height(), 12);
  EXPECT_EQ(box.left() + box.width(), 4 + 64 - 7);
}

TEST_F(TabStripTest, PressesActivateCloseAndAreAlwaysReported) {
  AddPage("One");
  AddPage("Two");
  tabs.setTabsClosable(true);
  std::vector<std::pair<Qt::MouseButton, int>> reported;
  strip.OnTabMouseDown = [&](Qt::MouseButton B, Qt::KeyboardModifiers, int I) { reported.emplace_back(B, I); };
  int changes = 0, closed = -1;
  QObject::connect(&tabs, &QTabWidget::currentChanged, [&](int) { ++changes; });
  QObject::connect(&tabs, &QTabWidget::tabCloseRequested, [&](int I) { closed = I; });

  Press(strip.TabRect(0).center());  // already active: no change
  EXPECT_EQ(changes, 0);
  Press(strip.TabRect(1).topLeft() + QPoint(3, 8));
  EXPECT_EQ(tabs.currentIndex(), 1);
  EXPECT_EQ(changes, 1);
  Press(strip.CloseButtonRect(strip.TabRect(0)).center());
  EXPECT_EQ(closed, 0);
  EXPECT_EQ(tabs.currentIndex(), 1);  // the close box does not activate
  Press(QPoint(790, 10), Qt::RightButton);
  const std::vector<std::pair<Qt::MouseButton, int>> expected = {
      {Qt::LeftButton, 0}, {Qt::LeftButton, 1}, {Qt::LeftButton, 0}, {Qt::RightButton, -1}};
  EXPECT_EQ(reported, expected);
}

TEST_F(TabStripTest, FollowsPagesChangedByCodeAtIdleTime) {
  strip.show();
  AddPage("Drawing1");
  strip.CheckPageControl();
  const QString before = strip.CaptionsKey;
  tabs.setTabText(0, "Renamed");
  strip.CheckPageControl();
  EXPECT_NE(strip.CaptionsKey, before);
  EXPECT_TRUE(strip.CaptionsKey.endsWith("Renamed"));
}

TEST_F(TabStripTest, ForgetsAPageControlThatIsDestroyed) {
  auto* other = new QTabWidget;
  other->addTab(new QWidget, "Gone");
  strip.SetPageControl(other);
  delete other;
  EXPECT_EQ(strip.PageControl(), nullptr);
  EXPECT_TRUE(strip.TabRect(0).isNull());
  EXPECT_EQ(strip.TabIndexAt(10, 10), -1);
  strip.grab();  // paints only the background
}

TEST_F(TabStripTest, PaintsTheActiveTabWithItsAccentLine) {
  AddPage("Model");
  AddPage("Layout1");
  TVLThemeService::SetCurrentTheme("Corporate Light");
  const QImage img = strip.grab().toImage();
  const QRect active = strip.TabRect(0), inactive = strip.TabRect(1);
  EXPECT_EQ(QColor(img.pixel(active.left() + 2, active.top() + 1)), QColor(15, 108, 189));  // accent
  EXPECT_EQ(QColor(img.pixel(active.left() + 2, active.bottom() - 3)), QColor(245, 246, 248));  // BackColor
  EXPECT_EQ(QColor(img.pixel(inactive.left() + 2, inactive.bottom() - 3)), QColor(255, 255, 255));  // BarColor
  EXPECT_EQ(QColor(img.pixel(790, strip.height() - 1)), QColor(225, 223, 221));  // border line
}

}  // namespace
