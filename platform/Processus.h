#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Child processes and the pipes to them, and the end of all that a player started. With Isolement
// (the sandbox) and Partage (shared pages), this unit holds every call to the system that makes,
// confines, feeds or ends a process: nothing outside platform/ makes one. It is the seam of a port
// to another system, but not all of one. The programs built on it take from POSIX more than calls:
// a child finds its descriptors at numbers fixed in advance (THeritage, Garde, and the numbers of
// hote/Protocole.h), and vorpex-hote makes each player process by Divise, a fork whose child runs
// on in a copy of the server, the library's judge and player code included. A Windows port replaces
// this unit, Isolement and Partage with handles passed to a new process, a job object and a
// restricted token, a mapped section and a wait on an address; and it rewrites, above them, the
// host's server (hote/Serveur), its player process (hote/ProcessusJoueur) and the client's end of
// the channel (hote/Liaison), which would start a process for each player rather than divide one.
// The protocol's words and the page layout stay.
namespace Processus {

// One open descriptor, closed exactly once.
class TDescripteur {
 public:
  TDescripteur() = default;
  explicit TDescripteur(int fd) : FFd(fd) {}
  ~TDescripteur();
  TDescripteur(TDescripteur&& other) noexcept;
  TDescripteur& operator=(TDescripteur&& other) noexcept;
  TDescripteur(const TDescripteur&) = delete;
  TDescripteur& operator=(const TDescripteur&) = delete;

  int Fd() const { return FFd; }
  explicit operator bool() const { return FFd >= 0; }
  void Ferme();

 private:
  int FFd = -1;
};

// A one-way pipe. Neither end passes to a child unless Lance hands it over.
struct TTube {
  TDescripteur Lecture, Ecriture;
};
std::optional<TTube> Tube(std::string& erreur);

// The null device, for a child's output that nobody reads.
TDescripteur Neant();

// In the calling process: places descriptors at the numbers given, each as (its number, the
// descriptor now), the numbers 0, 1 and 2 not given on the null device, and closes every
// other descriptor. False when the system refuses.
bool Garde(const std::vector<std::pair<int, int>>& places);

// Writes all of the bytes; false when the other end is gone (without a signal).
bool EcritTout(int fd, std::string_view octets);
// Appends to `tampon` what the descriptor holds now, without waiting; false at end of file or
// on error.
bool LitDisponible(int fd, std::string& tampon);
// The same, but one read at most: a writer that never stops cannot keep the reader there.
bool LitMorceau(int fd, std::string& tampon);
// Waits until one of the descriptors can be read (or has ended), at most `limite`, for ever
// without one; `pret[i]` says which. False on error. Negative descriptors are left out.
bool AttendsLecture(const std::vector<int>& fds, std::vector<bool>& pret,
                    std::optional<std::chrono::milliseconds> limite);
// Reads up to and without the next '\n', waiting at most `limite` in all. Nothing on end of
// file, on error, or when the time runs out; `tampon` keeps what came after the line.
std::optional<std::string> LitLigne(int fd, std::string& tampon, std::chrono::milliseconds limite);

// How a child ended.
struct TFin {
  bool ParSignal = false;
  int Code = 0;          // the exit code, or the signal's number
  bool Memoire = false;  // it crashed at its memory limit (kCodeMemoire)

  // "code 3", "signal 11 (SIGSEGV)", or "limite de mémoire atteinte".
  std::string Texte() const;
};

// A running child. It is started in a session of its own, without a terminal, so that the
// terminal's Ctrl+C reaches only its parent, which decides when it ends; it is killed and reaped at
// the latest when this object goes.
class TProcessus {
 public:
  // The descriptors the child gets, each as (its number in the child, our descriptor). Those
  // of 0, 1 and 2 not given are the null device; no other descriptor passes.
  using THeritage = std::vector<std::pair<int, int>>;

  // Starts a program. `environnement`: its variables ("NOM=valeur"); null: ours.
  static std::optional<TProcessus> Lance(const std::string& programme,
                                         const std::vector<std::string>& arguments,
                                         const THeritage& heritage, std::string& erreur,
                                         const std::vector<std::string>* environnement = nullptr);
  // Forks the calling process, which has a single thread. `espaces`: the child is the first
  // process of a new PID namespace, so that it can name none of the processes it did not
  // start and all that it starts ends with it. In the child, the result is an object for
  // which EstCeluiCi() is true; nothing, with the reason, when the system refuses.
  // `numero`, when given with `espaces`: the child's number in this process's namespace, which
  // must be free, where the system lets this process choose it.
  static std::optional<TProcessus> Divise(bool espaces, std::string& erreur, int numero = 0);
  TProcessus() = default;
  ~TProcessus();
  TProcessus(TProcessus&& other) noexcept;
  TProcessus& operator=(TProcessus&& other) noexcept;
  TProcessus(const TProcessus&) = delete;
  TProcessus& operator=(const TProcessus&) = delete;

