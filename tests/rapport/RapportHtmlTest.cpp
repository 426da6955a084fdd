// The report page from data alone: it stands alone, reads in French, and draws only what the
// data holds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <regex>

#include "rapport/Bilan.h"
#include "rapport/Graphique.h"
#include "rapport/PartiesARevoir.h"
#include "rapport/RapportHtml.h"
#include "rapport/Sommaire.h"
#include "rapport/Typographie.h"

namespace {

// Game n of a match, won by A when `gagneA`, with A thinking `ns` per move over three moves.
TPartieJouee Jeu(int numero, bool gagneA, std::uint64_t ns = 1000) {
  TPartieJouee p;
  p.Numero = numero;
  p.Resultat.Gagnant = static_cast<std::uint8_t>(p.CoteDe(gagneA ? kA : kB));
  for (auto& r : p.Resultat.Reflexion) r.Ns = {ns, 2 * ns, 3 * ns};
  return p;
}

TIdentite Identite(std::optional<Stats::TSprt> sprt = std::nullopt) {
  TIdentite id;
  id.Joueurs[kA] = {"a<b>.so", "Tom & \"Jerry\" <script>alert(1)</script>"};
  id.Joueurs[kB] = {"b'.so", "Naïf"};
  id.Parties = 400;
  id.Sprt = sprt;
  return id;
}

std::string Page(const TBilan& bilan, const TIdentite& id, const TDeroulement& d = {}) {
  return RapportHtml::Page(TSommaire(bilan, id, d));
}

// The numbers of the plots' paths.
std::vector<std::string> Chemins(const std::string& page) {
  std::vector<std::string> chemins;
  const std::regex chemin(" d=\"([^\"]*)\"");
  for (auto it = std::sregex_iterator(page.begin(), page.end(), chemin);
       it != std::sregex_iterator(); ++it) {
    chemins.push_back((*it)[1]);
  }
  return chemins;
}

// The text as a reader sees it: quotes and apostrophes are escaped in the page.
std::string SansEntites(std::string page) {
  for (const auto& [entite, texte] : {std::pair{"&#39;", "'"}, std::pair{"&quot;", "\""}}) {
    for (std::size_t i = page.find(entite); i != std::string::npos; i = page.find(entite, i)) {
      page.replace(i, std::string(entite).size(), texte);
    }
  }
  return page;
}

int Occurrences(const std::string& texte, const std::string& motif) {
  int n = 0;
  for (std::size_t i = texte.find(motif); i != std::string::npos; i = texte.find(motif, i + 1)) ++n;
  return n;
}

}  // namespace

TEST(RapportHtml, APageStandsAloneAndShowsOutsideTextsAsText) {
  const TIdentite id = Identite(Stats::TSprt{-50, 50, 0.01, 0.01});
  TBilan bilan(id);
  for (int n = 1; n <= 60; ++n) bilan.Ajoute(Jeu(n, n % 3 != 0, 1000 + 37 * n));
  TDeroulement deroulement;
  deroulement.Date = "2024-05-17 14:03";
  deroulement.Commande = "vorpex-arene 'a<b>.so' b.so --x=\"&\"";
  deroulement.Fichiers = {"</td><td>tranche-0.jsonl"};
  const std::string page = Page(bilan, id, deroulement);

  for (const char* dehors : {"<script", "src=", "href=", "url(", "@import", "http"}) {
    EXPECT_EQ(page.find(dehors), std::string::npos) << dehors;
  }
  for (const char* echappe :
       {"Tom &amp; &quot;Jerry&quot; &lt;script&gt;alert(1)&lt;/script&gt;", "a&lt;b&gt;.so",
        "b&#39;.so", "vorpex-arene &#39;a&lt;b&gt;.so&#39; b.so --x=&quot;&amp;&quot;",
        "&lt;/td&gt;&lt;td&gt;tranche-0.jsonl", "Naïf"}) {
    EXPECT_NE(page.find(echappe), std::string::npos) << echappe;
  }
  EXPECT_NE(page.find("<html lang=\"fr\">"), std::string::npos);
  EXPECT_NE(page.find("@media print"), std::string::npos);
  EXPECT_NE(page.find("Elo de A au fil des parties"), std::string::npos);
  EXPECT_NE(page.find("SPRT : H0 contre H1, en Elo logistique"), std::string::npos);
  // Each plot twice, for a wide page and a narrow one: the Elo's band, its line, and its
  // first two games' infinite estimate; the SPRT's ratio.
  for (const char* classe : {"bande elo", "trait elo\"", "trait elo infini", "trait llr"}) {
    EXPECT_EQ(Occurrences(page, classe), 2) << classe;
  }
  EXPECT_EQ(Occurrences(page, "<div class=\"large\"><svg"), 4);
  EXPECT_EQ(Occurrences(page, "<div class=\"etroit\"><svg"), 4);
  EXPECT_NE(page.find("barre a"), std::string::npos);
  EXPECT_NE(page.find("barre b"), std::string::npos);
}

