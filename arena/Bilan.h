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
#include "Redaction.h"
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
  int Decisive() const { return FDecisive; }  // the game that decided it, 0 before
  const TJoueur& Joueur(int j) const { return FJoueurs[static_cast<std::size_t>(j)]; }
  const TCourbe& Courbe() const { return FCourbe; }

 private:
  std::optional<Stats::TSprt> FSprt;
  Stats::TTrinome FTrinome;
  Stats::TPentanome FPentanome;
  std::map<int, double> FPairesEntamees;  // pair → A's score in its first game
  double FLLR = 0;
  Stats::TDecision FDecision = Stats::TDecision::EnCours;
  int FDecisive = 0;
  std::array<TJoueur, 2> FJoueurs;
  TCourbe FCourbe;
};

// How the run went beyond its games: what the summary says beside the figures.
struct TDeroulement {
  std::string Commande;  // the command line, as it was typed
  std::string Date;      // when the summary was made
  // For a merge: each file merged, with what its header says of it.
  std::vector<std::string> Fichiers;
  // The match file that the run wrote, for the commands that replay its games; empty: none.
  std::string FichierMatch;
  bool Interrompu = false;
  // Games missing before the end or the SPRT's decision: a partial merge.
  std::int64_t Manquantes = 0;
  int PremiereManquante = 0;
  std::int64_t Ecartees = 0;  // games the shards played after the SPRT's decision
};

// Why the match stopped where it did, in one sentence.
std::string Arret(const TBilan& bilan, const TIdentite& identite, const TDeroulement& d,
                  Redaction::TTypo typo);
// What the reader must know before the figures: an interrupted run, missing games.
std::vector<std::string> Remarques(const TDeroulement& d);
// The games a merge left out after the SPRT's decision; empty when there are none. Not part
// of the summary, which is the one a single run gives.
std::string Ecartees(const TBilan& bilan, const TDeroulement& d);
// The games of the player lost by its fault: "3 (plantage : signal 11), 8 (temps …)…".
std::string Fautes(const TBilan::TJoueur& joueur, Redaction::TTypo typo);

// The summary for people, and the same for programs.
std::string Tableau(const TBilan& bilan, const TIdentite& identite, const TDeroulement& d);
nlohmann::ordered_json Json(const TBilan& bilan, const TIdentite& identite, const TDeroulement& d);

// "H0", "H1", "en cours".
const char* NomDecision(Stats::TDecision d);
