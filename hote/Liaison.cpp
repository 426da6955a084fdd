#include "hote/Liaison.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <mutex>

#include "platform/Horloge.h"

namespace {

using Montre = std::chrono::steady_clock;
using namespace std::chrono_literals;
using Protocole::TGenre;

// How often a wait for a reply looks whether the player's process, its host or the caller
// have given up.
constexpr auto kTranche = 2ms;

std::mutex gVerrouBac;
std::string gRefusBac, gManquesBac;  // under gVerrouBac

std::string ProgrammeHote(const std::string& donne) {
  if (!donne.empty()) return donne;
  const std::filesystem::path exe = Processus::CheminExecutable();
  return (exe.parent_path() / "vorpex-hote").string();
}

// The variables a host and its players get: the same whichever tool starts them, so that a
// library cannot tell whether it plays a match or is being checked.
std::vector<std::string> EnvironnementHote() {
  static const char* const kGardees[] = {
      "PATH=", "LANG=", "LC_", "TZ=", "ASAN_OPTIONS=", "UBSAN_OPTIONS=", "LSAN_OPTIONS="};
  std::vector<std::string> gardees = {"HOME=/"};
  for (const std::string& v : Processus::Environnement()) {
    for (const char* debut : kGardees) {
      if (v.starts_with(debut)) {
        gardees.push_back(v);
        break;
      }
    }
  }
  return gardees;
}

// The host's sandbox binds a library at its own path, which the host may not find from a
// working folder it does not share: always from the root.
std::string Absolu(std::string chemin) {
  std::error_code erreur;
  const std::filesystem::path absolu = std::filesystem::absolute(chemin, erreur);
  return erreur ? chemin : absolu.lexically_normal().string();
}

std::string Liste(const std::vector<int>& nombres) {
  std::string texte;
  for (int n : nombres) {
    if (!texte.empty()) texte += ',';
    texte += std::to_string(n);
  }
  return texte;
}

std::string Ms(std::chrono::nanoseconds duree) {
  return std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(duree).count());
}

}  // namespace

TLiaison::TLiaison(std::string bibliotheque, TReglages reglages)
    : FChemins{Absolu(std::move(bibliotheque))}, FReglages(std::move(reglages)) {
  if (Description::EstDescription(FChemins.front())) {
    std::string erreur;
    FDescription = Description::Lit(FChemins.front(), erreur);
    // A description that is not one starts no host: its words say what is wrong with it.
    if (!FDescription) {
      FJugement.Examen.Verdict = Examen::TVerdict::NeDemarrePas;
      FJugement.Examen.Detail = "sa description, " + erreur;
      FJugement.Raison = FErreur = FJugement.Examen.Raison();
      return;
    }
  }
  Demarre(true);
}

TLiaison::TLiaison(std::vector<std::string> examens, TReglages reglages, bool examine)
    : FChemins(std::move(examens)), FExamine(examine), FReglages(std::move(reglages)) {
  for (std::string& c : FChemins) c = Absolu(std::move(c));
  LanceHote();
}

TLiaison::~TLiaison() {
  if (FProcessus.Lance() && FCanal.Envoie(Protocole::kQuitte)) FProcessus.Attends(1s);
  Tue();
}

std::string TLiaison::RefusDuBac() {
  const std::lock_guard verrou(gVerrouBac);
  return gRefusBac;
}

std::string TLiaison::ManquesDuBac() {
  const std::lock_guard verrou(gVerrouBac);
  return gManquesBac;
}

void TLiaison::Libere() {
  Congedie(FJoueur);
}

void TLiaison::Tue() {
  FProcessus.Tue();
  FCanal.Ferme();
  FJoueur.reset();
  FReserve.reset();
  FMourant.reset();
}

