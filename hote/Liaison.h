#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "hote/Description.h"
#include "hote/Hote.h"
#include "hote/Protocole.h"
#include "platform/Groupe.h"
#include "platform/Partage.h"
#include "platform/Processus.h"

// The client's end of one host process, behind THote: it starts vorpex-hote, speaks the
// protocol with it (Protocole.h), and posts each request of a game on the page of the process
// that plays, or for a program writes it on the program's standard input (Lignes.h), and runs
// that process only for as long as the request takes. Each public method does what THote's
// method of that name says. What is a program's alone is in LiaisonProgramme.cpp.
class TLiaison {
 public:
  using TReglages = THote::TReglages;
  using TStatut = THote::TStatut;
  using TPanne = THote::TPanne;
  using TJugement = THote::TJugement;
  using TCoupRecu = THote::TCoupRecu;

  TLiaison(std::string bibliotheque, TReglages reglages);
  ~TLiaison();
  TLiaison(const TLiaison&) = delete;
  TLiaison& operator=(const TLiaison&) = delete;

  static std::string RefusDuBac();
  static std::string ManquesDuBac();
  void Libere();
  std::optional<std::uint64_t> TempsProcesseur() const {
    return FJoueur ? FJoueur->Groupe.TempsProcesseur() : std::nullopt;
  }
  static std::vector<TJugement> Examine(std::vector<std::string> bibliotheques, TReglages reglages);

  const std::string& Bibliotheque() const { return FChemins.front(); }
  const TJugement& Jugement() const { return FJugement; }
  bool Recharge();
  void LanceRecharge();
  bool RechargeLancee() const { return FRechargeDue; }
  std::chrono::nanoseconds DureeRechargement() const { return FDureeRechargement; }
  const std::string& Erreur() const { return FErreur; }
  TCoupRecu Joue(const TPlateau& plateau, std::uint8_t couleur, std::chrono::milliseconds limite,
                 const std::atomic<bool>* abandon, std::optional<std::chrono::milliseconds> partie);
  void AnnonceFin(std::uint8_t gagnant, std::string_view raison);
  bool Programme() const { return FDescription.has_value(); }
  bool EnMarche() const { return FJoueur && FProcessus.Lance(); }
  bool Isole() const { return FBac; }
  void Tue();

  // A game's process, as the runner holds it: its page, and its process group.
  struct TEnfant {
    int Numero = -1;
    std::optional<TMemoirePartagee> Page;
    Protocole::TZone* Zone = nullptr;
    Processus::TDescripteur Descripteur;  // the host's pidfd of it, once it is made
    Processus::TGroupe Groupe;            // it and its group, by that descriptor
    std::optional<Processus::TFin> Fin;   // told by the host
    // A program's: its standard input and output, what its output held past the last line
    // taken, whether its handshake is written (it runs the program at its next run) and
    // answered, and the moves asked of it.
    Processus::TDescripteur Entree, Sortie;
    std::string Lu;
    bool Lance = false, Repondu = false;
    int Demandes = 0;
    bool Arrete = false;  // stopped here after its last reply
  };
  // A request on a page, and its outcome, timed from outside.
  struct TRequete {
    Protocole::TGenre Genre = Protocole::TGenre::Coup;
    std::uint64_t Sequence = 0;
    std::chrono::milliseconds Limite{0};
    std::chrono::steady_clock::time_point Debut;
    std::uint64_t Cycles = 0;
  };

  // One call into the library of `enfant`, posted and waited for (the judge's and the
  // game's); Statut Ok with the reply in `reponse`.
  TCoupRecu Appelle(TEnfant& enfant, const Protocole::TDemande& demande,
                    std::chrono::milliseconds limite, const std::atomic<bool>* abandon,
                    Protocole::TReponse& reponse);
  void NotePanne(const char* appel, const TCoupRecu& recu);
  const TReglages& Reglages() const { return FReglages; }
  // A program's handshake on `enfant`, written if it is not yet, within `limite` from now;
  // Statut Ok with the name it gives in `nom` (UTF-8).
  TCoupRecu Poignee(TEnfant& enfant, std::chrono::milliseconds limite, std::string& nom);
  const std::optional<Description::TDescription>& DescriptionLue() const { return FDescription; }
  bool HoteEnMarche() const { return static_cast<bool>(FCanal); }
  // What the host said of a process it could not make, in its words.
  const std::string& DitParLHote() const { return FDitParLHote; }

