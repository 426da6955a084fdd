// How the lists call players: two players of one name stay distinct.
#include "journal/Appellations.h"

#include <gtest/gtest.h>

TEST(Appellations, PlayersOfOneNameAreToldApartByTheirFiles) {
  EXPECT_EQ(Journal::Appellations({"Double", "DOUBLE", "Naïf", "", "naïf ", "NAÏF"},
                                  {"d1.so", "d2.so", "n.so", "vide.so", "n2.so", "n3.so"}),
            (std::vector<std::string>{"Double (d1.so)", "DOUBLE (d2.so)", "Naïf (n.so)", "vide.so",
                                      "naïf ", "NAÏF (n3.so)"}));
}
