#include "ui/ThemeService.h"

#include <QApplication>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QPalette>
#include <QWidget>
#include <array>

#include "core/TextUtils.h"

namespace {

struct TThemeState {
  std::vector<std::unique_ptr<TVLTheme>> Themes;
  struct TListener {
    const void* Owner;
    TVLThemeChangeEvent Handler;
  };
  std::vector<TListener> Listeners;
  TVLTheme* Current = nullptr;
};

struct TRgb {
  int R, G, B;
};

constexpr std::array<const char*, 8> BuiltInNames = {"Corporate Light", "Corporate Blue",  "Corporate Silver",
                                                      "Corporate Dark",  "Corporate Contrast", "Zorvek Light",
                                                      "Zorvek Silver",   "Zorvek Gray"};
constexpr std::array<int, 8> BuiltInKinds = {0, 0, 0, 1, 2, 0, 1, 1};

struct TColorRow {
  TVLColor TVLTheme::*Field;
  TRgb Values[8];
};

// The built-in palettes: one row per colour, one column per theme above.
const TColorRow BuiltInColors[] = {
    {&TVLTheme::BackColor,
     {{245, 246, 248}, {236, 240, 244}, {243, 243, 245}, {32, 32, 34},
      {255, 255, 255}, {236, 239, 243}, {188, 194, 202}, {54, 62, 76}}},
    {&TVLTheme::BarColor,
     {{255, 255, 255}, {0, 90, 158}, {236, 236, 238}, {43, 43, 46},
      {0, 0, 0}, {255, 255, 255}, {156, 164, 174}, {46, 54, 66}}},
    {&TVLTheme::BarTextColor,
     {{68, 68, 68}, {214, 230, 245}, {60, 60, 60}, {200, 200, 200},
      {255, 255, 255}, {96, 104, 118}, {244, 246, 248}, {198, 206, 216}}},
    {&TVLTheme::BarActiveTextColor,
     {{15, 108, 189}, {0, 90, 158}, {32, 32, 32}, {255, 255, 255},
      {0, 0, 0}, {29, 39, 59}, {29, 39, 59}, {255, 255, 255}}},
    {&TVLTheme::ActiveTabColor,
     {{255, 255, 255}, {255, 255, 255}, {250, 250, 250}, {32, 32, 34},
      {255, 255, 255}, {255, 255, 255}, {214, 218, 224}, {59, 68, 83}}},
    {&TVLTheme::AltBackColor,
     {{243, 242, 241}, {16, 110, 180}, {226, 226, 228}, {58, 58, 62},
      {40, 40, 40}, {243, 244, 246}, {172, 178, 186}, {70, 80, 96}}},
    {&TVLTheme::AccentColor,
     {{15, 108, 189}, {0, 90, 158}, {68, 114, 148}, {90, 170, 240},
      {255, 220, 0}, {238, 152, 39}, {238, 152, 39}, {238, 152, 39}}},
    {&TVLTheme::PanelColor,
     {{255, 255, 255}, {255, 255, 255}, {248, 248, 248}, {32, 32, 34},
      {255, 255, 255}, {255, 255, 255}, {204, 208, 214}, {59, 68, 83}}},
    {&TVLTheme::SubtleTextColor,
     {{96, 94, 92}, {70, 84, 98}, {90, 90, 90}, {170, 170, 170},
      {0, 0, 0}, {110, 118, 130}, {62, 70, 84}, {186, 194, 206}}},
    {&TVLTheme::DividerColor,
     {{225, 223, 221}, {210, 220, 230}, {210, 210, 212}, {68, 68, 72},
      {0, 0, 0}, {226, 230, 235}, {158, 164, 172}, {88, 98, 114}}},
    {&TVLTheme::TextColor,
     {{32, 31, 30}, {32, 40, 48}, {36, 36, 36}, {230, 230, 230},
      {0, 0, 0}, {29, 39, 59}, {29, 39, 59}, {230, 234, 240}}},
    {&TVLTheme::DisabledTextColor,
     {{161, 159, 157}, {150, 160, 170}, {150, 150, 150}, {120, 120, 124},
      {90, 90, 90}, {160, 166, 176}, {108, 116, 128}, {146, 154, 166}}},
    {&TVLTheme::HoverColor,
     {{243, 242, 241}, {232, 240, 248}, {230, 230, 232}, {58, 58, 62},
      {255, 248, 180}, {255, 244, 226}, {224, 216, 198}, {76, 86, 102}}},
    {&TVLTheme::PressedColor,
     {{237, 235, 233}, {214, 228, 242}, {220, 220, 222}, {70, 70, 74},
      {255, 220, 0}, {255, 232, 196}, {210, 196, 168}, {40, 46, 58}}},
    {&TVLTheme::SelectionColor,
     {{225, 236, 247}, {214, 228, 242}, {222, 232, 240}, {40, 70, 100},
      {255, 248, 180}, {255, 244, 226}, {228, 210, 176}, {92, 78, 52}}},
    {&TVLTheme::SelectionBorderColor,
     {{15, 108, 189}, {0, 90, 158}, {68, 114, 148}, {90, 170, 240},
      {0, 0, 0}, {238, 152, 39}, {238, 152, 39}, {238, 152, 39}}},
    {&TVLTheme::AppButtonColor,
     {{15, 108, 189}, {0, 69, 126}, {68, 114, 148}, {15, 108, 189},
      {255, 220, 0}, {29, 39, 59}, {29, 39, 59}, {29, 39, 59}}},
    {&TVLTheme::AppButtonHoverColor,
     {{12, 90, 158}, {0, 56, 102}, {54, 96, 126}, {28, 122, 204},
      {255, 240, 120}, {238, 152, 39}, {238, 152, 39}, {238, 152, 39}}},
    {&TVLTheme::AppButtonTextColor,
     {{255, 255, 255}, {255, 255, 255}, {255, 255, 255}, {255, 255, 255},
      {0, 0, 0}, {255, 255, 255}, {255, 255, 255}, {255, 255, 255}}},
    {&TVLTheme::QuickAccessColor,
     {{255, 255, 255}, {0, 90, 158}, {236, 236, 238}, {43, 43, 46},
      {0, 0, 0}, {255, 255, 255}, {166, 174, 184}, {46, 54, 66}}},
    {&TVLTheme::QuickAccessTextColor,
     {{50, 49, 48}, {255, 255, 255}, {40, 40, 40}, {220, 220, 220},
      {255, 255, 255}, {29, 39, 59}, {29, 39, 59}, {230, 234, 240}}},
    {&TVLTheme::BorderColor,
     {{225, 223, 221}, {190, 205, 216}, {200, 200, 202}, {68, 68, 72},
      {0, 0, 0}, {214, 220, 228}, {138, 146, 156}, {96, 106, 122}}},
    {&TVLTheme::FocusColor,
     {{15, 108, 189}, {0, 90, 158}, {68, 114, 148}, {90, 170, 240},
      {255, 220, 0}, {238, 152, 39}, {238, 152, 39}, {238, 152, 39}}},
};

void RegisterBuiltIns(TThemeState& S) {
  for (std::size_t t = 0; t < BuiltInNames.size(); ++t) {
    auto theme = std::make_unique<TVLTheme>(BuiltInNames[t]);
    theme->Kind = BuiltInKinds[t];
    for (const TColorRow& row : BuiltInColors) {
      const TRgb& c = row.Values[t];
      (*theme).*row.Field = c.R | (c.G << 8) | (c.B << 16);
    }
    S.Themes.push_back(std::move(theme));
  }
  S.Current = S.Themes.front().get();
}

TThemeState& State() {
  static TThemeState state = [] {
    TThemeState s;
    RegisterBuiltIns(s);
    return s;
  }();
  return state;
}

}  // namespace

