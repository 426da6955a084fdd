#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Processus.h"
#include "sdk/vorpex_joueur.h"

// The channel between a runner and a player's host.
//
// The host, vorpex-hote, is a pristine process that never runs player code. In its sandbox
// (platform/Bac.h) it makes a fresh process for each game, which alone loads the library.
// The runner and the host speak over a socket of messages: each message is a line of words,
// with descriptors alongside. The runner and a game's process speak over a page of shared
// memory that the runner makes, sealed, for that process alone.
//
// The runner believes nothing of what a player's process says but its answers: it times each
// request itself, from the post to the reply it sees; it reads the name of a judged library
// in the page itself; it runs the process only while it waits for that process's reply,
// stopping its whole process group before and after (Processus::TGroupe). A page's process
// holds no descriptor of the runner's, the host's or another game's: its own page is mapped
// and its descriptor closed before any of the player's code runs.
//
// Requests, runner to host:
//   prepare K [I]  + the page: make process K on it, for the library (the I-th of those the
//                  host was given, when it examines several); K then waits on its page.
//                  For a program, without a page: K waits, before it runs the program, until
//                  its standard input holds a line (Lignes.h)
//   tue K          the runner is done with K: it is killed, with all it started
//   quitte
// Replies, host to runner:
//   bac [MANQUES] | sans-bac RAISON   first: the sandbox, and the pieces the system refused
//   pret K         + a descriptor of process K (pidfd): it is made and waits; for a program,
//                  then the writing end of its standard input and the reading end of its
//                  standard output
//   fin K FIN      K has ended, and all it started: "code 3", "signal 11" or "memoire"
//   erreur TEXTE   a request the host does not know, or a process it could not make
//
// On a page, the runner posts kDemande with a number and a request; the process posts
// kReponse with the number echoed:
//   kCharge    load the library, look its three functions up: Valeur 0 when it loaded, the
//              functions found in Drapeaux, the loader's message in Texte otherwise
//   kTaille    GetBoardSize: Valeur
//   kNom       GetPlayerName into Nom, once its first 256 bytes are filled with Fond and the
//              others with a guard (Examen::PrepareNom)
//   kDecharge  release the library: Valeur 1 when the system keeps it loaded all the same
//   kCoup      ComputeMove on a copy of Plateau for Couleur: Valeur; kPlateauEcrit when it
//              changed its copy
namespace Protocole {

// The host's command line (hote/main.cpp):
//   vorpex-hote [--memoire-max OCTETS] [--processus N] [--processeurs 0,1,...]
//               [--sans-bac] CHEMIN...
// CHEMIN: libraries, or one program's description (Description.h). The socket is descriptor
// 3; the host's and its processes' output go to 2, a program's standard error too.
inline constexpr std::string_view kOptionMemoireMax = "--memoire-max",
                                  kOptionProcessus = "--processus",
                                  kOptionProcesseurs = "--processeurs",
                                  kOptionSansBac = "--sans-bac";
constexpr int kFdCanal = 3;

inline constexpr std::string_view kPrepare = "prepare", kTue = "tue", kQuitte = "quitte";
inline constexpr std::string_view kBac = "bac", kSansBac = "sans-bac", kPret = "pret", kFin = "fin",
                                  kErreur = "erreur";

// A message: the word, then each argument after a space.
std::string Message(std::string_view mot, std::initializer_list<std::string_view> arguments = {});
// What follows the word and its space in a message of that word ("3 1" in "prepare 3 1");
// nothing when the message has another word, or no argument.
std::optional<std::string> Arguments(std::string_view message, std::string_view mot);
// The numbers that a message's arguments hold, in their order; nothing when one of them is
// not a number of 0 to INT_MAX or there are not `n` of them.
std::optional<std::vector<int>> Nombres(std::string_view arguments, std::size_t n);

// How a process ended, as a reply writes it.
inline constexpr std::string_view kFinCode = "code", kFinSignal = "signal", kFinMemoire = "memoire";
std::string TexteFin(const Processus::TFin& fin);
std::optional<Processus::TFin> LitFin(std::string_view texte);

// The states of a page's word, and the mark set in it by the side that sleeps on it.
constexpr std::uint32_t kLibre = 0, kDemande = 1, kReponse = 2;
constexpr std::uint32_t kDort = 0x8000'0000u;

enum class TGenre : std::uint32_t { Charge = 1, Taille, Nom, Decharge, Coup };

// In TReponse::Drapeaux.
constexpr std::uint32_t kANom = 1, kATaille = 2, kACalcul = 4;  // kCharge: the functions found
constexpr std::uint32_t kPlateauEcrit = 8;                      // kCoup

struct TDemande {
  std::uint64_t Sequence;
  TGenre Genre;
  std::uint32_t Couleur;
  std::uint8_t Fond;
  std::uint8_t Plateau[VORPEX_NB_CASES];
};

struct TReponse {
  std::uint64_t Sequence;
  std::uint32_t Valeur;
  std::uint32_t Drapeaux;
  char Texte[512];  // ends with a zero byte, or at its end
};

constexpr std::size_t kTailleZone = 4096;
constexpr std::size_t kDebutNom = 1024;
// The name's buffer runs to the end of the page, past which the process maps nothing: a name
// written far beyond its 256 bytes is a crash.
constexpr std::size_t kTailleNomGarde = kTailleZone - kDebutNom;

struct TZone {
  alignas(64) std::atomic<std::uint32_t> Etat;
  alignas(64) TDemande Demande;
  alignas(64) TReponse Reponse;
};
static_assert(sizeof(TZone) <= kDebutNom);

inline unsigned char* Nom(TZone& z) {
  return reinterpret_cast<unsigned char*>(&z) + kDebutNom;
}
inline const unsigned char* Nom(const TZone& z) {
  return reinterpret_cast<const unsigned char*>(&z) + kDebutNom;
}

// The state without the sleeper's mark.
inline std::uint32_t EtatDe(const TZone& z) {
  return z.Etat.load(std::memory_order_acquire) & ~kDort;
}

// Sets the state, and wakes the other side if it sleeps.
void Poste(TZone& z, std::uint32_t etat);
// Sets the state of a page whose process is stopped, to be continued after: continued, it
// finds the word changed under its wait, which then returns without a wake-up.
void PosteArrete(TZone& z, std::uint32_t etat);

// Waits while the state is `tantQue`: spins for at most `spin`, giving the processor away at
// each turn, then sleeps on the word until `echeance`. True when the state changed, false
// when the time ran out first.
bool Attends(TZone& z, std::uint32_t tantQue, std::chrono::nanoseconds spin,
             std::chrono::steady_clock::time_point echeance);

}  // namespace Protocole
