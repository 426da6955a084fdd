/*
 * Merges a match's shard files. TFusion checks that no output overwrites an input, then opens
 * every source and compares each identity with the first. It builds one summary and primes each
 * source with its first game. Reunit repeatedly takes the smallest game number among the sources'
 * head games, counts it and advances that source. FAttendue and FDeroulement record the gaps
 * between numbers, and FBilan's decision stops the counting. When an output file is asked for, it
 * is written to a temporary file and renamed into place only on success, so it appears whole or
 * not at all.
 */
#include "arena/Fusion.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>

#include "arena/Auteurs.h"
#include "arena/Progression.h"
#include "arena/Publication.h"
#include "journal/Journal.h"
#include "platform/ErreurSysteme.h"
#include "platform/Processus.h"
#include "rapport/Bilan.h"
#include "rapport/Sommaire.h"

namespace Fusion {

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr int kFini = 0, kErreur = 1;

void Dit(const std::string& message) {
  ::Dit(message, "vorpex-arene fusion");
}

// One file being read, a game ahead.
struct TSource {
  explicit TSource(const std::string& chemin) : Lecteur(chemin) {}
  Journal::TLecteur Lecteur;
  std::optional<TPartieJouee> Tete;
};

// The settings two shards disagree on, each named once: "joueurs, parties"; a library
// resubmitted since one of them was played, by its file.
std::string Ecarts(const TIdentite& a, const TIdentite& b) {
  std::string liste;
  std::string dernier;
  // Slices are left out of the comparison, since shards differ in them by design.
  for (const std::string& chemin : Journal::Ecarts(a, b, {.Tranche = false})) {
    // A path's field is its text before the first '.' or '['. Example: "joueurs[2].empreinte"
    // gives "joueurs". Only consecutive repeats are collapsed.
    std::string champ = chemin.substr(0, chemin.find_first_of(".["));
    const std::size_t version = chemin.find("].empreinte");
    if (champ == "joueurs" && a.Tournoi && version != std::string::npos) {
      // Offset 8 skips "joueurs[". Example: "joueurs[12].empreinte" gives the index 12.
      const std::size_t i = std::stoul(chemin.substr(8, version - 8));
      champ = "la version de " + a.Tournoi->Joueurs[i].Fichier +
              " (reprenez avec --reprendre la tranche qui ne l'a pas encore)";
    }
    if (champ == dernier) continue;
    liste += (liste.empty() ? "" : ", ") + champ;
    dernier = champ;
  }
  return liste;
}

class TFusion {
 public:
  explicit TFusion(const TConfiguration& config)
      : FConfig(config),
        FProgression(stderr, Processus::Terminal(2), config.Silencieux),
        FDebut(std::chrono::steady_clock::now()) {}
  int Fusionne();

 private:
  std::string Ouvre();
  std::string SortiesDistinctes() const;
  std::string Avance(TSource& source);
  std::string Reunit();
  std::string Compte(TPartieJouee&& partie);
  std::string Ecrit();

