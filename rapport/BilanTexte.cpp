/*
 * Builds the terminal summary as one string, written into a single ostringstream in a fixed order.
 * Texte works on a copy of the summary whose names and file names are first made visible on one
 * line. It then writes the run's header (tournament or match) and its openings, and Match's
 * head-to-head figures for a match only. After that come the stop line, remarks and copies, and a
 * tournament's two tables. Joueurs' per-player tables come last. Every figure uses terminal
 * typography, and the finished text passes once more through Visible.
 */
#include "rapport/BilanTexte.h"

#include "platform/Visible.h"

#include <sstream>

namespace BilanTexte {

namespace {

using Typographie::Accorde;
using Typographie::TTypo;
constexpr TTypo kTerminal = TTypo::Terminal;

// Every table cell goes through Cadre at a fixed width, so a column keeps the same width on the
// header row and on each player's row.
std::string Colonne(const std::string& texte, std::size_t largeur) {
  return Typographie::Cadre(texte, largeur, true);
}

std::string Micro(double ns) {
  return Typographie::Decimal(ns / 1000, 1, kTerminal);
}

// The first column of the per-player tables: a title, or a player.
std::string Tete(const std::string& texte) {
  // The 27-wide head plus one space is the left column shared by every per-player table; Tete("")
  // fills it with blanks above the times table.
  return Typographie::Cadre(texte, 27) + " ";
}

// Player rows are indented two spaces inside that same 27-wide column, under the table's title.
std::string LigneJoueur(const TSommaire& s, int i) {
  return Tete("  " + s.Joueur(i));
}

void Match(std::ostream& t, const TSommaire& s) {
  const TBilan& b = s.Bilan;
  const TIdentite& id = s.Identite;
  // A slice counts its own share of the match, NbParties(id.Parties), and also names the slice and
  // the whole match's size.
  if (id.Tranche.Entiere()) {
    t << "Parties : " << b.Parties() << " sur " << id.Parties << "\n";
  } else {
    t << "Parties : " << b.Parties() << " sur " << id.Tranche.NbParties(id.Parties) << ", tranche "
      << id.Tranche.Texte() << " d'un match de " << id.Parties << "\n";
  }
  // The same games are read two ways: as single results (trinome) for the score, Elo and LOS, and
  // as pairs (pentanome) for the paired Elo.
  const Stats::TTrinome tri = b.Trinome();
  const Stats::TPentanome penta = b.Pentanome();
  const Stats::TEstimation e = Stats::Estime(tri);
  t << "Résultats de A : " << Accorde(tri.Victoires, "victoire", kTerminal) << ", "
    << Accorde(tri.Defaites, "défaite", kTerminal)
    << " (pas de nulle dans ce jeu : à égalité de pions, le camp 2 gagne), score "
    << Typographie::Pourcent(e.Score, kTerminal) << "\n"
    << "Elo logistique : " << Typographie::Estimation(e, false, kTerminal) << "\n"
    << "LOS : " << Typographie::Los(Stats::LOS(tri), kTerminal) << "\n"
    << "Paires : " << Typographie::Paires(penta, kTerminal) << "\n"
    << "Elo logistique par paires : "
    << Typographie::Estimation(Stats::Estime(penta), true, kTerminal) << "\n";
  // The normalised Elo is printed only when an SPRT is set up with the Normalise model.
  if (id.Sprt && id.Sprt->Modele == Stats::TModele::Normalise) {
    t << "Elo normalisé par paires : "
      << Typographie::Estimation(Stats::EstimeNormalise(penta), true, kTerminal) << "\n";
  }
  // A configured SPRT with no result in the bilan gets the one-line notice; with a result, the
  // hypotheses, alpha, beta, the LLR, its two bounds and Decision follow.
  if (id.Sprt && !b.Sprt()) {
    t << "SPRT : décidé sur le match entier, à la fusion des tranches\n";
  } else if (const auto& sprt = b.Sprt()) {
    t << "SPRT en " << Typographie::Unite(sprt->Modele)
      << " : H0 : " << Typographie::H0(*sprt, kTerminal)
      << " ; H1 : " << Typographie::H1(*sprt, kTerminal) << " ; alpha "
      << Typographie::Decimal(sprt->Alpha, 3, kTerminal) << ", beta "
      << Typographie::Decimal(sprt->Beta, 3, kTerminal) << "\n"
      << "  LLR " << Typographie::Decimal(b.LLR(), 2, kTerminal) << " entre "
      << Typographie::Decimal(sprt->BorneBasse(), 2, kTerminal) << " et "
      << Typographie::Decimal(sprt->BorneHaute(), 2, kTerminal) << ", " << Decision(b) << "\n";
  }
}

// Per player: how it lost, the games lost by its fault, how long it thought.
void Joueurs(std::ostream& t, const TSommaire& s) {
  const TBilan& b = s.Bilan;
  t << "\n" << Tete("Défaites par raison");
  for (int r = 0; r < Partie::kNbRaisons; ++r) {
    t << Colonne(Partie::Nom(static_cast<Partie::TRaison>(r)), 9);
  }
  t << "\n";
  // s.Ordre gives the row order, the same for all three tables.
  for (int i : s.Ordre) {
    t << LigneJoueur(s, i);
    // The header walks the reasons by index, so the counts below are printed in Defaites' own
    // order, one 9-wide column each.
    for (std::int64_t n : b.Joueur(i).Defaites) t << Colonne(std::to_string(n), 9);
    t << "\n";
  }
  for (int i : s.Ordre) {
    // Players without a single fault get no line.
    if (b.Joueur(i).NbFautes() == 0) continue;
    // A few each in a tournament: the report and the JSON give the others.
    t << "Parties perdues par "
      << (s.Tournoi() ? s.Noms[static_cast<std::size_t>(i)] : std::string(1, LettreDe(i)))
      << " sur une faute : "
      << Fautes(b.Joueur(i), kTerminal, s.Tournoi() ? 3 : TBilan::kFautesGardees) << "\n";
  }
  t << "\nRéflexion par coup (µs ; médiane et 99e centile à "
    << Typographie::Pourcent(THistogramme::kPrecision, kTerminal)
    << " près), et rechargement par partie (µs, moyenne)\n"
    << Tete("") << Colonne("coups", 15);
  for (const char* titre : {"moyenne", "médiane", "99e c.", "max"}) t << Colonne(titre, 9);
  t << Colonne("recharg.", 10) << "\n";
  for (int i : s.Ordre) {
    const THistogramme& h = b.Joueur(i).Reflexion;
    // Median and 99th percentile are read from the histogram and converted to double for Micro;
    // the reload column is a mean per game.
    t << LigneJoueur(s, i) << Colonne(std::to_string(h.Nombre()), 15)
      << Colonne(Micro(h.Moyenne()), 9) << Colonne(Micro(static_cast<double>(h.Quantile(0.5))), 9)
      << Colonne(Micro(static_cast<double>(h.Quantile(0.99))), 9)
      << Colonne(Micro(static_cast<double>(h.Max())), 9)
      << Colonne(Micro(b.Joueur(i).Rechargement.Moyenne()), 10) << "\n";
  }
}

}  // namespace

std::string Texte(const TSommaire& sommaire) {
  // What the players and their authors call themselves is theirs: on a terminal, none of it
  // may move the cursor, retitle the window or break a line.
  TSommaire s = sommaire;
  // Names and files are sanitised on the copy before any helper reads them, which leaves the
  // caller's summary untouched.
  for (std::string& n : s.Noms) n = VisibleSurUneLigne(n);
  for (std::string& f : s.Fichiers) f = VisibleSurUneLigne(f);
  const TIdentite& id = s.Identite;
  std::ostringstream t;
  if (s.Tournoi()) {
    const TTournoi& tournoi = *id.Tournoi;
    t << "Tournoi " << NomFormat(tournoi.Format) << " entre " << tournoi.Joueurs.size()
      << " joueurs, " << Accorde(tournoi.PartiesParAppariement, "partie", kTerminal)
      << " par appariement : " << Accorde(s.Bilan.Parties(), "partie", kTerminal) << " sur "
      << id.Tranche.NbParties(id.Parties);
    if (!id.Tranche.Entiere()) t << ", tranche " << id.Tranche.Texte();
    t << "\n";
  } else {
    // The match header reads id.Joueurs, not the sanitised copies, so each name and file is
    // sanitised here too.
    t << "Match : A = " << VisibleSurUneLigne(id.Joueurs[kA].Nom) << " ("
      << VisibleSurUneLigne(id.Joueurs[kA].Fichier)
      << "), B = " << VisibleSurUneLigne(id.Joueurs[kB].Nom) << " ("
      << VisibleSurUneLigne(id.Joueurs[kB].Fichier) << ")\n";
  }
  if (id.FichierOuvertures.empty()) {
    t << "Ouvertures : " << Accorde(id.PlisOuverture, "coup", kTerminal) << " au hasard, graine "
      << id.Graine << "\n";
  } else {
    t << "Ouvertures : " << id.NbOuvertures << " lues dans " << id.FichierOuvertures << "\n";
  }
  // Match's head-to-head block is only for a two-player match; a tournament shows its tables
  // further down instead.
  if (!s.Tournoi()) Match(t, s);
  t << Arret(s, kTerminal) << "\n";
  for (const std::string& r : Remarques(s.Deroulement, s.Quoi())) t << r << "\n";
  for (const std::string& c : Copies(s.Identite)) t << c << "\n";
  if (s.Tournoi()) {
    t << "\n"
      << Tableaux::Texte(s.Donnees()) << "\n"
      << Tableaux::TexteCroise(s.Donnees(), s.Grille());
  }
  Joueurs(t, s);
  // The whole text passes through Visible once more as the last step, covering everything written
  // above.
  return Visible(t.str());
}

}  // namespace BilanTexte
