// A recorded game played again under the rules: the positions it goes through, and every
// way a file can disagree with its own moves.
#include "journal/Rejeu.h"

#include <gtest/gtest.h>

#include <cstring>

#include "tests/journal/Parties.h"

namespace {

using Partie::TRaison;

// A replay must give a result exactly when it gives no error. The text is returned so callers can
// look for a message in it.
std::string Erreur(const TPartieJouee& partie, int coupsMax = 1000) {
  std::string erreur;
  const auto d = Rejeu::Rejoue(partie, coupsMax, erreur);
  EXPECT_EQ(d.has_value(), erreur.empty()) << erreur;
  return erreur;
}

}  // namespace

TEST(Rejeu, GoesThroughEveryPositionToTheRulesEnd) {
  const TPartieJouee partie = parties::Joue(3, "A1->B2 G1->F2", 1);
  std::string erreur;
  const auto d = Rejeu::Rejoue(partie, 1000, erreur);
  ASSERT_TRUE(d) << erreur;
  // Plis includes the two opening plies, and Etats adds the start position, so it has one entry
  // more than Plis.
  EXPECT_EQ(d->PlisOuverture, 2u);
  ASSERT_EQ(d->Plis.size(), 2 + partie.Resultat.Coups.size());
  ASSERT_EQ(d->Etats.size(), d->Plis.size() + 1);
  EXPECT_EQ(d->Plis[0].Coup, *Regles::LitNotation("A1->B2"));
  EXPECT_EQ(d->Plis[1].Couleur, 2);
  // From the start counts of 45 empty, 2 and 2, side 1's one-square move A1->B2 adds a piece
  // without emptying its source, giving 44, 3 and 2.
  EXPECT_EQ(d->Etats[0].Pions, (Regles::TComptes{45, 2, 2}));
  EXPECT_EQ(d->Etats[1].Pions, (Regles::TComptes{44, 3, 2}));
  EXPECT_EQ(d->Etats[1].Trait, 2);
  // Each position is the one before with its ply applied.
  for (std::size_t i = 0; i < d->Plis.size(); ++i) {
    // Each position is rebuilt from the previous one by applying its ply, so no position can be
    // skipped or altered.
    TPlateau p;
    std::memcpy(p, d->Etats[i].Plateau, sizeof p);
    ASSERT_TRUE(Regles::EstLegal(p, d->Plis[i].Coup, d->Plis[i].Couleur)) << i;
    Regles::AppliqueCoup(p, d->Plis[i].Coup, d->Plis[i].Couleur);
    EXPECT_EQ(std::memcmp(p, d->Etats[i + 1].Plateau, sizeof p), 0) << i;
  }
  EXPECT_EQ(d->Etats.back().Pions, partie.Resultat.Pions);
  EXPECT_FALSE(d->Refuse);
}

TEST(Rejeu, AcceptsEveryWayAGameEnds) {
  TPartieJouee illegal = parties::Joue(1, "", 0, 9, TRaison::Illegal);
  illegal.Resultat.Detail = "A1->D1";  // three columns away
  TPartieJouee dehors = parties::Joue(2, "", 0, 0, TRaison::Illegal);
  dehors.Resultat.Detail = "0x00070000";  // a destination column of 7
  TPartieJouee limite = parties::Joue(1, "", 2, 30, TRaison::Limite);
  limite.Resultat.Fautif = 0;
  limite.Resultat.Gagnant = Regles::Gagnant(limite.Resultat.Pions);
  // The cap of 30 matters for the limit game, which stops at ply 30 with no offender and the
  // winner taken from the counts. The other games end before the cap, the last by a crash at ply
  // 3.
  for (const TPartieJouee& partie : {illegal, dehors, limite, parties::Joue(1, "", 0, 3)}) {
    EXPECT_EQ(Erreur(partie, 30), "") << Partie::Nom(partie.Resultat.Raison);
  }
  std::string erreur;
  // Refuse holds the move decoded from the detail, whether it is written in notation or in hex for
  // a square off the board.
  EXPECT_EQ(*Rejeu::Rejoue(illegal, 1000, erreur)->Refuse, *Regles::LitNotation("A1->D1"));
  EXPECT_EQ(*Rejeu::Rejoue(dehors, 1000, erreur)->Refuse, TCoupFait(0, 0, 7, 0));
}

