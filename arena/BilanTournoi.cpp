/*
 * Ranks a tournament from its games. TBilanTournoi::Ajoute records each game in a win table by
 * pair and in the records of both players. TPalmaresTournoi copies the table's win counts into a
 * matrix, has Classement::Calcule rank it against an optional anchor, and builds display names
 * from the tournament's player list. Tableau and Json write the ranking, the cross table and each
 * player's losses, walking the players in ranking order.
 */
#include "BilanTournoi.h"

#include <sstream>

#include "Appellations.h"
#include "Journal.h"

namespace {

using nlohmann::ordered_json;
using Redaction::TTypo;
constexpr TTypo kTerminal = TTypo::Terminal;

// Which of the players' games a tournament's run stands at: "1 234 parties sur 43 500".
std::string Jouees(const TPalmaresTournoi& p, TTypo typo) {
  // Games played over the games this shard holds, followed by the shard's label when it is not the
  // whole tournament.
  const TIdentite& id = p.Identite;
  std::string t = Redaction::Accorde(p.Bilan.Parties(), "partie", typo) + " sur " +
                  Redaction::Entier(id.Tranche.NbParties(id.Parties), typo);
  if (!id.Tranche.Entiere()) t += ", tranche " + id.Tranche.Texte();
  return t;
}

}  // namespace

TBilanTournoi::TBilanTournoi(int joueurs)
    : FTable(joueurs), FJoueurs(static_cast<std::size_t>(joueurs)) {}

void TBilanTournoi::Ajoute(const TPartieJouee& partie) {
  // JoueurCote turns the winning side into 0 or 1, an index into the game's two players, so 1 -
  // gagnant is the loser; the table receives their tournament indexes.
  const int gagnant = partie.JoueurCote(partie.Resultat.Gagnant);
  FTable.Ajoute(partie.Paire(), partie.Joueurs[static_cast<std::size_t>(gagnant)],
                partie.Joueurs[static_cast<std::size_t>(1 - gagnant)]);
  // Each of the two players' records gets the game together with the side that player took.
  for (int j : {kA, kB}) {
    FJoueurs[static_cast<std::size_t>(partie.Joueurs[static_cast<std::size_t>(j)])].Ajoute(partie,
                                                                                           j);
  }
  ++FParties;
}

TPalmaresTournoi::TPalmaresTournoi(const TBilanTournoi& bilan, const TIdentite& identite,
                                   std::optional<Classement::TAncre> ancre)
    : Bilan(bilan), Identite(identite), Table(bilan.Table()), Ancre(ancre) {
  // Only cells with i != j are copied from the table; the diagonal is left as the matrix starts.
  const int n = Table.Joueurs();
  Classement::TVictoires victoires(n);
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) {
      if (i != j) victoires(i, j) = Table.Victoires(i, j);
    }
  }
  Liste = Classement::Calcule(victoires, ancre);
  // Names and files are taken in the tournament's order, so position i must be player i of the
  // table; Identite.Tournoi must be set.
  std::vector<std::string> noms;
  for (const TTournoi::TInscrit& j : identite.Tournoi->Joueurs) {
    noms.push_back(j.Nom);
    Fichiers.push_back(j.Fichier);
  }
  Noms = Journal::Appellations(noms, Fichiers);
}

// The full grid is shown only for a round robin with at most 24 players.
bool TPalmaresTournoi::Grille() const {
  return Identite.Tournoi->Format == TFormat::ToutesRondes && Table.Joueurs() <= 24;
}

std::string Defaites(const TBilan::TJoueur& joueur, TTypo typo) {
  // Lists only reasons with at least one loss, as "reason count" joined by commas, or "aucune"
  // when the player never lost.
  std::string t;
  for (int r = 0; r < Partie::kNbRaisons; ++r) {
    const std::int64_t n = joueur.Defaites[static_cast<std::size_t>(r)];
    if (n == 0) continue;
    t += (t.empty() ? "" : ", ") + std::string(Partie::Nom(static_cast<Partie::TRaison>(r))) + " " +
         Redaction::Entier(n, typo);
  }
  return t.empty() ? "aucune" : t;
}

