/*
 * Tests the command-line layer on a small parser built like the arena's. Lit puts the program name
 * in front of the words, builds an argv over them, runs LigneDeCommande::Analyse, and turns any
 * CLI::ParseError into the French message that Explique returns. The tests show two things about
 * --liste, which takes two to four numbers. Once its minimum of two is reached, the first word
 * that is not a number ends the list and goes to the positional players. Before that minimum, such
 * a word is refused with the list's range in the message.
 */
#include "platform/LigneDeCommande.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A command like the arena's: two players, a list of two to four numbers, a plain option and
// a subcommand with files of its own.
struct TLigne {
  std::string A, B;
  std::vector<double> Liste;
  int N = 0;
  std::vector<std::string> Fichiers;
  std::string Erreur;
};

TLigne Lit(std::vector<std::string> mots) {
  TLigne l;
  CLI::App app("essai", "essai");
  LigneDeCommande::Francise(app, 20);
  app.add_option("A", l.A);
  app.add_option("B", l.B);
  // expected(2, 4) sets how many items the list may hold. Reel(-100, 100) is the check whose
  // bounds appear in each refusal message, and "inf" is refused by it as well.
  app.add_option("--liste", l.Liste)->expected(2, 4)->check(LigneDeCommande::Reel(-100, 100));
  app.add_option("--n", l.N);
  CLI::App* sous = app.add_subcommand("fusion");
  sous->add_option("FICHIERS", l.Fichiers);
  mots.insert(mots.begin(), "essai");
  std::vector<char*> argv;
  // The pointers point into mots, which Lit took by value, so they stay valid for the whole
  // Analyse call.
  for (std::string& m : mots) argv.push_back(m.data());
  try {
    LigneDeCommande::Analyse(app, static_cast<int>(argv.size()), argv.data());
  } catch (const CLI::ParseError& e) {
    l.Erreur = LigneDeCommande::Explique(e, app);
  }
  return l;
}

TEST(LigneDeCommande, AListOfNumbersEndsAtTheFirstWordThatIsNotANumber) {
  const struct {
    std::vector<std::string> mots;
    std::string a, b;
    std::vector<double> liste;
    int n;
  } cas[] = {
      {{"--liste", "0", "10", "a.so", "b.so"}, "a.so", "b.so", {0, 10}, 0},
      {{"--liste", "-5", "5", "0.05", "0.1", "a.so", "b.so", "--n", "3"},
       "a.so",
       "b.so",
       {-5, 5, 0.05, 0.1},
       3},
      {{"a.so", "--liste", "0", "10", "b.so", "--n", "2"}, "a.so", "b.so", {0, 10}, 2},
      {{"a.so", "b.so", "--liste", "1", "2", "3"}, "a.so", "b.so", {1, 2, 3}, 0},
  };
  for (const auto& c : cas) {
    const TLigne l = Lit(c.mots);
    EXPECT_EQ(l.Erreur, "") << c.mots.front();
    EXPECT_EQ(l.A, c.a);
    EXPECT_EQ(l.B, c.b);
    EXPECT_EQ(l.Liste, c.liste);
    EXPECT_EQ(l.N, c.n);
  }
}

TEST(LigneDeCommande, AListKeepsItsRefusalsAndItsCommand) {
  EXPECT_EQ(Lit({"--liste", "0", "x", "a.so", "b.so"}).Erreur,
            "--liste : « x » n'est pas un nombre de -100 à 100");
  EXPECT_EQ(Lit({"--liste", "0", "inf", "a.so", "b.so"}).Erreur,
            "--liste : « inf » n'est pas un nombre de -100 à 100");
  EXPECT_EQ(Lit({"--liste", "0", "a.so"}).Erreur,
            "--liste : « a.so » n'est pas un nombre de -100 à 100");
  EXPECT_EQ(Lit({"--liste", "0", "1", "--liste", "2", "3"}).Erreur, "--liste est donnée deux fois");
  // A subcommand name that comes after a complete list ends the list, and the files after it go to
  // the subcommand rather than to --liste.
  const TLigne f = Lit({"--liste", "0", "1", "fusion", "x.jsonl", "y.jsonl"});
  EXPECT_EQ(f.Erreur, "");
  EXPECT_EQ(f.Fichiers, (std::vector<std::string>{"x.jsonl", "y.jsonl"}));
}

}  // namespace
