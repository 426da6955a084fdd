#include "arena/Match.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "arena/Auteurs.h"
#include "arena/Inscription.h"
#include "arena/Progression.h"
#include "arena/Publication.h"
#include "arena/Reprise.h"
#include "arena/Tour.h"
#include "hote/Hote.h"
#include "journal/Journal.h"
#include "platform/Ansi.h"
#include "platform/ErreurSysteme.h"
#include "platform/Processus.h"
#include "rapport/Bilan.h"
#include "regles/Ouvertures.h"
#include "regles/Partie.h"
#include "regles/Pendule.h"

namespace Match {

namespace {

using Horloge = std::chrono::steady_clock;
using namespace std::chrono_literals;

std::string NomDeFichier(const std::string& chemin) {
  return std::filesystem::path(chemin).filename().string();
}

// How many hosts the workers keep between games, all together: a host kept is reloaded for
// its next game, while a new one costs a process and the library's judgement. A tournament's
// worker meets other players at each pair; with few workers each keeps every player's.
constexpr std::size_t kHotesEnTout = 256;

// How often the report of a run under way is written again, and fetched again by a browser.
constexpr std::chrono::seconds kPageEnCours{3};

class TMatch {
 public:
  explicit TMatch(const TConfiguration& config) : FConfig(config) {}
  int Joue();

 private:
  int Prepare();
  int LitOuvertures();
  int JugeJoueurs();
  int Engage();
  int OuvreSortie();
  int Reprend();
  bool Clot();
  void Travaille(int processeur);
  TPartieJouee JoueUne(int numero, std::vector<std::unique_ptr<THote>>& hotes);
  TPendule Pendule() const;
  THote& Hote(std::vector<std::unique_ptr<THote>>& hotes, int joueur, int autre);
  bool Prend(int& numero);
  bool Deja(int rang) const { return FDejaLue[static_cast<std::size_t>(rang)] != kAJouer; }
  void Rend(TPartieJouee&& partie);
  void Avance();
  TProgression::TEtat Etat(Horloge::time_point debut) const;
  // What the report says of the run while it goes on.
  TDeroulement DeroulementEnCours() const;

  const char* Quoi() const { return FConfig.Tournoi ? "ce tournoi" : "ce match"; }

  const TConfiguration& FConfig;
  TIdentite FIdentite;
  std::vector<std::string> FChemins;  // the players' libraries, by index
  std::optional<TCalendrier> FCalendrier;
  int FParties = 0;  // of the whole match
  int FIci = 0;      // of this run's shard, ranked from 0
  std::vector<Ouvertures::TOuverture> FOuvertures;
  THote::TReglages FReglages;