bool TLiaison::LanceHote() {
  std::string erreur;
  auto paire = Processus::TCanal::Paire(erreur);
  std::optional<Processus::TProcessus> processus;
  if (paire) {
    Processus::TProcessus::THeritage heritage = {{Protocole::kFdCanal, paire->second.Fd()}};
    if (FReglages.Sortie >= 0) heritage.emplace_back(2, FReglages.Sortie);
    std::vector<std::string> arguments = {
        std::string(Protocole::kOptionMemoireMax), std::to_string(FReglages.MemoireMax),
        std::string(Protocole::kOptionProcessus), std::to_string(FReglages.Processus)};
    // The host starts on the processor of the thread that runs its games; it works on the
    // others that this process may use.
    if (const std::string tous = Liste(Processus::Processeurs()); !tous.empty()) {
      arguments.insert(arguments.end(), {std::string(Protocole::kOptionProcesseurs), tous});
    }
    // Once the system has refused one host its sandbox, the others do without at once.
    if (!RefusDuBac().empty()) arguments.emplace_back(Protocole::kOptionSansBac);
    arguments.insert(arguments.end(), FChemins.begin(), FChemins.end());
    const std::vector<std::string> environnement = EnvironnementHote();
    processus = Processus::TProcessus::Lance(ProgrammeHote(FReglages.Programme), arguments,
                                             heritage, erreur, &environnement);
  }
  if (!processus) {
    FErreur = "l'hôte ne démarre pas (" + erreur + ")";
    return false;
  }
  FProcessus = std::move(*processus);
  FCanal = std::move(paire->first);
  // Only the host holds the far end: the socket then ends as soon as it dies.
  paire->second.Ferme();

  bool fini = false;
  const auto premier = FCanal.Recois(FReglages.LimiteChargement, fini);
  const std::string texte = premier ? premier->Texte : std::string("pas de réponse");
  const auto sansBac = Protocole::Arguments(texte, Protocole::kSansBac);
  FBac = texte == Protocole::kBac || Protocole::Arguments(texte, Protocole::kBac);
  if (!FBac && !sansBac) {
    FErreur = "l'hôte ne démarre pas (" + texte + ")";
    Tue();
    return false;
  }
  const auto manques = Protocole::Arguments(texte, Protocole::kBac);
  if (sansBac || manques) {
    const std::lock_guard verrou(gVerrouBac);
    if (sansBac && gRefusBac.empty()) gRefusBac = *sansBac;
    if (manques && gManquesBac.empty()) gManquesBac = *manques;
  }
  return true;
}

bool TLiaison::Demarre(bool juge) {
  Tue();
  FJugement = {};
  if (!LanceHote()) {
    FJugement.Raison = FErreur;
    FJugement.Panne = TPanne{};
    return false;
  }
  if (!juge) return true;
  FJoueur = Nouveau(0);
  // A program that the host could not make is judged on what the host said.
  if (FJoueur && (AttendsPret(*FJoueur, FReglages.LimiteChargement) || Programme())) {
    Juge(*FJoueur, true);
  } else {
    FJugement.Raison = FErreur;
    FJugement.Panne = FPanne;
  }
  if (!FJugement.Utilisable) Congedie(FJoueur);
  return FJugement.Utilisable;
}

std::optional<TLiaison::TEnfant> TLiaison::Nouveau(int bibliotheque) {
  if (!FCanal) return std::nullopt;
  std::string erreur;
  TEnfant enfant;
  // A program speaks on its standard input and output, which the host makes.
  if (!Programme()) {
    enfant.Page = TMemoirePartagee::Cree(Protocole::kTailleZone, "vorpex-page", erreur);
    if (!enfant.Page) {
      FErreur = "pas de page pour le joueur (" + erreur + ")";
      return std::nullopt;
    }
    enfant.Zone = static_cast<Protocole::TZone*>(enfant.Page->Adresse());
  }
  enfant.Numero = FProchain++;
  std::string demande = Protocole::Message(Protocole::kPrepare, {std::to_string(enfant.Numero)});
  if (FExamine) demande = Protocole::Message(demande, {std::to_string(bibliotheque)});
  std::vector<int> page;
  if (enfant.Page) page.push_back(enfant.Page->Descripteur());
  if (!FCanal.Envoie(demande, page)) {
    FErreur = "l'hôte s'est arrêté";
    return std::nullopt;
  }
  return enfant;
}

TLiaison::TEnfant* TLiaison::Numero(int numero) {
  for (std::optional<TEnfant>* e : {&FJoueur, &FReserve, &FMourant}) {
    if (*e && (*e)->Numero == numero) return &**e;
  }
  return nullptr;
}

