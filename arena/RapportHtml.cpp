/*
 * Builds the match report as one self-contained HTML page: the style sheet is inlined and the
 * plots are SVG made by Graphique, so the file needs nothing beside it. Page joins the sections in
 * a fixed order, each helper returning a finished HTML fragment drawn from the TBilan figures, the
 * TIdentite settings and the TContexte of the run. Text from the players, files, date and command
 * line passes through Echappe before it enters the markup, while labels written here go in as they
 * are. The two plots need at least one curve point and are skipped otherwise.
 */
#include "RapportHtml.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Graphique.h"
#include "PartiesARevoir.h"
#include "Stats.h"

namespace RapportHtml {

namespace {

using Graphique::Echappe;

// The page's look. The plots' colours are here and nowhere else.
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
.carte .valeur { display: block; font-size: 26px; font-weight: bold; line-height: 1.2; }
.carte .libelle { display: block; color: var(--pale); font-size: 13px; }
.carte.h1 .valeur { color: var(--h1); } .carte.h0 .valeur { color: var(--h0); }
.carte.h1 .valeur, .carte.h0 .valeur { font-size: 21px; line-height: 31px; white-space: nowrap; }
.remarques { border-left: 4px solid var(--b); background: #fdf3e8; padding: 8px 14px;
  margin: 0 0 22px; }
.remarques p { margin: 4px 0; }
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
svg.graphique { width: 100%; height: auto; display: block; }
svg text { font: 12px system-ui, "DejaVu Sans", "Liberation Sans", sans-serif; fill: var(--pale); }
svg .titre-axe { font-size: 13px; fill: var(--encre); }
svg .grille { stroke: #e6e9ee; stroke-width: 1; }
svg .cadre { fill: none; stroke: #aab1bc; stroke-width: 1; }
svg .trait { fill: none; stroke-width: 2.5; stroke-linejoin: round; }
svg .trait.elo { stroke: var(--a); } svg .bande.elo { fill: var(--a-bande); }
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
.deux h3 { font-size: 15px; margin: 0 0 4px; }
figure { margin: 0; }
svg .etiquette { paint-order: stroke; stroke: #fff; stroke-width: 3px; stroke-linejoin: round; }
footer { color: var(--pale); font-size: 12px; border-top: 1px solid var(--filet); padding-top: 8px; }
@media (max-width: 700px) { .deux { grid-template-columns: 1fr; } }
@media print {
  @page { margin: 14mm; }
  body { max-width: none; padding: 0; font-size: 10.5pt; }
  .cartes, .carte, figure, svg, tr, .legende { break-inside: avoid; }
  h2 { break-after: avoid; }
  .carte { background: none; flex-basis: 110px; }
  .deux { grid-template-columns: 1fr 1fr; }
}
)";

// Fins lays these over the Defaites counts column by column and Fautives indexes them with
// static_cast<int>(TRaison), so their order must follow the TRaison values and their count
// Partie::kNbRaisons.
const char* const kRaisons[Partie::kNbRaisons] = {"Fin de partie",    "Coup illégal",
                                                  "Plantage",         "Temps dépassé",
                                                  "Réponse invalide", "Limite de coups"};

// Escaped here, so callers put the name into markup as is.
std::string NomJoueur(const TIdentite& id, int j) {
  return Echappe(id.Joueurs[static_cast<std::size_t>(j)].Nom);
}

// A share between 0 and 1 shown as a percentage with one decimal: 0.5623 gives 56.2 %.
std::string Pourcent(double x) {
  return Fixe(100 * x, 1) + " %";
}

// Nanoseconds to microseconds with one decimal: 1534 ns gives 1.5.
std::string Micro(double ns) {
  return Fixe(ns / 1000, 1);
}

// classe adds a second CSS class, h1 or h0, which the style uses to colour the value green or red.
std::string Carte(const std::string& valeur, const std::string& libelle,
                  const std::string& classe = "") {
  return "<div class=\"carte" + (classe.empty() ? "" : " " + classe) +
         "\"><span class=\"valeur\">" + valeur + "</span><span class=\"libelle\">" + libelle +
         "</span></div>";
}

// Neither argument is escaped: callers escape what needs it and may pass markup, such as the
// colour patch.
std::string Ligne(const std::string& titre, const std::string& valeur) {
  return "<tr><th>" + titre + "</th><td>" + valeur + "</td></tr>";
}

std::string Entete(const TIdentite& id, const TContexte& c) {
  return "<header><p class=\"surtitre\">vorpex-arene · rapport de match</p><h1><span "
         "class=\"a\">" +
         NomJoueur(id, kA) + "</span> <span class=\"contre\">contre</span> <span class=\"b\">" +
         NomJoueur(id, kB) + "</span></h1><p class=\"date\">" + Echappe(c.Date) + "</p></header>";
}

// The Elo card's label carries the margin only when both the estimate and its margin are finite.
// The games card counts against the whole match, or against this tranche's share of it when the
// run plays a tranche.
std::string Cartes(const TBilan& b, const TIdentite& id) {
  const Stats::TEstimation e = Stats::Estime(b.Trinome());
  std::string marge = "Elo de A";
  if (std::isfinite(e.Elo) && std::isfinite(e.Marge())) marge += " (± " + Fixe(e.Marge(), 1) + ")";
  const int total = id.Tranche.Entiere() ? id.Parties : id.Tranche.NbParties(id.Parties);
  std::string html = "<section class=\"cartes\">" + Carte(Echappe(Elo(e.Elo)), marge) +
                     Carte(Pourcent(e.Score), "Score de A") +
                     Carte(Pourcent(Stats::LOS(b.Trinome())), "Probabilité que A soit meilleur") +
                     Carte(std::to_string(b.Parties()) + " / " + std::to_string(total), "Parties");
  // Shown only when a test was asked for; once decided, the card takes the h1 or h0 class.
  if (b.Sprt()) {
    const Stats::TDecision d = b.Decision();
    html += d == Stats::TDecision::EnCours
                ? Carte("en cours", "SPRT, LLR " + Fixe(b.LLR(), 2))
                : Carte(std::string(NomDecision(d)) + " acceptée", "SPRT, LLR " + Fixe(b.LLR(), 2),
                        d == Stats::TDecision::H1 ? "h1" : "h0");
  }
  return html + "</section>";
}

std::string Remarques(const TContexte& c) {
  // No remarks means no box at all.
  if (c.Remarques.empty()) return {};
  std::string html = "<div class=\"remarques\">";
  for (const std::string& r : c.Remarques) html += "<p>" + Echappe(r) + "</p>";
  return html + "</div>";
}

std::string Identite(const TIdentite& id, const TContexte& c) {
  std::string html = "<section><h2>Le match</h2><table class=\"identite\">";
  for (int j : {kA, kB}) {
    const auto& joueur = id.Joueurs[static_cast<std::size_t>(j)];
    html += Ligne(std::string("<span class=\"pastille ") + (j == kA ? "a" : "b") +
                      "\"></span>Joueur " + LettreDe(j),
                  "<strong>" + Echappe(joueur.Nom) + "</strong> <span class=\"fichier\">" +
                      Echappe(joueur.Fichier) + "</span>");
  }
  // Random openings are shown with their ply count and seed; openings from a file are shown with
  // how many were read.
  html += Ligne("Ouvertures", id.FichierOuvertures.empty()
                                  ? std::to_string(id.PlisOuverture) + " coups au hasard, graine " +
                                        std::to_string(id.Graine)
                                  : std::to_string(id.NbOuvertures) + " lues dans " +
                                        Echappe(id.FichierOuvertures));
  html += Ligne("Parties", std::to_string(id.Parties) + ", en paires : chaque ouverture jouée " +
                               "une fois avec chaque couleur");
  // Shown only when this run covers part of the match.
  if (!id.Tranche.Entiere()) {
    html += Ligne("Tranche", id.Tranche.Texte() + " : " +
                                 std::to_string(id.Tranche.NbParties(id.Parties)) + " parties");
  }
  html += Ligne("Limites", std::to_string(id.CoupsMax) + " coups par partie, " +
                               std::to_string(id.TempsMaxMs) + " ms par coup");
  if (id.Sprt) {
    html += Ligne("SPRT", "H0 : Elo = " + Fixe(id.Sprt->Elo0, 1) +
                              ", H1 : Elo = " + Fixe(id.Sprt->Elo1, 1) + ", alpha " +
                              Fixe(id.Sprt->Alpha, 3) + ", beta " + Fixe(id.Sprt->Beta, 3));
  }
  // Listed only when files were merged into this report, one per line.
  if (!c.Fichiers.empty()) {
    std::string fichiers;
    for (const std::string& f : c.Fichiers) {
      fichiers += (fichiers.empty() ? "" : "<br>") + Echappe(f);
    }
    html += Ligne("Fichiers réunis", fichiers);
  }
  html += Ligne("Commande", "<code>" + Echappe(c.Commande) + "</code>");
  return html + "</table></section>";
}

std::string Resultats(const TBilan& b) {
  const Stats::TTrinome& t = b.Trinome();
  const Stats::TEstimation e = Stats::Estime(t);
  std::string html = "<section><h2>Bilan, du point de vue de A</h2><table>";
  html +=
      Ligne("Résultats", std::to_string(t.Victoires) + " victoires, " + std::to_string(t.Nulles) +
                             " nulles, " + std::to_string(t.Defaites) + " défaites");
  html += Ligne("Score", Pourcent(e.Score));
  html += Ligne("Elo", Echappe(EloEtMarge(e)));
  html += Ligne("LOS", Pourcent(Stats::LOS(t)));
  std::string paires;
  // A pair of games scores 0 to 2 in half points; Paires holds how many pairs fell on each of
  // these five steps.
  const char* points[] = {"0", "½", "1", "1½", "2"};
  for (std::size_t i = 0; i < 5; ++i) {
    paires += (i ? ", " : "") + std::to_string(b.Pentanome().Paires[i]) + " à " + points[i];
  }
  html += Ligne("Paires par points", paires);
  html += Ligne("Elo par paires", Echappe(EloEtMarge(Stats::Estime(b.Pentanome()))));
  if (const auto& s = b.Sprt()) {
    html += Ligne("SPRT", "LLR " + Fixe(b.LLR(), 2) + " entre " + Fixe(s->BorneBasse(), 2) +
                              " et " + Fixe(s->BorneHaute(), 2) + ", " +
                              (b.Decision() == Stats::TDecision::EnCours
                                   ? std::string("en cours")
                                   : std::string(NomDecision(b.Decision())) + " acceptée"));
  }
  return html + "</table></section>";
}

// The axis of Elo: the estimates once the first games' noise is past, the final interval and
// zero, with some room; the early, wide bands go past its edges.
Graphique::TAxe AxeElo(const std::vector<TCourbe::TPoint>& points) {
  // depuis skips the first, noisiest estimates: with 500 games it is 50, with 40 games 10, with 5
  // games 5, so the last point always counts. bas and haut start at 0, so zero is always inside,
  // and values that are not finite are ignored.
  const std::int64_t n = points.back().Trinome.Parties();
  const std::int64_t depuis = std::min<std::int64_t>(n, std::max<std::int64_t>(10, n / 10));
  double bas = 0, haut = 0;
  const auto retiens = [&](double v) {
    if (std::isfinite(v)) bas = std::min(bas, v), haut = std::max(haut, v);
  };
  for (const TCourbe::TPoint& p : points) {
    if (p.Trinome.Parties() >= depuis) retiens(Stats::Estime(p.Trinome).Elo);
  }
  const Stats::TEstimation fin = Stats::Estime(points.back().Trinome);
  retiens(fin.EloBas);
  retiens(fin.EloHaut);
  // A span under 50 Elo is widened by 25 each way, then 8 % of it is added on each side: -30 to 10
  // becomes -55 to 35, then -62.2 to 42.2.
  if (haut - bas < 50) bas -= 25, haut += 25;
  const double marge = (haut - bas) * 0.08;
  return {bas - marge, haut + marge, "Elo de A", false};
}

std::string CourbeElo(const std::vector<TCourbe::TPoint>& points) {
  Graphique::TTrace t;
  t.Titre = "Estimation de l'Elo de A et son intervalle à 95 % selon le nombre de parties";
  t.X = {0, static_cast<double>(points.back().Trinome.Parties()), "parties jouées", false, true};
  t.Y = AxeElo(points);
  Graphique::TSerie s;
  s.Classe = "elo";
  for (const TCourbe::TPoint& p : points) {
    const Stats::TEstimation e = Stats::Estime(p.Trinome);
    s.X.push_back(static_cast<double>(p.Trinome.Parties()));
    s.Y.push_back(e.Elo);
    s.Bas.push_back(e.EloBas);
    s.Haut.push_back(e.EloHaut);
  }
  t.Series.push_back(std::move(s));
  t.Horizontaux.push_back({0, "0 : force égale", "zero"});
  std::string legende =
      "Le trait est l'estimation après chaque partie, la bande son intervalle de confiance à "
      "95 % ; elle se resserre à mesure que les parties s'ajoutent.";
  // Extra sentence only when the final estimate is not finite.
  if (!std::isfinite(Stats::Estime(points.back().Trinome).Elo)) {
    legende +=
        " Tant qu'un joueur gagne toutes les parties, l'estimation est infinie : le trait "
        "longe alors le bord du graphique.";
  }
  return "<section><h2>Elo de A au fil des parties</h2>" + Graphique::Courbes(t) +
         "<p class=\"legende\">" + legende + "</p></section>";
}

std::string CourbeSprt(const std::vector<TCourbe::TPoint>& points, const Stats::TSprt& sprt) {
  Graphique::TTrace t;
  t.Titre = "Rapport de vraisemblance du SPRT selon le nombre de parties, et ses deux bornes";
  t.Hauteur = 260;
  t.X = {0, static_cast<double>(points.back().Trinome.Parties()), "parties jouées", false, true};
  // The range starts from both bounds, so both lines are always on the plot, then widens to every
  // LLR reached, with 8 % added on each side.
  double bas = sprt.BorneBasse(), haut = sprt.BorneHaute();
  Graphique::TSerie s;
  s.Classe = "llr";
  for (const TCourbe::TPoint& p : points) {
    s.X.push_back(static_cast<double>(p.Trinome.Parties()));
    s.Y.push_back(p.LLR);
    bas = std::min(bas, p.LLR), haut = std::max(haut, p.LLR);
  }
  const double marge = (haut - bas) * 0.08;
  t.Y = {bas - marge, haut + marge, "LLR", false};
  t.Series.push_back(std::move(s));
  t.Horizontaux.push_back({sprt.BorneHaute(), "H1 acceptée : " + Fixe(sprt.BorneHaute(), 2), "h1"});
  t.Horizontaux.push_back({sprt.BorneBasse(), "H0 acceptée : " + Fixe(sprt.BorneBasse(), 2), "h0"});
  return "<section><h2>SPRT : H0 (Elo " + Fixe(sprt.Elo0, 1) + ") contre H1 (Elo " +
         Fixe(sprt.Elo1, 1) + ")</h2>" + Graphique::Courbes(t) +
         "<p class=\"legende\">Le test s'arrête dès que le rapport de vraisemblance (LLR, "
         "calculé sur les paires) franchit une borne.</p></section>";
}

std::string Fins(const TBilan& b, const TIdentite& id) {
  std::string html = "<section><h2>Parties perdues, par raison</h2><table><thead><tr><th></th>";
  for (const char* r : kRaisons) html += std::string("<th class=\"n\">") + r + "</th>";
  html += "</tr></thead>";
  for (int j : {kA, kB}) {
    html += std::string("<tr><th><span class=\"pastille ") + (j == kA ? "a" : "b") + "\"></span>" +
            LettreDe(j) + " " + NomJoueur(id, j) + "</th>";
    // One cell per reason, in kRaisons' order.
    for (std::int64_t n : b.Joueur(j).Defaites)
      html += "<td class=\"n\">" + std::to_string(n) + "</td>";
    html += "</tr>";
  }
  return html + "</table></section>";
}

// The games lost by a fault, A's then B's, with the command that replays each.
std::string Fautives(const TBilan& b, const TIdentite& id, const TContexte& c) {
  // The total comes from NbFautes and goes to PartiesARevoir apart from the list. The list is
  // sorted by game number, so A's and B's faults come mixed, in the order of their numbers.
  std::vector<TPartieFautive> parties;
  std::int64_t total = 0;
  for (int j : {kA, kB}) {
    total += b.Joueur(j).NbFautes();
    for (const TBilan::TFaute& f : b.Joueur(j).Fautes) {
      parties.push_back({f.Numero, std::string(1, LettreDe(j)) + " " + NomJoueur(id, j),
                         kRaisons[static_cast<int>(f.Raison)], f.Detail});
    }
  }
  std::sort(parties.begin(), parties.end(),
            [](const TPartieFautive& a, const TPartieFautive& b) { return a.Numero < b.Numero; });
  return PartiesARevoir(parties, total, c.FichierMatch);
}

std::string HistogrammeReflexion(const THistogramme& h, int j, const TIdentite& id) {
  const std::string titre = std::string(1, LettreDe(j)) + " " + NomJoueur(id, j);
  // A player with no move gets a note instead of a plot.
  if (h.Nombre() == 0) return "<figure><h3>" + titre + "</h3><p>Aucun coup.</p></figure>";
  Graphique::TTrace t;
  t.Titre = "Répartition des temps de réflexion par coup de " +
            id.Joueurs[static_cast<std::size_t>(j)].Nom;
  t.Largeur = 460, t.Hauteur = 240;
  std::vector<Graphique::TBarre> barres;
  double plus = 0;
  std::uint64_t montres = 0;
  // The rare slowest moves would squeeze the rest into a corner: the table gives the max.
  for (const THistogramme::TBarre& b : h.Barres(36, h.Quantile(0.999))) {
    barres.push_back({b.Bas / 1000, b.Haut / 1000, static_cast<double>(b.Nombre)});
    plus = std::max(plus, static_cast<double>(b.Nombre));
    montres += b.Nombre;
  }
  std::string legende;
  if (montres < h.Nombre()) {
    legende = "<p class=\"legende\">" + std::to_string(h.Nombre() - montres) +
              " coups plus lents, jusqu'à " + Micro(static_cast<double>(h.Max())) +
              " µs, sont hors du graphique.</p>";
  }
  // The axis runs from the first bar's low edge to the last bar's high edge on a log scale, and
  // the value axis leaves 12 % of room above the tallest bar.
  t.X = {barres.front().Bas, barres.back().Haut, "µs par coup (échelle logarithmique)", true};
  t.Y = {0, plus * 1.12, "coups", false};
  // Quantiles are in nanoseconds like the histogram, hence the division to reach the microsecond
  // axis.
  t.Verticaux.push_back({static_cast<double>(h.Quantile(0.5)) / 1000, "médiane", "mediane"});
  t.Verticaux.push_back({static_cast<double>(h.Quantile(0.99)) / 1000, "99e c.", "p99"});
  return "<figure><h3>" + titre + "</h3>" + Graphique::Barres(t, barres, j == kA ? "a" : "b") +
         legende + "</figure>";
}

std::string Reflexion(const TBilan& b, const TIdentite& id) {
  std::string html = "<section><h2>Temps de réflexion par coup</h2><div class=\"deux\">";
  for (int j : {kA, kB}) html += HistogrammeReflexion(b.Joueur(j).Reflexion, j, id);
  html +=
      "</div><p class=\"legende\">Le tireté noir marque la médiane, le pointillé rouge le 99e "
      "centile : 1 coup sur 100 a pris plus longtemps.</p><table><thead><tr><th></th><th "
      "class=\"n\">coups</th><th class=\"n\">moyenne "
      "(µs)</th><th class=\"n\">médiane</th><th class=\"n\">99e centile</th><th "
      "class=\"n\">max</th><th class=\"n\">rechargement moyen (µs)</th></tr></thead>";
  for (int j : {kA, kB}) {
    const TBilan::TJoueur& joueur = b.Joueur(j);
    const THistogramme& h = joueur.Reflexion;
    html += std::string("<tr><th>") + LettreDe(j) + " " + NomJoueur(id, j) + "</th>";
    // Every column but the move count is in microseconds; the reload column comes from
    // Rechargement, not from the thinking-time histogram.
    for (const std::string& v :
         {std::to_string(h.Nombre()), Micro(h.Moyenne()),
          Micro(static_cast<double>(h.Quantile(0.5))), Micro(static_cast<double>(h.Quantile(0.99))),
          Micro(static_cast<double>(h.Max())), Micro(joueur.Rechargement.Moyenne())}) {
      html += "<td class=\"n\">" + v + "</td>";
    }
    html += "</tr>";
  }
  return html + "</table></section>";
}

}  // namespace

std::string Page(const TBilan& b, const TIdentite& id, const TContexte& c) {
  std::string html =
      "<!DOCTYPE html>\n<html lang=\"fr\"><head><meta charset=\"utf-8\">"
      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
      "<title>Match " +
      NomJoueur(id, kA) + " contre " + NomJoueur(id, kB) + "</title><style>" + kStyle +
      "</style></head><body>";
  html += Entete(id, c) + Cartes(b, id) + Remarques(c) + Identite(id, c);
  // With no curve point both plots are left out, since their axes are built from points.back().
  const std::vector<TCourbe::TPoint> points = b.Courbe().Points();
  if (!points.empty()) {
    html += CourbeElo(points);
    if (b.Sprt()) html += CourbeSprt(points, *b.Sprt());
  }
  html += Resultats(b) + Fins(b, id) + Fautives(b, id, c) + Reflexion(b, id);
  html += "<footer>Rapport produit par vorpex-arene, " + Echappe(c.Date) + ".</footer>";
  return html + "</body></html>\n";
}

}  // namespace RapportHtml
