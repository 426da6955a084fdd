#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "journal/Enregistrement.h"

// The desktop game's games as a match file records them: the moves, each side's thinking
// per move and how the game ended, so that a game played in the window can be saved,
// replayed and shared like an arena game. Plain C++: the game loop tells it what happens.
namespace Carnet {

// A finished game and the players of its two sides.
struct TPartie {
  Partie::TResultat Resultat;
  std::array<TIdentite::TJoueur, 2> Joueurs;  // side 1, side 2
};

class TCarnet {
 public:
  // A new game from the start position; the one being noted, if any, is dropped unfinished.
  void Commence();
  // A side's turn is over: its totals for the game so far, which the loop adds each turn to.
  void Mesure(int cote, std::int32_t tempsMs, std::int64_t cycles);
  void Joue(TCoup coup);
  // The side to move failed: the game ends so, once Finit is called.
  void Faute(int cote, Partie::TRaison raison, const std::string& detail);
  // The game is over, on this board, between these players.
  void Finit(const TPlateau& plateau, const std::array<TIdentite::TJoueur, 2>& joueurs);

  // The last game that ended by the rules or by a fault; a game given up is never one.
  const std::optional<TPartie>& Derniere() const { return FDerniere; }

 private:
  TPartie FEnCours;
  std::array<std::int32_t, 2> FTempsMs{};
  std::array<std::int64_t, 2> FCycles{};
  std::optional<TPartie> FDerniere;
};

// A file of the desktop game's games: the first line, and the lines in the order of their
// numbers.
struct TFichier {
  TIdentite Identite;
  std::vector<TPartieJouee> Parties;
};
// One game, as game 1 of a match whose player A is its side 1.
TFichier FichierDePartie(const TPartie& partie);
// The games of a tournament between two players, A being side 1 of the first game. A match
// file tells the colours by the parity of a game's number, so each game takes the next odd
// number when A has side 1, the next even one otherwise. Nothing, with the reason, when a
// game is not between those two players.
std::optional<TFichier> FichierDeTournoi(const std::vector<TPartie>& parties, std::string& erreur);

}  // namespace Carnet
