// Descriptors: owned, piped, written whole and read as they come.
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <string>

#include "platform/ErreurSysteme.h"
#include "platform/Processus.h"

namespace Processus {

TDescripteur::~TDescripteur() {
  Ferme();
}

// The source is left at -1, so only one of the two objects ever closes the descriptor.
TDescripteur::TDescripteur(TDescripteur&& other) noexcept : FFd(std::exchange(other.FFd, -1)) {}

TDescripteur& TDescripteur::operator=(TDescripteur&& other) noexcept {
  // Without this check a self-move would close the descriptor it is about to keep.
  if (this != &other) {
    Ferme();
    FFd = std::exchange(other.FFd, -1);
  }
  return *this;
}

void TDescripteur::Ferme() {
  // -1 means nothing is held, so calling Ferme twice, or Ferme followed by the destructor, closes
  // nothing more.
  if (FFd >= 0) ::close(FFd);
  FFd = -1;
}

std::optional<TTube> Tube(std::string& erreur) {
  int fds[2];
  // Both ends are close-on-exec, so a child that runs a program inherits them only if they are
  // duplicated for it.
  if (::pipe2(fds, O_CLOEXEC) != 0) {
    erreur = ErreurSysteme("pipe", errno);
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
      // A zero timeout takes the pending SIGPIPE if there is one and returns at once otherwise, so
      // restoring the mask below delivers nothing.
      while (::sigtimedwait(&tuyau, nullptr, &zero) < 0 && errno == EINTR) {
      }
    }
    // A write of zero bytes ends the loop as a failure, just like an error.
    ok = n > 0;
    if (ok) octets.remove_prefix(static_cast<std::size_t>(n));
  }
  pthread_sigmask(SIG_SETMASK, &avant, nullptr);
  return ok;
}

// Drains everything readable now without ever blocking. Example: with 10000 bytes waiting, it
// reads 4096, 4096 and 1808, then poll finds nothing left and it returns true. End of file or an
// error returns false.
bool LitDisponible(int fd, std::string& tampon) {
  for (;;) {
    pollfd attente{fd, POLLIN, 0};
    const int pret = ::poll(&attente, 1, 0);
    if (pret < 0 && errno == EINTR) continue;
    if (pret < 0) return false;
    if (pret == 0) return true;
    char morceau[4096];
    const ssize_t n = ::read(fd, morceau, sizeof morceau);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    tampon.append(morceau, static_cast<std::size_t>(n));
  }
}

bool LitMorceau(int fd, std::string& tampon) {
  pollfd attente{fd, POLLIN, 0};
  // At most one read per call; a failed poll is treated like having no data and returns true.
  if (::poll(&attente, 1, 0) <= 0) return true;
  char morceau[16 * 1024];
  const ssize_t n = ::read(fd, morceau, sizeof morceau);
  // End of file or an error gives false, except an interrupted read, which gives true with nothing
  // appended.
  if (n <= 0) return n < 0 && errno == EINTR;
  tampon.append(morceau, static_cast<std::size_t>(n));
  return true;
}

bool AttendsLecture(const std::vector<int>& fds, std::vector<bool>& pret,
                    std::optional<std::chrono::milliseconds> limite) {
  std::vector<pollfd> attente;
  for (int fd : fds) attente.push_back({fd, POLLIN, 0});
  // With no limit, poll gets -1 and waits without end.
  const int delai = limite ? static_cast<int>(limite->count()) : -1;
  const int n = ::poll(attente.data(), attente.size(), delai);
  pret.assign(fds.size(), false);
  // revents also reports a hangup or an error, so a closed end counts as ready.
  for (std::size_t i = 0; n > 0 && i < fds.size(); ++i) pret[i] = attente[i].revents != 0;
  // An interrupted wait counts as success, with every entry of pret left false.
  return n >= 0 || errno == EINTR;
}

std::optional<std::string> LitLigne(int fd, std::string& tampon, std::chrono::milliseconds limite) {
  // The deadline is fixed once, so the total time spent across all the reads stays within limite.
  const auto echeance = std::chrono::steady_clock::now() + limite;
  for (;;) {
    const auto fin = tampon.find('\n');
    if (fin != std::string::npos) {
      std::string ligne = tampon.substr(0, fin);
      // The newline is dropped; whatever follows it stays in tampon for the next call.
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
    // At end of file, a partial line with no newline is left in tampon and nothing is returned.
    if (n <= 0) return std::nullopt;
    tampon.append(morceau, static_cast<std::size_t>(n));
  }
}

}  // namespace Processus
