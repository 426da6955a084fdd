/*
 * Notes a desktop game as it is played and turns finished games into a match file. The loop calls
 * Commence, then per turn Mesure and Joue, possibly Faute, and finally Finit. Finit scores the
 * board, moves the game into FDerniere and starts a fresh one. FichierDePartie and
 * FichierDeTournoi wrap finished games with an identity that has no opening and no limits.
 */
#include "game/Carnet.h"

#include <algorithm>
#include <climits>
#include <utility>

namespace Carnet {

namespace {

// The desktop game has no opening, no limit of plies and no time limit.
TIdentite IdentiteDuJeu(const std::array<TIdentite::TJoueur, 2>& joueurs, int parties) {
  TIdentite id;
  id.Joueurs = joueurs;
  id.Graine = 0;
  id.PlisOuverture = 0;
  // An odd count rounds up to the next even one: 1 gives 2, and 3 gives 4.
  id.Parties = parties + parties % 2;
  id.CoupsMax = INT_MAX;
  id.TempsMaxMs = INT_MAX;
  return id;
}

bool Memes(const TIdentite::TJoueur& a, const TIdentite::TJoueur& b) {
  return a.Nom == b.Nom && a.Fichier == b.Fichier;
}

}  // namespace

void TCarnet::Commence() {
  FEnCours = TPartie{};
  FTempsMs = {};
  FCycles = {};
}

void TCarnet::Mesure(int cote, std::int32_t tempsMs, std::int64_t cycles) {
  // Sides 1 and 2 map to indexes 0 and 1; any other side is out of range.
  const auto i = static_cast<std::size_t>(cote - 1);
  // The millisecond tick wraps: the difference is right modulo 2^32.
  const std::uint32_t ms =
      static_cast<std::uint32_t>(tempsMs) - static_cast<std::uint32_t>(FTempsMs[i]);
  // Cycle counters of two processors may disagree a little: never less than nothing.
  const auto c = static_cast<std::uint64_t>(std::max<std::int64_t>(0, cycles - FCycles[i]));
  // The totals are kept so that the next turn can take the difference. For example, 1000 ms then
  // 1250 ms records 250 ms as 250,000,000 ns.
  FTempsMs[i] = tempsMs;
  FCycles[i] = cycles;
  Partie::TReflexion& r = FEnCours.Resultat.Reflexion[i];
  r.Ns.push_back(std::uint64_t{ms} * 1000000);
  r.CyclesTotal += c;
  r.CyclesMax = std::max(r.CyclesMax, c);
}

void TCarnet::Joue(TCoup coup) {
  FEnCours.Resultat.Coups.push_back(coup);
}

void TCarnet::Faute(int cote, Partie::TRaison raison, const std::string& detail) {
  FEnCours.Resultat.Raison = raison;
  FEnCours.Resultat.Fautif = static_cast<std::uint8_t>(cote);
  FEnCours.Resultat.Detail = detail;
}

void TCarnet::Finit(const TPlateau& plateau, const std::array<TIdentite::TJoueur, 2>& joueurs) {
  Partie::TResultat& r = FEnCours.Resultat;
  r.Pions = Regles::Compte(plateau);
  r.Gagnant = Partie::Gagnant(r.Fautif, r.Pions);
  FEnCours.Joueurs = joueurs;
  // Commence resets the moved-from game and the per-side totals for the next game.
  FDerniere = std::move(FEnCours);
  Commence();
}

TFichier FichierDePartie(const TPartie& partie) {
  TPartieJouee jouee;
  jouee.Numero = 1;
  jouee.Resultat = partie.Resultat;
  return {IdentiteDuJeu(partie.Joueurs, 1), {jouee}};
}

std::optional<TFichier> FichierDeTournoi(const std::vector<TPartie>& parties, std::string& erreur) {
  if (parties.empty()) {
    erreur = "le tournoi n'a encore aucune partie finie";
    return std::nullopt;
  }
  const std::array<TIdentite::TJoueur, 2>& ab = parties.front().Joueurs;
  TFichier fichier{IdentiteDuJeu(ab, 0), {}};
  int impaire = 1, paire = 2;
  for (std::size_t g = 0; g < parties.size(); ++g) {
    const auto& j = parties[g].Joueurs;
    // The same players on the same sides means A has side 1. Swapped sides means B has side 1, and
    // any other pairing is refused.
    const bool aCote1 = Memes(j[0], ab[0]) && Memes(j[1], ab[1]);
    if (!aCote1 && !(Memes(j[0], ab[1]) && Memes(j[1], ab[0]))) {
      erreur = "la partie " + std::to_string(g + 1) + " du tournoi n'oppose pas les joueurs de " +
               "la partie 1 : un fichier de match ne tient que deux joueurs";
      return std::nullopt;
    }
    TPartieJouee jouee;
    // std::exchange returns the old number and then advances it by 2. For example, sides A, B, B,
    // A get 1, 2, 4, 3, which the sort then orders as 1, 2, 3, 4.
    jouee.Numero = aCote1 ? std::exchange(impaire, impaire + 2) : std::exchange(paire, paire + 2);
    jouee.Resultat = parties[g].Resultat;
    fichier.Parties.push_back(std::move(jouee));
  }
  std::sort(fichier.Parties.begin(), fichier.Parties.end(),
            [](const TPartieJouee& a, const TPartieJouee& b) { return a.Numero < b.Numero; });
  // The count is the largest number, rounded up to even. For example, three games all with A on
  // side 1 are numbered 1, 3 and 5, which gives 6.
  const int plusGrand = fichier.Parties.back().Numero;
  fichier.Identite.Parties = plusGrand + plusGrand % 2;
  return fichier;
}

}  // namespace Carnet
