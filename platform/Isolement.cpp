// The kernel's namespaces, a few limits, and a filter of system calls. Nothing here checks
// what a player does; the kernel keeps it where it is.
#include "platform/Isolement.h"

#include <fcntl.h>
#include <linux/capability.h>
#include <linux/seccomp.h>
#include <linux/securebits.h>
#include <sched.h>
#include <seccomp.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include "platform/ErreurSysteme.h"
#include "platform/Processus.h"

namespace Isolement {

using Processus::Inaccessible;
using Processus::kCodeMemoire;
using Processus::Quitte;

namespace {

bool EcritFichier(const char* chemin, const std::string& texte, std::string& erreur) {
  const int fd = ::open(chemin, O_WRONLY | O_CLOEXEC);
  const bool ok =
      fd >= 0 && ::write(fd, texte.data(), texte.size()) == static_cast<ssize_t>(texte.size());
  if (!ok) erreur = ErreurSysteme(chemin, errno);
  if (fd >= 0) ::close(fd);
  return ok;
}

// A mount point as /proc/self/mountinfo writes it, with its escapes (\040 for a space...).
std::string SansEchappement(const std::string& texte) {
  std::string clair;
  for (std::size_t i = 0; i < texte.size(); ++i) {
    if (texte[i] == '\\' && i + 3 < texte.size()) {
      int code = 0;
      for (std::size_t k = i + 1; k <= i + 3; ++k) code = code * 8 + (texte[k] - '0');
      clair += static_cast<char>(code);
      i += 3;
    } else {
      clair += texte[i];
    }
  }
  return clair;
}

// The flags of a mount that a remount must keep: the system refuses to drop those that were
// set before the namespace was made.
unsigned long DrapeauxAGarder(const std::string& options) {
  static const struct {
    const char* nom;
    unsigned long drapeau;
  } kOptions[] = {{"nosuid", MS_NOSUID},         {"nodev", MS_NODEV},
                  {"noexec", MS_NOEXEC},         {"noatime", MS_NOATIME},
                  {"nodiratime", MS_NODIRATIME}, {"relatime", MS_RELATIME}};
  unsigned long drapeaux = 0;
  std::istringstream liste(options);
  for (std::string option; std::getline(liste, option, ',');) {
    for (const auto& o : kOptions) {
      if (option == o.nom) drapeaux |= o.drapeau;
    }
  }
  return drapeaux;
}

// Every mount of this namespace read-only, so that nothing a player can name is writable.
std::string ToutEnLectureSeule() {
  std::ifstream montages("/proc/self/mountinfo");
  if (!montages) return "/proc/self/mountinfo : illisible";
  for (std::string ligne; std::getline(montages, ligne);) {
    std::istringstream champs(ligne);
    std::string id, parent, numeros, racine, point, options;
    champs >> id >> parent >> numeros >> racine >> point >> options;
    if (options == "ro" || options.starts_with("ro,")) continue;
    const std::string chemin = SansEchappement(point);
    const unsigned long drapeaux = MS_REMOUNT | MS_BIND | MS_RDONLY | DrapeauxAGarder(options);
    // A mount hidden under another cannot be named, by us or by a player.
    if (::mount(nullptr, chemin.c_str(), nullptr, drapeaux, nullptr) != 0 && errno != ENOENT &&
        errno != EACCES) {
      return ErreurSysteme("mount " + chemin, errno);
    }
  }
  return {};
}

// No capability after any exec, and no way to gain one: what a process passes on to all the
// processes it makes. What it holds itself is for SansCapacite.
std::string SansPrivilegeAHeriter() {
  ::prctl(PR_SET_SECUREBITS, SECBIT_NOROOT | SECBIT_NOROOT_LOCKED | SECBIT_NO_SETUID_FIXUP |
                                 SECBIT_NO_SETUID_FIXUP_LOCKED | SECBIT_KEEP_CAPS_LOCKED);
  for (int cap = 0; cap <= CAP_LAST_CAP + 32; ++cap) {
    if (::prctl(PR_CAPBSET_DROP, cap) != 0 && errno == EINVAL) break;
  }
  if (::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0) {
    return ErreurSysteme("PR_SET_NO_NEW_PRIVS", errno);
  }
  return {};
}

// No capability from now on.
std::string SansCapacite() {
  __user_cap_header_struct entete{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct donnees[2] = {};
  if (::syscall(SYS_capset, &entete, donnees) != 0) return ErreurSysteme("capset", errno);
  return {};
}

// The calls refused to a player, and to the host that makes its processes, which needs none of
// them. What would let successive games of a player share something through what a host's
// children have in common: a socket (an abstract Unix socket lives in the sandbox's network
// namespace; there is no network anyway), the kernel's keyrings (kept per user across
// processes), io_uring (which makes sockets without the socket call), and System V and POSIX
// message queues, semaphores and shared memory, which outlive their processes in the host's
// IPC namespace. And a session of its own: the scheduler shares the processor between
// sessions, and the host's keeps a player that starts many threads or processes to its
// share.
std::string ChargeFiltre() {
  scmp_filter_ctx filtre = ::seccomp_init(SCMP_ACT_ALLOW);
  if (!filtre) return "seccomp_init";
  int erreur = 0;
  for (const int appel : {SCMP_SYS(socket),
                          SCMP_SYS(add_key),
                          SCMP_SYS(keyctl),
                          SCMP_SYS(request_key),
                          SCMP_SYS(io_uring_setup),
                          SCMP_SYS(io_uring_enter),
                          SCMP_SYS(io_uring_register),
                          SCMP_SYS(setsid),
                          SCMP_SYS(shmget),
                          SCMP_SYS(shmat),
                          SCMP_SYS(shmctl),
                          SCMP_SYS(semget),
                          SCMP_SYS(semop),
                          SCMP_SYS(semtimedop),
                          SCMP_SYS(semctl),
                          SCMP_SYS(msgget),
                          SCMP_SYS(msgsnd),
                          SCMP_SYS(msgrcv),
                          SCMP_SYS(msgctl),
                          SCMP_SYS(mq_open),
                          SCMP_SYS(mq_unlink),
                          SCMP_SYS(mq_timedsend),
                          SCMP_SYS(mq_timedreceive),
                          SCMP_SYS(mq_notify),
                          SCMP_SYS(mq_getsetattr)}) {
    if (!erreur) erreur = ::seccomp_rule_add(filtre, SCMP_ACT_ERRNO(EPERM), appel, 0);
  }
  if (!erreur) erreur = ::seccomp_load(filtre);
  ::seccomp_release(filtre);
  return erreur ? ErreurSysteme("seccomp", -erreur) : std::string();
}

// What the handler of a crash needs, set before any player code runs: the limit, and what the
// process held of its own before, which the limit does not count.
std::uint64_t gMemoireMax = 0, gMemoireDeBase = 0;
bool gPremier = false;

// The private memory of this process (data and stack), in bytes: the sixth number of
// /proc/self/statm, in pages. Only calls that a signal handler may make.
std::uint64_t MemoirePrivee() {
  const int fd = ::open("/proc/self/statm", O_RDONLY | O_CLOEXEC);
  if (fd < 0) return 0;
  char texte[256];
  const ssize_t n = ::read(fd, texte, sizeof texte - 1);
  ::close(fd);
  if (n <= 0) return 0;
  std::uint64_t nombres[7] = {};
  int k = 0;
  for (ssize_t i = 0; i < n && k < 7; ++i) {
    if (texte[i] >= '0' && texte[i] <= '9') {
      nombres[k] = nombres[k] * 10 + static_cast<std::uint64_t>(texte[i] - '0');
    } else if (texte[i] == ' ') {
      ++k;
    }
  }
  return nombres[5] * static_cast<std::uint64_t>(::sysconf(_SC_PAGESIZE));
}

// A crash at the memory limit: the system has just refused memory (the failed call leaves
// ENOMEM, which a careless player then follows with a null pointer or an abort), or what the
// process holds is at the limit.
void SurCrash(int signal) {
  if (gMemoireMax) {
    const bool refusee = errno == ENOMEM;
    const std::uint64_t marge = std::max<std::uint64_t>(gMemoireMax / 16, 1 << 20);
    if (refusee || MemoirePrivee() + marge >= gMemoireDeBase + gMemoireMax) {
      Quitte(kCodeMemoire);
    }
  }
  if (gPremier) Quitte(128 + signal);
  ::signal(signal, SIG_DFL);
  ::raise(signal);
}

void TemoinsDeCrash(const TConfinement& c) {
  gMemoireMax = c.MemoireMax;
  gPremier = c.Espaces;
  if (!gMemoireMax && !gPremier) return;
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

}  // namespace

namespace {

// The namespaces of EntreDansLeBac: empty when done, otherwise what failed.
std::string Espaces() {
  const auto uid = ::geteuid();
  const auto gid = ::getegid();
  if (::unshare(CLONE_NEWUSER | CLONE_NEWNS | CLONE_NEWNET | CLONE_NEWIPC) != 0) {
    return ErreurSysteme("unshare", errno);
  }
  std::string erreur;
  if (!EcritFichier("/proc/self/setgroups", "deny", erreur) ||
      !EcritFichier("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1", erreur) ||
      !EcritFichier("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1", erreur)) {
    return erreur;
  }
  if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
    return ErreurSysteme("mount /", errno);
  }
  return ToutEnLectureSeule();
}

// Confine's work: empty when done, otherwise what failed.
std::string Confinement(const TConfinement& c) {
  // A process group of its own, so that what it signals as its group is itself and what it
  // started (a process group spans namespaces).
  ::setpgid(0, 0);
  // The children of a host die with it, wherever its end comes from.
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (c.Espaces && ::mount("proc", "/proc", "proc", MS_NOSUID | MS_NODEV | MS_NOEXEC | MS_RDONLY,
                           nullptr) != 0) {
    return ErreurSysteme("mount /proc", errno);
  }
  if (c.MemoireMax) {
    // Over what the host's own code holds already (little, but a sanitized build reserves
    // its shadow memory there).
    gMemoireDeBase = MemoirePrivee();
    const rlim_t total = gMemoireDeBase + std::min<std::uint64_t>(c.MemoireMax, RLIM_INFINITY / 2);
    const rlimit limite{total, total};
    if (::setrlimit(RLIMIT_DATA, &limite) != 0) return ErreurSysteme("RLIMIT_DATA", errno);
  }
  TemoinsDeCrash(c);
  return SansCapacite();
}

// Prepare's work: empty when done, otherwise what failed.
std::string Preparation() {
  // A session of its own, for it and its children: one that Lance started has it already.
  if (::getsid(0) != ::getpid() && ::setsid() < 0) return ErreurSysteme("setsid", errno);
  Inaccessible();
  if (std::string e = SansPrivilegeAHeriter(); !e.empty()) return e;
  return ChargeFiltre();
}

// False, with `faute` as the reason, when there is one.
bool Fait(std::string faute, std::string& erreur) {
  if (faute.empty()) return true;
  erreur = std::move(faute);
  return false;
}

}  // namespace

bool EntreDansLeBac(std::string& erreur) {
  return Fait(Espaces(), erreur);
}

bool Confine(const TConfinement& c, std::string& erreur) {
  return Fait(Confinement(c), erreur);
}

bool Prepare(std::string& erreur) {
  return Fait(Preparation(), erreur);
}

}  // namespace Isolement
