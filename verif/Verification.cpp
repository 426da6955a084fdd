#include "Verification.h"

#include <filesystem>
#include <fstream>

#include "ControlesPe.h"
#include "ExamenIsole.h"
#include "PeFile.h"

namespace Verif {

namespace {

// On Windows a DLL is also the system's own kind of library: it is loaded as well.
#ifdef _WIN32
constexpr bool PeEstNatif = true;
#else
constexpr bool PeEstNatif = false;
#endif

bool CommenceParMz(const std::string& chemin) {
  std::ifstream f(chemin, std::ios::binary);
  char debut[2] = {};
  return f.read(debut, 2) && debut[0] == 'M' && debut[1] == 'Z';
}

bool SansEchec(const TRapport& rapport) {
  return rapport.Conforme();
}

}  // namespace

bool EtapeFichier(const TContexte& contexte, TRapport& rapport) {
  std::error_code erreur;
  const auto etat = std::filesystem::status(contexte.Chemin, erreur);
  std::string raison;
  if (!std::filesystem::exists(etat)) {
    raison = "le fichier n'existe pas.";
  } else if (std::filesystem::is_directory(etat)) {
    raison = "c'est un dossier, pas une bibliothèque.";
  } else if (!std::ifstream(contexte.Chemin, std::ios::binary)) {
    raison = "le fichier ne se lit pas.";
  }
  if (raison.empty()) return true;
  rapport.Ajoute({"fichier", TEtat::Echoue, raison, "donnez le chemin de votre bibliothèque.", {}});
  return false;
}

bool EtapePe(const TContexte& contexte, TRapport& rapport) {
  for (TConstat& c : ConstatsPe(PeFile(contexte.Chemin))) rapport.Ajoute(std::move(c));
  return SansEchec(rapport);
}

bool EtapeNative(const TContexte& contexte, TRapport& rapport) {
  // A bare file name would send the system's loader to its own search path.
  const std::string chemin = std::filesystem::absolute(contexte.Chemin).string();
  for (TConstat& c : ExamenIsole(contexte.Programme, chemin, contexte.TempsMax)) {
    rapport.Ajoute(std::move(c));
  }
  return SansEchec(rapport);
}

TPlan Plan(const std::string& chemin) {
  if (!CommenceParMz(chemin)) return {"bibliothèque native", {EtapeFichier, EtapeNative}};
  TPlan plan{"DLL Windows", {EtapeFichier, EtapePe}};
  if (PeEstNatif) plan.Etapes.push_back(EtapeNative);
  return plan;
}

TRapport Verifie(const TContexte& contexte, const TPlan& plan) {
  TRapport rapport{contexte.Chemin, plan.Genre, {}};
  for (const TEtape& etape : plan.Etapes) {
    if (!etape(contexte, rapport)) break;
  }
  return rapport;
}

}  // namespace Verif
