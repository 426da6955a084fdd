#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The description of a player that is a program rather than a library: a file NAME.joueur of
// "key = value" lines, read as outside input.
//
//   # my player
//   commande = python3 mon_joueur.py --profondeur 3
//   nom = Mon joueur
//
// `commande` (required) is split into words as a shell splits them (blanks, quotes and
// backslashes), and is never run through a shell: the characters a shell would act on are
// refused outside quotes. It runs from the description's own folder, in the host's sandbox,
// which shows the program the system's /usr, the description itself and the files and
// folders its command names in that folder, nothing else of it: another player's files beside
// it stay out of its reach. `nom` (optional) is the name the player is listed under, in place
// of the one its program gives.
namespace Description {

inline constexpr std::string_view kSuffixe = ".joueur";
// A file that describes a program, by its name.
bool EstDescription(std::string_view chemin);

struct TDescription {
  std::string Chemin;                 // the file, absolute
  std::string Dossier;                // its folder, absolute and without links: where it runs
  std::vector<std::string> Commande;  // the program and its arguments
  std::string Nom;                    // the `nom` key, in UTF-8; empty when absent
  std::vector<std::string> Nommes;    // the files and folders the command names, absolute
};

// The description read and checked; nothing, with what is wrong in French ("ligne 2 : …"),
// when it is not one.
std::optional<TDescription> Lit(const std::string& chemin, std::string& erreur);

// The words of a command as a shell would split them; nothing, with why, when a quote is left
// open, nothing is left, or a character that only a shell would act on stands outside quotes.
std::optional<std::vector<std::string>> Mots(std::string_view commande, std::string& erreur);

// The file that the command's first word runs, looked for as the system would in what the
// calling process sees (in the sandbox: its view): a word with a slash from the description's
// folder, another one in each folder of `chemins` (PATH) in turn. Nothing, with why, when
// there is none that can be run.
std::optional<std::string> Programme(const TDescription& description, const std::string& chemins,
                                     std::string& erreur);

// The files whose content makes the player what it is: the description, then each named file,
// a named folder's files in the order of their paths. Nothing, with why, when there are too
// many to read.
std::optional<std::vector<std::string>> Contenu(const TDescription& description,
                                                std::string& erreur);

// A player's name given in UTF-8 (by its description or its program), as the game keeps names:
// in Windows-1252. Nothing, with why, when it is not UTF-8, holds a control character or one
// that Windows-1252 lacks, or is longer than 255 characters.
std::optional<std::string> NomAnsi(std::string_view utf8, std::string& erreur);

}  // namespace Description
