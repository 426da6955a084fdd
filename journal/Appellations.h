#pragma once

#include <string>
#include <vector>

#include "journal/Enregistrement.h"

// How players are called wherever they are listed, by the arena's summaries and pages and by
// the game's replay: a tournament's by their authors when the roster gives them, and always
// told apart from one another.
namespace Journal {

// Every player of a file, with its file and its name as the lists call it: a match's A and
// B as the header gives them, or a tournament's players in their order, by Appellation. A
// game's TPartieJouee::Joueurs are indices into this list.
std::vector<TIdentite::TJoueur> Inscrits(const TIdentite& identite);

// A tournament's player as every list calls it: its author first when the roster gives one,
// then the name it gives ("Farid Benali (Hasard)"); without an author, its name and its file
// ("Hasard (farid.so)"). `avecFichier`: the file too, for two players that would be called
// alike.
std::string Appellation(const std::string& auteur, const std::string& nom,
                        const std::string& fichier, bool avecFichier);

// Player A or B (`joueur`) of a game of that file.
TIdentite::TJoueur InscritDe(const TIdentite& identite, const TPartieJouee& partie, int joueur);

}  // namespace Journal
