// vorpex-verif run as a player author runs it, on real libraries: which check fails, and
// what its message names.
#include <gtest/gtest.h>

#include <QProcess>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

namespace {

struct Sortie {
  int Code = -1;
  std::string Texte;
};

Sortie Verifie(const QStringList& arguments, const std::string& dossier = {}) {
  QProcess p;
  p.setWorkingDirectory(QString::fromStdString(dossier));
  p.start(VORPEX_VERIF, arguments);
  p.waitForFinished(60000);
  return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
          p.readAllStandardOutput().toStdString()};
}

std::string Dans(const char* dossier, const char* fichier) {
  return (std::filesystem::path(dossier) / fichier).string();
}

std::string Fixture(const char* dossier, const char* fichier) {
  return (std::filesystem::path(VORPEX_FIXTURES_DIR) / dossier / fichier).string();
}

struct Cas {
  std::string Chemin;
  std::set<std::string> Echecs;  // the checks that fail
  std::string Message;           // in the failing check's reason, or in any line when none fails
};

// Runs the checker with --json on each case and compares the failed checks and the message.
void Controle(const std::vector<Cas>& cas, const QStringList& options = {}) {
  for (const Cas& c : cas) {
    const Sortie s = Verifie(QStringList{QString::fromStdString(c.Chemin), "--json"} + options);
    ASSERT_EQ(s.Code, c.Echecs.empty() ? 0 : 1) << c.Chemin << "\n" << s.Texte;
    const auto rapport = nlohmann::json::parse(s.Texte);
    EXPECT_EQ(rapport["conforme"], c.Echecs.empty()) << c.Chemin;
    std::set<std::string> echecs;
    std::string raisons;
    for (const auto& constat : rapport["controles"]) {
      const bool echoue = constat["etat"] == "echoue";
      if (echoue) {
        echecs.insert(constat["controle"]);
        EXPECT_FALSE(constat["a_faire"].empty()) << c.Chemin;
      }
      if (echoue || c.Echecs.empty()) {
        raisons += constat["raison"];
        for (const auto& ligne : constat["detail"]) {
          raisons += '\n';
          raisons += ligne.get<std::string>();
        }
      }
    }
    EXPECT_EQ(echecs, c.Echecs) << c.Chemin << "\n" << s.Texte;
    EXPECT_NE(raisons.find(c.Message), std::string::npos) << c.Chemin << "\n" << raisons;
  }
}

TEST(Verif, PassesTheReferenceAndTheExamplePlayers) {
  Controle({
      {FERROX_MODULE, {}, "« Ferrox (V1.1) », 13 caractères"},
      {GLOUTON_MODULE, {}, "« Glouton »"},
      {Fixture("noms", "nom256.so"), {}, "écrit après les 6 octets de son nom compté"},
  });
}

TEST(Verif, FailsOnTheCheckOfEachFaultOfANativeLibrary) {
  Controle({
      {Fixture("divers", "sanscalcul.so"), {"ComputeMove"}, "ComputeMove n'est pas exportée"},
      {Fixture("divers", "sansnom.so"), {"exports"}, "n'exporte pas GetPlayerName"},
      {Fixture("divers", "taille8.so"), {"taille"}, "GetBoardSize rend 8 au lieu de 7"},
      {Fixture("noms", "nom300.so"), {"nom"}, "au-delà des 256 octets"},
      {Fixture("divers", "y.so"), {"chargement"}, "ne se charge pas ("},
      {Fixture("divers", "egal.so"), {"nom"}, "le nom contient « = »"},
      {Fixture("divers", "esperluette.so"), {"nom"}, "le nom contient « & »"},
      {Fixture("divers", "humain.so"), {"nom"}, "« Humain » est le nom du joueur à la souris"},
      {Fixture("divers", "x.so"), {"fichier"}, "c'est un dossier"},
      {Fixture("divers", "absent.so"), {"fichier"}, "le fichier n'existe pas"},
  });
}

// The library runs in a child process: its crash or its hang is the fault of the very call.
// The limit leaves a sanitized child the time to report the crash before it dies.
TEST(Verif, ReportsACrashOrAHangAsTheFaultOfTheCall) {
  Controle({{Fixture("verif", "plante.so"), {"nom"}, "GetPlayerName a planté (signal 11, SIGSEGV)"},
            {Fixture("verif", "bloque.so"),
             {"taille"},
             "GetBoardSize n'a pas rendu la main en 2000 ms"}},
           {"--temps-max", "2000"});
}

TEST(Verif, ChecksAWindowsDllByItsContentWithoutRunningIt) {
  for (const char* dll : {WIN32_FIXTURES, FERROX_DLL, GLOUTON_DLL}) {
    if (std::string(dll).empty()) GTEST_SKIP() << "no MinGW cross compiler";
  }
  Controle({
      {FERROX_DLL, {}, "GetPlayerName « ret 4 », GetBoardSize « ret », ComputeMove « ret 8 »"},
      {GLOUTON_DLL, {}, "FileDescription = Joueur glouton pour Vorpex"},
      {Dans(WIN32_FIXTURES, "decore-msvc.dll"),
       {"exports", "ComputeMove"},
       "ComputeMove est exportée sous le nom décoré « _ComputeMove@8 »"},
      {Dans(WIN32_FIXTURES, "decore-mingw.dll"),
       {"exports", "ComputeMove"},
       "GetPlayerName est exportée sous le nom décoré « GetPlayerName@4 »"},
      {Dans(WIN32_FIXTURES, "cdecl.dll"),
       {"stdcall"},
       "ComputeMove finit par « ret » au lieu de « ret 8 »"},
      {Dans(WIN32_FIXTURES, "runtime.dll"), {"imports"}, "libgcc_s_dw2-1.dll (runtime de MinGW)"},
  });
}

// A bare file name is the file of the current folder, as the game's discovery takes it.
TEST(Verif, WritesOneLinePerCheckThenTheVerdict) {
  const Sortie s = Verifie({"taille8.so"}, Fixture("divers", ""));
  EXPECT_EQ(s.Code, 1);
  EXPECT_NE(s.Texte.find("[ÉCHEC] taille : GetBoardSize rend 8 au lieu de 7 : la découverte du "
                         "jeu l'ignore. À faire : rendez VORPEX_TAILLE (7).\n"),
            std::string::npos)
      << s.Texte;
  EXPECT_TRUE(s.Texte.ends_with("\nverdict : non conforme (1 contrôle échoué)\n")) << s.Texte;
}

TEST(Verif, RefusesABadCommandLine) {
  EXPECT_EQ(Verifie({}).Code, 2);
  EXPECT_EQ(Verifie({"a.so", "--inconnue"}).Code, 2);
  EXPECT_EQ(Verifie({"--help"}).Code, 0);
}

}  // namespace
