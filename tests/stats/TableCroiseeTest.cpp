// The crosstable: each pairing's games and pairs, counted in any order.
#include "stats/TableCroisee.h"

#include <gtest/gtest.h>

#include <array>

TEST(TableCroisee, CountsEachPairingsGamesAndItsPairsFromEitherSide) {
  TTableCroisee table(3);
  // Between 0 and 1, pair 0 won twice by 0 and pair 3 shared; between 0 and 2, pair 2 won
  // twice by 2; between 1 and 2, pair 1 begun only. The games come in any order.
  table.Ajoute(3, 1, 0);
  table.Ajoute(0, 0, 1);
  table.Ajoute(2, 2, 0);
  table.Ajoute(1, 1, 2);
  table.Ajoute(0, 0, 1);
  table.Ajoute(3, 0, 1);
  table.Ajoute(2, 2, 0);

  const TTableCroisee::TCase zeroUn = table.Case(0, 1), unZero = table.Case(1, 0);
  EXPECT_EQ(zeroUn.Trinome.Victoires, 3);
  EXPECT_EQ(zeroUn.Trinome.Defaites, 1);
  EXPECT_EQ(zeroUn.Pentanome.Paires, (std::array<std::int64_t, 5>{0, 0, 1, 0, 1}));
  EXPECT_EQ(unZero.Trinome.Victoires, 1);
  EXPECT_EQ(unZero.Pentanome.Paires, (std::array<std::int64_t, 5>{1, 0, 1, 0, 0}));
  EXPECT_EQ(table.Case(2, 0).Pentanome.Paires, (std::array<std::int64_t, 5>{0, 0, 0, 0, 1}));
  EXPECT_EQ(table.Case(1, 2).Trinome.Victoires, 1);
  EXPECT_EQ(table.Case(1, 2).Pentanome.Nombre(), 0);
  EXPECT_EQ(table.Victoires(2, 0), 2);
  EXPECT_EQ(table.Total(0).Victoires, 3);
  EXPECT_EQ(table.Total(0).Defaites, 3);
}