void TVLThemeService::Reset() {
  TThemeState& s = State();
  s.Listeners.clear();
  s.Current = nullptr;
  s.Themes.clear();
  RegisterBuiltIns(s);
}

TVLTheme* TVLThemeService::FindTheme(const std::string& Name) {
  std::string name = Name;
  if (velmo::SameTextAscii(name, "Zorvek"))
    name = "Zorvek Light";
  else if (velmo::SameTextAscii(name, "Zorvek Dark"))
    name = "Zorvek Silver";
  for (const auto& theme : State().Themes)
    if (velmo::SameTextAscii(theme->Name, name)) return theme.get();
  return nullptr;
}

void TVLThemeService::RegisterTheme(std::unique_ptr<TVLTheme> Theme) {
  if (!Theme || Theme->Name.empty()) return;
  TThemeState& s = State();
  bool wasCurrent = false;
  if (TVLTheme* old = FindTheme(Theme->Name)) {
    wasCurrent = s.Current == old;
    if (wasCurrent) s.Current = nullptr;
    std::erase_if(s.Themes, [old](const std::unique_ptr<TVLTheme>& T) { return T.get() == old; });
  }
  TVLTheme* added = Theme.get();
  s.Themes.push_back(std::move(Theme));
  if (wasCurrent || !s.Current) s.Current = added;
}

