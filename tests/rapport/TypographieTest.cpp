// Figures in French words, for a terminal and for a page.
#include "rapport/Typographie.h"

#include <gtest/gtest.h>

#include <cmath>

// Each case computes its text when the array is built and pairs it with the expected string. The
// page uses a true minus sign, narrow no-break spaces between thousands only from five digits up
// (12345 is grouped, 1234 is not), a decimal comma and a no-break space before a unit. The
// terminal keeps ASCII signs and plain spaces. -0.04 at one place rounds to zero and loses its
// sign. 0 and 1 take the singular. An Elo shows an explicit plus sign.
TEST(Typographie, FiguresReadTheSameOnBothTypographiesButForTheirSigns) {
  using Typographie::TTypo;
  // The no-break space, narrow no-break space and minus sign that the page typography writes.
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
