// The game loop: one whole game on the main window's board.
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <cstring>

#include "game/Controles.h"
#include "game/UF_Vorpex.h"
#include "platform/Application.h"
#include "platform/Horloge.h"

namespace {

// Adds the time since the matching Demarre to the side's totals; the millisecond total
// wraps with the 32-bit tick and stays right across a wrap.
struct Chronometre {
  TJoueur& J;
  void Demarre() {
    J.TempsMs =
        static_cast<std::int32_t>(static_cast<std::uint32_t>(J.TempsMs) - Horloge::TickCount());
    J.Cycles -= static_cast<std::int64_t>(Horloge::Cycles());
  }
  void Arrete() {
    J.Cycles += static_cast<std::int64_t>(Horloge::Cycles());
    J.TempsMs =
        static_cast<std::int32_t>(static_cast<std::uint32_t>(J.TempsMs) + Horloge::TickCount());
  }
};

// Sets a flag for as long as the scope lasts.
struct Drapeau {
  bool& valeur;
  explicit Drapeau(bool& v) : valeur(v) { valeur = true; }
  ~Drapeau() { valeur = false; }
};

// Why a library lost its game by failing, as the result window tells it after its name.
QString TexteDefaillance(const THote::TCoupRecu& recu) {
  if (recu.Statut == THote::TStatut::Reponse) return QStringLiteral("a répondu n'importe quoi !");
  if (recu.Statut == THote::TStatut::Temps) return QStringLiteral("n'a pas répondu !");
  if (!recu.Fin) return QStringLiteral("ne se charge plus !");
  const QString fin = QString::fromStdString(recu.Fin->Texte());
  return recu.Fin->ParSignal ? QStringLiteral("a planté, ") + fin + QStringLiteral(" !")
                             : QStringLiteral("a quitté la partie, ") + fin + QStringLiteral(" !");
}

}  // namespace

void TEcrPrin::AfficheComptes() {
  Total1->setText(QString::number(NbPions[1]));
  Total2->setText(QString::number(NbPions[2]));
}

TEcrPrin::TTour TEcrPrin::DemandeCoup(std::uint8_t s, const TPlateau& copie,
                                      THote::TCoupRecu& echec) {
  TJoueur& J = Joueurs[s];
  for (;;) {
    if (J.EstVirtuel()) {
      const THote::TCoupRecu recu = AttendsLibrairie(s, copie);
      if (recu.Statut == THote::TStatut::Ok) {
        J.AjouteReflexion(recu.Ns, recu.Cycles);
        CoupCourant = recu.Coup;
        return TTour::Coup;
      }
      if (PartieAbandonnee() || Application::Terminated()) return TTour::Abandon;
      // The side's player was changed meanwhile: the new one plays this turn.
      if (recu.Statut == THote::TStatut::Abandon) continue;
      echec = recu;
      return TTour::Panne;
    }

    Chronometre chrono{J};
    chrono.Demarre();
    Selection = false;
    AttenteHumain = true;
    do {
      Application::WaitMessages();
      if (Application::Terminated() || PartieAbandonnee()) {
        AttenteHumain = false;
        return TTour::Abandon;
      }
    } while (AttenteHumain && !J.EstVirtuel());
    chrono.Arrete();
    if (!AttenteHumain) return TTour::Coup;
    // A library was chosen for this side during the wait: it plays this turn.
    AttenteHumain = false;
    if (Selection) {
      Selection = false;
      DessineCase(TCoupColDep(CoupCourant) + 1, TCoupLigDep(CoupCourant) + 1);
    }
  }
}

// A library that failed loses as a cheat does; the result tells why, and the record has no
// time for a move that never came, as in a match.
void TEcrPrin::PerdSurPanne(std::uint8_t s, const THote::TCoupRecu& echec) {
  NbPions[s] = 0;
  Joueurs[s].Panne = TexteDefaillance(echec);
  const Partie::TReponse faute = echec.PourLaPartie();
  FCarnet.Faute(s, faute.Faute.value_or(Partie::TRaison::Plantage), faute.Detail);
  FinitPartie();
}

void TEcrPrin::PrepareProgrammes() {
  for (int s = 1; s <= 2; ++s) {
    const std::shared_ptr<THote>& hote = Joueurs[s].HLib;
    // A failure is the side's first move's to tell.
    if (hote && hote->Programme()) hote->Recharge();
  }
}

void TEcrPrin::FinitPartie() {
  FCarnet.Finit(Damier, JoueursDesCotes());
  const std::optional<Carnet::TPartie>& fin = FCarnet.Derniere();
  for (int s = 1; s <= 2; ++s) {
    const std::shared_ptr<THote>& hote = Joueurs[s].HLib;
    // Both sides may share one program, as they would share a library: it ends its game once.
    if (!hote || !hote->Programme() || (s == 2 && hote == Joueurs[1].HLib)) continue;
    if (fin) hote->AnnonceFin(fin->Resultat.Gagnant, Partie::Nom(fin->Resultat.Raison));
    hote->Libere();
    // The side keeps its player: its next game's process starts up now, between games.
    hote->LanceRecharge();
  }
}

void TEcrPrin::JouePartie() {
  Drapeau enCours(FPartieEnCours);

  Regles::PositionDepart(Damier);
  JoueurCourant = VORPEX_JOUEUR1;
  // Repainted whole from Damier at the first turn's pump, before anything else is drawn.
  Plateau->Invalidate();
  Coups->clear();
  for (int s = 1; s <= 2; ++s) Joueurs[s].NouvellePartie();
  PrepareProgrammes();
  // Counts from the start position, so that a rejected first move is judged on this game.
  NbPions = Regles::Compte(Damier);
  AfficheComptes();
  FCarnet.Commence();

  for (bool finie = false; !finie;) {
    const std::uint8_t s = JoueurCourant;
    TJoueur& J = Joueurs[s];
    AQuiLeTour->SetBrushColor(CouleursJoueurs(s));
    Application::ProcessMessages();
    // The program is ending: no game goes on without its window, between libraries too.
    if (PartieAbandonnee() || Application::Terminated()) return;

    TPlateau copie;
    std::memcpy(copie, Damier, sizeof copie);
    THote::TCoupRecu echec;
    const TTour tour = DemandeCoup(s, copie, echec);
    if (tour == TTour::Abandon) return;
    ++J.NbCoups;
    if (tour == TTour::Panne) {
      PerdSurPanne(s, echec);
      return;
    }
    FCarnet.Mesure(s, J.TempsMs, J.Cycles);

    if (!Regles::EstLegal(Damier, CoupCourant, s)) {
      AjouteCoup(CoupCourant, 3);
      QMessageBox message(QMessageBox::NoIcon, QStringLiteral("Vorpex !"),
                          J.Nom + QStringLiteral(" a tenté de tricher !"), QMessageBox::Ok, this);
      message.exec();
      NbPions[s] = 0;
      FCarnet.Faute(s, Partie::TRaison::Illegal, Partie::TexteRefuse(CoupCourant));
      FinitPartie();
      return;
    }

    JoueCoup(CoupCourant);
    FCarnet.Joue(CoupCourant);
    const Regles::TSuite suite = Regles::ApresCoup(Damier, s);
    NbPions = suite.NbPions;
    AfficheComptes();
    JoueurCourant = suite.Trait;
    finie = suite.Finie;
  }
  FinitPartie();
}
