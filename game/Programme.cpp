/*
 * Clears the terminated flag, then builds the main, about and result windows, exposing the last
 * two through the pointers EcrApropos and EcrResultat.
 */
#include "game/Programme.h"

#include <QApplication>

#include "platform/Application.h"

TProgramme::TProgramme() {
  Application::ResetTerminated();
  FEcrPrin = std::make_unique<TEcrPrin>();
  FEcrApropos = std::make_unique<TEcrApropos>();
  EcrApropos = FEcrApropos.get();
  FEcrResultat = std::make_unique<TEcrResultat>();
  EcrResultat = FEcrResultat.get();
}

TProgramme::~TProgramme() {
  // Each pointer is nulled before its window is destroyed, so it never names a destroyed window.
  EcrResultat = nullptr;
  FEcrResultat.reset();
  EcrApropos = nullptr;
  FEcrApropos.reset();
  FEcrPrin.reset();
}

void InitialiseApplication() {
  QCoreApplication::setApplicationName(QStringLiteral("Vorpex !"));
  QCoreApplication::setApplicationVersion(QStringLiteral(VORPEX_VERSION));
  QApplication::setWindowIcon(IconeVorpex());
  Application::InstallFontSubstitutions();
}
