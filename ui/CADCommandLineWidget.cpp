#include "ui/CADCommandLineWidget.h"

#include <QAbstractListModel>
#include <QApplication>
#include <QClipboard>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QTextCursor>
#include <QVBoxLayout>
#include <algorithm>
#include <exception>
#include <string>
#include <vector>

#include "canvas/CanvasEvents.h"
#include "render/qt/QtCanvas.h"
#include "render/qt/QtText.h"
#include "ui/CADCanvasWidget.h"

namespace velmo {

namespace {

constexpr TColor clFailure = 0x0000FF;  // red
// The suggestion list is never wider than this.
constexpr int kSuggestionMaxWidth = 560;
constexpr int kSuggestionRows = 8;

QFont DefaultCommandFont() {
  QFont f(QStringLiteral("Courier New"), 9);
  f.setStyleHint(QFont::TypeWriter);
  return f;
}

// The three parts of a suggestion entry: name|alias|description.
void SplitSuggestion(const std::string& Entry, std::string& Name, std::string& Alias, std::string& Description) {
  Name.clear();
  Alias.clear();
  Description.clear();
  const std::size_t a = Entry.find('|');
  if (a == std::string::npos) {
    Description = Entry;
    return;
  }
  Name = Entry.substr(0, a);
  const std::size_t b = Entry.find('|', a + 1);
  if (b == std::string::npos) {
    Alias = Entry.substr(a + 1);
    return;
  }
  Alias = Entry.substr(a + 1, b - a - 1);
  Description = Entry.substr(b + 1);
}

}  // namespace

// The history lines with their colours, for the history view.
class THistoryModel : public QAbstractListModel {
 public:
  explicit THistoryModel(TCADCommandLineWidget& Owner) : Owner_(Owner) {}

  int rowCount(const QModelIndex& Parent) const override {
    return Parent.isValid() ? 0 : static_cast<int>(Owner_.HistoryLines().size());
  }

  QVariant data(const QModelIndex& Index, int Role) const override {
    const int row = Index.row();
    if (!Index.isValid() || row < 0 || row >= static_cast<int>(Owner_.HistoryLines().size())) return {};
    switch (Role) {
      case Qt::DisplayRole:
        return ToQString(Owner_.HistoryLines()[static_cast<std::size_t>(row)]);
      case Qt::ForegroundRole:
        return QBrush(Owner_.HistoryLineColor(row));
      case Qt::FontRole:
        return Owner_.Font();
      case Qt::SizeHintRole:
        return QSize(-1, Owner_.HistoryItemHeight());
      default:
        return {};
    }
  }

  void Reset() {
    beginResetModel();
    endResetModel();
  }

 private:
  TCADCommandLineWidget& Owner_;
};

// The history rows are drawn by the command line itself.
class THistoryDelegate : public QStyledItemDelegate {
 public:
  THistoryDelegate(TCADCommandLineWidget& Owner, QObject* Parent) : QStyledItemDelegate(Parent), Owner_(Owner) {}

  void paint(QPainter* Painter, const QStyleOptionViewItem& Option, const QModelIndex& Index) const override {
    Owner_.HistoryDrawItem(*Painter, Index.row(), Option.rect, (Option.state & QStyle::State_Selected) != 0);
  }

  QSize sizeHint(const QStyleOptionViewItem& /*Option*/, const QModelIndex& /*Index*/) const override {
    return QSize(-1, Owner_.HistoryItemHeight());
  }

 private:
  TCADCommandLineWidget& Owner_;
};

// The input line: its keys go to the command line first.
class TCommandInputEdit : public QLineEdit {
 public:
  TCommandInputEdit(TCADCommandLineWidget& Owner, QWidget* Parent) : QLineEdit(Parent), Owner_(Owner) {}

 protected:
  bool event(QEvent* Event) override {
    // Tab completes in the input instead of moving the focus.
    if (Event->type() == QEvent::KeyPress) {
      auto* key = static_cast<QKeyEvent*>(Event);
      if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
        keyPressEvent(key);
        return true;
      }
    }
    return QLineEdit::event(Event);
  }

