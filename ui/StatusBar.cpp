#include "ui/StatusBar.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <cmath>

#include "ui/ThemeService.h"

namespace {

QColor ToQColor(TVLColor C) { return QColor(ThemeRed(C), ThemeGreen(C), ThemeBlue(C)); }

}  // namespace

void TVLStatusPanel::Changed() {
  if (Owner) Owner->Panels().Update();
}

void TVLStatusPanel::SetText(const std::string& Value) {
  if (Value == Text_) return;
  Text_ = Value;
  Changed();
}

void TVLStatusPanel::SetWidth(int Value) {
  if (Value < 0) Value = 0;
  if (Value == Width_) return;
  Width_ = Value;
  Changed();
}

void TVLStatusPanel::SetStyle(TStatusPanelStyle Value) {
  if (Value == Style_) return;
  Style_ = Value;
  Changed();
}

void TVLStatusPanel::SetAlignment(TStatusPanelAlignment Value) {
  if (Value == Alignment_) return;
  Alignment_ = Value;
  Changed();
}

void TVLStatusPanel::Assign(const TVLStatusPanel& Source) {
  Text_ = Source.Text_;
  Width_ = Source.Width_;
  Style_ = Source.Style_;
  Alignment_ = Source.Alignment_;
  Changed();
}

TVLStatusPanel& TVLStatusPanels::Add() {
  Items_.push_back(std::make_unique<TVLStatusPanel>(Owner));
  Update();
  return *Items_.back();
}

void TVLStatusPanels::Clear() {
  Items_.clear();
  Update();
}

void TVLStatusPanels::Assign(const TVLStatusPanels& Source) {
  if (&Source == this) return;
  Items_.clear();
  for (const auto& item : Source.Items_) {
    auto copy = std::make_unique<TVLStatusPanel>(Owner);
    copy->Assign(*item);
    Items_.push_back(std::move(copy));
  }
  Update();
}

void TVLStatusPanels::Update() {
  if (Owner && !Owner->Destroying()) Owner->update();
}

TVLStatusBar::TVLStatusBar(QWidget* Parent) : QWidget(Parent), Panels_(this) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setGeometry(0, 0, DefaultWidth, DefaultHeight);
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  TVLThemeService::AddListener(this, [this](const TVLTheme*) { ThemeChanged(); });
  ThemeChanged();
}

TVLStatusBar::~TVLStatusBar() {
  Destroying_ = true;
  TVLThemeService::RemoveListener(this);
}

void TVLStatusBar::SetSimplePanel(bool Value) {
  if (Value == SimplePanel_) return;
  SimplePanel_ = Value;
  update();
}

void TVLStatusBar::SetSimpleText(const std::string& Value) {
  if (Value == SimpleText_) return;
  SimpleText_ = Value;
  update();
}

int TVLStatusBar::ScaleDPI(int N) const {
  int ppi = PixelsPerInchOverride;
  if (ppi <= 48) {
    const QWidget* top = window();
    ppi = top ? top->logicalDpiY() : 0;
    if (ppi <= 48 && screen()) ppi = static_cast<int>(std::lround(screen()->logicalDotsPerInchY()));
    if (ppi <= 48) ppi = 96;
  }
  return static_cast<int>(std::lround(static_cast<double>(N) * ppi / 96.0));
}

QRect TVLStatusBar::PanelRect(int Index) const {
  if (Index < 0 || Index >= Panels_.Count()) return QRect();
  long long left = 0;
  for (int i = 0; i < Index; ++i) left += Panels_[i].Width();
  long long right = Index == Panels_.Count() - 1 ? width() : left + Panels_[Index].Width();
  // Kept as left/right edges: QRect's own right edge is one less.
  const int l = static_cast<int>(std::min<long long>(left, INT32_MAX / 2));
  const int r = static_cast<int>(std::min<long long>(right, INT32_MAX / 2));
  return QRect(QPoint(l, 0), QPoint(r - 1, height() - 1));
}

