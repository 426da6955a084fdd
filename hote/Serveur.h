#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "hote/ProcessusJoueur.h"
#include "platform/Isolement.h"
#include "platform/Partage.h"
#include "platform/Processus.h"

// The host proper: a pristine process that never runs player code. It answers the runner's
// requests (Protocole.h), keeps a spare child ready for the next fresh load, kills the child of a
// game that is over, says how each child ended, and relays what the children write, up to a
// bound. A host may instead examine libraries for the game's discovery, each in a child of
// its own. Its children load the library before their game and end on the other games'
// processors, so that making and ending processes costs a game as little as can be.
class TServeur {
 public:
  struct TReglages {
    ProcessusJoueur::TReglages Joueur;
    std::uint64_t MemoireMax = 0;       // bytes per player process; 0: no limit
    bool Espaces = false;               // children in namespaces of their own
    std::vector<int> Processeurs;       // those the runner may use; empty: this process's
    std::optional<std::uint64_t> Juge;  // the first child judges, with this key
    // Its children only examine these libraries as the game's discovery does, the first one
    // from the first, each other one from where a request says; no child plays, and there is
    // no spare.
    std::vector<std::string> Examens;
    std::size_t Debut = 0;
  };

  explicit TServeur(TReglages reglages);
  // Why the filter of system calls could not be made; empty when it was.
  const std::string& Refus() const { return FRefus; }
  // Serves until the runner asks it to quit or goes; the exit code.
  int Sers();

 private:
  struct TEnfant {
    int Numero = 0;
    int Page = 0;
    Processus::TProcessus Processus;
    Processus::TDescripteur Lignes;  // what it writes while it judges
    std::string Tampon;
    bool Annonce = false;  // its end was told to the runner
  };

  // A new child on a free page; nothing when none is free or the system refuses.
  std::optional<TEnfant> Nouvel(bool juge);
  [[noreturn]] void DevientEnfant(int page, Processus::TDescripteur& lignes, bool juge);
  bool PageLibre(int page) const;
  bool Traite(const std::string& demande);
  // A child that judges the library, or examines it, from now on.
  void Juge();
  void Abats(std::optional<TEnfant>& enfant);
  void Releve(TEnfant& enfant);
  void RelaieLignes(TEnfant& enfant, bool fin);
  void RelaieSortie();
  void Dis(const std::string& ligne);
  void Conclus();

  TReglages FReglages;
  Isolement::TConfinement FConfinement;
  std::optional<TEnfant> FJoueur, FReserve;
  std::vector<TEnfant> FMourants;  // killed, not reaped yet
  int FProchain = 0;
  Processus::TDescripteur FSortie, FSortieEnfants;  // the pipe of the children's output
  std::size_t FRelayes = 0, FEcartes = 0;
  std::vector<int> FJeu, FAilleurs;  // the processors of the games, and the others
  std::string FDemandes;
  bool FFini = false;
  std::string FRefus;
};
