/*
 * Runs a player library in a child host process and talks to it over two channels: text lines on a
 * pair of pipes for control requests, and a shared memory zone for moves and reloads, posted with
 * Canal::Poste and awaited with Canal::Attends. Demarre builds both channels, launches the host
 * and has Juge send the start request with a fresh random key. Replies on the zone must carry the
 * current sequence number and a check derived from that key. Any failure that is detected goes
 * through Tue, which kills the host and drops both channels, so a later Recharge or Suivante
 * starts a new one.
 */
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

std::uint64_t NouvelleCle() {
  static std::random_device source;
  // Two draws from the system's random source, joined into one 64-bit key. Demarre draws a new key
  // for each host it starts.
  return (std::uint64_t{source()} << 32) ^ source();
}

std::string Hexa64(std::uint64_t x) {
  char texte[17];
  // Sixteen zero-padded hex digits plus the terminating null fill the 17 bytes exactly.
  std::snprintf(texte, sizeof texte, "%016llx", static_cast<unsigned long long>(x));
  return texte;
}

// The request that starts a host, by what it does with the library.
std::string RequeteDepart(THote::TReglages::TDepart depart) {
  switch (depart) {
    case THote::TReglages::TDepart::Examen:
      return Canal::kExamine;
    case THote::TReglages::TDepart::Choix:
      return Canal::kOuvre;
    default:
      return Canal::kCharge;
  }
}

}  // namespace

THote::THote(std::string bibliotheque) : THote(std::move(bibliotheque), TReglages()) {}

THote::THote(std::string bibliotheque, TReglages reglages)
    : FChemin(std::move(bibliotheque)), FReglages(std::move(reglages)) {
  Demarre();
}

THote::~THote() {
  if (FEnMarche && FDemandes) {
    // The post after the quit line wakes a host that waits on the zone. Tue below kills the host
    // if it has not ended within 100 ms.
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
  // The buffer may hold part of a line from the dead host, and clearing it keeps that out of the
  // next host's replies. FZone is cleared before the mapping it points into is released.
  FTampon.clear();
  FZone = nullptr;
  FMemoire.reset();
}

bool THote::Demarre() {
  Tue();
  FJugement = {};
  std::string erreur;
  auto demandes = Processus::Tube(erreur);
  // Each step runs only when the one before it succeeded, so erreur holds the first failure and
  // FMemoire is empty whenever any step failed.
  auto reponses = demandes ? Processus::Tube(erreur) : std::nullopt;
  FMemoire =
      reponses ? TMemoirePartagee::Cree(Canal::kTailleZone, "vorpex-canal", erreur) : std::nullopt;
  if (!FMemoire) {
    FJugement.Raison = FErreur = "l'hôte ne démarre pas (" + erreur + ")";
    FJugement.Panne = TPanne{};
    return false;
  }
  FZone = new (FMemoire->Adresse()) Canal::TZone{};

  // Each pair gives the descriptor number the host sees and the caller's descriptor it inherits:
  // the read end of requests, the write end of replies, and the shared memory.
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
    FJugement.Panne = TPanne{};
    FMemoire.reset();
    FZone = nullptr;
    return false;
  }
  FProcessus = std::move(*processus);
  FDemandes = std::move(demandes->Ecriture);
  FReponses = std::move(reponses->Lecture);
  // Only the host may hold the far ends: the replies then end as soon as it dies.
  demandes->Lecture.Ferme();
  reponses->Ecriture.Ferme();
  FEnMarche = true;
  FCle = NouvelleCle();
  return Juge();
}

bool THote::Juge() {
  FJugement = {};
  const auto reponse =
      Demande(RequeteDepart(FReglages.Depart) + " " + Hexa64(FCle) + " " + FChemin);
  if (!reponse) {
    FJugement.Raison = FErreur;
    FJugement.Panne = FPanne;
    return false;
  }
  const auto jugement = Canal::LitJugement(*reponse);
  if (!jugement) {
    FJugement.Raison = FErreur = "réponse inattendue : " + *reponse;
    // An unparsable reply is recorded as a Reponse failure, not a refusal. Suivante then judges
    // the library again in a new host.
    FJugement.Panne = TPanne{{}, TStatut::Reponse, std::nullopt};
    Tue();
    return false;
  }
  FJugement.Examen = jugement->Examen;
  FJugement.NomSurFond = jugement->NomSurFond;
  // Kept in FTenace so that every later fresh load starts a new process instead of reloading in
  // place.
  FJugement.Gardee = FTenace = jugement->Gardee;
  FJugement.Nom = jugement->Examen.Nom.Nom;
  FJugement.Taille = jugement->Examen.Taille;
  if (!jugement->Refus.empty()) {
    FJugement.Raison = FErreur = jugement->Refus;
    // A host that examines holds nothing after its verdict, whatever it is.
    if (FReglages.Depart != TReglages::TDepart::Examen) Tue();
    return false;
  }
  FJugement.Utilisable = true;
  FErreur.clear();
  return true;
}

bool THote::Suivante(std::string bibliotheque) {
  FChemin = std::move(bibliotheque);
  const bool reprise =
      FEnMarche && FReglages.Depart == TReglages::TDepart::Examen && !FJugement.Gardee;
  if (!reprise) return Demarre();
  // A refusal leaves Panne empty, and a timeout has already killed the host in Demande; both keep
  // this verdict. A crash or a garbled reply falls through to a new host.
  if (Juge() || !FJugement.Panne || FJugement.Panne->Statut == TStatut::Temps) {
    return FJugement.Utilisable;
  }
  // Judged again in a new host, so that nothing that a library before it left behind is
  // blamed on this one.
  return Demarre();
}

