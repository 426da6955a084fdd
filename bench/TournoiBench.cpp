// What a tournament's summary costs beside its games: each game counted into the crosstable
// and the players' figures, and the rating list computed from a 30-player round robin of
// 100 games per pairing (43,500 games), as the end of a run computes it once.
#include <benchmark/benchmark.h>

#include "Bilan.h"
#include "Sommaire.h"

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

// The schedule's games with a few moves' thinking times; the lower index wins 60 % of them.
std::vector<TPartieJouee> Parties(const TIdentite& id) {
  const TCalendrier calendrier = id.Tournoi->Calendrier();
  std::vector<TPartieJouee> parties;
  for (int n = 1; n <= id.Parties; ++n) {
    TPartieJouee p;
    p.Numero = n;
    const TCalendrier::TPlace place = calendrier.Place(n);
    const auto& a = calendrier.Appariements()[static_cast<std::size_t>(place.Appariement)];
    p.Joueurs = {a.Premier, a.Second};
    p.Tour = place.Tour;
    p.Resultat.Gagnant = static_cast<std::uint8_t>(p.CoteDe(n % 5 < 3 ? kA : kB));
    for (auto& r : p.Resultat.Reflexion) r.Ns = {3000, 5000, 8000, 13000};
    parties.push_back(std::move(p));
  }
  return parties;
}

void Comptees(benchmark::State& state) {
  const TIdentite id = Identite();
  const std::vector<TPartieJouee> parties = Parties(id);
  for (auto _ : state) {
    TBilan bilan(id);
    for (const TPartieJouee& p : parties) bilan.Ajoute(p);
    benchmark::DoNotOptimize(bilan.Parties());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(parties.size()));
}
BENCHMARK(Comptees)->Unit(benchmark::kMillisecond);

// The same number of games between two players, with an SPRT: a match's summary also keeps
// the test's ratio and the course of its figures.
// Its pairs in fours: one won twice by A, one by B, two shared; no bound is ever crossed.
int Gagnant(int n) {
  const int paire = (n - 1) / 2 % 4;
  return paire == 0 ? kA : paire == 1 ? kB : n % 2 ? kA : kB;
}

void ComptesMatch(benchmark::State& state) {
  TIdentite id;
  id.Parties = kJoueurs * (kJoueurs - 1) / 2 * kParAppariement;
  id.Sprt = Stats::TSprt{0, 5, 1e-30, 1e-30};
  std::vector<TPartieJouee> parties;
  for (int n = 1; n <= id.Parties; ++n) {
    TPartieJouee p;
    p.Numero = n;
    p.Resultat.Gagnant = static_cast<std::uint8_t>(p.CoteDe(Gagnant(n)));
    for (auto& r : p.Resultat.Reflexion) r.Ns = {3000, 5000, 8000, 13000};
    parties.push_back(std::move(p));
  }
  for (auto _ : state) {
    TBilan bilan(id);
    for (const TPartieJouee& p : parties) bilan.Ajoute(p);
    benchmark::DoNotOptimize(bilan.Parties());
    if (bilan.Decision() != Stats::TDecision::EnCours) state.SkipWithError("decided");
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(parties.size()));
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
