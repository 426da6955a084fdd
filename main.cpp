#include <QApplication>

#include "Programme.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  InitialiseApplication();
  TProgramme programme;
  programme.EcrPrin().show();
  return QApplication::exec();
}
