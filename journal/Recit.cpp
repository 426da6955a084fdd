/*
 * Builds the French account of how a recorded game ended, from its result and the last position of
 * its replay. Fin names the winner, then picks a sentence by the result's reason. It adds the
 * file's detail, except for an illegal move, whose detail the sentence already quotes, and closes
 * with the ply count. Every player is named through Joueur, which finds the side's player and its
 * name through Journal::InscritDe.
 */
#include "journal/Recit.h"

#include "journal/Appellations.h"

namespace Recit {

namespace {

std::string Pions(const Regles::TComptes& n) {
  return std::to_string(n[1]) + " pions au côté 1 contre " + std::to_string(n[2]) + " au côté 2";
}

// Why the rules ended the game, and the count that decided it.
std::string FinReglementaire(const TIdentite& id, const TPartieJouee& p,
                             const Regles::TComptes& n) {
  // A side with no pieces left loses. When n[1] is 0, side 1 is the one named.
  if (n[1] == 0 || n[2] == 0) return Joueur(id, p, n[1] == 0 ? 1 : 2) + " n'a plus de pions.";
  // Equal counts go to side 2: 24 against 24 ends with "; l'égalité va au côté 2."
  const std::string compte = Pions(n) + (n[1] == n[2] ? " ; l'égalité va au côté 2." : ".");
  // n[0] counts the empty squares, so 0 means the board is full.
  if (n[0] == 0) return "Le damier est plein : " + compte;
  return "Aucun côté ne peut plus jouer : " + compte;
}

// The time a side had, as the end of a sentence.
std::string Temps(const TIdentite& id) {
  const std::string coup = "le temps de réflexion de " + std::to_string(id.TempsMaxMs) + " ms";
  // A game time of zero or less means only the per-move time applied.
  if (id.TempsPartieMs <= 0) return coup;
  return coup + " par coup ou celui de sa partie, " + std::to_string(id.TempsPartieMs) + " ms" +
         (id.IncrementMs > 0 ? " plus " + std::to_string(id.IncrementMs) + " ms par coup joué"
                             : std::string());
}

}  // namespace

std::string Joueur(const TIdentite& id, const TPartieJouee& p, int cote) {
  const int j = p.JoueurCote(cote);
  return Journal::InscritDe(id, p, j).Nom + " (" + LettreDe(j) + ", côté " + std::to_string(cote) +
         ")";
}

std::string Fin(const TIdentite& id, const TPartieJouee& p, const Rejeu::TRejeu& d) {
  const Partie::TResultat& r = p.Resultat;
  // Rejoue always pushes the start position, so Etats is never empty here.
  const Rejeu::TEtat& fin = d.Etats.back();
  std::string texte = Joueur(id, p, r.Gagnant) + " gagne.\n";
  // Fautif is 0 when no side is at fault, as at a rules end or the limit, and the name is then
  // left empty.
  const std::string fautif = r.Fautif ? Joueur(id, p, r.Fautif) : std::string();
  switch (r.Raison) {
    case Partie::TRaison::Fin:
      texte += FinReglementaire(id, p, fin.Pions);
      break;
    case Partie::TRaison::Illegal:
      // Verifie refuses an Illegal game whose detail gives no refused move, so a replay from
      // Rejoue always has Refuse set here.
      texte += fautif + " a joué un coup illégal, " + r.Detail + " : " +
               Rejeu::PourquoiIllegal(fin.Plateau, *d.Refuse, fin.Trait) + ".";
      break;
    case Partie::TRaison::Plantage:
      texte += fautif + " a planté.";
      break;
    case Partie::TRaison::Temps:
      texte += fautif + " a dépassé " + Temps(id) + ".";
      break;
    case Partie::TRaison::Reponse:
      texte += fautif + " a donné une réponse invalide.";
      break;
    case Partie::TRaison::Memoire:
      texte += fautif + " a dépassé la limite de mémoire de " + std::to_string(id.MemoireMaxMo) +
               " Mio.";
      break;
    case Partie::TRaison::Limite:
      texte += "La partie a atteint la limite de " + std::to_string(id.CoupsMax) +
               " coups : " + Pions(fin.Pions) +
               (fin.Pions[1] == fin.Pions[2] ? " ; l'égalité va au côté 2." : ".");
      break;
    default:  // a failure of a kind the runner may learn to tell later
      texte += fautif + " a perdu sur une faute « " + Partie::Nom(r.Raison) + " ».";
      break;
  }
  // The illegal move's detail is already quoted in its sentence.
  if (r.Raison != Partie::TRaison::Illegal && !r.Detail.empty()) {
    texte += "\nDétail : " + r.Detail;
  }
  texte += '\n';
  // Plis counts the opening's plies too. For example, 40 plies with 4 of opening give "40 coups,
  // dont 4 d'ouverture."
  texte += std::to_string(d.Plis.size()) + " coups";
  if (d.PlisOuverture) texte += ", dont " + std::to_string(d.PlisOuverture) + " d'ouverture";
  texte += '.';
  return texte;
}

}  // namespace Recit
