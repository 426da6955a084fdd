// A match file as anyone could have written it: read game by game as fusion and --reprendre
// read it. What the reader hands over holds together under the rules, and writes back to a
// line that reads back to the same game; a header writes back to itself.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>

#include "journal/Journal.h"
#include "journal/Rejeu.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  const std::string texte(reinterpret_cast<const char*>(Data), Size);
  Journal::TLecteur lecteur(std::make_unique<std::istringstream>(texte), "fuzz.jsonl");
  if (!lecteur.Entete().is_null()) {
    std::string erreur;
    const auto id = Journal::LitEntete(Journal::Entete(lecteur.Identite()), erreur);
    if (!id || Journal::Entete(*id) != Journal::Entete(lecteur.Identite())) std::abort();
  }
  while (const auto partie = lecteur.Suivante()) {
    if (std::string faute; !Rejeu::Recoupe(*partie, lecteur.Identite(), faute)) std::abort();
    const std::string ligne = Journal::Ligne(*partie);
    std::string erreur;
    const auto relue = Journal::LitPartie(nlohmann::json::parse(ligne), erreur);
    if (!relue || Journal::Ligne(*relue) != ligne) std::abort();
  }
  // A reader stops at the first fault, and only a line without its end is torn.
  if (!lecteur.Erreur().empty() && lecteur.Dechire()) std::abort();
  return 0;
}
