#include "platform/Processus.h"

#include <fcntl.h>
#include <linux/sched.h>
#include <malloc.h>
#include <pthread.h>
#include <sched.h>
#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <thread>

#include "platform/ErreurSysteme.h"

extern char** environ;

namespace Processus {

namespace {

// The end of a child, from its status. A child of Divise set up by Confine says with its exit
// code that it crashed at its memory limit; the first process of namespaces, which its own
// signals cannot end, gives the signal of a crash as 128 plus its number.
TFin FinDeStatut(const siginfo_t& info, bool divise, bool premier) {
  if (info.si_code != CLD_EXITED) return {true, info.si_status};
  const int code = info.si_status;
  if (divise && code == kCodeMemoire) return {false, code, true};
  if (premier && code > 128 && code < 128 + 32) return {true, code - 128};
  return {false, code};
}

// Waits for the end of `pid`, at once or for as long as it takes: only a real end counts,
// not a stop, whoever stops it. Nothing while it runs.
std::optional<siginfo_t> FinDe(int pid, bool attendre) {
  siginfo_t info{};
  int r;
  do r = ::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | (attendre ? 0 : WNOHANG));
  while (r < 0 && errno == EINTR);
  if (r != 0 || info.si_pid != pid) return std::nullopt;
  return info;
}

std::atomic<bool> gInterrompu{false};

constexpr int kInterruptions[] = {SIGINT, SIGTERM, SIGHUP};

// The descriptor of a child that turns readable when it ends; none where the system has none.
TDescripteur DescripteurDe(int pid) {
  return TDescripteur(static_cast<int>(::syscall(SYS_pidfd_open, pid, 0)));
}

std::vector<int> EnListe(const cpu_set_t& ensemble) {
  std::vector<int> liste;
  for (int c = 0; c < CPU_SETSIZE; ++c) {
    if (CPU_ISSET(c, &ensemble)) liste.push_back(c);
  }
  return liste;
}

cpu_set_t EnEnsemble(const std::vector<int>& processeurs) {
  cpu_set_t ensemble;
  CPU_ZERO(&ensemble);
  for (int c : processeurs) CPU_SET(c, &ensemble);
  return ensemble;
}

void SurInterruption(int) {
  gInterrompu.store(true);
}

// Where each descriptor of a process goes, as (its number, the descriptor now): those given,
// then 0, 1 and 2 on the null device `neant` where they are not given and it is open; and the
// highest number, above which the descriptors are first copied, so that placing one never
// overwrites another still to be placed.
struct TPlacement {
  std::vector<std::pair<int, int>> Places;
  int PlusHaut = 0;
};
TPlacement Placement(const std::vector<std::pair<int, int>>& places, int neant) {
  TPlacement p{places, 0};
  for (int standard = 0; standard <= 2; ++standard) {
    const bool donne = std::any_of(places.begin(), places.end(),
                                   [standard](const auto& d) { return d.first == standard; });
    if (!donne && neant >= 0) p.Places.emplace_back(standard, neant);
  }
  for (const auto& d : p.Places) p.PlusHaut = std::max(p.PlusHaut, d.first);
  return p;
}

// The file actions and attributes of one spawn, released whatever happens.
struct TPreparation {
  posix_spawn_file_actions_t Actions;
  posix_spawnattr_t Attributs;
  TPreparation() {
    posix_spawn_file_actions_init(&Actions);
    posix_spawnattr_init(&Attributs);
  }
  ~TPreparation() {
    posix_spawn_file_actions_destroy(&Actions);
    posix_spawnattr_destroy(&Attributs);
  }
};

}  // namespace

bool Garde(const std::vector<std::pair<int, int>>& places) {
  const int neant = ::open("/dev/null", O_RDWR);
  const auto [tout, plusHaut] = Placement(places, neant);
  std::vector<int> copies;
  for (const auto& p : tout) {
    copies.push_back(::fcntl(p.second, F_DUPFD, std::max(plusHaut + 1, neant + 1)));
    if (copies.back() < 0) return false;
  }
  for (std::size_t i = 0; i < tout.size(); ++i) {
    if (::dup2(copies[i], tout[i].first) < 0) return false;
  }
  for (int fd = 0; fd <= plusHaut; ++fd) {
    const bool place =
        std::any_of(tout.begin(), tout.end(), [fd](const auto& p) { return p.first == fd; });
    if (!place) ::close(fd);
  }
  return ::syscall(SYS_close_range, plusHaut + 1, ~0u, 0) == 0;
}

