#include "ui/ProgramMain.h"

#include <QApplication>
#include <QLocale>
#include <QSurfaceFormat>
#include <clocale>
#include <cstdlib>

#include "commands/query/CmdQuery.h"
#include "commands/query/QueryBoundaryGraph.h"
#include "entities/DrawObjectClasses.h"
#include "formats/native/VLMLDocument.h"
#include "render/ResourceManager.h"
#include "render/qt/CanvasRC.h"
#include "ui/CADCanvasWidget.h"
#include "ui/HatchDialog.h"
#include "ui/MainWindow.h"
#include "ui/QtDispatcher.h"
#include "ui/SplashWindow.h"
#include "ui/utility/MatchPropDialog.h"

namespace {

bool EnvEmpty(const char* Name) {
  const char* v = std::getenv(Name);
  return v == nullptr || *v == '\0';
}

}  // namespace

void ApplyQtPlatformDefault() {
  if (EnvEmpty("QT_QPA_PLATFORM") && !EnvEmpty("WAYLAND_DISPLAY") && !EnvEmpty("DISPLAY"))
    setenv("QT_QPA_PLATFORM", "xcb", 1);
}

int ProgramMain(int argc, char** argv, const std::string& Version) {
  // The platform is chosen before Qt reads the variable.
  ApplyQtPlatformDefault();
  QSurfaceFormat::setDefaultFormat(TCADCanvasWidget::DefaultFormat());
  QApplication app(argc, argv);
  QApplication::setApplicationName("Velmo");
  QApplication::setApplicationVersion(QString::fromStdString(Version));
  ApplyQtPlatformDefault();
  // Numbers are "." decimal and "," grouping whatever the desktop locale
  // says (the application object set the C library's locale from it).
  std::setlocale(LC_NUMERIC, "C");
  QLocale::setDefault(QLocale::c());

  RegisterCoreEntityClasses();
  RegisterNativeDrawingFiles();
  RegisterQtRenderHooks();
  RegisterHatchDialogs();
  velmo::InstallQueryBoundaryGraph();
  velmo::RegisterCanvasBackBuffer();
  // The inquiry commands' editing clock and elapsed timer start now.
  ResetQueryDefaults();
  RegisterMcpUiHooks();
  RegisterMatchPropDialog();
  velmo::TResourceManagerScope resources;

  int code = 0;
  {
    auto* splash = new TSplashForm();
    SplashForm = splash;
    splash->show();
    splash->SetProgress("Initializing...", 0);

    auto* main = new TMainForm();
    if (argc > 1 && argv[1] != nullptr) main->CommandLineFile = argv[1];

    splash->Finish(3000);
    SplashForm = nullptr;
    delete splash;

    main->show();
    code = QApplication::exec();
    delete main;
  }
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  return code;
}
