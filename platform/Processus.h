#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Child processes and the pipes to them. This unit alone knows the system's calls for them,
// so that a port to another system replaces it (and Partage) and nothing else.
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

// Writes all of the bytes; false when the other end is gone (without a signal).
bool EcritTout(int fd, std::string_view octets);
// Reads up to and without the next '\n', waiting at most `limite` in all. Nothing on end of
// file, on error, or when the time runs out; `tampon` keeps what came after the line.
std::optional<std::string> LitLigne(int fd, std::string& tampon, std::chrono::milliseconds limite);

// How a child ended.
struct TFin {
  bool ParSignal = false;
  int Code = 0;  // the exit code, or the signal's number

  // "code 3", or "signal 11 (SIGSEGV)".
  std::string Texte() const;
};

// A running child. It is started in a process group of its own, so that the terminal's
// Ctrl+C reaches only its parent, which decides when it ends; it is killed and reaped at the
// latest when this object goes.
class TProcessus {
 public:
  // The descriptors the child gets, each as (its number in the child, our descriptor). Those
  // of 0, 1 and 2 not given are the null device; no other descriptor passes.
  using THeritage = std::vector<std::pair<int, int>>;

  static std::optional<TProcessus> Lance(const std::string& programme,
                                         const std::vector<std::string>& arguments,
                                         const THeritage& heritage, std::string& erreur);
  TProcessus() = default;
  ~TProcessus();
  TProcessus(TProcessus&& other) noexcept;
  TProcessus& operator=(TProcessus&& other) noexcept;
  TProcessus(const TProcessus&) = delete;
  TProcessus& operator=(const TProcessus&) = delete;

  bool Lance() const { return FPid > 0; }
  // How it ended, once it has; nothing while it runs. Does not wait.
  std::optional<TFin> Fin();
  // Waits at most `limite` for the end.
  std::optional<TFin> Attends(std::chrono::milliseconds limite);
  // Kills it (SIGKILL) if it still runs, and reaps it.
  TFin Tue();
  // Asks it to stop, as Ctrl+C at a terminal does (SIGINT).
  void Interromps();

 private:
  int FPid = -1;
  std::optional<TFin> FFin;
};

// The processors this process may run on.
std::vector<int> Processeurs();
// The processor the calling thread runs on now, or -1 when the system does not say.
int ProcesseurCourant();
// Keeps the calling thread, and the children it starts from now on, on one processor.
void FixeSurProcesseur(int processeur);

// Whether the descriptor is a terminal, where a person reads.
bool Terminal(int fd);

// The path of the running program's file.
std::string CheminExecutable();

// The calling process is killed when the thread that started it ends: a host must not
// outlive its runner, even when the runner is killed.
void MeursAvecLeParent();
// Points this process's standard output at its standard error, so that nothing written to
// it can be taken for a reply by whoever reads the standard output.
void SortieVersErreurs();
// The process that started this one; it changes when that one is gone.
int Parent();

// From now on SIGINT and SIGTERM only raise a flag that Interrompu() reads, and writing to a
// closed pipe is an error rather than a signal.
void CapteInterruptions();
bool Interrompu();

}  // namespace Processus