void TLiaison::Traite(Processus::TCanal::TMessage& message) {
  using namespace Protocole;
  if (const auto a = Arguments(message.Texte, kPret)) {
    const auto n = Nombres(*a, 1);
    TEnfant* e = n ? Numero((*n)[0]) : nullptr;
    const std::size_t attendus = Programme() ? 3 : 1;
    if (e && message.Descripteurs.size() == attendus && !e->Descripteur) {
      e->Descripteur = std::move(message.Descripteurs[0]);
      e->Groupe = Processus::TGroupe(e->Descripteur.Fd(), Processus::PidDe(e->Descripteur.Fd()));
      if (Programme()) PrendsPipes(*e, message);
    }
  } else if (const auto f = Arguments(message.Texte, kFin)) {
    const std::size_t espace = f->find(' ');
    const auto n = Nombres(f->substr(0, espace), 1);
    TEnfant* e = n ? Numero((*n)[0]) : nullptr;
    if (e && espace != std::string::npos) {
      e->Fin = LitFin(std::string_view(*f).substr(espace + 1)).value_or(Processus::TFin{});
    }
  } else if (const auto t = Arguments(message.Texte, kErreur)) {
    FErreur = "l'hôte : " + *t;
    FDitParLHote = *t;
  }
}

bool TLiaison::Releve(std::chrono::milliseconds limite) {
  if (!FCanal) return false;
  for (bool premier = true;; premier = false) {
    bool fini = false;
    auto message = FCanal.Recois(premier ? limite : 0ms, fini);
    if (fini) {
      FCanal.Ferme();
      return false;
    }
    if (!message) return true;
    Traite(*message);
  }
}

bool TLiaison::AttendsPret(TEnfant& enfant, std::chrono::milliseconds limite) {
  const auto echeance = Montre::now() + limite;
  while (!enfant.Descripteur && !enfant.Fin) {
    const auto reste = std::chrono::ceil<std::chrono::milliseconds>(echeance - Montre::now());
    if (reste.count() <= 0 || !Releve(reste)) break;
  }
  if (enfant.Descripteur && enfant.Groupe) return true;
  const std::string pendant = " pendant « " + std::string(Appel::kChargement) + " »";
  if (enfant.Fin) {
    FErreur = "l'hôte s'est arrêté" + pendant + " (" + enfant.Fin->Texte() + ")";
    FPanne = TPanne{Appel::kChargement, TStatut::Plantage, enfant.Fin};
  } else {
    FErreur = "l'hôte n'a pas de processus prêt en " + std::to_string(limite.count()) + " ms";
    FPanne = TPanne{Appel::kChargement, TStatut::Temps, std::nullopt};
  }
  return false;
}

void TLiaison::Congedie(std::optional<TEnfant>& enfant) {
  if (!enfant) return;
  // Killed from here, whole, at once: it can run no more of the player's code. It ends where
  // it ran, its game over (another processor may be another game's); its host reaps it and
  // says so before the next load.
  enfant->Groupe.Tue();
  AttendsMourant();
  FMourant = std::move(enfant);
  enfant.reset();
  if (FCanal)
    FCanal.Envoie(Protocole::Message(Protocole::kTue, {std::to_string(FMourant->Numero)}));
}

void TLiaison::Poste(TEnfant& enfant, const Protocole::TDemande& demande, TRequete& requete) {
  Protocole::TZone& zone = *enfant.Zone;
  zone.Demande = demande;
  zone.Demande.Sequence = ++FSequence;
  requete.Genre = demande.Genre;
  requete.Sequence = FSequence;
  requete.Debut = Montre::now();
  requete.Cycles = Horloge::Cycles();
  // The request first, then the process's run: continued, it finds it at once.
  if (enfant.Arrete) {
    Protocole::PosteArrete(zone, Protocole::kDemande);
  } else {
    Protocole::Poste(zone, Protocole::kDemande);
  }
  enfant.Groupe.Reprends();
  enfant.Arrete = false;
}

Processus::TFin TLiaison::FinDe(TEnfant& enfant) {
  // The host says how it ended as soon as it has reaped it, and all it started.
  const auto echeance = Montre::now() + 1s;
  while (!enfant.Fin && Montre::now() < echeance && Releve(100ms)) {
  }
  return enfant.Fin.value_or(Processus::TFin{});
}

TLiaison::TCoupRecu TLiaison::Perdu(TStatut statut, std::string detail,
                                    std::optional<Processus::TFin> fin) {
  TCoupRecu r;
  r.Statut = statut;
  r.Detail = std::move(detail);
  r.Fin = fin;
  return r;
}

