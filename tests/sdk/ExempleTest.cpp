// The example player as an author meets it: copied out of the tree, built with the commands
// of its README and nothing else, checked; and its play, move by move, against the rules.
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <set>
#include <sstream>

#include "platform/Bibliotheque.h"
#include "refplayer/oracle/Positions.h"
#include "regles/Regles.h"

namespace fs = std::filesystem;

namespace {

// The commands of the README's first shell block.
std::vector<std::string> CommandesDuReadme(const fs::path& readme) {
  std::ifstream in(readme);
  std::vector<std::string> commandes;
  bool dansBloc = false;
  for (std::string ligne; std::getline(in, ligne);) {
    if (ligne == "```sh") {
      dansBloc = true;
    } else if (dansBloc && ligne == "```") {
      break;
    } else if (dansBloc && !ligne.empty()) {
      commandes.push_back(ligne);
    }
  }
  return commandes;
}

struct Sortie {
  int Code = -1;
  std::string Texte;
};

Sortie Lance(const QString& programme, const QStringList& arguments, const fs::path& dossier) {
  QProcess p;
  p.setWorkingDirectory(QString::fromStdString(dossier.string()));
  p.setProcessChannelMode(QProcess::MergedChannels);
  // cmake is found where the build found it, whatever the test's PATH.
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("PATH", QString::fromStdString(fs::path(CMAKE_COMMAND).parent_path().string()) + ":" +
                         env.value("PATH"));
  p.setProcessEnvironment(env);
  p.start(programme, arguments);
  p.waitForFinished(300000);
  return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAll().toStdString()};
}

TEST(Exemple, BuildsFromACopyWithTheCommandsOfItsReadmeAndPassesTheChecker) {
  const QTemporaryDir dossier;
  ASSERT_TRUE(dossier.isValid());
  const fs::path copie = fs::path(dossier.path().toStdString()) / "glouton";
  fs::copy(fs::path(SDK_DIR) / "exemple", copie);
  fs::copy_file(fs::path(SDK_DIR) / "vorpex_joueur.h", copie / "vorpex_joueur.h");

  const std::vector<std::string> commandes = CommandesDuReadme(copie / "README.md");
  ASSERT_EQ(commandes.size(), 2u);
  for (const std::string& commande : commandes) {
    const Sortie s = Lance("sh", {"-c", QString::fromStdString(commande)}, copie);
    ASSERT_EQ(s.Code, 0) << commande << "\n" << s.Texte;
  }
  const fs::path joueur = copie / "build" / "Glouton.so";
  ASSERT_TRUE(fs::exists(joueur));
  const Sortie verif = Lance(VORPEX_VERIF, {QString::fromStdString(joueur.string())}, copie);
  EXPECT_EQ(verif.Code, 0) << verif.Texte;
  EXPECT_NE(verif.Texte.find("verdict : conforme"), std::string::npos) << verif.Texte;
}

// The Python and JavaScript examples are the C one in other languages: copied out of the tree,
// each passes the checker with the library's very signature.
TEST(Exemple, ItsProgramsInOtherLanguagesPassTheCheckerWithTheLibrarysSignature) {
  const auto signature = [](const Sortie& s) {
    const std::size_t debut = s.Texte.find("signature: 0x");
    return debut == std::string::npos ? std::string() : s.Texte.substr(debut, 21);
  };
  const QTemporaryDir dossier;
  ASSERT_TRUE(dossier.isValid());
  const fs::path copie = fs::path(dossier.path().toStdString()) / "glouton";
  fs::copy(fs::path(SDK_DIR) / "exemple", copie);
  const Sortie c = Lance(VORPEX_VERIF, {GLOUTON_MODULE}, copie);
  ASSERT_EQ(c.Code, 0) << c.Texte;
  ASSERT_FALSE(signature(c).empty()) << c.Texte;
  for (const char* description : {"Glouton-py.joueur", "Glouton-js.joueur"}) {
    const Sortie s =
        Lance(VORPEX_VERIF, {QString::fromStdString((copie / description).string())}, copie);
    EXPECT_EQ(s.Code, 0) << s.Texte;
    EXPECT_EQ(signature(s), signature(c)) << s.Texte;
  }
}

