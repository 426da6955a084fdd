/*
 * Builds the tournament report as one HTML page. Page joins the sections in a fixed order: a
 * header with the title and date, any notices, the rating list and crosstable drawn by Palmares,
 * the fault table, the identity table and a footer. The style of the match report and of Palmares
 * is inlined in the head. Text from names, files and the command goes through Echappe, while
 * section builders pass ready HTML to one another.
 */
#include "RapportTournoi.h"

#include "Graphique.h"
#include "RapportHtml.h"

namespace RapportTournoi {

namespace {

using Graphique::Echappe;
using Redaction::TTypo;
constexpr TTypo kPage = TTypo::Page;

// Neither argument is escaped: callers pass HTML that is already escaped, and `valeur` may carry
// markup such as `<br>` or `<code>`.
std::string Ligne(const std::string& titre, const std::string& valeur) {
  return "<tr><th>" + titre + "</th><td>" + valeur + "</td></tr>";
}

std::string Titre(const TIdentite& id) {
  return std::string("Tournoi ") + NomFormat(id.Tournoi->Format) + " entre " +
         std::to_string(id.Tournoi->Joueurs.size()) + " joueurs";
}

std::string Avis(const TDeroulement& d) {
  std::string html;
  if (d.Interrompu) {
    html +=
        "<p>Tournoi interrompu : ces chiffres sont ceux des parties "
        "finies ; --reprendre le poursuit.</p>";
  }
  if (d.Manquantes > 0) {
    html += "<p>Résultat partiel : il manque " + Redaction::Accorde(d.Manquantes, "partie", kPage) +
            " ; des tranches manquent ou sont inachevées.</p>";
  }
  // With no notice at all the page gets no empty remarks box.
  return html.empty() ? html : "<div class=\"remarques\">" + html + "</div>";
}

// Per player, in the list's order: its losses by reason and the games it lost by a fault.
std::string Fautes(const TPalmaresTournoi& p) {
  std::string html =
      "<section><h2>Défaites et fautes</h2><div class=\"defile\"><table><thead><tr>"
      "<th>Joueur</th><th>Défaites par raison</th><th>Parties perdues sur une faute</th>"
      "</tr></thead>";
  // Rows follow the rating list's order, and its indices pick both the player's figures from Bilan
  // and its name from Noms.
  for (int i : p.Liste.Ordre) {
    const TBilan::TJoueur& j = p.Bilan.Joueur(i);
    // A few games each: the JSON summary gives the first twenty.
    html += "<tr><td><span class=\"nom\">" + Echappe(p.Noms[static_cast<std::size_t>(i)]) +
            "</span></td><td>" + Echappe(Defaites(j, kPage)) + "</td><td>" +
            (j.NbFautes() ? Echappe(::Fautes(j, kPage, 5)) : "aucune") + "</td></tr>";
  }
  return html + "</table></div></section>";
}

std::string Identite(const TPalmaresTournoi& p, const TDeroulement& d) {
  const TIdentite& id = p.Identite;
  std::string joueurs;
  // Names are taken by registration index, so Noms is read in the same order as Joueurs; a `<br>`
  // separates each entry from the one before it.
  for (std::size_t i = 0; i < id.Tournoi->Joueurs.size(); ++i) {
    const TTournoi::TInscrit& j = id.Tournoi->Joueurs[i];
    joueurs += (i ? "<br>" : "") + Echappe(p.Noms[i]) + " <span class=\"fichier\">" +
               Echappe(j.Fichier) + " · SHA-256 <code>" + Echappe(j.Empreinte) + "</code></span>";
  }
  std::string html = "<section><h2>Le tournoi</h2><table class=\"identite\">";
  html += Ligne("Joueurs", joueurs);
  // The last figure is the number of games in this run's slice, so a slice holding half of a
  // 60-game calendar with 30 finished reads "30 jouées sur 30".
  html += Ligne("Calendrier",
                std::string(NomFormat(id.Tournoi->Format)) + ", " +
                    Redaction::Accorde(id.Tournoi->PartiesParAppariement, "partie", kPage) +
                    " par appariement, les appariements entrelacés ; " +
                    Redaction::Entier(p.Bilan.Parties(), kPage) + " jouées sur " +
                    Redaction::Entier(id.Tranche.NbParties(id.Parties), kPage));
  // Without an openings file, openings are drawn from the seed with the given number of plies;
  // with one, the row gives how many openings were read and from which file.
  html += Ligne("Ouvertures", id.FichierOuvertures.empty()
                                  ? Redaction::Accorde(id.PlisOuverture, "coup", kPage) +
                                        " au hasard, graine " + std::to_string(id.Graine) +
                                        " ; chaque paire les joue avec les deux couleurs"
                                  : Redaction::Entier(id.NbOuvertures, kPage) + " lues dans " +
                                        Echappe(id.FichierOuvertures));
  // The slice row appears only when the run covers part of the calendar.
  if (!id.Tranche.Entiere()) html += Ligne("Tranche", id.Tranche.Texte());
  html += Ligne("Limites", Redaction::Entier(id.CoupsMax, kPage) + " coups par partie, " +
                               Redaction::Entier(id.TempsMaxMs, kPage) + "\u00A0ms par coup");
  // An empty Isolement means the kernel isolation was applied; otherwise its text is the system's
  // refusal, shown escaped.
  html += Ligne("Isolement",
                id.Isolement.empty()
                    ? "chaque joueur dans un processus neuf à chaque partie, isolé par le noyau"
                    : "chaque joueur dans un processus neuf à chaque partie, sans l'isolement du "
                      "noyau, que le système refuse (" +
                          Echappe(id.Isolement) + ")");
  // The memory row appears only when a limit was set.
  if (id.MemoireMaxMo > 0) {
    html += Ligne("Mémoire", Redaction::Entier(id.MemoireMaxMo, kPage) + "\u00A0Mo par joueur");
  }
  if (!d.Fichiers.empty()) {
    std::string fichiers;
    for (const std::string& f : d.Fichiers)
      fichiers += (fichiers.empty() ? "" : "<br>") + Echappe(f);
    html += Ligne("Fichiers réunis", fichiers);
  }
  html += Ligne("Commande", "<code>" + Echappe(d.Commande) + "</code>");
  return html + "</table></section>";
}

}  // namespace

// The title is escaped separately in `<title>` and `<h1>`; the date appears in both the header and
// the footer.
std::string Page(const TPalmaresTournoi& p, const TDeroulement& d) {
  const std::string titre = Titre(p.Identite);
  std::string html =
      "<!DOCTYPE html>\n<html lang=\"fr\"><head><meta charset=\"utf-8\">"
      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\"><title>" +
      Echappe(titre) + "</title><style>" + RapportHtml::kStyle + Palmares::kStyle +
      "</style></head><body>";
  html += "<header><p class=\"surtitre\">vorpex-arene · rapport de tournoi</p><h1>" +
          Echappe(titre) + "</h1><p class=\"date\">" + Echappe(d.Date) + "</p></header>";
  html += Avis(d) + Palmares::Html(p.Donnees()) + Palmares::HtmlCroise(p.Donnees(), p.Grille());
  html += Fautes(p) + Identite(p, d);
  html += "<footer>Rapport produit par vorpex-arene, " + Echappe(d.Date) + ".</footer>";
  return html + "</body></html>\n";
}

}  // namespace RapportTournoi
