// The command-line widget on Qt's offscreen platform: history lines shown
// with their colours (dark colours lightened on a dark background), the
// prompt, typed lines sent with Enter (upper-cased, aliases resolved and
// echoed), Up and Down recall, Esc, the suggestion list above the input,
// copying history lines, and the F2 history window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTimer>
#include <string>
#include <vector>

#include "ui/CADCommandLineWidget.h"

namespace {

// A key as the keyboard sends it to W.
void SendKey(QWidget* W, int Key, const QString& Text = {}, Qt::KeyboardModifiers Mods = Qt::NoModifier) {
  QKeyEvent press(QEvent::KeyPress, Key, Mods, Text);
  QCoreApplication::sendEvent(W, &press);
  QKeyEvent release(QEvent::KeyRelease, Key, Mods, Text);
  QCoreApplication::sendEvent(W, &release);
}

// Each character typed, then Enter.
void TypeLine(QWidget* W, const QString& Text) {
  for (QChar ch : Text) {
    const int key = ch.isLetter() ? Qt::Key_A + (ch.toUpper().unicode() - 'A') : ch == ' ' ? Qt::Key_Space : 0;
    SendKey(W, key, QString(ch));
  }
  SendKey(W, Qt::Key_Return, QStringLiteral("\r"));
}

class CommandLineWidgetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    W.resize(500, 200);
    W.show();
    QApplication::processEvents();
    W.OnCommand = [this](TCADCommandLine*, const std::string& Cmd) { Commands.push_back(Cmd); };
  }

  QString Line(int Row) const {
    return W.HistoryList()->model()->data(W.HistoryList()->model()->index(Row, 0), Qt::DisplayRole).toString();
  }
  QColor LineColor(int Row) const {
    return W.HistoryList()
        ->model()
        ->data(W.HistoryList()->model()->index(Row, 0), Qt::ForegroundRole)
        .value<QBrush>()
        .color();
  }
  int Rows() const { return W.HistoryList()->model()->rowCount(); }

  TCADCommandLineWidget W;
  std::vector<std::string> Commands;
};

TEST_F(CommandLineWidgetTest, HistoryLinesShowInTheirColours) {
  ASSERT_EQ(Rows(), 1);
  EXPECT_EQ(Line(0), QStringLiteral("CAD Command Line Ready"));
  W.AddMessage("plain", 0);
  W.AddMessage("failed", 0x0000FF);     // red ($00BBGGRR)
  W.AddMessage("completed", 0x008000);  // green
  ASSERT_EQ(Rows(), 4);
  EXPECT_EQ(Line(2), QStringLiteral("failed"));
  EXPECT_EQ(LineColor(1), QColor(0, 0, 0));  // colour 0 is the text colour
  EXPECT_EQ(LineColor(2), QColor(255, 0, 0));
  EXPECT_EQ(LineColor(3), QColor(0, 128, 0));

  // The red line is drawn in red: some pixel of its row is clearly red.
  QApplication::processEvents();
  const QImage image = W.grab().toImage();
  const QRect row = W.HistoryList()->visualRect(W.HistoryList()->model()->index(2, 0));
  const QPoint origin = W.HistoryList()->viewport()->mapTo(&W, row.topLeft());
  bool red = false;
  for (int y = origin.y(); y < origin.y() + row.height() && !red; ++y)
    for (int x = origin.x(); x < origin.x() + row.width() && !red; ++x) {
      const QColor c = image.pixelColor(x, y);
      red = c.red() > 180 && c.green() < 100 && c.blue() < 100;
    }
  EXPECT_TRUE(red);

  // On black, dark colours go halfway to white: navy (0, 0, 128) becomes
  // ((0 + 255) / 2, (0 + 255) / 2, (128 + 255) / 2); red (luma 76) too.
  W.SetBackgroundColor(0);
  W.AddMessage("prompt", 0x800000);
  EXPECT_EQ(LineColor(4), QColor(127, 127, 191));
  EXPECT_EQ(LineColor(2), QColor(255, 127, 127));
  EXPECT_EQ(LineColor(1), QColor(0, 0, 0));  // still the text colour
}

