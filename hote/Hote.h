#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "hote/Appel.h"
#include "hote/Examen.h"
#include "platform/Processus.h"
#include "regles/Partie.h"
#include "sdk/vorpex_joueur.h"

class TLiaison;

// The client of a host: what a program calls to have a player library, or a player that is a
// program (a description file NAME.joueur, hote/Description.h), play in processes of its own,
// and all it needs to know of them. Everything below holds for both: a program's "library" is
// its description, its load its handshake. The host program vorpex-hote, which never runs
// the library itself, makes in its sandbox a process that loads it with the game's loading
// code, and this object asks that process for moves. Whatever the library does (crash, loop,
// write over its memory, return garbage, start threads or processes, say anything of itself)
// reaches the caller as a status, never as a fault of the caller's process: its time is the
// caller's own measure, its verdict the caller's own reading, and it runs only while this
// object waits for its reply. How it speaks to the host is TLiaison's (Liaison.h), which
// nothing else includes.
//
//   THote hote("joueur.so");
//   if (!hote.Jugement().Utilisable) ... hote.Jugement().Raison ...
//   hote.Recharge();                                   // a fresh process, as for a new game
//   const THote::TCoupRecu r = hote.Joue(plateau, 1, std::chrono::seconds(10));
//   if (r.Statut == THote::TStatut::Ok) ... r.Coup, r.Ns, r.Cycles ...
//
// The child that judged the library goes on playing until Recharge: a caller that never
// reloads keeps one player process, with its globals, for as long as the object lives. Each
// Recharge gives a process that never ran player code, with the library loaded afresh; the
// one before is killed, with all that it started.
//
// One thread uses an object at a time. The host dies with the thread that started it; its
// children play on that thread's processors, and the host works on the others.
class THote {
 public:
  struct TReglages {
    // The host program; empty: vorpex-hote beside the running program.
    std::string Programme;
    // A descriptor of the caller's that receives the host's and the library's output; by
    // default it goes nowhere.
    int Sortie = -1;
    // How long this side waits for a reply while giving its processor away before it
    // sleeps.
    std::chrono::nanoseconds AttenteActive{0};
    // How long a reload may take, and each call into the library while it is judged.
    std::chrono::milliseconds LimiteChargement = std::chrono::seconds(10);
    // The memory that each of the player's processes may map, shared and private, in bytes;
    // 0: no limit.
    std::uint64_t MemoireMax = 0;
    // The processes and threads that the player may have at once, in all of its processes.
    int Processus = 64;
  };

  // How a call into the library ended, how the host failed while it judged it, and the
  // verdict on it (Recharge is always a fresh load, whatever TJugement::Gardee says).
  using TStatut = Appel::TStatut;
  using TPanne = Appel::TPanne;
  using TJugement = Examen::TJugement;

  struct TCoupRecu {
    TStatut Statut = TStatut::Ok;
    TCoup Coup = 0;
    std::uint64_t Ns = 0;                // its time, measured by the caller, also when over
    std::uint64_t Cycles = 0;            // the same in the caller's processor cycles
    bool PlateauEcrit = false;           // ComputeMove changed the board it was given
    std::string Detail;                  // what went wrong, in French
    std::optional<Processus::TFin> Fin;  // how the player's process ended, for Plantage

    // The reply as a game takes it: each status but Ok and Abandon is the reason its side
    // loses the game for.
    Partie::TReponse PourLaPartie() const;
  };

  // Starts a host whose first child loads and judges the library.
  explicit THote(std::string bibliotheque);
  THote(std::string bibliotheque, TReglages reglages);
  // Asks the host to quit, and kills it when it does not at once.
  ~THote();

  // Why the system refused a host its sandbox, in its words, once one was refused: from then
  // on the hosts of this process run without one. Empty while none was.
  static std::string RefusDuBac();
  // The pieces of the sandbox that the system refused a host, and why, once one was: from then
  // on the hosts of this process run without them. Empty while the sandbox was whole.
  static std::string ManquesDuBac();
  THote(const THote&) = delete;
  THote& operator=(const THote&) = delete;

  const std::string& Bibliotheque() const;
  const TJugement& Jugement() const;

  // The libraries judged as the game's discovery does alone (each loaded, asked its size and
  // its name, released), each in a fresh process of one host that plays none, and their
  // verdicts in their order (Jugement without NomSurFond): no library can speak for another.
  static std::vector<TJugement> Examine(std::vector<std::string> bibliotheques, TReglages reglages);

  // Loads the library afresh, as at the start of a game: in a new process, which the host had
  // ready; the process that played before ends. False when that fails (Erreur() says why). A
  // program's next process may start up between games: the caller reloads both sides before
  // the game's first move, so that none runs while the other side is on turn.
  bool Recharge();
  // Starts the same and returns at once, so that the hosts of a game load side by side; the
  // next Recharge, or Joue, waits for the end of it.
  void LanceRecharge();
  bool RechargeLancee() const;
  // What the last fresh load took in its new process.
  std::chrono::nanoseconds DureeRechargement() const;
  const std::string& Erreur() const;

  // Asks for a move for the board and the colour to move. Its time is measured here, from the
  // hand-over to the reply: over `limite` it is Temps, and so is the wait, which stops at
  // `limite`. `abandon`, when it turns true during the wait, ends it. After any status but Ok
  // the player's process is gone until the next Recharge. A fresh load under way is waited
  // for first; when it fails, the status is Plantage. A program is told `limite`, and what is
  // left of its game's clock, `partie`, when its game has one.
  TCoupRecu Joue(const TPlateau& plateau, std::uint8_t couleur, std::chrono::milliseconds limite,
                 const std::atomic<bool>* abandon = nullptr,
                 std::optional<std::chrono::milliseconds> partie = std::nullopt);

  // Tells a program how its game ended ("fin 2 temps"), for it to read before Libere; nothing
  // for a library, which is not told.
  void AnnonceFin(std::uint8_t gagnant, std::string_view raison);
  // The game is over: the player's process is killed at once, with all it started; the next
  // fresh load waits until its host has reaped them.
  void Libere();
  // The processor time that the player's process has used so far, threads included, read from
  // outside; nothing without one.
  std::optional<std::uint64_t> TempsProcesseur() const;
  // A player that is a program rather than a library.
  bool Programme() const;
  // A player's process is there to play.
  bool EnMarche() const;
  // Whether this host is in its sandbox.
  bool Isole() const;
  // Kills the host and its children at once.
  void Tue();

 private:
  std::unique_ptr<TLiaison> F;
};
