/*
 * Keeps one cell per unordered pair of players in a square vector, at index min × FJoueurs + max,
 * so only cells above the diagonal are used. Ajoute counts a game's win in its cell and keeps the
 * pair's first result in FEntamees until the second game arrives, then files the pair by points.
 * Case and Total read a cell and turn it round to the side of the player asked for.
 */
#include "stats/TableCroisee.h"

#include <algorithm>
#include <cassert>

TTableCroisee::TTableCroisee(int joueurs)
    : FJoueurs(joueurs), FCellules(static_cast<std::size_t>(joueurs) * joueurs) {}

std::size_t TTableCroisee::Indice(int i, int j) const {
  assert(i != j && i >= 0 && j >= 0 && i < FJoueurs && j < FJoueurs);
  // Taking min and max makes (i, j) and (j, i) share a cell: with 4 players, (3, 1) and (1, 3)
  // both give 1 × 4 + 3 = 7.
  return static_cast<std::size_t>(std::min(i, j)) * static_cast<std::size_t>(FJoueurs) +
         static_cast<std::size_t>(std::max(i, j));
}

bool TTableCroisee::Ajoute(int paire, int gagnant, int perdant) {
  TCellule& c = FCellules[Indice(gagnant, perdant)];
  const bool basGagne = gagnant < perdant;
  ++c.Victoires[basGagne ? 0 : 1];
  const auto entamee = FEntamees.find(paire);
  // The pair's first game: only whether the lower index won is kept, so both games of a pair are
  // taken to be between the same two players.
  if (entamee == FEntamees.end()) {
    FEntamees.emplace(paire, basGagne);
    return false;
  }
  // Both games of a pair are won outright: the lower index scores 0, 1 or 2 points.
  ++c.Pentanome.Paires[static_cast<std::size_t>(2 * (entamee->second + basGagne))];
  FEntamees.erase(entamee);
  return true;
}

TTableCroisee::TCase TTableCroisee::Case(int i, int j) const {
  const TCellule& c = Cellule(i, j);
  TCase vue;
  const bool bas = i < j;
  vue.Trinome.Victoires = c.Victoires[bas ? 0 : 1];
  vue.Trinome.Defaites = c.Victoires[bas ? 1 : 0];
  vue.Pentanome = c.Pentanome;
  // The cell counts the lower index's points, so for the higher index slot k becomes 4 - k: a pair
  // the lower index swept (slot 4) is one i scored 0 in (slot 0).
  if (!bas) std::reverse(vue.Pentanome.Paires.begin(), vue.Pentanome.Paires.end());
  return vue;
}

Stats::TTrinome TTableCroisee::Total(int i) const {
  Stats::TTrinome total;
  for (int j = 0; j < FJoueurs; ++j) {
    if (j == i) continue;
    const TCellule& c = Cellule(i, j);
    total.Victoires += c.Victoires[i < j ? 0 : 1];
    total.Defaites += c.Victoires[i < j ? 1 : 0];
  }
  return total;
}
