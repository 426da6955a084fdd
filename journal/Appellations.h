#pragma once

#include <string>
#include <vector>

#include "journal/Enregistrement.h"

// How players are called wherever they are listed, by the arena's summaries and pages and by
// the game's replay: by the name each gives, told apart by its file when names meet.
namespace Journal {

// Each player's: its name, or "name (label)" when another player bears the same name without
// regard to case; the label alone for an empty name.
std::vector<std::string> Appellations(const std::vector<std::string>& noms,
                                      const std::vector<std::string>& etiquettes);

// Every player of a file, with its file and its name as the lists call it: a match's A and
// B as the header gives them, or a tournament's players in their order. A game's
// TPartieJouee::Joueurs are indices into this list.
std::vector<TIdentite::TJoueur> Inscrits(const TIdentite& identite);

// Player A or B (`joueur`) of a game of that file.
TIdentite::TJoueur InscritDe(const TIdentite& identite, const TPartieJouee& partie, int joueur);

}  // namespace Journal
