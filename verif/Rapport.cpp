/*
 * Turns a report's findings into its text and JSON forms and its verdict. Also converts single
 * findings to and from JSON, the form in which the child process passes them to its parent. One
 * table gives each state its JSON name and its label, and both directions use it.
 */
#include "verif/Rapport.h"

#include "platform/Visible.h"

#include <algorithm>

#include "verif/PositionsFixes.h"

namespace Verif {

namespace {

struct TNomEtat {
  TEtat Etat;
  const char* Json;
  const char* Texte;  // padded, so that the checks' names line up
};

constexpr TNomEtat NomsEtats[] = {
    {TEtat::Reussi, "reussi", "[ ok ] "},
    {TEtat::Echoue, "echoue", "[ÉCHEC]"},
    {TEtat::Information, "information", "[info] "},
};

// The search result is dereferenced without a check: every TEtat value has an entry in the table.
const TNomEtat& NomEtat(TEtat etat) {
  return *std::find_if(std::begin(NomsEtats), std::end(NomsEtats),
                       [etat](const TNomEtat& n) { return n.Etat == etat; });
}

}  // namespace

std::size_t TRapport::NbEchecs() const {
  return static_cast<std::size_t>(std::count_if(
      Constats.begin(), Constats.end(), [](const TConstat& c) { return c.Etat == TEtat::Echoue; }));
}

bool TRapport::Conforme() const {
  return NbEchecs() == 0;
}

std::string TRapport::Texte() const {
  std::string t = Fichier + " (" + Genre + ")\n";
  for (const TConstat& c : Constats) {
    t += std::string(NomEtat(c.Etat).Texte) + " " + c.Controle + " : " + c.Raison;
    // The advice follows on the same line, and only when there is some.
    if (!c.AFaire.empty()) t += " À faire : " + c.AFaire;
    t += "\n";
    for (const std::string& ligne : c.Detail) t += "         " + ligne + "\n";
  }
  // Seed and signature are printed only when the games produced a signature.
  if (Signature) {
    t += "graine : " + std::to_string(Graine) + "\n";
    t += "signature: " + TexteSignature(*Signature) + "\n";
  }
  // A library's words may be in it (its name, the loader's message): none moves a terminal.
  return Visible(t) + "verdict : " + Verdict() + "\n";
}

std::string TRapport::Verdict() const {
  const std::size_t echecs = NbEchecs();
  // One failure gives the singular; 3 gives "non conforme (3 contrôles échoués)". With no failure,
  // a library whose play was not checked gets only a conditional verdict.
  if (echecs == 1) return "non conforme (1 contrôle échoué)";
  if (echecs > 1) return "non conforme (" + std::to_string(echecs) + " contrôles échoués)";
  if (!JeuVerifie) return "conforme pour ce qui a été lu ; son jeu n'a pas été vérifié";
  return "conforme";
}

nlohmann::ordered_json VersJson(const TConstat& c) {
  return {{"controle", c.Controle},
          {"etat", NomEtat(c.Etat).Json},
          {"raison", c.Raison},
          {"a_faire", c.AFaire},
          {"detail", c.Detail}};
}

TConstat DepuisJson(const nlohmann::ordered_json& json) {
  TConstat c;
  c.Controle = json.value("controle", "");
  const std::string etat = json.value("etat", "");
  // An unknown or missing state leaves the default, Information; missing keys read as empty.
  for (const TNomEtat& n : NomsEtats) {
    if (etat == n.Json) c.Etat = n.Etat;
  }
  c.Raison = json.value("raison", "");
  c.AFaire = json.value("a_faire", "");
  c.Detail = json.value("detail", std::vector<std::string>{});
  return c;
}

nlohmann::ordered_json TRapport::Json() const {
  nlohmann::ordered_json controles = nlohmann::ordered_json::array();
  for (const TConstat& c : Constats) controles.push_back(VersJson(c));
  // The signature is null in the JSON when there is none, while the seed is always written.
  return {{"fichier", Fichier},
          {"genre", Genre},
          {"controles", controles},
          {"signature", Signature ? nlohmann::ordered_json(TexteSignature(*Signature))
                                  : nlohmann::ordered_json(nullptr)},
          {"graine", Graine},
          {"conforme", Conforme()},
          {"jeu_verifie", JeuVerifie},
          {"verdict", Verdict()}};
}

}  // namespace Verif
