#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

// What the checker found about one player library: one line per check, then a verdict.
namespace Verif {

enum class TEtat {
  Reussi,
  Echoue,       // the library breaks the contract: the verdict fails
  Information,  // worth knowing, allowed
};

struct TConstat {
  std::string Controle;  // the check's short name, stable for scripts
  TEtat Etat = TEtat::Information;
  std::string Raison;               // what was found, in one line
  std::string AFaire;               // how to put it right; empty when nothing is needed
  std::vector<std::string> Detail;  // further lines shown under it: values, a board
};

struct TRapport {
  std::string Fichier;
  std::string Genre;  // what the file was taken for
  std::vector<TConstat> Constats;
  // The player's moves in the games of the check, folded: when it played them all legally.
  std::optional<std::uint32_t> Signature;
  std::uint64_t Graine = 1;  // of those games: the signature is for this seed
  // The library was played on the fixed positions; a Windows DLL read elsewhere is not.
  bool JeuVerifie = false;

  void Ajoute(TConstat constat) { Constats.push_back(std::move(constat)); }
  // No check failed.
  bool Conforme() const;
  std::size_t NbEchecs() const;
  // "conforme", "non conforme (2 contrôles échoués)", or conforme for what was read only.
  std::string Verdict() const;

  std::string Texte() const;
  nlohmann::ordered_json Json() const;
};

nlohmann::ordered_json VersJson(const TConstat& constat);
TConstat DepuisJson(const nlohmann::ordered_json& json);

}  // namespace Verif