  const TConfiguration& FConfig;
  std::vector<std::unique_ptr<TSource>> FSources;
  TIdentite FIdentite;
  std::optional<TBilan> FBilan;
  TDeroulement FDeroulement;
  Journal::TFichier FSortie;
  std::string FTemporaire;
  int FAttendue = 1;  // the number that should come next
  std::int64_t FLues = 0;
  TProgression FProgression;
  std::chrono::steady_clock::time_point FDebut;
};

std::string TFusion::SortiesDistinctes() const {
  // Each non-empty output is checked against each input. With the error code overload, an output
  // that does not exist yet compares unequal instead of throwing.
  for (const std::string* sortie : {&FConfig.Sortie, &FConfig.BilanJson, &FConfig.Rapport}) {
    std::error_code ec;
    for (const std::string& f : FConfig.Fichiers) {
      if (!sortie->empty() && fs::equivalent(*sortie, f, ec)) {
        return *sortie + " : c'est l'un des fichiers à réunir ; choisissez un autre nom";
      }
    }
  }
  return {};
}

std::string TFusion::Ouvre() {
  for (const std::string& chemin : FConfig.Fichiers) {
    FSources.push_back(std::make_unique<TSource>(chemin));
    const Journal::TLecteur& l = FSources.back()->Lecteur;
    if (!l.Erreur().empty()) return l.Erreur();
    // A file with no header but a torn last line stopped while writing its header; it is not taken
    // for a foreign file.
    if (l.Entete().is_null() && l.Dechire()) return chemin + " : son en-tête est incomplet";
    if (l.Entete().is_null()) {
      return chemin + " : ce n'est pas un fichier de match de vorpex-arene (pas d'en-tête)";
    }
    // The first source is compared with itself too, which yields no differences.
    const Journal::TLecteur& premier = FSources.front()->Lecteur;
    if (const std::string ecarts = Ecarts(premier.Identite(), l.Identite()); !ecarts.empty()) {
      return chemin + " : ce fichier est d'un autre " + Nature(premier.Identite()) + " que " +
             premier.Chemin() + " (ils diffèrent par : " + ecarts + ")";
    }
  }
  FIdentite = FSources.front()->Lecteur.Identite();
  // The merged identity is the whole match, not any one slice.
  FIdentite.Tranche = {};
  // The merged file says so when any shard's players ran without the sandbox.
  for (const auto& s : FSources) {
    if (FIdentite.Isolement.empty()) FIdentite.Isolement = s->Lecteur.Identite().Isolement;
  }
  if (!FConfig.Auteurs.empty() && !Auteurs::Applique(FConfig.Auteurs, FIdentite)) {
    return "--auteurs : la fusion n'a rien écrit";
  }
  std::string erreur;
  FBilan = NouveauBilan(FIdentite, FConfig.Ancre, erreur);
  if (!FBilan) return erreur;
  // Reunit needs every source to hold its first game before the merge starts.
  for (auto& s : FSources) {
    if (std::string erreur = Avance(*s); !erreur.empty()) return erreur;
  }
  return {};
}

// Reads the source's next game; the reader has checked that it may be there.
std::string TFusion::Avance(TSource& s) {
  s.Tete = s.Lecteur.Suivante();
  if (s.Tete) {
    ++FLues;
    return {};
  }
  if (!s.Lecteur.Erreur().empty()) return s.Lecteur.Erreur();
  // A shard still being played may be writing its last line: a partial result leaves that
  // game out, as it does the games not played yet.
  if (s.Lecteur.Dechire() && !FConfig.Partiel) {
    return s.Lecteur.Chemin() +
           " : sa dernière ligne est incomplète, la tranche s'est arrêtée en l'écrivant ; "
           "terminez-la avec --reprendre avant de la réunir";
  }
  return {};
}

// Counts the game as a single run would: in the order of the numbers, up to the pair that
// decides the SPRT.
std::string TFusion::Compte(TPartieJouee&& partie) {
  // Once the SPRT has decided, later games are only counted as left out; they are neither summed
  // nor written.
  if (FBilan->Decide()) {
    ++FDeroulement.Ecartees;
    return {};
  }
  // A jump in numbers counts as missing games. Example: FAttendue 5 and game 8 add 3 missing (5,
  // 6, 7), and 5 becomes the first missing if none was recorded yet.
  if (partie.Numero > FAttendue) {
    if (!FDeroulement.PremiereManquante) FDeroulement.PremiereManquante = FAttendue;
    FDeroulement.Manquantes += partie.Numero - FAttendue;
  }
  FAttendue = partie.Numero + 1;
  FBilan->Ajoute(partie);
  // The game goes to the temporary file only when an output file was asked for.
  if (!FTemporaire.empty() && !FSortie.Ecrit(Journal::Ligne(partie, &FIdentite))) {
    return FTemporaire + " : écriture impossible";
  }
  return {};
}

std::string TFusion::Reunit() {
  for (;;) {
    TSource* suivante = nullptr;
    for (auto& s : FSources) {
      if (!s->Tete) continue;
      // The same number at the head of two sources means a game is held twice, which is an error
      // rather than a choice.
      if (suivante && s->Tete->Numero == suivante->Tete->Numero) {
        return "la partie " + std::to_string(s->Tete->Numero) + " est à la fois dans " +
               suivante->Lecteur.Chemin() + " et dans " + s->Lecteur.Chemin();
      }
      if (!suivante || s->Tete->Numero < suivante->Tete->Numero) suivante = s.get();
    }
    if (!suivante) break;
    std::string erreur = Compte(std::move(*suivante->Tete));
    if (erreur.empty()) erreur = Avance(*suivante);
    if (!erreur.empty()) return erreur;
    TProgression::TEtat etat;
    // Progress counts the games read, not those counted, against the match's total.
    etat.Faites = etat.JoueesIci = FLues;
    etat.Total = etat.AJouerIci = FIdentite.Parties;
    etat.Secondes =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - FDebut).count();
    etat.Trinome = FBilan->Trinome();
    FProgression.Montre(etat);
  }
  FProgression.Termine();
  // Games missing after the last one read are added too. Example: 100 games with FAttendue 96 adds
  // 5 (96 to 100). Nothing is added once the SPRT has decided.
  if (!FBilan->Decide() && FAttendue <= FIdentite.Parties) {
    if (!FDeroulement.PremiereManquante) FDeroulement.PremiereManquante = FAttendue;
    FDeroulement.Manquantes += FIdentite.Parties - FAttendue + 1;
  }
  if (FDeroulement.Manquantes > 0 && !FConfig.Partiel) {
    return "il manque " + std::to_string(FDeroulement.Manquantes) +
           " parties au match (la première : la partie " +
           std::to_string(FDeroulement.PremiereManquante) +
           ") : des tranches manquent ou sont inachevées ; --partiel réunit quand même les "
           "parties présentes, en un résultat partiel";
  }
  return {};
}

