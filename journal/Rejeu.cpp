#include "Rejeu.h"

#include <cstring>
#include <sstream>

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

// The file's end against the one the plies give: `finie` when the rules ended the game
// after its last ply.
std::string Verifie(const TPartieJouee& partie, int coupsMax, const TRejeu& d, bool finie) {
  const Partie::TResultat& r = partie.Resultat;
  const TEtat& fin = d.Etats.back();
  const std::string raison = std::string("« ") + Partie::Nom(r.Raison) + " »";
  const bool faute = r.Raison != Partie::TRaison::Fin && r.Raison != Partie::TRaison::Limite;
  if (r.Raison == Partie::TRaison::Fin && !finie) {
    return "le fichier la dit finie, mais les règles la poursuivent après son dernier coup";
  }
  if (r.Raison != Partie::TRaison::Fin && finie) {
    return "les règles la finissent après son dernier coup, le fichier l'arrête pour la raison " +
           raison;
  }
  if (r.Raison == Partie::TRaison::Limite && d.Plis.size() < static_cast<std::size_t>(coupsMax)) {
    return "le fichier l'arrête à la limite de " + std::to_string(coupsMax) + " coups après " +
           std::to_string(d.Plis.size()) + " coups seulement";
  }
  if (faute != (r.Fautif != 0)) {
    return faute ? "le fichier ne dit pas quel côté a commis la faute " + raison
                 : "le fichier nomme un fautif pour une partie finie pour la raison " + raison;
  }
  if (faute && r.Fautif != fin.Trait) {
    return "le fichier donne la faute au " + Cote(r.Fautif) + ", mais c'était au " +
           Cote(fin.Trait) + " de jouer";
  }
  if (r.Raison == Partie::TRaison::Illegal) {
    if (!d.Refuse) return "le coup illégal n'est pas noté dans son détail « " + r.Detail + " »";
    if (PourquoiIllegal(fin.Plateau, *d.Refuse, fin.Trait).empty()) {
      return "le coup " + r.Detail + " que le fichier dit illégal est légal";
    }
  }
  if (r.Pions != fin.Pions) {
    return "le fichier compte " + Comptes(r.Pions) + " ; ses coups donnent " + Comptes(fin.Pions);
  }
  const int gagnant = r.Fautif ? 3 - r.Fautif : Regles::Gagnant(fin.Pions);
  if (r.Gagnant != gagnant) {
    return "le fichier donne la victoire au " + Cote(r.Gagnant) + ", les règles au " +
           Cote(gagnant);
  }
  return {};
}

}  // namespace

std::string PourquoiIllegal(const TPlateau& p, TCoup coup, std::uint8_t couleur) {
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
  std::optional<std::vector<TCoup>> coups = Ouverture(partie.Ouverture, erreur);
  if (!coups) return std::nullopt;
  TRejeu d;
  d.PlisOuverture = coups->size();
  coups->insert(coups->end(), partie.Resultat.Coups.begin(), partie.Resultat.Coups.end());

  TPlateau p;
  Regles::PositionDepart(p);
  std::uint8_t trait = VORPEX_JOUEUR1;
  bool finie = false;
  const auto retiens = [&d, &p, &trait] {
    TEtat e;
    std::memcpy(e.Plateau, p, sizeof p);
    e.Trait = trait;
    e.Pions = Regles::Compte(p);
    d.Etats.push_back(e);
  };
  retiens();
  for (std::size_t i = 0; i < coups->size(); ++i) {
    const TCoup coup = (*coups)[i];
    const std::string ici =
        "le coup " + std::to_string(i + 1) + " (" + Regles::Notation(coup) + ")";
    if (finie) {
      erreur = ici + " vient après la fin de la partie";
      return std::nullopt;
    }
    if (const std::string pourquoi = PourquoiIllegal(p, coup, trait); !pourquoi.empty()) {
      erreur = ici + " n'est pas légal pour le " + Cote(trait) + " : " + pourquoi;
      return std::nullopt;
    }
    d.Plis.push_back({coup, trait});
    Regles::AppliqueCoup(p, coup, trait);
    const Regles::TSuite suite = Regles::ApresCoup(p, trait);
    trait = suite.Trait;
    finie = suite.Finie;
    retiens();
  }
  if (partie.Resultat.Raison == Partie::TRaison::Illegal) {
    d.Refuse = Partie::LitRefuse(partie.Resultat.Detail);
  }
  erreur = Verifie(partie, coupsMax, d, finie);
  if (!erreur.empty()) return std::nullopt;
  return d;
}

}  // namespace Rejeu
