/*
 * Chooses the steps of a check from the kind of file given and runs them in order on one report.
 * Each step adds its findings and returns whether the report has no failure so far, counting
 * earlier steps. The first false stops the run, so later steps never see a file an earlier one
 * rejected. Whichever step stopped the run, the report then gets a note when the system refused
 * all or part of the players' isolation.
 */
#include "verif/Verification.h"

#include <filesystem>
#include <fstream>

#include "hote/Hote.h"
#include "platform/Avancement.h"
#include "platform/Processus.h"
#include "verif/ControlesJeu.h"
#include "verif/ControlesNatifs.h"
#include "verif/ControlesPe.h"
#include "verif/ControlesProgramme.h"
#include "verif/PeFile.h"

namespace Verif {

namespace {

// On Windows a DLL is also the system's own kind of library: it is loaded as well.
#ifdef _WIN32
constexpr bool PeEstNatif = true;
#else
constexpr bool PeEstNatif = false;
#endif

// A file shorter than two bytes fails the read and counts as not MZ, so it is taken for a native
// library.
bool CommenceParMz(const std::string& chemin) {
  std::ifstream f(chemin, std::ios::binary);
  char debut[2] = {};
  return f.read(debut, 2) && debut[0] == 'M' && debut[1] == 'Z';
}

// Counts every failure in the report, not only those of the current step.
bool SansEchec(const TRapport& rapport) {
  return rapport.Conforme();
}

// The host beside the checker; what the library prints goes to the checker's standard error.
THote::TReglages Reglages(const TContexte& contexte) {
  THote::TReglages reglages;
  // The check's time limit also bounds loading in the host.
  reglages.LimiteChargement = contexte.TempsMax;
  reglages.Sortie = 2;
  return reglages;
}

}  // namespace

bool EtapeFichier(const TContexte& contexte, TRapport& rapport) {
  std::error_code erreur;
  // The error_code overload keeps a missing or unreachable path from throwing; exists then reads
  // false.
  const auto etat = std::filesystem::status(contexte.Chemin, erreur);
  std::string raison;
  // Checked in order: missing, a directory, unreadable. The first that holds gives the reason.
  if (!std::filesystem::exists(etat)) {
    raison = "le fichier n'existe pas.";
  } else if (std::filesystem::is_directory(etat)) {
    raison = "c'est un dossier, pas une bibliothèque ni une description de programme.";
  } else if (!std::ifstream(contexte.Chemin, std::ios::binary)) {
    raison = "le fichier ne se lit pas.";
  }
  if (raison.empty()) return true;
  rapport.Ajoute({"fichier",
                  TEtat::Echoue,
                  raison,
                  "donnez le chemin de votre bibliothèque, ou de la description de votre "
                  "programme (.joueur).",
                  {}});
  return false;
}

bool EtapePe(const TContexte& contexte, TRapport& rapport) {
  // Every PE finding is added before the verdict so far is taken.
  for (TConstat& c : ConstatsPe(PeFile(contexte.Chemin))) rapport.Ajoute(std::move(c));
  return SansEchec(rapport);
}

bool EtapeNative(const TContexte& contexte, TRapport& rapport) {
  THote hote(contexte.Chemin, Reglages(contexte));
  const THote::TJugement& jugement = hote.Jugement();
  // A host failure gives a single finding and stops the run; no examination finding is added.
  if (jugement.Panne) {
    rapport.Ajoute(ConstatPanne(*jugement.Panne, jugement.Raison, contexte.TempsMax));
    return false;
  }
  for (TConstat& c :
       ConstatsNatifs(jugement.Examen, jugement.NomSurFond ? &*jugement.NomSurFond : nullptr)) {
    rapport.Ajoute(std::move(c));
  }
  // Added only when no failure is reported yet, so a library already failed by its examination
  // gets no second failure for the same cause.
  if (SansEchec(rapport) && !jugement.Utilisable) {
    // Judged usable, and yet the load that a side's choice makes failed.
    rapport.Ajoute({"chargement",
                    TEtat::Echoue,
                    jugement.Raison + ".",
                    "vérifiez ce que la bibliothèque fait quand elle est libérée.",
                    {}});
  }
  return SansEchec(rapport);
}

bool EtapeProgramme(const TContexte& contexte, TRapport& rapport) {
  std::string erreur;
  const std::optional<Description::TDescription> d = Description::Lit(contexte.Chemin, erreur);
  // An unreadable description stops the step before any host is built, with the parser's message
  // quoted in the reason.
  if (!d) {
    rapport.Ajoute({"description",
                    TEtat::Echoue,
                    "la description ne se lit pas : " + erreur + ".",
                    "corrigez-la : une ligne « commande = … » (le programme et ses arguments, sans "
                    "shell), au plus une ligne « nom = … » ; voyez sdk/README.md.",
                    {}});
    return false;
  }
  // The description's finding is added before the host is built, so it stays in the report even if
  // the start fails.
  rapport.Ajoute(ConstatDescription(*d));
  const THote hote(contexte.Chemin, Reglages(contexte));
  if (hote.Jugement().Panne) {
    rapport.Ajoute(ConstatPanne(*hote.Jugement().Panne, hote.Jugement().Raison, contexte.TempsMax));
    return false;
  }
  for (TConstat& c : ConstatsDemarrage(hote.Jugement())) rapport.Ajoute(std::move(c));
  return SansEchec(rapport);
}

bool EtapeJeu(const TContexte& contexte, TRapport& rapport) {
  THote hote(contexte.Chemin, Reglages(contexte));
  // Reports a pass that could not restart the player, worded for a program started afresh or a
  // library reloaded, and returns false to stop the run.
  const auto rechargement = [&rapport, &hote](const std::string& erreur) {
    if (hote.Programme()) {
      rapport.Ajoute({"rechargement",
                      TEtat::Echoue,
                      "le programme ne démarre pas dans un nouveau processus (" + erreur +
                          ") : chaque partie le démarre à neuf.",
                      "vérifiez qu'il démarre chaque fois de la même façon, sans rien attendre "
                      "d'une partie précédente.",
                      {}});
      return false;
    }
    rapport.Ajoute({"rechargement",
                    TEtat::Echoue,
                    "la bibliothèque ne se recharge pas (" + erreur +
                        ") : le jeu la libère et la recharge quand un camp la choisit.",
                    "vérifiez ce que la bibliothèque fait quand elle est libérée.",
                    {}});
    return false;
  };
  TPlanDeJeu plan;
  plan.Graine = contexte.Graine;
  // A slow player takes minutes over its games: the person waiting sees them go by.
  TAvancement avancement(stderr, "vorpex-verif", Processus::Terminal(2), false);
  // One callback per pass. The game shown is capped at the plan's count, so partie 16 with 16
  // games still shows "partie 16 sur 16".
  const auto avance = [&](int passage) {
    return [&avancement, &plan, passage](int partie, std::size_t coup) {
      // Shown only when the display says it is due, not on every move.
      if (!avancement.Due()) return;
      avancement.Montre("jeu : passage " + std::to_string(passage) + " sur 2, partie " +
                        std::to_string(std::min(partie + 1, plan.Parties)) + " sur " +
                        std::to_string(plan.Parties) + ", coup " + std::to_string(coup + 1));
    };
  };
  std::optional<TPassage> premier, second;
  premier = Passe(hote, plan, contexte.TempsMax, avance(1));
  // The second pass runs only when the first restarted the player every time and set no Faute.
  // Otherwise ConstatsJeu gets a null pointer for it.
  if (premier->Echec.empty() && !premier->Faute) {
    second = Passe(hote, plan, contexte.TempsMax, avance(2));
  }
  avancement.Termine();
  // A restart failure in either pass ends the step before any game finding is added, and
  // JeuVerifie stays false.
  if (!premier->Echec.empty()) return rechargement(premier->Echec);
  if (second && !second->Echec.empty()) return rechargement(second->Echec);
  // Set before the findings are added: the games were played, even if some of the findings fail.
  rapport.JeuVerifie = true;
  TJeu jeu = ConstatsJeu(plan, *premier, second ? &*second : nullptr, hote.Jugement().Gardee,
                         contexte.TempsMax, hote.Programme());
  for (TConstat& c : jeu.Constats) rapport.Ajoute(std::move(c));
  rapport.Signature = jeu.Signature;
  rapport.Graine = plan.Graine;
  return SansEchec(rapport);
}

// Nothing is run here. The step adds only a note and returns true, so the run goes on to the
// isolation notes.
bool EtapeLue(const TContexte&, TRapport& rapport) {
  rapport.Ajoute({"jeu",
                  TEtat::Information,
                  "non vérifié : cette DLL Windows est lue sans être exécutée sur ce système, "
                  "son jeu (coups légaux, temps de réflexion, signature) n'est pas contrôlé.",
                  "faites-la vérifier par vorpex-verif sous Windows, ou jouez-la dans le jeu.",
                  {}});
  return true;
}

TPlan Plan(const std::string& chemin) {
  // A description is a program. A file not starting with MZ is a native library. An MZ file gets
  // the PE checks, then loading and play where DLLs are native, and only the note elsewhere.
  if (Description::EstDescription(chemin)) {
    return {"programme", {EtapeFichier, EtapeProgramme, EtapeJeu}};
  }
  if (!CommenceParMz(chemin)) {
    return {"bibliothèque native", {EtapeFichier, EtapeNative, EtapeJeu}};
  }
  TPlan plan{"DLL Windows", {EtapeFichier, EtapePe}};
  if (PeEstNatif) {
    plan.Etapes.insert(plan.Etapes.end(), {EtapeNative, EtapeJeu});
  } else {
    plan.Etapes.push_back(EtapeLue);
  }
  return plan;
}

TRapport Verifie(const TContexte& contexte, const TPlan& plan) {
  // Signature starts absent; Graine and JeuVerifie keep their defaults unless the game step sets
  // them.
  TRapport rapport{contexte.Chemin, plan.Genre, {}, std::nullopt};
  for (const TEtape& etape : plan.Etapes) {
    if (!etape(contexte, rapport)) break;
  }
  // A refusal of the namespaces takes precedence over a partial refusal. At most one isolation
  // note is added, always as information, so it never changes the verdict.
  if (const std::string refus = THote::RefusDuBac(); !refus.empty()) {
    rapport.Ajoute({"isolement",
                    TEtat::Information,
                    "le système refuse les espaces de noms du noyau (" + refus +
                        ") : le joueur a tourné sans isolement, dans des processus neufs.",
                    "",
                    {}});
  } else if (const std::string manques = THote::ManquesDuBac(); !manques.empty()) {
    rapport.Ajoute({"isolement",
                    TEtat::Information,
                    "le système refuse une part de l'isolement (" + manques +
                        ") : le joueur a tourné avec le reste, dans des processus neufs.",
                    "",
                    {}});
  }
  return rapport;
}

}  // namespace Verif
