#include "hote/Serveur.h"

#include <algorithm>
#include <chrono>

#include "hote/ProcessusJoueur.h"
#include "hote/Protocole.h"
#include "platform/Partage.h"
#include "platform/Visible.h"

namespace {

using namespace std::chrono_literals;

// What is relayed of the processes' output, in all.
constexpr std::size_t kRelaisMax = 64 * 1024;
// Where a game's process finds its page before it maps it.
constexpr int kFdPage = 3;
// The numbers of the host's processes, in its namespace: each game's own, chosen among a few;
// after them, from kDernierNumero + 1, those its players make.
constexpr int kPremierNumero = 2, kNumeros = 8, kDernierNumero = 100;

}  // namespace

TServeur::TServeur(TReglages reglages, Processus::TCanal canal)
    : FReglages(std::move(reglages)), FFiltre(Bac::FiltreJoueur()), FCanal(std::move(canal)) {}

void TServeur::Dis(const std::string& message, const std::vector<int>& descripteurs) {
  if (!FCanal.Envoie(message, descripteurs)) FFini = true;
}

void TServeur::Prepare(int numero, std::size_t bibliotheque, Processus::TDescripteur page) {
  const std::string k = std::to_string(numero);
  std::string erreur;
  auto sortie = Processus::Tube(erreur);
  auto processus = sortie ? Processus::TProcessus::Divise(FReglages.Espaces, erreur, NumeroLibre())
                          : std::nullopt;
  if (!processus) {
    Dis(Protocole::Message(Protocole::kErreur, {erreur}));
    Dis(Protocole::Message(Protocole::kFin, {k, Protocole::TexteFin({false, 4})}));
    return;
  }
  if (processus->EstCeluiCi()) Devient(bibliotheque, page.Fd(), sortie->Ecriture.Fd());
  Dis(Protocole::Message(Protocole::kPret, {k}), {processus->Descripteur()});
  Garde(numero, std::move(*processus), std::move(sortie->Lecture));
}

void TServeur::Garde(int numero, Processus::TProcessus processus, Processus::TDescripteur sortie) {
  TEnfant enfant;
  enfant.Numero = numero;
  enfant.Processus = std::move(processus);
  enfant.Sortie = std::move(sortie);
  FEnfants.push_back(std::move(enfant));
}

void TServeur::PrepareProgramme(int numero) {
  const std::string k = std::to_string(numero);
  std::string erreur = FReglages.Introuvable;
  std::optional<Processus::TTube> entree, sortie, erreurs;
  std::optional<Processus::TProcessus> processus;
  if (erreur.empty() && (entree = Processus::Tube(erreur)) && (sortie = Processus::Tube(erreur)) &&
      (erreurs = Processus::Tube(erreur))) {
    processus = Processus::TProcessus::Divise(FReglages.Espaces, erreur, NumeroLibre());
  }
  if (!processus) {
    Dis(Protocole::Message(Protocole::kErreur, {erreur}));
    Dis(Protocole::Message(Protocole::kFin, {k, Protocole::TexteFin({false, 127})}));
    return;
  }
  if (processus->EstCeluiCi()) {
    DevientProgramme(entree->Lecture.Fd(), sortie->Ecriture.Fd(), erreurs->Ecriture.Fd());
  }
  // The runner's ends go to the runner alone: the program's output then ends with it.
  Dis(Protocole::Message(Protocole::kPret, {k}),
      {processus->Descripteur(), entree->Ecriture.Fd(), sortie->Lecture.Fd()});
  Garde(numero, std::move(*processus), std::move(erreurs->Lecture));
}

void TServeur::DevientProgramme(int entree, int sortie, int erreurs) {
  if (!Processus::Garde({{0, entree}, {1, sortie}, {2, erreurs}})) Processus::Quitte(4);
  std::string erreur;
  Bac::TLimites limites = FReglages.Limites;
  limites.Cloison = true;
  if (!Bac::Confine(limites, FFiltre, erreur)) {
    Processus::EcritTout(2, "vorpex-hote : " + erreur + "\n");
    Processus::Quitte(4);
  }
  // None of the player's code runs before its runner says so, by its first line.
  std::vector<bool> pret;
  while (Processus::AttendsLecture({0}, pret, std::nullopt) && !pret[0]) {
  }
  erreur = Processus::Remplace(FReglages.Executable, FReglages.Commande);
  Processus::EcritTout(2, "vorpex-hote : " + erreur + "\n");
  Processus::Quitte(127);
}

void TServeur::Devient(std::size_t bibliotheque, int page, int sortie) {
  // Nothing of the host's passes: not its socket to the runner, nor another process's pipe.
  if (!Processus::Garde({{1, sortie}, {2, sortie}, {kFdPage, page}})) Processus::Quitte(4);
  std::string erreur;
  auto memoire = TMemoirePartagee::OuvreEntreGardes(kFdPage, Protocole::kTailleZone, erreur);
  if (!memoire || !Bac::Confine(FReglages.Limites, FFiltre, erreur)) {
    Processus::EcritTout(2, "vorpex-hote : " + erreur + "\n");
    Processus::Quitte(4);
  }
  auto& zone = *static_cast<Protocole::TZone*>(memoire->Adresse());
  ProcessusJoueur::Sers(zone, FReglages.Bibliotheques[bibliotheque]);
}

