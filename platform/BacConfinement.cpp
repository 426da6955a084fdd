// What a game's process gives itself (Bac.h): all the rest it has from its host.
#include <fcntl.h>
#include <linux/capability.h>
#include <sched.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/Bac.h"
#include "platform/ErreurSysteme.h"
#include "platform/Processus.h"

namespace Bac {

namespace {

constexpr rlim_t kDescripteurs = 128, kFichierMax = 16 << 20;

// What the crash handler needs, set before any player code runs.
std::uint64_t gMemoireMax = 0, gMemoireDeBase = 0;

// The address space of this process, in bytes: the first number of /proc/self/statm, in
// pages. Only calls that a signal handler may make.
std::uint64_t EspaceAdresses() {
  const int fd = ::open("/proc/self/statm", O_RDONLY | O_CLOEXEC);
  if (fd < 0) return 0;
  char texte[128];
  const ssize_t n = ::read(fd, texte, sizeof texte - 1);
  ::close(fd);
  std::uint64_t pages = 0;
  for (ssize_t i = 0; i < n && texte[i] >= '0' && texte[i] <= '9'; ++i) {
    pages = pages * 10 + static_cast<std::uint64_t>(texte[i] - '0');
  }
  return pages * static_cast<std::uint64_t>(::sysconf(_SC_PAGESIZE));
}

[[noreturn]] void Fin(int code) {
  for (;;) ::syscall(SYS_exit_group, code);
}

// A crash at the memory limit (the system has just refused memory, which a careless player
// follows with a null pointer or an abort, or the process is at its limit) says so by its
// code. The first process of a PID namespace ignores its own signals: a crash ends it by its
// code too.
void SurCrash(int signal) {
  if (gMemoireMax) {
    const bool refusee = errno == ENOMEM;
    const std::uint64_t marge = std::max<std::uint64_t>(gMemoireMax / 16, 1 << 20);
    if (refusee || EspaceAdresses() + marge >= gMemoireDeBase + gMemoireMax)
      Fin(Processus::kCodeMemoire);
  }
  Fin(128 + signal);
}

void TemoinsDeCrash(std::uint64_t memoireMax) {
  gMemoireMax = memoireMax;
  // A crash by stack overflow still finds a stack to run on.
  static char pile[64 * 1024];
  stack_t autre{};
  autre.ss_sp = pile;
  autre.ss_size = sizeof pile;
  ::sigaltstack(&autre, nullptr);
  struct sigaction action {};
  action.sa_handler = SurCrash;
  action.sa_flags = SA_ONSTACK;
  sigemptyset(&action.sa_mask);
  for (int s : {SIGSEGV, SIGBUS, SIGABRT, SIGFPE, SIGILL, SIGTRAP, SIGSYS}) {
    ::sigaction(s, &action, nullptr);
  }
}

bool Refuse(const char* quoi, std::string& erreur) {
  erreur = ErreurSysteme(quoi, errno);
  return false;
}

}  // namespace

bool Confine(const TLimites& limites, const TFiltre& filtre, std::string& erreur) {
  // A process group of its own: the runner stops it whole while the opponent thinks, and
  // kills it whole at the game's end.
  if (::setpgid(0, 0) != 0) return Refuse("setpgid", erreur);
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (limites.Processeur >= 0) {
    cpu_set_t un;
    CPU_ZERO(&un);
    CPU_SET(limites.Processeur, &un);
    if (::sched_setaffinity(0, sizeof un, &un) != 0) return Refuse("sched_setaffinity", erreur);
  }
  if (limites.MemoireMax) {
    gMemoireDeBase = EspaceAdresses();
    const rlim_t total =
        gMemoireDeBase + std::min<std::uint64_t>(limites.MemoireMax, RLIM_INFINITY / 2);
    const rlimit l{total, total};
    if (::setrlimit(RLIMIT_AS, &l) != 0) return Refuse("RLIMIT_AS", erreur);
  }
  // Few descriptors, and files no larger than a few pages of memory: what a process holds in
  // the kernel's tables and buffers stays small, and no read of a file's holes runs long.
  const rlimit descripteurs{kDescripteurs, kDescripteurs}, fichiers{kFichierMax, kFichierMax};
  if (::setrlimit(RLIMIT_NOFILE, &descripteurs) != 0) return Refuse("RLIMIT_NOFILE", erreur);
  if (::setrlimit(RLIMIT_FSIZE, &fichiers) != 0) return Refuse("RLIMIT_FSIZE", erreur);
  // Counted in the host's user namespace: the host's own few processes with the player's.
  const rlim_t processus = static_cast<rlim_t>(limites.Processus + kProcessusDeLHote);
  const rlimit p{processus, processus};
  if (::setrlimit(RLIMIT_NPROC, &p) != 0) return Refuse("RLIMIT_NPROC", erreur);
  TemoinsDeCrash(limites.MemoireMax);
  __user_cap_header_struct entete{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct aucune[2] = {};
  if (::syscall(SYS_capset, &entete, aucune) != 0) return Refuse("capset", erreur);
  if (limites.Cloison && !Cloisonne(erreur)) return false;
  if (!Applique(filtre)) return Refuse("seccomp", erreur);
  return true;
}

}  // namespace Bac