std::string TFin::Texte() const {
  if (Memoire) return "limite de mémoire atteinte";
  if (!ParSignal) return "code " + std::to_string(Code);
  const char* nom = sigabbrev_np(Code);
  return "signal " + std::to_string(Code) + (nom ? std::string(" (SIG") + nom + ")" : "");
}

std::optional<TProcessus> TProcessus::Lance(const std::string& programme,
                                            const std::vector<std::string>& arguments,
                                            const THeritage& heritage, std::string& erreur,
                                            const std::vector<std::string>* environnement) {
  const TDescripteur neant = Neant();
  if (!neant) {
    erreur = ErreurSysteme("/dev/null", errno);
    return std::nullopt;
  }
  const auto [tout, plusHaut] = Placement(heritage, neant.Fd());
  std::vector<TDescripteur> copies;
  TPreparation prep;
  for (const auto& [cible, source] : tout) {
    copies.emplace_back(::fcntl(source, F_DUPFD_CLOEXEC, plusHaut + 1));
    if (!copies.back()) {
      erreur = ErreurSysteme("fcntl", errno);
      return std::nullopt;
    }
    posix_spawn_file_actions_adddup2(&prep.Actions, copies.back().Fd(), cible);
  }
  posix_spawn_file_actions_addclosefrom_np(&prep.Actions, plusHaut + 1);

  sigset_t vide, defaut;
  sigemptyset(&vide);
  sigemptyset(&defaut);
  for (int s : {SIGINT, SIGTERM, SIGPIPE}) sigaddset(&defaut, s);
  posix_spawnattr_setsigmask(&prep.Attributs, &vide);
  posix_spawnattr_setsigdefault(&prep.Attributs, &defaut);
  // A process group alone would leave the child in our session: with our terminal, and in the
  // scheduler's share of our session.
  posix_spawnattr_setflags(&prep.Attributs,
                           POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSID);

  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(programme.c_str()));
  for (const auto& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);

  std::vector<char*> envp;
  if (environnement) {
    for (const auto& e : *environnement) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
  }

  TProcessus p;
  const int err = ::posix_spawn(&p.FPid, programme.c_str(), &prep.Actions, &prep.Attributs,
                                argv.data(), environnement ? envp.data() : environ);
  if (err != 0) {
    p.FPid = -1;
    erreur = ErreurSysteme(programme.c_str(), err);
    return std::nullopt;
  }
  p.FFd = DescripteurDe(p.FPid);
  return p;
}

std::optional<TProcessus> TProcessus::Divise(bool espaces, std::string& erreur, int numero) {
  // The system's own call rather than fork(): fork() cannot put the child in new namespaces.
  // The caller has a single thread, so that nothing the C library keeps is left half-held.
  // A PID namespace alone: a mount namespace per process would take, at its making and at its
  // end, a lock that every game of the machine waits on.
  unsigned long drapeaux = SIGCHLD | (espaces ? CLONE_NEWPID : 0ul);
  // The C library keeps the thread's number where the system clears it at the thread's end;
  // fork() has the child's number written there, as done here. Left stale, it names no thread
  // in the child: raise(), abort() and what asks about the calling thread would fail there.
  pid_t* tid = nullptr;
  if (::prctl(PR_GET_TID_ADDRESS, &tid) == 0 && tid) {
    drapeaux |= CLONE_CHILD_SETTID | CLONE_CHILD_CLEARTID;
  }
  long pid = -1;
  if (espaces && numero > 0) {
    // Its number in this process's namespace, chosen: 1 in its own, then `numero`.
    pid_t numeros[2] = {1, numero};
    clone_args args{};
    args.flags = drapeaux & ~static_cast<unsigned long>(CSIGNAL);
    args.exit_signal = SIGCHLD;
    args.child_tid = reinterpret_cast<std::uintptr_t>(tid);
    args.set_tid = reinterpret_cast<std::uintptr_t>(numeros);
    args.set_tid_size = 2;
    pid = ::syscall(SYS_clone3, &args, sizeof args);
  }
  if (pid < 0) {
#if defined(__x86_64__)
    pid = ::syscall(SYS_clone, drapeaux, nullptr, nullptr, tid, nullptr);
#else  // where the system takes the thread's storage before the child's number
    pid = ::syscall(SYS_clone, drapeaux, nullptr, nullptr, nullptr, tid);
#endif
  }
  if (pid < 0) {
    erreur = ErreurSysteme("clone", errno);
    return std::nullopt;
  }
  TProcessus p;
  p.FPid = static_cast<int>(pid);
  p.FDivise = true;
  p.FPremier = espaces;
  if (pid > 0) p.FFd = DescripteurDe(p.FPid);
  return p;
}