std::optional<std::string> THote::Demande(const std::string& ligne) {
  FPanne.reset();
  if (!FEnMarche) {
    FErreur = "aucun hôte en marche";
    FPanne = TPanne{};
    return std::nullopt;
  }
  const auto limite = FReglages.LimiteChargement;
  std::string appel;
  bool horsDelai = false;
  if (Processus::EcritTout(FDemandes.Fd(), ligne + "\n")) {
    Canal::Poste(*FZone, Canal::kControle);
    for (;;) {
      const auto debut = Horloge::now();
      // Each read gets the whole limit again, so every library call the host announces has its own
      // LimiteChargement rather than one shared by the whole request.
      auto reponse = Processus::LitLigne(FReponses.Fd(), FTampon, limite);
      if (!reponse) {
        horsDelai = Horloge::now() - debut >= limite;
        break;
      }
      if (!reponse->starts_with(Canal::kAppel)) return reponse;
      // The announcement names the library call now running. The last one is kept to say where the
      // host died or hung.
      appel = reponse->substr(std::string(Canal::kAppel).size());
    }
  }
  // The pipe closes as the host dies, a little before it can be reaped.
  TPanne panne{appel, TStatut::Temps, horsDelai ? std::nullopt : FProcessus.Attends(1s)};
  const std::string pendant = appel.empty() ? "" : " pendant « " + appel + " »";
  if (panne.Fin) {
    panne.Statut = TStatut::Plantage;
    FErreur = "l'hôte s'est arrêté" + pendant + " (" + panne.Fin->Texte() + ")";
  } else {
    FErreur = "l'hôte ne répond pas" + pendant + " en " + std::to_string(limite.count()) + " ms";
  }
  FPanne = std::move(panne);
  Tue();
  return std::nullopt;
}

void THote::LanceRecharge() {
  // A reload already asked for is finished first, so at most one is under way.
  if (FRechargeDue) Recharge();
  FRechargeDue = true;
  FRechargePostee = FEnMarche && !FTenace;
  if (FRechargePostee) {
    // The new sequence number lets AttendsReponse reject a reply left over from an earlier
    // request.
    FZone->Demande.Sequence = ++FSequence;
    Canal::Poste(*FZone, Canal::kRecharge);
  }
}

bool THote::Recharge() {
  // Called without LanceRecharge first, this launches the reload and waits for it at once.
  if (!FRechargeDue) LanceRecharge();
  FRechargeDue = false;
  if (FRechargePostee) {
    FRechargePostee = false;
    // Any status but Ok has already killed the host through Perdu, so the start below replaces it.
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
  // The measured time covers the whole start, including the host's judging of the library.
  FDureeRechargement = Horloge::now() - debut;
  return ok;
}

THote::TCoupRecu THote::Perdu(TStatut statut, std::string detail,
                              std::optional<Processus::TFin> fin) {
  if (FEnMarche) Tue();
  TCoupRecu r;
  r.Statut = statut;
  r.Detail = std::move(detail);
  r.Fin = fin;
  return r;
}

THote::TCoupRecu THote::Joue(const TPlateau& plateau, std::uint8_t couleur,
                             std::chrono::milliseconds limite, const std::atomic<bool>* abandon) {
  if (FRechargeDue && !Recharge()) {
    return Perdu(TStatut::Plantage, "ne se recharge pas : " + FErreur);
  }
  if (!FEnMarche) return Perdu(TStatut::Plantage, "aucun hôte en marche");
  // The request is filled in before the post that hands it to the host.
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
  // Only the first wait spins for AttenteActive; later waits sleep at once. Each wait ends within
  // kTranche, so a 10 s limit is checked about every 2 ms for the host's death, abandon and the
  // deadline.
  for (auto spin = FReglages.AttenteActive;; spin = {}) {
    if (Canal::Attends(zone, requete, spin, std::min(echeance, Horloge::now() + kTranche))) {
      break;
    }
    if (const auto fin = FProcessus.Fin()) {
      return Perdu(TStatut::Plantage, "l'hôte s'est arrêté (" + fin->Texte() + ")", fin);
    }
    if (abandon && abandon->load()) return Perdu(TStatut::Abandon, "abandon");
    if (Horloge::now() >= echeance) {
      return Perdu(TStatut::Temps, "pas de réponse en " + std::to_string(limite.count()) + " ms");
    }
  }

  // The state and the reply are read once into locals, so every check and the result use one
  // snapshot.
  const std::uint32_t etat = Canal::EtatDe(zone);
  const Canal::TReponse r = zone.Reponse;
  if (etat != Canal::kReponse) {
    return Perdu(TStatut::Reponse, "état du canal inconnu : " + std::to_string(etat));
  }
  // A sequence other than FSequence belongs to an older request. The check value ties the reply to
  // this host's key.
  if (r.Sequence != FSequence || r.Controle != Canal::Controle(r, FCle)) {
    return Perdu(TStatut::Reponse, "réponse altérée");
  }
  TCoupRecu recu;
  recu.Coup = r.Coup;
  recu.Ns = r.Ns;
  recu.Cycles = r.Cycles;
  recu.PlateauEcrit = (r.Drapeaux & Canal::kPlateauEcrit) != 0;
  return recu;
}
