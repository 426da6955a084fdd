// The report's pieces from data alone: the course of a match in few points, the bars of a
// histogram, the axes' round numbers, and the page itself.
#include <gtest/gtest.h>

#include <regex>

#include "Bilan.h"
#include "Graphique.h"
#include "PartiesARevoir.h"
#include "RapportHtml.h"

namespace {

// Game n of a match, won by A when `gagneA`, with A thinking `ns` per move over three moves.
TPartieJouee Jeu(int numero, bool gagneA, std::uint64_t ns = 1000) {
  TPartieJouee p;
  p.Numero = numero;
  // The winner is stored as whatever `CoteDe` returns for A or for B in this game, not as the
  // player label itself.
  p.Resultat.Gagnant = static_cast<std::uint8_t>(p.CoteDe(gagneA ? kA : kB));
  // Every entry of `Reflexion` gets the three move times ns, 2·ns and 3·ns, so the default ns =
  // 1000 gives 1000, 2000 and 3000.
  for (auto& r : p.Resultat.Reflexion) r.Ns = {ns, 2 * ns, 3 * ns};
  return p;
}

TIdentite Identite() {
  TIdentite id;
  // Both names are full of characters that are special in HTML, so the page tests can check that
  // each one comes out escaped.
  id.Joueurs[kA] = {"a<b>.so", "Tom & \"Jerry\" <script>alert(1)</script>"};
  // The apostrophe must be escaped, while the non-ASCII "Naïf" must appear unchanged.
  id.Joueurs[kB] = {"b'.so", "Naïf"};
  id.Parties = 400;
  return id;
}

// The numbers of the plots' paths.
std::vector<std::string> Chemins(const std::string& page) {
  std::vector<std::string> chemins;
  // This captures the contents of every ` d="…"` attribute on the page, one match per drawn path.
  const std::regex chemin(" d=\"([^\"]*)\"");
  for (auto it = std::sregex_iterator(page.begin(), page.end(), chemin);
       it != std::sregex_iterator(); ++it) {
    chemins.push_back((*it)[1]);
  }
  return chemins;
}

}  // namespace

TEST(Courbe, KeepsAFewHundredEvenlySpacedPointsAndTheLastWhateverTheLength) {
  // The lengths run from below 256 to far above it.
  for (const std::int64_t parties : {7, 512, 513, 100'000}) {
    TCourbe courbe;
    TCourbe::TPoint point;
    for (std::int64_t n = 1; n <= parties; ++n) {
      // Each point adds exactly one win, so the n-th point has `Parties()` == n and LLR == n, and
      // either value tells which game a kept point came from.
      ++point.Trinome.Victoires;
      point.LLR = static_cast<double>(n);
      courbe.Ajoute(point);
    }
    const auto points = courbe.Points();
    ASSERT_LE(points.size(), TCourbe::kPlace + 1) << parties;
    // With 7 games all 7 points stay; with longer matches at least 256 do.
    EXPECT_GE(points.size(), std::min<std::size_t>(static_cast<std::size_t>(parties), 256));
    EXPECT_EQ(points.back().Trinome.Parties(), parties);
    EXPECT_EQ(points.back().LLR, static_cast<double>(parties));
    // The first kept point's game count is the spacing, and each later point except the last must
    // sit at a multiple of it: a step of 2 gives 2, 4, 6 and so on.
    const std::int64_t pas = points.front().Trinome.Parties();
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
      EXPECT_EQ(points[i].Trinome.Parties(), pas * static_cast<std::int64_t>(i + 1)) << parties;
    }
  }
}

