#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "journal/Enregistrement.h"
#include "stats/Classement.h"
#include "stats/Courbe.h"
#include "stats/Histogramme.h"
#include "stats/Stats.h"
#include "stats/TableCroisee.h"

// The running summary of a run, fed its games in the order of their numbers. A match is the
// smallest tournament and is counted the same way: per player how it lost and how long it
// thought, per pairing its wins and its pairs by points. A run between two players also keeps
// what only one pairing has: the SPRT on its pairs, and how its figures moved along the way.
// Its space grows with the square of the players, not with the games.
class TBilan {
 public:
  // The summary of the run that the identity names. Only a match has an SPRT, and a shard's
  // is decided at the merge of all of them. `ancre`: where a tournament's scale is fixed.
  explicit TBilan(const TIdentite& identite,
                  std::optional<Classement::TAncre> ancre = std::nullopt);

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
    // What the game tells of the player who was its A or its B (`j`).
    void Ajoute(const TPartieJouee& partie, int j);
  };

  std::int64_t Parties() const { return FParties; }
  int Joueurs() const { return FTable.Joueurs(); }
  const TJoueur& Joueur(int i) const { return FJoueurs[static_cast<std::size_t>(i)]; }
  const TTableCroisee& Table() const { return FTable; }
  const std::optional<Classement::TAncre>& Ancre() const { return FAncre; }

  // Between two players, the first's (A's) results against the second; none with more.
  Stats::TTrinome Trinome() const;
  Stats::TPentanome Pentanome() const;
  const std::optional<Stats::TSprt>& Sprt() const { return FSprt; }
  double LLR() const { return FLLR; }
  // Decided at the first pair that crosses a bound, and kept.
  Stats::TDecision Decision() const { return FDecision; }
  bool Decide() const { return FDecision != Stats::TDecision::EnCours; }
  int Decisive() const { return FDecisive; }  // the game that decided it, 0 before
  const TCourbe& Courbe() const { return FCourbe; }

 private:
  bool Duel() const { return FTable.Joueurs() == 2; }

  TTableCroisee FTable;
  std::vector<TJoueur> FJoueurs;
  std::int64_t FParties = 0;
  std::optional<Classement::TAncre> FAncre;
  std::optional<Stats::TSprt> FSprt;
  double FLLR = 0;
  Stats::TDecision FDecision = Stats::TDecision::EnCours;
  int FDecisive = 0;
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
  // While the run goes on: the page is written again every so many seconds; 0 once it ended.
  int EnCours = 0;
};

// "H0", "H1", "en cours".
const char* NomDecision(Stats::TDecision d);

// Where a tournament's scale is fixed, as the command line names it: a player's file, its
// name, or the name the lists give it.
struct TAncreDemandee {
  std::string Joueur;
  double Elo = 0;
};

// The summary of the run that the identity names, its scale fixed where the anchor says;
// nothing, with the reason, when the anchor names no player of it, or several, or the run is
// a match.
std::optional<TBilan> NouveauBilan(const TIdentite& identite,
                                   const std::optional<TAncreDemandee>& ancre, std::string& erreur);
