// vorpex-verif: checks one player library against the contract the game applies to it.
#include <CLI/CLI.hpp>
#include <iostream>

#include "Hote.h"
#include "Processus.h"
#include "Verification.h"

namespace {

constexpr int CodeConforme = 0, CodeNonConforme = 1, CodeLigneDeCommande = 2;

void EnFrancais(CLI::App& app) {
  app.set_help_flag("-h,--help", "Affiche cette aide.");
  const auto format = app.get_formatter();
  format->label("Usage", "Utilisation");
  format->label("OPTIONS", "OPTIONS");
  format->label("Positionals", "Arguments");
  format->label("Options", "Options");
  format->label("REQUIRED", "(obligatoire)");
  format->column_width(24);
}

// CLI11's own messages are in English; the usual mistakes are told in French.
std::string Message(const CLI::ParseError& erreur) {
  if (dynamic_cast<const CLI::RequiredError*>(&erreur)) {
    return "il manque CHEMIN, la bibliothèque à vérifier.";
  }
  if (dynamic_cast<const CLI::ExtrasError*>(&erreur)) {
    const std::string texte = erreur.what();
    return "argument inattendu : " + texte.substr(texte.find(": ") + 2) + ".";
  }
  if (dynamic_cast<const CLI::ValidationError*>(&erreur) ||
      dynamic_cast<const CLI::ConversionError*>(&erreur)) {
    return "--temps-max attend un nombre de millisecondes, de 1 à 3600000.";
  }
  return erreur.what();
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app(
      "Vérifie une bibliothèque de joueur virtuel de Vorpex comme le jeu la traitera, puis la "
      "fait jouer sur des positions fixes dans un processus à part : une ligne par contrôle "
      "(réussi, échoué ou information, la raison et ce qu'il faut faire), la signature de "
      "ses coups, puis un verdict. Code de sortie : 0 conforme, 1 non conforme, 2 ligne de "
      "commande incorrecte.",
      "vorpex-verif");
  EnFrancais(app);
  std::string chemin;
  bool json = false;
  unsigned tempsMax = 10000;
  app.add_option("CHEMIN", chemin, "La bibliothèque à vérifier : .so, .dll (Windows 32 bits)…")
      ->required()
      ->type_name("");
  app.add_flag("--json", json, "Écrit le rapport en JSON.");
  app.add_option("--temps-max", tempsMax,
                 "Temps accordé à chaque appel de la bibliothèque, en millisecondes (10000).")
      ->type_name("MS")
      ->check(CLI::Range(1u, 3600000u).description(""));
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& aide) {
    return app.exit(aide);
  } catch (const CLI::ParseError& erreur) {
    std::cerr << "vorpex-verif : " << Message(erreur) << "\nvorpex-verif --help pour l'aide.\n";
    return CodeLigneDeCommande;
  }
  // The library runs apart, and cannot reach this process nor tell it from a match's.
  Processus::Inaccessible();
  const Verif::TContexte contexte{chemin, std::chrono::milliseconds(tempsMax)};
  const Verif::TRapport rapport = Verif::Verifie(contexte, Verif::Plan(chemin));
  if (json) {
    std::cout << rapport.Json().dump(2, ' ', false, nlohmann::json::error_handler_t::replace)
              << "\n";
  } else {
    std::cout << rapport.Texte();
  }
  if (const std::string refus = THote::RefusDuBac(); !refus.empty()) {
    std::cerr << "vorpex-verif : le système refuse les espaces de noms du noyau (" << refus
              << ") : la bibliothèque a tourné sans isolement.\n";
  }
  return rapport.Conforme() ? CodeConforme : CodeNonConforme;
}
