#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "hote/Examen.h"
#include "platform/Partage.h"
#include "platform/Processus.h"
#include "regles/Partie.h"
#include "sdk/vorpex_joueur.h"

#include "hote/Protocole.h"

// A player library in processes of its own: the host program vorpex-hote, which never runs
// the library itself, starts a sandboxed child that loads it with the game's loading code,
// and this object asks that child for moves. Whatever the library does (crash, loop, write
// over its memory, return garbage, start threads or processes) reaches the caller as a
// status, never as a fault of the caller's process.
//
//   THote hote("joueur.so");
//   if (!hote.Jugement().Utilisable) ... hote.Jugement().Raison ...
//   hote.Recharge();                                   // a fresh process, as for a new game
//   const THote::TCoupRecu r = hote.Joue(plateau, 1, std::chrono::seconds(10));
//   if (r.Statut == THote::TStatut::Ok) ... r.Coup, r.Ns, r.Cycles ...
//
// The child that judged the library goes on playing until Recharge: a caller that never
// reloads keeps one player process, with its globals, for as long as the object lives. Each
// Recharge gives a process that never ran player code, with the library loaded afresh; the
// one before is killed, with all that it started.
//
// One thread uses an object at a time. The host dies with the thread that started it; its
// children play on that thread's processors, and the host works on the others.
class THote {
 public:
  struct TReglages {
    // The host program; empty: vorpex-hote beside the running program.
    std::string Programme;
    // A descriptor of the caller's that receives the host's and the library's output; by
    // default it goes nowhere.
    int Sortie = -1;
    // How long this side waits for a reply while giving its processor away before it
    // sleeps, and the host for a request.
    std::chrono::nanoseconds AttenteActive = std::chrono::microseconds(20);
    std::chrono::nanoseconds AttenteActiveHote = std::chrono::microseconds(20);
    // How long a reload may take, and each call into the library while it is judged.
    std::chrono::milliseconds LimiteChargement = std::chrono::seconds(10);
    // The private memory that each of the player's processes may hold, in bytes; 0: no limit.
    std::uint64_t MemoireMax = 0;
  };

  enum class TStatut {
    Ok,
    Plantage,  // the host died (Detail: how), or there is none
    Temps,     // no reply within the limit: the host is killed
    Reponse,   // the reply is not one the host wrote for this request: the host is killed
    Abandon,   // the caller gave up the wait: the host is killed
    Memoire,   // the player crashed at its memory limit (TReglages::MemoireMax)
  };

  // How the host failed while it judged the library.
  struct TPanne {
    std::string Appel;  // the call into the library under way ("chargement", "GetBoardSize",
                        // "GetPlayerName", "déchargement"); empty when none was
    TStatut Statut = TStatut::Plantage;  // or Temps: that call overran LimiteChargement;
                                         // or Reponse: the host answered nonsense
    std::optional<Processus::TFin> Fin;  // how the host ended, when it did
  };

  // The library as the game's discovery judges it, plus the ComputeMove that play needs.
  struct TJugement {
    bool Utilisable = false;
    std::string Raison;  // why not, in French
    std::string Nom;     // the name's bytes, in Windows-1252
    std::int32_t Taille = 0;
    // In full, for the checker:
    Examen::TExamen Examen;                       // what discovery finds
    std::optional<Examen::TNomEcrit> NomSurFond;  // the name read again over another background
    bool Gardee = false;  // the system keeps the library loaded after its release, so that a
                          // load in the same process is not fresh (Recharge always is)
    std::optional<TPanne> Panne;  // the host failed and judged nothing
  };

  struct TCoupRecu {
    TStatut Statut = TStatut::Ok;
    TCoup Coup = 0;
    std::uint64_t Ns = 0;                // ComputeMove's time, measured around the call
    std::uint64_t Cycles = 0;            // the same in processor cycles
    bool PlateauEcrit = false;           // ComputeMove changed the board it was given
    std::string Detail;                  // what went wrong, in French
    std::optional<Processus::TFin> Fin;  // how the player's process ended, for Plantage

    // The reply as a game takes it: each status but Ok and Abandon is the reason its side
    // loses the game for.
    Partie::TReponse PourLaPartie() const;
  };

  // Starts a host whose first child loads and judges the library.
  explicit THote(std::string bibliotheque);
  THote(std::string bibliotheque, TReglages reglages);
  // Asks the host to quit, and kills it when it does not at once.
  ~THote();

  // Why the system refused a host its sandbox, in its words, once one was refused: from then
  // on the hosts of this process run without one. Empty while none was.
  static std::string RefusDuBac();
  THote(const THote&) = delete;
  THote& operator=(const THote&) = delete;

  const std::string& Bibliotheque() const { return FChemin; }
  const TJugement& Jugement() const { return FJugement; }

