// Games per second of Ferrox against Ferrox from the start position: (a) two fresh copies of
// the library called in this process, one core, no isolation: the limit; (b) the same match
// through vorpex-arene, each game of each player in a fresh, sandboxed process, at
// concurrency 1 and at the number of processors. The last lines give (b) as a share of that
// limit. (c) says what bounds (b): the fresh processes per second one host delivers, each
// ready to play and asked one move.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <thread>

#include "hote/Hote.h"
#include "platform/Bibliotheque.h"
#include "platform/Processus.h"
#include "regles/Ouvertures.h"
#include "regles/Partie.h"

namespace {

namespace fs = std::filesystem;

// Two copies of the player under different names: the system loads a file only once per
// process, and each side needs a copy of its own state.
const std::array<std::string, 2>& Copies() {
  static const std::array<std::string, 2> copies = [] {
    const fs::path dossier =
        fs::temp_directory_path() / ("vorpex-bench-" + std::to_string(getpid()));
    fs::create_directories(dossier);
    std::array<std::string, 2> c;
    for (int i = 0; i < 2; ++i) {
      c[static_cast<std::size_t>(i)] = (dossier / ("Ferrox" + std::to_string(i) + ".so")).string();
      fs::copy_file(VORPEX_FERROX, c[static_cast<std::size_t>(i)],
                    fs::copy_options::overwrite_existing);
    }
    return c;
  }();
  return copies;
}

void EnProcessus(benchmark::State& state) {
  const auto depart = *Ouvertures::Joue({});
  std::int64_t parties = 0;
  for (auto _ : state) {
    // Each game starts both players from a fresh load, as the arena does.
    std::array<Bibliotheque, 2> libs = {Bibliotheque(Copies()[0]), Bibliotheque(Copies()[1])};
    std::array<Partie::TJoueur, 2> joueurs;
    for (std::size_t i = 0; i < 2; ++i) {
      const auto calcule = libs[i].Fonction<TComputeMove>("ComputeMove");
      joueurs[i] = [calcule](const TPlateau& p, std::uint8_t c) {
        Partie::TReponse r;
        r.Coup = calcule(p, c);
        return r;
      };
    }
    benchmark::DoNotOptimize(Partie::Joue(depart, joueurs[0], joueurs[1], 1000));
    ++parties;
  }
  state.counters["parties/s"] =
      benchmark::Counter(static_cast<double>(parties), benchmark::Counter::kIsRate);
}

void ParLArene(benchmark::State& state) {
  const int concurrence = static_cast<int>(state.range(0));
  constexpr int kParties = 2000;
  const std::vector<std::string> arguments = {
      Copies()[0], Copies()[1],    "--parties",     std::to_string(kParties),   "--ouvertures",
      "0",         "--silencieux", "--concurrence", std::to_string(concurrence)};
  for (auto _ : state) {
    std::string erreur;
    const auto debut = std::chrono::steady_clock::now();
    auto arene = Processus::TProcessus::Lance(VORPEX_ARENE, arguments, {}, erreur);
    if (!arene) {
      state.SkipWithError(erreur.c_str());
      return;
    }
    const auto fin = arene->Attends(std::chrono::minutes(10));
    if (!fin || fin->ParSignal || fin->Code != 0) {
      state.SkipWithError("vorpex-arene a échoué");
      return;
    }
    state.SetIterationTime(
        std::chrono::duration<double>(std::chrono::steady_clock::now() - debut).count());
  }
  state.counters["parties/s"] = benchmark::Counter(
      static_cast<double>(kParties * state.iterations()), benchmark::Counter::kIsRate);
}

void ProcessusFrais(benchmark::State& state) {
  THote::TReglages reglages;
  reglages.Programme = VORPEX_HOTE;
  THote hote(Copies()[0], reglages);
  TPlateau p;
  std::memcpy(p, Ouvertures::Joue({})->Plateau, sizeof p);
  for (auto _ : state) {
    if (!hote.Recharge() ||
        hote.Joue(p, 1, std::chrono::seconds(10)).Statut != THote::TStatut::Ok) {
      state.SkipWithError("l'hôte a échoué");
      return;
    }
  }
  state.counters["processus/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// Keeps each benchmark's games per second, to give the arena's as a share of the limit.
class TRapport : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      const auto c = run.counters.find("parties/s");
      if (c != run.counters.end()) FParties[run.run_name.str()] = c->second.value;
    }
    ConsoleReporter::ReportRuns(runs);
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    const auto limite = std::find_if(FParties.begin(), FParties.end(), [](const auto& p) {
      return p.first.rfind("EnProcessus", 0) == 0;
    });
    if (limite == FParties.end()) return;
    const double coeurs = static_cast<double>(Processus::Processeurs().size());
    for (const auto& [nom, parties] : FParties) {
      if (nom.rfind("ParLArene/", 0) != 0) continue;
      const double k = std::stod(nom.substr(10));
      std::printf("%s : %.0f %% de %g x (a)\n", nom.c_str(),
                  100 * parties / (std::min(k, coeurs) * limite->second), std::min(k, coeurs));
    }
  }

 private:
  std::map<std::string, double> FParties;
};

}  // namespace

BENCHMARK(EnProcessus)->UseRealTime()->MinTime(2)->Unit(benchmark::kMillisecond);
BENCHMARK(ProcessusFrais)->UseRealTime()->MinTime(2)->Unit(benchmark::kMillisecond);
BENCHMARK(ParLArene)
    ->Arg(1)
    ->Arg(static_cast<int>(Processus::Processeurs().size()))
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  TRapport rapport;
  benchmark::RunSpecifiedBenchmarks(&rapport);
  std::error_code ec;
  fs::remove_all(fs::path(Copies()[0]).parent_path(), ec);
  benchmark::Shutdown();
}
