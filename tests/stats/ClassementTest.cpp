// The rating list and the crosstable against values worked out apart from this code: the
// expected ratings, intervals and likelihoods of superiority below were computed by
// classement_reference.py beside this file (Newton's method in Python, the zero-mean
// covariance from a basis of the zero-sum ratings, the maximum checked by Zermelo's
// iteration).
#include <gtest/gtest.h>

#include <cmath>

#include "stats/Classement.h"

namespace {

using Classement::TStatut;

constexpr double kPrecision = 1e-6;

struct TAttendu {
  int joueur;
  double elo, marge;
};

void Resultat(Classement::TVictoires& v, int i, int j, int gi, int gj) {
  v(i, j) = gi;
  v(j, i) = gj;
}

// Player 0 wins every game; 1 to 4 win and lose among themselves; 5 loses every game; 6
// plays none.
Classement::TVictoires Table() {
  Classement::TVictoires v(7);
  Resultat(v, 0, 1, 6, 0), Resultat(v, 0, 2, 4, 0), Resultat(v, 0, 3, 2, 0);
  Resultat(v, 0, 4, 2, 0), Resultat(v, 0, 5, 2, 0);
  Resultat(v, 1, 2, 7, 3), Resultat(v, 1, 3, 5, 5), Resultat(v, 1, 4, 8, 2);
  Resultat(v, 1, 5, 4, 0);
  Resultat(v, 2, 3, 6, 4), Resultat(v, 2, 4, 3, 5), Resultat(v, 2, 5, 4, 0);
  Resultat(v, 3, 4, 9, 1), Resultat(v, 3, 5, 2, 0);
  Resultat(v, 4, 5, 2, 0);
  return v;
}

void Verifie(const Classement::TListe& liste, const std::vector<TAttendu>& attendus) {
  for (const TAttendu& a : attendus) {
    const Classement::TJoueur& j = liste.Joueurs[static_cast<std::size_t>(a.joueur)];
    EXPECT_EQ(j.Statut, TStatut::Cote) << a.joueur;
    EXPECT_NEAR(j.Elo, a.elo, kPrecision) << a.joueur;
    EXPECT_NEAR(j.Marge, a.marge, kPrecision) << a.joueur;
  }
}

void VerifieLOS(const Classement::TListe& liste, const std::vector<std::optional<double>>& los) {
  ASSERT_EQ(liste.LOS.size(), los.size());
  for (std::size_t k = 0; k < los.size(); ++k) {
    EXPECT_EQ(liste.LOS[k].has_value(), los[k].has_value()) << k;
    if (los[k] && liste.LOS[k]) {
      EXPECT_NEAR(*liste.LOS[k], *los[k], kPrecision) << k;
    }
  }
}

}  // namespace

// The ranges where each player stands at 95 %, best first.
std::vector<std::string> Rangs(const Classement::TListe& liste) {
  std::vector<std::string> rangs;
  for (int i : liste.Ordre)
    rangs.push_back(Classement::Rang(liste.Joueurs[static_cast<std::size_t>(i)]));
  return rangs;
}

TEST(Classement, APerfectScoreStandsAloneAboveAndTheOthersAreRatedAmongThemselves) {
  const Classement::TListe liste = Classement::Calcule(Table());
  EXPECT_EQ(liste.Ordre, (std::vector<int>{0, 1, 3, 2, 4, 5, 6}));
  EXPECT_EQ(liste.Cotes, 4);
  EXPECT_FALSE(liste.Ancre);
  Verifie(liste, {{1, 93.912604501795, 100.958313730725},
                  {3, 55.820364861966, 98.175145052302},
                  {2, -31.858550928446, 100.828432742219},
                  {4, -117.874418435314, 107.844407881225}});
  const auto& j = liste.Joueurs;
  EXPECT_EQ(j[0].Statut, TStatut::Seul);
  EXPECT_EQ(j[5].Statut, TStatut::Seul);
  EXPECT_EQ(j[6].Statut, TStatut::SansPartie);
  EXPECT_EQ(j[0].Parties, 16);
  EXPECT_EQ(j[0].Victoires, 16);
  EXPECT_EQ(j[1].Parties, 40);
  EXPECT_EQ(j[1].Victoires, 24);
  EXPECT_EQ(j[6].Parties, 0);
  VerifieLOS(liste, {std::nullopt, 0.679728271254, 0.857107945120, 0.836853833483, std::nullopt,
                     std::nullopt});
  // Three tiers: the perfect score, the four who beat one another, the one who beat no one.
  ASSERT_EQ(liste.Paliers.size(), 3u);
  EXPECT_EQ(liste.Paliers[1].Membres, (std::vector<int>{1, 3, 2, 4}));
  EXPECT_EQ(liste.Paliers[0].Dessous, (std::vector<int>{1, 2}));
  EXPECT_EQ(liste.Paliers[2].Dessus, (std::vector<int>{0, 1}));
  // 6–0 and 4–0 set the perfect score above 1 and 2 at 95 %, 2–0 does not; the player
  // without games stands nowhere yet.
  EXPECT_EQ(Rangs(liste), (std::vector<std::string>{"1–2", "2–4", "1–5", "2–5", "4–6", "4–6", ""}));
}

