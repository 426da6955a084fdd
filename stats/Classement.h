#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The rating list of a run: maximum-likelihood ratings on the logistic Elo scale from every
// game (the Bradley–Terry model; the game has no draws), with 95 % intervals from the
// likelihood's curvature, the likelihood of superiority of each player over the next, and
// where each player may stand at 95 %.
//
// A finite rating exists only among players whose wins and losses chain into one another:
// each has beaten, through some chain of wins, everyone it has lost to, and the reverse. Such
// a group is a tier (palier); the tiers are ordered by the wins between them (a chain of wins
// leads from a tier above to one below, none back), and each tier of two players or more is
// rated within itself, its mean at 0 unless the anchor is in it. A tier of one player has no
// rating: nothing in its games compares it with anyone by a finite amount.
//
// Two players are separated when the data puts one above the other at 95 %: in one tier, the
// likelihood that one is stronger reaches 95 %; across tiers, the one above has won every
// game between them and those games give the same likelihood; and through any chain of such
// steps. Each player's rank is then a range: one more than the players separated above it, to
// the count of players that have played less those separated below it. Players of equal
// results share it; a player without games has none.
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
  Cote,        // in a tier of two players or more: a finite rating within it
  Seul,        // alone in its tier: no rating
  SansPartie,  // played no game
};

struct TJoueur {
  TStatut Statut = TStatut::SansPartie;
  double Elo = 0;    // when rated, within its tier
  double Marge = 0;  // half the 95 % interval, when rated; 0 for the anchor
  std::int64_t Parties = 0, Victoires = 0;
  int Palier = -1;               // its tier, an index into TListe::Paliers; -1 without games
  int RangMin = 0, RangMax = 0;  // where it stands at 95 %, from 1; 0 without games
};

// Where the scale is fixed: at one player's given rating, or by a mean of 0 over the rated.
struct TAncre {
  int Joueur = 0;
  double Elo = 0;
};

struct TPalier {
  std::vector<int> Membres;  // best first
  // The tiers that a chain of wins leads from to this one, and from this one to, by index.
  std::vector<int> Dessus, Dessous;
};

struct TListe {
  std::vector<TJoueur> Joueurs;  // by index
  std::vector<int> Ordre;  // the indices, best first: tier after tier, then those without games
  // Entry k: the likelihood that Ordre[k] is stronger than Ordre[k + 1], when both are rated
  // in one tier.
  std::vector<std::optional<double>> LOS;
  std::vector<TPalier> Paliers;  // in the list's order
  // The anchor when it held, in its tier; none when the anchor asked for is not rated.
  std::optional<TAncre> Ancre;
  int Cotes = 0;  // the rated players
};

// The rank range as people read it: "3", or "3–5".
std::string Rang(const TJoueur& joueur);

// The likelihood of superiority below which two players are not separated.
constexpr double kSepare = 0.95;

TListe Calcule(const TVictoires& victoires, std::optional<TAncre> ancre = std::nullopt);

}  // namespace Classement
