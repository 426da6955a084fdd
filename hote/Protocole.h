#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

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
// Requests (runner to host), each a line of words, the first one named below:
//   active K       kActive: the spare K plays from now on (its load is posted on its page); the
//                  child that played before is killed
//   tue K          kTue: the runner is done with child K: it is killed if it still runs
//   examine I      kExamine: a host that examines (vorpex-hote --examine) goes on from its I-th
//                  library (from 0) in a new child; the child before is killed
//   quitte         kQuitte
// A child's page is not given to another child before the runner is done with it.
// Replies (host to runner), as things happen:
//   bac | sans-bac RAISON   kBac, kSansBac; first: whether the host is in its sandbox, and why not
//   juge K P       kJuge: child K judges on page P (when the host was started to judge)
//   reserve K P    kReserve: the spare K is ready on page P
//   de K LIGNE     kDe: a line that child K wrote while it judged (kAppel, then kVerdict)
//   fin K FIN      kFin: child K ended (LigneFin)
//   erreur TEXTE   kErreur: a request the host does not know, or a child it could not start
//
// The library runs in the child's address space and may write anywhere in it, its page
// included: the runner trusts a reply only when the state, the echoed number and the check
// value all agree. What a child writes in its lines is relayed as it is, and judged by the
// runner like any reply.
namespace Protocole {

// The host's command line, as the client gives it (hote/main.cpp):
//   vorpex-hote [--attente-active NS] [--memoire-max OCTETS] [--processeurs 0,1,...]
//               [--juge CLE] [--sans-bac] CHEMIN
//   vorpex-hote [--attente-active NS] --juge CLE [--sans-bac] --examine CHEMIN...
inline constexpr std::string_view kOptionAttenteActive = "--attente-active",
                                  kOptionMemoireMax = "--memoire-max",
                                  kOptionProcesseurs = "--processeurs", kOptionJuge = "--juge",
                                  kOptionSansBac = "--sans-bac", kOptionExamine = "--examine";

inline constexpr std::string_view kActive = "active", kTue = "tue", kExamine = "examine",
                                  kQuitte = "quitte";
inline constexpr std::string_view kBac = "bac", kSansBac = "sans-bac", kJuge = "juge",
                                  kReserve = "reserve", kDe = "de", kFin = "fin",
                                  kErreur = "erreur";
// A judging child's lines: it announces each call into the library before it makes it, then
// gives its verdict.
inline constexpr std::string_view kAppel = "appel", kVerdict = "verdict";

// A line of the protocol, without its end: the word, then each argument after a space.
std::string Message(std::string_view mot, std::initializer_list<std::string_view> arguments = {});
// What follows the word and its space in a line of that word ("3 1" in "juge 3 1"); nothing
// when the line has another word, or no argument.
std::optional<std::string> Arguments(std::string_view ligne, std::string_view mot);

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

// A child's verdict on a library, its last line while it judges (kVerdict). It judges it as
// the game's discovery does (loaded, asked its size and its name, released), reads its name a
// second time over another background, then loads it again as a side's choice does. The line
// holds what the child found; the verdict read back is usable when it gives no reason.
std::string LigneVerdict(const Examen::TJugement& jugement);
std::optional<Examen::TJugement> LitVerdict(const std::string& ligne);

// How a child ended, as a reply writes it: "code 3", "signal 11" or "memoire".
inline constexpr std::string_view kFinCode = "code", kFinSignal = "signal", kFinMemoire = "memoire";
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
