#include "hote/Liaison.h"

#include <cstring>
#include <filesystem>
#include <mutex>
#include <random>

#include "hote/Protocole.h"

namespace {

using Horloge = std::chrono::steady_clock;
using namespace std::chrono_literals;

// How often a wait for a reply looks whether the player's process is still alive.
constexpr auto kTranche = 2ms;

std::mutex gVerrouBac;
std::string gRefusBac;  // under gVerrouBac

std::string ProgrammeHote(const std::string& donne) {
  if (!donne.empty()) return donne;
  const std::filesystem::path exe = Processus::CheminExecutable();
  return (exe.parent_path() / "vorpex-hote").string();
}

std::uint64_t NouvelleCle() {
  static std::mutex verrou;
  static std::random_device source;
  const std::lock_guard garde(verrou);
  return (std::uint64_t{source()} << 32) ^ source();
}

std::string Hexa64(std::uint64_t x) {
  char texte[17];
  std::snprintf(texte, sizeof texte, "%016llx", static_cast<unsigned long long>(x));
  return texte;
}

// The variables a host and its players get: the same whichever tool starts them, so that a
// library cannot tell whether it plays a match or is being checked.
std::vector<std::string> EnvironnementHote() {
  static const char* const kGardees[] = {"PATH=",
                                         "HOME=",
                                         "LANG=",
                                         "LC_",
                                         "TZ=",
                                         "TMPDIR=",
                                         "LD_LIBRARY_PATH=",
                                         "ASAN_OPTIONS=",
                                         "UBSAN_OPTIONS=",
                                         "LSAN_OPTIONS="};
  std::vector<std::string> gardees;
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

// "K RESTE" split; nothing when K is not a number.
std::optional<std::pair<int, std::string>> NumeroEtReste(const std::string& texte) {
  std::size_t lus = 0;
  try {
    const int numero = std::stoi(texte, &lus);
    return std::pair{numero, lus < texte.size() ? texte.substr(lus + 1) : std::string()};
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

// A page's number in a reply; the first page for one that is not.
int Page(const std::string& texte) {
  const int page = std::atoi(texte.c_str());
  return page >= 0 && page < Protocole::kNbPages ? page : 0;
}

}  // namespace

TLiaison::TLiaison(std::string bibliotheque, TReglages reglages)
    : FChemin(std::move(bibliotheque)), FReglages(std::move(reglages)) {
  Demarre(true);
}

TLiaison::~TLiaison() {
  if (FProcessus.Lance() && FDemandes) {
    Processus::EcritTout(FDemandes.Fd(), std::string(Protocole::kQuitte) + "\n");
    FProcessus.Attends(1s);
  }
  Tue();
}

std::string TLiaison::RefusDuBac() {
  const std::lock_guard verrou(gVerrouBac);
  return gRefusBac;
}

void TLiaison::Tue() {
  FProcessus.Tue();
  FDemandes.Ferme();
  FReponses.Ferme();
  FTampon.clear();
  FZone = nullptr;
  FPages = {};
  FJoueur = FReserve = -1;
  FFinJoueur.reset();
}

bool TLiaison::LanceHote(bool juge) {
  std::string erreur;
  auto demandes = Processus::Tube(erreur);
  auto reponses = demandes ? Processus::Tube(erreur) : std::nullopt;
  bool pages = reponses.has_value();
  for (auto& page : FPages) {
    if (pages) page = TMemoirePartagee::Cree(Protocole::kTailleZone, "vorpex-canal", erreur);
    pages = pages && page;
  }
  std::optional<Processus::TProcessus> processus;
  if (pages) {
    Processus::TProcessus::THeritage heritage = {{Protocole::kFdDemandes, demandes->Lecture.Fd()},
                                                 {Protocole::kFdReponses, reponses->Ecriture.Fd()}};
    for (int p = 0; p < Protocole::kNbPages; ++p) {
      heritage.emplace_back(Protocole::kFdPages + p,
                            FPages[static_cast<std::size_t>(p)]->Descripteur());
    }
    if (FReglages.Sortie >= 0) {
      heritage.emplace_back(1, FReglages.Sortie);
      heritage.emplace_back(2, FReglages.Sortie);
    }
    std::vector<std::string> arguments = {std::string(Protocole::kOptionAttenteActive),
                                          std::to_string(FReglages.AttenteActiveHote.count()),
                                          std::string(Protocole::kOptionMemoireMax),
                                          std::to_string(FReglages.MemoireMax)};
    // The host starts on the processor of the thread that runs its games; it makes and ends
    // its players' processes on the others that this process may use.
    std::string processeurs;
    for (int c : Processus::Processeurs()) {
      if (!processeurs.empty()) processeurs += ',';
      processeurs += std::to_string(c);
    }
    if (!processeurs.empty()) {
      arguments.insert(arguments.end(), {std::string(Protocole::kOptionProcesseurs), processeurs});
    }
    if (juge) {
      arguments.insert(arguments.end(),
                       {std::string(Protocole::kOptionJuge), Hexa64(FCle = NouvelleCle())});
    }
    // Once the system has refused one host its sandbox, the others do without at once.
    if (!RefusDuBac().empty()) arguments.emplace_back(Protocole::kOptionSansBac);
    if (FExamens.empty()) {
      arguments.push_back(FChemin);
    } else {
      arguments.emplace_back(Protocole::kOptionExamine);
      arguments.insert(arguments.end(), FExamens.begin() + static_cast<std::ptrdiff_t>(FBase),
                       FExamens.end());
    }
    const std::vector<std::string> environnement = EnvironnementHote();
    processus = Processus::TProcessus::Lance(ProgrammeHote(FReglages.Programme), arguments,
                                             heritage, erreur, &environnement);
  }
  if (!processus) {
    FErreur = "l'hôte ne démarre pas (" + erreur + ")";
    FPages = {};
    return false;
  }
  FProcessus = std::move(*processus);
  FDemandes = std::move(demandes->Ecriture);
  FReponses = std::move(reponses->Lecture);
  // Only the host may hold the far ends: the replies then end as soon as it dies.
  demandes->Lecture.Ferme();
  reponses->Ecriture.Ferme();

  const auto premiere = Processus::LitLigne(FReponses.Fd(), FTampon, FReglages.LimiteChargement);
  const std::optional<std::string> refus =
      premiere ? Protocole::Arguments(*premiere, Protocole::kSansBac) : std::nullopt;
  if (!premiere || !(*premiere == Protocole::kBac || refus)) {
    FErreur =
        "l'hôte ne démarre pas (" + (premiere ? *premiere : std::string("pas de réponse")) + ")";
    Tue();
    return false;
  }
  FBac = !refus;
  if (!FBac) {
    const std::lock_guard verrou(gVerrouBac);
    if (gRefusBac.empty()) gRefusBac = *refus;
  }
  return true;
}

bool TLiaison::Demarre(bool juge) {
  Tue();
  FJugement = {};
  if (!LanceHote(juge)) {
    FJugement.Raison = FErreur;
    FJugement.Panne = TPanne{};
    return false;
  }
  if (juge) Juge();
  return !juge || FJugement.Utilisable;
}

void TLiaison::Juge() {
  std::string ligne;
  for (std::string appel;;) {
    const auto lue = LigneDuJuge(appel);
    if (!lue) {
      FJugement.Raison = FErreur;
      FJugement.Panne = FPanne;
      return;
    }
    const std::optional<std::string> annonce = Protocole::Arguments(*lue, Protocole::kAppel);
    if (!annonce) {
      ligne = *lue;
      break;
    }
    appel = *annonce;
  }
  const auto jugement = Protocole::LitVerdict(ligne);
  if (!jugement) {
    FJugement.Raison = FErreur = "réponse inattendue : " + ligne;
    FJugement.Panne = TPanne{{}, TStatut::Reponse, std::nullopt};
    TueJoueur();
    return;
  }
  FJugement = *jugement;
  FErreur = FJugement.Raison;
  // A child that examines goes on with the next library.
  if (!FJugement.Utilisable && FExamens.empty()) TueJoueur();
}

TLiaison::TLiaison(std::vector<std::string> examens, TReglages reglages)
    : FChemin(examens.front()), FExamens(std::move(examens)), FReglages(std::move(reglages)) {
  Demarre(true);
}

std::vector<Examen::TJugement> TLiaison::Examine(std::vector<std::string> bibliotheques,
                                                 TReglages reglages) {
  std::vector<TJugement> verdicts;
  if (bibliotheques.empty()) return verdicts;
  TLiaison hote(std::move(bibliotheques), std::move(reglages));
  verdicts.push_back(hote.FJugement);
  std::size_t premier = 0;  // the first library of the child at work
  while (verdicts.size() < hote.FExamens.size()) {
    const TJugement& dernier = verdicts.back();
    const bool temps = dernier.Panne && dernier.Panne->Statut == TStatut::Temps;
    if (!dernier.Utilisable && !temps && verdicts.size() - 1 != premier) {
      // Judged again alone: what the libraries before it did in that child is not its fault.
      verdicts.pop_back();
      premier = verdicts.size();
      hote.Reprend(premier);
    } else if (dernier.Panne) {
      // The child is gone: a new one goes on.
      premier = verdicts.size();
      hote.Reprend(premier);
    } else {
      hote.FChemin = hote.FExamens[verdicts.size()];
      hote.FJugement = {};
      hote.Juge();
    }
    verdicts.push_back(hote.FJugement);
  }
  return verdicts;
}

void TLiaison::Reprend(std::size_t examen) {
  // What the child before still writes is not for the new one.
  TueJoueur();
  FChemin = FExamens[examen];
  FJugement = {};
  FFinJoueur.reset();
  if (FProcessus.Lance() && !FProcessus.Fin() &&
      Envoie(Protocole::kExamine, std::to_string(examen - FBase))) {
    Juge();
    return;
  }
  // The host is gone (it never is but by an accident): a new one from there.
  FBase = examen;
  Demarre(true);
}

std::optional<std::string> TLiaison::LigneDuJuge(const std::string& appel) {
  FPanne.reset();
  const auto limite = FReglages.LimiteChargement;
  const auto echeance = Horloge::now() + limite;
  while (!FFinJoueur) {
    const auto reste = std::chrono::ceil<std::chrono::milliseconds>(echeance - Horloge::now());
    if (reste.count() <= 0) break;
    auto ligne = LigneDeLHote(reste);
    if (!ligne) break;
    if (Traite(*ligne)) return ligne;
  }
  const std::string pendant = appel.empty() ? "" : " pendant « " + appel + " »";
  // The host says how the child ended as soon as it has reaped it.
  if (!FFinJoueur && Horloge::now() < echeance + 1s) {
    while (!FFinJoueur && FProcessus.Lance() && !FProcessus.Fin()) {
      const auto ligne = LigneDeLHote(1s);
      if (!ligne) break;
      std::string l = *ligne;
      Traite(l);
      if (Horloge::now() >= echeance) break;
    }
  }
  TPanne panne{appel, TStatut::Temps, FFinJoueur};
  if (panne.Fin) {
    panne.Statut = TStatut::Plantage;
    FErreur = "l'hôte s'est arrêté" + pendant + " (" + panne.Fin->Texte() + ")";
  } else {
    FErreur = "l'hôte ne répond pas" + pendant + " en " + std::to_string(limite.count()) + " ms";
  }
  FPanne = std::move(panne);
  TueJoueur();
  return std::nullopt;
}

std::optional<std::string> TLiaison::LigneDeLHote(std::chrono::milliseconds limite) {
  if (!FReponses) return std::nullopt;
  return Processus::LitLigne(FReponses.Fd(), FTampon, limite);
}

bool TLiaison::Traite(std::string& ligne) {
  const auto suite = [&ligne](std::string_view mot) -> std::optional<std::pair<int, std::string>> {
    const std::optional<std::string> arguments = Protocole::Arguments(ligne, mot);
    if (!arguments) return std::nullopt;
    return NumeroEtReste(*arguments);
  };
  if (const auto r = suite(Protocole::kReserve)) {
    FReserve = r->first;
    FPageReserve = Page(r->second);
  } else if (const auto f = suite(Protocole::kFin)) {
    if (f->first == FJoueur) FFinJoueur = Protocole::LitFin(f->second).value_or(Processus::TFin{});
    if (f->first == FReserve) {
      // A spare that ended while it loaded the library: the load it was for fails.
      FFinReserve = Protocole::LitFin(f->second).value_or(Processus::TFin{});
      Envoie(Protocole::kTue, std::to_string(FReserve));
      FReserve = -1;
    }
  } else if (const auto j = suite(Protocole::kJuge)) {
    FJoueur = j->first;
    FZone = static_cast<Protocole::TZone*>(
        FPages[static_cast<std::size_t>(Page(j->second))]->Adresse());
    FFinJoueur.reset();
  } else if (const auto d = suite(Protocole::kDe)) {
    if (d->first != FJoueur) return false;
    ligne = d->second;
    return true;
  }
  return false;
}

bool TLiaison::Releve() {
  if (!FReponses) return false;
  const bool ouvert = Processus::LitDisponible(FReponses.Fd(), FTampon);
  for (std::size_t n; (n = FTampon.find('\n')) != std::string::npos;) {
    std::string ligne = FTampon.substr(0, n);
    FTampon.erase(0, n + 1);
    Traite(ligne);
  }
  return ouvert;
}

bool TLiaison::Envoie(std::string_view mot, const std::string& argument) {
  return Processus::EcritTout(FDemandes.Fd(), Protocole::Message(mot, {argument}) + "\n");
}

void TLiaison::TueJoueur() {
  if (FJoueur >= 0 && FDemandes) {
    Envoie(Protocole::kTue, std::to_string(FJoueur));
  }
  FJoueur = -1;
  FZone = nullptr;
}

void TLiaison::Active() {
  FJoueur = FReserve;
  FReserve = -1;
  FFinJoueur.reset();
  FZone = static_cast<Protocole::TZone*>(FPages[static_cast<std::size_t>(FPageReserve)]->Adresse());
  FCle = NouvelleCle();
  FZone->Demande.Sequence = ++FSequence;
  FZone->Demande.Cle = FCle;
  // The spare starts loading at once, here; the host ends the process before it elsewhere.
  Protocole::Poste(*FZone, Protocole::kRecharge);
  Envoie(Protocole::kActive, std::to_string(FJoueur));
  FRechargePostee = true;
}

void TLiaison::LanceRecharge() {
  if (FRechargeDue) Recharge();
  FRechargeDue = true;
  FRechargePostee = false;
  if (FProcessus.Lance() && Releve() && FReserve >= 0) Active();
}

bool TLiaison::Recharge() {
  if (!FRechargeDue) LanceRecharge();
  FRechargeDue = false;
  FEchecRecharge = TStatut::Plantage;
  if (!FRechargePostee) {
    // The host is gone (it never is but by an accident), or has no spare ready yet.
    if ((!FProcessus.Lance() || FProcessus.Fin()) && !Demarre(false)) return false;
    const auto echeance = Horloge::now() + FReglages.LimiteChargement;
    FFinReserve.reset();
    while (FReserve < 0 && !FFinReserve) {
      const auto reste = std::chrono::ceil<std::chrono::milliseconds>(echeance - Horloge::now());
      auto ligne = reste.count() > 0 ? LigneDeLHote(reste) : std::nullopt;
      if (!ligne) {
        FErreur = "l'hôte n'a pas de processus prêt en " +
                  std::to_string(FReglages.LimiteChargement.count()) + " ms";
        Tue();
        return false;
      }
      Traite(*ligne);
    }
    if (FFinReserve) {
      FErreur = "l'hôte s'est arrêté pendant « chargement » (" + FFinReserve->Texte() + ")";
      FEchecRecharge = FFinReserve->Memoire ? TStatut::Memoire : TStatut::Plantage;
      return false;
    }
    Active();
  }
  FRechargePostee = false;
  const TCoupRecu r = AttendsReponse(Protocole::kRecharge, FReglages.LimiteChargement, nullptr);
  if (r.Statut == TStatut::Ok && r.Coup == Protocole::kRechargee) {
    FDureeRechargement = std::chrono::nanoseconds(r.Ns);
    return true;
  }
  FErreur = r.Statut == TStatut::Ok ? "ne se charge pas dans un nouveau processus" : r.Detail;
  FEchecRecharge = r.Statut == TStatut::Memoire ? TStatut::Memoire : TStatut::Plantage;
  TueJoueur();
  return false;
}

THote::TCoupRecu TLiaison::Perdu(TStatut statut, std::string detail,
                                 std::optional<Processus::TFin> fin) {
  TueJoueur();
  TCoupRecu r;
  r.Statut = statut;
  r.Detail = std::move(detail);
  r.Fin = fin;
  return r;
}

THote::TCoupRecu TLiaison::Joue(const TPlateau& plateau, std::uint8_t couleur,
                                std::chrono::milliseconds limite,
                                const std::atomic<bool>* abandon) {
  if (FRechargeDue && !Recharge()) {
    return Perdu(FEchecRecharge, "ne se recharge pas : " + FErreur);
  }
  if (!EnMarche()) return Perdu(TStatut::Plantage, "aucun hôte en marche");
  FZone->Demande.Sequence = ++FSequence;
  FZone->Demande.Couleur = couleur;
  std::memcpy(FZone->Demande.Plateau, plateau, sizeof FZone->Demande.Plateau);
  Protocole::Poste(*FZone, Protocole::kCoup);
  // The time measured around ComputeMove decides: the wait allows for the hand-over and for a
  // busy machine, and a reply measured over the limit loses however soon it came.
  const auto marge = std::max<std::chrono::milliseconds>(limite / 10, 100ms);
  TCoupRecu r = AttendsReponse(Protocole::kCoup, limite + marge, abandon, limite);
  if (r.Statut == TStatut::Ok && std::chrono::nanoseconds(r.Ns) > limite) {
    return Perdu(TStatut::Temps, "réfléchi " + std::to_string(r.Ns / 1'000'000) +
                                     " ms, au-delà de " + std::to_string(limite.count()) + " ms");
  }
  return r;
}

THote::TCoupRecu TLiaison::AttendsReponse(std::uint32_t requete, std::chrono::milliseconds limite,
                                          const std::atomic<bool>* abandon,
                                          std::chrono::milliseconds annoncee) {
  Protocole::TZone& zone = *FZone;
  const auto echeance = Horloge::now() + limite;
  for (auto spin = FReglages.AttenteActive;; spin = {}) {
    if (Protocole::Attends(zone, requete, spin, std::min(echeance, Horloge::now() + kTranche))) {
      break;
    }
    const bool hote = Releve();
    if (FFinJoueur) {
      const Processus::TFin fin = *FFinJoueur;
      if (fin.Memoire) return Perdu(TStatut::Memoire, fin.Texte(), fin);
      return Perdu(TStatut::Plantage, "l'hôte s'est arrêté (" + fin.Texte() + ")", fin);
    }
    if (!hote) {
      const Processus::TFin fin = FProcessus.Attends(1s).value_or(Processus::TFin{});
      return Perdu(TStatut::Plantage, "l'hôte s'est arrêté (" + fin.Texte() + ")", fin);
    }
    if (abandon && abandon->load()) return Perdu(TStatut::Abandon, "abandon");
    if (Horloge::now() >= echeance) {
      const auto dite = annoncee.count() > 0 ? annoncee : limite;
      return Perdu(TStatut::Temps, "pas de réponse en " + std::to_string(dite.count()) + " ms");
    }
  }

  const std::uint32_t etat = Protocole::EtatDe(zone);
  const Protocole::TReponse r = zone.Reponse;
  if (etat != Protocole::kReponse) {
    return Perdu(TStatut::Reponse, "état du canal inconnu : " + std::to_string(etat));
  }
  if (r.Sequence != FSequence || r.Controle != Protocole::Controle(r, FCle)) {
    return Perdu(TStatut::Reponse, "réponse altérée");
  }
  TCoupRecu recu;
  recu.Coup = r.Coup;
  recu.Ns = r.Ns;
  recu.Cycles = r.Cycles;
  recu.PlateauEcrit = (r.Drapeaux & Protocole::kPlateauEcrit) != 0;
  return recu;
}
