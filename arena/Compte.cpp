/*
 * Builds the summary that a run feeds its games into. A run with no tournament gets a wrapper over
 * TBilan, and a tournament gets a wrapper over TBilanTournoi plus an optional fixed anchor.
 * NouveauCompte chooses between them from the identity, and for a tournament it first turns the
 * requested anchor's name into a player index. The tournament's outputs each build a
 * TPalmaresTournoi from the running summary at the moment they are called.
 */
#include "Compte.h"

#include <algorithm>

#include "Appellations.h"
#include "BilanTournoi.h"
#include "RapportHtml.h"
#include "RapportTournoi.h"

namespace {

class TCompteMatch : public TCompte {
 public:
  explicit TCompteMatch(const TIdentite& id)
      : FBilan(id.Tranche.Entiere() ? id.Sprt : std::nullopt) {}
  void Ajoute(const TPartieJouee& partie) override { FBilan.Ajoute(partie); }
  std::int64_t Parties() const override { return FBilan.Parties(); }
  bool Decide() const override { return FBilan.Decision() != Stats::TDecision::EnCours; }
  Stats::TTrinome Trinome() const override { return FBilan.Trinome(); }
  std::string Ecartees(const TDeroulement& d) const override { return ::Ecartees(FBilan, d); }
  std::string Texte(const TIdentite& id, const TDeroulement& d) const override {
    return Tableau(FBilan, id, d);
  }
  nlohmann::ordered_json Json(const TIdentite& id, const TDeroulement& d) const override {
    return ::Json(FBilan, id, d);
  }
  std::string Page(const TIdentite& id, const TDeroulement& d) const override {
    return RapportHtml::Page(FBilan, id, d);
  }

 private:
  TBilan FBilan;
};

class TCompteTournoi : public TCompte {
 public:
  TCompteTournoi(const TIdentite& id, std::optional<Classement::TAncre> ancre)
      : FBilan(static_cast<int>(id.Tournoi->Joueurs.size())), FAncre(ancre) {}
  void Ajoute(const TPartieJouee& partie) override { FBilan.Ajoute(partie); }
  std::int64_t Parties() const override { return FBilan.Parties(); }
  std::string Texte(const TIdentite& id, const TDeroulement& d) const override {
    // The figures are rebuilt on every call from the games counted so far, with the same anchor
    // each time.
    return Tableau(TPalmaresTournoi(FBilan, id, FAncre), d);
  }
  nlohmann::ordered_json Json(const TIdentite& id, const TDeroulement& d) const override {
    return ::Json(TPalmaresTournoi(FBilan, id, FAncre), d);
  }
  std::string Page(const TIdentite& id, const TDeroulement& d) const override {
    return RapportTournoi::Page(TPalmaresTournoi(FBilan, id, FAncre), d);
  }

 private:
  TBilanTournoi FBilan;
  std::optional<Classement::TAncre> FAncre;
};

// The one player that the anchor names, by its file first, then by its name as the lists
// give it, then by the name it gives.
std::optional<int> Ancre(const TTournoi& t, const std::string& nom, std::string& erreur) {
  std::vector<std::string> noms, fichiers;
  for (const TTournoi::TInscrit& j : t.Joueurs) {
    noms.push_back(j.Nom);
    fichiers.push_back(j.Fichier);
  }
  // The three lists are tried in turn, files first. The first list that holds the name exactly
  // once decides. A list that holds it more than once stops the search with an error, even if a
  // later list would single it out. So a name equal to one file wins over two players who share
  // that name.
  for (const std::vector<std::string>& liste :
       {fichiers, Journal::Appellations(noms, fichiers), noms}) {
    const auto n = std::count(liste.begin(), liste.end(), nom);
    // The position found in the list is the player's index; the files and names lists are built in
    // the order of t.Joueurs.
    if (n == 1) return static_cast<int>(std::find(liste.begin(), liste.end(), nom) - liste.begin());
    if (n > 1) {
      erreur =
          "--ancre : plusieurs joueurs s'appellent « " + nom + " » ; nommez-le par son fichier";
      return std::nullopt;
    }
  }
  erreur = "--ancre : aucun joueur du tournoi ne s'appelle « " + nom + " »";
  return std::nullopt;
}

}  // namespace

std::unique_ptr<TCompte> NouveauCompte(const TIdentite& identite,
                                       const std::optional<TAncreDemandee>& ancre,
                                       std::string& erreur) {
  // A match has no tournament scale to fix, so an anchor is refused rather than ignored.
  if (!identite.Tournoi) {
    if (ancre) {
      erreur = "--ancre fixe l'échelle d'un tournoi ; un match donne l'Elo de A par rapport à B";
      return nullptr;
    }
    return std::make_unique<TCompteMatch>(identite);
  }
  std::optional<Classement::TAncre> fixe;
  if (ancre) {
    const std::optional<int> joueur = Ancre(*identite.Tournoi, ancre->Joueur, erreur);
    if (!joueur) return nullptr;
    // The anchor pairs the index found with the Elo asked for.
    fixe = Classement::TAncre{*joueur, ancre->Elo};
  }
  return std::make_unique<TCompteTournoi>(identite, fixe);
}
