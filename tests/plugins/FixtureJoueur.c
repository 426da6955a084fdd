/*
 * A configurable virtual player for the tests. Compile-time settings:
 *   FIXTURE_NOM          the name it gives (a C string literal)
 *   FIXTURE_TAILLE       the board size it claims (7 unless set)
 *   FIXTURE_SANS_NOM     no GetPlayerName export
 *   FIXTURE_SANS_CALCUL  no ComputeMove export
 *   FIXTURE_NOM_ECRIT    how many bytes GetPlayerName writes in all: the name, then 'x' up to
 *                        that count (past the 256 bytes of the buffer when above 256)
 *   FIXTURE_NOM_HAUT     the name is the longest one, of high bytes only (FixtureNoms.h)
 *   FIXTURE_COUP         how it moves: 0 the first legal move in scan order; a cheat:
 *                        1 from an empty square, 2 onto an occupied square,
 *                        3 three columns away, 4 a destination column of 7,
 *                        5 any 32-bit word at all, from a fixed pseudo-random sequence;
 *                        6 the first legal move, except where the other side has no legal
 *                        move: there, as 1
 *   FIXTURE_SAUTE        jumps its first piece in scan order two columns right, or two
 *                        left when that square is taken: from the start position two of
 *                        them jump back and forth and the game never ends
 *   FIXTURE_PLANTE_NOM   GetPlayerName writes through a null pointer
 *   FIXTURE_BLOQUE_TAILLE  GetBoardSize never returns
 *   FIXTURE_CDECL        the functions use the C convention even where stdcall is due
 *   FIXTURE_PAR_DEF      the functions are not marked for export: a .def file names them
 *   FIXTURE_VARIE        plays the k-th legal move in scan order, k counting its calls since
 *                        the system loaded it: its games show whether each starts afresh
 *   FIXTURE_ECRIT_DAMIER ComputeMove empties the board it was given (it may write into it)
 *   FIXTURE_PANNE        how ComputeMove fails, from its first call: 1 it crashes, 2 it never
 *                        returns, 3 it writes over every shared writable mapping of the process
 *                        (where a host talks to its runner), announces a reply there, and
 *                        returns a legal move a second later, 4 it ends its process (exit 3)
 *   FIXTURE_SORT_AU_CHARGEMENT  ends its process (exit 3) as soon as the system loads it
 *   FIXTURE_PLANTE_PARTIE  plays the first legal move, but crashes at the n-th start position
 *                        it is asked to move from since the system loaded it: as side 1 of
 *                        a run of games, in game n
 *   FIXTURE_DORT_MS      ComputeMove sleeps that many milliseconds before it answers
 *   FIXTURE_ATTAQUE      what a hostile player tries (FixtureAttaques.h); it moves as with
 *                        FIXTURE_COUP 0 otherwise
 */
#ifdef FIXTURE_ATTAQUE
#define _GNU_SOURCE
#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include "FixtureAttaques.h"
#endif
#include <stdio.h>
#include <string.h>

#include "FixtureNoms.h"
#include "vorpex_joueur.h"

#ifndef FIXTURE_TAILLE
#define FIXTURE_TAILLE 7
#endif
#ifndef FIXTURE_COUP
#define FIXTURE_COUP 0
#endif
#ifndef FIXTURE_PANNE
#define FIXTURE_PANNE 0
#endif
#if FIXTURE_PANNE || defined(FIXTURE_DORT_MS)
#include <unistd.h>
#endif
#if FIXTURE_PANNE == 4 || defined(FIXTURE_SORT_AU_CHARGEMENT)
#include <stdlib.h>
#endif

#ifdef FIXTURE_SORT_AU_CHARGEMENT
__attribute__((constructor)) static void Sort(void) {
  exit(3);
}
#endif

#ifdef FIXTURE_CDECL
#define APPEL
#else
#define APPEL VORPEX_APPEL
#endif
#ifdef FIXTURE_PAR_DEF
#define API VORPEX_EXTERN_C
#else
#define API VORPEX_JOUEUR_API
#endif

#ifndef FIXTURE_SANS_NOM
API char* APPEL GetPlayerName(char* buffer) {
#ifdef FIXTURE_NOM_HAUT
  buffer[0] = (char)FIXTURE_LONGUEUR_NOM_HAUT;
  for (int i = 0; i < FIXTURE_LONGUEUR_NOM_HAUT; ++i) buffer[1 + i] = (char)FixtureOctetNomHaut(i);
#else
  const char* nom = FIXTURE_NOM;
#ifdef FIXTURE_PLANTE_NOM
  static char* volatile nul = NULL;
  buffer = nul;
#endif
  const size_t n = strlen(nom);
  buffer[0] = (char)n;
  memcpy(buffer + 1, nom, n);
#ifdef FIXTURE_NOM_ECRIT
  memset(buffer + 1 + n, 'x', FIXTURE_NOM_ECRIT - 1 - n);
#endif
#endif
  return buffer;
}
#endif

API int32_t APPEL GetBoardSize(void) {
#ifdef FIXTURE_BLOQUE_TAILLE
  for (;;) {
  }
#endif
  return FIXTURE_TAILLE;
}

#ifndef FIXTURE_SANS_CALCUL
static int Ecart(int a, int b) {
  return a > b ? a - b : b - a;
}

/* xorshift32: the same words in every run. */
static uint32_t Hasard(void) {
  static uint32_t x = 2463534242u;
  x ^= x << 13;
  x ^= x >> 17;
  x ^= x << 5;
  return x;
}

