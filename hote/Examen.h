#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "hote/Appel.h"
#include "sdk/vorpex_joueur.h"

class Bibliotheque;

// The judge of a player library and its verdict, the one that the game, the arena and the
// checker all get. The judge runs in the player's process, the only one that loads the
// library: it loads it, asks its board size and then its name, as the game's discovery does,
// and finds it usable or refused for one reason, told in words.
namespace Examen {

// What GetPlayerName wrote into a guarded buffer.
struct TNomEcrit {
  std::string Nom;              // the counted string's characters, in Windows-1252
  bool AuDelaDuCompte = false;  // it changed bytes after the counted name, within the 256
  bool AuDelaDes256 = false;    // it changed bytes past the 256: a host's buffer would break
};

// Calls GetPlayerName with a buffer much larger than the 256 bytes it may use: those are
// filled with `fond`, the rest with a guard pattern, so that writes past either limit show.
TNomEcrit LitNom(TGetPlayerName getPlayerName, unsigned char fond = 0);

enum class TVerdict {
  Utilisable,
  NeSeChargePas,
  SansExport,  // GetPlayerName or GetBoardSize is missing
  MauvaiseTaille,
  NomDebordant,
};

// What discovery finds.
struct TExamen {
  TVerdict Verdict = TVerdict::NeSeChargePas;
  std::string Detail;         // the loader's message, or the missing exports
  std::int32_t Taille = 0;    // what GetBoardSize returned, when it was called
  TNomEcrit Nom;              // when GetPlayerName was called
  bool AComputeMove = false;  // looked up only: discovery does not need it, a side does

  bool Utilisable() const { return Verdict == TVerdict::Utilisable; }
  // Why the library is refused, in French; empty when it is usable.
  std::string Raison() const;
};

// The verdict on a library: what discovery finds, what its host saw of it besides, and whether
// it can play a side, or why not.
struct TJugement {
  bool Utilisable = false;
  std::string Raison;  // why not, in French
  TExamen Examen;
  std::optional<TNomEcrit> NomSurFond;  // the name read again over another background
  bool Gardee = false;  // the system keeps the library loaded after its release, so that a
                        // load in the same process is not fresh
  std::optional<Appel::TPanne> Panne;  // the host failed and judged nothing

  // The name's bytes, in Windows-1252, and the board size, as discovery read them.
  const std::string& Nom() const { return Examen.Nom.Nom; }
  std::int32_t Taille() const { return Examen.Taille; }
};

// Told the name of each function of the library just before it is called.
using TAnnonce = std::function<void(const char* fonction)>;

// Judges a loaded library; the caller keeps it.
TExamen Examine(const Bibliotheque& lib, const TAnnonce& annonce = {});
// Loads the file, judges it and releases it.
TExamen Examine(const std::string& chemin);

}  // namespace Examen
