#include "Bilan.h"

#include <cmath>
#include <cstdio>
#include <sstream>

#include "Journal.h"

namespace {

using nlohmann::ordered_json;

std::string LigneJoueur(const TIdentite& id, int j) {
  std::string ligne = "  ";
  ligne += LettreDe(j);
  ligne += "  ";
  ligne += id.Joueurs[static_cast<std::size_t>(j)].Nom;
  if (ligne.size() < 28) ligne.resize(28, ' ');
  return ligne;
}

std::string Colonne(const std::string& texte, std::size_t largeur) {
  return std::string(texte.size() < largeur ? largeur - texte.size() : 0, ' ') + texte;
}

std::string Micro(double ns) {
  return Fixe(ns / 1000, 1);
}

ordered_json Estimation(const Stats::TEstimation& e) {
  return {{"score", e.Score},
          {"elo", e.Elo},
          {"bas", e.EloBas},
          {"haut", e.EloHaut},
          {"marge", e.Marge()}};
}

}  // namespace

void TBilan::Ajoute(const TPartieJouee& partie) {
  const double score = partie.ScoreA();
  (score == 1 ? FTrinome.Victoires : score == 0 ? FTrinome.Defaites : FTrinome.Nulles) += 1;

  const auto entamee = FPairesEntamees.find(partie.Paire());
  if (entamee == FPairesEntamees.end()) {
    FPairesEntamees.emplace(partie.Paire(), score);
  } else {
    ++FPentanome.Paires[static_cast<std::size_t>(std::lround(2 * (entamee->second + score)))];
    FPairesEntamees.erase(entamee);
    if (FSprt && FDecision == Stats::TDecision::EnCours) {
      FLLR = Stats::LLR(FPentanome, FSprt->Elo0, FSprt->Elo1);
      FDecision = Stats::Decide(*FSprt, FLLR);
    }
  }
  FCourbe.Ajoute({FTrinome, FLLR});

  const Partie::TResultat& r = partie.Resultat;
  TJoueur& perdant = FJoueurs[static_cast<std::size_t>(partie.JoueurCote(3 - r.Gagnant))];
  perdant.Defaites[static_cast<std::size_t>(r.Raison)] += 1;
  if (r.Fautif && perdant.Fautes.size() < kFautesGardees) {
    perdant.Fautes.push_back({partie.Numero, r.Raison, r.Detail});
  }
  for (int j : {kA, kB}) {
    TJoueur& joueur = FJoueurs[static_cast<std::size_t>(j)];
    const Partie::TReflexion& reflexion = partie.Reflexion(j);
    for (std::uint64_t ns : reflexion.Ns) joueur.Reflexion.Ajoute(ns);
    joueur.Cycles += reflexion.CyclesTotal;
    joueur.Rechargement.Ajoute(partie.RechargementNs[static_cast<std::size_t>(j)]);
  }
}

std::int64_t TBilan::TJoueur::NbFautes() const {
  return Defaites[static_cast<std::size_t>(Partie::TRaison::Illegal)] +
         Defaites[static_cast<std::size_t>(Partie::TRaison::Plantage)] +
         Defaites[static_cast<std::size_t>(Partie::TRaison::Temps)] +
         Defaites[static_cast<std::size_t>(Partie::TRaison::Reponse)];
}

std::string Fixe(double x, int decimales) {
  char texte[64];
  std::snprintf(texte, sizeof texte, "%.*f", decimales, x);
  return texte;
}

const char* NomDecision(Stats::TDecision d) {
  switch (d) {
    case Stats::TDecision::H0:
      return "H0";
    case Stats::TDecision::H1:
      return "H1";
    default:
      return "en cours";
  }
}

// An infinite estimate has no margin to give.
std::string EloEtMarge(const Stats::TEstimation& e) {
  if (!std::isfinite(e.Elo)) return Elo(e.Elo);
  std::string texte = Elo(e.Elo);
  if (std::isfinite(e.Marge())) texte += " ± " + Fixe(e.Marge(), 1);
  return texte + " (IC 95 % " + Elo(e.EloBas) + " à " + Elo(e.EloHaut) + ")";
}

std::string Elo(double elo) {
  if (std::isinf(elo)) return elo > 0 ? "+inf" : "-inf";
  // Rounded first, so that a tiny negative value does not print as "-0.0".
  const double arrondi = std::round(elo * 10) / 10;
  char texte[64];
  std::snprintf(texte, sizeof texte, "%+.1f", arrondi == 0 ? 0.0 : arrondi);
  return texte;
}

