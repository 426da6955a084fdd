#include "Hote.h"

#include <cstring>
#include <filesystem>
#include <random>

#include "Canal.h"

namespace {

using Horloge = std::chrono::steady_clock;
using namespace std::chrono_literals;

// How often a wait for a reply looks whether the host is still alive.
constexpr auto kTranche = 2ms;

std::string ProgrammeHote(const std::string& donne) {
  if (!donne.empty()) return donne;
  const std::filesystem::path exe = Processus::CheminExecutable();
  return (exe.parent_path() / "vorpex-hote").string();
}

std::string DeHexa(const std::string& h) {
  std::string octets;
  for (std::size_t i = 0; i + 1 < h.size(); i += 2) {
    octets += static_cast<char>(std::stoi(h.substr(i, 2), nullptr, 16));
  }
  return octets;
}

std::uint64_t NouvelleCle() {
  static std::random_device source;
  return (std::uint64_t{source()} << 32) ^ source();
}

std::string Hexa64(std::uint64_t x) {
  char texte[17];
  std::snprintf(texte, sizeof texte, "%016llx", static_cast<unsigned long long>(x));
  return texte;
}

}  // namespace

THote::THote(std::string bibliotheque) : THote(std::move(bibliotheque), TReglages()) {}

THote::THote(std::string bibliotheque, TReglages reglages)
    : FChemin(std::move(bibliotheque)), FReglages(std::move(reglages)) {
  Demarre();
}

THote::~THote() {
  if (FEnMarche && FDemandes) {
    Processus::EcritTout(FDemandes.Fd(), "quitte\n");
    Canal::Poste(*FZone, Canal::kControle);
    FProcessus.Attends(100ms);
  }
  Tue();
}

void THote::Tue() {
  FProcessus.Tue();
  FEnMarche = false;
  FDemandes.Ferme();
  FReponses.Ferme();
  FTampon.clear();
  FZone = nullptr;
  FMemoire.reset();
}

bool THote::Demarre() {
  Tue();
  FJugement = {};
  std::string erreur;
  auto demandes = Processus::Tube(erreur);
  auto reponses = demandes ? Processus::Tube(erreur) : std::nullopt;
  FMemoire =
      reponses ? TMemoirePartagee::Cree(Canal::kTailleZone, "vorpex-canal", erreur) : std::nullopt;
  if (!FMemoire) {
    FJugement.Raison = FErreur = "l'hôte ne démarre pas (" + erreur + ")";
    return false;
  }
  FZone = new (FMemoire->Adresse()) Canal::TZone{};

  Processus::TProcessus::THeritage heritage = {{Canal::kFdDemandes, demandes->Lecture.Fd()},
                                               {Canal::kFdReponses, reponses->Ecriture.Fd()},
                                               {Canal::kFdZone, FMemoire->Descripteur()}};
  if (FReglages.Sortie >= 0) {
    heritage.emplace_back(1, FReglages.Sortie);
    heritage.emplace_back(2, FReglages.Sortie);
  }
  const std::string programme = ProgrammeHote(FReglages.Programme);
  auto processus = Processus::TProcessus::Lance(
      programme, {"--attente-active", std::to_string(FReglages.AttenteActiveHote.count())},
      heritage, erreur);
  if (!processus) {
    FJugement.Raison = FErreur = "l'hôte ne démarre pas (" + erreur + ")";
    FMemoire.reset();
    FZone = nullptr;
    return false;
  }
  FProcessus = std::move(*processus);
  FDemandes = std::move(demandes->Ecriture);
  FReponses = std::move(reponses->Lecture);
  FEnMarche = true;
  FCle = NouvelleCle();

  const auto reponse = Demande("charge " + Hexa64(FCle) + " " + FChemin);
  if (!reponse) {
    FJugement.Raison = FErreur;
    return false;
  }
  if (reponse->rfind("ok ", 0) == 0) {
    const auto espace = reponse->find(' ', 3);
    FJugement.Utilisable = true;
    FJugement.Taille = std::atoi(reponse->c_str() + 3);
    FJugement.Nom =
        espace == std::string::npos ? std::string() : DeHexa(reponse->substr(espace + 1));
    FErreur.clear();
    return true;
  }
  FJugement.Raison = FErreur =
      reponse->rfind("refus ", 0) == 0 ? reponse->substr(6) : "réponse inattendue : " + *reponse;
  Tue();
  return false;
}

