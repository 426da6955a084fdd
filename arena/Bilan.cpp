/*
 * Builds the match summary and turns it into text. TBilan::Ajoute takes each finished game and
 * updates the win–loss count and the pairs in the pentanomial. While no decision is reached, it
 * also updates the SPRT's LLR and decision, then each player's losses, faults and timing
 * histograms. Arret, Remarques, Ecartees and Fautes build the sentences. Tableau assembles the
 * terminal report from them and from Joueurs, and Json gives the same figures, on top of
 * Journal::Entete's header, as ordered JSON for programs.
 */
#include "Bilan.h"

#include <cmath>
#include <numeric>
#include <sstream>

#include "Journal.h"

namespace {

using nlohmann::ordered_json;
using Redaction::TTypo;
constexpr TTypo kTerminal = TTypo::Terminal;

// Writes two spaces, the letter, two spaces and the name, padded to 28 bytes so the numeric
// columns line up; a longer name is kept whole and pushes them right.
std::string LigneJoueur(const TIdentite& id, int j) {
  std::string ligne = "  ";
  ligne += LettreDe(j);
  ligne += "  ";
  ligne += id.Joueurs[static_cast<std::size_t>(j)].Nom;
  if (ligne.size() < 28) ligne.resize(28, ' ');
  return ligne;
}

// Right-aligns text in a column of the given width; text already that wide or wider comes back
// unpadded.
std::string Colonne(const std::string& texte, std::size_t largeur) {
  return std::string(texte.size() < largeur ? largeur - texte.size() : 0, ' ') + texte;
}

// Divides by 1000 before formatting with one decimal, so 1 500 ns is shown as 1.5 µs.
std::string Micro(double ns) {
  return Redaction::Decimal(ns / 1000, 1, kTerminal);
}

// A figure for programs: infinities as "+inf" and "-inf", which JSON has no number for, and
// an undetermined one as null.
ordered_json Nombre(double x) {
  if (std::isnan(x)) return nullptr;
  if (std::isinf(x)) return x > 0 ? "+inf" : "-inf";
  return x;
}

// "indetermine" holds Redaction's reason when the estimate cannot be determined, and is null
// otherwise.
ordered_json Estimation(const Stats::TEstimation& e, bool paires, Stats::TModele modele) {
  const std::string pourquoi = Redaction::Indetermination(e, paires);
  return {{"unite", modele == Stats::TModele::Logistique ? "logistique" : "normalise"},
          {"score", Nombre(e.Score)},
          {"elo", Nombre(e.Elo)},
          {"bas", Nombre(e.EloBas)},
          {"haut", Nombre(e.EloHaut)},
          {"indetermine", pourquoi.empty() ? ordered_json(nullptr) : ordered_json(pourquoi)}};
}

// Gives "en cours" while undecided, otherwise the hypothesis name followed by "acceptée".
std::string Decision(const TBilan& b) {
  return b.Decision() == Stats::TDecision::EnCours
             ? std::string("en cours")
             : std::string(NomDecision(b.Decision())) + " acceptée";
}

}  // namespace

// Total losses minus those that ended by Fin or by Limite; only the other reasons count as the
// player's fault.
std::int64_t TBilan::TJoueur::NbFautes() const {
  return std::accumulate(Defaites.begin(), Defaites.end(), std::int64_t{0}) -
         Defaites[static_cast<std::size_t>(Partie::TRaison::Fin)] -
         Defaites[static_cast<std::size_t>(Partie::TRaison::Limite)];
}

