// TVLTabStrip: an owner-drawn row of flat tabs in the current theme that
// stands in for a QTabWidget's own tab bar (hidden by the owner): one tab per
// visible page, hover feedback, an accent line under the active tab and
// close buttons when the tab widget has them. A press on a tab activates its
// page (or closes it on the close box) and is reported through OnTabMouseDown.
// The strip follows pages added, removed, retitled or activated by code at
// the next idle time of the event loop.
#pragma once

#include <QPointer>
#include <QTabWidget>
#include <QWidget>
#include <functional>

class QMenu;

class TVLTabStrip : public QWidget {
  Q_OBJECT

 public:
  enum class TTabPosition { tpTop, tpBottom };

  explicit TVLTabStrip(QWidget* Parent = nullptr);
  ~TVLTabStrip() override;

  QTabWidget* PageControl() const { return PageControl_; }
  void SetPageControl(QTabWidget* Value);
  TTabPosition Position() const { return Position_; }
  void SetPosition(TTabPosition Value);
  // Laid out along the parent's bottom edge (a theme change then keeps it).
  bool AlignBottom = false;
  // Shown on a right press on a tab (not owned).
  QMenu* PopupMenu = nullptr;

  // The tab of page Index; the empty rectangle when there is none.
  QRect TabRect(int Index) const;
  // Page whose tab contains (X, Y), -1 for none.
  int TabIndexAt(int X, int Y) const;
  bool HasCloseButton(int Index) const;
  QRect CloseButtonRect(const QRect& Tab) const;
  // Design pixels at 96 pixels per inch scaled to the strip's screen.
  int Scale(int N) const;
  void ThemeChanged();
  // The page-control state last painted, refreshed when it changes.
  QString StateKey() const;
  // Repaints when the page control changed since the last paint (run when
  // the event loop goes idle).
  void CheckPageControl();

  int HotIndex = -1;
  bool HotClose = false;
  QString CaptionsKey;
  int PixelsPerInchOverride = 0;

  std::function<void(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int PageIndex)> OnTabMouseDown;

  static QString DisplayCaption(const QString& Caption);

 protected:
  void paintEvent(QPaintEvent* Event) override;
  void mousePressEvent(QMouseEvent* Event) override;
  void mouseMoveEvent(QMouseEvent* Event) override;
  void leaveEvent(QEvent* Event) override;

 private:
  QPointer<QTabWidget> PageControl_;
  TTabPosition Position_ = TTabPosition::tpTop;
  bool Destroying_ = false;
};