  // Shared by the workers, under FVerrou.
  std::mutex FVerrou;
  std::condition_variable FChangement;
  std::optional<TBilan> FBilan;
  Journal::TFichier FFichier;
  bool FAvecFichier = false;
  bool FEchecEcriture = false;
  std::vector<int> FRemplaces;  // players whose library changed since the file began
  std::string FRemplacant;      // the file written anew for them, beside the one it replaces
  // Games are known here by their rank in the shard.
  // Per game: recorded by an earlier run, and whether its line stays where it is.
  static constexpr std::uint8_t kAJouer = 0, kDansLeFichier = 1, kAReecrire = 2;
  std::vector<std::uint8_t> FDejaLue;
  std::map<int, TPartieJouee> FEnAttente;  // games not counted yet: finished, or read
  int FProchaine = 0;                      // the next game to start
  int FSuivante = 0;                       // the next game to count
  std::int64_t FAJouer = 0, FJouees = 0;   // in this run
  int FActifs = 0;
  std::size_t FHotesGardes = 2;  // by each worker
  bool FArret = false;           // no new game starts
  std::atomic<bool> FAbandon{false};
};

int TMatch::Prepare() {
  // A shard plays all its pairs: whether the SPRT stops the match is known only from every
  // shard's games, at their merge.
  static_cast<TReglagesDuMatch&>(FIdentite) = FConfig;
  FReglages.AttenteActive = FConfig.AttenteActive;
  // A player waits for its next move while its opponent plays on the same processor: a spin
  // there would only take the processor from them. It sleeps at once.
  FReglages.MemoireMax = static_cast<std::uint64_t>(FConfig.MemoireMaxMo) << 20;
  if (const int code = LitOuvertures()) return code;
  if (const int code = FConfig.Tournoi ? Engage() : JugeJoueurs()) return code;
  // Said once, and written in the file: the players would run without the sandbox.
  FIdentite.Isolement = THote::RefusDuBac();
  FIdentite.IsolementPartiel = THote::ManquesDuBac();
  if (!FIdentite.Isolement.empty()) {
    Dit("le système refuse les espaces de noms du noyau (" + FIdentite.Isolement +
        ") : les joueurs jouent sans isolement, chacun dans un processus neuf à chaque partie");
  } else if (!FIdentite.IsolementPartiel.empty()) {
    Dit("le système refuse une part de l'isolement des joueurs (" + FIdentite.IsolementPartiel +
        ") : ils jouent avec le reste");
  }
  const int parties = (FConfig.Parties + 1) / 2 * 2;
  FCalendrier.emplace(FConfig.Format, static_cast<int>(FChemins.size()), parties);
  if (FCalendrier->NbParties() > Limites::kParties) {
    Dit("le calendrier compte " + std::to_string(FCalendrier->NbParties()) +
        " parties, plus que les " + std::to_string(Limites::kParties) + " qu'un fichier numérote");
    return kMauvaiseCommande;
  }
  FParties = static_cast<int>(FCalendrier->NbParties());
  FIdentite.Parties = FParties;
  if (FIdentite.Tournoi) FIdentite.Tournoi->PartiesParAppariement = parties;
  FIci = FConfig.Tranche.NbParties(FParties);
  std::string erreur;
  FBilan = NouveauBilan(FIdentite, FConfig.Ancre, erreur);
  if (!FBilan) {
    Dit(erreur);
    return kMauvaiseCommande;
  }
  return OuvreSortie();
}

// The players of a tournament: those the host accepts, each content once.
int TMatch::Engage() {
  std::string erreur;
  std::optional<Inscription::TInscrits> e =
      Inscription::Inscrit(FConfig.Joueurs, FConfig.Dossiers, FReglages, erreur);
  if (!e) {
    Dit(erreur);
    return kMauvaisFichier;
  }
  if (e->Chemins.size() < 2) {
    Dit("il faut au moins deux joueurs utilisables pour un tournoi, il y en a " +
        std::to_string(e->Chemins.size()));
    return kJoueurInutilisable;
  }
  e->Tournoi.Format = FConfig.Format;
  FIdentite.Tournoi = std::move(e->Tournoi);
  FChemins = std::move(e->Chemins);
  if (!FConfig.Auteurs.empty() && !Auteurs::Applique(FConfig.Auteurs, FIdentite)) {
    return kMauvaisFichier;
  }
  return 0;
}

int TMatch::LitOuvertures() {
  if (FConfig.FichierOuvertures.empty()) return 0;
  std::error_code ec;
  std::ifstream entree;
  if (!std::filesystem::is_directory(FConfig.FichierOuvertures, ec)) {
    entree.open(FConfig.FichierOuvertures, std::ios::binary);
  }
  if (!entree.is_open()) {
    Dit(FConfig.FichierOuvertures + " : " +
        ErreurSysteme(std::filesystem::is_directory(FConfig.FichierOuvertures, ec) ? EISDIR
                                                                                   : errno));
    return kMauvaisFichier;
  }
  std::string erreur;
  std::optional<std::vector<Ouvertures::TOuverture>> lues = Ouvertures::Lit(entree, erreur);
  if (!lues) {
    Dit(FConfig.FichierOuvertures + ", " + erreur);
    return kMauvaisFichier;
  }
  FOuvertures = std::move(*lues);
  FIdentite.FichierOuvertures =
      QString::fromLocal8Bit(NomDeFichier(FConfig.FichierOuvertures)).toStdString();
  FIdentite.NbOuvertures = static_cast<int>(FOuvertures.size());
  return 0;
}

int TMatch::JugeJoueurs() {
  FChemins = FConfig.Joueurs;
  const std::string* chemins[2] = {&FChemins[kA], &FChemins[kB]};
  bool utilisables = true;
  for (int j : {kA, kB}) {
    const THote juge(*chemins[j], FReglages);
    const THote::TJugement& jugement = juge.Jugement();
    if (!jugement.Utilisable) {
      Dit(*chemins[j] + " : " + jugement.Raison);
      utilisables = false;
    }
    // The file name as UTF-8, as the match file holds it and reads it back.
    FIdentite.Joueurs[static_cast<std::size_t>(j)] = {
        QString::fromLocal8Bit(NomDeFichier(*chemins[j])).toStdString(),
        Ansi::VersQString(jugement.Nom()).toStdString()};
  }
  return utilisables ? 0 : kJoueurInutilisable;
}

int TMatch::OuvreSortie() {
  FDejaLue.assign(static_cast<std::size_t>(FIci), 0);
  FAJouer = FIci;
  if (FConfig.Sortie.empty()) return 0;
  FAvecFichier = true;
  const std::string& chemin = FConfig.Sortie;
  std::string erreur;
  if (!FConfig.Reprendre || !std::filesystem::exists(chemin)) {
    if (!FFichier.Cree(chemin, erreur)) {
      Dit(std::filesystem::exists(chemin) ? chemin + " existe déjà : --reprendre complète " +
                                                Quoi() + ", sinon choisissez un autre fichier"
                                          : erreur);
      return kMauvaisFichier;
    }
    FFichier.Ecrit(Journal::LigneEntete(FIdentite));
    return 0;
  }
  return Reprend();
}

// Takes the games that the file holds as played, and goes on writing after them. The file
// stays in the order of the games: after a missing game, those that follow it are kept in
// memory and written again once it is played.
int TMatch::Reprend() {
  const std::string& chemin = FConfig.Sortie;
  std::string erreur;
  // The header first: a file of another match, or of another shard, is not read on.
  Journal::TLecteur lecteur(chemin);
  std::string probleme = lecteur.Erreur();
  const bool sansEntete = lecteur.Entete().is_null();
  if (probleme.empty() && !sansEntete) {
    // With the sandbox or without it, whatever the system's reason for refusing it.
    const TIdentite& lue = lecteur.Identite();
    const bool sansBac = !FIdentite.Isolement.empty();
    const Reprise::TChangements changements = Reprise::Compare(lue, FIdentite, chemin);
    FRemplaces = changements.Remplaces;
    if (!changements.Refus.empty()) {
      probleme = changements.Refus;
    } else if (lue.Isolement.empty() != FIdentite.Isolement.empty()) {
      probleme = chemin + " : " + Quoi() +
                 (sansBac ? " a été commencé avec l'isolement du noyau, qui manque ici ; "
                            "reprenez-le là où il a commencé"
                          : " a été commencé sans l'isolement du noyau, qui est là ici ; "
                            "reprenez-le là où il a commencé");
    }
    for (int j : FRemplaces) {
      Dit(FIdentite.Tournoi->Joueurs[static_cast<std::size_t>(j)].Fichier +
          " a changé depuis le début de ce fichier (SHA-256 " +
          lue.Tournoi->Joueurs[static_cast<std::size_t>(j)].Empreinte.substr(0, 12) + "… puis " +
          FIdentite.Tournoi->Joueurs[static_cast<std::size_t>(j)].Empreinte.substr(0, 12) +
          "…) : ses parties sont rejouées, toutes les autres gardées");
    }
  }
  if (probleme.empty() && !FRemplaces.empty()) {
    // Into a file beside it, which takes its place at the end: until then the file holds
    // every game it held, whatever stops the run.
    FRemplacant = chemin + ".reprise";
    std::error_code ec;
    std::filesystem::remove(FRemplacant, ec);
    if (!FFichier.Cree(FRemplacant, erreur) || !FFichier.Ecrit(Journal::LigneEntete(FIdentite))) {
      Dit(erreur.empty() ? FRemplacant + " : écriture impossible" : erreur);
      return kMauvaisFichier;
    }
  }
  std::uintmax_t enOrdre = lecteur.Longueur();  // the bytes up to the first missing game
  // A resubmission writes the file anew, with its header: every game kept is written again.
  bool trou = !FRemplaces.empty();
  while (probleme.empty()) {
    std::optional<TPartieJouee> partie = lecteur.Suivante();
    if (!partie) break;
    if (Reprise::Touche(*partie, FRemplaces)) continue;
    // The reader has checked that the game belongs to the shard and comes after the last.
    const int rang = FConfig.Tranche.Rang(partie->Numero);
    trou = trou || rang != lecteur.Parties() - 1;
    if (!trou) enOrdre = lecteur.Longueur();
    FDejaLue[static_cast<std::size_t>(rang)] = trou ? kAReecrire : kDansLeFichier;
    --FAJouer;
    FEnAttente.emplace(rang, std::move(*partie));
    // Counts what it can at once; nothing is written before the gap is filled.
    Avance();
  }
  if (probleme.empty()) probleme = lecteur.Erreur();
  if (!probleme.empty()) {
    Dit(probleme);
    FFichier.Ferme();
    std::error_code ec;
    if (!FRemplacant.empty()) std::filesystem::remove(FRemplacant, ec);
    return kMauvaisFichier;
  }
  if (lecteur.Dechire()) Dit(chemin + " : sa dernière ligne, incomplète, est retirée");
  if (trou && FRemplaces.empty()) {
    Dit(chemin + " : des parties y manquaient ; elles sont jouées, et celles d'après sont " +
        "réécrites à leur suite, dans l'ordre");
  }
  if (!FRemplacant.empty()) return 0;
  if (!FFichier.Continue(chemin, enOrdre, erreur)) {
    Dit(erreur);
    return kMauvaisFichier;
  }
  if (sansEntete) FFichier.Ecrit(Journal::LigneEntete(FIdentite));
  return 0;
}

// The games read from the file that wait behind one not played: written in their order, so
// that a run stopped short loses none of them; then a file written anew takes its place.
bool TMatch::Clot() {
  if (!FAvecFichier) return true;
  bool bon = !FEchecEcriture;
  // Past the SPRT's decision, games are not part of the match.
  for (const auto& [rang, partie] : FBilan->Decide() ? decltype(FEnAttente){} : FEnAttente) {
    // Only the games read from the file: one played here and left waiting is played again.
    if (FDejaLue[static_cast<std::size_t>(rang)] != kAReecrire || !bon) continue;
    bon = FFichier.Ecrit(Journal::Ligne(partie, &FIdentite));
  }
  FFichier.Ferme();
  if (bon && !FRemplacant.empty()) {
    std::error_code ec;
    std::filesystem::rename(FRemplacant, FConfig.Sortie, ec);
    if (ec) Dit(FConfig.Sortie + " : " + ErreurSysteme(ec));
    bon = !ec;
  }
  if (!bon) Dit(FConfig.Sortie + " : écriture impossible");
  return bon;
}

// Counts the games that can be, in the order of their numbers: a game waits for all those
// before it, so that the file and the SPRT's stopping point do not depend on which game
// ended first.
void TMatch::Avance() {
  for (auto it = FEnAttente.find(FSuivante); it != FEnAttente.end() && !FBilan->Decide();
       it = FEnAttente.find(FSuivante)) {
    const std::uint8_t deja = FDejaLue[static_cast<std::size_t>(FSuivante)];
    if (deja != kDansLeFichier && FAvecFichier && !FEchecEcriture &&
        !FFichier.Ecrit(Journal::Ligne(it->second, &FIdentite))) {
      Dit(FConfig.Sortie + " : écriture impossible, " + Quoi() + " s'arrête");
      FEchecEcriture = FArret = true;
    }
    if (deja == kAJouer) ++FJouees;
    FBilan->Ajoute(it->second);
    FEnAttente.erase(it);
    ++FSuivante;
  }
  if (FBilan->Decide()) {
    // The games after the deciding pair are not part of the match: they are given up.
    FArret = true;
    FAbandon = true;
  }
  FChangement.notify_all();
}

bool TMatch::Prend(int& numero) {
  // Games start at most this far ahead of the oldest one not counted yet, which bounds
  // the games waiting in memory whatever one slow game does.
  const int fenetre = 8 * std::max(1, FConfig.Concurrence) + 8;
  std::unique_lock verrou(FVerrou);
  for (;;) {
    while (FProchaine < FIci && Deja(FProchaine)) ++FProchaine;
    if (FArret || FProchaine >= FIci) return false;
    if (FProchaine < FSuivante + fenetre) break;
    FChangement.wait(verrou);
  }
  numero = FConfig.Tranche.Numero(FProchaine++);
  return true;
}

void TMatch::Rend(TPartieJouee&& partie) {
  const std::lock_guard verrou(FVerrou);
  FEnAttente.emplace(FConfig.Tranche.Rang(partie.Numero), std::move(partie));
  Avance();
}

// The player's host, started when the worker has none; when it holds too many, those of
// the players of neither this game go.
THote& TMatch::Hote(std::vector<std::unique_ptr<THote>>& hotes, int joueur, int autre) {
  std::unique_ptr<THote>& hote = hotes[static_cast<std::size_t>(joueur)];
  if (hote) return *hote;
  if (std::count_if(hotes.begin(), hotes.end(), [](const auto& h) { return h != nullptr; }) >=
      static_cast<std::ptrdiff_t>(FHotesGardes)) {
    for (std::size_t i = 0; i < hotes.size(); ++i) {
      if (static_cast<int>(i) != autre) hotes[i].reset();
    }
  }
  hote = std::make_unique<THote>(FChemins[static_cast<std::size_t>(joueur)], FReglages);
  return *hote;
}

TPartieJouee TMatch::JoueUne(int numero, std::vector<std::unique_ptr<THote>>& tous) {
  TPartieJouee partie;
  partie.Numero = numero;
  const TCalendrier::TPlace place = FCalendrier->Place(numero);
  const TCalendrier::TAppariement& a =
      FCalendrier->Appariements()[static_cast<std::size_t>(place.Appariement)];
  partie.Joueurs = {a.Premier, a.Second};
  partie.Tour = place.Tour;
  const std::size_t rang = static_cast<std::size_t>(partie.RangOuverture());
  const Ouvertures::TOuverture ouverture =
      FOuvertures.empty() ? Ouvertures::Aleatoire(FConfig.Graine, rang, FConfig.PlisOuverture)
                          : FOuvertures[rang % FOuvertures.size()];
  partie.Ouverture = Ouvertures::Texte(ouverture);

  THote& hoteA = Hote(tous, a.Premier, a.Second);
  const std::array<THote*, 2> hotes = {&hoteA, &Hote(tous, a.Second, a.Premier)};
  // Both players load afresh side by side, and both before the first move: no load takes the
  // processor from a side that thinks, and no program starts up into its opponent's turn.
  for (THote* hote : hotes) hote->LanceRecharge();
  for (THote* hote : hotes) hote->Recharge();
  std::array<Partie::TJoueur, 2> joueurs;
  std::array<TPendule, 2> pendules = {Pendule(), Pendule()};
  for (int j : {kA, kB}) {
    THote& hote = *hotes[static_cast<std::size_t>(j)];
    TPendule& pendule = pendules[static_cast<std::size_t>(j)];
    const THote& autre = *hotes[static_cast<std::size_t>(1 - j)];
    joueurs[static_cast<std::size_t>(j)] = [this, &hote, &autre, &pendule](const TPlateau& p,
                                                                           std::uint8_t c) {
      return Tour::Joue(hote, autre, pendule, p, c, &FAbandon);
    };
  }
  partie.Resultat = Partie::Joue(
      *Ouvertures::Joue(ouverture), joueurs[static_cast<std::size_t>(partie.JoueurCote(1))],
      joueurs[static_cast<std::size_t>(partie.JoueurCote(2))], FConfig.CoupsMax);
  for (int j : {kA, kB}) {
    THote& hote = *hotes[static_cast<std::size_t>(j)];
    // A player that did not get to move still loaded for this game.
    if (hote.RechargeLancee()) hote.Recharge();
    partie.RechargementNs[static_cast<std::size_t>(j)] =
        static_cast<std::uint64_t>(hote.DureeRechargement().count());
    if (!partie.Resultat.Abandonnee) {
      hote.AnnonceFin(partie.Resultat.Gagnant, Partie::Nom(partie.Resultat.Raison));
    }
    // Its process goes at once, with all it started, before anything else plays here.
    hote.Libere();
  }
  return partie;
}

TPendule TMatch::Pendule() const {
  return TPendule(std::chrono::milliseconds(FConfig.TempsMaxMs),
                  std::chrono::milliseconds(FConfig.TempsPartieMs),
                  std::chrono::milliseconds(FConfig.IncrementMs));
}

void TMatch::Travaille(int processeur) {
  // A game's runner thread and its two hosts share one processor: only one of the three has
  // work at any time, and the hand-over then costs a switch on that processor instead of
  // waking another one, whose virtual processor may be halted.
  if (processeur >= 0) Processus::FixeSurProcesseur(processeur);
  std::vector<std::unique_ptr<THote>> hotes(FChemins.size());
  int numero = 0;
  while (Prend(numero)) {
    TPartieJouee partie = JoueUne(numero, hotes);
    // A game that ends once the run is being stopped may owe its end to the stop.
    if (!partie.Resultat.Abandonnee && !Processus::Interrompu()) Rend(std::move(partie));
  }
  hotes.clear();
  const std::lock_guard verrou(FVerrou);
  --FActifs;
  FChangement.notify_all();
}

TDeroulement TMatch::DeroulementEnCours() const {
  TDeroulement d;
  d.Commande = FConfig.Commande;
  if (!FConfig.Sortie.empty()) d.FichierMatch = std::filesystem::absolute(FConfig.Sortie).string();
  d.EnCours = static_cast<int>(kPageEnCours.count());
  return d;
}

TProgression::TEtat TMatch::Etat(Horloge::time_point debut) const {
  TProgression::TEtat etat;
  etat.Faites = FBilan->Parties();
  etat.Total = FIci;
  etat.JoueesIci = FJouees;
  etat.AJouerIci = FAJouer;
  etat.Secondes = std::chrono::duration<double>(Horloge::now() - debut).count();
  etat.Trinome = FBilan->Trinome();
  return etat;
}

int TMatch::Joue() {
  Processus::CapteInterruptions();
  Processus::Inaccessible();
  if (const int code = Prepare()) return code;

  const auto debut = Horloge::now();
  const int travailleurs =
      static_cast<int>(std::min<std::int64_t>(std::max(1, FConfig.Concurrence), FAJouer));
  TProgression progression(stderr, Processus::Terminal(2), FConfig.Silencieux);
  std::vector<std::thread> fils;
  bool interrompu = false;
  auto pageEcrite = Horloge::now() - kPageEnCours;
  {
    std::unique_lock verrou(FVerrou);
    if (FBilan->Decide()) FArret = true;
    FActifs = FArret ? 0 : travailleurs;
    FHotesGardes = std::max<std::size_t>(
        2, kHotesEnTout / static_cast<std::size_t>(std::max(1, travailleurs)));
    // The games take the processors in turn from the one the system gave this run, so that
    // runs started side by side on an idle machine do not pile onto the same ones.
    const std::vector<int> processeurs = Processus::Processeurs();
    const auto courant =
        std::find(processeurs.begin(), processeurs.end(), Processus::ProcesseurCourant());
    const std::size_t premier =
        courant == processeurs.end() ? 0 : static_cast<std::size_t>(courant - processeurs.begin());
    for (std::size_t k = 0; k < static_cast<std::size_t>(FActifs); ++k) {
      fils.emplace_back(&TMatch::Travaille, this,
                        processeurs.empty() ? -1 : processeurs[(premier + k) % processeurs.size()]);
    }
    while (FActifs > 0) {
      FChangement.wait_for(verrou, 100ms);
      if (Processus::Interrompu() && !interrompu) {
        // The run is being stopped: no new game, and those under way are given up at once,
        // whatever their players do meanwhile, so that none is written.
        interrompu = FArret = true;
        FAbandon = true;
        FChangement.notify_all();
      }
      progression.Montre(Etat(debut));
      if (!FConfig.Rapport.empty() && Horloge::now() - pageEcrite >= kPageEnCours) {
        // Made from a copy, so that the games go on being counted meanwhile.
        const TBilan bilan = *FBilan;
        verrou.unlock();
        PublieEnCours(bilan, FIdentite, FConfig.Rapport, DeroulementEnCours());
        verrou.lock();
        pageEcrite = Horloge::now();
      }
    }
  }
  for (std::thread& f : fils) f.join();
  const bool clos = Clot();
  progression.Termine(Etat(debut));

  TPublication publication{FConfig.BilanJson, FConfig.Rapport, FConfig.Csv, FConfig.Fiches,
                           DeroulementEnCours()};
  publication.Deroulement.EnCours = 0;
  publication.Deroulement.Interrompu = interrompu;
  int code = FEchecEcriture || !clos ? kMauvaisFichier : kFini;
  if (!Publie(*FBilan, FIdentite, publication)) code = kMauvaisFichier;
  if (interrompu) {
    Dit(std::string("interrompu ; --reprendre continue ") + Quoi());
    return kInterrompu;
  }
  return code;
}

}  // namespace

int Joue(const TConfiguration& config) {
  return TMatch(config).Joue();
}

}  // namespace Match
