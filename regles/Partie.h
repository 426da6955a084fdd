#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "regles/Ouvertures.h"
#include "regles/Regles.h"

// One game between two sides from a position, under the rules, and how it ended: the pass
// rule, the end, and the winner rule (a fault loses; otherwise the pieces decide, a tie going
// to side 2). The loop is the only judge: a side that fails in any way loses the game. What
// each side spent on it is kept as a match file records it.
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

// The winner of a game that ended with these pieces on the board: the other side when one
// failed (`fautif`, 0 for none), otherwise the side the pieces give.
std::uint8_t Gagnant(std::uint8_t fautif, const Regles::TComptes& pions);

// The detail of an illegal move: the move as the game writes it when it is on the board,
// its word in hexadecimal ("0x0A000203") otherwise.
std::string TexteRefuse(TCoup coup);
// The move that such a detail names; nothing when it names none.
std::optional<TCoup> LitRefuse(const std::string& detail);

// How the detail of a loss on time begins for the side that was not to move: its processes,
// stopped, still took the processor while its opponent thought.
inline constexpr std::string_view kAToursDeLAdversaire =
    "a tourné pendant le tour de son adversaire";
// Whether a fault is that one, the only one of the side that was not to move.
bool FauteHorsDeSonTour(TRaison raison, const std::string& detail);

// What a side answers for a board and the colour to move: a move and the time it took, or
// its failure, which loses it the game, or nothing when whoever asked has given the game up.
struct TReponse {
  TCoup Coup = 0;
  std::uint64_t Ns = 0, Cycles = 0;  // for Temps, how long it was waited for; 0: unknown
  std::optional<TRaison> Faute;      // Plantage, Temps, Reponse or Memoire
  std::string Detail;                // what the failure was
  bool Abandon = false;
  // The failure is the other side's, which did what it may not while this side was to move.
  bool FauteAdverse = false;
};
using TJoueur = std::function<TReponse(const TPlateau&, std::uint8_t couleur)>;

// Plays from the position until the game ends, a side fails, or the game reaches `coupsMax`
// plies counted from the start position.
TResultat Joue(const Ouvertures::TPosition& depart, const TJoueur& cote1, const TJoueur& cote2,
               int coupsMax);

}  // namespace Partie
