#include "verif/ControlesJeu.h"

#include <cstdio>

#include "hote/Lignes.h"
#include "regles/Regles.h"
#include "stats/Histogramme.h"
#include "verif/ControlesNatifs.h"

namespace Verif {

namespace {

std::string Hexa(TCoup coup) {
  char texte[11];
  std::snprintf(texte, sizeof texte, "0x%08x", coup);
  return texte;
}

// Why the game refuses the move, in the order the rules look at it. A program's move is in
// the notation: it is never off the board.
std::string PourquoiIllegal(const TPlateau& p, TCoup coup, std::uint8_t couleur, bool programme) {
  const int cd = TCoupColDep(coup), ld = TCoupLigDep(coup);
  const int ca = TCoupColArr(coup), la = TCoupLigArr(coup);
  const std::string c = std::to_string(couleur);
  if (!Regles::SurLePlateau(coup)) {
    return "rend " + Hexa(coup) + ", dont un octet dépasse 6 (hors du damier)";
  }
  const std::string debut = programme
                                ? "répond " + Regles::Notation(coup) + ", "
                                : "rend " + Regles::Notation(coup) + " (" + Hexa(coup) + "), ";
  if (Regles::Case(p, cd, ld) != couleur) {
    return debut + "mais la case de départ " + Regles::NomCase(cd, ld) +
           " ne porte pas la couleur " + c;
  }
  if (Regles::Case(p, ca, la) != VORPEX_VIDE) {
    return debut + "mais la case d'arrivée " + Regles::NomCase(ca, la) + " n'est pas vide";
  }
  return debut + "mais l'arrivée est à plus de deux colonnes ou deux lignes du départ";
}

std::string Duree(double ns) {
  char texte[32];
  if (ns < 1e6) {
    std::snprintf(texte, sizeof texte, "%.1f µs", ns / 1e3);
  } else if (ns < 1e9) {
    std::snprintf(texte, sizeof texte, "%.2f ms", ns / 1e6);
  } else {
    std::snprintf(texte, sizeof texte, "%.2f s", ns / 1e9);
  }
  return texte;
}

std::string Pluriel(std::size_t n, const std::string& mot) {
  return std::to_string(n) + " " + mot + (n > 1 ? "s" : "");
}

// The fault that ended a pass, with what the author needs to make the same call.
TConstat Faute(const std::vector<TPositionFixe>& positions, const std::vector<TQuestion>& questions,
               const TPassage& passage, bool apresRechargement, std::chrono::milliseconds limite,
               bool programme) {
  const std::size_t appel = passage.Coups.size();
  const TQuestion& q = questions[appel];
  const TPositionFixe& position = positions[q.Position];
  const THote::TCoupRecu& r = *passage.Faute;
  const std::string couleur = std::to_string(q.Couleur);
  std::string raison = programme ? "pour la couleur " + couleur + ", le programme "
                                 : "ComputeMove(damier, " + couleur + ") ";
  const std::string perdue = " : le jeu lui ferait perdre la partie.";
  if (r.Statut == THote::TStatut::Ok) {
    raison += PourquoiIllegal(position.Plateau, r.Coup, q.Couleur, programme) + perdue;
  } else {
    raison += programme ? r.Detail + perdue : Defaillance(r.Statut, r.Fin, limite, false);
  }
  const std::string depuis =
      programme ? ", demande " + std::to_string(appel + 1) + " depuis son démarrage" +
                      (apresRechargement ? ", dans un second processus" : "")
                : ", appel " + std::to_string(appel + 1) + " depuis le chargement" +
                      (apresRechargement ? ", après un rechargement" : "");
  std::vector<std::string> detail{"position " + std::to_string(q.Position + 1) + " sur " +
                                  std::to_string(positions.size()) + " (" + position.Nom + ")" +
                                  depuis + " ; le damier :"};
  for (std::string& ligne : DamierEnTexte(position.Plateau)) detail.push_back(std::move(ligne));
  if (programme) {
    std::string demande = Lignes::Coup(position.Plateau, q.Couleur, limite, std::nullopt);
    demande.pop_back();
    detail.push_back("la demande : " + demande);
    return {"jeu", TEtat::Echoue, raison,
            "lancez votre programme depuis le dossier de sa description et donnez-lui « vorpex "
            "1 » puis cette demande (après les mêmes demandes si votre joueur garde un état de "
            "l'une à l'autre).",
            std::move(detail)};
  }
  return {"jeu", TEtat::Echoue, raison,
          "rejouez cet appel sous un débogueur, sur ce damier et pour la couleur " + couleur +
              " (après les mêmes appels si votre joueur garde un "
              "état d'un appel à l'autre).",
          std::move(detail)};
}

TConstat Reflexion(const TPassage& premier, const TPassage* second, bool programme) {
  THistogramme h;
  for (const TPassage* passage : {&premier, second}) {
    if (!passage) continue;
    for (std::uint64_t ns : passage->Ns) h.Ajoute(ns);
  }
  return {"réflexion",
          TEtat::Information,
          "médiane " + Duree(static_cast<double>(h.Quantile(0.5))) + ", 99e centile " +
              Duree(static_cast<double>(h.Quantile(0.99))) + ", maximum " +
              Duree(static_cast<double>(h.Max())) + " sur " + Pluriel(h.Nombre(), "coup") +
              (programme ? " (mesurés de la demande écrite à la réponse lue"
                         : " (mesurés autour de ComputeMove") +
              " ; médiane et centile à 1,6 % près).",
          "",
          {}};
}

TConstat Damier(const TPassage& premier, const TPassage* second) {
  std::size_t ecrits = premier.PlateauxEcrits, coups = premier.Coups.size();
  if (second) ecrits += second->PlateauxEcrits, coups += second->Coups.size();
  if (ecrits == 0) {
    return {"damier", TEtat::Information, "ComputeMove n'écrit pas dans le damier reçu.", "", {}};
  }
  return {"damier",
          TEtat::Information,
          "ComputeMove écrit dans le damier reçu (" + std::to_string(ecrits) + " appels sur " +
              std::to_string(coups) + ") : permis, le jeu ne relit pas sa copie.",
          "",
          {}};
}

TConstat Rechargement(const std::vector<TPositionFixe>& positions,
                      const std::vector<TQuestion>& questions, const TPassage& premier,
                      const TPassage& second, bool gardee, bool programme) {
  const std::string frais = programme ? "après un démarrage frais" : "après un chargement frais";
  TConstat c{"rechargement", TEtat::Information, "", "", {}};
  if (gardee) {
    c.Raison =
        "le système garde la bibliothèque chargée après sa libération : quand le jeu la "
        "libère puis la recharge, ses variables globales gardent leurs valeurs (ici, "
        "chaque chargement frais s'est fait dans un nouveau processus). ";
    c.AFaire =
        "si ce n'est pas voulu, compilez avec -fvisibility=hidden : en C++, une "
        "variable statique visible d'une fonction inline ou d'un modèle empêche le "
        "déchargement.";
  }
  std::size_t differents = 0, premierDifferent = 0;
  for (std::size_t i = premier.Coups.size(); i-- > 0;) {
    if (premier.Coups[i] != second.Coups[i]) ++differents, premierDifferent = i;
  }
  std::string constat;
  if (differents == 0) {
    constat = frais + ", le joueur rejoue les mêmes " + std::to_string(premier.Coups.size()) +
              " coups : il repart de zéro.";
  } else {
    const TQuestion& q = questions[premierDifferent];
    constat = frais + ", " + std::to_string(differents) + " coups sur " +
              std::to_string(premier.Coups.size()) + " diffèrent, le premier à l'appel " +
              std::to_string(premierDifferent + 1) + " (" + positions[q.Position].Nom +
              ", couleur " + std::to_string(q.Couleur) +
              ") : son jeu dépend d'autre chose que de ses appels depuis le chargement, alors que "
              "chaque chargement frais se fait dans un processus neuf (l'heure, un hasard du "
              "système comme std::random_device ou /dev/urandom, une adresse mémoire, l'ordre de "
              "ses fils d'exécution, une mémoire non initialisée…), et sa signature aussi.";
    if (c.AFaire.empty()) {
      c.AFaire =
          "pour des parties reproductibles, tirez vos nombres d'une graine fixe, et que vos "
          "choix ne dépendent ni de l'heure, ni d'une adresse, ni de l'ordre de vos fils "
          "d'exécution.";
    }
  }
  if (!c.Raison.empty()) constat[0] = static_cast<char>(constat[0] - 'a' + 'A');
  c.Raison += constat;
  return c;
}

}  // namespace

TPassage Passe(THote& hote, const std::vector<TPositionFixe>& positions,
               const std::vector<TQuestion>& questions, std::chrono::milliseconds limite) {
  TPassage passage;
  for (const TQuestion& q : questions) {
    const TPlateau& p = positions[q.Position].Plateau;
    const THote::TCoupRecu r = hote.Joue(p, q.Couleur, limite);
    if (r.Statut != THote::TStatut::Ok || !Regles::EstLegal(p, r.Coup, q.Couleur)) {
      passage.Faute = r;
      break;
    }
    passage.Coups.push_back(r.Coup);
    passage.Ns.push_back(r.Ns);
    passage.PlateauxEcrits += r.PlateauEcrit ? 1 : 0;
  }
  return passage;
}

TJeu ConstatsJeu(const std::vector<TPositionFixe>& positions,
                 const std::vector<TQuestion>& questions, const TPassage& premier,
                 const TPassage* second, bool gardee, std::chrono::milliseconds limite,
                 bool programme) {
  TJeu jeu;
  if (premier.Faute) {
    jeu.Constats.push_back(Faute(positions, questions, premier, false, limite, programme));
  } else if (second && second->Faute) {
    jeu.Constats.push_back(Faute(positions, questions, *second, true, limite, programme));
  } else {
    const char* depuis = programme ? " fixes, pour chaque couleur qui peut y jouer, depuis un "
                                     "démarrage"
                                   : " fixes, pour chaque couleur qui peut y jouer, depuis un "
                                     "chargement frais";
    const char* encore = programme ? ", puis à nouveau dans un nouveau processus."
                                   : ", puis à nouveau après un rechargement.";
    jeu.Constats.push_back({"jeu",
                            TEtat::Reussi,
                            Pluriel(questions.size(), "coup") + " légaux sur " +
                                Pluriel(positions.size(), "position") + depuis +
                                (second ? encore : "."),
                            "",
                            {}});
    jeu.Signature = Signature(premier.Coups);
  }
  if (!premier.Coups.empty()) {
    jeu.Constats.push_back(Reflexion(premier, second, programme));
    // A program is given the board as text: there is no copy of it to write into.
    if (!programme) jeu.Constats.push_back(Damier(premier, second));
  }
  if (second && !premier.Faute && !second->Faute) {
    jeu.Constats.push_back(Rechargement(positions, questions, premier, *second, gardee, programme));
  }
  return jeu;
}

}  // namespace Verif