  bool Lance() const { return FPid > 0; }
  int Pid() const { return FPid; }
  // In the child of Divise: the object stands for the calling process itself.
  bool EstCeluiCi() const { return FPid == 0; }
  // A descriptor that turns readable when the child ends, to wait on it among others; -1
  // where the system has none.
  int Descripteur() const { return FFd.Fd(); }
  // How it ended, once it has; nothing while it runs. Does not wait.
  std::optional<TFin> Fin();
  // Waits at most `limite` for the end.
  std::optional<TFin> Attends(std::chrono::milliseconds limite);
  // Kills it (SIGKILL) if it still runs, and reaps it.
  TFin Tue();
  // Kills it without waiting for its end.
  void Abats();
  // Asks it to stop, as Ctrl+C at a terminal does (SIGINT).
  void Interromps();

 private:
  int FPid = -1;
  TDescripteur FFd;
  std::optional<TFin> FFin;
  bool FDivise = false;   // a child of Divise, which Confine may have set up
  bool FPremier = false;  // the first process of its namespaces
};

// The processors this process may run on.
std::vector<int> Processeurs();
// The processor the calling thread runs on now, or -1 when the system does not say.
int ProcesseurCourant();
// Keeps the calling thread, and the children it starts from now on, on one processor.
void FixeSurProcesseur(int processeur);
// The processors the calling thread may run on, and a change of them (of the thread `pid`
// when given); false when refused.
std::vector<int> Affinite();
bool FixeSur(const std::vector<int>& processeurs, int pid = 0);

// Whether the descriptor is a terminal, where a person reads.
bool Terminal(int fd);

// Ends the calling process at once with `code`: nothing runs before, not even what a
// sanitizer runs at an exit (a child that a player may have left in any state has nothing to
// report).
[[noreturn]] void Quitte(int code);

// The allocator keeps no fast bins from now on: the first allocation of each child of Divise
// would otherwise merge those that this process's own small allocations left, touching (and
// copying) its heap.
void AllocationPourDiviser();

// The path of the running program's file.
std::string CheminExecutable();
// Runs the program in place of the calling process, with its arguments (the first is the name
// it is run under) and this process's environment; returns only when the system refuses, why.
std::string Remplace(const std::string& programme, const std::vector<std::string>& arguments);
// Reads and writes on the descriptor never wait from now on; false when refused.
bool SansAttente(int fd);

// The calling process is killed when the thread that started it ends: a host must not
// outlive its runner, even when the runner is killed.
void MeursAvecLeParent();
// Points this process's standard output at its standard error, so that nothing written to
// it can be taken for a reply by whoever reads the standard output.
void SortieVersErreurs();
// The process that started this one; it changes when that one is gone.
int Parent();

// From now on SIGINT, SIGTERM and SIGHUP only raise a flag that Interrompu() reads, and
// writing to a closed pipe is an error rather than a signal.
void CapteInterruptions();
bool Interrompu();
// From now on SIGINT, SIGTERM and SIGHUP do nothing to this process and to those it starts:
// only the one that started it decides when it stops.
void IgnoreInterruptions();
// No other process of the same user may trace this one, read its memory or reach its
// descriptors, and it leaves no core dump.
void Inaccessible();
// The environment of this process, "NOM=valeur" each.
std::vector<std::string> Environnement();

// The exit code by which a game's process says that it crashed at its memory limit
// (platform/Bac.h).
inline constexpr int kCodeMemoire = 251;

// ---- Messages with descriptors ----

// One end of a pair of sockets of messages: each message arrives whole, its text and the
// descriptors sent with it. The pair is made by the runner, one end handed to a host.
class TCanal {
 public:
  struct TMessage {
    std::string Texte;
    std::vector<TDescripteur> Descripteurs;
  };
  static std::optional<std::pair<TCanal, TCanal>> Paire(std::string& erreur);
  TCanal() = default;
  explicit TCanal(int fd) : FFd(fd) {}
  int Fd() const { return FFd.Fd(); }
  explicit operator bool() const { return static_cast<bool>(FFd); }
  void Ferme() { FFd.Ferme(); }
  // False when the other end is gone.
  bool Envoie(std::string_view texte, const std::vector<int>& descripteurs = {});
  // The next message within `limite` (for ever without one); nothing when the time runs out,
  // `fini` true when the other end is gone. A message too long or with too many descriptors
  // is cut to what fits, its descriptors beyond that closed.
  std::optional<TMessage> Recois(std::optional<std::chrono::milliseconds> limite, bool& fini);

 private:
  TDescripteur FFd;
};

// ---- A process group seen from outside ----

// Kills (SIGKILL) every process of the group that the process `pid`, its leader, leads, a
// child of the caller's; false when none is left. (A process of another's: TGroupe.)
bool TueGroupe(int pid);
// The number, in this process's namespace, of the process behind a descriptor of it
// (pidfd); -1 when it is gone or the system does not say.
int PidDe(int pidfd);

}  // namespace Processus
