// The report's pieces from data alone: the course of a match in few points, the bars of a
// histogram, the axes' round numbers, and the page itself.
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
  // Gagnant holds the side that CoteDe gives for the winning player, cast to a byte, rather than
  // kA or kB themselves.
  p.Resultat.Gagnant = static_cast<std::uint8_t>(p.CoteDe(gagneA ? kA : kB));
  // Every entry of Reflexion gets three moves at ns, 2·ns and 3·ns, so the default of 1000 gives
  // 1000, 2000 and 3000.
  for (auto& r : p.Resultat.Reflexion) r.Ns = {ns, 2 * ns, 3 * ns};
  return p;
}

// Names and files carry <, >, &, quotes and an apostrophe so the page tests can find them escaped;
// the 400 planned games reappear in the stop message.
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
  // Captures the contents of every d="…" attribute in the page, one string per match, in page
  // order.
  const std::regex chemin(" d=\"([^\"]*)\"");
  for (auto it = std::sregex_iterator(page.begin(), page.end(), chemin);
       it != std::sregex_iterator(); ++it) {
    chemins.push_back((*it)[1]);
  }
  return chemins;
}

// The text as a reader sees it: quotes and apostrophes are escaped in the page.
std::string SansEntites(std::string page) {
  // &#39; is replaced before &quot;; other entities such as &amp; stay as they are.
  for (const auto& [entite, texte] : {std::pair{"&#39;", "'"}, std::pair{"&quot;", "\""}}) {
    // The search resumes at the replaced position because the single character put there cannot
    // begin either entity again.
    for (std::size_t i = page.find(entite); i != std::string::npos; i = page.find(entite, i)) {
      page.replace(i, std::string(entite).size(), texte);
    }
  }
  return page;
}

int Occurrences(const std::string& texte, const std::string& motif) {
  int n = 0;
  // Searching again from i + 1 counts overlapping matches: "aa" is found twice in "aaa".
  for (std::size_t i = texte.find(motif); i != std::string::npos; i = texte.find(motif, i + 1)) ++n;
  return n;
}

}  // namespace

TEST(Courbe, KeepsAFewHundredEvenlySpacedPointsAndTheLastWhateverTheLength) {
  // The lengths cover fewer games than the curve keeps, both sides of 512, and a long match.
  for (const std::int64_t parties : {7, 512, 513, 100'000}) {
    TCourbe courbe;
    TCourbe::TPoint point;
    for (std::int64_t n = 1; n <= parties; ++n) {
      // Only Victoires grows, so each point's Trinome.Parties() equals n and its LLR equals n.
      ++point.Trinome.Victoires;
      point.LLR = static_cast<double>(n);
      courbe.Ajoute(point);
    }
    const auto points = courbe.Points();
    // At most kPlace evenly spaced points plus the last one.
    ASSERT_LE(points.size(), TCourbe::kPlace + 1) << parties;
    // A short match keeps every game: with 7 games there are 7 points.
    EXPECT_GE(points.size(), std::min<std::size_t>(static_cast<std::size_t>(parties), 256));
    EXPECT_EQ(points.back().Trinome.Parties(), parties);
    EXPECT_EQ(points.back().LLR, static_cast<double>(parties));
    // The first point's game count is the spacing; every point but the last sits at a multiple of
    // it.
    const std::int64_t pas = points.front().Trinome.Parties();
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
      EXPECT_EQ(points[i].Trinome.Parties(), pas * static_cast<std::int64_t>(i + 1)) << parties;
    }
  }
}

TEST(Histogramme, BarsShareTheCountsOnALogScaleUpToTheCeiling) {
  THistogramme h;
  // Values 1000 to 1999, each once, plus one outlier far above the ceiling of 2000.
  for (std::uint64_t v = 1000; v < 2000; ++v) h.Ajoute(v);
  h.Ajoute(1'000'000);
  const auto barres = h.Barres(10, 2000);
  ASSERT_EQ(barres.size(), 10u);
  std::uint64_t total = 0;
  for (std::size_t i = 0; i < barres.size(); ++i) {
    total += barres[i].Nombre;
    if (i == 0) continue;
    // Equal top-to-bottom ratios for all bars mean equal widths on a log scale.
    EXPECT_NEAR(barres[i].Haut / barres[i].Bas, barres[0].Haut / barres[0].Bas, 1e-9);
  }
  EXPECT_EQ(total, 1000u);  // the one beyond the ceiling is left out
  EXPECT_LE(barres.front().Bas, 1000);
  EXPECT_GE(barres.back().Haut, 1999);
  EXPECT_LT(barres.back().Haut, 2100);

  std::uint64_t tous = 0;
  // With no ceiling the outlier is counted too, giving 1001; an empty histogram gives no bars at
  // all.
  for (const auto& b : h.Barres(40, UINT64_MAX)) tous += b.Nombre;
  EXPECT_EQ(tous, 1001u);
  EXPECT_TRUE(THistogramme().Barres(10, UINT64_MAX).empty());
}

