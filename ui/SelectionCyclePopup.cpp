#include "ui/SelectionCyclePopup.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QListWidget>
#include <QMouseEvent>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

QPoint SelCycleLastPos;
bool SelCycleLastPosValid = false;

namespace {

// n pixels at 96 dots per inch at the window's scale, halves rounded up.
int Scaled(int N, double Scale) { return static_cast<int>(std::floor(N * Scale + 0.5)); }

}  // namespace

TSelCycleForm::TSelCycleForm(QWidget* Parent) : QDialog(Parent, Qt::Tool) {
  setWindowTitle("Selection");
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  ListBox = new QListWidget(this);
  ListBox->setMouseTracking(true);
  ListBox->viewport()->installEventFilter(this);
  layout->addWidget(ListBox);
  connect(ListBox, &QListWidget::itemClicked, this, [this](QListWidgetItem* Item) { Confirm(ListBox->row(Item)); });
}

void TSelCycleForm::Confirm(int Row) {
  if (Row < 0 || Row >= static_cast<int>(Candidates.size())) return;
  Chosen = Candidates[static_cast<std::size_t>(Row)];
  accept();
}

void TSelCycleForm::keyPressEvent(QKeyEvent* Event) {
  if (Event->key() == Qt::Key_Escape) {
    Chosen = nullptr;
    reject();
    return;
  }
  if (Event->key() == Qt::Key_Return || Event->key() == Qt::Key_Enter) {
    const int row = ListBox->currentRow();
    if (row >= 0 && row < static_cast<int>(Candidates.size())) {
      Confirm(row);
      return;
    }
  }
  QDialog::keyPressEvent(Event);
}

bool TSelCycleForm::eventFilter(QObject* Watched, QEvent* Event) {
  if (Watched == ListBox->viewport() && Event->type() == QEvent::MouseMove) {
    const QPoint pos = static_cast<QMouseEvent*>(Event)->position().toPoint();
    if (QListWidgetItem* item = ListBox->itemAt(pos)) {
      const int row = ListBox->row(item);
      ListBox->setCurrentRow(row);
      if (row < static_cast<int>(Candidates.size()) && OnHighlight) OnHighlight(Candidates[static_cast<std::size_t>(row)]);
    }
  }
  return QDialog::eventFilter(Watched, Event);
}

int SelCycleListHeight(int Count, int LineHeight, double Scale) {
  int line = LineHeight;
  if (line < Scaled(16, Scale)) line = Scaled(18, Scale);
  int height = Count * line + Scaled(28, Scale);
  height = std::min(height, Scaled(280, Scale));
  return std::max(height, Scaled(48, Scale));
}

TDrawObject* ShowSelectionCyclePopup(const TPoint& Anchor, const std::vector<TDrawObject*>& Candidates,
                                     const std::function<void(TDrawObject* Entity)>& OnHighlight,
                                     const TCursorPopupPlacement& Placement) {
  if (Candidates.empty()) return nullptr;
  TSelCycleForm form;
  form.setModal(true);
  form.Candidates = Candidates;
  form.OnHighlight = OnHighlight;
  form.Chosen = Candidates.front();
  std::string label;
  for (TDrawObject* e : Candidates) {
    EntityListLabel(label, e);
    form.ListBox->addItem(QString::fromStdString(label));
  }
  form.ListBox->setCurrentRow(0);
  const double scale = form.logicalDpiX() / 96.0;
  const int itemHeight = form.ListBox->sizeHintForRow(0);
  const int height = SelCycleListHeight(static_cast<int>(Candidates.size()), itemHeight, scale);
  form.resize(Scaled(260, scale), height);
  if (!Placement.TitleBar) form.setWindowFlags(form.windowFlags() | Qt::FramelessWindowHint);
  QPoint topLeft;
  if (Placement.Static && SelCycleLastPosValid) {
    topLeft = SelCycleLastPos;
  } else {
    const QScreen* screen = QGuiApplication::screenAt(QPoint(Anchor.X, Anchor.Y));
    if (screen == nullptr) screen = QGuiApplication::primaryScreen();
    const QRect area = screen != nullptr ? screen->availableGeometry() : QRect(0, 0, 1 << 16, 1 << 16);
    const TRect bounds{area.left(), area.top(), area.left() + area.width(), area.top() + area.height()};
    const TPoint p = PlaceCursorPopup(Anchor, form.width(), form.height(), Placement, bounds);
    topLeft = QPoint(p.X, p.Y);
  }
  form.move(topLeft);
  if (OnHighlight) OnHighlight(Candidates.front());
  const int result = form.exec();
  SelCycleLastPos = form.pos();
  SelCycleLastPosValid = true;
  return result == QDialog::Accepted ? form.Chosen : nullptr;
}