TEST_F(CommandLineWidgetTest, HistoryRowsAreDrawnOnTheirBackgroundOrInHighlight) {
  W.SetBackgroundColor(0x203040);  // $00BBGGRR: RGB (0x40, 0x30, 0x20)
  W.AddMessage("one", 0);
  W.AddMessage("two", 0);
  W.HistoryList()->selectionModel()->select(W.HistoryList()->model()->index(2, 0), QItemSelectionModel::Select);
  QApplication::processEvents();
  const QImage image = W.grab().toImage();
  // The pixel at the right end of a row: no text reaches it, so it shows the
  // fill of the row.
  auto rowFill = [&](int Row) {
    const QRect r = W.HistoryList()->visualRect(W.HistoryList()->model()->index(Row, 0));
    const QPoint p = W.HistoryList()->viewport()->mapTo(&W, QPoint(r.right() - 2, r.center().y()));
    return image.pixelColor(p);
  };
  EXPECT_EQ(rowFill(1), QColor(0x40, 0x30, 0x20));
  EXPECT_EQ(rowFill(2), W.HistoryList()->palette().color(QPalette::Active, QPalette::Highlight));
  EXPECT_NE(rowFill(2), QColor(0x40, 0x30, 0x20));
  // Every row is one text line plus 2 pixels high.
  EXPECT_EQ(W.HistoryList()->visualRect(W.HistoryList()->model()->index(1, 0)).height(), W.HistoryItemHeight());
  // Drawn directly: a red line on its background, its text starting 2
  // pixels in; selected, the same row in the highlight colours.
  W.AddMessage("WWW", 0x0000FF);  // row 3, red
  const QRect cell(0, 0, 120, W.HistoryItemHeight());
  QImage direct(cell.size(), QImage::Format_RGB32);
  {
    QPainter p(&direct);
    W.HistoryDrawItem(p, 3, cell, false);
  }
  int firstInk = -1;
  for (int x = 0; x < direct.width() && firstInk < 0; ++x)
    for (int y = 0; y < direct.height(); ++y)
      if (direct.pixelColor(x, y) != QColor(0x40, 0x30, 0x20)) {
        firstInk = x;
        EXPECT_GT(direct.pixelColor(x, y).red(), direct.pixelColor(x, y).green());  // red ink
        break;
      }
  EXPECT_GE(firstInk, 2);
  EXPECT_EQ(direct.pixelColor(cell.width() - 1, 0), QColor(0x40, 0x30, 0x20));
  {
    QPainter p(&direct);
    W.HistoryDrawItem(p, 3, cell, true);
  }
  EXPECT_EQ(direct.pixelColor(cell.width() - 1, 0),
            W.HistoryList()->palette().color(QPalette::Active, QPalette::Highlight));
  EXPECT_EQ(W.SeparatorPanel()->height(), 1);
  EXPECT_EQ(W.SeparatorPanel()->palette().color(QPalette::Window), QColor(0x80, 0x80, 0x80));
}

TEST_F(CommandLineWidgetTest, ThePromptShowsLeftOfTheInput) {
  EXPECT_EQ(W.PromptLabel()->text(), QStringLiteral("Command: "));
  W.SetPromptText("Specify first point:");
  EXPECT_EQ(W.PromptLabel()->text(), QStringLiteral("Specify first point: "));
  W.SetPromptColor(0x0000FF);
  EXPECT_EQ(W.PromptLabel()->palette().color(QPalette::WindowText), QColor(255, 0, 0));
}

TEST_F(CommandLineWidgetTest, EnterSendsTheTypedLineUpperCasedAndEchoed) {
  QLineEdit* input = W.InputEdit();
  for (const char* ch : {"l", "i", "n", "e"}) SendKey(input, Qt::Key_A + (ch[0] - 'a'), QString::fromLatin1(ch));
  EXPECT_EQ(input->text(), QStringLiteral("LINE"));
  EXPECT_EQ(W.GetInputText(), "LINE");
  SendKey(input, Qt::Key_Return, QStringLiteral("\r"));
  EXPECT_EQ(Commands, std::vector<std::string>{"LINE"});
  EXPECT_EQ(Line(Rows() - 1), QStringLiteral("> LINE"));
  EXPECT_TRUE(input->text().isEmpty());

  // An alias is resolved and named in the echo; a blank submits too.
  SendKey(input, Qt::Key_Z, QStringLiteral("z"));
  SendKey(input, Qt::Key_Space, QStringLiteral(" "));
  EXPECT_EQ(Commands, (std::vector<std::string>{"LINE", "ZOOM"}));
  EXPECT_EQ(Line(Rows() - 1), QStringLiteral("> Z (ZOOM)"));

  // Editing keys stay the input's own: Backspace takes the last character.
  SendKey(input, Qt::Key_Z, QStringLiteral("z"));
  SendKey(input, Qt::Key_X, QStringLiteral("x"));
  SendKey(input, Qt::Key_Backspace, QStringLiteral("\b"));
  EXPECT_EQ(W.GetInputText(), "Z");
}

TEST_F(CommandLineWidgetTest, UpAndDownRecallTheSubmittedLines) {
  QLineEdit* input = W.InputEdit();
  TypeLine(input, QStringLiteral("line"));
  TypeLine(input, QStringLiteral("circle"));
  std::vector<QString> seen;
  for (int key : {Qt::Key_Up, Qt::Key_Up, Qt::Key_Up, Qt::Key_Down, Qt::Key_Down, Qt::Key_Down}) {
    SendKey(input, key);
    seen.push_back(input->text());
  }
  // The oldest line stays at the top; Down from the newest clears.
  EXPECT_EQ(seen, (std::vector<QString>{"CIRCLE", "LINE", "LINE", "CIRCLE", "", ""}));
  EXPECT_EQ(W.GetInputText(), "");
}