TEST(Histogramme, QuantilesStayWithinTheValuesSeenAndAFewPercentOfTheExactOnes) {
  // A player that sleeps 200 ms: every time just above it, all in one bucket whose middle is
  // below them all.
  THistogramme dort;
  // The values run from 200,044,000 to 200,142,703 in steps of 997, so any quantile taken from the
  // bucket's middle would fall below Min.
  for (std::uint64_t k = 0; k < 100; ++k) dort.Ajoute(200'044'000 + 997 * k);
  for (const double q : {0.0, 0.5, 0.99, 1.0}) {
    EXPECT_GE(dort.Quantile(q), dort.Min()) << q;
    EXPECT_LE(dort.Quantile(q), dort.Max()) << q;
  }
  EXPECT_EQ(dort.Min(), 200'044'000u);

  // Times spread over six orders of magnitude, against the exact quantiles of their sorted list.
  std::mt19937_64 alea(18);
  std::vector<std::uint64_t> temps;
  THistogramme h;
  for (int i = 0; i < 20000; ++i) {
    temps.push_back(
        static_cast<std::uint64_t>(std::exp(std::uniform_real_distribution(3.0, 17.0)(alea))));
    h.Ajoute(temps.back());
  }
  std::sort(temps.begin(), temps.end());
  for (const double q : {0.01, 0.25, 0.5, 0.9, 0.99, 0.999}) {
    // The exact quantile is the ceil(q·20000)-th smallest value: q = 0.25 gives index 4999.
    const auto exact =
        static_cast<double>(temps[static_cast<std::size_t>(std::ceil(q * 20000)) - 1]);
    // The allowed error is relative, exact times kPrecision.
    EXPECT_NEAR(static_cast<double>(h.Quantile(q)), exact, exact * THistogramme::kPrecision) << q;
  }
}

TEST(Typographie, FiguresReadTheSameOnBothTypographiesButForTheirSigns) {
  using Typographie::TTypo;
  // No-break space before units, narrow no-break space between digit groups, and the true minus
  // sign U+2212.
  const std::string ici = "\u00A0", fine = "\u202F", moins = "\u2212";
  const struct {
    std::string obtenu, attendu;
  } cas[] = {
      {Typographie::Decimal(-1234567.891, 2, TTypo::Terminal), "-1234567.89"},
      {Typographie::Decimal(-1234567.891, 2, TTypo::Page),
       moins + "1" + fine + "234" + fine + "567,89"},
      {Typographie::Decimal(-0.04, 1, TTypo::Page), "0,0"},
      {Typographie::Entier(12345, TTypo::Page), "12" + fine + "345"},
      {Typographie::Entier(1234, TTypo::Page), "1234"},
      {Typographie::Pourcent(0.923, TTypo::Page), "92,3" + ici + "%"},
      {Typographie::Pourcent(0.923, TTypo::Terminal), "92.3 %"},
      {Typographie::Elo(12.34, TTypo::Terminal), "+12.3"},
      {Typographie::Elo(-INFINITY, TTypo::Page), moins + "∞"},
      {Typographie::Elo(INFINITY, TTypo::Terminal), "+∞"},
      {Typographie::Elo(NAN, TTypo::Page), "indéterminé"},
      {Typographie::Accorde(1, "paire", TTypo::Terminal), "1 paire"},
      {Typographie::Accorde(0, "paire", TTypo::Terminal), "0 paire"},
      {Typographie::Accorde(16, "paire", TTypo::Page), "16" + ici + "paires"},
      {Typographie::Los(NAN, TTypo::Terminal), "indéterminée (aucune partie décisive)"},
  };
  for (const auto& c : cas) EXPECT_EQ(c.obtenu, c.attendu);
}

TEST(Graphique, AxesGoByRoundStepsAndTextIsEscaped) {
  // From 0 to 100 with 5 asked for, the steps are 20; from −2.94 to 2.94 only whole ticks inside
  // the range are kept.
  EXPECT_EQ(Graphique::Graduations(0, 100, 5), (std::vector<double>{0, 20, 40, 60, 80, 100}));
  EXPECT_EQ(Graphique::Graduations(-2.94, 2.94, 6), (std::vector<double>{-2, -1, 0, 1, 2}));
  EXPECT_EQ(Graphique::Graduations(0, 3, 8, 1), (std::vector<double>{0, 1, 2, 3}));
  // Equal ends give a single tick.
  EXPECT_EQ(Graphique::Graduations(5, 5, 6), (std::vector<double>{5}));
  // French numbers on the axes: a decimal comma, a true minus, thin spaces past four digits.
  EXPECT_EQ(Graphique::Etiquette(0.5), "0,5");
  EXPECT_EQ(Graphique::Etiquette(-2), "\u22122");
  EXPECT_EQ(Graphique::Etiquette(1000), "1000");
  EXPECT_EQ(Graphique::Etiquette(25000), "25\u202F000");
  // A value this close to zero prints as 0, without a minus.
  EXPECT_EQ(Graphique::Etiquette(-1e-12), "0");
  EXPECT_EQ(Graphique::Echappe("<a href='x'>\"&\"</a>"),
            "&lt;a href=&#39;x&#39;&gt;&quot;&amp;&quot;&lt;/a&gt;");
}

