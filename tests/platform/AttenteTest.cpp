// A waiting player does not run: a thread of its own that spins for ever takes nothing of
// its opponent's time. The players' times are close to their limit here: the tests of this
// file run alone, so that the machine's other work does not take that time instead.
#include "tests/common/Arene.h"

using namespace arene;

namespace {

std::string Hostile(const std::string& nom) {
  return Fixture("hostiles/" + nom + ".so");
}

int PerduesAuTemps(const fs::path& fichier) {
  int n = 0;
  const auto lignes = Lignes(fichier);
  for (std::size_t i = 1; i < lignes.size(); ++i) {
    if (json::parse(lignes[i])["raison"] == "temps") ++n;
  }
  return n;
}

}  // namespace

class Attente : public Arene {
 protected:
  void SetUp() override {
    if (!BacDisponible()) GTEST_SKIP() << "the kernel gives no namespaces here";
    Arene::SetUp();
  }
};

// A player that needs most of its limit, against one whose thread spins while it thinks, in
// a match and in a tournament's other games.
TEST_F(Attente, APlayerThatSpinsWhileItsOpponentThinksCostsItNoTime) {
  const std::vector<std::string> limites = {"--temps-max", "50", "--concurrence", "2"};
  auto match = std::vector<std::string>{Hostile("lourd"), Hostile("toupie"), "--parties", "4",
                                        "--sortie",       Ici("match.jsonl")};
  match.insert(match.end(), limites.begin(), limites.end());
  const TExecution e = Execute(match);
  ASSERT_EQ(e.Code, 0) << e.Erreurs;
  EXPECT_EQ(PerduesAuTemps(Ici("match.jsonl")), 0);
  auto tournoi =
      std::vector<std::string>{"tournoi", Hostile("lourd"), Hostile("toupie"),   kNaif, "--parties",
                               "2",       "--sortie",       Ici("tournoi.jsonl")};
  tournoi.insert(tournoi.end(), limites.begin(), limites.end());
  const TExecution t = Execute(tournoi);
  ASSERT_EQ(t.Code, 0) << t.Erreurs;
  EXPECT_EQ(PerduesAuTemps(Ici("tournoi.jsonl")), 0);
}
