// vorpex-verif run as a player author runs it, on real libraries: which check fails, and
// what its message names.
#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

namespace {

struct Sortie {
  int Code = -1;
  std::string Texte;
  std::string Erreurs;
};

Sortie Lance(const QString& programme, const QStringList& arguments,
             const std::string& dossier = {}) {
  QProcess p;
  p.setWorkingDirectory(QString::fromStdString(dossier));
  p.start(programme, arguments);
  p.waitForFinished(60000);
  return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
          p.readAllStandardOutput().toStdString(), p.readAllStandardError().toStdString()};
}

Sortie Verifie(const QStringList& arguments, const std::string& dossier = {}) {
  return Lance(VORPEX_VERIF, arguments, dossier);
}

// Whether the kernel gives the hosts their sandbox here: the hostile players run only in it.
bool BacDisponible() {
  return Lance("/usr/bin/unshare", {"--user", "--net", "--ipc", "--mount", "true"}).Code == 0;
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
      {Fixture("verif", "ecritdamier.so"), {}, "ComputeMove écrit dans le damier reçu (298"},
      {Fixture("arene", "tenace.so"),
       {},
       "le système garde la bibliothèque chargée après sa libération"},
      {Fixture("arene", "varie.so"), {}, "le joueur rejoue les mêmes 111 coups"},
      {Fixture("utf8", "nomutf8.so"),
       {},
       "ce nom est écrit en UTF-8 (« Chloé++ ») ; le jeu lit ses octets en Windows-1252 et "
       "l'affiche « ChloÃ©++ » partout."},
  });
}

