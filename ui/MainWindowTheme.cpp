// TMainForm: the File > Theme menu and recolouring the window for a theme.
#include <QMenu>
#include <QSplitter>

#include "core/DebugLog.h"
#include "ui/CADCommandLineWidget.h"
#include "ui/MainWindow.h"
#include "ui/ThemeService.h"

namespace {

QColor ToQColor(TVLColor C) { return QColor(ThemeRed(C), ThemeGreen(C), ThemeBlue(C)); }

}  // namespace

void TMainForm::BuildThemeMenu(QMenu* Parent) {
  ThemeMenu_ = Parent;
  Parent->setObjectName("ThemeMenu");
  const std::vector<std::string> names = TVLThemeService::ThemeNames();
  for (std::size_t i = 0; i < names.size(); ++i) {
    QAction* item = Parent->addAction(QString::fromStdString(names[i]));
    const int index = static_cast<int>(i);
    connect(item, &QAction::triggered, this,
            [this, index] { Guarded("Theme", [this, index] { ThemeItemClick(index); }); });
  }
}

void TMainForm::ThemeItemClick(int Index) {
  const std::vector<std::string> names = TVLThemeService::ThemeNames();
  if (Index < 0 || Index >= static_cast<int>(names.size())) return;
  const std::string& name = names[static_cast<std::size_t>(Index)];
  ApplyTheme(name);
  Settings.themeName = name;
  try {
    SaveSettings(Settings);
  } catch (const std::exception& e) {
    DebugLog("App", std::string("settings not saved: ") + e.what());
  }
}

void TMainForm::ApplyTheme(const std::string& Name) {
  TVLThemeService::SetCurrentTheme(Name);
  const TVLTheme* theme = TVLThemeService::CurrentTheme();
  if (theme == nullptr) return;
  TVLThemeService::ApplyToFrame(this);
  if (BottomSplitter_ != nullptr) {
    BottomSplitter_->setStyleSheet(
        QString("QSplitter::handle { background: %1; }").arg(ToQColor(theme->DividerColor).name()));
  }
  if (CommandLine_ != nullptr) {
    CommandLine_->SetBackgroundColor(theme->BackColor);
    CommandLine_->SetTextColor(theme->TextColor);
    CommandLine_->SetInputBackColor(theme->PanelColor);
    CommandLine_->SetInputTextColor(theme->TextColor);
    CommandLine_->SetPromptColor(theme->AccentColor);
  }
  update();
}
