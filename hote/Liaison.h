#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "hote/Hote.h"
#include "hote/Protocole.h"
#include "platform/Partage.h"
#include "platform/Processus.h"

// The client's end of one host process, behind THote: it starts vorpex-hote, speaks the
// protocol with it (Protocole.h), and posts the requests of a game on the page of the child
// that plays. Each method does what THote's method of that name says.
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
  static std::vector<TJugement> Examine(std::vector<std::string> bibliotheques, TReglages reglages);

  const std::string& Bibliotheque() const { return FChemin; }
  const TJugement& Jugement() const { return FJugement; }
  bool Recharge();
  void LanceRecharge();
  bool RechargeLancee() const { return FRechargeDue; }
  std::chrono::nanoseconds DureeRechargement() const { return FDureeRechargement; }
  const std::string& Erreur() const { return FErreur; }
  TCoupRecu Joue(const TPlateau& plateau, std::uint8_t couleur, std::chrono::milliseconds limite,
                 const std::atomic<bool>* abandon);
  bool EnMarche() const { return FJoueur >= 0 && FProcessus.Lance(); }
  bool Isole() const { return FBac; }
  void Tue();

 private:
  // A host that examines those libraries, started on the first.
  TLiaison(std::vector<std::string> examens, TReglages reglages);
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
  // Writes a request of that word and that argument to the host.
  bool Envoie(std::string_view mot, const std::string& argument);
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
