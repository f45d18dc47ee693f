// TMainForm: the object-snap override menu that the drawing view pops up
// (Shift + right click while a point is asked for) and the window's
// drafting-aid keys.
#include <QAction>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <array>
#include <cmath>

#include "canvas/CADCanvas.h"
#include "canvas/CADCommandLine.h"
#include "commands/settings/CmdSettings.h"
#include "ui/MainWindow.h"

namespace {

struct TOsnapItem {
  const char* Caption;
  int Tag;  // -1 separator, -2 opens the point-filter submenu, -3 the 3-D submenu, -4 closes a submenu
  bool Icon;
  bool Enabled;
};

// The menu in its order.
constexpr std::array<TOsnapItem, 39> kOsnapItems = {{
    {"Temporary trac&k point", 301, true, true},
    {"&From", 302, true, true},
    {"Mid Bet&ween 2 Points", 303, false, true},
    {"Poin&t Filters", -2, false, true},
    {".X", 304, false, true},
    {".Y", 305, false, true},
    {".Z", 306, false, true},
    {".XY", 307, false, true},
    {".XZ", 308, false, true},
    {".YZ", 309, false, true},
    {"", -4, false, true},
    {"", -1, false, true},
    {"&3D Osnap", -3, false, true},
    {"&Vertex", 402, true, true},
    {"&Midpoint on Edge", 404, true, true},
    {"&Center of Face", 408, true, true},
    {"&Knot", 416, true, true},
    {"&Perpendicular", 432, false, false},
    {"Nea&rest To Face", 464, false, false},
    {"&None", 401, true, true},
    {"", -4, false, true},
    {"", -1, false, true},
    {"&Endpoint", 101, true, true},
    {"&Midpoint", 102, true, true},
    {"&Intersection", 106, true, true},
    {"&Apparent Intersect", 112, true, true},
    {"E&xtension", 113, true, true},
    {"", -1, false, true},
    {"&Center", 103, true, true},
    {"&Geometric Center", 111, true, true},
    {"&Quadrant", 105, true, true},
    {"Tan&gent", 109, true, true},
    {"", -1, false, true},
    {"&Perpendicular", 108, true, true},
    {"Para&llel", 114, true, true},
    {"No&de", 104, true, true},
    {"In&sert", 110, true, true},
    {"Nea&rest", 107, true, true},
    {"&None", 200, true, true},
}};

const char* ThreeDText(int Tag) {
  switch (Tag) {
    case 402:
      return "_zver of";
    case 404:
      return "_zmid of";
    case 408:
      return "_zcen of";
    case 416:
      return "_zknot of";
    default:
      return "_znon";
  }
}

}  // namespace

std::string OsnapOverrideText(int Kind) {
  static constexpr const char* kTexts[] = {"",        "_endp of", "_mid of", "_cen of",  "_nod of",
                                           "_qua of", "_int of",  "_nea to", "_per to",  "_tan to",
                                           "_ins of", "_gcen of", "_appint of", "_ext of", "_par to"};
  return Kind >= 1 && Kind <= 14 ? kTexts[Kind] : "";
}

void TMainForm::ShowOsnapMenu(TCADCanvas* Canvas, const TPoint& ScreenPos) {
  if (OsnapMenu == nullptr) BuildOsnapMenu();
  OsnapTargetCanvas = Canvas;
  OsnapMenu->popup(QPoint(ScreenPos.X, ScreenPos.Y));
}

void TMainForm::BuildOsnapMenu() {
  OsnapMenu = new QMenu(this);
  OsnapMenu->setObjectName("OsnapMenu");
  QMenu* parent = OsnapMenu;
  for (const TOsnapItem& item : kOsnapItems) {
    switch (item.Tag) {
      case -1:
        AddOsnapSeparator(parent);
        break;
      case -2:
      case -3:
        parent = OsnapMenu->addMenu(QString::fromUtf8(item.Caption));
        break;
      case -4:
        parent = OsnapMenu;
        break;
      default:
        AddOsnapItem(parent, QString::fromUtf8(item.Caption), item.Tag, item.Icon, item.Enabled);
        break;
    }
  }
  AddOsnapSeparator(OsnapMenu);
  AddOsnapItem(OsnapMenu, "&Osnap Settings...", 500, true, true);
}

