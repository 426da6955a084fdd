// Games per second of Ferrox against Ferrox from the start position, side by side in one run,
// for K = 1, 2, 4, … and all of this run's processors:
//   limite  K processes at once, one per processor, each game with two fresh copies of the
//           library called directly: no process per game, no sandbox, no hand-over;
//   arène   vorpex-arene --concurrence K, each game of each player in a fresh, sandboxed
//           process that runs only on its turn;
//   rapport arène / limite.
// Then what bounds the arena: the fresh player processes per second, each made, ready, asked
// one move and ended, at 1 and at all processors.
//
//   build/bench/arena_bench [SECONDES]     (2 by default, for each figure)
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "hote/Hote.h"
#include "platform/Bibliotheque.h"
#include "platform/Processus.h"
#include "regles/Ouvertures.h"
#include "regles/Partie.h"

namespace {

namespace fs = std::filesystem;
using Montre = std::chrono::steady_clock;

// Copies of the player under different names: the system loads a file only once per process,
// and each side of each run needs a copy of its own state.
std::vector<std::string> Copies(int n) {
  const fs::path dossier = fs::temp_directory_path() / ("vorpex-bench-" + std::to_string(getpid()));
  fs::create_directories(dossier);
  std::vector<std::string> copies;
  for (int i = 0; i < n; ++i) {
    copies.push_back((dossier / ("Ferrox" + std::to_string(i) + ".so")).string());
    fs::copy_file(VORPEX_FERROX, copies.back(), fs::copy_options::overwrite_existing);
  }
  return copies;
}

// Runs `travail(k, fin)` in K processes of their own, the k-th on the k-th processor, until
// `fin`; the sum of what they count, per second. Processes, not threads: loading a library
// takes a lock of the whole process.
template <class F>
double SurKProcesseurs(int k, std::chrono::duration<double> duree, F travail) {
  const std::vector<int> processeurs = Processus::Processeurs();
  const auto fin = Montre::now() + std::chrono::duration_cast<Montre::duration>(duree);
  std::vector<std::pair<pid_t, int>> enfants;
  for (int i = 0; i < k; ++i) {
    int tube[2];
    if (::pipe(tube) != 0) break;
    const pid_t pid = ::fork();
    if (pid == 0) {
      ::close(tube[0]);
      Processus::FixeSurProcesseur(processeurs[static_cast<std::size_t>(i) % processeurs.size()]);
      const long n = travail(i, fin);
      const bool ecrit = ::write(tube[1], &n, sizeof n) == sizeof n;
      ::_exit(ecrit ? 0 : 1);
    }
    ::close(tube[1]);
    if (pid < 0) {
      ::close(tube[0]);
      break;
    }
    enfants.emplace_back(pid, tube[0]);
  }
  long total = 0;
  for (const auto& [pid, lecture] : enfants) {
    long n = 0;
    if (::read(lecture, &n, sizeof n) == sizeof n) total += n;
    ::close(lecture);
    ::waitpid(pid, nullptr, 0);
  }
  return static_cast<double>(total) / duree.count();
}

// The limit: games played without a process of their own, each with two fresh loads.
double Limite(int k, std::chrono::duration<double> duree, const std::vector<std::string>& copies) {
  const auto depart = *Ouvertures::Joue({});
  return SurKProcesseurs(k, duree, [&](int i, Montre::time_point fin) {
    long parties = 0;
    while (Montre::now() < fin) {
      std::array<Bibliotheque, 2> libs = {
          Bibliotheque(copies[2 * static_cast<std::size_t>(i)]),
          Bibliotheque(copies[2 * static_cast<std::size_t>(i) + 1])};
      std::array<Partie::TJoueur, 2> joueurs;
      for (std::size_t j = 0; j < 2; ++j) {
        const auto calcule = libs[j].Fonction<TComputeMove>("ComputeMove");
        joueurs[j] = [calcule](const TPlateau& p, std::uint8_t c) {
          Partie::TReponse r;
          r.Coup = calcule(p, c);
          return r;
        };
      }
      const Partie::TResultat r = Partie::Joue(depart, joueurs[0], joueurs[1], 1000);
      parties += r.Coups.empty() ? 0 : 1;
    }
    return parties;
  });
}

// The arena, as its users run it.
double Arene(int k, std::chrono::duration<double> duree, const std::vector<std::string>& copies,
             double limite) {
  // About `duree` of games at the speed of the limit's share of them.
  const int parties = std::max(200, static_cast<int>(limite * duree.count() * 0.4) / 2 * 2);
  const std::vector<std::string> arguments = {
      copies[0], copies[1],      "--parties",     std::to_string(parties), "--ouvertures",
      "0",       "--silencieux", "--concurrence", std::to_string(k)};
  std::string erreur;
  const auto debut = Montre::now();
  auto arene = Processus::TProcessus::Lance(VORPEX_ARENE, arguments, {}, erreur);
  if (!arene) return 0;
  const auto fin = arene->Attends(std::chrono::minutes(10));
  if (!fin || fin->ParSignal || fin->Code != 0) return 0;
  return parties / std::chrono::duration<double>(Montre::now() - debut).count();
}

// Fresh player processes, each made, ready, asked one move and ended.
double ProcessusNeufs(int k, std::chrono::duration<double> duree,
                      const std::vector<std::string>& copies) {
  TPlateau p;
  std::memcpy(p, Ouvertures::Joue({})->Plateau, sizeof p);
  return SurKProcesseurs(k, duree, [&](int i, Montre::time_point fin) {
    THote::TReglages reglages;
    reglages.Programme = VORPEX_HOTE;
    THote hote(copies[2 * static_cast<std::size_t>(i)], reglages);
    long n = 0;
    while (Montre::now() < fin && hote.Recharge() &&
           hote.Joue(p, 1, std::chrono::seconds(10)).Statut == THote::TStatut::Ok) {
      hote.Libere();
      ++n;
    }
    return n;
  });
}

}  // namespace

int main(int argc, char** argv) {
  const std::chrono::duration<double> duree(argc > 1 ? std::atof(argv[1]) : 2.0);
  const int tous = static_cast<int>(Processus::Processeurs().size());
  const std::vector<std::string> copies = Copies(2 * tous);
  std::vector<int> concurrences;
  for (int k = 1; k < tous; k *= 2) concurrences.push_back(k);
  concurrences.push_back(tous);

  std::printf("%d processeurs ; Ferrox contre Ferrox depuis la position de départ\n\n", tous);
  std::printf("%12s %16s %16s %8s\n", "concurrence", "limite (p/s)", "arène (p/s)", "rapport");
  for (int k : concurrences) {
    const double limite = Limite(k, duree, copies);
    const double arene = Arene(k, duree, copies, limite);
    std::printf("%12d %16.0f %16.0f %8.2f\n", k, limite, arene, arene / limite);
    std::fflush(stdout);
  }
  std::printf("\nprocessus neufs (faits, prêts, un coup, finis) par seconde :\n");
  for (int k : {1, tous}) {
    std::printf("%12d %16.0f\n", k, ProcessusNeufs(k, duree, copies));
  }
  std::error_code ec;
  fs::remove_all(fs::path(copies[0]).parent_path(), ec);
}
