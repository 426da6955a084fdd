#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "Bilan.h"
#include "Enregistrement.h"
#include "Stats.h"

// What a run and a merge count their games into, in the order of their numbers, and what
// they end with: a match's summary or a tournament's, fed and concluded the same way.
class TCompte {
 public:
  virtual ~TCompte() = default;
  virtual void Ajoute(const TPartieJouee& partie) = 0;
  virtual std::int64_t Parties() const = 0;
  // The run stops here: a match's SPRT has decided.
  virtual bool Decide() const { return false; }
  // What the progress line says of the results so far: A's, in a match; none in a tournament.
  virtual Stats::TTrinome Trinome() const { return {}; }
  // What a merge says of the games it left out after the decision; empty when none.
  virtual std::string Ecartees(const TDeroulement&) const { return {}; }
  // The summary for people, the same for programs, and the report's page.
  virtual std::string Texte(const TIdentite& identite, const TDeroulement& d) const = 0;
  virtual nlohmann::ordered_json Json(const TIdentite& identite, const TDeroulement& d) const = 0;
  virtual std::string Page(const TIdentite& identite, const TDeroulement& d) const = 0;
};

// Where a tournament's scale is fixed, as the command line names it: a player's file, its
// name, or the name the lists give it.
struct TAncreDemandee {
  std::string Joueur;
  double Elo = 0;
};

// The summary of the run that the identity names; nothing, with the reason, when the anchor
// names no player of it, or several.
std::unique_ptr<TCompte> NouveauCompte(const TIdentite& identite,
                                       const std::optional<TAncreDemandee>& ancre,
                                       std::string& erreur);
