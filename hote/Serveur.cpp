#include "hote/Serveur.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

using namespace std::chrono_literals;

// What is relayed of the children's output, in all, and the longest line of a judging child.
constexpr std::size_t kRelaisMax = 64 * 1024;
constexpr std::size_t kLigneMax = 64 * 1024;

}  // namespace

TServeur::TServeur(TReglages reglages) : FReglages(std::move(reglages)) {
  FConfinement.Espaces = FReglages.Espaces;
  FConfinement.MemoireMax = FReglages.MemoireMax;
  std::string erreur;
  if (!Isolement::Prepare(erreur)) FRefus = erreur;
  if (auto tube = Processus::Tube(erreur)) {
    FSortie = std::move(tube->Lecture);
    FSortieEnfants = std::move(tube->Ecriture);
  }
  // The children play where the runner started this host. The host itself may work on any
  // processor: making processes is what bounds a match, and it then takes what is idle. A
  // child's end takes the processors of the other games.
  FJeu = Processus::Affinite();
  const std::vector<int> tous =
      FReglages.Processeurs.empty() ? Processus::Processeurs() : FReglages.Processeurs;
  for (int c : tous) {
    if (std::find(FJeu.begin(), FJeu.end(), c) == FJeu.end()) FAilleurs.push_back(c);
  }
  if (FAilleurs.empty()) FAilleurs = tous;
  Processus::FixeSur(tous);
}

bool TServeur::PageLibre(int page) const {
  const auto tient = [page](const std::optional<TEnfant>& e) { return e && e->Page == page; };
  if (tient(FJoueur) || tient(FReserve)) return false;
  return std::none_of(FMourants.begin(), FMourants.end(),
                      [page](const TEnfant& e) { return e.Page == page; });
}

std::optional<TServeur::TEnfant> TServeur::Nouvel(bool juge) {
  int page = -1;
  for (int p = 0; p < Protocole::kNbPages && page < 0; ++p) {
    if (PageLibre(p)) page = p;
  }
  // The page's last child is gone, with all it started: what it left there goes. The host
  // keeps no page mapped, so that a child has no other page than its own.
  if (page < 0 || !TMemoirePartagee::Efface(Protocole::kFdPages + page, Protocole::kTailleZone)) {
    return std::nullopt;
  }

  std::string erreur;
  TEnfant enfant;
  std::optional<Processus::TTube> lignes;
  if (juge && !(lignes = Processus::Tube(erreur))) return std::nullopt;
  auto processus = Processus::TProcessus::Divise(FReglages.Espaces, erreur);
  if (!processus) {
    Dis(Protocole::Message(Protocole::kErreur, {erreur}));
    return std::nullopt;
  }
  if (processus->EstCeluiCi()) {
    Processus::TDescripteur ecriture =
        lignes ? std::move(lignes->Ecriture) : Processus::TDescripteur();
    DevientEnfant(page, ecriture, juge);
  }
  enfant.Numero = FProchain++;
  enfant.Page = page;
  enfant.Processus = std::move(*processus);
  if (lignes) enfant.Lignes = std::move(lignes->Lecture);
  return enfant;
}

void TServeur::DevientEnfant(int page, Processus::TDescripteur& lignes, bool juge) {
  std::vector<std::pair<int, int>> places = {
      {1, FSortieEnfants.Fd()},
      {2, FSortieEnfants.Fd()},
      {Protocole::kFdPageEnfant, Protocole::kFdPages + page}};
  if (lignes) places.emplace_back(Protocole::kFdLignesEnfant, lignes.Fd());
  if (!Processus::Garde(places)) Processus::Quitte(4);
  if (std::string refus; !Isolement::Confine(FConfinement, refus)) {
    const std::string ligne = "vorpex-hote : " + refus + "\n";
    Processus::EcritTout(2, ligne);
    Processus::Quitte(4);
  }
  std::string erreur;
  auto memoire = TMemoirePartagee::Ouvre(Protocole::kFdPageEnfant, Protocole::kTailleZone, erreur);
  if (!memoire) Processus::Quitte(4);
  auto& zone = *static_cast<Protocole::TZone*>(memoire->Adresse());
  ProcessusJoueur::TReglages joueur = FReglages.Joueur;
  joueur.Processeurs = FJeu;
  if (juge && !FReglages.Examens.empty()) {
    const auto& tous = FReglages.Examens;
    ProcessusJoueur::Examine(
        zone, joueur,
        {tous.begin() + static_cast<std::ptrdiff_t>(std::min(FReglages.Debut, tous.size())),
         tous.end()});
  }
  if (juge) ProcessusJoueur::JugeEtJoue(zone, joueur, *FReglages.Juge);
  ProcessusJoueur::ChargeEtJoue(zone, joueur);
}

void TServeur::Dis(const std::string& ligne) {
  if (!Processus::EcritTout(Protocole::kFdReponses, ligne + "\n")) FFini = true;
}

// Killed where its end takes no processor of the games; it is reaped when its descriptor
// says it has ended.
void TServeur::Abats(std::optional<TEnfant>& enfant) {
  if (!enfant) return;
  enfant->Processus.Abats(FAilleurs);
  enfant->Lignes.Ferme();
  FMourants.push_back(std::move(*enfant));
  enfant.reset();
}

