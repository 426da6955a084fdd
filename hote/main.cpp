// vorpex-hote: the host of one player library, or of several it examines. It never runs a
// library itself: each game's player is a process of its own (Serveur.h, ProcessusJoueur.h),
// made in the host's sandbox (platform/Bac.h). It speaks with its runner over the socket it
// finds at descriptor 3; its command line and its words are in Protocole.h.
#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>

#include "hote/Description.h"
#include "hote/Protocole.h"
#include "hote/Serveur.h"
#include "platform/Bac.h"
#include "platform/Processus.h"

namespace {

std::vector<int> Liste(const char* texte) {
  std::vector<int> nombres;
  for (const char* c = texte; *c;) {
    char* fin = nullptr;
    const long n = std::strtol(c, &fin, 10);
    if (fin == c) break;
    nombres.push_back(static_cast<int>(n));
    c = *fin == ',' ? fin + 1 : fin;
  }
  return nombres;
}

// The program that the host runs, when its one path is a description; nothing for libraries,
// or with why in the settings when the description is not one.
std::optional<Description::TDescription> Programme(TServeur::TReglages& reglages) {
  if (reglages.Bibliotheques.size() != 1 ||
      !Description::EstDescription(reglages.Bibliotheques.front())) {
    return std::nullopt;
  }
  reglages.Programme = true;
  std::optional<Description::TDescription> description =
      Description::Lit(reglages.Bibliotheques.front(), reglages.Introuvable);
  if (description) reglages.Commande = description->Commande;
  return description;
}

// What the sandbox shows a program: its description, and what its command names.
Bac::TContenu Contenu(const Description::TDescription& description) {
  Bac::TContenu contenu{{description.Chemin}, description.Dossier};
  contenu.Fichiers.insert(contenu.Fichiers.end(), description.Nommes.begin(),
                          description.Nommes.end());
  return contenu;
}

// The command line (Protocole.h): the settings, the processors of the run, and whether to make
// the sandbox.
void LitLaLigne(int argc, char** argv, TServeur::TReglages& reglages, std::vector<int>& processeurs,
                bool& bac) {
  for (int i = 1; i < argc; ++i) {
    const std::string option = argv[i];
    const char* valeur = i + 1 < argc ? argv[i + 1] : "0";
    if (option == Protocole::kOptionMemoireMax) {
      reglages.Limites.MemoireMax = std::strtoull(valeur, nullptr, 10);
      ++i;
    } else if (option == Protocole::kOptionProcessus) {
      reglages.Limites.Processus = std::atoi(valeur);
      ++i;
    } else if (option == Protocole::kOptionProcesseurs) {
      processeurs = Liste(valeur);
      ++i;
    } else if (option == Protocole::kOptionSansBac) {
      bac = false;
    } else {
      reglages.Bibliotheques.push_back(option);
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  Processus::AllocationPourDiviser();
  // Only the runner decides when a host stops: a signal for the whole batch job is its to
  // take, and it kills its hosts.
  Processus::IgnoreInterruptions();
  Processus::MeursAvecLeParent();
  Processus::SortieVersErreurs();

  TServeur::TReglages reglages;
  std::vector<int> processeurs;
  bool bac = true;
  LitLaLigne(argc, argv, reglages, processeurs, bac);
  // The games play where the runner started the host; the host itself takes the run's other
  // processors.
  const std::vector<int> jeu = Processus::Affinite();
  if (jeu.size() == 1) reglages.Limites.Processeur = jeu[0];
  if (processeurs.empty()) processeurs = Processus::Processeurs();
  std::vector<int> ailleurs;
  for (int c : processeurs) {
    if (std::find(jeu.begin(), jeu.end(), c) == jeu.end()) ailleurs.push_back(c);
  }
  Processus::FixeSur(ailleurs.empty() ? processeurs : ailleurs);

  const std::optional<Description::TDescription> description = Programme(reglages);
  Bac::TEtat etat;
  if (bac) {
    etat =
        description ? Bac::Entre(Contenu(*description)) : Bac::Entre({reglages.Bibliotheques, {}});
  } else {
    etat.Refus.push_back("demandé");
  }
  // Looked for where it runs: in the sandbox, what the sandbox shows.
  if (description) {
    const char* chemins = std::getenv("PATH");
    const auto executable =
        Description::Programme(*description, chemins ? chemins : "", reglages.Introuvable);
    if (executable) reglages.Executable = *executable;
  }
  reglages.Espaces = etat.Espaces;
  if (std::string refus; !Bac::PrepareHote(refus)) {
    etat.Espaces = false;
    etat.Refus.push_back(refus);
  }
  // The first message: the sandbox, and what of it the system refused.
  std::string premier(etat.Espaces ? Protocole::kBac : Protocole::kSansBac);
  if (!etat.Refus.empty()) premier = Protocole::Message(premier, {etat.Texte()});
  Processus::TCanal canal(Protocole::kFdCanal);
  if (!canal.Envoie(premier)) return 0;
  return TServeur(std::move(reglages), std::move(canal)).Sers();
}
