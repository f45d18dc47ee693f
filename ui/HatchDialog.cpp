#include "ui/HatchDialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

using velmo::THatchDialogModel;

namespace {

constexpr std::int32_t kByLayer = 0x1000000;

QColor ColorOf(std::int32_t C) { return QColor(C & 0xFF, (C >> 8) & 0xFF, (C >> 16) & 0xFF); }

std::int32_t ColorValue(const QColor& C) { return C.red() | (C.green() << 8) | (C.blue() << 16); }

QString Q(const std::string& S) { return QString::fromStdString(S); }

template <std::size_t N>
QComboBox* ItemList(QWidget* Parent, const char* Name, const char* const (&Items)[N], std::int32_t Selected) {
  auto* box = new QComboBox(Parent);
  box->setObjectName(Name);
  for (const char* item : Items) box->addItem(item);
  if (Selected >= 0 && Selected < static_cast<std::int32_t>(N)) box->setCurrentIndex(Selected);
  return box;
}

QLabel* Label(QWidget* Parent, const char* Name, const char* Caption) {
  auto* l = new QLabel(Caption, Parent);
  l->setObjectName(Name);
  return l;
}

QPushButton* Button(QWidget* Parent, const char* Name, const char* Caption, const char* Hint) {
  auto* b = new QPushButton(Caption, Parent);
  b->setObjectName(Name);
  b->setAutoDefault(false);
  if (Hint != nullptr) b->setToolTip(Hint);
  return b;
}

}  // namespace

QPixmap PatternSamplePixmap(const std::string& Name, std::int32_t Measurement, int Width, int Height,
                            std::int32_t Color) {
  const int w = std::max(8, Width);
  const int h = std::max(8, Height);
  QPixmap pix(w, h);
  pix.fill(Qt::white);
  QPainter p(&pix);
  p.setPen(QPen(Qt::black, 1));
  p.drawRect(0, 0, w - 1, h - 1);
  const velmo::TPatternSample sample = velmo::PatternSample(Name, Measurement, w, h);
  if (sample.Solid) {
    p.fillRect(QRect(2, 2, w - 4, h - 4), ColorOf(Color));
  } else {
    p.setPen(QPen(ColorOf(Color), 1));
    for (const THatchSegment& s : sample.Segments)
      p.drawLine(QPoint(static_cast<int>(std::lround(s.X1)), static_cast<int>(std::lround(s.Y1))),
                 QPoint(static_cast<int>(std::lround(s.X2)), static_cast<int>(std::lround(s.Y2))));
  }
  p.end();
  return pix;
}

// ===========================================================================
// The Hatch dialog
// ===========================================================================

