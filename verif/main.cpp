// vorpex-verif: checks one player, a library or a program, against the contract the game
// applies to it.
#include <CLI/CLI.hpp>
#include <iostream>

#include "hote/Hote.h"
#include "platform/LigneDeCommande.h"
#include "platform/Processus.h"
#include "verif/Verification.h"

namespace {

// Exit codes: 0 for a conforming report, 1 for a non-conforming one, 2 when the command line
// cannot be parsed. The help text gives the same three.
constexpr int CodeConforme = 0, CodeNonConforme = 1, CodeLigneDeCommande = 2;

// The parser's message in French, with what is missing said for this program.
std::string Message(const CLI::ParseError& erreur, const CLI::App& app) {
  // Only CHEMIN is marked required, so a RequiredError can only mean the path is missing and gets
  // a message of its own. Every other parse error is explained by LigneDeCommande::Explique, with
  // a period added.
  if (dynamic_cast<const CLI::RequiredError*>(&erreur)) {
    return "il manque CHEMIN, le joueur à vérifier : sa bibliothèque ou sa description (.joueur).";
  }
  return LigneDeCommande::Explique(erreur, app) + ".";
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app(
      "Vérifie un joueur virtuel de Vorpex, bibliothèque ou programme, comme le jeu le traitera, "
      "puis le fait jouer dans des processus à part : une ligne par contrôle "
      "(réussi, échoué ou information, la raison et ce qu'il faut faire), la signature de "
      "ses coups, puis un verdict. Code de sortie : 0 conforme, 1 non conforme, 2 ligne de "
      "commande incorrecte.",
      "vorpex-verif");
  LigneDeCommande::Francise(app, 24);
  std::string chemin;
  bool json = false;
  // These defaults are the same as TContexte's (10000 ms, seed 1), so leaving out an option gives
  // the same run as the struct's own defaults.
  unsigned tempsMax = 10000;
  std::uint64_t graine = 1;
  app.add_option("CHEMIN", chemin,
                 "Le joueur à vérifier : sa bibliothèque (.so, .dll Windows 32 bits…), ou la "
                 "description de son programme (.joueur)")
      ->required()
      ->type_name("");
  app.add_flag("--json", json, "Écrit le rapport en JSON.");
  app.add_option("--temps-max", tempsMax,
                 "Temps accordé à chaque appel de la bibliothèque, ou à chaque réponse du "
                 "programme, en millisecondes (10000).")
      ->type_name("MS")
      ->check(LigneDeCommande::Entier(1, 3600000));
  app.add_option("--graine", graine,
                 "Graine des ouvertures et des coups de l'adversaire des parties jouées (1) : la "
                 "signature est celle des coups du joueur pour cette graine.")
      ->type_name("N");
  try {
    LigneDeCommande::Analyse(app, argc, argv);
  } catch (const CLI::CallForHelp& aide) {
    // A help request is not an error: app.exit prints the help and returns its success code
    // instead of CodeLigneDeCommande.
    return app.exit(aide);
  } catch (const CLI::ParseError& erreur) {
    std::cerr << "vorpex-verif : " << Message(erreur, app)
              << "\nvorpex-verif --aide pour l'aide.\n";
    return CodeLigneDeCommande;
  }
  // The library runs apart, and cannot reach this process nor tell it from a match's.
  Processus::Inaccessible();
  const Verif::TContexte contexte{chemin, std::chrono::milliseconds(tempsMax), graine};
  // Plan picks the steps from the file's content, not its name. Verifie runs them in order and
  // stops at the first step that returns false.
  const Verif::TRapport rapport = Verif::Verifie(contexte, Verif::Plan(chemin));
  if (json) {
    // Indent of 2, non-ASCII text kept as is, and invalid UTF-8 (from a player's strings, for
    // example) replaced instead of making dump throw.
    std::cout << rapport.Json().dump(2, ' ', false, nlohmann::json::error_handler_t::replace)
              << "\n";
  } else {
    std::cout << rapport.Texte();
  }
  // Checked only after the report is printed. A refusal adds a warning on stderr but never changes
  // the exit code.
  if (const std::string refus = THote::RefusDuBac(); !refus.empty()) {
    std::cerr << "vorpex-verif : le système refuse les espaces de noms du noyau (" << refus
              << ") : le joueur a tourné sans isolement.\n";
  }
  // The verdict alone decides between 0 and 1.
  return rapport.Conforme() ? CodeConforme : CodeNonConforme;
}
