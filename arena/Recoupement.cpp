/*
 * Replays a recorded game to check that its recorded result can be believed. Depart rebuilds the
 * position after the opening. Recoupe then applies each recorded move and stops at the first one
 * that is illegal, that comes after the end or that passes the ply limit. Fin then compares the
 * recorded end with the position reached. The first mismatch found is returned as French text,
 * prefixed with the game's number.
 */
#include "Recoupement.h"

#include <array>
#include <cstring>

#include "Ouvertures.h"
#include "Regles.h"

namespace {

using Partie::TRaison;

std::string Camp(int cote) {
  return "le camp " + std::to_string(cote);
}

// Index 0 of the counts is empty squares, and 1 and 2 are the two camps.
std::string Pions(const Regles::TComptes& p) {
  return std::to_string(p[0]) + " vides, " + std::to_string(p[1]) + " au camp 1, " +
         std::to_string(p[2]) + " au camp 2";
}

// The position after the opening, or why there is none.
std::string Depart(const TPartieJouee& partie, const TIdentite& id, Ouvertures::TPosition& pos) {
  const std::optional<Ouvertures::TOuverture> ouverture = Ouvertures::DepuisTexte(partie.Ouverture);
  if (!ouverture) return "son ouverture n'est pas écrite en notation du jeu";
  if (id.FichierOuvertures.empty()) {
    // Pair numbers start at 1, so pair 1 draws with index 0; this check runs only when the match
    // draws its openings rather than reading them from a file.
    const auto tiree = Ouvertures::Aleatoire(
        id.Graine, static_cast<std::uint64_t>(partie.Paire() - 1), id.PlisOuverture);
    if (*ouverture != tiree) {
      return "son ouverture n'est pas celle que la graine " + std::to_string(id.Graine) +
             " donne à la paire " + std::to_string(partie.Paire()) + " (" +
             Ouvertures::Texte(tiree) + ")";
    }
  }
  const std::optional<Ouvertures::TPosition> apres = Ouvertures::Joue(*ouverture);
  if (!apres) return "son ouverture n'est pas une suite de coups légaux";
  // `pos` is written only on success, so every error path leaves the caller's position untouched.
  pos = *apres;
  return {};
}

// What the end of the game must be, from the position its moves reach.
std::string Fin(const Partie::TResultat& r, const Ouvertures::TPosition& pos, int coupsMax,
                const std::array<std::size_t, 2>& coups) {
  // Plis includes the opening's plies, so the limit counts them as well.
  const bool limite = pos.Plis >= coupsMax;
  // Any reason other than a normal end or the ply limit counts as a fault.
  const bool faute = r.Raison != TRaison::Fin && r.Raison != TRaison::Limite;
  if (pos.Finie && r.Raison != TRaison::Fin) {
    return "ses coups finissent la partie, qui ne peut donc pas finir par « " +
           std::string(Partie::Nom(r.Raison)) + " »";
  }
  if (!pos.Finie && r.Raison == TRaison::Fin) return "ses coups ne finissent pas la partie";
  if (!pos.Finie && r.Raison == TRaison::Limite && !limite) {
    return "ses " + std::to_string(pos.Plis) + " coups, ouverture comprise, n'atteignent pas la " +
           "limite de " + std::to_string(coupsMax);
  }
  if (faute && limite) {
    return "ses coups atteignent la limite de " + std::to_string(coupsMax) +
           " : aucun joueur ne jouait plus";
  }
  // A fault must name a side and a non-fault must not; 0 means no side.
  if (faute != (r.Fautif != 0)) {
    return faute ? "elle finit par une faute sans fautif" : "elle a un fautif sans faute";
  }
  // Only the side to move can be at fault.
  if (faute && r.Fautif != pos.Trait) {
    return "le fautif est " + Camp(r.Fautif) + ", mais c'était à " + Camp(pos.Trait) + " de jouer";
  }
  // For an illegal move, Detail holds the refused move in notation; a refusal that parses and
  // proves legal is a contradiction, and one that does not parse passes this check.
  if (r.Raison == TRaison::Illegal) {
    const std::optional<TCoup> refuse = Regles::LitNotation(r.Detail);
    if (refuse && Regles::EstLegal(pos.Plateau, *refuse, pos.Trait)) {
      return "le coup refusé " + r.Detail + " est légal";
    }
  }
  const Regles::TComptes pions = Regles::Compte(pos.Plateau);
  if (pions != r.Pions) {
    return "elle compte " + Pions(r.Pions) + " ; ses coups laissent " + Pions(pions);
  }
  // A fault gives the win to the other side (3 − 1 = 2, 3 − 2 = 1); otherwise the piece counts
  // decide.
  const int gagnant = r.Fautif ? 3 - r.Fautif : Regles::Gagnant(pions);
  if (r.Gagnant != gagnant) {
    return "elle donne la victoire au camp " + std::to_string(r.Gagnant) +
           " ; ses coups la donnent au camp " + std::to_string(gagnant);
  }
  // Each move played needs one thinking time, and the side refused for an illegal move was timed
  // once more: camp 1 with 10 moves and then an illegal one expects 11 times.
  for (int cote : {1, 2}) {
    const std::size_t attendus = coups[static_cast<std::size_t>(cote - 1)] +
                                 (r.Raison == TRaison::Illegal && r.Fautif == cote ? 1 : 0);
    const std::size_t mesures = r.Reflexion[static_cast<std::size_t>(cote - 1)].Ns.size();
    if (mesures != attendus) {
      return "elle mesure " + std::to_string(mesures) + " temps de réflexion pour " + Camp(cote) +
             ", qui a joué " + std::to_string(attendus) + " fois";
    }
  }
  return {};
}

}  // namespace

std::string Recoupe(const TPartieJouee& partie, const TIdentite& id) {
  Ouvertures::TPosition pos;
  std::string erreur = Depart(partie, id, pos);
  const Partie::TResultat& r = partie.Resultat;
  // The moves applied for each camp, at index camp − 1, used by Fin for the thinking-time check.
  std::array<std::size_t, 2> coups{};
  for (std::size_t i = 0; erreur.empty() && i < r.Coups.size(); ++i) {
    const TCoup coup = r.Coups[i];
    // The message is made only for a move at fault: most games have none.
    const bool illegal = !pos.Finie && !Regles::EstLegal(pos.Plateau, coup, pos.Trait);
    // The limit test comes before the move is applied, so the move that would bring Plis past
    // CoupsMax is rejected here.
    if (pos.Finie || pos.Plis >= id.CoupsMax || illegal) {
      erreur = "son coup " + std::to_string(i + 1) + " (" + Regles::Notation(coup) + ")" +
               (pos.Finie ? " suit la fin de la partie"
                : illegal ? " n'est pas légal pour " + Camp(pos.Trait)
                          : " dépasse la limite de " + std::to_string(id.CoupsMax) + " coups");
      break;
    }
    // The move is counted before ApresCoup changes the side to move.
    ++coups[static_cast<std::size_t>(pos.Trait - 1)];
    Regles::AppliqueCoup(pos.Plateau, coup, pos.Trait);
    const Regles::TSuite suite = Regles::ApresCoup(pos.Plateau, pos.Trait);
    pos.Trait = suite.Trait;
    pos.Finie = suite.Finie;
    ++pos.Plis;
  }
  if (erreur.empty()) erreur = Fin(r, pos, id.CoupsMax, coups);
  return erreur.empty()
             ? erreur
             : "la partie " + std::to_string(partie.Numero) + " ne se rejoue pas : " + erreur;
}
