#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "Courbe.h"
#include "Enregistrement.h"
#include "Histogramme.h"
#include "Stats.h"

// The running summary of a match, fed the games in the order of their numbers: the
// results, the pairs and the SPRT on them, per player how it lost and how long it thought,
// and how the figures moved along the way. Its space does not grow with the number of games.
class TBilan {
 public:
  explicit TBilan(std::optional<Stats::TSprt> sprt) : FSprt(sprt) {}

  void Ajoute(const TPartieJouee& partie);

  // A game lost by the player's own fault.
  struct TFaute {
    int Numero = 0;
    Partie::TRaison Raison = Partie::TRaison::Plantage;
    std::string Detail;
  };
  static constexpr std::size_t kFautesGardees = 20;

  struct TJoueur {
    std::array<std::int64_t, Partie::kNbRaisons> Defaites{};  // games lost, by end reason
    std::vector<TFaute> Fautes;  // the first kFautesGardees games lost by a fault
    THistogramme Reflexion;      // per move, in ns
    std::uint64_t Cycles = 0;
    THistogramme Rechargement;  // per game, in ns
    std::int64_t NbFautes() const;
  };

  std::int64_t Parties() const { return FTrinome.Parties(); }
  const Stats::TTrinome& Trinome() const { return FTrinome; }
  const Stats::TPentanome& Pentanome() const { return FPentanome; }
  const std::optional<Stats::TSprt>& Sprt() const { return FSprt; }
  double LLR() const { return FLLR; }
  // Decided at the first pair that crosses a bound, and kept.
  Stats::TDecision Decision() const { return FDecision; }
  const TJoueur& Joueur(int j) const { return FJoueurs[static_cast<std::size_t>(j)]; }
  const TCourbe& Courbe() const { return FCourbe; }

 private:
  std::optional<Stats::TSprt> FSprt;
  Stats::TTrinome FTrinome;
  Stats::TPentanome FPentanome;
  std::map<int, double> FPairesEntamees;  // pair → A's score in its first game
  double FLLR = 0;
  Stats::TDecision FDecision = Stats::TDecision::EnCours;
  std::array<TJoueur, 2> FJoueurs;
  TCourbe FCourbe;
};

// The summary for people, and the same for programs.
std::string Tableau(const TBilan& bilan, const TIdentite& identite);
nlohmann::ordered_json Json(const TBilan& bilan, const TIdentite& identite);

// "+12.3", "-4.0", "+inf".
std::string Elo(double elo);
// "+88.2 ± 40.1 (IC 95 % +50.3 à +130.9)".
std::string EloEtMarge(const Stats::TEstimation& e);
// The number with that many decimals.
std::string Fixe(double x, int decimales);
// "H0", "H1", "en cours".
const char* NomDecision(Stats::TDecision d);
