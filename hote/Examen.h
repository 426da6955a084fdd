#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "hote/Appel.h"
#include "sdk/vorpex_joueur.h"

// The judge of a player library and its verdict, the one that the game, the arena and the
// checker all get. The judge loads the library, asks its board size and then its name, as
// the game's discovery does, and finds it usable or refused for one reason, told in words.
// It runs on the clean side: the calls into the library are made where the library lives,
// and only what they returned comes back to it (TAppels).
namespace Examen {

// What GetPlayerName wrote into a guarded buffer.
struct TNomEcrit {
  std::string Nom;              // the counted string's characters, in Windows-1252
  bool AuDelaDuCompte = false;  // it changed bytes after the counted name, within the 256
  bool AuDelaDes256 = false;    // it changed bytes past the 256: a host's buffer would break
};

// The buffer GetPlayerName writes into: its 256 bytes filled with `fond`, the bytes after them
// with kGarde, so that writes past either limit show; and what it holds once written.
inline constexpr unsigned char kGarde = 0xA5;
void PrepareNom(unsigned char* tampon, std::size_t taille, unsigned char fond);
TNomEcrit NomLu(const unsigned char* tampon, std::size_t taille, unsigned char fond);

enum class TVerdict {
  Utilisable,
  NeSeChargePas,
  NeDemarrePas,  // a program: its description, its start or its handshake failed
  SansExport,    // GetPlayerName or GetBoardSize is missing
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

// What loading a library found.
struct TChargement {
  bool Programme = false;  // a program's handshake, which stands for a library's load
  bool Chargee = false;
  std::string Erreur;  // the loader's message, when it did not load
  bool ANom = false, ATaille = false, ACalcul = false;  // the functions it exports
};

// The calls the judge makes into a library, wherever it lives: in this process, or in a
// player's process that a host made. Each gives nothing when the call failed (the process
// ended or did not answer in time): the judge then stops, and the caller says why.
class TAppels {
 public:
  virtual ~TAppels() = default;
  virtual std::optional<TChargement> Charge() = 0;
  virtual std::optional<std::int32_t> Taille() = 0;
  virtual std::optional<TNomEcrit> Nom(unsigned char fond) = 0;
  // True when the system keeps the library loaded after its release.
  virtual std::optional<bool> Decharge() = 0;
};

// Judges a library as the game's discovery does: loads it, asks its board size and then its
// name, and releases it. `pourJouer`: as a side's choice then does, reads its name a second
// time over another background and loads it again, ComputeMove included, so that it is left
// loaded to play. Nothing when a call failed.
std::optional<TJugement> Juge(TAppels& appels, bool pourJouer);

// The same in this process: the file loaded, judged as discovery does, and released.
TExamen Examine(const std::string& chemin);

}  // namespace Examen