// The signature pins the play of a player in the checker's games for a seed: a change to the
// reference player, or to the example, that alters a single move fails here, and another seed
// plays other games.
TEST(Verif, PrintsTheSignatureOfThePlayOnTheFixedPositions) {
  const struct {
    std::string chemin;
    const char* signature;
  } cas[] = {
      {FERROX_MODULE, "0xab37595f"},
      {GLOUTON_MODULE, "0x12a23c22"},
  };
  for (const auto& c : cas) {
    const Sortie texte = Verifie({QString::fromStdString(c.chemin)});
    EXPECT_NE(texte.Texte.find(std::string("\nsignature: ") + c.signature + "\nverdict : "),
              std::string::npos)
        << texte.Texte;
    const Sortie json = Verifie({QString::fromStdString(c.chemin), "--json"});
    EXPECT_EQ(nlohmann::json::parse(json.Texte)["signature"], c.signature) << c.chemin;
  }
  const auto autre =
      nlohmann::json::parse(Verifie({FERROX_MODULE, "--json", "--graine", "2"}).Texte);
  EXPECT_EQ(autre["graine"], 2);
  EXPECT_NE(autre["signature"], "0xab37595f");
  const Sortie plante = Verifie({Fixture("arene", "plante.so").c_str(), "--json"});
  EXPECT_TRUE(nlohmann::json::parse(plante.Texte)["signature"].is_null());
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

// A program's faults, each on its check: its description, its start, its handshake, its name,
// its play.
TEST(Verif, FailsOnTheCheckOfEachFaultOfAProgram) {
  const QTemporaryDir dossier;
  ASSERT_TRUE(dossier.isValid());
  const std::filesystem::path ici = dossier.path().toStdString();
  std::filesystem::copy_file(std::filesystem::path(VORPEX_PROGRAMMES_DIR) / "hostile.py",
                             ici / "hostile.py");
  const auto decrit = [&ici](const char* nom, const std::string& texte) {
    std::ofstream(ici / nom) << texte;
    return (ici / nom).string();
  };
  const auto hostile = [&decrit](const char* nom, const char* mode) {
    return decrit(nom, std::string("commande = python3 hostile.py ") + mode + "\n");
  };
  Controle(
      {
          {decrit("faute.joueur", "comande = python3 hostile.py\n"),
           {"description"},
           "ligne 1 : clé inconnue « comande »"},
          {decrit("absent.joueur", "commande = python4 hostile.py\n"),
           {"démarrage"},
           "le programme « python4 » est introuvable"},
          {hostile("precoce.joueur", "precoce"), {"démarrage"}, "répond « A1->B2 » à « vorpex 1 »"},
          {hostile("sourd.joueur", "sourd"),
           {"démarrage"},
           "ne répond pas à « vorpex 1 » en 2000 ms"},
          {decrit("humain.joueur", "commande = python3 hostile.py illegal\nnom = Humain\n"),
           {"nom"},
           "« Humain » est le nom du joueur à la souris"},
          {hostile("illegal.joueur", "illegal"), {"jeu"}, "le programme répond A1->A1, mais"},
          {hostile("charabia.joueur", "charabia"),
           {"jeu"},
           "le programme répond « bonjour » au lieu d'un coup"},
          {hostile("sort.joueur", "sort"), {"jeu"}, "le programme s'est arrêté (code 0)"},
      },
      {"--temps-max", "2000"});
}

// The library runs in a child process: its crash or its hang is the fault of the very call.
// The limit leaves a sanitized child the time to report the crash before it dies.
TEST(Verif, ReportsACrashOrAHangAsTheFaultOfTheCall) {
  Controle({{Fixture("verif", "plante.so"), {"nom"}, "GetPlayerName a planté, signal 11 (SIGSEGV)"},
            {Fixture("verif", "bloque.so"),
             {"taille"},
             "GetBoardSize n'a pas rendu la main en 2000 ms"}},
           {"--temps-max", "2000"});
}

// The first fault of the play, whatever it is, with the call to make again: the board as the
// game shows it, and the colour.
TEST(Verif, FailsThePlayOnItsFirstFaultWithTheBoardAndTheColour) {
  Controle({{Fixture("arene", "plante.so"),
             {"jeu"},
             "ComputeMove(damier, 1) a planté, signal 11 (SIGSEGV) : le jeu lui ferait perdre la "
             "partie.\n"
             "partie 1 (graine 1), son coup 1, appel 1 de la vérification"},
            {Fixture("arene", "boucle.so"),
             {"jeu"},
             "ComputeMove(damier, 1) n'a pas joué dans le temps permis, 2000 ms (--temps-max) : le "
             "vérificateur l'a attendu "},
            {Fixture("arene", "corrompt.so"), {"jeu"}, "une réponse altérée"},
            {Fixture("tricheurs", "triche3.so"),
             {"jeu"},
             "ComputeMove(damier, 1) rend A1->A4 (0x00030000), mais l'arrivée est à plus de deux "
             "colonnes"},
            {Fixture("tricheurs", "triche5.so"), {"jeu"}, "dont un octet dépasse 6"},
            {Fixture("verif", "illegalpasse.so"),
             {"jeu"},
             "ComputeMove(damier, 1) rend D1->B1 (0x01000300), mais la case de départ D1 ne porte "
             "pas la couleur 1 : le jeu lui ferait perdre la partie.\n"
             "le camp 2 doit passer, appel 132 de la vérification ; le damier :\n"
             "   1 2 3 4 5 6 7\n"
             "A  2 1 1 . . . .\n"
             "B  1 1 1 . . . .\n"}},
           {"--temps-max", "2000"});
  // Its time is the checker's own measure: over the limit, whatever the library says of it.
  Controle({{Fixture("arene", "lent.so"), {"jeu"}, "ComputeMove(damier, "}},
           {"--temps-max", "100"});
}

// A player too slow for the limit is told its time against the limit and to think less, not
// to look for a bug; the fix for a UTF-8 name is written for its author's language.
TEST(Verif, TellsASlowPlayerItsTimeAndAUtf8NameItsFix) {
  const Sortie lent =
      Verifie({Fixture("arene", "lent.so").c_str(), "--json", "--temps-max", "100"});
  const auto jeu = nlohmann::json::parse(lent.Texte)["controles"].back();
  EXPECT_NE(jeu["raison"].get<std::string>().find(
                "n'a pas joué dans le temps permis, 100 ms (--temps-max) : le vérificateur l'a "
                "attendu 1"),
            std::string::npos)
      << jeu;
  EXPECT_EQ(jeu["a_faire"].get<std::string>().rfind("réfléchissez moins longtemps", 0), 0u) << jeu;
  EXPECT_EQ(jeu["a_faire"].get<std::string>().find("débogueur"), std::string::npos) << jeu;

  const Sortie utf8 = Verifie({Fixture("utf8", "nomutf8.so").c_str()});
  EXPECT_NE(utf8.Texte.find("en C : \"Chlo\\351++\" (les octets en octal), en Pascal : "
                            "'Chlo'#233'++'."),
            std::string::npos)
      << utf8.Texte;
}

// The checker runs a library exactly as a match does: one that looks for the checker to
// behave only there finds nothing, one that kills its parent kills nothing, one that leaves a
// child behind delays nothing, and what one writes is relayed only up to a bound.
TEST(Verif, RunsAHostileLibraryAsAMatchDoesAndIsNeitherFooledNorKilledNorHeld) {
  if (!BacDisponible()) GTEST_SKIP() << "the kernel gives no namespaces here";
  // Nor one that plays only from the start position, which a match never gives; nor one that
  // writes a verdict of its own where a judge might read it, and its name past its buffer.
  Controle({{Fixture("hostiles", "espion.so"), {"jeu"}, "mais la case de départ"},
            {Fixture("hostiles", "depart.so"), {"jeu"}, "mais la case de départ"},
            {Fixture("hostiles", "faussaire.so"), {"nom"}, "au-delà des 256 octets"},
            {Fixture("hostiles", "parricide.so"), {}, "le joueur rejoue les mêmes 149 coups"}});

  // As a shell takes the checker's output, to the end of it.
  const Sortie fourche =
      Lance("/bin/sh", {"-c", "x=$(\"$0\" \"$1\") ; echo \"$x\" | tail -n 1", VORPEX_VERIF,
                        QString::fromStdString(Fixture("hostiles", "fourche.so"))});
  EXPECT_EQ(fourche.Texte, "verdict : conforme\n") << fourche.Erreurs;

  const Sortie bavard = Verifie({Fixture("hostiles", "bavard.so").c_str()});
  EXPECT_EQ(bavard.Code, 0) << bavard.Texte;
  EXPECT_LT(bavard.Erreurs.size(), 70'000u);
  EXPECT_NE(bavard.Erreurs.find(" octets de plus de la sortie du joueur ne sont pas montrés "
                                "(au-delà des 65536 premiers)"),
            std::string::npos);
}

// Where the kernel refuses namespaces, the checker says so, once, and checks as before.
TEST(Verif, WithoutNamespacesSaysSoAndChecksAsBefore) {
  const Sortie s = Lance("/usr/bin/unshare",
                         {"--user", "--map-root-user", "/bin/sh", "-c",
                          "echo 0 > /proc/sys/user/max_user_namespaces && exec \"$0\" \"$@\"",
                          VORPEX_VERIF, FERROX_MODULE, "--json"});
  ASSERT_EQ(s.Code, 0) << s.Texte << s.Erreurs;
  const std::string message = "vorpex-verif : le système refuse les espaces de noms du noyau (";
  const auto premier = s.Erreurs.find(message);
  ASSERT_NE(premier, std::string::npos) << s.Erreurs;
  EXPECT_EQ(s.Erreurs.find(message, premier + 1), std::string::npos) << s.Erreurs;
  const auto rapport = nlohmann::json::parse(s.Texte);
  EXPECT_EQ(rapport["signature"], "0xab37595f");
  EXPECT_EQ(rapport["controles"].back()["controle"], "isolement");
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
  // Read, not run: what was not checked is said, in the text and in the verdict.
  const Sortie texte = Verifie({FERROX_DLL});
  EXPECT_EQ(texte.Code, 0);
  EXPECT_NE(texte.Texte.find("[info]  jeu : non vérifié : cette DLL Windows est lue sans être "
                             "exécutée"),
            std::string::npos)
      << texte.Texte;
  EXPECT_TRUE(
      texte.Texte.ends_with("\nverdict : conforme pour ce qui a été lu ; son jeu n'a pas "
                            "été vérifié\n"))
      << texte.Texte;
  const auto json = nlohmann::json::parse(Verifie({FERROX_DLL, "--json"}).Texte);
  EXPECT_EQ(json["conforme"], true);
  EXPECT_EQ(json["jeu_verifie"], false);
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

TEST(Verif, RefusesABadCommandLineInFrench) {
  const struct {
    QStringList arguments;
    const char* message;
  } cas[] = {
      {{}, "il manque CHEMIN"},
      {{"a.so", "--inconnue"}, "argument inattendu : --inconnue"},
      {{"a.so", "--temps-max", "0"}, "--temps-max : « 0 » n'est pas un entier de 1 à 3600000"},
      {{"a.so", "--json", "--json"}, "--json est donnée deux fois"},
  };
  for (const auto& c : cas) {
    QProcess p;
    p.start(VORPEX_VERIF, c.arguments);
    p.waitForFinished(60000);
    EXPECT_EQ(p.exitCode(), 2) << c.message;
    const std::string erreurs = p.readAllStandardError().toStdString();
    EXPECT_NE(erreurs.find(c.message), std::string::npos) << erreurs;
  }
  for (const char* aide : {"--help", "--aide", "-h"}) {
    const Sortie s = Verifie({aide});
    EXPECT_EQ(s.Code, 0) << aide;
    EXPECT_NE(s.Texte.find("Code de sortie"), std::string::npos) << aide;
  }
}

}  // namespace