bool TServeur::Traite(const std::string& demande) {
  using namespace Protocole;
  const auto est = [](const std::optional<TEnfant>& e, const std::string& numero) {
    return e && std::to_string(e->Numero) == numero;
  };
  if (demande == kQuitte) return false;
  if (const auto numero = Arguments(demande, kTue)) {
    if (est(FJoueur, *numero)) Abats(FJoueur);
    if (est(FReserve, *numero)) Abats(FReserve);
  } else if (const auto debut = Arguments(demande, kExamine); debut && !FReglages.Examens.empty()) {
    Abats(FJoueur);
    FReglages.Debut = std::strtoull(debut->c_str(), nullptr, 10);
    Juge();
  } else if (const auto reserve = Arguments(demande, kActive)) {
    if (est(FReserve, *reserve)) {
      Abats(FJoueur);
      FJoueur = std::move(FReserve);
      FReserve.reset();
    }
  } else {
    Dis(Message(kErreur, {demande}));
  }
  return true;
}

// Says how the child ended, once it has.
void TServeur::Releve(TEnfant& enfant) {
  if (enfant.Annonce) return;
  if (const auto fin = enfant.Processus.Fin()) {
    if (enfant.Lignes) RelaieLignes(enfant, true);
    Dis(Protocole::Message(Protocole::kFin,
                           {std::to_string(enfant.Numero), Protocole::LigneFin(*fin)}));
    enfant.Annonce = true;
  }
}

// The judging child's lines, each whole, bounded; at its end, what is left.
void TServeur::RelaieLignes(TEnfant& enfant, bool fin) {
  const bool ouvert = Processus::LitMorceau(enfant.Lignes.Fd(), enfant.Tampon);
  for (std::size_t n;
       (n = enfant.Tampon.find('\n')) != std::string::npos || enfant.Tampon.size() > kLigneMax;) {
    n = std::min(n, kLigneMax);
    Dis(Protocole::Message(Protocole::kDe,
                           {std::to_string(enfant.Numero), enfant.Tampon.substr(0, n)}));
    enfant.Tampon.erase(0, n + 1);
  }
  if (!ouvert || fin) enfant.Lignes.Ferme();
}

void TServeur::RelaieSortie() {
  std::string morceau;
  Processus::LitMorceau(FSortie.Fd(), morceau);
  const std::size_t relais = std::min(morceau.size(), kRelaisMax - FRelayes);
  Processus::EcritTout(2, std::string_view(morceau).substr(0, relais));
  FRelayes += relais;
  FEcartes += morceau.size() - relais;
}

void TServeur::Conclus() {
  FJoueur.reset();
  FReserve.reset();
  FMourants.clear();
  FSortieEnfants.Ferme();
  RelaieSortie();
  if (FEcartes > 0) {
    Processus::EcritTout(2,
                         "\nvorpex-hote : " + std::to_string(FEcartes) +
                             " octets de plus de la sortie du joueur ne sont pas montrés (au-delà "
                             "des " +
                             std::to_string(kRelaisMax) + " premiers)\n");
  }
}

void TServeur::Juge() {
  FJoueur = Nouvel(true);
  if (FJoueur) {
    Dis(Protocole::Message(Protocole::kJuge,
                           {std::to_string(FJoueur->Numero), std::to_string(FJoueur->Page)}));
  } else {
    Dis(Protocole::Message(Protocole::kFin,
                           {std::to_string(FProchain), Protocole::LigneFin({false, 4})}));
  }
}

int TServeur::Sers() {
  if (FReglages.Juge) Juge();
  while (!FFini) {
    const bool sansReserve = !FReserve && FReglages.Examens.empty();
    if (sansReserve) {
      FReserve = Nouvel(false);
      if (FReserve) {
        Dis(Protocole::Message(Protocole::kReserve,
                               {std::to_string(FReserve->Numero), std::to_string(FReserve->Page)}));
      }
    }
    std::vector<int> attente = {Protocole::kFdDemandes, FSortie.Fd()};
    // The children: the one that plays, the spare, and those killed and not yet reaped.
    std::vector<TEnfant*> enfants;
    for (auto* e : {FJoueur ? &*FJoueur : nullptr, FReserve ? &*FReserve : nullptr}) {
      if (e) enfants.push_back(e);
    }
    for (auto& e : FMourants) enfants.push_back(&e);
    for (TEnfant* e : enfants) {
      attente.push_back(e->Processus.Descripteur());
      attente.push_back(e->Lignes.Fd());
    }
    // Without a descriptor for a child's end, its end is looked for now and then.
    const bool aveugle = std::any_of(enfants.begin(), enfants.end(), [](TEnfant* e) {
      return !e->Annonce && e->Processus.Descripteur() < 0;
    });
    // A spare that could not be made is tried again a little later.
    std::optional<std::chrono::milliseconds> delai;
    if (aveugle) delai = 10ms;
    if (sansReserve && !FReserve) delai = 100ms;
    std::vector<bool> pret;
    if (!Processus::AttendsLecture(attente, pret, delai)) break;

    if (pret[1]) RelaieSortie();
    for (TEnfant* e : enfants) {
      if (e->Lignes) RelaieLignes(*e, false);
      Releve(*e);
    }
    // A child that ended keeps its page until the runner says it is done with it.
    std::erase_if(FMourants, [](TEnfant& e) { return e.Annonce; });

    if (pret[0]) {
      if (!Processus::LitDisponible(Protocole::kFdDemandes, FDemandes)) FFini = true;
      for (std::size_t n; (n = FDemandes.find('\n')) != std::string::npos;) {
        const std::string demande = FDemandes.substr(0, n);
        FDemandes.erase(0, n + 1);
        if (!Traite(demande)) FFini = true;
      }
    }
  }
  Conclus();
  return 0;
}
