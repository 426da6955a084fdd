// The host's filter of system calls (Bac.h), which it loads once for itself and all it makes:
// it refuses what the namespaces and the empty root leave open and would let games share
// something or reach another process. Each game's process adds the player's own
// (BacFiltreJoueur.cpp), a list of the calls a player is given.
#include <fcntl.h>
#include <seccomp.h>
#include <sys/mman.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/Bac.h"
#include "platform/ErreurSysteme.h"

namespace Bac {

namespace {

// Refused to the host and to players. What would let successive games of a player, or its
// games side by side, share something through what the host's processes have in common (a
// socket, the kernel's keyrings, io_uring, System V and POSIX IPC, a descriptor's mode,
// owner, size or extended attributes, a pipe's size, a lock on a file they all read, a watch
// on such a file), what reads or writes another process (tracing, its memory, its
// descriptors), and what the kernel offers to measure or fault another's work.
const char* const kRefusesATous[] = {
    "socket",
    "socketpair",
    "flock",
    "inotify_init",
    "inotify_init1",
    "inotify_add_watch",
    "memfd_create",
    "io_setup",
    "io_submit",
    "io_getevents",
    "io_pgetevents",
    "io_cancel",
    "io_destroy",
    "fadvise64",
    "readahead",
    "cachestat",
    "mincore",
    "add_key",
    "keyctl",
    "request_key",
    "io_uring_setup",
    "io_uring_enter",
    "io_uring_register",
    "setsid",
    "shmget",
    "shmat",
    "shmctl",
    "semget",
    "semop",
    "semtimedop",
    "semctl",
    "msgget",
    "msgsnd",
    "msgrcv",
    "msgctl",
    "mq_open",
    "mq_unlink",
    "mq_timedsend",
    "mq_timedreceive",
    "mq_notify",
    "mq_getsetattr",
    "chmod",
    "fchmod",
    "fchmodat",
    "fchmodat2",
    "chown",
    "fchown",
    "lchown",
    "fchownat",
    "setxattr",
    "lsetxattr",
    "fsetxattr",
    "removexattr",
    "lremovexattr",
    "fremovexattr",
    "truncate",
    "ftruncate",
    "fallocate",
    "ptrace",
    "process_vm_readv",
    "process_vm_writev",
    "kcmp",
    "pidfd_getfd",
    "perf_event_open",
    "userfaultfd",
    "bpf",
    "acct",
    "quotactl",
    "fanotify_init",
    "open_by_handle_at",
    "name_to_handle_at",
};

// Refuses a call by its name; one that this system does not know is left out, and one newer
// than the library of filters is found by its number where it is known.
int Refuse(scmp_filter_ctx f, const char* nom) {
  int appel = ::seccomp_syscall_resolve_name(nom);
#if defined(__x86_64__)
  if (appel == __NR_SCMP_ERROR && std::strcmp(nom, "fchmodat2") == 0) appel = 452;
#endif
  if (appel == __NR_SCMP_ERROR) return 0;
  return ::seccomp_rule_add(f, SCMP_ACT_ERRNO(EPERM), appel, 0);
}

// Refuses the call `appel` (EPERM) where its argument `argument` compares so to `a` (and `b`,
// the value of a mask's comparison).
int RefuseSi(scmp_filter_ctx f, int appel, unsigned argument, scmp_compare comparaison,
             scmp_datum_t a, scmp_datum_t b = 0) {
  const scmp_arg_cmp condition{argument, comparaison, a, b};
  return ::seccomp_rule_add_array(f, SCMP_ACT_ERRNO(EPERM), appel, 1, &condition);
}

// Numbers that the system's headers may be too old to name.
constexpr int kSetRwHint = 1024 + 12, kSetFileRwHint = 1024 + 14;
constexpr int kWillneed = 3, kCold = 20, kPageout = 21, kPopulateRead = 22, kPopulateWrite = 23;

std::string Erreur(const char* quoi, int code) {
  return ErreurSysteme(quoi, code);
}

// The host's filter; nothing when seccomp is refused.
std::string ChargeAuxTous() {
  scmp_filter_ctx f = ::seccomp_init(SCMP_ACT_ALLOW);
  if (!f) return "seccomp_init";
  int e = 0;
  for (const char* nom : kRefusesATous) e = e ? e : Refuse(f, nom);
  // A pipe's size would outlive the game that set it; a lock on a file that every sandbox
  // reads (the player's own library, the system's) is seen by the player's other processes.
  // A hint on a file's writes, or a watch of its folder, is kept by the file every sandbox
  // reads; a descriptor's owner is a signal to another process.
  for (const int commande :
       {F_SETPIPE_SZ, F_SETLK, F_SETLKW, F_GETLK, F_OFD_SETLK, F_OFD_SETLKW, F_OFD_GETLK,
        F_SETLEASE, F_NOTIFY, F_SETOWN, F_SETOWN_EX, F_SETSIG, kSetRwHint, kSetFileRwHint}) {
    if (!e) {
      e = RefuseSi(f, SCMP_SYS(fcntl), 1, SCMP_CMP_EQ, static_cast<scmp_datum_t>(commande));
    }
  }
  // Which pages of a file the machine keeps in memory is kept for every process that reads
  // it: no advice that drops or fetches them, no read that asks whether they are there. And
  // no call that makes the kernel work at length for a process it has stopped: populating
  // memory ahead.
  for (const int conseil : {kWillneed, kCold, kPageout, kPopulateRead, kPopulateWrite}) {
    if (!e) {
      e = RefuseSi(f, SCMP_SYS(madvise), 2, SCMP_CMP_EQ, static_cast<scmp_datum_t>(conseil));
    }
  }
  for (const int appel : {SCMP_SYS(preadv2), SCMP_SYS(pwritev2)}) {
    if (!e) {
      e = RefuseSi(f, appel, 4, SCMP_CMP_NE, 0);
    }
  }
  if (!e) {
    e = RefuseSi(f, SCMP_SYS(mmap), 3, SCMP_CMP_MASKED_EQ, MAP_POPULATE, MAP_POPULATE);
  }
  if (!e) e = ::seccomp_load(f);
  ::seccomp_release(f);
  return e ? Erreur("seccomp", -e) : std::string();
}

}  // namespace

bool FiltreHote(std::string& erreur) {
  erreur = ChargeAuxTous();
  return erreur.empty();
}

}  // namespace Bac