std::optional<std::string> THote::Demande(const std::string& ligne) {
  if (!FEnMarche) {
    FErreur = "aucun hôte en marche";
    return std::nullopt;
  }
  std::optional<std::string> reponse;
  if (Processus::EcritTout(FDemandes.Fd(), ligne + "\n")) {
    Canal::Poste(*FZone, Canal::kControle);
    reponse = Processus::LitLigne(FReponses.Fd(), FTampon, FReglages.LimiteChargement);
  }
  if (!reponse) {
    const auto fin = FProcessus.Fin();
    FErreur = fin ? "l'hôte s'est arrêté (" + fin->Texte() + ")"
                  : "l'hôte ne répond pas en " +
                        std::to_string(FReglages.LimiteChargement.count()) + " ms";
    Tue();
  }
  return reponse;
}

void THote::LanceRecharge() {
  if (FRechargeDue) Recharge();
  FRechargeDue = true;
  FRechargePostee = FEnMarche && !FTenace;
  if (FRechargePostee) {
    FZone->Demande.Sequence = ++FSequence;
    Canal::Poste(*FZone, Canal::kRecharge);
  }
}

bool THote::Recharge() {
  if (!FRechargeDue) LanceRecharge();
  FRechargeDue = false;
  if (FRechargePostee) {
    FRechargePostee = false;
    const TCoupRecu r = AttendsReponse(Canal::kRecharge, FReglages.LimiteChargement, nullptr);
    if (r.Statut == TStatut::Ok && r.Coup == Canal::kRechargee) {
      FDureeRechargement = std::chrono::nanoseconds(r.Ns);
      return true;
    }
    if (r.Statut == TStatut::Ok && r.Coup == Canal::kGardee) FTenace = true;
  }
  // A new process: the only fresh load left when the host is gone, when the system keeps
  // the library, or when the load in place failed.
  const auto debut = Horloge::now();
  const bool ok = Demarre();
  FDureeRechargement = Horloge::now() - debut;
  return ok;
}

THote::TCoupRecu THote::Perdu(TStatut statut, std::string detail) {
  if (FEnMarche) Tue();
  TCoupRecu r;
  r.Statut = statut;
  r.Detail = std::move(detail);
  return r;
}

THote::TCoupRecu THote::Joue(const TPlateau& plateau, std::uint8_t couleur,
                             std::chrono::milliseconds limite, const std::atomic<bool>* abandon) {
  if (FRechargeDue && !Recharge()) {
    return Perdu(TStatut::Plantage, "ne se recharge pas : " + FErreur);
  }
  if (!FEnMarche) return Perdu(TStatut::Plantage, "aucun hôte en marche");
  FZone->Demande.Sequence = ++FSequence;
  FZone->Demande.Couleur = couleur;
  std::memcpy(FZone->Demande.Plateau, plateau, sizeof FZone->Demande.Plateau);
  Canal::Poste(*FZone, Canal::kCoup);
  return AttendsReponse(Canal::kCoup, limite, abandon);
}

THote::TCoupRecu THote::AttendsReponse(std::uint32_t requete, std::chrono::milliseconds limite,
                                       const std::atomic<bool>* abandon) {
  Canal::TZone& zone = *FZone;
  const auto echeance = Horloge::now() + limite;
  for (auto spin = FReglages.AttenteActive;; spin = {}) {
    if (Canal::Attends(zone, requete, spin, std::min(echeance, Horloge::now() + kTranche))) {
      break;
    }
    if (const auto fin = FProcessus.Fin()) {
      return Perdu(TStatut::Plantage, "l'hôte s'est arrêté (" + fin->Texte() + ")");
    }
    if (abandon && abandon->load()) return Perdu(TStatut::Abandon, "abandon");
    if (Horloge::now() >= echeance) {
      return Perdu(TStatut::Temps, "pas de réponse en " + std::to_string(limite.count()) + " ms");
    }
  }

  const std::uint32_t etat = Canal::EtatDe(zone);
  const Canal::TReponse r = zone.Reponse;
  if (etat != Canal::kReponse) {
    return Perdu(TStatut::Reponse, "état du canal inconnu : " + std::to_string(etat));
  }
  if (r.Sequence != FSequence || r.Controle != Canal::Controle(r, FCle)) {
    return Perdu(TStatut::Reponse, "réponse altérée");
  }
  TCoupRecu recu;
  recu.Coup = r.Coup;
  recu.Ns = r.Ns;
  recu.Cycles = r.Cycles;
  return recu;
}
