#include "Canal.h"

#include "Partage.h"

namespace Canal {

namespace {

// The finaliser of splitmix64: every bit of the input moves every bit of the output.
std::uint64_t Melange(std::uint64_t x) {
  x ^= x >> 30;
  x *= 0xBF58476D1CE4E5B9ull;
  x ^= x >> 27;
  x *= 0x94D049BB133111EBull;
  return x ^ (x >> 31);
}

}  // namespace

std::uint64_t Controle(const TReponse& r, std::uint64_t cle) {
  std::uint64_t h = Melange(cle ^ r.Sequence);
  h = Melange(h ^ r.Ns);
  h = Melange(h ^ r.Cycles);
  return Melange(h ^ (std::uint64_t{r.Reserve} << 32 | r.Coup));
}

void Poste(TZone& z, std::uint32_t etat) {
  if (z.Etat.exchange(etat, std::memory_order_acq_rel) & kDort) Reveil::Reveille(z.Etat);
}

bool Attends(TZone& z, std::uint32_t tantQue, std::chrono::nanoseconds spin,
             std::chrono::steady_clock::time_point echeance) {
  using Horloge = std::chrono::steady_clock;
  const auto finSpin = Horloge::now() + spin;
  // The spin gives the processor away at each turn: the side that has work may be waiting
  // for this very processor, and then gets it without a wake-up.
  while (spin.count() > 0 && EtatDe(z) == tantQue) {
    if (Horloge::now() >= finSpin) break;
    Reveil::Cede();
  }
  for (;;) {
    std::uint32_t mot = z.Etat.load(std::memory_order_acquire);
    if ((mot & ~kDort) != tantQue) return true;
    const auto reste = echeance - Horloge::now();
    if (reste <= Horloge::duration::zero()) return false;
    if (!(mot & kDort)) {
      if (!z.Etat.compare_exchange_weak(mot, mot | kDort, std::memory_order_acq_rel)) continue;
      mot |= kDort;
    }
    Reveil::Dors(z.Etat, mot, reste);
  }
}

}  // namespace Canal
