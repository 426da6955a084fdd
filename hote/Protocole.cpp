/*
 * Formats and parses the host's messages of words, and drives the page's state word. Message and
 * Arguments undo each other: Message("prepare", {"3", "1"}) gives "prepare 3 1", Arguments on that
 * with "prepare" gives "3 1", and Nombres(..., 2) gives {3, 1}. TexteFin and LitFin do the same
 * for how a process ended. Poste, PosteArrete and Attends share Etat, where kDort, set by a side
 * about to sleep, tells the poster that a wake-up is needed.
 */
#include "hote/Protocole.h"

#include <charconv>
#include <climits>

#include "platform/Partage.h"

namespace Protocole {

std::string Message(std::string_view mot, std::initializer_list<std::string_view> arguments) {
  std::string ligne(mot);
  for (std::string_view a : arguments) (ligne += ' ') += a;
  return ligne;
}

std::optional<std::string> Arguments(std::string_view message, std::string_view mot) {
  // "prepare" alone and "preparex 1" give nothing; "prepare " gives an empty string, which Nombres
  // then refuses for any n above 0.
  if (message.size() <= mot.size() || !message.starts_with(mot) || message[mot.size()] != ' ') {
    return std::nullopt;
  }
  return std::string(message.substr(mot.size() + 1));
}

std::optional<std::vector<int>> Nombres(std::string_view arguments, std::size_t n) {
  std::vector<int> nombres;
  while (!arguments.empty()) {
    const std::size_t espace = arguments.find(' ');
    const std::string_view mot = arguments.substr(0, espace);
    int valeur = 0;
    const auto [fin, erreur] = std::from_chars(mot.data(), mot.data() + mot.size(), valeur);
    // Refuses empty words (two spaces, or a trailing one), trailing characters such as "3x",
    // values beyond int, and negatives, which from_chars accepts with their minus.
    if (mot.empty() || erreur != std::errc() || fin != mot.data() + mot.size() || valeur < 0) {
      return std::nullopt;
    }
    nombres.push_back(valeur);
    arguments =
        espace == std::string_view::npos ? std::string_view() : arguments.substr(espace + 1);
  }
  if (nombres.size() != n) return std::nullopt;
  return nombres;
}

std::string TexteFin(const Processus::TFin& fin) {
  if (fin.Memoire) return std::string(kFinMemoire);
  return Message(fin.ParSignal ? kFinSignal : kFinCode, {std::to_string(fin.Code)});
}

std::optional<Processus::TFin> LitFin(std::string_view texte) {
  // Its text holds no number, so the code read back is kCodeMemoire.
  if (texte == kFinMemoire) return Processus::TFin{false, Processus::kCodeMemoire, true};
  for (const std::string_view genre : {kFinCode, kFinSignal}) {
    if (const std::optional<std::string> code = Arguments(texte, genre)) {
      if (const auto n = Nombres(*code, 1)) return Processus::TFin{genre == kFinSignal, (*n)[0]};
    }
  }
  return std::nullopt;
}

void Poste(TZone& z, std::uint32_t etat) {
  // The new state carries no kDort; the old word tells whether the other side slept, and only then
  // is the wake-up made.
  if (z.Etat.exchange(etat, std::memory_order_acq_rel) & kDort) Reveil::Reveille(z.Etat);
}

void PosteArrete(TZone& z, std::uint32_t etat) {
  // No wake-up: the process is stopped, and the changed word is enough once it runs again.
  z.Etat.store(etat, std::memory_order_release);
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
    // Its own sleep mark is masked off, so only a new state counts as a change.
    if ((mot & ~kDort) != tantQue) return true;
    const auto reste = echeance - Horloge::now();
    if (reste <= Horloge::duration::zero()) return false;
    if (!(mot & kDort)) {
      // The mark is set before sleeping so that the poster wakes this side; if the word changed
      // meanwhile, the loop checks it again.
      if (!z.Etat.compare_exchange_weak(mot, mot | kDort, std::memory_order_acq_rel)) continue;
      mot |= kDort;
    }
    // The sleep passes the marked word, so a post made after the mark finds the word changed.
    Reveil::Dors(z.Etat, mot, reste);
  }
}

}  // namespace Protocole
