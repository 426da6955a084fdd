#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "sdk/vorpex_joueur.h"

// The line protocol between the runner and a player that is a program (Description.h): the
// runner writes one request per line on the program's standard input, the program answers
// each with one line on its standard output, and writes nothing else there.
//
//   vorpex 1                        →  nom Glouton
//   coup PLATEAU COULEUR MS PARTIE  →  A1->B2
//   fin GAGNANT RAISON                  (no answer: the program is stopped)
//
// PLATEAU is the board's 49 squares, each 0, 1 or 2, in the library's order (column × 7 +
// row); COULEUR the side to move, 1 or 2; MS the milliseconds the program has for this move;
// PARTIE those it has left for the game, this move included, or -1 when the game has no clock.
// The answer is a legal move in the game's notation. An answer is one line of UTF-8, not empty,
// of at most kLongueurMax bytes with its end.
namespace Lignes {

constexpr int kVersion = 1;
constexpr std::size_t kLongueurMax = 4096;

inline constexpr std::string_view kPoignee = "vorpex", kNom = "nom", kCoup = "coup", kFin = "fin";

std::string Poignee();
std::string Coup(const TPlateau& plateau, std::uint8_t couleur, std::chrono::milliseconds coup,
                 std::optional<std::chrono::milliseconds> partie);
std::string Fin(std::uint8_t gagnant, std::string_view raison);

// What the program's output holds so far.
enum class TLecture {
  Incomplete,  // no whole line yet
  Ligne,       // a line, taken out of the buffer without its end
  Faute,       // a line that no answer can be, said in French
};
TLecture Extrait(std::string& tampon, std::string& ligne, std::string& faute);

// The name an answer to the handshake gives, in UTF-8; nothing, with why, when it is not one.
std::optional<std::string> LitNom(const std::string& ligne, std::string& faute);
// The move an answer to a move request gives; nothing, with why, when it is not one.
std::optional<TCoup> LitCoup(const std::string& ligne, std::string& faute);

// A line of the program's as a message quotes it: short, and its control characters shown.
std::string Cite(std::string_view ligne);

}  // namespace Lignes