  void keyPressEvent(QKeyEvent* Event) override {
    if (Owner_.InputKey(Event)) {
      Event->accept();
      return;
    }
    QLineEdit::keyPressEvent(Event);
  }

  void focusOutEvent(QFocusEvent* Event) override {
    QLineEdit::focusOutEvent(Event);
    Owner_.InputLostFocus();
  }

 private:
  TCADCommandLineWidget& Owner_;
};

// A suggestion: the name in bold, the alias in parentheses, the description
// in grey from a fixed column on.
class TSuggestionDelegate : public QStyledItemDelegate {
 public:
  explicit TSuggestionDelegate(TCADCommandLineWidget& Owner, QObject* Parent)
      : QStyledItemDelegate(Parent), Owner_(Owner) {}

  void paint(QPainter* Painter, const QStyleOptionViewItem& Option, const QModelIndex& Index) const override {
    const int row = Index.row();
    if (row < 0 || row >= static_cast<int>(Owner_.Suggestions.size())) return;
    std::string name, alias, description;
    SplitSuggestion(Owner_.Suggestions[static_cast<std::size_t>(row)], name, alias, description);
    const bool selected = (Option.state & QStyle::State_Selected) != 0 || row == Owner_.SelectedSuggestion;
    const QPalette& pal = Option.palette;
    const QColor brush = selected ? pal.color(QPalette::Highlight) : ToQColor(Owner_.BackgroundColor);
    const QColor text = selected ? pal.color(QPalette::HighlightedText) : ToQColor(Owner_.TextColor);
    const QColor grey = selected ? pal.color(QPalette::HighlightedText) : ToQColor(0x808080);
    const QRect r = Option.rect;
    Painter->save();
    Painter->fillRect(r, brush);
    QFont f = Owner_.Font();
    int x = r.left() + 4;
    const int y = r.top() + 2;
    f.setBold(true);
    Painter->setFont(f);
    Painter->setPen(text);
    const QFontMetrics boldMetrics(f);
    const QString qName = ToQString(name);
    Painter->drawText(QPoint(x, y + boldMetrics.ascent()), qName);
    x += boldMetrics.horizontalAdvance(qName) + 6;
    f.setBold(false);
    Painter->setFont(f);
    const QFontMetrics metrics(f);
    if (!alias.empty()) {
      const QString a = QStringLiteral("(") + ToQString(alias) + QStringLiteral(")");
      Painter->drawText(QPoint(x, y + metrics.ascent()), a);
      x += metrics.horizontalAdvance(a) + 6;
    }
    if (!description.empty()) {
      Painter->setPen(grey);
      x = std::max(x, r.left() + 220);
      Painter->drawText(QPoint(x, y + metrics.ascent()), ToQString(description));
    }
    Painter->restore();
  }

  QSize sizeHint(const QStyleOptionViewItem& /*Option*/, const QModelIndex& /*Index*/) const override {
    return QSize(-1, Owner_.SuggestionItemHeight());
  }

 private:
  TCADCommandLineWidget& Owner_;
};

}  // namespace velmo

using velmo::clFailure;
using velmo::FromQString;
using velmo::kSuggestionMaxWidth;
using velmo::kSuggestionRows;
using velmo::ToQColor;
using velmo::ToQString;

// ===========================================================================
// Construction
// ===========================================================================

TCADCommandLineWidget::TCADCommandLineWidget(QWidget* Parent) : QWidget(Parent), FFont(velmo::DefaultCommandFont()) {
  resize(400, 150);
  setAttribute(Qt::WA_OpaquePaintEvent);

  CreateControls();

  connect(FInput, &QLineEdit::textEdited, this, [this](const QString& Text) { InputEdited(Text); });

  ApplyColors();
  PromptChanged();
  HistoryChanged();
  InputChanged();
}

