#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "hote/Examen.h"
#include "platform/Processus.h"
#include "sdk/vorpex_joueur.h"

// The channel between a runner and a player's host. The host is a pristine process that never
// runs player code: it starts a child process for each game, and that child alone loads the
// library. Control requests and their replies are lines in two pipes between the runner and
// the host. Moves go through a page of shared memory between the runner and the child that
// plays: the runner writes a board, a colour and a sequence number and posts kCoup; the child
// posts kReponse with the move, its thinking time, the number echoed and a check value. Only
// the side that waits for the other looks at the state word: for a short while it looks again
// each time it has given its processor away, then it sleeps on the word, and the side that
// posts wakes it only when it sleeps.
//
// The host keeps a spare child ready, which has loaded the library and waits on a page of its
// own: a fresh load is a post of kRecharge on the spare's page, and the child that played
// before is killed. The pages take
// turns, so that a page that a killed child may still write to is never the next one's; there
// are a few, so that a spare need not wait for the end of a child killed just before.
//
// The host may be started to judge the library first: its first child loads it and judges it
// as the game's discovery does, announcing each call before it makes it, then plays. Or it
// may be started to examine libraries for the game's discovery: a child makes only the calls
// that discovery makes, on each library in turn, with a verdict for each, and ends; no child
// plays.
//
// Requests (runner to host):
//   active K       the spare K plays from now on (its load is posted on its page); the child
//                  that played before is killed
//   tue K          the runner is done with child K: it is killed if it still runs
//   examine I      a host that examines (vorpex-hote --examine) goes on from its I-th library
//                  (from 0) in a new child; the child before is killed
//   quitte
// A child's page is not given to another child before the runner is done with it.
// Replies (host to runner), as things happen:
//   bac | sans-bac RAISON   first: whether the host is in its sandbox, and why not
//   juge K P       child K judges on page P (when the host was started to judge)
//   reserve K P    the spare K is ready on page P
//   de K LIGNE     a line that child K wrote while it judged (kAppel..., then the verdict)
//   fin K FIN      child K ended (LigneFin)
//
// The library runs in the child's address space and may write anywhere in it, its page
// included: the runner trusts a reply only when the state, the echoed number and the check
// value all agree. What a child writes in its lines is relayed as it is, and judged by the
// runner like any reply.
namespace Protocole {

// The states of the word. kRecharge: the fresh load that a spare made, asked for as its game
// starts and answered like a move, with the outcome in place of the move and the time the load
// took.
constexpr std::uint32_t kLibre = 0, kCoup = 1, kReponse = 2, kRecharge = 4;
// The outcomes of a fresh load.
constexpr std::uint32_t kRechargee = 0, kEchec = 2;
// Set in the word by the side that sleeps on it.
constexpr std::uint32_t kDort = 0x8000'0000u;

// Where the host finds its ends of the channel and its pages (kFdPages + p for page p),
// whatever the system gave the runner.
constexpr int kNbPages = 4;
constexpr int kFdDemandes = 3, kFdReponses = 4, kFdPages = 5;
// Where a child finds the page it plays on, and the pipe of its lines while it judges.
constexpr int kFdPageEnfant = 5, kFdLignesEnfant = 3;

struct TDemande {
  std::uint64_t Sequence;
  std::uint64_t Cle;  // kRecharge: the key of the child's replies from now on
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

// A child's verdict on a library, its last line while it judges. It judges it as the game's
// discovery does (loaded, asked its size and its name, released), reads its name a second
// time over another background, then loads it again as a side's choice does.
struct TJugementHote {
  Examen::TExamen Examen;
  std::optional<Examen::TNomEcrit> NomSurFond;  // when the name was read
  bool Gardee = false;  // the system kept the library loaded after its release
  std::string Refus;    // why it cannot play, in French; empty when it can
};
std::string Ligne(const TJugementHote& jugement);
std::optional<TJugementHote> LitJugement(const std::string& ligne);

// How a child ended, as a reply writes it: "code 3", "signal 11" or "memoire".
std::string LigneFin(const Processus::TFin& fin);
std::optional<Processus::TFin> LitFin(const std::string& texte);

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

}  // namespace Protocole
