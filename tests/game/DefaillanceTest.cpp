// Libraries that fail in the desktop game: each runs in a host process of its own, so that
// whatever it does costs at most its own game, never the program.
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <filesystem>
#include <functional>
#include <iostream>
#include <sstream>
#include <vector>

#include "game/UF_Result.h"
#include "tests/game/Fenetres.h"

namespace {

// Steps played one each time a library has been seen thinking for a while (the board shows
// the busy cursor), in order, from a timer that runs during the game.
class PendantReflexion {
 public:
  PendantReflexion(TEcrPrin& ecr, std::vector<std::function<void()>> etapes)
      : FEtapes(std::move(etapes)) {
    FTimer.setInterval(5);
    QObject::connect(&FTimer, &QTimer::timeout, [this, &ecr] {
      if (ecr.Plateau->cursor().shape() != Qt::BusyCursor || FSuivante >= FEtapes.size()) {
        return;
      }
      FEtapes[FSuivante++]();
    });
    FTimer.start();
  }
  bool Fini() const { return FSuivante == FEtapes.size(); }

 private:
  std::vector<std::function<void()>> FEtapes;
  std::size_t FSuivante = 0;
  QTimer FTimer;
};

// What the program writes to its standard error while the object lives.
class CaptureErreurs {
 public:
  CaptureErreurs() : FAvant(std::cerr.rdbuf(FTexte.rdbuf())) {}
  ~CaptureErreurs() { std::cerr.rdbuf(FAvant); }
  std::string Texte() const { return FTexte.str(); }

 private:
  std::ostringstream FTexte;
  std::streambuf* FAvant;
};

std::set<int> Sauf(std::set<int> a, const std::set<int>& b) {
  for (int x : b) a.erase(x);
  return a;
}

bool Existe(int pid) {
  return std::filesystem::exists("/proc/" + std::to_string(pid));
}

}  // namespace

using Defaillance = FenetresTest;

TEST_F(Defaillance, TheProgramStartsPastALibraryThatEndsItsProcessAsItLoads) {
  CaptureErreurs erreurs;
  TEcrPrin& ecr = Ouvre("defaillances");
  EXPECT_TRUE(ecr.isVisible());
  QStringList offerts;
  for (QAction* item : ecr.M_J1->actions()) offerts << item->text();
  EXPECT_EQ(offerts, (QStringList{"Humain", "Boucle", "Compteur", "Corrompt", "Honnete",
                                  "Plante En 3", "Plante", "Quitte"}));
  EXPECT_EQ(erreurs.Texte(),
            "Vorpex : sort.so ignoré : l'hôte s'est arrêté pendant « chargement » (code 3)\n");
  EXPECT_TRUE(HotesEnfants().empty()) << "discovery keeps no host";
}

TEST_F(Defaillance, ALibraryThatFailsLosesItsGameAndTheResultSaysWhy) {
  TEcrPrin& ecr = Ouvre("defaillances");
  const struct {
    const char* joueur;
    const char* pourquoi;
    Partie::TRaison raison;  // as the game's record says it, like a match file
  } cas[] = {
      {"Plante", "a planté, signal 11 (SIGSEGV) !", Partie::TRaison::Plantage},
      {"Quitte", "a quitté la partie, code 3 !", Partie::TRaison::Plantage},
      // A reply altered in its host's memory.
      {"Corrompt", "a répondu n'importe quoi !", Partie::TRaison::Reponse},
  };
  for (const auto& c : cas) {
    for (int cote = 1; cote <= 2; ++cote) {
      ecr.ChoisitJoueur(cote == 1 ? ecr.M_J1 : ecr.M_J2, c.joueur);
      ecr.ChoisitJoueur(cote == 1 ? ecr.M_J2 : ecr.M_J1, "Honnete");
      // Twice: the failed host is started afresh for the next game.
      for (int partie = 1; partie <= 2; ++partie) {
        const std::string quoi = std::string(c.joueur) + ", side " + std::to_string(cote);
        FermeModales modales;
        ecr.MJ_NouvPartieClick();
        EXPECT_EQ(modales.Textes, QStringList{"Bravo !"}) << quoi << ": no word of cheating";
        EXPECT_EQ(NbPions[cote], 0) << quoi;
        EXPECT_EQ(JoueurCourant, 3 - cote) << quoi << ": the other side wins";
        EXPECT_EQ(EcrResultat->lblGagnant->text(), "HONNETE") << quoi;
        const QLabel* ligne = cote == 1 ? EcrResultat->lblJ1 : EcrResultat->lblJ2;
        EXPECT_EQ(ligne->text(),
                  QString::fromUtf8(c.joueur) + " : " + QString::fromUtf8(c.pourquoi))
            << quoi;
        EXPECT_EQ(ecr.Coups->count(), cote - 1) << quoi << ": nothing listed for the failure";
        EXPECT_EQ(Joueurs[cote].NbCoups, 1) << quoi;
        EXPECT_EQ(HotesEnfants().size(), 2u)
            << quoi << ": each library keeps its host, which has the next game's process ready";
        const auto& notee = ecr.CarnetDePartie().Derniere();
        ASSERT_TRUE(notee) << quoi;
        EXPECT_EQ(notee->Resultat.Raison, c.raison) << quoi;
        EXPECT_EQ(notee->Resultat.Fautif, cote) << quoi;
        EXPECT_EQ(notee->Resultat.Gagnant, 3 - cote) << quoi;
        EXPECT_FALSE(notee->Resultat.Detail.empty()) << quoi;
        EXPECT_TRUE(notee->Resultat.Reflexion[static_cast<std::size_t>(cote - 1)].Ns.empty())
            << quoi << ": no time for a move that never came";
      }
    }
  }
  // The next game, between players that do not fail, is an ordinary one.
  ecr.ChoisitJoueur(ecr.M_J2, "Honnete");
  FermeModales modales;
  ecr.MJ_NouvPartieClick();
  EXPECT_EQ(NbPions[1] + NbPions[2], 49);
  EXPECT_TRUE(Joueurs[1].Panne.isEmpty() && Joueurs[2].Panne.isEmpty());
  EXPECT_TRUE(EcrResultat->lblJ1->text().startsWith("Honnete : ")) << "a line of times again";
  EXPECT_TRUE(EcrResultat->lblJ1->text().endsWith(" cycles)"));
}