TLiaison::TCoupRecu TLiaison::Parti(TEnfant& enfant, const std::string& avant) {
  const Processus::TFin fin = FinDe(enfant);
  if (fin.Memoire) return Perdu(TStatut::Memoire, fin.Texte(), fin);
  return Perdu(TStatut::Plantage, avant + " (" + fin.Texte() + ")", fin);
}

TLiaison::TCoupRecu TLiaison::Attends(TEnfant& enfant, const TRequete& requete,
                                      const std::atomic<bool>* abandon,
                                      Protocole::TReponse& reponse) {
  Protocole::TZone& zone = *enfant.Zone;
  const auto echeance = requete.Debut + requete.Limite;
  for (auto spin = FReglages.AttenteActive;; spin = {}) {
    if (Protocole::Attends(zone, Protocole::kDemande, spin,
                           std::min(echeance, Montre::now() + kTranche))) {
      break;
    }
    std::vector<bool> fini;
    Processus::AttendsLecture({enfant.Descripteur.Fd()}, fini, 0ms);
    if (enfant.Fin || (!fini.empty() && fini[0])) return Parti(enfant, "l'hôte s'est arrêté");
    if (!Releve()) {
      const Processus::TFin fin = FProcessus.Attends(1s).value_or(Processus::TFin{});
      return Perdu(TStatut::Plantage, "l'hôte s'est arrêté (" + fin.Texte() + ")", fin);
    }
    if (abandon && abandon->load()) {
      enfant.Arrete = enfant.Groupe.Arrete();
      return Perdu(TStatut::Abandon, "abandon");
    }
    if (Montre::now() >= echeance) {
      enfant.Arrete = enfant.Groupe.Arrete();
      return Perdu(TStatut::Temps,
                   "pas de réponse en " + std::to_string(requete.Limite.count()) + " ms");
    }
  }
  // Measured here: what the process might say of its time is not asked for.
  const auto ns = std::chrono::nanoseconds(Montre::now() - requete.Debut);
  const std::uint64_t cycles = Horloge::Cycles() - requete.Cycles;
  enfant.Arrete = enfant.Groupe.Arrete();
  const std::uint32_t etat = Protocole::EtatDe(zone);
  reponse = zone.Reponse;
  if (etat != Protocole::kReponse) {
    return Perdu(TStatut::Reponse, "état de la page inconnu : " + std::to_string(etat));
  }
  // The page is the player's to write: only this side's own copy of the number is believed.
  if (reponse.Sequence != requete.Sequence) return Perdu(TStatut::Reponse, "réponse altérée");
  TCoupRecu recu;
  recu.Ns = static_cast<std::uint64_t>(ns.count());
  recu.Cycles = cycles;
  // The limit is the measure: no margin that a player could use.
  if (ns > requete.Limite) {
    recu.Statut = TStatut::Temps;
    recu.Detail =
        "réfléchi " + Ms(ns) + " ms, au-delà de " + std::to_string(requete.Limite.count()) + " ms";
  }
  return recu;
}

TLiaison::TCoupRecu TLiaison::Appelle(TEnfant& enfant, const Protocole::TDemande& demande,
                                      std::chrono::milliseconds limite,
                                      const std::atomic<bool>* abandon,
                                      Protocole::TReponse& reponse) {
  TRequete requete;
  requete.Limite = limite;
  Poste(enfant, demande, requete);
  return Attends(enfant, requete, abandon, reponse);
}

void TLiaison::PosteCharge() {
  Protocole::TDemande d{};
  d.Genre = TGenre::Charge;
  FRecharge.Limite = FReglages.LimiteChargement;
  Poste(*FReserve, d, FRecharge);
  FRechargePostee = true;
}

void TLiaison::AttendsMourant() {
  if (!FMourant) return;
  // Before the next game's process runs any of the player's code: so that nothing of the
  // game that ended, not even how far it took the host's numbering of processes, reaches it.
  const auto echeance = Montre::now() + FReglages.LimiteChargement;
  while (!FMourant->Fin && Montre::now() < echeance && Releve(10ms)) {
  }
  FMourant.reset();
}