QAction* TMainForm::AddOsnapItem(QMenu* Parent, const QString& Caption, int Tag, bool WithIcon, bool Enabled) {
  QAction* action = Parent->addAction(Caption);
  action->setData(Tag);
  action->setEnabled(Enabled);
  if (WithIcon) action->setIcon(OsnapImages[static_cast<std::size_t>(MakeOsnapIcon(Tag))]);
  connect(action, &QAction::triggered, this, [this, Tag] { Guarded("Object snap menu", [&] { OsnapItemClick(Tag); }); });
  return action;
}

void TMainForm::AddOsnapSeparator(QMenu* Parent) { Parent->addSeparator(); }

int TMainForm::MakeOsnapIcon(int Tag) {
  const int size = static_cast<int>(std::lround(16 * logicalDpiX() / 96.0));
  QPixmap bitmap(size, size);
  bitmap.fill(QColor(255, 0, 255));
  PaintOsnapIcon(bitmap, Tag);
  bitmap.setMask(bitmap.createMaskFromColor(QColor(255, 0, 255), Qt::MaskInColor));
  OsnapImages.push_back(QIcon(bitmap));
  return static_cast<int>(OsnapImages.size()) - 1;
}

void TMainForm::PaintOsnapIcon(QPixmap& Bitmap, int Tag) {
  // No antialiasing: blended edges would keep a magenta tint after the mask.
  QPainter p(&Bitmap);
  const double k = Bitmap.width() / 16.0;
  auto at = [&](double X, double Y) { return QPointF(X * k, Y * k); };
  const QColor grey(0x80, 0x80, 0x80), orange(230, 120, 30);
  if (Tag == 200 || Tag == 401) {
    p.setPen(QPen(grey, std::max(1.0, k)));
    p.drawEllipse(QRectF(at(3, 3), at(13, 13)));
    p.setPen(QPen(QColor(208, 32, 32), std::max(1.5, 1.5 * k)));
    p.drawLine(at(3, 13), at(13, 3));
    return;
  }
  if (Tag == 500) {
    p.setPen(QPen(grey, std::max(1.0, k)));
    p.drawRect(QRectF(at(2, 3), at(14, 13)));
    p.drawLine(at(2, 5), at(14, 5));
    p.fillRect(QRectF(at(5, 7), at(11, 11)), orange);
    return;
  }
  // Grey geometry: a diagonal line; for centre-like kinds a circle.
  p.setPen(QPen(grey, std::max(1.0, k)));
  const int kind = Tag >= 400 ? 0 : Tag - 100;
  if (kind == ostCenter || kind == ostQuadrant || kind == ostTangent || Tag == 408)
    p.drawEllipse(QRectF(at(2, 2), at(14, 14)));
  else if (Tag == 301 || Tag == 302 || kind == ostExtension || kind == ostParallel) {
    p.setPen(QPen(grey, std::max(1.0, k), Qt::DotLine));
    p.drawLine(at(1, 14), at(15, 2));
  } else {
    p.drawLine(at(1, 14), at(15, 2));
  }
  // The marker glyph of the kind in orange.
  const double s = std::max(2.0, 3 * k);
  const QPointF c = at(8, 8);
  p.setPen(QPen(orange, std::max(1.0, k)));
  switch (Tag >= 400 ? Osnap3DTo2D(static_cast<TOsnapType>(Tag == 402   ? ost3DVertex
                                                          : Tag == 404 ? ost3DMidEdge
                                                          : Tag == 408 ? ost3DFaceCenter
                                                                       : ost3DKnot))
                     : static_cast<TOsnapType>(kind)) {
    case ostEndpoint:
      p.drawRect(QRectF(c.x() - s, c.y() - s, 2 * s, 2 * s));
      break;
    case ostMidpoint:
      p.drawPolygon(QPolygonF({QPointF(c.x(), c.y() - s), QPointF(c.x() + s, c.y() + s), QPointF(c.x() - s, c.y() + s)}));
      break;
    case ostQuadrant:
      p.drawPolygon(QPolygonF({QPointF(c.x(), c.y() - s), QPointF(c.x() + s, c.y()), QPointF(c.x(), c.y() + s),
                               QPointF(c.x() - s, c.y())}));
      break;
    case ostIntersection:
    case ostApparentInt:
    case ostNearest:
      p.drawLine(QPointF(c.x() - s, c.y() - s), QPointF(c.x() + s, c.y() + s));
      p.drawLine(QPointF(c.x() + s, c.y() - s), QPointF(c.x() - s, c.y() + s));
      if (kind == ostApparentInt) p.drawRect(QRectF(c.x() - s, c.y() - s, 2 * s, 2 * s));
      break;
    case ostPerpendicular:
      p.drawPolyline(QPolygonF({QPointF(c.x() - s, c.y() + s), QPointF(c.x() - s, c.y() - s), QPointF(c.x() + s, c.y() - s)}));
      break;
    case ostNode:
    case ostCenter:
    case ostGeometricCenter:
    case ostTangent:
      p.drawEllipse(c, s, s);
      break;
    case ostInsertion:
      p.drawRect(QRectF(c.x() - s, c.y() - s, s, s));
      p.drawRect(QRectF(c.x(), c.y(), s, s));
      break;
    default:
      // Tracking point, from, extension and parallel: orange construction lines.
      p.drawLine(at(3, 8), at(13, 8));
      break;
  }
}

