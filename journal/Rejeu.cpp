/*
 * Replays a recorded game under the rules and checks the file's result against what the moves
 * give. Parcourt parses the opening, appends the players' moves and plays every ply from the start
 * position into a TParcours. It stops at the first ply that comes after the end, past the limit or
 * is illegal, then hands over to Verifie, which compares reason, culprit, refused move, piece
 * counts and winner. Rejoue keeps each position in a TRejeu, while Recoupe keeps none, checking
 * the drawn opening before and the thinking times after. Every check returns a French message,
 * empty when it passes.
 */
#include "journal/Rejeu.h"

#include <array>
#include <cstring>
#include <sstream>

#include "regles/Ouvertures.h"

namespace Rejeu {

namespace {

std::string Cote(int cote) {
  return "côté " + std::to_string(cote);
}

std::string Comptes(const Regles::TComptes& n) {
  return std::to_string(n[1]) + " pions au côté 1, " + std::to_string(n[2]) + " au côté 2, " +
         std::to_string(n[0]) + " cases vides";
}

// The opening's plies, in the game's notation.
std::optional<std::vector<TCoup>> Ouverture(const std::string& texte, std::string& erreur) {
  // Plies are the whitespace-separated words, so an empty text gives no plies.
  std::vector<TCoup> coups;
  std::istringstream mots(texte);
  for (std::string mot; mots >> mot;) {
    const std::optional<TCoup> coup = Regles::LitNotation(mot);
    if (!coup) {
      erreur = "son ouverture contient « " + mot + " », qui n'est pas un coup de la forme A1->B2";
      return std::nullopt;
    }
    coups.push_back(*coup);
  }
  return coups;
}

// Where the plies lead: the last position, how many plies there were, whether the rules
// ended the game after the last one, and the players' moves of each side.
struct TParcours {
  TEtat Fin;
  std::size_t Plis = 0;
  bool Finie = false;
  // Players' moves by side, at index side − 1. Opening plies are not counted.
  std::array<std::size_t, 2> Coups{};
  // Set only when the file's reason is Illegal, from its detail.
  std::optional<TCoup> Refuse;
};

// The file's end against the one the plies give.
std::string Verifie(const TPartieJouee& partie, int coupsMax, const TParcours& d) {
  const Partie::TResultat& r = partie.Resultat;
  const TEtat& fin = d.Fin;
  const bool finie = d.Finie;
  const std::string raison = std::string("« ") + Partie::Nom(r.Raison) + " »";
  // Every reason but a rules end or the limit is one side's failure.
  const bool faute = r.Raison != Partie::TRaison::Fin && r.Raison != Partie::TRaison::Limite;
  // The rules' end and the file's Fin must agree both ways.
  if (r.Raison == Partie::TRaison::Fin && !finie) {
    return "le fichier la dit finie, mais les règles la poursuivent après son dernier coup";
  }
  if (r.Raison != Partie::TRaison::Fin && finie) {
    return "les règles la finissent après son dernier coup, le fichier l'arrête pour la raison " +
           raison;
  }
  // The count includes the opening's plies, as Parcourt's limit does: with coupsMax 200, exactly
  // 200 plies reach it.
  const bool limite = d.Plis >= static_cast<std::size_t>(coupsMax);
  if (r.Raison == Partie::TRaison::Limite && !limite) {
    return "le fichier l'arrête à la limite de " + std::to_string(coupsMax) + " coups après " +
           std::to_string(d.Plis) + " coups seulement";
  }
  // Nobody plays past the limit, so no fault can come after it.
  if (faute && limite) {
    return "le fichier donne une faute " + raison + " après la limite de " +
           std::to_string(coupsMax) + " coups, quand plus personne ne jouait";
  }
  // A culprit is named exactly when there is a fault.
  if (faute != (r.Fautif != 0)) {
    return faute ? "le fichier ne dit pas quel côté a commis la faute " + raison
                 : "le fichier nomme un fautif pour une partie finie pour la raison " + raison;
  }
  // A fault belongs to the side to move, unless Partie::FauteHorsDeSonTour allows its reason and
  // detail.
  if (faute && r.Fautif != fin.Trait && !Partie::FauteHorsDeSonTour(r.Raison, r.Detail)) {
    return "le fichier donne la faute au " + Cote(r.Fautif) + ", mais c'était au " +
           Cote(fin.Trait) + " de jouer";
  }
  if (r.Raison == Partie::TRaison::Illegal) {
    if (!d.Refuse) return "le coup illégal n'est pas noté dans son détail « " + r.Detail + " »";
    // The refused move was tried on the position after every accepted ply, with the same side to
    // move.
    if (PourquoiIllegal(fin.Plateau, *d.Refuse, fin.Trait).empty()) {
      return "le coup " + r.Detail + " que le fichier dit illégal est légal";
    }
  }
  if (r.Pions != fin.Pions) {
    return "le fichier compte " + Comptes(r.Pions) + " ; ses coups donnent " + Comptes(fin.Pions);
  }
  // The winner is recomputed from the culprit and the replayed counts, never taken from the file.
  const int gagnant = Partie::Gagnant(r.Fautif, fin.Pions);
  if (r.Gagnant != gagnant) {
    return "le fichier donne la victoire au " + Cote(r.Gagnant) + ", les règles au " +
           Cote(gagnant);
  }
  return {};
}

// Plays the opening's plies and the players' moves from the start position, into `d`, and
// into `garde` the positions when it is given. The message is made only for a ply at fault:
// most games have none.
std::string Parcourt(const TPartieJouee& partie, int coupsMax, TParcours& d, TRejeu* garde) {
  std::string erreur;
  std::optional<std::vector<TCoup>> coups = Ouverture(partie.Ouverture, erreur);
  if (!coups) return erreur;
  const std::size_t ouverture = coups->size();
  coups->insert(coups->end(), partie.Resultat.Coups.begin(), partie.Resultat.Coups.end());
  TPlateau& p = d.Fin.Plateau;
  // The position is reset here because d may be reused.
  Regles::PositionDepart(p);
  d.Fin.Trait = VORPEX_JOUEUR1;
  d.Fin.Pions = Regles::Compte(p);
  if (garde) {
    garde->PlisOuverture = ouverture;
    garde->Etats.push_back(d.Fin);
  }
  for (std::size_t i = 0; i < coups->size(); ++i) {
    const TCoup coup = (*coups)[i];
    const std::uint8_t trait = d.Fin.Trait;
    // Opening plies are never past the limit. With coupsMax 100 and 4 opening plies, index 100
    // (the 101st ply) is refused.
    const bool apresLimite = i >= ouverture && i >= static_cast<std::size_t>(coupsMax);
    // Checks run in order: after the end, then past the limit, then illegal. The first that holds
    // gives the message.
    if (d.Finie || apresLimite || !Regles::EstLegal(p, coup, trait)) {
      const std::string ici =
          "le coup " + std::to_string(i + 1) + " (" + Regles::Notation(coup) + ")";
      if (d.Finie) return ici + " vient après la fin de la partie";
      if (apresLimite)
        return ici + " vient après la limite de " + std::to_string(coupsMax) + " coups";
      return ici + " n'est pas légal pour le " + Cote(trait) + " : " +
             PourquoiIllegal(p, coup, trait);
    }
    if (i >= ouverture) ++d.Coups[static_cast<std::size_t>(trait - 1)];
    Regles::AppliqueCoup(p, coup, trait);
    // Gives the next side to move, the counts and whether the rules end the game.
    const Regles::TSuite suite = Regles::ApresCoup(p, trait);
    d.Fin.Trait = suite.Trait;
    d.Fin.Pions = suite.NbPions;
    d.Finie = suite.Finie;
    ++d.Plis;
    if (garde) {
      garde->Plis.push_back({coup, trait});
      garde->Etats.push_back(d.Fin);
    }
  }
  // The refused move is read only after every recorded ply has replayed.
  if (partie.Resultat.Raison == Partie::TRaison::Illegal) {
    d.Refuse = Partie::LitRefuse(partie.Resultat.Detail);
  }
  return Verifie(partie, coupsMax, d);
}

// The opening that the seed draws for the game's pair, or why it is another.
std::string OuvertureTiree(const TPartieJouee& partie, const TIdentite& id) {
  // Openings taken from a file are not drawn from the seed, so they are not checked here.
  if (!id.FichierOuvertures.empty()) return {};
  const Ouvertures::TOuverture tiree = Ouvertures::Aleatoire(
      id.Graine, static_cast<std::uint64_t>(partie.RangOuverture()), id.PlisOuverture);
  if (Ouvertures::DepuisTexte(partie.Ouverture) == tiree) return {};
  return "son ouverture n'est pas celle que la graine " + std::to_string(id.Graine) +
         " donne à la paire " + std::to_string(partie.RangOuverture() + 1) + " (" +
         Ouvertures::Texte(tiree) + ")";
}

// A thinking time for each move each side made, for the illegal move that ended a game, and
// for the move over the time limit that did (files written before it was measured lack it).
std::string Mesures(const TPartieJouee& partie, const TParcours& d) {
  const Partie::TResultat& r = partie.Resultat;
  for (int cote : {1, 2}) {
    const bool fautif = r.Fautif == cote;
    // The culprit of an illegal move or a timeout made one more timed move, the one that ended the
    // game.
    const std::size_t attendus =
        d.Coups[static_cast<std::size_t>(cote - 1)] +
        (fautif && (r.Raison == Partie::TRaison::Illegal || r.Raison == Partie::TRaison::Temps)
             ? 1
             : 0);
    const std::size_t mesures = r.Reflexion[static_cast<std::size_t>(cote - 1)].Ns.size();
    // Files without the late move's time have one measure fewer, and that shortfall alone is
    // accepted.
    const bool ancien = fautif && r.Raison == Partie::TRaison::Temps && mesures + 1 == attendus;
    if (mesures != attendus && !ancien) {
      return "le fichier mesure " + std::to_string(mesures) + " temps de réflexion pour le " +
             Cote(cote) + ", qui a joué " + std::to_string(attendus) + " fois";
    }
  }
  return {};
}

}  // namespace

std::string PourquoiIllegal(const TPlateau& p, TCoup coup, std::uint8_t couleur) {
  // Each test returns the first reason that holds, in this order. Empty means all of them pass.
  if (!Regles::SurLePlateau(coup)) return "il sort du damier";
  const std::uint8_t depart = Regles::Case(p, TCoupColDep(coup), TCoupLigDep(coup));
  if (depart == VORPEX_VIDE) return "sa case de départ est vide";
  if (depart != couleur) return "sa case de départ porte un pion adverse";
  if (Regles::Case(p, TCoupColArr(coup), TCoupLigArr(coup)) != VORPEX_VIDE) {
    return "sa case d'arrivée est occupée";
  }
  if (!Regles::APortee(coup)) return "sa case d'arrivée est à plus de deux cases";
  return {};
}

std::optional<TRejeu> Rejoue(const TPartieJouee& partie, int coupsMax, std::string& erreur) {
  TRejeu rejeu;
  TParcours d;
  // The positions go into rejeu only because its address is passed.
  erreur = Parcourt(partie, coupsMax, d, &rejeu);
  if (!erreur.empty()) return std::nullopt;
  // Refuse is copied only after Parcourt has passed.
  rejeu.Refuse = d.Refuse;
  return rejeu;
}

bool Recoupe(const TPartieJouee& partie, const TIdentite& id, std::string& erreur) {
  std::string faute = OuvertureTiree(partie, id);
  TParcours d;
  // Each check runs only if the one before passed. Mesures needs the move counts Parcourt leaves
  // in d.
  if (faute.empty()) faute = Parcourt(partie, id.CoupsMax, d, nullptr);
  if (faute.empty()) faute = Mesures(partie, d);
  if (faute.empty()) return true;
  erreur = "la partie " + std::to_string(partie.Numero) + " ne se rejoue pas : " + faute;
  return false;
}

}  // namespace Rejeu