void TLiaison::LanceRecharge() {
  if (FRechargeDue) Recharge();
  FRechargeDue = true;
  FRatee = false;
  // A program's process that has only answered its handshake is as fresh as the next one.
  if (Programme() && FJoueur && FJoueur->Repondu && FJoueur->Demandes == 0) return;
  // The process of the game that ended goes, with all it started, if it is not gone yet.
  Libere();
  AttendsMourant();
  if (Programme()) {
    if (!FReserve && FCanal) FReserve = Nouveau(0);
    Releve();
    // Between games, the game that ended gone and its host to play again: the program
    // starts up now. A host kept for later holds no interpreter meanwhile.
    if (FReserve && FReserve->Descripteur && !FReserve->Repondu) {
      if (!FReserve->Lance) LanceProgramme(*FReserve);
      FReserve->Groupe.Reprends();
    }
    return;
  }
  if (!FProcessus.Lance() || FProcessus.Fin() || !Releve()) return;
  if (!FReserve) FReserve = Nouveau(0);
  if (FReserve && FReserve->Descripteur && !FRechargePostee) PosteCharge();
}

bool TLiaison::Recharge() {
  if (!FRechargeDue) LanceRecharge();
  FRechargeDue = false;
  FEchecRecharge = TStatut::Plantage;
  FRatee = !(Programme() ? RechargeProgramme() : RechargeBibliotheque());
  return !FRatee;
}

bool TLiaison::RechargeBibliotheque() {
  if (!FRechargePostee) {
    // The host is gone (it never is but by an accident), or had no process ready yet.
    if ((!FProcessus.Lance() || FProcessus.Fin() || !FCanal) && !Demarre(false)) return false;
    if (!FReserve) FReserve = Nouveau(0);
    if (!FReserve || !AttendsPret(*FReserve, FReglages.LimiteChargement)) {
      if (FReserve && FReserve->Fin && FReserve->Fin->Memoire) FEchecRecharge = TStatut::Memoire;
      Congedie(FReserve);
      return false;
    }
    PosteCharge();
  }
  FRechargePostee = false;
  Protocole::TReponse r{};
  const TCoupRecu recu = Attends(*FReserve, FRecharge, nullptr, r);
  if (recu.Statut == TStatut::Ok && r.Valeur == 0 && (r.Drapeaux & Protocole::kACalcul)) {
    FDureeRechargement = std::chrono::nanoseconds(recu.Ns);
    FJoueur = std::move(FReserve);
    // The next game's process is made while this one plays; it runs nothing of the player's
    // before its own game.
    FReserve = Nouveau(0);
    return true;
  }
  if (recu.Statut != TStatut::Ok) {
    FErreur = recu.Detail;
  } else if (r.Valeur != 0) {
    FErreur = "ne se charge pas dans un nouveau processus (" +
              std::string(r.Texte, strnlen(r.Texte, sizeof r.Texte)) + ")";
  } else {
    FErreur = "n'exporte pas ComputeMove";
  }
  if (recu.Statut == TStatut::Memoire) FEchecRecharge = TStatut::Memoire;
  Congedie(FReserve);
  return false;
}

TLiaison::TCoupRecu TLiaison::Joue(const TPlateau& plateau, std::uint8_t couleur,
                                   std::chrono::milliseconds limite,
                                   const std::atomic<bool>* abandon,
                                   std::optional<std::chrono::milliseconds> partie) {
  // Its fresh load for this game, made now or before the game, failed: the game is lost.
  if ((FRechargeDue && !Recharge()) || FRatee) {
    return Perdu(FEchecRecharge, "ne se recharge pas : " + FErreur);
  }
  if (!EnMarche()) return Perdu(TStatut::Plantage, "aucun hôte en marche");
  if (Programme()) return JoueProgramme(plateau, couleur, limite, abandon, partie);
  // What the host said meanwhile, while the next game's process is being made.
  if (FReserve && !FReserve->Descripteur) Releve();
  Protocole::TDemande d{};
  d.Genre = TGenre::Coup;
  d.Couleur = couleur;
  std::memcpy(d.Plateau, plateau, sizeof d.Plateau);
  Protocole::TReponse r{};
  TCoupRecu recu = Appelle(*FJoueur, d, limite, abandon, r);
  if (recu.Statut != TStatut::Ok) {
    Congedie(FJoueur);
    return recu;
  }
  recu.Coup = r.Valeur;
  recu.PlateauEcrit = (r.Drapeaux & Protocole::kPlateauEcrit) != 0;
  return recu;
}
