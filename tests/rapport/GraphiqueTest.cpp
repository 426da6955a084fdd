// The plots' axes and the text they show.
#include "rapport/Graphique.h"

#include <gtest/gtest.h>

TEST(Graphique, AxesGoByRoundStepsAndTextIsEscaped) {
  EXPECT_EQ(Graphique::Graduations(0, 100, 5), (std::vector<double>{0, 20, 40, 60, 80, 100}));
  EXPECT_EQ(Graphique::Graduations(-2.94, 2.94, 6), (std::vector<double>{-2, -1, 0, 1, 2}));
  EXPECT_EQ(Graphique::Graduations(0, 3, 8, 1), (std::vector<double>{0, 1, 2, 3}));
  EXPECT_EQ(Graphique::Graduations(5, 5, 6), (std::vector<double>{5}));
  // French numbers on the axes: a decimal comma, a true minus, thin spaces past four digits.
  EXPECT_EQ(Graphique::Etiquette(0.5), "0,5");
  EXPECT_EQ(Graphique::Etiquette(-2), "\u22122");
  EXPECT_EQ(Graphique::Etiquette(1000), "1000");
  EXPECT_EQ(Graphique::Etiquette(25000), "25\u202F000");
  EXPECT_EQ(Graphique::Etiquette(-1e-12), "0");
  EXPECT_EQ(Graphique::Echappe("<a href='x'>\"&\"</a>"),
            "&lt;a href=&#39;x&#39;&gt;&quot;&amp;&quot;&lt;/a&gt;");
}
