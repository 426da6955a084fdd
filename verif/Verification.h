#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "verif/Rapport.h"

// The checker's run over one file: a list of steps, each adding its lines to the report.
namespace Verif {

struct TContexte {
  std::string Chemin;
  std::chrono::milliseconds TempsMax{10000};  // for each call into the library
  std::uint64_t Graine = 1;                   // of the games it plays
};

// One step: adds its findings to the report; returns false when the library is in no state
// for the steps after it (they would only repeat the fault or could not run).
using TEtape = std::function<bool(const TContexte&, TRapport&)>;

// The file exists and can be read.
bool EtapeFichier(const TContexte& contexte, TRapport& rapport);
// A Windows image read from disk, without running it.
bool EtapePe(const TContexte& contexte, TRapport& rapport);
// Loaded, asked its size and its name, and released, as discovery does, in a host process.
bool EtapeNative(const TContexte& contexte, TRapport& rapport);
// A program: its description read, then started in its host and asked its name.
bool EtapeProgramme(const TContexte& contexte, TRapport& rapport);
// Played on the fixed positions in a host process, from a fresh load and again after a
// reload; the signature of its moves.
bool EtapeJeu(const TContexte& contexte, TRapport& rapport);

// What a DLL read without being run leaves unchecked: said, not failed.
bool EtapeLue(const TContexte& contexte, TRapport& rapport);

// The file's kind, by its content, and the steps for it.
struct TPlan {
  std::string Genre;
  std::vector<TEtape> Etapes;
};
TPlan Plan(const std::string& chemin);

// Runs the steps in order while each lets the next one go.
TRapport Verifie(const TContexte& contexte, const TPlan& plan);

}  // namespace Verif
