/*
 * Builds the data that every form of the end-of-run summary reads, and the French sentences those
 * forms share. The constructor copies each registered player's name and file, by index in the
 * order Journal::Inscrits gives. For a tournament it turns the crosstable's pairwise wins into a
 * rating list, and the per-player sections then follow that list's order; a match keeps A then B.
 * The free functions each return text built from the bilan, identity or run course passed to them.
 * TSommaire keeps references, so those three objects must outlive it.
 */
#include "rapport/Sommaire.h"

#include <algorithm>

#include "journal/Appellations.h"

using Typographie::TTypo;

TSommaire::TSommaire(const TBilan& bilan, const TIdentite& identite,
                     const TDeroulement& deroulement)
    : Bilan(bilan), Identite(identite), Deroulement(deroulement) {
  for (const TIdentite::TJoueur& j : Journal::Inscrits(identite)) {
    Noms.push_back(j.Nom);
    Fichiers.push_back(j.Fichier);
  }
  if (!Tournoi()) {
    Ordre = {kA, kB};
    return;
  }
  const TTableCroisee& table = bilan.Table();
  const int n = table.Joueurs();
  // Only off-diagonal cells are filled, so a player's games against itself are never read. The
  // rating is then fitted from these win counts and the bilan's anchor.
  Classement::TVictoires victoires(n);
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) {
      if (i != j) victoires(i, j) = table.Victoires(i, j);
    }
  }
  Liste = Classement::Calcule(victoires, bilan.Ancre());
  Ordre = Liste.Ordre;
}

std::string TSommaire::Joueur(int i) const {
  const std::string& nom = Noms[static_cast<std::size_t>(i)];
  // A match prefixes the letter and two spaces, giving "A  Naif"; a tournament prints the bare
  // name.
  return Tournoi() ? nom : LettreDe(i) + std::string("  ") + nom;
}

bool TSommaire::Grille() const {
  // This dereferences Identite.Tournoi, so it may only be called for a tournament. A round-robin
  // of more than 24 players gets the pair list instead of a grid.
  return Identite.Tournoi->Format == TFormat::ToutesRondes && Bilan.Joueurs() <= 24;
}

std::string Decision(const TBilan& b) {
  return b.Decide() ? std::string(NomDecision(b.Decision())) + " acceptée"
                    : std::string("en cours");
}

std::string Arret(const TSommaire& s, TTypo typo) {
  using Typographie::Entier;
  const TBilan& b = s.Bilan;
  const TIdentite& id = s.Identite;
  const TDeroulement& d = s.Deroulement;
  const std::string le = std::string("Le ") + s.Quoi();
  const int total = id.Tranche.NbParties(id.Parties);
  const std::string sur = " sur " + Entier(total, typo);
  // The order of the checks picks the sentence: a live run, then an SPRT decision, an
  // interruption, missing games, an empty slice, an early stop, and lastly a full slice. For
  // example, 120 games of 200 with none of the earlier cases gives "Le … s'est arrêté après 120
  // parties sur 200."
  if (d.EnCours > 0) {
    return le + " est en cours : " + Typographie::Accorde(b.Parties(), "partie", typo) + sur +
           " jouées ; cette page se met à jour toutes les " + std::to_string(d.EnCours) +
           " secondes.";
  }
  if (b.Decide()) {
    const bool h1 = b.Decision() == Stats::TDecision::H1;
    return le + " s'est arrêté à la partie " + Entier(b.Decisive(), typo) + sur +
           " : le logarithme du rapport de vraisemblance (LLR) a atteint " +
           Typographie::Decimal(b.LLR(), 2, typo) + ", au-delà de la borne de " +
           (h1 ? "H1" : "H0") + " (" +
           Typographie::Decimal(h1 ? b.Sprt()->BorneHaute() : b.Sprt()->BorneBasse(), 2, typo) +
           ") ; le SPRT accepte " +
           (h1 ? "H1 : " + Typographie::H1(*b.Sprt(), typo)
               : "H0 : " + Typographie::H0(*b.Sprt(), typo)) +
           ".";
  }
  const std::string jouees = Typographie::Accorde(b.Parties(), "partie", typo) + sur;
  if (d.Interrompu) return le + " a été interrompu après " + jouees + ".";
  if (d.Manquantes > 0) {
    return "Résultat partiel : " + jouees + ", il en manque " + Entier(d.Manquantes, typo) + ".";
  }
  if (total == 0) return std::string("Cette tranche ne compte aucune partie du ") + s.Quoi() + ".";
  if (b.Parties() < total) return le + " s'est arrêté après " + jouees + ".";
  // The phrase "de la tranche " is added only when the run covered part of the games. The SPRT
  // clause appears only when an SPRT was configured and reached no decision.
  return "Toutes les " + Entier(total, typo) + " parties prévues " +
         (id.Tranche.Entiere() ? "" : "de la tranche ") + "ont été jouées" +
         (b.Sprt() ? ", sans que le SPRT conclue." : ".");
}

