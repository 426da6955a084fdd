/*
 * Glouton: a complete, minimal Vorpex player. It plays the move that gains the most pieces
 * (the opponent's pieces it converts, plus one for a copy, which adds a piece), and breaks
 * ties with a small seeded generator, so that its play is the same on every fresh load.
 */
#include <string.h>

#include "vorpex_joueur.h"

static const char Nom[] = "Glouton";

/* One per loaded copy of the library: each fresh load starts the same sequence again. */
static uint32_t Graine = 0x9E3779B9u;

/* xorshift32: never 0 from a seed that is not 0. */
static uint32_t Hasard(void) {
  Graine ^= Graine << 13;
  Graine ^= Graine >> 17;
  Graine ^= Graine << 5;
  return Graine;
}

static int Ecart(int a, int b) {
  return a > b ? a - b : b - a;
}

/* The pieces of that colour around (col, lig), diagonals included. */
static int Voisins(const uint8_t* plateau, int col, int lig, uint8_t couleur) {
  int n = 0;
  for (int c = col - 1; c <= col + 1; ++c)
    for (int l = lig - 1; l <= lig + 1; ++l)
      if (c >= 0 && c < VORPEX_TAILLE && l >= 0 && l < VORPEX_TAILLE &&
          plateau[VorpexIndice(c, l)] == couleur)
        ++n;
  return n;
}

VORPEX_JOUEUR_API char* VORPEX_APPEL GetPlayerName(char* buffer) {
  const size_t n = strlen(Nom);
  buffer[0] = (char)n; /* a counted string: the length, then the characters, no terminator */
  memcpy(buffer + 1, Nom, n);
  return buffer;
}

VORPEX_JOUEUR_API int32_t VORPEX_APPEL GetBoardSize(void) {
  return VORPEX_TAILLE;
}

VORPEX_JOUEUR_API uint32_t VORPEX_APPEL ComputeMove(const uint8_t* board, uint32_t colour) {
  const uint8_t moi = (uint8_t)(colour & 0xFF); /* only the low byte is meaningful */
  const uint8_t lui = (uint8_t)(3 - moi);
  TCoup meilleur = 0;
  int meilleurGain = -1;
  uint32_t egaux = 0;
  for (int cd = 0; cd < VORPEX_TAILLE; ++cd)
    for (int ld = 0; ld < VORPEX_TAILLE; ++ld) {
      if (board[VorpexIndice(cd, ld)] != VORPEX_VIDE) continue;
      const int prises = Voisins(board, cd, ld, lui);
      for (int cs = cd - 2; cs <= cd + 2; ++cs)
        for (int ls = ld - 2; ls <= ld + 2; ++ls) {
          if (cs < 0 || cs >= VORPEX_TAILLE || ls < 0 || ls >= VORPEX_TAILLE) continue;
          if (board[VorpexIndice(cs, ls)] != moi) continue;
          const int copie = Ecart(cs, cd) <= 1 && Ecart(ls, ld) <= 1;
          const int gain = prises + copie;
          /* Among equal moves, each of the k seen so far is kept with probability 1/k. */
          if (gain > meilleurGain) {
            meilleurGain = gain;
            egaux = 0;
          } else if (gain < meilleurGain) {
            continue;
          }
          if (Hasard() % ++egaux == 0)
            meilleur = TCoupFait((uint8_t)cs, (uint8_t)ls, (uint8_t)cd, (uint8_t)ld);
        }
    }
  return meilleur; /* the host calls only when a legal move exists, so one was found */
}
