// The rating list and the crosstable as sections of the report page.
#include "rapport/TableauxHtml.h"

#include <gtest/gtest.h>

#include "tests/rapport/QuatreJoueurs.h"

TEST(TableauxHtml, TheReportDrawsIntervalsAndColoursTheGridByScore) {
  const TQuatreJoueurs t;
  const std::string liste = TableauxHtml::Html(t.Donnees());
  const std::string grille = TableauxHtml::HtmlCroise(t.Donnees(), true);
  EXPECT_NE(liste.find("Parfait &lt;b&gt;"), std::string::npos);
  EXPECT_EQ((liste + grille).find("<b>"), std::string::npos);
  for (const char* mauvais : {"nan", "inf", "NaN"}) {
    EXPECT_EQ(liste.find(mauvais), std::string::npos) << mauvais;
  }
  // The perfect score alone in its tier, drawn nowhere; the two rated players a point each.
  EXPECT_NE(liste.find("<tr class=\"palier\"><th colspan=\"8\">Palier 1 sur 2"), std::string::npos);
  std::ptrdiff_t points = 0;
  for (std::size_t p = liste.find("class=\"point\""); p != std::string::npos;
       p = liste.find("class=\"point\"", p + 1)) {
    ++points;
  }
  EXPECT_EQ(points, 2);
  // A pairing won in full is green, lost in full red, three out of four in between.
  EXPECT_NE(grille.find("background:#a8dbb8\" title=\"Parfait &lt;b&gt; contre Moyen : 4 "
                        "victoires, 0 défaites ; paires à 0, ½, 1, 1½, 2 points : 0, 0, 0, 0, 2"),
            std::string::npos);
  EXPECT_NE(grille.find("background:#f0b3ab\" title=\"Moyen contre Parfait"), std::string::npos);
  EXPECT_NE(grille.find("background:#cee9d9\" title=\"Moyen contre Naïf"), std::string::npos);
  EXPECT_NE(grille.find("<details open><summary>3 appariements"), std::string::npos);
}