TEST(RapportHtml, FiguresReadInFrenchWithTheirUnitsAndWhyTheMatchStopped) {
  const TIdentite id = Identite(Stats::TSprt{0, 50, 0.05, 0.05});
  TBilan bilan(id);
  // Pairs of one win and one loss, then A wins until H1 is accepted; B crashes in game 7.
  int n = 0;
  while (bilan.Decision() == Stats::TDecision::EnCours) {
    ++n;
    TPartieJouee p = Jeu(n, n > 32 || n % 2 == 1, 2'000'000);
    if (n == 7) {
      p.Resultat.Raison = Partie::TRaison::Plantage;
      p.Resultat.Fautif = static_cast<std::uint8_t>(p.CoteDe(kB));
      p.Resultat.Detail = "signal 11";
    }
    bilan.Ajoute(p);
  }
  const std::string page = SansEntites(Page(bilan, id));
  const std::string ici = "\u00A0", fine = "\u202F";
  for (const std::string& attendu : std::vector<std::string>{
           "16" + ici + "paires à 1 point",
           "0" + ici + "paire à 0 point",
           "IC 95" + ici + "% : +",
           "logarithme du rapport de vraisemblance (LLR)",
           "H1 : A est plus fort que B d'au moins 50,0 Elo logistique",
           "H0 : A n'est pas plus fort que B",
           "Le match s'est arrêté à la partie " + std::to_string(n) + " sur 400",
           "99ᵉ centile",
           "1,6" + ici + "% près",
           "10" + fine + "000" + ici + "ms par coup",
           "<td>Plantage</td><td>signal 11</td>",
           "le jeu n'a pas de nulle",
       }) {
    EXPECT_NE(page.find(attendu), std::string::npos) << attendu;
  }
  // A decimal comma, intervals by their two ends, and the ratio named in words.
  for (const char* absent : {"± ", "99e", ".0 %", "nulles"}) {
    EXPECT_EQ(page.find(absent), std::string::npos) << absent;
  }
}

TEST(RapportHtml, WithoutSprtOrGamesOrLossesThePlotsStayFiniteOrAbsent) {
  const TIdentite id = Identite();
  TBilan vide(id);
  const std::string rien = Page(vide, id);
  EXPECT_EQ(rien.find("<svg"), std::string::npos);
  EXPECT_NE(rien.find("Aucun coup."), std::string::npos);

  // A wins every game: its Elo is infinite and drawn at the plot's edge.
  TBilan gagne(id);
  for (int n = 1; n <= 40; ++n) gagne.Ajoute(Jeu(n, true));
  const std::string page = Page(gagne, id);
  EXPECT_EQ(page.find("SPRT"), std::string::npos);
  const auto chemins = Chemins(page);
  // No band without an interval; the line along the top edge, on both sizes of the plot,
  // said in words where it runs.
  ASSERT_EQ(chemins.size(), 2u);
  EXPECT_EQ(Occurrences(page, "trait elo infini"), 2);
  EXPECT_NE(page.find("+∞ : A a gagné toutes ses parties"), std::string::npos);
  EXPECT_NE(page.find("pendant tout le match, A a gagné toutes ses parties"), std::string::npos);
  for (const std::string& d : chemins) {
    EXPECT_TRUE(std::regex_match(d, std::regex("M[-0-9. ]+(L[-0-9. ]+)*Z?"))) << d;
  }
  for (const char* mauvais : {"nan", "inf\"", "NaN"}) {
    EXPECT_EQ(page.find(mauvais), std::string::npos) << mauvais;
  }
}

TEST(RapportHtml, GamesLostByAFaultComeWithTheCommandThatReplaysThem) {
  const TIdentite id = Identite();
  TBilan bilan(id);
  for (int n = 1; n <= 30; ++n) {
    TPartieJouee p = Jeu(n, n % 2 == 0);
    if (n % 2 == 1) {  // B wins; A's faults on odd games
      p.Resultat.Raison = Partie::TRaison::Plantage;
      p.Resultat.Fautif = static_cast<std::uint8_t>(p.CoteDe(kA));
      p.Resultat.Detail = "signal <11>";
    }
    bilan.Ajoute(p);
  }
  EXPECT_EQ(bilan.Joueur(kA).NbFautes(), 15);
  EXPECT_EQ(bilan.Joueur(kB).NbFautes(), 0);
  TDeroulement contexte;
  contexte.FichierMatch = "/tmp/l'équipe/match 1.jsonl";
  const std::string page = Page(bilan, id, contexte);
  EXPECT_NE(page.find("Parties perdues sur une faute"), std::string::npos);
  EXPECT_NE(page.find("<td>Plantage</td><td>signal &lt;11&gt;</td>"), std::string::npos);
  EXPECT_NE(page.find("<code>Vorpex --revoir &#39;/tmp/l&#39;\\&#39;&#39;équipe/match 1.jsonl&#39; "
                      "--partie 29</code>"),
            std::string::npos);

  contexte.FichierMatch.clear();
  const std::string sans = Page(bilan, id, contexte);
  EXPECT_NE(sans.find("ses parties ne se revoient pas"), std::string::npos);
  EXPECT_EQ(sans.find("--revoir"), std::string::npos);
  EXPECT_EQ(Page(TBilan(id), id).find("sur une faute"), std::string::npos);
  EXPECT_EQ(PartiesARevoir::CommandeRevoir("/a/m.jsonl", 7),
            "Vorpex --revoir /a/m.jsonl --partie 7");
}
