// What the program is asked on its command line.
#include "game/Arguments.h"

#include <gtest/gtest.h>

// Each row gives a command line and the replay file, game number and error text that LitArguments
// must return; the separate and "=" forms, in either order, must read the same.
TEST(Arguments, ReadsTheReplayOptions) {
  const struct {
    QStringList arguments;
    QString revoir;
    int partie;
    QString erreur;
  } cas[] = {
      {{}, "", 0, ""},
      {{"--revoir", "m.jsonl", "--partie", "7"}, "m.jsonl", 7, ""},
      {{"--partie=7", "--revoir=m.jsonl"}, "m.jsonl", 7, ""},
      {{"--revoir"}, "", 0, "il manque la valeur de --revoir"},
      {{"--revoir="}, "", 0, "--revoir attend un fichier de match"},
      {{"--revoir", "m.jsonl", "--partie", "0"},
       "m.jsonl",
       0,
       "« 0 » n'est pas un numéro de partie (un entier à partir de 1)"},
      {{"m.jsonl"}, "", 0, "argument inconnu « m.jsonl »"},
  };
  for (const auto& c : cas) {
    const TArguments ligne = LitArguments(c.arguments);
    EXPECT_EQ(ligne.Revoir, c.revoir) << c.arguments.join(' ').toStdString();
    // The game number is compared only where no error is expected, so the 0 in the failing rows
    // asserts nothing; Revoir and Erreur are compared in every row.
    if (c.erreur.isEmpty()) {
      EXPECT_EQ(ligne.Partie, c.partie);
    }
    EXPECT_EQ(ligne.Erreur, c.erreur) << c.arguments.join(' ').toStdString();
  }
}
