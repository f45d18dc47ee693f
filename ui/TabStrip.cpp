#include "ui/TabStrip.h"

#include <QAbstractEventDispatcher>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <cmath>

#include "ui/ThemeService.h"

namespace {

QColor ToQColor(TVLColor C) { return QColor(ThemeRed(C), ThemeGreen(C), ThemeBlue(C)); }

}  // namespace

QString TVLTabStrip::DisplayCaption(const QString& Caption) {
  QString out;
  out.reserve(Caption.size());
  for (qsizetype i = 0; i < Caption.size(); ++i) {
    if (Caption[i] == '&') {
      if (i + 1 < Caption.size() && Caption[i + 1] == '&') {
        out += '&';
        ++i;
      }
      continue;
    }
    out += Caption[i];
  }
  return out;
}

TVLTabStrip::TVLTabStrip(QWidget* Parent) : QWidget(Parent) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMouseTracking(true);
  setGeometry(0, 0, 300, 26);
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  TVLThemeService::AddListener(this, [this](const TVLTheme*) { ThemeChanged(); });
  ThemeChanged();
  if (QAbstractEventDispatcher* d = QAbstractEventDispatcher::instance())
    connect(d, &QAbstractEventDispatcher::aboutToBlock, this, &TVLTabStrip::CheckPageControl);
}

TVLTabStrip::~TVLTabStrip() {
  Destroying_ = true;
  TVLThemeService::RemoveListener(this);
}

void TVLTabStrip::SetPageControl(QTabWidget* Value) {
  if (Value == PageControl_) return;
  PageControl_ = Value;  // a guarded pointer: cleared when the tab widget goes
  CaptionsKey.clear();
  update();
}

void TVLTabStrip::SetPosition(TTabPosition Value) {
  if (Value == Position_) return;
  Position_ = Value;
  update();
}

int TVLTabStrip::Scale(int N) const {
  int ppi = PixelsPerInchOverride;
  if (ppi <= 48) {
    const QWidget* top = window();
    ppi = top ? top->logicalDpiY() : 0;
    if (ppi <= 48 && screen()) ppi = static_cast<int>(std::lround(screen()->logicalDotsPerInchY()));
    if (ppi <= 48) ppi = 96;
  }
  return N * ppi / 96;
}

void TVLTabStrip::ThemeChanged() {
  const TVLTheme* theme = TVLThemeService::CurrentTheme();
  if (!theme) return;
  QFont f = font();
  const std::string family = ThemeFontName();
  if (family != "default") f.setFamily(QString::fromStdString(family));
  f.setPointSize(theme->FontSize);
  setFont(f);
  const int h = Scale(26);
  const QRect before = geometry();
  setFixedHeight(h);
  if (AlignBottom)
    setGeometry(before.x(), before.y() + before.height() - h, before.width(), h);
  else
    resize(before.width(), h);
  update();
}

bool TVLTabStrip::HasCloseButton(int Index) const {
  return PageControl_ && PageControl_->tabsClosable() && Index >= 0;
}

QRect TVLTabStrip::TabRect(int Index) const {
  if (!PageControl_ || Index < 0 || Index >= PageControl_->count() || !PageControl_->isTabVisible(Index)) return {};
  const QFontMetrics fm(font());
  int x = Scale(4);
  for (int i = 0; i < PageControl_->count(); ++i) {
    if (!PageControl_->isTabVisible(i)) continue;
    int w = fm.horizontalAdvance(DisplayCaption(PageControl_->tabText(i))) + 2 * Scale(14);
    if (HasCloseButton(i)) w += Scale(16);
    w = std::max(w, Scale(64));
    if (i == Index) {
      const int top = Position_ == TTabPosition::tpBottom ? 0 : Scale(3);
      const int bottom = Position_ == TTabPosition::tpBottom ? height() - Scale(3) : height();
      return QRect(x, top, w, bottom - top);
    }
    x += w + Scale(2);
  }
  return {};
}

int TVLTabStrip::TabIndexAt(int X, int Y) const {
  if (!PageControl_) return -1;
  for (int i = 0; i < PageControl_->count(); ++i)
    if (TabRect(i).contains(X, Y)) return i;
  return -1;
}

QRect TVLTabStrip::CloseButtonRect(const QRect& Tab) const {
  const int half = Scale(16) / 2 - Scale(2);
  const int right = Tab.left() + Tab.width();
  const int middle = (Tab.top() + Tab.top() + Tab.height()) / 2;
  const int l = right - Scale(14) / 2 - Scale(16) + Scale(2);
  const int r = right - Scale(14) / 2;
  return QRect(l, middle - half, r - l, 2 * half);
}

