#pragma once

#include <string>
#include <vector>

#include "rapport/Bilan.h"
#include "stats/Courbe.h"
#include "stats/Histogramme.h"
#include "stats/Stats.h"

// The report's plots, each drawn twice: for a wide page and for a phone's (the page's style
// shows one of them), so that their text keeps a readable size on both.
namespace RapportGraphiques {

// The Elo estimate after each game and its interval.
std::string Elo(const std::vector<TCourbe::TPoint>& points);
// The SPRT's log-likelihood ratio after each pair, against its bounds.
std::string Sprt(const std::vector<TCourbe::TPoint>& points, const Stats::TSprt& sprt);
// A player's thinking times per move.
std::string Reflexion(const THistogramme& h, const std::string& nom, const std::string& classe);

}  // namespace RapportGraphiques
