/*
 * Plays a player's games as a match would and turns what it did into the checker's findings. Passe
 * reloads the host for every game of the plan and asks the player only when its own colour has the
 * move, with the other side's moves coming from CoupAdverse. It stops at the first failed call or
 * illegal move and keeps that answer in Faute. After the games it reloads once more to ask about
 * the positions at the rules' edges. ConstatsJeu then reports the first pass's fault, or else the
 * second pass's, or else a success and a signature, followed by the timing, board and reload
 * findings.
 */
#include "verif/ControlesJeu.h"

#include <algorithm>
#include <cstdio>

#include "hote/Lignes.h"
#include "regles/Conseils.h"
#include "regles/Regles.h"
#include "stats/Histogramme.h"
#include "verif/ControlesNatifs.h"

namespace Verif {

namespace {

// Ten characters plus the terminator, for example A1->A4 printed as 0x00030000.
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
  // The order picks the reason when several apply; this test comes first, so the cells are read
  // only with coordinates of at most 6.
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
  // Reached only when the start holds the colour and the arrival is empty, so distance is the one
  // reason left in this order.
  return debut + "mais l'arrivée est à plus de deux colonnes ou deux lignes du départ";
}

// The unit follows the size: 250000 ns gives "250.0 µs", 3500000 ns gives "3.50 ms" and 2e9 ns
// gives "2.00 s".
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

// Only n > 1 takes the s, so 0 and 1 stay singular: "1 coup", "0 coup", "2 coups".
std::string Pluriel(std::size_t n, const std::string& mot) {
  return std::to_string(n) + " " + mot + (n > 1 ? "s" : "");
}

// The fault that ended a pass, with what the author needs to make the same call.
TConstat Faute(const TPassage& passage, bool apresRechargement, std::chrono::milliseconds limite,
               bool programme) {
  const std::vector<TPositionFixe>& positions = passage.Positions;
  const std::vector<TQuestion>& questions = passage.Questions;
  // Demande pushes no move for the call that failed, so the count of moves kept is the index of
  // the question it answered; Questions always holds one more entry than Coups here.
  const std::size_t appel = passage.Coups.size();
  const TQuestion& q = questions[appel];
  const TPositionFixe& position = positions[q.Position];
  const THote::TCoupRecu& r = *passage.Faute;
  std::string raison = programme
                           ? "pour la couleur " + std::to_string(q.Couleur) + ", le programme "
                           : "ComputeMove(damier, " + std::to_string(q.Couleur) + ") ";
  // A timeout is worded apart from other failures, with the checker's own measure (FauteNs) set
  // against the limit.
  const bool lent = r.Statut == THote::TStatut::Temps;
  if (r.Statut == THote::TStatut::Ok) {
    raison += PourquoiIllegal(position.Plateau, r.Coup, q.Couleur, programme) +
              " : le jeu lui ferait perdre la partie.";
  } else if (lent) {
    // Slow, not stuck: said with its time against the limit, what a match makes of it.
    raison += "n'a pas joué dans le temps permis, " + std::to_string(limite.count()) +
              " ms (--temps-max) : le vérificateur l'a attendu " +
              Duree(static_cast<double>(passage.FauteNs)) +
              ". Dans l'arène, il perdrait la partie au temps ; dans le jeu, qui n'a pas de "
              "limite, la partie l'attendrait.";
  } else if (programme) {
    raison += r.Detail + " : le jeu lui ferait perdre la partie.";
  } else {
    // A library's crash or hang is worded by Defaillance, as in the native checks.
    raison += Defaillance(r.Statut, r.Fin, limite, false);
  }
  // The call number is one-based, so the first question reads "partie 1 (graine 1), son coup 1,
  // appel 1 de la vérification".
  std::vector<std::string> detail{
      position.Nom + ", appel " + std::to_string(appel + 1) + " de la vérification" +
      (apresRechargement ? ", quand elle rejoue ses parties" : "") + " ; le damier :"};
  for (std::string& ligne : Regles::DamierEnTexte(position.Plateau))
    detail.push_back(std::move(ligne));
  // What to give a program by hand, after its handshake, to ask it the same.
  if (programme) {
    // The request is built as the host would send it for this board and colour, minus its last
    // character, to fit on one detail line.
    std::string demande = Lignes::Coup(position.Plateau, q.Couleur, limite, std::nullopt);
    demande.pop_back();
    detail.push_back("la demande : " + demande);
  }
  // The advice a player's sheet gives for the same fault in a match.
  const Partie::TRaison faute = r.Statut == THote::TStatut::Ok        ? Partie::TRaison::Illegal
                                : lent                                ? Partie::TRaison::Temps
                                : r.Statut == THote::TStatut::Reponse ? Partie::TRaison::Reponse
                                                                      : Partie::TRaison::Plantage;
  const std::string afaire = Partie::Conseil(faute, q.Couleur, programme);
  return {"jeu", TEtat::Echoue, raison, afaire, std::move(detail)};
}

// The times of both passes go into one histogram; the second pass may be null and is then skipped.
TConstat Reflexion(const TPassage& premier, const TPassage* second) {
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
              " (mesurés par le vérificateur, de la remise du damier à la réponse ; médiane et "
              "centile à 1,6 % près).",
          "",
          {}};
}