QString TVLTabStrip::StateKey() const {
  if (!PageControl_) return {};
  QString key = QString::number(PageControl_->currentIndex());
  for (int i = 0; i < PageControl_->count(); ++i)
    if (PageControl_->isTabVisible(i)) key += QChar(1) + PageControl_->tabText(i);
  return key;
}

void TVLTabStrip::CheckPageControl() {
  if (Destroying_ || !isVisible()) return;
  const QString key = StateKey();
  if (key == CaptionsKey) return;
  CaptionsKey = key;
  update();
}

void TVLTabStrip::paintEvent(QPaintEvent*) {
  const TVLTheme* theme = TVLThemeService::CurrentTheme();
  if (!theme) return;
  QPainter p(this);
  p.setFont(font());
  p.fillRect(rect(), ToQColor(theme->BarColor));
  p.setPen(ToQColor(theme->BorderColor));
  const int edge = Position_ == TTabPosition::tpBottom ? 0 : height() - 1;
  p.drawLine(0, edge, width(), edge);
  if (!PageControl_) return;
  CaptionsKey = StateKey();
  const QFontMetrics fm(font());
  for (int i = 0; i < PageControl_->count(); ++i) {
    const QRect r = TabRect(i);
    if (r.isEmpty()) continue;
    const bool active = i == PageControl_->currentIndex();
    p.fillRect(r, ToQColor(active ? theme->BackColor : i == HotIndex ? theme->AltBackColor : theme->BarColor));
    if (active) {
      const int w = Scale(2);
      const int y = Position_ == TTabPosition::tpBottom ? r.top() + r.height() - Scale(1) - w : r.top() + Scale(1);
      p.fillRect(QRect(r.left(), y, r.width(), w), ToQColor(theme->AccentColor));
    }
    const QColor textColor = ToQColor(active ? theme->BarActiveTextColor : theme->BarTextColor);
    p.setPen(textColor);
    const int textY = (r.top() + r.top() + r.height() - fm.height()) / 2;
    p.drawText(QPoint(r.left() + Scale(14), textY + fm.ascent()), DisplayCaption(PageControl_->tabText(i)));
    if (HasCloseButton(i) && (active || i == HotIndex)) {
      const QRect box = CloseButtonRect(r);
      if (i == HotIndex && HotClose) p.fillRect(box, ToQColor(theme->HoverColor));
      p.setPen(textColor);
      const int l = box.left(), t = box.top(), rr = box.left() + box.width(), b = box.top() + box.height();
      p.drawLine(l + Scale(3), t + Scale(3), rr - Scale(3) - 1, b - Scale(3) - 1);
      p.drawLine(l + Scale(3), b - Scale(4), rr - Scale(3) - 1, t + Scale(2) + 1);
    }
  }
}

void TVLTabStrip::mousePressEvent(QMouseEvent* Event) {
  QWidget::mousePressEvent(Event);
  const QPoint pos = Event->position().toPoint();
  const int index = TabIndexAt(pos.x(), pos.y());
  if (OnTabMouseDown) OnTabMouseDown(Event->button(), Event->modifiers(), index);
  if (!PageControl_ || index < 0) return;
  if (Event->button() == Qt::LeftButton) {
    if (HasCloseButton(index) && CloseButtonRect(TabRect(index)).contains(pos)) {
      emit PageControl_->tabCloseRequested(index);
    } else if (index != PageControl_->currentIndex()) {
      PageControl_->setCurrentIndex(index);  // emits its change signal
    }
    update();
  } else if (Event->button() == Qt::RightButton && PopupMenu) {
    PopupMenu->popup(mapToGlobal(pos));
  }
}

void TVLTabStrip::mouseMoveEvent(QMouseEvent* Event) {
  QWidget::mouseMoveEvent(Event);
  const QPoint pos = Event->position().toPoint();
  const int index = TabIndexAt(pos.x(), pos.y());
  const bool overClose = index >= 0 && HasCloseButton(index) && CloseButtonRect(TabRect(index)).contains(pos);
  if (index == HotIndex && overClose == HotClose) return;
  HotIndex = index;
  HotClose = overClose;
  update();
}

void TVLTabStrip::leaveEvent(QEvent* Event) {
  QWidget::leaveEvent(Event);
  if (HotIndex < 0) return;
  HotIndex = -1;
  HotClose = false;
  update();
}
