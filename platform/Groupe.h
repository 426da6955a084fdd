#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/Processus.h"

namespace Processus {

// A process that another made, seen from outside through its descriptor (pidfd): its group
// stopped, continued, killed, and the processor time of all that it started. Signals go by
// the descriptor, so that none reaches a process that has taken its number since it ended.
class TGroupe {
 public:
  TGroupe() = default;
  // `pidfd` stays its owner's, and must outlive this.
  TGroupe(int pidfd, int pid);

  int Pid() const { return FPid; }
  explicit operator bool() const { return FPid > 0; }

  // SIGSTOP to the group, and to each thread of the process by name: the stop of a process
  // lands first on one sleeping thread, which would wait for another that spins to give up
  // the processor before it could stop it. The processes it started are noted for
  // TempsProcesseur: it makes none while it is stopped. False when it is gone.
  bool Arrete();
  // SIGCONT or SIGKILL to the group.
  bool Reprends();
  bool Tue();
  // The processor time that the process and those it had started at its last stop, still
  // there, have used so far, in nanoseconds; nothing when it is gone.
  std::optional<std::uint64_t> TempsProcesseur() const;

 private:
  bool Signale(int signal);
  std::vector<int> Taches() const;

  int FPidfd = -1;
  int FPid = -1;
  TDescripteur FTaches;           // its /proc directory of threads
  TDescripteur FEnfants;          // the /proc list of its first thread's children
  std::vector<int> FDescendants;  // noted at its last stop
};

}  // namespace Processus
