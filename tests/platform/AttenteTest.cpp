// A waiting player does not run: a thread of its own that spins for ever takes nothing of
// its opponent's time. The players' times are close to their limit here: the tests of this
// file run alone, so that the machine's other work does not take that time instead.
#include "tests/common/Arene.h"

using namespace arene;

namespace {

std::string Hostile(const std::string& nom) {
  return Fixture("hostiles/" + nom + ".so");
}

// The games lost on time, each with its detail.
std::vector<std::string> PerduesAuTemps(const fs::path& fichier) {
  std::vector<std::string> perdues;
  const auto lignes = Lignes(fichier);
  for (std::size_t i = 1; i < lignes.size(); ++i) {
    const json partie = json::parse(lignes[i]);
    if (partie["raison"] == "temps") {
      perdues.push_back(partie["fautif"].get<std::string>() + " : " +
                        partie["detail"].get<std::string>());
    }
  }
  return perdues;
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
  const std::vector<std::string> limites = {"--temps-max", "100", "--concurrence", "2"};
  auto match = std::vector<std::string>{Hostile("lourd"), Hostile("toupie"), "--parties", "4",
                                        "--sortie",       Ici("match.jsonl")};
  match.insert(match.end(), limites.begin(), limites.end());
  const TExecution e = Execute(match);
  ASSERT_EQ(e.Code, 0) << e.Erreurs;
  EXPECT_EQ(PerduesAuTemps(Ici("match.jsonl")), std::vector<std::string>{});
  auto tournoi =
      std::vector<std::string>{"tournoi", Hostile("lourd"), Hostile("toupie"),   kNaif, "--parties",
                               "2",       "--sortie",       Ici("tournoi.jsonl")};
  tournoi.insert(tournoi.end(), limites.begin(), limites.end());
  const TExecution t = Execute(tournoi);
  ASSERT_EQ(t.Code, 0) << t.Erreurs;
  EXPECT_EQ(PerduesAuTemps(Ici("tournoi.jsonl")), std::vector<std::string>{});
}