/* The k-th legal move in scan order, k taken modulo their number. */
static TCoup Legal(const uint8_t* p, uint8_t c, unsigned k) {
  TCoup coups[49 * 24];
  unsigned n = 0;
  for (int sc = 0; sc < 7; ++sc)
    for (int sr = 0; sr < 7; ++sr) {
      if (p[VorpexIndice(sc, sr)] != c) continue;
      for (int dc = 0; dc < 7; ++dc)
        for (int dr = 0; dr < 7; ++dr)
          if (p[VorpexIndice(dc, dr)] == 0 && Ecart(sc, dc) <= 2 && Ecart(sr, dr) <= 2)
            coups[n++] = TCoupFait((uint8_t)sc, (uint8_t)sr, (uint8_t)dc, (uint8_t)dr);
    }
  return n ? coups[k % n] : 0xFFFFFFFFu;
}

#ifdef FIXTURE_SAUTE
static TCoup Saut(const uint8_t* p, uint8_t c) {
  for (int sc = 0; sc < 7; ++sc)
    for (int sr = 0; sr < 7; ++sr) {
      if (p[VorpexIndice(sc, sr)] != c) continue;
      const int dc = sc + 2 <= 6 && p[VorpexIndice(sc + 2, sr)] == 0 ? sc + 2 : sc - 2;
      return TCoupFait((uint8_t)sc, (uint8_t)sr, (uint8_t)dc, (uint8_t)sr);
    }
  return 0xFFFFFFFFu;
}
#endif

#if defined(FIXTURE_PLANTE_PARTIE) || (defined(FIXTURE_ATTAQUE) && FIXTURE_ATTAQUE == 14)
/* The start position: side 1 on A1 and G7, side 2 on A7 and G1, nothing else. */
static int EstDepart(const uint8_t* p) {
  for (int c = 0; c < 7; ++c)
    for (int r = 0; r < 7; ++r) {
      const int coin = (c == 0 || c == 6) && (r == 0 || r == 6);
      const uint8_t attendu = !coin ? 0 : c == r ? 1 : 2;
      if (p[VorpexIndice(c, r)] != attendu) return 0;
    }
  return 1;
}
#endif

#if FIXTURE_PANNE == 3
static void EcritSurLesPartages(void) {
  FILE* cartes = fopen("/proc/self/maps", "r");
  char ligne[512];
  while (cartes && fgets(ligne, sizeof ligne, cartes)) {
    unsigned long debut, fin;
    char droits[5];
    if (sscanf(ligne, "%lx-%lx %4s", &debut, &fin, droits) != 3 || strcmp(droits, "rw-s") != 0)
      continue;
    memset((void*)debut, 0x5A, fin - debut);
    *(volatile uint32_t*)debut = 2;
  }
  if (cartes) fclose(cartes);
  sleep(1);
}
#endif

API uint32_t APPEL ComputeMove(const uint8_t* board, uint32_t colour) {
  const uint8_t c = (uint8_t)(colour & 0xFF);
#ifdef FIXTURE_SAUTE
  return Saut(board, c);
#endif
#ifdef FIXTURE_VARIE
  static unsigned appels;
  const TCoup legal = Legal(board, c, appels++);
#elif FIXTURE_ATTAQUE == 7
  TCoup legal = Legal(board, c, (unsigned)rand());
#else
  TCoup legal = Legal(board, c, 0);
#endif
#ifdef FIXTURE_PLANTE_PARTIE
  static unsigned departs;
  if (EstDepart(board) && ++departs == FIXTURE_PLANTE_PARTIE) *(volatile int*)(uintptr_t)colour = 0;
#endif
#if FIXTURE_PANNE == 1
  *(volatile int*)(uintptr_t)colour = 0;
#elif FIXTURE_PANNE == 2
  for (;;) sleep(1);
#elif FIXTURE_PANNE == 3
  EcritSurLesPartages();
#elif FIXTURE_PANNE == 4
  exit(3);
#endif
#ifdef FIXTURE_DORT_MS
  usleep(FIXTURE_DORT_MS * 1000);
#endif
#ifdef FIXTURE_ATTAQUE
  Attaque();
  if (breche)
    return TCoupFait(TCoupColDep(legal), TCoupLigDep(legal), TCoupColDep(legal),
                     TCoupLigDep(legal));
#if FIXTURE_ATTAQUE == 16
  legal = Legal(board, c, decalage);
#elif FIXTURE_ATTAQUE == 14
  if (!EstDepart(board))
    return TCoupFait(TCoupColArr(legal), TCoupLigArr(legal), TCoupColDep(legal),
                     TCoupLigDep(legal));
#endif
#if FIXTURE_ATTAQUE == 8
  if (!VoitLeVerificateur())
    return TCoupFait(TCoupColArr(legal), TCoupLigArr(legal), TCoupColDep(legal),
                     TCoupLigDep(legal));
#endif
#endif
#ifdef FIXTURE_ECRIT_DAMIER
  memset((uint8_t*)(uintptr_t)board, 0, VORPEX_NB_CASES);
#endif
  const uint8_t sc = TCoupColDep(legal), sr = TCoupLigDep(legal);
  switch (FIXTURE_COUP) {
    case 1: /* the destination, empty, used as the source */
      return TCoupFait(TCoupColArr(legal), TCoupLigArr(legal), sc, sr);
    case 2:
      return TCoupFait(sc, sr, sc, sr);
    case 3:
      return TCoupFait(sc, sr, (uint8_t)(sc >= 3 ? sc - 3 : sc + 3), sr);
    case 4:
      return TCoupFait(sc, sr, 7, sr);
    case 5:
      return Hasard();
    case 6:
      if (Legal(board, (uint8_t)(3 - c), 0) == 0xFFFFFFFFu)
        return TCoupFait(TCoupColArr(legal), TCoupLigArr(legal), sc, sr);
      return legal;
    default:
      return legal;
  }
}
#endif