 private:
  // A host that examines those libraries.
  TLiaison(std::vector<std::string> examens, TReglages reglages, bool examine);
  bool LanceHote();
  // Starts the host; `juge`: its first process judges the library (FJugement).
  bool Demarre(bool juge);
  void Juge(TEnfant& enfant, bool pourJouer);
  // Asks the host for a new process, on a fresh page, for its library number `bibliotheque`.
  std::optional<TEnfant> Nouveau(int bibliotheque);
  // Waits until the host has made it; false when it could not.
  bool AttendsPret(TEnfant& enfant, std::chrono::milliseconds limite);
  // Takes in the messages of the host, within `limite` for the first; false when it is gone.
  bool Releve(std::chrono::milliseconds limite = {});
  void Traite(Processus::TCanal::TMessage& message);
  TEnfant* Numero(int numero);
  // The host is done with the process; it is killed.
  void Congedie(std::optional<TEnfant>& enfant);
  void Poste(TEnfant& enfant, const Protocole::TDemande& demande, TRequete& requete);
  // The fresh load, posted on the next process.
  void PosteCharge();
  // Waits until the host says the process of the game that ended is gone, with all it
  // started.
  void AttendsMourant();
  TCoupRecu Attends(TEnfant& enfant, const TRequete& requete, const std::atomic<bool>* abandon,
                    Protocole::TReponse& reponse);
  // The end of a process, as the host tells it once it is gone.
  Processus::TFin FinDe(TEnfant& enfant);
  TCoupRecu Perdu(TStatut statut, std::string detail,
                  std::optional<Processus::TFin> fin = std::nullopt);
  // The end of a process that has gone, told as a call into it ends.
  TCoupRecu Parti(TEnfant& enfant, const std::string& avant);

  // A program's (LiaisonProgramme.cpp).
  std::unique_ptr<Examen::TAppels> AppelsProgramme(TEnfant& enfant);
  bool RechargeProgramme();
  bool RechargeBibliotheque();
  // Writes its handshake: it runs the program as soon as it runs.
  void LanceProgramme(TEnfant& enfant);
  void PrendsPipes(TEnfant& enfant, Processus::TCanal::TMessage& message);
  // One line written to the program, and its answer's line waited for.
  TCoupRecu Demande(TEnfant& enfant, const std::string& ligne, std::chrono::milliseconds limite,
                    const std::atomic<bool>* abandon, std::string& reponse);
  TCoupRecu AttendsLigne(TEnfant& enfant, const TRequete& requete, const std::atomic<bool>* abandon,
                         std::string& ligne);
  // Why no line is to come, once there is a reason (`fini`: its output has ended; `parti`: its
  // process has), `arrete` called first; nothing while it may still come.
  std::optional<TCoupRecu> SansLigne(TEnfant& enfant, const TRequete& requete,
                                     const std::atomic<bool>* abandon, bool fini, bool parti,
                                     const std::function<void()>& arrete);
  // A fault when the program's output holds more than the line taken.
  TCoupRecu EnTrop(const TEnfant& enfant);
  TCoupRecu JoueProgramme(const TPlateau& plateau, std::uint8_t couleur,
                          std::chrono::milliseconds limite, const std::atomic<bool>* abandon,
                          std::optional<std::chrono::milliseconds> partie);

  std::vector<std::string> FChemins;                      // the library, or those it examines
  std::optional<Description::TDescription> FDescription;  // a program's, read at the start
  bool FExamine = false;
  TReglages FReglages;
  TJugement FJugement;
  std::string FErreur;
  std::optional<TPanne> FPanne;

  Processus::TProcessus FProcessus;  // the host
  Processus::TCanal FCanal;
  bool FBac = false;
  std::string FDitParLHote;
  std::optional<TEnfant> FJoueur;   // the process that plays
  std::optional<TEnfant> FReserve;  // the next one, which has not run any of the player's code
  std::optional<TEnfant> FMourant;  // the one of the game that ended, until the host reaps it
  int FProchain = 0;
  std::uint64_t FSequence = 0;
  TRequete FRecharge;                          // the fresh load under way
  TStatut FEchecRecharge = TStatut::Plantage;  // how the last fresh load failed
  bool FRechargeDue = false;                   // a fresh load is asked for and not done yet
  bool FRechargePostee = false;                // and the next process is doing it
  bool FRatee = false;                         // the last one failed: its game is lost
  std::chrono::nanoseconds FDureeRechargement{0};
};
