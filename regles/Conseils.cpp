/*
 * Turns the reason a player lost into advice for its author, written in French. It picks one of
 * two texts: one for a program that answers requests line by line, and one for a library called in
 * process. Illegal and Plantage share a text in both cases, and any other reason, such as Fin or
 * Limite, gets an empty string. The colour goes into the texts that ask the author to replay the
 * failing request or call.
 */
#include "regles/Conseils.h"

namespace Partie {

namespace {

std::string ConseilProgramme(TRaison raison, const std::string& c) {
  switch (raison) {
    case TRaison::Illegal:
    case TRaison::Plantage:
      return "lancez votre programme depuis le dossier de sa description et donnez-lui « vorpex "
             "1 » puis la demande de ce coup, pour la couleur " +
             c + " (après les mêmes demandes si votre joueur garde un état de l'une à l'autre).";
    case TRaison::Temps:
      return "réfléchissez moins longtemps : chaque demande dit les millisecondes permises pour "
             "ce coup ; lisez l'horloge pendant la recherche (time.monotonic(), System.nanoTime(), "
             "performance.now()) et répondez bien avant la limite.";
    // For a program, a Reponse fault is about the form of its answer line and about flushing it.
    case TRaison::Reponse:
      return "répondez à chaque demande par une seule ligne, le coup en notation du jeu "
             "(A1->B2), et videz la sortie (flush) ; écrivez vos messages sur la sortie d'erreur.";
    case TRaison::Memoire:
      return "votre joueur a dépassé la mémoire permise (--memoire-max), qui compte tout "
             "l'espace d'adressage du programme : allouez moins.";
    default:
      return {};
  }
}

}  // namespace

std::string Conseil(TRaison raison, int couleur, bool programme) {
  const std::string c = std::to_string(couleur);
  // The program branch is chosen before any switch, so each reason gets exactly one of the two
  // texts.
  if (programme) return ConseilProgramme(raison, c);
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
      // For a library, a Reponse fault is read as the library having written into its own
      // process's memory. The advice therefore points to memory checkers rather than to an output
      // format.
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
