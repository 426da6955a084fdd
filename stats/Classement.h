#pragma once

#include <cstdint>
#include <optional>
#include <vector>

// The rating list of a run: maximum-likelihood ratings on the logistic Elo scale from every
// game (the Bradley–Terry model; the game has no draws), with 95 % intervals from the
// likelihood's curvature, and the likelihood of superiority of each player over the next.
//
// A finite rating exists only for players whose wins and losses chain into one another: each
// has beaten, through some chain of wins, everyone it has lost to, and the reverse. The
// largest such group is rated; a player above it that lost to none of it has no finite rating,
// nor one below it that beat none of it, and the list says so rather than print a number. So
// a perfect score is said to be one, and the others are rated among themselves.
namespace Classement {

// The games won by each player against each other one.
class TVictoires {
 public:
  explicit TVictoires(int joueurs)
      : FJoueurs(joueurs), FV(static_cast<std::size_t>(joueurs) * joueurs) {}
  int Joueurs() const { return FJoueurs; }
  // The games that i won against j.
  std::int64_t& operator()(int i, int j) { return FV[Indice(i, j)]; }
  std::int64_t operator()(int i, int j) const { return FV[Indice(i, j)]; }

 private:
  std::size_t Indice(int i, int j) const {
    return static_cast<std::size_t>(i) * static_cast<std::size_t>(FJoueurs) +
           static_cast<std::size_t>(j);
  }
  int FJoueurs;
  std::vector<std::int64_t> FV;
};

enum class TStatut {
  Cote,         // a finite rating and its interval
  PlusInfini,   // lost to none of the rated players and beat some: above them by any amount
  MoinsInfini,  // beat none of them and lost to some: below them by any amount
  SansCote,     // no chain of games sets it against the rated players, or none is rated
  SansPartie,   // played no game
};

struct TJoueur {
  TStatut Statut = TStatut::SansPartie;
  double Elo = 0;    // when rated
  double Marge = 0;  // half the 95 % interval, when rated; 0 for the anchor
  std::int64_t Parties = 0, Victoires = 0;
};

// Where the scale is fixed: at one player's given rating, or by a mean of 0 over the rated.
struct TAncre {
  int Joueur = 0;
  double Elo = 0;
};

struct TListe {
  std::vector<TJoueur> Joueurs;  // by index
  std::vector<int> Ordre;        // the indices, best first
  // Entry k: the likelihood that Ordre[k] is stronger than Ordre[k + 1], when both are rated.
  std::vector<std::optional<double>> LOS;
  // The anchor when it held; none when the scale is the mean of 0, which it also is when the
  // anchor asked for is not rated.
  std::optional<TAncre> Ancre;
  int Cotes = 0;  // the rated players
};

TListe Calcule(const TVictoires& victoires, std::optional<TAncre> ancre = std::nullopt);

}  // namespace Classement
