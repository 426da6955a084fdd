// The player's search against the plain one, on one fixed set of boards: positions of random
// games from start to end, and random boards of every number of pieces.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <vector>

#include "refplayer/Player.h"
#include "refplayer/oracle/Oracle.h"
#include "refplayer/oracle/Positions.h"

namespace {

struct Position {
  TPlateau Board;
  std::uint8_t Colour;
};

// Built once, on first call, from a generator with a fixed seed, so every run and every benchmark
// sees the same positions in the same order.
const std::vector<Position>& Set() {
  static const std::vector<Position> set = [] {
    std::vector<Position> s;
    std::mt19937 rng(2024);
    const auto garde = [&s](const TPlateau& b, std::uint8_t colour) {
      s.push_back({});
      std::copy(std::begin(b), std::end(b), s.back().Board);
      s.back().Colour = colour;
    };
    // Eight random games, keeping every board the callback reports, with its side to move; the
    // third argument is ignored.
    for (int jeu = 0; jeu < 8; ++jeu) {
      Positions::Partie(rng, [&](const TPlateau& b, std::uint8_t trait, int) { garde(b, trait); });
    }
    TPlateau b;
    // Then four random boards for each count of pieces from 0 to VORPEX_NB_CASES, sides
    // alternating 1, 2, 1, 2; these draws follow the games' on the same generator, so they depend
    // on them too.
    for (int pieces = 0; pieces <= VORPEX_NB_CASES; ++pieces) {
      for (int k = 0; k < 4; ++k) {
        Positions::Aleatoire(rng, pieces, static_cast<int>(rng() % 101), b);
        garde(b, static_cast<std::uint8_t>(1 + k % 2));
      }
    }
    return s;
  }();
  return set;
}

// The set's position on which the player takes longest, by the best of a few runs.
std::size_t Slowest() {
  // Timed once and cached: the minimum of five runs per position damps noise, and the strict >
  // keeps the earlier index on ties. One TEtat is carried across all positions.
  static const std::size_t slowest = [] {
    const auto& set = Set();
    Ferrox::TEtat etat;
    std::size_t pire = 0;
    double pireDuree = 0;
    for (std::size_t i = 0; i < set.size(); ++i) {
      double meilleure = 1e9;
      for (int essai = 0; essai < 5; ++essai) {
        const auto t0 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(Ferrox::ComputeMove(etat, set[i].Board, set[i].Colour));
        const std::chrono::duration<double> d = std::chrono::steady_clock::now() - t0;
        meilleure = std::min(meilleure, d.count());
      }
      if (meilleure > pireDuree) pireDuree = meilleure, pire = i;
    }
    return pire;
  }();
  return slowest;
}

void Oracle_MeanPerMove(benchmark::State& state) {
  const auto& set = Set();
  Oracle oracle;
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(oracle.ComputeMove(set[i].Board, set[i].Colour));
    // Wraps around the set, so with a whole number of passes each position is timed equally often.
    i = (i + 1) % set.size();
  }
  state.counters["positions"] = static_cast<double>(set.size());
}

void Ferrox_MeanPerMove(benchmark::State& state) {
  const auto& set = Set();
  Ferrox::TEtat etat;
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(Ferrox::ComputeMove(etat, set[i].Board, set[i].Colour));
    i = (i + 1) % set.size();
  }
  state.counters["positions"] = static_cast<double>(set.size());
}

void Oracle_Slowest(benchmark::State& state) {
  // Both players are timed on the position slowest for Ferrox, whose index is reported as a
  // counter.
  const Position& p = Set()[Slowest()];
  Oracle oracle;
  for (auto _ : state) benchmark::DoNotOptimize(oracle.ComputeMove(p.Board, p.Colour));
  state.counters["index"] = static_cast<double>(Slowest());
}

void Ferrox_Slowest(benchmark::State& state) {
  const Position& p = Set()[Slowest()];
  Ferrox::TEtat etat;
  for (auto _ : state) benchmark::DoNotOptimize(Ferrox::ComputeMove(etat, p.Board, p.Colour));
  state.counters["index"] = static_cast<double>(Slowest());
}

// Whole passes over the set, so that every position weighs the same in the mean.
const auto Passes = [](int n) { return static_cast<benchmark::IterationCount>(n * Set().size()); };

}  // namespace

// Iteration counts are whole passes over the set; the Slowest benchmarks leave the count to the
// library.
BENCHMARK(Oracle_MeanPerMove)->Iterations(Passes(1))->Unit(benchmark::kMicrosecond);
BENCHMARK(Ferrox_MeanPerMove)->Iterations(Passes(50))->Unit(benchmark::kMicrosecond);
BENCHMARK(Oracle_Slowest)->Unit(benchmark::kMicrosecond);
BENCHMARK(Ferrox_Slowest)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
