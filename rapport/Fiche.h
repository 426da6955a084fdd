#pragma once

#include <optional>
#include <string>
#include <vector>

#include "rapport/Sommaire.h"
#include "regles/Partie.h"
#include "regles/Regles.h"

// A tournament player's sheet, for its author: where it ranks and what that means, its
// results against each opponent, how it lost, every game it lost by a fault with the board it
// faced and the command that replays the game, its thinking times, and what to do. One page
// that fetches nothing, and the same in plain text.
namespace Fiche {

// A game the player lost by its own fault, and the board it was to move on.
struct TFaute {
  int Numero = 0;
  Partie::TRaison Raison = Partie::TRaison::Plantage;
  std::string Detail;
  int Adversaire = 0;  // an index among the tournament's players
  int Couleur = 1;     // the player's side
  TPlateau Plateau{};
  std::optional<TCoup> Refuse;  // the illegal move, when it was one
};

std::string Html(const TSommaire& s, int joueur, const std::vector<TFaute>& fautes);
std::string Texte(const TSommaire& s, int joueur, const std::vector<TFaute>& fautes);
// The page that leads to every sheet.
std::string Index(const TSommaire& s, const std::vector<std::string>& noms);

// Each sheet's file name without its extension, from the players' files as the tournament
// tells them apart: letters, digits, '-', '_' and '.' kept, anything else (a folder's '/'
// included) made '_', never a hidden name, never "index", never twice. A sheet therefore
// stays in its folder whatever a file is called.
std::vector<std::string> NomsDeFichiers(const std::vector<std::string>& etiquettes);

}  // namespace Fiche
