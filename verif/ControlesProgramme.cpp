/*
 * Builds the findings for a player that runs as a program: its description first, then whether it
 * starts and answers « vorpex 1 », then its name. A failed start gives a single failure. Its
 * advice is chosen by the first words of the host's reason. A successful start reports the name
 * and applies the game's name rules through NomDansLeJeu.
 */
#include "verif/ControlesProgramme.h"

#include <filesystem>

#include "verif/ControlesNatifs.h"

namespace Verif {

namespace {

// What to do about a failed start, by the words of its reason.
struct TRemede {
  const char* Debut;
  const char* AFaire;
};

// Tried in order with starts_with, and the first entry whose Debut opens the reason wins. A reason
// that matches no entry gets the general advice at the end of Remede.
constexpr TRemede kRemedes[] = {
    {"sa description",
     "corrigez-la : une ligne « commande = … » (le programme et ses arguments, "
     "sans shell), au plus une ligne « nom = … » ; voyez sdk/README.md."},
    {"le programme « ",
     "le bac ne montre du système que /usr : installez l'interpréteur avec "
     "les paquets du système, ou nommez un programme de votre dossier par son "
     "chemin (./mon_joueur)."},
    {"s'est arrêté",
     "lancez la commande vous-même depuis le dossier de la description et tapez "
     "« vorpex 1 » : sa sortie d'erreur, relayée plus haut, dit pourquoi il "
     "s'arrête ; dans le bac, il ne voit que les fichiers que sa commande nomme et "
     "n'écrit aucun fichier."},
    {"ne répond pas",
     "lisez une ligne de l'entrée standard, répondez « nom VotreNom » et videz "
     "la sortie standard (flush), faute de quoi la réponse reste dans son tampon."},
    {"répond", "répondez à « vorpex 1 » par « nom VotreNom », sur une seule ligne."},
    {"le nom",
     "donnez un nom en Windows-1252, sans caractère de contrôle, de 255 caractères au "
     "plus."},
    {"a écrit",
     "n'écrivez sur la sortie standard que vos réponses, chacune sur une ligne ; vos "
     "messages vont sur la sortie d'erreur."},
};

std::string Remede(const std::string& raison) {
  for (const TRemede& r : kRemedes) {
    if (raison.starts_with(r.Debut)) return r.AFaire;
  }
  return "lancez la commande vous-même depuis le dossier de la description et donnez-lui « vorpex "
         "1 » : voyez sdk/README.md pour le protocole.";
}

std::string Commande(const std::vector<std::string>& mots) {
  std::string texte;
  for (const std::string& m : mots) texte += (texte.empty() ? "" : " ") + m;
  return texte;
}

}  // namespace

TConstat ConstatDescription(const Description::TDescription& d) {
  std::string vus;
  // Each file the description names is shown relative to its folder: /d/j/poids.bin under /d/j
  // shows as poids.bin.
  for (const std::string& n : d.Nommes) {
    vus +=
        (vus.empty() ? "" : ", ") + std::filesystem::path(n).lexically_relative(d.Dossier).string();
  }
  return {"description",
          TEtat::Reussi,
          "commande « " + Commande(d.Commande) + " », lancée dans " + d.Dossier +
              " ; de ce dossier, le programme voit sa description" +
              (vus.empty() ? std::string() : " et " + vus) + ", rien d'autre.",
          "",
          {}};
}

std::vector<TConstat> ConstatsDemarrage(const THote::TJugement& jugement) {
  // Without a usable start, examen.Detail carries the host's reason and is the only finding
  // returned.
  if (!jugement.Utilisable) {
    const std::string& raison = jugement.Examen.Detail;
    return {{"démarrage",
             TEtat::Echoue,
             "le programme ne démarre pas : " + raison + " ; le jeu l'écarterait à son démarrage.",
             Remede(raison),
             {}}};
  }
  std::vector<TConstat> constats{
      {"démarrage", TEtat::Reussi, "le programme démarre et répond à « vorpex 1 ».", "", {}},
      {"nom", TEtat::Reussi, "« " + NomLisible(jugement.Nom()) + " ».", "", {}}};
  NomDansLeJeu(jugement.Nom(), constats);
  return constats;
}

}  // namespace Verif