std::vector<std::string> Remarques(const TDeroulement& d, const char* quoi) {
  std::string nom = quoi;
  // The shift by 'a' - 'A' capitalises the first byte, so quoi must be non-empty and begin with a
  // lowercase ASCII letter.
  nom[0] = static_cast<char>(nom[0] - 'a' + 'A');
  std::vector<std::string> remarques;
  if (d.Interrompu) {
    remarques.push_back(nom +
                        " interrompu : ces chiffres sont ceux des parties finies ; --reprendre le "
                        "poursuit.");
  }
  if (d.Manquantes > 0) {
    remarques.push_back("Résultat partiel : il manque " + std::to_string(d.Manquantes) +
                        " parties au " + quoi + " (la première : la partie " +
                        std::to_string(d.PremiereManquante) +
                        ") ; des tranches manquent ou sont inachevées.");
  }
  return remarques;
}

namespace {

// "naif.so (Anna Martin, groupe TP1)": a file and who the roster says wrote it.
std::string QuiEtOu(const std::string& fichier, const std::string& auteur,
                    const std::string& groupe) {
  std::string qui = auteur;
  // An empty author with group "TP1" gives "naif.so (groupe TP1)"; with both empty, only the file
  // name is returned.
  if (!groupe.empty()) qui += (qui.empty() ? "" : ", ") + std::string("groupe ") + groupe;
  return qui.empty() ? fichier : fichier + " (" + qui + ")";
}

}  // namespace

std::vector<std::string> Copies(const TIdentite& id) {
  std::vector<std::string> phrases;
  if (!id.Tournoi) return phrases;
  for (const TTournoi::TInscrit& j : id.Tournoi->Joueurs) {
    if (j.Copies.empty()) continue;
    std::string copies;
    for (std::size_t k = 0; k < j.Copies.size(); ++k) {
      const TTournoi::TCopie& c = j.Copies[k];
      // Copies are joined with commas, and " et " goes before the last one: three copies read "x,
      // y et z".
      copies += (k == 0                     ? ""
                 : k + 1 == j.Copies.size() ? " et "
                                            : ", ") +
                QuiEtOu(c.Fichier, c.Auteur, c.Groupe);
    }
    // The verb and the closing word agree with the count. One copy gives "a … qui joue pour les
    // deux"; several give "ont … tous".
    phrases.push_back("Copie : " + copies + (j.Copies.size() > 1 ? " ont" : " a") +
                      " le même contenu que " + QuiEtOu(j.Fichier, j.Auteur, j.Groupe) +
                      ", qui joue pour " + (j.Copies.size() > 1 ? "tous" : "les deux") + ".");
  }
  return phrases;
}

std::string Ecartees(const TBilan& b, const TDeroulement& d) {
  // The result is empty when the merge set no games aside, or when no decisive game was recorded.
  if (d.Ecartees == 0 || b.Decisive() == 0) return {};
  return "Le SPRT a conclu à la partie " + std::to_string(b.Decisive()) + " (" + Decision(b) +
         ") ; les " + std::to_string(d.Ecartees) +
         " parties jouées après elle par les tranches ne comptent pas.";
}

std::string Fautes(const TBilan::TJoueur& joueur, TTypo typo, std::size_t max) {
  std::string t;
  // At most max faults are spelled out. The rest are counted from NbFautes, not from the stored
  // list: with 5 faults and max 3, three are listed and then ", et " is followed by the count 2
  // agreed with "autre".
  const std::size_t dites = std::min(max, joueur.Fautes.size());
  for (std::size_t k = 0; k < dites; ++k) {
    const TBilan::TFaute& f = joueur.Fautes[k];
    t += (t.empty() ? "" : ", ") + Typographie::Entier(f.Numero, typo) + " (" +
         Partie::Nom(f.Raison) + (f.Detail.empty() ? "" : " : " + f.Detail) + ")";
  }
  const std::int64_t autres = joueur.NbFautes() - static_cast<std::int64_t>(dites);
  if (autres > 0) t += ", et " + Typographie::Accorde(autres, "autre", typo);
  return t;
}
