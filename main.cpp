#include <QApplication>

#include "Application.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationDisplayName("Vorpex !");
  Application::InstallFontSubstitutions();
  return 0;
}
