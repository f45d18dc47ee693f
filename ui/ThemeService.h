// The colour themes of the user interface: eight built-in named themes, the
// current one, and the controls that listen for a change. Owner-drawn
// controls (status bar, tab strip, ...) add a listener in their constructor,
// call it once, read CurrentTheme in it and repaint, and remove it in their
// destructor. GUI thread only; no operation throws.
#pragma once

#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QWidget;

using TVLColor = std::int32_t;  // red in the low byte, then green, then blue

class TVLTheme {
 public:
  explicit TVLTheme(std::string AName) : Name(std::move(AName)) {}

  std::string Name;      // unique in the registry, ASCII case-insensitively
  std::int32_t FontSize = 9;
  std::int32_t Kind = 0;  // 0 light, 1 dark, 2 high contrast

  // The palette: 23 colours, contiguous and in this order.
  TVLColor BackColor = 0, BarColor = 0, BarTextColor = 0, BarActiveTextColor = 0, ActiveTabColor = 0,
           AltBackColor = 0, AccentColor = 0, PanelColor = 0, SubtleTextColor = 0, DividerColor = 0,
           TextColor = 0, DisabledTextColor = 0, HoverColor = 0, PressedColor = 0, SelectionColor = 0,
           SelectionBorderColor = 0, AppButtonColor = 0, AppButtonHoverColor = 0, AppButtonTextColor = 0,
           QuickAccessColor = 0, QuickAccessTextColor = 0, BorderColor = 0, FocusColor = 0;

  // Pixel sizes at 96 pixels per inch.
  std::int32_t QuickAccessHeight = 28, TabHeight = 32, PanelHeight = 86, GroupCaptionHeight = 16,
               EdgePadding = 6, LargeButtonMinWidth = 66, LargeButtonMaxWidth = 96, SmallButtonHeight = 26,
               LargeIconSize = 32, SmallIconSize = 16, ItemPadding = 4, MenuBarHeight = 26;

  bool IsDark() const { return Kind == 1; }
};

// A handler of theme changes, given the new current theme.
using TVLThemeChangeEvent = std::function<void(const TVLTheme* Theme)>;

class TVLThemeService {
 public:
  // Takes Theme; replaces a registered theme of the same name (the new one
  // becomes current if the old one was) without notifying anyone. A theme
  // with an empty name is dropped.
  static void RegisterTheme(std::unique_ptr<TVLTheme> Theme);
  // By name, ASCII case-insensitively; "Zorvek" means "Zorvek Light" and
  // "Zorvek Dark" means "Zorvek Silver". Null when unknown.
  static TVLTheme* FindTheme(const std::string& Name);
  // The current theme (the first registered when none is set); null only
  // when no theme is registered.
  static TVLTheme* CurrentTheme();
  // Makes the named theme current and notifies the listeners; an unknown
  // name or the current theme's changes nothing.
  static void SetCurrentTheme(const std::string& Name);
  // Names in registration order (List is emptied first).
  static void GetThemeNames(QStringList* List);
  static std::vector<std::string> ThemeNames();
  // Registers Handler under Owner once (an empty handler, or an owner
  // already registered, is ignored); RemoveListener forgets Owner's handler.
  static void AddListener(const void* Owner, TVLThemeChangeEvent Handler);
  static void RemoveListener(const void* Owner);
  static std::size_t ListenerCount();
  // Gives Control the current theme's background, font and text colour.
  static void ApplyToFrame(QWidget* Control);
  // Back to the eight built-in themes, "Corporate Light" current, no listeners.
  static void Reset();
};

// The user-interface font family: the first installed of the preferred
// families, "default" when none is, "Segoe UI" when there is no screen.
std::string ThemeFontName();
// The same choice over a given list of installed families (null: no screen).
std::string ChooseThemeFontName(const QStringList* Installed);

// "r,g,b" helpers for painting.
inline int ThemeRed(TVLColor C) { return C & 0xFF; }
inline int ThemeGreen(TVLColor C) { return (C >> 8) & 0xFF; }
inline int ThemeBlue(TVLColor C) { return (C >> 16) & 0xFF; }
