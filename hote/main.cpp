// vorpex-hote: the host of one player library. It never runs the library itself: each game's
// player is a child of its own (Serveur.h, ProcessusJoueur.h), in a sandbox (Processus.h). Control
// requests come one line at a time on descriptor 3 and the replies go out on 4; the pages that
// the children play on are 5 and after. Its command line and its words are in Protocole.h.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "hote/Serveur.h"
#include "platform/Isolement.h"
#include "platform/Processus.h"

int main(int argc, char** argv) {
  Processus::AllocationPourDiviser();
  // Only the runner decides when a host stops: a signal for the whole batch job is its to
  // take, and it kills its hosts.
  Processus::IgnoreInterruptions();
  Processus::MeursAvecLeParent();
  Processus::SortieVersErreurs();

  TServeur::TReglages reglages;
  reglages.Joueur.AttenteActive = std::chrono::nanoseconds(0);
  bool bac = true;
  for (int i = 1; i < argc; ++i) {
    const std::string option = argv[i];
    const char* valeur = i + 1 < argc ? argv[i + 1] : "0";
    if (option == Protocole::kOptionAttenteActive) {
      reglages.Joueur.AttenteActive = std::chrono::nanoseconds(std::strtoll(valeur, nullptr, 10));
      ++i;
    } else if (option == Protocole::kOptionMemoireMax) {
      reglages.MemoireMax = std::strtoull(valeur, nullptr, 10);
      ++i;
    } else if (option == Protocole::kOptionProcesseurs) {
      // Those of the runner: the host itself was started pinned to those of its games.
      for (const char* c = valeur; *c;) {
        char* fin = nullptr;
        const long n = std::strtol(c, &fin, 10);
        if (fin == c) break;
        reglages.Processeurs.push_back(static_cast<int>(n));
        c = *fin == ',' ? fin + 1 : fin;
      }
      ++i;
    } else if (option == Protocole::kOptionJuge) {
      reglages.Juge = std::strtoull(valeur, nullptr, 16);
      ++i;
    } else if (option == Protocole::kOptionExamine) {
      // The libraries to examine, all the words after it.
      reglages.Examens.assign(argv + i + 1, argv + argc);
      break;
    } else if (option == Protocole::kOptionSansBac) {
      bac = false;
    } else {
      reglages.Joueur.Chemin = option;
    }
  }

  std::string refus = bac ? std::string() : "demandé";
  reglages.Espaces = bac && Isolement::EntreDansLeBac(refus);
  TServeur souche(std::move(reglages));
  if (refus.empty()) refus = souche.Refus();
  const std::string premiere = refus.empty() ? std::string(Protocole::kBac)
                                             : Protocole::Message(Protocole::kSansBac, {refus});
  if (!Processus::EcritTout(Protocole::kFdReponses, premiere + "\n")) return 0;
  return souche.Sers();
}
