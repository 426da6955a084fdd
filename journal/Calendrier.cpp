#include "journal/Calendrier.h"

#include <algorithm>
#include <cassert>

namespace {

// The round robin by the circle method: with m players (one more, who stands for a rest,
// when their number is odd), m - 1 rounds of m / 2 games in which each player plays once;
// the last player stays put while the others turn. Taken round after round, any first
// games of the list have given each player about as many games as the others.
std::vector<TCalendrier::TAppariement> ToutesRondes(int joueurs) {
  const int m = joueurs + joueurs % 2, tournants = m - 1;
  std::vector<TCalendrier::TAppariement> liste;
  for (int ronde = 0; ronde < tournants; ++ronde) {
    const auto ajoute = [&](int a, int b) {
      if (a < joueurs && b < joueurs) liste.push_back({std::min(a, b), std::max(a, b)});
    };
    ajoute(ronde, tournants);
    for (int k = 1; k < m / 2; ++k) {
      ajoute((ronde + k) % tournants, (ronde - k + tournants) % tournants);
    }
  }
  return liste;
}

}  // namespace

const char* NomFormat(TFormat format) {
  return format == TFormat::Gauntlet ? "gauntlet" : "toutes-rondes";
}

std::optional<TFormat> FormatDeNom(const std::string& nom) {
  for (TFormat f : {TFormat::ToutesRondes, TFormat::Gauntlet}) {
    if (nom == NomFormat(f)) return f;
  }
  return std::nullopt;
}

TCalendrier::TCalendrier(TFormat format, int joueurs, int partiesParAppariement)
    : FFormat(format), FJoueurs(joueurs), FTours(partiesParAppariement / 2) {
  assert(joueurs >= 2 && partiesParAppariement % 2 == 0);
  if (format == TFormat::ToutesRondes) {
    FAppariements = ToutesRondes(joueurs);
  } else {
    for (int j = 1; j < joueurs; ++j) FAppariements.push_back({0, j});
  }
}

TCalendrier::TPlace TCalendrier::Place(int numero) const {
  const int paire = (numero - 1) / 2;
  const int appariements = static_cast<int>(FAppariements.size());
  TPlace place;
  place.Appariement = paire % appariements;
  place.Tour = paire / appariements;
  const TAppariement& a = FAppariements[static_cast<std::size_t>(place.Appariement)];
  place.Cotes = numero % 2 ? std::array<int, 2>{a.Premier, a.Second}
                           : std::array<int, 2>{a.Second, a.Premier};
  return place;
}
