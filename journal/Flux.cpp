// The match file read and written one line at a time.
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "journal/Champs.h"
#include "journal/Journal.h"
#include "journal/Rejeu.h"
#include "platform/ErreurSysteme.h"

namespace Journal {

namespace {

using nlohmann::json;

// Reads errno at the time of the call, so it must come right after the failing call, before
// anything else can change errno.
std::string MessageSysteme(const std::string& chemin) {
  return chemin + " : " + ErreurSysteme(errno);
}

}  // namespace

TLecteur::TLecteur(const std::string& chemin) : FChemin(chemin) {
  std::error_code ec;
  // A folder is refused with EISDIR's message rather than being handed to the stream.
  if (std::filesystem::is_directory(chemin, ec)) {
    FErreur = chemin + " : " + ErreurSysteme(EISDIR);
    return;
  }
  auto entree = std::make_unique<std::ifstream>(chemin, std::ios::binary);
  // On failure FEntree stays null; FErreur is now set, so Objet returns nothing without touching
  // the stream.
  if (!*entree) {
    FErreur = MessageSysteme(chemin);
    return;
  }
  FEntree = std::move(entree);
  LitEnTete();
}

// `nom` serves only in messages, as the path does for a file.
TLecteur::TLecteur(std::unique_ptr<std::istream> entree, std::string nom)
    : FChemin(std::move(nom)), FEntree(std::move(entree)) {
  LitEnTete();
}

void TLecteur::Refuse(const std::string& raison) {
  // FLigne is the number of the last line read, counted from 1.
  FErreur = FChemin + ", ligne " + std::to_string(FLigne) + " : " + raison;
}

void TLecteur::LitEnTete() {
  // The header is the reader's first line. When it is refused, FEntete stays null, and Ouvre in
  // Fichiers tests for exactly that.
  const std::optional<json> entete = Objet();
  if (!entete) return;
  std::string erreur;
  const std::optional<TIdentite> id = LitEntete(*entete, erreur);
  if (!id) {
    Refuse("ce n'est pas l'en-tête d'un match de vorpex-arene (" + erreur + ")");
    return;
  }
  FEntete = *entete;
  FIdentite = *id;
  // Only a tournament has a schedule; Suivante checks FCalendrier to decide whether a game's
  // players must be matched against it.
  if (FIdentite.Tournoi) FCalendrier = FIdentite.Tournoi->Calendrier();
}

// Gathers bytes from the buffered block [FDebut, FFin), refilling it as needed. It returns false
// only at the end of input with nothing gathered. `entiere` is true only when a '\n' ended the
// line.
bool TLecteur::LigneSuivante(std::string& ligne, bool& entiere) {
  ligne.clear();
  entiere = false;
  for (;;) {
    if (FDebut == FFin) {
      FEntree->read(FBloc.data(), static_cast<std::streamsize>(FBloc.size()));
      FDebut = 0;
      FFin = static_cast<std::size_t>(FEntree->gcount());
      // At the end of input, a last line without its '\n' is still returned, with entiere left
      // false.
      if (FFin == 0) return !ligne.empty();
    }
    const char* debut = FBloc.data() + FDebut;
    const auto* fin = static_cast<const char*>(std::memchr(debut, '\n', FFin - FDebut));
    const std::size_t n = fin ? static_cast<std::size_t>(fin - debut) : FFin - FDebut;
    // Past the bound, the rest is not kept: the line is refused anyway.
    ligne.append(debut, std::min(n, kLigneMax + 1 - ligne.size()));
    // Steps past the '\n', so the next line starts after it.
    FDebut += n + (fin ? 1 : 0);
    if (fin) {
      entiere = true;
      return true;
    }
    // An endless line stops being scanned once it is over the bound, instead of being read to its
    // end.
    if (ligne.size() > kLigneMax) return true;
  }
}

std::optional<json> TLecteur::Objet() {
  std::string ligne;
  bool entiere = false;
  // Once an error or a cut-short line has been seen, no more lines are read; every later call
  // returns nothing.
  if (!FErreur.empty() || FDechire || !LigneSuivante(ligne, entiere)) {
    // bad() tells a read failure from a clean end of file. The EIO message is set only when no
    // earlier error was recorded.
    if (FEntree && FEntree->bad() && FErreur.empty())
      FErreur = FChemin + " : " + ErreurSysteme(EIO);
    return std::nullopt;
  }
  ++FLigne;
  // The checks run in order: length, then completeness, then nesting depth, then parsing. Depth is
  // counted before json::parse, so a deeply nested line is refused without ever being parsed.
  if (ligne.size() > kLigneMax) {
    Refuse("ligne de plus de " + std::to_string(kLigneMax >> 20) +
           " Mo, bien plus longue que celle d'une partie");
  } else if (!entiere) {
    // Only the last line can lack its end: a run killed while writing it left it cut short.
    FDechire = true;
  } else if (Champs::Profondeur(ligne, kProfondeurMax) > kProfondeurMax) {
    Refuse("plus de " + std::to_string(kProfondeurMax) +
           " niveaux de tableaux et d'objets imbriqués, bien plus que dans une partie");
  } else if (json objet = json::parse(ligne, nullptr, false); objet.is_discarded()) {
    // Parsing with exceptions off returns a discarded value for text that is not JSON.
    Refuse("cette ligne complète n'est pas du JSON : le fichier a été abîmé");
  } else {
    // Adds only lines that were accepted, with their '\n'. A refused or cut-short line is never
    // counted in FLongueur.
    FLongueur += ligne.size() + 1;
    return objet;
  }
  return std::nullopt;
}

// The checks run in order: inside the match, inside the header's shard, not a repeat, after the
// previous game, and finally a cross-check of the game against the header by Rejeu::Recoupe. The
// repeat is tested before the order, so a repeated number gets its own message.
std::string TLecteur::Verifie(const TPartieJouee& p) const {
  const int n = p.Numero;
  const std::string partie = "la partie " + std::to_string(n);
  if (n > FIdentite.Parties) {
    return partie + " est hors du match, qui en compte " + std::to_string(FIdentite.Parties);
  }
  if (!FIdentite.Tranche.ContientPartie(n)) {
    return partie + " n'est pas de la tranche " + FIdentite.Tranche.Texte() +
           " qu'annonce l'en-tête";
  }
  if (n == FDerniere) return partie + " y est deux fois";
  if (n < FDerniere) {
    return partie + " vient après la partie " + std::to_string(FDerniere) +
           " ; les parties d'un fichier de match sont dans l'ordre";
  }
  std::string erreur;
  return Rejeu::Recoupe(p, FIdentite, erreur) ? std::string() : erreur;
}

std::string TLecteur::Joueurs(const json& ligne, TPartieJouee& partie) const {
  // Returns early so the schedule is never asked about a number beyond its games; Verifie reports
  // that case.
  if (partie.Numero > FIdentite.Parties) return {};  // Verifie says so
  // The players are taken from the schedule, not from the line. The line's file names must then
  // agree with them.
  const TCalendrier::TPlace place = FCalendrier->Place(partie.Numero);
  const TCalendrier::TAppariement& a =
      FCalendrier->Appariements()[static_cast<std::size_t>(place.Appariement)];
  partie.Joueurs = {a.Premier, a.Second};
  partie.Tour = place.Tour;
  try {
    const Champs::TObjet joueurs = Champs::TObjet(ligne).Objet("joueurs");
    for (int j : {kA, kB}) {
      const auto& attendu =
          FIdentite.Tournoi->Joueurs[static_cast<std::size_t>(partie.Joueurs[j])].Fichier;
      // Texte throws on a value that is not a string or is too long, as well as on a missing key;
      // the catch below turns any of these into the returned message.
      if (joueurs.Texte(kCotes[j], 4096) != attendu) {
        Champs::Refuse(joueurs.Nom(kCotes[j]),
                       "n'est pas " + attendu + ", que le calendrier y met");
      }
    }
    // Files written before the versions were named have none: the header's, then.
    if (Champs::TObjet(ligne).Contient("empreintes")) {
      const Champs::TObjet empreintes = Champs::TObjet(ligne).Objet("empreintes");
      for (int j : {kA, kB}) {
        const TTournoi::TInscrit& inscrit =
            FIdentite.Tournoi->Joueurs[static_cast<std::size_t>(partie.Joueurs[j])];
        // Each side's fingerprint must equal the one the header records for that player.
        if (empreintes.Texte(kCotes[j], 64) != inscrit.Empreinte) {
          Champs::Refuse(empreintes.Nom(kCotes[j]),
                         "n'est pas la version de " + inscrit.Fichier + " que l'en-tête nomme");
        }
      }
    }
  } catch (const Champs::TMauvaisChamp& e) {
    return e.what();
  }
  return {};
}

// Runs the steps in order: parse the line, read the game, place its players when there is a
// schedule, then Verifie. Any failure is recorded through Refuse, which also stops all further
// reading. Only an accepted game moves FDerniere and FParties.
std::optional<TPartieJouee> TLecteur::Suivante() {
  const std::optional<json> objet = Objet();
  if (!objet) return std::nullopt;
  std::string erreur;
  std::optional<TPartieJouee> partie = LitPartie(*objet, erreur);
  // Reached only when LitPartie succeeded and so left erreur empty; the schedule check's message
  // then takes its place.
  if (partie && FCalendrier) erreur = Joueurs(*objet, *partie);
  if (!partie || !erreur.empty()) {
    Refuse("ce n'est pas une partie : " + erreur);
    partie.reset();
  } else if (erreur = Verifie(*partie); !erreur.empty()) {
    Refuse(erreur);
    partie.reset();
  } else {
    FDerniere = partie->Numero;
    ++FParties;
  }
  return partie;
}

TFichier::~TFichier() {
  Ferme();
}

// Resetting to null makes a second close, such as the destructor's after an explicit Ferme, do
// nothing.
void TFichier::Ferme() {
  if (FFichier) std::fclose(FFichier);
  FFichier = nullptr;
}

bool TFichier::Cree(const std::string& chemin, std::string& erreur) {
  // "wx" is an exclusive create: it fails when the file already exists, so an existing file is
  // never overwritten.
  FFichier = std::fopen(chemin.c_str(), "wx");
  if (!FFichier) erreur = MessageSysteme(chemin);
  return FFichier != nullptr;
}

bool TFichier::Continue(const std::string& chemin, std::uintmax_t longueur, std::string& erreur) {
  std::error_code ec;
  // The file is first cut back to `longueur`, which can drop a cut-short last line, and then
  // opened to append at its new end.
  std::filesystem::resize_file(chemin, longueur, ec);
  FFichier = ec ? nullptr : std::fopen(chemin.c_str(), "ab");
  if (ec) erreur = chemin + " : " + ErreurSysteme(ec);
  // Takes the errno message only when the resize succeeded and fopen failed.
  if (!ec && !FFichier) erreur = MessageSysteme(chemin);
  return FFichier != nullptr;
}

bool TFichier::Ecrit(const std::string& ligne) {
  // Each line is flushed as soon as it is written. The result is false at the first step that
  // fails.
  return std::fputs(ligne.c_str(), FFichier) >= 0 && std::fputc('\n', FFichier) != EOF &&
         std::fflush(FFichier) == 0;
}

}  // namespace Journal