// The merged file appears whole or not at all.
std::string TFusion::Ecrit() {
  std::string erreur;
  if (!FConfig.Sortie.empty()) {
    FTemporaire = FConfig.Sortie + ".en-cours";
    std::error_code ec;
    // A temporary file left by an earlier merge is removed before a new one is created.
    fs::remove(FTemporaire, ec);
    if (!FSortie.Cree(FTemporaire, erreur) || !FSortie.Ecrit(Journal::LigneEntete(FIdentite))) {
      return erreur.empty() ? FTemporaire + " : écriture impossible" : erreur;
    }
  }
  erreur = Reunit();
  std::error_code ec;
  if (erreur.empty() && !FTemporaire.empty()) {
    FSortie.Ferme();
    // The file is closed before it is renamed, so the final name only ever holds a complete file.
    fs::rename(FTemporaire, FConfig.Sortie, ec);
    if (ec) erreur = FConfig.Sortie + " : " + ErreurSysteme(ec);
  }
  // On any failure, including a failed rename, the temporary file is closed and deleted.
  if (!erreur.empty() && !FTemporaire.empty()) {
    FSortie.Ferme();
    fs::remove(FTemporaire, ec);
  }
  return erreur;
}

int TFusion::Fusionne() {
  std::string erreur = SortiesDistinctes();
  if (erreur.empty()) erreur = Ouvre();
  if (erreur.empty()) erreur = Ecrit();
  if (!erreur.empty()) {
    FProgression.Termine();
    Dit(erreur);
    return kErreur;
  }
  TPublication publication{FConfig.BilanJson, FConfig.Rapport, FConfig.Csv, FConfig.Fiches,
                           FDeroulement};
  TDeroulement& d = publication.Deroulement;
  d.Commande = FConfig.Commande;
  // The match file is recorded by its absolute path.
  if (!FConfig.Sortie.empty()) d.FichierMatch = fs::absolute(FConfig.Sortie).string();
  for (const auto& s : FSources) {
    // Each source is described as the whole run or its slice, with the number of games it holds.
    const TTranche& t = s->Lecteur.Identite().Tranche;
    d.Fichiers.push_back(s->Lecteur.Chemin() + " : " +
                         (t.Entiere() ? "le " + std::string(Nature(FIdentite)) + " entier"
                                      : "tranche " + t.Texte()) +
                         ", " + std::to_string(s->Lecteur.Parties()) + " parties");
  }
  for (const std::string& r : Remarques(d, Nature(FIdentite))) Dit(r);
  // The games left out after the decision are reported before the results are published.
  if (const std::string e = Ecartees(*FBilan, d); !e.empty()) Dit(e);
  return Publie(*FBilan, FIdentite, publication) ? kFini : kErreur;
}

}  // namespace

int Fusionne(const TConfiguration& config) {
  return TFusion(config).Fusionne();
}

}  // namespace Fusion
