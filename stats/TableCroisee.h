#pragma once

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "stats/Stats.h"

// The results of every pairing of a run: each player's wins against each other one, and the
// pairs by points. Fed the games in any order; a pair is counted when its second game comes.
// Its space grows with the square of the players and the pairs begun but not finished, not
// with the games.
class TTableCroisee {
 public:
  explicit TTableCroisee(int joueurs);

  // A game of the pair numbered `paire` (unique in the run) won by `gagnant`; true when it
  // is the pair's second.
  bool Ajoute(int paire, int gagnant, int perdant);

  // The pairing of i and j as i sees it: i's wins, draws and losses, and the pairs by i's
  // points (0, ½, 1, 1½, 2).
  struct TCase {
    Stats::TTrinome Trinome;
    Stats::TPentanome Pentanome;
  };
  TCase Case(int i, int j) const;

  int Joueurs() const { return FJoueurs; }
  std::int64_t Victoires(int i, int j) const { return Cellule(i, j).Victoires[i < j ? 0 : 1]; }
  // All of i's games, against anyone.
  Stats::TTrinome Total(int i) const;

 private:
  struct TCellule {
    std::int64_t Victoires[2] = {0, 0};  // of the lower index, of the higher
    Stats::TPentanome Pentanome;         // by the lower index's points
  };
  std::size_t Indice(int i, int j) const;
  const TCellule& Cellule(int i, int j) const { return FCellules[Indice(i, j)]; }

  int FJoueurs;
  std::vector<TCellule> FCellules;  // i < j at i * FJoueurs + j
  // Pairs with one game counted: the number → whether the lower index won it.
  std::map<int, bool> FEntamees;
};
