// The selection-cycling list window: its size, the first candidate
// highlighted before it shows, Enter and Escape, and the static placement
// that reopens the list where it last closed.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QTimer>
#include <memory>
#include <vector>

#include "entities/CADLine.h"
#include "ui/SelectionCyclePopup.h"

namespace {

// Sends Key to the modal list as soon as the event loop runs it; Prepare
// may act on the open window first.
void PressInList(int Key, std::function<void(TSelCycleForm*)> Prepare = nullptr) {
  QTimer::singleShot(0, [Key, Prepare] {
    auto* form = qobject_cast<TSelCycleForm*>(QApplication::activeModalWidget());
    ASSERT_NE(form, nullptr);
    if (Prepare) Prepare(form);
    QKeyEvent press(QEvent::KeyPress, Key, Qt::NoModifier);
    QApplication::sendEvent(form, &press);
  });
}

class SelectionCyclePopupTest : public ::testing::Test {
 protected:
  TCADLine a{nullptr, {0, 0, 0}, {1, 0, 0}}, b{nullptr, {0, 0, 0}, {0, 1, 0}}, c{nullptr, {0, 0, 0}, {1, 1, 0}};
  std::vector<TDrawObject*> all{&a, &b, &c};
  std::vector<TDrawObject*> highlighted;
  std::function<void(TDrawObject*)> Highlight() {
    return [this](TDrawObject* E) { highlighted.push_back(E); };
  }
};

TEST_F(SelectionCyclePopupTest, HeightFollowsTheLines) {
  EXPECT_EQ(SelCycleListHeight(20, 16, 1.0), 280);  // not 348
  EXPECT_EQ(SelCycleListHeight(1, 18, 1.0), 48);
  EXPECT_EQ(SelCycleListHeight(5, 18, 1.0), 118);
  EXPECT_EQ(SelCycleListHeight(1, 0, 1.0), 48);      // a line height below 16 counts as 18
  EXPECT_EQ(SelCycleListHeight(5, 18, 2.0), 5 * 36 + 56);  // 18 is below 16 scaled, so 18 scaled
}

TEST_F(SelectionCyclePopupTest, EnterTakesTheCurrentLineAndEscapeNone) {
  EXPECT_EQ(ShowSelectionCyclePopup({100, 100}, {}, Highlight(), {}), nullptr);
  EXPECT_TRUE(highlighted.empty());
  PressInList(Qt::Key_Return, [](TSelCycleForm* F) {
    EXPECT_EQ(F->windowTitle(), "Selection");
    EXPECT_EQ(F->ListBox->count(), 3);
    F->ListBox->setCurrentRow(1);
  });
  EXPECT_EQ(ShowSelectionCyclePopup({100, 100}, all, Highlight(), {}), &b);
  ASSERT_FALSE(highlighted.empty());
  EXPECT_EQ(highlighted.front(), &a);  // the first candidate before the list shows
  PressInList(Qt::Key_Escape);
  EXPECT_EQ(ShowSelectionCyclePopup({100, 100}, all, Highlight(), {}), nullptr);
}

TEST_F(SelectionCyclePopupTest, StaticPlacementReopensWhereTheListClosed) {
  TCursorPopupPlacement p;
  p.Static = true;
  PressInList(Qt::Key_Escape, [](TSelCycleForm* F) { F->move(123, 145); });
  ShowSelectionCyclePopup({400, 400}, all, nullptr, p);
  ASSERT_TRUE(SelCycleLastPosValid);
  const QPoint closed = SelCycleLastPos;
  QPoint opened;
  PressInList(Qt::Key_Escape, [&](TSelCycleForm* F) { opened = F->pos(); });
  ShowSelectionCyclePopup({700, 700}, all, nullptr, p);
  EXPECT_EQ(opened, closed);
}

}  // namespace