int TVLStatusBar::PanelAt(int X) const {
  for (int i = 0; i < Panels_.Count(); ++i) {
    const QRect r = PanelRect(i);
    if (X >= r.left() && X < r.left() + r.width() && r.width() > 0) return i;
  }
  return -1;
}

void TVLStatusBar::ThemeChanged() {
  const TVLTheme* theme = TVLThemeService::CurrentTheme();
  if (!theme) return;
  QFont f = font();
  const std::string family = ThemeFontName();
  if (family != "default") f.setFamily(QString::fromStdString(family));
  f.setPointSize(theme->FontSize);
  setFont(f);
  const int h = ScaleDPI(DefaultHeight);
  const QRect before = geometry();
  setFixedHeight(h);
  if (AlignBottom)
    setGeometry(before.x(), before.y() + before.height() - h, before.width(), h);
  else
    resize(before.width(), h);
  update();
}

void TVLStatusBar::paintEvent(QPaintEvent*) {
  const TVLTheme* theme = TVLThemeService::CurrentTheme();
  if (!theme) return;
  QPainter p(this);
  p.setFont(font());
  p.fillRect(rect(), ToQColor(theme->BarColor));
  p.setPen(ToQColor(theme->BorderColor));
  p.drawLine(0, 0, width(), 0);
  p.setPen(ToQColor(theme->TextColor));
  if (SimplePanel_) {
    const int x = ScaleDPI(6);
    p.drawText(QRect(x, 0, std::max(0, width() - x), height()), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
               QString::fromStdString(SimpleText_));
    return;
  }
  const int count = Panels_.Count();
  for (int i = 0; i < count; ++i) {
    const QRect r = PanelRect(i);
    const int left = r.left(), right = r.left() + r.width();
    if (left >= right) continue;
    TVLStatusPanel& panel = Panels_[i];
    if (panel.Style() == TStatusPanelStyle::psOwnerDraw) {
      if (OnDrawPanel) {
        p.save();
        OnDrawPanel(*this, panel, QRect(QPoint(left + 1, 2), QPoint(right - 2, height() - 2)));
        p.restore();
        p.setFont(font());
      }
    } else {
      const QRect textRect(QPoint(left + ScaleDPI(6), 0), QPoint(right - ScaleDPI(4) - 1, height() - 1));
      Qt::Alignment align = Qt::AlignVCenter;
      switch (panel.Alignment()) {
        case TStatusPanelAlignment::taLeftJustify: align |= Qt::AlignLeft; break;
        case TStatusPanelAlignment::taRightJustify: align |= Qt::AlignRight; break;
        case TStatusPanelAlignment::taCenter: align |= Qt::AlignHCenter; break;
      }
      p.setPen(ToQColor(theme->TextColor));
      const QString text = p.fontMetrics().elidedText(QString::fromStdString(panel.Text()), Qt::ElideRight,
                                                      std::max(0, textRect.width()));
      p.save();
      p.setClipRect(textRect);
      p.drawText(textRect, static_cast<int>(align) | Qt::TextSingleLine, text);
      p.restore();
    }
    if (i < count - 1) {
      p.setPen(ToQColor(theme->DividerColor));
      p.drawLine(right - 1, ScaleDPI(4), right - 1, height() - ScaleDPI(4));
    }
  }
}

void TVLStatusBar::mousePressEvent(QMouseEvent* Event) {
  const QPoint pos = Event->position().toPoint();
  if (OnPanelClick) OnPanelClick(PanelAt(pos.x()), Event->button(), pos);
  QWidget::mousePressEvent(Event);
}

void TVLStatusBar::mouseDoubleClickEvent(QMouseEvent* Event) {
  if (OnPanelDblClick) OnPanelDblClick(PanelAt(Event->position().toPoint().x()));
  QWidget::mouseDoubleClickEvent(Event);
}
