#pragma once

#include <cstdint>
#include <functional>

// The clocks of the game: a 32-bit millisecond tick that wraps, the processor's cycle
// counter, and the pause of the animations, which tests may replace.
namespace Horloge {

std::uint32_t TickCount();
std::uint64_t Cycles();

// Pauses the calling thread for ms milliseconds (through the replaceable sleep).
void Dors(int ms);

using TDormeur = std::function<void(int ms)>;
// Replaces the sleep; an empty function puts the real one back. Returns the previous one.
TDormeur RemplaceDormeur(TDormeur dormeur);

}  // namespace Horloge
