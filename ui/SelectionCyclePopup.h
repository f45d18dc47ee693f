// The selection-cycling list: a small modal window beside the pick point
// listing the entities under it, highlighting the hovered one in the drawing
// through a callback, and handing back the one the user took (a click or
// Enter) or none (Escape, or closing the window).
//
// The window lives for one call. Where the list last closed is remembered
// for the whole process (not saved), so with "static" placement the next
// list reopens there, also when the user dragged it by its title bar.
#pragma once

#include <QDialog>
#include <functional>
#include <vector>

#include "entities/DrawObject.h"
#include "entities/SelectionCycleList.h"

class QListWidget;

class TSelCycleForm : public QDialog {
  Q_OBJECT

 public:
  // A tool window captioned "Selection" holding the list.
  explicit TSelCycleForm(QWidget* Parent = nullptr);

  QListWidget* ListBox = nullptr;
  std::vector<TDrawObject*> Candidates;  // not owned, in the caller's order
  std::function<void(TDrawObject* Entity)> OnHighlight;
  TDrawObject* Chosen = nullptr;  // the first candidate until the user acts

 protected:
  void keyPressEvent(QKeyEvent* Event) override;
  bool eventFilter(QObject* Watched, QEvent* Event) override;

 private:
  // The line's candidate is chosen and the window closes with OK.
  void Confirm(int Row);
};

// The process-wide position where the list last closed.
extern QPoint SelCycleLastPos;
extern bool SelCycleLastPosValid;

// Sizes, places and shows the list modally; the accepted entity or nullptr.
// Nothing is shown for an empty list. The window has no parent: whatever
// is freed while it runs, the window is freed by this call alone.
TDrawObject* ShowSelectionCyclePopup(const TPoint& Anchor, const std::vector<TDrawObject*>& Candidates,
                                     const std::function<void(TDrawObject* Entity)>& OnHighlight,
                                     const TCursorPopupPlacement& Placement);

// The popup's height for Count lines of LineHeight pixels (both at 96 dots
// per inch; scaled by Scale): lines below 16 count as 18; Count x line + 28
// within 48..280.
int SelCycleListHeight(int Count, int LineHeight, double Scale);