  // The libraries judged as the game's discovery does alone (each loaded, asked its size and
  // its name, released), in the children of one host that plays none, and their verdicts in
  // their order (Jugement without NomSurFond). The libraries follow one another in a child,
  // which spares a process each; a library on which the child fails costs only its own
  // verdict, and one refused after other libraries in the same child (but for a call that
  // did not return in time) is judged again in a child of its own, so that nothing they left
  // is blamed on it.
  static std::vector<TJugement> Examine(std::vector<std::string> bibliotheques, TReglages reglages);

  // Loads the library afresh, as at the start of a game: in a new process, which the host had
  // ready; the process that played before ends. False when that fails (Erreur() says why).
  bool Recharge();
  // Starts the same and returns at once, so that the hosts of a game load side by side; the
  // next Recharge, or Joue, waits for the end of it.
  void LanceRecharge();
  bool RechargeLancee() const { return FRechargeDue; }
  // What the last fresh load took in its new process.
  std::chrono::nanoseconds DureeRechargement() const { return FDureeRechargement; }
  const std::string& Erreur() const { return FErreur; }

  // Asks for a move for the board and the colour to move. A reply whose time, measured around
  // ComputeMove, exceeds `limite` is Temps; without a reply a little after `limite`, so is the
  // wait. `abandon`, when it turns true during
  // the wait, ends it. After any status but Ok the player's process is gone until the next
  // Recharge. A fresh load under way is waited for first; when it fails, the status is
  // Plantage.
  TCoupRecu Joue(const TPlateau& plateau, std::uint8_t couleur, std::chrono::milliseconds limite,
                 const std::atomic<bool>* abandon = nullptr);

  // A player's process is there to play.
  bool EnMarche() const { return FJoueur >= 0 && FProcessus.Lance(); }
  // Whether this host is in its sandbox.
  bool Isole() const { return FBac; }
  // Kills the host and its children at once.
  void Tue();

 private:
  // A host that examines those libraries, started on the first.
  THote(std::vector<std::string> examens, TReglages reglages);
  // Starts the host; `juge`: its first child judges the library (FJugement).
  bool Demarre(bool juge);
  // A host that examines: a new child judges from that library on.
  void Reprend(std::size_t examen);
  bool LanceHote(bool juge);
  void Juge();
  // The judging child's next line, each call into the library within LimiteChargement;
  // nothing, with FPanne set, when the child or the host fails.
  std::optional<std::string> LigneDuJuge(const std::string& appel);
  // Takes in a line of the host; true when it is one of the judging child's, in `ligne`.
  bool Traite(std::string& ligne);
  // Takes in what the host said so far, without waiting; false when it is gone.
  bool Releve();
  // The next line of the host, within `limite`; nothing when it fails.
  std::optional<std::string> LigneDeLHote(std::chrono::milliseconds limite);
  // The spare plays from now on: its fresh load is posted.
  void Active();
  void TueJoueur();
  TCoupRecu Perdu(TStatut statut, std::string detail,
                  std::optional<Processus::TFin> fin = std::nullopt);
  // Waits for the reply to the request posted on the page, at most `limite`; `annoncee`, when
  // given, is the limit that a timeout names.
  TCoupRecu AttendsReponse(std::uint32_t requete, std::chrono::milliseconds limite,
                           const std::atomic<bool>* abandon,
                           std::chrono::milliseconds annoncee = {});

  std::string FChemin;
  // For a host that examines: the libraries, and the first of them that it was started on.
  std::vector<std::string> FExamens;
  std::size_t FBase = 0;
  TReglages FReglages;
  TJugement FJugement;
  std::string FErreur;
  std::optional<TPanne> FPanne;

  Processus::TProcessus FProcessus;  // the host
  Processus::TDescripteur FDemandes, FReponses;
  std::string FTampon;
  std::array<std::optional<TMemoirePartagee>, Protocole::kNbPages> FPages;
  bool FBac = false;
  Protocole::TZone* FZone = nullptr;           // the page of the child that plays
  int FJoueur = -1;                            // the child that plays, -1 for none
  int FReserve = -1, FPageReserve = 0;         // the spare the host has ready, -1 for none yet
  std::optional<Processus::TFin> FFinJoueur;   // how the child that plays ended
  std::optional<Processus::TFin> FFinReserve;  // how the last spare ended before it played
  std::uint64_t FCle = 0;
  std::uint64_t FSequence = 0;
  TStatut FEchecRecharge = TStatut::Plantage;  // how the last fresh load failed
  bool FRechargeDue = false;                   // a fresh load is asked for and not done yet
  bool FRechargePostee = false;                // and a spare is doing it
  std::chrono::nanoseconds FDureeRechargement{0};
};
