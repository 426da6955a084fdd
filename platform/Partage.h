#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

// Memory shared between two processes, and the word on which one of them sleeps until the
// other wakes it: with Processus and Isolement, the only place that knows the system's calls
// for them (see Processus.h for what a port replaces).
class TMemoirePartagee {
 public:
  // New anonymous memory of `taille` bytes, zeroed, named `nom` in the system's listings; its
  // descriptor passes to a child only when handed over.
  static std::optional<TMemoirePartagee> Cree(std::size_t taille, const char* nom,
                                              std::string& erreur);
  // The memory behind a descriptor inherited from the parent; it takes the descriptor.
  static std::optional<TMemoirePartagee> Ouvre(int fd, std::size_t taille, std::string& erreur);
  // Zeroes the memory behind a descriptor, without keeping it mapped nor taking the
  // descriptor; false when the system refuses.
  static bool Efface(int fd, std::size_t taille);

  TMemoirePartagee() = default;
  ~TMemoirePartagee();
  TMemoirePartagee(TMemoirePartagee&& other) noexcept;
  TMemoirePartagee& operator=(TMemoirePartagee&& other) noexcept;
  TMemoirePartagee(const TMemoirePartagee&) = delete;
  TMemoirePartagee& operator=(const TMemoirePartagee&) = delete;

  void* Adresse() const { return FAdresse; }
  int Descripteur() const { return FFd; }

 private:
  void Libere();
  void* FAdresse = nullptr;
  std::size_t FTaille = 0;
  int FFd = -1;
};

namespace Reveil {

// Sleeps while `mot` holds `valeur`, at most `limite`; returns earlier when woken, when the
// word changes, or on a signal. The word may be shared between processes.
void Dors(std::atomic<std::uint32_t>& mot, std::uint32_t valeur, std::chrono::nanoseconds limite);
// Wakes the sleepers of `mot`.
void Reveille(std::atomic<std::uint32_t>& mot);
// Offers the processor to another thread or process that can run, and returns at once when
// none can.
void Cede();

}  // namespace Reveil
