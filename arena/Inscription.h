#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "hote/Hote.h"
#include "journal/Enregistrement.h"

// The registration of a tournament's players as the command line gives them: library paths,
// and every library of some folders. Each is judged by the host as the game judges it; a
// refused one is said with its reason and left out, and a content submitted under several
// files plays once, under its first file, the others named with it. How the lists then call
// them is Journal::Appellations.
namespace Inscription {

struct TInscrits {
  TTournoi Tournoi;                  // the players that play, told apart by their files
  std::vector<std::string> Chemins;  // their paths, in the same order
};

// Says on standard error, one line each, what it leaves out and why. Nothing, with the reason,
// when a folder cannot be read.
std::optional<TInscrits> Inscrit(const std::vector<std::string>& chemins,
                                 const std::vector<std::string>& dossiers,
                                 const THote::TReglages& reglages, std::string& erreur);

// The steps, before any player is judged: which files they are, what tells each apart from
// the others in every list, and which are one submission under several names.

// The players of a folder: every entry whose name ends with the system's library suffix or
// with a description's (.joueur), as the game's discovery takes them, in the order of their
// names. Nothing, with the reason, when the folder cannot be read.
std::optional<std::vector<std::string>> Dossier(const std::string& dossier, std::string& erreur);

// The paths without those that name a file already named before them.
std::vector<std::string> Distincts(const std::vector<std::string>& chemins);

// What tells each file apart: its name, with as many of its folders before it as it takes to
// differ from every other file's ("joueur.so", "alice/joueur.so").
std::vector<std::string> Etiquettes(const std::vector<std::string>& chemins);

// The SHA-256 of the file's content, in lower-case hexadecimal; for a program's description,
// of the description and of every file its command names, so that two runs of one program are
// one player. Nothing, with the reason, when it cannot be read.
std::optional<std::string> Empreinte(const std::string& chemin, std::string& erreur);

// The files by content: the first of each content stands for it, and the later ones with the
// same content are its doubles. Files whose content is unknown (empty text) stand alone.
struct TSoumission {
  std::size_t Fichier = 0;            // an index into the files
  std::vector<std::size_t> Doublons;  // the same
};
std::vector<TSoumission> Regroupe(const std::vector<std::string>& empreintes);

}  // namespace Inscription
