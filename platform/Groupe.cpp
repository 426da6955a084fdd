// A process group seen from outside: its stop, its end, its processor time.
#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <string>

#include "platform/Groupe.h"
#include "platform/Processus.h"

namespace Processus {

namespace {

#ifndef PIDFD_SIGNAL_PROCESS_GROUP
#define PIDFD_SIGNAL_PROCESS_GROUP (1UL << 2)
#endif

// The numbers listed in a directory of /proc read from its start.
std::vector<int> Numeros(int dossier) {
  std::vector<int> numeros;
  alignas(8) char tampon[4096];
  ::lseek(dossier, 0, SEEK_SET);
  // One read is the whole list but for a process of many threads.
  for (long n = static_cast<long>(sizeof tampon); n > static_cast<long>(sizeof tampon) / 2;) {
    n = ::syscall(SYS_getdents64, dossier, tampon, sizeof tampon);
    for (long i = 0; i < n;) {
      struct Entree {
        std::uint64_t Inode;
        std::int64_t Suivante;
        unsigned short Longueur;
        unsigned char Genre;
        char Nom[1];
      };
      const auto* e = reinterpret_cast<const Entree*>(tampon + i);
      if (const int numero = std::atoi(e->Nom); numero > 0) numeros.push_back(numero);
      i += e->Longueur;
    }
  }
  return numeros;
}

// The threads of the process `pid`, as the kernel lists them now.
std::vector<int> Taches(int pid) {
  const std::string dossier = "/proc/" + std::to_string(pid) + "/task";
  const TDescripteur d(::open(dossier.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  return d ? Numeros(d.Fd()) : std::vector<int>{};
}

// The processor time of a process by its clock, whose number the kernel makes from the
// process's (what clock_getcpuclockid returns, without the check that costs a call).
std::optional<std::uint64_t> TempsDe(int pid) {
  const auto horloge = static_cast<clockid_t>((~static_cast<unsigned>(pid) << 3) | 2u);
  timespec t{};
  if (::clock_gettime(horloge, &t) != 0) return std::nullopt;
  return static_cast<std::uint64_t>(t.tv_sec) * 1'000'000'000u +
         static_cast<std::uint64_t>(t.tv_nsec);
}

TDescripteur OuvreEnfants(int pid, int tid) {
  const std::string chemin =
      "/proc/" + std::to_string(pid) + "/task/" + std::to_string(tid) + "/children";
  return TDescripteur(::open(chemin.c_str(), O_RDONLY | O_CLOEXEC));
}

void Descendants(int pid, const std::vector<int>& taches, int enfantsDuChef,
                 std::vector<int>& tous);

// The processes listed in a file of children read from its start, and theirs.
void AjouteEnfants(int fichier, std::vector<int>& tous) {
  char tampon[4096];
  const ssize_t n = fichier >= 0 ? ::pread(fichier, tampon, sizeof tampon - 1, 0) : -1;
  if (n <= 0) return;
  tampon[n] = 0;
  for (char* p = tampon; *p;) {
    char* fin;
    const long enfant = std::strtol(p, &fin, 10);
    if (fin == p) break;
    p = fin;
    if (enfant <= 0 || std::find(tous.begin(), tous.end(), enfant) != tous.end()) continue;
    tous.push_back(static_cast<int>(enfant));
    Descendants(static_cast<int>(enfant), Taches(static_cast<int>(enfant)), -1, tous);
  }
}

// The processes that the threads `taches` of the process `pid` started, and theirs; the
// children of its first thread read from `enfantsDuChef` where it is open.
void Descendants(int pid, const std::vector<int>& taches, int enfantsDuChef,
                 std::vector<int>& tous) {
  for (int tid : taches) {
    if (tid == pid && enfantsDuChef >= 0) {
      AjouteEnfants(enfantsDuChef, tous);
    } else {
      AjouteEnfants(OuvreEnfants(pid, tid).Fd(), tous);
    }
  }
}

}  // namespace

TGroupe::TGroupe(int pidfd, int pid) : FPidfd(pidfd), FPid(pid) {
  const std::string dossier = "/proc/" + std::to_string(pid) + "/task";
  FTaches = TDescripteur(::open(dossier.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  FEnfants = OuvreEnfants(pid, pid);
}

bool TGroupe::Signale(int signal) {
  if (FPid <= 0) return false;
  if (::syscall(SYS_pidfd_send_signal, FPidfd, signal, nullptr, PIDFD_SIGNAL_PROCESS_GROUP) == 0) {
    return true;
  }
  // Older kernels signal no group by descriptor: by number then, while the descriptor says
  // that the process is still there.
  return errno == EINVAL && ::syscall(SYS_pidfd_send_signal, FPidfd, 0, nullptr, 0) == 0 &&
         ::kill(-FPid, signal) == 0;
}

std::vector<int> TGroupe::Taches() const {
  return FTaches ? Numeros(FTaches.Fd()) : std::vector<int>{};
}

bool TGroupe::Arrete() {
  if (!Signale(SIGSTOP)) return false;
  const std::vector<int> taches = Taches();
  for (int tid : taches) {
    if (tid != FPid) ::syscall(SYS_tgkill, FPid, tid, SIGSTOP);
  }
  FDescendants.clear();
  Descendants(FPid, taches, FEnfants.Fd(), FDescendants);
  // A thread takes its stop where it runs: on this processor, now, rather than in the turn
  // that follows, whose measure of this group would count the end of its call, and whatever
  // the kernel's interrupts charged to it meanwhile.
  ::sched_yield();
  return true;
}

bool TGroupe::Reprends() {
  return Signale(SIGCONT);
}

bool TGroupe::Tue() {
  return Signale(SIGKILL);
}

std::optional<std::uint64_t> TGroupe::TempsProcesseur() const {
  auto total = FPid > 0 ? TempsDe(FPid) : std::nullopt;
  if (!total) return std::nullopt;
  for (int d : FDescendants) *total += TempsDe(d).value_or(0);
  return total;
}

bool TueGroupe(int pid) {
  return pid > 0 && ::kill(-pid, SIGKILL) == 0;
}

int PidDe(int pidfd) {
  std::ifstream infos("/proc/self/fdinfo/" + std::to_string(pidfd));
  for (std::string ligne; std::getline(infos, ligne);) {
    if (ligne.starts_with("Pid:")) {
      const int pid = std::atoi(ligne.c_str() + 4);
      return pid > 0 ? pid : -1;
    }
  }
  return -1;
}

}  // namespace Processus