std::string Tableau(const TPalmaresTournoi& p, const TDeroulement& d) {
  const TIdentite& id = p.Identite;
  const TTournoi& t = *id.Tournoi;
  std::ostringstream s;
  s << "Tournoi " << NomFormat(t.Format) << " entre " << t.Joueurs.size() << " joueurs, "
    << Redaction::Accorde(t.PartiesParAppariement, "partie", kTerminal)
    << " par appariement : " << Jouees(p, kTerminal) << "\n";
  if (id.FichierOuvertures.empty()) {
    s << "Ouvertures : " << Redaction::Accorde(id.PlisOuverture, "coup", kTerminal)
      << " au hasard, graine " << id.Graine << "\n";
  } else {
    s << "Ouvertures : " << id.NbOuvertures << " lues dans " << id.FichierOuvertures << "\n";
  }
  // The interruption is said once in tournament terms, so the match-worded remark that starts with
  // "Match interrompu" is skipped; other remarks are kept.
  if (d.Interrompu) s << "Tournoi interrompu : --reprendre le poursuit.\n";
  for (const std::string& r : Remarques(d)) {
    if (!d.Interrompu || r.rfind("Match interrompu", 0) != 0) s << r << "\n";
  }
  s << "\n"
    << Palmares::Texte(p.Donnees()) << "\n"
    << Palmares::TexteCroise(p.Donnees(), p.Grille());
  s << "\nDéfaites par raison, et parties perdues sur une faute\n";
  // Players come in ranking order, each shown by its display name.
  for (int i : p.Liste.Ordre) {
    const TBilan::TJoueur& j = p.Bilan.Joueur(i);
    s << "  " << p.Noms[static_cast<std::size_t>(i)] << " : " << Defaites(j, kTerminal);
    // A few on the terminal: the report and the JSON give the others.
    if (j.NbFautes() > 0) s << " ; fautes : " << Fautes(j, kTerminal, 3);
    s << "\n";
  }
  return s.str();
}

ordered_json Json(const TPalmaresTournoi& p, const TDeroulement& d) {
  // Uses the same header and partial-run marker as a match summary. Players form an array in
  // ranking order, each identified by its file, and the command, date and merged files are added
  // last.
  ordered_json bilan = Journal::Entete(p.Identite);
  bilan["parties"] = p.Bilan.Parties();
  bilan["interrompu"] = d.Interrompu;
  bilan["partiel"] = nullptr;
  if (d.Manquantes > 0) {
    bilan["partiel"] = {{"manquantes", d.Manquantes}, {"premiere", d.PremiereManquante}};
  }
  bilan["classement"] = Palmares::Json(p.Donnees());
  bilan["appariements"] = Palmares::JsonCroise(p.Donnees());
  ordered_json joueurs = ordered_json::array();
  for (int i : p.Liste.Ordre) {
    const TBilan::TJoueur& j = p.Bilan.Joueur(i);
    ordered_json defaites;
    for (int r = 0; r < Partie::kNbRaisons; ++r) {
      defaites[Partie::Nom(static_cast<Partie::TRaison>(r))] =
          j.Defaites[static_cast<std::size_t>(r)];
    }
    ordered_json fautes = ordered_json::array();
    for (const TBilan::TFaute& f : j.Fautes) {
      fautes.push_back(
          {{"partie", f.Numero}, {"raison", Partie::Nom(f.Raison)}, {"detail", f.Detail}});
    }
    joueurs.push_back({{"fichier", p.Fichiers[static_cast<std::size_t>(i)]},
                       {"defaites", defaites},
                       {"fautes", fautes},
                       {"reflexion_ns_moyenne", j.Reflexion.Moyenne()},
                       {"rechargement_ns_moyen", j.Rechargement.Moyenne()}});
  }
  bilan["joueurs"] = joueurs;
  bilan["commande"] = d.Commande;
  bilan["date"] = d.Date;
  bilan["fichiers"] = d.Fichiers;
  return bilan;
}
