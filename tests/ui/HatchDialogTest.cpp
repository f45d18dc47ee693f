// The Hatch dialog and the pattern browser on the offscreen platform, with
// the program's shipped pattern files: what they show at first, that every
// shipped pattern is listed with a sample, and that the user's choices reach
// the model the commands read.
#include "ui/HatchDialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <set>

#include "render/ResourceManager.h"
#include "support/ProcessSettingsScope.h"
#include "support/TempDir.h"

namespace {

using namespace velmo;

class HatchDialogTest : public ::testing::Test {
 protected:
  velmo::test::TProcessSettingsScope settings;
  TResourceManagerScope resources;

  void SetUp() override { resources.Manager().Initialize(velmo::test::SourceDir().string()); }
  void TearDown() override {
    HatchDialogHooks() = THatchDialogHooks{};
    PickColorHook = nullptr;
  }

  // Pixels of a picture that are neither white nor the black frame's.
  static int InkPixels(const QPixmap& Pix) {
    const QImage img = Pix.toImage();
    int n = 0;
    for (int y = 1; y < img.height() - 1; ++y)
      for (int x = 1; x < img.width() - 1; ++x)
        if (img.pixelColor(x, y) != QColor(Qt::white)) ++n;
    return n;
  }
};

TEST_F(HatchDialogTest, TheFirstDialogShowsTheDefaults) {
  THatchDialogModel model(1);
  THatchDialog dialog(model);
  EXPECT_EQ(dialog.windowTitle(), "Hatch");
  EXPECT_EQ(dialog.CboType->currentText(), "Predefined");
  EXPECT_EQ(dialog.CboName->currentText(), "ANSI31");
  EXPECT_EQ(dialog.EdtScale->text(), "1.000000");
  EXPECT_EQ(dialog.EdtAngle->text(), "0.000000");
  EXPECT_EQ(dialog.CboIslands->currentText(), "Normal");
  EXPECT_EQ(dialog.EdtGapTol->text(), "0.010000");
  EXPECT_EQ(dialog.CboDrawOrder->currentText(), "Send to back");
  EXPECT_EQ(dialog.PnlColor->text(), "ByLayer");
  EXPECT_FALSE(dialog.ChkAssociative->isChecked());
  EXPECT_FALSE(dialog.ChkAnnotative->isChecked());
  EXPECT_GT(InkPixels(dialog.ImgPreview->pixmap()), 0);  // the ANSI31 sample
  const std::pair<QPushButton*, const char*> captions[] = {
      {dialog.BtnBrowse, "..."},        {dialog.BtnPickPoints, "Pick Area"},
      {dialog.BtnSelectObjects, "Select Objects"}, {dialog.BtnDrawBoundary, "Draw Boundary"},
      {dialog.BtnRemove, "Remove"},     {dialog.BtnPreview, "Preview"},
      {dialog.BtnApply, "Apply"},       {dialog.BtnOK, "OK"},
      {dialog.BtnCancel, "Cancel"},
  };
  for (const auto& [button, caption] : captions) EXPECT_EQ(button->text(), caption);
}

TEST_F(HatchDialogTest, EveryShippedPatternIsListedWithASample) {
  for (std::int32_t measurement : {0, 1}) {
    THatchDialogModel model(measurement);
    THatchDialog dialog(model);
    const std::vector<std::string> names = ResourceManager->HatchRegistry->GetPatternNames(measurement);
    ASSERT_GT(names.size(), 30u);  // the shipped files, not only the built-ins
    ASSERT_EQ(dialog.CboName->count(), static_cast<int>(names.size()));
    THatchPatternBrowser browser(measurement);
    ASSERT_EQ(browser.TileImages.size(), names.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
      EXPECT_EQ(dialog.CboName->itemText(static_cast<int>(i)).toStdString(), names[i]);
      EXPECT_EQ(browser.TileLabels[i]->text().toStdString(), names[i]);
      EXPECT_GT(InkPixels(browser.TileImages[i]->pixmap()), 0) << names[i] << " has an empty sample";
    }
  }
}

TEST_F(HatchDialogTest, TheButtonsCloseWithTheirActionAndTheFields) {
  struct Case {
    QPushButton* THatchDialog::*Button;
    std::int32_t Action;
  } cases[] = {
      {&THatchDialog::BtnPickPoints, hdaPickArea},  {&THatchDialog::BtnSelectObjects, hdaSelectObjects},
      {&THatchDialog::BtnDrawBoundary, hdaDrawBoundary}, {&THatchDialog::BtnPreview, hdaPreview},
      {&THatchDialog::BtnApply, hdaApply},          {&THatchDialog::BtnOK, hdaOK},
  };
  for (const Case& c : cases) {
    THatchDialogModel model(1);
    THatchDialog dialog(model);
    dialog.EdtScale->setText("2.5");
    dialog.CboIslands->setCurrentIndex(1);
    dialog.ChkAssociative->setChecked(true);
    (dialog.*c.Button)->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(model.Action, c.Action);
    TLastHatchSettings s;
    model.GetSettings(s);
    EXPECT_EQ(s.Scale, 2.5);
    EXPECT_EQ(s.IslandMode, 1);
    EXPECT_TRUE(s.Associative);
  }
  // Cancel: nothing read back.
  THatchDialogModel model(1);
  THatchDialog dialog(model);
  const std::string before = model.ScaleText;
  dialog.EdtScale->setText("7");
  dialog.BtnCancel->click();
  EXPECT_EQ(model.Action, hdaNone);
  EXPECT_EQ(model.ScaleText, before);
}

TEST_F(HatchDialogTest, ATypedPatternNameIsKept) {
  THatchDialogModel model(1);
  THatchDialog dialog(model);
  dialog.CboName->setEditText("mypattern");
  EXPECT_EQ(InkPixels(dialog.ImgPreview->pixmap()), 0);  // no such pattern: the empty tile
  dialog.BtnOK->click();
  TLastHatchSettings s;
  model.GetSettings(s);
  EXPECT_EQ(s.PatternName, "mypattern");
  // Typed in another case, a listed name is the listed one.
  THatchDialogModel again(1);
  THatchDialog second(again);
  second.CboName->setEditText("ansi37");
  second.BtnOK->click();
  again.GetSettings(s);
  EXPECT_EQ(s.PatternName, "ANSI37");
}

TEST_F(HatchDialogTest, RemoveTakesTheSelectedBoundaryOff) {
  THatchDialogModel model(1);
  for (const char* caption : {"Boundary 1", "Boundary 2", "Boundary 3"})
    model.AddBoundary(THatchBoundaryInfo{{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, {}, caption});
  THatchDialog dialog(model);
  ASSERT_EQ(dialog.LstBoundaries->count(), 3);
  dialog.BtnRemove->click();  // no row selected: nothing
  EXPECT_EQ(model.BoundaryCount(), 3);
  dialog.LstBoundaries->setCurrentRow(1);
  dialog.BtnRemove->click();
  ASSERT_EQ(model.BoundaryCount(), 2);
  EXPECT_EQ(model.GetBoundaries()[1].Caption, "Boundary 3");
  EXPECT_EQ(dialog.LstBoundaries->count(), 2);
  EXPECT_EQ(dialog.LstBoundaries->item(1)->text(), "Boundary 3");
}

TEST_F(HatchDialogTest, TheColourPanelAndTheBrowserButton) {
  THatchDialogModel model(1);
  THatchDialog dialog(model);
  PickColorHook = [](QWidget*, std::int32_t& C, bool AllowByLayer) {
    EXPECT_TRUE(AllowByLayer);
    C = 0x0000FF;  // red
    return true;
  };
  dialog.PnlColor->click();
  EXPECT_EQ(dialog.PnlColor->text(), "");
  EXPECT_EQ(dialog.PnlColor->palette().color(QPalette::Button), QColor(255, 0, 0));
  EXPECT_EQ(dialog.ImgPreview->pixmap().toImage().pixelColor(2, 2).red(), 255);  // the sample in red
  HatchDialogHooks().BrowseHatchPattern = [](std::int32_t) { return std::string("dots"); };
  dialog.BtnBrowse->click();
  EXPECT_EQ(dialog.CboName->currentText(), "DOTS");
  HatchDialogHooks().BrowseHatchPattern = [](std::int32_t) { return std::string(); };  // cancelled
  dialog.BtnBrowse->click();
  EXPECT_EQ(dialog.CboName->currentText(), "DOTS");
  dialog.BtnOK->click();
  EXPECT_EQ(model.Color, 0x0000FF);
  EXPECT_EQ(model.ChosenPatternName(), "DOTS");
}

TEST_F(HatchDialogTest, TheBrowserSelectsByClickAndDoubleClick) {
  THatchPatternBrowser browser(1);
  browser.show();
  QApplication::processEvents();
  // Shown at its width, the tiles fill rows of several columns.
  const int columns = browser.Model.Columns(browser.ScrollBox->viewport()->width());
  ASSERT_GT(columns, 4);
  EXPECT_EQ(browser.TileImages[1]->x(), 72);
  EXPECT_EQ(browser.TileImages[static_cast<std::size_t>(columns)]->y(), 88);
  EXPECT_EQ(browser.windowTitle(), "Hatch Pattern Browser");
  EXPECT_EQ(browser.LblSelected->text(), "Selected: (none)");
  ASSERT_GT(browser.TileImages.size(), 3u);
  browser.TileClick(2);
  EXPECT_EQ(browser.LblSelected->text().toStdString(), "Selected: " + browser.Model.Names[2]);
  browser.TileDblClick(3);
  EXPECT_EQ(browser.result(), QDialog::Accepted);
  EXPECT_EQ(browser.Model.SelectedName, browser.Model.Names[3]);
}

TEST_F(HatchDialogTest, TheRegisteredHooksOpenTheWindows) {
  RegisterHatchDialogs();
  // The browser run modally: a double click on the second tile closes it.
  QTimer::singleShot(0, [] {
    auto* browser = qobject_cast<THatchPatternBrowser*>(QApplication::activeModalWidget());
    ASSERT_NE(browser, nullptr);
    browser->TileDblClick(1);
  });
  const std::string chosen = BrowseHatchPattern(1);
  EXPECT_EQ(chosen, ResourceManager->HatchRegistry->GetPatternNames(1)[1]);
  // The dialog run modally: OK.
  THatchDialogModel model(1);
  QTimer::singleShot(0, [] {
    auto* dialog = qobject_cast<THatchDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    dialog->EdtAngle->setText("45");
    dialog->BtnOK->click();
  });
  HatchDialogHooks().RunHatchDialog(model);
  EXPECT_EQ(model.Action, hdaOK);
  EXPECT_EQ(model.AngleText, "45");
}

}  // namespace
