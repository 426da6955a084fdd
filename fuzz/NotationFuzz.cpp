// Moves in the game's notation, as a file or a person writes them: a move that is read names
// squares of the board and is written back as the same text, but for the case of its letters;
// a line of plies reads back to itself.
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "regles/Ouvertures.h"
#include "regles/Regles.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  const std::string texte(reinterpret_cast<const char*>(Data), Size);
  if (const auto coup = Regles::LitNotation(texte)) {
    if (!Regles::SurLePlateau(*coup)) std::abort();
    std::string majuscules = texte;
    for (char& c : majuscules) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (Regles::Notation(*coup) != majuscules) std::abort();
  }
  if (const auto plis = Ouvertures::DepuisTexte(texte)) {
    if (Ouvertures::Texte(*plis) != texte) std::abort();
  }
  return 0;
}
