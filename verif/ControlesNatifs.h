#pragma once

#include <chrono>
#include <vector>

#include "hote/Examen.h"
#include "hote/Hote.h"
#include "verif/Rapport.h"

// The checks of a library as the game's discovery and a side's choice see it, from what the
// examination found.
namespace Verif {

// `nomSurFond`: a second reading of the name over another background, so that a write past
// the counted name shows whatever byte it writes; null when the name was not read.
std::vector<TConstat> ConstatsNatifs(const Examen::TExamen& examen,
                                     const Examen::TNomEcrit* nomSurFond);

// The check of the call during which the host failed while it judged the library, and what
// the game would suffer; `limite` is each call's time.
TConstat ConstatPanne(const THote::TPanne& panne, const std::string& raison,
                      std::chrono::milliseconds limite);

// What a call that failed in the host did, and what the game would do about it, as the end
// of a sentence whose subject is the call: "a planté, signal 11 (SIGSEGV) : le jeu lui
// ferait perdre la partie." `auDemarrage`: a call that the game makes as it starts.
std::string Defaillance(THote::TStatut statut, const std::optional<Processus::TFin>& fin,
                        std::chrono::milliseconds limite, bool auDemarrage);

// The name as a person reads it: decoded from Windows-1252, control characters as \xNN.
std::string NomLisible(const std::string& octets);

// What the game makes of a name once it is listed (the menu, the choice, the labels): the
// checks it fails, if any.
void NomDansLeJeu(const std::string& nom, std::vector<TConstat>& constats);

}  // namespace Verif
