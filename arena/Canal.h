#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "Examen.h"
#include "vorpex_joueur.h"

// The channel between the runner and a player's host. Control requests and their replies are
// lines in two pipes. Moves go through one page of shared memory: the runner writes a board,
// a colour and a sequence number and posts kCoup; the host posts kReponse with the move, its
// thinking time, the number echoed and a check value. Only the side that waits for the other
// looks at the state word: for a short while it looks again each time it has given its
// processor away, then it sleeps on the word, and the side that posts wakes it only when it
// sleeps.
//
// The library runs in the host's address space and may write anywhere in it, this page
// included: the runner trusts a reply only when the state, the echoed number and the check
// value all agree.
namespace Canal {

// The states of the word. kControle: a request waits in the control pipe. kRecharge: a
// fresh load of the library, answered like a move, with the outcome in place of the move
// and the time it took.
constexpr std::uint32_t kLibre = 0, kCoup = 1, kReponse = 2, kControle = 3, kRecharge = 4;
// The outcomes of a fresh load. kGardee: the system kept the library loaded, so the load is
// not fresh and only a new process gives one.
constexpr std::uint32_t kRechargee = 0, kGardee = 1, kEchec = 2;
// Set in the word by the side that sleeps on it.
constexpr std::uint32_t kDort = 0x8000'0000u;

// Where the host finds its ends of the channel, whatever the system gave the runner.
constexpr int kFdDemandes = 3, kFdReponses = 4, kFdZone = 5;

struct TDemande {
  std::uint64_t Sequence;
  std::uint32_t Couleur;
  std::uint8_t Plateau[VORPEX_NB_CASES];
};

// Set in TReponse::Drapeaux: ComputeMove changed the board it was given (it may).
constexpr std::uint32_t kPlateauEcrit = 1;

struct TReponse {
  std::uint64_t Sequence;
  std::uint64_t Ns;
  std::uint64_t Cycles;
  std::uint32_t Coup;
  std::uint32_t Drapeaux;
  std::uint64_t Controle;
};

struct TZone {
  alignas(64) std::atomic<std::uint32_t> Etat;
  alignas(64) TDemande Demande;
  alignas(64) TReponse Reponse;
};
constexpr std::size_t kTailleZone = 4096;
static_assert(sizeof(TZone) <= kTailleZone);

// While the host judges a library it announces each call into it on a line of its own, this
// word then the call, before it makes it: a crash or a hang is then blamed on that call, and
// each call gets its own time.
inline constexpr const char* kAppel = "appel ";
// The calls it announces besides the library's functions.
inline constexpr const char* kChargement = "chargement";
inline constexpr const char* kDechargement = "déchargement";

// The requests that start a host on a library, each followed by the key and the path: the
// full judgement below, what the game's discovery does alone, or what a side's choice does
// alone (see THote::TReglages::TDepart). Each is answered with a verdict.
inline constexpr const char* kCharge = "charge";
inline constexpr const char* kExamine = "examine";
inline constexpr const char* kOuvre = "ouvre";

// The host's verdict on a library, the last line of its reply to "charge". The host judges
// it as the game's discovery does (loaded, asked its size and its name, released), reads its
// name a second time over another background, then loads it again as a side's choice does.
struct TJugementHote {
  Examen::TExamen Examen;
  std::optional<Examen::TNomEcrit> NomSurFond;  // when the name was read
  bool Gardee = false;  // the system kept the library loaded after its release
  std::string Refus;    // why it cannot play, in French; empty when it can
};
std::string Ligne(const TJugementHote& jugement);
std::optional<TJugementHote> LitJugement(const std::string& ligne);

// The check value of a reply under a host's key.
std::uint64_t Controle(const TReponse& r, std::uint64_t cle);

// The state without the sleeper's mark.
inline std::uint32_t EtatDe(const TZone& z) {
  return z.Etat.load(std::memory_order_acquire) & ~kDort;
}

// Sets the state, and wakes the other side if it sleeps.
void Poste(TZone& z, std::uint32_t etat);

// Waits while the state is `tantQue`: spins for at most `spin`, giving the processor away at
// each turn, then sleeps on the word until `echeance`. True when the state changed, false
// when the time ran out first.
bool Attends(TZone& z, std::uint32_t tantQue, std::chrono::nanoseconds spin,
             std::chrono::steady_clock::time_point echeance);

}  // namespace Canal