TEST(Rejeu, RefusesAFileThatDisagreesWithItsMoves) {
  const TPartieJouee bonne = parties::Joue(1, "A1->B2", 2);
  const auto change = [&bonne](auto modifie) {
    TPartieJouee p = bonne;
    modifie(p.Resultat, p);
    return p;
  };
  const TCoup premier = bonne.Resultat.Coups[0];
  // The opening fills ply 0, so Coups[3] is ply 4. That is named "coup 5" and belongs to side 1,
  // since side 1 plays the even plies.
  struct Cas {
    const char* nom;
    TPartieJouee partie;
    const char* attendu;
  } cas[] = {
      {"an illegal move", change([](auto& r, auto&) { r.Coups[3] = TCoupFait(0, 0, 3, 0); }),
       "le coup 5 (A1->A4) n'est pas légal pour le côté 1 : "},
      {"a move after the end", change([&](auto& r, auto&) { r.Coups.push_back(premier); }),
       "vient après la fin de la partie"},
      {"a game cut short", change([](auto& r, auto&) { r.Coups.pop_back(); }),
       "le fichier la dit finie, mais les règles la poursuivent"},
      {"a bad opening", change([](auto&, auto& p) { p.Ouverture = "A1-B2"; }),
       "son ouverture contient « A1-B2 »"},
      {"an illegal opening", change([](auto&, auto& p) { p.Ouverture = "B2->C3"; }),
       "le coup 1 (B2->C3) n'est pas légal pour le côté 1 : sa case de départ est vide"},
      {"wrong pieces", change([](auto& r, auto&) { ++r.Pions[1], --r.Pions[0]; }),
       "le fichier compte"},
      {"the winner flipped", change([](auto& r, auto&) { r.Gagnant = 3 - r.Gagnant; }),
       "le fichier donne la victoire au côté"},
      {"a fault after the end",
       change([](auto& r, auto&) { r.Raison = TRaison::Temps, r.Fautif = 1; }),
       "les règles la finissent après son dernier coup"},
  };
  for (const Cas& c : cas) {
    EXPECT_NE(Erreur(c.partie).find(c.attendu), std::string::npos)
        << c.nom << ": " << Erreur(c.partie);
  }

  TPartieJouee faute = parties::Joue(1, "", 0, 6, TRaison::Illegal);
  faute.Resultat.Detail = "A1->D1";
  const auto fautive = [&faute](auto modifie) {
    TPartieJouee p = faute;
    modifie(p.Resultat);
    return p;
  };
  // This base game ends by side 1's illegal move at ply 6. Each case breaks one part of that
  // fault.
  const Cas fautes[] = {
      {"the offender not to move", fautive([](auto& r) { r.Fautif = 3 - r.Fautif; }),
       "mais c'était au côté 1 de jouer"},
      {"no offender", fautive([](auto& r) { r.Fautif = 0; }), "ne dit pas quel côté"},
      {"a legal 'illegal' move", fautive([](auto& r) { r.Detail = "G7->F6"; }),
       "le coup G7->F6 que le fichier dit illégal est légal"},
      {"no move in the detail", fautive([](auto& r) { r.Detail = "0x7"; }),
       "le coup illégal n'est pas noté"},
      {"a limit not reached", fautive([](auto& r) { r.Raison = TRaison::Limite, r.Fautif = 0; }),
       "à la limite de 1000 coups après 6 coups seulement"},
  };
  for (const Cas& c : fautes) {
    EXPECT_NE(Erreur(c.partie).find(c.attendu), std::string::npos)
        << c.nom << ": " << Erreur(c.partie);
  }
  // The side not to move loses on time when its processes ran in its opponent's turn: that
  // one fault alone is the other side's.
  TPartieJouee horsTour = fautive([](auto& r) {
    // Swapping the offender, the winner and the reason to time is accepted only when the detail
    // says the processes ran in the opponent's turn. Any other detail makes it the wrong side's
    // fault.
    r.Raison = TRaison::Temps, r.Fautif = 3 - r.Fautif, r.Gagnant = 3 - r.Gagnant;
    r.Detail = std::string(Partie::kAToursDeLAdversaire) + " (3 ms de processeur)";
  });
  EXPECT_EQ(Erreur(horsTour), "");
  horsTour.Resultat.Detail = "réfléchi 600 ms, au-delà de 500 ms";
  EXPECT_NE(Erreur(horsTour).find("mais c'était au côté 1 de jouer"), std::string::npos)
      << Erreur(horsTour);
}

TEST(Rejeu, SaysWhatMakesAMoveIllegal) {
  TPlateau p;
  // All these moves are judged for side 1 from the start position. An empty reason means the move
  // is legal.
  Regles::PositionDepart(p);
  const struct {
    TCoup coup;
    const char* pourquoi;
  } cas[] = {
      {TCoupFait(0, 0, 1, 1), ""},
      {TCoupFait(0, 0, 7, 0), "il sort du damier"},
      {TCoupFait(1, 1, 2, 2), "sa case de départ est vide"},
      {TCoupFait(0, 6, 1, 5), "sa case de départ porte un pion adverse"},
      {TCoupFait(6, 6, 6, 6), "sa case d'arrivée est occupée"},
      {TCoupFait(0, 0, 3, 0), "sa case d'arrivée est à plus de deux cases"},
  };
  for (const auto& c : cas) {
    EXPECT_EQ(Rejeu::PourquoiIllegal(p, c.coup, 1), c.pourquoi) << Regles::Notation(c.coup);
  }
  // The detail of an illegal move reads back as the same word, on the board or not.
  for (TCoup coup : {TCoupFait(0, 0, 3, 0), TCoupFait(0, 0, 7, 0), 0xFFFFFFFFu}) {
    // Any 32-bit value, including one off the board such as 0xFFFFFFFF, must survive writing and
    // reading back unchanged.
    EXPECT_EQ(Partie::LitRefuse(Partie::TexteRefuse(coup)), coup);
  }
  // Wrong length, a trailing space, an uppercase X, a sign, an empty string and plain notation are
  // each refused.
  for (const char* faux : {"0x1234567", "0x12345678 ", "0X12345678", "0x-1234567", "", "A1"}) {
    EXPECT_FALSE(Partie::LitRefuse(faux)) << faux;
  }
}