// Writes and moves are summed over both passes, so 298 means 298 calls across both, out of the
// moves of both.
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

TConstat Rechargement(const TPassage& premier, const TPassage& second, bool gardee,
                      bool programme) {
  const std::string frais = programme ? "démarrage frais" : "chargement frais";
  const std::vector<TPositionFixe>& positions = premier.Positions;
  const std::vector<TQuestion>& questions = premier.Questions;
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
  // Where a move differs the games part: from there on, the count says how far.
  const std::size_t communs = std::min(premier.Coups.size(), second.Coups.size());
  // The walk runs backwards so premierDifferent ends at the lowest index that differs: with
  // differences at calls 4 and 9 it ends at 4.
  for (std::size_t i = communs; i-- > 0;) {
    if (premier.Coups[i] != second.Coups[i]) ++differents, premierDifferent = i;
  }
  // Moves that only the longer pass has count as different: passes of 111 and 108 moves with no
  // other difference give 3.
  differents += std::max(premier.Coups.size(), second.Coups.size()) - communs;
  std::string constat;
  if (differents == 0) {
    constat = "quand ses parties sont rejouées, chacune depuis un " + frais +
              ", le joueur "
              "rejoue les mêmes " +
              std::to_string(premier.Coups.size()) + " coups : il repart de zéro.";
  } else {
    const TQuestion& q = questions[premierDifferent];
    constat = "quand ses parties sont rejouées, " + std::to_string(differents) + " coups sur " +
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
  // When the kept-library sentence comes first, the next one must start with a capital; both
  // versions begin with "quand", so 'q' becomes 'Q'. The arithmetic holds only for a lowercase
  // ASCII first letter.
  if (!c.Raison.empty()) constat[0] = static_cast<char>(constat[0] - 'a' + 'A');
  c.Raison += constat;
  return c;
}

// One move asked for and checked; false, with the fault kept, when the pass ends there.
bool Demande(THote& hote, const TPlateau& p, std::uint8_t couleur, std::chrono::milliseconds limite,
             TPassage& passage) {
  // The checker's own clock times the call, and the time is kept only for a fault; a legal move
  // keeps the host's r.Ns.
  const auto debut = std::chrono::steady_clock::now();
  const THote::TCoupRecu r = hote.Joue(p, couleur, limite);
  // An illegal move keeps its Ok status in Faute, which is how Faute tells it from a failed call.
  if (r.Statut != THote::TStatut::Ok || !Regles::EstLegal(p, r.Coup, couleur)) {
    passage.Faute = r;
    passage.FauteNs = static_cast<std::uint64_t>(
        std::chrono::nanoseconds(std::chrono::steady_clock::now() - debut).count());
    return false;
  }
  // Coups and Ns are pushed together, so they stay index for index.
  passage.Coups.push_back(r.Coup);
  passage.Ns.push_back(r.Ns);
  passage.PlateauxEcrits += r.PlateauEcrit ? 1 : 0;
  return true;
}

}  // namespace