TProcessus::~TProcessus() {
  if (FPid > 0) Tue();
}

TProcessus::TProcessus(TProcessus&& other) noexcept
    : FPid(std::exchange(other.FPid, -1)),
      FFd(std::move(other.FFd)),
      FFin(std::move(other.FFin)),
      FDivise(other.FDivise),
      FPremier(other.FPremier) {}

TProcessus& TProcessus::operator=(TProcessus&& other) noexcept {
  if (this != &other) {
    if (FPid > 0) Tue();
    FPid = std::exchange(other.FPid, -1);
    FFd = std::move(other.FFd);
    FFin = std::move(other.FFin);
    FDivise = other.FDivise;
    FPremier = other.FPremier;
  }
  return *this;
}

std::optional<TFin> TProcessus::Fin() {
  if (FFin || FPid <= 0) return FFin;
  if (const auto info = FinDe(FPid, false)) {
    FFin = FinDeStatut(*info, FDivise, FPremier);
    FFd.Ferme();
  }
  return FFin;
}

std::optional<TFin> TProcessus::Attends(std::chrono::milliseconds limite) {
  const auto echeance = std::chrono::steady_clock::now() + limite;
  while (!Fin() && std::chrono::steady_clock::now() < echeance) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return FFin;
}

TFin TProcessus::Tue() {
  if (!Fin() && FPid > 0) {
    ::kill(FPid, SIGKILL);
    if (const auto info = FinDe(FPid, true)) FFin = FinDeStatut(*info, FDivise, FPremier);
  }
  FPid = -1;
  FFd.Ferme();
  return FFin.value_or(TFin{});
}

void TProcessus::Abats() {
  if (Fin() || FPid <= 0) return;
  ::kill(FPid, SIGKILL);
}

std::vector<int> Processeurs() {
  cpu_set_t ensemble;
  CPU_ZERO(&ensemble);
  if (::sched_getaffinity(::getpid(), sizeof ensemble, &ensemble) != 0) return {};
  return EnListe(ensemble);
}

std::vector<int> Affinite() {
  cpu_set_t ensemble;
  CPU_ZERO(&ensemble);
  if (::sched_getaffinity(0, sizeof ensemble, &ensemble) != 0) return {};
  return EnListe(ensemble);
}

bool FixeSur(const std::vector<int>& processeurs, int pid) {
  const cpu_set_t ensemble = EnEnsemble(processeurs);
  return ::sched_setaffinity(pid, sizeof ensemble, &ensemble) == 0;
}

int ProcesseurCourant() {
  return ::sched_getcpu();
}

void FixeSurProcesseur(int processeur) {
  FixeSur({processeur});
}

bool Terminal(int fd) {
  return ::isatty(fd) == 1;
}

void TProcessus::Interromps() {
  if (!Fin() && FPid > 0) ::kill(FPid, SIGINT);
}

void Quitte(int code) {
  for (;;) ::syscall(SYS_exit_group, code);
}

std::string CheminExecutable() {
  std::string chemin(4096, '\0');
  const ssize_t n = ::readlink("/proc/self/exe", chemin.data(), chemin.size());
  chemin.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
  return chemin;
}

void AllocationPourDiviser() {
#ifdef __GLIBC__
  ::mallopt(M_MXFAST, 0);
#endif
}

void MeursAvecLeParent() {
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);
}

void SortieVersErreurs() {
  ::dup2(STDERR_FILENO, STDOUT_FILENO);
}

int Parent() {
  return static_cast<int>(::getppid());
}

void CapteInterruptions() {
  struct sigaction action {};
  action.sa_handler = SurInterruption;
  sigemptyset(&action.sa_mask);
  for (int s : kInterruptions) ::sigaction(s, &action, nullptr);
  ::signal(SIGPIPE, SIG_IGN);
}

bool Interrompu() {
  return gInterrompu.load();
}

void IgnoreInterruptions() {
  for (int s : kInterruptions) ::signal(s, SIG_IGN);
}

void Inaccessible() {
  ::prctl(PR_SET_DUMPABLE, 0);
  const rlimit zero{0, 0};
  ::setrlimit(RLIMIT_CORE, &zero);
}

std::vector<std::string> Environnement() {
  std::vector<std::string> variables;
  for (char** e = environ; *e; ++e) variables.emplace_back(*e);
  return variables;
}

}  // namespace Processus