void TMainForm::OsnapItemClick(int Tag) {
  TCADCanvas* canvas = OsnapTargetCanvas;
  if (canvas == nullptr) return;
  if (Tag >= 100 && Tag <= 199) {
    canvas->SetOsnapOverride(TOsnapTypes{static_cast<TOsnapType>(Tag - 100)}, -1, OsnapOverrideText(Tag - 100));
  } else if (Tag == 200) {
    canvas->SetOsnapOverride(TOsnapTypes{}, -1, "_non");
  } else if (Tag >= 300 && Tag <= 399) {
    canvas->StartSpecialSnap(Tag - 300);
  } else if (Tag >= 400 && Tag <= 499) {
    const bool mode = Tag == 402 || Tag == 404 || Tag == 408 || Tag == 416;
    canvas->SetOsnapOverride(TOsnapTypes{}, mode ? Tag - 400 : 1, ThreeDText(Tag));
  } else if (Tag == 500) {
    if (velmo::ShowDraftingSettingsHook)
      velmo::ShowDraftingSettingsHook(canvas, SystemVariables.get(), 2);
    else
      canvas->DoMessage("The Drafting Settings dialog is not available here.", 0x60C0, false);
  }
}

bool TMainForm::HandleDraftingKey(int QtKey, Qt::KeyboardModifiers Modifiers) {
  const bool ctrlShift = (Modifiers & Qt::ControlModifier) != 0 && (Modifiers & Qt::ShiftModifier) != 0;
  const bool taken = QtKey == Qt::Key_F3 || (QtKey == Qt::Key_F4 && Modifiers == Qt::NoModifier) ||
                     (QtKey >= Qt::Key_F7 && QtKey <= Qt::Key_F12) || (QtKey == Qt::Key_P && ctrlShift);
  if (!taken) return false;
  TCADCanvas* canvas = ActiveCanvas();
  if (canvas == nullptr) return true;
  switch (QtKey) {
    case Qt::Key_F3:
      // The ribbon's object-snap toggle follows here once the ribbon exists.
      canvas->OsnapEnabled = !canvas->OsnapEnabled;
      canvas->CurrentSnap = TOsnapResultClear;
      canvas->Invalidate();
      break;
    case Qt::Key_F4:
      canvas->Toggle3DOsnap();
      break;
    case Qt::Key_F7:
      canvas->SetGridVisible(!canvas->GridVisible);
      break;
    case Qt::Key_F8:
      canvas->SetOrthoMode(!canvas->OrthoMode);
      break;
    case Qt::Key_F9:
      canvas->SetSnapMode(!canvas->SnapMode);
      break;
    case Qt::Key_F10:
      canvas->TogglePolar();
      break;
    case Qt::Key_F11:
      canvas->ToggleOsnapTracking();
      break;
    case Qt::Key_F12:
      canvas->ToggleDynamicInput();
      break;
    default:
      canvas->ToggleQuickProperties();
      break;
  }
  UpdateStatusBar();
  return true;
}
