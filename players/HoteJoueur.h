#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "hote/Hote.h"
#include "sdk/vorpex_joueur.h"

// The game's player libraries, each in a host of its own (vorpex-hote), whose sandboxed
// process loads it with the game's loading code: whatever the library does there costs at
// most its own game.
namespace HoteJoueur {

// How the game's hosts run: the host program (by default beside the running program), where
// a library's output goes (the game's standard error), and how long a load, or a call made
// while discovery examines a library, may take before the library is given up.
THote::TReglages& Reglages();

// The host of that file that a side already holds, or a new one whose process examines the
// library as discovery does and loads it again as a side's choice does, as the game once did
// in its own process. The sides that choose one file share one host, as they would share one
// loaded copy, globals included; it goes with the last side that lets it go. Nothing when
// the library does not load or has no ComputeMove, with why: "joueur.so ne peut pas jouer : …".
std::shared_ptr<THote> Prend(const std::string& chemin, std::string& erreur);

// ComputeMove has no time limit in the game.
inline constexpr std::chrono::milliseconds kSansLimite = std::chrono::hours(24 * 365 * 10);

}  // namespace HoteJoueur

// One move asked of a host and waited for on a thread of its own, so that the asker keeps
// its windows alive meanwhile. A host that has failed is started afresh first, on the
// asker's thread: a host dies with the thread that started it.
class TCoupEnAttente {
 public:
  // surReponse is called on the waiting thread once the reply, or the failure, is in.
  TCoupEnAttente(std::shared_ptr<THote> hote, const TPlateau& plateau, std::uint8_t couleur,
                 std::function<void()> surReponse);
  // Gives the wait up if it still runs.
  ~TCoupEnAttente();
  TCoupEnAttente(const TCoupEnAttente&) = delete;
  TCoupEnAttente& operator=(const TCoupEnAttente&) = delete;

  bool Arrive() const { return FArrive.load(std::memory_order_acquire); }
  // Once arrived. Its status is Abandon once the wait was given up.
  const THote::TCoupRecu& Recu() const { return FRecu; }
  const std::shared_ptr<THote>& Hote() const { return FHote; }

  // Gives the wait up at once: the host is killed with the player's process, and starts
  // afresh at the next move asked of it. Returns when the waiting thread has ended.
  void Abandonne();

 private:
  // Ends the waiting thread, giving the wait up if it still runs.
  void Attends();

  std::shared_ptr<THote> FHote;
  THote::TCoupRecu FRecu;
  std::atomic<bool> FArrive{false};
  std::atomic<bool> FAbandon{false};
  std::thread FAttente;
};
