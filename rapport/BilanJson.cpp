/*
 * Turns a summary into ordered JSON for programs. It starts from the journal's common header, adds
 * the stop, the remarks and whether the run is partial, then either the match's A-versus-B figures
 * with one object per letter, or a tournament's ranking, cross table and player list with files.
 * ordered_json keeps keys in insertion order, so the output follows the order of the code. Every
 * figure that can be undetermined or infinite passes through Nombre, so the result stays valid
 * JSON.
 */
#include "rapport/BilanJson.h"

#include <cmath>

#include "journal/Journal.h"

namespace BilanJson {

namespace {

using nlohmann::ordered_json;

// A figure for programs: infinities as "+inf" and "-inf", which JSON has no number for, and
// an undetermined one as null.
ordered_json Nombre(double x) {
  // NaN becomes null. An infinity becomes the string "+inf" or "-inf", since JSON has no number
  // for either.
  if (std::isnan(x)) return nullptr;
  if (std::isinf(x)) return x > 0 ? "+inf" : "-inf";
  return x;
}

ordered_json Estimation(const Stats::TEstimation& e, bool paires, Stats::TModele modele) {
  // An empty reason means the estimate is determined and gives null under "indetermine"; otherwise
  // the reason is written as text.
  const std::string pourquoi = Typographie::Indetermination(e, paires);
  return {{"unite", modele == Stats::TModele::Logistique ? "logistique" : "normalise"},
          {"score", Nombre(e.Score)},
          {"elo", Nombre(e.Elo)},
          {"bas", Nombre(e.EloBas)},
          {"haut", Nombre(e.EloHaut)},
          {"indetermine", pourquoi.empty() ? ordered_json(nullptr) : ordered_json(pourquoi)}};
}

// A's results against B, and the SPRT on their pairs.
void Match(ordered_json& bilan, const TBilan& b) {
  const Stats::TTrinome tri = b.Trinome();
  const Stats::TPentanome penta = b.Pentanome();
  // The game has no draws: "nulles" stays for tools that read any engine match.
  bilan["resultats"] = {{"victoires", tri.Victoires},
                        {"nulles", tri.Nulles},
                        {"defaites", tri.Defaites},
                        {"los", Nombre(Stats::LOS(tri))}};
  // The game-by-game estimate is flagged as not by pairs; the two pair estimates below are flagged
  // as by pairs.
  bilan["elo"] = Estimation(Stats::Estime(tri), false, Stats::TModele::Logistique);
  bilan["pentanomial"] = penta.Paires;
  bilan["elo_paires"] = Estimation(Stats::Estime(penta), true, Stats::TModele::Logistique);
  bilan["elo_normalise_paires"] =
      Estimation(Stats::EstimeNormalise(penta), true, Stats::TModele::Normalise);
  // Set to null first, so the key is present, and in its place, even in a run without an SPRT.
  bilan["sprt"] = nullptr;
  if (const auto& s = b.Sprt()) {
    bilan["sprt"] = {{"unite", Typographie::Unite(s->Modele)},
                     {"llr", b.LLR()},
                     {"borne_basse", s->BorneBasse()},
                     {"borne_haute", s->BorneHaute()},
                     {"decision", NomDecision(b.Decision())},
                     {"partie_decisive", b.Decisive() ? ordered_json(b.Decisive()) : nullptr}};
  }
}

ordered_json Joueur(const TBilan::TJoueur& joueur) {
  // fautes starts as an empty array, so a player without faults gives [] rather than null.
  ordered_json defaites, fautes = ordered_json::array();
  // Every end reason is written, zeros included, keyed by its name.
  for (int r = 0; r < Partie::kNbRaisons; ++r) {
    defaites[Partie::Nom(static_cast<Partie::TRaison>(r))] =
        joueur.Defaites[static_cast<std::size_t>(r)];
  }
  for (const TBilan::TFaute& f : joueur.Fautes) {
    fautes.push_back(
        {{"partie", f.Numero}, {"raison", Partie::Nom(f.Raison)}, {"detail", f.Detail}});
  }
  const THistogramme& h = joueur.Reflexion;
  return {{"defaites", defaites},
          {"fautes", fautes},
          {"reflexion_ns",
           {{"coups", h.Nombre()},
            {"moyenne", h.Moyenne()},
            {"min", h.Min()},
            {"mediane", h.Quantile(0.5)},
            {"p99", h.Quantile(0.99)},
            {"precision_relative", THistogramme::kPrecision},
            {"max", h.Max()},
            {"cycles", joueur.Cycles}}},
          {"rechargement_ns",
           {{"moyenne", joueur.Rechargement.Moyenne()}, {"max", joueur.Rechargement.Max()}}}};
}

}  // namespace

ordered_json Json(const TSommaire& s) {
  const TDeroulement& d = s.Deroulement;
  ordered_json bilan = Journal::Entete(s.Identite);
  bilan["parties"] = s.Bilan.Parties();
  bilan["arret"] = Arret(s, Typographie::TTypo::Terminal);
  bilan["remarques"] = Remarques(d, s.Quoi());
  // Copies are listed only for a tournament.
  if (s.Tournoi()) bilan["copies"] = Copies(s.Identite);
  bilan["interrompu"] = d.Interrompu;
  // Stays null unless games are missing.
  bilan["partiel"] = nullptr;
  if (d.Manquantes > 0) {
    bilan["partiel"] = {{"manquantes", d.Manquantes}, {"premiere", d.PremiereManquante}};
  }
  if (!s.Tournoi()) {
    Match(bilan, s.Bilan);
    // Each player of s.Ordre is keyed by its letter.
    for (int j : s.Ordre) bilan["joueurs"][std::string(1, LettreDe(j))] = Joueur(s.Bilan.Joueur(j));
    // A match's summary stops here: a merge of its shards gives exactly a single run's.
    return bilan;
  }
  bilan["classement"] = Tableaux::Json(s.Donnees());
  bilan["appariements"] = Tableaux::JsonCroise(s.Donnees());
  ordered_json joueurs = ordered_json::array();
  for (int i : s.Ordre) {
    const TBilan::TJoueur& j = s.Bilan.Joueur(i);
    // The file comes first, and update then appends the shared player fields after it.
    ordered_json joueur = {{"fichier", s.Fichiers[static_cast<std::size_t>(i)]}};
    joueur.update(Joueur(j));
    // The two means are also written at the top level of each player, beside the nested objects.
    joueur["reflexion_ns_moyenne"] = j.Reflexion.Moyenne();
    joueur["rechargement_ns_moyen"] = j.Rechargement.Moyenne();
    joueurs.push_back(joueur);
  }
  bilan["joueurs"] = joueurs;
  bilan["commande"] = d.Commande;
  bilan["date"] = d.Date;
  bilan["fichiers"] = d.Fichiers;
  return bilan;
}

}  // namespace BilanJson
