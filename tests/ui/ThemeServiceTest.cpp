// The theme service: the built-in themes and their order, lookups with the
// legacy names, replacing and switching themes, listeners (including one that
// removes itself while notified), the font choice and a themed frame.
#include "ui/ThemeService.h"

#include <gtest/gtest.h>

#include <QWidget>

namespace {

class ThemeServiceTest : public ::testing::Test {
 protected:
  void SetUp() override { TVLThemeService::Reset(); }
  void TearDown() override { TVLThemeService::Reset(); }
};

TEST_F(ThemeServiceTest, BuiltInThemesInOrderWithCorporateLightCurrent) {
  const std::vector<std::string> expected = {"Corporate Light", "Corporate Blue", "Corporate Silver",
                                             "Corporate Dark",  "Corporate Contrast", "Zorvek Light",
                                             "Zorvek Silver",   "Zorvek Gray"};
  EXPECT_EQ(TVLThemeService::ThemeNames(), expected);
  QStringList list{"stale"};
  TVLThemeService::GetThemeNames(&list);
  EXPECT_EQ(list.size(), 8);
  EXPECT_EQ(list.front(), "Corporate Light");
  TVLThemeService::GetThemeNames(nullptr);  // nothing happens
  ASSERT_NE(TVLThemeService::CurrentTheme(), nullptr);
  EXPECT_EQ(TVLThemeService::CurrentTheme()->Name, "Corporate Light");
}

TEST_F(ThemeServiceTest, PaletteKindsAndMetrics) {
  struct TCase {
    const char* Name;
    int Kind;
    TVLColor Back, Text, Focus;
  };
  const TCase cases[] = {
      {"Corporate Light", 0, 245 | 246 << 8 | 248 << 16, 32 | 31 << 8 | 30 << 16, 15 | 108 << 8 | 189 << 16},
      {"Corporate Dark", 1, 32 | 32 << 8 | 34 << 16, 230 | 230 << 8 | 230 << 16, 90 | 170 << 8 | 240 << 16},
      {"Corporate Contrast", 2, 255 | 255 << 8 | 255 << 16, 0, 255 | 220 << 8},
      {"Zorvek Gray", 1, 54 | 62 << 8 | 76 << 16, 230 | 234 << 8 | 240 << 16, 238 | 152 << 8 | 39 << 16},
  };
  for (const TCase& c : cases) {
    const TVLTheme* theme = TVLThemeService::FindTheme(c.Name);
    ASSERT_NE(theme, nullptr) << c.Name;
    EXPECT_EQ(theme->Kind, c.Kind) << c.Name;
    EXPECT_EQ(theme->BackColor, c.Back) << c.Name;
    EXPECT_EQ(theme->TextColor, c.Text) << c.Name;
    EXPECT_EQ(theme->FocusColor, c.Focus) << c.Name;
    EXPECT_EQ(theme->FontSize, 9);
    EXPECT_EQ(theme->TabHeight + theme->PanelHeight + theme->GroupCaptionHeight + theme->QuickAccessHeight, 162);
  }
}

TEST_F(ThemeServiceTest, FindThemeResolvesLegacyNamesCaseInsensitively) {
  const std::pair<const char*, const char*> cases[] = {
      {"zORVEK", "Zorvek Light"},      {"ZORVEK DARK", "Zorvek Silver"}, {"corporate dark", "Corporate Dark"},
      {"Zorvek Gray", "Zorvek Gray"},
  };
  for (const auto& [name, found] : cases) {
    const TVLTheme* theme = TVLThemeService::FindTheme(name);
    ASSERT_NE(theme, nullptr) << name;
    EXPECT_EQ(theme->Name, found);
  }
  EXPECT_EQ(TVLThemeService::FindTheme("Solarised"), nullptr);
}

TEST_F(ThemeServiceTest, SwitchingNotifiesOnlyOnARealChange) {
  std::vector<std::string> seen;
  int owner = 0;
  TVLThemeService::AddListener(&owner, [&](const TVLTheme* T) { seen.push_back(T->Name); });
  TVLThemeService::SetCurrentTheme("Corporate Light");  // already current
  TVLThemeService::SetCurrentTheme("No Such Theme");
  EXPECT_TRUE(seen.empty());
  TVLThemeService::SetCurrentTheme("corporate dark");
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0], "Corporate Dark");
  EXPECT_TRUE(TVLThemeService::CurrentTheme()->IsDark());
}

