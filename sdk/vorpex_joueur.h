/*
 * vorpex_joueur.h — the interface of a Vorpex virtual player.
 *
 * A virtual player is a shared library placed in the game's working folder (".dll" on
 * Windows, ".so" on Linux, ".dylib" on macOS). It exports three functions under exactly
 * these undecorated names:
 *
 *   char*    GetPlayerName(char* buffer);          writes the player's name as a counted string
 *   int32_t  GetBoardSize(void);                   returns 7
 *   uint32_t ComputeMove(const uint8_t* board,     returns a legal move (a TCoup) for the colour
 *                        uint32_t colour);         in the low byte of colour (1 or 2)
 *
 * On 32-bit Windows the three functions use the stdcall convention and are exported by a
 * .def file so that their names stay undecorated; elsewhere they use the platform's C
 * convention. Write them with VORPEX_JOUEUR_API and VORPEX_APPEL:
 *
 *   VORPEX_JOUEUR_API int32_t VORPEX_APPEL GetBoardSize(void) { return VORPEX_TAILLE; }
 *
 * The host guarantees: one call at a time, from one thread; ComputeMove is called only when
 * the colour to move has at least one legal move; the board is the host's own copy for this
 * call, const for the library to read (writing into it anyway, by casting the const away,
 * harms nothing: the host checks the move on its own board); the library never keeps its
 * address after the call. The name buffer holds
 * 256 bytes: one length byte n, then n single-byte Windows-1252 characters, no terminator.
 *
 * C and C++ compatible, header only.
 */
#ifndef VORPEX_JOUEUR_H
#define VORPEX_JOUEUR_H

#include <stdint.h>

#ifdef __cplusplus
#define VORPEX_EXTERN_C extern "C"
#else
#define VORPEX_EXTERN_C
#endif

#if defined(_WIN32) && !defined(_WIN64)
#define VORPEX_APPEL __stdcall
#else
#define VORPEX_APPEL
#endif

#if defined(_WIN32)
#define VORPEX_EXPORT __declspec(dllexport)
#elif defined(__GNUC__)
#define VORPEX_EXPORT __attribute__((visibility("default")))
#else
#define VORPEX_EXPORT
#endif

#define VORPEX_JOUEUR_API VORPEX_EXTERN_C VORPEX_EXPORT

/* The side of the board, the number of squares and the size of the name buffer. */
#define VORPEX_TAILLE 7
#define VORPEX_NB_CASES 49
#define VORPEX_TAILLE_NOM 256

/* Square contents. The opponent of colour c is 3 - c. */
#define VORPEX_VIDE 0
#define VORPEX_JOUEUR1 1
#define VORPEX_JOUEUR2 2

/*
 * The board: 49 bytes, column-major. Square (column c, row r), both 0..6, is byte c * 7 + r.
 * Column 0 is the leftmost column on screen, row 0 the top row.
 */
typedef uint8_t TPlateau[VORPEX_NB_CASES];

static inline int VorpexIndice(int colonne, int ligne) {
  return colonne * VORPEX_TAILLE + ligne;
}

/*
 * A move: one 32-bit word of four byte fields, least significant byte first:
 * byte 0 ColDep (source column), byte 1 LigDep (source row),
 * byte 2 ColArr (destination column), byte 3 LigArr (destination row), each 0..6.
 */
typedef uint32_t TCoup;

static inline TCoup TCoupFait(uint8_t colDep, uint8_t ligDep, uint8_t colArr, uint8_t ligArr) {
  return (TCoup)colDep | ((TCoup)ligDep << 8) | ((TCoup)colArr << 16) | ((TCoup)ligArr << 24);
}
static inline uint8_t TCoupColDep(TCoup coup) {
  return (uint8_t)(coup & 0xFFu);
}
static inline uint8_t TCoupLigDep(TCoup coup) {
  return (uint8_t)((coup >> 8) & 0xFFu);
}
static inline uint8_t TCoupColArr(TCoup coup) {
  return (uint8_t)((coup >> 16) & 0xFFu);
}
static inline uint8_t TCoupLigArr(TCoup coup) {
  return (uint8_t)((coup >> 24) & 0xFFu);
}

/* The three exports, as the host binds them. */
typedef char*(VORPEX_APPEL* TGetPlayerName)(char* buffer);
typedef int32_t(VORPEX_APPEL* TGetBoardSize)(void);
typedef uint32_t(VORPEX_APPEL* TComputeMove)(const uint8_t* board, uint32_t colour);

#endif /* VORPEX_JOUEUR_H */