TEST(RapportHtml, APageStandsAloneAndShowsOutsideTextsAsText) {
  const TIdentite id = Identite(Stats::TSprt{-50, 50, 0.01, 0.01});
  TBilan bilan(id);
  // A wins two games in three; thinking times grow by 37 ns per game so the bars have some spread.
  for (int n = 1; n <= 60; ++n) bilan.Ajoute(Jeu(n, n % 3 != 0, 1000 + 37 * n));
  TDeroulement deroulement;
  deroulement.Date = "2024-05-17 14:03";
  deroulement.Commande = "vorpex-arene 'a<b>.so' b.so --x=\"&\"";
  deroulement.Fichiers = {"</td><td>tranche-0.jsonl"};
  const std::string page = Page(bilan, id, deroulement);

  // None of these may appear, so the page loads nothing from outside.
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
  // Four plots are drawn for each width.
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
  // The loop runs until the SPRT reaches a decision, and n ends at the game where it stopped.
  while (bilan.Decision() == Stats::TDecision::EnCours) {
    ++n;
    // Up to game 32, A wins the odd games and loses the even ones, giving 16 one-point pairs;
    // after that A wins every game.
    TPartieJouee p = Jeu(n, n > 32 || n % 2 == 1, 2'000'000);
    // Game 7 is odd, so A wins it because B crashes.
    if (n == 7) {
      p.Resultat.Raison = Partie::TRaison::Plantage;
      p.Resultat.Fautif = static_cast<std::uint8_t>(p.CoteDe(kB));
      p.Resultat.Detail = "signal 11";
    }
    bilan.Ajoute(p);
  }
  // Entities are removed so apostrophes such as in "d'au moins" match the plain text.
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
  // An empty match draws no plot.
  const std::string rien = Page(vide, id);
  EXPECT_EQ(rien.find("<svg"), std::string::npos);
  EXPECT_NE(rien.find("Aucun coup."), std::string::npos);

  // A wins every game: its Elo is infinite and drawn at the plot's edge.
  TBilan gagne(id);
  for (int n = 1; n <= 40; ++n) gagne.Ajoute(Jeu(n, true));
  const std::string page = Page(gagne, id);
  // Without an SPRT in the identity its section is absent.
  EXPECT_EQ(page.find("SPRT"), std::string::npos);
  const auto chemins = Chemins(page);
  // No band without an interval; the line along the top edge, on both sizes of the plot,
  // said in words where it runs.
  ASSERT_EQ(chemins.size(), 2u);
  EXPECT_EQ(Occurrences(page, "trait elo infini"), 2);
  EXPECT_NE(page.find("+∞ : A a gagné toutes ses parties"), std::string::npos);
  EXPECT_NE(page.find("pendant tout le match, A a gagné toutes ses parties"), std::string::npos);
  for (const std::string& d : chemins) {
    // Paths may hold only M and L commands with digits, minus signs, points and spaces, so nan or
    // inf cannot slip in.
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
    // A's crash on each odd game gives B the win, so A ends with 15 faults.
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
  // The path is shell-quoted, its apostrophe written as '\'', then HTML-escaped; 29 is the last
  // odd game.
  EXPECT_NE(page.find("<code>Vorpex --revoir &#39;/tmp/l&#39;\\&#39;&#39;équipe/match 1.jsonl&#39; "
                      "--partie 29</code>"),
            std::string::npos);

  // With no match file the command is replaced by a sentence.
  contexte.FichierMatch.clear();
  const std::string sans = Page(bilan, id, contexte);
  EXPECT_NE(sans.find("ses parties ne se revoient pas"), std::string::npos);
  EXPECT_EQ(sans.find("--revoir"), std::string::npos);
  // A match with no games has no faults section.
  EXPECT_EQ(Page(TBilan(id), id).find("sur une faute"), std::string::npos);
  // A path with no space or quote is left unquoted.
  EXPECT_EQ(PartiesARevoir::CommandeRevoir("/a/m.jsonl", 7),
            "Vorpex --revoir /a/m.jsonl --partie 7");
}
