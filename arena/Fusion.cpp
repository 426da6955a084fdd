#include "Fusion.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>

#include "Bilan.h"
#include "Conclusion.h"
#include "Journal.h"

namespace Fusion {

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr int kFini = 0, kErreur = 1;

void Dit(const std::string& message) {
  std::fprintf(stderr, "vorpex-arene fusion : %s\n", message.c_str());
}

// One file being read, a game ahead.
struct TSource {
  explicit TSource(const std::string& chemin) : Lecteur(chemin) {}
  Journal::TLecteur Lecteur;
  TIdentite Identite;
  std::optional<TPartieJouee> Tete;
  int Precedente = 0;  // the number of the game read before Tete
};

// What of the match's settings two headers disagree on.
std::string Differences(const json& a, const json& b) {
  std::string liste;
  for (const auto& [cle, valeur] : a.items()) {
    if (!b.contains(cle) || b[cle] != valeur) liste += (liste.empty() ? "" : ", ") + cle;
  }
  for (const auto& [cle, valeur] : b.items()) {
    if (!a.contains(cle)) liste += (liste.empty() ? "" : ", ") + cle;
  }
  return liste;
}

class TFusion {
 public:
  explicit TFusion(const TConfiguration& config) : FConfig(config) {}
  int Fusionne();

 private:
  std::string Ouvre();
  std::string SortiesDistinctes() const;
  std::string Avance(TSource& source);
  std::string Reunit();
  std::string Compte(TPartieJouee&& partie);
  std::vector<std::string> Remarques() const;

  const TConfiguration& FConfig;
  std::vector<std::unique_ptr<TSource>> FSources;
  TIdentite FIdentite;
  std::optional<TBilan> FBilan;
  Journal::TFichier FSortie;
  std::string FTemporaire;
  std::int64_t FApres = 0;       // games after the SPRT's decision
  int FDecisive = 0;             // the game that decided it
  std::int64_t FManquantes = 0;  // before the decision, if any
  int FPremiereManquante = 0;
  int FAttendue = 1;  // the number that should come next
};

std::string TFusion::SortiesDistinctes() const {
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
    TSource& s = *FSources.back();
    const json& entete = s.Lecteur.Entete();
    if (!s.Lecteur.Erreur().empty()) return s.Lecteur.Erreur();
    if (entete.is_null() && s.Lecteur.Dechire()) return chemin + " : son en-tête est incomplet";
    if (entete.is_null()) {
      return chemin + " : ce n'est pas un fichier de match de vorpex-arene (pas d'en-tête)";
    }
    std::string erreur;
    const std::optional<TIdentite> id = Journal::LitEntete(entete, erreur);
    if (!id) return chemin + " : en-tête illisible (" + erreur + ")";
    s.Identite = *id;
    const TSource& premiere = *FSources.front();
    if (entete["match"] != premiere.Lecteur.Entete()["match"]) {
      return chemin + " : ce fichier est d'un autre match que " + premiere.Lecteur.Chemin() +
             " (ils diffèrent par : " +
             Differences(premiere.Lecteur.Entete()["match"], entete["match"]) + ")";
    }
  }
  FIdentite = FSources.front()->Identite;
  FIdentite.Tranche = {};
  FBilan.emplace(FIdentite.Sprt);
  for (auto& s : FSources) {
    if (std::string erreur = Avance(*s); !erreur.empty()) return erreur;
  }
  return {};
}

// Reads the source's next game, and checks that it may be there.
std::string TFusion::Avance(TSource& s) {
  s.Tete = s.Lecteur.Suivante();
  const std::string& chemin = s.Lecteur.Chemin();
  if (!s.Tete) {
    if (!s.Lecteur.Erreur().empty()) return s.Lecteur.Erreur();
    if (s.Lecteur.Dechire()) {
      return chemin +
             " : sa dernière ligne est incomplète, la tranche s'est arrêtée en l'écrivant ; "
             "terminez-la avec --reprendre avant de la réunir";
    }
    return {};
  }
  const int n = s.Tete->Numero;
  const auto partie = "la partie " + std::to_string(n);
  if (n > FIdentite.Parties) {
    return chemin + " : " + partie + " est hors du match, qui en compte " +
           std::to_string(FIdentite.Parties);
  }
  if (!s.Identite.Tranche.ContientPartie(n)) {
    return chemin + " : " + partie + " n'est pas de la tranche " + s.Identite.Tranche.Texte() +
           " qu'annonce son en-tête";
  }
  if (n == s.Precedente) return chemin + " : " + partie + " y est deux fois";
  if (n < s.Precedente) {
    return chemin + " : " + partie + " vient après la partie " + std::to_string(s.Precedente) +
           " ; les parties d'un fichier de match sont dans l'ordre";
  }
  s.Precedente = n;
  return {};
}

