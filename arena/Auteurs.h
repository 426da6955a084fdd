#pragma once

#include <optional>
#include <string>
#include <vector>

#include "journal/Enregistrement.h"

// The roster of a class contest (--auteurs F.csv): which author, and which group, each
// library's file belongs to, as a teacher's spreadsheet exports it. A header line, then one
// line per library: its file name, its author, and an optional group; separated by commas,
// semicolons or tabs (the header line says which), fields in double quotes where they hold
// one, in UTF-8 (with or without a BOM) or in Windows-1252. Everything read is kept: a line
// that is not right makes the whole roster refused, each fault said with its line.
namespace Auteurs {

struct TAuteur {
  std::string Fichier;  // the library's file name, as the tournament tells it apart
  std::string Auteur;
  std::string Groupe;  // may be empty
  int Ligne = 0;       // in the roster's file, from 1
};

struct TListe {
  std::vector<TAuteur> Auteurs;
  std::vector<std::string> Erreurs;    // "ligne 4 : …", in French; empty when it is right
  std::vector<std::string> Remarques;  // what was read otherwise than asked
};

// The roster from its file's bytes.
TListe Lit(const std::string& octets);
// The same from the file; nothing, with the reason, when it cannot be read.
std::optional<TListe> LitFichier(const std::string& chemin, std::string& erreur);

// The entry of a file as a tournament tells it apart ("alice/joueur.so"): the entry of that
// label, or else the one of its file name alone ("joueur.so"); none otherwise.
const TAuteur* De(const TListe& liste, const std::string& etiquette);

// Gives each player of the tournament, and each copy of one, its author and group; what it
// finds no match for, either way, is said in `remarques`.
void Attribue(const TListe& liste, TTournoi& tournoi, std::vector<std::string>& remarques);

// The roster at `chemin` read and given to the tournament's players, what it matches to no
// one said on standard error; false, with each of its faults said there, when it cannot be
// read or is not right, or when the run is a match.
bool Applique(const std::string& chemin, TIdentite& identite);

}  // namespace Auteurs
