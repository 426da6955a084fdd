/* The example player's very code as a program that speaks the line protocol: its moves are
   the library's, so that beside the library it shows what the protocol alone costs. */
#include <stdio.h>
#include <string.h>

#include "vorpex_joueur.h"

/* glouton.c's, linked beside. */
VORPEX_JOUEUR_API uint32_t VORPEX_APPEL ComputeMove(const uint8_t* board, uint32_t colour);

static void Case(char* texte, int col, int lig) {
  texte[0] = (char)('A' + lig);
  texte[1] = (char)('1' + col);
}

int main(void) {
  char ligne[4096];
  while (fgets(ligne, sizeof ligne, stdin)) {
    if (strncmp(ligne, "vorpex ", 7) == 0) {
      fputs("nom Glouton (lignes)\n", stdout);
    } else if (strncmp(ligne, "coup ", 5) == 0 && strlen(ligne) > 56) {
      uint8_t plateau[VORPEX_NB_CASES];
      for (int i = 0; i < VORPEX_NB_CASES; ++i) plateau[i] = (uint8_t)(ligne[5 + i] - '0');
      const TCoup coup = ComputeMove(plateau, (uint32_t)(ligne[55] - '0'));
      char reponse[] = "A1->A1\n";
      Case(reponse, TCoupColDep(coup), TCoupLigDep(coup));
      Case(reponse + 4, TCoupColArr(coup), TCoupLigArr(coup));
      fputs(reponse, stdout);
    } else {
      break;
    }
    fflush(stdout);
  }
  return 0;
}
