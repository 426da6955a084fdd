// The schedule: who meets whom, with which colours, in an order that keeps a run cut short
// balanced between players.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "journal/Calendrier.h"

TEST(Calendrier, AMatchIsTheScheduleOfTwoPlayers) {
  const TCalendrier match(TFormat::ToutesRondes, 2, 8);
  ASSERT_EQ(match.Appariements().size(), 1u);
  EXPECT_EQ(match.NbParties(), 8);
  for (int n = 1; n <= 8; ++n) {
    const TCalendrier::TPlace p = match.Place(n);
    EXPECT_EQ(p.Appariement, 0);
    EXPECT_EQ(p.Tour, (n - 1) / 2) << n;
    EXPECT_EQ(p.Cotes, (n % 2 ? std::array<int, 2>{0, 1} : std::array<int, 2>{1, 0})) << n;
  }
}

TEST(Calendrier, EveryPairingPlaysBothColoursOfEachOpeningRoundAfterRound) {
  const struct {
    TFormat format;
    int joueurs;
    std::size_t appariements;
  } cas[] = {
      {TFormat::ToutesRondes, 3, 3},
      {TFormat::ToutesRondes, 6, 15},
      {TFormat::ToutesRondes, 7, 21},
      {TFormat::Gauntlet, 5, 4},
  };
  for (const auto& c : cas) {
    const TCalendrier calendrier(c.format, c.joueurs, 6);
    ASSERT_EQ(calendrier.Appariements().size(), c.appariements) << c.joueurs;
    ASSERT_EQ(calendrier.NbParties(), static_cast<long long>(6 * c.appariements));
    std::set<std::pair<int, int>> rencontres;
    for (const auto& a : calendrier.Appariements()) {
      EXPECT_LT(a.Premier, a.Second);
      if (c.format == TFormat::Gauntlet) {
        EXPECT_EQ(a.Premier, 0);
      }
      rencontres.insert({a.Premier, a.Second});
    }
    EXPECT_EQ(rencontres.size(), c.appariements) << "a pairing twice";

    // Pair g is games 2g + 1 and 2g + 2: the same pairing and opening, colours swapped;
    // round k holds pair k of every pairing.
    std::map<int, std::set<int>> toursParAppariement;
    for (int n = 1; n <= calendrier.NbParties(); n += 2) {
      const TCalendrier::TPlace a = calendrier.Place(n), b = calendrier.Place(n + 1);
      EXPECT_EQ(a.Appariement, b.Appariement);
      EXPECT_EQ(a.Tour, b.Tour);
      EXPECT_EQ(a.Cotes[0], b.Cotes[1]);
      EXPECT_EQ(a.Cotes[1], b.Cotes[0]);
      const auto& appariement = calendrier.Appariements()[static_cast<std::size_t>(a.Appariement)];
      EXPECT_EQ(a.Cotes[0], appariement.Premier);
      EXPECT_EQ(a.Tour, (n - 1) / 2 / static_cast<int>(c.appariements)) << n;
      toursParAppariement[a.Appariement].insert(a.Tour);
    }
    for (const auto& [appariement, tours] : toursParAppariement) {
      EXPECT_EQ(tours, (std::set<int>{0, 1, 2}));
    }
  }
}

TEST(Calendrier, ARoundRobinCutShortAnywhereHasGivenEachPlayerAboutAsManyGames) {
  // Pairing after pairing as listed, over rounds: the players' counts of pairs played never
  // part by more than one pair, two when one player rests in each round of an odd number.
  for (int joueurs = 2; joueurs <= 11; ++joueurs) {
    const TCalendrier calendrier(TFormat::ToutesRondes, joueurs, 6);
    std::vector<int> paires(static_cast<std::size_t>(joueurs), 0);
    for (int n = 1; n <= calendrier.NbParties(); n += 2) {
      for (int j : calendrier.Place(n).Cotes) ++paires[static_cast<std::size_t>(j)];
      const auto [moins, plus] = std::minmax_element(paires.begin(), paires.end());
      EXPECT_LE(*plus - *moins, joueurs % 2 ? 2 : 1) << joueurs << " players, game " << n;
    }
  }
}

TEST(Calendrier, FormatsAreNamedAsOnTheCommandLine) {
  EXPECT_EQ(FormatDeNom("toutes-rondes"), TFormat::ToutesRondes);
  EXPECT_EQ(FormatDeNom("gauntlet"), TFormat::Gauntlet);
  EXPECT_EQ(FormatDeNom("suisse"), std::nullopt);
  EXPECT_STREQ(NomFormat(TFormat::Gauntlet), "gauntlet");
}
