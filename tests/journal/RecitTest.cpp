// How a recorded game ended, told in words.
#include "journal/Recit.h"

#include <gtest/gtest.h>

#include "journal/Rejeu.h"
#include "tests/journal/Parties.h"

namespace {

using Partie::TRaison;

}  // namespace

TEST(Recit, TellsTheWinnerTheReasonAndTheDetail) {
  TIdentite id;
  id.Joueurs[kA] = {"ferrox.so", "Ferrox"};
  id.Joueurs[kB] = {"naif.so", "Naïf"};
  id.TempsMaxMs = 250;
  std::string erreur;
  // The game is replayed with a 1000-move cap before it is told. A failed replay is reported and
  // gives an empty text.
  const auto recit = [&](const TPartieJouee& p) {
    const auto d = Rejeu::Rejoue(p, 1000, erreur);
    EXPECT_TRUE(d) << erreur;
    return d ? Recit::Fin(id, p, *d) : std::string();
  };

  // The opening A1->B2 is ply 0, played by side 1, and the fault comes at ply 5, so side 2 (Naïf)
  // is at fault. The text counts 5 moves: the 1 opening ply and 4 played.
  TPartieJouee illegal = parties::Joue(1, "A1->B2", 0, 5, TRaison::Illegal);
  illegal.Resultat.Detail = "A1->D1";
  const std::string texte = recit(illegal);
  EXPECT_EQ(texte.substr(0, texte.find('\n')), "Ferrox (A, côté 1) gagne.") << texte;
  EXPECT_NE(texte.find("Naïf (B, côté 2) a joué un coup illégal, A1->D1 : sa case de départ "
                       "porte un pion adverse."),
            std::string::npos)
      << texte;
  EXPECT_NE(texte.find("5 coups, dont 1 d'ouverture"), std::string::npos) << texte;

  // With no opening, ply 4 falls to side 1, so Ferrox is the one that runs out of time.
  TPartieJouee temps = parties::Joue(1, "", 0, 4, TRaison::Temps);
  temps.Resultat.Detail = "pas de réponse en 250 ms";
  EXPECT_NE(recit(temps).find("Ferrox (A, côté 1) a dépassé le temps de réflexion de 250 ms.\n"
                              "Détail : pas de réponse en 250 ms"),
            std::string::npos)
      << recit(temps);

  const TPartieJouee fin = parties::Joue(1);
  const auto& n = fin.Resultat.Pions;
  // Pions[0] counts empty squares, so a game ended by the rules either fills the board or stops
  // because a side has no more moves or pieces.
  EXPECT_NE(recit(fin).find(n[0] == 0 ? "Le damier est plein" : "plus"), std::string::npos)
      << recit(fin);
}
