/*
 * Builds the report page's two HTML sections from a TDonnees. Html writes the rating list in
 * Liste.Ordre, with tier headings, ranks, ratings, margins, scores and LOS, and an SVG drawing of
 * each rated player's interval. HtmlCroise writes an optional grid coloured by score, then a
 * collapsible list of pairings. Echelle computes one scale for the whole list, and both Graduation
 * and Dessin place ratings through its X, so the header's ticks line up with every row's drawing.
 * kStyle styles the classes these functions emit.
 */
#include "rapport/TableauxHtml.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "rapport/Bilan.h"
#include "rapport/Graphique.h"

namespace TableauxHtml {

namespace {

using Classement::TStatut;
using Graphique::Echappe;
using Tableaux::Appariements;
using Tableaux::EloOuStatut;
using Tableaux::Notes;
using Tableaux::TDonnees;
using Typographie::TTypo;

// Page typography: decimal comma, true minus and thin-space grouping, for text shown in cells.
std::string Fixe(double x, int decimales) {
  return Typographie::Decimal(x, decimales, TTypo::Page);
}

// Headings for the five pair counts, from 0 to 2 points in half steps, in the order of
// Pentanome.Paires.
const char* const kPoints[5] = {"0", "½", "1", "1½", "2"};

// The drawing of one rating: its interval on the list's common scale.
constexpr double kLargeur = 200, kHauteur = 22, kBord = 12;

// SVG coordinates are written with %.1f rather than Fixe, because Fixe's page typography would
// give a decimal comma, which SVG attributes cannot parse.
std::string Nombre(double x) {
  char texte[32];
  std::snprintf(texte, sizeof texte, "%.1f", x);
  return texte;
}

// X keeps kBord free on each side: Bas maps to 12 and Haut to 188, and values outside are clamped
// to those edges. With Bas −100 and Haut 100, an Elo of 0 gives 12 + 176 × 0.5 = 100. Haut − Bas
// must not be zero, which Echelle ensures.
struct TEchelle {
  double Bas = -1, Haut = 1;
  double Reference = 0;  // the anchor's rating, or the mean
  double X(double elo) const {
    return kBord + (kLargeur - 2 * kBord) * std::clamp((elo - Bas) / (Haut - Bas), 0.0, 1.0);
  }
};

// From the lowest bound to the highest, the reference within, with some room.
std::optional<TEchelle> Echelle(const Classement::TListe& l) {
  // With no rated player there is no scale, and Html then leaves out the drawing column.
  if (l.Cotes == 0) return std::nullopt;
  TEchelle e;
  e.Reference = l.Ancre ? l.Ancre->Elo : 0;
  // Starting the bounds at the reference keeps the reference line inside the drawing, even when
  // every interval lies on one side of it.
  e.Bas = e.Haut = e.Reference;
  for (const Classement::TJoueur& j : l.Joueurs) {
    if (j.Statut != TStatut::Cote) continue;
    e.Bas = std::min(e.Bas, j.Elo - j.Marge);
    e.Haut = std::max(e.Haut, j.Elo + j.Marge);
  }
  // A span under 20, for instance a lone anchor with no margin, is widened by 10 on each side so
  // that X never divides by zero. With Bas = Haut = 0 this gives −10 to 10, and then −10.8 to 10.8
  // after the 4 % room below.
  if (e.Haut - e.Bas < 20) e.Bas -= 10, e.Haut += 10;
  const double marge = (e.Haut - e.Bas) * 0.04;
  e.Bas -= marge, e.Haut += marge;
  return e;
}

// The viewBox equals the width and height, so the x values from TEchelle::X are in pixels.
std::string Svg(const std::string& classe, const std::string& contenu) {
  return "<svg class=\"" + classe + "\" width=\"" + Nombre(kLargeur) + "\" height=\"" +
         Nombre(kHauteur) + "\" viewBox=\"0 0 " + Nombre(kLargeur) + " " + Nombre(kHauteur) +
         "\" aria-hidden=\"true\">" + contenu + "</svg>";
}

// The ticks come from Graphique::Graduations over the scale's bounds, labelled as signed Elo, and
// are placed with the same X as the rows' drawings.
std::string Graduation(const TEchelle& e) {
  std::string svg;
  for (double v : Graphique::Graduations(e.Bas, e.Haut, 4)) {
    svg += "<text x=\"" + Nombre(e.X(v)) + "\" y=\"15\" text-anchor=\"middle\">" +
           Echappe(Typographie::Elo(v, TTypo::Page)) + "</text>";
  }
  return Svg("echelle", svg);
}

// Every row gets the dashed reference line. Only rated players get the segment from Elo − Marge to
// Elo + Marge and the dot at Elo, so unrated rows keep the column's look. A zero margin draws a
// segment of no length under the dot.
std::string Dessin(const TEchelle& e, const Classement::TJoueur& j) {
  const std::string milieu = Nombre(kHauteur / 2);
  std::string svg = "<line class=\"reference\" x1=\"" + Nombre(e.X(e.Reference)) +
                    "\" y1=\"0\" x2=\"" + Nombre(e.X(e.Reference)) + "\" y2=\"" + Nombre(kHauteur) +
                    "\"/>";
  if (j.Statut == TStatut::Cote) {
    svg += "<line class=\"intervalle\" x1=\"" + Nombre(e.X(j.Elo - j.Marge)) + "\" y1=\"" + milieu +
           "\" x2=\"" + Nombre(e.X(j.Elo + j.Marge)) + "\" y2=\"" + milieu + "\"/>";
    svg += "<circle class=\"point\" cx=\"" + Nombre(e.X(j.Elo)) + "\" cy=\"" + milieu +
           "\" r=\"4.5\"/>";
  }
  return Svg("intervalle", svg);
}

std::string Cellule(const std::string& texte, const std::string& classe = "n") {
  return "<td class=\"" + classe + "\">" + texte + "</td>";
}

// The full name also goes in the title, because the .nom style cuts long names with an ellipsis.
// The file label is added only when it differs from the name and is not already part of it: a name
// "alpha v2" with file "v2" shows nothing more.
std::string NomEtFichier(const TDonnees& d, std::size_t i) {
  std::string html = "<strong class=\"nom\" title=\"" + Echappe(d.Noms[i]) + "\">" +
                     Echappe(d.Noms[i]) + "</strong>";
  if (d.Noms[i] != d.Fichiers[i] && d.Noms[i].find(d.Fichiers[i]) == std::string::npos) {
    html += " <span class=\"fichier\">" + Echappe(d.Fichiers[i]) + "</span>";
  }
  return html;
}

// From a pale red for a lost pairing through a pale grey to a pale green for a won one.
std::string Teinte(double score) {
  const int rouge[3] = {0xf0, 0xb3, 0xab}, neutre[3] = {0xf4, 0xf6, 0xf9},
            vert[3] = {0xa8, 0xdb, 0xb8};
  // Below one half the colour moves from red to neutral with t = 2 × score; from one half it moves
  // from neutral to green with t = 2 × score − 1. Score 0.25 gives t = 0.5, so the red channel is
  // 240 + (244 − 240) × 0.5 = 242.
  const int* de = score < 0.5 ? rouge : neutre;
  const int* a = score < 0.5 ? neutre : vert;
  const double t = score < 0.5 ? score * 2 : score * 2 - 1;
  // Eight bytes hold '#', six hex digits and the terminator. For scores within 0 to 1, t stays
  // within 0 to 1 and each channel stays within a byte.
  char texte[8];
  std::snprintf(texte, sizeof texte, "#%02x%02x%02x",
                static_cast<int>(std::lround(de[0] + (a[0] - de[0]) * t)),
                static_cast<int>(std::lround(de[1] + (a[1] - de[1]) * t)),
                static_cast<int>(std::lround(de[2] + (a[2] - de[2]) * t)));
  return texte;
}

// The names go in raw; Grille escapes the whole tooltip. The counts follow the 0-to-2 order of
// kPoints.
std::string Detail(const TDonnees& d, int i, int j, const TTableCroisee::TCase& c) {
  std::string texte = d.Noms[static_cast<std::size_t>(i)] + " contre " +
                      d.Noms[static_cast<std::size_t>(j)] + " : " +
                      std::to_string(c.Trinome.Victoires) + " victoires, " +
                      std::to_string(c.Trinome.Defaites) +
                      " défaites ; paires à 0, ½, 1, 1½, 2 "
                      "points : ";
  for (std::size_t k = 0; k < 5; ++k) {
    if (k) texte += ", ";
    texte += std::to_string(c.Pentanome.Paires[k]);
  }
  return texte;
}

// Rows and columns both follow Liste.Ordre, so the cell in row k and column m is the k-th ranked
// player against the m-th. Column headings are rank numbers, with the name as their title.
std::string Grille(const TDonnees& d) {
  const std::vector<int>& ordre = d.Liste.Ordre;
  std::string html = "<div class=\"defile\"><table class=\"croise\"><thead><tr><th></th>";
  for (std::size_t k = 0; k < ordre.size(); ++k) {
    html += "<th class=\"n\" title=\"" + Echappe(d.Noms[static_cast<std::size_t>(ordre[k])]) +
            "\">" + std::to_string(k + 1) + "</th>";
  }
  html += "</tr></thead>";
  for (std::size_t k = 0; k < ordre.size(); ++k) {
    const int i = ordre[k];
    html += "<tr><th><span class=\"rang\">" + std::to_string(k + 1) + "</span> " +
            "<span class=\"nom\">" + Echappe(d.Noms[static_cast<std::size_t>(i)]) + "</span></th>";
    for (int j : ordre) {
      if (j == i) {
        html += "<td class=\"soi\"></td>";
        continue;
      }
      const TTableCroisee::TCase c = d.Table.Case(i, j);
      // A pairing that never played leaves a blank, uncoloured cell.
      if (c.Trinome.Parties() == 0) {
        html += "<td></td>";
        continue;
      }
      // The colour comes from the share of games the row's player won: 6 wins in 10 games gives
      // 0.6, a pale green. The cell's text is the win count alone.
      const double score =
          static_cast<double>(c.Trinome.Victoires) / static_cast<double>(c.Trinome.Parties());
      html += "<td class=\"n\" style=\"background:" + Teinte(score) + "\" title=\"" +
              Echappe(Detail(d, i, j, c)) + "\">" + std::to_string(c.Trinome.Victoires) + "</td>";
    }
    html += "</tr>";
  }
  return html + "</table></div>";
}

// Writes one row per pairing from Appariements, in that order, with the first player's wins and
// losses and the five pair counts.
std::string ListeAppariements(const TDonnees& d, bool grille) {
  const std::vector<std::pair<int, int>> appariements = Appariements(d);
  std::string lignes;
  for (const auto& [i, j] : appariements) {
    const TTableCroisee::TCase c = d.Table.Case(i, j);
    lignes += "<tr><td>" + NomEtFichier(d, static_cast<std::size_t>(i)) + "</td><td>" +
              NomEtFichier(d, static_cast<std::size_t>(j)) + "</td>" +
              // One score, never broken across two lines.
              Cellule(std::to_string(c.Trinome.Victoires) + "\u00A0–\u00A0" +
                          std::to_string(c.Trinome.Defaites),
                      "n score");
    // One cell per pair count, in the order of the headings written from kPoints.
    for (std::int64_t n : c.Pentanome.Paires) lignes += Cellule(std::to_string(n));
    lignes += "</tr>";
  }
  // Open when it is short enough to read, or when there is no grid.
  const bool ouverte = !grille || appariements.size() <= 28;
  // With a grid, the list starts closed beyond 28 pairings, which is eight players who all meet.
  std::string html =
      std::string("<details") + (ouverte ? " open" : "") + "><summary>" +
      std::to_string(appariements.size()) +
      " appariements : score, et paires par points du premier joueur</summary>"
      "<div class=\"defile\"><table><thead><tr><th>Premier joueur</th><th>Second</th><th "
      "class=\"n\">Score</th>";
  for (const char* p : kPoints) html += std::string("<th class=\"n\">") + p + "</th>";
  return html + "</tr></thead>" + lignes + "</table></div></details>";
}

}  // namespace

// Below 600 pixels wide the drawing column is hidden. In print, details blocks are shown as plain
// blocks.
const char* const kStyle = R"(
.defile { overflow-x: auto; }
table.classement td, table.classement th { white-space: nowrap; }
table.classement td.dessin, table.classement th.dessin { padding: 2px 6px; width: 200px; }
svg.intervalle, svg.echelle { display: block; }
svg.intervalle .intervalle { stroke: var(--a); stroke-width: 3; stroke-linecap: round; }
svg.intervalle .point { fill: var(--a); }
svg.intervalle .reference { stroke: #7d8593; stroke-width: 1; stroke-dasharray: 3 3; }
table.classement tr.palier th { color: var(--pale); font-weight: normal; font-size: 13px;
  white-space: normal; padding-top: 10px; }
table.classement .ic { font-size: 12px; color: var(--pale); }
td.score { white-space: nowrap; }
@media (max-width: 600px) {
  table.classement td.dessin, table.classement th.dessin { display: none; }
  table.classement { font-size: 14px; }
  /* The whole name, on two lines if it must: a teacher reads the author's. */
  table.classement .nom { max-width: 8em; white-space: normal; overflow-wrap: anywhere; }
  table.classement td, table.classement th { padding: 4px 3px; }
}
svg.echelle text { font-size: 11px; }
table.croise { width: auto; }
table.croise th, table.croise td { padding: 3px 6px; border: 1px solid #fff; font-size: 13px; }
table.croise thead th { text-align: center; }
table.croise tbody th, table.croise tr > th { white-space: nowrap; font-weight: normal; }
table.classement .fichier { display: block; font-size: 12px; }
.nom { display: inline-block; max-width: 14em; overflow: hidden; text-overflow: ellipsis;
  white-space: nowrap; vertical-align: bottom; }
table.croise td.soi { background: var(--filet); }
.rang { display: inline-block; min-width: 1.6em; color: var(--pale); text-align: right; }
details summary { cursor: pointer; color: var(--pale); margin: 8px 0; }
@media print { details { display: block; } }
)";

std::string Html(const TDonnees& d) {
  const std::optional<TEchelle> echelle = Echelle(d.Liste);
  // On a phone the interval stands under the rating, and the games and the drawing go: the
  // score and the LOS stay in sight.
  std::string html =
      "<section><h2>Classement</h2><div class=\"defile\"><table class=\"classement\"><thead><tr>"
      "<th class=\"n\">Rang</th><th>Joueur</th><th class=\"n\">Elo</th><th class=\"n large\">IC "
      "95 %</th><th class=\"n large\">Parties</th><th class=\"n\">Score</th><th "
      "class=\"n\">LOS</th>";
  // The drawing column's heading carries the graduation.
  if (echelle) html += "<th class=\"dessin\">" + Graduation(*echelle) + "</th>";
  html += "</tr></thead>";
  // A tier heading spans every column: 8 with the drawing, 7 without.
  const int colonnes = echelle ? 8 : 7;
  const std::vector<int>& ordre = d.Liste.Ordre;
  for (std::size_t k = 0; k < ordre.size(); ++k) {
    const std::size_t i = static_cast<std::size_t>(ordre[k]);
    const Classement::TJoueur& j = d.Liste.Joueurs[i];
    // A heading is written only when there are several tiers, and only on the row of the player
    // who is the tier's first member. A player whose Palier is negative never opens one.
    if (d.Liste.Paliers.size() > 1 && j.Palier >= 0 &&
        d.Liste.Paliers[static_cast<std::size_t>(j.Palier)].Membres.front() == ordre[k]) {
      html += "<tr class=\"palier\"><th colspan=\"" + std::to_string(colonnes) + "\">" +
              Echappe(Tableaux::Palier(d, static_cast<std::size_t>(j.Palier))) + "</th></tr>";
    }
    const bool cote = j.Statut == TStatut::Cote;
    // A rated player shows "± " and the margin when it is positive, and "ancre" otherwise; an
    // unrated player shows nothing.
    const std::string marge = cote ? (j.Marge > 0 ? "±\u00A0" + Fixe(j.Marge, 1) : "ancre") : "";
    // The score cell is wins over games as a percent, blank with no games. LOS is indexed by rank
    // position k, not by player index; a missing or empty entry leaves the cell blank.
    html +=
        "<tr>" + Cellule(Echappe(Tableaux::RangTexte(j))) + "<td>" + NomEtFichier(d, i) + "</td>" +
        Cellule(Echappe(EloOuStatut(j, TTypo::Page)) +
                (marge.empty() ? "" : "<span class=\"etroit ic\">" + marge + "</span>")) +
        Cellule(marge, "n large") + Cellule(std::to_string(j.Parties), "n large") +
        Cellule(j.Parties ? Typographie::Pourcent(
                                static_cast<double>(j.Victoires) / static_cast<double>(j.Parties),
                                TTypo::Page)
                          : "") +
        Cellule(k < d.Liste.LOS.size() && d.Liste.LOS[k]
                    ? Echappe(Typographie::Los(*d.Liste.LOS[k], TTypo::Page))
                    : "");
    if (echelle) html += "<td class=\"dessin\">" + Dessin(*echelle, j) + "</td>";
    html += "</tr>";
  }
  html += "</table></div>";
  // Each note from Tableaux::Notes becomes its own escaped paragraph under the table.
  for (const std::string& note : Notes(d, TTypo::Page))
    html += "<p class=\"legende\">" + Echappe(note) + "</p>";
  return html + "</section>";
}

// The grid and its legend appear only when grille is set. The pairing list always follows, and
// grille decides whether it starts open.
std::string HtmlCroise(const TDonnees& d, bool grille) {
  std::string html = "<section><h2>Tableau croisé</h2>";
  if (grille) {
    html +=
        "<p class=\"legende\">Chaque case donne les victoires du joueur de la ligne contre "
        "celui de la colonne, sur un fond d'autant plus vert qu'il a gagné l'appariement, "
        "d'autant plus rouge qu'il l'a perdu ; le détail s'affiche au survol.</p>" +
        Grille(d);
  }
  return html + ListeAppariements(d, grille) + "</section>";
}

}  // namespace TableauxHtml
