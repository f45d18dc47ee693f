// The command window under the drawing: the command-line model
// (canvas/CADCommandLine) shown as a coloured, scrolling history above a
// one-line input with its prompt, with the command suggestions listed just
// above the input while a command name is typed, and the command history
// window of F2.
//
// The model keeps the history, the prompt, the input text, the recalled
// lines and the suggestions; this widget draws them and hands the input's
// keys and typed characters to the model, which answers through its hooks.
// No exception leaves a Qt handler here: a failing command is reported on
// the history in red and the input stays usable.
#pragma once

#include <QDialog>
#include <QFont>
#include <QWidget>
#include <memory>

#include "canvas/CADCommandLine.h"

class QLabel;
class QLineEdit;
class QListView;
class QListWidget;
class QPainter;
class QPlainTextEdit;
class QRect;
class QKeyEvent;

namespace velmo {
class THistoryModel;
class TCommandInputEdit;
}  // namespace velmo

class TCADCommandLineWidget : public QWidget, public TCADCommandLine {
  Q_OBJECT

 public:
  // 400 x 150, "Courier New" 9, the children at once; the history holds
  // "CAD Command Line Ready".
  explicit TCADCommandLineWidget(QWidget* Parent = nullptr);
  ~TCADCommandLineWidget() override;

  // --- Setters of the published values (applied to the children) ---------------------
  // The history's background (and the suggestion list's).
  void SetBackgroundColor(TColor Value);
  // The default colour of history lines.
  void SetTextColor(TColor Value);
  void SetInputBackColor(TColor Value);
  void SetInputTextColor(TColor Value);
  // Applied to the prompt even when unchanged.
  void SetPromptColor(TColor Value);
  // The font of history, prompt and input.
  void SetFont(const QFont& Value);
  const QFont& Font() const { return FFont; }

  // --- The children ----------------------------------------------------------------------
  // The message history (one row per line, owner-drawn by HistoryDrawItem).
  QListView* HistoryList() const { return FHistoryList; }
  // The one-pixel grey line above the input strip.
  QWidget* SeparatorPanel() const { return FSeparatorPanel; }
  QLabel* PromptLabel() const { return FPromptLabel; }
  QLineEdit* InputEdit() const;
  QWidget* InputPanel() const { return FInputPanel; }
  // nullptr until suggestions were first shown.
  QListWidget* SuggestionPopup() const { return FPopup; }
  // The colour history line Index is drawn in when not selected.
  QColor HistoryLineColor(int Index) const;
  // Draws history line Index into Rect: selected lines in the highlight
  // colours, the others on BackgroundColor in HistoryLineColor(Index); the
  // text starts 2 scaled pixels in from the left.
  void HistoryDrawItem(QPainter& Painter, int Index, const QRect& Rect, bool Selected) const;
  // The history list's keys: Ctrl+C copies the selected lines (joined with
  // line feeds), Ctrl+A selects every line; true when the key was consumed.
  bool HistoryKeyDown(QKeyEvent* Event);

  // The rows of the history and of the suggestion list, in pixels.
  int HistoryItemHeight() const;
  int SuggestionItemHeight() const;

  // F2: the modal history window.
  void ShowHistoryWindow() override;

  // The input's key handler: the key offered to the model first, then its
  // character. False leaves the key to the input's own editing.
  bool InputKey(QKeyEvent* Event);

 protected:
  void PromptChanged() override;
  void HistoryChanged() override;
  void InputChanged() override;
  void SuggestionsChanged() override;
  void FocusInput() override;
  void paintEvent(QPaintEvent* Event) override;
  void resizeEvent(QResizeEvent* Event) override;
  bool eventFilter(QObject* Watched, QEvent* Event) override;

 private:
  friend class velmo::TCommandInputEdit;
  // The children: history list, separator, input panel with prompt and input.
  void CreateControls();
  void ApplyColors();
  void PlaceSuggestions();
  // Ctrl+C: the selected history lines to the clipboard.
  void CopySelectedLines();
  // A command's failure while the command line runs it.
  void ReportFailure(const char* What);
  // The input's text edited by the user (typing, pasting, deleting).
  void InputEdited(const QString& Text);
  void InputLostFocus();

  QFont FFont;
  QListView* FHistoryList = nullptr;
  std::unique_ptr<velmo::THistoryModel> FHistoryModel;
  QWidget* FSeparatorPanel = nullptr;
  QWidget* FInputPanel = nullptr;
  QLabel* FPromptLabel = nullptr;
  velmo::TCommandInputEdit* FInput = nullptr;
  QListWidget* FPopup = nullptr;
  bool FSyncingInput = false;
};

// The command history window: a read-only view of the history lines, with
// Close and Clear History; F2 closes it.
class TCADHistoryForm : public QDialog {
  Q_OBJECT

 public:
  explicit TCADHistoryForm(TCADCommandLine& CommandLine, QWidget* Parent = nullptr);

  QPlainTextEdit* Memo() const { return FMemo; }
  // Clear History: the command line's history and this window's text.
  void ClearHistory();

 protected:
  void keyPressEvent(QKeyEvent* Event) override;
  bool eventFilter(QObject* Watched, QEvent* Event) override;

 private:
  TCADCommandLine& FCommandLine;
  QPlainTextEdit* FMemo = nullptr;
};
