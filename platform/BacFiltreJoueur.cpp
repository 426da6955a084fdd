// The player's filter of system calls (Bac.h): the list of the calls that a game's process is
// given, every other one failing with ENOSYS, as on a kernel that lacks it. What it is given
// is what a program needs to load, compute and answer: memory, its threads and children, its
// own files to read, the clocks, waiting and its own signals. The host's filter, beneath it,
// still narrows some of these (BacFiltre.cpp).
#include <fcntl.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sched.h>
#include <seccomp.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <cerrno>
#include <initializer_list>
#include <vector>

#include "platform/Bac.h"

namespace Bac {

namespace {

const char* const kDonnesAuJoueur[] = {
    // Memory.
    "brk",
    "mmap",
    "munmap",
    "mremap",
    "mprotect",
    "membarrier",
    // Its files, to read: the root holds nothing else, and nothing it may write.
    "read",
    "readv",
    "pread64",
    "preadv",
    "preadv2",
    "write",
    "writev",
    "pwrite64",
    "pwritev",
    "pwritev2",
    "lseek",
    "open",
    "openat",
    "openat2",
    "close",
    "close_range",
    "stat",
    "fstat",
    "lstat",
    "newfstatat",
    "statx",
    "statfs",
    "fstatfs",
    "access",
    "faccessat",
    "faccessat2",
    "readlink",
    "readlinkat",
    "getdents",
    "getdents64",
    "getcwd",
    "chdir",
    "fchdir",
    "umask",
    "dup",
    "dup2",
    "dup3",
    "pipe",
    "pipe2",
    // Waiting on its descriptors.
    "select",
    "pselect6",
    "poll",
    "ppoll",
    "epoll_create",
    "epoll_create1",
    "epoll_ctl",
    "epoll_wait",
    "epoll_pwait",
    "epoll_pwait2",
    "eventfd",
    "eventfd2",
    "signalfd",
    "signalfd4",
    "timerfd_create",
    "timerfd_settime",
    "timerfd_gettime",
    // Its threads and children, in its own PID namespace, and running a program.
    "fork",
    "vfork",
    "execve",
    "execveat",
    "wait4",
    "waitid",
    "exit",
    "exit_group",
    "set_tid_address",
    "set_robust_list",
    "get_robust_list",
    "rseq",
    "futex",
    "futex_waitv",
    "arch_prctl",
    "getpid",
    "gettid",
    "getppid",
    "getpgid",
    "getpgrp",
    "getsid",
    "sched_yield",
    "sched_getaffinity",
    "sched_getparam",
    "sched_getscheduler",
    "sched_get_priority_max",
    "sched_get_priority_min",
    "getpriority",
    "getrlimit",
    "setrlimit",
    "prlimit64",
    "getrusage",
    "times",
    // Its signals, to its own processes: the others are out of its sight.
    "rt_sigaction",
    "rt_sigprocmask",
    "rt_sigreturn",
    "rt_sigsuspend",
    "rt_sigpending",
    "rt_sigtimedwait",
    "sigaltstack",
    "restart_syscall",
    "kill",
    "tgkill",
    "tkill",
    "pause",
    "alarm",
    "setitimer",
    "getitimer",
    "timer_create",
    "timer_settime",
    "timer_gettime",
    "timer_getoverrun",
    "timer_delete",
    // Clocks and chance.
    "clock_gettime",
    "clock_getres",
    "clock_nanosleep",
    "nanosleep",
    "gettimeofday",
    "time",
    "getrandom",
    "getcpu",
    // Who it is, and the system it runs on.
    "getuid",
    "geteuid",
    "getgid",
    "getegid",
    "getresuid",
    "getresgid",
    "getgroups",
    "capget",
    "uname",
    "sysinfo",
};

// The commands of these calls that a player is given, by the argument that names them.
struct TCommandes {
  const char* Appel;
  unsigned Argument;
  std::initializer_list<scmp_datum_t> Valeurs;
};

const TCommandes kCommandesDonnees[] = {
    // A descriptor's flags and copies; what it would set for the kernel to keep (a lock, an
    // owner, a pipe's size) is not a player's.
    {"fcntl", 1, {F_DUPFD, F_DUPFD_CLOEXEC, F_GETFD, F_SETFD, F_GETFL, F_SETFL, F_GETPIPE_SZ}},
    // Whether a descriptor is a terminal, and how much it holds to read.
    {"ioctl", 1, {TCGETS, TIOCGWINSZ, FIONREAD, FIONBIO, FIOCLEX, FIONCLEX}},
    // The memory advice that concerns the player's own pages alone: none that merges them with
    // others' or drops or fetches a file's pages that the whole machine keeps.
    {"madvise",
     2,
     {MADV_NORMAL, MADV_RANDOM, MADV_SEQUENTIAL, MADV_DONTNEED, MADV_FREE, MADV_DONTFORK,
      MADV_DOFORK, MADV_HUGEPAGE, MADV_NOHUGEPAGE, MADV_DONTDUMP, MADV_DODUMP, MADV_WIPEONFORK,
      MADV_KEEPONFORK}},
};

constexpr unsigned long kNouveauxEspaces = CLONE_NEWNS | CLONE_NEWUSER | CLONE_NEWPID |
                                           CLONE_NEWNET | CLONE_NEWIPC | CLONE_NEWUTS |
                                           CLONE_NEWCGROUP | CLONE_NEWTIME;

// Gives the call `nom` where its argument `argument` compares so to `a` (and `b`); a call
// that this system does not know is left out.
int DonneSi(scmp_filter_ctx f, const char* nom, unsigned argument, scmp_compare comparaison,
            scmp_datum_t a, scmp_datum_t b = 0) {
  const int appel = ::seccomp_syscall_resolve_name(nom);
  if (appel == __NR_SCMP_ERROR) return 0;
  const scmp_arg_cmp condition{argument, comparaison, a, b};
  return ::seccomp_rule_add_array(f, SCMP_ACT_ALLOW, appel, 1, &condition);
}

int Donne(scmp_filter_ctx f, const char* nom) {
  const int appel = ::seccomp_syscall_resolve_name(nom);
  if (appel == __NR_SCMP_ERROR) return 0;
  return ::seccomp_rule_add(f, SCMP_ACT_ALLOW, appel, 0);
}

int Regles(scmp_filter_ctx f) {
  int e = 0;
  for (const char* nom : kDonnesAuJoueur) e = e ? e : Donne(f, nom);
  for (const TCommandes& c : kCommandesDonnees) {
    for (const scmp_datum_t valeur : c.Valeurs) {
      e = e ? e : DonneSi(f, c.Appel, c.Argument, SCMP_CMP_EQ, valeur);
    }
  }
  // Threads and processes, in no namespace of their own. clone3 passes its flags in memory,
  // where a filter cannot look: without it, the C library uses clone.
  if (!e) e = DonneSi(f, "clone", 0, SCMP_CMP_MASKED_EQ, kNouveauxEspaces, 0);
  // Its own settings but one: becoming traceable again.
  if (!e) e = DonneSi(f, "prctl", 0, SCMP_CMP_NE, PR_SET_DUMPABLE);
  return e;
}

}  // namespace

TFiltre FiltreJoueur() {
  TFiltre filtre;
  scmp_filter_ctx f = ::seccomp_init(SCMP_ACT_ERRNO(ENOSYS));
  if (!f) return filtre;
  int e = Regles(f);
  // The program, made once, so that each process only hands it to the kernel.
  int tube[2];
  if (!e && ::pipe(tube) == 0) {
    e = ::seccomp_export_bpf(f, tube[1]);
    ::close(tube[1]);
    std::vector<std::uint64_t> instructions(4096);
    static_assert(sizeof(sock_filter) == sizeof(std::uint64_t));
    const ssize_t n = ::read(tube[0], instructions.data(), instructions.size() * 8);
    ::close(tube[0]);
    if (!e && n > 0) {
      instructions.resize(static_cast<std::size_t>(n) / 8);
      filtre.Instructions = std::move(instructions);
    }
  }
  ::seccomp_release(f);
  return filtre;
}

bool Applique(const TFiltre& filtre) {
  if (filtre.Instructions.empty()) return false;
  sock_fprog programme{
      static_cast<unsigned short>(filtre.Instructions.size()),
      reinterpret_cast<sock_filter*>(const_cast<std::uint64_t*>(filtre.Instructions.data()))};
  return ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &programme) == 0;
}

}  // namespace Bac
