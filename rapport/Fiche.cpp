/*
 * Builds each tournament player's sheet twice, as an HTML page and as plain text, from the same
 * pieces. Rang, Resultats, Reflexion, Titre, Commande and Qui feed both Html and Texte, so the two
 * formats say the same things in the same order. Html escapes every variable text through
 * Graphique::Echappe, inlines kStyle and draws each fault's board as SVG with Damier. Texte writes
 * the board with Regles::DamierEnTexte instead. Index links the sheets under the names
 * NomsDeFichiers gives, a list indexed like the players.
 */
#include "rapport/Fiche.h"

#include <algorithm>
#include <cctype>
#include <set>

#include "rapport/Graphique.h"
#include "rapport/PartiesARevoir.h"
#include "regles/Conseils.h"

namespace Fiche {

namespace {

using Graphique::Echappe;
using Typographie::TTypo;

// Indexed by a TRaison's integer value, so its entries follow Partie's reasons in order.
const char* const kRaisons[Partie::kNbRaisons] = {
    "fin de partie",    "coup illégal",    "plantage",        "temps dépassé",
    "réponse invalide", "limite de coups", "mémoire dépassée"};

// Examples: 850000 ns gives "850.0 µs", 3.2e6 gives "3.20 ms", 2.5e7 gives "25 ms". The page puts
// a no-break space before the unit.
std::string Ms(double ns, TTypo typo) {
  const std::string espace = typo == TTypo::Page ? "\u00A0" : " ";
  if (ns < 1e6) return Typographie::Decimal(ns / 1e3, 1, typo) + espace + "µs";
  return Typographie::Decimal(ns / 1e6, ns < 1e7 ? 2 : 0, typo) + espace + "ms";
}
// Where the player ranks, and what the games say of it, in a few sentences.
std::vector<std::string> Rang(const TSommaire& s, int i, TTypo typo) {
  const Classement::TJoueur& j = s.Liste.Joueurs[static_cast<std::size_t>(i)];
  std::vector<std::string> phrases;
  // A player without games gets one sentence and an early return, before the score divides by
  // Parties.
  if (j.Statut == Classement::TStatut::SansPartie) return {"Aucune partie jouée : pas de rang."};
  // The "sur N" count takes in only the players who played at least one game.
  const int joue = static_cast<int>(std::count_if(
      s.Liste.Joueurs.begin(), s.Liste.Joueurs.end(),
      [](const Classement::TJoueur& x) { return x.Statut != Classement::TStatut::SansPartie; }));
  const std::string sur = " sur " + std::to_string(joue);
  // Equal bounds mean the games place the player at exactly this rank; otherwise the sentence
  // gives the range of ranks it cannot be told apart from.
  phrases.push_back(
      j.RangMin == j.RangMax
          ? "Rang " + Classement::Rang(j) + sur +
                " : à 95 %, les parties vous placent à ce rang, et à nul autre."
          : "Rang " + Classement::Rang(j) + sur +
                " : à 95 %, les parties ne vous départagent pas des joueurs classés de " +
                std::to_string(j.RangMin) + " à " + std::to_string(j.RangMax) +
                " ; il faudrait plus de parties pour le dire.");
  phrases.push_back(Typographie::Accorde(j.Victoires, "victoire", typo) + ", " +
                    Typographie::Accorde(j.Parties - j.Victoires, "défaite", typo) + " sur " +
                    Typographie::Accorde(j.Parties, "partie", typo) + " : un score de " +
                    Typographie::Pourcent(
                        static_cast<double>(j.Victoires) / static_cast<double>(j.Parties), typo) +
                    ".");
  const Tableaux::TDonnees d = s.Donnees();
  const std::string palier = Tableaux::Palier(d, static_cast<std::size_t>(j.Palier));
  // A player alone in its palier has no rating: the palier's text explains it, and no Elo sentence
  // follows.
  if (j.Statut == Classement::TStatut::Seul) {
    phrases.push_back(
        "Pas de cote : aucun autre joueur n'a, avec vous, des victoires et des "
        "défaites qui s'enchaînent dans les deux sens (" +
        palier + ").");
    return phrases;
  }
  // The anchor is the reference only when the anchored player is in this player's palier;
  // otherwise the Elo is itself read as the gap from the palier's mean.
  const bool ancre =
      s.Liste.Ancre &&
      s.Liste.Joueurs[static_cast<std::size_t>(s.Liste.Ancre->Joueur)].Palier == j.Palier;
  const std::string reference = ancre ? s.Noms[static_cast<std::size_t>(s.Liste.Ancre->Joueur)] +
                                            ", fixé à " +
                                            Typographie::Decimal(s.Liste.Ancre->Elo, 1, typo)
                                      : "la moyenne des joueurs cotés de votre palier";
  const double ecart = ancre ? j.Elo - s.Liste.Ancre->Elo : j.Elo;
  std::string elo = "Elo " + Typographie::Elo(j.Elo, typo);
  if (j.Marge > 0) elo += " ± " + Typographie::Decimal(j.Marge, 1, typo);
  // A gap under 0.05 reads as equal strength. Example: an Elo of 12.3 against an anchor fixed at 0
  // gives "12.3 points au-dessus de" the anchor.
  elo += std::abs(ecart) < 0.05
             ? " : votre force estimée est celle de " + reference
             : " : votre force estimée est " + Typographie::Decimal(std::abs(ecart), 1, typo) +
                   " points " + (ecart > 0 ? "au-dessus de " : "au-dessous de ") + reference;
  if (j.Marge > 0) {
    elo += ", à " + Typographie::Decimal(j.Marge, 1, typo) +
           " près dans 95 % des cas (400 points d'écart : 10 victoires contre 1)";
  }
  phrases.push_back(elo + ".");
  // The palier is named only when the list has more than one.
  if (s.Liste.Paliers.size() > 1) phrases.push_back(palier + ".");
  return phrases;
}

struct TLigne {
  std::string Adversaire;
  std::int64_t Victoires, Defaites;
};

// Opponents come in s.Ordre, skipping the player and anyone it never met; Case(i, j) gives row i's
// wins and losses against j.
std::vector<TLigne> Resultats(const TSommaire& s, int i) {
  std::vector<TLigne> lignes;
  for (int j : s.Ordre) {
    if (j == i) continue;
    const TTableCroisee::TCase c = s.Bilan.Table().Case(i, j);
    if (c.Trinome.Parties() == 0) continue;
    lignes.push_back(
        {s.Noms[static_cast<std::size_t>(j)], c.Trinome.Victoires, c.Trinome.Defaites});
  }
  return lignes;
}

// The thinking times, the moves over the limit counted in.
std::string Reflexion(const TSommaire& s, int i, TTypo typo) {
  const TBilan::TJoueur& b = s.Bilan.Joueur(i);
  const THistogramme& h = b.Reflexion;
  // With no measured move, the percentiles would mean nothing, so one short sentence stands
  // instead.
  if (h.Nombre() == 0) return "Aucun coup mesuré.";
  std::string t = Typographie::Accorde(static_cast<std::int64_t>(h.Nombre()), "coup", typo) +
                  " mesurés : médiane " + Ms(static_cast<double>(h.Quantile(0.5)), typo) +
                  ", 99ᵉ centile " + Ms(static_cast<double>(h.Quantile(0.99)), typo) +
                  ", maximum " + Ms(static_cast<double>(h.Max()), typo) + ", pour une limite de " +
                  Typographie::Entier(s.Identite.TempsMaxMs, typo) + " ms par coup";
  if (s.Identite.TempsPartieMs > 0) {
    t += " et de " + Typographie::Entier(s.Identite.TempsPartieMs, typo) + " ms par partie";
  }
  // Each move over the limit lost its game, so the time-loss count is the number of such moves,
  // and they are included in the figures above.
  const std::int64_t depasses = b.Defaites[static_cast<std::size_t>(Partie::TRaison::Temps)];
  if (depasses > 0) {
    t += " ; " + Typographie::Accorde(depasses, "coup", typo) +
         " au-delà de la limite, comptés ici, chacun une partie perdue";
  }
  return t + ".";
}

// With no match file the command is empty, and both formats then drop the replay line.
std::string Commande(const TSommaire& s, int numero) {
  return s.Deroulement.FichierMatch.empty()
             ? std::string()
             : PartiesARevoir::CommandeRevoir(s.Deroulement.FichierMatch, numero);
}

// Example: "Partie 12, contre X, avec la couleur 2 : coup illégal (détail)"; the parenthesis
// appears only when Detail is not empty.
std::string Titre(const TFaute& f, const TSommaire& s) {
  return "Partie " + std::to_string(f.Numero) + ", contre " +
         s.Noms[static_cast<std::size_t>(f.Adversaire)] + ", avec la couleur " +
         std::to_string(f.Couleur) + " : " + kRaisons[static_cast<int>(f.Raison)] +
         (f.Detail.empty() ? "" : " (" + f.Detail + ")");
}

// The board the player was to move on, as the game draws it, the illegal move's squares
// marked.
std::string Damier(const TFaute& f) {
  // A 7 by 7 board of 30-unit squares with a 22-unit margin for the labels, 232 units a side;
  // columns are numbered 1 to 7 across the top, rows lettered A to G down the left.
  constexpr int c = 30, bord = 22;
  std::string svg = "<svg class=\"damier\" width=\"" + std::to_string(bord + 7 * c) +
                    "\" height=\"" + std::to_string(bord + 7 * c) + "\" viewBox=\"0 0 " +
                    std::to_string(bord + 7 * c) + " " + std::to_string(bord + 7 * c) +
                    "\" role=\"img\" aria-label=\"damier\">";
  for (int k = 0; k < 7; ++k) {
    svg += "<text x=\"" + std::to_string(bord + k * c + c / 2) + "\" y=\"15\">" +
           std::to_string(k + 1) + "</text><text x=\"8\" y=\"" +
           std::to_string(bord + k * c + c / 2 + 5) + "\">" + static_cast<char>('A' + k) +
           "</text>";
  }
  for (int col = 0; col < 7; ++col) {
    for (int lig = 0; lig < 7; ++lig) {
      const int x = bord + col * c, y = bord + lig * c;
      // Both the start and the arrival squares of the refused move are marked; without a refused
      // move nothing is.
      const bool marque =
          f.Refuse && ((TCoupColDep(*f.Refuse) == col && TCoupLigDep(*f.Refuse) == lig) ||
                       (TCoupColArr(*f.Refuse) == col && TCoupLigArr(*f.Refuse) == lig));
      svg += "<rect class=\"case" + std::string(marque ? " refuse" : "") + "\" x=\"" +
             std::to_string(x) + "\" y=\"" + std::to_string(y) + "\" width=\"" + std::to_string(c) +
             "\" height=\"" + std::to_string(c) + "\"/>";
      const std::uint8_t v = Regles::Case(f.Plateau, col, lig);
      // Empty squares get no circle; a piece's class c1 or c2 takes its colour from kStyle.
      if (v != VORPEX_VIDE) {
        svg += "<circle class=\"pion c" + std::to_string(v) + "\" cx=\"" +
               std::to_string(x + c / 2) + "\" cy=\"" + std::to_string(y + c / 2) + "\" r=\"11\"/>";
      }
    }
  }
  return svg + "</svg>";
}

// Inlined in each page so that it fetches nothing; the c1 blue and c2 orange here are what the
// legend above the boards describes.
const char* const kStyle = R"(
body { font: 15px/1.45 system-ui, "DejaVu Sans", sans-serif; color: #1d2330; max-width: 900px;
  margin: 0 auto; padding: 24px 20px 40px; }
h1 { font-size: 24px; margin: 4px 0; } h2 { font-size: 18px; border-bottom: 1px solid #d5dae1;
  padding-bottom: 4px; margin-top: 26px; }
.pale { color: #5b6472; font-size: 13px; }
table { border-collapse: collapse; } th, td { padding: 4px 10px; border-bottom: 1px solid #d5dae1;
  text-align: left; } td.n, th.n { text-align: right; white-space: nowrap; }
code { font: 13px/1.4 "DejaVu Sans Mono", monospace; overflow-wrap: anywhere; }
.faute { border: 1px solid #d5dae1; border-radius: 8px; padding: 10px 14px; margin: 12px 0;
  display: flex; flex-wrap: wrap; gap: 14px; align-items: flex-start; }
.faute > div { flex: 1 1 260px; min-width: 0; }
svg.damier .case { fill: #f4f6f9; stroke: #aab1bc; } svg.damier .case.refuse { fill: #f0b3ab; }
svg.damier .pion.c1 { fill: #1f5fbf; } svg.damier .pion.c2 { fill: #d9822b; }
svg.damier text { font-size: 12px; fill: #5b6472; text-anchor: middle; }
@media (max-width: 600px) { body { padding: 14px 10px; } th, td { padding: 4px 5px; } }
)";

// Reads Identite.Tournoi's entry for the player, so the summary must be a tournament's; only the
// fingerprint's first 16 characters are shown.
std::string Qui(const TSommaire& s, int i) {
  const TTournoi::TInscrit& j = s.Identite.Tournoi->Joueurs[static_cast<std::size_t>(i)];
  std::string t = "fichier " + j.Fichier + (j.Groupe.empty() ? "" : ", groupe " + j.Groupe) +
                  ", empreinte SHA-256 " + j.Empreinte.substr(0, 16) + "…";
  for (const TTournoi::TCopie& c : j.Copies) {
    t += " ; même contenu que " + c.Fichier + (c.Auteur.empty() ? "" : " (" + c.Auteur + ")");
  }
  return t;
}

// Whether the player is a program, known by its description's file (NAME.joueur): its advice
// speaks of lines, not of calls.
bool Programme(const TSommaire& s, int i) {
  // The file's extension alone decides which advice Partie::Conseil gives.
  return s.Fichiers[static_cast<std::size_t>(i)].ends_with(".joueur");
}

}  // namespace

std::string Html(const TSommaire& s, int i, const std::vector<TFaute>& fautes) {
  // Escaped once and used in both the title and the heading.
  const std::string nom = Echappe(s.Noms[static_cast<std::size_t>(i)]);
  std::string html =
      "<!DOCTYPE html>\n<html lang=\"fr\"><head><meta charset=\"utf-8\"><meta "
      "name=\"viewport\" content=\"width=device-width, initial-scale=1\"><title>" +
      nom + "</title><style>" + kStyle + "</style></head><body>";
  html += "<p class=\"pale\">vorpex-arene · fiche de joueur · " + Echappe(s.Deroulement.Date) +
          "</p><h1>" + nom + "</h1><p class=\"pale\">" + Echappe(Qui(s, i)) + "</p>";
  html += "<h2>Classement</h2>";
  for (const std::string& p : Rang(s, i, TTypo::Page)) html += "<p>" + Echappe(p) + "</p>";
  html +=
      "<h2>Contre chaque adversaire</h2><table><thead><tr><th>Adversaire</th><th "
      "class=\"n\">Victoires</th><th class=\"n\">Défaites</th></tr></thead>";
  for (const TLigne& l : Resultats(s, i)) {
    html += "<tr><td>" + Echappe(l.Adversaire) + "</td><td class=\"n\">" +
            std::to_string(l.Victoires) + "</td><td class=\"n\">" + std::to_string(l.Defaites) +
            "</td></tr>";
  }
  html += "</table><h2>Défaites par raison</h2><table>";
  const TBilan::TJoueur& b = s.Bilan.Joueur(i);
  for (int r = 0; r < Partie::kNbRaisons; ++r) {
    // kRaisons holds fixed texts, written as they are.
    html += "<tr><td>" + std::string(kRaisons[r]) + "</td><td class=\"n\">" +
            std::to_string(b.Defaites[static_cast<std::size_t>(r)]) + "</td></tr>";
  }
  html += "</table><h2>Temps de réflexion</h2><p>" + Echappe(Reflexion(s, i, TTypo::Page)) + "</p>";
  html += "<h2>Parties perdues sur une faute : " + std::to_string(fautes.size()) + "</h2>";
  html += fautes.empty() ? "<p>Aucune.</p>"
                         : "<p class=\"pale\">Chaque damier est celui où vous deviez jouer : la "
                           "couleur 1 en bleu, la 2 en orange, les cases d'un coup refusé en "
                           "rouge.</p>";
  for (const TFaute& f : fautes) {
    // Computed once per fault; an empty command drops the replay paragraph.
    const std::string commande = Commande(s, f.Numero);
    html +=
        "<section class=\"faute\"><div><p><strong>" + Echappe(Titre(f, s)) + "</strong></p>" +
        (commande.empty() ? "" : "<p>Pour la revoir : <code>" + Echappe(commande) + "</code></p>") +
        "<p>À faire : " + Echappe(Partie::Conseil(f.Raison, f.Couleur, Programme(s, i))) +
        "</p></div>" + Damier(f) + "</section>";
  }
  return html + "</body></html>\n";
}

// Same sections in the same order as Html, without escaping, each fault followed by its board in
// text.
std::string Texte(const TSommaire& s, int i, const std::vector<TFaute>& fautes) {
  std::string t = s.Noms[static_cast<std::size_t>(i)] + "\n" + Qui(s, i) + "\n\nClassement\n";
  for (const std::string& p : Rang(s, i, TTypo::Terminal)) t += "  " + p + "\n";
  t += "\nContre chaque adversaire (victoires – défaites)\n";
  for (const TLigne& l : Resultats(s, i)) {
    t += "  " + l.Adversaire + " : " + std::to_string(l.Victoires) + " – " +
         std::to_string(l.Defaites) + "\n";
  }
  t += "\nDéfaites par raison\n";
  const TBilan::TJoueur& b = s.Bilan.Joueur(i);
  for (int r = 0; r < Partie::kNbRaisons; ++r) {
    t += "  " + std::string(kRaisons[r]) + " : " +
         std::to_string(b.Defaites[static_cast<std::size_t>(r)]) + "\n";
  }
  t += "\nTemps de réflexion\n  " + Reflexion(s, i, TTypo::Terminal) + "\n";
  t += "\nParties perdues sur une faute : " + std::to_string(fautes.size()) + "\n";
  for (const TFaute& f : fautes) {
    t += "\n" + Titre(f, s) + "\n";
    if (const std::string c = Commande(s, f.Numero); !c.empty())
      t += "  Pour la revoir : " + c + "\n";
    t += "  À faire : " + Partie::Conseil(f.Raison, f.Couleur, Programme(s, i)) + "\n";
    for (const std::string& ligne : Regles::DamierEnTexte(f.Plateau)) t += "    " + ligne + "\n";
  }
  return t;
}

// One row per player in s.Ordre; noms is indexed by player and gives both links, NAME.html and
// NAME.txt.
std::string Index(const TSommaire& s, const std::vector<std::string>& noms) {
  std::string html =
      "<!DOCTYPE html>\n<html lang=\"fr\"><head><meta charset=\"utf-8\"><meta name=\"viewport\" "
      "content=\"width=device-width, initial-scale=1\"><title>Fiches des joueurs</title><style>" +
      std::string(kStyle) + "</style></head><body><h1>Fiches des joueurs</h1><table>";
  for (int i : s.Ordre) {
    const Classement::TJoueur& j = s.Liste.Joueurs[static_cast<std::size_t>(i)];
    const std::string& f = noms[static_cast<std::size_t>(i)];
    html += "<tr><td class=\"n\">" + Echappe(Tableaux::RangTexte(j)) + "</td><td><a href=\"" +
            Echappe(f) + ".html\">" + Echappe(s.Noms[static_cast<std::size_t>(i)]) +
            "</a></td><td><a href=\"" + Echappe(f) + ".txt\">texte</a></td></tr>";
  }
  return html + "</table></body></html>\n";
}

std::vector<std::string> NomsDeFichiers(const std::vector<std::string>& etiquettes) {
  std::vector<std::string> noms;
  // "index" is taken from the start, so no sheet can overwrite the index page.
  std::set<std::string> pris = {"index"};
  for (const std::string& e : etiquettes) {
    std::string nom = e;
    // Library suffixes are dropped first: "joueurs/Rouge v2.so" becomes "joueurs/Rouge v2", then
    // "joueurs_Rouge_v2" below.
    for (const char* suffixe : {".so", ".dll", ".dylib"}) {
      if (nom.ends_with(suffixe)) nom.resize(nom.size() - std::string(suffixe).size());
    }
    for (char& c : nom) {
      const bool sur = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                       c == '-' || c == '_' || c == '.';
      if (!sur) c = '_';
    }
    // An empty name or one starting with '.' gets a leading '_', so no sheet is hidden and none is
    // called "." or "..".
    if (nom.empty() || nom.front() == '.') nom.insert(0, 1, '_');
    // Names are cut to 100 characters; the "-k" suffix added below may go past that.
    nom.resize(std::min<std::size_t>(nom.size(), 100));
    // Told apart without regard to case, as some file systems tell names.
    const auto cle = [](std::string n) {
      for (char& c : n) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      return n;
    };
    std::string libre = nom;
    // Compared in lower case: after "Bot", both "Bot" and "bot" become "Bot-2" and "bot-2", and a
    // third becomes "-3".
    for (int k = 2; pris.count(cle(libre)); ++k) libre = nom + "-" + std::to_string(k);
    pris.insert(cle(libre));
    noms.push_back(libre);
  }
  return noms;
}

}  // namespace Fiche
