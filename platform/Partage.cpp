#include "platform/Partage.h"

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

static_assert(sizeof(std::atomic<std::uint32_t>) == sizeof(std::uint32_t) &&
                  std::atomic<std::uint32_t>::is_always_lock_free,
              "the futex word is a plain 32-bit word");

std::optional<TMemoirePartagee> TMemoirePartagee::Cree(std::size_t taille, const char* nom,
                                                       std::string& erreur) {
  const int fd = ::memfd_create(nom, MFD_CLOEXEC);
  if (fd < 0) {
    erreur = ErreurSysteme("memfd_create", errno);
    return std::nullopt;
  }
  if (::ftruncate(fd, static_cast<off_t>(taille)) != 0) {
    erreur = ErreurSysteme("ftruncate", errno);
    ::close(fd);
    return std::nullopt;
  }
  return Ouvre(fd, taille, erreur);
}

std::optional<TMemoirePartagee> TMemoirePartagee::Ouvre(int fd, std::size_t taille,
                                                        std::string& erreur) {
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

bool TMemoirePartagee::Efface(int fd, std::size_t taille) {
  void* adresse = ::mmap(nullptr, taille, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  if (adresse == MAP_FAILED) return false;
  std::memset(adresse, 0, taille);
  ::munmap(adresse, taille);
  return true;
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
  const auto ns = limite.count() > 0 ? limite.count() : 0;
  timespec duree{static_cast<time_t>(ns / 1'000'000'000), static_cast<long>(ns % 1'000'000'000)};
  ::syscall(SYS_futex, reinterpret_cast<std::uint32_t*>(&mot), FUTEX_WAIT, valeur, &duree, nullptr,
            0);
}

void Reveille(std::atomic<std::uint32_t>& mot) {
  ::syscall(SYS_futex, reinterpret_cast<std::uint32_t*>(&mot), FUTEX_WAKE, INT_MAX, nullptr,
            nullptr, 0);
}

void Cede() {
  ::sched_yield();
}

}  // namespace Reveil
