#include "regles/Conseils.h"

namespace Partie {

std::string Conseil(TRaison raison, int couleur) {
  const std::string c = std::to_string(couleur);
  switch (raison) {
    case TRaison::Illegal:
    case TRaison::Plantage:
      return "rejouez cet appel sous un débogueur, sur ce damier et pour la couleur " + c +
             " (après les mêmes appels si votre joueur garde un état d'un appel à l'autre).";
    case TRaison::Temps:
      return "réfléchissez moins longtemps : limitez la profondeur de votre recherche, ou lisez "
             "l'horloge pendant la recherche (clock_gettime, std::chrono::steady_clock) et "
             "jouez le meilleur coup trouvé bien avant la limite ; vorpex-verif --temps-max MS "
             "essaie votre joueur à la limite du tournoi.";
    case TRaison::Reponse:
      return "votre bibliothèque a écrit dans la mémoire de son processus (un tableau dépassé, "
             "un pointeur faux) : cherchez où avec -fsanitize=address ou valgrind, sur ce damier "
             "et pour la couleur " +
             c + ".";
    case TRaison::Memoire:
      return "votre joueur a dépassé la mémoire permise (--memoire-max) : allouez moins, des "
             "tables plus petites par exemple, et rendez ce qui ne sert plus.";
    default:
      return {};
  }
}

}  // namespace Partie