// Counts the game as a single run would: in the order of the numbers, up to the pair that
// decides the SPRT.
std::string TFusion::Compte(TPartieJouee&& partie) {
  if (FBilan->Decision() != Stats::TDecision::EnCours) {
    ++FApres;
    return {};
  }
  if (partie.Numero > FAttendue) {
    if (!FPremiereManquante) FPremiereManquante = FAttendue;
    FManquantes += partie.Numero - FAttendue;
  }
  FAttendue = partie.Numero + 1;
  FBilan->Ajoute(partie);
  if (FBilan->Decision() != Stats::TDecision::EnCours) FDecisive = partie.Numero;
  if (!FTemporaire.empty() && !FSortie.Ecrit(Journal::Ligne(partie))) {
    return FTemporaire + " : écriture impossible";
  }
  return {};
}

std::string TFusion::Reunit() {
  for (;;) {
    TSource* suivante = nullptr;
    for (auto& s : FSources) {
      if (!s->Tete) continue;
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
  }
  if (FBilan->Decision() == Stats::TDecision::EnCours && FAttendue <= FIdentite.Parties) {
    if (!FPremiereManquante) FPremiereManquante = FAttendue;
    FManquantes += FIdentite.Parties - FAttendue + 1;
  }
  return {};
}

std::vector<std::string> TFusion::Remarques() const {
  std::vector<std::string> remarques;
  if (FManquantes > 0) {
    remarques.push_back("Il manque " + std::to_string(FManquantes) + " parties au match (la " +
                        "première : la partie " + std::to_string(FPremiereManquante) +
                        ") : des tranches manquent ou sont inachevées.");
  }
  if (FDecisive > 0) {
    remarques.push_back("Le SPRT a conclu à la partie " + std::to_string(FDecisive) + " (" +
                        NomDecision(FBilan->Decision()) + " acceptée) ; les " +
                        std::to_string(FApres) +
                        " parties jouées après elle par les tranches ne comptent pas.");
  }
  return remarques;
}

int TFusion::Fusionne() {
  if (std::string erreur = SortiesDistinctes(); !erreur.empty()) {
    Dit(erreur);
    return kErreur;
  }
  if (std::string erreur = Ouvre(); !erreur.empty()) {
    Dit(erreur);
    return kErreur;
  }
  // The merged file appears whole or not at all.
  std::string erreur;
  if (!FConfig.Sortie.empty()) {
    FTemporaire = FConfig.Sortie + ".en-cours";
    std::error_code ec;
    fs::remove(FTemporaire, ec);
    if (!FSortie.Cree(FTemporaire, erreur) || !FSortie.Ecrit(Journal::Entete(FIdentite).dump())) {
      Dit(erreur.empty() ? FTemporaire + " : écriture impossible" : erreur);
      return kErreur;
    }
  }
  erreur = Reunit();
  std::error_code ec;
  if (erreur.empty() && !FTemporaire.empty()) {
    FSortie.Ferme();
    fs::rename(FTemporaire, FConfig.Sortie, ec);
    if (ec) erreur = FConfig.Sortie + " : " + ec.message();
  }
  if (!erreur.empty()) {
    if (!FTemporaire.empty()) fs::remove(FTemporaire, ec);
    Dit(erreur);
    return kErreur;
  }

  TConclusion conclusion{FConfig.BilanJson, FConfig.Rapport, {}};
  conclusion.Contexte.Commande = FConfig.Commande;
  if (!FConfig.Sortie.empty())
    conclusion.Contexte.FichierMatch = fs::absolute(FConfig.Sortie).string();
  conclusion.Contexte.Remarques = Remarques();
  for (const auto& s : FSources) {
    const TTranche& t = s->Identite.Tranche;
    conclusion.Contexte.Fichiers.push_back(
        s->Lecteur.Chemin() + " : " +
        (t.Entiere() ? std::string("le match entier") : "tranche " + t.Texte()) + ", " +
        std::to_string(s->Lecteur.Parties()) + " parties");
  }
  for (const std::string& r : conclusion.Contexte.Remarques) Dit(r);
  return Conclut(*FBilan, FIdentite, conclusion) ? kFini : kErreur;
}

}  // namespace

int Fusionne(const TConfiguration& config) {
  return TFusion(config).Fusionne();
}

}  // namespace Fusion
