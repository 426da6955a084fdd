// The sandbox of a host on a real process, as a game's process gets it: what it sees, what it
// is, what it can do, and what ends with it. Each fault is one bit of the exit code of the
// process that checks, so that one run says all that broke.
#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/aio_abi.h>
#include <pthread.h>
#include <sched.h>
#include <signal.h>
#include <sys/epoll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <sys/ptrace.h>
#include <sys/shm.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/timerfd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>

#include "platform/Bac.h"
#include "platform/Processus.h"

namespace {

using namespace std::chrono_literals;

// The id that the sandbox's uid 0 is outside.
long Dehors() {
  std::ifstream correspondances("/proc/self/uid_map");
  long dedans = -1, dehors = -1;
  correspondances >> dedans >> dehors;
  return dedans == 0 ? dehors : -1;
}

bool Ouvre(const char* chemin, int mode) {
  const int fd = ::open(chemin, mode | O_CLOEXEC, 0644);
  if (fd >= 0) ::close(fd);
  return fd >= 0;
}

int Visibles(const char* dossier) {
  int n = 0;
  DIR* d = ::opendir(dossier);
  while (const dirent* e = d ? ::readdir(d) : nullptr) n += std::atoi(e->d_name) > 0;
  if (d) ::closedir(d);
  return n;
}

// What a game's process checks of itself; 0 when all holds.
int Constats(const std::string& lui, unsigned racineDehors) {
  int fautes = 0;
  // Alone: the first of its PID namespace, the only process its /proc shows.
  if (::getpid() != 1 || Visibles("/proc") != 1) fautes |= 1;
  // The machine's files are not there; its own is, to read; nothing can be written.
  if (Ouvre("/etc/shadow", O_RDONLY) || Ouvre("/root/.bashrc", O_RDONLY) ||
      Ouvre("/dev/kmsg", O_WRONLY) || Ouvre("/dev/tty1", O_WRONLY) || Ouvre("/home", O_RDONLY) ||
      Ouvre("/vorpex-essai", O_WRONLY | O_CREAT) || !Ouvre(lui.c_str(), O_RDONLY) ||
      !Ouvre("/dev/null", O_WRONLY)) {
    fautes |= 2;
  }
  // No real identity: root inside is someone else outside, and never root.
  if (::getuid() != 0 || Dehors() == 0 || (racineDehors && Dehors() != racineDehors)) {
    fautes |= 4;
  }
  // Nothing that outlives it, reaches another process or leaves its group.
  if (::socket(AF_UNIX, SOCK_STREAM, 0) >= 0 ||
      ::shmget(IPC_PRIVATE, 4096, IPC_CREAT | 0600) >= 0 || ::setsid() >= 0 ||
      ::setpgid(0, 0) >= 0 || ::unshare(CLONE_NEWUSER) >= 0 ||
      ::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) >= 0 || ::flock(0, LOCK_EX) >= 0) {
    fautes |= 8;
  }
  cpu_set_t tous;
  CPU_ZERO(&tous);
  for (int c = 0; c < 4; ++c) CPU_SET(c, &tous);
  if (::sched_setaffinity(0, sizeof tous, &tous) >= 0) fautes |= 8;
  // Only the calls it is given: what a program needs to compute works, anything else is as
  // absent from the kernel, and so are a given call's other commands.
  const auto absent = [](long r) { return r < 0 && errno == ENOSYS; };
  char octet = 0;
  pthread_t fil;
  const bool donnes = ::pthread_create(
                          &fil, nullptr, [](void*) -> void* { return nullptr; }, nullptr) == 0 &&
                      ::pthread_join(fil, nullptr) == 0 && ::epoll_create1(EPOLL_CLOEXEC) >= 0 &&
                      ::timerfd_create(CLOCK_MONOTONIC, TFD_CLOEXEC) >= 0;
  if (!donnes || !absent(::syscall(SYS_sync)) ||
      !absent(::syscall(SYS_personality, 0xffffffffUL)) ||
      !absent(::syscall(SYS_mlock, &octet, 1)) ||
      !absent(::syscall(SYS_madvise, &octet, 4096, MADV_MERGEABLE)) ||
      !absent(::syscall(SYS_ioctl, 2, TIOCSTI, &octet))) {
    fautes |= 8;
  }
  // Limits that count everything: shared memory, and processes.
  void* partage =
      ::mmap(nullptr, 256 << 20, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  if (partage != MAP_FAILED) fautes |= 16;
  int faits = 0;
  for (; faits < 100; ++faits) {
    const pid_t p = ::fork();
    if (p == 0) {
      ::pause();
      ::_exit(0);
    }
    if (p < 0) break;
  }
  if (faits >= 8 + Bac::kProcessusDeLHote) fautes |= 32;
  // The C library knows the thread it runs on: a player's abort() ends it by SIGABRT.
  static volatile sig_atomic_t recu = 0;
  ::signal(SIGUSR1, [](int) { recu = 1; });
  if (::raise(SIGUSR1) != 0 || !recu) fautes |= 64;
  // No channel through the kernel's shared state: anonymous files, the page cache, async I/O.
  aio_context_t aio = 0;
  int tube[2];
  unsigned char present = 0;
  if (::memfd_create("x", 0) >= 0 || ::syscall(SYS_io_setup, 1, &aio) >= 0 ||
      ::posix_fadvise(0, 0, 0, POSIX_FADV_DONTNEED) == 0 ||
      ::mincore(reinterpret_cast<void*>(reinterpret_cast<uintptr_t>(&Constats) & ~uintptr_t{4095}),
                1, &present) >= 0 ||
      ::pipe(tube) < 0 || ::fcntl(tube[0], F_SETPIPE_SZ, 1 << 20) >= 0) {
    fautes |= 128;
  }
  return fautes;
}

}  // namespace

