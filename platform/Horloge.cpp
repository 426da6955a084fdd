/*
 * Backs the game's clocks with steady_clock, or the processor's time-stamp counter where the
 * compiler offers it. Every pause goes through one function-local TDormeur that tests can swap.
 */
#include "platform/Horloge.h"

#include <chrono>
#include <thread>

#if defined(__x86_64__) || defined(__i386__)
#include <x86intrin.h>
#define VORPEX_RDTSC 1
#elif defined(_M_X64) || defined(_M_IX86)
#include <intrin.h>
#define VORPEX_RDTSC 1
#endif

namespace Horloge {

namespace {
TDormeur& Dormeur() {
  static TDormeur dormeur;
  return dormeur;
}
}  // namespace

// Truncated to 32 bits, the count wraps every 2^32 ms, about 49.7 days.
std::uint32_t TickCount() {
  const auto now = std::chrono::steady_clock::now().time_since_epoch();
  return static_cast<std::uint32_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

std::uint64_t Cycles() {
#ifdef VORPEX_RDTSC
  return __rdtsc();
#else
  // Without a time-stamp counter, Cycles counts nanoseconds, so its unit differs between builds.
  const auto now = std::chrono::steady_clock::now().time_since_epoch();
  return static_cast<std::uint64_t>(
      std::chrono::duration_cast<std::chrono::nanoseconds>(now).count());
#endif
}

void Dors(int ms) {
  if (Dormeur()) {
    Dormeur()(ms);
  } else {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
  }
}

TDormeur RemplaceDormeur(TDormeur dormeur) {
  // The previous sleep is taken out before the new one is stored, so the caller can hand it back
  // later to restore it.
  TDormeur previous = std::move(Dormeur());
  Dormeur() = std::move(dormeur);
  return previous;
}

}  // namespace Horloge
