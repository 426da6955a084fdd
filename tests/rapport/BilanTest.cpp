// The one running summary: a match is counted by the code that counts a tournament, and its
// three forms say the same sections of both.
#include <gtest/gtest.h>

#include "rapport/Bilan.h"
#include "rapport/BilanJson.h"
#include "rapport/BilanTexte.h"
#include "rapport/RapportHtml.h"
#include "rapport/Sommaire.h"

namespace {

// Game n between players `a` (A) and `b` (B), won by A when `gagneA`; a loser in `fautif`
// crashed.
TPartieJouee Jeu(int numero, int a, int b, bool gagneA, bool fautif = false) {
  TPartieJouee p;
  p.Numero = numero;
  p.Joueurs = {a, b};
  p.Resultat.Gagnant = static_cast<std::uint8_t>(p.CoteDe(gagneA ? kA : kB));
  if (fautif) {
    p.Resultat.Raison = Partie::TRaison::Plantage;
    p.Resultat.Fautif = static_cast<std::uint8_t>(p.CoteDe(gagneA ? kB : kA));
    p.Resultat.Detail = "signal 11";
  }
  // Each player thinks a time of its own.
  for (const auto& [j, i] : {std::pair{kA, a}, std::pair{kB, b}}) {
    p.Resultat.Reflexion[static_cast<std::size_t>(p.CoteDe(j) - 1)].Ns = {1000u * (i + 1u)};
  }
  return p;
}

TIdentite Tournoi(int joueurs) {
  TIdentite id;
  TTournoi t;
  for (int i = 0; i < joueurs; ++i) {
    std::string nom = "J";
    nom += std::to_string(i);
    t.Joueurs.push_back({nom + ".so", nom, ""});
  }
  id.Tournoi = t;
  id.Parties = 8;
  return id;
}

TIdentite Match(std::optional<Stats::TSprt> sprt = std::nullopt) {
  TIdentite id;
  id.Joueurs = {{{"a.so", "Alpha"}, {"b.so", "Beta"}}};
  id.Parties = 8;
  id.Sprt = sprt;
  return id;
}

}  // namespace

TEST(Bilan, AMatchCountsItsPlayersAsATournamentDoesAndAddsItsPairsCourseAndSprt) {
  // The same four games, as a match and as the pairing of players 2 and 0 in a tournament:
  // A wins the first pair, then loses the second, once by B's crash.
  const bool gagnes[] = {true, true, false, false};
  TBilan match(Match()), tournoi(Tournoi(3));
  for (int n = 1; n <= 4; ++n) {
    match.Ajoute(Jeu(n, kA, kB, gagnes[n - 1], n == 2));
    tournoi.Ajoute(Jeu(n, 2, 0, gagnes[n - 1], n == 2));
  }
  for (const auto& [bilan, a, b] : {std::tuple{&match, 0, 1}, std::tuple{&tournoi, 2, 0}}) {
    EXPECT_EQ(bilan->Parties(), 4);
    EXPECT_EQ(bilan->Table().Victoires(a, b), 2);
    EXPECT_EQ(bilan->Table().Case(a, b).Pentanome.Paires,
              (std::array<std::int64_t, 5>{1, 0, 0, 0, 1}));
    EXPECT_EQ(bilan->Joueur(b).NbFautes(), 1);
    ASSERT_EQ(bilan->Joueur(b).Fautes.size(), 1u);
    EXPECT_EQ(bilan->Joueur(b).Fautes[0].Numero, 2);
    EXPECT_EQ(bilan->Joueur(a).Reflexion.Max(), 1000u * static_cast<unsigned>(a + 1));
  }
  EXPECT_EQ(tournoi.Joueur(1).Reflexion.Nombre(), 0u);
  // Only a run between two players has A's results, its course and an SPRT.
  EXPECT_EQ(match.Trinome().Victoires, 2);
  EXPECT_EQ(match.Pentanome().Paires, (std::array<std::int64_t, 5>{1, 0, 0, 0, 1}));
  EXPECT_EQ(match.Courbe().Points().back().Trinome.Parties(), 4);
  EXPECT_EQ(tournoi.Trinome().Parties(), 0);
  EXPECT_TRUE(tournoi.Courbe().Points().empty());
}

