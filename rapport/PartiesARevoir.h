#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The games that a player lost by its own fault, each with the command that shows it again in
// the game's window, for the report pages.
namespace PartiesARevoir {

struct TPartieFautive {
  int Numero = 0;
  std::string Joueur;  // as the page shows it, HTML already
  std::string Raison;  // "Plantage"…
  std::string Detail;
};

// A section of the page; empty when no game was lost by a fault. `total`: how many were,
// of which `parties` are listed; `fichier`: the match file, empty when the run wrote none;
// `quoi`: "match", "tournoi".
std::string Section(const std::vector<TPartieFautive>& parties, std::int64_t total,
                    const std::string& fichier, const std::string& quoi);

// The command that replays a game of a match file: Vorpex --revoir F --partie N, the file's
// name quoted for a shell where it needs to be.
std::string CommandeRevoir(const std::string& fichier, int numero);

}  // namespace PartiesARevoir
