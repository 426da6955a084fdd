// Discovery on real libraries: which are offered, and why the others are not.
#include <gtest/gtest.h>

#include <QDir>
#include <chrono>
#include <sstream>

#include "platform/Ansi.h"
#include "players/Decouverte.h"
#include "players/HoteJoueur.h"
#include "tests/common/Enfants.h"
#include "tests/plugins/FixtureNoms.h"

namespace {

// The hosts of this build's tests; a call may last long enough for a sanitized host to
// start on a busy machine.
const bool kHotes = [] {
  HoteJoueur::Reglages().Programme = VORPEX_HOTE;
  HoteJoueur::Reglages().LimiteChargement = std::chrono::seconds(2);
  return true;
}();

QString Dossier(const char* nom) {
  return QDir(VORPEX_FIXTURES_DIR).filePath(nom);
}

}  // namespace

TEST(Decouverte, TellsOneLinePerRefusedLibraryWithItsFileAndReason) {
  std::ostringstream refus;
  Decouverte::ListeJoueurs(Dossier("divers"), refus);
  const std::string texte = refus.str();
  const char* attendus[] = {
      "Vorpex : sansnom.so ignoré : n'exporte pas GetPlayerName\n",
      "Vorpex : taille8.so ignoré : GetBoardSize rend 8 au lieu de 7\n",
      "Vorpex : x.so ignoré : ne se charge pas (",
      "Vorpex : y.so ignoré : ne se charge pas (",
  };
  for (const char* ligne : attendus) EXPECT_NE(texte.find(ligne), std::string::npos) << ligne;
  EXPECT_EQ(std::count(texte.begin(), texte.end(), '\n'), 4) << texte;
}

// Each library is examined in a host: one that crashes or hangs there costs only its place.

TEST(Decouverte, SkipsALibraryThatCrashesOrHangsWhileExaminedAndKeepsTheOthers) {
  std::ostringstream refus;
  const QStringList liste = Decouverte::ListeJoueurs(Dossier("verif"), refus);
  EXPECT_EQ(liste, (QStringList{"Ecrit Damier=ecritdamier.so", "Illegal Passe=illegalpasse.so"}));
  EXPECT_EQ(refus.str(),
            "Vorpex : bloque.so ignoré : l'hôte ne répond pas pendant « GetBoardSize » en "
            "2000 ms\n"
            "Vorpex : plante.so ignoré : l'hôte s'est arrêté pendant « GetPlayerName » (signal "
            "11 (SIGSEGV))\n");
  EXPECT_TRUE(HotesEnfants().empty()) << "discovery keeps no host";
}

TEST(Decouverte, RefusesANameWrittenPastTheBufferAndKeepsOneThatFillsIt) {
  std::ostringstream refus;
  const QStringList liste = Decouverte::ListeJoueurs(Dossier("noms"), refus);
  EXPECT_EQ(liste.size(), 2) << liste.join(' ').toStdString();
  EXPECT_TRUE(liste.contains("Juste=nom256.so"));
  // The longest name, of high bytes only, each read as its Windows-1252 character.
  EXPECT_TRUE(liste.contains(Ansi::VersQString(FixtureNomHaut()) + "=nomhaut.so"));
  EXPECT_EQ(refus.str(),
            "Vorpex : nom300.so ignoré : GetPlayerName écrit au-delà des 256 octets de son "
            "tampon\n");
}
