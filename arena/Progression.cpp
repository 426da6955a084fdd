/*
 * Formats the progress line of a match (games recorded out of the total, rate, time left and score
 * so far) and hands it to TAvancement, which decides when it is shown; Dit prints a one-off
 * message on standard error.
 */
#include "arena/Progression.h"
#include "platform/Visible.h"

#include <cmath>

#include "rapport/Typographie.h"

namespace {

std::string Duree(double secondes) {
  // Rounded to the nearest second: 3725.4 s gives 1:02:05, and 125 s gives 2:05.
  const auto s = static_cast<long long>(secondes + 0.5);
  char texte[32];
  if (s >= 3600) {
    std::snprintf(texte, sizeof texte, "%lld:%02lld:%02lld", s / 3600, s / 60 % 60, s % 60);
  } else {
    std::snprintf(texte, sizeof texte, "%lld:%02lld", s / 60, s % 60);
  }
  return texte;
}

}  // namespace

void Dit(const std::string& message, const char* commande) {
  // What players said of themselves may be in it: nothing of it moves a terminal.
  std::fprintf(stderr, "%s : %s\n", commande, Visible(message).c_str());
}

TProgression::TProgression(std::FILE* sortie, bool terminal, bool silencieux)
    : FAvancement(sortie, "vorpex-arene", terminal, silencieux) {}

std::string TProgression::Ligne(const TEtat& e) {
  // Rate and time left use this run's games only, so a resumed match is not credited with games
  // from before it; with no time elapsed the rate is 0.
  const double rythme = e.Secondes > 0 ? static_cast<double>(e.JoueesIci) / e.Secondes : 0;
  char debut[160];
  std::snprintf(debut, sizeof debut, "%lld/%lld parties, %.1f par seconde",
                static_cast<long long>(e.Faites), static_cast<long long>(e.Total), rythme);
  std::string ligne = debut;
  // A rate of 0, with no game played yet or no time elapsed, gives no estimate of the time left.
  if (rythme > 0)
    ligne += ", reste " + Duree(static_cast<double>(e.AJouerIci - e.JoueesIci) / rythme);
  if (e.Trinome.Parties() > 0) {
    const Stats::TEstimation est = Stats::Estime(e.Trinome);
    char score[64];
    std::snprintf(score, sizeof score, ", score %.1f %%", 100 * est.Score);
    ligne += score;
    ligne += ", Elo " + Typographie::Elo(est.Elo, Typographie::TTypo::Terminal);
    if (std::isfinite(est.Marge())) {
      char marge[32];
      std::snprintf(marge, sizeof marge, " ± %.1f", est.Marge());
      ligne += marge;
    }
  }
  return ligne;
}

void TProgression::Montre(const TEtat& etat) {
  if (FAvancement.Due()) FAvancement.Montre(Ligne(etat));
}

void TProgression::Termine(const std::optional<TEtat>& etat) {
  FAvancement.Termine(etat ? Ligne(*etat) : std::string());
}