THatchDialog::THatchDialog(THatchDialogModel& AModel, QWidget* Parent) : QDialog(Parent), Model(AModel) {
  setObjectName("HatchDialog");
  setWindowTitle("Hatch");
  ChosenColor = Model.Color;
  auto* outer = new QVBoxLayout(this);
  outer->setSizeConstraint(QLayout::SetFixedSize);  // auto-sized

  // Pattern
  auto* pattern = new QGroupBox("Pattern", this);
  auto* pf = new QFormLayout(pattern);
  CboType = ItemList(pattern, "CboType", velmo::HatchPatternTypeItems, Model.TypeIndex);
  pf->addRow(Label(pattern, "LblType", "Type:"), CboType);
  CboName = new QComboBox(pattern);
  CboName->setObjectName("CboName");
  CboName->setEditable(true);
  CboName->setInsertPolicy(QComboBox::NoInsert);
  for (const std::string& n : Model.PatternNames) CboName->addItem(Q(n));
  CboName->setCurrentIndex(Model.PatternIndex);
  CboName->setEditText(Q(Model.PatternText));
  BtnBrowse = Button(pattern, "BtnBrowse", "...", "Browse the patterns");
  BtnBrowse->setFixedWidth(32);
  auto* nameRow = new QHBoxLayout();
  nameRow->addWidget(CboName, 1);
  nameRow->addWidget(BtnBrowse);
  pf->addRow(Label(pattern, "LblName", "Pattern:"), nameRow);
  EdtScale = new QLineEdit(Q(Model.ScaleText), pattern);
  EdtScale->setObjectName("EdtScale");
  pf->addRow(Label(pattern, "LblScale", "Scale:"), EdtScale);
  EdtAngle = new QLineEdit(Q(Model.AngleText), pattern);
  EdtAngle->setObjectName("EdtAngle");
  pf->addRow(Label(pattern, "LblAngle", "Angle:"), EdtAngle);
  ImgPreview = new QLabel(pattern);
  ImgPreview->setObjectName("ImgPreview");
  ImgPreview->setFixedSize(80, 40);
  pf->addRow("", ImgPreview);
  outer->addWidget(pattern);

  // Boundaries, one control per row
  auto* bounds = new QGroupBox("Boundaries", this);
  auto* bl = new QVBoxLayout(bounds);
  BtnPickPoints = Button(bounds, "BtnPickPoints", "Pick Area",
                         "Pick a point inside each area to hatch; Enter returns here");
  BtnSelectObjects = Button(bounds, "BtnSelectObjects", "Select Objects", "Select closed objects as boundaries");
  BtnDrawBoundary =
      Button(bounds, "BtnDrawBoundary", "Draw Boundary", "Click the corners of a boundary; Enter closes it");
  LstBoundaries = new QListWidget(bounds);
  LstBoundaries->setObjectName("LstBoundaries");
  LstBoundaries->setMaximumHeight(90);
  for (const velmo::THatchBoundaryInfo& b : Model.GetBoundaries()) LstBoundaries->addItem(Q(b.Caption));
  BtnRemove = Button(bounds, "BtnRemove", "Remove", "Remove the boundary selected in the list");
  for (QWidget* w : std::initializer_list<QWidget*>{BtnPickPoints, BtnSelectObjects, BtnDrawBoundary, LstBoundaries,
                                                    BtnRemove})
    bl->addWidget(w);
  outer->addWidget(bounds);

  // Options
  auto* options = new QGroupBox("Options", this);
  auto* of = new QFormLayout(options);
  CboIslands = ItemList(options, "CboIslands", velmo::HatchIslandItems, Model.IslandIndex);
  of->addRow(Label(options, "LblIslands", "Islands:"), CboIslands);
  EdtGapTol = new QLineEdit(Q(Model.GapTolText), options);
  EdtGapTol->setObjectName("EdtGapTol");
  EdtGapTol->setToolTip("Gaps up to this size still close a boundary (drawing units)");
  of->addRow(Label(options, "LblGapTol", "Gap tol:"), EdtGapTol);
  ChkAssociative = new QCheckBox("Associative", options);
  ChkAssociative->setObjectName("ChkAssociative");
  ChkAssociative->setChecked(Model.Associative);
  of->addRow(ChkAssociative);
  CboDrawOrder = ItemList(options, "CboDrawOrder", velmo::HatchDrawOrderItems, Model.DrawOrderIndex);
  of->addRow(Label(options, "LblDrawOrder", "Draw order:"), CboDrawOrder);
  PnlColor = Button(options, "PnlColor", "", "Click to choose the hatch color");
  PnlColor->setFlat(true);
  PnlColor->setAutoFillBackground(true);
  PnlColor->setCursor(Qt::PointingHandCursor);
  of->addRow(Label(options, "LblColor", "Color:"), PnlColor);
  ChkAnnotative = new QCheckBox("Annotative", options);
  ChkAnnotative->setObjectName("ChkAnnotative");
  ChkAnnotative->setToolTip("The pattern scale is a paper scale that follows the annotation scale");
  ChkAnnotative->setChecked(Model.Annotative);
  of->addRow(ChkAnnotative);
  outer->addWidget(options);

  // Bottom row
  auto* bottom = new QHBoxLayout();
  BtnPreview = Button(this, "BtnPreview", "Preview", nullptr);
  BtnApply = Button(this, "BtnApply", "Apply", nullptr);
  BtnOK = Button(this, "BtnOK", "OK", nullptr);
  BtnOK->setDefault(true);
  BtnCancel = Button(this, "BtnCancel", "Cancel", nullptr);
  bottom->addWidget(BtnPreview);
  bottom->addStretch(1);
  for (QPushButton* b : {BtnApply, BtnOK, BtnCancel}) bottom->addWidget(b);
  outer->addLayout(bottom);

  connect(CboName, &QComboBox::currentIndexChanged, this, [this] { UpdatePreview(); });
  connect(CboName, &QComboBox::editTextChanged, this, [this] { UpdatePreview(); });
  connect(BtnBrowse, &QPushButton::clicked, this, [this] { BtnBrowseClick(); });
  connect(PnlColor, &QPushButton::clicked, this, [this] { PnlColorClick(); });
  connect(BtnRemove, &QPushButton::clicked, this, [this] { BtnRemoveClick(); });
  connect(BtnPickPoints, &QPushButton::clicked, this, [this] { CloseWith(velmo::hdaPickArea); });
  connect(BtnSelectObjects, &QPushButton::clicked, this, [this] { CloseWith(velmo::hdaSelectObjects); });
  connect(BtnDrawBoundary, &QPushButton::clicked, this, [this] { CloseWith(velmo::hdaDrawBoundary); });
  connect(BtnPreview, &QPushButton::clicked, this, [this] { CloseWith(velmo::hdaPreview); });
  connect(BtnApply, &QPushButton::clicked, this, [this] { CloseWith(velmo::hdaApply); });
  connect(BtnOK, &QPushButton::clicked, this, [this] { CloseWith(velmo::hdaOK); });
  connect(BtnCancel, &QPushButton::clicked, this, &QDialog::reject);

  UpdateColorPanel();
  UpdatePreview();
}

