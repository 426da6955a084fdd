/*
 * Builds what a player is checked on: fixed positions at the rules' edges and the questions asked
 * on them, the opening and colour of each game, the opponent's moves, and the signature that folds
 * the player's moves. All of it comes from a small generator written out here, so it repeats for a
 * given seed. Each opponent move seeds its own generator from the plan's seed, the game and the
 * call, so no draw depends on the calls made before it.
 */
#include "verif/PositionsFixes.h"

#include <algorithm>
#include <cstdio>

#include "regles/Ouvertures.h"
#include "regles/Regles.h"

namespace Verif {

namespace {

// splitmix64: the same numbers everywhere, unlike the standard library's distributions.
class TSuite {
 public:
  // Equal seeds give equal sequences.
  explicit TSuite(std::uint64_t graine) : FEtat(graine) {}

  std::uint64_t Suivant() {
    std::uint64_t z = (FEtat += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // From 0 to n - 1.
  std::size_t Tirage(std::size_t n) { return static_cast<std::size_t>(Suivant() % n); }

 private:
  std::uint64_t FEtat;
};

// Every square starts empty; the builders below set only the squares they need.
TPositionFixe Vide(std::string nom) {
  TPositionFixe position{std::move(nom), {}};
  std::fill(std::begin(position.Plateau), std::end(position.Plateau), VORPEX_VIDE);
  return position;
}

// Both corners are included: columns 1 to 5 fill five columns.
void Remplit(TPlateau& p, int col0, int lig0, int col1, int lig1, std::uint8_t couleur) {
  for (int c = col0; c <= col1; ++c) {
    for (int l = lig0; l <= lig1; ++l) Regles::Case(p, c, l) = couleur;
  }
}

// Colour 1's only piece in the middle of a 5 × 5 block of colour 2 with one hole in it.
TPositionFixe SeulCoup(int colTrou, int ligTrou, const char* genre) {
  TPositionFixe position = Vide(std::string("un seul coup légal pour 1, ") + genre);
  Remplit(position.Plateau, 1, 1, 5, 5, 2);
  Regles::Case(position.Plateau, 3, 3) = 1;
  // The hole at (4, 4) lies next to the piece at (3, 3) and the one at (5, 5) two squares away,
  // which the two calls below use for their copy and their jump.
  Regles::Case(position.Plateau, colTrou, ligTrou) = VORPEX_VIDE;
  return position;
}

// A piece of `bloque` in a corner, walled in by the other colour up to two squares away.
TPositionFixe DoitPasser(std::uint8_t bloque, int col, int lig) {
  TPositionFixe position = Vide("le camp " + std::to_string(bloque) + " doit passer");
  const Regles::TBloc mur = Regles::Voisinage(col, lig, 2);
  // The wall is filled with the other colour first (bloque 2 gives colour 3 - 2 = 1), then the
  // piece is put back on its own square inside it.
  Remplit(position.Plateau, mur.ColMin, mur.LigMin, mur.ColMax, mur.LigMax,
          static_cast<std::uint8_t>(3 - bloque));
  Regles::Case(position.Plateau, col, lig) = bloque;
  return position;
}

TPositionFixe PresquePlein(TSuite& suite, int vides) {
  // For example, 1 gives "1 case vide" and 3 gives "3 cases vides".
  TPositionFixe position = Vide("damier presque plein, " + std::to_string(vides) + " case" +
                                (vides > 1 ? "s" : "") + " vide" + (vides > 1 ? "s" : ""));
  // Every square gets 1 or 2. Then exactly `vides` distinct squares are emptied; a draw that lands
  // on an already empty square is drawn again without counting.
  for (std::uint8_t& v : position.Plateau) v = static_cast<std::uint8_t>(1 + suite.Tirage(2));
  for (int n = 0; n < vides;) {
    std::uint8_t& v = position.Plateau[suite.Tirage(VORPEX_NB_CASES)];
    if (v != VORPEX_VIDE) v = VORPEX_VIDE, ++n;
  }
  return position;
}

}  // namespace

std::vector<TPositionFixe> PositionsParticulieres() {
  std::vector<TPositionFixe> positions;
  positions.push_back(SeulCoup(4, 4, "une copie"));
  positions.push_back(SeulCoup(5, 5, "un saut"));
  positions.push_back(DoitPasser(2, 0, 0));
  positions.push_back(DoitPasser(1, 6, 6));
  TSuite suite(0x566F72706578ull);  // "Vorpex"
  // vides runs 1, 2, 3, 4, 1, 2, 3, 4 over the eight boards. They are drawn from one generator in
  // turn, so they come out the same on each run.
  for (int i = 0; i < 8; ++i) positions.push_back(PresquePlein(suite, 1 + i % 4));
  return positions;
}

std::vector<TQuestion> Questions(const std::vector<TPositionFixe>& positions) {
  std::vector<TQuestion> questions;
  for (std::size_t i = 0; i < positions.size(); ++i) {
    // Colour 1 is asked before colour 2, and a colour that cannot move there is skipped, so a
    // position gives zero, one or two questions.
    for (std::uint8_t couleur : {1, 2}) {
      if (Regles::PeutJouer(positions[i].Plateau, couleur)) questions.push_back({i, couleur});
    }
  }
  return questions;
}

TDepart Depart(const TPlanDeJeu& plan, int partie) {
  // The pairs of a match are numbered from 1, each playing one opening with both colours.
  const std::uint64_t paire = static_cast<std::uint64_t>(partie / 2);
  const auto position =
      Ouvertures::Joue(Ouvertures::Aleatoire(plan.Graine, paire, plan.PlisOuverture));
  TDepart depart;
  std::copy(std::begin(position->Plateau), std::end(position->Plateau), std::begin(depart.Plateau));
  depart.Trait = position->Trait;
  depart.Plis = position->Plis;
  depart.Couleur = static_cast<std::uint8_t>(1 + partie % 2);
  return depart;
}

TCoup CoupAdverse(const TPlanDeJeu& plan, int partie, int coup, const TPlateau& p,
                  std::uint8_t couleur) {
  // The seed mixes the plan's seed, the game and the call number, so replaying a game redraws the
  // same moves whatever came before.
  TSuite suite(plan.Graine * 0x100000001B3ull + static_cast<std::uint64_t>(partie) * 1000003u +
               static_cast<std::uint64_t>(coup));
  // The greediest moves, one of them at random: games that last as long as a match's.
  std::vector<TCoup> meilleurs;
  // -1 is below any count, so the first legal move always starts the list. A later move with more
  // pieces clears the list, and ties join it.
  int meilleur = -1;
  for (TCoup coup : Regles::CoupsLegaux(p, couleur)) {
    TPlateau apres;
    std::copy(std::begin(p), std::end(p), std::begin(apres));
    Regles::AppliqueCoup(apres, coup, couleur);
    // The gain is the mover's piece count on the board after the move.
    const int gain = Regles::Compte(apres)[couleur];
    if (gain > meilleur) meilleurs.clear(), meilleur = gain;
    if (gain == meilleur) meilleurs.push_back(coup);
  }
  return meilleurs[suite.Tirage(meilleurs.size())];
}

std::uint32_t Signature(const std::vector<TCoup>& coups) {
  // FNV-1a: each move adds its four bytes, lowest first, so the result depends on the order of the
  // moves as well as on the moves themselves.
  std::uint32_t h = 2166136261u;
  for (TCoup coup : coups) {
    for (int octet = 0; octet < 4; ++octet) {
      h ^= (coup >> (8 * octet)) & 0xFFu;
      h *= 16777619u;
    }
  }
  return h;
}

std::string TexteSignature(std::uint32_t signature) {
  // Ten characters hold "0x" and eight hex digits; the eleventh holds the terminator.
  char texte[11];
  std::snprintf(texte, sizeof texte, "0x%08x", signature);
  return texte;
}

}  // namespace Verif
