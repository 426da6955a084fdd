/*
 * Makes memory that processes share from a sealed anonymous memory file, mapped read-write, either
 * keeping its descriptor to hand to a child or placed between inaccessible guard pages without it.
 * TMemoirePartagee owns the mapping and any descriptor, releases both when destroyed or
 * overwritten, and a moved-from object holds neither. Reveil sleeps on and wakes a 32-bit word of
 * such memory through the futex call.
 */
#include "platform/Partage.h"

#include <fcntl.h>
#include <linux/futex.h>
#include <sched.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <ctime>
#include <utility>

#include "platform/ErreurSysteme.h"

// The futex call treats the atomic's storage as a raw 32-bit word, so the atomic must be exactly
// that size and free of any lock.
static_assert(sizeof(std::atomic<std::uint32_t>) == sizeof(std::uint32_t) &&
                  std::atomic<std::uint32_t>::is_always_lock_free,
              "the futex word is a plain 32-bit word");

std::optional<TMemoirePartagee> TMemoirePartagee::Cree(std::size_t taille, const char* nom,
                                                       std::string& erreur) {
  const int fd = ::memfd_create(nom, MFD_CLOEXEC | MFD_ALLOW_SEALING);
  if (fd < 0) {
    erreur = ErreurSysteme("memfd_create", errno);
    return std::nullopt;
  }
  // Sealed at its size before anyone else holds it: no process that gets it can shrink it
  // under a mapping, which would make reading the mapping a fault.
  if (::ftruncate(fd, static_cast<off_t>(taille)) != 0 ||
      ::fcntl(fd, F_ADD_SEALS, F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_SEAL) != 0) {
    // The descriptor is closed here, since on this path Ouvre never gets it to take.
    erreur = ErreurSysteme("memfd", errno);
    ::close(fd);
    return std::nullopt;
  }
  return Ouvre(fd, taille, erreur);
}

std::optional<TMemoirePartagee> TMemoirePartagee::Ouvre(int fd, std::size_t taille,
                                                        std::string& erreur) {
  // When mapping fails it closes the descriptor it was given; when mapping succeeds it keeps it in
  // FFd until Libere.
  void* adresse = ::mmap(nullptr, taille, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  if (adresse == MAP_FAILED) {
    erreur = ErreurSysteme("mmap", errno);
    ::close(fd);
    return std::nullopt;
  }
  TMemoirePartagee m;
  m.FAdresse = adresse;
  m.FTaille = taille;
  m.FFd = fd;
  return m;
}

std::optional<TMemoirePartagee> TMemoirePartagee::OuvreEntreGardes(int fd, std::size_t taille,
                                                                   std::string& erreur) {
  const long page = ::sysconf(_SC_PAGESIZE);
  // Rounded up to whole pages: with 4096-byte pages, 5000 bytes become 8192.
  const std::size_t arrondie =
      (taille + static_cast<std::size_t>(page) - 1) & ~(static_cast<std::size_t>(page) - 1);
  // One extra page at each end of the reservation stays PROT_NONE, so touching just past either
  // end of the memory faults.
  auto* reserve = static_cast<char*>(::mmap(nullptr, arrondie + 2 * static_cast<std::size_t>(page),
                                            PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
  // MAP_FIXED puts the memory over the reservation's middle; the descriptor is closed in every
  // case, the mapping alone holding the memory, so FFd stays -1.
  void* adresse = reserve == MAP_FAILED ? MAP_FAILED
                                        : ::mmap(reserve + page, taille, PROT_READ | PROT_WRITE,
                                                 MAP_SHARED | MAP_FIXED, fd, 0);
  ::close(fd);
  if (adresse == MAP_FAILED) {
    erreur = ErreurSysteme("mmap", errno);
    return std::nullopt;
  }
  TMemoirePartagee m;
  m.FAdresse = adresse;
  m.FTaille = taille;
  return m;
}

TMemoirePartagee::~TMemoirePartagee() {
  Libere();
}

TMemoirePartagee::TMemoirePartagee(TMemoirePartagee&& other) noexcept
    : FAdresse(std::exchange(other.FAdresse, nullptr)),
      FTaille(std::exchange(other.FTaille, 0)),
      FFd(std::exchange(other.FFd, -1)) {}

TMemoirePartagee& TMemoirePartagee::operator=(TMemoirePartagee&& other) noexcept {
  if (this != &other) {
    Libere();
    FAdresse = std::exchange(other.FAdresse, nullptr);
    FTaille = std::exchange(other.FTaille, 0);
    FFd = std::exchange(other.FFd, -1);
  }
  return *this;
}

void TMemoirePartagee::Libere() {
  if (FAdresse) ::munmap(FAdresse, FTaille);
  if (FFd >= 0) ::close(FFd);
  FAdresse = nullptr;
  FFd = -1;
}

namespace Reveil {

void Dors(std::atomic<std::uint32_t>& mot, std::uint32_t valeur, std::chrono::nanoseconds limite) {
  // A negative limit counts as zero, so the wait returns at once.
  const auto ns = limite.count() > 0 ? limite.count() : 0;
  timespec duree{static_cast<time_t>(ns / 1'000'000'000), static_cast<long>(ns % 1'000'000'000)};
  // A wait of a day or more has no timer to arm: a process whose only way out is its end.
  const bool sansFin = limite >= std::chrono::hours(24);
  ::syscall(SYS_futex, reinterpret_cast<std::uint32_t*>(&mot), FUTEX_WAIT, valeur,
            sansFin ? nullptr : &duree, nullptr, 0);
}

void Reveille(std::atomic<std::uint32_t>& mot) {
  ::syscall(SYS_futex, reinterpret_cast<std::uint32_t*>(&mot), FUTEX_WAKE, INT_MAX, nullptr,
            nullptr, 0);
}

void Cede() {
  ::sched_yield();
}

}  // namespace Reveil
