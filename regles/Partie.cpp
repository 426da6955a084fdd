/*
 * Runs a game move by move. Joue asks the side to move through its TJoueur callback, records that
 * side's time and cycles, checks the move's legality, applies the move and lets ApresCoup choose
 * the next side. It stops at the game's end, at the ply limit or at the first fault, and the
 * winner then follows from the fault if there is one, otherwise from the final pieces. Reason
 * names and refused-move details are written as text and read back the same way.
 */
#include "regles/Partie.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <numeric>

namespace Partie {

namespace {

// Indexed by the enum's value, so its order must follow that of TRaison.
constexpr const char* kNoms[kNbRaisons] = {"fin",     "illegal", "plantage", "temps",
                                           "reponse", "limite",  "memoire"};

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
  return Ns.empty() ? 0 : *std::max_element(Ns.begin(), Ns.end());
}

std::uint8_t Gagnant(std::uint8_t fautif, const Regles::TComptes& pions) {
  return fautif ? static_cast<std::uint8_t>(3 - fautif) : Regles::Gagnant(pions);
}

std::string TexteRefuse(TCoup coup) {
  if (Regles::SurLePlateau(coup)) return Regles::Notation(coup);
  char texte[16];
  std::snprintf(texte, sizeof texte, "0x%08X", static_cast<unsigned>(coup));
  return texte;
}

std::optional<TCoup> LitRefuse(const std::string& detail) {
  if (const std::optional<TCoup> coup = Regles::LitNotation(detail)) return coup;
  // Anything that is not notation must be "0x" followed by eight hexadecimal digits, the form
  // TexteRefuse writes.
  if (detail.size() != 10 || detail.compare(0, 2, "0x") != 0) return std::nullopt;
  const char* fin = detail.data() + detail.size();
  std::uint32_t mot = 0;
  const auto [arret, erreur] = std::from_chars(detail.data() + 2, fin, mot, 16);
  // from_chars must stop at the very end, so any character that is not a hexadecimal digit refuses
  // the detail.
  if (erreur != std::errc() || arret != fin) return std::nullopt;
  return static_cast<TCoup>(mot);
}

bool FauteHorsDeSonTour(TRaison raison, const std::string& detail) {
  return raison == TRaison::Temps && detail.starts_with(kAToursDeLAdversaire);
}

TResultat Joue(const Ouvertures::TPosition& depart, const TJoueur& cote1, const TJoueur& cote2,
               int coupsMax) {
  TResultat r;
  TPlateau p;
  std::memcpy(p, depart.Plateau, sizeof p);
  std::uint8_t trait = depart.Trait;
  bool finie = depart.Finie;
  for (int plis = depart.Plis; !finie; ++plis) {
    // Plies count from the start position, so the opening's plies use up part of coupsMax.
    if (plis >= coupsMax) {
      r.Raison = TRaison::Limite;
      break;
    }
    const TReponse recu = (trait == 1 ? cote1 : cote2)(p, trait);
    if (recu.Abandon) {
      r.Abandonnee = true;
      // An abandoned game returns at once, with no pieces counted and no winner set.
      return r;
    }
    // The fault is charged to 3 - trait, the side that was not to move, even though it is trait's
    // turn.
    if (recu.Faute && recu.FauteAdverse) {
      r.Raison = *recu.Faute;
      r.Fautif = static_cast<std::uint8_t>(3 - trait);
      r.Detail = recu.Detail;
      break;
    }
    if (recu.Faute) {
      // The move over the limit is the side's slowest: it counts among its times.
      if (*recu.Faute == TRaison::Temps && recu.Ns) r.Reflexion[trait - 1].Ns.push_back(recu.Ns);
      r.Raison = *recu.Faute;
      r.Fautif = trait;
      r.Detail = recu.Detail;
      break;
    }
    TReflexion& reflexion = r.Reflexion[trait - 1];
    reflexion.Ns.push_back(recu.Ns);
    reflexion.CyclesTotal += recu.Cycles;
    reflexion.CyclesMax = std::max(reflexion.CyclesMax, recu.Cycles);
    // The time and cycles are recorded before legality is checked, so an illegal move's time still
    // counts for its side.
    if (!Regles::EstLegal(p, recu.Coup, trait)) {
      r.Raison = TRaison::Illegal;
      r.Fautif = trait;
      r.Detail = TexteRefuse(recu.Coup);
      break;
    }
    Regles::AppliqueCoup(p, recu.Coup, trait);
    r.Coups.push_back(recu.Coup);
    const Regles::TSuite suite = Regles::ApresCoup(p, trait);
    trait = suite.Trait;
    finie = suite.Finie;
  }
  r.Pions = Regles::Compte(p);
  r.Gagnant = Gagnant(r.Fautif, r.Pions);
  return r;
}

}  // namespace Partie
