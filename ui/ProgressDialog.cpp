#include "ui/ProgressDialog.h"

#include <QApplication>
#include <QDateTime>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <cmath>
#include <memory>

QString ElapsedCaption(double Seconds) {
  if (!(Seconds > 0)) Seconds = 0;
  const auto whole = static_cast<long long>(std::trunc(Seconds));
  const int tenths = static_cast<int>(std::trunc((Seconds - std::trunc(Seconds)) * 10));
  return QStringLiteral("Elapsed: %1:%2.%3")
      .arg(whole / 60)
      .arg(whole % 60, 2, 10, QLatin1Char('0'))
      .arg(tenths);
}

TProgressDialog::TProgressDialog(QWidget* Owner, const QString& Caption, velmo::TBackgroundTask& ATask)
    : QDialog(Owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint),
      Task(ATask) {
  setWindowTitle(Caption);
  setModal(true);
  const int w = 420, h = 160;
  setFixedSize(w, h);
  if (Owner) {
    const QPoint centre = Owner->geometry().center();
    move(centre.x() - w / 2, centre.y() - h / 2);
  }
  MessageLabel = new QLabel(QStringLiteral("Starting..."), this);
  MessageLabel->setGeometry(16, 16, w - 32, 20);
  ProgressBar = new QProgressBar(this);
  ProgressBar->setGeometry(16, 44, w - 32, 20);
  ProgressBar->setRange(0, 100);
  ProgressBar->setValue(0);
  ElapsedLabel = new QLabel(QStringLiteral("Elapsed: 00:00.0"), this);
  ElapsedLabel->setGeometry(16, 72, w - 32, 20);
  CancelButton = new QPushButton(QStringLiteral("Cancel"), this);
  CancelButton->setGeometry(w - 80 - 16, h - 28 - 16, 80, 28);
  connect(CancelButton, &QPushButton::clicked, this, &TProgressDialog::CancelClick);
  Timer = new QTimer(this);
  Timer->setInterval(200);
  connect(Timer, &QTimer::timeout, this, &TProgressDialog::TimerTick);
}

TProgressDialog::~TProgressDialog() {
  Timer->stop();
  // Never leave a worker that still reports to this window.
  if (Task.Started() && !Task.Finished()) {
    Task.Terminate();
    while (!Task.Finished()) {
      QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 10);
      QThread::msleep(1);
    }
  }
  Task.WaitFor();
  Task.OnProgress = nullptr;
}

void TProgressDialog::RunOnGuiThreadAndWait(std::function<void()> Call) {
  if (QThread::currentThread() == thread()) {
    Call();
    return;
  }
  QMetaObject::invokeMethod(this, std::move(Call), Qt::BlockingQueuedConnection);
}

void TProgressDialog::PostToGuiThread(std::function<void()> Call) {
  QMetaObject::invokeMethod(this, std::move(Call), Qt::QueuedConnection);
}

bool TProgressDialog::Execute() {
  Task.OnProgress = [this](int Percent, const std::string& Message) { TaskProgress(Percent, Message); };
  StartMs_ = QDateTime::currentMSecsSinceEpoch();
  Timer->start();
  exec();
  // The modal loop may end early (the window frame): the worker still runs
  // to its end, and its reports are served meanwhile.
  while (Task.Started() && !Task.Finished()) {
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 10);
    QThread::msleep(1);
  }
  Task.WaitFor();
  Timer->stop();
  return Task.Succeeded;
}

void TProgressDialog::showEvent(QShowEvent* Event) {
  QDialog::showEvent(Event);
  if (Task.Started()) return;
  try {
    Task.Start(*this, [this] { TaskTerminated(); });
  } catch (const std::exception& e) {
    Task.ErrorMessage = e.what();
    Timer->stop();
    QMetaObject::invokeMethod(this, [this] { done(Failed); }, Qt::QueuedConnection);
  }
}

void TProgressDialog::TaskProgress(int Percent, const std::string& Message) {
  MessageLabel->setText(QString::fromStdString(Message));
  ProgressBar->setValue(Percent);
}

void TProgressDialog::CancelClick() {
  Task.CancelRequested = true;
  CancelButton->setText(QStringLiteral("Cancelling..."));
  CancelButton->setEnabled(false);
}

void TProgressDialog::TimerTick() {
  ElapsedLabel->setText(ElapsedCaption(static_cast<double>(QDateTime::currentMSecsSinceEpoch() - StartMs_) / 1000.0));
}

void TProgressDialog::TaskTerminated() {
  Timer->stop();
  if (Task.Succeeded)
    done(Done);
  else if (Task.CancelRequested)
    done(Cancelled);
  else
    done(Failed);
}

bool RunBackgroundTaskWithDialog(const std::string& Caption, velmo::TBackgroundTask& Task) {
  QWidget* owner = QApplication::activeWindow();
  auto dialog = std::make_unique<TProgressDialog>(owner, QString::fromStdString(Caption), Task);
  return dialog->Execute();
}

void RegisterProgressDialog() { velmo::RunBackgroundTaskHook = RunBackgroundTaskWithDialog; }
