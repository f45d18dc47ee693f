// TMainForm: the menu bar. Items that carry a command hand it to the shared
// command line, so menus, typed commands and scripts end in the same command
// registry; with no drawing open they do nothing. Only the items whose
// commands exist are built; the other menus of the full program join with
// their commands.
#include <QMenu>
#include <QMenuBar>
#include <QTabWidget>

#include "ui/CADCommandLineWidget.h"
#include "ui/DrawingFrame.h"
#include "ui/MainWindow.h"

void TMainForm::AddCommandItem(QMenu* Menu, const QString& Caption, const std::string& Command,
                               const QKeySequence& Shortcut) {
  QAction* item = Menu->addAction(Caption);
  item->setStatusTip(QString::fromStdString(Command));
  if (!Shortcut.isEmpty()) item->setShortcut(Shortcut);
  connect(item, &QAction::triggered, this, [this, Command] {
    Guarded("Menu", [this, &Command] {
      if (ActiveDrawingFrame() != nullptr && CommandLine_ != nullptr) CommandLine_->ExecuteCommand(Command);
    });
  });
}

void TMainForm::BuildMainMenu() {
  QMenuBar* bar = menuBar();
  auto action = [this](QMenu* Menu, const QString& Caption, const QKeySequence& Shortcut, const char* Where,
                       std::function<void()> Do) {
    QAction* item = Menu->addAction(Caption);
    if (!Shortcut.isEmpty()) item->setShortcut(Shortcut);
    connect(item, &QAction::triggered, this, [this, Where, Do] { Guarded(Where, Do); });
    return item;
  };

  QMenu* file = bar->addMenu("&File");
  action(file, "&New...", QKeySequence(), "New", [this] { NewClick(); });
  action(file, "&Quick New", QKeySequence("Ctrl+N"), "New", [this] { QNewClick(); });
  action(file, "&Open...", QKeySequence("Ctrl+O"), "Open", [this] { OpenClick(); });
  file->addSeparator();
  action(file, "&Save", QKeySequence("Ctrl+S"), "Save", [this] { SaveDrawing(); });
  action(file, "Save &As...", QKeySequence(), "Save As", [this] { SaveDrawingAs(); });
  file->addSeparator();
  RecentMenu_ = file->addMenu("Recent &Files");
  RecentMenu_->setObjectName("RecentFiles");
  file->addSeparator();
  action(file, "&Close", QKeySequence("Ctrl+W"), "Close", [this] { CloseDrawingClick(); });
  action(file, "Close A&ll", QKeySequence(), "Close", [this] { CloseAllClick(); });
  AddCommandItem(file, "Close All Ot&hers", "CLOSEALLOTHER");
  file->addSeparator();
  action(file, "E&xit", QKeySequence("Alt+F4"), "Exit", [this] { close(); });

  QMenu* edit = bar->addMenu("&Edit");
  AddCommandItem(edit, "&Undo", "UNDO", QKeySequence("Ctrl+Z"));
  AddCommandItem(edit, "&Redo", "REDO", QKeySequence("Ctrl+Y"));
  AddCommandItem(edit, "Redo Se&veral...", "MREDO");
  AddCommandItem(edit, "Restore &Erased", "OOPS");
  edit->addSeparator();
  AddCommandItem(edit, "&Delete", "ERASE", QKeySequence(Qt::Key_Delete));

  QMenu* view = bar->addMenu("&View");
  AddCommandItem(view, "&Redraw", "REDRAW");
  AddCommandItem(view, "Redraw A&ll Viewports", "REDRAWALL");
  AddCommandItem(view, "Regen", "REGEN");
  AddCommandItem(view, "Regen &All", "REGENALL");
  view->addSeparator();
  AddCommandItem(view, "Zoom &In", "ZI", QKeySequence(Qt::KeypadModifier | Qt::Key_Plus));
  AddCommandItem(view, "Zoom &Out", "ZO", QKeySequence(Qt::KeypadModifier | Qt::Key_Minus));
  AddCommandItem(view, "Zoom &Extents", "ZE", QKeySequence("Ctrl+Shift+E"));
  AddCommandItem(view, "Zoom &Window", "ZW");
  AddCommandItem(view, "&Pan", "PAN");

  QMenu* draw = bar->addMenu("&Draw");
  QMenu* modeling = draw->addMenu("M&odeling");
  QMenu* meshes = modeling->addMenu("&Meshes");
  AddCommandItem(meshes, "2D &Solid", "SOLID");
  AddCommandItem(meshes, "3D &Face", "3DFACE");
  draw->addSeparator();
  QMenu* line = draw->addMenu("&Line");
  AddCommandItem(line, "&Line", "LINE");
  AddCommandItem(line, "&Ray", "RAY");
  AddCommandItem(line, "&Construction Line", "XLINE");
  QMenu* pline = draw->addMenu("&Polyline");
  AddCommandItem(pline, "&Polyline", "PLINE");
  AddCommandItem(pline, "&3D Polyline", "3DPOLY");
  AddCommandItem(pline, "Pol&ygon", "POLYGON");
  AddCommandItem(pline, "&Rectangle", "RECTANG");
  QMenu* arc = draw->addMenu("&Arc");
  AddCommandItem(arc, "&3 Points", "ARC");
  AddCommandItem(arc, "Start, &Center, End", "ARC_SCE");
  AddCommandItem(arc, "Start, Center, &Angle", "ARC_SCA");
  AddCommandItem(arc, "Start, Center, &Length", "ARC_SCL");
  AddCommandItem(arc, "Start, &End, Angle", "ARC_SEA");
  AddCommandItem(arc, "Start, End, &Direction", "ARC_SED");
  AddCommandItem(arc, "Start, End, &Radius", "ARC_SER");
  arc->addSeparator();
  AddCommandItem(arc, "C&enter, Start, End", "ARC_CSE");
  AddCommandItem(arc, "Ce&nter, Start, Angle", "ARC_CSA");
  AddCommandItem(arc, "Cen&ter, Start, Length", "ARC_CSL");
  arc->addSeparator();
  AddCommandItem(arc, "Co&ntinue", "ARC_CONT");
  QMenu* circle = draw->addMenu("&Circle");
  AddCommandItem(circle, "Center, &Radius", "CIRCLE");
  AddCommandItem(circle, "Center, &Diameter", "CIRCLE_CD");
  AddCommandItem(circle, "&2 Points", "CIRCLE_2P");
  AddCommandItem(circle, "&3 Points", "CIRCLE_3P");
  circle->addSeparator();
  AddCommandItem(circle, "D&onut", "DONUT");
  AddCommandItem(draw, "&Spline", "SPLINE");
  AddCommandItem(draw, "&Ellipse", "ELLIPSE");
  draw->addSeparator();
  AddCommandItem(draw, "T&able...", "TABLE");
  QMenu* point = draw->addMenu("P&oint");
  AddCommandItem(point, "&Point", "POINT");
  draw->addSeparator();
  QMenu* fill = draw->addMenu("&Hatch and Fill");
  AddCommandItem(fill, "&Wipeout", "WIPEOUT");
  AddCommandItem(fill, "&Revision Cloud", "REVCLOUD");
  QMenu* leader = draw->addMenu("Lead&er");
  AddCommandItem(leader, "&Arrow", "ARROW");
  draw->addSeparator();
  QMenu* more = draw->addMenu("More &Tools");
  AddCommandItem(more, "&Sketch", "SKETCH");

  QMenu* modify = bar->addMenu("&Modify");
  QMenu* object = modify->addMenu("&Object");
  AddCommandItem(object, "&Polyline", "PEDIT");
  modify->addSeparator();
  AddCommandItem(modify, "&Erase", "ERASE");
  AddCommandItem(modify, "Cop&y", "COPY");
  AddCommandItem(modify, "M&irror", "MIRROR");
  AddCommandItem(modify, "Off&set...", "OFFSET");
  modify->addSeparator();
  AddCommandItem(modify, "Mo&ve...", "MOVE");
  AddCommandItem(modify, "&Rotate...", "ROTATE");
  AddCommandItem(modify, "Sca&le...", "SCALE");
  modify->addSeparator();
  QMenu* explode = modify->addMenu("E&xplode");
  AddCommandItem(explode, "&Explode", "EXPLODE");
  AddCommandItem(explode, "Explode &with Properties (XPLODE)", "XPLODE");
  QMenu* moreTools = modify->addMenu("More &Tools");
  AddCommandItem(moreTools, "Copy &Nested Objects", "NCOPY");

  QMenu* window = bar->addMenu("&Window");
  action(window, "&Close Drawing", QKeySequence(), "Close", [this] { CloseDrawingClick(); });
  action(window, "Close &All Drawings", QKeySequence(), "Close", [this] { CloseAllClick(); });
}