void THatchDialog::UpdateColorPanel() {
  QPalette pal = PnlColor->palette();
  if (ChosenColor == kByLayer) {
    pal.setColor(QPalette::Button, QApplication::palette().color(QPalette::Button));
    pal.setColor(QPalette::ButtonText, QApplication::palette().color(QPalette::WindowText));
    PnlColor->setText("ByLayer");
  } else {
    pal.setColor(QPalette::Button, ColorOf(ChosenColor));
    PnlColor->setText("");
  }
  PnlColor->setPalette(pal);
}

void THatchDialog::UpdatePreview() {
  // The sample shows the list's item only: typed text that names no item
  // leaves the empty tile.
  const int i = CboName->findText(CboName->currentText(), Qt::MatchFixedString);
  const std::string name = i >= 0 ? CboName->itemText(i).toStdString() : std::string();
  const std::int32_t color = ChosenColor == kByLayer ? 0 : ChosenColor;
  ImgPreview->setPixmap(PatternSamplePixmap(name, Model.Measurement, ImgPreview->width(), ImgPreview->height(), color));
}

void THatchDialog::BtnBrowseClick() {
  const std::string name = velmo::BrowseHatchPattern(Model.Measurement);
  if (name.empty()) return;
  const int i = CboName->findText(Q(name), Qt::MatchFixedString);
  if (i >= 0) CboName->setCurrentIndex(i);
  UpdatePreview();
}

void THatchDialog::PnlColorClick() {
  std::int32_t c = ChosenColor;
  if (!PickColor(this, c, true)) return;
  ChosenColor = c;
  UpdateColorPanel();
  UpdatePreview();
}

void THatchDialog::BtnRemoveClick() {
  const int row = LstBoundaries->currentRow();
  if (row < 0 || row >= Model.BoundaryCount()) return;
  // The model's list is the dialog's until it closes; Cancel gives the
  // caller nothing back, so the caller's own list stays whole.
  Model.RemoveBoundary(row);
  delete LstBoundaries->takeItem(row);
}

void THatchDialog::StoreFields() {
  Model.TypeIndex = CboType->currentIndex();
  Model.SetPatternText(CboName->currentText().toStdString());
  Model.ScaleText = EdtScale->text().toStdString();
  Model.AngleText = EdtAngle->text().toStdString();
  Model.GapTolText = EdtGapTol->text().toStdString();
  Model.IslandIndex = CboIslands->currentIndex();
  Model.Associative = ChkAssociative->isChecked();
  Model.Annotative = ChkAnnotative->isChecked();
  Model.DrawOrderIndex = CboDrawOrder->currentIndex();
  Model.Color = ChosenColor;
}

void THatchDialog::CloseWith(std::int32_t Action) {
  StoreFields();
  Model.Action = Action;
  accept();
}

// ===========================================================================
// The pattern browser
// ===========================================================================