void TServeur::Abats(int numero) {
  for (TEnfant& e : FEnfants) {
    if (e.Numero != numero || e.Annonce || !e.Processus.Lance()) continue;
    // Killed where it ran: its game is over, and another processor may be another game's.
    e.Processus.Abats();
    Processus::TueGroupe(e.Processus.Pid());
  }
}

void TServeur::Traite(Processus::TCanal::TMessage& message) {
  using namespace Protocole;
  const std::string& texte = message.Texte;
  if (texte == kQuitte) {
    FFini = true;
  } else if (const auto a = Arguments(texte, kTue); a && Nombres(*a, 1)) {
    Abats((*Nombres(*a, 1))[0]);
  } else if (const auto p = Arguments(texte, kPrepare);
             p && FReglages.Programme && message.Descripteurs.empty() && Nombres(*p, 1)) {
    PrepareProgramme((*Nombres(*p, 1))[0]);
  } else if (const auto p = Arguments(texte, kPrepare); p && message.Descripteurs.size() == 1) {
    auto nombres = Nombres(*p, 1);
    if (!nombres) nombres = Nombres(*p, 2);
    if (nombres && (nombres->size() == 1 ||
                    static_cast<std::size_t>((*nombres)[1]) < FReglages.Bibliotheques.size())) {
      const std::size_t bibliotheque =
          nombres->size() == 2 ? static_cast<std::size_t>((*nombres)[1]) : 0;
      Prepare((*nombres)[0], bibliotheque, std::move(message.Descripteurs[0]));
      return;
    }
    Dis(Message(kErreur, {texte}));
  } else {
    Dis(Message(kErreur, {texte}));
  }
}

int TServeur::NumeroLibre() const {
  for (int numero = kPremierNumero; numero < kPremierNumero + kNumeros; ++numero) {
    if (std::none_of(FEnfants.begin(), FEnfants.end(), [numero](const TEnfant& e) {
          return e.Processus.Lance() && e.Processus.Pid() == numero;
        })) {
      return numero;
    }
  }
  return 0;
}

// Says how the process ended, once it has: it, and all it started, are gone. The numbers the
// next game's processes get are then the same whatever this one made.
void TServeur::Releve(TEnfant& enfant) {
  if (enfant.Annonce) return;
  if (const auto fin = enfant.Processus.Fin()) {
    Bac::Renumerote(kDernierNumero);
    if (enfant.Sortie) Relaie(enfant);
    Dis(Protocole::Message(Protocole::kFin,
                           {std::to_string(enfant.Numero), Protocole::TexteFin(*fin)}));
    enfant.Annonce = true;
  }
}

void TServeur::Relaie(TEnfant& enfant) {
  std::string morceau;
  if (!Processus::LitMorceau(enfant.Sortie.Fd(), morceau)) enfant.Sortie.Ferme();
  const std::size_t relais = std::min(morceau.size(), kRelaisMax - FRelayes);
  Processus::EcritTout(2, Visible(std::string_view(morceau).substr(0, relais)));
  FRelayes += relais;
  FEcartes += morceau.size() - relais;
}

void TServeur::Conclus() {
  for (TEnfant& e : FEnfants) {
    if (e.Processus.Lance()) Processus::TueGroupe(e.Processus.Pid());
    e.Processus.Tue();
    for (int i = 0; e.Sortie && i < 64; ++i) Relaie(e);
  }
  FEnfants.clear();
  if (FEcartes > 0) {
    Processus::EcritTout(2, "\nvorpex-hote : " + std::to_string(FEcartes) +
                                " octets de plus de la sortie du joueur ne sont pas montrés "
                                "(au-delà des " +
                                std::to_string(kRelaisMax) + " premiers)\n");
  }
}

int TServeur::Sers() {
  while (!FFini) {
    std::vector<int> attente = {FCanal.Fd(), Bac::Exterieur()};
    bool aveugle = false;
    for (const TEnfant& e : FEnfants) {
      attente.push_back(e.Annonce ? -1 : e.Processus.Descripteur());
      attente.push_back(e.Sortie.Fd());
      aveugle = aveugle || (!e.Annonce && e.Processus.Descripteur() < 0);
    }
    std::vector<bool> pret;
    // Without a descriptor for a process's end, its end is looked for now and then.
    if (!Processus::AttendsLecture(attente, pret, aveugle ? std::optional(10ms) : std::nullopt)) {
      break;
    }
    // The process outside the sandbox is gone: so is the runner, or it was killed.
    if (pret[1]) break;
    for (std::size_t i = 0; i < FEnfants.size(); ++i) {
      TEnfant& e = FEnfants[i];
      if (pret[3 + 2 * i]) Relaie(e);
      Releve(e);
    }
    std::erase_if(FEnfants, [](const TEnfant& e) { return e.Annonce && !e.Sortie; });
    if (pret[0]) {
      bool fini = false;
      auto message = FCanal.Recois(0ms, fini);
      if (fini) break;
      if (message) Traite(*message);
    }
  }
  Conclus();
  return 0;
}