TEST(Classement, AnAnchorFixesItsPlayersRatingAndWidensTheOthersIntervals) {
  const Classement::TListe liste = Classement::Calcule(Table(), Classement::TAncre{2, 1500});
  ASSERT_TRUE(liste.Ancre);
  EXPECT_EQ(liste.Ancre->Joueur, 2);
  Verifie(liste, {{1, 1625.771155430241, 163.942945678959},
                  {3, 1587.678915790412, 160.993976878947},
                  {2, 1500, 0},
                  {4, 1413.984132493132, 171.746530520159}});
  // The likelihood of superiority depends on differences only.
  VerifieLOS(liste, {std::nullopt, 0.679728271254, 0.857107945120, 0.836853833483, std::nullopt,
                     std::nullopt});

  // An anchor without a finite rating cannot hold: the mean is 0 instead.
  for (int sansCote : {0, 5, 6}) {
    const Classement::TListe moyenne =
        Classement::Calcule(Table(), Classement::TAncre{sansCote, 0});
    EXPECT_FALSE(moyenne.Ancre) << sansCote;
    EXPECT_NEAR(moyenne.Joueurs[1].Elo, 93.912604501795, kPrecision);
  }
}

TEST(Classement, AGauntletRatesThoseWhoWonAndLostAgainstTheFirstPlayer) {
  // Player 0 meets 1, 2 and 3: 5–3, 2–6 and 8–0.
  Classement::TVictoires v(4);
  Resultat(v, 0, 1, 5, 3), Resultat(v, 0, 2, 2, 6), Resultat(v, 0, 3, 8, 0);
  const Classement::TListe liste = Classement::Calcule(v);
  EXPECT_EQ(liste.Ordre, (std::vector<int>{2, 0, 1, 3}));
  Verifie(liste, {{2, 156.812167874091, 203.023414739322},
                  {0, -34.036334013774, 124.325942987196},
                  {1, -122.775833860317, 189.911014861863}});
  EXPECT_EQ(liste.Joueurs[3].Statut, TStatut::Seul);
  VerifieLOS(liste, {0.910771278762, 0.757872944332, std::nullopt});
}

// Whatever the games, every player stands somewhere, each tier rated within itself, and no
// order is claimed that the games do not give.
TEST(Classement, EachTierIsRatedWithinItselfAndRanksSayOnlyWhatTheGamesGive) {
  const auto paire = [](Classement::TVictoires& v, int i, int j, int gi, int gj) {
    Resultat(v, i, j, gi, gj);
  };
  // The first player wins everything in a gauntlet: the others never met, and nothing ranks
  // them among themselves.
  Classement::TVictoires gauntlet(4);
  for (int j = 1; j < 4; ++j) paire(gauntlet, 0, j, 4, 0);
  EXPECT_EQ(Rangs(Classement::Calcule(gauntlet)),
            (std::vector<std::string>{"1", "2–4", "2–4", "2–4"}));
  // Two beat each other, and beat everyone below; three beat each other below them, and
  // everyone beats the last: the middle tier is rated among itself, not folded into the
  // bottom.
  Classement::TVictoires paliers(6);
  paire(paliers, 0, 1, 3, 1);
  for (int haut : {0, 1}) {
    for (int bas = 2; bas < 6; ++bas) paire(paliers, haut, bas, 4, 0);
  }
  paire(paliers, 2, 3, 2, 2), paire(paliers, 2, 4, 3, 1), paire(paliers, 3, 4, 2, 2);
  for (int j : {2, 3, 4}) paire(paliers, j, 5, 4, 0);
  const Classement::TListe liste = Classement::Calcule(paliers);
  EXPECT_EQ(liste.Paliers.size(), 3u);
  EXPECT_EQ(Rangs(liste), (std::vector<std::string>{"1–2", "1–2", "3–5", "3–5", "3–5", "6"}));
  Classement::TVictoires milieu(3);
  paire(milieu, 0, 1, 2, 2), paire(milieu, 0, 2, 3, 1), paire(milieu, 1, 2, 2, 2);
  const Classement::TListe seul = Classement::Calcule(milieu);
  for (int j = 0; j < 3; ++j) {
    EXPECT_EQ(liste.Joueurs[static_cast<std::size_t>(j + 2)].Statut, TStatut::Cote);
    EXPECT_NEAR(liste.Joueurs[static_cast<std::size_t>(j + 2)].Elo,
                seul.Joueurs[static_cast<std::size_t>(j)].Elo, kPrecision);
  }
  // Equal results, equal ranks, even when another player is far below both.
  Classement::TVictoires egaux(3);
  paire(egaux, 0, 1, 5, 5), paire(egaux, 0, 2, 8, 2), paire(egaux, 1, 2, 8, 2);
  const Classement::TListe e = Classement::Calcule(egaux);
  EXPECT_EQ(Rangs(e), (std::vector<std::string>{"1–2", "1–2", "3"}));
  EXPECT_NEAR(*e.LOS[0], 0.5, kPrecision);

  const Classement::TListe personne = Classement::Calcule(Classement::TVictoires(3));
  for (const Classement::TJoueur& j : personne.Joueurs) EXPECT_EQ(j.Statut, TStatut::SansPartie);
  EXPECT_TRUE(personne.Paliers.empty());
}
