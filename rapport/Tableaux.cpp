/*
 * Renders a tournament's rating list and crosstable two ways, as fixed-width terminal text and as
 * JSON, all from one TDonnees. Texte prints the list in rating order, with a header before each
 * tier and explanatory notes after it. TexteCroise prints either every played pairing or a grid,
 * and Json and JsonCroise carry the same figures for programs. Names, files, roster entries and
 * Liste.Joueurs are indexed by player. Rank, the LOS entry and grid numbers are indexed by
 * position in Liste.Ordre.
 */
#include "rapport/Tableaux.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "rapport/Bilan.h"
#include "rapport/Graphique.h"

namespace Tableaux {

namespace {

using Classement::TStatut;
using Graphique::Echappe;
using nlohmann::ordered_json;
using Typographie::TTypo;

const Classement::TJoueur& Joueur(const TDonnees& d, int i) {
  return d.Liste.Joueurs[static_cast<std::size_t>(i)];
}

double Score(const Classement::TJoueur& j) {
  // Fraction of games won. Players with no games get 0 here, but callers print a blank or null
  // instead.
  return j.Parties ? static_cast<double>(j.Victoires) / static_cast<double>(j.Parties) : 0;
}

std::string Pourcent(double x) {
  return Typographie::Pourcent(x, TTypo::Terminal);
}

const char* NomStatut(TStatut s) {
  switch (s) {
    case TStatut::Cote:
      return "cote";
    case TStatut::Seul:
      return "seul";
    default:
      return "sans_partie";
  }
}

bool Present(const TDonnees& d, TStatut statut) {
  return std::any_of(d.Liste.Joueurs.begin(), d.Liste.Joueurs.end(),
                     [statut](const Classement::TJoueur& j) { return j.Statut == statut; });
}

// The pairs by points, "1 0 2 0 3".
std::string Paires(const Stats::TPentanome& p) {
  std::string texte;
  for (std::int64_t n : p.Paires) {
    if (!texte.empty()) texte += ' ';
    texte += std::to_string(n);
  }
  return texte;
}

const TTournoi::TInscrit& Auteur(const TDonnees& d, std::size_t i) {
  // Without a roster, every player maps to one shared empty entry. Author and group then come out
  // empty and copies as an empty array.
  static const TTournoi::TInscrit personne;
  return d.Inscrits ? (*d.Inscrits)[i] : personne;
}

// The other files of the same content, each with its author and group.
ordered_json Copies(const TDonnees& d, std::size_t i) {
  ordered_json copies = ordered_json::array();
  for (const TTournoi::TCopie& c : Auteur(d, i).Copies) {
    copies.push_back({{"fichier", c.Fichier}, {"auteur", c.Auteur}, {"groupe", c.Groupe}});
  }
  return copies;
}

}  // namespace

// Each unordered pair appears once, as (i, j) with i < j, and only if it played at least one game.
// Pairs are ordered by player index, not by rating.
std::vector<std::pair<int, int>> Appariements(const TDonnees& d) {
  std::vector<std::pair<int, int>> liste;
  for (int i = 0; i < d.Table.Joueurs(); ++i) {
    for (int j = i + 1; j < d.Table.Joueurs(); ++j) {
      if (d.Table.Case(i, j).Trinome.Parties() > 0) liste.emplace_back(i, j);
    }
  }
  return liste;
}

std::string EloOuStatut(const Classement::TJoueur& joueur, TTypo typo) {
  switch (joueur.Statut) {
    case TStatut::Cote:
      return Typographie::Elo(joueur.Elo, typo);
    case TStatut::Seul:
      return "—";
    default:
      return "aucune partie";
  }
}

std::string RangTexte(const Classement::TJoueur& joueur) {
  return joueur.Statut == TStatut::SansPartie ? "—" : Classement::Rang(joueur);
}

// The tier index p and the tier indices in Dessus and Dessous are zero-based and printed
// one-based. For tier index 1 of 3, with Dessus {0} and Dessous empty: "Palier 2 sur 3 :
// au-dessous du palier 1 ; sans lien avec les autres ; …".
std::string Palier(const TDonnees& d, std::size_t p) {
  const std::vector<Classement::TPalier>& paliers = d.Liste.Paliers;
  const Classement::TPalier& palier = paliers[p];
  const auto liste = [](const std::vector<int>& indices) {
    std::string t;
    for (std::size_t k = 0; k < indices.size(); ++k) {
      t += (k == 0 ? "" : k + 1 == indices.size() ? " et " : ", ") + std::to_string(indices[k] + 1);
    }
    return t;
  };
  std::string t = "Palier " + std::to_string(p + 1) + " sur " + std::to_string(paliers.size());
  std::vector<std::string> dits;
  if (!palier.Dessus.empty()) {
    dits.push_back(std::string(palier.Dessus.size() > 1 ? "au-dessous des paliers "
                                                        : "au-dessous du palier ") +
                   liste(palier.Dessus));
  }
  if (!palier.Dessous.empty()) {
    dits.push_back(
        std::string(palier.Dessous.size() > 1 ? "au-dessus des paliers " : "au-dessus du palier ") +
        liste(palier.Dessous));
  }
  const std::size_t lies = palier.Dessus.size() + palier.Dessous.size();
  // If the tiers above and below plus this one number fewer than all tiers, some tier is unrelated
  // to this one.
  if (lies + 1 < paliers.size()) dits.push_back("sans lien avec les autres");
  // The Elo reference depends on whether the list's anchor belongs to this tier. A one-member tier
  // has no rating.
  dits.push_back(palier.Membres.size() > 1
                     ? (d.Liste.Ancre && std::find(palier.Membres.begin(), palier.Membres.end(),
                                                   d.Liste.Ancre->Joueur) != palier.Membres.end()
                            ? "Elo relatifs à l'ancre"
                            : "Elo relatifs à la moyenne du palier")
                     : "un joueur seul : pas de cote");
  for (std::size_t k = 0; k < dits.size(); ++k) t += (k == 0 ? " : " : " ; ") + dits[k];
  return t;
}

std::vector<std::string> Notes(const TDonnees& d, TTypo typo) {
  std::vector<std::string> notes;
  const Classement::TListe& l = d.Liste;
  std::string echelle =
      "Elo sur l'échelle logistique (400 points d'écart : 10 contre 1), au maximum de "
      "vraisemblance sur toutes les parties (modèle de Bradley–Terry) ; « ± » est la "
      "demi-largeur de l'intervalle de confiance à 95 % de l'écart du joueur ";
  if (l.Ancre) {
    echelle +=
        "à " + d.Noms[static_cast<std::size_t>(l.Ancre->Joueur)] + ", fixé à " +
        Typographie::Decimal(l.Ancre->Elo, 1, typo) +
        (l.Paliers.size() > 1 ? " dans son palier, et à la moyenne des autres paliers (0)." : ".");
  } else {
    echelle += l.Paliers.size() > 1 ? "à la moyenne des joueurs cotés de son palier (0)."
                                    : "à la moyenne des joueurs cotés (0).";
  }
  // An anchor was requested but the list kept none, so the note says the scale falls back to the
  // mean.
  if (d.Ancre && !l.Ancre) {
    echelle += " L'ancre demandée, " + d.Noms[static_cast<std::size_t>(d.Ancre->Joueur)] +
               ", n'a pas de cote finie : l'échelle est fixée par la moyenne.";
  }
  notes.push_back(echelle);
  notes.push_back(
      "Rang : les places où le joueur se tient à 95 % ; « 3–5 » : les parties ne le séparent "
      "pas à 95 % de ceux de ces rangs (par la LOS de l'un sur l'autre, ou, d'un palier à "
      "l'autre, par leurs parties entre eux ; le recouvrement de deux intervalles ne dit "
      "rien) ; deux joueurs aux mêmes résultats ont le même rang.");
  if (l.Paliers.size() > 1) {
    notes.push_back(
        "Paliers : des joueurs dont les victoires et les défaites s'enchaînent, chacun ayant "
        "battu, directement ou par une suite de parties, tous ceux qui l'ont battu. Un palier "
        "est au-dessus d'un autre quand une suite de victoires mène de l'un à l'autre et "
        "aucune dans l'autre sens ; aucune cote finie ne mesure cet écart. Chaque palier de "
        "deux joueurs ou plus est coté à part ; un joueur seul dans son palier n'a pas de cote "
        "(—).");
  }
  if (Present(d, TStatut::SansPartie)) {
    notes.push_back("aucune partie : ce joueur n'a encore joué aucune partie.");
  }
  notes.push_back(
      "LOS : probabilité, selon le modèle, que le joueur soit plus fort que le suivant dans "
      "la liste, entre deux joueurs cotés d'un même palier.");
  return notes;
}

std::string Texte(const TDonnees& d) {
  // The name column fits the widest displayed name, measured by Largeur rather than bytes, and is
  // kept between 6 and 40 columns.
  std::size_t large = 6;
  for (const std::string& nom : d.Noms) large = std::max(large, Typographie::Largeur(nom));
  large = std::min<std::size_t>(large, 40);
  // Columns right-aligned after the name; a missing rating spans those of the Elo and its
  // interval.
  const auto ligne = [&](const std::string& rang, const std::string& nom,
                         const std::vector<std::pair<std::string, std::size_t>>& colonnes) {
    std::string l = Typographie::Cadre(rang, 4, true) + "  " + Typographie::Cadre(nom, large);
    for (const auto& [texte, largeur] : colonnes) l += Typographie::Cadre(texte, largeur, true);
    // Trailing spaces are cut, so blank last columns such as a missing LOS leave no padding.
    return l.substr(0, l.find_last_not_of(' ') + 1) + "\n";
  };
  std::string t = ligne("Rang", "Joueur",
                        {{"Elo", 9}, {"IC 95 %", 10}, {"Parties", 9}, {"Score", 9}, {"LOS", 9}});
  const std::vector<int>& ordre = d.Liste.Ordre;
  for (std::size_t k = 0; k < ordre.size(); ++k) {
    const Classement::TJoueur& j = Joueur(d, ordre[k]);
    // A tier header goes before the tier's first member, and only when there is more than one
    // tier. A negative Palier prints no header.
    if (d.Liste.Paliers.size() > 1 && j.Palier >= 0 &&
        d.Liste.Paliers[static_cast<std::size_t>(j.Palier)].Membres.front() == ordre[k]) {
      t += Palier(d, static_cast<std::size_t>(j.Palier)) + "\n";
    }
    std::vector<std::pair<std::string, std::size_t>> colonnes;
    if (j.Statut == TStatut::Cote) {
      colonnes = {
          {Typographie::Elo(j.Elo, TTypo::Terminal), 9},
          {j.Marge > 0 ? "± " + Typographie::Decimal(j.Marge, 1, TTypo::Terminal) : "ancre", 10}};
    } else {
      // Width 19 is the Elo column (9) plus the interval column (10), so a status spans both.
      colonnes = {{EloOuStatut(j, TTypo::Terminal), 19}};
    }
    colonnes.push_back({std::to_string(j.Parties), 9});
    colonnes.push_back({j.Parties ? Pourcent(Score(j)) : "", 9});
    // LOS is indexed by list position k and may be shorter than the list or hold no value. In that
    // case the cell is blank.
    const bool los = k < d.Liste.LOS.size() && d.Liste.LOS[k];
    colonnes.push_back({los ? Typographie::Los(*d.Liste.LOS[k], TTypo::Terminal) : "", 9});
    t += ligne(RangTexte(j), d.Noms[static_cast<std::size_t>(ordre[k])], colonnes);
  }
  for (const std::string& note : Notes(d, TTypo::Terminal)) t += note + "\n";
  return t;
}

std::string TexteCroise(const TDonnees& d, bool grille) {
  std::ostringstream t;
  const std::vector<int>& ordre = d.Liste.Ordre;
  if (!grille) {
    t << "Appariements : victoires de chacun, et paires par points du premier (0, ½, 1, 1½, "
         "2)\n";
    for (const auto& [i, j] : Appariements(d)) {
      const TTableCroisee::TCase c = d.Table.Case(i, j);
      t << "  " << d.Noms[static_cast<std::size_t>(i)] << " – "
        << d.Noms[static_cast<std::size_t>(j)] << " : " << c.Trinome.Victoires << " à "
        << c.Trinome.Defaites << " ; paires " << Paires(c.Pentanome) << "\n";
    }
    return t.str();
  }
  // The grid column is at least 3 wide, otherwise the widest win count plus 2. The 30-space lead
  // matches the row prefix: a 4-wide number, 2 spaces and a 24-wide name.
  std::size_t colonne = 3;
  for (int i = 0; i < d.Table.Joueurs(); ++i) {
    for (int j = 0; j < d.Table.Joueurs(); ++j) {
      if (i != j) colonne = std::max(colonne, std::to_string(d.Table.Victoires(i, j)).size() + 2);
    }
  }
  t << "Tableau croisé : victoires de la ligne contre la colonne\n" << std::string(30, ' ');
  for (std::size_t k = 0; k < ordre.size(); ++k)
    t << Typographie::Cadre(std::to_string(k + 1), colonne, true);
  t << "\n";
  for (std::size_t k = 0; k < ordre.size(); ++k) {
    t << Typographie::Cadre(std::to_string(k + 1), 4, true) << "  "
      << Typographie::Cadre(d.Noms[static_cast<std::size_t>(ordre[k])], 24);
    for (int adversaire : ordre) {
      // "·" marks the diagonal. An empty cell means the pair never played, which keeps it distinct
      // from a count of 0 wins.
      std::string cellule = "·";
      if (adversaire != ordre[k]) {
        const TTableCroisee::TCase c = d.Table.Case(ordre[k], adversaire);
        cellule = c.Trinome.Parties() ? std::to_string(c.Trinome.Victoires) : "";
      }
      t << Typographie::Cadre(cellule, colonne, true);
    }
    t << "\n";
  }
  return t.str();
}

ordered_json Json(const TDonnees& d) {
  ordered_json joueurs = ordered_json::array();
  const std::vector<int>& ordre = d.Liste.Ordre;
  for (std::size_t k = 0; k < ordre.size(); ++k) {
    const std::size_t i = static_cast<std::size_t>(ordre[k]);
    const Classement::TJoueur& j = d.Liste.Joueurs[i];
    const bool cote = j.Statut == TStatut::Cote;
    // The Elo, margin and bounds become null unless the player is rated (Cote).
    const auto nombre = [cote](double x) { return cote ? ordered_json(x) : ordered_json(nullptr); };
    // rang is the one-based list position. palier is j.Palier + 1, so a negative tier comes out as
    // 0 or lower.
    joueurs.push_back(
        {{"rang", k + 1},
         {"rang_min", j.RangMin},
         {"rang_max", j.RangMax},
         {"rang_texte", RangTexte(j)},
         {"palier", j.Palier + 1},
         {"fichier", d.Fichiers[i]},
         {"nom", d.Noms[i]},
         {"auteur", Auteur(d, i).Auteur},
         {"groupe", Auteur(d, i).Groupe},
         {"copies", Copies(d, i)},
         {"statut", NomStatut(j.Statut)},
         {"elo", nombre(j.Elo)},
         {"marge", nombre(j.Marge)},
         {"bas", nombre(j.Elo - j.Marge)},
         {"haut", nombre(j.Elo + j.Marge)},
         {"parties", j.Parties},
         {"victoires", j.Victoires},
         {"score", j.Parties ? ordered_json(Score(j)) : ordered_json(nullptr)},
         {"los_suivant", k < d.Liste.LOS.size() && d.Liste.LOS[k] ? ordered_json(*d.Liste.LOS[k])
                                                                  : ordered_json(nullptr)}});
  }
  ordered_json ancre = nullptr;
  if (d.Liste.Ancre) {
    ancre = {{"fichier", d.Fichiers[static_cast<std::size_t>(d.Liste.Ancre->Joueur)]},
             {"elo", d.Liste.Ancre->Elo}};
  }
  ordered_json paliers = ordered_json::array();
  for (const Classement::TPalier& p : d.Liste.Paliers) {
    ordered_json membres = ordered_json::array();
    for (int i : p.Membres) membres.push_back(d.Fichiers[static_cast<std::size_t>(i)]);
    // Tiers above and below are written one-based, as in the text output.
    const auto numeros = [](const std::vector<int>& v) {
      ordered_json n = ordered_json::array();
      for (int p : v) n.push_back(p + 1);
      return n;
    };
    paliers.push_back(
        {{"joueurs", membres}, {"dessus", numeros(p.Dessus)}, {"dessous", numeros(p.Dessous)}});
  }
  return {{"echelle",
           "elo logistique, maximum de vraisemblance (Bradley-Terry), IC 95 % de l'écart à la "
           "moyenne des cotés du palier, ou à l'ancre"},
          {"ancre", ancre},
          {"cotes", d.Liste.Cotes},
          {"paliers", paliers},
          {"joueurs", joueurs}};
}

ordered_json JsonCroise(const TDonnees& d) {
  ordered_json appariements = ordered_json::array();
  for (const auto& [i, j] : Appariements(d)) {
    const TTableCroisee::TCase c = d.Table.Case(i, j);
    // The victoires field holds the first file's wins, then its losses, against the second file.
    appariements.push_back(
        {{"joueurs",
          {d.Fichiers[static_cast<std::size_t>(i)], d.Fichiers[static_cast<std::size_t>(j)]}},
         {"victoires", {c.Trinome.Victoires, c.Trinome.Defaites}},
         {"pentanomial", c.Pentanome.Paires}});
  }
  return appariements;
}

}  // namespace Tableaux