TEST(Histogramme, BarsShareTheCountsOnALogScaleUpToTheCeiling) {
  THistogramme h;
  // This adds 1000 values from 1000 to 1999, then one outlier far above the ceiling used next.
  for (std::uint64_t v = 1000; v < 2000; ++v) h.Ajoute(v);
  h.Ajoute(1'000'000);
  const auto barres = h.Barres(10, 2000);
  ASSERT_EQ(barres.size(), 10u);
  std::uint64_t total = 0;
  for (std::size_t i = 0; i < barres.size(); ++i) {
    total += barres[i].Nombre;
    if (i == 0) continue;
    // Every bar has the same Haut/Bas ratio, which means the bars have equal widths on a log
    // scale.
    EXPECT_NEAR(barres[i].Haut / barres[i].Bas, barres[0].Haut / barres[0].Bas, 1e-9);
  }
  EXPECT_EQ(total, 1000u);  // the one beyond the ceiling is left out
  EXPECT_LE(barres.front().Bas, 1000);
  EXPECT_GE(barres.back().Haut, 1999);
  EXPECT_LT(barres.back().Haut, 2100);

  std::uint64_t tous = 0;
  // With `UINT64_MAX` as the ceiling, the outlier is counted too, giving 1001.
  for (const auto& b : h.Barres(40, UINT64_MAX)) tous += b.Nombre;
  EXPECT_EQ(tous, 1001u);
  // An empty histogram yields no bars at all.
  EXPECT_TRUE(THistogramme().Barres(10, UINT64_MAX).empty());
}

TEST(Graphique, AxesGoByRoundStepsAndTextIsEscaped) {
  // The range 0 to 100 with 5 wanted steps gives a round step of 20.
  EXPECT_EQ(Graphique::Graduations(0, 100, 5), (std::vector<double>{0, 20, 40, 60, 80, 100}));
  // The step is 1, and only ticks inside the range are kept, so ±3 are left out.
  EXPECT_EQ(Graphique::Graduations(-2.94, 2.94, 6), (std::vector<double>{-2, -1, 0, 1, 2}));
  EXPECT_EQ(Graphique::Graduations(0, 3, 8, 1), (std::vector<double>{0, 1, 2, 3}));
  // Equal bounds give the single tick at that value.
  EXPECT_EQ(Graphique::Graduations(5, 5, 6), (std::vector<double>{5}));
  EXPECT_EQ(Graphique::Echappe("<a href='x'>\"&\"</a>"),
            "&lt;a href=&#39;x&#39;&gt;&quot;&amp;&quot;&lt;/a&gt;");
}

TEST(RapportHtml, APageStandsAloneAndShowsOutsideTextsAsText) {
  TBilan bilan(Stats::TSprt{-50, 50, 0.01, 0.01});
  // A loses only the games whose number is divisible by 3. Its thinking time grows by 37 ns per
  // game, so the histograms have a spread.
  for (int n = 1; n <= 60; ++n) bilan.Ajoute(Jeu(n, n % 3 != 0, 1000 + 37 * n));
  RapportHtml::TContexte contexte{"2024-05-17 14:03",
                                  "vorpex-arene 'a<b>.so' b.so --x=\"&\"",
                                  {"</td><td>tranche-0.jsonl"},
                                  {"Il <manque> des parties."},
                                  ""};
  const std::string page = RapportHtml::Page(bilan, Identite(), contexte);

  // None of these strings may appear, so the page loads nothing from elsewhere.
  for (const char* dehors : {"<script", "src=", "href=", "url(", "@import", "http"}) {
    EXPECT_EQ(page.find(dehors), std::string::npos) << dehors;
  }
  for (const char* echappe :
       {"Tom &amp; &quot;Jerry&quot; &lt;script&gt;alert(1)&lt;/script&gt;", "a&lt;b&gt;.so",
        "b&#39;.so", "vorpex-arene &#39;a&lt;b&gt;.so&#39; b.so --x=&quot;&amp;&quot;",
        "&lt;/td&gt;&lt;td&gt;tranche-0.jsonl", "Il &lt;manque&gt; des parties.", "Naïf"}) {
    EXPECT_NE(page.find(echappe), std::string::npos) << echappe;
  }
  EXPECT_NE(page.find("<html lang=\"fr\">"), std::string::npos);
  EXPECT_NE(page.find("@media print"), std::string::npos);
  EXPECT_NE(page.find("Elo de A au fil des parties"), std::string::npos);
  EXPECT_NE(page.find("SPRT : H0 (Elo -50.0) contre H1 (Elo 50.0)"), std::string::npos);
  EXPECT_NE(page.find("trait llr"), std::string::npos);
  // Two plots of curves (one with its band) and two histograms.
  EXPECT_EQ(Chemins(page).size(), 3u);
  EXPECT_NE(page.find("barre a"), std::string::npos);
  EXPECT_NE(page.find("barre b"), std::string::npos);
}

