#include "ui/DrawingFrame.h"

#include <QVBoxLayout>

#include "canvas/CADCanvas.h"
#include "commands/framework/CADCommandLineIntegration.h"
#include "ui/CADCanvasWidget.h"
#include "ui/FileLock.h"

TDrawingFrame::TDrawingFrame(QWidget* Parent) : QWidget(Parent), Canvas_(std::make_unique<TCADCanvas>()) {
  TCADCanvas* c = Canvas_.get();
  c->BackgroundColor = 0;
  c->SetCurrentColor(0x1000000);  // ByLayer
  c->SetLtScale(1.0);
  c->ZoomFactor = 1.1;
  c->GridVisible = false;
  c->GridSize = 10.0;
  c->SetPointSize(0.1);
  c->SetTextHeight(2.5);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  View_ = new TCADCanvasWidget(c, this);
  View_->setFocusPolicy(Qt::StrongFocus);
  layout->addWidget(View_);
}

TDrawingFrame::~TDrawingFrame() {
  if (FileLock) FileLock->Release();
  FileLock.reset();
  // The command wiring is freed before the canvas, and the view lets go of
  // the canvas before the canvas goes.
  velmo::SetCanvasCommandLine(Canvas_.get(), nullptr, nullptr);
  Canvas_->ContextReleased = true;
  if (View_ != nullptr) {
    View_->SetCanvas(nullptr);
    delete View_;
    View_ = nullptr;
  }
  Canvas_.reset();
}

void TDrawingFrame::SetFileName(const std::string& Path) { FileName = Path; }

void TDrawingFrame::SetImportSource(const std::string& Path) { ImportSource = Path; }