TVLTheme* TVLThemeService::CurrentTheme() {
  TThemeState& s = State();
  if (!s.Current && !s.Themes.empty()) s.Current = s.Themes.front().get();
  return s.Current;
}

void TVLThemeService::SetCurrentTheme(const std::string& Name) {
  TThemeState& s = State();
  TVLTheme* theme = FindTheme(Name);
  if (!theme || theme == s.Current) return;
  s.Current = theme;
  // A snapshot: a handler may add or remove listeners while it runs.
  const std::vector<TThemeState::TListener> snapshot = s.Listeners;
  for (const auto& listener : snapshot)
    if (listener.Handler) listener.Handler(theme);
}

void TVLThemeService::GetThemeNames(QStringList* List) {
  if (!List) return;
  List->clear();
  for (const std::string& name : ThemeNames()) List->append(QString::fromStdString(name));
}

std::vector<std::string> TVLThemeService::ThemeNames() {
  std::vector<std::string> names;
  for (const auto& theme : State().Themes) names.push_back(theme->Name);
  return names;
}

void TVLThemeService::AddListener(const void* Owner, TVLThemeChangeEvent Handler) {
  if (!Handler) return;
  TThemeState& s = State();
  for (const auto& listener : s.Listeners)
    if (listener.Owner == Owner) return;
  s.Listeners.push_back({Owner, std::move(Handler)});
}

void TVLThemeService::RemoveListener(const void* Owner) {
  std::erase_if(State().Listeners, [Owner](const TThemeState::TListener& L) { return L.Owner == Owner; });
}

std::size_t TVLThemeService::ListenerCount() { return State().Listeners.size(); }

void TVLThemeService::ApplyToFrame(QWidget* Control) {
  const TVLTheme* theme = CurrentTheme();
  if (!Control || !theme) return;
  QPalette palette = Control->palette();
  const QColor back(ThemeRed(theme->BackColor), ThemeGreen(theme->BackColor), ThemeBlue(theme->BackColor));
  const QColor text(ThemeRed(theme->TextColor), ThemeGreen(theme->TextColor), ThemeBlue(theme->TextColor));
  palette.setColor(QPalette::Window, back);
  palette.setColor(QPalette::Base, back);
  palette.setColor(QPalette::WindowText, text);
  palette.setColor(QPalette::Text, text);
  palette.setColor(QPalette::ButtonText, text);
  Control->setPalette(palette);
  Control->setAutoFillBackground(true);
  QFont font = Control->font();
  const std::string family = ThemeFontName();
  if (family != "default") font.setFamily(QString::fromStdString(family));
  font.setPointSize(theme->FontSize);
  font.setHintingPreference(QFont::PreferFullHinting);
  Control->setFont(font);
}

std::string ChooseThemeFontName(const QStringList* Installed) {
  if (!Installed) return "Segoe UI";
  static const char* const preferred[] = {"Segoe UI",  "Liberation Sans", "Nimbus Sans",
                                          "DejaVu Sans", "Cantarell",    "Ubuntu",
                                          "Helvetica Neue", "Helvetica", "Lucida Grande"};
  for (const char* candidate : preferred)
    for (const QString& family : *Installed)
      if (velmo::SameTextAscii(family.toStdString(), candidate)) return candidate;
  return "default";
}

std::string ThemeFontName() {
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return ChooseThemeFontName(nullptr);
  const QStringList families = QFontDatabase::families();
  return ChooseThemeFontName(families.isEmpty() ? nullptr : &families);
}
