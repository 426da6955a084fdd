/*
 * Accumulates a run's summary game by game. The cross table takes each game's winner and loser,
 * and each player's record takes its losses, faults and timings. In a two-player run, the
 * A-versus-B cell also drives the SPRT and the curve. The SPRT is re-evaluated only when the table
 * reports a finished pair, and once it decides, the LLR and the decisive game number stay fixed.
 * The anchor named on the command line is resolved here into a player index.
 */
#include "rapport/Bilan.h"

#include <algorithm>
#include <numeric>

#include "journal/Appellations.h"

TBilan::TBilan(const TIdentite& identite, std::optional<Classement::TAncre> ancre)
    : FTable(identite.Tournoi ? static_cast<int>(identite.Tournoi->Joueurs.size()) : 2),
      FJoueurs(static_cast<std::size_t>(FTable.Joueurs())),
      FAncre(ancre),
      FSprt(identite.Tranche.Entiere() && !identite.Tournoi ? identite.Sprt : std::nullopt) {}

std::int64_t TBilan::TJoueur::NbFautes() const {
  // Faults are all losses except those ended by Fin or Limite: 10 losses with 6 by Fin and 1 by
  // Limite give 3.
  return std::accumulate(Defaites.begin(), Defaites.end(), std::int64_t{0}) -
         Defaites[static_cast<std::size_t>(Partie::TRaison::Fin)] -
         Defaites[static_cast<std::size_t>(Partie::TRaison::Limite)];
}

void TBilan::Ajoute(const TPartieJouee& partie) {
  const auto joueur = [&partie](int j) { return partie.Joueurs[static_cast<std::size_t>(j)]; };
  // The winner's side is turned into a position, 0 or 1, so 1 - gagnant is the loser's position,
  // and joueur maps a position to the player's index.
  const int gagnant = partie.JoueurCote(partie.Resultat.Gagnant);
  const bool paireFinie = FTable.Ajoute(partie.Paire(), joueur(gagnant), joueur(1 - gagnant));
  for (int j : {kA, kB}) FJoueurs[static_cast<std::size_t>(joueur(j))].Ajoute(partie, j);
  ++FParties;
  if (!Duel()) return;
  const TTableCroisee::TCase duel = FTable.Case(kA, kB);
  // The LLR moves only when a pair completes, and only until a decision. After that, later pairs
  // leave FLLR and FDecisive as they were.
  if (paireFinie && FSprt && FDecision == Stats::TDecision::EnCours) {
    FLLR = Stats::LLR(duel.Pentanome, FSprt->Elo0, FSprt->Elo1, FSprt->Modele);
    FDecision = Stats::Decide(*FSprt, FLLR);
    if (FDecision != Stats::TDecision::EnCours) FDecisive = partie.Numero;
  }
  // The curve gains a point with every game, carrying the latest LLR, even between pairs and after
  // the decision.
  FCourbe.Ajoute({duel.Trinome, FLLR});
}

void TBilan::TJoueur::Ajoute(const TPartieJouee& partie, int j) {
  const Partie::TResultat& r = partie.Resultat;
  // Only a loss is counted. Fault details stop at kFautesGardees, so the first 20 are kept and the
  // count in Defaites still grows.
  if (partie.JoueurCote(r.Gagnant) != j) {
    Defaites[static_cast<std::size_t>(r.Raison)] += 1;
    if (r.Fautif && Fautes.size() < kFautesGardees) {
      Fautes.push_back({partie.Numero, r.Raison, r.Detail});
    }
  }
  const Partie::TReflexion& reflexion = partie.Reflexion(j);
  // Every move's time goes into the histogram; the cycles come as one total for the game.
  for (std::uint64_t ns : reflexion.Ns) Reflexion.Ajoute(ns);
  Cycles += reflexion.CyclesTotal;
  Rechargement.Ajoute(partie.RechargementNs[static_cast<std::size_t>(j)]);
}

Stats::TTrinome TBilan::Trinome() const {
  // Only a two-player run has an A-versus-B cell; otherwise an empty trinomial is returned.
  return Duel() ? FTable.Case(kA, kB).Trinome : Stats::TTrinome{};
}

Stats::TPentanome TBilan::Pentanome() const {
  return Duel() ? FTable.Case(kA, kB).Pentanome : Stats::TPentanome{};
}

const char* NomDecision(Stats::TDecision d) {
  switch (d) {
    case Stats::TDecision::H0:
      return "H0";
    case Stats::TDecision::H1:
      return "H1";
    // EnCours, and any other value, reads as "en cours".
    default:
      return "en cours";
  }
}

namespace {

// The one player that the anchor names, by its file first, then by its name as the lists
// give it, then by the name it gives, then by its author.
std::optional<int> JoueurAncre(const TIdentite& id, const std::string& nom, std::string& erreur) {
  std::vector<std::string> noms, fichiers, appellations, auteurs;
  for (const TTournoi::TInscrit& j : id.Tournoi->Joueurs) {
    noms.push_back(j.Nom);
    fichiers.push_back(j.Fichier);
    auteurs.push_back(j.Auteur);
  }
  // The names the lists give come from Journal::Inscrits.
  for (const TIdentite::TJoueur& j : Journal::Inscrits(id)) appellations.push_back(j.Nom);
  // Files, then list names, then given names, then authors: the first list holding the name
  // decides, and a duplicate there is an error.
  for (const std::vector<std::string>& liste : {fichiers, appellations, noms, auteurs}) {
    const auto n = std::count(liste.begin(), liste.end(), nom);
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

std::optional<TBilan> NouveauBilan(const TIdentite& identite,
                                   const std::optional<TAncreDemandee>& ancre,
                                   std::string& erreur) {
  // Without an anchor, a plain summary is returned; with one, only a tournament can resolve it.
  if (!ancre) return TBilan(identite);
  if (!identite.Tournoi) {
    erreur = "--ancre fixe l'échelle d'un tournoi ; un match donne l'Elo de A par rapport à B";
    return std::nullopt;
  }
  const std::optional<int> joueur = JoueurAncre(identite, ancre->Joueur, erreur);
  if (!joueur) return std::nullopt;
  return TBilan(identite, Classement::TAncre{*joueur, ancre->Elo});
}