TEST_F(Defaillance, ALibraryThatNeverAnswersIsGivenUpByANewGameAndByQuitting) {
  TEcrPrin& ecr = Ouvre("defaillances");
  ecr.ChoisitJoueur(ecr.M_J2, "Honnete");
  const std::set<int> honnete = HotesEnfants();
  ecr.ChoisitJoueur(ecr.M_J1, "Boucle");
  const std::set<int> boucle = Sauf(HotesEnfants(), honnete);
  ASSERT_EQ(honnete.size(), 1u);
  ASSERT_EQ(boucle.size(), 1u);
  std::set<int> boucleEnsuite;
  PendantReflexion pendant(ecr, {
                                    [&] {
                                      // The window is alive: a menu command takes effect at once.
                                      EXPECT_EQ(ecr.Coups->count(), 0);
                                      ecr.MJ_NouvPartie->trigger();
                                    },
                                    [&] {
                                      // The new game asks a host started afresh; the first one is
                                      // gone.
                                      EXPECT_FALSE(Existe(*boucle.begin())) << "killed and reaped";
                                      boucleEnsuite = Sauf(HotesEnfants(), honnete);
                                      EXPECT_EQ(boucleEnsuite.size(), 1u);
                                      EXPECT_EQ(Sauf(honnete, HotesEnfants()), std::set<int>{})
                                          << "side 2's host stays";
                                      ecr.MJ_Quitter->trigger();
                                    },
                                });
  FermeModales modales;
  ecr.MJ_NouvPartieClick();
  EXPECT_TRUE(pendant.Fini());
  EXPECT_TRUE(Application::Terminated());
  EXPECT_TRUE(modales.Textes.isEmpty()) << "no result for a game cut short";
  EXPECT_FALSE(ecr.PartieEnCours());
  ASSERT_EQ(boucleEnsuite.size(), 1u);
  EXPECT_FALSE(Existe(*boucleEnsuite.begin()));
  EXPECT_EQ(HotesEnfants(), honnete);
  EXPECT_NE(ecr.Plateau->cursor().shape(), Qt::BusyCursor);
  Programme.reset();
  EXPECT_TRUE(HotesEnfants().empty()) << "no process is left behind";
}

TEST_F(Defaillance, AnotherPlayerChosenForASideThatNeverAnswersPlaysItsTurn) {
  TEcrPrin& ecr = Ouvre("defaillances");
  ecr.ChoisitJoueur(ecr.M_J1, "Boucle");
  ecr.ChoisitJoueur(ecr.M_J2, "Honnete");
  PendantReflexion pendant(ecr, {[&] { ecr.ChoisitJoueur(ecr.M_J1, "Honnete"); }});
  FermeModales modales;
  ecr.MJ_NouvPartieClick();
  EXPECT_TRUE(pendant.Fini());
  EXPECT_EQ(modales.Textes, QStringList{"Bravo !"});
  // The whole game of two players of the first legal move, which ends 18 to 31.
  EXPECT_EQ(NbPions[1], 18);
  EXPECT_EQ(NbPions[2], 31);
  EXPECT_EQ(Joueurs[1].NbCoups + Joueurs[2].NbCoups, ecr.Coups->count());
  EXPECT_EQ(HotesEnfants().size(), 1u) << "one host for the library both sides use now";
}

TEST_F(Defaillance, BothSidesOnOneLibraryShareOneHostAndItsGlobals) {
  TEcrPrin& ecr = Ouvre("defaillances");
  ecr.ChoisitJoueur(ecr.M_J1, "Compteur");
  ecr.ChoisitJoueur(ecr.M_J2, "Compteur");
  EXPECT_EQ(Joueurs[1].HLib, Joueurs[2].HLib);
  const std::set<int> hotes = HotesEnfants();
  EXPECT_EQ(hotes.size(), 1u);
  FermeModales modales;
  ecr.MJ_NouvPartieClick();

  // One count of calls for both sides: the n-th move of the game is the n-th legal move.
  TPlateau p;
  Regles::PositionDepart(p);
  std::uint8_t trait = 1;
  const int coups = ecr.Coups->count();
  for (int n = 0; n < coups; ++n) {
    const std::vector<TCoup> legaux = Regles::CoupsLegaux(p, trait);
    const TCoup attendu = legaux[static_cast<std::size_t>(n) % legaux.size()];
    ASSERT_EQ(ecr.Coups->item(n)->text().mid(1), QString::fromStdString(Regles::Notation(attendu)))
        << "move " << n;
    Regles::AppliqueCoup(p, attendu, trait);
    trait = Regles::ApresCoup(p, trait).Trait;
  }
  EXPECT_EQ(Regles::Compte(p), NbPions);
  EXPECT_EQ(coups, 114) << "with a count for each side, the game would differ";

  // The host goes with the last side that lets the library go.
  Item(ecr.M_J1, "Humain")->trigger();
  EXPECT_EQ(HotesEnfants(), hotes);
  EXPECT_TRUE(Joueurs[2].EstVirtuel());
  Item(ecr.M_J2, "Humain")->trigger();
  EXPECT_TRUE(HotesEnfants().empty());
}
