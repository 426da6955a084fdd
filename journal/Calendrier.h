#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

// Who meets whom in a run, in which order, with which colours and from which opening. A
// pairing plays whole pairs: both games of a pair start from the same opening, the pairing's
// first player on side 1 in the first game and on side 2 in the second. Rounds interleave
// the pairings: round k plays pair k of every pairing before any pairing starts its pair
// k + 1, so that a run cut short anywhere has played every pairing as much, give or take a
// pair. A match is the schedule of two players: one pairing, whose pair k is pair k + 1 of
// the match.
//
// Games are numbered from 1 in the schedule's order, pairs from 0: game n belongs to pair
// (n - 1) / 2. Pair g is pair g / P of pairing g % P, with P pairings.
enum class TFormat {
  ToutesRondes,  // every player meets every other one
  Gauntlet,      // the first player meets each of the others
};
// "toutes-rondes", "gauntlet".
const char* NomFormat(TFormat format);
std::optional<TFormat> FormatDeNom(const std::string& nom);

class TCalendrier {
 public:
  struct TAppariement {
    int Premier = 0, Second = 1;  // players' indices, Premier < Second
  };

  // Where a game stands in the schedule.
  struct TPlace {
    int Appariement = 0;         // the pairing's rank in a round
    int Tour = 0;                // the pair's rank in its pairing, from 0; the opening's too
    std::array<int, 2> Cotes{};  // the players on side 1 and on side 2
  };

  // `joueurs` players (2 or more), `partiesParAppariement` games per pairing (even).
  TCalendrier(TFormat format, int joueurs, int partiesParAppariement);

  TFormat Format() const { return FFormat; }
  int Joueurs() const { return FJoueurs; }
  int PartiesParAppariement() const { return 2 * FTours; }
  // In the order in which a round plays them.
  const std::vector<TAppariement>& Appariements() const { return FAppariements; }
  // The games of the whole run; may pass what an int holds when the run is too large.
  long long NbParties() const {
    return 2LL * FTours * static_cast<long long>(FAppariements.size());
  }
  // The place of game `numero`, from 1 up to NbParties().
  TPlace Place(int numero) const;

 private:
  TFormat FFormat;
  int FJoueurs;
  int FTours;  // pairs per pairing
  std::vector<TAppariement> FAppariements;
};
