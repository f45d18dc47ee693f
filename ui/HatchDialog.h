// The Hatch dialog and the hatch pattern browser: the windows over
// THatchDialogModel and THatchPatternBrowserModel (commands/draw), which hold
// what they show and what the user's choices become. RegisterHatchDialogs
// sets the hooks through which HATCH, HATCHEDIT and -HATCHEDIT open them.
//
// A button other than Cancel reads every field back into the model and sets
// Action; Cancel or closing the window leave the fields as they were, Action
// 0 (Remove takes a boundary off the model's list at once: on Cancel the
// caller ignores that list).
#pragma once

#include <QDialog>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "commands/draw/HatchDialogModel.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QScrollArea;

// Draws a pattern sample (PatternSample) into a Width x Height picture:
// white, a black one-pixel frame, SOLID as the inner square filled, a pattern
// as its segments in Color (0x00BBGGRR).
QPixmap PatternSamplePixmap(const std::string& Name, std::int32_t Measurement, int Width, int Height,
                            std::int32_t Color);

class THatchDialog : public QDialog {
  Q_OBJECT

 public:
  // The dialog over Model, its fields shown from the model.
  explicit THatchDialog(velmo::THatchDialogModel& AModel, QWidget* Parent = nullptr);

  velmo::THatchDialogModel& Model;

  QComboBox* CboType = nullptr;
  QComboBox* CboName = nullptr;
  QPushButton* BtnBrowse = nullptr;
  QLineEdit* EdtScale = nullptr;
  QLineEdit* EdtAngle = nullptr;
  QLabel* ImgPreview = nullptr;
  QPushButton* BtnPickPoints = nullptr;
  QPushButton* BtnSelectObjects = nullptr;
  QPushButton* BtnDrawBoundary = nullptr;
  QListWidget* LstBoundaries = nullptr;
  QPushButton* BtnRemove = nullptr;
  QComboBox* CboIslands = nullptr;
  QLineEdit* EdtGapTol = nullptr;
  QCheckBox* ChkAssociative = nullptr;
  QComboBox* CboDrawOrder = nullptr;
  QPushButton* PnlColor = nullptr;
  QCheckBox* ChkAnnotative = nullptr;
  QPushButton* BtnPreview = nullptr;
  QPushButton* BtnApply = nullptr;
  QPushButton* BtnOK = nullptr;
  QPushButton* BtnCancel = nullptr;

  // The colour chosen in the panel (the model's until the dialog closes).
  std::int32_t ChosenColor = 0x1000000;

  void UpdatePreview();
  void UpdateColorPanel();

  // The event handlers, public so that a test can press the buttons.
  void BtnBrowseClick();
  void PnlColorClick();
  void BtnRemoveClick();
  // Action is set, the fields go into the model and the dialog closes.
  void CloseWith(std::int32_t Action);

 private:
  // The controls' values into the model.
  void StoreFields();
};

class THatchPatternBrowser : public QDialog {
  Q_OBJECT

 public:
  THatchPatternBrowser(std::int32_t Measurement, QWidget* Parent = nullptr);

  velmo::THatchPatternBrowserModel Model;
  QScrollArea* ScrollBox = nullptr;
  QWidget* Tiles = nullptr;
  QLabel* LblSelected = nullptr;
  QPushButton* BtnOK = nullptr;
  QPushButton* BtnCancel = nullptr;
  std::vector<QLabel*> TileImages;  // by tile index
  std::vector<QLabel*> TileLabels;

  void TileClick(int Index);
  void TileDblClick(int Index);

 protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;

 private:
  void BuildTiles();
  // The tiles placed for the scroll box's current width.
  void LayoutTiles();
};

// The colour picker the dialog's colour panel opens: the chosen colour
// (0x00BBGGRR, 0x1000000 ByLayer when AllowByLayer) or false when the user
// cancelled. A colour-book dialog sets PickColorHook; until then a plain
// colour chooser offers true colours, and ByLayer through its own button.
extern std::function<bool(QWidget* Parent, std::int32_t& Color, bool AllowByLayer)> PickColorHook;
bool PickColor(QWidget* Parent, std::int32_t& Color, bool AllowByLayer);

// Sets the hooks of HatchDialogHooks() to these windows.
void RegisterHatchDialogs();
