/*
 * Turns end reasons into their names and back, sums a side's move times, and writes and reads the
 * detail of an illegal move. Nom and DepuisNom share one table, so a name read back gives the
 * reason it came from. TexteRefuse and LitRefuse pair up the same way: notation for a move on the
 * board, hexadecimal otherwise.
 */
#include "regles/Resultat.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <numeric>

namespace Partie {

namespace {

// Indexed by the enumerator's value, so this order must match TRaison's.
constexpr const char* kNoms[kNbRaisons] = {"fin",     "illegal", "plantage", "temps",
                                           "reponse", "limite",  "memoire"};

}  // namespace

const char* Nom(TRaison raison) {
  return kNoms[static_cast<int>(raison)];
}

// On an unknown name, raison is left as it was.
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

// A side with no moves yields 0.
std::uint64_t TReflexion::NsMax() const {
  return Ns.empty() ? 0 : *std::max_element(Ns.begin(), Ns.end());
}

std::string TexteRefuse(TCoup coup) {
  if (Regles::SurLePlateau(coup)) return Regles::Notation(coup);
  char texte[16];
  // Eight hex digits after "0x" make ten characters, the exact length LitRefuse requires.
  std::snprintf(texte, sizeof texte, "0x%08X", static_cast<unsigned>(coup));
  return texte;
}

std::optional<TCoup> LitRefuse(const std::string& detail) {
  if (const std::optional<TCoup> coup = Regles::LitNotation(detail)) return coup;
  if (detail.size() != 10 || detail.compare(0, 2, "0x") != 0) return std::nullopt;
  const char* fin = detail.data() + detail.size();
  std::uint32_t mot = 0;
  // from_chars must use every digit: "0x0A00020Z" stops early and yields nothing.
  const auto [arret, erreur] = std::from_chars(detail.data() + 2, fin, mot, 16);
  if (erreur != std::errc() || arret != fin) return std::nullopt;
  return static_cast<TCoup>(mot);
}

}  // namespace Partie
