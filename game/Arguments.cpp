/*
 * Parses the desktop game's command line into a TArguments. The loop stops at the first error.
 * Each option takes its value either attached with "=" or from the next argument. After the loop,
 * --revoir and --partie must come together, unless help was asked for.
 */
#include "game/Arguments.h"

QString UsageVorpex() {
  return QStringLiteral(
      "Usage : Vorpex [--revoir FICHIER.jsonl --partie N]\n"
      "  sans argument          ouvre le jeu\n"
      "  --revoir F --partie N  revoit la partie N du fichier F d'un match ou d'un tournoi\n"
      "                         (vorpex-arene, ou Jeu › Enregistrer la partie…) : Droite,\n"
      "                         Gauche, Début, Fin, Espace, ou un clic sur un coup de la liste\n"
      "  --aide                 affiche cette aide\n");
}

TArguments LitArguments(const QStringList& arguments) {
  TArguments ligne;
  bool partieDonnee = false;
  for (qsizetype i = 0; i < arguments.size() && ligne.Erreur.isEmpty(); ++i) {
    QString option = arguments[i], valeur;
    const qsizetype egal = option.indexOf(QLatin1Char('='));
    // A value is attached only to an option starting with "--" that has "=" past its first
    // character. For example, "--partie=3" gives option "--partie" and value "3", while "-p=3"
    // stays whole and is rejected as unknown.
    const bool attachee = option.startsWith(QStringLiteral("--")) && egal > 0;
    if (attachee) {
      valeur = option.mid(egal + 1);
      option.truncate(egal);
    }
    if (option == QStringLiteral("--aide") || option == QStringLiteral("--help")) {
      ligne.Aide = true;
      // Help takes no value, and the remaining arguments are still checked.
      continue;
    }
    if (option != QStringLiteral("--revoir") && option != QStringLiteral("--partie")) {
      ligne.Erreur = QStringLiteral("argument inconnu « %1 »").arg(arguments[i]);
      break;
    }
    if (!attachee) {
      if (i + 1 >= arguments.size()) {
        ligne.Erreur = QStringLiteral("il manque la valeur de %1").arg(option);
        break;
      }
      // The next argument is taken as the value even if it looks like an option. For example,
      // "--revoir --aide" names a file "--aide".
      valeur = arguments[++i];
    }
    if (option == QStringLiteral("--revoir")) {
      ligne.Revoir = valeur;
      if (valeur.isEmpty()) ligne.Erreur = QStringLiteral("--revoir attend un fichier de match");
    } else {
      bool nombre = false;
      // "3x" fails the conversion, and "0" fails the range check. In both cases --partie still
      // counts as given.
      ligne.Partie = valeur.toInt(&nombre);
      partieDonnee = true;
      if (!nombre || ligne.Partie < 1) {
        ligne.Erreur =
            QStringLiteral("« %1 » n'est pas un numéro de partie (un entier à partir de 1)")
                .arg(valeur);
      }
    }
  }
  // With help asked for, a lone --revoir or --partie is not an error.
  if (ligne.Erreur.isEmpty() && !ligne.Aide) {
    if (!ligne.Revoir.isEmpty() && !partieDonnee) {
      ligne.Erreur = QStringLiteral("il manque le numéro de la partie à revoir (--partie N)");
    } else if (ligne.Revoir.isEmpty() && partieDonnee) {
      ligne.Erreur = QStringLiteral("--partie ne s'emploie qu'avec --revoir FICHIER");
    }
  }
  return ligne;
}