TEST_F(ThemeServiceTest, ListenersAreKeptOnceAndMayRemoveThemselvesWhileNotified) {
  int a = 0, b = 0;
  int callsA = 0, callsB = 0;
  TVLThemeService::AddListener(&a, [&](const TVLTheme*) {
    ++callsA;
    TVLThemeService::RemoveListener(&a);
  });
  TVLThemeService::AddListener(&a, [&](const TVLTheme*) { callsA += 100; });  // same owner: ignored
  TVLThemeService::AddListener(&b, [&](const TVLTheme*) { ++callsB; });
  TVLThemeService::AddListener(&b, nullptr);
  EXPECT_EQ(TVLThemeService::ListenerCount(), 2u);
  TVLThemeService::SetCurrentTheme("Corporate Blue");
  EXPECT_EQ(callsA, 1);
  EXPECT_EQ(callsB, 1);
  EXPECT_EQ(TVLThemeService::ListenerCount(), 1u);
  TVLThemeService::RemoveListener(&b);
  TVLThemeService::RemoveListener(&b);  // unknown now: ignored
  EXPECT_EQ(TVLThemeService::ListenerCount(), 0u);
}

TEST_F(ThemeServiceTest, RegisteringReplacesByNameWithoutNotifying) {
  int owner = 0, calls = 0;
  TVLThemeService::AddListener(&owner, [&](const TVLTheme*) { ++calls; });
  auto fresh = std::make_unique<TVLTheme>("corporate light");
  fresh->BackColor = 0x123456;
  TVLTheme* raw = fresh.get();
  TVLThemeService::RegisterTheme(std::move(fresh));
  EXPECT_EQ(TVLThemeService::CurrentTheme(), raw);
  EXPECT_EQ(TVLThemeService::ThemeNames().size(), 8u);
  EXPECT_EQ(TVLThemeService::ThemeNames().back(), "corporate light");
  EXPECT_EQ(calls, 0);

  TVLThemeService::RegisterTheme(std::make_unique<TVLTheme>(""));
  TVLThemeService::RegisterTheme(nullptr);
  EXPECT_EQ(TVLThemeService::ThemeNames().size(), 8u);
}

TEST_F(ThemeServiceTest, FontChoice) {
  const QStringList none{"Comic Neue", "Fira Mono"};
  const QStringList some{"Fira Mono", "dejavu sans", "Cantarell"};
  const QStringList empty;
  EXPECT_EQ(ChooseThemeFontName(&none), "default");
  EXPECT_EQ(ChooseThemeFontName(&some), "DejaVu Sans");
  EXPECT_EQ(ChooseThemeFontName(&empty), "default");
  EXPECT_EQ(ChooseThemeFontName(nullptr), "Segoe UI");
  EXPECT_FALSE(ThemeFontName().empty());
}

TEST_F(ThemeServiceTest, ApplyToFrameUsesTheCurrentTheme) {
  QWidget frame;
  TVLThemeService::SetCurrentTheme("Corporate Dark");
  TVLThemeService::ApplyToFrame(&frame);
  EXPECT_EQ(frame.palette().color(QPalette::Window), QColor(32, 32, 34));
  EXPECT_EQ(frame.palette().color(QPalette::WindowText), QColor(230, 230, 230));
  EXPECT_EQ(frame.font().pointSize(), 9);
  TVLThemeService::ApplyToFrame(nullptr);  // nothing happens
}

}  // namespace