TEST(RapportHtml, WithoutSprtOrGamesOrLossesThePlotsStayFiniteOrAbsent) {
  const TIdentite id = Identite();
  TBilan vide(std::nullopt);
  // An empty summary with a default context draws no SVG and says there were no moves.
  const std::string rien = RapportHtml::Page(vide, id, {});
  EXPECT_EQ(rien.find("<svg"), std::string::npos);
  EXPECT_NE(rien.find("Aucun coup."), std::string::npos);

  // A wins every game: its Elo is infinite and drawn at the plot's edge.
  TBilan gagne(std::nullopt);
  // These are 40 wins out of 40, with no SPRT configured.
  for (int n = 1; n <= 40; ++n) gagne.Ajoute(Jeu(n, true));
  const std::string page = RapportHtml::Page(gagne, id, {});
  EXPECT_EQ(page.find("SPRT"), std::string::npos);
  const auto chemins = Chemins(page);
  ASSERT_EQ(chemins.size(), 2u);  // the band and the line
  for (const std::string& d : chemins) {
    // Path data may only hold M and L commands with numbers and an optional Z, so an inf or nan
    // coordinate would fail the match.
    EXPECT_TRUE(std::regex_match(d, std::regex("M[-0-9. ]+(L[-0-9. ]+)*Z?"))) << d;
  }
  // The quote after "inf" catches an attribute value ending in inf without also matching ordinary
  // words.
  for (const char* mauvais : {"nan", "inf\"", "NaN"}) {
    EXPECT_EQ(page.find(mauvais), std::string::npos) << mauvais;
  }
}

TEST(RapportHtml, GamesLostByAFaultComeWithTheCommandThatReplaysThem) {
  TBilan bilan(std::nullopt);
  for (int n = 1; n <= 30; ++n) {
    TPartieJouee p = Jeu(n, n % 2 == 0);
    // This gives 15 crashes blamed on A, the ones counted just below.
    if (n % 2 == 1) {  // B wins; A's faults on odd games
      p.Resultat.Raison = Partie::TRaison::Plantage;
      p.Resultat.Fautif = static_cast<std::uint8_t>(p.CoteDe(kA));
      p.Resultat.Detail = "signal <11>";
    }
    bilan.Ajoute(p);
  }
  EXPECT_EQ(bilan.Joueur(kA).NbFautes(), 15);
  EXPECT_EQ(bilan.Joueur(kB).NbFautes(), 0);
  RapportHtml::TContexte contexte;
  // An apostrophe and a space in the path force shell quoting: each ' becomes '\'' inside single
  // quotes, and every quote is then HTML-escaped as &#39;.
  contexte.FichierMatch = "/tmp/l'équipe/match 1.jsonl";
  const std::string page = RapportHtml::Page(bilan, Identite(), contexte);
  EXPECT_NE(page.find("Parties perdues sur une faute"), std::string::npos);
  EXPECT_NE(page.find("<td>Plantage</td><td>signal &lt;11&gt;</td>"), std::string::npos);
  // Game 29 is the last odd game, so its replay command must be listed.
  EXPECT_NE(page.find("<code>Vorpex --revoir &#39;/tmp/l&#39;\\&#39;&#39;équipe/match 1.jsonl&#39; "
                      "--partie 29</code>"),
            std::string::npos);

  // Without a match file, the page explains why the games cannot be replayed instead of giving a
  // command.
  contexte.FichierMatch.clear();
  const std::string sans = RapportHtml::Page(bilan, Identite(), contexte);
  EXPECT_NE(sans.find("ses parties ne se revoient pas"), std::string::npos);
  EXPECT_EQ(sans.find("--revoir"), std::string::npos);
  EXPECT_EQ(RapportHtml::Page(TBilan(std::nullopt), Identite(), {}).find("sur une faute"),
            std::string::npos);
  // A path with no special characters is written without any quotes.
  EXPECT_EQ(RapportHtml::CommandeRevoir("/a/m.jsonl", 7), "Vorpex --revoir /a/m.jsonl --partie 7");
}
