// An openings file as anyone could have written it: what is read is legal from the start
// position, leaves the game unfinished, and is written back in the notation it reads.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>

#include "regles/Ouvertures.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  std::istringstream entree(std::string(reinterpret_cast<const char*>(Data), Size));
  std::string erreur;
  const auto lues = Ouvertures::Lit(entree, erreur);
  // Without a fault there is an opening; a fault is said.
  if (lues ? lues->empty() || !erreur.empty() : erreur.empty()) std::abort();
  for (const Ouvertures::TOuverture& o : lues.value_or(std::vector<Ouvertures::TOuverture>{})) {
    const auto position = Ouvertures::Joue(o);
    if (!position || position->Finie) std::abort();
    if (Ouvertures::DepuisTexte(Ouvertures::Texte(o)) != o) std::abort();
  }
  return 0;
}