// The guide's player of a few lines of Python, as an author pastes it, is one.
TEST(Exemple, TheGuidesShortPythonPlayerPassesTheChecker) {
  const QTemporaryDir dossier;
  ASSERT_TRUE(dossier.isValid());
  const fs::path ici = dossier.path().toStdString();
  std::ifstream guide(fs::path(SDK_DIR) / "README.md");
  std::ofstream script(ici / "premier.py");
  bool dansBloc = false;
  int lignes = 0;
  for (std::string ligne; std::getline(guide, ligne);) {
    if (ligne == "```python") {
      dansBloc = true;
    } else if (dansBloc && ligne == "```") {
      break;
    } else if (dansBloc) {
      script << ligne << "\n";
      ++lignes;
    }
  }
  script.close();
  EXPECT_GT(lignes, 0);
  EXPECT_LE(lignes, 12);
  std::ofstream(ici / "Premier.joueur") << "commande = python3 premier.py\n";
  const Sortie s =
      Lance(VORPEX_VERIF, {QString::fromStdString((ici / "Premier.joueur").string())}, ici);
  EXPECT_EQ(s.Code, 0) << s.Texte;
  EXPECT_NE(s.Texte.find("verdict : conforme"), std::string::npos) << s.Texte;
}

// Who wins does not matter here: the match runs, both players play to the end of each game,
// and every game is recorded.
TEST(Exemple, PlaysAShortArenaMatchAgainstTheReferencePlayer) {
  const QTemporaryDir dossier;
  ASSERT_TRUE(dossier.isValid());
  const fs::path journal = fs::path(dossier.path().toStdString()) / "match.jsonl";
  const Sortie s = Lance(VORPEX_ARENE,
                         {GLOUTON_MODULE, FERROX_MODULE, "--parties", "4", "--sortie",
                          QString::fromStdString(journal.string()), "--silencieux"},
                         journal.parent_path());
  ASSERT_EQ(s.Code, 0) << s.Texte;

  std::ifstream in(journal);
  std::string ligne;
  ASSERT_TRUE(std::getline(in, ligne));
  const auto entete = nlohmann::json::parse(ligne);
  EXPECT_EQ(entete["match"]["joueurs"]["A"]["nom"], "Glouton");
  EXPECT_EQ(entete["match"]["joueurs"]["B"]["nom"], "Ferrox (V1.1)");
  std::set<int> parties;
  while (std::getline(in, ligne)) {
    const auto partie = nlohmann::json::parse(ligne);
    parties.insert(partie["partie"].get<int>());
    EXPECT_EQ(partie["raison"], "fin") << ligne;
    EXPECT_TRUE(partie["gagnant"] == "A" || partie["gagnant"] == "B") << ligne;
    EXPECT_GT(partie["plis"].get<int>(), 0) << ligne;
  }
  EXPECT_EQ(parties, (std::set<int>{1, 2, 3, 4}));
}

// What a move gains the mover: its pieces after it, less its pieces before.
int Gain(const TPlateau& p, TCoup coup, std::uint8_t m) {
  TPlateau apres;
  std::copy(std::begin(p), std::end(p), std::begin(apres));
  Regles::AppliqueCoup(apres, coup, m);
  return Regles::Compte(apres)[m] - Regles::Compte(p)[m];
}

int MeilleurGain(const TPlateau& p, std::uint8_t m) {
  int meilleur = -1;
  for (std::uint32_t coup = 0; coup < 7u * 256 * 256 * 256 + 7u * 256 * 256 + 7u * 256 + 7u;) {
    if (Regles::EstLegal(p, coup, m)) meilleur = std::max(meilleur, Gain(p, coup, m));
    // Next word whose four bytes are each 0..6.
    ++coup;
    for (int octet = 0; octet < 3; ++octet) {
      if (((coup >> (8 * octet)) & 0xFF) == 7) coup += (256u - 7u) << (8 * octet);
    }
  }
  return meilleur;
}

TEST(Exemple, PlaysALegalMoveThatGainsTheMostPieces) {
  const Bibliotheque lib(GLOUTON_MODULE);
  ASSERT_TRUE(lib) << lib.Erreur();
  const auto computeMove = lib.Fonction<TComputeMove>("ComputeMove");
  ASSERT_TRUE(computeMove);
  std::mt19937 rng(7);
  int positions = 0;
  for (int partie = 0; partie < 20; ++partie) {
    Positions::Partie(rng, [&](const TPlateau& p, std::uint8_t trait, int) {
      if (!Regles::PeutJouer(p, trait)) return;
      TPlateau copie;
      std::copy(std::begin(p), std::end(p), std::begin(copie));
      const TCoup coup = computeMove(copie, 0xABCDEF00u | trait);
      ASSERT_TRUE(Regles::EstLegal(p, coup, trait)) << std::hex << coup;
      ASSERT_EQ(Gain(p, coup, trait), MeilleurGain(p, trait));
      ++positions;
    });
  }
  EXPECT_GT(positions, 500);
}

}  // namespace
