// A player that is a program, in its host through the client: it runs only on its turn, its
// next game's process starts between games, and a handshake that never comes is a refusal.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>

#include "hote/Hote.h"
#include "platform/Processus.h"
#include "regles/Regles.h"
#include "tests/common/Enfants.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// This test's own mark, at the end of its program's words: it tells its processes from those
// of the same test run beside it.
std::string Marque() {
  return "essai-" + std::to_string(::getpid());
}

class Programme : public ::testing::Test {
 protected:
  void SetUp() override {
    FDossier = fs::temp_directory_path() / ("vorpex-programme-" + std::to_string(::getpid()));
    fs::create_directories(FDossier);
    fs::copy_file(fs::path(VORPEX_PROGRAMMES_DIR) / "hostile.py", FDossier / "hostile.py");
  }
  void TearDown() override { fs::remove_all(FDossier); }

  std::string Hostile(const std::string& mode) {
    std::ofstream(FDossier / (mode + ".joueur"))
        << "commande = python3 hostile.py " << mode << " " << Marque() << "\n";
    return (FDossier / (mode + ".joueur")).string();
  }
  static THote::TReglages Reglages() {
    THote::TReglages r;
    r.Programme = VORPEX_HOTE;
    return r;
  }

  fs::path FDossier;
};

// The states of this test's processes that run that mode of the hostile program ('R'
// running, 'T' stopped...).
std::string Etats(const std::string& mode) {
  std::string etats;
  const std::string mots = std::string("hostile.py") + '\0' + mode + '\0' + Marque() + '\0';
  for (const auto& e : fs::directory_iterator("/proc")) {
    // Read as a line that never ends, so that a process gone meanwhile is an empty one.
    std::ifstream cmdline(e.path() / "cmdline");
    std::string ligne;
    std::getline(cmdline, ligne, '\x01');
    if (ligne.find(mots) == std::string::npos) continue;
    std::ifstream stat(e.path() / "stat");
    std::string texte;
    std::getline(stat, texte);
    if (texte.rfind(')') != std::string::npos) etats += texte[texte.rfind(')') + 2];
  }
  return etats;
}

}  // namespace

// The program's start-up spins for 0.3 s. While the other side is on turn (here, between two
// requests), none of its processes runs, and its next game's has not started the program: it
// starts between games, and the next game finds it ready. Each game's process plays one game.
TEST_F(Programme, ItsProcessesRunOnlyOnItsTurnAndItsNextOneStartsBetweenGames) {
  TPlateau p;
  Regles::PositionDepart(p);
  auto hote = std::make_unique<THote>(Hostile("toupie"), Reglages());
  ASSERT_TRUE(hote->Jugement().Utilisable) << hote->Jugement().Raison;
  for (int partie = 0; partie < 3; ++partie) {
    ASSERT_TRUE(hote->Recharge()) << hote->Erreur();
    for (int coup = 0; coup < 4; ++coup) {
      const THote::TCoupRecu r = hote->Joue(p, 1, 10s);
      ASSERT_EQ(r.Statut, THote::TStatut::Ok) << r.Detail;
      // Stopped, once the kernel has run it long enough to take its stop: one left running
      // spins, or waits on its input, and never shows stopped.
      std::string etats = Etats("toupie");
      for (int regard = 0; regard < 100 && etats != "T"; ++regard) {
        std::this_thread::sleep_for(10ms);
        etats = Etats("toupie");
      }
      EXPECT_EQ(etats, "T") << "game " << partie << ", move " << coup;
    }
    hote->AnnonceFin(1, "fin");
    hote->Libere();
  }
  hote.reset();
  EXPECT_TRUE(HotesEnfants().empty());
}

TEST_F(Programme, AHandshakeThatNeverComesIsARefusalAtTheLoadsLimit) {
  THote::TReglages reglages = Reglages();
  reglages.LimiteChargement = 300ms;
  {
    const THote hote(Hostile("sourd"), reglages);
    EXPECT_FALSE(hote.Jugement().Utilisable);
    EXPECT_EQ(hote.Jugement().Raison, "ne démarre pas : ne répond pas à « vorpex 1 » en 300 ms");
    EXPECT_FALSE(hote.Jugement().Panne);
  }
  EXPECT_TRUE(HotesEnfants().empty());
  // Killed with its host: gone once the kernel has taken them all.
  for (int regard = 0; regard < 200 && !Etats("sourd").empty(); ++regard) {
    std::this_thread::sleep_for(10ms);
  }
  EXPECT_EQ(Etats("sourd"), "");
}
