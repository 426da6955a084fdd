#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Hote.h"
#include "Ouvertures.h"
#include "Regles.h"

// One game between two players from a position, under the game's rules: the pass rule,
// the end, and the winner rule (a tie goes to side 2). The runner is the only judge: a
// player that fails in any way loses the game.
namespace Partie {

enum class TRaison { Fin, Illegal, Plantage, Temps, Reponse, Limite, Memoire };
constexpr int kNbRaisons = 7;
// "fin", "illegal", "plantage", "temps", "reponse", "limite", "memoire".
const char* Nom(TRaison raison);
bool DepuisNom(const std::string& nom, TRaison& raison);

// One side's thinking: every move's time in nanoseconds, and the cycles.
struct TReflexion {
  std::vector<std::uint64_t> Ns;
  std::uint64_t CyclesTotal = 0, CyclesMax = 0;
  std::uint64_t NsTotal() const;
  std::uint64_t NsMax() const;
};

struct TResultat {
  std::vector<TCoup> Coups;  // the players' accepted moves, after the opening
  TRaison Raison = TRaison::Fin;
  std::uint8_t Gagnant = 0;             // side 1 or 2
  std::uint8_t Fautif = 0;              // the side that failed, 0 for none
  std::string Detail;                   // what the failure was
  Regles::TComptes Pions{};             // empty squares, side 1, side 2, on the final board
  std::array<TReflexion, 2> Reflexion;  // side 1, side 2
  bool Abandonnee = false;              // given up before its end: not a result
};

// What a side answers for a board and the colour to move.
using TJoueur = std::function<THote::TCoupRecu(const TPlateau&, std::uint8_t couleur)>;

// Plays from the position until the game ends, a player fails, or the game reaches
// `coupsMax` plies counted from the start position.
TResultat Joue(const Ouvertures::TPosition& depart, const TJoueur& cote1, const TJoueur& cote2,
               int coupsMax);

}  // namespace Partie
