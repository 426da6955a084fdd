#include "arena/Tour.h"

#include <chrono>
#include <string>

namespace Tour {

namespace {

using Horloge = std::chrono::steady_clock;

// The processor time a side may use while its opponent is to move: the end of its reply's
// call and of its stop, and what the kernel's interrupts charge to it meanwhile (up to about
// a millisecond on a machine loaded with other work), nothing of its own.
constexpr std::uint64_t kTempsPrisMax = 5'000'000;

}  // namespace

Partie::TReponse Joue(THote& hote, const THote& autre, TPendule& pendule, const TPlateau& p,
                      std::uint8_t couleur, const std::atomic<bool>* abandon) {
  const std::chrono::milliseconds limite = pendule.Limite();
  const auto debut = Horloge::now();
  const auto avant = autre.TempsProcesseur();
  THote::TCoupRecu recu = hote.Joue(p, couleur, limite, abandon, pendule.Reste());
  // A game given up is no one's: nothing of it is measured.
  if (recu.Statut == THote::TStatut::Abandon) return recu.PourLaPartie();
  // Stopped, the other side does not run, but what it left the kernel to do may: a long call
  // goes on. Its time is then its opponent's, and its game is lost for it.
  const auto apres = autre.TempsProcesseur();
  if (avant && apres && *apres > *avant + kTempsPrisMax) {
    Partie::TReponse faute;
    faute.Faute = Partie::TRaison::Temps;
    faute.FauteAdverse = true;
    faute.Detail = std::string(Partie::kAToursDeLAdversaire) + " (" +
                   std::to_string((*apres - *avant) / 1'000'000) + " ms de processeur)";
    return faute;
  }
  // A move over the limit is timed by the runner's clock, which waited for it.
  const bool repondu = recu.Ns > 0;
  if (recu.Statut == THote::TStatut::Temps) {
    recu.Ns = static_cast<std::uint64_t>(std::chrono::nanoseconds(Horloge::now() - debut).count());
  }
  // Its limit was what was left of its game: said so.
  if (recu.Statut == THote::TStatut::Temps && pendule.ParLaPartie()) {
    const std::string reste = std::to_string(limite.count()) + " ms qui restaient de sa partie";
    recu.Detail =
        repondu ? "réfléchi " + std::to_string(recu.Ns / 1'000'000) + " ms, au-delà des " + reste
                : "sans réponse dans les " + reste;
  }
  if (recu.Statut == THote::TStatut::Ok) pendule.Decompte(recu.Ns);
  return recu.PourLaPartie();
}

}  // namespace Tour