TEST_F(CommandLineWidgetTest, EscClearsTheInputAndReportsTheCancellationInRed) {
  QLineEdit* input = W.InputEdit();
  int cancels = 0;
  W.OnCancel = [&](TCADCommandLine*) { ++cancels; };
  W.SetPromptText("Specify first point:");
  SendKey(input, Qt::Key_A, QStringLiteral("a"));
  SendKey(input, Qt::Key_Escape);
  EXPECT_TRUE(input->text().isEmpty());
  EXPECT_EQ(Line(Rows() - 1), QStringLiteral("*Cancelled*"));
  EXPECT_EQ(LineColor(Rows() - 1), QColor(255, 0, 0));
  EXPECT_EQ(W.PromptLabel()->text(), QStringLiteral("Command: "));
  EXPECT_EQ(cancels, 1);
}

TEST_F(CommandLineWidgetTest, SuggestionsListAboveTheInputAndEnterRunsTheChosenOne) {
  W.OnGetSuggestions = [](TCADCommandLine*, const std::string& Partial, std::vector<std::string>& Results) {
    Results.clear();
    if (Partial == "L") Results = {"LINE|L|Draws straight lines", "LAYER|LA|Manages layers", "LIST||Lists objects"};
  };
  QLineEdit* input = W.InputEdit();
  SendKey(input, Qt::Key_L, QStringLiteral("l"));
  QListWidget* popup = W.SuggestionPopup();
  ASSERT_NE(popup, nullptr);
  EXPECT_TRUE(popup->isVisible());
  EXPECT_EQ(popup->count(), 3);
  // Three rows and a 4-pixel frame, ending where the input panel begins.
  EXPECT_EQ(popup->height(), 3 * W.SuggestionItemHeight() + 4);
  const QPoint panelTop = W.InputPanel()->mapTo(popup->parentWidget(), QPoint(0, 0));
  EXPECT_EQ(popup->geometry().bottom() + 1, panelTop.y());
  EXPECT_EQ(popup->x(), panelTop.x());

  SendKey(input, Qt::Key_Up);  // from nothing to the last entry
  EXPECT_EQ(W.SelectedSuggestion, 2);
  SendKey(input, Qt::Key_Down);  // and round to the first
  EXPECT_EQ(W.SelectedSuggestion, 0);
  SendKey(input, Qt::Key_Return, QStringLiteral("\r"));
  EXPECT_EQ(Commands, std::vector<std::string>{"LINE"});
  EXPECT_FALSE(popup->isVisible());

  // A running command offers none.
  W.CommandActive = true;
  SendKey(input, Qt::Key_L, QStringLiteral("l"));
  EXPECT_FALSE(popup->isVisible());
}

TEST_F(CommandLineWidgetTest, CtrlACtrlCCopyTheHistoryLines) {
  W.AddMessage("first", 0);
  W.AddMessage("second", 0x0000FF);
  SendKey(W.HistoryList(), Qt::Key_A, QString(), Qt::ControlModifier);
  EXPECT_EQ(W.HistoryList()->selectionModel()->selectedRows().size(), 3);
  QApplication::clipboard()->clear();
  SendKey(W.HistoryList(), Qt::Key_C, QString(), Qt::ControlModifier);
  EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("CAD Command Line Ready\nfirst\nsecond"));
}

TEST_F(CommandLineWidgetTest, F2OpensTheHistoryWindowAndF2InItClosesIt) {
  W.AddMessage("> LINE", 0);
  QString title, text;
  bool closedByF2 = false;
  QTimer::singleShot(0, [&] {
    for (QWidget* top : QApplication::topLevelWidgets()) {
      auto* form = qobject_cast<TCADHistoryForm*>(top);
      if (form == nullptr || !form->isVisible()) continue;
      title = form->windowTitle();
      text = form->Memo()->toPlainText();
      SendKey(form->Memo(), Qt::Key_F2);
      closedByF2 = !form->isVisible();
    }
  });
  // Should F2 fail to close it, the test still ends.
  QTimer::singleShot(3000, [] {
    for (QWidget* top : QApplication::topLevelWidgets())
      if (auto* form = qobject_cast<TCADHistoryForm*>(top)) form->reject();
  });
  SendKey(W.InputEdit(), Qt::Key_F2);
  EXPECT_EQ(title, QStringLiteral("Command History  [F2]"));
  EXPECT_EQ(text, QStringLiteral("CAD Command Line Ready\n> LINE"));
  EXPECT_TRUE(closedByF2);
}

TEST_F(CommandLineWidgetTest, ClearHistoryInTheWindowEmptiesBoth) {
  W.AddMessage("old", 0);
  TCADHistoryForm form(W, &W);
  EXPECT_EQ(form.Memo()->toPlainText(), QStringLiteral("CAD Command Line Ready\nold"));
  form.ClearHistory();
  EXPECT_TRUE(form.Memo()->toPlainText().isEmpty());
  ASSERT_EQ(Rows(), 1);
  EXPECT_EQ(Line(0), QStringLiteral("History cleared"));
}

}  // namespace
