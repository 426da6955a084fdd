/*
 * Wraps the Qt event loop as a message pump that a command may run, plus a process-wide flag that
 * Terminate raises and only ResetTerminated lowers.
 */
#include "platform/Application.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFont>

namespace Application {

namespace {
bool gTerminated = false;
}

void ProcessMessages() {
  QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void WaitMessages() {
  QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

void Wake() {
  if (QCoreApplication* app = QCoreApplication::instance()) {
    // An empty queued call puts an event in the application's queue, which is what makes a blocked
    // WaitMessages return.
    QMetaObject::invokeMethod(
        app, [] {}, Qt::QueuedConnection);
  }
}

void Terminate() {
  gTerminated = true;
  QCoreApplication::quit();
}

bool Terminated() {
  return gTerminated;
}

void ResetTerminated() {
  gTerminated = false;
}

void InstallFontSubstitutions() {
  const QStringList sans = {"Liberation Sans", "Arimo", "DejaVu Sans", "Sans Serif"};
  // A request for either name falls back through `sans` in order, to the first installed family.
  QFont::insertSubstitutions("MS Sans Serif", sans);
  QFont::insertSubstitutions("Arial", sans);
}

}  // namespace Application