TEST(Bac, AGamesProcessIsAloneReadsItsOwnFileOnlyIsNoOneAndTakesAllItStartedWithIt) {
  const std::string lui = Processus::CheminExecutable();
  std::string erreur;
  auto tube = Processus::Tube(erreur);
  ASSERT_TRUE(tube) << erreur;
  const unsigned racineDehors = ::geteuid() == 0 && Dehors() == 0 ? 65534 : 0;
  // The sandbox wants a process of a single thread: a child of the test's.
  const pid_t hote = ::fork();
  if (hote == 0) {
    const Bac::TEtat etat = Bac::Entre({{lui}, {}});
    if (!etat.Espaces) ::_exit(100);
    if (!etat.Racine || !etat.Identite) ::_exit(101);
    if (!Bac::PrepareHote(erreur)) ::_exit(102);
    const Bac::TFiltre filtre = Bac::FiltreJoueur();
    auto enfant = Processus::TProcessus::Divise(true, erreur);
    if (!enfant) ::_exit(103);
    if (enfant->EstCeluiCi()) {
      Bac::TLimites limites;
      limites.MemoireMax = 64 << 20;
      limites.Processus = 8;
      if (!Bac::Confine(limites, filtre, erreur)) ::_exit(104);
      ::_exit(Constats(lui, racineDehors));
    }
    tube->Ecriture.Ferme();
    const auto fin = enfant->Attends(30s);
    ::_exit(fin && !fin->ParSignal ? fin->Code : 105);
  }
  tube->Ecriture.Ferme();
  int statut = 0;
  ::waitpid(hote, &statut, 0);
  if (WIFEXITED(statut) && WEXITSTATUS(statut) == 100) GTEST_SKIP() << "no namespaces here";
  ASSERT_TRUE(WIFEXITED(statut));
  EXPECT_EQ(WEXITSTATUS(statut), 0) << "faults, one bit each: alone, files, identity, "
                                       "reach, affinity, memory, processes, thread, "
                                       "shared kernel state";
  // Its children are gone with it: nobody holds the pipe any more.
  std::string tampon;
  EXPECT_FALSE(Processus::LitDisponible(tube->Lecture.Fd(), tampon));
}
