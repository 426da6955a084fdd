// The judge of a library on real libraries, in this process: what GetPlayerName writes, and
// which file a bare name is.
#include "hote/Examen.h"

#include <gtest/gtest.h>

#include <QDir>

#include "tests/plugins/FixtureNoms.h"

namespace {

// Joins a fixture subfolder name onto the compile-time VORPEX_FIXTURES_DIR, which gives the tests
// a fixed folder wherever they are run from.
QString Dossier(const char* nom) {
  return QDir(VORPEX_FIXTURES_DIR).filePath(nom);
}

std::string Chemin(const char* dossier, const char* fichier) {
  return QDir(Dossier(dossier)).filePath(fichier).toStdString();
}

}  // namespace

TEST(Examen, ReportsWritesPastTheCountedNameAndPastTheBuffer) {
  struct Cas {
    const char* fichier;
    Examen::TVerdict verdict;
    bool auDelaDuCompte, auDelaDes256;
  };
  // Only a write past the 256-byte buffer refuses the library. nom256 writes past the name it
  // counts but stays within 256, and it is still Utilisable. nomhaut writes past neither.
  const Cas cas[] = {
      {"nom256.so", Examen::TVerdict::Utilisable, true, false},
      {"nom300.so", Examen::TVerdict::NomDebordant, true, true},
      {"nomhaut.so", Examen::TVerdict::Utilisable, false, false},
  };
  for (const Cas& c : cas) {
    const Examen::TExamen examen = Examen::Examine(Chemin("noms", c.fichier));
    EXPECT_EQ(examen.Verdict, c.verdict) << c.fichier;
    EXPECT_EQ(examen.Nom.AuDelaDuCompte, c.auDelaDuCompte) << c.fichier;
    EXPECT_EQ(examen.Nom.AuDelaDes256, c.auDelaDes256) << c.fichier;
  }
  // The expected name comes from FixtureNomHaut() in the fixture header, so the test and the
  // library build share one string.
  EXPECT_EQ(Examen::Examine(Chemin("noms", "nomhaut.so")).Nom.Nom, FixtureNomHaut());
  const Examen::TExamen premier = Examen::Examine(Chemin("divers", "premier.so"));
  EXPECT_TRUE(premier.Utilisable());
  EXPECT_EQ(premier.Nom.Nom, "Premier");
  EXPECT_FALSE(premier.Nom.AuDelaDuCompte);
}

TEST(Examen, ABareFileNameIsTheFileOfTheWorkingFolder) {
  const QString avant = QDir::currentPath();
  // ASSERT ends the test if the change of folder fails, before a bare name could be resolved
  // against the wrong folder.
  ASSERT_TRUE(QDir::setCurrent(Dossier("divers")));
  const Examen::TExamen examen = Examen::Examine("premier.so");
  // The folder is restored before the checks, so later tests in this process resolve paths against
  // the original folder.
  QDir::setCurrent(avant);
  EXPECT_TRUE(examen.Utilisable()) << examen.Raison();
}
