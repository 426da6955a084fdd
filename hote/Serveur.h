#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/Bac.h"
#include "platform/Processus.h"

// The host proper: a pristine process that never runs player code, the first of its sandbox's
// PID namespace. It answers the runner's requests (Protocole.h): it makes a fresh process for
// each of them on the page the runner gives, hands the runner a descriptor of it, kills it
// when the runner is done with it, says how each one ended once it and all it started are
// gone, and relays what they write, up to a bound and with control characters made visible.
class TServeur {
 public:
  struct TReglages {
    std::vector<std::string> Bibliotheques;  // the library, or those it examines
    Bac::TLimites Limites;                   // each game's process's
    bool Espaces = false;                    // each in a PID namespace of its own
    // A program instead of libraries: its words and the file that runs them, looked for in
    // the sandbox; why there is none, when there is none.
    bool Programme = false;
    std::vector<std::string> Commande;
    std::string Executable, Introuvable;
  };

  TServeur(TReglages reglages, Processus::TCanal canal);
  // Serves until the runner asks it to quit or goes; the exit code.
  int Sers();

 private:
  struct TEnfant {
    int Numero = 0;
    Processus::TProcessus Processus;
    Processus::TDescripteur Sortie;  // what it writes on its standard output and error
    bool Annonce = false;            // its end was told to the runner
  };

  void Traite(Processus::TCanal::TMessage& message);
  // A number for a new process that no other of this host's holds, or 0.
  int NumeroLibre() const;
  void Prepare(int numero, std::size_t bibliotheque, Processus::TDescripteur page);
  [[noreturn]] void Devient(std::size_t bibliotheque, int page, int sortie);
  void PrepareProgramme(int numero);
  [[noreturn]] void DevientProgramme(int entree, int sortie, int erreurs);
  void Garde(int numero, Processus::TProcessus processus, Processus::TDescripteur sortie);
  void Abats(int numero);
  void Releve(TEnfant& enfant);
  void Relaie(TEnfant& enfant);
  void Dis(const std::string& message, const std::vector<int>& descripteurs = {});
  void Conclus();

  TReglages FReglages;
  Bac::TFiltre FFiltre;
  Processus::TCanal FCanal;
  std::vector<TEnfant> FEnfants;
  std::size_t FRelayes = 0, FEcartes = 0;
  bool FFini = false;
};
