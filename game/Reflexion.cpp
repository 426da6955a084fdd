// A library's thinking: its move waited for while the windows stay alive, and the cursor
// that shows the wait.
#include <QTimer>

#include "game/UF_Vorpex.h"
#include "platform/Application.h"
#include "platform/TDrawGrid.h"

namespace {

// Most moves take microseconds: a shorter think changes no cursor.
constexpr int kDelaiCurseurMs = 100;

}  // namespace

THote::TCoupRecu TEcrPrin::AttendsLibrairie(std::uint8_t s, const TPlateau& copie) {
  TCoupEnAttente coup(Joueurs[s].HLib, copie, s, [] { Application::Wake(); });
  FReflexion = &coup;
  FCoteReflexion = s;
  QTimer delai;
  delai.setSingleShot(true);
  connect(&delai, &QTimer::timeout, this, [this] { MontreReflexion(true); });
  delai.start(kDelaiCurseurMs);
  while (!coup.Arrive()) {
    Application::WaitMessages();
    if (PartieAbandonnee() || Application::Terminated()) coup.Abandonne();
  }
  FReflexion = nullptr;
  FCoteReflexion = 0;
  MontreReflexion(false);
  return coup.Recu();
}

void TEcrPrin::MontreReflexion(bool visible) {
  if (visible == FReflexionVisible) return;
  FReflexionVisible = visible;
  if (visible) {
    FClient->setCursor(Qt::BusyCursor);
    Plateau->setCursor(Qt::BusyCursor);
  } else {
    FClient->unsetCursor();
    Plateau->unsetCursor();
  }
}
