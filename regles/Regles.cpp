/*
 * Implements the board rules declared in the header: the starting position, the range and legality
 * checks, the effect of a move with its conversions, move generation, who moves after a move and
 * whether the game is over, and the text forms of squares, moves and boards. One scan,
 * ParcourtCoups, serves both PeutJouer and CoupsLegaux, each with its own callback. No function
 * keeps state; each reads or changes only the board it is given.
 */
#include "regles/Regles.h"

#include <cstdlib>

namespace Regles {

// Worked example with Taille 7: col 1, d 2 gives bas = Maxi(0, -1) = 0 and haut = Mini(6, 3) = 3,
// so columns 0 to 3.
TBloc Voisinage(int col, int lig, int d) {
  const auto bas = [d](int x) {
    return Maxi(0, static_cast<std::int8_t>(static_cast<std::int8_t>(x) - d));
  };
  const auto haut = [d](int x) {
    return Mini(Taille - 1, static_cast<std::int8_t>(static_cast<std::int8_t>(x) + d));
  };
  return {bas(col), haut(col), bas(lig), haut(lig)};
}

// Every square is emptied first, then each side gets two opposite corners: side 1 on (0,0) and
// (6,6), side 2 on (0,6) and (6,0).
void PositionDepart(TPlateau& p) {
  for (auto& c : p) c = VORPEX_VIDE;
  Case(p, 0, 0) = VORPEX_JOUEUR1;
  Case(p, 0, 6) = VORPEX_JOUEUR2;
  Case(p, 6, 0) = VORPEX_JOUEUR2;
  Case(p, 6, 6) = VORPEX_JOUEUR1;
}

// Distance is the larger of the column and row gaps: (0,0)->(2,1) is in range, but (0,0)->(3,0) is
// not.
bool APortee(TCoup coup) {
  return std::abs(TCoupColArr(coup) - TCoupColDep(coup)) <= 2 &&
         std::abs(TCoupLigArr(coup) - TCoupLigDep(coup)) <= 2;
}

bool SurLePlateau(TCoup coup) {
  return TCoupColDep(coup) < Taille && TCoupLigDep(coup) < Taille && TCoupColArr(coup) < Taille &&
         TCoupLigArr(coup) < Taille;
}

// SurLePlateau comes first, so the && stops before Case is read with a coordinate past the board.
bool EstLegal(const TPlateau& p, TCoup coup, std::uint8_t couleur) {
  return SurLePlateau(coup) && Case(p, TCoupColDep(coup), TCoupLigDep(coup)) == couleur &&
         Case(p, TCoupColArr(coup), TCoupLigArr(coup)) == VORPEX_VIDE && APortee(coup);
}

// Only meaningful for a legal move, whose source and destination differ, so a gap of 0 on both
// axes does not occur.
bool EstCopie(TCoup coup) {
  return std::abs(TCoupColArr(coup) - TCoupColDep(coup)) <= 1 &&
         std::abs(TCoupLigArr(coup) - TCoupLigDep(coup)) <= 1;
}

// The destination is empty before the move and the source holds m, so neither is collected; at
// most the eight other squares of the 3x3 block qualify, which is what TConversions holds.
TConversions Conversions(const TPlateau& p, TCoup coup, std::uint8_t m) {
  TConversions conversions;
  const TBloc bloc = Voisinage(TCoupColArr(coup), TCoupLigArr(coup), 1);
  for (int c = bloc.ColMin; c <= bloc.ColMax; ++c) {
    for (int l = bloc.LigMin; l <= bloc.LigMax; ++l) {
      if (Case(p, c, l) == 3 - m) conversions.Ajoute({c, l});
    }
  }
  return conversions;
}

// Example: a copy (0,0)->(1,1) keeps the piece on (0,0), while a jump (0,0)->(2,2) empties it.
void AppliqueCoup(TPlateau& p, TCoup coup, std::uint8_t m) {
  const TConversions conversions = Conversions(p, coup, m);
  if (!EstCopie(coup)) Case(p, TCoupColDep(coup), TCoupLigDep(coup)) = VORPEX_VIDE;
  Case(p, TCoupColArr(coup), TCoupLigArr(coup)) = m;
  for (const TCase& c : conversions) Case(p, c.Col, c.Lig) = m;
}

namespace {

// Hands each legal move of the colour to `suite`, in scan order, until `suite` says stop.
// True when it did.
template <typename F>
bool ParcourtCoups(const TPlateau& p, std::uint8_t couleur, F suite) {
  // A destination reachable from two pieces is handed once per source, so CoupsLegaux can list the
  // same destination twice with different sources.
  for (int c = 0; c < Taille; ++c) {
    for (int l = 0; l < Taille; ++l) {
      if (Case(p, c, l) != couleur) continue;
      const TBloc bloc = Voisinage(c, l, 2);
      for (int bc = bloc.ColMin; bc <= bloc.ColMax; ++bc) {
        for (int bl = bloc.LigMin; bl <= bloc.LigMax; ++bl) {
          if (Case(p, bc, bl) != VORPEX_VIDE) continue;
          const auto octet = [](int x) { return static_cast<std::uint8_t>(x); };
          // A true from the callback ends the whole scan at once, not only the inner loops.
          if (suite(TCoupFait(octet(c), octet(l), octet(bc), octet(bl)))) return true;
        }
      }
    }
  }
  return false;
}

}  // namespace

bool PeutJouer(const TPlateau& p, std::uint8_t couleur) {
  // The scan stops at the first move found, so no list is built.
  return ParcourtCoups(p, couleur, [](TCoup) { return true; });
}

std::vector<TCoup> CoupsLegaux(const TPlateau& p, std::uint8_t couleur) {
  std::vector<TCoup> coups;
  ParcourtCoups(p, couleur, [&coups](TCoup coup) {
    coups.push_back(coup);
    // Returning false keeps the scan going over every move.
    return false;
  });
  return coups;
}

// Values above 2 are not counted; with 49 squares no count overflows a uint8_t.
TComptes Compte(const TPlateau& p) {
  TComptes n{0, 0, 0};
  for (std::uint8_t v : p) {
    if (v <= 2) ++n[v];
  }
  return n;
}

// The turn goes to the other side (3 - m); if it has no move, m moves again. The game is over when
// any count is 0, a full board included, or when neither side can move.
TSuite ApresCoup(const TPlateau& p, std::uint8_t m) {
  TSuite suite{Compte(p), static_cast<std::uint8_t>(3 - m), false};
  suite.Finie = suite.NbPions[0] == 0 || suite.NbPions[1] == 0 || suite.NbPions[2] == 0;
  if (!PeutJouer(p, suite.Trait)) {
    suite.Trait = m;
    if (!PeutJouer(p, m)) suite.Finie = true;
  }
  return suite;
}

std::uint8_t Gagnant(const TComptes& nbPions) {
  return nbPions[1] > nbPions[2] ? 1 : 2;
}

// Example: NomCase(2, 0) is "A3": row 0 gives 'A', column 2 gives '3'.
std::string NomCase(int col, int lig) {
  return {static_cast<char>('A' + lig), static_cast<char>('1' + col)};
}

std::string Notation(TCoup coup) {
  return NomCase(TCoupColDep(coup), TCoupLigDep(coup)) + "->" +
         NomCase(TCoupColArr(coup), TCoupLigArr(coup));
}

// Example: "b3->C4" reads row 1, column 2 to row 2, column 3, and TCoupFait takes the column
// before the row.
std::optional<TCoup> LitNotation(std::string_view texte) {
  if (texte.size() != 6 || texte.substr(2, 2) != "->") return std::nullopt;
  std::uint8_t ligne[2], colonne[2];
  for (int i = 0; i < 2; ++i) {
    const char l = static_cast<char>(texte[4 * i] & ~0x20);  // upper case for letters
    const char c = texte[4 * i + 1];
    if (l < 'A' || l >= 'A' + Taille || c < '1' || c >= '1' + Taille) return std::nullopt;
    ligne[i] = static_cast<std::uint8_t>(l - 'A');
    colonne[i] = static_cast<std::uint8_t>(c - '1');
  }
  return TCoupFait(colonne[0], ligne[0], colonne[1], ligne[1]);
}

std::vector<std::string> DamierEnTexte(const TPlateau& p) {
  std::vector<std::string> lignes{"   1 2 3 4 5 6 7"};
  for (int l = 0; l < Taille; ++l) {
    std::string ligne = std::string(1, static_cast<char>('A' + l)) + " ";
    for (int c = 0; c < Taille; ++c) {
      const std::uint8_t v = Case(p, c, l);
      ligne += ' ';
      ligne += v == VORPEX_VIDE ? '.' : static_cast<char>('0' + v);
    }
    lignes.push_back(ligne);
  }
  std::string octets = "TPlateau damier = {";
  // Square i of the array, in the same order that Case indexes it.
  for (int i = 0; i < VORPEX_NB_CASES; ++i) {
    if (i) octets += ',';
    octets += std::to_string(p[i]);
  }
  lignes.push_back(octets + "};");
  return lignes;
}

}  // namespace Regles
