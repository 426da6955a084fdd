// What a run's summary costs beside its games: each game counted into the crosstable and the
// players' figures, and the rating list computed from a 30-player round robin of 100 games
// per pairing (43,500 games), as the end of a run computes it once; and as many games of a
// match, counted by the same summary with its SPRT.
#include <benchmark/benchmark.h>

#include "rapport/Bilan.h"
#include "rapport/Sommaire.h"

namespace {

constexpr int kJoueurs = 30, kParAppariement = 100;

TIdentite Identite() {
  TIdentite id;
  TTournoi t;
  for (int i = 0; i < kJoueurs; ++i) {
    std::string nom = "J";
    nom += std::to_string(i);
    t.Joueurs.push_back({nom + ".so", nom, ""});
  }
  t.PartiesParAppariement = kParAppariement;
  id.Parties = static_cast<int>(t.Calendrier().NbParties());
  id.Tournoi = t;
  return id;
}

// A game with a few moves' thinking times.
TPartieJouee Partie(int numero, std::array<int, 2> joueurs, int gagnant) {
  TPartieJouee p;
  p.Numero = numero;
  p.Joueurs = joueurs;
  p.Resultat.Gagnant = static_cast<std::uint8_t>(p.CoteDe(gagnant));
  for (auto& r : p.Resultat.Reflexion) r.Ns = {3000, 5000, 8000, 13000};
  return p;
}

// The schedule's games; the lower index wins 60 % of them.
std::vector<TPartieJouee> Parties(const TIdentite& id) {
  const TCalendrier calendrier = id.Tournoi->Calendrier();
  std::vector<TPartieJouee> parties;
  for (int n = 1; n <= id.Parties; ++n) {
    const TCalendrier::TPlace place = calendrier.Place(n);
    const auto& a = calendrier.Appariements()[static_cast<std::size_t>(place.Appariement)];
    parties.push_back(Partie(n, {a.Premier, a.Second}, n % 5 < 3 ? kA : kB));
    parties.back().Tour = place.Tour;
  }
  return parties;
}

void Compte(benchmark::State& state, const TIdentite& id,
            const std::vector<TPartieJouee>& parties) {
  for (auto _ : state) {
    TBilan bilan(id);
    for (const TPartieJouee& p : parties) bilan.Ajoute(p);
    benchmark::DoNotOptimize(bilan.Parties());
    if (bilan.Decide()) state.SkipWithError("the SPRT decided");
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(parties.size()));
}

void Comptees(benchmark::State& state) {
  const TIdentite id = Identite();
  Compte(state, id, Parties(id));
}
BENCHMARK(Comptees)->Unit(benchmark::kMillisecond);

// As many games between two players, with an SPRT: a match's summary also keeps the test's
// ratio and the course of its figures. Its pairs go by fours: one won twice by A, one by B,
// two shared, so that no bound is ever crossed.
void ComptesMatch(benchmark::State& state) {
  TIdentite id;
  id.Parties = kJoueurs * (kJoueurs - 1) / 2 * kParAppariement;
  id.Sprt = Stats::TSprt{0, 5, 1e-30, 1e-30};
  std::vector<TPartieJouee> parties;
  for (int n = 1; n <= id.Parties; ++n) {
    const int paire = (n - 1) / 2 % 4;
    parties.push_back(Partie(n, {kA, kB}, paire == 0 ? kA : paire == 1 ? kB : n % 2 ? kA : kB));
  }
  Compte(state, id, parties);
}
BENCHMARK(ComptesMatch)->Unit(benchmark::kMillisecond);

void Classement(benchmark::State& state) {
  const TIdentite id = Identite();
  TBilan bilan(id);
  for (const TPartieJouee& p : Parties(id)) bilan.Ajoute(p);
  const TDeroulement deroulement;
  for (auto _ : state) {
    const TSommaire sommaire(bilan, id, deroulement);
    benchmark::DoNotOptimize(sommaire.Liste.Cotes);
  }
}
BENCHMARK(Classement)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
