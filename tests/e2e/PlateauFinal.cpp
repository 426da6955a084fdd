// The final position of a match file's game under the rules, for the screen tests: seven
// lines of seven squares ('.', '1' or '2'), row A first, then the squares of the move that
// broke the rules, if one did, as "refus COL LIG COL LIG".
#include <cstdio>
#include <string>

#include "journal/Fichiers.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fputs("Usage : plateau_final FICHIER N\n", stderr);
    return 1;
  }
  std::string erreur;
  const auto partie = Journal::PartieDuFichier(argv[1], std::stoi(argv[2]), erreur);
  if (!partie) {
    std::fprintf(stderr, "%s\n", erreur.c_str());
    return 1;
  }
  const Rejeu::TRejeu& d = partie->Rejouee;
  for (int lig = 0; lig < Regles::Taille; ++lig) {
    for (int col = 0; col < Regles::Taille; ++col) {
      std::putchar(".12"[Regles::Case(d.Etats.back().Plateau, col, lig)]);
    }
    std::putchar('\n');
  }
  if (d.Refuse) {
    std::printf("refus %d %d %d %d\n", TCoupColDep(*d.Refuse), TCoupLigDep(*d.Refuse),
                TCoupColArr(*d.Refuse), TCoupLigArr(*d.Refuse));
  }
  return 0;
}
