// What reading a match file costs, per game of a file of 100,000 games played under the rules
// in this process: (a) the lines parsed and their fields checked, (b) the games replayed under
// the rules from their opening, (c) both, as fusion and --reprendre read a file.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "journal/Journal.h"
#include "journal/Rejeu.h"
#include "regles/Partie.h"
#include "regles/Regles.h"

namespace {

// The game count is shared by the file's writing, by each benchmark's games-per-second counter and
// by the reader's check after each pass.
constexpr int kParties = 100'000;

// The header's identity, rebuilt the same way wherever it is needed. This lets Rejeu check the
// games against the same identity the file was written with. Every field but the players and the
// count keeps its default.
TIdentite Identite() {
  TIdentite id;
  id.Joueurs[kA] = {"a.so", "A"};
  id.Joueurs[kB] = {"b.so", "B"};
  id.Parties = kParties;
  return id;
}

// A side that plays a legal move chosen by the ply and the game, thinking a few microseconds.
Partie::TJoueur Joueur(int numero) {
  // The counter is held through a shared pointer, so every copy of the lambda advances one count
  // per side.
  auto plis = std::make_shared<std::uint64_t>(0);
  return [numero, plis](const TPlateau& p, std::uint8_t couleur) {
    Partie::TReponse r;
    const std::vector<TCoup> coups = Regles::CoupsLegaux(p, couleur);
    ++*plis;
    // Numero may be negative (the second side gets -n). It then wraps as an unsigned value, and
    // the modulo still picks a legal index. For example, ply 1 of side 2 with 10 legal moves gives
    // (7 + 2) % 10 = 9.
    r.Coup = coups[(*plis * 7 + static_cast<std::uint64_t>(numero)) % coups.size()];
    // The thinking time runs from 3000 to 22999 ns, and the cycle count is three times that.
    r.Ns = 3000 + (*plis * 7919 + static_cast<std::uint64_t>(numero) * 104729) % 20000;
    r.Cycles = 3 * r.Ns;
    return r;
  };
}

// The match file, written once.
const std::string& Fichier() {
  // Being a function-local static, the file is written only at the first call. The process id in
  // its name keeps two concurrent runs apart.
  static const std::string chemin = [] {
    const std::string c = (std::filesystem::temp_directory_path() /
                           ("vorpex-journal-bench-" + std::to_string(getpid()) + ".jsonl"))
                              .string();
    const TIdentite id = Identite();
    std::ofstream f(c, std::ios::binary);
    f << Journal::Entete(id).dump() << "\n";
    for (int n = 1; n <= kParties; ++n) {
      TPartieJouee partie;
      partie.Numero = n;
      const auto ouverture = Ouvertures::Aleatoire(
          id.Graine, static_cast<std::uint64_t>(partie.Paire() - 1), id.PlisOuverture);
      partie.Ouverture = Ouvertures::Texte(ouverture);
      partie.Resultat =
          Partie::Joue(*Ouvertures::Joue(ouverture), Joueur(n), Joueur(-n), id.CoupsMax);
      f << Journal::Ligne(partie) << "\n";
    }
    return c;
  }();
  return chemin;
}

std::vector<std::string> Lignes() {
  std::vector<std::string> lignes;
  std::ifstream f(Fichier());
  for (std::string l; std::getline(f, l);) lignes.push_back(l);
  // This drops the header, so only game lines remain.
  lignes.erase(lignes.begin());
  return lignes;
}

// The counter reports the number of games per second, with each iteration counting the whole file
// of kParties games.
void Compte(benchmark::State& state) {
  state.counters["parties"] = benchmark::Counter(static_cast<double>(state.iterations()) * kParties,
                                                 benchmark::Counter::kIsRate);
}

void Champs(benchmark::State& state) {
  // The file is read before the timed loop, so only JSON parsing and LitPartie's checks are timed.
  const std::vector<std::string> lignes = Lignes();
  for (auto _ : state) {
    for (const std::string& l : lignes) {
      std::string erreur;
      benchmark::DoNotOptimize(Journal::LitPartie(nlohmann::json::parse(l), erreur));
    }
  }
  Compte(state);
}

void Rejeu(benchmark::State& state) {
  std::vector<TPartieJouee> parties;
  // The games are parsed before the timed loop, so only the replay under the rules is measured.
  for (const std::string& l : Lignes()) {
    std::string erreur;
    parties.push_back(*Journal::LitPartie(nlohmann::json::parse(l), erreur));
  }
  const TIdentite id = Identite();
  for (auto _ : state) {
    for (const TPartieJouee& p : parties) {
      // A game that fails to replay marks the run as an error, but the loop still finishes its
      // pass.
      if (std::string faute; !Rejeu::Recoupe(p, id, faute)) {
        state.SkipWithError("a game does not replay");
      }
    }
  }
  Compte(state);
}

void Lecteur(benchmark::State& state) {
  for (auto _ : state) {
    // The file is reopened on each iteration, so the timing includes reading it from disk as well
    // as parsing and replaying.
    Journal::TLecteur lecteur(Fichier());
    while (lecteur.Suivante()) {
    }
    // The run fails if the reader stopped on a fault, or if it handed over a number of games other
    // than kParties.
    if (!lecteur.Erreur().empty() || lecteur.Parties() != kParties) {
      state.SkipWithError(lecteur.Erreur().c_str());
    }
  }
  Compte(state);
}

BENCHMARK(Champs)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(Rejeu)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(Lecteur)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  // The first call to Fichier writes the file here, before any benchmark starts, so its writing is
  // never timed.
  std::printf("match file: %s, %ju bytes\n", Fichier().c_str(),
              static_cast<std::uintmax_t>(std::filesystem::file_size(Fichier())));
  benchmark::RunSpecifiedBenchmarks();
  std::filesystem::remove(Fichier());
  return 0;
}
