#include "Processus.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sched.h>
#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <thread>

extern char** environ;

namespace Processus {

namespace {

std::string MessageSysteme(const char* quoi, int err) {
  return std::string(quoi) + " : " + std::strerror(err);
}

TFin FinDeStatut(int statut) {
  if (WIFSIGNALED(statut)) return {true, WTERMSIG(statut)};
  return {false, WEXITSTATUS(statut)};
}

std::atomic<bool> gInterrompu{false};

void SurInterruption(int) {
  gInterrompu.store(true);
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

TDescripteur::~TDescripteur() {
  Ferme();
}

TDescripteur::TDescripteur(TDescripteur&& other) noexcept : FFd(std::exchange(other.FFd, -1)) {}

TDescripteur& TDescripteur::operator=(TDescripteur&& other) noexcept {
  if (this != &other) {
    Ferme();
    FFd = std::exchange(other.FFd, -1);
  }
  return *this;
}

void TDescripteur::Ferme() {
  if (FFd >= 0) ::close(FFd);
  FFd = -1;
}

std::optional<TTube> Tube(std::string& erreur) {
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) {
    erreur = MessageSysteme("pipe", errno);
    return std::nullopt;
  }
  return TTube{TDescripteur(fds[0]), TDescripteur(fds[1])};
}

TDescripteur Neant() {
  return TDescripteur(::open("/dev/null", O_RDWR | O_CLOEXEC));
}

bool EcritTout(int fd, std::string_view octets) {
  // SIGPIPE is held back for this thread while it writes, and taken off if the write raised
  // it, so that a reader that died costs an error and not the writer's life.
  sigset_t tuyau, avant;
  sigemptyset(&tuyau);
  sigaddset(&tuyau, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &tuyau, &avant);
  bool ok = true;
  while (ok && !octets.empty()) {
    const ssize_t n = ::write(fd, octets.data(), octets.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EPIPE) {
      const timespec zero{0, 0};
      while (::sigtimedwait(&tuyau, nullptr, &zero) < 0 && errno == EINTR) {
      }
    }
    ok = n > 0;
    if (ok) octets.remove_prefix(static_cast<std::size_t>(n));
  }
  pthread_sigmask(SIG_SETMASK, &avant, nullptr);
  return ok;
}

std::optional<std::string> LitLigne(int fd, std::string& tampon, std::chrono::milliseconds limite) {
  const auto echeance = std::chrono::steady_clock::now() + limite;
  for (;;) {
    const auto fin = tampon.find('\n');
    if (fin != std::string::npos) {
      std::string ligne = tampon.substr(0, fin);
      tampon.erase(0, fin + 1);
      return ligne;
    }
    // Rounded up: nothing comes back for lack of time before the time is really out.
    const auto reste =
        std::chrono::ceil<std::chrono::milliseconds>(echeance - std::chrono::steady_clock::now());
    if (reste.count() <= 0) return std::nullopt;
    pollfd attente{fd, POLLIN, 0};
    const int pret =
        ::poll(&attente, 1, static_cast<int>(std::min<long long>(reste.count(), 1000)));
    if (pret < 0 && errno != EINTR) return std::nullopt;
    if (pret <= 0) continue;
    char morceau[4096];
    const ssize_t n = ::read(fd, morceau, sizeof morceau);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return std::nullopt;
    tampon.append(morceau, static_cast<std::size_t>(n));
  }
}

std::string TFin::Texte() const {
  if (!ParSignal) return "code " + std::to_string(Code);
  const char* nom = sigabbrev_np(Code);
  return "signal " + std::to_string(Code) + (nom ? std::string(" (SIG") + nom + ")" : "");
}

std::optional<TProcessus> TProcessus::Lance(const std::string& programme,
                                            const std::vector<std::string>& arguments,
                                            const THeritage& heritage, std::string& erreur) {
  THeritage tout = heritage;
  TDescripteur neant;
  for (int standard = 0; standard <= 2; ++standard) {
    const bool donne = std::any_of(tout.begin(), tout.end(),
                                   [standard](const auto& h) { return h.first == standard; });
    if (donne) continue;
    if (!neant) neant = Neant();
    tout.emplace_back(standard, neant.Fd());
  }
  int plusHaut = 0;
  for (const auto& h : tout) plusHaut = std::max(plusHaut, h.first);

  // Our descriptors are first copied above every number the child gets, so that placing one
  // never overwrites another that is still to be placed.
  std::vector<TDescripteur> copies;
  TPreparation prep;
  for (const auto& [cible, source] : tout) {
    copies.emplace_back(::fcntl(source, F_DUPFD_CLOEXEC, plusHaut + 1));
    if (!copies.back()) {
      erreur = MessageSysteme("fcntl", errno);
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
  posix_spawnattr_setpgroup(&prep.Attributs, 0);
  posix_spawnattr_setflags(&prep.Attributs,
                           POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);

  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(programme.c_str()));
  for (const auto& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);

  TProcessus p;
  const int err = ::posix_spawn(&p.FPid, programme.c_str(), &prep.Actions, &prep.Attributs,
                                argv.data(), environ);
  if (err != 0) {
    p.FPid = -1;
    erreur = MessageSysteme(programme.c_str(), err);
    return std::nullopt;
  }
  return p;
}

TProcessus::~TProcessus() {
  if (FPid > 0) Tue();
}

TProcessus::TProcessus(TProcessus&& other) noexcept
    : FPid(std::exchange(other.FPid, -1)), FFin(std::move(other.FFin)) {}

TProcessus& TProcessus::operator=(TProcessus&& other) noexcept {
  if (this != &other) {
    if (FPid > 0) Tue();
    FPid = std::exchange(other.FPid, -1);
    FFin = std::move(other.FFin);
  }
  return *this;
}

std::optional<TFin> TProcessus::Fin() {
  if (FFin || FPid <= 0) return FFin;
  int statut = 0;
  pid_t r;
  do r = ::waitpid(FPid, &statut, WNOHANG);
  while (r < 0 && errno == EINTR);
  if (r == FPid) FFin = FinDeStatut(statut);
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
    int statut = 0;
    while (::waitpid(FPid, &statut, 0) < 0 && errno == EINTR) {
    }
    FFin = FinDeStatut(statut);
  }
  FPid = -1;
  return FFin.value_or(TFin{});
}

std::vector<int> Processeurs() {
  std::vector<int> liste;
  cpu_set_t ensemble;
  CPU_ZERO(&ensemble);
  if (::sched_getaffinity(0, sizeof ensemble, &ensemble) == 0) {
    for (int c = 0; c < CPU_SETSIZE; ++c) {
      if (CPU_ISSET(c, &ensemble)) liste.push_back(c);
    }
  }
  return liste;
}

int ProcesseurCourant() {
  return ::sched_getcpu();
}

void FixeSurProcesseur(int processeur) {
  cpu_set_t ensemble;
  CPU_ZERO(&ensemble);
  CPU_SET(processeur, &ensemble);
  ::sched_setaffinity(0, sizeof ensemble, &ensemble);
}

bool Terminal(int fd) {
  return ::isatty(fd) == 1;
}

void TProcessus::Interromps() {
  if (!Fin() && FPid > 0) ::kill(FPid, SIGINT);
}

std::string CheminExecutable() {
  std::string chemin(4096, '\0');
  const ssize_t n = ::readlink("/proc/self/exe", chemin.data(), chemin.size());
  chemin.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
  return chemin;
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
  ::sigaction(SIGINT, &action, nullptr);
  ::sigaction(SIGTERM, &action, nullptr);
  ::signal(SIGPIPE, SIG_IGN);
}

bool Interrompu() {
  return gInterrompu.load();
}

}  // namespace Processus
