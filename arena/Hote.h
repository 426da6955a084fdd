#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "Examen.h"
#include "Partage.h"
#include "Processus.h"
#include "vorpex_joueur.h"

namespace Canal {
struct TZone;
}

// A player library in a process of its own: the host program vorpex-hote loads it with the
// game's loading code, and this object asks it for moves. Whatever the library does (crash,
// loop, write over its memory, return garbage) reaches the caller as a status, never as a
// fault of the caller's process.
//
//   THote hote("joueur.so");
//   if (!hote.Jugement().Utilisable) ... hote.Jugement().Raison ...
//   hote.Recharge();                                   // a fresh load, as for a new game
//   const THote::TCoupRecu r = hote.Joue(plateau, 1, std::chrono::seconds(10));
//   if (r.Statut == THote::TStatut::Ok) ... r.Coup, r.Ns, r.Cycles ...
//
// One thread uses an object at a time. The host dies with the thread that started it, and
// shares that thread's processors.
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
    // What the host does with the library when it starts, so that the desktop game's library
    // sees exactly the calls it would see loaded in the game. Jugement: all of TJugement,
    // then loaded again as a side's choice loads it (the checker, the arena). Examen: only
    // what discovery does (loaded, asked its size and its name, released): the host then
    // holds nothing. Choix: only what a side's choice does (loaded, ComputeMove bound): the
    // judgement then tells only whether that worked.
    enum class TDepart { Jugement, Examen, Choix };
    TDepart Depart = TDepart::Jugement;
  };

  enum class TStatut {
    Ok,
    Plantage,  // the host died (Detail: how), or there is none
    Temps,     // no reply within the limit: the host is killed
    Reponse,   // the reply is not one the host wrote for this request: the host is killed
    Abandon,   // the caller gave up the wait: the host is killed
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
                          // load in the same process is not fresh
    std::optional<TPanne> Panne;  // the host failed and judged nothing
  };

  struct TCoupRecu {
    TStatut Statut = TStatut::Ok;
    TCoup Coup = 0;
    std::uint64_t Ns = 0;                // ComputeMove's time, measured by the host around the call
    std::uint64_t Cycles = 0;            // the same in processor cycles
    bool PlateauEcrit = false;           // ComputeMove changed the board it was given
    std::string Detail;                  // what went wrong, in French
    std::optional<Processus::TFin> Fin;  // how the host ended, for Plantage
  };

  // Starts a host that loads and judges the library.
  explicit THote(std::string bibliotheque);
  THote(std::string bibliotheque, TReglages reglages);
  // Asks the host to quit, and kills it when it does not at once.
  ~THote();
  THote(const THote&) = delete;
  THote& operator=(const THote&) = delete;

  const std::string& Bibliotheque() const { return FChemin; }
  const TJugement& Jugement() const { return FJugement; }

  // Judges another library as the constructor judged the first, and returns whether it is
  // usable. A host that examines (TDepart::Examen) holds nothing between two libraries, so
  // it goes on with the next one, which spares the start of a process, unless the last one
  // stayed loaded after its release (Gardee); a library on which such a host crashes or
  // garbles its reply is judged again in a new host, so that nothing that the libraries
  // before it left behind is blamed on it. Any other host is replaced by a new one.
  bool Suivante(std::string bibliotheque);

  // Loads the library afresh, as at the start of a game: released and loaded again in the
  // same process, or in a new process when there is none or the system keeps the library
  // loaded. False when that fails (Erreur() says why).
  bool Recharge();
  // Starts the same and returns at once, so that the hosts of a game load side by side; the
  // next Recharge, or Joue, waits for the end of it.
  void LanceRecharge();
  bool RechargeLancee() const { return FRechargeDue; }
  // What the last fresh load took: the release and the load in the host, or the start of a
  // new host.
  std::chrono::nanoseconds DureeRechargement() const { return FDureeRechargement; }
  const std::string& Erreur() const { return FErreur; }

  // Asks for a move for the board and the colour to move, and waits at most `limite`.
  // `abandon`, when it turns true during the wait, ends it. After any status but Ok the host
  // is gone until the next Recharge. A fresh load under way is waited for first; when it
  // fails, the status is Plantage.
  TCoupRecu Joue(const TPlateau& plateau, std::uint8_t couleur, std::chrono::milliseconds limite,
                 const std::atomic<bool>* abandon = nullptr);

  bool EnMarche() const { return FEnMarche; }
  // Kills the host at once.
  void Tue();

 private:
  bool Demarre();
  // Asks the running host to start on FChemin and reads its verdict into FJugement.
  bool Juge();
  // Sends a control request and returns its reply; the host announces the calls into the
  // library it makes meanwhile, each limited to LimiteChargement. Nothing, with FPanne set,
  // when the host fails.
  std::optional<std::string> Demande(const std::string& ligne);
  TCoupRecu Perdu(TStatut statut, std::string detail,
                  std::optional<Processus::TFin> fin = std::nullopt);
  // Waits for the reply to the request posted on the page.
  TCoupRecu AttendsReponse(std::uint32_t requete, std::chrono::milliseconds limite,
                           const std::atomic<bool>* abandon);

  std::string FChemin;
  TReglages FReglages;
  TJugement FJugement;
  std::string FErreur;
  std::optional<TPanne> FPanne;

  Processus::TProcessus FProcessus;
  Processus::TDescripteur FDemandes, FReponses;
  std::string FTampon;
  std::optional<TMemoirePartagee> FMemoire;
  Canal::TZone* FZone = nullptr;
  std::uint64_t FCle = 0;
  std::uint64_t FSequence = 0;
  bool FEnMarche = false;
  bool FTenace = false;       // the system keeps the library loaded: each fresh load is a process
  bool FRechargeDue = false;  // a fresh load is asked for and not done yet
  bool FRechargePostee = false;  // and the host is doing it in place
  std::chrono::nanoseconds FDureeRechargement{0};
};
