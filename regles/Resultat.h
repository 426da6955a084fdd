#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "regles/Regles.h"

// How a game ended and what each side spent on it, as the runner finds it and a match file
// records it.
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

// The detail of an illegal move: the move as the game writes it when it is on the board,
// its word in hexadecimal ("0x0A000203") otherwise.
std::string TexteRefuse(TCoup coup);
// The move that such a detail names; nothing when it names none.
std::optional<TCoup> LitRefuse(const std::string& detail);

}  // namespace Partie