THatchPatternBrowser::THatchPatternBrowser(std::int32_t Measurement, QWidget* Parent)
    : QDialog(Parent), Model(Measurement) {
  setObjectName("HatchPatternBrowser");
  setWindowTitle("Hatch Pattern Browser");
  resize(480, 400);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  ScrollBox = new QScrollArea(this);
  ScrollBox->setObjectName("ScrollBox");
  ScrollBox->setFrameShape(QFrame::NoFrame);
  ScrollBox->setWidgetResizable(false);
  ScrollBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  Tiles = new QWidget();
  ScrollBox->setWidget(Tiles);
  ScrollBox->viewport()->installEventFilter(this);
  layout->addWidget(ScrollBox, 1);

  auto* panel = new QWidget(this);
  panel->setFixedHeight(40);
  auto* pl = new QHBoxLayout(panel);
  pl->setContentsMargins(8, 6, 10, 6);
  LblSelected = new QLabel(Q(Model.SelectionCaption()), panel);
  LblSelected->setObjectName("LblSelected");
  BtnOK = Button(panel, "BtnOK", "OK", nullptr);
  BtnCancel = Button(panel, "BtnCancel", "Cancel", nullptr);
  for (QPushButton* b : {BtnOK, BtnCancel}) b->setFixedSize(80, 28);
  pl->addWidget(LblSelected, 1);
  pl->addWidget(BtnOK);
  pl->addWidget(BtnCancel);
  layout->addWidget(panel);
  connect(BtnOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(BtnCancel, &QPushButton::clicked, this, &QDialog::reject);
  BuildTiles();
}

void THatchPatternBrowser::BuildTiles() {
  const int size = velmo::THatchPatternBrowserModel::TileSize;
  for (std::size_t i = 0; i < Model.Names.size(); ++i) {
    auto* image = new QLabel(Tiles);
    image->setObjectName(Q("Tile" + std::to_string(i)));
    image->setFixedSize(size, size);
    image->setPixmap(PatternSamplePixmap(Model.Names[i], Model.Measurement, size, size, 0));
    image->setProperty("tile", static_cast<int>(i));
    image->setToolTip(Q(Model.Names[i]));
    image->installEventFilter(this);
    auto* label = new QLabel(Q(Model.Names[i]), Tiles);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    QFont f = label->font();
    f.setPointSize(7);
    label->setFont(f);
    TileImages.push_back(image);
    TileLabels.push_back(label);
  }
  LayoutTiles();
}

void THatchPatternBrowser::LayoutTiles() {
  const int width = ScrollBox->viewport()->width();
  int bottom = 0;
  for (std::size_t i = 0; i < TileImages.size(); ++i) {
    const velmo::TTileRect t = Model.TileRect(static_cast<int>(i), width);
    const velmo::TTileRect l = Model.LabelRect(static_cast<int>(i), width);
    TileImages[i]->move(t.Left, t.Top);
    TileLabels[i]->setGeometry(l.Left, l.Top, l.Width, l.Height);
    bottom = std::max(bottom, l.Top + l.Height);
  }
  Tiles->resize(std::max(width, 1), bottom + velmo::THatchPatternBrowserModel::TileGap);
}

void THatchPatternBrowser::TileClick(int Index) {
  Model.ClickTile(Index);
  LblSelected->setText(Q(Model.SelectionCaption()));
  for (std::size_t i = 0; i < TileImages.size(); ++i)
    TileImages[i]->setFrameStyle(static_cast<int>(i) == Index ? QFrame::Box : QFrame::NoFrame);
}

void THatchPatternBrowser::TileDblClick(int Index) {
  TileClick(Index);
  accept();
}

bool THatchPatternBrowser::eventFilter(QObject* Watched, QEvent* Event) {
  // The tiles follow the width of the visible part of the scroll box, which
  // is known only once the box is laid out.
  if (Watched == ScrollBox->viewport() && Event->type() == QEvent::Resize) LayoutTiles();
  const QVariant tile = Watched->property("tile");
  if (tile.isValid()) {
    if (Event->type() == QEvent::MouseButtonPress) {
      TileClick(tile.toInt());
      return true;
    }
    if (Event->type() == QEvent::MouseButtonDblClick) {
      TileDblClick(tile.toInt());
      return true;
    }
  }
  return QDialog::eventFilter(Watched, Event);
}

// ===========================================================================
// Colour picker and registration
// ===========================================================================

std::function<bool(QWidget* Parent, std::int32_t& Color, bool AllowByLayer)> PickColorHook;

bool PickColor(QWidget* Parent, std::int32_t& Color, bool AllowByLayer) {
  if (PickColorHook) return PickColorHook(Parent, Color, AllowByLayer);
  QColorDialog dialog(Color == kByLayer ? QColor(Qt::white) : ColorOf(Color), Parent);
  dialog.setWindowTitle("Select Color");
  dialog.setOption(QColorDialog::DontUseNativeDialog);
  bool byLayer = false;
  if (AllowByLayer) {
    // ByLayer is a button of its own beside the chooser's OK and Cancel.
    auto* button = new QPushButton("ByLayer", &dialog);
    button->setObjectName("BtnByLayer");
    if (auto* box = dialog.layout()) box->addWidget(button);
    QObject::connect(button, &QPushButton::clicked, &dialog, [&] {
      byLayer = true;
      dialog.accept();
    });
  }
  if (dialog.exec() != QDialog::Accepted) return false;
  Color = byLayer ? kByLayer : ColorValue(dialog.selectedColor());
  return true;
}

void RegisterHatchDialogs() {
  velmo::THatchDialogHooks& hooks = velmo::HatchDialogHooks();
  hooks.RunHatchDialog = [](THatchDialogModel& M) {
    THatchDialog dialog(M, QApplication::activeWindow());
    dialog.exec();
  };
  hooks.BrowseHatchPattern = [](std::int32_t Measurement) {
    THatchPatternBrowser browser(Measurement, QApplication::activeWindow());
    return browser.exec() == QDialog::Accepted ? browser.Model.SelectedName : std::string();
  };
}
