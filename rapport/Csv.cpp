/*
 * Writes a tournament's rating list and crosstable as semicolon-separated files. Texte, Nombre and
 * Ligne are the field-level helpers, and both files are built from them. Each file starts with the
 * byte order mark and a header line, then has one line per player in the list's order. Text fields
 * pass through Texte, numbers through Nombre, and Ligne joins the fields and ends the line.
 */
#include "rapport/Csv.h"

#include <csv.h>

#include <cmath>
#include <cstdio>

namespace Csv {

namespace {

constexpr const char* kBom = "\xEF\xBB\xBF";

// A player without games gets NaN, which Nombre then writes as an empty field instead of a 0 %
// score.
double Score(const Classement::TJoueur& j) {
  return j.Parties ? static_cast<double>(j.Victoires) / static_cast<double>(j.Parties) : NAN;
}

}  // namespace

std::string Texte(const std::string& texte) {
  std::string sur = texte;
  // A text such as "-3" becomes "'-3" before quoting, so a spreadsheet shows it as text rather
  // than computing it.
  if (!sur.empty() && std::string("=+-@\t\r").find(sur.front()) != std::string::npos) {
    sur.insert(0, 1, '\'');
  }
  // The buffer covers the worst case, every character doubled plus the two enclosing quotes;
  // csv_write returns the length it wrote, and the string is cut to it.
  std::string cite(2 * sur.size() + 2, '\0');
  cite.resize(csv_write(cite.data(), cite.size(), sur.data(), sur.size()));
  return cite;
}

std::string Nombre(double x, int decimales) {
  if (!std::isfinite(x)) return {};
  char texte[64];
  // The number is printed with a point, which is then swapped for a comma: 72.14 with one decimal
  // gives "72.1", then "72,1".
  std::snprintf(texte, sizeof texte, "%.*f", decimales, x);
  std::string t = texte;
  for (char& c : t) c = c == '.' ? ',' : c;
  return t;
}

std::string Ligne(const std::vector<std::string>& champs) {
  std::string ligne;
  // Semicolons go only between fields, with none after the last.
  for (std::size_t k = 0; k < champs.size(); ++k) ligne += (k ? ";" : "") + champs[k];
  return ligne + "\r\n";
}

std::string Classement(const TSommaire& s) {
  std::string csv = kBom + Ligne({"rang", "rang_min", "rang_max", "palier", "auteur", "groupe",
                                  "fichier", "nom", "elo", "ic95", "parties", "victoires",
                                  "score_pct", "los_suivant_pct", "copies"});
  const Classement::TListe& l = s.Liste;
  // k is the position in the list and i the player's index; l.LOS is read by position, and a
  // missing or empty entry leaves the field blank.
  for (std::size_t k = 0; k < l.Ordre.size(); ++k) {
    const std::size_t i = static_cast<std::size_t>(l.Ordre[k]);
    const Classement::TJoueur& j = l.Joueurs[i];
    const TTournoi::TInscrit& inscrit = s.Identite.Tournoi->Joueurs[i];
    const bool cote = j.Statut == Classement::TStatut::Cote;
    std::string copies;
    for (const TTournoi::TCopie& c : inscrit.Copies)
      copies += (copies.empty() ? "" : ", ") + c.Fichier;
    const bool los = k < l.LOS.size() && l.LOS[k];
    // RangMin and RangMax of 0 and a negative Palier are written as empty; Palier counts from 0
    // and is shown from 1; Elo and its margin appear only for rated players.
    csv += Ligne({Texte(Tableaux::RangTexte(j)), j.RangMin ? std::to_string(j.RangMin) : "",
                  j.RangMax ? std::to_string(j.RangMax) : "",
                  j.Palier >= 0 ? std::to_string(j.Palier + 1) : "", Texte(inscrit.Auteur),
                  Texte(inscrit.Groupe), Texte(inscrit.Fichier), Texte(inscrit.Nom),
                  cote ? Nombre(j.Elo, 1) : "", cote ? Nombre(j.Marge, 1) : "",
                  std::to_string(j.Parties), std::to_string(j.Victoires), Nombre(100 * Score(j), 1),
                  los ? Nombre(100 * *l.LOS[k], 1) : "", Texte(copies)});
  }
  return csv;
}

std::string TableauCroise(const TSommaire& s) {
  const std::vector<int>& ordre = s.Liste.Ordre;
  std::vector<std::string> tete = {Texte("victoires de la ligne contre la colonne")};
  for (int i : ordre) tete.push_back(Texte(s.Noms[static_cast<std::size_t>(i)]));
  std::string csv = kBom + Ligne(tete);
  const TTableCroisee& table = s.Bilan.Table();
  for (int i : ordre) {
    std::vector<std::string> ligne = {Texte(s.Noms[static_cast<std::size_t>(i)])};
    for (int j : ordre) {
      // The diagonal and pairs that never played are left empty, so a 0 means games were played
      // and none were won.
      const bool joue = i != j && table.Case(i, j).Trinome.Parties() > 0;
      ligne.push_back(joue ? std::to_string(table.Victoires(i, j)) : "");
    }
    csv += Ligne(ligne);
  }
  return csv;
}

}  // namespace Csv
