/*
 * Assembles the report as one HTML page that fetches nothing, from a TSommaire describing a match
 * or a tournament. Page writes the head with kStyle and TableauxHtml's style inline, then the
 * sections in a fixed order. A match gets cards, remarks, its description, plots and results. A
 * tournament gets remarks and its two tables, with its description moved to the end. Both get
 * losses by reason, games lost by a fault and thinking times. Every helper returns markup: text
 * from the run goes through Echappe, while NomHtml, Pastille and Carte's arguments are inserted as
 * they come.
 */
#include "rapport/RapportHtml.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "rapport/Graphique.h"
#include "rapport/PartiesARevoir.h"
#include "rapport/RapportGraphiques.h"
#include "rapport/TableauxHtml.h"
#include "rapport/Typographie.h"
#include "stats/Stats.h"

namespace RapportHtml {

// The pages' look. The plots' colours are here and nowhere else.
const char* const kStyle = R"(
:root { --encre: #1d2330; --pale: #5b6472; --filet: #d5dae1; --fond-doux: #f4f6f9;
  --a: #1f5fbf; --a-bande: #cfe0f7; --b: #d9822b; --llr: #7a3fb0; --h1: #1e8a4c; --h0: #c0392b; }
* { box-sizing: border-box; }
html { background: #fff; color: var(--encre); }
body { font: 15px/1.45 system-ui, "DejaVu Sans", "Liberation Sans", sans-serif;
  max-width: 980px; margin: 0 auto; padding: 28px 28px 40px; font-variant-numeric: tabular-nums;
  -webkit-print-color-adjust: exact; print-color-adjust: exact; }
header { border-bottom: 3px solid var(--a); padding-bottom: 10px; margin-bottom: 18px; }
.surtitre { margin: 0; color: var(--pale); font-size: 13px; letter-spacing: .06em;
  text-transform: uppercase; }
h1 { margin: 4px 0 2px; font-size: 28px; line-height: 1.2; }
h1 .contre { font-weight: normal; color: var(--pale); font-size: 20px; }
h1 .b { color: var(--b); } h1 .a { color: var(--a); }
.date { margin: 0; color: var(--pale); font-size: 13px; }
h2 { font-size: 18px; margin: 0 0 8px; padding-bottom: 4px; border-bottom: 1px solid var(--filet); }
section { margin: 0 0 26px; }
.cartes { display: flex; flex-wrap: wrap; gap: 12px; }
.carte { flex: 1 1 150px; border: 1px solid var(--filet); border-radius: 8px; padding: 10px 14px;
  background: var(--fond-doux); }
.carte .valeur { display: block; font-size: 26px; font-weight: bold; line-height: 1.2;
  white-space: nowrap; }
.carte .valeur.mot { font-size: 19px; line-height: 31px; white-space: normal; }
.carte .libelle { display: block; color: var(--pale); font-size: 13px; }
.carte.h1 .valeur { color: var(--h1); } .carte.h0 .valeur { color: var(--h0); }
.carte.h1 .valeur, .carte.h0 .valeur { font-size: 21px; line-height: 31px; white-space: nowrap; }
.remarques { border-left: 4px solid var(--b); background: #fdf3e8; padding: 8px 14px;
  margin: 0 0 22px; }
.remarques p { margin: 4px 0; }
.arret { font-size: 16px; margin: 0 0 22px; }
table { border-collapse: collapse; width: 100%; }
th, td { padding: 5px 10px; border-bottom: 1px solid var(--filet); text-align: left;
  vertical-align: top; }
th { font-weight: 600; }
thead th { color: var(--pale); font-size: 13px; border-bottom: 2px solid var(--filet); }
td.n, th.n { text-align: right; }
.identite th { width: 190px; color: var(--pale); font-weight: normal; }
code { font: 13px/1.4 "DejaVu Sans Mono", "Liberation Mono", monospace; overflow-wrap: anywhere; }
.fichier { color: var(--pale); }
.pastille { display: inline-block; width: 11px; height: 11px; border-radius: 2px;
  margin-right: 6px; vertical-align: -1px; }
.pastille.a { background: var(--a); } .pastille.b { background: var(--b); }
.joueur { white-space: nowrap; }
svg.graphique { width: 100%; height: auto; display: block; }
svg text { font: 12px system-ui, "DejaVu Sans", "Liberation Sans", sans-serif; fill: var(--pale); }
svg .titre-axe { font-size: 13px; fill: var(--encre); }
svg .grille { stroke: #e6e9ee; stroke-width: 1; }
svg .cadre { fill: none; stroke: #aab1bc; stroke-width: 1; }
svg .trait { fill: none; stroke-width: 2.5; stroke-linejoin: round; }
svg .trait.elo { stroke: var(--a); } svg .bande.elo { fill: var(--a-bande); }
svg .trait.infini { stroke-dasharray: 7 5; } svg .etiquette.infini { fill: var(--a); }
svg .trait.llr { stroke: var(--llr); }
svg .repere { stroke-width: 1.5; stroke-dasharray: 6 4; }
svg .repere.zero { stroke: #7d8593; } svg .etiquette.zero { fill: #7d8593; }
svg .repere.h1 { stroke: var(--h1); } svg .etiquette.h1 { fill: var(--h1); font-weight: bold; }
svg .repere.h0 { stroke: var(--h0); } svg .etiquette.h0 { fill: var(--h0); font-weight: bold; }
svg .repere.mediane { stroke: var(--encre); } svg .etiquette.mediane { fill: var(--encre); }
svg .repere.p99 { stroke: var(--h0); stroke-dasharray: 2 3; }
svg .etiquette.p99 { fill: var(--h0); }
svg .barre.a { fill: var(--a); } svg .barre.b { fill: var(--b); }
.legende { color: var(--pale); font-size: 13px; margin: 6px 0 0; }
.deux { display: grid; grid-template-columns: 1fr 1fr; gap: 18px; }
.etroit { display: none; }
table.chiffres { width: auto; min-width: 60%; }
.deux h3 { font-size: 15px; margin: 0 0 4px; }
figure { margin: 0; }
svg .etiquette { paint-order: stroke; stroke: #fff; stroke-width: 3px; stroke-linejoin: round; }
footer { color: var(--pale); font-size: 12px; border-top: 1px solid var(--filet); padding-top: 8px; }
@media (max-width: 700px) { .deux { grid-template-columns: 1fr; } }
@media (max-width: 600px) {
  body { padding: 16px 12px 28px; }
  h1 { font-size: 23px; } h1 .contre { font-size: 17px; }
  .carte { flex-basis: 130px; padding: 8px 10px; }
  .carte .valeur { font-size: 22px; }
  .large { display: none; } .etroit { display: block; }
  .identite th, .identite td { display: block; width: auto; border: none; padding: 2px 0; }
  .identite tr { display: block; border-bottom: 1px solid var(--filet); padding: 4px 0; }
  th, td { padding: 4px 6px; }
  table.chiffres { width: 100%; }
  /* A game per block: its number, player, reason and detail, then the command on a line. */
  table.revoir thead { display: none; }
  table.revoir tr { display: block; padding: 6px 0; border-bottom: 1px solid var(--filet); }
  table.revoir td { display: inline; border: none; padding: 0 6px 0 0; }
  table.revoir td.n::before { content: "partie "; }
  table.revoir td:last-child { display: block; padding: 2px 0 0; }
}
@media print {
  @page { margin: 14mm; }
  body { max-width: none; padding: 0; font-size: 10.5pt; }
  .cartes, .carte, figure, svg, tr, .legende { break-inside: avoid; }
  h2 { break-after: avoid; }
  .carte { background: none; flex-basis: 110px; }
  .deux { grid-template-columns: 1fr 1fr; }
  .large { display: block; } .etroit { display: none; }
}
)";

namespace {

using Graphique::Echappe;

// Indexed by a reason cast to int. The Defaites table's titles and Fautives' reason texts both
// read it, so its order follows Partie's reasons.
const char* const kRaisons[Partie::kNbRaisons] = {
    "Fin de partie",    "Coup illégal",    "Plantage",        "Temps dépassé",
    "Réponse invalide", "Limite de coups", "Mémoire dépassée"};

using Typographie::TTypo;
constexpr TTypo kPage = TTypo::Page;

// j is a player index, kA or kB, used directly as the position in Joueurs.
std::string NomJoueur(const TIdentite& id, int j) {
  return Echappe(id.Joueurs[static_cast<std::size_t>(j)].Nom);
}

// Converts nanoseconds to microseconds with one decimal: 12 345 ns becomes 12.345, written with
// one decimal.
std::string Micro(double ns) {
  return Typographie::Decimal(ns / 1000, 1, kPage);
}

std::string Carte(const std::string& valeur, const std::string& libelle,
                  const std::string& classe = "", bool mot = false) {
  // valeur and libelle are inserted without escaping, so callers escape any text. mot marks a word
  // rather than a figure, which the style sets smaller and lets wrap.
  return "<div class=\"carte" + (classe.empty() ? "" : " " + classe) + "\"><span class=\"valeur" +
         (mot ? " mot" : "") + "\">" + valeur + "</span><span class=\"libelle\">" + libelle +
         "</span></div>";
}

std::string Ligne(const std::string& titre, const std::string& valeur) {
  // Like Carte, this inserts both cells unescaped; callers pass markup or text they escaped.
  return "<tr><th>" + titre + "</th><td>" + valeur + "</td></tr>";
}

std::string Pastille(int j) {
  // Any index other than kA gets B's colour.
  return std::string("<span class=\"pastille ") + (j == kA ? "a" : "b") + "\"></span>";
}

// A player as the per-player sections name it: a match's with its colour and letter.
std::string NomHtml(const TSommaire& s, int i) {
  // A tournament's name comes from s.Noms, escaped here. A match's comes from the identity's
  // players, with A's or B's colour square and letter.
  if (s.Tournoi()) {
    return "<span class=\"nom\">" + Echappe(s.Noms[static_cast<std::size_t>(i)]) + "</span>";
  }
  return "<span class=\"joueur\">" + Pastille(i) + LettreDe(i) + " " + NomJoueur(s.Identite, i) +
         "</span>";
}

// "Tournoi toutes rondes entre 4 joueurs", "Match Naif contre Ferrox".
std::string Titre(const TSommaire& s) {
  const TIdentite& id = s.Identite;
  // A match's names are escaped one by one through NomJoueur. A tournament's title is escaped once
  // as a whole, so nothing in it is escaped twice.
  if (!s.Tournoi()) return "Match " + NomJoueur(id, kA) + " contre " + NomJoueur(id, kB);
  return Echappe(std::string("Tournoi ") + NomFormat(id.Tournoi->Format) + " entre " +
                 std::to_string(id.Tournoi->Joueurs.size()) + " joueurs");
}

std::string Entete(const TSommaire& s) {
  const TIdentite& id = s.Identite;
  const std::string titre =
      s.Tournoi() ? Titre(s)
                  : "<span class=\"a\">" + NomJoueur(id, kA) +
                        "</span> <span class=\"contre\">contre</span> <span class=\"b\">" +
                        NomJoueur(id, kB) + "</span>";
  // s.Quoi() is inserted bare; the date is escaped.
  return std::string("<header><p class=\"surtitre\">vorpex-arene · rapport de ") + s.Quoi() +
         "</p><h1>" + titre + "</h1><p class=\"date\">" + Echappe(s.Deroulement.Date) +
         "</p></header>";
}

std::string CarteElo(const Stats::TEstimation& e) {
  // A non-empty reason replaces the interval in the label. A NaN Elo shows "indéterminé" in the
  // word style, with the reason.
  const std::string pourquoi = Typographie::Indetermination(e, false);
  if (std::isnan(e.Elo)) return Carte("indéterminé", "Elo de A : " + Echappe(pourquoi), "", true);
  const std::string libelle =
      "Elo logistique de A, " + (pourquoi.empty() ? Typographie::Intervalle(e, kPage) : pourquoi);
  return Carte(Typographie::Elo(e.Elo, kPage), Echappe(libelle));
}

std::string Cartes(const TBilan& b, const TIdentite& id) {
  const Stats::TEstimation e = Stats::Estime(b.Trinome());
  const double los = Stats::LOS(b.Trinome());
  // The Parties card shows the games played over the slice's game count, joined by non-breaking
  // spaces.
  const int total = id.Tranche.NbParties(id.Parties);
  // The Score card switches to the word style when the score is NaN, and LOS does the same when
  // there is no decisive game.
  std::string html =
      "<section class=\"cartes\">" + CarteElo(e) +
      Carte(Typographie::Pourcent(e.Score, kPage), "Score de A", "", std::isnan(e.Score)) +
      (std::isnan(los)
           ? Carte("indéterminée",
                   "Probabilité que A soit meilleur : aucune partie "
                   "décisive",
                   "", true)
           : Carte(Typographie::Pourcent(los, kPage), "Probabilité que A soit meilleur (LOS)")) +
      Carte(Typographie::Entier(b.Parties(), kPage) + "\u00A0/\u00A0" +
                Typographie::Entier(total, kPage),
            "Parties");
  if (b.Sprt()) {
    const std::string libelle = "SPRT en " + std::string(Typographie::Unite(b.Sprt()->Modele)) +
                                ", LLR " + Typographie::Decimal(b.LLR(), 2, kPage);
    // A decided test shows the accepted hypothesis, coloured by class h1 or h0. An undecided one
    // shows "en cours" with the current LLR.
    html += b.Decide() ? Carte(std::string(NomDecision(b.Decision())) + "\u00A0acceptée", libelle,
                               b.Decision() == Stats::TDecision::H1 ? "h1" : "h0")
                       : Carte("en cours", libelle);
  }
  return html + "</section>";
}

std::string Remarques(const TSommaire& s) {
  // The stop reason always comes first. When no remarks follow, only that paragraph is returned.
  std::string html = "<p class=\"arret\">" + Echappe(Arret(s, kPage)) + "</p>";
  // The leading :: calls the global Remarques rather than this one. Its remarks, the copies' notes
  // and the discarded games' note are all escaped as text below.
  std::vector<std::string> remarques = ::Remarques(s.Deroulement, s.Quoi());
  for (const std::string& c : Copies(s.Identite)) remarques.push_back(c);
  if (const std::string e = Ecartees(s.Bilan, s.Deroulement); !e.empty()) remarques.push_back(e);
  if (remarques.empty()) return html;
  html += "<div class=\"remarques\">";
  for (const std::string& r : remarques) html += "<p>" + Echappe(r) + "</p>";
  return html + "</div>";
}

// Who played: a match's two players, a tournament's with their libraries' fingerprints.
std::string Inscrits(const TSommaire& s) {
  const TIdentite& id = s.Identite;
  if (!s.Tournoi()) {
    std::string html;
    // A match gives one row per player, A then B, with its file beside its name.
    for (int j : {kA, kB}) {
      const auto& joueur = id.Joueurs[static_cast<std::size_t>(j)];
      html += Ligne(Pastille(j) + "Joueur " + LettreDe(j),
                    "<strong>" + Echappe(joueur.Nom) + "</strong> <span class=\"fichier\">" +
                        Echappe(joueur.Fichier) + "</span>");
    }
    // The games row restates the pairing rule, since each opening is played once with each colour.
    return html + Ligne("Parties", Typographie::Entier(id.Parties, kPage) +
                                       ", en paires : chaque ouverture jouée une fois avec "
                                       "chaque couleur ; pas de nulle, à égalité de pions le "
                                       "camp 2 gagne");
  }
  std::string joueurs;
  for (std::size_t i = 0; i < id.Tournoi->Joueurs.size(); ++i) {
    const TTournoi::TInscrit& j = id.Tournoi->Joueurs[i];
    // Players are joined by <br> and shown with their library file and SHA-256 fingerprint, each
    // escaped.
    joueurs += (i ? "<br>" : "") + Echappe(s.Noms[i]) + " <span class=\"fichier\">" +
               Echappe(j.Fichier) + " · SHA-256 <code>" + Echappe(j.Empreinte) + "</code></span>";
  }
  // Calendrier compares the games played so far with the slice's total.
  return Ligne("Joueurs", joueurs) +
         Ligne("Calendrier",
               std::string(NomFormat(id.Tournoi->Format)) + ", " +
                   Typographie::Accorde(id.Tournoi->PartiesParAppariement, "partie", kPage) +
                   " par appariement, les appariements entrelacés, chaque ouverture jouée une "
                   "fois avec chaque couleur ; " +
                   Typographie::Entier(s.Bilan.Parties(), kPage) + " jouées sur " +
                   Typographie::Entier(id.Tranche.NbParties(id.Parties), kPage));
}

std::string Identite(const TSommaire& s) {
  using Typographie::Entier;
  const TIdentite& id = s.Identite;
  const TDeroulement& d = s.Deroulement;
  std::string html = std::string("<section><h2>Le ") + s.Quoi() + "</h2><table class=\"identite\">";
  html += Inscrits(s);
  // With no openings file the row gives the random plies and the seed; otherwise it gives the
  // number of openings read and the file.
  html += Ligne("Ouvertures", id.FichierOuvertures.empty()
                                  ? Typographie::Accorde(id.PlisOuverture, "coup", kPage) +
                                        " au hasard, graine " + std::to_string(id.Graine)
                                  : Entier(id.NbOuvertures, kPage) + " lues dans " +
                                        Echappe(id.FichierOuvertures));
  // The slice row appears only when the run covers part of the games.
  if (!id.Tranche.Entiere()) {
    html += Ligne("Tranche", id.Tranche.Texte() + " : " +
                                 Entier(id.Tranche.NbParties(id.Parties), kPage) + " parties");
  }
  html += Ligne("Limites", Entier(id.CoupsMax, kPage) + " coups par partie, " +
                               Entier(id.TempsMaxMs, kPage) + "\u00A0ms par coup");
  // Isolement wins over IsolementPartiel. The first holds why the kernel's isolation was refused
  // outright, the second what it refused in part, and with both empty the players were fully
  // isolated.
  html += Ligne("Isolement",
                !id.Isolement.empty()
                    ? "chaque joueur dans un processus neuf à chaque partie, sans l'isolement du "
                      "noyau, que le système refuse (" +
                          Echappe(id.Isolement) + ")"
                : !id.IsolementPartiel.empty()
                    ? "chaque joueur dans un processus neuf à chaque partie, isolé par le noyau "
                      "sauf ce que le système refuse (" +
                          Echappe(id.IsolementPartiel) + ")"
                    : "chaque joueur dans un processus neuf à chaque partie, isolé par le noyau");
  // The clock row appears only for a positive time per game. The increment is appended only when
  // it is positive too.
  if (id.TempsPartieMs > 0) {
    html += Ligne("Pendule",
                  Entier(id.TempsPartieMs, kPage) + "\u00A0ms par partie pour chaque joueur" +
                      (id.IncrementMs > 0
                           ? ", plus " + Entier(id.IncrementMs, kPage) + "\u00A0ms par coup joué"
                           : std::string()));
  }
  if (id.MemoireMaxMo > 0) {
    html += Ligne("Mémoire", Entier(id.MemoireMaxMo, kPage) + "\u00A0Mo par joueur");
  }
  // The SPRT row lists the model, both hypotheses and both error risks.
  if (id.Sprt) {
    const Stats::TSprt& sprt = *id.Sprt;
    html += Ligne("SPRT", "en " + std::string(Typographie::Unite(sprt.Modele)) +
                              " ; H0 : " + Typographie::H0(sprt, kPage) +
                              " ; H1 : " + Typographie::H1(sprt, kPage) + " ; risques alpha " +
                              Typographie::Pourcent(sprt.Alpha, kPage) + ", beta " +
                              Typographie::Pourcent(sprt.Beta, kPage));
  }
  // Merged files are listed one per line, and only when there are any.
  if (!d.Fichiers.empty()) {
    std::string fichiers;
    for (const std::string& f : d.Fichiers) {
      fichiers += (fichiers.empty() ? "" : "<br>") + Echappe(f);
    }
    html += Ligne("Fichiers réunis", fichiers);
  }
  // The command is escaped inside <code>, which the style lets wrap anywhere.
  html += Ligne("Commande", "<code>" + Echappe(d.Commande) + "</code>");
  return html + "</table></section>";
}

std::string Resultats(const TBilan& b, const TIdentite& id) {
  using Typographie::Accorde;
  const Stats::TTrinome t = b.Trinome();
  const Stats::TPentanome p = b.Pentanome();
  const Stats::TEstimation e = Stats::Estime(t);
  std::string html = "<section><h2>Bilan, du point de vue de A</h2><table>";
  // There is no draw row, since the game has none.
  html +=
      Ligne("Résultats", Accorde(t.Victoires, "victoire", kPage) + ", " +
                             Accorde(t.Defaites, "défaite", kPage) + " (le jeu n'a pas de nulle)");
  html += Ligne("Score", Typographie::Pourcent(e.Score, kPage));
  html += Ligne("Elo logistique", Echappe(Typographie::Estimation(e, false, kPage)));
  html += Ligne("Probabilité que A soit meilleur (LOS)",
                Echappe(Typographie::Los(Stats::LOS(t), kPage)));
  html += Ligne("Paires par points", Typographie::Paires(p, kPage));
  html += Ligne("Elo logistique par paires",
                Echappe(Typographie::Estimation(Stats::Estime(p), true, kPage)));
  // The normalised Elo by pairs is shown only when the SPRT uses the normalised model.
  if (id.Sprt && id.Sprt->Modele == Stats::TModele::Normalise) {
    html += Ligne("Elo normalisé par paires",
                  Echappe(Typographie::Estimation(Stats::EstimeNormalise(p), true, kPage)));
  }
  if (const auto& s = b.Sprt()) {
    html +=
        Ligne("SPRT", "logarithme du rapport de vraisemblance (LLR) " +
                          Typographie::Decimal(b.LLR(), 2, kPage) + ", entre les bornes " +
                          Typographie::Decimal(s->BorneBasse(), 2, kPage) + " et " +
                          Typographie::Decimal(s->BorneHaute(), 2, kPage) + " ; " + Decision(b));
  }
  return html + "</table></section>";
}

// A's figures against B: their course game after game, then the table.
std::string Match(const TSommaire& s) {
  const TBilan& b = s.Bilan;
  std::string html;
  // The plots are drawn only when there are points, since they read the last one. The results
  // table follows in every case.
  const std::vector<TCourbe::TPoint> points = b.Courbe().Points();
  if (!points.empty()) {
    html += RapportGraphiques::Elo(points);
    if (b.Sprt()) html += RapportGraphiques::Sprt(points, *b.Sprt());
  }
  return html + Resultats(b, s.Identite);
}

// A table of each player's figures, in the lists' order: a column each when there are two,
// narrow enough for a phone; a row each when there are more.
template <typename F>
std::string ParJoueur(const TSommaire& s, const std::vector<std::string>& titres, F cellules) {
  // Row p of chiffres belongs to player s.Ordre[p]. cellules must return one cell per title, in
  // the titles' order. Titles and names are inserted as markup.
  std::vector<std::vector<std::string>> chiffres;
  for (int i : s.Ordre) chiffres.push_back(cellules(s.Bilan.Joueur(i)));
  const auto th = [](const std::string& t) { return "<th class=\"n\">" + t + "</th>"; };
  const auto td = [](const std::string& t) { return "<td class=\"n\">" + t + "</td>"; };
  std::string html = "<div class=\"defile\"><table class=\"chiffres\"><thead><tr>";
  // One or two players become columns with the titles down the side; more players become rows with
  // the titles across the top.
  if (s.Ordre.size() <= 2) {
    html += "<th></th>";
    for (int i : s.Ordre) html += th(NomHtml(s, i));
    html += "</tr></thead>";
    for (std::size_t k = 0; k < titres.size(); ++k) {
      html += "<tr><th>" + titres[k] + "</th>";
      // c[k] assumes every player's cells are at least as many as the titles.
      for (const auto& c : chiffres) html += td(c[k]);
      html += "</tr>";
    }
    return html + "</table></div>";
  }
  html += "<th>Joueur</th>";
  for (const std::string& t : titres) html += th(t);
  html += "</tr></thead>";
  for (std::size_t p = 0; p < chiffres.size(); ++p) {
    html += "<tr><th>" + NomHtml(s, s.Ordre[p]) + "</th>";
    for (const std::string& c : chiffres[p]) html += td(c);
    html += "</tr>";
  }
  return html + "</table></div>";
}

// Per player: its losses by reason.
std::string Defaites(const TSommaire& s) {
  // The titles are kRaisons in order, and the lambda writes one cell per entry of j.Defaites, read
  // against them position by position.
  std::vector<std::string> titres(kRaisons, kRaisons + Partie::kNbRaisons);
  return "<section><h2>Parties perdues, par raison</h2>" +
         ParJoueur(s, titres,
                   [](const TBilan::TJoueur& j) {
                     std::vector<std::string> c;
                     for (std::int64_t n : j.Defaites) c.push_back(Typographie::Entier(n, kPage));
                     return c;
                   }) +
         "</section>";
}

// The games lost by a fault, by their numbers, with the command that replays each: the first
// few of each player in a tournament, the JSON giving more.
std::string Fautives(const TSommaire& s) {
  // A tournament keeps 5 games per player and a match keeps TBilan::kFautesGardees. total adds
  // every fault through NbFautes, so Section can count those not listed.
  const std::size_t parJoueur = s.Tournoi() ? 5 : TBilan::kFautesGardees;
  std::vector<PartiesARevoir::TPartieFautive> parties;
  std::int64_t total = 0;
  for (int i : s.Ordre) {
    const TBilan::TJoueur& j = s.Bilan.Joueur(i);
    total += j.NbFautes();
    for (std::size_t k = 0; k < std::min(parJoueur, j.Fautes.size()); ++k) {
      const TBilan::TFaute& f = j.Fautes[k];
      parties.push_back({f.Numero, NomHtml(s, i), kRaisons[static_cast<int>(f.Raison)], f.Detail});
    }
  }
  // Sorting by game number merges the players' lists into one sequence for the table.
  std::sort(parties.begin(), parties.end(),
            [](const PartiesARevoir::TPartieFautive& a, const PartiesARevoir::TPartieFautive& b) {
              return a.Numero < b.Numero;
            });
  // An empty FichierMatch makes Section drop the replay column and say the games cannot be
  // replayed.
  return PartiesARevoir::Section(parties, total, s.Deroulement.FichierMatch, s.Quoi());
}

// Per player: its thinking times per move drawn, then in figures with its reload times.
std::string Reflexion(const TSommaire& s) {
  std::string html = "<section><h2>Temps de réflexion par coup</h2><div class=\"deux\">";
  for (int i : s.Ordre) {
    const THistogramme& h = s.Bilan.Joueur(i).Reflexion;
    // With no move recorded the plot is replaced by a sentence, since the histogram needs bars. A
    // tournament draws every player in A's colour; a match gives B its own.
    html += "<figure><h3>" + NomHtml(s, i) + "</h3>" +
            (h.Nombre() == 0 ? std::string("<p>Aucun coup.</p>")
                             : RapportGraphiques::Reflexion(h, s.Noms[static_cast<std::size_t>(i)],
                                                            s.Tournoi() || i == kA ? "a" : "b")) +
            "</figure>";
  }
  // The legend states the histogram's precision, taken from THistogramme::kPrecision.
  html +=
      "</div><p class=\"legende\">Le tireté noir marque la médiane, le pointillé rouge le "
      "99ᵉ centile : 1 coup sur 100 a pris plus longtemps. Médiane et centile sont lus dans "
      "des classes de valeurs, à " +
      Typographie::Pourcent(THistogramme::kPrecision, kPage) +
      " près, et jamais hors des temps mesurés.</p>";
  // Seven titles, matched in order by the seven cells the lambda returns.
  const std::vector<std::string> titres = {
      "coups",        "moyenne (µs)",           "minimum (µs)", "médiane (µs)", "99ᵉ centile (µs)",
      "maximum (µs)", "rechargement moyen (µs)"};
  return html +
         ParJoueur(s, titres,
                   [](const TBilan::TJoueur& j) {
                     const THistogramme& h = j.Reflexion;
                     return std::vector<std::string>{
                         Typographie::Entier(static_cast<std::int64_t>(h.Nombre()), kPage),
                         Micro(h.Moyenne()),
                         Micro(static_cast<double>(h.Min())),
                         Micro(static_cast<double>(h.Quantile(0.5))),
                         Micro(static_cast<double>(h.Quantile(0.99))),
                         Micro(static_cast<double>(h.Max())),
                         Micro(j.Rechargement.Moyenne())};
                   }) +
         "</section>";
}

}  // namespace

// A match's page opens on A's figures against B and what the match was, a tournament's on its
// rating list and crosstable; then each player's losses, faults and times, for both.
std::string Page(const TSommaire& s) {
  // The style goes inline so the page needs no other file.
  std::string html =
      "<!DOCTYPE html>\n<html lang=\"fr\"><head><meta charset=\"utf-8\">"
      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">" +
      // A run still going: the browser fetches the page again, which the run keeps rewriting.
      (s.Deroulement.EnCours > 0 ? "<meta http-equiv=\"refresh\" content=\"" +
                                       std::to_string(s.Deroulement.EnCours) + "\">"
                                 : std::string()) +
      "<title>" + Titre(s) + "</title><style>" + kStyle + TableauxHtml::kStyle +
      "</style></head><body>";
  html += Entete(s);
  if (s.Tournoi()) {
    // A tournament's rating list and crosstable come from TableauxHtml, built from the summary's
    // data and grid.
    html += Remarques(s) + TableauxHtml::Html(s.Donnees()) +
            TableauxHtml::HtmlCroise(s.Donnees(), s.Grille());
  } else {
    // A match's order: cards, remarks, its description, then plots and results.
    html += Cartes(s.Bilan, s.Identite) + Remarques(s) + Identite(s) + Match(s);
  }
  html += Defaites(s) + Fautives(s) + Reflexion(s);
  // A tournament's description goes after the per-player sections, where a match's came near the
  // top.
  if (s.Tournoi()) html += Identite(s);
  // The footer repeats the run's date, escaped as in the header.
  html += "<footer>Rapport produit par vorpex-arene, " + Echappe(s.Deroulement.Date) + ".</footer>";
  return html + "</body></html>\n";
}

}  // namespace RapportHtml