TPassage Passe(THote& hote, const TPlanDeJeu& plan, std::chrono::milliseconds limite,
               const std::function<void(int, std::size_t)>& avance) {
  TPassage passage;
  for (int partie = 0; partie < plan.Parties; ++partie) {
    // Each game in a process that never ran the player, as in a match.
    if (!hote.Recharge()) {
      passage.Echec = hote.Erreur();
      return passage;
    }
    const TDepart depart = Depart(plan, partie);
    TPlateau p;
    std::copy(std::begin(depart.Plateau), std::end(depart.Plateau), std::begin(p));
    std::uint8_t trait = depart.Trait;
    int coupsAdverses = 0, coupsDuJoueur = 0;
    // Plis counts the moves of both sides from the opening's own count, so CoupsMax bounds the
    // whole game and not just the player's moves.
    for (int plis = depart.Plis; plis < plan.CoupsMax; ++plis) {
      TCoup coup;
      if (trait == depart.Couleur) {
        passage.Positions.push_back({"partie " + std::to_string(partie + 1) + " (graine " +
                                         std::to_string(plan.Graine) + "), son coup " +
                                         std::to_string(++coupsDuJoueur),
                                     {}});
        std::copy(std::begin(p), std::end(p), std::begin(passage.Positions.back().Plateau));
        // Each question points at the position just pushed.
        passage.Questions.push_back({passage.Positions.size() - 1, trait});
        // The progress callback hears of the move before the call, with the number of moves
        // answered so far.
        if (avance) avance(partie, passage.Coups.size());
        if (!Demande(hote, p, trait, limite, passage)) return passage;
        // Demande returned true, so its last pushed move is the one just played.
        coup = passage.Coups.back();
      } else {
        coup = CoupAdverse(plan, partie, coupsAdverses++, p, trait);
      }
      Regles::AppliqueCoup(p, coup, trait);
      const Regles::TSuite suite = Regles::ApresCoup(p, trait);
      if (suite.Finie) break;
      trait = suite.Trait;
    }
    // Libere runs only after a game that ended without fault; the early returns above leave the
    // host as it is.
    hote.Libere();
  }
  // The positions at the rules' edges, after the games, in a process of their own.
  if (!hote.Recharge()) {
    passage.Echec = hote.Erreur();
    return passage;
  }
  const std::vector<TPositionFixe> particulieres = PositionsParticulieres();
  // Questions(particulieres) indexes the edge positions from zero; adding debut makes the indexes
  // point into passage.Positions, after the games' positions.
  const std::size_t debut = passage.Positions.size();
  passage.Positions.insert(passage.Positions.end(), particulieres.begin(), particulieres.end());
  for (const TQuestion& q : Questions(particulieres)) {
    const TPlateau& p = passage.Positions[debut + q.Position].Plateau;
    passage.Questions.push_back({debut + q.Position, q.Couleur});
    // The edge positions come after every game, so the plan's number of games stands in as their
    // game number.
    if (avance) avance(plan.Parties, passage.Coups.size());
    if (!Demande(hote, p, q.Couleur, limite, passage)) return passage;
  }
  hote.Libere();
  return passage;
}

TJeu ConstatsJeu(const TPlanDeJeu& plan, const TPassage& premier, const TPassage* second,
                 bool gardee, std::chrono::milliseconds limite, bool programme) {
  TJeu jeu;
  // The first pass's fault wins; the second pass is looked at only when the first had none.
  if (premier.Faute) {
    jeu.Constats.push_back(Faute(premier, false, limite, programme));
  } else if (second && second->Faute) {
    jeu.Constats.push_back(Faute(*second, true, limite, programme));
  } else {
    jeu.Constats.push_back(
        {"jeu",
         TEtat::Reussi,
         Pluriel(premier.Coups.size(), "coup") + " légaux en " +
             Pluriel(static_cast<std::size_t>(plan.Parties), "partie") +
             " jouées comme un match les joue (graine " + std::to_string(plan.Graine) +
             ", ouvertures de " + std::to_string(plan.PlisOuverture) +
             " coups au hasard, chacune avec les deux couleurs, contre un joueur glouton) puis "
             "sur des positions aux limites des règles, chacune depuis un " +
             (programme ? "démarrage frais" : "chargement frais") +
             (second ? ", puis rejouées de même." : "."),
         "",
         {}});
    // A signature is given only when neither pass had a fault, and it is taken from the first
    // pass's moves.
    jeu.Signature = Signature(premier.Coups);
  }
  // Timing and board findings need at least one answered move, even when a fault follows it.
  if (!premier.Coups.empty()) {
    jeu.Constats.push_back(Reflexion(premier, second));
    // A program is given the board as text: there is no copy of it to write into.
    if (!programme) jeu.Constats.push_back(Damier(premier, second));
  }
  // Replay can be compared only when both passes ran to their end.
  if (second && !premier.Faute && !second->Faute) {
    jeu.Constats.push_back(Rechargement(premier, *second, gardee, programme));
  }
  return jeu;
}

}  // namespace Verif