void TCADCommandLineWidget::CreateControls() {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  FHistoryModel = std::make_unique<velmo::THistoryModel>(*this);
  FHistoryList = new QListView(this);
  FHistoryList->setFrameShape(QFrame::NoFrame);
  FHistoryList->setUniformItemSizes(true);
  FHistoryList->setSelectionMode(QAbstractItemView::ExtendedSelection);
  FHistoryList->setEditTriggers(QAbstractItemView::NoEditTriggers);
  FHistoryList->setModel(FHistoryModel.get());
  FHistoryList->setItemDelegate(new velmo::THistoryDelegate(*this, FHistoryList));
  FHistoryList->setFont(FFont);
  FHistoryList->installEventFilter(this);
  layout->addWidget(FHistoryList, 1);

  FSeparatorPanel = new QWidget(this);
  FSeparatorPanel->setFixedHeight(1);
  FSeparatorPanel->setAutoFillBackground(true);
  layout->addWidget(FSeparatorPanel);

  FInputPanel = new QWidget(this);
  FInputPanel->setFixedHeight(25);
  FInputPanel->setAutoFillBackground(true);
  auto* row = new QHBoxLayout(FInputPanel);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  FPromptLabel = new QLabel(FInputPanel);
  FPromptLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  FPromptLabel->setFont(FFont);
  row->addWidget(FPromptLabel);
  FInput = new velmo::TCommandInputEdit(*this, FInputPanel);
  FInput->setFrame(false);
  FInput->setFont(FFont);
  FInput->setTextMargins(0, 4, 0, 2);
  row->addWidget(FInput, 1);
  layout->addWidget(FInputPanel);
}

TCADCommandLineWidget::~TCADCommandLineWidget() {
  // The children go while the model still exists; their last events find it
  // being torn down and do nothing.
  Destroying = true;
  FHistoryList->setModel(nullptr);
  delete FPopup;
  FPopup = nullptr;
  delete FInputPanel;
  FInputPanel = nullptr;
  FInput = nullptr;
  FPromptLabel = nullptr;
}

QLineEdit* TCADCommandLineWidget::InputEdit() const { return FInput; }

// ===========================================================================
// Colours and fonts
// ===========================================================================

void TCADCommandLineWidget::ApplyColors() {
  QPalette history = FHistoryList->palette();
  history.setColor(QPalette::Base, ToQColor(BackgroundColor));
  history.setColor(QPalette::Window, ToQColor(BackgroundColor));
  history.setColor(QPalette::Text, ToQColor(TextColor));
  FHistoryList->setPalette(history);

  QPalette separator = FSeparatorPanel->palette();
  separator.setColor(QPalette::Window, ToQColor(0x808080));
  FSeparatorPanel->setPalette(separator);

  QPalette panel = FInputPanel->palette();
  panel.setColor(QPalette::Window, ToQColor(InputBackColor));
  FInputPanel->setPalette(panel);

  QPalette input = FInput->palette();
  input.setColor(QPalette::Base, ToQColor(InputBackColor));
  input.setColor(QPalette::Text, ToQColor(InputTextColor));
  FInput->setPalette(input);

  QPalette prompt = FPromptLabel->palette();
  prompt.setColor(QPalette::WindowText, ToQColor(PromptColor));
  FPromptLabel->setPalette(prompt);
  update();
}

void TCADCommandLineWidget::SetBackgroundColor(TColor Value) {
  if (BackgroundColor == Value) return;
  BackgroundColor = Value;
  ApplyColors();
  FHistoryModel->Reset();  // the contrast of dark lines depends on it
}

void TCADCommandLineWidget::SetTextColor(TColor Value) {
  if (TextColor == Value) return;
  TextColor = Value;
  ApplyColors();
  FHistoryModel->Reset();
}

void TCADCommandLineWidget::SetInputBackColor(TColor Value) {
  if (InputBackColor == Value) return;
  InputBackColor = Value;
  ApplyColors();
}

void TCADCommandLineWidget::SetInputTextColor(TColor Value) {
  if (InputTextColor == Value) return;
  InputTextColor = Value;
  ApplyColors();
}

void TCADCommandLineWidget::SetPromptColor(TColor Value) {
  PromptColor = Value;
  ApplyColors();
}

void TCADCommandLineWidget::SetFont(const QFont& Value) {
  FFont = Value;
  FontName = FromQString(Value.family());
  FontSize = Value.pointSize() > 0 ? Value.pointSize() : FontSize;
  FHistoryList->setFont(FFont);
  FPromptLabel->setFont(FFont);
  FInput->setFont(FFont);
  FHistoryModel->Reset();
}