TEST(Bilan, TheSprtDecidesAtThePairThatCrossesABoundAndOnlyAWholeMatchHasOne) {
  const Stats::TSprt sprt{0, 50, 0.05, 0.05};
  TBilan entier(Match(sprt));
  TIdentite tranche = Match(sprt);
  tranche.Tranche = {0, 2};
  TBilan partiel(tranche);
  int n = 0;
  while (!entier.Decide()) {
    ++n;
    ASSERT_LT(n, 1000);
    entier.Ajoute(Jeu(n, kA, kB, true));
    partiel.Ajoute(Jeu(n, kA, kB, true));
    // Decided on a pair, never between its two games.
    if (n % 2 == 1) {
      EXPECT_FALSE(entier.Decide()) << n;
    }
  }
  EXPECT_EQ(entier.Decision(), Stats::TDecision::H1);
  EXPECT_EQ(entier.Decisive(), n);
  EXPECT_GE(entier.LLR(), sprt.BorneHaute());
  EXPECT_FALSE(partiel.Sprt());
  EXPECT_FALSE(partiel.Decide());
  // A tournament of two players has the same single pairing, and is never stopped by one.
  TIdentite duel = Tournoi(2);
  duel.Sprt = sprt;
  EXPECT_FALSE(TBilan(duel).Sprt());
}

TEST(Sommaire, ATournamentSaysEachPlayersLossesTimesAndGamesToReplayAsAMatchDoes) {
  const TIdentite id = Tournoi(3);
  TBilan bilan(id);
  // J0 wins every game, J2 beats J1; J1 crashes in its games against J0.
  int n = 0;
  for (const auto& [a, b] : {std::pair{0, 1}, std::pair{0, 2}, std::pair{1, 2}}) {
    for (int partie = 0; partie < 2; ++partie) {
      ++n;
      bilan.Ajoute(Jeu(n, a, b, a == 0, a == 0 && b == 1));
    }
  }
  TDeroulement d;
  d.FichierMatch = "/t/tournoi.jsonl";
  d.Interrompu = true;
  const TSommaire s(bilan, id, d);
  EXPECT_EQ(s.Ordre, (std::vector<int>{0, 2, 1}));

  const std::string texte = BilanTexte::Texte(s);
  for (const char* attendu :
       {"Tableau croisé", "Défaites par raison",
        "Parties perdues par J1 (J1.so) sur une faute : 1 (plantage", "Réflexion par coup",
        "Le tournoi a été interrompu après 6 parties sur 8.",
        "Tournoi interrompu : ces chiffres sont ceux des parties finies"}) {
    EXPECT_NE(texte.find(attendu), std::string::npos) << attendu << "\n" << texte;
  }
  EXPECT_EQ(texte.find("Match"), std::string::npos) << texte;

  const nlohmann::ordered_json json = BilanJson::Json(s);
  ASSERT_EQ(json["joueurs"].size(), 3u);
  EXPECT_EQ(json["joueurs"][0]["fichier"], "J0.so");
  EXPECT_EQ(json["joueurs"][2]["fautes"][0]["partie"], 1);
  EXPECT_EQ(json["joueurs"][2]["reflexion_ns"]["coups"], 4);
  EXPECT_EQ(json["classement"]["joueurs"].size(), 3u);
  EXPECT_FALSE(json.contains("sprt"));

  const std::string page = RapportHtml::Page(s);
  for (const char* attendu :
       {"rapport de tournoi", "Classement", "Parties perdues, par raison",
        "Vorpex --revoir /t/tournoi.jsonl --partie 2", "99ᵉ centile", "<h2>Le tournoi</h2>"}) {
    EXPECT_NE(page.find(attendu), std::string::npos) << attendu;
  }
  EXPECT_EQ(page.find("Elo de A"), std::string::npos);
}
