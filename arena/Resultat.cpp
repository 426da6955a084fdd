/*
 * Converts game-end reasons to names and back by their position in one table, and sums and takes
 * the maximum of a side's thinking times.
 */
#include "Resultat.h"

#include <algorithm>
#include <numeric>

namespace Partie {

namespace {

// Entry i is the name of TRaison value i, in both directions.
constexpr const char* kNoms[kNbRaisons] = {"fin",   "illegal", "plantage",
                                           "temps", "reponse", "limite"};

}  // namespace

const char* Nom(TRaison raison) {
  return kNoms[static_cast<int>(raison)];
}

bool DepuisNom(const std::string& nom, TRaison& raison) {
  for (int i = 0; i < kNbRaisons; ++i) {
    if (nom == kNoms[i]) {
      raison = static_cast<TRaison>(i);
      return true;
    }
  }
  return false;
}

std::uint64_t TReflexion::NsTotal() const {
  return std::accumulate(Ns.begin(), Ns.end(), std::uint64_t{0});
}

std::uint64_t TReflexion::NsMax() const {
  // An empty list gives 0.
  return Ns.empty() ? 0 : *std::max_element(Ns.begin(), Ns.end());
}

}  // namespace Partie