QColor TCADCommandLineWidget::HistoryLineColor(int Index) const {
  const auto& colours = HistoryColors();
  if (Index >= 0 && Index < static_cast<int>(colours.size()))
    return ToQColor(ContrastTextColor(colours[static_cast<std::size_t>(Index)], BackgroundColor, TextColor));
  return ToQColor(TextColor);
}

void TCADCommandLineWidget::HistoryDrawItem(QPainter& Painter, int Index, const QRect& Rect, bool Selected) const {
  const QPalette& pal = FHistoryList != nullptr ? FHistoryList->palette() : palette();
  const QColor back = Selected ? pal.color(QPalette::Active, QPalette::Highlight) : ToQColor(BackgroundColor);
  const QColor ink = Selected ? pal.color(QPalette::Active, QPalette::HighlightedText) : HistoryLineColor(Index);
  Painter.save();
  Painter.fillRect(Rect, back);
  if (Index >= 0 && Index < static_cast<int>(HistoryLines().size())) {
    Painter.setFont(FFont);
    Painter.setPen(ink);
    const int inset = std::max(1, (2 * logicalDpiX() + 48) / 96);  // 2 pixels at 96 dpi
    Painter.drawText(Rect.adjusted(inset, 0, 0, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                     ToQString(HistoryLines()[static_cast<std::size_t>(Index)]));
  }
  Painter.restore();
}

int TCADCommandLineWidget::HistoryItemHeight() const { return QFontMetrics(FFont).height() + 2; }

int TCADCommandLineWidget::SuggestionItemHeight() const { return QFontMetrics(FFont).height() + 6; }

void TCADCommandLineWidget::paintEvent(QPaintEvent* /*Event*/) {
  QPainter p(this);
  p.fillRect(rect(), ToQColor(BackgroundColor));
}

// ===========================================================================
// Hooks of the model
// ===========================================================================

void TCADCommandLineWidget::PromptChanged() {
  if (FPromptLabel == nullptr) return;
  FPromptLabel->setText(ToQString(PromptText + " "));
  QPalette prompt = FPromptLabel->palette();
  prompt.setColor(QPalette::WindowText, ToQColor(PromptColor));
  FPromptLabel->setPalette(prompt);
}

void TCADCommandLineWidget::HistoryChanged() {
  if (FHistoryList == nullptr || Destroying) return;
  FHistoryModel->Reset();
  FHistoryList->scrollToBottom();
}

void TCADCommandLineWidget::InputChanged() {
  if (FInput == nullptr || FSyncingInput) return;
  const QString text = ToQString(GetInputText());
  if (FInput->text() == text) return;
  const QSignalBlocker block(FInput);
  FInput->setText(text);  // the caret goes to the end
}

void TCADCommandLineWidget::InputEdited(const QString& Text) {
  if (Destroying) return;
  FSyncingInput = true;
  try {
    EditInput(FromQString(Text));
  } catch (...) {
    FSyncingInput = false;
    ReportFailure("Input");
    return;
  }
  FSyncingInput = false;
}

void TCADCommandLineWidget::InputLostFocus() {
  if (Destroying) return;
  QWidget* to = QApplication::focusWidget();
  try {
    InputExit(to != nullptr && to == FPopup);
  } catch (...) {
    ReportFailure("Input");
  }
}

void TCADCommandLineWidget::FocusInput() {
  if (FInput == nullptr || Destroying) return;
  QWidget* form = window();
  if (form == nullptr || !form->isVisible() || !FInput->isEnabled() || !FInput->isVisible()) return;
  FInput->setFocus(Qt::OtherFocusReason);
}

void TCADCommandLineWidget::SuggestionsChanged() {
  if (Destroying) return;
  if (!SuggestionsVisible()) {
    if (FPopup != nullptr) FPopup->hide();
    return;
  }
  if (FPopup == nullptr) {
    QWidget* form = window();
    FPopup = new QListWidget(form != nullptr ? form : this);
    FPopup->setFocusPolicy(Qt::NoFocus);
    FPopup->setFrameShape(QFrame::Box);
    FPopup->setUniformItemSizes(true);
    FPopup->setItemDelegate(new velmo::TSuggestionDelegate(*this, FPopup));
    connect(FPopup, &QListWidget::itemClicked, this, [this](QListWidgetItem* Item) {
      if (FPopup == nullptr || Item == nullptr) return;
      const int row = FPopup->row(Item);
      try {
        SuggestionClick(row);
      } catch (...) {
        ReportFailure("Suggestion");
      }
    });
  }
  FPopup->setFont(FFont);
  QPalette pal = FPopup->palette();
  pal.setColor(QPalette::Base, ToQColor(BackgroundColor));
  FPopup->setPalette(pal);
  {
    const QSignalBlocker block(FPopup);
    FPopup->clear();
    for (const std::string& entry : Suggestions) FPopup->addItem(ToQString(entry));
    FPopup->setCurrentRow(SelectedSuggestion);
    if (SelectedSuggestion < 0) FPopup->clearSelection();
  }
  PlaceSuggestions();
  FPopup->show();
  FPopup->raise();
  FPopup->viewport()->update();
}

void TCADCommandLineWidget::PlaceSuggestions() {
  if (FPopup == nullptr || FInputPanel == nullptr) return;
  QWidget* parent = FPopup->parentWidget();
  const QPoint panelTop = FInputPanel->mapTo(parent, QPoint(0, 0));
  const int n = static_cast<int>(Suggestions.size());
  const int width = std::min(this->width(), kSuggestionMaxWidth);
  int height = std::min(n, kSuggestionRows) * SuggestionItemHeight() + 4;
  height = std::min(height, panelTop.y());
  FPopup->setGeometry(panelTop.x(), panelTop.y() - height, width, std::max(height, 0));
}

void TCADCommandLineWidget::resizeEvent(QResizeEvent* Event) {
  QWidget::resizeEvent(Event);
  if (FPopup != nullptr && FPopup->isVisible()) PlaceSuggestions();
}

void TCADCommandLineWidget::ShowHistoryWindow() {
  if (!IsHistoryShown()) return;
  TCADHistoryForm form(*this, window());
  form.exec();
}

// ===========================================================================
// Keys
// ===========================================================================

// Called only inside a catch block: the failure being handled is reported.
void TCADCommandLineWidget::ReportFailure(const char* What) {
  std::string message = std::string(What) + " failed";
  try {
    throw;
  } catch (const std::exception& e) {
    message += std::string(": ") + e.what();
  } catch (...) {
  }
  try {
    AddMessage(message, clFailure);
  } catch (...) {
    // The history itself failed; nothing more to tell.
  }
}

bool TCADCommandLineWidget::InputKey(QKeyEvent* Event) {
  if (Destroying || Event == nullptr) return false;
  try {
    const std::uint16_t vk = velmo::ToVirtualKey(Event->key());
    const velmo::TShiftState shift = velmo::ToShiftState(Event->modifiers(), Qt::NoButton);
    if (vk != velmo::VK_UNKNOWN) {
      std::uint16_t key = vk;
      InputKeyDown(key, shift);
      if (key == 0) return true;
    }
    const QString text = Event->text();
    const Qt::KeyboardModifiers mods = Event->modifiers();
    // Ctrl combinations (copy, paste, select all) belong to the input's own
    // editing; AltGr characters come with Ctrl and Alt together.
    if (text.isEmpty() || ((mods & Qt::ControlModifier) && !(mods & Qt::AltModifier))) return false;
    const char16_t first = text.at(0).unicode();
    if (first < 32 || first == 127) return false;  // Backspace, Delete and the like
    const std::string typed = FromQString(text);
    if (typed.size() == 1) {
      char ch = typed[0];
      InputKeyPress(ch, shift);
      if (ch == '\0') return true;
      FInput->insert(QString(QChar(static_cast<char16_t>(static_cast<unsigned char>(ch)))));
    } else {
      FInput->insert(text);
    }
    InputEdited(FInput->text());
    return true;
  } catch (...) {
    ReportFailure("Command line");
    return true;
  }
}

bool TCADCommandLineWidget::eventFilter(QObject* Watched, QEvent* Event) {
  if (Watched == FHistoryList && Event->type() == QEvent::KeyPress && HistoryKeyDown(static_cast<QKeyEvent*>(Event)))
    return true;
  return QWidget::eventFilter(Watched, Event);
}

bool TCADCommandLineWidget::HistoryKeyDown(QKeyEvent* Event) {
  if ((Event->modifiers() & Qt::ControlModifier) == 0) return false;
  if (Event->key() == Qt::Key_C) {
    CopySelectedLines();
    return true;
  }
  if (Event->key() == Qt::Key_A) {
    FHistoryList->selectAll();
    return true;
  }
  return false;
}

void TCADCommandLineWidget::CopySelectedLines() {
  QModelIndexList rows = FHistoryList->selectionModel()->selectedRows();
  if (rows.isEmpty()) return;
  std::sort(rows.begin(), rows.end(), [](const QModelIndex& A, const QModelIndex& B) { return A.row() < B.row(); });
  QString text;
  for (int i = 0; i < rows.size(); ++i) {
    if (i > 0) text += QChar('\n');
    const int row = rows[i].row();
    if (row >= 0 && row < static_cast<int>(HistoryLines().size()))
      text += ToQString(HistoryLines()[static_cast<std::size_t>(row)]);
  }
  QApplication::clipboard()->setText(text);
}

// ===========================================================================
// TCADHistoryForm
// ===========================================================================

TCADHistoryForm::TCADHistoryForm(TCADCommandLine& CommandLine, QWidget* Parent)
    : QDialog(Parent), FCommandLine(CommandLine) {
  setWindowTitle(QStringLiteral("Command History  [F2]"));
  resize(560, 420);
  QFont font(QStringLiteral("Courier New"), 9);
  font.setStyleHint(QFont::TypeWriter);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  auto* top = new QWidget(this);
  top->setFixedHeight(28);
  auto* caption = new QLabel(QStringLiteral("F2 \u2014 Prompt History   (F2 or Close to dismiss)"), top);
  caption->move(8, 6);
  caption->setFont(font);
  layout->addWidget(top);

  FMemo = new QPlainTextEdit(this);
  FMemo->setReadOnly(true);
  FMemo->setFrameShape(QFrame::NoFrame);
  FMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  FMemo->setFont(font);
  QStringList lines;
  for (const std::string& line : CommandLine.HistoryLines()) lines << ToQString(line);
  FMemo->setPlainText(lines.join(QChar('\n')));
  FMemo->moveCursor(QTextCursor::End);
  FMemo->installEventFilter(this);
  layout->addWidget(FMemo, 1);

  auto* bottom = new QWidget(this);
  bottom->setFixedHeight(36);
  auto* close = new QPushButton(QStringLiteral("Close"), bottom);
  close->setGeometry(8, 6, 80, 24);
  auto* clear = new QPushButton(QStringLiteral("Clear History"), bottom);
  clear->setGeometry(96, 6, 100, 24);
  connect(close, &QPushButton::clicked, this, &QDialog::accept);
  connect(clear, &QPushButton::clicked, this, [this] { ClearHistory(); });
  close->installEventFilter(this);
  clear->installEventFilter(this);
  layout->addWidget(bottom);
}

void TCADHistoryForm::ClearHistory() {
  try {
    FCommandLine.ClearHistory();
  } catch (...) {
    // The window still empties; the command line keeps what it could.
  }
  FMemo->clear();
}

void TCADHistoryForm::keyPressEvent(QKeyEvent* Event) {
  if (Event->key() == Qt::Key_F2) {
    Event->accept();
    accept();
    return;
  }
  QDialog::keyPressEvent(Event);
}

bool TCADHistoryForm::eventFilter(QObject* Watched, QEvent* Event) {
  // F2 anywhere in the window closes it.
  if (Event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(Event)->key() == Qt::Key_F2) {
    accept();
    return true;
  }
  return QDialog::eventFilter(Watched, Event);
}