std::string Tableau(const TBilan& b, const TIdentite& id) {
  std::ostringstream t;
  t << "Match : A = " << id.Joueurs[kA].Nom << " (" << id.Joueurs[kA].Fichier
    << "), B = " << id.Joueurs[kB].Nom << " (" << id.Joueurs[kB].Fichier << ")\n";
  if (id.FichierOuvertures.empty()) {
    t << "Ouvertures : " << id.PlisOuverture << " coups au hasard, graine " << id.Graine << "\n";
  } else {
    t << "Ouvertures : " << id.NbOuvertures << " lues dans " << id.FichierOuvertures << "\n";
  }
  const Stats::TTrinome& tri = b.Trinome();
  const Stats::TEstimation e = Stats::Estime(tri);
  if (id.Tranche.Entiere()) {
    t << "Parties : " << b.Parties() << " sur " << id.Parties << "\n";
  } else {
    t << "Parties : " << b.Parties() << " sur " << id.Tranche.NbParties(id.Parties) << ", tranche "
      << id.Tranche.Texte() << " d'un match de " << id.Parties << "\n";
  }
  t << "Résultats de A : " << tri.Victoires << " victoires, " << tri.Nulles << " nulles, "
    << tri.Defaites << " défaites, score " << Fixe(100 * e.Score, 1) << " %\n"
    << "Elo : " << EloEtMarge(e) << ", LOS " << Fixe(100 * Stats::LOS(tri), 1) << " %\n";
  t << "Paires (0, ½, 1, 1½, 2 points) :";
  for (std::int64_t n : b.Pentanome().Paires) t << " " << n;
  t << " ; Elo par paires " << EloEtMarge(Stats::Estime(b.Pentanome())) << "\n";
  if (id.Sprt && !b.Sprt()) {
    t << "SPRT : décidé sur le match entier, à la fusion des tranches\n";
  } else if (const auto& s = b.Sprt()) {
    t << "SPRT (Elo0 " << Fixe(s->Elo0, 1) << ", Elo1 " << Fixe(s->Elo1, 1) << ", alpha "
      << Fixe(s->Alpha, 3) << ", beta " << Fixe(s->Beta, 3) << ") : LLR " << Fixe(b.LLR(), 2)
      << " entre " << Fixe(s->BorneBasse(), 2) << " et " << Fixe(s->BorneHaute(), 2) << ", "
      << (b.Decision() == Stats::TDecision::EnCours
              ? std::string("en cours")
              : std::string(NomDecision(b.Decision())) + " acceptée")
      << "\n";
  }
  t << "\nDéfaites par raison         ";
  for (int r = 0; r < Partie::kNbRaisons; ++r) {
    t << Colonne(Partie::Nom(static_cast<Partie::TRaison>(r)), 9);
  }
  t << "\n";
  for (int j : {kA, kB}) {
    t << LigneJoueur(id, j);
    for (std::int64_t n : b.Joueur(j).Defaites) t << Colonne(std::to_string(n), 9);
    t << "\n";
  }
  t << "\nRéflexion par coup (µs)            coups  moyenne  médiane   99e c.      max\n";
  for (int j : {kA, kB}) {
    const THistogramme& h = b.Joueur(j).Reflexion;
    t << LigneJoueur(id, j) << Colonne(std::to_string(h.Nombre()), 15)
      << Colonne(Micro(h.Moyenne()), 9) << Colonne(Micro(static_cast<double>(h.Quantile(0.5))), 9)
      << Colonne(Micro(static_cast<double>(h.Quantile(0.99))), 9)
      << Colonne(Micro(static_cast<double>(h.Max())), 9) << "\n";
  }
  t << "Rechargement par partie (µs, moyenne) : A " << Micro(b.Joueur(kA).Rechargement.Moyenne())
    << ", B " << Micro(b.Joueur(kB).Rechargement.Moyenne()) << "\n";
  return t.str();
}

ordered_json Json(const TBilan& b, const TIdentite& id) {
  const Stats::TTrinome& tri = b.Trinome();
  ordered_json bilan = Journal::Entete(id);
  bilan["parties"] = b.Parties();
  bilan["resultats"] = {{"victoires", tri.Victoires},
                        {"nulles", tri.Nulles},
                        {"defaites", tri.Defaites},
                        {"los", Stats::LOS(tri)}};
  bilan["elo"] = Estimation(Stats::Estime(tri));
  bilan["pentanomial"] = b.Pentanome().Paires;
  bilan["elo_paires"] = Estimation(Stats::Estime(b.Pentanome()));
  bilan["sprt"] = nullptr;
  if (const auto& s = b.Sprt()) {
    bilan["sprt"] = {{"llr", b.LLR()},
                     {"borne_basse", s->BorneBasse()},
                     {"borne_haute", s->BorneHaute()},
                     {"decision", NomDecision(b.Decision())}};
  }
  for (int j : {kA, kB}) {
    const TBilan::TJoueur& joueur = b.Joueur(j);
    ordered_json defaites;
    for (int r = 0; r < Partie::kNbRaisons; ++r) {
      defaites[Partie::Nom(static_cast<Partie::TRaison>(r))] =
          joueur.Defaites[static_cast<std::size_t>(r)];
    }
    const THistogramme& h = joueur.Reflexion;
    bilan["joueurs"][std::string(1, LettreDe(j))] = {
        {"defaites", defaites},
        {"reflexion_ns",
         {{"coups", h.Nombre()},
          {"moyenne", h.Moyenne()},
          {"mediane", h.Quantile(0.5)},
          {"p99", h.Quantile(0.99)},
          {"max", h.Max()},
          {"cycles", joueur.Cycles}}},
        {"rechargement_ns",
         {{"moyenne", joueur.Rechargement.Moyenne()}, {"max", joueur.Rechargement.Max()}}},
    };
  }
  return bilan;
}