void TBilan::Ajoute(const TPartieJouee& partie) {
  // A's score for this game: 1 is a win, 0 a loss, and any other value is counted as a draw.
  const double score = partie.ScoreA();
  (score == 1 ? FTrinome.Victoires : score == 0 ? FTrinome.Defaites : FTrinome.Nulles) += 1;

  const auto entamee = FPairesEntamees.find(partie.Paire());
  // The first game of a pair stores A's score until its partner arrives, then the entry is erased,
  // so the map holds only pairs with one game.
  if (entamee == FPairesEntamees.end()) {
    FPairesEntamees.emplace(partie.Paire(), score);
  } else {
    // The index is twice A's total over the pair. A win and a loss give 2*(1+0)=2, two wins give 4
    // and two losses 0, so the five slots cover every outcome.
    ++FPentanome.Paires[static_cast<std::size_t>(std::lround(2 * (entamee->second + score)))];
    FPairesEntamees.erase(entamee);
    // The LLR is recomputed only when a pair closes, and only until a bound is crossed. After
    // that, the decision and the game that closed the deciding pair stay fixed.
    if (FSprt && FDecision == Stats::TDecision::EnCours) {
      FLLR = Stats::LLR(FPentanome, FSprt->Elo0, FSprt->Elo1, FSprt->Modele);
      FDecision = Stats::Decide(*FSprt, FLLR);
      if (FDecision != Stats::TDecision::EnCours) FDecisive = partie.Numero;
    }
  }
  // Adds one curve point per game, carrying the LLR from the last closed pair.
  FCourbe.Ajoute({FTrinome, FLLR});

  const Partie::TResultat& r = partie.Resultat;
  // Gagnant is a side, 1 or 2, so 3 - Gagnant is the losing side, mapped to its player; the loss
  // is counted under its end reason.
  TJoueur& perdant = FJoueurs[static_cast<std::size_t>(partie.JoueurCote(3 - r.Gagnant))];
  perdant.Defaites[static_cast<std::size_t>(r.Raison)] += 1;
  // Every loss is counted, but only the first kFautesGardees losses by a fault keep their detail;
  // Fautes reports the rest as a number.
  if (r.Fautif && perdant.Fautes.size() < kFautesGardees) {
    perdant.Fautes.push_back({partie.Numero, r.Raison, r.Detail});
  }
  for (int j : {kA, kB}) {
    TJoueur& joueur = FJoueurs[static_cast<std::size_t>(j)];
    const Partie::TReflexion& reflexion = partie.Reflexion(j);
    // Every move time goes into the histogram; reload time adds one value per game.
    for (std::uint64_t ns : reflexion.Ns) joueur.Reflexion.Ajoute(ns);
    joueur.Cycles += reflexion.CyclesTotal;
    joueur.Rechargement.Ajoute(partie.RechargementNs[static_cast<std::size_t>(j)]);
  }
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

std::string Arret(const TBilan& b, const TIdentite& id, const TDeroulement& d, TTypo typo) {
  using Redaction::Entier;
  // total is the games of this shard. The SPRT's decision is checked first, then an interruption,
  // missing games, an empty shard and an early stop, and only then the full count. Example: 40
  // games played of 100, with no interruption and none missing, gives "s'est arrêté après 40
  // parties sur 100".
  const int total = id.Tranche.NbParties(id.Parties);
  const std::string sur = " sur " + Entier(total, typo);
  if (b.Decision() != Stats::TDecision::EnCours) {
    const bool h1 = b.Decision() == Stats::TDecision::H1;
    // The sentence names the bound that was crossed: BorneHaute for H1, BorneBasse for H0.
    return "Le match s'est arrêté à la partie " + Entier(b.Decisive(), typo) + sur +
           " : le logarithme du rapport de vraisemblance (LLR) a atteint " +
           Redaction::Decimal(b.LLR(), 2, typo) + ", au-delà de la borne de " + (h1 ? "H1" : "H0") +
           " (" +
           Redaction::Decimal(h1 ? b.Sprt()->BorneHaute() : b.Sprt()->BorneBasse(), 2, typo) +
           ") ; le SPRT accepte " +
           (h1 ? "H1 : " + Redaction::H1(*b.Sprt(), typo)
               : "H0 : " + Redaction::H0(*b.Sprt(), typo)) +
           ".";
  }
  const std::string jouees = Redaction::Accorde(b.Parties(), "partie", typo) + sur;
  if (d.Interrompu) return "Le match a été interrompu après " + jouees + ".";
  if (d.Manquantes > 0) {
    return "Résultat partiel : " + jouees + ", il en manque " + Entier(d.Manquantes, typo) + ".";
  }
  if (total == 0) return "Cette tranche ne compte aucune partie du match.";
  if (b.Parties() < total) return "Le match s'est arrêté après " + jouees + ".";
  // "de la tranche" is added only for a partial shard, and the SPRT clause only when one was run.
  return "Toutes les " + Entier(total, typo) + " parties prévues " +
         (id.Tranche.Entiere() ? "" : "de la tranche ") + "ont été jouées" +
         (b.Sprt() ? ", sans que le SPRT conclue." : ".");
}

std::vector<std::string> Remarques(const TDeroulement& d) {
  std::vector<std::string> remarques;
  if (d.Interrompu) {
    remarques.push_back(
        "Match interrompu : ces chiffres sont ceux des parties finies ; --reprendre le poursuit.");
  }
  if (d.Manquantes > 0) {
    // Counts here use std::to_string, not the typography-aware Redaction helpers.
    remarques.push_back("Résultat partiel : il manque " + std::to_string(d.Manquantes) +
                        " parties au match (la première : la partie " +
                        std::to_string(d.PremiereManquante) +
                        ") ; des tranches manquent ou sont inachevées.");
  }
  return remarques;
}

std::string Ecartees(const TBilan& b, const TDeroulement& d) {
  // Returns nothing unless some games were discarded and a decision was reached at a known game.
  if (d.Ecartees == 0 || b.Decisive() == 0) return {};
  return "Le SPRT a conclu à la partie " + std::to_string(b.Decisive()) + " (" + Decision(b) +
         ") ; les " + std::to_string(d.Ecartees) +
         " parties jouées après elle par les tranches ne comptent pas.";
}

std::string Fautes(const TBilan::TJoueur& joueur, TTypo typo) {
  std::string t;
  for (const TBilan::TFaute& f : joueur.Fautes) {
    // Each kept fault is written as "number (reason : detail)", the detail only when not empty.
    t += (t.empty() ? "" : ", ") + Redaction::Entier(f.Numero, typo) + " (" +
         Partie::Nom(f.Raison) + (f.Detail.empty() ? "" : " : " + f.Detail) + ")";
  }
  // Adds the faults beyond the kept ones: 25 faults with 20 kept end in ", et 5 autres".
  const std::int64_t autres = joueur.NbFautes() - static_cast<std::int64_t>(joueur.Fautes.size());
  if (autres > 0) t += ", et " + Redaction::Accorde(autres, "autre", typo);
  return t;
}

// Per player: how it lost, the games lost by its fault, how long it thought.
void Joueurs(std::ostream& t, const TBilan& b, const TIdentite& id) {
  // The heading's fixed text is 28 characters wide to match LigneJoueur's padding, and each reason
  // gets a 9-wide column, as do the counts below it.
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
  for (int j : {kA, kB}) {
    // Only players with at least one fault get a line.
    if (b.Joueur(j).NbFautes() == 0) continue;
    t << "Parties perdues par " << LettreDe(j)
      << " sur une faute : " << Fautes(b.Joueur(j), kTerminal) << "\n";
  }
  t << "\nRéflexion par coup (µs ; médiane et 99e centile à "
    << Redaction::Pourcent(THistogramme::kPrecision, kTerminal) << " près)\n"
    << "                                   coups  moyenne  médiane   99e c.      max\n";
  for (int j : {kA, kB}) {
    const THistogramme& h = b.Joueur(j).Reflexion;
    // The median and 99th percentile are read from the histogram, which is why the heading states
    // kPrecision.
    t << LigneJoueur(id, j) << Colonne(std::to_string(h.Nombre()), 15)
      << Colonne(Micro(h.Moyenne()), 9) << Colonne(Micro(static_cast<double>(h.Quantile(0.5))), 9)
      << Colonne(Micro(static_cast<double>(h.Quantile(0.99))), 9)
      << Colonne(Micro(static_cast<double>(h.Max())), 9) << "\n";
  }
  t << "Rechargement par partie (µs, moyenne) : A " << Micro(b.Joueur(kA).Rechargement.Moyenne())
    << ", B " << Micro(b.Joueur(kB).Rechargement.Moyenne()) << "\n";
}

std::string Tableau(const TBilan& b, const TIdentite& id, const TDeroulement& d) {
  using Redaction::Accorde;
  // Writes, in order, the players, the openings, the game count, results and Elo estimates, the
  // SPRT, the stopping sentence, the remarks, then the per-player tables.
  std::ostringstream t;
  t << "Match : A = " << id.Joueurs[kA].Nom << " (" << id.Joueurs[kA].Fichier
    << "), B = " << id.Joueurs[kB].Nom << " (" << id.Joueurs[kB].Fichier << ")\n";
  if (id.FichierOuvertures.empty()) {
    t << "Ouvertures : " << Accorde(id.PlisOuverture, "coup", kTerminal) << " au hasard, graine "
      << id.Graine << "\n";
  } else {
    t << "Ouvertures : " << id.NbOuvertures << " lues dans " << id.FichierOuvertures << "\n";
  }
  const Stats::TTrinome& tri = b.Trinome();
  const Stats::TEstimation e = Stats::Estime(tri);
  // A whole match shows played over planned games; a shard also shows its own total and its label.
  if (id.Tranche.Entiere()) {
    t << "Parties : " << b.Parties() << " sur " << id.Parties << "\n";
  } else {
    t << "Parties : " << b.Parties() << " sur " << id.Tranche.NbParties(id.Parties) << ", tranche "
      << id.Tranche.Texte() << " d'un match de " << id.Parties << "\n";
  }
  t << "Résultats de A : " << Accorde(tri.Victoires, "victoire", kTerminal) << ", "
    << Accorde(tri.Defaites, "défaite", kTerminal)
    << " (pas de nulle dans ce jeu : à égalité de pions, le camp 2 gagne), score "
    << Redaction::Pourcent(e.Score, kTerminal) << "\n"
    << "Elo logistique : " << Redaction::Estimation(e, false, kTerminal) << "\n"
    << "LOS : " << Redaction::Los(Stats::LOS(tri), kTerminal) << "\n"
    << "Paires : " << Redaction::Paires(b.Pentanome(), kTerminal) << "\n"
    << "Elo logistique par paires : "
    << Redaction::Estimation(Stats::Estime(b.Pentanome()), true, kTerminal) << "\n";
  // The normalised estimate is printed only when the SPRT uses that model, whereas the JSON always
  // carries it.
  if (id.Sprt && id.Sprt->Modele == Stats::TModele::Normalise) {
    t << "Elo normalisé par paires : "
      << Redaction::Estimation(Stats::EstimeNormalise(b.Pentanome()), true, kTerminal) << "\n";
  }
  // A run set up with an SPRT whose summary has none is a shard: the test runs on the merged
  // match, so only a note is written.
  if (id.Sprt && !b.Sprt()) {
    t << "SPRT : décidé sur le match entier, à la fusion des tranches\n";
  } else if (const auto& s = b.Sprt()) {
    t << "SPRT en " << Redaction::Unite(s->Modele) << " : H0 : " << Redaction::H0(*s, kTerminal)
      << " ; H1 : " << Redaction::H1(*s, kTerminal) << " ; alpha "
      << Redaction::Decimal(s->Alpha, 3, kTerminal) << ", beta "
      << Redaction::Decimal(s->Beta, 3, kTerminal) << "\n"
      << "  LLR " << Redaction::Decimal(b.LLR(), 2, kTerminal) << " entre "
      << Redaction::Decimal(s->BorneBasse(), 2, kTerminal) << " et "
      << Redaction::Decimal(s->BorneHaute(), 2, kTerminal) << ", " << Decision(b) << "\n";
  }
  t << Arret(b, id, d, kTerminal) << "\n";
  for (const std::string& r : Remarques(d)) t << r << "\n";
  Joueurs(t, b, id);
  return t.str();
}

ordered_json Json(const TBilan& b, const TIdentite& id, const TDeroulement& d) {
  const Stats::TTrinome& tri = b.Trinome();
  // Starts from the run's header. "partiel" and "sprt" are set to null first so the keys exist
  // even when there is nothing to say.
  ordered_json bilan = Journal::Entete(id);
  bilan["parties"] = b.Parties();
  bilan["arret"] = Arret(b, id, d, kTerminal);
  bilan["remarques"] = Remarques(d);
  bilan["interrompu"] = d.Interrompu;
  bilan["partiel"] = nullptr;
  if (d.Manquantes > 0) {
    bilan["partiel"] = {{"manquantes", d.Manquantes}, {"premiere", d.PremiereManquante}};
  }
  // The game has no draws: "nulles" stays for tools that read any engine match.
  bilan["resultats"] = {{"victoires", tri.Victoires},
                        {"nulles", tri.Nulles},
                        {"defaites", tri.Defaites},
                        {"los", Nombre(Stats::LOS(tri))}};
  bilan["elo"] = Estimation(Stats::Estime(tri), false, Stats::TModele::Logistique);
  bilan["pentanomial"] = b.Pentanome().Paires;
  bilan["elo_paires"] = Estimation(Stats::Estime(b.Pentanome()), true, Stats::TModele::Logistique);
  bilan["elo_normalise_paires"] =
      Estimation(Stats::EstimeNormalise(b.Pentanome()), true, Stats::TModele::Normalise);
  bilan["sprt"] = nullptr;
  if (const auto& s = b.Sprt()) {
    bilan["sprt"] = {{"unite", Redaction::Unite(s->Modele)},
                     {"llr", b.LLR()},
                     {"borne_basse", s->BorneBasse()},
                     {"borne_haute", s->BorneHaute()},
                     {"decision", NomDecision(b.Decision())},
                     {"partie_decisive", b.Decisive() ? ordered_json(b.Decisive()) : nullptr}};
  }
  // Each player is keyed by its letter, with losses keyed by reason name, the kept faults, and
  // thinking times in raw nanoseconds alongside the histogram's precision.
  for (int j : {kA, kB}) {
    const TBilan::TJoueur& joueur = b.Joueur(j);
    ordered_json defaites, fautes = ordered_json::array();
    for (int r = 0; r < Partie::kNbRaisons; ++r) {
      defaites[Partie::Nom(static_cast<Partie::TRaison>(r))] =
          joueur.Defaites[static_cast<std::size_t>(r)];
    }
    for (const TBilan::TFaute& f : joueur.Fautes) {
      fautes.push_back(
          {{"partie", f.Numero}, {"raison", Partie::Nom(f.Raison)}, {"detail", f.Detail}});
    }
    const THistogramme& h = joueur.Reflexion;
    bilan["joueurs"][std::string(1, LettreDe(j))] = {
        {"defaites", defaites},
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
         {{"moyenne", joueur.Rechargement.Moyenne()}, {"max", joueur.Rechargement.Max()}}},
    };
  }
  return bilan;
}
